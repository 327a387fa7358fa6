// Spielen, Anhängen und Ausführen von Einträgen: jeder Weg durch die Einträge,
// gegen einen falschen Player auf eigenem Bus und eine Shell, die nur aufzeichnet.
#include "playback/Abspielen.h"
#include "playback/PlayerZustand.h"
#include "playback/modWinamp.h"
#include "search/SuchIndex.h"
#include "support/FalscherPlayer.h"
#include "support/TestUmgebung.h"
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "common/Konstanten.h"
#include "index/Dateisuche.h"

#include <QFile>
#include <QTest>

// Each test gets a fresh private bus with a fake player holding tracks /t/1 and /t/2, a fresh
// environment whose shell records starts and opened files, and recorders for shown images, hints
// and busy switches.
class tst_Abspielen : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivaterBus> bus;
    std::unique_ptr<FalscherPlayer> falsch;
    std::unique_ptr<TestUmgebung> t;
    // Holds the paths handed to BildAnzeigen, in call order.
    QStringList bilder;
    // Counts the HinweisAudioplayerZeigen calls.
    int hinweise = 0;
    // Holds each Beschäftigt switch; a run is expected to record true and then false.
    QList<bool> beschäftigt;

    QString Programmdatei(const QString& name) { return Ausführbar(t->datei(QStringLiteral("bin/") + name)); }

    // Appends an index entry for the file t->datei gives under m/ and returns its index; the
    // missing-file test builds its path with t->pfad instead.
    qint32 Datei(const QString& name) { return EintragAnhängen(t->p, t->datei(QStringLiteral("m/") + name)); }

    QByteArray Inhalt(const QString& pfad)
    {
        QFile f(pfad);
        // A missing file yields the marker (fehlt), so a comparison against the expected lines
        // fails instead of matching an empty list.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
    }
    // Builds the expected list content, each entry's index path in UTF-8 followed by CRLF, so
    // Zeilen({b, c}) gives pathB\r\npathC\r\n.
    QByteArray Zeilen(std::initializer_list<qint32> einträge)
    {
        QByteArray z;
        for (const qint32 e : einträge)
            z += t->p.index.IndexPfade[e].toUtf8() + "\r\n";
        return z;
    }
    qint32 Anzahl(qint32 e) const { return t->p.index.IndexEintrag[e].Datei_AngefordertAnzahl; }

    // Die Übergaben an den Player: je Start die Liste, die er bekam.
    QList<QByteArray> Übergaben()
    {
        QList<QByteArray> listen;
        // Only starts whose arguments are exactly --enqueue and a list file count as handovers;
        // the file is read after the run, so it must still exist then.
        for (const auto& start : std::as_const(t->shell.gestartet))
            if (start.argumente.size() == 2 && start.argumente[0] == QLatin1String("--enqueue"))
                listen << Inhalt(start.argumente[1]);
        return listen;
    }

private slots:
    void init()
    {
        bus = std::make_unique<PrivaterBus>();
        QVERIFY2(bus->läuft(), "dbus-daemon fehlt (scripts/setup.sh)");
        falsch = std::make_unique<FalscherPlayer>(*bus, QStringLiteral("testplayer"));
        QVERIFY(falsch->bereit);
        // With two tracks in the fake player's list, GoTo aims at the last one, /t/2, and emptying
        // the list removes both.
        falsch->setzen(QStringLiteral("HasTrackList"), true);
        falsch->setzen(QStringLiteral("Tracks"), QStringList{"/t/1", "/t/2"});
        t = std::make_unique<TestUmgebung>();
        bilder.clear();
        hinweise = 0;
        beschäftigt.clear();
        // Einrichten is kept separate from init because einStartUndEinWarten applies it to its own
        // Programm.
        Einrichten(t->p);
    }

    void Einrichten(Programm& p)
    {
        // A 300 ms search wait keeps runs short where no player appears on the bus.
        p.player.fernsteuerung = std::make_unique<MprisPlayer>(bus->verbindung(QStringLiteral("programm")), 300);
        p.player.suchenWartenMs = 300;
        p.player.playlistenOrdner = t->pfad(QStringLiteral("listen"));
        // The callbacks only record; BildAnzeigen reports success.
        p.player.BildAnzeigen = [this](const QString& pfad) { bilder << pfad; return true; };
        p.player.HinweisAudioplayerZeigen = [this] { ++hinweise; };
        p.player.Beschäftigt = [this](bool an) { beschäftigt << an; };
        auto& e = p.einstellungen;
        e.strEinstellungenWinampPfad = Programmdatei(QStringLiteral("testplayer"));
        // The program puts this argument before each list, and Übergaben and the start checks look
        // for it.
        e.strEinstellungenWinampParameterHinzufügen = QStringLiteral("--enqueue");
        e.intEinstellungenPlaylistFürWinamp = 0;
        e.intEinstellungenAbspielStatistikSpeichern = 1;
        e.intEinstellungenAudioplayerNachrichtZeigen = 1;
        // Registers the standard file types, so mp3, wav, jpg and gif are known, while notiz.xyz
        // is not.
        StandardDateitypenErgänzen(p.indexOptionen, p.konstanten);
    }

    void cleanup()
    {
        t.reset();
        falsch.reset();
        bus.reset();
    }

    void spielenDreiTitel()
    {
        const qint32 a = Datei("a.mp3"), b = Datei("b.mp3"), c = Datei("c.mp3");
        QVERIFY(AbspielenMediaPlayer(t->p, Feld<qint32>{a, b, c}, {}));
        // Die erste Liste per Befehlszeile, gesucht, ans Ende, spielen; dann der Rest.
        QCOMPARE(Übergaben(), (QList<QByteArray>{Zeilen({a}), Zeilen({b, c})}));
        QCOMPARE(falsch->aufrufe(), (QStringList{"GoTo /t/2", "Play"}));
        QCOMPARE(hinweise, 1);
        QCOMPARE(beschäftigt, (QList<bool>{true, false}));
        // Der Player steht auf dem Bus: er zählt selbst, nach seinem Titel.
        QCOMPARE(Anzahl(a) + Anzahl(b) + Anzahl(c), 0);
        // Nothing was counted, so the index stays unchanged.
        QVERIFY(!t->p.index.IndexGeändert);
    }

    // One title needs only one list; with the message setting at 0 no hint is shown, though GoTo
    // and Play still follow.
    void spielenEinTitelNurEineListe()
    {
        const qint32 a = Datei("a.mp3");
        t->p.einstellungen.intEinstellungenAudioplayerNachrichtZeigen = 0;
        QVERIFY(AbspielenMediaPlayer(t->p, Feld<qint32>{a}, {}));
        QCOMPARE(Übergaben(), QList<QByteArray>{Zeilen({a})});
        QCOMPARE(falsch->aufrufe(), (QStringList{"GoTo /t/2", "Play"}));
        QCOMPARE(hinweise, 0);
    }

    // Läuft noch kein Player, startet ihn die Übergabe der ersten Liste; er
    // wird nicht noch einmal ohne Liste gestartet, und auf ihn wird in einem
    // Durchlauf nur einmal gewartet, auch wenn er nie auf den Bus kommt.
    void einStartUndEinWarten_data()
    {
        // Three titles give two starts; after the last one there are two waits when the player
        // comes later, but one when it never comes. Rows with -1 have a single start and skip the
        // count.
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("wann");  // PlayerStartendeShell::Player
        QTest::addColumn<int>("übergaben");
        QTest::addColumn<int>("suchenDanach");  // wartende Aufrufe nach der letzten Übergabe; -1: nicht gezählt
        using P = PlayerStartendeShell::Player;
        QTest::newRow("ein Titel, Player kommt etwas später") << 1 << int(P::Später) << 1 << -1;
        QTest::newRow("drei Titel, Player kommt etwas später") << 3 << int(P::Später) << 2 << 2;
        QTest::newRow("ein Titel, Player kommt nie") << 1 << int(P::Nie) << 1 << -1;
        // Nach der zweiten Übergabe eine Suche ohne Warten: ein Blick auf den Bus.
        QTest::newRow("drei Titel, Player kommt nie") << 3 << int(P::Nie) << 2 << 1;
    }
    void einStartUndEinWarten()
    {
        QFETCH(int, anzahl);
        QFETCH(int, wann);
        QFETCH(int, übergaben);
        QFETCH(int, suchenDanach);
        // This shell brings a player onto the bus later or never, in place of the environment's
        // recording shell, and the Programm is built around it.
        PlayerStartendeShell shell(*bus, PlayerStartendeShell::Player(wann));
        Programm p(t->ui, t->uhr, shell, t->pfad(QStringLiteral("programm")));
        KonstantenInitialisieren(p.konstanten);
        Einrichten(p);
        p.player.suchenWartenMs = 5000;  // Zeit genug für einen Player, der erst starten muss
        // A player that never comes gets only 300 ms, so its one wait stays short.
        if (PlayerStartendeShell::Player(wann) == PlayerStartendeShell::Player::Nie)
            p.player.suchenWartenMs = 300;
        p.einstellungen.strEinstellungenWinampPfad = Programmdatei(QStringLiteral("spaeter"));
        qint64 wartendBeimLetztenStart = 0;
        // Records the pending calls at each start; the difference after the run counts the bus
        // searches that followed the last handover.
        shell.beimStart = [&] { wartendBeimLetztenStart = Fernsteuerung(p.player).wartendeAufrufe(); };
        Feld<qint32> einträge;
        for (int i = 0; i < anzahl; ++i)
            einträge.anhängen(EintragAnhängen(p, t->datei(QStringLiteral("m/%1.mp3").arg(i))));

        QVERIFY(AbspielenMediaPlayer(p, einträge, {}));
        // One start per list shows the player is not started an extra time without a list.
        QCOMPARE(shell.gestartet.size(), übergaben);
        for (const QString& start : std::as_const(shell.gestartet))
            QVERIFY2(start.contains(QLatin1String("|--enqueue|")), qPrintable(start));
        if (suchenDanach >= 0)
            QCOMPARE(Fernsteuerung(p.player).wartendeAufrufe() - wartendBeimLetztenStart, qint64(suchenDanach));
        // Ein Player kam auf den Bus und bekam den Befehl zu spielen.
        if (shell.player)
            QCOMPARE(shell.player->aufrufe(), QStringList{"Play"});
    }

    void anhaengenMitLeeren_data()
    {
        QTest::addColumn<bool>("leeren");
        QTest::addColumn<QStringList>("aufrufe");
        QTest::newRow("anhängen") << false << QStringList();
        QTest::newRow("vorher leeren") << true << QStringList{"RemoveTrack /t/1", "RemoveTrack /t/2"};
    }
    void anhaengenMitLeeren()
    {
        QFETCH(bool, leeren);
        QFETCH(QStringList, aufrufe);
        // Winamp_Check first finds the running fake player, and leeren discards the calls this
        // made. Appending then sends all three titles in one list without GoTo or Play, while
        // emptying first removes both tracks.
        QVERIFY(Winamp_Check(t->p, false));  // wie nach einem Takt der Abfrage
        falsch->leeren();
        const qint32 a = Datei("a.mp3"), b = Datei("b.mp3"), c = Datei("c.mp3");
        AbspielOptionen o;
        o.anhängen = true;
        o.leeren = leeren;
        QVERIFY(AbspielenMediaPlayer(t->p, Feld<qint32>{a, b, c}, o));
        QCOMPARE(Übergaben(), QList<QByteArray>{Zeilen({a, b, c})});
        QCOMPARE(falsch->aufrufe(), aufrufe);
        QCOMPARE(hinweise, 1);
    }

    void ohneBeobachtetenPlayerZaehltDieUebergabe()
    {
        // Ein Player, der nicht auf dem Bus steht: gezählt wird, was übergeben ist.
        t->p.einstellungen.strEinstellungenWinampPfad = Programmdatei(QStringLiteral("stumm"));
        const qint32 a = Datei("a.mp3"), b = Datei("b.mp3");
        const qint32 fehlt = EintragAnhängen(t->p, t->pfad(QStringLiteral("m/fehlt.mp3")));
        QVERIFY(AbspielenMediaPlayer(t->p, Feld<qint32>{a, fehlt, b}, {}));
        // Counting goes by handed-over file: a and b once each, and the missing file not at all.
        QCOMPARE(Anzahl(a), 1);
        QCOMPARE(Anzahl(b), 1);
        QCOMPARE(Anzahl(fehlt), 0);
        QCOMPARE(QString(t->p.index.IndexEintrag[a].Datei_AngefordertGespieltAm), QStringLiteral("24.12.2003 10:00:00"));
        // Counting here marks the index as changed, unlike when the player on the bus counts by
        // itself.
        QVERIFY(t->p.index.IndexGeändert);
        // The fake player on the bus is not the configured program, so it gets no calls.
        QVERIFY(falsch->aufrufe().isEmpty());
    }

    void ohnePlayerprogrammZaehltNichts()
    {
        t->p.einstellungen.strEinstellungenWinampPfad = t->pfad(QStringLiteral("bin/fehlt"));
        const qint32 a = Datei("a.mp3"), b = Datei("b.mp3");
        QVERIFY(AbspielenMediaPlayer(t->p, Feld<qint32>{a, b}, {}));
        // Die Meldung kommt einmal; die späteren Dateien werden nur gezählt.
        QCOMPARE(t->ui.meldungen.size(), 1);
        // Nothing is started and no entry is counted, yet the hint still shows once.
        QVERIFY(t->shell.gestartet.isEmpty());
        QCOMPARE(Anzahl(a) + Anzahl(b), 0);
        QCOMPARE(hinweise, 1);
    }

    void ausfuehren_data()
    {
        QTest::addColumn<bool>("mitProgramm");
        QTest::newRow("mit dem Programm des Desktops") << false;
        QTest::newRow("mit einem gewählten Programm") << true;
    }
    // When executing without a program, each path goes to the desktop's opener; with a program,
    // each file starts it once with the path as the only argument. Every file counts once, images
    // included, and neither the image viewer, the hint nor the player is used.
    void ausfuehren()
    {
        QFETCH(bool, mitProgramm);
        const qint32 a = Datei("a.mp3"), bild = Datei("b.jpg"), c = Datei("c.wav");
        AbspielOptionen o;
        o.ausführen = true;
        if (mitProgramm)
            o.programm = Programmdatei(QStringLiteral("zeiger"));
        QVERIFY(AbspielenMediaPlayer(t->p, Feld<qint32>{a, bild, c}, o));
        const QStringList pfade{t->p.index.IndexPfade[a], t->p.index.IndexPfade[bild], t->p.index.IndexPfade[c]};
        if (mitProgramm) {
            QCOMPARE(t->shell.gestartet.size(), 3);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(t->shell.gestartet[i].programm, o.programm);
                QCOMPARE(t->shell.gestartet[i].argumente, QStringList{pfade[i]});
            }
        } else {
            QCOMPARE(t->shell.geöffnet, pfade);
        }
        QCOMPARE(Anzahl(a) + Anzahl(bild) + Anzahl(c), 3);
        QVERIFY(bilder.isEmpty());
        QCOMPARE(hinweise, 0);
        QVERIFY(falsch->aufrufe().isEmpty());
    }

    // A program file that cannot be executed starts nothing and counts nothing, yet the run still
    // reports true.
    void ausfuehrenMitNichtAusfuehrbaremProgramm()
    {
        const qint32 a = Datei("a.mp3");
        AbspielOptionen o;
        o.ausführen = true;
        o.programm = t->datei(QStringLiteral("kein-programm.txt"));
        QVERIFY(AbspielenMediaPlayer(t->p, Feld<qint32>{a}, o));
        QVERIFY(t->shell.gestartet.isEmpty());
        QCOMPARE(Anzahl(a), 0);
    }

    void frageVorMehrAlsZehn_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<bool>("frage");
        // The question comes only above ten files: 10 pass silently, and 11 ask with the count in
        // the text.
        QTest::newRow("zehn ohne Frage") << 10 << false;
        QTest::newRow("elf mit Frage") << 11 << true;
    }
    void frageVorMehrAlsZehn()
    {
        QFETCH(int, anzahl);
        QFETCH(bool, frage);
        Feld<qint32> einträge;
        for (int i = 0; i < anzahl; ++i)
            einträge.anhängen(Datei(QStringLiteral("%1.mp3").arg(i)));
        // The prepared answer Nein makes the run return false and open nothing; with ten files it
        // stays unused.
        t->ui.antworten.push_back(Antwort::Nein);
        AbspielOptionen o;
        o.ausführen = true;
        QCOMPARE(AbspielenMediaPlayer(t->p, einträge, o), !frage);
        if (frage) {
            QCOMPARE(t->ui.meldungsTexte(),
                     QStringList{"Möchten Sie wirklich 11 Dateien an die jeweilige Standard-Anwendung übergeben?\n"
                                 "Dieser Vorgang kann länger dauern."});
            QVERIFY(t->shell.geöffnet.isEmpty());
        } else {
            QVERIFY(t->ui.meldungen.isEmpty());
            QCOMPARE(t->shell.geöffnet.size(), 10);
        }
        // The busy bracket is recorded even when the run is declined.
        QCOMPARE(beschäftigt, (QList<bool>{true, false}));
    }

    // Of two images only the last, b.gif, reaches BildAnzeigen, and no player is started.
    void zweiBilderZeigenDasZweite()
    {
        const qint32 a = Datei("a.jpg"), b = Datei("b.gif");
        QVERIFY(AbspielenMediaPlayer(t->p, Feld<qint32>{a, b}, {}));
        QCOMPARE(bilder, QStringList{t->p.index.IndexPfade[b]});
        QCOMPARE(hinweise, 0);
        QVERIFY(t->shell.gestartet.isEmpty());
    }

    void unbekannterTypGehtAnSeinProgramm_data()
    {
        QTest::addColumn<bool>("ausführen");
        QTest::addColumn<int>("antwort");
        QTest::newRow("spielen, Ja") << false << int(Antwort::Ja);
        QTest::newRow("spielen, Nein") << false << int(Antwort::Nein);
        QTest::newRow("ausführen, Ja") << true << int(Antwort::Ja);
    }
    // An unknown type asks whether to use the standard program, both when playing and when
    // executing. Ja opens it through the desktop and Nein opens nothing; either way it is never
    // counted or given to the player.
    void unbekannterTypGehtAnSeinProgramm()
    {
        QFETCH(bool, ausführen);
        QFETCH(int, antwort);
        const qint32 x = Datei("notiz.xyz");
        t->ui.antworten.push_back(Antwort(antwort));
        AbspielOptionen o;
        o.ausführen = ausführen;
        QVERIFY(AbspielenMediaPlayer(t->p, Feld<qint32>{x}, o));
        const QString pfad = t->p.index.IndexPfade[x];
        QCOMPARE(t->ui.meldungsTexte(),
                 QStringList{"Das Dateiformat der Datei '" + pfad
                             + "' wird z.Zt. nicht unterstützt.\nMöchten Sie die Datei mit dem Standard-Programm anzeigen?"});
        QCOMPARE(t->shell.geöffnet, antwort == int(Antwort::Ja) ? QStringList{pfad} : QStringList());
        QVERIFY(t->shell.gestartet.isEmpty());
        QCOMPARE(Anzahl(x), 0);
    }
};

// GUI-less test main providing the event loop that the bus answers need.
QTEST_GUILESS_MAIN(tst_Abspielen)
#include "tst_Abspielen.moc"
