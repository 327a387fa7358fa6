// ID3v2-Tags 2.2 bis 2.4: finden, Größen, Frames, Texte, Rest, Padding, Fehler.
#include "MedienBau.h"
#include "common/Protokoll.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Umwandeln.h"
#include "support/OhneRoot.h"
#include "support/TestUmgebung.h"

#include <QtTest>

#include <unistd.h>

using namespace bau;

namespace {

// Der Vorrat eines Lesens für die Fälle, die ihn überschreiten.
constexpr int gesenkterVorrat = 1 << 20;

// Holds the three outputs of one Mp3TAGLesenV2 call so that Lesen can compare the three reading
// modes field by field.
struct Ergebnis {
    bool gelesen;
    IndexEintrag eintrag;
    Fehler fehler;
};

// Runs Mp3TAGLesenV2 on the in-memory file through MitQuelle. The lambda captures r by reference,
// so the entry and the error are filled in place, and the call's return value becomes gelesen.
Ergebnis LesenWie(const QByteArray& datei, qint32 suchBytes, RohFrames roh)
{
    // Starts from a default entry and a default error, so a reader that gives up early still
    // leaves values that can be compared.
    Ergebnis r { false, {}, {} };
    r.gelesen
        = MitQuelle(datei, [&](Bytequelle& q) { return Mp3TAGLesenV2(q, r.eintrag, suchBytes, r.fehler, roh); });
    return r;
}

// Liest mit den rohen Frames und prüft, dass ein Lesen ohne sie dasselbe
// ergibt, nur ohne Tag_ID3v2_Rest, und eines, das sie nur vermerkt, dort ein
// Leerzeichen, wenn es welche gibt.
Ergebnis Lesen(const QByteArray& datei, qint32 suchBytes = 102400)
{
    // The raw read is the reference for the other two modes. It is also the result handed back to
    // every caller of Lesen.
    const Ergebnis roh = LesenWie(datei, suchBytes, RohFrames::Lesen);
    const Ergebnis ohne = LesenWie(datei, suchBytes, RohFrames::Überspringen);
    const Ergebnis vermerkt = LesenWie(datei, suchBytes, RohFrames::Vermerken);
    // The skipping mode must match the raw result in every field, except that Tag_ID3v2_Rest is
    // empty.
    IndexEintrag ohneRest = roh.eintrag;
    ohneRest.Tag_ID3v2_Rest.clear();
    IndexEintrag mitVermerk = ohneRest;
    // The noting mode must store a single space exactly when the raw read found leftover frames,
    // and an empty string otherwise.
    if (!roh.eintrag.Tag_ID3v2_Rest.isEmpty())
        mitVermerk.Tag_ID3v2_Rest = QStringLiteral(" ");
    // QCOMPARE and QVERIFY expand to a plain return on failure, which cannot compile in a function
    // returning Ergebnis. They therefore run in an immediately called void lambda: QtTest still
    // records a failure, and Lesen still returns the raw result.
    [&] {
        QCOMPARE(ohne.gelesen, roh.gelesen);
        QCOMPARE(ohne.fehler.nummer, roh.fehler.nummer);
        QVERIFY(ohne.eintrag == ohneRest);
        QCOMPARE(vermerkt.gelesen, roh.gelesen);
        QVERIFY(vermerkt.eintrag == mitVermerk);
    }();
    return roh;
}

// Maps a frame name from the test data to a pointer to the IndexEintrag member it is read into.
// frameTexte and gepackteFrames then check any field through r.eintrag.*Glied(name). The key TYER
// also covers a year taken from TDRC.
IndexText IndexEintrag::*Glied(const QString& name)
{
    // A function-local static, built on the first call and reused for every data row.
    static const QHash<QString, IndexText IndexEintrag::*> glieder { { "TIT2", &IndexEintrag::Tag_ID3v2_TIT2 },
        { "TPE1", &IndexEintrag::Tag_ID3v2_TPE1 }, { "TALB", &IndexEintrag::Tag_ID3v2_TALB },
        { "COMM", &IndexEintrag::Tag_ID3v2_COMM }, { "WXXX", &IndexEintrag::Tag_ID3v2_WXXX },
        { "PCNT", &IndexEintrag::Tag_ID3v2_PCNT }, { "TCON", &IndexEintrag::Tag_ID3v2_TCON },
        { "TRCK", &IndexEintrag::Tag_ID3v2_TRCK }, { "TYER", &IndexEintrag::Tag_ID3v2_TYER } };
    return glieder.value(name);
}

// The byte order mark of little-endian UTF-16. Several COMM and WXXX rows put it in front of an
// empty description.
const QByteArray bom = "\xFF\xFE";

} // namespace

// Data-driven QtTest cases. Each *_data slot adds rows, and QtTest calls the slot of the same name
// once per row, which reads the columns with QFETCH.
class tst_Id3v2 : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the raw size bytes, whether they are read as a plain big-endian number
    // (einfach) instead of syncsafe, the expected return value and the value written.
    void groesseLesen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("einfach");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("wert");
        // Syncsafe uses seven bits per byte: 0x04 << 14 + 0x22 << 7 + 0x70 = 65536 + 4352 + 112 =
        // 70000.
        QTest::newRow("syncsafe 70000") << QByteArray("\x00\x04\x22\x70", 4) << false << true << 70000;
        QTest::newRow("syncsafe 200") << QByteArray("\x00\x00\x01\x48", 4) << false << true << 200;
        // Read plainly, the same bytes give 0x148 = 328; read as syncsafe they give 1 * 128 + 72 =
        // 200.
        QTest::newRow("einfach 328") << QByteArray("\x00\x00\x01\x48", 4) << true << true << 328;
        // A byte with its top bit set cannot be syncsafe, so the reader falls back to big-endian:
        // 0x80 << 8 = 32768.
        QTest::newRow("oberes Bit gesetzt: big-endian") << QByteArray("\x00\x00\x80\x00", 4) << false << true << 32768;
        // Three bytes, the width of a 2.2 frame size, are accepted: 0x0A = 10.
        QTest::newRow("drei Bytes") << QByteArray("\x00\x00\x0A", 3) << true << true << 10;
        // Read plainly, 0x80000000 does not fit in qint32, so the call returns false.
        QTest::newRow("Überlauf") << QByteArray("\x80\x00\x00\x00", 4) << true << false << 0;
        QTest::newRow("zu kurz") << QByteArray("\x00\x01", 2) << true << false << 0;
    }
    void groesseLesen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, einfach);
        QFETCH(bool, ok);
        QFETCH(int, wert);
        // Starts at -1 so that the check proves a failing call writes 0 rather than leaving the
        // target untouched.
        qint32 ergebnis = -1;
        QCOMPARE(Mp3TAGLesenV2GrößeLesen(bytes, ergebnis, einfach), ok);
        QCOMPARE(ergebnis, wert);
    }

    // The columns are the file bytes, suchBytes, the return value, the state in TAG_Gelesen[1] (1
    // for a tag taken, 2 otherwise), the version string, the 1-based position and the total tag
    // size. Rows with no tag taken expect "" and -1.
    void tagFinden_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<int>("suchBytes");
        QTest::addColumn<bool>("gelesen");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("größe");
        const QByteArray tag = Id3v2(3, Text23("TIT2", "Titel"));
        // The tag starts after 200 bytes, but only 100 bytes are searched. Not finding a tag still
        // returns true, with state 2.
        QTest::newRow("kein ID3 in den durchsuchten Bytes")
            << QByteArray(200, '\0') + tag << 100 << true << 2 << "" << -1 << -1;
        // Positions count from 1: after 499 zero bytes the tag begins at offset 499 and is
        // reported as 500.
        QTest::newRow("Tag an Position 500")
            << QByteArray(499, '\0') + tag << 102400 << true << 1 << "2.3.0" << 500 << int(tag.size());
        // A window of 0 searches the whole file, so a tag after 200000 bytes is found at position
        // 200001.
        QTest::newRow("0 durchsucht die ganze Datei")
            << QByteArray(200000, '\0') + tag << 0 << true << 1 << "2.3.0" << 200001 << int(tag.size());
        // Major version 5 is refused: the call returns false with state 2, and tagFinden also
        // expects the rating to be reset to 128.
        QTest::newRow("Hauptversion 5") << "ID3\x05" + tag.mid(4) << 102400 << false << 2 << "" << -1 << -1;
        // Das Größenfeld fasst knapp 256 MiB; ein Tag darf über das Suchfenster hinausreichen.
        const QByteArray groß = Id3v2(3, Text23("TIT2", "T"), 2 * 1024 * 1024);
        // The header lies inside the window, yet the expected size is the whole tag of more than 2
        // MiB, so suchBytes does not cap the size.
        QTest::newRow("Tag ab 2 MiB") << groß << 102400 << true << 1 << "2.3.0" << 1 << int(groß.size());
        // Bytes 6 to 9 of the header hold the tag size. Overwriting them with a value that is not
        // syncsafe makes the header invalid, and the call returns false.
        QTest::newRow("Größe über das Format hinaus (nicht syncsafe)")
            << tag.left(6) + QByteArray("\x10\x00\x00\x80", 4) + tag.mid(10) << 102400 << false << 2 << "" << -1 << -1;
        // The expected 70010 is the 10-byte header plus a 70000-byte body: the 12-byte frame and
        // the 69988 bytes passed after it.
        QTest::newRow("70000 Bytes") << Id3v2(3, Text23("TIT2", "T"), 70000 - 12) << 102400 << true << 1 << "2.3.0" << 1
                                     << 70010;
        // In a 2.4 header, flag 0x10 makes the 10-byte footer count toward the size: 10 header +
        // 12 frame + 10 footer = 32.
        QTest::newRow("Fuß zählt mit") << Id3v2(4, Text23("TIT2", "T"), 0, 0x10) + "3DI\x04" + QByteArray(6, '\0')
                                       << 102400 << true << 1 << "2.4.0" << 1 << 32;
        // In 2.3 the same flag adds no footer, so the size stays 10 + 12 = 22 and the ten 'a'
        // bytes after the tag are ignored.
        QTest::newRow("2.3: Flag 0x10 ist kein Fuß") << Id3v2(3, Text23("TIT2", "T"), 0, 0x10) + QByteArray(10, 'a')
                                                   << 102400 << true << 1 << "2.3.0" << 1 << 22;
        // Hinter dem ersten Stück von 4096 Bytes wird das übrige Fenster auf einmal durchsucht.
        QTest::newRow("ID3 über die Grenze des ersten Stücks")
            << QByteArray(4094, '\0') + tag << 102400 << true << 1 << "2.3.0" << 4095 << int(tag.size());
        // 49997 bytes come before the marker, so its three bytes end exactly at byte 50000, the
        // edge of the window, and the tag is found at 49998.
        QTest::newRow("ID3 endet mit dem Suchfenster")
            << QByteArray(49997, '\0') + tag << 50000 << true << 1 << "2.3.0" << 49998 << int(tag.size());
        // One more leading byte puts the last marker byte at 50001, outside the window, so no tag
        // is found.
        QTest::newRow("ID3 ragt über das Suchfenster")
            << QByteArray(49998, '\0') + tag << 50000 << true << 2 << "" << -1 << -1;
        // 6000 + 9 + 3000 = 9009 bytes of partial matches come first, so runs of "I", "ID" and
        // "D3" must not throw the search off. The tag is at 9010.
        QTest::newRow("viele I, ID und D3 vor dem Tag")
            << QByteArray(6000, 'I') + "IDxD3I3ID" + QByteArray(3000, 'D') + tag << 102400 << true << 1 << "2.3.0"
            << 9010 << int(tag.size());
        // The revision byte shows up in the version string. The size 18 is the 10-byte header plus
        // a 2.2 frame: a 6-byte frame header and 2 content bytes.
        QTest::newRow("Version 2.2 Revision 1") << "ID3\x02\x01" + Id3v2(2, Frame22("TT2", QByteArray("\0T", 2))).mid(5)
                                                << 102400 << true << 1 << "2.2.1" << 1 << 18;
    }
    // Through Lesen, each row also checks that all three raw-frame modes agree, and that no error
    // is set even when the tag is refused.
    void tagFinden()
    {
        QFETCH(QByteArray, datei);
        QFETCH(int, suchBytes);
        QFETCH(bool, gelesen);
        QFETCH(int, zustand);
        QFETCH(QString, version);
        QFETCH(int, position);
        QFETCH(int, größe);
        const Ergebnis r = Lesen(datei, suchBytes);
        QCOMPARE(r.gelesen, gelesen);
        QVERIFY(!r.fehler);
        QCOMPARE(r.eintrag.TAG_Gelesen[1], quint8(zustand));
        QCOMPARE(r.eintrag.Tag_ID3v2_Version, version);
        QCOMPARE(r.eintrag.Tag_ID3v2_Position, position);
        QCOMPARE(r.eintrag.Tag_ID3v2_TAGGröße, größe);
        // A refused tag must leave the rating at 128, the same value bewertung expects when there
        // is no POPM.
        if (!gelesen)
            QCOMPARE(r.eintrag.Tag_ID3v2_Qualität, quint8(128));
    }

    // Each row builds a tag of the given major version from raw frame bytes and names, via Glied,
    // the member that must hold the text.
    void frameTexte_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<QString>("glied");
        QTest::addColumn<QString>("text");
        QTest::newRow("TIT2 Kodierung 0") << 3 << Text23("TIT2", "Titel") << "TIT2"
                                          << "Titel";
        // COMM content is an encoding byte, a three-letter language, a null-terminated description
        // and then the text. Here the description is empty.
        QTest::newRow("COMM mit Sprache und leerer Beschreibung")
            << 3 << Frame23("COMM", QByteArray("\0eng\0Text", 9)) << "COMM"
            << "Text";
        // A non-empty description means the frame is not taken as the comment, so the field stays
        // empty.
        QTest::newRow("COMM mit Beschreibung ist nicht der Kommentar")
            << 3 << Frame23("COMM", QByteArray("\0engInfo\0Text", 13)) << "COMM"
            << "";
        // Line breaks are removed without replacement and trailing spaces are trimmed:
        // "eins\r\nzwei  " becomes "einszwei".
        QTest::newRow("Zeilenumbrüche und Leerzeichen am Ende")
            << 3 << Frame23("COMM", QByteArray("\0eng\0eins\r\nzwei  ", 17)) << "COMM"
            << "einszwei";
        // When a text frame repeats, the later frame overwrites the earlier one.
        QTest::newRow("zweites TIT2 gilt") << 3 << Text23("TIT2", "eins") + Text23("TIT2", "zwei") << "TIT2"
                                           << "zwei";
        // A terminating null at the end of the text is dropped rather than kept as a character.
        QTest::newRow("drei Zeichen mit Endzeichen") << 3 << Text23("TPE1", QByteArray("ABC\0", 4)) << "TPE1"
                                                     << "ABC";
        // Encoding byte 0 is decoded with a single-byte code page in which 0xE9 is é and 0x80 is
        // the euro sign.
        QTest::newRow("Windows-1252") << 3 << Text23("TALB", "Caf\xE9 \x80") << "TALB"
                                      << "Café €";
        // The two flags of Utf16 choose big-endian and a leading byte order mark. With the mark
        // present, either byte order must be recognised.
        QTest::newRow("UTF-16 little-endian mit BOM")
            << 3 << Frame23("TIT2", "\x01" + Utf16("Grüße €", false, true)) << "TIT2"
            << "Grüße €";
        QTest::newRow("UTF-16 big-endian mit BOM")
            << 3 << Frame23("TIT2", "\x01" + Utf16("Grüße €", true, true)) << "TIT2"
            << "Grüße €";
        // In 2.4, encoding byte 2 is big-endian UTF-16 without a byte order mark.
        QTest::newRow("UTF-16BE ohne BOM") << 4 << Frame24("TIT2", "\x02" + Utf16("Ωmega", true, false)) << "TIT2"
                                           << "Ωmega";
        QTest::newRow("UTF-8") << 4 << Frame24("TIT2", "\x03" + QString("Grüße €").toUtf8()) << "TIT2"
                               << "Grüße €";
        // Mehrere Werte eines Textframes (v2.4 trennt sie mit Endzeichen) stehen mit " / " da.
        QTest::newRow("UTF-8 mehrere Werte") << 4 << Frame24("TPE1", QByteArray("\x03" "Artist A\0Artist B", 18))
                                             << "TPE1" << "Artist A / Artist B";
        // A trailing null adds no empty value: "Rock\0Pop\0" gives two values, not three.
        QTest::newRow("Ein-Byte-Text mehrere Werte, Endzeichen am Ende")
            << 4 << Frame24("TCON", QByteArray("\0Rock\0Pop\0", 10)) << "TCON" << "Rock / Pop";
        // In UTF-16, values are separated by a two-byte null.
        QTest::newRow("UTF-16 mehrere Werte") << 3
                                              << Frame23("TCON", "\x01" + Utf16("Rock", false, true)
                                                      + QByteArray(2, '\0') + Utf16("Pop", false, true))
                                              << "TCON" << "Rock / Pop";
        // The description is empty but still carries a byte order mark and a two-byte terminator
        // before the text.
        QTest::newRow("UTF-16 COMM") << 3
                                     << Frame23("COMM",
                                            "\x01"
                                            "eng"
                                                + bom + QByteArray(2, '\0') + Utf16("Text", false, true))
                                     << "COMM"
                                     << "Text";
        // WXXX content is an encoding byte, a null-terminated description and the address. With an
        // empty description, the frame is taken as the address.
        QTest::newRow("WXXX ohne Beschreibung") << 3 << Frame23("WXXX", QByteArray("\0\0http://a.de", 13)) << "WXXX"
                                                << "http://a.de";
        // Only the description follows the UTF-16 encoding byte. The address after its two-byte
        // terminator is single-byte text.
        QTest::newRow("WXXX mit UTF-16, Adresse einbytig")
            << 3 << Frame23("WXXX", "\x01" + bom + QByteArray(2, '\0') + "http://a.de") << "WXXX"
            << "http://a.de";
        // PCNT ist eine Zahl aus mindestens vier Bytes; ein Kodierungsbyte mit
        // Ziffern ist die Textform früherer Versionen.
        QTest::newRow("PCNT 300") << 3 << Frame23("PCNT", QByteArray("\0\0\x01\x2C", 4)) << "PCNT" << "300";
        // The counter is big-endian and may be longer than four bytes. With five bytes, 0x01 << 32
        // + 1 = 4294967297, more than 32 bits can hold. Likewise, 0x012C in the row above gives
        // 300.
        QTest::newRow("PCNT aus fünf Bytes")
            << 3 << Frame23("PCNT", QByteArray("\x01\0\0\0\x01", 5)) << "PCNT" << "4294967297";
        // An encoding byte 0 followed by digits is read as text.
        QTest::newRow("PCNT als Text") << 3 << Frame23("PCNT", QByteArray("\0" "42", 3)) << "PCNT" << "42";
        // Two bytes are fewer than the four a counter needs, so nothing is stored.
        QTest::newRow("PCNT zu kurz") << 3 << Frame23("PCNT", QByteArray("\x01\x02", 2)) << "PCNT" << "";
        // Nine bytes with a non-zero leading byte exceed 64 bits, so the field stays empty.
        QTest::newRow("PCNT über 64 Bits") << 3 << Frame23("PCNT", QByteArray("\x01\0\0\0\0\0\0\0\0", 9)) << "PCNT"
                                           << "";
        // Der Kommentar ist der ohne Beschreibung (bei mehreren Sprachen der
        // letzte); einer mit Beschreibung gehört einem anderen Programm.
        const QByteArray lautheit = Frame23("COMM", QByteArray("\0engLautheit\0 0000", 18));
        // The comment without a description wins over the later one described as "Lautheit".
        QTest::newRow("COMM ohne Beschreibung vor einem mit")
            << 3 << Frame23("COMM", QByteArray("\0eng\0Mein Text", 14)) + lautheit << "COMM" << "Mein Text";
        // Order does not matter: a description-less comment after the described one is still
        // taken, here in UTF-16 with an empty description behind a byte order mark.
        QTest::newRow("COMM ohne Beschreibung nach einem mit, UTF-16")
            << 3 << lautheit + Frame23("COMM", "\x01" "deu" + bom + QByteArray(2, '\0') + Utf16("Notiz", false, true))
            << "COMM" << "Notiz";
        // When every COMM frame has a description, the comment stays empty.
        QTest::newRow("nur COMM mit Beschreibung: kein Kommentar")
            << 3 << Frame23("COMM", QByteArray("\0deuA\0x", 8)) + lautheit << "COMM" << "";
        // Of two description-less comments in different languages, the later one ("deu") is kept.
        QTest::newRow("COMM ohne Beschreibung in zwei Sprachen: der letzte")
            << 3 << Frame23("COMM", QByteArray("\0eng\0Eins", 9)) + lautheit + Frame23("COMM", QByteArray("\0deu\0Zwei", 9))
            << "COMM" << "Zwei";
        // "Notiz" is the description here, so this is a described comment and nothing is taken;
        // the two bytes after the null are not read as the comment.
        QTest::newRow("2.4 COMM mit UTF-8-Beschreibung ist nicht der Kommentar")
            << 4 << Frame24("COMM", QByteArray("\x03" "deuNotiz\0\xD0\x9F", 12)) << "COMM" << "";
        // Die Adresse ist ein WXXX ohne Beschreibung oder mit "eng", wie dieses
        // Programm sie schreibt; eine andere Beschreibung gehört einem anderen Programm.
        const QByteArray homepage = Frame23("WXXX", QByteArray("\0Homepage\0http://b.example/", 28));
        // A description that is neither empty nor "eng" excludes the frame.
        QTest::newRow("WXXX mit Beschreibung ist nicht die Adresse") << 3 << homepage << "WXXX" << "";
        // A frame with description "eng" is taken. The following Homepage frame is skipped, so it
        // does not overwrite the address.
        QTest::newRow("WXXX mit eng") << 3 << Frame23("WXXX", QByteArray("\0eng\0http://a.de", 16)) + homepage
                                      << "WXXX" << "http://a.de";
        // The "eng" description may itself be UTF-16 with a byte order mark.
        QTest::newRow("WXXX mit eng in UTF-16")
            << 3 << Frame23("WXXX", "\x01" + Utf16("eng", false, true) + QByteArray(2, '\0') + "http://a.de") << "WXXX"
            << "http://a.de";
        // A genre number in parentheses is kept literally and not replaced by a name.
        QTest::newRow("TCON bleibt, wie geschrieben") << 3 << Text23("TCON", "(17)Rock") << "TCON"
                                                      << "(17)Rock";
        // 2.4 frame sizes are syncsafe. A 200-byte content is above 127, where the syncsafe bytes
        // (01 48) differ from plain ones (00 C8).
        QTest::newRow("2.4 Frame mit 200 Bytes") << 4 << Frame24("TALB", QByteArray(1, '\0') + QByteArray(199, 'a'))
                                                 << "TALB" << QString(199, QLatin1Char('a'));
        // Ohne TYER kommt das Jahr aus dem Aufnahmedatum, wie es v2.4 führt.
        QTest::newRow("Jahr aus TDRC") << 4 << Frame24("TDRC", "\x03" "1999-05-03") << "TYER" << "1999";
        // TYER wins over TDRC even when TDRC comes first.
        QTest::newRow("TYER vor TDRC") << 4 << Frame24("TDRC", QByteArray("\0" "1999", 5)) + Text23("TYER", "2001")
                                       << "TYER" << "2001";
        // A date without four leading digits yields no year.
        QTest::newRow("TDRC ohne vier Ziffern") << 4 << Frame24("TDRC", QByteArray("\0" "99", 3)) << "TYER" << "";
        // The three-letter 2.2 identifiers map onto the same members as their 2.3 counterparts:
        // TT2 to TIT2, COM to COMM and TP1 to TPE1.
        QTest::newRow("2.2 TT2") << 2 << Frame22("TT2", QByteArray("\0Titel", 6)) << "TIT2"
                                 << "Titel";
        QTest::newRow("2.2 COM") << 2 << Frame22("COM", QByteArray("\0eng\0Text", 9)) << "COMM"
                                 << "Text";
        QTest::newRow("2.2 UTF-16") << 2 << Frame22("TP1", "\x01" + Utf16("Ärzte", false, true)) << "TPE1"
                                    << "Ärzte";
    }
    // Every row is wrapped in a tag with 20 padding bytes, followed by the bytes built by Mpeg,
    // and must be read with state 1.
    void frameTexte()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, frames);
        QFETCH(QString, glied);
        QFETCH(QString, text);
        const Ergebnis r = Lesen(Id3v2(version, frames, 20) + Mpeg(0xFFFB9044, 500));
        QVERIFY(r.gelesen);
        QCOMPARE(r.eintrag.TAG_Gelesen[1], quint8(1));
        // Glied yields a member pointer, and .* picks that field out of the entry.
        QCOMPARE(QString(r.eintrag.*Glied(glied)), text);
    }

    void restUndPadding()
    {
        // Drei Frames mit 20, 30 und 40 Bytes Inhalt: Titel, Bild, eine Kennung mit Ziffer.
        const QByteArray apic
            = Frame23("APIC", QByteArray("\0image/png\0\x03\0\x89PNG\xFF\x00\xFF", 19).leftJustified(30, 'p'));
        // The TIT2 content is 1 encoding byte plus 19 characters, 20 bytes in all. leftJustified
        // pads the APIC content to 30 bytes with 'p'. 1ABC carries 40 bytes.
        const QByteArray frames = Text23("TIT2", QByteArray(19, 't')) + apic + Frame23("1ABC", QByteArray(40, 'z'));
        const QByteArray priv = Frame23("PRIV", "abc");
        Ergebnis r = Lesen(Id3v2(3, frames + priv));
        // Without padding, the padding position is 0.
        QCOMPARE(r.eintrag.Tag_ID3v2_PaddingPosition, 0);
        // Only frames without a member reach the rest: APIC and PRIV. TIT2 has a member, and 1ABC,
        // whose identifier starts with a digit, is left out, while PRIV after it is still kept.
        QCOMPARE(r.eintrag.Tag_ID3v2_Rest, RohText(apic + priv));

        r = Lesen(Id3v2(3, frames, 500));
        // Padding starts after the 10-byte header and three frames, each a 10-byte header plus
        // content: 10 + 30 + 40 + 50 = 130.
        QCOMPARE(r.eintrag.Tag_ID3v2_PaddingPosition, 10 + 30 + 40 + 50);

        // 2.2: ein Frame ohne Glied wird nur vermerkt.
        r = Lesen(Id3v2(2, Frame22("PIC", "xyz") + Frame22("TT2", QByteArray("\0T", 2)), 100));
        // A 2.2 frame without a member is only noted as a single space, even in the raw mode that
        // Lesen returns.
        QCOMPARE(r.eintrag.Tag_ID3v2_Rest, QStringLiteral(" "));
        // 10 header + PIC (6 + 3) + TT2 (6 + 2) = 27.
        QCOMPARE(r.eintrag.Tag_ID3v2_PaddingPosition, 10 + 9 + 8);
        QCOMPARE(r.eintrag.Tag_ID3v2_TIT2, QStringLiteral("T"));
    }

    // Ohne rohe Frames bleibt ein großes Bild in der Datei: gelesen werden nur
    // sein Kopf und die Frames davor und dahinter.
    void bildOhneRoheFramesUngelesen_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<quint8>("flags");
        QTest::addColumn<int>("bildBytes");
        // Both image sizes, 300000 bytes and 5 MiB, exceed the 102400-byte window and the
        // 10000-byte read limit checked below.
        QTest::newRow("2.3") << 3 << quint8(0) << 300000;
        QTest::newRow("2.4") << 4 << quint8(0) << 300000;
        // Tag header flag 0x80 declares the whole tag unsynchronised.
        QTest::newRow("2.4 mit Unsynchronisation im Tag-Kopf") << 4 << quint8(0x80) << 300000;
        QTest::newRow("2.3 mit 5 MiB Bild") << 3 << quint8(0) << 5 * 1024 * 1024;
        QTest::newRow("2.4 mit 5 MiB Bild") << 4 << quint8(0) << 5 * 1024 * 1024;
    }
    void bildOhneRoheFramesUngelesen()
    {
        QFETCH(int, version);
        QFETCH(quint8, flags);
        QFETCH(int, bildBytes);
        // Picks the frame builder that matches the version, because 2.3 and 2.4 encode frame sizes
        // differently.
        const auto frame = [&](const char* id, const QByteArray& inhalt) {
            return version == 3 ? Frame23(id, inhalt) : Frame24(id, inhalt);
        };
        // The APIC header (encoding byte, MIME type, picture type and empty description) takes 14
        // bytes, followed by bildBytes of image body.
        const QByteArray bild = frame("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + QByteArray(bildBytes, 'j'));
        const QByteArray datei = Id3v2(version,
                                     frame("TIT2", QByteArray("\0Titel", 6)) + bild + frame("TPE1", QByteArray("\0Ich", 4)),
                                     100, flags)
            + Mpeg(0xFFFB9044, 2000);
        // Calls Mp3TAGLesenV2 directly, without a RohFrames argument, to check the default mode
        // and to read q.gelesen() while the source still exists.
        IndexEintrag e;
        Fehler fehler;
        qint64 gelesen = 0;
        QVERIFY(MitQuelle(datei, [&](Bytequelle& q) {
            const bool ok = Mp3TAGLesenV2(q, e, 102400, fehler);
            // Read inside the lambda because the Bytequelle exists only for the duration of
            // MitQuelle.
            gelesen = q.gelesen();
            return ok;
        }));
        QCOMPARE(e.Tag_ID3v2_TIT2, QStringLiteral("Titel"));
        QCOMPARE(e.Tag_ID3v2_TPE1, QStringLiteral("Ich"));
        // Padding starts where the 100 padding bytes begin, just before the 2000 bytes from Mpeg.
        QCOMPARE(e.Tag_ID3v2_PaddingPosition, int(datei.size() - 2000 - 100));
        QCOMPARE(e.Tag_ID3v2_Rest, QString());
        // Fewer than 10000 bytes read shows that the image body was skipped. The message reports
        // the actual count.
        QVERIFY2(gelesen < 10000, qPrintable(QString::number(gelesen)));

        // When raw frames are requested, the complete image frame must appear in the rest, so the
        // skipping applies only to the default mode.
        QCOMPARE(LesenWie(datei, 102400, RohFrames::Lesen).eintrag.Tag_ID3v2_Rest, RohText(bild));
    }

    // Tag header flag 0x40 announces an extended header before the frames. The padding position
    // shows where the frames ended.
    void erweiterterKopf_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<bool>("gelesen");
        QTest::addColumn<int>("padding");
        const QByteArray frames = Text23("TIT2", "Titel"); // 16 Bytes
        // 2.3: Größe ohne die eigenen vier Bytes; 2.4: mit ihnen.
        QTest::newRow("2.3") << Id3v2(3, GroßEndian(6) + QByteArray(6, '\0') + frames, 50, 0x40) << true
                             << 10 + 10 + 16;
        // In 2.3, the size 6 excludes its own 4 bytes, so 10 bytes follow the header: 10 + 10 + 16
        // = 36. In 2.4, the syncsafe 6 covers the size, the flag count byte and one flag byte: 10
        // + 6 + 16 = 32.
        QTest::newRow("2.4") << Id3v2(
            4, Syncsafe(6) + QByteArray("\x01\0", 2) + Frame24("TIT2", QByteArray("\0Titel", 6)), 50, 0x40)
                             << true << 10 + 6 + 16;
        // A 2.3 extended header whose first size byte is not 0 makes the whole tag refused:
        // nothing is read and the padding position stays 0.
        QTest::newRow("erstes Größenbyte nicht 0")
            << Id3v2(3, GroßEndian(0x01000006) + QByteArray(6, '\0') + frames, 50, 0x40) << false << 0;
        // An extended header size of 5000, larger than the tag, is refused in the same way.
        QTest::newRow("größer als das Tag") << Id3v2(3, GroßEndian(5000) + frames, 0, 0x40) << false << 0;
        // In 2.2, flag 0x40 introduces no extended header, so the TT2 frame right after the header
        // is read: 10 + 12 = 22.
        QTest::newRow("2.2: das Flag heißt etwas anderes")
            << Id3v2(2, Frame22("TT2", QByteArray("\0Titel", 6)), 50, 0x40) << true << 10 + 12;
    }
    void erweiterterKopf()
    {
        QFETCH(QByteArray, tag);
        QFETCH(bool, gelesen);
        QFETCH(int, padding);
        const Ergebnis r = Lesen(tag);
        QCOMPARE(r.gelesen, gelesen);
        QCOMPARE(r.eintrag.Tag_ID3v2_TIT2, gelesen ? QStringLiteral("Titel") : QString());
        QCOMPARE(r.eintrag.Tag_ID3v2_PaddingPosition, padding);
    }

    // Rückgängig gemacht wird die Entsynchronisation nur, wo die Bytes
    // entsynchronisiert sein können: manche Schreiber setzen das Flag, ohne
    // zu entsynchronisieren, und ein FF vor einem Byte ab E0 (ein Bild mit FF
    // D8 FF E0, ein Byte-Order-Mark FF FE) zeigt es. Solche Bytes gelten, wie
    // sie stehen; ein FF 00 darin bleibt.
    void unsynchronisation_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QByteArray>("rest"); // die übrigen Frames eines v2.3-Tags
        // ÿä als Windows-1252: FF E4, also synchronisiert FF 00 E4.
        const QByteArray titel = Text23("TIT2", "\xFF\xE4");
        // The APIC content holds FF FB and a trailing FF, which Synchronisieren must escape. After
        // reversal, the rest must equal the original frame.
        const QByteArray bild = Frame23("APIC", "\xFF\xFB\x90\x44\xFF");
        // Flag 0x80 in the tag header marks the whole 2.3 tag. The reader must remove the 00 bytes
        // that Synchronisieren inserted after FF.
        QTest::newRow("2.3: das ganze Tag") << Id3v2(3, Synchronisieren(titel + bild), 30, 0x80) << bild;
        QTest::newRow("2.2: das ganze Tag")
            << Id3v2(2, Synchronisieren(Frame22("TT2", QByteArray("\0\xFF\xE4", 3))), 30, 0x80) << QByteArray();
        // 2.4: je Frame, mit Datenlängen-Angabe; die Größe zählt die synchronisierten Bytes.
        const QByteArray synchron = Synchronisieren(QByteArray("\0\xFF\xE4", 3));
        // Frame flags 0x03 set unsynchronisation and the data length indicator. Its syncsafe 3 is
        // the length after reversal, while the frame size counts the longer synchronised bytes.
        QTest::newRow("2.4: je Frame mit Datenlänge")
            << Id3v2(4, Frame24("TIT2", Syncsafe(3) + synchron, 0x03), 30) << QByteArray();
        // In 2.4, the tag header flag alone also declares every frame unsynchronised.
        QTest::newRow("2.4: nur das Flag im Tag-Kopf") << Id3v2(4, Frame24("TIT2", synchron), 30, 0x80) << QByteArray();
        // Das Flag ohne Entsynchronisation: ÿä in UTF-16 mit FF FE hält FF 00.
        const QByteArray utf16("\x01\xFF\xFE\xFF\0\xE4\0", 7);
        // The image starts with FF D8 FF E0, and the FF 00 later in it must survive unchanged in
        // the rest.
        const QByteArray jpeg = Frame23("APIC", Bytes("\0image/jpeg\0\x03\0\xFF\xD8\xFF\xE0\0\x10JFIF\0\xFF\0\x01\xFF\xD9"));
        // The flag is set but the bytes were written plainly. Because FF E4 and FF E0 show this,
        // the title and the image are taken as they stand.
        QTest::newRow("2.3: Flag im Tag-Kopf, das Tag nicht entsynchronisiert")
            << Id3v2(3, titel + jpeg, 30, 0x80) << jpeg;
        // The UTF-16 text starts with FF FE, so the FF 00 that follows stays and decodes to ÿ.
        QTest::newRow("2.2: Flag im Tag-Kopf, das Tag nicht entsynchronisiert")
            << Id3v2(2, Frame22("TT2", utf16), 30, 0x80) << QByteArray();
        // Frame flag 0x02 alone declares this frame unsynchronised.
        QTest::newRow("2.4: Flag am Frame, nicht entsynchronisiert")
            << Id3v2(4, Frame24("TIT2", utf16, 0x02), 30) << QByteArray();
        QTest::newRow("2.4: Flag im Tag-Kopf, der Frame nicht entsynchronisiert")
            << Id3v2(4, Frame24("TIT2", utf16), 30, 0x80) << QByteArray();
        // The data length 7 equals the bytes as they stand, since nothing was inserted.
        QTest::newRow("2.4: Flag im Tag-Kopf und am Frame, mit Datenlänge, nicht entsynchronisiert")
            << Id3v2(4, Frame24("TIT2", Syncsafe(7) + utf16, 0x03), 30, 0x80) << QByteArray();
    }
    // Every row must yield the title ÿä. The rest is compared only for the 2.3 rows that carry an
    // extra frame.
    void unsynchronisation()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QByteArray, rest);
        const Ergebnis r = Lesen(tag);
        QCOMPARE(r.eintrag.Tag_ID3v2_TIT2, QStringLiteral("ÿä"));
        if (!rest.isEmpty())
            QCOMPARE(r.eintrag.Tag_ID3v2_Rest, RohText(rest));
    }

    // Gepackte Frames (zlib) liest der Leser entpackt: v2.3 mit der
    // entpackten Größe vor den Daten, v2.4 mit der Datenlänge oder ohne sie
    // bis zum Ende des zlib-Stroms, beide mit ihren übrigen Zusätzen. Was mehr
    // ergäbe, als der Vorrat eines Lesens hält (hier auf 1 MiB gesenkt), nicht
    // genau so viel ergibt, wie es verspricht, oder verschlüsselt ist, bleibt
    // leer.
    void gepackteFrames_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QString>("glied");
        QTest::addColumn<QString>("text");
        const QByteArray titel("\0Titel", 6);
        // qCompress puts a four-byte length in front of the stream; mid(4) keeps only the bare
        // zlib stream that the frames carry.
        const QByteArray z = qCompress(titel).mid(4); // ohne die vier Bytes Länge von Qt
        // In 2.3, frame flag 0x80 marks compression. The 4-byte big-endian decompressed size 6
        // comes before the stream.
        QTest::newRow("2.3") << Id3v2(3, Frame23("TIT2", GroßEndian(6) + z, 0x80)) << "TIT2" << "Titel";
        // 0xA0 adds grouping. The group byte follows the size and comes before the stream.
        QTest::newRow("2.3 mit Gruppe") << Id3v2(3, Frame23("TIT2", GroßEndian(6) + "\x90" + z, 0xA0)) << "TIT2"
                                        << "Titel";
        // In 2.4, flags 0x09 mean compression plus a data length indicator, here syncsafe 6.
        QTest::newRow("2.4 mit Datenlänge") << Id3v2(4, Frame24("TIT2", Syncsafe(6) + z, 0x09)) << "TIT2" << "Titel";
        // 0x4B adds grouping and unsynchronisation. The group byte comes first, and all the
        // content is synchronised.
        QTest::newRow("2.4 mit Gruppe, entsynchronisiert")
            << Id3v2(4, Frame24("TIT2", Synchronisieren("\x90" + Syncsafe(6) + z), 0x4B)) << "TIT2" << "Titel";
        // Here the unsynchronisation comes from the tag header flag, and the frame content is
        // synchronised as well.
        QTest::newRow("2.4 im entsynchronisierten Tag")
            << Id3v2(4, Frame24("TIT2", Synchronisieren(Syncsafe(6) + z), 0x09), 0, 0x80) << "TIT2" << "Titel";
        // The length 7 used below is one encoding byte plus the six UTF-8 bytes of the text.
        const QByteArray grüß = qCompress("\x03" "Gr\xC3\xBC\xC3\x9F").mid(4);
        QTest::newRow("2.4 UTF-8") << Id3v2(4, Frame24("TALB", Syncsafe(7) + grüß, 0x09)) << "TALB" << "Grüß";
        // A decompressed TDRC still supplies the year. The length 11 is the encoding byte plus ten
        // date characters.
        QTest::newRow("gepacktes Aufnahmedatum gibt das Jahr")
            << Id3v2(4, Frame24("TDRC", Syncsafe(11) + qCompress("\x03" "1999-05-03").mid(4), 0x09)) << "TYER"
            << "1999";
        // Without a data length, the reader inflates until the zlib stream ends.
        QTest::newRow("2.4 gepackt ohne Datenlänge") << Id3v2(4, Frame24("TIT2", z, 0x08)) << "TIT2"
                                                     << "Titel";
        // The header promises 7 bytes but the stream yields 6, so the text is discarded.
        QTest::newRow("verspricht mehr, als herauskommt")
            << Id3v2(4, Frame24("TIT2", Syncsafe(7) + z, 0x09)) << "TIT2" << "";
        // The header promises 5 bytes but the stream yields 6, so the text is discarded as well.
        QTest::newRow("verspricht weniger, als herauskommt")
            << Id3v2(3, Frame23("TIT2", GroßEndian(5) + z, 0x80)) << "TIT2" << "";
        // Dropping the last three bytes breaks the stream, so nothing is taken.
        QTest::newRow("kaputte Daten") << Id3v2(3, Frame23("TIT2", GroßEndian(6) + z.left(z.size() - 3), 0x80))
                                       << "TIT2" << "";
        // Über den Vorrat hinaus entpackt der Leser nichts, mit und ohne Angabe.
        const QByteArray groß = QByteArray(1, '\0') + QByteArray(gesenkterVorrat, 'a');
        // groß is one encoding byte plus 1 MiB of 'a', one byte more than the lowered allowance.
        const QByteArray großGepackt = qCompress(groß).mid(4);
        // The announced size already exceeds the allowance, so nothing is inflated.
        QTest::newRow("über den Vorrat") << Id3v2(3, Frame23("TIT2", GroßEndian(groß.size()) + großGepackt, 0x80))
                                         << "TIT2"
                                         << "";
        // Without an announced size, the limit applies to the output, which also exceeds it.
        QTest::newRow("über den Vorrat, ohne Datenlänge") << Id3v2(4, Frame24("TIT2", großGepackt, 0x08)) << "TIT2"
                                                          << "";
        // Dropping the last byte leaves exactly the allowance, which is still read in full: the
        // encoding byte plus 1 MiB minus one 'a'.
        const QByteArray genau = qCompress(groß.chopped(1)).mid(4);
        QTest::newRow("genau der Vorrat, ohne Datenlänge")
            << Id3v2(4, Frame24("TIT2", genau, 0x08)) << "TIT2" << QString(gesenkterVorrat - 1, u'a');
        // Gepackte Bytes, die wenig ergeben (ein Bild packt zlib kaum), liest er.
        const QByteArray lang = QByteArray(1, '\0') + QByteArray(20000, 'a');
        // Level 0 stores the data uncompressed, so the packed bytes are no smaller than the
        // 20001-byte input. The result still fits the allowance and is read.
        const QByteArray ungepackt = qCompress(lang, 0).mid(4); // zlib ohne Kompression: 20000 Bytes und mehr
        QTest::newRow("zlib ohne Kompression")
            << Id3v2(3, Frame23("TIT2", GroßEndian(lang.size()) + ungepackt, 0x80)) << "TIT2" << QString(20000, u'a');
        // In 2.3, flag 0x40 marks encryption and the byte 0x80 before the content is the method
        // byte. Encrypted frames stay empty.
        QTest::newRow("2.3 verschlüsselt") << Id3v2(3, Frame23("TIT2", "\x80" + titel, 0x40)) << "TIT2" << "";
        // 0x0D adds encryption to compression and the data length indicator, and the encryption
        // alone leaves the field empty.
        QTest::newRow("2.4 verschlüsselt und gepackt")
            << Id3v2(4, Frame24("TIT2", "\x80" + Syncsafe(6) + z, 0x0D)) << "TIT2" << "";
    }
    void gepackteFrames()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QString, glied);
        QFETCH(QString, text);
        // Lowers the allowance for this slot. The scope guard writes 0 back even when a QCOMPARE
        // returns early, so later slots run with the usual setting.
        Id3v2EntpackvorratSetzen(gesenkterVorrat);
        const auto zurück = qScopeGuard([] { Id3v2EntpackvorratSetzen(0); });
        const Ergebnis r = Lesen(tag);
        // Damaged or refused frames never make the whole read fail.
        QVERIFY(r.gelesen);
        QCOMPARE(QString(r.eintrag.*Glied(glied)), text);
    }

    // Der Vorrat eines Lesens hält 64 MiB: ein Frame, der genau so viel
    // ansagt, wird entpackt (hier ergibt er weniger und bleibt leer), einer mit
    // einem Byte mehr gar nicht erst.
    void vorratHaelt64MiB_data()
    {
        QTest::addColumn<qint64>("länge");
        QTest::addColumn<int>("entpackt"); // wie oft
        // 64 MiB equals the allowance, so one inflation is attempted. The stream then yields only
        // 6 bytes, so the title stays empty.
        QTest::newRow("64 MiB") << qint64(64) * 1024 * 1024 << 1;
        // One byte more and the reader refuses before inflating, so the observer is never called.
        QTest::newRow("ein Byte mehr") << qint64(64) * 1024 * 1024 + 1 << 0;
    }
    void vorratHaelt64MiB()
    {
        QFETCH(qint64, länge);
        QFETCH(int, entpackt);
        int versuche = 0;
        // The observer runs once per inflation attempt. The guard below replaces it with an empty
        // function on exit.
        Id3v2EntpackenBeobachten([&](qint64) { ++versuche; });
        const auto aufhören = qScopeGuard([] { Id3v2EntpackenBeobachten({}); });
        const QByteArray z = qCompress(QByteArray("\0Titel", 6)).mid(4);
        // Reads once instead of through Lesen, which reads three times and would triple the count.
        const Ergebnis r = LesenWie(
            Id3v2(3, Frame23("TIT2", GroßEndian(quint32(länge)) + z, 0x80)), 102400, RohFrames::Überspringen);
        QVERIFY(r.gelesen);
        QCOMPARE(QString(r.eintrag.Tag_ID3v2_TIT2), QString());
        QCOMPARE(versuche, entpackt);
    }

    // POPM content is a null-terminated owner email, one rating byte and an optional play counter.
    void bewertung_data()
    {
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<int>("bewertung");
        // The rating byte 0xC4 is 196.
        QTest::newRow("mit E-Mail") << Frame23("POPM", QByteArray("a@b.de\0\xC4\0\0\0\x05", 12)) << 196;
        QTest::newRow("E-Mail aus drei Zeichen") << Frame23("POPM", QByteArray("a@b\0\xC4\0\0\0\x05", 9)) << 196;
        QTest::newRow("leere E-Mail") << Frame23("POPM", QByteArray("\0\xC4\0\0\0\x05", 6)) << 196;
        // Without a rating byte after the owner, the rating stays at the default 128.
        QTest::newRow("Endzeichen am Ende") << Frame23("POPM", QByteArray("a@b.de\0", 7)) << 128;
        // A tag without any POPM also gives 128.
        QTest::newRow("kein POPM") << Text23("TIT2", "x") << 128;
        // Der eigene POPM (Besitzer "email") geht denen anderer Programme vor.
        const QByteArray eigener = Frame23("POPM", QByteArray("email\0\x40\0\0\0\0", 11));
        // The foreign frame rates 0xC8, which is 200.
        const QByteArray fremder = Frame23("POPM", QByteArray("a@b.de\0\xC8\0\0\0\x07", 12));
        // The own frame, owner "email", rates 0x40 = 64 and wins whatever the order.
        QTest::newRow("eigener vor fremdem") << eigener + fremder << 64;
        QTest::newRow("fremder vor eigenem") << fremder + eigener << 64;
        // Among foreign frames the later one wins, even one that ends right after its rating byte:
        // 0x10 = 16.
        QTest::newRow("zwei fremde: der letzte") << fremder + Frame23("POPM", QByteArray("x\0\x10", 3)) << 16;
        // 0 heißt im Standard "unbekannt": keine Bewertung, bei jedem Besitzer;
        // der eigene mit 0 geht dem fremden vor (so bleibt eine gelöschte gelöscht).
        const QByteArray eigenerOhne = Frame23("POPM", QByteArray("email\0\0\0\0\0\x03", 11));
        // The own frame with rating 0 still wins over the foreign 200, and a rating of 0 leaves
        // the default 128.
        QTest::newRow("eigener mit 0 vor fremdem: keine") << fremder + eigenerOhne << 128;
        QTest::newRow("fremder mit 0: keine") << Frame23("POPM", QByteArray("a@b.de\0\0\0\0\0\x07", 12)) << 128;
    }
    void bewertung()
    {
        QFETCH(QByteArray, frames);
        QFETCH(int, bewertung);
        // A POPM frame must never end up in the rest.
        const Ergebnis r = Lesen(Id3v2(3, frames, 10));
        QCOMPARE(r.eintrag.Tag_ID3v2_Qualität, quint8(bewertung));
        QCOMPARE(r.eintrag.Tag_ID3v2_Rest, QString());
    }

    void beschaedigteFrames()
    {
        // Ein gepackter Frame, der sich nicht entpacken lässt, ist kein Text; der nächste wird gelesen.
        Ergebnis r = Lesen(Id3v2(3, Frame23("TIT2", QByteArray("\0xyz", 4), 0x80) + Text23("TPE1", "Interpret"), 10));
        // The content is too short to hold a size and a stream, yet the frame's declared size
        // still lets the reader step on to TPE1.
        QCOMPARE(r.eintrag.Tag_ID3v2_TIT2, QString());
        QCOMPARE(r.eintrag.Tag_ID3v2_TPE1, QStringLiteral("Interpret"));

        // Ein Frame, der über das Tag hinausreicht, beendet das Lesen; das Tag gilt.
        const QByteArray zuLang
            = QByteArray("TALB") + GroßEndian(5000) + QByteArray(2, '\0') + QByteArray("\0Album", 6);
        // The TALB frame claims 5000 bytes inside a much smaller tag.
        r = Lesen(Id3v2(3, Text23("TIT2", "Titel") + zuLang + Text23("TPE1", "Interpret")));
        // The read still succeeds with state 1, and only the frames before the broken one are
        // kept.
        QVERIFY(r.gelesen);
        QCOMPARE(r.eintrag.TAG_Gelesen[1], quint8(1));
        QCOMPARE(r.eintrag.Tag_ID3v2_TIT2, QStringLiteral("Titel"));
        QCOMPARE(r.eintrag.Tag_ID3v2_TALB, QString());
        QCOMPARE(r.eintrag.Tag_ID3v2_TPE1, QString());
    }

    // Was den Gang über die Frames vor dem Ende des Tags beendet: die Frames
    // davor gelten, die dahinter werden nicht gelesen, Padding wird keins vermerkt.
    void framesEndenVorzeitig_data()
    {
        // Each row is inserted between the TIT2 and TPE1 frames.
        QTest::addColumn<QByteArray>("stoerung");
        // A 2.4 footer marker inside 2.3 frames stops the walk over the frames.
        QTest::newRow("Fuß mitten in den Frames") << QByteArray("3DI\x04", 4) + QByteArray(6, '\0');
        // Eine 2.3-Größe ohne Syncsafe über 31 Bit lässt sich nicht lesen.
        QTest::newRow("Framegröße über 31 Bit") << QByteArray("TALB") + GroßEndian(0x80000000u) + QByteArray(2, '\0');
    }
    void framesEndenVorzeitig()
    {
        QFETCH(QByteArray, stoerung);
        // The trailing PRIV would otherwise land in the rest, so an empty rest shows the walk
        // stopped before it.
        const QByteArray frames
            = Text23("TIT2", "Titel") + stoerung + Text23("TPE1", "Interpret") + Frame23("PRIV", "abc");
        // Despite the 20 padding bytes, PaddingPosition stays 0, so padding is recorded only when
        // the walk actually reaches it.
        const Ergebnis r = Lesen(Id3v2(3, frames, 20));
        QVERIFY(r.gelesen);
        QCOMPARE(r.eintrag.TAG_Gelesen[1], quint8(1));
        QCOMPARE(r.eintrag.Tag_ID3v2_TIT2, QStringLiteral("Titel"));
        QCOMPARE(r.eintrag.Tag_ID3v2_TALB, QString());
        QCOMPARE(r.eintrag.Tag_ID3v2_TPE1, QString());
        QCOMPARE(r.eintrag.Tag_ID3v2_Rest, QString());
        QCOMPARE(r.eintrag.Tag_ID3v2_PaddingPosition, 0);
    }

    void abgeschnittenesTagKommtInsProtokoll()
    {
        // TestUmgebung supplies the parameters in u.p and a directory for the files and log.txt.
        TestUmgebung u;
        // Turns logging on so that errors are written to log.txt.
        u.p.protokoll.ProtokollStatus = 1;
        // The tag declares 4000 padding bytes but is cut to 2000 bytes, so it ends before its
        // declared size.
        const QString pfad = u.datei("kurz.mp3", Id3v2(3, Text23("TIT2", "Titel"), 4000).left(2000));
        IndexEintrag e;
        // Pre-filled so the check below shows that a failed read clears old values.
        e.Tag_ID3v2_TIT2 = "alt";
        // This overload takes the parameters and a path instead of a Bytequelle.
        QVERIFY(!Mp3TAGLesenV2(u.p, pfad, e, 102400));
        QCOMPARE(e.TAG_Gelesen[1], quint8(2));
        QCOMPARE(e.Tag_ID3v2_TIT2, QString());

        // Eine fehlende Datei ist kein Fehler fürs Protokoll.
        QVERIFY(!Mp3TAGLesenV2(u.p, u.pfad("fehlt.mp3"), e, 102400));
        // The log must contain exactly one CR LF line, error 62, which shows that the missing-file
        // call added nothing.
        QFile log(u.pfad("log.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(log.readAll()),
            QStringLiteral("Mp3TAGLesenV2: Fehler - Einlesen hinter Dateiende (Fehler 62)\r\n"));
    }

    void unlesbareDateiKommtInsProtokoll()
    {
        // Als root ist jede Datei lesbar: die Prüfung läuft als gewöhnlicher Benutzer.
        const auto prüfung = [] {
            // Guards the assumption the check rests on: as root, removing the permissions would
            // not stop the read.
            QVERIFY(geteuid() != 0);
            TestUmgebung u;
            u.p.protokoll.ProtokollStatus = 1;
            const QString pfad = u.datei("gesperrt.mp3", Id3v2(3, Text23("TIT2", "Titel")));
            // Empty permissions remove every read and write right, so opening the file fails with
            // error 70.
            QVERIFY(QFile::setPermissions(pfad, {}));
            IndexEintrag e;
            QVERIFY(!Mp3TAGLesenV2(u.p, pfad, e, 102400));
            QFile log(u.pfad("log.txt"));
            QVERIFY(log.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(log.readAll()),
                QStringLiteral("Mp3TAGLesenV2: Fehler - Zugriff verweigert (Fehler 70)\r\n"));
        };
        // The message is reported if OhneRoot returns false.
        QVERIFY2(OhneRoot(prüfung), "ohne die Rechte von root");
    }
};

// Generates a main that runs without a GUI. The moc include after it is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_Id3v2)
#include "tst_Id3v2.moc"
