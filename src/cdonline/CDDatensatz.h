#pragma once
// Der Datensatz einer Audio-CD: Kennung, Texte, Titel und Zeiten ihrer Tracks.
// Ein frisch gebauter Datensatz ist der leere (jeder Text leer, jede Zahl 0);
// das Programm hält einen als den aktuellen.
#include "platform/Feld.h"

#include <QString>

struct CDDatensatz {
    // Element i der vier Felder gehört zu Track i. Das Lesen füllt eines über
    // den letzten Track hinaus, daher höchstens 99 Tracks.
    static constexpr qsizetype feldGröße = 100;

    QString DiscID; // CDDB-Kennung: 8 hexadezimale Ziffern, klein
    QString Laufwerk; // womit das Lesen aufgerufen wurde
    QString Protokoll; // Austauschprotokoll, Zeilen mit CR LF
    QString Befehl; // der letzte CDDB-Befehl
    QString BasisURL;
    QString Hello;
    QString Album;
    QString Interpret;
    QString Kategorie; // CDDB-Kategorie
    qint16 ID3Genre = 0; // Genre-Code + 1; 0 = keins
    qint32 Länge = 0; // Sekunden
    QString Jahr;
    QString Erweitert; // erweiterte Angaben, Zeilen mit CR LF
    qint16 TitelAnzahl = 0;
    Feld<QString> Titel = Feld<QString>(feldGröße);
    Feld<qint32> Dauer = Feld<qint32>(feldGröße); // Sekunden
    Feld<qint32> Offset = Feld<qint32>(feldGröße); // Frames (75 je Sekunde), Vorlauf eingeschlossen
    Feld<qint32> Frames = Feld<qint32>(feldGröße); // Frame-Anteil (0 bis 74) des Track-Anfangs
    qint32 LeadOut = 0; // Frames
    QString Xmcd; // der zuletzt gelesene oder gebaute xmcd-Text

    bool operator==(const CDDatensatz&) const = default;
};
