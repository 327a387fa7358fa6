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
};

QTEST_GUILESS_MAIN(tst_SicherSchreiben)
#include "tst_SicherSchreiben.moc"
