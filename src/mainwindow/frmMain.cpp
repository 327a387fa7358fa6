#include "frmMain.h"
#include "HauptfensterTeile.h"

#include "AutoCompleteForm.h"
#include "widgets/Bausteine.h"
#include "Ergebnisansicht.h"
#include "HauptfensterAnschluesse.h"
#include "HauptfensterBefehle.h"
#include "widgets/QtUi.h"
#include "search/Suchfeld.h"
#include "cdonline/CDFenster.h"
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "events/TerminFormen.h"
#include "fileops/frmTextAnzeige.h"
#include "cdonline/frmCDDaten.h"
#include "formats/Medien.h"
#include "frmBeenden.h"
#include "frmHinweise.h"
#include "frmInfo.h"
#include "frmMenues.h"
#include "index/Importe.h"
#include "index/Listenpflege.h"
#include "common/Programm.h"
#include "index/Wechselmedien.h"
#include "index/frmIndexHinzufuegen.h"
#include "fileops/frmKopieren.h"
#include "tageditor/frmTag.h"
#include "playback/PlayerZustand.h"
#include "mainwindow/Abmelden.h"
#include "mainwindow/HauptfensterDesign.h"
#include "platform/UiPort.h"
#include "search/Auswahl.h"
#include "search/Ergebnisliste.h"
#include "search/SuchZustand.h"
#include "search/Suche.h"
#include "search/Suchfeld.h"
#include "settings/frmSperre.h"
#include "widgets/Bausteine.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QSessionManager>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

// In diesem Abstand versucht ein Schließen es wieder, das auf ein Speichern
// wartet; das Speichern selbst wartet nur begrenzt.
constexpr int schließenWiederholen = 100;

} // namespace

QFrame* Rahmen(QWidget* eltern)
{
    auto* f = new QFrame(eltern);
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    return f;
}

QLabel* Überschrift(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:white"));
    return l;
}

frmMain::frmMain(Programm& p)
    : anbindung(p.indexOptionen, p.ereignisse), p(p)
{
    HauptfensterBefehleEintragen(befehle, *this, p);
    AnschlüsseEinrichten();
    anbindung.MedienInfosLesen = MedienLeserFürIndex(p);
    anbindung.DateiNichtVerfügbarPrüfen = [&p](qint32 eintrag) { return DateiNichtVerfügbarPrüfen(p, eintrag, true); };
    anbindung.NichtVerfügbarAlleÜberspringenLöschen = [&p] { p.wechselmedien.NichtVerfügbarAlleÜberspringen = 0; };
    anbindung.PlayerTitelGezähltLöschen = [&p] { PlayerTitelGezähltLöschen(p.player); };
    PlayerAnschließen();
    DateiNichtVerfügbarEinrichten(p, this);
    termine = std::make_unique<TerminFormen>(p, this);
    termine->verwaltungVerweis = [this] { cmdTermine_Click(); };
    p.ereignisse.fenster = termine.get();
    frmCDDaten* cdDaten = CDFensterEinrichten(p, this);
    frmTag* tagEditor = TagEditorEinrichten(p, this);
    TextAnzeigeAnschließen(*cdDaten, *tagEditor);
    KopierenEinrichten(p, this);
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

    // Die Reihenfolge ist die der Stapelung: die Vorschläge liegen über der Liste.
    TitelBauen();
    AufgabenBauen();
    SuchbereichBauen();
    BeschreibungBauen();
    PlayerleisteBauen();
    BuchstabenleisteBauen();
    ErgebnislisteBauen();
    SuchVorschlägeBauen();
    SuchfeldAnschließen();
    TrayBauen();

    // Die Beschriftungen, deren Schrift in ihren entworfenen Platz eingepasst
    // wird; nicht die Reihen, die Buchstaben und der Dateiname der Beschreibung.
    einzupassen_ = {lblIndexDatei, lblAktionenÜberschrift, lblSucheÜberschrift};
    for (LinkLabel* l : std::as_const(verweise))
        if (l != lblIndexDateiUntertitel2 && !reiheUnten_.contains(l))
            einzupassen_.append(l);

    menüs = std::make_unique<frmMenüs>(p, *this);
    BefehleAnwenden();
    if (auto* qt = dynamic_cast<QtUi*>(&p.ui))
        fortschrittsFenster = [qt] { return qt->fortschrittsFenster(); };

    // Das Fenster in seiner entworfenen Größe; kleiner als die linke Spalte wird es nicht.
    // Höher als der Entwurf (6045): die zwölf Auswahl-Verweise und die Zähler
    // brauchen in der Schrift dieses Systems mehr Platz, und die unteren
    // Verweise sollen auch mit einer Auswahl sichtbar bleiben. Breiter als der
    // Entwurf (7755): die Leiste des Players reicht bis "Einst." und "Ende".
    resize(TwipsZuPixel(8700, dpi()), TwipsZuPixel(540 + layout.fraKnöpfeLinks.höhe + 100 + 270, dpi()));
    setMinimumSize(TwipsZuPixel(2160 + 2400, dpi()),
                   TwipsZuPixel(540 + layout.fraNurBeiAusgewählt.oben + 100 + SuchbereichHöhe + 100 + 270, dpi()));
    FensterAnordnen();
}

// Der Tag-Editor zeigt den Liedertext, der CD-Dialog sein Protokoll in der
// Textanzeige; die Teile kennen einander nicht, darum verbindet sie das Hauptfenster.
void frmMain::TextAnzeigeAnschließen(frmCDDaten& cdDaten, frmTag& tagEditor)
{
    textAnzeigen = TextAnzeigeEinrichten(p);
    cdDaten.TextAnzeigen = [this](const QString& text, QWidget* besitzer) {
        textAnzeigen(text, QStringLiteral("Log"), besitzer);
    };
    tagEditor.TextAnzeigen = [this, editor = &tagEditor](const QString& text, const QString& kurzname) {
        textAnzeigen(text, kurzname, editor);
    };
}

frmMain::~frmMain()
{
    p.player.BildAnzeigen = nullptr;
    p.player.HinweisAudioplayerZeigen = nullptr;
    p.player.Beschäftigt = nullptr;
    // Das Programm lebt länger als das Fenster: seine Anschlüsse an das Suchfeld lösen.
    tmrListe.stop();
    p.ereignisse.fenster = nullptr;
    p.suche.oberfläche = nullptr;
    p.suche.SuchtextLesen = nullptr;
    p.suche.SuchfeldAktiv = nullptr;
    p.suche.SuchTimerStoppen = nullptr;
}

double frmMain::dpi() const
{
    return logicalDpiY() > 0 ? logicalDpiY() : 96.0;
}

void frmMain::BefehleAnwenden()
{
    // LinkLabel trägt kein Q_OBJECT: findChildren kennt nur QLabel, die Art prüft dynamic_cast.
    for (QLabel* q : fläche->findChildren<QLabel*>())
        if (auto* l = dynamic_cast<LinkLabel*>(q); l && befehle.Bekannt(l->objectName()) && !befehle.Gebaut(l->objectName()))
            l->Sperren(NochNichtVerfügbarHinweis());
}

void frmMain::AnschlüsseEinrichten()
{
    indexFenster_ = IndexFensterFür(*this);
    start_ = StartOberflächeFür(*this);
    schließen_ = SchließenOberflächeFür(*this);
    anbindung.fenster = indexFenster_.get();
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

void frmMain::TexteEinpassen()
{
    for (QLabel* l : std::as_const(einzupassen_))
        SchriftEinpassen(l, l->width());
    // Die Strecken und Abstände der Reihen sind die des Entwurfs (Twips).
    ReiheEinpassen(reiheUnten_, 30 / 15, (2085 - 30) / 15, 45 / 15);
    // Die 36 Zeichen teilen sich die Leiste oberhalb von "anp.", zwei je Zeile:
    // so bleiben sie lesbar und treffbar.
    const int oben = 30 / 15;
    RasterVerteilen(QList<QLabel*>(cmdSucheBuchstabe.begin(), cmdSucheBuchstabe.end()),
                    QRect(0, oben, fraSucheBuchstaben->width(), cmdSucheBuchstabeEinstellen->y() - oben), 2);
}

void frmMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    normalPlatzMerken();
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

bool frmMain::eventFilter(QObject* objekt, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(e);
        const int code = Tastencode(*taste), umschalt = Umschaltbits(taste->modifiers());
        if (objekt == txtSongname) {
            txtSongname_KeyDown(code, umschalt);
            // Eingabe hat ihre Arbeit getan; die Auswahlliste soll sie nicht noch einmal melden.
            return code == 13;
        }
        if (objekt == cboSuche)
            cboSuche_KeyDown(code, umschalt);
    } else if (e->type() == QEvent::FocusOut && objekt == hscrlTrackPos) {
        positionsreglerGezogen_ = false;
    } else if (e->type() == QEvent::MouseMove && (objekt == fraSucheBuchstaben || objekt == fraSuchVorschläge)) {
        LinkHervorheben(static_cast<QWidget*>(objekt));
    } else if (e->type() == QEvent::Close && schließt_ && objekt == windowHandle()) {
        // Das Schließfeld, während das Schließen noch läuft (es wartet auf ein
        // Speichern oder fragt): Qt nähme es an, ohne zu fragen, und das
        // Fenster verschwände, während das Programm weiterläuft. Das laufende
        // Schließen entscheidet; kam es während des Speicherns, und bleibt
        // das Fenster danach offen, schließt es danach (closeEvent).
        if (p.index.IndexBeschäftigt())
            schließfeldWartet_ = true;
        e->ignore();
        return true;
    }
    return QMainWindow::eventFilter(objekt, e);
}

void frmMain::AusBefehlSchließen()
{
    const QScopedValueRollback<bool> ausBefehl(beendenAusBefehl_, true);
    close();
}

void frmMain::SystemEnde(Sitzungsverwalter& sitzung)
{
    // Gefragt wird nur, wo der Verwalter es erlaubt (AbmeldenFragenErlaubt);
    // bis dahin zeigt keine Meldung ein Fenster, auf das niemand antworten
    // könnte: sie geht ins Protokoll.
    const QScopedValueRollback<Sitzungsverwalter*> verwalter(sitzung_, &sitzung);
    abmeldenGefragt_ = false;
    bool wiederholt = false;
    {
        const OhneBenutzer ohne(p);
        if (schließt_) {
            // Das Schließen läuft schon und fragt (den Beenden-Dialog, ob
            // gespeichert werden soll) oder wartet auf ein Speichern; ein
            // zweites nähme Qt nicht an. Das Abmelden speichert gleich, und
            // bleibt das Fenster danach offen, beendet es das Programm danach.
            (void)AbmeldenSpeichern(p, anbindung);
            abmeldenWartet_ = true;
        } else {
            AbmeldenSchließen();
            wiederholt = schließenWiederholt_;
        }
    }
    const AbmeldeAntwort antwort = AbmeldenBeantworten(p, beendet_, sitzung.ZweiteRunde());
    AbmeldenMelden(sitzung, antwort);
    // Scheiterte das Speichern, ohne dass jemand gefragt wurde (etwa weil
    // ein anderes Programm die Sperre länger hielt), kommt das Beenden mit
    // seinem Speichern noch einmal; was dann scheitert, sagt es wie sonst.
    // Nach "Abbrechen" auf die Frage bleibt das Programm.
    if (antwort == AbmeldeAntwort::NichtGespeichert && !schließt_ && !wiederholt && !abmeldenGefragt_)
        QTimer::singleShot(schließenWiederholen, this, [this] { AbmeldenSchließen(); });
}

void frmMain::AbmeldenSchließen()
{
    p.hauptfenster.AbmeldenSpeichertNoch = true;
    grund_ = Entladegrund::SystemEnde;
    close();
}

bool frmMain::AbmeldenFragenErlaubt()
{
    // Nach dem Abmelden (ein Schließen, das danach wiederkommt) fragt es wie sonst.
    if (!sitzung_)
        return true;
    if (!sitzung_->FragenErlaubt())
        return false;
    abmeldenGefragt_ = true;
    p.ui.ohneBenutzer = nullptr;
    return true;
}

namespace {

// Der Sitzungsverwalter des Desktops, wie Qt ihn während commitDataRequest
// zeigt. Die Antwort "gespeichert" geht an ihn, sobald der Handler
// zurückkehrt, außer nach cancel() oder requestPhase2().
class QtSitzungsverwalter final : public Sitzungsverwalter {
public:
    explicit QtSitzungsverwalter(QSessionManager& m) : m(m) {}
    bool FragenErlaubt() override { return m.allowsInteraction(); }
    bool ZweiteRunde() override { return m.isPhase2(); }
    void ZweiteRundeErbitten() override { m.requestPhase2(); }
    void NichtGespeichert() override { m.cancel(); }

private:
    QSessionManager& m;
};

} // namespace

void AbmeldenAnbinden(frmMain& haupt)
{
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &haupt, [&haupt](QSessionManager& m) {
        QtSitzungsverwalter sitzung(m);
        if (!haupt.beendet())
            haupt.SystemEnde(sitzung);
    });
}

void frmMain::closeEvent(QCloseEvent* e)
{
    if (beendet_) {
        e->accept();
        return;
    }
    const Entladegrund grund = grund_;
    grund_ = Entladegrund::Schließfeld;
    schließenWiederholt_ = false;
    if (QWindow* fenster = windowHandle())
        fenster->installEventFilter(this);
    schließt_ = true;
    const bool offen = Form_QueryUnload(p, *schließen_, anbindung, grund);
    schließt_ = false;
    const bool schließfeld = std::exchange(schließfeldWartet_, false);
    const bool abmelden = std::exchange(abmeldenWartet_, false);
    if (offen) {
        e->ignore();
        // Ein Speichern oder Laden lief noch: danach wird wieder geschlossen,
        // aus demselben Grund ("Ende" bleibt ausdrücklich gewählt). Kam während
        // dieses Schließens das Abmelden, und blieb das Fenster offen (etwa
        // nach "Abbrechen"), endet das Programm nun wie beim Abmelden. Kam
        // das Schließfeld, wird es nun ausgeführt, wie jedes.
        const bool wartet = std::exchange(p.hauptfenster.SchließenWartet, false);
        schließenWiederholt_ = abmelden || wartet || schließfeld;
        if (abmelden)
            QTimer::singleShot(schließenWiederholen, this, [this] { AbmeldenSchließen(); });
        else if (wartet)
            QTimer::singleShot(schließenWiederholen, this, [this, grund] {
                grund_ = grund;
                close();
            });
        else if (schließfeld)
            QTimer::singleShot(schließenWiederholen, this, [this] {
                grund_ = Entladegrund::Schließfeld;
                close();
            });
        return;
    }
    beendet_ = true;
    tmrScrollUpdate.stop();
    tmrBlinken.stop();
    tmrEreignisse.stop();
    tmrTimer1.stop();
    tmrTimer2.stop();
    e->accept();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this)
            w->hide();
    QApplication::quit();
}
