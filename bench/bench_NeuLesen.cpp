// "Datei-Infos neu lesen" über echte MP3-Dateien von lame (jede dritte mit
// Bild), neben TagLib, das Tags und Audio-Eigenschaften derselben Dateien
// liest: µs je Datei für beide und ihr Verhältnis, mit warmem Cache. Beide
// laufen abwechselnd; gezeigt wird der Median der Durchläufe, dazu wie oft
// ein Durchgang die Einhängetabelle liest.
//
//   bench_NeuLesen [Dateien] [Durchläufe]   (Vorgabe 10000, 5)
#include "EchteMp3.h"
#include "Messen.h"
#include "StilleUmgebung.h"
#include "TagLibLesen.h"

#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "index/Listenpflege.h"
#include "platform/Laufwerke.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Ein Index über die Dateien, alle gewählt, mit den Einstellungen des
// Programms für das Lesen; die Liste wird danach nur in ihren Zeilen erneuert.
void Einrichten(Programm& p, const QStringList& pfade)
{
    IndexOptionenStandard(p.indexOptionen, p.konstanten);
    StandardDateitypenErgänzen(p.indexOptionen, p.konstanten);
    p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("101");
    p.einstellungen.intEinstellungenSucheNichtBeiTAGEditor = 1;
    p.einstellungen.intEinstellungenStartBildschirm = 0;
    const qint32 n = qint32(pfade.size());
    IndexFelderDimensionieren(p.index, n, false);
    p.index.IndexAnzahl = n;
    HauptfensterZustand& h = p.hauptfenster;
    h.AuswahlEinträge = Feld<qint32>(n);
    for (qint32 i = 1; i <= n; ++i) {
        p.index.IndexPfade[i] = pfade[i - 1];
        p.index.IndexEintrag[i] = p.konstanten.LeererEintrag;
        h.AuswahlEinträge[i] = i;
    }
    h.AuswahlAnzahl = n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    const int anzahl = std::max(1, a.value(0, QStringLiteral("10000")).toInt());
    const int durchläufe = std::max(1, a.value(1, QStringLiteral("5")).toInt());
    QTemporaryDir ordner(QDir::currentPath() + QStringLiteral("/bench_NeuLesen-XXXXXX"));
    QString ohne, mit;
    if (!VorlagenBauen(ordner.path(), ohne, mit)) {
        std::fprintf(stderr, "sox, convert und lame werden gebraucht (scripts/setup.sh)\n");
        return 1;
    }
    const QStringList pfade = DateienAnlegen(ordner.path() + QStringLiteral("/dateien"), ohne, mit, anzahl);
    StillesProgramm s(ordner.path());
    Einrichten(s.p, pfade);

    // Ein Durchlauf je Seite wärmt den Cache.
    DateiInfosNeuLesen(s.p);
    qint64 prüfsumme = 0;
#ifdef BENCH_MIT_TAGLIB
    for (const QString& pfad : pfade)
        prüfsumme += MitTagLibLesen(QFile::encodeName(pfad));
#endif
    QList<double> eigene, fremde;
    quint64 anfragen = 0;
    for (int d = 0; d < durchläufe; ++d) {
        const quint64 vorher = EinhängetabelleGefragt();
        QElapsedTimer uhr;
        uhr.start();
        DateiInfosNeuLesen(s.p);
        eigene << double(uhr.nsecsElapsed()) / 1e3 / anzahl;
        anfragen = EinhängetabelleGefragt() - vorher;
#ifdef BENCH_MIT_TAGLIB
        uhr.restart();
        for (const QString& pfad : pfade)
            prüfsumme += MitTagLibLesen(QFile::encodeName(pfad));
        fremde << double(uhr.nsecsElapsed()) / 1e3 / anzahl;
#endif
    }
    if (prüfsumme == -1 || s.p.index.IndexEintrag[1].Header_Dauer <= 0)
        std::printf("Der Leser hat die erste Datei nicht verstanden.\n");

    const double eigen = Median(eigene);
    std::printf("%d Dateien (jede dritte mit Bild), Median aus %d Durchläufen, warmer Cache\n", anzahl, durchläufe);
    std::printf("Datei-Infos neu lesen:                 %8.1f µs je Datei (Einhängetabelle %llu× gefragt je Durchgang)\n", eigen,
        static_cast<unsigned long long>(anfragen));
#ifdef BENCH_MIT_TAGLIB
    const double fremd = Median(fremde);
    std::printf("TagLib, Tags und Eigenschaften:        %8.1f µs je Datei\n", fremd);
    std::printf("Verhältnis:                            %8.2f× (Ziel ≤ 0,5×)\n", eigen / fremd);
#else
    std::printf("TagLib fehlt: kein Vergleich\n");
#endif
    return 0;
}
