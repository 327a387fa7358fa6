#include "Mehrfachsuche.h"

#include "AutoComplete.h"
#include "OhneFallSucher.h"
#include "Suchtexte.h"
#include "common/Arbeitsteilung.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "search/SuchZustand.h"

#include <QHash>

#include <algorithm>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

QString AbfrageBereinigen(const QString& zeile)
{
    static const char* const ersetzen[] = {" - ", "-", " : ", ": ", ":", " , ", ", ", ",", " / ", "/", "'",
                                           "\u00b4", "    ", "   ", "  "};
    QString text = zeile;
    for (const char* suchen : ersetzen)
        text = TextErsetzen(text, QString::fromUtf8(suchen), QStringLiteral(" "));
    qsizetype anfang = 0, ende = text.size();
    while (anfang < ende && text.at(anfang) == QLatin1Char(' '))
        ++anfang;
    while (ende > anfang && text.at(ende - 1) == QLatin1Char(' '))
        --ende;
    return text.mid(anfang, ende - anfang);
}

namespace {

// Alle Wörter aller Zeilen in einem Automaten (Aho-Corasick): ein Lauf über
// die Texte eines Eintrags findet jedes Wort, das darin vorkommt. Verglichen
// wird wie in der Standardsuche: Zeichen für Zeichen gefaltet.
//
// Die Übergänge liegen als sortierte Kanten je Zustand vor, nicht als Tabelle
// Zustände mal Zeichen: die wüchse bei Schriften mit Tausenden verschiedener
// Zeichen (CJK) ins Quadrat. Nur die Wurzel hat eine volle Zeile.
class WortAutomat {
public:
    explicit WortAutomat(const QStringList& wörter)
    {
        // Nur Zeichen, die in Wörtern vorkommen, bekommen eine Spalte, in der
        // Reihenfolge ihrer Codes; alle anderen die 0, die zur Wurzel führt.
        std::vector<quint32> zeichen(65536, 0);
        for (const QString& w : wörter)
            for (const QChar z : w)
                zeichen[z.unicode()] = 1;
        quint32 breite = 0;
        for (quint32& z : zeichen)
            if (z != 0)
                z = ++breite;
        // Die Spalte jedes Zeichens des Texts, gefaltet wie in der Standardsuche.
        spalte_.resize(65536);
        for (char32_t z = 0; z < 65536; ++z)
            spalte_[z] = zeichen[OhneFallSucher::Falten(char16_t(z))];

        // Der Baum aus den sortierten Wörtern: jedes teilt mit seinem Vorgänger
        // dessen Pfad bis zum ersten Unterschied, und die Kanten jedes Zustands
        // entstehen aufsteigend.
        std::vector<int> folge(std::size_t(wörter.size()));
        std::iota(folge.begin(), folge.end(), 0);
        std::sort(folge.begin(), folge.end(), [&](int a, int b) { return wörter[a] < wörter[b]; });
        struct Kante {
            qint32 von;
            quint32 spalte;
            qint32 nach;
        };
        std::vector<Kante> kanten;
        std::vector<qint32> pfad{0};
        QStringView vorher;
        wortEnde_.push_back(-1);
        for (const int w : folge) {
            const QString& wort = wörter[w];
            qsizetype gemeinsam = 0;
            while (gemeinsam < wort.size() && gemeinsam < vorher.size() && wort[gemeinsam] == vorher[gemeinsam])
                ++gemeinsam;
            pfad.resize(std::size_t(gemeinsam) + 1);
            for (qsizetype k = gemeinsam; k < wort.size(); ++k) {
                const qint32 neu = qint32(wortEnde_.size());
                wortEnde_.push_back(-1);
                kanten.push_back({pfad.back(), zeichen[wort[k].unicode()], neu});
                pfad.push_back(neu);
            }
            wortEnde_[std::size_t(pfad.back())] = w;
            vorher = wort;
        }
        // Die Kanten nach Zustand geordnet (stabil, die Spalten bleiben aufsteigend).
        const std::size_t zustände = wortEnde_.size();
        anfang_.assign(zustände + 1, 0);
        for (const Kante& k : kanten)
            ++anfang_[std::size_t(k.von) + 1];
        std::partial_sum(anfang_.begin(), anfang_.end(), anfang_.begin());
        kantenSpalte_.resize(kanten.size());
        kantenZiel_.resize(kanten.size());
        std::vector<qint32> frei(anfang_.begin(), anfang_.end() - 1);
        for (const Kante& k : kanten) {
            const std::size_t i = std::size_t(frei[std::size_t(k.von)]++);
            kantenSpalte_[i] = k.spalte;
            kantenZiel_[i] = k.nach;
        }
        wurzel_.assign(std::size_t(breite) + 1, 0);
        for (qint32 i = anfang_[0]; i < anfang_[1]; ++i)
            wurzel_[kantenSpalte_[std::size_t(i)]] = kantenZiel_[std::size_t(i)];
        Verknüpfen();
    }

    // Ruft fund(w) für jedes Vorkommen eines Worts in text.
    template <class Fund>
    void Durchlaufen(QStringView text, Fund&& fund) const
    {
        qint32 zustand = 0;
        const char16_t* t = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i) {
            zustand = Weiter(zustand, spalte_[t[i]]);
            for (qint32 s = ausgabe_[std::size_t(zustand)]; s != 0; s = kürzer_[std::size_t(s)])
                fund(wortEnde_[std::size_t(s)]);
        }
    }

private:
    // Das Kind von zustand über spalte, 0 wenn es keins gibt.
    qint32 Kind(qint32 zustand, quint32 spalte) const
    {
        if (zustand == 0)
            return wurzel_[spalte];
        const auto anfang = kantenSpalte_.begin() + anfang_[std::size_t(zustand)];
        const auto ende = kantenSpalte_.begin() + anfang_[std::size_t(zustand) + 1];
        const auto it = std::lower_bound(anfang, ende, spalte);
        return it != ende && *it == spalte ? kantenZiel_[std::size_t(it - kantenSpalte_.begin())] : 0;
    }

    // Der Übergang: über die Fehlverweise zurück, bis ein Kind passt.
    qint32 Weiter(qint32 zustand, quint32 spalte) const
    {
        if (spalte == 0)
            return 0;
        for (;;) {
            if (const qint32 kind = Kind(zustand, spalte); kind != 0)
                return kind;
            if (zustand == 0)
                return 0;
            zustand = fehler_[std::size_t(zustand)];
        }
    }

    // Fehlverweise in Breitensuche: der längste echte Rest des Pfads, der
    // selbst ein Pfad im Baum ist.
    void Verknüpfen()
    {
        const std::size_t zustände = wortEnde_.size();
        fehler_.assign(zustände, 0);
        std::vector<qint32> reihe;
        reihe.reserve(zustände);
        for (qint32 i = anfang_[0]; i < anfang_[1]; ++i)
            reihe.push_back(kantenZiel_[std::size_t(i)]);
        for (std::size_t k = 0; k < reihe.size(); ++k) {
            const qint32 r = reihe[k];
            for (qint32 i = anfang_[std::size_t(r)]; i < anfang_[std::size_t(r) + 1]; ++i) {
                const qint32 s = kantenZiel_[std::size_t(i)];
                fehler_[std::size_t(s)] = Weiter(fehler_[std::size_t(r)], kantenSpalte_[std::size_t(i)]);
                reihe.push_back(s);
            }
        }
        // Der nächste kürzere Zustand mit Wortende auf der Fehlerkette: dort
        // enden die Wörter, die im gerade erreichten auch noch stecken.
        kürzer_.assign(zustände, 0);
        ausgabe_.assign(zustände, 0);
        for (const qint32 s : reihe) {
            const qint32 f = fehler_[std::size_t(s)];
            kürzer_[std::size_t(s)] = wortEnde_[std::size_t(f)] >= 0 ? f : kürzer_[std::size_t(f)];
            // Der erste Zustand mit Wortende ab hier: er selbst oder der nächste kürzere.
            ausgabe_[std::size_t(s)] = wortEnde_[std::size_t(s)] >= 0 ? s : kürzer_[std::size_t(s)];
        }
    }

    std::vector<quint32> spalte_;
    std::vector<qint32> wurzel_;
    std::vector<qint32> anfang_;
    std::vector<quint32> kantenSpalte_;
    std::vector<qint32> kantenZiel_;
    std::vector<qint32> fehler_;
    std::vector<qint32> wortEnde_;
    std::vector<qint32> kürzer_;
    std::vector<qint32> ausgabe_;
};

// Die Zeilen als Wörter: jede Zeile braucht ihre verschiedenen, nicht leeren
// Wörter (ein leeres Wort lässt in der Standardsuche jeden Eintrag durch).
struct Zeilenwörter {
    QStringList wörter;                      // gefaltet, verschieden
    std::vector<std::vector<int>> zeilenJeWort;
    std::vector<int> bedarf;                 // je Zeile; 0 = ungültig (leer)
};

Zeilenwörter WörterSammeln(const QStringList& abfragen)
{
    Zeilenwörter z;
    QHash<QString, int> nummer;
    z.bedarf.assign(std::size_t(abfragen.size()), 0);
    for (int zeile = 0; zeile < abfragen.size(); ++zeile) {
        QList<int> eigene;
        for (const QString& wort : abfragen[zeile].split(QLatin1Char(' '))) {
            if (wort.isEmpty())
                continue;
            const QString gefaltet = wort.toCaseFolded();
            auto it = nummer.constFind(gefaltet);
            if (it == nummer.constEnd()) {
                it = nummer.insert(gefaltet, int(z.wörter.size()));
                z.wörter << gefaltet;
                z.zeilenJeWort.emplace_back();
            }
            if (!eigene.contains(*it)) {
                eigene << *it;
                z.zeilenJeWort[std::size_t(*it)].push_back(zeile);
            }
        }
        z.bedarf[std::size_t(zeile)] = int(eigene.size());
    }
    return z;
}

// Ein Block von Einträgen: seine Treffer als (Zeile, Eintrag), nach Eintrag.
struct Blocktreffer {
    std::vector<std::pair<int, qint32>> treffer;
};

// Sucht alle Zeilen in einem Durchgang über den Index; je Zeile die
// Eintragsnummern ihrer Treffer, aufsteigend.
std::vector<std::vector<qint32>> AlleZeilenSuchen(const Programm& p, const QStringList& abfragen)
{
    const Zeilenwörter z = WörterSammeln(abfragen);
    std::vector<std::vector<qint32>> ergebnis(std::size_t(abfragen.size()));
    const qint32 n = std::min<qint32>(p.index.IndexAnzahl,
                                      qint32(std::min(p.index.IndexPfade.obergrenze(), p.index.IndexEintrag.obergrenze())));
    if (z.wörter.isEmpty() || n < 1)
        return ergebnis;
    const WortAutomat automat(z.wörter);
    const std::vector<Eintragsbereich> bereiche = BereicheTeilen(1, n, 2048, 5000);
    std::vector<Blocktreffer> blöcke(bereiche.size());
    BlöckeAusführen(int(bereiche.size()), [&](int b) {
        std::vector<qint32> wortGesehen(std::size_t(z.wörter.size()), 0);
        std::vector<qint32> zeileGesehen(std::size_t(abfragen.size()), 0);
        std::vector<int> zähler(std::size_t(abfragen.size()), 0);
        std::vector<int> gefunden;
        auto& treffer = blöcke[std::size_t(b)].treffer;
        for (qint32 e = bereiche[std::size_t(b)].von; e <= bereiche[std::size_t(b)].bis; ++e) {
            const std::array<QStringView, 7> teile = StandardsucheTeile(p.index, e);
            gefunden.clear();
            for (std::size_t t = 0; t < std::size(teile); ++t) {
                // Teilt ein ID3v1-Text den Speicher seines ID3v2-Zwillings, ist er schon gelesen.
                if (t >= 3 && t < 6 && teile[t].utf16() == teile[t - 3].utf16() && teile[t].size() == teile[t - 3].size())
                    continue;
                automat.Durchlaufen(teile[t], [&](int w) {
                    if (wortGesehen[std::size_t(w)] != e) {
                        wortGesehen[std::size_t(w)] = e;
                        gefunden.push_back(w);
                    }
                });
            }
            for (const int w : gefunden) {
                for (const int zeile : z.zeilenJeWort[std::size_t(w)]) {
                    if (zeileGesehen[std::size_t(zeile)] != e) {
                        zeileGesehen[std::size_t(zeile)] = e;
                        zähler[std::size_t(zeile)] = 0;
                    }
                    if (++zähler[std::size_t(zeile)] == z.bedarf[std::size_t(zeile)])
                        treffer.emplace_back(zeile, e);
                }
            }
        }
    });
    // Block für Block in Folge: je Zeile bleiben die Einträge aufsteigend.
    for (const Blocktreffer& block : blöcke)
        for (const auto& [zeile, e] : block.treffer)
            ergebnis[std::size_t(zeile)].push_back(e);
    return ergebnis;
}

QString ResultatText(const Programm& p, const std::vector<qint32>& treffer)
{
    if (treffer.empty())
        return QStringLiteral("(Nichts gefunden)");
    if (treffer.size() == 1)
        return p.index.IndexPfade[treffer.front()];
    return QString::number(treffer.size()) + QStringLiteral(" Resultate");
}

}  // namespace

std::optional<QList<MehrfachResultat>> MehrfachsucheVerarbeiten(Programm& p, const QString& text)
{
    SuchZustand& s = p.suche;
    s.MehrfachTrefferAnzahl = 0;
    Feld<QString> zeilen;
    if (!TextAufteilen(text, QStringLiteral("\r\n"), 1, -1, zeilen)) {
        p.ui.Meldung(QStringLiteral("Ihre Eingabe konnte nicht verarbeitet werden.\nBitte geben Sie mindestens eine "
                                    "Such-Abfrage ein und trennen Sie Abfragen durch Zeilenumbrüche."),
                     MeldungsSymbol::Information);
        return std::nullopt;
    }
    QList<MehrfachResultat> resultate;
    QStringList abfragen;
    for (const QString& zeile : zeilen) {
        if (zeile.isEmpty())
            continue;
        abfragen << AbfrageBereinigen(zeile);
        resultate.append({abfragen.back(), QString()});
    }
    // Wie jede Suche leert auch diese die Vorschläge.
    SuchvorschlägeLeeren(s);
    std::vector<std::vector<qint32>> treffer;
    try {
        treffer = AlleZeilenSuchen(p, abfragen);
    } catch (const std::bad_alloc&) {
        for (MehrfachResultat& r : resultate)
            r.resultat = r.abfrage.isEmpty() ? QStringLiteral("(Suche ist ungültig)") : QStringLiteral("(Fehler bei Suche)");
        s.MehrfachTreffer = {};
        s.MehrfachTrefferZeile = {};
        return resultate;
    }
    qsizetype gesamt = 0;
    for (const auto& t : treffer)
        gesamt += qsizetype(t.size());
    s.MehrfachTreffer.dimensionieren(gesamt, false);
    s.MehrfachTrefferZeile.dimensionieren(gesamt, false);
    for (qsizetype i = 0; i < resultate.size(); ++i) {
        if (resultate[i].abfrage.isEmpty()) {
            resultate[i].resultat = QStringLiteral("(Suche ist ungültig)");
            continue;
        }
        for (const qint32 e : treffer[std::size_t(i)]) {
            ++s.MehrfachTrefferAnzahl;
            s.MehrfachTreffer[s.MehrfachTrefferAnzahl] = e;
            s.MehrfachTrefferZeile[s.MehrfachTrefferAnzahl] = qint32(i + 1);
        }
        resultate[i].resultat = ResultatText(p, treffer[std::size_t(i)]);
    }
    return resultate;
}

QList<qint32> MehrfachDetails(const Programm& p, const QList<int>& zeilen)
{
    const SuchZustand& s = p.suche;
    const qint32 anzahl = std::min<qint32>(
        s.MehrfachTrefferAnzahl, qint32(std::min(s.MehrfachTreffer.obergrenze(), s.MehrfachTrefferZeile.obergrenze())));
    QList<qint32> einträge;
    if (anzahl < 1)
        return einträge;
    const auto anfang = s.MehrfachTrefferZeile.begin();
    const auto ende = anfang + anzahl;
    for (const int zeile : zeilen) {
        // Die Zeilen der Tabelle steigen nie: die Treffer einer Zeile liegen beisammen.
        auto it = std::lower_bound(anfang, ende, zeile);
        for (; it != ende && *it == zeile; ++it)
            einträge << s.MehrfachTreffer[qint32(it - anfang) + 1];
    }
    return einträge;
}

std::optional<Feld<qint32>> MehrfachAktionsEinträge(Programm& p, bool detailsLeer, const QList<qint32>& gewählt)
{
    if (detailsLeer)
        return std::nullopt;
    if (gewählt.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie mindestens eine Datei, um diese Funktion auszuführen."),
                     MeldungsSymbol::Information);
        return std::nullopt;
    }
    Feld<qint32> einträge;
    for (const qint32 e : gewählt)
        einträge.anhängen(e);
    return einträge;
}
