#pragma once
// DesignAnwenden: bringt Farben, Schrift und Verweisstil der Einstellungen in
// die Fenster. Die Fenster liegen über dieser Schicht: jedes nennt seine
// Steuerelemente nach ihrer Rolle, und hier steht, welche Einstellung zu
// welcher Rolle gehört.
#include <QCursor>
#include <QList>

#include <functional>

class Flaeche;
class QLabel;
class QWidget;
struct EinstellungenZustand;

struct DesignZiele {
    QCursor verweisCursor;
    QList<QLabel*> verweise;                 // Verweisfarbe, Unterstreichung, Hand
    QList<QWidget*> nurVerweisCursor;        // Bilder, die wie Verweise klicken
    QList<QWidget*> hintergründe;            // Grund der Aufgabenbereiche
    QList<QWidget*> listen;                  // Text und Grund der Listen und Eingaben
    QList<QWidget*> suchfelder;              // Eingaben auf dem Grund der Aufgabenbereiche
    QList<QWidget*> listenFlächen;           // Grund in der Farbe der Listen
    QWidget* ergebnisliste = nullptr;        // bekommt die Schrift der Liste
    std::function<void()> auswahlAnzeigen;   // die Beschreibung neu, nach der Schrift
    QList<QLabel*> beschreibungen;
    QList<QLabel*> funktionsÜberschriften;   // in der Farbe der Verweise
    QList<QLabel*> überschriften;
    QList<Flaeche*> überschriftFlächen;
    QList<Flaeche*> rahmen;
    QList<QWidget*> rahmenFlächen;
};

void DesignAnwenden(const EinstellungenZustand& e, const DesignZiele& z);
