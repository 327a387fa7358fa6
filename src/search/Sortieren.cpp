#include "Sortieren.h"

#include "Auswahl.h"
#include "Ergebnisliste.h"
#include "Feldvokabular.h"
#include "common/Arbeitsteilung.h"
#include "common/Fortschritt.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "search/SuchZustand.h"

#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <cstring>
#include <new>
#include <variant>

QStringList SortierListe(const Programm& p, bool mitAus)
{
    QStringList namen;
    if (mitAus)
        namen << SortierungAus;
    for (const QString& n : p.konstanten.Spaltennamen)
        namen << n;
    std::stable_sort(namen.begin(), namen.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return namen;
}

QString SortierVorgabe(const QString& marke, const QString& titel)
{
    return marke == QLatin1String("b") ? QStringLiteral("Benutzerdefiniert") : titel;
}

std::optional<QStringList> SortierKriterienAusWahl(const QStringList& gewählt, QString& meldung)
{
    QStringList kriterien;
    bool vorigeHatteSpalte = true;  // vor der ersten Liste zählt eine Spalte
    for (const QString& name : gewählt) {
        if (name == SortierungAus) {
            vorigeHatteSpalte = false;
            continue;
        }
        if (!vorigeHatteSpalte) {
            meldung = QStringLiteral("Bitte wählen Sie die Sortier-Kriterien nacheinander aus.");
            return std::nullopt;
        }
        if (kriterien.contains(name)) {
            meldung = QStringLiteral("Bitte wählen Sie jede Spalte nur einmal aus.");
            return std::nullopt;
        }
        kriterien << name;
    }
    return kriterien;
}

namespace {

// --- Schlüssel ---------------------------------------------------------------

// Ein Text, verglichen Zeichen für Zeichen in Großbuchstaben nach dem
// Zeichencode ("ß" bleibt "ß"), mit seinen ersten vier großen Zeichen als Zahl
// davor: die meisten Vergleiche entscheiden sich dort. Ein Tag-Text wird nur
// angesehen, nicht geteilt: schon das Zählen der Verweise auf Texte, die viele
// Einträge teilen, bremste die Threads gegenseitig. Nur was erst entsteht
// (Pfadteile, Genre, Muster), liegt in eigen.
struct TextSchlüssel {
    quint64 anfang = 0;  // Zeichen 1 bis 4
    quint64 weiter = 0;  // Zeichen 5 bis 8
    QStringView text;
    QString eigen;
};

// Großbuchstabe jedes UTF-16-Zeichens, einmal berechnet. Ersatzpaare bleiben:
// ein Text mit ihnen wird vorher ganz umgewandelt.
const char16_t* Großtabelle()
{
    static const std::unique_ptr<char16_t[]> tabelle = [] {
        auto t = std::make_unique<char16_t[]>(65536);
        for (char32_t z = 0; z < 65536; ++z) {
            const char32_t g = QChar::isSurrogate(z) ? z : QChar::toUpper(z);
            t[z] = g > 0xFFFF ? char16_t(z) : char16_t(g);
        }
        return t;
    }();
    return tabelle.get();
}

bool MitErsatzpaar(QStringView text)
{
    for (const QChar z : text)
        if (z.isSurrogate())
            return true;
    return false;
}

// ansicht: ein Text, der länger lebt als der Schlüssel; sonst zählt wert.
TextSchlüssel TextSchlüsselAus(std::optional<QStringView> ansicht, const QString& wert)
{
    TextSchlüssel s;
    const QStringView quelle = ansicht ? *ansicht : QStringView(wert);
    if (MitErsatzpaar(quelle))
        s.eigen = Großbuchstaben(quelle.toString());
    else if (!ansicht)
        s.eigen = wert;
    s.text = ansicht && s.eigen.isNull() ? *ansicht : QStringView(s.eigen);
    const char16_t* groß = Großtabelle();
    for (qsizetype i = 0; i < 8; ++i) {
        quint64& teil = i < 4 ? s.anfang : s.weiter;
        teil = (teil << 16) | (i < s.text.size() ? groß[s.text.at(i).unicode()] : 0u);
    }
    return s;
}

// Vergleicht zwei Texte Zeichen für Zeichen in Großbuchstaben.
int GroßVergleichen(QStringView a, QStringView b)
{
    // Gleiche Tag-Texte teilt der Index meist in einem Block: gleich ohne Blick hinein.
    if (a.utf16() == b.utf16() && a.size() == b.size())
        return 0;
    const char16_t* groß = Großtabelle();
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (const char16_t u = groß[x[i]], v = groß[y[i]]; u != v)
            return u < v ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Felder, deren sortierbare Werte Zahlen sind. Bitrate ("128 VBR"), Qualität
// und die Tag-Größe kommen als Text, werden aber nach ihrer Zahl geordnet.
bool ZahlFeld(Feldcode code)
{
    switch (code) {
    case Feldcode::Nummer: case Feldcode::Jahr: case Feldcode::Track: case Feldcode::TrackV2:
    case Feldcode::Größe: case Feldcode::Bitrate: case Feldcode::Dauer: case Feldcode::Frames:
    case Feldcode::HinzufügeDatum: case Feldcode::AbspielDatum: case Feldcode::AbspielHäufigkeit:
    case Feldcode::Qualität: case Feldcode::V2Größe:
        return true;
    default:
        return false;
    }
}

// Die Zahl eines sortierbaren Werts, ohne Verlust: Daten "yyyymmddhhnnss" und
// Größen über 16 MB sind ganze Zahlen weit unter 2^53 und in double genau.
// Ein Wert, der keine Zahl ist (auch leer), gilt als 0.
double ZahlSchlüssel(Feldcode code, QString wert)
{
    if (code == Feldcode::Größe || code == Feldcode::V2Größe)
        wert.remove(QLatin1Char('.'));
    if (code == Feldcode::Bitrate) {
        qsizetype ende = 0;
        while (ende < wert.size() && wert.at(ende).unicode() >= '0' && wert.at(ende).unicode() <= '9')
            ++ende;
        wert.truncate(ende);
    }
    bool ganz = false;
    const qlonglong zahl = wert.toLongLong(&ganz);
    if (ganz)
        return double(zahl);
    return double(ZahlAusText(wert));
}

// Ein gespeichertes Datum der Form "dd.mm.yyyy" oder "dd.mm.yyyy hh:nn:ss"
// ohne den allgemeinen Leser: fast jeder Eintrag hat genau diese Form. Die
// Felder zählen, wie sie dastehen (wie im Feldvokabular); was anders aussieht,
// geht den Weg über das Feldvokabular (nullopt).
std::optional<double> DatumSchnell(QStringView t, bool mitZeit)
{
    if (t.size() != 10 && t.size() != 19)
        return std::nullopt;
    bool gut = true;
    const auto zahl = [&](qsizetype von, qsizetype anzahl) {
        int wert = 0;
        for (qsizetype i = von; i < von + anzahl; ++i) {
            const char16_t z = t[i].unicode();
            gut = gut && z >= u'0' && z <= u'9';
            wert = wert * 10 + int(z - u'0');
        }
        return wert;
    };
    const int tag = zahl(0, 2), monat = zahl(3, 2), jahr = zahl(6, 4);
    gut = gut && t[2] == u'.' && t[5] == u'.' && jahr >= 100 && QDate::isValid(jahr, monat, tag);
    int stunde = 0, minute = 0, sekunde = 0;
    if (t.size() == 19) {
        stunde = zahl(11, 2);
        minute = zahl(14, 2);
        sekunde = zahl(17, 2);
        gut = gut && t[10] == u' ' && t[13] == u':' && t[16] == u':' && stunde < 24 && minute < 60 && sekunde < 60;
    }
    if (!gut)
        return std::nullopt;
    const double datum = double(jahr) * 10000 + monat * 100 + tag;
    return mitZeit ? datum * 1000000 + stunde * 10000 + minute * 100 + sekunde : datum;
}

// Die Schlüssel einer Spalte, nach alter Eintragsnummer - 1.
using Spalte = std::variant<std::vector<double>, std::vector<TextSchlüssel>>;

// Ein Stück der Einträge, nach dem das Fortschrittsfenster an der Reihe ist.
constexpr qint32 StückGröße = 1 << 16;
constexpr qint32 BlockGröße = 4096;
// Nicht öfter als alle 100 ms: das Fenster verarbeitet dabei Ereignisse.
constexpr qint64 FortschrittAbstandMs = 100;

class Fortschrittstakt {
public:
    explicit Fortschrittstakt(Programm& p) : p_(p) { uhr_.start(); }
    void melden(qint64 wert)
    {
        if (uhr_.elapsed() < FortschrittAbstandMs)
            return;
        FortschrittZeigen(p_, wert, QString());
        uhr_.restart();
    }

private:
    Programm& p_;
    QElapsedTimer uhr_;
};

// Liest die sortierbaren Werte einer Spalte für alle Einträge, verteilt auf
// die Gruppe von Threads. basis: der Fortschrittswert vor dem ersten Eintrag.
Spalte SpalteLesen(Programm& p, const QString& feld, Fortschrittstakt& takt, qint64 basis)
{
    const qint32 n = p.index.IndexAnzahl;
    const Feldcode code = FeldcodeErmitteln(feld);
    const bool zahl = ZahlFeld(code);
    Spalte spalte = zahl ? Spalte(std::vector<double>(std::size_t(n))) : Spalte(std::vector<TextSchlüssel>(std::size_t(n)));
    const Programm& lesend = p;
    for (qint32 stück = 1; stück <= n; stück += StückGröße) {
        const qint32 bis = std::min<qint32>(n, stück + StückGröße - 1);
        const std::vector<Eintragsbereich> bereiche = BereicheTeilen(stück, bis, BlockGröße, 2 * BlockGröße);
        BlöckeAusführen(int(bereiche.size()), [&](int b) {
            QString wert;
            int art = 0;
            for (qint32 e = bereiche[std::size_t(b)].von; e <= bereiche[std::size_t(b)].bis; ++e) {
                if (code == Feldcode::HinzufügeDatum || code == Feldcode::AbspielDatum) {
                    const IndexEintrag& x = lesend.index.IndexEintrag[e];
                    const bool gespielt = code == Feldcode::AbspielDatum;
                    const IndexText& text = gespielt ? x.Datei_AngefordertGespieltAm : x.Datei_HinzugefügtAm;
                    const std::optional<double> datum = text.isEmpty() ? 0.0 : DatumSchnell(text, gespielt);
                    if (datum) {
                        std::get<0>(spalte)[std::size_t(e - 1)] = *datum;
                        continue;
                    }
                }
                if (!zahl) {
                    // Die Tag-Texte sind in beiden Formen dieselben (ohne Rückgriff).
                    const std::optional<QStringView> ansicht = IndexFeldAnsicht(lesend.index.IndexEintrag[e], code);
                    if (!ansicht)
                        IndexFeldZurückgeben(lesend, e, code, feld, Sortierform, 0, wert, art);
                    std::get<1>(spalte)[std::size_t(e - 1)] = TextSchlüsselAus(ansicht, wert);
                    continue;
                }
                IndexFeldZurückgeben(lesend, e, code, feld, Sortierform, 0, wert, art);
                std::get<0>(spalte)[std::size_t(e - 1)] = ZahlSchlüssel(code, wert);
            }
        });
        takt.melden(basis + bis);
    }
    return spalte;
}

// Vergleicht zwei Einträge (alte Nummern) Spalte für Spalte, ab Spalte ab.
class Vergleich {
public:
    explicit Vergleich(const std::vector<Spalte>& spalten) : spalten_(spalten) {}
    int operator()(qint32 a, qint32 b, std::size_t ab) const
    {
        const std::size_t x = std::size_t(a - 1), y = std::size_t(b - 1);
        for (std::size_t k = ab; k < spalten_.size(); ++k) {
            const Spalte& s = spalten_[k];
            if (const auto* zahlen = std::get_if<0>(&s)) {
                const double u = (*zahlen)[x], v = (*zahlen)[y];
                if (u != v)
                    return u < v ? -1 : 1;
            } else {
                const auto& texte = std::get<1>(s);
                const TextSchlüssel &u = texte[x], &v = texte[y];
                if (u.anfang != v.anfang)
                    return u.anfang < v.anfang ? -1 : 1;
                if (u.weiter != v.weiter)
                    return u.weiter < v.weiter ? -1 : 1;
                if (const int c = GroßVergleichen(u.text, v.text); c != 0)
                    return c;
            }
        }
        return 0;
    }

private:
    const std::vector<Spalte>& spalten_;
};

// Was sortiert wird: die Nummer mit dem Schlüssel der ersten Spalte als Zahl
// daneben (ein Text mit seinen ersten acht Zeichen), so dass die meisten
// Vergleiche nur diese 24 Bytes lesen.
struct Element {
    quint64 erster;
    quint64 zweiter;
    qint32 nummer;
};

// Eine double als vorzeichenlose Zahl derselben Ordnung.
quint64 Ordnungsbits(double wert)
{
    if (wert == 0)
        wert = 0;  // -0 wie 0
    quint64 bits;
    std::memcpy(&bits, &wert, sizeof bits);
    return (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
}

std::vector<Element> Elemente(const Spalte& erste, qint32 n)
{
    std::vector<Element> e(std::size_t(std::max<qint32>(n, 0)));
    for (qint32 i = 0; i < n; ++i) {
        const std::size_t k = std::size_t(i);
        if (const auto* zahlen = std::get_if<0>(&erste))
            e[k] = {Ordnungsbits((*zahlen)[k]), 0, i + 1};
        else
            e[k] = {std::get<1>(erste)[k].anfang, std::get<1>(erste)[k].weiter, i + 1};
    }
    return e;
}

// Kleiner: der erste Schlüssel; bei Gleichstand der ganze Text der ersten
// Spalte (eine Zahl ist schon ganz verglichen), dann die übrigen Spalten.
class ElementVergleich {
public:
    ElementVergleich(const Vergleich& rest, bool ersteGanz) : rest_(rest), ersteGanz_(ersteGanz) {}
    bool operator()(const Element& a, const Element& b) const
    {
        if (a.erster != b.erster)
            return a.erster < b.erster;
        if (a.zweiter != b.zweiter)
            return a.zweiter < b.zweiter;
        return rest_(a.nummer, b.nummer, ersteGanz_ ? 1 : 0) < 0;
    }

private:
    const Vergleich& rest_;
    bool ersteGanz_;
};

// Stabil sortieren: Stücke nebeneinander, dann paarweise zusammenführen
// (std::merge nimmt bei Gleichheit zuerst aus dem linken Stück).
void StabilSortieren(std::vector<Element>& folge, const ElementVergleich& kleiner)
{
    const std::size_t n = folge.size();
    const std::size_t stücke = std::min<std::size_t>(std::size_t(std::max(ArbeitsBreite(), 1)), n / 16384);
    if (stücke < 2) {
        std::stable_sort(folge.begin(), folge.end(), kleiner);
        return;
    }
    std::vector<std::size_t> grenzen(stücke + 1);
    for (std::size_t i = 0; i <= stücke; ++i)
        grenzen[i] = n * i / stücke;
    BlöckeAusführen(int(stücke), [&](int b) {
        std::stable_sort(folge.begin() + qsizetype(grenzen[std::size_t(b)]),
                         folge.begin() + qsizetype(grenzen[std::size_t(b) + 1]), kleiner);
    });
    std::vector<Element> ziel(n);
    while (grenzen.size() > 2) {
        const std::size_t paare = (grenzen.size() - 1) / 2;
        const bool rest = (grenzen.size() - 1) % 2 == 1;
        BlöckeAusführen(int(paare + (rest ? 1 : 0)), [&](int b) {
            const std::size_t i = std::size_t(b) * 2;
            const auto anfang = folge.begin();
            if (i + 2 < grenzen.size())
                std::merge(anfang + qsizetype(grenzen[i]), anfang + qsizetype(grenzen[i + 1]),
                           anfang + qsizetype(grenzen[i + 1]), anfang + qsizetype(grenzen[i + 2]),
                           ziel.begin() + qsizetype(grenzen[i]), kleiner);
            else
                std::copy(anfang + qsizetype(grenzen[i]), anfang + qsizetype(grenzen[i + 1]),
                          ziel.begin() + qsizetype(grenzen[i]));
        });
        std::vector<std::size_t> neu;
        for (std::size_t i = 0; i < grenzen.size(); i += 2)
            neu.push_back(grenzen[i]);
        if (neu.back() != n)
            neu.push_back(n);
        grenzen = std::move(neu);
        folge.swap(ziel);
    }
}

// Ordnet die drei Felder (und die Trefferschalter) nach folge um: Platz i + 1
// bekommt den Eintrag mit der alten Nummer folge[i]. Jeder Eintrag zieht
// genau einmal, ohne zweite Kopie des Index.
void FelderUmordnen(IndexZustand& x, const std::vector<qint32>& folge)
{
    const std::size_t n = folge.size();
    std::vector<bool> fertig(n, false);
    for (std::size_t start = 0; start < n; ++start) {
        if (fertig[start] || folge[start] == qint32(start + 1)) {
            fertig[start] = true;
            continue;
        }
        QString pfad = std::move(x.IndexPfade[qint32(start + 1)]);
        IndexEintrag eintrag = std::move(x.IndexEintrag[qint32(start + 1)]);
        const qint16 treffer = x.IndexTreffer[qint32(start + 1)];
        std::size_t platz = start;
        for (;;) {
            fertig[platz] = true;
            const std::size_t von = std::size_t(folge[platz] - 1);
            const qint32 ziel = qint32(platz + 1);
            if (von == start) {
                x.IndexPfade[ziel] = std::move(pfad);
                x.IndexEintrag[ziel] = std::move(eintrag);
                x.IndexTreffer[ziel] = treffer;
                break;
            }
            // Die Kette springt durch den ganzen Index: den Eintrag, der danach
            // zieht, schon jetzt anfordern.
            if (const std::size_t danach = std::size_t(folge[von] - 1); danach != start) {
                const char* z = reinterpret_cast<const char*>(&x.IndexEintrag[qint32(danach + 1)]);
                for (std::size_t b = 0; b < sizeof(IndexEintrag); b += 64)
                    __builtin_prefetch(z + b);
                __builtin_prefetch(&x.IndexPfade[qint32(danach + 1)]);
            }
            x.IndexPfade[ziel] = std::move(x.IndexPfade[qint32(von + 1)]);
            x.IndexEintrag[ziel] = std::move(x.IndexEintrag[qint32(von + 1)]);
            x.IndexTreffer[ziel] = x.IndexTreffer[qint32(von + 1)];
            platz = von;
        }
    }
}

// Was neben dem Index Eintragsnummern hält, zieht mit.
void NummernNachführen(Programm& p, const std::vector<qint32>& folge)
{
    std::vector<qint32> neu(folge.size() + 1, 0);
    for (std::size_t i = 0; i < folge.size(); ++i)
        neu[std::size_t(folge[i])] = qint32(i + 1);
    SuchZustand& s = p.suche;
    for (qint32 i = 1; i <= s.MehrfachTrefferAnzahl && s.MehrfachTreffer.gültig(i); ++i) {
        qint32& e = s.MehrfachTreffer[i];
        if (e >= 1 && std::size_t(e) < neu.size())
            e = neu[std::size_t(e)];
    }
    ++p.index.ReihenfolgeStand;
}

bool Unverändert(const std::vector<qint32>& folge)
{
    for (std::size_t i = 0; i < folge.size(); ++i)
        if (folge[i] != qint32(i + 1))
            return false;
    return true;
}

// Die Felder haben die Plätze, die IndexAnzahl verspricht.
qint32 SortierbareAnzahl(const IndexZustand& x)
{
    if (x.IndexPfade.obergrenze() < x.IndexAnzahl || x.IndexEintrag.obergrenze() < x.IndexAnzahl)
        return 0;
    return x.IndexAnzahl;
}

}  // namespace

void IndexSortieren(Programm& p, const QStringList& kriterien, bool absteigend)
{
    IndexZustand& x = p.index;
    const qint32 n = SortierbareAnzahl(x);
    const qint64 gesamt = n;
    const int spaltenAnzahl = int(std::min<qsizetype>(kriterien.size(), 3));
    try {
        if (x.IndexTreffer.obergrenze() < n)
            x.IndexTreffer.dimensionieren(std::max<qint32>(n, 1), true);
        Fortschrittstakt takt(p);
        std::vector<Spalte> spalten;
        for (int k = 1; k <= spaltenAnzahl; ++k) {
            const QString text = QStringLiteral("Sortiere Liste (Durchgang %1)").arg(k);
            FortschrittZeigenStarten(p, k == 1 ? gesamt : (spaltenAnzahl - 1) * gesamt, false, true, false, text);
            FortschrittZeigen(p, k == 1 ? 1 : (k - 2) * gesamt + 1, QString());
            spalten.push_back(SpalteLesen(p, kriterien[k - 1], takt, k == 1 ? 0 : (k - 2) * gesamt));
            // Die Oberfläche führt Fortschritte als Stapel: jeder Durchgang
            // schließt sein Fenster, bevor der nächste seines öffnet.
            if (k < spaltenAnzahl)
                FortschrittZeigenBeenden(p);
        }
        std::vector<qint32> folge(std::size_t(std::max<qint32>(n, 0)));
        if (spalten.empty()) {
            for (qint32 i = 0; i < n; ++i)
                folge[std::size_t(i)] = i + 1;
        } else {
            std::vector<Element> elemente = Elemente(spalten.front(), n);
            const Vergleich rest(spalten);
            StabilSortieren(elemente, ElementVergleich(rest, std::holds_alternative<std::vector<double>>(spalten.front())));
            for (qint32 i = 0; i < n; ++i)
                folge[std::size_t(i)] = elemente[std::size_t(i)].nummer;
        }
        spalten.clear();
        std::vector<qint32> ergebnis = folge;
        if (absteigend)
            std::reverse(ergebnis.begin(), ergebnis.end());
        if (!Unverändert(ergebnis)) {
            FelderUmordnen(x, folge);
            NummernNachführen(p, folge);
            x.IndexGeändert = true;
            if (absteigend) {
                FortschrittZeigenBeenden(p);
                FortschrittZeigenStarten(p, -1, false, false, false, QStringLiteral("Kehre Sortierung um"));
                IndexUmkehren(p);
            }
        }
    } catch (const std::bad_alloc&) {
        // Umgeordnet wird erst am Ende in einem Schritt: der Index bleibt, wie er war.
    }
    FortschrittZeigenBeenden(p);
}

void IndexUmkehren(Programm& p)
{
    IndexZustand& x = p.index;
    const qint32 n = SortierbareAnzahl(x);
    if (n < 2)
        return;
    if (x.IndexTreffer.obergrenze() < n)
        x.IndexTreffer.dimensionieren(n, true);
    std::vector<qint32> folge(static_cast<std::size_t>(n));
    for (qint32 i = 0; i < n; ++i)
        folge[std::size_t(i)] = n - i;
    for (qint32 a = 1, b = n; a < b; ++a, --b) {
        x.IndexPfade.tauschen(a, b);
        x.IndexEintrag.tauschen(a, b);
        x.IndexTreffer.tauschen(a, b);
    }
    NummernNachführen(p, folge);
    x.IndexGeändert = true;
}

void SortierungAusführen(Programm& p, const QStringList& kriterien, bool absteigend)
{
    IndexSortieren(p, kriterien, absteigend);
    HauptfensterZustand& h = p.hauptfenster;
    h.AuswahlAnzahl = 0;
    h.AuswahlPositionen = Feld<qint32>{0};
    h.AuswahlEinträge = Feld<qint32>{0};
    // Auch die markierten Zeilen: die Liste behielte sonst Einträge, deren
    // Nummern jetzt anderen Dateien gehören.
    p.ergebnisliste.ZeilenAuswählen({});
}
