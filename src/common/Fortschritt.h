#pragma once
// Das Fortschrittsfenster, wie es die langen Arbeiten des Kerns führen: es
// erscheint nur mit StartBildschirm = 1. Ist es nicht (mehr) zu sehen, läuft
// die Arbeit ohne Fenster weiter, solange StartBildschirm 0 ist; sonst hat der
// Benutzer es geschlossen, und das zählt als Abbruch.
#include <QString>

#include <optional>

class Programm;

void FortschrittZeigenStarten(
    Programm& p, qint64 gesamt, bool abbrechbar, bool balken, bool vorgangsZeile, const QString& text);
// false = abgebrochen. Ein vorgang "-" lässt die Vorgangszeile, wie sie ist.
bool FortschrittZeigen(Programm& p, qint64 wert, const QString& vorgang);
void FortschrittZeigenBeenden(Programm& p);

// --- Anzeige des Fensters -------------------------------------------------
inline constexpr quint32 FortschrittGrau = 0x808080;
inline constexpr quint32 FortschrittGrün = 0x008000;

// Die Stufe der Prozentmarken (0..3) zu einem Prozentwert.
int FortschrittStufe(double prozent);
// Ob die Marke 0 ("0%"), 1 ("50%") oder 2 ("100%") in dieser Stufe erreicht (grün, fett) ist.
bool FortschrittMarkeErreicht(int stufe, int marke);
// Die neue Höhe der Füllung, wenn sie um mehr als 10 Twips wächst; sonst
// nullopt. Ohne Gesamtzahl (0) gibt es keinen Balken: nullopt und fehler.
std::optional<qint32> FortschrittFüllung(double wert, qint64 gesamt, qint32 balkenHöhe, qint32 füllHöhe,
                                         double* prozent, bool* fehler);
