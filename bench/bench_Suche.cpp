// Suche und Ergebnisliste auf einem erzeugten Index: Standardsuche nach einem
// häufigen und einem seltenen Wort, eine Abfrage aus drei Kriterien, die Liste
// mit allen Treffern, die Werte für die Auswahlliste "Titel" und "Alle
// auswählen". Jede Messung läuft fünfmal; gedruckt wird der Median in ms.
//
//   bench_Suche [Anzahl]             misst (Standard: 100000 Einträge)
//   bench_Suche --schreiben DATEI N  schreibt nur eine Indexdatei mit N Einträgen
#include "IndexGenerator.h"
#include "StilleUmgebung.h"

#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "index/IndexLaden.h"
#include "search/Auswahl.h"
#include "search/AutoComplete.h"
#include "search/Ergebnisliste.h"
#include "search/Spalten.h"
#include "search/SuchZustand.h"
#include "search/Suche.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Median von fünf Läufen in Millisekunden; vorbereiten läuft vor jedem Lauf, ungemessen.
double Messen(const std::function<void()>& vorbereiten, const std::function<void()>& arbeit)
{
    QList<double> zeiten;
    for (int i = 0; i < 5; ++i) {
        if (vorbereiten)
            vorbereiten();
        QElapsedTimer uhr;
        uhr.start();
        arbeit();
        zeiten << double(uhr.nsecsElapsed()) / 1e6;
    }
    std::sort(zeiten.begin(), zeiten.end());
    return zeiten[2];
}

void Abfrage(Programm& p, const QList<std::array<QString, 3>>& kriterien)
{
    SuchZustand& s = p.suche;
    SuchkriterienLeeren(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen);
    for (const auto& [feld, text, op] : kriterien)
        SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, text, feld, op);
}

qint32 Treffer(const Programm& p)
{
    qint32 n = 0;
    for (qint32 e = 1; e <= p.index.IndexAnzahl; ++e)
        n += p.index.IndexTreffer[e] > 0 ? 1 : 0;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--schreiben"))
        return indexgenerator::IndexDateiErzeugen(args[2], args[3].toInt()) ? 0 : 1;
    const qint32 anzahl = args.size() >= 2 ? args[1].toInt() : 100000;

    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("bench.kdx"));
    if (!indexgenerator::IndexDateiErzeugen(pfad, anzahl))
        return 1;
    StilleUi ui;
    SystemUhr uhr;
    NullShell shell;
    Programm p(ui, uhr, shell, ordner.path());
    KonstantenInitialisieren(p.konstanten);
    p.einstellungen.intEinstellungenStartBildschirm = 0;
    IndexDateiAnbindung a(p.indexOptionen, p.ereignisse);
    if (!DateiLaden(p, a, pfad, false, false))
        return 1;
    SpaltenAnsicht spalten;
    bool geändert = false;
    SpaltenAnpassen(p, spalten, geändert);
    p.ergebnisliste.SpaltenÜbernehmen(spalten);
    p.hauptfenster.AuswahlBeibehalten = true;
    std::printf("Index: %d Einträge, %d Spalten\n", p.index.IndexAnzahl, p.ergebnisliste.columnCount());

    const auto suchen = [&] { AktuelleSucheDurchführen(p); };
    const auto zeile = [&](const char* was, double ms) {
        std::printf("%-52s %8.2f ms  (%d Treffer)\n", was, ms, Treffer(p));
    };

    Abfrage(p, {{{QString(), QStringLiteral("der"), QStringLiteral("000")}}});
    zeile("Standardsuche, häufiges Wort \"der\"", Messen({}, suchen));

    const QString selten = p.index.IndexEintrag[anzahl * 7 / 9].Tag_ID3v1_Interpret;
    Abfrage(p, {{{QString(), selten, QStringLiteral("000")}}});
    zeile(qPrintable(QStringLiteral("Standardsuche, seltener Text \"%1\"").arg(selten)), Messen({}, suchen));

    Abfrage(p, {{{QString(), QStringLiteral("Wolkenkratzer"), QStringLiteral("000")}}});
    zeile("Standardsuche ohne Treffer, mit Vorschlägen", Messen({}, suchen));

    Abfrage(p, {{{QStringLiteral("Interpret"), QStringLiteral("müller"), QStringLiteral("000")}},
                {{QStringLiteral("Genre-ID3v2"), QStringLiteral("rock"), QStringLiteral("004")}},
                {{QStringLiteral("Jahr"), QStringLiteral("19"), QStringLiteral("002")}}});
    zeile("Drei Kriterien (Interpret, Genre-ID3v2, Jahr)", Messen({}, suchen));

    // Alle Einträge als Treffer in eine leere Liste, dann die Zellen eines Bildschirms.
    Abfrage(p, {});
    AktuelleSucheDurchführen(p);
    zeile("Ergebnisliste mit allen Treffern füllen", Messen([&] { p.ergebnisliste.Leeren(); }, [&] {
              ListeErstellen(p, p.ergebnisliste, true);
              for (int z = 0; z < 40; ++z)
                  for (int c = 0; c < p.ergebnisliste.columnCount(); ++c)
                      (void)p.ergebnisliste.Zelltext(z, c);
          }));
    zeile("Ergebnisliste neu aufbauen (Zeilen wiederverwendet)", Messen({}, [&] {
              ListeErstellen(p, p.ergebnisliste, true);
          }));

    qsizetype werte = 0;
    zeile("AutoCompleteFüllen \"Titel\": Werte sammeln", Messen({}, [&] {
              werte = AutoCompleteWerte(p, QStringLiteral("Titel"), 1, QString()).size();
          }));
    QStringList titel;
    zeile("AutoCompleteFüllen \"Titel\": Werte sortieren",
          Messen([&] { titel = AutoCompleteWerte(p, QStringLiteral("Titel"), 1, QString()); },
                 [&] { AutoCompleteSortieren(titel); }));
    std::printf("    (%lld verschiedene Titel)\n", qlonglong(werte));

    zeile("Alle auswählen", Messen([&] { KeineAuswählen(p, p.ergebnisliste); }, [&] {
              AlleAuswählen(p, p.ergebnisliste);
          }));
    std::printf("    (AuswahlAnzahl %d)\n", p.hauptfenster.AuswahlAnzahl);
    return 0;
}
