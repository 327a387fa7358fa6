// Laden und Speichern einer erzeugten Indexdatei: Zeit (Median aus fünf
// Läufen) und Speicherbedarf, das Laden im Verhältnis zu einem Durchgang von
// "grep -a -c -i" über dieselbe Datei, gemessen im selben Lauf. Jeder Lauf
// ist ein eigener Prozess, damit der Speicher des vorigen nicht mitzählt.
//
//   bench_Indexdatei [--nur laden|speichern] [Anzahl ...]
//                                        erzeugt je Anzahl eine Datei (Standard:
//                                        100.000 und 1.000.000 Einträge) und misst
//   bench_Indexdatei --messen DATEI      misst eine vorhandene Datei
//   bench_Indexdatei --erzeugen DATEI N  erzeugt nur die Datei
#include "IndexGenerator.h"
#include "Messen.h"
#include "StilleUmgebung.h"

#include "common/Arbeitsteilung.h"
#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "index/IndexLaden.h"
#include "index/IndexSpeichern.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Das Wort, nach dem grep sucht; es steht in vielen Titeln der erzeugten Datei.
constexpr char GrepWort[] = "sehnsucht";

// Ein Lauf in diesem Prozess: laden (und speichern). Gibt "Sekunden Zuwachs"
// aus: die Zeit des gemessenen Teils und was das Laden an Speicher brauchte.
int Lauf(const QString& pfad, bool speichern)
{
    StilleUi ui;
    SystemUhr uhr;
    NullShell shell;
    Programm p(ui, uhr, shell, QFileInfo(pfad).absolutePath());
    KonstantenInitialisieren(p.konstanten);
    IndexOptionen optionen;
    EreignisZustand ereignisse;
    p.einstellungen.intEinstellungenStartBildschirm = 0;
    IndexDateiAnbindung a(optionen, ereignisse);
    const qint64 vorher = Spitze();
    QElapsedTimer laden;
    laden.start();
    if (!DateiLaden(p, a, pfad, false, false))
        return 1;
    double sekunden = double(laden.nsecsElapsed()) / 1e9;
    const qint64 zuwachs = Spitze() - vorher;
    if (speichern) {
        p.index.IndexGeladen = true;
        QElapsedTimer schreiben;
        schreiben.start();
        if (DateiSpeichern(p, a, pfad + QStringLiteral(".neu"), false) != SpeicherErgebnis::Gespeichert)
            return 1;
        sekunden = double(schreiben.nsecsElapsed()) / 1e9;
        QFile::remove(pfad + QStringLiteral(".neu"));
    }
    std::printf("%.6f %lld\n", sekunden, static_cast<long long>(zuwachs));
    return 0;
}

// Startet programm mit argumente; liefert die Sekunden bis zu seinem Ende und
// seine Ausgabe, oder nullopt, wenn es scheitert.
std::optional<std::pair<double, QByteArray>> Starten(const QByteArray& programm, const QList<QByteArray>& argumente)
{
    int rohr[2];
    if (pipe(rohr) != 0)
        return std::nullopt;
    QElapsedTimer uhr;
    uhr.start();
    const pid_t kind = fork();
    if (kind == 0) {
        dup2(rohr[1], STDOUT_FILENO);
        close(rohr[0]);
        close(rohr[1]);
        std::vector<char*> argv { const_cast<char*>(programm.constData()) };
        for (const QByteArray& a : argumente)
            argv.push_back(const_cast<char*>(a.constData()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(rohr[1]);
    QByteArray ausgabe;
    char puffer[4096];
    for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;)
        ausgabe.append(puffer, n);
    close(rohr[0]);
    int status = 0;
    waitpid(kind, &status, 0);
    const double sekunden = double(uhr.nsecsElapsed()) / 1e9;
    if (kind < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return std::pair { sekunden, ausgabe };
}

struct Messung {
    double sekunden = 0;
    qint64 zuwachs = 0;
};

// Fünf Läufe in eigenen Prozessen; der Median von Zeit und Speicher.
std::optional<Messung> FünfLäufe(const QString& pfad, bool speichern)
{
    const QByteArray selbst = QFile::encodeName(QCoreApplication::applicationFilePath());
    QList<double> zeiten;
    QList<double> speicher;
    for (int i = 0; i < 5; ++i) {
        const auto lauf = Starten(selbst, { speichern ? "--speichern" : "--laden", QFile::encodeName(pfad) });
        if (!lauf)
            return std::nullopt;
        const QList<QByteArray> teile = lauf->second.trimmed().split(' ');
        if (teile.size() != 2)
            return std::nullopt;
        zeiten << teile[0].toDouble();
        speicher << teile[1].toDouble();
    }
    return Messung { Median(zeiten), qint64(Median(speicher)) };
}

// Ein Durchgang von grep über die Datei, Median aus fünf nach einem zum Aufwärmen.
std::optional<double> GrepMessen(const QString& pfad)
{
    const QList<QByteArray> argumente { "-a", "-c", "-i", GrepWort, QFile::encodeName(pfad) };
    QList<double> zeiten;
    for (int i = 0; i < 6; ++i) {
        const auto lauf = Starten("grep", argumente);
        if (!lauf)
            return std::nullopt;
        if (i > 0)
            zeiten << lauf->first;
    }
    return Median(zeiten);
}

int Messen(const QString& pfad, const QString& nur)
{
    const qint64 größe = QFileInfo(pfad).size();
    int fehler = 0;
    if (nur.isEmpty() || nur == u"laden") {
        const std::optional<double> grep = GrepMessen(pfad);
        const std::optional<Messung> laden = FünfLäufe(pfad, false);
        if (grep && laden) {
            std::printf("Laden     | Datei %7.1f MB | %7.3f s | grep -a -c -i %6.3f s | %5.2f x grep | Speicher +%7.1f MB "
                        "(%.2f x Datei)\n",
                        MB(größe), laden->sekunden, *grep, laden->sekunden / *grep, MB(laden->zuwachs),
                        double(laden->zuwachs) / double(größe));
        } else {
            std::printf("Laden     | Datei %7.1f MB | gescheitert\n", MB(größe));
            ++fehler;
        }
    }
    if (nur.isEmpty() || nur == u"speichern") {
        if (const std::optional<Messung> speichern = FünfLäufe(pfad, true))
            std::printf("Speichern | Datei %7.1f MB | %7.3f s\n", MB(größe), speichern->sekunden);
        else
            ++fehler;
    }
    std::fflush(stdout);
    return fehler;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && (args[0] == u"--laden" || args[0] == u"--speichern"))
        return Lauf(args[1], args[0] == u"--speichern");
    if (args.size() == 2 && args[0] == u"--messen")
        return Messen(args[1], QString()) == 0 ? 0 : 1;
    if (args.size() == 3 && args[0] == u"--erzeugen")
        return indexgenerator::IndexDateiErzeugen(args[1], args[2].toInt()) ? 0 : 1;

    QString nur;
    const QList<qint32> anzahlen = AnzahlenLesen(args, nur);
    std::printf("Last vorher: %s | %d Kerne nutzbar\n", qPrintable(Last()), KerneVerfügbar());
    QTemporaryDir ordner;
    int fehler = 0;
    for (const qint32 n : anzahlen) {
        const QString pfad = ordner.filePath(QStringLiteral("bench_%1.kdx").arg(n));
        if (!indexgenerator::IndexDateiErzeugen(pfad, n)) {
            std::fprintf(stderr, "Kann %s nicht schreiben\n", qPrintable(pfad));
            return 1;
        }
        std::printf("%d Einträge\n", n);
        fehler += Messen(pfad, nur);
        QFile::remove(pfad);
    }
    std::printf("Last nachher: %s\n", qPrintable(Last()));
    return fehler == 0 ? 0 : 1;
}
