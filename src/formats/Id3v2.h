#pragma once
// ID3v2-Tags der Versionen 2.2, 2.3 und 2.4 lesen: achtzehn Frames in eigene
// Glieder, die Bewertung aus POPM, auf Wunsch alle übrigen Frames roh für den
// Schreiber.
#include "common/IndexEintrag.h"
#include "platform/System.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class Bytequelle;
class Programm;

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

// Was ein Schreiber aus dem Tag der Datei übernimmt, als Bytes: die Frames
// ohne eigenes Glied, wie sie im Tag stehen (leer bei v2.2), und der Inhalt
// des Kommentarframes, dessen Text der Eintrag hält (ohne Frame-Kopf, ohne die
// Zusätze seiner Flags).
struct Id3v2Rohdaten {
    QByteArray frames;
    QByteArray kommentar;
};

// Ein Größenfeld aus 4 Bytes (syncsafe, wenn einfach nicht gilt und kein Byte
// das oberste Bit trägt; sonst big-endian) oder 3 Bytes (big-endian). false
// bei weniger als 3 Bytes oder einem Wert über 2^31 - 1; wert ist dann 0.
bool Mp3TAGLesenV2GrößeLesen(QByteArrayView bytes, qint32& wert, bool einfach);

// Sucht das erste "ID3" in den ersten suchBytes Bytes (<= 0: die ganze Datei)
// und liest das Tag von dort in den Eintrag; leert den ID3v2-Teil vorher.
// Ohne TYER kommt das Jahr aus den ersten vier Ziffern von TDRC.
// true: kein Tag in den durchsuchten Bytes, oder das Tag wurde gelesen.
// false: unbekannte Version, ein Tag ab 2 MiB, ein beschädigter erweiterter
// Kopf, oder ein Fehler; nur ein Fehler (Lesefehler, Tag über das Dateiende)
// setzt fehler.
bool Mp3TAGLesenV2(Bytequelle& quelle, IndexEintrag& eintrag, qint32 suchBytes, Fehler& fehler,
    RohFrames roh = RohFrames::Überspringen);
// Wie oben; ein Fehler kommt als Zeile ins Protokoll.
bool Mp3TAGLesenV2(Programm& p, Bytequelle& quelle, IndexEintrag& eintrag, qint32 suchBytes,
    RohFrames roh = RohFrames::Überspringen);
bool Mp3TAGLesenV2(Programm& p, const QString& pfad, IndexEintrag& eintrag, qint32 suchBytes,
    RohFrames roh = RohFrames::Überspringen);
// Für einen Schreiber: die übernommenen Frames kommen als Bytes in rohdaten,
// Tag_ID3v2_Rest bleibt leer.
bool Mp3TAGLesenV2(Programm& p, const QString& pfad, IndexEintrag& eintrag, qint32 suchBytes, Id3v2Rohdaten& rohdaten);
bool Mp3TAGLesenV2(Programm& p, Bytequelle& quelle, IndexEintrag& eintrag, qint32 suchBytes, Id3v2Rohdaten& rohdaten);
