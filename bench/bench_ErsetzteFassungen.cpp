// Das Aufräumen der Kopien ersetzter Fassungen nach einem Speichern
// (ErsetzteFassungenPflegen) neben einer erzeugten Indexdatei mit zehn Kopien
// von ihr, wenige Minuten auseinander; die neueste gilt als die, die das
// Speichern eben anlegte. Zeit (Median aus fünf Läufen), wie viele Kopien
// blieben, der höchste Speicherzuwachs, und das Verhältnis zum Laden derselben
// Datei, gemessen im selben Lauf. Zwei Fälle: jede Kopie hält nur, was der
// Index hält (Einträge, Optionen, Erinnerungen; bis auf die neueste gehen
// alle), und jede hält einen Eintrag, den sonst keine Fassung hält (keine
// geht). Gelesen wird in beiden jede Kopie ganz.
// Vor jedem Lauf entstehen die Kopien neu; das zählt nicht mit.
//
//   bench_ErsetzteFassungen [Anzahl ...]   erzeugt je Anzahl eine Datei
//                                          (Standard: 100.000 Einträge) und misst
#include "IndexGenerator.h"
#include "Messen.h"
#include "StilleUmgebung.h"

#include "common/Arbeitsteilung.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "index/IndexLaden.h"
#include "index/IndexSicherungskopien.h"
#include "index/IndexSpeichern.h"
#include "index/Indexdatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int KopienAnzahl = 10;
// Abstand der Kopien in Sekunden: alle liegen weit innerhalb der Tage, die sie bleiben.
constexpr qint64 KopienAbstand = 180;

// Setzt den höchsten Speicherstand auf den jetzigen zurück: sonst verdeckte
// das Laden davor, was das Aufräumen braucht. false, wenn das System es nicht erlaubt.
bool SpitzeZurücksetzen()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1 && f.flush();
}

// Höchster Speicherstand seit dem Zurücksetzen (VmHWM), in Bytes; -1 ohne.
qint64 Hochwasser()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        if (zeile.startsWith("VmHWM:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Die Kopien ersetzter Fassungen neben pfad (ihre Namen enden immer so).
QStringList KopienImOrdner(const QString& pfad)
{
    const QFileInfo info(pfad);
    QDir dir(info.absolutePath());
    QStringList namen;
    for (const QString& n : dir.entryList(QDir::Files, QDir::Name)) {
        if (n.startsWith(info.fileName() + QStringLiteral(" - Backup vom ")) && n.contains(u"(ersetzte Fassung"))
            namen << dir.filePath(n);
    }
    return namen;
}

// Legt die Kopien neu an, die neueste zur Zeit der Uhr des Programms, jede
// weitere KopienAbstand älter; ihre Änderungszeit ist die Zeit in ihrem
// Namen, wie beim Speichern. mitEigenem: jede Kopie bekommt einen Eintrag, den
// nur sie hält. Der Pfad der neuesten; leer, wenn eine nicht entstand.
QString KopienAnlegen(const Programm& p, const QString& pfad, bool mitEigenem)
{
    for (const QString& alt : KopienImOrdner(pfad))
        QFile::remove(alt);
    const QDateTime jetzt = JetztDatum(p.uhr);
    for (int i = 0; i < KopienAnzahl; ++i) {
        const QDateTime zeit = jetzt.addSecs(-KopienAbstand * i);
        const QString kopie = ErsetzteFassungName(pfad, zeit);
        std::error_code fehler;
        std::filesystem::copy_file(QFile::encodeName(pfad).toStdString(), QFile::encodeName(kopie).toStdString(),
            std::filesystem::copy_options::overwrite_existing, fehler);
        if (fehler)
            return {};
        if (mitEigenem) {
            QByteArray zeile;
            TagZeileSchreiben(zeile, QStringLiteral("/home/anna/Musik/Nur in Kopie %1.mp3").arg(i),
                p.konstanten.LeererEintrag);
            zeile.append("\r\n");
            QFile f(kopie);
            if (!f.open(QIODevice::Append) || f.write(zeile) != zeile.size() || !f.flush())
                return {};
        }
        const qint64 ms = zeit.toMSecsSinceEpoch();
        const struct timespec zeiten[2] = { { 0, UTIME_OMIT }, { time_t(ms / 1000), long(ms % 1000) * 1000000 } };
        if (::utimensat(AT_FDCWD, QFile::encodeName(kopie).constData(), zeiten, 0) != 0)
            return {};
    }
    return ErsetzteFassungName(pfad, jetzt);
}

struct Messung {
    double ms = 0;
    qsizetype geblieben = 0;
    qint64 zuwachs = -1;
};

// Was das Speichern dem Aufräumen übergibt: die Indexdatei, ihre Zeilen aus
// dem Speicher, die neueste Kopie als die eben angelegte, der Ordner.
std::optional<GespeicherteFassung> Geschrieben(const Programm& p, const QString& pfad, const QString& neueste, int ordner)
{
    GespeicherteFassung g;
    struct stat st { };
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return std::nullopt;
    g.datei = DateiFassung::Aus(st);
    g.zeilen = OptionUndTerminZeilen(p.indexOptionen, p.ereignisse);
    if (neueste.isEmpty() || ::stat(QFile::encodeName(neueste).constData(), &st) != 0)
        return std::nullopt;
    g.kopien.push_back(DateiFassung::Aus(st));
    g.ordner = ordner;
    return g;
}

// Fünf Läufe auf je frischen Kopien; Median von Zeit und Speicherzuwachs.
// Die Zahl der gebliebenen Kopien ist die des letzten Laufs.
std::optional<Messung> PflegenMessen(Programm& p, const QString& pfad, bool mitEigenem)
{
    QList<double> zeiten;
    QList<double> zuwächse;
    Messung e;
    const Fd ordner(::open(QFile::encodeName(QFileInfo(pfad).absolutePath()).constData(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (int lauf = 0; lauf < 5; ++lauf) {
        const std::optional<GespeicherteFassung> geschrieben
            = Geschrieben(p, pfad, KopienAnlegen(p, pfad, mitEigenem), ordner.fd);
        if (!geschrieben)
            return std::nullopt;
        // Was frühere Läufe freigaben, geht zurück ans System: sonst brauchte
        // dieser Lauf es unsichtbar wieder.
        ::malloc_trim(0);
        const bool zurückgesetzt = SpitzeZurücksetzen();
        const qint64 vorher = Hochwasser();
        QElapsedTimer uhr;
        uhr.start();
        ErsetzteFassungenPflegen(p, pfad, *geschrieben);
        zeiten << double(uhr.nsecsElapsed()) / 1e6;
        if (zurückgesetzt && vorher >= 0)
            zuwächse << double(Hochwasser() - vorher);
        e.geblieben = KopienImOrdner(pfad).size();
    }
    e.ms = Median(zeiten);
    if (!zuwächse.isEmpty())
        e.zuwachs = qint64(Median(zuwächse));
    for (const QString& alt : KopienImOrdner(pfad))
        QFile::remove(alt);
    return e;
}

void Ausgeben(const char* fall, const std::optional<Messung>& e, int erwartet, double ladenMs)
{
    if (!e) {
        std::printf("%-22s | gescheitert\n", fall);
        return;
    }
    const QString speicher = e->zuwachs < 0 ? QStringLiteral("unbekannt")
                                            : QStringLiteral("+%1 MB").arg(MB(e->zuwachs), 0, 'f', 1);
    std::printf("%-22s | %9.1f ms | blieben %2lld von %d (erwartet %d) | Speicher %s | %5.2f x Laden\n", fall, e->ms,
        static_cast<long long>(e->geblieben), KopienAnzahl, erwartet, qPrintable(speicher), e->ms / ladenMs);
}

int Messen(const QString& pfad)
{
    // Das Laden wie beim Öffnen, jedes Mal in ein neues Programm; das
    // zuletzt geladene räumt danach auf.
    std::unique_ptr<StillesProgramm> sp;
    bool geladen = true;
    const double ladenMs = MedianMessen(
        [&] {
            sp.reset();
            sp = std::make_unique<StillesProgramm>(QFileInfo(pfad).absolutePath());
            sp->p.einstellungen.intEinstellungenStartBildschirm = 0;
        },
        [&] {
            IndexDateiAnbindung a(sp->p.indexOptionen, sp->p.ereignisse);
            geladen = DateiLaden(sp->p, a, pfad, false, false) && geladen;
        });
    if (!geladen) {
        std::printf("Laden gescheitert\n");
        return 1;
    }
    std::printf("Datei %.1f MB, %d Kopien | Laden %9.1f ms\n", MB(QFileInfo(pfad).size()), KopienAnzahl, ladenMs);
    const std::optional<Messung> bekannt = PflegenMessen(sp->p, pfad, false);
    Ausgeben("Nur Bekanntes", bekannt, 1, ladenMs);
    const std::optional<Messung> eigen = PflegenMessen(sp->p, pfad, true);
    Ausgeben("Je ein eigener Eintrag", eigen, KopienAnzahl, ladenMs);
    std::fflush(stdout);
    const bool richtig = bekannt && bekannt->geblieben == 1 && eigen && eigen->geblieben == KopienAnzahl;
    return richtig ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString nur;
    // Ohne Anzahl nur 100.000: zehn Kopien von einer Million sind Gigabytes.
    const QList<qint32> anzahlen = args.isEmpty() ? QList<qint32> { 100000 } : AnzahlenLesen(args, nur);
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
        fehler += Messen(pfad);
        QFile::remove(pfad);
    }
    std::printf("Last nachher: %s\n", qPrintable(Last()));
    return fehler == 0 ? 0 : 1;
}
