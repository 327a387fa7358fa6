#pragma once
// Das Aussehen der Einstellungen im Hauptfenster, im Info-Fenster und im
// Fortschrittsfenster: die Steuerelemente nach ihrer Rolle für DesignAnwenden.
class Programm;
class frmMain;
class frmFortschritt;

void DesignAnwenden(Programm& p, frmMain& haupt, frmFortschritt* fortschritt = nullptr);
