// Sortieren des Index und Mehrfachsuche auf einem erzeugten Index: nach einer,
// zwei und drei Spalten (Text, Zahl, Datum), aufsteigend und absteigend, und
// 300 Zeilen der Mehrfachsuche. Jede Messung läuft fünfmal auf der
// ursprünglichen Reihenfolge; gedruckt wird der Median in ms.
//
//   bench_Sortieren [--nur TEXT] [Anzahl …]   Standard: 100000 und 1000000
//                                            Einträge; mit --nur nur die
//                                            Messungen, deren Name TEXT enthält
#include "Messen.h"
#include "IndexGenerator.h"
#include "StilleUmgebung.h"

#include "common/Arbeitsteilung.h"
#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "index/IndexLaden.h"
#include "search/Mehrfachsuche.h"
#include "search/Sortieren.h"
#include "search/SuchZustand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Verbrauchte Rechenzeit aller Threads des Programms in ms: auf einer
// belegten Maschine sagt sie mehr über die Arbeit als die Uhr.
double Rechenzeit()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(r.ru_utime) + ms(r.ru_stime);
}

struct Messung {
    double ms = 0;      // Median der Uhr
    double rechnen = 0; // Median der Rechenzeit
};

// Median von fünf Läufen; vorbereiten läuft vor jedem Lauf, ungemessen.
Messung Messen(const std::function<void()>& vorbereiten, const std::function<void()>& arbeit)
{
    QList<double> zeiten, rechnen;
    for (int i = 0; i < 5; ++i) {
        if (vorbereiten)
            vorbereiten();
        const double anfang = Rechenzeit();
        QElapsedTimer uhr;
        uhr.start();
        arbeit();
        zeiten << double(uhr.nsecsElapsed()) / 1e6;
        rechnen << Rechenzeit() - anfang;
    }
    std::sort(zeiten.begin(), zeiten.end());
    std::sort(rechnen.begin(), rechnen.end());
    return {zeiten[2], rechnen[2]};
}

// 300 Zeilen wie aus einer kopierten Titelliste: "Interpret - Titel" aus dem
// Index (mit Treffern), dazu Zeilen ohne Treffer und einzelne Wörter.
QString Titelliste(const Programm& p)
{
    QStringList zeilen;
    const qint32 n = p.index.IndexAnzahl;
    for (int i = 0; i < 300; ++i) {
        const IndexEintrag& e = p.index.IndexEintrag[1 + qint32((qint64(i) * 7919) % n)];
        if (i % 10 == 9)
            zeilen << QStringLiteral("Unbekannt %1 - Nirgendwo").arg(i);
        else if (i % 10 == 8)
            zeilen << QString(e.Tag_ID3v1_Interpret).section(QLatin1Char(' '), -1);
        else
            zeilen << QString(e.Tag_ID3v1_Interpret) + QStringLiteral(" - ") + QString(e.Tag_ID3v1_Titel);
    }
    return zeilen.join(QStringLiteral("\r\n"));
}

bool IndexMessen(qint32 anzahl, const QString& nur)
{
    QTemporaryDir ordner;
    StillesProgramm s(ordner.path());
    Programm& p = s.p;
    if (!indexgenerator::ErzeugtenIndexLaden(p, ordner.path(), anzahl))
        return false;
    std::printf("Index: %d Einträge, %d Threads\n", p.index.IndexAnzahl, ArbeitsBreite());
    const IndexZustand ursprung = p.index;
    const auto zurück = [&] { p.index = ursprung; };

    const QList<std::pair<QStringList, bool>> fälle{
        {{"Titel"}, false},
        {{"Dauer"}, false},
        {{"Hinzufüge-Datum"}, false},
        {{"Interpret", "Album"}, false},
        {{"Interpret", "Album", "Titel"}, false},
        {{"Genre", "Jahr", "Abspiel-Datum"}, false},
        {{"Interpret", "Album", "Titel"}, true},
    };
    for (const auto& [spalten, absteigend] : fälle) {
        const QString name = spalten.join(QStringLiteral(", ")) + (absteigend ? QStringLiteral(" (absteigend)") : QString());
        if (!nur.isEmpty() && !name.contains(nur))
            continue;
        const Messung m = Messen(zurück, [&] { IndexSortieren(p, spalten, absteigend); });
        std::printf("Sortieren nach %-40s %8.1f ms  (Rechenzeit %.0f ms)\n", qPrintable(name), m.ms, m.rechnen);
        std::fflush(stdout);
    }
    zurück();

    if (!nur.isEmpty() && !QStringLiteral("Mehrfachsuche").contains(nur))
        return true;
    const QString liste = Titelliste(p);
    qint32 treffer = 0;
    const Messung m = Messen({}, [&] {
        MehrfachsucheVerarbeiten(p, liste);
        treffer = p.suche.MehrfachTrefferAnzahl;
    });
    std::printf("Mehrfachsuche, 300 Zeilen                         %8.1f ms  (Rechenzeit %.0f ms, %d Treffer)\n",
                m.ms, m.rechnen, treffer);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QString nur;
    const QList<qint32> anzahlen = AnzahlenLesen(args, nur);
    for (const qint32 anzahl : std::as_const(anzahlen)) {
        if (!IndexMessen(anzahl, nur))
            return 1;
        std::printf("\n");
    }
    return 0;
}
