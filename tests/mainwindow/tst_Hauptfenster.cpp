// Die Logik des Hauptfensters ohne Fenster: Anordnung in Twips, Statusmeldung,
// Fortschrittsstufen, Schließfolge, Beenden-Dialog, Kontextmenüs, Tipps, Sperre.
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/HauptfensterZustand.h"
#include "index/IndexSpeichern.h"
#include "mainwindow/Hauptfenster.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QtTest>

namespace {

// Tests the main-window logic as pure functions and plain structs, with no real window.
// `SchließenAufzeichner` stands in for the window during `Form_QueryUnload`. It logs each step's
// name in call order, can throw at one chosen step, and answers the quit dialog by calling
// `BeendenKnopfGedrückt` itself. `TestUmgebung` provides the program state `t.p` and a scripted
// message UI `t.ui`. `t.ui` records every message and takes its answers in order from
// `t.ui.antworten`. Each close test therefore checks three things: the logged call sequence, the
// messages raised and the settings left behind.
class SchließenAufzeichner final : public SchließenOberfläche {
public:
    explicit SchließenAufzeichner(Programm& p) : p(p) {}
    // Names of the interface calls in the order they happened; tests check the first two and the
    // last two entries.
    QStringList aufrufe;
    bool sichtbar = true, minimiert = false, maximiert = false;
    // Button the simulated dialog reports; the close rows map 0 to cancel, 1 to minimise, 2 to
    // quit and 3 to tray.
    qint16 dialogWahl = 0;
    bool dialogImmer = false;
    // When this equals a logged step name, that step throws `std::runtime_error` right after being
    // logged, so the log still shows the step was reached.
    QString wirft;  // dieser Schritt scheitert

    void SpaltenSpeichern() override { rufe("Spalten"); }
    bool Sichtbar() override { return sichtbar; }
    bool Minimiert() override { return minimiert; }
    bool Maximiert() override { return maximiert; }
    // Simulates a modal dialog: the button press is applied before this returns, just as a real
    // dialog would do before `Form_QueryUnload` goes on.
    void BeendenDialogZeigen() override
    {
        rufe("Dialog");
        BeendenKnopfGedrückt(p, BeendenKnopf(dialogWahl), dialogImmer);
    }
    void Minimieren() override { rufe("Minimieren"); }
    void InTrayVerstecken() override { rufe("Tray"); }
    void NormalZeigen() override { rufe("Normal"); }
    // Fixed rectangle whose width 9000 must end up in `lngEinstellungenFensterWidth` when the
    // program really closes.
    TwipsRechteck FensterPlatz() override
    {
        rufe("Platz");
        return {150, 300, 9000, 6000};
    }
    // Balance and volume are not logged, so they never appear in `aufrufe`; the close test expects
    // exactly -20 and 200 in the settings afterwards.
    qint16 BalanceWert() override { return -20; }
    qint16 LautstärkeWert() override { return 200; }
    void EreignisseVerarbeiten() override { rufe("DoEvents"); }
    void TrayIconAnzeigen(bool z) override { rufe(z ? "TrayAn" : "TrayAus"); }
    void MenüsBeenden() override { rufe("MenüsBeenden"); }

private:
    // Logs before it may throw, so a failing step is still visible in `aufrufe`.
    void rufe(const char* name)
    {
        aufrufe << QString::fromUtf8(name);
        if (wirft == QLatin1String(name))
            throw std::runtime_error("Testfehler");
    }
    // Kept by reference so the dialog press changes the same program state the test inspects.
    Programm& p;
};

// Ein geladener, geänderter Index in einer Datei des Testordners.
void geänderterIndex(TestUmgebung& t, const QString& pfad)
{
    // Setting the settings file name to `pfad` makes the index save land there, which the tests
    // then detect with `QFile::exists`.
    t.p.einstellungen.strEinstellungenDateiname = pfad;
    t.p.index.IndexGeladen = true;
    t.p.index.IndexGeändert = true;
}

// Exact save-prompt text expected when the index changed and automatic saving is off.
const QString SpeicherFrage = QStringLiteral("Die Indexdatei wurde geändert.\nMöchten Sie diese speichern?");

}  // namespace

class tst_Hauptfenster : public QObject {
    Q_OBJECT

private slots:
    void twips()
    {
        // 1440 twips per inch at 96 dpi gives 15 twips per pixel, so 7755 / 15 = 517 and back
        // again.
        QCOMPARE(TwipsZuPixel(7755, 96), 517);
        QCOMPARE(PixelZuTwips(517, 96), 7755);
        QCOMPARE(TwipsZuPixel(1440, 144), 144);
        QCOMPARE(TwipsZuPixel(150, 0), 10);  // ohne dpi: 15 Twips je Pixel
    }

    // Each row gives the inner size, the description bar flag, the letter bar flag, the player tag
    // and the minimised flag. It then gives the expected list rectangle and the tops of
    // `fraLinks3` and `fraLinks5`.
    void anordnen_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("hoehe");
        QTest::addColumn<int>("beschreibung");
        QTest::addColumn<int>("schnellsuche");
        QTest::addColumn<QString>("player");
        QTest::addColumn<bool>("minimiert");
        // erwartet: Liste links, oben, breite, höhe; Player oben; unten-Verweise oben
        QTest::addColumn<QList<int>>("liste");
        QTest::addColumn<int>("playerOben");
        QTest::addColumn<int>("untenOben");
        // Description bar takes the top 645 twips, so the list starts at 645 with height 7500 -
        // 645 = 6855. It spans 9000 - 2160 = 6840 wide, and the bottom links sit at 7500 - 270 =
        // 7230.
        QTest::newRow("normal") << 9000 << 7500 << 1 << 0 << "" << false << QList<int>{2160, 645, 6840, 6855} << 645 << 7230;
        // The player adds another 645 below the description bar: the list starts at 1290 with
        // height 7500 - 1290 = 6210, and the player's top is 645.
        QTest::newRow("mit Player") << 9000 << 7500 << 1 << 0 << "1" << false << QList<int>{2160, 1290, 6840, 6210} << 645
                                    << 7230;
        // Without the description bar the player moves to 0 and the list starts at 645.
        QTest::newRow("ohne Beschreibung, mit Player") << 9000 << 7500 << 0 << 0 << "1" << false
                                                       << QList<int>{2160, 645, 6840, 6855} << 0 << 7230;
        // With neither bar the list fills the full height from 0 to 7500.
        QTest::newRow("ohne Beschreibung und Player") << 9000 << 7500 << 0 << 0 << "" << false
                                                      << QList<int>{2160, 0, 6840, 7500} << 0 << 7230;
        // The letter bar shifts the list right by 375 twips, to 2535, and narrows it to 9000 -
        // 2535 = 6465.
        QTest::newRow("Buchstabenleiste") << 9000 << 7500 << 1 << 1 << "" << false << QList<int>{2535, 645, 6465, 6855}
                                          << 645 << 7230;
        // Height 0 with the minimised flag: nothing vertical is arranged, so the expected tops and
        // heights do not follow the 645 offsets.
        QTest::newRow("minimiert: nichts Senkrechtes") << 9000 << 0 << 1 << 0 << "" << true
                                                       << QList<int>{2160, 1260, 6840, 4740} << 630 << 540 + 4320 + 100 + SuchbereichHöhe + 100;
        // At width 2000 the list keeps left 2160 and a width of 5595 rather than shrinking with
        // the window.
        QTest::newRow("zu schmal: Breite bleibt") << 2000 << 7500 << 1 << 0 << "" << false
                                                  << QList<int>{2160, 645, 5595, 6855} << 645 << 7230;
        // At height 3000, 3000 - 270 = 2730 would overlap the search area, so the bottom links are
        // pushed below the left column's stacked heights instead.
        QTest::newRow("zu niedrig: unten-Verweise unter dem Suchbereich") << 9000 << 3000 << 1 << 0 << "" << false
                                                                          << QList<int>{2160, 645, 6840, 2355} << 645
                                                                          << 540 + 4320 + 100 + SuchbereichHöhe + 100;
    }
    void anordnen()
    {
        QFETCH(int, breite);
        QFETCH(int, hoehe);
        QFETCH(int, beschreibung);
        QFETCH(int, schnellsuche);
        QFETCH(QString, player);
        QFETCH(bool, minimiert);
        QFETCH(QList<int>, liste);
        QFETCH(int, playerOben);
        QFETCH(int, untenOben);
        Hauptlayout l;
        l.innenBreite = breite;
        l.innenHöhe = hoehe;
        l.Beschreibungsleiste = qint16(beschreibung);
        l.SchnellsucheZeigen = qint16(schnellsuche);
        l.playerTag = player;
        l.minimiert = minimiert;
        // Set beforehand so the test can see `FensterAnordnen` clears it; `FensterAnordnenAktiv`
        // must likewise be false once the call returns.
        l.DragSperre = true;
        FensterAnordnen(l);
        QCOMPARE((QList<int>{l.lstSongs.links, l.lstSongs.oben, l.lstSongs.breite, l.lstSongs.höhe}), liste);
        // The suggestion frame copies the list rectangle exactly, and the letter bar shares the
        // list's top.
        QCOMPARE(l.fraSuchVorschläge, l.lstSongs);  // liegt genau über der Liste
        QCOMPARE(l.fraLinks3.oben, playerOben);
        QCOMPARE(l.fraLinks5.oben, untenOben);
        QCOMPARE(l.fraLinks6Sichtbar, beschreibung == 1);
        QCOMPARE(l.fraSucheBuchstaben.oben, l.lstSongs.oben);
        QVERIFY(!l.DragSperre);
        QVERIFY(!l.FensterAnordnenAktiv);
        if (breite > 2160) {  // die Liste reicht bis zum Fensterrand, der Vorschlag hält 50 Twips Rand
            QCOMPARE(l.lstSongs.links + l.lstSongs.breite, breite);
            // The suggestion list's right edge plus 50 must equal the list width, so its
            // coordinates are relative to the frame.
            QCOMPARE(l.lstSuchVorschläge.links + l.lstSuchVorschläge.breite + 50, l.lstSongs.breite);
        }
    }

    void buchstabenleisteHinUndZurueck()
    {
        Hauptlayout l;
        l.innenBreite = 9000;
        l.innenHöhe = 7000;
        l.SchnellsucheZeigen = 1;
        FensterAnordnen(l);
        // The letter-bar shift must be idempotent: a second pass with the same flags still gives
        // 2535, not 2910.
        FensterAnordnen(l);  // ein zweites Anordnen rückt nicht noch einmal
        QCOMPARE(l.lstSongs.links, 2535);
        QVERIFY(l.fraSucheBuchstabenSichtbar);
        // Switching the bar off must restore left 2160 and width 6840 and hide the bar.
        l.SchnellsucheZeigen = 0;
        FensterAnordnen(l);
        QCOMPARE(l.lstSongs.links, 2160);
        QCOMPARE(l.lstSongs.breite, 6840);
        QVERIFY(!l.fraSucheBuchstabenSichtbar);
    }

    void bereicheEinklappen()
    {
        Hauptlayout l;
        l.innenBreite = 9000;
        l.innenHöhe = 7000;
        int auswahlAufrufe = 0;
        // The first click collapses `fraLinks2` to its header without calling the callback; only
        // expanding calls it.
        imgBildXP1_Click(l, [&] { ++auswahlAufrufe; });
        imgBildXP2_Click(l);
        QCOMPARE(l.fraLinks2.höhe, KopfHöhe);
        QCOMPARE(l.fraLinks4.höhe, KopfHöhe);
        // Both panels collapsed stack as two headers with a 100-twip gap, while the bottom links
        // stay anchored at height - 270.
        QCOMPARE(l.fraLinks4.oben, KopfHöhe + 100);  // zwei Kopfleisten mit 100 Twips dazwischen
        QCOMPARE(l.fraLinks5.oben, 7000 - 270);      // unten bleibt unten
        QVERIFY(!l.shpLinks2Sichtbar);
        QCOMPARE(auswahlAufrufe, 0);
        imgBildXP1_Click(l, [&] { ++auswahlAufrufe; });
        // Expanding restores height 1740, runs the callback once and shows the shape again;
        // `fraLinks4` then returns to `SuchbereichHöhe` at 1740 + 100.
        QCOMPARE(l.fraLinks2.höhe, 1740);
        QCOMPARE(auswahlAufrufe, 1);
        QVERIFY(l.shpLinks2Sichtbar);
        imgBildXP2_Click(l);
        QCOMPARE(l.fraLinks4.höhe, SuchbereichHöhe);
        QCOMPARE(l.fraLinks4.oben, 1740 + 100);
    }

    void statusTippen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titel");
        // The title grows two characters per tick until the count passes the length: "Hallo" gives
        // 2, 4, then 6 clamped to 5. The final tick restores the normal title "N".
        QTest::newRow("ungerade Länge") << "Hallo" << QStringList{"Ha", "Hall", "Hallo", "N"};
        // For "Hall" the count reaches 4 without passing it, so a third tick shows "Hall" again
        // before "N".
        QTest::newRow("gerade Länge") << "Hall" << QStringList{"Ha", "Hall", "Hall", "N"};
        // An empty text shows an empty title once, then "N".
        QTest::newRow("leer") << "" << QStringList{"", "N"};
    }
    void statusTippen()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titel);
        StatusTipper s;
        s.titel = QStringLiteral("alt");
        // A delay of 0 starts timer 1 directly but leaves the title alone until the first tick.
        s.StatusAnzeigen(text, 0, QStringLiteral("N"));
        QCOMPARE(s.titel, QStringLiteral("alt"));  // ohne Verzögerung bleibt der Titel bis zum ersten Schritt
        QVERIFY(s.timer1An);
        QStringList gesehen;
        QList<int> intervalle;
        // Capped at 10 ticks so a timer that never stops fails the comparison instead of looping
        // forever.
        for (int i = 0; i < 10 && s.timer1An; ++i) {
            // Records the interval in force before each tick, so the last entry is the hold time
            // before the normal title returns.
            intervalle << s.timer1Intervall;
            s.tmrTimer1_Timer(QStringLiteral("N"));
            gesehen << s.titel;
        }
        QCOMPARE(gesehen, titel);
        QCOMPARE(intervalle.last(), 2500);  // der letzte Schritt beendet das Halten
        QVERIFY(!s.timer1An);
    }

    void statusVerzoegerung()
    {
        StatusTipper s;
        // A positive delay shows the normal title at once and arms only timer 2 with that delay.
        // Timer 2's tick then hands over to timer 1.
        s.StatusAnzeigen(QStringLiteral("Eins"), 500, QStringLiteral("N"));
        QCOMPARE(s.titel, QStringLiteral("N"));
        QVERIFY(s.timer2An && !s.timer1An);
        QCOMPARE(s.timer2Intervall, 500);
        s.tmrTimer2_Timer();
        s.tmrTimer1_Timer(QStringLiteral("N"));
        QCOMPARE(s.titel, QStringLiteral("Ei"));
        // eine zweite Meldung schneidet die erste sofort ab
        s.StatusAnzeigen(QStringLiteral("Zwei"), 0, QStringLiteral("N"));
        s.tmrTimer1_Timer(QStringLiteral("N"));
        QCOMPARE(s.titel, QStringLiteral("Zw"));
        // negative Verzögerung: nur der normale Titel, beide Zeitgeber aus
        s.StatusAnzeigen(QStringLiteral("Drei"), -1, QStringLiteral("N"));
        QCOMPARE(s.titel, QStringLiteral("N"));
        QVERIFY(!s.timer1An && !s.timer2An);
    }

    void normalerTitel()
    {
        TestUmgebung t;
        t.p.einstellungen.strEinstellungenDateiname = QStringLiteral("/daten/a.kdx");
        // The title is the program name followed by " - " and the settings file path.
        QCOMPARE(NormalerTitel(t.p), QStringLiteral("tabulon 2.0 - /daten/a.kdx"));
    }

    void fortschrittStufen()
    {
        // Gesamt 200: "0%" bei 11, "50%" bei 101, "100%" bei 191.
        int stufe = 0;
        qint32 füllung = 0;
        QList<int> wechsel;
        int neuGezeichnet = 0;
        // Walks a job of 200 items against a bar width of 2085 twips. Each tick applies the new
        // fill only when `FortschrittFüllung` returns a value.
        for (int i = 1; i <= 200; ++i) {
            double prozent = 0;
            // Started as true so the test proves `FortschrittFüllung` actively clears the error
            // flag.
            bool fehler = true;
            if (const auto neu = FortschrittFüllung(i, 200, 2085, füllung, &prozent, &fehler)) {
                füllung = *neu;
                ++neuGezeichnet;
            }
            QVERIFY(!fehler);
            const int s = FortschrittStufe(prozent);
            if (s != stufe)
                wechsel << i;
            stufe = s;
        }
        QCOMPARE(wechsel, (QList<int>{11, 101, 191}));
        QVERIFY(füllung >= 2085 - 10 && füllung <= 2085);  // wächst nur in Schritten über 10 Twips
        // 2085 / 200 is about 10.4 twips per item, so redraws are throttled; the test accepts 90
        // to 120 redraws out of 200 ticks.
        QVERIFY2(neuGezeichnet >= 90 && neuGezeichnet <= 120, qPrintable(QString::number(neuGezeichnet)));  // etwa jeder zweite Schritt
        QVERIFY(FortschrittMarkeErreicht(1, 0) && !FortschrittMarkeErreicht(1, 1));
        bool fehler = false;
        // With a total of 0 no fill is returned and the error flag is set.
        QVERIFY(!FortschrittFüllung(5, 0, 2085, 0, nullptr, &fehler));
        QVERIFY(fehler);  // Gesamt 0 mit Balken beendet das Fenster
        // A count above the total clamps to the full width instead of overflowing the bar.
        QCOMPARE(*FortschrittFüllung(500, 200, 2085, 0, nullptr, nullptr), 2085);  // mehr als angekündigt: voll
    }

    // Each row gives the quit reaction setting, the unload reason, the window tag, the window
    // state and the dialog button. It then gives whether the window stays open and the first call
    // after saving columns.
    void schliessen_data()
    {
        QTest::addColumn<int>("reaktion");
        QTest::addColumn<int>("grund");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("minimiert");
        QTest::addColumn<bool>("sichtbar");
        QTest::addColumn<int>("dialogWahl");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<QString>("aktion");  // erster Aufruf nach "Spalten"
        QTest::newRow("0: Dialog, Abbrechen") << 0 << 0 << "" << false << true << 0 << true << "Dialog";
        QTest::newRow("0: Dialog, Minimieren") << 0 << 0 << "" << false << true << 1 << true << "Dialog";
        QTest::newRow("0: Dialog, Tray") << 0 << 0 << "" << false << true << 3 << true << "Dialog";
        QTest::newRow("0: Dialog, Beenden") << 0 << 0 << "" << false << true << 2 << false << "Dialog";
        // Reaction 0 skips the dialog when the window is minimised, hidden or tagged "1", or when
        // the reason is 2. A minimised window is first restored with "Normal".
        QTest::newRow("0: minimiert, ohne Dialog") << 0 << 0 << "" << true << true << 0 << false << "Normal";
        QTest::newRow("0: versteckt, ohne Dialog") << 0 << 0 << "" << false << false << 0 << false << "Platz";
        QTest::newRow("0: Ende gewählt") << 0 << 0 << "1" << false << true << 0 << false << "Platz";
        QTest::newRow("0: Systemende") << 0 << 2 << "" << false << true << 0 << false << "Platz";
        // Reaction 1 minimises unless already minimised; in that case it restores and quits.
        QTest::newRow("1: minimieren") << 1 << 0 << "" << false << true << 0 << true << "Minimieren";
        QTest::newRow("1: schon minimiert, beenden") << 1 << 0 << "" << true << true << 0 << false << "Normal";
        QTest::newRow("2: beenden") << 2 << 0 << "" << false << true << 0 << false << "Platz";
        // Reaction 3 hides to the tray unless the window is hidden or the reason is 3; in those
        // cases it quits.
        QTest::newRow("3: in den Tray") << 3 << 0 << "" << false << true << 0 << true << "Tray";
        QTest::newRow("3: versteckt, beenden") << 3 << 0 << "" << false << false << 0 << false << "Platz";
        QTest::newRow("3: Taskmanager") << 3 << 3 << "" << false << true << 0 << false << "Platz";
        QTest::newRow("7: beenden") << 7 << 0 << "" << false << true << 0 << false << "Platz";
    }
    void schliessen()
    {
        QFETCH(int, reaktion);
        QFETCH(int, grund);
        QFETCH(QString, tag);
        QFETCH(bool, minimiert);
        QFETCH(bool, sichtbar);
        QFETCH(int, dialogWahl);
        QFETCH(bool, offen);
        QFETCH(QString, aktion);
        TestUmgebung t;
        t.p.einstellungen.intEinstellungenBeendenReaktion = qint16(reaktion);
        t.p.hauptfenster.Tag = tag;
        SchließenAufzeichner f(t.p);
        f.minimiert = minimiert;
        f.sichtbar = sichtbar;
        f.dialogWahl = qint16(dialogWahl);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        // The return value is true when closing is cancelled and the window stays open.
        QCOMPARE(Form_QueryUnload(t.p, f, a, Entladegrund(grund)), offen);
        QCOMPARE(f.aufrufe.value(0), QStringLiteral("Spalten"));
        QCOMPARE(f.aufrufe.value(1), aktion);
        // With an unchanged index no save prompt may appear on any path.
        QCOMPARE(t.ui.meldungen.size(), 0);  // unveränderter Index: keine Frage
        if (offen) {
            QVERIFY(!f.aufrufe.contains(QStringLiteral("TrayAus")));
            QCOMPARE(t.p.hauptfenster.Tag, tag);
        } else {
            // A real close always ends with the tray icon removed and then the menus shut down.
            // The tag becomes "0", and the window width, volume and balance are stored from the
            // interface.
            QCOMPARE(f.aufrufe.mid(f.aufrufe.size() - 2), (QStringList{"TrayAus", "MenüsBeenden"}));
            QCOMPARE(t.p.hauptfenster.Tag, QStringLiteral("0"));
            QCOMPARE(t.p.einstellungen.lngEinstellungenFensterWidth, 9000);
            QCOMPARE(t.p.einstellungen.intEinstellungenWinampLautstärke, qint16(200));
            QCOMPARE(t.p.einstellungen.intEinstellungenWinampBalance, qint16(-20));
        }
    }

    void beendenDialogImmer_data()
    {
        QTest::addColumn<int>("knopf");
        QTest::addColumn<bool>("immer");
        QTest::addColumn<int>("reaktion");
        // Cancel never becomes a permanent choice, so the reaction stays 5 even with "always"
        // checked.
        QTest::newRow("Abbrechen mit Immer: bleibt") << 0 << true << 5;
        QTest::newRow("Minimieren mit Immer") << 1 << true << 1;
        // Without "always" the reaction is expected to be 0, while `BeendenWahl` still records the
        // button.
        QTest::newRow("Tray ohne Immer") << 3 << false << 0;
        QTest::newRow("Beenden mit Immer") << 2 << true << 2;
    }
    void beendenDialogImmer()
    {
        QFETCH(int, knopf);
        QFETCH(bool, immer);
        QFETCH(int, reaktion);
        TestUmgebung t;
        t.p.einstellungen.intEinstellungenBeendenReaktion = 5;
        BeendenKnopfGedrückt(t.p, BeendenKnopf(knopf), immer);
        QCOMPARE(t.p.hauptfenster.BeendenWahl, qint16(knopf));
        QCOMPARE(t.p.einstellungen.intEinstellungenBeendenReaktion, qint16(reaktion));
    }

    void speicherFrage_data()
    {
        QTest::addColumn<int>("automatisch");
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<bool>("gespeichert");
        // Automatic saving writes the index without asking. Ja saves and closes, Nein closes
        // without saving, and Abbrechen keeps the window open unsaved.
        QTest::newRow("automatisch, ohne Frage") << 1 << QList<int>{} << false << true;
        QTest::newRow("Ja") << 0 << QList<int>{int(Antwort::Ja)} << false << true;
        QTest::newRow("Nein") << 0 << QList<int>{int(Antwort::Nein)} << false << false;
        QTest::newRow("Abbrechen") << 0 << QList<int>{int(Antwort::Abbrechen)} << true << false;
    }
    void speicherFrage()
    {
        QFETCH(int, automatisch);
        QFETCH(QList<int>, antworten);
        QFETCH(bool, offen);
        QFETCH(bool, gespeichert);
        TestUmgebung t;
        // Reaction 2 quits directly, so the only message possible is the save prompt.
        t.p.einstellungen.intEinstellungenBeendenReaktion = 2;
        t.p.einstellungen.intEinstellungenDateiAutomatischSpeichern = qint16(automatisch);
        const QString pfad = t.pfad(QStringLiteral("index.kdx"));
        geänderterIndex(t, pfad);
        for (int a : antworten)
            t.ui.antworten.push_back(Antwort(a));
        SchließenAufzeichner f(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        QCOMPARE(Form_QueryUnload(t.p, f, a, Entladegrund::Schließfeld), offen);
        QCOMPARE(t.ui.meldungsTexte(), automatisch ? QStringList() : QStringList{SpeicherFrage});
        if (!automatisch) {
            QCOMPARE(t.ui.meldungen[0].symbol, MeldungsSymbol::Frage);
            QCOMPARE(t.ui.meldungen[0].knöpfe, MeldungsKnöpfe::JaNeinAbbrechen);
        }
        QCOMPARE(QFile::exists(pfad), gespeichert);
        QCOMPARE(f.aufrufe.contains(QStringLiteral("TrayAus")), !offen);
        // `unerwarteteFragen` must stay 0.
        QCOMPARE(t.ui.unerwarteteFragen, 0);
    }

    void speichernScheitert_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("offen");
        QTest::newRow("Nein: bleibt offen") << int(Antwort::Nein) << true;
        QTest::newRow("Ja: trotzdem beenden") << int(Antwort::Ja) << false;
    }
    void speichernScheitert()
    {
        QFETCH(int, antwort);
        QFETCH(bool, offen);
        TestUmgebung t;
        t.p.einstellungen.intEinstellungenBeendenReaktion = 2;
        t.p.einstellungen.intEinstellungenDateiAutomatischSpeichern = 1;
        // The parent folder does not exist, so saving fails and the failure path is taken.
        geänderterIndex(t, t.pfad(QStringLiteral("fehlt/index.kdx")));  // der Ordner fehlt
        SchließenAufzeichner f(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        // was das Speichern selbst meldet, bestätigen; dann die Frage
        t.ui.antworten = {Antwort::Ok, Antwort(antwort)};
        const bool ergebnis = Form_QueryUnload(t.p, f, a, Entladegrund::Schließfeld);
        const QString frage = QStringLiteral("Beim Speichern ist ein Fehler aufgetreten.\n\nMöchten Sie dieses Programm "
                                             "trotzdem beenden und nicht gespeicherte Änderungen verwerfen?");
        QVERIFY2(t.ui.meldungsTexte().contains(frage), qPrintable(t.ui.meldungsTexte().join("|")));
        const auto& m = t.ui.meldungen[t.ui.meldungsTexte().indexOf(frage)];
        QCOMPARE(m.symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(m.knöpfe, MeldungsKnöpfe::JaNein);
        // The question uses an exclamation icon with Yes/No and default button 2. Answering Nein
        // keeps the window open; Ja discards the changes and quits.
        QCOMPARE(m.standardKnopf, 2);
        QCOMPARE(ergebnis, offen);
        QCOMPARE(f.aufrufe.contains(QStringLiteral("TrayAus")), !offen);
    }

    void fehlerInEinemSchrittVerliertNichts()
    {
        TestUmgebung t;
        t.p.einstellungen.intEinstellungenBeendenReaktion = 2;
        t.p.einstellungen.intEinstellungenDateiAutomatischSpeichern = 0;
        t.ui.antworten = {Antwort::Ja};
        const QString pfad = t.pfad(QStringLiteral("index.kdx"));
        geänderterIndex(t, pfad);
        // Each named step throws once in turn; closing must still save the index, clear the change
        // flag and remove the tray icon.
        for (const char* schritt : {"Spalten", "Platz", "DoEvents"}) {
            SchließenAufzeichner f(t.p);
            f.wirft = QString::fromUtf8(schritt);
            // Reset per round because the previous round's save cleared the flag and used up the
            // queued answer.
            t.p.index.IndexGeändert = true;
            t.ui.antworten = {Antwort::Ja};
            IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
            QVERIFY(!Form_QueryUnload(t.p, f, a, Entladegrund::Schließfeld));
            QVERIFY(QFile::exists(pfad));
            QVERIFY(!t.p.index.IndexGeändert);
            QVERIFY(f.aufrufe.contains(QStringLiteral("TrayAus")));
            // Removed so the next round's existence check proves that round saved again.
            QFile::remove(pfad);
        }
    }

    // Die Punkte des Untermenüs "Suche", Wort für Wort.
    void sucheUntermenue()
    {
        QStringList texte;
        // Collects the entries whose parent is the song context "Suche" submenu, in table order;
        // "-" is a separator entry.
        for (const MenüPunkt& m : MenüTabelle())
            if (m.elternSchlüssel == u"mnu_songkontext")
                texte << m.text;
        QCOMPARE(texte, (QStringList{"Suche alles mit diesem Titel", "Suche alles von diesem Interpreten",
                                     "Suche alles von diesem Album", "Suche alles aus diesem Ordner",
                                     "Suche alles mit diesem Namen", "-", "Suche im Internet..."}));
    }

    void kontextMenues_data()
    {
        QTest::addColumn<bool>("nurName");
        QTest::addColumn<int>("anzahl");
        // The first field of `TAG_Gelesen` on entry 2; 1 enables the title, album and artist
        // items, while 2 does not.
        QTest::addColumn<int>("tag");  // ID3v1-Zustand des ersten gewählten Eintrags
        QTest::addColumn<QStringList>("an");
        // With `nurName` set and a selection, only search-by-name and the two range selections are
        // enabled.
        QTest::newRow("nur Name, mit Auswahl") << true << 2 << 1
                                               << QStringList{"mnu_song_mitdiesemnamen", "mnu_wähleabhier", "mnu_wählebishier"};
        QTest::newRow("keine Auswahl") << false << 0 << 1 << QStringList{};
        QTest::newRow("Auswahl ohne Tag") << false << 1 << 2
                                          << QStringList{"mnu_song_allesongsimordner", "mnu_song_zwischenablage",
                                                         "mnu_song_InfosInternet", "mnu_wähle_Ordner",
                                                         "mnu_wähleabhier", "mnu_wählebishier"};
        QTest::newRow("Auswahl mit Tag")
            << false << 3 << 1
            << QStringList{"mnu_song_allesongsmittitel", "mnu_song_allesongsvonalbum", "mnu_song_allesongsvoninterpret",
                           "mnu_wähle_Album", "mnu_wähle_Titel", "mnu_wähle_Interpret", "mnu_song_allesongsimordner",
                           "mnu_song_zwischenablage", "mnu_song_InfosInternet", "mnu_wähle_Ordner",
                           "mnu_wähleabhier", "mnu_wählebishier"};
    }
    void kontextMenues()
    {
        QFETCH(bool, nurName);
        QFETCH(int, anzahl);
        QFETCH(int, tag);
        QFETCH(QStringList, an);
        TestUmgebung t;
        IndexFelderDimensionieren(t.p.index, 2, false);
        t.p.index.IndexAnzahl = 2;
        t.p.index.IndexEintrag[2].TAG_Gelesen = {quint8(tag), 2, 0};
        auto& h = t.p.hauptfenster;
        h.AuswahlAnzahl = anzahl;
        // An empty selection uses a one-element `Feld` so `AuswahlEinträge` is never left
        // undimensioned.
        h.AuswahlEinträge = anzahl > 0 ? Feld<qint32>{2, 1, 1} : Feld<qint32>{0};
        // der Endzustand jedes Menüpunkts nach allen Schritten
        QMap<QString, bool> zustand;
        // `KontextMenüZustände` may set one key several times; the map keeps the last value, which
        // is the state the menu ends with.
        for (const auto& [schlüssel, wert] : KontextMenüZustände(t.p, nurName))
            zustand[schlüssel] = wert;
        // Exactly 13 distinct menu items are controlled.
        QCOMPARE(zustand.size(), 13);
        QStringList aktiv;
        for (auto it = zustand.begin(); it != zustand.end(); ++it)
            if (it.value())
                aktiv << it.key();
        // `QMap` yields keys sorted, so the expected list is sorted the same way before comparing.
        an.sort();
        QCOMPARE(aktiv, an);
        // Every controlled key must exist in the menu table, so a typo in a key name fails here.
        for (const auto& [schlüssel, _] : KontextMenüZustände(t.p, nurName))
            QVERIFY2(std::any_of(MenüTabelle().begin(), MenüTabelle().end(),
                                 [&](const MenüPunkt& m) { return m.schlüssel == schlüssel; }),
                     qPrintable(schlüssel));
    }

    void menuebaum()
    {
        const auto& t = MenüTabelle();
        QSet<QString> schlüssel;
        QSet<QString> symbole;
        for (const auto& m : t) {
            QVERIFY2(!schlüssel.contains(m.schlüssel), qPrintable(m.schlüssel));
            // The parent check runs before the current key is inserted, so every parent must come
            // earlier in the table than its children.
            QVERIFY2(m.elternSchlüssel.isEmpty() || schlüssel.contains(m.elternSchlüssel), qPrintable(m.schlüssel));
            schlüssel.insert(m.schlüssel);
            if (!m.symbol.isEmpty()) {
                QVERIFY2(SymbolSchlüssel().contains(m.symbol), qPrintable(m.symbol));
                symbole.insert(m.symbol);
            }
        }
        // Of the 21 known symbol keys, 19 are used by menu entries.
        QCOMPARE(SymbolSchlüssel().size(), 21);
        QCOMPARE(symbole.size(), 19);  // alle außer "cd" und "ereignis"
        // Indexed menu items are stored with their index in the key, such as "(10)".
        QVERIFY(schlüssel.contains(QStringLiteral("mnu_kontext_indexfelder_qualität_ändern(10)")));
        QVERIFY(schlüssel.contains(QStringLiteral("mnu_Buchstabensuche_Auswahl(5)")));
    }

    void tippsBlaettern()
    {
        // Tips are numbered 1 to 26 and wrap both ways: forward from 26 gives 1, back from 1 gives
        // 26, and back from 0 also gives 26.
        QCOMPARE(TippVor(26, 26), 1);
        QCOMPARE(TippVor(3, 26), 4);
        QCOMPARE(TippZurück(1, 26), 26);
        QCOMPARE(TippZurück(0, 26), 26);
        QCOMPARE(TippZurück(5, 26), 4);
        // The next start tip advances by one and wraps from 26 to 1.
        QCOMPARE(NächsterStartTipp(25, 26), 26);
        QCOMPARE(NächsterStartTipp(26, 26), 1);
    }

    void infoAufrollen()
    {
        qint32 h = 2200;
        int schritte = 0;
        // `schritte` also counts the final call, the one that returns `weiter` false.
        for (bool weiter = true; weiter; ++schritte) {
            const auto s = InfoAufrollen(h, 5160);
            h = s.höhe;
            weiter = s.weiter;
        }
        QCOMPARE(h, 5160);  // der letzte Schritt setzt genau die volle Höhe
        // Growing from 2200 to 5160 must take exactly 30 calls.
        QCOMPARE(schritte, 30);
    }

    void sperreUmschalten_data()
    {
        QTest::addColumn<QString>("kennwort");
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("umschalt");
        QTest::addColumn<bool>("sperrt");
        // Key 80 locks whenever the modifier value has bit 2 set (2 or 3), and only when a
        // password exists.
        QTest::newRow("Strg+P") << "geheim" << 80 << 2 << true;
        QTest::newRow("Strg+Umschalt+P") << "geheim" << 80 << 3 << true;
        QTest::newRow("P ohne Strg") << "geheim" << 80 << 0 << false;
        QTest::newRow("Strg+O") << "geheim" << 79 << 2 << false;
        QTest::newRow("ohne Kennwort") << "" << 80 << 2 << false;
    }
    void sperreUmschalten()
    {
        QFETCH(QString, kennwort);
        QFETCH(int, taste);
        QFETCH(int, umschalt);
        QFETCH(bool, sperrt);
        TestUmgebung t;
        SperrePasswortSetzen(t.p.einstellungen, kennwort);
        int gezeigt = 0;
        // The callback shows the lock window and must run only after `intEinstellungenSperreAktiv`
        // is already stored as 1.
        SperreUmschalten(t.p, true, taste, umschalt, [&] {
            ++gezeigt;
            // schon gespeichert, bevor das Fenster erscheint
            QCOMPARE(t.p.einstellungen.intEinstellungenSperreAktiv, qint16(1));
        });
        QCOMPARE(gezeigt, sperrt ? 1 : 0);
        QCOMPARE(t.p.einstellungen.intEinstellungenSperreAktiv, qint16(sperrt ? 1 : 0));
        // Unlocking passes an empty callback and must reset the stored flag to 0 whatever the
        // earlier row did.
        SperreUmschalten(t.p, false, 0, 0, {});
        QCOMPARE(t.p.einstellungen.intEinstellungenSperreAktiv, qint16(0));
    }
};

// Runs the test without a GUI application. The `.moc` include is needed because the `Q_OBJECT`
// class is defined in this `.cpp` file.
QTEST_GUILESS_MAIN(tst_Hauptfenster)
#include "tst_Hauptfenster.moc"
