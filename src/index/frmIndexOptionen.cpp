/*
 * Edits the per-index options of the loaded index file, laid out as four pages that share one grid
 * cell, of which optOptionen_Click shows one at a time. IndexOptionenAnzeigen fills every widget
 * from a.optionen and the program settings and takes a working copy sync of the sync folders; the
 * sync buttons, checkboxes and target field change only that copy, addressed by a 1-based index.
 * IndexOptionenÜbernehmen collects all widgets into an IndexOptionenEingabe and passes it to the
 * free function of the same name. On success it hides the dialog, carries the file-type flags over
 * and updates icons and columns of a.fenster. Abbrechen writes nothing back, and the next
 * IndexOptionenAnzeigen rebuilds the copy.
 */
#include "frmIndexOptionen.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "index/Listenpflege.h"
#include "search/DateiSymbole.h"
#include "search/Ergebnisliste.h"
#include "search/Spalten.h"
#include "widgets/Bausteine.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Turns each column into "marke|titel", so two calls can be compared for a change in the set or
// order of columns; for example marke "x" and titel "Titel" give "x|Titel".
QStringList Spaltentitel(const SpaltenAnsicht& a)
{
    QStringList titel;
    for (const ErgebnisSpalte& s : a.spalten)
        titel << s.marke + QLatin1Char('|') + s.titel;
    return titel;
}

} // namespace

frmIndexOptionen::frmIndexOptionen(Programm& p, IndexDateiAnbindung& a, QWidget* besitzer)
    : QDialog(besitzer, FesterDialog)
    , p(p)
    , a(a)
{
    setWindowTitle(QStringLiteral("Index-Optionen"));
    setModal(true);
    DialogGrundSetzen(this);

    // Order matters: the page builders create the widgets that FensterAnordnen places and
    // HandlerVerbinden connects, so both must run after all four page builders.
    KopfBauen();
    SeitenknöpfeBauen();
    SeiteSynchronisationBauen();
    SeiteDateitypenBauen();
    SeiteDateiListeBauen();
    SeiteWeiteresBauen();
    FensterAnordnen();
    HandlerVerbinden();
    // setChecked alone emits no clicked signal, so the click handler is called directly to hide
    // pages 1 to 3.
    optOptionen[0]->setChecked(true);
    optOptionen_Click(0);
}

void frmIndexOptionen::KopfBauen()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    Label3 = DialogÜberschrift(QStringLiteral("index-optionen"), this);
    Label4 = Fliesstext(
        QStringLiteral("Diese Optionen gelten für die Indexdatei und werden auch darin gespeichert."), this);
}

// Je Seite ein Knopf oben und ein Rahmen, der übereinander liegt.
void frmIndexOptionen::SeitenknöpfeBauen()
{
    const QStringList seiten {QStringLiteral("Synchronisation"), QStringLiteral("Dateitypen"),
                              QStringLiteral("Datei-Liste"), QStringLiteral("Weiteres")};
    // The group makes the four checkable page buttons exclusive; ids 0 to 3 line up with the
    // fraOptionen indices.
    auto* seitenGruppe = new QButtonGroup(this);
    // 6.75 × 1.25 = 8.4375 points.
    const QFont klein = Tahoma(6.75 * 1.25);
    for (int i = 0; i < 4; ++i) {
        optOptionen[i] = new QPushButton(seiten[i], this);
        optOptionen[i]->setCheckable(true);
        optOptionen[i]->setAutoDefault(false);
        optOptionen[i]->setFont(klein);
        optOptionen[i]->setStyleSheet(QStringLiteral("color:%1").arg(FarbeAlsQColor(0x800000).name()));
        optOptionen[i]->setMinimumWidth(110);
        seitenGruppe->addButton(optOptionen[i], i);
        fraOptionen[i] = new QFrame(this);
        fraOptionen[i]->setFrameShape(QFrame::StyledPanel);
        // i is captured by value, so each button passes its own page number.
        connect(optOptionen[i], &QPushButton::clicked, this, [this, i] { optOptionen_Click(i); });
    }
}

void frmIndexOptionen::SeiteSynchronisationBauen()
{
    QFrame* s0 = fraOptionen[0];
    Label10 = Zwischenüberschrift(QStringLiteral("Synchronisation/Automatik"), s0);
    Label13 = HinweisText(QStringLiteral("Hinweis: Die Synchronisation fügt automatisch alle Dateien, deren Verwaltung "
                                     "aktiviert wurde, aus diesen Ordnern zum Index hinzu und entfernt nicht mehr "
                                     "existierende."),
                      s0);
    lstSyncOrdner = new QListWidget(s0);
    cmdSyncOrdnerHinzufügen = new QPushButton(QStringLiteral("&Hinzufügen"), s0);
    cmdSyncOrdnerÄndern = new QPushButton(QStringLiteral("Ä&ndern"), s0);
    cmdSyncOrdnerEntfernen = new QPushButton(QStringLiteral("&Entfernen"), s0);
    Label9 = Zwischenüberschrift(QStringLiteral("Optionen für den aktuellen Ordner"), s0);
    chkSyncUnterordner = new QCheckBox(QStringLiteral("Die Unterordner dieses Ordners auch einbeziehen"), s0);
    chkSyncKopierenInOrdner = new QCheckBox(QStringLiteral("Dateien vorher in folgenden Ordner verschieben"), s0);
    txtSyncKopierenInOrdner = new QLineEdit(s0);
    cmdOrdnerWählen = new QToolButton(s0);
    cmdOrdnerWählen->setIcon(SymbolFür(QStringLiteral("öffnen")));
    Label18 = Zwischenüberschrift(QStringLiteral("Allgemeine Optionen"), s0);
    chkSyncDanachEntfernen = new QCheckBox(
        QStringLiteral("Nach dem Hinzufügen nicht mehr existierende Dateien aus dem Index entfernen"), s0);
    Label12
        = Fliesstext(QStringLiteral("Dateien nicht hinzufügen, wenn folgender Text im Dateinamen vorhanden ist"), s0);
    txtSyncKopierenNichtBeiText = new QLineEdit(s0);
    {
        auto* knöpfe = new QVBoxLayout;
        knöpfe->addWidget(cmdSyncOrdnerHinzufügen);
        knöpfe->addWidget(cmdSyncOrdnerÄndern);
        knöpfe->addWidget(cmdSyncOrdnerEntfernen);
        knöpfe->addStretch();
        auto* liste = new QHBoxLayout;
        liste->addWidget(lstSyncOrdner, 1);
        liste->addLayout(knöpfe);
        auto* ziel = new QHBoxLayout;
        ziel->setContentsMargins(20, 0, 0, 0);
        ziel->addWidget(txtSyncKopierenInOrdner, 1);
        ziel->addWidget(cmdOrdnerWählen);
        auto* l = new QVBoxLayout(s0);
        l->addWidget(Label10);
        l->addWidget(Label13);
        l->addLayout(liste, 1);
        l->addWidget(Label9);
        l->addWidget(chkSyncUnterordner);
        l->addWidget(chkSyncKopierenInOrdner);
        l->addLayout(ziel);
        l->addWidget(Label18);
        l->addWidget(chkSyncDanachEntfernen);
        l->addWidget(Label12);
        l->addWidget(txtSyncKopierenNichtBeiText);
    }
    // Damit das Ein- und Ausblenden der Ordneroptionen die Seite nicht verschiebt.
    for (QWidget* w : std::initializer_list<QWidget*>{chkSyncUnterordner, chkSyncKopierenInOrdner,
                                                      txtSyncKopierenInOrdner, cmdOrdnerWählen}) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
}

void frmIndexOptionen::SeiteDateitypenBauen()
{
    QFrame* s1 = fraOptionen[1];
    Label5 = Zwischenüberschrift(QStringLiteral("Folgende Dateitypen verwalten"), s1);
    Label8 = HinweisText(QStringLiteral("Hinweis: Die markierten Dateiformate werden verwaltet, d.h. Dateien der gewählten "
                                    "Typen werden beim Hinzufügen eines Ordners oder bei einer Synchronisation beachtet."),
                     s1);
    lstDateitypen = new QListWidget(s1);
    cmdDateitypenHinzufügen = new QPushButton(QStringLiteral("&Hinzufügen"), s1);
    cmdDateitypenEntfernen = new QPushButton(QStringLiteral("&Entfernen"), s1);
    fraDateitypenÄndern = new QFrame(s1);
    Label17 = Zwischenüberschrift(QStringLiteral("Dateityp bearbeiten"), fraDateitypenÄndern);
    Label15 = Fliesstext(QStringLiteral("Datei-Endung eingeben"), fraDateitypenÄndern);
    txtDateitypEndung = new QLineEdit(fraDateitypenÄndern);
    // The line edit cuts entries off at 50 characters.
    txtDateitypEndung->setMaxLength(50);
    Label16 = Fliesstext(QStringLiteral("Optionen wählen"), fraDateitypenÄndern);
    chkDateitypMpegAudio = new QCheckBox(QStringLiteral("&Datei ist vom Typ 'MPEG Audiodatei'"), fraDateitypenÄndern);
    chkDateitypAudio = new QCheckBox(QStringLiteral("&Datei ist vom Typ 'Audiodatei'"), fraDateitypenÄndern);
    chkDateitypBilddatei = new QCheckBox(QStringLiteral("&Datei ist vom Typ 'Bilddatei'"), fraDateitypenÄndern);
    {
        auto* r = new QVBoxLayout(fraDateitypenÄndern);
        r->setContentsMargins(0, 0, 0, 0);
        r->addWidget(Label17);
        r->addWidget(Label15);
        r->addWidget(txtDateitypEndung);
        r->addSpacing(4);
        r->addWidget(Label16);
        r->addWidget(chkDateitypMpegAudio);
        r->addWidget(chkDateitypAudio);
        r->addWidget(chkDateitypBilddatei);
        r->addStretch();
        auto* knöpfe = new QHBoxLayout;
        knöpfe->addWidget(cmdDateitypenHinzufügen);
        knöpfe->addWidget(cmdDateitypenEntfernen);
        knöpfe->addStretch();
        auto* links = new QVBoxLayout;
        links->addWidget(lstDateitypen, 1);
        links->addLayout(knöpfe);
        auto* mitte = new QHBoxLayout;
        mitte->addLayout(links, 1);
        mitte->addSpacing(8);
        mitte->addWidget(fraDateitypenÄndern, 1);
        auto* l = new QVBoxLayout(s1);
        l->addWidget(Label5);
        l->addWidget(Label8);
        l->addLayout(mitte, 1);
        // The editor frame keeps its space when hidden, so the list beside it keeps its width
        // whether or not a row is selected.
        QSizePolicy sp = fraDateitypenÄndern->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        fraDateitypenÄndern->setSizePolicy(sp);
    }
}

void frmIndexOptionen::SeiteDateiListeBauen()
{
    QFrame* s2 = fraOptionen[2];
    Label11 = Zwischenüberschrift(QStringLiteral("Doppelklick in Datei-Liste bewirkt"), s2);
    optDoppelklickMediaPlayer = new QRadioButton(QStringLiteral("Abspielen mit Audio-Player"), s2);
    optDoppelklickID3 = new QRadioButton(QStringLiteral("ID3-TAG anzeigen"), s2);
    optDoppelklickStandardPlayerPlaylist = new QRadioButton(QStringLiteral("In Playliste bei Audio-Player"), s2);
    optDoppelklickAusführen = new QRadioButton(QStringLiteral("Mit Standard-Programm starten"), s2);
    Label1 = Zwischenüberschrift(QStringLiteral("Datei-Liste im Hauptfenster"), s2);
    Label6 = HinweisText(QStringLiteral("Hinweis: Stellen Sie hier die Listenanzeige im Hauptfenster ein. Spaltenbreiten "
                                    "oder Positionen der Spalten können Sie über die Spaltentitel im Hauptfenster "
                                    "ändern."),
                     s2);
    Label7 = Fliesstext(QStringLiteral("Diese Spalten anzeigen"), s2);
    lstSpalten = new QListWidget(s2);
    chkBeschreibungsleiste = new QCheckBox(QStringLiteral("Spaltentitel über Liste zeigen"), s2);
    chkGitter = new QCheckBox(QStringLiteral("Gitternetz anzeigen"), s2);
    chkSymbole = new QCheckBox(QStringLiteral("Symbole auslesen und anzeigen"), s2);
    chkBeideTAGsVerwenden = new QCheckBox(s2);
    // Der lange Text bricht um: die Beschriftung steht neben einem Kästchen ohne Text.
    auto* beideTagsText
        = Fliesstext(QStringLiteral("Wenn ein Feld wegen eines fehlenden TAGs nicht vorhanden ist, Feld des "
                                    "anderen TAGs zur Listenanzeige verwenden"),
            s2);
    beideTagsText->setBuddy(chkBeideTAGsVerwenden);
    // The checkbox has no text of its own, so its accessible name is taken from the wrapping
    // label.
    chkBeideTAGsVerwenden->setAccessibleName(beideTagsText->text());
    Label2 = Fliesstext(QStringLiteral("Format der benutzerdefinierten Spalte"), s2);
    txtSpaltenBenutzerFormat = new QLineEdit(s2);
    Label14 = HinweisText(QStringLiteral("Hinweis: Verwenden Sie die nebenstehenden Spaltennamen, eingeschlossen von "
                                     "'%'-Zeichen als Variablen. Beispiel: '%Interpret% - %Titel%'"),
                      s2);
    Label19 = HinweisText(QStringLiteral("Um den Inhalt von Spalten anzuzeigen, die sich auf Datei-TAGs beziehen, müssen "
                                     "Sie das Lesen dieser Informationen (z.B. ID3v2-TAGs) in den 'Optionen' aktiviert "
                                     "haben."),
                      s2);
    {
        auto* doppel = new QGridLayout;
        doppel->addWidget(optDoppelklickMediaPlayer, 0, 0);
        doppel->addWidget(optDoppelklickID3, 0, 1);
        doppel->addWidget(optDoppelklickStandardPlayerPlaylist, 1, 0);
        doppel->addWidget(optDoppelklickAusführen, 1, 1);
        auto* links = new QVBoxLayout;
        links->addWidget(Label7);
        links->addWidget(lstSpalten, 1);
        auto* beide = new QHBoxLayout;
        beide->addWidget(chkBeideTAGsVerwenden, 0, Qt::AlignTop);
        beide->addWidget(beideTagsText, 1);
        auto* rechts = new QVBoxLayout;
        rechts->addWidget(chkBeschreibungsleiste);
        rechts->addWidget(chkGitter);
        rechts->addWidget(chkSymbole);
        rechts->addLayout(beide);
        rechts->addSpacing(4);
        rechts->addWidget(Label2);
        rechts->addWidget(txtSpaltenBenutzerFormat);
        rechts->addWidget(Label14);
        rechts->addStretch();
        auto* mitte = new QHBoxLayout;
        // Column list and display options share the width in the ratio 2 to 3.
        mitte->addLayout(links, 2);
        mitte->addSpacing(8);
        mitte->addLayout(rechts, 3);
        auto* l = new QVBoxLayout(s2);
        l->addWidget(Label11);
        l->addLayout(doppel);
        l->addSpacing(4);
        l->addWidget(Label1);
        l->addWidget(Label6);
        l->addLayout(mitte, 1);
        l->addWidget(Label19);
    }
}

void frmIndexOptionen::SeiteWeiteresBauen()
{
    QFrame* s3 = fraOptionen[3];
    Label21 = Zwischenüberschrift(QStringLiteral("Indexdateien mit meinem Namen versehen (z.B. zum Tauschen)"), s3);
    Label22 = Fliesstext(
        QStringLiteral("Ihr Name (wird beim Laden, Speichern und im Fenster 'Statistiken' angezeigt)"), s3);
    txtIndexBenutzer = new QLineEdit(s3);
    {
        auto* l = new QVBoxLayout(s3);
        l->addWidget(Label21);
        l->addWidget(Label22);
        l->addWidget(txtIndexBenutzer);
        l->addStretch();
    }
}

// Ok und Abbrechen, dann Kopf, Seitenknöpfe und Seiten im ganzen Fenster.
void frmIndexOptionen::FensterAnordnen()
{
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    // With auto-default off, Enter in the dialog reaches the default cmdOk instead of a focused
    // list button.
    for (QPushButton* k : {cmdSyncOrdnerHinzufügen, cmdSyncOrdnerÄndern, cmdSyncOrdnerEntfernen,
                           cmdDateitypenHinzufügen, cmdDateitypenEntfernen})
        k->setAutoDefault(false);

    auto* reiter = new QHBoxLayout;
    reiter->setSpacing(2);
    for (QPushButton* k : optOptionen)
        reiter->addWidget(k);
    reiter->addStretch();
    // All four frames sit in cell 0,0 on top of each other; visibility decides which one shows.
    auto* stapel = new QGridLayout;
    for (QFrame* f : fraOptionen)
        stapel->addWidget(f, 0, 0);
    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(14, 12, 14, 12);
    alles->addLayout(KopfReihe(Image1, Label3, Label4));
    alles->addSpacing(4);
    alles->addLayout(reiter);
    alles->addLayout(stapel, 1);
    alles->addLayout(KnopfReiheRechts({cmdOk, cmdAbbrechen}, 90));
    // Fixed at 680 × 570 pixels.
    setFixedSize(680, 570);
}

void frmIndexOptionen::HandlerVerbinden()
{
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(cmdSyncOrdnerHinzufügen, &QPushButton::clicked, this, [this] { cmdSyncOrdnerHinzufügen_Click(); });
    connect(cmdSyncOrdnerÄndern, &QPushButton::clicked, this, [this] { cmdSyncOrdnerÄndern_Click(); });
    connect(cmdSyncOrdnerEntfernen, &QPushButton::clicked, this, [this] { cmdSyncOrdnerEntfernen_Click(); });
    // itemSelectionChanged also fires for keyboard moves and for clearSelection, so the detail
    // widgets follow every selection change.
    connect(lstSyncOrdner, &QListWidget::itemSelectionChanged, this, [this] { lstSyncOrdner_Click(); });
    // clicked fires only on user clicks, not on setChecked from lstSyncOrdner_Click, so loading a
    // folder's values does not write them back.
    connect(chkSyncUnterordner, &QCheckBox::clicked, this, [this] { chkSyncUnterordner_Click(); });
    connect(chkSyncKopierenInOrdner, &QCheckBox::clicked, this, [this] { chkSyncKopierenInOrdner_Click(); });
    // textChanged, unlike clicked, also fires on setText and clear, so programmatic changes of the
    // target field reach sync.zielordner too.
    connect(txtSyncKopierenInOrdner, &QLineEdit::textChanged, this, [this] { txtSyncKopierenInOrdner_Change(); });
    connect(cmdOrdnerWählen, &QToolButton::clicked, this, [this] { cmdOrdnerWählen_Click(); });
    connect(cmdDateitypenHinzufügen, &QPushButton::clicked, this, [this] { cmdDateitypenHinzufügen_Click(); });
    connect(cmdDateitypenEntfernen, &QPushButton::clicked, this, [this] { cmdDateitypenEntfernen_Click(); });
    connect(lstDateitypen, &QListWidget::itemSelectionChanged, this, [this] { lstDateitypen_Click(); });
    connect(txtDateitypEndung, &QLineEdit::textChanged, this, [this] { txtDateitypEndung_Change(); });
}

bool frmIndexOptionen::IndexOptionenAnzeigen()
{
    // Without a loaded index nothing is filled and false is returned.
    if (!IndexGeladenPrüfen(p))
        return false;
    füllt_ = true;
    const IndexOptionen& o = a.optionen;

    switch (DoppelklickWahlAusWert(p.einstellungen.intEinstellungenBeiDoppelklick)) {
    case DoppelklickWahl::MediaPlayer: optDoppelklickMediaPlayer->setChecked(true); break;
    case DoppelklickWahl::StandardPlayerPlaylist: optDoppelklickStandardPlayerPlaylist->setChecked(true); break;
    case DoppelklickWahl::ID3: optDoppelklickID3->setChecked(true); break;
    case DoppelklickWahl::Ausführen: optDoppelklickAusführen->setChecked(true); break;
    }

    // Folder edits go to this copy; list row r shows sync.ordner[r + 1], since the copy counts
    // from 1.
    sync = SyncArbeitskopie::Aus(o);
    lstSyncOrdner->clear();
    for (qsizetype i = 1; i <= sync.anzahl(); ++i)
        lstSyncOrdner->addItem(sync.ordner[i]);
    // After refilling no sync folder is selected, so its options stay hidden until one is.
    for (QWidget* w : std::initializer_list<QWidget*>{chkSyncUnterordner, chkSyncKopierenInOrdner,
                                                      txtSyncKopierenInOrdner, cmdOrdnerWählen})
        w->hide();
    chkSyncDanachEntfernen->setChecked(o.SyncEntfernen == 1);
    txtSyncKopierenNichtBeiText->setText(o.SyncNichtBei);
    txtIndexBenutzer->setText(o.IndexEigentümer);

    lstDateitypen->clear();
    fraDateitypenÄndern->hide();
    // MarkeRolle 1 marks built-in types, which cannot be renamed or removed; HerkunftRolle keeps
    // the row's position of origin in DateitypFlags so its flags can be found after rows are added
    // or removed.
    for (const DateitypZeile& z : DateitypenZeilen(o, p.konstanten)) {
        auto* zeile = new QListWidgetItem(z.text, lstDateitypen);
        zeile->setFlags(zeile->flags() | Qt::ItemIsUserCheckable);
        zeile->setCheckState(z.angehakt ? Qt::Checked : Qt::Unchecked);
        zeile->setData(MarkeRolle, z.eingebaut ? 1 : 0);
        zeile->setData(HerkunftRolle, qlonglong(z.herkunft));
    }

    chkBeschreibungsleiste->setChecked(o.SpaltenLeiste == 1);
    chkGitter->setChecked(o.SpaltenGitter == 1);
    chkBeideTAGsVerwenden->setChecked(o.SpaltenBeideTags == 1);
    chkSymbole->setChecked(o.SpaltenSymbole == 1);

    // a.fenster may be null; otherwise it saves its columns before OptionenSpaltenEinsetzen fills
    // spalten, and when that returns false lstSpalten keeps its earlier rows.
    if (a.fenster)
        a.fenster->SpaltenSpeichern();
    QList<SpaltenWahl> spalten;
    if (OptionenSpaltenEinsetzen(p, spalten)) {
        lstSpalten->clear();
        for (const SpaltenWahl& s : std::as_const(spalten)) {
            auto* zeile = new QListWidgetItem(s.name, lstSpalten);
            zeile->setFlags(zeile->flags() | Qt::ItemIsUserCheckable);
            zeile->setCheckState(s.angehakt ? Qt::Checked : Qt::Unchecked);
            // The width rides along in the item so IndexOptionenÜbernehmen can hand it back
            // unchanged.
            zeile->setData(BreiteRolle, s.breite);
        }
    }

    txtSpaltenBenutzerFormat->setText(o.SpaltenNutzerformat);
    // The dialog always opens on the Synchronisation page.
    optOptionen[0]->setChecked(true);
    optOptionen_Click(0);
    füllt_ = false;
    return true;
}

bool frmIndexOptionen::IndexOptionenÜbernehmen()
{
    IndexOptionenEingabe e;
    QList<qsizetype> herkunft;
    // herkunft is built in step with e.dateitypen, one entry per row in list order; rows added in
    // this dialog carry 0.
    for (int i = 0; i < lstDateitypen->count(); ++i) {
        const QListWidgetItem* z = lstDateitypen->item(i);
        e.dateitypen.append({z->text(), z->checkState() == Qt::Checked});
        herkunft << qsizetype(z->data(HerkunftRolle).toLongLong());
    }
    for (int i = 0; i < lstSpalten->count(); ++i) {
        const QListWidgetItem* z = lstSpalten->item(i);
        e.spalten.append({z->checkState() == Qt::Checked, z->data(BreiteRolle).toInt()});
    }
    e.spaltenNutzerformat = txtSpaltenBenutzerFormat->text();
    // Tested in this order; with no option checked the choice falls to Ausführen.
    e.doppelklick = optDoppelklickMediaPlayer->isChecked() ? DoppelklickWahl::MediaPlayer
        : optDoppelklickStandardPlayerPlaylist->isChecked() ? DoppelklickWahl::StandardPlayerPlaylist
        : optDoppelklickID3->isChecked()                    ? DoppelklickWahl::ID3
                                                            : DoppelklickWahl::Ausführen;
    e.syncOrdner = sync.ordner;
    e.syncUnterordner = sync.unterordner;
    e.syncZielordner = sync.zielordner;
    e.syncKeine = sync.keine;
    e.syncDanachEntfernen = chkSyncDanachEntfernen->isChecked();
    e.syncNichtBei = txtSyncKopierenNichtBeiText->text();
    e.spaltenLeiste = chkBeschreibungsleiste->isChecked();
    e.spaltenGitter = chkGitter->isChecked();
    e.spaltenSymbole = chkSymbole->isChecked();
    e.beideTags = chkBeideTAGsVerwenden->isChecked();
    e.eigentümer = txtIndexBenutzer->text();

    // The old flags are copied before the call, which is handed a.optionen itself;
    // DateitypFlagsMitnehmen then maps them onto the new rows through herkunft.
    const Feld<QString> alteFlags = a.optionen.DateitypFlags;
    const IndexOptionenErgebnis r = ::IndexOptionenÜbernehmen(p, a.optionen, e);
    // When the input is not taken over, the dialog stays open and nothing after this runs.
    if (!r.übernommen)
        return false;
    hide();
    DateitypFlagsMitnehmen(a.optionen, alteFlags, herkunft);
    SyncZielordnerDerOptionenErlauben(p, a.optionen);

    // Icons are switched only when that option changed in this run.
    if (r.symboleGeändert)
        SymboleUmschalten(a.optionen.SpaltenSymbole == 1);
    bool spaltenGeändert = false;
    if (a.fenster) {
        // Example: unticking one column removes its "marke|titel" entry after SpaltenAngleichen,
        // the lists differ and the result list is refreshed; a width change alone leaves them
        // equal.
        const QStringList vorher = Spaltentitel(p.ergebnisliste.ansicht);
        a.fenster->SpaltenAngleichen();
        spaltenGeändert = Spaltentitel(p.ergebnisliste.ansicht) != vorher;
        a.fenster->SpaltenSpeichern();
        if (spaltenGeändert || r.nutzerformatGeändert)
            a.fenster->ListeAktualisieren();
    }
    return true;
}

void frmIndexOptionen::SymboleUmschalten(bool an)
{
    // Die Breite der Nummernspalte folgt beim Angleichen der Spalten aus SpaltenSymbole.
    if (!an)
        ZurDateiSymbolListeHinzufügen(p, QString(), true);
    // The result list is rebuilt whether icons were turned on or off.
    ListeErstellen(p, p.ergebnisliste, true);
}

void frmIndexOptionen::optOptionen_Click(int index)
{
    // An index outside 0 to 3 hides every page and checks no button.
    for (int i = 0; i < 4; ++i)
        fraOptionen[i]->setVisible(i == index);
    if (index >= 0 && index < 4)
        optOptionen[index]->setChecked(true);
}

void frmIndexOptionen::cmdOk_Click()
{
    // A failed take-over keeps the dialog open; accept() ends a running exec.
    if (!IndexOptionenÜbernehmen())
        return;
    accept();
    // Das Optionsfenster, von dem aus der Dialog kam, bekommt den Fokus zurück.
    if (parentWidget() && parentWidget()->isVisible())
        parentWidget()->activateWindow();
}

void frmIndexOptionen::cmdAbbrechen_Click()
{
    // Nothing is written back; the working copy sync is replaced at the next
    // IndexOptionenAnzeigen.
    hide();
    reject();
}

QString frmIndexOptionen::OrdnerFragen()
{
    // The dialog is disabled while the folder picker is open, then re-enabled and brought to the
    // front; each caller here treats an empty result as a cancel.
    setEnabled(false);
    QString ordner = NullZeichenAbschneiden(OrdnerWählen(p, QStringLiteral("Bitte wählen Sie einen Ordner...")));
    setEnabled(true);
    activateWindow();
    return ordner;
}

qsizetype frmIndexOptionen::GewählterSyncOrdner() const
{
    // Returns the 1-based index of the selected folder, or 0. currentRow can outlive
    // clearSelection, so a selected item is required too: row 2 selected gives 3, and after
    // clearSelection the result is 0.
    const int zeile = lstSyncOrdner->currentRow();
    return zeile >= 0 && !lstSyncOrdner->selectedItems().isEmpty() ? zeile + 1 : 0;
}

void frmIndexOptionen::cmdSyncOrdnerHinzufügen_Click()
{
    const QString ordner = OrdnerFragen();
    if (ordner.isEmpty())
        return;
    // Copy and list grow together so row r keeps matching index r + 1; selecting the new row runs
    // lstSyncOrdner_Click through itemSelectionChanged.
    sync.hinzufügen(ordner);
    lstSyncOrdner->addItem(ordner);
    lstSyncOrdner->setCurrentRow(lstSyncOrdner->count() - 1);
}

void frmIndexOptionen::cmdSyncOrdnerÄndern_Click()
{
    const qsizetype i = GewählterSyncOrdner();
    if (i == 0) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie einen Listeneintrag."), MeldungsSymbol::Information);
        return;
    }
    const QString ordner = OrdnerFragen();
    if (ordner.isEmpty())
        return;
    sync.ändern(i, ordner);
    // List rows count from 0, the copy from 1.
    lstSyncOrdner->item(int(i - 1))->setText(ordner);
    // Reloads the detail widgets for the changed entry.
    lstSyncOrdner_Click();
}

void frmIndexOptionen::cmdSyncOrdnerEntfernen_Click()
{
    const qsizetype i = GewählterSyncOrdner();
    if (i == 0) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie einen Listeneintrag."), MeldungsSymbol::Information);
        return;
    }
    if (p.ui.Meldung(QStringLiteral("Möchten Sie diesen Listeneintrag entfernen?"), MeldungsSymbol::Ausrufezeichen,
                     MeldungsKnöpfe::JaNein)
        != Antwort::Ja)
        return;
    sync.entfernen(i);
    // takeItem only detaches the item; deleting it frees it.
    delete lstSyncOrdner->takeItem(int(i - 1));
    // Clearing the selection makes GewählterSyncOrdner return 0, so the following call hides the
    // folder options.
    lstSyncOrdner->clearSelection();
    lstSyncOrdner_Click();
}

void frmIndexOptionen::lstSyncOrdner_Click()
{
    const qsizetype i = GewählterSyncOrdner();
    // Nothing selected, or an index the arrays reject, hides the per-folder options.
    if (i == 0 || !sync.ordner.gültig(i)) {
        for (QWidget* w : std::initializer_list<QWidget*>{chkSyncUnterordner, chkSyncKopierenInOrdner,
                                                          txtSyncKopierenInOrdner, cmdOrdnerWählen})
            w->hide();
        return;
    }
    chkSyncUnterordner->show();
    chkSyncKopierenInOrdner->show();
    // A value of 1 means subfolders are included.
    chkSyncUnterordner->setChecked(sync.unterordner[i] == 1);
    const QString ziel = sync.zielordner[i];
    // A non-empty target folder ticks the move-first box and shows the target field and its
    // button; setText also runs txtSyncKopierenInOrdner_Change, which stores the same text again.
    const bool mitZiel = !ziel.isEmpty();
    chkSyncKopierenInOrdner->setChecked(mitZiel);
    txtSyncKopierenInOrdner->setText(ziel);
    txtSyncKopierenInOrdner->setVisible(mitZiel);
    cmdOrdnerWählen->setVisible(mitZiel);
}

void frmIndexOptionen::chkSyncUnterordner_Click()
{
    const qsizetype i = GewählterSyncOrdner();
    // Writes only when gültig accepts the index.
    if (sync.unterordner.gültig(i))
        sync.unterordner[i] = chkSyncUnterordner->isChecked() ? 1 : 0;
}

void frmIndexOptionen::chkSyncKopierenInOrdner_Click()
{
    const bool an = chkSyncKopierenInOrdner->isChecked();
    txtSyncKopierenInOrdner->setVisible(an);
    cmdOrdnerWählen->setVisible(an);
    // Unticking clears the field, and through textChanged the folder's target in sync becomes
    // empty. Ticking only shows the field; until text is typed or picked the target stays empty,
    // and the box shows unticked on the next selection.
    if (!an)
        txtSyncKopierenInOrdner->clear();
}

void frmIndexOptionen::txtSyncKopierenInOrdner_Change()
{
    const qsizetype i = GewählterSyncOrdner();
    if (sync.zielordner.gültig(i))
        sync.zielordner[i] = txtSyncKopierenInOrdner->text();
}

void frmIndexOptionen::cmdOrdnerWählen_Click()
{
    const QString ordner = OrdnerFragen();
    // A picked folder goes in through setText, so txtSyncKopierenInOrdner_Change stores it in
    // sync.
    if (!ordner.isEmpty())
        txtSyncKopierenInOrdner->setText(ordner);
}

void frmIndexOptionen::cmdDateitypenHinzufügen_Click()
{
    auto* zeile = new QListWidgetItem(QStringLiteral("(Neuer Dateityp)"), lstDateitypen);
    zeile->setFlags(zeile->flags() | Qt::ItemIsUserCheckable);
    zeile->setCheckState(Qt::Unchecked);
    // New rows are own entries (MarkeRolle 0) with origin 0; making the row current selects it and
    // opens the editor through lstDateitypen_Click.
    zeile->setData(MarkeRolle, 0);
    zeile->setData(HerkunftRolle, qlonglong(0));
    lstDateitypen->setCurrentItem(zeile);
}

void frmIndexOptionen::cmdDateitypenEntfernen_Click()
{
    // A current item without a selection counts as none.
    QListWidgetItem* zeile = lstDateitypen->selectedItems().isEmpty() ? nullptr : lstDateitypen->currentItem();
    if (!zeile) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie einen Listeneintrag."), MeldungsSymbol::Information);
        return;
    }
    // Built-in types stay in the list.
    if (zeile->data(MarkeRolle).toInt() == 1) {
        p.ui.Meldung(QStringLiteral("Nur eigene Einträge können geändert oder gelöscht werden."),
                     MeldungsSymbol::Information);
        return;
    }
    if (p.ui.Meldung(QStringLiteral("Möchten Sie diesen Listeneintrag entfernen?"), MeldungsSymbol::Ausrufezeichen,
                     MeldungsKnöpfe::JaNein)
        != Antwort::Ja)
        return;
    delete lstDateitypen->takeItem(lstDateitypen->row(zeile));
    // The editor closes, and lstDateitypen_Click reopens it only if another row is now selected.
    fraDateitypenÄndern->hide();
    lstDateitypen_Click();
}

void frmIndexOptionen::lstDateitypen_Click()
{
    QListWidgetItem* zeile = lstDateitypen->selectedItems().isEmpty() ? nullptr : lstDateitypen->currentItem();
    if (!zeile) {
        fraDateitypenÄndern->hide();
        return;
    }
    const bool eingebaut = zeile->data(MarkeRolle).toInt() == 1;
    {
        // Blocked so that filling the field does not run txtDateitypEndung_Change and write the
        // text back onto the row.
        const QSignalBlocker sperre(txtDateitypEndung);
        txtDateitypEndung->setText(zeile->text());
    }
    txtDateitypEndung->setEnabled(!eingebaut);
    if (!eingebaut) {
        txtDateitypEndung->selectAll();
        // Focus moves only when the dialog and the Dateitypen page are visible, so selections made
        // while filling or on another page leave the focus alone.
        if (isVisible() && fraOptionen[1]->isVisible())
            txtDateitypEndung->setFocus();
    }
    // Die Flags gehören zum Typ: sie stehen an seiner Herkunft, neue Typen haben keine.
    const qsizetype herkunft = qsizetype(zeile->data(HerkunftRolle).toLongLong());
    // Character k of the flag string drives checkbox k. Example: "101" ticks MPEG audio and image
    // but not audio, and a shorter string leaves the remaining boxes unticked. The boxes are
    // always disabled, so they only show the flags.
    const QString flags = a.optionen.DateitypFlags.gültig(herkunft) ? a.optionen.DateitypFlags[herkunft] : QString();
    QCheckBox* kästchen[3] = {chkDateitypMpegAudio, chkDateitypAudio, chkDateitypBilddatei};
    for (int k = 0; k < 3; ++k) {
        kästchen[k]->setChecked(k < flags.size() && flags[k] == u'1');
        kästchen[k]->setEnabled(false);
    }
    fraDateitypenÄndern->show();
}

void frmIndexOptionen::txtDateitypEndung_Change()
{
    QListWidgetItem* zeile = lstDateitypen->selectedItems().isEmpty() ? nullptr : lstDateitypen->currentItem();
    // Each keystroke renames an own row at once; built-in rows are never renamed here.
    if (zeile && zeile->data(MarkeRolle).toInt() != 1)
        zeile->setText(txtDateitypEndung->text());
}
