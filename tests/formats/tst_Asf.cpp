// Windows Media: Dauer und Clip-Informationen aus dem ASF-Kopf.
#include "MedienBau.h"
#include "formats/Asf.h"

#include <QtTest>

using namespace bau;

namespace {

// Vorbelegt returns an entry with "alt" in all three texts, duration 7 and TAG_Gelesen {1,1,1}, so
// each row can tell which fields AudioInfosLesen overwrote and which it left as they were; a row
// whose file is rejected expects exactly these values back.
IndexEintrag Vorbelegt()
{
    IndexEintrag e;
    e.Tag_ID3v1_Titel = "alt";
    e.Tag_ID3v1_Interpret = "alt";
    e.Tag_ID3v1_Kommentar = "alt";
    e.Header_Dauer = 7;
    e.TAG_Gelesen = { 1, 1, 1 };
    return e;
}

// Overwrites the 8-byte little-endian size field that sits 16 bytes into the object starting at
// offset objekt, leaving every other byte alone; 0 hits the header object's own size, 30 the first
// object after the 30-byte ASF header object.
QByteArray Beschädigt(QByteArray datei, qsizetype objekt, quint64 größe)
{
    datei.replace(objekt + 16, 8, KleinEndian(größe, 8));
    return datei;
}

} // namespace

class tst_Asf : public QObject {
    Q_OBJECT

private slots:
    void lesen_data()
    {
        // Columns: the file bytes, the clip-info flag passed to the reader, expected whole
        // seconds, the three expected texts, and the expected first byte of TAG_Gelesen (1 when
        // texts were taken over, 2 otherwise).
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<bool>("clipInfos");
        QTest::addColumn<int>("dauer");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("interpret");
        QTest::addColumn<QString>("kommentar");
        QTest::addColumn<int>("id3v1");
        // The comment holds a newline and a non-ASCII letter, so the test sees whether both come
        // back unchanged.
        const QByteArray beschreibung = AsfBeschreibung("Titel", "Interpret", "Zeile 1\nÄ");
        // 33,3 s Spieldauer, davon 3 s Vorlauf.
        const QByteArray eigenschaften = AsfEigenschaften(333'000'000, 3000);
        // 33.3 s minus 3 s preroll is 30.3 s, which the expected value shows becomes 30.
        QTest::newRow("Dauer und Clip-Informationen") << Asf({ beschreibung, eigenschaften }) << true << 30 << "Titel"
                                                      << "Interpret"
                                                      << "Zeile 1\nÄ" << 1;
        // The objects are in swapped order, and clipInfos is false: the duration is still found,
        // but the texts stay "alt" and the first TAG_Gelesen byte is 2.
        QTest::newRow("nur die Dauer") << Asf({ eigenschaften, beschreibung }) << false << 30 << "alt"
                                       << "alt"
                                       << "alt" << 2;
        // With clip infos requested but no description object, the texts are cleared rather than
        // kept.
        QTest::newRow("ohne Inhaltsbeschreibung: leere Texte") << Asf({ eigenschaften }) << true << 30 << ""
                                                               << ""
                                                               << "" << 1;
        // 305,000,000 with no preroll is 30.5 s; an expected 30 means a tie rounds to the even
        // neighbour.
        QTest::newRow("30,5 s runden zur geraden 30")
            << Asf({ AsfEigenschaften(305'000'000, 0) }) << false << 30 << "alt"
            << "alt"
            << "alt" << 2;
        // 1 s of play with 5 s of preroll would be negative; the duration is expected to be 0
        // instead.
        QTest::newRow("Vorlauf länger als die Spieldauer")
            << Asf({ AsfEigenschaften(10'000'000, 5000) }) << false << 0 << "alt"
            << "alt"
            << "alt" << 2;
        QTest::newRow("kein ASF") << QByteArray(200, 'x') << true << 7 << "alt"
                                  << "alt"
                                  << "alt" << 2;
        // A description alone is not enough: without the file-properties object nothing is taken,
        // not even the texts.
        QTest::newRow("ohne Datei-Eigenschaften") << Asf({ beschreibung }) << true << 7 << "alt"
                                                  << "alt"
                                                  << "alt" << 2;
        // An inner object that claims 1 GiB reaches past the header's end, so the whole header is
        // rejected.
        QTest::newRow("Objektgröße über das Kopfende")
            << Beschädigt(Asf({ beschreibung, eigenschaften }), 30, 1 << 30) << true << 7 << "alt"
            << "alt"
            << "alt" << 2;
        // Eine Kopfgröße über das Dateiende endet am Dateiende, auch eine, die
        // als Zahl mit Vorzeichen negativ wäre.
        for (const quint64 kopfGröße : { quint64(1) << 40, quint64(1) << 63, ~quint64(0) })
            QTest::addRow("Kopfgröße %llx", static_cast<unsigned long long>(kopfGröße))
                << Beschädigt(Asf({ beschreibung, eigenschaften }), 0, kopfGröße) << true << 30 << "Titel"
                << "Interpret"
                << "Zeile 1\nÄ" << 1;
        // A size of 0 for an inner object is rejected the same way as an oversized one.
        QTest::newRow("Objektgröße 0") << Beschädigt(Asf({ beschreibung, eigenschaften }), 30, 0) << true << 7 << "alt"
                                       << "alt"
                                       << "alt" << 2;
        // Bytes 24 and 25 of the description get the value 5000 as a 2-byte length; the texts then
        // come back empty, but the duration still counts.
        QTest::newRow("Textlänge über das Objektende")
            << Asf({ eigenschaften, beschreibung.left(24) + KleinEndian(5000, 2) + beschreibung.mid(26) }) << true << 30
            << ""
            << ""
            << "" << 1;
        // Cut at 150 bytes the header is incomplete, and the preset entry stays untouched.
        QTest::newRow("abgeschnittene Datei") << Asf({ beschreibung, eigenschaften }).left(150) << true << 7 << "alt"
                                              << "alt"
                                              << "alt" << 2;
    }
    void lesen()
    {
        QFETCH(QByteArray, datei);
        QFETCH(bool, clipInfos);
        QFETCH(int, dauer);
        QFETCH(QString, titel);
        QFETCH(QString, interpret);
        QFETCH(QString, kommentar);
        QFETCH(int, id3v1);
        // Each row reads its bytes through MitQuelle into a fresh preset entry; the other two
        // TAG_Gelesen bytes are expected to be 2 in every row.
        const IndexEintrag e
            = MitQuelle(datei, [&](Bytequelle& q) { return AudioInfosLesen(q, Vorbelegt(), clipInfos); });
        QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { quint8(id3v1), 2, 2 }));
        QCOMPARE(e.Header_Dauer, dauer);
        QCOMPARE(e.Tag_ID3v1_Titel, titel);
        QCOMPARE(e.Tag_ID3v1_Interpret, interpret);
        QCOMPARE(e.Tag_ID3v1_Kommentar, kommentar);
    }

    // Eine Inhaltsbeschreibung, die sich 16 MiB groß nennt, wird nur so weit
    // gelesen, wie ihre Texte reichen können.
    void grosseBeschreibungWirdBegrenztGelesen()
    {
        const QByteArray beschreibung = AsfBeschreibung("Titel", "Interpret", "");
        // 16 << 20 is 16,777,216 zero bytes appended behind the description's texts.
        const qint64 füllung = 16 << 20;
        // The description object's own size field at offset 0 is set to its new full length, so
        // the object is consistent and only large.
        const QByteArray groß = Beschädigt(beschreibung + QByteArray(füllung, '\0'), 0, beschreibung.size() + füllung);
        const QByteArray datei = Asf({ groß, AsfEigenschaften(333'000'000, 3000) });
        qint64 gelesen = 0;
        const IndexEintrag e = MitQuelle(datei, [&](Bytequelle& q) {
            const IndexEintrag r = AudioInfosLesen(q, Vorbelegt(), true);
            // gelesen is taken inside the lambda because the Bytequelle exists only there.
            gelesen = q.gelesen();
            return r;
        });
        QCOMPARE(e.Tag_ID3v1_Titel, QString("Titel"));
        QCOMPARE(e.Header_Dauer, 30);
        // The byte count read must stay under 1 MiB, far below the 16 MiB object, so the reader
        // fetched only what the stated text lengths can cover.
        QVERIFY2(gelesen < 1 << 20, qPrintable(QString::number(gelesen)));
    }
};

QTEST_GUILESS_MAIN(tst_Asf)
#include "tst_Asf.moc"
