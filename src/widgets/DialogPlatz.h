#pragma once
// Wo ein modales Fenster erscheint: mittig über dem Fenster, das es öffnete,
// jedes Mal an derselben Stelle (ein Klick, der einem Knopf gilt, soll nicht
// auf dem Nachbarn landen, nur weil der Fenstermanager anders platziert).
// Gilt für jedes modale Fenster des Programms, auch Meldungen und
// Standarddialoge. Ist kein Besitzer zu sehen (beim Start, bevor das
// Hauptfenster erscheint), steht es mitten auf dem Bildschirm. Ein Fenster mit
// eigenem Platz (mittig auf dem Bildschirm, ein Bildbetrachter) nimmt sich mit
// EigenenPlatzBehalten heraus.
#include <QRect>
#include <QSize>

class QWidget;

// Richtet die Regel einmal für die ganze Anwendung ein (die Qt-Seite der
// Oberflächen-Schnittstelle tut es); weitere Aufrufe tun nichts.
void ModaleFensterZentrieren();

// Das Fenster setzt seinen Platz selbst.
void EigenenPlatzBehalten(QWidget* fenster);

// Das Rechteck der Größe größe mittig über besitzer, ganz im Bildschirm, wo es
// hineinpasst (sonst an seiner linken oberen Ecke).
QRect MittigÜber(const QRect& besitzer, QSize größe, const QRect& bildschirm);
