/*
 * Keeps, per searchable field, a case-folded copy of the text of each index entry, grouped in
 * blocks of BlockGröße entries, and searches these copies. aktuell asks the index's change
 * tracking which entries changed since the last call and rebuilds only the blocks holding them, in
 * parallel through BlöckeAusführen. Inside a block, a text whose folded characters all fit in 8
 * bits goes into the narrow sequence, any other into the 16-bit one, and lage records where each
 * entry went. NadelSuchen marks hits with 2 in a per-block array, VorschlagsStückeSuchen marks
 * candidates for suggestions, and GefalteterText hands one entry's folded text back.
 */
#include "Suchtexte.h"

#include "OhneFallSucher.h"
#include "common/Arbeitsteilung.h"
#include "common/IndexEintrag.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

Suchnadel::Suchnadel(const QString& wort)
{
    // Wie der OhneFallSucher: das Wort als Ganzes gefaltet (Ersatzpaare als ein
    // Zeichen), die Texte Zeichen für Zeichen.
    const QString gefaltet = wort.toCaseFolded();
    breit.assign(reinterpret_cast<const char16_t*>(gefaltet.utf16()), std::size_t(gefaltet.size()));
    // One code unit above 255 drops the narrow form: a narrow text holds no such unit, so only the
    // wide sequence can contain the word.
    for (const char16_t z : breit) {
        if (z > 255) {
            schmalMöglich = false;
            schmal.clear();
            break;
        }
        schmal.push_back(quint8(z));
    }
}

// True for exactly these nine field codes and false for every other.
bool Suchtexte::Geführt(Feldcode code)
{
    switch (code) {
    case Feldcode::Standardsuche:
    case Feldcode::Interpret:
    case Feldcode::InterpretV2:
    case Feldcode::Titel:
    case Feldcode::TitelV2:
    case Feldcode::Album:
    case Feldcode::AlbumV2:
    case Feldcode::Kommentar:
    case Feldcode::KommentarV2:
        return true;
    default:
        return false;
    }
}

// The default search covers seven parts in this order: ID3v2 artist, title and album, ID3v1
// artist, title and album, then the path.
std::array<QStringView, 7> StandardsucheTeile(const IndexZustand& index, qint32 e)
{
    const IndexEintrag& x = index.IndexEintrag[e];
    return {x.Tag_ID3v2_TPE1, x.Tag_ID3v2_TIT2, x.Tag_ID3v2_TALB, x.Tag_ID3v1_Interpret,
            x.Tag_ID3v1_Titel, x.Tag_ID3v1_Album, index.IndexPfade[e]};
}

namespace {

// Die Teile, aus denen der Text eines Eintrags besteht; leer bei einem leeren Wert.
struct Teile {
    std::array<QStringView, 7> teil;
    std::size_t anzahl = 0;
};

Teile TeileLesen(const IndexZustand& index, qint32 e, Feldcode code)
{
    Teile t;
    // The default search always takes all seven parts, even empty ones; any other field without a
    // value or with an empty one gives 0 parts and so no text.
    if (code == Feldcode::Standardsuche) {
        t.teil = StandardsucheTeile(index, e);
        t.anzahl = 7;
    } else if (const std::optional<QStringView> wert = IndexFeldAnsicht(index.IndexEintrag[e], code);
               wert && !wert->isEmpty()) {
        t.teil[0] = *wert;
        t.anzahl = 1;
    }
    return t;
}

template <class Z>
void Anfügen(Textfolge<Z>& folge, const std::vector<char16_t>& gefaltet, qint32 e)
{
    folge.text.insert(folge.text.end(), gefaltet.begin(), gefaltet.end());
    folge.nummer.push_back(e);
    // ende is the offset just past the text, before the separating space appended next.
    folge.ende.push_back(quint32(folge.text.size()));
    folge.text.push_back(Z(' '));
}

void BlockBauen(const IndexZustand& index, Feldcode code, Textblock& b)
{
    b.schmal = {};
    b.breit = {};
    // lage is indexed by e - von; entries without text keep KeinText. Example with von = 1: entry
    // 1 narrow, 2 wide, 3 narrow gives lage 0, Breit + 0 and 1.
    b.lage.assign(std::size_t(b.bis - b.von + 1), Textblock::KeinText);
    const char16_t* faltung = OhneFallSucher::Faltungen();
    std::vector<char16_t> gefaltet;
    for (qint32 e = b.von; e <= b.bis; ++e) {
        const Teile t = TeileLesen(index, e, code);
        if (t.anzahl == 0)
            continue;
        gefaltet.clear();
        char16_t größtes = 0;
        for (std::size_t i = 0; i < t.anzahl; ++i) {
            if (i > 0)
                gefaltet.push_back(u' ');
            for (const QChar z : t.teil[i]) {
                // The table folds each UTF-16 unit alone; parts are joined by one space.
                const char16_t f = faltung[z.unicode()];
                größtes = std::max(größtes, f);
                gefaltet.push_back(f);
            }
        }
        qint32& lage = b.lage[std::size_t(e - b.von)];
        // The largest folded unit picks the sequence: all units ≤ 255 fit in one byte.
        if (größtes <= 255) {
            lage = qint32(b.schmal.nummer.size());
            Anfügen(b.schmal, gefaltet, e);
        } else {
            lage = Textblock::Breit + qint32(b.breit.nummer.size());
            Anfügen(b.breit, gefaltet, e);
        }
    }
    // Ein Block wird oft neu gebaut (jede Änderung eines Eintrags darin): nur so viel Platz wie nötig halten.
    b.schmal.text.shrink_to_fit();
    b.breit.text.shrink_to_fit();
}

}  // namespace

const std::vector<Textblock>& Suchtexte::aktuell(const IndexZustand& index, Feldcode code)
{
    Feldtexte& f = felder_[code];
    const qint32 n = std::max<qint32>(index.IndexAnzahl, 0);
    // Rounds up: n = 0 gives no blocks, and one entry more than a multiple of BlockGröße needs one
    // extra block.
    const std::size_t blockAnzahl = std::size_t((n + BlockGröße - 1) / BlockGröße);
    std::vector<quint8> neu(blockAnzahl, 0);
    // Entry e (1-based) lies in block (e - 1) / BlockGröße; positions outside 1..n are ignored.
    const auto markieren = [&](qsizetype e) {
        if (e >= 1 && e <= n)
            neu[std::size_t((e - 1) / BlockGröße)] = 1;
    };
    // Beide Felder fragen, damit beide ihren Stand vorrücken.
    const bool pfadeEinzeln = index.IndexPfade.ÄnderungenSeit(f.standPfade, markieren);
    const bool einträgeEinzeln = index.IndexEintrag.ÄnderungenSeit(f.standEinträge, markieren);
    // A source that cannot list its changes one by one answers false, and then every block is
    // rebuilt.
    if (!pfadeEinzeln || !einträgeEinzeln)
        std::fill(neu.begin(), neu.end(), quint8(1));
    // Ein geänderter Umfang ändert den letzten Block und alle dahinter.
    if (n != f.anzahl)
        for (std::size_t b = std::size_t(std::min(n, f.anzahl) / BlockGröße); b < blockAnzahl; ++b)
            neu[b] = 1;
    // Example for the loop above with BlockGröße at 1000: growing from 2000 to 2500 entries starts
    // at block 2000 / 1000 = 2, which holds 2001..3000, and leaves block 1 as it is.
    f.blöcke.resize(blockAnzahl);
    f.anzahl = n;

    std::vector<std::size_t> bauen;
    for (std::size_t b = 0; b < blockAnzahl; ++b)
        if (neu[b])
            bauen.push_back(b);
    // Each task writes only its own block; the index is only read.
    BlöckeAusführen(int(bauen.size()), [&](int i) {
        const std::size_t b = bauen[std::size_t(i)];
        Textblock& block = f.blöcke[b];
        // Bounds are set anew on each build because n may have changed since the last one.
        block.von = qint32(b) * BlockGröße + 1;
        block.bis = std::min<qint32>(block.von + BlockGröße - 1, n);
        BlockBauen(index, code, block);
    });
    return f.blöcke;
}

namespace {

// Die erste Stelle ab ab, an der w (m ≥ 1 Zeichen) in t[0, n) beginnt, oder -1.
// Erst erstes und letztes Zeichen für viele Stellen auf einmal, dann der Rest.
template <class Z>
qsizetype Finden(const Z* t, qsizetype n, qsizetype ab, const Z* w, qsizetype m)
{
    // Precondition: m ≥ 1, since w[0] and w[m - 1] are read.
    qsizetype i = ab;
#if defined(__SSE2__)
    // Characters per 16-byte register: 16 narrow or 8 wide.
    constexpr qsizetype Breite = 16 / qsizetype(sizeof(Z));
    const auto gleich = [](__m128i a, __m128i b) {
        if constexpr (sizeof(Z) == 1)
            return _mm_cmpeq_epi8(a, b);
        else
            return _mm_cmpeq_epi16(a, b);
    };
    const __m128i erstes = sizeof(Z) == 1 ? _mm_set1_epi8(char(w[0])) : _mm_set1_epi16(short(w[0]));
    const __m128i letztes = sizeof(Z) == 1 ? _mm_set1_epi8(char(w[m - 1])) : _mm_set1_epi16(short(w[m - 1]));
    // Bei zwei Bytes je Zeichen setzt ein Treffer zwei Bits; das untere genügt.
    const unsigned maske = sizeof(Z) == 1 ? 0xFFFFu : 0x5555u;
    // The bound keeps the second load, which starts m - 1 characters later, inside t[0, n).
    for (; i + m - 1 + Breite <= n; i += Breite) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + m - 1));
        for (unsigned bits = unsigned(_mm_movemask_epi8(_mm_and_si128(gleich(a, erstes), gleich(b, letztes)))) & maske;
             bits != 0; bits &= bits - 1) {
            const qsizetype k = i + std::countr_zero(bits) / qsizetype(sizeof(Z));
            // For m ≤ 2 the first and last character are the whole word.
            if (m <= 2 || std::memcmp(t + k + 1, w + 1, std::size_t(m - 2) * sizeof(Z)) == 0)
                return k;
        }
    }
#endif
    // Checks the positions the wide loop left, or all of them without SSE2.
    for (; i + m <= n; ++i)
        if (t[i] == w[0] && t[i + m - 1] == w[m - 1] && (m <= 2 || std::memcmp(t + i + 1, w + 1, std::size_t(m - 2) * sizeof(Z)) == 0))
            return i;
    return -1;
}

template <class Z>
void FolgeDurchsuchen(const Textfolge<Z>& folge, qint32 von, const std::basic_string<Z>& nadel,
                      std::vector<quint8>& treffer, const std::vector<quint8>* nurDiese, qint32 zahlNurDiese)
{
    // An empty word or an empty sequence marks nothing.
    const qsizetype m = qsizetype(nadel.size());
    const std::size_t texte = folge.nummer.size();
    if (m == 0 || texte == 0)
        return;
    const Z* t = folge.text.data();
    // Sind nur wenige Einträge gefragt, jeden für sich; sonst die ganze Folge am Stück.
    if (nurDiese && std::size_t(zahlNurDiese) * 8 < texte) {
        // Per-text path when fewer than one in eight texts is asked for, e.g. 10 of 100 (80 <
        // 100); entries not asked for or already hit are skipped.
        for (std::size_t k = 0; k < texte; ++k) {
            const std::size_t platz = std::size_t(folge.nummer[k] - von);
            if ((*nurDiese)[platz] == 0 || treffer[platz] == 2)
                continue;
            const qsizetype a = folge.anfang(k);
            if (Finden(t + a, qsizetype(folge.ende[k]) - a, 0, nadel.data(), m) >= 0)
                treffer[platz] = 2;
        }
        return;
    }
    const qsizetype n = qsizetype(folge.text.size());
    std::size_t k = 0;
    // The text index k only moves forward, because each next match lies behind the last one.
    for (qsizetype pos = Finden(t, n, 0, nadel.data(), m); pos >= 0; pos = Finden(t, n, pos, nadel.data(), m)) {
        while (k < texte && qsizetype(folge.ende[k]) <= pos)
            ++k;
        if (k >= texte)
            break;
        // Values already in treffer stay unless set to 2 here.
        treffer[std::size_t(folge.nummer[k] - von)] = 2;
        // Der Rest dieses Texts zählt nicht mehr.
        pos = qsizetype(folge.ende[k]);
    }
}

}  // namespace

// The narrow sequence is searched only with a narrow word; the wide one always.
void NadelSuchen(const Textblock& block, const Suchnadel& nadel, std::vector<quint8>& treffer,
                 const std::vector<quint8>* nurDiese)
{
    const qint32 zahl = nurDiese ? qint32(std::count_if(nurDiese->begin(), nurDiese->end(), [](quint8 z) { return z != 0; }))
                                 : 0;
    if (nadel.schmalMöglich)
        FolgeDurchsuchen(block.schmal, block.von, nadel.schmal, treffer, nurDiese, zahl);
    FolgeDurchsuchen(block.breit, block.von, nadel.breit, treffer, nurDiese, zahl);
}

namespace {

// Die Schleife des Beinahe-Treffers ab start in t: s mit höchstens einem
// eingeschobenen Zeichen, dem ein ungeprüftes für das verfehlte folgt.
bool BeinaheAb(const quint8* t, qsizetype länge, qsizetype start, const std::u16string& s)
{
    // A start before the text's beginning, as the shifted start at 741 can give, cannot match.
    if (start < 0)
        return false;
    int unterschiede = 0;
    qsizetype j = start;
    for (const char16_t z : s) {
        if (j >= länge)
            return false;
        if (t[j] == z) {
            ++j;
            continue;
        }
        // A second mismatch fails; after the first one, two text places are passed: the inserted
        // character and the one not checked. Example: "abc" in "axbc" passes a, mismatches b
        // against x, jumps to place 3 and matches c.
        if (++unterschiede > 1)
            return false;
        if (j + 1 >= länge)
            return false;
        j += 2;
    }
    return true;
}

bool Worttrenner(quint8 z)
{
    return z == ' ' || z == '-';
}

}  // namespace

// Only the narrow sequence is searched here; each wide entry becomes a candidate without a test at
// 753.
void VorschlagsStückeSuchen(const Textblock& block, const std::vector<Stücknadel>& stücke,
                            const std::u16string& suchtext, std::vector<quint8>& kandidat)
{
    const Textfolge<quint8>& folge = block.schmal;
    const quint8* t = folge.text.data();
    const qsizetype n = qsizetype(folge.text.size());
    for (const Stücknadel& stück : stücke) {
        const qsizetype m = qsizetype(stück.nadel.schmal.size());
        if (!stück.nadel.schmalMöglich || m == 0)
            continue;
        std::size_t k = 0;
        for (qsizetype pos = Finden(t, n, 0, stück.nadel.schmal.data(), m); pos >= 0;) {
            while (k < folge.nummer.size() && qsizetype(folge.ende[k]) <= pos)
                ++k;
            if (k >= folge.nummer.size())
                break;
            const std::size_t platz = std::size_t(folge.nummer[k] - block.von);
            const qsizetype anfang = folge.anfang(k), ende = qsizetype(folge.ende[k]);
            // An entry already marked needs no test and skips to the end of its text.
            bool möglich = kandidat[platz] != 0;
            // With a word length, the whole word around the match, bounded by space or hyphen, may
            // differ by at most one character: for length 5, a word of 4 or 6 passes and one of 7
            // does not.
            if (!möglich && stück.wortLänge > 0) {
                qsizetype links = pos, rechts = pos + m;
                while (links > anfang && !Worttrenner(t[links - 1]))
                    --links;
                while (rechts < ende && !Worttrenner(t[rechts]))
                    ++rechts;
                möglich = std::abs((rechts - links) - stück.wortLänge) <= 1;
            } else if (!möglich) {
                // Otherwise the whole search text is aligned to where this piece lies inside it;
                // one place earlier is tried as well, allowing one inserted character before the
                // piece.
                const qsizetype start = pos - anfang - stück.versatz;
                möglich = BeinaheAb(t + anfang, ende - anfang, start, suchtext)
                    || (stück.versatz > 0 && BeinaheAb(t + anfang, ende - anfang, start - 1, suchtext));
            }
            // After a candidate, the search goes on behind this text; otherwise one place further.
            if (möglich) {
                kandidat[platz] = 1;
                pos = Finden(t, n, ende, stück.nadel.schmal.data(), m);
            } else {
                pos = Finden(t, n, pos + 1, stück.nadel.schmal.data(), m);
            }
        }
    }
    for (const qint32 e : block.breit.nummer)
        kandidat[std::size_t(e - block.von)] = 1;
}

// puffer is reused; an entry without text returns false with it empty.
bool GefalteterText(const Textblock& block, qint32 eintrag, QString& puffer)
{
    puffer.resize(0);
    const qint32 lage = block.lage[std::size_t(eintrag - block.von)];
    if (lage == Textblock::KeinText)
        return false;
    if (lage >= Textblock::Breit) {
        const std::size_t k = std::size_t(lage - Textblock::Breit);
        const qsizetype a = block.breit.anfang(k);
        puffer.append(QStringView(block.breit.text.data() + a, qsizetype(block.breit.ende[k]) - a));
    } else {
        const std::size_t k = std::size_t(lage);
        const qsizetype a = block.schmal.anfang(k);
        // Latin-1 maps each byte to the code point of the same value, so the narrow text comes
        // back as it was folded.
        puffer.append(QLatin1StringView(reinterpret_cast<const char*>(block.schmal.text.data()) + a,
                                        qsizetype(block.schmal.ende[k]) - a));
    }
    return true;
}
