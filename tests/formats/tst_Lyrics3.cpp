// Lyrics3-Blöcke der Versionen 1 und 2 vor dem ID3v1-Tag oder am Dateiende,
// auch unmittelbar vor einem APE-Tag dort.
#include "MedienBau.h"
#include "formats/Lyrics3.h"
#include "formats/Medien.h"
#include "support/TestUmgebung.h"

#include <QtTest>

using namespace bau;

namespace {

// The 1000 filler bytes put every block placed straight after them at the expected position 1001,
// one past the last audio byte, so Tag_Lyrics_Position is counted from 1.
const QByteArray audio(1000, '\xAA');
// The ID3v1 block is 128 bytes; the size-field offsets in the rows below subtract 128 for it.
const QByteArray id3v1 = Id3v1("T", "I", "A", "2003", "K", 1);
// The IND field comes first in most version-2 blocks below; the reader drops it and never puts it
// in the rest.
const QByteArray ind = LyricsFeld("IND", "11");

} // namespace

class tst_Lyrics3 : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the file bytes and what the reader must leave behind: its return value, the
    // state in TAG_Gelesen[2] (1 when a block is found, 2 otherwise), the version, the position,
    // the block size, the LYR text and the remaining raw fields.
    void lesen_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<bool>("ergebnis");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("größe");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rest");

        // 143 is 128 + 15, an ID3v1 block plus the 15-byte trailer of six size digits and
        // LYRICS200; bytes without any marker give true and state 2, with version 0.
        QTest::newRow("143 Bytes") << QByteArray(143, 'x') << true << 2 << 0 << 0 << 0 << ""
                                   << "";
        QTest::newRow("ohne Block") << audio + id3v1 << true << 2 << 0 << 0 << 0 << ""
                                    << "";

        const QByteArray v2 = Lyrics3v2(ind + LyricsFeld("LYR", "Hallo\r\nWelt"));
        QTest::newRow("Version 2 vor ID3v1")
            << audio + v2 + id3v1 << true << 1 << 2 << 1001 << int(v2.size()) << "Hallo\r\nWelt"
            << "";
        QTest::newRow("Version 2 am Dateiende")
            << audio + v2 << true << 1 << 2 << 1001 << int(v2.size()) << "Hallo\r\nWelt"
            << "";
        // Wie ein anderes Programm ihn schreibt: andere Anzeige, weitere Felder
        // hinter dem Text, der Block das Letzte in der Datei.
        const QByteArray fremd = Lyrics3v2(LyricsFeld("IND", "10") + LyricsFeld("LYR", "Hallo")
            + LyricsFeld("INF", "Info") + LyricsFeld("AUT", "Autor") + LyricsFeld("ETT", "Titel"));
        // The rest keeps the raw fields after LYR unchanged in their stored form: three-letter
        // name, five-digit length, value.
        QTest::newRow("Version 2 eines anderen Programms am Dateiende")
            << audio + fremd << true << 1 << 2 << 1001 << int(fremd.size()) << "Hallo"
            << "INF00004InfoAUT00005AutorETT00005Titel";
        // Größe und Endmarke im letzten Feld, in den letzten Bytes der Datei:
        // der Block endet erst mit ihrem letzten Byte.
        const QByteArray markeImFeld = Lyrics3v2(ind + LyricsFeld("LYR", "Hallo") + LyricsFeld("INF", "Info")
            + LyricsFeld("EAL", "Album 000040LYRICS200 Ende"));
        // The reader must use the trailer in the very last 15 bytes; the copy inside EAL is text,
        // so the size covers the whole block, not the part before the inner marker.
        QTest::newRow("Version 2 am Dateiende, Größe und Endmarke im letzten Feld")
            << audio + markeImFeld << true << 1 << 2 << 1001 << int(markeImFeld.size()) << "Hallo"
            << "INF00004InfoEAL00026Album 000040LYRICS200 Ende";
        // Ohne ID3v1-Block zählt eine Endmarke nur am Dateiende: steht noch
        // etwas dahinter, sind die Marken davor Text.
        QTest::newRow("Version 2 mit Bytes dahinter") << audio + v2 + "Rest" << true << 2 << 0 << 0 << 0 << ""
                                                      << "";
        // The expected text is 500 bytes long, so the reader has to reach back past the bytes it
        // first reads at the file end.
        const QByteArray lang = Lyrics3v2(ind + LyricsFeld("LYR", QByteArray(500, 'l')));
        QTest::newRow("Version 2 am Dateiende, länger als das Fenster am Ende")
            << audio + lang << true << 1 << 2 << 1001 << int(lang.size()) << QString(500, QLatin1Char('l')) << "";
        const QByteArray felder = Lyrics3v2(ind + LyricsFeld("lyr", "Hallo") + LyricsFeld("INF", "abc"));
        // A lowercase field name is accepted as LYR, IND is dropped, and INF stays raw in the
        // rest, with its length digits.
        QTest::newRow("IND fällt weg, INF bleibt roh, lyr zählt als LYR")
            << audio + felder + id3v1 << true << 1 << 2 << 1001 << int(felder.size()) << "Hallo"
            << "INF00003abc";
        const QByteArray einZeichen = Lyrics3v2(ind + LyricsFeld("LYR", "X"));
        QTest::newRow("Text aus einem Zeichen")
            << audio + einZeichen + id3v1 << true << 1 << 2 << 1001 << int(einZeichen.size()) << "X"
            << "";
        const QByteArray ansi = Lyrics3v2(LyricsFeld("LYR",
            "Gr\xFC\xDF"
            "e \x80"));
        // The bytes are decoded as Windows-1252, where 0xFC, 0xDF and 0x80 become ü, ß and the
        // euro sign.
        QTest::newRow("Windows-1252") << audio + ansi << true << 1 << 2 << 1001 << int(ansi.size()) << "Grüße €"
                                      << "";

        QByteArray keineZahl = audio + v2 + id3v1;
        // The six size digits sit just before LYRICS200, which itself sits just before the ID3v1
        // block, hence 128 + 15 from the end; the version is already set to 2 when the digits fail
        // to parse.
        keineZahl.replace(keineZahl.size() - 128 - 15, 6, "00a012");
        QTest::newRow("Größe keine Zahl") << keineZahl << false << 2 << 2 << 0 << 0 << ""
                                          << "";
        QByteArray vorDemAnfang = audio + v2;
        // A size of 999999 would put the start before byte 0: result false, version 2, no
        // position.
        vorDemAnfang.replace(vorDemAnfang.size() - 15, 6, "999999");
        QTest::newRow("Größe zeigt vor den Dateianfang") << vorDemAnfang << false << 2 << 2 << 0 << 0 << ""
                                                         << "";
        QByteArray daneben = audio + v2;
        // The size field counts the block without its 15-byte trailer, so v2.size() - 15 is
        // correct; 3 less moves the start from offset 1000 to 1003, so position 1004 and size
        // v2.size() - 3 are still recorded even though no LYRICSBEGIN is found there.
        daneben.replace(daneben.size() - 15, 6, QByteArray::number(v2.size() - 15 - 3).rightJustified(6, '0'));
        QTest::newRow("Größe trifft kein LYRICSBEGIN") << daneben << false << 2 << 2 << 1004 << int(v2.size()) - 3 << ""
                                                       << "";
        // LYR claims 99 bytes but only 3 follow before the trailer; position and size are kept,
        // but the result is false and no text is set.
        const QByteArray zuLang = Lyrics3v2(ind + "LYR00099abc");
        QTest::newRow("Feld länger als der Block")
            << audio + zuLang << false << 2 << 2 << 1001 << int(zuLang.size()) << ""
            << "";

        // A version-1 block has no size field: only the two markers around the text.
        const QByteArray v1 = "LYRICSBEGIN" + QByteArray("la la\r\nla") + "LYRICSEND";
        QTest::newRow("Version 1") << audio + v1 + id3v1 << true << 1 << 1 << 1001 << int(v1.size()) << "la la\r\nla"
                                   << "";
        QTest::newRow("Version 1 am Dateiende")
            << audio + v1 << true << 1 << 1 << 1001 << int(v1.size()) << "la la\r\nla"
            << "";
        QTest::newRow("Version 1 mit Bytes dahinter") << audio + v1 + "Rest" << true << 2 << 0 << 0 << 0 << ""
                                                      << "";
        const QByteArray langV1 = "LYRICSBEGIN" + QByteArray(5000, 'l') + "LYRICSEND";
        QTest::newRow("Version 1 mit 5000 Zeichen") << audio + langV1 + id3v1 << true << 1 << 1 << 1001
                                                    << int(langV1.size()) << QString(5000, QLatin1Char('l')) << "";
        QTest::newRow("Version 1 mit 5000 Zeichen am Dateiende")
            << audio + langV1 << true << 1 << 1 << 1001 << int(langV1.size()) << QString(5000, QLatin1Char('l')) << "";
        // Vor einem ID3v1-Block endet ein Block unmittelbar vor ihm; eine
        // Marke in seinem Text (hier im Kommentar) beendet keinen.
        QTest::newRow("Endmarke der Version 1 im ID3v1-Kommentar")
            << audio + "LYRICSBEGIN" "la" + Id3v1("T", "I", "A", "2003", "LYRICSEND", 1) << true << 2 << 0 << 0 << 0
            << "" << "";
        // The LYR length would reach into the ID3v1 block up to the fake trailer in its comment;
        // the expected version 0 shows that the reader never treats those comment bytes as a
        // trailer.
        QTest::newRow("Größe und Endmarke der Version 2 im ID3v1-Kommentar")
            << audio + "LYRICSBEGIN" "IND0000211" "LYR00099" + Id3v1("T", "I", "A", "2003", "ab000128LYRICS200", 1)
            << true << 2 << 0 << 0 << 0 << "" << "";
        // An end marker with no LYRICSBEGIN before it sets version 1 and fails without a position.
        QTest::newRow("Version 1 ohne Anfang") << audio + "LYRICSEND" + id3v1 << false << 2 << 1 << 0 << 0 << ""
                                               << "";
        // Ein Block der Version 1 reicht von seinem Anfang bis zur Endmarke an
        // ihrem Platz, auch wenn sein Text die Marken hält; sein Anfang ist das
        // erste "LYRICSBEGIN" höchstens 5100 Bytes Text vor ihr.
        const QByteArray endeImText = "LYRICSBEGIN" "eins LYRICSEND zwei" "LYRICSEND";
        QTest::newRow("Version 1 mit LYRICSEND im Text")
            << audio + endeImText + id3v1 << true << 1 << 1 << 1001 << int(endeImText.size()) << "eins LYRICSEND zwei"
            << "";
        const QByteArray anfangImText = "LYRICSBEGIN" "eins LYRICSBEGIN zwei LYRICSEND drei" "LYRICSEND";
        QTest::newRow("Version 1 mit beiden Marken im Text am Dateiende")
            << audio + anfangImText << true << 1 << 1 << 1001 << int(anfangImText.size())
            << "eins LYRICSBEGIN zwei LYRICSEND drei" << "";
        // 5100 bytes of text is the largest accepted; the next row, with 5101, fails with version
        // 1.
        const QByteArray voll = "LYRICSBEGIN" + QByteArray(5100, 'l') + "LYRICSEND";
        QTest::newRow("Version 1 mit 5100 Zeichen") << audio + voll + id3v1 << true << 1 << 1 << 1001
                                                    << int(voll.size()) << QString(5100, QLatin1Char('l')) << "";
        QTest::newRow("Version 1 mit 5101 Zeichen: ihr Anfang steht zu weit vorn")
            << audio + "LYRICSBEGIN" + QByteArray(5101, 'l') + "LYRICSEND" + id3v1 << false << 2 << 1 << 0 << 0 << ""
            << "";
        // The first LYRICSBEGIN is exactly 5100 bytes of text before LYRICSEND (5089 + 11), so the
        // reader takes it; the second marker becomes text instead of giving an empty block.
        const QByteArray imFenster = "LYRICSBEGIN" + QByteArray(5089, 'l') + "LYRICSBEGIN" "LYRICSEND";
        QTest::newRow("Version 1, LYRICSBEGIN auch am Ende des Texts") << audio + imFenster << true << 1 << 1 << 1001
            << int(imFenster.size()) << QString(5089, QLatin1Char('l')) + "LYRICSBEGIN" << "";

        // Ein APE-Tag (ReplayGain) steht vor dem ID3v1-Block oder am Ende: der
        // Block unmittelbar davor, oder, von einem anderen Programm, dahinter.
        const QByteArray ape = Ape({ { "REPLAYGAIN_TRACK_GAIN", "-6.50 dB" }, { "MP3GAIN_UNDO", "+004,+004,N" } }, true);
        // Built without an APE header, so only the 32-byte footer marks this tag.
        const QByteArray apeOhneKopf = Ape({ { "REPLAYGAIN_TRACK_GAIN", "-6.50 dB" } }, false);
        QTest::newRow("Version 2 vor einem APE-Tag vor ID3v1")
            << audio + v2 + ape + id3v1 << true << 1 << 2 << 1001 << int(v2.size()) << "Hallo\r\nWelt" << "";
        QTest::newRow("Version 2 vor einem APE-Tag am Dateiende")
            << audio + v2 + ape << true << 1 << 2 << 1001 << int(v2.size()) << "Hallo\r\nWelt" << "";
        QTest::newRow("Version 1 vor einem APE-Tag ohne Kopf")
            << audio + v1 + apeOhneKopf + id3v1 << true << 1 << 1 << 1001 << int(v1.size()) << "la la\r\nla" << "";
        // Behind the APE tag, the block starts after the tag's bytes: 1001 + ape.size().
        QTest::newRow("Version 2 hinter einem APE-Tag") << audio + ape + v2 + id3v1 << true << 1 << 2
                                                        << 1001 + int(ape.size()) << int(v2.size()) << "Hallo\r\nWelt"
                                                        << "";
        // Only the APE tag is present: no Lyrics3 block, state 2, version 0.
        QTest::newRow("APE-Tag ohne Block") << audio + ape + id3v1 << true << 2 << 0 << 0 << 0 << "" << "";
        // Der Kopf, den der Fuß ansagt, fehlt: die Leser lesen das Tag vom Fuß
        // aus, der Block steht vor seinen Einträgen.
        QTest::newRow("Version 2 vor einem APE-Tag, dessen Kopf fehlt")
            << audio + v2 + ape.mid(32) + id3v1 << true << 1 << 2 << 1001 << int(v2.size()) << "Hallo\r\nWelt" << "";
        // Eine Größe, die vor den Dateianfang zeigt, hat kein APE-Tag.
        QByteArray apeZuGroß = ape;
        // In the 32-byte APEv2 footer the tag size is the little-endian word at footer offset 12,
        // that is 20 bytes from its end; once this size is rejected, the bytes before ID3v1 are a
        // footer and not a Lyrics3 trailer, so the v2 block is not found.
        apeZuGroß.replace(apeZuGroß.size() - 20, 4, KleinEndian(0x7FFFFFF0, 4));
        QTest::newRow("Fuß eines APE-Tags mit zu großer Größe") << audio + v2 + apeZuGroß + id3v1 << true << 2 << 0 << 0
                                                                 << 0 << "" << "";
    }
    // The entry starts out with stale text, rest and Geladen set; the checks prove that the reader
    // overwrites text and rest on every row, failures included, and always clears
    // Tag_Lyrics_Geladen.
    void lesen()
    {
        QFETCH(QByteArray, datei);
        QFETCH(bool, ergebnis);
        QFETCH(int, zustand);
        QFETCH(int, version);
        QFETCH(int, position);
        QFETCH(int, größe);
        QFETCH(QString, text);
        QFETCH(QString, rest);
        IndexEintrag e;
        e.Tag_Lyrics_Geladen = true;
        e.Tag_Lyrics_Text = "alt";
        e.Tag_Lyrics_Rest = "alt";
        QCOMPARE(MitQuelle(datei, [&](Bytequelle& q) { return Mp3TAGLesenLyrics(q, e); }), ergebnis);
        // Index 2 of TAG_Gelesen holds the Lyrics3 state checked by every row.
        QCOMPARE(e.TAG_Gelesen[2], quint8(zustand));
        QCOMPARE(e.Tag_Lyrics_Version, qint16(version));
        QCOMPARE(e.Tag_Lyrics_Position, position);
        QCOMPARE(e.Tag_Lyrics_Größe, größe);
        QCOMPARE(e.Tag_Lyrics_Text, text);
        QCOMPARE(e.Tag_Lyrics_Rest, rest);
        QCOMPARE(e.Tag_Lyrics_Geladen, false);
    }

    // Über den Weg des Programms: eine fehlende Datei leert den Lyrics3-Teil.
    void fehlendeDatei()
    {
        TestUmgebung u;
        MedienLeseUmgebung m;
        m.DateitypSchlüssel = u.p.konstanten.StandardDateitypen.Schlüssel;
        m.DateitypFlags = u.p.konstanten.StandardDateitypen.Flags;
        IndexEintrag e;
        e.TAG_Gelesen[2] = 1;
        e.Tag_Lyrics_Text = "alt";
        // The path is never created; MedienInfosLesen returns the updated entry, which must come
        // back with state 2 and the stale text cleared.
        e = MedienInfosLesen(u.p, u.pfad("fehlt.mp3"), e, "0001", false, false, false, m);
        QCOMPARE(e.TAG_Gelesen[2], quint8(2));
        QCOMPARE(e.Tag_Lyrics_Text, QString());
    }
};

// Runs the test with a core application only, without a GUI.
QTEST_GUILESS_MAIN(tst_Lyrics3)
#include "tst_Lyrics3.moc"
