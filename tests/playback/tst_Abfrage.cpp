// Die Abfrage des Players alle 500 ms: der Stand der Leiste, das Blinken, die
// Statistik über die Takte, ein hängender Player, das regelmäßige Speichern.
#include "playback/Abfrage.h"
#include "playback/PlayerZustand.h"
#include "playback/modWinamp.h"
#include "search/SuchIndex.h"
#include "support/FalscherPlayer.h"
#include "support/TestUmgebung.h"
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "index/IndexLaden.h"

#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

// Each test runs against a fresh private D-Bus, a fake MPRIS player named testplayer on it, and a
// fresh test environment, all built in init and torn down in cleanup.
class tst_Abfrage : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivaterBus> bus;
    // The fake player: tests set its MPRIS properties with setzen, and it records the reads it
    // receives, which lesungen returns and leeren clears.
    std::unique_ptr<FalscherPlayer> falsch;
    std::unique_ptr<TestUmgebung> t;

    // Sets the fake player's status, its metadata for track /t/1 and its position, scaling seconds
    // to the microseconds MPRIS uses: Spielt("Playing", 65, 210) gives a position of 65'000'000
    // and a length of 210'000'000. A negative length is passed on as -1 without scaling, which
    // stromOhneLaengeLaesstAllesStehen uses for a stream that has no length.
    void Spielt(const QString& status, qint64 positionS, qint64 längeS)
    {
        falsch->setzen(QStringLiteral("PlaybackStatus"), status);
        falsch->setzen(QStringLiteral("Metadata"), TestTitel(QStringLiteral("/t/1"), längeS < 0 ? -1 : längeS * 1'000'000));
        falsch->setzen(QStringLiteral("Position"), qlonglong(positionS) * 1'000'000);
    }

    // Waits, within qWaitFor's default timeout, until the program's remote control reports no
    // round in flight; false means the round never finished.
    bool RundeFertig() { return QTest::qWaitFor([&] { return !Fernsteuerung(t->p.player).RundeLäuft(); }); }

    // Wie im Fenster: ein Takt schickt eine Runde Fragen an den Player los,
    // die Antworten kommen über die Ereignisschleife, der nächste Takt nimmt
    // sie. Eine Runde von früher ist erst vorbei; ihre Antworten sind alt.
    void Abfragen(PlayerleisteStand& s, bool gezogen = false)
    {
        // A failed QVERIFY here returns only from this helper; the failure is still recorded, and
        // the calling test goes on with s as it stands.
        QVERIFY(RundeFertig());
        PlayerleisteAbfragen(t->p, s, gezogen);
        QVERIFY(RundeFertig());
        // Only this second call applies answers, so tests read s after Abfragen rather than after
        // a single PlayerleisteAbfragen, except where they check timing or the reads of one round.
        PlayerleisteAbfragen(t->p, s, gezogen);
    }

private slots:
    // Builds the bus before the fake player and the environment, because both take a connection
    // from it; QVERIFY2 fails each test with a hint when dbus-daemon cannot be started.
    void init()
    {
        bus = std::make_unique<PrivaterBus>();
        QVERIFY2(bus->läuft(), "dbus-daemon fehlt (scripts/setup.sh)");
        falsch = std::make_unique<FalscherPlayer>(*bus, QStringLiteral("testplayer"));
        QVERIFY(falsch->bereit);
        t = std::make_unique<TestUmgebung>();
        // The program's own connection, named programm, with the 300 ms limit per call that the
        // hung-player test relies on.
        t->p.player.fernsteuerung = std::make_unique<MprisPlayer>(bus->verbindung(QStringLiteral("programm")), 300);
        auto& e = t->p.einstellungen;
        // This matches the fake player's name testplayer; ohnePlayerVerborgen shows that a
        // different program name hides the bar.
        e.strEinstellungenWinampPfad = QStringLiteral("/usr/bin/testplayer");
        // Statistics are on so title counting is tracked, and underlining is on so
        // titelUnterstrichen can become true.
        e.intEinstellungenAbspielStatistikSpeichern = 1;
        e.intEinstellungenFunktionenUnterstreichen = 1;
    }

    void cleanup()
    {
        // Tears down in the reverse order of init: the environment, whose player holds a bus
        // connection, goes first and the bus goes last.
        t.reset();
        falsch.reset();
        bus.reset();
    }

    void ohnePlayerVerborgen()
    {
        // Even with the fake player running, a different configured program makes one poll reset
        // the whole state, including the title and slider maximum set here.
        t->p.einstellungen.strEinstellungenWinampPfad = QStringLiteral("/usr/bin/anderer");
        PlayerleisteStand s;
        s.sichtbar = s.steuerung = true;
        s.titel = QStringLiteral("alt");
        s.reglerMaximum = 300;
        Abfragen(s);
        QCOMPARE(s, PlayerleisteStand());
    }

    void spieltMitTitelZeitUndRegler()
    {
        // 65 s of 210 s gives a slider range of 0..210 and a value of 65, and the text uses
        // h:mm:ss, so 65 becomes 0:01:05 and 210 becomes 0:03:30; while playing, the button offers
        // Pause.
        Spielt(QStringLiteral("Playing"), 65, 210);
        PlayerleisteStand s;
        Abfragen(s);
        QVERIFY(s.sichtbar);
        QVERIFY(s.steuerung);
        QCOMPARE(s.reglerMaximum, 210);
        QCOMPARE(s.reglerWert, 65);
        QCOMPARE(s.positionstext, QStringLiteral("Titelposition - 0:01:05/0:03:30"));
        QCOMPARE(s.spielen, QStringLiteral("Pause"));
        QCOMPARE(s.titel, QStringLiteral("Audio-Player - 'Artist - Song'"));
        QVERIFY(s.titelUnterstrichen);
        QVERIFY(!s.blinken);

        // Pause: der Knopf bietet wieder "Spielen" an.
        Spielt(QStringLiteral("Paused"), 65, 210);
        Abfragen(s);
        QCOMPARE(s.spielen, QStringLiteral("Spielen"));
    }

    // With a length of 210, positions 195 and 200 leave 15 and 10 seconds and blink, while 194
    // leaves 16 and does not; setting 0 turns blinking off even 10 seconds before the end.
    void blinken_data()
    {
        QTest::addColumn<int>("einstellung");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<bool>("blinkt");
        QTest::newRow("15 Sekunden vor Schluss") << 1 << qint64(195) << true;
        QTest::newRow("10 Sekunden vor Schluss") << 1 << qint64(200) << true;
        QTest::newRow("16 Sekunden vor Schluss") << 1 << qint64(194) << false;
        QTest::newRow("ausgeschaltet") << 0 << qint64(200) << false;
    }
    void blinken()
    {
        QFETCH(int, einstellung);
        QFETCH(qint64, position);
        QFETCH(bool, blinkt);
        t->p.einstellungen.intEinstellungenAudioPlayerBlinken = qint16(einstellung);
        Spielt(QStringLiteral("Playing"), position, 210);
        PlayerleisteStand s;
        Abfragen(s);
        QCOMPARE(s.blinken, blinkt);
    }

    // While the slider is dragged, its maximum and value stay as the user left them, and the
    // length in the text is taken from that maximum (500 s becomes 0:08:20), while the position,
    // 65 as 0:01:05, still comes from the player.
    void gezogenerReglerBleibt()
    {
        Spielt(QStringLiteral("Playing"), 65, 210);
        PlayerleisteStand s;
        s.reglerMaximum = 500;
        s.reglerWert = 123;
        Abfragen(s, true);
        QCOMPARE(s.reglerMaximum, 500);
        QCOMPARE(s.reglerWert, 123);
        QCOMPARE(s.positionstext, QStringLiteral("Titelposition - 0:01:05/0:08:20"));
    }

    void stromOhneLaengeLaesstAllesStehen()
    {
        // With a length of -1, the bar only becomes visible; the title, slider and text keep what
        // they had.
        Spielt(QStringLiteral("Playing"), 65, -1);
        PlayerleisteStand s;
        s.titel = QStringLiteral("vorher");
        PlayerleisteStand erwartet = s;
        erwartet.sichtbar = true;
        Abfragen(s);
        QCOMPARE(s, erwartet);
    }

    void gestoppt_data()
    {
        QTest::addColumn<int>("ausblenden");
        QTest::addColumn<bool>("sichtbar");
        QTest::newRow("Leiste bleibt") << 0 << true;
        QTest::newRow("Leiste geht") << 1 << false;
    }
    // Stopped at 0, the button returns to Spielen; whether the bar stays follows
    // intEinstellungenPlayerAusblendenBeiStopp, where 1 hides it.
    void gestoppt()
    {
        QFETCH(int, ausblenden);
        QFETCH(bool, sichtbar);
        t->p.einstellungen.intEinstellungenPlayerAusblendenBeiStopp = qint16(ausblenden);
        Spielt(QStringLiteral("Stopped"), 0, 210);
        PlayerleisteStand s;
        s.spielen = QStringLiteral("Pause");
        Abfragen(s);
        QCOMPARE(s.sichtbar, sichtbar);
        QCOMPARE(s.spielen, QStringLiteral("Spielen"));
        // Die Statistik bekam den leeren Titel.
        QCOMPARE(t->p.player.StatistikTitel, QString());
        // The statistics start time is set even for the empty title, so counting restarts from
        // here.
        QVERIFY(t->p.player.StatistikTitelSeit.isValid());
    }

    // Trace: the 20 units of play before the stop are discarded; after restarting, 30 units leave
    // the count at 0 and the 31st makes it 1, after which the bar title gains the suffix
    // [Erkannt]. The entry counted is the one LiedAnhängen made with the artist and title that the
    // player reports as Artist - Song.
    void statistikUeberDieTakte()
    {
        const qint32 lied = LiedAnhängen(t->p, QStringLiteral("/m/a.mp3"), QStringLiteral("Artist"), QStringLiteral("Song"));
        Spielt(QStringLiteral("Playing"), 1, 210);
        PlayerleisteStand s;
        Abfragen(s);
        t->uhr.vorstellen(20);
        // Zwischendurch gestoppt: die Zeit beginnt neu.
        falsch->setzen(QStringLiteral("PlaybackStatus"), QStringLiteral("Stopped"));
        Abfragen(s);
        falsch->setzen(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing"));
        Abfragen(s);
        t->uhr.vorstellen(30);
        Abfragen(s);
        QCOMPARE(t->p.index.IndexEintrag[lied].Datei_AngefordertAnzahl, 0);
        t->uhr.vorstellen(1);
        Abfragen(s);
        QCOMPARE(t->p.index.IndexEintrag[lied].Datei_AngefordertAnzahl, 1);
        QCOMPARE(s.titel, QStringLiteral("Audio-Player - 'Artist - Song' - [Erkannt]"));
    }

    // Three direct calls against a halted player must each return within 1500 ms; then the player
    // exits, and a full poll hides the bar.
    void haengenderPlayerHaeltDasFensterNichtFest()
    {
        Spielt(QStringLiteral("Playing"), 1, 210);
        PlayerleisteStand s;
        Abfragen(s);
        falsch->anhalten();
        for (int takt = 0; takt < 3; ++takt) {
            QElapsedTimer uhr;
            uhr.start();
            // This is called without Abfragen's waiting, so the elapsed time is that of the call
            // itself.
            PlayerleisteAbfragen(t->p, s, false);
            // Zeitlimit 300 ms je Aufruf; ein hängender Player wird danach eine Weile nicht mehr gefragt.
            QVERIFY2(uhr.elapsed() < 1500, qPrintable(QString::number(uhr.elapsed())));
        }
        falsch->beenden();
        Abfragen(s);
        QVERIFY(!s.sichtbar);
    }

    // Je Takt eine Runde: Status, Titel und Position in einem Aufruf, die
    // Titelliste nur, wo ihre Stelle den Titel ändert, und kein Aufruf, der
    // auf eine Antwort wartet. Der Titel ist derselbe wie aus dem Fenstertext.
    void eineRundeJeTakt_data()
    {
        // By the rows, an ordinary artist needs only GetAll; an artist starting with a digit also
        // reads HasTrackList, and reads Tracks only when the player reports a list.
        QTest::addColumn<QStringList>("interpreten");
        QTest::addColumn<bool>("titelliste");
        QTest::addColumn<QStringList>("lesungen");
        QTest::addColumn<QString>("titel");
        const QString alles = QStringLiteral("GetAll org.mpris.MediaPlayer2.Player");
        QTest::newRow("gewöhnlicher Titel") << QStringList{"Artist"} << true << QStringList{alles} << "Artist - Song";
        QTest::newRow("Ziffer vorn, in der Liste")
            << QStringList{"2Pac feat. X"} << true << QStringList{alles, "Get HasTrackList", "Get Tracks"}
            << "2Pac feat. X - Song";
        // Ohne Stelle davor schneidet der Schnitt am ersten ". ", wie bei einem Player ohne Liste.
        QTest::newRow("Ziffer vorn, ohne Liste")
            << QStringList{"2Pac feat. X"} << false << QStringList{alles, "Get HasTrackList"} << "X - Song";
    }
    void eineRundeJeTakt()
    {
        QFETCH(QStringList, interpreten);
        QFETCH(bool, titelliste);
        QFETCH(QStringList, lesungen);
        QFETCH(QString, titel);
        QStringList titelPfade;
        // The list holds 500 paths, /t/1 to /t/500.
        for (int i = 1; i <= 500; ++i)
            titelPfade << QStringLiteral("/t/%1").arg(i);
        falsch->setzen(QStringLiteral("HasTrackList"), titelliste);
        falsch->setzen(QStringLiteral("Tracks"), titelPfade);
        falsch->setzen(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing"));
        // Mitten in der Liste: ihr Rest bleibt ungelesen.
        falsch->setzen(QStringLiteral("Metadata"), TestTitel(QStringLiteral("/t/250"), 210'000'000, interpreten));
        PlayerleisteStand s;
        Abfragen(s);
        QVERIFY(RundeFertig());
        // Clears what the settling rounds recorded, and wartend becomes the baseline of pending
        // calls, so the loop below sees only its own three takts.
        falsch->leeren();
        const qint64 wartend = Fernsteuerung(t->p.player).wartendeAufrufe();

        for (int takt = 0; takt < 3; ++takt) {
            PlayerleisteAbfragen(t->p, s, false);
            QVERIFY(RundeFertig());
            // Each takt's reads must equal the row's list exactly, order included, so a round that
            // adds or repeats a read fails here.
            QCOMPARE(falsch->lesungen(), lesungen);
            falsch->leeren();
        }
        // No call is left waiting after three takts: the count still equals the baseline taken
        // before the loop.
        QCOMPARE(Fernsteuerung(t->p.player).wartendeAufrufe(), wartend);
        QCOMPARE(s.titel, QStringLiteral("Audio-Player - '") + titel + QLatin1Char('\''));
        // WinampTitel, read from PlayerFenster, yields the same text as the quoted title in the
        // bar.
        QCOMPARE(WinampTitel(t->p, t->p.player.PlayerFenster), titel);
    }

    // A halted player leaves the bar exactly as it was, clears the statistics title and adds no
    // pending calls.
    void haengenderPlayerGiltAlsGestoppt()
    {
        Spielt(QStringLiteral("Playing"), 1, 210);
        PlayerleisteStand s;
        Abfragen(s);
        QCOMPARE(t->p.player.StatistikTitel, QStringLiteral("Artist - Song"));
        const PlayerleisteStand vorher = s;
        const qint64 wartend = Fernsteuerung(t->p.player).wartendeAufrufe();
        falsch->anhalten();
        Abfragen(s);
        // Wie früher ohne Antwort: gestoppt und ohne Länge, also bleibt die
        // Leiste, wie sie war; die Statistik beginnt neu.
        QCOMPARE(s, vorher);
        QCOMPARE(t->p.player.StatistikTitel, QString());
        QCOMPARE(Fernsteuerung(t->p.player).wartendeAufrufe(), wartend);
        // Lets the fake player answer again before the next test.
        falsch->fortsetzen();
    }

    // The rows are measured against a last save at 10:00:59 and a 10-minute interval counted in
    // minutes. 10:09:59 is 9 minutes on, so no save; 10:10:00 is 10, so a save. An unchanged index
    // saves nothing but still moves LetzteSpeicherZeit, and frei false skips both, even 30 minutes
    // on.
    void regelmaessigSpeichern_data()
    {
        QTest::addColumn<QTime>("jetzt");
        QTest::addColumn<bool>("geändert");
        QTest::addColumn<bool>("frei");
        QTest::addColumn<bool>("gespeichert");
        QTest::addColumn<bool>("zeitNeu");
        // Zuletzt gespeichert um 10:00:59; alle 10 Minuten, Sekunden zählen nicht.
        QTest::newRow("nach 9 Minuten noch nicht") << QTime(10, 9, 59) << true << true << false << false;
        QTest::newRow("nach 10 Minuten") << QTime(10, 10, 0) << true << true << true << true;
        QTest::newRow("unverändert: nur die Zeit rückt") << QTime(10, 10, 0) << false << true << false << true;
        QTest::newRow("während einer langen Arbeit nicht") << QTime(10, 30, 0) << true << false << false << false;
    }
    void regelmaessigSpeichern()
    {
        QFETCH(QTime, jetzt);
        QFETCH(bool, geändert);
        QFETCH(bool, frei);
        QFETCH(bool, gespeichert);
        QFETCH(bool, zeitNeu);
        auto& p = t->p;
        p.einstellungen.intEinstellungenRegelmäßigSpeichernAlle = 10;
        p.einstellungen.strEinstellungenDateiname = t->pfad(QStringLiteral("index.kdx"));
        LiedAnhängen(p, QStringLiteral("/m/a.mp3"), QStringLiteral("A"), QStringLiteral("B"));
        // IndexGeladen is set so that saving is allowed at all; nieEinIndexDerNichtGeladenIst
        // covers the opposite.
        p.index.IndexGeladen = true;
        p.index.IndexGeändert = geändert;
        const QDateTime vorher(QDate(2003, 12, 24), QTime(10, 0, 59));
        p.index.LetzteSpeicherZeit = vorher;
        // The test clock is set to the row's time on the same day as the last save.
        t->uhr.stellen(QDateTime(QDate(2003, 12, 24), jetzt));
        IndexDateiAnbindung a(p.indexOptionen, p.ereignisse);
        RegelmäßigSpeichern(p, a, frei);
        // A save shows in three ways: the file exists, the status message appears, and
        // IndexGeändert is cleared.
        QCOMPARE(QFile::exists(p.einstellungen.strEinstellungenDateiname), gespeichert);
        QCOMPARE(t->ui.statusMeldungen.contains(QStringLiteral("Die Indexdatei wurde automatisch gespeichert")), gespeichert);
        QCOMPARE(p.index.LetzteSpeicherZeit, zeitNeu ? t->uhr.jetzt() : vorher);
        QCOMPARE(p.index.IndexGeändert, geändert && !gespeichert);
    }

    // An index that is not loaded is never written, even when it is changed, free and an hour
    // overdue at a 1-minute interval.
    void nieEinIndexDerNichtGeladenIst()
    {
        auto& p = t->p;
        p.einstellungen.intEinstellungenRegelmäßigSpeichernAlle = 1;
        p.einstellungen.strEinstellungenDateiname = t->pfad(QStringLiteral("index.kdx"));
        p.index.IndexGeladen = false;
        p.index.IndexGeändert = true;
        p.index.LetzteSpeicherZeit = t->uhr.jetzt().addSecs(-3600);
        IndexDateiAnbindung a(p.indexOptionen, p.ereignisse);
        RegelmäßigSpeichern(p, a, true);
        QVERIFY(!QFile::exists(p.einstellungen.strEinstellungenDateiname));
    }

    // In the rows, the prefix, the quotes and the suffix [Erkannt] are dropped, the dash between
    // artist and title becomes a space, and apostrophes inside the title vanish, so Rock'n'Roll
    // becomes RocknRoll.
    void titelSuchtext_data()
    {
        QTest::addColumn<QString>("beschriftung");
        QTest::addColumn<QString>("suchtext");
        QTest::newRow("Interpret und Titel") << "Audio-Player - 'Artist - Song'" << "Artist Song";
        QTest::newRow("erkannt") << "Audio-Player - 'Artist - Song' - [Erkannt]" << "Artist Song";
        QTest::newRow("Apostroph im Titel") << "Audio-Player - 'Rock'n'Roll'" << "RocknRoll";
    }
    void titelSuchtext()
    {
        QFETCH(QString, beschriftung);
        QFETCH(QString, suchtext);
        QCOMPARE(TitelSuchtext(beschriftung), suchtext);
    }
};

// Runs the tests under a QCoreApplication without a GUI; qWaitFor spins its event loop for the
// D-Bus answers.
QTEST_GUILESS_MAIN(tst_Abfrage)
#include "tst_Abfrage.moc"
