#include "AutoComplete.h"

#include "Faltung.h"
#include "Feldvokabular.h"
#include "SuchZustand.h"
#include "common/Arbeitsteilung.h"
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"

#include <QHash>

#include <algorithm>
#include <vector>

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
