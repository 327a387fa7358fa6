// Der ID3v1-Schreiber: der Block Byte für Byte, das Ersetzen oder Anhängen,
// die Meldungen, und dass Geschriebenes wieder so gelesen wird, auch von mutagen.
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "common/TagEditorZustand.h"
#include "formats/Bytes.h"
#include "formats/Id3v1.h"
#include "formats/Id3v1Schreiben.h"
#include "common/Hilfen.h"
#include "support/TestUmgebung.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace schreiben;

namespace {

// Die Datei als Eintrag 1 des Index, gezeigt an Position 1 des Editors.
TagEditorZustand EditorFür(Programm& p, const QString& pfad)
{
    TagEditorZustand editor;
    EditorAufDatei(p, editor, pfad);
    return editor;
}

// Interpret, Album and Jahr are fixed. Genre is one character whose code is the genre number, and
// Track is passed as text; the ID3v1.1 form is a zero character followed by the number.
ID3v1Datensatz Datensatz(const QString& titel, const QString& kommentar, const QString& track, int genre)
{
    ID3v1Datensatz d;
    d.Kennung = "TAG";
    d.Titel = titel;
    d.Interpret = "Interpret";
    d.Album = "Album";
    d.Jahr = "2003";
    d.Kommentar = kommentar;
    d.Track = track;
    d.Genre = QString(QChar(char16_t(genre)));
    return d;
}

// Ein Block, wie der Editor ihn aus seinen Feldern baut: Texte mit
// Leerzeichen aufgefüllt, der Kommentar mit Nullbytes, Titelnummer als Null
// und Byte (-1: keine), kein Interpret und kein Jahr.
QByteArray EditorBlock(const QByteArray& titel, const QByteArray& album, const QByteArray& kommentar, int track,
    int genre)
{
    // The field sizes add up to 3 + 30 + 30 + 30 + 4 + 28 + 2 + 1 = 128. leftJustified does not
    // cut longer input, so callers must pass texts that fit their field.
    return "TAG" + titel.leftJustified(30, ' ') + QByteArray(30, ' ') + album.leftJustified(30, ' ')
        + QByteArray(4, ' ') + kommentar.leftJustified(28, '\0')
        + (track >= 0 ? QByteArray(1, '\0') + char(track) : QByteArray(2, '\0')) + char(genre);
}

QByteArray Audio(qint64 länge)
{
    // Only the first four bytes come from bau::Mpeg. From index 4 on, each byte is i * 7 cut to a
    // char (index 40 gives 280, stored as 24), so a shifted or truncated copy differs from the
    // original.
    QByteArray b = bau::Mpeg(0xFFFB9064, länge);
    for (qint64 i = 4; i < länge; ++i)
        b[i] = char(i * 7);
    return b;
}

} // namespace

// Needed so the data columns and QFETCH in block_data and block can carry ID3v1Datensatz values.
Q_DECLARE_METATYPE(ID3v1Datensatz)

class tst_Id3v1Schreiben : public QObject {
    Q_OBJECT

private slots:
    void windows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << "Abc 1" << QByteArray("Abc 1");
        QTest::newRow("Umlaute") << QString::fromUtf8("äöüßÄ") << QByteArray("\xE4\xF6\xFC\xDF\xC4");
        QTest::newRow("Euro und Anfuehrung aus 0x80-0x9F") << QString::fromUtf8("€„“") << QByteArray("\x80\x84\x93");
        // Characters that Windows-1252 lacks, here Ω and 日, each become one '?'.
        QTest::newRow("fehlende Zeichen werden Fragezeichen") << QString::fromUtf8("aΩ日b") << QByteArray("a??b");
        QTest::newRow("leer") << QString() << QByteArray();
    }
    void windows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Windows1252AusText(text), bytes);
    }

    // Jedes Byte, das der Leser liest, schreibt der Schreiber als dasselbe Byte zurück.
    void windows1252UmkehrungDesLesers()
    {
        QByteArray alle;
        for (int b = 0; b < 256; ++b)
            alle += char(b);
        // All 256 byte values must survive the round trip, including the five unassigned ones that
        // the reader turns into U+0081 and its neighbours.
        QCOMPARE(Windows1252AusText(Windows1252ZuText(alle)), alle);
    }

    void block_data()
    {
        QTest::addColumn<ID3v1Datensatz>("datensatz");
        QTest::addColumn<QByteArray>("erwartet");
        // This header is 3 + 30 + 30 + 30 + 4 = 97 bytes, and each row adds 28 comment bytes, two
        // track bytes and the genre. Unlike EditorBlock, the writer pads the comment with spaces.
        const QByteArray kopf = "TAG" + QByteArray("Titel").leftJustified(30, ' ') + QByteArray("Interpret").leftJustified(30, ' ')
            + QByteArray("Album").leftJustified(30, ' ') + "2003";
        QTest::newRow("ID3v1.1 Track 12, Genre 17")
            << Datensatz("Titel", "Kommentar", QString(QChar(0)) + QChar(12), 17)
            << kopf + QByteArray("Kommentar").leftJustified(28, ' ') + QByteArray("\0\x0C\x11", 3);
        // The track code 128 is written as the raw byte 0x80 instead of being encoded as text, and
        // genre 255 is written as 0xFF.
        QTest::newRow("Track 128 als Byte, nicht als Euro")
            << Datensatz("Titel", "", QString(QChar(0)) + QChar(128), 255)
            << kopf + QByteArray(28, ' ') + QByteArray("\0\x80\xFF", 3);
        // A Track text without a leading zero fills comment bytes 29 and 30, with ä encoded as
        // 0xE4; no track number is written.
        QTest::newRow("Kommentarzeichen 29 und 30 statt Track")
            << Datensatz("Titel", QString(28, 'k'), QString::fromUtf8("zä"), 0)
            << kopf + QByteArray(28, 'k') + QByteArray("z\xE4\0", 3);
        // Texts are cut to their field: "Ä" plus 40 x gives 0xC4 and 29 x, and 40 c plus "!" keeps
        // 28 c. An empty Track becomes two spaces.
        QTest::newRow("lange Felder abgeschnitten, Umlaut und Fremdzeichen")
            << Datensatz(QString::fromUtf8("Ä") + QString(40, 'x'), QString(40, 'c') + "!", QString(), 255)
            << QByteArray("TAG\xC4") + QByteArray(29, 'x') + QByteArray("Interpret").leftJustified(30, ' ')
                + QByteArray("Album").leftJustified(30, ' ') + "2003" + QByteArray(28, 'c') + "  \xFF";
        ID3v1Datensatz kennung = Datensatz("Titel", "", QString(QChar(0)) + QChar(0), 1);
        // The written block starts with "TAG" whatever Kennung holds.
        kennung.Kennung = "XYZ";
        QTest::newRow("Kennung des Datensatzes zaehlt nicht")
            << kennung << kopf + QByteArray(28, ' ') + QByteArray("\0\0\x01", 3);
    }
    void block()
    {
        QFETCH(ID3v1Datensatz, datensatz);
        QFETCH(QByteArray, erwartet);
        // Checks the row data itself, so a miscounted expectation fails here and not as a content
        // mismatch.
        QCOMPARE(erwartet.size(), 128);
        QCOMPARE(Mp3TAGSpeichernV1TAGZurückgeben(datensatz), erwartet);
    }

    // Only a 128-byte block at the end that starts with upper-case "TAG" is replaced; in every
    // other case the block is appended, so an empty file ends up as the block alone.
    void schreiben_data()
    {
        QTest::addColumn<QByteArray>("vorher");
        QTest::addColumn<bool>("ersetzt");
        const QByteArray alterBlock = bau::Id3v1("Alt", "Alt", "Alt", "1999", "alt", 3);
        QTest::newRow("ohne Tag: angehaengt") << Audio(1000) << false;
        QTest::newRow("mit Tag: ersetzt") << Audio(1000) + alterBlock << true;
        QTest::newRow("127 Bytes: angehaengt") << Audio(127) << false;
        QTest::newRow("genau 128 Bytes mit TAG: ersetzt") << alterBlock << true;
        QTest::newRow("kleingeschriebenes tag: angehaengt") << Audio(1000) + "tag" + alterBlock.mid(3) << false;
        QTest::newRow("leere Datei: angehaengt") << QByteArray() << false;
    }
    void schreiben()
    {
        QFETCH(QByteArray, vorher);
        QFETCH(bool, ersetzt);
        TestUmgebung u;
        const QString pfad = u.datei("a.mp3", vorher);
        const TagEditorZustand editor = EditorFür(u.p, pfad);
        const QByteArray block
            = Mp3TAGSpeichernV1TAGZurückgeben(Datensatz("Neu", "neu", QString(QChar(0)) + QChar(7), 12));

        // Preset to a non-empty value, so the check below proves that a successful save clears the
        // message.
        QString meldung = "alt";
        QVERIFY(Mp3TAGSpeichernV1(u.p, editor, 1, block, meldung));
        QCOMPARE(meldung, QString());
        // For example, Audio(1000) plus the old block is 1128 bytes; replacing it keeps the first
        // 1000 bytes and adds the new 128.
        const qsizetype bleibt = ersetzt ? vorher.size() - 128 : vorher.size();
        QCOMPARE(Inhalt(pfad), vorher.left(bleibt) + block);
        QVERIFY(u.ui.meldungen.isEmpty());
    }

    void meldungen_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("meldungAnfang");
        QTest::addColumn<QString>("meldungRest");
        // Each expected message is meldungAnfang, then the file path, then meldungRest.
        QTest::newRow("Datei fehlt") << "fehlt" << "Der ID3v1-TAG der Datei '"
                                    << "' konnte nicht gespeichert werden.\nDie Datei existiert nicht.";
        QTest::newRow("Position ohne Datei") << "position" << "Der ID3v1-TAG der Datei '"
                                            << "' konnte nicht gespeichert werden.\nDie Datei existiert nicht.";
        QTest::newRow("Platte voll: Datei bleibt, wie sie war")
            << "grenze" << "Der ID3v1-TAG der Datei '"
            << "' konnte nicht gespeichert werden.\nDatenträger voll (Fehler 61).";
    }
    void meldungen()
    {
        QFETCH(QString, fall);
        QFETCH(QString, meldungAnfang);
        QFETCH(QString, meldungRest);
        TestUmgebung u;
        const QByteArray vorher = Audio(3000);
        const QString pfad = u.datei("a.mp3", vorher);
        TagEditorZustand editor = EditorFür(u.p, pfad);
        const QByteArray block = Mp3TAGSpeichernV1TAGZurückgeben(Datensatz("Neu", "", QString(), 1));
        QString meldung;
        QString erwarteterPfad = pfad;
        if (fall == "fehlt") {
            QVERIFY(QFile::remove(pfad));
            QVERIFY(!Mp3TAGSpeichernV1(u.p, editor, 1, block, meldung));
        } else if (fall == "position") {
            // Position 5 has no file in the editor, so the path part of the message is empty.
            erwarteterPfad.clear();
            QVERIFY(!Mp3TAGSpeichernV1(u.p, editor, 5, block, meldung));
        } else {
            // Der Kind-Prozess meldet durch seine Rückgabe, ob die Meldung stimmt.
            const QString erwartet = meldungAnfang + pfad + meldungRest;
            // The 3000-byte file has no block, so 128 bytes would be appended. The limit of 3050
            // lies below the resulting 3128, so the write must fail. The child returns 1 if the
            // save wrongly succeeded, 0 for the expected message and 2 for any other message.
            const int r = MitGrößenGrenze(3050, [&] {
                QString m;
                const bool ok = Mp3TAGSpeichernV1(u.p, editor, 1, block, m);
                return ok ? 1 : m == erwartet ? 0 : 2;
            });
            QCOMPARE(r, 0);
            // The failed append must leave the file exactly as it was.
            QCOMPARE(Inhalt(pfad), vorher);
            return;
        }
        QCOMPARE(meldung, meldungAnfang + erwarteterPfad + meldungRest);
    }

    // Von den sieben Feldern kommt nur, was sich gegenüber dem Geladenen
    // änderte, aus dem neuen Block; jedes andere aus dem Block, den die Datei
    // jetzt hat (ein anderes Programm kann ihn seit dem Laden geändert haben),
    // Byte für Byte. Der Hinweis auf das Programm kommt nur in einen leeren
    // Kommentar.
    void zusammenfuehren_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("geladen");
        QTest::addColumn<QByteArray>("jetzt");
        QTest::addColumn<bool>("hinweis");
        QTest::addColumn<QByteArray>("erwartet");
        // geladen is the block the editor built on loading: title "Alt", album "Album A", no track
        // and genre 255. anderes is the file's block after another program changed it.
        const QByteArray geladen = EditorBlock("Alt", "Album A", "", -1, 255);
        const QByteArray anderes = bau::Id3v1("Alt", "Interpret", "Album B", "1999", "", 17);
        // Only bytes 3 to 32, the title, come from the new block; every other byte is taken from
        // anderes.
        QTest::newRow("nur der Titel geändert: das Album des anderen bleibt")
            << EditorBlock("Neu", "Album A", "", -1, 255) << geladen << anderes << false
            << anderes.left(3) + QByteArray("Neu").leftJustified(30, ' ') + anderes.mid(33);
        QTest::newRow("nichts geändert: der Block der Datei bleibt") << geladen << geladen << anderes << false
                                                                   << anderes;
        const QByteArray langerKommentar = bau::Id3v1("Alt", "", "Album A", "", "Kommentar von anderem Programm", 255);
        // left(125) keeps the header and the file's first 28 comment bytes. Bytes 125 and 126
        // become zero and track 5, and the genre byte stays the file's.
        QTest::newRow("Titelnummer gesetzt: der Kommentar der Datei bleibt, gekürzt auf 28")
            << EditorBlock("Alt", "Album A", "", 5, 255) << geladen << langerKommentar << false
            << langerKommentar.left(125) + QByteArray("\0\x05", 2) + langerKommentar.right(1);
        const QByteArray hinweis = EditorBlock("Alt", "Album A", "tabulon", -1, 255);
        // Because the file's comment is empty, the hint comment of the new block is written, so
        // the result equals that block.
        QTest::newRow("Hinweis in einen leeren Kommentar")
            << hinweis << geladen << geladen << true << hinweis;
        const QByteArray fremderKommentar = bau::Id3v1("Alt", "", "Album A", "", "Fremd", 255);
        QTest::newRow("Hinweis neben dem Kommentar eines anderen: der bleibt")
            << hinweis << geladen << fremderKommentar << true << fremderKommentar;
        // Without a block in the file, unchanged fields such as the album have no source and come
        // out blank.
        QTest::newRow("Datei ohne Block: nicht geänderte Felder leer")
            << EditorBlock("Neu", "Album A", "", -1, 255) << geladen << QByteArray() << false
            << EditorBlock("Neu", "", "", -1, 255);
    }
    void zusammenfuehren()
    {
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, geladen);
        QFETCH(QByteArray, jetzt);
        QFETCH(bool, hinweis);
        QFETCH(QByteArray, erwartet);
        QCOMPARE(erwartet.size(), 128);
        // The blocks are compared as spaced hex so that a failure shows which byte differs; the
        // Vorlage carries geladen and the hint flag.
        QCOMPARE(ID3v1BlockZusammenführen(block, { geladen, hinweis }, jetzt).toHex(' '), erwartet.toHex(' '));
    }

    // In der Datei: ein anderes Programm ändert das Album, nachdem der Editor
    // lud; der Benutzer ändert den Titel. mutagen liest den neuen Titel und
    // das Album des anderen; ein zweites Speichern ändert kein Byte.
    void nurGeaendertesInDieDatei()
    {
        TestUmgebung u;
        const QByteArray audio = Audio(2000);
        const QString pfad = u.datei("a.mp3", audio + bau::Id3v1("Alt", "", "Album A", "", "", 17));
        const TagEditorZustand editor = EditorFür(u.p, pfad);
        const QByteArray geladen = EditorBlock("Alt", "Album A", "", -1, 17);
        // Rewrites the file after the editor loaded it, as another program would, changing only
        // the album.
        QVERIFY(Anlegen(pfad, audio + bau::Id3v1("Alt", "", "Album B", "", "", 17)));
        const ID3v1Vorlage vorlage { geladen, false };
        QString meldung;
        // With a Vorlage the save merges: only the title differs from geladen, so the album stays
        // "Album B".
        QVERIFY(Mp3TAGSpeichernV1(u.p, editor, 1, EditorBlock("Neu", "Album A", "", -1, 17), meldung, {}, &vorlage));
        const QByteArray nachher = Inhalt(pfad);
        // The 2000 audio bytes before the block stay untouched.
        QCOMPARE(nachher.left(2000), audio);
        IndexEintrag e;
        Mp3TAGLesenV1(e, Mp3tagLesenStr(pfad), false);
        QCOMPARE(QString(e.Tag_ID3v1_Titel), QStringLiteral("Neu"));
        QCOMPARE(QString(e.Tag_ID3v1_Album), QStringLiteral("Album B"));

        const ID3v1Vorlage wieGelesen { EditorBlock("Neu", "Album B", "", -1, 17), false };
        // A block equal to its Vorlage changes no field, so the file's current block is written
        // back and no byte changes.
        QVERIFY(Mp3TAGSpeichernV1(u.p, editor, 1, wieGelesen.geladen, meldung, {}, &wieGelesen));
        QCOMPARE(Inhalt(pfad), nachher);

        const QString python = PythonMitMutagen();
        // Without Python and mutagen the remaining check is skipped; the checks above have already
        // run.
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        const QString skript = QStringLiteral(
            "import sys\n"
            "from mutagen.id3 import ParseID3v1\n"
            "f = ParseID3v1(open(sys.argv[1], 'rb').read()[-128:])\n"
            "print(str(f['TIT2']), '|', str(f['TALB']), '|', str(f['TCON']))\n");
        QCOMPARE(PythonAusgabe(python, skript, { pfad }), QStringLiteral("Neu | Album B | 17"));
    }

    // Was geschrieben wird, liest der eigene Leser wieder so.
    void schreibenUndLesen()
    {
        TestUmgebung u;
        const QString pfad = u.datei("a.mp3", Audio(2000));
        const TagEditorZustand editor = EditorFür(u.p, pfad);
        const QString titel = QString::fromUtf8("Grüße € – 日");
        const QByteArray block = Mp3TAGSpeichernV1TAGZurückgeben(
            Datensatz(titel, QString::fromUtf8("Kommentar mit é"), QString(QChar(0)) + QChar(200), 144));
        QString meldung;
        QVERIFY(Mp3TAGSpeichernV1(u.p, editor, 1, block, meldung));

        IndexEintrag e;
        Mp3TAGLesenV1(e, Mp3tagLesenStr(pfad), false);
        // 日 is not in Windows-1252 and comes back as '?', while €, the dash and the umlauts
        // survive.
        QCOMPARE(e.Tag_ID3v1_Titel, QString::fromUtf8("Grüße € – ?"));
        QCOMPARE(e.Tag_ID3v1_Interpret, QString("Interpret"));
        QCOMPARE(e.Tag_ID3v1_Album, QString("Album"));
        QCOMPARE(e.Tag_ID3v1_Jahr, QString("2003"));
        QCOMPARE(e.Tag_ID3v1_Kommentar, QString::fromUtf8("Kommentar mit é"));
        // Track 200 is written as a raw byte and read back as the decimal text "200"; genre 144 is
        // kept as it is.
        QCOMPARE(e.Tag_ID3v1_Track, QString("200"));
        QCOMPARE(e.Tag_ID3v1_Genre, QString(QChar(144)));
    }

    // mutagen liest den Block als ID3v1.1 mit denselben Feldern.
    void mutagenLiestGeschriebenes()
    {
        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        TestUmgebung u;
        const QString pfad = u.datei("a.mp3", Audio(2000));
        const TagEditorZustand editor = EditorFür(u.p, pfad);
        const QByteArray block = Mp3TAGSpeichernV1TAGZurückgeben(
            Datensatz(QString::fromUtf8("Grüße"), QString::fromUtf8("Café"), QString(QChar(0)) + QChar(12), 17));
        QString meldung;
        QVERIFY(Mp3TAGSpeichernV1(u.p, editor, 1, block, meldung));

        // The script parses only the last 128 bytes and trims each key to its first four
        // characters, so a frame key carrying more than the frame id still matches, such as the
        // one for COMM.
        const QString skript = QStringLiteral(
            "import sys, json\n"
            "from mutagen.id3 import ParseID3v1\n"
            "f = ParseID3v1(open(sys.argv[1], 'rb').read()[-128:])\n"
            "print(json.dumps({k[:4]: str(v.text[0]) for k, v in f.items()}))\n");
        const QString ausgabe = PythonAusgabe(python, skript, { pfad });
        const QJsonObject o = QJsonDocument::fromJson(ausgabe.toUtf8()).object();
        // An empty object means the output was not JSON; the raw output is then shown with the
        // failure.
        QVERIFY2(!o.isEmpty(), qPrintable(ausgabe));
        QCOMPARE(o["TIT2"].toString(), QString::fromUtf8("Grüße"));
        QCOMPARE(o["TPE1"].toString(), QString("Interpret"));
        QCOMPARE(o["TALB"].toString(), QString("Album"));
        QCOMPARE(o["TDRC"].toString(), QString("2003"));
        QCOMPARE(o["COMM"].toString(), QString::fromUtf8("Café"));
        // The zero-led track is read by mutagen as "12", and the genre byte 17 is read as "17".
        QCOMPARE(o["TRCK"].toString(), QString("12"));
        QCOMPARE(o["TCON"].toString(), QString("17"));
    }
};

QTEST_GUILESS_MAIN(tst_Id3v1Schreiben)
#include "tst_Id3v1Schreiben.moc"
