// Hinzufügen von Dateien mit großem Titelbild: was ein ID3v2-Tag mit einem
// 300-KB-Bild je Datei an Speicher und Zeit kostet, mit der Lesemaske "111"
// (ID3v2 gelesen) gegen "101" (ohne ID3v2). Die Einträge des Index halten die
// Bilder nicht; der Leser liest von ihnen nur den Kopf. Jede Maske läuft in
// einem eigenen Prozess, damit der Speicher des einen Laufs den anderen nicht
// beschönigt; gemessen wird der Zuwachs des belegten Speichers (RSS) über das
// Hinzufügen und die Zeit je Datei (Median aus drei Läufen).
//
//   bench_Bilder [Dateien] [Bildgröße in KB]      (Vorgabe 10000 und 300)
//
// Die Dateien sind harte Verweise auf zehn Vorlagen: 10000 Pfade, aber nur
// zehn Bilder auf der Platte.
#include "Messen.h"
#include "StilleUmgebung.h"

#include "../tests/formats/MedienBau.h"
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/Programm.h"
#include "index/Hinzufuegen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

qint64 BelegterSpeicher()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> felder = statm.readAll().split(' ');
    return felder.size() > 1 ? felder[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

void BaumErzeugen(const QString& wurzel, int dateien, int bildKB)
{
    using namespace bau;
    QStringList vorlagen;
    QDir().mkpath(wurzel + QStringLiteral("/Vorlagen"));
    for (int v = 0; v < 10; ++v) {
        const QByteArray texte = Text23("TIT2", "Titel " + QByteArray::number(v)) + Text23("TPE1", "Interpret")
            + Text23("TALB", "Album");
        const QByteArray bild = Frame23("APIC", QByteArray("\0image/jpeg\0\x03\0", 14)
                + QByteArray(bildKB * 1024, char('A' + v)));
        const QString pfad = QStringLiteral("%1/Vorlagen/v%2.dat").arg(wurzel).arg(v);
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly))
            continue;
        f.write(Id3v2(3, texte + bild, 1024) + Mpeg(0xFFFB9044, 417 * 40));
        vorlagen << pfad;
    }
    for (int i = 0; i < dateien; ++i) {
        const QString ordner = QStringLiteral("%1/Musik/Album %2").arg(wurzel).arg(i / 100);
        if (i % 100 == 0)
            QDir().mkpath(ordner);
        const QString ziel = QStringLiteral("%1/%2 - Lied.mp3").arg(ordner).arg(i % 100 + 1, 3, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(vorlagen[i % vorlagen.size()]).constData(), QFile::encodeName(ziel).constData())
            != 0)
            std::perror("link");
    }
}

// Ein Lauf im eigenen Prozess: druckt "Sekunden Speicherzuwachs Rest-Bytes Einträge".
int Lauf(const QString& wurzel, const QString& maske)
{
    QTemporaryDir ordner;
    StillesProgramm still(ordner.path());
    Programm& p = still.p;
    EinstellungenZustand& e = p.einstellungen;
    e.intEinstellungenStartBildschirm = 0;
    e.intEinstellungenHinzufügenKeineDoppelten = 1;
    e.lngEinstellungenTAGsBytesSuchen = 102400;
    e.strEinstellungenMp3TagLesen = maske;
    p.indexOptionen.DateitypSchlüssel = p.konstanten.StandardDateitypen.Schlüssel;
    p.indexOptionen.DateitypFlags = p.konstanten.StandardDateitypen.Flags;
    p.indexOptionen.DateitypenKeine = 0;
    p.index.IndexAnzahl = 0;
    IndexFelderDimensionieren(p.index, 1000, false);

    const qint64 vorher = BelegterSpeicher();
    QString musik = wurzel + QStringLiteral("/Musik");
    QElapsedTimer uhr;
    uhr.start();
    EinfachOrdnerHinzufügen(p, musik, { .unterordner = true });
    const double sekunden = uhr.nsecsElapsed() / 1e9;
    const qint64 zuwachs = BelegterSpeicher() - vorher;
    qint64 rest = 0;
    for (qint32 i = 1; i <= p.index.IndexAnzahl; ++i)
        rest += p.index.IndexEintrag[i].Tag_ID3v2_Rest.size() * 2;
    std::printf("%.6f %lld %lld %d\n", sekunden, qint64(zuwachs), qint64(rest), p.index.IndexAnzahl);
    return 0;
}

struct Ergebnis {
    double sekunden = 0;
    qint64 zuwachs = 0;
    qint64 rest = 0;
    int einträge = 0;
};

Ergebnis Messen(const QString& wurzel, const QString& maske)
{
    const QStringList w = MittlererLauf({ wurzel, maske }).split(u' ');
    if (w.size() != 4)
        return {};
    return { w[0].toDouble(), w[1].toLongLong(), w[2].toLongLong(), w[3].toInt() };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--lauf") == 0)
        return Lauf(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int dateien = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int bildKB = argc > 2 ? std::max(1, atoi(argv[2])) : 300;

    QTemporaryDir ordner;
    BaumErzeugen(ordner.path(), dateien, bildKB);
    std::printf("%d MP3-Dateien mit je einem %d-KB-Bild im ID3v2.3-Tag\n\n", dateien, bildKB);
    const Ergebnis ohne = Messen(ordner.path(), QStringLiteral("101"));
    const Ergebnis mit = Messen(ordner.path(), QStringLiteral("111"));
    for (const auto& [name, r] : { std::pair { "Maske \"101\"", ohne }, std::pair { "Maske \"111\"", mit } })
        std::printf("%-12s %8.1f µs/Datei  Speicher +%7.1f MB  rohe Frames im Index %lld Bytes  (%d Einträge)\n",
            name, r.sekunden * 1e6 / dateien, r.zuwachs / 1e6, qint64(r.rest), r.einträge);
    std::printf("\n\"111\" gegen \"101\": Zeit %.2f-fach, Speicher %+.1f MB\n", mit.sekunden / ohne.sekunden,
        (mit.zuwachs - ohne.zuwachs) / 1e6);
    return 0;
}
