#pragma once
// Der ID3v1-Block aus den Feldern des Tag-Editors und sein Schreiben in die Datei.
#include "formats/TagSchreiber.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

class Programm;
struct TagEditorZustand;

// Text als Windows-1252 (die Ein-Byte-Texte von ID3v1 und Lyrics3); ein
// Zeichen, das es dort nicht gibt, wird "?". Genau die Umkehrung von
// Windows1252ZuText: jedes Zeichen ergibt ein Byte.
QByteArray Windows1252AusText(QStringView text);

// Die acht Felder des Blocks, jedes mit seiner festen Länge. Track: ein
// Nullzeichen und das Zeichen mit der Tracknummer als Code (ID3v1.1), oder
// die Kommentarzeichen 29 und 30. Genre: das Zeichen mit dem Genre-Code
// (255 = keins). Nullzeichen, Tracknummer und Genre-Code gehen als Bytes
// ihres Codes in den Block, alles andere als Windows-1252.
struct ID3v1Datensatz {
    QString Kennung;   // 3
    QString Titel;     // 30
    QString Interpret; // 30
    QString Album;     // 30
    QString Jahr;      // 4
    QString Kommentar; // 28
    QString Track;     // 2
    QString Genre;     // 1
};

// Die 128 Bytes: "TAG", dann jedes Feld über genau seine Länge in einen Block
// aus Leerzeichen; Kürzeres lässt die Leerzeichen stehen, Längeres wird
// abgeschnitten.
QByteArray Mp3TAGSpeichernV1TAGZurückgeben(const ID3v1Datensatz& datensatz);

// Was der Tag-Editor beim Speichern weiß: der Block, den er aus dem gebaut
// hätte, was er aus der Datei geladen hatte, und ob der Kommentar nur der
// Hinweis auf das Programm ist (nicht der Benutzer schrieb ihn).
struct ID3v1Vorlage {
    QByteArray geladen;
    bool kommentarHinweis = false;
};

// Der Block, der in die Datei kommt: jedes der sieben Felder (Titel,
// Interpret, Album, Jahr, Kommentar, Titelnummer, Genre), das in block anders
// ist als in vorlage.geladen, aus block; jedes andere aus jetzt, dem Block,
// den die Datei jetzt hat (leer: keiner, dann wie ein leerer Block des
// Editors). Ein Hinweis im Kommentar kommt nur in einen leeren.
QByteArray ID3v1BlockZusammenführen(const QByteArray& block, const ID3v1Vorlage& vorlage, const QByteArray& jetzt);

// Schreibt block (128 Bytes) in die Datei der Editor-Position: über einen
// vorhandenen ID3v1-Block oder hinter das letzte Byte; mit vorlage nur die
// Felder, die sich gegenüber dem Geladenen geändert haben, die anderen aus
// dem Block der Datei, wie er jetzt ist. true = geschrieben; sonst steht in
// meldung der Grund. Scheitert das Schreiben, wird die Datei auf ihren alten
// Inhalt zurückgesetzt.
bool Mp3TAGSpeichernV1(Programm& p, const TagEditorZustand& editor, qint32 position, const QByteArray& block,
    QString& meldung, const TagSchreibenMit& mit = {}, const ID3v1Vorlage* vorlage = nullptr);
