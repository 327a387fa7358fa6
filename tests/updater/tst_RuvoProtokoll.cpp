// Das Protokoll von RuvoSetup: Schalter, Hinweis und Kopfzeilen.
#include "updater/RuvoSetup.h"
#include "support/Protokollhindernis.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class tst_RuvoProtokoll : public QObject {
    Q_OBJECT

private slots:
    void ohneSchalterNichts()
    {
        QTemporaryDir ordner;
        ruvo::Protokoll protokoll(ordner.path());
        QStringList meldungen;
        QVERIFY(!ruvo::ProtokollEinrichten(protokoll, ordner.path(), {}, QDateTime::currentDateTime(),
                                           [&](const QString& t) { meldungen << t; }));
        QVERIFY(meldungen.isEmpty());
        QVERIFY(!protokoll.ProtokollSchreiben(QStringLiteral("Main: Update erfolgreich"), false));
        QVERIFY(!QFile::exists(ordner.filePath(QStringLiteral("log.txt"))));
    }

    void kopfOhneBetriebssystemZeile()
    {
        QTemporaryDir ordner;
        QFile(ordner.filePath(QStringLiteral("log.me"))).open(QIODevice::WriteOnly);
        QFile alt(ordner.filePath(QStringLiteral("log.txt")));
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alter Inhalt\r\n");
        alt.close();

        ruvo::Protokoll protokoll(ordner.path());
        QStringList meldungen;
        const QDateTime jetzt(QDate(2003, 12, 24), QTime(9, 5, 7));
        QVERIFY(ruvo::ProtokollEinrichten(protokoll, ordner.path(), QStringLiteral("\"/opt/prog/neu\""), jetzt,
                                          [&](const QString& t) { meldungen << t; }));
        protokoll.ProtokollSchreiben(QStringLiteral("Main: Update erfolgreich"), false);

        QCOMPARE(meldungen.size(), 1);
        QVERIFY(meldungen[0].startsWith(QStringLiteral("Es wurde eine Datei mit dem Namen 'log.me' im Programm-Ordner gefunden.\n\n")));

        QFile log(ordner.filePath(QStringLiteral("log.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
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
    // das neue Protokoll ersetzt den Verweis, die Datei dahinter bleibt, wie sie war.
    void verweisAlsProtokollBleibtUnberuehrt()
    {
        QTemporaryDir ordner, anderswo;
        QFile(ordner.filePath(QStringLiteral("log.me"))).open(QIODevice::WriteOnly);
        const QString fremd = anderswo.filePath(QStringLiteral("fremd.txt"));
        QFile f(fremd);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("fremder Inhalt\n");
        f.close();
        QVERIFY(::chmod(QFile::encodeName(fremd).constData(), 0444) == 0);
        const QString log = ordner.filePath(QStringLiteral("log.txt"));
        QVERIFY(QFile::link(fremd, log));

        ruvo::Protokoll protokoll(ordner.path());
        QVERIFY(ruvo::ProtokollEinrichten(protokoll, ordner.path(), {}, QDateTime::currentDateTime(),
                                          [](const QString&) {}));

        // Die Rechte der Datei selbst: QFile::permissions zeigte für root immer "schreibbar".
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(fremd).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("fremder Inhalt\n"));
        QVERIFY(!QFileInfo(log).isSymLink());
        QVERIFY(QFileInfo(log).size() > 0);
    }

    // Ein Verweis oder eine Pipe, die während des Laufs unter "log.txt"
    // erscheint, bekommt keine Zeile, und nichts wartet; danach geht es weiter.
    void nurEineGewoehnlicheDateiUnterDemNamen_data() { ProtokollHindernisFälle(); }
    void nurEineGewoehnlicheDateiUnterDemNamen()
    {
        QFETCH(QString, hindernis);
        QTemporaryDir ordner;
        ruvo::Protokoll protokoll(ordner.path());
        QVERIFY(protokoll.ProtokollSchreiben(QStringLiteral("Kopf"), true));
        const QString log = ordner.filePath(QStringLiteral("log.txt"));
        QVERIFY(QFile::remove(log));
        ProtokollHindernisPrüfen(
            hindernis, log, [&] { return protokoll.ProtokollSchreiben(QStringLiteral("Zeile"), false); });
    }

    void versteckteDateiZaehltNicht()
    {
        QTemporaryDir ordner;
        const QString versteckt = ordner.filePath(QStringLiteral(".tabulon"));
        QFile(versteckt).open(QIODevice::WriteOnly);
        QVERIFY(!ruvo::DateiExistiert(versteckt));
        QVERIFY(!ruvo::DateiExistiert(ordner.path() + QLatin1Char('/')));
        QVERIFY(!ruvo::DateiExistiert(ordner.path()));
        QCOMPARE(ruvo::PfadZurückgeben(QStringLiteral("/opt/prog/neu")), QStringLiteral("/opt/prog"));
        QCOMPARE(ruvo::PfadZurückgeben(QStringLiteral("neu")), QString());
    }
};

QTEST_GUILESS_MAIN(tst_RuvoProtokoll)
#include "tst_RuvoProtokoll.moc"
