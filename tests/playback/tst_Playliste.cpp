// Die temporäre Playliste: ihre Zeilen, die Übergabe an den Player, eine
// eigene Datei je Übergabe in einem privaten Ordner, und was übersprungen wird.
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "index/Wechselmedien.h"
#include "playback/PlayerZustand.h"
#include "playback/Playliste.h"
#include "search/SuchIndex.h"
#include "support/Dateihilfen.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <unistd.h>

// Drives PlaylisteStarten, PlaylisteEintragSchreiben and PlaylisteÜbergeben in the order start,
// write, hand over. Launches are checked through the recording fake shell, and files are checked
// in the playlist folder.
class tst_Playliste : public QObject {
    Q_OBJECT

    struct Umgebung {
        TestUmgebung t;
        QString player;
        Umgebung()
        {
            // t.datei yields a path whose file exists, unlike t.pfad, which the tests use for
            // missing files.
            player = t.datei(QStringLiteral("bin/player"));
            auto& e = t.p.einstellungen;
            e.strEinstellungenWinampPfad = player;
            // Every launch passes this switch before the playlist path, unless it is cleared.
            e.strEinstellungenWinampParameterHinzufügen = QStringLiteral("--enqueue");
            // 1 selects the extended playlist with an #EXTM3U header and #EXTINF lines.
            e.intEinstellungenPlaylistFürWinamp = 1;
            // The playlist folder is not created here. The folder tests decide what already lies
            // at this path.
            t.p.player.playlistenOrdner = ordner();
        }
        QString ordner() const { return t.pfad(QStringLiteral("listen")); }
        // Ein Lied mit ID3v1-Tag, dessen Datei es gibt.
        qint32 lied(const QString& name, qint32 dauer, const QString& interpret, const QString& titel)
        {
            // Adds the entry with its ID3v1 tag, then sets a duration. A duration of 0 suppresses
            // the #EXTINF line.
            const qint32 n = LiedAnhängen(t.p, t.datei(name), interpret, titel);
            t.p.index.IndexEintrag[n].Header_Dauer = dauer;
            return n;
        }
        QStringList listen() const
        {
            // Only .m3u files, sorted by name, so counts ignore other files.
            return QDir(ordner()).entryList({QStringLiteral("*.m3u")}, QDir::Files, QDir::Name);
        }
        QByteArray inhalt(const QString& liste) const
        {
            QFile f(liste);
            // A missing file yields "(fehlt)", so the content comparison fails visibly instead of
            // matching an empty list.
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
        }
    };

    static Feld<qint32> Einträge(std::initializer_list<qint32> nummern) { return Feld<qint32>(nummern); }

private slots:
    void zeilen_data()
    {
        QTest::addColumn<bool>("erweitert");
        QTest::addColumn<int>("dauer");
        QTest::addColumn<int>("v1Zustand");
        QTest::addColumn<QString>("interpret");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QByteArray>("zeilen");
        // The extended form is "#EXTINF:<duration>,<artist> - <title>" followed by the path. Every
        // line ends in CRLF.
        QTest::newRow("mit Länge und Tag") << true << 215 << 1 << "A" << "B" << QByteArray("#EXTINF:215,A - B\r\n/m/a.mp3\r\n");
        QTest::newRow("einfache Liste: nur der Pfad") << false << 215 << 1 << "A" << "B" << QByteArray("/m/a.mp3\r\n");
        QTest::newRow("Länge 0") << true << 0 << 1 << "A" << "B" << QByteArray("/m/a.mp3\r\n");
        // ID3v1 state 2 is not a read tag, so only the path line is written, although a duration
        // is set.
        QTest::newRow("ID3v1 nicht gefunden") << true << 215 << 2 << "A" << "B" << QByteArray("/m/a.mp3\r\n");
        // CRLF and LF each become one space, so "A\r\nB" turns into "A B". A break inside the tag
        // cannot split the line.
        QTest::newRow("Zeilenumbrüche im Tag fallen weg")
            << true << 3 << 1 << "A\r\nB" << "T\nX" << QByteArray("#EXTINF:3,A B - T X\r\n/m/a.mp3\r\n");
        // The tag texts are written as UTF-8 bytes.
        QTest::newRow("UTF-8") << true << 1 << 1 << "Ärzte" << "Schrei" << QByteArray("#EXTINF:1,\xc3\x84rzte - Schrei\r\n/m/a.mp3\r\n");
    }
    void zeilen()
    {
        QFETCH(bool, erweitert);
        QFETCH(int, dauer);
        QFETCH(int, v1Zustand);
        QFETCH(QString, interpret);
        QFETCH(QString, titel);
        QFETCH(QByteArray, zeilen);
        IndexEintrag e;
        e.Header_Dauer = dauer;
        e.TAG_Gelesen[0] = quint8(v1Zustand);
        e.Tag_ID3v1_Interpret = interpret;
        e.Tag_ID3v1_Titel = titel;
        QCOMPARE(PlaylisteZeilen(QStringLiteral("/m/a.mp3"), e, erweitert), zeilen);
    }

    void startenSchreibenUebergeben_data()
    {
        QTest::addColumn<int>("erweitert");
        QTest::addColumn<bool>("perBefehlszeile");
        QTest::newRow("erweitert, Befehlszeile") << 1 << true;
        QTest::newRow("einfach, über die Shell") << 0 << false;
    }
    void startenSchreibenUebergeben()
    {
        QFETCH(int, erweitert);
        QFETCH(bool, perBefehlszeile);
        Umgebung u;
        auto& p = u.t.p;
        p.einstellungen.intEinstellungenPlaylistFürWinamp = qint16(erweitert);
        const qint32 a = u.lied(QStringLiteral("m/a.mp3"), 215, QStringLiteral("A"), QStringLiteral("B"));
        // The path is built but no file is created, so this entry must be skipped.
        const qint32 fehlt = LiedAnhängen(p, u.t.pfad(QStringLiteral("m/fehlt.mp3")), QStringLiteral("X"), QStringLiteral("Y"));
        const qint32 c = u.lied(QStringLiteral("m/c.mp3"), 0, QStringLiteral("C"), QStringLiteral("D"));
        // Preset to -1 so the test can see that PlaylisteStarten resets the skip-all flag to 0.
        p.wechselmedien.NichtVerfügbarAlleÜberspringen = -1;

        QVERIFY(PlaylisteStarten(p));
        QCOMPARE(p.wechselmedien.NichtVerfügbarAlleÜberspringen, qint16(0));
        const Feld<qint32> liste = Einträge({a, fehlt, c});
        // Positions in the list count from 1. Position 2 is the missing file, and position 4 lies
        // past the end, so both return false.
        QVERIFY(PlaylisteEintragSchreiben(p, liste, 1));
        QVERIFY(!PlaylisteEintragSchreiben(p, liste, 2));
        QVERIFY(PlaylisteEintragSchreiben(p, liste, 3));
        QVERIFY(!PlaylisteEintragSchreiben(p, liste, 4));
        QVERIFY(PlaylisteÜbergeben(p, perBefehlszeile));

        QCOMPARE(u.listen().size(), 1);
        const QString datei = u.ordner() + QLatin1Char('/') + u.listen().first();
        const QByteArray pfadA = p.index.IndexPfade[a].toUtf8(), pfadC = p.index.IndexPfade[c].toUtf8();
        // Only the extended list has the header, and c, with duration 0, gets no #EXTINF line. The
        // missing file leaves no line.
        QCOMPARE(u.inhalt(datei), erweitert ? "#EXTM3U\r\n#EXTINF:215,A - B\r\n" + pfadA + "\r\n" + pfadC + "\r\n"
                                            : pfadA + "\r\n" + pfadC + "\r\n");
        QCOMPARE(u.t.shell.gestartet.size(), 1);
        QCOMPARE(u.t.shell.gestartet[0].programm, u.player);
        // The player gets the switch and then the absolute path of the new list, once per
        // handover.
        QCOMPARE(u.t.shell.gestartet[0].argumente, (QStringList{"--enqueue", datei}));
        // The status line names the player by its file name, without the folder.
        QCOMPARE(u.t.ui.statusMeldungen, QStringList{"Dateien in Playlist bei 'player'"});
        // Nach der Übergabe ist keine Liste mehr offen.
        QVERIFY(!PlaylisteEintragSchreiben(p, liste, 1));
        QVERIFY(!PlaylisteÜbergeben(p, perBefehlszeile));
        QCOMPARE(u.t.shell.gestartet.size(), 1);
    }

    void leererSchalterNurDieListe()
    {
        Umgebung u;
        // An empty switch must not become an empty argument, so only the list path is passed.
        u.t.p.einstellungen.strEinstellungenWinampParameterHinzufügen.clear();
        QVERIFY(PlaylisteStarten(u.t.p));
        QVERIFY(PlaylisteÜbergeben(u.t.p, true));
        QCOMPARE(u.t.shell.gestartet.size(), 1);
        QCOMPARE(u.t.shell.gestartet[0].argumente, QStringList{u.ordner() + QLatin1Char('/') + u.listen().first()});
    }

    void pfadMitZeilenumbruchWirdUebersprungen()
    {
        Umgebung u;
        const qint32 n = u.lied(QStringLiteral("m/zwei\nzeilen.mp3"), 10, QStringLiteral("A"), QStringLiteral("B"));
        // The file exists, so only the line break in the path stops it from being written.
        QVERIFY(QFile::exists(u.t.p.index.IndexPfade[n]));
        QVERIFY(PlaylisteStarten(u.t.p));
        QVERIFY(!PlaylisteEintragSchreiben(u.t.p, Einträge({n}), 1));
        QVERIFY(PlaylisteÜbergeben(u.t.p, true));
        // The list keeps just its header.
        QCOMPARE(u.inhalt(u.ordner() + QLatin1Char('/') + u.listen().first()), QByteArray("#EXTM3U\r\n"));
    }

    void jedeUebergabeEigeneDatei()
    {
        Umgebung u;
        auto& p = u.t.p;
        const qint32 a = u.lied(QStringLiteral("m/a.mp3"), 0, {}, {});
        const qint32 b = u.lied(QStringLiteral("m/b.mp3"), 0, {}, {});
        QVERIFY(PlaylisteStarten(p));
        QVERIFY(PlaylisteEintragSchreiben(p, Einträge({a}), 1));
        QVERIFY(PlaylisteÜbergeben(p, true));
        QVERIFY(PlaylisteStarten(p));
        QVERIFY(PlaylisteEintragSchreiben(p, Einträge({b}), 1));
        QVERIFY(PlaylisteÜbergeben(p, false));

        QCOMPARE(u.t.shell.gestartet.size(), 2);
        const QString erste = u.t.shell.gestartet[0].argumente.last(), zweite = u.t.shell.gestartet[1].argumente.last();
        // Each handover writes its own file, so the first player can still read its list after the
        // second start.
        QVERIFY(erste != zweite);
        QCOMPARE(u.inhalt(erste), "#EXTM3U\r\n" + p.index.IndexPfade[a].toUtf8() + "\r\n");
        QCOMPARE(u.inhalt(zweite), "#EXTM3U\r\n" + p.index.IndexPfade[b].toUtf8() + "\r\n");
        // Nur für den Benutzer.
        QCOMPARE(QFile::permissions(u.ordner()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    // Privat wird nur ein eigener Ordner unter dem Namen selbst, über seinen
    // Deskriptor: ein Verweis, den ein anderer dorthin stellte, behält sein
    // Ziel, wie es ist (als root sonst etwa /etc), und der Ordner eines
    // anderen Benutzers seine Rechte; in ihn schreibt das Programm keine Liste.
    void ordnerRechteNurAmEigenenOrdner_data()
    {
        QTest::addColumn<QString>("fall");
        // 0700 means the own folder was made private. 0755 means a foreign folder was left as it
        // was.
        QTest::addColumn<int>("ordnerNachher"); // -1: der Verweis bleibt
        QTest::addColumn<bool>("gestartet");
        QTest::newRow("eigener offener Ordner") << "eigen" << 0700 << true;
        QTest::newRow("Verweis auf einen anderen Ordner") << "verweis" << -1 << true;
        QTest::newRow("Ordner eines anderen Benutzers") << "anderer" << 0755 << false;
    }
    void ordnerRechteNurAmEigenenOrdner()
    {
        QFETCH(QString, fall);
        QFETCH(int, ordnerNachher);
        QFETCH(bool, gestartet);
        // Only root can hand the folder to another user with chown.
        if (fall == u"anderer" && ::geteuid() != 0)
            QSKIP("nur root legt einen Ordner für einen anderen Benutzer an");
        Umgebung u;
        const QString fremd = u.t.pfad(QStringLiteral("fremd"));
        QVERIFY(QDir().mkpath(fremd));
        QVERIFY(::chmod(QFile::encodeName(fremd).constData(), 0755) == 0);
        if (fall == u"verweis") {
            // The playlist folder path becomes a link to fremd. Its mode and target must stay
            // unchanged.
            QVERIFY(QFile::link(fremd, u.ordner()));
        } else {
            QVERIFY(QDir().mkpath(u.ordner()));
            QVERIFY(::chmod(QFile::encodeName(u.ordner()).constData(), 0755) == 0);
        }
        if (fall == u"anderer")
            QVERIFY(::chown(QFile::encodeName(u.ordner()).constData(), 65534, 65534) == 0);

        QCOMPARE(PlaylisteStarten(u.t.p), gestartet);
        QCOMPARE(PlaylisteÜbergeben(u.t.p, true), gestartet);
        if (ordnerNachher < 0)
            QVERIFY(QFileInfo(u.ordner()).isSymLink());
        else
            QCOMPARE(Rechte(u.ordner()), ordnerNachher);
        // The link target keeps 0755 in every case.
        QCOMPARE(Rechte(fremd), 0755);
        // In the link case, listen() follows the link, so the one list lies inside fremd.
        QCOMPARE(u.listen().size(), gestartet ? 1 : 0);
        QCOMPARE(u.t.shell.gestartet.size(), gestartet ? 1 : 0);
    }

    void einNeuerStartVerwirftDieOffeneListe()
    {
        Umgebung u;
        const qint32 a = u.lied(QStringLiteral("m/a.mp3"), 0, {}, {});
        QVERIFY(PlaylisteStarten(u.t.p));
        QVERIFY(PlaylisteEintragSchreiben(u.t.p, Einträge({a}), 1));
        // The second start drops entry a, so the list that is handed over contains only the
        // header.
        QVERIFY(PlaylisteStarten(u.t.p));
        QVERIFY(PlaylisteÜbergeben(u.t.p, true));
        QCOMPARE(u.inhalt(u.t.shell.gestartet[0].argumente.last()), QByteArray("#EXTM3U\r\n"));
    }

    void alteListenWerdenGeloescht()
    {
        Umgebung u;
        QDir().mkpath(u.ordner());
        const auto anlegen = [&](const QString& name, qint64 alterSekunden) {
            const QString pfad = u.ordner() + QLatin1Char('/') + name;
            QFile f(pfad);
            if (!f.open(QIODevice::WriteOnly))
                return;
            f.write("x\r\n");
            f.flush();
            // The modification time is set back, and that time is what marks a list as old.
            f.setFileTime(QDateTime::currentDateTime().addSecs(-alterSekunden), QFileDevice::FileModificationTime);
        };
        // Names with the program prefix that are two hours old are deleted. A one-minute-old one
        // stays, and the foreign name stays regardless of age.
        anlegen(QStringLiteral("tabulon-alt123.m3u"), 2 * 3600);
        anlegen(QStringLiteral("tabulon-frisch1.m3u"), 60);
        anlegen(QStringLiteral("fremd.m3u"), 2 * 3600);
        QVERIFY(PlaylisteStarten(u.t.p));
        QVERIFY(PlaylisteÜbergeben(u.t.p, true));
        const QStringList übrig = u.listen();
        QVERIFY(!übrig.contains(QStringLiteral("tabulon-alt123.m3u")));
        QVERIFY(übrig.contains(QStringLiteral("tabulon-frisch1.m3u")));
        QVERIFY(übrig.contains(QStringLiteral("fremd.m3u")));
        // The survivors plus the newly written list make 3.
        QCOMPARE(übrig.size(), 3);
    }

    void ohnePlayerprogrammEineMeldung()
    {
        Umgebung u;
        u.t.p.einstellungen.strEinstellungenWinampPfad = u.t.pfad(QStringLiteral("bin/fehlt"));
        QVERIFY(!PlaylisteStarten(u.t.p));
        QCOMPARE(u.t.ui.meldungen.size(), 1);
        QCOMPARE(u.t.ui.meldungen[0].text,
                 QStringLiteral("Die gewählte(n) Datei(en) können nicht an Ihren Audioplayer übertragen werden.\n\n"
                                "Sie benötigen einen Audioplayer für diese Funktion.\n"
                                "Bitte installieren Sie ein solches Programm und geben Sie den Programm-Pfad unter "
                                "'Optionen' an."));
        QCOMPARE(u.t.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        // No folder is created when the player is missing.
        QVERIFY(!QDir(u.ordner()).exists());
        // Without a successful start there is nothing to hand over, and nothing is launched.
        QVERIFY(!PlaylisteÜbergeben(u.t.p, true));
        QVERIFY(u.t.shell.gestartet.isEmpty());
    }

    void startFehler_data()
    {
        QTest::addColumn<bool>("perBefehlszeile");
        QTest::addColumn<int>("meldungen");
        QTest::newRow("Befehlszeile meldet") << true << 1;
        QTest::newRow("Shell schweigt") << false << 0;
    }
    void startFehler()
    {
        QFETCH(bool, perBefehlszeile);
        QFETCH(int, meldungen);
        Umgebung u;
        // The fake shell reports ENOENT for the launch, after the start itself has succeeded.
        u.t.shell.startFehler = ENOENT;
        QVERIFY(PlaylisteStarten(u.t.p));
        QVERIFY(!PlaylisteÜbergeben(u.t.p, perBefehlszeile));
        // Only the command-line path shows a message box. The shell path fails silently, and
        // neither sets a status line.
        QCOMPARE(u.t.ui.meldungen.size(), meldungen);
        QVERIFY(u.t.ui.statusMeldungen.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Playliste)
#include "tst_Playliste.moc"
