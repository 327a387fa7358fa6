// Die Stempel der Felder des Index: jeder Weg, auf dem ein Platz geschrieben
// werden kann, meldet ihn (oder das ganze Feld) dem nächsten Blick eines
// Beobachters; Lesen meldet nichts; zwei Beobachter stören einander nicht.
#include "common/IndexEintrag.h"

#include <QtTest>

#include <functional>
#include <set>

namespace {

using Schritt = std::function<void(MarkiertesFeld<QString>&)>;

// Result of one look. einzeln false means the whole field was reported as changed instead of
// single slots; plätze collects the slots reported one by one.
struct Blick {
    bool einzeln = true;
    std::set<qsizetype> plätze;
};

// ÄnderungenSeit takes the observer's stand by reference and advances it, so the next look reports
// only writes made after this one.
Blick Anschauen(const MarkiertesFeld<QString>& feld, quint32& stand)
{
    Blick b;
    b.einzeln = feld.ÄnderungenSeit(stand, [&](qsizetype i) { b.plätze.insert(i); });
    return b;
}

}  // namespace

// Registers the step function type so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Schritt)

class tst_MarkiertesFeld : public QObject {
    Q_OBJECT
private slots:
    // Reading through a const reference or const iteration reports nothing. Writes to single slots
    // report those slots, and a swap of 1 and 5 reports both. Growing from 5 to 7 while keeping
    // values reports 6 and 7, and shrinking reports nothing. A resize without keeping, any
    // whole-field assignment, writable iteration and clearing all report the whole field.
    void schreibenMeldetPlaetze_data()
    {
        QTest::addColumn<Schritt>("schritt");
        QTest::addColumn<bool>("einzeln");
        QTest::addColumn<QList<qsizetype>>("plätze");
        const auto nichts = QList<qsizetype>{};
        QTest::newRow("nur lesen") << Schritt([](MarkiertesFeld<QString>& f) {
            const MarkiertesFeld<QString>& lesend = f;
            (void)lesend[3];
            for (const QString& s : lesend)
                (void)s;
        }) << true << nichts;
        QTest::newRow("ein Platz zugewiesen") << Schritt([](MarkiertesFeld<QString>& f) { f[4] = "x"; }) << true
                                              << QList<qsizetype>{4};
        QTest::newRow("über einen Verweis geändert") << Schritt([](MarkiertesFeld<QString>& f) {
            QString& s = f[2];
            s.append(u'!');
        }) << true << QList<qsizetype>{2};
        QTest::newRow("getauscht") << Schritt([](MarkiertesFeld<QString>& f) { f.tauschen(1, 5); }) << true
                                   << QList<qsizetype>{1, 5};
        QTest::newRow("vergrößert, bewahrend") << Schritt([](MarkiertesFeld<QString>& f) { f.dimensionieren(7, true); })
                                               << true << QList<qsizetype>{6, 7};
        QTest::newRow("angehängt") << Schritt([](MarkiertesFeld<QString>& f) { f.anhängen("neu"); }) << true
                                   << QList<qsizetype>{6};
        QTest::newRow("verkleinert, bewahrend") << Schritt([](MarkiertesFeld<QString>& f) { f.dimensionieren(3, true); })
                                                << true << nichts;
        QTest::newRow("neu dimensioniert") << Schritt([](MarkiertesFeld<QString>& f) { f.dimensionieren(5, false); })
                                           << false << nichts;
        QTest::newRow("ganzes Feld zugewiesen") << Schritt([](MarkiertesFeld<QString>& f) {
            f = Feld<QString>{"a", "b", "c", "d", "e"};
        }) << false << nichts;
        QTest::newRow("Kopie zugewiesen") << Schritt([](MarkiertesFeld<QString>& f) {
            MarkiertesFeld<QString> andere = f;
            f = andere;
        }) << false << nichts;
        QTest::newRow("schreibend durchlaufen") << Schritt([](MarkiertesFeld<QString>& f) {
            for (QString& s : f)
                s += u'x';
        }) << false << nichts;
        QTest::newRow("geleert") << Schritt([](MarkiertesFeld<QString>& f) { f.leeren(); }) << false << nichts;
    }
    void schreibenMeldetPlaetze()
    {
        QFETCH(Schritt, schritt);
        QFETCH(bool, einzeln);
        QFETCH(QList<qsizetype>, plätze);
        MarkiertesFeld<QString> feld;
        // The five values fill slots 1 to 5, so slot 4 and a swap of 1 and 5 are in range.
        feld = Feld<QString>{"1", "2", "3", "4", "5"};
        quint32 stand = 0;
        // Der erste Blick sieht das ganze Feld, der zweite nichts mehr.
        QVERIFY(!Anschauen(feld, stand).einzeln);
        Blick ruhig = Anschauen(feld, stand);
        QVERIFY(ruhig.einzeln && ruhig.plätze.empty());

        schritt(feld);
        const Blick b = Anschauen(feld, stand);
        QCOMPARE(b.einzeln, einzeln);
        if (einzeln)
            QCOMPARE(QList<qsizetype>(b.plätze.begin(), b.plätze.end()), plätze);
        // Gemeldet wird einmal: danach ist wieder Ruhe.
        ruhig = Anschauen(feld, stand);
        QVERIFY(ruhig.einzeln && ruhig.plätze.empty());
    }

    // Jeder Beobachter hat seinen eigenen Stand: was der eine schon gesehen
    // hat, bekommt der andere trotzdem gemeldet.
    void zweiBeobachter()
    {
        // The first look of b reports the whole field even though a has already seen slot 2, and
        // the later write to slot 1 reaches both observers.
        MarkiertesFeld<QString> feld;
        feld.dimensionieren(4, false);
        quint32 a = 0, b = 0;
        QVERIFY(!Anschauen(feld, a).einzeln);
        feld[2] = "x";
        QCOMPARE(Anschauen(feld, a).plätze, std::set<qsizetype>{2});
        feld[3] = "y";
        QVERIFY(!Anschauen(feld, b).einzeln);
        QCOMPARE(Anschauen(feld, a).plätze, std::set<qsizetype>{3});
        feld[1] = "z";
        QCOMPARE(Anschauen(feld, b).plätze, std::set<qsizetype>{1});
        QCOMPARE(Anschauen(feld, a).plätze, std::set<qsizetype>{1});
    }

    // Der Index selbst: Pfade und Einträge melden getrennt.
    void indexMeldetPfadeUndEintraege()
    {
        // Writing a field of entry 2 marks slot 2 of IndexEintrag only. IndexPfade, looked at with
        // its own stand, reports no slot.
        IndexZustand index;
        IndexFelderDimensionieren(index, 3, false);
        index.IndexAnzahl = 3;
        quint32 pfade = 0, einträge = 0;
        // After the dimensioning, the first look with each stand reports the whole field.
        QVERIFY(!index.IndexPfade.ÄnderungenSeit(pfade, [](qsizetype) {}));
        QVERIFY(!index.IndexEintrag.ÄnderungenSeit(einträge, [](qsizetype) {}));
        index.IndexEintrag[2].Tag_ID3v1_Titel = QStringLiteral("Neu");
        std::set<qsizetype> p, e;
        QVERIFY(index.IndexPfade.ÄnderungenSeit(pfade, [&](qsizetype i) { p.insert(i); }));
        QVERIFY(index.IndexEintrag.ÄnderungenSeit(einträge, [&](qsizetype i) { e.insert(i); }));
        QVERIFY(p.empty());
        QCOMPARE(e, std::set<qsizetype>{2});
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_MarkiertesFeld)
#include "tst_MarkiertesFeld.moc"
