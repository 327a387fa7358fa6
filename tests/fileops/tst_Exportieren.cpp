// Der Export: die Regeln für einen Wert, jede Dateiform gegen ihre Musterdatei
// (Umlaute, Anführungszeichen, "&", Pfade mit Leerzeichen, ein Wert mit
// Zeilenumbruch), die Spaltentabelle der Liste, die Frage nach dem Anzeigen,
// die Fehlerwege, die Zwischenablage, und Playlisten, die der eigene Import
// unverändert zurückliest.
//
// Musterdateien neu schreiben: TABULON_MUSTER_SCHREIBEN=1 (danach ansehen!).
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "fileops/Exportieren.h"
#include "fileops/Zwischenablage.h"
#include "index/Importe.h"
#include "platform/System.h"
#include "platform/Zwischennamen.h"
#include "search/Ergebnisliste.h"
#include "support/Groessengrenze.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/Ortsbau.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace {

// One input row for Eintragen. It holds the file path, the four ID3v1 text fields, whether an
// ID3v1 tag counts as read, and the duration that the exports print as length.
struct Zeile {
    QString pfad;
    QString interpret, titel, album, jahr;
    // Eintragen turns this into TAG_Gelesen[0]: 1 when true, 2 when false. The third sample row
    // uses false for a file with no tag at all.
    bool id3v1 = true;
    qint32 dauer = 0;
};

// Drei Einträge mit allem, was eine Dateiform verderben kann.
const QList<Zeile>& Musterzeilen()
{
    // Built once and shared by every test. The second row carries a padded interpreter, a bare
    // newline in the title, CR LF in the album and the placeholder year "0000". The third row has
    // only empty fields and no tag.
    static const QList<Zeile> z{
        {"/musik/Die Ärzte/Schrei nach Liebe.mp3", "Die Ärzte", "Schrei nach \"Liebe\"",
         "Wahrheit & <Lüge>", "1993", true, 245},
        {"/musik/Tom & Jerry/Intro \"live\".mp3", " Tom & Jerry ", "Intro\nlive", "Zeile eins\r\nZeile zwei", "0000",
         true, 0},
        {"/musik/ohne Tag.mp3", "", "", "", "", false, 61},
    };
    return z;
}

// Adds or looks up one index entry per row and fills its tag fields and duration. After each row
// it records u.p.index.IndexAnzahl as that entry's number, so three rows into a fresh TestUmgebung
// give 1, 2, 3. zwischenablage relies on this numbering.
Feld<qint32> Eintragen(TestUmgebung& u, const QList<Zeile>& zeilen)
{
    Feld<qint32> einträge;
    for (const Zeile& z : zeilen) {
        IndexEintrag& e = ImIndex(u.p, z.pfad);
        e.Tag_ID3v1_Interpret = z.interpret;
        e.Tag_ID3v1_Titel = z.titel;
        e.Tag_ID3v1_Album = z.album;
        e.Tag_ID3v1_Jahr = z.jahr;
        e.TAG_Gelesen[0] = z.id3v1 ? 1 : 2;
        e.Header_Dauer = z.dauer;
        // The entry just filled is taken to be the one at the current count.
        // wiederholteZeichenInDerDatei edits the entry at that same position.
        einträge.anhängen(u.p.index.IndexAnzahl);
    }
    return einträge;
}

// Die Nummernspalte (ohne Titel), vier Feldspalten und die Nutzerspalte.
ExportSpalten Musterspalten()
{
    // Pairs of {title, mark}. The leading {"", "i"} column produces no header and no cell in the
    // outputs. The last column takes its text from SpaltenNutzerformat, so muster sets that format
    // first.
    return {{"", "i"}, {"Interpret", ""}, {"Titel", ""}, {"Album", ""}, {"Jahr", ""}, {"Interpret - Titel", "b"}};
}

// A file that cannot be opened reads as the marker "(fehlt)" instead of empty bytes. A missing
// target therefore never compares equal to an empty one.
QByteArray Lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
}

// Clipboard double for PfadeInZwischenablage. It keeps the last MIME data written to it and can be
// switched to refuse writes through nimmtAn.
class TestAblage final : public DateiAblage {
public:
    bool nimmtAn = true;
    std::unique_ptr<QMimeData> inhalt;
    const QMimeData* Lesen() override { return inhalt.get(); }
    // Takes ownership of daten in both branches. A refused write deletes it at once. An accepted
    // write stores it in inhalt, which frees any earlier content.
    bool Schreiben(QMimeData* daten) override
    {
        if (!nimmtAn) {
            delete daten;
            return false;
        }
        inhalt.reset(daten);
        return true;
    }
};

} // namespace

class tst_Exportieren : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { DateigrößenSignalIgnorieren(); }

    // Columns are the raw value, the quote string and the expected result. Only spaces are
    // trimmed, so a tab survives. A whole value of "00", "000", "0000", "--" or only spaces
    // becomes empty with no quotes. Embedded quote characters are doubled. An empty q means no
    // wrapping and no doubling. Example: "  Abba " trims to "Abba" and is wrapped as "\"Abba\"".
    void inZeichenEinschliessen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("leer") << "" << "\"" << "";
        QTest::newRow("Wert") << "Abba" << "\"" << "\"Abba\"";
        QTest::newRow("Leerzeichen vorn und hinten fallen weg") << "  Abba " << "\"" << "\"Abba\"";
        QTest::newRow("Tabulator bleibt") << "\tAbba" << "\"" << "\"\tAbba\"";
        QTest::newRow("00 ist leer") << "00" << "\"" << "";
        QTest::newRow("0000 ist leer") << "0000" << "\"" << "";
        QTest::newRow("000 ist leer") << "000" << "\"" << "";
        QTest::newRow("-- ist leer") << "--" << "" << "";
        QTest::newRow("-- mit q ist leer") << "--" << "\"" << "";
        QTest::newRow("zwei Leerzeichen sind leer") << "  " << "\"" << "";
        // Nur Platzhalter werden leer; andere Wiederholungen sind Werte.
        QTest::newRow("Track 11") << "11" << "\"" << "\"11\"";
        QTest::newRow("Track 22") << "22" << "\"" << "\"22\"";
        QTest::newRow("Track 111") << "111" << "\"" << "\"111\"";
        QTest::newRow("Jahr 1111") << "1111" << "\"" << "\"1111\"";
        QTest::newRow("Kommentar !!") << "!!" << "\"" << "\"!!\"";
        QTest::newRow("aa ohne q") << "aa" << "" << "aa";
        // Each of the two quotes is doubled, giving four. The wrapping adds two more, so the
        // expected value holds six quote characters.
        QTest::newRow("doppeltes q verdoppelt") << "\"\"" << "\"" << "\"\"\"\"\"\"";
        QTest::newRow("eine 0 bleibt") << "0" << "\"" << "\"0\"";
        QTest::newRow("ein - bleibt") << "-" << "\"" << "\"-\"";
        QTest::newRow("eine 1 bleibt") << "1" << "\"" << "\"1\"";
        // A single space trims to nothing but still gets its quotes. This differs from two spaces,
        // which count as a placeholder and yield an empty string.
        QTest::newRow("ein Leerzeichen: q zweimal") << " " << "\"" << "\"\"";
        QTest::newRow("ohne q nur getrimmt") << " a b " << "" << "a b";
        // The value is checked as a whole: "001" contains zeros but is not one of the
        // placeholders, so it stays quoted.
        QTest::newRow("fast gleich bleibt") << "001" << "\"" << "\"001\"";
        QTest::newRow("Anführungszeichen verdoppelt") << "Schrei nach \"Liebe\"" << "\""
                                                      << "\"Schrei nach \"\"Liebe\"\"\"";
        QTest::newRow("ohne q bleibt es") << "a\"b" << "" << "a\"b";
        QTest::newRow("Trenner bleibt") << "a;b" << "\"" << "\"a;b\"";
    }

    void inZeichenEinschliessen()
    {
        QFETCH(QString, text);
        QFETCH(QString, q);
        QFETCH(QString, erwartet);
        QCOMPARE(InZeichenEinschließen(text, q), erwartet);
    }

    // Jede Dateiform gegen ihre Musterdatei; die Frage nach dem Anzeigen
    // kommt nach dem Schreiben, Abbrechen nennt den Dateinamen.
    void muster_data()
    {
        // name is both the export file name and the fixture name. modus is cast to ExportModus,
        // with 0 used for text, 1 for HTML and 2 for playlists. anfuehrung and trenner matter only
        // for text. winamp sets intEinstellungenPlaylistFürWinamp.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("anfuehrung");
        QTest::addColumn<QString>("trenner");
        QTest::addColumn<int>("winamp");
        const QString q = "\"";
        QTest::newRow("Komma, Anführung") << "text-komma.csv" << 0 << q << "," << 0;
        QTest::newRow("Semikolon, Anführung") << "text-semikolon.csv" << 0 << q << ";" << 0;
        QTest::newRow("Tabulator, Anführung") << "text-tabulator.csv" << 0 << q << "\t" << 0;
        QTest::newRow("Leerzeichen, Anführung") << "text-leerzeichen.csv" << 0 << q << " " << 0;
        QTest::newRow("Komma, ohne") << "text-komma-ohne.csv" << 0 << "" << "," << 0;
        QTest::newRow("Semikolon, ohne") << "text-semikolon-ohne.csv" << 0 << "" << ";" << 0;
        QTest::newRow("Tabulator, ohne") << "text-tabulator-ohne.csv" << 0 << "" << "\t" << 0;
        QTest::newRow("Leerzeichen, ohne") << "text-leerzeichen-ohne.csv" << 0 << "" << " " << 0;
        QTest::newRow("HTML") << "seite.htm" << 1 << "" << "" << 0;
        QTest::newRow("PLS") << "liste.pls" << 2 << "" << "" << 0;
        QTest::newRow("PLS erweitert") << "liste-erweitert.pls" << 2 << "" << "" << 1;
        QTest::newRow("M3U") << "liste.m3u" << 2 << "" << "" << 0;
        QTest::newRow("M3U erweitert") << "liste-erweitert.m3u" << 2 << "" << "" << 1;
        // Only the extension's case differs from the PLS rows. Its fixture file fixes what an
        // upper-case ".PLS" must produce.
        QTest::newRow("PLS in Großbuchstaben") << "liste-gross.PLS" << 2 << "" << "" << 1;
    }

    void muster()
    {
        QFETCH(QString, name);
        QFETCH(int, modus);
        QFETCH(QString, anfuehrung);
        QFETCH(QString, trenner);
        QFETCH(int, winamp);
        TestUmgebung u;
        // Gives the "b" column of Musterspalten its content, e.g. "Die Ärzte - Schrei nach
        // \"Liebe\"" for the first sample row.
        u.p.indexOptionen.SpaltenNutzerformat = "%Interpret% - %Titel%";
        u.p.einstellungen.intEinstellungenPlaylistFürWinamp = qint16(winamp);
        const Feld<qint32> einträge = Eintragen(u, Musterzeilen());
        const QString ziel = u.pfad(name);
        // The prepared answer cancels the show-file question. That question is asserted to be the
        // only message, with a question symbol and yes/no/cancel buttons.
        u.ui.antworten = {Antwort::Abbrechen};
        QVERIFY(ListeExportieren(u.p, einträge, ziel, ExportModus(modus), anfuehrung, trenner, Musterspalten()));
        QCOMPARE(u.ui.meldungen.size(), 1);
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Frage);
        QCOMPARE(u.ui.meldungen[0].knöpfe, MeldungsKnöpfe::JaNeinAbbrechen);
        // On cancel, the status line names the full target path and nothing else.
        QCOMPARE(u.ui.statusMeldungen,
                 QStringList{"Die Datei wurde gespeichert unter dem Dateinamen '" + ziel + "'."});

        const QByteArray ist = Lesen(ziel);
        const QString musterPfad = QStringLiteral(TABULON_FIXTURES "/fileops/export/") + name;
        // When the variable is set, the actual bytes overwrite the fixture before the comparison,
        // so the comparison cannot fail on that run.
        if (qEnvironmentVariableIsSet("TABULON_MUSTER_SCHREIBEN")) {
            QDir().mkpath(QStringLiteral(TABULON_FIXTURES "/fileops/export"));
            QFile m(musterPfad);
            QVERIFY(m.open(QIODevice::WriteOnly));
            m.write(ist);
        }
        // Byte comparison, so line ends, encoding and escaping all have to match the fixture
        // exactly.
        QCOMPARE(ist, Lesen(musterPfad));
    }

    // Die Spalten der Liste: 7 gezeigte und die Nummernspalte ergeben 7 Stücke
    // mit 6 Trennern und die Breite 13; nur die Marke "b" macht die Nutzerspalte.
    void spaltentabelle()
    {
        TestUmgebung u;
        u.p.indexOptionen.SpaltenNutzerformat = "%Album%/%Jahr%";
        // The single entry has duration 5, which the text row shows as "00:05".
        const Feld<qint32> einträge = Eintragen(u, {{"/m/a.mp3", "A", "T", "Alb", "2001", true, 5}});
        const ExportSpalten spalten{{"Interpret", ""}, {"", "i"}, {"Titel", ""}, {"Album", ""}, {"Jahr", ""},
                                    {"Dateiname", ""}, {"Album/Jahr", "b"}, {"Dauer", ""}};
        // Rows end in CR LF, so splitting on '\n' leaves a trailing '\r' on every piece.
        const QList<QByteArray> text =
            ExportInhalt(u.p, einträge, "x.csv", ExportModus::Text, "", ";", spalten).split('\n');
        // Headers follow the order of the given list, with Interpret before the "i" column, and
        // the "i" column leaves no empty piece. No quote string is given, so nothing is wrapped.
        QCOMPARE(text.value(0), QByteArray("Interpret;Titel;Album;Jahr;Dateiname;Album/Jahr;Dauer\r"));
        QCOMPARE(text.value(1), QByteArray("A;T;Alb;2001;a.mp3;Alb/2001;00:05\r"));
        const QByteArray html = ExportInhalt(u.p, einträge, "x.htm", ExportModus::Html, "", "", spalten);
        // Seven header cells for the seven titled columns. Width 13 rather than 14 is consistent
        // with dividing 100 by all eight entries, the "i" column included.
        QCOMPARE(html.count("<td width=\"13%\">"), 7);
        QVERIFY(html.contains("<td width=\"13%\">Album/Jahr</td>"));
        QVERIFY(html.contains("<td>Alb/2001</td>"));

        // Ein Feldname, den das Vokabular nicht kennt: Kopf ja, Zelle nein.
        const ExportSpalten fremd{{"Interpret", ""}, {"Unbekannt", ""}, {"Titel", ""}};
        // The unknown field still gets a header, but its row has no piece at all, not even an
        // empty one. "T" therefore sits under "Unbekannt".
        QCOMPARE(ExportInhalt(u.p, einträge, "x.csv", ExportModus::Text, "", ";", fremd),
                 QByteArray("Interpret;Unbekannt;Titel\r\nA;T\r\n"));
        // Drei Spalten: 33; eine: 100.
        QVERIFY(ExportInhalt(u.p, einträge, "x.htm", ExportModus::Html, "", "", fremd).contains("width=\"33%\""));
        QVERIFY(ExportInhalt(u.p, einträge, "x.htm", ExportModus::Html, "", "", {{"Titel", ""}})
                    .contains("width=\"100%\">Titel"));
    }

    // Die Zeile des Beispiels: leerer Titel und "0000" werden leere Stücke ohne Anführung.
    void leereStuecke()
    {
        TestUmgebung u;
        const Feld<qint32> einträge = Eintragen(u, {{"/m/a.mp3", "Abba", "", "Gold", "0000", true, 1}});
        const QByteArray inhalt = ExportInhalt(u.p, einträge, "x.csv", ExportModus::Text, "\"", ";",
                                               {{"Interpret", ""}, {"Titel", ""}, {"Album", ""}, {"Jahr", ""}});
        // Empty title and placeholder year leave nothing between the separators. The row still
        // ends with a separator before CR LF.
        QCOMPARE(inhalt.split('\n').value(1), QByteArray("\"Abba\";;\"Gold\";\r"));
    }

    // Über den Weg des Dialogs in die Datei: Track, Jahr und Kommentar aus
    // einem wiederholten Zeichen stehen in ihren Zellen, Platzhalter nicht.
    void wiederholteZeichenInDerDatei_data()
    {
        // Each row gives track, year and comment and the expected data line. Repeated digits or
        // characters that are not a whole placeholder stay quoted, while "0000", "--" and two
        // spaces vanish.
        QTest::addColumn<QString>("track");
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<QString>("kommentar");
        QTest::addColumn<QByteArray>("zeile");
        QTest::newRow("Werte") << "11" << "1111" << "!!" << QByteArray("\"11\";\"1111\";\"!!\"");
        QTest::newRow("mehr Werte") << "22" << "2222" << "aa" << QByteArray("\"22\";\"2222\";\"aa\"");
        QTest::newRow("111") << "111" << "0000" << "--" << QByteArray("\"111\";;");
        QTest::newRow("Platzhalter") << "00" << "0000" << "  " << QByteArray(";;");
        // Die Liste zeigt Track 1 als "01" und Track 0 als "00", einen Platzhalter.
        QTest::newRow("ein Zeichen") << "1" << "" << "!" << QByteArray("\"01\";;\"!\"");
        // Track "0" is padded to "00", which is a placeholder, so its cell is empty. The year "1"
        // stays as a value.
        QTest::newRow("Track 0") << "0" << "1" << "-" << QByteArray(";\"1\";\"-\"");
    }

    void wiederholteZeichenInDerDatei()
    {
        QFETCH(QString, track);
        QFETCH(QString, jahr);
        QFETCH(QString, kommentar);
        QFETCH(QByteArray, zeile);
        TestUmgebung u;
        const Feld<qint32> einträge = Eintragen(u, {{"/m/a.mp3", "A", "T", "", "", true, 1}});
        // The fields are set after Eintragen, on the same entry it just added, so the export sees
        // them.
        IndexEintrag& e = u.p.index.IndexEintrag[u.p.index.IndexAnzahl];
        e.Tag_ID3v1_Track = track;
        e.Tag_ID3v1_Jahr = jahr;
        e.Tag_ID3v1_Kommentar = kommentar;
        const QString ziel = u.pfad("liste.csv");
        u.ui.antworten = {Antwort::Abbrechen};
        QVERIFY(ListeExportieren(u.p, einträge, ziel, ExportModus::Text, "\"", ";",
                                 {{"Track", ""}, {"Jahr", ""}, {"Kommentar", ""}}));
        // The whole file is checked: the quoted header row, then the data row, each ending in CR
        // LF.
        QCOMPARE(Lesen(ziel), QByteArray("\"Track\";\"Jahr\";\"Kommentar\"\r\n") + zeile + "\r\n");
    }

    // Ein Pfad mit Zeilenumbruch würde in einer Playliste zu zwei Dateien:
    // sein Eintrag fehlt, die Nummern der PLS bleiben lückenlos.
    void pfadMitZeilenumbruch()
    {
        TestUmgebung u;
        // Setting 0 gives the plain forms. The expected PLS has only the "[playlist]" line plus
        // File/Length pairs, and the M3U has bare paths.
        u.p.einstellungen.intEinstellungenPlaylistFürWinamp = 0;
        const Feld<qint32> einträge =
            Eintragen(u, {{"/m/a.mp3", "", "", "", "", false, 1}, {"/m/b\nc.mp3", "", "", "", "", false, 2},
                          {"/m/d.mp3", "", "", "", "", false, 3}});
        // The entry with a newline in its path is left out, so d.mp3 becomes File2 rather than
        // File3. Its Length2 value is its duration, 3.
        QCOMPARE(ExportInhalt(u.p, einträge, "x.pls", ExportModus::Playliste, "", "", {}),
                 QByteArray("[playlist]\r\nFile1=/m/a.mp3\r\nLength1=1\r\nFile2=/m/d.mp3\r\nLength2=3\r\n"));
        QCOMPARE(ExportInhalt(u.p, einträge, "x.m3u", ExportModus::Playliste, "", "", {}),
                 QByteArray("/m/a.mp3\r\n/m/d.mp3\r\n"));
    }

    // Die Spalten der Ergebnisliste kommen nach ihrer Anzeigeposition.
    void spaltenVonListe()
    {
        TestUmgebung u;
        // The last number of each tuple is the display position. Sorting by it gives "i" (1),
        // Interpret (2), Nutzer (3), Titel (4), which is what the checks expect.
        u.p.ergebnisliste.ansicht.spalten = {
            {"", "i", 0, 1}, {"Titel", "", 100, 4}, {"Interpret", "", 100, 2}, {"Nutzer", "b", 100, 3}};
        const ExportSpalten s = ExportSpaltenVonListe(u.p.ergebnisliste);
        QCOMPARE(s.size(), 4);
        QCOMPARE(s[0].marke, QString("i"));
        QCOMPARE(s[1].titel, QString("Interpret"));
        QCOMPARE(s[2].marke, QString("b"));
        QCOMPARE(s[3].titel, QString("Titel"));
    }

    // Ja: der Texteditor mit dem Pfad als einem Argument; Nein: das verknüpfte
    // Programm; in beiden Fällen die Meldung "wird angezeigt".
    void anzeigen_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("verknuepft");
        QTest::newRow("Ja") << int(Antwort::Ja) << true << false;
        QTest::newRow("Nein") << int(Antwort::Nein) << false << true;
    }

    void anzeigen()
    {
        QFETCH(int, antwort);
        QFETCH(bool, editor);
        QFETCH(bool, verknuepft);
        TestUmgebung u;
        const Feld<qint32> einträge = Eintragen(u, Musterzeilen());
        // Spaces, a semicolon and "$(echo)" in the name would split or expand in a command line.
        // The checks expect exactly this string as one list element and nothing in
        // shell.gestartet.
        const QString ziel = u.pfad("mit Leerzeichen; und $(echo).htm");
        u.ui.antworten = {Antwort(antwort)};
        QVERIFY(ListeExportieren(u.p, einträge, ziel, ExportModus::Html, "", "", Musterspalten()));
        // One question with this exact text, whichever way it is answered.
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{"Sie können diese Datei mit dem Standard-Editor oder dem verknüpften Programm "
                             "anzeigen.\n\nMöchten Sie diese Datei mit dem 'Editor' anzeigen?\n - Klicken Sie auf "
                             "'Ja', um die Datei mit dem Standard-Editor anzuzeigen\n - Klicken Sie auf 'Nein', um "
                             "sie mit dem verknüpften Programm anzuzeigen."});
        QCOMPARE(u.ui.meldungen[0].titel, QString("tabulon"));
        // With yes or no, "wird angezeigt" is the only status, and the saved-under status seen on
        // cancel does not appear.
        QCOMPARE(u.ui.statusMeldungen, QStringList{"Die Datei wird angezeigt..."});
        QCOMPARE(u.shell.imTexteditor, editor ? QStringList{ziel} : QStringList{});
        QCOMPARE(u.shell.geöffnet, verknuepft ? QStringList{ziel} : QStringList{});
        QVERIFY(u.shell.gestartet.isEmpty());
    }

    // Ein altes Ziel wird ersetzt, auch schreibgeschützt, und die neue Datei
    // behält seine Rechte; eines, das sich nicht löschen lässt, bleibt, und es
    // wird nichts geschrieben.
    void altesZiel()
    {
        TestUmgebung u;
        const Feld<qint32> einträge = Eintragen(u, Musterzeilen());
        const QString alt = u.datei("alt.m3u", "alter Inhalt");
        // The old file becomes read-only for its owner (mode 0400) before it is replaced.
        QFile::setPermissions(alt, QFileDevice::ReadOwner);
        u.ui.antworten = {Antwort::Abbrechen};
        QVERIFY(ListeExportieren(u.p, einträge, alt, ExportModus::Playliste, "", "", {}));
        // The CR LF before the path shows that another line precedes the first entry. The old
        // content "alter Inhalt" is gone.
        QVERIFY(Lesen(alt).contains("\r\n/musik/Die Ärzte/Schrei nach Liebe.mp3\r\n"));
        // Sie ersetzt die alte mit deren Rechten, den Schreibschutz eingeschlossen.
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(alt).constData(), &st) == 0);
        // Only the permission bits are compared. The new file must carry the old file's 0400, not
        // the usual mode for new files.
        QCOMPARE(st.st_mode & 07777, mode_t(0400));

        // Ein Ziel in /proc kann niemand löschen, auch root nicht.
        TestUmgebung v;
        const Feld<qint32> e2 = Eintragen(v, Musterzeilen());
        const QByteArray vorher = Lesen("/proc/version");
        // A second environment keeps the messages of this failure apart from the first part. The
        // export returns false with one message, and the file and the status list stay unchanged.
        QVERIFY(!ListeExportieren(v.p, e2, "/proc/version", ExportModus::Playliste, "", "", {}));
        QCOMPARE(v.ui.meldungsTexte(), QStringList{"Die Datei '/proc/version' konnte nicht gespeichert werden, da "
                                                   "die Datei nicht gelöscht werden kann."});
        QCOMPARE(v.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(Lesen("/proc/version"), vorher);
        QVERIFY(v.ui.statusMeldungen.isEmpty());
    }

    // Scheitert das Schreiben (hier an einer Grenze der Dateigröße), ist die
    // alte Datei dieselbe mit denselben Bytes, und nichts anderes liegt daneben.
    void altesZielBleibtBeiSchreibfehler()
    {
        TestUmgebung u;
        const Feld<qint32> einträge = Eintragen(u, Musterzeilen());
        const QByteArray alt("#EXTM3U\r\n/alt/eins.mp3\r\n");
        const QString ziel = u.datei("liste.m3u", alt);
        const QFileInfo vorher(ziel);
        // Starts as true, so the later check fails if the export is never reached.
        bool ergebnis = true;
        {
            // The block ends the limit before the checks read files. The first two sample paths
            // alone exceed 64 bytes, so the write must fail.
            GrößenGrenze grenze(64);
            QVERIFY(grenze.aktiv);
            ergebnis = ListeExportieren(u.p, einträge, ziel, ExportModus::Playliste, "", "", {});
        }
        QVERIFY(!ergebnis);
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{"Ein Fehler (Fehler 61, Beschreibung: Datenträger voll) ist beim Exportieren aufgetreten."});
        QCOMPARE(Lesen(ziel), alt);
        // An unchanged modification time shows the old file was not rewritten in place, not only
        // that its bytes are the same.
        QCOMPARE(QFileInfo(ziel).fileTime(QFileDevice::FileModificationTime),
                 vorher.fileTime(QFileDevice::FileModificationTime));
        // Hidden entries are listed too, so any leftover temporary file from the failed write
        // would show up here.
        QCOMPARE(QDir(u.pfad("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"liste.m3u"});
    }

    // Die geladene Indexdatei, die Zwischendateien ihres Speicherns (auch die
    // "~"-Datei früherer Fassungen) und ihre Sicherungskopien sind
    // kein Ziel, auch nicht über einen Verweis, ".." oder einen relativen
    // Pfad der Indexdatei. index: wie die Indexdatei gespeichert ist (relativ
    // zum Arbeitsordner = dem temporären Ordner); ziel: der Exportpfad im
    // temporären Ordner. "verweis" ist ein Verweis auf den Ordner "idx".
    void indexdateiGeschuetzt_data()
    {
        // index goes into strEinstellungenDateiname. ziel is resolved inside the temporary folder.
        // geschuetzt tells whether the export must refuse.
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<bool>("geschuetzt");
        const QString kopie = " - Backup vom 24.12.2003 10-00-00.bak";
        QTest::newRow("die Indexdatei") << "idx/a.kdx" << "idx/a.kdx" << true;
        QTest::newRow("ihre ~-Datei") << "idx/a.kdx" << "idx/a.kdx~" << true;
        // Built by the same function the index save uses, so this name is one of that save's real
        // temporary names.
        const QString zwischen = QString::fromLatin1(ZwischennameBilden("a.kdx~"));
        QString nachgemacht = zwischen;
        // Only the last character is changed. The name keeps the pattern, but the export is
        // expected to write to it anyway.
        nachgemacht.back() = nachgemacht.back() == u'x' ? u'y' : u'x';
        QTest::newRow("eine Zwischendatei ihres Speicherns") << "idx/a.kdx"
                                                             << "idx/" + zwischen << true;
        QTest::newRow("Zwischendatei über den Verweis") << "idx/a.kdx"
                                                        << "verweis/" + zwischen << true;
        QTest::newRow("nach dem Muster, ohne passenden Prüfteil") << "idx/a.kdx"
                                                                  << "idx/" + nachgemacht << false;
        QTest::newRow("eine Sicherungskopie") << "idx/a.kdx" << "idx/a.kdx" + kopie << true;
        QTest::newRow("Indexdatei über den Verweis") << "idx/a.kdx" << "verweis/a.kdx" << true;
        QTest::newRow("~-Datei über ..") << "idx/a.kdx" << "verweis/../idx/a.kdx~" << true;
        QTest::newRow("Sicherungskopie, Index über den Verweis") << "verweis/a.kdx" << "idx/a.kdx" + kopie << true;
        QTest::newRow("Verweis auf die Indexdatei") << "idx/a.kdx" << "idx/zeigt-auf-a.m3u" << true;
        QTest::newRow("Indexdatei ist ein Verweis, Ziel ihre Datei") << "idx/zeigt-auf-a.m3u" << "idx/a.kdx" << true;
        // "zweit" zeigt "idx" noch einmal, per bind eingehängt.
        QTest::newRow("Zwischendatei über eine zweite Einhängung") << "idx/a.kdx" << "zweit/" + zwischen << true;
        QTest::newRow("Sicherungskopie über eine zweite Einhängung") << "idx/a.kdx" << "zweit/a.kdx" + kopie << true;
        QTest::newRow("Verweis auf eine Sicherungskopie") << "idx/a.kdx" << "idx/zeigt-auf-kopie.m3u" << true;
        QTest::newRow("andere Datei über die zweite Einhängung") << "idx/a.kdx" << "zweit/b.m3u" << false;
        QTest::newRow("andere Datei daneben") << "idx/a.kdx" << "idx/b.m3u" << false;
        QTest::newRow("Kopie einer anderen Indexdatei") << "idx/a.kdx" << "idx/b.kdx" + kopie << false;
        // A file with the index's name but in another folder is an ordinary target.
        QTest::newRow("gleicher Name, anderer Ordner") << "idx/a.kdx" << "a.kdx" << false;
    }
    void indexdateiGeschuetzt()
    {
        QFETCH(QString, index);
        QFETCH(QString, ziel);
        QFETCH(bool, geschuetzt);
        TestUmgebung u;
        const Feld<qint32> einträge = Eintragen(u, Musterzeilen());
        // The same content goes into the index and its backups, so a refused export can be proven
        // by comparing bytes afterwards.
        const QByteArray indexInhalt("#TAG:kx102\r\n");
        u.datei("idx/a.kdx", indexInhalt);
        u.datei("idx/a.kdx - Backup vom 24.12.2003 10-00-00.bak", indexInhalt);
        u.datei("idx/b.kdx - Backup vom 24.12.2003 10-00-00.bak", indexInhalt);
        // "verweis" links to the whole folder. The two ".m3u" links point at the index and at its
        // backup.
        QVERIFY(QFile::link(u.pfad("idx"), u.pfad("verweis")));
        QVERIFY(QFile::link(u.pfad("idx/a.kdx"), u.pfad("idx/zeigt-auf-a.m3u")));
        QVERIFY(QFile::link(u.pfad("idx/a.kdx - Backup vom 24.12.2003 10-00-00.bak"), u.pfad("idx/zeigt-auf-kopie.m3u")));
        Ortsbau bau(u.ordner.path());
        QVERIFY(bau.Anlegen({ "zweit @ idx" }));
        // Only rows that go through "zweit" need the mount, so the other rows still run when
        // mounting fails.
        if (bau.einhängFehler() != 0 && ziel.startsWith(u"zweit/"))
            QSKIP(qPrintable(bau.Grund()));
        const QString arbeitsordner = QDir::currentPath();
        // Relative index paths are resolved against this folder. There are no checks before the
        // old working folder is restored, so that restore always runs.
        QVERIFY(QDir::setCurrent(u.pfad("")));
        u.p.einstellungen.strEinstellungenDateiname = index;
        const QString pfad = u.pfad(ziel);
        // Read before the export. Targets that do not yet exist read as "(fehlt)" and must stay
        // missing when protected.
        const QByteArray vorher = Lesen(pfad);
        u.ui.antworten = {Antwort::Abbrechen};
        const bool ergebnis = ListeExportieren(u.p, einträge, pfad, ExportModus::Playliste, "", "", {});
        QDir::setCurrent(arbeitsordner);

        QCOMPARE(ergebnis, !geschuetzt);
        // The real index must be untouched in every row, protected or not.
        QCOMPARE(Lesen(u.pfad("idx/a.kdx")), indexInhalt);
        if (!geschuetzt) {
            // An allowed export writes a full playlist, which ends with the third sample path.
            QVERIFY(Lesen(pfad).contains("/musik/ohne Tag.mp3\r\n"));
            return;
        }
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{"Die Datei '" + pfad + "' gehört zum geladenen Index und wird nicht überschrieben."});
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(Lesen(pfad), vorher);
        QVERIFY(u.ui.statusMeldungen.isEmpty());
    }

    // Ein Ordner, den es nicht gibt: die Meldung mit Nummer und Beschreibung,
    // keine Frage, keine halbe Datei.
    void schreibfehler()
    {
        TestUmgebung u;
        const Feld<qint32> einträge = Eintragen(u, Musterzeilen());
        // The folder "fehlt" is never created, so opening the file fails.
        const QString ziel = u.pfad("fehlt/liste.csv");
        QVERIFY(!ListeExportieren(u.p, einträge, ziel, ExportModus::Text, "\"", ";", Musterspalten()));
        QCOMPARE(u.ui.meldungen.size(), 1);
        // Number and description depend on the system error, so only the frame of the text is
        // checked.
        QVERIFY2(u.ui.meldungen[0].text.startsWith("Ein Fehler (Fehler ")
                     && u.ui.meldungen[0].text.contains(", Beschreibung: ")
                     && u.ui.meldungen[0].text.endsWith(") ist beim Exportieren aufgetreten."),
                 qPrintable(u.ui.meldungen[0].text));
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QVERIFY(!QFile::exists(ziel));
        // No question, no target and no leftover file whose name starts with "liste".
        QVERIFY(QDir(u.pfad("")).entryList({"liste*"}, QDir::Files).isEmpty());
    }

    // Die Pfade, mit CR LF verbunden, ohne Zeilenende nach dem letzten; eine
    // Ablage, die nichts annimmt, wird gemeldet.
    void zwischenablage()
    {
        TestUmgebung u;
        const Feld<qint32> einträge = Eintragen(u, Musterzeilen());
        TestAblage ablage;
        // The paths come out in selection order: entry 3's path first, then entry 1's.
        Feld<qint32> auswahl{3, 1};
        QVERIFY(PfadeInZwischenablage(u.p, auswahl, ablage));
        QCOMPARE(ablage.inhalt->text(), QString("/musik/ohne Tag.mp3\r\n/musik/Die Ärzte/Schrei nach Liebe.mp3"));
        QVERIFY(u.ui.meldungen.isEmpty());

        ablage.nimmtAn = false;
        // The refused write still took ownership of the data. The message names error 521.
        QVERIFY(!PfadeInZwischenablage(u.p, einträge, ablage));
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{"Ein Fehler ist beim Kopieren der Dateinamen in die Zwischenablage aufgetreten.\n"
                             "Zwischenablage kann nicht geöffnet werden (Fehler 521)."});
    }

    // Was als Playliste hinausgeht, liest der eigene Import mit denselben
    // Pfaden in derselben Reihenfolge zurück.
    void playlisteZurueckLesen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("winamp");
        QTest::newRow("PLS") << "r.pls" << 0;
        QTest::newRow("PLS erweitert") << "r.pls" << 1;
        QTest::newRow("M3U") << "r.m3u" << 0;
        QTest::newRow("M3U erweitert") << "r.m3u" << 1;
    }

    void playlisteZurueckLesen()
    {
        QFETCH(QString, name);
        QFETCH(int, winamp);
        TestUmgebung u;
        u.p.einstellungen.intEinstellungenPlaylistFürWinamp = qint16(winamp);
        QList<Zeile> zeilen;
        // Each name is hard for a playlist reader: "&" and quotes, a double space, a leading "#"
        // that M3U uses for comments, and a "=" that PLS uses between key and value.
        const QStringList namen{"b Ärger & \"Zitat\".mp3", "a mit  zwei Leerzeichen.mp3", "#nicht Kommentar.mp3",
                                "c=gleich.mp3"};
        for (const QString& n : namen)
            zeilen.append({u.datei(n, "x"), "Inter\npret", "Ti\r\ntel", "", "", true, 0});
        Feld<qint32> einträge = Eintragen(u, zeilen);
        // Changes the export order away from the index order, so the check also covers ordering.
        einträge.tauschen(1, 4);
        QStringList erwartet;
        // Expected paths follow the reordered list, i.e. the order in which they are exported.
        for (const qint32 e : einträge)
            erwartet << u.p.index.IndexPfade[e];
        const QString ziel = u.pfad(name);
        u.ui.antworten = {Antwort::Abbrechen};
        QVERIFY(ListeExportieren(u.p, einträge, ziel, ExportModus::Playliste, "", "", {}));

        // Der Import zeigt seine Arbeitsliste und fügt nichts hinzu.
        QStringList gelesen;
        // Replaces the import summary. It collects the file names of the import's rows and returns
        // "0".
        u.p.importe.ZusammenfassungZeigen = [&] {
            for (const ImportZeile& z : u.p.importe.zeilen)
                gelesen << z.dateiname;
            return QStringLiteral("0");
        };
        // With no prepared answers left, the import runs without any scripted dialog replies.
        u.ui.antworten.clear();
        PlaylistLesen(u.p, ziel, false, false, true);
        // Same paths, same order. No name may be dropped, split or changed by the round trip.
        QCOMPARE(gelesen, erwartet);
    }
};

QTEST_MAIN(tst_Exportieren)
#include "tst_Exportieren.moc"
