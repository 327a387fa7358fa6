#pragma once
// Was mehrere Messprogramme gleich tun: den Median aus fünf Läufen nehmen,
// ihre Argumente "[--nur Teil] [Anzahl ...]" lesen, den höchsten
// Speicherbedarf und die Last der Maschine angeben, einen Lauf in einem
// eigenen Prozess messen.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <sys/resource.h>

// Höchster Speicherbedarf des Prozesses bisher, in Bytes.
inline qint64 Spitze()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return qint64(r.ru_maxrss) * 1024;
}

inline double MB(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// Die Last der Maschine (die ersten drei Zahlen von /proc/loadavg).
inline QString Last()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unbekannt");
    return QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 2);
}

// Der Median einer Reihe von Messungen; 0 ohne.
inline double Median(QList<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte.isEmpty() ? 0 : werte[werte.size() / 2];
}

// Millisekunden, Median aus fünf (oder läufe) Läufen; vorbereiten (falls
// gesetzt) läuft vor jedem Lauf und zählt nicht mit.
inline double MedianMessen(const std::function<void()>& vorbereiten, const std::function<void()>& arbeit,
                           int läufe = 5)
{
    QList<double> zeiten;
    for (int i = 0; i < läufe; ++i) {
        if (vorbereiten)
            vorbereiten();
        QElapsedTimer uhr;
        uhr.start();
        arbeit();
        zeiten << double(uhr.nsecsElapsed()) / 1e6;
    }
    std::sort(zeiten.begin(), zeiten.end());
    return zeiten[zeiten.size() / 2];
}

// "--nur Teil" kommt nach nur; die übrigen Argumente sind Anzahlen von
// Einträgen, ohne sie 100.000 und 1.000.000.
inline QList<qint32> AnzahlenLesen(QStringList args, QString& nur)
{
    if (args.size() >= 2 && args[0] == QLatin1String("--nur")) {
        nur = args[1];
        args.remove(0, 2);
    }
    QList<qint32> anzahlen;
    for (const QString& a : std::as_const(args))
        anzahlen << a.toInt();
    if (anzahlen.isEmpty())
        anzahlen = {100000, 1000000};
    return anzahlen;
}

// Startet das Messprogramm selbst läufe Mal mit "--lauf" und argumente (jeder
// Lauf ein eigener Prozess, damit der Speicher des vorigen nicht mitzählt) und
// gibt die Ausgabezeile des Laufs mit der mittleren Zeit zurück; die Zeile
// beginnt mit den Sekunden. Leer, wenn kein Lauf etwas ausgab.
inline QString MittlererLauf(const QStringList& argumente, int läufe = 3)
{
    QList<std::pair<double, QString>> zeilen;
    for (int i = 0; i < läufe; ++i) {
        QProcess kind;
        kind.start(QCoreApplication::applicationFilePath(), QStringList { QStringLiteral("--lauf") } + argumente);
        kind.waitForFinished(-1);
        const QString zeile = QString::fromUtf8(kind.readAllStandardOutput().trimmed());
        if (!zeile.isEmpty())
            zeilen.append({ zeile.section(u' ', 0, 0).toDouble(), zeile });
    }
    if (zeilen.isEmpty())
        return {};
    std::sort(zeilen.begin(), zeilen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return zeilen[zeilen.size() / 2].second;
}
