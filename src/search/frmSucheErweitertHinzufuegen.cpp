/*
 * Edits one search criterion: a field from the left list, a term with that field's values and
 * completion, and three combo boxes that together encode the operation. The hidden `chkHinzu`
 * decides whether Ok appends a new criterion or overwrites the one numbered in `chkHinzuTag`. Ok
 * writes straight into `p.suche` and updates the owner's list row. It then notifies the owner
 * through `AbfrageGeändert`, on failure as well. The value list and the completion come from the
 * callbacks `werteFüllen` and `ergänzen`, which are set from outside.
 */
#include "frmSucheErweitertHinzufuegen.h"

#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "search/ErweiterteSuche.h"
#include "search/Suche.h"
#include "search/SuchZustand.h"
#include "search/frmSucheErweitert.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Creates a plain-text label in Tahoma at 6.75 × 1.2 = 8.1, optionally bold.
QLabel* Klein(const QString& text, QWidget* eltern, bool fett = false)
{
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Tahoma(6.75 * 1.2, fett));
    return l;
}

}  // namespace

frmSucheErweitertHinzufügen::frmSucheErweitertHinzufügen(Programm& p, frmSucheErweitert& besitzer)
    : QDialog(&besitzer, FesterDialog), p(p), besitzer(besitzer)
{
    setObjectName(QStringLiteral("frmSucheErweitertHinzufügen"));
    setWindowTitle(QStringLiteral("Suche"));
    setModal(true);
    DialogGrundSetzen(this);
    KopfBauen();
    EingabeBauen();
    OptionenBauen();
    FensterAnordnen();
    HandlerVerbinden();
}

void frmSucheErweitertHinzufügen::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    Label3 = DialogÜberschrift(QStringLiteral("suche"), this);
    Label1 = Fliesstext(QStringLiteral("Erstellen oder ändern Sie eine Such-Abfrage."), this);
    Label2 = Klein(QStringLiteral("Daten eingeben"), this, true);
}

void frmSucheErweitertHinzufügen::EingabeBauen()
{
    Label4 = Klein(QStringLiteral("Art"), this);
    lstSucheArt = new QListWidget(this);
    lstSucheArt->setStyleSheet(QStringLiteral("color:%1").arg(FarbeAlsQColor(0x800000).name()));
    lstSucheArt->setFixedWidth(150);
    Label5 = Klein(QStringLiteral("Suchbegriffe"), this);
    txtSucheBegriff = new QLineEdit(this);
    // The dialog filters the line edit's events, so it sees each key press before the text
    // changes.
    txtSucheBegriff->installEventFilter(this);
    lstSucheAuswahl = new QListWidget(this);
    // Values are shown sorted, whatever order `werteFüllen` adds them in.
    lstSucheAuswahl->setSortingEnabled(true);
    lstSucheAuswahl->setStyleSheet(QStringLiteral("color:%1").arg(FarbeAlsQColor(0x800000).name()));
    chkHinzu = new QCheckBox(QStringLiteral("Hinzufügen?"), this);
    // Never shown; it only serves as the add/change flag read in `cmdOk_Click`.
    chkHinzu->hide();
}

void frmSucheErweitertHinzufügen::OptionenBauen()
{
    Label6 = Klein(QStringLiteral("Optionen"), this);
    cboSucheMussDarfNicht = new QComboBox(this);
    cboSucheMussDarfNicht->addItems(
        {QStringLiteral("MUSS den Begriff enthalten"), QStringLiteral("DARF den Begriff NICHT enthalten")});
    cboSucheUndOder = new QComboBox(this);
    cboSucheUndOder->addItems({QStringLiteral("UND (alle Begriffe müssen vorkommen)"),
                               QStringLiteral("ODER (ein Begriff muss vorkommen)")});
    cboSucheWo = new QComboBox(this);
    cboSucheWo->addItems({QStringLiteral("Begriff kann IRGENDWO vorkommen"),
                          QStringLiteral("Begriff muss ALS WORT vorkommen"), QStringLiteral("Muss mit Begriff ANFANGEN"),
                          QStringLiteral("Muss mit Begriff ENDEN"), QStringLiteral("Muss GLEICH mit dem Begriff sein")});
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    chkDirektStarten = new QCheckBox(QStringLiteral("Suche bei Klick auf 'Ok' direkt starten"), this);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
}

void frmSucheErweitertHinzufügen::FensterAnordnen()
{
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(Label5);
    rechts->addWidget(txtSucheBegriff);
    rechts->addWidget(lstSucheAuswahl, 1);
    rechts->addSpacing(6);
    rechts->addWidget(Label6);
    rechts->addWidget(cboSucheMussDarfNicht);
    rechts->addWidget(cboSucheUndOder);
    rechts->addWidget(cboSucheWo);
    auto* links = new QVBoxLayout;
    links->addWidget(Label4);
    links->addWidget(lstSucheArt, 1);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(links);
    mitte->addLayout(rechts, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(cmdOk);
    unten->addSpacing(12);
    unten->addWidget(chkDirektStarten);
    unten->addStretch();
    unten->addWidget(cmdAbbrechen);
    cmdOk->setMinimumWidth(82);
    cmdAbbrechen->setMinimumWidth(82);
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(KopfReihe(Image1, Label3, Label1));
    auto* abschnitt = new QHBoxLayout;
    abschnitt->addWidget(Label2);
    abschnitt->addWidget(Trennlinie(this), 1);
    alles->addLayout(abschnitt);
    alles->addLayout(mitte, 1);
    alles->addLayout(unten);
    // 7320/15 = 488 and 6600/15 = 440, so the window is at least 488×440, or larger if the layout
    // needs it.
    setFixedSize(QSize(7320 / 15, 6600 / 15).expandedTo(alles->totalMinimumSize()));
}

void frmSucheErweitertHinzufügen::HandlerVerbinden()
{
    // Wie ein Klick zählt jede neue Wahl, auch mit den Pfeiltasten oder aus dem Programm.
    connect(lstSucheArt, &QListWidget::currentRowChanged, this, [this] { lstSucheArt_Click(); });
    // Only mouse clicks copy a value into the term; moving through the list with the keys does
    // not.
    connect(lstSucheAuswahl, &QListWidget::itemClicked, this, [this] { lstSucheAuswahl_Click(); });
    // This also fires for `setText` calls, from the value list or from `ergänzen` itself;
    // `ergänzt_` stops the loop.
    connect(txtSucheBegriff, &QLineEdit::textChanged, this, [this] { txtSucheBegriff_Change(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
}

// Each showing puts the focus on the term, ready for typing.
void frmSucheErweitertHinzufügen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    txtSucheBegriff->setFocus();
}

// Backspace maps to 8, Delete to 46 and any other key to 0. The event is never consumed. Because
// the filter runs before the key edits the text, Backspace on "ab" still sees "ab" and sets
// suppression; Backspace on an empty field clears it.
bool frmSucheErweitertHinzufügen::eventFilter(QObject* objekt, QEvent* e)
{
    if (objekt == txtSucheBegriff && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        txtSucheBegriff_KeyDown(taste == Qt::Key_Backspace ? 8 : taste == Qt::Key_Delete ? 46 : 0);
    }
    return QDialog::eventFilter(objekt, e);
}

// The value list is refilled only when a callback exists, the field is real and not
// "(Standardsuche)", and the index has entries. This also runs while hidden, for example when
// Ändern selects a field, so the focus moves only while visible.
void frmSucheErweitertHinzufügen::lstSucheArt_Click()
{
    const QString feld = lstSucheArt->currentItem() ? lstSucheArt->currentItem()->text() : QString();
    lstSucheAuswahl->clear();
    if (werteFüllen && feld != QLatin1String("(Standardsuche)") && !feld.isEmpty() && p.index.IndexAnzahl > 0)
        werteFüllen(lstSucheAuswahl, feld, p.einstellungen.intEinstellungenAuswahlliste);
    if (isVisible())
        txtSucheBegriff->setFocus();
}

// Copying a non-empty value into the term fires `textChanged` and thus completion.
void frmSucheErweitertHinzufügen::lstSucheAuswahl_Click()
{
    if (QListWidgetItem* eintrag = lstSucheAuswahl->currentItem(); eintrag && !eintrag->text().isEmpty())
        txtSucheBegriff->setText(eintrag->text());
    if (isVisible())
        txtSucheBegriff->setFocus();
}

// `ergänzen` may rewrite the text, which fires `textChanged` again; that nested call sees
// `ergänzt_` and returns.
void frmSucheErweitertHinzufügen::txtSucheBegriff_Change()
{
    if (ergänzt_ || !ergänzen)
        return;
    ergänzt_ = true;
    ergänzen(txtSucheBegriff->text(), lstSucheAuswahl, txtSucheBegriff);
    ergänzt_ = false;
}

// Suppression holds only for Backspace or Delete on a non-empty term; any other key clears it.
void frmSucheErweitertHinzufügen::txtSucheBegriff_KeyDown(int tastencode)
{
    p.suche.AutoCompleteUnterdrücken = (tastencode == 8 || tastencode == 46) && !txtSucheBegriff->text().isEmpty();
}

// The operation string is built from the three combo indices. On a failed add or change, a message
// appears and the dialog stays open. `AbfrageGeändert` runs in every case, so the owner loses
// Abbrechen even after a failure and may start Ok.
void frmSucheErweitertHinzufügen::cmdOk_Click()
{
    SuchZustand& s = p.suche;
    const QString begriff = txtSucheBegriff->text();
    const QString feld = lstSucheArt->currentItem() ? lstSucheArt->currentItem()->text() : QString();
    const QString operation = OperationAusWahl(cboSucheMussDarfNicht->currentIndex(), cboSucheUndOder->currentIndex(),
                                               cboSucheWo->currentIndex());
    if (chkHinzu->isChecked()) {
        if (SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, begriff,
                                    feld, operation)) {
            hide();
            done(QDialog::Accepted);
            // The new row is read at number `SuchkriterienAnzahl`, the last criterion after the
            // add.
            const qint32 n = s.SuchkriterienAnzahl;
            besitzer.lstSucheAuflistung->addItem(KriteriumZeile(s.SuchBegriffe[n], s.SuchFelder[n]));
        } else {
            p.ui.Meldung(QStringLiteral("Die Such-Abfrage konnte nicht gespeichert werden."),
                         MeldungsSymbol::Ausrufezeichen);
        }
    } else {
        // Here n comes from the tag set by the owner's Ändern. The change counts only if the set
        // succeeds and n exists in the field and term arrays; the owner's current row then gets
        // the new text.
        const qint32 n = chkHinzuTag.toInt();
        if (SuchkriteriumSetzen(s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, n, begriff, feld, operation)
            && s.SuchFelder.gültig(n) && s.SuchBegriffe.gültig(n)) {
            hide();
            done(QDialog::Accepted);
            if (QListWidgetItem* zeile = besitzer.lstSucheAuflistung->currentItem())
                zeile->setText(KriteriumZeile(s.SuchBegriffe[n], s.SuchFelder[n]));
        } else {
            p.ui.Meldung(QStringLiteral("Die Such-Abfrage konnte nicht geändert werden."), MeldungsSymbol::Ausrufezeichen);
        }
    }
    besitzer.AbfrageGeändert(chkDirektStarten->isChecked());
}

// Only hides the dialog; the field, options and checkboxes keep their state for the next opening.
void frmSucheErweitertHinzufügen::cmdAbbrechen_Click()
{
    hide();
    done(QDialog::Rejected);
}

// Esc always cancels here, unlike in the owner dialog.
void frmSucheErweitertHinzufügen::reject()
{
    cmdAbbrechen_Click();
}

void frmSucheErweitertHinzufügen::closeEvent(QCloseEvent* e)
{
    e->ignore();
}
