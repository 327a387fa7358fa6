#include "Suche.h"

#include "AutoComplete.h"
#include "Feldvokabular.h"
#include "OhneFallSucher.h"
#include "Suchtexte.h"
#include "common/Arbeitsteilung.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "search/SuchZustand.h"

#include <atomic>
#include <optional>
#include <utility>


bool SuchkriterienLeeren(qint32& anzahl, Feld<QString>& felder, Feld<QString>& begriffe, Feld<QString>& operationen)
{
    anzahl = 0;
    felder = Feld<QString>{QString()};
    begriffe = Feld<QString>{QString()};
    operationen = Feld<QString>{QString()};
    return true;
}

bool SuchkriteriumHinzufügen(qint32& anzahl, Feld<QString>& felder, Feld<QString>& begriffe,
                             Feld<QString>& operationen, const QString& begriff, const QString& feld,
                             const QString& operation)
{
    anzahl = std::max<qint32>(anzahl, 0) + 1;
    felder.dimensionieren(anzahl, anzahl > 1);
    begriffe.dimensionieren(anzahl, anzahl > 1);
    operationen.dimensionieren(anzahl, anzahl > 1);
    felder[anzahl] = feld.isEmpty() ? QStringLiteral("(Standardsuche)") : feld;
    begriffe[anzahl] = begriff;
    operationen[anzahl] = operation;
    return true;
}

bool SuchkriteriumSetzen(Feld<QString>& felder, Feld<QString>& begriffe, Feld<QString>& operationen, qint32 nummer,
                         const QString& begriff, const QString& feld, const QString& operation)
{
    if (felder.gültig(nummer))
        felder[nummer] = feld;
    if (begriffe.gültig(nummer))
        begriffe[nummer] = begriff;
    if (operationen.gültig(nummer))
        operationen[nummer] = operation;
    return true;
}

bool SuchkriterienBereinigen(qint32& anzahl, Feld<QString>& felder, Feld<QString>& begriffe,
                             Feld<QString>& operationen, const Feld<qint16>& entfernen)
{
    if (anzahl < 1)
        return false;
    Feld<QString> f, b, o;
    const qint32 bis = std::min<qint32>(anzahl, qint32(felder.obergrenze()));
    for (qint32 i = 1; i <= bis; ++i) {
        if (entfernen.gültig(i) && entfernen[i] != 0)
            continue;
        f.anhängen(felder[i]);
        b.anhängen(begriffe.gültig(i) ? begriffe[i] : QString());
        o.anhängen(operationen.gültig(i) ? operationen[i] : QString());
    }
    anzahl = qint32(f.obergrenze());
    if (anzahl == 0)
        return SuchkriterienLeeren(anzahl, felder, begriffe, operationen);
    felder = std::move(f);
    begriffe = std::move(b);
    operationen = std::move(o);
    return true;
}

// --- Wortzeichen -------------------------------------------------------------

bool IstWortzeichen(QChar zeichen)
{
    // Maßgeblich ist der Windows-1252-Code der Großform: A-Z, 0-9 und 192-255.
    // Oberhalb von 255 liegt kein Zeichen in diesen Bereichen: die Zeichen, die
    // Windows-1252 auf 128-159 legt (Š, Œ, Ž, Ÿ …), sind keine Wortzeichen,
    // ebenso alles, was Windows-1252 gar nicht kennt.
    const char16_t groß = zeichen.toUpper().unicode();
    return (groß >= 'A' && groß <= 'Z') || (groß >= '0' && groß <= '9') || (groß >= 192 && groß <= 255);
}

namespace {

bool GanzesWortAn(const QString& text, qsizetype pos, qsizetype länge)
{
    if (pos > 0 && IstWortzeichen(text.at(pos - 1)))
        return false;
    if (pos + länge < text.size() && IstWortzeichen(text.at(pos + länge)))
        return false;
    return true;
}

}  // namespace

bool WortEnthalten(const QString& wort, const QString& text)
{
    if (text.isEmpty())
        return false;
    // Ein leeres Wort steht nur am Anfang.
    if (wort.isEmpty())
        return GanzesWortAn(text, 0, 0);
    for (qsizetype pos = text.indexOf(wort, 0, Qt::CaseInsensitive); pos >= 0;
         pos = text.indexOf(wort, pos + 1, Qt::CaseInsensitive))
        if (GanzesWortAn(text, pos, wort.size()))
            return true;
    return false;
}

// --- Suchmaschine --------------------------------------------------------------

namespace {

// Ein Kriterium, für einen Durchgang vorbereitet.
struct Kriterium {
    Feldcode code;
    QString feld;
    QString text;
    bool mussNicht;   // Zeichen 1 nicht "0" und Text nicht leer
    bool oder;        // Zeichen 2 "1"
    QChar wo;         // Zeichen 3
};

// Der Test von Zeichen 3 mit dem ganzen Text.
bool OrtPasst(const Kriterium& k, const QString& wert)
{
    switch (k.wo.unicode()) {
    case '1': return WortEnthalten(k.text, wert);
    case '2': return wert.size() >= k.text.size() && wert.startsWith(k.text, Qt::CaseInsensitive);
    case '3': return wert.size() >= k.text.size() && wert.endsWith(k.text, Qt::CaseInsensitive);
    case '4': return TextGleich(wert, k.text);
    default: return true;
    }
}

// Ob Zeichen 3 mehr verlangt als den Vortest.
bool OrtGeprüft(const Kriterium& k)
{
    return k.wo == u'1' || k.wo == u'2' || k.wo == u'3' || k.wo == u'4';
}

class Durchgang {
public:
    Durchgang(const Programm& p, const Kriterium& k) : p_(p), k_(k) {}

    // Passt Eintrag e zu einem der Wörter (oder zu allen, für jedes Wort ein
    // Durchgang)? Für Felder ohne gefaltete Texte.
    bool passt(qint32 e, const QList<OhneFallSucher>& ohneFall, const QStringList& wörter)
    {
        int art = 0;
        IndexFeldZurückgeben(p_, e, k_.code, k_.feld, Anzeigeform, 0, wert_, art);
        if (wert_.isEmpty())
            return false;
        bool vortest = false;
        for (qsizetype w = 0; w < wörter.size() && !vortest; ++w) {
            if (wörter[w].isEmpty())
                vortest = true;
            else if (art == WertartText)
                vortest = ohneFall[w].in(wert_);
            else
                vortest = wert_.contains(wörter[w], Qt::CaseSensitive);
        }
        return vortest && OrtPasst(k_, wert_);
    }

    // Der Test von Zeichen 3 für einen Eintrag, dessen Vortest bestanden ist.
    bool ortPasst(qint32 e)
    {
        if (!OrtGeprüft(k_))
            return true;
        int art = 0;
        IndexFeldZurückgeben(p_, e, k_.code, k_.feld, Anzeigeform, 0, wert_, art);
        return OrtPasst(k_, wert_);
    }

private:
    const Programm& p_;
    const Kriterium& k_;
    QString wert_;
};

// Was ein Block eines Durchgangs findet: sein erster und letzter Treffer und,
// solange er keinen hat, die Einträge, die der Vortest der Vorschläge durchließ.
struct Blockergebnis {
    qint32 erster = 0;
    qint32 letzter = 0;
    QList<qint32> kandidaten;
};

// Ein Durchgang über die gefalteten Texte für alle Wörter eines Kriteriums
// auf einmal: mit UND hält er, was die Durchgänge Wort für Wort hielten (jedes
// Wort muss vorkommen; mit "muss nicht" darf keines vorkommen), mit ODER genügt
// eines. Ein Wort wird nur in den Einträgen gesucht, für die es noch zählt.
// nadeln: je nicht leerem Wort, in ihrer Folge.
void TexteDurchgehen(const Textblock& block, qint32 von, qint32 bis, const QStringList& wörter,
                     const std::vector<Suchnadel>& nadeln, bool und, Feld<qint16>& schalter, Durchgang& d,
                     bool mussNicht, Blockergebnis& r, std::atomic<bool>& trefferGesehen)
{
    const std::size_t größe = std::size_t(block.bis - block.von + 1);
    // Gefragt sind Einträge mit Treffer-Schalter und nicht leerem Wert (ein
    // leerer passt zu keinem Wort, auch nicht zum leeren).
    std::vector<quint8> gefragt(größe, 0);
    for (qint32 e = von; e <= bis; ++e) {
        const std::size_t platz = std::size_t(e - block.von);
        gefragt[platz] = schalter[e] > 0 && block.lage[platz] != Textblock::KeinText ? 1 : 0;
    }
    // Bis hierher passend: mit UND und "muss" alle bisherigen Wörter, sonst eines davon.
    const bool alleNötig = und && !mussNicht;
    std::vector<quint8> passend = alleNötig ? gefragt : std::vector<quint8>(größe, 0);
    std::vector<quint8> frage(größe), treffer(größe);
    std::size_t n = 0;
    for (const QString& wort : wörter) {
        if (wort.isEmpty()) {
            // Ein leeres Wort passt zu jedem nicht leeren Wert.
            if (!alleNötig)
                passend = gefragt;
            continue;
        }
        const Suchnadel& nadel = nadeln[n++];
        bool offen = false;
        for (std::size_t platz = 0; platz < größe; ++platz) {
            frage[platz] = gefragt[platz] && (alleNötig ? passend[platz] != 0 : passend[platz] == 0) ? 1 : 0;
            treffer[platz] = frage[platz];
            offen = offen || frage[platz];
        }
        if (!offen)
            break;
        NadelSuchen(block, nadel, treffer, &frage);
        for (std::size_t platz = 0; platz < größe; ++platz)
            if (frage[platz])
                passend[platz] = treffer[platz] == 2 ? 1 : 0;
    }
    for (qint32 e = von; e <= bis; ++e) {
        if (schalter[e] <= 0)
            continue;
        const bool passt = passend[std::size_t(e - block.von)] != 0 && d.ortPasst(e);
        const bool bleibt = mussNicht ? !passt : passt;
        schalter[e] = bleibt ? 1 : 0;
        if (bleibt) {
            if (r.erster == 0) {
                r.erster = e;
                trefferGesehen.store(true, std::memory_order_relaxed);
            }
            r.letzter = e;
        }
    }
}

// Die Einträge eines Blocks, die der Vortest der Vorschläge durchlässt: erst
// die Stücke des Suchtexts in den gefalteten Texten, dann der ganze Vortest.
void VorschlagsKandidaten(const Textblock& block, const VorschlagsVortest& vortest,
                          const std::vector<Stücknadel>& stücke, const std::u16string& suchtext,
                          QList<qint32>& kandidaten)
{
    std::vector<quint8> kandidat(std::size_t(block.bis - block.von + 1), 0);
    VorschlagsStückeSuchen(block, stücke, suchtext, kandidat);
    QString text;
    for (qint32 e = block.von; e <= block.bis; ++e)
        if (kandidat[std::size_t(e - block.von)] && GefalteterText(block, e, text) && vortest.kannÄhnelnGefaltet(text))
            kandidaten.append(e);
}

// Ein Block ist groß genug, dass sich das Verteilen lohnt, und klein genug,
// dass sich die Blöcke auf einer belegten Maschine gleichmäßig verteilen.
constexpr qint32 BlockGröße = 2048;
// Kleinere Indexe laufen in einem Stück im aufrufenden Thread.
constexpr qint32 MindestensGeteilt = 5000;

}  // namespace

bool IndexSucheDurchführen(Programm& p, qint32 anzahl, const Feld<QString>& felder, const Feld<QString>& begriffe,
                           const Feld<QString>& operationen, Feld<qint16>& schalter, qint32& erster,
                           qint32& letzter, int vorschlagen)
{
    if (p.suche.SuchTimerStoppen)
        p.suche.SuchTimerStoppen();
    if (erster == -1)
        erster = 1;
    const qint32 indexAnzahl = p.index.IndexAnzahl;
    std::optional<VorschlagsVortest> vortest;
    QList<qint32> kandidaten;
    bool kandidatenVollständig = false;
    try {
        if (letzter != 0 && indexAnzahl > 0) {
            if (schalter.obergrenze() < indexAnzahl || p.index.IndexEintrag.obergrenze() < indexAnzahl
                || p.index.IndexPfade.obergrenze() < indexAnzahl)
                return false;
            if (vorschlagen == 1 && anzahl >= 1 && felder.gültig(1) && begriffe.gültig(1)
                && FeldcodeErmitteln(felder[1]) == Feldcode::Standardsuche) {
                vortest.emplace(begriffe[1]);
                if (!vortest->verfügbar())
                    vortest.reset();
            }
            std::vector<Stücknadel> vorschlagsStücke;
            std::u16string vorschlagsText;
            if (vortest) {
                for (const Vorschlagsstück& st : vortest->stücke())
                    vorschlagsStücke.push_back({Suchnadel(st.text), st.wortLänge, st.versatz});
                vorschlagsText.assign(reinterpret_cast<const char16_t*>(vortest->gefaltet().utf16()),
                                      std::size_t(vortest->gefaltet().size()));
            }
            for (qint32 i = 1; i <= anzahl; ++i) {
                if (!felder.gültig(i) || !begriffe.gültig(i) || !operationen.gültig(i))
                    return false;
                const QString& op = operationen[i];
                Kriterium k;
                k.feld = felder[i];
                k.code = FeldcodeErmitteln(k.feld);
                // Die Texte einmal je Kriterium auf den Stand bringen: die Suche ändert keinen Eintrag.
                const std::vector<Textblock>* texte = nullptr;
                if (Suchtexte::Geführt(k.code)) {
                    if (!p.suche.suchtexte)
                        p.suche.suchtexte = std::make_shared<Suchtexte>();
                    texte = &p.suche.suchtexte->aktuell(std::as_const(p.index), k.code);
                }
                k.text = begriffe[i];
                k.mussNicht = !k.text.isEmpty() && op.size() >= 1 && op.at(0) != u'0';
                k.oder = op.size() >= 2 && op.at(1) == u'1';
                k.wo = op.size() >= 3 ? op.at(2) : QChar(u'0');
                if (op.isEmpty())
                    k.mussNicht = false;

                // An jedem Leerzeichen ein Wort; doppelte Leerzeichen geben leere Wörter.
                const QStringList alleWörter = k.text.split(QLatin1Char(' '));
                // ODER prüft alle Wörter in einem Durchgang, sonst ein Durchgang je
                // Wort; die gefalteten Texte prüfen alle Wörter eines Kriteriums in
                // einem Gang mit denselben Treffern.
                QList<QStringList> durchgänge;
                if (k.oder || texte)
                    durchgänge.append(alleWörter);
                else
                    for (const QString& w : alleWörter)
                        durchgänge.append(QStringList{w});

                bool ersterDurchgang = true;
                for (const QStringList& wörter : std::as_const(durchgänge)) {
                    QList<OhneFallSucher> matcher;
                    if (!texte)
                        for (const QString& w : wörter)
                            matcher.append(OhneFallSucher(w));
                    // Nur der Bereich des vorigen Durchgangs kann noch Treffer haben;
                    // ein gelöschter Schalter wird nie wieder angesehen.
                    const qint32 von = std::max<qint32>(erster, 1);
                    const qint32 bis = std::min<qint32>(letzter, indexAnzahl);
                    // Solange der erste Durchgang über den ganzen Index noch
                    // keinen Treffer hat, macht er den Vortest der Vorschläge
                    // gleich mit: die Texte sind dann schon im Cache.
                    const bool mitVortest = vortest && i == 1 && ersterDurchgang && von == 1 && bis == indexAnzahl;
                    // Vorschläge gibt es nur ohne jeden Treffer: hat ein Block
                    // einen, brauchen die anderen keinen Vortest mehr.
                    std::atomic<bool> trefferGesehen = false;
                    std::vector<Blockergebnis> ergebnisse;
                    if (texte) {
                        // Die Folge der Wörter ändert die Treffer nicht, nur die Arbeit:
                        // das längste zuerst, es ist meist das seltenste, und jedes
                        // weitere sucht nur noch in dessen Treffern.
                        QStringList gefolgt = wörter;
                        if (!k.oder)
                            std::stable_sort(gefolgt.begin(), gefolgt.end(),
                                             [](const QString& a, const QString& b) { return a.size() > b.size(); });
                        std::vector<Suchnadel> nadeln;
                        for (const QString& w : std::as_const(gefolgt))
                            if (!w.isEmpty())
                                nadeln.emplace_back(w);
                        const qint32 ersterBlock = (von - 1) / Suchtexte::BlockGröße;
                        const qint32 blöcke = von <= bis ? (bis - 1) / Suchtexte::BlockGröße - ersterBlock + 1 : 0;
                        ergebnisse.resize(std::size_t(blöcke));
                        BlöckeAusführen(blöcke, [&](int b) {
                            const Textblock& block = (*texte)[std::size_t(ersterBlock + b)];
                            Blockergebnis& r = ergebnisse[std::size_t(b)];
                            Durchgang d(p, k);
                            TexteDurchgehen(block, std::max(von, block.von), std::min(bis, block.bis), gefolgt, nadeln,
                                            !k.oder, schalter, d, k.mussNicht, r, trefferGesehen);
                            if (mitVortest && r.erster == 0 && !trefferGesehen.load(std::memory_order_relaxed))
                                VorschlagsKandidaten(block, *vortest, vorschlagsStücke, vorschlagsText, r.kandidaten);
                        });
                    } else {
                    const std::vector<Eintragsbereich> bereiche = BereicheTeilen(von, bis, BlockGröße, MindestensGeteilt);
                    ergebnisse.resize(bereiche.size());
                    BlöckeAusführen(int(bereiche.size()), [&](int b) {
                        Durchgang d(p, k);
                        Blockergebnis& r = ergebnisse[std::size_t(b)];
                        for (qint32 e = bereiche[std::size_t(b)].von; e <= bereiche[std::size_t(b)].bis; ++e) {
                            if (schalter[e] <= 0)
                                continue;
                            const bool passt = d.passt(e, matcher, wörter);
                            const bool bleibt = k.mussNicht ? !passt : passt;
                            schalter[e] = bleibt ? 1 : 0;
                            if (bleibt) {
                                if (r.erster == 0)
                                    r.erster = e;
                                r.letzter = e;
                            }
                        }
                    });
                    }
                    // Zusammenfügen in der Folge der Einträge.
                    qint32 neuErster = 0, neuLetzter = 0;
                    for (const Blockergebnis& r : ergebnisse) {
                        if (r.erster == 0)
                            continue;
                        if (neuErster == 0)
                            neuErster = r.erster;
                        neuLetzter = r.letzter;
                    }
                    if (mitVortest && neuErster == 0)
                        for (const Blockergebnis& r : ergebnisse)
                            kandidaten.append(r.kandidaten);
                    if (mitVortest)
                        kandidatenVollständig = neuErster == 0;
                    ersterDurchgang = false;
                    erster = neuErster;
                    letzter = neuLetzter;
                    if (erster == 0 || letzter == 0)
                        break;
                }
                if (erster == 0 || letzter == 0)
                    break;
            }
        }

        SuchvorschlägeLeeren(p.suche);
        if (vorschlagen == 1 && indexAnzahl > 0 && erster == 0 && anzahl >= 1 && felder.gültig(1) && begriffe.gültig(1))
            SuchvorschlägeSammeln(p, felder[1], begriffe[1], kandidatenVollständig ? &kandidaten : nullptr);
    } catch (...) {
        return false;
    }
    return true;
}

void TrefferVorbereiten(Programm& p)
{
    IndexZustand& x = p.index;
    x.IndexTreffer.dimensionieren(std::max<qint32>(x.IndexAnzahl, 1), false);
    for (qint16& t : x.IndexTreffer)
        t = 1;
    x.TrefferErster = -1;
    x.TrefferLetzter = x.IndexAnzahl;
}

bool AktuelleSucheDurchführen(Programm& p)
{
    TrefferVorbereiten(p);
    IndexZustand& x = p.index;
    SuchZustand& s = p.suche;
    return IndexSucheDurchführen(p, s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen,
                                 x.IndexTreffer, x.TrefferErster, x.TrefferLetzter, 1);
}
