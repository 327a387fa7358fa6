// Suche und Ergebnisliste auf einem erzeugten Index: Standardsuche nach einem
// häufigen und einem seltenen Wort, eine Abfrage aus drei Kriterien, die Liste
// mit allen Treffern, die Werte für die Auswahlliste "Titel" und "Alle
// auswählen". Jede Messung läuft fünfmal; gedruckt wird der Median in ms.
// Jede Standardsuche steht dazu im Verhältnis zu einem Lauf von
// "grep -a -c -i TEXT" über dieselbe Indexdatei, im selben Lauf gemessen
// (ebenfalls Median aus fünf).
//
//   bench_Suche [--nur TEXT] [Anzahl …]  misst je Anzahl (Standard: 100000 und
//                                        1000000 Einträge); mit --nur nur die
//                                        Messungen, deren Name TEXT enthält
//   bench_Suche --schreiben DATEI N      schreibt nur eine Indexdatei mit N Einträgen
#include "Messen.h"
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
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Median von fünf Läufen in Millisekunden; vorbereiten läuft vor jedem Lauf, ungemessen.
double Messen(const std::function<void()>& vorbereiten, const std::function<void()>& arbeit)
{
    return MedianMessen(vorbereiten, arbeit);
}

// Ein Lauf von grep über die Datei, Median aus fünf in ms; negativ, wenn grep nicht läuft.
double GrepMessen(const QString& datei, const QString& muster)
{
    bool gelaufen = true;
    const double ms = Messen({}, [&] {
        QProcess grep;
        grep.setStandardOutputFile(QProcess::nullDevice());
        grep.start(QStringLiteral("grep"), {QStringLiteral("-a"), QStringLiteral("-c"), QStringLiteral("-i"), muster, datei});
        gelaufen = grep.waitForFinished(-1) && grep.exitStatus() == QProcess::NormalExit && grep.exitCode() <= 1;
    });
    return gelaufen ? ms : -1;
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

// Misst alle Zeilen auf einem erzeugten Index mit anzahl Einträgen; false, wenn er nicht entsteht.
bool IndexMessen(qint32 anzahl, const QString& nur)
{
    QTemporaryDir ordner;
    StilleUi ui;
    SystemUhr uhr;
    NullShell shell;
    Programm p(ui, uhr, shell, ordner.path());
    KonstantenInitialisieren(p.konstanten);
    if (!indexgenerator::ErzeugtenIndexLaden(p, ordner.path(), anzahl))
        return false;
    SpaltenAnsicht spalten;
    bool geändert = false;
    SpaltenAnpassen(p, spalten, geändert);
    p.ergebnisliste.SpaltenÜbernehmen(spalten);
    p.hauptfenster.AuswahlBeibehalten = true;
    std::printf("Index: %d Einträge, %d Spalten\n", p.index.IndexAnzahl, p.ergebnisliste.columnCount());

    const auto suchen = [&] { AktuelleSucheDurchführen(p); };
    const auto gewählt = [&](const QString& was) { return nur.isEmpty() || was.contains(nur); };
    const auto zeile = [&](const QString& was, double ms) {
        std::printf("%-52s %8.2f ms  (%d Treffer)\n", qPrintable(was), ms, Treffer(p));
        std::fflush(stdout);
    };
    const auto messen = [&](const QString& was, const std::function<void()>& vorbereiten,
                            const std::function<void()>& arbeit) {
        if (gewählt(was))
            zeile(was, Messen(vorbereiten, arbeit));
    };

    // Eine Standardsuche neben grep über dieselbe Datei.
    const QString datei = ordner.path() + QStringLiteral("/bench.kdx");
    const auto standardsuche = [&](const QString& was, const QString& text) {
        if (!gewählt(was))
            return;
        Abfrage(p, {{{QString(), text, QStringLiteral("000")}}});
        const double ms = Messen({}, suchen);
        const qint32 treffer = Treffer(p);
        const double grep = GrepMessen(datei, text);
        std::printf("%-52s %8.2f ms  (%d Treffer)  grep %8.2f ms  Verhältnis %.3f\n", qPrintable(was), ms, treffer,
                    grep, grep > 0 ? ms / grep : 0.0);
        std::fflush(stdout);
    };

    // Die erste Suche nach dem Laden (oder Sortieren) faltet erst alle Texte.
    Abfrage(p, {{{QString(), QStringLiteral("der"), QStringLiteral("000")}}});
    messen(QStringLiteral("Standardsuche mit Aufbau der Suchtexte"), [&] { p.suche.suchtexte.reset(); }, suchen);

    standardsuche(QStringLiteral("Standardsuche, häufiges Wort \"der\""), QStringLiteral("der"));
    const QString selten = p.index.IndexEintrag[anzahl * 7 / 9].Tag_ID3v1_Interpret;
    standardsuche(QStringLiteral("Standardsuche, seltener Text \"%1\"").arg(selten), selten);
    standardsuche(QStringLiteral("Standardsuche ohne Treffer, mit Vorschlägen"), QStringLiteral("Wolkenkratzer"));

    Abfrage(p, {{{QStringLiteral("Interpret"), QStringLiteral("müller"), QStringLiteral("000")}},
                {{QStringLiteral("Genre-ID3v2"), QStringLiteral("rock"), QStringLiteral("004")}},
                {{QStringLiteral("Jahr"), QStringLiteral("19"), QStringLiteral("002")}}});
    messen(QStringLiteral("Drei Kriterien (Interpret, Genre-ID3v2, Jahr)"), {}, suchen);

    // Alle Einträge als Treffer in eine leere Liste, dann die Zellen eines Bildschirms.
    Abfrage(p, {});
    AktuelleSucheDurchführen(p);
    messen(QStringLiteral("Ergebnisliste mit allen Treffern füllen"), [&] { p.ergebnisliste.Leeren(); }, [&] {
        ListeErstellen(p, p.ergebnisliste, true);
        for (int z = 0; z < 40; ++z)
            for (int c = 0; c < p.ergebnisliste.columnCount(); ++c)
                (void)p.ergebnisliste.Zelltext(z, c);
    });
    messen(QStringLiteral("Ergebnisliste neu aufbauen (Zeilen wiederverwendet)"), {}, [&] {
        ListeErstellen(p, p.ergebnisliste, true);
    });

    qsizetype werte = 0;
    messen(QStringLiteral("AutoCompleteFüllen \"Titel\": Werte sammeln"), {}, [&] {
        werte = AutoCompleteWerte(p, QStringLiteral("Titel"), 1, QString()).size();
    });
    QStringList titel;
    messen(QStringLiteral("AutoCompleteFüllen \"Titel\": Werte sortieren"),
           [&] { titel = AutoCompleteWerte(p, QStringLiteral("Titel"), 1, QString()); },
           [&] { AutoCompleteSortieren(titel); });
    messen(QStringLiteral("AutoCompleteFüllen \"Titel\": sammeln und sortieren"), {}, [&] {
        titel = AutoCompleteWerte(p, QStringLiteral("Titel"), 1, QString());
        AutoCompleteSortieren(titel);
        werte = titel.size();
    });
    if (werte > 0)
        std::printf("    (%lld verschiedene Titel)\n", qlonglong(werte));

    if (gewählt(QStringLiteral("Alle auswählen"))) {
        messen(QStringLiteral("Alle auswählen"), [&] { KeineAuswählen(p, p.ergebnisliste); }, [&] {
            AlleAuswählen(p, p.ergebnisliste);
        });
        std::printf("    (AuswahlAnzahl %d)\n", p.hauptfenster.AuswahlAnzahl);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.size() >= 3 && args[0] == QLatin1String("--schreiben"))
        return indexgenerator::IndexDateiErzeugen(args[1], args[2].toInt()) ? 0 : 1;
    QString nur;
    const QList<qint32> anzahlen = AnzahlenLesen(args, nur);
    for (const qint32 anzahl : std::as_const(anzahlen)) {
        if (!IndexMessen(anzahl, nur))
            return 1;
        std::printf("\n");
    }
    return 0;
}
