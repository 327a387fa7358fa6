// Das sichere Ersetzen einer Datei: das Original bleibt unberührt, bis der
// neue Inhalt vollständig auf der Platte liegt.
#include "formats/SicherSchreiben.h"
#include "SchreibPruefung.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace schreiben;

namespace {

// Ein zurückgespieltes Journal wirkt nicht noch einmal: eine spätere Änderung
// der Datei bleibt.
bool JournalWirkungslos(const QString& journal, const QString& pfad)
{
    if (!Anlegen(pfad, "später geändert"))
        return false;
    return !SchreibJournalNachholen(journal) && Inhalt(pfad) == "später geändert";
}

} // namespace

class tst_SicherSchreiben : public QObject {
    Q_OBJECT

private slots:
    void ersetztInhaltUndRechte_data()
    {
        QTest::addColumn<QByteArray>("neu");
        QTest::addColumn<bool>("alteZwischendatei");
        QTest::newRow("kuerzer") << QByteArray("abc") << false;
        QTest::newRow("laenger mit Nullbytes") << QByteArray(5000, '\0') + "x" << false;
        QTest::newRow("leer") << QByteArray() << false;
        QTest::newRow("liegengebliebene Zwischendatei") << QByteArray("neu") << true;
    }
    void ersetztInhaltUndRechte()
    {
        QFETCH(QByteArray, neu);
        QFETCH(bool, alteZwischendatei);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        QVERIFY(Anlegen(pfad, QByteArray(1000, 'a')));
        QVERIFY(::chmod(QFile::encodeName(pfad).constData(), 0640) == 0);
        if (alteZwischendatei)
            QVERIFY(Anlegen(NeuPfad(pfad), "alt und lang, länger als der neue Inhalt"));

        const SicherSchreibenErgebnis e = DateiSicherErsetzen(pfad, neu);
        QVERIFY2(bool(e), qPrintable(e.fehler.beschreibung));
        QCOMPARE(e.schritt, SicherSchreibenSchritt::Keiner);
        QCOMPARE(Inhalt(pfad), neu);
        QVERIFY(!QFile::exists(NeuPfad(pfad)));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(pfad).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }

    // Die Zwischendatei wird nie durch einen Verweis hindurch geschrieben.
    void schreibtNichtDurchVerweis()
    {
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        const QString fremd = ordner.filePath("fremd.txt");
        QVERIFY(Anlegen(pfad, "alt"));
        QVERIFY(Anlegen(fremd, "fremd"));
        QVERIFY(QFile::link(fremd, NeuPfad(pfad)));
        QVERIFY(bool(DateiSicherErsetzen(pfad, "neu")));
        QCOMPARE(Inhalt(pfad), QByteArray("neu"));
        QCOMPARE(Inhalt(fremd), QByteArray("fremd"));
    }

    void fehlerLaesstOriginalUnberuehrt_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("nummer");
        QTest::newRow("Platte voll beim Schreiben") << "grenze" << 61;
        QTest::newRow("Zwischenname ist ein Ordner") << "ordner" << 75;
        QTest::newRow("Ziel ist ein Ordner") << "zielordner" << 75;
    }
    void fehlerLaesstOriginalUnberuehrt()
    {
        QFETCH(QString, fall);
        QFETCH(int, nummer);
        QTemporaryDir ordner;
        QString pfad = ordner.filePath("a.mp3");
        const QByteArray original = QByteArray("ID3") + QByteArray(3000, '\x55');
        QVERIFY(Anlegen(pfad, original));
        const QByteArray neu(6000, 'n');

        SicherSchreibenErgebnis e;
        if (fall == "grenze") {
            // Im Kind: scheitert das Schreiben, ist die Rückgabe die Fehlernummer.
            const int r = MitGrößenGrenze(4000, [&] { return DateiSicherErsetzen(pfad, neu).fehler.nummer; });
            e.fehler.nummer = r;
            e.schritt = SicherSchreibenSchritt::Schreiben;
        } else if (fall == "ordner") {
            QVERIFY(QDir().mkdir(NeuPfad(pfad)));
            QVERIFY(Anlegen(NeuPfad(pfad) + "/drin", "x"));
            e = DateiSicherErsetzen(pfad, neu);
            QCOMPARE(e.schritt, SicherSchreibenSchritt::Schreiben);
        } else {
            // Ein Ordner lässt sich nicht durch eine Datei ersetzen.
            pfad = ordner.filePath("b");
            QVERIFY(QDir().mkdir(pfad));
            QVERIFY(Anlegen(pfad + "/drin", original));
            e = DateiSicherErsetzen(pfad, neu);
            QCOMPARE(e.schritt, SicherSchreibenSchritt::Ersetzen);
            QCOMPARE(Inhalt(pfad + "/drin"), original);
            QVERIFY(!QFileInfo(NeuPfad(pfad)).exists());
            QCOMPARE(e.fehler.nummer, nummer);
            return;
        }
        QCOMPARE(e.fehler.nummer, nummer);
        QCOMPARE(Inhalt(pfad), original);
        if (fall == "grenze")
            QVERIFY(!QFile::exists(NeuPfad(pfad)));
    }

    // Ein Schreiben an Ort und Stelle, das mittendrin abbricht (hier am Haken
    // nach der ersten Hälfte, wie ein Absturz ohne Rücknahme), lässt die Datei
    // gemischt; das Journal stellt beim Start oder vor dem nächsten Schreiben
    // den alten Stand her.
    void abbruchWirdZurueckgespielt_data()
    {
        QTest::addColumn<bool>("bisEnde");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QByteArray>("neu");
        QTest::addColumn<QString>("danach");
        QTest::newRow("Bereich, beim Start") << false << qint64(100) << QByteArray(3000, 'n') << "start";
        QTest::newRow("Ende, wächst, beim Start") << true << qint64(3500) << QByteArray(2000, 'n') << "start";
        QTest::newRow("Bereich, vor dem nächsten Schreiben")
            << false << qint64(0) << QByteArray(4000, 'n') << "schreiben";
        QTest::newRow("Ende, vor dem nächsten Schreiben")
            << true << qint64(3000) << QByteArray(900, 'n') << "schreiben";
    }
    void abbruchWirdZurueckgespielt()
    {
        QFETCH(bool, bisEnde);
        QFETCH(qint64, position);
        QFETCH(QByteArray, neu);
        QFETCH(QString, danach);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        const QString journal = ordner.filePath("daten/schreibjournal");
        QVERIFY(QDir().mkpath(ordner.filePath("daten")));
        QByteArray alt(4000, '\0');
        for (int i = 0; i < alt.size(); ++i)
            alt[i] = char('a' + i % 26);
        QVERIFY(Anlegen(pfad, alt));

        const auto schreiben = [&](QByteArrayView bytes, const SchreibHalt& halt) {
            return bisEnde ? DateiEndeErsetzen(journal, pfad, position, bytes, halt)
                           : DateiBereichÜberschreiben(journal, pfad, position, bytes, halt);
        };
        QVERIFY(bool(schreiben(neu, [] { return true; })));
        const QByteArray gemischt = Inhalt(pfad);
        QCOMPARE(gemischt.mid(position, neu.size() / 2), neu.left(neu.size() / 2));
        QVERIFY(gemischt != alt);

        if (danach == "start") {
            QVERIFY(!SchreibJournalNachholen(journal));
            QCOMPARE(Inhalt(pfad), alt);
        } else {
            // Das nächste Schreiben beginnt auf dem alten Stand (und kürzt nie).
            QVERIFY(!schreiben("XY", {}));
            QCOMPARE(Inhalt(pfad), QByteArray(alt).replace(position, 2, "XY"));
        }
        QVERIFY(JournalWirkungslos(journal, pfad));
    }

    // Das Journal gilt nur der Datei, die es meint, und nur, wenn es ganz ist.
    void journalOhneFolgen_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("Datei danach neu geschrieben") << "ersetzt";
        QTest::newRow("Journal unvollständig") << "abgeschnitten";
        QTest::newRow("Datei gelöscht") << "geloescht";
        QTest::newRow("Schreiben war fertig") << "fertig";
        QTest::newRow("geleert, dann nur die Kennung eines neuen") << "kennung";
    }
    void journalOhneFolgen()
    {
        QFETCH(QString, fall);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        const QString journal = ordner.filePath("schreibjournal");
        const QByteArray alt(3000, 'a');
        const QByteArray neu(1000, 'n');
        QVERIFY(Anlegen(pfad, alt));
        QVERIFY(bool(DateiBereichÜberschreiben(journal, pfad, 10, neu, [] { return true; })));
        const QByteArray gemischt = Inhalt(pfad);
        QByteArray erwartet;
        if (fall == "ersetzt") {
            QVERIFY(bool(DateiSicherErsetzen(pfad, "anders")));
            erwartet = "anders";
        } else if (fall == "abgeschnitten") {
            QFile j(journal);
            QVERIFY(j.resize(j.size() - 1));
            erwartet = gemischt;
        } else if (fall == "geloescht") {
            QVERIFY(QFile::remove(pfad));
        } else if (fall == "kennung") {
            QVERIFY(!SchreibJournalNachholen(journal));
            QCOMPARE(Inhalt(pfad), alt);
            erwartet = "später geschrieben";
            QVERIFY(Anlegen(pfad, erwartet));
            QFile j(journal);
            QVERIFY(j.open(QIODevice::ReadWrite) && j.write("TBJ1") == 4);
        } else {
            QByteArray fertig = alt;
            fertig.replace(10, neu.size(), neu);
            QVERIFY(Anlegen(pfad, fertig));
            erwartet = fertig;
        }
        QVERIFY(!SchreibJournalNachholen(journal));
        QCOMPARE(Inhalt(pfad), erwartet);
        QVERIFY(JournalWirkungslos(journal, pfad));
    }

    // Ohne Platz für das Journal wird nichts überschrieben.
    void ohneJournalKeinSchreiben()
    {
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        const QByteArray alt(3000, 'a');
        QVERIFY(Anlegen(pfad, alt));
        const Fehler f = DateiBereichÜberschreiben(ordner.filePath("fehlt/schreibjournal"), pfad, 0, "neu");
        QCOMPARE(f.nummer, 53);
        QCOMPARE(Inhalt(pfad), alt);
    }
};

QTEST_GUILESS_MAIN(tst_SicherSchreiben)
#include "tst_SicherSchreiben.moc"
