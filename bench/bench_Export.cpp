// Der Export auf einem erzeugten Index: alle Einträge als Textdatei (mit und
// ohne Anführungszeichen), als HTML-Seite, als PLS und als M3U, mit acht
// Spalten (Nummernspalte, sechs Feldspalten, Nutzerspalte). Gemessen wird
// ListeExportieren ganz, vom Löschen des alten Ziels bis zur geschlossenen
// Datei; jede Messung läuft fünfmal, gedruckt wird der Median in ms.
//
//   bench_Export [--nur Form] [Anzahl …]   misst je Anzahl (Standard: 100.000 und
//                                          1.000.000 Einträge); Form: Text, HTML, PLS, M3U
#include "Messen.h"
#include "IndexGenerator.h"
#include "StilleUmgebung.h"

#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/Programm.h"
#include "fileops/Exportieren.h"
#include "index/IndexLaden.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool IndexMessen(qint32 anzahl, const QString& nur)
{
    QTemporaryDir ordner;
    StillesProgramm s(ordner.path());
    Programm& p = s.p;
    if (!indexgenerator::ErzeugtenIndexLaden(p, ordner.path(), anzahl))
        return false;
    p.einstellungen.intEinstellungenPlaylistFürWinamp = 1;
    p.indexOptionen.SpaltenNutzerformat = QStringLiteral("%Interpret% - %Titel%");
    std::printf("Index: %d Einträge\n", p.index.IndexAnzahl);

    Feld<qint32> einträge(p.index.IndexAnzahl);
    for (qint32 i = 1; i <= p.index.IndexAnzahl; ++i)
        einträge[i] = i;
    const ExportSpalten spalten{{QString(), QStringLiteral("i")},      {QStringLiteral("Interpret"), QString()},
                                {QStringLiteral("Titel"), QString()},  {QStringLiteral("Album"), QString()},
                                {QStringLiteral("Jahr"), QString()},   {QStringLiteral("Dauer"), QString()},
                                {QStringLiteral("Dateiname"), QString()}, {QStringLiteral("Interpret - Titel"), QStringLiteral("b")}};
    const auto zeile = [&](const char* was, const QString& name, ExportModus modus, const QString& q, const QString& t) {
        if (!nur.isEmpty() && !QString::fromUtf8(was).startsWith(nur))
            return;
        const QString ziel = ordner.filePath(name);
        bool ok = true;
        const double ms = MedianMessen({}, [&] { ok = ListeExportieren(p, einträge, ziel, modus, q, t, spalten) && ok; });
        std::printf("%-40s %8.2f ms  (%.1f MB)%s\n", was, ms, double(QFileInfo(ziel).size()) / 1e6,
                    ok ? "" : "  FEHLER");
        std::fflush(stdout);
    };
    zeile("Text, Semikolon, Anführungszeichen", QStringLiteral("liste.csv"), ExportModus::Text, QStringLiteral("\""),
          QStringLiteral(";"));
    zeile("Text, Tabulator, ohne Anführungszeichen", QStringLiteral("liste.txt"), ExportModus::Text, QString(),
          QStringLiteral("\t"));
    zeile("HTML", QStringLiteral("liste.htm"), ExportModus::Html, QString(), QString());
    zeile("PLS (mit Titeln)", QStringLiteral("liste.pls"), ExportModus::Playliste, QString(), QString());
    zeile("M3U (erweitert)", QStringLiteral("liste.m3u"), ExportModus::Playliste, QString(), QString());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString nur;
    for (const qint32 n : AnzahlenLesen(app.arguments().mid(1), nur))
        if (!IndexMessen(n, nur)) {
            std::fprintf(stderr, "Index mit %d Einträgen nicht erzeugt\n", n);
            return 1;
        }
    return 0;
}
