// Ein Lauf von RuvoSetup auf temporären Ordnern: die neue Datei ersetzt das
// Programm in einem Schritt, bleibt ausführbar und startet; fehlende Quelle,
// Quelle gleich Ziel, eine Quelle mit zweitem Namen, leere Befehlszeile,
// etwas anderes als eine Datei unter dem Namen des Programms und ein
// scheiterndes Umbenennen lassen jede Datei, wie sie war, und melden sich;
// der Rückgabewert sagt, wie es ging.
#include "RuvoAufbau.h"
#include "updater/Einbau.h"

#include "support/Dateihilfen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>


class tst_RuvoSetup : public QObject {
    Q_OBJECT

private slots:
    void ersetzt_data()
    {
        QTest::addColumn<bool>("inAnführungszeichen");
        QTest::addColumn<bool>("altesProgramm");
        QTest::newRow("ohne Anführungszeichen") << false << true;
        QTest::newRow("in Anführungszeichen") << true << true;
        QTest::newRow("in einen leeren Ordner") << false << false;
    }
    void ersetzt()
    {
        QFETCH(bool, inAnführungszeichen);
        QFETCH(bool, altesProgramm);
        Aufbau a;
        a.protokollieren();
        if (altesProgramm)
            a.schreiben(QStringLiteral("tabulon"), "alt", Ausführbar);
        a.schreiben(QStringLiteral("neu 2.0"), EchtesProgramm(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const QString quelle = a.pfad(QStringLiteral("neu 2.0"));
        a.lauf.befehlszeile = inAnführungszeichen ? QLatin1Char('"') + quelle + QLatin1Char('"') : quelle;
        QCOMPARE(ruvo::Ausführen(a.lauf), 0);
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), EchtesProgramm());
        QVERIFY(!QFile::exists(quelle));
        QCOMPARE(QFile::permissions(a.pfad(QStringLiteral("tabulon"))) & Ausführbar, Ausführbar);
        QCOMPARE(Starten(a.pfad(QStringLiteral("tabulon"))), 0);
        // Keine Zwischendatei bleibt.
        QCOMPARE(OrdnerBaum(a.ordner.path()), (QStringList{"log.me", "log.txt", "tabulon"}));
        QVERIFY(a.fehler.isEmpty() && a.warnungen.isEmpty());
        QCOMPARE(a.hinweise.size(), 1);
        QCOMPARE(a.status, 1);
        QVERIFY(a.log().endsWith(altesProgramm ? QStringLiteral("Es folgen Aktionen...\r\nMain: Update erfolgreich\r\n")
                                               : QStringLiteral("Es folgen Aktionen...\r\nMain: Hinweis - Zu prüfende "
                                                                "Datei existiert nicht\r\nMain: Update erfolgreich\r\n")));
    }

    // Steht unter dem Namen des Programms ein Verweis, ersetzt die neue Datei
    // ihn mit den Rechten einer neuen (wer lesen darf, darf ausführen), nie
    // mit denen seines Ziels; das Ziel bleibt, wie es war.
    void verweisAmProgramm_data()
    {
        QTest::addColumn<uint>("zielRechte");
        QTest::newRow("Verweis auf ein privates Programm") << 0700u;
        QTest::newRow("Verweis auf ein Programm, das jeder ändern darf") << 0777u;
    }
    void verweisAmProgramm()
    {
        QFETCH(uint, zielRechte);
        Aufbau a;
        QVERIFY(QDir(a.ordner.path()).mkdir(QStringLiteral("anderswo")));
        const QString anderswo = a.pfad(QStringLiteral("anderswo/tabulon"));
        a.schreiben(QStringLiteral("anderswo/tabulon"), "alt");
        QVERIFY(::chmod(QFile::encodeName(anderswo).constData(), mode_t(zielRechte)) == 0);
        QVERIFY(QFile::link(anderswo, a.pfad(QStringLiteral("tabulon"))));
        a.schreiben(QStringLiteral("neu"), EchtesProgramm());
        QVERIFY(::chmod(QFile::encodeName(a.pfad(QStringLiteral("neu"))).constData(), 0644) == 0);
        a.lauf.befehlszeile = a.pfad(QStringLiteral("neu"));
        QCOMPARE(ruvo::Ausführen(a.lauf), 0);
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(a.pfad(QStringLiteral("tabulon"))).constData(), &st) == 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), EchtesProgramm());
        QCOMPARE(uint(st.st_mode & 07777), 0755u);
        QVERIFY(::stat(QFile::encodeName(anderswo).constData(), &st) == 0);
        QCOMPARE(uint(st.st_mode & 07777), zielRechte);
        QCOMPARE(a.lesen(QStringLiteral("anderswo/tabulon")), QByteArray("alt"));
    }

    void scheitert_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("logzeile");
        QTest::newRow("leere Befehlszeile") << "" << "Fehler/Abbruch - Update nicht erfolgreich - 'Command' ist leer";
        QTest::newRow("ohne Ordner") << "neu" << "Fehler/Abbruch - Update nicht erfolgreich - 'Command' ist leer";
        QTest::newRow("Quelle fehlt") << "ORDNER/fehlt" << "Fehler/Abbruch - Zu installierende Datei existiert nicht";
        QTest::newRow("Quelle ist das Programm") << "ORDNER/tabulon" << "Fehler/Abbruch - Quelle und Ziel sind identisch";
        QTest::newRow("Quelle ist das Programm, über .") << "ORDNER/./tabulon"
                                                         << "Fehler/Abbruch - Quelle und Ziel sind identisch";
        QTest::newRow("Quelle ist ein Verweis") << "ORDNER/verweis"
                                                << "Fehler/Abbruch - Zu installierende Datei ist keine gewöhnliche Datei";
        // Ein zweiter Name derselben Datei: rename() täte nichts und meldete Erfolg.
        QTest::newRow("Quelle ist ein zweiter Name des Programms")
            << "ORDNER/programm-zweitname" << "Fehler/Abbruch - Zu installierende Datei ist keine gewöhnliche Datei";
        QTest::newRow("Quelle hat einen zweiten Namen")
            << "ORDNER/doppelt" << "Fehler/Abbruch - Zu installierende Datei ist keine gewöhnliche Datei";
        QTest::newRow("Quelle ist ein Ordner") << "ORDNER/unterordner" << "Fehler/Abbruch - Zu installierende Datei existiert nicht";
        // Ein Anführungszeichen ohne Gegenstück kostet das letzte Zeichen.
        QTest::newRow("offenes Anführungszeichen") << "\"ORDNER/neu" << "Fehler/Abbruch - Zu installierende Datei existiert nicht";
    }
    void scheitert()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, logzeile);
        Aufbau a;
        a.protokollieren();
        a.schreiben(QStringLiteral("tabulon"), "alt", Ausführbar);
        a.schreiben(QStringLiteral("neu"), "neu");
        QVERIFY(QFile::link(a.pfad(QStringLiteral("neu")), a.pfad(QStringLiteral("verweis"))));
        QVERIFY(QDir(a.ordner.path()).mkdir(QStringLiteral("unterordner")));
        QVERIFY(::link(QFile::encodeName(a.pfad(QStringLiteral("tabulon"))).constData(),
                       QFile::encodeName(a.pfad(QStringLiteral("programm-zweitname"))).constData()) == 0);
        a.schreiben(QStringLiteral("doppelt"), "doppelt", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(::link(QFile::encodeName(a.pfad(QStringLiteral("doppelt"))).constData(),
                       QFile::encodeName(a.pfad(QStringLiteral("zweitname"))).constData()) == 0);
        const QStringList vorher = a.stand();
        a.lauf.befehlszeile = QString(befehl).replace(QStringLiteral("ORDNER"), a.ordner.path());
        QCOMPARE(ruvo::Ausführen(a.lauf), 1);
        // Kein Name fehlt, keiner hat einen anderen Inhalt oder andere Rechte.
        QCOMPARE(a.stand(), vorher);
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), QByteArray("alt"));
        QCOMPARE(a.fehler.size(), 1);
        QVERIFY(a.fehler[0].startsWith(u"Die Aktualisierung konnte aufgrund eines Fehlers nicht durchgeführt werden."));
        // Keine Web-Adresse, keine Laufzeitdateien.
        QVERIFY(!a.fehler[0].contains(u"http") && !a.fehler[0].contains(u"www") && !a.fehler[0].contains(u"Laufzeit"));
        QVERIFY(a.warnungen.isEmpty());
        QVERIFY2(a.log().endsWith(QStringLiteral("Main: ") + logzeile + QStringLiteral("\r\n")), qPrintable(a.log()));
    }

    // Ein anderer Benutzer, der in den Ordner schreibt, tauscht die neue Datei,
    // nachdem sie gefunden und geöffnet ist, gegen einen Verweis auf eine
    // private Datei, oder das Programm gegen eine andere Datei. Eingebaut
    // wird die gefundene Datei (nun "neu.weg"), die selbst bleibt, wie sie
    // war; die private auch, und was nun unter "neu" steht, bleibt. Ein
    // getauschtes Programm bleibt und wird nicht ersetzt.
    void neueDateiGetauscht_data()
    {
        QTest::addColumn<QString>("tausch");
        QTest::addColumn<int>("altesProgramm");  // seine Rechte, 0: keins
        QTest::addColumn<int>("nachher");        // Rechte des Programms danach, 0: nicht ersetzt
        QTest::newRow("Verweis, ohne altes Programm") << "verweis" << 0 << 0755;
        QTest::newRow("fester Verweis, altes Programm") << "fest" << 0750 << 0750;
        QTest::newRow("Programm getauscht") << "programm" << 0750 << 0;
    }
    void neueDateiGetauscht()
    {
        QFETCH(QString, tausch);
        QFETCH(int, altesProgramm);
        QFETCH(int, nachher);
        Aufbau a;
        a.protokollieren();
        const QString programm = a.pfad(QStringLiteral("tabulon"));
        if (altesProgramm) {
            a.schreiben(QStringLiteral("tabulon"), "alt");
            QVERIFY(::chmod(QFile::encodeName(programm).constData(), mode_t(altesProgramm)) == 0);
        }
        a.schreiben(QStringLiteral("neu"), EchtesProgramm(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const QString privat = a.pfad(QStringLiteral("privat"));
        a.schreiben(QStringLiteral("privat"), "privat", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString quelle = a.pfad(QStringLiteral("neu"));
        const QString weg = a.pfad(QStringLiteral("neu.weg"));
        a.lauf.befehlszeile = quelle;
        int gerufen = 0;
        ruvo::TauschHakenSetzen([&](const QString& gefunden) {
            ++gerufen;
            QCOMPARE(gefunden, quelle);
            if (tausch == u"programm") {
                a.schreiben(QStringLiteral("anderes"), "anderes");
                QVERIFY(::rename(QFile::encodeName(a.pfad(QStringLiteral("anderes"))).constData(),
                                 QFile::encodeName(programm).constData()) == 0);
            } else {
                Tauschen(quelle, weg, privat, tausch);
            }
        });
        const int ergebnis = ruvo::Ausführen(a.lauf);
        ruvo::TauschHakenSetzen({});
        QCOMPARE(gerufen, 1);
        QCOMPARE(ergebnis, nachher ? 0 : 1);
        QCOMPARE(Rechte(privat), 0600);
        QCOMPARE(a.lesen(QStringLiteral("privat")), QByteArray("privat"));
        QCOMPARE(OrdnerBaum(a.ordner.path()).filter(QStringLiteral(".tabulon")), QStringList());
        if (!nachher) {
            QCOMPARE(a.lesen(QStringLiteral("tabulon")), QByteArray("anderes"));
            QCOMPARE(a.lesen(QStringLiteral("neu")), EchtesProgramm());
            QCOMPARE(a.warnungen.size(), 1);
            QVERIFY(a.warnungen[0].startsWith("Unter dem Namen '" + programm + "' steht nicht mehr, was RuvoSetup"));
            QVERIFY(a.log().endsWith(
                QStringLiteral("Main: Fehler/Abbruch - Programmdatei wurde während der Aktualisierung ersetzt\r\n")));
            return;
        }
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), EchtesProgramm());
        QCOMPARE(Rechte(programm), nachher);
        QCOMPARE(Rechte(weg), 0644);
        QCOMPARE(a.lesen(QStringLiteral("neu.weg")), EchtesProgramm());
        // Der Name "neu" nennt nicht mehr die kopierte Datei: er bleibt.
        QCOMPARE(a.lesen(QStringLiteral("neu")), QByteArray("privat"));
        QVERIFY(a.log().endsWith(QStringLiteral("Main: Hinweis - Die neue Datei bleibt liegen: unter ihrem Namen "
                                                "steht inzwischen eine andere Datei\r\nMain: Update erfolgreich\r\n")));
    }

    // Scheitert das Umbenennen, bleibt die installierte Programmdatei, wie sie
    // war, und die Zwischendatei, die es einsetzen sollte, geht.
    void umbenennenScheitert()
    {
        Aufbau a;
        a.schreiben(QStringLiteral("tabulon"), "alt", Ausführbar);
        a.schreiben(QStringLiteral("neu"), EchtesProgramm());
        a.lauf.befehlszeile = a.pfad(QStringLiteral("neu"));
        QByteArray eingesetzt;
        struct stat ordner {};
        a.lauf.umbenennen = [&](int o, const QByteArray& quelle, const QByteArray&, int& nummer) {
            eingesetzt = quelle;
            (void)::fstat(o, &ordner);
            nummer = ETXTBSY;
            return false;
        };
        QCOMPARE(ruvo::Ausführen(a.lauf), 1);
        // Eingesetzt werden sollte die eigene Kopie neben dem Programm.
        struct stat erwartet {};
        QVERIFY(::stat(QFile::encodeName(a.ordner.path()).constData(), &erwartet) == 0);
        QVERIFY(ruvo::GleicherEintrag(ordner, erwartet));
        QVERIFY(ruvo::IstZwischenname(eingesetzt));
        QCOMPARE(OrdnerBaum(a.ordner.path()), (QStringList{"neu", "tabulon"}));
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), QByteArray("alt"));
        QCOMPARE(a.lesen(QStringLiteral("neu")), EchtesProgramm());
        QCOMPARE(a.warnungen, QStringList{"Es ist ein Fehler beim Installieren der Aktualisierung aufgetreten.\n"
                                          "Zugriff verweigert (Fehler 70)."});
        QCOMPARE(a.fehler.size(), 1);
        QVERIFY(a.hinweise.isEmpty());
        QVERIFY(!QFile::exists(a.pfad(QStringLiteral("log.txt"))));
    }

    // Steht unter dem Namen des Programms ein Ordner oder eine Pipe, bleibt
    // er, wie er ist, und die neue Datei auch; die Warnung sagt, was dort steht.
    void keinProgrammAmZiel_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("Ordner") << "ein Ordner";
        QTest::newRow("Pipe") << "eine Pipe";
    }
    void keinProgrammAmZiel()
    {
        QFETCH(QString, art);
        Aufbau a;
        a.protokollieren();
        const QString programm = a.pfad(QStringLiteral("tabulon"));
        if (art == u"ein Ordner")
            QVERIFY(QDir(a.ordner.path()).mkpath(QStringLiteral("tabulon/inhalt")));
        else
            QVERIFY(::mkfifo(QFile::encodeName(programm).constData(), 0644) == 0);
        const QString vorher = KnotenText(programm);
        a.schreiben(QStringLiteral("neu"), EchtesProgramm());
        a.lauf.befehlszeile = a.pfad(QStringLiteral("neu"));
        QCOMPARE(ruvo::Ausführen(a.lauf), 1);
        QCOMPARE(KnotenText(programm), vorher);
        QCOMPARE(a.lesen(QStringLiteral("neu")), EchtesProgramm());
        QCOMPARE(a.warnungen, QStringList{"Unter dem Namen '" + programm + "' steht keine Programmdatei, sondern "
                                          + art + ". Was dort steht, bleibt, wie es ist."});
        QCOMPARE(a.fehler.size(), 1);
        QVERIFY(a.log().endsWith(QStringLiteral("Main: Fehler/Abbruch - Programmdatei lässt sich nicht ersetzen\r\n")));
    }
};

QTEST_GUILESS_MAIN(tst_RuvoSetup)
#include "tst_RuvoSetup.moc"
