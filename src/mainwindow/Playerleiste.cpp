/*
 * Builds and drives the main window's player bar: sliders for volume, balance and track position,
 * labels, link commands and the play actions on the selection. A poll timer fills leiste_ through
 * PlayerleisteAbfragen, and PlayerleisteAnwenden writes only the values that differ to the
 * widgets. positionsreglerGezogen_ is shared by the slider signals and the poll. While it is set,
 * the poll leaves the slider alone, and the next change or release seeks once and clears it.
 * PlayerAnschließen installs the callbacks through which AuswahlAbspielen and the player layer
 * reach this window.
 */
#include "frmMain.h"
#include "HauptfensterTeile.h"
#include "frmBildAnzeige.h"
#include "frmHinweiseAudioplayer.h"
#include "frmMenues.h"
#include "playback/frmAusfuehrenMit.h"

#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "platform/MprisPlayer.h"
#include "common/HauptfensterZustand.h"
#include "playback/Abfrage.h"
#include "playback/Abspielen.h"
#include "playback/PlayerZustand.h"
#include "playback/modWinamp.h"
#include "platform/UiPort.h"
#include "widgets/Bausteine.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTableView>

namespace {

// Plätze der Leiste in Twips (links, oben, breite, höhe).
QSlider* Regler(QWidget* eltern, int min, int max, int links, int oben, int breite, int höhe)
{
    auto* r = new QSlider(Qt::Horizontal, eltern);
    r->setRange(min, max);
    r->setSingleStep(1);
    // A page step moves the slider by 5 units of its range.
    r->setPageStep(5);
    // Twips become pixels by dividing by 15, a fixed ratio that ignores dpi(). Integer division
    // truncates, so left 1035 becomes 69 and width 915 becomes 61.
    r->setGeometry(links / 15, oben / 15, breite / 15, höhe / 15);
    return r;
}

QLabel* Beschriftung(const QString& text, QWidget* eltern, int links, int oben, int breite, int höhe)
{
    auto* l = new QLabel(text, eltern);
    QFont f = l->font();
    f.setPointSizeF(6.75);
    l->setFont(f);
    l->setGeometry(links / 15, oben / 15, breite / 15, höhe / 15);
    return l;
}

} // namespace

// Die Leiste des Players: Titel, Lautstärke, Balance, Position und die Verweise.
void frmMain::PlayerleisteBauen()
{
    // The bar's frame is listed in the design's backgrounds and shpLinks3 among its frames, so
    // both are styled with the rest.
    fraLinks3 = Rahmen(fläche);
    shpLinks3 = new Flaeche(fraLinks3, true);
    lblWinampSteuerungTitel = verweis(QStringLiteral("lblWinampSteuerungTitel"), QStringLiteral("Audio-Player"),
                                      fraLinks3, 45, 45, 6000);
    QFont fett = lblWinampSteuerungTitel->font();
    fett.setBold(true);
    lblWinampSteuerungTitel->setFont(fett);
    lblWinampSteuerungVolumen = Beschriftung(QStringLiteral("Lautstärke"), fraLinks3, 45, 225, 930, 195);
    // Ranges: volume 0 to 255, balance -127 to 127, position 0 to 1000 to begin with. Later the
    // position maximum comes from leiste_.reglerMaximum.
    hscrlVolume = Regler(fraLinks3, 0, 255, 45, 405, 960, 210);
    lblWinampSteuerungBalance = Beschriftung(QStringLiteral("Balance"), fraLinks3, 1035, 225, 900, 195);
    hscrlBalance = Regler(fraLinks3, -127, 127, 1035, 405, 915, 210);
    lblWinampSteuerungPosition = Beschriftung(QStringLiteral("Titelposition"), fraLinks3, 1980, 225, 2100, 195);
    hscrlTrackPos = Regler(fraLinks3, 0, 1000, 1980, 405, 2130, 210);
    // Wie das Ändern im Entwurf: erst beim Loslassen, nicht bei jedem Schritt des Ziehens.
    hscrlTrackPos->setTracking(false);
    cmdAbspielen = verweis(QStringLiteral("cmdAbspielen"), QStringLiteral("Spielen"), fraLinks3, 4185, 225, 570);
    cmdAbspielenStopp = verweis(QStringLiteral("cmdAbspielenStopp"), QStringLiteral("Stopp"), fraLinks3, 4185, 405, 570);
    cmdWinampNächster = verweis(QStringLiteral("cmdWinampNächster"), QStringLiteral("Nächster"), fraLinks3, 4770, 225, 840);
    cmdWinampVorheriger
        = verweis(QStringLiteral("cmdWinampVorheriger"), QStringLiteral("Vorheriger"), fraLinks3, 4770, 405, 840);
    cmdWinampEinstellungen
        = verweis(QStringLiteral("cmdWinampEinstellungen"), QStringLiteral("Einst."), fraLinks3, 5625, 225, 570);
    cmdWinampEnde = verweis(QStringLiteral("cmdWinampEnde"), QStringLiteral("Ende"), fraLinks3, 5625, 405, 570);
    // The htmstyle tag is what makes the design step collect these links as verweise.
    for (LinkLabel* l : {lblWinampSteuerungTitel, cmdAbspielen, cmdAbspielenStopp, cmdWinampNächster,
                         cmdWinampVorheriger, cmdWinampEinstellungen, cmdWinampEnde})
        l->Tag = QStringLiteral("htmstyle");
    // Everything starts hidden. PlayerleisteAnwenden shows the frame when the poll reports
    // sichtbar and the controls when it reports steuerung.
    for (QWidget* w : PlayerSteuerung())
        w->hide();
    fraLinks3->hide();

    // valueChanged also fires on setValue with a new value, so PlayerEinstellen forwards its
    // values to the player too.
    connect(hscrlVolume, &QSlider::valueChanged, this, [this](int wert) { WinampLautstärkeSetzen(this->p, wert); });
    connect(hscrlBalance, &QSlider::valueChanged, this, [this](int wert) { WinAMP_SetBalance(this->p, wert); });
    // sliderMoved comes only from a user drag, so the flag separates drags from values set by the
    // poll.
    connect(hscrlTrackPos, &QSlider::sliderMoved, this, [this] { positionsreglerGezogen_ = true; });
    // With tracking off, both a release and the resulting valueChanged reach hscrlTrackPos_Change.
    // The first call clears the flag, so the second returns early and the seek happens once.
    connect(hscrlTrackPos, &QSlider::valueChanged, this, [this] { hscrlTrackPos_Change(); });
    connect(hscrlTrackPos, &QSlider::sliderReleased, this, [this] { hscrlTrackPos_Change(); });
    hscrlTrackPos->installEventFilter(this);

    // Poll every 500 ms, blink every 1000 ms.
    tmrScrollUpdate.setInterval(500);
    connect(&tmrScrollUpdate, &QTimer::timeout, this, [this] { tmrScrollUpdate_Timer(); });
    tmrBlinken.setInterval(1000);
    connect(&tmrBlinken, &QTimer::timeout, this, [this] { tmrBlinken_Timer(); });
}

QList<QWidget*> frmMain::PlayerSteuerung() const
{
    return {cmdAbspielen, cmdAbspielenStopp, cmdWinampNächster, cmdWinampVorheriger, cmdWinampEinstellungen,
            cmdWinampEnde, lblWinampSteuerungPosition, lblWinampSteuerungBalance, lblWinampSteuerungVolumen,
            hscrlTrackPos, hscrlBalance, hscrlVolume};
}

void frmMain::PlayerEinstellen(qint16 balance, qint16 lautstärke)
{
    hscrlBalance->setValue(balance);
    hscrlVolume->setValue(lautstärke);
}

void frmMain::PlayerAbfrageStarten()
{
    // Only the first start is needed, because the handler restarts the timer itself.
    tmrScrollUpdate.start();
}

qint16 frmMain::BalanceWert()
{
    return static_cast<qint16>(hscrlBalance->value());
}

qint16 frmMain::LautstärkeWert()
{
    return static_cast<qint16>(hscrlVolume->value());
}

void frmMain::tmrScrollUpdate_Timer()
{
    // Stopped during the work and restarted after it, so the next poll comes 500 ms after this one
    // ends rather than on a fixed beat. Once beendet_ is set it stays stopped.
    tmrScrollUpdate.stop();
    PlayerleisteAbfragen(p, leiste_, positionsreglerGezogen_);
    PlayerleisteAnwenden();
    // Während einer langen Arbeit ist das Hauptfenster gesperrt: dann nicht speichern.
    RegelmäßigSpeichern(p, anbindung, isEnabled() && !p.ui.FortschrittSichtbar());
    lstSongs_KeyDown(0, 0);
    if (!beendet_)
        tmrScrollUpdate.start();
}

// Schreibt nur, was sich geändert hat: so flackert die Leiste nicht.
void frmMain::PlayerleisteAnwenden()
{
    const PlayerleisteStand& s = leiste_;
    // playerTag "1" records that the bar is shown. A change of visibility also reruns the layout,
    // since the bar takes space.
    if (s.sichtbar != (layout.playerTag == QLatin1String("1"))) {
        fraLinks3->setVisible(s.sichtbar);
        layout.playerTag = s.sichtbar ? QStringLiteral("1") : QStringLiteral("0");
        FensterAnordnen();
    }
    // During a drag the poll does not touch the slider, so it cannot pull the handle back under
    // the user.
    if (!positionsreglerGezogen_) {
        if (hscrlTrackPos->maximum() != s.reglerMaximum)
            hscrlTrackPos->setMaximum(s.reglerMaximum);
        if (hscrlTrackPos->value() != s.reglerWert)
            hscrlTrackPos->setValue(s.reglerWert);
    }
    if (lblWinampSteuerungPosition->text() != s.positionstext)
        lblWinampSteuerungPosition->setText(s.positionstext);
    // On stop, one more call with the timer inactive shows the label again when the controls are
    // visible, so it does not stay hidden mid-blink.
    if (s.blinken && !tmrBlinken.isActive()) {
        tmrBlinken.start();
    } else if (!s.blinken && tmrBlinken.isActive()) {
        tmrBlinken.stop();
        tmrBlinken_Timer();
    }
    if (cmdAbspielen->text() != s.spielen) {
        cmdAbspielen->setText(s.spielen);
        // Eingepasst war die Schrift für den alten Text: "Spielen" ist breiter als "Pause".
        SchriftEinpassen(cmdAbspielen, cmdAbspielen->width());
    }
    // isHidden() equal to steuerung means the widget is in the wrong state. With steuerung true
    // and the widget hidden, it is shown. The position label is skipped while blinking, so the
    // blink keeps control of it.
    for (QWidget* w : PlayerSteuerung())
        if (w->isHidden() == s.steuerung && !(w == lblWinampSteuerungPosition && tmrBlinken.isActive()))
            w->setVisible(s.steuerung);
    // A new title or underline state also reapplies the functions colour and resizes the label to
    // the new text.
    if (lblWinampSteuerungTitel->text() != s.titel || lblWinampSteuerungTitel->font().underline() != s.titelUnterstrichen) {
        lblWinampSteuerungTitel->setText(s.titel);
        lblWinampSteuerungTitel->adjustSize();
        QPalette farbe = lblWinampSteuerungTitel->palette();
        farbe.setColor(QPalette::WindowText, FarbeAlsQColor(quint32(p.einstellungen.lngEinstellungenFarbeFunktionen)));
        lblWinampSteuerungTitel->setPalette(farbe);
        QFont f = lblWinampSteuerungTitel->font();
        f.setUnderline(s.titelUnterstrichen);
        lblWinampSteuerungTitel->setFont(f);
    }
}

void frmMain::tmrBlinken_Timer()
{
    // While the timer runs, the label alternates each second, hidden and then shown, the showing
    // only while leiste_.steuerung holds.
    if (tmrBlinken.isActive() && !lblWinampSteuerungPosition->isHidden())
        lblWinampSteuerungPosition->hide();
    else if (leiste_.steuerung)
        lblWinampSteuerungPosition->show();
}

void frmMain::hscrlTrackPos_Change()
{
    // Values set by the poll arrive here with the flag clear and are ignored. Only user drags
    // seek.
    if (!positionsreglerGezogen_)
        return;
    WinAMP_SeekToPosition(p, hscrlTrackPos->value());
    positionsreglerGezogen_ = false;
}

void frmMain::cmdAbspielen_Click()
{
    besucht(cmdAbspielen);
    // The text is the state. "Spielen" sends play and switches to "Pause"; anything else sends
    // pause and switches back.
    if (cmdAbspielen->text() == QLatin1String("Spielen")) {
        WinAMP_SendCommandMessage(p, PlayerBefehlSpielen, false);
        cmdAbspielen->setText(QStringLiteral("Pause"));
    } else {
        WinAMP_SendCommandMessage(p, PlayerBefehlPause, false);
        cmdAbspielen->setText(QStringLiteral("Spielen"));
    }
    SchriftEinpassen(cmdAbspielen, cmdAbspielen->width());
    // Storing the new text in leiste_ keeps PlayerleisteAnwenden from seeing a difference until
    // the poll reports another one.
    leiste_.spielen = cmdAbspielen->text();
}

void frmMain::cmdAbspielenStopp_Click()
{
    besucht(cmdAbspielenStopp);
    // Stop is sent only when Winamp_Check reports the player, unlike PlayerBefehl, which sends
    // unconditionally.
    if (Winamp_Check(p, false))
        WinAMP_SendCommandMessage(p, PlayerBefehlStopp, false);
}

void frmMain::PlayerBefehl(LinkLabel* verweis, qint32 befehl)
{
    besucht(verweis);
    WinAMP_SendCommandMessage(p, befehl, false);
}

// Der Titel öffnet, nur bei sichtbarer Leiste, die Suche nach ihm.
void frmMain::lblWinampSteuerungTitel_Click()
{
    if (layout.playerTag != QLatin1String("1"))
        return;
    besucht(lblWinampSteuerungTitel);
    menüs->KontextMenüsAnpassen(true);
    if (QMenu* m = menüs->Menü(QStringLiteral("mnu_songkontext")))
        m->popup(QCursor::pos());
}

// --- Abspielen

void frmMain::PlayerAnschließen()
{
    p.player.BildAnzeigen = [this](const QString& pfad) { return BildAnzeigen(pfad); };
    p.player.HinweisAudioplayerZeigen = [this] { HinweiseAudioplayerZeigen(); };
    // setOverrideCursor stacks, so every call with true needs a matching call with false, or the
    // busy cursor stays.
    p.player.Beschäftigt = [](bool an) {
        if (an)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    abspielen = [this](const Feld<qint32>& einträge, bool anhängen, bool ausführen, bool leeren, const QString& programm) {
        AbspielOptionen o;
        o.anhängen = anhängen;
        o.ausführen = ausführen;
        o.leeren = leeren;
        o.programm = programm;
        AbspielenMediaPlayer(p, einträge, o);
    };
}

void frmMain::AuswahlAbspielen(bool anhängen, bool ausführen)
{
    const HauptfensterZustand& h = p.hauptfenster;
    if (h.AuswahlAnzahl < 1)
        return;
    // leeren is true only when not executing and PlaylisteLeeren is set. Appending with
    // PlaylisteLeeren set passes true; executing always passes false.
    abspielen(h.AuswahlEinträge, anhängen, ausführen, !ausführen && h.PlaylisteLeeren, QString());
}

void frmMain::cmdEintragAbspielen_Click()
{
    besucht(verweise.value(QStringLiteral("cmdEintragAbspielen")));
    AuswahlAbspielen(false, false);
}

void frmMain::cmdAnhängen_Click()
{
    besucht(verweise.value(QStringLiteral("cmdAnhängen")));
    AuswahlAbspielen(true, false);
}

void frmMain::cmdEintragAusführen_Click()
{
    besucht(verweise.value(QStringLiteral("cmdEintragAusführen")));
    AuswahlAbspielen(false, true);
}

void frmMain::cmdAudioplayerStarten_Click()
{
    besucht(verweise.value(QStringLiteral("cmdAudioplayerStarten")));
    // The hint appears only when the start succeeds and the setting equals 1.
    if (AudioplayerStarten(p) && p.einstellungen.intEinstellungenAudioplayerNachrichtZeigen == 1)
        HinweiseAudioplayerZeigen();
}

void frmMain::HinweiseAudioplayerZeigen()
{
    // Built once on first use and then reused, like the picture and execute-with dialogs below.
    if (!hinweiseAudioplayer)
        hinweiseAudioplayer = new frmHinweiseAudioplayer(p, this);
    hinweiseAudioplayer->Zeigen();
}

bool frmMain::BildAnzeigen(const QString& pfad)
{
    if (!bildAnzeige)
        bildAnzeige = new frmBildAnzeige(p, this);
    return bildAnzeige->BildAnzeigen(pfad);
}

void frmMain::AusführenMitZeigen()
{
    if (p.hauptfenster.AuswahlAnzahl < 1)
        return;
    if (!ausführenMit)
        ausführenMit = new frmAusführenMit(p, this);
    ausführenMit->Zeigen();
    // After the dialog, focus returns to the main window and its result list.
    activateWindow();
    lstSongs->setFocus();
}

void frmMain::cmdEintragAusführenMit_Click()
{
    besucht(verweise.value(QStringLiteral("cmdEintragAusführenMit")));
    AusführenMitZeigen();
}
