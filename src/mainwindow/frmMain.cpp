#include "frmMain.h"
#include "formats/Medien.h"

#include "Auswahl.h"
#include "Bausteine.h"
#include "AutoCompleteForm.h"
#include "Ergebnisansicht.h"
#include "Suchfeld.h"
#include "Nachbarn.h"
#include "QtUi.h"
#include "frmBeenden.h"
#include "frmHinweise.h"
#include "frmIndexBenutzerHinweis.h"
#include "frmInfo.h"
#include "frmMenues.h"
#include "index/Importe.h"
#include "index/Listenpflege.h"
#include "index/Programm.h"
#include "index/frmIndexHinzufuegen.h"
#include "index/Systemhilfen.h"
#include "search/Ergebnisliste.h"
#include "search/Suche.h"
#include "settings/Design.h"
#include "settings/frmSperre.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QWindow>

namespace {

QFrame* Rahmen(QWidget* eltern)
{
    auto* f = new QFrame(eltern);
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    return f;
}

// Eine Kopfleiste mit weißer, fetter Überschrift.
QLabel* Überschrift(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:white"));
    return l;
}

QPixmap Schalterbild(bool offen)
{
    QPixmap bild(18, 18);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(QPen(Qt::white, 1.2));
    maler.setBrush(QColor(255, 255, 255, 60));
    maler.drawEllipse(QRectF(1, 1, 16, 16));
    maler.setPen(QPen(Qt::white, 2));
    if (offen) {
        maler.drawLine(QPointF(5.5, 10.5), QPointF(9, 7));
        maler.drawLine(QPointF(9, 7), QPointF(12.5, 10.5));
    } else {
        maler.drawLine(QPointF(5.5, 7.5), QPointF(9, 11));
        maler.drawLine(QPointF(9, 11), QPointF(12.5, 7.5));
    }
    return bild;
}

// Ein Bild, das wie ein Knopf auf Klicks antwortet.
class KlickBild : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> beiKlick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && beiKlick)
            beiKlick();
    }
};

// Ein aufklappbarer Aufgabenbereich: Körper (ab 180 Twips, körperHöhe hoch),
// Kopfleiste mit Überschrift und dem Schalterbild, das ihn auf- und zuklappt.
void AufgabenbereichBauen(QWidget* rahmen, int körperHöhe, const QString& titel, std::function<void()> klappen,
                          Flaeche*& körper, Flaeche*& kopf, QLabel*& überschrift, QLabel*& schalter)
{
    körper = new Flaeche(rahmen, false);
    körper->setGeometry(0, 180 / 15, 2085 / 15, körperHöhe / 15);
    kopf = new Flaeche(rahmen, true);
    kopf->setGeometry(0, 0, 2085 / 15, 285 / 15);
    überschrift = Überschrift(titel, rahmen);
    überschrift->setGeometry(4, 1, 1700 / 15, 17);
    auto* bild = new KlickBild(rahmen);
    bild->setPixmap(Schalterbild(true));
    bild->setGeometry(1755 / 15, 0, 280 / 15, 270 / 15);
    bild->setCursor(Qt::PointingHandCursor);
    bild->beiKlick = std::move(klappen);
    schalter = bild;
}

// Das Suchfeld, wie die Suchlogik es sieht: Texte, Wahl, Zeitgeber und Vorschläge.
class SuchfeldAnbindung final : public SuchfeldOberfläche {
public:
    SuchfeldAnbindung(frmMain& f, Programm& p) : f_(f), p_(p) {}
    QString Suchtext() override { return f_.txtSongname->currentText(); }
    void SuchtextSetzen(const QString& text) override { f_.txtSongname->setEditText(text); }
    QString Suchfeld() override { return f_.cboSuche->currentIndex() >= 0 ? f_.cboSuche->currentText() : QString(); }
    int SuchfeldIndex() override { return f_.cboSuche->currentIndex(); }
    void SuchfeldWählen(int index) override { f_.cboSuche->setCurrentIndex(index); }
    int SuchfeldFinden(const QString& text) override
    {
        return f_.cboSuche->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    bool SuchfeldAktiv() override { return f_.cboSuche->isEnabled(); }
    void SuchfelderAktivieren() override
    {
        f_.cboSuche->setEnabled(true);
        f_.txtSongname->setEnabled(true);
    }
    void WerteFüllen(const QString& feld, int füllen) override
    {
        AutoCompleteFüllen(p_, f_.txtSongname, feld, füllen, QString());
    }
    void Ergänzen() override { AutoCompleteAusführen(p_, f_.txtSongname->currentText(), f_.txtSongname); }
    void TimerStarten(int ms) override
    {
        f_.tmrListe.setInterval(ms);
        f_.tmrListe.start();
    }
    void TimerStoppen() override { f_.tmrListe.stop(); }
    void Sanduhr(bool an) override
    {
        if (an)
            f_.setCursor(Qt::BusyCursor);
        else
            f_.unsetCursor();
    }
    void VorschlägeAnzeigen(const VorschlagsAnzeige& a) override
    {
        f_.lstSuchVorschläge->clear();
        if (!a.sichtbar) {
            f_.fraSuchVorschläge->hide();
            return;
        }
        f_.lblSuchVorschlägeÜberschrift->setText(a.überschrift);
        f_.lblSuchVorschlägeÜberschrift->adjustSize();
        f_.lstSuchVorschläge->addItems(a.wörter);
        f_.lstSuchVorschläge->setVisible(a.listeSichtbar);
        if (a.verweis != VorschlagsAnzeige::Verweis::Unverändert)
            f_.cmdSuchVorschlägeAnzeigen->setVisible(a.verweis == VorschlagsAnzeige::Verweis::Zeigen);
        f_.fraSuchVorschläge->show();
        f_.fraSuchVorschläge->raise();
    }
    QString BuchstabenFeld() override
    {
        for (int i = 0; i < 6; ++i) {
            const QString schlüssel = QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i);
            QVariant wert;
            if (f_.menüs->MenüLesen(2, schlüssel, wert) && wert.toBool() && f_.menüs->MenüLesen(1, schlüssel, wert))
                return wert.toString();
        }
        return {};
    }
    void EreignisseVerarbeiten() override { QApplication::processEvents(); }

private:
    frmMain& f_;
    Programm& p_;
};

}  // namespace

frmMain::frmMain(Programm& p)
    : anbindung(p.indexOptionen, p.ereignisse, this), p(p)
{
    anbindung.MedienInfosLesen = MedienLeserFürIndex(p);
    anbindung.DateiNichtVerfügbarPrüfen = [&p](qint32 eintrag) { return DateiNichtVerfügbarPrüfen(p, eintrag, true); };
    anbindung.NichtVerfügbarAlleÜberspringenLöschen = [&p] { p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0; };
    DateiNichtVerfügbarEinrichten(p, this);
    setWindowTitle(p.anwendung.titel);
    setWindowIcon(ProgrammSymbol());
    verweisCursor = QCursor(Qt::PointingHandCursor);

    fläche = new QWidget(this);
    fläche->setAutoFillBackground(true);
    // Die Bereiche sind in Twips für eine 8-Punkt-Schrift entworfen.
    QFont klein = fläche->font();
    klein.setPointSizeF(8);
    fläche->setFont(klein);
    setCentralWidget(fläche);

    // Logo und Indexdatei
    fraLinks1 = Rahmen(fläche);
    shpLinks1 = new Flaeche(fraLinks1, true);
    shpLinks1->setGeometry(0, 0, 2100 / 15, 510 / 15);
    Label1 = new QLabel(QStringLiteral("tabu"), fraLinks1);
    lblAnwendung = new QLabel(QStringLiteral("lon"), fraLinks1);
    QFont logo(QStringLiteral("Tahoma"));
    logo.setPointSizeF(12.75);
    logo.setBold(true);
    Label1->setFont(logo);
    lblAnwendung->setFont(logo);
    Label1->setStyleSheet(QStringLiteral("color:#1f4f9c"));
    lblAnwendung->setStyleSheet(QStringLiteral("color:#e07a10"));
    Label1->move(8, 1);
    Label1->adjustSize();
    lblAnwendung->move(8 + Label1->width(), 1);
    lblAnwendung->adjustSize();
    lblIndexDatei = new LinkLabel(QStringLiteral("(keine Datei geladen)"), fraLinks1);
    lblIndexDatei->setGeometry(8, 20, 2000 / 15, 14);

    // Aufgabenbereiche
    fraKnöpfeLinks = Rahmen(fläche);
    fraLinks2 = Rahmen(fraKnöpfeLinks);
    AufgabenbereichBauen(fraLinks2, 3435, QStringLiteral(" Aktionen wählen"), [this] { imgBildXP1_Click(); },
                         shpLinks2, shpAktionenÜberschrift, lblAktionenÜberschrift, imgBildXP1);
    int y = 360;
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cmdIndexErstellen", "Zum Index hinzufügen"},
             {"cmdListeAufräumen", "Index synchronisieren"},
             {"cmdAuswählen", "Listenelemente wählen"},
             {"cmdAutoDJ", "AutoDJ"},
             {"cmdAudioplayerStarten", "Player starten"},
             {"cmdTermine", "Ereignisse verwalten"},
             {"cmdIndexStatistik", "Index-Statistiken"}}) {
        verweis(QString::fromUtf8(name), QString::fromUtf8(text), fraLinks2, 150, y, 1900);
        // Sieben Verweise zwischen Überschrift und Auswahlrahmen (1680).
        y += 185;
    }
    fraNurBeiAusgewählt = Rahmen(fraLinks2);
    y = 30;
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cmdEintragAbspielen", "Abspielen"},
             {"cmdAnhängen", "In Playliste"},
             {"cmdEintragAusführen", "Ausführen"},
             {"cmdEintragAusführenMit", "Ausführen mit"},
             {"cmdMp3TagAnzeigen", "Datei-Infos"},
             {"cmdFelderÄndernStatisch", "Index-Felder ändern"},
             {"cmdUmbenennen", "Umbenennen"},
             {"cmdDateienKopierenVerschieben", "Kopieren/verschieben"},
             {"cmdDateienLöschen", "Löschen"},
             {"cmdDateiEntfernen", "Aus Index entfernen"},
             {"cmdIndexVerwaltung", "Index-Verwaltung"},
             {"cmdExportieren", "Export"}}) {
        // Zwölf Verweise untereinander: eine Spur kleiner, damit sie sich nicht berühren.
        LinkLabel* l = verweis(QString::fromUtf8(name), QString::fromUtf8(text), fraNurBeiAusgewählt, 150, y, 1850);
        QFont klein = l->font();
        klein.setPointSizeF(7);
        l->setFont(klein);
        y += 160;
    }
    fraNurBeiAusgewählt->hide();

    fraLinks4 = Rahmen(fraKnöpfeLinks);
    AufgabenbereichBauen(fraLinks4, 1410, QStringLiteral(" Index durchsuchen"), [this] { imgBildXP2_Click(); },
                         shpLinks4, shpSucheÜberschrift, lblSucheÜberschrift, imgBildXP2);
    cboSuche = new QComboBox(fraLinks4);
    cboSuche->addItems(SuchfeldNamen());
    cboSuche->setMaxVisibleItems(24);
    cboSuche->setGeometry(8, 360 / 15, 1950 / 15, 22);
    txtSongname = new QComboBox(fraLinks4);
    txtSongname->setEditable(true);
    // Das Ergänzen besorgt das Suchfeld selbst, und Eingabe fügt nichts in die Liste ein.
    txtSongname->setCompleter(nullptr);
    txtSongname->setInsertPolicy(QComboBox::NoInsert);
    txtSongname->setGeometry(8, 780 / 15, 1950 / 15, 22);
    cmdSucheLöschen = verweis(QStringLiteral("cmdSucheLöschen"), QStringLiteral("Löschen"), fraLinks4, 150, 1110, 950);
    cmdSucheMehr = verweis(QStringLiteral("cmdSucheMehr"), QStringLiteral("Erweiterte Suche"), fraLinks4, 1150, 1110, 850);
    // Die breitere Schrift sprengt die beiden Felder: sie teilen sich ihre gemeinsame Strecke.
    reiheSuche_ = {cmdSucheLöschen, cmdSucheMehr};
    lblDateiAnzahl = new QLabel(fraLinks4);
    lblDateiAnzahl->setTextFormat(Qt::PlainText);
    // Zwei Zeilen unter den Verweisen: eine Spur kleiner, damit beide in den Bereich passen.
    QFont zähler = lblDateiAnzahl->font();
    zähler.setPointSizeF(6.5);
    lblDateiAnzahl->setFont(zähler);
    // Oben ausgerichtet und so hoch, dass die zweite Zeile über dem Rand des Bereichs endet.
    lblDateiAnzahl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDateiAnzahl->setGeometry(8, 1275 / 15, 1950 / 15, 20);

    // Untere Verweise
    fraLinks5 = Rahmen(fläche);
    shpLinks5 = new Flaeche(fraLinks5, true);
    shpLinks5->setGeometry(0, 0, 2085 / 15, 270 / 15);
    // Die vier Verweise nebeneinander, so breit wie ihr Text (FensterAnordnen reiht sie auf).
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cmdBeenden", "Ende"}, {"cmdOptionen", "Optionen"}, {"cmdInfo", "Infos"}, {"cmdHilfe", "Hilfe"}})
        reiheUnten_.append(verweis(QString::fromUtf8(name), QString::fromUtf8(text), fraLinks5, 30, 30, 400));

    // Beschreibung
    fraLinks6 = Rahmen(fläche);
    shpLinks6 = new Flaeche(fraLinks6, true);
    lblIndexdateiUntertitel1 = new LinkLabel(QString(), fraLinks6, false);
    QFont titel = lblIndexdateiUntertitel1->font();
    titel.setBold(true);
    titel.setPointSize(titel.pointSize() + 2);
    lblIndexdateiUntertitel1->setFont(titel);
    titelPunkte_ = titel.pointSizeF();
    lblIndexDateiUntertitel2 = verweis(QStringLiteral("lblIndexDateiUntertitel2"), QString(), fraLinks6, 150, 360, 6000);

    // Player
    fraLinks3 = Rahmen(fläche);
    shpLinks3 = new Flaeche(fraLinks3, true);
    hscrlBalance = new QSlider(Qt::Horizontal, fraLinks3);
    hscrlBalance->setRange(-128, 128);
    hscrlBalance->setGeometry(10, 20, 100, 18);
    hscrlVolume = new QSlider(Qt::Horizontal, fraLinks3);
    hscrlVolume->setRange(0, 255);
    hscrlVolume->setGeometry(130, 20, 100, 18);
    lblWinampSteuerungBalance = new QLabel(QStringLiteral("Balance"), fraLinks3);
    lblWinampSteuerungBalance->move(10, 4);
    lblWinampSteuerungVolumen = new QLabel(QStringLiteral("Lautstärke"), fraLinks3);
    lblWinampSteuerungVolumen->move(130, 4);
    lblWinampSteuerungPosition = new QLabel(fraLinks3);
    lblWinampSteuerungPosition->move(250, 4);
    fraLinks3->hide();

    // Buchstabenleiste
    fraSucheBuchstaben = Rahmen(fläche);
    shpSucheBuchstaben = new Flaeche(fraSucheBuchstaben, true);
    shpSucheBuchstaben->setGeometry(0, 0, 375 / 15, 4800 / 15);
    const QString zeichen = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (int i = 0; i < zeichen.size(); ++i) {
        // Platz und Schrift ergeben sich aus der Höhe der Leiste (FensterAnordnen).
        auto* l = new LinkLabel(zeichen.mid(i, 1), fraSucheBuchstaben);
        l->beiSchweben = [this](LinkLabel* w) { LinkHervorheben(w); };
        l->beiKlick = [this, i] { cmdSucheBuchstabe_Click(i); };
        cmdSucheBuchstabe.append(l);
    }
    cmdSucheBuchstabeEinstellen = verweis(QStringLiteral("cmdSucheBuchstabeEinstellen"), QStringLiteral("anp."),
                                          fraSucheBuchstaben, 30, 4560, 345);
    fraSucheBuchstaben->hide();

    // Ergebnisliste und Vorschläge
    // Die Liste zeigt das Modell der Ergebnisliste; Zellen entstehen nur für sichtbare Zeilen.
    ErgebnisListe& liste = p.ergebnisliste;
    tabelle_ = new ErgebnisTabelle(fläche);
    lstSongs = tabelle_;
    lstSongs->setModel(&liste);
    lstSongs->setSelectionModel(&liste.auswahl);
    lstSongs->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSongs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstSongs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSongs->setWordWrap(false);
    lstSongs->setShowGrid(false);
    lstSongs->setIconSize(QSize(16, 16));
    lstSongs->verticalHeader()->hide();
    lstSongs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstSongs->verticalHeader()->setDefaultSectionSize(std::max(18, lstSongs->fontMetrics().height() + 4));
    lstSongs->horizontalHeader()->setSectionsMovable(true);
    lstSongs->horizontalHeader()->setHighlightSections(false);
    lstSongs->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lstSongs->horizontalHeader()->setMinimumSectionSize(4);
    lstSongs->setItemDelegate(new SymbolDelegate(ilsIndex, lstSongs));
    symbolQuelle_ = std::make_unique<SymbolBildliste>(ilsIndex);
    p.symbole.quelle = symbolQuelle_.get();
    liste.zurAuswahlRollen = [this] {
        const QModelIndexList gewählt = this->p.ergebnisliste.auswahl.selectedRows();
        const QModelIndex aktuell = this->p.ergebnisliste.auswahl.currentIndex();
        if (aktuell.isValid() && this->p.ergebnisliste.auswahl.isRowSelected(aktuell.row()))
            lstSongs->scrollTo(aktuell);
        else if (!gewählt.isEmpty())
            lstSongs->scrollTo(gewählt.first());
    };
    liste.auswahlAnzeigen = [this] { AuswahlAnzeigen(); };
    liste.dateiAnzahlAnzeigen = [this] { DateiAnzahlAnzeigen(); };
    // Klicks und Tasten in der Liste: der Schnappschuss und die Beschreibung folgen.
    connect(&liste.auswahl, &QItemSelectionModel::selectionChanged, this, [this] {
        AuswahlErmitteln(this->p, this->p.ergebnisliste);
        AuswahlAnzeigen();
    });
    ilsIndex.append(SymbolFür(QStringLiteral("abspielen")));
    fraSuchVorschläge = Rahmen(fläche);
    lblSuchVorschlägeÜberschrift = new QLabel(fraSuchVorschläge);
    lblSuchVorschlägeÜberschrift->setTextFormat(Qt::PlainText);
    lblSuchVorschlägeÜberschrift->move(3, 6);
    lstSuchVorschläge = new QListWidget(fraSuchVorschläge);
    // Der Verweis liegt auf dem Platz der Liste; die Liste deckt ihn zu, wenn sie sichtbar ist.
    cmdSuchVorschlägeAnzeigen = verweis(QStringLiteral("cmdSuchVorschlägeAnzeigen"),
                                        QStringLiteral("Klicken Sie hier, um Such-Vorschläge anzuzeigen"),
                                        fraSuchVorschläge, 45, 360, 5505);
    cmdSuchVorschlägeAnzeigen->lower();
    fraSuchVorschläge->hide();

    // Die Beschriftungen, deren Schrift in ihren entworfenen Platz eingepasst
    // wird; nicht die Reihen, die Buchstaben und der Dateiname der Beschreibung.
    einzupassen_ = {lblIndexDatei, lblAktionenÜberschrift, lblSucheÜberschrift};
    for (LinkLabel* l : std::as_const(verweise))
        if (l != lblIndexDateiUntertitel2 && !reiheSuche_.contains(l) && !reiheUnten_.contains(l))
            einzupassen_.append(l);

    // Verweise der Beschreibung und der Indexdatei
    lblIndexDatei->beiSchweben = [this](LinkLabel* w) { LinkHervorheben(w); };
    lblIndexDatei->beiKlick = [this] { lblIndexDatei_MouseUp(1); };
    lblIndexDatei->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lblIndexDatei, &QWidget::customContextMenuRequested, this, [this] { lblIndexDatei_MouseUp(2); });
    lblIndexdateiUntertitel1->beiSchweben = [this](LinkLabel* w) { LinkHervorheben(w); };

    // Zeitgeber
    tmrTimer1.setSingleShot(false);
    tmrTimer2.setSingleShot(false);
    connect(&tmrTimer1, &QTimer::timeout, this, [this] { tmrTimer1_Timer(); });
    connect(&tmrTimer2, &QTimer::timeout, this, [this] { tmrTimer2_Timer(); });
    tmrScrollUpdate.setInterval(500);
    connect(&tmrScrollUpdate, &QTimer::timeout, this, [this] { PlayerAbfrageTakt(this->p); });
    tmrEreignisse.setInterval(5000);
    connect(&tmrEreignisse, &QTimer::timeout, this, [this] { tmrEreignisse_Timer(); });
    tmrDragDropFehler.setSingleShot(true);
    tmrDragDropFehler.setInterval(300);
    connect(&tmrDragDropFehler, &QTimer::timeout, this, [this] { tmrDragDropFehler_Timer(); });
    tmrListe.setSingleShot(true);
    tmrListe.setInterval(600);
    connect(&tmrListe, &QTimer::timeout, this, [this] { tmrListe_Timer(); });
    SuchfeldAnschließen();

    // Tray
    ctlTray = new QSystemTrayIcon(this);
    ctlTray->setToolTip(QStringLiteral("tabulon - hier klicken für Funktionen"));
    connect(ctlTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason grund) {
        if (grund == QSystemTrayIcon::Trigger)
            ctlTray_Click();
        else if (grund == QSystemTrayIcon::DoubleClick)
            ctlTray_DblClick();
        else if (grund == QSystemTrayIcon::Context)
            ctlTray_RightClick();
    });

    menüs = std::make_unique<frmMenüs>(p, *this);
    if (auto* qt = dynamic_cast<QtUi*>(&p.ui))
        fortschrittsFenster = [qt] { return qt->fortschrittsFenster(); };

    // Das Fenster in seiner entworfenen Größe; kleiner als die linke Spalte wird es nicht.
    // Etwas höher als der Entwurf (6045): die zwölf Auswahl-Verweise brauchen in
    // der Schrift dieses Systems mehr Platz, und die unteren Verweise sollen sichtbar bleiben.
    resize(TwipsZuPixel(7755, dpi()), TwipsZuPixel(6330, dpi()));
    setMinimumSize(TwipsZuPixel(2160 + 2400, dpi()), TwipsZuPixel(540 + 3465 + 1590 + 100 + 270, dpi()));
    FensterAnordnen();
}

frmMain::~frmMain()
{
    // Das Programm lebt länger als das Fenster: seine Anschlüsse an das Suchfeld lösen.
    tmrListe.stop();
    p.suche.oberfläche = nullptr;
    p.suche.SuchtextLesen = nullptr;
    p.suche.SuchfeldAktiv = nullptr;
    p.suche.SuchTimerStoppen = nullptr;
}

double frmMain::dpi() const
{
    return logicalDpiY() > 0 ? logicalDpiY() : 96.0;
}

LinkLabel* frmMain::verweis(const QString& name, const QString& text, QWidget* eltern, int links, int oben, int breite)
{
    auto* l = new LinkLabel(text, eltern);
    l->setObjectName(name);
    l->setGeometry(links / 15, oben / 15, breite / 15, 15);
    l->beiSchweben = [this](LinkLabel* w) { LinkHervorheben(w); };
    l->beiKlick = [this, name, l] {
        if (name == QLatin1String("cmdInfo"))
            return cmdInfo_Click();
        if (name == QLatin1String("cmdOptionen"))
            return cmdOptionen_Click();
        if (name == QLatin1String("cmdBeenden"))
            return cmdBeenden_Click();
        if (name == QLatin1String("cmdHilfe"))
            return cmdHilfe_Click();
        if (name == QStringLiteral("cmdListeAufräumen"))
            return cmdListeAufräumen_Click();
        if (name == QStringLiteral("cmdSucheLöschen"))
            return cmdSucheLöschen_Click();
        if (name == QStringLiteral("cmdSucheMehr"))
            return cmdSucheMehr_Click();
        if (name == QStringLiteral("cmdSucheBuchstabeEinstellen"))
            return cmdSucheBuchstabeEinstellen_Click();
        if (name == QStringLiteral("cmdSuchVorschlägeAnzeigen"))
            return cmdSuchVorschlägeAnzeigen_Click();
        if (name == QLatin1String("cmdIndexErstellen")) {
            besucht(l);
            return IndexHinzufügenZeigen(p, this, true);
        }
        besucht(l);
        SpätereAktion(p, name + QStringLiteral("_Click"));
    };
    verweise.insert(name, l);
    return l;
}

void frmMain::besucht(QLabel* l)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, FarbeAlsQColor(quint32(p.einstellungen.lngEinstellungenFarbeFunktionenBesucht)));
    l->setPalette(pal);
}

void frmMain::platzieren(QWidget* w, const TwipsRechteck& r)
{
    const double d = dpi();
    const QRect neu(TwipsZuPixel(r.links, d), TwipsZuPixel(r.oben, d), TwipsZuPixel(r.breite, d),
                    TwipsZuPixel(r.höhe, d));
    // Nur geänderte Plätze schreiben: das vermeidet Flackern der Liste.
    if (w->geometry() != neu)
        w->setGeometry(neu);
}

// --- Anordnung ---------------------------------------------------------------

void frmMain::FensterAnordnen()
{
    const double d = dpi();
    layout.innenBreite = PixelZuTwips(fläche->width() > 0 ? fläche->width() : width(), d);
    layout.innenHöhe = PixelZuTwips(fläche->height() > 0 ? fläche->height() : height(), d);
    layout.minimiert = isMinimized();
    layout.Beschreibungsleiste = p.einstellungen.intEinstellungenBeschreibungsleiste;
    layout.SchnellsucheZeigen = p.einstellungen.intEinstellungenSchnellsucheZeigen;
    ::FensterAnordnen(layout);
    fraLinks6->setVisible(layout.fraLinks6Sichtbar);
    fraSucheBuchstaben->setVisible(layout.fraSucheBuchstabenSichtbar);
    shpLinks2->setVisible(layout.shpLinks2Sichtbar);
    shpLinks4->setVisible(layout.shpLinks4Sichtbar);
    platzieren(fraLinks1, layout.fraLinks1);
    platzieren(fraKnöpfeLinks, layout.fraKnöpfeLinks);
    platzieren(fraLinks2, layout.fraLinks2);
    platzieren(fraNurBeiAusgewählt, layout.fraNurBeiAusgewählt);
    platzieren(fraLinks4, layout.fraLinks4);
    platzieren(fraLinks5, layout.fraLinks5);
    platzieren(fraLinks6, layout.fraLinks6);
    platzieren(shpLinks6, {0, 0, layout.fraLinks6.breite - 45, layout.fraLinks6.höhe - 45});
    platzieren(fraLinks3, layout.fraLinks3);
    platzieren(shpLinks3, {0, 0, layout.fraLinks3.breite - 45, layout.fraLinks3.höhe - 45});
    platzieren(fraSucheBuchstaben, layout.fraSucheBuchstaben);
    platzieren(lstSongs, layout.lstSongs);
    platzieren(fraSuchVorschläge, layout.fraSuchVorschläge);
    platzieren(lstSuchVorschläge, layout.lstSuchVorschläge);
    BeschreibungAnordnen();
    TexteEinpassen();
}

void frmMain::BeschreibungAnordnen()
{
    // Innerhalb der gefüllten Fläche, mit etwas Rand; Breite und Höhe folgen dem Fenster.
    const int links = 10, rand = 3;
    const int breite = std::max(10, fraLinks6->width() - 2 * links);
    const int unten = std::max(2 * rand, shpLinks6->height() - rand);
    QLabel* titel = lblIndexdateiUntertitel1;
    QLabel* ordner = lblIndexDateiUntertitel2;
    titel->setMinimumSize(0, 0);
    titel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (titel->wordWrap()) {
        // Die Sätze ohne Auswahl brechen im ganzen Bereich um.
        titel->setGeometry(links, rand, breite, unten - rand);
        return;
    }
    // Dateiname und Ordner untereinander, jede Zeile so hoch wie ihre Schrift.
    // Reicht die Höhe nicht, wird die fette Zeile kleiner, statt dass sich die
    // Zeilen überdecken oder die untere abgeschnitten wird.
    const int höheOrdner = QFontMetrics(ordner->font()).height();
    QFont schrift = titel->font();
    schrift.setPointSizeF(titelPunkte_);
    while (QFontMetrics(schrift).height() + höheOrdner > unten - rand && schrift.pointSizeF() > ordner->font().pointSizeF())
        schrift.setPointSizeF(schrift.pointSizeF() - 0.25);
    if (titel->font() != schrift)
        titel->setFont(schrift);
    const int höheTitel = QFontMetrics(schrift).height();
    const int oben = rand + std::max(0, (unten - rand - höheTitel - höheOrdner) / 3);
    titel->setGeometry(links, oben, breite, höheTitel);
    ordner->setGeometry(links, oben + höheTitel + std::max(0, (unten - rand - höheTitel - höheOrdner) / 3), breite,
                        höheOrdner);
}

void frmMain::TexteEinpassen()
{
    for (QLabel* l : std::as_const(einzupassen_))
        SchriftEinpassen(l, l->width());
    // Die Strecken und Abstände der Reihen sind die des Entwurfs (Twips).
    ReiheEinpassen(reiheSuche_, 150 / 15, (1150 + 850) / 15, 50 / 15);
    ReiheEinpassen(reiheUnten_, 30 / 15, (2085 - 30) / 15, 45 / 15);
    // Die 36 Zeichen teilen sich die Leiste oberhalb von "anp.", zwei je Zeile:
    // so bleiben sie lesbar und treffbar.
    const int oben = 30 / 15;
    RasterVerteilen(QList<QLabel*>(cmdSucheBuchstabe.begin(), cmdSucheBuchstabe.end()),
                    QRect(0, oben, fraSucheBuchstaben->width(), cmdSucheBuchstabeEinstellen->y() - oben), 2);
}

void frmMain::imgBildXP1_Click()
{
    ::imgBildXP1_Click(layout, [this] { AuswahlAnzeigen(); });
    imgBildXP1->setPixmap(Schalterbild(layout.fraLinks2.höhe != KopfHöhe));
    FensterAnordnen();
}

void frmMain::imgBildXP2_Click()
{
    ::imgBildXP2_Click(layout);
    imgBildXP2->setPixmap(Schalterbild(layout.fraLinks4.höhe != KopfHöhe));
    FensterAnordnen();
}

void frmMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    FensterAnordnen();
    layout.DragSperre = true;
    tmrDragDropFehler.start();
}

void frmMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        // Der Zustand, in den das Fenster aus Tray oder Minimierung zurückkehrt. Nur
        // ein sichtbares, nicht minimiertes Fenster zählt: beim Verstecken nimmt der
        // Fenstermanager die Maximierung weg.
        if (isVisible() && !isMinimized())
            warMaximiert_ = isMaximized();
        FensterAnordnen();
    }
}

void frmMain::zurückholen()
{
    if (!isMinimized() && isVisible())
        return;
    if (warMaximiert_)
        showMaximized();
    else
        showNormal();
}

void frmMain::LinkHervorheben(QWidget* control)
{
    const bool ruhe = p.einstellungen.intEinstellungenFunktionenUnterstreichen == 1;
    auto setzen = [](QLabel* l, bool unterstrichen) {
        if (l->font().underline() != unterstrichen) {
            QFont f = l->font();
            f.setUnderline(unterstrichen);
            l->setFont(f);
        }
    };
    // LinkLabel trägt kein Q_OBJECT: findChildren kennt nur QLabel, die Art prüft dynamic_cast.
    for (QLabel* q : fläche->findChildren<QLabel*>())
        if (auto* l = dynamic_cast<LinkLabel*>(q); l && l->Tag == QLatin1String("htmstyle") && l != control)
            setzen(l, ruhe);
    if (lblIndexdateiUntertitel1->cursor().shape() != Qt::ArrowCursor && lblIndexdateiUntertitel1 != control)
        setzen(lblIndexdateiUntertitel1, ruhe);
    auto* l = dynamic_cast<LinkLabel*>(control);
    if (l && (l->Tag == QLatin1String("htmstyle") || l->cursor().shape() != Qt::ArrowCursor))
        setzen(l, !ruhe);
}

// --- Statusmeldung ---------------------------------------------------------

void frmMain::zeitgeberAngleichen()
{
    if (status.timer2An) {
        tmrTimer2.setInterval(status.timer2Intervall);
        tmrTimer2.start();
    } else {
        tmrTimer2.stop();
    }
    if (status.timer1An) {
        if (!tmrTimer1.isActive() || tmrTimer1.interval() != status.timer1Intervall) {
            tmrTimer1.setInterval(status.timer1Intervall);
            tmrTimer1.start();
        }
    } else {
        tmrTimer1.stop();
    }
    if (windowTitle() != status.titel && !status.titel.isNull())
        setWindowTitle(status.titel);
}

void frmMain::StatusAnzeigenFenster(const QString& text, qint32 verzögerung)
{
    status.StatusAnzeigen(text, verzögerung, NormalerTitel(p));
    tmrTimer1.stop();
    zeitgeberAngleichen();
}

void frmMain::tmrTimer2_Timer()
{
    status.tmrTimer2_Timer();
    tmrTimer1.stop();
    zeitgeberAngleichen();
}

void frmMain::tmrTimer1_Timer()
{
    const int vorher = status.timer1Intervall;
    status.tmrTimer1_Timer(NormalerTitel(p));
    if (vorher != status.timer1Intervall)
        tmrTimer1.stop();
    zeitgeberAngleichen();
}

void frmMain::tmrEreignisse_Timer()
{
    tmrEreignisse.stop();
    TerminePrüfen(p, false, false);
    tmrEreignisse.start();
}

// --- Tray ------------------------------------------------------------------

bool frmMain::TrayVorhanden()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void frmMain::TrayIconAnzeigenFenster(bool zeigen)
{
    trayAn_ = zeigen;
    ctlTray->setIcon(windowIcon());
    ctlTray->setVisible(zeigen);
}

void frmMain::ctlTray_Click()
{
    ctlTray_DblClick();
}

void frmMain::ctlTray_DblClick()
{
    // Solange ein modales Fenster oder ein langer Vorgang das Fenster hält, nichts tun.
    if (!isEnabled() || QApplication::activeModalWidget())
        return;
    zurückholen();
    raise();
    activateWindow();
}

void frmMain::ctlTray_RightClick()
{
    if (!isEnabled() || QApplication::activeModalWidget())
        return;
    menüs->MenüSetzen(2, QStringLiteral("mnu_rechtsklick_programmzeigen"), isVisible() && !isMinimized());
    QMenu* menü = menüs->Menü(QStringLiteral("mnu_rechtsklick"));
    menü->setDefaultAction(menüs->Punkt(QStringLiteral("mnu_rechtsklick_programmzeigen")));
    menü->popup(QCursor::pos());
}

void frmMain::ProgrammZeigenUmschalten()
{
    if (isVisible() && !isMinimized()) {
        warMaximiert_ = isMaximized();
        // Ohne Tray bliebe das Fenster unerreichbar: dann nur minimieren.
        if (TrayVorhanden())
            hide();
        else
            showMinimized();
        return;
    }
    zurückholen();
    activateWindow();
    SuchtextFokus();
}

void frmMain::TrayBallon(const QString& titel, const QString& text, int art, int dauerMs)
{
    if (!trayAn_ || !TrayVorhanden())
        return;
    ctlTray->showMessage(titel, text, art == 1 ? QSystemTrayIcon::Information : QSystemTrayIcon::NoIcon, dauerMs);
}

// --- Verweise ------------------------------------------------------------------

void frmMain::cmdInfo_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdInfo")))
        besucht(l);
    if (!info)
        info = new frmInfo(p, this);
    if (isVisible()) {
        zurückholen();
        QRect ziel(QPoint(), QSize(info->width(), 5160 / 15));
        ziel.moveCenter(frameGeometry().center());
        info->move(ziel.topLeft());
    } else if (QScreen* s = QApplication::primaryScreen()) {
        QRect ziel(QPoint(), QSize(info->width(), 5160 / 15));
        ziel.moveCenter(s->availableGeometry().center());
        info->move(ziel.topLeft());
    }
    info->AufrollenVorbereiten();
    info->exec();
}

void frmMain::cmdOptionen_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdOptionen")))
        besucht(l);
    SpätereAktion(p, QStringLiteral("cmdOptionen_Click"));
}

void frmMain::cmdListeAufräumen_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdListeAufräumen")))
        besucht(l);
    IndexSynchronisieren(p, [this] {
        // Klicks aus der Zwischenzeit gehen an das gesperrte Fenster und verfallen.
        setEnabled(false);
        QApplication::processEvents();
        setEnabled(true);
        activateWindow();
    });
}

void frmMain::cmdBeenden_Click()
{
    p.hauptfenster.Tag = QStringLiteral("1");
    close();
}

void frmMain::cmdHilfe_Click()
{
    if (auto* l = verweise.value(QStringLiteral("cmdHilfe")))
        besucht(l);
    HilfeAnzeigen(p, QString());
}

void frmMain::SperreAnzeigen()
{
    if (!sperre)
        sperre = new frmSperre(p, this);
    // Hinter der Sperre bleibt vom Index nichts zu sehen.
    const bool inhalt = fläche->isVisible();
    fläche->setVisible(false);
    sperre->exec();
    fläche->setVisible(inhalt || isVisible());
}

// --- IndexFenster ----------------------------------------------------------

void frmMain::IndexDateiAnzeigen(const QString& beschriftung, bool aktionenAn)
{
    lblIndexDatei->setText(beschriftung);
    SchriftEinpassen(lblIndexDatei, lblIndexDatei->width());
    fraLinks2->setEnabled(aktionenAn);
}

void frmMain::ErgebnislisteLeeren()
{
    p.ergebnisliste.Leeren();
    AuswahlErmitteln(p, p.ergebnisliste);
}

void frmMain::ListeAktualisieren()
{
    // Nach dem Laden: die Suche des Suchfelds neu, danach darf das Suchfeld ergänzen.
    ::ListeAktualisieren(p, -1);
}

void frmMain::SpaltenAnpassen()
{
    // Nach dem Laden: alle Spalten weg, neu aus dem Layouttext.
    SpaltenAnsicht a;
    bool geändert = false;
    ::SpaltenAnpassen(p, a, geändert);
    p.ergebnisliste.SpaltenÜbernehmen(a);
    SpaltenAufAnsicht(lstSongs, p.ergebnisliste.ansicht, dpi());
}

void frmMain::SpaltenSpeichern()
{
    SpaltenVonAnsicht(lstSongs, p.ergebnisliste.ansicht, dpi());
    ::SpaltenSpeichern(p, p.ergebnisliste.ansicht);
}

void frmMain::DateiAnzahlAnzeigen()
{
    lblDateiAnzahl->setText(DateiAnzahlText(p, p.ergebnisliste).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Die Befehle des Untermenüs "Auswahl": die Liste bekommt den Fokus, die
// Auswahl ändert sich in einem Schritt.
void frmMain::mnu_wählealle_Click()
{
    lstSongs->setFocus();
    AlleAuswählen(p, p.ergebnisliste);
}

void frmMain::mnu_wählekeine_Click()
{
    if (!p.ui.FortschrittSichtbar())
        lstSongs->setFocus();
    KeineAuswählen(p, p.ergebnisliste);
}

void frmMain::mnu_wähleumkehren_Click()
{
    lstSongs->setFocus();
    AuswahlUmkehren(p, p.ergebnisliste);
}

void frmMain::mnu_wähleabhier_Click()
{
    lstSongs->setFocus();
    AbHierAuswählen(p, p.ergebnisliste);
}

void frmMain::mnu_wählebishier_Click()
{
    lstSongs->setFocus();
    BisHierAuswählen(p, p.ergebnisliste);
}

void frmMain::mnu_wähle_Titel_Click()
{
    lstSongs->setFocus();
    GleicheAuswählen(p, p.ergebnisliste, GleichesFeld::Titel);
}

void frmMain::mnu_wähle_Interpret_Click()
{
    lstSongs->setFocus();
    GleicheAuswählen(p, p.ergebnisliste, GleichesFeld::Interpret);
}

void frmMain::mnu_wähle_Album_Click()
{
    lstSongs->setFocus();
    GleicheAuswählen(p, p.ergebnisliste, GleichesFeld::Album);
}

void frmMain::mnu_wähle_Ordner_Click()
{
    lstSongs->setFocus();
    GleicheAuswählen(p, p.ergebnisliste, GleichesFeld::Ordner);
}

bool frmMain::FremderIndexHinweisZeigen(const QString& eigentümer)
{
    // Einmal gebaut und danach nur verborgen: das Häkchen bleibt, wie der Benutzer es ließ.
    if (!benutzerHinweis)
        benutzerHinweis = new frmIndexBenutzerHinweis(p, this);
    return benutzerHinweis->Zeigen(eigentümer);
}

// --- StartOberfläche ---------------------------------------------------------

Ergebnis frmMain::KomponentePrüfen(int probe)
{
    bool da = true;
    const char* name = "";
    switch (probe) {
    case 1: da = lstSongs && lstSongs->model(); name = "lstSongs"; break;
    case 2: da = !ilsIndex.isEmpty(); name = "ilsIndex"; break;
    case 3: da = ctlTray != nullptr; name = "ctlTray"; break;
    case 4: da = menüs && menüs->ctlPopMenu; name = "ctlPopMenu"; break;
    case 5: da = menüs && !menüs->ilsSymboleBilder.isEmpty(); name = "ilsSymbole"; break;
    default: break;
    }
    if (da)
        return {};
    return Ergebnis::Fehlschlag(429, QStringLiteral("Das Steuerelement '%1' fehlt").arg(QString::fromUtf8(name)));
}

void frmMain::DesignAnwenden()
{
    ::DesignAnwenden(p, *this, fortschrittsFenster ? fortschrittsFenster() : nullptr);
}

void frmMain::PlayerEinstellen(qint16 balance, qint16 lautstärke)
{
    hscrlBalance->setValue(balance);
    hscrlVolume->setValue(lautstärke);
}

void frmMain::PlayerAbfrageStarten()
{
    tmrScrollUpdate.start();
}

void frmMain::FensterZentrieren()
{
    if (QScreen* s = screen()) {
        QRect ziel = frameGeometry();
        ziel.moveCenter(s->availableGeometry().center());
        move(ziel.topLeft());
    }
}

void frmMain::FensterPlatzieren(qint32 links, qint32 oben, qint32 breite, qint32 höhe)
{
    const double d = dpi();
    move(TwipsZuPixel(links, d), TwipsZuPixel(oben, d));
    resize(std::max(minimumWidth(), TwipsZuPixel(breite, d)), std::max(minimumHeight(), TwipsZuPixel(höhe, d)));
}

void frmMain::FensterMaximieren()
{
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMain::MenüsLaden()
{
    menüs->MenüsLaden();
}

void frmMain::BuchstabensucheAuswahl(int index)
{
    menüs->mnu_Buchstabensuche_Auswahl_Click(index);
}

void frmMain::FensterZeigen()
{
    if (windowState() & Qt::WindowMaximized)
        showMaximized();
    else
        show();
}

void frmMain::AuswahlAnzeigen()
{
    const AuswahlBeschreibung b = AuswahlBeschreibungErmitteln(p);
    const QColor verweis = FarbeAlsQColor(quint32(p.einstellungen.lngEinstellungenFarbeFunktionen));
    const auto färben = [](QLabel* l, const QColor& farbe) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, farbe);
        l->setPalette(pal);
    };
    QFont schrift = lblIndexdateiUntertitel1->font();
    schrift.setPointSizeF(titelPunkte_);
    schrift.setBold(b.fett);
    schrift.setUnderline(b.überschriftVerweis && p.einstellungen.intEinstellungenFunktionenUnterstreichen != 0);
    lblIndexdateiUntertitel1->setFont(schrift);
    lblIndexdateiUntertitel1->setTextFormat(Qt::PlainText);
    lblIndexdateiUntertitel1->setText(b.überschrift);
    lblIndexDateiUntertitel2->setTextFormat(Qt::PlainText);
    lblIndexDateiUntertitel2->setText(b.ordner);
    if (b.überschriftVerweis) {
        // Ein Dateiname steht auf einer Zeile; die Sätze ohne Auswahl brechen im Bereich um.
        lblIndexdateiUntertitel1->setWordWrap(false);
        färben(lblIndexdateiUntertitel1, verweis);
        lblIndexdateiUntertitel1->setCursor(verweisCursor);
    } else {
        lblIndexdateiUntertitel1->setWordWrap(true);
        färben(lblIndexdateiUntertitel1, FarbeAlsQColor(quint32(p.einstellungen.lngEinstellungenFarbeBeschreibungen)));
        lblIndexdateiUntertitel1->setCursor(Qt::ArrowCursor);
    }
    färben(lblIndexDateiUntertitel2, verweis);
    lblIndexDateiUntertitel2->setCursor(b.ordnerVerweis ? verweisCursor : QCursor(Qt::ArrowCursor));
    lblIndexDateiUntertitel2->setVisible(b.überschriftVerweis);
    fraNurBeiAusgewählt->setVisible(b.aktionen);
    AktionsbereichAnpassen(layout, b.aktionen);
    FensterAnordnen();
}

void frmMain::SucheVoreinstellen()
{
    cboSuche->setCurrentIndex(0);
}

void frmMain::InfoAufrollenZeigen()
{
    cmdInfo_Click();
}

void frmMain::TippZeigen(qint32 nummer, const QString&)
{
    if (!hinweise)
        hinweise = new frmHinweise(p, this);
    hinweise->TippSetzen(nummer);
    hinweise->chkWiederZeigen->setChecked(true);
    hinweise->exec();
}

bool frmMain::FensterSichtbarUndNichtMinimiert()
{
    return isVisible() && !isMinimized();
}

void frmMain::SuchtextFokus()
{
    if (txtSongname->isEnabled())
        txtSongname->setFocus();
}

// --- Schließen ---------------------------------------------------------------

void frmMain::BeendenDialogZeigen()
{
    if (!beenden)
        beenden = new frmBeenden(p, this);
    beenden->chkImmer->setChecked(false);
    beenden->exec();
}

void frmMain::Minimieren()
{
    show();
    showMinimized();
}

void frmMain::InTrayVerstecken()
{
    // Nur die Minimierung fällt; ein maximiertes Fenster kommt maximiert zurück.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    else if (isVisible())
        warMaximiert_ = isMaximized();
    // Ohne Tray-Symbol wäre das Fenster nicht mehr zu erreichen: dann minimieren.
    if (TrayVorhanden() && trayAn_)
        hide();
    else
        showMinimized();
}

void frmMain::NormalZeigen()
{
    show();
    showNormal();
}

TwipsRechteck frmMain::FensterPlatz()
{
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    const double d = dpi();
    return {PixelZuTwips(r.x(), d), PixelZuTwips(r.y(), d), PixelZuTwips(r.width(), d), PixelZuTwips(r.height(), d)};
}

qint16 frmMain::BalanceWert()
{
    return static_cast<qint16>(hscrlBalance->value());
}

qint16 frmMain::LautstärkeWert()
{
    return static_cast<qint16>(hscrlVolume->value());
}

void frmMain::EreignisseVerarbeiten()
{
    QApplication::processEvents();
}

void frmMain::SystemEnde()
{
    grund_ = Entladegrund::SystemEnde;
    close();
}

void frmMain::closeEvent(QCloseEvent* e)
{
    if (beendet_) {
        e->accept();
        return;
    }
    const Entladegrund grund = grund_;
    grund_ = Entladegrund::Schließfeld;
    if (Form_QueryUnload(p, *this, anbindung, grund)) {
        e->ignore();
        return;
    }
    beendet_ = true;
    tmrScrollUpdate.stop();
    tmrEreignisse.stop();
    tmrTimer1.stop();
    tmrTimer2.stop();
    e->accept();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this)
            w->hide();
    QApplication::quit();
}

// --- Suchfeld ----------------------------------------------------------------

void frmMain::SuchfeldAnschließen()
{
    suchfeld_ = std::make_unique<SuchfeldAnbindung>(*this, p);
    SuchZustand& s = p.suche;
    s.oberfläche = suchfeld_.get();
    s.SuchtextLesen = [this] { return txtSongname->currentText(); };
    s.SuchfeldAktiv = [this] { return cboSuche->isEnabled(); };
    s.SuchTimerStoppen = [this] { tmrListe.stop(); };

    connect(cboSuche, &QComboBox::currentIndexChanged, this, [this] { cboSuche_Click(); });
    // Nur was der Benutzer ins Feld tippt, kommt als Änderung an; Texte aus
    // dem Programm setzen das Suchfeld selbst in Gang.
    connect(txtSongname->lineEdit(), &QLineEdit::textEdited, this,
            [this] { SuchtextGeändert(p, *suchfeld_, SuchtextAnlass::Getippt); });
    connect(txtSongname, &QComboBox::activated, this, [this] { txtSongname_Click(); });
    txtSongname->lineEdit()->installEventFilter(this);
    cboSuche->installEventFilter(this);
    connect(lstSuchVorschläge, &QListWidget::itemClicked, this, [this] { lstSuchVorschläge_Click(); });
    for (QWidget* w : {static_cast<QWidget*>(fraSucheBuchstaben), static_cast<QWidget*>(fraSuchVorschläge)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    ErgebnisTabelle* t = tabelle_;
    t->viewport()->setMouseTracking(true);
    // Ziehen und Ablegen besorgt die Tabelle selbst; das eingebaute Ziehen des
    // Modells bleibt aus, damit die Ziehsperre nach einer Größenänderung gilt.
    t->setDragEnabled(false);
    t->setAcceptDrops(true);
    t->viewport()->setAcceptDrops(true);
    t->beiTaste = [this](int code, int umschalt) { return lstSongs_KeyDown(code, umschalt); };
    t->beiTasteLos = [this] { lstSongs_KeyUp(); };
    t->beiDoppelklick = [this] { lstSongs_DblClick(); };
    t->beiMausLos = [this](Qt::MouseButton k) {
        lstSongs_MouseUp(k == Qt::LeftButton ? 1 : k == Qt::RightButton ? 2 : k == Qt::MiddleButton ? 4 : 0);
    };
    t->beiMausBewegung = [this] { LinkHervorheben(lstSongs); };
    t->ziehDaten = [this] { return lstSongs_OLEStartDrag(); };
    t->ablegenVerweigern = [this](const QMimeData& d) { return lstSongs_OLEDragOver(d); };
    t->beiAblegen = [this](const QMimeData& d) { lstSongs_OLEDragDrop(d); };
}

bool frmMain::eventFilter(QObject* objekt, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(e);
        const int code = Tastencode(*taste), umschalt = Umschaltbits(taste->modifiers());
        if (objekt == txtSongname->lineEdit()) {
            txtSongname_KeyDown(code, umschalt);
            // Eingabe hat ihre Arbeit getan; die Auswahlliste soll sie nicht noch einmal melden.
            return code == 13;
        }
        if (objekt == cboSuche)
            cboSuche_KeyDown(code, umschalt);
    } else if (e->type() == QEvent::MouseMove && (objekt == fraSucheBuchstaben || objekt == fraSuchVorschläge)) {
        LinkHervorheben(static_cast<QWidget*>(objekt));
    }
    return QMainWindow::eventFilter(objekt, e);
}

void frmMain::cboSuche_Click()
{
    SuchfeldGewählt(p, *suchfeld_);
}

void frmMain::cboSuche_KeyDown(int tastencode, int umschalt)
{
    SperreUmschalten(p, true, tastencode, umschalt, [this] { SperreAnzeigen(); });
}

void frmMain::txtSongname_Change()
{
    SuchtextGeändert(p, *suchfeld_, SuchtextAnlass::Programm);
}

void frmMain::txtSongname_Click()
{
    txtSongname_Change();
}

void frmMain::txtSongname_KeyDown(int tastencode, int umschalt)
{
    SuchtextTaste(p, *suchfeld_, tastencode,
                  [&] { SperreUmschalten(p, true, tastencode, umschalt, [this] { SperreAnzeigen(); }); });
}

void frmMain::tmrListe_Timer()
{
    Suchlauf(p, *suchfeld_);
}

void frmMain::cmdSucheBuchstabe_Click(int index)
{
    BuchstabenSuche(p, *suchfeld_, index);
}

void frmMain::cmdSucheBuchstabeEinstellen_Click()
{
    besucht(cmdSucheBuchstabeEinstellen);
    if (QMenu* m = menüs->Menü(QStringLiteral("mnu_Buchstabensuche")))
        m->popup(QCursor::pos());
}

void frmMain::cmdSucheLöschen_Click()
{
    besucht(cmdSucheLöschen);
    SucheLöschen(p, *suchfeld_);
}

void frmMain::cmdSucheMehr_Click()
{
    besucht(cmdSucheMehr);
    SpätereAktion(p, QStringLiteral("cmdSucheMehr_Click"));
}

void frmMain::cmdSuchVorschlägeAnzeigen_Click()
{
    besucht(cmdSuchVorschlägeAnzeigen);
    cmdSuchVorschlägeAnzeigen->hide();
    // Klicks, die in diesem Moment ankommen, treffen ein gesperrtes Fenster.
    setEnabled(false);
    QApplication::processEvents();
    setEnabled(true);
    VorschlägeSuchen(p, *suchfeld_);
}

void frmMain::lstSuchVorschläge_Click()
{
    QListWidgetItem* gewählt = lstSuchVorschläge->currentItem();
    if (!gewählt || !gewählt->isSelected())
        return;
    const QString wort = gewählt->text();
    fraSuchVorschläge->hide();
    setEnabled(false);
    QApplication::processEvents();
    setEnabled(true);
    VorschlagGewählt(p, *suchfeld_, wort);
}

void frmMain::SucheStarten(int feldIndex, const QString& text)
{
    SucheVonAußen(p, *suchfeld_, feldIndex, text);
}

void frmMain::SucheWiederholen()
{
    ::SucheWiederholen(p, *suchfeld_);
}

// --- Ereignisse der Ergebnisliste --------------------------------------------

void frmMain::verweisKlicken(const QString& name)
{
    // Derselbe Weg wie ein Klick auf den Verweis, damit jede Taste dasselbe tut.
    if (LinkLabel* l = verweise.value(name); l && l->beiKlick)
        l->beiKlick();
}

void frmMain::lstSongs_DblClick()
{
    AuswahlErmitteln(p, p.ergebnisliste);
    AuswahlAnzeigen();
    const HauptfensterZustand& h = p.hauptfenster;
    if (h.AuswahlAnzahl < 1)
        return;
    const bool leeren = h.PlaylisteLeeren;
    auto spielen = [&](bool anhängen, bool ausführen, bool mitLeeren) {
        if (abspielen)
            abspielen(h.AuswahlEinträge, anhängen, ausführen, mitLeeren, QString());
        else
            SpätereAktion(p, QStringLiteral("AbspielenMediaPlayer"));
    };
    switch (p.einstellungen.intEinstellungenBeiDoppelklick) {
    case 0:
    case 1: return spielen(false, false, leeren);
    case 2: return spielen(true, false, leeren);
    case 3: return verweisKlicken(QStringLiteral("cmdMp3TagAnzeigen"));
    default: return spielen(false, true, false);
    }
}

bool frmMain::lstSongs_KeyDown(int tastencode, int umschalt)
{
    bool& leeren = p.hauptfenster.PlaylisteLeeren;
    bool erledigt = false;
    if (umschalt & UmschaltStrg) {
        leeren = true;
        erledigt = true;
        switch (tastencode) {
        case 65: mnu_wählealle_Click(); break;
        case 75: mnu_wählekeine_Click(); break;
        case 85: mnu_wähleumkehren_Click(); break;
        // Der Handler selbst: das Menü ist gesperrt, solange es nicht offen war.
        case 67: menüs->mnu_song_zwischenablage_Click(); break;
        default: erledigt = tastencode == 80; break;
        }
    } else {
        leeren = (umschalt & 1) != 0;
    }
    if (tastencode == 46) {
        AuswahlErmitteln(p, p.ergebnisliste);
        AuswahlAnzeigen();
        verweisKlicken(QStringLiteral("cmdDateiEntfernen"));
        erledigt = true;
    } else if (tastencode == 13) {
        AuswahlErmitteln(p, p.ergebnisliste);
        AuswahlAnzeigen();
        lstSongs_DblClick();
        erledigt = true;
    }
    SperreUmschalten(p, true, tastencode, umschalt, [this] { SperreAnzeigen(); });
    return erledigt;
}

void frmMain::lstSongs_KeyUp()
{
    AuswahlErmitteln(p, p.ergebnisliste);
    AuswahlAnzeigen();
}

void frmMain::lstSongs_MouseUp(int knopf)
{
    AuswahlErmitteln(p, p.ergebnisliste);
    AuswahlAnzeigen();
    if (knopf != 2 || p.hauptfenster.AuswahlAnzahl < 1)
        return;
    menüs->KontextMenüsAnpassen(false);
    if (QMenu* m = menüs->Menü(QStringLiteral("mnu_kontext")))
        m->popup(QCursor::pos());
}

void frmMain::tmrDragDropFehler_Timer()
{
    tmrDragDropFehler.stop();
    layout.DragSperre = false;
}

QMimeData* frmMain::lstSongs_OLEStartDrag()
{
    if (layout.DragSperre)
        return nullptr;
    AuswahlErmitteln(p, p.ergebnisliste);
    AuswahlAnzeigen();
    const HauptfensterZustand& h = p.hauptfenster;
    QList<QUrl> dateien;
    for (qint32 k = 1; k <= h.AuswahlAnzahl && h.AuswahlEinträge.gültig(k); ++k) {
        const qint32 e = h.AuswahlEinträge[k];
        if (p.index.IndexPfade.gültig(e) && e <= p.index.IndexAnzahl)
            dateien << QUrl::fromLocalFile(p.index.IndexPfade[e]);
    }
    if (dateien.isEmpty())
        return nullptr;
    auto* daten = new QMimeData;
    daten->setUrls(dateien);
    return daten;
}

bool frmMain::lstSongs_OLEDragOver(const QMimeData& daten)
{
    const HauptfensterZustand& h = p.hauptfenster;
    const QList<QUrl> dateien = daten.urls();
    if (h.AuswahlAnzahl < 1 || dateien.size() != h.AuswahlAnzahl)
        return false;
    for (qint32 k = 1; k <= h.AuswahlAnzahl; ++k) {
        const qint32 e = h.AuswahlEinträge.gültig(k) ? h.AuswahlEinträge[k] : 0;
        if (!p.index.IndexPfade.gültig(e) || dateien[k - 1].toLocalFile() != p.index.IndexPfade[e])
            return false;
    }
    return true;
}

void frmMain::lstSongs_OLEDragDrop(const QMimeData& daten)
{
    // Erst nach dem Ablegen arbeiten: die Quelle wartet sonst, bis alles hinzugefügt ist.
    auto kopie = std::make_shared<QMimeData>();
    kopie->setUrls(daten.urls());
    QTimer::singleShot(0, this, [this, kopie] { DragDrop(p, *kopie); });
}
