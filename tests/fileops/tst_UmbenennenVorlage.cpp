// Umbenennen nach einer Vorlage aus Index-Feldern: was jeder Platzhalter im
// Namen ergibt, bereinigte Werte, Pfade, und die Frage, wenn keine Variable
// einen Wert bekam.
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "fileops/Umbenennen.h"
#include "fileops/UmbenennenAufbau.h"
#include "support/Dateihilfen.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtTest>

// Tests renaming one indexed file by a template whose %Field% placeholders are filled from its
// index entry. Each test builds a TestUmgebung, prepares it with Einrichten, adds one song with
// Lied, then either fills the template with VorlageFüllen or renames on disk with
// DateiNachKriterienUmbenennen. It then checks the index path, the files in the test folder and
// the questions recorded in u.ui. Each data-driven slot pairs a _data function with a same-named
// test that QFETCHes its columns.
class tst_UmbenennenVorlage : public QObject {
    Q_OBJECT

private slots:
    // Werte aus Tags legen keine Ordner an und verlassen den Ordner nicht; nur die Vorlage trennt.
    void vorlageWerteBereinigt_data()
    {
        QTest::addColumn<QString>("vorlage");
        QTest::addColumn<QString>("interpret");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("ergebnis");
        // The C++ literal gives the value AC/DC\B; slash, backslash and colon are dropped from
        // values, while the template's own " - " stays.
        QTest::newRow("Trenner im Wert") << "%Interpret% - %Titel%" << "AC/DC\\B" << "a:b" << "ACDCB - ab";
        // A value made only of ".." is cleared, so the template's slash is left leading.
        QTest::newRow("Wert '..' wird leer") << "%Interpret%/%Titel%" << ".." << "x" << "/x";
        // Both "." values are cleared, so the whole filled name is empty.
        QTest::newRow("zwei Werte aus Punkten") << "%Interpret%%Titel%" << "." << "." << "";
        // Dots within a longer value are kept, unlike the all-dot values above.
        QTest::newRow("Punkte im Namen bleiben") << "%Interpret%" << "Live..." << "" << "Live...";
        // Tab, newline and U+0085 are all removed, joining the rest to "abc".
        QTest::newRow("Steuerzeichen") << "%Titel%" << "" << QString("a\tb\nc") + QChar(0x85) << "abc";
        // A ".." written in the template itself is not cleaned.
        QTest::newRow("Punkte der Vorlage selbst") << "../%Titel%" << "" << "x" << "../x";
        // Two empty folder values would give "//t"; the expected "/t" shows the doubled separator
        // collapsed.
        QTest::newRow("leerer Ordnerwert") << "%Interpret%/%Album%/%Titel%" << "" << "t" << "/t";
    }

    void vorlageWerteBereinigt()
    {
        QFETCH(QString, vorlage);
        QFETCH(QString, interpret);
        QFETCH(QString, titel);
        TestUmgebung u;
        Einrichten(u);
        // The returned e is the index into IndexPfade and IndexEintrag.
        const qint32 e = Lied(u, QStringLiteral("a.mp3"), interpret, titel);
        // QTEST fetches the "ergebnis" column of the current row itself and compares.
        QTEST(VorlageFüllen(u.p, vorlage, e), "ergebnis");
    }

    // Ein Wert "../.." kann die Datei nicht aus ihrem Ordner bringen.
    void vorlageBleibtImOrdner()
    {
        TestUmgebung u;
        Einrichten(u);
        // The interpret ".." is cleared and "../../x" loses its slashes, giving "/....x"; the
        // expected path stays in m/a, so a leading slash produced by values does not make the path
        // absolute.
        const qint32 e = Lied(u, QStringLiteral("m/a/alt.mp3"), QStringLiteral(".."), QStringLiteral("../../x"));
        UmbenennenEingaben ein;
        ein.vorlage = QStringLiteral("%Interpret%/%Titel%");
        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));
        QCOMPARE(u.p.index.IndexPfade[e], u.pfad("m/a/....x.mp3"));
        // Exactly one file in the whole tree: nothing was created above m/a, and alt.mp3 is gone.
        QCOMPARE(Dateien(u.ordner.path()), QStringList{"m/a/....x.mp3"});
    }

    // Eine Vorlage, die mit "/" beginnt, nennt den ganzen Pfad.
    void vorlageAbsolut()
    {
        TestUmgebung u;
        Einrichten(u);
        const qint32 e = Lied(u, QStringLiteral("a/alt.mp3"), QStringLiteral("Band"), QStringLiteral("Titel"));
        UmbenennenEingaben ein;
        // u.pfad gives the full path of b, so the template starts with "/" and the file leaves
        // folder a.
        ein.vorlage = u.pfad("b") + QStringLiteral("/%Interpret%/%Titel%");
        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));
        // The extension of the old file is appended to the filled name.
        QCOMPARE(u.p.index.IndexPfade[e], u.pfad("b/Band/Titel.mp3"));
    }

    // Keine Variable bekam einen Wert: erst fragen; Ja benennt trotzdem um. Ein
    // leeres Jahr oder ein leerer Track ist kein Wert (die Liste zeigt sie leer).
    void vorlageOhneWerte_data()
    {
        QTest::addColumn<QString>("vorlage");
        QTest::addColumn<QString>("rueckgabe");
        QTest::addColumn<bool>("ja");
        // Empty interpret and title leave only " - ", which appears in the question and, on Ja,
        // becomes the name " - .mp3".
        QTest::newRow("Ja") << "%Interpret% - %Titel%" << " - " << true;
        QTest::newRow("Nein") << "%Interpret% - %Titel%" << " - " << false;
        // An empty year and an empty track count as no value, leaving just the space.
        QTest::newRow("leeres Jahr und leerer Track, Nein") << "%Jahr% %Track%" << " " << false;
    }

    void vorlageOhneWerte()
    {
        QFETCH(QString, vorlage);
        QFETCH(QString, rueckgabe);
        QFETCH(bool, ja);
        TestUmgebung u;
        Einrichten(u);
        const qint32 e = Lied(u, QStringLiteral("alt.mp3"));
        // One queued answer for the one expected question.
        u.ui.antworten = {ja ? Antwort::Ja : Antwort::Nein};
        UmbenennenEingaben ein;
        ein.vorlage = vorlage;
        // The result matches the answer: true only when the file was renamed.
        QCOMPARE(DateiNachKriterienUmbenennen(u.p, e, ein), ja);
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{"Das von Ihnen angegebene Format '" + vorlage + "' konnte nicht in einen sinnvollen "
                             "Dateinamen umgewandelt werden, da keine der Variablen durch Daten ersetzt werden "
                             "konnten (Rückgabe war '" + rueckgabe + "').\nBitte fügen Sie der Datei über die Funktion "
                             "'Datei-Infos' die gewünschten Felder hinzu.\n\nMöchten Sie die Datei trotzdem "
                             "umbenennen?"});
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        // On Nein the index keeps the old path.
        QCOMPARE(u.p.index.IndexPfade[e], u.pfad(ja ? rueckgabe + ".mp3" : "alt.mp3"));
        // The index is marked changed only when the rename happened.
        QCOMPARE(u.p.index.IndexGeändert, ja);
        // Either way, the path in the index exists on disk.
        QVERIFY(QFileInfo::exists(u.p.index.IndexPfade[e]));
    }

    // Ein Feld, das die Liste leer zeigt, gibt im Namen ein leeres Stück, nicht
    // die "0", mit der die Sortierung es füllt; was die Liste zeigt, steht im
    // Namen (die Dauer in Sekunden, ein Datum als Jahr, Monat, Tag).
    void vorlageLeereFelder_data()
    {
        QTest::addColumn<QString>("vorlage");
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<QString>("track");
        QTest::addColumn<int>("dauer");
        QTest::addColumn<QString>("hinzugefuegt");
        QTest::addColumn<QString>("name");
        // -1 marks an unknown duration; the other columns are empty strings.
        QTest::newRow("leeres Jahr") << "%Interpret%/%Titel% [%Jahr%]" << "" << "" << -1 << "" << "Wanderer/Feldweg []";
        QTest::newRow("Jahr 1999") << "%Interpret%/%Titel% [%Jahr%]" << "1999" << "" << -1 << ""
                                   << "Wanderer/Feldweg [1999]";
        // The ID3v2 year falls back to the ID3v1 year, which is empty here too.
        QTest::newRow("leeres Jahr-ID3v2 über den Rückgriff") << "%Titel% [%Jahr-ID3v2%]" << "" << "" << -1 << ""
                                                              << "Feldweg []";
        QTest::newRow("leerer Track") << "%Track% %Titel%" << "" << "" << -1 << "" << " Feldweg";
        QTest::newRow("leerer Track-ID3v2 über den Rückgriff") << "%Track-ID3v2% %Titel%" << "" << "" << -1 << ""
                                                               << " Feldweg";
        // The track is padded to two digits: 5 becomes "05".
        QTest::newRow("Track 5") << "%Track% %Titel%" << "" << "5" << -1 << "" << "05 Feldweg";
        // Size -1, duration -1 and frames 0 each give an empty piece, so only the commas remain.
        QTest::newRow("unbekannte Größe, Dauer, Frames") << "%Titel% (%Größe%,%Dauer%,%Frames%)" << "" << "" << -1
                                                         << "" << "Feldweg (,,)";
        QTest::newRow("Dauer in Sekunden") << "%Titel% (%Dauer%)" << "" << "" << 245 << "" << "Feldweg (245)";
        QTest::newRow("leere Daten") << "%Titel% (%Hinzufüge-Datum%,%Abspiel-Datum%)" << "" << "" << -1 << ""
                                     << "Feldweg (,)";
        // The date 24.12.2003 is written as year, month, day: 20031224.
        QTest::newRow("Hinzufüge-Datum") << "%Titel% (%Hinzufüge-Datum%)" << "" << "" << -1 << "24.12.2003"
                                         << "Feldweg (20031224)";
        // A play count of 0 still yields "0", unlike the other empty fields.
        QTest::newRow("nie gespielt zeigt die Liste als 0") << "%Titel% %Abspiel-Häufigkeit%" << "" << "" << -1 << ""
                                                            << "Feldweg 0";
    }

    void vorlageLeereFelder()
    {
        QFETCH(QString, vorlage);
        QFETCH(QString, jahr);
        QFETCH(QString, track);
        QFETCH(int, dauer);
        QFETCH(QString, hinzugefuegt);
        TestUmgebung u;
        Einrichten(u);
        u.p.indexOptionen.SpaltenBeideTags = 1;
        const qint32 e = Lied(u, QStringLiteral("alt.mp3"), QStringLiteral("Wanderer"), QStringLiteral("Feldweg"));
        IndexEintrag& x = u.p.index.IndexEintrag[e];
        x.Tag_ID3v1_Jahr = jahr;
        x.Tag_ID3v1_Track = track;
        x.Header_Dauer = dauer;
        // Size, frames, play date and play count are reset for every row so that only the row's
        // own values shape the name.
        x.Datei_Grösse = -1;
        x.Header_Frames = 0;
        x.Datei_HinzugefügtAm = hinzugefuegt;
        x.Datei_AngefordertGespieltAm.clear();
        x.Datei_AngefordertAnzahl = 0;
        UmbenennenEingaben ein;
        ein.vorlage = vorlage;
        QVERIFY(DateiNachKriterienUmbenennen(u.p, e, ein));
        // The title always has a value, so no question is asked.
        QCOMPARE(u.ui.meldungsTexte(), QStringList());
        QFETCH(QString, name);
        QCOMPARE(u.p.index.IndexPfade[e], u.pfad(name + ".mp3"));
        // The file at the new path still holds the bytes "Musik".
        QCOMPARE(Lesen(u.pfad(name + ".mp3")), QByteArray("Musik"));
    }
};

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(tst_UmbenennenVorlage)
#include "tst_UmbenennenVorlage.moc"
