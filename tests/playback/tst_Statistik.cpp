// Die Abspielstatistik nach dem Titel des Players: wann ein Titel zählt, welche
// Einträge zu ihm passen, und dass ein leeres Wort nie passt.
#include "playback/PlayerZustand.h"
#include "playback/Statistik.h"
#include "search/SuchIndex.h"
#include "support/TestUmgebung.h"
#include "common/Einstellungen.h"
#include "common/IndexEintrag.h"

#include <QTest>

// Each test builds a fresh environment with Umgebung, appends index entries, then drives title
// detection with Takt. All timing is given as seconds added between calls, so elapsed times are
// sums of those deltas.
class tst_Statistik : public QObject {
    Q_OBJECT

    // Ein Takt der Abfrage, sekunden nach dem letzten, mit dem Titel des Players.
    static void Takt(TestUmgebung& t, qint64 sekunden, const QString& titel)
    {
        // The clock moves before the call. So Takt(…, 0, …), then 30, then 1 puts the third call
        // 31 s after the first.
        t.uhr.vorstellen(sekunden);
        // The detection call must report success on every tick, even for an empty title or a title
        // that matches nothing; the erkennen rows expecting no match still pass here.
        QVERIFY(WinampDateiErkennen(t.p, titel, t.uhr.jetzt()));
    }

    // Statistics are switched on (1) because the tests check counting; ausgeschaltetZaehltNie sets
    // it back to 0 itself.
    static std::unique_ptr<TestUmgebung> Umgebung()
    {
        auto t = std::make_unique<TestUmgebung>();
        t->p.einstellungen.intEinstellungenAbspielStatistikSpeichern = 1;
        return t;
    }

    // eintrag is the index value returned by LiedAnhängen or EintragAnhängen; the count is read
    // straight from that index entry.
    static qint32 Anzahl(const TestUmgebung& t, qint32 eintrag)
    {
        return t.p.index.IndexEintrag[eintrag].Datei_AngefordertAnzahl;
    }

private slots:
    // The threshold is strictly more than 30 s. At exactly 30 s nothing changes; at 31 s the entry
    // counts once and gets the time of that tick.
    void zaehltErstNachMehrAlsDreissigSekunden()
    {
        auto t = Umgebung();
        const qint32 lied = LiedAnhängen(t->p, QStringLiteral("/m/a.mp3"), QStringLiteral("Artist"), QStringLiteral("Song"));
        Takt(*t, 0, QStringLiteral("Artist - Song"));
        Takt(*t, 30, QStringLiteral("Artist - Song"));
        // After exactly 30 s the count, the status messages and the changed flag are all
        // untouched.
        QCOMPARE(Anzahl(*t, lied), 0);
        QVERIFY(t->ui.statusMeldungen.isEmpty());
        QVERIFY(!t->p.index.IndexGeändert);

        // One more second, 31 s in total, crosses the threshold.
        Takt(*t, 1, QStringLiteral("Artist - Song"));
        QCOMPARE(Anzahl(*t, lied), 1);
        // Die Zeit des Takts, der auswertet (24.12.2003 10:00:00 + 31 s).
        QCOMPARE(QString(t->p.index.IndexEintrag[lied].Datei_AngefordertGespieltAm), QStringLiteral("24.12.2003 10:00:31"));
        // The changed flag marks that the index must be written again.
        QVERIFY(t->p.index.IndexGeändert);
        QVERIFY(t->p.player.TitelErkannt);
        QCOMPARE(t->ui.statusMeldungen, QStringList{"Die derzeit abgespielte Datei wurde 1 Mal erkannt"});

        // Derselbe Titel zählt nur einmal …
        Takt(*t, 60, QStringLiteral("Artist - Song"));
        // Sixty more seconds on the same title add nothing, because a title that has already
        // counted stays counted.
        QCOMPARE(Anzahl(*t, lied), 1);
        // … bis der Player dazwischen stoppt: dann beginnt die Zeit neu.
        Takt(*t, 1, QString());
        // An empty title stands for a stopped player. It restarts the timing, so the same title
        // must again run past 30 s.
        Takt(*t, 1, QStringLiteral("Artist - Song"));
        Takt(*t, 30, QStringLiteral("Artist - Song"));
        // Only 30 s have passed since the restart, so the count is still 1.
        QCOMPARE(Anzahl(*t, lied), 1);
        Takt(*t, 1, QStringLiteral("Artist - Song"));
        // At 31 s after the restart the second play counts.
        QCOMPARE(Anzahl(*t, lied), 2);
    }

    // Wartet ein Speichern des Index auf die Sperre seines Ordners, laufen
    // die Takte weiter; der Titel zählt aber erst im Takt danach, nie in den
    // Index, den das Speichern eben schrieb.
    void zaehltNichtWaehrendEinSpeichernWartet()
    {
        auto t = Umgebung();
        const qint32 lied = LiedAnhängen(t->p, QStringLiteral("/m/a.mp3"), QStringLiteral("Artist"), QStringLiteral("Song"));
        Takt(*t, 0, QStringLiteral("Artist - Song"));
        // This flag simulates a save in progress. Ticks at 31 s and 36 s must neither count nor
        // mark the index changed.
        t->p.index.IndexWirdGespeichert = true;
        Takt(*t, 31, QStringLiteral("Artist - Song"));
        Takt(*t, 5, QStringLiteral("Artist - Song"));
        QCOMPARE(Anzahl(*t, lied), 0);
        QVERIFY(!t->p.index.IndexGeändert);
        QVERIFY(t->ui.statusMeldungen.isEmpty());
        // Once the flag is cleared, the next tick at 37 s counts at once. The elapsed time kept
        // running while the save waited.
        t->p.index.IndexWirdGespeichert = false;
        Takt(*t, 1, QStringLiteral("Artist - Song"));
        QCOMPARE(Anzahl(*t, lied), 1);
        QVERIFY(t->p.index.IndexGeändert);
    }

    // The title alternates every 20 s over 12 ticks (240 s). Neither title stays in the player
    // longer than 20 s, so the 30 s threshold is never crossed.
    void wechselAlleZwanzigSekundenZaehltNichts()
    {
        auto t = Umgebung();
        const qint32 a = LiedAnhängen(t->p, QStringLiteral("/m/a.mp3"), QStringLiteral("A"), QStringLiteral("Eins"));
        const qint32 b = LiedAnhängen(t->p, QStringLiteral("/m/b.mp3"), QStringLiteral("B"), QStringLiteral("Zwei"));
        for (int i = 0; i < 12; ++i)
            Takt(*t, 20, i % 2 ? QStringLiteral("A - Eins") : QStringLiteral("B - Zwei"));
        QCOMPARE(Anzahl(*t, a), 0);
        QCOMPARE(Anzahl(*t, b), 0);
        QVERIFY(t->ui.statusMeldungen.isEmpty());
    }

    // Each row pairs a player title with one entry's tags and path. v1 and v2 hold artist then
    // title, and an empty list means that tag was not read. erkannt is whether that entry should
    // count.
    void erkennen_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QStringList>("v1");  // Interpret, Titel; leer: kein ID3v1-Tag
        QTest::addColumn<QStringList>("v2");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<bool>("erkannt");
        const QStringList ohne;
        // Matching is by whole word: "Song" is a word in "Song (Live)", while the next row's
        // "Songs" is not.
        QTest::newRow("Titelteil als Wort im Titel") << "Artist - Song" << QStringList{"Artist", "Song (Live)"} << ohne
                                                   << "/m/x.mp3" << true;
        QTest::newRow("kein ganzes Wort") << "Artist - Song" << QStringList{"Artist", "Songs"} << ohne << "/m/x.mp3"
                                          << false;
        // The two tags match in opposite directions. For ID3v1 the tag artist "Artist" must lie in
        // the player's artist part "The Artist". For ID3v2 the player's part must lie in the tag
        // artist, so "The Artist" in "Artist" fails and "Artist" in "The Artist" succeeds.
        QTest::newRow("ID3v1-Interpret im Interpretenteil")
            << "The Artist - Song" << QStringList{"Artist", "Song"} << ohne << "/m/x.mp3" << true;
        QTest::newRow("ID3v2: Interpretenteil im Interpreten, nicht umgekehrt")
            << "The Artist - Song" << ohne << QStringList{"Artist", "Song"} << "/m/x.mp3" << false;
        QTest::newRow("ID3v2-Paar") << "Artist - Song" << ohne << QStringList{"The Artist", "Song"} << "/m/x.mp3"
                                    << true;
        // Without a dash the whole title is looked for in the file name. With a dash both parts
        // may appear in any order, as "Lied" and "Band" do in "01 Lied von Band".
        QTest::newRow("ohne Strich der Dateiname") << "Intro" << ohne << ohne << "/musik/Intro.mp3" << true;
        QTest::newRow("beide Teile im Dateinamen")
            << "Band - Lied" << ohne << ohne << "/musik/01 Lied von Band.mp3" << true;
        // Ein leeres Wort passte vor jedem Namen, der mit einem Nicht-Wortzeichen beginnt.
        QTest::newRow("gestoppt: leerer Titel") << "" << ohne << ohne << "/musik/[Live] Mix.mp3" << false;
        // "Song - " leaves an empty title part facing the tag title "(Live)", which starts with a
        // non-word character.
        QTest::newRow("leerer Titelteil gegen Tag")
            << "Song - " << QStringList{"Song", "(Live)"} << ohne << "/m/x.mp3" << false;
        QTest::newRow("leerer Titelteil gegen Dateinamen") << "Intro - " << ohne << ohne << "/m/-Intro-.mp3" << false;
        // Here the tag's artist is empty while the player's artist part is "(Remix)".
        QTest::newRow("leerer Interpret im Tag")
            << "(Remix) - Song" << QStringList{"", "Song"} << ohne << "/m/x.mp3" << false;
    }
    // Two ticks 31 s apart with the row's title. Then the test checks only the target entry's
    // count, the recognized flag, the changed flag and exactly one status message, which reads
    // "nicht erkannt" on a miss.
    void erkennen()
    {
        QFETCH(QString, titel);
        QFETCH(QStringList, v1);
        QFETCH(QStringList, v2);
        QFETCH(QString, pfad);
        QFETCH(bool, erkannt);
        auto t = Umgebung();
        // Ein Eintrag, der nie passt, davor: gezählt wird nur der richtige.
        const qint32 anderer = LiedAnhängen(t->p, QStringLiteral("/m/fremd.mp3"), QStringLiteral("Fremd"), QStringLiteral("Nichts"));
        // Each tag's fields are filled only together with its TAG_Gelesen flag. So a row with an
        // empty list tests an entry whose tag was not read.
        const qint32 lied = EintragAnhängen(t->p, pfad, [&](IndexEintrag& e) {
            if (!v1.isEmpty()) {
                e.TAG_Gelesen[0] = 1;
                e.Tag_ID3v1_Interpret = v1[0];
                e.Tag_ID3v1_Titel = v1[1];
            }
            if (!v2.isEmpty()) {
                e.TAG_Gelesen[1] = 1;
                e.Tag_ID3v2_TPE1 = v2[0];
                e.Tag_ID3v2_TIT2 = v2[1];
            }
        });
        Takt(*t, 0, titel);
        Takt(*t, 31, titel);
        QCOMPARE(Anzahl(*t, lied), erkannt ? 1 : 0);
        // The decoy "Fremd - Nichts" must stay at 0 in every row.
        QCOMPARE(Anzahl(*t, anderer), 0);
        QCOMPARE(t->p.player.TitelErkannt, erkannt);
        QCOMPARE(t->p.index.IndexGeändert, erkannt);
        QCOMPARE(t->ui.statusMeldungen, QStringList{erkannt ? "Die derzeit abgespielte Datei wurde 1 Mal erkannt"
                                                            : "Die derzeit abgespielte Datei wurde nicht erkannt"});
    }

    // Three entries with identical tags all match. Each gains one play whatever its previous count
    // (7 becomes 8), and the message reports 3.
    void alleGleichenEintraegeZaehlen()
    {
        auto t = Umgebung();
        for (int i = 1; i <= 3; ++i)
            LiedAnhängen(t->p, QStringLiteral("/m/%1.mp3").arg(i), QStringLiteral("Artist"), QStringLiteral("Song"));
        t->p.index.IndexEintrag[2].Datei_AngefordertAnzahl = 7;
        Takt(*t, 0, QStringLiteral("Artist - Song"));
        // 45 s is well past the threshold.
        Takt(*t, 45, QStringLiteral("Artist - Song"));
        QCOMPARE(Anzahl(*t, 1), 1);
        QCOMPARE(Anzahl(*t, 2), 8);
        QCOMPARE(Anzahl(*t, 3), 1);
        QCOMPARE(t->ui.statusMeldungen, QStringList{"Die derzeit abgespielte Datei wurde 3 Mal erkannt"});
    }

    void beideTeileImDateinamenNurFuerDenErsten()
    {
        auto t = Umgebung();
        const qint32 a = EintragAnhängen(t->p, QStringLiteral("/m/Band Lied 1.mp3"));
        const qint32 b = EintragAnhängen(t->p, QStringLiteral("/m/Band Lied 2.mp3"));
        // Two names hold both parts but not the whole title; the third holds "Band - Lied" itself.
        const qint32 ganz = EintragAnhängen(t->p, QStringLiteral("/m/Band - Lied.mp3"));
        Takt(*t, 0, QStringLiteral("Band - Lied"));
        Takt(*t, 31, QStringLiteral("Band - Lied"));
        // Der erste Name mit beiden Teilen zählt; danach zählt nur noch der ganze Titel.
        QCOMPARE(Anzahl(*t, a), 1);
        QCOMPARE(Anzahl(*t, b), 0);
        QCOMPARE(Anzahl(*t, ganz), 1);
    }

    // With the setting at 0 nothing counts even after 60 s. A recognized flag set beforehand is
    // cleared, and no message appears.
    void ausgeschaltetZaehltNie()
    {
        auto t = Umgebung();
        t->p.einstellungen.intEinstellungenAbspielStatistikSpeichern = 0;
        t->p.player.TitelErkannt = true;
        const qint32 lied = LiedAnhängen(t->p, QStringLiteral("/m/a.mp3"), QStringLiteral("Artist"), QStringLiteral("Song"));
        Takt(*t, 0, QStringLiteral("Artist - Song"));
        Takt(*t, 60, QStringLiteral("Artist - Song"));
        QCOMPARE(Anzahl(*t, lied), 0);
        QVERIFY(!t->p.player.TitelErkannt);
        QVERIFY(t->ui.statusMeldungen.isEmpty());
    }

    void nachDemLadenZaehltDerLaufendeTitelNeu()
    {
        auto t = Umgebung();
        const qint32 lied = LiedAnhängen(t->p, QStringLiteral("/m/a.mp3"), QStringLiteral("Artist"), QStringLiteral("Song"));
        Takt(*t, 0, QStringLiteral("Artist - Song"));
        Takt(*t, 31, QStringLiteral("Artist - Song"));
        QCOMPARE(Anzahl(*t, lied), 1);
        // Clearing the record that the running title was counted lets the very next tick, 1 s
        // later, count it again without a new 31 s wait.
        PlayerTitelGezähltLöschen(t->p.player);
        Takt(*t, 1, QStringLiteral("Artist - Song"));
        QCOMPARE(Anzahl(*t, lied), 2);
    }
};

// The GUI-less main is enough here because no widget is created.
QTEST_GUILESS_MAIN(tst_Statistik)
#include "tst_Statistik.moc"
