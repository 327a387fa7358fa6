#include "AutoComplete.h"

#include "Feldvokabular.h"
#include "OhneFallSucher.h"
#include "SuchZustand.h"
#include "common/Arbeitsteilung.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"

#include <QHash>
#include <QSet>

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

namespace {

// Nur Leerzeichen fallen an den Rändern weg; Tabulatoren und Zeilenumbrüche
// gehören zum Text (trimmed() nähme jeden Weißraum).
QStringView OhneRandLeerzeichen(QStringView t)
{
    while (!t.isEmpty() && t.front() == u' ')
        t = t.sliced(1);
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    return t;
}

// Ein Zeichen ohne Groß- und Kleinschreibung, aus der Tabelle des Suchers.
inline char16_t Falten(char16_t c)
{
    return OhneFallSucher::Falten(c);
}

// Schreibt t ohne Groß- und Kleinschreibung nach z (t.size() Zeichen), Zeichen
// für Zeichen wie QString::toCaseFolded (Ersatzpaare als ein Zeichen).
void FaltenNach(QStringView t, char16_t* z)
{
    const qsizetype n = t.size();
    const char16_t* q = t.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c(q[i]);
        if (c.isHighSurrogate() && i + 1 < n && QChar(q[i + 1]).isLowSurrogate()) {
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(c, QChar(q[i + 1])));
            z[i] = QChar::highSurrogate(f);
            z[i + 1] = QChar::lowSurrogate(f);
            ++i;
        } else {
            z[i] = Falten(q[i]);
        }
    }
}

// Hängt t ohne Groß- und Kleinschreibung an aus, Zeichen für Zeichen wie
// QString::toCaseFolded (Ersatzpaare als ein Zeichen), aber ohne neuen Speicher
// je Text. Die Faltung ändert die Länge nicht: geschrieben wird direkt in den
// Speicher statt Zeichen für Zeichen mit append.
void FaltenAnhängen(QStringView t, QString& aus)
{
    const qsizetype n = t.size();
    const qsizetype alt = aus.size();
    if (aus.capacity() < alt + n)
        aus.reserve(std::max(2 * aus.capacity(), alt + n));
    aus.resize(alt + n);
    FaltenNach(t, reinterpret_cast<char16_t*>(aus.data()) + alt);
}

// Verschiedene Texte ohne Rücksicht auf Groß- und Kleinschreibung: die
// gefalteten Schlüssel liegen hintereinander in einem Text, die Tabelle hält
// nur Nummern. So kostet ein schon bekannter Wert keinen Speicher.
class FallloseMenge {
public:
    explicit FallloseMenge(qsizetype erwartet)
    {
        qsizetype n = 64;
        while (n < erwartet * 2)
            n *= 2;
        plätze_.assign(std::size_t(n), -1);
        lagen_.reserve(std::size_t(erwartet));
        schlüssel_.reserve(erwartet * 16);
    }

    // true, wenn t neu war (und nun dazugehört).
    bool einfügen(QStringView t)
    {
        const qsizetype anfang = schlüssel_.size();
        FaltenAnhängen(t, schlüssel_);
        const QStringView k = QStringView(schlüssel_).sliced(anfang);
        const std::size_t h = qHash(k);
        const std::size_t maske = plätze_.size() - 1;
        for (std::size_t i = h & maske;; i = (i + 1) & maske) {
            const qint32 nr = plätze_[i];
            if (nr < 0) {
                plätze_[i] = qint32(lagen_.size());
                lagen_.push_back({anfang, k.size(), h});
                if (lagen_.size() * 2 > plätze_.size())
                    wachsen();
                return true;
            }
            const Lage& l = lagen_[std::size_t(nr)];
            if (l.hash == h && l.länge == k.size() && QStringView(schlüssel_).sliced(l.anfang, l.länge) == k) {
                schlüssel_.truncate(anfang);
                return false;
            }
        }
    }

private:
    struct Lage {
        qsizetype anfang;
        qsizetype länge;
        std::size_t hash;
    };
    void wachsen()
    {
        plätze_.assign(plätze_.size() * 2, -1);
        const std::size_t maske = plätze_.size() - 1;
        for (std::size_t nr = 0; nr < lagen_.size(); ++nr) {
            std::size_t i = lagen_[nr].hash & maske;
            while (plätze_[i] >= 0)
                i = (i + 1) & maske;
            plätze_[i] = qint32(nr);
        }
    }
    std::vector<qint32> plätze_;
    std::vector<Lage> lagen_;
    QString schlüssel_;
};

}  // namespace

namespace {

// Ein Wert beim Sammeln der Auswahlliste, der in seinem Block zum ersten Mal
// vorkommt: wo sein gefalteter Schlüssel im Text des Blocks liegt.
struct Fund {
    qsizetype anfang;
    qsizetype länge;
    std::size_t hash;
};

struct Sammelblock {
    QString schlüssel;          // die gefalteten Schlüssel hintereinander
    std::vector<Fund> funde;    // in der Folge der Einträge
    QStringList werte;          // je Fund sein Wert
    std::vector<quint8> zuerst; // je Fund: sein Schlüssel kommt hier zum ersten Mal im ganzen Index vor
    std::vector<std::vector<qint32>> jeTeil;  // die Funde je Teil der Streuwerte
};

// Eine Menge von Schlüsseln, die in den Texten der Blöcke liegen bleiben: die
// Tabelle hält nur Text, Anfang und Länge (der Text darf noch wachsen).
class Sichtmenge {
public:
    explicit Sichtmenge(qsizetype erwartet)
    {
        std::size_t n = 64;
        while (n < std::size_t(erwartet) * 2)
            n *= 2;
        plätze_.assign(n, Platz{});
    }

    // true, wenn der Schlüssel text[anfang, anfang + länge) neu war (und nun dazugehört).
    bool einfügen(const QString& text, qsizetype anfang, qsizetype länge, std::size_t hash)
    {
        const QStringView k = QStringView(text).sliced(anfang, länge);
        const std::size_t maske = plätze_.size() - 1;
        for (std::size_t i = hash & maske;; i = (i + 1) & maske) {
            Platz& p = plätze_[i];
            if (!p.text) {
                p = Platz{&text, anfang, länge, hash};
                if (++anzahl_ * 2 > plätze_.size())
                    wachsen();
                return true;
            }
            if (p.hash == hash && p.länge == länge && QStringView(*p.text).sliced(p.anfang, p.länge) == k)
                return false;
        }
    }

private:
    struct Platz {
        const QString* text = nullptr;
        qsizetype anfang = 0;
        qsizetype länge = 0;
        std::size_t hash = 0;
    };
    void wachsen()
    {
        std::vector<Platz> alt(plätze_.size() * 2);
        alt.swap(plätze_);
        const std::size_t maske = plätze_.size() - 1;
        for (const Platz& p : alt) {
            if (!p.text)
                continue;
            std::size_t i = p.hash & maske;
            while (plätze_[i].text)
                i = (i + 1) & maske;
            plätze_[i] = p;
        }
    }
    std::vector<Platz> plätze_;
    std::size_t anzahl_ = 0;
};

// Die Blöcke der Auswahlliste: klein genug, dass sich das Sammeln verteilt;
// kleinere Indexe sammeln in einem Stück.
constexpr qint32 SammelBlockGröße = 8192;
constexpr qint32 SammelnGeteilt = 5000;

// Der Wert wie in der Auswahlliste: bis zum ersten Nullzeichen, wenn er auf eines endet.
QStringView OhneNullRest(QStringView v)
{
    if (!v.isEmpty() && v.back() == QChar(0))
        v = v.first(v.indexOf(QChar(0)));
    return v;
}

}  // namespace

QStringList AutoCompleteWerte(const Programm& p, const QString& feld1, int füllen, const QString& feld2)
{
    QStringList werte;
    if (füllen == 0 || p.index.IndexAnzahl < 1 || feld1.isEmpty() || feld1 == QLatin1String("(Standardsuche)"))
        return werte;
    const IndexZustand& index = p.index;
    const QString* felder[] = {&feld1, &feld2};
    const Feldcode codes[] = {FeldcodeErmitteln(feld1), FeldcodeErmitteln(feld2)};
    const qint32 feldAnzahl = feld2.isEmpty() ? 1 : 2;
    const std::vector<Eintragsbereich> bereiche = BereicheTeilen(1, index.IndexAnzahl, SammelBlockGröße, SammelnGeteilt);
    std::vector<Sammelblock> blöcke(bereiche.size());
    const int teile = blöcke.size() > 1 ? ArbeitsBreite() : 1;

    // Erst sammelt jeder Block seine verschiedenen Werte, mit gefalteten
    // Schlüsseln; den Wert selbst holt er nur für einen im Block neuen Schlüssel.
    BlöckeAusführen(int(bereiche.size()), [&](int b) {
        Sammelblock& block = blöcke[std::size_t(b)];
        const Eintragsbereich bereich = bereiche[std::size_t(b)];
        const qsizetype größe = qsizetype(bereich.bis - bereich.von + 1) * feldAnzahl;
        Sichtmenge gesehen(größe);
        block.schlüssel.reserve(größe * 16);
        QString wert;
        int art = 0;
        for (qint32 e = bereich.von; e <= bereich.bis; ++e) {
            if (!index.IndexPfade.gültig(e) || !index.IndexEintrag.gültig(e))
                continue;
            // Ein Eintrag ist fast 1 KB groß und das Feld liegt irgendwo darin: den
            // ganzen Eintrag acht voraus holen, sonst wartet jeder Wert auf den Speicher.
            if (e + 8 <= index.IndexAnzahl && index.IndexEintrag.gültig(e + 8)) {
                const char* x = reinterpret_cast<const char*>(&index.IndexEintrag[e + 8]);
                for (std::size_t k = 0; k < sizeof(IndexEintrag); k += 64)
                    __builtin_prefetch(x + k);
            }
            for (qint32 f = 0; f < feldAnzahl; ++f) {
                const auto ansicht = IndexFeldAnsicht(index.IndexEintrag[e], codes[f]);
                if (!ansicht && !IndexFeldZurückgeben(p, e, codes[f], *felder[f], Anzeigeform, 0, wert, art))
                    continue;
                const QStringView v = OhneNullRest(ansicht ? *ansicht : QStringView(wert));
                if (v.isEmpty())
                    continue;
                const qsizetype anfang = block.schlüssel.size();
                FaltenAnhängen(v, block.schlüssel);
                const QStringView k = QStringView(block.schlüssel).sliced(anfang);
                const std::size_t hash = qHash(k);
                // Die Menge merkt sich Text, Anfang und Länge statt einer Sicht:
                // der Text wächst noch und zieht dabei um.
                if (!gesehen.einfügen(block.schlüssel, anfang, k.size(), hash)) {
                    block.schlüssel.truncate(anfang);
                    continue;
                }
                if (ansicht)
                    IndexFeldZurückgeben(p, e, codes[f], *felder[f], Anzeigeform, 0, wert, art);
                // Ohne Abschneiden teilt der Wert den Speicher des Index.
                block.werte.append(v.size() == wert.size() ? wert : v.toString());
                block.funde.push_back({anfang, k.size(), hash});
            }
        }
        block.zuerst.assign(block.funde.size(), 0);
        block.jeTeil.resize(std::size_t(teile));
        for (std::size_t i = 0; i < block.funde.size(); ++i)
            block.jeTeil[block.funde[i].hash % std::size_t(teile)].push_back(qint32(i));
    });

    // Dann entscheidet je ein Teil der Schlüssel (nach Streuwert geteilt) in der
    // Folge der Blöcke, welcher Fund im ganzen Index zuerst kommt: jeder Teil
    // hat seine eigene Menge, jeder Fund gehört genau einem Teil.
    BlöckeAusführen(teile, [&](int teil) {
        qsizetype größe = 0;
        for (const Sammelblock& block : blöcke)
            größe += qsizetype(block.jeTeil[std::size_t(teil)].size());
        Sichtmenge gesehen(größe);
        for (Sammelblock& block : blöcke)
            for (const qint32 i : block.jeTeil[std::size_t(teil)]) {
                const Fund& f = block.funde[std::size_t(i)];
                if (gesehen.einfügen(block.schlüssel, f.anfang, f.länge, f.hash))
                    block.zuerst[std::size_t(i)] = 1;
            }
    });

    // Zuletzt schiebt jeder Block seine ersten Werte an ihren Platz.
    std::vector<qsizetype> blockAnfang(blöcke.size() + 1, 0);
    for (std::size_t b = 0; b < blöcke.size(); ++b)
        blockAnfang[b + 1] = blockAnfang[b] + std::count(blöcke[b].zuerst.begin(), blöcke[b].zuerst.end(), quint8(1));
    werte.resize(blockAnfang.back());
    QString* ziel = werte.data();
    BlöckeAusführen(int(blöcke.size()), [&](int b) {
        Sammelblock& block = blöcke[std::size_t(b)];
        qsizetype j = blockAnfang[std::size_t(b)];
        for (std::size_t i = 0; i < block.funde.size(); ++i)
            if (block.zuerst[i])
                ziel[j++] = std::move(block.werte[qsizetype(i)]);
        // Die übrigen Kopien hier freigeben, nicht nacheinander im Aufrufer.
        block = Sammelblock();
    });
    return werte;
}

namespace {

// Ein Wert beim Sortieren: 16 gefaltete Zeichen ab der Tiefe, bis zu der alle
// Werte seiner Gruppe gleich sind, als Zahlen (hinter dem Ende 0).
struct Satz {
    static constexpr qsizetype Teile = 4;
    quint64 vorn[Teile];
    const char16_t* text;   // gefaltet
    qsizetype länge;
    qsizetype nr;           // die alte Stelle: bei Gleichstand die alte Folge
};

void SatzFüllen(Satz& s, qsizetype tiefe)
{
    for (qsizetype h = 0; h < Satz::Teile; ++h) {
        quint64 v = 0;
        for (qsizetype j = tiefe + 4 * h; j < tiefe + 4 * h + 4; ++j)
            v = (v << 16) | (j < s.länge ? s.text[j] : 0u);
        s.vorn[h] = v;
    }
}

bool VornKleiner(const Satz& a, const Satz& b)
{
    for (qsizetype h = 0; h < Satz::Teile; ++h)
        if (a.vorn[h] != b.vorn[h])
            return a.vorn[h] < b.vorn[h];
    return false;
}

// Sortiert Sätze, die bis tiefe gleich sind, wie Texte (ein Anfang vor dem
// längeren Text), Gleiche nach alter Stelle. Nur Gruppen mit denselben 16
// Zeichen gehen eine Stufe tiefer: jeder Text wird in Stücken gelesen, nicht
// bei jedem Vergleich neu.
void SätzeSortieren(Satz* a, Satz* e, qsizetype tiefe)
{
    std::sort(a, e, VornKleiner);
    for (Satz* r = a; r != e;) {
        Satz* q = r + 1;
        while (q != e && !VornKleiner(*r, *q))
            ++q;
        if (q - r > 1) {
            // Wer hier endet, ist ein Anfang der übrigen (deren Zeichen sind 0 wie
            // die Auffüllung): erst die kürzeren, Gleiche nach alter Stelle.
            Satz* mitte = std::partition(r, q, [&](const Satz& s) { return s.länge <= tiefe + 4 * Satz::Teile; });
            std::sort(r, mitte, [](const Satz& x, const Satz& y) {
                return x.länge != y.länge ? x.länge < y.länge : x.nr < y.nr;
            });
            if (q - mitte > 1) {
                for (Satz* s = mitte; s != q; ++s)
                    SatzFüllen(*s, tiefe + 4 * Satz::Teile);
                SätzeSortieren(mitte, q, tiefe + 4 * Satz::Teile);
            }
        }
        r = q;
    }
}

}  // namespace

void AutoCompleteSortieren(QStringList& werte)
{
    // Die gefalteten Schlüssel einmal vorweg in einen Text; sortiert werden
    // kleine Sätze aus je 16 Zeichen, die meisten Vergleiche entscheiden so,
    // ohne den Text anzusehen.
    const qsizetype n = werte.size();
    std::vector<qsizetype> anfang(std::size_t(n) + 1);
    for (qsizetype i = 0; i < n; ++i)
        anfang[std::size_t(i) + 1] = anfang[std::size_t(i)] + werte.at(i).size();
    QString schlüssel(anfang[std::size_t(n)], Qt::Uninitialized);
    char16_t* ziel = reinterpret_cast<char16_t*>(schlüssel.data());
    std::vector<Satz> sätze(static_cast<std::size_t>(n));
    // Erst faltet jeder Block seine Werte.
    const std::vector<Eintragsbereich> bereiche = BereicheTeilen(0, qint32(n) - 1, SammelBlockGröße, SammelnGeteilt);
    BlöckeAusführen(int(bereiche.size()), [&](int b) {
        const Eintragsbereich bereich = bereiche[std::size_t(b)];
        for (qint32 i = bereich.von; i <= bereich.bis; ++i) {
            // Die Werte liegen verstreut auf dem Heap: die acht voraus vorab holen.
            if (i + 8 <= bereich.bis)
                __builtin_prefetch(werte.at(i + 8).constData());
            const QStringView w = werte.at(i);
            char16_t* z = ziel + anfang[std::size_t(i)];
            FaltenNach(w, z);
            Satz& s = sätze[std::size_t(i)];
            s.text = z;
            s.länge = w.size();
            s.nr = i;
            SatzFüllen(s, 0);
        }
    });
    // Dann Fächer nach den ersten 16 Zeichen, Grenzen aus einer Stichprobe:
    // jedes Fach sortiert sich für sich, hintereinander ergeben sie die ganze
    // Folge. Gleiche Anfänge liegen im selben Fach.
    const int fächer = bereiche.size() > 1 ? 2 * ArbeitsBreite() : 1;
    std::vector<Satz> grenzen;
    if (fächer > 1) {
        std::vector<Satz> probe;
        const qsizetype schritt = std::max<qsizetype>(1, n / (32 * fächer));
        for (qsizetype i = 0; i < n; i += schritt)
            probe.push_back(sätze[std::size_t(i)]);
        std::sort(probe.begin(), probe.end(), VornKleiner);
        for (int f = 1; f < fächer; ++f)
            grenzen.push_back(probe[probe.size() * std::size_t(f) / std::size_t(fächer)]);
    }
    std::vector<quint16> fach(std::size_t(n), 0);
    if (fächer > 1)
        BlöckeAusführen(int(bereiche.size()), [&](int b) {
            for (qint32 i = bereiche[std::size_t(b)].von; i <= bereiche[std::size_t(b)].bis; ++i)
                fach[std::size_t(i)] = quint16(
                    std::upper_bound(grenzen.begin(), grenzen.end(), sätze[std::size_t(i)], VornKleiner) - grenzen.begin());
        });
    std::vector<std::vector<Satz>> inhalt(static_cast<std::size_t>(fächer));
    BlöckeAusführen(fächer, [&](int f) {
        std::vector<Satz>& v = inhalt[std::size_t(f)];
        for (qsizetype i = 0; i < n; ++i)
            if (fach[std::size_t(i)] == f)
                v.push_back(sätze[std::size_t(i)]);
        SätzeSortieren(v.data(), v.data() + v.size(), 0);
    });
    // Jedes Fach schiebt seine Werte an seinen Platz in der neuen Liste.
    std::vector<qsizetype> fachAnfang(inhalt.size() + 1, 0);
    for (std::size_t f = 0; f < inhalt.size(); ++f)
        fachAnfang[f + 1] = fachAnfang[f] + qsizetype(inhalt[f].size());
    QStringList sortiert(n);
    QString* quelle = werte.data();
    QString* neu = sortiert.data();
    BlöckeAusführen(fächer, [&](int f) {
        qsizetype i = fachAnfang[std::size_t(f)];
        for (const Satz& s : inhalt[std::size_t(f)])
            neu[i++] = std::move(quelle[s.nr]);
    });
    werte = std::move(sortiert);
}

qsizetype AutoCompleteEintrag(const QString& text, const QStringList& einträge)
{
    if (text.isEmpty())
        return -1;
    for (qsizetype i = 0; i < einträge.size(); ++i)
        if (einträge[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

bool AutoCompleteDarfLaufen(const Programm& p, SuchZustand& s, const QString& text)
{
    if (text.isEmpty() || s.AutoCompleteUnterdrücken || !s.AutoCompleteErlaubt
        || p.einstellungen.intEinstellungenAutoCompleteVerwenden == 0) {
        s.AutoCompleteUnterdrücken = false;
        return false;
    }
    return true;
}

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

// Die Teile der Standardsuche in der Folge von StandardsucheText; nullopt für
// einen Eintrag ohne Daten (StandardsucheText gäbe "", und "" ähnelt nichts).
std::optional<std::array<QStringView, 7>> StandardsucheTeile(const IndexZustand& index, qint32 e)
{
    if (!index.EintragGültig(e))
        return std::nullopt;
    const IndexEintrag& x = index.IndexEintrag[e];
    return std::array<QStringView, 7> {x.Tag_ID3v2_TPE1, x.Tag_ID3v2_TIT2, x.Tag_ID3v2_TALB,
                                       x.Tag_ID3v1_Interpret, x.Tag_ID3v1_Titel, x.Tag_ID3v1_Album,
                                       index.IndexPfade[e]};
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
    Daten(const Programm& p, const QString& suchtext) : index(p.index), ä(suchtext) {}
    const IndexZustand& index;
    Ähnlichkeit ä;
};

VorschlagsVortest::VorschlagsVortest(const Programm& p, const QString& suchtext)
    : d_(std::make_unique<Daten>(p, suchtext))
{
}

VorschlagsVortest::~VorschlagsVortest() = default;

bool VorschlagsVortest::verfügbar() const { return !d_->ä.allgemein(); }

bool VorschlagsVortest::kannÄhneln(qint32 e) const
{
    const auto x = StandardsucheTeile(d_->index, e);
    return x && d_->ä.kannÄhneln(*x);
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
                if (const auto n = StandardsucheTeile(index, e + 4))
                    for (const QStringView t : *n)
                        for (qsizetype k = 0; k < t.size(); k += 32)
                            __builtin_prefetch(t.data() + k);
                const auto x = StandardsucheTeile(index, e);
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

QStringList GenreListeWerte(const Programm& p, int id3v1, int id3v2, int ohneGenre)
{
    QString feld1, feld2;
    if (id3v1 == 1)
        feld1 = QStringLiteral("Genre");
    if (id3v2 == 1)
        (feld1.isEmpty() ? feld1 : feld2) = QStringLiteral("Genre-ID3v2");
    QStringList werte = feld1.isEmpty() ? QStringList() : AutoCompleteWerte(p, feld1, 1, feld2);
    if (ohneGenre == -1 && !werte.isEmpty())
        werte.prepend(QStringLiteral("(Dateien ohne Genre)"));
    return werte;
}
