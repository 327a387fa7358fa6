// Die Gruppe der Arbeits-Threads: ihre Breite folgt der Affinitätsmaske des
// Prozesses (taskset, cpuset), nicht der Zahl der Kerne der Maschine, und jeder
// Block läuft genau einmal. Das Programm läuft zweimal: mit zwei Kernen und mit
// einem (TABULON_TESTKERNE=1), denn die Gruppe entsteht beim ersten Gebrauch
// einmal je Prozess und ohne Threads geht jeder Auftrag den Weg der Reihe nach.
#include "common/Arbeitsteilung.h"

#include <QtTest>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <sched.h>

namespace {

// Die ersten anzahl Kerne der Maske; false, wenn die Maske weniger hat.
bool MaskeAufKerne(const cpu_set_t& alle, int anzahl)
{
    cpu_set_t neu;
    CPU_ZERO(&neu);
    int genommen = 0;
    for (int k = 0; k < CPU_SETSIZE && genommen < anzahl; ++k) {
        if (CPU_ISSET(k, &alle)) {
            CPU_SET(k, &neu);
            ++genommen;
        }
    }
    return genommen == anzahl && sched_setaffinity(0, sizeof neu, &neu) == 0;
}

} // namespace

class tst_Arbeitsteilung : public QObject {
    Q_OBJECT

    cpu_set_t ursprünglich {};
    int kerne = 2;        // so viele Kerne soll die Gruppe vorfinden
    bool maskeGesetzt = false;

private slots:
    void initTestCase()
    {
        QCOMPARE(sched_getaffinity(0, sizeof ursprünglich, &ursprünglich), 0);
        if (qEnvironmentVariableIsSet("TABULON_TESTKERNE"))
            kerne = qEnvironmentVariableIntValue("TABULON_TESTKERNE");
        QVERIFY(kerne >= 1);
        // Vor dem ersten Gebrauch der Gruppe: der Prozess darf nur so viele Kerne nutzen.
        maskeGesetzt = CPU_COUNT(&ursprünglich) >= kerne && MaskeAufKerne(ursprünglich, kerne);
        // Einen Kern hat jeder Prozess: dieser Lauf prüft, was er verspricht.
        QVERIFY(maskeGesetzt || kerne > 1);
    }
    void cleanupTestCase() { sched_setaffinity(0, sizeof ursprünglich, &ursprünglich); }

    void gruppeSoBreitWieDieMaske()
    {
        if (!maskeGesetzt)
            QSKIP("Der Prozess hat weniger Kerne.");
        QCOMPARE(ArbeitsBreite(), kerne);
        // Die Gruppe bleibt, wie sie beim ersten Gebrauch entstand; sie arbeitet
        // mit höchstens so vielen Threads, wie sie breit ist.
        std::mutex schutz;
        std::set<std::thread::id> threads;
        BlöckeAusführen(200, [&](int) {
            const std::lock_guard l(schutz);
            threads.insert(std::this_thread::get_id());
        });
        QVERIFY(threads.size() <= std::size_t(kerne));
        // Laden und Speichern nehmen bei mehreren Blöcken mindestens zwei Threads.
        QCOMPARE(ThreadsFürBlöcke(50), std::max(kerne, 2));
    }

    void kerneDerMaske_data()
    {
        QTest::addColumn<int>("kerne");
        QTest::newRow("ein Kern") << 1;
        QTest::newRow("zwei Kerne") << 2;
        QTest::newRow("drei Kerne") << 3;
    }
    void kerneDerMaske()
    {
        QFETCH(int, kerne);
        if (CPU_COUNT(&ursprünglich) < kerne)
            QSKIP("Der Prozess hat weniger Kerne.");
        QVERIFY(MaskeAufKerne(ursprünglich, kerne));
        QCOMPARE(KerneVerfügbar(), kerne);
    }

    void jederBlockGenauEinmal_data()
    {
        QTest::addColumn<int>("blöcke");
        QTest::newRow("keiner") << 0;
        QTest::newRow("einer") << 1;
        QTest::newRow("viele") << 1000;
    }
    void jederBlockGenauEinmal()
    {
        QFETCH(int, blöcke);
        std::vector<std::atomic<int>> aufrufe(std::size_t(std::max(blöcke, 1)));
        BlöckeAusführen(blöcke, [&](int b) { ++aufrufe[std::size_t(b)]; });
        for (int b = 0; b < blöcke; ++b)
            QCOMPARE(aufrufe[std::size_t(b)].load(), 1);
    }

    // Die erste Ausnahme kommt an, nachdem alle Blöcke gelaufen sind: die
    // Aufrufer fügen die Ergebnisse aller Blöcke zusammen. Mit einem Kern und in
    // einem Block, der selbst verteilt, laufen die Blöcke der Reihe nach.
    void ausnahmeKommtBeimAufruferAn_data()
    {
        QTest::addColumn<int>("äußere");
        QTest::newRow("ein Aufruf") << 0;
        QTest::newRow("in einem Block, der selbst verteilt") << 4;
        QTest::newRow("in einem einzigen Block") << 1;
    }
    void ausnahmeKommtBeimAufruferAn()
    {
        QFETCH(int, äußere);
        // Alle 64 Blöcke werfen nacheinander, ab Block 17 jeder zweite: es kommt
        // eine an, und zwar eine echte.
        const auto blöckeMitAusnahmen = [](std::atomic<int>& erledigt, std::atomic<int>& geworfen) {
            bool gefangen = false;
            try {
                BlöckeAusführen(64, [&](int b) {
                    if (b >= 17 && b % 2 == 1) {
                        ++geworfen;
                        throw std::runtime_error("Block " + std::to_string(b));
                    }
                    ++erledigt;
                });
            } catch (const std::runtime_error& e) {
                gefangen = QByteArray(e.what()).startsWith("Block ");
            }
            return gefangen;
        };
        if (äußere == 0) {
            std::atomic<int> erledigt { 0 }, geworfen { 0 };
            QVERIFY(blöckeMitAusnahmen(erledigt, geworfen));
            QCOMPARE(erledigt.load() + geworfen.load(), 64);
            QCOMPARE(geworfen.load(), 24);
            return;
        }
        const auto n = static_cast<std::size_t>(äußere);
        std::vector<std::atomic<int>> erledigt(n), geworfen(n);
        std::atomic<int> gefangen { 0 };
        BlöckeAusführen(äußere, [&](int a) {
            if (blöckeMitAusnahmen(erledigt[std::size_t(a)], geworfen[std::size_t(a)]))
                ++gefangen;
        });
        QCOMPARE(gefangen.load(), äußere);
        for (int a = 0; a < äußere; ++a) {
            QCOMPARE(erledigt[std::size_t(a)].load(), 40);
            QCOMPARE(geworfen[std::size_t(a)].load(), 24);
        }
    }

    // Eine Ausnahme eines äußeren Blocks wartet ebenso auf die übrigen.
    void ausnahmeEinesAeusserenBlocks()
    {
        std::atomic<int> innen { 0 };
        bool gefangen = false;
        try {
            BlöckeAusführen(8, [&](int a) {
                BlöckeAusführen(16, [&](int) { ++innen; });
                if (a == 0)
                    throw std::runtime_error("außen");
            });
        } catch (const std::runtime_error&) {
            gefangen = true;
        }
        QVERIFY(gefangen);
        QCOMPARE(innen.load(), 8 * 16);
    }
};

QTEST_GUILESS_MAIN(tst_Arbeitsteilung)
#include "tst_Arbeitsteilung.moc"
