// Das Feldvokabular: beide Wertformen, Wertarten, Rückgriff auf das andere Tag,
// deutsche Zahlen und Daten, Muster und das Nutzerformat.
#include "SuchIndex.h"
#include "common/IndexOptionen.h"
#include "search/Feldvokabular.h"
#include "support/TestUmgebung.h"

#include <QtTest>

// Asks IndexFeldZurückgeben for every field name on five hand-built entries. Each case checks the
// returned flag, the value text and the kind code for display and sort form, with the fallback to
// the other tag on or off.
class tst_Feldvokabular : public QObject {
    Q_OBJECT

    // Die Einträge der Tabelle, nach ihrer Nummer im Index.
    enum { OhneTags = 1, NurV2, V1LeerMitV2, Voll, Rest };

    // Appends the five entries in enum order, so their index numbers match the enum. The test rows
    // show that a first TAG_Gelesen slot of 2 leaves the ID3v1 fields unused: NurV2 yields no
    // Interpret without fallback, despite "veraltet". They also show that a second slot of 0
    // ignores ID3v2: Voll's TYER of 2000 never appears.
    void IndexBauen(Programm& p)
    {
        KonstantenInitialisieren(p.konstanten);
        IndexOptionenStandard(p.indexOptionen, p.konstanten);
        EintragAnhängen(p, "/musik/a/lied.mp3", [](IndexEintrag& e) {
            e.Header_Dauer = -1;
        });
        EintragAnhängen(p, "/musik/b/x.MP3", [](IndexEintrag& e) {
            e.TAG_Gelesen = {2, 1, 0};
            e.Tag_ID3v2_TPE1 = "X";
            e.Tag_ID3v2_TRCK = "7";
            e.Tag_ID3v2_TCON = "(17)(18)Rock";
            e.Tag_ID3v2_Version = ".4.0";
            e.Tag_ID3v2_TAGGröße = 102400;
            e.Tag_ID3v1_Interpret = "veraltet";
        });
        EintragAnhängen(p, "/musik/c/y.mp3", [](IndexEintrag& e) {
            e.TAG_Gelesen = {1, 1, 0};
            e.Tag_ID3v2_TPE1 = "X";
            e.Tag_ID3v2_TYER = "1999";
            e.Tag_ID3v2_TCON = "Pop (80s)";
            e.Tag_ID3v1_Genre = QString(QChar(255));
        });
        EintragAnhängen(p, "/musik/d/Pink Floyd - The Wall.mp3", [](IndexEintrag& e) {
            e.TAG_Gelesen = {1, 0, 0};
            e.Tag_ID3v1_Interpret = "Pink Floyd";
            e.Tag_ID3v1_Titel = "The Wall";
            e.Tag_ID3v1_Track = "7/12";
            e.Tag_ID3v1_Jahr = "1979";
            e.Tag_ID3v1_Genre = QString(QChar(0));
            e.Tag_ID3v2_TYER = "2000";
            e.Datei_Grösse = 102400;
            e.Header_Bitrate = 128;
            e.Header_VBR = true;
            e.Header_Frequenz = 44100;
            e.Header_Dauer = 3725;
            e.Datei_HinzugefügtAm = "05.03.2002";
            e.Datei_AngefordertGespieltAm = "02|03|2003 04:05:06";
            e.Datei_AngefordertAnzahl = 3;
        });
        EintragAnhängen(p, "/musik/e/ohne_endung", [](IndexEintrag& e) {
            e.TAG_Gelesen = {1, 0, 0};
            e.Tag_ID3v1_Track = "07";
            e.Tag_ID3v1_Genre = QString(QChar(144));
            e.Header_Dauer = 75;
            e.Header_Frequenz = 48000;
            e.Header_Mode = "Joint Stereo";
            e.Datei_AngefordertGespieltAm = "kein Datum";
            e.Datei_Qualität = 7;
        });
    }

private slots:
    void felder_data()
    {
        QTest::addColumn<int>("eintrag");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("rueckgriff");
        QTest::addColumn<bool>("ergebnis");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<int>("art");

        // rueckgriff 1 turns the fallback to the other tag on, while 0 and -1 turn it off. When
        // ergebnis is false, the rows expect an empty value and kind 0.
        const int A = Anzeigeform, S = Sortierform;
        QTest::newRow("kleingeschrieben ist kein Feldname") << int(Voll) << "interpret" << A << 1 << false << "" << 0;
        QTest::newRow("fremder Name") << int(Voll) << "Artist" << A << 1 << false << "" << 0;
        // The default search value is six spaces followed by the full path.
        QTest::newRow("Standardsuche ohne Tags: sechs Leerzeichen und Pfad")
            << int(OhneTags) << "(Standardsuche)" << A << 1 << true << "      /musik/a/lied.mp3" << 0;
        QTest::newRow("Interpret ohne Tags, Rückgriff an") << int(OhneTags) << "Interpret" << A << 1 << true << "" << 0;
        QTest::newRow("Rückgriff auf ID3v2") << int(NurV2) << "Interpret" << A << 1 << true << "X" << 0;
        QTest::newRow("kein Rückgriff mit 0") << int(NurV2) << "Interpret" << A << 0 << true << "" << 0;
        QTest::newRow("kein Rückgriff mit -1") << int(NurV2) << "Interpret" << A << -1 << true << "" << 0;
        // ID3v1 is read but its Interpret is empty. The empty value is returned as it is and does
        // not trigger the fallback.
        QTest::newRow("vorhandenes leeres ID3v1 greift nicht zurück")
            << int(V1LeerMitV2) << "Interpret" << A << 1 << true << "" << 0;
        QTest::newRow("Track 7/12") << int(Voll) << "Track" << A << 1 << true << "7/12" << 1;
        QTest::newRow("Track 07") << int(Rest) << "Titelnummer" << A << 0 << true << "07" << 1;
        // A bare ID3v2 track "7" is padded to two digits. An ID3v1 track "7/12" stays unchanged.
        QTest::newRow("Track-ID3v2 7 wird 07") << int(NurV2) << "Track-ID3v2" << A << 0 << true << "07" << 1;
        QTest::newRow("Titelnummer greift auf Track-ID3v2 zurück") << int(NurV2) << "Titelnummer" << A << 1 << true << "07" << 1;
        QTest::newRow("leerer Track, Anzeige") << int(OhneTags) << "Track" << A << 1 << true << "" << 1;
        QTest::newRow("leerer Track, Sortierform 0") << int(OhneTags) << "Track" << S << 1 << true << "0" << 1;
        QTest::newRow("Genre-Code 0") << int(Voll) << "Genre" << A << 0 << true << "Blues" << 0;
        QTest::newRow("Genre-Code 144") << int(Rest) << "Genre" << A << 0 << true << "Thrash Metal" << 0;
        QTest::newRow("Genre-Code 255") << int(V1LeerMitV2) << "Genre" << A << 1 << true << "" << 0;
        // Only the first bracketed group is removed: "(17)(18)Rock" becomes "(18)Rock". A group
        // that is not at the start, as in "Pop (80s)", is kept.
        QTest::newRow("Genre-ID3v2 nur das führende (n) fällt weg")
            << int(NurV2) << "Genre-ID3v2" << A << 0 << true << "(18)Rock" << 0;
        QTest::newRow("Genre-ID3v2 Pop (80s) bleibt") << int(V1LeerMitV2) << "Genre-ID3v2" << A << 0 << true << "Pop (80s)" << 0;
        QTest::newRow("Größe -1 Anzeige") << int(OhneTags) << "Größe" << A << 0 << true << "" << 1;
        QTest::newRow("Größe -1 Sortierform") << int(OhneTags) << "Größe" << S << 0 << true << "0" << 1;
        // 102400 gets a dot as the thousands separator in both forms.
        QTest::newRow("Größe mit Tausenderpunkt, Anzeige") << int(Voll) << "Größe" << A << 0 << true << "102.400" << 1;
        QTest::newRow("Größe mit Tausenderpunkt, Sortierform") << int(Voll) << "Größe" << S << 0 << true << "102.400" << 1;
        QTest::newRow("Dauer 75 s") << int(Rest) << "Dauer" << A << 0 << true << "01:15" << 4;
        // 3725 seconds is 1 hour, 2 minutes and 5 seconds, so it is shown as 1:02:05. Below one
        // hour, 75 seconds is shown as 01:15. The sort form keeps plain seconds.
        QTest::newRow("Dauer über eine Stunde") << int(Voll) << "Dauer" << A << 0 << true << "1:02:05" << 4;
        QTest::newRow("Dauer Sortierform in Sekunden") << int(Voll) << "Dauer" << S << 0 << true << "3725" << 1;
        QTest::newRow("Dauer -1 Anzeige") << int(OhneTags) << "Dauer" << A << 0 << true << "" << 4;
        QTest::newRow("Dauer -1 Sortierform") << int(OhneTags) << "Dauer" << S << 0 << true << "0" << 1;
        QTest::newRow("Bitrate VBR") << int(Voll) << "Bitrate" << A << 0 << true << "128 VBR" << 0;
        QTest::newRow("Bitrate 0") << int(Rest) << "Bitrate" << S << 0 << true << "" << 0;
        QTest::newRow("Frequenz ohne Modus") << int(Voll) << "Frequenz" << A << 0 << true << "44100 Hz" << 0;
        QTest::newRow("Frequenz mit Modus") << int(Rest) << "Frequenz" << A << 0 << true << "48000 Hz, Joint Stereo" << 0;
        QTest::newRow("Frames 0 Sortierform") << int(Voll) << "Frames" << S << 0 << true << "0" << 1;
        QTest::newRow("Hinzufüge-Datum Anzeige") << int(Voll) << "Hinzufüge-Datum" << A << 0 << true << "05.03.2002" << 2;
        // The sort form turns the day.month.year date 05.03.2002 into 20020305.
        QTest::newRow("Hinzufüge-Datum Sortierform") << int(Voll) << "Hinzufüge-Datum" << S << 0 << true << "20020305" << 1;
        QTest::newRow("leeres Hinzufüge-Datum Anzeige") << int(OhneTags) << "Hinzufüge-Datum" << A << 0 << true << "" << 2;
        QTest::newRow("leeres Hinzufüge-Datum Sortierform") << int(OhneTags) << "Hinzufüge-Datum" << S << 0 << true << "0" << 1;
        // Bars in the stored play date are shown as dots. The sort form reorders it to year,
        // month, day and time: 20030302040506.
        QTest::newRow("Abspiel-Datum mit | Anzeige") << int(Voll) << "Abspiel-Datum" << A << 0 << true << "02.03.2003 04:05:06" << 3;
        QTest::newRow("Abspiel-Datum Sortierform") << int(Voll) << "Abspiel-Datum" << S << 0 << true << "20030302040506" << 1;
        // An unreadable play date is shown as 01.01.1900 00:00:00, but the sort form fails.
        QTest::newRow("Abspiel-Datum ohne Datum, Anzeige") << int(Rest) << "Abspiel-Datum" << A << 0 << true << "01.01.1900 00:00:00" << 3;
        QTest::newRow("Abspiel-Datum ohne Datum, Sortierform scheitert") << int(Rest) << "Abspiel-Datum" << S << 0 << false << "" << 0;
        QTest::newRow("Abspiel-Häufigkeit") << int(Voll) << "Abspiel-Häufigkeit" << A << 0 << true << "3" << 1;
        QTest::newRow("Qualität") << int(Rest) << "Qualität" << A << 0 << true << "7" << 0;
        // The stored ".4.0" gets a leading 2. Without ID3v2 the value stays empty.
        QTest::newRow("ID3v2-TAG-Version bekommt die 2") << int(NurV2) << "ID3v2-TAG-Version" << A << 0 << true << "2.4.0" << 0;
        QTest::newRow("ID3v2-TAG-Version ohne ID3v2") << int(Voll) << "ID3v2-TAG-Version" << A << 0 << true << "" << 0;
        QTest::newRow("ID3v2-TAG-Größe") << int(NurV2) << "ID3v2-TAG-Größe" << A << 0 << true << "102.400" << 0;
        QTest::newRow("Pfad") << int(Voll) << "Pfad" << A << 0 << true << "/musik/d" << 0;
        QTest::newRow("Dateiname") << int(Voll) << "Dateiname" << A << 0 << true << "Pink Floyd - The Wall.mp3" << 0;
        QTest::newRow("Datei-Endung") << int(NurV2) << "Datei-Endung" << A << 0 << true << ".MP3" << 0;
        // A file name with no dot has no extension.
        QTest::newRow("Datei-Endung ohne Punkt") << int(Rest) << "Datei-Endung" << A << 0 << true << "" << 0;
        // Nummer is the entry's position in the index.
        QTest::newRow("Nummer") << int(Rest) << "Nummer" << A << 0 << true << "5" << 1;
        // For Jahr, an ID3v1 year comes back as a number, with "0" when empty. A value taken over
        // from ID3v2 comes back as stored text with kind 0. NurV2 has no TYER, so it yields "".
        QTest::newRow("Jahr aus ID3v1 leer, Sortierform") << int(V1LeerMitV2) << "Jahr" << S << 1 << true << "0" << 1;
        QTest::newRow("Jahr über Rückgriff wie gespeichert")
            << int(NurV2) << "Jahr" << S << 1 << true << "" << 0;
        QTest::newRow("Jahr ohne ID3v1, Rückgriff aus") << int(NurV2) << "Jahr" << S << 0 << true << "0" << 1;
        QTest::newRow("Jahr beide Tags fehlen, Rückgriff an") << int(OhneTags) << "Jahr" << S << 1 << true << "" << 1;
        QTest::newRow("Jahr-ID3v2 wie gespeichert") << int(V1LeerMitV2) << "Jahr-ID3v2" << S << 0 << true << "1999" << 0;
        // Voll's ID3v2 is not read, so the fallback takes the ID3v1 year 1979 as a number. Without
        // the fallback the value is empty text.
        QTest::newRow("Jahr-ID3v2 über Rückgriff wie Jahr") << int(Voll) << "Jahr-ID3v2" << S << 1 << true << "1979" << 1;
        QTest::newRow("Jahr-ID3v2 beide fehlen, Rückgriff an") << int(OhneTags) << "Jahr-ID3v2" << S << 1 << true << "0" << 1;
        QTest::newRow("Jahr-ID3v2 ohne Rückgriff leer") << int(Voll) << "Jahr-ID3v2" << S << 0 << true << "" << 0;
        // Each %name% is replaced by that field's value, and a lone % stays as written.
        QTest::newRow("Muster") << int(Voll) << "%Interpret% - %Titel%" << A << 1 << true << "Pink Floyd - The Wall" << 0;
        QTest::newRow("Muster ohne Partner bleibt") << int(Voll) << "%abc" << A << 1 << true << "%abc" << 0;
        // Inside a pattern, Dauer gives its seconds, 3725, not 1:02:05.
        QTest::newRow("Muster liest Dauer in Sekunden") << int(Voll) << "%Dauer%s" << A << 1 << true << "3725s" << 0;
        // Was die Liste in der Spalte des Felds leer zeigt, ist auch im Muster leer, nicht "0".
        QTest::newRow("Muster mit leeren Feldern")
            << int(OhneTags)
            << "%Jahr%|%Jahr-ID3v2%|%Track%|%Track-ID3v2%|%Größe%|%Dauer%|%Frames%|%Hinzufüge-Datum%|%Abspiel-Datum%"
            << A << 1 << true << "||||||||" << 0;
        // In a pattern, the added date uses its sort form 20020305, Frames 0 becomes empty and
        // Abspiel-Häufigkeit stays 3.
        QTest::newRow("Muster mit Jahr, Datum und Frames")
            << int(Voll) << "%Jahr%|%Hinzufüge-Datum%|%Frames%|%Abspiel-Häufigkeit%" << A << 1 << true
            << "1979|20020305||3" << 0;
        // With the standard options, the user format gives Interpret, a dash and the title for
        // this entry.
        QTest::newRow("Benutzerdefiniert") << int(Voll) << "Benutzerdefiniert" << A << 1 << true << "Pink Floyd - The Wall" << 0;
        // Entry 0 and entries beyond the index fail for every field except Nummer, which returns
        // the number itself.
        QTest::newRow("Eintrag 0") << 0 << "Interpret" << A << 1 << false << "" << 0;
        QTest::newRow("Eintrag hinter dem Index") << 99 << "Titel" << A << 1 << false << "" << 0;
        QTest::newRow("Nummer auch außerhalb") << 99 << "Nummer" << A << 1 << true << "99" << 1;
    }

    void felder()
    {
        QFETCH(int, eintrag);
        QFETCH(QString, feld);
        QFETCH(int, form);
        QFETCH(int, rueckgriff);
        TestUmgebung u;
        IndexBauen(u.p);
        // The value starts as "alt" and the kind as -7. Rows expecting "" and 0 thus prove both
        // outputs are overwritten, even when the call fails.
        QString wert = "alt";
        int art = -7;
        QTEST(IndexFeldZurückgeben(u.p, eintrag, feld, form, rueckgriff, wert, art), "ergebnis");
        QTEST(wert, "wert");
        QTEST(art, "art");
    }

    // Ein Nutzerformat, das sich selbst nennt, endet mit einem leeren Wert statt
    // in einer endlosen Wiederholung.
    void nutzerformatNenntSichSelbst_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("wert");
        // The reference of the user format to itself becomes empty, leaving "-The Wall". The call
        // still returns true.
        QTest::newRow("Format nennt Benutzerdefiniert") << "%Benutzerdefiniert%-%Titel%" << "Benutzerdefiniert" << "-The Wall";
        QTest::newRow("Muster nennt Benutzerdefiniert") << "%Benutzerdefiniert%" << "%Benutzerdefiniert%!" << "!";
        QTest::newRow("leeres Format") << "" << "Benutzerdefiniert" << "";
    }
    void nutzerformatNenntSichSelbst()
    {
        QFETCH(QString, format);
        QFETCH(QString, feld);
        TestUmgebung u;
        IndexBauen(u.p);
        // The user format is replaced after the index is built, so only this lookup sees it.
        u.p.indexOptionen.SpaltenNutzerformat = format;
        QString wert;
        int art = 0;
        QVERIFY(IndexFeldZurückgeben(u.p, Voll, feld, Anzeigeform, 1, wert, art));
        QTEST(wert, "wert");
    }

    void unlesbaresHinzufuegeDatumScheitert()
    {
        TestUmgebung u;
        IndexBauen(u.p);
        // 31 February does not exist, so the date cannot be read.
        u.p.index.IndexEintrag[Voll].Datei_HinzugefügtAm = "31.02.2002";
        QString wert = "x";
        int art = 0;
        QVERIFY(!IndexFeldZurückgeben(u.p, Voll, "Hinzufüge-Datum", Anzeigeform, 0, wert, art));
        // On failure the previous value "x" is cleared.
        QVERIFY(wert.isEmpty());
    }
};

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(tst_Feldvokabular)
#include "tst_Feldvokabular.moc"
