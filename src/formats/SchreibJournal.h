#pragma once
// Schreiben an Ort und Stelle (ID3v1, Lyrics3, ID3v2 mit Platz) über ein
// Journal im Datenordner. Vor dem Überschreiben liegen dort alte und neue
// Bytes des Bereichs, sicher auf der Platte. Bricht das Schreiben ab (Absturz,
// Stromausfall, Kill), nimmt das Nachholen es zurück, aber nur, wenn die Datei
// selbst beweist, dass sie noch so ist, wie das Schreiben sie ließ: Länge
// zwischen alter und neuer, jedes Byte des Bereichs alt oder neu (hinter der
// alten Länge neu oder 0). Ganz neu heißt fertig. Alles andere hat ein anderes
// Programm geändert: die Datei bleibt, wie sie ist, der Eintrag wird
// beiseitegelegt und nie zurückgespielt.
//
// Der Ordner hält je abgebrochenem Schreiben einen Eintrag ("offen-N"); ein
// Eintrag, der sich nicht zurückspielen lässt (Medium fehlt, Datei
// schreibgeschützt), hält nur seine eigene Datei auf.
#include "platform/System.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

class Programm;

// Der Ordner des Journals im Datenordner des Programms; leer ohne Datenordner.
QString SchreibJournalPfad(const Programm& p);

// Was ein Schreiber las, bevor er die neuen Bytes baute: die Länge der Datei
// und die Bytes, die er überschreiben wird (ab position bis zum Ende der neuen
// Bytes, höchstens bis zum Dateiende).
struct GelesenerStand {
    qint64 länge = -1;
    QByteArray bytes;
};

// Liest Länge und Bytes ab position (kleiner 0: so viele Bytes vor dem Ende,
// höchstens bis zum Anfang) bis höchstens position + anzahl, aus einem
// einzigen Öffnen der Datei. nullopt mit fehler, wenn das nicht geht.
std::optional<GelesenerStand> StandLesen(const QString& pfad, qint64 position, qint64 anzahl, ::Fehler& fehler);

enum class OrtSchreibenFehlschlag {
    Keiner,
    Fehler, // fehler sagt, was
    Geändert, // die Datei ist nicht mehr, wie sie gelesen wurde
    Unvollendet, // ein früheres, abgebrochenes Schreiben derselben Datei steht aus; fehler ist der Grund
};

struct OrtSchreibenErgebnis {
    OrtSchreibenFehlschlag art = OrtSchreibenFehlschlag::Keiner;
    ::Fehler fehler;
    // Wie bei Fehler: true, wenn das Schreiben nicht gelang.
    explicit operator bool() const { return art != OrtSchreibenFehlschlag::Keiner; }
};

// Die Meldung für einen Tag-Schreiber (tag: "ID3v1", "ID3v2", "Lyrics").
QString OrtSchreibenMeldung(
    const QString& tag, const QString& pfad, const OrtSchreibenErgebnis& e, const QString& hinweis);

// Für den Test eines Abbruchs: wird gefragt, wenn die erste Hälfte der neuen
// Bytes geschrieben ist; true hält dort an wie ein Absturz (keine Rücknahme,
// der Eintrag bleibt).
using SchreibHalt = std::function<bool()>;

// Schreibt bytes ab position (0-basiert, höchstens die Dateilänge) an Ort und
// Stelle; die Datei wächst, wenn nötig, wird aber nie kürzer. Davor und
// dahinter liegende Bytes werden nicht berührt. Vorher, unter der Sperre des
// Journals: ein liegengebliebener Eintrag derselben Datei wird nachgeholt, und
// Länge und überschriebene Bytes müssen noch dem gelesenen Stand entsprechen.
// Scheitert das Schreiben, werden die alten Bytes zurückgeschrieben.
OrtSchreibenErgebnis DateiEndeErsetzen(const QString& journal, const QString& pfad, qint64 position,
    QByteArrayView bytes, const GelesenerStand& gelesen, const SchreibHalt& halt = {});
// Wie oben, aber die Bytes müssen ganz in der Datei liegen.
OrtSchreibenErgebnis DateiBereichÜberschreiben(const QString& journal, const QString& pfad, qint64 position,
    QByteArrayView bytes, const GelesenerStand& gelesen, const SchreibHalt& halt = {});

// Bekommt je Ereignis, das ins Protokoll gehört, eine Zeile (ohne Zeitstempel).
using JournalProtokoll = std::function<void(const QString&)>;

// Holt jeden liegengebliebenen Eintrag nach (beim Start). Ein Eintrag, der
// sich nicht nachholen lässt, bleibt; der erste solche Fehler kommt zurück.
// Schreibt ein anderes Programm gerade, wartet nichts: sein Eintrag ist nicht
// liegengeblieben.
::Fehler SchreibJournalNachholen(const QString& journal, const JournalProtokoll& protokoll = {});
// Nur die Einträge der Datei pfad (vor dem Lesen für ein neues Tag), ebenso
// ohne zu warten.
::Fehler SchreibJournalNachholen(const QString& journal, const QString& pfad, const JournalProtokoll& protokoll = {});

// Für einen Schreiber, bevor er die Datei liest: holt ihre Einträge nach.
// false, wenn einer offen bleibt; meldung sagt es dann, und der Schreiber
// schreibt nichts.
bool OffenesSchreibenNachholen(Programm& p, const QString& pfad, QString& meldung);

// Dasselbe mit dem Journal des Programms; was geschieht, kommt ins Protokoll.
// Beim Start auch ein Journal der früheren Form (eine Datei "schreibjournal"):
// es wird nicht zurückgespielt, sondern beiseitegelegt.
::Fehler SchreibJournalNachholen(Programm& p);
::Fehler SchreibJournalNachholen(Programm& p, const QString& pfad);
