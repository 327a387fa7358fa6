#pragma once
// AutoTAG: die Tag-Felder einer Datei aus ihrem Pfad. Entweder nach einem
// Format aus Variablen in "%"-Zeichen und Trennern ("/%Interpret%/%Album%/
// %Titelnummer% - %Titel%"), das vom Ende des Pfads her angelegt wird, oder mit
// "%Automatik%", die den Pfad in Wörter zerlegt und sie mit den Interpreten
// und Alben der übrigen Einträge vergleicht. Gearbeitet wird nur am Eintrag im
// Speicher; Zeigen und Speichern sind Sache des Tag-Editors.
//
// Pfade trennen ihre Ordner mit "/". Ein "\" in einem Format (die
// eingebauten Formate und alte Listen schreiben es so) steht für denselben
// Ordnertrenner.
#include "platform/Feld.h"

#include <QString>

class Programm;
struct EinstellungenZustand;
struct IndexEintrag;

// Zerlegt ein Format in die Variablen 1..anzahl und die Trenner
// 1..anzahl + 1 (Trenner i steht vor Variable i, der letzte ist das eine
// Zeichen nach der letzten Variable); alle ohne Leerzeichen an den Enden.
// false für ein Format ohne oder mit ungerader Zahl von "%".
bool FormatLesen(const QString& format, Feld<QString>& variablen, Feld<QString>& trenner, qint32& anzahl);

// Die Anfangsposition (ab 1) des letzten Vorkommens von suchen in text, das
// an oder vor grenze beginnt; 0, wenn es keins gibt. Überlappende Vorkommen
// zählen. Ein leerer Suchtext steht an jeder Stelle.
qint32 LetzteFundstelle(qint32 grenze, const QString& text, const QString& suchen, Qt::CaseSensitivity vergleich);

// Welche Tag-Versionen AutoTAG füllt.
enum class AutoTagAuswahl : qint16 { Beide = 0, NurID3v1 = 1, NurID3v2 = 2 };

// Füllt ergebnis aus quelle und den im Pfad erkannten Werten. false: eine
// Meldung wurde gezeigt, ergebnis gilt nicht.
bool AutoTagVersuchen(Programm& p, const QString& pfad, const QString& format, IndexEintrag& ergebnis,
    const IndexEintrag& quelle, AutoTagAuswahl auswahl);
