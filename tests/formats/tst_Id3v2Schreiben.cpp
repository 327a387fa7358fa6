// Der ID3v2.3-Schreiber: Köpfe und Frames Byte für Byte, an Ort und Stelle
// oder neu geschrieben mit Padding, aufbewahrte Frames, und dass Geschriebenes
// wieder so gelesen wird, auch von mutagen.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/TagEditorZustand.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/JournalEintrag.h"
#include "formats/Medien.h"
#include "formats/SicherSchreiben.h"
#include "support/TestUmgebung.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>

using namespace schreiben;

namespace {

QByteArray Audio(qint64 länge)
{
    return schreiben::Audio(länge, 5);
}

// Ein Eintrag mit Interpret und Titel, ohne Bewertung und aufbewahrte Frames.
IndexEintrag Eintrag(const QString& interpret, const QString& titel)
{
    IndexEintrag e;
    e.Tag_ID3v2_TPE1 = interpret;
    e.Tag_ID3v2_TIT2 = titel;
    e.Tag_ID3v2_Qualität = 128;
    return e;
}

// Frames von genau c Bytes: TPE1 leer (11) und TIT2 mit c - 22 Zeichen.
IndexEintrag EintragMitFrameLänge(int c)
{
    return Eintrag(QString(), QString(c - 22, 't'));
}

// Ein Tag, wie andere Programme ihn schreiben: drei COMM (der Text des
// Benutzers ohne Beschreibung, Lautheitsdaten mit Beschreibung, eine deutsche
// Notiz), mehrere Interpreten und Genres, der POPM eines anderen Programms mit
// Zähler, ein PCNT von 300, ein Album mit Leerzeichen am Ende, TXXX, zwei
// USLT und ein Bild. v2.4 trennt Mehrfachwerte mit Endzeichen und schreibt
// UTF-8, v2.3 UTF-16.
QList<QByteArray> FremdeFrames(int version)
{
    const auto frame = [&](const char* id, const QByteArray& inhalt) {
        return version == 4 ? bau::Frame24(id, inhalt) : bau::Frame23(id, inhalt);
    };
    const QByteArray interpreten = version == 4
        ? QByteArray("\x03" "Artist A\0Artist B", 18)
        : "\x01" + bau::Utf16("Artist A", false, true) + QByteArray(2, '\0') + bau::Utf16("Artist B", false, true);
    const QByteArray notiz = version == 4
        ? QByteArray("\x03" "deuNotiz\0Text der Notiz", 25)
        : "\x01" "deu" + bau::Utf16("Notiz", false, true) + QByteArray(2, '\0')
            + bau::Utf16("Text der Notiz", false, true);
    return { frame("TIT2", QByteArray("\0Alter Titel", 12)), frame("TPE1", interpreten),
        frame("TCON", QByteArray("\0Rock\0Pop", 9)), frame("TALB", QByteArray("\0Album mit Blank ", 17)),
        frame("COMM", QByteArray("\0eng\0Zeile eins\nZeile zwei", 26)),
        frame("COMM", QByteArray("\0engLautheit\0 0000044E 00000000", 31)), frame("COMM", notiz),
        frame("POPM", QByteArray("a@b.de\0\xC8\0\0\0\x07", 12)), frame("PCNT", QByteArray("\0\0\x01\x2C", 4)),
        frame("TXXX", QByteArray("\0Quelle\0Platte", 14)), frame("USLT", QByteArray("\0eng\0la la", 10)),
        frame("USLT", QByteArray("\0deu\0la la la", 13)),
        frame("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + QByteArray(3000, 'b')) };
}

IndexText IndexEintrag::*GliedVon(const QString& kennung)
{
    return kennung == u"COMM" ? &IndexEintrag::Tag_ID3v2_COMM
        : kennung == u"TCON"  ? &IndexEintrag::Tag_ID3v2_TCON
                              : &IndexEintrag::Tag_ID3v2_PCNT;
}

// Die Ausgabe eines Python-Rumpfs, der den Tag der Datei als t hat.
QString MutagenAusgabe(
    const QString& python, const QString& pfad, const char* rumpf, const QStringList& weitere = {})
{
    const QString skript = QStringLiteral("import sys\nfrom mutagen.id3 import ID3\nt = ID3(sys.argv[1])\n")
        + QString::fromUtf8(rumpf);
    return PythonAusgabe(python, skript, QStringList { pfad } + weitere);
}

// Alle Frames eines Tags, wie mutagen sie versteht (ohne ihre Kodierung), in
// einer Zeile je Frame, sortiert; ohne die mit der Kennung ohne.
QString MutagenFrames(const QString& python, const QString& pfad, const QString& ohne)
{
    return MutagenAusgabe(python, pfad,
        "print('\\n'.join(sorted(k + ' ' + f.pprint() for k, f in t.items() if not k.startswith(sys.argv[2]))))\n",
        { ohne });
}

} // namespace

Q_DECLARE_METATYPE(IndexEintrag)

class tst_Id3v2Schreiben : public QObject {
    Q_OBJECT

private slots:
    void koepfe()
    {
        QCOMPARE(Mp3TAGSpeichernV2FrameHeaderZurückgeben(6, "TIT2"), QByteArray("TIT2\0\0\0\x06\0\0", 10));
        QCOMPARE(Mp3TAGSpeichernV2FrameHeaderZurückgeben(0x01020304, "TXXX"), QByteArray("TXXX\x01\x02\x03\x04\0\0", 10));
        QCOMPARE(Mp3TAGSpeichernV2TAGHeaderZurückgeben(1240), QByteArray("ID3\x03\0\0\0\0\x09\x58", 10));
        QCOMPARE(Mp3TAGSpeichernV2TAGHeaderZurückgeben(0x0FFFFFFF), QByteArray("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10));
    }

    void frames_data()
    {
        QTest::addColumn<IndexEintrag>("eintrag");
        QTest::addColumn<QByteArray>("erwartet");
        QTest::newRow("nur Titel und Interpret")
            << Eintrag("Ich", "Hallo") << bau::Text23("TPE1", "Ich") + bau::Text23("TIT2", "Hallo");
        QTest::newRow("alles leer: TPE1 und TIT2 mit Groesse 1")
            << Eintrag("", "") << bau::Text23("TPE1", "") + bau::Text23("TIT2", "");
        IndexEintrag alle = Eintrag("I", "T");
        alle.Tag_ID3v2_PCNT = "5";
        alle.Tag_ID3v2_TRCK = "3/9";
        alle.Tag_ID3v2_WXXX = "http://a.b";
        alle.Tag_ID3v2_COMM = "Gut";
        alle.Tag_ID3v2_TYER = "2003";
        alle.Tag_ID3v2_TSSE = "x";
        alle.Tag_ID3v2_Qualität = 0;
        alle.Tag_ID3v2_Rest = QString::fromLatin1(bau::Text23("TXXX", "k"));
        QTest::newRow("Reihenfolge, COMM und WXXX mit eng, POPM mit 0, Aufbewahrtes zuletzt")
            << alle
            << bau::Frame23("PCNT", QByteArray("\0\0\0\x05", 4)) + bau::Text23("TRCK", "3/9")
                + bau::Frame23("WXXX", QByteArray("\0eng\0http://a.b", 15))
                + bau::Frame23("COMM", QByteArray("\0eng\0Gut", 8)) + bau::Text23("TYER", "2003")
                + bau::Text23("TPE1", "I") + bau::Text23("TIT2", "T") + bau::Text23("TSSE", "x")
                + bau::Frame23("POPM", QByteArray("email\0\0\0\0\0\0", 11)) + bau::Text23("TXXX", "k");
        QTest::newRow("Umlaute bleiben ein Byte") << Eintrag(QString::fromUtf8("Björk"), "T")
                                                 << bau::Text23("TPE1", "Bj\xF6rk") + bau::Text23("TIT2", "T");
        QTest::newRow("Euro und CJK als UTF-16 mit BOM")
            << Eintrag(QString::fromUtf8("5 €"), "T")
            << bau::Frame23("TPE1", QByteArray("\x01\xFF\xFE" "5\0 \0\xAC\x20", 9)) + bau::Text23("TIT2", "T");
        IndexEintrag kommentar = Eintrag("", "");
        kommentar.Tag_ID3v2_COMM = QString::fromUtf8("日");
        QTest::newRow("Kommentar als UTF-16")
            << kommentar
            << bau::Frame23("COMM", QByteArray("\x01" "eng\xFF\xFE\0\0\xFF\xFE\xE5\x65", 12)) + bau::Text23("TPE1", "")
                + bau::Text23("TIT2", "");
        IndexEintrag v22 = Eintrag("", "");
        v22.Tag_ID3v2_Rest = " ";
        QTest::newRow("ein Leerzeichen aus v2.2 wird nicht geschrieben")
            << v22 << bau::Text23("TPE1", "") + bau::Text23("TIT2", "");
        // v2.4: syncsafe Größe 200 wird einfache Größe; Status 0x40 wird 0x80;
        // ein gepackter Frame, der sich nicht entpacken lässt, bleibt gepackt,
        // mit der Datenlänge als entpackter Größe; Entsynchronisation wird aufgehoben.
        IndexEintrag v24 = Eintrag("", "");
        v24.Tag_ID3v2_Version = "2.4.0";
        v24.Tag_ID3v2_Rest = QString::fromLatin1(QByteArray("TXXX") + bau::Syncsafe(200) + char(0x40) + char(0)
            + QByteArray(200, 'v') + QByteArray("TZIP") + bau::Syncsafe(5) + char(0) + char(0x09)
            + QByteArray(5, 'z') + QByteArray("PRIV") + bau::Syncsafe(3) + char(0) + char(0x02)
            + QByteArray("\xFF\0\xE0", 3));
        QTest::newRow("aufbewahrte v2.4-Frames in v2.3-Form")
            << v24
            << bau::Text23("TPE1", "") + bau::Text23("TIT2", "") + QByteArray("TXXX\0\0\0\xC8\x80\0", 10)
                + QByteArray(200, 'v') + QByteArray("TZIP\0\0\0\x05\0\x80", 10)
                + bau::GroßEndian(0x7A << 21 | 0x7A << 14 | 0x7A << 7 | 0x7A) + "z"
                + QByteArray("PRIV\0\0\0\x02\0\0\xFF\xE0", 12);
        // v2.4-Frames, die v2.3 anders fasst: das Datum wird TDAT und TIME (das
        // Jahr kommt aus TYER), TDOR wird TORY, TIPL wird IPLS, UTF-8 wird
        // UTF-16 mit BOM; was v2.3 nicht kennt (TSOP), fällt weg.
        IndexEintrag v24Datum = Eintrag("", "");
        v24Datum.Tag_ID3v2_Version = "2.4.0";
        v24Datum.Tag_ID3v2_TYER = "2024";
        v24Datum.Tag_ID3v2_Rest = QString::fromLatin1(bau::Frame24("TDRC", QByteArray("\0" "1999-05-03T10:20", 17))
            + bau::Frame24("TDOR", QByteArray("\x03" "1998-01-01", 11)) + bau::Frame24("TSOP", QByteArray("\0x", 2))
            + bau::Frame24("TPE2", QByteArray("\x03\xC3\x9C\0", 4))
            + bau::Frame24("COMM", QByteArray("\x03" "deu" "d\0" "\xC3\xA4", 8))
            + bau::Frame24("TIPL", QByteArray("\0a\0b", 4)));
        QTest::newRow("v2.4-Datum, UTF-8 und v2.4-eigene Frames")
            << v24Datum
            << bau::Text23("TYER", "2024") + bau::Text23("TPE1", "") + bau::Text23("TIT2", "")
                + bau::Text23("TDAT", "0305") + bau::Text23("TIME", "1020") + bau::Text23("TORY", "1998")
                + bau::Frame23("TPE2", QByteArray("\x01\xFF\xFE\xDC\0\0\0", 7))
                + bau::Frame23("COMM", QByteArray("\x01" "deu" "\xFF\xFE" "d\0" "\0\0" "\xFF\xFE\xE4\0", 14))
                + bau::Frame23("IPLS", QByteArray("\0a\0b", 4));
    }
    void frames()
    {
        QFETCH(IndexEintrag, eintrag);
        QFETCH(QByteArray, erwartet);
        QCOMPARE(Mp3TAGSpeichernV2Frames(eintrag).join(), erwartet);
    }

    void schreiben_data()
    {
        QTest::addColumn<QByteArray>("vorher");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("padding");
        QTest::addColumn<QByteArray>("folgt");
        const QByteArray audio = Audio(3000);
        const QByteArray alt2048 = bau::Id3v2(3, bau::Text23("TIT2", "alt"), 2048 - 10 - 14);
        QTest::newRow("ohne Tag, 990: Padding 250") << audio << 990 << 250 << audio;
        QTest::newRow("ohne Tag, 992: 250,5 wird 250") << audio << 992 << 250 << audio;
        QTest::newRow("ohne Tag, 996: 251,5 wird 252") << audio << 996 << 252 << audio;
        QTest::newRow("passt an den Anfang: an Ort und Stelle") << alt2048 + audio << 500 << 1538 << audio;
        QTest::newRow("passt genau") << alt2048 + audio << 2038 << 0 << audio;
        QTest::newRow("passt nicht: neu mit Padding") << alt2048 + audio << 2040 << 512 << audio;
        QTest::newRow("v2.4-Tag mit Fuss an Ort und Stelle")
            << bau::Id3v2(4, bau::Frame24("TIT2", QByteArray("\0alt", 4)), 300, 0x10)
                + QByteArray("3DI\x04\0\x10", 6) + bau::Syncsafe(314) + audio
            << 100 << 324 - 100 - 10 + 10 << audio;
        QTest::newRow("v2.3-Tag mit Flag 0x10 (kein Fuss) an Ort und Stelle")
            << bau::Id3v2(3, bau::Text23("TIT2", "alt"), 300, 0x10) + audio << 100 << 324 - 100 - 10 << audio;
        QTest::newRow("Tag an Position 300 wird herausgenommen")
            << QByteArray(299, 'j') + alt2048 + audio << 100 << 28 << QByteArray(299, 'j') + audio;
    }
    void schreiben()
    {
        QFETCH(QByteArray, vorher);
        QFETCH(int, c);
        QFETCH(int, padding);
        QFETCH(QByteArray, folgt);
        Id3v2Datei a(vorher);
        const IndexEintrag e = EintragMitFrameLänge(c);
        const QByteArray frames = Mp3TAGSpeichernV2Frames(e).join();
        QCOMPARE(frames.size(), c);
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
        QCOMPARE(Inhalt(a.pfad),
            Mp3TAGSpeichernV2TAGHeaderZurückgeben(c + padding) + frames + QByteArray(padding, '\0') + folgt);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        QCOMPARE(a.editor.TagEditorPosition, 1);
    }

    // Geschrieben, gelesen, noch einmal geschrieben: die Werte bleiben.
    void schreibenUndLesen()
    {
        Id3v2Datei a(bau::Id3v2(4, bau::Frame24("TXXX", QByteArray("\0a\0b", 4)), 0) + Audio(2000));
        IndexEintrag e = a.lesen();
        QVERIFY(e.Tag_ID3v2_Rest.size() > 2);
        e.Tag_ID3v2_TPE1 = QString::fromUtf8("Интерпрет");
        e.Tag_ID3v2_TIT2 = QString::fromUtf8("Grüße € 日本");
        e.Tag_ID3v2_COMM = QString::fromUtf8("Kommentar ✓");
        e.Tag_ID3v2_TALB = "Album";
        e.Tag_ID3v2_TRCK = "7";
        e.Tag_ID3v2_Qualität = 196;
        QString meldung;
        QVERIFY(a.schreiben(e, meldung));
        const IndexEintrag r = a.lesen();
        QCOMPARE(r.Tag_ID3v2_Version, QString("2.3.0"));
        QCOMPARE(r.Tag_ID3v2_TPE1, e.Tag_ID3v2_TPE1);
        QCOMPARE(r.Tag_ID3v2_TIT2, e.Tag_ID3v2_TIT2);
        QCOMPARE(r.Tag_ID3v2_COMM, e.Tag_ID3v2_COMM);
        QCOMPARE(r.Tag_ID3v2_TALB, e.Tag_ID3v2_TALB);
        QCOMPARE(r.Tag_ID3v2_TRCK, e.Tag_ID3v2_TRCK);
        QCOMPARE(r.Tag_ID3v2_Qualität, quint8(196));
        QCOMPARE(r.Tag_ID3v2_Rest.toLatin1(), bau::Frame23("TXXX", QByteArray("\0a\0b", 4)));
        QCOMPARE(Inhalt(a.pfad).right(2000), Audio(2000));

        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        const QString skript = QStringLiteral(
            "import sys, json\n"
            "from mutagen.id3 import ID3\n"
            "t = ID3(sys.argv[1])\n"
            "print(json.dumps({'version': t.version[1], 'TIT2': str(t['TIT2']), 'TPE1': str(t['TPE1']),\n"
            "  'COMM': str(t.getall('COMM')[0]), 'TRCK': str(t['TRCK']), 'POPM': t.getall('POPM')[0].rating,\n"
            "  'TXXX': t.getall('TXXX')[0].desc + '=' + str(t.getall('TXXX')[0])}))\n");
        const QString ausgabe = PythonAusgabe(python, skript, { a.pfad });
        const QJsonObject o = QJsonDocument::fromJson(ausgabe.toUtf8()).object();
        QVERIFY2(!o.isEmpty(), qPrintable(ausgabe));
        QCOMPARE(o["version"].toInt(), 3);
        QCOMPARE(o["TIT2"].toString(), e.Tag_ID3v2_TIT2);
        QCOMPARE(o["TPE1"].toString(), e.Tag_ID3v2_TPE1);
        QCOMPARE(o["COMM"].toString(), e.Tag_ID3v2_COMM);
        QCOMPARE(o["TRCK"].toString(), QString("7"));
        QCOMPARE(o["POPM"].toInt(), 196);
        QCOMPARE(o["TXXX"].toString(), QString("a=b"));
    }

    // Ein Eintrag des Index hält keine rohen Frames; geschrieben aus ihm (oder
    // aus einem mit veralteten) bleibt das Bild der Datei, wie es ist.
    void bildBleibtBeimSchreibenAusIndexeintrag_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("veraltet");
        QTest::newRow("2.3, neu geschrieben") << 3 << 0 << false;
        QTest::newRow("2.3, an Ort und Stelle") << 3 << 4000 << false;
        QTest::newRow("2.4, neu geschrieben") << 4 << 0 << false;
        QTest::newRow("Eintrag mit veraltetem Bild") << 3 << 4000 << true;
    }
    void bildBleibtBeimSchreibenAusIndexeintrag()
    {
        QFETCH(int, version);
        QFETCH(int, padding);
        QFETCH(bool, veraltet);
        const QByteArray bildDaten = QByteArray("\0image/png\0\x03\0", 14) + QByteArray(30000, 'p');
        const QByteArray bild = version == 3 ? bau::Frame23("APIC", bildDaten) : bau::Frame24("APIC", bildDaten);
        Id3v2Datei a(bau::Id3v2(version, bild + bau::Text23("TIT2", "alt"), padding) + Audio(2000));
        a.u.p.indexOptionen.DateitypSchlüssel = { "mp3=1" };
        a.u.p.indexOptionen.DateitypFlags = { "110" };
        IndexEintrag e = MedienInfosLesen(a.u.p, a.pfad, IndexEintrag(), QStringLiteral("1111"), false, true, false,
            MedienLeseUmgebungAus(a.u.p));
        QCOMPARE(e.Tag_ID3v2_TIT2, QStringLiteral("alt"));
        QCOMPARE(e.Tag_ID3v2_Rest, QString());
        if (veraltet)
            e.Tag_ID3v2_Rest = QString::fromLatin1(bau::Frame23("APIC", "alt"));
        e.Tag_ID3v2_TIT2 = QStringLiteral("neu");
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
        const IndexEintrag r = a.lesen();
        QCOMPARE(r.Tag_ID3v2_TIT2, QStringLiteral("neu"));
        QCOMPARE(r.Tag_ID3v2_Rest.toLatin1(), bau::Frame23("APIC", bildDaten));
        QCOMPARE(Inhalt(a.pfad).right(2000), Audio(2000));
    }

    // Ein v2.4-Tag trägt das Jahr in TDRC; neu geschrieben steht nur noch das
    // neue Jahr in der Datei, für uns und für mutagen.
    void v24JahrNeuGeschrieben()
    {
        Id3v2Datei a(bau::Id3v2(4, bau::Frame24("TDRC", QByteArray("\0" "1999", 5)), 20) + Audio(2000));
        IndexEintrag e = a.lesen();
        QCOMPARE(e.Tag_ID3v2_TYER, QString("1999"));
        e.Tag_ID3v2_TYER = "2024";
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
        QCOMPARE(a.lesen().Tag_ID3v2_TYER, QString("2024"));
        QCOMPARE(Inhalt(a.pfad).right(2000), Audio(2000));

        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        const QString skript = QStringLiteral(
            "import sys\n"
            "from mutagen.id3 import ID3\n"
            "t = ID3(sys.argv[1], translate=False)\n"
            "print(' '.join(sorted(k + '=' + str(t[k]) for k in t.keys())))\n");
        QCOMPARE(PythonAusgabe(python, skript, { a.pfad }), QString("TYER=2024"));
    }

    // Einen Tag, den der Leser nicht ganz gelesen hat, lässt der Schreiber
    // stehen: er weist ab, sagt warum, und ändert nichts, statt ihn nach
    // seinem Kopf abzuschneiden oder einen zweiten davorzusetzen.
    void ungelesenerTagBleibt_data()
    {
        QTest::addColumn<QByteArray>("vorher");
        const QByteArray audio = Audio(3000);
        QTest::newRow("Version 5") << QByteArray("ID3\x05\0\0", 6) + bau::Syncsafe(50) + QByteArray(50, 'x') + audio;
        QTest::newRow("erweiterter Kopf beschädigt") << QByteArray("ID3\x03\0\x40", 6) + bau::Syncsafe(60)
                + QByteArray("\x7F\x7F\x7F\x7F", 4) + QByteArray(56, 'x') + audio;
        QTest::newRow("Größe über das Format hinaus")
            << QByteArray("ID3\x03\0\0\x10\0\0\x80", 10) + bau::Text23("TIT2", "alt") + audio;
        QTest::newRow("reicht über das Dateiende") << bau::Id3v2(3, bau::Text23("TIT2", "alt"), 5000).left(2000);
    }
    void ungelesenerTagBleibt()
    {
        QFETCH(QByteArray, vorher);
        Id3v2Datei a(vorher);
        QString meldung;
        QVERIFY(!a.schreiben(EintragMitFrameLänge(100), meldung));
        QCOMPARE(meldung,
            "Der ID3v2-TAG der Datei '" + a.pfad
                + "' konnte nicht gespeichert werden.\nDer ID3v2-TAG am Anfang der Datei lässt sich nicht lesen "
                  "(unbekannte Version, beschädigt oder unvollständig); die Datei bleibt unverändert.");
        QVERIFY(Inhalt(a.pfad) == vorher);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
    }

    // Ein Tag mit einem Bild von 5 MiB (wie ein Cover aus 3000 × 3000
    // Punkten): der neue Titel kommt hinein, an Ort und Stelle oder neu
    // geschrieben, das Bild bleibt Byte für Byte, auch für mutagen. Rückte
    // der längere Titel mehr Bytes, als das Journal für ein Schreiben an Ort
    // und Stelle hält, wird die Datei ganz neu geschrieben.
    void tagMitGrossemBild_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("padding");
        QTest::addColumn<int>("bildBytes");
        QTest::addColumn<bool>("anOrt");
        // Der größte Bereich, den ein Speichern an Ort und Stelle ändert; 0:
        // der des Programms (der des Schreibjournals, gut 16 MiB).
        QTest::addColumn<qint64>("bereich");
        const int fünf = 5 * 1024 * 1024;
        QTest::newRow("2.3, an Ort und Stelle") << 3 << 4000 << fünf << true << qint64(0);
        QTest::newRow("2.3, neu geschrieben") << 3 << 0 << fünf << false << qint64(0);
        QTest::newRow("2.4, in v2.3-Form") << 4 << 0 << fünf << false << qint64(0);
        // Ein längerer Titel rückt das Bild um ein paar Bytes: geändert ist
        // alles dahinter, mehr als der Bereich fasst.
        QTest::newRow("2.3, mehr als der größte Bereich hinter dem Titel rücken: neu geschrieben")
            << 3 << 4000 << fünf << false << qint64(4 * 1024 * 1024);
    }
    void tagMitGrossemBild()
    {
        QFETCH(int, version);
        QFETCH(int, padding);
        QFETCH(int, bildBytes);
        QFETCH(bool, anOrt);
        const auto frame = [&](const char* id, const QByteArray& inhalt) {
            return version == 3 ? bau::Frame23(id, inhalt) : bau::Frame24(id, inhalt);
        };
        QFETCH(qint64, bereich);
        TagGrößterBereichAnOrtSetzen(bereich);
        const auto zurück = qScopeGuard([] { TagGrößterBereichAnOrtSetzen(0); });
        QByteArray bildDaten(bildBytes, Qt::Uninitialized);
        for (qsizetype i = 0; i < bildDaten.size(); ++i)
            bildDaten[i] = char(i * 7 + i / 4096);
        const QByteArray apic = QByteArray("\0image/jpeg\0\x03\0", 14) + bildDaten;
        const QByteArray titel = frame("TIT2", QByteArray("\0Alter Titel", 12));
        const QByteArray andere
            = frame("TPE1", QByteArray("\0Interpret", 10)) + frame("TALB", QByteArray("\0Album", 6));
        const QByteArray audio = Audio(3000);
        Id3v2Datei a(bau::Id3v2(version, titel + andere + frame("APIC", apic), padding) + audio);
        const IndexEintrag geladen = a.lesen();
        QCOMPARE(QString(geladen.Tag_ID3v2_TIT2), QStringLiteral("Alter Titel"));
        IndexEintrag e = geladen;
        e.Tag_ID3v2_TIT2 = QStringLiteral("Ein neuer, langer Titel");
        QString meldung;
        QVERIFY2(a.schreiben(e, { &geladen, {} }, meldung), qPrintable(meldung));

        const QByteArray frames = bau::Text23("TIT2", "Ein neuer, langer Titel") + bau::Text23("TPE1", "Interpret")
            + bau::Text23("TALB", "Album") + bau::Frame23("APIC", apic);
        const QByteArray datei = Inhalt(a.pfad);
        QCOMPARE(datei.mid(10, frames.size()) == frames, true);
        QCOMPARE(datei.right(audio.size()) == audio, true);
        // An Ort und Stelle bleibt der Tag so lang, wie er war; neu geschrieben
        // bekommt er das Padding nach TAGsProzentHinzufügen (25 %).
        const qint64 tagGröße = anOrt ? titel.size() + andere.size() + 10 + apic.size() + padding
                                      : frames.size() + qint64(std::nearbyint((frames.size() + 10) * 0.25));
        QCOMPARE(datei.left(10), Mp3TAGSpeichernV2TAGHeaderZurückgeben(qint32(tagGröße)));
        QCOMPARE(datei.size(), 10 + tagGröße + audio.size());
        const IndexEintrag r = a.lesen();
        QCOMPARE(QString(r.Tag_ID3v2_TIT2), QStringLiteral("Ein neuer, langer Titel"));
        QCOMPARE(QString(r.Tag_ID3v2_TPE1), QStringLiteral("Interpret"));
        QCOMPARE(QString(r.Tag_ID3v2_TALB), QStringLiteral("Album"));

        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenAusgabe(python, a.pfad,
                     "import hashlib\n"
                     "p = t.getall('APIC')[0]\n"
                     "print(t.version[1], str(t['TIT2']), p.mime, int(p.type), len(p.data),\n"
                     "      hashlib.md5(p.data).hexdigest())\n"),
            QStringLiteral("3 Ein neuer, langer Titel image/jpeg 3 %1 %2")
                .arg(bildDaten.size())
                .arg(QString::fromLatin1(QCryptographicHash::hash(bildDaten, QCryptographicHash::Md5).toHex())));
    }

    // Ohne Testwert ändert ein Speichern an Ort und Stelle höchstens den
    // größten Bereich des Journals, gut 16 MiB: ein großes Bild (16 MiB) rückt
    // an Ort und Stelle, und ein Eintrag über so viele alte und neue Bytes,
    // mit dem längsten Pfad und der längsten Kennung eines Dateisystems, ist
    // einer, den das Journal schreibt. Ein größerer Wert ließe jedes
    // Speichern, das mehr rückt, am Journal scheitern (Fehler 5).
    void groessterBereichAnOrtFasstDasJournal()
    {
        TagGrößterBereichAnOrtSetzen(0);
        const qint64 bereich = TagGrößterBereichAnOrt();
        QCOMPARE(bereich, (qint64(16) << 20) + 19);
        journal::Eintrag e;
        e.pfad = QByteArray(PATH_MAX - 1, 'p');
        e.dateisystem = QByteArray(journal::größteDateisystemKennung, 'k');
        e.alt = QByteArray(bereich, 'a');
        e.neu = QByteArray(bereich, 'n');
        QVERIFY(journal::EintragBytes(e).size() <= journal::größterEintrag);
    }

    // Mehr als sein Größenfeld sagen kann (knapp 256 MiB), schreibt der
    // Schreiber in keinen Tag: die Frames allein zu groß, weist er ab, und die
    // Datei bleibt Byte für Byte; Padding gibt es nur bis zur Grenze. Die
    // Grenze ist hier auf 1000 Bytes gesenkt.
    void tagGroesseHatEineGrenze_data()
    {
        QTest::addColumn<QByteArray>("vorher");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("padding"); // -1: abgewiesen
        QTest::addColumn<QByteArray>("folgt");
        const QByteArray audio = Audio(3000);
        QTest::newRow("ohne Tag: die Frames allein zu groß") << audio << 1001 << -1 << audio;
        QTest::newRow("alter Tag zu klein: die Frames allein zu groß")
            << bau::Id3v2(3, bau::Text23("TIT2", "alt"), 100) + audio << 1001 << -1 << audio;
        QTest::newRow("die Frames füllen die Grenze: ohne Padding") << audio << 1000 << 0 << audio;
        QTest::newRow("Padding nur bis zur Grenze") << audio << 900 << 100 << audio;
        // Ein v2.4-Tag mit Fuß ist zehn Bytes länger, als sein Kopf sagt: an
        // seinem Platz müsste ein v2.3-Kopf 1010 sagen.
        QTest::newRow("v2.4-Tag mit Fuß an der Grenze: neu geschrieben")
            << bau::Id3v2(4, bau::Frame24("TIT2", QByteArray("\0alt", 4)), 1000 - 14, 0x10)
                + QByteArray("3DI\x04\0\x10", 6) + bau::Syncsafe(1000) + audio
            << 500 << 128 << audio;
    }
    void tagGroesseHatEineGrenze()
    {
        QFETCH(QByteArray, vorher);
        QFETCH(int, c);
        QFETCH(int, padding);
        QFETCH(QByteArray, folgt);
        Id3v2GrößterInhaltSetzen(1000);
        const auto zurück = qScopeGuard([] { Id3v2GrößterInhaltSetzen(0); });
        Id3v2Datei a(vorher);
        const IndexEintrag e = EintragMitFrameLänge(c);
        const QByteArray frames = Mp3TAGSpeichernV2Frames(e).join();
        QCOMPARE(frames.size(), c);
        QString meldung;
        if (padding < 0) {
            QVERIFY(!a.schreiben(e, meldung));
            QCOMPARE(meldung,
                "Der ID3v2-TAG der Datei '" + a.pfad
                    + "' konnte nicht gespeichert werden.\nDer neue ID3v2-TAG wäre größer, als ein ID3v2-TAG sein kann "
                      "(höchstens 256 MiB); die Datei bleibt unverändert.");
            QVERIFY(Inhalt(a.pfad) == vorher);
        } else {
            QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
            QCOMPARE(Inhalt(a.pfad).toHex(' '),
                (Mp3TAGSpeichernV2TAGHeaderZurückgeben(c + padding) + frames + QByteArray(padding, '\0') + folgt)
                    .toHex(' '));
        }
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
    }

    // Der Kommentarframe: unverändert bleibt er Byte für Byte (Sprache,
    // Beschreibung, CR LF); geändert behält er Sprache und Zeilenenden; ein
    // neuer bekommt "eng".
    void kommentarframe_data()
    {
        QTest::addColumn<QByteArray>("comm");
        QTest::addColumn<QString>("neu"); // leer: wie gelesen
        QTest::addColumn<QByteArray>("erwartet");
        const QByteArray deu("\0deu\0Erste\r\nZweite", 19);
        QTest::newRow("unverändert, deu mit CR LF") << deu << QString() << bau::Frame23("COMM", deu);
        const QByteArray beschrieben("\0deu"
                                     "Notiz\0Text",
            15);
        QTest::newRow("unverändert, mit Beschreibung") << beschrieben << QString() << bau::Frame23("COMM", beschrieben);
        const QByteArray utf16 = QByteArray("\x01"
                                            "fra\xFF\xFE\0\0\xFF\xFEO\0u\0i\0",
            16);
        QTest::newRow("unverändert, UTF-16") << utf16 << QString() << bau::Frame23("COMM", utf16);
        QTest::newRow("geändert, behält deu und CR LF")
            << deu << QString("Eins\nZwei") << bau::Frame23("COMM", QByteArray("\0deu\0Eins\r\nZwei", 15));
        QTest::newRow("geändert, ohne Zeilenende im alten")
            << QByteArray("\0deu\0alt", 8) << QString("a\nb") << bau::Frame23("COMM", QByteArray("\0deu\0a\nb", 8));
        QTest::newRow("neu: eng") << QByteArray() << QString("Neu")
                                  << bau::Frame23("COMM", QByteArray("\0eng\0Neu", 8));
    }
    void kommentarframe()
    {
        QFETCH(QByteArray, comm);
        QFETCH(QString, neu);
        QFETCH(QByteArray, erwartet);
        const QByteArray andere = bau::Text23("TIT2", "alt");
        Id3v2Datei a(
            bau::Id3v2(3, andere + (comm.isEmpty() ? QByteArray() : bau::Frame23("COMM", comm)), 500) + Audio(2000));
        IndexEintrag e = a.lesen();
        if (!neu.isEmpty())
            e.Tag_ID3v2_COMM = neu;
        e.Tag_ID3v2_TIT2 = "neu";
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
        const QByteArray datei = Inhalt(a.pfad);
        QVERIFY2(datei.contains(erwartet), datei.left(200).toHex(' ').constData());
        QCOMPARE(datei.count("COMM"), 1);
    }

    // Nur ein neuer Titel: jeder andere Frame bleibt, wie das andere Programm
    // ihn schrieb (v2.3 Byte für Byte an seinem Platz, v2.4 in v2.3-Form mit
    // demselben Inhalt für mutagen), und der Leser zeigt, was er zeigte.
    void fremdeFramesBleiben_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("2.3") << 3;
        QTest::newRow("2.4") << 4;
    }
    void fremdeFramesBleiben()
    {
        QFETCH(int, version);
        const QList<QByteArray> alt = FremdeFrames(version);
        const QByteArray audio = Audio(2000);
        Id3v2Datei a(bau::Id3v2(version, alt.join(), 500) + audio);
        const QString python = PythonMitMutagen();
        const QString vorher = python.isEmpty() ? QString() : MutagenFrames(python, a.pfad, "TIT2");
        IndexEintrag e = a.lesen();
        QCOMPARE(e.Tag_ID3v2_COMM, QStringLiteral("Zeile einsZeile zwei"));
        QCOMPARE(e.Tag_ID3v2_TPE1, QStringLiteral("Artist A / Artist B"));
        QCOMPARE(e.Tag_ID3v2_TCON, QStringLiteral("Rock / Pop"));
        QCOMPARE(e.Tag_ID3v2_PCNT, QStringLiteral("300"));
        QCOMPARE(e.Tag_ID3v2_Qualität, quint8(200));
        e.Tag_ID3v2_TIT2 = QStringLiteral("Neuer Titel");
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));

        const IndexEintrag r = a.lesen();
        IndexEintrag erwartet = e;
        erwartet.Tag_ID3v2_Version = QStringLiteral("2.3.0");
        QCOMPARE(r.Tag_ID3v2_Version, erwartet.Tag_ID3v2_Version);
        for (IndexText IndexEintrag::*glied : { &IndexEintrag::Tag_ID3v2_TIT2, &IndexEintrag::Tag_ID3v2_TPE1,
                 &IndexEintrag::Tag_ID3v2_TCON, &IndexEintrag::Tag_ID3v2_TALB, &IndexEintrag::Tag_ID3v2_COMM,
                 &IndexEintrag::Tag_ID3v2_PCNT })
            QCOMPARE(r.*glied, e.*glied);
        QCOMPARE(r.Tag_ID3v2_Qualität, quint8(200));
        QCOMPARE(Inhalt(a.pfad).right(2000), audio);
        if (version == 3) {
            QList<QByteArray> neu = alt;
            neu[0] = bau::Text23("TIT2", "Neuer Titel");
            const QByteArray frames = neu.join();
            const qint32 größe = qint32(alt.join().size()) + 500;
            QCOMPARE(Inhalt(a.pfad),
                Mp3TAGSpeichernV2TAGHeaderZurückgeben(größe) + frames + QByteArray(größe - frames.size(), '\0') + audio);
        }
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QVERIFY2(vorher.count(QStringLiteral("COMM:")) == 3 && vorher.contains("POPM=a@b.de=7 200/255")
                && vorher.contains("PCNT=300") && vorher.contains("TCON=Rock / Pop"),
            qPrintable(vorher));
        QCOMPARE(MutagenFrames(python, a.pfad, "TIT2"), vorher);
    }

    // Ein geändertes Feld baut nur seinen Frame neu, an seinem Platz; die
    // Frames gleicher Kennung mit anderer Beschreibung oder anderem Besitzer
    // bleiben. Die eigene Bewertung kommt neben den POPM des anderen
    // Programms, ein alter eigener wird an seinem Platz neu gebaut; eine
    // gelöschte Bewertung steht als 0 im eigenen POPM.
    void geaendertesFeld_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<int>("stelle"); // der alte Frame, der ersetzt wird oder wegfällt; -1: keiner
        QTest::addColumn<QByteArray>("ersatz");
        QTest::addColumn<QByteArray>("vorn");
        QTest::addColumn<bool>("eigener"); // zuletzt ein eigener POPM mit Bewertung 64 und Zähler 3
        QTest::newRow("Kommentar: Sprache bleibt")
            << "COMM" << "Neu" << 4 << bau::Frame23("COMM", QByteArray("\0eng\0Neu", 8)) << QByteArray() << false;
        QTest::newRow("Genres") << "TCON" << "Rock / Pop / Jazz" << 2 << bau::Text23("TCON", "Rock / Pop / Jazz")
                                << QByteArray() << false;
        QTest::newRow("Zähler binär") << "PCNT" << "42" << 8 << bau::Frame23("PCNT", QByteArray("\0\0\0\x2A", 4))
                                      << QByteArray() << false;
        QTest::newRow("Zähler über vier Bytes")
            << "PCNT" << "4294967296" << 8 << bau::Frame23("PCNT", QByteArray("\x01\0\0\0\0", 5)) << QByteArray() << false;
        QTest::newRow("Bewertung: eigener POPM neben dem fremden")
            << "POPM" << "100" << -1 << QByteArray() << bau::Frame23("POPM", QByteArray("email\0\x64\0\0\0\0", 11)) << false;
        QTest::newRow("Bewertung gelöscht: ein eigener POPM mit 0 neben dem fremden")
            << "POPM" << "128" << -1 << QByteArray() << bau::Frame23("POPM", QByteArray("email\0\0\0\0\0\0", 11))
            << false;
        QTest::newRow("Bewertung gelöscht: der eigene trägt 0, mit seinem Zähler")
            << "POPM" << "128" << 13 << bau::Frame23("POPM", QByteArray("email\0\0\0\0\0\x03", 11)) << QByteArray()
            << true;
        QTest::newRow("Bewertung: der eigene POPM an seinem Platz, mit seinem Zähler")
            << "POPM" << "100" << 13 << bau::Frame23("POPM", QByteArray("email\0\x64\0\0\0\x03", 11)) << QByteArray()
            << true;
    }
    void geaendertesFeld()
    {
        QFETCH(QString, feld);
        QFETCH(QString, wert);
        QFETCH(int, stelle);
        QFETCH(QByteArray, ersatz);
        QFETCH(QByteArray, vorn);
        QFETCH(bool, eigener);
        QList<QByteArray> frames = FremdeFrames(3);
        if (eigener)
            frames.append(bau::Frame23("POPM", QByteArray("email\0\x40\0\0\0\x03", 11)));
        Id3v2Datei a(bau::Id3v2(3, frames.join(), 500) + Audio(2000));
        IndexEintrag e = a.lesen();
        if (feld == u"POPM")
            e.Tag_ID3v2_Qualität = quint8(wert.toInt());
        else
            e.*GliedVon(feld) = wert;
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
        if (stelle >= 0)
            frames[stelle] = ersatz;
        const QByteArray erwartet = vorn + frames.join();
        const QByteArray datei = Inhalt(a.pfad);
        QCOMPARE(datei.mid(10, erwartet.size()).toHex(' '), erwartet.toHex(' '));
        QCOMPARE(datei.at(10 + erwartet.size()), '\0');
        const IndexEintrag r = a.lesen();
        if (feld == u"POPM")
            QCOMPARE(r.Tag_ID3v2_Qualität, e.Tag_ID3v2_Qualität);
        else
            QCOMPARE(r.*GliedVon(feld), wert);
    }

    // Ein v2.2-Tag wird als v2.3 geschrieben: seine Frames bekommen ihre
    // v2.3-Form (PIC wird APIC mit MIME-Typ), statt wegzufallen; was v2.3
    // nicht kennt (CRM), fällt weg.
    void v22FramesWerdenV23()
    {
        const QByteArray bild = QByteArray(3000, 'j');
        const QByteArray alt = bau::Frame22("TT2", QByteArray("\0Alt", 4))
            + bau::Frame22("TP1", QByteArray("\0Interpret", 10)) + bau::Frame22("COM", QByteArray("\0eng\0Kommentar", 14))
            + bau::Frame22("TXX", QByteArray("\0Quelle\0Platte", 14))
            + bau::Frame22("PIC", QByteArray("\0JPG\x03\0", 6) + bild) + bau::Frame22("CRM", QByteArray("x\0y", 3))
            + bau::Frame22("CNT", QByteArray("\0\0\0\x05", 4));
        Id3v2Datei a(bau::Id3v2(2, alt, 100) + Audio(2000));
        IndexEintrag e = a.lesen();
        QCOMPARE(e.Tag_ID3v2_TIT2, QStringLiteral("Alt"));
        e.Tag_ID3v2_TIT2 = QStringLiteral("Neu");
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
        const QByteArray erwartet = bau::Text23("TIT2", "Neu") + bau::Text23("TPE1", "Interpret")
            + bau::Frame23("COMM", QByteArray("\0eng\0Kommentar", 14))
            + bau::Frame23("TXXX", QByteArray("\0Quelle\0Platte", 14))
            + bau::Frame23("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + bild)
            + bau::Frame23("PCNT", QByteArray("\0\0\0\x05", 4));
        const QByteArray datei = Inhalt(a.pfad);
        QCOMPARE(datei.mid(10, erwartet.size()).toHex(' ').left(400), erwartet.toHex(' ').left(400));
        QCOMPARE(datei.mid(10, erwartet.size()), erwartet);
        QCOMPARE(datei.right(2000), Audio(2000));
        const IndexEintrag r = a.lesen();
        QCOMPARE(r.Tag_ID3v2_TIT2, QStringLiteral("Neu"));
        QCOMPARE(r.Tag_ID3v2_COMM, QStringLiteral("Kommentar"));
        QCOMPARE(r.Tag_ID3v2_PCNT, QStringLiteral("5"));

        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenAusgabe(python, a.pfad,
                     "p = t.getall('APIC')[0]\n"
                     "print(p.mime, len(p.data), t['PCNT'].count, t.getall('TXXX')[0].desc, str(t.getall('COMM')[0]))\n"),
            QStringLiteral("image/jpeg 3000 5 Quelle Kommentar"));
    }

    // Ein Zähler, der keine Zahl ist, passt in keinen Tag: die Datei bleibt.
    void zaehlerOhneZahl()
    {
        const QByteArray vorher = bau::Id3v2(3, bau::Text23("TIT2", "alt"), 100) + Audio(2000);
        Id3v2Datei a(vorher);
        IndexEintrag e = a.lesen();
        e.Tag_ID3v2_PCNT = QStringLiteral("zwölf");
        QString meldung;
        QVERIFY(!a.schreiben(e, meldung));
        QCOMPARE(meldung, "Der ID3v2-TAG der Datei '" + a.pfad
                     + "' konnte nicht gespeichert werden.\nDer Abspiel-Zähler muss eine ganze Zahl aus Ziffern sein "
                       "(höchstens 18446744073709551615).");
        QCOMPARE(Inhalt(a.pfad), vorher);
    }

    void dateiFehlt()
    {
        Id3v2Datei a(Audio(100));
        QVERIFY(QFile::remove(a.pfad));
        QString meldung;
        QVERIFY(!a.schreiben(Eintrag("a", "b"), meldung));
        QCOMPARE(meldung, "Der ID3v2-TAG der Datei '" + a.pfad
                     + "' konnte nicht gespeichert werden.\nDie Datei existiert nicht.");
    }

    // Scheitert das Schreiben (Platte voll), bleibt die Datei Byte für Byte.
    void schreibfehlerLaesstDateiUnberuehrt_data()
    {
        QTest::addColumn<QByteArray>("vorher");
        const QByteArray audio = Audio(6000);
        QTest::newRow("ohne Tag") << audio;
        QTest::newRow("alter Tag zu klein") << bau::Id3v2(3, bau::Text23("TIT2", "alt"), 10) + audio;
    }
    void schreibfehlerLaesstDateiUnberuehrt()
    {
        QFETCH(QByteArray, vorher);
        Id3v2Datei a(vorher);
        const QString erwartet = "Der ID3v2-TAG der Datei '" + a.pfad
            + "' konnte nicht gespeichert werden.\nDatenträger voll (Fehler 61).";
        const int r = MitGrößenGrenze(3000, [&] {
            QString meldung;
            if (a.schreiben(EintragMitFrameLänge(500), meldung))
                return 1;
            return meldung == erwartet ? 0 : 2;
        });
        QCOMPARE(r, 0);
        QCOMPARE(Inhalt(a.pfad), vorher);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_Id3v2Schreiben)
#include "tst_Id3v2Schreiben.moc"
