// Die Frames eines v2.4-Tags (und ganz entsynchronisierter v2.2- und
// v2.3-Tags), wie der v2.3-Schreiber sie übernimmt: Byte für Byte in v2.3-Form,
// mit demselben Inhalt für mutagen und für den Leser, und ein zweites
// Speichern findet nichts mehr zu ändern.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "common/Einstellungen.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"

#include <QtTest>

using namespace schreiben;

namespace {

// Ein Text, wie v2.3 ihn nach dem Umschreiben führt: UTF-16 mit
// Byte-Order-Mark und Endzeichen.
QByteArray V23Text(const QString& text)
{
    return bau::Utf16(text, false, true) + QByteArray(2, '\0');
}

const QByteArray ende1(1, '\0');
const QByteArray ende2(2, '\0');

// zlib-Daten ohne die vier Bytes Länge, die qCompress davorsetzt.
QByteArray Zlib(const QByteArray& daten)
{
    return qCompress(daten).mid(4);
}

// Ein v2.4-Frame, dessen Inhalt entsynchronisiert ist (für ein Tag, dessen
// Kopf das ansagt, oder einen Frame mit eigenem Flag).
QByteArray Frame24S(const char* id, const QByteArray& inhalt, quint8 flags = 0)
{
    return bau::Frame24(id, bau::Synchronisieren(inhalt), flags);
}

// Titel und Interpret vorn in jedem Tag: so baut der Schreiber keinen der
// beiden neu, die ein Tag immer hat.
QByteArray Anfang(int version)
{
    if (version == 2)
        return bau::Frame22("TT2", QByteArray("\0Titel", 6)) + bau::Frame22("TP1", QByteArray("\0Wer", 4));
    const auto frame = version == 4 ? bau::Frame24 : bau::Frame23;
    return frame("TIT2", QByteArray("\0Titel", 6), 0) + frame("TPE1", QByteArray("\0Wer", 4), 0);
}
const QByteArray anfang23 = bau::Text23("TIT2", "Titel") + bau::Text23("TPE1", "Wer");

using Aufbau = Id3v2Datei;

// Der Python mit mutagen, einmal gesucht.
const QString& Python()
{
    static const QString python = PythonMitMutagen();
    return python;
}

// Jeder Frame des Tags, wie mutagen ihn versteht (ohne seine Kodierung), eine
// Zeile je Frame, sortiert. Ein v2.3-Tag bringt mutagen dabei in die Form von
// v2.4 (TYER, TDAT und TIME werden TDRC, IPLS wird TIPL).
QString MutagenFrames(const QString& python, const QString& pfad)
{
    return PythonAusgabe(python,
        QStringLiteral("import sys\n"
                       "from mutagen.id3 import ID3\n"
                       "t = ID3(sys.argv[1])\n"
                       "def werte(f):\n"
                       "    return [(s.name, getattr(f, s.name, None)) for s in f._framespec + f._optionalspec\n"
                       "            if s.name != 'encoding']\n"
                       "print('\\n'.join(sorted(f.FrameID + ' ' + repr(werte(f)) for f in t.values())))\n"),
        { pfad });
}

// Speichert ein zweites Mal, was der Leser jetzt liest: an Ort und Stelle
// bleibt jedes Byte, und geschrieben wird nichts.
void ZweitesSpeichernÄndertNichts(Aufbau& a)
{
    const QByteArray vorher = Inhalt(a.pfad);
    int geschrieben = 0;
    TagSchreibenMit mit;
    mit.nachlesen = [&](Bytequelle&, const DateiStand&) { ++geschrieben; };
    QString meldung;
    QVERIFY2(a.schreiben(a.lesen(), meldung, mit), qPrintable(meldung));
    QCOMPARE(geschrieben, 0);
    QVERIFY(Inhalt(a.pfad) == vorher);
}

} // namespace

class tst_Id3v2Umwandeln : public QObject {
    Q_OBJECT

private slots:
    // Jeder Fall: ein Tag aus Titel, Interpret und den Frames der Zeile. Nach
    // dem Speichern stehen genau die erwarteten v2.3-Frames da, der Leser und
    // mutagen lesen, was sie vorher lasen (ohne die Frames, die v2.3 nicht
    // halten kann), und ein zweites Speichern schreibt nichts.
    void umwandeln_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<quint8>("tagFlags");
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<QByteArray>("erwartet");
        QTest::addColumn<QStringList>("wegfallend");

        // Entsynchronisation im Tag-Kopf gilt für jeden Frame: Ä in UTF-16
        // (FF FE C4 00) steht als FF 00 FE C4 00 im Tag.
        const QByteArray ä("\x01\xFF\xFE\xC4\0", 5);
        const QByteArray bild
            = QByteArray("\0image/jpeg\0\x03\0\xFF\xD8\xFF\xE0\0\x10JFIF\0", 25) + QByteArray(40, 'j');
        const QByteArray priv("Besitzer\0\xFF\xE0\xFF\0\xFF", 14);
        QTest::newRow("Kopf entsynchronisiert: Text, Bild, PRIV")
            << 4 << quint8(0x80)
            << Frame24S("TALB", ä) + Frame24S("APIC", bild) + Frame24S("PRIV", priv) + Frame24S("TPE2", ä)
            << anfang23 + bau::Frame23("TALB", ä) + bau::Frame23("APIC", bild) + bau::Frame23("PRIV", priv)
                + bau::Frame23("TPE2", ä)
            << QStringList();
        // Kopf und Frame sagen es beide: einmal rückgängig gemacht, nicht zweimal.
        const QByteArray ff00("o\0\xFF\0", 4);
        QTest::newRow("Kopf und Frame entsynchronisiert, mit Datenlänge")
            << 4 << quint8(0x80)
            << Frame24S("PRIV", ff00, 0x02) + bau::Frame24("TALB", bau::Syncsafe(5) + bau::Synchronisieren(ä), 0x03)
            << anfang23 + bau::Frame23("PRIV", ff00) + bau::Frame23("TALB", ä) << QStringList();
        // v2.3 und v2.2 entsynchronisieren das ganze Tag; der Leser macht es
        // vor dem Zerlegen rückgängig, auch für die rohen Frames.
        QTest::newRow("v2.3 ganz entsynchronisiert")
            << 3 << quint8(0x80) << bau::Synchronisieren(bau::Frame23("TALB", ä) + bau::Frame23("PRIV", priv))
            << anfang23 + bau::Frame23("TALB", ä) + bau::Frame23("PRIV", priv) << QStringList();
        QTest::newRow("v2.2 ganz entsynchronisiert")
            << 2 << quint8(0x80)
            << bau::Synchronisieren(bau::Frame22("TAL", ä) + bau::Frame22("PIC", bild.left(1) + "JPG" + bild.mid(12)))
            << anfang23 + bau::Frame23("TALB", ä) + bau::Frame23("APIC", bild) << QStringList();

        // UTF-8 (3) und UTF-16BE (2) werden UTF-16 mit Byte-Order-Mark; alles
        // andere im Frame bleibt Byte für Byte.
        const QString dä = QStringLiteral("dä.txt");
        QTest::newRow("GEOB UTF-8") << 4 << quint8(0)
                                    << bau::Frame24("GEOB",
                                           bau::Bytes("\x03text/plain\0") + dä.toUtf8() + ende1
                                               + bau::Bytes("Notiz\0OBJ\0\xFF"))
                                    << anfang23
                + bau::Frame23(
                    "GEOB", bau::Bytes("\x01text/plain\0") + V23Text(dä) + V23Text("Notiz") + bau::Bytes("OBJ\0\xFF"))
                                    << QStringList();
        QTest::newRow("GEOB UTF-16BE") << 4 << quint8(0)
                                       << bau::Frame24("GEOB",
                                              bau::Bytes("\x02text/plain\0") + bau::Utf16(dä, true, false) + ende2
                                                  + ende2 + "OBJ")
                                       << anfang23
                + bau::Frame23("GEOB", bau::Bytes("\x01text/plain\0") + V23Text(dä) + V23Text("") + "OBJ")
                                       << QStringList();
        const QByteArray zeit1("\0\0\0\x10", 4), zeit2("\0\0\x01\0", 4);
        QTest::newRow("SYLT UTF-8") << 4 << quint8(0)
                                    << bau::Frame24("SYLT",
                                           bau::Bytes("\x03"
                                                      "deu\x02\x01")
                                               + QString("Sätze").toUtf8() + ende1 + bau::Bytes("la\0") + zeit1
                                               + QString("lü").toUtf8() + ende1 + zeit2)
                                    << anfang23
                + bau::Frame23("SYLT",
                    bau::Bytes("\x01"
                               "deu\x02\x01")
                        + V23Text("Sätze") + V23Text("la") + zeit1 + V23Text("lü") + zeit2)
                                    << QStringList();
        QTest::newRow("SYLT UTF-16BE") << 4 << quint8(0)
                                       << bau::Frame24("SYLT",
                                              bau::Bytes("\x02"
                                                         "eng\x02\x01")
                                                  + ende2 + bau::Utf16("Ω", true, false) + ende2 + zeit1)
                                       << anfang23
                + bau::Frame23("SYLT",
                    bau::Bytes("\x01"
                               "eng\x02\x01")
                        + V23Text("") + V23Text("Ω") + zeit1)
                                       << QStringList();
        QTest::newRow("USER UTF-16BE") << 4 << quint8(0)
                                       << bau::Frame24("USER",
                                              "\x02"
                                              "deu"
                                                  + bau::Utf16("Nur für mich", true, false))
                                       << anfang23
                + bau::Frame23("USER",
                    "\x01"
                    "deu"
                        + bau::Utf16("Nur für mich", false, true))
                                       << QStringList();
        QTest::newRow("OWNE UTF-8") << 4 << quint8(0)
                                    << bau::Frame24("OWNE",
                                           bau::Bytes("\x03"
                                                      "EUR1.00\0"
                                                      "20240101")
                                               + QString("Händler").toUtf8())
                                    << anfang23
                + bau::Frame23("OWNE",
                    bau::Bytes("\x01"
                               "EUR1.00\0"
                               "20240101")
                        + bau::Utf16("Händler", false, true))
                                    << QStringList();
        QTest::newRow("COMR UTF-16BE") << 4 << quint8(0)
                                       << bau::Frame24("COMR",
                                              bau::Bytes("\x02"
                                                         "EUR1\0"
                                                         "20241231"
                                                         "http://x\0\x03")
                                                  + bau::Utf16("Verkäufer", true, false) + ende2
                                                  + bau::Utf16("Platte", true, false) + ende2
                                                  + bau::Bytes("image/png\0PNG"))
                                       << anfang23
                + bau::Frame23("COMR",
                    bau::Bytes("\x01"
                               "EUR1\0"
                               "20241231"
                               "http://x\0\x03")
                        + V23Text("Verkäufer") + V23Text("Platte") + bau::Bytes("image/png\0PNG"))
                                       << QStringList();
        QTest::newRow("TIPL UTF-8 allein wird IPLS")
            << 4 << quint8(0) << bau::Frame24("TIPL", bau::Bytes("\x03Mix\0") + QString("Jörg").toUtf8())
            << anfang23 + bau::Frame23("IPLS", "\x01" + V23Text("Mix") + bau::Utf16("Jörg", false, true))
            << QStringList();

        // Gepackt: was das Umschreiben nicht ändert, bleibt gepackt, mit der
        // v2.3-Kompression und der entpackten Größe; was es ändert, wird
        // ungepackt geschrieben. Ein gepacktes Datum gibt TYER, TDAT, TIME.
        const QByteArray privDaten = QByteArray("Besitzer\0", 9) + QByteArray(300, 'p');
        const QByteArray privZ = Zlib(privDaten);
        QTest::newRow("gepackter PRIV bleibt gepackt")
            << 4 << quint8(0) << bau::Frame24("PRIV", bau::Syncsafe(309) + privZ, 0x09)
            << anfang23 + bau::Frame23("PRIV", bau::GroßEndian(309) + privZ, 0x80) << QStringList();
        QTest::newRow("gepackt im entsynchronisierten Tag")
            << 4 << quint8(0x80) << Frame24S("PRIV", bau::Syncsafe(309) + privZ, 0x09)
            << anfang23 + bau::Frame23("PRIV", bau::GroßEndian(309) + privZ, 0x80) << QStringList();
        const QByteArray albumZ = Zlib(QByteArray("\0Album", 6));
        QTest::newRow("gepacktes Album in ISO-8859-1 bleibt gepackt")
            << 4 << quint8(0) << bau::Frame24("TALB", bau::Syncsafe(6) + albumZ, 0x09)
            << anfang23 + bau::Frame23("TALB", bau::GroßEndian(6) + albumZ, 0x80) << QStringList();
        QTest::newRow("gepacktes Album in UTF-8 wird UTF-16, ungepackt")
            << 4 << quint8(0) << bau::Frame24("TALB", bau::Syncsafe(3) + Zlib("\x03\xC3\x84"), 0x09)
            << anfang23 + bau::Frame23("TALB", ä) << QStringList();
        const QByteArray datum("\x00"
                               "1999-05-03T10:20:00",
            20);
        QTest::newRow("gepacktes Aufnahmedatum")
            << 4 << quint8(0) << bau::Frame24("TDRC", bau::Syncsafe(20) + Zlib(datum), 0x09)
            << bau::Text23("TYER", "1999") + bau::Text23("TDAT", "0305") + bau::Text23("TIME", "1020") + anfang23
            << QStringList();
        const QByteArray kaputt("\x78\x9C\x01\x02\x03", 5);
        QTest::newRow("gepackt, lässt sich nicht entpacken: bleibt, wie es ist")
            << 4 << quint8(0) << bau::Frame24("PRIV", bau::Syncsafe(40) + kaputt, 0x09)
            << anfang23 + bau::Frame23("PRIV", bau::GroßEndian(40) + kaputt, 0x80) << QStringList();

        // Verschlüsselt: Methode und Daten bleiben; die Zusätze in der
        // Reihenfolge von v2.3 (entpackte Größe, Methode, Gruppe).
        QTest::newRow("verschlüsselt") << 4 << quint8(0) << bau::Frame24("PRIV", "\x80geheim", 0x04)
                                       << anfang23 + bau::Frame23("PRIV", "\x80geheim", 0x40) << QStringList();
        QTest::newRow("verschlüsseltes Album: bleibt, das Feld leer")
            << 4 << quint8(0) << bau::Frame24("TALB", "\x81geheim", 0x04)
            << anfang23 + bau::Frame23("TALB", "\x81geheim", 0x40) << QStringList();
        QTest::newRow("Gruppe, Methode, Datenlänge, gepackt")
            << 4 << quint8(0) << bau::Frame24("PRIV", "\x90\x81" + bau::Syncsafe(200) + "geheim", 0x4D)
            << anfang23
                + bau::Frame23("PRIV",
                    bau::GroßEndian(200)
                        + "\x81\x90"
                          "geheim",
                    0xE0)
            << QStringList();
        QTest::newRow("Gruppe allein") << 4 << quint8(0) << bau::Frame24("PRIV", QByteArray("\x90o\0d", 4), 0x40)
                                       << anfang23 + bau::Frame23("PRIV", QByteArray("\x90o\0d", 4), 0x20)
                                       << QStringList();

        // Frames, die nur v2.4 kennt, kommen nicht in ein v2.3-Tag.
        QTest::newRow("v2.4-eigene Frames fallen weg")
            << 4 << quint8(0)
            << bau::Frame24("SEEK", QByteArray("\0\0\x01\0", 4)) + bau::Frame24("TSOP", QByteArray("\0Wer, Der", 9))
                + bau::Frame24("TDRL",
                    QByteArray("\0"
                               "2001",
                        5))
                + bau::Frame24("TDOR",
                    QByteArray("\0"
                               "1998",
                        5))
            << anfang23 + bau::Text23("TORY", "1998") << QStringList { "SEEK", "TSOP", "TDRL" };
    }
    void umwandeln()
    {
        QFETCH(int, version);
        QFETCH(quint8, tagFlags);
        QFETCH(QByteArray, frames);
        QFETCH(QByteArray, erwartet);
        QFETCH(QStringList, wegfallend);
        const QByteArray audio = Audio(2000, 3);
        Aufbau a(bau::Id3v2(version, Anfang(version) + frames, 300, tagFlags) + audio);
        const QString& python = Python();
        QString vorher = python.isEmpty() ? QString() : MutagenFrames(python, a.pfad);
        const IndexEintrag e = a.lesen();
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));

        const QByteArray datei = Inhalt(a.pfad);
        QCOMPARE(datei.left(6), QByteArray("ID3\x03\0\0", 6));
        QCOMPARE(datei.mid(10, erwartet.size()).toHex(' '), erwartet.toHex(' '));
        qint32 größe = 0;
        QVERIFY(Mp3TAGLesenV2GrößeLesen(datei.mid(6, 4), größe, false));
        QCOMPARE(datei.mid(10 + erwartet.size(), größe - erwartet.size()), QByteArray(größe - erwartet.size(), '\0'));
        QCOMPARE(datei.mid(10 + größe), audio);

        // Der Leser liest aus dem neuen Tag, was er aus dem alten las.
        const IndexEintrag r = a.lesen();
        for (const Id3v2Zuordnung& g : Id3v2Glieder())
            QCOMPARE(r.*g.glied, e.*g.glied);
        QCOMPARE(r.Tag_ID3v2_Qualität, e.Tag_ID3v2_Qualität);
        ZweitesSpeichernÄndertNichts(a);
        if (QTest::currentTestFailed())
            return;

        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QStringList zeilen = vorher.split(u'\n');
        for (const QString& kennung : wegfallend) {
            const qsizetype anzahl = zeilen.size();
            zeilen.removeIf([&](const QString& z) { return z.startsWith(kennung + u' '); });
            QVERIFY2(zeilen.size() < anzahl, qPrintable(kennung + " fehlt schon vorher:\n" + vorher));
        }
        QCOMPARE(MutagenFrames(python, a.pfad), zeilen.join(u'\n'));
    }

    // TIPL und TMCL werden ein IPLS an der Stelle des ersten: v2.3 hat nur
    // eines für beide Listen. Für mutagen hält es die Paare beider Listen in
    // ihrer Reihenfolge; in ISO-8859-1, wenn beide so standen, sonst in UTF-16.
    void beteiligteInEinemIpls_data()
    {
        QTest::addColumn<QByteArray>("erste"); // TIPL
        QTest::addColumn<QByteArray>("zweite"); // TMCL
        QTest::addColumn<bool>("tmclZuerst");
        QTest::addColumn<QByteArray>("ipls");
        QTest::newRow("beide ISO-8859-1") << bau::Bytes("\0Produzent\0Ann\0Mix\0B\xF6") << bau::Bytes("\0Gitarre\0Cy")
                                          << false << bau::Bytes("\0Produzent\0Ann\0Mix\0B\xF6\0Gitarre\0Cy\0");
        QTest::newRow("UTF-8 und UTF-16BE")
            << bau::Bytes("\x03Produzent\0") + QString("Jörg").toUtf8()
            << "\x02" + bau::Utf16("Gitarre", true, false) + ende2 + bau::Utf16("Ωmega", true, false) << false
            << "\x01" + V23Text("Produzent") + V23Text("Jörg") + V23Text("Gitarre") + V23Text("Ωmega");
        QTest::newRow("ISO-8859-1 und UTF-16 mit BOM, TMCL zuerst")
            << bau::Bytes("\0Mix\0Bo\0")
            << "\x01" + bau::Utf16("Bass", false, true) + ende2 + bau::Utf16("Dé", false, true) << true
            << "\x01" + V23Text("Bass") + V23Text("Dé") + V23Text("Mix") + V23Text("Bo");
        QTest::newRow("UTF-16BE und ISO-8859-1")
            << "\x02" + bau::Utf16("Mix", true, false) + ende2 + bau::Utf16("Ω", true, false)
            << bau::Bytes("\0Bass\0Cy") << false
            << "\x01" + V23Text("Mix") + V23Text("Ω") + V23Text("Bass") + V23Text("Cy");
        QTest::newRow("ungerade Zahl: die letzte Rolle ohne Namen") << bau::Bytes("\0Mix\0Bo\0Master")
                                                                    << bau::Bytes("\x03"
                                                                                  "Bass\0Cy")
                                                                    << false
                                                                    << "\x01" + V23Text("Mix") + V23Text("Bo")
                + V23Text("Master") + V23Text("") + V23Text("Bass") + V23Text("Cy");
    }
    void beteiligteInEinemIpls()
    {
        QFETCH(QByteArray, erste);
        QFETCH(QByteArray, zweite);
        QFETCH(bool, tmclZuerst);
        QFETCH(QByteArray, ipls);
        const QByteArray tipl = bau::Frame24("TIPL", erste), tmcl = bau::Frame24("TMCL", zweite);
        const QByteArray dazwischen = bau::Frame24("TPE2", QByteArray("\0Band", 5));
        Aufbau a(bau::Id3v2(4, Anfang(4) + (tmclZuerst ? tmcl : tipl) + dazwischen + (tmclZuerst ? tipl : tmcl), 300)
            + Audio(2000, 4));
        const QString& python = Python();
        // Die Paare beider Listen in Tag-Reihenfolge, wie mutagen sie liest.
        const char* paare
            = "import sys\n"
              "from mutagen.id3 import ID3\n"
              "t = ID3(sys.argv[1], translate=False)\n"
              "print(repr([p for f in t.values() if f.FrameID in ('TIPL', 'TMCL', 'IPLS') for p in f.people]))\n";
        const QString vorher = python.isEmpty() ? QString() : PythonAusgabe(python, paare, { a.pfad });
        QString meldung;
        QVERIFY2(a.schreiben(a.lesen(), meldung), qPrintable(meldung));
        const QByteArray erwartet = anfang23 + bau::Frame23("IPLS", ipls) + bau::Text23("TPE2", "Band");
        const QByteArray datei = Inhalt(a.pfad);
        QCOMPARE(datei.mid(10, erwartet.size() + 1).toHex(' '), (erwartet + '\0').toHex(' '));
        ZweitesSpeichernÄndertNichts(a);
        if (QTest::currentTestFailed())
            return;

        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QVERIFY2(vorher.count(u'[') > 2, qPrintable(vorher));
        QCOMPARE(PythonAusgabe(python, paare, { a.pfad }), vorher);
    }
};

QTEST_GUILESS_MAIN(tst_Id3v2Umwandeln)
#include "tst_Id3v2Umwandeln.moc"
