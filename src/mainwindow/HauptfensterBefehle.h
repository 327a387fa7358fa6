#pragma once
// Die Befehlstabelle des Hauptfensters an einer Stelle: welcher Verweis,
// Menüpunkt und welche Taste was tut, und welche noch nicht gebaut sind.
class Befehlstabelle;
class Programm;
class frmMain;

void HauptfensterBefehleEintragen(Befehlstabelle& t, frmMain& f, Programm& p);
