// Ähnliche Wörter und die Vorschläge nach einer Suche ohne Treffer.
#include "AutoComplete.h"

#include "Faltung.h"
#include "Feldvokabular.h"
#include "SuchZustand.h"
#include "Suchtexte.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// --- Ähnliche Wörter -----------------------------------------------------------

namespace {

bool ZeichenGleich(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// Unterscheiden sich a und b um genau ein Zeichen (ersetzt, eingefügt, ausgelassen)?
int WortQualität(const QString& a, const QString& b)
{
    const qsizetype la = a.size(), lb = b.size();
    if (la == lb) {
        if (TextGleich(a, b))
            return 1;
        int unterschiede = 0;
        for (qsizetype i = 0; i < la && unterschiede < 3; ++i)
            if (!ZeichenGleich(a[i], b[i]))
                ++unterschiede;
        return unterschiede == 1 && lb >= 2 ? 2 : 0;
    }
    if (la == lb + 1 || lb == la + 1) {
        // Das längere Wort mit dem kürzeren vergleichen; ein Zeichen darf eingeschoben sein.
        const QString& lang = la > lb ? a : b;
        const QString& kurz = la > lb ? b : a;
        int d = 0;
        for (qsizetype i = 0; i < lang.size() && d < 3; ++i) {
            const qsizetype j = i - d;
            if (j >= kurz.size() || !ZeichenGleich(lang[i], kurz[j]))
                ++d;
        }
        return d == 1 && lang.size() >= 2 ? 2 : 0;
    }
    return 0;
}

// Der Beinahe-Treffer der ganzen Texte: s in t mit höchstens einem eingeschobenen Zeichen.
QString BeinaheTreffer(const QString& t, const QString& s)
{
    const QString anfang = s.left(2);
    for (qsizetype start = t.indexOf(anfang, 0, Qt::CaseInsensitive); start >= 0;
         start = t.indexOf(anfang, start + 1, Qt::CaseInsensitive)) {
        int unterschiede = 0;
        qsizetype j = start;
        bool fertig = true;
        for (qsizetype i = 0; i < s.size(); ++i, ++j) {
            if (j >= t.size())
                return {};  // über das Ende hinaus: kein Ergebnis, kein weiterer Versuch
            if (ZeichenGleich(s[i], t[j]))
                continue;
            if (++unterschiede > 1) {
                fertig = false;
                break;
            }
            // t[j] gilt als eingeschoben; s[i] geht ungeprüft mit t[j + 1].
            ++j;
            if (j >= t.size())
                return {};
        }
        if (fertig)
            return t.mid(start, s.size() + unterschiede);
    }
    return {};
}

}  // namespace

namespace {

// Der allgemeine Weg für Suchtexte mit Ersatzpaaren, deren Faltung nur als
// ganzes Zeichen stimmt.
QString ÄhnlichesWortAllgemein(const QString& wert, const QString& suchtext, int& qualität, int verschiedenNötig)
{
    qualität = 0;
    if (wert.isEmpty() || suchtext.isEmpty())
        return {};
    const QString t = OhneRandLeerzeichen(wert).toString();
    const QString s = OhneRandLeerzeichen(suchtext).toString();
    if (verschiedenNötig == -1 && TextGleich(t, s))
        return {};
    if (t.isEmpty() || s.isEmpty())
        return {};

    QString ergebnis;
    const QStringList a = QString(t).replace(QLatin1Char('-'), QLatin1Char(' ')).split(QLatin1Char(' '));
    const QStringList b = QString(s).replace(QLatin1Char('-'), QLatin1Char(' ')).split(QLatin1Char(' '));
    // Leere Wörter (aus doppelten Leerzeichen und Strichen) nehmen nicht teil:
    // sie ergäben einen leeren Vorschlag.
    for (const QString& wa : a) {
        if (wa.isEmpty())
            continue;
        for (const QString& wb : b) {
            if (wb.isEmpty())
                continue;
            if (const int q = WortQualität(wa, wb); q != 0) {
                ergebnis = wa;
                qualität = q;
            }
        }
    }
    if (qualität != 0)
        return ergebnis;

    ergebnis = BeinaheTreffer(t, s);
    if (!ergebnis.isEmpty())
        qualität = 2;
    return ergebnis;
}


// Der Suchtext, einmal vorbereitet und dann mit vielen Werten verglichen: seine
// Wörter gefaltet, ohne Listen und Kopien je Wert.
class Ähnlichkeit {
public:
    explicit Ähnlichkeit(const QString& suchtext) : roh_(suchtext), s_(OhneRandLeerzeichen(suchtext))
    {
        for (QChar c : s_)
            if (c.isSurrogate())
                allgemein_ = true;
        FaltenAnhängen(s_, sGefaltet_);
        // Leere Wörter (aus doppelten Leerzeichen und Strichen) nehmen nicht teil:
        // sie ergäben einen leeren Vorschlag.
        const QStringView g(sGefaltet_);
        qsizetype anfang = 0;
        for (qsizetype i = 0; i <= g.size(); ++i) {
            if (i < g.size() && g[i] != u' ' && g[i] != u'-')
                continue;
            if (i > anfang)
                wörter_.push_back(g.sliced(anfang, i - anfang));
            anfang = i + 1;
        }
        // Für den Vortest: welche Wortlängen ähneln können und welche Zeichen
        // gefaltet das erste des Suchtexts sind.
        for (QStringView b : wörter_) {
            const std::size_t bis = std::size_t(b.size()) + 1;
            if (längeMöglich_.size() <= bis)
                längeMöglich_.resize(bis + 1, 0);
            for (std::size_t l = std::size_t(b.size()) - 1; l <= bis; ++l)
                längeMöglich_[l] = 1;
        }
        for (char16_t c = 0; c < 256; ++c) {
            std::uint8_t k = (c == u' ' || c == u'-') ? Trenner : 0;
            if (!g.isEmpty() && Falten(c) == g[0].unicode()) {
                k |= Erstes;
                erstesLatin1_.push_back(c);
            }
            art_[c] = k;
        }
    }

    // Vortest für den Text, den prüfen aus den mit Leerzeichen verbundenen
    // teilen bekäme: false nur, wenn prüfen sicher nichts fände. Fast alle
    // Einträge scheiden so aus, ohne dass der verbundene Text entsteht.
    // prüfen findet nur ein ähnliches Wort (ein Wort liegt ganz in einem Teil,
    // das verbindende Leerzeichen trennt) oder einen Beinahe-Treffer, der mit
    // einem Zeichen gleich s[0] beginnt; der wird ab dort genau geprüft, über
    // die Grenzen der Teile hinweg.
    template <std::size_t N>
    bool kannÄhneln(const std::array<QStringView, N>& teile) const
    {
        if (roh_.isEmpty() || sGefaltet_.isEmpty())
            return false;
        // Steht am Rand ein anderer Weißraum als ' ', entscheidet prüfen selbst
        // (vorsichtig: der Vortest sagt dann nur "vielleicht").
        for (std::size_t n = 0; n < N; ++n) {
            const QStringView t = teile[n];
            const qsizetype i = std::find_if(t.begin(), t.end(), [](QChar c) { return c != u' '; }) - t.begin();
            if (i < t.size()) {
                if (t[i].isSpace())
                    return true;
                break;
            }
        }
        for (std::size_t n = N; n-- > 0;) {
            const QStringView t = teile[n];
            qsizetype i = t.size() - 1;
            while (i >= 0 && t[i] == u' ')
                --i;
            if (i >= 0) {
                if (t[i].isSpace())
                    return true;
                break;
            }
        }
        for (std::size_t n = 0; n < N; ++n)
            if (teilKannÄhneln(teile, n))
                return true;
        return false;
    }

    // Wie ÄhnlichesWortSuchen; das Ergebnis zeigt in wert.
    QStringView prüfen(QStringView wert, int& qualität, int verschiedenNötig) const
    {
        qualität = 0;
        if (wert.isEmpty() || roh_.isEmpty())
            return {};
        const QStringView t = OhneRandLeerzeichen(wert);
        if (verschiedenNötig == -1 && t.size() == s_.size() && t.compare(s_, Qt::CaseInsensitive) == 0)
            return {};
        if (t.isEmpty() || s_.isEmpty())
            return {};

        QStringView ergebnis;
        qsizetype anfang = 0;
        for (qsizetype i = 0; i <= t.size(); ++i) {
            if (i < t.size() && t[i] != u' ' && t[i] != u'-')
                continue;
            if (i > anfang) {
                const QStringView a = t.sliced(anfang, i - anfang);
                for (QStringView b : wörter_) {
                    // Nur Wörter mit höchstens einem Zeichen Längenunterschied können ähneln.
                    if (a.size() > b.size() + 1 || b.size() > a.size() + 1)
                        continue;
                    if (const int q = WortQualität(a, b); q != 0) {
                        ergebnis = a;
                        qualität = q;
                    }
                }
            }
            anfang = i + 1;
        }
        if (qualität != 0)
            return ergebnis;
        ergebnis = BeinaheTreffer(t);
        if (!ergebnis.isEmpty())
            qualität = 2;
        return ergebnis;
    }

    bool allgemein() const { return allgemein_; }

    // Stücke des gefalteten Suchtexts, von denen jeder Wert, in dem prüfen
    // etwas findet, mindestens eines enthält: ein ähnliches Wort unterscheidet
    // sich von seinem Suchwort in höchstens einem Zeichen, also steht dessen
    // vordere oder hintere Hälfte unverändert darin (ein Wort aus einem
    // Zeichen ganz). Ein Beinahe-Treffer ist der ganze Suchtext mit höchstens
    // einem eingeschobenen und einem ungeprüften Zeichen dahinter: was vor und
    // was nach dieser Stelle steht, bleibt am Stück, also auch eine seiner Hälften.
    QList<Vorschlagsstück> stücke() const
    {
        QList<Vorschlagsstück> n;
        if (roh_.isEmpty() || sGefaltet_.isEmpty())
            return n;
        const auto hälften = [&](QStringView t, qsizetype wortLänge) {
            if (t.size() <= 1) {
                n.append({t.toString(), wortLänge, 0});
            } else {
                n.append({t.first(t.size() / 2).toString(), wortLänge, 0});
                n.append({t.sliced(t.size() / 2).toString(), wortLänge, t.size() / 2});
            }
        };
        hälften(sGefaltet_, 0);
        for (QStringView b : wörter_)
            hälften(b, b.size());
        return n;
    }

    const QString& gefaltet() const { return sGefaltet_; }

private:
    static bool Gleich(QChar wertZeichen, QChar gefaltet) { return Falten(wertZeichen.unicode()) == gefaltet.unicode(); }

    // b ist schon gefaltet; Längen unterscheiden sich um höchstens eins.
    static int WortQualität(QStringView a, QStringView b)
    {
        const qsizetype la = a.size(), lb = b.size();
        if (la == lb) {
            int unterschiede = 0;
            for (qsizetype i = 0; i < la && unterschiede < 2; ++i)
                if (!Gleich(a[i], b[i]))
                    ++unterschiede;
            if (unterschiede == 0)
                return 1;
            return unterschiede == 1 && lb >= 2 ? 2 : 0;
        }
        int d = 0;
        if (la > lb) {
            for (qsizetype i = 0; i < la && d < 3; ++i) {
                const qsizetype j = i - d;
                if (j >= lb || !Gleich(a[i], b[j]))
                    ++d;
            }
            return d == 1 && la >= 2 ? 2 : 0;
        }
        for (qsizetype i = 0; i < lb && d < 3; ++i) {
            const qsizetype j = i - d;
            if (j >= la || !Gleich(a[j], b[i]))
                ++d;
        }
        return d == 1 && lb >= 2 ? 2 : 0;
    }

    // Der Vortest für Teil nr. Die Zeichen gehen in Bitmasken (Trenner,
    // Kandidaten für s[0], Zeichen ab 256), 16 auf einmal; danach zählen nur
    // die gesetzten Bits. Ein Lauf Zeichen für Zeichen kostete mehr als die
    // Suche selbst.
    template <std::size_t N>
    bool teilKannÄhneln(const std::array<QStringView, N>& teile, std::size_t nr) const
    {
        const QStringView teil = teile[nr];
        const char16_t* z = teil.utf16();
        const qsizetype größe = teil.size();
        qsizetype wortAnfang = 0;
        for (qsizetype block = 0; block < größe; block += 16) {
            const int n = int(std::min<qsizetype>(16, größe - block));
            quint32 trenner = 0, erstes = 0, hoch = 0;
            if (n < 16 && größe >= 16) {
                // Der Rest eines langen Teils: die letzten 16 Zeichen, die Bits
                // der schon gesehenen fallen heraus.
                Masken(z + größe - 16, 16, trenner, erstes, hoch);
                trenner >>= 16 - n;
                erstes >>= 16 - n;
                hoch >>= 16 - n;
            } else {
                Masken(z + block, n, trenner, erstes, hoch);
            }
            // Zeichen ab 256 einzeln: ihre Faltung steht in keiner Tabelle.
            for (quint32 m = hoch; m != 0; m &= m - 1)
                if (Art(z[block + std::countr_zero(m)]) & Erstes)
                    erstes |= quint32(1) << std::countr_zero(m);
            for (quint32 m = erstes; m != 0; m &= m - 1)
                if (BeinaheAb(teile, nr, block + std::countr_zero(m)))
                    return true;
            for (quint32 m = trenner; m != 0; m &= m - 1) {
                const qsizetype i = block + std::countr_zero(m);
                if (wortKannÄhneln(teil.sliced(wortAnfang, i - wortAnfang)))
                    return true;
                wortAnfang = i + 1;
            }
        }
        return wortKannÄhneln(teil.sliced(wortAnfang));
    }

    bool wortKannÄhneln(QStringView a) const
    {
        const std::size_t länge = std::size_t(a.size());
        if (länge == 0 || länge >= längeMöglich_.size() || längeMöglich_[länge] == 0)
            return false;
        for (QStringView b : wörter_)
            if (a.size() <= b.size() + 1 && b.size() <= a.size() + 1 && WortQualität(a, b) != 0)
                return true;
        return false;
    }

    // Setzt für die n (bis 16) Zeichen ab z je ein Bit: Trenner (' ', '-'),
    // Latin-1-Zeichen, die gefaltet s[0] sind, und Zeichen ab 256.
    void Masken(const char16_t* z, int n, quint32& trenner, quint32& erstes, quint32& hoch) const
    {
#if defined(__SSE2__)
        if (n < 16 && erstesLatin1_.size() <= 4) {
            // Ein kurzer Rest in einen Puffer: nie über das Ende des Texts lesen.
            char16_t puffer[16] = {};
            std::memcpy(puffer, z, std::size_t(n) * sizeof(char16_t));
            Masken(puffer, 16, trenner, erstes, hoch);
            const quint32 maske = (quint32(1) << n) - 1;
            trenner &= maske;
            erstes &= maske;
            hoch &= maske;
            return;
        }
        if (n == 16 && erstesLatin1_.size() <= 4) {
            const auto bits = [](__m128i a, __m128i b) {
                return quint32(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
            };
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + 8));
            const __m128i leer = _mm_set1_epi16(' '), strich = _mm_set1_epi16('-');
            trenner = bits(_mm_or_si128(_mm_cmpeq_epi16(a, leer), _mm_cmpeq_epi16(a, strich)),
                           _mm_or_si128(_mm_cmpeq_epi16(b, leer), _mm_cmpeq_epi16(b, strich)));
            __m128i ea = _mm_setzero_si128(), eb = _mm_setzero_si128();
            for (char16_t c : erstesLatin1_) {
                const __m128i v = _mm_set1_epi16(short(c));
                ea = _mm_or_si128(ea, _mm_cmpeq_epi16(a, v));
                eb = _mm_or_si128(eb, _mm_cmpeq_epi16(b, v));
            }
            erstes = bits(ea, eb);
            // Ab 256: das obere Byte ist nicht 0.
            const __m128i oben = _mm_set1_epi16(short(0xFF00)), null = _mm_setzero_si128();
            hoch = ~bits(_mm_cmpeq_epi16(_mm_and_si128(a, oben), null), _mm_cmpeq_epi16(_mm_and_si128(b, oben), null))
                & 0xFFFFu;
            return;
        }
#endif
        // Ohne Sprünge: welches Bit fällt, ist bei Text nicht vorherzusagen.
        for (int i = 0; i < n; ++i) {
            const char16_t c = z[i];
            const quint32 h = c >= 256 ? 1u : 0u;
            const quint32 k = h ? 0u : art_[c & 0xFF];
            hoch |= h << i;
            trenner |= (k & Trenner) << i;
            erstes |= ((k & Erstes) >> 1) << i;
        }
    }

    // Die Schleife von BeinaheTreffer für einen Anfang im verbundenen Text
    // (Teil nr, Stelle start): ob s dort mit höchstens einem eingeschobenen
    // Zeichen steht. Über das Ende des ganzen Texts hinaus gibt es keinen
    // Beinahe-Treffer mehr (BeinaheTreffer bricht dort ab): false.
    template <std::size_t N>
    bool BeinaheAb(const std::array<QStringView, N>& teile, std::size_t nr, qsizetype start) const
    {
        const QStringView s(sGefaltet_);
        std::size_t teil = nr;
        qsizetype j = start;
        // Das Zeichen an Stelle j von teil, zwischen zwei Teilen ' '; false hinter dem Ende.
        const auto zeichen = [&](QChar& c) {
            for (;;) {
                const qsizetype größe = teile[teil].size();
                if (j < größe) {
                    c = teile[teil].at(j);
                    return true;
                }
                if (teil + 1 >= N)
                    return false;
                if (j == größe) {
                    c = QChar(u' ');
                    return true;
                }
                j -= größe + 1;
                ++teil;
            }
        };
        int unterschiede = 0;
        QChar c;
        for (qsizetype i = 0; i < s.size(); ++i, ++j) {
            if (!zeichen(c))
                return false;
            if (Gleich(c, s[i]))
                continue;
            if (++unterschiede > 1)
                return false;
            // c gilt als eingeschoben; s[i] geht ungeprüft mit dem nächsten Zeichen.
            ++j;
            if (!zeichen(c))
                return false;
        }
        return true;
    }

    // Der Beinahe-Treffer der ganzen Texte: s in t mit höchstens einem eingeschobenen Zeichen.
    QStringView BeinaheTreffer(QStringView t) const
    {
        const QStringView s(sGefaltet_);
        const qsizetype ls = s.size(), lt = t.size();
        const qsizetype anfangLänge = std::min<qsizetype>(ls, 2);
        for (qsizetype start = 0; start + anfangLänge <= lt; ++start) {
            if (!Gleich(t[start], s[0]) || (anfangLänge == 2 && !Gleich(t[start + 1], s[1])))
                continue;
            int unterschiede = 0;
            qsizetype j = start;
            bool fertig = true;
            for (qsizetype i = 0; i < ls; ++i, ++j) {
                if (j >= lt)
                    return {};  // über das Ende hinaus: kein Ergebnis, kein weiterer Versuch
                if (Gleich(t[j], s[i]))
                    continue;
                if (++unterschiede > 1) {
                    fertig = false;
                    break;
                }
                // t[j] gilt als eingeschoben; s[i] geht ungeprüft mit t[j + 1].
                ++j;
                if (j >= lt)
                    return {};
            }
            if (fertig)
                return t.sliced(start, ls + unterschiede);
        }
        return {};
    }

    static constexpr std::uint8_t Trenner = 1, Erstes = 2;
    // Trenner (' ', '-') und Kandidat für s[0]; sGefaltet_ ist nicht leer.
    std::uint8_t Art(char16_t c) const
    {
        if (c < 256)
            return art_[c];
        return Falten(c) == sGefaltet_[0].unicode() ? Erstes : 0;
    }

    QStringView roh_;
    QStringView s_;
    QString sGefaltet_;
    std::vector<QStringView> wörter_;
    bool allgemein_ = false;
    std::vector<std::uint8_t> längeMöglich_;  // je Wortlänge: kann ein Wort so lang ähneln?
    std::array<std::uint8_t, 256> art_ {};    // Trenner, Erstes für Latin-1
    std::vector<char16_t> erstesLatin1_;      // die Latin-1-Zeichen, die gefaltet s[0] sind
};

}  // namespace

QString ÄhnlichesWortSuchen(const QString& wert, const QString& suchtext, int& qualität, int verschiedenNötig)
{
    const Ähnlichkeit ä(suchtext);
    if (ä.allgemein())
        return ÄhnlichesWortAllgemein(wert, suchtext, qualität, verschiedenNötig);
    return ä.prüfen(wert, qualität, verschiedenNötig).toString();
}

void SuchvorschlägeLeeren(SuchZustand& s)
{
    s.SuchvorschlägeAnzahl = 0;
    s.Suchvorschläge = Feld<QString>{QString()};
}

namespace {

// Die Teile der Standardsuche; nullopt für einen Eintrag ohne Daten
// (StandardsucheText gäbe "", und "" ähnelt nichts).
std::optional<std::array<QStringView, 7>> GültigeStandardsucheTeile(const IndexZustand& index, qint32 e)
{
    if (!index.EintragGültig(e))
        return std::nullopt;
    return StandardsucheTeile(index, e);
}

// Die Glieder, die StandardsucheTeile liest, vorab in den Cache, ohne auf sie zu warten.
void StandardsucheTeileVorab(const IndexZustand& index, qint32 e)
{
    if (!index.EintragGültig(e))
        return;
    const IndexEintrag& x = index.IndexEintrag[e];
    for (const void* t : std::initializer_list<const void*> {&x.Tag_ID3v2_TPE1, &x.Tag_ID3v2_TIT2, &x.Tag_ID3v2_TALB,
                                                             &x.Tag_ID3v1_Interpret, &x.Tag_ID3v1_Titel,
                                                             &x.Tag_ID3v1_Album, &index.IndexPfade[e]})
        __builtin_prefetch(t);
}

}  // namespace

struct VorschlagsVortest::Daten {
    explicit Daten(const QString& suchtext) : ä(suchtext) {}
    Ähnlichkeit ä;
};

VorschlagsVortest::VorschlagsVortest(const QString& suchtext) : d_(std::make_unique<Daten>(suchtext))
{
}

VorschlagsVortest::~VorschlagsVortest() = default;

bool VorschlagsVortest::verfügbar() const { return !d_->ä.allgemein(); }

QList<Vorschlagsstück> VorschlagsVortest::stücke() const
{
    return d_->ä.stücke();
}

const QString& VorschlagsVortest::gefaltet() const
{
    return d_->ä.gefaltet();
}

bool VorschlagsVortest::kannÄhnelnGefaltet(QStringView text) const
{
    return d_->ä.kannÄhneln(std::array<QStringView, 1> {text});
}

void SuchvorschlägeSammeln(Programm& p, const QString& feld, const QString& suchtext, const QList<qint32>* kandidaten)
{
    SuchZustand& s = p.suche;
    SuchvorschlägeLeeren(s);
    const Feldcode code = FeldcodeErmitteln(feld);
    const Ähnlichkeit ä(suchtext);
    FallloseMenge gesehen(64);
    QString wert;
    int art = 0;
    const IndexZustand& index = p.index;
    const bool vorgeprüft = kandidaten && code == Feldcode::Standardsuche && !ä.allgemein();
    const qint32 anzahl = vorgeprüft ? qint32(kandidaten->size()) : p.index.IndexAnzahl;
    for (qint32 i = 1; i <= anzahl; ++i) {
        const qint32 e = vorgeprüft ? (*kandidaten)[i - 1] : i;
        if (code == Feldcode::Standardsuche) {
            if (!vorgeprüft) {
                // Der Vortest ist schneller als der Speicher: die Einträge 16 voraus
                // und die Texte des vierten (verstreut auf dem Heap) vorab holen.
                StandardsucheTeileVorab(index, e + 16);
                if (const auto n = GültigeStandardsucheTeile(index, e + 4))
                    for (const QStringView t : *n)
                        for (qsizetype k = 0; k < t.size(); k += 32)
                            __builtin_prefetch(t.data() + k);
                const auto x = GültigeStandardsucheTeile(index, e);
                if (!x)
                    continue;
                // Der Vortest auf den Teilen; nur wer ihn besteht, bekommt den
                // verbundenen Text und die volle Prüfung.
                if (!ä.allgemein() && !ä.kannÄhneln(*x))
                    continue;
            }
            // Die Standardsuche in einen wiederverwendeten Puffer statt einen neuen Text je Eintrag.
            StandardsucheText(p, e, wert);
        } else {
            IndexFeldZurückgeben(p, e, code, feld, Anzeigeform, 0, wert, art);
        }
        int qualität = 0;
        QString wort;
        if (ä.allgemein())
            wort = ÄhnlichesWortAllgemein(wert, suchtext, qualität, -1);
        else
            wort = ä.prüfen(wert, qualität, -1).toString();
        if (qualität == 0 || !gesehen.einfügen(wort))
            continue;
        if (s.SuchvorschlägeAnzahl == 0)
            s.Suchvorschläge[1] = wort;
        else
            s.Suchvorschläge.anhängen(wort);
        ++s.SuchvorschlägeAnzahl;
    }
}
