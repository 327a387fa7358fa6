// Die Suche nach dem Audioplayer des Desktops: Standardprogramm, Desktop-Dateien,
// ihre Exec-Zeile und der Schalter zum Anhängen an die Wiedergabeliste.
#include "common/Einstellungen.h"
#include "common/modRegistry.h"
#include "support/Dateihilfen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// Needed so a data column can carry std::optional<QString>.
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_PlayerSuche : public QObject {
    Q_OBJECT

private slots:
    // Each row builds a fake desktop in a temporary directory. It contains programs in bin,
    // optionally a .desktop file, and the ID that the default-application lookup returns for one
    // MIME type.
    void winampPfadLesen_data()
    {
        QTest::addColumn<QStringList>("programme"); // "!" davor: nicht ausführbar
        QTest::addColumn<QString>("desktopDatei"); // unter applications/
        QTest::addColumn<QString>("exec"); // %BIN% = der Programmordner
        QTest::addColumn<QString>("mimeTyp"); // für den der Desktop die Kennung nennt
        QTest::addColumn<QString>("kennung");
        QTest::addColumn<QString>("erwartet"); // Name im Programmordner, "" = keiner
        const QString m3u = QStringLiteral("audio/x-mpegurl");
        // The default application's quoted absolute Exec path, containing a space, wins over
        // audacious, which is also in bin.
        QTest::newRow("Standardprogramm mit absolutem Pfad")
            << QStringList { QStringLiteral("mein player"), QStringLiteral("audacious") }
            << QStringLiteral("meinplayer.desktop") << QStringLiteral("\"%BIN%/mein player\" --neu %U") << m3u
            << QStringLiteral("meinplayer.desktop") << QStringLiteral("mein player");
        // A bare program name in Exec is resolved through the search path and takes precedence
        // over the list of known players.
        QTest::newRow("Standardprogramm über den PATH vor der Liste")
            << QStringList { QStringLiteral("audacious"), QStringLiteral("qmmp") } << QStringLiteral("qmmp.desktop")
            << QStringLiteral("qmmp %F") << m3u << QStringLiteral("qmmp.desktop") << QStringLiteral("qmmp");
        // env and the VAR=value assignments after it are skipped to reach the program name.
        QTest::newRow("env mit Zuweisungen davor")
            << QStringList { QStringLiteral("qmmp") } << QStringLiteral("q.desktop")
            << QStringLiteral("env LANG=C QT_X=1 qmmp %F") << m3u << QStringLiteral("q.desktop")
            << QStringLiteral("qmmp");
        // A file in applications/kde/ is addressed by the ID "kde-db.desktop", with '/' replaced
        // by '-'.
        QTest::newRow("Desktop-Datei im Unterordner")
            << QStringList { QStringLiteral("deadbeef") } << QStringLiteral("kde/db.desktop")
            << QStringLiteral("deadbeef %F") << m3u << QStringLiteral("kde-db.desktop") << QStringLiteral("deadbeef");
        // Only the second MIME type asked yields an ID, so the lookup must try more than one.
        QTest::newRow("zweiter MIME-Typ")
            << QStringList { QStringLiteral("vlc") } << QStringLiteral("vlc.desktop")
            << QStringLiteral("vlc --started-from-file %U") << QStringLiteral("audio/mpegurl")
            << QStringLiteral("vlc.desktop") << QStringLiteral("vlc");
        // When the Exec program does not exist, the search falls back to known players found in
        // the search path.
        QTest::newRow("Standardprogramm fehlt, Player im PATH")
            << QStringList { QStringLiteral("mpv") } << QStringLiteral("weg.desktop") << QStringLiteral("nichtda %U")
            << m3u << QStringLiteral("weg.desktop") << QStringLiteral("mpv");
        // A flatpak launcher is not accepted as the player, even though it is executable.
        QTest::newRow("Flatpak-Starter zählt nicht")
            << QStringList { QStringLiteral("flatpak"), QStringLiteral("vlc") } << QStringLiteral("f.desktop")
            << QStringLiteral("flatpak run org.example.Player %U") << m3u << QStringLiteral("f.desktop")
            << QStringLiteral("vlc");
        // An ID containing a path is not looked up, so the fallback list decides.
        QTest::newRow("Kennung mit Pfad wird nicht gesucht")
            << QStringList { QStringLiteral("strawberry"), QStringLiteral("qmmp") } << QStringLiteral("x.desktop")
            << QStringLiteral("qmmp %F") << m3u << QStringLiteral("../applications/x.desktop")
            << QStringLiteral("strawberry");
        // With no default application, the order of the known-player list picks clementine before
        // vlc and mpv.
        QTest::newRow("Reihenfolge der bekannten Player")
            << QStringList { QStringLiteral("mpv"), QStringLiteral("vlc"), QStringLiteral("clementine") } << QString()
            << QString() << QString() << QString() << QStringLiteral("clementine");
        QTest::newRow("nicht ausführbare Datei zählt nicht")
            << QStringList { QStringLiteral("!audacious") } << QString() << QString() << QString() << QString()
            << QString();
        QTest::newRow("kein Player") << QStringList { QStringLiteral("anderes") } << QString() << QString() << QString()
                                     << QString() << QString();
    }
    void winampPfadLesen()
    {
        QFETCH(QStringList, programme);
        QFETCH(QString, desktopDatei);
        QFETCH(QString, exec);
        QFETCH(QString, mimeTyp);
        QFETCH(QString, kennung);
        QFETCH(QString, erwartet);
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        // A leading '!' is removed from the file name and makes the file non-executable.
        for (const QString& programm : programme)
            ProgrammAnlegen(bin + QLatin1Char('/') + QString(programm).remove(QLatin1Char('!')),
                !programm.startsWith(QLatin1Char('!')));
        // The file also holds a localised Exec[de] and an Exec in an action section, both
        // "falsch". Only the plain Exec of [Desktop Entry] may be used.
        if (!desktopDatei.isEmpty())
            DateiSchreiben(dir.filePath(QStringLiteral("share/applications/") + desktopDatei),
                QStringLiteral("[Desktop Entry]\nName=Player\nExec[de]=falsch\nExec=%1\n\n[Desktop Action x]\n"
                               "Exec=falsch\n")
                    .arg(QString(exec).replace(QStringLiteral("%BIN%"), bin))
                    .toUtf8());

        EinstellungenZustand e;
        QStringList gefragt;
        // Each asked MIME type is recorded, and only mimeTyp gets the ID.
        e.playerSuche.standardAnwendung = [&](const QString& mime) {
            gefragt << mime;
            return mime == mimeTyp ? kennung : QString();
        };
        // The first data folder and the first search-path entry do not exist, so the search must
        // move past them.
        e.playerSuche.datenOrdner = { dir.filePath(QStringLiteral("leer")), dir.filePath(QStringLiteral("share")) };
        e.playerSuche.suchPfad = { dir.filePath(QStringLiteral("leer")), bin };
        QCOMPARE(WinampPfadLesen(e), erwartet.isEmpty() ? QString() : bin + QLatin1Char('/') + erwartet);
        // audio/x-mpegurl must be the first MIME type asked.
        QCOMPARE(gefragt.value(0), QStringLiteral("audio/x-mpegurl"));
    }

    // Exec splitting drops field codes and honours double quotes with backslash escapes for ", $
    // and \. It turns %% into % and collapses repeated spaces. An unclosed quote yields an empty
    // list.
    void desktopExecZerlegen_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("argumente");
        QTest::newRow("Feldcodes fallen weg") << QStringLiteral("audacious -e %F") << QStringList { "audacious", "-e" };
        QTest::newRow("Pfad in Anführungszeichen")
            << QStringLiteral("\"/opt/Mein Player/play\" --x %U") << QStringList { "/opt/Mein Player/play", "--x" };
        QTest::newRow("Maskierung in Anführungszeichen")
            << QStringLiteral("\"a \\\"b\\\" \\$c\\\\\"") << QStringList { "a \"b\" $c\\" };
        QTest::newRow("doppeltes Prozentzeichen")
            << QStringLiteral("prog 100%%  x") << QStringList { "prog", "100%", "x" };
        QTest::newRow("offenes Anführungszeichen") << QStringLiteral("\"prog %U") << QStringList {};
        QTest::newRow("leer") << QString() << QStringList {};
    }
    void desktopExecZerlegen()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, argumente);
        QCOMPARE(DesktopExecZerlegen(exec), argumente);
    }

    // The enqueue switch is chosen by program name, even without a directory part. mpv is known
    // but has no switch, which gives an empty string. vlc-wrapper is not treated as vlc and gives
    // nullopt.
    void playerHinzufuegenParameter_data()
    {
        QTest::addColumn<QString>("programm");
        QTest::addColumn<std::optional<QString>>("schalter");
        QTest::newRow("audacious") << QStringLiteral("/usr/bin/audacious")
                                   << std::optional(QStringLiteral("--enqueue"));
        QTest::newRow("vlc") << QStringLiteral("/usr/bin/vlc") << std::optional(QStringLiteral("--playlist-enqueue"));
        QTest::newRow("strawberry") << QStringLiteral("strawberry") << std::optional(QStringLiteral("--append"));
        QTest::newRow("mpv hat keinen") << QStringLiteral("/usr/bin/mpv") << std::optional(QString());
        QTest::newRow("unbekannt") << QStringLiteral("/usr/bin/vlc-wrapper") << std::optional<QString>();
    }
    void playerHinzufuegenParameter()
    {
        QFETCH(QString, programm);
        QFETCH(std::optional<QString>, schalter);
        QCOMPARE(PlayerHinzufügenParameter(programm), schalter);
    }
};

QTEST_GUILESS_MAIN(tst_PlayerSuche)
#include "tst_PlayerSuche.moc"
