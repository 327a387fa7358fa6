#pragma once
// Die CD-Funktionen liegen unter den Wechselmedien; was sie von den
// Laufwerken brauchen, tragen die Wechselmedien hier bei ihnen ein.
#include "formats/Medien.h"

class Programm;

void CDAnschließen(Programm& p);

// Liest die CD des Laufwerks (den Ordner einer Track-Datei) für den
// Medienleser: ohne Abfrage und Anzeige, mit dem Datensatz, den sie schon hat.
const CDDatensatz& CDFürTrackDateien(Programm& p, const QString& laufwerk);
