#pragma once
// Das Fortschrittsfenster, wie es die langen Arbeiten des Kerns führen: es
// erscheint nur mit StartBildschirm = 1. Ist es nicht (mehr) zu sehen, läuft
// die Arbeit ohne Fenster weiter, solange StartBildschirm 0 ist; sonst hat der
// Benutzer es geschlossen, und das zählt als Abbruch.
#include <QString>

class Programm;

void FortschrittZeigenStarten(
    Programm& p, qint64 gesamt, bool abbrechbar, bool balken, bool vorgangsZeile, const QString& text);
// false = abgebrochen. Ein vorgang "-" lässt die Vorgangszeile, wie sie ist.
bool FortschrittZeigen(Programm& p, qint64 wert, const QString& vorgang);
void FortschrittZeigenBeenden(Programm& p);
