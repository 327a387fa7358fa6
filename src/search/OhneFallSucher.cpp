/*
 * Finds a case-folded word inside UTF-16 texts. A folding table for all 65536 code units is built
 * once and shared. The constructor folds the word and collects up to four code units whose fold
 * equals the word's first unit. in() tests eight candidate starts at a time with SSE2 against
 * those forms. It then checks the rest of the word through the table, and a scalar loop handles
 * the starts that remain.
 */
#include "OhneFallSucher.h"

#include <bit>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Die Faltung jedes UTF-16-Zeichens, einmal berechnet: in der Schleife über
// alle Texte ein Tabellenzugriff statt eines Aufrufs je Zeichen.
const char16_t* Falttabelle()
{
    // A function-local static is initialised once, even with concurrent callers; ASCII takes the
    // shortcut 'A'..'Z' +32 instead of calling QChar.
    static const std::unique_ptr<char16_t[]> tabelle = [] {
        auto t = std::make_unique<char16_t[]>(65536);
        for (char32_t z = 0; z < 65536; ++z)
            t[z] = z < 128 ? ((z >= 'A' && z <= 'Z') ? char16_t(z + 32) : char16_t(z)) : char16_t(QChar::toCaseFolded(z));
        return t;
    }();
    return tabelle.get();
}

}  // namespace

char16_t OhneFallSucher::Falten(char16_t z)
{
    return Falttabelle()[z];
}

const char16_t* OhneFallSucher::Faltungen()
{
    return Falttabelle();
}

OhneFallSucher::OhneFallSucher(const QString& wort) : tabelle_(Falttabelle()), wort_(wort.toCaseFolded())
{
    // With an empty word formAnzahl_ stays 0, and in() reports a match for every text.
    if (wort_.isEmpty())
        return;
    const char16_t erstes = wort_.at(0).unicode();
    for (char32_t z = 0; z < 65536; ++z) {
        if (tabelle_[z] != erstes)
            continue;
        // The count keeps rising past four, so a value above formen_.size() switches the SSE2 path
        // off.
        if (formAnzahl_ < int(formen_.size()))
            formen_[std::size_t(formAnzahl_)] = char16_t(z);
        ++formAnzahl_;
    }
}

bool OhneFallSucher::restGleich(const char16_t* t) const
{
    // Starts at j = 1 because the caller has already matched the first unit; any start ≤ letzter
    // leaves m units readable.
    const char16_t* w = reinterpret_cast<const char16_t*>(wort_.utf16());
    const qsizetype m = wort_.size();
    for (qsizetype j = 1; j < m; ++j)
        if (tabelle_[t[j]] != w[j])
            return false;
    return true;
}

bool OhneFallSucher::in(QStringView text) const
{
    const qsizetype m = wort_.size();
    if (m == 0)
        return true;
    const qsizetype n = text.size();
    if (n < m)
        return false;
    const char16_t* t = text.utf16();
    // For example, n = 10 and m = 3 gives letzter = 7, so starts 0..7.
    const qsizetype letzter = n - m;   // der letzte mögliche Anfang
    qsizetype i = 0;
#if defined(__SSE2__)
    if (formAnzahl_ >= 1 && formAnzahl_ <= int(formen_.size())) {
        // Acht Zeichen auf einmal gegen jede Form des ersten Zeichens; nur wo
        // eines passt, wird der Rest verglichen.
        const auto form = [&](int k) { return _mm_set1_epi16(short(formen_[std::size_t(k < formAnzahl_ ? k : 0)])); };
        const __m128i f0 = form(0), f1 = form(1), f2 = form(2), f3 = form(3);
        // Lane k sets mask bits 2k and 2k+1, so countr_zero / 2 gives k; a match in lane 3 yields
        // bit 6, which is start i + 3.
        for (; i + 7 <= letzter; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
            const __m128i gleich = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, f0), _mm_cmpeq_epi16(v, f1)),
                                                _mm_or_si128(_mm_cmpeq_epi16(v, f2), _mm_cmpeq_epi16(v, f3)));
            // Zwei Bits je Zeichen; das untere genügt.
            for (unsigned bits = unsigned(_mm_movemask_epi8(gleich)) & 0x5555u; bits != 0; bits &= bits - 1)
                if (restGleich(t + i + std::countr_zero(bits) / 2))
                    return true;
        }
    }
#endif
    // Picks up at the first start the SIMD loop did not cover, or at 0 without SSE2.
    const char16_t erstes = wort_.at(0).unicode();
    for (; i <= letzter; ++i)
        if (tabelle_[t[i]] == erstes && restGleich(t + i))
            return true;
    return false;
}
