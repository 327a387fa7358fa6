// Sicherungskopien der Indexdatei beim Speichern, mit fester Uhr: wann eine
// entsteht, welche veralten, was geschieht, wenn eine sich nicht anlegen oder
// löschen lässt, und dass eine Kopie gleichen Namens erst mit der neuen geht.
// Dazu zwei Sitzungen auf einer Indexdatei: die Fassung, die das Speichern
// der einen ersetzt, bleibt als Sicherungskopie. Wie diese Kopien wieder
// gehen, prüfen tst_ErsetzteFassungen und tst_ErsetzteFassungenSchleifen.
#include "common/DateiVerschieben.h"
#include "common/Hilfen.h"
#include "index/ErsetzteFassungenAufbau.h"
#include "index/IndexVerwaltung.h"
#include "platform/System.h"
#include "platform/Zwischennamen.h"
#include "support/Dateihilfen.h"
#include "support/Groessengrenze.h"
#include "support/OhneRoot.h"

#include <QtTest>

#include <chrono>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

// Die Sitzung speichert ihre Indexdatei mit einem Eintrag (alle 12 Stunden
// eine Sicherungskopie, 5 Tage behalten) und legt dabei die erste
// Sicherungskopie an; danach hält ihr Index zwei Einträge, geändert. Die
// Sicherungskopien danach; keine, wenn das Speichern scheiterte.
QStringList ErsteSicherungskopie(Aufbau& a)
{
    a.einstellungen.intEinstellungenBackupsSpeichern = 1;
    a.einstellungen.intEinstellungenBackupsSpeichernIntervall = 12;
    a.einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = 5;
    a.u.datei("musik.kdx", "#TAG:kx102\r\n#TAG:4|/alt\r\n");
    a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
    a.einträge(1);
    if (a.speichern() != SpeicherErgebnis::Gespeichert)
        return {};
    a.einträge(2);
    a.u.p.index.IndexGeändert = true;
    return Kopien(a);
}

} // namespace

class tst_IndexSicherungskopien : public QObject {
    Q_OBJECT

private slots:
    void sicherungskopien_data()
    {
        QTest::addColumn<QDateTime>("jetzt");
        QTest::addColumn<int>("intervall");
        QTest::addColumn<int>("behalten");
        QTest::addColumn<QStringList>("vorhanden"); // "Name|dd.mm.yyyy hh:nn:ss"; "%P" = Dateiname der Indexdatei, "%K" = "%P - Backup vom"
        QTest::addColumn<QStringList>("danach"); // die .bak-Dateien danach, sortiert

        const QDateTime zehn(QDate(2003, 12, 24), QTime(10, 0, 0));
        const QString neu = "musik.kdx - Backup vom 24.12.2003 10-00-00.bak";
        QTest::newRow("erste Sicherung") << zehn << 12 << 5 << QStringList {} << QStringList { neu };
        QTest::newRow("jüngere Kopie: keine neue") << zehn << 12 << 5 << QStringList { "%K a.bak|24.12.2003 08:30:00" }
                                                   << QStringList { "musik.kdx - Backup vom a.bak" };
        QTest::newRow("Kopie 12 Stunden alt: neue") << zehn << 12 << 5 << QStringList { "%K a.bak|23.12.2003 22:59:59" }
                                                    << QStringList { "musik.kdx - Backup vom a.bak", neu };
        QTest::newRow("10:05 ist um 11:00 eine Stunde alt")
            << QDateTime(QDate(2003, 12, 24), QTime(11, 0, 0)) << 1 << 5 << QStringList { "%K a.bak|24.12.2003 10:05:00" }
            << QStringList { "musik.kdx - Backup vom 24.12.2003 11-00-00.bak", "musik.kdx - Backup vom a.bak" };
        QTest::newRow("10:05 ist um 10:59 null Stunden alt")
            << QDateTime(QDate(2003, 12, 24), QTime(10, 59, 0)) << 1 << 5 << QStringList { "%K a.bak|24.12.2003 10:05:00" }
            << QStringList { "musik.kdx - Backup vom a.bak" };
        QTest::newRow("23:59 ist um 00:00 einen Tag alt")
            << QDateTime(QDate(2003, 12, 25), QTime(0, 0, 0)) << 12 << 0 << QStringList { "%K a.bak|24.12.2003 23:59:00" }
            << QStringList { "musik.kdx - Backup vom 25.12.2003 00-00-00.bak" };
        QTest::newRow("genau so alt wie behalten: bleibt und zählt")
            << zehn << 200 << 5 << QStringList { "%K a.bak|19.12.2003 23:00:00" } << QStringList { "musik.kdx - Backup vom a.bak" };
        QTest::newRow("einen Tag älter: gelöscht") << zehn << 200 << 5 << QStringList { "%K a.bak|18.12.2003 23:00:00" }
                                                   << QStringList { neu };
        // Die neue Kopie ersetzt eine veraltete desselben Namens; gelöscht
        // wird die veraltete, nie die neue an ihrer Stelle.
        QTest::newRow("veraltete Kopie unter dem Namen der neuen: die neue bleibt")
            << zehn << 12 << 5 << QStringList { "%K 24.12.2003 10-00-00.bak|01.12.2003 10:00:00" } << QStringList { neu };
        QTest::newRow("Intervall 0: jedes Speichern") << zehn << 0 << 5 << QStringList { "%K a.bak|24.12.2003 09:59:00" }
                                                      << QStringList { "musik.kdx - Backup vom a.bak", neu };
        QTest::newRow("Behalten 0: alles vor heute geht")
            << zehn << 12 << 0 << QStringList { "%K a.bak|23.12.2003 23:00:00", "%K b.bak|24.12.2003 00:00:00" }
            << QStringList { "musik.kdx - Backup vom b.bak" };
        QTest::newRow("Kopien anderer Dateien zählen nicht")
            << zehn << 12 << 0 << QStringList { "andere.kdx - a.bak|01.01.2003 10:00:00", "%P.txt|24.12.2003 09:00:00" }
            << QStringList { "andere.kdx - a.bak", neu };
        QTest::newRow("Endung in jeder Schreibung") << zehn << 12 << 5 << QStringList { "%K a.BAK|24.12.2003 09:00:00" }
                                                    << QStringList { "musik.kdx - Backup vom a.BAK" };
        // Nur die eigenen Kopien: eine junge fremde Kopie verhindert keine fällige,
        // eine alte fremde wird nicht gelöscht.
        QTest::newRow("Kopien von MUSIK.KDX und musik.kdx.alt zählen nicht")
            << zehn << 12 << 0
            << QStringList { "MUSIK.KDX - Backup vom 24.12.2003 09-00-00.bak|24.12.2003 09:00:00",
                             "%P.alt - Backup vom 01.01.2003 10-00-00.bak|01.01.2003 10:00:00" }
            << QStringList { "MUSIK.KDX - Backup vom 24.12.2003 09-00-00.bak",
                             "musik.kdx.alt - Backup vom 01.01.2003 10-00-00.bak", neu };
        // Für das Intervall zählen nur automatische Kopien: eine junge Kopie
        // einer ersetzten Fassung steht für keine (sie geht, sobald eine
        // neuere Fassung hält, was sie hält).
        QTest::newRow("junge Kopie einer ersetzten Fassung: trotzdem eine neue")
            << zehn << 12 << 5 << QStringList { "%K 24.12.2003 09-00-00 (ersetzte Fassung).bak|24.12.2003 09:00:00" }
            << QStringList { "musik.kdx - Backup vom 24.12.2003 09-00-00 (ersetzte Fassung).bak", neu };
        QTest::newRow("Kopie aus der Zukunft zählt als jung")
            << zehn << 12 << 5 << QStringList { "%K a.bak|24.12.2004 10:00:00" } << QStringList { "musik.kdx - Backup vom a.bak" };
    }
    void sicherungskopien()
    {
        QFETCH(QDateTime, jetzt);
        QFETCH(int, intervall);
        QFETCH(int, behalten);
        QFETCH(QStringList, vorhanden);
        QFETCH(QStringList, danach);
        // Das Jetzt des Dateisystems und die Zeiten der Kopien Jahre später,
        // nach dem echten Jetzt (ZeitNachJetzt): so zählt die Zeit, die der
        // Test einer Kopie gibt, als entstünde sie zu ihr, nicht die Geburts-
        // oder Statuszeit ihres Anlegens. Die Uhr der Sitzung gibt nur den
        // Namen der neuen Kopie.
        const int jahr = jetzt.date().year();
        const int jahre = ZeitNachJetzt().date().year() - jahr;
        const auto verschoben = [&](QString name) {
            return name.replace(QStringLiteral(".%1 ").arg(jahr), QStringLiteral(".%1 ").arg(jahr + jahre));
        };
        for (QString& name : danach)
            name = verschoben(name);
        jetzt = jetzt.addYears(jahre);
        const DateisystemUhr dateisystem(jetzt);
        const GeborenZurÄnderungszeit geboren;
        Aufbau a(jetzt);
        a.einstellungen.intEinstellungenBackupsSpeichern = 1;
        a.einstellungen.intEinstellungenBackupsSpeichernIntervall = qint16(intervall);
        a.einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = qint16(behalten);
        const QByteArray alt("#TAG:kx102\r\n#TAG:4|/alt\r\n");
        a.u.datei("musik.kdx", alt);
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        for (const QString& v : vorhanden) {
            const QStringList teile = v.split('|');
            const QString datei = a.u.datei(
                verschoben(QString(teile[0]).replace("%K", "musik.kdx - Backup vom").replace("%P", "musik.kdx")), "alt");
            ZeitSetzen(datei, DatumLesen(teile[1]).addYears(jahre));
        }
        a.einträge(1);

        const QDateTime vorher = QDateTime::currentDateTime();
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        const QDateTime nachher = QDateTime::currentDateTime();
        QVERIFY(a.u.ui.meldungen.isEmpty());
        QDir ordner(a.u.ordner.path());
        QStringList ist = ordner.entryList({ "*.bak", "*.BAK" }, QDir::Files);
        ist.sort();
        danach.sort();
        QCOMPARE(ist, danach);
        const QString kopie = a.u.pfad(SicherungskopieName("musik.kdx", jetzt));
        if (danach.contains(DateinameVonPfad(kopie))) {
            // Die Kopie hält den alten Stand und die Zeit ihrer Entstehung,
            // wie das Dateisystem sie gab (nicht die Uhr der Sitzung).
            QCOMPARE(Lesen(kopie), alt);
            const QDateTime entstanden = *DateiZeitLesen(kopie);
            QVERIFY2(entstanden >= vorher.addSecs(-2) && entstanden <= nachher.addSecs(2),
                qPrintable(entstanden.toString(Qt::ISODateWithMs)));
        }
        QVERIFY(Lesen(a.pfad).contains("/musik/1 - Lied.mp3"));
    }

    // Ob eine neue Sicherungskopie fällig ist und welche veraltet, zählt die
    // Uhr des Dateisystems, nicht die der Sitzung: Geht die Uhr des Programms
    // beim nächsten Speichern zehn Tage oder 25 Jahre vor, bleibt die Kopie,
    // die eben entstand, und sie genügt (Abstand 12 Stunden). Ist sie nach
    // dem Dateisystem 13 Stunden alt, ist eine neue fällig, auch wenn die Uhr
    // des Programms zehn Tage nachgeht.
    void faelligNachDerUhrDesDateisystems_data()
    {
        QTest::addColumn<qint64>("uhrVor"); // Sekunden, die die Uhr beim zweiten Speichern vorgeht
        QTest::addColumn<qint64>("dateisystemVor"); // Sekunden, die das Dateisystem dann weiter ist
        QTest::addColumn<bool>("neue");
        const qint64 tag = 24 * 3600;
        const qint64 jahre25 = QDateTime::currentDateTime().secsTo(QDateTime::currentDateTime().addYears(25));
        QTest::newRow("Uhr zehn Tage vor: die Kopie von eben bleibt und genügt") << 10 * tag << 0LL << false;
        QTest::newRow("Uhr 25 Jahre vor: die Kopie von eben bleibt und genügt") << jahre25 << 0LL << false;
        QTest::newRow("Uhr zehn Tage nach, die Kopie nach dem Dateisystem 13 Stunden alt: eine neue")
            << -10 * tag << 13LL * 3600 << true;
    }
    void faelligNachDerUhrDesDateisystems()
    {
        QFETCH(qint64, uhrVor);
        QFETCH(qint64, dateisystemVor);
        QFETCH(bool, neue);
        Aufbau a(QDateTime::currentDateTime());
        const QStringList eben = ErsteSicherungskopie(a);
        QCOMPARE(eben.size(), 1);

        a.u.uhr.stellen(QDateTime::currentDateTime().addSecs(uhrVor));
        std::optional<DateisystemUhr> dateisystem;
        if (dateisystemVor)
            dateisystem.emplace(QDateTime::currentDateTime().addSecs(dateisystemVor));
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QVERIFY(a.u.ui.meldungen.isEmpty());
        QStringList soll = eben;
        if (neue)
            soll << SicherungskopieName(a.pfad, JetztDatum(a.u.uhr));
        soll.sort();
        QStringList ist = Kopien(a);
        ist.sort();
        QCOMPARE(ist, soll);
    }

    // Wie alt eine Sicherungskopie ist, zählt von ihrer Entstehung an, die
    // das Dateisystem als Geburtszeit festhält: Rechte, Besitz, Name und
    // Zeiten machen sie weder jung noch alt. Eine Kopie, die vor 13 Stunden
    // entstand und deren Rechte eben chmod änderte, macht die nächste fällig
    // (Abstand 12 Stunden); eine, die vor sechs Tagen entstand, geht (5 Tage).
    // Eine eben entstandene, die touch zehn Tage zurückstellt, bleibt und
    // genügt. Hält das Dateisystem keine Geburtszeit fest (statx meldet
    // keine, und was dort steht, zählt nicht), zählt die spätere der
    // Änderungs- und der Statuszeit: eine Kopie, deren Rechte eben geändert
    // wurden, ist dort jung.
    void alterZaehltAbDerEntstehung_data()
    {
        QTest::addColumn<qint64>("alter"); // Sekunden seit ihrer Entstehung (auch ihre Änderungszeit)
        QTest::addColumn<bool>("geburtszeit"); // das Dateisystem hält sie fest
        QTest::addColumn<bool>("touch"); // touch stellt sie danach zehn Tage zurück
        QTest::addColumn<bool>("neue");
        QTest::addColumn<bool>("bleibt");
        const qint64 stunde = 3600;
        const qint64 tag = 24 * stunde;
        QTest::newRow("vor 13 Stunden entstanden, eben chmod: eine neue ist fällig")
            << 13 * stunde << true << false << true << true;
        QTest::newRow("vor sechs Tagen entstanden, eben chmod: geht") << 6 * tag << true << false << true << false;
        QTest::newRow("eben entstanden, touch zehn Tage zurück: bleibt und genügt")
            << 0LL << true << true << false << true;
        QTest::newRow("ohne Geburtszeit: vor 13 Stunden geändert, eben chmod: jung")
            << 13 * stunde << false << false << false << true;
        QTest::newRow("ohne Geburtszeit: eben entstanden, touch zehn Tage zurück: bleibt und genügt")
            << 0LL << false << true << false << true;
    }
    void alterZaehltAbDerEntstehung()
    {
        QFETCH(qint64, alter);
        QFETCH(bool, geburtszeit);
        QFETCH(bool, touch);
        QFETCH(bool, neue);
        QFETCH(bool, bleibt);
        Aufbau a(QDateTime::currentDateTime());
        const QStringList eben = ErsteSicherungskopie(a);
        QCOMPARE(eben.size(), 1);
        const QString kopie = eben[0];

        // Was das Dateisystem über die Kopie sagt, wäre sie vor alter Sekunden
        // entstanden: ihre Geburtszeit (oder keine) und ihre Änderungszeit.
        const QDateTime entstanden = DateiZeitLesen(kopie)->addSecs(-alter);
        const Geburtszeit geboren(kopie, geburtszeit ? std::optional(entstanden) : std::nullopt);
        ZeitSetzen(kopie, touch ? QDateTime::currentDateTime().addDays(-10) : entstanden);
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(kopie).constData(), &st) == 0);
        QVERIFY(::chmod(QFile::encodeName(kopie).constData(), (st.st_mode & 07777) ^ S_IRGRP) == 0);

        a.u.uhr.stellen(QDateTime::currentDateTime().addSecs(60));
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QVERIFY(a.u.ui.meldungen.isEmpty());
        QStringList soll;
        if (bleibt)
            soll << kopie;
        if (neue)
            soll << a.u.pfad(SicherungskopieName("musik.kdx", JetztDatum(a.u.uhr)));
        soll.sort();
        QStringList ist = Kopien(a);
        ist.sort();
        QCOMPARE(ist, soll);
    }

    // Kennt das Dateisystem keine Dateien ohne Namen (NFS, CIFS), trägt die
    // Datei, an der das Speichern die Zeit des Dateisystems abliest, für
    // einen Augenblick einen Namen. Ein Laden, das sie in diesem Augenblick
    // sieht, hält sie nicht für ein laufendes oder abgebrochenes Speichern
    // und fragt nicht; eine Datei, die ein anderes Programm zwischen Prüfung
    // und Entfernen unter ihren Namen legt, bleibt Byte für Byte; was ein
    // Absturz von ihr liegen ließ, geht beim nächsten Speichern.
    void zeitdateiMitNamen_data()
    {
        QTest::addColumn<QString>("fall"); // "laden", "fremd", "rest"
        QTest::newRow("ein Laden zugleich fragt nicht") << "laden";
        QTest::newRow("eine fremde Datei unter ihrem Namen bleibt") << "fremd";
        QTest::newRow("der Rest eines Absturzes geht") << "rest";
    }
    void zeitdateiMitNamen()
    {
        QFETCH(QString, fall);
        Aufbau a(QDateTime::currentDateTime());
        // Die Zeit des Dateisystems braucht erst, wer schon Kopien hat.
        QCOMPARE(ErsteSicherungskopie(a).size(), 1);
        OhneNamenloseDateienSetzen(true);
        const auto mitNamenlosen = qScopeGuard([] {
            OhneNamenloseDateienSetzen(false);
            EntfernenHakenSetzen({});
        });
        const QByteArray fremd("Datei eines anderen Programms");
        // Ungesperrt: keine Sitzung schreibt sie mehr.
        if (fall == "rest")
            a.u.datei(QFile::decodeName(ZwischennameBilden("musik.kdx.~uhr-")));
        QString zeitdatei;
        EntfernenHakenSetzen([&](const QString& name) {
            if (name.endsWith(".bak") || !zeitdatei.isEmpty())
                return;
            zeitdatei = name;
            QVERIFY(QFileInfo::exists(a.u.pfad(name)));
            if (fall == "laden") {
                Aufbau b(a.pfad);
                QVERIFY(b.laden());
                QVERIFY2(b.u.ui.meldungen.isEmpty(), qPrintable(b.u.ui.meldungen.value(0).text));
                QCOMPARE(b.u.p.index.IndexAnzahl, 1);
            }
            if (fall == "fremd")
                QVERIFY(::rename(QFile::encodeName(a.u.datei("fremd", fremd)).constData(),
                            QFile::encodeName(a.u.pfad(name)).constData())
                    == 0);
        });
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QVERIFY(a.u.ui.meldungen.isEmpty());
        QVERIFY(!zeitdatei.isEmpty());
        QStringList soll = QStringList { "musik.kdx" } + QDir(a.u.ordner.path()).entryList({ "*.bak" }, QDir::Files);
        if (fall == "fremd") {
            QCOMPARE(Lesen(a.u.pfad(zeitdatei)), fremd);
            soll << zeitdatei;
        }
        soll.sort();
        QStringList ist = QDir(a.u.ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        ist.sort();
        QCOMPARE(ist, soll);
    }

    void sicherungOhneIndexdatei()
    {
        // Die Datei gibt es noch nicht: keine Frage, keine Kopie, sie entsteht durch Umbenennen.
        Aufbau a;
        a.einstellungen.intEinstellungenBackupsSpeichern = 1;
        a.u.p.index.IndexDateiZeit = QDateTime();
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QVERIFY(a.u.ui.meldungen.isEmpty());
        QCOMPARE(QDir(a.u.ordner.path()).entryList({ "*.bak" }, QDir::Files), QStringList {});
        QVERIFY(DateiExistiert(a.pfad));
    }

    void sicherungScheitert()
    {
        // Die Indexdatei lässt sich nicht lesen (ihr Besitzer darf sie nur
        // schreiben), also nicht kopieren: Meldung, keine alte Kopie wird
        // gelöscht, die Indexdatei wird trotzdem geschrieben. root liest jede
        // Datei: dann als "nobody".
        QVERIFY2(OhneRoot([] {
            // Nach dem Dateisystem ist morgen: die Kopie "alt" ist veraltet.
            const DateisystemUhr dateisystem(QDateTime::currentDateTime().addDays(1));
            Aufbau a;
            a.einstellungen.intEinstellungenBackupsSpeichern = 1;
            a.einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = 0;
            a.u.datei("musik.kdx", "#TAG:kx102\r\n");
            a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
            // Eine Indexdatei: eine, die das Laden nicht ganz läse, ginge nie.
        const QString veraltet = a.u.datei("musik.kdx - Backup vom alt.bak", "#TAG:kx102\r\n");
            ZeitSetzen(veraltet, QDateTime(QDate(2003, 1, 1), QTime(10, 0, 0)));
            const QString kopie = SicherungskopieName(a.pfad, JetztDatum(a.u.uhr));
            QVERIFY(::chmod(QFile::encodeName(a.pfad).constData(), 0200) == 0);
            a.einträge(1);
            a.u.ui.antworten = { Antwort::Ok };

            QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
            QCOMPARE(a.u.ui.meldungsTexte(), QStringList { KopieScheitertMeldung(a, kopie, 70) });
            QCOMPARE(a.u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
            QVERIFY(DateiExistiert(veraltet));
            QVERIFY(!QFileInfo::exists(kopie));
            QVERIFY(::chmod(QFile::encodeName(a.pfad).constData(), 0600) == 0);
            QVERIFY(Lesen(a.pfad).contains("/musik/1 - Lied.mp3"));
        }),
            "ohne die Rechte von root");
    }

    void sicherungNichtLoeschbar()
    {
        // Eine Kopie gleichen Namens (M2) bzw. eine veraltete Kopie (M4), die sich
        // nicht löschen lässt.
        Aufbau a;
        a.einstellungen.intEinstellungenBackupsSpeichern = 1;
        a.einstellungen.intEinstellungenBackupsSpeichernIntervall = 0;
        a.einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = 0;
        a.u.datei("musik.kdx", "#TAG:kx102\r\n");
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        const QString kopie = a.u.datei(SicherungskopieName("musik.kdx", JetztDatum(a.u.uhr)), "gleicher Name");
        ZeitSetzen(kopie, JetztDatum(a.u.uhr).addSecs(-3600));
        // Eine Indexdatei: eine, die das Laden nicht ganz läse, ginge nie.
        const QString veraltet = a.u.datei("musik.kdx - Backup vom alt.bak", "#TAG:kx102\r\n");
        ZeitSetzen(veraltet, QDateTime(QDate(2003, 1, 1), QTime(10, 0, 0)));
        UnveränderlichSperre sperre(kopie);
        if (!sperre.aktiv)
            QSKIP("Das Dateisystem erlaubt hier keine unveränderlichen Dateien.");
        a.u.ui.antworten = { Antwort::Ok };
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(a.u.ui.meldungsTexte(),
                 QStringList { "Eine Sicherungskopie der Indexdatei konnte nicht unter dem Dateinamen '" + kopie
                               + "' angelegt werden, da die vorherige Datei nicht gelöscht werden konnte." });
        QVERIFY(DateiExistiert(veraltet));

        // Am nächsten Tag: neue Kopie, die veraltete lässt sich nicht löschen
        // (M4). Alt ist sie erst am Tag nach ihrem Anlegen, nach der Uhr des
        // Dateisystems.
        a.u.uhr.stellen(QDateTime::currentDateTime().addDays(1));
        const DateisystemUhr dateisystem(QDateTime::currentDateTime().addDays(1));
        Unveränderlich(kopie, false);
        sperre.aktiv = false;
        QVERIFY(QFile::remove(kopie));
        UnveränderlichSperre sperre2(veraltet);
        a.u.ui.meldungen.clear();
        a.u.ui.antworten = { Antwort::Ok };
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(a.u.ui.meldungsTexte(),
                 QStringList { "Das veraltete Backup der Indexdatei unter dem Namen '" + veraltet
                               + "' konnte nicht gelöscht werden.\n\n" + a.u.p.konstanten.DateiFehlerHinweis });
        QCOMPARE(a.u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
    }

    // Hält ein anderes Programm die neue Kopie gesperrt, scheitert sie nach
    // der Frist der Kopie; die Kopie gleichen Namens, die schon da war, bleibt
    // dann, wie sie war: sie geht erst, wenn die neue ganz an ihrer Stelle
    // steht. Die Indexdatei wird trotzdem gespeichert.
    void sicherungGleichenNamensBleibtBisZurNeuen()
    {
        Aufbau a;
        a.einstellungen.intEinstellungenBackupsSpeichern = 1;
        a.einstellungen.intEinstellungenBackupsSpeichernIntervall = 0;
        a.u.datei("musik.kdx", "#TAG:kx102\r\n");
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        const QString kopie = a.u.datei(SicherungskopieName("musik.kdx", JetztDatum(a.u.uhr)), "vorige Kopie");
        ZeitSetzen(kopie, JetztDatum(a.u.uhr).addSecs(-3600));
        a.einträge(1);
        a.u.ui.antworten = { Antwort::Ok };
        {
            const NeueDateienGesperrt gesperrt(".~kopie-");
            QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        }
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList { KopieScheitertMeldung(a, kopie, 55) });
        QCOMPARE(Lesen(kopie), QByteArray("vorige Kopie"));
        QVERIFY(Lesen(a.pfad).contains("/musik/1 - Lied.mp3"));
        QCOMPARE(QDir(a.u.ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList { "musik.kdx", QFileInfo(kopie).fileName() }));
    }

    // Sitzung a speichert, dann b, die vorher geladen hatte: b fragt, und mit
    // "Ja" ersetzt sie die Datei, doch die Fassung von a bleibt ganz als
    // Kopie der ersetzten Fassung neben ihr, die die Liste anbietet, auch ohne
    // die Einstellung für Sicherungskopien. Ebenso, wenn a erst speichert,
    // während b schreibt (dann ohne Frage). Eine fällige Sicherungskopie hält
    // die Fassung schon: keine zweite; doch kommt die Fassung von a erst nach
    // ihr, hält die fällige nur die geladene, und die von a bleibt daneben.
    // Eine Kopie desselben Namens bleibt.
    void zweiSitzungenAufEinerIndexdatei_data()
    {
        QTest::addColumn<QList<Antwort>>("antworten");
        QTest::addColumn<bool>("während"); // a speichert, während b schreibt
        QTest::addColumn<bool>("fällig");  // die Einstellung an, eine Kopie fällig
        QTest::addColumn<bool>("gleicherName");
        QTest::addColumn<SpeicherErgebnis>("ergebnis");
        const QList<Antwort> ja { Antwort::Ja };
        QTest::newRow("Ja: die Fassung von a bleibt als Sicherungskopie")
            << ja << false << false << false << SpeicherErgebnis::Gespeichert;
        QTest::newRow("Nein: nichts geändert, keine Kopie")
            << QList<Antwort> { Antwort::Nein } << false << false << false << SpeicherErgebnis::Abgebrochen;
        QTest::newRow("a speichert, während b schreibt: ohne Frage gesichert")
            << QList<Antwort> {} << true << false << false << SpeicherErgebnis::Gespeichert;
        QTest::newRow("fällige Sicherungskopie: sie hält die Fassung, keine zweite")
            << ja << false << true << false << SpeicherErgebnis::Gespeichert;
        QTest::newRow("Kopie desselben Namens: sie bleibt, die neue daneben")
            << ja << false << false << true << SpeicherErgebnis::Gespeichert;
        QTest::newRow("fällige Sicherungskopie, a speichert erst während b schreibt: beide Fassungen gesichert")
            << QList<Antwort> {} << true << true << false << SpeicherErgebnis::Gespeichert;
    }
    void zweiSitzungenAufEinerIndexdatei()
    {
        QFETCH(QList<Antwort>, antworten);
        QFETCH(bool, während);
        QFETCH(bool, fällig);
        QFETCH(bool, gleicherName);
        QFETCH(SpeicherErgebnis, ergebnis);
        ZweiSitzungen s;
        const QByteArray geladen = Lesen(s.a.pfad);
        const QString automatisch = SicherungskopieName(s.a.pfad, JetztDatum(s.b.u.uhr));
        const QString name = ErsetzteFassungName(s.a.pfad, JetztDatum(s.b.u.uhr));
        QStringList vorher;
        if (gleicherName) {
            vorher << s.a.u.datei(QFileInfo(name).fileName(), "Kopie derselben Sekunde");
            ZeitSetzen(vorher[0], JetztDatum(s.b.u.uhr));
        }
        if (fällig) {
            s.b.einstellungen.intEinstellungenBackupsSpeichern = 1;
            s.b.einstellungen.intEinstellungenBackupsSpeichernIntervall = 0;
        }
        QByteArray vonA;
        if (während) {
            s.b.einstellungen.intEinstellungenStartBildschirm = 1;
            s.b.u.ui.beiFortschritt = [&](qint64 wert) {
                if (wert == 2 && vonA.isEmpty() && s.a.speichern() == SpeicherErgebnis::Gespeichert)
                    vonA = Lesen(s.a.pfad);
            };
        } else {
            QCOMPARE(s.a.speichern(), SpeicherErgebnis::Gespeichert);
            vonA = Lesen(s.a.pfad);
        }
        s.b.u.ui.antworten.assign(antworten.begin(), antworten.end());

        QCOMPARE(s.b.speichern(während), ergebnis);
        QCOMPARE(s.b.u.ui.meldungen.size(), antworten.size());
        QCOMPARE(s.b.u.ui.unerwarteteFragen, 0);
        QVERIFY(!vonA.isEmpty());
        if (ergebnis != SpeicherErgebnis::Gespeichert) {
            QCOMPARE(Lesen(s.a.pfad), vonA);
            QCOMPARE(s.kopien(), vorher);
            return;
        }
        QCOMPARE(Einträge(s.a.pfad), 3);
        const QString neu = gleicherName ? ErsetzteFassungName(s.a.pfad, JetztDatum(s.b.u.uhr), 2) : name;
        QStringList alle = vorher;
        if (fällig)
            alle << automatisch;
        if (!fällig || während)
            alle << neu;
        alle.sort();
        QCOMPARE(s.kopien(), alle);
        const QString vonAKopie = fällig && !während ? automatisch : neu;
        QCOMPARE(Lesen(vonAKopie), vonA);
        QCOMPARE(Einträge(vonAKopie), 29);
        if (fällig && während)
            QCOMPARE(Lesen(automatisch), geladen);
        if (gleicherName)
            QCOMPARE(Lesen(vorher[0]), QByteArray("Kopie derselben Sekunde"));
        QVERIFY(EigeneSicherungskopie(s.a.pfad, neu));
        QCOMPARE(Zwischendateien(s.a.pfad), QStringList());
    }

    // Beide Sitzungen laden die Datei; a speichert in derselben Sekunde, in
    // der die geladene Fassung entstand (ihre Änderungszeit unterscheidet sich
    // auf die Sekunde nicht, und b fragt darum nicht). Die Fassung von a bleibt
    // trotzdem als Sicherungskopie; das nächste Speichern von b, das nur die
    // eigene Fassung ersetzt, legt keine an.
    void zweiteSitzungInDerselbenSekunde()
    {
        ZweiSitzungen s;
        const QDateTime geladen = *DateiZeitLesen(s.a.pfad);
        QVERIFY(s.a.laden());
        QVERIFY(s.b.laden());
        s.a.einträge(29);
        s.b.einträge(3);
        s.b.u.p.index.IndexGeändert = true;
        QCOMPARE(s.a.speichern(), SpeicherErgebnis::Gespeichert);
        ZeitSetzen(s.a.pfad, geladen);
        const QByteArray vonA = Lesen(s.a.pfad);

        QCOMPARE(s.b.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(s.b.u.ui.meldungen.size(), 0);
        QCOMPARE(Einträge(s.a.pfad), 3);
        const QString kopie = ErsetzteFassungName(s.a.pfad, JetztDatum(s.b.u.uhr));
        QCOMPARE(s.kopien(), QStringList { kopie });
        QCOMPARE(Lesen(kopie), vonA);

        s.b.u.p.index.IndexGeändert = true;
        s.b.einträge(4);
        QCOMPARE(s.b.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Einträge(s.a.pfad), 4);
        QCOMPARE(s.b.u.ui.meldungen.size(), 0);
        QCOMPARE(s.kopien(), QStringList { kopie });
    }

    // Lässt sich die Fassung von a nicht kopieren (hier: die Kopie wüchse
    // über die Dateigröße, die das System erlaubt), unterbleibt das
    // Speichern von b mit einer Meldung: die Datei hält die Fassung von a,
    // nichts bleibt daneben, und die Änderungen von b bleiben ungespeichert im
    // Programm.
    void zweiteSitzungOhneSicherungskopieSpeichertNicht()
    {
        DateigrößenSignalIgnorieren();
        ZweiSitzungen s;
        QCOMPARE(s.a.speichern(), SpeicherErgebnis::Gespeichert);
        const QByteArray vonA = Lesen(s.a.pfad);
        s.b.u.ui.antworten = { Antwort::Ja, Antwort::Ok };
        SpeicherErgebnis ergebnis;
        {
            // Die neue Datei von b (drei Einträge) passt, eine Kopie von a nicht.
            const GrößenGrenze grenze(rlim_t(vonA.size() - 1));
            QVERIFY(grenze.aktiv);
            ergebnis = s.b.speichern();
        }
        QCOMPARE(ergebnis, SpeicherErgebnis::Fehler);
        const QStringList texte = s.b.u.ui.meldungsTexte();
        QCOMPARE(texte.size(), 2);
        QCOMPARE(texte[1],
            "Die Indexdatei '" + s.a.pfad
                + "' wurde zwischenzeitlich geändert, und von dieser Fassung konnte keine Sicherungskopie unter dem "
                  "Dateinamen '"
                + ErsetzteFassungName(s.a.pfad, JetztDatum(s.b.u.uhr))
                + "' angelegt werden. Damit sie nicht verloren geht, wurde die Indexdatei nicht gespeichert. Ihre "
                  "Änderungen bleiben im Programm; Sie können den Index unter einem anderen Namen speichern.\n\n"
                + KopierFehlerText(s.b.u.p, s.a.pfad, FehlerAusErrno(EFBIG)));
        QCOMPARE(s.b.u.ui.meldungen[1].symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(Lesen(s.a.pfad), vonA);
        QCOMPARE(QDir(s.a.u.ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { "musik.kdx" });
        QVERIFY(s.b.u.p.index.IndexGeändert);
    }

    // Sitzung b hält die Sperre des Ordners von ihrer Prüfung bis zum
    // Umbenennen. Speichert a genau dann ganz, wartet sie (hier nur kurz) und
    // wird abgewiesen: sie behält ihre Änderungen, nichts von ihr bleibt
    // liegen. Keine Fassung, die als gespeichert galt, geht verloren: jede ist
    // danach die Indexdatei oder eine Sicherungskopie.
    void sperreDesOrdnersZwischenPruefungUndUmbenennen()
    {
        ZweiSitzungen s;
        s.a.u.p.index.IndexGeändert = true;
        std::optional<SpeicherErgebnis> vonA;
        QByteArray fassungVonA;
        SpeicherErgebnis vonB;
        {
            bool gerufen = false;
            const SpeicherHaken haken(std::chrono::milliseconds(1), [&](const QString&) {
                // Nur im Speichern von b: das von a ruft den Haken selbst, wenn es so weit kommt.
                if (std::exchange(gerufen, true))
                    return;
                vonA = s.a.speichern();
                fassungVonA = Lesen(s.a.pfad);
            });
            vonB = s.b.speichern();
        }
        QCOMPARE(vonB, SpeicherErgebnis::Gespeichert);
        QVERIFY(vonA);
        QList<QByteArray> fassungen { Lesen(s.a.pfad) };
        for (const QString& kopie : Kopien(s.a))
            fassungen << Lesen(kopie);
        if (*vonA == SpeicherErgebnis::Gespeichert)
            QVERIFY2(fassungen.contains(fassungVonA), "die gespeicherte Fassung von a ist verloren");
        QCOMPARE(*vonA, SpeicherErgebnis::Fehler);
        QCOMPARE(s.a.u.ui.meldungsTexte(),
            QStringList { "Die Indexdatei '" + s.a.pfad
                + "' wird gerade von einem anderen Programm gespeichert und wurde darum nicht gespeichert. Ihre "
                  "Änderungen bleiben im Programm; versuchen Sie es in einigen Sekunden noch einmal." });
        QVERIFY(s.a.u.p.index.IndexGeändert);
        QCOMPARE(Einträge(s.a.pfad), 3);
        QCOMPARE(Zwischendateien(s.a.pfad), QStringList());
        // Danach speichert a; die Fassung von b bleibt als Kopie.
        QCOMPARE(s.a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Einträge(s.a.pfad), 29);
        QCOMPARE(Einträge(ErsetzteFassungName(s.a.pfad, JetztDatum(s.a.u.uhr))), 3);
    }

    // Speichert root die private Indexdatei eines Benutzers, gehören ihre
    // Sicherungskopien dem Benutzer, mit den Rechten der Indexdatei: die
    // fällige, die eine gleichnamige (von root) ersetzt, und die Kopie einer
    // ersetzten Fassung. Der Benutzer kann sie lesen.
    void kopienGehoerenDemBesitzerDerIndexdatei_data()
    {
        QTest::addColumn<bool>("fällig");
        QTest::addColumn<bool>("gleichnamige");
        QTest::newRow("fällige Sicherungskopie") << true << false;
        QTest::newRow("fällige Sicherungskopie ersetzt eine gleichnamige") << true << true;
        QTest::newRow("Kopie einer ersetzten Fassung") << false << false;
    }
    void kopienGehoerenDemBesitzerDerIndexdatei()
    {
        QFETCH(bool, fällig);
        QFETCH(bool, gleichnamige);
        if (::geteuid() != 0)
            QSKIP("Eine Datei einem anderen Benutzer geben braucht root.");
        Aufbau a;
        QVERIFY(::chmod(QFile::encodeName(a.u.ordner.path()).constData(), 0711) == 0);
        const QByteArray inhalt = IndexMit({ "/privat.mp3" });
        a.u.datei("musik.kdx", inhalt);
        QVERIFY(::chown(QFile::encodeName(a.pfad).constData(), Niemand, Niemand) == 0);
        QVERIFY(::chmod(QFile::encodeName(a.pfad).constData(), 0600) == 0);
        a.einstellungen.intEinstellungenBackupsSpeichern = fällig ? 1 : 0;
        a.einstellungen.intEinstellungenBackupsSpeichernIntervall = 0;
        a.u.p.index.IndexDateiZeit = DateiZeitLesen(a.pfad)->addSecs(fällig ? 0 : -10);
        const QDateTime jetzt = JetztDatum(a.u.uhr);
        const QString kopie = fällig ? SicherungskopieName(a.pfad, jetzt) : ErsetzteFassungName(a.pfad, jetzt);
        if (gleichnamige) {
            a.u.datei(QFileInfo(kopie).fileName(), "von root");
            QVERIFY(::chmod(QFile::encodeName(kopie).constData(), 0644) == 0);
            ZeitSetzen(kopie, jetzt.addSecs(-3600));
        }
        a.einträge(1);
        a.u.ui.antworten = { Antwort::Ja };
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(kopie).constData(), &st) == 0);
        QCOMPARE(st.st_uid, Niemand);
        QCOMPARE(st.st_gid, gid_t(Niemand));
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QVERIFY2(OhneRoot([&] { QCOMPARE(Lesen(kopie), inhalt); }), "als Besitzer der Indexdatei");
    }
};

QTEST_GUILESS_MAIN(tst_IndexSicherungskopien)
#include "tst_IndexSicherungskopien.moc"
