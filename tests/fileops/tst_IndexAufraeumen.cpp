// Das Aufräumen des Index: die zehn Suchmethoden auf einer Tabelle von
// Einträgen, die Aktionen je Eintrag und ihr Ausführen auf echten Dateien.
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "common/HauptfensterZustand.h"
#include "fileops/IndexAufraeumen.h"
#include "formats/MedienBau.h"
#include "support/Dateihilfen.h"
#include "support/EigenerPapierkorb.h"
#include "support/FalscheLaufwerke.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/StickAmOrt.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtTest>

#include <unistd.h>

namespace {

// Ein Eintrag der Tabelle: "Pfad|v1-Zustand|v1-Interpret|v1-Titel|v2-Zustand|v2-Interpret|v2-Titel|Größe".
// Fehlende Teile sind leer oder 0.
void Eintragen(TestUmgebung& u, const QStringList& zeilen)
{
    // Padding to eight parts keeps t[1] to t[7] valid indexes, so short rows such as "/1.mp3|1"
    // can still be read field by field.
    for (const QString& z : zeilen) {
        QStringList t = z.split(u'|');
        while (t.size() < 8)
            t << QString();
        IndexEintrag& x = ImIndex(u.p, t[0]);
        // Slot 0 of TAG_Gelesen carries the ID3v1 state and slot 1 the ID3v2 state; the data rows
        // treat only state 1 as "tag present", while 0, 2 and 3 count as without.
        x.TAG_Gelesen[0] = quint8(t[1].toInt());
        x.Tag_ID3v1_Interpret = t[2];
        x.Tag_ID3v1_Titel = t[3];
        x.TAG_Gelesen[1] = quint8(t[4].toInt());
        x.Tag_ID3v2_TPE1 = t[5];
        x.Tag_ID3v2_TIT2 = t[6];
        // A size of -1 is never paired by the size search (row "Größe: -1 nie"), whereas 0 is an
        // ordinary size.
        x.Datei_Grösse = t[7].toLongLong();
    }
    // This runs once after all rows, so IndexTreffer is sized to the final IndexAnzahl rather than
    // growing per row.
    u.p.index.IndexTreffer.dimensionieren(u.p.index.IndexAnzahl, true);
}

void Wählen(TestUmgebung& u, const QList<qint32>& einträge)
{
    HauptfensterZustand& h = u.p.hauptfenster;
    // The selection is reset first, so a second call replaces the earlier selection instead of
    // adding to it.
    h.AuswahlEinträge = Feld<qint32>{};
    // The order is kept as given; the search pairs in selection order, so {4, 3, 1} yields "4-1"
    // and not "1-4".
    for (qint32 e : einträge)
        h.AuswahlEinträge.anhängen(e);
    // AuswahlAnzahl must match the number of appended entries because both are set here together.
    h.AuswahlAnzahl = qint32(einträge.size());
}

void AlleWählen(TestUmgebung& u)
{
    QList<qint32> alle;
    // Index entries are numbered from 1 to IndexAnzahl inclusive.
    for (qint32 e = 1; e <= u.p.index.IndexAnzahl; ++e)
        alle << e;
    Wählen(u, alle);
}

// Die Zeilen als "a-b" (Paare) oder "a" (einzelne Dateien).
QStringList Zeilen(const VerwaltungZustand& v)
{
    QStringList l;
    // Table rows are also counted from 1, and a negative VerwaltungDatei2 marks a row with a
    // single file. For example, Datei1 = 2 with Datei2 = 4 gives "2-4", and Datei1 = 2 with Datei2
    // = -1 gives "2".
    for (qint32 r = 1; r <= v.ZeilenAnzahl(); ++r)
        l << (v.VerwaltungDatei2[r] < 0 ? QString::number(v.VerwaltungDatei1[r])
                                        : QString::number(v.VerwaltungDatei1[r]) + u'-'
                                              + QString::number(v.VerwaltungDatei2[r]));
    return l;
}

void Einrichten(TestUmgebung& u)
{
    HinzufügenEinrichten(u, QStringLiteral("000"));
    u.p.einstellungen.intEinstellungenNichtVerfügbarFragen = 1;
}

// Eine Datei mit einem ID3v1-Tag am Ende, den der Leser erkennt.
QByteArray MitId3v1()
{
    // This builds the 128-byte ID3v1 block: 3 bytes "TAG", a 30-byte title, a 30-byte artist, then
    // album (30), year (4) and comment (30) zero-filled, and one genre byte: 3 + 30 + 30 + 64 + 1
    // = 128.
    QByteArray tag("TAG");
    tag += QByteArray("Titel").leftJustified(30, '\0');
    tag += QByteArray("Interpret").leftJustified(30, '\0');
    tag += QByteArray(30 + 4 + 30, '\0');
    tag += char(12);
    // The 512 filler bytes come before the tag, so the tag occupies exactly the last 128 bytes of
    // the file, where ID3v1 is read.
    return QByteArray(512, '\x55') + tag;
}

}  // namespace

class tst_IndexAufraeumen : public QObject {
    Q_OBJECT

private slots:
    void methoden_data()
    {
        QTest::addColumn<QStringList>("einträge");
        QTest::addColumn<QList<qint32>>("auswahl");  // leer: alle
        QTest::addColumn<int>("methode");
        QTest::addColumn<QStringList>("zeilen");

        // Entries 1, 2 and 4 share the file name apart from case; entry 3 differs.
        const QStringList dreiGleiche{"/a/Lied.mp3", "/b/lied.MP3", "/c/anders.mp3", "/d/LIED.mp3"};
        // With all four entries chosen, each match is paired only with the next later match: 1
        // with 2, then 2 with 4. Three equal names therefore give two rows, not all three possible
        // pairs.
        QTest::newRow("k gleiche Namen geben k-1 Paare, je mit dem nächsten")
            << dreiGleiche << QList<qint32>{} << 0 << QStringList{"1-2", "2-4"};
        // Entry 2 is not chosen, and entry 4 comes before entry 1 in the selection, so the only
        // row is "4-1".
        QTest::newRow("nicht gewählte Einträge zählen nicht")
            << dreiGleiche << QList<qint32>{4, 3, 1} << 0 << QStringList{"4-1"};
        // Method 1 compares whole paths, so the different folders /a and /b keep these two apart.
        QTest::newRow("Groß/klein in zwei Ordnern: gleicher Name, anderer Pfad")
            << QStringList{"/a/Lied.mp3", "/b/lied.mp3"} << QList<qint32>{} << 1 << QStringList{};
        // Entries 1 and 3 differ only in case across the whole path, and method 1 pairs them.
        QTest::newRow("gleicher Pfad bis auf Groß/klein")
            << QStringList{"/a/Lied.mp3", "/x.mp3", "/A/lied.mp3"} << QList<qint32>{} << 1 << QStringList{"1-3"};
        // Only entries with ID3v1 state 1 take part, and two empty artist/title pairs count as
        // equal. Entries 1 and 3 match, while states 0, 3 and 2 are left out.
        QTest::newRow("ID3v1: leere Felder sind gleich, ohne Tag zählt nicht")
            << QStringList{"/1.mp3|1", "/2.mp3|0", "/3.mp3|1", "/4.mp3|3", "/5.mp3|2"} << QList<qint32>{} << 2
            << QStringList{"1-3"};
        // Artist and title are compared field by field. "Ab"+"c" and "a"+"BC" would read the same
        // if joined, but they must not match; only 1 ("Ab","c") and 3 ("AB","C") agree without
        // regard to case.
        QTest::newRow("ID3v1: beide Felder müssen passen, Texte nicht vermengt")
            << QStringList{"/1.mp3|1|Ab|c", "/2.mp3|1|a|BC", "/3.mp3|1|AB|C", "/4.mp3|1|ab|x"} << QList<qint32>{} << 2
            << QStringList{"1-3"};
        // Method 3 looks only at the ID3v2 state and TPE1/TIT2. Entry 2 is excluded by its v2
        // state 0, and entry 3 matches entry 1 even though its v1 state is 0.
        QTest::newRow("ID3v2 mit eigenen Feldern")
            << QStringList{"/1.mp3|1|x|y|1|Anna|Lied", "/2.mp3|1|x|y|0|Anna|Lied", "/3.mp3|0|||1|anna|LIED"}
            << QList<qint32>{} << 3 << QStringList{"1-3"};
        // Method 4 matches by size: the two -1 entries stay unpaired, the two 0-byte entries pair
        // as "2-4", and size 7 stands alone.
        QTest::newRow("Größe: -1 nie, 0 Bytes schon")
            << QStringList{"/1|0|||0|||-1", "/2|0|||0|||0", "/3|0|||0|||-1", "/4|0|||0|||0", "/5|0|||0|||7"}
            << QList<qint32>{} << 4 << QStringList{"2-4"};
        // Method 6 lists single rows for every entry whose ID3v1 state is not 1: entry 2 (0),
        // entry 3 (3) and entry 4 (2).
        QTest::newRow("ohne ID3v1: Zustand 3 zählt als ohne")
            << QStringList{"/1|1", "/2|0", "/3|3", "/4|2"} << QList<qint32>{} << 6 << QStringList{"2", "3", "4"};
        // Method 8 checks the ID3v2 state in slot 1. Only entry 2 (state 3) is listed; entry 3 has
        // v2 state 1 despite v1 state 0.
        QTest::newRow("ohne ID3v2")
            << QStringList{"/1|1|||1", "/2|1|||3", "/3|0|||1"} << QList<qint32>{} << 8 << QStringList{"2"};
        // Method numbers outside 0 to 9 produce an empty table.
        QTest::newRow("Methode -1 sucht nicht") << dreiGleiche << QList<qint32>{} << -1 << QStringList{};
        QTest::newRow("Methode 10 sucht nicht") << dreiGleiche << QList<qint32>{} << 10 << QStringList{};
    }

    void methoden()
    {
        QFETCH(QStringList, einträge);
        QFETCH(QList<qint32>, auswahl);
        QFETCH(int, methode);
        QFETCH(QStringList, zeilen);
        TestUmgebung u;
        Einrichten(u);
        Eintragen(u, einträge);
        if (auswahl.isEmpty())
            AlleWählen(u);
        else
            Wählen(u, auswahl);
        VerwaltungZustand v;
        // A leftover action from an earlier search lets the test check that the search resets
        // actions.
        v.VerwaltungAktion.dimensionieren(1, false);
        v.VerwaltungAktion[1] = 2;  // eine alte Wahl geht mit jeder Suche
        WähleMehrfache(u.p, v, methode);
        QCOMPARE(Zeilen(v), zeilen);
        QCOMPARE(v.VerwaltungSuchmethode, methode);
        // After the search, actions are sized per index entry, not per table row, and each one
        // starts at 0.
        QCOMPARE(v.VerwaltungAktion.size(), qsizetype(u.p.index.IndexAnzahl));
        QCOMPARE(OffeneAktionen(v), 0);
        QVERIFY(std::all_of(v.VerwaltungAktion.begin(), v.VerwaltungAktion.end(), [](qint16 a) { return a == 0; }));
        // No search method may ask the user anything unexpected.
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    // Die Zeilentexte: Dateinamen, wie sie gespeichert sind.
    void zeilentexte()
    {
        TestUmgebung u;
        Einrichten(u);
        Eintragen(u, {"/a/Lied Eins.mp3", "/b/LIED eins.mp3"});
        AlleWählen(u);
        VerwaltungZustand v;
        // The row texts use the stored file names with their case unchanged. Method 0 joins a pair
        // into one text, and method 6 gives one text per file.
        WähleMehrfache(u.p, v, 0);
        QCOMPARE(v.zeilen, QStringList{"'Lied Eins.mp3' und 'LIED eins.mp3'"});
        WähleMehrfache(u.p, v, 6);
        QCOMPARE(v.zeilen, (QStringList{"'Lied Eins.mp3'", "'LIED eins.mp3'"}));
    }

    // Der Gang über die Streutabelle findet dieselben Paare in derselben
    // Reihenfolge wie der Vergleich jedes Eintrags mit jedem späteren.
    void paareWieVergleichJederMitJedem()
    {
        TestUmgebung u;
        Einrichten(u);
        // The fixed seed makes the random table the same on every run, so a failure can be
        // repeated.
        QRandomGenerator zufall(29);
        QStringList einträge;
        for (int i = 0; i < 300; ++i) {
            // With 300 entries spread over 60 names, 3 folders, a few tag values and sizes from -1
            // to 39 (the upper bound is exclusive), every method is sure to find duplicates, and
            // size -1 occurs.
            const int name = int(zufall.bounded(60));
            const int größe = int(zufall.bounded(-1, 40));
            einträge << QStringLiteral("/o%1/n%2.mp3|%3|i%4|t%5|0|||%6")
                            .arg(zufall.bounded(3)).arg(name).arg(zufall.bounded(3))
                            .arg(zufall.bounded(4)).arg(zufall.bounded(4)).arg(größe);
        }
        Eintragen(u, einträge);
        QList<qint32> auswahl;
        // About three quarters of the entries are chosen and then shuffled, so the selection order
        // differs from index order and the pairing must follow the selection.
        for (qint32 e = 1; e <= u.p.index.IndexAnzahl; ++e)
            if (zufall.bounded(4) != 0)
                auswahl << e;
        std::shuffle(auswahl.begin(), auswahl.end(), zufall);
        Wählen(u, auswahl);

        // These four pair methods each have a simple key; the other methods are checked elsewhere.
        for (int methode : {0, 1, 2, 4}) {
            // The key mirrors what the data rows above establish: the file name or full path in
            // lower case, the lower-case ID3v1 artist and title only for state 1, or the size only
            // when it is not negative. nullopt excludes the entry.
            const auto schlüssel = [&](qint32 e) -> std::optional<QString> {
                const IndexEintrag& x = u.p.index.IndexEintrag[e];
                const QString pfad = u.p.index.IndexPfade[e];
                switch (methode) {
                case 0: return pfad.section(u'/', -1).toLower();
                case 1: return pfad.toLower();
                case 2:
                    if (x.TAG_Gelesen[0] != 1)
                        return std::nullopt;
                    // The '\n' separator keeps "Ab"+"c" and "a"+"BC" apart, matching the
                    // field-by-field rule tested above.
                    return QString(x.Tag_ID3v1_Interpret).toLower() + u'\n' + QString(x.Tag_ID3v1_Titel).toLower();
                default:
                    if (x.Datei_Grösse < 0)
                        return std::nullopt;
                    return QString::number(x.Datei_Grösse);
                }
            };
            QStringList erwartet;
            // This reference is brute force: each chosen entry with a key is paired with the first
            // later chosen entry having the same key, and the break stops after that one.
            for (int i = 0; i < auswahl.size(); ++i) {
                const auto a = schlüssel(auswahl[i]);
                if (!a)
                    continue;
                for (int j = i + 1; j < auswahl.size(); ++j) {
                    if (schlüssel(auswahl[j]) == a) {
                        erwartet << QString::number(auswahl[i]) + u'-' + QString::number(auswahl[j]);
                        break;
                    }
                }
            }
            VerwaltungZustand v;
            WähleMehrfache(u.p, v, methode);
            // A non-empty expectation prevents the comparison from passing trivially on two empty
            // lists.
            QVERIFY(!erwartet.isEmpty());
            QCOMPARE(Zeilen(v), erwartet);
        }
    }

    // Nicht existierende Dateien; ein Abbruch im Fortschritt behält, was schon gefunden war.
    void fehlendeDateien_data()
    {
        QTest::addColumn<int>("abbrechenNach");
        QTest::addColumn<QStringList>("zeilen");
        // Without an abort, the two paths that have no file (entries 2 and 4) are listed.
        QTest::newRow("ganz") << -1 << QStringList{"2", "4"};
        // With the abort, only entry 2, found before the cut, is kept; entry 4 is never reached.
        QTest::newRow("Abbruch nach dem dritten") << 2 << QStringList{"2"};
    }

    void fehlendeDateien()
    {
        QFETCH(int, abbrechenNach);
        QFETCH(QStringList, zeilen);
        TestUmgebung u;
        Einrichten(u);
        // Entries 1 and 3 are created as real files; entries 2 and 4 are only paths.
        Eintragen(u, {u.datei("a.mp3"), u.pfad("fort.mp3"), u.datei("b.mp3"), u.pfad("auch/fort.mp3")});
        AlleWählen(u);
        u.ui.abbrechenNach = abbrechenNach;
        VerwaltungZustand v;
        WähleMehrfache(u.p, v, 5);
        QCOMPARE(Zeilen(v), zeilen);
        // The progress display is opened and closed exactly once, even when the search is aborted.
        QCOMPARE(u.ui.fortschrittGestartet, 1);
        QCOMPARE(u.ui.fortschrittBeendet, 1);
        QVERIFY(u.ui.meldungen.isEmpty());
    }

    // Eine fehlende Datei auf einem Stick: wer in der Frage nach dem Medium
    // "gefunden" wählt, hat die Datei vielleicht eben gebracht; ob sie fehlt,
    // entscheidet, was nach der Frage da ist.
    void fehlendNachDerFrage_data()
    {
        QTest::addColumn<qint16>("wahl");
        QTest::addColumn<bool>("bringen");
        QTest::addColumn<QStringList>("zeilen");
        // A wahl of 0 means "gefunden" and 1 means "übersprungen". If the file really arrives,
        // only entry 3 stays missing; if it does not, entry 1 is listed as well; a skipped entry
        // is not listed.
        QTest::newRow("gefunden, Datei gebracht") << qint16(0) << true << QStringList{"3"};
        QTest::newRow("gefunden, Datei fehlt noch") << qint16(0) << false << QStringList{"1", "3"};
        QTest::newRow("übersprungen") << qint16(1) << true << QStringList{"3"};
    }

    void fehlendNachDerFrage()
    {
        QFETCH(qint16, wahl);
        QFETCH(bool, bringen);
        QFETCH(QStringList, zeilen);
        TestUmgebung u;
        Einrichten(u);
        FalscheLaufwerke lw;
        // The root is a fixed drive and the stick folder a removable one labelled MUSIK, which
        // matches entry 1's medium.
        lw.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        lw.hinzufügen(u.pfad(QStringLiteral("stick")), FalscheLaufwerke::Art::Wechsel, QStringLiteral("MUSIK"));
        u.p.wechselmedien.laufwerke = &lw;
        const QString aufStick = u.pfad(QStringLiteral("stick/a.mp3"));
        Eintragen(u, {aufStick, u.datei(QStringLiteral("b.mp3")), u.pfad(QStringLiteral("fort.mp3"))});
        u.p.index.IndexEintrag[1].Datei_Wechselmedium = QStringLiteral("MUSIK");
        AlleWählen(u);
        int fragen = 0;
        // The dialog stub counts its calls, may create the missing file, and sets the user's
        // answer that the search reads afterwards.
        u.p.wechselmedien.WarteDialog = [&](const QString&) {
            ++fragen;
            if (bringen)
                u.datei(QStringLiteral("stick/a.mp3"));
            u.p.wechselmedien.NichtVerfügbarWahl = wahl;
        };
        VerwaltungZustand v;
        WähleMehrfache(u.p, v, 5);
        // Exactly one question is asked, for entry 1 only; entry 3 lies on the fixed drive and
        // gets none.
        QCOMPARE(fragen, 1);
        QCOMPARE(Zeilen(v), zeilen);
    }

    // Ein Stick ist draußen; seine Einträge hat der Benutzer über einen
    // anderen Weg als den Platz hinzugefügt. "Dateien die nicht existieren"
    // fragt für jeden nach dem Stick in seinem Laufwerk (dem Platz), wie für
    // einen über den Platz, und listet keinen (der Benutzer überspringt);
    // nur die fehlende Datei der festen Platte steht in der Liste. Ob der
    // leere Ordner des Platzes bleibt oder mit dem Stick ging, ist gleich.
    void fehlendeDateienStickDraussen_data()
    {
        QTest::addColumn<int>("weg");
        QTest::addColumn<bool>("platzBleibt");
        // Each way of reaching the stick is tried both with the empty place folder left behind and
        // with it gone.
        for (const auto& [name, weg] : StickAmOrt::Wege()) {
            QTest::addRow("%s, Platz bleibt", name) << int(weg) << true;
            QTest::addRow("%s, Platz geht", name) << int(weg) << false;
        }
    }
    void fehlendeDateienStickDraussen()
    {
        QFETCH(int, weg);
        QFETCH(bool, platzBleibt);
        TestUmgebung u;
        Einrichten(u);
        // canonicalFilePath resolves symbolic links in the temporary folder, so the stick paths
        // and the expected place agree.
        const StickAmOrt stick(QFileInfo(u.ordner.path()).canonicalFilePath(), false, platzBleibt);
        const QStringList aufStick{stick.über(StickAmOrt::Weg(weg), QStringLiteral("Musik/a.mp3")),
                                   stick.über(StickAmOrt::Weg(weg), QStringLiteral("Musik/b.mp3"))};
        Eintragen(u, aufStick + QStringList{u.pfad(QStringLiteral("fort.mp3"))});
        for (qint32 e : {1, 2})
            u.p.index.IndexEintrag[e].Datei_Wechselmedium = QStringLiteral("STICK");
        AlleWählen(u);
        QStringList fragen;
        // The user always skips (answer 1), so neither stick entry is listed.
        u.p.wechselmedien.WarteDialog = [&](const QString& text) {
            fragen << text;
            u.p.wechselmedien.NichtVerfügbarWahl = 1;
        };
        VerwaltungZustand v;
        WähleMehrfache(u.p, v, 5);
        QCOMPARE(Zeilen(v), QStringList{"3"});
        // One question per stick entry, in entry order. Each names that entry's own path but the
        // stick's place as the drive.
        QCOMPARE(fragen.size(), 2);
        for (qsizetype i = 0; i < fragen.size(); ++i)
            QCOMPARE(fragen[i], "Die Datei '" + aufStick[i] + "' ist zurzeit nicht verfügbar.\nBitte legen Sie den "
                                "Datenträger 'STICK' in Laufwerk '" + stick.platz()
                                + "' ein bzw. stellen Sie die Verfügbarkeit des Laufwerkes sicher, um den Vorgang "
                                  "fortzusetzen oder ändern Sie den Indexeintrag bzw. löschen Sie diesen.");
    }

    // Neu lesen: der frisch gelesene Zustand entscheidet und bleibt im
    // Eintrag; der Index gilt nicht als geändert.
    void ohneTagNeuLesen()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString mit = u.datei("mit.mp3", MitId3v1());
        const QString ohne = u.datei("ohne.mp3", QByteArray(700, '\x55'));
        // The stored states are wrong on purpose: "mit" has a tag but state 0, and "ohne" has none
        // but state 1. A missing file, with state 0, is added as well.
        Eintragen(u, {mit + "|0", ohne + "|1", u.pfad("fehlt.mp3") + "|0"});
        AlleWählen(u);
        VerwaltungZustand v;
        WähleMehrfache(u.p, v, 7);
        // Only entry 2 is listed after re-reading. The missing file is not listed by method 7.
        QCOMPARE(Zeilen(v), QStringList{"2"});
        QCOMPARE(u.p.index.IndexEintrag[1].TAG_Gelesen[0], quint8(1));
        QCOMPARE(QString(u.p.index.IndexEintrag[1].Tag_ID3v1_Titel), QStringLiteral("Titel"));
        QVERIFY(u.p.index.IndexEintrag[2].TAG_Gelesen[0] != 1);
        // Updating the tag state while re-reading does not mark the index as changed.
        QVERIFY(!u.p.index.IndexGeändert);
    }

    // Neu gelesen wird wie überall sonst: ohne Zeilenumbrüche im Kommentar.
    void neuLesenOhneKommentarUmbrueche()
    {
        TestUmgebung u;
        Einrichten(u);
        QByteArray mp3 = Lesen(QStringLiteral(TABULON_FIXTURES "/formats/cbr_ohne_info.mp3"));
        QVERIFY(mp3.size() > 128);
        // An ID3v1 tag already in the fixture is cut off, so the appended tag is the only one in
        // the last 128 bytes.
        if (mp3.right(128).startsWith("TAG"))
            mp3.chop(128);
        mp3 += bau::Id3v1("Titel", "Interpret", "Album", "2003", "ab\r\ncd", 12);
        Eintragen(u, {u.datei("lied.mp3", mp3) + "|0"});
        AlleWählen(u);
        VerwaltungZustand v;
        WähleMehrfache(u.p, v, 7);
        QCOMPARE(Zeilen(v), QStringList{});
        QCOMPARE(u.p.index.IndexEintrag[1].TAG_Gelesen[0], quint8(1));
        // The CR/LF in "ab\r\ncd" is removed when the tag is read, leaving "abcd".
        QCOMPARE(QString(u.p.index.IndexEintrag[1].Tag_ID3v1_Kommentar), QStringLiteral("abcd"));
    }

    // Aktionen gehören zu Einträgen: ein Eintrag in zwei Zeilen zählt einmal.
    void aktionenUndFrage()
    {
        TestUmgebung u;
        Einrichten(u);
        Eintragen(u, {"/a/x.mp3", "/b/x.mp3", "/c/x.mp3", "/d/y.mp3", "/e/y.mp3"});
        AlleWählen(u);
        VerwaltungZustand v;
        WähleMehrfache(u.p, v, 0);
        // Entry 2 appears in two rows, "1-2" and "2-3".
        QCOMPARE(Zeilen(v), (QStringList{"1-2", "2-3", "4-5"}));
        // With no action set, the question is empty.
        QCOMPARE(AktionenFrage(v), QString());
        v.VerwaltungGewählt = {1, 2};
        // Rows 1 and 2 with the second file chosen set entries 2 and 3 to action 1. Later, row 2's
        // first file, entry 2, gets action 2, so the result is 2→2, 3→1, 4→4, 5→3: four entries
        // with one action each.
        AktionSetzen(v, true, 1);   // die zweiten: 2 und 3
        v.VerwaltungGewählt = {3};
        AktionSetzen(v, false, 4);  // 4
        AktionSetzen(v, true, 3);   // 5
        v.VerwaltungGewählt = {2};
        AktionSetzen(v, false, 2);  // 2 wird umgewählt
        QCOMPARE(OffeneAktionen(v), 4);
        // Actions 1 to 4 are listed in this order: delete, move to trash, remove from index only,
        // replace with an empty '.inanderemordner' file.
        QCOMPARE(AktionenFrage(v),
                 QStringLiteral("Sie haben folgende Aktionen gewählt:\n"
                                " - 1 Datei(en) löschen und aus dem Index entfernen\n"
                                " - 1 Datei(en) in den Papierkorb verschieben und aus dem Index entfernen\n"
                                " - 1 Datei(en) aus dem Index entfernen, ohne diese zu löschen\n"
                                " - 1 Datei(en) durch eine leere Datei mit Endung '.inanderemordner' ersetzen und "
                                "aus dem Index entfernen\n\nMöchten Sie diese Aktionen durchführen?"));
        v.VerwaltungGewählt = {1, 3};
        // Rows 1 and 3 give first files 1 and 4 and second files 2 and 5; the third argument
        // returns both, in row order.
        QCOMPARE(GewählteZeilenEinträge(v, false), (Feld<qint32>{1, 4}));
        QCOMPARE(GewählteZeilenEinträge(v, true), (Feld<qint32>{2, 5}));
        QCOMPARE(GewählteZeilenEinträge(v, false, true), (Feld<qint32>{1, 2, 4, 5}));
    }

    // Alle vier Aktionen in einem Durchgang auf echten Dateien.
    void ausfuehren()
    {
        EigenerPapierkorb korb;
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenLeereOrdnerLöschen = 1;
        const QString weg = u.datei("a/weg.mp3", "1");
        const QString korbDatei = u.datei("b/korb.mp3", "2");
        const QString nurIndex = u.datei("c/bleibt.mp3", "3");
        const QString ersetzt = u.datei("d/ersetzt.mp3", "4");
        const QString nichts = u.datei("e/nichts.mp3", "5");
        Eintragen(u, {weg, korbDatei, nurIndex, ersetzt, nichts});
        AlleWählen(u);
        VerwaltungZustand v;
        // No entry has ID3v1 state 1, so method 6 lists all five as single rows, row r being entry
        // r; rows 1 to 4 then get action r, and entry 5 gets none.
        WähleMehrfache(u.p, v, 6);
        for (qint32 r = 1; r <= 4; ++r) {
            v.VerwaltungGewählt = {r};
            AktionSetzen(v, false, qint16(r));
        }
        // Der Ordner von weg.mp3 wird angeboten (Nein); der von ersetzt.mp3 nie:
        // die leere Datei liegt darin, bevor jemand fragt.
        u.ui.antworten = {Antwort::Nein, Antwort::Nein};
        // Two prepared answers are both "Nein".
        AktionenAusführen(u.p, v);
        // Only the entry without an action stays in the index; the "index only" entry leaves the
        // index even though its file remains.
        QCOMPARE(IndexPfadListe(u.p), QStringList{nichts});
        QVERIFY(!QFileInfo::exists(weg));
        QVERIFY(!QFileInfo::exists(korbDatei));
        // EigenerPapierkorb receives exactly the file moved with action 2.
        QCOMPARE(korb.inhalt(), QStringList{"korb.mp3"});
        QVERIFY(QFileInfo::exists(nurIndex));
        QVERIFY(!QFileInfo::exists(ersetzt));
        // The replacement keeps the old name with the extension swapped and is 0 bytes long.
        QCOMPARE(QFileInfo(u.pfad("d/ersetzt.inanderemordner")).size(), 0);
        const QStringList fragen = u.ui.meldungsTexte();
        QVERIFY2(std::none_of(fragen.begin(), fragen.end(),
                              [&](const QString& t) { return t.contains(u.pfad("d/")); }),
                 qPrintable(fragen.join(u'\n')));
        QVERIFY(u.p.index.IndexGeändert);
        QCOMPARE(u.ui.statusMeldungen, QStringList{"Der Index wurde aufgeräumt"});
        // The last six progress values run from 1 to 6.
        QCOMPARE(u.ui.fortschrittWerte.mid(u.ui.fortschrittWerte.size() - 6),
                 (QList<qint64>{1, 2, 3, 4, 5, 6}));
        // The empty-folder setting is the same after execution as it was set before it.
        QCOMPARE(u.p.einstellungen.intEinstellungenLeereOrdnerLöschen, qint16(1));
    }

    // Dieselbe Datei zweimal im Index, über einen anderen Weg hinzugefügt:
    // "Dateien mit gleichem Dateinamen" zeigt das Paar, doch "Löschen", "In
    // Papierkorb" oder "Ersetzen" für den einen Eintrag nähme die einzige
    // Datei. Sie bleibt; nur der Eintrag geht, und eine Meldung sagt es. Zwei
    // feste Verweise sind zwei Namen: einer geht wie gewählt. Wer beide
    // Einträge wählt, will die Datei los sein.
    void dieselbeDateiZweimal_data()
    {
        QTest::addColumn<QString>("weg");  // wie der erste Eintrag die Datei nennt
        QTest::addColumn<int>("aktion");
        QTest::addColumn<bool>("beide");
        QTest::addColumn<bool>("geschont");
        // Only actions that touch the file are checked here; action 3 keeps the file in every
        // case.
        for (int aktion : {1, 2, 4}) {
            QTest::addRow("Ordnerverweis, Aktion %d", aktion) << "Verweis/a.mp3" << aktion << false << true;
            QTest::addRow("mit ., Aktion %d", aktion) << "Musik/./a.mp3" << aktion << false << true;
        }
        // A hard link is a second real name, so deleting it leaves the other name intact and no
        // message is needed.
        QTest::newRow("fester Verweis, Löschen") << "Fest/a.mp3" << 1 << false << false;
        // When both entries are chosen, the file itself goes, and the index ends up empty.
        QTest::newRow("beide gewählt, Löschen") << "Verweis/a.mp3" << 1 << true << false;
    }
    void dieselbeDateiZweimal()
    {
        QFETCH(QString, weg);
        QFETCH(int, aktion);
        QFETCH(bool, beide);
        QFETCH(bool, geschont);
        EigenerPapierkorb korb;
        TestUmgebung u;
        Einrichten(u);
        const QString datei = u.datei(QStringLiteral("Musik/a.mp3"), "Musik");
        // Verweis is a symbolic link to the Musik folder, so "Verweis/a.mp3" reaches the same
        // file.
        QVERIFY(QFile::link(u.pfad(QStringLiteral("Musik")), u.pfad(QStringLiteral("Verweis"))));
        QVERIFY(QDir().mkpath(u.pfad(QStringLiteral("Fest"))));
        // The POSIX link() call gives the same file a second directory entry under Fest, so
        // removing one name keeps the content under the other.
        QVERIFY(::link(QFile::encodeName(datei).constData(),
                       QFile::encodeName(u.pfad(QStringLiteral("Fest/a.mp3"))).constData())
                == 0);
        const QString erster = u.pfad(weg);
        // Entry 1 names the file by the row's way, and entry 2 by its real path; method 0 pairs
        // them by file name.
        Eintragen(u, {erster, datei});
        AlleWählen(u);
        VerwaltungZustand v;
        WähleMehrfache(u.p, v, 0);
        QCOMPARE(Zeilen(v), QStringList{"1-2"});
        v.VerwaltungGewählt = {1};
        AktionSetzen(v, false, qint16(aktion));
        if (beide)
            AktionSetzen(v, true, qint16(aktion));
        u.ui.antworten = {Antwort::Nein, Antwort::Nein};
        AktionenAusführen(u.p, v);
        QCOMPARE(IndexPfadListe(u.p), beide ? QStringList() : QStringList{datei});
        // The content stays "Musik" unless both entries were chosen; then the file is gone and
        // Lesen yields "<fehlt>".
        QCOMPARE(Lesen(datei), beide ? QByteArray("<fehlt>") : QByteArray("Musik"));
        QCOMPARE(QFileInfo::exists(erster), geschont);
        if (geschont)
            QVERIFY(!QFileInfo::exists(u.pfad(QStringLiteral("Musik/a.inanderemordner"))));
        const QString meldung = QStringLiteral("Diese Dateien nennt auch ein anderer Eintrag, der im Index bleibt; es "
                                               "sind keine Doppel, sondern dieselben Dateien. Sie bleiben darum auf "
                                               "dem Datenträger, nur ihre Einträge wurden aus dem Index entfernt:\n")
            + erster;
        // The message lists each spared path and appears only when a file was spared.
        QCOMPARE(u.ui.meldungsTexte().contains(meldung), geschont);
    }

    // Eine Datei, die sich nicht löschen lässt, bekommt keine leere Datei und bleibt im Index.
    void ersetzenScheitert()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString gesperrt = u.datei("gesperrt.mp3", "x");
        Eintragen(u, {gesperrt});
        // The lock makes the file unchangeable, so the delete before replacing fails.
        UnveränderlichSperre sperre(gesperrt);
        if (!sperre.aktiv)
            QSKIP("Das Dateisystem erlaubt hier keine unveränderlichen Dateien.");
        AlleWählen(u);
        VerwaltungZustand v;
        WähleMehrfache(u.p, v, 6);
        v.VerwaltungGewählt = {1};
        AktionSetzen(v, false, 4);
        u.ui.antworten = {Antwort::Ja};
        AktionenAusführen(u.p, v);
        // The entry stays in the index, and no empty replacement file is created.
        QCOMPARE(IndexPfadListe(u.p), QStringList{gesperrt});
        QVERIFY(!QFileInfo::exists(u.pfad("gesperrt.inanderemordner")));
    }
};

QTEST_MAIN(tst_IndexAufraeumen)
#include "tst_IndexAufraeumen.moc"
