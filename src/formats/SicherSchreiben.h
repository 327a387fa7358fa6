#pragma once
// Der eine Weg, auf dem eine Mediendatei ganz neu geschrieben wird: erst
// vollständig unter pfad + "-neu", dann auf die Platte gebracht und über das
// Original umbenannt. Bis zum Umbenennen bleibt das Original Byte für Byte,
// wie es war.
#include "platform/System.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// Der Name der Zwischendatei zu pfad.
QString NeuPfad(const QString& pfad);

// Die Meldungen der Tag-Schreiber, wenn ein Tag nicht gespeichert werden
// konnte; tag ist "ID3v1", "ID3v2" oder "Lyrics". Zugriffsfehler (55, 67 bis
// 70, 75) bekommen den Hinweis zu gesperrten Dateien.
QString TagSpeicherFehlerMeldung(const QString& tag, const QString& pfad, const Fehler& f, const QString& hinweis);
QString TagDateiFehltMeldung(const QString& tag, const QString& pfad);

// An welchem Schritt DateiSicherErsetzen gescheitert ist.
enum class SicherSchreibenSchritt { Keiner, Schreiben, Ersetzen };

struct SicherSchreibenErgebnis {
    Fehler fehler;
    SicherSchreibenSchritt schritt = SicherSchreibenSchritt::Keiner;
    explicit operator bool() const { return !fehler; }
};

// Ersetzt den Inhalt von pfad durch inhalt. Eine alte Zwischendatei wird
// vorher entfernt; die neue bekommt die Zugriffsrechte des Originals. Bei
// jedem Fehler wird die eigene Zwischendatei wieder entfernt.
// Für den Test eines anderen Programms, das die Datei zwischen dem Lesen und
// dem Umbenennen ändert: wird gerufen, wenn die Zwischendatei fertig ist.
using ErsetzenHalt = std::function<void()>;
SicherSchreibenErgebnis DateiSicherErsetzen(const QString& pfad, QByteArrayView inhalt, const ErsetzenHalt& halt = {});
