#pragma once
// Der Test auf Doppelte des Hinzufügens: hat der Index oder der laufende
// Durchgang die Datei schon? Gleich ist derselbe Ort (Orte.h) auf demselben
// Medium; erst entscheidet der Pfad, dann nach Dateinamen gesuchte Einträge.
#include "index/Hinzufuegen.h"

#include <QString>

class Programm;

// Kann die Datei doppelt sein? Nur, wenn der Index Einträge hat oder der
// Durchgang denselben Pfad oder denselben Ort schon vorgemerkt hat; sonst
// braucht es keinen Blick auf das Medium.
bool DoppeltMöglich(Programm& p, const QString& pfad);

// Hat der Index oder der Durchgang die Datei schon, vom Medium im Laufwerk
// laufwerk (vorher mit WechselmediumVergleichenStarten gelesen)?
bool SchonDa(Programm& p, const QString& pfad, const QString& laufwerk);

// Verwirft, was nur für die Prüfungen eines Durchgangs gilt.
void PrüfungenVerwerfen(VorgemerkteDateien& v);
