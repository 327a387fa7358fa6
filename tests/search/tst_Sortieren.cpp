// Das Sortieren des Index: die Reihenfolge nach einer bis drei Spalten bei
// gleichen Werten, Zahlen, Daten und leeren Werten, die genaue Umkehrung, was
// mit den Einträgen umzieht, und die Logik des Dialogs.
#include "SuchIndex.h"
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "index/Hinzufuegen.h"
#include "search/Ergebnisliste.h"
#include "search/Sortieren.h"
#include "search/SuchZustand.h"
#include "search/Suche.h"
#include "search/Feldvokabular.h"
#include "support/TestUmgebung.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <ctime>

namespace {

// One row of sorting data. größe defaults to -1 and bitrate to 0, values the sorting rows count as
// zero.
struct Lied {
    QString interpret, album, jahr;
    qint64 größe = -1;
    QString gespielt;    // Abspiel-Datum
    QString hinzugefügt; // Hinzufüge-Datum
    qint32 bitrate = 0;
};

// Sechs Einträge mit Gleichständen in Groß- und Kleinschreibung; Eintrag 6 ohne Tag.
void Füllen(Programm& p)
{
    // Paths run from /m/a1.mp3 to /m/a5.mp3 in array order. Ignoring case, the artists form two
    // tie groups: alpha {2, 4} and beta {1, 3, 5}. Entry 6 has no tag and sorts before both,
    // giving the plain artist order 6, 2, 4, 1, 3, 5.
    const Lied lieder[] = {
        {"beta", "Zwei", "2001", 20000001, "24.12.2003 10:00:01", "05.03.2002", 128},
        {"Alpha", "Eins", "1999", 20000000, "24.12.2003 10:00:00", "04.03.2002", 64},
        {"BETA", "Eins", "10", -1, "", "kein Datum", 320},
        {"alpha", "Zwei", "", 5000, "01.01.2004 00:00:00", "", 0},
        {"Beta", "Eins", "9", 100000000, "23.12.2003 23:59:59", "01.01.2002", 96},
    };
    int n = 0;
    for (const Lied& l : lieder) {
        EintragAnhängen(p, QStringLiteral("/m/a%1.mp3").arg(++n), [&](IndexEintrag& e) {
            e.TAG_Gelesen[0] = 1;
            e.Tag_ID3v1_Interpret = l.interpret;
            e.Tag_ID3v1_Album = l.album;
            e.Tag_ID3v1_Jahr = l.jahr;
            e.Datei_Grösse = l.größe;
            e.Datei_AngefordertGespieltAm = l.gespielt;
            e.Datei_HinzugefügtAm = l.hinzugefügt;
            e.Header_Bitrate = l.bitrate;
        });
    }
    // Added without a callback, so none of its tag fields are filled.
    EintragAnhängen(p, QStringLiteral("/m/a6.mp3"));
}

// Die Nummern im Dateinamen, in der Reihenfolge des Index.
QList<int> Reihenfolge(const Programm& p)
{
    // mid(4, 1) reads the single character after "/m/a", so "/m/a6.mp3" yields 6. This holds only
    // while the entry numbers stay single digits.
    QList<int> r;
    for (qint32 e = 1; e <= p.index.IndexAnzahl; ++e)
        r << p.index.IndexPfade[e].mid(4, 1).toInt();
    return r;
}

}  // namespace

class tst_Sortieren : public QObject {
    Q_OBJECT

private slots:
    // Each expected order follows from the data in Füllen. A later column only breaks ties inside
    // the groups formed by the earlier ones.
    void reihenfolge_data()
    {
        QTest::addColumn<QStringList>("spalten");
        QTest::addColumn<bool>("absteigend");
        QTest::addColumn<QList<int>>("erwartet");
        // Gleiche Werte (ohne Rücksicht auf Groß- und Kleinschreibung) behalten ihre Reihenfolge.
        QTest::newRow("Interpret, Gleichstände stabil") << QStringList{"Interpret"} << false << QList<int>{6, 2, 4, 1, 3, 5};
        // Within alpha, Eins (2) comes before Zwei (4). Within beta, the Eins entries 3 and 5 keep
        // their order and Zwei (1) follows, giving 6, 2, 4, 3, 5, 1.
        QTest::newRow("Interpret, Album") << QStringList{"Interpret", "Album"} << false << QList<int>{6, 2, 4, 3, 5, 1};
        // Jahr ist eine Zahl: 9 vor 10; leer zählt als 0.
        QTest::newRow("Interpret, Album, Jahr") << QStringList{"Interpret", "Album", "Jahr"} << false
                                                << QList<int>{6, 2, 4, 5, 3, 1};
        // Years compare as numbers. Entry 4 has an empty year and entry 6 has no tag; both count
        // as zero and keep their order. Then come 9 (5), 10 (3), 1999 (2) and 2001 (1).
        QTest::newRow("Jahr allein: leer, 9, 10, 1999, 2001") << QStringList{"Jahr"} << false
                                                              << QList<int>{4, 6, 5, 3, 2, 1};
        // Die erste Spalte bricht nie: Album allein gibt Eins vor Zwei, als zweite Spalte nur innerhalb des Interpreten.
        QTest::newRow("Album, Interpret") << QStringList{"Album", "Interpret"} << false << QList<int>{6, 2, 3, 5, 4, 1};
        // This is the ascending Interpret, Album result read backwards, including the tied pair,
        // which now stands as 5 before 3. So descending is not a separate stable sort.
        QTest::newRow("absteigend ist genau umgekehrt") << QStringList{"Interpret", "Album"} << true
                                                        << QList<int>{1, 5, 3, 4, 2, 6};
        // Größen über 16 MB, die sich um ein Byte unterscheiden; -1 gilt als 0.
        QTest::newRow("Größe ohne Verlust") << QStringList{"Größe"} << false << QList<int>{3, 6, 4, 2, 1, 5};
        // Abspiel-Daten, die sich um eine Sekunde unterscheiden; leer zuerst.
        QTest::newRow("Abspiel-Datum auf die Sekunde") << QStringList{"Abspiel-Datum"} << false
                                                       << QList<int>{3, 6, 5, 2, 1, 4};
        // Ein unlesbares und ein leeres Datum gelten beide als 0 und bleiben in ihrer Folge.
        QTest::newRow("Hinzufüge-Datum mit leeren Werten") << QStringList{"Hinzufüge-Datum"} << false
                                                            << QList<int>{3, 4, 6, 5, 2, 1};
        // Nach Zahl, nicht nach Text ("128 CBR" < "320 CBR" < "64 CBR").
        QTest::newRow("Bitrate als Zahl") << QStringList{"Bitrate"} << false << QList<int>{4, 6, 2, 5, 1, 3};
        // Ein Wert, der erst entsteht (kein Tag-Text).
        QTest::newRow("Pfad+Dateiname absteigend") << QStringList{"Pfad+Dateiname"} << true
                                                   << QList<int>{6, 5, 4, 3, 2, 1};
        // This is the exact reverse of the ascending bitrate order 4, 6, 2, 5, 1, 3, so the two
        // zero bitrates end up as 6 before 4.
        QTest::newRow("Bitrate absteigend") << QStringList{"Bitrate"} << true << QList<int>{3, 1, 5, 2, 6, 4};
    }

    void reihenfolge()
    {
        QFETCH(QStringList, spalten);
        QFETCH(bool, absteigend);
        QFETCH(QList<int>, erwartet);
        TestUmgebung u;
        Füllen(u.p);
        IndexSortieren(u.p, spalten, absteigend);
        QCOMPARE(Reihenfolge(u.p), erwartet);
        // A reordering marks the index as changed; schonSortiertAendertNichts checks the case
        // where nothing moves.
        QVERIFY(u.p.index.IndexGeändert);
    }

    // Zufällige Indexe mit vielen Gleichständen, groß genug für das Sortieren in
    // Stücken auf mehreren Threads: jedes Nachbarpaar steht in Ordnung, gleiche
    // Schlüssel in ihrer alten Folge, und absteigend ist genau umgekehrt.
    void ordnungUndStabilitaet_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::newRow("klein") << 50;
        QTest::newRow("in Stücken") << 70001;
    }

    void ordnungUndStabilitaet()
    {
        QFETCH(int, anzahl);
        const QStringList namen{"Abba", "abba", "Äpfel", "Zoë", "zoe", "", "Ölig", "1999", "Ärger"};
        TestUmgebung u;
        QRandomGenerator z(7);
        // With nine names, only five durations and three titles, the 70001-entry row produces long
        // runs of equal keys. Each path carries the entry's original number.
        for (int i = 1; i <= anzahl; ++i)
            EintragAnhängen(u.p, QStringLiteral("/m/%1.mp3").arg(i), [&](IndexEintrag& e) {
                e.TAG_Gelesen[0] = 1;
                e.Tag_ID3v1_Interpret = namen[z.bounded(int(namen.size()))];
                e.Header_Dauer = z.bounded(5);
                e.Tag_ID3v1_Titel = namen[z.bounded(3)];
            });
        const QStringList spalten{"Interpret", "Dauer", "Titel"};
        TestUmgebung v;
        // v starts from a copy of the unsorted index, so its descending result can be compared
        // with the ascending one entry by entry.
        v.p.index = u.p.index;
        IndexSortieren(u.p, spalten, false);
        IndexSortieren(v.p, spalten, true);
        const IndexZustand& x = u.p.index;
        // The reference key uppercases both texts and uses QString's operator<, which compares
        // UTF-16 code units. The sort must therefore place, for example, ÄPFEL after ZOE.
        const auto schlüssel = [&](qint32 e) {
            const IndexEintrag& r = x.IndexEintrag[e];
            return std::make_tuple(QString(r.Tag_ID3v1_Interpret).toUpper(), qint32(r.Header_Dauer),
                                   QString(r.Tag_ID3v1_Titel).toUpper());
        };
        for (qint32 e = 2; e <= x.IndexAnzahl; ++e) {
            const auto a = schlüssel(e - 1), b = schlüssel(e);
            QVERIFY2(a <= b, qPrintable(QStringLiteral("Eintrag %1").arg(e)));
            // "/m/123.mp3" gives "123.mp3" after mid(3) and "123" after chopped(4). For equal
            // keys, that original number must rise from one entry to the next.
            if (a == b)  // die alte Nummer steht im Pfad
                QVERIFY(x.IndexPfade[e - 1].mid(3).chopped(4).toInt() < x.IndexPfade[e].mid(3).chopped(4).toInt());
        }
        // Descending must equal the ascending result read backwards, for paths and entries alike,
        // so ties come out in reverse original order.
        for (qint32 e = 1; e <= x.IndexAnzahl; ++e) {
            QCOMPARE(v.p.index.IndexPfade[e], x.IndexPfade[x.IndexAnzahl + 1 - e]);
            QCOMPARE(v.p.index.IndexEintrag[e], x.IndexEintrag[x.IndexAnzahl + 1 - e]);
        }
    }

    // Pfad, Eintrag und Trefferschalter ziehen zusammen; was Nummern hält, wird nachgeführt.
    void eintraegeZiehenZusammenUm()
    {
        TestUmgebung u;
        Füllen(u.p);
        IndexZustand& x = u.p.index;
        for (qint32 e = 1; e <= 6; ++e)
            x.IndexTreffer[e] = qint16(e % 2);  // 1, 3, 5 sind Treffer
        SuchZustand& s = u.p.suche;
        // Two multi-search hits point at entries 5 and 2; the sort has to renumber them.
        s.MehrfachTrefferAnzahl = 2;
        s.MehrfachTreffer = {5, 2};
        s.MehrfachTrefferZeile = {1, 2};
        const quint64 stand = x.ReihenfolgeStand;
        IndexSortieren(u.p, {"Interpret"}, false);  // 6, 2, 4, 1, 3, 5
        // Old entry 1 moves to position 4 and brings its switch 1 and its album Zwei along.
        // Position 1 now holds old entry 6, with switch 0.
        QCOMPARE(x.IndexTreffer[4], qint16(1));
        QCOMPARE(x.IndexTreffer[1], qint16(0));
        QCOMPARE(QString(x.IndexEintrag[4].Tag_ID3v1_Album), QStringLiteral("Zwei"));
        // Old entry 5 now stands at position 6, and entry 2 stays at 2, so the hit list becomes 6,
        // 2.
        QCOMPARE(s.MehrfachTreffer, (Feld<qint32>{6, 2}));
        // ReihenfolgeStand only has to grow here; it stays 0 when the order is already right.
        QVERIFY(x.ReihenfolgeStand > stand);
    }

    // Abspiel-Daten in jeder Form, die das Feldvokabular liest, auch in der
    // Stunde, die die Uhr beim Umstellen auf Sommerzeit überspringt: ein
    // gespeichertes Datum gilt, wie es dasteht, beim Anzeigen, Suchen und
    // Sortieren (02:30 und 02:45 vor 03:10 derselben Nacht).
    void abspielDatumWieGespeichert()
    {
        // TZ is saved and switched to Europe/Berlin, and tzset makes the C runtime reread it. The
        // scope guard restores or unsets TZ and calls tzset again on every exit, including the
        // early return after a failed check.
        const QByteArray zone = qgetenv("TZ");
        const bool hatteZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        const auto zurück = qScopeGuard([&] {
            if (hatteZone)
                qputenv("TZ", zone);
            else
                qunsetenv("TZ");
            tzset();
        });
        // In dieser Zone gibt es die Stunde wirklich nicht.
        QVERIFY(!QDateTime(QDate(2026, 3, 29), QTime(2, 30)).isValid());

        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        // The stored texts mix a time inside the skipped hour, a day and month without leading
        // zeros, an impossible day, and bars used as separators in place of dots.
        const QStringList daten{"29.03.2026 02:30:00", "29.03.2026 03:10:00", "5.3.2003", "05.03.2003 00:00:01",
                                "31.02.2003 12:00:00", "29|03|2026 02:45:00"};
        for (int i = 0; i < daten.size(); ++i)
            EintragAnhängen(u.p, QStringLiteral("/m/a%1.mp3").arg(i + 1),
                            [&](IndexEintrag& e) { e.Datei_AngefordertGespieltAm = daten[i]; });

        // Each value shows as written, padded to two digits and a full time. The impossible day
        // shows as a single fallback value.
        const QStringList angezeigt{"29.03.2026 02:30:00", "29.03.2026 03:10:00", "05.03.2003 00:00:00",
                                    "05.03.2003 00:00:01", "01.01.1900 00:00:00", "29.03.2026 02:45:00"};
        for (qint32 e = 1; e <= 6; ++e) {
            QString wert;
            int art = 0;
            QVERIFY(IndexFeldZurückgeben(u.p, e, QStringLiteral("Abspiel-Datum"), Anzeigeform, 0, wert, art));
            QCOMPARE(wert, angezeigt[e - 1]);
        }

        TrefferVorbereiten(u.p);
        SuchZustand& s = u.p.suche;
        SuchkriterienLeeren(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen);
        // Searching "02:30" in Abspiel-Datum with "000" finds only entry 1, so a time inside the
        // skipped hour is matched as stored, not shifted.
        SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen,
                                QStringLiteral("02:30"), QStringLiteral("Abspiel-Datum"), QStringLiteral("000"));
        IndexZustand& x = u.p.index;
        QVERIFY(IndexSucheDurchführen(u.p, s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen,
                                       x.IndexTreffer, x.TrefferErster, x.TrefferLetzter, 0));
        QList<int> treffer;
        for (qint32 e = 1; e <= x.IndexAnzahl; ++e)
            if (x.IndexTreffer[e] > 0)
                treffer << e;
        QCOMPARE(treffer, QList<int>{1});

        // Entry 5's fallback value sorts first. Next come entries 3 and 4, which are one second
        // apart on the same day, then 02:30, 02:45 and 03:10 of the same night.
        IndexSortieren(u.p, {"Abspiel-Datum"}, false);
        QCOMPARE(Reihenfolge(u.p), (QList<int>{5, 3, 4, 1, 6, 2}));
    }

    // Eine Reihenfolge, die schon stimmt (auch ein einzelner Eintrag), ändert nichts.
    void schonSortiertAendertNichts_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::newRow("ein Eintrag") << 1;
        QTest::newRow("schon sortiert") << 3;
    }

    void schonSortiertAendertNichts()
    {
        QFETCH(int, anzahl);
        TestUmgebung u;
        // Artists I1 to I3 are appended already in ascending order. Sorting moves nothing, so
        // IndexGeändert stays unset and ReihenfolgeStand stays at 0.
        for (int i = 1; i <= anzahl; ++i)
            LiedAnhängen(u.p, QStringLiteral("/m/%1.mp3").arg(i), QStringLiteral("I%1").arg(i), QString());
        IndexSortieren(u.p, {"Interpret"}, false);
        QVERIFY(!u.p.index.IndexGeändert);
        QCOMPARE(u.p.index.ReihenfolgeStand, quint64(0));
    }

    void umkehren()
    {
        TestUmgebung u;
        Füllen(u.p);
        // Reversal moves whole entries together with their paths: position 2 now holds old entry
        // 5, whose artist is Beta.
        IndexUmkehren(u.p);
        QCOMPARE(Reihenfolge(u.p), (QList<int>{6, 5, 4, 3, 2, 1}));
        QCOMPARE(QString(u.p.index.IndexEintrag[2].Tag_ID3v1_Interpret), QStringLiteral("Beta"));
        QVERIFY(u.p.index.IndexGeändert);
    }

    // Die Streutabelle des Hinzufügens hielte sonst alte Nummern: der Test auf
    // Doppelte fände die Datei nicht mehr.
    void pfadtabelleFolgtDerSortierung()
    {
        TestUmgebung u;
        Füllen(u.p);
        IndexPfadTabelle tabelle;
        // The table is built before the sort and provided again after it. /m/a6.mp3, the untagged
        // entry, must then be found only at its new number 1.
        QVERIFY(tabelle.Bereitstellen(u.p.index));
        IndexSortieren(u.p, {"Interpret"}, false);
        QVERIFY(tabelle.Bereitstellen(u.p.index));
        QList<qint32> gefunden;
        tabelle.Finden(u.p.index, QStringLiteral("/m/a6.mp3"), [&](qint32 e) {
            gefunden << e;
            return true;
        });
        QCOMPARE(gefunden, QList<qint32>{1});
    }

    void sortierungLeertDieAuswahl()
    {
        TestUmgebung u;
        Füllen(u.p);
        SpaltenAnsicht spalten;
        // One visible Interpret column is enough to build the list and select its first two rows,
        // which are counted from 0.
        spalten.spalten = {ErgebnisSpalte{QStringLiteral("Interpret"), QString(), 1500, 1}};
        u.p.ergebnisliste.SpaltenÜbernehmen(spalten);
        TrefferVorbereiten(u.p);
        ListeErstellen(u.p, u.p.ergebnisliste, false);
        u.p.ergebnisliste.ZeilenAuswählen({0, 1});
        QVERIFY(u.p.ergebnisliste.auswahl.hasSelection());
        u.p.hauptfenster.AuswahlAnzahl = 2;
        // SortierungAusführen clears the count, resets AuswahlEinträge to a single 0 and drops the
        // list selection.
        SortierungAusführen(u.p, {"Album"}, false);
        QCOMPARE(u.p.hauptfenster.AuswahlAnzahl, 0);
        QCOMPARE(u.p.hauptfenster.AuswahlEinträge, Feld<qint32>{0});
        QVERIFY(!u.p.ergebnisliste.auswahl.hasSelection());
    }

    void fortschrittJeDurchgang()
    {
        TestUmgebung u;
        Füllen(u.p);
        u.p.einstellungen.intEinstellungenStartBildschirm = 1;
        IndexSortieren(u.p, {"Interpret", "Album"}, true);
        // Durchgang 1, Durchgang 2, "Kehre Sortierung um": jedes Fenster geht wieder zu.
        QCOMPARE(u.ui.fortschrittGestartet, 3);
        QCOMPARE(u.ui.fortschrittBeendet, 3);
        QVERIFY(!u.ui.FortschrittSichtbar());
    }

    // --- Dialog --------------------------------------------------------------

    void wahl_data()
    {
        QTest::addColumn<QStringList>("gewählt");
        QTest::addColumn<QStringList>("kriterien");
        QTest::addColumn<QString>("meldung");
        // SortierungAus fills unused slots, and trailing ones are dropped. A gap between two
        // chosen columns, or a repeated column, rejects the whole choice with a message.
        const QString aus = SortierungAus;
        QTest::newRow("nur Titel") << QStringList{"Titel", aus, aus} << QStringList{"Titel"} << QString();
        QTest::newRow("drei") << QStringList{"Interpret", "Album", "Jahr"} << QStringList{"Interpret", "Album", "Jahr"}
                              << QString();
        QTest::newRow("Lücke") << QStringList{"Interpret", aus, "Album"} << QStringList{}
                               << "Bitte wählen Sie die Sortier-Kriterien nacheinander aus.";
        QTest::newRow("doppelt") << QStringList{"Album", "Album", aus} << QStringList{}
                                 << "Bitte wählen Sie jede Spalte nur einmal aus.";
    }

    void wahl()
    {
        QFETCH(QStringList, gewählt);
        QFETCH(QStringList, kriterien);
        QFETCH(QString, meldung);
        QString text;
        // The result and the message exclude each other: an accepted choice comes with an empty
        // text, and a rejection comes with no value and a text.
        const std::optional<QStringList> ergebnis = SortierKriterienAusWahl(gewählt, text);
        QCOMPARE(ergebnis.value_or(QStringList{}), kriterien);
        QCOMPARE(ergebnis.has_value(), meldung.isEmpty());
        QCOMPARE(text, meldung);
    }

    void listenUndVorgabe()
    {
        TestUmgebung u;
        // The list that includes the off entry has 33 items and starts with it. Without it, the
        // first item is Abspiel-Datum and Benutzerdefiniert is included.
        const QStringList mitAus = SortierListe(u.p, true);
        QCOMPARE(mitAus.size(), 33);
        QCOMPARE(mitAus.first(), QStringLiteral("---- Aus ----"));
        const QStringList ohne = SortierListe(u.p, false);
        QCOMPARE(ohne.first(), QStringLiteral("Abspiel-Datum"));
        QVERIFY(ohne.contains(QStringLiteral("Benutzerdefiniert")));
        // A non-empty first argument yields Benutzerdefiniert whatever the second is; an empty
        // first argument passes the second through unchanged.
        QCOMPARE(SortierVorgabe(QStringLiteral("b"), QStringLiteral("Interpret - Titel")), QStringLiteral("Benutzerdefiniert"));
        QCOMPARE(SortierVorgabe(QString(), QStringLiteral("Titel")), QStringLiteral("Titel"));
    }
};

// QTEST_GUILESS_MAIN runs the tests on a QCoreApplication with no display. The moc include is
// needed for the Q_OBJECT class declared in this source file.
QTEST_GUILESS_MAIN(tst_Sortieren)
#include "tst_Sortieren.moc"
