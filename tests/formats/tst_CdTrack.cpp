// Track-Dateien einer Audio-CD: der Eintrag aus dem CD-Datensatz.
#include "common/Protokoll.h"
#include "formats/CdTrack.h"
#include "support/TestUmgebung.h"

#include <QtTest>

namespace {

// Zwölf builds a 12-track record; track i gets "Titel i", Dauer 100 + i and Frames 30 + i, so
// track 5 must yield 105 and 35.
CDDatensatz Zwölf(const QString& interpret = "Interpret")
{
    CDDatensatz cd;
    cd.Album = "Album";
    cd.Interpret = interpret;
    cd.Jahr = "1999";
    // The genre rows show the mapping to the code: ID3Genre 1 gives 0 and 145 gives 144; 0, 146
    // and negative values give 255.
    cd.ID3Genre = 18; // Genre-Code 17
    cd.TitelAnzahl = 12;
    for (int i = 1; i <= 12; ++i) {
        cd.Titel[i] = QStringLiteral("Titel %1").arg(i);
        cd.Dauer[i] = 100 + i;
        cd.Frames[i] = 30 + i;
    }
    return cd;
}

QString Protokoll(const TestUmgebung& u)
{
    QFile log(u.pfad("log.txt"));
    // An unopenable log yields an empty string, so "nothing logged" compares equal to QString().
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Ein Eintrag, in dem die Felder eines gültigen Tracks noch anders stehen.
IndexEintrag Vorbelegt()
{
    IndexEintrag e;
    e.Tag_ID3v1_Kommentar = "alt";
    e.Tag_ID3v1_Titel = "alt";
    e.Header_Bitrate = 128;
    e.Header_Frequenz = 44100;
    e.Header_Mode = "Stereo";
    e.Header_Emphasis = "Nein";
    e.Header_Version = 1;
    e.Header_Layer = 3;
    e.Header_Position = 9;
    // Every header flag starts true so that HeaderIstLeer proves the reader reset each one.
    e.Header_VBR = e.Header_CRC = e.Header_Original = e.Header_Copyright = e.Header_Private = e.Header_Padding = true;
    e.Header_Dauer = 7;
    e.Header_Frames = 7;
    // TAG_Gelesen starts as {3,1,1}; a valid track must turn it into {1,2,2}, an invalid one into
    // {2,2,2}.
    e.TAG_Gelesen = { 3, 1, 1 };
    return e;
}

// The cleared state is 0 for the numbers, the string "0" for Mode and Emphasis, and false for all
// six flags.
void HeaderIstLeer(const IndexEintrag& e)
{
    QCOMPARE(e.Header_Bitrate, 0);
    QCOMPARE(e.Header_Frequenz, 0);
    QCOMPARE(e.Header_Mode, QStringLiteral("0"));
    QCOMPARE(e.Header_Emphasis, QStringLiteral("0"));
    QCOMPARE(e.Header_Version, qint16(0));
    QCOMPARE(e.Header_Layer, qint16(0));
    QCOMPARE(e.Header_Position, 0);
    QVERIFY(!e.Header_VBR && !e.Header_CRC && !e.Header_Original && !e.Header_Copyright && !e.Header_Private
        && !e.Header_Padding);
}

} // namespace

class tst_CdTrack : public QObject {
    Q_OBJECT

private slots:
    void gueltigerTrack()
    {
        TestUmgebung u;
        // Logging is on, so the empty log at the end shows that a valid track writes no message.
        u.p.protokoll.ProtokollStatus = 1;
        // The lowercase "track05" is accepted, so the name prefix is matched regardless of case.
        const IndexEintrag e = CDInfosLesen(u.p, "/media/cd/track05.cda", Vorbelegt(), Zwölf(), true);
        QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { 1, 2, 2 }));
        QCOMPARE(e.Tag_ID3v1_Titel, QStringLiteral("Titel 5"));
        QCOMPARE(e.Tag_ID3v1_Interpret, QStringLiteral("Interpret"));
        QCOMPARE(e.Tag_ID3v1_Album, QStringLiteral("Album"));
        QCOMPARE(e.Tag_ID3v1_Jahr, QStringLiteral("1999"));
        QCOMPARE(e.Tag_ID3v1_Kommentar, QString());
        QCOMPARE(e.Tag_ID3v1_Track, QStringLiteral("5"));
        // The genre lands in the text field as a single character whose code is the genre number.
        QCOMPARE(e.Tag_ID3v1_Genre, QString(QChar(17)));
        QCOMPARE(e.Header_Dauer, 105);
        QCOMPARE(e.Header_Frames, 35);
        HeaderIstLeer(e);
        QCOMPARE(Protokoll(u), QString());
    }

    void ungueltigerTrack_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("protokoll");
        // Numbers above TitelAnzahl and number 0 each log one line naming the number and the path.
        QTest::newRow("Titelnummer über der Anzahl")
            << "/media/cd/Track13.cda"
            << "CDInfosLesen: Titelnummer 13 in '/media/cd/Track13.cda' ungültig\r\n";
        QTest::newRow("Titelnummer 0") << "/media/cd/Track00.cda"
                                       << "CDInfosLesen: Titelnummer 0 in '/media/cd/Track00.cda' ungültig\r\n";
        // A name that does not match logs two lines: first the bad name, then the number 0 it was
        // read as.
        QTest::newRow("falscher Name: beide Zeilen")
            << "/media/cd/Titel05.cda"
            << "CDInfosLesen: Dateiname '/media/cd/Titel05.cda' ungültig\r\n"
               "CDInfosLesen: Titelnummer 0 in '/media/cd/Titel05.cda' ungültig\r\n";
        // "Track" with no digits after it counts as a wrong name, just like a different prefix.
        QTest::newRow("Name zu kurz") << "/media/cd/Track"
                                      << "CDInfosLesen: Dateiname '/media/cd/Track' ungültig\r\n"
                                         "CDInfosLesen: Titelnummer 0 in '/media/cd/Track' ungültig\r\n";
    }
    void ungueltigerTrack()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, protokoll);
        TestUmgebung u;
        u.p.protokoll.ProtokollStatus = 1;
        // Every invalid case clears texts, genre, duration, frames and the header fields, whatever
        // the preset held.
        const IndexEintrag e = CDInfosLesen(u.p, pfad, Vorbelegt(), Zwölf(), true);
        QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { 2, 2, 2 }));
        QCOMPARE(e.Tag_ID3v1_Titel, QString());
        QCOMPARE(e.Tag_ID3v1_Kommentar, QString());
        QCOMPARE(e.Tag_ID3v1_Genre, QString());
        QCOMPARE(e.Header_Dauer, 0);
        QCOMPARE(e.Header_Frames, 0);
        HeaderIstLeer(e);
        QCOMPARE(Protokoll(u), protokoll);
    }

    void beschaedigterDatensatz()
    {
        // Mehr Titel, als das Feld fasst: Track 99 gibt es trotzdem nicht.
        TestUmgebung u;
        CDDatensatz cd = Zwölf();
        // TitelAnzahl claims 500 titles while the title array is resized to 20, so 99 is within
        // the count but outside the array; the track must still be rejected.
        cd.TitelAnzahl = 500;
        cd.Titel.dimensionieren(20, true);
        QCOMPARE(CDInfosLesen(u.p, "/cd/Track99.cda", {}, cd, true).TAG_Gelesen[0], quint8(2));
    }

    void various_data()
    {
        QTest::addColumn<QString>("interpret");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<bool>("ersetzen");
        QTest::addColumn<QString>("neuerInterpret");
        QTest::addColumn<QString>("neuerTitel");
        // With a various-style artist, a title is split at " / " before " - ": "Name / Lied -
        // Teil" gives artist "Name" and title "Lied - Teil".
        QTest::newRow("Various Artists mit /") << "Various Artists"
                                               << "Name / Lied - Teil" << true << "Name"
                                               << "Lied - Teil";
        QTest::newRow("various mit -") << "various"
                                       << "Name - Lied" << true << "Name"
                                       << "Lied";
        // A title with neither separator keeps the record's artist and the whole title.
        QTest::newRow("weder / noch -") << "Various"
                                        << "Name:Lied" << true << "Various"
                                        << "Name:Lied";
        // Separators count only with spaces around them, so "AC/DC" stays whole.
        QTest::newRow("Trenner ohne Leerzeichen") << "Various"
                                                  << "AC/DC" << true << "Various"
                                                  << "AC/DC";
        // With ersetzen false no title is split, even for a various-style artist.
        QTest::newRow("Einstellung aus") << "Various"
                                         << "Name / Lied" << false << "Various"
                                         << "Name / Lied";
        // "Various Artist" does not trigger the split although "Various", "various" and "Various
        // Artists" do.
        QTest::newRow("anderer Interpret") << "Various Artist"
                                           << "Name / Lied" << true << "Various Artist"
                                           << "Name / Lied";
    }
    void various()
    {
        QFETCH(QString, interpret);
        QFETCH(QString, titel);
        QFETCH(bool, ersetzen);
        QFETCH(QString, neuerInterpret);
        QFETCH(QString, neuerTitel);
        TestUmgebung u;
        CDDatensatz cd = Zwölf(interpret);
        cd.Titel[1] = titel;
        const IndexEintrag e = CDInfosLesen(u.p, "/cd/Track01.cda", {}, cd, ersetzen);
        QCOMPARE(e.Tag_ID3v1_Interpret, neuerInterpret);
        QCOMPARE(e.Tag_ID3v1_Titel, neuerTitel);
    }

    void genre_data()
    {
        QTest::addColumn<int>("id3Genre");
        QTest::addColumn<int>("code");
        QTest::newRow("ohne Genre") << 0 << 255;
        QTest::newRow("erstes Genre") << 1 << 0;
        QTest::newRow("letztes Genre") << 145 << 144;
        QTest::newRow("unbekanntes Genre") << 146 << 255;
        QTest::newRow("negativ") << -3 << 255;
    }
    void genre()
    {
        QFETCH(int, id3Genre);
        QFETCH(int, code);
        TestUmgebung u;
        CDDatensatz cd = Zwölf();
        cd.ID3Genre = qint16(id3Genre);
        const IndexEintrag e = CDInfosLesen(u.p, "/cd/Track02.cda", {}, cd, true);
        QCOMPARE(e.Tag_ID3v1_Genre, QString(QChar(code)));
        // The title is checked as well, so an out-of-range genre is shown to affect only the genre
        // field.
        QCOMPARE(e.Tag_ID3v1_Titel, QStringLiteral("Titel 2"));
    }
};

QTEST_GUILESS_MAIN(tst_CdTrack)
#include "tst_CdTrack.moc"
