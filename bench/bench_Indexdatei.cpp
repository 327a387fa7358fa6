// Laden und Speichern einer Indexdatei mit 10.000, 100.000 und 1.000.000
// Einträgen: Zeit und höchster Speicherbedarf, auch im Verhältnis zur Datei.
// Jede Messung läuft in einem eigenen Prozess, damit der Speicher der vorigen
// nicht mitzählt.
//
//   bench_Indexdatei [Anzahl ...]        erzeugt die Dateien und misst
//   bench_Indexdatei --messen DATEI      misst eine vorhandene Datei
//   bench_Indexdatei --erzeugen DATEI N  erzeugt nur die Datei
#include "IndexGenerator.h"
#include "StilleUmgebung.h"

#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "index/IndexLaden.h"
#include "index/IndexSpeichern.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Höchster Speicherbedarf des Prozesses bisher, in Bytes.
qint64 Spitze()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return qint64(r.ru_maxrss) * 1024;
}

double MB(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

int Messen(const QString& pfad)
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
    const qint64 größe = QFileInfo(pfad).size();
    const qint64 vorher = Spitze();

    QElapsedTimer uhrLaden;
    uhrLaden.start();
    if (!DateiLaden(p, a, pfad, false, false))
        return 1;
    const double laden = double(uhrLaden.nsecsElapsed()) / 1e9;
    const qint64 nachLaden = Spitze();
    p.index.IndexGeladen = true;

    QElapsedTimer uhrSpeichern;
    uhrSpeichern.start();
    const SpeicherErgebnis ergebnis = DateiSpeichern(p, a, pfad + QStringLiteral(".neu"), false);
    const double speichern = double(uhrSpeichern.nsecsElapsed()) / 1e9;
    if (ergebnis != SpeicherErgebnis::Gespeichert)
        return 1;

    std::printf("%9d Einträge | Datei %7.1f MB | Laden %6.3f s, Spitze %7.1f MB (+%7.1f MB = %.2f x Datei) | "
                "Speichern %6.3f s, Spitze %7.1f MB\n",
                p.index.IndexAnzahl, MB(größe), laden, MB(nachLaden), MB(nachLaden - vorher),
                double(nachLaden - vorher) / double(größe), speichern, MB(Spitze()));
    std::fflush(stdout);
    QFile::remove(pfad + QStringLiteral(".neu"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"--messen")
        return Messen(args[1]);
    if (args.size() == 3 && args[0] == u"--erzeugen")
        return indexgenerator::IndexDateiErzeugen(args[1], args[2].toInt()) ? 0 : 1;

    QList<qint32> anzahlen;
    for (const QString& a : args)
        anzahlen << a.toInt();
    if (anzahlen.isEmpty())
        anzahlen = { 10'000, 100'000, 1'000'000 };

    QTemporaryDir ordner;
    int fehler = 0;
    for (const qint32 n : anzahlen) {
        const QString pfad = ordner.filePath(QStringLiteral("bench_%1.kdx").arg(n));
        if (!indexgenerator::IndexDateiErzeugen(pfad, n)) {
            std::fprintf(stderr, "Kann %s nicht schreiben\n", qPrintable(pfad));
            return 1;
        }
        // Ein frischer Prozess je Messung.
        const pid_t kind = fork();
        if (kind == 0) {
            const QByteArray selbst = QFile::encodeName(QCoreApplication::applicationFilePath());
            const QByteArray datei = QFile::encodeName(pfad);
            execl(selbst.constData(), selbst.constData(), "--messen", datei.constData(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(kind, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++fehler;
    }
    return fehler == 0 ? 0 : 1;
}
