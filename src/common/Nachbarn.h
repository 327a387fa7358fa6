#pragma once
// Anschlüsse an Teilsysteme, die noch nicht gebaut sind. Start und Hauptfenster
// rufen sie schon an den richtigen Stellen; die Ausbaustufen der Suche und der
// Ereignisse ersetzen diese leeren Rümpfe durch ihre Arbeit.
#include <QString>

class Programm;

// Fälligkeitsprüfung der Ereignisse (beim Start mit startModus: verpasste
// Ereignisse sammeln und zeigen). Kommt mit den Ereignissen.
inline void TerminePrüfen(Programm&, bool /*startModus*/, bool /*verpassteZeigen*/) {}
