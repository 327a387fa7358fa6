// MedienInfosLesen: Maske, Dateiart, die Leser jeder Art und die Felder der Datei.
#include "MedienBau.h"
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/Protokoll.h"
#include "formats/Medien.h"
#include "support/TestUmgebung.h"

#include <QtTest>

using namespace bau;

namespace {

// Builds a read environment from the program's standard file-type keys and flags. Every other
// field keeps its default, so no CD lookup or medium callback is set.
MedienLeseUmgebung Umgebung(const TestUmgebung& u)
{
    MedienLeseUmgebung m;
    m.DateitypSchlüssel = u.p.konstanten.StandardDateitypen.Schlüssel;
    m.DateitypFlags = u.p.konstanten.StandardDateitypen.Flags;
    return m;
}

// The three false/true switches of MedienInfosLesen are fixed here: the fifth argument (line
// breaks) and the seventh (the switch dateiFelder turns on for the medium) are always false. Only
// mitGröße varies. A null umgebung falls back to the standard environment above.
IndexEintrag Lesen(TestUmgebung& u, const QString& pfad, const IndexEintrag& eintrag, const QString& maske,
    bool mitGröße = false, const MedienLeseUmgebung* umgebung = nullptr)
{
    return MedienInfosLesen(u.p, pfad, eintrag, maske, false, mitGröße, false, umgebung ? *umgebung : Umgebung(u));
}

// Eine MP3-Datei mit allen Tags: ID3v2.3, 7200 Bytes MPEG 2.5 (8 kbit/s, 72
// Bytes je Frame), Lyrics3 und ID3v1.
const QByteArray lyricsBlock = Lyrics3v2(LyricsFeld("IND", "11") + LyricsFeld("LYR", "la la"));
// Layout front to back is ID3v2, MPEG audio, Lyrics3v2, then ID3v1 last. The 7200 audio bytes at
// 72 bytes per frame give the 100 frames mpegMasken expects. 7200 × 8 bits / 8000 bit/s = 7.2 s,
// which is read as the duration 7.
const QByteArray vollständig = Id3v2(3, Text23("TIT2", "Titel2") + Text23("TPE1", "Interpret2"), 50)
    + Mpeg(0xFFE318C0, 7200) + lyricsBlock + Id3v1("Titel1", "Interpret1", "", "", "", 3);

// Ein Eintrag mit Tag-Werten, die ein Leser ersetzen würde.
IndexEintrag Vorbelegt()
{
    // Each reader's field holds a marker (alt1, alt2, alt3, bitrate 77, type 9, size 5). A test
    // can then see which reader overwrote what and which values survive untouched.
    IndexEintrag e;
    e.Tag_ID3v1_Titel = "alt1";
    e.Tag_ID3v2_TIT2 = "alt2";
    e.Tag_Lyrics_Text = "alt3";
    e.Header_Bitrate = 77;
    e.TAG_Gelesen = { 1, 1, 1 };
    e.Datei_Typ = 9;
    e.Datei_Grösse = 5;
    e.Datei_HinzugefügtAm = "01.01.2001";
    return e;
}

} // namespace

// Each slot builds its own TestUmgebung, so settings, protocol state and files do not carry over
// between tests.
class tst_Medien : public QObject {
    Q_OBJECT

private slots:
    void maske()
    {
        // In both accepted cases the first three characters are kept and the second is repeated as
        // the fourth. Any other length yields an empty string.
        QCOMPARE(MedienMaske("101"), QStringLiteral("1010"));
        QCOMPARE(MedienMaske("011"), QStringLiteral("0111"));
        QCOMPARE(MedienMaske("10"), QString());
    }

    // MedienLeseUmgebungAus takes the type keys and flags from the index options, not from the
    // standard constants. It takes the search window from the settings and maps CDDB setting 1 to
    // true and 0 to false.
    void umgebungAusDemProgramm()
    {
        TestUmgebung u;
        u.p.indexOptionen.DateitypSchlüssel = { "mp3=1", "ogg=0" };
        u.p.indexOptionen.DateitypFlags = { "110", "000" };
        u.p.einstellungen.lngEinstellungenTAGsBytesSuchen = 4096;
        u.p.einstellungen.intEinstellungenCDDBVariousErsetzen = 1;
        const MedienLeseUmgebung m = MedienLeseUmgebungAus(u.p);
        QCOMPARE(m.DateitypSchlüssel, u.p.indexOptionen.DateitypSchlüssel);
        QCOMPARE(m.DateitypFlags, u.p.indexOptionen.DateitypFlags);
        QCOMPARE(m.TAGsBytesSuchen, 4096);
        QVERIFY(m.CDDBVariousErsetzen);
        u.p.einstellungen.intEinstellungenCDDBVariousErsetzen = 0;
        QVERIFY(!MedienLeseUmgebungAus(u.p).CDDBVariousErsetzen);
    }

    void maskeFalscherLaengeLiestNichts_data()
    {
        QTest::addColumn<QString>("maske");
        QTest::newRow("leer") << "";
        QTest::newRow("drei Zeichen") << "111";
        QTest::newRow("fünf Zeichen") << "11111";
    }
    // A mask that is not four characters long must leave the whole entry equal to its input. This
    // holds even with mitGröße on and an empty date, so any field written by the call fails the
    // comparison.
    void maskeFalscherLaengeLiestNichts()
    {
        QFETCH(QString, maske);
        TestUmgebung u;
        IndexEintrag e = Vorbelegt();
        e.Datei_HinzugefügtAm.clear();
        e.Tag_ID3v1_Geladen = true;
        QCOMPARE(Lesen(u, u.datei("a.mp3", vollständig), e, maske, true), e);
    }

    void dateiart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("art");
        // Extensions match case-insensitively. mp3 and mp2 give type 1, wma and wmf give 2, wav
        // gives 3, an image gives 4 and cda gives 5.
        QTest::newRow("mp3") << "a.mp3" << 1;
        QTest::newRow("MP3 groß geschrieben") << "a.MP3" << 1;
        QTest::newRow("mp2") << "a.mp2" << 1;
        QTest::newRow("wma") << "a.wma" << 2;
        QTest::newRow("wmf") << "a.wmf" << 2;
        QTest::newRow("WAV groß geschrieben") << "A.WAV" << 3;
        QTest::newRow("Bild, nicht verwaltet") << "a.jpg" << 4;
        QTest::newRow("cda") << "Track01.cda" << 5;
        // vqf keeps the 9 from Vorbelegt because no reader exists for it. Unlisted names and names
        // without an extension get 0.
        QTest::newRow("vqf: Audio ohne Leser behält die Art") << "a.vqf" << 9;
        QTest::newRow("nicht gelistet") << "a.txt" << 0;
        QTest::newRow("ohne Endung") << "liesmich" << 0;
    }
    void dateiart()
    {
        QFETCH(QString, name);
        QFETCH(int, art);
        TestUmgebung u;
        // The content "x" and mask "0000" make only the extension decide the outcome.
        const IndexEintrag e = Lesen(u, u.datei(name, "x"), Vorbelegt(), "0000");
        QCOMPARE(e.Datei_Typ, qint16(art));
        // Nur MPEG-Audio gilt als aus der Datei geladen.
        QCOMPARE(e.Tag_ID3v1_Geladen, art == 1);
        // The three Geladen flags are set only for type 1 and cleared for every other type.
        QCOMPARE(e.Tag_ID3v2_Geladen, art == 1);
        QCOMPARE(e.Tag_Lyrics_Geladen, art == 1);
    }

    void vomBenutzerHinzugefuegterTyp()
    {
        // Ein Typ mit Flags "000" gilt als MPEG-Audio; der erste Schlüssel entscheidet.
        TestUmgebung u;
        // OGG=1 comes before ogg=0 and wins despite the case difference. Its flags "000" make it
        // type 1, while png with flags "001" becomes type 4.
        MedienLeseUmgebung m = Umgebung(u);
        m.DateitypSchlüssel = { "OGG=1", "ogg=0", "png=1" };
        m.DateitypFlags = { "000", "001", "001" };
        QCOMPARE(Lesen(u, u.datei("a.ogg", "x"), {}, "0000", false, &m).Datei_Typ, qint16(1));
        QCOMPARE(Lesen(u, u.datei("a.png", "x"), {}, "0000", false, &m).Datei_Typ, qint16(4));
        // With only one flag entry, png has no flags of its own. It is then treated like "000" and
        // becomes MPEG audio.
        m.DateitypFlags = { "000" }; // fehlende Flags gelten als "0"
        QCOMPARE(Lesen(u, u.datei("a.png", "x"), {}, "0000", false, &m).Datei_Typ, qint16(1));
    }

    void mpegMasken_data()
    {
        QTest::addColumn<QString>("maske");
        QTest::addColumn<QString>("id3v1");
        QTest::addColumn<QString>("id3v2");
        QTest::addColumn<QString>("lyrics");
        QTest::addColumn<int>("dauer");
        // Mask positions are, in order, ID3v1, ID3v2, frame header and Lyrics3. Each row expects
        // the marker values wherever its character is 0.
        QTest::newRow("0000 liest nichts") << "0000"
                                           << "alt1"
                                           << "alt2"
                                           << "alt3" << 0;
        QTest::newRow("1111 liest alles") << "1111"
                                          << "Titel1"
                                          << "Titel2"
                                          << "la la" << 7;
        QTest::newRow("nur ID3v1") << "1000"
                                   << "Titel1"
                                   << "alt2"
                                   << "alt3" << 0;
        QTest::newRow("nur ID3v2") << "0100"
                                   << "alt1"
                                   << "Titel2"
                                   << "alt3" << 0;
        QTest::newRow("nur Lyrics3") << "0001"
                                     << "alt1"
                                     << "alt2"
                                     << "la la" << 0;
        // Vom Eintrag übernommene Zustände 1 ziehen ID3v1 und Lyrics3 ab, ohne sie zu lesen.
        QTest::newRow("nur Frame-Kopf") << "0010"
                                        << "alt1"
                                        << "alt2"
                                        << "alt3" << 7;
    }
    void mpegMasken()
    {
        QFETCH(QString, maske);
        QFETCH(QString, id3v1);
        QFETCH(QString, id3v2);
        QFETCH(QString, lyrics);
        QFETCH(int, dauer);
        TestUmgebung u;
        IndexEintrag vorher = Vorbelegt();
        // The Lyrics3 size is set in the entry so the header read under mask 0010 can discount the
        // block without reading it and still count 100 frames.
        vorher.Tag_Lyrics_Größe = int(lyricsBlock.size());
        // Starts the duration at 0 so that rows without the header character expect 0, not a
        // leftover value.
        vorher.Header_Dauer = 0;
        const IndexEintrag e = Lesen(u, u.datei("a.mp3", vollständig), vorher, maske);
        QCOMPARE(e.Datei_Typ, qint16(1));
        // All three Geladen flags are true for every mask, including 0000.
        QVERIFY(e.Tag_ID3v1_Geladen && e.Tag_ID3v2_Geladen && e.Tag_Lyrics_Geladen);
        QCOMPARE(e.Tag_ID3v1_Titel, id3v1);
        QCOMPARE(e.Tag_ID3v2_TIT2, id3v2);
        QCOMPARE(e.Tag_Lyrics_Text, lyrics);
        QCOMPARE(e.Header_Dauer, dauer);
        if (dauer)
            QCOMPARE(e.Header_Frames, 100);
    }

    // Ein Cover aus 3000 × 3000 Punkten macht den Tag größer als 2 MiB: die
    // Liste, die Suche und der Editor zeigen trotzdem Titel, Interpret und
    // Album, und der Rest der Datei wird hinter dem Tag gefunden.
    void tagMitGrossemBild_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("2.3") << 3;
        QTest::newRow("2.4") << 4;
    }
    void tagMitGrossemBild()
    {
        QFETCH(int, version);
        const auto frame = [&](const char* id, const QByteArray& inhalt) {
            return version == 3 ? Frame23(id, inhalt) : Frame24(id, inhalt);
        };
        // Text frames start with a 0 encoding byte, and their explicit lengths keep that NUL. The
        // 5 MiB picture sits before TALB, so Album is found only if the reader walks past the
        // large frame.
        const QByteArray tag = Id3v2(version,
            frame("TIT2", QByteArray("\0Titel", 6)) + frame("TPE1", QByteArray("\0Interpret", 10))
                + frame("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + QByteArray(5 * 1024 * 1024, 'j'))
                + frame("TALB", QByteArray("\0Album", 6)),
            1000);
        TestUmgebung u;
        const QString pfad
            = u.datei("a.mp3", tag + Mpeg(0xFFE318C0, 7200) + lyricsBlock + Id3v1("T1", "I1", "", "", "", 3));
        // Runs once as the list and search would read and once with raw frames for the editor.
        // Only the editor run expects a single space in Tag_ID3v2_Rest.
        for (const bool editor : { false, true }) {
            MedienLeseUmgebung m = Umgebung(u);
            m.RohFramesLesen = editor;
            const IndexEintrag e = Lesen(u, pfad, {}, "1111", true, &m);
            QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { 1, 1, 1 }));
            QCOMPARE(QString(e.Tag_ID3v2_TIT2), QStringLiteral("Titel"));
            QCOMPARE(QString(e.Tag_ID3v2_TPE1), QStringLiteral("Interpret"));
            QCOMPARE(QString(e.Tag_ID3v2_TALB), QStringLiteral("Album"));
            // Tag size and header position both equal the full tag, picture included, so the MPEG
            // audio is found right after it.
            QCOMPARE(e.Tag_ID3v2_TAGGröße, qint32(tag.size()));
            QCOMPARE(QString(e.Tag_ID3v2_Rest), editor ? QStringLiteral(" ") : QString());
            QCOMPARE(e.Header_Position, qint32(tag.size()));
            QCOMPARE(e.Header_Dauer, 7);
            QCOMPARE(QString(e.Tag_Lyrics_Text), QStringLiteral("la la"));
            QCOMPARE(QString(e.Tag_ID3v1_Titel), QStringLiteral("T1"));
        }
    }

    // A file with no ID3v1 tag, read with mask 1000, marks ID3v1 as 2. It empties every ID3v1
    // field, including the preset genre character 17, and leaves the ID3v2 and Lyrics3 markers
    // alone.
    void ohneId3v1WirdDerTeilGeleert()
    {
        TestUmgebung u;
        IndexEintrag vorher = Vorbelegt();
        vorher.Tag_ID3v1_Genre = QString(QChar(17));
        const IndexEintrag e = Lesen(u, u.datei("a.mp3", Mpeg(0xFFFB9044, 4000)), vorher, "1000");
        QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { 2, 1, 1 }));
        QCOMPARE(e.Tag_ID3v1_Titel, QString());
        QCOMPARE(e.Tag_ID3v1_Genre, QString());
        QCOMPARE(e.Tag_ID3v2_TIT2, QStringLiteral("alt2"));
        QCOMPARE(e.Tag_Lyrics_Text, QStringLiteral("alt3"));
    }

    // A missing .mp3 still gets type 1 from its name. All three states become 2 and the tag texts
    // are emptied, but the bitrate stays 77. Size is -1, and no log file appears even with logging
    // on.
    void fehlendeMpegDatei()
    {
        TestUmgebung u;
        u.p.protokoll.ProtokollStatus = 1;
        const IndexEintrag e = Lesen(u, u.pfad("fehlt.mp3"), Vorbelegt(), "1111", true);
        QCOMPARE(e.Datei_Typ, qint16(1));
        QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { 2, 2, 2 }));
        QCOMPARE(e.Tag_ID3v1_Titel, QString());
        QCOMPARE(e.Tag_ID3v2_TIT2, QString());
        QCOMPARE(e.Tag_Lyrics_Text, QString());
        QCOMPARE(e.Header_Bitrate, 77);
        QCOMPARE(e.Datei_Grösse, qint64(-1));
        QVERIFY(!QFile::exists(u.pfad("log.txt")));
    }

    void wav()
    {
        TestUmgebung u;
        // 2 channels × 44100 Hz × 2 bytes make 176400 bytes per second, so 1764000 bytes give the
        // expected 10. WAV sets all three states to 2.
        const IndexEintrag e = Lesen(u, u.datei("a.wav", Wav(2, 44100, 16, 1764000)), Vorbelegt(), "0010");
        QCOMPARE(e.Datei_Typ, qint16(3));
        QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { 2, 2, 2 }));
        QCOMPARE(e.Header_Dauer, 10);
        QCOMPARE(e.Header_Mode, QStringLiteral("Stereo"));
        // Ohne Zeichen 3 der Maske wird nichts gelesen.
        QCOMPARE(Lesen(u, u.pfad("a.wav"), Vorbelegt(), "1101").TAG_Gelesen, (std::array<quint8, 3> { 1, 1, 1 }));
    }

    void wavOhneKopfGehtAnWindowsMedia()
    {
        // Ein ".wav", das in Wahrheit Windows Media ist: die Dauer, keine Clip-Informationen.
        TestUmgebung u;
        // ASF durations count 100-ns units, so 123'000'000 is 12.3 s, read as 12. The title stays
        // alt1 because the .wav fallback takes no description into the entry.
        const QByteArray asf = Asf({ AsfBeschreibung("Titel", "Autor", ""), AsfEigenschaften(123'000'000, 0) });
        const IndexEintrag e = Lesen(u, u.datei("a.wav", asf), Vorbelegt(), "0010");
        QCOMPARE(e.Header_Dauer, 12);
        QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { 2, 2, 2 }));
        QCOMPARE(e.Tag_ID3v1_Titel, QStringLiteral("alt1"));
    }

    void windowsMedia()
    {
        TestUmgebung u;
        // For .wma the ASF description fills the ID3v1 title, artist and comment. The state
        // becomes 1 for ID3v1 and 2 for the others.
        const QByteArray asf = Asf({ AsfBeschreibung("Titel", "Autor", "Text"), AsfEigenschaften(123'000'000, 0) });
        const IndexEintrag e = Lesen(u, u.datei("a.wma", asf), Vorbelegt(), "0010");
        QCOMPARE(e.Datei_Typ, qint16(2));
        QCOMPARE(e.Header_Dauer, 12);
        QCOMPARE(e.Tag_ID3v1_Titel, QStringLiteral("Titel"));
        QCOMPARE(e.Tag_ID3v1_Interpret, QStringLiteral("Autor"));
        QCOMPARE(e.Tag_ID3v1_Kommentar, QStringLiteral("Text"));
        QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { 1, 2, 2 }));
    }

    void cdTrackAuchMitMaske0000()
    {
        TestUmgebung u;
        CDDatensatz cd;
        cd.TitelAnzahl = 3;
        cd.Titel[2] = "Zwei";
        cd.Dauer[2] = 200;
        QStringList laufwerke;
        MedienLeseUmgebung m = Umgebung(u);
        // The callback records which drive is asked and always returns the same record. Track02
        // maps to index 2 of Titel and Dauer.
        m.CDDBStart = [&](const QString& laufwerk) -> const CDDatensatz& {
            laufwerke << laufwerk;
            return cd;
        };
        // A .cda is read even with mask 0000. The drive passed on is the directory that holds the
        // track.
        const IndexEintrag e = Lesen(u, "/media/anna/Audio-CD/Track02.cda", {}, "0000", true, &m);
        QCOMPARE(laufwerke, QStringList { "/media/anna/Audio-CD" });
        QCOMPARE(e.Datei_Typ, qint16(5));
        QCOMPARE(e.Tag_ID3v1_Titel, QStringLiteral("Zwei"));
        QCOMPARE(e.Header_Dauer, 200);

        // Ohne die CD-Funktionen gilt eine leere CD: der Track ist ungültig.
        u.p.protokoll.ProtokollStatus = 1;
        // Without a CDDBStart the CD counts as empty, so track 2 is invalid. ID3v1's state becomes
        // 2, and one CRLF-terminated line is logged.
        QCOMPARE(Lesen(u, "/cd/Track02.cda", {}, "0000").TAG_Gelesen[0], quint8(2));
        QFile log(u.pfad("log.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), QString("CDInfosLesen: Titelnummer 2 in '/cd/Track02.cda' ungültig\r\n").toUtf8());
    }

    void dateiFelder()
    {
        TestUmgebung u;
        const QString pfad = u.datei("a.mp3", "x");
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadWrite));
        // The modification time becomes the added date in dd.MM.yyyy form, as checked below.
        QVERIFY(datei.setFileTime(QDateTime(QDate(1999, 3, 7), QTime(23, 30)), QFileDevice::FileModificationTime));
        datei.close();
        QStringList gefragt;
        MedienLeseUmgebung m = Umgebung(u);
        m.MediumKennungLesen = [&](const QString& p) {
            gefragt << p;
            return QStringLiteral("STICK");
        };

        // With both switches on, size and medium are filled, and the medium callback is asked
        // exactly once, with the file's own path.
        IndexEintrag e = MedienInfosLesen(u.p, pfad, {}, "0000", false, true, true, m);
        QCOMPARE(e.Datei_Grösse, qint64(1));
        QCOMPARE(e.Datei_Wechselmedium, QStringLiteral("STICK"));
        QCOMPARE(e.Datei_HinzugefügtAm, QStringLiteral("07.03.1999"));
        QCOMPARE(gefragt, QStringList { pfad });

        // Schalter aus: Größe und Medium bleiben; ein gesetztes Datum bleibt immer.
        e = MedienInfosLesen(u.p, pfad, Vorbelegt(), "0000", false, false, false, m);
        QCOMPARE(e.Datei_Grösse, qint64(5));
        QCOMPARE(e.Datei_HinzugefügtAm, QStringLiteral("01.01.2001"));
        QCOMPARE(gefragt.size(), 1);

        // Eine fehlende Datei: Größe -1, kein Medium, heute als Datum.
        e = MedienInfosLesen(u.p, u.pfad("fehlt.txt"), {}, "0000", false, true, true, m);
        QCOMPARE(e.Datei_Grösse, qint64(-1));
        QCOMPARE(e.Datei_Wechselmedium, QString());
        QCOMPARE(e.Datei_HinzugefügtAm, QStringLiteral("24.12.2003"));
        QCOMPARE(gefragt.size(), 1);
    }
};

// Runs the tests without a GUI. The .moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_GUILESS_MAIN(tst_Medien)
#include "tst_Medien.moc"
