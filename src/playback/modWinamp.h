#pragma once
// Die Fernsteuerung des Audioplayers: ihn finden, starten, Befehle schicken,
// Status, Position und Länge lesen und den Titel aus seinem Fenstertext
// schneiden. Alles wartet nur kurz; ohne gefundenen Player tut jede Nachricht
// nichts und jede Abfrage liefert ihren leeren Wert.
#include <QString>

#include <optional>

class Programm;

// Die Statustexte der Statusabfrage; ohne Player ein leerer Text.
inline constexpr char16_t StatusSpielt[] = u"PLAYING";
inline constexpr char16_t StatusPause[] = u"PAUSED";
inline constexpr char16_t StatusGestoppt[] = u"STOPPED";

// abfrage: WM_USER mit lParam = code, sonst WM_COMMAND mit wParam = code.
void WinAMP_SendCommandMessage(Programm& p, qint32 code, bool abfrage);
// Nur für 0 ≤ sekunden ≤ die Länge, die der Player gerade meldet.
void WinAMP_SeekToPosition(Programm& p, qint64 sekunden);
// Sekunden; 0 ohne Player, -1 ohne Titel.
qint32 WinAMP_GetTrackLength(Programm& p);
qint32 WinAMP_GetTrackPosition(Programm& p);
QString WinAMP_GetStatus(Programm& p);
// 0..255; alles andere sendet nichts.
void WinampLautstärkeSetzen(Programm& p, qint32 lautstärke);
// -127..127; alles andere sendet nichts.
void WinAMP_SetBalance(Programm& p, qint32 balance);

// Ist ein Player eingestellt und läuft er? startenWennFehlt: sonst starten und
// bis suchenWartenMs auf ihn warten.
bool Winamp_Check(Programm& p, bool startenWennFehlt);
// Sucht den Player des Programms aus WinampPfad; warten: bis suchenWartenMs,
// mit Oberflächen-Ereignissen zwischen den Versuchen. Schreibt PlayerFenster.
bool WinampFensterSuchen(Programm& p, bool warten);
// Startet das Programm aus WinampPfad ohne Argumente; false, wenn es keines ist.
bool WinAMP_Start(Programm& p);

// Was ein Takt der Abfrage über den Player weiß: ob er läuft (wie
// Winamp_Check ohne Start), sein Status, Position und Länge in Sekunden und
// sein Titel, wie die Operationen oben sie gäben.
struct PlayerStand {
    bool gefunden = false;
    QString status;
    qint32 position = 0;
    qint32 länge = 0;
    QString titel;
};
// Die Abfrage fragt nie selbst und wartet nie: jeder Takt holt ab, was die
// Runde des vorigen Takts erfuhr (und schreibt PlayerFenster wie eine Suche),
// und schickt die nächste Runde los. nullopt: die Runde ist noch unterwegs
// oder galt einem anderen Programm; der Takt lässt dann alles, wie es ist.
std::optional<PlayerStand> PlayerStandAbholen(Programm& p);
void PlayerRundeStarten(Programm& p);

// Der Titel aus dem Fenstertext des Players; "" ohne Antwort.
QString WinampTitel(Programm& p, const QString& fenster);
// Der Schnitt selbst: eine führende Listennummer "12. " weg, ab " - " + Name
// des Players (ohne Rücksicht auf Groß- und Kleinschreibung) alles weg.
QString TitelAusFenstertext(const QString& text, const QString& playerName);
