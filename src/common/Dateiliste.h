#pragma once
// Einträge als Dateiliste (text/uri-list) für Zwischenablage und Ziehen.
#include "platform/Feld.h"

class Programm;
class QMimeData;

// Die Dateien der Einträge (ab Element 1, in ihrer Reihenfolge) als
// Dateiliste; nullptr, wenn keine Nummer einen Eintrag nennt.
QMimeData* DateilisteDaten(const Programm& p, const Feld<qint32>& einträge);
