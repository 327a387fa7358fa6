// Speichern der Indexdatei: Rundweg aller Felder, Optionen und Ereignisse, die
// Frage nach einer neueren Datei, die Zwischendatei, Abbrechen und Speichern,
// die mittendrin scheitern, ohne die alte Datei anzurühren. Die
// Sicherungskopien prüft tst_IndexSicherungskopien.
#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "formats/Medien.h"
#include "formats/MedienBau.h"
#include "formats/SchreibPruefung.h"
#include "index/IndexSpeichernAufbau.h"
#include "index/IndexSpeichern.h"
#include "index/Indexdatei.h"
#include "platform/System.h"
#include "platform/Zwischennamen.h"
#include "support/Dateihilfen.h"
#include "support/Groessengrenze.h"
#include "support/OhneRoot.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Ein Eintrag mit jedem gespeicherten Feld, Umlauten, "|" und "/" in Werten.
IndexEintrag VollerEintrag(const Konstanten& k)
{
    // Starts from the program's empty entry, so fields not set below keep their defaults and the
    // comparison after loading covers those too.
    IndexEintrag e = k.LeererEintrag;
    e.Tag_ID3v1_Titel = "Über|den/Wolken";
    e.Tag_ID3v1_Interpret = "Mey";
    e.Tag_ID3v1_Album = "Ikarus";
    e.Tag_ID3v1_Jahr = "1974";
    e.Tag_ID3v1_Kommentar = "schön";
    e.Tag_ID3v1_Track = "7";
    e.Tag_ID3v1_Genre = QString(QChar(80));
    // Above the signed 32-bit maximum of 2,147,483,647, so writing and reading the size must keep
    // all 64 bits.
    e.Datei_Grösse = 3'456'789'012;
    e.Datei_Wechselmedium = "AUDIO_CD 7a0b1c2d";
    e.Datei_HinzugefügtAm = "01.02.2003";
    e.Datei_Typ = 1;
    e.Datei_AngefordertAnzahl = 42;
    e.Datei_AngefordertGespieltAm = "23.12.2003 22:15:00";
    e.Datei_BenutzerDaten = "Notiz Zeile 1\r\nZeile 2 | mit / Zeichen";
    e.Datei_Qualität = 8;
    e.Header_Bitrate = 320;
    e.Header_Frequenz = 48000;
    e.Header_Dauer = 3600;
    e.Header_VBR = true;
    e.Header_Mode = "Zweikanal";
    e.Header_Frames = 137'000;
    // Only the first two slots are set. With an ID3v2 state of 1 the entry is written as a long
    // line, as the test of tag states shows.
    e.TAG_Gelesen = { 1, 1, 0 };
    e.Tag_ID3v2_Version = "2.4.0";
    e.Tag_ID3v2_TAGGröße = 123'456;
    e.Tag_ID3v2_PCNT = "5";
    e.Tag_ID3v2_TRCK = "7/14";
    e.Tag_ID3v2_TENC = "Encoder";
    e.Tag_ID3v2_WXXX = "https://example.org/ä?x=1|2";
    e.Tag_ID3v2_TCOP = "©";
    e.Tag_ID3v2_TOPE = "Original";
    e.Tag_ID3v2_TCOM = "Komponist";
    e.Tag_ID3v2_TCON = "Chanson";
    e.Tag_ID3v2_COMM = "Kommentar v2";
    e.Tag_ID3v2_TYER = "1974";
    e.Tag_ID3v2_TALB = "Ikarus (Live)";
    e.Tag_ID3v2_TPE1 = "Reinhard Mey";
    e.Tag_ID3v2_TIT2 = "Über den Wolken";
    e.Tag_ID3v2_TLAN = "deu";
    e.Tag_ID3v2_TLEN = "3600000";
    e.Tag_ID3v2_TMED = "CD";
    e.Tag_ID3v2_TPUB = "Intercord";
    e.Tag_ID3v2_TSSE = "LAME 3.93";
    e.Tag_ID3v2_Qualität = 255;
    return e;
}

// Serialises one entry into the text of its index line, so that a failed comparison prints both
// entries in file form.
QString Zeile(const QString& pfad, const IndexEintrag& e)
{
    QString z;
    TagZeileSchreiben(z, pfad, e);
    return z;
}

// Vergleicht zwei Indexe Eintrag für Eintrag; zeigt bei Abweichung beide Zeilen.
void IndexVergleichen(const IndexZustand& ist, const IndexZustand& soll)
{
    // Compares the count first, so the loop can index both sides from 1 up to IndexAnzahl without
    // going past the end of the shorter one.
    QCOMPARE(ist.IndexAnzahl, soll.IndexAnzahl);
    for (qint32 i = 1; i <= soll.IndexAnzahl; ++i) {
        QCOMPARE(ist.IndexPfade[i], soll.IndexPfade[i]);
        QVERIFY2(ist.IndexEintrag[i] == soll.IndexEintrag[i],
                 qPrintable(Zeile(ist.IndexPfade[i], ist.IndexEintrag[i]) + " <> "
                            + Zeile(soll.IndexPfade[i], soll.IndexEintrag[i])));
    }
}

} // namespace

// Drives the index save end to end through the Aufbau helper: a file written in blocks or in one
// piece, a round trip through save and load, the question about a newer file on disk, leftover
// intermediate files beside the index, cancelling, and failures that must leave the old file as it
// was.
class tst_IndexSpeichern : public QObject {
    Q_OBJECT

private slots:
    // Blöcke auf mehreren Threads schreiben Byte für Byte dieselbe Datei wie ein
    // einziger Block, mit Fortschrittsfenster (in Wellen) dieselben Werte 1 … n.
    void mehrereBloecke_data()
    {
        // The rows differ only in block size and in whether a progress window is shown. Each row
        // is compared with a single-block save of the same entries.
        QTest::addColumn<qint32>("blockEinträge");
        QTest::addColumn<bool>("fortschritt");
        QTest::newRow("Blöcke zu 7") << 7 << false;
        QTest::newRow("Blöcke zu 7 mit Fortschritt") << 7 << true;
        QTest::newRow("Blöcke zu 1000 mit Fortschritt") << 1000 << true;
    }
    void mehrereBloecke()
    {
        QFETCH(qint32, blockEinträge);
        QFETCH(bool, fortschritt);
        // Both setups must hold the same entries, so the fill is shared and applied to each Aufbau
        // before its save.
        const auto füllen = [](Aufbau& a) {
            a.einträge(2500);
            // Steps of 3 from 1 give full entries 1, 4, …, 2500 (834 entries). The ones in between
            // stay empty.
            for (qint32 i = 1; i <= 2500; i += 3)
                a.u.p.index.IndexEintrag[i] = VollerEintrag(a.u.p.konstanten);
            // Entry 77 is one of the empty ones (76 is not a multiple of 3). It gets a CR LF and a
            // character outside the BMP, which is a surrogate pair in QString.
            a.u.p.index.IndexEintrag[77].Datei_BenutzerDaten = QStringLiteral("Zeile\r\nzwei \U0001F3B5");
        };
        Aufbau eins;
        füllen(eins);
        // The largest qint32 puts all 2500 entries in one block, which is the reference output.
        eins.a.speicherBlockEinträge = std::numeric_limits<qint32>::max();
        QCOMPARE(eins.speichern(), SpeicherErgebnis::Gespeichert);
        Aufbau viele;
        füllen(viele);
        viele.a.speicherBlockEinträge = blockEinträge;
        viele.einstellungen.intEinstellungenStartBildschirm = fortschritt ? 1 : 0;
        QCOMPARE(viele.speichern(fortschritt), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Lesen(viele.pfad), Lesen(eins.pfad));
        // The file must end with CR LF even when the last block ends on a block boundary.
        QVERIFY(Lesen(viele.pfad).endsWith("\r\n"));
        QList<qint64> erwartet;
        // With progress off, the loop condition is false from the start and the expected list
        // stays empty.
        for (qint64 i = 1; fortschritt && i <= 2500; ++i)
            erwartet << i;
        QCOMPARE(viele.u.ui.fortschrittWerte, erwartet);
        if (!fortschritt)
            return;

        // Abbrechen mitten in einem späteren Block: die alte Datei bleibt, keine Zwischendatei.
        const QByteArray alt = Lesen(viele.pfad);
        // Sets the stored file time to match the file on disk, so the check for a newer file finds
        // equal times and asks nothing, like the row "gleich alt".
        viele.u.p.index.IndexDateiZeit = *DateiZeitLesen(viele.pfad);
        viele.u.ui.fortschrittWerte.clear();
        viele.u.ui.abbrechenNach = 1500;
        QCOMPARE(viele.speichern(true), SpeicherErgebnis::Abgebrochen);
        // As in abbrechen, a limit of n leaves n + 1 progress values, so 1500 gives 1501.
        // Cancelling there is inside a later block for every block size in the data.
        QCOMPARE(viele.u.ui.fortschrittWerte.size(), 1501);
        QCOMPARE(Lesen(viele.pfad), alt);
        QCOMPARE(Zwischendateien(viele.pfad), QStringList());
    }

    void initTestCase()
    {
        // Wie beim Start des Programms: ein Schreiben über die Dateigrößengrenze
        // scheitert (Fall "Datenträger voll" unten), statt den Prozess zu beenden.
        DateigrößenSignalIgnorieren();
    }

    void rundweg()
    {
        // Aufbau supplies the program state, options, events and target path. Its speichern and
        // laden write and read the index file at a.pfad.
        Aufbau a;
        const Konstanten& k = a.u.p.konstanten;
        a.einträge(4);
        IndexZustand& index = a.u.p.index;
        // The path holds "|" and "/", which also act as separators in the entry line.
        index.IndexPfade[1] = "/home/jürgen/Musik/Mey|Reinhard/07 - Über/den Wolken.mp3";
        index.IndexEintrag[1] = VollerEintrag(k);
        // 20 Felder: ohne ID3v2, Notizen und Bewertung.
        index.IndexEintrag[2].Tag_ID3v1_Interpret = "Ärzte";
        index.IndexEintrag[2].Tag_ID3v1_Genre = QString(QChar(255));
        // A negative size must survive the round trip as it is.
        index.IndexEintrag[2].Datei_Grösse = -1;
        // Ganz leer bis auf den Pfad; nur die Bewertung (43 Felder).
        index.IndexEintrag[3] = k.LeererEintrag;
        index.IndexEintrag[4] = k.LeererEintrag;
        index.IndexEintrag[4].Datei_Qualität = 3;
        index.IndexEintrag[4].TAG_Gelesen[1] = 1; // 43 Felder lesen sich mit ID3v2-Zustand 1

        IndexOptionen& o = a.optionen;
        // The second Sync folder has no subfolder flag but a target folder, and the first has an
        // empty target. Both shapes must be read back the same.
        o.SyncKeine = 0;
        o.SyncOrdner = { "/home/jürgen/Musik", "/media/cd" };
        o.SyncUnterordner = { 1, 0 };
        o.SyncZielordner = { "", "/home/jürgen/Neu" };
        o.SyncEntfernen = 0;
        o.SyncNichtBei = "";
        // Adds the standard file types first, as loading does, then changes one key, so the
        // comparison of options also covers a changed type.
        StandardDateitypenErgänzen(o, k);
        o.DateitypSchlüssel[1] = "mp3=0";
        o.Spaltenlayout = "1=0=0,4=1400=1,5=1400=2";
        o.SpaltenLeiste = 0;
        o.SpaltenGitter = 1;
        o.SpaltenSymbole = 0;
        o.SpaltenBeideTags = 0;
        o.SpaltenNutzerformat = "%Album% | %Jahr%";
        o.IndexEigentümer = "Jürgen";

        EreignisEintrag t;
        t.strBeschreibung = "Konzert | Köln";
        t.strKategorie = "Termin";
        t.intBenachrichtigen = 1;
        t.strZeit = "24.12.2003 20:00:00";
        t.strZeitBenachrichtigen = "24.12.2003 18:00:00";
        t.strZeitBenachrichtigenErledigt = "24.12.2002 18:00:00";
        t.strEingerichtetAm = "01.12.2003 09:30:00";
        t.strWiederkehrend = "y";
        t.intWiederkehrend = 1;
        t.intBenachrichtingenDauer = 30;
        t.strMeldungstext = "Karten\r\nnicht vergessen";
        t.strStartenAnwendung = "/usr/bin/true";
        // Events are indexed from 1. The first appended slot is overwritten with the full event,
        // and the second stays default-constructed.
        EreignisAnfügen(a.ereignisse);
        a.ereignisse.Ereignisse[1] = t;
        EreignisAnfügen(a.ereignisse); // ein leeres Ereignis: alle Zahlen 0

        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        // Saving also stores the column layout once through the window.
        QCOMPARE(a.fenster.spaltenGespeichert, 1);
        const QByteArray bytes = Lesen(a.pfad);
        // The first Sync option line ends with a comma because the first folder has an empty
        // target folder.
        QVERIFY(bytes.startsWith("#TAG:kx102\r\n#OPT:SYNC=/home/jürgen/Musik,1,\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
        // Non-ASCII text in paths, options and events must be written as UTF-8.
        QVERIFY(IstUtf8(bytes));
        // CR LF nur am Zeilenende: jede Zeile beginnt mit "#", die Notiz mit
        // ihrem Zeilenumbruch bleibt in ihrer Zeile.
        qsizetype zeilen = 0;
        // Each pass consumes one line. If indexOf returns -1, or finds an empty line, bis > von
        // fails. The loop ends exactly at the end because the file ends with CR LF.
        for (qsizetype von = 0; von < bytes.size(); ++zeilen) {
            const qsizetype bis = bytes.indexOf("\r\n", von);
            QVERIFY(bis > von);
            // Shows the offending line as the failure message.
            QVERIFY2(bytes[von] == '#', bytes.mid(von, bis - von).constData());
            von = bis + 2;
        }
        // 32 lines in total, compared with the count from the loop above.
        QCOMPARE(zeilen, qsizetype(1 + 2 + 2 + 14 + 6 + 1 + 2 + 4)); // Kopf, Sync, Optionen, Ereignisse, Einträge

        Aufbau b;
        b.pfad = a.pfad;
        QVERIFY(b.laden());
        IndexVergleichen(b.u.p.index, index);
        // Options compare as a whole, including the file types added by
        // StandardDateitypenErgänzen.
        QVERIFY(b.optionen == o);
        QCOMPARE(b.ereignisse.EreignisAnzahl, 2);
        QVERIFY(b.ereignisse.Ereignisse[1] == t);
        // The empty event must come back with every field at its default, not with leftovers from
        // the event before it.
        QVERIFY(b.ereignisse.Ereignisse[2] == EreignisEintrag {});
        // A freshly loaded index counts as unchanged.
        QVERIFY(!b.u.p.index.IndexGeändert);
    }

    void windows1252Rundweg()
    {
        // Eine Indexdatei in Windows-1252 (Kopf kx101) wird geladen und in
        // UTF-8 gespeichert; wieder geladen ist alles gleich.
        QByteArray alt("#TAG:kx101\r\n#OPT:EIGENTUEMER=M\xFCller\r\n");
        // Three length fields: 13 bytes of path in Windows-1252 (/m/Ärgeré.mp3), an empty title
        // and a 7-byte artist (Größe€Ÿ). The literal is split after \xDF because otherwise the
        // following "e" would be read as part of the hex escape.
        alt += "#TAG:13//7|/m/\xC4rger\xE9.mp3Gr\xF6\xDF" "e\x80\x9F\r\n";
        Aufbau a;
        QFile f(a.pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(alt);
        f.close();
        QVERIFY(a.laden());
        // 0x80 and 0x9F must map to € and Ÿ, which are the Windows-1252 meanings, not Latin-1
        // control codes.
        QCOMPARE(a.u.p.index.IndexPfade[1], QStringLiteral("/m/Ärgeré.mp3"));
        QCOMPARE(a.u.p.index.IndexEintrag[1].Tag_ID3v1_Interpret, QStringLiteral("Größe€Ÿ"));
        // Marks the index as loaded. nachFehlgeschlagenemLaden shows that a save is cancelled
        // while IndexGeladen is false.
        a.u.p.index.IndexGeladen = true;
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        const QByteArray neu = Lesen(a.pfad);
        QVERIFY(IstUtf8(neu));
        QVERIFY(neu.contains("#OPT:EIGENTUEMER=Müller\r\n"));
        // After re-encoding, the path and the artist still sit directly next to each other, with
        // their byte lengths now counted in UTF-8.
        QVERIFY(neu.contains("/m/Ärgeré.mp3Größe€Ÿ"));

        Aufbau b;
        b.pfad = a.pfad;
        QVERIFY(b.laden());
        IndexVergleichen(b.u.p.index, a.u.p.index);
        QVERIFY(b.optionen == a.optionen);
    }

    // Was ein Eintrag über seine Tags weiß, kommt aus der Indexdatei zurück:
    // eine Datei ohne Tag und eine, deren ID3v2-Tag der Leser ablehnt (er hat
    // Version und Größe schon gesetzt), kommen ohne ID3v2 zurück, auch mit
    // Notizen oder Bewertung in der langen Zeile; eine WAV-Datei, deren Eintrag
    // vorher ein ID3v1-Tag hatte, ohne ID3v1. Speichern, Laden, Speichern
    // gibt dieselben Bytes.
    void tagZustaendeRundweg_data()
    {
        // id3v1 and id3v2 hold the TAG_Gelesen states: 1 in the rows where that tag is present, 2
        // where none is kept. felder is the number of length fields expected in the entry line.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<QString>("benutzerDaten");
        QTest::addColumn<qint16>("qualitaet");
        QTest::addColumn<int>("id3v1");
        QTest::addColumn<int>("id3v2");
        QTest::addColumn<int>("felder");
        QByteArray audio;
        // Ten frames of 417 bytes reach exactly 4170 bytes of audio.
        while (audio.size() < 4170)
            audio += bau::Mpeg(0xFFFB9064, 417);
        // The 3000-byte picture frame makes the tag much longer than 600 bytes, so tag.left(600)
        // declares a size that runs past the end of the file.
        const QByteArray tag = bau::Id3v2(3, bau::Text23("TIT2", "Abgerissen") + bau::Frame23("APIC", QByteArray(3000, 'x')));
        const QByteArray erweitert = bau::Id3v2(3, QByteArray("\x7F\0\0\x06", 4) + QByteArray(6, '\0')
                + bau::Text23("TIT2", "Kopf kaputt"), 0, 0x40);
        // Used after the audio, so the ID3v1 tag sits at the end of the file as the format
        // requires.
        const QByteArray v1 = bau::Id3v1("Titel", "Jemand", "Album", "1999", "", 17);
        const QString mp3 = QStringLiteral("lied.mp3");
        QTest::newRow("ohne Tag") << mp3 << audio << QString() << qint16(0) << 2 << 2 << 20;
        QTest::newRow("ohne Tag, mit Notizen") << mp3 << audio << QStringLiteral("Notiz") << qint16(0) << 2 << 2 << 43;
        QTest::newRow("ohne Tag, mit Bewertung") << mp3 << audio << QString() << qint16(4) << 2 << 2 << 43;
        QTest::newRow("ID3v2-Tag reicht über das Dateiende") << mp3 << tag.left(600) << QString() << qint16(0) << 2 << 2 << 20;
        QTest::newRow("ID3v2-Tag reicht über das Dateiende, mit Notizen")
            << mp3 << tag.left(600) << QStringLiteral("Notiz") << qint16(0) << 2 << 2 << 43;
        QTest::newRow("ID3v2-Tag mit unbrauchbarem erweitertem Kopf, ID3v1")
            << mp3 << erweitert + audio + v1 << QString() << qint16(0) << 1 << 2 << 20;
        // A WAV file is read with the same entry. The row expects ID3v1 state 2 after reading.
        QTest::newRow("WAV, vorher mit ID3v1") << QStringLiteral("lied.wav") << bau::Wav(2, 44100, 16, 4000) << QString()
                                               << qint16(0) << 2 << 2 << 20;
        QTest::newRow("beide Tags") << mp3 << tag + audio + v1 << QString() << qint16(0) << 1 << 1 << 43;
    }
    void tagZustaendeRundweg()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, datei);
        QFETCH(QString, benutzerDaten);
        QFETCH(qint16, qualitaet);
        QFETCH(int, id3v1);
        QFETCH(int, id3v2);
        QFETCH(int, felder);
        Aufbau a;
        // Die Dateitypen, wie das Laden sie ergänzt: das zweite Speichern schreibt dieselben.
        StandardDateitypenErgänzen(a.optionen, a.u.p.konstanten);
        // The program state gets the same options the first save writes, so the file types match
        // those written after loading.
        a.u.p.indexOptionen = a.optionen;
        // Wie nach dem Hinzufügen als MP3 mit ID3v1: "Dateien neu lesen" liest den Eintrag neu.
        a.einträge(1);
        const QString pfad = a.u.datei(name, datei);
        IndexZustand& index = a.u.p.index;
        index.IndexPfade[1] = pfad;
        IndexEintrag& e = index.IndexEintrag[1];
        // The result replaces the entry. Notes and rating are set only afterwards, so they do not
        // come from the file.
        e = MedienInfosLesen(a.u.p, pfad, e, QStringLiteral("1111"), false, true, false, MedienLeseUmgebungAus(a.u.p));
        e.Datei_BenutzerDaten = benutzerDaten;
        e.Datei_Qualität = qualitaet;
        // The states are checked before saving, so a later mismatch can only come from writing or
        // reading the index.
        QCOMPARE(int(e.TAG_Gelesen[0]), id3v1);
        QCOMPARE(int(e.TAG_Gelesen[1]), id3v2);

        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        const QByteArray erste = Lesen(a.pfad);
        // Searching from offset 5 skips the header line's "#TAG:" at offset 0 and finds the first
        // entry line.
        const qsizetype zeile = erste.indexOf("#TAG:", 5);
        QVERIFY(zeile > 0);
        // The lengths run from after "#TAG:" to the first "|". For "13//7" there are 2 slashes, so
        // 3 fields.
        const QByteArray längen = erste.mid(zeile + 5, erste.indexOf('|', zeile) - zeile - 5);
        QCOMPARE(int(längen.count('/')) + 1, felder);

        Aufbau b;
        b.pfad = a.pfad;
        QVERIFY(b.laden());
        QCOMPARE(b.u.p.index.IndexAnzahl, 1);
        const IndexEintrag& geladen = b.u.p.index.IndexEintrag[1];
        QCOMPARE(int(geladen.TAG_Gelesen[0]), id3v1);
        QCOMPARE(int(geladen.TAG_Gelesen[1]), id3v2);
        QCOMPARE(QString(geladen.Datei_BenutzerDaten), benutzerDaten);
        QCOMPARE(geladen.Datei_Qualität, qualitaet);
        // Marks the loaded index as changed, as an edit would, before the second save, which must
        // produce the first file byte for byte.
        b.u.p.index.IndexGeändert = true;
        QCOMPARE(b.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Lesen(b.pfad), erste);
    }

    void leererIndex()
    {
        Aufbau a;
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        // With no entries, the file holds only the header and the default options. Option lines
        // whose value is empty or unset do not appear.
        QCOMPARE(Lesen(a.pfad), QByteArray("#TAG:kx102\r\n#OPT:SYNC_ENTFERNEN=1\r\n#OPT:SYNC_NICHTBEI=_INCOMPLETE_\r\n"
                                           "#OPT:SPALTEN_LEISTE=1\r\n#OPT:SPALTEN_GITTER=0\r\n#OPT:SPALTEN_SYMBOLE=1\r\n"
                                           "#OPT:SPALTEN=0\r\n#OPT:SPALTEN_NUTZERFORMAT=%Interpret% - %Titel%\r\n"
                                           "#OPT:SPALTEN_BEIDETAGS=1\r\n"));
        // A successful save leaves no intermediate file behind.
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
    }

    void gespeichertSetztZustand()
    {
        Aufbau a;
        a.einträge(2);
        a.u.p.index.IndexGeändert = true;
        // The test clock fixes the time that becomes LetzteSpeicherZeit.
        a.u.uhr.stellen(QDateTime(QDate(2003, 12, 24), QTime(11, 30, 0)));
        // Die Rechte der alten Datei bleiben.
        a.u.datei("musik.kdx", "#TAG:kx102\r\n");
        const auto rechte = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // Owner read and write only. The save must give the new file the same rights.
        QVERIFY(QFile::setPermissions(a.pfad, rechte));
        // Matches the stored file time with the existing file, so no question about a newer file
        // is asked.
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        // Eigentümer, Gruppe, andere (die "User"-Bits spiegeln nur den Aufrufer).
        QCOMPARE(QFile::permissions(a.pfad) & QFileDevice::Permissions(0x7077), rechte);
        QVERIFY(!a.u.p.index.IndexGeändert);
        QCOMPARE(a.u.p.index.LetzteSpeicherZeit, QDateTime(QDate(2003, 12, 24), QTime(11, 30, 0)));
        // After saving, the stored file time follows the new file, so the next save does not treat
        // its own write as a foreign change.
        QCOMPARE(a.u.p.index.IndexDateiZeit, *DateiZeitLesen(a.pfad));
    }

    void kopieUnterAnderemNamen()
    {
        // Eine Kopie unter anderem Namen lässt den Index ungespeichert.
        Aufbau a;
        a.einträge(1);
        a.u.p.index.IndexGeändert = true;
        const QDateTime letzte = a.u.p.index.LetzteSpeicherZeit;
        const QDateTime dateiZeit = a.u.p.index.IndexDateiZeit;
        const QString kopie = a.u.pfad("kopie.kdx");
        // Writes to another path. The program state stays as it was, and only the copy gets the
        // entries.
        QCOMPARE(DateiSpeichern(a.u.p, a.a, kopie, false), SpeicherErgebnis::Gespeichert);
        QVERIFY(Lesen(kopie).contains("/musik/1 - Lied.mp3"));
        QVERIFY(a.u.p.index.IndexGeändert);
        QCOMPARE(a.u.p.index.LetzteSpeicherZeit, letzte);
        QCOMPARE(a.u.p.index.IndexDateiZeit, dateiZeit);
    }

    void neuereDateiAufDerPlatte_data()
    {
        // The foreign file's time is set this many seconds after the time the program stored at
        // its own save.
        QTest::addColumn<int>("sekundenNeuer");
        QTest::addColumn<QList<Antwort>>("antworten");
        QTest::addColumn<SpeicherErgebnis>("ergebnis");
        QTest::newRow("gleich alt: keine Frage") << 0 << QList<Antwort> {} << SpeicherErgebnis::Gespeichert;
        QTest::newRow("neuer, Nein: nichts geändert") << 10 << QList<Antwort> { Antwort::Nein } << SpeicherErgebnis::Abgebrochen;
        QTest::newRow("neuer, Ja: gespeichert") << 10 << QList<Antwort> { Antwort::Ja } << SpeicherErgebnis::Gespeichert;
    }
    void neuereDateiAufDerPlatte()
    {
        QFETCH(int, sekundenNeuer);
        QFETCH(QList<Antwort>, antworten);
        QFETCH(SpeicherErgebnis, ergebnis);
        Aufbau a;
        a.einträge(1);
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        // Eine andere Instanz hat gespeichert.
        const QByteArray fremd("#TAG:kx102\r\n#TAG:6|/fremd\r\n");
        QFile f(a.pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fremd);
        f.close();
        // Only the file time decides. Equal times mean no question, even though the content
        // differs.
        ZeitSetzen(a.pfad, a.u.p.index.IndexDateiZeit.addSecs(sekundenNeuer));
        a.u.p.index.IndexGeändert = true;
        // One queued answer for each expected question, in order.
        a.u.ui.antworten.assign(antworten.begin(), antworten.end());

        QCOMPARE(a.speichern(), ergebnis);
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        if (!antworten.isEmpty()) {
            const AufgezeichneteMeldung& m = a.u.ui.meldungen[0];
            QCOMPARE(m.text, QStringLiteral("Die zu speichernde Indexdatei wurde zwischenzeitlich geändert. Das bedeutet, "
                                            "nachdem die Datei durch diese Instanz des tabulon geöffnet wurde, wurden "
                                            "Änderungen vorgenommen.\n\nMöchten Sie die Indexdatei trotzdem speichern?"));
            QCOMPARE(m.knöpfe, MeldungsKnöpfe::JaNein);
            QCOMPARE(m.symbol, MeldungsSymbol::Ausrufezeichen);
            // The second button is the default.
            QCOMPARE(m.standardKnopf, 1);
        } else {
            QVERIFY(a.u.ui.meldungen.isEmpty());
        }
        const bool gespeichert = ergebnis == SpeicherErgebnis::Gespeichert;
        // The foreign content stays on disk only when the save did not happen.
        QCOMPARE(Lesen(a.pfad) == fremd, !gespeichert);
        QCOMPARE(a.u.p.index.IndexGeändert, !gespeichert);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
        // Was die andere Instanz schrieb, bleibt als Sicherungskopie, auch
        // wenn ihre Fassung so alt aussieht wie die eigene.
        const QString kopie = ErsetzteFassungName(a.pfad, JetztDatum(a.u.uhr));
        QCOMPARE(Lesen(kopie), gespeichert ? fremd : QByteArray("<fehlt>"));
    }

    // --- Die Zwischendatei, Abbrechen, Fehlschläge ------------------------------------

    // Was neben der Indexdatei liegt: nur der eigene Rest eines früheren
    // Speicherns, den niemand mehr hält, geht. Die "~"-Datei früherer
    // Fassungen (oder die Sicherung eines Editors), die Zwischendatei eines
    // Speicherns, das gerade läuft, und ein Name nach dem Muster ohne
    // passenden Prüfteil bleiben, wie sie sind, und halten das Speichern nicht auf.
    // Ebenso der Rest einer Sicherungskopie, deren Kopieren abbrach
    // (".~kopie-…"), auch wenn das Speichern keine Kopie anlegt; ein Verweis
    // unter einem solchen Namen bleibt.
    void resteFruehererSpeichern_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("gesperrt");
        QTest::addColumn<bool>("verweis");
        QTest::addColumn<bool>("geht");
        // The program's own intermediate name for the given prefix, so this row's leftover looks
        // exactly like one from an earlier save.
        const QString eigener = QString::fromLatin1(ZwischennameBilden("musik.kdx~"));
        QString nachgemacht = eigener;
        // Changing the last character gives a name of the same shape with a check part that no
        // longer matches. 'x' becomes 'y' so that the name always differs.
        nachgemacht.back() = nachgemacht.back() == u'x' ? u'y' : u'x';
        QTest::newRow("eigener Rest, niemand hält ihn: geht") << eigener << false << false << true;
        QTest::newRow("eigener Name, ein anderes Speichern schreibt noch: bleibt") << eigener << true << false << false;
        QTest::newRow("~-Datei früherer Fassungen: bleibt") << "musik.kdx~" << false << false << false;
        QTest::newRow("nach dem Muster, ohne passenden Prüfteil: bleibt") << nachgemacht << false << false << false;
        // The same for the pattern of a backup copy left by an interrupted copy.
        const QString kopie = QString::fromLatin1(ZwischennameBilden(".~kopie-"));
        QString kopieNachgemacht = kopie;
        kopieNachgemacht.back() = kopieNachgemacht.back() == u'x' ? u'y' : u'x';
        QTest::newRow("Rest einer Sicherungskopie, niemand hält ihn: geht") << kopie << false << false << true;
        QTest::newRow("Sicherungskopie, die ein anderer noch schreibt: bleibt") << kopie << true << false << false;
        QTest::newRow("wie eine Sicherungskopie, ohne passenden Prüfteil: bleibt")
            << kopieNachgemacht << false << false << false;
        QTest::newRow("Verweis mit dem Namen einer Sicherungskopie: bleibt") << kopie << false << true << false;
    }
    void resteFruehererSpeichern()
    {
        QFETCH(QString, name);
        QFETCH(bool, gesperrt);
        QFETCH(bool, verweis);
        QFETCH(bool, geht);
        Aufbau a;
        a.einträge(1);
        // A symbolic link row gets only the path; the link is created on the next line. Every
        // other row gets a regular file with known content.
        const QString rest = verweis ? a.u.pfad(name) : a.u.datei(name, "Rest eines Speicherns");
        // The link points to a target that does not exist, so it cannot be mistaken for a file it
        // refers to.
        QVERIFY(!verweis || ::symlink("nirgends", QFile::encodeName(rest).constData()) == 0);
        const int halter = ::open(QFile::encodeName(rest).constData(), O_RDWR | O_CLOEXEC);
        const auto loslassen = qScopeGuard([&] { ::close(halter); });
        // An exclusive non-blocking lock makes the file look held by a save that is still writing,
        // which must leave it alone.
        QVERIFY(!gesperrt || ::flock(halter, LOCK_EX | LOCK_NB) == 0);
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QVERIFY(Lesen(a.pfad).contains("/musik/1 - Lied.mp3"));
        QStringList danach
            = QDir(a.u.ordner.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        danach.sort();
        QStringList soll { "musik.kdx" };
        if (!geht)
            soll << name;
        soll.sort();
        QCOMPARE(danach, soll);
        // A leftover that stays must also keep its content. A link has no content of its own to
        // read.
        if (!geht && !verweis)
            QCOMPARE(Lesen(rest), QByteArray("Rest eines Speicherns"));
        // Leftovers that stay do not produce a message.
        QVERIFY(a.u.ui.meldungen.isEmpty());
    }

    // Der eigene Rest eines früheren Speicherns, den niemand mehr hält: ein
    // abgebrochener geht vor dem Schreiben (er macht Platz und hält keinen
    // ganzen Stand). Ein vollständiger hält vielleicht den zuletzt
    // gespeicherten Stand, den keine andere Datei hält: er geht erst, wenn
    // dieses Speichern die Datei ersetzt hat; scheitert es (hier an einer
    // Grenze der Dateigröße, wie auf einem vollen Datenträger), bleibt er.
    void vollstaendigerRestGehtErstNachDemErsetzen_data()
    {
        QTest::addColumn<bool>("vollständig");
        QTest::addColumn<bool>("scheitert");
        QTest::addColumn<bool>("bleibt");
        QTest::newRow("abgebrochen, gespeichert: geht") << false << false << false;
        QTest::newRow("abgebrochen, Speichern scheitert: geht") << false << true << false;
        QTest::newRow("vollständig, gespeichert: geht") << true << false << false;
        QTest::newRow("vollständig, Speichern scheitert: bleibt") << true << true << true;
    }
    void vollstaendigerRestGehtErstNachDemErsetzen()
    {
        QFETCH(bool, vollständig);
        QFETCH(bool, scheitert);
        QFETCH(bool, bleibt);
        // Repeated here so the size limit makes the write fail instead of ending the process, even
        // when this test runs alone.
        DateigrößenSignalIgnorieren();
        Aufbau a;
        // 29 entries make the new file larger than the 100-byte limit.
        a.einträge(29);
        // Only the complete variant ends with CR LF after the last line. The other breaks off
        // mid-line, like an interrupted write.
        const QByteArray inhalt = vollständig ? QByteArray("#TAG:kx102\r\n#TAG:6|/rest.mp3\r\n")
                                              : QByteArray("#TAG:kx102\r\n#TAG:6|/rest.mp3");
        const QString rest = a.u.datei(QString::fromLatin1(ZwischennameBilden("musik.kdx~")), inhalt);
        std::optional<GrößenGrenze> grenze;
        if (scheitert)
            grenze.emplace(rlim_t(100));
        const SpeicherErgebnis ergebnis = a.speichern();
        // Lifted right after the save, so reading and the checks below are not limited.
        grenze.reset();
        QCOMPARE(ergebnis, scheitert ? SpeicherErgebnis::Fehler : SpeicherErgebnis::Gespeichert);
        QCOMPARE(Lesen(rest), bleibt ? inhalt : QByteArray("<fehlt>"));
        // When the leftover stays, it is the only intermediate file. The failed save left none of
        // its own.
        QCOMPARE(Zwischendateien(a.pfad).size(), bleibt ? 1 : 0);
    }

    // In einem Ordner, den man beschreiben, aber nicht lesen darf (0300),
    // lässt sich die Indexdatei speichern; nur die Reste darin sieht das
    // Speichern nicht.
    void ordnerNurZumSchreiben()
    {
        // OhneRoot runs the lambda without root rights, because root ignores the missing read
        // right.
        QVERIFY2(OhneRoot([] {
            Aufbau a;
            const QByteArray ordner = QFile::encodeName(a.u.pfad("b"));
            // Owner may write and enter the folder but not list it.
            QVERIFY(::mkdir(ordner.constData(), 0300) == 0);
            a.pfad = a.u.pfad("b/musik.kdx");
            a.einstellungen.strEinstellungenDateiname = a.pfad;
            a.einträge(1);
            const SpeicherErgebnis ergebnis = a.speichern();
            // The read right is restored before the checks, so a failing QCOMPARE, which returns
            // from the lambda, does not leave an unlistable folder, and the listing below can see
            // the folder.
            QVERIFY(::chmod(ordner.constData(), 0700) == 0);
            QCOMPARE(ergebnis, SpeicherErgebnis::Gespeichert);
            QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
            QVERIFY(Lesen(a.pfad).contains("/musik/1 - Lied.mp3"));
            // The folder holds only the index afterwards. The save's intermediate file did not
            // stay, even though the save could not list the folder.
            QCOMPARE(QDir(QString::fromUtf8(ordner)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList { "musik.kdx" });
        }),
            "ohne die Rechte von root");
    }

    // Zwei Programme speichern dieselbe Indexdatei zugleich: das zweite läuft
    // ganz durch, während das erste schreibt. Keines rührt die Zwischendatei
    // des anderen an; beide sagen, dass sie gespeichert haben, und die Datei
    // hält den Stand dessen, das zuletzt umbenannt hat, des ersten.
    void zweiProgrammeSpeichernZugleich()
    {
        Aufbau a;
        // Progress must be on so that the callback below is called during the write.
        a.einstellungen.intEinstellungenStartBildschirm = 1;
        a.u.datei("musik.kdx", "#TAG:kx102\r\n");
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        // a and b hold different counts, 5 and 3, so the loaded file shows whose state won.
        a.einträge(5);
        Aufbau b;
        b.pfad = a.pfad;
        b.einstellungen.strEinstellungenDateiname = a.pfad;
        // b gets the same stored file time, so neither save asks about a newer file.
        b.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        b.einträge(3);
        std::optional<SpeicherErgebnis> zweites;
        // At progress value 3, a is mid-write. b then runs its whole save once; the optional stops
        // a second call.
        a.u.ui.beiFortschritt = [&](qint64 wert) {
            if (wert == 3 && !zweites)
                zweites = b.speichern();
        };
        QCOMPARE(a.speichern(true), SpeicherErgebnis::Gespeichert);
        QCOMPARE(zweites, std::optional(SpeicherErgebnis::Gespeichert));
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        QCOMPARE(b.u.ui.meldungsTexte(), QStringList());
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
        Aufbau c;
        c.pfad = a.pfad;
        QVERIFY(c.laden());
        // The file holds a's entries, because a renamed after b.
        IndexVergleichen(c.u.p.index, a.u.p.index);
    }

    // Die neue Indexdatei hat genau die ACL und die erweiterten Attribute der
    // alten, auch wo der Ordner neuen Dateien eine ACL vorgibt: keine, wo die
    // alte keine hatte.
    void behaeltAclUndAttribute_data()
    {
        QTest::addColumn<QString>("acl"); // für setfacl -m; leer: keine
        // The ACL grants read to the user with Niemand's number. No other account is needed.
        const QString nobody = QString::number(Niemand);
        QTest::newRow("ohne ACL im Ordner mit Vorgabe-ACL") << QString();
        QTest::newRow("mit eigener ACL im Ordner mit Vorgabe-ACL") << "u:" + nobody + ":r";
    }
    void behaeltAclUndAttribute()
    {
        QFETCH(QString, acl);
        Aufbau a;
        a.u.datei("musik.kdx", "#TAG:kx102\r\n");
        // Group read makes the ACL mask visible, so both the mode and the ACL are compared.
        QVERIFY(::chmod(QFile::encodeName(a.pfad).constData(), 0640) == 0);
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        // A user attribute is set in every row, so the attributes are checked even without an ACL.
        QList<QStringList> aufrufe { { "setfattr", "-n", "user.herkunft", "-v", "Hand", a.pfad } };
        if (!acl.isEmpty())
            aufrufe << QStringList { "setfacl", "-m", acl, a.pfad };
        // Erst nach der Datei: sie selbst erbt die Vorgabe nicht.
        aufrufe << QStringList { "setfacl", "-d", "-m", "u:" + QString::number(Niemand) + ":rwx", a.u.ordner.path() };
        for (const QStringList& aufruf : aufrufe) {
            // Any failing tool call skips the test, since the file system or the tools cannot do
            // what it needs.
            if (const QString fehler = schreiben::Aufrufen(aufruf[0], aufruf.mid(1)); !fehler.isEmpty())
                QSKIP(qPrintable("Das Dateisystem des Testordners nimmt keine ACL oder Attribute an: " + fehler));
        }
        const QString vorher = schreiben::AclUndAttribute(a.pfad);
        // Checks the setup: the file has an access ACL only in the row that set one.
        QCOMPARE(vorher.contains("system.posix_acl_access"), !acl.isEmpty());
        a.einträge(1);
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QVERIFY(Lesen(a.pfad).contains("/musik/1 - Lied.mp3"));
        // Compares the complete list of ACL and attributes, so an inherited default ACL on the new
        // file would show up as a difference.
        QCOMPARE(schreiben::AclUndAttribute(a.pfad), vorher);
    }

    void abbrechen()
    {
        Aufbau a;
        a.einstellungen.intEinstellungenStartBildschirm = 1;
        a.optionen.IndexEigentümer = "Anna";
        const QByteArray alt("#TAG:kx102\r\n");
        a.u.datei("musik.kdx", alt);
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        a.einträge(5);
        a.u.p.index.IndexGeändert = true;
        // With a limit of 2, progress values 1, 2 and 3 are reported before the save stops.
        a.u.ui.abbrechenNach = 2;
        QCOMPARE(a.speichern(true), SpeicherErgebnis::Abgebrochen);
        QCOMPARE(a.u.ui.fortschrittWerte, (QList<qint64> { 1, 2, 3 }));
        QCOMPARE(Lesen(a.pfad), alt);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
        // A cancelled save keeps the index marked as changed, so it can be saved later.
        QVERIFY(a.u.p.index.IndexGeändert);
        // Cancelling shows no message.
        QVERIFY(a.u.ui.meldungen.isEmpty());
    }

    void nachFehlgeschlagenemLaden()
    {
        // Die Datei ließ sich nicht laden (altes Format, Nein): der leere Index
        // darf sie nicht überschreiben.
        Aufbau a;
        // Lines without a leading "#" are what the loader treats as the old format. The "No"
        // answer below declines it, and loading fails.
        const QByteArray alt("/a.mp3\r\n/b.mp3\r\n");
        a.u.datei("musik.kdx", alt);
        a.u.ui.antworten = { Antwort::Nein };
        QVERIFY(!a.laden());
        // Set explicitly, so the save sees an index that was never loaded and carries changes, and
        // must refuse.
        a.u.p.index.IndexGeladen = false;
        a.u.p.index.IndexGeändert = true;
        QCOMPARE(a.speichern(), SpeicherErgebnis::Abgebrochen);
        QCOMPARE(Lesen(a.pfad), alt);
    }

    void scheiternLaesstDateiHeil_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("Datenträger voll") << "voll";
        QTest::newRow("Umbenennen verweigert") << "umbenennen";
        QTest::newRow("keine Schreibrechte im Ordner") << "rechte";
    }
    void scheiternLaesstDateiHeil()
    {
        QFETCH(QString, art);
        Aufbau a;
        // Thousands of entry lines take the new file past the 64 KiB limit set in the "voll"
        // branch.
        a.einträge(3000);
        a.u.p.index.IndexGeändert = true;
        const QByteArray alt("#TAG:kx102\r\n#TAG:8|/bisher\r\n");
        a.u.datei("musik.kdx", alt);
        a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
        // Confirms the one error message each branch expects.
        a.u.ui.antworten = { Antwort::Ok };

        SpeicherErgebnis ergebnis;
        QString erwartet;
        const QString hinweis = a.u.p.konstanten.DateiFehlerHinweis;
        if (art == u"voll") {
            // Die Dateigrößengrenze des Prozesses wirkt wie eine volle Platte, auch für root.
            rlimit vorher {};
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &vorher) == 0);
            rlimit eng = vorher;
            eng.rlim_cur = 64 * 1024;
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &eng) == 0);
            ergebnis = a.speichern();
            ::setrlimit(RLIMIT_FSIZE, &vorher);
            // In this case no intermediate file may stay; the partly written one is removed.
            erwartet = "Es ist ein Fehler beim Speichern der Indexdatei aufgetreten.\nDatenträger voll (Fehler 61).\n\n" + hinweis;
            QCOMPARE(Zwischendateien(a.pfad), QStringList());
        } else if (art == u"umbenennen") {
            // An immutable index file cannot be replaced by renaming, while writing the
            // intermediate file still succeeds.
            UnveränderlichSperre sperre(a.pfad);
            if (!sperre.aktiv)
                QSKIP("Das Dateisystem erlaubt hier keine unveränderlichen Dateien.");
            ergebnis = a.speichern();
            erwartet = "Die Datei '" + a.pfad
                + "' konnte nicht gespeichert werden, da die bestehende Datei nicht überschrieben werden konnte.";
            // Der neue Stand liegt vollständig in der eigenen Zwischendatei.
            const QStringList rest = Zwischendateien(a.pfad);
            QCOMPARE(rest.size(), 1);
            // The leftover carries the program's own intermediate name for this index.
            QVERIFY(IstZwischenname(rest[0].toUtf8(), "musik.kdx~"));
            Aufbau b;
            // The copy is loaded through a second Aufbau to show that the leftover holds the
            // complete new state.
            QVERIFY(QFile::copy(a.u.pfad(rest[0]), b.pfad));
            QVERIFY(b.laden());
            IndexVergleichen(b.u.p.index, a.u.p.index);
        } else {
            std::optional<UnveränderlichSperre> sperre;
            // root ignores missing write rights, so for root the folder is made immutable. Other
            // users get a folder with read and execute rights only.
            if (::geteuid() == 0) {
                sperre.emplace(a.u.ordner.path());
                if (!sperre->aktiv)
                    QSKIP("Als root ohne unveränderliche Ordner lässt sich kein Schreibverbot herstellen.");
            } else {
                QVERIFY(QFile::setPermissions(a.u.ordner.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            }
            ergebnis = a.speichern();
            sperre.reset();
            // Write rights are restored so the temporary folder can be removed after the test.
            QFile::setPermissions(a.u.ordner.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            erwartet = "Es ist ein Fehler beim Speichern der Indexdatei aufgetreten.\nZugriff verweigert (Fehler 70).\n\n" + hinweis;
        }
        QCOMPARE(ergebnis, SpeicherErgebnis::Fehler);
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList { erwartet });
        QCOMPARE(a.u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        // In all three cases the old file keeps its bytes.
        QCOMPARE(Lesen(a.pfad), alt);
        // A failed save leaves the index marked as changed.
        QVERIFY(a.u.p.index.IndexGeändert);
    }
};

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(tst_IndexSpeichern)
#include "tst_IndexSpeichern.moc"
