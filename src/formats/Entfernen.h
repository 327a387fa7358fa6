#pragma once
// Das Entfernen eines Tags aus einer MPEG-Audiodatei: ID3v1 am Ende, ID3v2,
// Lyrics3. Die Datei wird nie an Ort und Stelle gekürzt, sondern einmal ganz
// gelesen und über DateiSicherErsetzen ganz neu geschrieben (einem Verweis
// gefolgt); die Audiodaten bleiben Byte für Byte. Hat ein anderes Programm sie
// inzwischen geändert, bleibt seine Fassung, und eine Warnung sagt, dass der
// Tag nicht entfernt wurde. halt: für Tests, vor dem Umbenennen.
#include "formats/SicherSchreiben.h"

#include <QByteArray>
#include <QString>

class Programm;
struct TagEditorZustand;

// Entfernt den ID3v1-Block. true = entfernt. leise unterdrückt nur die zwei
// Hinweise, dass es nichts zu entfernen gibt; Fehler werden immer gemeldet.
bool TAGEntfernen(Programm& p, TagEditorZustand& editor, const QString& pfad, bool leise, const ErsetzenHalt& halt = {});

// Entfernen den ID3v2-Tag bzw. den Lyrics3-Block der Datei von Eintrag
// eintrag, den sie dazu neu lesen. Geschnitten wird nur ein Tag, den der
// Leser ganz gelesen hat und der ganz in der Datei liegt; einen beschädigten
// melden sie (auch leise) und lassen die Datei, wie sie ist. Mit
// nurZurückgeben bleibt die Datei, wie sie ist, und inhalt bekommt ihre Bytes
// ohne den Tag; inhalt ist sonst leer.
bool Mp3TAGEntfernenV2(Programm& p, TagEditorZustand& editor, const QString& pfad, qint32 eintrag,
    bool nurZurückgeben, QByteArray& inhalt, bool leise, const ErsetzenHalt& halt = {});
bool Mp3TAGEntfernenLyrics(Programm& p, TagEditorZustand& editor, const QString& pfad, qint32 eintrag,
    bool nurZurückgeben, QByteArray& inhalt, bool leise, const ErsetzenHalt& halt = {});

// Nur zurückgeben für einen Schreiber, der die Datei ganz neu schreibt: aus
// dem, was er gelesen hat (datei), statt sie noch einmal zu lesen; auch der
// Eintrag wird aus diesen Bytes neu gelesen. ohneTag bekommt die Bytes ohne
// den Tag und die Kennung des Gelesenen, gegen die sein Umbenennen prüft.
bool Mp3TAGEntfernenV2(Programm& p, TagEditorZustand& editor, const QString& pfad, qint32 eintrag,
    const GanzeDatei& datei, GanzeDatei& ohneTag, bool leise);
bool Mp3TAGEntfernenLyrics(Programm& p, TagEditorZustand& editor, const QString& pfad, qint32 eintrag,
    const GanzeDatei& datei, GanzeDatei& ohneTag, bool leise);
