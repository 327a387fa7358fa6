/*
 * Keeps the three parallel index arrays (paths, hits, entries) at the same bounds and clears
 * single tag parts of an entry. Every resize goes through IndexFelderDimensionieren, so the three
 * arrays never drift apart. Loading calls IndexLadenBeginnen once, then IndexLadenEintragAnfügen
 * for each entry, then IndexLadenAbschließen; the calls share one IndexLadeZähler that counts
 * entries and sets the next capacity. Taking over pending entries and removing entries each resize
 * the arrays to the count that follows. TagDatenLeeren resets the fields of one tag part and marks
 * that part as "none or cleared" (2).
 */
#include "IndexEintrag.h"

#include <algorithm>
#include <limits>

void IndexFelderDimensionieren(IndexZustand& index, qint32 anzahl, bool bewahren)
{
    // A negative count is treated as zero slots.
    const qint32 n = std::max<qint32>(anzahl, 0);
    index.IndexPfade.dimensionieren(n, bewahren);
    index.IndexTreffer.dimensionieren(n, bewahren);
    index.IndexEintrag.dimensionieren(n, bewahren);
}

void IndexLadenBeginnen(IndexZustand& index, IndexLadeZähler& zähler)
{
    IndexFelderDimensionieren(index, 1000, false);
    zähler = IndexLadeZähler {};
}

qint32 IndexLadenEintragAnfügen(IndexZustand& index, IndexLadeZähler& zähler)
{
    ++zähler.anzahl;
    // Eine Schleife statt eines Schritts: auch wenn jemand die Felder zwischendurch
    // verkleinert hat, hat der neue Eintrag danach sicher seinen Platz.
    while (zähler.anzahl > index.IndexPfade.obergrenze()) {
        // Worked example: zuwachs starts at 100 and the capacity at 1000. Entry 1001 makes zuwachs
        // 2100, and the capacity becomes 2100. Entry 2101 makes it 4100. The loop repeats only
        // while the capacity is still too small.
        zähler.zuwachs += 2000;
        IndexFelderDimensionieren(index, zähler.zuwachs, true);
    }
    return zähler.anzahl;
}

void IndexLadenAbschließen(IndexZustand& index, const IndexLadeZähler& zähler)
{
    // A count of zero skips the trim, so an empty index keeps its 1000 slots. An exact fit skips
    // it too, because a resize would only copy the arrays.
    if (zähler.anzahl != 0 && zähler.anzahl != index.IndexPfade.obergrenze())
        IndexFelderDimensionieren(index, zähler.anzahl, true);
    index.IndexAnzahl = zähler.anzahl;
}

void IndexFelderFürVorgemerkte(IndexZustand& index, qint32 vorgemerkt)
{
    if (vorgemerkt <= 0)
        return;
    // In 64 Bit gerechnet: eine unsinnige Summe darf nicht überlaufen.
    const qint64 ziel = qint64(std::max<qint32>(index.IndexAnzahl, 0)) + vorgemerkt;
    // A negative IndexAnzahl counts as 0. For example, 5 entries and 3 pending give 8 slots,
    // preserved. Sums above the qint32 range are capped at its maximum.
    IndexFelderDimensionieren(index, qint32(std::min<qint64>(ziel, std::numeric_limits<qint32>::max())), true);
}

void IndexFelderNachEntfernen(IndexZustand& index)
{
    // Nothing is left, so the arrays get one fresh empty slot instead of zero slots.
    if (index.IndexAnzahl <= 0)
        IndexFelderDimensionieren(index, 1, false);
    else
        IndexFelderDimensionieren(index, index.IndexAnzahl, true);
}

void TagDatenLeeren(IndexEintrag& eintrag, int teil)
{
    switch (teil) {
    case 1:
        // Index 0 is the ID3v1 part, and 2 means "none or cleared".
        eintrag.TAG_Gelesen[0] = 2;
        eintrag.Tag_ID3v1_Kennung.clear();
        eintrag.Tag_ID3v1_Titel.clear();
        eintrag.Tag_ID3v1_Interpret.clear();
        eintrag.Tag_ID3v1_Album.clear();
        eintrag.Tag_ID3v1_Jahr.clear();
        eintrag.Tag_ID3v1_Kommentar.clear();
        eintrag.Tag_ID3v1_Track.clear();
        // Leer, nicht das Zeichen 255: "nicht gesetzt" statt "kein Genre".
        eintrag.Tag_ID3v1_Genre.clear();
        break;
    case 2:
        eintrag.TAG_Gelesen[1] = 2;
        eintrag.Tag_ID3v2_PCNT.clear();
        eintrag.Tag_ID3v2_TRCK.clear();
        eintrag.Tag_ID3v2_TENC.clear();
        eintrag.Tag_ID3v2_WXXX.clear();
        eintrag.Tag_ID3v2_TCOP.clear();
        eintrag.Tag_ID3v2_TOPE.clear();
        eintrag.Tag_ID3v2_TCOM.clear();
        eintrag.Tag_ID3v2_TCON.clear();
        eintrag.Tag_ID3v2_COMM.clear();
        eintrag.Tag_ID3v2_TYER.clear();
        eintrag.Tag_ID3v2_TALB.clear();
        eintrag.Tag_ID3v2_TPE1.clear();
        eintrag.Tag_ID3v2_TIT2.clear();
        eintrag.Tag_ID3v2_TLAN.clear();
        eintrag.Tag_ID3v2_TLEN.clear();
        eintrag.Tag_ID3v2_TMED.clear();
        eintrag.Tag_ID3v2_TPUB.clear();
        eintrag.Tag_ID3v2_TSSE.clear();
        eintrag.Tag_ID3v2_Rest.clear();
        // Size and position -1 mean "no tag", and a padding position of 0 means "no padding", as
        // the entry's fields define them.
        eintrag.Tag_ID3v2_TAGGröße = -1;
        eintrag.Tag_ID3v2_Position = -1;
        eintrag.Tag_ID3v2_PaddingPosition = 0;
        eintrag.Tag_ID3v2_Version.clear();
        eintrag.Tag_ID3v2_Qualität = 128; // keine Bewertung
        break;
    case 3:
        // Version, Größe und Position bleiben: sie beschreiben den Block in der Datei.
        eintrag.TAG_Gelesen[2] = 2;
        eintrag.Tag_Lyrics_Text.clear();
        eintrag.Tag_Lyrics_Rest.clear();
        break;
    // Any other part number leaves the entry untouched.
    default:
        break;
    }
}
