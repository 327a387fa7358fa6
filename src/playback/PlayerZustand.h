#pragma once
// Der Zustand des Players: sein "Fenster" (die Busadresse des laufenden
// Players), die Fernsteuerung, die offene temporäre Playliste und die
// Abspielstatistik nach dem angezeigten Titel.
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class MprisPlayer;
class QFile;

struct PlayerZustand {
    PlayerZustand();
    ~PlayerZustand();

    // Die Busadresse des gefundenen Players, leer ohne. Jede Suche schreibt
    // sie; Nachrichten an eine Adresse, die es nicht mehr gibt, wirken nicht.
    QString PlayerFenster;
    // Die Fernsteuerung; fehlt sie, entsteht sie beim ersten Gebrauch auf dem
    // Sitzungsbus. Tests setzen eine auf ihrem eigenen Bus ein.
    std::unique_ptr<MprisPlayer> fernsteuerung;
    // So lange wartet die Suche nach einem eben gestarteten Player.
    int suchenWartenMs = 5000;

    // Der Ordner der temporären Playlisten; leer: der private Ordner des
    // Benutzers (TemporärerPlaylistenOrdner).
    QString playlistenOrdner;
    // Die Playliste zwischen Start und Übergabe: die Datei, offen, und ihr Pfad.
    std::unique_ptr<QFile> TemporärePlayliste;

    // Die Statistik nach dem Titel: der zuletzt übergebene Titel, seit wann er
    // angezeigt wird, ob er schon ausgewertet ist und ob er erkannt wurde.
    QString StatistikTitel;
    QDateTime StatistikTitelSeit;
    bool StatistikErledigt = false;
    bool TitelErkannt = false;

    // Was das Abspielen von den Fenstern braucht; das Hauptfenster trägt es
    // ein. Ohne Eintrag geschieht dort nichts.
    std::function<bool(const QString& pfad)> BildAnzeigen;
    std::function<void()> HinweisAudioplayerZeigen;  // frmHinweiseAudioplayer, modal
    std::function<void(bool)> Beschäftigt;            // Sanduhr am Hauptfenster
};

MprisPlayer& Fernsteuerung(PlayerZustand& z);

// Nach jedem Laden einer Indexdatei: der laufende Titel zählt im neuen Index
// noch einmal.
void PlayerTitelGezähltLöschen(PlayerZustand& z);
