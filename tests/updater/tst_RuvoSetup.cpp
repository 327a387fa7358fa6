// Ein Lauf von RuvoSetup auf temporären Ordnern: die neue Datei ersetzt das
// Programm in einem Schritt und bleibt ausführbar; fehlende Quelle, Quelle
// gleich Ziel, eine Quelle mit zweitem Namen, leere Befehlszeile und ein
// scheiterndes Umbenennen lassen jede Datei, wie sie war, und melden sich;
// der Rückgabewert sagt, wie es ging.
#include "updater/RuvoSetup.h"

#include "support/Dateihilfen.h"
#include "support/OhneRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Aufbau {
    Aufbau()
    {
        lauf.programmOrdner = ordner.path();
        lauf.jetzt = QDateTime(QDate(2003, 12, 24), QTime(9, 0));
        lauf.hinweis = [this](const QString& t) { hinweise << t; };
        lauf.warnung = [this](const QString& t) { warnungen << t; };
        lauf.fehler = [this](const QString& t) { fehler << t; };
        lauf.statusZeigen = [this] { ++status; };
        lauf.umbenennen = ruvo::Umbenennen;
    }
    QString pfad(const QString& name) const { return ordner.filePath(name); }
    void schreiben(const QString& name, const QByteArray& inhalt, QFileDevice::Permissions rechte = {}) const
    {
        QFile f(pfad(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        f.close();
        if (rechte)
            QVERIFY(f.setPermissions(rechte));
    }
    QByteArray lesen(const QString& name) const
    {
        QFile f(pfad(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
    }
    QString log() const { return QString::fromUtf8(lesen(QStringLiteral("log.txt"))); }
    // Jede Datei des Ordners außer dem Protokoll mit Inhalt und Rechten.
    QStringList stand() const
    {
        QStringList l;
        for (const QFileInfo& i : QDir(ordner.path()).entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
            if (i.fileName() == u"log.txt")
                continue;
            l << i.fileName() + u' ' + QString::number(int(QFile::permissions(i.filePath())), 16) + u' '
                    + QString::fromUtf8(lesen(i.fileName()));
        }
        return l;
    }
    void protokollieren() const { schreiben(QStringLiteral("log.me"), {}); }

    QTemporaryDir ordner;
    ruvo::Lauf lauf;
    QStringList hinweise, warnungen, fehler;
    int status = 0;
};

const QFileDevice::Permissions Ausführbar = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

}  // namespace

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
        a.schreiben(QStringLiteral("neu 2.0"), "neu", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const QString quelle = a.pfad(QStringLiteral("neu 2.0"));
        a.lauf.befehlszeile = inAnführungszeichen ? QLatin1Char('"') + quelle + QLatin1Char('"') : quelle;
        QCOMPARE(ruvo::Ausführen(a.lauf), 0);
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), QByteArray("neu"));
        QVERIFY(!QFile::exists(quelle));
        QCOMPARE(QFile::permissions(a.pfad(QStringLiteral("tabulon"))) & Ausführbar, Ausführbar);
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
        a.schreiben(QStringLiteral("neu"), "neu");
        QVERIFY(::chmod(QFile::encodeName(a.pfad(QStringLiteral("neu"))).constData(), 0644) == 0);
        a.lauf.befehlszeile = a.pfad(QStringLiteral("neu"));
        QCOMPARE(ruvo::Ausführen(a.lauf), 0);
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(a.pfad(QStringLiteral("tabulon"))).constData(), &st) == 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), QByteArray("neu"));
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
    // nachdem sie gefunden ist und bevor sie ausführbar wird, gegen einen
    // Verweis auf eine private Datei: die behält ihre Rechte; die gefundene
    // Datei (nun "neu.weg") bekommt sie.
    void neueDateiGetauscht_data()
    {
        QTest::addColumn<QString>("tausch");
        QTest::addColumn<int>("altesProgramm");  // seine Rechte, 0: keins
        QTest::addColumn<int>("nachher");
        QTest::newRow("Verweis, ohne altes Programm") << "verweis" << 0 << 0755;
        QTest::newRow("fester Verweis, altes Programm") << "fest" << 0750 << 0750;
    }
    void neueDateiGetauscht()
    {
        QFETCH(QString, tausch);
        QFETCH(int, altesProgramm);
        QFETCH(int, nachher);
        Aufbau a;
        if (altesProgramm) {
            a.schreiben(QStringLiteral("tabulon"), "alt");
            QVERIFY(::chmod(QFile::encodeName(a.pfad(QStringLiteral("tabulon"))).constData(), mode_t(altesProgramm)) == 0);
        }
        a.schreiben(QStringLiteral("neu"), "neu", QFileDevice::ReadOwner | QFileDevice::WriteOwner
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
            Tauschen(quelle, weg, privat, tausch);
        });
        ruvo::Ausführen(a.lauf);
        ruvo::TauschHakenSetzen({});
        QCOMPARE(gerufen, 1);
        QCOMPARE(Rechte(privat), 0600);
        QCOMPARE(a.lesen(QStringLiteral("privat")), QByteArray("privat"));
        QCOMPARE(Rechte(weg), nachher);
    }

    // Scheitert das Umbenennen, bleibt die installierte Programmdatei, wie sie war.
    void umbenennenScheitert()
    {
        Aufbau a;
        a.schreiben(QStringLiteral("tabulon"), "alt", Ausführbar);
        a.schreiben(QStringLiteral("neu"), "neu");
        a.lauf.befehlszeile = a.pfad(QStringLiteral("neu"));
        a.lauf.umbenennen = [](const QString&, const QString&, int& nummer) {
            nummer = ETXTBSY;
            return false;
        };
        QCOMPARE(ruvo::Ausführen(a.lauf), 1);
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), QByteArray("alt"));
        QCOMPARE(a.lesen(QStringLiteral("neu")), QByteArray("neu"));
        QCOMPARE(a.warnungen, QStringList{"Es ist ein Fehler beim Installieren der Aktualisierung aufgetreten.\n"
                                          "Zugriff verweigert (Fehler 70)."});
        QCOMPARE(a.fehler.size(), 1);
        QVERIFY(a.hinweise.isEmpty());
        QVERIFY(!QFile::exists(a.pfad(QStringLiteral("log.txt"))));
    }

    // Das echte Umbenennen scheitert an einem Ordner unter dem Namen des
    // Programms: der bleibt, die neue Datei auch.
    void echtesUmbenennenScheitert()
    {
        Aufbau a;
        QVERIFY(QDir(a.ordner.path()).mkpath(QStringLiteral("tabulon/inhalt")));
        a.schreiben(QStringLiteral("neu"), "neu");
        a.lauf.befehlszeile = a.pfad(QStringLiteral("neu"));
        QCOMPARE(ruvo::Ausführen(a.lauf), 1);
        QVERIFY(QFileInfo(a.pfad(QStringLiteral("tabulon/inhalt"))).isDir());
        QCOMPARE(a.lesen(QStringLiteral("neu")), QByteArray("neu"));
        QCOMPARE(a.warnungen.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_RuvoSetup)
#include "tst_RuvoSetup.moc"
