#pragma once
// Schreiben an Ort und Stelle (ID3v1, Lyrics3, ID3v2 mit Platz) über ein
// Journal im Datenordner. Vor dem Überschreiben liegen dort alte und neue
// Bytes des geänderten Teils, sicher auf der Platte. Bricht das Schreiben ab
// (Absturz, Stromausfall, Kill), nimmt das Nachholen es zurück, aber nur,
// wenn die Datei selbst beweist, dass sie noch so ist, wie das Schreiben sie
// ließ: Länge zwischen alter und neuer, jedes Byte des geänderten Teils alt
// oder neu (hinter der alten Länge neu oder 0), und der übrige Bereich, den
// der Schreiber unter der Sperre las, genau wie gelesen (eine Prüfsumme im
// Eintrag). Ganz neu heißt fertig. Alles andere hat ein anderes Programm
// geändert: die Datei bleibt, wie sie ist, der Eintrag wird beiseitegelegt
// und nie zurückgespielt. Was außerhalb des gelesenen Bereichs (im Audio)
// geändert wurde, beweist der Eintrag nicht; es bleibt neben einer Rücknahme
// stehen.
//
// Der Ordner hält je abgebrochenem Schreiben einen Eintrag ("offen-N"); ein
// Eintrag, der sich nicht zurückspielen lässt (Medium fehlt, Datei
// schreibgeschützt), hält nur seine eigene Datei auf. Ein Platz, der kein
// Eintrag sein kann (Verweis, harter Verweis ohne Eintrag, Ordner, Pipe,
// nicht lesbar, größer als jeder Eintrag), hält nichts auf und wird nie
// beschrieben: das Nachholen legt ihn ungelesen beiseite. Ein erledigter
// Eintrag wird mit Nullen überschrieben; hat sein Platz einen zweiten Namen
// (eine Sicherung des Datenordners), wird er nachgeholt und dann nur sein
// Name entfernt. Der Ordner und seine Plätze: JournalOrdner.h.
//
// Wer nachholt, wartet nie auf die Sperre des Journals: hält sie ein anderes
// Programm, schreibt es gerade, und sein Eintrag ist nicht liegengeblieben.
// Nur das Schreiben selbst (DateiEndeErsetzen, DateiBereichÜberschreiben)
// wartet auf sie, mit der Sperre seiner Datei schon in der Hand, und holt
// dann die Einträge seiner Datei nach, ohne Protokoll.
#include "formats/Bytes.h"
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
    Gesperrt, // ein anderes Programm hält die Datei gesperrt, länger als gewartet wird
    JournalGesperrt, // ein anderes Programm hält das Journal gesperrt (journal)
    FremderVerweis, // der Name ist ein Verweis, dem nicht gefolgt wird (verweis; Verweise.h)
};

struct OrtSchreibenErgebnis {
    OrtSchreibenFehlschlag art = OrtSchreibenFehlschlag::Keiner;
    ::Fehler fehler;
    QString journal {}; // bei JournalGesperrt: der Ordner des Journals
    QString verweis {}; // bei FremderVerweis: warum ihm nicht gefolgt wird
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
// dahinter liegende Bytes werden nicht berührt. Einem Verweis unter pfad
// folgt es nur, wenn er gegangen werden darf (Verweise.h), geprüft an der
// geöffneten Datei, bevor sie gesperrt wird; sonst bleibt sie unberührt
// (FremderVerweis). Zuerst sperrt es die Datei selbst (MediendateiSperren)
// und hält die Sperre bis zum letzten Byte: auch ein Programm mit einem
// anderen Datenordner und jedes Speichern der ganzen Datei schreibt nicht
// dazwischen. Hält sie ein anderes Programm länger, als
// gewartet wird, bleibt die Datei unberührt (Gesperrt); ein Dateisystem ohne
// Sperren schreibt ohne sie. Erst mit der Datei gesperrt nimmt es die Sperre
// des Journals und wartet auf sie, bis ein anderes Speichern fertig ist; so
// hält nie jemand das Journal, während er auf eine Datei wartet. Darunter
// holt es einen liegengebliebenen Eintrag derselben Datei nach; Länge und
// überschriebene Bytes müssen noch dem gelesenen Stand entsprechen, und der
// Pfad muss noch die gesperrte Datei nennen. Es schreibt nichts ins
// Protokoll. Lässt sich der Eintrag nicht sicher auf die Platte bringen (samt
// dem Namen eines neuen Platzes oder Ordners), wird die Datei nicht berührt.
// Scheitert das Schreiben, werden die alten Bytes zurückgeschrieben. Ist alles
// geschrieben, bekommt nachlesen die Datei, noch offen und gesperrt.
OrtSchreibenErgebnis DateiEndeErsetzen(const QString& journal, const QString& pfad, qint64 position,
    QByteArrayView bytes, const GelesenerStand& gelesen, const SchreibHalt& halt = {},
    const Nachlesen& nachlesen = {});
// Wie oben, aber die Bytes müssen ganz in der Datei liegen.
OrtSchreibenErgebnis DateiBereichÜberschreiben(const QString& journal, const QString& pfad, qint64 position,
    QByteArrayView bytes, const GelesenerStand& gelesen, const SchreibHalt& halt = {},
    const Nachlesen& nachlesen = {});

// Bekommt je Ereignis, das ins Protokoll gehört, eine Zeile (ohne Zeitstempel).
using JournalProtokoll = std::function<void(const QString&)>;

// Die Formen des Nachholens. Keine wartet; jede legt Plätze ohne Eintrag
// beiseite und leert verfälschte Einträge. Ein Eintrag, der sich nicht
// nachholen lässt, bleibt; der erste solche Fehler (oder ein Fehler beim
// Lesen des Journals) kommt zurück.
//
// Mit dem Ordner des Journals: schreibt ins Protokoll nur, wenn protokoll
// gesetzt ist. Alle Einträge (beim Start) …
::Fehler SchreibJournalNachholen(const QString& journal, const JournalProtokoll& protokoll = {});
// … oder nur die der Datei pfad (vor dem Lesen für ein neues Tag).
::Fehler SchreibJournalNachholen(const QString& journal, const QString& pfad, const JournalProtokoll& protokoll = {});

// Mit dem Journal des Programms: schreibt, was geschieht, ins Protokoll des
// Programms ("SchreibJournalNachholen: …"). Alle Einträge, beim Start; dazu
// ein Journal der früheren Form (eine Datei "schreibjournal"): es wird nicht
// zurückgespielt, sondern beiseitegelegt.
::Fehler SchreibJournalNachholen(Programm& p);
// Nur die Einträge der Datei pfad (der Tag-Editor, bevor er sie zeigt).
::Fehler SchreibJournalNachholen(Programm& p, const QString& pfad);

// Für einen Schreiber, bevor er die Datei liest: wie
// SchreibJournalNachholen(p, pfad), mit Protokoll. false, wenn ein Eintrag
// der Datei offen bleibt oder sich das Journal nicht lesen lässt; meldung
// sagt es dann (und nennt im zweiten Fall das Journal), und der Schreiber
// schreibt nichts.
bool OffenesSchreibenNachholen(Programm& p, const QString& pfad, QString& meldung);
