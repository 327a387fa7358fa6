// Die Suchmethoden des Index-Aufräumens auf einem erzeugten Index: 100.000
// gewählte Einträge, davon 10 % Doppel je Methode (gleicher Name, gleicher
// Pfad, gleiche Tags, gleiche Größe). Jede Methode läuft fünfmal (Median in
// ms), "nicht existieren" neben einem stat() derselben fehlenden Pfade im
// selben Lauf; das Neulesen der Tags läuft auf echten kleinen Dateien.
//
//   bench_IndexAufraeumen [Anzahl] [Anzahl echter Dateien]   (Standard 100000 10000)
#include "Messen.h"
#include "StilleUmgebung.h"

#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "fileops/IndexAufraeumen.h"
#include "platform/Laufwerke.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdio>
#include <optional>

namespace {

// n Einträge; jeder zehnte wiederholt Name, Pfad, Tags und Größe eines früheren.
void IndexFüllen(Programm& p, qint32 n, const QString& ordner, bool echteDateien)
{
    IndexZustand& x = p.index;
    IndexFelderFürVorgemerkte(x, n);
    for (qint32 i = 1; i <= n; ++i) {
        const qint32 quelle = (i % 10 == 0) ? i / 2 : i;
        const QString pfad = ordner + QStringLiteral("/o%1/Lied %2.mp3").arg(quelle % 97).arg(quelle);
        x.IndexAnzahl = i;
        x.IndexPfade[i] = pfad;
        IndexEintrag e = p.konstanten.LeererEintrag;
        e.TAG_Gelesen = {1, quint8(quelle % 3 == 0 ? 0 : 1), 0};
        e.Tag_ID3v1_Interpret = QStringLiteral("Interpret %1").arg(quelle % 5000);
        e.Tag_ID3v1_Titel = QStringLiteral("Titel %1").arg(quelle);
        e.Tag_ID3v2_TPE1 = e.Tag_ID3v1_Interpret;
        e.Tag_ID3v2_TIT2 = e.Tag_ID3v1_Titel;
        e.Datei_Grösse = 3000000 + qint64(quelle) * 7;
        x.IndexEintrag[i] = e;
        if (echteDateien && quelle == i) {
            QDir().mkpath(ordner + QStringLiteral("/o%1").arg(quelle % 97));
            QFile f(pfad);
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(1024, '\x55'));
        }
    }
    // Ohne Fenster läuft der Fortschritt nur mit StartBildschirm 0 weiter.
    p.einstellungen.intEinstellungenStartBildschirm = 0;
    // Die Standard-Dateitypen: sonst kennt das Neulesen ".mp3" nicht und liest nichts.
    p.indexOptionen.DateitypSchlüssel = p.konstanten.StandardDateitypen.Schlüssel;
    p.indexOptionen.DateitypFlags = p.konstanten.StandardDateitypen.Flags;
    p.indexOptionen.DateitypenKeine = 0;
    HauptfensterZustand& h = p.hauptfenster;
    h.AuswahlEinträge = Feld<qint32>(n);
    for (qint32 i = 1; i <= n; ++i)
        h.AuswahlEinträge[i] = i;
    h.AuswahlAnzahl = n;
}

double Messen(Programm& p, qint32 methode, int läufe, qint32& zeilen)
{
    // Jeder Lauf mit einer frischen Verwaltung; Anlegen und Abräumen zählen nicht mit.
    std::optional<VerwaltungZustand> v;
    const double ms = MedianMessen([&] { v.emplace(); }, [&] { WähleMehrfache(p, *v, methode); }, läufe);
    zeilen = v->ZeilenAnzahl();
    return ms;
}

// Ein stat() je Pfad des Index, wie ein Programm ohne Laufwerksfragen
// prüfte, ob es die Dateien gibt; die Pfade liegen schon als Bytes vor.
// Median aus fünf Läufen in ms.
double StatMessen(const Programm& p, qint32& fehlend)
{
    QList<QByteArray> namen;
    for (qint32 i = 1; i <= p.index.IndexAnzahl; ++i)
        namen << QFile::encodeName(p.index.IndexPfade[i]);
    return MedianMessen({}, [&] {
        fehlend = 0;
        struct stat st { };
        for (const QByteArray& name : std::as_const(namen))
            fehlend += ::stat(name.constData(), &st) != 0;
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint32 n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const qint32 echt = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    QTemporaryDir tmp;
    const QStringList namen = Suchmethoden();

    StillesProgramm sp(tmp.path());
    IndexFüllen(sp.p, n, tmp.path() + QStringLiteral("/fehlt"), false);
    std::printf("%d Einträge, alle gewählt\n", n);
    for (qint32 m = 0; m <= 9; ++m) {
        if (m == 7 || m == 9)
            continue;
        qint32 zeilen = 0;
        const quint64 gefragt = EinhängetabelleGefragt();
        const double ms = Messen(sp.p, m, 5, zeilen);
        std::printf("  %d %-72s %8.1f ms  %7d Zeilen\n", m, qPrintable(namen[m]), ms, zeilen);
        if (m == 5) {
            // Fünf Durchgänge: fünfmal gefragt.
            qint32 fehlend = 0;
            const double stat = StatMessen(sp.p, fehlend);
            std::printf("    stat() derselben %d Pfade: %.1f ms, Verhältnis %.2f× (Ziel ≤ 5×); Einhängetabelle %llu× gefragt\n",
                fehlend, stat, ms / stat, static_cast<unsigned long long>(EinhängetabelleGefragt() - gefragt));
        }
    }

    StillesProgramm echtP(tmp.path());
    IndexFüllen(echtP.p, echt, tmp.path() + QStringLiteral("/echt"), true);
    std::printf("%d Einträge mit echten Dateien\n", echt);
    for (qint32 m : {7, 9}) {
        qint32 zeilen = 0;
        const double ms = Messen(echtP.p, m, 1, zeilen);
        std::printf("  %d %-72s %8.1f ms  %7d Zeilen\n", m, qPrintable(namen[m]), ms, zeilen);
    }
    return 0;
}
