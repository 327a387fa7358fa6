#pragma once
// ID3v2-Tags der Versionen 2.2, 2.3 und 2.4 lesen: achtzehn Frames in eigene
// Glieder, die Bewertung aus POPM, auf Wunsch alle übrigen Frames roh für den
// Schreiber.
#include "common/IndexEintrag.h"
#include "platform/System.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <algorithm>
#include <span>

class Bytequelle;
class Programm;

// Was das Größenfeld eines Tags (vier Bytes zu sieben Bits) höchstens sagt:
// so viele Bytes folgen dem Kopf höchstens, knapp 256 MiB.
inline constexpr qint32 id3v2GrößterInhalt = (1 << 28) - 1;

// Die Länge des Tags, das mit diesen zehn Kopfbytes beginnt (Kopf, Inhalt und
// Fuß); 0, wenn sie kein gültiger ID3v2-Kopf sind.
qint64 Id3v2TagLänge(QByteArrayView kopf);
// Ob der Tag mit diesem Kopf einen Fuß aus zehn Bytes trägt (nur v2.4).
bool Id3v2MitFuß(QByteArrayView kopf);

// Ob der Leser die Frames ohne eigenes Glied roh in Tag_ID3v2_Rest legt
// (Lesen) oder dort nur vermerkt, dass es welche gibt (Vermerken: ein
// Leerzeichen, wie bei v2.2). Sonst und beim Vermerken liest er von ihnen nur
// den Kopf (ein Bild kann groß sein).
enum class RohFrames { Überspringen, Lesen, Vermerken };

// Ein Frame des Tags für einen Schreiber, wie er im Tag steht (bei einem ganz
// entsynchronisierten Tag nach dem Entsynchronisieren).
struct Id3v2Frame {
    QByteArray kopf;   // 10 Bytes, bei v2.2 sechs
    QByteArray inhalt; // mit den Zusätzen seiner Flags
    // Das Glied, dessen Feld dieser Frame ausmacht: jeder Frame seiner
    // Kennung, auch einer, den der Leser nicht lesen kann; beim Kommentar und
    // der Adresse nur die ohne fremde Beschreibung (der Leser entscheidet das);
    // beim Jahr in einem v2.3-Tag auch ein TDRC, dessen Jahr er zeigen kann.
    // daten: der Inhalt ohne die Zusätze der Flags (bei Frames mit Glied,
    // POPM und TDRC).
    IndexText IndexEintrag::*glied = nullptr;
    QByteArray daten;
    // Das Glied, das ein Frame dieser Kennung füllt, ob er zum Feld gehört
    // oder nicht; gezeigt: der Frame, dessen Wert im Eintrag steht;
    // unlesbar: verschlüsselt, nicht zu entpacken oder über den Vorrat des
    // Lesens hinaus gepackt, ohne daten.
    IndexText IndexEintrag::*art = nullptr;
    bool gezeigt = false;
    bool unlesbar = false;
};

// Wie viele Bytes ein Lesen eines Tags entpacken darf, und ein Speichern mit
// allem Lesen und Umwandeln darin. Jedes Entpacken zählt, was es ergab; ein Frame,
// der nicht mehr hineinpasst, bleibt ungelesen und gepackt. So kostet ein Tag
// aus lauter gepackten Frames Sekunden und einige hundert MB, keine Minuten
// und Gigabytes.
class Entpackvorrat {
public:
    // 64 MiB: ein großes gepacktes Bild (ein PNG von 3000 x 3000 Punkten hat
    // 10 bis 25 MiB) und die Texte daneben haben Platz.
    static constexpr qint64 vorgabe = qint64(64) << 20;
    // Was ein neuer Vorrat hält: vorgabe, außer ein Test setzte weniger.
    static qint64 anfang();
    Entpackvorrat()
        : übrig_(anfang())
    {
    }
    explicit Entpackvorrat(qint64 bytes)
        : übrig_(bytes)
    {
    }
    qint64 übrig() const { return übrig_; }
    void verbrauchen(qint64 bytes) { übrig_ -= std::clamp<qint64>(bytes, 0, übrig_); }

private:
    qint64 übrig_;
};
// Für Tests: was ein neuer Vorrat hält, statt Entpackvorrat::vorgabe; so
// überschreitet ein Test die Grenze mit wenigen Bytes. 0 stellt die Vorgabe
// wieder her.
void Id3v2EntpackvorratSetzen(qint64 bytes);

// Was ein Schreiber aus dem Tag der Datei übernimmt: alle Frames in
// Tag-Reihenfolge, mit der Version des Tags (0 ohne Tag).
struct Id3v2Rohdaten {
    int version = 0;
    // Der Kopf eines v2.4-Tags sagt Entsynchronisation an: sie gilt für jeden
    // Frame, und die Frames stehen hier noch entsynchronisiert.
    bool unsynchron = false;
    QList<Id3v2Frame> frames;
    // Woraus das Lesen entpackt und danach die Umwandlung derselben Frames
    // (V23Form); was übrig ist, steht hier. Ein neues Lesen in dieselben
    // Rohdaten leert alles andere, den Vorrat nicht: ein Speichern hat einen.
    Entpackvorrat vorrat;
};

// Ein Frame mit eigenem Glied.
struct Id3v2Zuordnung {
    const char* kennung;
    IndexText IndexEintrag::*glied;
};
// Die achtzehn v2.3-Frames mit eigenem Glied, in fester Reihenfolge: so
// schreibt der Schreiber neue Frames.
std::span<const Id3v2Zuordnung> Id3v2Glieder();
// Das Glied, das ein Frame dieser Kennung (v2.3 und v2.4) füllt; nullptr für
// die übrigen, auch POPM.
IndexText IndexEintrag::*Id3v2Glied(QByteArrayView kennung);
// Die Bewertung, die keine ist (Tag_ID3v2_Qualität). Im POPM steht dafür 0,
// was der Standard "unbekannt" nennt, bei jedem Besitzer.
inline constexpr quint8 Id3v2OhneBewertung = 128;
// Ob der Inhalt eines POPM der eigene ist (der Besitzer, den der Schreiber einträgt).
bool Id3v2EigeneBewertung(QByteArrayView daten);

// Ein Größenfeld aus 4 Bytes (syncsafe, wenn einfach nicht gilt und kein Byte
// das oberste Bit trägt; sonst big-endian) oder 3 Bytes (big-endian). false
// bei weniger als 3 Bytes oder einem Wert über 2^31 - 1; wert ist dann 0.
bool Mp3TAGLesenV2GrößeLesen(QByteArrayView bytes, qint32& wert, bool einfach);

// Sucht das erste "ID3" in den ersten suchBytes Bytes (<= 0: die ganze Datei)
// und liest das Tag von dort in den Eintrag; leert den ID3v2-Teil vorher.
// Ohne TYER kommt das Jahr aus den ersten vier Ziffern von TDRC.
// true: kein Tag in den durchsuchten Bytes, oder das Tag wurde gelesen.
// false: unbekannte Version, eine Größe über id3v2GrößterInhalt, ein
// beschädigter erweiterter Kopf, oder ein Fehler; nur ein Fehler (Lesefehler,
// Tag über das Dateiende) setzt fehler. Das Suchfenster gilt dem Anfang des
// Tags: das Tag selbst darf über es hinausreichen.
bool Mp3TAGLesenV2(Bytequelle& quelle, IndexEintrag& eintrag, qint32 suchBytes, Fehler& fehler,
    RohFrames roh = RohFrames::Überspringen);
// Wie oben; ein Fehler kommt als Zeile ins Protokoll.
bool Mp3TAGLesenV2(Programm& p, Bytequelle& quelle, IndexEintrag& eintrag, qint32 suchBytes,
    RohFrames roh = RohFrames::Überspringen);
bool Mp3TAGLesenV2(Programm& p, const QString& pfad, IndexEintrag& eintrag, qint32 suchBytes,
    RohFrames roh = RohFrames::Überspringen);
// Für einen Schreiber: alle Frames des Tags kommen als Bytes in rohdaten,
// Tag_ID3v2_Rest bleibt leer.
bool Mp3TAGLesenV2(Programm& p, const QString& pfad, IndexEintrag& eintrag, qint32 suchBytes, Id3v2Rohdaten& rohdaten);
bool Mp3TAGLesenV2(Programm& p, Bytequelle& quelle, IndexEintrag& eintrag, qint32 suchBytes, Id3v2Rohdaten& rohdaten);
