#pragma once
// Der eine Weg, auf dem Einträge gespielt, an die Playliste des Players
// gehängt oder mit einem Programm ausgeführt werden: Audio über temporäre
// Playlisten an den Player, Bilder in die Bildanzeige, andere Dateien an ihr
// Programm.
#include "platform/Feld.h"

#include <QString>

class Programm;

struct AbspielOptionen {
    bool anhängen = false;   // an die Playliste des Players statt spielen
    bool ausführen = false;  // jede Datei mit einem Programm öffnen
    bool leeren = false;     // vor der ersten Audiodatei die Playliste des Players leeren
    QString programm;        // beim Ausführen: leer = das Programm, das der Desktop vorsieht
};

// false nur, wenn der Benutzer die Frage vor mehr als zehn Dateien verneint.
bool AbspielenMediaPlayer(Programm& p, const Feld<qint32>& einträge, const AbspielOptionen& o);

// Eine Wiedergabe: Abspieldatum jetzt, Anzahl + 1, Index geändert.
void AbspielenZählen(Programm& p, qint32 eintrag);

// Der Verweis "Player starten": startet das Programm aus WinampPfad. Fehlt es,
// eine Meldung und false; sonst true (dann folgt der Hinweis auf den Player).
bool AudioplayerStarten(Programm& p);

// "Ausführen mit": ist der Pfad ein Programm? Sonst eine Meldung und false.
bool AusführenMitPrüfen(Programm& p, const QString& programm);
