#pragma once
// Schreibt den ID3v2-Teil eines Eintrags als ID3v2.3-Tag an den Dateianfang.
#include "formats/TagSchreiber.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class Programm;
struct IndexEintrag;
struct Id3v2Rohdaten;
struct TagEditorZustand;

// Zehn Bytes Frame-Kopf: Kennung, Größe (vier Bytes, höchstwertiges zuerst), zwei Nullbytes.
QByteArray Mp3TAGSpeichernV2FrameHeaderZurückgeben(qint32 größe, QByteArrayView kennung);
// Zehn Bytes Tag-Kopf: "ID3", 3, 0, 0 und die Größe syncsafe (höhere Bits fallen weg).
QByteArray Mp3TAGSpeichernV2TAGHeaderZurückgeben(qint32 größe);

// Die Frames eines Eintrags ohne Datei: die achtzehn Frames der Glieder in
// ihrer festen Reihenfolge, POPM für die Bewertung, dann die aufbewahrten
// Frames aus Tag_ID3v2_Rest (die eines v2.4-Tags in v2.3-Form, siehe V23Form).
QList<QByteArray> Mp3TAGSpeichernV2Frames(const IndexEintrag& eintrag);
// Die Frames eines Tags, der den der Datei ersetzt: datei ist, was der Leser
// aus ihr las, roh sind alle ihre Frames. Vorn kommen in fester Reihenfolge
// die Glieder, zu denen die Datei keinen Frame hat, und eine neue eigene
// Bewertung; dann die Frames der Datei in ihrer Reihenfolge und v2.3-Form.
// Nur ein Glied, dessen Wert sich geändert hat, bekommt an der Stelle seines
// Frames einen neuen; jeder andere Frame bleibt, wie er war (bei v2.3 Byte
// für Byte), auch weitere Kommentare, Adressen und POPM anderer Besitzer.
QList<QByteArray> Mp3TAGSpeichernV2Frames(
    const IndexEintrag& eintrag, const IndexEintrag& datei, const Id3v2Rohdaten& roh);

// Schreibt den Tag in die Datei der Editor-Position: die Glieder des Eintrags
// und die aufbewahrten Frames des Tags, der jetzt in der Datei steht (nicht
// die des Eintrags); über den alten Tag, wenn er am Dateianfang steht und
// groß genug ist, sonst wird die Datei aus einem Lesen ohne ihn neu
// geschrieben, mit Padding nach TAGsProzentHinzufügen, und nur ersetzt, wenn
// kein anderes Programm sie inzwischen gespeichert hat. true = geschrieben,
// sonst steht in meldung der Grund.
bool Mp3TAGSpeichernV2(Programm& p, TagEditorZustand& editor, qint32 position, QString& meldung,
    const IndexEintrag& eintrag, const TagSchreibenMit& mit = {});
