// MedienInfosLesen über einen Baum synthetischer Mediendateien, neben TagLib
// auf denselben Dateien: µs je Datei für beide und ihr Verhältnis, nach
// Dateiart und insgesamt, für die Masken 1010 (Vorgabe) und 1111, mit warmem
// Cache. Je Art laufen beide abwechselnd; gezeigt wird der Median der Durchläufe.
// Gemessen wird die Rechenzeit des Threads (Benutzer und System), nicht die
// Uhr: auf einem Rechner, den andere mitbenutzen, zählte sonst das Warten auf
// einen freien Kern mit. Am Ende je Maske eine Zeile mit dem Verhältnis
// insgesamt und dem höchsten einer Art.
//
//   bench_Medien [Dateien je Art] [Durchläufe] [Maske] [Art]   (Vorgabe 250, 7, beide Masken, alle Arten)
//
// Maske und Art (ein Teil ihres Namens) schränken die Messung ein, etwa für perf.
#include "MedienBaum.h"
#include "StilleUmgebung.h"
#include "TagLibLesen.h"

#include "common/Programm.h"
#include "formats/Medien.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <time.h>

namespace {

// Rechenzeit dieses Threads in ns.
qint64 ThreadZeit()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Die Bytes, die dieser Prozess bisher mit read() gelesen hat.
qint64 GeleseneBytes()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> zeilen = io.readAll().split('\n');
    for (const QByteArray& zeile : zeilen)
        if (zeile.startsWith("rchar:"))
            return zeile.mid(6).trimmed().toLongLong();
    return -1;
}

struct Messung {
    double µsJeDatei = 0;
    qint64 bytesJeDatei = 0;
};

// Ein Durchlauf wärmt den Cache, dann der Median aus durchläufe Durchläufen.
// Die Prüfsumme hält den Übersetzer davon ab, das Lesen wegzulassen.
Messung Messen(const QStringList& pfade, int durchläufe, const std::function<qint64(const QString&)>& lesen)
{
    qint64 prüfsumme = 0;
    for (const QString& pfad : pfade)
        prüfsumme += lesen(pfad);
    std::vector<qint64> zeiten;
    const qint64 bytesVorher = GeleseneBytes();
    for (int d = 0; d < durchläufe; ++d) {
        const qint64 beginn = ThreadZeit();
        for (const QString& pfad : pfade)
            prüfsumme += lesen(pfad);
        zeiten.push_back(ThreadZeit() - beginn);
    }
    const qint64 bytes = GeleseneBytes() - bytesVorher;
    std::sort(zeiten.begin(), zeiten.end());
    const qint64 dateien = std::max<qint64>(pfade.size(), 1);
    if (prüfsumme == -1)
        std::printf("?");
    return { zeiten[zeiten.size() / 2] / 1000.0 / dateien, bytes / (dateien * durchläufe) };
}

} // namespace

int main(int argc, char** argv)
{
    const int jeArt = argc > 1 ? std::max(1, atoi(argv[1])) : 250;
    const int durchläufe = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    const QStringList masken = argc > 3 ? QStringList { QString::fromLocal8Bit(argv[3]) }
                                        : QStringList { QStringLiteral("1010"), QStringLiteral("1111") };
    const QString artFilter = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();

    QTemporaryDir ordner;
    StillesProgramm still(ordner.path());
    Programm& p = still.p;
    MedienLeseUmgebung umgebung;
    umgebung.DateitypSchlüssel = p.konstanten.StandardDateitypen.Schlüssel;
    umgebung.DateitypFlags = p.konstanten.StandardDateitypen.Flags;

    const QList<medienbaum::Art> arten = medienbaum::Arten();
    const QList<QStringList> pfade = medienbaum::Erzeugen(ordner.path(), jeArt);
    std::printf("%d Dateien je Art, Median aus %d Durchläufen, warmer Cache, Rechenzeit des Threads\n\n", jeArt, durchläufe);

    for (const QString& maske : masken) {
        std::printf("Maske %s\n%-40s %10s %12s %8s %12s %12s\n", qPrintable(maske), "Art", "µs/Datei", "TagLib µs",
            "Anteil", "Bytes/Datei", "TagLib Bytes");
        double alleUns = 0, alleTagLib = 0;
        qint64 alleDateien = 0;
        double höchster = 0;
        QString höchsteArt;
        for (int a = 0; a < arten.size(); ++a) {
            if (!arten[a].name.contains(artFilter))
                continue;
            const Messung uns = Messen(pfade[a], durchläufe, [&](const QString& pfad) {
                return qint64(
                    MedienInfosLesen(p, pfad, p.konstanten.LeererEintrag, maske, false, true, true, umgebung)
                        .Header_Dauer);
            });
            Messung tagLib;
#ifdef BENCH_MIT_TAGLIB
            tagLib = Messen(pfade[a], durchläufe,
                [](const QString& pfad) { return MitTagLibLesen(QFile::encodeName(pfad)); });
#endif
            const qint64 dateien = pfade[a].size();
            alleUns += uns.µsJeDatei * dateien;
            alleTagLib += tagLib.µsJeDatei * dateien;
            alleDateien += dateien;
            const double anteil = tagLib.µsJeDatei > 0 ? uns.µsJeDatei / tagLib.µsJeDatei : 0.0;
            if (anteil > höchster) {
                höchster = anteil;
                höchsteArt = arten[a].name;
            }
            std::printf("%-40s %10.1f %12.1f %8.2f %12lld %12lld\n", qPrintable(arten[a].name), uns.µsJeDatei,
                tagLib.µsJeDatei, anteil, uns.bytesJeDatei, tagLib.bytesJeDatei);
        }
        alleDateien = std::max<qint64>(alleDateien, 1);
        const double alle = alleTagLib > 0 ? alleUns / alleTagLib : 0.0;
        std::printf("%-40s %10.1f %12.1f %8.2f\n", "alle", alleUns / alleDateien, alleTagLib / alleDateien, alle);
        std::printf("Verhältnis zu TagLib, Maske %s: alle %.2f, höchstes einer Art %.2f (%s)\n\n", qPrintable(maske),
            alle, höchster, qPrintable(höchsteArt));
    }
    std::printf("Anteil: unsere Zeit je Datei geteilt durch die von TagLib.\n");
    return 0;
}
