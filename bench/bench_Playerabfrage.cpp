// Die Abfrage des Players alle 500 ms, wie das Hauptfenster sie laufen lässt,
// gegen den falschen Player der Tests auf einem eigenen Bus: ein Player mit
// 10.000 Titeln in seiner Liste (der laufende Titel als letzter), einmal mit
// gewöhnlichem Titel, einmal mit einem, der mit einer Ziffer beginnt, und ein
// hängender Player. Gemessen wird die Zeit, die der Fensterthread arbeitet:
// jedes Ereignis, das er ausliefert (der Takt selbst und jede Antwort des
// Busses), mit seiner Dauer; dazu die Dauer des Takts allein.
//
//   bench_Playerabfrage [Titel in der Liste] [Takte je Fall]   (Vorgabe 10000, 12)
#include "Messen.h"
#include "StilleUmgebung.h"
#include "../tests/support/FalscherPlayer.h"

#include "common/Einstellungen.h"
#include "playback/Abfrage.h"
#include "playback/PlayerZustand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Misst jedes Ereignis, das der Fensterthread ausliefert, von außen nach innen
// nur einmal (ein Ereignis in einem anderen zählt zu diesem).
class MessendeAnwendung final : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject* empfänger, QEvent* ereignis) override
    {
        if (tiefe_++ > 0) {
            const bool r = QCoreApplication::notify(empfänger, ereignis);
            --tiefe_;
            return r;
        }
        QElapsedTimer uhr;
        uhr.start();
        const bool r = QCoreApplication::notify(empfänger, ereignis);
        --tiefe_;
        if (messen)
            dauern.push_back(uhr.nsecsElapsed());
        return r;
    }

    bool messen = false;
    std::vector<qint64> dauern;

private:
    int tiefe_ = 0;
};

double Ms(qint64 ns)
{
    return double(ns) / 1e6;
}

struct Ergebnis {
    qint64 taktMedian = 0, taktMax = 0;  // der Takt allein
    qint64 fensterJeTakt = 0;            // alle Ereignisse des Fensterthreads, je Takt
    qint64 längstesEreignis = 0;
};

// takte Takte im Abstand von 500 ms, wie tmrScrollUpdate sie auslöst.
Ergebnis Laufen(MessendeAnwendung& app, Programm& p, int takte)
{
    PlayerleisteStand stand;
    QList<double> taktDauern;  // ns
    QTimer takt;
    takt.setInterval(500);
    int übrig = takte;
    QObject::connect(&takt, &QTimer::timeout, [&] {
        QElapsedTimer uhr;
        uhr.start();
        PlayerleisteAbfragen(p, stand, false);
        taktDauern << double(uhr.nsecsElapsed());
        if (--übrig == 0) {
            takt.stop();
            QTimer::singleShot(450, &app, &QCoreApplication::quit);
        }
    });
    app.dauern.clear();
    app.messen = true;
    takt.start();
    app.exec();
    app.messen = false;

    Ergebnis e;
    e.taktMedian = qint64(Median(taktDauern));
    e.taktMax = qint64(*std::max_element(taktDauern.begin(), taktDauern.end()));
    qint64 summe = 0;
    for (const qint64 d : app.dauern)
        summe += d;
    e.fensterJeTakt = summe / takte;
    e.längstesEreignis = app.dauern.empty() ? 0 : *std::max_element(app.dauern.begin(), app.dauern.end());
    return e;
}

void Zeile(const char* fall, const Ergebnis& e)
{
    std::printf("%-44s %10.3f %10.3f %12.3f %12.3f\n", fall, Ms(e.taktMedian), Ms(e.taktMax), Ms(e.fensterJeTakt),
        Ms(e.längstesEreignis));
}

} // namespace

int main(int argc, char** argv)
{
    MessendeAnwendung app(argc, argv);
    const int anzahl = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int takte = argc > 2 ? std::max(2, atoi(argv[2])) : 12;

    PrivaterBus bus;
    if (!bus.läuft()) {
        std::fprintf(stderr, "dbus-daemon fehlt (scripts/setup.sh)\n");
        return 1;
    }
    FalscherPlayer falsch(bus, QStringLiteral("testplayer"));
    if (!falsch.bereit) {
        std::fprintf(stderr, "Der falsche Player startet nicht.\n");
        return 1;
    }
    QStringList titel;
    titel.reserve(anzahl);
    for (int i = 1; i <= anzahl; ++i)
        titel << QStringLiteral("/t/%1").arg(i);
    falsch.setzen(QStringLiteral("HasTrackList"), true);
    falsch.setzen(QStringLiteral("Tracks"), titel);
    falsch.setzen(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing"));
    falsch.setzen(QStringLiteral("Position"), qlonglong(65'000'000));

    QTemporaryDir ordner;
    StillesProgramm still(ordner.path());
    Programm& p = still.p;
    // Das Zeitlimit des Programms: 200 ms je Aufruf.
    p.player.fernsteuerung = std::make_unique<MprisPlayer>(bus.verbindung(QStringLiteral("programm")));
    p.einstellungen.strEinstellungenWinampPfad = QStringLiteral("/usr/bin/testplayer");
    p.einstellungen.intEinstellungenAbspielStatistikSpeichern = 1;

    std::printf("Abfrage alle 500 ms, %d Takte je Fall, %d Titel in der Liste des Players\n\n", takte, anzahl);
    std::printf("%-44s %10s %10s %12s %12s\n", "Fall", "Takt ms", "Takt max", "Fenster/Takt", "längstes ms");

    falsch.setzen(QStringLiteral("Metadata"), TestTitel(titel.last(), 210'000'000, { "Artist" }, "Song"));
    Zeile("spielt, gewöhnlicher Titel", Laufen(app, p, takte));

    falsch.setzen(QStringLiteral("Metadata"), TestTitel(titel.last(), 210'000'000, { "2Pac feat. X" }, "Song"));
    Zeile("spielt, Titel mit Ziffer und Punkt vorn", Laufen(app, p, takte));

    falsch.anhalten();
    Zeile("Player hängt", Laufen(app, p, takte));
    falsch.fortsetzen();

    std::printf("\nTakt: der Aufruf der Abfrage selbst. Fenster/Takt: alles, was der Fensterthread\n"
                "je Takt ausliefert (Takt, Antworten des Busses). längstes: das längste einzelne Ereignis.\n");
    return 0;
}
