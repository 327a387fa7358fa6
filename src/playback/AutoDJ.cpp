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
    switch (position) {
    case 0: return AutoDJEinheit::Minuten;
    case 1: return AutoDJEinheit::Stunden;
    default: return AutoDJEinheit::Tage;
    }
}

qint64 AutoDJGrenzen(const QDateTime& von, const QDateTime& bis, AutoDJEinheit einheit)
{
    // Gezählt wird auf der Wanduhr, nicht in Sekunden: "heute gespielt" heißt
    // derselbe Kalendertag, auch wenn es erst eine Minute her ist.
    const qint64 tage = von.date().daysTo(bis.date());
    if (einheit == AutoDJEinheit::Tage)
        return tage;
    const qint64 stunden = tage * 24 + bis.time().hour() - von.time().hour();
    if (einheit == AutoDJEinheit::Stunden)
        return stunden;
    return stunden * 60 + bis.time().minute() - von.time().minute();
}

qint64 AutoDJMonate(const QDateTime& von, const QDateTime& bis)
{
    return qint64(bis.date().year() - von.date().year()) * 12 + bis.date().month() - von.date().month();
}

AutoDJAusgang AutoDJEingabenPrüfen(const AutoDJEingaben& e)
{
    if (e.genres.isEmpty())
        return AutoDJAusgang::KeinGenre;
    if (!e.zeit.isEmpty() && !ZahlLesen(e.zeit))
        return AutoDJAusgang::ZeitKeineZahl;
    if (!ZahlLesen(e.maximum))
        return AutoDJAusgang::MaximumKeineZahl;
    return AutoDJAusgang::Erstellt;
}

QString AutoDJMeldung(AutoDJAusgang ausgang, bool statistikGespeichert)
{
    switch (ausgang) {
    case AutoDJAusgang::KeinGenre:
        return QStringLiteral("Bitte wählen Sie mindestens ein Genre aus der Liste.");
    case AutoDJAusgang::ZeitKeineZahl:
        return QStringLiteral("Bitte wählen Sie eine Zahl in das Feld 'Auslassen' ein oder leeren Sie dieses.");
    case AutoDJAusgang::MaximumKeineZahl:
        return QStringLiteral("Bitte geben Sie eine Zahl in das Feld 'Finde so viele Dateien' ein.");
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
    const qint64 d = GanzzahlRunden(double(summe) / double(anzahl));
    return qint32(std::clamp<qint64>(d, 1, std::numeric_limits<qint32>::max()));
}

void AutoDJMischen(Feld<qint32>& plätze, Zufallsquelle& zufall)
{
    const qsizetype n = plätze.obergrenze();
    for (qsizetype l = 1; l <= n; ++l) {
        const auto r = qsizetype(std::floor(double(n) * zufall.zahl() + 1.0));
        plätze.tauschen(l, std::clamp<qsizetype>(r, 1, n));
    }
}

namespace {

// Das letzte Abspieldatum eines Eintrags, wenn es ein Datum ist.
std::optional<QDateTime> GespieltAm(const IndexEintrag& e)
{
    if (e.Datei_AngefordertGespieltAm.isEmpty())
        return std::nullopt;
    QString text = e.Datei_AngefordertGespieltAm;
    text.replace(QLatin1Char('|'), QLatin1Char('/'));
    return DatumZeitLesen(text);
}

// Faktor 1 bis 4.
qint64 Faktor(Zufallsquelle& zufall)
{
    return std::clamp<qint64>(qint64(std::floor(zufall.zahl() * 4.0 + 1.0)), 1, 4);
}

// Der Platz, auf den die Gewichtung den Eintrag von Platz t rückt.
qint64 GewichteterPlatz(const IndexEintrag& e, qint64 t, qint64 n, const AutoDJGewichtung& g, Zufallsquelle& zufall)
{
    if (e.Datei_AngefordertAnzahl <= g.durchschnitt)
        return t;
    const std::optional<QDateTime> am = GespieltAm(e);
    if (!am)
        return t;
    const qint64 monate = AutoDJMonate(*am, g.jetzt);
    if (g.alteSeltener && monate >= 1 && monate <= 6) {
        t *= Faktor(zufall);
        if (2 * t > n)
            t = n;
    }
    if (g.sehrAlteHäufiger && monate >= 7) {
        const qint64 f = Faktor(zufall);
        t = std::max<qint64>((2 * t + f) / (2 * f), 1);  // t / f, halbe Werte aufgerundet
    }
    return t;
}

} // namespace

void AutoDJGewichten(const Programm& p, Feld<qint32>& plätze, const AutoDJGewichtung& g, Zufallsquelle& zufall)
{
    const qint64 n = plätze.obergrenze();
    Feld<quint8> verschoben(n);
    for (qint64 platz = 1; platz <= n; ++platz) {
        const qint32 eintrag = plätze[platz];
        if (verschoben[platz] == 1 || eintrag == 0 || !p.index.IndexEintrag.gültig(eintrag))
            continue;
        const qint64 t = GewichteterPlatz(p.index.IndexEintrag[eintrag], platz, n, g, zufall);
        if (t != platz) {
            plätze.tauschen(platz, t);
            verschoben[platz] = verschoben[t];
            verschoben[t] = 1;
        }
    }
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
        return passtFeld(p, eintrag, Feldcode::Genre, QStringLiteral("Genre"))
            || passtFeld(p, eintrag, Feldcode::GenreV2, QStringLiteral("Genre-ID3v2"));
    }

private:
    bool passtFeld(const Programm& p, qint32 eintrag, Feldcode code, const QString& name) const
    {
        QString wert;
        int art = 0;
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
Feld<qint32> Kandidaten(const Programm& p, const AutoDJEingaben& e, const std::vector<quint8>& passt,
                        qint32 durchschnitt, const QDateTime& jetzt)
{
    const qint32 n = p.index.IndexAnzahl;
    Feld<qint32> plätze(std::max(n, 1));
    const std::optional<double> zeit = e.zeit.isEmpty() ? std::nullopt : ZahlLesen(e.zeit);
    const qint64 grenze = zeit ? GanzzahlRunden(*zeit) : 0;
    const AutoDJEinheit einheit = AutoDJEinheitVonPosition(e.zeiteinheit);
    for (qint32 i = 1; i <= n; ++i) {
        const IndexEintrag& eintrag = p.index.IndexEintrag[i];
        if (!passt[size_t(i)] || eintrag.Datei_AngefordertAnzahl < durchschnitt)
            continue;
        if (zeit) {
            const std::optional<QDateTime> am = GespieltAm(eintrag);
            if (!am || AutoDJGrenzen(*am, jetzt, einheit) <= grenze)
                continue;
        }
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
        if (!(maximum > double(ergebnis.einträge.size())))
            break;
    }
}

} // namespace

namespace {

AutoDJErgebnis Angehalten(Programm& p, AutoDJAusgang ausgang)
{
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
    if (s.anzahl == 0)
        return Angehalten(p, AutoDJAusgang::KeineNutzungsdaten);

    AutoDJErgebnis ergebnis;
    AutoDJGewichtung g;
    g.durchschnitt = ergebnis.durchschnitt = AutoDJDurchschnitt(s.summe, s.anzahl);
    g.alteSeltener = e.alteSeltener;
    g.sehrAlteHäufiger = e.sehrAlteHäufiger;
    g.jetzt = JetztDatum(p.uhr);
    Feld<qint32> plätze = Kandidaten(p, e, passt, g.durchschnitt, g.jetzt);
    AutoDJMischen(plätze, *p.zufall);
    AutoDJGewichten(p, plätze, g, *p.zufall);
    VorschlägeSammeln(p, plätze, ZahlLesen(e.maximum).value_or(0), ergebnis);
    return ergebnis;
}

QStringList AutoDJGenreListe(const Programm& p, int id3v1, int id3v2)
{
    QStringList werte = GenreListeWerte(p, id3v1, id3v2, 0);
    AutoCompleteSortieren(werte);
    if (!werte.isEmpty())
        werte.prepend(QString::fromUtf16(AutoDJOhneGenre));
    return werte;
}

QString AutoDJStatistikText(const Programm& p, qint32 eintrag)
{
    if (!p.index.IndexEintrag.gültig(eintrag))
        return {};
    const IndexEintrag& e = p.index.IndexEintrag[eintrag];
    return QStringLiteral("Zuletzt gespielt am ") + DatumText(e.Datei_AngefordertGespieltAm, true)
        + QStringLiteral(", insgesamt ") + QString::number(e.Datei_AngefordertAnzahl) + QStringLiteral(" Mal");
}
