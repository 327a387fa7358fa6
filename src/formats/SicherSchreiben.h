#pragma once
// Der eine Weg, auf dem eine Mediendatei ganz neu geschrieben wird: erst
// vollständig unter pfad + "-neu", dann auf die Platte gebracht und über das
// Original umbenannt. Bis zum Umbenennen bleibt das Original Byte für Byte,
// wie es war.
#include "platform/System.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

class Programm;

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
SicherSchreibenErgebnis DateiSicherErsetzen(const QString& pfad, QByteArrayView inhalt);

// Schreiben an Ort und Stelle geht über ein Journal im Datenordner: vor dem
// Überschreiben liegen dort die alten Bytes, sicher auf der Platte. Bricht das
// Schreiben ab (Absturz, Stromausfall), stellt SchreibJournalNachholen beim
// nächsten Start oder vor dem nächsten Schreiben den alten Stand her; die Datei
// ist danach alt oder ganz neu, nie gemischt.
// Der Pfad des Journals im Datenordner des Programms.
QString SchreibJournalPfad(const Programm& p);
// Spielt ein liegengebliebenes Journal zurück und entfernt es. Ein
// unvollständiges Journal (der Abbruch kam vor dem ersten Überschreiben) und
// eines, dessen Datei es nicht mehr gibt oder eine andere ist, wird nur
// entfernt. Fehler: das Journal bleibt, und kein Schreiben an Ort und Stelle
// beginnt, bis es zurückgespielt ist.
Fehler SchreibJournalNachholen(const QString& journal);
Fehler SchreibJournalNachholen(const Programm& p);

// Für den Test eines Abbruchs: wird gefragt, wenn die erste Hälfte der neuen
// Bytes geschrieben ist; true hält dort an wie ein Absturz (keine Rücknahme,
// das Journal bleibt).
using SchreibHalt = std::function<bool()>;

// Schreibt bytes ab position (0-basiert, höchstens die Dateilänge) bis zum
// Ende an Ort und Stelle; die Datei wächst, wenn nötig, wird aber nie kürzer.
// Davor liegende Bytes werden nicht berührt. Scheitert das Schreiben, werden
// die alten Bytes zurückgeschrieben und die alte Länge wiederhergestellt.
Fehler DateiEndeErsetzen(
    const QString& journal, const QString& pfad, qint64 position, QByteArrayView bytes, const SchreibHalt& halt = {});

// Überschreibt bytes ab position an Ort und Stelle; sie müssen in der Datei
// liegen, ihre Länge ändert sich nicht. Scheitert das Schreiben, werden die
// alten Bytes zurückgeschrieben.
Fehler DateiBereichÜberschreiben(
    const QString& journal, const QString& pfad, qint64 position, QByteArrayView bytes, const SchreibHalt& halt = {});
