#pragma once
// Setzt die CD-Fenster ein: die Wahl unter mehreren Treffern und den
// CD-Daten-Dialog, der sich vor dem Hinzufügen einer Audio-CD zeigt.
// hauptfenster ist ihr Besitzer. Steht in der Fenster-Bibliothek. Liefert den
// CD-Daten-Dialog, damit das Hauptfenster ihm die Textanzeige einträgt.
class Programm;
class QWidget;
class frmCDDaten;

frmCDDaten* CDFensterEinrichten(Programm& p, QWidget* hauptfenster);
