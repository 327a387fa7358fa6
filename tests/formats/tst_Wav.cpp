// WAV-Dateien: Werte aus dem Format-Block, Dauer aus dem Daten-Block, Fehlschläge.
#include "MedienBau.h"
#include "formats/Medien.h"
#include "formats/Wav.h"
#include "support/TestUmgebung.h"

#include <QtTest>

#include <sys/stat.h>

using namespace bau;

namespace {

// Presets the fields the WAV reader may write with marker values ("alt", 7, and TAG_Gelesen
// {1,1,1}), so each test can tell which fields the reader replaced and which it left alone.
IndexEintrag Vorbelegt()
{
    IndexEintrag e;
    e.Header_Mode = "alt";
    e.Header_Frequenz = 7;
    e.Header_Bitrate = 7;
    e.Header_Dauer = 7;
    e.TAG_Gelesen = { 1, 1, 1 };
    return e;
}

// Renames the first "data" chunk ID to "abcd", so the reader finds no data chunk and has to fall
// back to the file length.
QByteArray OhneDatenBlock(QByteArray wav)
{
    wav.replace(wav.indexOf("data"), 4, "abcd");
    return wav;
}

} // namespace

class tst_Wav : public QObject {
    Q_OBJECT

private slots:
    // Duration is the data size divided by the byte rate (frequency × channels × bits/8), rounded
    // half to even. For example, 44100 × 2 × 2 = 176400 and 1764000 / 176400 = 10 s. Likewise,
    // 20000 / 8000 = 2.5 becomes 2, and 28000 / 8000 = 3.5 becomes 4.
    void lesen_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<bool>("fehlgeschlagen");
        QTest::addColumn<QString>("modus");
        QTest::addColumn<int>("frequenz");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("dauer");
        QTest::newRow("16 Bit Stereo 44100 Hz, 10 s")
            << Wav(2, 44100, 16, 1764000) << false << "Stereo" << 44100 << 16 << 10;
        QTest::newRow("2,5 s runden zur geraden 2") << Wav(1, 8000, 8, 20000) << false << "Mono" << 8000 << 8 << 2;
        QTest::newRow("3,5 s runden zur geraden 4") << Wav(1, 8000, 8, 28000) << false << "Mono" << 8000 << 8 << 4;
        // The format chunk follows a 28-byte JUNK chunk. The byte rate is 48000 × 2 × 3 = 288000,
        // so 288000 bytes give 1 s.
        QTest::newRow("Format-Block hinter JUNK")
            << Wav(2, 48000, 24, 288000, "JUNK" + KleinEndian(28, 4) + QByteArray(28, '\0')) << false << "Stereo"
            << 48000 << 24 << 1;
        // The odd chunk length 3 is followed by one pad byte, which the reader must skip to find
        // the format chunk.
        QTest::newRow("Block ungerader Länge wird aufgefüllt")
            << Wav(1, 22050, 16, 441000, "LIST" + KleinEndian(3, 4) + "abc" + char(0)) << false << "Mono" << 22050 << 16
            << 10;
        QTest::newRow("ohne Daten-Block zählt die Dateilänge")
            << OhneDatenBlock(Wav(1, 1000, 8, 3500)) << false << "Mono" << 1000 << 8 << 4;
        // Only mono and stereo name a mode, so four channels keep "alt". The other values are
        // still read: 48000 × 4 × 2 = 384000 gives 1 s.
        QTest::newRow("vier Kanäle lassen den Modus")
            << Wav(4, 48000, 16, 384000) << false << "alt" << 48000 << 16 << 1;
        // Every failing row expects all fields unchanged from Vorbelegt.
        QTest::newRow("Sample-Breite 0") << Wav(2, 44100, 0, 100) << true << "alt" << 7 << 7 << 7;
        QTest::newRow("Frequenz 0") << Wav(2, 0, 16, 100) << true << "alt" << 7 << 7 << 7;
        // 8 × 0x7FFFFFFF × 4 bytes per second no longer fits in 32 bits.
        QTest::newRow("32-Bit-Überlauf") << Wav(8, 0x7FFFFFFF, 32, 100) << true << "alt" << 7 << 7 << 7;
        QTest::newRow("Fuzz-Fund: Produkt über 64 Bit")
            << Wav(0xFFFF, 0xFFFFFFFF, 0xFFFF, 100) << true << "alt" << 7 << 7 << 7;
        // A second format chunk filled with 0xFF bytes is inserted before the data chunk. The
        // values must still come from the first one.
        QByteArray zweiFormate = Wav(1, 8000, 8, 8000);
        zweiFormate.insert(zweiFormate.indexOf("data"), "fmt " + KleinEndian(16, 4) + QByteArray(16, '\xFF'));
        QTest::newRow("zweiter Format-Block zählt nicht") << zweiFormate << false << "Mono" << 8000 << 8 << 1;
        QTest::newRow("kein RIFF") << QByteArray(100, 'x') << true << "alt" << 7 << 7 << 7;
        QTest::newRow("23 Bytes") << Wav(2, 44100, 16, 0).left(23) << true << "alt" << 7 << 7 << 7;
        QTest::newRow("Format-Block abgeschnitten") << Wav(2, 44100, 16, 0).left(30) << true << "alt" << 7 << 7 << 7;
    }
    void lesen()
    {
        QFETCH(QByteArray, datei);
        QFETCH(bool, fehlgeschlagen);
        QFETCH(QString, modus);
        QFETCH(int, frequenz);
        QFETCH(int, bits);
        QFETCH(int, dauer);
        // fehl starts as the opposite of the expected result, so the comparison proves the reader
        // sets the flag in both directions.
        bool fehl = !fehlgeschlagen;
        const IndexEintrag e = MitQuelle(datei, [&](Bytequelle& q) { return WAVHeaderLesen(q, Vorbelegt(), fehl); });
        QCOMPARE(fehl, fehlgeschlagen);
        // TAG_Gelesen is expected to become {2,2,2} in every row, including the failing ones.
        QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { 2, 2, 2 }));
        QCOMPARE(e.Header_Mode, modus);
        QCOMPARE(e.Header_Frequenz, frequenz);
        QCOMPARE(e.Header_Bitrate, bits);
        QCOMPARE(e.Header_Dauer, dauer);
    }

    // Über den Weg des Programms: eine kurze Datei, eine fehlende und eine
    // Pipe unter dem Namen (sie hält das Lesen nicht auf) lassen die Werte
    // des Eintrags, wie sie sind.
    void kurzeDateiIstKeinFehlschlag()
    {
        TestUmgebung u;
        MedienLeseUmgebung m;
        m.DateitypSchlüssel = u.p.konstanten.StandardDateitypen.Schlüssel;
        m.DateitypFlags = u.p.konstanten.StandardDateitypen.Flags;
        const QString pipe = u.pfad("pipe.wav");
        // The FIFO has no writer. The call below must return anyway rather than block on opening
        // it.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The 22-byte file is one byte shorter than the 23 bytes that already fail in lesen.
        for (const QString& pfad : { u.datei("kurz.wav", Wav(2, 44100, 16, 0).left(22)), u.pfad("fehlt.wav"), pipe }) {
            const IndexEintrag e = MedienInfosLesen(u.p, pfad, Vorbelegt(), "0010", false, false, false, m);
            // All three paths are still classed as type 3.
            QCOMPARE(e.Datei_Typ, qint16(3));
            QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { 2, 2, 2 }));
            QCOMPARE(e.Header_Mode, QStringLiteral("alt"));
            QCOMPARE(e.Header_Frequenz, 7);
            QCOMPARE(e.Header_Bitrate, 7);
            QCOMPARE(e.Header_Dauer, 7);
        }
    }
};

QTEST_GUILESS_MAIN(tst_Wav)
#include "tst_Wav.moc"
