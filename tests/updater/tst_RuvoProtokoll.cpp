// Das Protokoll von RuvoSetup: Schalter, Hinweis und Kopfzeilen.
#include "updater/RuvoSetup.h"
#include "support/Protokollhindernis.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Checks how ruvo::ProtokollEinrichten and ruvo::Protokoll work together. The setup call gets the
// program folder, the command line, a time and callbacks for notices and warnings, and returns
// whether logging is on for the run. Without a "log.me" file in the folder it stays off; with one,
// a notice is reported and a header replaces any old "log.txt", and later ProtokollSchreiben lines
// are appended with CRLF endings. A link, a foreign file or a pipe under "log.txt" is left as it
// was.
class tst_RuvoProtokoll : public QObject {
    Q_OBJECT

private slots:
    void ohneSchalterNichts()
    {
        QTemporaryDir ordner;
        ruvo::Protokoll protokoll(ordner.path());
        QStringList meldungen;
        // Without "log.me", setup returns false and reports nothing, and the later write also
        // returns false, so no "log.txt" may appear.
        QVERIFY(!ruvo::ProtokollEinrichten(protokoll, ordner.path(), {}, QDateTime::currentDateTime(),
                                           [&](const QString& t) { meldungen << t; }));
        QVERIFY(meldungen.isEmpty());
        QVERIFY(!protokoll.ProtokollSchreiben(QStringLiteral("Main: Update erfolgreich"), false));
        QVERIFY(!QFile::exists(ordner.filePath(QStringLiteral("log.txt"))));
    }

    void kopfOhneBetriebssystemZeile()
    {
        QTemporaryDir ordner;
        // An empty "log.me" is enough to switch logging on; the old "log.txt" content must be
        // gone, since the expected text below starts with the header.
        QFile(ordner.filePath(QStringLiteral("log.me"))).open(QIODevice::WriteOnly);
        QFile alt(ordner.filePath(QStringLiteral("log.txt")));
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alter Inhalt\r\n");
        alt.close();

        ruvo::Protokoll protokoll(ordner.path());
        QStringList meldungen;
        // A fixed time keeps the header predictable: 24 December 2003, 9:05:07 shows up as
        // "24.12.2003 09:05:07", day first and every field zero-padded.
        const QDateTime jetzt(QDate(2003, 12, 24), QTime(9, 5, 7));
        // The command line keeps its quotes, and the header repeats it unchanged as
        // "Anwendungs-Parameter".
        QVERIFY(ruvo::ProtokollEinrichten(protokoll, ordner.path(), QStringLiteral("\"/opt/prog/neu\""), jetzt,
                                          [&](const QString& t) { meldungen << t; }));
        protokoll.ProtokollSchreiben(QStringLiteral("Main: Update erfolgreich"), false);

        QCOMPARE(meldungen.size(), 1);
        QVERIFY(meldungen[0].startsWith(QStringLiteral("Es wurde eine Datei mit dem Namen 'log.me' im Programm-Ordner gefunden.\n\n")));

        QFile log(ordner.filePath(QStringLiteral("log.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Header, folder path, command line and the version built from the three ruvo constants,
        // then the single action line, all ending in CRLF.
        const QString erwartet = QStringLiteral(
            "tabulon - Update-Setup-Protokolldatei vom 24.12.2003 09:05:07\r\n\r\n"
            "Es folgen System-Informationen...\r\n"
            "Anwendungs-Pfad: %1\r\n"
            "Anwendungs-Parameter: \"/opt/prog/neu\"\r\n"
            "Anwendungs-Version: %2.%3.%4\r\n\r\n"
            "Es folgen Aktionen...\r\n"
            "Main: Update erfolgreich\r\n")
                                     .arg(ordner.path())
                                     .arg(ruvo::VersionMajor)
                                     .arg(ruvo::VersionMinor)
                                     .arg(ruvo::VersionRevision);
        QCOMPARE(QString::fromUtf8(log.readAll()), erwartet);
    }

    // Ein "log.txt", das auf eine fremde, schreibgeschützte Datei verweist:
    // der Beginn ersetzt den Verweis nicht, sagt es nach dem Hinweis, und das
    // Protokoll bleibt für den Lauf aus; die Datei dahinter bleibt, wie sie war.
    void verweisAlsProtokollBleibtUnberuehrt()
    {
        QTemporaryDir ordner, anderswo;
        QFile(ordner.filePath(QStringLiteral("log.me"))).open(QIODevice::WriteOnly);
        const QString fremd = anderswo.filePath(QStringLiteral("fremd.txt"));
        QFile f(fremd);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("fremder Inhalt\n");
        f.close();
        // Read-only target; its mode is checked afterwards to be still 0444, so setup must not
        // change it.
        QVERIFY(::chmod(QFile::encodeName(fremd).constData(), 0444) == 0);
        const QString log = ordner.filePath(QStringLiteral("log.txt"));
        QVERIFY(QFile::link(fremd, log));

        ruvo::Protokoll protokoll(ordner.path());
        QStringList hinweise, warnungen;
        // The second callback collects warnings; setup returns false here even though "log.me"
        // exists.
        QVERIFY(!ruvo::ProtokollEinrichten(
            protokoll, ordner.path(), {}, QDateTime::currentDateTime(), [&](const QString& t) { hinweise << t; },
            [&](const QString& t) { warnungen << t; }));
        QVERIFY(!protokoll.ProtokollSchreiben(QStringLiteral("Main: Update erfolgreich"), false));

        QCOMPARE(hinweise.size(), 1);
        // The warning joins a fixed sentence with the reason that ProtokollHindernisGrund builds
        // for "Verweis" at this path.
        QCOMPARE(warnungen, QStringList{"Eine Protokolldatei konnte nicht erstellt werden.\n"
                                        + ProtokollHindernisGrund(QStringLiteral("Verweis"), log)});
        // Die Rechte der Datei selbst: QFile::permissions zeigte für root immer "schreibbar".
        struct stat st {};
        // stat follows the link, so this reads the target's own mode bits rather than the link's.
        QVERIFY(::stat(QFile::encodeName(fremd).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("fremder Inhalt\n"));
        // The link itself is still there and still points to the same target.
        QCOMPARE(QFileInfo(log).symLinkTarget(), fremd);
    }

    // Ein Verweis, eine fremde Datei oder eine Pipe unter "log.txt" bekommt
    // keine Zeile und bleibt, wie sie ist, und nichts wartet; beim Beginn
    // bleibt das Protokoll für den Lauf aus, sonst geht es danach weiter.
    void nurEineGewoehnlicheDateiUnterDemNamen_data() { ProtokollHindernisFälle(); }
    void nurEineGewoehnlicheDateiUnterDemNamen()
    {
        // hindernis names the kind of obstacle; beginn says whether it meets the header write or a
        // later write.
        QFETCH(QString, hindernis);
        QFETCH(bool, beginn);
        if (!ProtokollHindernisMöglich(hindernis))
            QSKIP("Eine Datei eines anderen Besitzers legt nur root an.");
        QTemporaryDir ordner;
        ruvo::Protokoll protokoll(ordner.path());
        const QString log = ordner.filePath(QStringLiteral("log.txt"));
        // For the later case, a header write first turns logging on and creates "log.txt", which
        // is then removed so the obstacle can take its name.
        if (!beginn) {
            QVERIFY(protokoll.ProtokollSchreiben(QStringLiteral("Kopf"), true));
            QVERIFY(QFile::remove(log));
        }
        // Was jeder Beginn als Grund für die Warnung hinterließ.
        QStringList gründe;
        ProtokollHindernisPrüfen(hindernis, log, beginn,
            [&] {
                // The header flag follows beginn, and only beginning writes record the protocol's
                // fehler() text.
                const bool geschrieben = protokoll.ProtokollSchreiben(QStringLiteral("Zeile"), beginn);
                if (beginn)
                    gründe << protokoll.fehler();
                return geschrieben;
            },
            [&] { return protokoll.ProtokollSchreiben(QStringLiteral("Zeile"), false); });
        // With beginn, the recorded reasons must be the obstacle's reason followed by an empty
        // string; without it, none are recorded.
        const QStringList erwartet
            = beginn ? QStringList{ProtokollHindernisGrund(hindernis, log), QString()} : QStringList();
        // If the helper already failed, the comparison is skipped so that the first failure is the
        // one reported.
        if (!QTest::currentTestFailed())
            QCOMPARE(gründe, erwartet);
    }

    void versteckteDateiZaehltNicht()
    {
        QTemporaryDir ordner;
        const QString versteckt = ordner.filePath(QStringLiteral(".tabulon"));
        QFile(versteckt).open(QIODevice::WriteOnly);
        // DateiExistiert is false for a dot-named file, for the folder with a trailing slash and
        // for the folder itself.
        QVERIFY(!ruvo::DateiExistiert(versteckt));
        QVERIFY(!ruvo::DateiExistiert(ordner.path() + QLatin1Char('/')));
        QVERIFY(!ruvo::DateiExistiert(ordner.path()));
        // PfadZurückgeben drops the last component: "/opt/prog/neu" gives "/opt/prog", and a bare
        // name with no slash gives an empty string.
        QCOMPARE(ruvo::PfadZurückgeben(QStringLiteral("/opt/prog/neu")), QStringLiteral("/opt/prog"));
        QCOMPARE(ruvo::PfadZurückgeben(QStringLiteral("neu")), QString());
    }
};

QTEST_GUILESS_MAIN(tst_RuvoProtokoll)
#include "tst_RuvoProtokoll.moc"
