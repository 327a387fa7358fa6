#include "AutoComplete.h"

#include "Feldvokabular.h"
#include "SuchZustand.h"
#include "index/Hilfen.h"
#include "index/Programm.h"

#include <QHash>
#include <QSet>

namespace {

// Schlüssel für "gleich ohne Rücksicht auf Groß- und Kleinschreibung".
QString Schlüssel(const QString& t)
{
    return t.toCaseFolded();
}

bool ZeichenGleich(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

}  // namespace

QStringList AutoCompleteWerte(const Programm& p, const QString& feld1, int füllen, const QString& feld2)
{
    QStringList werte;
    if (füllen == 0 || p.index.IndexAnzahl < 1 || feld1.isEmpty() || feld1 == QLatin1String("(Standardsuche)"))
        return werte;
    // Eine Menge statt "jeder mit jedem": 100.000 Werte bleiben schnell.
    QSet<QString> gesehen;
    gesehen.reserve(p.index.IndexAnzahl);
    const Feldcode code1 = FeldcodeErmitteln(feld1);
    const Feldcode code2 = FeldcodeErmitteln(feld2);
    QString wert;
    int art = 0;
    const auto nehmen = [&](qint32 e, Feldcode code, const QString& feld) {
        if (!IndexFeldZurückgeben(p, e, code, feld, Anzeigeform, 0, wert, art))
            return;
        wert = NullZeichenAbschneiden(wert);
        if (wert.isEmpty())
            return;
        const QString k = Schlüssel(wert);
        if (gesehen.contains(k))
            return;
        gesehen.insert(k);
        werte.append(wert);
    };
    for (qint32 e = 1; e <= p.index.IndexAnzahl; ++e) {
        nehmen(e, code1, feld1);
        if (!feld2.isEmpty())
            nehmen(e, code2, feld2);
    }
    return werte;
}

void AutoCompleteSortieren(QStringList& werte)
{
    // Die gefalteten Schlüssel einmal vorweg statt in jedem Vergleich.
    QList<std::pair<QString, QString>> paare;
    paare.reserve(werte.size());
    for (QString& w : werte)
        paare.append({w.toCaseFolded(), std::move(w)});
    std::stable_sort(paare.begin(), paare.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < paare.size(); ++i)
        werte[i] = std::move(paare[i].second);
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

QString ÄhnlichesWortSuchen(const QString& wert, const QString& suchtext, int& qualität, int verschiedenNötig)
{
    qualität = 0;
    if (wert.isEmpty() || suchtext.isEmpty())
        return {};
    const QString t = wert.trimmed();
    const QString s = suchtext.trimmed();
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

void SuchvorschlägeLeeren(SuchZustand& s)
{
    s.SuchvorschlägeAnzahl = 0;
    s.Suchvorschläge = Feld<QString>{QString()};
}

void SuchvorschlägeSammeln(Programm& p, const QString& feld, const QString& suchtext)
{
    SuchZustand& s = p.suche;
    SuchvorschlägeLeeren(s);
    const Feldcode code = FeldcodeErmitteln(feld);
    QSet<QString> gesehen;
    QString wert;
    int art = 0;
    for (qint32 e = 1; e <= p.index.IndexAnzahl; ++e) {
        IndexFeldZurückgeben(p, e, code, feld, Anzeigeform, 0, wert, art);
        int qualität = 0;
        const QString wort = ÄhnlichesWortSuchen(wert, suchtext, qualität, -1);
        if (qualität == 0)
            continue;
        const QString k = Schlüssel(wort);
        if (gesehen.contains(k))
            continue;
        gesehen.insert(k);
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
