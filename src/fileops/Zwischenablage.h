#pragma once
// Einträge als Dateiliste (text/uri-list) über die Zwischenablage: kopieren,
// ausschneiden (die Einträge gehen aus dem Index, die Dateien bleiben) und
// einfügen (die Dateien der Liste kommen in den Index).
#include "common/Dateiliste.h"
#include "platform/Feld.h"
#include "platform/System.h"

#include <QtGlobal>

class Programm;
class QMimeData;

// Die Zwischenablage, wie die Dateifunktionen sie brauchen; die Fenster
// setzen sie mit QClipboard um, die Tests mit einer eigenen.
class DateiAblage {
public:
    virtual ~DateiAblage() = default;
    // Der Inhalt; nullptr, wenn sich die Ablage nicht lesen lässt.
    virtual const QMimeData* Lesen() = 0;
    // Legt die Daten ab (sie gehören danach der Ablage); false, wenn die
    // Ablage sie nicht angenommen hat.
    virtual bool Schreiben(QMimeData* daten) = 0;
};

// Der Fehler, den das Programm meldet, wenn sich die Zwischenablage nicht
// öffnen lässt: seine Nummer 521 und ihre Beschreibung.
Fehler AblageFehler();

enum class AblageFunktion : qint16 { Ausschneiden = 1, Kopieren = 2, Einfügen = 3 };

// Ausschneiden fragt erst; abgelehnt oder gescheitert bleibt alles, wie es war.
// true nach bestätigtem Ausschneiden, nach Kopieren und nach einem Einfügen;
// false nach einer Ablehnung, einem gemeldeten Fehler oder einer unbekannten
// Funktion.
bool ZwischenablageFunktionen(Programm& p, const Feld<qint32>& einträge, AblageFunktion funktion,
                              DateiAblage& ablage);
