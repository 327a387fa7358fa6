// MedienInfosLesen über einen Baum synthetischer Mediendateien: Dateien je
// Sekunde und gelesene Bytes je Datei, nach Dateiart, mit warmem Cache.
//
//   bench_Medien [Dateien je Art] [Durchläufe]     (Vorgabe 250 und 5)
#include "MedienBaum.h"
#include "StilleUmgebung.h"

#include "common/Programm.h"
#include "formats/Medien.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    const int jeArt = argc > 1 ? std::max(1, atoi(argv[1])) : 250;
    const int durchläufe = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QTemporaryDir ordner;
    StillesProgramm still(ordner.path());
    Programm& p = still.p;
    MedienLeseUmgebung umgebung;
    umgebung.DateitypSchlüssel = p.konstanten.StandardDateitypen.Schlüssel;
    umgebung.DateitypFlags = p.konstanten.StandardDateitypen.Flags;

    const QList<medienbaum::Art> arten = medienbaum::Arten();
    const QList<QStringList> pfade = medienbaum::Erzeugen(ordner.path(), jeArt);
    std::printf("%d Dateien je Art, %d Durchläufe, warmer Cache\n\n", jeArt, durchläufe);

    for (const QString& maske : { QStringLiteral("1111"), QStringLiteral("1010") }) {
        std::printf(
            "Maske %s\n%-40s %10s %12s %14s\n", qPrintable(maske), "Art", "µs/Datei", "Dateien/s", "Bytes/Datei");
        qint64 alleNs = 0, alleBytes = 0, alleDateien = 0;
        for (int a = 0; a < arten.size(); ++a) {
            // Ein Durchlauf wärmt den Cache, dann wird gemessen.
            for (const QString& pfad : pfade[a])
                MedienInfosLesen(p, pfad, p.konstanten.LeererEintrag, maske, false, true, true, umgebung);
            const qint64 bytesVorher = GeleseneBytes();
            QElapsedTimer uhrzeit;
            uhrzeit.start();
            qint64 prüfsumme = 0;
            for (int d = 0; d < durchläufe; ++d)
                for (const QString& pfad : pfade[a])
                    prüfsumme
                        += MedienInfosLesen(p, pfad, p.konstanten.LeererEintrag, maske, false, true, true, umgebung)
                               .Header_Dauer;
            const qint64 ns = uhrzeit.nsecsElapsed();
            const qint64 bytes = GeleseneBytes() - bytesVorher;
            const qint64 dateien = qint64(pfade[a].size()) * durchläufe;
            std::printf("%-40s %10.1f %12.0f %14lld%s\n", qPrintable(arten[a].name), ns / 1000.0 / dateien,
                dateien * 1e9 / ns, bytes / dateien, prüfsumme < 0 ? " ?" : "");
            alleNs += ns;
            alleBytes += bytes;
            alleDateien += dateien;
        }
        std::printf("%-40s %10.1f %12.0f %14lld\n\n", "alle", alleNs / 1000.0 / alleDateien, alleDateien * 1e9 / alleNs,
            alleBytes / alleDateien);
    }
    return 0;
}
