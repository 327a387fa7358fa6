#pragma once
// Hilfen der Tests, die Tags anderer Programme (v2.2, v2.4) speichern und
// danach die v2.3-Form prüfen: Frames bauen, mutagen als Leser jedes Frames
// (auch in Kapiteln), und ein zweites Speichern ändert nichts.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"

#include <QtTest>

namespace umwandeln {

using Aufbau = schreiben::Id3v2Datei;

// zlib-Daten ohne die vier Bytes Länge, die qCompress davorsetzt.
inline QByteArray Zlib(const QByteArray& daten)
{
    return qCompress(daten).mid(4);
}

// Ein v2.4-Frame, dessen Inhalt entsynchronisiert ist (für ein Tag, dessen
// Kopf das ansagt, oder einen Frame mit eigenem Flag).
inline QByteArray Frame24S(const char* id, const QByteArray& inhalt, quint8 flags = 0)
{
    return bau::Frame24(id, bau::Synchronisieren(inhalt), flags);
}

// Titel und Interpret vorn in jedem Tag: so baut der Schreiber keinen der
// beiden neu, die ein Tag immer hat.
inline QByteArray Anfang(int version)
{
    if (version == 2)
        return bau::Frame22("TT2", QByteArray("\0Titel", 6)) + bau::Frame22("TP1", QByteArray("\0Wer", 4));
    const auto frame = version == 4 ? bau::Frame24 : bau::Frame23;
    return frame("TIT2", QByteArray("\0Titel", 6), 0) + frame("TPE1", QByteArray("\0Wer", 4), 0);
}
inline const QByteArray anfang23 = bau::Text23("TIT2", "Titel") + bau::Text23("TPE1", "Wer");

// Der Python mit mutagen, einmal gesucht.
inline const QString& Python()
{
    static const QString python = schreiben::PythonMitMutagen();
    return python;
}

// Jeder Frame des Tags, wie mutagen ihn versteht (ohne seine Kodierung), eine
// Zeile je Frame, sortiert; die Frames in einem Kapitel oder
// Inhaltsverzeichnis mit dessen Schlüssel davor ("CHAP:k1/TIT2 …"). Ein
// v2.3-Tag bringt mutagen dabei in die Form von v2.4 (TYER, TDAT und TIME
// werden TDRC, IPLS wird TIPL), auch in Kapiteln. Mehrere Dateien liest ein
// Python-Lauf: je Datei ein Text.
inline QStringList MutagenFrames(const QString& python, const QStringList& pfade)
{
    return schreiben::PythonAusgabe(python,
        QStringLiteral("import sys\n"
                       "from mutagen.id3 import ID3\n"
                       "def werte(f):\n"
                       "    return [(s.name, getattr(f, s.name, None)) for s in f._framespec + f._optionalspec\n"
                       "            if s.name not in ('encoding', 'sub_frames')]\n"
                       "def zeilen(tags, vor):\n"
                       "    for f in tags.values():\n"
                       "        yield vor + f.FrameID + ' ' + repr(werte(f))\n"
                       "        if hasattr(f, 'sub_frames'):\n"
                       "            yield from zeilen(f.sub_frames, vor + f.HashKey + '/')\n"
                       "print('\\f'.join('\\n'.join(sorted(zeilen(ID3(p), ''))) for p in sys.argv[1:]))\n"),
        pfade)
        .split(u'\f');
}
inline QString MutagenFrames(const QString& python, const QString& pfad)
{
    return MutagenFrames(python, QStringList { pfad }).first();
}

// Speichert ein zweites Mal, was der Leser jetzt liest: an Ort und Stelle
// bleibt jedes Byte, und geschrieben wird nichts.
inline void ZweitesSpeichernÄndertNichts(Aufbau& a)
{
    const QByteArray vorher = schreiben::Inhalt(a.pfad);
    int geschrieben = 0;
    TagSchreibenMit mit;
    mit.nachlesen = [&](Bytequelle&, const DateiStand&) { ++geschrieben; };
    QString meldung;
    QVERIFY2(a.schreiben(a.lesen(), meldung, mit), qPrintable(meldung));
    QCOMPARE(geschrieben, 0);
    QVERIFY(schreiben::Inhalt(a.pfad) == vorher);
}

} // namespace umwandeln
