/*
 * Remote-controls the external player through MprisPlayer. Each command or query becomes a message
 * with a code sent to the player window stored in p.player.PlayerFenster, and the numeric answers
 * are turned into status text, seconds or a title. Winamp_Check and WinampFensterSuchen find that
 * window by the program's file name, and can start the program first. PlayerRundeStarten and
 * PlayerStandAbholen split one poll into a start and a later collection, and the collection also
 * replaces the stored window. While no window is known, Senden sends nothing and answers 0.
 */
#include "modWinamp.h"

#include "PlayerZustand.h"
#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "platform/MprisPlayer.h"
#include "platform/Shell.h"
#include "platform/UiPort.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <limits>

namespace {

qint64 Senden(Programm& p, quint32 nachricht, qint64 wParam, qint64 lParam)
{
    if (p.player.PlayerFenster.isEmpty())
        return 0;
    return Fernsteuerung(p.player).NachrichtSenden(p.player.PlayerFenster, nachricht, wParam, lParam);
}

// Der Name, unter dem der Player auf dem Bus steht: der Dateiname seines Programms.
QString ProgrammName(const Programm& p)
{
    return QFileInfo(p.einstellungen.strEinstellungenWinampPfad).fileName();
}

QString StatusText(qint64 antwort)
{
    // An answer of 1 means playing and 3 means paused. Every other value, including the 0 that
    // Senden returns without a window, reads as stopped.
    switch (antwort) {
    case 1:
        return QString::fromUtf16(StatusSpielt);
    case 3:
        return QString::fromUtf16(StatusPause);
    default:
        return QString::fromUtf16(StatusGestoppt);
    }
}

qint32 Sekunden(qint64 ms)
{
    // -1 passes through unchanged. Any other value drops its milliseconds, for example 61999 gives
    // 61.
    return static_cast<qint32>(ms == -1 ? -1 : ms / 1000);
}

// Die Stelle in der Playliste steht vor dem Titel, und der Schnitt nimmt sie
// wieder weg: er schneidet nur bei einem Text, der mit einer Ziffer beginnt.
// Ob sie da ist, zählt darum nur bei einem Titel, der selbst mit einer Ziffer
// beginnt: ohne sie schnitte der Schnitt dessen Anfang ab.
bool StelleÄndertDenTitel(const QString& titel)
{
    return !titel.isEmpty() && titel.front() >= u'0' && titel.front() <= u'9';
}

} // namespace

void WinAMP_SendCommandMessage(Programm& p, qint32 code, bool abfrage)
{
    // A query sends the user message with the code in lParam. A command sends the command message
    // with the code in wParam.
    if (abfrage)
        Senden(p, PlayerNachrichtBenutzer, 0, code);
    else
        Senden(p, PlayerNachrichtBefehl, code, 0);
}

void WinAMP_SeekToPosition(Programm& p, qint64 sekunden)
{
    // Targets below 0 or beyond the reported length are ignored. For example, 300 on a 240-second
    // track sends nothing.
    if (p.player.PlayerFenster.isEmpty() || sekunden < 0 || sekunden > WinAMP_GetTrackLength(p))
        return;
    // The target is sent in milliseconds and must fit a signed 32-bit value. For example, 2147484
    // seconds would be 2147484000, above 2147483647, so nothing is sent.
    if (sekunden * 1000 > std::numeric_limits<qint32>::max())
        return;
    Senden(p, PlayerNachrichtBenutzer, sekunden * 1000, PlayerAbfrageSpringen);
}

qint32 WinAMP_GetTrackLength(Programm& p)
{
    // This is the position query with wParam 1. Its answer is used as is, unlike the position,
    // which goes through Sekunden.
    return static_cast<qint32>(Senden(p, PlayerNachrichtBenutzer, 1, PlayerAbfragePosition));
}

qint32 WinAMP_GetTrackPosition(Programm& p)
{
    return Sekunden(Senden(p, PlayerNachrichtBenutzer, 0, PlayerAbfragePosition));
}

QString WinAMP_GetStatus(Programm& p)
{
    // Without a window the status is empty rather than the stopped text, so "no player" and
    // "stopped" stay distinguishable.
    if (p.player.PlayerFenster.isEmpty())
        return {};
    return StatusText(Senden(p, PlayerNachrichtBenutzer, 0, PlayerAbfrageStatus));
}

void WinampLautstärkeSetzen(Programm& p, qint32 lautstärke)
{
    // Volumes outside 0..255 are ignored, not clamped.
    if (lautstärke < 0 || lautstärke > 255)
        return;
    Senden(p, PlayerNachrichtBenutzer, lautstärke, PlayerAbfrageLautstärke);
}

void WinAMP_SetBalance(Programm& p, qint32 balance)
{
    if (balance < -127 || balance > 127)
        return;
    // Links liegt oberhalb von 127: -1 wird 254, -127 wird 128.
    Senden(p, PlayerNachrichtBenutzer, balance < 0 ? balance + 255 : balance, PlayerAbfrageBalance);
}

bool Winamp_Check(Programm& p, bool startenWennFehlt)
{
    if (ProgrammName(p).isEmpty())
        return false;
    // A single search without waiting comes first. The program is launched only if that fails and
    // starting is allowed, and only then is the search repeated with waiting.
    if (WinampFensterSuchen(p, false))
        return true;
    if (startenWennFehlt && WinAMP_Start(p))
        return WinampFensterSuchen(p, true);
    return false;
}

bool WinampFensterSuchen(Programm& p, bool warten)
{
    const QString name = ProgrammName(p);
    QElapsedTimer seit;
    seit.start();
    // Each try overwrites PlayerFenster, so a failed search also clears an old window. Without
    // warten there is exactly one try. With it, tries repeat every 50 ms until the window is found
    // or suchenWartenMs have passed.
    for (;;) {
        p.player.PlayerFenster = Fernsteuerung(p.player).FensterSuchen(name);
        if (!p.player.PlayerFenster.isEmpty())
            break;
        p.ui.EreignisseVerarbeiten();
        if (!warten || seit.elapsed() >= p.player.suchenWartenMs)
            break;
        // Ein eben gestarteter Player braucht einen Moment bis auf den Bus.
        QThread::msleep(50);
    }
    return !p.player.PlayerFenster.isEmpty();
}

bool WinAMP_Start(Programm& p)
{
    const QFileInfo programm(p.einstellungen.strEinstellungenWinampPfad);
    // Only an existing executable file is started. The start counts as successful when Starten
    // returns a value above 0.
    if (!programm.isFile() || !programm.isExecutable())
        return false;
    return p.shell.Starten(programm.absoluteFilePath(), {}, nullptr) > 0;
}

std::optional<PlayerStand> PlayerStandAbholen(Programm& p)
{
    // Ohne eingestelltes Programm sucht auch Winamp_Check nicht.
    const QString name = ProgrammName(p);
    if (name.isEmpty())
        return PlayerStand();
    const std::optional<PlayerAntworten> a = Fernsteuerung(p.player).RundeAbholen();
    // No collected round, or a round collected for another program name (for example after the
    // path setting changed), gives no state at all.
    if (!a || a->programmName != name)
        return std::nullopt;
    // The round's window replaces the stored one, even when it is empty.
    p.player.PlayerFenster = a->fenster;
    PlayerStand s;
    s.gefunden = !a->fenster.isEmpty();
    if (!s.gefunden)
        return s;
    s.status = StatusText(AbfrageAntwort(*a, 0, PlayerAbfrageStatus));
    s.position = Sekunden(AbfrageAntwort(*a, 0, PlayerAbfragePosition));
    s.länge = static_cast<qint32>(AbfrageAntwort(*a, 1, PlayerAbfragePosition));
    const QString text = FensterText(*a);
    // The player name is passed only when there is window text to trim.
    s.titel = TitelAusFenstertext(text, text.isEmpty() ? QString() : a->name);
    return s;
}

void PlayerRundeStarten(Programm& p)
{
    const QString name = ProgrammName(p);
    if (!name.isEmpty())
        Fernsteuerung(p.player).RundeStarten(name, StelleÄndertDenTitel);
}

QString WinampTitel(Programm& p, const QString& fenster)
{
    if (fenster.isEmpty())
        return {};
    MprisPlayer& player = Fernsteuerung(p.player);
    const QString text = player.FensterText(fenster);
    return TitelAusFenstertext(text, text.isEmpty() ? QString() : player.FensterName(fenster));
}

QString TitelAusFenstertext(const QString& text, const QString& playerName)
{
    QString titel = text;
    // Worked example: "12. 7 Days - Artist - Winamp" with the player name "Winamp". It starts with
    // a digit, so everything up to the first ". " is removed, leaving "7 Days - Artist - Winamp".
    // Then the first " - Winamp", matched without regard to case, cuts it to "7 Days - Artist". A
    // digit-led text without ". " is kept whole.
    if (StelleÄndertDenTitel(titel)) {
        const qsizetype punkt = titel.indexOf(QStringLiteral(". "));
        if (punkt >= 0)
            titel.remove(0, punkt + 2);
    }
    if (!playerName.isEmpty()) {
        const qsizetype ende = titel.indexOf(QStringLiteral(" - ") + playerName, 0, Qt::CaseInsensitive);
        if (ende >= 0)
            titel.truncate(ende);
    }
    return titel;
}
