// Die Fernsteuerung, wie das Programm sie benutzt: den Player des eingestellten
// Programms finden oder starten, Befehle und Abfragen mit ihren Grenzen, der
// Titel aus dem Fenstertext. Gegen einen falschen Player auf eigenem Bus.
#include "playback/PlayerZustand.h"
#include "playback/modWinamp.h"
#include "support/FalscherPlayer.h"
#include "support/TestUmgebung.h"
#include "common/Einstellungen.h"

#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// init gives every test a fresh private bus, a fake player named "testplayer" on it, and a new
// environment wired to that bus. cleanup tears them down in reverse order.
class tst_modWinamp : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivaterBus> bus;
    std::unique_ptr<FalscherPlayer> falsch;
    std::unique_ptr<TestUmgebung> t;

    // Ein ausführbares Programm dieses Namens im Testordner.
    QString Programmdatei(const QString& name) { return Ausführbar(t->datei(QStringLiteral("bin/") + name)); }

    // The program reaches the player through an MprisPlayer on its own connection "programm". The
    // 400 ms search wait is the bound that wartenEndetOhnePlayer measures.
    void Verbinden(Programm& p)
    {
        p.player.fernsteuerung = std::make_unique<MprisPlayer>(bus->verbindung(QStringLiteral("programm")), 300);
        p.player.suchenWartenMs = 400;
    }

    // Der Player ist gefunden; alles, was die Suche schickte, ist vergessen.
    void Gefunden()
    {
        // The program file's name matches the fake player's name. With false the check does not
        // start anything. leeren drops the calls made while searching, so later comparisons only
        // see what the test sends.
        t->p.einstellungen.strEinstellungenWinampPfad = Programmdatei(QStringLiteral("testplayer"));
        QVERIFY(Winamp_Check(t->p, false));
        falsch->leeren();
    }

private slots:
    void init()
    {
        bus = std::make_unique<PrivaterBus>();
        // Without a running dbus-daemon there is no private bus, and every test fails here with
        // this hint.
        QVERIFY2(bus->läuft(), "dbus-daemon fehlt (scripts/setup.sh)");
        falsch = std::make_unique<FalscherPlayer>(*bus, QStringLiteral("testplayer"));
        QVERIFY(falsch->bereit);
        t = std::make_unique<TestUmgebung>();
        Verbinden(t->p);
    }

    // The environment and its connection go first, then the fake player, then the bus they both
    // use.
    void cleanup()
    {
        t.reset();
        falsch.reset();
        bus.reset();
    }

    void pruefen_data()
    {
        QTest::addColumn<QString>("programm");
        QTest::addColumn<bool>("gefunden");
        // Matching uses only the file name, ignoring the directory and letter case.
        // "/opt/TestPlayer" matches, but "testplayer.bak" does not. These paths need not exist,
        // because nothing is started.
        QTest::newRow("das laufende Programm") << "/usr/bin/testplayer" << true;
        QTest::newRow("Groß und klein egal") << "/opt/TestPlayer" << true;
        QTest::newRow("anderes Programm") << "/usr/bin/testplayer.bak" << false;
        QTest::newRow("keines eingestellt") << "" << false;
    }
    void pruefen()
    {
        QFETCH(QString, programm);
        QFETCH(bool, gefunden);
        t->p.einstellungen.strEinstellungenWinampPfad = programm;
        QCOMPARE(Winamp_Check(t->p, false), gefunden);
        // PlayerFenster is filled exactly when the player was found.
        QCOMPARE(!t->p.player.PlayerFenster.isEmpty(), gefunden);
        QVERIFY(t->shell.gestartet.isEmpty());
    }

    void startetUndWartetAufDenPlayer()
    {
        TestUmgebung andere;
        PlayerStartendeShell shell(*bus);
        // Built from the other environment's parts but with a shell that brings up a player on the
        // private bus when it is started.
        Programm p(andere.ui, andere.uhr, shell, andere.pfad(QString()));
        Verbinden(p);
        p.einstellungen.strEinstellungenWinampPfad = Programmdatei(QStringLiteral("spaeter"));
        QVERIFY(Winamp_Check(p, true));
        // A start is recorded as the program path, then '|', then the arguments, which are none
        // here.
        QCOMPARE(shell.gestartet, QStringList{p.einstellungen.strEinstellungenWinampPfad + QLatin1Char('|')});
        // Läuft er schon, startet die Prüfung ihn nicht noch einmal.
        QVERIFY(Winamp_Check(p, true));
        QCOMPARE(shell.gestartet.size(), 1);
    }

    // No player named "niemand" ever appears. The check starts the program once, waits at least
    // the 400 ms search bound, then gives up.
    void wartenEndetOhnePlayer()
    {
        t->p.einstellungen.strEinstellungenWinampPfad = Programmdatei(QStringLiteral("niemand"));
        QElapsedTimer uhr;
        uhr.start();
        QVERIFY(!Winamp_Check(t->p, true));
        QVERIFY(uhr.elapsed() >= 400);
        QCOMPARE(t->shell.gestartet.size(), 1);
        QVERIFY(t->shell.gestartet[0].argumente.isEmpty());
        QVERIFY(t->p.player.PlayerFenster.isEmpty());
    }

    void keinProgrammKeinStart()
    {
        // Kein ausführbares Programm: nichts wird gestartet, nicht gewartet.
        t->p.einstellungen.strEinstellungenWinampPfad = t->datei(QStringLiteral("liste.m3u"));
        QVERIFY(!Winamp_Check(t->p, true));
        QVERIFY(t->shell.gestartet.isEmpty());
    }

    // With PlayerFenster empty, every command and query is dropped before reaching the bus. The
    // queries return empty or 0, not the -1 of ohneTitelMinusEins.
    void ohneFensterGehtNichtsHinaus()
    {
        falsch->setzen(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing"));
        falsch->setzen(QStringLiteral("Metadata"), TestTitel("/t/1", 100'000'000));
        t->p.player.PlayerFenster.clear();
        WinAMP_SendCommandMessage(t->p, 40045, false);
        WinAMP_SeekToPosition(t->p, 5);
        WinampLautstärkeSetzen(t->p, 100);
        QCOMPARE(WinAMP_GetStatus(t->p), QString());
        QCOMPARE(WinAMP_GetTrackLength(t->p), 0);
        QCOMPARE(WinAMP_GetTrackPosition(t->p), 0);
        QCOMPARE(WinampTitel(t->p, t->p.player.PlayerFenster), QString());
        QCOMPARE(falsch->aufrufe(), QStringList());
    }

    void befehlOderAbfrage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("abfrage");
        QTest::addColumn<QStringList>("aufrufe");
        // Command numbers only act when sent as commands, and query numbers only as queries.
        // Clearing the playlist removes each track one by one, hence two RemoveTrack calls.
        QTest::newRow("Spielen als Befehl") << 40045 << false << QStringList{"Play"};
        QTest::newRow("Stopp als Befehl") << 40047 << false << QStringList{"Stop"};
        QTest::newRow("Playliste leeren als Abfrage") << 101 << true << QStringList{"RemoveTrack /t/1", "RemoveTrack /t/2"};
        QTest::newRow("Befehlsnummer als Abfrage wirkt nicht") << 40045 << true << QStringList();
        QTest::newRow("Abfragenummer als Befehl wirkt nicht") << 101 << false << QStringList();
    }
    void befehlOderAbfrage()
    {
        QFETCH(int, code);
        QFETCH(bool, abfrage);
        QFETCH(QStringList, aufrufe);
        falsch->setzen(QStringLiteral("HasTrackList"), true);
        falsch->setzen(QStringLiteral("Tracks"), QStringList{"/t/1", "/t/2"});
        Gefunden();
        WinAMP_SendCommandMessage(t->p, code, abfrage);
        QCOMPARE(falsch->aufrufe(), aufrufe);
    }

    void springen_data()
    {
        QTest::addColumn<qint64>("länge");  // µs; -1 ohne Länge
        QTest::addColumn<qint64>("sekunden");
        QTest::addColumn<QStringList>("aufrufe");
        // Lengths are in microseconds: 210 s is 210000000 µs. A jump exactly to the end is
        // allowed, 211 s or a negative value is not, and without a length no jump is sent at all.
        QTest::newRow("genau die Länge") << qint64(210'000'000) << qint64(210) << QStringList{"SetPosition /t/1 210000000"};
        QTest::newRow("Anfang") << qint64(210'000'000) << qint64(0) << QStringList{"SetPosition /t/1 0"};
        QTest::newRow("hinter dem Ende") << qint64(210'000'000) << qint64(211) << QStringList();
        QTest::newRow("negativ") << qint64(210'000'000) << qint64(-1) << QStringList();
        QTest::newRow("ohne Länge nie") << qint64(-1) << qint64(5) << QStringList();
    }
    void springen()
    {
        QFETCH(qint64, länge);
        QFETCH(qint64, sekunden);
        QFETCH(QStringList, aufrufe);
        falsch->setzen(QStringLiteral("Metadata"), TestTitel("/t/1", länge));
        Gefunden();
        WinAMP_SeekToPosition(t->p, sekunden);
        QCOMPARE(falsch->aufrufe(), aufrufe);
    }

    void lautstaerkeNurImBereich()
    {
        Gefunden();
        for (const qint32 wert : {-1, 0, 255, 256})
            WinampLautstärkeSetzen(t->p, wert);
        // Only 0 to 255 get through, scaled to the 0 to 1 range: 0 gives 0, 255 gives 1. -1 and
        // 256 are dropped.
        QCOMPARE(falsch->aufrufe(), (QStringList{"Set Volume 0", "Set Volume 1"}));
    }

    void statusPositionLaenge_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<qlonglong>("positionUs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sekunden");
        // Positions are cut down to whole seconds: 2500000 µs gives 2 and 1999000 µs gives 1. The
        // length 215900000 µs gives 215.
        QTest::newRow("spielt, 2500 ms") << "Playing" << qlonglong(2'500'000) << "PLAYING" << 2;
        QTest::newRow("Pause, 1999 ms") << "Paused" << qlonglong(1'999'000) << "PAUSED" << 1;
        QTest::newRow("gestoppt") << "Stopped" << qlonglong(0) << "STOPPED" << 0;
    }
    void statusPositionLaenge()
    {
        QFETCH(QString, status);
        QFETCH(qlonglong, positionUs);
        QFETCH(QString, text);
        QFETCH(int, sekunden);
        falsch->setzen(QStringLiteral("PlaybackStatus"), status);
        falsch->setzen(QStringLiteral("Metadata"), TestTitel("/t/1", 215'900'000));
        falsch->setzen(QStringLiteral("Position"), positionUs);
        Gefunden();
        QCOMPARE(WinAMP_GetStatus(t->p), text);
        QCOMPARE(WinAMP_GetTrackPosition(t->p), sekunden);
        QCOMPARE(WinAMP_GetTrackLength(t->p), 215);
    }

    // The player is found but reports no track, so position and length read -1.
    void ohneTitelMinusEins()
    {
        Gefunden();
        QCOMPARE(WinAMP_GetTrackPosition(t->p), -1);
        QCOMPARE(WinAMP_GetTrackLength(t->p), -1);
    }

    // With twelve tracks and /t/12 current, the window text starts with the track's place in the
    // list, "12. ", and ends with the player's name. WinampTitel cuts both off.
    void titelDesPlayers()
    {
        QStringList titel;
        for (int i = 1; i <= 12; ++i)
            titel << QStringLiteral("/t/%1").arg(i);
        falsch->setzen(QStringLiteral("HasTrackList"), true);
        falsch->setzen(QStringLiteral("Tracks"), titel);
        falsch->setzen(QStringLiteral("Metadata"), TestTitel("/t/12", 1));
        Gefunden();
        QCOMPARE(Fernsteuerung(t->p.player).FensterText(t->p.player.PlayerFenster),
                 QStringLiteral("12. Artist - Song - Testplayer"));
        QCOMPARE(WinampTitel(t->p, t->p.player.PlayerFenster), QStringLiteral("Artist - Song"));
    }

    void titelAusFenstertext_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("titel");
        // A leading "digits. " is removed, and a trailing " - name" is removed ignoring case. Text
        // that is only the name plus a version stays. With an empty name nothing is cut at the
        // dash.
        QTest::newRow("Nummer und Name weg") << "12. Artist - Song - Testplayer" << "Testplayer" << "Artist - Song";
        QTest::newRow("Name ohne Rücksicht auf Groß und klein")
            << "Artist - Song - TESTPLAYER" << "Testplayer" << "Artist - Song";
        QTest::newRow("nur der Name bleibt") << "Testplayer 2.91" << "Testplayer" << "Testplayer 2.91";
        QTest::newRow("Nummer ohne Name") << "3. Title" << "Testplayer" << "Title";
        QTest::newRow("Punkt ohne führende Ziffer bleibt") << "Artist. Title - Testplayer" << "Testplayer" << "Artist. Title";
        QTest::newRow("ohne Namen kein Schnitt am Strich") << "Artist - Song" << "" << "Artist - Song";
        QTest::newRow("leer") << "" << "Testplayer" << "";
    }
    void titelAusFenstertext()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, titel);
        QCOMPARE(TitelAusFenstertext(text, name), titel);
    }

    // After the player quits, the command fails silently and the status still reads "STOPPED"
    // while PlayerFenster is set. Only the next check notices, clears PlayerFenster, and then the
    // status is empty.
    void verschwundenerPlayerWirdBeimSuchenBemerkt()
    {
        Gefunden();
        falsch->beenden();
        WinAMP_SendCommandMessage(t->p, 40045, false);
        QCOMPARE(WinAMP_GetStatus(t->p), QStringLiteral("STOPPED"));
        QVERIFY(!Winamp_Check(t->p, false));
        QVERIFY(t->p.player.PlayerFenster.isEmpty());
        QCOMPARE(WinAMP_GetStatus(t->p), QString());
    }
};

// No widgets are needed here, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(tst_modWinamp)
#include "tst_modWinamp.moc"
