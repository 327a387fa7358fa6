/*
 * Builds the AutoDJ suggestion list from the play statistics in the index and supplies the time
 * arithmetic behind it. AutoDJErstellen validates the inputs, marks entries with plays in the
 * chosen genres and averages their counts, keeps as candidates those played at least the average
 * and not within the skip time, shuffles them, moves often played entries by the age of their last
 * play, and collects texts up to the maximum. One Abspieldaten serves both the candidate filter
 * and the weighting, so each last-play date is parsed at most once per run, and its
 * AutoDJDatumLeser caches per day whether the quick parser suffices.
 */
#include "AutoDJ.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "platform/DeutschesFormat.h"
#include "platform/UiPort.h"
#include "platform/Zufallsquelle.h"
#include "search/AutoComplete.h"
#include "search/Feldvokabular.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

AutoDJEinheit AutoDJEinheitVonPosition(int position)
{
    // Positions other than 0 and 1, negatives included, mean days.
    switch (position) {
    case 0: return AutoDJEinheit::Minuten;
    case 1: return AutoDJEinheit::Stunden;
    default: return AutoDJEinheit::Tage;
    }
}

qint64 AutoDJGrenzen(const AutoDJWanduhr& von, const AutoDJWanduhr& bis, AutoDJEinheit einheit)
{
    // Gezählt wird auf der Wanduhr, nicht in Sekunden: "heute gespielt" heißt
    // derselbe Kalendertag, auch wenn es erst eine Minute her ist.
    const qint64 tage = von.datum.daysTo(bis.datum);
    if (einheit == AutoDJEinheit::Tage)
        return tage;
    // Example: from 23:59 on one day to 00:00 on the next gives 1 day, 24 + 0 - 23 = 1 hour and 60
    // + 0 - 59 = 1 minute.
    const qint64 stunden = tage * 24 + bis.zeit.hour() - von.zeit.hour();
    if (einheit == AutoDJEinheit::Stunden)
        return stunden;
    return stunden * 60 + bis.zeit.minute() - von.zeit.minute();
}

qint64 AutoDJGrenzen(const QDateTime& von, const QDateTime& bis, AutoDJEinheit einheit)
{
    return AutoDJGrenzen(AutoDJWanduhr{von.date(), von.time()}, AutoDJWanduhr{bis.date(), bis.time()}, einheit);
}

qint64 AutoDJMonate(const AutoDJWanduhr& von, const AutoDJWanduhr& bis)
{
    // Calendar months only: January 31 to February 1 is one month, February 1 to February 28 is
    // zero.
    return qint64(bis.datum.year() - von.datum.year()) * 12 + bis.datum.month() - von.datum.month();
}

qint64 AutoDJMonate(const QDateTime& von, const QDateTime& bis)
{
    return AutoDJMonate(AutoDJWanduhr{von.date(), von.time()}, AutoDJWanduhr{bis.date(), bis.time()});
}

namespace {

// Eine Folge von Ziffern (nur 0-9) ab i: ihr Wert und ihre Länge; i rückt dahinter.
struct Ziffern {
    int wert = 0;
    qsizetype länge = 0;
};

Ziffern ZiffernLesen(QStringView t, qsizetype& i)
{
    Ziffern z;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
        // Mehr als vier Ziffern passen nirgends; der Wert bleibt so klein.
        if (z.länge < 5)
            z.wert = z.wert * 10 + (t[i].unicode() - u'0');
        // The length keeps counting past five digits, so callers still see the real length and can
        // reject it.
        ++z.länge;
        ++i;
    }
    return z;
}

bool LeerzeichenOderTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Wie "[ \t]*$" eines regulären Ausdrucks: nur noch Leerzeichen und
// Tabulatoren, wahlweise ein Zeilenumbruch als letztes Zeichen.
bool NurNochRand(QStringView t, qsizetype i)
{
    while (i < t.size() && LeerzeichenOderTab(t[i]))
        ++i;
    // A single trailing newline is accepted, so "1.2.2024\n" still ends cleanly.
    return i == t.size() || (i == t.size() - 1 && t[i] == u'\n');
}

// Die Ziffern und Trenner, wie DatumZeitLesen sie annimmt: Tag, Monat und Jahr
// (oder Jahr, Monat, Tag) mit einem einheitlichen Trenner aus ". / -" ("|"
// gilt als "/"), dann wahlweise Stunde:Minute[:Sekunde].
std::optional<std::pair<QDate, QTime>> ZiffernDatumLesen(QStringView t)
{
    qsizetype i = 0;
    while (i < t.size() && LeerzeichenOderTab(t[i]))
        ++i;
    const auto trenner = [&](qsizetype k) -> QChar {
        if (k >= t.size())
            return QChar();
        // '|' is read as '/', so "1|2/2024" has matching separators.
        const QChar c = t[k] == u'|' ? QChar(u'/') : t[k];
        return c == u'.' || c == u'/' || c == u'-' ? c : QChar();
    };
    const Ziffern erstes = ZiffernLesen(t, i);
    if (erstes.länge < 1 || erstes.länge > 4)
        return std::nullopt;
    const QChar t1 = trenner(i);
    if (t1.isNull())
        return std::nullopt;
    ++i;
    const Ziffern monat = ZiffernLesen(t, i);
    // The second separator must equal the first: "1.2/2024" is rejected.
    if (monat.länge < 1 || monat.länge > 2 || trenner(i) != t1)
        return std::nullopt;
    ++i;
    const Ziffern letztes = ZiffernLesen(t, i);
    if (letztes.länge < 1 || letztes.länge > 4)
        return std::nullopt;

    QTime uhrzeit(0, 0, 0);
    if (!NurNochRand(t, i)) {
        // Die Uhrzeit braucht Leerraum davor.
        const qsizetype vorher = i;
        while (i < t.size() && LeerzeichenOderTab(t[i]))
            ++i;
        if (i == vorher)
            return std::nullopt;
        const Ziffern stunde = ZiffernLesen(t, i);
        // Hours and minutes take one or two digits; seconds are optional and stay 0 from Ziffern's
        // zero value.
        if (stunde.länge < 1 || stunde.länge > 2 || i >= t.size() || t[i] != u':')
            return std::nullopt;
        ++i;
        const Ziffern minute = ZiffernLesen(t, i);
        if (minute.länge < 1 || minute.länge > 2)
            return std::nullopt;
        Ziffern sekunde;
        if (i < t.size() && t[i] == u':') {
            ++i;
            sekunde = ZiffernLesen(t, i);
            if (sekunde.länge < 1 || sekunde.länge > 2)
                return std::nullopt;
        }
        if (!NurNochRand(t, i))
            return std::nullopt;
        uhrzeit = QTime(stunde.wert, minute.wert, sekunde.wert);
        // QTime rejects values such as 25:00.
        if (!uhrzeit.isValid())
            return std::nullopt;
    }

    int jahr = 0, tag = 0;
    // The length of the first group picks the order: four digits mean year first with a day of at
    // most two digits, one or two digits mean day first with a two- or four-digit year, and three
    // digits fail.
    if (erstes.länge == 4) {  // yyyy-mm-dd
        if (letztes.länge > 2)
            return std::nullopt;
        jahr = erstes.wert;
        tag = letztes.wert;
    } else if (erstes.länge <= 2) {
        tag = erstes.wert;
        if (letztes.länge == 4)
            jahr = letztes.wert;
        else if (letztes.länge == 2)
            jahr = letztes.wert < 30 ? 2000 + letztes.wert : 1900 + letztes.wert;
        else
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // A four-digit year group below 100, such as "0099", is rejected.
    if (jahr < 100)
        return std::nullopt;
    const QDate datum(jahr, monat.wert, tag);
    // Impossible dates such as 31.2.2024 fail here.
    if (!datum.isValid())
        return std::nullopt;
    return std::pair{datum, uhrzeit};
}

}  // namespace

bool AutoDJDatumLeser::umstellungstag(const QDate& datum)
{
    // Results are cached per Julian day, so each calendar day is checked once per reader.
    const auto gefunden = umstellung_.constFind(datum.toJulianDay());
    if (gefunden != umstellung_.constEnd())
        return *gefunden;
    const QDateTime anfang(datum, QTime(0, 0)), ende(datum.addDays(1), QTime(0, 0));
    // A day counts as a change day when the QDateTime for midnight at its start or end is invalid
    // or the UTC offsets at both ends differ.
    const bool umgestellt = !anfang.isValid() || !ende.isValid() || anfang.offsetFromUtc() != ende.offsetFromUtc();
    umstellung_.insert(datum.toJulianDay(), umgestellt);
    return umgestellt;
}

std::optional<AutoDJWanduhr> AutoDJDatumLeser::lesen(QStringView text)
{
    const auto gelesen = ZiffernDatumLesen(text);
    if (!gelesen)
        return std::nullopt;
    // Most days take the quick digit parser; only change days go through DatumZeitLesen, with '|'
    // turned into '/' first as ZiffernDatumLesen does, and text the digit parser rejects never
    // gets there.
    if (!umstellungstag(gelesen->first))
        return AutoDJWanduhr{gelesen->first, gelesen->second};
    QString t = text.toString();
    t.replace(QLatin1Char('|'), QLatin1Char('/'));
    const std::optional<QDateTime> zeit = DatumZeitLesen(t);
    if (!zeit)
        return std::nullopt;
    return AutoDJWanduhr{zeit->date(), zeit->time()};
}

AutoDJAusgang AutoDJEingabenPrüfen(const AutoDJEingaben& e)
{
    // Checks run in this order and the first failure is returned; an empty skip time is allowed,
    // an empty maximum is not.
    if (e.genres.isEmpty())
        return AutoDJAusgang::KeinGenre;
    if (!e.zeit.isEmpty()) {
        const std::optional<double> zeit = ZahlLesen(e.zeit);
        if (!zeit)
            return AutoDJAusgang::ZeitKeineZahl;
        if (*zeit < 0)
            return AutoDJAusgang::ZeitNegativ;
    }
    const std::optional<double> maximum = ZahlLesen(e.maximum);
    if (!maximum)
        return AutoDJAusgang::MaximumKeineZahl;
    if (*maximum < 1)
        return AutoDJAusgang::MaximumUnterEins;
    return AutoDJAusgang::Erstellt;
}

QString AutoDJMeldung(AutoDJAusgang ausgang, bool statistikGespeichert)
{
    switch (ausgang) {
    case AutoDJAusgang::KeinGenre:
        return QStringLiteral("Bitte wählen Sie mindestens ein Genre aus der Liste.");
    case AutoDJAusgang::ZeitKeineZahl:
        return QStringLiteral("Bitte wählen Sie eine Zahl in das Feld 'Auslassen' ein oder leeren Sie dieses.");
    case AutoDJAusgang::ZeitNegativ:
        return QStringLiteral("Bitte geben Sie eine Zahl ab 0 in das Feld 'Auslassen' ein oder leeren Sie dieses.");
    case AutoDJAusgang::MaximumKeineZahl:
        return QStringLiteral("Bitte geben Sie eine Zahl in das Feld 'Finde so viele Dateien' ein.");
    case AutoDJAusgang::MaximumUnterEins:
        return QStringLiteral("Bitte geben Sie eine Zahl ab 1 in das Feld 'Finde so viele Dateien' ein.");
    case AutoDJAusgang::KeineNutzungsdaten:
        return QStringLiteral("Die Funktion 'AutoDJ' kann nicht ausgeführt werden.\n\n"
                              "Es liegen z.Zt. keine Nutzungsdaten für Dateien der gewählten Genre vor.\n")
            + (statistikGespeichert
                   ? QStringLiteral("Lassen Sie dieses Programm einfach einige Tage neben Ihrem Audioplayer "
                                    "laufen, um automatisch Nutzungsdaten zu speichern.")
                   : QStringLiteral("Aktivieren Sie in den 'Optionen' die 'Speicherung von Abspiel-Statistiken', "
                                    "um Nutzungsdaten zu speichern."));
    case AutoDJAusgang::Erstellt:
        break;
    }
    return {};
}

qint32 AutoDJDurchschnitt(qint64 summe, qint32 anzahl)
{
    if (anzahl <= 0)
        return 1;
    // The rounded average is clamped to 1..max qint32; e.g. a sum of 9 over 3 entries gives 3, and
    // any result below 1 becomes 1.
    const qint64 d = GanzzahlRunden(double(summe) / double(anzahl));
    return qint32(std::clamp<qint64>(d, 1, std::numeric_limits<qint32>::max()));
}

void AutoDJMischen(Feld<qint32>& plätze, Zufallsquelle& zufall)
{
    const qsizetype n = plätze.obergrenze();
    // Each place l is swapped with a random place; the clamp keeps r within 1..n whatever zahl
    // returns, and n below 1 leaves the array untouched.
    for (qsizetype l = 1; l <= n; ++l) {
        const auto r = qsizetype(std::floor(double(n) * zufall.zahl() + 1.0));
        plätze.tauschen(l, std::clamp<qsizetype>(r, 1, n));
    }
}

namespace {

// Die letzten Abspieldaten eines Laufs: jedes wird höchstens einmal gelesen,
// ob es die Auswahl der Kandidaten, die Gewichtung oder beide brauchen.
class Abspieldaten {
public:
    explicit Abspieldaten(const Programm& p) : p_(p) {}

    // Das letzte Abspieldatum eines Eintrags, wenn es ein Datum ist.
    const std::optional<AutoDJWanduhr>& von(qint32 eintrag)
    {
        // The cache is sized on first use to the index bound, one slot per entry number.
        if (gelesen_.empty())
            gelesen_.resize(std::size_t(p_.index.IndexEintrag.obergrenze()) + 1);
        // The outer optional marks whether the slot was read; the inner one holds the date, or
        // nothing for an empty or unreadable text.
        std::optional<std::optional<AutoDJWanduhr>>& platz = gelesen_[std::size_t(eintrag)];
        if (!platz) {
            const IndexText& text = p_.index.IndexEintrag[eintrag].Datei_AngefordertGespieltAm;
            platz = text.isEmpty() ? std::nullopt : leser_.lesen(text);
        }
        return *platz;
    }

private:
    const Programm& p_;
    AutoDJDatumLeser leser_;
    std::vector<std::optional<std::optional<AutoDJWanduhr>>> gelesen_;
};

// Faktor 1 bis 4.
qint64 Faktor(Zufallsquelle& zufall)
{
    // zahl() is scaled to 1..4 and clamped, so values at or beyond the ends still give a factor
    // from 1 to 4.
    return std::clamp<qint64>(qint64(std::floor(zufall.zahl() * 4.0 + 1.0)), 1, 4);
}

// Der Platz, auf den die Gewichtung den Eintrag von Platz t rückt.
// am: das letzte Abspieldatum eines Eintrags, der öfter als der Durchschnitt gespielt wurde.
qint64 GewichteterPlatz(const std::optional<AutoDJWanduhr>& am, qint64 t, qint64 n, const AutoDJGewichtung& g,
                        Zufallsquelle& zufall)
{
    if (!am)
        return t;
    const qint64 monate = AutoDJMonate(*am, AutoDJWanduhr{g.jetzt.date(), g.jetzt.time()});
    // Last play one to six months ago: the place is multiplied; e.g. n 10, t 3 and factor 2 give
    // 6, and since 12 > 10 the entry goes to the last place.
    if (g.alteSeltener && monate >= 1 && monate <= 6) {
        t *= Faktor(zufall);
        if (2 * t > n)
            t = n;
    }
    if (g.sehrAlteHäufiger && monate >= 7) {
        const qint64 f = Faktor(zufall);
        // Seven months or more moves the entry forward: t 5 and f 2 give (10 + 2) / 4 = 3, and t 1
        // and f 4 give 0, raised to 1.
        t = std::max<qint64>((2 * t + f) / (2 * f), 1);  // t / f, halbe Werte aufgerundet
    }
    return t;
}

} // namespace

namespace {

void Gewichten(const Programm& p, Abspieldaten& daten, Feld<qint32>& plätze, const AutoDJGewichtung& g,
               Zufallsquelle& zufall)
{
    const qint64 n = plätze.obergrenze();
    // verschoben marks places that received an entry moved forward, so that entry is not weighted
    // again when the loop reaches it.
    Feld<quint8> verschoben(n);
    for (qint64 platz = 1; platz <= n; ++platz) {
        const qint32 eintrag = plätze[platz];
        // Empty places (0) and numbers outside the index are skipped.
        if (verschoben[platz] == 1 || eintrag == 0 || !p.index.IndexEintrag.gültig(eintrag))
            continue;
        // Das Datum nur lesen, wenn die Zahl es verlangt: meist entscheidet sie allein.
        const qint64 t = p.index.IndexEintrag[eintrag].Datei_AngefordertAnzahl <= g.durchschnitt
            ? platz
            : GewichteterPlatz(daten.von(eintrag), platz, n, g, zufall);
        if (t != platz) {
            plätze.tauschen(platz, t);
            // The entry displaced from t brings its flag along to platz, and t is marked.
            verschoben[platz] = verschoben[t];
            verschoben[t] = 1;
        }
    }
}

} // namespace

void AutoDJGewichten(const Programm& p, Feld<qint32>& plätze, const AutoDJGewichtung& g, Zufallsquelle& zufall)
{
    // A fresh Abspieldaten per call, so dates are read again each time.
    Abspieldaten daten(p);
    Gewichten(p, daten, plätze, g, zufall);
}

namespace {

// Vergleicht wie TextGleich (gleich lang, gleich ohne Rücksicht auf die
// Schreibweise), aber über eine Menge, damit auch viele gewählte Genres schnell bleiben.
class GenreWahl {
public:
    explicit GenreWahl(const QStringList& genres)
    {
        for (const QString& g : genres)
            gefaltet_.insert(g == QStringView(AutoDJOhneGenre) ? QString() : g.toCaseFolded());
    }
    bool passt(const Programm& p, qint32 eintrag) const
    {
        // Either the Genre or the Genre-ID3v2 field may match.
        return passtFeld(p, eintrag, Feldcode::Genre, QStringLiteral("Genre"))
            || passtFeld(p, eintrag, Feldcode::GenreV2, QStringLiteral("Genre-ID3v2"));
    }

private:
    bool passtFeld(const Programm& p, qint32 eintrag, Feldcode code, const QString& name) const
    {
        QString wert;
        int art = 0;
        // A field that cannot be read never matches.
        if (!IndexFeldZurückgeben(p, eintrag, code, name, Anzeigeform, 0, wert, art))
            return false;
        return gefaltet_.contains(wert.toCaseFolded());
    }
    QSet<QString> gefaltet_;
};

struct Statistik {
    qint64 summe = 0;
    qint32 anzahl = 0;
};

// Ein Eintrag ohne Abspielzahl zählt weder zum Durchschnitt noch wird er
// Kandidat (der Durchschnitt ist mindestens 1): seine Genres liest niemand.
std::vector<quint8> PassendeEinträge(const Programm& p, const GenreWahl& wahl, Statistik& s)
{
    const qint32 n = p.index.IndexAnzahl;
    // One flag per entry number with index 0 unused; a negative IndexAnzahl gives an empty loop.
    std::vector<quint8> passt(size_t(std::max(n, 0)) + 1, 0);
    for (qint32 i = 1; i <= n; ++i) {
        const qint32 anzahl = p.index.IndexEintrag[i].Datei_AngefordertAnzahl;
        if (anzahl > 0 && wahl.passt(p, i)) {
            passt[size_t(i)] = 1;
            s.summe += anzahl;
            ++s.anzahl;
        }
    }
    return passt;
}

// Platz i hält i, wenn der Eintrag passt, oft genug gespielt wurde und nicht
// innerhalb der Auslass-Zeit; sonst 0.
Feld<qint32> Kandidaten(const Programm& p, Abspieldaten& daten, const AutoDJEingaben& e,
                        const std::vector<quint8>& passt, qint32 durchschnitt, const QDateTime& jetzt)
{
    const qint32 n = p.index.IndexAnzahl;
    // At least one place, even for an empty index.
    Feld<qint32> plätze(std::max(n, 1));
    const std::optional<double> zeit = e.zeit.isEmpty() ? std::nullopt : ZahlLesen(e.zeit);
    // The skip time is rounded to whole units; without one, every entry passes the time test.
    const qint64 grenze = zeit ? GanzzahlRunden(*zeit) : 0;
    const AutoDJEinheit einheit = AutoDJEinheitVonPosition(e.zeiteinheit);
    const AutoDJWanduhr jetztUhr{jetzt.date(), jetzt.time()};
    for (qint32 i = 1; i <= n; ++i) {
        const IndexEintrag& eintrag = p.index.IndexEintrag[i];
        if (!passt[size_t(i)] || eintrag.Datei_AngefordertAnzahl < durchschnitt)
            continue;
        if (zeit) {
            const std::optional<AutoDJWanduhr>& am = daten.von(i);
            // With a skip time set, entries without a readable date are dropped, and so is a play
            // exactly grenze units ago: with a skip of 2 days, a play 2 days ago is out and one 3
            // days ago is in.
            if (!am || AutoDJGrenzen(*am, jetztUhr, einheit) <= grenze)
                continue;
        }
        // Before mixing, each kept place holds its own entry number.
        plätze[i] = i;
    }
    return plätze;
}

void VorschlägeSammeln(const Programm& p, const Feld<qint32>& plätze, double maximum, AutoDJErgebnis& ergebnis)
{
    static const QString vorlage = QStringLiteral("%Interpret% - %Titel%");
    for (const qint32 eintrag : plätze) {
        if (eintrag == 0)
            continue;
        QString text;
        int art = 0;
        IndexFeldZurückgeben(p, eintrag, Feldcode::Muster, vorlage, Sortierform, 0, text, art);
        ergebnis.einträge.append(eintrag);
        ergebnis.texte.append(text);
        // Stops once the count reaches maximum; a fractional maximum rounds up, e.g. 2.5 collects
        // 3 suggestions.
        if (!(maximum > double(ergebnis.einträge.size())))
            break;
    }
}

} // namespace

namespace {

AutoDJErgebnis Angehalten(Programm& p, AutoDJAusgang ausgang)
{
    // The statistics setting decides which advice the no-data message gives.
    p.ui.Meldung(AutoDJMeldung(ausgang, p.einstellungen.intEinstellungenAbspielStatistikSpeichern == 1),
                 MeldungsSymbol::Information);
    AutoDJErgebnis ergebnis;
    ergebnis.ausgang = ausgang;
    return ergebnis;
}

} // namespace

AutoDJErgebnis AutoDJErstellen(Programm& p, const AutoDJEingaben& e)
{
    if (const AutoDJAusgang fehler = AutoDJEingabenPrüfen(e); fehler != AutoDJAusgang::Erstellt)
        return Angehalten(p, fehler);
    Statistik s;
    const std::vector<quint8> passt = PassendeEinträge(p, GenreWahl(e.genres), s);
    // No entry with plays in the chosen genres: the message is shown and the result carries only
    // the outcome.
    if (s.anzahl == 0)
        return Angehalten(p, AutoDJAusgang::KeineNutzungsdaten);

    AutoDJErgebnis ergebnis;
    AutoDJGewichtung g;
    // The same average feeds the candidate threshold, the weighting and the result shown.
    g.durchschnitt = ergebnis.durchschnitt = AutoDJDurchschnitt(s.summe, s.anzahl);
    g.alteSeltener = e.alteSeltener;
    g.sehrAlteHäufiger = e.sehrAlteHäufiger;
    g.jetzt = JetztDatum(p.uhr);
    // One Abspieldaten serves Kandidaten and Gewichten, so dates read for the skip test are reused
    // for the weighting.
    Abspieldaten daten(p);
    Feld<qint32> plätze = Kandidaten(p, daten, e, passt, g.durchschnitt, g.jetzt);
    // Mixing comes before weighting, so weighting moves entries from their shuffled places.
    AutoDJMischen(plätze, *p.zufall);
    Gewichten(p, daten, plätze, g, *p.zufall);
    // The maximum has passed AutoDJEingabenPrüfen, so value_or(0) covers only an unreadable text.
    VorschlägeSammeln(p, plätze, ZahlLesen(e.maximum).value_or(0), ergebnis);
    return ergebnis;
}

QStringList AutoDJGenreListe(const Programm& p, int id3v1, int id3v2)
{
    QStringList werte = GenreListeWerte(p, id3v1, id3v2, 0);
    AutoCompleteSortieren(werte);
    // The no-genre choice is added after sorting so it stays first, and only when some genre
    // exists.
    if (!werte.isEmpty())
        werte.prepend(QString::fromUtf16(AutoDJOhneGenre));
    return werte;
}

QString AutoDJStatistikText(const Programm& p, qint32 eintrag)
{
    // An invalid entry number gives an empty text.
    if (!p.index.IndexEintrag.gültig(eintrag))
        return {};
    const IndexEintrag& e = p.index.IndexEintrag[eintrag];
    return QStringLiteral("Zuletzt gespielt am ") + DatumText(e.Datei_AngefordertGespieltAm, true)
        + QStringLiteral(", insgesamt ") + QString::number(e.Datei_AngefordertAnzahl) + QStringLiteral(" Mal");
}
