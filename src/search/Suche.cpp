#include "Suche.h"

#include "AutoComplete.h"
#include "Feldvokabular.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "search/SuchZustand.h"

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

// Sucht ein Wort ohne Rücksicht auf Groß- und Kleinschreibung, Zeichen für
// Zeichen gefaltet wie QString::compare(…, Qt::CaseInsensitive); ASCII ohne Tabelle.
class OhneFallSucher {
public:
    explicit OhneFallSucher(const QString& wort) : wort_(wort.toCaseFolded()) {}

    static char16_t Falten(char16_t z)
    {
        if (z < 128)
            return (z >= 'A' && z <= 'Z') ? char16_t(z + 32) : z;
        return QChar::toCaseFolded(z);
    }

    bool in(QStringView text) const
    {
        const qsizetype m = wort_.size();
        if (m == 0)
            return true;
        const char16_t* w = reinterpret_cast<const char16_t*>(wort_.utf16());
        const char16_t* t = text.utf16();
        const qsizetype n = text.size();
        const char16_t erstes = w[0];
        for (qsizetype i = 0; i + m <= n; ++i) {
            if (Falten(t[i]) != erstes)
                continue;
            qsizetype j = 1;
            while (j < m && Falten(t[i + j]) == w[j])
                ++j;
            if (j == m)
                return true;
        }
        return false;
    }

private:
    QString wort_;
};

class Durchgang {
public:
    Durchgang(const Programm& p, const Kriterium& k) : p_(p), k_(k) {}

    // Passt Eintrag e zu einem der Wörter (oder zu allen, für jedes Wort ein Durchgang)?
    bool passt(qint32 e, const QList<OhneFallSucher>& ohneFall, const QStringList& wörter)
    {
        const IndexEintrag& x = p_.index.IndexEintrag[e];
        // "(Standardsuche)" verbindet seine Teile mit Leerzeichen, und ein Wort
        // enthält keines: ein Vorkommen liegt ganz in einem Teil. So braucht der
        // Vortest den verbundenen Text nicht.
        if (k_.code == Feldcode::Standardsuche && k_.wo != u'1' && k_.wo != u'2' && k_.wo != u'3' && k_.wo != u'4') {
            const QStringView teile[] = {x.Tag_ID3v2_TPE1, x.Tag_ID3v2_TIT2, x.Tag_ID3v2_TALB,
                                         x.Tag_ID3v1_Interpret, x.Tag_ID3v1_Titel, x.Tag_ID3v1_Album,
                                         p_.index.IndexPfade[e]};
            // Die Texte liegen verstreut auf dem Heap, und schon ihre Zeiger stehen
            // in großen Einträgen: die Zeiger 16 Einträge voraus, die Texte 4 voraus holen.
            if (e + 16 <= p_.index.IndexAnzahl) {
                const IndexEintrag& n = p_.index.IndexEintrag[e + 16];
                for (const void* t : std::initializer_list<const void*> {&n.Tag_ID3v2_TPE1, &n.Tag_ID3v2_TIT2,
                         &n.Tag_ID3v2_TALB, &n.Tag_ID3v1_Interpret, &n.Tag_ID3v1_Titel, &n.Tag_ID3v1_Album,
                         &std::as_const(p_.index.IndexPfade)[e + 16]})
                    __builtin_prefetch(t);
            }
            if (e + 4 <= p_.index.IndexAnzahl) {
                const IndexEintrag& n = p_.index.IndexEintrag[e + 4];
                for (const QStringView t : {QStringView(n.Tag_ID3v2_TPE1), QStringView(n.Tag_ID3v2_TIT2),
                         QStringView(n.Tag_ID3v2_TALB), QStringView(n.Tag_ID3v1_Interpret), QStringView(n.Tag_ID3v1_Titel),
                         QStringView(n.Tag_ID3v1_Album), QStringView(std::as_const(p_.index.IndexPfade)[e + 4])})
                    for (qsizetype k = 0; k < t.size(); k += 32)
                        __builtin_prefetch(t.data() + k);
            }
            for (qsizetype w = 0; w < wörter.size(); ++w) {
                if (wörter[w].isEmpty())
                    return true;
                for (const QStringView t : teile)
                    if (ohneFall[w].in(t))
                        return true;
            }
            return false;
        }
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

private:
    const Programm& p_;
    const Kriterium& k_;
    QString wert_;
};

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
                vortest.emplace(p, begriffe[1]);
                if (!vortest->verfügbar())
                    vortest.reset();
            }
            for (qint32 i = 1; i <= anzahl; ++i) {
                if (!felder.gültig(i) || !begriffe.gültig(i) || !operationen.gültig(i))
                    return false;
                const QString& op = operationen[i];
                Kriterium k;
                k.feld = felder[i];
                k.code = FeldcodeErmitteln(k.feld);
                k.text = begriffe[i];
                k.mussNicht = !k.text.isEmpty() && op.size() >= 1 && op.at(0) != u'0';
                k.oder = op.size() >= 2 && op.at(1) == u'1';
                k.wo = op.size() >= 3 ? op.at(2) : QChar(u'0');
                if (op.isEmpty())
                    k.mussNicht = false;

                // An jedem Leerzeichen ein Wort; doppelte Leerzeichen geben leere Wörter.
                const QStringList alleWörter = k.text.split(QLatin1Char(' '));
                // ODER prüft alle Wörter in einem Durchgang, sonst ein Durchgang je Wort.
                QList<QStringList> durchgänge;
                if (k.oder)
                    durchgänge.append(alleWörter);
                else
                    for (const QString& w : alleWörter)
                        durchgänge.append(QStringList{w});

                Durchgang d(p, k);
                bool ersterDurchgang = true;
                for (const QStringList& wörter : std::as_const(durchgänge)) {
                    QList<OhneFallSucher> matcher;
                    for (const QString& w : wörter)
                        matcher.append(OhneFallSucher(w));
                    // Nur der Bereich des vorigen Durchgangs kann noch Treffer haben;
                    // ein gelöschter Schalter wird nie wieder angesehen.
                    const qint32 von = std::max<qint32>(erster, 1);
                    const qint32 bis = std::min<qint32>(letzter, indexAnzahl);
                    qint32 neuErster = 0, neuLetzter = 0;
                    // Solange der erste Durchgang über den ganzen Index noch
                    // keinen Treffer hat, macht er den Vortest der Vorschläge
                    // gleich mit: die Texte sind dann schon im Cache.
                    const bool mitVortest = vortest && i == 1 && ersterDurchgang && von == 1 && bis == indexAnzahl;
                    for (qint32 e = von; e <= bis; ++e) {
                        if (schalter[e] <= 0) {
                            if (mitVortest && neuErster == 0 && vortest->kannÄhneln(e))
                                kandidaten.append(e);
                            continue;
                        }
                        const bool passt = d.passt(e, matcher, wörter);
                        const bool bleibt = k.mussNicht ? !passt : passt;
                        schalter[e] = bleibt ? 1 : 0;
                        if (bleibt) {
                            if (neuErster == 0)
                                neuErster = e;
                            neuLetzter = e;
                        } else if (mitVortest && neuErster == 0 && vortest->kannÄhneln(e)) {
                            kandidaten.append(e);
                        }
                    }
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
