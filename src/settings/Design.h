#pragma once
// DesignAnwenden: bringt Farben, Schrift und Verweisstil der Einstellungen in
// das Hauptfenster, das Info-Fenster und das Fortschrittsfenster. Das
// Info-Fenster legt es an, wenn es noch fehlt.
class Programm;
class frmMain;
class frmFortschritt;

void DesignAnwenden(Programm& p, frmMain& haupt, frmFortschritt* fortschritt = nullptr);
