#pragma once
// Anschlüsse an Teilsysteme, die noch nicht gebaut sind. Start und Hauptfenster
// rufen sie schon an den richtigen Stellen; die Ausbaustufen der Suche und des
// Players ersetzen diese leeren Rümpfe durch ihre Arbeit.
#include <QString>

class Programm;

// Ein Takt der 500-ms-Abfrage des Players (tmrScrollUpdate): Player, Statistik,
// zeitgesteuertes Speichern. Kommt mit dem Player.
inline void PlayerAbfrageTakt(Programm&) {}
