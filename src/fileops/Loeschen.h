#pragma once
// Die Dateien von Einträgen löschen, in den Papierkorb verschieben oder nicht
// berühren, und danach auf Wunsch die Einträge aus dem Index entfernen. Was
// der Benutzer nicht weggeben wollte oder was nicht gelang, bleibt: die Datei
// und ihr Eintrag.
#include "platform/Feld.h"

#include <QString>

class Programm;

enum class LöschModus : qint16 { NurIndex = 0, Löschen = 1, Papierkorb = 2 };

// Bearbeitet die Einträge (ab Element 1) nach modus und entfernt sie danach
// mit entfernen aus dem Index. Die Elemente der Einträge, die im Index
// bleiben müssen, werden 0: eine Datei, die nicht gelöscht oder nicht in den
// Papierkorb verschoben wurde, und nach "Abbrechen" alle übrigen. Eine
// übersprungene Datei (Medium fehlt, auf festem Laufwerk nicht da) bleibt
// unberührt, ihr Eintrag geht.
void DateienLöschen(Programm& p, Feld<qint32>& einträge, LöschModus modus, bool entfernen);

// Verschiebt die erreichbaren Dateien der Einträge in den Papierkorb des
// Desktops, meldet die, die bleiben mussten, und bietet an, leer gewordene
// Ordner zu entfernen. Nach "Abbrechen" werden die nicht gesammelten
// Elemente 0.
void DateiInPapierkorb(Programm& p, Feld<qint32>& einträge);

// Die gewählten Einträge (AuswahlEinträge 1 bis AuswahlAnzahl) als eigene
// Liste: das Löschen und Entfernen ändert die Auswahl, während es sie liest.
Feld<qint32> GewählteEinträge(const Programm& p);
