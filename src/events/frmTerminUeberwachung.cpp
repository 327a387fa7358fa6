/*
 * Builds the "Ereignis-Überwachung" dialog over the event table in p.ereignisse and routes its
 * buttons. Hinzufügen and Ändern load fields into the shared editor from TerminFormen and show it
 * modally, while Löschen removes the selected event at once and refills the list. The constructor
 * runs four steps in a fixed order: the header, the list, the layout, then the connections. The
 * layout needs the widgets from the first two steps, and the connections need all of them. Ok and
 * Abbrechen both clear EreignisVerwaltungOffen, and Ok also marks the index as changed.
 */
#include "frmTerminUeberwachung.h"

#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "events/EreignisListe.h"
#include "events/TerminEingabe.h"
#include "events/TerminFormen.h"
#include "events/frmTerminUeberwachungHinzufuegen.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmTerminÜberwachung::frmTerminÜberwachung(Programm& p, TerminFormen& f, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog), p(p), f(f)
{
    setWindowTitle(QStringLiteral("Ereignis-Überwachung"));
    setModal(true);
    DialogGrundSetzen(this);
    KopfBauen();
    ListeBauen();
    FensterAnordnen();
    HandlerVerbinden();
}

void frmTerminÜberwachung::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(EreignisZeilenBild(2).pixmap(32, 32));
    Label3 = DialogÜberschrift(QStringLiteral("ereignis-überwachung"), this);
    Label4 = Fliesstext(
        QStringLiteral("Überwachen Sie Ereignisse wie z.B. Neuerscheinungen von CDs oder Geburtstage."), this);
    Label1 = Fliesstext(QStringLiteral("Hinweis: Die Ereignisse werden in der Indexdatei gespeichert und können nur "
                                       "überwacht werden, wenn diese geöffnet ist. Eine Benachrichtigung über "
                                       "verpasste Ereignisse erfolgt beim Laden der Datei."),
                        this);
    Label1->setStyleSheet(QStringLiteral("color:#505050"));
}

void frmTerminÜberwachung::ListeBauen()
{
    lbÜberschrift = new QLabel(QStringLiteral("Ereignisse"), this);
    QFont fett = lbÜberschrift->font();
    fett.setBold(true);
    lbÜberschrift->setFont(fett);
    lstEreignisse = EreignisListeBauen(this, EreignisSpalten());
    lblGefundenAnzahl = new QLabel(this);
    lblGefundenAnzahl->setTextFormat(Qt::PlainText);
    lblGefundenAnzahl->setFont(fett);
    lblGefundenAnzahl->setStyleSheet(QStringLiteral("color:#000080"));
    cmdNeu = new QPushButton(QStringLiteral("&Hinzufügen"), this);
    cmdÄndern = new QPushButton(QStringLiteral("&Ändern"), this);
    cmdLöschen = new QPushButton(QStringLiteral("&Löschen"), this);
    // With autoDefault off, Enter does not fire whichever of these buttons has focus, so only the
    // default Ok button reacts.
    for (QPushButton* k : {cmdNeu, cmdÄndern, cmdLöschen})
        k->setAutoDefault(false);
}

void frmTerminÜberwachung::FensterAnordnen()
{
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    auto* kopfListe = new QHBoxLayout;
    kopfListe->addWidget(lbÜberschrift);
    kopfListe->addStretch();
    kopfListe->addWidget(lblGefundenAnzahl);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(cmdNeu);
    knöpfe->addWidget(cmdÄndern);
    knöpfe->addWidget(cmdLöschen);
    knöpfe->addStretch();
    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    alles->addLayout(KopfReihe(Image1, Label3, Label4));
    alles->addWidget(Label1);
    alles->addSpacing(4);
    alles->addLayout(kopfListe);
    alles->addWidget(lstEreignisse, 1);
    alles->addLayout(knöpfe);
    alles->addLayout(KnopfReiheRechts({cmdOk, cmdAbbrechen}, 90));
    setFixedSize(820, 440);
}

void frmTerminÜberwachung::HandlerVerbinden()
{
    connect(cmdNeu, &QPushButton::clicked, this, [this] { cmdNeu_Click(); });
    connect(cmdÄndern, &QPushButton::clicked, this, [this] { cmdÄndern_Click(); });
    connect(cmdLöschen, &QPushButton::clicked, this, [this] { cmdLöschen_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(lstEreignisse, &QTreeWidget::itemDoubleClicked, this, [this] { lstEreignisse_DblClick(); });
}

void frmTerminÜberwachung::cmdNeu_Click()
{
    frmTerminÜberwachungHinzufügen& e = f.editor();
    // Ändern passes false and the event number in these two places, while a new event gets true
    // and 0.
    e.FelderSetzen(NeuesEreignisFelder(p), true, 0, false);
    f.modalZeigen(&e);
}

void frmTerminÜberwachung::cmdÄndern_Click()
{
    // An empty list gets its own hint before the selection is checked, so the user is told to add
    // events first.
    if (lstEreignisse->topLevelItemCount() == 0) {
        p.ui.Meldung(QStringLiteral("Bitte fügen Sie erst Ereignisse hinzu."), MeldungsSymbol::Information);
        return;
    }
    const QList<QTreeWidgetItem*> gewählt = lstEreignisse->selectedItems();
    if (gewählt.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie ein Ereignis."), MeldungsSymbol::Information);
        return;
    }
    // List rows start at 0 and the table starts at 1, so the first row is event 1; only the first
    // selected row is edited. The range check stops a list that is out of step with the table from
    // reaching past EreignisAnzahl.
    const qint32 n = lstEreignisse->indexOfTopLevelItem(gewählt.constFirst()) + 1;
    if (n < 1 || n > p.ereignisse.EreignisAnzahl)
        return;
    frmTerminÜberwachungHinzufügen& e = f.editor();
    // The last argument is true when the event already has a value in
    // strZeitBenachrichtigenErledigt.
    e.FelderSetzen(EreignisFelder(p, n), false, n,
                   !p.ereignisse.Ereignisse[n].strZeitBenachrichtigenErledigt.isEmpty());
    f.modalZeigen(&e);
}

void frmTerminÜberwachung::cmdLöschen_Click()
{
    const QList<QTreeWidgetItem*> gewählt = lstEreignisse->selectedItems();
    if (gewählt.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie erst ein Ereignis."), MeldungsSymbol::Information);
        return;
    }
    if (p.ui.Meldung(QStringLiteral("Möchten Sie das gewählte Ereignis tatsächlich löschen?"),
                     MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein)
        != Antwort::Ja)
        return;
    // This takes the last selected row and adds 1 for the 1-based table; the following events move
    // up, so the list is rebuilt from the table.
    EreignisLöschen(p.ereignisse, lstEreignisse->indexOfTopLevelItem(gewählt.constLast()) + 1);
    EreignisListeFüllen(p, lstEreignisse, lblGefundenAnzahl);
    // The deletion has already taken effect in p.ereignisse and cannot be undone here, so
    // Abbrechen is switched off; from then on only Ok closes the dialog.
    cmdAbbrechen->setEnabled(false);
}

void frmTerminÜberwachung::cmdOk_Click()
{
    // The flags are still set after done, because done only hides the dialog and ends its loop
    // once this slot returns.
    done(Accepted);
    p.index.IndexGeändert = true;
    // Clearing this flag lets the guarded periodic check in TerminePrüfen run again.
    p.ereignisse.EreignisVerwaltungOffen = false;
}

void frmTerminÜberwachung::cmdAbbrechen_Click()
{
    done(Rejected);
    p.ereignisse.EreignisVerwaltungOffen = false;
}

void frmTerminÜberwachung::reject()
{
    // Once Abbrechen is disabled, Esc and the close button do nothing, so the dialog cannot be
    // left without Ok.
    if (cmdAbbrechen->isEnabled())
        cmdAbbrechen_Click();
}
