#include "Arbeitsteilung.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include <sched.h>

std::vector<Eintragsbereich> BereicheTeilen(qint32 von, qint32 bis, qint32 blockgröße, qint32 mindestens)
{
    std::vector<Eintragsbereich> bereiche;
    if (bis < von)
        return bereiche;
    const qint64 anzahl = qint64(bis) - von + 1;
    if (anzahl < mindestens || blockgröße < 1) {
        bereiche.push_back({von, bis});
        return bereiche;
    }
    for (qint64 a = von; a <= bis; a += blockgröße)
        bereiche.push_back({qint32(a), qint32(std::min<qint64>(a + blockgröße - 1, bis))});
    return bereiche;
}

namespace {

class Gruppe {
public:
    Gruppe()
    {
        // Mehr als acht Threads bringen einem Lauf über den Speicher kaum noch etwas.
        // Lässt das System weniger Threads zu, arbeitet die Gruppe mit denen,
        // die laufen; ohne einen arbeitet der Aufrufer allein.
        const int kerne = std::clamp(KerneVerfügbar(), 1, 8);
        ThreadsStarten(threads_, kerne - 1, [this] { warten(); });
    }

    ~Gruppe()
    {
        {
            const std::lock_guard l(m_);
            ende_ = true;
        }
        neu_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    int breite() const { return int(threads_.size()) + 1; }

    void ausführen(int blöcke, const std::function<void(int)>& arbeit)
    {
        // Ein Block, der selbst verteilt, hält schon einen Auftrag (vielleicht
        // im selben Thread, der das Schloss hält): er fragt es gar nicht erst.
        if (tiefe_ > 0) {
            derReiheNach(blöcke, arbeit);
            return;
        }
        std::unique_lock belegt(belegt_, std::try_to_lock);
        if (!belegt.owns_lock() || threads_.empty() || blöcke <= 1) {
            derReiheNach(blöcke, arbeit);
            return;
        }
        Auftrag a{arbeit, blöcke, 0, 0, 0, {}};
        {
            const std::lock_guard l(m_);
            auftrag_ = &a;
            ++nummer_;
        }
        neu_.notify_all();
        mitarbeiten(a);
        std::exception_ptr fehler;
        {
            // Erst wenn kein Thread mehr am Auftrag ist, darf er vom Stapel.
            std::unique_lock l(m_);
            fertig_.wait(l, [&] { return a.erledigt == a.blöcke && a.dabei == 0; });
            auftrag_ = nullptr;
            fehler = a.fehler;
        }
        if (fehler)
            std::rethrow_exception(fehler);
    }

private:
    // Ein Kern, eine besetzte Gruppe oder ein Block, der selbst verteilt: dasselbe
    // Versprechen wie mit der Gruppe. Jeder Block läuft, auch nach einer Ausnahme
    // eines früheren; die erste kommt erst danach beim Aufrufer an. Die Aufrufer
    // fügen die Ergebnisse aller Blöcke zusammen und dürfen keine halbe Arbeit sehen.
    static void derReiheNach(int blöcke, const std::function<void(int)>& arbeit)
    {
        std::exception_ptr fehler;
        for (int b = 0; b < blöcke; ++b) {
            try {
                const ImBlock im;
                arbeit(b);
            } catch (...) {
                if (!fehler)
                    fehler = std::current_exception();
            }
        }
        if (fehler)
            std::rethrow_exception(fehler);
    }

    // Wie tief der Thread in Blöcken steckt.
    static inline thread_local int tiefe_ = 0;
    struct ImBlock {
        ImBlock() { ++tiefe_; }
        ~ImBlock() { --tiefe_; }
        ImBlock(const ImBlock&) = delete;
        ImBlock& operator=(const ImBlock&) = delete;
    };

    struct Auftrag {
        const std::function<void(int)>& arbeit;
        int blöcke;
        int nächster = 0;   // unter m_
        int erledigt = 0;   // unter m_
        int dabei = 0;      // Gruppen-Threads am Auftrag, unter m_
        std::exception_ptr fehler;
    };

    // Nimmt Blöcke, bis keiner mehr offen ist. Die Blöcke sind groß (Tausende
    // Einträge): ein Schloss je Block kostet nichts Messbares.
    void mitarbeiten(Auftrag& a)
    {
        for (;;) {
            int b;
            {
                const std::lock_guard l(m_);
                if (a.nächster >= a.blöcke)
                    return;
                b = a.nächster++;
            }
            std::exception_ptr fehler;
            try {
                const ImBlock im;
                a.arbeit(b);
            } catch (...) {
                fehler = std::current_exception();
            }
            const std::lock_guard l(m_);
            if (fehler && !a.fehler)
                a.fehler = fehler;
            if (++a.erledigt == a.blöcke)
                fertig_.notify_all();
        }
    }

    void warten()
    {
        std::unique_lock l(m_);
        quint64 gesehen = 0;
        for (;;) {
            neu_.wait(l, [&] { return ende_ || (auftrag_ && nummer_ != gesehen); });
            if (ende_)
                return;
            gesehen = nummer_;
            Auftrag& a = *auftrag_;
            ++a.dabei;
            l.unlock();
            mitarbeiten(a);
            l.lock();
            if (--a.dabei == 0)
                fertig_.notify_all();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex belegt_;   // ein Auftrag zur Zeit
    std::mutex m_;
    std::condition_variable neu_;
    std::condition_variable fertig_;
    Auftrag* auftrag_ = nullptr;
    quint64 nummer_ = 0;
    bool ende_ = false;
};

Gruppe& DieGruppe()
{
    static Gruppe gruppe;
    return gruppe;
}

}  // namespace

int KerneVerfügbar()
{
    // Unter taskset oder in einem cpuset laufen acht Threads sonst auf zwei
    // Kernen und verdrängen einander. Eine Maschine mit mehr Kernen, als
    // cpu_set_t fasst, lässt die Abfrage scheitern: dann zählt die Maschine.
    cpu_set_t maske;
    CPU_ZERO(&maske);
    if (sched_getaffinity(0, sizeof maske, &maske) == 0 && CPU_COUNT(&maske) > 0)
        return CPU_COUNT(&maske);
    return int(std::max(std::thread::hardware_concurrency(), 1u));
}

int ThreadsFürBlöcke(std::size_t blöcke)
{
    if (blöcke <= 1)
        return 1;
    return int(std::min<std::size_t>(blöcke, std::size_t(std::max(ArbeitsBreite(), 2))));
}

void ThreadsStarten(std::vector<std::thread>& helfer, int anzahl, const std::function<void()>& arbeit)
{
    // Vorher Platz: ein Wachsen, das scheitert, ließe laufende Threads ohne join zurück.
    helfer.reserve(helfer.size() + std::size_t(std::max(anzahl, 0)));
    try {
        for (int t = 0; t < anzahl; ++t)
            helfer.emplace_back(arbeit);
    } catch (const std::system_error&) {
    }
}

int ArbeitsBreite()
{
    return DieGruppe().breite();
}

void BlöckeAusführen(int blöcke, const std::function<void(int)>& arbeit)
{
    DieGruppe().ausführen(blöcke, arbeit);
}
