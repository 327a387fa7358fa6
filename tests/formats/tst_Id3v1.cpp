// Der ID3v1-Block am Dateiende: finden und in den Eintrag übernehmen.
#include "MedienBau.h"
#include "formats/Id3v1.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace bau;

namespace {

// Starts from an entry whose Tag_ID3v1_Track is preset to "alt", so a test can see whether
// Mp3TAGLesenV1 wrote a track number at all.
IndexEintrag Übernehmen(const QByteArray& block, bool umbrücheBehalten = false)
{
    IndexEintrag e;
    e.Tag_ID3v1_Track = "alt";
    Mp3TAGLesenV1(e, block, umbrücheBehalten);
    return e;
}

} // namespace

class tst_Id3v1 : public QObject {
    Q_OBJECT

private slots:
    // A block counts only when it is the last 128 bytes of the data and starts with upper-case
    // "TAG": 127 bytes, lower-case "tag" and a single byte after the block all give nothing.
    void blockFinden_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<bool>("gefunden");
        const QByteArray block = Id3v1("T", "I", "A", "2003", "K", 1);
        QTest::newRow("127 Bytes") << block.left(127) << false;
        QTest::newRow("genau 128 Bytes") << block << true;
        QTest::newRow("hinter Audiodaten") << QByteArray(5000, '\xFF') + block << true;
        QTest::newRow("klein geschriebene Kennung") << "tag" + block.mid(3) << false;
        QTest::newRow("Block nicht am Ende") << block + "x" << false;
    }
    void blockFinden()
    {
        QFETCH(QByteArray, datei);
        QFETCH(bool, gefunden);
        // The bytes reach Mp3tagLesenStr through a Bytequelle; a hit must return exactly the last
        // 128 bytes, a miss an empty array.
        const QByteArray block = MitQuelle(datei, [](Bytequelle& q) { return Mp3tagLesenStr(q); });
        QCOMPARE(block, gefunden ? datei.right(128) : QByteArray());
    }

    void fehlendeDateiHatKeinenBlock()
    {
        QTemporaryDir ordner;
        // Neither a missing file nor a directory path is treated as an error; both just yield an
        // empty array.
        QCOMPARE(Mp3tagLesenStr(ordner.filePath("fehlt.mp3")), QByteArray());
        QCOMPARE(Mp3tagLesenStr(ordner.path()), QByteArray());
    }

    void felder()
    {
        // Nullbytes mitten im Feld fallen weg, was dahinter steht, bleibt.
        const IndexEintrag e
            = Übernehmen(Id3v1(QByteArray("AB\0CD", 5), "Interpret  ", "Alb\x01um", "1999", "Kommentar\r\nzwei", 144));
        QCOMPARE(e.Tag_ID3v1_Kennung, QStringLiteral("TAG"));
        QCOMPARE(e.Tag_ID3v1_Titel, QStringLiteral("ABCD"));
        // Trailing spaces are trimmed, and the control byte \x01 in the album is dropped, so
        // "Alb\x01um" reads "Album".
        QCOMPARE(e.Tag_ID3v1_Interpret, QStringLiteral("Interpret"));
        QCOMPARE(e.Tag_ID3v1_Album, QStringLiteral("Album"));
        QCOMPARE(e.Tag_ID3v1_Jahr, QStringLiteral("1999"));
        // Without umbrücheBehalten the CR LF in the comment is removed, while the call below with
        // true keeps it; TAG_Gelesen[0] is 1 after a block was taken over.
        QCOMPARE(e.Tag_ID3v1_Kommentar, QStringLiteral("Kommentarzwei"));
        QCOMPARE(e.TAG_Gelesen[0], quint8(1));
        QCOMPARE(Übernehmen(Id3v1("", "", "", "", "eins\r\nzwei", 0), true).Tag_ID3v1_Kommentar,
            QStringLiteral("eins\r\nzwei"));
    }

    void windows1252()
    {
        const IndexEintrag e = Übernehmen(Id3v1("Gr\xFC\xDF"
                                                "e \x80 \x93x\x94",
            "\x81\x8D\x8F\x90\x9D", "", "", "", 0));
        // Bytes are decoded as Windows-1252: 0xFC and 0xDF give ü and ß, 0x80 the euro sign, and
        // 0x93 and 0x94 curly quotes.
        QCOMPARE(e.Tag_ID3v1_Titel, QStringLiteral("Grüße € “x”"));
        // Die fünf unbelegten Bytes werden die gleichnamigen Steuerzeichen.
        QCOMPARE(e.Tag_ID3v1_Interpret, QStringLiteral("\u0081\u008D\u008F\u0090\u009D"));
    }

    // The last two of the 30 comment bytes may hold an ID3v1.1 track. A zero followed by a byte
    // yields that byte as decimal text and a 28-byte comment. Two zeros give an empty track,
    // overwriting "alt". Otherwise Track stays "alt": a full 28-byte comment then keeps both
    // bytes, while 27 'k' plus a space loses the space and "xy".
    void trackUndKommentar_data()
    {
        QTest::addColumn<QByteArray>("kommentar30");
        QTest::addColumn<QString>("kommentar");
        QTest::addColumn<QString>("track");
        const QByteArray voll(28, 'k');
        QTest::newRow("126 und 127 null: kein Track") << QByteArray("Text") << "Text"
                                                      << "";
        QTest::newRow("Track 12") << voll + QByteArray("\0\x0C", 2) << QString(voll) << "12";
        QTest::newRow("Track 255") << voll + QByteArray("\0\xFF", 2) << QString(voll) << "255";
        QTest::newRow("volles Kommentarfeld nimmt 126 und 127 auf") << voll + "xy" << QString(voll) + "xy"
                                                                    << "alt";
        QTest::newRow("kürzerer Kommentar verliert 126 und 127")
            << QByteArray(27, 'k') + " xy" << QString(27, QLatin1Char('k')) << "alt";
    }
    void trackUndKommentar()
    {
        QFETCH(QByteArray, kommentar30);
        QFETCH(QString, kommentar);
        QFETCH(QString, track);
        const IndexEintrag e = Übernehmen(Id3v1("", "", "", "", kommentar30, 0));
        QCOMPARE(e.Tag_ID3v1_Kommentar, kommentar);
        QCOMPARE(e.Tag_ID3v1_Track, track);
    }

    // The genre becomes one character whose code is the byte: 0, 144 and 255 stay, and 145 is
    // turned into 255.
    void genre_data()
    {
        QTest::addColumn<quint8>("byte");
        QTest::addColumn<int>("code");
        QTest::newRow("0") << quint8(0) << 0;
        QTest::newRow("144 bleibt") << quint8(144) << 144;
        QTest::newRow("145 wird kein Genre") << quint8(145) << 255;
        QTest::newRow("255 bleibt") << quint8(255) << 255;
    }
    void genre()
    {
        QFETCH(quint8, byte);
        QFETCH(int, code);
        QCOMPARE(Übernehmen(Id3v1("", "", "", "", "", byte)).Tag_ID3v1_Genre, QString(QChar(code)));
    }

    void ohneBlockWirdDerTeilGeleert()
    {
        IndexEintrag e = Übernehmen(Id3v1("T", "I", "A", "2003", "K", 3));
        // Sets all three read flags before an empty block is read.
        e.TAG_Gelesen = { 1, 1, 1 };
        Mp3TAGLesenV1(e, {}, false);
        IndexEintrag erwartet = e;
        // erwartet is copied from e after the call, so equality means that clearing part 1 again
        // changes nothing: the empty read already emptied the ID3v1 fields.
        TagDatenLeeren(erwartet, 1);
        QCOMPARE(e, erwartet);
        // The first flag is 2 for a missing block, against 1 after a successful read in felder.
        QCOMPARE(e.TAG_Gelesen[0], quint8(2));
        QCOMPARE(e.Tag_ID3v1_Genre, QString());
    }
};

QTEST_GUILESS_MAIN(tst_Id3v1)
#include "tst_Id3v1.moc"
