// Was das Laden nicht ganz läse, bleibt auf jedem Weg, der die Datei unter
// dem Namen der Indexdatei ersetzt, als "<Name>.original" (das nichts von
// selbst wegräumt): beim Wiederherstellen aus der Zwischendatei eines
// Speicherns, das abbrach, beim Wiederherstellen einer Sicherungskopie und
// beim Speichern über eine Fassung, die ein anderes Programm schrieb. Lässt
// sich die Kopie nicht anlegen, unterbleibt das Ersetzen, und nichts geht
// verloren.
#include "index/ErsetzteFassungenAufbau.h"
#include "index/IndexLaden.h"

#include <QtTest>

#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray notizen("Meine Notizen\r\nZeile zwei wichtig\r\n");

// Ob eine Datei im Ordner genau diese Bytes hält; ihr Name oder leer.
QString DateiMit(const QString& ordner, const QByteArray& inhalt)
{
    const QDir dir(ordner);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (Lesen(dir.filePath(name)) == inhalt)
            return name;
    }
    return {};
}

// Belegt alle Namen, die eine Kopie "<Name>.original" bekommen könnte.
void AlleOriginalNamenBelegen(const QString& pfad)
{
    for (int n = 1; n <= 99; ++n)
        DateiSchreiben(NichtGelesenKopieName(pfad, n), "belegt");
}

} // namespace

class tst_NichtGelesenErsetzen : public QObject {
    Q_OBJECT

private slots:
    // Eine Textdatei, nach "Ja" als Indexdatei geladen: ihr erstes Speichern
    // schreibt seine Zwischendatei ganz und bricht ab (ein Absturz), bevor
    // es etwas kopiert. Das nächste Laden bietet an, aus der Zwischendatei
    // wiederherzustellen; nach "Ja" bleibt die Textdatei als ".original",
    // und auch ein Aufräumen, das jede Kopie für zu alt hält, lässt sie.
    void absturzImErstenSpeichern()
    {
        Aufbau a;
        DateiSchreiben(a.pfad, notizen);
        std::fflush(stdout);
        const pid_t kind = ::fork();
        if (kind == 0) {
            a.u.ui.antworten = { Antwort::Ja };
            if (!a.laden())
                ::_exit(2);
            a.u.p.index.IndexGeändert = true;
            NachDemSchreibenHakenSetzen([](const QString&) { ::_exit(0); });
            (void)a.speichern();
            ::_exit(3);
        }
        int status = 0;
        QVERIFY(kind > 0 && ::waitpid(kind, &status, 0) == kind);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(Zwischendateien(a.pfad).size(), 1);
        QCOMPARE(Lesen(a.pfad), notizen);
        const QString original = a.pfad + QStringLiteral(".original");
        QVERIFY(!QFileInfo::exists(original));

        Aufbau b(a.pfad);
        b.u.ui.antworten = { Antwort::Ja };
        QVERIFY(StandardDateiLaden(b.u.p, b.a, false));
        const QString frage = b.u.ui.meldungsTexte().value(0);
        QVERIFY2(frage.contains(QStringLiteral("Die Datei, die jetzt unter dem Namen der Indexdatei steht, lässt sich "
                                               "nicht ganz als Indexdatei lesen; sie bleibt vorher, wie sie ist, als "
                                               "Kopie '")
                     + original + QStringLiteral("' daneben.\n\nMöchten Sie die Indexdatei aus der temporären Datei "
                                                 "wiederherstellen?")),
            qPrintable(frage));
        QCOMPARE(b.u.ui.meldungsTexte().size(), 1);
        QCOMPARE(Lesen(original), notizen);
        QCOMPARE(b.u.p.index.IndexAnzahl, 1);
        QVERIFY(Zwischendateien(a.pfad).isEmpty());
        QVERIFY(!b.u.p.index.NichtGanzGelesen);

        // Eine andere Sitzung speichert, dann b: das Aufräumen danach hält
        // jede Kopie für zu alt.
        Aufbau c(a.pfad);
        QVERIFY(c.laden());
        EintragAnhängen(c, QStringLiteral("/musik/neu.mp3"), {});
        QCOMPARE(c.speichern(), SpeicherErgebnis::Gespeichert);
        ZeitSetzen(a.pfad, QDateTime::currentDateTime().addSecs(3600));
        {
            const DateisystemUhr uhr(ZeitNachJetzt());
            b.u.p.index.IndexGeändert = true;
            b.u.ui.antworten = { Antwort::Ja };
            QCOMPARE(b.speichern(), SpeicherErgebnis::Gespeichert);
        }
        QCOMPARE(DateiMit(a.u.ordner.path(), notizen), QFileInfo(original).fileName());
        QCOMPARE(b.u.ui.unerwarteteFragen, 0);
    }

    // Eine Fassung, die ein anderes Programm an die Stelle der Indexdatei
    // schrieb und die das Laden nicht ganz läse, bleibt beim Speichern als
    // ".original", mit und ohne eine fällige Sicherungskopie derselben Fassung.
    void fremdeUnlesbareFassung_data()
    {
        QTest::addColumn<bool>("sicherungskopien");
        QTest::addColumn<QByteArray>("fremd");
        for (const bool an : { false, true }) {
            const char* name = an ? "mit Sicherungskopien" : "ohne Sicherungskopien";
            QTest::addRow("Textdatei, %s", name) << an << notizen;
            QTest::addRow("Notiz in einer Indexdatei, %s", name)
                << an << QByteArray("#TAG:kx102\r\n#TAG:6|/x.mp3\r\nNotiz\r\n");
        }
    }
    void fremdeUnlesbareFassung()
    {
        QFETCH(bool, sicherungskopien);
        QFETCH(QByteArray, fremd);
        Aufbau a;
        a.einträge(2);
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        a.einstellungen.intEinstellungenBackupsSpeichern = sicherungskopien ? 1 : 0;
        a.einstellungen.intEinstellungenBackupsSpeichernIntervall = 12;
        a.einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = 5;
        DateiSchreiben(a.pfad, fremd);
        ZeitSetzen(a.pfad, QDateTime::currentDateTime().addSecs(3600));
        a.u.p.index.IndexGeändert = true;
        a.u.ui.antworten = { Antwort::Ja };
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Lesen(a.pfad + QStringLiteral(".original")), fremd);
        // Eine Kopie dieser Bytes genügt: keine zweite unter der nächsten Nummer.
        QCOMPARE(QDir(a.u.ordner.path()).entryList({ "musik.kdx.original*" }), QStringList { "musik.kdx.original" });
        QCOMPARE(Einträge(a.pfad), 2);
        // Keine Kopie einer ersetzten Fassung hält dieselben Bytes noch einmal.
        for (const QString& kopie : Kopien(a))
            QVERIFY(!ErsetzteFassungNummer(a.pfad, QFileInfo(kopie).fileName()) || Lesen(kopie) != fremd);
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
    }

    // Eine Sicherungskopie ersetzt eine Indexdatei, in der das Laden eine
    // Zeile überging: die ersetzte Datei bleibt als ".original", und ein
    // Hinweis nennt sie. Ist kein Name dafür frei, unterbleibt das
    // Wiederherstellen, und beide Dateien bleiben.
    void sicherungskopieWiederherstellen_data()
    {
        QTest::addColumn<bool>("namenFrei");
        QTest::newRow("Kopie entsteht") << true;
        QTest::newRow("kein Name frei") << false;
    }
    void sicherungskopieWiederherstellen()
    {
        QFETCH(bool, namenFrei);
        Aufbau a;
        const QByteArray mitNotiz("#TAG:kx102\r\n#TAG:6|/a.mp3\r\nMeine Notiz\r\n");
        DateiSchreiben(a.pfad, mitNotiz);
        const QByteArray gesichert = IndexMit({ QStringLiteral("/gesichert.mp3") });
        const QString kopie = KopieAnlegen(a, QDateTime(QDate(2003, 12, 20), QTime(9, 0, 0)), gesichert, false);
        if (!namenFrei)
            AlleOriginalNamenBelegen(a.pfad);
        a.u.ui.antworten = { Antwort::Ok };
        QVERIFY(StandardDateiLaden(a.u.p, a.a, false));
        QVERIFY(a.u.p.index.NichtGanzGelesen);

        a.u.ui.meldungen.clear();
        a.u.ui.antworten = { Antwort::Ja, Antwort::Ok };
        const WiederherstellenErgebnis r = SicherungskopieWiederherstellen(a.u.p, a.a, kopie);
        const QStringList gezeigt = a.u.ui.meldungsTexte();
        QCOMPARE(gezeigt.size(), 2);
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        const QString original = a.pfad + QStringLiteral(".original");
        if (namenFrei) {
            QCOMPARE(r, WiederherstellenErgebnis::Geladen);
            QCOMPARE(Lesen(original), mitNotiz);
            QCOMPARE(Lesen(a.pfad), gesichert);
            QCOMPARE(gezeigt[1],
                QStringLiteral("Die bisherige Indexdatei '") + a.pfad
                    + QStringLiteral("' ließ sich nicht ganz als Indexdatei lesen; sie bleibt, wie sie war, als Kopie '")
                    + original + QStringLiteral("' erhalten."));
            return;
        }
        QCOMPARE(r, WiederherstellenErgebnis::Fehler);
        QCOMPARE(Lesen(a.pfad), mitNotiz);
        QCOMPARE(Lesen(kopie), gesichert);
        QVERIFY2(gezeigt[1].startsWith(QStringLiteral("Die Indexdatei '") + a.pfad
                     + QStringLiteral("' lässt sich nicht ganz als Indexdatei lesen, und von ihr konnte keine Kopie unter "
                                      "dem Dateinamen '")
                     + original + QStringLiteral("' angelegt werden; ohne sie ginge ihr Inhalt verloren:\n")),
            qPrintable(gezeigt[1]));
        QVERIFY(gezeigt[1].endsWith(QStringLiteral(" Die Sicherungskopie '") + kopie
            + QStringLiteral("' wurde darum nicht wiederhergestellt; beide Dateien bleiben, wie sie sind.")));
    }
};

QTEST_GUILESS_MAIN(tst_NichtGelesenErsetzen)
#include "tst_NichtGelesenErsetzen.moc"
