#pragma once
// Schreibt den Liedtext des Tag-Editors als Lyrics3-Block der Version 2.
#include "formats/TagSchreiber.h"

#include <QByteArray>
#include <QString>

class Programm;
struct IndexEintrag;
struct TagEditorZustand;

// Der Block: "LYRICSBEGIN", "IND0000211", das Feld "LYR" mit dem Text
// (Windows-1252), die übrigen Felder roh, sechs Ziffern Größe, "LYRICS200".
// Ein Text, der die fünf Längenziffern oder die sechs Größenziffern sprengen
// würde, wird gekürzt: längere Ziffernfolgen könnte kein Leser zerlegen.
QByteArray Lyrics3Block(const QString& text, const QByteArray& übrigeFelder);

// Schreibt eintrag.Tag_Lyrics_Text in die Datei der Editor-Position: vor den
// ID3v1-Block oder ans Ende, und steht dort ein APE-Tag, vor dieses (das
// APE-Tag bleibt Byte für Byte, wo die Leser es suchen); der alte Block fällt
// weg, wo er stand. An Ort und Stelle, wenn der neue Block nicht kürzer ist
// als der alte und was sich ändert, ins Journal passt (TagGrößterBereichAnOrt),
// sonst aus einem Lesen über die Zwischendatei, die
// nur ersetzt, wenn kein anderes Programm die Datei inzwischen gespeichert
// hat. Mit geladen (was der Editor aus der Datei geladen hatte) schreibt er
// einen Text nur, wenn der Benutzer ihn geändert hat; sonst bleibt der, den
// die Datei jetzt hat. true = geschrieben, sonst steht in meldung der Grund.
bool Mp3TAGSpeichernLyrics(Programm& p, TagEditorZustand& editor, qint32 position, QString& meldung,
    const IndexEintrag& eintrag, const TagSchreibenMit& mit = {}, const IndexEintrag* geladen = nullptr);
