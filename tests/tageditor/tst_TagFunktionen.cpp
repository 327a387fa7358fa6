// Die Funktionen des Tag-Editors auf echten Dateien: Prüfungen vor dem Lauf,
// jede Funktion an der gezeigten Datei, der Lauf über alle Dateien mit
// Speichern vor jeder Datei und eine scheiternde Datei in der Mitte.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/TagEditorZustand.h"
#include "formats/Medien.h"
#include "formats/SchreibPruefung.h"
#include "search/SuchIndex.h"
#include "support/FalscheLaufwerke.h"
#include "support/TestUmgebung.h"
#include "tageditor/GesperrtesSpeichern.h"
#include "tageditor/TagEditor.h"
#include "tageditor/TagEditorFenster.h"
#include "tageditor/TagFunktionen.h"

#include <QtTest>

using namespace schreiben;

namespace {

QByteArray V2(const QByteArray& titel, const QByteArray& album)
{
    return bau::Id3v2(3, bau::Text23("TIT2", titel) + bau::Text23("TALB", album), 100);
}
QByteArray V1(const QByteArray& titel)
{
    return bau::Id3v1(titel, "Interpret", "Album", "2001", "Kommentar", 17);
}

// Fixture for every test. It holds the test environment `u`, the editor window state `f`, and the
// paths of the created files in creation order. Index entries count from 1, so file i is `pfade[i
// - 1]` and index entry i.
struct Editor {
    TestUmgebung u;
    TagEditorFenster f;
    QStringList pfade;

    // Sets up the default index options, the standard file types and the tag defaults on `u.p`
    // before any file is added, so each test starts from the same settings.
    Editor()
    {
        IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
        StandardDateitypenErgänzen(u.p.indexOptionen, u.p.konstanten);
        TagVorgabenSetzen(u.p.einstellungen);
    }
    // Writes the file into the test environment and appends an index entry reset to the empty
    // entry. The new entry's position therefore equals the number of paths created so far.
    void Datei(const QString& name, const QByteArray& inhalt)
    {
        pfade << u.datei(name, inhalt);
        // The entry starts empty, so anything the editor later shows about the file comes from
        // reading the file itself.
        EintragAnhängen(u.p, pfade.last(), [this](IndexEintrag& e) { e = u.p.konstanten.LeererEintrag; });
    }
    // Opens the editor on all index entries in order. Call it only after every `Datei` call,
    // because files added later are not part of the selection.
    void Öffnen()
    {
        // The `Feld` is indexed from 1 up to `obergrenze()`. With three files it holds 1, 2, 3,
        // which are exactly the index positions `Datei` created.
        Feld<qint32> e(pfade.size());
        for (qint32 i = 1; i <= e.obergrenze(); ++i)
            e[i] = i;
        TagEditorStarten(u.p, f, e);
    }
    // Acts like picking a function and a target in the two combo boxes and then pressing run.
    // Every message and question goes through `u.ui`, which answers from its queue.
    void Ausführen(const QString& funktion, qint32 ziel)
    {
        f.cboFunktionGewählt = funktion;
        f.cboFunktionTAGGewählt = ziel;
        FunktionAusführen(u.p, f);
    }
    // Reads the file back from disk rather than from the editor fields. Checks on it therefore see
    // only what was actually written. `datei` counts from 1.
    IndexEintrag Gelesen(int datei)
    {
        return MedienInfosLesen(u.p, pfade[datei - 1], u.p.konstanten.LeererEintrag, QStringLiteral("1111"), false,
            false, false, MedienLeseUmgebungAus(u.p));
    }
};

} // namespace

class tst_TagFunktionen : public QObject {
    Q_OBJECT

private slots:
    // Every row must be rejected before anything runs. A target of -1 gets the same text as a
    // missing function, and target 6 is the Lyrics target.
    void pruefungenVorDemLauf_data()
    {
        QTest::addColumn<QString>("funktion");
        QTest::addColumn<int>("ziel");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("keine Funktion") << "" << 0 << "Bitte wählen Sie eine Funktion.";
        QTest::newRow("kein Ziel") << "Schreibweise: Groß" << -1 << "Bitte wählen Sie eine Funktion.";
        QTest::newRow("Lyrics abgelehnt") << "Zahl aus Kommentar in Titelnummer" << 6
                                          << "Die gewählte Funktion steht nicht für Lyrics-TAGs zur Verfügung.";
    }
    // The file's content is never compared here. The unchanged v2 title field and the Information
    // symbol of the first message show that the run stopped at the check.
    void pruefungenVorDemLauf()
    {
        QFETCH(QString, funktion);
        QFETCH(int, ziel);
        Editor t;
        t.Datei("a.mp3", V2("Titel", "Album") + Audio(4170, 1));
        t.Öffnen();
        // Snapshot of the window state, taken so that a rejected run can be shown to have left the
        // fields alone.
        const TagEditorFenster vorher = t.f;
        t.Ausführen(funktion, ziel);
        QTEST(t.u.ui.meldungsTexte().join('|'), "meldung");
        QCOMPARE(t.u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        QCOMPARE(t.f.txtv2Titel, vorher.txtv2Titel);
    }

    // Jede Funktion, die nur Felder ändert, an der gezeigten Datei: ohne
    // Frage, ohne Speichern, nur auf den Seiten des Ziels.
    void felderDerGezeigtenDatei_data()
    {
        QTest::addColumn<QString>("funktion");
        QTest::addColumn<int>("ziel");
        // The fields are joined with '|'. The empty fourth part is the track number, which only
        // the number-from-comment row fills.
        QTest::addColumn<QString>("v1");  // Titel|Interpret|Album|Titelnummer|Kommentar
        QTest::addColumn<QString>("v2");
        QTest::addColumn<QString>("meldung");
        // Starting values of the two sides. Rows whose target leaves a side alone expect this
        // value back unchanged.
        const QString v1 = "t eins|i eins|a eins||Disc 1, Song 250";
        const QString v2 = "t zwei|i zwei|a zwei||Song 256";
        // Target 2 works on both sides, target 0 only on ID3v1 and target 1 only on ID3v2, as the
        // row names of the following rows show.
        QTest::newRow("Titel <-> Interpret, beide") << "Vertauschen: Titel <-> Interpret" << 2
                                                    << "i eins|t eins|a eins||Disc 1, Song 250"
                                                    << "i zwei|t zwei|a zwei||Song 256" << "";
        QTest::newRow("Titel <-> Album, nur ID3v1") << "Vertauschen: Titel <-> Album" << 0
                                                    << "a eins|i eins|t eins||Disc 1, Song 250" << v2 << "";
        QTest::newRow("Interpret <-> Album, nur ID3v2") << "Vertauschen: Interpret <-> Album" << 1 << v1
                                                        << "t zwei|a zwei|i zwei||Song 256" << "";
        // With target 2, the ID3v1 side takes "250", the last digit run of "Disc 1, Song 250". The
        // ID3v2 side finds 256, which is reported as too large, and keeps an empty track number.
        QTest::newRow("Zahl aus Kommentar")
            << "Zahl aus Kommentar in Titelnummer" << 2 << "t eins|i eins|a eins|250|Disc 1, Song 250" << v2
            << "Die gefundene Zahl im Kommentar-Feld des ID3v2-TAGs '256' ist zu groß.";
        // Upper case also reaches the comment field, so all five compared fields change on both
        // sides.
        QTest::newRow("Groß") << "Schreibweise: Groß" << 2 << "T EINS|I EINS|A EINS||DISC 1, SONG 250"
                              << "T ZWEI|I ZWEI|A ZWEI||SONG 256" << "";
        // "t eins" becomes "T Eins": every word gets a capital letter. "Klein, Erster groß" only
        // capitalizes the first letter of the field.
        QTest::newRow("Klein, Wörter groß") << "Schreibweise: Klein, Wörter groß" << 0
                                            << "T Eins|I Eins|A Eins||Disc 1, Song 250" << v2 << "";
        QTest::newRow("Klein, Erster groß") << "Schreibweise: Klein, Erster groß" << 1 << v1
                                            << "T zwei|I zwei|A zwei||Song 256" << "";
        // After copying with target 2, both sides hold the v2 values, so the v1 expectation is the
        // starting v2 value.
        QTest::newRow("in anderen kopieren, beide: ID3v1 nimmt ID3v2, ID3v2 bleibt")
            << "TAG in jeweils anderen kopieren" << 2 << v2 << v2 << "";
    }
    void felderDerGezeigtenDatei()
    {
        QFETCH(QString, funktion);
        QFETCH(int, ziel);
        QFETCH(QString, meldung);
        Editor t;
        t.Datei("a.mp3", V2("Titel", "Album") + Audio(4170, 1) + V1("Titel"));
        t.Öffnen();
        const QByteArray datei = Inhalt(t.pfade[0]);
        TagEditorFenster& f = t.f;
        // The track numbers are cleared so that any number appearing afterwards can only come from
        // the function.
        f.txtTitel = "t eins", f.txtInterpret = "i eins", f.txtAlbum = "a eins", f.txtTitelnummer.clear();
        f.txtKommentar = "Disc 1, Song 250";
        f.txtv2Titel = "t zwei", f.txtv2Interpret = "i zwei", f.txtv2Album = "a zwei", f.txtv2Titelnummer.clear();
        f.txtv2Kommentar = "Song 256";
        // The year is in neither compared list, so it is checked on its own to show that the
        // functions leave unrelated fields alone.
        f.txtJahr = f.txtv2Jahr = "1999";
        t.Ausführen(funktion, ziel);
        QTEST(QStringList({ f.txtTitel, f.txtInterpret, f.txtAlbum, f.txtTitelnummer, f.txtKommentar }).join('|'),
            "v1");
        QTEST(QStringList({ f.txtv2Titel, f.txtv2Interpret, f.txtv2Album, f.txtv2Titelnummer, f.txtv2Kommentar })
                  .join('|'),
            "v2");
        QTEST(t.u.ui.meldungsTexte().join('|'), "meldung");
        QCOMPARE(f.txtJahr, QStringLiteral("1999"));
        // The file is byte-identical to its state before the run: the functions in this table
        // change fields only and never write.
        QCOMPARE(Inhalt(t.pfade[0]), datei);
    }

    // The rows show the rule: the last run of digits wins, leading zeros are kept, and text
    // without digits gives an empty string.
    void letzteZiffernfolge_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folge");
        QTest::newRow("zwei Folgen") << "CD 2 - Track 07" << "07";
        QTest::newRow("letzte zählt") << "Track 5 of 12" << "12";
        QTest::newRow("führende Nullen") << "007" << "007";
        QTest::newRow("keine") << "ohne" << "";
    }
    void letzteZiffernfolge()
    {
        QFETCH(QString, text);
        QTEST(LetzteZiffernfolge(text), "folge");
    }

    // Ein freies ID3v2-Genre geht nicht nach ID3v1: Meldung, dort kein Genre.
    void freiesGenreNachID3v1()
    {
        // Both tags carry the title "Titel", so the title check shows only that the copy loses no
        // text next to the genre message.
        Editor t;
        t.Datei("a.mp3", V2("Titel", "Album") + Audio(4170, 1) + V1("Titel"));
        t.Öffnen();
        // No list row is selected while text is present, which makes the v2 genre a free entry
        // that matches no ID3v1 genre.
        t.f.cbov2Musikrichtung.gewählt = -1;
        t.f.cbov2Musikrichtung.text = QStringLiteral("Zwölfton");
        t.Ausführen(QStringLiteral("TAG in jeweils anderen kopieren"), 0);
        QCOMPARE(t.f.txtTitel, QStringLiteral("Titel"));
        // The ID3v1 genre box stays unselected instead of taking a made-up value, and the v2 text
        // is left as it was.
        QCOMPARE(t.f.cboMusikrichtung.gewählt, -1);
        QCOMPARE(t.f.cbov2Musikrichtung.text, QStringLiteral("Zwölfton"));
        QCOMPARE(t.u.ui.meldungen.size(), 1);
        QVERIFY(t.u.ui.meldungen[0].text.startsWith(QStringLiteral("Das Feld 'Genre' kann nicht")));
    }

    // "TAG in jeweils anderen kopieren" auf "Alle ID3v1- und ID3v2-TAGs":
    // jede Datei behält ihr ID3v2-Tag Byte für Byte, auch lange Titel und ein
    // freies Genre, das ID3v1 nicht nehmen kann; ihr ID3v1-Tag hält die
    // ID3v2-Texte, auf seine Feldbreiten gekürzt.
    void inAnderenKopierenUeberAlle()
    {
        Editor t;
        t.u.p.einstellungen.lngEinstellungenTAGsSoftwareFeldSchreiben = 0;
        // Both titles are longer than 30 characters. The expected ID3v1 titles are their first 30
        // bytes.
        const QByteArray titel[] = { "Ein Titel, der viel laenger als dreissig Zeichen ist",
            "Noch ein Titel, der nicht in ein ID3v1-Feld passt" };
        // The second genre is a free text in Latin-1 with an umlaut. Later it is expected to
        // become the value 255 in ID3v1, while the first one becomes 17.
        const QByteArray genre[] = { "(17)Rock", "Zw\xf6lfton" };
        QByteArrayList v2Tags;
        for (int i = 0; i < 2; ++i) {
            // Die Frames in der Folge, in der der Schreiber sie schreibt: ein
            // unverändertes Tag kommt so Byte für Byte zurück.
            v2Tags << bau::Id3v2(3,
                bau::Text23("TRCK", QByteArray::number(i + 3)) + bau::Text23("TCON", genre[i])
                    + bau::Text23("TYER", "1999") + bau::Text23("TALB", "Album " + QByteArray::number(i + 1))
                    + bau::Text23("TPE1", "Interpret " + QByteArray::number(i + 1)) + bau::Text23("TIT2", titel[i]),
                100);
            // Each file also ends in an old ID3v1 tag filled with "alt". The run has to replace
            // every one of its fields.
            t.Datei(QStringLiteral("%1.mp3").arg(i + 1),
                v2Tags[i] + Audio(4170, i + 1) + bau::Id3v1("alt", "alt", "alt", "1980", "alt", 0));
        }
        t.Öffnen();
        // The answers are used in order. Ja confirms the run over all files, and Ok acknowledges
        // the single genre message, which comes from file 2 only.
        t.u.ui.antworten = { Antwort::Ja, Antwort::Ok };
        // Target 5 means all ID3v1 and ID3v2 tags, as the expected confirmation text shows.
        t.Ausführen(QStringLiteral("TAG in jeweils anderen kopieren"), 5);
        QCOMPARE(t.u.ui.meldungsTexte(),
            (QStringList { "Möchten Sie die Funktion 'TAG in jeweils anderen kopieren' tatsächlich für 'Alle ID3v1- "
                           "und ID3v2-TAGs' anwenden?",
                "Das Feld 'Genre' kann nicht in die ID3v1-Felder übertragen werden, da der ID3v1-Standard hier keine "
                "eigenen Eingaben zulässt." }));
        // Die letzte Datei schreibt der Editor beim Schließen.
        t.f.chkAutomatischSpeichern = t.f.chkAutomatischSpeichernV2 = true;
        EditorSchließen(t.u.p, t.f);

        for (int i = 0; i < 2; ++i) {
            const QByteArray datei = Inhalt(t.pfade[i]);
            // If the check fails, the message puts the hex dumps of the written and the expected
            // v2 tag one above the other.
            QVERIFY2(datei.startsWith(v2Tags[i] + Audio(4170, i + 1)),
                (datei.left(v2Tags[i].size()).toHex(' ') + "\n" + v2Tags[i].toHex(' ')).constData());
            // The file size is the v2 tag plus the audio plus 128 bytes, so the file holds exactly
            // one ID3v1 tag. The old one was replaced, not added to.
            QCOMPARE(datei.size(), v2Tags[i].size() + Audio(4170, i + 1).size() + 128);
            // Index entries and the 1-based `Gelesen` argument are one ahead of the loop counter.
            const IndexEintrag e = t.Gelesen(i + 1);
            QCOMPARE(QString(e.Tag_ID3v1_Titel), QString::fromLatin1(titel[i].left(30)));
            QCOMPARE(QString(e.Tag_ID3v1_Interpret), QStringLiteral("Interpret %1").arg(i + 1));
            QCOMPARE(QString(e.Tag_ID3v1_Album), QStringLiteral("Album %1").arg(i + 1));
            QCOMPARE(QString(e.Tag_ID3v1_Jahr), QStringLiteral("1999"));
            QCOMPARE(QString(e.Tag_ID3v1_Track), QString::number(i + 3));
            // The comment is empty because no v2 tag built above has a comment frame to copy.
            QCOMPARE(QString(e.Tag_ID3v1_Kommentar), QString());
            // Rock hat den Code 17; das freie Genre wird in ID3v1 zu keinem.
            QCOMPARE(QString(e.Tag_ID3v1_Genre), QString(QChar(i == 0 ? 17 : 255)));
        }
    }

    // Über alle Dateien: jede wird gezeigt und geändert und beim Schritt der
    // nächsten gespeichert; die letzte bleibt mit den Änderungen in den Feldern.
    void laufUeberAlle_data()
    {
        // Decides the answer to the single confirmation question.
        QTest::addColumn<bool>("ja");
        QTest::newRow("bestätigt") << true;
        QTest::newRow("abgelehnt") << false;
    }
    // Three files with v2 titles T1 to T3 and albums A1 to A3. Target 4 works on all ID3v2 tags.
    void laufUeberAlle()
    {
        QFETCH(bool, ja);
        Editor t;
        for (int i = 1; i <= 3; ++i)
            t.Datei(QStringLiteral("%1.mp3").arg(i), V2("T" + QByteArray::number(i), "A" + QByteArray::number(i))
                    + Audio(4170, i));
        t.Öffnen();
        // Snapshot of the last file. Saving happens only on the step to the next file, so this
        // file must still be unwritten after the run.
        const QByteArray letzte = Inhalt(t.pfade[2]);
        // Only one answer is queued. The final message count of 1 shows that the run asks nothing
        // after the confirmation.
        t.u.ui.antworten = { ja ? Antwort::Ja : Antwort::Nein };
        t.Ausführen(QStringLiteral("Vertauschen: Titel <-> Album"), 4);
        QCOMPARE(t.u.ui.meldungen[0].text, QStringLiteral("Möchten Sie die Funktion 'Vertauschen: Titel <-> Album' "
                                                          "tatsächlich für 'Alle ID3v2-TAGs' anwenden?"));
        // Files 1 and 2 were saved when the run moved past them. When the run is declined, they
        // keep their original order.
        for (int i = 1; i <= 2; ++i) {
            const IndexEintrag e = t.Gelesen(i);
            QCOMPARE(QString(e.Tag_ID3v2_TIT2), (ja ? "A" : "T") + QString::number(i));
            QCOMPARE(QString(e.Tag_ID3v2_TALB), (ja ? "T" : "A") + QString::number(i));
        }
        QCOMPARE(Inhalt(t.pfade[2]), letzte);
        // A confirmed run ends on file 3 with the swap only in the fields. A declined run stays on
        // file 1 and leaves its fields untouched.
        QCOMPARE(t.u.p.tagEditor.TagEditorPosition, ja ? 3 : 1);
        QCOMPARE(t.f.txtv2Titel, ja ? QStringLiteral("A3") : QStringLiteral("T1"));
        QCOMPARE(t.u.ui.meldungen.size(), 1);
    }

    // Der Lauf speichert nur, was die Funktion in den Feldern änderte: der
    // Kommentar eines anderen Programms (mit Beschreibung) steht in keinem
    // Feld und bleibt Byte für Byte, kein zweiter kommt dazu.
    void laufAendertNurFelder()
    {
        Editor t;
        // The explicit length of 23 is needed because the data contains zero bytes. Without it,
        // the `QByteArray` would end at the first zero byte.
        const QByteArray lautheit = bau::Frame23("COMM", QByteArray("\0engLautheit\0 0000044E", 23));
        for (int i = 1; i <= 2; ++i)
            t.Datei(QStringLiteral("%1.mp3").arg(i),
                bau::Id3v2(3, bau::Text23("TIT2", "t" + QByteArray::number(i)) + lautheit, 100) + Audio(4170, i));
        t.u.p.einstellungen.lngEinstellungenTAGsSoftwareFeldSchreiben = 0;
        t.Öffnen();
        // The comment frame with a description does not appear in the comment field, so the run
        // cannot change it through the fields.
        QCOMPARE(t.f.txtv2Kommentar, QString());
        t.u.ui.antworten = { Antwort::Ja };
        // Upper case over all v2 tags. File 1 is written when the run steps on to file 2.
        t.Ausführen(QStringLiteral("Schreibweise: Groß"), 4);
        const QByteArray eins = Inhalt(t.pfade[0]);
        QCOMPARE(QString(t.Gelesen(1).Tag_ID3v2_TIT2), QStringLiteral("T1"));
        // Exactly one comment frame remains: the existing frame keeps its bytes and no empty
        // second frame is written.
        QCOMPARE(eins.count("COMM"), 1);
        QVERIFY(eins.contains(lautheit));
    }

    // Der Speicherschritt fragt nur nach einem Schreiben, das scheiterte: eine
    // Datei ohne ID3v1-Tag, deren leerer Teil mit Absicht nicht geschrieben
    // wird, läuft ohne Frage durch. Verschwindet Datei 2, nachdem sie gezeigt
    // wurde, scheitert ihr Schreiben: Ja geht weiter, Nein beendet den Lauf.
    void speicherschrittFragtNurBeimScheitern_data()
    {
        // The files count from 1. A value of 0 never matches, because the loop and positions start
        // at 1.
        QTest::addColumn<int>("ohneTag");   // Datei ohne ID3v1-Tag, 0 = keine
        QTest::addColumn<int>("entfernt");  // Datei, die nach dem Zeigen verschwindet, 0 = keine
        QTest::addColumn<QList<Antwort>>("antworten");
        QTest::addColumn<QStringList>("fragen");  // nach der Bestätigung; %1 = Pfad von Datei 2
        QTest::addColumn<QStringList>("titel");   // ID3v1-Titel je Datei danach; "-" = kein Tag
        QTest::addColumn<int>("ende");            // gezeigte Position am Ende
        // The run's question after a failed write. It is expected after the writer's own message.
        const QString gescheitert = "Es ist ein Fehler beim Speichern des ID3v1-TAGs aufgetreten.\nMöchten Sie mit der "
                                    "nächsten Datei fortfahren?";
        // The writer's message. `%1` is replaced by the path of file 2 before the comparison.
        const QString schreiber = "Der ID3v1-TAG der Datei '%1' konnte nicht gespeichert werden.\nDie Datei existiert "
                                  "nicht.";
        // File 2 has no ID3v1 tag. The run passes it without asking. Files 1 and 3 are saved in
        // upper case, and file 4 is the last one shown, so it keeps "vier" on disk.
        QTest::newRow("Datei ohne den Teil: keine Frage")
            << 2 << 0 << QList<Antwort> { Antwort::Ja } << QStringList {}
            << QStringList { "EINS", "-", "DREI", "vier" } << 4;
        // Answers: Ja confirms the run, Ok acknowledges the writer's message, and Ja continues.
        // File 3 is then saved. File 2's expected title is never checked, because that file is
        // gone.
        QTest::newRow("Schreiben scheitert, Ja geht weiter")
            << 0 << 2 << QList<Antwort> { Antwort::Ja, Antwort::Ok, Antwort::Ja } << QStringList { schreiber, gescheitert }
            << QStringList { "EINS", "", "DREI", "vier" } << 4;
        // Nein to the question ends the run at position 2, so file 3 is never saved and keeps
        // "drei".
        QTest::newRow("Schreiben scheitert, Nein beendet")
            << 0 << 2 << QList<Antwort> { Antwort::Ja, Antwort::Ok, Antwort::Nein }
            << QStringList { schreiber, gescheitert } << QStringList { "EINS", "", "drei", "vier" } << 2;
    }
    void speicherschrittFragtNurBeimScheitern()
    {
        QFETCH(int, ohneTag);
        QFETCH(int, entfernt);
        QFETCH(QList<Antwort>, antworten);
        QFETCH(QStringList, fragen);
        QFETCH(QStringList, titel);
        QFETCH(int, ende);
        Editor t;
        const QByteArrayList namen { "eins", "zwei", "drei", "vier" };
        for (int i = 1; i <= 4; ++i)
            t.Datei(QStringLiteral("%1.mp3").arg(i), Audio(4170, i) + (i == ohneTag ? QByteArray() : V1(namen[i - 1])));
        t.Öffnen();
        // The run calls this hook as it goes. The hook deletes the file at the position `entfernt`
        // once the run shows that position. With 0, it never fires.
        t.f.Zwischenstand = [&] {
            if (t.u.p.tagEditor.TagEditorPosition == entfernt)
                QVERIFY(QFile::remove(t.pfade[entfernt - 1]));
        };
        t.u.ui.antworten.assign(antworten.begin(), antworten.end());
        t.Ausführen(QStringLiteral("Schreibweise: Groß"), 3);
        // The confirmation always comes first. Only the questions from the row follow it.
        QStringList erwartet { "Möchten Sie die Funktion 'Schreibweise: Groß' tatsächlich für 'Alle ID3v1-TAGs' anwenden?" };
        for (const QString& frage : fragen)
            erwartet << QString(frage).replace(QStringLiteral("%1"), t.pfade[1]);
        QCOMPARE(t.u.ui.meldungsTexte(), erwartet);
        // No question was asked beyond the queued answers.
        QCOMPARE(t.u.ui.unerwarteteFragen, 0);
        for (int i = 1; i <= 4; ++i) {
            if (i == entfernt) {
                QVERIFY(!QFile::exists(t.pfade[i - 1]));
                continue;
            }
            const IndexEintrag e = t.Gelesen(i);
            // The test reads a value of 2 in `TAG_Gelesen[0]` as "no ID3v1 tag" and compares "-"
            // in that case.
            QCOMPARE(e.TAG_Gelesen[0] == 2 ? QStringLiteral("-") : QString(e.Tag_ID3v1_Titel), titel[i - 1]);
        }
        QCOMPARE(t.u.p.tagEditor.TagEditorPosition, ende);
    }

    // Ist der Stick der gezeigten Datei beim Speicherschritt fort, fragt der
    // Lauf nach ihm: "Vorgang abbrechen" beendet den Lauf ohne weitere Frage,
    // die übrigen Dateien bleiben unberührt.
    void mediumAbgebrochenBeimSpeichern()
    {
        Editor t;
        // The fake drives make the stick folder a removable drive labelled STICK, next to a fixed
        // root drive.
        FalscheLaufwerke laufwerke;
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        laufwerke.hinzufügen(t.u.pfad("stick"), FalscheLaufwerke::Art::Wechsel, QStringLiteral("STICK"));
        t.u.p.wechselmedien.laufwerke = &laufwerke;
        // With this set to 1, the run asks about a missing medium through `WarteDialog`.
        t.u.p.einstellungen.intEinstellungenNichtVerfügbarFragen = 1;
        int gefragt = 0;
        // The dialog stub counts the calls and picks choice 2, which ends the run in this test.
        t.u.p.wechselmedien.WarteDialog = [&](const QString&) {
            ++gefragt;
            t.u.p.wechselmedien.NichtVerfügbarWahl = 2;
        };
        t.Datei("stick/1.mp3", Audio(4170, 1) + V1("eins"));
        // Marks index entry 1 as lying on the STICK medium, so the save step checks that this
        // drive is present.
        t.u.p.index.IndexEintrag[1].Datei_Wechselmedium = QStringLiteral("STICK");
        t.Datei("2.mp3", Audio(4170, 2) + V1("zwei"));
        t.Öffnen();
        const QByteArray zwei = Inhalt(t.pfade[1]);
        // The stick is taken out after opening. The shown file 1 is then unreachable when the run
        // tries to save it.
        laufwerke.finden(t.u.pfad("stick"))->eingelegt = false;
        t.u.ui.antworten = { Antwort::Ja };
        t.Ausführen(QStringLiteral("Schreibweise: Groß"), 3);
        // One wait dialog, only the confirmation message, position still 1, and file 2 unchanged:
        // the run stopped at the first save.
        QCOMPARE(gefragt, 1);
        QCOMPARE(t.u.ui.meldungsTexte(),
            QStringList { "Möchten Sie die Funktion 'Schreibweise: Groß' tatsächlich für 'Alle ID3v1-TAGs' anwenden?" });
        QCOMPARE(t.u.p.tagEditor.TagEditorPosition, 1);
        QCOMPARE(Inhalt(t.pfade[1]), zwei);
    }

    void autoTagAusfuehren_data()
    {
        QTest::addColumn<int>("ziel");
        QTest::addColumn<QString>("v1Titel");
        QTest::addColumn<QString>("v2Titel");
        // The pattern applied to "Band - Lied.mp3" gives the title "Lied". Target 0 sets only the
        // ID3v1 title, so the v2 title stays "Alt". Target 1 leaves the ID3v1 title empty, because
        // the file has no ID3v1 tag.
        QTest::newRow("nur ID3v1") << 0 << "Lied" << "Alt";
        QTest::newRow("nur ID3v2") << 1 << "" << "Lied";
        QTest::newRow("beide") << 2 << "Lied" << "Lied";
    }
    void autoTagAusfuehren()
    {
        QFETCH(int, ziel);
        Editor t;
        t.u.p.einstellungen.strEinstellungenAutoTagAktuell = QStringLiteral("\\%Interpret% - %Titel%");
        t.Datei("Band - Lied.mp3", V2("Alt", "Album") + Audio(4170, 1));
        t.Öffnen();
        t.Ausführen(QStringLiteral("AutoTAG ausführen"), ziel);
        QVERIFY(t.u.ui.meldungen.isEmpty());
        QTEST(t.f.txtTitel, "v1Titel");
        QTEST(t.f.txtv2Titel, "v2Titel");
        // The album, which the pattern does not mention, keeps its value.
        QCOMPARE(t.f.txtv2Album, QStringLiteral("Album"));
        // Was AutoTAG fand, geht mit dem Speichern in die Datei.
        TAGAnzeigeInfosSpeichern(t.u.p, t.f, TagTeil::ID3v2, false);
        QCOMPARE(QString(t.Gelesen(1).Tag_ID3v2_TIT2), t.f.txtv2Titel);
    }

    // Scheitert AutoTAG an einer Datei eines Laufs, fragt der Lauf nach der nächsten.
    void autoTagScheitertImLauf()
    {
        Editor t;
        // The first file name has no year in brackets, so the pattern does not fit it. The second
        // name gives "Lied" and "1999".
        t.u.p.einstellungen.strEinstellungenAutoTagAktuell = QStringLiteral("\\%Titel% (%Jahr%)");
        t.Datei("ohne Jahr.mp3", V2("Alt", "Album") + Audio(4170, 1));
        t.Datei("Lied (1999).mp3", Audio(4170, 2));
        t.Öffnen();
        // Answers: Ja confirms the run, Ok acknowledges the second message, and Ja continues after
        // the AutoTAG error.
        t.u.ui.antworten = { Antwort::Ja, Antwort::Ok, Antwort::Ja };
        t.Ausführen(QStringLiteral("AutoTAG ausführen"), 4);
        QCOMPARE(t.u.ui.meldungen.size(), 3);
        QCOMPARE(t.u.ui.meldungen[2].text, QStringLiteral("Es ist ein Fehler beim Ausführen der Funktion 'AutoTAG' "
                                                          "aufgetreten.\nMöchten Sie mit der nächsten Datei fortfahren?"));
        // File 2 is the last one shown, so its AutoTAG result is in the fields.
        QCOMPARE(t.f.txtv2Titel, QStringLiteral("Lied"));
        QCOMPARE(t.f.txtv2Jahr, QStringLiteral("1999"));
    }

    // Eine Datei, deren abgebrochenes Speichern sich nicht nachholen lässt,
    // übergeht ein Lauf wie eine, die sich nicht speichern ließ: er sagt es
    // (mit der Frage nach der nächsten Datei, wenn eine folgt), ändert und
    // speichert nichts an ihr, und die übrigen Dateien werden gespeichert.
    void gesperrteDateiImLauf_data()
    {
        QTest::addColumn<QString>("funktion");
        QTest::addColumn<int>("gesperrt");   // Position der geschützten Datei
        QTest::addColumn<QList<Antwort>>("antworten");
        QTest::addColumn<QStringList>("meldungen");  // %1 = die Meldung zur geschützten Datei
        QTest::addColumn<QStringList>("titel");      // ID3v1-Titel der übrigen Dateien danach
        QTest::addColumn<int>("ende");               // gezeigte Position am Ende
        // `%2` becomes the function name and `%1` becomes the message about the protected file.
        const QString bestätigen = "Möchten Sie die Funktion '%2' tatsächlich für 'Alle ID3v1-TAGs' anwenden?";
        const QString weiter = "%1\nMöchten Sie mit der nächsten Datei fortfahren?";
        // The protected file is last. Its message comes without a question because no file
        // follows. The first two files get their AutoTAG titles saved, and the run ends at
        // position 3.
        QTest::newRow("AutoTAG, geschützte Datei zuletzt")
            << "AutoTAG ausführen" << 3 << QList<Antwort> { Antwort::Ja } << QStringList { bestätigen, "%1" }
            << QStringList { "Lied eins", "Lied zwei" } << 3;
        // The protected file is first. Its message comes before the confirmation. Ja confirms, Ja
        // continues, file 2 is saved in upper case, and file 3 is the last one shown, so it stays
        // unchanged on disk.
        QTest::newRow("Schreibweise, geschützte Datei zuerst, weiter")
            << "Schreibweise: Groß" << 1 << QList<Antwort> { Antwort::Ja, Antwort::Ja }
            << QStringList { "%1", bestätigen, weiter } << QStringList { "BAND - LIED ZWEI", "Band - Lied drei" } << 3;
        // The protected file is in the middle. Nein ends the run at position 2, after file 1 was
        // saved.
        QTest::newRow("Schreibweise, geschützte Datei in der Mitte, Nein beendet")
            << "Schreibweise: Groß" << 2 << QList<Antwort> { Antwort::Ja, Antwort::Nein }
            << QStringList { bestätigen, weiter } << QStringList { "BAND - LIED EINS", "Band - Lied drei" } << 2;
    }
    void gesperrteDateiImLauf()
    {
        QFETCH(QString, funktion);
        QFETCH(int, gesperrt);
        QFETCH(QList<Antwort>, antworten);
        QFETCH(QStringList, meldungen);
        QFETCH(QStringList, titel);
        QFETCH(int, ende);
        Editor t;
        t.u.p.einstellungen.strEinstellungenAutoTagAktuell = QStringLiteral("\\%Interpret% - %Titel%");
        const QStringList namen { "eins", "zwei", "drei" };
        for (const QString& n : namen)
            t.Datei("Band - Lied " + n + ".mp3", Audio(4170, int(t.pfade.size()) + 1) + V1("Band - Lied " + n.toLatin1()));
        const QString geschützt = t.pfade[gesperrt - 1];
        // Puts the chosen file into the protected state with half-written content. The test is
        // skipped when the platform cannot protect it.
        const gesperrt::GesperrtesSpeichern sperre(t.u.p, geschützt, V1("Halb geschrieben"));
        if (!sperre.gesperrt())
            QSKIP("Die Datei lässt sich hier nicht schützen.");
        t.Öffnen();
        t.u.ui.antworten.assign(antworten.begin(), antworten.end());
        t.Ausführen(funktion, 3);

        QStringList erwartet;
        for (const QString& m : meldungen)
            erwartet << QString(m).replace("%2", funktion).replace("%1", gesperrt::GesperrtesSpeichern::Meldung(geschützt));
        QCOMPARE(t.u.ui.meldungsTexte(), erwartet);
        QCOMPARE(t.u.ui.unerwarteteFragen, 0);
        // The protected file still holds exactly the bytes the lock left in it.
        QCOMPARE(Inhalt(geschützt), sperre.inhalt);
        QStringList übrige;
        for (int i = 1; i <= 3; ++i)
            if (i != gesperrt)
                übrige << QString(t.Gelesen(i).Tag_ID3v1_Titel);
        QCOMPARE(übrige, titel);
        QCOMPARE(t.u.p.tagEditor.TagEditorPosition, ende);
    }

    // "Felder kopieren..." über alle: jede Datei bekommt die Werte der ersten
    // auf beiden Seiten, gespeichert werden nur die Teile des Ziels.
    void felderKopieren()
    {
        Editor t;
        t.Datei("1.mp3", V2("v2 eins", "A") + Audio(4170, 1) + V1("eins"));
        t.Datei("2.mp3", V2("v2 zwei", "A") + Audio(4170, 2) + V1("zwei"));
        t.Datei("3.mp3", V2("v2 drei", "A") + Audio(4170, 3) + V1("drei"));
        t.Öffnen();
        qint32 rock = -1;
        // Looks for the "Blues" row of the ID3v1 genre list. If it is missing, the selection stays
        // -1.
        for (qsizetype i = 0; i < t.f.cboMusikrichtung.zeilen.size(); ++i)
            if (t.f.cboMusikrichtung.zeilen[i].text == u"Blues")
                rock = qint32(i);
        t.f.cboMusikrichtung.gewählt = rock;
        // A free v2 genre. It must still show in the v2 field after the run.
        t.f.cbov2Musikrichtung.text = QStringLiteral("Zwölfton");
        int gefragt = 0;
        // The field dialog stub picks title and genre. The count of 1 shows the run asks once, not
        // once per file.
        t.f.FelderWählen = [&]() -> std::optional<QStringList> {
            ++gefragt;
            return QStringList { "Titel", "Genre" };
        };
        t.u.ui.antworten = { Antwort::Ja };
        t.Ausführen(QStringLiteral("Felder kopieren..."), 3);
        QCOMPARE(gefragt, 1);
        const IndexEintrag zwei = t.Gelesen(2);
        // File 2's ID3v1 title now comes from file 1. Target 3 covers ID3v1 only, so its v2 title
        // on disk is unchanged.
        QCOMPARE(QString(zwei.Tag_ID3v1_Titel), QStringLiteral("eins"));
        QCOMPARE(QString(zwei.Tag_ID3v1_Genre), QString(QChar(0)));
        QCOMPARE(QString(zwei.Tag_ID3v2_TIT2), QStringLiteral("v2 zwei"));
        // File 3 is the last one shown, so it was not saved and still has its own title.
        QCOMPARE(QString(t.Gelesen(3).Tag_ID3v1_Titel), QStringLiteral("drei"));
        // The fields show the first file's values, the ones that were copied.
        QCOMPARE(t.f.txtTitel, QStringLiteral("eins"));
        QCOMPARE(t.f.txtv2Titel, QStringLiteral("v2 eins"));
        QCOMPARE(t.f.cbov2Musikrichtung.text, QStringLiteral("Zwölfton"));

        // Abbrechen im Dialog beendet den Lauf, bevor etwas gespeichert ist.
        Editor a;
        a.Datei("1.mp3", Audio(4170, 1) + V1("eins"));
        a.Datei("2.mp3", Audio(4170, 2) + V1("zwei"));
        a.Öffnen();
        a.f.txtTitel = QStringLiteral("ungespeichert");
        // An empty `optional` stands for cancel in the dialog. The run then stops before any save,
        // and the unsaved field edit survives.
        a.f.FelderWählen = [] { return std::optional<QStringList>(); };
        a.u.ui.antworten = { Antwort::Ja };
        a.Ausführen(QStringLiteral("Felder kopieren..."), 3);
        QCOMPARE(QString(a.Gelesen(1).Tag_ID3v1_Titel), QStringLiteral("eins"));
        QCOMPARE(a.f.txtTitel, QStringLiteral("ungespeichert"));
    }

    // "AutoTAG einstellen..." braucht kein Ziel, fragt nichts und lässt auch
    // ein verstecktes Ziel für alle Dateien und für Lyrics liegen.
    void autoTagEinstellen_data()
    {
        QTest::addColumn<int>("ziel");
        // Targets 3 and 6 would otherwise mean all files and Lyrics. Here they trigger neither a
        // question nor a step.
        QTest::newRow("ohne Ziel") << -1;
        QTest::newRow("verstecktes Ziel für alle") << 3;
        QTest::newRow("verstecktes Lyrics-Ziel") << 6;
    }
    void autoTagEinstellen()
    {
        QFETCH(int, ziel);
        Editor t;
        t.Datei("1.mp3", Audio(4170, 1));
        t.Datei("2.mp3", Audio(4170, 2));
        t.Öffnen();
        int geöffnet = 0;
        t.f.AutoTagEinstellen = [&] { ++geöffnet; };
        t.Ausführen(QStringLiteral("AutoTAG einstellen..."), ziel);
        QCOMPARE(geöffnet, 1);
        QVERIFY(t.u.ui.meldungen.isEmpty());
        // The dialog opened once, nothing was asked, and the editor stayed on the first file.
        QCOMPARE(t.u.p.tagEditor.TagEditorPosition, 1);
    }

    // "TAG entfernen" fragt auch für die gezeigte Datei und entfernt die Teile
    // des Ziels; das Audio dazwischen bleibt.
    void tagEntfernen()
    {
        Editor t;
        t.Datei("a.mp3", V2("Titel", "Album") + Audio(4170, 1) + V1("Titel"));
        t.Öffnen();
        t.u.ui.antworten = { Antwort::Ja };
        // Target 2 removes both parts, and even the single shown file needs a confirmation.
        t.Ausführen(QStringLiteral("TAG entfernen"), 2);
        QCOMPARE(t.u.ui.meldungsTexte(),
            QStringList { "Möchten Sie die Funktion 'TAG entfernen' tatsächlich für die aktuelle Datei anwenden?" });
        // Only the audio that lay between the v2 and the v1 tag remains.
        QCOMPARE(Inhalt(t.pfade[0]), Audio(4170, 1));
        // Index entry 1 marks all three tag parts with 2, the same value the earlier test reads as
        // "no tag".
        QCOMPARE(t.u.p.index.IndexEintrag[1].TAG_Gelesen, (std::array<quint8, 3> { 2, 2, 2 }));
        QCOMPARE(t.f.txtTitel, QString());
        QCOMPARE(t.f.txtv2Titel, QString());
    }
};

// Runs the tests with a `QCoreApplication`, so no GUI is needed.
QTEST_GUILESS_MAIN(tst_TagFunktionen)
#include "tst_TagFunktionen.moc"
