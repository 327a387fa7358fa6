// Die Gruppe der Arbeits-Threads: ihre Breite folgt der Affinitätsmaske des
// Prozesses (taskset, cpuset), nicht der Zahl der Kerne der Maschine, und jeder
// Block läuft genau einmal.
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
    bool zweiKerne = false;

private slots:
    void initTestCase()
    {
        QCOMPARE(sched_getaffinity(0, sizeof ursprünglich, &ursprünglich), 0);
        // Vor dem ersten Gebrauch der Gruppe: der Prozess darf nur zwei Kerne nutzen.
        zweiKerne = CPU_COUNT(&ursprünglich) >= 2 && MaskeAufKerne(ursprünglich, 2);
    }
    void cleanupTestCase() { sched_setaffinity(0, sizeof ursprünglich, &ursprünglich); }

    void gruppeSoBreitWieDieMaske()
    {
        if (!zweiKerne)
            QSKIP("Der Prozess hat weniger als zwei Kerne.");
        QCOMPARE(ArbeitsBreite(), 2);
        // Die Gruppe bleibt, wie sie beim ersten Gebrauch entstand; sie arbeitet
        // mit höchstens so vielen Threads, wie sie breit ist.
        std::mutex schutz;
        std::set<std::thread::id> threads;
        BlöckeAusführen(200, [&](int) {
            const std::lock_guard l(schutz);
            threads.insert(std::this_thread::get_id());
        });
        QVERIFY(threads.size() <= 2);
        QCOMPARE(ThreadsFürBlöcke(50), 2);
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

    void ausnahmeKommtBeimAufruferAn()
    {
        std::atomic<int> erledigt { 0 };
        bool gefangen = false;
        try {
            BlöckeAusführen(64, [&](int b) {
                if (b == 17)
                    throw std::runtime_error("Block 17");
                ++erledigt;
            });
        } catch (const std::runtime_error& e) {
            gefangen = QByteArray(e.what()) == "Block 17";
        }
        QVERIFY(gefangen);
        // Die übrigen Blöcke liefen trotzdem zu Ende, bevor der Aufrufer zurückkam.
        QCOMPARE(erledigt.load(), 63);
    }
};

QTEST_GUILESS_MAIN(tst_Arbeitsteilung)
#include "tst_Arbeitsteilung.moc"
