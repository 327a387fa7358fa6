// Das Diagnoseprotokoll: Schalter "log.me", Kopfzeilen, Anhängen, Fehler.
#include "common/Protokoll.h"
#include "platform/System.h"
#include "support/OhneRoot.h"
#include "support/Protokollhindernis.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <unistd.h>

static QByteArray Inhalt(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Der Hinweis nennt, wo "log.me" lag und in welchem Ordner "log.txt" entsteht.
static QString HinweisText(const QString& fundort, const QString& ordner)
{
    return QStringLiteral("Es wurde eine Datei mit dem Namen 'log.me' im ") + fundort
        + QStringLiteral(" gefunden.\n\nProgramm-Aktionen werden nun in der Protokolldatei 'log.txt' im Ordner '")
        + ordner
        + QStringLiteral("' gespeichert.\nVersenden Sie diese Datei bei Fehlern zusammen mit einer "
                         "Fehler-Beschreibung an den Programm-Autor.");
}

class tst_Protokoll : public QObject {
    Q_OBJECT

private slots:
    void ohneSchalterWirdNichtsGeschrieben()
    {
        TestUmgebung u;
        const QByteArray alt = "altes Protokoll\r\n";
        const QString log = u.datei(QStringLiteral("log.txt"), alt);

        // Vor der Entscheidung schreibt das Protokoll ebenso wenig wie danach.
        QVERIFY(!ProtokollSchreiben(u.p, QStringLiteral("Main: vorher"), false));
        ProtokollEinrichten(u.p);
        QCOMPARE(u.p.protokoll.ProtokollStatus, qint16(-1));
        QVERIFY(!ProtokollSchreiben(u.p, QStringLiteral("Main: Variablen vorbereiten 24.12.2003 10:00:00"), false));
        QVERIFY(u.ui.meldungen.isEmpty());
        QCOMPARE(Inhalt(log), alt);
    }

    void kopfzeilen_data()
    {
        QTest::addColumn<bool>("altesLog");
        QTest::addColumn<bool>("schreibgeschützt");
        QTest::addColumn<QString>("parameter");
        QTest::newRow("erster Start ohne Befehlszeile") << false << false << QString();
        QTest::newRow("altes schreibgeschütztes Protokoll wird ersetzt") << true << true << QString();
        QTest::newRow("Befehlszeile mit Anführungszeichen") << true << false
                                                           << QStringLiteral("\"/home/anna/Meine Lieder.kdx\"");
    }
    void kopfzeilen()
    {
        QFETCH(bool, altesLog);
        QFETCH(bool, schreibgeschützt);
        QFETCH(QString, parameter);
        TestUmgebung u;
        u.p.anwendung.titel = QStringLiteral("tabulon");
        u.p.anwendung.major = 3;
        u.p.anwendung.minor = 12;
        u.p.anwendung.revision = 7;
        u.p.anwendung.parameter = parameter;
        u.datei(QStringLiteral("log.me"), "wird nie gelesen");
        const QString log = u.pfad(QStringLiteral("log.txt"));
        if (altesLog) {
            u.datei(QStringLiteral("log.txt"), "Zeile aus dem letzten Lauf\r\n");
            if (schreibgeschützt)
                QVERIFY(QFile::setPermissions(log, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }

        ProtokollEinrichten(u.p);

        QCOMPARE(u.ui.meldungen.size(), 1);
        QCOMPARE(u.ui.meldungen[0].text, HinweisText(QStringLiteral("Programm-Ordner"), u.p.schreibOrdner()));
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        QCOMPARE(u.ui.meldungen[0].knöpfe, MeldungsKnöpfe::Ok);
        QCOMPARE(u.ui.meldungen[0].titel, QStringLiteral("tabulon"));
        QVERIFY(u.p.protokoll.ProtokollStatus > 0);

        const QString erwartet = QStringLiteral("tabulon-Protokolldatei vom 24.12.2003 10:00:00\r\n"
                                                "\r\n"
                                                "Es folgen System-Informationen...\r\n")
                                 + QStringLiteral("Betriebssystem: ") + BetriebssystemText() + QStringLiteral("\r\n")
                                 + QStringLiteral("Anwendungs-Pfad: ") + u.p.programmOrdner + QStringLiteral("\r\n")
                                 + QStringLiteral("Anwendungs-Parameter: ") + parameter + QStringLiteral("\r\n")
                                 + QStringLiteral("Anwendungs-Version: 3.12.7\r\n"
                                                  "\r\n"
                                                  "Es folgen Aktionen...\r\n");
        QCOMPARE(QString::fromUtf8(Inhalt(log)), erwartet);
        QVERIFY(WindowsVersionLesen().startsWith(QStringLiteral("Linux ")));

        // Jede weitere Zeile kommt ans Ende, mit CR LF.
        QVERIFY(ProtokollSchreiben(u.p, QStringLiteral("Main: Variablen vorbereiten 24.12.2003 10:00:00"), false));
        QVERIFY(Inhalt(log).endsWith("Es folgen Aktionen...\r\nMain: Variablen vorbereiten 24.12.2003 10:00:00\r\n"));
    }

    // "log.me" zählt neben dem Programm und im Datenordner; "log.txt" entsteht
    // immer im Datenordner, auch wenn der Programmordner beschreibbar ist.
    void protokollImDatenordner_data()
    {
        QTest::addColumn<bool>("schalterImDatenordner");
        QTest::newRow("log.me neben dem Programm") << false;
        QTest::newRow("log.me im Datenordner") << true;
    }
    void protokollImDatenordner()
    {
        QFETCH(bool, schalterImDatenordner);
        TestUmgebung u;
        u.p.datenOrdner = u.pfad(QStringLiteral("share/tabulon"));
        u.datei(schalterImDatenordner ? QStringLiteral("share/tabulon/log.me") : QStringLiteral("log.me"));

        ProtokollEinrichten(u.p);

        QVERIFY(u.p.protokoll.ProtokollStatus > 0);
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{HinweisText(schalterImDatenordner ? QStringLiteral("Daten-Ordner")
                                                               : QStringLiteral("Programm-Ordner"),
                                         u.p.datenOrdner)});
        QVERIFY(Inhalt(u.p.datenOrdner + QStringLiteral("/log.txt")).contains("Es folgen Aktionen...\r\n"));
        QVERIFY(!QFile::exists(u.pfad(QStringLiteral("log.txt"))));
    }

    void zeilenAnhaengen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("zeilen");
        QTest::newRow("Zeilenumbrüche im Text bleiben, CR LF nur am Ende")
            << QStringLiteral("Erste\nZweite\r\nDritte") << QByteArray("Erste\nZweite\r\nDritte\r\n");
        QTest::newRow("Umlaute in UTF-8") << QStringLiteral("DateiLaden: Größe äöü ß")
                                          << QByteArray("DateiLaden: Gr\xc3\xb6\xc3\x9f" "e \xc3\xa4\xc3\xb6\xc3\xbc \xc3\x9f\r\n");
        QTest::newRow("leerer Text gibt eine leere Zeile") << QString() << QByteArray("\r\n");
    }
    void zeilenAnhaengen()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, zeilen);
        TestUmgebung u;
        u.p.protokoll.ProtokollStatus = 1;
        const QByteArray vorher = "Es folgen Aktionen...\r\n";
        const QString log = u.datei(QStringLiteral("log.txt"), vorher);
        QVERIFY(ProtokollSchreiben(u.p, text, false));
        QCOMPARE(Inhalt(log), vorher + zeilen);
    }

    // Steht unter "log.txt" etwas anderes als ein Protokoll des Benutzers (ein
    // Verweis, etwa auf eine Datei von root, wenn root mit dem Datenordner
    // eines Benutzers läuft, eine fremde Datei, eine Pipe), entfällt die
    // Zeile ohne Warten, und es bleibt, wie es ist. Nur der Beginn sagt es,
    // und das Protokoll bleibt dann für den Lauf aus.
    void nurEineGewoehnlicheDateiUnterDemNamen_data() { ProtokollHindernisFälle(); }
    void nurEineGewoehnlicheDateiUnterDemNamen()
    {
        QFETCH(QString, hindernis);
        QFETCH(bool, beginn);
        if (!ProtokollHindernisMöglich(hindernis))
            QSKIP("Eine Datei eines anderen Besitzers legt nur root an.");
        TestUmgebung u;
        u.p.protokoll.ProtokollStatus = beginn ? 0 : 1;
        const QString log = u.p.schreibOrdner() + QStringLiteral("/log.txt");
        ProtokollHindernisPrüfen(hindernis, log, beginn,
            [&] { return ProtokollSchreiben(u.p, QStringLiteral("Zeile"), beginn); },
            [&] { return ProtokollSchreiben(u.p, QStringLiteral("Zeile"), false); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(u.ui.meldungsTexte(),
                 beginn ? QStringList{"Eine Protokolldatei konnte nicht erstellt werden.\n"
                                      + ProtokollHindernisGrund(hindernis, log)}
                        : QStringList());
        if (beginn)
            QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
    }

    void nichtSchreibbaresProtokollSchweigt()
    {
        TestUmgebung u;
        u.p.protokoll.ProtokollStatus = 1;
        // Ein Ordner an der Stelle der Datei: öffnen scheitert.
        QVERIFY(QDir(u.p.programmOrdner).mkdir(QStringLiteral("log.txt")));
        QVERIFY(!ProtokollSchreiben(u.p, QStringLiteral("Main: Fenster anzeigen 24.12.2003 10:00:00"), false));
        QVERIFY(u.ui.meldungen.isEmpty());
        QVERIFY(u.p.protokoll.ProtokollStatus > 0);  // der nächste Aufruf versucht es wieder

        // Nur die erste Kopfzeile meldet den Fehler, und der Ordner bleibt.
        QVERIFY(!ProtokollSchreiben(u.p, QStringLiteral("tabulon-Protokolldatei vom 24.12.2003 10:00:00\r\n"), true));
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{"Eine Protokolldatei konnte nicht erstellt werden.\nUnter dem Namen '" + u.p.programmOrdner
                             + "/log.txt' steht keine gewöhnliche Datei, sondern ein Ordner (Fehler 75).\n\nWas dort "
                               "steht, bleibt unverändert; in diesem Lauf wird kein Protokoll geschrieben."});
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QVERIFY(QFileInfo(u.p.programmOrdner + QStringLiteral("/log.txt")).isDir());
    }

    // Ein altes Protokoll des Benutzers beginnt neu über die Datei selbst,
    // nicht über ihren Namen: auch schreibgeschützt in einem Ordner, in dem
    // der Benutzer nichts löschen darf, und danach privat.
    void altesProtokollBeginntNeu()
    {
        const auto prüfung = [] {
            QVERIFY(::geteuid() != 0);
            TestUmgebung u;
            u.datei(QStringLiteral("log.me"));
            const QString log = u.datei(QStringLiteral("log.txt"), "Zeile aus dem letzten Lauf\r\n");
            QVERIFY(::chmod(QFile::encodeName(log).constData(), 0444) == 0);
            const QString knoten = KnotenText(log).section(u' ', -1);  // noch vor dem Sperren des Ordners
            const auto rechte = QFile::permissions(u.p.programmOrdner);
            QVERIFY(QFile::setPermissions(u.p.programmOrdner, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            u.p.datenOrdner = u.p.programmOrdner;

            ProtokollEinrichten(u.p);
            QFile::setPermissions(u.p.programmOrdner, rechte);

            QCOMPARE(u.ui.meldungsTexte(), QStringList{HinweisText(QStringLiteral("Programm-Ordner"), u.p.programmOrdner)});
            QVERIFY(u.p.protokoll.ProtokollStatus > 0);
            const QByteArray neu = Inhalt(log);
            QVERIFY(neu.startsWith(u.p.anwendung.titel.toUtf8() + "-Protokolldatei vom 24.12.2003 10:00:00\r\n"));
            QVERIFY(!neu.contains("letzten Lauf"));
            QCOMPARE(KnotenText(log).section(u' ', -1), knoten);
            QCOMPARE(QFile::permissions(log), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                  | QFileDevice::WriteUser);
        };
        QVERIFY2(OhneRoot(prüfung), "ohne die Rechte von root");
    }
};

QTEST_GUILESS_MAIN(tst_Protokoll)
#include "tst_Protokoll.moc"
