// Der erste MPEG-Frame: Suche, Kopf, VBR-Köpfe, Dauer und Frame-Anzahl.
#include "MedienBau.h"
#include "formats/Mpeg.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace bau;

namespace {

// Runs Mp3HeaderLesen over the bytes in memory through MitQuelle, starting from the given entry,
// so a test can see which members the reader overwrote and which it left alone.
IndexEintrag Lesen(const QByteArray& datei, IndexEintrag eintrag = {})
{
    return MitQuelle(datei, [&](Bytequelle& q) { return Mp3HeaderLesen(q, eintrag); });
}

// Ein Eintrag, dessen MPEG-Glieder alle etwas anderes sagen als jeder Frame.
IndexEintrag Vorbelegt()
{
    // Every value here is one no real header yields, so a row passes only if the reader overwrote
    // each member it checks. Header_VBR true, for instance, must become false for a
    // constant-bitrate file, and ohneFrameBleibtAlles compares against this whole entry.
    IndexEintrag e;
    e.Header_Bitrate = 77;
    e.Header_Frequenz = 7;
    e.Header_Dauer = 7;
    e.Header_Version = 7;
    e.Header_Layer = 7;
    e.Header_Mode = "alt";
    e.Header_Frames = 7;
    e.Header_Position = 7;
    e.Header_VBR = true;
    return e;
}

} // namespace

class tst_Mpeg : public QObject {
    Q_OBJECT

private slots:
    // ZahlZuBinär writes 8 bits per byte and keeps only the low bits (256 in one byte gives eight
    // zeros). It truncates fractions, gives zeros for negatives and nothing for a byte count of
    // zero or less. BytesZuBinär drops leading zeros. BinärZuLong takes at most 31 significant
    // bits, while BinärZuDouble still reads 2^40.
    void bitfolgen()
    {
        QCOMPARE(ZahlZuBinär(5, 1), QStringLiteral("00000101"));
        QCOMPARE(ZahlZuBinär(256, 1), QStringLiteral("00000000"));
        QCOMPARE(ZahlZuBinär(-1, 2), QString(16, QLatin1Char('0')));
        QCOMPARE(ZahlZuBinär(255.9, 1), QStringLiteral("11111111"));
        QCOMPARE(ZahlZuBinär(1, 0), QString());
        QCOMPARE(ZahlZuBinär(1, -3), QString());
        QCOMPARE(BytesZuBinär(QByteArray("\0\0\0\x06", 4)), QStringLiteral("110"));
        QCOMPARE(BytesZuBinär(QByteArray(4, '\0')), QString());
        QCOMPARE(BinärZuLong(QStringLiteral("110")), std::optional<qint32>(6));
        QCOMPARE(BinärZuLong(QString()), std::optional<qint32>(0));
        QCOMPARE(BinärZuLong(QStringLiteral("1") + QString(30, QLatin1Char('1'))), std::optional<qint32>(0x7FFFFFFF));
        QCOMPARE(BinärZuLong(QStringLiteral("1") + QString(31, QLatin1Char('0'))), std::nullopt);
        QCOMPARE(BinärZuDouble(QStringLiteral("1") + QString(40, QLatin1Char('0'))), 1099511627776.0);
    }

    void konstanteBitrate_data()
    {
        QTest::addColumn<quint32>("kopf");
        QTest::addColumn<qint64>("länge");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("frequenz");
        QTest::addColumn<QString>("modus");
        QTest::addColumn<int>("dauer");
        QTest::addColumn<int>("frames");
        // At 128 kbit/s and 44100 Hz a frame is 144 × 128000 / 44100 ≈ 417.96 bytes. The 160000
        // bytes therefore last 160000 × 8 / 128000 = 10 s and hold about 382.8 frames, which the
        // row expects as 383.
        QTest::newRow("MPEG-1 Layer III 128 kbit/s")
            << 0xFFFB9044u << qint64(160000) << 1 << 3 << 128 << 44100 << "Joint Stereo" << 10 << 383;
        // Frame-Länge 72 × Bitrate / Frequenz: die Anzahl ist doppelt so groß wie mit 144.
        QTest::newRow("MPEG-2 Layer III 22050 Hz mono")
            << 0xFFF380C0u << qint64(80000) << 2 << 3 << 64 << 22050 << "Einkanal" << 10 << 383;
        // Layer I: (12 × Bitrate / Frequenz + Padding) × 4 Bytes = 52.
        QTest::newRow("MPEG-1 Layer I 32000 Hz mit Padding")
            << 0xFFFF1A00u << qint64(52000) << 1 << 1 << 32 << 32000 << "Stereo" << 13 << 1000;
        // MPEG 2.5 is reported as version 25. At 8 kbit/s and 8000 Hz a frame is 72 bytes, so 7200
        // bytes are 100 frames and 7.2 s, which the row expects as 7.
        QTest::newRow("MPEG 2.5 Layer III 8000 Hz")
            << 0xFFE318C0u << qint64(7200) << 25 << 3 << 8 << 8000 << "Einkanal" << 7 << 100;
        // Layer II frames here are 144 × 16000 / 24000 = 96 bytes. That gives 100 frames and 4.8
        // s, and the expected 4 shows the duration is cut to whole seconds.
        QTest::newRow("MPEG-2 Layer II 24000 Hz")
            << 0xFFF52400u << qint64(9600) << 2 << 2 << 16 << 24000 << "Stereo" << 4 << 100;
        // Bitrate index 0 is the free format: the bitrate stays 0, the duration 0 and the frame
        // count -1.
        QTest::newRow("freies Format: keine Dauer, keine Anzahl")
            << 0xFFFB0044u << qint64(5000) << 1 << 3 << 0 << 44100 << "Joint Stereo" << 0 << -1;
    }
    void konstanteBitrate()
    {
        QFETCH(quint32, kopf);
        QFETCH(qint64, länge);
        QFETCH(int, version);
        QFETCH(int, layer);
        QFETCH(int, bitrate);
        QFETCH(int, frequenz);
        QFETCH(QString, modus);
        QFETCH(int, dauer);
        QFETCH(int, frames);
        const IndexEintrag e = Lesen(Mpeg(kopf, länge), Vorbelegt());
        QCOMPARE(e.Header_Position, 0);
        QCOMPARE(e.Header_VBR, false);
        QCOMPARE(e.Header_Version, qint16(version));
        QCOMPARE(e.Header_Layer, qint16(layer));
        QCOMPARE(e.Header_Bitrate, bitrate);
        QCOMPARE(e.Header_Frequenz, frequenz);
        QCOMPARE(e.Header_Mode, modus);
        QCOMPARE(e.Header_Dauer, dauer);
        QCOMPARE(e.Header_Frames, frames);
    }

    void flags_data()
    {
        QTest::addColumn<quint32>("kopf");
        QTest::addColumn<bool>("gesetzt");
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QString>("emphasis");
        QTest::newRow("alle Bits gesetzt") << 0xFFFA938Fu << true << "Zweikanal"
                                           << "CCITT J 17";
        QTest::newRow("alle Bits leer") << 0xFFFB9000u << false << "Stereo"
                                        << "Nein";
        QTest::newRow("Emphasis 50/15") << 0xFFFB9001u << false << "Stereo"
                                        << "50/15";
        QTest::newRow("Emphasis reserviert") << 0xFFFB9002u << false << "Stereo"
                                             << "Reserviert";
    }
    void flags()
    {
        QFETCH(quint32, kopf);
        QFETCH(bool, gesetzt);
        QFETCH(QString, modus);
        QFETCH(QString, emphasis);
        const IndexEintrag e = Lesen(Mpeg(kopf, 2000));
        QCOMPARE(e.Header_CRC, gesetzt); // Schutzbit 0 = mit CRC
        QCOMPARE(e.Header_Padding, gesetzt);
        QCOMPARE(e.Header_Private, gesetzt);
        QCOMPARE(e.Header_Copyright, gesetzt);
        QCOMPARE(e.Header_Original, gesetzt);
        QCOMPARE(e.Header_Mode, modus);
        QCOMPARE(e.Header_Emphasis, emphasis);
    }

    void vbrKopf_data()
    {
        QTest::addColumn<quint32>("kopf");
        QTest::addColumn<int>("versatz");
        QTest::addColumn<QByteArray>("kennung");
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<quint32>("anzahl");
        QTest::addColumn<qint64>("länge");
        QTest::addColumn<bool>("vbr");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("dauer");
        QTest::addColumn<int>("frames");
        // 1000 Frames zu 1152 Samples bei 48000 Hz: 24 s; 576000 Bytes ergeben 192 kbit/s.
        QTest::newRow("Xing in MPEG-1 Stereo")
            << 0xFFFB9444u << 36 << QByteArray("Xing") << 0x0Fu << 1000u << qint64(576000) << true << 192 << 24 << 1000;
        // The Xing tag follows the 4-byte header and the side information, which is 32 bytes for
        // MPEG-1 stereo and 17 for mono. MPEG-2 uses 17 and 9, hence offsets 21 and 13 below.
        QTest::newRow("Xing in MPEG-1 Mono")
            << 0xFFFB94C4u << 21 << QByteArray("Xing") << 0x0Fu << 1000u << qint64(576000) << true << 192 << 24 << 1000;
        // MPEG-2: 576 Samples je Frame, 24000 Hz.
        QTest::newRow("Xing in MPEG-2 Stereo")
            << 0xFFF38444u << 21 << QByteArray("Xing") << 0x01u << 1000u << qint64(192000) << true << 64 << 24 << 1000;
        QTest::newRow("Xing in MPEG-2 Mono")
            << 0xFFF384C4u << 13 << QByteArray("Xing") << 0x01u << 1000u << qint64(192000) << true << 64 << 24 << 1000;
        QTest::newRow("Xing in MPEG 2.5 Mono")
            << 0xFFE314C4u << 13 << QByteArray("Xing") << 0x01u << 1000u << qint64(48000) << true << 8 << 48 << 1000;
        // The VBRI frame count is written 14 bytes after the tag, with the bytes in between left
        // zero. The 192 kbit/s must therefore come from 576000 bytes over 24 s.
        QTest::newRow("VBRI") << 0xFFFB9444u << 36 << QByteArray("VBRI") << 0u << 1000u << qint64(576000) << true << 192
                              << 24 << 1000;
        // "Info": konstante Bitrate aus dem Kopf, nur die Anzahl aus dem VBR-Kopf.
        QTest::newRow("Info mit Anzahl") << 0xFFFB9444u << 36 << QByteArray("Info") << 0x01u << 500u << qint64(300000)
                                         << false << 128 << 12 << 500;
        // Ohne gültige Anzahl gilt die Bitrate des Kopfes: 576000 Bytes bei 128 kbit/s.
        QTest::newRow("Xing an der Stelle für Stereo in Mono") << 0xFFFB94C4u << 36 << QByteArray("Xing") << 0x0Fu
                                                               << 1000u << qint64(576000) << false << 128 << 36 << 1500;
        // The Xing tag still marks the file as VBR, but without a usable count the values follow
        // from 128 kbit/s: 576000 × 8 / 128000 = 36 s, and 36 × 48000 / 1152 = 1500 frames.
        QTest::newRow("Xing ohne Anzahl-Flag")
            << 0xFFFB9444u << 36 << QByteArray("Xing") << 0x0Eu << 1000u << qint64(576000) << true << 128 << 36 << 1500;
        QTest::newRow("Xing mit Anzahl 0")
            << 0xFFFB9444u << 36 << QByteArray("Xing") << 0x01u << 0u << qint64(576000) << true << 128 << 36 << 1500;
        // A count of 2^31 or more is treated like a missing count.
        QTest::newRow("Xing mit Anzahl ab 2^31") << 0xFFFB9444u << 36 << QByteArray("Xing") << 0x01u << 0x80000000u
                                                 << qint64(576000) << true << 128 << 36 << 1500;
    }
    void vbrKopf()
    {
        QFETCH(quint32, kopf);
        QFETCH(int, versatz);
        QFETCH(QByteArray, kennung);
        QFETCH(quint32, flags);
        QFETCH(quint32, anzahl);
        QFETCH(qint64, länge);
        QFETCH(bool, vbr);
        QFETCH(int, bitrate);
        QFETCH(int, dauer);
        QFETCH(int, frames);
        // The VBR header is written into the first frame at versatz: VBRI by hand, the others
        // through MitXing.
        QByteArray datei = Mpeg(kopf, länge);
        if (kennung == "VBRI")
            datei.replace(versatz, 18, kennung + QByteArray(10, '\0') + GroßEndian(anzahl));
        else
            datei = MitXing(datei, versatz, kennung, flags, anzahl);
        const IndexEintrag e = Lesen(datei);
        QCOMPARE(e.Header_VBR, vbr);
        QCOMPARE(e.Header_Bitrate, bitrate);
        QCOMPARE(e.Header_Dauer, dauer);
        QCOMPARE(e.Header_Frames, frames);
    }

    void frameSuche_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("version");

        // Ein Bild im Tag enthält einen gültig aussehenden Kopf; gezählt wird erst hinter dem Tag.
        const QByteArray bild = QByteArray("\x00image/jpeg\x00\x03\x00", 14) + QByteArray("\xFF\xD8\xFF\xFB\x90\x44", 6)
            + QByteArray(3000, 'x');
        // The picture holds a JPEG start followed by FF FB 90 44. Because the expected position is
        // the tag's size, the search must begin behind the ID3v2 tag rather than scan inside it.
        const QByteArray tag = Id3v2(3, Frame23("APIC", bild), 100);
        QTest::newRow("Sync-Muster im Bild des Tags") << tag + Mpeg(0xFFF380C0, 4000) << int(tag.size()) << 2;

        // Each of these four words breaks one field: version bits 01, layer bits 00, bitrate index
        // 1111 and sampling index 11. The search must skip all 16 bytes.
        const QByteArray reserviert
            = GroßEndian(0xFFEA9044) + GroßEndian(0xFFF99044) + GroßEndian(0xFFFBF044) + GroßEndian(0xFFFB9C44);
        QTest::newRow("reservierte Version, Layer, Bitrate, Frequenz")
            << reserviert + Mpeg(0xFFFB9044, 4000) << 16 << 1;
        QTest::newRow("Sync über die Grenze eines Lesestücks")
            << QByteArray(4095, '\0') + Mpeg(0xFFFB9044, 4000) << 4095 << 1;
        // Byte 102399 is the last place a header may start; the same stream at 102400 in
        // ohneFrameBleibtAlles is not found.
        QTest::newRow("letzte Stelle des Suchfensters")
            << QByteArray(102399, '\0') + Mpeg(0xFFFB9044, 4000) << 102399 << 1;
        // Bytes vor dem Tag; UTF-16-Texte im Tag mit Byte-Order-Mark (FF FE) und
        // leeren Beschreibungen sähen sonst wie Layer I im freien Format aus.
        const QByteArray text16("\xFF\xFE" "T\0e\0x\0t\0", 10);
        const QByteArray kommentar = Frame23("COMM", QByteArray("\x01" "eng\xFF\xFE\0\0", 8) + text16);
        QByteArray texte = kommentar;
        for (const char* id : { "TPE1", "TIT2", "TALB", "TCON" })
            texte += Frame23(id, "\x01" + text16);
        const QByteArray utf16Tag = Id3v2(3, texte + kommentar + kommentar, 1500);
        // The tag stands behind 204 other bytes and is still recognised and skipped, so the
        // position is 204 plus its size.
        QTest::newRow("Tag hinter 204 Nullbytes mit UTF-16-Texten")
            << QByteArray(204, '\0') + utf16Tag + Mpeg(0xFFFB98C4, 4000) << 204 + int(utf16Tag.size()) << 1;
        // Ein Bild, in dem zwei Köpfe im richtigen Abstand stehen, in einem Tag hinter Bytes.
        const QByteArray framesImBild
            = Id3v2(3, Frame23("APIC", QByteArray("\0image/png\0\x03\0", 14) + Mpeg(0xFFFB9044, 900)), 100);
        // The picture holds a 900-byte stream of 417-byte frames, so two headers at the right
        // distance stand inside it. Only the MPEG-2 stream behind the tag may be taken.
        QTest::newRow("Tag hinter Bytes, Bild mit Frames")
            << QByteArray(50, 'v') + framesImBild + Mpeg(0xFFF380C0, 4000) << 50 + int(framesImBild.size()) << 2;
        // The 102400-byte window is counted from the end of the ID3v2 tag, so the MPEG 2.5 header
        // lies beyond byte 102400 of the file and is still found.
        QTest::newRow("Suchfenster beginnt hinter dem Tag")
            << Id3v2(4, Text23("TIT2", "T"), 200) + QByteArray(102399, '\0') + Mpeg(0xFFE318C0, 4000)
            << int(Id3v2(4, Text23("TIT2", "T"), 200).size()) + 102399 << 25;
    }
    void frameSuche()
    {
        QFETCH(QByteArray, datei);
        QFETCH(int, position);
        QFETCH(int, version);
        const IndexEintrag e = Lesen(datei, Vorbelegt());
        QCOMPARE(e.Header_Position, position);
        QCOMPARE(e.Header_Version, qint16(version));
    }

    // Ein Kopf gilt erst, wenn der nächste Frame dort beginnt, wo seine Länge
    // hinzeigt; im freien Format, wenn ein passender Kopf folgt.
    void folgeframeBestaetigt_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("frequenz");
        const QByteArray audio = Mpeg(0xFFFB9044, 20 * 417);
        // The lone MPEG-2 header at 100 has no follower where its length points, so the reader
        // goes on to the audio at 100 + 4 + 100 = 204.
        QTest::newRow("Muster in Nullen vor dem Audio")
            << QByteArray(100, '\0') + GroßEndian(0xFFF390C4) + QByteArray(100, '\0') + audio << 204 << 128 << 44100;
        // 0xFFFB9444 is 128 kbit/s at 48000 Hz, which gives 384-byte frames. The header at 384 is
        // in the right place but has 44100 Hz, so the first header is rejected.
        QTest::newRow("Folgekopf mit anderer Frequenz")
            << GroßEndian(0xFFFB9444) + QByteArray(380, '\0') + audio << 384 << 128 << 44100;
        // The header after 500 bytes is not in free format, so it does not confirm the free-format
        // header at 0.
        QTest::newRow("freies Format ohne Folgekopf")
            << GroßEndian(0xFFFB0044) + QByteArray(500, '\0') + audio << 504 << 128 << 44100;
        QTest::newRow("freies Format mit zwei Folgekoepfen im gleichen Abstand")
            << Mpeg(0xFFFB0044, 3 * 417 + 10) << 0 << 0 << 44100;
        // Der zweite Frame trägt ein Padding-Byte: der dritte steht eins weiter.
        QTest::newRow("freies Format mit Padding im zweiten Frame")
            << GroßEndian(0xFFFB0044) + QByteArray(600, '\0') + GroßEndian(0xFFFB0244) + QByteArray(601, '\0')
                + GroßEndian(0xFFFB0044) + QByteArray(600, '\0')
            << 0 << 0 << 44100;
        // Zwei Byte-Order-Marks mit leerem Text (FF FE 00 00) in Bytes vor dem Audio.
        const QByteArray bom("\xFF\xFE\0\0", 4);
        QTest::newRow("freies Format: zwei Koepfe ohne dritten im gleichen Abstand")
            << bom + QByteArray(300, 'a') + bom + QByteArray(500, 'b') + audio << 808 << 128 << 44100;
        // At 608 a header stands at the same distance but with mode bits 11 instead of 00. It is
        // rejected too, so the audio at 612 + 500 = 1112 wins.
        QTest::newRow("freies Format: dritter Kopf mit anderem Modus")
            << bom + QByteArray(300, 'a') + bom + QByteArray(300, 'a') + GroßEndian(0xFFFE00C0) + QByteArray(500, 'b')
                + audio
            << 1112 << 128 << 44100;
        // A single 417-byte frame counts when an ID3v1 tag, not a second header, follows at its
        // end.
        QTest::newRow("ein Frame, dann ID3v1")
            << QByteArray(7, '\0') + Mpeg(0xFFFB9044, 417) + Id3v1("T", "I", "A", "2003", "", 1) << 7 << 128 << 44100;
    }
    void folgeframeBestaetigt()
    {
        QFETCH(QByteArray, datei);
        QFETCH(int, position);
        QFETCH(int, bitrate);
        QFETCH(int, frequenz);
        const IndexEintrag e = Lesen(datei, Vorbelegt());
        QCOMPARE(e.Header_Position, position);
        QCOMPARE(e.Header_Bitrate, bitrate);
        QCOMPARE(e.Header_Frequenz, frequenz);
    }

    void ohneFrameBleibtAlles_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::newRow("einzelner Kopf ohne Folgeframe") << GroßEndian(0xFFFB9044) + QByteArray(1000, '\0');
        QByteArray zufall(20000, '\0');
        QRandomGenerator zufallsquelle(16);
        for (char& c : zufall)
            c = char(zufallsquelle.bounded(256));
        QTest::newRow("Zufallsbytes") << zufall;
        QTest::newRow("vier Bytes") << GroßEndian(0xFFFB9044);
        QTest::newRow("lauter Nullbytes") << QByteArray(5000, '\0');
        QTest::newRow("Sync hinter dem Suchfenster") << QByteArray(102400, '\0') + Mpeg(0xFFFB9044, 4000);
        QTest::newRow("Kopf am Dateiende abgeschnitten") << QByteArray(100, '\0') + "\xFF\xFB\x90";
        QTest::newRow("nur reservierte Muster") << QByteArray(100, '\xFF');
        // The tag content is 5000 bytes but is cut to 3000, so the tag's stated size points past
        // the end of the file.
        QTest::newRow("Tag reicht über das Dateiende") << Id3v2(3, QByteArray(5000, 'a')).left(3000);
    }
    void ohneFrameBleibtAlles()
    {
        QFETCH(QByteArray, datei);
        // With no confirmed frame the reader returns the starting entry unchanged, compared as a
        // whole.
        QCOMPARE(Lesen(datei, Vorbelegt()), Vorbelegt());
    }

    void audioBytes_data()
    {
        QTest::addColumn<quint8>("id3v1");
        QTest::addColumn<quint8>("lyrics");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("dauer");
        // MPEG 2.5, 8 kbit/s: 72 Bytes je Frame und 1 ms je Byte. Die Datei hat
        // 7200 Bytes Audio, 128 Bytes ID3v1 und 2000 Bytes Lyrics3.
        QTest::newRow("beide Tags vorhanden") << quint8(1) << quint8(1) << 100 << 7;
        // A TAG_Gelesen state of 1 takes that tag's bytes off the audio. With only ID3v1 counted,
        // 7200 + 2000 = 9200 bytes remain: 127.8 frames expected as 128, and 9.2 s as 9.
        QTest::newRow("nur ID3v1") << quint8(1) << quint8(2) << 128 << 9;
        QTest::newRow("nur Lyrics3") << quint8(2) << quint8(1) << 102 << 7;
        // Neither tag counts, so all 9328 bytes after the ID3v2 tag are audio: 129.6 frames
        // expected as 130, and 9.3 s as 9.
        QTest::newRow("Zustände 0 und 2 zählen nicht") << quint8(0) << quint8(2) << 130 << 9;
    }
    void audioBytes()
    {
        QFETCH(quint8, id3v1);
        QFETCH(quint8, lyrics);
        QFETCH(int, frames);
        QFETCH(int, dauer);
        IndexEintrag e;
        e.TAG_Gelesen = { id3v1, 2, lyrics };
        e.Tag_Lyrics_Größe = 2000;
        const QByteArray tag = Id3v2(3, Text23("TIT2", "Titel"));
        e = Lesen(tag + Mpeg(0xFFE318C0, 7200 + 2000 + 128), e);
        // The position is counted from the file start, so it equals the ID3v2 tag's size.
        QCOMPARE(e.Header_Position, int(tag.size()));
        QCOMPARE(e.Header_Frames, frames);
        QCOMPARE(e.Header_Dauer, dauer);
    }

    void langeDateiOhneUeberlauf()
    {
        // 400 MB bei 128 kbit/s: 25000 s; als dünn besetzte Datei kostet das keinen Platz.
        QTemporaryDir ordner;
        QFile datei(ordner.filePath("lang.mp3"));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(Mpeg(0xFFFB9044, 417 + 4));
        // 400000000 × 8 = 3.2e9 bits, which exceeds 2^31. From this the test expects 25000 s and
        // 25000 × 44100 / 1152 = 957031.25, given as 957031 frames.
        QVERIFY(datei.resize(400'000'000));
        datei.close();
        const IndexEintrag e = Mp3HeaderLesen(datei.fileName(), IndexEintrag {});
        QCOMPARE(e.Header_Dauer, 25000);
        QCOMPARE(e.Header_Frames, 957031);
    }
};

QTEST_GUILESS_MAIN(tst_Mpeg)
#include "tst_Mpeg.moc"
