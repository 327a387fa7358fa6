// Der Lyrics3-Schreiber: der Block Byte für Byte, sein Platz vor dem
// ID3v1-Block oder am Ende, vor einem APE-Tag dort, an Ort und Stelle oder
// über die Zwischendatei.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "common/TagEditorZustand.h"
#include "formats/Entfernen.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Lyrics3.h"
#include "formats/Lyrics3Schreiben.h"
#include "formats/Medien.h"
#include "formats/SicherSchreiben.h"
#include "support/TestUmgebung.h"
#include "tageditor/TagEditor.h"
#include "tageditor/TagEditorFenster.h"

#include <QScopeGuard>
#include <QtTest>

#include <sys/stat.h>

#ifdef MIT_TAGLIB
#include <taglib/apetag.h>
#include <taglib/mpegfile.h>
#endif

using namespace schreiben;

namespace {

QByteArray Audio(qint64 länge)
{
    return schreiben::Audio(länge, 2);
}

const QByteArray id3v1 = bau::Id3v1("Titel", "Interpret", "Album", "2003", "Kommentar", 17);
const QByteArray id3v2 = bau::Id3v2(3, bau::Text23("TIT2", "Titel"), 500);

// Der Block, wie ihn ein Leser erwartet, von Hand gebaut.
QByteArray Block(const QByteArray& text, const QByteArray& weitere = {})
{
    return bau::Lyrics3v2("IND0000211" + bau::LyricsFeld("LYR", text) + weitere);
}

struct Aufbau : EditorDatei {
    using EditorDatei::EditorDatei;
    bool schreiben(const QString& text, QString& meldung)
    {
        IndexEintrag e;
        e.Tag_Lyrics_Text = text;
        return Mp3TAGSpeichernLyrics(u.p, editor, 1, meldung, e);
    }
    // Der Lyrics3-Teil der Datei, wie das Programm ihn liest.
    IndexEintrag lesen()
    {
        MedienLeseUmgebung m;
        m.DateitypSchlüssel = u.p.konstanten.StandardDateitypen.Schlüssel;
        m.DateitypFlags = u.p.konstanten.StandardDateitypen.Flags;
        return MedienInfosLesen(u.p, pfad, {}, QStringLiteral("0001"), false, false, false, m);
    }
};

// Die Einträge des APE-Tags, wie mutagen sie je Datei liest ("SCHLÜSSEL=Wert"
// mit ";" dazwischen, sortiert), oder "kein APE-Tag".
QStringList MutagenApe(const QString& python, const QStringList& pfade)
{
    return PythonAusgabe(python,
        QStringLiteral("import sys\n"
                       "from mutagen.apev2 import APEv2, APENoHeaderError\n"
                       "for p in sys.argv[1:]:\n"
                       "    try:\n"
                       "        t = APEv2(p)\n"
                       "        print(';'.join(sorted('%s=%s' % (k.upper(), t[k]) for k in t.keys())))\n"
                       "    except APENoHeaderError:\n"
                       "        print('kein APE-Tag')\n"),
        pfade)
        .split(u'\n', Qt::SkipEmptyParts);
}

#ifdef MIT_TAGLIB
// Dasselbe, wie TagLib es liest: es sucht das APE-Tag vor dem ID3v1-Block oder
// am Dateiende.
QString TagLibApe(const QString& pfad)
{
    TagLib::MPEG::File datei(QFile::encodeName(pfad).constData(), false);
    if (!datei.isValid() || !datei.hasAPETag())
        return QStringLiteral("kein APE-Tag");
    QStringList einträge;
    for (const auto& [schlüssel, eintrag] : datei.APETag()->itemListMap())
        einträge << QString::fromStdString(schlüssel.to8Bit(true)).toUpper() + u'='
                + QString::fromStdString(eintrag.toString().to8Bit(true));
    einträge.sort();
    return einträge.join(u';');
}
#endif

} // namespace

class tst_Lyrics3Schreiben : public QObject {
    Q_OBJECT

private slots:
    void block_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("weitere");
        QTest::addColumn<QByteArray>("erwartet");
        const QByteArray tausend(1000, 'l');
        QTest::newRow("1000 Zeichen: 1044 Bytes")
            << QString(tausend) << QByteArray()
            << "LYRICSBEGIN" "IND0000211" "LYR01000" + tausend + "001029" "LYRICS200";
        QTest::newRow("leerer Text") << QString() << QByteArray()
                                     << QByteArray("LYRICSBEGIN" "IND0000211" "LYR00000" "000029" "LYRICS200");
        QTest::newRow("weitere Felder hinter dem Liedtext, Umlaut als ein Byte")
            << QString::fromUtf8("Grüß") << QByteArray("INF00003abc")
            << QByteArray("LYRICSBEGIN" "IND0000211" "LYR00004Gr\xFC\xDF" "INF00003abc" "000044" "LYRICS200");
        QTest::newRow("zu langer Text auf fuenf Ziffern gekuerzt")
            << QString(100005, 'x') << QByteArray()
            << "LYRICSBEGIN" "IND0000211" "LYR99999" + QByteArray(99999, 'x') + "100028" "LYRICS200";
    }
    void block()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, weitere);
        QFETCH(QByteArray, erwartet);
        QCOMPARE(Lyrics3Block(text, weitere), erwartet);
    }

    void platz_data()
    {
        QTest::addColumn<QByteArray>("vorher");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("nachher");
        const QByteArray audio = Audio(4000);
        const QByteArray tausend(1000, 'l');
        QTest::newRow("vor den ID3v1-Block") << audio + id3v1 << QString(tausend) << audio + Block(tausend) + id3v1;
        QTest::newRow("ans Ende ohne ID3v1") << audio << "Hallo" << audio + Block("Hallo");
        QTest::newRow("gleich lang: Laenge bleibt") << audio + Block("Alt12") + id3v1 << "Neu34"
                                                   << audio + Block("Neu34") + id3v1;
        QTest::newRow("laenger: waechst um den Unterschied") << audio + Block("kurz") + id3v1 << "viel laenger"
                                                            << audio + Block("viel laenger") + id3v1;
        QTest::newRow("kuerzer: neu geschrieben") << id3v2 + audio + Block("ein langer alter Text") + id3v1 << "kurz"
                                                 << id3v2 + audio + Block("kurz") + id3v1;
        QTest::newRow("kuerzer ohne ID3v1") << audio + Block("ein langer alter Text") << "kurz"
                                           << audio + Block("kurz");
        QTest::newRow("gleich lang am Dateiende") << audio + Block("Alt12") << "Neu34" << audio + Block("Neu34");
        QTest::newRow("laenger am Dateiende") << audio + Block("kurz") << "viel laenger"
                                             << audio + Block("viel laenger");
        QTest::newRow("Version 1 am Dateiende") << audio + "LYRICSBEGIN" "alt" "LYRICSEND" << "neu"
                                               << audio + Block("neu");
        QTest::newRow("Version 1 vor ID3v1") << audio + "LYRICSBEGIN" "alt" "LYRICSEND" + id3v1 << "neu"
                                            << audio + Block("neu") + id3v1;
        QTest::newRow("langer Block am Dateiende") << audio + Block(QByteArray(300, 'a')) << QString(300, 'b')
                                                  << audio + Block(QByteArray(300, 'b'));
        QTest::newRow("weitere Felder reisen mit, IND und CRC nicht")
            << audio + bau::Lyrics3v2("IND0000210" + bau::LyricsFeld("LYR", "alt") + bau::LyricsFeld("INF", "Info")
                                      + bau::LyricsFeld("CRC", "12345678"))
                + id3v1
            << "neu" << audio + Block("neu", bau::LyricsFeld("INF", "Info")) + id3v1;
        // Eine Endmarke im Kommentar des ID3v1-Blocks ist Text, kein Ende:
        // davor steht kein Block, der neue kommt vor den ID3v1-Block, und die
        // Anfangsmarke davor bleibt mit allem, was ihr folgt. Las der Leser
        // die Marke als Ende, nahm der Schreiber den Anfang des ID3v1-Blocks
        // mit dem vermeintlichen Block fort.
        const QByteArray kommentarV1 = bau::Id3v1("Titel", "Interpret", "Album", "2003", "ab LYRICSEND cd", 17);
        QTest::newRow("Endmarke der Version 1 im ID3v1-Kommentar")
            << audio + "LYRICSBEGIN" "alt" + kommentarV1 << "neu"
            << audio + "LYRICSBEGIN" "alt" + Block("neu") + kommentarV1;
        // Größe und Marke im Kommentar, so gewählt, dass sie auf die
        // Anfangsmarke zeigen und die Felder bis zu ihnen reichen: das Feld LYR
        // hält die 99 Bytes des ID3v1-Blocks vor der Größe.
        const QByteArray kommentarV2 = bau::Id3v1("Titel", "Interpret", "Album", "2003", "ab000128LYRICS200", 17);
        QTest::newRow("Größe und Endmarke der Version 2 im ID3v1-Kommentar")
            << audio + "LYRICSBEGIN" "IND0000211" "LYR00099" + kommentarV2 << "neu"
            << audio + "LYRICSBEGIN" "IND0000211" "LYR00099" + Block("neu") + kommentarV2;
        // Ohne ID3v1-Block zählt eine Endmarke nur am Dateiende: steht
        // dahinter noch etwas, kommt der neue Block ans Ende, und die Bytes
        // davor bleiben, wie sie sind.
        QTest::newRow("Endmarke der Version 2 vor weiteren Bytes")
            << audio + Block("alt") + "Rest"
            << "neu" << audio + Block("alt") + "Rest" + Block("neu");
        // Ein Block der Version 1, dessen Text die Marken hält, wird ganz ersetzt.
        QTest::newRow("Version 1 mit LYRICSEND im Text, länger")
            << audio + "LYRICSBEGIN" "eins LYRICSEND zwei" "LYRICSEND" + id3v1 << QString(60, 'n')
            << audio + Block(QByteArray(60, 'n')) + id3v1;
        QTest::newRow("Version 1 mit LYRICSEND im Text, kürzer")
            << audio + "LYRICSBEGIN" "eins LYRICSEND zwei" + QByteArray(100, 'z') + "LYRICSEND" << "neu"
            << audio + Block("neu");
        QTest::newRow("Version 1 mit LYRICSBEGIN im Text")
            << audio + "LYRICSBEGIN" "eins LYRICSBEGIN zwei" "LYRICSEND" + id3v1 << QString(60, 'n')
            << audio + Block(QByteArray(60, 'n')) + id3v1;
        // Ein APE-Tag vor dem ID3v1-Block oder am Ende bleibt dort, Byte für
        // Byte: der Block kommt vor es, ein alter fällt weg, wo er stand.
        const QByteArray ape = bau::Ape({ { "REPLAYGAIN_TRACK_GAIN", "-6.50 dB" }, { "MP3GAIN_UNDO", "+004,+004,N" } }, true);
        QTest::newRow("APE-Tag vor ID3v1: der Block davor") << audio + ape + id3v1 << "neu"
                                                            << audio + Block("neu") + ape + id3v1;
        QTest::newRow("APE-Tag am Ende: der Block davor") << audio + ape << "neu" << audio + Block("neu") + ape;
        QTest::newRow("Block vor APE-Tag, gleich lang") << audio + Block("Alt12") + ape + id3v1 << "Neu34"
                                                        << audio + Block("Neu34") + ape + id3v1;
        QTest::newRow("Block vor APE-Tag, länger") << audio + Block("kurz") + ape << "viel länger"
                                                   << audio + Block("viel l\xE4nger") + ape;
        QTest::newRow("Block vor APE-Tag, kürzer") << audio + Block("ein langer alter Text") + ape + id3v1 << "kurz"
                                                   << audio + Block("kurz") + ape + id3v1;
        QTest::newRow("Block hinter APE-Tag: kommt davor, gleich lang") << audio + ape + Block("Alt12") + id3v1
                                                                        << "Neu34" << audio + Block("Neu34") + ape + id3v1;
        QTest::newRow("Block hinter APE-Tag: kommt davor, länger") << audio + ape + Block("kurz") << "viel länger"
                                                                   << audio + Block("viel l\xE4nger") + ape;
        QTest::newRow("Block hinter APE-Tag: kommt davor, kürzer")
            << audio + ape + Block("ein langer alter Text") + id3v1 << "kurz" << audio + Block("kurz") + ape + id3v1;
        QTest::newRow("Version 1 hinter APE-Tag ohne Kopf")
            << audio + bau::Ape({ { "Album", "A" } }, false) + "LYRICSBEGIN" "alt" "LYRICSEND" + id3v1 << "neu"
            << audio + Block("neu") + bau::Ape({ { "Album", "A" } }, false) + id3v1;
        QTest::newRow("Version 1 vor APE-Tag") << audio + "LYRICSBEGIN" "alt" "LYRICSEND" + ape << "neu"
                                               << audio + Block("neu") + ape;
    }
    void platz()
    {
        QFETCH(QByteArray, vorher);
        QFETCH(QString, text);
        QFETCH(QByteArray, nachher);
        Aufbau a(vorher);
        QString meldung;
        QVERIFY2(a.schreiben(text, meldung), qPrintable(meldung));
        QCOMPARE(meldung, QString());
        QCOMPARE(Inhalt(a.pfad), nachher);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        QCOMPARE(a.editor.TagEditorPosition, 1);
    }

    // Ein APE-Tag neben dem Liedtext, vor dem ID3v1-Block oder am Ende, auch
    // hinter einem Block, den ein anderes Programm davor schrieb: nach jedem
    // Speichern des Liedtexts (länger, kürzer), nach dem Entfernen des Blocks
    // und nach dem Speichern eines ID3v1-Blocks steht es Byte für Byte
    // unmittelbar vor dem ID3v1-Block oder am Ende, wo die Leser es suchen;
    // mutagen und TagLib lesen seine Einträge, der eigene Leser den Liedtext.
    void apeTagBleibtFuerDieLeser_data()
    {
        QTest::addColumn<QByteArray>("schluss"); // hinter den Audiodaten
        const QByteArray ape = bau::Ape({ { "REPLAYGAIN_TRACK_GAIN", "-6.50 dB" }, { "MP3GAIN_UNDO", "+004,+004,N" } }, true);
        QTest::newRow("APE-Tag vor ID3v1") << ape + id3v1;
        QTest::newRow("APE-Tag am Ende") << ape;
        QTest::newRow("Block vor dem APE-Tag") << Block("alt") + ape + id3v1;
        QTest::newRow("Block hinter dem APE-Tag, vor ID3v1") << ape + Block("alt") + id3v1;
        QTest::newRow("Block hinter dem APE-Tag am Ende") << ape + Block("alt");
        QTest::newRow("Version 1 hinter dem APE-Tag") << ape + "LYRICSBEGIN" "alt" "LYRICSEND" + id3v1;
    }
    void apeTagBleibtFuerDieLeser()
    {
        QFETCH(QByteArray, schluss);
        const QByteArray ape = bau::Ape({ { "REPLAYGAIN_TRACK_GAIN", "-6.50 dB" }, { "MP3GAIN_UNDO", "+004,+004,N" } }, true);
        const QString einträge = QStringLiteral("MP3GAIN_UNDO=+004,+004,N;REPLAYGAIN_TRACK_GAIN=-6.50 dB");
        const QByteArray davor = id3v2 + Audio(4000);
        Aufbau a(davor + schluss);
        QStringList kopien;
        const auto nachSchritt = [&](const QString& schritt, const QString& liedtext) {
            const QByteArray d = Inhalt(a.pfad);
            const bool mitId3v1 = d.right(128).startsWith("TAG");
            const qint64 ende = d.size() - (mitId3v1 ? 128 : 0);
            QVERIFY2(d.mid(ende - ape.size(), ape.size()) == ape, qPrintable(schritt + ": das APE-Tag steht nicht am Ende"));
            QVERIFY2(d.startsWith(davor), qPrintable(schritt));
            const IndexEintrag e = a.lesen();
            QCOMPARE(QString(e.Tag_Lyrics_Text), liedtext);
            QCOMPARE(e.TAG_Gelesen[2], quint8(liedtext.isEmpty() ? 2 : 1));
            kopien << a.u.datei(QStringLiteral("schritt%1.mp3").arg(kopien.size()), d);
        };
        QString meldung;
        QVERIFY2(a.schreiben(QStringLiteral("ein neuer, längerer Liedtext"), meldung), qPrintable(meldung));
        nachSchritt(QStringLiteral("länger"), QStringLiteral("ein neuer, längerer Liedtext"));
        QVERIFY2(a.schreiben(QStringLiteral("kurz"), meldung), qPrintable(meldung));
        nachSchritt(QStringLiteral("kürzer"), QStringLiteral("kurz"));
        QByteArray ohne;
        QVERIFY(Mp3TAGEntfernenLyrics(a.u.p, a.editor, a.pfad, 1, false, ohne, false));
        nachSchritt(QStringLiteral("entfernt"), QString());
        QVERIFY2(Mp3TAGSpeichernV1(a.u.p, a.editor, 1, bau::Id3v1("Neu", "Jemand", "Album", "2024", "", 9), meldung),
            qPrintable(meldung));
        nachSchritt(QStringLiteral("ID3v1"), QString());
        QVERIFY2(a.schreiben(QStringLiteral("wieder da"), meldung), qPrintable(meldung));
        nachSchritt(QStringLiteral("wieder"), QStringLiteral("wieder da"));
        QCOMPARE(Inhalt(a.pfad), davor + Block("wieder da") + ape + bau::Id3v1("Neu", "Jemand", "Album", "2024", "", 9));
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        if (QTest::currentTestFailed())
            return;

#ifdef MIT_TAGLIB
        for (const QString& kopie : std::as_const(kopien))
            QCOMPARE(TagLibApe(kopie), einträge);
#endif
        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QCOMPARE(MutagenApe(python, kopien), QStringList(kopien.size(), einträge));
    }

    // Rückt ein längerer Liedtext mehr, als ein Speichern an Ort und Stelle
    // ändern darf (ein großes APE-Tag dahinter; die Grenze hier gesenkt), wird
    // die Datei ganz neu geschrieben (eine neue Datei unter dem Namen), mit
    // denselben Bytes, wie sie an Ort und Stelle entstünden.
    void grossesApeTagRueckt_data()
    {
        QTest::addColumn<qint64>("grenze"); // 0: die des Programms
        QTest::addColumn<bool>("neueDatei");
        QTest::newRow("unter der Grenze: an Ort und Stelle") << qint64(0) << false;
        QTest::newRow("über der Grenze: ganz neu geschrieben") << qint64(1000) << true;
    }
    void grossesApeTagRueckt()
    {
        QFETCH(qint64, grenze);
        QFETCH(bool, neueDatei);
        TagGrößterBereichAnOrtSetzen(grenze);
        const auto zurück = qScopeGuard([] { TagGrößterBereichAnOrtSetzen(0); });
        const QByteArray audio = Audio(3000);
        const QByteArray ape = bau::Ape({ { "COVER ART (FRONT)", QByteArray(2000, 'c') } }, true);
        Aufbau a(audio + Block("kurz") + ape + id3v1);
        struct stat vorher {}, nachher {};
        QCOMPARE(::stat(QFile::encodeName(a.pfad).constData(), &vorher), 0);
        QString meldung;
        QVERIFY2(a.schreiben(QStringLiteral("ein längerer Text"), meldung), qPrintable(meldung));
        QCOMPARE(Inhalt(a.pfad), audio + Block("ein l\xE4ngerer Text") + ape + id3v1);
        QCOMPARE(::stat(QFile::encodeName(a.pfad).constData(), &nachher), 0);
        QCOMPARE(nachher.st_ino != vorher.st_ino, neueDatei);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
    }

    // Ein Block, wie ihn ein anderes Programm schrieb, am Dateiende oder vor
    // dem ID3v1-Block: gleich lange, längere und kürzere Texte nacheinander
    // (an Ort und Stelle wie ganz neu geschrieben, über Blöcke kürzer und
    // länger als das Fenster des Lesers am Dateiende). Jedes Mal steht der
    // Block an seinem Platz, seine übrigen Felder reisen mit, und was vor und
    // hinter ihm steht, bleibt Byte für Byte.
    void mehrmalsSpeichern_data()
    {
        QTest::addColumn<QByteArray>("alterBlock");
        QTest::addColumn<QString>("alterText");
        QTest::addColumn<QByteArray>("weitere");
        QTest::addColumn<QByteArray>("dahinter");
        const QByteArray fremdeFelder = bau::LyricsFeld("INF", "aus einem anderen Programm")
            + bau::LyricsFeld("AUT", "Autor") + bau::LyricsFeld("EAL", "Album") + bau::LyricsFeld("EAR", "Interpret")
            + bau::LyricsFeld("ETT", "Titel");
        const QByteArray v2 = bau::Lyrics3v2("IND0000210" + bau::LyricsFeld("LYR", "la la la") + fremdeFelder);
        const QByteArray v1 = "LYRICSBEGIN" "la la la" "LYRICSEND";
        QTest::newRow("Version 2 am Dateiende") << v2 << "la la la" << fremdeFelder << QByteArray();
        QTest::newRow("Version 2 vor ID3v1") << v2 << "la la la" << fremdeFelder << id3v1;
        QTest::newRow("Version 1 am Dateiende") << v1 << "la la la" << QByteArray() << QByteArray();
        QTest::newRow("Version 1 vor ID3v1") << v1 << "la la la" << QByteArray() << id3v1;
        // Größe und Endmarke im letzten Feld nahe dem Dateiende: Text, kein
        // Ende; der alte Block wird ersetzt, nicht hinter ihm ein neuer angehängt.
        const QByteArray markeImFeld = bau::LyricsFeld("INF", "Info") + bau::LyricsFeld("AUT", "Autor")
            + bau::LyricsFeld("EAL", "Album 000040LYRICS200 Ende");
        QTest::newRow("Version 2 am Dateiende, Größe und Endmarke im letzten Feld")
            << Block("la la la", markeImFeld) << "la la la" << markeImFeld << QByteArray();
    }
    void mehrmalsSpeichern()
    {
        QFETCH(QByteArray, alterBlock);
        QFETCH(QString, alterText);
        QFETCH(QByteArray, weitere);
        QFETCH(QByteArray, dahinter);
        const QByteArray davor = id3v2 + Audio(5000);
        Aufbau a(davor + alterBlock + dahinter);
        IndexEintrag e = a.lesen();
        QCOMPARE(e.TAG_Gelesen[2], quint8(1));
        QCOMPARE(e.Tag_Lyrics_Text, alterText);

        const QByteArray texte[] = { "lo lo lo", "lo lo lo lo", "li li li li", "kurz", "x", "y",
            QByteArray(300, 'n'), QByteArray(300, 'm'), "la", QByteArray(120, 'k'), "ende" };
        for (const QByteArray& text : texte) {
            QString meldung;
            QVERIFY2(a.schreiben(QString::fromLatin1(text), meldung), qPrintable(text + ": " + meldung));
            QCOMPARE(Inhalt(a.pfad), davor + Block(text, weitere) + dahinter);
            QCOMPARE(Zwischendateien(a.pfad), QStringList());
            e = a.lesen();
            QCOMPARE(e.TAG_Gelesen[2], quint8(1));
            QCOMPARE(e.Tag_Lyrics_Version, qint16(2));
            QCOMPARE(e.Tag_Lyrics_Position, qint32(davor.size() + 1));
            QCOMPARE(e.Tag_Lyrics_Text, QString::fromLatin1(text));
            QCOMPARE(e.Tag_Lyrics_Rest, QString::fromLatin1(weitere));
        }
        // Noch einmal, ohne Änderung: nichts wird geschrieben.
        const QByteArray zuletzt = Inhalt(a.pfad);
        bool geschrieben = false;
        TagSchreibenMit mit;
        mit.nachlesen = [&](Bytequelle&, const DateiStand&) { geschrieben = true; };
        QString meldung;
        QVERIFY2(Mp3TAGSpeichernLyrics(a.u.p, a.editor, 1, meldung, e, mit, &e), qPrintable(meldung));
        QVERIFY(!geschrieben);
        QCOMPARE(Inhalt(a.pfad), zuletzt);
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
    }

    // Entfernt der Benutzer im Tag-Editor den ID3v1-Block, ist der Lyrics3-
    // Block das Letzte in der Datei; jedes weitere Speichern des Liedtexts
    // gelingt dann, gleich lang, länger oder kürzer.
    void editorNachEntferntemId3v1()
    {
        const QByteArray davor = id3v2 + Audio(5000);
        EditorDatei d(davor + Block("la la la") + id3v1);
        TagEditorFenster f;
        TagEditorStarten(d.u.p, f, Feld<qint32> { 1 });
        QCOMPARE(f.txtLiedertext, QStringLiteral("la la la"));
        QVERIFY(TAGEntfernen(d.u.p, d.u.p.tagEditor, d.pfad, true));
        QCOMPARE(Inhalt(d.pfad), davor + Block("la la la"));

        for (const QByteArray text : { "lo lo lo", "lo lo lo lo", "li li li li", "kurz", "lang" }) {
            f.txtLiedertext = QString::fromLatin1(text);
            QCOMPARE(TAGAnzeigeInfosSpeichern(d.u.p, f, TagTeil::Lyrics3, false), TeilSpeichernErgebnis::Geschrieben);
            QVERIFY2(d.u.ui.meldungsTexte().isEmpty(), qPrintable(text + ": " + d.u.ui.meldungsTexte().join('\n')));
            QVERIFY(f.TagSpeichernErfolg);
            QCOMPARE(Inhalt(d.pfad), davor + Block(text));
            QCOMPARE(f.txtLiedertext, QString::fromLatin1(text));
        }
    }

    // Was geschrieben wird, liest der eigene Leser wieder so.
    void schreibenUndLesen()
    {
        Aufbau a(Audio(3000) + id3v1);
        const QString text = QString::fromUtf8("Zeile € eins\r\nZeile zwei – Grüße");
        QString meldung;
        QVERIFY(a.schreiben(text, meldung));
        QVERIFY(a.schreiben(QStringLiteral("kürzer"), meldung));
        IndexEintrag e = a.lesen();
        QCOMPARE(e.Tag_Lyrics_Version, qint16(2));
        QCOMPARE(e.Tag_Lyrics_Text, QString::fromUtf8("kürzer"));
        QVERIFY(a.schreiben(text, meldung));
        e = a.lesen();
        QCOMPARE(e.Tag_Lyrics_Text, text);
        QCOMPARE(Inhalt(a.pfad).right(128), id3v1);
    }

    void dateiFehlt()
    {
        Aufbau a(Audio(100));
        QVERIFY(QFile::remove(a.pfad));
        QString meldung;
        QVERIFY(!a.schreiben("x", meldung));
        QCOMPARE(meldung, "Der Lyrics-TAG der Datei '" + a.pfad
                     + "' konnte nicht gespeichert werden.\nDie Datei existiert nicht.");
    }

    // Scheitert das Schreiben (Platte voll), bleibt die Datei Byte für Byte,
    // an Ort und Stelle wie beim Neuschreiben.
    void schreibfehlerLaesstDateiUnberuehrt_data()
    {
        QTest::addColumn<QByteArray>("vorher");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("grenze");
        const QByteArray audio = Audio(6000);
        QTest::newRow("an Ort und Stelle") << audio + Block("alt") + id3v1 << QString(500, 'n') << 6300;
        QTest::newRow("neu geschrieben") << audio + Block(QByteArray(300, 'a')) + id3v1 << "kurz" << 3000;
    }
    void schreibfehlerLaesstDateiUnberuehrt()
    {
        QFETCH(QByteArray, vorher);
        QFETCH(QString, text);
        QFETCH(int, grenze);
        Aufbau a(vorher);
        const QString erwartet = "Der Lyrics-TAG der Datei '" + a.pfad
            + "' konnte nicht gespeichert werden.\nDatenträger voll (Fehler 61).";
        const int r = MitGrößenGrenze(rlim_t(grenze), [&] {
            QString meldung;
            if (a.schreiben(text, meldung))
                return 1;
            return meldung == erwartet ? 0 : 2;
        });
        QCOMPARE(r, 0);
        QCOMPARE(Inhalt(a.pfad), vorher);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
    }

    // Mit dem, was der Editor geladen hatte: einen Liedtext, den der Benutzer
    // nicht änderte, behält die Datei, wie ein anderes Programm ihn seitdem
    // schrieb; ein geänderter kommt hinein.
    void nurGeaenderterText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("erwartet");
        QTest::newRow("unverändert: der Text des anderen bleibt") << "la la" << QByteArray("von anderem");
        QTest::newRow("geändert: der neue Text") << "neu" << QByteArray("neu");
    }
    void nurGeaenderterText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, erwartet);
        const QByteArray audio = Audio(3000);
        Aufbau a(audio + Block("la la") + id3v1);
        IndexEintrag geladen = a.lesen();
        QCOMPARE(QString(geladen.Tag_Lyrics_Text), QStringLiteral("la la"));
        QVERIFY(Anlegen(a.pfad, audio + Block("von anderem") + id3v1));
        IndexEintrag e = geladen;
        e.Tag_Lyrics_Text = text;
        QString meldung;
        QVERIFY2(Mp3TAGSpeichernLyrics(a.u.p, a.editor, 1, meldung, e, {}, &geladen), qPrintable(meldung));
        QCOMPARE(Inhalt(a.pfad), audio + Block(erwartet) + id3v1);
    }
};

QTEST_GUILESS_MAIN(tst_Lyrics3Schreiben)
#include "tst_Lyrics3Schreiben.moc"
