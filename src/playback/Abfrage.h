#pragma once
// Die Abfrage des Players alle 500 ms: Leiste zeigen oder verbergen, Titel,
// Zeit, Positionsregler und Knopf auf Stand halten, die Zeit in den letzten
// 15 Sekunden blinken lassen, die Statistik füttern und den Index regelmäßig
// speichern. Der Kern rechnet den Stand der Leiste; das Hauptfenster zeigt ihn.
#include <QString>

class Programm;
struct IndexDateiAnbindung;

// Was die Leiste des Players zeigt (fraLinks3 und ihre Steuerelemente).
struct PlayerleisteStand {
    bool sichtbar = false;   // fraLinks3, Tag "1"
    bool steuerung = false;  // Verweise, Beschriftungen und Regler
    qint32 reglerMaximum = 100;
    qint32 reglerWert = 1;
    QString positionstext = QStringLiteral("Titelposition");
    QString spielen = QStringLiteral("Spielen");  // cmdAbspielen
    QString titel = QStringLiteral("Audio-Player");  // lblWinampSteuerungTitel
    bool titelUnterstrichen = false;
    bool blinken = false;  // tmrBlinken an

    bool operator==(const PlayerleisteStand&) const = default;
};

// Ein Takt für die Leiste: nimmt, was die Runde des vorigen Takts über den
// Player erfuhr, gibt der Statistik den Titel und schickt die nächste Runde
// los; er wartet auf nichts. Ist die Runde noch unterwegs, bleibt die Leiste,
// wie sie ist. positionsreglerGezogen: der Benutzer zieht den Regler; er
// bleibt, wie er ist.
void PlayerleisteAbfragen(Programm& p, PlayerleisteStand& s, bool positionsreglerGezogen);

// Das regelmäßige Speichern: nach RegelmäßigSpeichernAlle Minuten seit dem
// letzten Speichern ein geänderter, geladener Index. hauptfensterFrei: keine
// lange Arbeit (Laden, Speichern, Hinzufügen …) läuft gerade; sonst wartet es
// auf den nächsten Takt, ebenso solange der Index gespeichert oder geladen
// wird (IndexBeschäftigt), auch wenn das Hauptfenster dabei frei ist.
void RegelmäßigSpeichern(Programm& p, IndexDateiAnbindung& a, bool hauptfensterFrei);

// Der Suchtext "mit diesem Namen" aus der Beschriftung des Titels:
// "Audio-Player - 'A - B' - [Erkannt]" ergibt "A B".
QString TitelSuchtext(const QString& beschriftung);
