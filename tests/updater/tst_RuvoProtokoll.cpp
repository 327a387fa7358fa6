// Das Protokoll von RuvoSetup: Schalter, Hinweis und Kopfzeilen.
#include "updater/RuvoSetup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
