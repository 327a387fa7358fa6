// Der AutoDJ auf einem erzeugten Index: 100 Vorschläge aus allen Genres mit
// Auslass-Zeit und beiden Gewichtungen, aus einem Genre, und ohne Auslass-Zeit.
// Jede Messung läuft fünfmal; gedruckt wird der Median in ms.
//
//   bench_AutoDJ [Anzahl …]   misst je Anzahl (Standard: 100000 Einträge)
#include "Messen.h"
#include "IndexGenerator.h"
#include "StilleUmgebung.h"

#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "index/IndexLaden.h"
#include "playback/AutoDJ.h"
#include "platform/Zufallsquelle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Median of five runs with no preparation step.
double Messen(const std::function<void()>& arbeit)
{
    return MedianMessen({}, arbeit);
}

bool IndexMessen(qint32 anzahl)
{
    // The folder and the index file in it are removed when the function returns.
    QTemporaryDir ordner;
    StilleUi ui;
    // Kurz nach den erzeugten Abspieldaten (2002 bis 2003): beide Gewichtungen greifen.
    FesteUhr uhr(QDateTime(QDate(2004, 1, 15), QTime(20, 0)));
    NullShell shell;
    Programm p(ui, uhr, shell, ordner.path());
    // A fixed seed makes the suggestions repeat between runs; p keeps only a pointer, so zufall
    // must live as long as p is used.
    SaatZufall zufall(2004);
    p.zufall = &zufall;
    // Must run before the index is generated and loaded.
    KonstantenInitialisieren(p.konstanten);
    if (!indexgenerator::ErzeugtenIndexLaden(p, ordner.path(), anzahl))
        return false;
    std::printf("Index: %d Einträge\n", p.index.IndexAnzahl);

    // Computed once and reused for the first and third measurement.
    const QStringList alle = AutoDJGenreListe(p, 1, 1);
    const auto zeile = [&](const char* was, const AutoDJEingaben& e) {
        AutoDJErgebnis r;
        // r holds the result of the last of the five runs, and that is what gets printed.
        const double ms = Messen([&] { r = AutoDJErstellen(p, e); });
        std::printf("%-58s %8.2f ms  (%lld Vorschläge, Durchschnitt %d)\n", was, ms,
                    static_cast<long long>(r.einträge.size()), r.durchschnitt);
        std::fflush(stdout);
    };
    AutoDJEingaben e;
    e.genres = alle;
    e.maximum = QStringLiteral("100");
    e.zeit = QStringLiteral("7");
    e.zeiteinheit = 2;
    e.alteSeltener = e.sehrAlteHäufiger = true;
    zeile("100 aus allen Genres, 7 Tage auslassen, beide Gewichtungen", e);
    e.genres = QStringList{QStringLiteral("Rock")};
    zeile("100 aus \"Rock\", 7 Tage auslassen, beide Gewichtungen", e);
    e.genres = alle;
    e.zeit.clear();
    e.alteSeltener = e.sehrAlteHäufiger = false;
    zeile("100 aus allen Genres, ohne Auslass-Zeit und Gewichtung", e);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<qint32> anzahlen;
    // Arguments go through toInt, so a non-numeric argument becomes 0.
    for (const QString& a : app.arguments().mid(1))
        anzahlen << a.toInt();
    if (anzahlen.isEmpty())
        anzahlen << 100000;
    // Stops at the first count whose index cannot be created or loaded and exits with 1.
    for (const qint32 n : anzahlen)
        if (!IndexMessen(n)) {
            std::fprintf(stderr, "Index mit %d Einträgen nicht erzeugt\n", n);
            return 1;
        }
    return 0;
}
