/*
 * Builds and runs the two-page AutoDJ wizard. A search page collects genres, a maximum count, a
 * skip period and weighting options, and a result page lists the suggested index entries. Both
 * pages share one grid cell: cmdZurück_Click and VorschlägeZeigen switch which page is visible and
 * which of Back or Next is enabled and default. cmdErstellen_Click hands the inputs to
 * AutoDJErstellen and either shows the suggestions or focuses the field that failed. The result
 * list's selection is mirrored into AutoDJAuswahl, which feeds the detail labels, the drag data
 * and the four action buttons. Closing writes the search inputs back to the settings.
 */
#include "frmAutoDJ.h"

#include "playback/AutoDJ.h"
#include "common/Einstellungen.h"
#include "common/Dateiliste.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "widgets/Bausteine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Die Vorschlagsliste: zieht die gewählten Dateien als Dateiliste hinaus und
// meldet Enter wie einen Doppelklick.
class VorschlagsListe final : public QListWidget {
public:
    // Several suggestions can be selected with Ctrl or Shift. The list acts only as a drag source
    // offering copies and never accepts drops.
    explicit VorschlagsListe(QWidget* eltern) : QListWidget(eltern)
    {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
        setDefaultDropAction(Qt::CopyAction);
    }
    // The dialog sets both callbacks. While they are unset, a drag gets no data and Enter keeps
    // its normal list behaviour.
    std::function<QMimeData*()> ziehDaten;
    std::function<void(int)> beiTaste;

protected:
    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    // The items Qt passes in are ignored. The data come from the callback, which builds them from
    // the dialog's mirrored selection AutoDJAuswahl.
    QMimeData* mimeData(const QList<QListWidgetItem*>&) const override { return ziehDaten ? ziehDaten() : nullptr; }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Return and Enter are consumed and reported as key code 13. Every other key, and Enter
        // while no callback is set, goes to the normal list handling.
        if (beiTaste && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            beiTaste(13);
            return;
        }
        QListWidget::keyPressEvent(e);
    }
};

// A section heading: plain text format, so markup-like text is shown literally, made bold from the
// label's own font.
QLabel* Abschnitt(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* Beschriftung(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Sets each item's check state to what neu returns for its current state, so one helper covers
// all, none and invert. An empty list does nothing.
void AlleAnhaken(QListWidget* liste, const std::function<Qt::CheckState(Qt::CheckState)>& neu)
{
    for (int i = 0; i < liste->count(); ++i)
        liste->item(i)->setCheckState(neu(liste->item(i)->checkState()));
}

// The same mapping for each row's selection flag instead of its check box.
void AlleWählen(QListWidget* liste, const std::function<bool(bool)>& neu)
{
    for (int i = 0; i < liste->count(); ++i)
        liste->item(i)->setSelected(neu(liste->item(i)->isSelected()));
}

} // namespace

frmAutoDJ::frmAutoDJ(Programm& p, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
    , p(p)
{
    setWindowTitle(QStringLiteral("AutoDJ"));
    setModal(true);
    DialogGrundSetzen(this);

    KopfBauen();
    SeiteSucheBauen();
    SeiteErgebnisseBauen();
    FensterAnordnen();
    HandlerVerbinden();
    // This starts on the search page with the result actions disabled, since no suggestion can be
    // selected yet.
    cmdZurück_Click();
    AktionenAnpassen(false);
}

void frmAutoDJ::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MediaPlay).pixmap(32, 32));
    Label3 = DialogÜberschrift(QStringLiteral("auto dj"), this);
    Label4 = Fliesstext(QStringLiteral("Stellen Sie Mediendateien automatisch nach Kriterien zusammen."), this);
}

void frmAutoDJ::SeiteSucheBauen()
{
    fraSuche = new QFrame(this);
    lstFelder = new QListWidget(fraSuche);
    lstFelder->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdGenreAlle = new QPushButton(QStringLiteral("&Alle"), fraSuche);
    cmdGenreKeine = new QPushButton(QStringLiteral("&Keine"), fraSuche);
    cmdGenreUmkehren = new QPushButton(QStringLiteral("&Umkehren"), fraSuche);
    chkID3v1Verwenden = new QCheckBox(QStringLiteral("ID3v1-TAGs verwenden"), fraSuche);
    chkID3v2Verwenden = new QCheckBox(QStringLiteral("ID3v2-TAGs verwenden"), fraSuche);
    txtMaximum = new QLineEdit(fraSuche);
    txtZeit = new QLineEdit(fraSuche);
    cboZeiteinheit = new QComboBox(fraSuche);
    cboZeiteinheit->addItems({QStringLiteral("Minuten"), QStringLiteral("Stunden"), QStringLiteral("Tage")});
    chkAlteSeltener = new QCheckBox(
        QStringLiteral("Dateien, die ich vor kurzem noch häufig gehört habe, seltener finden"), fraSuche);
    chkSehrAlteHäufiger = new QCheckBox(
        QStringLiteral("Dateien, die ich vor längerer Zeit oft gehört habe, häufiger finden"), fraSuche);
    for (QLineEdit* t : {txtMaximum, txtZeit})
        t->setMaximumWidth(60);

    auto* genreKnöpfe = new QHBoxLayout;
    for (QPushButton* k : {cmdGenreAlle, cmdGenreKeine, cmdGenreUmkehren}) {
        // Without auto-default these buttons never take over Enter when focused, so Enter keeps
        // going to the dialog's default button.
        k->setAutoDefault(false);
        genreKnöpfe->addWidget(k);
    }
    auto* links = new QVBoxLayout;
    links->addWidget(Abschnitt(QStringLiteral("Einstellungen"), fraSuche));
    links->addWidget(Beschriftung(QStringLiteral("Diese Genre suchen (vorhandene)"), fraSuche));
    // Stretch factor 1 gives the genre list all the spare height of the left column.
    links->addWidget(lstFelder, 1);
    links->addLayout(genreKnöpfe);
    links->addWidget(chkID3v1Verwenden);
    links->addWidget(chkID3v2Verwenden);

    auto* anzahl = new QHBoxLayout;
    anzahl->addWidget(Beschriftung(QStringLiteral("Finde maximal so viele Dateien:"), fraSuche));
    anzahl->addWidget(txtMaximum);
    anzahl->addStretch();
    auto* zeit = new QHBoxLayout;
    zeit->addWidget(txtZeit);
    zeit->addWidget(cboZeiteinheit);
    zeit->addWidget(Beschriftung(QStringLiteral("bereits gespielt wurden"), fraSuche));
    zeit->addStretch();
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(Abschnitt(QStringLiteral("Optionen"), fraSuche));
    rechts->addLayout(anzahl);
    rechts->addSpacing(6);
    rechts->addWidget(Beschriftung(QStringLiteral("Dateien auslassen, die innerhalb der letzten"), fraSuche));
    rechts->addLayout(zeit);
    rechts->addSpacing(6);
    for (QCheckBox* c : {chkAlteSeltener, chkSehrAlteHäufiger}) {
        c->setStyleSheet(QStringLiteral("QCheckBox{spacing:6px}"));
        rechts->addWidget(c);
    }
    rechts->addSpacing(10);
    QLabel* hinweis = Fliesstext(
        QStringLiteral("Hinweis: Hier können Sie ohne viel Arbeit z.B. Ihre Lieblingsmedien hören oder vorführen! "
                       "Dieses Programm überwacht, was Sie abspielen und stellt Ihre Dateien nach Sparten auf "
                       "Knopfdruck zusammen. In der Resultate-Liste ist Drag & Drop möglich."),
        fraSuche);
    hinweis->setStyleSheet(QStringLiteral("color:#505050"));
    rechts->addWidget(hinweis);
    rechts->addStretch();

    auto* seite = new QHBoxLayout(fraSuche);
    seite->setContentsMargins(0, 0, 0, 0);
    seite->addLayout(links, 2);
    seite->addSpacing(12);
    seite->addLayout(rechts, 3);
}

void frmAutoDJ::SeiteErgebnisseBauen()
{
    fraErgebnisse = new QFrame(this);
    // The result list is the drag-aware subclass. Its two callbacks route drags and Enter back
    // into this dialog.
    auto* liste = new VorschlagsListe(fraErgebnisse);
    liste->ziehDaten = [this] { return lstGefunden_OLEStartDrag(); };
    liste->beiTaste = [this](int taste) { lstGefunden_KeyDown(taste); };
    lstGefunden = liste;
    lblGefundenAnzahl = Beschriftung(QStringLiteral("0 Datei(en) gefunden"), fraErgebnisse);
    cmdWählenAlle = new QPushButton(QStringLiteral("&Alle wählen"), fraErgebnisse);
    cmdWählenKeine = new QPushButton(QStringLiteral("&Keine wählen"), fraErgebnisse);
    cmdWählenUmkehren = new QPushButton(QStringLiteral("&Umkehren"), fraErgebnisse);
    lblDatei1 = Abschnitt(QStringLiteral("Dateiname"), fraErgebnisse);
    lblDateiname1 = Fliesstext(QString(), fraErgebnisse);
    lblStatistik = Fliesstext(QString(), fraErgebnisse);
    cmdInfos = new QPushButton(QStringLiteral("&Datei-Infos"), fraErgebnisse);
    cmdAbspielen = new QPushButton(QStringLiteral("A&bspielen"), fraErgebnisse);
    cmdInPlaylist = new QPushButton(QStringLiteral("&In Playlist"), fraErgebnisse);
    cmdExport = new QPushButton(QStringLiteral("&Export"), fraErgebnisse);

    auto* wählen = new QHBoxLayout;
    for (QPushButton* k : {cmdWählenAlle, cmdWählenKeine, cmdWählenUmkehren}) {
        k->setAutoDefault(false);
        wählen->addWidget(k);
    }
    auto* links = new QVBoxLayout;
    links->addWidget(Abschnitt(QStringLiteral("Vorschläge"), fraErgebnisse));
    links->addWidget(lstGefunden, 1);
    links->addWidget(lblGefundenAnzahl);
    links->addLayout(wählen);

    auto* aktionen = new QGridLayout;
    const QList<QPushButton*> knöpfe{cmdAbspielen, cmdInPlaylist, cmdInfos, cmdExport};
    for (int i = 0; i < knöpfe.size(); ++i) {
        knöpfe[i]->setAutoDefault(false);
        // The four buttons fill a 2×2 grid in row-major order: i = 0 goes to (0,0), 1 to (0,1), 2
        // to (1,0) and 3 to (1,1).
        aktionen->addWidget(knöpfe[i], i / 2, i % 2);
    }
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(lblDatei1);
    rechts->addWidget(lblDateiname1);
    rechts->addSpacing(10);
    rechts->addWidget(Abschnitt(QStringLiteral("Statistik-Daten"), fraErgebnisse));
    rechts->addWidget(lblStatistik);
    rechts->addStretch();
    rechts->addLayout(aktionen);

    auto* seite = new QHBoxLayout(fraErgebnisse);
    seite->setContentsMargins(0, 0, 0, 0);
    seite->addLayout(links, 3);
    seite->addSpacing(12);
    seite->addLayout(rechts, 2);
}

void frmAutoDJ::FensterAnordnen()
{
    cmdZurück = new QPushButton(QStringLiteral("< &Zurück"), this);
    cmdErstellen = new QPushButton(QStringLiteral("&Weiter >"), this);
    // Next starts as the default button, so Enter on the search page creates the suggestions.
    cmdErstellen->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Schließen"), this);
    cmdZurück->setAutoDefault(false);
    cmdAbbrechen->setAutoDefault(false);

    // Die beiden Seiten liegen an derselben Stelle; nur eine ist sichtbar.
    auto* seiten = new QGridLayout;
    seiten->addWidget(fraSuche, 0, 0);
    seiten->addWidget(fraErgebnisse, 0, 0);

    auto* fenster = new QVBoxLayout(this);
    fenster->addLayout(KopfReihe(Image1, Label3, Label4));
    fenster->addWidget(Trennlinie(this));
    fenster->addLayout(seiten, 1);
    fenster->addWidget(Trennlinie(this));
    fenster->addLayout(KnopfReiheRechts({cmdZurück, cmdErstellen, cmdAbbrechen}, 90));
    resize(760, 480);
}

void frmAutoDJ::HandlerVerbinden()
{
    connect(cmdZurück, &QPushButton::clicked, this, [this] { cmdZurück_Click(); });
    connect(cmdErstellen, &QPushButton::clicked, this, [this] { cmdErstellen_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(chkID3v1Verwenden, &QCheckBox::toggled, this, [this] { chkID3v1Verwenden_Click(); });
    connect(chkID3v2Verwenden, &QCheckBox::toggled, this, [this] { chkID3v2Verwenden_Click(); });
    connect(cmdGenreAlle, &QPushButton::clicked, this, [this] { cmdGenreAlle_Click(); });
    connect(cmdGenreKeine, &QPushButton::clicked, this, [this] { cmdGenreKeine_Click(); });
    connect(cmdGenreUmkehren, &QPushButton::clicked, this, [this] { cmdGenreUmkehren_Click(); });
    connect(cmdWählenAlle, &QPushButton::clicked, this, [this] { cmdWählenAlle_Click(); });
    connect(cmdWählenKeine, &QPushButton::clicked, this, [this] { cmdWählenKeine_Click(); });
    connect(cmdWählenUmkehren, &QPushButton::clicked, this, [this] { cmdWählenUmkehren_Click(); });
    // Auch die drei Wählknöpfe ändern die Auswahl: die Angaben folgen jeder Änderung.
    connect(lstGefunden, &QListWidget::itemSelectionChanged, this, [this] { lstGefunden_Click(); });
    connect(lstGefunden, &QListWidget::itemDoubleClicked, this, [this] { lstGefunden_DblClick(); });
    connect(cmdAbspielen, &QPushButton::clicked, this, [this] { cmdAbspielen_Click(); });
    connect(cmdInPlaylist, &QPushButton::clicked, this, [this] { cmdInPlaylist_Click(); });
    connect(cmdInfos, &QPushButton::clicked, this, [this] { cmdInfos_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
}

void frmAutoDJ::Vorbelegen()
{
    const EinstellungenZustand& e = p.einstellungen;
    cboZeiteinheit->setCurrentIndex(0);
    chkID3v1Verwenden->setChecked(e.intEinstellungenAutoDJID3v1Verwenden != 0);
    chkID3v2Verwenden->setChecked(e.intEinstellungenAutoDJID3v2Verwenden != 0);
    // The genre list is built here from the two boxes' freshly set states, because it depends on
    // them.
    GenreListeFüllen();
    txtMaximum->setText(e.strEinstellungenAutoDJFindeAnzahl);
    txtZeit->setText(e.strEinstellungenAutoDJAuslassenZeit);
    const int einheit = e.intEinstellungenAutoDJAuslassenGröße;
    // A saved unit outside 0..2 falls back to index 2. For example, a stored 5 shows "Tage".
    cboZeiteinheit->setCurrentIndex(einheit >= 0 && einheit < cboZeiteinheit->count() ? einheit : 2);
    chkAlteSeltener->setChecked(e.intEinstellungenAutoDJAuslassenVorKurzem != 0);
    chkSehrAlteHäufiger->setChecked(e.intEinstellungenAutoDJFindenVorLängerem != 0);
    // This returns to the search page even if the dialog was closed on the result page. The old
    // suggestions stay in the hidden list.
    cmdZurück_Click();
}

void frmAutoDJ::GenreListeFüllen()
{
    // Clearing and rebuilding drops every tick, so each refill starts with all genres unchecked.
    lstFelder->clear();
    for (const QString& genre :
         AutoDJGenreListe(p, chkID3v1Verwenden->isChecked() ? 1 : 0, chkID3v2Verwenden->isChecked() ? 1 : 0)) {
        auto* zeile = new QListWidgetItem(genre, lstFelder);
        zeile->setFlags(zeile->flags() | Qt::ItemIsUserCheckable);
        zeile->setCheckState(Qt::Unchecked);
    }
}

// Back only swaps pages and buttons. The suggestions and AutoDJAuswahl stay until the next
// successful Next replaces them.
void frmAutoDJ::cmdZurück_Click()
{
    fraErgebnisse->hide();
    fraSuche->show();
    cmdErstellen->setEnabled(true);
    // Making Next the default again moves Enter away from Back, which VorschlägeZeigen had made
    // default.
    cmdErstellen->setDefault(true);
    cmdZurück->setEnabled(false);
}

void frmAutoDJ::cmdErstellen_Click()
{
    AutoDJEingaben e;
    // Only ticked genres are passed, in list order. The time and maximum fields are passed as raw
    // text, and the outcome of AutoDJErstellen names which check failed.
    for (int i = 0; i < lstFelder->count(); ++i)
        if (lstFelder->item(i)->checkState() == Qt::Checked)
            e.genres << lstFelder->item(i)->text();
    e.zeit = txtZeit->text();
    e.zeiteinheit = cboZeiteinheit->currentIndex();
    e.maximum = txtMaximum->text();
    e.alteSeltener = chkAlteSeltener->isChecked();
    e.sehrAlteHäufiger = chkSehrAlteHäufiger->isChecked();

    const AutoDJErgebnis r = AutoDJErstellen(p, e);
    // Every failure leaves the search page open and focuses the field at fault: both time errors
    // go to the time field, and both maximum errors to the maximum field. KeineNutzungsdaten
    // focuses nothing.
    switch (r.ausgang) {
    case AutoDJAusgang::Erstellt: VorschlägeZeigen(r.einträge, r.texte); break;
    case AutoDJAusgang::KeinGenre: lstFelder->setFocus(); break;
    case AutoDJAusgang::ZeitKeineZahl:
    case AutoDJAusgang::ZeitNegativ: txtZeit->setFocus(); break;
    case AutoDJAusgang::MaximumKeineZahl:
    case AutoDJAusgang::MaximumUnterEins: txtMaximum->setFocus(); break;
    case AutoDJAusgang::KeineNutzungsdaten: break;
    }
}

void frmAutoDJ::VorschlägeZeigen(const QList<qint32>& einträge, const QStringList& texte)
{
    {
        // Signals are blocked while refilling, so clear() and the new rows do not run
        // lstGefunden_Click on a half-built list. The selection and labels are reset by hand below
        // instead.
        const QSignalBlocker still(lstGefunden);
        lstGefunden->clear();
        for (qsizetype i = 0; i < einträge.size(); ++i) {
            // texte.value(i) yields an empty string when texte is shorter than einträge, so a
            // missing text gives a blank row instead of an out-of-range read. The entry number
            // goes into UserRole for lstGefunden_Click.
            auto* zeile = new QListWidgetItem(texte.value(i), lstGefunden);
            zeile->setData(Qt::UserRole, einträge[i]);
        }
    }
    AutoDJAuswahl.leeren();
    // The label counts rows: for example, 12 suggestions read "12 Datei(en)".
    lblGefundenAnzahl->setText(QString::number(einträge.size()) + QStringLiteral(" Datei(en)"));
    lblDateiname1->clear();
    lblStatistik->clear();
    lblDatei1->setText(QStringLiteral("Dateiname"));
    AktionenAnpassen(false);
    fraSuche->hide();
    fraErgebnisse->show();
    // On the result page Next is disabled and Back becomes the default, mirroring cmdZurück_Click.
    cmdErstellen->setEnabled(false);
    cmdZurück->setEnabled(true);
    cmdZurück->setDefault(true);
}

void frmAutoDJ::cmdAbbrechen_Click()
{
    // This calls QDialog::reject directly, because the overridden reject calls this method and
    // would recurse. The settings are then written from the widgets' current values, whichever
    // page was showing. The unit is stored as its combo index, and each box as 1 or 0.
    QDialog::reject();
    EinstellungenZustand& e = p.einstellungen;
    e.strEinstellungenAutoDJFindeAnzahl = txtMaximum->text();
    e.strEinstellungenAutoDJAuslassenZeit = txtZeit->text();
    e.intEinstellungenAutoDJAuslassenGröße = qint16(cboZeiteinheit->currentIndex());
    e.intEinstellungenAutoDJAuslassenVorKurzem = chkAlteSeltener->isChecked() ? 1 : 0;
    e.intEinstellungenAutoDJFindenVorLängerem = chkSehrAlteHäufiger->isChecked() ? 1 : 0;
    e.intEinstellungenAutoDJID3v1Verwenden = chkID3v1Verwenden->isChecked() ? 1 : 0;
    e.intEinstellungenAutoDJID3v2Verwenden = chkID3v2Verwenden->isChecked() ? 1 : 0;
}

void frmAutoDJ::reject()
{
    cmdAbbrechen_Click();
}

// Nur bei sichtbarem Dialog: das Vorbelegen setzt die Kästchen, bevor es die Liste selbst füllt.
void frmAutoDJ::chkID3v1Verwenden_Click()
{
    if (isVisible())
        GenreListeFüllen();
}

void frmAutoDJ::chkID3v2Verwenden_Click()
{
    if (isVisible())
        GenreListeFüllen();
}

void frmAutoDJ::cmdGenreAlle_Click()
{
    AlleAnhaken(lstFelder, [](Qt::CheckState) { return Qt::Checked; });
}

void frmAutoDJ::cmdGenreKeine_Click()
{
    AlleAnhaken(lstFelder, [](Qt::CheckState) { return Qt::Unchecked; });
}

void frmAutoDJ::cmdGenreUmkehren_Click()
{
    // Only Checked flips to Unchecked. Any other state, including partially checked, becomes
    // Checked.
    AlleAnhaken(lstFelder, [](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
}

void frmAutoDJ::cmdWählenAlle_Click()
{
    AlleWählen(lstGefunden, [](bool) { return true; });
}

void frmAutoDJ::cmdWählenKeine_Click()
{
    AlleWählen(lstGefunden, [](bool) { return false; });
}

void frmAutoDJ::cmdWählenUmkehren_Click()
{
    AlleWählen(lstGefunden, [](bool gewählt) { return !gewählt; });
}

void frmAutoDJ::lstGefunden_Click()
{
    // AutoDJAuswahl is rebuilt on every selection change by walking the rows top to bottom. It
    // therefore holds entry numbers in list order, not in click order.
    AutoDJAuswahl.leeren();
    for (int i = 0; i < lstGefunden->count(); ++i)
        if (lstGefunden->item(i)->isSelected())
            AutoDJAuswahl.anhängen(lstGefunden->item(i)->data(Qt::UserRole).toInt());
    const qsizetype anzahl = AutoDJAuswahl.size();
    lblDatei1->setText(QStringLiteral("Dateiname"));
    // There are three label states. No selection clears both labels. One selected row shows its
    // path and statistics. More rows show a count in both labels, for example "(3 Dateien)" for
    // three rows.
    if (anzahl == 0) {
        lblDateiname1->clear();
        lblStatistik->clear();
    } else if (anzahl == 1) {
        const qint32 eintrag = AutoDJAuswahl[1];
        // An entry number that IndexPfade does not accept shows an empty path instead of being
        // looked up.
        lblDateiname1->setText(p.index.IndexPfade.gültig(eintrag) ? p.index.IndexPfade[eintrag] : QString());
        lblDatei1->setText(QStringLiteral("Dateiname - Eintrag ") + QString::number(eintrag));
        lblStatistik->setText(AutoDJStatistikText(p, eintrag));
    } else {
        const QString mehrere = QStringLiteral("(%1 Dateien)").arg(anzahl);
        lblDateiname1->setText(mehrere);
        lblStatistik->setText(mehrere);
    }
    AktionenAnpassen(anzahl > 0);
}

void frmAutoDJ::AktionenAnpassen(bool auswahl)
{
    // A button is enabled only when something is selected and its handler is set. The
    // not-available tooltip depends on the handler alone, not on the selection.
    const auto anpassen = [auswahl](QPushButton* knopf, bool verfügbar) {
        knopf->setEnabled(auswahl && verfügbar);
        knopf->setToolTip(verfügbar ? QString() : NochNichtVerfügbarHinweis());
    };
    anpassen(cmdAbspielen, bool(Abspielen));
    // Play and add-to-playlist share the Abspielen handler, so both are enabled or disabled
    // together.
    anpassen(cmdInPlaylist, bool(Abspielen));
    anpassen(cmdInfos, bool(TagEditorStarten));
    anpassen(cmdExport, bool(ExportierenAnzeigen));
}

void frmAutoDJ::lstGefunden_DblClick()
{
    // An empty selection makes double click and Enter do nothing.
    if (AutoDJAuswahl.leer())
        return;
    // Settings 0 and 1 both play, 2 adds to the playlist and 3 opens the infos; any other value
    // does nothing. The chosen handler still checks that its own callback is set.
    switch (p.einstellungen.intEinstellungenBeiDoppelklick) {
    case 0:
    case 1: cmdAbspielen_Click(); break;
    case 2: cmdInPlaylist_Click(); break;
    case 3: cmdInfos_Click(); break;
    default: break;
    }
}

void frmAutoDJ::lstGefunden_KeyDown(int taste)
{
    // Only code 13, which VorschlagsListe sends for Return and Enter, triggers the double-click
    // action.
    if (taste == 13)
        lstGefunden_DblClick();
}

QMimeData* frmAutoDJ::lstGefunden_OLEStartDrag() const
{
    return DateilisteDaten(p, AutoDJAuswahl);
}

// Die Knöpfe arbeiten auf einer Kopie: was sie aufrufen, darf die Auswahl ändern.
void frmAutoDJ::AuswahlAbspielen(bool anhängen)
{
    if (Abspielen && !AutoDJAuswahl.leer())
        Abspielen(Feld<qint32>(AutoDJAuswahl), anhängen);
}

void frmAutoDJ::cmdAbspielen_Click()
{
    AuswahlAbspielen(false);
}

void frmAutoDJ::cmdInPlaylist_Click()
{
    AuswahlAbspielen(true);
}

void frmAutoDJ::cmdInfos_Click()
{
    // Like the play buttons, this does nothing without a handler or a selection, and it passes a
    // copy of the selection.
    if (TagEditorStarten && !AutoDJAuswahl.leer())
        TagEditorStarten(Feld<qint32>(AutoDJAuswahl), this);
}

void frmAutoDJ::cmdExport_Click()
{
    if (ExportierenAnzeigen && !AutoDJAuswahl.leer())
        ExportierenAnzeigen(Feld<qint32>(AutoDJAuswahl), this);
}
