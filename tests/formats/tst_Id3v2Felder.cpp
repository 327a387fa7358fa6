// Die Felder, die der ID3v2-Schreiber aus einem Eintrag baut: Kommentar und
// Adresse bestehen nur aus den Frames ihres Felds (ohne fremde Beschreibung);
// ein geleertes Feld verliert jeden davon, ein geändertes behält Beschreibung
// und Sprache; zu einem Feld gehören auch Frames, die der Leser nicht lesen
// kann, und zum Jahr eines v2.3-Tags ein TDRC; eine gelöschte Bewertung lässt die POPM anderer Programme
// stehen; geändert ist nur, was vom Geladenen abweicht; ein Hinweis auf das
// Programm kommt nur in ein Feld ohne Frame. Geprüft an den Bytes, mit
// mutagen, und ein zweites Speichern ändert kein Byte.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "common/Einstellungen.h"
#include "common/TagEditorZustand.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"
#include "support/TestUmgebung.h"

#include <QtTest>

using namespace schreiben;

namespace {

QByteArray Audio(qint64 länge)
{
    return schreiben::Audio(länge, 7);
}

// Die Frames dieser Kennungen, wie mutagen sie ohne Umwandlung liest, eine
// Zeile "Kennung=Text" je Frame, sortiert.
QString MutagenTexte(const QString& python, const QString& pfad, const QStringList& kennungen)
{
    return PythonAusgabe(python,
        QStringLiteral("import sys\n"
                       "from mutagen.id3 import ID3\n"
                       "t = ID3(sys.argv[1], translate=False)\n"
                       "frames = [f for k in sys.argv[2:] for f in t.getall(k)]\n"
                       "print('\\n'.join(sorted('%s=%s' % (f.FrameID, f) for f in frames)))\n"),
        QStringList { pfad } + kennungen);
}

// Der Python mit mutagen, einmal gesucht: das Suchen startet bis zu zwei Prozesse.
const QString& Python()
{
    static const QString python = PythonMitMutagen();
    return python;
}

struct Aufbau : Id3v2Datei {
    using Id3v2Datei::Id3v2Datei;
    // Was der Editor tut: lesen, nichts ändern, schreiben. Danach hält die
    // Datei dieselben Bytes.
    bool nochmalGleich()
    {
        const QByteArray vorher = Inhalt(pfad);
        const IndexEintrag e = lesen();
        QString meldung;
        return schreiben(e, { &e, {} }, meldung) && Inhalt(pfad) == vorher;
    }
};

} // namespace

class tst_Id3v2Felder : public QObject {
    Q_OBJECT

private slots:
    // Ein geleertes Feld verliert jeden Frame, aus dem es besteht: die
    // Kommentare ohne Beschreibung in jeder Sprache, die Adressen ohne
    // Beschreibung und mit "eng". Die Frames anderer Programme bleiben Byte
    // für Byte. Danach liest sich das Feld leer, und ein zweites Speichern
    // schreibt kein neues Byte.
    void feldLeeren_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QByteArray>("erstes");
        QTest::addColumn<QByteArray>("fremd");
        QTest::addColumn<QByteArray>("letztes");
        QTest::addColumn<QString>("gezeigt");
        QTest::addColumn<QString>("mutagen");
        QTest::newRow("Kommentar in zwei Sprachen neben Lautheitsdaten")
            << "COMM" << bau::Frame23("COMM", QByteArray("\0eng\0Eins", 9))
            << bau::Frame23("COMM", QByteArray("\0engLautheit\0 0000044E", 23))
            << bau::Frame23("COMM", QByteArray("\x01" "deu\xFF\xFE\0\0\xFF\xFEZ\0w\0e\0i\0", 18)) << "Zwei"
            << "eng|Lautheit| 0000044E";
        QTest::newRow("Adresse ohne Beschreibung und mit eng neben einer anderen")
            << "WXXX" << bau::Frame23("WXXX", QByteArray("\0\0http://a.example/", 19))
            << bau::Frame23("WXXX", QByteArray("\0Homepage\0http://b.example/", 28))
            << bau::Frame23("WXXX", QByteArray("\0eng\0http://c.example/", 22)) << "http://c.example/"
            << "Homepage|http://b.example/";
    }
    void feldLeeren()
    {
        QFETCH(QString, feld);
        QFETCH(QByteArray, erstes);
        QFETCH(QByteArray, fremd);
        QFETCH(QByteArray, letztes);
        QFETCH(QString, gezeigt);
        QFETCH(QString, mutagen);
        const QByteArray titel = bau::Text23("TPE1", "Interpret") + bau::Text23("TIT2", "Titel");
        const QByteArray audio = Audio(2000);
        Aufbau a(bau::Id3v2(3, titel + erstes + fremd + letztes, 200) + audio);
        IndexText IndexEintrag::*glied = feld == u"COMM" ? &IndexEintrag::Tag_ID3v2_COMM : &IndexEintrag::Tag_ID3v2_WXXX;
        IndexEintrag e = a.lesen();
        QCOMPARE(QString(e.*glied), gezeigt);
        e.*glied = QString();
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
        QCOMPARE(Inhalt(a.pfad).toHex(' '),
            (bau::Id3v2(3, titel + fremd, 200 + int(erstes.size() + letztes.size())) + audio).toHex(' '));
        QCOMPARE(QString(a.lesen().*glied), QString());
        QVERIFY(a.nochmalGleich());

        const QString& python = Python();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenFrameListe(python, a.pfad, feld), mutagen);
    }

    // Eine geänderte Adresse behält die Beschreibung ihres Frames (keine oder
    // "eng"); ein WXXX mit einer anderen ist nicht das Feld: er bleibt, und die
    // neue Adresse kommt vorn in einem eigenen Frame dazu.
    void geaenderteAdresse_data()
    {
        QTest::addColumn<QByteArray>("wxxx");
        QTest::addColumn<QByteArray>("vorn");
        QTest::addColumn<QByteArray>("ersatz"); // leer: der alte bleibt
        QTest::addColumn<QString>("mutagen");
        const QByteArray neu = "http://neu.example/";
        QTest::newRow("ohne Beschreibung bleibt ohne")
            << QByteArray("\0\0http://a.example/", 19) << QByteArray()
            << bau::Frame23("WXXX", QByteArray(2, '\0') + neu) << "|http://neu.example/";
        QTest::newRow("mit eng bleibt eng")
            << QByteArray("\0eng\0http://a.example/", 22) << QByteArray()
            << bau::Frame23("WXXX", QByteArray("\0eng\0", 5) + neu) << "eng|http://neu.example/";
        QTest::newRow("UTF-16 ohne Beschreibung bleibt ohne")
            << QByteArray("\x01\xFF\xFE\0\0http://a.example/", 22) << QByteArray()
            << bau::Frame23("WXXX", QByteArray(2, '\0') + neu) << "|http://neu.example/";
        QTest::newRow("mit anderer Beschreibung bleibt, die neue kommt dazu")
            << QByteArray("\0Homepage\0http://b.example/", 28)
            << bau::Frame23("WXXX", QByteArray("\0eng\0", 5) + neu) << QByteArray()
            << "Homepage|http://b.example/\neng|http://neu.example/";
    }
    void geaenderteAdresse()
    {
        QFETCH(QByteArray, wxxx);
        QFETCH(QByteArray, vorn);
        QFETCH(QByteArray, ersatz);
        QFETCH(QString, mutagen);
        const QByteArray titel = bau::Text23("TPE1", "Interpret") + bau::Text23("TIT2", "Titel");
        const QByteArray album = bau::Text23("TALB", "Album");
        Aufbau a(bau::Id3v2(3, titel + bau::Frame23("WXXX", wxxx) + album, 200) + Audio(2000));
        IndexEintrag e = a.lesen();
        e.Tag_ID3v2_WXXX = QStringLiteral("http://neu.example/");
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
        const QByteArray erwartet
            = vorn + titel + (ersatz.isEmpty() ? bau::Frame23("WXXX", wxxx) : ersatz) + album + QByteArray(1, '\0');
        QCOMPARE(Inhalt(a.pfad).mid(10, erwartet.size()).toHex(' '), erwartet.toHex(' '));
        QCOMPARE(QString(a.lesen().Tag_ID3v2_WXXX), QStringLiteral("http://neu.example/"));
        QVERIFY(a.nochmalGleich());

        const QString& python = Python();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenFrameListe(python, a.pfad, "WXXX"), mutagen);
    }

    // Wer die Bewertung löscht, löscht nur die eigene: der POPM eines anderen
    // Programms bleibt mit Bewertung und Zähler, der eigene trägt 0
    // ("unbekannt") und behält seinen Zähler. Gelesen ist das keine
    // Bewertung, und ein zweites Speichern schreibt nichts.
    void bewertungLoeschen_data()
    {
        QTest::addColumn<QByteArrayList>("vorher");
        QTest::addColumn<QByteArrayList>("nachher");
        QTest::addColumn<QString>("mutagen");
        const QByteArray fremder = bau::Frame23("POPM", QByteArray("a@b.de\0\xC8\0\0\0\x07", 12));
        const QByteArray eigener = bau::Frame23("POPM", QByteArray("email\0\x40\0\0\0\x03", 11));
        const QByteArray eigenerOhne = bau::Frame23("POPM", QByteArray("email\0\0\0\0\0\x03", 11));
        const QByteArray neuerOhne = bau::Frame23("POPM", QByteArray("email\0\0\0\0\0\0", 11));
        const QByteArray titel = bau::Text23("TPE1", "Interpret") + bau::Text23("TIT2", "Titel");
        QTest::newRow("nur ein fremder") << QByteArrayList { titel, fremder }
                                         << QByteArrayList { neuerOhne, titel, fremder } << "a@b.de|200|7\nemail|0|0";
        QTest::newRow("fremder und eigener") << QByteArrayList { titel, fremder, eigener }
                                             << QByteArrayList { titel, fremder, eigenerOhne }
                                             << "a@b.de|200|7\nemail|0|3";
        QTest::newRow("nur eigener") << QByteArrayList { titel, eigener } << QByteArrayList { titel, eigenerOhne }
                                     << "email|0|3";
    }
    void bewertungLoeschen()
    {
        QFETCH(QByteArrayList, vorher);
        QFETCH(QByteArrayList, nachher);
        QFETCH(QString, mutagen);
        Aufbau a(bau::Id3v2(3, vorher.join(), 200) + Audio(2000));
        IndexEintrag e = a.lesen();
        QVERIFY(e.Tag_ID3v2_Qualität != 128);
        e.Tag_ID3v2_Qualität = 128;
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
        const QByteArray erwartet = nachher.join() + QByteArray(1, '\0');
        QCOMPARE(Inhalt(a.pfad).mid(10, erwartet.size()).toHex(' '), erwartet.toHex(' '));
        QCOMPARE(a.lesen().Tag_ID3v2_Qualität, quint8(128));
        QVERIFY(a.nochmalGleich());

        const QString& python = Python();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenFrameListe(python, a.pfad, "POPM"), mutagen);
    }

    // Ein Feld kann aus mehreren Frames bestehen: auch ein Frame, den der
    // Leser nicht lesen kann (verschlüsselt, nicht zu entpacken), gehört zum
    // Feld seiner Kennung, und in einem v2.3-Tag gehört ein TDRC, wie ihn
    // andere Programme auch dort schreiben, zum Jahr. Ein geändertes Feld
    // hält danach einen Frame, ein geleertes keinen, ein unberührtes bleibt
    // Byte für Byte; gelesen zeigt es, was gespeichert wurde, und ein zweites
    // Speichern schreibt nichts. Ein geändertes Jahr behält Tag und Uhrzeit,
    // die daneben standen (aus TDRC als TDAT und TIME), ein geleertes nimmt
    // sie mit.
    void feldAusMehrerenFrames_data()
    {
        QTest::addColumn<QByteArrayList>("vorher");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QByteArrayList>("nachher");
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<QString>("mutagen"); // die Frames von Datum und Album
        const QByteArray titel = bau::Text23("TPE1", "Interpret") + bau::Text23("TIT2", "Titel");
        const QByteArray album = bau::Text23("TALB", "Album");
        // So schreibt mutagen das Jahr in einen v2.3-Tag (v2_version=3).
        const QByteArray tdrc = bau::Frame23("TDRC", bau::Bytes("\0" "2001\0"));
        const QByteArray tyer = bau::Text23("TYER", "2001");
        const QByteArray datum = bau::Frame23("TDRC", bau::Bytes("\0" "2001-05-03"));
        QTest::newRow("TDRC in v2.3, nur das Album geändert: kein TYER dazu")
            << QByteArrayList { titel, tdrc, album } << "TALB" << "Neu"
            << QByteArrayList { titel, tdrc, bau::Text23("TALB", "Neu") } << "2001" << "TALB=Neu\nTDRC=2001";
        QTest::newRow("TDRC in v2.3, Jahr geleert: das Jahr ist fort")
            << QByteArrayList { titel, tdrc, album } << "TYER" << "" << QByteArrayList { titel, album } << ""
            << "TALB=Album";
        QTest::newRow("TDRC in v2.3, Jahr geändert: TYER an seiner Stelle")
            << QByteArrayList { titel, tdrc, album } << "TYER" << "2005"
            << QByteArrayList { titel, bau::Text23("TYER", "2005"), album } << "2005" << "TALB=Album\nTYER=2005";
        QTest::newRow("TYER und TDRC mit Datum, Jahr geleert: beide fort")
            << QByteArrayList { titel, tyer, datum, album } << "TYER" << "" << QByteArrayList { titel, album } << ""
            << "TALB=Album";
        QTest::newRow("TYER und TDRC mit Datum, Jahr geändert: ein Jahr bleibt")
            << QByteArrayList { titel, tyer, datum, album } << "TYER"
            << "2005" << QByteArrayList { titel, bau::Text23("TYER", "2005"), bau::Text23("TDAT", "0305"), album }
            << "2005"
            << "TALB=Album\nTDAT=0305\nTYER=2005";
        // So schreibt mutagen ein ganzes Datum in einen v2.3-Tag.
        const QByteArray zeit = bau::Frame23("TDRC", '\0' + QByteArray("2001-05-06T07:08:09"));
        const QByteArrayList tagUndZeit { bau::Text23("TDAT", "0605"), bau::Text23("TIME", "0708") };
        QTest::newRow("TDRC mit Uhrzeit in v2.3, Jahr geändert: Tag und Uhrzeit bleiben")
            << QByteArrayList { titel, zeit, album } << "TYER"
            << "2024" << QByteArrayList { titel, bau::Text23("TYER", "2024") } + tagUndZeit + QByteArrayList { album }
            << "2024"
            << "TALB=Album\nTDAT=0605\nTIME=0708\nTYER=2024";
        QTest::newRow("TYER und TDRC mit Uhrzeit, Jahr geändert: Tag und Uhrzeit bleiben")
            << QByteArrayList { titel, tyer, zeit, album } << "TYER"
            << "2024" << QByteArrayList { titel, bau::Text23("TYER", "2024") } + tagUndZeit + QByteArrayList { album }
            << "2024"
            << "TALB=Album\nTDAT=0605\nTIME=0708\nTYER=2024";
        QTest::newRow("TDRC mit Uhrzeit, nur das Album geändert: nichts dazu")
            << QByteArrayList { titel, zeit, album } << "TALB"
            << "Neu" << QByteArrayList { titel, zeit, bau::Text23("TALB", "Neu") } << "2001"
            << "TALB=Neu\nTDRC=2001-05-06 07:08:09";
        QTest::newRow("TDRC mit Uhrzeit neben TDAT, Jahr geändert: das TDAT bleibt, kein zweites, die Uhrzeit dazu")
            << QByteArrayList { titel, zeit, bau::Text23("TDAT", "0101"), album } << "TYER"
            << "2024"
            << QByteArrayList { titel, bau::Text23("TYER", "2024"), bau::Text23("TIME", "0708"),
                   bau::Text23("TDAT", "0101"), album }
            << "2024"
            << "TALB=Album\nTDAT=0101\nTIME=0708\nTYER=2024";
        QTest::newRow("TYER, TDAT und TIME, Jahr geändert: Tag und Uhrzeit bleiben, wie sie sind")
            << QByteArrayList { titel, tyer } + tagUndZeit + QByteArrayList { album } << "TYER"
            << "2024" << QByteArrayList { titel, bau::Text23("TYER", "2024") } + tagUndZeit + QByteArrayList { album }
            << "2024"
            << "TALB=Album\nTDAT=0605\nTIME=0708\nTYER=2024";
        QTest::newRow("TYER, TDAT und TIME, Jahr geleert: alle fort")
            << QByteArrayList { titel, tyer } + tagUndZeit + QByteArrayList { album } << "TYER"
            << "" << QByteArrayList { titel, album } << ""
            << "TALB=Album";
        QTest::newRow("verschlüsseltes Album neben einem lesbaren: ein TALB bleibt")
            << QByteArrayList { titel, bau::Frame23("TALB", bau::Bytes("\x80" "geheim"), 0x40), album } << "TALB"
            << "Neu" << QByteArrayList { titel, bau::Text23("TALB", "Neu") } << "" << "TALB=Neu";
        QTest::newRow("Album, das sich nicht entpacken lässt, neben einem lesbaren: ein TALB bleibt")
            << QByteArrayList { titel, album, bau::Frame23("TALB", bau::Bytes("\0\0\0\x06xyz"), 0x80) } << "TALB"
            << "Neu" << QByteArrayList { titel, bau::Text23("TALB", "Neu") } << "" << "TALB=Neu";
    }
    void feldAusMehrerenFrames()
    {
        QFETCH(QByteArrayList, vorher);
        QFETCH(QString, feld);
        QFETCH(QString, wert);
        QFETCH(QByteArrayList, nachher);
        QFETCH(QString, jahr);
        QFETCH(QString, mutagen);
        Aufbau a(bau::Id3v2(3, vorher.join(), 200) + Audio(2000));
        IndexText IndexEintrag::*const glied = Id3v2Glied(feld.toLatin1());
        const IndexEintrag geladen = a.lesen();
        IndexEintrag e = geladen;
        e.*glied = wert;
        QString meldung;
        QVERIFY2(a.schreiben(e, { &geladen, {} }, meldung), qPrintable(meldung));
        const QByteArray erwartet = nachher.join() + QByteArray(1, '\0');
        QCOMPARE(Inhalt(a.pfad).mid(10, erwartet.size()).toHex(' '), erwartet.toHex(' '));
        QCOMPARE(Inhalt(a.pfad).right(2000), Audio(2000));
        const IndexEintrag r = a.lesen();
        QCOMPARE(QString(r.*glied), wert);
        QCOMPARE(QString(r.Tag_ID3v2_TYER), jahr);
        QVERIFY(a.nochmalGleich());

        const QString& python = Python();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenTexte(python, a.pfad, { "TALB", "TYER", "TDRC", "TDAT", "TIME" }), mutagen);
    }

    // Tag und Uhrzeit neben einem geänderten Jahr: was der Tag schon in TDAT
    // oder TIME führt, bleibt, wie es ist; was fehlt, kommt aus dem Datum
    // (TDRC), soweit es das hat. In einem v2.3-Tag ersetzt das neue Jahr den
    // TDRC, in einem v2.4-Tag wird der TDRC Jahr, TDAT und TIME.
    void tagUndZeitZumGeaendertenJahr_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArrayList>("vorher");
        QTest::addColumn<QByteArrayList>("nachher");
        QTest::addColumn<QString>("mutagen"); // die Frames von Jahr, Datum, Tag und Uhrzeit
        const QByteArray titel = bau::Text23("TPE1", "Interpret") + bau::Text23("TIT2", "Titel");
        const QByteArray album = bau::Text23("TALB", "Album");
        const QByteArray jahr = bau::Text23("TYER", "2024");
        const auto tdrc = [](const char* datum) { return bau::Frame23("TDRC", '\0' + QByteArray(datum)); };
        const QByteArray tdat = bau::Text23("TDAT", "0605"), time = bau::Text23("TIME", "0708");
        QTest::newRow("v2.3, TDRC mit Uhrzeit neben TDAT: die Uhrzeit kommt dazu")
            << 3 << QByteArrayList { titel, tdrc("2001-05-06T07:08"), tdat, album }
            << QByteArrayList { titel, jahr, time, tdat, album } << "TDAT=0605\nTIME=0708\nTYER=2024";
        QTest::newRow("v2.3, TDRC mit Uhrzeit neben TIME: der Tag kommt dazu")
            << 3 << QByteArrayList { titel, tdrc("2001-05-06T07:08"), bau::Text23("TIME", "2359"), album }
            << QByteArrayList { titel, jahr, tdat, bau::Text23("TIME", "2359"), album }
            << "TDAT=0605\nTIME=2359\nTYER=2024";
        QTest::newRow("v2.3, TDRC nur mit Datum neben TIME: der Tag kommt dazu")
            << 3 << QByteArrayList { titel, tdrc("2001-05-06"), time, album }
            << QByteArrayList { titel, jahr, tdat, time, album } << "TDAT=0605\nTIME=0708\nTYER=2024";
        QTest::newRow("v2.3, TDRC nur mit Datum neben TDAT: nichts dazu")
            << 3 << QByteArrayList { titel, tdrc("2001-05-06"), tdat, album }
            << QByteArrayList { titel, jahr, tdat, album } << "TDAT=0605\nTYER=2024";
        const QByteArray titel24 = bau::Frame24("TPE1", bau::Bytes("\0Interpret")) + bau::Frame24("TIT2", bau::Bytes("\0Titel"));
        const QByteArray tdrc24 = bau::Frame24("TDRC", bau::Bytes("\0" "2001-05-06T07:08"));
        QTest::newRow("v2.4, TDRC mit Uhrzeit: Tag und Uhrzeit")
            << 4 << QByteArrayList { titel24, tdrc24, bau::Frame24("TALB", bau::Bytes("\0Album")) }
            << QByteArrayList { jahr, tdat, time, titel, album } << "TDAT=0605\nTIME=0708\nTYER=2024";
        QTest::newRow("v2.4, TDRC mit Uhrzeit neben einem TDAT: die Uhrzeit, kein zweites TDAT")
            << 4 << QByteArrayList { titel24, tdrc24, bau::Frame24("TDAT", bau::Bytes("\0" "0101")), bau::Frame24("TALB", bau::Bytes("\0Album")) }
            << QByteArrayList { jahr, time, titel, bau::Text23("TDAT", "0101"), album }
            << "TDAT=0101\nTIME=0708\nTYER=2024";
    }
    void tagUndZeitZumGeaendertenJahr()
    {
        QFETCH(int, version);
        QFETCH(QByteArrayList, vorher);
        QFETCH(QByteArrayList, nachher);
        QFETCH(QString, mutagen);
        Aufbau a(bau::Id3v2(version, vorher.join(), 200) + Audio(2000));
        const IndexEintrag geladen = a.lesen();
        QCOMPARE(QString(geladen.Tag_ID3v2_TYER), QStringLiteral("2001"));
        IndexEintrag e = geladen;
        e.Tag_ID3v2_TYER = QStringLiteral("2024");
        QString meldung;
        QVERIFY2(a.schreiben(e, { &geladen, {} }, meldung), qPrintable(meldung));
        const QByteArray erwartet = nachher.join() + QByteArray(1, '\0');
        QCOMPARE(Inhalt(a.pfad).mid(10, erwartet.size()).toHex(' '), erwartet.toHex(' '));
        QCOMPARE(QString(a.lesen().Tag_ID3v2_TYER), QStringLiteral("2024"));
        QVERIFY(a.nochmalGleich());

        const QString& python = Python();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenTexte(python, a.pfad, { "TYER", "TDRC", "TDAT", "TIME" }), mutagen);
    }

    // Geändert ist, was der Benutzer gegenüber dem Geladenen änderte: ein
    // Feld, das ein anderes Programm seitdem änderte, bleibt, wie die Datei
    // es jetzt hat. Ohne Geladenes zählt der Vergleich mit der Datei.
    void nurGeaendertesGegenGeladen_data()
    {
        QTest::addColumn<bool>("mitGeladenem");
        QTest::addColumn<QString>("album");
        QTest::newRow("mit Geladenem: das Album des anderen bleibt") << true << "Album B";
        QTest::newRow("ohne: der Eintrag gilt ganz") << false << "Album A";
    }
    void nurGeaendertesGegenGeladen()
    {
        QFETCH(bool, mitGeladenem);
        QFETCH(QString, album);
        const QByteArray audio = Audio(2000);
        Aufbau a(bau::Id3v2(3, bau::Text23("TIT2", "Alt") + bau::Text23("TALB", "Album A"), 200) + audio);
        const IndexEintrag geladen = a.lesen();
        QVERIFY(
            Anlegen(a.pfad, bau::Id3v2(3, bau::Text23("TIT2", "Alt") + bau::Text23("TALB", "Album B"), 200) + audio));
        IndexEintrag e = geladen;
        e.Tag_ID3v2_TIT2 = QStringLiteral("Neu");
        QString meldung;
        QVERIFY2(mitGeladenem ? a.schreiben(e, { &geladen, {} }, meldung) : a.schreiben(e, meldung), qPrintable(meldung));
        const IndexEintrag r = a.lesen();
        QCOMPARE(QString(r.Tag_ID3v2_TIT2), QStringLiteral("Neu"));
        QCOMPARE(QString(r.Tag_ID3v2_TALB), album);
        QCOMPARE(Inhalt(a.pfad).right(2000), audio);
    }

    // Der Hinweis auf das Programm kommt nur in ein Feld, zu dem die Datei
    // keinen Frame hat; auch einer, den der Leser nicht lesen kann
    // (verschlüsselt), ist da und bleibt Byte für Byte.
    void hinweisNurOhneFrame_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QByteArray>("frame"); // leer: die Datei hat keinen
        QTest::addColumn<QByteArray>("vorn");
        const QByteArray tsse = bau::Frame23("TSSE", QByteArray("\x80" "geheim!!", 9), 0x40);
        const QByteArray comm = bau::Frame23("COMM", QByteArray("\x80" "geheimer Kommentar", 19), 0x40);
        QTest::newRow("verschlüsseltes TSSE bleibt") << "TSSE" << tsse << QByteArray();
        QTest::newRow("ohne TSSE kommt der Hinweis") << "TSSE" << QByteArray() << bau::Text23("TSSE", "tabulon");
        QTest::newRow("verschlüsselter COMM: kein Hinweis daneben") << "COMM" << comm << QByteArray();
        QTest::newRow("ohne COMM kommt der Hinweis")
            << "COMM" << QByteArray() << bau::Frame23("COMM", QByteArray("\0eng\0tabulon", 12));
    }
    void hinweisNurOhneFrame()
    {
        QFETCH(QString, feld);
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, vorn);
        const QByteArray titel = bau::Text23("TPE1", "Interpret") + bau::Text23("TIT2", "Titel");
        Aufbau a(bau::Id3v2(3, titel + frame, 200) + Audio(2000));
        const IndexEintrag geladen = a.lesen();
        IndexText IndexEintrag::*glied = feld == u"COMM" ? &IndexEintrag::Tag_ID3v2_COMM : &IndexEintrag::Tag_ID3v2_TSSE;
        QCOMPARE(QString(geladen.*glied), QString());
        IndexEintrag e = geladen;
        e.*glied = QStringLiteral("tabulon");
        QString meldung;
        QVERIFY2(a.schreiben(e, { &geladen, { glied } }, meldung), qPrintable(meldung));
        const QByteArray erwartet = vorn + titel + frame + QByteArray(1, '\0');
        QCOMPARE(Inhalt(a.pfad).mid(10, erwartet.size()).toHex(' '), erwartet.toHex(' '));
        QCOMPARE(Inhalt(a.pfad).count(feld.toLatin1()), 1);
    }
};

QTEST_GUILESS_MAIN(tst_Id3v2Felder)
#include "tst_Id3v2Felder.moc"
