/*
 * Builds the CD data dialog section by section, copies the program's current CD record into its
 * fields and back, and starts the CDDB actions on it. While the dialog exists, its constructor
 * points p.cd.DatenAnzeigen at CDDatenAnzeigen, and the destructor restores the previous callback.
 * Zeigen wraps exec in a loop so that the query and submit actions, which hide the dialog, run
 * outside the modal loop and the dialog then opens again. Ok and Abbrechen set Tag and hide the
 * dialog, and Zeigen returns Tag. Track titles are edited in the single line field, which writes
 * into the selected tree row.
 */
#include "frmCDDaten.h"

#include "cdonline/CDDB.h"
#include "cdonline/CDFensterTeile.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// The choices of the CDDB genre box; CDDatenAnzeigen selects one by case-insensitive text and
// falls back to "Misc" when the category is empty.
const QStringList DBGenres = { "Blues", "Classical", "Country", "Data", "Folk", "Jazz", "Newage", "Reggae", "Rock",
    "Soundtrack", "Misc" };

// A read-only line edit painted with the window colour as its base, so the values read from the
// disc look different from the editable fields.
QLineEdit* Gesperrt(QWidget* eltern)
{
    auto* t = new QLineEdit(eltern);
    t->setReadOnly(true);
    QPalette pal = t->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    t->setPalette(pal);
    return t;
}

// Wählt den ersten Eintrag, dessen Text ohne Rücksicht auf Groß- und
// Kleinschreibung gleich ist; ohne ihn bleibt die Wahl.
void TextWählen(QComboBox* liste, const QString& text)
{
    for (int i = 0; i < liste->count(); ++i) {
        if (TextGleich(liste->itemText(i), text)) {
            liste->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace

frmCDDaten::frmCDDaten(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
    , p(p)
{
    setWindowTitle(QStringLiteral("CD-Daten"));
    setModal(true);
    DialogGrundSetzen(this);
    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    KopfBauen(alles);
    AbfragenBauen(alles);
    EingabeBauen(alles);
    TitelBauen(alles);
    KnöpfeBauen(alles);
    HandlerVerbinden();
    // Fest und so hoch, wie der Inhalt bei dieser Breite braucht: von selbst
    // begrenzt Qt ein Fenster auf einen Teil des Bildschirms und drückt die Felder.
    constexpr int breite = 620;
    // totalHeightForWidth only applies to layouts whose height depends on width; otherwise the
    // height of the summed size hint is used.
    setFixedSize(breite, alles->hasHeightForWidth() ? alles->totalHeightForWidth(breite) : alles->totalSizeHint().height());

    // Solange es diesen Dialog gibt, füllt die CD-Abfrage ihn.
    vorherigeAnzeige_ = p.cd.DatenAnzeigen;
    // The lambda captures this, and the destructor restores the previous callback before the
    // dialog is gone.
    p.cd.DatenAnzeigen = [this] { CDDatenAnzeigen(this->p.cd.CDDatensatz); };
}

frmCDDaten::~frmCDDaten()
{
    p.cd.DatenAnzeigen = vorherigeAnzeige_;
}

void frmCDDaten::KopfBauen(QVBoxLayout* alles)
{
    QLabel* bild = CDSymbol(this);
    lblTitel = DialogÜberschrift(QStringLiteral("cd-daten"), this);
    Label10 = Fliesstext(QStringLiteral("Geben Sie hier die Daten Ihrer CD an."), this);
    alles->addLayout(KopfReihe(bild, lblTitel, Label10));
    alles->addWidget(Trennlinie(this));
}

void frmCDDaten::AbfragenBauen(QVBoxLayout* alles)
{
    Label11 = Gruppenkopf(QStringLiteral("Daten abfragen"), this);
    Label13 = Fliesstext(QStringLiteral("CD-Daten können über den CDDB-Dienst aus dem Internet geladen werden. "
                                        "Selbst eingegebene Medien sollten Sie mit der Funktion 'Senden' an den "
                                        "Dienst übermitteln, damit dessen Datenbank aktuell bleibt."),
        this);
    cmdCDDB = new QPushButton(QStringLiteral("&Abfragen"), this);
    cmdCDDBSenden = new QPushButton(QStringLiteral("&Senden"), this);
    cmdLog = new QPushButton(QStringLiteral("&Protokoll"), this);
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(Label13, 1);
    for (QPushButton* k : { cmdCDDB, cmdCDDBSenden, cmdLog }) {
        k->setMinimumWidth(90);
        reihe->addWidget(k, 0, Qt::AlignTop);
    }
    alles->addWidget(Label11);
    alles->addLayout(reihe);
    alles->addWidget(Trennlinie(this));
}

void frmCDDaten::EingabeBauen(QVBoxLayout* alles)
{
    Label7 = Gruppenkopf(QStringLiteral("Daten eingeben"), this);
    txtLaufwerk = Gesperrt(this);
    txtSpieldauer = Gesperrt(this);
    txtSN = Gesperrt(this);
    txtJahr = new QLineEdit(this);
    cboDBGenre = new QComboBox(this);
    cboDBGenre->addItems(DBGenres);
    cboID3Genre = new QComboBox(this);
    cboID3Genre->setMaxVisibleItems(20);
    txtInterpret = new QLineEdit(this);
    txtAlbum = new QLineEdit(this);

    auto* raster = new QGridLayout;
    raster->setHorizontalSpacing(8);
    // Each logical row uses two grid rows, the caption at 2*zeile and the widget at 2*zeile+1;
    // e.g. Album with zeile 3 gets its caption in grid row 6 and its field in row 7, spanning
    // three columns.
    auto feld = [&](int zeile, int spalte, const QString& text, QWidget* w, int breite = 1) {
        raster->addWidget(new QLabel(text, this), zeile * 2, spalte);
        raster->addWidget(w, zeile * 2 + 1, spalte, 1, breite);
    };
    feld(0, 0, QStringLiteral("Laufwerk"), txtLaufwerk);
    feld(0, 1, QStringLiteral("Spieldauer"), txtSpieldauer);
    feld(0, 2, QStringLiteral("Seriennummer"), txtSN);
    feld(1, 0, QStringLiteral("Jahr"), txtJahr);
    feld(1, 1, QStringLiteral("CDDB-Genre"), cboDBGenre);
    feld(1, 2, QStringLiteral("ID3-Genre"), cboID3Genre);
    feld(2, 0, QStringLiteral("Interpret (bei Samplern \"Various Artists\")"), txtInterpret, 3);
    feld(3, 0, QStringLiteral("Album"), txtAlbum, 3);
    alles->addWidget(Label7);
    alles->addLayout(raster);
}

void frmCDDaten::TitelBauen(QVBoxLayout* alles)
{
    lstTracks = new QTreeWidget(this);
    // Column 1 holds the title; lstTracks_Click, CDDatenÜbernehmen, CDDatenPrüfen and the title
    // field all read or write text(1).
    lstTracks->setHeaderLabels({ "#", "Name", "Zeit", "Frames", "Offset" });
    lstTracks->setRootIsDecorated(false);
    lstTracks->setUniformRowHeights(true);
    lstTracks->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTracks->setMinimumHeight(150);
    QHeaderView* kopf = lstTracks->header();
    kopf->setStretchLastSection(false);
    // Only the name column stretches; the number column is 36 px wide and the time, frames and
    // offset columns are 62 px each.
    kopf->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int spalte : { 0, 2, 3, 4 })
        kopf->resizeSection(spalte, spalte == 0 ? 36 : 62);
    txtTrackTitel = new QLineEdit(this);
    txtErweitert = new QPlainTextEdit(this);
    txtErweitert->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtErweitert->setFixedHeight(60);

    alles->addWidget(new QLabel(QStringLiteral("Titel (bei Samplern \"(Interpret) / (Titel)\")"), this));
    alles->addWidget(lstTracks, 1);
    alles->addWidget(txtTrackTitel);
    alles->addWidget(new QLabel(QStringLiteral("Erweiterte Infos"), this));
    alles->addWidget(txtErweitert);
    alles->addWidget(Trennlinie(this));
}

void frmCDDaten::KnöpfeBauen(QVBoxLayout* alles)
{
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdAktualisieren = new QPushButton(QStringLiteral("CD gewechselt - &aktualisieren"), this);
    cmdZurücksetzen = new QPushButton(QStringLiteral("&Zurücksetzen"), this);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    // Enter gehört dem Titelfeld: kein Knopf ist Standard.
    for (QPushButton* k : { cmdCDDB, cmdCDDBSenden, cmdLog, cmdOk, cmdAktualisieren, cmdZurücksetzen, cmdAbbrechen })
        k->setAutoDefault(false);
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(cmdAktualisieren);
    reihe->addWidget(cmdZurücksetzen);
    reihe->addStretch();
    reihe->addWidget(cmdOk);
    reihe->addWidget(cmdAbbrechen);
    cmdOk->setMinimumWidth(90);
    cmdAbbrechen->setMinimumWidth(90);
    alles->addLayout(reihe);
}

void frmCDDaten::HandlerVerbinden()
{
    connect(cmdAktualisieren, &QPushButton::clicked, this, [this] { cmdAktualisieren_Click(); });
    connect(cmdCDDB, &QPushButton::clicked, this, [this] { cmdCDDB_Click(); });
    connect(cmdCDDBSenden, &QPushButton::clicked, this, [this] { cmdCDDBSenden_Click(); });
    connect(cmdLog, &QPushButton::clicked, this, [this] { cmdLog_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdZurücksetzen, &QPushButton::clicked, this, [this] { cmdZurücksetzen_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(lstTracks, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* z) { lstTracks_Click(z); });
    // textEdited fires only when the user types, not on setText, so loading a title into the field
    // in lstTracks_Click does not write it back into the row.
    connect(txtTrackTitel, &QLineEdit::textEdited, this, [this](const QString& t) { txtTrackTitel_Change(t); });
    connect(txtTrackTitel, &QLineEdit::returnPressed, this, [this] { txtTrackTitel_Enter(); });
}

bool frmCDDaten::Zeigen()
{
    // "Abfragen" und "Senden" verstecken den Dialog, und damit endet exec().
    // Der Austausch läuft erst danach, hier, und der Dialog zeigt sich wieder:
    // ein exec() aus dem noch laufenden exec() heraus kehrte sofort zurück.
    imZeigen_ = true;
    for (;;) {
        exec();
        // std::exchange empties austausch_ before the call, so an action that calls Austauschen
        // again stores a new exchange and the loop runs once more; an empty slot after exec means
        // Ok, Abbrechen or closing ended the dialog.
        const std::function<void()> austausch = std::exchange(austausch_, {});
        if (!austausch)
            break;
        austausch();
    }
    imZeigen_ = false;
    // Returns Tag as set by the Ok or Abbrechen handler.
    return Tag;
}

void frmCDDaten::reject()
{
    // Esc and the close button go through the same confirmation as Abbrechen, so a shown CD cannot
    // be closed without answering the warning.
    cmdAbbrechen_Click();
}

void frmCDDaten::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Checked on each show because TextAnzeigen can be assigned after construction, as
    // frmCDBrowser::Daten does.
    cmdLog->setEnabled(bool(TextAnzeigen));
    cmdLog->setToolTip(TextAnzeigen ? QString() : NochNichtVerfügbarHinweis());
}

// --- Füllen, Übernehmen, Prüfen ----------------------------------------------

void frmCDDaten::GenreListeFüllen()
{
    // The ID3 genre box is filled once; later calls return at once.
    if (cboID3Genre->count() > 0)
        return;
    const Feld<QString>& namen = p.konstanten.GenreNamen;
    Feld<QString> texte = namen;
    // nummern starts as 1..n, one entry per name, and is handed to ListeSortieren together with
    // the texts; each box item then carries nummern[i] as its data, which CDDatenÜbernehmen reads
    // back as the ID3 genre.
    Feld<qint16> nummern(namen.obergrenze());
    for (qint16 i = 1; i <= namen.obergrenze(); ++i)
        nummern[i] = i;
    ListeSortieren(texte, nummern, 1, qint32(texte.obergrenze()));
    for (qint16 i = 1; i <= texte.obergrenze(); ++i)
        cboID3Genre->addItem(texte[i], int(nummern[i]));
}

void frmCDDaten::CDDatenAnzeigen(const CDDatensatz& cd)
{
    GenreListeFüllen();
    txtLaufwerk->setText(cd.Laufwerk);
    lstTracks->clear();
    txtAlbum->setText(cd.Album);
    txtInterpret->setText(cd.Interpret);
    txtJahr->setText(cd.Jahr);
    // A length below 1 leaves the field empty instead of showing a formatted zero.
    txtSpieldauer->setText(cd.Länge < 1 ? QString() : ZeitFormatieren(cd.Länge, false));
    // An empty category selects "Misc"; an unknown one leaves the previous choice, as TextWählen
    // changes nothing without a match.
    TextWählen(cboDBGenre, cd.Kategorie.isEmpty() ? QStringLiteral("Misc") : cd.Kategorie);
    const Feld<QString>& namen = p.konstanten.GenreNamen;
    // The genre counts as known only when it is at least 1, not above the number of box entries
    // and a valid index into the names; otherwise "Other" is selected by text.
    const bool genreBekannt = cd.ID3Genre >= 1 && cd.ID3Genre <= cboID3Genre->count() && namen.gültig(cd.ID3Genre);
    TextWählen(cboID3Genre, genreBekannt ? namen[cd.ID3Genre] : QStringLiteral("Other"));
    txtSN->setText(cd.DiscID);
    txtErweitert->setPlainText(cd.Erweitert);
    // i stays below CDDatensatz::feldGröße, so with feldGröße 100 and TitelAnzahl 120 only tracks
    // 1 to 99 are listed.
    for (qint32 i = 1; i <= cd.TitelAnzahl && i < CDDatensatz::feldGröße; ++i) {
        auto* zeile = new QTreeWidgetItem(lstTracks,
            { QString::number(i), cd.Titel[i], ZeitFormatieren(cd.Dauer[i], true), QString::number(cd.Frames[i]),
                QString::number(cd.Offset[i]) });
        zeile->setSelected(false);
    }
    // No row is current or selected afterwards, so typing in the title field changes no row until
    // one is clicked.
    lstTracks->setCurrentItem(nullptr);
    lstTracks->clearSelection();
    txtTrackTitel->clear();
}

bool frmCDDaten::CDDatenÜbernehmen(CDDatensatz& cd)
{
    // The genre is taken from the item data, not from the box index, because the box is sorted;
    // with no selection it becomes 0.
    cd.ID3Genre = qint16(cboID3Genre->currentIndex() >= 0 ? cboID3Genre->currentData().toInt() : 0);
    // The row count is capped at feldGröße-1, the same bound CDDatenAnzeigen uses, and row k goes
    // to Titel[k+1]. Drive, length, serial number, frames and offsets are not written back.
    cd.TitelAnzahl = qint16(std::min<int>(lstTracks->topLevelItemCount(), CDDatensatz::feldGröße - 1));
    for (int i = 1; i <= cd.TitelAnzahl; ++i)
        cd.Titel[i] = lstTracks->topLevelItem(i - 1)->text(1);
    cd.Album = txtAlbum->text();
    cd.Interpret = txtInterpret->text();
    cd.Kategorie = cboDBGenre->currentIndex() >= 0 ? cboDBGenre->currentText() : QString();
    // Das Textfeld trennt Zeilen mit LF; der Datensatz mit CR LF.
    cd.Erweitert = txtErweitert->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    cd.Jahr = txtJahr->text();
    // Always returns true; checking the input is CDDatenPrüfen's job.
    return true;
}

bool frmCDDaten::CDDatenPrüfen()
{
    auto melden = [this](const QString& text) {
        p.ui.Meldung(text, MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
        return false;
    };
    if (txtAlbum->text().isEmpty())
        return melden(QStringLiteral("Bitte geben Sie einen Album-Namen ein."));
    if (txtInterpret->text().isEmpty())
        return melden(QStringLiteral("Bitte geben Sie einen Interpreten-Namen ein."));
    if (cboDBGenre->currentIndex() < 0)
        return melden(QStringLiteral("Bitte wählen Sie ein CDDB-Genre."));
    // Titles are checked in order, and the first empty or standard-looking title stops the check
    // with a message giving its 1-based number.
    for (int i = 1; i <= lstTracks->topLevelItemCount(); ++i) {
        const QString titel = lstTracks->topLevelItem(i - 1)->text(1);
        if (titel.isEmpty() || IstStandardTitel(titel, i))
            return melden(QStringLiteral("Bitte geben Sie einen Titelnamen für Titel ") + QString::number(i)
                + QStringLiteral(" ein."));
    }
    return true;
}

// --- Titel bearbeiten --------------------------------------------------------

void frmCDDaten::lstTracks_Click(QTreeWidgetItem* zeile)
{
    if (!zeile)
        return;
    txtTrackTitel->setText(zeile->text(1));
    // Selecting the whole text lets typing replace the title.
    txtTrackTitel->selectAll();
    txtTrackTitel->setFocus();
}

void frmCDDaten::txtTrackTitel_Change(const QString& text)
{
    const QList<QTreeWidgetItem*> gewählt = lstTracks->selectedItems();
    // Writes every keystroke straight into the selected row's title column; with no selected row
    // the text stays only in the field.
    if (!gewählt.isEmpty())
        gewählt.first()->setText(1, text);
}

void frmCDDaten::txtTrackTitel_Enter()
{
    const QList<QTreeWidgetItem*> gewählt = lstTracks->selectedItems();
    if (gewählt.isEmpty())
        return;
    QTreeWidgetItem* zeile = gewählt.first();
    zeile->setText(1, txtTrackTitel->text());
    zeile->setSelected(false);
    // Moves to the next row and wraps around, e.g. with 12 rows Enter on index 11 gives (11+1)%12
    // = 0; the count cannot be 0 here because a selected row exists.
    const int nächste = (lstTracks->indexOfTopLevelItem(zeile) + 1) % lstTracks->topLevelItemCount();
    QTreeWidgetItem* neu = lstTracks->topLevelItem(nächste);
    lstTracks->setCurrentItem(neu);
    neu->setSelected(true);
    lstTracks->scrollToItem(neu);
    // Reuses the click handler to load the next title into the field, select it and focus it.
    lstTracks_Click(neu);
}

// --- Knöpfe ------------------------------------------------------------------

bool frmCDDaten::KennungGezeigt() const
{
    // A non-empty serial number field is taken to mean that a CD is shown; Ok, Zurücksetzen,
    // Abbrechen and Aktualisieren depend on it.
    return !txtSN->text().isEmpty();
}

void frmCDDaten::KeineCDMelden()
{
    p.ui.Meldung(QStringLiteral("Bitte legen Sie eine Audio-CD ein und klicken Sie auf 'Aktualisieren', um diese "
                                "Funktion zu nutzen."),
        MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
}

bool frmCDDaten::Warnung(const QString& text)
{
    // A Yes/No warning; only Ja returns true.
    return p.ui.Meldung(text, MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 2) == Antwort::Ja;
}

bool frmCDDaten::Speichern()
{
    // Copies the fields into the shared record first, then saves that record under the serial
    // number shown.
    CDDatenÜbernehmen(p.cd.CDDatensatz);
    return CDDBCDSpeichern(p, txtSN->text(), p.cd.CDDatensatz);
}

void frmCDDaten::Austauschen(std::function<void()> austausch)
{
    // Hiding ends a running exec; the log is cleared so that afterwards it holds only this
    // exchange.
    hide();
    p.cd.CDDatensatz.Protokoll.clear();
    if (imZeigen_) {
        // Zeigen führt ihn aus, sobald exec() zurückgekehrt ist.
        austausch_ = std::move(austausch);
        return;
    }
    // With no Zeigen loop running, the exchange runs at once and the dialog then shows itself
    // modally.
    austausch();
    // Wer den Dialog geöffnet hat, wartet, bis auch diese Anzeige endet.
    Zeigen();
}

void frmCDDaten::cmdAktualisieren_Click()
{
    // Saves first only when a CD is shown; if saving fails, the refresh goes ahead only after the
    // user agrees to discard the input.
    if (KennungGezeigt() && !Speichern()
        && !Warnung(QStringLiteral("Ein Fehler ist beim Speichern aufgetreten.\nMöchten Sie Ihre Eingaben verwerfen "
                                   "und die Anzeige aktualisieren?")))
        return;
    CDDBStart(p, txtLaufwerk->text(), { .anzeigen = true });
}

void frmCDDaten::cmdCDDB_Click()
{
    if (p.ui.Meldung(QStringLiteral("Alle Eingaben auf dieser Seite werden beim Abfragen ersetzt.\n\nMöchten Sie "
                                    "eine Abfrage starten?"),
            MeldungsSymbol::Frage, MeldungsKnöpfe::JaNein, 1)
        != Antwort::Ja)
        return;
    // The drive is captured by value now because the lambda runs only after exec has returned.
    Austauschen([this, laufwerk = txtLaufwerk->text()] {
        CDDBStart(p, laufwerk, { .abfragen = true, .anzeigen = true });
    });
}

void frmCDDaten::cmdCDDBSenden_Click()
{
    // Invalid input stops the submit before anything is saved or sent.
    if (!CDDatenPrüfen())
        return;
    CDDatenÜbernehmen(p.cd.CDDatensatz);
    // Ein Fehler beim Speichern hält das Einsenden nicht auf.
    (void)CDDBCDSpeichern(p, p.cd.CDDatensatz.DiscID, p.cd.CDDatensatz);
    Austauschen([this, laufwerk = txtLaufwerk->text()] {
        CDDBStart(p, laufwerk, { .abfragen = true, .behalten = true, .senden = true });
    });
}

void frmCDDaten::cmdLog_Click()
{
    const QString& log = p.cd.CDDatensatz.Protokoll;
    if (log.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Das Protokoll enthält keine Einträge."), MeldungsSymbol::Information,
            MeldungsKnöpfe::Ok);
        return;
    }
    // The button is disabled in showEvent while TextAnzeigen is empty; this test also covers
    // direct calls.
    if (TextAnzeigen)
        TextAnzeigen(log, this);
}

void frmCDDaten::cmdOk_Click()
{
    if (!KennungGezeigt())
        return KeineCDMelden();
    // A failed save closes the dialog only if the user agrees to discard the input.
    if (!Speichern()
        && !Warnung(QStringLiteral("Ein Fehler ist beim Speichern aufgetreten.\nMöchten Sie Ihre Eingaben verwerfen "
                                   "und dieses Fenster schließen?")))
        return;
    Tag = true;
    hide();
}

void frmCDDaten::cmdZurücksetzen_Click()
{
    if (!KennungGezeigt())
        return KeineCDMelden();
    if (!Warnung(QStringLiteral("Möchten Sie Ihre Eingaben verwerfen und diese CD zurücksetzen?")))
        return;
    (void)DateiLöschen(CDDatenDatei(p, txtSN->text()));
    p.cd.CDDBLetzteKennung.clear();
    CDDBStart(p, txtLaufwerk->text(), { .anzeigen = true });
}

void frmCDDaten::cmdAbbrechen_Click()
{
    if (KennungGezeigt()
        && !Warnung(QStringLiteral("Möchten Sie Ihre Eingaben verwerfen und dieses Fenster schließen?")))
        return;
    // Tag false marks a cancel for Zeigen.
    Tag = false;
    hide();
}
