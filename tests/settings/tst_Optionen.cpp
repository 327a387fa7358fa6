// Der Kern der Programm-Optionen: Füllen und Übernehmen ohne Änderung lassen
// jede Einstellung, wie sie war; jede Prüfung mit ihrer Meldung; die Frage
// nach dem Neueinlesen; die Sperre; Zurücksetzen und Statistik löschen.
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"
#include "settings/Optionen.h"
#include "support/EinstellungenSpeicher.h"
#include "support/TestUmgebung.h"

#include <QtTest>

namespace {

// Gültige Werte, an denen ein Test eine Sache ändert.
OptionenWerte Gültig()
{
    // Every pruefen row starts from these values. The "alles gültig" row expects OptionenPrüfen to
    // accept them unchanged, so each row's lambda alone decides which message appears.
    return OptionenAusEinstellungen(EinstellungenZustand());
}

using Änderung = std::function<void(OptionenWerte&)>;

} // namespace

// QTest data columns and QFETCH/QTEST work only with registered metatypes, so the lambda type,
// Antwort and std::optional<QString> are declared here.
Q_DECLARE_METATYPE(Änderung)
Q_DECLARE_METATYPE(Antwort)
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_Optionen : public QObject {
    Q_OBJECT

private slots:
    // The second row runs the round trip on a state that VieleWerteSetzen has moved away from the
    // defaults. A field that silently falls back to its default when applied only fails there.
    void ohneAenderungBleibtJedeEinstellung_data()
    {
        QTest::addColumn<bool>("viele");
        QTest::newRow("Standards") << false;
        QTest::newRow("weit weg von den Standards") << true;
    }
    void ohneAenderungBleibtJedeEinstellung()
    {
        QFETCH(bool, viele);
        TestUmgebung u;
        EinstellungenZustand& e = u.p.einstellungen;
        if (viele)
            VieleWerteSetzen(e);
        // Speicher turns the whole settings state into a string list, so a single comparison after
        // applying catches a change in any field.
        const QStringList vorher = Speicher(e);
        const OptionenWerte w = OptionenAusEinstellungen(e);
        // Values read straight from the settings must pass validation. Otherwise the apply step
        // below would run on input the dialog would have rejected.
        QCOMPARE(OptionenPrüfen(w), std::nullopt);
        // An empty OptionenAnbindung supplies no callbacks, so only the settings and the recorded
        // UI output can change.
        OptionenÜbernehmen(u.p, w, {});
        QCOMPARE(Speicher(e), vorher);
        // The stored lock hash must still accept the same password after applying. That is
        // "Geheim" for the VieleWerteSetzen state and an empty string for the defaults.
        QVERIFY(SperrePasswortPrüfen(e, viele ? QStringLiteral("Geheim") : QString()));
        QCOMPARE(u.ui.meldungen.size(), 0); // keine Frage nach dem Neueinlesen
        // Exactly one status line is expected, and no message box appears.
        QCOMPARE(u.ui.statusMeldungen, QStringList{QStringLiteral("Die Programm-Optionen wurden übernommen")});
    }

    // Three characters of strEinstellungenMp3TagLesen map to the three read-mask boxes, where '1'
    // means checked.
    void lesemaskeUndZahlen_data()
    {
        QTest::addColumn<QString>("mp3TagLesen");
        QTest::addColumn<bool>("v1");
        QTest::addColumn<bool>("v2");
        QTest::addColumn<bool>("infos");
        // The "10" and "abc" rows expect the fallback mask 101: v1 on, v2 off, infos on. The
        // "0100" row shows that a fourth character is ignored, giving 010.
        QTest::newRow("011") << "011" << false << true << true;
        QTest::newRow("zu kurz: wie 101") << "10" << true << false << true;
        QTest::newRow("keine Ziffern: wie 101") << "abc" << true << false << true;
        QTest::newRow("vier Zeichen zählen nur die ersten drei") << "0100" << false << true << false;
    }
    void lesemaskeUndZahlen()
    {
        QFETCH(QString, mp3TagLesen);
        EinstellungenZustand e;
        e.strEinstellungenMp3TagLesen = mp3TagLesen;
        const OptionenWerte w = OptionenAusEinstellungen(e);
        QTEST(w.leseMaske[0], "v1");
        QTEST(w.leseMaske[1], "v2");
        QTEST(w.leseMaske[2], "infos");
        // Filling reads the mask but must not write the normalised value back into the settings.
        QCOMPARE(e.strEinstellungenMp3TagLesen, mp3TagLesen); // das Füllen ändert die Einstellung nicht
    }

    // In the first half, an autosave interval of 0 means an unchecked box with an empty minutes
    // field. A quit reaction of 7 is replaced by 0. Tip index 5 still shows tips, and
    // GenreBevorzugteLeer = 1 makes the favourites count as empty even though "Rock" is stored.
    void fuellenRandfaelle()
    {
        EinstellungenZustand e;
        e.intEinstellungenRegelmäßigSpeichernAlle = 0;
        e.intEinstellungenBeendenReaktion = 7;
        e.intEinstellungenTippsAktueller = 5;
        e.GenreBevorzugte = Feld<QString>{QStringLiteral("Rock")};
        e.GenreBevorzugteLeer = 1;
        OptionenWerte w = OptionenAusEinstellungen(e);
        QVERIFY(!w.regelmäßigSpeichern);
        QCOMPARE(w.regelmäßigSpeichernMinuten, QString());
        QCOMPARE(w.beendenAktion, 0);
        QVERIFY(w.tippsZeigen);
        QCOMPARE(w.lieblingsGenres, QStringList());
        // A default-constructed state has no lock set.
        QVERIFY(!w.sperreAktiv);

        // In the second half, interval 15 turns autosave on with the text "15". Quit reaction 3 is
        // kept while 7 above became 0.
        e.intEinstellungenRegelmäßigSpeichernAlle = 15;
        e.intEinstellungenBeendenReaktion = 3;
        e.intEinstellungenAuswahlliste = 0;
        e.intEinstellungenAutoCompleteVerwenden = 1;
        w = OptionenAusEinstellungen(e);
        QVERIFY(w.regelmäßigSpeichern);
        QCOMPARE(w.regelmäßigSpeichernMinuten, QStringLiteral("15"));
        QCOMPARE(w.beendenAktion, 3);
        // Checkboxes are looked up by object name: a stored 1 checks chkAutoComplete and a stored
        // 0 leaves chkAuswahlliste unchecked.
        QVERIFY(w.angehakt(u"chkAutoComplete"));
        QVERIFY(!w.angehakt(u"chkAuswahlliste"));
    }

    // Each row holds a lambda that breaks the valid values, plus the first validation message
    // expected, where an empty string means the values are accepted.
    void pruefen_data()
    {
        QTest::addColumn<Änderung>("ändern");
        QTest::addColumn<QString>("meldung");
        // These are the exact user-visible texts. Each field has one text for non-numeric input
        // and another for values outside its range.
        const QString prozentZahl
            = QStringLiteral("Bitte geben Sie eine Zahl in das Feld 'Prozent des neuen TAGs in Bytes hinzufügen' ein.");
        const QString prozentBereich = QStringLiteral("Bitte geben Sie eine Zahl zwischen 0 und 100 in das Feld "
                                                      "'Prozent des neuen TAGs in Bytes hinzufügen' ein.");
        const QString bytesZahl = QStringLiteral("Bitte geben Sie eine Zahl in das Feld 'Bytes vom Datei-Anfang an "
                                                 "nach TAG suchen' ein.\nGeben Sie '0' ein, um die gesamte Datei zu "
                                                 "durchsuchen.");
        const QString bytesBereich = QStringLiteral("Bitte geben Sie eine Zahl zwischen 0 und 2147483647 in das Feld "
                                                    "'Bytes vom Datei-Anfang an nach TAG suchen' ein.\nGeben Sie '0' "
                                                    "ein, um die gesamte Datei zu durchsuchen.");
        const QString backupsZahl
            = QStringLiteral("Bitte geben Sie eine Zahl in das Feld 'Backups alle X Stunden speichern' ein.");
        const QString backupsBereich = QStringLiteral("Bitte geben Sie eine Zahl zwischen 1 und 1000 in das Feld "
                                                      "'Backups alle X Stunden speichern' ein.");
        const QString tageZahl = QStringLiteral("Bitte geben Sie eine Zahl in das Feld 'Backups nach X Tagen löschen' ein.");
        const QString tageBereich = QStringLiteral("Bitte geben Sie eine Zahl zwischen 1 und 366 in das Feld "
                                                   "'Backups nach X Tagen löschen' ein.");
        const QString minutenZahl
            = QStringLiteral("Bitte geben Sie eine Zahl in das Feld 'Indexdatei alle X Minuten speichern' ein.");
        const QString minutenBereich = QStringLiteral("Bitte geben Sie eine Zahl zwischen 1 und 1000 in das Feld "
                                                      "'Indexdatei alle X Minuten speichern' ein.");
        // zeile only shortens row creation; the row name is the test tag shown in the output.
        const auto zeile = [](const char* name, Änderung a, const QString& m) { QTest::newRow(name) << a << m; };
        zeile("alles gültig", [](OptionenWerte&) {}, QString());
        zeile("Prozent abc", [](OptionenWerte& w) { w.id3v2Reserve = QStringLiteral("abc"); }, prozentZahl);
        zeile("Prozent leer", [](OptionenWerte& w) { w.id3v2Reserve.clear(); }, prozentZahl);
        zeile("Prozent 101", [](OptionenWerte& w) { w.id3v2Reserve = QStringLiteral("101"); }, prozentBereich);
        zeile("Prozent -1", [](OptionenWerte& w) { w.id3v2Reserve = QStringLiteral("-1"); }, prozentBereich);
        // "100,4" uses a decimal comma and is rejected as out of range, so the range check sees
        // 100.4 before any rounding to 100.
        zeile("Prozent 100,4 ungerundet zu groß", [](OptionenWerte& w) { w.id3v2Reserve = QStringLiteral("100,4"); },
              prozentBereich);
        zeile("Prozent 0", [](OptionenWerte& w) { w.id3v2Reserve = QStringLiteral("0"); }, QString());
        // Surrounding spaces and a decimal comma are both accepted for the percentage.
        zeile("Prozent 12,5", [](OptionenWerte& w) { w.id3v2Reserve = QStringLiteral(" 12,5 "); }, QString());
        zeile("Bytes abc", [](OptionenWerte& w) { w.id3v2Suchen = QStringLiteral("abc"); }, bytesZahl);
        zeile("Bytes negativ", [](OptionenWerte& w) { w.id3v2Suchen = QStringLiteral("-5"); }, bytesBereich);
        // 3000000000 parses as a number but exceeds 2147483647, so it gets the range message
        // rather than the not-a-number message.
        zeile("Bytes über 32 Bit", [](OptionenWerte& w) { w.id3v2Suchen = QStringLiteral("3000000000"); }, bytesBereich);
        zeile("Bytes 0", [](OptionenWerte& w) { w.id3v2Suchen = QStringLiteral("0"); }, QString());
        // An interval of 0 is rejected even with backups switched off, so this check does not
        // depend on chkBackupsSpeichern.
        zeile("Backup-Intervall 0, auch ausgeschaltet",
              [](OptionenWerte& w) {
                  w.backupsStunden = QStringLiteral("0");
                  w.kästchen[QStringLiteral("chkBackupsSpeichern")] = false;
              },
              backupsBereich);
        zeile("Backup-Intervall 1001", [](OptionenWerte& w) { w.backupsStunden = QStringLiteral("1001"); }, backupsBereich);
        zeile("Backup-Intervall x", [](OptionenWerte& w) { w.backupsStunden = QStringLiteral("x"); }, backupsZahl);
        zeile("Backup-Tage 367", [](OptionenWerte& w) { w.backupsTage = QStringLiteral("367"); }, tageBereich);
        zeile("Backup-Tage leer", [](OptionenWerte& w) { w.backupsTage.clear(); }, tageZahl);
        zeile("Autosave an mit 0",
              [](OptionenWerte& w) {
                  w.regelmäßigSpeichern = true;
                  w.regelmäßigSpeichernMinuten = QStringLiteral("0");
              },
              minutenBereich);
        // Autosave minutes are checked only while autosave is on. The same "abc" passes in the
        // "Autosave aus" row below.
        zeile("Autosave an mit abc",
              [](OptionenWerte& w) {
                  w.regelmäßigSpeichern = true;
                  w.regelmäßigSpeichernMinuten = QStringLiteral("abc");
              },
              minutenZahl);
        zeile("Autosave aus mit abc",
              [](OptionenWerte& w) { w.regelmäßigSpeichernMinuten = QStringLiteral("abc"); }, QString());
        // A server field holding only spaces counts as empty.
        zeile("CDDB-Server leer", [](OptionenWerte& w) { w.cddbServer = QStringLiteral("  "); },
              QStringLiteral("Bitte wählen Sie einen Server im Feld 'CDDB-Server wählen'."));
        zeile("CDDB-Adresse leer", [](OptionenWerte& w) { w.cddbEmail.clear(); },
              QStringLiteral("Bitte wählen Sie Ihre EMail-Adresse im Feld 'EMail-Adresse für CDDB' an."));
        // With three fields broken at once, only the byte-search message comes back. Validation
        // therefore stops at the first failure, and byte search is checked before backup days and
        // the CDDB address.
        zeile("die erste Prüfung zählt",
              [](OptionenWerte& w) {
                  w.cddbEmail.clear();
                  w.backupsTage.clear();
                  w.id3v2Suchen = QStringLiteral("-1");
              },
              bytesBereich);
    }
    void pruefen()
    {
        QFETCH(Änderung, ändern);
        QFETCH(QString, meldung);
        OptionenWerte w = Gültig();
        ändern(w);
        // value_or maps "no error" to an empty string, so valid rows compare against an empty
        // meldung.
        QCOMPARE(OptionenPrüfen(w).value_or(QString()), meldung);
    }

    // OptionenKopieren writes dialog values into the settings; both calls in this test expect it
    // to return false.
    void kopieren()
    {
        TestUmgebung u;
        EinstellungenZustand& e = u.p.einstellungen;
        OptionenWerte w = OptionenAusEinstellungen(e);
        w.id3v2Reserve = QStringLiteral("12,5");
        w.id3v2Suchen = QStringLiteral("0");
        w.regelmäßigSpeichern = false;
        w.regelmäßigSpeichernMinuten = QStringLiteral("abc");
        w.lieblingsGenres.clear();
        w.listeSchrift.größe = 8.25;
        w.automatischSpeichernNurBeiDaten = false;
        w.beendenAktion = 3;
        e.GenreBevorzugte = Feld<QString>{QStringLiteral("Rock")};
        e.GenreBevorzugteLeer = 0;
        // Even though the minutes text is "abc", nothing fails here, because autosave is off and
        // the interval is stored as 0.
        QVERIFY(!OptionenKopieren(u.p, w));
        // "12,5" ends up stored as the integer 12.
        QCOMPARE(e.lngEinstellungenTAGsProzentHinzufügen, 12);
        QCOMPARE(e.lngEinstellungenTAGsBytesSuchen, 0);
        QCOMPARE(e.intEinstellungenRegelmäßigSpeichernAlle, qint16(0));
        // Clearing the favourites only raises the GenreBevorzugteLeer flag, and the old entry
        // remains at index 1.
        QCOMPARE(e.GenreBevorzugteLeer, qint16(1));
        QCOMPARE(e.GenreBevorzugte[1], QStringLiteral("Rock")); // die Liste selbst bleibt
        // The font size is rounded to the nearest integer: 8.25 gives 8 here and 9.75 gives 10
        // below.
        QCOMPARE(e.lngEinstellungenListeFontSize, 8);
        // The boolean is stored as the string "0".
        QCOMPARE(e.strEinstellungenAutomtischSpeichernNurBeiEingaben, QStringLiteral("0"));
        QCOMPARE(e.intEinstellungenBeendenReaktion, qint16(3));

        w.listeSchrift.größe = 9.75;
        // Duplicate genres are stored as given, and a non-empty list clears the
        // GenreBevorzugteLeer flag back to 0.
        w.lieblingsGenres = {QStringLiteral("Jazz"), QStringLiteral("Jazz")};
        QVERIFY(!OptionenKopieren(u.p, w));
        QCOMPARE(e.lngEinstellungenListeFontSize, 10);
        QCOMPARE(e.GenreBevorzugteLeer, qint16(0));
        QCOMPARE(QStringList(e.GenreBevorzugte.begin(), e.GenreBevorzugte.end()),
                 (QStringList{QStringLiteral("Jazz"), QStringLiteral("Jazz")}));
    }

    // Switching autosave from off to on restarts the count by replacing LetzteSpeicherZeit with a
    // new fixed instant. Changing the interval while autosave is already on keeps the old
    // timestamp.
    void autosaveEinschaltenZaehltAbJetzt()
    {
        TestUmgebung u;
        u.p.index.LetzteSpeicherZeit = QDateTime(QDate(2003, 1, 1), QTime(8, 0));
        OptionenWerte w = OptionenAusEinstellungen(u.p.einstellungen);
        w.regelmäßigSpeichern = true;
        w.regelmäßigSpeichernMinuten = QStringLiteral("10");
        // After this call the settings hold interval 10 and w still has autosave on, so the second
        // call below is an on-to-on change.
        OptionenKopieren(u.p, w);
        QCOMPARE(u.p.einstellungen.intEinstellungenRegelmäßigSpeichernAlle, qint16(10));
        QCOMPARE(u.p.index.LetzteSpeicherZeit, QDateTime(QDate(2003, 12, 24), QTime(10, 0)));
        // War es schon an, läuft die Zählung weiter.
        u.p.index.LetzteSpeicherZeit = QDateTime(QDate(2003, 1, 1), QTime(8, 0));
        w.regelmäßigSpeichernMinuten = QStringLiteral("20");
        OptionenKopieren(u.p, w);
        QCOMPARE(u.p.index.LetzteSpeicherZeit, QDateTime(QDate(2003, 1, 1), QTime(8, 0)));
    }

    // LeseMaskeErweitert is true only when a box is on now that was not on in the old mask;
    // turning boxes off alone gives false.
    void leseMaskeErweitert_data()
    {
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("neu");
        QTest::addColumn<bool>("erweitert");
        QTest::newRow("Datei-Infos aus") << "101" << "100" << false;
        QTest::newRow("ID3v2 an") << "101" << "111" << true;
        QTest::newRow("unverändert") << "011" << "011" << false;
        QTest::newRow("eines an, eines aus") << "100" << "010" << true;
        // Here non-digit characters in the old mask count as off. "a1b" to "101" therefore turns
        // on two positions, although filling the dialog would treat "abc" as 101.
        QTest::newRow("alte Maske ohne Ziffern") << "a1b" << "101" << true;
        QTest::newRow("alte Maske ohne Ziffern, alles aus") << "abc" << "000" << false;
    }
    void leseMaskeErweitert()
    {
        QFETCH(QString, alt);
        QFETCH(QString, neu);
        // Each character of neu becomes one box, '1' meaning on.
        const std::array<bool, 3> boxen{neu[0] == QLatin1Char('1'), neu[1] == QLatin1Char('1'), neu[2] == QLatin1Char('1')};
        QTEST(LeseMaskeErweitert(alt, boxen), "erweitert");
        TestUmgebung u;
        u.p.einstellungen.strEinstellungenMp3TagLesen = alt;
        OptionenWerte w = OptionenAusEinstellungen(u.p.einstellungen);
        w.leseMaske = boxen;
        // Copying writes the three boxes back as a string of '0' and '1' in the same order.
        OptionenKopieren(u.p, w);
        QCOMPARE(u.p.einstellungen.strEinstellungenMp3TagLesen, neu);
    }

    // Turning on all three boxes from the default mask enables more reading, so applying asks
    // whether to re-read the index.
    void neueinlesenNachFrage_data()
    {
        QTest::addColumn<Antwort>("antwort");
        QTest::newRow("Ja liest neu") << Antwort::Ja;
        QTest::newRow("Nein liest nicht") << Antwort::Nein;
    }
    void neueinlesenNachFrage()
    {
        QFETCH(Antwort, antwort);
        TestUmgebung u;
        QStringList schritte;
        OptionenAnbindung a;
        // Each callback appends its name to schritte, which records the order of the apply steps.
        // Re-reading is expected between design and the search list, and only after a Ja.
        a.blinkenBeenden = [&] { schritte << QStringLiteral("blinken"); };
        a.designAnwenden = [&] { schritte << QStringLiteral("design"); };
        a.indexNeuEinlesen = [&] {
            // Das Neueinlesen sieht schon die neue Maske.
            schritte << QStringLiteral("neu:") + u.p.einstellungen.strEinstellungenMp3TagLesen;
        };
        a.suchlisteNeu = [&] { schritte << QStringLiteral("suchliste"); };
        a.fensterAnordnen = [&] { schritte << QStringLiteral("anordnen"); };
        OptionenWerte w = OptionenAusEinstellungen(u.p.einstellungen);
        w.leseMaske = {true, true, true};
        // The single queued answer is consumed by the re-read question.
        u.ui.antworten = {antwort};
        OptionenÜbernehmen(u.p, w, a);
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{QStringLiteral("Es wurden Einstellungen für das Lesen von Datei-Informationen aktiviert.\n"
                                            "Neu hinzugefügte Dateien werden nun mit den gewählten Einstellungen "
                                            "gelesen.\n\nMöchten Sie alle im Index befindlichen Dateien neu einlesen?\n"
                                            "(Dieser Vorgang kann länger dauern.)")});
        // That question is expected to use button 1 as its default.
        QCOMPARE(u.ui.meldungen[0].standardKnopf, 1);
        QStringList erwartet{QStringLiteral("blinken"), QStringLiteral("design")};
        if (antwort == Antwort::Ja)
            erwartet << QStringLiteral("neu:111");
        erwartet << QStringLiteral("suchliste") << QStringLiteral("anordnen");
        QCOMPARE(schritte, erwartet);
        QCOMPARE(u.ui.statusMeldungen, QStringList{QStringLiteral("Die Programm-Optionen wurden übernommen")});
    }

    // Kennwortdialoge der Reihe nach beantwortet: was am Ende gilt, was gemeldet wurde.
    void sperreEinschalten_data()
    {
        // Each entry answers the next password dialog in order, with nullopt standing for Cancel.
        QTest::addColumn<QList<std::optional<QString>>>("eingaben");
        QTest::addColumn<std::optional<QString>>("kennwort");
        QTest::addColumn<QStringList>("meldungen");
        const QString nichtGleich
            = QStringLiteral("Diese Funktion kann nicht aktiviert werden.\nIhre Eingaben stimmten nicht überein.");
        QTest::newRow("zweimal gleich") << QList<std::optional<QString>>{u"Geheim"_qs, u"Geheim"_qs}
                                        << std::optional<QString>(u"Geheim"_qs) << QStringList();
        // The comparison is case-sensitive, and a cancelled confirmation gets the same mismatch
        // message. An empty first password or a Cancel on the first dialog ends silently without a
        // lock.
        QTest::newRow("Bestätigung nur in der Schreibweise anders")
            << QList<std::optional<QString>>{u"Geheim"_qs, u"geheim"_qs} << std::optional<QString>() << QStringList{nichtGleich};
        QTest::newRow("Bestätigung abgebrochen")
            << QList<std::optional<QString>>{u"Geheim"_qs, std::nullopt} << std::optional<QString>() << QStringList{nichtGleich};
        QTest::newRow("leeres Kennwort: still") << QList<std::optional<QString>>{QString()} << std::optional<QString>()
                                                << QStringList();
        QTest::newRow("abgebrochen: still") << QList<std::optional<QString>>{std::nullopt} << std::optional<QString>()
                                            << QStringList();
    }
    void sperreEinschalten()
    {
        QFETCH(QList<std::optional<QString>>, eingaben);
        TestUmgebung u;
        u.ui.eingaben.assign(eingaben.begin(), eingaben.end());
        QTEST(SperreKennwortWählen(u.ui), "kennwort");
        QTEST(u.ui.meldungsTexte(), "meldungen");
        // All queued inputs must be used and no other question asked. So the empty and cancelled
        // rows open one dialog, and the others open two.
        QCOMPARE(u.ui.unerwarteteFragen, 0);
        QVERIFY(u.ui.eingaben.empty());
    }

    // Unlocking asks for the password when a hash is stored or a new one was just chosen. A
    // freshly chosen password is checked instead of the stored one.
    void sperreAusschalten_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<std::optional<QString>>("neuGewählt");
        QTest::addColumn<std::optional<QString>>("eingabe");
        QTest::addColumn<bool>("erlaubt");
        QTest::addColumn<bool>("gemeldet");
        QTest::newRow("richtiges Kennwort") << "Geheim" << std::optional<QString>() << std::optional<QString>(u"Geheim"_qs)
                                            << true << false;
        QTest::newRow("falsches Kennwort") << "Geheim" << std::optional<QString>() << std::optional<QString>(u"geheim"_qs)
                                           << false << true;
        QTest::newRow("abgebrochen: still") << "Geheim" << std::optional<QString>() << std::optional<QString>() << false
                                            << false;
        QTest::newRow("eben gewähltes gilt statt des gespeicherten")
            << "Alt" << std::optional<QString>(u"Neu"_qs) << std::optional<QString>(u"Neu"_qs) << true << false;
        QTest::newRow("ohne Kennwort fragt nichts") << "" << std::optional<QString>() << std::optional<QString>() << true
                                                    << false;
    }
    void sperreAusschalten()
    {
        QFETCH(QString, gespeichert);
        QFETCH(std::optional<QString>, neuGewählt);
        QFETCH(std::optional<QString>, eingabe);
        QFETCH(bool, gemeldet);
        TestUmgebung u;
        // The stored value is a hash built from the plain password, and an empty gespeichert
        // leaves no lock.
        u.p.einstellungen.strEinstellungenSperre
            = gespeichert.isEmpty() ? QString() : KennwortHashBilden(gespeichert, 1000);
        // With no stored hash and nothing chosen, the unlock is allowed without a prompt, so no
        // input is queued.
        const bool fragt = !gespeichert.isEmpty() || neuGewählt;
        if (fragt)
            u.ui.eingaben = {eingabe};
        QTEST(SperreAufhebenErlaubt(u.ui, u.p.einstellungen, neuGewählt), "erlaubt");
        // When asking is needed, exactly one prompt must appear. A wrong password produces one
        // message, while a cancel produces none.
        QCOMPARE(u.ui.eingabeAufforderungen.size(), fragt ? 1 : 0);
        QCOMPARE(u.ui.meldungsTexte(),
                 gemeldet ? QStringList{QStringLiteral("Diese Funktion kann nicht deaktiviert werden.\nDieses Kennwort "
                                                       "ist falsch.")}
                          : QStringList());
    }

    // Enabling the lock with a new password stores only a hash, which the check accepts and which
    // does not contain the plain text.
    void sperreUebernehmen()
    {
        TestUmgebung u;
        EinstellungenZustand& e = u.p.einstellungen;
        OptionenWerte w = OptionenAusEinstellungen(e);
        w.sperreAktiv = true;
        w.neuesKennwort = QStringLiteral("Neu");
        OptionenKopieren(u.p, w);
        QVERIFY(SperrePasswortPrüfen(e, QStringLiteral("Neu")));
        QVERIFY(!e.strEinstellungenSperre.contains(QStringLiteral("Neu"))); // nur der Hash
        w = OptionenAusEinstellungen(e);
        QVERIFY(w.sperreAktiv);
        // Refilling from settings shows the lock as active but never carries a password back into
        // the dialog.
        QVERIFY(!w.neuesKennwort);
        w.sperreAktiv = false;
        // Unchecking the lock clears the stored hash to an empty string.
        OptionenKopieren(u.p, w);
        QCOMPARE(e.strEinstellungenSperre, QString());
    }

    // A checked lock refuses the reset with a message and asks nothing. Nein leaves all settings
    // unchanged, and Ja resets them whether or not an index is loaded.
    void zuruecksetzen_data()
    {
        QTest::addColumn<bool>("sperreAngehakt");
        QTest::addColumn<Antwort>("antwort");
        QTest::addColumn<bool>("indexGeladen");
        QTest::addColumn<bool>("zurückgesetzt");
        QTest::newRow("Sperre angehakt") << true << Antwort::Ja << true << false;
        QTest::newRow("Nein") << false << Antwort::Nein << true << false;
        QTest::newRow("Ja mit geladenem Index") << false << Antwort::Ja << true << true;
        QTest::newRow("Ja ohne Index") << false << Antwort::Ja << false << true;
    }
    void zuruecksetzen()
    {
        QFETCH(bool, sperreAngehakt);
        QFETCH(Antwort, antwort);
        QFETCH(bool, indexGeladen);
        QFETCH(bool, zurückgesetzt);
        TestUmgebung u;
        // The reset runs with initialised constants.
        KonstantenInitialisieren(u.p.konstanten);
        EinstellungenZustand& e = u.p.einstellungen;
        VieleWerteSetzen(e);
        // The index file name points into the test directory. It survives the reset only while an
        // index is loaded.
        e.strEinstellungenDateiname = u.pfad(QStringLiteral("musik.kdx"));
        u.p.index.IndexGeladen = indexGeladen;
        const QStringList vorher = Speicher(e);
        if (!sperreAngehakt)
            u.ui.antworten = {antwort};
        QCOMPARE(EinstellungenZurücksetzenFragen(u.p, sperreAngehakt), zurückgesetzt);
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{sperreAngehakt ? QStringLiteral("Bitte deaktivieren Sie erst die Programmsperre.")
                                            : QStringLiteral("Möchten Sie tatsächlich alle Programmeinstellungen "
                                                             "zurücksetzen?")});
        if (!zurückgesetzt) {
            QCOMPARE(Speicher(e), vorher);
            return;
        }
        // The reset question is expected to default to button 2.
        QCOMPARE(u.ui.meldungen[0].standardKnopf, 2);
        QCOMPARE(e.strEinstellungenMp3TagLesen, QStringLiteral("101"));
        QCOMPARE(e.strEinstellungenSperre, QString());
        QCOMPARE(e.intEinstellungenStart, qint16(0));
        QCOMPARE(e.strEinstellungenWinampPfad, QString());
        QCOMPARE(e.strEinstellungenCDDBServer, QStringLiteral("gnudb.gnudb.org"));
        // Die Lieblings-Genres bleiben; der Name der geladenen Indexdatei auch.
        QCOMPARE(QStringList(e.GenreBevorzugte.begin(), e.GenreBevorzugte.end()),
                 (QStringList{QStringLiteral("Rock"), QStringLiteral("Jazz")}));
        QCOMPARE(e.strEinstellungenDateiname, indexGeladen ? u.pfad(QStringLiteral("musik.kdx")) : QString());
        // The EinstellungenZurücksetzen flag must be false after a reset.
        QVERIFY(!e.EinstellungenZurücksetzen);
    }

    // An empty index only shows a message and asks nothing. Nein keeps the statistics, while Ja
    // clears the play counts and play times of all entries and marks the index changed.
    void statistikLoeschen_data()
    {
        QTest::addColumn<int>("einträge");
        QTest::addColumn<Antwort>("antwort");
        QTest::newRow("leerer Index") << 0 << Antwort::Ja;
        QTest::newRow("drei Einträge, Nein") << 3 << Antwort::Nein;
        QTest::newRow("drei Einträge, Ja") << 3 << Antwort::Ja;
    }
    void statistikLoeschen()
    {
        QFETCH(int, einträge);
        QFETCH(Antwort, antwort);
        TestUmgebung u;
        IndexZustand& x = u.p.index;
        // Entries are addressed from 1 to einträge, so the arrays are sized first and IndexAnzahl
        // is set to match.
        IndexFelderDimensionieren(x, einträge, false);
        x.IndexAnzahl = einträge;
        for (int n = 1; n <= einträge; ++n) {
            x.IndexEintrag[n].Datei_AngefordertAnzahl = 5 + n;
            x.IndexEintrag[n].Datei_AngefordertGespieltAm = QStringLiteral("01.02.2003 04:05:06");
            x.IndexEintrag[n].Tag_ID3v1_Titel = QStringLiteral("Titel %1").arg(n);
        }
        if (einträge > 0)
            u.ui.antworten = {antwort};
        const bool gelöscht = StatistikdatenLöschen(u.p);
        QCOMPARE(gelöscht, einträge > 0 && antwort == Antwort::Ja);
        QCOMPARE(x.IndexGeändert, gelöscht);
        for (int n = 1; n <= einträge; ++n) {
            QCOMPARE(x.IndexEintrag[n].Datei_AngefordertAnzahl, gelöscht ? 0 : 5 + n);
            QCOMPARE(x.IndexEintrag[n].Datei_AngefordertGespieltAm.isEmpty(), gelöscht);
            // Clearing the statistics must not touch other fields such as the ID3v1 title.
            QCOMPARE(QString(x.IndexEintrag[n].Tag_ID3v1_Titel), QStringLiteral("Titel %1").arg(n));
        }
        const QStringList texte = u.ui.meldungsTexte();
        if (einträge == 0)
            QCOMPARE(texte, QStringList{QStringLiteral("Es befinden sich keine Dateien im Index.\nDiese Funktion kann "
                                                       "nicht ausgeführt werden.")});
        else if (gelöscht)
            QCOMPARE(texte.last(), QStringLiteral("Die Daten wurden gelöscht."));
        else
            QCOMPARE(texte.size(), 1);
    }

    // With an empty playerSuche there is nothing to search, so the path stays empty and the user
    // is told to enter another player.
    void playerNichtGefunden()
    {
        TestUmgebung u;
        u.p.einstellungen.playerSuche = {};
        QCOMPARE(WinampAutoSuche(u.p), QString());
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{QStringLiteral("Der Audioplayer wurde nicht gefunden.\nTragen Sie stattdessen einfach den "
                                            "Pfad eines anderen Audioplayers ein.")});
    }
};

QTEST_GUILESS_MAIN(tst_Optionen)
#include "tst_Optionen.moc"
