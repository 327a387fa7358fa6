/*
 * Builds and runs the event editor dialog, which serves for adding a new event and for changing an
 * existing one. The constructor creates the header, the data fields and the notification frame,
 * lays them out and connects the buttons. FelderSetzen then fills every field and chooses the mode
 * through the hidden chkHinzu and chkHinzuTag, and Felder reads the fields back. On Ok the input
 * goes through EditorFelderPrüfen and is saved with EreignisHinzufügen or EreignisÄndern; on
 * success the list in the management window from TerminFormen is refilled and the affected row is
 * selected. The date and message-text buttons reuse the shared dialogs that TerminFormen provides
 * and exchange values through their public fields.
 */
#include "frmTerminUeberwachungHinzufuegen.h"

#include "common/Programm.h"
#include "events/EreignisListe.h"
#include "events/TerminFormen.h"
#include "events/frmTerminUeberwachtungText.h"
#include "events/frmTerminUeberwachung.h"
#include "events/frmTerminUeberwachungDatumWaehlen.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Plain text format keeps a caption from being read as rich text.
QLabel* Feldname(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// autoDefault is off, so focusing this small "..." button does not make it the button that Enter
// presses; cmdOk stays the default.
QPushButton* Auswahlknopf(QWidget* eltern)
{
    auto* k = new QPushButton(QStringLiteral("..."), eltern);
    k->setFixedWidth(30);
    k->setAutoDefault(false);
    return k;
}

}  // namespace

// The order of calls matters: FensterAnordnen places the widgets that the three Bauen methods
// create and also creates cmdOk and cmdAbbrechen, and HandlerVerbinden connects all of these, so
// it has to run last.
frmTerminÜberwachungHinzufügen::frmTerminÜberwachungHinzufügen(Programm& p, TerminFormen& f, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog), p(p), f(f)
{
    setWindowTitle(QStringLiteral("Ereignis hinzufügen"));
    setModal(true);
    DialogGrundSetzen(this);
    KopfBauen();
    DatenBauen();
    BenachrichtigungBauen();
    FensterAnordnen();
    HandlerVerbinden();
}

void frmTerminÜberwachungHinzufügen::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(KategorieBild(1).pixmap(32, 32));
    lblÜberschrift = DialogÜberschrift(QStringLiteral("ereignis hinzufügen"), this);
    lblÜberschrift2 = Fliesstext(QStringLiteral("Fügen Sie ein Ereignis hinzu."), this);
    lblIndexdatei = Feldname(QStringLiteral("Daten eingeben"), this);
    QFont fett = lblIndexdatei->font();
    fett.setBold(true);
    lblIndexdatei->setFont(fett);
}

// Creates the description, category and event date fields with a "..." button next to the date,
// plus the notification checkbox and the hidden mode checkbox chkHinzu.
void frmTerminÜberwachungHinzufügen::DatenBauen()
{
    lblTitel = Feldname(QStringLiteral("Beschreibung"), this);
    txtBeschreibung = new QLineEdit(this);
    lblMusikrichtungCombo = Feldname(QStringLiteral("Kategorie (optional)"), this);
    cboKategorie = new QComboBox(this);
    // The category box is editable with NoInsert: a typed category is not added to the list, but
    // Felder still reads it through currentText.
    cboKategorie->setEditable(true);
    cboKategorie->setInsertPolicy(QComboBox::NoInsert);
    lblAlbum = Feldname(QStringLiteral("Datum und Zeit (optional)"), this);
    txtDatum = new QLineEdit(this);
    txtDatum->setMaxLength(30);
    // The filter lets eventFilter see focus loss on this field, which refills the notification
    // date.
    txtDatum->installEventFilter(this);
    cmdDatumWählenTermin = Auswahlknopf(this);
    chkBenachrichtigen = new QCheckBox(QStringLiteral("Über dieses Ereignis &benachrichtigen"), this);
    chkHinzu = new QCheckBox(QStringLiteral("Hinzufügen?"), this);
    // chkHinzu is never shown; it only carries add mode (checked) or change mode (unchecked) for
    // cmdOk_Click.
    chkHinzu->hide();
}

// Places the notification fields in a three-column grid inside fraBenachrichtigen, so that
// chkBenachrichtigen can show or hide them all together.
void frmTerminÜberwachungHinzufügen::BenachrichtigungBauen()
{
    fraBenachrichtigen = new QFrame(this);
    QFrame* r = fraBenachrichtigen;
    lblBenachrichtigen1 = Feldname(QStringLiteral("Datum und Zeit für Benachrichtigung"), r);
    txtDatumBenachrichtigen = new QLineEdit(r);
    cmdDatumWählen = Auswahlknopf(r);
    lblBenachrichtigen2 = Feldname(QStringLiteral("Wiederkehrend (optional)"), r);
    cboWiederkehrend = new QComboBox(r);
    cboWiederkehrend->addItems(WiederkehrendListe());
    lblBenachrichtigen3 = Feldname(QStringLiteral("Intervall (optional)"), r);
    txtWiederkehrendIntervall = new QLineEdit(r);
    txtWiederkehrendIntervall->setFixedWidth(70);
    lblAnzeigenDauer = Feldname(QStringLiteral("Benachrichtigung für so viele Sekunden zeigen (optional)"), r);
    txtAnzeigenDauer = new QLineEdit(r);
    txtAnzeigenDauer->setFixedWidth(70);
    lblStartenAnwendung = Feldname(QStringLiteral("Folgende Anwendung starten (optional, keine Parameter möglich)"), r);
    txtStartenAnwendung = new QLineEdit(r);
    cmdDateiSuchen = Auswahlknopf(r);
    cmdMeldungstext = new QPushButton(QStringLiteral("&Text der Benachrichtigung anpassen (optional)"), r);
    cmdMeldungstext->setAutoDefault(false);
    chkWiederkehrendZurücksetzen = new QCheckBox(r);
    zurücksetzenText_ = Fliesstext(QStringLiteral("Ereignis ist deaktiviert oder wurde bereits mindestens einmal "
                                                       "ausgeführt - Erinnerungen wieder von Neuem beginnen"),
                                        r);
    // Der lange Text bricht um: er steht neben einem Kästchen ohne Text.
    zurücksetzenText_->setBuddy(chkWiederkehrendZurücksetzen);
    // The checkbox has no text of its own, so it takes the long sentence as its accessible name.
    chkWiederkehrendZurücksetzen->setAccessibleName(zurücksetzenText_->text());

    auto* g = new QGridLayout(r);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(lblBenachrichtigen1, 0, 0, 1, 3);
    g->addWidget(txtDatumBenachrichtigen, 1, 0, 1, 2);
    g->addWidget(cmdDatumWählen, 1, 2);
    g->addWidget(lblBenachrichtigen2, 2, 0);
    g->addWidget(lblBenachrichtigen3, 2, 1, 1, 2);
    g->addWidget(cboWiederkehrend, 3, 0);
    g->addWidget(txtWiederkehrendIntervall, 3, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(lblAnzeigenDauer, 4, 0, 1, 3);
    g->addWidget(txtAnzeigenDauer, 5, 0, Qt::AlignLeft);
    g->addWidget(lblStartenAnwendung, 6, 0, 1, 3);
    g->addWidget(txtStartenAnwendung, 7, 0, 1, 2);
    g->addWidget(cmdDateiSuchen, 7, 2);
    g->addWidget(cmdMeldungstext, 8, 0, 1, 3, Qt::AlignLeft);
    auto* zurücksetzen = new QHBoxLayout;
    zurücksetzen->addWidget(chkWiederkehrendZurücksetzen, 0, Qt::AlignTop);
    zurücksetzen->addWidget(zurücksetzenText_, 1);
    g->addLayout(zurücksetzen, 9, 0, 1, 3);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    // These widgets are hidden depending on the repeat choice and the mode. Keeping their size
    // stops the grid rows from collapsing in the fixed-size dialog.
    for (QWidget* w : std::initializer_list<QWidget*>{lblBenachrichtigen3, txtWiederkehrendIntervall,
                                                      chkWiederkehrendZurücksetzen, zurücksetzenText_}) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
}

void frmTerminÜberwachungHinzufügen::FensterAnordnen()
{
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    auto* daten = new QGridLayout;
    daten->addWidget(lblTitel, 0, 0, 1, 2);
    daten->addWidget(txtBeschreibung, 1, 0, 1, 2);
    daten->addWidget(lblMusikrichtungCombo, 2, 0);
    daten->addWidget(lblAlbum, 2, 1);
    daten->addWidget(cboKategorie, 3, 0);
    auto* datum = new QHBoxLayout;
    datum->addWidget(txtDatum, 1);
    datum->addWidget(cmdDatumWählenTermin);
    daten->addLayout(datum, 3, 1);
    daten->setColumnStretch(0, 1);
    daten->setColumnStretch(1, 1);
    // The notification frame also keeps its space while unchecked, so the dialog layout does not
    // jump when it is toggled.
    QSizePolicy sp = fraBenachrichtigen->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    fraBenachrichtigen->setSizePolicy(sp);

    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    alles->addLayout(KopfReihe(Image1, lblÜberschrift, lblÜberschrift2));
    alles->addSpacing(4);
    alles->addWidget(lblIndexdatei);
    alles->addLayout(daten);
    alles->addSpacing(6);
    alles->addWidget(chkBenachrichtigen);
    alles->addWidget(fraBenachrichtigen);
    alles->addStretch();
    alles->addLayout(KnopfReiheRechts({cmdOk, cmdAbbrechen}, 90));
    // Die Höhe aus der wirklichen Breite: der umbrochene Text neben dem
    // Kästchen braucht so viele Zeilen, wie er bei dieser Breite hat.
    const QSize mindestens = QSize(470, 0).expandedTo(alles->totalMinimumSize());
    // Example: if the layout's minimum is 430 by 500, mindestens becomes 470 by 500; if the
    // wrapped text needs totalHeightForWidth(470) = 520, the dialog is fixed at 470 by 520.
    const int höhe = alles->hasHeightForWidth() ? alles->totalHeightForWidth(mindestens.width()) : 0;
    setFixedSize(mindestens.width(), std::max(mindestens.height(), höhe));
}

// chkBenachrichtigen reacts to clicked, which setChecked does not emit, and cboWiederkehrend
// reacts to currentIndexChanged, which is not emitted when the index stays the same. For this
// reason FelderSetzen calls both handlers itself.
void frmTerminÜberwachungHinzufügen::HandlerVerbinden()
{
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(chkBenachrichtigen, &QCheckBox::clicked, this, [this] { chkBenachrichtigen_Click(); });
    connect(cboWiederkehrend, &QComboBox::currentIndexChanged, this, [this] { cboWiederkehrend_Click(); });
    connect(cmdDatumWählenTermin, &QPushButton::clicked, this, [this] { cmdDatumWählenTermin_Click(); });
    connect(cmdDatumWählen, &QPushButton::clicked, this, [this] { cmdDatumWählen_Click(); });
    connect(cmdDateiSuchen, &QPushButton::clicked, this, [this] { cmdDateiSuchen_Click(); });
    connect(cmdMeldungstext, &QPushButton::clicked, this, [this] { cmdMeldungstext_Click(); });
}

// Only focus loss on txtDatum triggers extra work. The event is always passed on to the base class
// and never consumed.
bool frmTerminÜberwachungHinzufügen::eventFilter(QObject* objekt, QEvent* e)
{
    if (objekt == txtDatum && e->type() == QEvent::FocusOut)
        txtDatum_LostFocus();
    return QDialog::eventFilter(objekt, e);
}

// Focus is set after the base show handling, so that each showing starts in the description field.
void frmTerminÜberwachungHinzufügen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    txtBeschreibung->setFocus();
}

// Fills the dialog from felder. hinzufügen chooses add or change mode, n is the event number used
// in change mode, and erledigtGesetzt controls whether the reset option is offered.
void frmTerminÜberwachungHinzufügen::FelderSetzen(const EditorFelder& felder, bool hinzufügen, qint32 n,
                                                   bool erledigtGesetzt)
{
    txtBeschreibung->setText(felder.beschreibung);
    txtDatum->setText(felder.datum);
    // Clearing the index first keeps an earlier selection from surviving when the category is not
    // in the list.
    cboKategorie->setCurrentIndex(-1);
    cboKategorie->setEditText(felder.kategorie);
    // Nur ein genau gleicher Eintrag wird gewählt; sonst bleibt der Text stehen.
    const int gleich = cboKategorie->findText(felder.kategorie, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (gleich >= 0)
        cboKategorie->setCurrentIndex(gleich);
    chkBenachrichtigen->setChecked(felder.benachrichtigen);
    // Called directly because setChecked emits no clicked signal, so the frame visibility would
    // otherwise stay stale.
    chkBenachrichtigen_Click();
    txtDatumBenachrichtigen->setText(felder.datumBenachrichtigen);
    cboWiederkehrend->setCurrentIndex(felder.wiederkehrendPosition);
    // Called directly because setting the same index emits no signal, so the interval field would
    // not be updated.
    cboWiederkehrend_Click();
    txtWiederkehrendIntervall->setText(felder.intervall);
    txtAnzeigenDauer->setText(felder.dauer);
    txtStartenAnwendung->setText(felder.anwendung);
    cmdMeldungstextTag = felder.meldungstext;
    // In add mode the reset box is checked but hidden. It is visible only when changing an event
    // and erledigtGesetzt is true.
    chkWiederkehrendZurücksetzen->setChecked(hinzufügen);
    chkWiederkehrendZurücksetzen->setVisible(!hinzufügen && erledigtGesetzt);
    zurücksetzenText_->setVisible(!hinzufügen && erledigtGesetzt);
    chkHinzu->setChecked(hinzufügen);
    // cmdOk_Click parses this with toInt, so add mode yields 0.
    chkHinzuTag = hinzufügen ? QStringLiteral("0") : QString::number(n);
    setWindowTitle(hinzufügen ? QStringLiteral("Ereignis hinzufügen") : QStringLiteral("Ereignis ändern"));
    lblÜberschrift->setText(hinzufügen ? QStringLiteral("ereignis hinzufügen") : QStringLiteral("ereignis ändern"));
    lblÜberschrift2->setText(hinzufügen ? QStringLiteral("Fügen Sie ein Ereignis hinzu.")
                                        : QStringLiteral("Ändern Sie ein Ereignis."));
}

// Copies the widget state into EditorFelder. The message text comes from cmdMeldungstextTag, not
// from a widget.
EditorFelder frmTerminÜberwachungHinzufügen::Felder() const
{
    EditorFelder e;
    e.beschreibung = txtBeschreibung->text();
    e.datum = txtDatum->text();
    e.kategorie = cboKategorie->currentText();
    e.benachrichtigen = chkBenachrichtigen->isChecked();
    e.datumBenachrichtigen = txtDatumBenachrichtigen->text();
    e.wiederkehrendPosition = cboWiederkehrend->currentIndex();
    e.intervall = txtWiederkehrendIntervall->text();
    e.dauer = txtAnzeigenDauer->text();
    e.anwendung = txtStartenAnwendung->text();
    e.meldungstext = cmdMeldungstextTag;
    return e;
}

void frmTerminÜberwachungHinzufügen::cmdOk_Click()
{
    const std::optional<EreignisEingabe> eingabe = EditorFelderPrüfen(p, Felder());
    // On invalid input the dialog stays open with every field as it was.
    if (!eingabe)
        return;
    const bool hinzufügen = chkHinzu->isChecked();
    const qint32 n = chkHinzuTag.toInt();
    const bool gespeichert = hinzufügen ? EreignisHinzufügen(p, *eingabe)
                                        : EreignisÄndern(p, n, *eingabe, chkWiederkehrendZurücksetzen->isChecked());
    frmTerminÜberwachung& v = f.verwaltung();
    if (gespeichert) {
        done(Accepted);
        TerminePrüfen(p, true, false);
        EreignisListeFüllen(p, v.lstEreignisse, v.lblGefundenAnzahl);
        // After an add the row is the new count, otherwise n. Example: with 5 events after adding,
        // the item at index 4 is selected; changing event 3 selects index 2. If the index is out
        // of range, topLevelItem returns null and nothing is selected.
        const qint32 zeile = hinzufügen ? p.ereignisse.EreignisAnzahl : n;
        if (QTreeWidgetItem* z = v.lstEreignisse->topLevelItem(zeile - 1))
            v.lstEreignisse->setCurrentItem(z);
    } else {
        p.ui.Meldung(hinzufügen ? QStringLiteral("Das Ereignis konnte nicht gespeichert werden.\nEs ist ein Fehler "
                                                 "aufgetreten.")
                                : QStringLiteral("Das Ereignis konnte nicht geändert werden.\nEs ist ein Fehler "
                                                 "aufgetreten."),
                     MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
    }
    // This runs on both paths, after a failed save as well.
    v.cmdAbbrechen->setEnabled(false);
}

void frmTerminÜberwachungHinzufügen::chkBenachrichtigen_Click()
{
    fraBenachrichtigen->setVisible(chkBenachrichtigen->isChecked());
}

void frmTerminÜberwachungHinzufügen::cboWiederkehrend_Click()
{
    // Index 0 hides the interval and its label; any later entry shows them.
    const bool an = cboWiederkehrend->currentIndex() > 0;
    txtWiederkehrendIntervall->setVisible(an);
    lblBenachrichtigen3->setVisible(an);
}

void frmTerminÜberwachungHinzufügen::txtDatum_LostFocus()
{
    // The notification date is recomputed from the event date and the current notification text,
    // and the result replaces the field.
    txtDatumBenachrichtigen->setText(ErinnerungAusTermin(txtDatum->text(), txtDatumBenachrichtigen->text()));
}

// Uses the date picker shared through TerminFormen. If the texts are equal, setText emits no
// change, so txtDatum_Change is called directly to refresh the picker for this value. An empty
// txtDatumTag means the picker was cancelled, and the field keeps its text.
void frmTerminÜberwachungHinzufügen::DatumWählen(QLineEdit* feld)
{
    frmTerminÜberwachungDatumWählen& w = f.datumWählen();
    if (w.txtDatum->text() != feld->text())
        w.txtDatum->setText(feld->text());
    else
        w.txtDatum_Change();
    f.modalZeigen(&w);
    if (!w.txtDatumTag.isEmpty())
        feld->setText(w.txtDatumTag);
}

void frmTerminÜberwachungHinzufügen::cmdDatumWählenTermin_Click()
{
    DatumWählen(txtDatum);
}

void frmTerminÜberwachungHinzufügen::cmdDatumWählen_Click()
{
    DatumWählen(txtDatumBenachrichtigen);
}

void frmTerminÜberwachungHinzufügen::cmdDateiSuchen_Click()
{
    DateiDialogOptionen o;
    // "*.*" fände unter Linux nur Namen mit Punkt; Programme haben meist keinen.
    o.filter = QStringLiteral("Alle Dateien|*");
    const QStringList gewählt = p.ui.DateiÖffnenDialog(o);
    // An empty list or an empty first name counts as cancelled, and the field stays unchanged.
    if (!gewählt.isEmpty() && !gewählt.constFirst().isEmpty())
        txtStartenAnwendung->setText(gewählt.constFirst());
}

// The text dialog is shared, so its result is set to Rejected first; a leftover Accepted from an
// earlier use therefore cannot adopt text. The text is taken over only when this showing ends with
// Accepted.
void frmTerminÜberwachungHinzufügen::cmdMeldungstext_Click()
{
    frmTerminÜberwachtungText& t = f.text();
    t.txtInfos->setPlainText(cmdMeldungstextTag);
    t.setResult(Rejected);
    f.modalZeigen(&t);
    if (t.result() == Accepted)
        cmdMeldungstextTag = t.txtInfos->toPlainText();
}
