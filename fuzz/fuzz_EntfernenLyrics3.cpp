// Lyrics3 entfernen: genau ein Block von Anfangs- bis Endmarke geht heraus.
#include "FuzzSchreiben.h"
#include "formats/Entfernen.h"

namespace {

// Tries each LYRICSBEGIN position a in alt as the block start; the block length is fixed by the
// size difference. Example: alt 100 bytes, rest 70, a = 40: alt[40,70) must be a Lyrics3 block,
// rest[0,40) equals alt[0,40), and rest[40,) equals alt[70,). A longer rest makes länge negative,
// which IstLyricsBlock rejects.
bool OhneEinenBlock(const QByteArray& alt, const QByteArray& rest)
{
    const qsizetype länge = alt.size() - rest.size();
    for (qsizetype a = alt.indexOf("LYRICSBEGIN"); a >= 0; a = alt.indexOf("LYRICSBEGIN", a + 1))
        if (IstLyricsBlock(alt, a, a + länge) && QByteArrayView(alt).first(a) == QByteArrayView(rest).first(a)
            && QByteArrayView(alt).sliced(a + länge) == QByteArrayView(rest).sliced(a))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    FuzzDatei& d = Datei();
    d.anlegen(daten, länge);
    QByteArray inhalt;
    // The first call only fills inhalt, so the next line requires the file on disk to be
    // unchanged.
    if (Mp3TAGEntfernenLyrics(d.u.p, d.editor, d.pfad, 1, true, inhalt, true) && !OhneEinenBlock(d.vorher, inhalt))
        Verletzt("Lyrics3 zurückgegeben, aber nicht ohne genau einen Block");
    Unverändert(d);
    if (!Mp3TAGEntfernenLyrics(d.u.p, d.editor, d.pfad, 1, false, inhalt, true))
        return Unverändert(d), 0;
    if (!OhneEinenBlock(d.vorher, d.nachher()))
        Verletzt("Lyrics3 entfernt, aber nicht genau ein Block");
    // Der Block steht vor einem ID3v1-Block, nie in ihm: der bleibt, wie er war.
    const QByteArray v1 = d.vorher.right(128);
    // On files shorter than 128 bytes, right(128) returns fewer bytes, which the size check
    // excludes.
    if (v1.size() == 128 && v1.startsWith("TAG") && !d.nachher().endsWith(v1))
        Verletzt("Lyrics3 entfernt, aber der ID3v1-Block ist anders");
    return 0;
}
