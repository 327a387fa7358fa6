#pragma once
// Setzt die CD-Fenster ein: die Wahl unter mehreren Treffern und den
// CD-Daten-Dialog, der sich vor dem Hinzufügen einer Audio-CD zeigt.
// hauptfenster ist ihr Besitzer. Steht in der Fenster-Bibliothek.
class Programm;
class QWidget;

void CDFensterEinrichten(Programm& p, QWidget* hauptfenster);
