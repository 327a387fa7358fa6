/*
 * Builds the tag editor dialog and keeps its widgets in step with the value record f, which the
 * editor core reads and writes. Nearly every handler goes through Ausführen: FelderLesen copies
 * the widgets into f, a core routine works on p and f, and FensterFüllen writes f back into the
 * widgets. The constructor puts callbacks into f (show, intermediate state, hide, sub-dialogs), so
 * the core can redraw or open the dialog without knowing its widgets. The fill helpers leave a
 * widget alone when its text has not changed, so the cursor and scroll position the user left stay
 * put. TagEditorEinrichten creates the one window and hooks its Starten into p.tagEditor.
 */
#include "frmTag.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "cdonline/frmInternet.h"
#include "common/TagEditorZustand.h"
#include "tageditor/AutoTagDialoge.h"
#include "tageditor/TagEditor.h"
#include "tageditor/frmTagFeldFuellen.h"
#include "tageditor/TagFunktionen.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>

#include <algorithm>

namespace {

// setText stellt die Schreibmarke ans Ende, und das Feld rollt zu ihr: ein
// langer Titel zeigte nur seinen Schluss. Ein gefülltes Feld zeigt den Anfang.
void TextSetzen(QLineEdit* t, const QString& text)
{
    // Returning early on equal text is what keeps the user's cursor and scroll position. Only a
    // real change moves the cursor to the start.
    if (t->text() == text)
        return;
    t->setText(text);
    t->setCursorPosition(0);
}

// Eine Genre-Liste in ihre Combo; nur neu, wenn sich die Zeilen geändert haben.
void GenreListeFüllen(QComboBox* c, const GenreListe& liste)
{
    // Only an editable combo has a line edit. For any other combo, feld stays null and the
    // function stops once the index is set.
    QLineEdit* feld = c->isEditable() ? c->lineEdit() : nullptr;
    const QString vorher = c->currentText();
    const int marke = feld ? feld->cursorPosition() : 0;
    // The list counts as unchanged only if the number of rows matches and every row matches in
    // both text and genre number. Only a difference clears and refills the combo.
    bool gleich = c->count() == liste.zeilen.size();
    for (int i = 0; gleich && i < c->count(); ++i)
        gleich = c->itemText(i) == liste.zeilen[i].text && c->itemData(i).toInt() == liste.zeilen[i].nummer;
    if (!gleich) {
        c->clear();
        for (const GenreZeile& z : liste.zeilen)
            c->addItem(z.text, z.nummer);
    }
    // A gewählt of -1 leaves the combo with no current row. The text set below can still show a
    // typed value.
    c->setCurrentIndex(liste.gewählt);
    if (!feld)
        return;
    // Auch die Wahl einer Zeile setzt den Text, mit der Marke am Ende. Ein
    // neuer Text zeigt seinen Anfang; der alte bleibt, wie er zu sehen war.
    if (feld->text() != liste.text)
        feld->setText(liste.text);
    // Worked example: the field showed "Rock" with the cursor at 2. If the text is still "Rock",
    // the cursor goes back to 2. If it is now "Pop", the cursor goes to 0 so the start shows.
    const int ziel = feld->text() == vorher ? marke : 0;
    if (feld->cursorPosition() != ziel)
        feld->setCursorPosition(ziel);
}

void GenreListeLesen(const QComboBox* c, GenreListe& liste)
{
    // This is the reverse of GenreListeFüllen. Non-editable combos report only the row.
    liste.gewählt = c->currentIndex();
    if (c->isEditable()) {
        liste.text = c->currentText();
        // Ein getippter Text ist keine Wahl, auch wenn die Combo die letzte Zeile hält.
        if (liste.gewählt >= 0 && c->itemText(liste.gewählt) != liste.text)
            liste.gewählt = -1;
    }
}

void SeitenknopfFärben(QPushButton* b, quint32 farbe)
{
    // The background comes from the page colour in f. The text colour and the border of the
    // checked button use one fixed colour, both converted through FarbeAlsQColor.
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid #8c8c8c;padding:3px 10px}"
                                    "QPushButton:checked{border:2px solid %2}")
                         .arg(FarbeAlsQColor(farbe).name(), FarbeAlsQColor(0x800000).name()));
}

// Ein Textbereich gibt seine Zeilen mit LF zurück, auch wenn er CR LF bekam.
// Solange der Benutzer darin nichts ändert, gilt darum der Text, wie er
// gesetzt wurde; der Kern bekommt nur einen geänderten Text aus dem Feld.
const char* const gesetzterText = "gesetzterText";

void TextSetzen(QPlainTextEdit* t, const QString& text)
{
    // An unedited field is compared against the stored original, because toPlainText would return
    // LF where CR LF was set. Worked example: the core sets "a\r\nb" twice. The property matches,
    // so the field is not reset.
    const bool gleich
        = t->document()->isModified() ? t->toPlainText() == text : t->property(gesetzterText).toString() == text;
    if (gleich)
        return;
    t->setPlainText(text);
    t->setProperty(gesetzterText, text);
    // Clearing the modified flag makes TextLesen return the core's own text until the user types.
    t->document()->setModified(false);
}

QString TextLesen(const QPlainTextEdit* t, const QString& bisher)
{
    // bisher is the value f already holds. Without a user edit, the core gets back exactly what it
    // set.
    return t->document()->isModified() ? t->toPlainText() : bisher;
}

} // namespace

frmTag::frmTag(Programm& p, QWidget* eltern)
    : QDialog(eltern, FesterDialog)
    , p(p)
{
    setObjectName(QStringLiteral("frmTag"));
    setWindowTitle(QStringLiteral("Datei-Informationen"));
    setModal(true);
    DialogGrundSetzen(this);

    KopfBauen();
    DateiwahlBauen();
    SeitenknöpfeBauen();
    SeiteID3v1Bauen();
    SeiteID3v2Bauen();
    SeiteLyricsBauen();
    SeiteDateiInfosBauen();
    FunktionenBauen();
    FensterAnordnen();
    HandlerVerbinden();

    // exec blocks in the modal loop until done ends it, for example through Verbergen or reject.
    f.Zeigen = [this] {
        FensterFüllen();
        exec();
    };
    // Zwischen zwei Dateien eines Funktionslaufs: den Stand zeigen, ohne Eingaben anzunehmen.
    f.Zwischenstand = [this] {
        // Disabling the dialog around processEvents lets it repaint the new state but rejects
        // clicks and keys during the run. It is enabled again right after.
        FensterFüllen();
        setEnabled(false);
        QCoreApplication::processEvents();
        setEnabled(true);
    };
    f.StandZeigen = [this] { FensterFüllen(); };
    f.AutoTagEinstellen = [this] { autoTagDialog()->Zeigen(); };
    f.FelderWählen = [this] { return feldDialog()->Wählen(); };
    // On a hidden dialog this does nothing, so the core can call it whether or not exec is
    // running.
    f.Verbergen = [this] {
        if (isVisible())
            done(QDialog::Accepted);
    };
    // The widgets hold f's start values even before the first Zeigen.
    FensterFüllen();
}

// --- Werte und Steuerelemente ------------------------------------------------

void frmTag::FensterFüllen()
{
    füllt_ = true;
    // The lambda only runs when the counts are equal, so indexing f.txtDateiname stays in range.
    // The list is rebuilt only when it differs.
    if (txtDateiname->count() != f.txtDateiname.size()
        || [&] {
               for (int i = 0; i < txtDateiname->count(); ++i)
                   if (txtDateiname->itemText(i) != f.txtDateiname[i])
                       return true;
               return false;
           }()) {
        txtDateiname->clear();
        txtDateiname->addItems(f.txtDateiname);
    }
    txtDateiname->setCurrentIndex(f.txtDateinameGewählt);
    txtDateiname->setToolTip(f.txtDateinameTipp);
    cmdVorheriger->setEnabled(f.cmdVorherigerAktiv);
    cmdNächster->setEnabled(f.cmdNächsterAktiv);

    // All four page buttons get their colour from f. Only the one matching f.seite is checked.
    for (int i = 0; i < 4; ++i) {
        SeitenknopfFärben(optOptionen[i], f.optOptionenFarbe[size_t(i)]);
        optOptionen[i]->setChecked(i == f.seite);
    }
    // Worked example: clamping means a seite of -1 still shows page 0, even though no button is
    // checked.
    seiten_->setCurrentIndex(std::clamp(f.seite, 0, 3));
    for (int i = 0; i < 3; ++i)
        fraOptionen[i]->setEnabled(f.fraOptionenAktiv[size_t(i)]);
    // Any value other than 1 shows the first ID3v2 field page.
    id3v2Seiten_->setCurrentIndex(f.id3v2Feldseite == 1 ? 1 : 0);

    TextSetzen(txtTitel, f.txtTitel);
    TextSetzen(txtInterpret, f.txtInterpret);
    TextSetzen(txtAlbum, f.txtAlbum);
    TextSetzen(txtJahr, f.txtJahr);
    TextSetzen(txtTitelnummer, f.txtTitelnummer);
    TextSetzen(txtKommentar, f.txtKommentar);
    GenreListeFüllen(cboMusikrichtung, f.cboMusikrichtung);
    lblID3v1Info->setText(f.lblID3v1Info);
    cmdTAGSpeichern->setEnabled(f.cmdTAGSpeichernAktiv);
    chkAutomatischSpeichern->setChecked(f.chkAutomatischSpeichern);

    // Each entry pairs a line edit with its field in f, so one loop fills all sixteen single-line
    // ID3v2 fields.
    const std::pair<QLineEdit*, const QString*> v2[] = { { txtv2Titel, &f.txtv2Titel },
        { txtv2Interpret, &f.txtv2Interpret }, { txtv2Album, &f.txtv2Album }, { txtv2Jahr, &f.txtv2Jahr },
        { txtv2Titelnummer, &f.txtv2Titelnummer }, { txtv2EncodiertVon, &f.txtv2EncodiertVon },
        { txtv2Software, &f.txtv2Software }, { txtv2Medientyp, &f.txtv2Medientyp },
        { txtv2AbspielZähler, &f.txtv2AbspielZähler }, { txtv2Länge, &f.txtv2Länge },
        { txtv2Sprache, &f.txtv2Sprache }, { txtv2Copyright, &f.txtv2Copyright }, { txtv2Link, &f.txtv2Link },
        { txtv2UrsprünglicherInterpret, &f.txtv2UrsprünglicherInterpret },
        { txtv2Songschreiber, &f.txtv2Songschreiber }, { txtv2Herausgeber, &f.txtv2Herausgeber } };
    for (const auto& [feld, wert] : v2)
        TextSetzen(feld, *wert);
    TextSetzen(txtv2Kommentar, f.txtv2Kommentar);
    GenreListeFüllen(cbov2Musikrichtung, f.cbov2Musikrichtung);
    hscrlv2Qualität->setValue(f.hscrlv2Qualität);
    lblID3v2Info->setText(f.lblID3v2Info);
    cmdTAGv2Weitere->setEnabled(f.cmdTAGv2WeitereAktiv);
    cmdTAGv2ErsteFelderAnzeigen->setEnabled(f.cmdTAGv2ErsteFelderAnzeigenAktiv);
    cmdTagSpeichernV2->setEnabled(f.cmdTagSpeichernV2Aktiv);
    chkAutomatischSpeichernV2->setChecked(f.chkAutomatischSpeichernV2);

    TextSetzen(txtLiedertext, f.txtLiedertext);
    txtLiedertext->setReadOnly(f.txtLiedertextGesperrt);
    lblLyricsInfo->setText(f.lblLyricsInfo);
    cmdTAGSpeichernLyrics->setEnabled(f.cmdTAGSpeichernLyricsAktiv);
    // "Alles speichern" speichert die Teile, deren Knopf frei ist; ohne einen
    // solchen (fehlende Datei, ausstehendes Speichern) täte er nichts.
    cmdTAGSpeichernAlles->setEnabled(
        f.cmdTAGSpeichernAktiv || f.cmdTagSpeichernV2Aktiv || f.cmdTAGSpeichernLyricsAktiv);
    // Der Textbetrachter entsteht mit den Dateifunktionen; bis dahin gesperrt.
    cmdLiedertextVerwenden->setEnabled(f.cmdLiedertextVerwendenAktiv && TextAnzeigen);
    cmdLiedertextVerwenden->setToolTip(TextAnzeigen ? QString() : NochNichtVerfügbarHinweis());
    chkAutomatischSpeichernLyrics->setChecked(f.chkAutomatischSpeichernLyrics);

    lblTrackInfos->setText(f.lblTrackInfos);
    füllt_ = false;
}

void frmTag::FelderLesen()
{
    // This is the mirror of FensterFüllen. The multi-line fields go through TextLesen, so their CR
    // LF text survives unless the user edited them.
    f.txtDateinameGewählt = txtDateiname->currentIndex();
    f.txtTitel = txtTitel->text();
    f.txtInterpret = txtInterpret->text();
    f.txtAlbum = txtAlbum->text();
    f.txtJahr = txtJahr->text();
    f.txtTitelnummer = txtTitelnummer->text();
    f.txtKommentar = TextLesen(txtKommentar, f.txtKommentar);
    GenreListeLesen(cboMusikrichtung, f.cboMusikrichtung);
    f.chkAutomatischSpeichern = chkAutomatischSpeichern->isChecked();

    f.txtv2Titel = txtv2Titel->text();
    f.txtv2Interpret = txtv2Interpret->text();
    f.txtv2Album = txtv2Album->text();
    f.txtv2Jahr = txtv2Jahr->text();
    f.txtv2Titelnummer = txtv2Titelnummer->text();
    f.txtv2Kommentar = TextLesen(txtv2Kommentar, f.txtv2Kommentar);
    GenreListeLesen(cbov2Musikrichtung, f.cbov2Musikrichtung);
    f.txtv2EncodiertVon = txtv2EncodiertVon->text();
    f.txtv2Software = txtv2Software->text();
    f.txtv2Medientyp = txtv2Medientyp->text();
    f.txtv2AbspielZähler = txtv2AbspielZähler->text();
    f.txtv2Länge = txtv2Länge->text();
    f.txtv2Sprache = txtv2Sprache->text();
    f.txtv2Copyright = txtv2Copyright->text();
    f.txtv2Link = txtv2Link->text();
    f.txtv2UrsprünglicherInterpret = txtv2UrsprünglicherInterpret->text();
    f.txtv2Songschreiber = txtv2Songschreiber->text();
    f.txtv2Herausgeber = txtv2Herausgeber->text();
    f.hscrlv2Qualität = hscrlv2Qualität->value();
    f.chkAutomatischSpeichernV2 = chkAutomatischSpeichernV2->isChecked();

    f.txtLiedertext = TextLesen(txtLiedertext, f.txtLiedertext);
    f.chkAutomatischSpeichernLyrics = chkAutomatischSpeichernLyrics->isChecked();
    // An item that is only current but not selected counts as no choice. The function name becomes
    // empty, and the target becomes -1, which TagFunktionsZielAus turns into all targets off.
    f.cboFunktionGewählt = cboFunktion->currentItem() && cboFunktion->currentItem()->isSelected()
        ? cboFunktion->currentItem()->text()
        : QString();
    f.cboFunktionTAGGewählt
        = cboFunktionTAG->currentItem() && cboFunktionTAG->currentItem()->isSelected() ? cboFunktionTAG->currentRow() : -1;
}

template <class Ablauf>
void frmTag::Ausführen(Ablauf ablauf)
{
    // Reading first lets the core see unsaved typing. Filling afterwards shows what the core
    // changed. Skipping either step would lose edits or show stale values.
    FelderLesen();
    ablauf();
    FensterFüllen();
}

// --- Handler -------------------------------------------------------------------

void frmTag::Starten(const Feld<qint32>& einträge, QWidget* besitzer)
{
    // Modal über dem Fenster, das ihn öffnet; danach wieder unter dem Hauptfenster.
    QWidget* heim = parentWidget();
    // The dialog is reparented so the modal window sits over besitzer. Passing windowFlags keeps
    // it a dialog across setParent. After TagEditorStarten returns, the parent goes back to the
    // original one.
    if (besitzer && besitzer != heim)
        setParent(besitzer, windowFlags());
    besitzer_ = besitzer;
    TagEditorStarten(p, f, einträge);
    if (parentWidget() != heim)
        setParent(heim, windowFlags());
    besitzer_ = nullptr;
}

void frmTag::txtDateiname_Click()
{
    Ausführen([this] { DateiWählen(p, f); });
}

void frmTag::cmdVorheriger_Click()
{
    Ausführen([this] { VorherigeDateiWählen(p, f); });
}

void frmTag::cmdNächster_Click()
{
    Ausführen([this] { NächsteDateiWählen(p, f); });
}

void frmTag::optOptionen_Click(int index)
{
    // Ausführen with an empty routine still saves the typing and refills, so the page switch shows
    // through f.seite.
    f.seite = index;
    Ausführen([] {});
}

void frmTag::cmdTAGv2Weitere_Click()
{
    f.id3v2Feldseite = 1;
    Ausführen([] {});
}

void frmTag::cmdTAGv2ErsteFelderAnzeigen_Click()
{
    f.id3v2Feldseite = 0;
    Ausführen([] {});
}

void frmTag::cmdTagSpeichern_Click()
{
    // Each save button saves only its own tag part of the shown file.
    Ausführen([this] { TAGAnzeigeInfosSpeichern(p, f, TagTeil::ID3v1, false); });
}

void frmTag::cmdTagSpeichernV2_Click()
{
    Ausführen([this] { TAGAnzeigeInfosSpeichern(p, f, TagTeil::ID3v2, false); });
}

void frmTag::cmdTAGSpeichernLyrics_Click()
{
    Ausführen([this] { TAGAnzeigeInfosSpeichern(p, f, TagTeil::Lyrics3, false); });
}

void frmTag::cmdTAGSpeichernAlles_Click()
{
    Ausführen([this] { AllesSpeichern(p, f); });
}

void frmTag::cmdLiedertextVerwenden_Click()
{
    // This uses the text as it currently stands in the widget, not the value in f.
    if (TextAnzeigen)
        TextAnzeigen(txtLiedertext->toPlainText(), QStringLiteral("Liedertext"));
}

void frmTag::cmdOk_Click()
{
    Ausführen([this] { EditorSchließen(p, f); });
}

void frmTag::cboFunktion_Click()
{
    // "AutoTAG einstellen..." braucht kein Ziel: an der Stelle der Liste der Hinweis.
    const bool einstellen = cboFunktion->currentItem()
        && cboFunktion->currentItem()->text() == u"AutoTAG einstellen...";
    cboFunktionTAG->setVisible(!einstellen);
    Label23->setVisible(einstellen);
    if (einstellen)
        cmdFunktionAusführen->setFocus();
    else
        cboFunktionTAG->setFocus();
}

frmTagAutoTagWählen* frmTag::autoTagDialog()
{
    // The dialog is created on first use and the same instance is returned on every later call.
    if (!autoTagDialog_)
        autoTagDialog_ = new frmTagAutoTagWählen(p, this);
    return autoTagDialog_;
}

frmTagFeldFüllen* frmTag::feldDialog()
{
    // The field dialog gets f by reference, so it works on the same values as this window.
    if (!feldDialog_)
        feldDialog_ = new frmTagFeldFüllen(p, f, this);
    return feldDialog_;
}

void frmTag::cmdFunktionAusführen_Click()
{
    Ausführen([this] { FunktionAusführen(p, f); });
}

// Esc and the system close go through EditorSchließen, the same as "Schließen", instead of
// QDialog's plain rejection.
void frmTag::reject()
{
    // Esc und das Schließen durch das System schließen wie "Schließen".
    cmdOk_Click();
}

frmTag* TagEditorEinrichten(Programm& p, QWidget* hauptfenster)
{
    auto* fenster = new frmTag(p, hauptfenster);
    // The core opens the editor only through this callback, which routes it to frmTag::Starten.
    p.tagEditor.Starten = [fenster](const Feld<qint32>& einträge, QWidget* besitzer) {
        fenster->Starten(einträge, besitzer);
    };
    return fenster;
}

// Die Suche gilt der gezeigten Datei; ohne gezeigte Datei öffnet sich das Fenster leer.
void frmTag::cmdMehrInfos_Click()
{
    const TagEditorZustand& editor = p.tagEditor;
    // Only a position that gültig accepts yields an entry. Otherwise 0 is passed, and the search
    // window opens empty.
    const qint32 eintrag = editor.TagEditorPositionen.gültig(editor.TagEditorPosition)
        ? editor.TagEditorPositionen[editor.TagEditorPosition]
        : 0;
    InternetSucheZeigen(p, eintrag, this);
}
