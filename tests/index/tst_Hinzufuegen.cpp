// Hinzufügen von Ordnern und Dateien zum Index: Prüfen, Vormerken, Übernehmen.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "formats/MedienBau.h"
#include "index/Hinzufuegen.h"
#include "index/HinzufuegenAufbau.h"
#include "index/Listenpflege.h"
#include "platform/Laufwerke.h"
#include "search/Ergebnisliste.h"
#include "search/SuchZustand.h"
#include "support/FalscheLaufwerke.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Each private slot is a QtTest case; a slot ending in _data fills a table, and QtTest runs the
// slot of the same name once per row, reading the columns with QFETCH. Every case builds its own
// TestUmgebung and calls Einrichten on it before creating files, so no state carries over between
// rows.
class tst_Hinzufuegen : public QObject {
    Q_OBJECT

private slots:
    // Adds a whole folder tree and checks which files are taken, what is read from the MP3, and
    // what status, progress and result list show afterwards.
    void ordnerHinzufuegen()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("m/a.mp3"), Mp3("Erstes Lied"));
        // The picture, the text file and the file without any extension must be passed over, while
        // b.MP3 with an upper-case extension must be taken.
        u.datei(QStringLiteral("m/bild.jpg"), "jpg");
        u.datei(QStringLiteral("m/text.txt"), "txt");
        u.datei(QStringLiteral("m/ohne"), "?");
        const QString b = u.datei(QStringLiteral("m/u/b.MP3"), Mp3("Zweites"));
        const QString c = u.datei(QStringLiteral("m/u/v/c.mp3"), Mp3("Drittes"));

        QString ordner = u.pfad(QStringLiteral("m"));
        // The folder is passed by reference. The call returns -1 when the run was not cancelled
        // through the progress, and it rewrites the path with a trailing slash, as the next check
        // shows.
        QCOMPARE(EinfachOrdnerHinzufügen(u.p, ordner, AllesZeigen), qint16(-1));
        QCOMPARE(ordner, u.pfad(QStringLiteral("m/")));

        // Expected order is a, b, c: files of a folder come before those of its subfolders. c sits
        // two levels down in m/u/v, so AllesZeigen reaches nested subfolders.
        QCOMPARE(IndexPfadListe(u.p), (QStringList { a, b, c }));
        QVERIFY(u.p.index.IndexGeändert);
        // Index arrays start at 1, so entry 1 is a.mp3, the first file taken into an empty index.
        const IndexEintrag& e = u.p.index.IndexEintrag[1];
        QCOMPARE(e.Tag_ID3v1_Titel, QStringLiteral("Erstes Lied"));
        QCOMPARE(e.Datei_Typ, qint16(1));
        // With the read setting that Einrichten leaves in place, the title, header bitrate and
        // size are all read for a.
        QCOMPARE(e.Header_Bitrate, 128);
        QCOMPARE(e.Datei_Grösse, QFileInfo(a).size());
        // The hit array grows with the index, and the slot of the third new entry starts at 0.
        QCOMPARE(u.p.index.IndexTreffer[3], qint16(0));

        // No message box was needed, and exactly one status line reports the count of three.
        QVERIFY(u.ui.meldungen.isEmpty());
        QCOMPARE(u.ui.statusMeldungen, QStringList { QStringLiteral("3 Datei(en) hinzugefügt") });
        // Every progress start has a matching end, and the window is hidden again.
        QCOMPARE(u.ui.fortschrittBeendet, u.ui.fortschrittGestartet);
        QVERIFY(!u.ui.FortschrittSichtbar());
        // Der Suchtext ist leer: die neuen Zeilen kommen ans Ende der Liste und sind gewählt.
        QCOMPARE(u.p.ergebnisliste.Zeilen(), (QList<qint32> { 1, 2, 3 }));
        QCOMPARE(u.p.hauptfenster.AuswahlAnzahl, 3);
    }

    // Each row sets strEinstellungenMp3TagLesen and states what must then appear in the entry: the
    // ID3v1 title, and whether size and bitrate are read.
    void mp3TagLesen_data()
    {
        QTest::addColumn<QString>("einstellung");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<bool>("mitGroesse");
        QTest::newRow("101: ID3v1, Kopf und Größe") << "101"
                                                    << "Ein Titel" << true;
        // With 000 nothing is read: the title is empty, size and bitrate stay unread, yet the file
        // is still indexed.
        QTest::newRow("000: nichts gelesen, keine Größe") << "000"
                                                          << "" << false;
        QTest::newRow("100: ID3v1 ohne Größe") << "100"
                                               << "Ein Titel" << false;
    }
    void mp3TagLesen()
    {
        QFETCH(QString, einstellung);
        QFETCH(QString, titel);
        QFETCH(bool, mitGroesse);
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.strEinstellungenMp3TagLesen = einstellung;
        const QString a = u.datei(QStringLiteral("lied.mp3"), Mp3("Ein Titel"));
        // In every row the run must end with exactly one entry, whatever the setting.
        QCOMPARE(EinfachDateiHinzufügen(u.p, FeldAus({ a }), AllesZeigen), qint16(-1));
        QCOMPARE(u.p.index.IndexAnzahl, 1);
        const IndexEintrag& e = u.p.index.IndexEintrag[1];
        QCOMPARE(e.Tag_ID3v1_Titel, titel);
        // An unread size is stored as -1 and an unread bitrate as 0, as in rows 000 and 100.
        QCOMPARE(e.Datei_Grösse, mitGroesse ? QFileInfo(a).size() : qint64(-1));
        QCOMPARE(e.Header_Bitrate, mitGroesse ? 128 : 0);
        // Das Hinzufügedatum kommt immer, aus dem Änderungsdatum der Datei.
        QCOMPARE(e.Datei_HinzugefügtAm, QFileInfo(a).lastModified().toString(QStringLiteral("dd.MM.yyyy")));
    }

    // Eine Verknüpfung auf eine Datei zählt als Datei, mit deren Größe; eine
    // ins Leere nicht, ebenso ein Ordner mit der Endung. Ihr Ziel liegt
    // außerhalb: eines im Ordner wäre dieselbe Datei wie es selbst.
    void verknuepfungen_data()
    {
        // Both ways of adding must apply the same rules to links and to a folder named like a
        // music file.
        QTest::addColumn<bool>("ganzerOrdner");
        QTest::newRow("Ordner") << true;
        QTest::newRow("Dateiliste") << false;
    }
    void verknuepfungen()
    {
        QFETCH(bool, ganzerOrdner);
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("m/a.mp3"), Mp3("Erstes Lied"));
        const QString b = u.pfad(QStringLiteral("m/b.mp3"));
        const QString c = u.pfad(QStringLiteral("m/c.mp3"));
        const QString d = u.pfad(QStringLiteral("m/d.mp3"));
        // b links to a file outside m that was written with the same content as a, so its entry
        // must match a in size and title.
        QVERIFY(QFile::link(u.datei(QStringLiteral("anderswo/a.mp3"), Mp3("Erstes Lied")), b));
        // c points at a path that is never created, so the link dangles.
        QVERIFY(QFile::link(u.pfad(QStringLiteral("m/fehlt.mp3")), c));
        // d is a directory whose name ends in .mp3.
        QVERIFY(QDir().mkpath(d));
        // The OrdnerHinzufügen overload that takes the environment handles the folder case; the
        // other branch passes the four paths directly.
        if (ganzerOrdner)
            QCOMPARE(OrdnerHinzufügen(u, u.pfad(QStringLiteral("m"))), qint16(-1));
        else
            QCOMPARE(EinfachDateiHinzufügen(u.p, FeldAus({ a, b, c, d }), AllesZeigen), qint16(-1));
        // Only a and b remain in both ways: the dangling link and the directory are dropped, and b
        // is stored under its link path, not its target's.
        QCOMPARE(IndexPfadListe(u.p), (QStringList { a, b }));
        // Entries 1 and 2 are a and the link b. Reading through the link yields the target's size
        // and ID3v1 title.
        for (qint32 i = 1; i <= 2; ++i) {
            QCOMPARE(u.p.index.IndexEintrag[i].Datei_Grösse, QFileInfo(a).size());
            QCOMPARE(u.p.index.IndexEintrag[i].Tag_ID3v1_Titel, QStringLiteral("Erstes Lied"));
        }
    }

    // For a folder that does not exist, the run shows one warning box, sets the status abgebrochen
    // and indexes nothing. It still returns -1, because it was not cancelled from the progress.
    void fehlenderOrdner()
    {
        TestUmgebung u;
        Einrichten(u);
        QString ordner = u.pfad(QStringLiteral("fehlt"));
        QCOMPARE(EinfachOrdnerHinzufügen(u.p, ordner, AllesZeigen), qint16(-1));
        QCOMPARE(u.ui.meldungen.size(), 1);
        const AufgezeichneteMeldung& m = u.ui.meldungen[0];
        // The message embeds the path exactly as passed; no trailing slash is added when the
        // folder is not found.
        QCOMPARE(m.text,
            QStringLiteral("Beim Hinzufügen des Ordners '") + u.pfad(QStringLiteral("fehlt"))
                + QStringLiteral("' ist ein Fehler aufgetreten: \nDer Ordner existiert nicht oder ist kein gültiger "
                                 "Ordnername.\n\nStellen Sie sicher, dass sich dieser Ordner auf einem Datenträger "
                                 "befindet, auf den Zugriff möglich ist."));
        QCOMPARE(m.symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(m.knöpfe, MeldungsKnöpfe::Ok);
        QCOMPARE(u.ui.statusMeldungen, QStringList { abgebrochen });
        QVERIFY(!u.ui.FortschrittSichtbar());
        QCOMPARE(u.p.index.IndexAnzahl, 0);
    }

    // intEinstellungenLeereOrdnerLöschen is on in every row. Whether the empty folder is offered
    // for removal depends only on a target folder being given.
    void leererOrdner_data()
    {
        QTest::addColumn<bool>("mitZiel");
        QTest::addColumn<int>("fragen");
        QTest::newRow("ohne Zielordner keine Frage") << false << 0;
        QTest::newRow("mit Zielordner: leeren Ordner entfernen?") << true << 1;
    }
    void leererOrdner()
    {
        QFETCH(bool, mitZiel);
        QFETCH(int, fragen);
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenLeereOrdnerLöschen = 1;
        QDir().mkpath(u.pfad(QStringLiteral("leer")));
        // The queued answer Nein goes to the first question asked; when no question is asked, it
        // stays unused.
        u.ui.antworten = { Antwort::Nein };
        // The third argument is the target folder; an empty QString means none.
        QCOMPARE(
            OrdnerHinzufügen(u, u.pfad(QStringLiteral("leer")), mitZiel ? u.pfad(QStringLiteral("ziel")) : QString()),
            qint16(-1));
        QCOMPARE(u.ui.meldungen.size(), fragen);
        if (fragen)
            QVERIFY(u.ui.meldungen[0].text.startsWith(QStringLiteral("Der Ordner '") + u.pfad(QStringLiteral("leer"))));
        // Even with nothing found, a status line reports zero files.
        QCOMPARE(u.ui.statusMeldungen, QStringList { QStringLiteral("0 Datei(en) hinzugefügt") });
        // The folder survives because the answer was Nein.
        QVERIFY(QFileInfo(u.pfad(QStringLiteral("leer"))).isDir());
        QCOMPARE(u.p.index.IndexAnzahl, 0);
        // Nothing was added, so the index is not marked as changed.
        QVERIFY(!u.p.index.IndexGeändert);
    }

    // Gleich ist nur derselbe Ort auf demselben Medium; Linux unterscheidet
    // Groß- und Kleinschreibung, also sind "Lied.mp3" und "lied.mp3" zwei
    // Dateien. "L" ist ein Verweis auf den Ordner "d".
    void doppelte_data()
    {
        QTest::addColumn<bool>("ordner"); // sonst die Dateiliste
        QTest::addColumn<QString>("imIndex"); // Pfad im Index, im Testordner
        QTest::addColumn<QString>("medium");
        // keineDoppelten sets intEinstellungenHinzufügenKeineDoppelten, and hinzugefuegt is how
        // often the one file on disk must be added, 0 or 1.
        QTest::addColumn<int>("keineDoppelten");
        QTest::addColumn<int>("hinzugefuegt");
        // Every case runs once through the folder path and once through the file list, and both
        // must agree.
        for (const bool ordner : { true, false }) {
            const char* art = ordner ? "Ordner: " : "Dateien: ";
            QTest::addRow("%sgleicher Pfad, gleiches Medium", art) << ordner << "d/lied.mp3"
                                                                   << "" << 1 << 0;
            QTest::addRow("%sandere Schreibweise ist eine andere Datei", art) << ordner << "d/Lied.mp3"
                                                                              << "" << 1 << 1;
            QTest::addRow("%sgleicher Pfad auf anderem Medium", art) << ordner << "d/lied.mp3"
                                                                     << "CD-1234" << 1 << 1;
            QTest::addRow("%sDoppelte erlaubt", art) << ordner << "d/lied.mp3"
                                                     << "" << 0 << 1;
            // L/lied.mp3 names the same file as d/lied.mp3 through the link, so with the same
            // medium it is a duplicate although the path text differs.
            QTest::addRow("%sgleicher Ort über einen Verweis", art) << ordner << "L/lied.mp3" << "" << 1 << 0;
            QTest::addRow("%sgleicher Ort über einen Verweis, anderes Medium", art)
                << ordner << "L/lied.mp3" << "CD-1234" << 1 << 1;
        }
    }
    void doppelte()
    {
        QFETCH(bool, ordner);
        QFETCH(QString, imIndex);
        QFETCH(QString, medium);
        QFETCH(int, keineDoppelten);
        QFETCH(int, hinzugefuegt);
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenHinzufügenKeineDoppelten = qint16(keineDoppelten);
        const QString lied = u.datei(QStringLiteral("d/lied.mp3"), Mp3("x"));
        // L is created as a link to d after lied.mp3 exists, so L/lied.mp3 reaches the same file.
        QVERIFY(QFile::link(u.pfad(QStringLiteral("d")), u.pfad(QStringLiteral("L"))));
        // An entry with the row's path and medium is placed in the index before the run. The path
        // need not exist on disk, as in the Lied.mp3 row.
        ImIndex(u.p, u.pfad(imIndex), medium);
        if (ordner)
            QCOMPARE(OrdnerHinzufügen(u, u.pfad(QStringLiteral("d"))), qint16(-1));
        else
            QCOMPARE(EinfachDateiHinzufügen(u.p, FeldAus({ lied }), AllesZeigen), qint16(-1));
        // One entry was there before, and the run adds 0 or 1.
        QCOMPARE(u.p.index.IndexAnzahl, 1 + hinzugefuegt);
        // Der Eintrag im Index bleibt, wie er war.
        QCOMPARE(u.p.index.IndexPfade[1], u.pfad(imIndex));
        // The changed flag is set only when something was added; for example, the row gleicher
        // Pfad, gleiches Medium adds 0, so the flag stays false.
        QCOMPARE(u.p.index.IndexGeändert, hinzugefuegt > 0);
        QCOMPARE(u.ui.statusMeldungen,
            QStringList { QString::number(hinzugefuegt) + QStringLiteral(" Datei(en) hinzugefügt") });
    }

    // Auf einem Wechselmedium ist eine Datei nur dann doppelt, wenn der
    // Eintrag vom selben Medium stammt. Die neue Datei bekommt die Kennung
    // ihres Mediums, wenn Mp3TagLesen die Datei-Informationen liest.
    void doppelteAufWechselmedium_data()
    {
        // mediumImIndex is the medium of the existing entry, mp3TagLesen the read setting, and
        // neueKennung the medium identifier expected on the added entry.
        QTest::addColumn<QString>("mediumImIndex");
        QTest::addColumn<QString>("mp3TagLesen");
        QTest::addColumn<int>("hinzugefuegt");
        QTest::addColumn<QString>("neueKennung");
        QTest::newRow("selbes Medium: doppelt") << "STICK-A"
                                                << "101" << 0 << "";
        QTest::newRow("anderes Medium: neu, mit Kennung") << "STICK-B"
                                                          << "101" << 1 << "STICK-A";
        // An entry without a medium does not match a file found on the removable drive.
        QTest::newRow("festes Laufwerk im Index: neu") << ""
                                                       << "101" << 1 << "STICK-A";
        QTest::newRow("ohne Datei-Informationen keine Kennung") << "STICK-B"
                                                                << "100" << 1 << "";
    }
    void doppelteAufWechselmedium()
    {
        QFETCH(QString, mediumImIndex);
        QFETCH(QString, mp3TagLesen);
        QFETCH(int, hinzugefuegt);
        QFETCH(QString, neueKennung);
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.strEinstellungenMp3TagLesen = mp3TagLesen;
        // The fake drive list declares the stick folder as removable with identifier STICK-A. It
        // is attached by pointer, and as a local it lives until the case ends.
        FalscheLaufwerke laufwerke;
        laufwerke.hinzufügen(
            u.pfad(QStringLiteral("stick")), FalscheLaufwerke::Art::Wechsel, QStringLiteral("STICK-A"));
        u.p.wechselmedien.laufwerke = &laufwerke;
        const QString lied = u.datei(QStringLiteral("stick/lied.mp3"), Mp3("x"));
        // The same file is already in the index; only its medium varies by row.
        ImIndex(u.p, lied, mediumImIndex);
        QCOMPARE(OrdnerHinzufügen(u, u.pfad(QStringLiteral("stick"))), qint16(-1));
        QCOMPARE(u.p.index.IndexAnzahl, 1 + hinzugefuegt);
        // The new entry is number 2. With setting 100 it gets no identifier, even though the drive
        // has one.
        if (hinzugefuegt)
            QCOMPARE(u.p.index.IndexEintrag[2].Datei_Wechselmedium, neueKennung);
    }

    // Der Test auf Doppelte sieht den Index, wie er gerade ist: was ein
    // früherer Durchgang übernommen hat, zählt; was seither entfernt,
    // umbenannt, umsortiert oder einem anderen Medium zugeordnet wurde, zählt
    // nach seinem neuen Stand. Steht der Pfad mehrmals im Index, genügt ein
    // Eintrag vom selben Medium. Mit vielen Dateien vor ihr im Durchgang wird
    // die Datei anders nachgeschlagen als mit wenigen; beides muss gleich ausgehen.
    void doppelteNachAenderung_data()
    {
        QTest::addColumn<int>("weg"); // 0 Ordner, 1 Dateiliste, 2 einzeln vormerken und übernehmen
        QTest::addColumn<int>("davor"); // Dateien, die vorher geprüft werden (alle schon im Index)
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<int>("erstesMal");
        QTest::addColumn<int>("zweitesMal");
        // For 0 and 100 preceding files and each of the three ways, the rows cover six index
        // changes. erstesMal and zweitesMal are the counts added by the first and second pass.
        const char* wege[] = { "Ordner", "Dateien", "einzeln" };
        for (const int davor : { 0, 100 }) {
            for (int weg = 0; weg < 3; ++weg) {
                const QByteArray vor = QByteArray(wege[weg]) + ", " + QByteArray::number(davor) + " davor: ";
                // Only in the row keine is lied still absent before the first pass; every other
                // row indexes it first, so its first pass adds nothing.
                QTest::addRow("%sübernommen, danach doppelt", vor.constData()) << weg << davor << "keine" << 1 << 0;
                QTest::addRow("%sentfernter Eintrag zählt nicht mehr", vor.constData())
                    << weg << davor << "entfernen" << 0 << 1;
                QTest::addRow("%sumbenannter Eintrag zählt nicht mehr", vor.constData())
                    << weg << davor << "umbenennen" << 0 << 1;
                QTest::addRow("%sumsortiert, weiter doppelt", vor.constData()) << weg << davor << "umsortieren" << 0 << 0;
                QTest::addRow("%sEintrag jetzt auf anderem Medium", vor.constData()) << weg << davor << "medium" << 0 << 1;
                QTest::addRow("%szweimal im Index, einmal vom selben Medium", vor.constData())
                    << weg << davor << "zweimal" << 0 << 0;
            }
        }
    }
    void doppelteNachAenderung()
    {
        QFETCH(int, weg);
        QFETCH(int, davor);
        QFETCH(QString, aenderung);
        QFETCH(int, erstesMal);
        QFETCH(int, zweitesMal);
        TestUmgebung u;
        Einrichten(u);
        // 000 turns off reading of tags and header, as in mp3TagLesen.
        u.p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
        // Die Dateien eines Ordners kommen vor denen seiner Unterordner.
        QStringList dateien;
        // The vorher files sit directly in d and are indexed one by one. They are met before lied
        // in d/u, and each is skipped as a duplicate.
        for (int i = 0; i < davor; ++i) {
            dateien << u.datei(QStringLiteral("d/vorher%1.mp3").arg(i), Mp3("v"));
            ImIndex(u.p, dateien.last());
        }
        const QString lied = u.datei(QStringLiteral("d/u/lied.mp3"), Mp3("x"));
        dateien << lied;
        // alt.mp3 is an unrelated entry, so the index is never empty.
        ImIndex(u.p, u.pfad(QStringLiteral("alt.mp3")));
        // For zweimal, lied is indexed first with STICK-B, a medium its fixed location cannot
        // match.
        if (aenderung == u"zweimal")
            ImIndex(u.p, lied, QStringLiteral("STICK-B"));
        // In every row except keine, lied is indexed here without a medium, so it becomes the last
        // entry and duplicates the file.
        if (erstesMal == 0)
            ImIndex(u.p, lied);
        // Runs one pass by the row's way and returns how many entries it added, measured from
        // IndexAnzahl before and after.
        const auto hinzufügen = [&] {
            const qint32 vorher = u.p.index.IndexAnzahl;
            if (weg == 0) {
                QString o = u.pfad(QStringLiteral("d"));
                // Only subfolders are enabled, so d/u with lied is reached.
                EinfachOrdnerHinzufügen(u.p, o, { .unterordner = true });
            } else if (weg == 1) {
                EinfachDateiHinzufügen(u.p, FeldAus(dateien), {});
            } else {
                // Marks each file with the same flag pair that refuses duplicates in
                // vormerkenUndUebernehmen, then commits all marked files at once.
                for (const QString& d : std::as_const(dateien))
                    DateienZumIndexHinzufügen(u.p, d, 1, 1);
                DateiListeHinzuBeenden(u.p);
            }
            return u.p.index.IndexAnzahl - vorher;
        };
        // Preparation happens only once. The second pass of the einzeln way marks and commits
        // without a new HinzufügenVorbereiten, and its counts must still come out right.
        if (weg == 2)
            HinzufügenVorbereiten(u.p);
        QCOMPARE(hinzufügen(), erstesMal);

        IndexZustand& x = u.p.index;
        // letzter is lied's entry in every row: the first pass added it for keine, and otherwise
        // the ImIndex call before the first pass put it last.
        const qint32 letzter = x.IndexAnzahl;
        if (aenderung == u"entfernen") {
            // Removes lied's entry, so the second pass must add it again.
            DateienEntfernenStarten(u.p, Feld<qint32> { letzter });
        } else if (aenderung == u"umbenennen") {
            // The entry's path no longer names lied, so lied counts as new.
            x.IndexPfade[letzter] = lied + QStringLiteral(".alt");
        } else if (aenderung == u"umsortieren") {
            // Paths and entries are swapped together so they stay parallel. lied moves to slot 1
            // and must still be found.
            x.IndexPfade.tauschen(1, letzter);
            x.IndexEintrag.tauschen(1, letzter);
        } else if (aenderung == u"medium") {
            // The entry now belongs to STICK-C, which the file on a fixed location does not match.
            x.IndexEintrag[letzter].Datei_Wechselmedium = QStringLiteral("STICK-C");
        }
        // For zweimal, the plain entry still matches although the STICK-B one does not, so nothing
        // is added.
        QCOMPARE(hinzufügen(), zweitesMal);
    }

    // Nennt ein Durchgang eine Datei mehrmals, zählen die schon vorgemerkten
    // wie Einträge des Index: dieselbe Datei vom selben Medium ist doppelt.
    void doppelteImSelbenDurchgang_data()
    {
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<int>("keineDoppelten");
        QTest::addColumn<bool>("indexLeer");
        QTest::addColumn<bool>("wechselmedium");
        // erwartet lists the names of the new entries, relative to d and in order.
        QTest::addColumn<QStringList>("erwartet");
        const QStringList aba { "a.mp3", "b.mp3", "a.mp3" };
        // aba names a.mp3 twice. With the check on, the second mention is dropped against the copy
        // already marked in this pass.
        QTest::newRow("leerer Index") << aba << 1 << true << false << QStringList { "a.mp3", "b.mp3" };
        QTest::newRow("Index mit anderen Einträgen") << aba << 1 << false << false << QStringList { "a.mp3", "b.mp3" };
        QTest::newRow("dreimal genannt") << QStringList { "a.mp3", "a.mp3", "a.mp3" } << 1 << true << false
                                         << QStringList { "a.mp3" };
        // On a case-sensitive file system, a.mp3 and A.mp3 are two files, so both are taken.
        QTest::newRow("andere Schreibweise ist eine andere Datei") << QStringList { "a.mp3", "A.mp3" } << 1 << true
                                                                   << false << QStringList { "a.mp3", "A.mp3" };
        QTest::newRow("auf einem Wechselmedium") << aba << 1 << false << true << QStringList { "a.mp3", "b.mp3" };
        // With duplicates allowed, all three mentions become entries.
        QTest::newRow("Doppelte erlaubt") << aba << 0 << true << false << aba;
    }
    void doppelteImSelbenDurchgang()
    {
        QFETCH(QStringList, namen);
        QFETCH(int, keineDoppelten);
        QFETCH(bool, indexLeer);
        QFETCH(bool, wechselmedium);
        QFETCH(QStringList, erwartet);
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.intEinstellungenHinzufügenKeineDoppelten = qint16(keineDoppelten);
        FalscheLaufwerke laufwerke;
        // The folder d becomes a drive of the row's kind with identifier STICK-A.
        laufwerke.hinzufügen(u.pfad(QStringLiteral("d")), wechselmedium ? FalscheLaufwerke::Art::Wechsel
                                                                         : FalscheLaufwerke::Art::Fest,
            QStringLiteral("STICK-A"));
        u.p.wechselmedien.laufwerke = &laufwerke;
        if (!indexLeer)
            ImIndex(u.p, u.pfad(QStringLiteral("alt.mp3")));
        const qint32 vorher = u.p.index.IndexAnzahl;
        QStringList pfade;
        // Writing a.mp3 a second time only overwrites the same file, but the path list still holds
        // it twice.
        for (const QString& name : std::as_const(namen))
            pfade << u.datei(QStringLiteral("d/") + name, Mp3(name.toUtf8()));

        QCOMPARE(EinfachDateiHinzufügen(u.p, FeldAus(pfade), AllesZeigen), qint16(-1));

        // Keeps only the entries after those present before the run, made relative to d for
        // comparison.
        QStringList neu = IndexPfadListe(u.p).mid(vorher);
        for (QString& pfad : neu)
            pfad = QDir(u.pfad(QStringLiteral("d"))).relativeFilePath(pfad);
        QCOMPARE(neu, erwartet);
        QCOMPARE(u.ui.statusMeldungen,
            QStringList { QStringLiteral("%1 Datei(en) hinzugefügt").arg(erwartet.size()) });
        // On the removable drive, the last added entry carries the drive's identifier.
        if (wechselmedium)
            QCOMPARE(u.p.index.IndexEintrag[u.p.index.IndexAnzahl].Datei_Wechselmedium, QStringLiteral("STICK-A"));
    }

    // Eine Daten-CD oder -DVD im Laufwerk: das Laufwerk steht für den
    // Ordner, in dem der Desktop sie eingehängt hat. Ohne Medium, oder nicht
    // eingehängt, fehlt der Ordner.
    void datenCD_data()
    {
        QTest::addColumn<QString>("eingehaengt"); // Gerät, das eingehängt ist; leer: keins
        QTest::addColumn<bool>("eingelegt");
        QTest::addColumn<bool>("hinzugefuegt");
        QTest::newRow("eingehängt: die Dateien ihres Ordners") << "/dev/sr0" << true << true;
        QTest::newRow("eingelegt, nicht eingehängt") << "/dev/sr0" << false << false;
        QTest::newRow("nur ein anderes Laufwerk eingehängt") << "/dev/sr1" << true << false;
        QTest::newRow("kein Medium") << "" << false << false;
    }
    void datenCD()
    {
        QFETCH(QString, eingehaengt);
        QFETCH(bool, eingelegt);
        QFETCH(bool, hinzugefuegt);
        TestUmgebung u;
        Einrichten(u);
        // platz is the mount point. The fake optical drive records where it is mounted and which
        // device it is.
        const QString platz = u.pfad(QStringLiteral("media/DATEN"));
        const QString a = u.datei(QStringLiteral("media/DATEN/a.mp3"), Mp3("a"));
        const QString b = u.datei(QStringLiteral("media/DATEN/Unter/b.mp3"), Mp3("b"));
        FalscheLaufwerke laufwerke;
        if (!eingehaengt.isEmpty()) {
            // hinzufügen returns a reference to the new drive, so its device and inserted flag can
            // be set after the call.
            FalscheLaufwerke::Laufwerk& l
                = laufwerke.hinzufügen(platz, FalscheLaufwerke::Art::Optisch, QStringLiteral("DATEN"));
            l.gerät = eingehaengt;
            l.eingelegt = eingelegt;
        }
        FalschesCdGerät cd;
        cd.geräte = QStringList { QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr1") };
        u.p.wechselmedien.laufwerke = &laufwerke;
        u.p.wechselmedien.cdGerät = &cd;
        int cdDaten = 0;
        // The comma expression counts each call and answers false. A data CD must never trigger
        // the dialog.
        u.p.CDDatenDialogZeigen = [&](const QString&) { return ++cdDaten, false; };

        // The device path is passed as the folder; on success it is replaced by the mount point.
        QString ordner = QStringLiteral("/dev/sr0");
        QCOMPARE(EinfachOrdnerHinzufügen(u.p, ordner, AllesZeigen), qint16(-1));
        // Eine Daten-CD hat keine CD-Daten zu zeigen.
        QCOMPARE(cdDaten, 0);
        // When the medium is not inserted, another device is mounted, or no drive is set up, the
        // result is the same not-found message as in fehlenderOrdner, naming the device path.
        if (!hinzugefuegt) {
            QCOMPARE(u.ui.meldungsTexte(),
                QStringList { QStringLiteral("Beim Hinzufügen des Ordners '/dev/sr0' ist ein Fehler aufgetreten: \nDer "
                                             "Ordner existiert nicht oder ist kein gültiger Ordnername.\n\nStellen Sie "
                                             "sicher, dass sich dieser Ordner auf einem Datenträger befindet, auf den "
                                             "Zugriff möglich ist.") });
            QCOMPARE(u.ui.statusMeldungen, QStringList { abgebrochen });
            QCOMPARE(u.p.index.IndexAnzahl, 0);
            return;
        }
        QVERIFY(u.ui.meldungen.isEmpty());
        // ordner now holds the mount point with a trailing slash, as a plain folder would.
        QCOMPARE(ordner, platz + QLatin1Char('/'));
        QCOMPARE(IndexPfadListe(u.p), (QStringList { a, b }));
        // Entries from the optical drive carry its identifier DATEN.
        QCOMPARE(u.p.index.IndexEintrag[1].Datei_Wechselmedium, QStringLiteral("DATEN"));
        QCOMPARE(u.ui.statusMeldungen, QStringList { QStringLiteral("2 Datei(en) hinzugefügt") });
    }

    // Mit den Laufwerken des Systems: die Frage, wo das Laufwerk eingehängt
    // ist, liest die Einhängetabelle einmal für den ganzen Vorgang.
    // Ein Vorgang liest die Einhängetabelle einmal: für das gewählte
    // Laufwerk wie für einen gewöhnlichen Ordner.
    void einhaengetabelleEinmal_data()
    {
        QTest::addColumn<bool>("laufwerk");
        QTest::newRow("Laufwerk ohne Medium") << true;
        QTest::newRow("gewöhnlicher Ordner") << false;
    }
    void einhaengetabelleEinmal()
    {
        QFETCH(bool, laufwerk);
        TestUmgebung u;
        Einrichten(u);
        FalschesCdGerät cd;
        // Ein Laufwerk, das es auf keinem Rechner gibt: nie eingehängt.
        cd.geräte = QStringList { QStringLiteral("/dev/sr97") };
        u.p.wechselmedien.cdGerät = &cd;
        QString ordner = QStringLiteral("/dev/sr97");
        if (!laufwerk) {
            u.datei(QStringLiteral("musik/a.mp3"), Mp3("Lied"));
            ordner = u.pfad(QStringLiteral("musik"));
        }
        // EinhängetabelleGefragt is a running counter, so the difference around one call must be
        // exactly one.
        const quint64 vorher = EinhängetabelleGefragt();
        QCOMPARE(EinfachOrdnerHinzufügen(u.p, ordner, AllesZeigen), qint16(-1));
        QCOMPARE(EinhängetabelleGefragt(), vorher + 1);
        // The drive without a medium gives the not-found message and adds nothing; the plain
        // folder adds its one file.
        QCOMPARE(u.ui.meldungen.size(), laufwerk ? 1 : 0);
        QCOMPARE(u.p.index.IndexAnzahl, laufwerk ? 0 : 1);
    }

    // Eine Audio-CD hat kein Dateisystem: ihre Titel sind die Dateien ihres
    // Laufwerks. Vor dem Hinzufügen zeigt sich der CD-Daten-Dialog.
    void audioCD_data()
    {
        QTest::addColumn<bool>("bestaetigt");
        QTest::newRow("CD-Daten bestätigt") << true;
        QTest::newRow("CD-Daten abgebrochen") << false;
    }
    void audioCD()
    {
        QFETCH(bool, bestaetigt);
        TestUmgebung u;
        Einrichten(u);
        FalscheLaufwerke laufwerke;
        // The fake optical drive is registered at the device path itself, not at a mount point.
        laufwerke.hinzufügen(QStringLiteral("/dev/sr0"), FalscheLaufwerke::Art::Optisch);
        FalschesCdGerät cd;
        // Three start positions make a CD with three tracks, listed as Track01.cda to Track03.cda
        // under the device path.
        cd.cds[QStringLiteral("/dev/sr0")] = FalschesCdGerät::AusFrames({ 150, 20000, 40000 }, 60000);
        u.p.wechselmedien.laufwerke = &laufwerke;
        u.p.wechselmedien.cdGerät = &cd;
        QStringList gefragt;
        // Records the folder each call shows and answers with the row's choice.
        u.p.CDDatenDialogZeigen = [&](const QString& ordner) {
            gefragt << ordner;
            return bestaetigt;
        };

        QString ordner = QStringLiteral("/dev/sr0");
        QCOMPARE(EinfachOrdnerHinzufügen(u.p, ordner, AllesZeigen), qint16(-1));
        // The dialog is shown exactly once, with the device path.
        QCOMPARE(gefragt, QStringList { QStringLiteral("/dev/sr0") });
        QVERIFY(u.ui.meldungen.isEmpty());
        // Declining the dialog ends the run as abgebrochen, with no message box and no entries,
        // yet it still returns -1.
        if (!bestaetigt) {
            QCOMPARE(u.p.index.IndexAnzahl, 0);
            QCOMPARE(u.ui.statusMeldungen, QStringList { abgebrochen });
            return;
        }
        QCOMPARE(IndexPfadListe(u.p), (QStringList { "/dev/sr0/Track01.cda", "/dev/sr0/Track02.cda", "/dev/sr0/Track03.cda" }));
        // Track entries get type code 5, unlike the 1 expected for MP3 files elsewhere in these
        // tests.
        QCOMPARE(u.p.index.IndexEintrag[1].Datei_Typ, qint16(5));
        QCOMPARE(u.ui.statusMeldungen, QStringList { QStringLiteral("3 Datei(en) hinzugefügt") });
    }

    // Die Schalter aus: keine Statusmeldung, die Liste bleibt, das Fenster
    // bleibt offen. Ohne Fortschrittsfenster (StartBildschirm 0) läuft alles durch.
    void schalterAus_data()
    {
        QTest::addColumn<int>("startBildschirm");
        QTest::newRow("mit Fortschrittsfenster") << 1;
        QTest::newRow("ohne Fortschrittsfenster") << 0;
    }
    void schalterAus()
    {
        QFETCH(int, startBildschirm);
        TestUmgebung u;
        Einrichten(u);
        // intEinstellungenStartBildschirm decides whether a progress window is shown at all.
        u.p.einstellungen.intEinstellungenStartBildschirm = qint16(startBildschirm);
        u.datei(QStringLiteral("o/a.mp3"), Mp3("a"));
        u.datei(QStringLiteral("o/u/b.mp3"), Mp3("b"));
        QString ordner = u.pfad(QStringLiteral("o"));
        // With fortschrittLassen, markieren and unterordner set, both files are indexed, but no
        // status line or result rows follow.
        QCOMPARE(EinfachOrdnerHinzufügen(u.p, ordner, { .unterordner = true, .markieren = true, .fortschrittLassen = true }), qint16(-1));
        QCOMPARE(u.p.index.IndexAnzahl, 2);
        QVERIFY(u.ui.statusMeldungen.isEmpty());
        QVERIFY(u.p.ergebnisliste.Zeilen().isEmpty());
        QCOMPARE(u.ui.FortschrittSichtbar(), startBildschirm == 1);
        // With the window, the test expects two progress starts; without it, none.
        QCOMPARE(u.ui.fortschrittGestartet, startBildschirm == 1 ? 2 : 0);
    }

    void dateienHinzufuegen()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("a.mp3"), Mp3("a"));
        const QString bild = u.datei(QStringLiteral("b.jpg"), "jpg");
        QDir().mkpath(u.pfad(QStringLiteral("ordner.mp3")));
        // Dieselbe Datei zweimal in einem Durchgang: das zweite Mal ist sie schon vorgemerkt.
        const Feld<QString> liste
            = FeldAus({ a, u.pfad(QStringLiteral("fehlt.mp3")), bild, u.pfad(QStringLiteral("ordner.mp3")), a });
        QCOMPARE(EinfachDateiHinzufügen(u.p, liste, AllesZeigen), qint16(-1));
        // Of five paths only a is taken: the file that does not exist, the picture, the directory
        // named .mp3 and the second a are skipped.
        QCOMPARE(IndexPfadListe(u.p), (QStringList { a }));
        QCOMPARE(u.ui.statusMeldungen, QStringList { QStringLiteral("1 Datei(en) hinzugefügt") });
        // The progress advances once per list item, skipped items included, from 1 to 5.
        QCOMPARE(u.ui.fortschrittWerte, (QList<qint64> { 1, 2, 3, 4, 5 }));
        QVERIFY(!u.ui.FortschrittSichtbar());
    }

    void abbruchBehaeltUebernommene_data()
    {
        QTest::addColumn<bool>("ordner");
        QTest::newRow("Ordner") << true;
        QTest::newRow("Dateien") << false;
    }
    void abbruchBehaeltUebernommene()
    {
        QFETCH(bool, ordner);
        // Sets up a fresh environment with five files in c and lets the progress cancel after
        // abbrechenNach calls; -1 lets the run finish.
        const auto lauf = [&](TestUmgebung& u, int abbrechenNach) {
            Einrichten(u);
            QStringList dateien;
            for (int i = 1; i <= 5; ++i)
                dateien << u.datei(QStringLiteral("c/lied%1.mp3").arg(i), Mp3("x"));
            u.ui.abbrechenNach = abbrechenNach;
            return ordner ? OrdnerHinzufügen(u, u.pfad(QStringLiteral("c")))
                          : EinfachDateiHinzufügen(u.p, FeldAus(dateien), AllesZeigen);
        };
        // A full run comes first, to learn how many progress values one run reports.
        TestUmgebung ganz;
        QCOMPARE(lauf(ganz, -1), qint16(-1));
        QCOMPARE(ganz.p.index.IndexAnzahl, 5);

        // Der letzte Aufruf des Fortschritts bricht ab: vier Dateien sind schon vorgemerkt.
        TestUmgebung u;
        // Cancelling returns 0 instead of -1, and the files marked so far are still committed.
        QCOMPARE(lauf(u, int(ganz.ui.fortschrittWerte.size()) - 1), qint16(0));
        QCOMPARE(u.p.index.IndexAnzahl, 4);
        QVERIFY(u.p.index.IndexGeändert);
        QCOMPARE(u.ui.statusMeldungen, QStringList { abgebrochen });
        // At least the four committed rows must be in the result list; the test allows more.
        QVERIFY(u.p.ergebnisliste.Zeilen().size() >= 4);
    }

    void nichtBei()
    {
        TestUmgebung u;
        Einrichten(u);
        const QString a = u.datei(QStringLiteral("n/fertig.mp3"), Mp3("a"));
        u.datei(QStringLiteral("n/halb_Incomplete_.mp3"), Mp3("b"));
        // The fourth argument excludes names containing it. The match ignores case, since
        // _Incomplete_ is caught by _INCOMPLETE_.
        QCOMPARE(
            OrdnerHinzufügen(u, u.pfad(QStringLiteral("n")), QString(), QStringLiteral("_INCOMPLETE_")), qint16(-1));
        QCOMPARE(IndexPfadListe(u.p), QStringList { a });
    }

    // Vormerken wächst über die ersten 1000 Plätze hinaus; das Übernehmen hängt
    // hinter die vorhandenen Einträge an und gibt die Felder frei.
    void vormerkenUndUebernehmen()
    {
        TestUmgebung u;
        Einrichten(u);
        u.p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
        // An old entry whose path need not exist on disk, so appending can be checked behind it.
        ImIndex(u.p, QStringLiteral("/alt.mp3"));
        const QString a = u.datei(QStringLiteral("a.mp3"), Mp3("a"));

        // Preparing and committing with nothing marked leaves both the index and its changed flag
        // untouched.
        HinzufügenVorbereiten(u.p);
        DateiListeHinzuBeenden(u.p);
        QVERIFY(!u.p.index.IndexGeändert);
        QCOMPARE(u.p.index.IndexAnzahl, 1);

        HinzufügenVorbereiten(u.p);
        // Marking the first file reserves 1000 slots at once.
        QCOMPARE(DateienZumIndexHinzufügen(u.p, a, 1, 1), qint16(-1));
        QCOMPARE(u.p.vorgemerkteDateien.pfade.obergrenze(), qsizetype(1000));
        // With 0, 0 the same path is marked again on each call. After 1000 more calls, 1001 are
        // marked and the entries array has grown past 1000.
        for (int i = 2; i <= 1001; ++i)
            QCOMPARE(DateienZumIndexHinzufügen(u.p, a, 0, 0), qint16(-1));
        QCOMPARE(u.p.vorgemerkteDateien.anzahl, 1001);
        QVERIFY(u.p.vorgemerkteDateien.einträge.obergrenze() >= 1001);
        // Mit dem Test auf Doppelte zählen die vorgemerkten wie der Index.
        QCOMPARE(DateienZumIndexHinzufügen(u.p, a, 1, 1), qint16(0));
        QCOMPARE(u.p.vorgemerkteDateien.anzahl, 1001);
        // bild.jpg was never created, and it is turned away with 0.
        QCOMPARE(DateienZumIndexHinzufügen(u.p, u.pfad(QStringLiteral("bild.jpg")), 0, 1), qint16(0));

        DateiListeHinzuBeenden(u.p);
        // One old entry plus 1001 marked ones gives 1002, appended after /alt.mp3, which keeps
        // slot 1.
        QCOMPARE(u.p.index.IndexAnzahl, 1002);
        QCOMPARE(u.p.index.IndexPfade[1], QStringLiteral("/alt.mp3"));
        QCOMPARE(u.p.index.IndexPfade[1002], a);
        QCOMPARE(u.p.index.IndexEintrag[1002].Datei_Typ, qint16(1));
        // The hit array is resized to the new count.
        QCOMPARE(u.p.index.IndexTreffer.obergrenze(), qsizetype(1002));
        QVERIFY(u.p.index.IndexGeändert);
        // Committing frees both marked arrays.
        QVERIFY(u.p.vorgemerkteDateien.pfade.leer());
        QVERIFY(u.p.vorgemerkteDateien.einträge.leer());
        // Ein zweites Übernehmen ohne Vorbereiten hängt nichts mehr an.
        DateiListeHinzuBeenden(u.p);
        QCOMPARE(u.p.index.IndexAnzahl, 1002);
    }

    // Zeigt die Liste eine Suche (Suchtext) oder ist das Suchfeld gesperrt,
    // sucht sie neu, statt Zeilen anzuhängen.
    void listeNachfuehren_data()
    {
        QTest::addColumn<QString>("suchtext");
        QTest::addColumn<bool>("suchfeldAktiv");
        QTest::addColumn<bool>("angehaengt");
        // With an empty search text and an active field, the new entry 3 is appended as the only
        // row.
        QTest::newRow("leerer Suchtext: anhängen") << "" << true << true;
        QTest::newRow("Suchtext: neu suchen") << "abc" << true << false;
        QTest::newRow("Suchfeld gesperrt: neu suchen") << "" << false << false;
    }
    void listeNachfuehren()
    {
        QFETCH(QString, suchtext);
        QFETCH(bool, suchfeldAktiv);
        QFETCH(bool, angehaengt);
        TestUmgebung u;
        Einrichten(u);
        ImIndex(u.p, u.pfad(QStringLiteral("alt1.mp3")));
        ImIndex(u.p, u.pfad(QStringLiteral("alt2.mp3")));
        // Search text and field state come through hooks that read the row's values at call time.
        u.p.suche.SuchtextLesen = [&] { return suchtext; };
        u.p.suche.SuchfeldAktiv = [&] { return suchfeldAktiv; };
        const QString a = u.datei(QStringLiteral("neu.mp3"), Mp3("a"));
        QCOMPARE(EinfachDateiHinzufügen(u.p, FeldAus({ a }), AllesZeigen), qint16(-1));
        QCOMPARE(u.p.index.IndexAnzahl, 3);
        const QList<qint32> zeilen = u.p.ergebnisliste.Zeilen();
        // Otherwise a new search filled the list, which the test checks only by its differing from
        // the appended result.
        if (angehaengt)
            QCOMPARE(zeilen, QList<qint32> { 3 });
        else
            QVERIFY(zeilen != QList<qint32> { 3 });
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the cases need no display.
QTEST_GUILESS_MAIN(tst_Hinzufuegen)
#include "tst_Hinzufuegen.moc"
