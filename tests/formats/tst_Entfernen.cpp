// Das Entfernen der Tags: genau die Bytes des Tags gehen, alles andere bleibt
// Byte für Byte; Fehler lassen die Datei unberührt und werden gemeldet.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "common/TagEditorZustand.h"
#include "formats/Entfernen.h"
#include "formats/SchreibJournal.h"
#include "formats/SicherSchreiben.h"
#include "support/FalscheLaufwerke.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QtTest>

using namespace schreiben;

namespace {

// Shadows schreiben::Audio inside this namespace so every test here gets audio made with the same
// second argument, 3. The qualified call reaches the library function rather than recursing into
// itself.
QByteArray Audio(qint64 länge)
{
    return schreiben::Audio(länge, 3);
}

// These tag blocks are shared by many rows. Each expected result is built by concatenating them
// and leaving out exactly one block. The whole block's size is also what the entry reports as
// Tag_ID3v2_TAGGröße after a return-only run.
const QByteArray id3v2 = bau::Id3v2(3, bau::Text23("TIT2", "Titel") + bau::Text23("TPE1", "Interpret"), 2000);
const QByteArray lyrics = bau::Lyrics3v2(bau::LyricsFeld("IND", "00") + bau::LyricsFeld("LYR", "Text"));
const QByteArray id3v1 = bau::Id3v1("Titel", "Interpret", "Album", "2003", "Kommentar", 17);

// Selects which of the three removers entfernen calls. It is also the data column type of several
// tests.
enum class Art { V1, V2, Lyrics };

// The editor's DateiAuffrischen hook is redirected to count calls and record the editor position
// at the moment of each call.
struct Aufbau : EditorDatei {
    int auffrischungen = 0;
    // -1 means the hook never ran. Tests that expect a refresh require 0 here, while the position
    // is back to 1 afterwards.
    qint32 positionBeimAuffrischen = -1;

    // The default name "a.mp3" matters: the tests look for "a.mp3-neu" entries next to the file.
    explicit Aufbau(const QByteArray& inhalt, const QString& name = "a.mp3") : EditorDatei(inhalt, name)
    {
        // The lambda captures this, so an Aufbau must stay where it was constructed. A copy would
        // still update the original's counters.
        editor.DateiAuffrischen = [this] {
            ++auffrischungen;
            positionBeimAuffrischen = editor.TagEditorPosition;
        };
    }

    // The ID3v1 remover takes neither entry index, return-only flag nor buffer. That is why tests
    // accept a non-empty buffer ("alt") for Art::V1. The other two operate on index entry 1.
    bool entfernen(Art art, bool leise, bool nurZurückgeben, QByteArray& inhalt)
    {
        switch (art) {
        case Art::V1: return TAGEntfernen(u.p, editor, pfad, leise);
        case Art::V2: return Mp3TAGEntfernenV2(u.p, editor, pfad, 1, nurZurückgeben, inhalt, leise);
        case Art::Lyrics: return Mp3TAGEntfernenLyrics(u.p, editor, pfad, 1, nurZurückgeben, inhalt, leise);
        }
        // Reached only for an enum value outside the three listed ones.
        return false;
    }
};

// Tag names as they appear in the remover messages. The tests build expected texts from them, e.g.
// "des " + "ID3v2-TAG" + "s".
QString Name(Art art)
{
    return art == Art::V1 ? "ID3v1-TAG" : art == Art::V2 ? "ID3v2-TAG" : "Lyrics-TAG";
}

} // namespace

// Required so Art can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Art)

class tst_Entfernen : public QObject {
    Q_OBJECT

private slots:
    // Every "nachher" equals "vorher" with exactly one block cut out. Every other byte keeps its
    // order and value.
    void entfernt_data()
    {
        QTest::addColumn<Art>("art");
        QTest::addColumn<QByteArray>("vorher");
        QTest::addColumn<QByteArray>("nachher");
        const QByteArray audio = Audio(5000);
        // An ID3v1 tag is 128 bytes, so 872 + 128 = 1000 bytes shrink back to 872.
        QTest::newRow("ID3v1 aus 1000 Bytes laesst 872") << Art::V1 << Audio(872) + id3v1 << Audio(872);
        // Only the trailing 128 bytes go. The Lyrics3 block in front of them and the ID3v2 tag at
        // the start stay.
        QTest::newRow("ID3v1 hinter Lyrics3") << Art::V1 << id3v2 + audio + lyrics + id3v1 << id3v2 + audio + lyrics;
        QTest::newRow("ID3v2 am Anfang") << Art::V2 << id3v2 + audio << audio;
        QTest::newRow("ID3v2 vor Lyrics3 und ID3v1") << Art::V2 << id3v2 + audio + lyrics + id3v1
                                                     << audio + lyrics + id3v1;
        // The 3,000,000-byte picture frame pushes the tag past 2 MiB (2,097,152 bytes), so the tag
        // and its cut point lie far beyond the first few kilobytes.
        const QByteArray bild
            = bau::Frame23("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + QByteArray(3'000'000, 'b'));
        QTest::newRow("ID3v2 ab 2 MiB mit Bild")
            << Art::V2 << bau::Id3v2(3, bau::Text23("TIT2", "T") + bild, 500) + audio << audio;
        // Between the audio and the ID3v1 block, only the Lyrics3 block disappears.
        QTest::newRow("Lyrics3 vor ID3v1") << Art::Lyrics << id3v2 + audio + lyrics + id3v1 << id3v2 + audio + id3v1;
        QTest::newRow("Lyrics3 am Ende") << Art::Lyrics << audio + lyrics << audio;
        // Ein APE-Tag vor dem ID3v1-Block oder am Ende bleibt dort, auch wenn
        // der Block vor oder hinter ihm stand.
        const QByteArray ape = bau::Ape({ { "REPLAYGAIN_TRACK_GAIN", "-6.50 dB" } }, true);
        // In the APE rows the Lyrics3 block is removed whether it stands before or after the APE
        // tag. The APE tag keeps its place relative to the ID3v1 block.
        QTest::newRow("Lyrics3 vor APE-Tag vor ID3v1") << Art::Lyrics << audio + lyrics + ape + id3v1
                                                       << audio + ape + id3v1;
        QTest::newRow("Lyrics3 vor APE-Tag am Ende") << Art::Lyrics << audio + lyrics + ape << audio + ape;
        QTest::newRow("Lyrics3 hinter APE-Tag") << Art::Lyrics << audio + ape + lyrics + id3v1 << audio + ape + id3v1;
        QTest::newRow("ID3v1 hinter APE-Tag") << Art::V1 << audio + lyrics + ape + id3v1 << audio + lyrics + ape;
    }
    // Checks the file bytes, the absence of leftover temporary files and the absence of messages.
    // It also checks that the editor and index were re-read.
    void entfernt()
    {
        QFETCH(Art, art);
        QFETCH(QByteArray, vorher);
        QFETCH(QByteArray, nachher);
        Aufbau a(vorher);
        // Cleared first so the later check proves the remover itself set the flag.
        a.u.p.index.IndexGeändert = false;
        // Preset with "alt" so the test can see that the V2 and Lyrics removers empty the buffer
        // when they really write.
        QByteArray inhalt = "alt";
        QVERIFY(a.entfernen(art, false, false, inhalt));

        QCOMPARE(Inhalt(a.pfad), nachher);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
        QVERIFY(inhalt.isEmpty() || art == Art::V1);
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        // The remover may move the editor position while refreshing, but must leave it at 1.
        QCOMPARE(a.editor.TagEditorPosition, 1);
        // Editor und Index sind aus der Datei neu gelesen: der Tag ist fort.
        QVERIFY(a.u.p.index.IndexGeändert);
        // Editor entry and index entry 1 must be equal, both taken from the same re-read of the
        // file.
        QCOMPARE(a.u.p.index.IndexEintrag[1], a.editor.TagEditorEintrag);
        const IndexEintrag& e = a.editor.TagEditorEintrag;
        // Each tag kind has its own sign of absence: an empty ID3v1 identifier, an ID3v2 size
        // below 1, or a Lyrics read flag other than 1.
        if (art == Art::V1)
            QVERIFY(e.Tag_ID3v1_Kennung.isEmpty());
        else if (art == Art::V2)
            QVERIFY(e.Tag_ID3v2_TAGGröße < 1);
        else
            QVERIFY(e.TAG_Gelesen[2] != 1);
    }

    // Nur zurückgeben: die Datei bleibt, der Eintrag ist aber neu gelesen.
    void nurZurueckgeben_data()
    {
        QTest::addColumn<Art>("art");
        QTest::addColumn<QByteArray>("erwartet");
        const QByteArray audio = Audio(3000);
        QTest::newRow("ID3v2") << Art::V2 << audio + lyrics + id3v1;
        QTest::newRow("Lyrics3") << Art::Lyrics << id3v2 + audio + id3v1;
    }
    // Return-only mode leaves the file byte-identical and delivers the would-be result in the
    // buffer. The re-read entry therefore still reports both the ID3v2 tag and the Lyrics3 tag.
    void nurZurueckgeben()
    {
        QFETCH(Art, art);
        QFETCH(QByteArray, erwartet);
        const QByteArray vorher = id3v2 + Audio(3000) + lyrics + id3v1;
        Aufbau a(vorher);
        QByteArray inhalt;
        QVERIFY(a.entfernen(art, false, true, inhalt));
        QCOMPARE(inhalt, erwartet);
        QCOMPARE(Inhalt(a.pfad), vorher);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
        // Equal to the full size of the shared ID3v2 block, because the file still holds it.
        QCOMPARE(a.u.p.index.IndexEintrag[1].Tag_ID3v2_TAGGröße, qint32(id3v2.size()));
        QCOMPARE(a.u.p.index.IndexEintrag[1].TAG_Gelesen[2], quint8(1));
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
    }

    // Twelve rows: each of three tag kinds, with the file missing or merely tagless, both loud and
    // quiet.
    void nichtsZuEntfernen_data()
    {
        QTest::addColumn<Art>("art");
        QTest::addColumn<bool>("fehlt");
        QTest::addColumn<bool>("leise");
        QTest::addColumn<bool>("auffrischen");
        for (const Art art : { Art::V1, Art::V2, Art::Lyrics }) {
            const QByteArray n = Name(art).toUtf8();
            // A missing file makes every remover refresh the editor once.
            QTest::newRow(n + " Datei fehlt") << art << true << false << true;
            QTest::newRow(n + " Datei fehlt, leise") << art << true << true << true;
            // Nur der ID3v1-Entferner frischt den Editor auch ohne Tag auf.
            QTest::newRow(n + " ohne Tag") << art << false << false << (art == Art::V1);
            QTest::newRow(n + " ohne Tag, leise") << art << false << true << (art == Art::V1);
        }
    }
    // Every case must return false, keep the file and leave position 1. A message appears only
    // when not quiet.
    void nichtsZuEntfernen()
    {
        QFETCH(Art, art);
        QFETCH(bool, fehlt);
        QFETCH(bool, leise);
        QFETCH(bool, auffrischen);
        const QByteArray vorher = Audio(2000);
        Aufbau a(vorher);
        // Deleting the file after Aufbau has set up the editor gives a stale entry that points at
        // nothing.
        if (fehlt)
            QVERIFY(QFile::remove(a.pfad));
        QByteArray inhalt = "alt";
        QVERIFY(!a.entfernen(art, leise, false, inhalt));

        QVERIFY(inhalt.isEmpty() || art == Art::V1);
        QCOMPARE(a.editor.TagEditorPosition, 1);
        QCOMPARE(a.auffrischungen, auffrischen ? 1 : 0);
        if (auffrischen)
            QCOMPARE(a.positionBeimAuffrischen, 0);
        if (!fehlt)
            QCOMPARE(Inhalt(a.pfad), vorher);
        const QString grund = fehlt ? QStringLiteral("Die Datei existiert nicht.")
                                    : "Diese enthält keinen " + Name(art) + ".";
        // One message joins a fixed header and the reason with a newline. Quiet mode must produce
        // nothing at all.
        const QStringList erwartet = leise ? QStringList()
                                           : QStringList { "Der " + Name(art) + " der Datei '" + a.pfad
                                                 + "' kann nicht entfernt werden.\n" + grund };
        QCOMPARE(a.u.ui.meldungsTexte(), erwartet);
        // Guarded by !leise because meldungen[0] exists only when a message was produced.
        if (!leise)
            QCOMPARE(a.u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
    }

    // Nur ein gelesener Tag, der ganz in der Datei liegt, wird geschnitten;
    // sonst bleibt die Datei Byte für Byte, mit einer Meldung auch leise.
    void beschaedigterTagBleibt_data()
    {
        QTest::addColumn<Art>("art");
        QTest::addColumn<QByteArray>("vorher");
        const QByteArray audio = Audio(20000);
        // An ID3 header pattern replaces 10 audio bytes at offset 5000. The file stays 20000 bytes
        // long and has no tag at its start.
        QTest::newRow("ID3-Muster mitten im Audio")
            << Art::V2 << audio.left(5000) + QByteArray("ID3\x03\0\0\0\x7F\x7F\x7F", 10) + audio.mid(5010);
        // Only the first 200 bytes of a larger tag are kept, so the header announces more bytes
        // than the file holds.
        QTest::newRow("Tag am Anfang laenger als die Datei")
            << Art::V2 << bau::Id3v2(3, bau::Text23("TIT2", "T"), 30000).left(200) + audio;
        // The file is 11 + 300 + 15 = 326 bytes. The size field announces 900 bytes, but only 311
        // bytes precede the field, so the block would start before byte 0.
        QTest::newRow("Lyrics3-Groesse vor den Dateianfang")
            << Art::Lyrics << QByteArray("LYRICSBEGIN") + audio.left(300) + "000900LYRICS200";
    }
    // Both modes run on the same file. Even in quiet mode the V2 remover reports the damage, and
    // the buffer stays empty even in return-only mode.
    void beschaedigterTagBleibt()
    {
        QFETCH(Art, art);
        QFETCH(QByteArray, vorher);
        Aufbau a(vorher);
        QByteArray inhalt;
        for (const bool nurZurückgeben : { true, false }) {
            // Cleared on each pass so the V2 comparison sees only this pass's message.
            a.u.ui.meldungen.clear();
            QVERIFY(!a.entfernen(art, true, nurZurückgeben, inhalt));
            QVERIFY(inhalt.isEmpty());
            QCOMPARE(Inhalt(a.pfad), vorher);
            QCOMPARE(a.editor.TagEditorPosition, 1);
            if (art == Art::V2)
                QCOMPARE(a.u.ui.meldungsTexte(), QStringList { "Der ID3v2-TAG der Datei '" + a.pfad
                                                      + "' kann nicht entfernt werden.\nDer ID3v2-TAG ist beschädigt "
                                                        "oder unvollständig; die Datei bleibt unverändert." });
        }
    }

    // Erst v2.4 kennt den Fuß: das Flag 0x10 eines älteren Tags verlängert ihn nicht.
    void fussNurInV24_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("fuss");
        QTest::newRow("v2.3 mit Flag 0x10") << 3 << QByteArray();
        QTest::newRow("v2.2 mit Flag 0x10") << 2 << QByteArray();
        // Only this row appends a footer: the 3DI identifier with the same syncsafe size 100 as
        // the header. Removal must cut it together with the tag.
        QTest::newRow("v2.4 mit Fuss") << 4 << QByteArray("3DI\x04\0\x10", 6) + bau::Syncsafe(100);
    }
    void fussNurInV24()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, fuss);
        const QByteArray audio = Audio(3000);
        // Every row sets flag 0x10. For versions 2 and 3 no footer follows, so cutting extra bytes
        // would eat into the audio and fail the comparison.
        Aufbau a(bau::Id3v2(version, QByteArray(), 100, 0x10) + fuss + audio);
        QByteArray inhalt;
        QVERIFY(a.entfernen(Art::V2, false, false, inhalt));
        QCOMPARE(Inhalt(a.pfad), audio);
    }

    // Das neu Gelesene trägt die Kennung des Mediums, auf dem die Datei liegt.
    void mediumKennungWirdAufgefrischt_data()
    {
        QTest::addColumn<Art>("art");
        QTest::newRow("ID3v2") << Art::V2;
        QTest::newRow("Lyrics3") << Art::Lyrics;
    }
    // The removable-medium identifier must reach both the editor entry and index entry 1 after the
    // re-read.
    void mediumKennungWirdAufgefrischt()
    {
        QFETCH(Art, art);
        // The fake drive set lives on the stack. The environment only points at it, so it must
        // outlive the removal.
        FalscheLaufwerke laufwerke;
        Aufbau a(id3v2 + Audio(3000) + lyrics, "stick/a.mp3");
        // The "stick" directory the file lies in is registered as a removable medium with
        // identifier "STICK-A".
        laufwerke.hinzufügen(a.u.pfad("stick"), FalscheLaufwerke::Art::Wechsel, "STICK-A");
        a.u.p.wechselmedien.laufwerke = &laufwerke;
        QByteArray inhalt;
        QVERIFY(a.entfernen(art, false, false, inhalt));
        QCOMPARE(a.editor.TagEditorEintrag.Datei_Wechselmedium, QString("STICK-A"));
        QCOMPARE(a.u.p.index.IndexEintrag[1].Datei_Wechselmedium, QString("STICK-A"));
    }

    // Was unter dem Namen der Zwischendatei liegt und sich nicht entfernen
    // lässt (ein Ordner), hält nichts auf: das Entfernen schreibt eine eigene
    // Zwischendatei daneben, und der Ordner bleibt.
    void fremdesUnterDemZwischennamenBleibt_data()
    {
        QTest::addColumn<Art>("art");
        QTest::addColumn<bool>("nurZurueckgeben");
        QTest::addColumn<QByteArray>("nachher");
        const QByteArray audio = Audio(3000);
        QTest::newRow("ID3v1") << Art::V1 << false << id3v2 + audio + lyrics;
        QTest::newRow("ID3v2 nur zurueckgeben") << Art::V2 << true << id3v2 + audio + lyrics + id3v1;
        QTest::newRow("Lyrics3") << Art::Lyrics << false << id3v2 + audio + id3v1;
    }
    // The file "a.mp3-neu/drin" inside the directory keeps that name occupied by something a plain
    // file removal cannot take away.
    void fremdesUnterDemZwischennamenBleibt()
    {
        QFETCH(Art, art);
        QFETCH(bool, nurZurueckgeben);
        QFETCH(QByteArray, nachher);
        Aufbau a(id3v2 + Audio(3000) + lyrics + id3v1);
        QVERIFY(QDir().mkdir(a.pfad + "-neu"));
        QVERIFY(Anlegen(a.pfad + "-neu/drin", "x"));
        QByteArray inhalt;
        QVERIFY(a.entfernen(art, true, nurZurueckgeben, inhalt));
        QCOMPARE(Inhalt(a.pfad), nachher);
        // The buffer is filled in return-only mode and left empty when the file is really
        // rewritten.
        QCOMPARE(inhalt.isEmpty(), !nurZurueckgeben);
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        QCOMPARE(Inhalt(a.pfad + "-neu/drin"), QByteArray("x"));
        // Afterwards the only "a.mp3-neu*" entry is the directory itself. Whatever temporary file
        // was used has gone.
        QCOMPARE(QDir(a.u.pfad(".")).entryList({ "a.mp3-neu*" }), QStringList { "a.mp3-neu" });
        QCOMPARE(a.editor.TagEditorPosition, 1);
    }

    // Der Rest eines abgebrochenen Entfernens geht; eine Datei des Benutzers
    // unter dem alten Namen "a.mp3-neu" bleibt, wie sie ist.
    void alteZwischendateiWirdErsetzt()
    {
        const QByteArray audio = Audio(3000);
        Aufbau a(id3v2 + audio);
        // Simulates the remains of an interrupted removal at the name ZwischenPfadBilden returns:
        // 9000 bytes of 'x'.
        QVERIFY(Anlegen(ZwischenPfadBilden(a.pfad), QByteArray(9000, 'x')));
        QVERIFY(Anlegen((a.pfad + "-neu"), "vom Benutzer"));
        QByteArray inhalt;
        QVERIFY(a.entfernen(Art::V2, false, false, inhalt));
        QCOMPARE(Inhalt(a.pfad), audio);
        // Only the user's file is left. The leftover at ZwischenPfadBilden's name is gone, and no
        // new temporary file remains.
        QCOMPARE(Zwischendateien(a.pfad), QStringList { "a.mp3-neu" });
        QCOMPARE(Inhalt(a.pfad + "-neu"), QByteArray("vom Benutzer"));
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
    }

    // Scheitert das Schreiben (Platte voll), bleibt die Datei Byte für Byte.
    void schreibfehlerLaesstDateiUnberuehrt_data()
    {
        QTest::addColumn<Art>("art");
        QTest::addColumn<QString>("lücke");
        QTest::newRow("ID3v1") << Art::V1 << "";
        QTest::newRow("ID3v2") << Art::V2 << "";
        QTest::newRow("Lyrics3 mit Leerzeichen vor der Klammer") << Art::Lyrics << " ";
    }
    // Writing under the size limit must fail with exactly one message naming the tag and error 61.
    // The original bytes must stay.
    void schreibfehlerLaesstDateiUnberuehrt()
    {
        QFETCH(Art, art);
        // Only the Lyrics row expects a space before "(Fehler 61)" in the message.
        QFETCH(QString, lücke);
        const QByteArray vorher = id3v2 + Audio(6000) + lyrics + id3v1;
        Aufbau a(vorher);
        const QString erwartet = "Die Entfernung des " + Name(art) + "s der Datei '" + a.pfad
            + "' konnte nicht abgeschlossen werden.\nDatenträger voll" + lücke + "(Fehler 61).\n\n"
            + a.u.p.konstanten.DateiFehlerHinweis;
        // Im Kind: 0, wenn genau diese eine Meldung kam und die Position zurück ist.
        const int r = MitGrößenGrenze(1000, [&] {
            QByteArray inhalt;
            if (a.entfernen(art, false, false, inhalt))
                return 1;
            if (a.u.ui.meldungsTexte() != QStringList { erwartet })
                return 2;
            return a.editor.TagEditorPosition == 1 ? 0 : 3;
        });
        QCOMPARE(r, 0);
        // Checked here, after MitGrößenGrenze has returned: whatever happened under the limit left
        // the file and its directory untouched.
        QCOMPARE(Inhalt(a.pfad), vorher);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
    }

    // Ein abgebrochenes Speichern an Ort und Stelle wird zurückgenommen, bevor
    // ein Entfernen die Datei liest: die neue Datei entsteht aus dem alten
    // Stand, nicht aus dem halb geschriebenen, und im Journal bleibt nichts.
    void abgebrochenesSpeichernZuerst_data()
    {
        QTest::addColumn<Art>("art");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QByteArray>("neu");
        QTest::addColumn<QByteArray>("erwartet");
        const QByteArray audio = Audio(4000);
        // The offset where the Lyrics3 block starts: the ID3v2 size plus 4000 audio bytes.
        const qint64 lyricsAb = id3v2.size() + audio.size();
        const QByteArray längereLyrics
            = bau::Lyrics3v2(bau::LyricsFeld("IND", "00") + bau::LyricsFeld("LYR", QByteArray(3000, 'L')));
        const QByteArray anderesId3v1 = bau::Id3v1("Ganz anderer Titel", "Niemand", "Album", "2003", "", 17);
        // The half-done save wrote a longer Lyrics3 block plus ID3v1 from that offset. After the
        // rollback, removing ID3v1 leaves the original Lyrics3 block.
        QTest::newRow("ID3v1 nach Lyrics3, das wachsen sollte")
            << Art::V1 << lyricsAb << längereLyrics + id3v1 << id3v2 + audio + lyrics;
        // The position points at the ID3v1 block, which the interrupted save replaces with a
        // different one of equal length.
        QTest::newRow("Lyrics3 nach ID3v1") << Art::Lyrics << qint64(lyricsAb + lyrics.size()) << anderesId3v1
                                            << id3v2 + audio + id3v1;
        QTest::newRow("ID3v2 nach ID3v1") << Art::V2 << qint64(lyricsAb + lyrics.size()) << anderesId3v1
                                          << audio + lyrics + id3v1;
    }
    void abgebrochenesSpeichernZuerst()
    {
        QFETCH(Art, art);
        QFETCH(qint64, position);
        QFETCH(QByteArray, neu);
        QFETCH(QByteArray, erwartet);
        const QByteArray vorher = id3v2 + Audio(4000) + lyrics + id3v1;
        Aufbau a(vorher);
        Fehler f;
        // Records the file's state for the range from the position over the length of the new
        // bytes. DateiEndeErsetzen needs it.
        const std::optional<GelesenerStand> stand = StandLesen(a.pfad, position, neu.size(), f);
        QVERIFY(stand);
        // Hält nach der ersten Hälfte an wie ein Absturz: der Eintrag bleibt.
        QVERIFY(DateiEndeErsetzen(SchreibJournalPfad(a.u.p), a.pfad, position, neu, *stand, [] { return true; }));
        // Confirms the interrupted save really left the file altered. Otherwise the rollback check
        // below would prove nothing.
        QVERIFY(Inhalt(a.pfad) != vorher);

        QByteArray inhalt;
        // The remover must replay the journal before reading, so "erwartet" is derived from
        // "vorher" and not from the half-written state.
        QVERIFY(a.entfernen(art, false, false, inhalt));
        QCOMPARE(Inhalt(a.pfad), erwartet);
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        // Nichts bleibt liegen: ein weiteres Nachholen lässt die Datei, wie sie ist.
        QVERIFY(!SchreibJournalNachholen(a.u.p));
        QCOMPARE(Inhalt(a.pfad), erwartet);
        QCOMPARE(QDir(SchreibJournalPfad(a.u.p)).entryList({ "beiseite-*" }, QDir::Files), QStringList());
    }

    // mutagen findet den Tag vorher und danach keinen mehr.
    void mutagenSiehtKeinenTagMehr()
    {
        // Needs an external Python with mutagen. The test is skipped where none is found.
        const QString python = PythonMitMutagen();
        if (python.isEmpty())
            QSKIP("python3-mutagen fehlt");
        Aufbau a(id3v2 + Audio(5000));
        // The script prints the TIT2 frame, or "keiner" when mutagen finds no ID3 header.
        const QString skript = QStringLiteral(
            "import sys\n"
            "from mutagen.id3 import ID3, ID3NoHeaderError\n"
            "try:\n"
            "    print(ID3(sys.argv[1]).get('TIT2'))\n"
            "except ID3NoHeaderError:\n"
            "    print('keiner')\n");
        // "Titel" comes from the TIT2 frame of the shared ID3v2 block.
        QCOMPARE(PythonAusgabe(python, skript, { a.pfad }), QString("Titel"));
        QByteArray inhalt;
        QVERIFY(a.entfernen(Art::V2, false, false, inhalt));
        QCOMPARE(PythonAusgabe(python, skript, { a.pfad }), QString("keiner"));
    }
};

// Generates a main that runs every private slot without a GUI application.
QTEST_GUILESS_MAIN(tst_Entfernen)
#include "tst_Entfernen.moc"
