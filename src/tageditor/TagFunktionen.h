#pragma once
// Die Funktionen des Tag-Editors: eine Funktion (Vertauschen, Schreibweise,
// AutoTAG, Tags kopieren oder entfernen …) auf die gezeigte Datei oder der
// Reihe nach auf alle Dateien des Editors. Bei mehreren Dateien speichert der
// Lauf vor jeder Datei, was die Funktion an der vorigen änderte; die letzte
// bleibt mit den Änderungen in den Feldern stehen, bis der Editor sie speichert.
#include "tageditor/AutoTag.h"

#include <QString>
#include <QStringList>

class Programm;
struct TagEditorFenster;

// Die Funktionen in der Reihenfolge der Liste. Der Text entscheidet, was geschieht.
QStringList TagFunktionsNamen();
// Die Ziele (0..7) und was jedes einschaltet.
QStringList TagFunktionsZiele();

struct TagFunktionsZiel {
    bool id3v1 = false;
    bool id3v2 = false;
    bool lyrics = false;
    bool alleDateien = false;
    AutoTagAuswahl autoTag = AutoTagAuswahl::Beide;
};
// Ein Ziel nach seiner Zeile; ohne Ziel (-1) ist alles aus.
TagFunktionsZiel TagFunktionsZielAus(qint32 zeile);

// Ein Lauf mit der Funktion und dem Ziel, die in den Listen gewählt sind
// (f.cboFunktionGewählt als Text, f.cboFunktionTAGGewählt als Zeile).
void FunktionAusführen(Programm& p, TagEditorFenster& f);

// "Zahl aus Kommentar in Titelnummer": die letzte Folge von Ziffern im Text; leer ohne Ziffer.
QString LetzteZiffernfolge(const QString& text);
