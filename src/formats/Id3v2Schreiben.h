#pragma once
// Schreibt den ID3v2-Teil eines Eintrags als ID3v2.3-Tag an den Dateianfang.
#include "common/IndexEintrag.h"
#include "formats/Id3v2Umwandeln.h"
#include "formats/TagSchreiber.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

class Programm;
struct Id3v2Rohdaten;
struct TagEditorZustand;

// Zehn Bytes Frame-Kopf: Kennung, Größe (vier Bytes, höchstwertiges zuerst), zwei Nullbytes.
QByteArray Mp3TAGSpeichernV2FrameHeaderZurückgeben(qint32 größe, QByteArrayView kennung);
// Zehn Bytes Tag-Kopf: "ID3", 3, 0, 0 und die Größe syncsafe (höhere Bits
// fallen weg: Mp3TAGSpeichernV2 schreibt keinen Tag über id3v2GrößterInhalt).
QByteArray Mp3TAGSpeichernV2TAGHeaderZurückgeben(qint32 größe);
// Für Tests: was ein neuer Tag nach seinem Kopf höchstens halten darf, statt
// id3v2GrößterInhalt; 0 stellt das wieder her.
void Id3v2GrößterInhaltSetzen(qint32 größe);

// Was der Tag-Editor beim Speichern weiß: was er aus der Datei geladen hatte
// (der Eintrag, den er zeigte, bevor der Benutzer etwas änderte), und die
// Glieder, die nur den Hinweis auf das Programm tragen (nicht der Benutzer
// schrieb sie). Ohne geladen gilt als geändert, was von der Datei abweicht.
struct Id3v2Vorlage {
    const IndexEintrag* geladen = nullptr;
    QList<IndexText IndexEintrag::*> hinweise;
};

// Die Frames eines Eintrags ohne Datei: die achtzehn Frames der Glieder in
// ihrer festen Reihenfolge, POPM für die Bewertung, dann die aufbewahrten
// Frames aus Tag_ID3v2_Rest (die eines v2.4-Tags in v2.3-Form, siehe V23Form).
QList<QByteArray> Mp3TAGSpeichernV2Frames(const IndexEintrag& eintrag);
// Die Frames eines Tags, der den der Datei ersetzt: datei ist, was der Leser
// jetzt aus ihr las, roh sind alle ihre Frames. Geändert ist ein Glied, das
// vom Geladenen abweicht; nur sein Feld wird neu gebaut, an der Stelle des
// Frames, den der Editor zeigte, mit dessen Beschreibung und Sprache. Ein
// geleertes Feld verliert jeden Frame, aus dem es besteht. Jeder andere Frame
// bleibt, wie er in der Datei steht (bei v2.3 Byte für Byte), auch Kommentare
// und Adressen anderer Programme und deren POPM. Vorn kommen in fester
// Reihenfolge die Felder, die die Datei nicht hat, und ein neuer eigener POPM;
// ein Hinweis kommt nur in ein Feld, zu dem die Datei keinen Frame hat, auch
// keinen, den der Leser nicht lesen kann. Eine gelöschte Bewertung steht als
// 0 ("unbekannt") im eigenen POPM, mit seinem Zähler. Ein geändertes Jahr
// behält Tag und Uhrzeit, die daneben standen (TDAT und TIME, aus einem TDRC
// eines v2.3-Tags wie aus dem eines v2.4-Tags); ein geleertes nimmt sie mit.
// Gepackte Frames werden aus roh.vorrat entpackt; danach steht dort, was
// übrig ist. Ein Frame der Datei, den ein v2.3-Tag nicht halten kann und den
// kein geändertes Feld ersetzt, steht in unhaltbar: ein solcher Tag wird
// nicht gespeichert.
struct Id3v2NeueFrames {
    QList<QByteArray> frames;
    std::optional<Id3v2Unhaltbar> unhaltbar;
};
Id3v2NeueFrames Mp3TAGSpeichernV2Frames(
    const IndexEintrag& eintrag, const IndexEintrag& datei, Id3v2Rohdaten& roh, const Id3v2Vorlage& vorlage = {});

// Schreibt den Tag in die Datei der Editor-Position: die Felder des Eintrags,
// die sich gegenüber vorlage.geladen geändert haben, und alles andere aus dem
// Tag, der jetzt in der Datei steht; über den alten Tag, wenn er am
// Dateianfang steht und groß genug ist, sonst wird die Datei aus einem Lesen
// ohne ihn neu geschrieben, mit Padding nach TAGsProzentHinzufügen, und nur
// ersetzt, wenn kein anderes Programm sie inzwischen gespeichert hat. Einen
// Tag am Dateianfang, den der Leser nicht lesen kann, einen neuen, den das
// Größenfeld nicht fassen könnte, und einen, der einen Frame der Datei nicht
// halten könnte (Id3v2Unhaltbar), weist er ab, ohne die Datei zu ändern.
// true = geschrieben, sonst steht in meldung der Grund.
bool Mp3TAGSpeichernV2(Programm& p, TagEditorZustand& editor, qint32 position, QString& meldung,
    const IndexEintrag& eintrag, const TagSchreibenMit& mit = {}, const Id3v2Vorlage& vorlage = {});
