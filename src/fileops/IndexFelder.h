#pragma once
// Die sechs Felder, die nur im Index stehen (Medium, Hinzufüge-Datum, letztes
// Abspielen, Abspiel-Anzahl, Benutzer-Daten, Qualität): für einen oder viele
// Einträge lesen, prüfen und schreiben.
#include "platform/Feld.h"

#include <QString>

#include <array>

class Programm;

inline const QString VerschiedeneInhalte = QStringLiteral("(Verschiedene Inhalte)");

using IndexFelderInhalt = std::array<QString, 6>;

// Die Überschriften der sechs Zeilen, in ihrer Reihenfolge.
const std::array<QString, 6>& IndexFelderNamen();

// Die Werte der ersten anzahl Einträge: ein Feld, in dem sie sich
// unterscheiden, wird "(Verschiedene Inhalte)"; bearbeiten ist der Pfad des
// einen Eintrags oder "n Dateien". false (nichts getan) ohne Einträge.
bool IndexFelderVorbereiten(const Programm& p, qint32 anzahl, const Feld<qint32>& einträge,
                            IndexFelderInhalt& inhalt, QString& bearbeiten);

// Die Meldung zur ersten ungültigen Zeile; leer, wenn alle gültig sind.
QString IndexFelderPrüfen(const IndexFelderInhalt& inhalt);

// Schreibt jede Zeile, die nicht "(Verschiedene Inhalte)" hält, in alle
// Einträge und markiert den Index als geändert. Ein Wert, der sich nicht
// speichern lässt, lässt sein Feld unverändert.
void IndexFelderSchreiben(Programm& p, const Feld<qint32>& einträge, const IndexFelderInhalt& inhalt);

// Schreibt die Zeilen in die gewählten Einträge und frischt die Ergebnisliste
// auf: nur ihre Zeilen (SucheNichtBeiTAGEditor = 1) oder die ganze Suche.
void IndexFelderÜbernehmen(Programm& p, const IndexFelderInhalt& inhalt);
