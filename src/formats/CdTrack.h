#pragma once
// Track-Dateien einer Audio-CD ("Track05.cda"): ihr Eintrag kommt aus dem
// Datensatz der CD, nicht aus der Datei.
#include "cdonline/CDDatensatz.h"
#include "common/IndexEintrag.h"

#include <QString>

class Programm;

// Füllt den Eintrag aus cd, dem aktuellen Datensatz, nachdem das Lesen der CD
// ihn für das Laufwerk der Datei gefüllt hat. Die Titelnummer steht im
// Dateinamen; ein ungültiger Name oder eine Nummer, die die CD nicht hat,
// kommt ins Protokoll und ergibt leere Texte. Mit variousErsetzen wird der
// Titel einer Sampler-CD ("Various") in Interpret und Titel geteilt.
IndexEintrag CDInfosLesen(
    Programm& p, const QString& pfad, IndexEintrag eintrag, const CDDatensatz& cd, bool variousErsetzen);
