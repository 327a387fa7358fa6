#pragma once
// Die Programm-Optionen aus dem Hauptfenster: der Dialog entsteht beim ersten
// Gebrauch als Kind des Hauptfensters und bekommt hier, was er über seiner
// Schicht braucht (Indexdialoge, Aussehen, Suche, Neueinlesen, Lieblings-Genre).
class Programm;
class frmMain;
class frmOptionen;

frmOptionen& OptionenDialog(frmMain& haupt, Programm& p);

// "Optionen" und "Optionen..." im Tray-Menü: füllen, Seite "Allgemeines", modal zeigen.
void OptionenZeigen(frmMain& haupt, Programm& p);
