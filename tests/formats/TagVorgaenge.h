#pragma once
// Jeder Weg, auf dem ein Tag in eine Datei mit allen drei Tags geschrieben
// oder aus ihr entfernt wird: an Ort und Stelle (über das Journal), ganz neu
// (über eine eigene Zwischendatei) und jedes Entfernen. Für Tests, die
// zeigen, dass jeder Weg sich gleich verhält.
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "formats/Entfernen.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/Lyrics3Schreiben.h"

#include <QMetaType>

namespace schreiben {

inline const QByteArray audio = Audio(20000, 5);
inline const QByteArray v2 = bau::Id3v2(3, bau::Text23("TPE1", "Interpret") + bau::Text23("TIT2", "Titel"), 2000);
inline const QByteArray lyrics = bau::Lyrics3v2("IND0000211" + bau::LyricsFeld("LYR", QByteArray(3000, 'l')));
inline const QByteArray v1 = bau::Id3v1("Titel", "Interpret", "Album", "2003", "Kommentar", 17);
inline const QByteArray alles = v2 + audio + lyrics + v1;

// Die Namen ohne Umlaute: moc liest diese Datei mit.
enum class Vorgang {
    Id3v1AnOrt,
    Id3v2AnOrt,
    LyricsLaenger,
    Id3v2Neu,
    LyricsKuerzer,
    Id3v2Entfernen,
    LyricsEntfernen,
    Id3v1Entfernen,
};

struct Art {
    Vorgang vorgang;
    const char* name;
    const char* entfernt; // der Tag in der Meldung eines Entfernens; nullptr: ein Speichern
    const char* tag; // wie die Meldung eines Schreibers ihn nennt
    bool anOrt; // die Datei behält ihren Knoten
};

inline const Art arten[] = {
    { Vorgang::Id3v1AnOrt, "ID3v1 an Ort und Stelle", nullptr, "ID3v1", true },
    { Vorgang::Id3v2AnOrt, "ID3v2 an Ort und Stelle", nullptr, "ID3v2", true },
    { Vorgang::LyricsLaenger, "laengerer Lyrics3-Block an Ort und Stelle", nullptr, "Lyrics", true },
    { Vorgang::Id3v2Neu, "ID3v2 ganz neu", nullptr, "ID3v2", false },
    { Vorgang::LyricsKuerzer, "kuerzerer Lyrics3-Block ganz neu", nullptr, "Lyrics", false },
    { Vorgang::Id3v2Entfernen, "ID3v2 entfernt", "ID3v2-TAG", "ID3v2", false },
    { Vorgang::LyricsEntfernen, "Lyrics3 entfernt", "Lyrics-TAG", "Lyrics", false },
    { Vorgang::Id3v1Entfernen, "ID3v1 entfernt", "ID3v1-TAG", "ID3v1", false },
};

inline const Art& ArtVon(Vorgang v)
{
    for (const Art& a : arten)
        if (a.vorgang == v)
            return a;
    return arten[0];
}

// Speichert oder entfernt, was der Vorgang sagt, an der Datei pfad, die der
// Editor an Position 1 zeigt. true = gespeichert bzw. entfernt; meldung: was
// ein Schreiber zurückgab (ein Entfernen zeigt seine Meldung selbst).
inline bool VorgangAusführen(Vorgang v, Programm& p, TagEditorZustand& editor, const QString& pfad, QString& meldung)
{
    IndexEintrag e = p.konstanten.LeererEintrag;
    QByteArray inhalt;
    switch (v) {
    case Vorgang::Id3v1AnOrt:
        return Mp3TAGSpeichernV1(p, editor, 1, bau::Id3v1("Neu", "Jemand", "Album", "2024", "", 9), meldung);
    case Vorgang::Id3v2AnOrt:
        e.Tag_ID3v2_TIT2 = QStringLiteral("Neu");
        return Mp3TAGSpeichernV2(p, editor, 1, meldung, e);
    case Vorgang::Id3v2Neu:
        e.Tag_ID3v2_TIT2 = QString(5000, u't');
        return Mp3TAGSpeichernV2(p, editor, 1, meldung, e);
    case Vorgang::LyricsLaenger:
        e.Tag_Lyrics_Text = QString(4000, u'n');
        return Mp3TAGSpeichernLyrics(p, editor, 1, meldung, e);
    case Vorgang::LyricsKuerzer:
        e.Tag_Lyrics_Text = QStringLiteral("kurz");
        return Mp3TAGSpeichernLyrics(p, editor, 1, meldung, e);
    case Vorgang::Id3v2Entfernen: return Mp3TAGEntfernenV2(p, editor, pfad, 1, false, inhalt, true);
    case Vorgang::LyricsEntfernen: return Mp3TAGEntfernenLyrics(p, editor, pfad, 1, false, inhalt, true);
    case Vorgang::Id3v1Entfernen: return TAGEntfernen(p, editor, pfad, true);
    }
    return false;
}

} // namespace schreiben

Q_DECLARE_METATYPE(schreiben::Vorgang)
