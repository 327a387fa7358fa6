/*
 * Supports the advanced-search dialog. It builds the text lines of the criteria and packs the
 * three option positions into an operation code. It hands the finished query to the main search
 * field and starts the search there. For the value tree it turns a path into criteria, runs the
 * index search over all entries, and collects the distinct values of the path's last field among
 * the hits.
 */
#include "ErweiterteSuche.h"

#include "Feldvokabular.h"
#include "Suche.h"
#include "Suchfeld.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "platform/UiPort.h"
#include "search/SuchZustand.h"

#include <QHash>

#include <algorithm>

QString KriteriumZeile(const QString& begriff, const QString& feld)
{
    return QStringLiteral("Suche nach '") + begriff + QStringLiteral("' im Feld '") + feld + QStringLiteral("'");
}

QStringList KriteriumZeilen(const Programm& p)
{
    const SuchZustand& s = p.suche;
    QStringList zeilen;
    // The loop stops at the first number that either array rejects, so it yields at most
    // SuchkriterienAnzahl lines.
    for (qint32 i = 1; i <= s.SuchkriterienAnzahl && s.SuchFelder.gültig(i) && s.SuchBegriffe.gültig(i); ++i)
        zeilen << KriteriumZeile(s.SuchBegriffe[i], s.SuchFelder[i]);
    return zeilen;
}

QString OperationAusWahl(int mussDarfNicht, int undOder, int wo)
{
    // Each position becomes one decimal digit, and negative positions count as 0. Example: (1, 0,
    // 2) gives "102" and (-1, 1, 0) gives "010".
    return QString::number(std::max(mussDarfNicht, 0)) + QString::number(std::max(undOder, 0))
        + QString::number(std::max(wo, 0));
}

std::array<int, 3> WahlAusOperation(const QString& operation)
{
    std::array<int, 3> wahl {};
    for (int i = 0; i < 3 && i < operation.size(); ++i)
        wahl[std::size_t(i)] = operation.at(i).isDigit() ? operation.at(i).digitValue() : 0;
    return wahl;
}

bool ErweiterteSucheÜbernehmen(Programm& p, SuchfeldOberfläche& o, bool abfrageGeändert,
                               const std::function<void()>& verstecken)
{
    SuchZustand& s = p.suche;
    if (s.SuchkriterienAnzahl == 0) {
        if (!abfrageGeändert) {
            p.ui.Meldung(QStringLiteral("Bitte fügen Sie mindestens eine Such-Abfrage hinzu."),
                         MeldungsSymbol::Information);
            return false;
        }
        // Alles gelöscht: ohne Kriterium gibt es nur noch die Suche nach allem.
        if (verstecken)
            verstecken();
        SucheLöschen(p, o);
        return true;
    }
    // The lock is held only while the field list and the text are set, and it is lifted before the
    // search is started explicitly below.
    s.SucheÄnderungGesperrt = true;
    if (s.SuchkriterienAnzahl == 1) {
        o.SuchfelderAktivieren();
        // If the stored field is not in the field list, the field selection is left unchanged.
        if (const int i = o.SuchfeldFinden(s.SuchFelder[1]); i >= 0)
            o.SuchfeldWählen(i);
        o.SuchtextSetzen(s.SuchBegriffe[1]);
    } else {
        o.SuchfeldWählen(-1);
        o.SuchtextSetzen(QStringLiteral("(Mehrere Abfragen)"));
        o.SuchfelderSperren();
    }
    s.SucheÄnderungGesperrt = false;
    if (verstecken)
        verstecken();
    o.EreignisseVerarbeiten();
    // Wie getippter Text: ein Kriterium darf aus der Auswahlliste ergänzt werden.
    SuchtextGeändert(p, o, SuchtextAnlass::Getippt);
    return true;
}

QStringList SuchbaumWerte(Programm& p, const QStringList& pfad)
{
    QStringList werte;
    // An even-length path ends with a value and names no field to list, so the result is empty.
    if (pfad.size() % 2 == 0)
        return werte;
    const QString feld = pfad.back();
    qint32 anzahl = 0;
    Feld<QString> felder{QString()}, begriffe{QString()}, operationen{QString()};
    // Each field-value pair becomes a criterion with operation "004". The trailing field gets an
    // empty term and "000". Example: [Interpret, X, Album] gives (Interpret, X, "004") and (Album,
    // "", "000").
    for (qsizetype k = 0; k < pfad.size(); k += 2) {
        const bool mitWert = k + 1 < pfad.size();
        SuchkriteriumHinzufügen(anzahl, felder, begriffe, operationen, mitWert ? pfad[k + 1] : QString(), pfad[k],
                                mitWert ? QStringLiteral("004") : QStringLiteral("000"));
    }
    const qint32 n = p.index.IndexAnzahl;
    // Every entry starts switched on (1), and the search turns off the entries it rejects. The
    // array has at least one slot, so an empty index still gets one.
    Feld<qint16> schalter(std::max<qint32>(n, 1));
    for (qint16& s : schalter)
        s = 1;
    qint32 erster = n > 0 ? 1 : 0, letzter = n;
    // A failed search, or a first hit below 1, means there are no values.
    if (!IndexSucheDurchführen(p, anzahl, felder, begriffe, operationen, schalter, erster, letzter, 0) || erster < 1)
        return werte;
    const Feldcode code = FeldcodeErmitteln(feld);
    if (code == Feldcode::Unbekannt)
        return werte;
    QHash<QString, bool> gesehen;
    QString wert;
    int art = 0;
    for (qint32 e = 1; e <= n; ++e) {
        if (schalter[e] < 1)
            continue;
        IndexFeldZurückgeben(p, e, code, feld, Anzeigeform, 0, wert, art);
        if (wert.isEmpty())
            continue;
        // Values that differ only in case count once, and the first form found is kept.
        const QString schlüssel = wert.toCaseFolded();
        if (gesehen.contains(schlüssel))
            continue;
        gesehen.insert(schlüssel, true);
        werte << wert;
    }
    // Zeichen für Zeichen groß, nach Zeichencode geordnet (Umlaute nach Z).
    std::vector<std::pair<QString, QString>> sortiert;
    sortiert.reserve(std::size_t(werte.size()));
    for (const QString& w : std::as_const(werte))
        sortiert.emplace_back(Großbuchstaben(w), w);
    // The key is the upper-cased value compared by UTF-16 code units. The stable sort keeps the
    // found order of values whose keys are equal.
    std::stable_sort(sortiert.begin(), sortiert.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    werte.clear();
    for (auto& [groß, w] : sortiert)
        werte << std::move(w);
    return werte;
}

QStringList SuchbaumFelderUnter(const Programm& p, const QStringList& pfad)
{
    QStringList felder;
    // The order of SuchbaumFelder is kept. A field is dropped if it equals any path element,
    // whether that element is a field or a value.
    for (const QString& f : p.konstanten.SuchbaumFelder)
        if (!pfad.contains(f))
            felder << f;
    return felder;
}

QList<std::array<QString, 2>> SuchbaumKriterien(const QStringList& pfad)
{
    QList<std::array<QString, 2>> kriterien;
    // Pairs are taken from the start, so a path of length 3 gives one criterion and a path of
    // length 1 gives none.
    for (qsizetype k = 0; k + 1 < pfad.size(); k += 2)
        kriterien.append({pfad[k], pfad[k + 1]});
    return kriterien;
}
