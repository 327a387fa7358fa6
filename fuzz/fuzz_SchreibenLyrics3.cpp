// Lyrics3 schreiben: der neue Block ersetzt einen alten oder steht am Ende,
// vor einem ID3v1-Block, oder vor einem APE-Tag, das dort endet; alles davor
// und dahinter bleibt.
#include "FuzzSchreiben.h"
#include "formats/Lyrics3Schreiben.h"

#include <algorithm>

namespace {

// Ob nachher = alt[0, a) + neuer Block + alt[b, Ende) mit einem erlaubten a, b.
bool Ersetzt(const QByteArray& alt, const QByteArray& nachher, qsizetype a, qsizetype b)
{
    const qsizetype neu = nachher.size() - a - (alt.size() - b);
    return neu >= 20 && QByteArrayView(alt).first(a) == QByteArrayView(nachher).first(a)
        && QByteArrayView(alt).sliced(b) == QByteArrayView(nachher).sliced(a + neu)
        && IstLyricsBlock(nachher, a, a + neu) && nachher.sliced(a, neu).endsWith("LYRICS200");
}

// Eingefügt am Ende oder vor einem ID3v1-Block, oder vor einem APE-Tag, das
// dort endet: sein Fuß (32 Bytes, "APETAGEX") sagt ab Byte 12 die Größe der
// Einträge und des Fußes (little-endian); ein Kopf davor hat 32 Bytes mehr.
bool Angehängt(const QByteArray& alt, const QByteArray& nachher)
{
    QList<qint64> stellen { alt.size() };
    const qsizetype v1 = alt.size() - 128;
    if (v1 >= 0 && alt.sliced(v1).startsWith("TAG"))
        stellen << v1;
    for (const qint64 ende : QList<qint64>(stellen)) {
        if (ende < 32 || !alt.sliced(ende - 32).startsWith("APETAGEX"))
            continue;
        const qint64 größe = qint64(quint8(alt[ende - 20])) | qint64(quint8(alt[ende - 19])) << 8
            | qint64(quint8(alt[ende - 18])) << 16 | qint64(quint8(alt[ende - 17])) << 24;
        for (const qint64 anfang : { ende - größe, ende - größe - 32 })
            if (anfang >= 0)
                stellen << anfang;
    }
    return std::any_of(
        stellen.begin(), stellen.end(), [&](qint64 stelle) { return Ersetzt(alt, nachher, stelle, stelle); });
}

bool BlockRichtig(const QByteArray& alt, const QByteArray& nachher)
{
    if (Angehängt(alt, nachher))
        return true;
    // Oder ein alter Block ist fort, und der neue steht an seiner Stelle oder
    // (ist er kürzer) am Ende bzw. vor dem ID3v1-Block.
    for (qsizetype a = alt.indexOf("LYRICSBEGIN"); a >= 0; a = alt.indexOf("LYRICSBEGIN", a + 1))
        for (const char* ende : { "LYRICS200", "LYRICSEND" })
            for (qsizetype e = alt.indexOf(ende, a); e >= 0; e = alt.indexOf(ende, e + 1))
                if (IstLyricsBlock(alt, a, e + 9)
                    && (Ersetzt(alt, nachher, a, e + 9) || Angehängt(alt.left(a) + alt.sliced(e + 9), nachher)))
                    return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    FuzzDatei& d = Datei();
    d.anlegen(daten, länge);
    IndexEintrag e;
    // Die Länge des Textes aus der Eingabe: mal länger, mal kürzer als ein alter Block.
    e.Tag_Lyrics_Text = QString(länge ? daten[0] % 64 * 8 : 0, QLatin1Char('l'));
    QString meldung;
    if (!Mp3TAGSpeichernLyrics(d.u.p, d.editor, 1, meldung, e))
        return Unverändert(d), 0;
    if (!BlockRichtig(d.vorher, d.nachher()))
        Verletzt("Lyrics3 geschrieben, aber mehr als der Block ist anders");
    // Der Block steht vor einem ID3v1-Block, nie in ihm: der bleibt, wie er war.
    const QByteArray v1 = d.vorher.right(128);
    if (v1.size() == 128 && v1.startsWith("TAG") && !d.nachher().endsWith(v1))
        Verletzt("Lyrics3 geschrieben, aber der ID3v1-Block ist anders");
    return 0;
}
