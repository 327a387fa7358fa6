// Die Felder des Tag-Editors ohne Fenster: Genre-Listen, das Übernehmen der
// drei Tag-Teile in den Eintrag, der ID3v1-Block, und was das Laden einer
// Datei in jede Seite schreibt (Infotexte, Knöpfe, Farben, Hinweise).
#include "common/Einstellungen.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/SchreibPruefung.h"
#include "support/TestUmgebung.h"
#include "tageditor/TagEditorFenster.h"
#include "tageditor/TagFelder.h"

#include <QSet>
#include <QtTest>

namespace {

// Renders each genre row as "text|number", so a whole list head can be checked with one
// QStringList comparison; a row with text "rock" and number 18 becomes "rock|18".
QStringList Zeilen(const QList<GenreZeile>& zeilen)
{
    QStringList z;
    for (const GenreZeile& g : zeilen)
        z << g.text + QLatin1Char('|') + QString::number(g.nummer);
    return z;
}

// Die Zeile einer Liste, die diesen Text trägt (die letzte, also die der vollen Liste).
qint32 ZeileMit(const GenreListe& l, const QString& text)
{
    // Searches from the end, so a text that appears both in the favourites head and in the full
    // list resolves to its full-list row. Returns -1 when no row carries the text, which the tests
    // also use as "no selection".
    for (qsizetype i = l.zeilen.size() - 1; i >= 0; --i)
        if (l.zeilen[i].text == text)
            return qint32(i);
    return -1;
}

// The separator row between the favourites head and the full list, as Zeilen renders it: 50
// underscores with number -1.
const QString trenner = QString(50, QLatin1Char('_')) + QStringLiteral("|-1");

// Eine MPEG-Datei ohne Tags, die der Leser als MPEG-Audio erkennt.
QString MpegDatei(TestUmgebung& u, const QString& name = QStringLiteral("a.mp3"))
{
    // Copies the standard file-type keys and flags into the index options before the file is
    // created, so the reader classifies the .mp3 by them; the audio payload has no tags at all.
    u.p.indexOptionen.DateitypSchlüssel = u.p.konstanten.StandardDateitypen.Schlüssel;
    u.p.indexOptionen.DateitypFlags = u.p.konstanten.StandardDateitypen.Flags;
    return u.datei(name, schreiben::Audio(4170, 1));
}

} // namespace

// Each slot builds its own TestUmgebung and TagEditorFenster, so no settings, lists or fields
// carry over from one test to the next.
class tst_TagFelder : public QObject {
    Q_OBJECT

private slots:
    void genreListen_data()
    {
        // GenreBevorzugteLeer is the "no favourites" switch; the two head columns give the
        // expected rows before the full list of the ID3v1 and the ID3v2 combo.
        QTest::addColumn<qint16>("leer");
        QTest::addColumn<QStringList>("lieblinge");
        QTest::addColumn<QStringList>("kopfV1");
        QTest::addColumn<QStringList>("kopfV2");
        // With the switch at 1 the stored favourite "Rock" is ignored and neither combo gets a
        // head.
        QTest::newRow("ohne Lieblingsgenres") << qint16(1) << QStringList { "Rock" } << QStringList()
                                              << QStringList();
        // "rock" is a known name and appears in both heads with its number; the unknown "Zwölfton"
        // gets -1 and appears only in the ID3v2 head, since the ID3v1 combo can only hold known
        // genres.
        QTest::newRow("ein bekanntes, ein unbekanntes")
            << qint16(0) << QStringList { "rock", "Zwölfton" } << QStringList { "rock|18", trenner }
            << QStringList { "rock|18", "Zwölfton|-1", trenner };
        // With no known favourite the ID3v1 head stays empty, without even a separator, while the
        // ID3v2 head still lists the unknown name.
        QTest::newRow("nur unbekannte") << qint16(0) << QStringList { "Zwölfton" } << QStringList()
                                        << QStringList { "Zwölfton|-1", trenner };
    }
    void genreListen()
    {
        QFETCH(qint16, leer);
        QFETCH(QStringList, lieblinge);
        QFETCH(QStringList, kopfV1);
        QFETCH(QStringList, kopfV2);
        TestUmgebung u;
        u.p.einstellungen.GenreBevorzugteLeer = leer;
        u.p.einstellungen.GenreBevorzugte = Feld<QString>(lieblinge.size());
        // Feld is filled from index 1 here, so n favourites occupy indices 1..n.
        for (qsizetype i = 0; i < lieblinge.size(); ++i)
            u.p.einstellungen.GenreBevorzugte[i + 1] = lieblinge[i];
        TagEditorFenster f;
        QVERIFY(GenreKombisFüllen(u.p, f));

        const Feld<QString>& namen = u.p.konstanten.GenreNamen;
        // The upper bound of GenreNamen is the number of full-list rows each combo must hold after
        // its head.
        const qsizetype alle = namen.obergrenze();
        for (const auto& [liste, kopf] : { std::pair { &f.cboMusikrichtung, kopfV1 }, { &f.cbov2Musikrichtung, kopfV2 } }) {
            QCOMPARE(liste->zeilen.size(), kopf.size() + alle);
            QCOMPARE(Zeilen(liste->zeilen.mid(0, kopf.size())), kopf);
            // Die volle Liste: jeder Name mit seinem Code + 1, ohne Rücksicht auf Groß/klein sortiert.
            const QList<GenreZeile> voll = liste->zeilen.mid(kopf.size());
            QSet<qint32> nummern;
            for (qsizetype i = 0; i < voll.size(); ++i) {
                // The row number is the index of the row's text in GenreNamen.
                QCOMPARE(voll[i].text, namen[voll[i].nummer]);
                nummern.insert(voll[i].nummer);
                // Ordering is compared in upper case, so it ignores case; "<=" lets equal
                // neighbours pass.
                if (i > 0)
                    QVERIFY(voll[i - 1].text.toUpper() <= voll[i].text.toUpper());
            }
            // With exactly alle rows and alle distinct numbers, every genre name appears once and
            // none twice.
            QCOMPARE(nummern.size(), alle);
        }
    }

    // Gespeichert, aber keins da: die Listen bleiben leer, die Antwort ist false.
    void genreListenOhneGespeicherte()
    {
        TestUmgebung u;
        u.p.einstellungen.GenreBevorzugteLeer = 0;
        u.p.einstellungen.GenreBevorzugte = Feld<QString>();
        TagEditorFenster f;
        // A stale row is preloaded so the test proves the lists are cleared even when the function
        // answers false.
        f.cboMusikrichtung.zeilen = { { "alt", 1 } };
        QVERIFY(!GenreKombisFüllen(u.p, f));
        QVERIFY(f.cboMusikrichtung.zeilen.isEmpty());
    }

    void id3v1Uebernehmen_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("kommentar");
        // The genre is chosen by row text through ZeileMit; an empty text leaves the selection at
        // -1.
        QTest::addColumn<QString>("genre");  // Text der gewählten Zeile; leer = keine Wahl
        QTest::addColumn<bool>("ergebnis");
        QTest::addColumn<QString>("track");  // im Eintrag
        // From offset 97 the block holds the 30-byte comment area and the final genre byte, 31
        // bytes in all.
        QTest::addColumn<QByteArray>("blockEnde");  // Bytes 98..128 des Blocks: Kommentar, Track, Genre
        QTest::addColumn<bool>("blockErgebnis");
        // A one-letter comment zero-padded to 28 bytes, leaving room for the zero byte and the
        // track byte of the ID3v1.1 layout.
        const QByteArray k28 = QByteArray("K") + QByteArray(27, '\0');
        // Track 5 ends in zero byte, 0x05, and 0x11, the code 17 of the chosen "Rock" row; rows
        // without a genre choice end in 0xff.
        QTest::newRow("Titelnummer 5") << "T" << "5" << "K" << "Rock" << true << "5"
                                       << k28 + QByteArray("\0\x05\x11", 3) << true;
        QTest::newRow("Titelnummer 0") << "T" << "0" << "K" << "" << true << "0"
                                       << k28 + QByteArray("\0\0\xff", 3) << true;
        QTest::newRow("Titelnummer 255") << "T" << "255" << "K" << "" << true << "255"
                                         << k28 + QByteArray("\0\xff\xff", 3) << true;
        // Track numbers outside 0..255 and non-numbers fail the whole transfer even when a title
        // is set; the block then carries no track (two zero bytes) and its result is false too.
        QTest::newRow("Titelnummer 256") << "T" << "256" << "K" << "" << false << ""
                                         << k28 + QByteArray("\0\0\xff", 3) << false;
        QTest::newRow("Titelnummer -1") << "T" << "-1" << "K" << "" << false << ""
                                        << k28 + QByteArray("\0\0\xff", 3) << false;
        QTest::newRow("keine Zahl, mit Titel") << "T" << "x" << "K" << "" << false << ""
                                               << k28 + QByteArray("\0\0\xff", 3) << false;
        // "2,5" is read with a comma as the decimal mark and rounds to the even 2, which lands in
        // both the entry and the track byte.
        QTest::newRow("halbe zur geraden Zahl") << "T" << "2,5" << "K" << "" << true << "2"
                                                << k28 + QByteArray("\0\x02\xff", 3) << true;
        const QString k30 = QStringLiteral("123456789012345678901234567890");
        // Without a track number the comment may use all 30 bytes, with no zero byte or track byte
        // before the genre.
        QTest::newRow("ohne Nummer, Kommentar 30 Zeichen")
            << "" << "" << k30 << "" << true << "" << k30.toLatin1() + QByteArray("\xff", 1) << true;
        QTest::newRow("ohne Nummer, Kommentar 20 Zeichen")
            << "" << "" << k30.left(20) << "" << true << ""
            << k30.left(20).toLatin1() + QByteArray(10, '\0') + QByteArray("\xff", 1) << true;
        // A comment that only repeats ProduktWebAdresse, in any case, does not count as content,
        // so the entry transfer answers false; the block is still written with that text.
        QTest::newRow("nur der Hinweis, andere Schreibweise")
            << "" << "" << ProduktWebAdresse().toUpper() << "" << false << ""
            << ProduktWebAdresse().toUpper().toLatin1().leftJustified(30, '\0') + QByteArray("\xff", 1) << true;
        QTest::newRow("Hinweis und mehr") << "" << "" << ProduktWebAdresse() + " x" << "" << true << ""
                                          << (ProduktWebAdresse() + " x").toLatin1().leftJustified(30, '\0')
                + QByteArray("\xff", 1) << true;
        // Choosing the separator row counts as no genre: the genre byte is 0xff and, with nothing
        // else filled, the entry transfer answers false.
        QTest::newRow("Trennzeile gewählt, sonst leer") << "" << "" << "" << QString(50, '_') << false << ""
                                                        << QByteArray(30, '\0') + QByteArray("\xff", 1) << true;
    }
    void id3v1Uebernehmen()
    {
        QFETCH(QString, titel);
        QFETCH(QString, nummer);
        QFETCH(QString, kommentar);
        QFETCH(QString, genre);
        TestUmgebung u;
        u.p.einstellungen.GenreBevorzugteLeer = 0;
        // One favourite "Rock", so ZeileMit finds the "Rock" row in the full list of the ID3v1
        // combo.
        u.p.einstellungen.GenreBevorzugte = Feld<QString> { "Rock" };
        TagEditorFenster f;
        GenreKombisFüllen(u.p, f);
        f.txtTitel = titel;
        f.txtTitelnummer = nummer;
        f.txtKommentar = kommentar;
        f.cboMusikrichtung.gewählt = genre.isEmpty() ? -1 : ZeileMit(f.cboMusikrichtung, genre);

        IndexEintrag e;
        // A preset ID3v2 title shows that the ID3v1 transfer touches only ID3v1 fields of the
        // entry.
        e.Tag_ID3v2_TIT2 = QStringLiteral("bleibt");
        QTEST(ID3v1FelderÜbernehmen(f, e), "ergebnis");
        QTEST(QString(e.Tag_ID3v1_Track), "track");
        QCOMPARE(QString(e.Tag_ID3v1_Kommentar), kommentar);
        // The "TAG" marker is written on every row, including the ones whose transfer fails.
        QCOMPARE(QString(e.Tag_ID3v1_Kennung), QStringLiteral("TAG"));
        QCOMPARE(QString(e.Tag_ID3v2_TIT2), QStringLiteral("bleibt"));

        ID3v1Datensatz block;
        QTEST(ID3v1TagFüllen(f, block), "blockErgebnis");
        const QByteArray bytes = Mp3TAGSpeichernV1TAGZurückgeben(block);
        QCOMPARE(bytes.size(), 128);
        // The title starts at offset 3 after "TAG" and is padded with spaces, not zero bytes, to
        // 30.
        QCOMPARE(bytes.mid(3, 30), titel.toLatin1().leftJustified(30, ' '));
        QTEST(bytes.mid(97), "blockEnde");
    }

    void id3v1BlockSchneidetUndFuellt()
    {
        TagEditorFenster f;
        // 31 characters must be cut to the 30-byte title field.
        f.txtTitel = QString(31, 'a');
        f.txtAlbum = QStringLiteral("kurz");
        ID3v1Datensatz block;
        QVERIFY(ID3v1TagFüllen(f, block));
        const QByteArray bytes = Mp3TAGSpeichernV1TAGZurückgeben(block);
        QCOMPARE(bytes.mid(3, 30), QByteArray(30, 'a'));
        // The album sits at offset 63 and a short one is padded with spaces, like the title.
        QCOMPARE(bytes.mid(63, 30), QByteArray("kurz").leftJustified(30, ' '));
    }

    void id3v2Genre_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint16>("ohneZahlen");
        QTest::addColumn<QString>("tcon");
        // A known name in any spelling gets its number in parentheses in front and keeps the
        // user's spelling; intEinstellungenID3v2GenreZahlenEntfernen set to 1 drops the prefix.
        QTest::newRow("bekannt, andere Schreibweise") << "rOcK" << qint16(0) << "(17)rOcK";
        QTest::newRow("ohne Zahlen gewünscht") << "rOcK" << qint16(1) << "rOcK";
        // Text that already carries a number is left as it is; unknown or empty text is stored
        // unchanged.
        QTest::newRow("schon mit Zahl") << "(17)Rock" << qint16(0) << "(17)Rock";
        QTest::newRow("unbekannt") << "Zwölfton" << qint16(0) << "Zwölfton";
        QTest::newRow("leer") << "" << qint16(0) << "";
    }
    void id3v2Genre()
    {
        QFETCH(QString, text);
        QFETCH(qint16, ohneZahlen);
        TestUmgebung u;
        u.p.einstellungen.intEinstellungenID3v2GenreZahlenEntfernen = ohneZahlen;
        TagEditorFenster f;
        f.cbov2Musikrichtung.text = text;
        IndexEintrag e;
        ID3v2FelderÜbernehmen(u.p, f, e);
        QTEST(QString(e.Tag_ID3v2_TCON), "tcon");
    }

    void id3v2Inhalt_data()
    {
        QTest::addColumn<qint32>("bewertung");
        QTest::addColumn<QString>("kommentar");
        QTest::addColumn<QString>("software");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<bool>("ergebnis");
        // 128 is the value these rows use for "no rating"; 127 is a real rating, which alone makes
        // the ID3v2 part count as filled.
        QTest::newRow("alles leer, keine Bewertung") << 128 << "" << "" << "" << false;
        QTest::newRow("nur Bewertung 127") << 127 << "" << "" << "" << true;
        // Fields holding only the program's own comment and software hints do not count as
        // content; replacing either one with own text does.
        QTest::newRow("nur die Hinweise") << 128 << "HINWEIS" << "SOFTWARE" << "" << false;
        QTest::newRow("eigener Kommentar") << 128 << "schön" << "SOFTWARE" << "" << true;
        QTest::newRow("eigene Software") << 128 << "HINWEIS" << "lame" << "" << true;
        QTest::newRow("Titel") << 128 << "" << "" << "T" << true;
    }
    void id3v2Inhalt()
    {
        QFETCH(qint32, bewertung);
        QFETCH(QString, kommentar);
        QFETCH(QString, software);
        QFETCH(QString, titel);
        TestUmgebung u;
        TagEditorFenster f;
        f.hscrlv2Qualität = bewertung;
        // The marker strings stand for the hint texts; the comment hint is upper-cased so the
        // check must ignore case.
        f.txtv2Kommentar = kommentar == u"HINWEIS" ? ID3v2KommentarHinweis(u.p).toUpper() : kommentar;
        f.txtv2Software = software == u"SOFTWARE" ? ID3v2SoftwareHinweis(u.p) : software;
        f.txtv2Titel = titel;
        IndexEintrag e;
        e.Tag_ID3v1_Titel = QStringLiteral("bleibt");
        QTEST(ID3v2FelderÜbernehmen(u.p, f, e), "ergebnis");
        // The rating is stored in the entry as quint8 even when the transfer answers false.
        QCOMPARE(e.Tag_ID3v2_Qualität, quint8(bewertung));
        QCOMPARE(QString(e.Tag_ID3v1_Titel), QStringLiteral("bleibt"));
    }

    void lyricsUebernehmen()
    {
        TagEditorFenster f;
        IndexEintrag e;
        f.txtLiedertext = QStringLiteral("   ");
        // Whitespace-only lyrics count as content and are stored verbatim; only an empty text
        // answers false.
        QVERIFY(LyricsFeldÜbernehmen(f, e));
        QCOMPARE(QString(e.Tag_Lyrics_Text), QStringLiteral("   "));
        f.txtLiedertext.clear();
        QVERIFY(!LyricsFeldÜbernehmen(f, e));
    }

    void dateiInfoText()
    {
        IndexEintrag e;
        e.Datei_Typ = 1;
        e.Datei_Grösse = 4123456;
        e.Datei_HinzugefügtAm = QStringLiteral("03.02.2001");
        e.Datei_AngefordertGespieltAm = QStringLiteral("04.05.2006 07:08:09");
        e.Datei_AngefordertAnzahl = 12;
        e.Header_Version = 25;
        e.Header_Layer = 3;
        e.Header_Mode = QStringLiteral("Mono");
        e.Header_Frequenz = 8000;
        e.Header_Bitrate = 16;
        e.Header_VBR = true;
        e.Header_Dauer = 225;
        e.Header_Frames = 7;
        e.Header_CRC = true;
        e.Header_Emphasis = QStringLiteral("None");
        QCOMPARE(DateiInfoText(e, "/m/a.mp3"),
            QStringLiteral("Hinweis: Hier finden Sie einige Informationen über die gewählte Datei.\n\n"
                           "Dateiname: /m/a.mp3\nDateigröße: 4.123.456 Bytes\nWechselmedium: (Keines)\n"
                           "Im Index seit dem: 03.02.2001\n"
                           "Zuletzt abgespielt: 04.05.2006 07:08:09, insgesamt 12 Mal\n"
                           "MPEG Version: 25 Layer 3\nModus: Mono, 8000 Hz\nBitrate: 16 kbps VBR\n"
                           "Dauer: 0:03:45\nAnzahl Frames: 7\nCopyright: Nein\nCRC: Ja\nEmphasis: None\n"
                           "Original: Nein\nPadding: Nein\nPrivat: Nein"));
    }

    void dateiInfoZeilen_data()
    {
        QTest::addColumn<qint64>("groesse");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<qint16>("typ");
        QTest::addColumn<qint16>("version");
        QTest::addColumn<QStringList>("zeilen");  // ab Zeile 3
        const QString keine = QStringLiteral("Für dieses Datei-Format sind keine weiteren Informationen verfügbar.");
        // 999 has no thousands separator; with type 3 the text still shows a duration before the
        // "no more information" line.
        QTest::newRow("999 Bytes, kein Datum, WAV")
            << qint64(999) << "" << "" << qint16(3) << qint16(0)
            << QStringList { "Dateigröße: 999 Bytes", "Wechselmedium: (Keines)",
                   "Im Index seit dem: (Keine Informationen)", "Zuletzt abgespielt: (Keine Informationen)",
                   "Dauer: 0:00:00", keine };
        // 1000 becomes "1.000"; a date that is not a date shows "(Keine Informationen)" just as an
        // empty one does, and type 4 shows no duration line.
        QTest::newRow("1000 Bytes, Medium, Bild")
            << qint64(1000) << "STICK" << "kein Datum" << qint16(4) << qint16(0)
            << QStringList { "Dateigröße: 1.000 Bytes", "Wechselmedium: STICK",
                   "Im Index seit dem: (Keine Informationen)", "Zuletzt abgespielt: (Keine Informationen)", keine };
        // Type 1 with version 0 means no MPEG header was found; an unmeasured size of -1 is
        // printed as it is.
        QTest::newRow("nicht gemessen, MPEG ohne Kopf")
            << qint64(-1) << "" << "" << qint16(1) << qint16(0)
            << QStringList { "Dateigröße: -1 Bytes", "Wechselmedium: (Keines)",
                   "Im Index seit dem: (Keine Informationen)", "Zuletzt abgespielt: (Keine Informationen)",
                   "Kein Dateiheader gefunden - keine weiteren Informationen verfügbar" };
    }
    void dateiInfoZeilen()
    {
        QFETCH(qint64, groesse);
        QFETCH(QString, medium);
        QFETCH(QString, datum);
        QFETCH(qint16, typ);
        QFETCH(qint16, version);
        QFETCH(QStringList, zeilen);
        IndexEintrag e;
        e.Datei_Grösse = groesse;
        e.Datei_Wechselmedium = medium;
        e.Datei_HinzugefügtAm = datum;
        e.Datei_AngefordertGespieltAm = datum;
        e.Datei_AngefordertAnzahl = 3;
        e.Datei_Typ = typ;
        e.Header_Version = version;
        e.Header_Layer = 3;
        QCOMPARE(DateiInfoText(e, "/a").split('\n').mid(3), zeilen);
    }

    // Die Infozeile nennt die Bytes des Paddings, die ein Tag in der Datei
    // wirklich frei hat; nach einem Fuß zählen auch dessen zehn Bytes nicht.
    void ungenutzteBytes_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QString>("ende");
        const QByteArray titel = bau::Text23("TIT2", "x");
        QTest::newRow("v2.3, 300 Bytes Padding") << bau::Id3v2(3, titel, 300) << " 300 Bytes sind ungenutzt.";
        QTest::newRow("v2.3, kein Padding") << bau::Id3v2(3, titel, 0) << " 0 Bytes sind ungenutzt.";
        // Flag 0x10 announces a footer; the footer repeats the header with "3DI". Its tag size 112
        // covers the 12-byte TIT2 frame (10-byte frame header plus two data bytes) and the 100
        // padding bytes, and the ten footer bytes are not reported as free.
        QTest::newRow("v2.4 mit Fuß, 100 Bytes Padding")
            << bau::Id3v2(4, bau::Frame24("TIT2", QByteArray("\0x", 2)), 100, 0x10) + QByteArray("3DI\x04\0\x10", 6)
                + bau::Syncsafe(112)
            << " 100 Bytes sind ungenutzt.";
    }
    void ungenutzteBytes()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QString, ende);
        TestUmgebung u;
        const QString pfad = MpegDatei(u);
        // Overwrites the tagless file MpegDatei created; MpegDatei is still called for its
        // file-type setup.
        QVERIFY(schreiben::Anlegen(pfad, tag + schreiben::Audio(4170, 1)));
        IndexEintrag e = u.p.konstanten.LeererEintrag;
        TagEditorFenster f;
        // Mask "1111" reads every part; only the end of the ID3v2 info line is checked.
        QVERIFY(MedienInfosEintragen(u.p, f, e, pfad, QStringLiteral("1111"), false));
        QVERIFY2(f.lblID3v2Info.endsWith(ende), qPrintable(f.lblID3v2Info));
    }

    // Was das Laden (Maske "0000": der Eintrag, wie er ist) aus Dateiart,
    // Lesezustand und Geladen-Schalter macht.
    void ladenFreigaben_data()
    {
        QTest::addColumn<qint16>("typ");
        // One digit per part: in these rows 1 means a tag was read, 2 none found, and 3 is the
        // state the row name ties to AutoTAG.
        QTest::addColumn<QString>("zustaende");  // ID3v1, ID3v2, Lyrics3
        QTest::addColumn<bool>("geladen");
        QTest::addColumn<QString>("v1Info");
        QTest::addColumn<QString>("v2Info");
        QTest::addColumn<QString>("lyricsInfo");
        // Speichern v1, v2, Lyrics, Mehr Felder, Liedertext frei, Seiten 0..2 frei
        QTest::addColumn<QString>("frei");
        // Four page buttons; g means the button shows SeiteMitTagFarbe, anything else counts as w.
        QTest::addColumn<QString>("farben");  // g = gelb, w = weiß, je Seitenknopf
        const QString v1da = QStringLiteral("Der gefundene ID3v1-TAG belegt 128 Bytes.");
        const QString v1kein
            = QStringLiteral("Es wurde kein gültiger ID3v1-TAG oder dateispezifische Informationen gefunden.");
        const QString v2kein = QStringLiteral("Es wurde kein gültiger ID3v2-TAG gefunden.");
        // The tag is 1000 bytes and padding starts at 800, hence "200 Bytes sind ungenutzt"; the
        // TXXX left in Tag_ID3v2_Rest produces the sentence about fields not shown here.
        const QString v2da = QStringLiteral("Der gefundene ID3v2-TAG belegt 1000 Bytes und liegt in der Version "
                                            "2.3.0 vor. Dieser enthält noch weitere, hier nicht angezeigte Felder. "
                                            "200 Bytes sind ungenutzt.");
        const QString lyKein = QStringLiteral("Es wurde kein gültiger Lyrics-TAG gefunden.");
        // A version 1 Lyrics tag gets the notice that the next save writes version 2.0.
        const QString lyDa = QStringLiteral("Der gefundene Lyrics-TAG belegt 60 Bytes und liegt in der Version 1.0 "
                                            "vor. Beim nächsten Speichern wird dieser auf Version 2.0 aktualisiert.");
        QTest::newRow("MPEG mit allen Teilen") << qint16(1) << "111" << true << v1da << v2da << lyDa << "11111111"
                                               << "gggg";
        QTest::newRow("MPEG ohne Teile") << qint16(1) << "222" << true << v1kein << v2kein << lyKein << "11111111"
                                         << "wwwg";
        QTest::newRow("MPEG von AutoTAG gefüllt") << qint16(1) << "333" << true << v1kein << v2kein << lyKein
                                                  << "11111111" << "gggg";
        // With the loaded flags off, only "Mehr Felder" and page 2 stay enabled, and no save
        // button.
        QTest::newRow("MPEG nicht geladen") << qint16(1) << "222" << false << v1kein << v2kein << lyKein
                                            << "00010001" << "wwwg";
        // Type 5 with a read ID3v1 state gets its own ID3v1 text about format-specific information
        // and a yellow first page button.
        QTest::newRow("CD-Track mit Feldern")
            << qint16(5) << "122" << false
            << "Es wurde kein gültiger ID3v1-TAG gefunden. Angezeigt werden formatspezifische Informationen, "
               "sofern vorhanden."
            << v2kein << lyKein << "00000001" << "gwwg";
        QTest::newRow("WAV ohne Teile") << qint16(3) << "222" << false << v1kein << v2kein << lyKein << "00000001"
                                        << "wwwg";
    }
    void ladenFreigaben()
    {
        QFETCH(qint16, typ);
        QFETCH(QString, zustaende);
        QFETCH(bool, geladen);
        TestUmgebung u;
        const QString pfad = MpegDatei(u);
        IndexEintrag e = u.p.konstanten.LeererEintrag;
        e.Datei_Typ = typ;
        for (int i = 0; i < 3; ++i)
            e.TAG_Gelesen[size_t(i)] = quint8(zustaende.at(i).digitValue());
        e.Tag_ID3v1_Geladen = e.Tag_ID3v2_Geladen = e.Tag_Lyrics_Geladen = geladen;
        e.Tag_ID3v1_Titel = QStringLiteral("Titel 1");
        e.Tag_ID3v2_TAGGröße = 1000;
        e.Tag_ID3v2_Version = QStringLiteral("2.3.0");
        e.Tag_ID3v2_PaddingPosition = 800;
        e.Tag_ID3v2_Rest = QStringLiteral("TXXX");
        e.Tag_ID3v2_TIT2 = QStringLiteral("Titel 2");
        e.Tag_Lyrics_Größe = 60;
        e.Tag_Lyrics_Version = 1;
        e.Tag_Lyrics_Text = QStringLiteral("la la");
        const IndexEintrag vorher = e;

        TagEditorFenster f;
        QVERIFY(MedienInfosEintragen(u.p, f, e, pfad, QStringLiteral("0000"), false));
        // Mask "0000" takes the entry as it is, and loading must leave it unchanged.
        QCOMPARE(e, vorher);
        QTEST(f.lblID3v1Info, "v1Info");
        QTEST(f.lblID3v2Info, "v2Info");
        QTEST(f.lblLyricsInfo, "lyricsInfo");
        QString frei;
        // The order of the flags matches the eight characters of the "frei" column.
        for (bool b : { f.cmdTAGSpeichernAktiv, f.cmdTagSpeichernV2Aktiv, f.cmdTAGSpeichernLyricsAktiv,
                 f.cmdTAGv2WeitereAktiv, !f.txtLiedertextGesperrt, f.fraOptionenAktiv[0], f.fraOptionenAktiv[1],
                 f.fraOptionenAktiv[2] })
            frei += b ? '1' : '0';
        QTEST(frei, "frei");
        QString farben;
        for (quint32 c : f.optOptionenFarbe)
            farben += c == SeiteMitTagFarbe ? 'g' : 'w';
        QTEST(farben, "farben");
        // Felder kommen nur aus gehaltenen Teilen.
        QCOMPARE(f.txtTitel, zustaende.at(0) == u'2' ? QString() : QStringLiteral("Titel 1"));
        QCOMPARE(f.txtv2Titel, zustaende.at(1) == u'2' ? QString() : QStringLiteral("Titel 2"));
    }

    void ladenGenre_data()
    {
        QTest::addColumn<int>("v1Code");
        QTest::addColumn<QString>("tcon");
        QTest::addColumn<QString>("v1Zeile");  // leer = keine Wahl
        QTest::addColumn<QString>("v2Zeile");
        QTest::addColumn<QString>("v2Text");
        // ID3v1 code 0 selects the Blues row; "(17)Rock" selects Rock and the combo text drops the
        // number.
        QTest::newRow("Code 0, Zahl und Name") << 0 << "(17)Rock" << "Blues" << "Rock" << "Rock";
        // Code 255 selects no row; a lower-case known name selects the row and the text takes the
        // list's spelling.
        QTest::newRow("Code 255, Name klein") << 255 << "rock" << "" << "Rock" << "Rock";
        // An unknown ID3v1 code selects nothing; a bare number with no name leaves the ID3v2 combo
        // unselected and its text empty.
        QTest::newRow("unbekannter Code, nur Zahl") << 150 << "(17)" << "" << "" << "";
        // An opening parenthesis without a closing one is kept as free text, like any unknown
        // name.
        QTest::newRow("Klammer ohne Ende") << 17 << "(Rock" << "Rock" << "" << "(Rock";
        QTest::newRow("freier Text") << 17 << "Zwölfton" << "Rock" << "" << "Zwölfton";
    }
    void ladenGenre()
    {
        QFETCH(int, v1Code);
        QFETCH(QString, tcon);
        QFETCH(QString, v1Zeile);
        QFETCH(QString, v2Zeile);
        TestUmgebung u;
        const QString pfad = MpegDatei(u);
        IndexEintrag e = u.p.konstanten.LeererEintrag;
        e.Datei_Typ = 1;
        // ID3v1 and ID3v2 read, no Lyrics tag.
        e.TAG_Gelesen = { 1, 1, 2 };
        // The ID3v1 genre is held as one character whose code is the genre number.
        e.Tag_ID3v1_Genre = QString(QChar(v1Code));
        e.Tag_ID3v2_TCON = tcon;
        TagEditorFenster f;
        MedienInfosEintragen(u.p, f, e, pfad, QStringLiteral("0000"), false);
        QCOMPARE(f.cboMusikrichtung.gewählt, v1Zeile.isEmpty() ? -1 : ZeileMit(f.cboMusikrichtung, v1Zeile));
        QCOMPARE(f.cbov2Musikrichtung.gewählt, v2Zeile.isEmpty() ? -1 : ZeileMit(f.cbov2Musikrichtung, v2Zeile));
        QTEST(f.cbov2Musikrichtung.text, "v2Text");
    }

    // Der Block, den der ID3v1-Schreiber als "geladen" bekommt, ist genau der,
    // den die Felder ergeben, wie das Laden sie aus dem Eintrag füllt: sonst
    // gälte ein Feld als geändert, das der Benutzer nicht anrührte.
    void id3v1BlockWieGeladen_data()
    {
        QTest::addColumn<quint8>("zustand");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("kommentar");
        QTest::addColumn<QString>("track");
        QTest::addColumn<int>("genre");
        QTest::addColumn<bool>("lieblingeOhneEintrag");
        QTest::newRow("Umlaut, Titelnummer, Genre 17") << quint8(1) << "Grüße" << "Kommentar" << "12" << 17 << false;
        // 255 stands for no genre and 150 for a code outside the name list; both must give the
        // same genre byte from fields and from entry.
        QTest::newRow("kein Genre") << quint8(1) << "T" << "" << "" << 255 << false;
        QTest::newRow("unbekannter Genre-Code") << quint8(1) << "T" << "" << "" << 150 << false;
        QTest::newRow("Kommentar aus 30 Zeichen ohne Titelnummer")
            << quint8(1) << "T" << QString(30, QLatin1Char('k')) << "" << 0 << false;
        // State 2 means the file has no ID3v1 tag, so both blocks start from empty fields.
        QTest::newRow("Datei ohne ID3v1") << quint8(2) << "" << "" << "" << -1 << false;
        // No favourites and nothing stored leaves the genre lists empty, as in
        // genreListenOhneGespeicherte; the blocks must still agree.
        QTest::newRow("leere Genre-Listen") << quint8(1) << "T" << "" << "3" << 17 << true;
    }
    void id3v1BlockWieGeladen()
    {
        QFETCH(quint8, zustand);
        QFETCH(QString, titel);
        QFETCH(QString, kommentar);
        QFETCH(QString, track);
        QFETCH(int, genre);
        QFETCH(bool, lieblingeOhneEintrag);
        TestUmgebung u;
        // Keeps loading from putting the product hint into empty comment fields, which
        // ladenHinweise shows happens when this setting is 1; the entry has no such text.
        u.p.einstellungen.lngEinstellungenTAGsSoftwareFeldSchreiben = 0;
        if (lieblingeOhneEintrag) {
            u.p.einstellungen.GenreBevorzugteLeer = 0;
            u.p.einstellungen.GenreBevorzugte = Feld<QString>();
        }
        const QString pfad = MpegDatei(u);
        IndexEintrag e = u.p.konstanten.LeererEintrag;
        e.Datei_Typ = 1;
        e.TAG_Gelesen = { zustand, 2, 2 };
        e.Tag_ID3v1_Titel = titel;
        e.Tag_ID3v1_Kommentar = kommentar;
        e.Tag_ID3v1_Track = track;
        e.Tag_ID3v1_Genre = genre < 0 ? QString() : QString(QChar(genre));
        TagEditorFenster f;
        MedienInfosEintragen(u.p, f, e, pfad, QStringLiteral("0000"), false);
        ID3v1Datensatz ausFeldern;
        ID3v1Datensatz ausEintrag;
        ID3v1TagFüllen(f, ausFeldern);
        // The overload with the entry builds the block straight from the entry; the other builds
        // it from what the fields show after loading.
        ID3v1TagFüllen(f, e, ausEintrag);
        // Comparing hex with spaces makes a failing comparison point at the differing byte.
        QCOMPARE(Mp3TAGSpeichernV1TAGZurückgeben(ausEintrag).toHex(' '),
            Mp3TAGSpeichernV1TAGZurückgeben(ausFeldern).toHex(' '));
    }

    void ladenHinweise_data()
    {
        QTest::addColumn<qint32>("einstellung");
        QTest::addColumn<bool>("geladen");
        QTest::addColumn<QString>("v2Kommentar");
        QTest::addColumn<bool>("hinweise");
        // Hints appear only when the setting is 1 and the parts are flagged as loaded; otherwise
        // the empty comment fields stay empty.
        QTest::newRow("erlaubt") << 1 << true << "" << true;
        QTest::newRow("nicht erlaubt") << 0 << true << "" << false;
        QTest::newRow("andere Dateiart") << 1 << false << "" << false;
    }
    void ladenHinweise()
    {
        QFETCH(qint32, einstellung);
        QFETCH(bool, geladen);
        QFETCH(bool, hinweise);
        TestUmgebung u;
        u.p.einstellungen.lngEinstellungenTAGsSoftwareFeldSchreiben = einstellung;
        const QString pfad = MpegDatei(u);
        IndexEintrag e = u.p.konstanten.LeererEintrag;
        e.Datei_Typ = 1;
        // Only ID3v2 was read; the ID3v1 comment hint still depends on the setting and the loaded
        // flag, not on that part's state.
        e.TAG_Gelesen = { 2, 1, 2 };
        e.Tag_ID3v1_Geladen = e.Tag_ID3v2_Geladen = e.Tag_Lyrics_Geladen = geladen;
        e.Tag_ID3v2_TSSE = QStringLiteral("lame");
        TagEditorFenster f;
        MedienInfosEintragen(u.p, f, e, pfad, QStringLiteral("0000"), false);
        QCOMPARE(f.txtKommentar, hinweise ? ProduktWebAdresse() : QString());
        QCOMPARE(f.txtv2Kommentar, hinweise ? ID3v2KommentarHinweis(u.p) : QString());
        // Ein Feld mit Inhalt bleibt.
        QCOMPARE(f.txtv2Software, QStringLiteral("lame"));
        // The v1 hint must fit into the 28 comment bytes that ID3v1.1 leaves beside the track
        // byte.
        QVERIFY(ProduktWebAdresse().size() <= 28);
    }

    // Eine Maske mit "1" leert die Felder ihres Teils vor dem Lesen; die
    // anderen behalten, was sie zeigten, wenn die Datei den Teil nicht hat.
    void ladenLeertNurGewaehlteTeile()
    {
        TestUmgebung u;
        const QString pfad = MpegDatei(u);
        TagEditorFenster f;
        f.txtTitel = QStringLiteral("alt 1");
        f.txtv2Titel = QStringLiteral("alt 2");
        f.txtLiedertext = QStringLiteral("alt 3");
        IndexEintrag e = u.p.konstanten.LeererEintrag;
        // The file has no tags, so its ID3v1 state becomes 2; after mask "1010" only the ID3v1
        // title is cleared, the others still show old text.
        QVERIFY(MedienInfosEintragen(u.p, f, e, pfad, QStringLiteral("1010"), false));
        QCOMPARE(e.Datei_Typ, qint16(1));
        QCOMPARE(e.TAG_Gelesen[0], quint8(2));
        QCOMPARE(f.txtTitel, QString());
        QCOMPARE(f.txtv2Titel, QStringLiteral("alt 2"));
        QCOMPARE(f.txtLiedertext, QStringLiteral("alt 3"));
        // Mask "1111" clears every field and resets the rating to KeineBewertung.
        QVERIFY(MedienInfosEintragen(u.p, f, e, pfad, QStringLiteral("1111"), false));
        QCOMPARE(f.txtv2Titel, QString());
        QCOMPARE(f.txtLiedertext, QString());
        QCOMPARE(f.hscrlv2Qualität, KeineBewertung);
    }

    void ladenKurzeMaske()
    {
        TestUmgebung u;
        const QString pfad = MpegDatei(u);
        TagEditorFenster f;
        f.txtTitel = QStringLiteral("bleibt");
        IndexEintrag e = u.p.konstanten.LeererEintrag;
        const IndexEintrag vorher = e;
        // A mask shorter than four characters is refused at once: the answer is false, the entry
        // and fields keep their values and the genre lists are not even filled.
        QVERIFY(!MedienInfosEintragen(u.p, f, e, pfad, QStringLiteral("111"), false));
        QCOMPARE(e, vorher);
        QCOMPARE(f.txtTitel, QStringLiteral("bleibt"));
        QVERIFY(f.cboMusikrichtung.zeilen.isEmpty());
    }

    // Eine verschwundene Datei: jede Seite sagt es, nichts ist zu speichern,
    // und außer den drei Lesezuständen bleibt der Eintrag, wie er war.
    void ladenFehlendeDatei()
    {
        TestUmgebung u;
        IndexEintrag e = u.p.konstanten.LeererEintrag;
        e.TAG_Gelesen = { 1, 1, 1 };
        e.Tag_ID3v1_Titel = QStringLiteral("T");
        e.Datei_AngefordertAnzahl = 7;
        e.Datei_Wechselmedium = QStringLiteral("STICK");
        TagEditorFenster f;
        // All save buttons are preset enabled so the test proves loading disables them.
        f.cmdTAGSpeichernAktiv = f.cmdTagSpeichernV2Aktiv = f.cmdTAGSpeichernLyricsAktiv = true;
        // A missing file still answers true; only the three read states drop to 0, while title,
        // play count and medium stay.
        QVERIFY(MedienInfosEintragen(u.p, f, e, u.pfad("fort.mp3"), QStringLiteral("1111"), false));
        QCOMPARE(e.TAG_Gelesen, (std::array<quint8, 3> { 0, 0, 0 }));
        QCOMPARE(QString(e.Tag_ID3v1_Titel), QStringLiteral("T"));
        QCOMPARE(e.Datei_AngefordertAnzahl, 7);
        QCOMPARE(QString(e.Datei_Wechselmedium), QStringLiteral("STICK"));
        const QString fehlt = QStringLiteral("Diese Datei existiert nicht (mehr).");
        for (const QString& text : { f.lblTrackInfos, f.lblID3v1Info, f.lblID3v2Info, f.lblLyricsInfo })
            QCOMPARE(text, fehlt);
        QVERIFY(!f.cmdTAGSpeichernAktiv && !f.cmdTagSpeichernV2Aktiv && !f.cmdTAGSpeichernLyricsAktiv);
        QVERIFY(!f.fraOptionenAktiv[0] && !f.fraOptionenAktiv[1] && !f.fraOptionenAktiv[2]);
    }
};

// The tests use the window only through its data fields, so a core application without widgets
// runs them.
QTEST_GUILESS_MAIN(tst_TagFelder)
#include "tst_TagFelder.moc"
