// Die Fernsteuerung über MPRIS2 gegen einen falschen Player auf einem eigenen
// Bus: jeder Befehl, jede Abfrage, der Fenstertext, und dass kein Aufruf länger
// als sein Zeitlimit wartet, wenn der Player hängt oder verschwindet.
#include "support/FalscherPlayer.h"

#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QTest>

// Each test gets a fresh private bus, a fake player registered under "testplayer" on it, and a
// remote control with its own connection and a 300 ms limit; init builds them in that order and
// cleanup destroys them in reverse.
class tst_MprisPlayer : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivaterBus> bus;
    std::unique_ptr<FalscherPlayer> falsch;
    std::unique_ptr<MprisPlayer> player;
    // The address that FensterSuchen returned for the fake player; every command and query in
    // these tests is sent to it.
    QString fenster;

    // Sends a PlayerNachrichtBenutzer message to the found player, with lParam picking the query
    // and wParam as its argument, and returns the player's reply as the result.
    qint64 Benutzer(qint64 wParam, qint64 lParam)
    {
        return player->NachrichtSenden(fenster, PlayerNachrichtBenutzer, wParam, lParam);
    }

private slots:
    void init()
    {
        bus = std::make_unique<PrivaterBus>();
        QVERIFY2(bus->läuft(), "dbus-daemon fehlt (scripts/setup.sh)");
        falsch = std::make_unique<FalscherPlayer>(*bus, QStringLiteral("testplayer"));
        QVERIFY(falsch->bereit);
        player = std::make_unique<MprisPlayer>(bus->verbindung(QStringLiteral("fernsteuerung")), 300);
        fenster = player->FensterSuchen(QStringLiteral("testplayer"));
        // D-Bus unique connection names start with ':', so this checks that the search resolved
        // the fake player to its unique name rather than returning nothing.
        QVERIFY(fenster.startsWith(QLatin1Char(':')));
    }

    // The control and the fake player are reset before the bus they connect through, the reverse
    // of init.
    void cleanup()
    {
        player.reset();
        falsch.reset();
        bus.reset();
    }

    void suchenNachProgrammname_data()
    {
        QTest::addColumn<QString>("dienstName");
        QTest::addColumn<QString>("programm");
        QTest::addColumn<bool>("gefunden");
        // Matching ignores case and accepts the exact name or the name followed by a dot and an
        // instance suffix; a name that merely begins with the program name does not match, and an
        // empty program never matches.
        QTest::newRow("gleicher Name") << "zweiter" << "zweiter" << true;
        QTest::newRow("Groß und klein egal") << "ZweiTer" << "zweiter" << true;
        QTest::newRow("mit Instanz dahinter") << "zweiter.instance4711" << "zweiter" << true;
        QTest::newRow("Name nur als Anfang") << "zweiterplayer" << "zweiter" << false;
        QTest::newRow("anderes Programm") << "zweiter" << "dritter" << false;
        QTest::newRow("kein Programm") << "zweiter" << "" << false;
    }
    void suchenNachProgrammname()
    {
        QFETCH(QString, dienstName);
        QFETCH(QString, programm);
        QFETCH(bool, gefunden);
        FalscherPlayer zweiter(*bus, dienstName);
        QVERIFY(zweiter.bereit);
        const QString adresse = player->FensterSuchen(programm);
        QCOMPARE(!adresse.isEmpty(), gefunden);
        // Whether or not the second player is found, its address must never be the first player's.
        QVERIFY(adresse != fenster);
    }

    void befehle_data()
    {
        QTest::addColumn<qint64>("befehl");
        QTest::addColumn<QString>("aufruf");
        // Each row pairs a command code with the MPRIS method the fake player records; the last
        // code maps to no method and must record nothing.
        QTest::newRow("Spielen") << qint64(40045) << "Play";
        QTest::newRow("Pause") << qint64(40046) << "Pause";
        QTest::newRow("Stopp") << qint64(40047) << "Stop";
        QTest::newRow("Vorheriger") << qint64(40044) << "Previous";
        QTest::newRow("Nächster") << qint64(40048) << "Next";
        QTest::newRow("Einstellungen holt den Player nach vorn") << qint64(40012) << "Raise";
        QTest::newRow("Ende") << qint64(40001) << "Quit";
        QTest::newRow("unbekannter Befehl") << qint64(40999) << "";
    }
    void befehle()
    {
        QFETCH(qint64, befehl);
        QFETCH(QString, aufruf);
        // Every command answers 0, the unknown one included.
        QCOMPARE(player->NachrichtSenden(fenster, PlayerNachrichtBefehl, befehl, 0), 0);
        if (aufruf == QLatin1String("Quit")) {
            // Der Player beendet sich; seine Aufzeichnung geht mit ihm.
            QTRY_VERIFY(!falsch->läuft());
            // Once the player has quit, its name is gone from the bus, so searching for it yields
            // an empty address.
            QCOMPARE(player->FensterSuchen(QStringLiteral("testplayer")), QString());
            return;
        }
        QCOMPARE(falsch->aufrufe(), aufruf.isEmpty() ? QStringList() : QStringList{aufruf});
    }

    void befehlOhneFensterGehtNirgendwohin()
    {
        // Neither an empty address nor a unique name that no connection owns may reach the fake
        // player.
        player->NachrichtSenden(QString(), PlayerNachrichtBefehl, 40045, 0);
        player->NachrichtSenden(QStringLiteral(":1.9999"), PlayerNachrichtBefehl, 40045, 0);
        QCOMPARE(falsch->aufrufe(), QStringList());
    }

    void status_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("antwort");
        // Playing maps to 1, Paused to 3, and Stopped or any unrecognised status to 0.
        QTest::newRow("spielt") << "Playing" << qint64(1);
        QTest::newRow("Pause") << "Paused" << qint64(3);
        QTest::newRow("gestoppt") << "Stopped" << qint64(0);
        QTest::newRow("Unsinn gilt als gestoppt") << "Rückwärts" << qint64(0);
    }
    void status()
    {
        QFETCH(QString, status);
        QFETCH(qint64, antwort);
        falsch->setzen(QStringLiteral("PlaybackStatus"), status);
        QCOMPARE(Benutzer(0, PlayerAbfrageStatus), antwort);
    }

    void positionUndLaenge()
    {
        // MPRIS counts in microseconds: wParam 0 returns the position in ms, 2'500'900 µs giving
        // 2500, and wParam 1 returns the length in whole seconds, 215'999'999 µs giving 215.
        falsch->setzen(QStringLiteral("Metadata"), TestTitel("/t/1", 215'999'999, {"A"}, "B"));
        falsch->setzen(QStringLiteral("Position"), qlonglong(2'500'900));
        QCOMPARE(Benutzer(0, PlayerAbfragePosition), qint64(2500));  // ms
        QCOMPARE(Benutzer(1, PlayerAbfragePosition), qint64(215));   // s, Rest fällt weg
    }

    void ohneTitelMinusEins()
    {
        // Without metadata, both the position and the length answer -1.
        falsch->setzen(QStringLiteral("Metadata"), QVariantMap());
        QCOMPARE(Benutzer(0, PlayerAbfragePosition), qint64(-1));
        QCOMPARE(Benutzer(1, PlayerAbfragePosition), qint64(-1));
        // Ein Strom ohne Länge
        falsch->setzen(QStringLiteral("Metadata"), TestTitel("/t/1", -1, {}, "Radio"));
        QCOMPARE(Benutzer(1, PlayerAbfragePosition), qint64(-1));
    }

    void springen_data()
    {
        QTest::addColumn<QString>("kennung");
        QTest::addColumn<qint64>("zielMs");
        QTest::addColumn<QStringList>("erwartet");
        // With a track id the jump is absolute: 61000 ms becomes SetPosition with 61'000'000 µs.
        // Without an id it is relative: 4'000'000 minus 10'000'000 gives Seek -6000000.
        QTest::newRow("mit Titelkennung absolut") << "/t/2" << qint64(61000) << QStringList{"SetPosition /t/2 61000000"};
        // Position steht auf 10 s: relativ um den Unterschied.
        QTest::newRow("ohne Titelkennung relativ") << "" << qint64(4000) << QStringList{"Seek -6000000"};
        QTest::newRow("negativ nie") << "/t/2" << qint64(-1) << QStringList();
    }
    void springen()
    {
        QFETCH(QString, kennung);
        QFETCH(qint64, zielMs);
        QFETCH(QStringList, erwartet);
        falsch->setzen(QStringLiteral("Metadata"), TestTitel(kennung, 100'000'000, {"A"}, "B"));
        falsch->setzen(QStringLiteral("Position"), qlonglong(10'000'000));
        // The target in ms goes in wParam; the fake records whatever SetPosition or Seek the
        // control sends.
        Benutzer(zielMs, PlayerAbfrageSpringen);
        QCOMPARE(falsch->aufrufe(), erwartet);
    }

    void lautstaerkeUndBalance()
    {
        // Volume runs 0 to 255 and maps onto 0 to 1: 255 gives 1 and 51 gives 0.2, while 256 is
        // out of range and sends nothing.
        Benutzer(255, PlayerAbfrageLautstärke);
        Benutzer(51, PlayerAbfrageLautstärke);
        Benutzer(256, PlayerAbfrageLautstärke);
        Benutzer(64, PlayerAbfrageBalance);  // MPRIS hat keine Balance: still
        QCOMPARE(falsch->aufrufe(), (QStringList{"Set Volume 1", "Set Volume 0.2"}));
    }

    void playlisteLeerenUndListenende()
    {
        // Ohne Titelliste geschieht still nichts.
        Benutzer(0, PlayerAbfragePlaylisteLeeren);
        // With HasTrackList unset, neither clearing nor jumping to the list end may call the
        // player.
        player->NachrichtSenden(fenster, PlayerNachrichtBefehl, PlayerBefehlListenende, 0);
        QCOMPARE(falsch->aufrufe(), QStringList());

        // Once the player reports a track list, list end jumps to the last entry and clearing
        // removes each track in list order.
        falsch->setzen(QStringLiteral("HasTrackList"), true);
        falsch->setzen(QStringLiteral("Tracks"), QStringList{"/t/1", "/t/2", "/t/3"});
        player->NachrichtSenden(fenster, PlayerNachrichtBefehl, PlayerBefehlListenende, 0);
        Benutzer(0, PlayerAbfragePlaylisteLeeren);
        QCOMPARE(falsch->aufrufe(), (QStringList{"GoTo /t/3", "RemoveTrack /t/1", "RemoveTrack /t/2", "RemoveTrack /t/3"}));
    }

    void fenstertext_data()
    {
        QTest::addColumn<QVariantMap>("metadaten");
        QTest::addColumn<bool>("titelliste");
        QTest::addColumn<QString>("text");
        // The text is the artists joined by ", ", then the title, then the player name, separated
        // by " - "; when the track list holds the track id, its 1-based position is put in front,
        // so /t/2 gives "2. ".
        QTest::newRow("Interpret und Titel")
            << TestTitel("/t/2", 1, {"Artist"}, "Song") << false << "Artist - Song - Testplayer";
        QTest::newRow("mit Stelle in der Titelliste")
            << TestTitel("/t/2", 1, {"Artist"}, "Song") << true << "2. Artist - Song - Testplayer";
        // /t/9 is not among the tracks, so no position is put in front.
        QTest::newRow("mehrere Interpreten")
            << TestTitel("/t/9", 1, {"A", "B"}, "Duett") << true << "A, B - Duett - Testplayer";
        QTest::newRow("nur Titel") << TestTitel("", 1, {}, "Intro") << false << "Intro - Testplayer";
        // Without title or artist the URL's file name is used, percent-decoded and without its
        // extension.
        QTest::newRow("ohne Tags der Dateiname")
            << TestTitel("", 1, {}, "", "file:///musik/Die%20Band%20-%20Lied.mp3") << false
            << "Die Band - Lied - Testplayer";
        QTest::newRow("ohne Titel nur der Name") << QVariantMap() << false << "Testplayer";
    }
    void fenstertext()
    {
        QFETCH(QVariantMap, metadaten);
        QFETCH(bool, titelliste);
        QFETCH(QString, text);
        falsch->setzen(QStringLiteral("HasTrackList"), titelliste);
        falsch->setzen(QStringLiteral("Tracks"), QStringList{"/t/1", "/t/2", "/t/3"});
        falsch->setzen(QStringLiteral("Metadata"), metadaten);
        QCOMPARE(player->FensterText(fenster), text);
        // The name is shown as "Testplayer" for the service "testplayer", whatever the metadata.
        QCOMPARE(player->FensterName(fenster), QStringLiteral("Testplayer"));
    }

    // Jede Art Aufruf, wie die Abfrage alle 500 ms sie macht.
    void jederAufrufImZeitlimit_data()
    {
        // True freezes the fake player so that calls go unanswered; false ends it so that its name
        // vanishes from the bus.
        QTest::addColumn<bool>("hängt");
        QTest::newRow("Player hängt") << true;
        QTest::newRow("Player verschwunden") << false;
    }
    void jederAufrufImZeitlimit()
    {
        QFETCH(bool, hängt);
        falsch->setzen(QStringLiteral("Metadata"), TestTitel("/t/1", 100'000'000, {"A"}, "B"));
        if (hängt)
            falsch->anhalten();
        else
            falsch->beenden();
        // One lambda per kind of call, results ignored; only the time each takes is checked.
        const QList<std::function<void()>> aufrufe = {
            [&] { player->NachrichtSenden(fenster, PlayerNachrichtBefehl, PlayerBefehlSpielen, 0); },
            [&] { Benutzer(0, PlayerAbfrageStatus); },
            [&] { Benutzer(0, PlayerAbfragePosition); },
            [&] { Benutzer(1, PlayerAbfragePosition); },
            [&] { Benutzer(5000, PlayerAbfrageSpringen); },
            [&] { Benutzer(100, PlayerAbfrageLautstärke); },
            [&] { Benutzer(0, PlayerAbfragePlaylisteLeeren); },
            [&] { player->FensterText(fenster); },
            [&] { player->FensterSuchen(QStringLiteral("testplayer")); },
        };
        // Measures the whole round, so that a player which has stopped answering costs at most one
        // timeout overall.
        QElapsedTimer alle;
        alle.start();
        for (const auto& aufruf : aufrufe) {
            QElapsedTimer uhr;
            uhr.start();
            aufruf();
            // Das Zeitlimit ist 300 ms; ohne eines wartete D-Bus 25 Sekunden.
            QVERIFY2(uhr.elapsed() < 1500, qPrintable(QString::number(uhr.elapsed())));
        }
        // Wer einmal nicht antwortet, wird eine Weile nicht mehr gefragt: die
        // ganze Runde wartet höchstens einmal.
        QVERIFY2(alle.elapsed() < 2000, qPrintable(QString::number(alle.elapsed())));
        // After the failure the control answers as if stopped, reports no length and gives an
        // empty window text.
        QCOMPARE(Benutzer(0, PlayerAbfrageStatus), qint64(0));
        QCOMPARE(Benutzer(1, PlayerAbfragePosition), qint64(-1));
        QCOMPARE(player->FensterText(fenster), QString());
    }
};

QTEST_GUILESS_MAIN(tst_MprisPlayer)
#include "tst_MprisPlayer.moc"
