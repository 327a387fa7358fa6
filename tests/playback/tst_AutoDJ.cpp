// Die Auswahl des AutoDJ ohne Fenster: Durchschnitt, Genres, Auslass-Zeit,
// Mischen, Gewichtung und der Schnitt bei der gewünschten Anzahl, mit fester
// Uhr und festgelegtem Zufall.
#include "../search/SuchIndex.h"
#include "common/Einstellungen.h"
#include "playback/AutoDJ.h"
#include "platform/DeutschesFormat.h"
#include "platform/Zufallsquelle.h"
#include "support/TestUmgebung.h"

#include <QtTest>

namespace {

// Liefert die vorgegebenen Zahlen der Reihe nach (und von vorn) und zählt, wie oft gezogen wurde.
class FolgeZufall final : public Zufallsquelle {
public:
    explicit FolgeZufall(QList<double> werte) : werte_(std::move(werte)) {}
    // Each draw returns the value at position gezogen modulo the list length and then counts up. A
    // one-element list such as {0.0} therefore gives the same number on every draw, while gezogen
    // still records each one.
    double zahl() override { return werte_.at(gezogen++ % werte_.size()); }
    // Public so that tests can check how many random numbers the code under test consumed, for
    // example 4 for a shuffle of four places.
    int gezogen = 0;

private:
    QList<double> werte_;
};

// Wie der AutoDJ ein Abspieldatum las, bevor er seine Ziffern selbst las.
std::optional<AutoDJWanduhr> AlterLeser(QString text)
{
    // DatumZeitLesen serves as the reference reader here. Pipes become slashes first, so texts
    // that use '|' as a separator are still comparable with AutoDJDatumLeser.
    text.replace(QLatin1Char('|'), QLatin1Char('/'));
    // A rejected text gives nullopt. Otherwise only the date and the wall-clock time are kept, so
    // the comparison with AutoDJDatumLeser::lesen is on wall time alone.
    const std::optional<QDateTime> zeit = DatumZeitLesen(text);
    if (!zeit)
        return std::nullopt;
    return AutoDJWanduhr{zeit->date(), zeit->time()};
}

// Der Zufallswert, der den Faktor f (1 bis 4) ergibt.
double FürFaktor(int f)
{
    // f=1 gives 0.0, f=2 gives 0.25, f=3 gives 0.5 and f=4 gives 0.75. Each is the lower edge of
    // the f-th quarter of [0,1).
    return (f - 1) / 4.0;
}

// One test song. It names its genres as texts, its request count and its last-played text, all
// written into the index entry by LiedAnhängen.
struct Lied {
    QString genreV1;  // ein Name der Genre-Tabelle oder leer (kein ID3v1-Tag)
    // When this is empty, the ID3v2 tag is not marked as read and TCON stays unset.
    QString genreV2;
    // Stored as Datei_AngefordertAnzahl. Zero means the entry does not count towards the average.
    qint32 anzahl = 0;
    // Stored verbatim, so unreadable texts such as "gestern" reach the AutoDJ unchanged.
    QString gespieltAm;
};

// Appends /musik/<titel>.mp3 with ID3v1 artist "Band" and title titel, and returns the entry
// number that EintragAnhängen hands back.
qint32 LiedAnhängen(Programm& p, const Lied& l, const QString& titel = {})
{
    // Loads the test constants on first use, so the genre table exists for the name lookup below.
    if (p.konstanten.GenreNamen.leer())
        p.konstanten = TestKonstanten();
    // The table is searched at indexes 1 to size(). A match at index i is stored as code i-1, so
    // the name at index 1 becomes genre byte 0. The last match wins, and -1 remains when no name
    // equals genreV1.
    const qint32 code = qint32(p.konstanten.GenreNamen.size());
    qint32 genreCode = -1;
    for (qint32 i = 1; i <= code; ++i)
        if (p.konstanten.GenreNamen[i] == l.genreV1)
            genreCode = i - 1;
    return EintragAnhängen(p, "/musik/" + titel + ".mp3", [&](IndexEintrag& e) {
        // State 1 marks the ID3v1 tag as read, which the genre comparison needs.
        e.TAG_Gelesen[0] = 1;
        e.Tag_ID3v1_Interpret = QStringLiteral("Band");
        e.Tag_ID3v1_Titel = titel;
        // The genre is one character whose code is the genre number. When no name matched, the
        // character 255 is stored instead.
        e.Tag_ID3v1_Genre = genreCode >= 0 ? QString(QChar(genreCode)) : QString(QChar(255));
        // ID3v2 is marked as read only when a TCON text is given, so songs without genreV2 carry
        // ID3v1 data alone.
        if (!l.genreV2.isEmpty()) {
            e.TAG_Gelesen[1] = 1;
            e.Tag_ID3v2_TCON = l.genreV2;
        }
        e.Datei_AngefordertAnzahl = l.anzahl;
        e.Datei_AngefordertGespieltAm = l.gespieltAm;
    });
}

// Builds the dialog inputs as texts, just as the form fields supply them. The defaults are a
// maximum of "1000", an empty skip time (no skipping) and unit position 2, which the auslassen
// rows use for days.
AutoDJEingaben Eingaben(QStringList genres, QString maximum = QStringLiteral("1000"), QString zeit = {},
                        int einheit = 2)
{
    AutoDJEingaben e;
    e.genres = std::move(genres);
    e.maximum = std::move(maximum);
    e.zeit = std::move(zeit);
    e.zeiteinheit = einheit;
    return e;
}

// Sorts a copy ascending. The shuffle order depends on the seed, but the set of candidates does
// not.
QList<qint32> Sortiert(QList<qint32> l)
{
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace

// Runs AutoDJErstellen and its parts (shuffling, weighting, boundary counting and date reading)
// inside TestUmgebung. Results are read from AutoDJErgebnis and from the messages the fake UI
// records.
class tst_AutoDJ : public QObject {
    Q_OBJECT

private slots:
    // Der Durchschnitt der gezählten Einträge (Anzahl > 0, gewählte Genres),
    // halbe Werte zur geraden Zahl; Kandidat wird, wer mindestens so oft lief.
    void durchschnitt_data()
    {
        QTest::addColumn<QList<qint32>>("anzahlen");
        QTest::addColumn<qint32>("durchschnitt");
        QTest::addColumn<QList<qint32>>("kandidaten");  // Eintragsnummern
        // Entries 1 to 4 have counts 3, 1, 0 and 4. Entry 3 is not counted, so the average is
        // (3+1+4)/3 = 2.67, which rounds to 3. Only entries 1 (3) and 4 (4) reach it.
        QTest::newRow("8 durch 3 ergibt 3") << QList<qint32>{3, 1, 0, 4} << 3 << QList<qint32>{1, 4};
        QTest::newRow("1,5 geht zur 2") << QList<qint32>{1, 2} << 2 << QList<qint32>{2};
        // Halves go to the even neighbour, so 2.5 becomes 2. Both entries then reach the average,
        // and both are candidates.
        QTest::newRow("2,5 geht zur 2") << QList<qint32>{2, 3} << 2 << QList<qint32>{1, 2};
        // 3.5 rounds to 4, so only entry 2 with count 4 qualifies, and the entry with count 3
        // drops out.
        QTest::newRow("3,5 geht zur 4") << QList<qint32>{3, 4} << 4 << QList<qint32>{2};
        QTest::newRow("ein Eintrag") << QList<qint32>{7} << 7 << QList<qint32>{1};
    }
    void durchschnitt()
    {
        QFETCH(QList<qint32>, anzahlen);
        TestUmgebung u;
        // A fixed seed keeps the run reproducible. The candidates are sorted before the comparison
        // anyway.
        SaatZufall zufall(1);
        u.p.zufall = &zufall;
        // Zwei gewählte Genres; der erste Eintrag passt über beide Tags und zählt doch nur einmal.
        for (int i = 0; i < anzahlen.size(); ++i)
            LiedAnhängen(u.p, {i == 0 ? "Rock" : "", i % 2 ? "Pop" : "Rock", anzahlen[i], {}}, QString::number(i + 1));
        // Ein oft gespieltes Lied eines anderen Genres verschiebt den Durchschnitt nicht.
        LiedAnhängen(u.p, {"Jazz", "", 1000, {}}, "fremd");
        // The loop gives entry 1 V1 "Rock" and every entry V2 "Pop" (odd i) or "Rock" (even i), so
        // every test entry matches. If the Jazz entry with count 1000 were counted, the average
        // would be far above any expected value.
        const AutoDJErgebnis r = AutoDJErstellen(u.p, Eingaben({"Rock", "Pop"}));
        QCOMPARE(r.ausgang, AutoDJAusgang::Erstellt);
        QTEST(r.durchschnitt, "durchschnitt");
        QTEST(Sortiert(r.einträge), "kandidaten");
        // A successful run shows no message box at all.
        QVERIFY(u.ui.meldungen.isEmpty());
    }

    // Beide Genre-Texte werden verglichen, gleich lang und ohne Rücksicht auf
    // die Schreibweise; "(Dateien ohne Genre)" steht für einen leeren Text.
    void genres_data()
    {
        QTest::addColumn<QStringList>("gewählt");
        QTest::addColumn<QString>("v1");
        QTest::addColumn<QString>("v2");
        QTest::addColumn<bool>("passt");
        QTest::newRow("ID3v1-Genre") << QStringList{"Rock"} << "Rock" << "" << true;
        // V1 "Pop" does not match. V2 "rock" equals "Rock" when case is ignored, and one matching
        // tag is enough.
        QTest::newRow("ID3v2-Genre in anderer Schreibweise") << QStringList{"Rock"} << "Pop" << "rock" << true;
        // The pseudo-genre matches when a genre text is empty. Here the ID3v2 text is empty
        // although V1 names Rock. When both texts are set, as in the next row, it fails.
        QTest::newRow("ohne Genre: ID3v2 leer") << QStringList{"(Dateien ohne Genre)"} << "Rock" << "" << true;
        QTest::newRow("ohne Genre: beide gesetzt") << QStringList{"(Dateien ohne Genre)"} << "Rock" << "Pop" << false;
        // A prefix is not enough. "Roc" has a different length from "Rock" and "Rocker", so
        // neither matches.
        QTest::newRow("nur ein Anfang") << QStringList{"Roc"} << "Rock" << "Rocker" << false;
        QTest::newRow("anderes Genre") << QStringList{"Jazz", "Blues"} << "Pop" << "Soul" << false;
    }
    void genres()
    {
        QFETCH(QStringList, gewählt);
        QFETCH(QString, v1);
        QFETCH(QString, v2);
        QFETCH(bool, passt);
        TestUmgebung u;
        // Count 2 is above zero, so a matching entry is counted. As the only counted entry it
        // equals the average and becomes a candidate.
        LiedAnhängen(u.p, {v1, v2, 2, {}}, "eins");
        const AutoDJErgebnis r = AutoDJErstellen(u.p, Eingaben(gewählt));
        QCOMPARE(r.einträge, passt ? QList<qint32>{1} : QList<qint32>{});
        // When nothing matches there is no counted entry. The run then ends with
        // KeineNutzungsdaten, not with an empty Erstellt.
        QCOMPARE(r.ausgang, passt ? AutoDJAusgang::Erstellt : AutoDJAusgang::KeineNutzungsdaten);
    }

    // Mit Auslass-Zeit nimmt teil, was mehr Grenzen der Einheit zurückliegt,
    // als die gerundete Zeit sagt; ohne lesbares Datum nichts. Jetzt ist 24.12.2003 10:00:00.
    void auslassen_data()
    {
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<int>("einheit");
        QTest::addColumn<QString>("gespieltAm");
        QTest::addColumn<bool>("dabei");
        // Played today at 00:00:01. No day boundary lies between then and 10:00, and 0 is not more
        // than 0, so the entry is left out.
        QTest::newRow("0 Tage: heute") << "0" << 2 << "24.12.2003 00:00:01" << false;
        // Played yesterday at 23:59:59. Midnight is one boundary, and 1 > 0, so the entry takes
        // part.
        QTest::newRow("0 Tage: gestern") << "0" << 2 << "23.12.2003 23:59:59" << true;
        // From 08:00:00 to 10:00 the full hours 09:00 and 10:00 are crossed: 2 boundaries, which
        // is not more than 2. From 07:59:59 the crossing at 08:00 is added, giving 3.
        QTest::newRow("2 Stunden: 2 Grenzen") << "2" << 1 << "24.12.2003 08:00:00" << false;
        QTest::newRow("2 Stunden: 3 Grenzen") << "2" << 1 << "24.12.2003 07:59:59" << true;
        // From 09:30:59 the minute boundaries 09:31 to 10:00 make 30, which is not more than 30.
        // From 09:29:00 there are 31.
        QTest::newRow("30 Minuten: 30 Grenzen") << "30" << 0 << "24.12.2003 09:30:59" << false;
        QTest::newRow("30 Minuten: 31 Grenzen") << "30" << 0 << "24.12.2003 09:29:00" << true;
        // The skip time 1.5 rounds to 2 (half to even). From 22.12 12:00 two midnights are
        // crossed, which is not more than 2. The 2.5 row also rounds to 2, but from 21.12 three
        // midnights are crossed.
        QTest::newRow("1,5 Tage wird 2") << "1,5" << 2 << "22.12.2003 12:00:00" << false;
        QTest::newRow("2,5 Tage wird 2") << "2,5" << 2 << "21.12.2003 12:00:00" << true;
        // One day boundary is not more than 1, so the entry is left out. If position 5 counted
        // hours, 26 boundaries would include it.
        QTest::newRow("Position 5 heißt Tage") << "1" << 5 << "23.12.2003 08:00:00" << false;
        // A date without a time is still readable. 22.12 lies two midnights back, which is more
        // than 1.
        QTest::newRow("Datum ohne Uhrzeit") << "1" << 2 << "22.12.2003" << true;
        QTest::newRow("nie gespielt") << "1" << 2 << "" << false;
        QTest::newRow("kein Datum") << "1" << 2 << "gestern" << false;
        // With an empty skip time no date is read, so empty or unreadable dates exclude nothing.
        QTest::newRow("ohne Auslass-Zeit zählt kein Datum") << "" << 2 << "" << true;
        QTest::newRow("ohne Auslass-Zeit auch heute") << "" << 0 << "24.12.2003 10:00:00" << true;
    }
    void auslassen()
    {
        QFETCH(QString, zeit);
        QFETCH(int, einheit);
        QFETCH(QString, gespieltAm);
        QFETCH(bool, dabei);
        TestUmgebung u;
        // Count 1 on the only counted entry makes the average 1, so the entry is a candidate
        // unless the skip rule removes it. A maximum of 10 leaves room.
        LiedAnhängen(u.p, {"Rock", "", 1, gespieltAm}, "eins");
        const AutoDJErgebnis r = AutoDJErstellen(u.p, Eingaben({"Rock"}, "10", zeit, einheit));
        // Even when the skip rule removes the only candidate, the outcome stays Erstellt with an
        // empty list.
        QCOMPARE(r.ausgang, AutoDJAusgang::Erstellt);
        QCOMPARE(r.einträge, dabei ? QList<qint32>{1} : QList<qint32>{});
    }

    // Die Prüfungen in ihrer Reihenfolge, jede mit ihrer Meldung; der Lauf liefert nichts.
    void pruefungen_data()
    {
        QTest::addColumn<QStringList>("genres");
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<int>("statistik");
        QTest::addColumn<AutoDJAusgang>("ausgang");
        QTest::addColumn<QString>("meldung");
        // Shared opening of both no-data messages. Each case appends its own hint depending on the
        // statistics setting.
        const QString kein = QStringLiteral("Die Funktion 'AutoDJ' kann nicht ausgeführt werden.\n\n"
                                            "Es liegen z.Zt. keine Nutzungsdaten für Dateien der gewählten Genre vor.\n");
        // An empty genre list is reported first, even though the skip time "x" and the empty
        // maximum are invalid too.
        QTest::newRow("kein Genre vor allem anderen") << QStringList{} << "x" << "" << 1 << AutoDJAusgang::KeinGenre
                                                      << "Bitte wählen Sie mindestens ein Genre aus der Liste.";
        // The skip time is checked before the maximum, so "bald" is reported and the invalid "x"
        // is not.
        QTest::newRow("Zeit keine Zahl") << QStringList{"Rock"} << "bald" << "x" << 1 << AutoDJAusgang::ZeitKeineZahl
                                         << "Bitte wählen Sie eine Zahl in das Feld 'Auslassen' ein oder leeren Sie dieses.";
        QTest::newRow("Anzahl leer") << QStringList{"Rock"} << "" << "" << 1 << AutoDJAusgang::MaximumKeineZahl
                                     << "Bitte geben Sie eine Zahl in das Feld 'Finde so viele Dateien' ein.";
        QTest::newRow("Anzahl keine Zahl") << QStringList{"Rock"} << "2" << "zehn" << 1
                                           << AutoDJAusgang::MaximumKeineZahl
                                           << "Bitte geben Sie eine Zahl in das Feld 'Finde so viele Dateien' ein.";
        const QString zeitAbNull
            = QStringLiteral("Bitte geben Sie eine Zahl ab 0 in das Feld 'Auslassen' ein oder leeren Sie dieses.");
        const QString anzahlAbEins
            = QStringLiteral("Bitte geben Sie eine Zahl ab 1 in das Feld 'Finde so viele Dateien' ein.");
        QTest::newRow("Zeit negativ vor der Anzahl") << QStringList{"Rock"} << "-5" << "-5" << 1
                                                     << AutoDJAusgang::ZeitNegativ << zeitAbNull;
        // -0.4 would round to 0, yet it is refused. The sign is therefore checked on the value as
        // typed.
        QTest::newRow("Zeit knapp unter 0") << QStringList{"Rock"} << "-0,4" << "5" << 1
                                            << AutoDJAusgang::ZeitNegativ << zeitAbNull;
        QTest::newRow("Anzahl negativ") << QStringList{"Rock"} << "0" << "-5" << 1
                                        << AutoDJAusgang::MaximumUnterEins << anzahlAbEins;
        QTest::newRow("Anzahl 0") << QStringList{"Rock"} << "" << "0" << 1 << AutoDJAusgang::MaximumUnterEins
                                  << anzahlAbEins;
        QTest::newRow("Anzahl unter 1") << QStringList{"Rock"} << "" << "0,5" << 1
                                        << AutoDJAusgang::MaximumUnterEins << anzahlAbEins;
        // Jazz matches neither entry, and the statistics setting is on, so the hint asks the user
        // to let the program run for a few days.
        QTest::newRow("keine Daten, Statistik an") << QStringList{"Jazz"} << "" << "5" << 1
                                                   << AutoDJAusgang::KeineNutzungsdaten
                                                   << kein + "Lassen Sie dieses Programm einfach einige Tage neben "
                                                             "Ihrem Audioplayer laufen, um automatisch Nutzungsdaten zu speichern.";
        // Rock matches only the entry with count 0, which never counts. With statistics off, the
        // hint points to the options instead.
        QTest::newRow("keine Daten, Statistik aus") << QStringList{"Rock"} << "" << "5" << 0
                                                    << AutoDJAusgang::KeineNutzungsdaten
                                                    << kein + "Aktivieren Sie in den 'Optionen' die 'Speicherung von "
                                                              "Abspiel-Statistiken', um Nutzungsdaten zu speichern.";
    }
    void pruefungen()
    {
        QFETCH(QStringList, genres);
        QFETCH(QString, zeit);
        QFETCH(QString, maximum);
        QFETCH(int, statistik);
        TestUmgebung u;
        // 1 switches the saving of play statistics on and 0 switches it off. This only selects
        // which hint the no-data message carries.
        u.p.einstellungen.intEinstellungenAbspielStatistikSpeichern = qint16(statistik);
        // No row chooses Pop, so a run that gets past the input checks always finds no usage data.
        LiedAnhängen(u.p, {"Rock", "", 0, {}}, "nie");
        LiedAnhängen(u.p, {"Pop", "", 4, {}}, "oft");
        const AutoDJErgebnis r = AutoDJErstellen(u.p, Eingaben(genres, maximum, zeit));
        QTEST(r.ausgang, "ausgang");
        // Every failed check returns an empty list and exactly one information box.
        QVERIFY(r.einträge.isEmpty());
        QCOMPARE(u.ui.meldungen.size(), 1);
        QTEST(u.ui.meldungen[0].text, "meldung");
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
    }

    // Der Schnitt: Einträge werden angefügt, bis die gewünschte Anzahl nicht
    // mehr größer ist als die Liste.
    void anzahl_data()
    {
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<int>("anzahl");
        // Twenty entries with count 3 make the average 3, so there are 20 candidates. The entry
        // with count 0 never counts.
        QTest::newRow("5 von 20") << "5" << 5;
        QTest::newRow("1 gibt einen") << "1" << 1;
        // Entries are appended while 2.5 is larger than the list. That holds at sizes 0, 1 and 2,
        // so three entries result.
        QTest::newRow("2,5 gibt drei") << "2,5" << 3;
        // With 100 requested, all 20 candidates are returned.
        QTest::newRow("mehr als da sind") << "100" << 20;
    }
    void anzahl()
    {
        QFETCH(QString, maximum);
        QFETCH(int, anzahl);
        TestUmgebung u;
        SaatZufall zufall(7);
        u.p.zufall = &zufall;
        for (int i = 1; i <= 20; ++i)
            LiedAnhängen(u.p, {"Rock", "", 3, {}}, QStringLiteral("Titel %1").arg(i));
        LiedAnhängen(u.p, {"Rock", "", 0, {}}, "nie gespielt");
        const AutoDJErgebnis r = AutoDJErstellen(u.p, Eingaben({"Rock"}, maximum));
        QCOMPARE(r.einträge.size(), anzahl);
        QCOMPARE(r.texte.size(), anzahl);
        // Song n was appended as entry n with title "Titel n". Each text must therefore name the
        // entry at the same position in einträge.
        for (int i = 0; i < anzahl; ++i)
            QCOMPARE(r.texte[i], QStringLiteral("Band - Titel %1").arg(r.einträge[i]));
    }

    // Gleiche Saat, gleiche Reihenfolge; jeder Kandidat genau einmal; eine andere Saat mischt anders.
    void mischenMitSaat()
    {
        TestUmgebung u;
        for (int i = 1; i <= 50; ++i)
            LiedAnhängen(u.p, {"Rock", "", i % 3 + 1, {}}, QString::number(i));
        // Each run gets a fresh generator with the given seed, so two runs with seed 11 start from
        // the same state.
        const auto lauf = [&](quint32 saat) {
            SaatZufall zufall(saat);
            u.p.zufall = &zufall;
            return AutoDJErstellen(u.p, Eingaben({"Rock"})).einträge;
        };
        const QList<qint32> a = lauf(11);
        QCOMPARE(lauf(11), a);
        // Another seed must produce a different order, while the candidate set stays the same.
        QVERIFY(lauf(12) != a);
        QList<qint32> erwartet;
        for (int i = 1; i <= 50; ++i)
            if (i % 3 + 1 >= 2)  // Durchschnitt 2
                erwartet << i;
        QCOMPARE(Sortiert(a), erwartet);
    }

    // Platz l tauscht mit Platz floor(N * zufall + 1), auch leere Plätze.
    void mischenTauschtDerReiheNach()
    {
        // Places are numbered from 1, and 0 is an empty place. With a draw of 0, floor(4*0+1) = 1,
        // so place l swaps with place 1 for l = 1 to 4.
        Feld<qint32> plätze{1, 0, 3, 4};
        FolgeZufall immerErster({0.0});
        // [1,0,3,4] goes to [1,0,3,4], then [0,1,3,4], then [3,1,0,4], then [4,1,0,3]. There is
        // one draw per place, even when the place is empty.
        AutoDJMischen(plätze, immerErster);
        QCOMPARE(plätze, (Feld<qint32>{4, 1, 0, 3}));
        QCOMPARE(immerErster.gezogen, 4);
        Feld<qint32> zwei{5, 6};
        // floor(2*0.999999+1) = 2. Place 1 swaps with 2, then place 2 swaps with itself.
        FolgeZufall fastEins({0.999999, 0.999999});
        AutoDJMischen(zwei, fastEins);
        QCOMPARE(zwei, (Feld<qint32>{6, 5}));  // 1<->2, dann 2<->2
    }

    // Die Gewichtung eines oft gehörten Eintrags (Anzahl 5 > Durchschnitt 2)
    // nach Platz, Monaten seit dem letzten Spielen und gezogenem Faktor.
    void gewichten_data()
    {
        QTest::addColumn<int>("platz");
        QTest::addColumn<QString>("gespieltAm");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<bool>("seltener");
        QTest::addColumn<bool>("häufiger");
        QTest::addColumn<int>("faktor");
        QTest::addColumn<int>("ziel");
        // Dated two calendar months back, inside the window that moves an entry back. The date one
        // year back (12 months) is handled only by the häufiger rule.
        const QString vorZwei = QStringLiteral("15.10.2003 12:00:00");
        const QString vorJahr = QStringLiteral("24.12.2002 12:00:00");
        // Factor 1 leaves the place unchanged. From place 30, factors 2 and 4 put the entry on the
        // last place, 100, instead of 60 or 120.
        QTest::newRow("seltener: Platz 30, Faktor 1 bleibt") << 30 << vorZwei << 5 << true << false << 1 << 30;
        QTest::newRow("seltener: Platz 30, Faktor 2 ans Ende") << 30 << vorZwei << 5 << true << false << 2 << 100;
        QTest::newRow("seltener: Platz 30, Faktor 4 ans Ende") << 30 << vorZwei << 5 << true << false << 4 << 100;
        // From place 10 the target is the place times the factor: 30 for factor 3 and 40 for
        // factor 4.
        QTest::newRow("seltener: Platz 10, Faktor 3") << 10 << vorZwei << 5 << true << false << 3 << 30;
        QTest::newRow("seltener: Platz 10, Faktor 4") << 10 << vorZwei << 5 << true << false << 4 << 40;
        // June to December crosses six month boundaries, which still moves the entry to 20. One
        // day earlier, on 31 May, there are seven, and it stays at 10.
        QTest::newRow("seltener: vor 6 Monaten") << 10 << "01.06.2003" << 5 << true << false << 2 << 20;
        QTest::newRow("seltener: vor 7 Monaten nicht") << 10 << "31.05.2003" << 5 << true << false << 2 << 10;
        // Played this month means zero months. Nothing moves, even with both boxes ticked.
        QTest::newRow("seltener: dieser Monat nie") << 10 << "01.12.2003" << 5 << true << true << 2 << 10;
        // Count 2 is not above the average 2, so the entry is not weighted.
        QTest::newRow("seltener: nur so oft wie der Durchschnitt") << 10 << vorZwei << 2 << true << false << 2 << 10;
        QTest::newRow("seltener: Kästchen aus") << 10 << vorZwei << 5 << false << true << 2 << 10;
        QTest::newRow("häufiger: Platz 9, Faktor 1") << 9 << vorJahr << 5 << false << true << 1 << 9;
        // For häufiger the place is divided by the factor and rounded to the nearest place: 9,
        // 4.5→5, 3 and 2.25→2.
        QTest::newRow("häufiger: Platz 9, Faktor 2 (4,5 aufgerundet)") << 9 << vorJahr << 5 << false << true << 2 << 5;
        QTest::newRow("häufiger: Platz 9, Faktor 3") << 9 << vorJahr << 5 << false << true << 3 << 3;
        QTest::newRow("häufiger: Platz 9, Faktor 4") << 9 << vorJahr << 5 << false << true << 4 << 2;
        // 1/4 would be below the first place, so the entry stays on place 1.
        QTest::newRow("häufiger: Platz 1 bleibt vorn") << 1 << vorJahr << 5 << false << true << 4 << 1;
        QTest::newRow("häufiger: kein Datum") << 9 << "irgendwann" << 5 << false << true << 4 << 9;
        // Only seltener is on, but the date lies 12 months back, outside the window up to six
        // months. The entry stays.
        QTest::newRow("häufiger: Kästchen aus") << 9 << vorJahr << 5 << true << false << 4 << 9;
    }
    void gewichten()
    {
        QFETCH(int, platz);
        QFETCH(QString, gespieltAm);
        QFETCH(int, anzahl);
        QFETCH(bool, seltener);
        QFETCH(bool, häufiger);
        QFETCH(int, faktor);
        QFETCH(int, ziel);
        TestUmgebung u;
        const qint32 e = LiedAnhängen(u.p, {"Rock", "", anzahl, gespieltAm}, "x");
        // 100 places numbered from 1, all empty except the one under test.
        Feld<qint32> plätze(100);
        plätze[platz] = e;
        FolgeZufall zufall({FürFaktor(faktor)});
        // The options are the average 2, the two box states and the fixed current time. The single
        // repeated draw fixes the factor.
        AutoDJGewichten(u.p, plätze, {2, seltener, häufiger, u.uhr.jetzt()}, zufall);
        Feld<qint32> erwartet(100);
        erwartet[ziel] = e;
        QCOMPARE(plätze, erwartet);
    }

    // Ein Eintrag, den die Gewichtung weiterrückte, wird dort nicht ein
    // zweites Mal gewichtet; der verdrängte bekommt seine Marke mit.
    void gewichtenRuecktJedenEinmal()
    {
        TestUmgebung u;
        // Counts 5 are above the average 2, and 15.10.2003 is two months back, so both entries
        // would be moved if the pass reached them.
        const qint32 a = LiedAnhängen(u.p, {"Rock", "", 5, "15.10.2003"}, "a");
        const qint32 b = LiedAnhängen(u.p, {"Rock", "", 5, "15.10.2003"}, "b");
        Feld<qint32> plätze(20);
        plätze[5] = a;
        plätze[10] = b;
        FolgeZufall zufall({FürFaktor(2)});
        AutoDJGewichten(u.p, plätze, {2, true, false, u.uhr.jetzt()}, zufall);
        // a: 5 -> 10, b landet auf 5 und ist dort schon vorbei; a wird auf 10 nicht mehr gezogen.
        Feld<qint32> erwartet(20);
        erwartet[5] = b;
        erwartet[10] = a;
        QCOMPARE(plätze, erwartet);
        // Exactly one draw in total. b was never weighted: it left place 10 before the pass got
        // there, and landed on place 5, which was already done.
        QCOMPARE(zufall.gezogen, 1);
    }

    // Die Monate zählen Kalendergrenzen, die Einheiten die Grenzen der Wanduhr.
    void grenzen_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<int>("einheit");  // 0..2 Minuten, Stunden, Tage; 3 Monate
        QTest::addColumn<qint64>("grenzen");
        QTest::newRow("Monatswechsel") << "31.01.2003 23:59:59" << "01.02.2003 00:00:00" << 3 << qint64(1);
        // December, January and February begin between the two dates: 3 month boundaries across
        // the year change.
        QTest::newRow("Jahreswechsel") << "15.11.2002" << "24.02.2003" << 3 << qint64(3);
        // Two minutes across midnight still count as one day boundary.
        QTest::newRow("Mitternacht") << "24.12.2003 23:59:00" << "25.12.2003 00:01:00" << 2 << qint64(1);
        QTest::newRow("volle Stunde") << "24.12.2003 10:59:59" << "24.12.2003 11:00:00" << 1 << qint64(1);
        // The minute boundaries 23:59, 00:00 and 00:01 are crossed: 3, even though the date
        // changes.
        QTest::newRow("Minuten über Tage") << "23.12.2003 23:58:30" << "24.12.2003 00:01:00" << 0 << qint64(3);
        // The count is signed. Going back one day gives -1.
        QTest::newRow("rückwärts") << "25.12.2003" << "24.12.2003" << 2 << qint64(-1);
    }
    void grenzen()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(int, einheit);
        // Every row uses readable texts, so the result is dereferenced without a check.
        const QDateTime a = *DatumZeitLesen(von);
        const QDateTime b = *DatumZeitLesen(bis);
        // Position 3 goes to the month count. Positions 0 to 2 are mapped to a unit by
        // AutoDJEinheitVonPosition.
        const qint64 ist = einheit == 3 ? AutoDJMonate(a, b) : AutoDJGrenzen(a, b, AutoDJEinheitVonPosition(einheit));
        QTEST(ist, "grenzen");
    }

    // Der Ziffernleser des AutoDJ gegen DatumZeitLesen (mit "|" als "/"):
    // dieselben Texte angenommen, dieselbe Wanduhr. Die Tests laufen in
    // Europe/Berlin: am 30.03.2003 fehlt 02:00 bis 03:00, am 26.10.2003 kommt
    // 02:00 bis 03:00 zweimal.
    void datumLeserWieDatumZeitLesen_data()
    {
        QTest::addColumn<QString>("text");
        const char* texte[] = {
            "24.12.2003 10:00:00", "24.12.2003", "1.2.03", "01/02/1999 7:5", "2003-12-24", "2003-12-24 23:59:59",
            "2003|12|24", "24|12/2003", "24.12|2003", " \t24.12.2003\t ", "24.12.2003\n", "24.12.2003 \n",
            "24.12.2003\n\n", "24.12.2003 10:00\n", "24.12.2003 10:00:", "24.12.2003 10:", "24.12.200310:00",
            "24.12.2003  1:2:3", "24.12.2003 24:00", "24.12.2003 23:60", "24.12.2003 23:59:60", "31.02.2003",
            "29.02.2004", "29.02.2003", "0.1.2003", "1.13.2003", "1.1.0099", "1.1.99", "1.1.29", "1.1.30", "1.1.100",
            "1.1.1", "123.1.2003", "12345.1.1", "1.1.20031", "0099-01-01", "0100-01-01", "2003-1-123", "2003.1.1",
            "24.12.2003x", "x24.12.2003", "24-12.2003", "", " ", "24.12.2003 10:00:00 Uhr", "٢٤.١٢.٢٠٠٣",
            "24.12.2003 1:00:00:00", "24.12.2003 001:00", "30.03.2003 02:30:00", "30.03.2003 02:00", "30.03.2003 01:59:59",
            "30.03.2003 03:00", "30.03.2003 23:30", "30.03.2003", "26.10.2003 02:30:00", "26.10.2003 01:59",
            "26.10.2003 03:00", "2003-03-30 2:15", "31.03.2002 02:59:59", "25.03.2001 2:0", "29.03.2003 02:30",
        };
        for (const char* t : texte)
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void datumLeserWieDatumZeitLesen()
    {
        QFETCH(QString, text);
        // One reader for both passes, so its remembered day must not change the second result.
        AutoDJDatumLeser leser;
        // Zweimal: das zweite Mal mit dem gemerkten Tag.
        for (int mal = 0; mal < 2; ++mal)
            QCOMPARE(leser.lesen(text), AlterLeser(text));
    }

    // Zufällige Texte aus den Zeichen, auf die es ankommt, und zufällige
    // Zeitpunkte um die Umstellungen herum, mit einem Leser für alle.
    void datumLeserZufall()
    {
        // A fixed seed makes the 40000 texts the same on every run.
        QRandomGenerator z(41);
        AutoDJDatumLeser leser;
        // Digits make up 31 of the 42 characters, so most texts come close to valid dates. The
        // separators, the whitespace and "x" cover the other paths.
        const QString zeichen = QStringLiteral("0123456789012345678901234567890.../-|: \t\nx");
        for (int i = 0; i < 20000; ++i) {
            QString text;
            // The length lies between 0 and 23, so empty texts are tested as well.
            const int länge = int(z.bounded(0, 24));
            for (int k = 0; k < länge; ++k)
                text += zeichen.at(z.bounded(qsizetype(0), zeichen.size()));
            // One reader for every text, so state left by an earlier text must not change a later
            // result.
            QVERIFY2(leser.lesen(text) == AlterLeser(text), qPrintable(text));
        }
        // Dot, slash, ISO order and pipe forms. Some have seconds and some do not.
        const QStringList formen{"%1.%2.%3 %4:%5:%6", "%1/%2/%3 %4:%5", "%3-%2-%1 %4:%5:%6", "%1|%2|%3 %4:%5"};
        for (int i = 0; i < 20000; ++i) {
            // Die letzten Sonntage im März und Oktober und die Tage daneben, jede Uhrzeit.
            const int jahr = int(z.bounded(1990, 2040));
            const int monat = z.bounded(2) ? 3 : 10;
            const int tag = int(z.bounded(23, 32));
            const QString text = formen.at(z.bounded(qsizetype(0), formen.size()))
                                     .arg(tag, 2, 10, QLatin1Char('0'))
                                     .arg(monat, 2, 10, QLatin1Char('0'))
                                     .arg(jahr)
                                     .arg(int(z.bounded(0, 25)))
                                     .arg(int(z.bounded(0, 60)), 2, 10, QLatin1Char('0'))
                                     .arg(int(z.bounded(0, 60)), 2, 10, QLatin1Char('0'));
            QVERIFY2(leser.lesen(text) == AlterLeser(text), qPrintable(text));
        }
    }
};

QTEST_MAIN(tst_AutoDJ)
#include "tst_AutoDJ.moc"
