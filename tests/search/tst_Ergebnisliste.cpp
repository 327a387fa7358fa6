// Die Ergebnisliste: Aufbau aus den Treffern, Wiederverwendung der Zeilen,
// behaltene Auswahl, Neuzeichnen eines Bereichs und die Dateianzahl.
#include "SuchIndex.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexOptionen.h"
#include "search/Auswahl.h"
#include "search/Ergebnisliste.h"
#include "search/Spalten.h"
#include "support/TestUmgebung.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Sets up a program with einträge songs numbered from 1. Song i gets the path /m/i/liedi.mp3, the
// Interpret Ii and the title Ti. The column view is then built and handed to the list, and keeping
// the selection is switched on as the default for every test. The constants are filled before
// IndexOptionenStandard, which takes them as input.
void Einrichten(Programm& p, int einträge)
{
    KonstantenInitialisieren(p.konstanten);
    IndexOptionenStandard(p.indexOptionen, p.konstanten);
    for (int i = 1; i <= einträge; ++i)
        LiedAnhängen(p, QStringLiteral("/m/%1/lied%1.mp3").arg(i), QStringLiteral("I%1").arg(i), QStringLiteral("T%1").arg(i));
    SpaltenAnsicht a;
    bool g = false;
    // The flag that SpaltenAnpassen sets is not checked here.
    SpaltenAnpassen(p, a, g);
    p.ergebnisliste.SpaltenÜbernehmen(a);
    p.hauptfenster.AuswahlBeibehalten = true;
}

// Treffer genau auf diesen Einträgen.
void Treffer(Programm& p, const QList<int>& e)
{
    // Clears every slot of IndexTreffer, then marks only the listed entries as hits. TrefferErster
    // and TrefferLetzter come from the first and last list element, so they only bound the hits
    // when e is ascending: Bereich(8, 10) gives 8 and 10. An empty list gives 0 and 0.
    TrefferVorbereiten(p);
    IndexZustand& x = p.index;
    for (qint16& t : x.IndexTreffer)
        t = 0;
    for (int n : e)
        x.IndexTreffer[n] = 1;
    x.TrefferErster = e.isEmpty() ? 0 : e.first();
    x.TrefferLetzter = e.isEmpty() ? 0 : e.last();
}

// Includes both ends, so Bereich(8, 10) is {8, 9, 10}. If von is greater than bis, the list is
// empty.
QList<int> Bereich(int von, int bis)
{
    QList<int> l;
    for (int i = von; i <= bis; ++i)
        l << i;
    return l;
}

}  // namespace

// Drives the result list model through ListeErstellen, selection handling, cell access and partial
// redraws, then checks the Qt model signals and the callbacks it fires.
class tst_Ergebnisliste : public QObject {
    Q_OBJECT
private slots:
    void wiederverwendung_data()
    {
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<int>("treffer");
        QTest::addColumn<bool>("geleert");
        QTest::addColumn<int>("entferntAb");
        // The test always rebuilds from entries 1..zeilen to the last treffer entries. geleert
        // means exactly one modelReset is expected. entferntAb is the first row reported by
        // rowsRemoved, or -1 if no rows are removed. For example, 10 rows then hits 5..10 keeps
        // rows 0 to 5 and removes rows 6 to 9.
        QTest::newRow("10 Zeilen, 3 Treffer: neu aufbauen") << 10 << 3 << true << -1;
        QTest::newRow("10 Zeilen, 6 Treffer: 7 bis 10 entfernen") << 10 << 6 << false << 6;
        QTest::newRow("8 Zeilen, 4 Treffer: wiederverwenden") << 8 << 4 << false << 4;
        QTest::newRow("3 Zeilen, 8 Treffer: anhängen") << 3 << 8 << false << -1;
    }
    // The spies are created after the first build, so they only count the signals from the second
    // rebuild.
    void wiederverwendung()
    {
        QFETCH(int, zeilen);
        QFETCH(int, treffer);
        TestUmgebung u;
        Einrichten(u.p, 10);
        ErgebnisListe& l = u.p.ergebnisliste;
        Treffer(u.p, Bereich(1, zeilen));
        ListeErstellen(u.p, l, true);
        QCOMPARE(l.rowCount(), zeilen);
        QSignalSpy zurück(&l, &QAbstractItemModel::modelReset);
        QSignalSpy entfernt(&l, &QAbstractItemModel::rowsRemoved);
        // 11 - treffer picks the last treffer entries: with treffer 6 this is Bereich(5, 10).
        Treffer(u.p, Bereich(11 - treffer, 10));
        ListeErstellen(u.p, l, true);
        QCOMPARE(l.Zeilen(), Bereich(11 - treffer, 10));
        QTEST(zurück.count() == 1, "geleert");
        QFETCH(int, entferntAb);
        QCOMPARE(entfernt.count(), entferntAb >= 0 ? 1 : 0);
        if (entferntAb >= 0) {
            // rowsRemoved carries the parent, the first row and the last row. The last row must be
            // the old row count minus one, so everything from entferntAb to the end is dropped.
            QCOMPARE(entfernt.first().at(1).toInt(), entferntAb);
            QCOMPARE(entfernt.first().at(2).toInt(), zeilen - 1);
        }
    }

    void auswahlBleibt_data()
    {
        QTest::addColumn<QList<int>>("vorher");
        QTest::addColumn<QList<int>>("gewaehlt");
        QTest::addColumn<QList<int>>("nachher");
        QTest::addColumn<bool>("beibehalten");
        QTest::addColumn<QList<int>>("erwartet");
        // Entry 4 sits at row 3 before and at row 1 after, so the selection follows the entry, not
        // the row number. In the third row, row 0 changes from entry 1 to entry 2 and is
        // deselected, while entry 3 moves from row 2 to row 1 and stays selected.
        QTest::newRow("gewählter Treffer bleibt gewählt, auch verschoben")
            << QList<int>{1, 2, 3, 4, 5} << QList<int>{4} << QList<int>{2, 4} << true << QList<int>{4};
        QTest::newRow("kein Treffer mehr: nicht gewählt")
            << QList<int>{1, 2, 3} << QList<int>{2} << QList<int>{1, 3} << true << QList<int>{};
        QTest::newRow("wiederverwendete Zeile mit anderem Eintrag wird abgewählt")
            << QList<int>{1, 2, 3, 4} << QList<int>{1, 3} << QList<int>{2, 3, 4} << true << QList<int>{3};
        QTest::newRow("ohne Beibehalten nichts gewählt")
            << QList<int>{1, 2, 3} << QList<int>{2} << QList<int>{1, 2, 3} << false << QList<int>{};
    }
    // Selects the rows of the chosen entries and lets AuswahlErmitteln record them. It then
    // rebuilds with new hits and reads the kept selection from the 1-based AuswahlEinträge.
    void auswahlBleibt()
    {
        QFETCH(QList<int>, vorher);
        QFETCH(QList<int>, gewaehlt);
        QFETCH(QList<int>, nachher);
        QFETCH(bool, beibehalten);
        TestUmgebung u;
        Einrichten(u.p, 10);
        ErgebnisListe& l = u.p.ergebnisliste;
        Treffer(u.p, vorher);
        ListeErstellen(u.p, l, true);
        QList<int> zeilen;
        for (int e : gewaehlt)
            zeilen << int(l.Zeilen().indexOf(e));
        l.ZeilenAuswählen(zeilen);
        AuswahlErmitteln(u.p, l);
        u.p.hauptfenster.AuswahlBeibehalten = beibehalten;
        int gerollt = 0, angezeigt = 0, gezählt = 0;
        // The callbacks are installed after the first build, so each counter only sees the second
        // rebuild. Scrolling happens only when something stays selected, while showing the
        // selection and the file count happen once per rebuild.
        l.zurAuswahlRollen = [&] { ++gerollt; };
        l.auswahlAnzeigen = [&] { ++angezeigt; };
        l.dateiAnzahlAnzeigen = [&] { ++gezählt; };
        Treffer(u.p, nachher);
        ListeErstellen(u.p, l, true);
        QList<int> ist;
        for (qint32 k = 1; k <= u.p.hauptfenster.AuswahlAnzahl; ++k)
            ist << u.p.hauptfenster.AuswahlEinträge[k];
        QTEST(ist, "erwartet");
        QCOMPARE(gerollt, ist.isEmpty() ? 0 : 1);
        QCOMPARE(angezeigt, 1);
        QCOMPARE(gezählt, 1);
    }

    // An empty hit list must empty the list and the recorded selection. The count text names all
    // four indexed files and zero found, on two lines separated by CR LF.
    void ohneTrefferLeer()
    {
        TestUmgebung u;
        Einrichten(u.p, 4);
        ErgebnisListe& l = u.p.ergebnisliste;
        Treffer(u.p, {1, 2});
        ListeErstellen(u.p, l, true);
        l.ZeilenAuswählen({0});
        AuswahlErmitteln(u.p, l);
        Treffer(u.p, {});
        ListeErstellen(u.p, l, true);
        QCOMPARE(l.rowCount(), 0);
        QCOMPARE(u.p.hauptfenster.AuswahlAnzahl, 0);
        QCOMPARE(DateiAnzahlText(u.p, l), QStringLiteral("4 Datei(en) im Index\r\n0 Datei(en) gefunden"));
    }

    // Row 0 shows entry 2 and row 1 shows entry 3. Column 0 has no text, column 1 is the file name
    // and column 2 is the Interpret. EintragRolle gives the entry number in any column, and a row
    // beyond rowCount gives an empty string rather than failing.
    void zellen()
    {
        TestUmgebung u;
        Einrichten(u.p, 3);
        ErgebnisListe& l = u.p.ergebnisliste;
        Treffer(u.p, {2, 3});
        ListeErstellen(u.p, l, true);
        QCOMPARE(l.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Dateiname"));
        QCOMPARE(l.Zelltext(0, 0), QString());
        QCOMPARE(l.Zelltext(0, 1), QStringLiteral("lied2.mp3"));
        QCOMPARE(l.Zelltext(1, 2), QStringLiteral("I3"));
        QCOMPARE(l.data(l.index(1, 3), ErgebnisListe::EintragRolle).toInt(), 3);
        QCOMPARE(l.Zelltext(5, 1), QString());
    }

    void zeilenAktualisieren_data()
    {
        QTest::addColumn<int>("von");
        QTest::addColumn<int>("bis");
        QTest::addColumn<int>("ersteZeile");
        QTest::addColumn<int>("letzteZeile");
        // The hits {3, 4, 5, 6, 7, 9} fill rows 0 to 5, so entries 5 to 7 are rows 2 to 4. A
        // reversed range, or one with no listed entry, must emit nothing.
        QTest::newRow("Einträge 5 bis 7") << 5 << 7 << 2 << 4;
        QTest::newRow("von größer als bis") << 7 << 5 << -1 << -1;
        QTest::newRow("Bereich ohne Zeile") << 20 << 30 << -1 << -1;
    }
    void zeilenAktualisieren()
    {
        QFETCH(int, von);
        QFETCH(int, bis);
        TestUmgebung u;
        Einrichten(u.p, 10);
        ErgebnisListe& l = u.p.ergebnisliste;
        Treffer(u.p, {3, 4, 5, 6, 7, 9});
        ListeErstellen(u.p, l, true);
        QSignalSpy geändert(&l, &QAbstractItemModel::dataChanged);
        // Entry 6 is changed directly in the index without a rebuild. After the refresh, row 3,
        // which shows entry 6, must show the new Interpret in column 2.
        u.p.index.IndexEintrag[6].Tag_ID3v1_Interpret = "neu";
        ListeZeilenAktualisieren(u.p, l, von, bis);
        QFETCH(int, ersteZeile);
        QCOMPARE(geändert.count(), ersteZeile < 0 ? 0 : 1);
        if (ersteZeile >= 0) {
            QCOMPARE(geändert.first().at(0).value<QModelIndex>().row(), ersteZeile);
            QTEST(geändert.first().at(1).value<QModelIndex>().row(), "letzteZeile");
            QCOMPARE(l.Zelltext(3, 2), QStringLiteral("neu"));
        }
    }

    // Absteigend sortiert liefert die Auswahl die Nummern rückwärts: gezeichnet
    // wird trotzdem von der kleinsten bis zur größten.
    void auswahlZeilenAktualisieren()
    {
        TestUmgebung u;
        Einrichten(u.p, 10);
        ErgebnisListe& l = u.p.ergebnisliste;
        Treffer(u.p, {3, 4, 5, 6, 7, 9});
        ListeErstellen(u.p, l, true);
        QSignalSpy geändert(&l, &QAbstractItemModel::dataChanged);
        // The slots are 1-based. Entry 7 is row 4, entry 5 is row 2, and 0 is not a hit, so it
        // adds no row. The result is one dataChanged spanning rows 2 to 4.
        Feld<qint32> auswahl(3);
        auswahl[1] = 7;
        auswahl[2] = 0;
        auswahl[3] = 5;
        AuswahlZeilenAktualisieren(u.p, l, auswahl, 3);
        QCOMPARE(geändert.count(), 1);
        QCOMPARE(geändert.first().at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(geändert.first().at(1).value<QModelIndex>().row(), 4);
        // Nur die ersten anzahl Stellen zählen.
        geändert.clear();
        AuswahlZeilenAktualisieren(u.p, l, auswahl, 1);
        QCOMPARE(geändert.count(), 1);
        QCOMPARE(geändert.first().at(0).value<QModelIndex>().row(), 4);
        QCOMPARE(geändert.first().at(1).value<QModelIndex>().row(), 4);
    }
};

// Creates a main function with a non-GUI application object, so the model runs without any window.
QTEST_GUILESS_MAIN(tst_Ergebnisliste)
#include "tst_Ergebnisliste.moc"
