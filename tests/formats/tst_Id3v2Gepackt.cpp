// Gepackte Frames beim Speichern eines Tags anderer Programme: gepackt ohne
// angesagte Länge (v2.4), der eine Vorrat, aus dem Lesen und Umwandeln eines
// Speicherns entpacken, und was geschieht, wenn ein Frame nicht in ihn passt.
// Der Vorrat ist hier auf 1 MiB gesenkt; die echte Grenze prüft tst_Id3v2.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "UmwandelnPruefung.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/Id3v2Umwandeln.h"

#include <QtTest>

using namespace schreiben;
using namespace umwandeln;

namespace {

constexpr qint64 vorrat = qint64(1) << 20;

} // namespace

class tst_Id3v2Gepackt : public QObject {
    Q_OBJECT

private slots:
    // Ein v2.4-Frame, gepackt ohne Datenlänge (andere Programme schreiben so):
    // der Leser entpackt ihn, ein neuer Titel kommt in die Datei, und die
    // übrigen Frames dieser Form bleiben für mutagen, wie sie waren.
    void titelNebenGepacktOhneLaenge_data()
    {
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<QString>("titel"); // was der Leser vor dem Ändern zeigt
        const QByteArray wer = bau::Frame24("TPE1", bau::Bytes("\0Wer"));
        const QByteArray alt = '\x03' + QByteArray("Alt");
        QTest::newRow("der Titel selbst") << bau::Frame24("TIT2", Zlib(alt), 0x08) + wer << "Alt";
        QTest::newRow("der Titel, als gepackt angesagt, ohne zlib-Strom")
            << bau::Frame24("TIT2", alt, 0x08) + wer << "";
        const QByteArray notiz = '\x03' + bau::Bytes("deuNotiz\0") + QString("Grüße").toUtf8();
        const QByteArray bild = bau::Bytes("\x03image/jpeg\0\x03Hülle\0\xFF\xD8") + QByteArray(300, 'j');
        QTest::newRow("COMM, TXXX und APIC anderer Programme") << bau::Frame24("TIT2", alt) + wer
                + bau::Frame24("COMM", Zlib(notiz), 0x08)
                + bau::Frame24("TXXX", Zlib(bau::Bytes("\x03Quelle\0Radio")), 0x08)
                + bau::Frame24("APIC", Zlib(bild), 0x08) << "Alt";
    }
    void titelNebenGepacktOhneLaenge()
    {
        QFETCH(QByteArray, frames);
        QFETCH(QString, titel);
        Aufbau a(bau::Id3v2(4, frames, 200) + Audio(2000, 7));
        const QString& python = Python();
        const QString vorher = python.isEmpty() ? QString() : MutagenFrames(python, a.pfad);
        IndexEintrag e = a.lesen();
        QCOMPARE(QString(e.Tag_ID3v2_TIT2), titel);
        e.Tag_ID3v2_TIT2 = QStringLiteral("Neu");
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
        QCOMPARE(QString(a.lesen().Tag_ID3v2_TIT2), QStringLiteral("Neu"));
        ZweitesSpeichernÄndertNichts(a);
        if (QTest::currentTestFailed())
            return;

        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        const auto ohneTitel = [](const QString& zeilen) {
            QStringList liste = zeilen.split(u'\n');
            liste.removeIf([](const QString& z) { return z.startsWith(u"TIT2 "); });
            return liste;
        };
        const QString nachher = MutagenFrames(python, a.pfad);
        QCOMPARE(nachher.count(u"TIT2 "), 1);
        QVERIFY2(nachher.contains(u"TIT2 [('text', ['Neu'])]"), qPrintable(nachher));
        QCOMPARE(ohneTitel(nachher), ohneTitel(vorher));
    }

    // Ein Vorrat für alles Entpacken eines Lesens und einer für ein ganzes
    // Speichern mit seinem Lesen und der Umwandlung danach (hier 1 MiB statt
    // 64), auch wenn der neue Tag nicht an den Platz des alten passt und die
    // Datei ganz neu geschrieben wird. Gepackte Frames werden in ihrer Folge
    // entpackt, solange ihre angesagte Länge hineinpasst; die übrigen bleiben
    // ungelesen und Byte für Byte, wie sie waren. Was gelesen ist und in UTF-8
    // stand, wird UTF-16 und neu gepackt. mutagen liest danach jeden Frame wie
    // vorher.
    void vorratBegrenztDasEntpacken_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QList<QByteArray>>("kennungen");
        QTest::addColumn<QList<int>>("kib"); // je Frame, entpackt
        QTest::addColumn<QList<int>>("kodierungen");
        QTest::addColumn<QList<int>>("ungelesen");
        QTest::addColumn<int>("feld"); // der Frame, den das Kommentarfeld zeigt
        QTest::addColumn<int>("privKiB"); // ein ungepackter PRIV vorn, für einen Tag ab 2 MiB

        // Die Umwandlung entpackt in der Folge der Frames: nach 960 KiB passen
        // noch 32 KiB und 1 KiB hinein, 48 KiB nicht.
        QTest::newRow("v2.4: TXXX hinter einem PRIV, der fast den ganzen Vorrat braucht")
            << 4 << QList<QByteArray> { "PRIV", "TXXX", "TXXX", "TXXX" } << QList { 960, 32, 48, 1 }
            << QList { 0, 3, 3, 3 } << QList { 2 } << -1 << 0;
        // Tags ab 2 MiB liest der Leser: sie entpacken aus demselben Vorrat.
        QTest::newRow("v2.4, Tag über 2 MiB: PRIV von 3 MiB, dahinter Bilder über den Vorrat")
            << 4 << QList<QByteArray> { "APIC", "APIC", "APIC" } << QList { 640, 480, 1 } << QList { 3, 3, 3 }
            << QList { 1 } << -1 << 3072;
        QTest::newRow("v2.3, Tag über 2 MiB: PRIV von 3 MiB, dahinter Kommentare über den Vorrat")
            << 3 << QList<QByteArray> { "COMM", "COMM", "COMM" } << QList { 640, 480, 1 } << QList { 0, 0, 0 }
            << QList { 1 } << 2 << 3072;
        // Der Leser entpackt die Frames der Felder; die Umwandlung entpackt
        // aus dem, was er übrig ließ, und nicht noch einmal, was er las.
        QTest::newRow("v2.4: fünf Kommentare, vier passen in den Vorrat")
            << 4 << QList<QByteArray>(5, "COMM") << QList<int>(5, 208) << QList { 0, 0, 0, 0, 3 } << QList { 4 } << 3
            << 0;
        // Ein gepacktes Bild, das umgeschrieben wird, mit einem Drittel des Vorrats.
        QTest::newRow("v2.4: ein Bild mit UTF-8-Beschreibung")
            << 4 << QList<QByteArray> { "APIC" } << QList { 320 } << QList { 3 } << QList<int>() << -1 << 0;
    }
    void vorratBegrenztDasEntpacken()
    {
        QFETCH(int, version);
        QFETCH(QList<QByteArray>, kennungen);
        QFETCH(QList<int>, kib);
        QFETCH(QList<int>, kodierungen);
        QFETCH(QList<int>, ungelesen);
        QFETCH(int, feld);
        QFETCH(int, privKiB);
        Id3v2EntpackvorratSetzen(vorrat);
        const auto zurück = qScopeGuard([] { Id3v2EntpackvorratSetzen(0); });
        // Frame i: eigene Beschreibung oder Sprache, Text aus lauter gleichen Zeichen.
        const auto inhalt = [&](qsizetype i) {
            const QByteArray kodierung(1, char(kodierungen[i]));
            const QByteArray text(qsizetype(kib[i]) << 10, char('a' + i));
            if (kennungen[i] == "COMM")
                return kodierung + QByteArray(3, char('a' + i)) + '\0' + text;
            if (kennungen[i] == "APIC")
                return kodierung + bau::Bytes("image/png\0\x03") + "Bild " + char('a' + i) + '\0' + text;
            if (kennungen[i] == "PRIV")
                return bau::Bytes("Besitzer\0") + text;
            return kodierung + "Teil " + char('a' + i) + '\0' + text;
        };
        const QByteArray kennung = kennungen.last(); // die mutagen vergleicht
        QList<QByteArray> gepackt;
        QByteArray tag = Anfang(version);
        if (privKiB > 0) {
            const QByteArray priv = bau::Bytes("Vorn\0") + QByteArray(qsizetype(privKiB) << 10, '\x89');
            tag += version == 4 ? bau::Frame24("PRIV", priv) : bau::Frame23("PRIV", priv);
        }
        for (qsizetype i = 0; i < kib.size(); ++i) {
            const QByteArray klar = inhalt(i);
            gepackt << Zlib(klar);
            const quint32 länge = quint32(klar.size());
            tag += version == 4 ? bau::Frame24(kennungen[i], bau::Syncsafe(länge) + gepackt.last(), 0x09)
                                : bau::Frame23(kennungen[i], bau::GroßEndian(länge) + gepackt.last(), 0x80);
        }
        Aufbau a(bau::Id3v2(version, tag, 100) + Audio(2000, 8));
        const QString& python = Python();
        const char* texte = "import sys, hashlib\n"
                            "from mutagen.id3 import ID3\n"
                            "t = ID3(sys.argv[1])\n"
                            "for f in t.getall(sys.argv[2]):\n"
                            "    x = f.data if hasattr(f, 'data') else f.text[0].encode()\n"
                            "    print(f.HashKey[:40], len(x), hashlib.md5(x).hexdigest())\n";
        const QString vorher = python.isEmpty() ? QString() : PythonAusgabe(python, texte, { a.pfad, kennung });
        const qint64 größeVorher = Inhalt(a.pfad).size();

        qint64 entpackt = 0;
        Id3v2EntpackenBeobachten([&](qint64 n) { entpackt += n; });
        const auto aufhören = qScopeGuard([] { Id3v2EntpackenBeobachten({}); });
        const IndexEintrag e = a.lesen();
        QCOMPARE(QString(e.Tag_ID3v2_TIT2), QStringLiteral("Titel"));
        QVERIFY2(entpackt <= vorrat, qPrintable(QString::number(entpackt)));
        if (feld >= 0)
            QCOMPARE(QString(e.Tag_ID3v2_COMM).left(3), QString(3, QChar('a' + feld)));
        entpackt = 0;
        QString meldung;
        QVERIFY2(a.schreiben(e, meldung), qPrintable(meldung));
        QVERIFY2(entpackt <= vorrat, qPrintable(QString::number(entpackt)));
        const QByteArray datei = Inhalt(a.pfad);
        // Gepackt bleibt gepackt: die Datei wächst um Padding, nicht um ungepackte MiB.
        QVERIFY2(datei.size() < 2 * größeVorher, qPrintable(QStringLiteral("%1 Bytes").arg(datei.size())));
        for (int i = 0; i < kib.size(); ++i) {
            // Gelesen und aus UTF-8 umgeschrieben: neu gepackt; sonst die gepackten Bytes wie vorher.
            const bool umgeschrieben = version == 4 && kodierungen[i] == 3 && !ungelesen.contains(i);
            QVERIFY2(datei.contains(gepackt[i]) != umgeschrieben, qPrintable(QStringLiteral("Frame %1").arg(i)));
        }
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        QVERIFY2(vorher.count(u'\n') == kennungen.count(kennung) - 1, qPrintable(vorher));
        QCOMPARE(PythonAusgabe(python, texte, { a.pfad, kennung }), vorher);
    }

    // Ein gepackter Frame ohne angesagte Länge, der sich nicht entpacken
    // lässt (kein oder ein abgeschnittener zlib-Strom, verschlüsselt, oder
    // entpackt über den Vorrat hinaus, hier 1 MiB): v2.3 muss die entpackte
    // Größe ansagen, also kann ein v2.3-Tag ihn nicht halten. Das Speichern
    // weist ab, nennt den Frame und den Grund, und die Datei bleibt Byte für
    // Byte, an Ort und Stelle wie ganz neu geschrieben. Gespeichert wird nur,
    // wo das geänderte Feld den Frame ersetzt: ein Jahr das Datum, aus dem es
    // käme.
    void gepacktOhneLaengeBleibt_data()
    {
        QTest::addColumn<QByteArray>("davor"); // vor dem Tag: ohne Tag am Anfang wird ganz neu geschrieben
        QTest::addColumn<QByteArray>("frames"); // hinter Titel und Interpret
        QTest::addColumn<QString>("frame"); // wie die Meldung ihn nennt; leer: gespeichert
        QTest::addColumn<bool>("verschlüsselt");
        QTest::addColumn<QString>("jahr"); // das neue Jahr; leer: ein neuer Titel
        QTest::addColumn<QByteArray>("erwartet"); // die Frames danach

        const QByteArray priv = bau::Frame24("PRIV", bau::Bytes("Besitzer\0xyz"), 0x08);
        QTest::newRow("kein zlib-Strom") << QByteArray() << priv << "'PRIV'" << false << "" << QByteArray();
        QTest::newRow("kein zlib-Strom, Tag nicht am Anfang: ganz neu geschrieben")
            << QByteArray(300, 'j') << priv << "'PRIV'" << false << "" << QByteArray();
        const QByteArray notiz = Zlib('\x03' + bau::Bytes("deuNotiz\0") + QByteArray(4000, 'x'));
        QTest::newRow("zlib-Strom abgeschnitten")
            << QByteArray() << bau::Frame24("COMM", notiz.first(notiz.size() / 2), 0x08) << "'COMM'" << false << ""
            << QByteArray();
        QTest::newRow("verschlüsselt") << QByteArray() << bau::Frame24("PRIV", "\x82geheim", 0x0C) << "'PRIV'" << true
                                       << "" << QByteArray();
        // Fünf Kommentare zu 300 KiB: drei passen in den Vorrat.
        QByteArray kommentare;
        for (char teil = 'a'; teil <= 'e'; ++teil) {
            const QByteArray kommentar = '\x03' + QByteArray("deuTeil ") + teil + '\0' + QByteArray(300 << 10, teil);
            kommentare += bau::Frame24("COMM", Zlib(kommentar), 0x08);
        }
        QTest::newRow("fünf Kommentare über den Vorrat")
            << QByteArray() << kommentare << "'COMM'" << false << "" << QByteArray();
        const QByteArray bild = bau::Bytes("\0image/png\0\x03\0") + QByteArray((1 << 20) + 100, 'p');
        QTest::newRow("ein Bild über den Vorrat")
            << QByteArray() << bau::Frame24("APIC", Zlib(bild), 0x08) << "'APIC'" << false << "" << QByteArray();
        // Zehn Kapitel mit Titeln zu 150 KiB: sechs passen in den Vorrat.
        QByteArray kapitel;
        for (int k = 0; k < 10; ++k) {
            const QByteArray titel = bau::Frame24("TIT2", Zlib('\0' + QByteArray(150 << 10, 'k')), 0x08);
            kapitel += bau::Frame24("CHAP",
                "k" + QByteArray::number(k) + '\0' + bau::GroßEndian(k * 1000) + bau::GroßEndian(k * 1000 + 1000)
                    + QByteArray(8, '\xFF') + titel);
        }
        QTest::newRow("Titel in Kapiteln über den Vorrat")
            << QByteArray() << kapitel << "'TIT2' (in 'CHAP')" << false << "" << QByteArray();
        const QByteArray listen
            = bau::Frame24("TIPL", bau::Bytes("\0Mix\0Bo")) + bau::Frame24("TMCL", bau::Bytes("\0Bass\0Cy"), 0x08);
        QTest::newRow("eine von zwei Listen Beteiligter")
            << QByteArray() << listen << "'TMCL'" << false << "" << QByteArray();
        const QByteArray datum = Zlib('\0' + QByteArray("2001-05-06T07:08:09"));
        const QByteArray datumAbgeschnitten = bau::Frame24("TDRC", datum.chopped(5), 0x08);
        QTest::newRow("Datum abgeschnitten, Titel geändert")
            << QByteArray() << datumAbgeschnitten << "'TDRC'" << false << "" << QByteArray();
        QTest::newRow("Datum abgeschnitten, das Jahr ersetzt es")
            << QByteArray() << datumAbgeschnitten << "" << false << "2024" << bau::Text23("TYER", "2024") + anfang23;
    }
    void gepacktOhneLaengeBleibt()
    {
        QFETCH(QByteArray, davor);
        QFETCH(QByteArray, frames);
        QFETCH(QString, frame);
        QFETCH(bool, verschlüsselt);
        QFETCH(QString, jahr);
        QFETCH(QByteArray, erwartet);
        Id3v2EntpackvorratSetzen(vorrat);
        const auto zurück = qScopeGuard([] { Id3v2EntpackvorratSetzen(0); });
        const QByteArray vorher = davor + bau::Id3v2(4, Anfang(4) + frames, 100) + Audio(2000, 9);
        Aufbau a(vorher);
        const IndexEintrag geladen = a.lesen();
        IndexEintrag e = geladen;
        if (jahr.isEmpty())
            e.Tag_ID3v2_TIT2 = QStringLiteral("Neu");
        else
            e.Tag_ID3v2_TYER = jahr;
        QString meldung;
        const bool gespeichert = a.schreiben(e, { &geladen, {} }, meldung);
        if (!frame.isEmpty()) {
            QVERIFY(!gespeichert);
            QCOMPARE(meldung,
                "Der ID3v2-TAG der Datei '" + a.pfad + "' konnte nicht gespeichert werden.\nDer Frame " + frame
                    + " ist gepackt, ohne seine entpackte Größe anzugeben, und "
                    + (verschlüsselt ? "ist verschlüsselt"
                                     : "lässt sich nicht entpacken (beschädigt oder entpackt mehr als 1 MiB)")
                    + ". Ein ID3v2.3-TAG muss diese Größe angeben; damit der Frame nicht verloren geht, bleibt die "
                      "Datei unverändert.");
            QVERIFY(Inhalt(a.pfad) == vorher);
            QCOMPARE(Zwischendateien(a.pfad), QStringList());
            return;
        }
        QVERIFY2(gespeichert, qPrintable(meldung));
        const QByteArray datei = Inhalt(a.pfad);
        QCOMPARE(datei.left(6), QByteArray("ID3\x03\0\0", 6));
        QCOMPARE(datei.mid(10, erwartet.size() + 1).toHex(' '), (erwartet + '\0').toHex(' '));
        QCOMPARE(QString(a.lesen().Tag_ID3v2_TYER), jahr);
    }
};

QTEST_GUILESS_MAIN(tst_Id3v2Gepackt)
#include "tst_Id3v2Gepackt.moc"
