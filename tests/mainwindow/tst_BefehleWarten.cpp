// Die Warteschlange der Befehlstabelle: solange der Index gespeichert oder
// geladen wird oder ein anderer Befehl läuft, warten die Befehle und kommen
// danach in ihrer Folge, einer nach dem anderen, jeder erst, wenn der vorige
// zurückgekehrt ist.
#include "mainwindow/Befehle.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QtTest>

class tst_BefehleWarten : public QObject {
    Q_OBJECT

private slots:
    // Solange ein Speichern läuft, warten die Befehle und kommen danach in
    // ihrer Folge; einer, der währenddessen kommt, reiht sich hinten an,
    // auch wenn das Speichern schon fertig ist. Beginnt mit einem Befehl
    // wieder ein Speichern, warten die übrigen auf dessen Ende.
    void befehleWartenAufDasSpeichern()
    {
        Befehlstabelle t;
        QObject kontext;
        bool speichert = true;
        QList<int> gerufen;
        t.AufschubSetzen(&kontext, [&] { return speichert; });
        t.Eintragen(QStringLiteral("gruppe"), Befehlstabelle::Handler([&](int i) { gerufen << i; }));
        t.Eintragen(QStringLiteral("speichern"), [&] {
            gerufen << 0;
            speichert = true;
        });
        t.NochNichtGebaut({"offen"});
        QVERIFY(t.Ausführen(QStringLiteral("gruppe(1)")));
        QVERIFY(t.Ausführen(QStringLiteral("speichern")));
        QVERIFY(t.Ausführen(QStringLiteral("gruppe(2)")));
        QVERIFY(!t.Ausführen(QStringLiteral("offen")));
        QTest::qWait(250);
        QCOMPARE(gerufen, QList<int>());
        QCOMPARE(t.Aufgeschoben(), (QStringList { "gruppe(1)", "speichern", "gruppe(2)" }));
        speichert = false;
        QVERIFY(t.Ausführen(QStringLiteral("gruppe(3)")));
        QTRY_COMPARE(gerufen, (QList<int> { 1, 0 }));
        QTest::qWait(250);
        QCOMPARE(gerufen, (QList<int> { 1, 0 }));
        speichert = false;
        QTRY_COMPARE(gerufen, (QList<int> { 1, 0, 2, 3 }));
        QVERIFY(t.Aufgeschoben().isEmpty());
        QVERIFY(t.Ausführen(QStringLiteral("gruppe(4)")));
        QCOMPARE(gerufen, (QList<int> { 1, 0, 2, 3, 4 }));
    }

    // Ein Befehl "A", der eine eigene Ereignisschleife laufen lässt (wie eine
    // Meldung, ein Fortschrittsfenster oder das Warten eines Speicherns),
    // und was derweil geschieht: "belegt"/"frei" schaltet das Warten, jeder
    // andere Name kommt als Befehl. Wartende laufen erst, wenn A
    // zurückgekehrt ist, in ihrer Folge; keiner beginnt in A, ob A nun
    // gewartet hatte oder gleich lief.
    void wartendeLaufenNachDemVorigen_data()
    {
        QTest::addColumn<bool>("belegt");     // ob beim Start gewartet wird
        QTest::addColumn<QStringList>("danach"); // kommen nach A, noch belegt
        QTest::addColumn<QStringList>("inA");
        QTest::addColumn<QStringList>("folge");
        QTest::newRow("nachgeholtes A, dann B")
            << true << QStringList { "B" } << QStringList {} << QStringList { "A+", "A-", "B+", "B-" };
        QTest::newRow("kommt C im nachgeholten A")
            << true << QStringList {} << QStringList { "C" } << QStringList { "A+", "A-", "C+", "C-" };
        QTest::newRow("kommt C im gleich ausgeführten A")
            << false << QStringList {} << QStringList { "C" } << QStringList { "A+", "A-", "C+", "C-" };
        QTest::newRow("B wartet in A auf ein Speichern, A läuft danach weiter")
            << false << QStringList {} << QStringList { "belegt", "B", "frei" }
            << QStringList { "A+", "A-", "B+", "B-" };
    }
    void wartendeLaufenNachDemVorigen()
    {
        QFETCH(bool, belegt);
        QFETCH(QStringList, danach);
        QFETCH(QStringList, inA);
        QFETCH(QStringList, folge);
        Befehlstabelle t;
        QObject kontext;
        bool warten = belegt;
        QStringList gerufen;
        t.AufschubSetzen(&kontext, [&] { return warten; });
        t.Eintragen(QStringLiteral("A"), [&] {
            gerufen << QStringLiteral("A+");
            for (const QString& schritt : inA) {
                if (schritt == u"belegt" || schritt == u"frei")
                    warten = schritt == u"belegt";
                else
                    QVERIFY(t.Ausführen(schritt));
            }
            // Länger als der Abstand, in dem Wartende nachsehen: kämen sie
            // hier an, liefen sie mitten in A.
            QEventLoop schleife;
            QTimer::singleShot(400, &schleife, &QEventLoop::quit);
            schleife.exec();
            gerufen << QStringLiteral("A-");
        });
        for (const char* name : { "B", "C" })
            t.Eintragen(QString::fromLatin1(name), [&gerufen, name] {
                gerufen << QString::fromLatin1(name) + QLatin1Char('+') << QString::fromLatin1(name) + QLatin1Char('-');
            });
        QVERIFY(t.Ausführen(QStringLiteral("A")));
        for (const QString& b : danach)
            QVERIFY(t.Ausführen(b));
        warten = false;
        QTRY_COMPARE(gerufen.size(), folge.size());
        QCOMPARE(gerufen, folge);
        QVERIFY(t.Aufgeschoben().isEmpty());
    }
};

QTEST_MAIN(tst_BefehleWarten)
#include "tst_BefehleWarten.moc"
