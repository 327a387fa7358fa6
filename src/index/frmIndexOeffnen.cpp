/*
 * Lets the user save the loaded index, save a copy of it, create a new index file, pick one from
 * disk or load one from a list, all through the IndexDateiAnbindung a. Callers run Füllen before
 * showing the dialog; cmdOk_Click then takes txtIndexdateiTag, or failing that the selected row,
 * and hands it to IndexdateiWechseln. Creating and picking both append the path to the list,
 * select it and go through cmdOk_Click, so these loads share one path. After a load the options
 * window, when visible, or else the parent window gets the focus.
 */
#include "frmIndexOeffnen.h"

#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "index/IndexVerwaltung.h"
#include "widgets/Bausteine.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Bold variant of Fliesstext, used for the two section headings.
QLabel* Abschnitt(const QString& text, QWidget* eltern)
{
    auto* l = Fliesstext(text, eltern);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

frmIndexÖffnen::frmIndexÖffnen(Programm& p, IndexDateiAnbindung& a, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
    , p(p)
    , a(a)
{
    setWindowTitle(QStringLiteral("Indexdateien verwalten"));
    setModal(true);
    DialogGrundSetzen(this);

    auto* bild = new QLabel(this);
    bild->setPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(32, 32));
    bild->setAlignment(Qt::AlignTop);
    Label3 = DialogÜberschrift(QStringLiteral("indexdateien verwalten"), this);
    Label4 = Fliesstext(QStringLiteral("Öffnen, speichern oder erstellen Sie eine Indexdatei."), this);
    Label1 = Fliesstext(
        QStringLiteral("Hinweis: Klicken Sie im Hauptfenster mit der rechten Maustaste auf den Namen der "
                       "Indexdatei, um schnell eine Datei zu laden. Sicherheitseinstellungen für Indexdateien "
                       "finden Sie unter \"Optionen\" -> \"Sicherheit\"."),
        this);
    Label2 = Abschnitt(QStringLiteral("Aktuelle Indexdatei verwalten"), this);
    cmdSpeichern = new QPushButton(QStringLiteral("Datei s&peichern"), this);
    cmdIndexdateiSpeichernUnter = new QPushButton(QStringLiteral("Kopie speichern &unter..."), this);
    Label15 = Abschnitt(QStringLiteral("Eine andere Indexdatei laden"), this);
    Label5 = Fliesstext(QStringLiteral("Hinweis: Klicken Sie nach Auswahl auf \"Ok\", um eine Datei zu laden."), this);
    txtIndexdatei = new QListWidget(this);
    txtIndexdatei->setSelectionMode(QAbstractItemView::SingleSelection);
    txtIndexdatei->setMinimumHeight(110);
    cmdIndexdateiNeu = new QPushButton(QStringLiteral("&Neue Datei erstellen..."), this);
    cmdIndexdateiWählen = new QPushButton(QStringLiteral("Andere Datei &suchen..."), this);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    // Without auto-default these buttons would take over Enter when focused; this way Enter
    // reaches the default button cmdOk.
    for (QPushButton* k : {cmdSpeichern, cmdIndexdateiSpeichernUnter, cmdIndexdateiNeu, cmdIndexdateiWählen})
        k->setAutoDefault(false);

    auto* speichernReihe = new QHBoxLayout;
    speichernReihe->addWidget(cmdSpeichern);
    speichernReihe->addWidget(cmdIndexdateiSpeichernUnter);
    speichernReihe->addStretch();

    auto* ladenReihe = new QHBoxLayout;
    ladenReihe->addWidget(cmdIndexdateiNeu);
    ladenReihe->addWidget(cmdIndexdateiWählen);
    ladenReihe->addStretch();

    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    alles->addLayout(KopfReihe(bild, Label3, Label4));
    alles->addWidget(Label1);
    alles->addWidget(Trennlinie(this));
    alles->addWidget(Label2);
    alles->addLayout(speichernReihe);
    alles->addSpacing(6);
    alles->addWidget(Label15);
    alles->addWidget(Label5);
    alles->addWidget(txtIndexdatei, 1);
    alles->addLayout(ladenReihe);
    alles->addWidget(Trennlinie(this));
    alles->addLayout(KnopfReiheRechts({cmdOk, cmdAbbrechen}, 90));
    // Only the width is fixed; the height follows the layout.
    setFixedWidth(500);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(cmdSpeichern, &QPushButton::clicked, this, [this] { cmdSpeichern_Click(); });
    connect(cmdIndexdateiSpeichernUnter, &QPushButton::clicked, this, [this] { cmdIndexdateiSpeichernUnter_Click(); });
    connect(cmdIndexdateiNeu, &QPushButton::clicked, this, [this] { cmdIndexdateiNeu_Click(); });
    connect(cmdIndexdateiWählen, &QPushButton::clicked, this, [this] { cmdIndexdateiWählen_Click(); });
    connect(txtIndexdatei, &QListWidget::itemDoubleClicked, this, [this] { txtIndexdatei_DblClick(); });
}

void frmIndexÖffnen::Füllen(const QStringList& dateien)
{
    txtIndexdatei->clear();
    txtIndexdatei->addItems(dateien);
    // Die aktuelle Datei ist gewählt, wenn sie in der Liste steht; sonst nichts.
    const auto treffer = txtIndexdatei->findItems(p.einstellungen.strEinstellungenDateiname, Qt::MatchExactly);
    // With no match the freshly cleared list has no current row, and cmdOk_Click finds no
    // selection unless the user picks one.
    if (!treffer.isEmpty())
        txtIndexdatei->setCurrentItem(treffer.first());
    // Cleared so a tag left from an earlier call does not override the list choice.
    txtIndexdateiTag.clear();
    cmdSpeichern->setEnabled(p.index.IndexGeladen);
    cmdIndexdateiSpeichernUnter->setEnabled(p.index.IndexGeladen);
}

void frmIndexÖffnen::cmdOk_Click()
{
    // The preset tag wins over the list. Example: tag "a.kdx" with row "b.kdx" selected loads
    // a.kdx.
    QString datei = txtIndexdateiTag;
    if (datei.isEmpty()) {
        const QList<QListWidgetItem*> gewählt = txtIndexdatei->selectedItems();
        if (!gewählt.isEmpty())
            datei = gewählt.first()->text();
    }
    // The dialog hides only when there is a path; with none it stays open while IndexdateiWechseln
    // still receives the empty string.
    if (!datei.isEmpty())
        hide();
    // On KeineDatei the focus is left alone; every other result moves it below.
    if (IndexdateiWechseln(p, a, datei) == WechselErgebnis::KeineDatei)
        return;
    // optionenFenster may be unset; then only the parent is considered.
    QWidget* optionen = optionenFenster ? optionenFenster() : nullptr;
    if (optionen && optionen->isVisible())
        optionen->activateWindow();
    else if (parentWidget())
        parentWidget()->activateWindow();
}

void frmIndexÖffnen::txtIndexdatei_DblClick()
{
    cmdOk_Click();
}

void frmIndexÖffnen::cmdAbbrechen_Click()
{
    hide();
}

// Disables the main window while p.ui.EreignisseVerarbeiten runs, so pending events after hide()
// can update it without it taking input, then enables it again; without a parent only that call
// runs.
void frmIndexÖffnen::HauptfensterNeuZeichnen()
{
    QWidget* haupt = parentWidget();
    if (haupt)
        haupt->setEnabled(false);
    p.ui.EreignisseVerarbeiten();
    if (haupt)
        haupt->setEnabled(true);
}

void frmIndexÖffnen::cmdSpeichern_Click()
{
    // Hiding and handling events come before the save, so the dialog is off the screen while
    // IndexdateiSpeichern works.
    hide();
    HauptfensterNeuZeichnen();
    IndexdateiSpeichern(p, a);
}

void frmIndexÖffnen::cmdIndexdateiSpeichernUnter_Click()
{
    const std::optional<QString> ziel = p.ui.DateiSpeichernDialog(IndexdateiDialogOptionen(p, false));
    // No value or an empty path counts as cancelled and leaves the dialog open; the chosen path
    // goes through KdxEndungErgänzen before the copy is written.
    if (!ziel || ziel->isEmpty())
        return;
    hide();
    IndexKopieSpeichern(p, a, KdxEndungErgänzen(*ziel));
}

void frmIndexÖffnen::cmdIndexdateiNeu_Click()
{
    const std::optional<QString> ziel = p.ui.DateiSpeichernDialog(IndexdateiDialogOptionen(p, false));
    if (!ziel || ziel->isEmpty())
        return;
    // The new path is loaded the same way as a picked file, through the list and cmdOk_Click.
    AnhängenUndLaden(KdxEndungErgänzen(*ziel));
}

void frmIndexÖffnen::cmdIndexdateiWählen_Click()
{
    const QStringList gewählt = p.ui.DateiÖffnenDialog(IndexdateiDialogOptionen(p, true));
    // Only the first returned path is used; an empty list or an empty first entry is a cancel.
    if (gewählt.isEmpty() || gewählt.first().isEmpty())
        return;
    AnhängenUndLaden(gewählt.first());
}

void frmIndexÖffnen::AnhängenUndLaden(const QString& pfad)
{
    // The path is appended even when it is already listed. Since cmdOk_Click prefers
    // txtIndexdateiTag, the appended row is loaded only while the tag is empty.
    txtIndexdatei->addItem(pfad);
    txtIndexdatei->setCurrentRow(txtIndexdatei->count() - 1);
    cmdOk_Click();
}
