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

#include <QElapsedTimer>

#include <algorithm>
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

// Ein Text in Großbuchstaben, mit seinen ersten vier Zeichen als Zahl davor:
// die meisten Vergleiche entscheiden sich dort, ohne den Text anzufassen.
struct TextSchlüssel {
    quint64 anfang = 0;
    QString text;
};

// Zeichen für Zeichen groß, nach dem Zeichencode verglichen ("ß" bleibt "ß").
QString Groß(const QString& text)
{
    QString groß(text.size(), Qt::Uninitialized);
    char16_t* ziel = reinterpret_cast<char16_t*>(groß.data());
    const char16_t* quelle = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t z = quelle[i];
        if (z < 128) {
            ziel[i] = (z >= u'a' && z <= u'z') ? char16_t(z - 32) : z;
        } else if (QChar::isHighSurrogate(z) && i + 1 < text.size() && QChar::isLowSurrogate(quelle[i + 1])) {
            const char32_t g = QChar::toUpper(QChar::surrogateToUcs4(z, quelle[i + 1]));
            ziel[i] = QChar::highSurrogate(g);
            ziel[i + 1] = QChar::lowSurrogate(g);
            ++i;
        } else {
            const char32_t g = QChar::toUpper(char32_t(z));
            ziel[i] = g > 0xFFFF ? z : char16_t(g);
        }
    }
    return groß;
}

TextSchlüssel TextSchlüsselAus(const QString& wert)
{
    TextSchlüssel s;
    s.text = Groß(wert);
    for (qsizetype i = 0; i < 4; ++i)
        s.anfang = (s.anfang << 16) | (i < s.text.size() ? s.text.at(i).unicode() : 0u);
    return s;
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
                IndexFeldZurückgeben(lesend, e, code, feld, Sortierform, 0, wert, art);
                if (zahl)
                    std::get<0>(spalte)[std::size_t(e - 1)] = ZahlSchlüssel(code, wert);
                else
                    std::get<1>(spalte)[std::size_t(e - 1)] = TextSchlüsselAus(wert);
            }
        });
        takt.melden(basis + bis);
    }
    return spalte;
}

// Vergleicht zwei Einträge (alte Nummern) Spalte für Spalte.
class Vergleich {
public:
    explicit Vergleich(const std::vector<Spalte>& spalten) : spalten_(spalten) {}
    bool operator()(qint32 a, qint32 b) const
    {
        const std::size_t x = std::size_t(a - 1), y = std::size_t(b - 1);
        for (const Spalte& s : spalten_) {
            if (const auto* zahlen = std::get_if<0>(&s)) {
                const double u = (*zahlen)[x], v = (*zahlen)[y];
                if (u != v)
                    return u < v;
            } else {
                const auto& texte = std::get<1>(s);
                const TextSchlüssel &u = texte[x], &v = texte[y];
                if (u.anfang != v.anfang)
                    return u.anfang < v.anfang;
                const int c = QStringView(u.text).compare(QStringView(v.text), Qt::CaseSensitive);
                if (c != 0)
                    return c < 0;
            }
        }
        return false;
    }

private:
    const std::vector<Spalte>& spalten_;
};

// Stabil sortieren: Stücke nebeneinander, dann paarweise zusammenführen
// (std::merge nimmt bei Gleichheit zuerst aus dem linken Stück).
void StabilSortieren(std::vector<qint32>& folge, const Vergleich& kleiner)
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
    std::vector<qint32> ziel(n);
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
        for (qint32 i = 0; i < n; ++i)
            folge[std::size_t(i)] = i + 1;
        if (!spalten.empty())
            StabilSortieren(folge, Vergleich(spalten));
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
