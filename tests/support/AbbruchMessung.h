#pragma once
// Der Teil der Abbruch-Treiber, den scripts/abbruchtest.sh liest: unmittelbar
// vor dem Schreiben die Marke $ABBRUCH_BEREIT (wenn gesetzt); gelingt das
// Schreiben, "ok" und seine Mikrosekunden auf stdout.
//
// $ABBRUCH_NACH_US: so viele Mikrosekunden nach dem Beginn des Schreibens
// beendet sich der Treiber selbst mit SIGKILL, wenn das Schreiben dann noch
// läuft. Ein Kill von außen (sleep, dann kill) verfehlt Schreiber, die nur
// wenige Millisekunden brauchen; der eigene trifft sie auf die Mikrosekunde.
//
// $ABBRUCH_ZIEL (Schreiber an Ort und Stelle): die Uhr des Kills beginnt
// nicht mit dem Schreiben, sondern mit dem ersten Schreiben in diese Datei.
// Davor liest der Schreiber, baut den Tag und bringt den Eintrag des Journals
// auf die Platte; ein Kill dort fände die Datei unberührt. Das erste Schreiben
// ändert ctime und mtime der Datei, bevor es ein Byte kopiert: der Wächter
// fragt sie ab, bis sie sich ändern. Ohne Kill meldet "ok" dazu "ort" und die
// Mikrosekunden von dort bis zum Ende des letzten Schreibens in die Datei
// (inotify meldet jedes, wenn es fertig ist): die Dauer, über die das Skript
// die Zeit des Kills zieht.
#include <QElapsedTimer>
#include <QFile>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace abbruch {

inline qint64 JetztNs()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Auf einer belasteten Maschine wacht ein gewöhnlicher Thread erst
// Millisekunden zu spät auf; mit Vorrang (wo erlaubt) pünktlich.
inline void MitVorrang()
{
    sched_param vorrang {};
    vorrang.sched_priority = 1;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &vorrang);
}

// Die Zeiten, an denen ein Schreiben die Datei ändert (ctime, mtime).
struct Zeiten {
    statx_timestamp c {};
    statx_timestamp m {};
    bool gelesen = false;
    bool operator!=(const Zeiten& z) const
    {
        return c.tv_sec != z.c.tv_sec || c.tv_nsec != z.c.tv_nsec || m.tv_sec != z.m.tv_sec
            || m.tv_nsec != z.m.tv_nsec;
    }
};

inline Zeiten ZeitenLesen(const QByteArray& pfad)
{
    struct statx st {};
    Zeiten z;
    if (::statx(AT_FDCWD, pfad.constData(), 0, STATX_CTIME | STATX_MTIME, &st) == 0) {
        z.c = st.stx_ctime;
        z.m = st.stx_mtime;
        z.gelesen = true;
    }
    return z;
}

// Der Wächter für $ABBRUCH_ZIEL: wartet auf das erste Schreiben in die Datei,
// dann auf die Zeit des Kills (nach >= 0) oder misst, bis wann geschrieben
// wird (nach < 0). Er wartet tätig: Mikrosekunden zählen, ein Schlaf wäre
// ungenauer als das Schreiben lang ist.
class OrtWächter {
public:
    OrtWächter(const QByteArray& ziel, qint64 nachUs)
        : ziel_(ziel)
        , nachNs_(nachUs * 1000)
    {
        vorher_ = ZeitenLesen(ziel_);
        if (nachUs < 0) {
            inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (inotify_ >= 0 && ::inotify_add_watch(inotify_, ziel_.constData(), IN_MODIFY) < 0) {
                ::close(inotify_);
                inotify_ = -1;
            }
        }
        thread_ = std::thread([this] { laufen(); });
    }
    ~OrtWächter()
    {
        beenden();
        if (inotify_ >= 0)
            ::close(inotify_);
    }
    OrtWächter(const OrtWächter&) = delete;
    OrtWächter& operator=(const OrtWächter&) = delete;

    void beenden()
    {
        fertig_ = true;
        if (thread_.joinable())
            thread_.join();
        // Was nach dem letzten Blick des Wächters noch kam.
        änderungenLesen();
    }

    // Mikrosekunden vom ersten Schreiben in die Datei bis zum Ende des
    // letzten; -1, wenn keins gesehen wurde.
    qint64 ortUs() const { return beginnNs_ > 0 && endeNs_ >= beginnNs_ ? (endeNs_ - beginnNs_) / 1000 : -1; }

private:
    void laufen()
    {
        MitVorrang();
        if (!vorher_.gelesen)
            return;
        while (!fertig_) {
            const Zeiten jetzt = ZeitenLesen(ziel_);
            if (jetzt.gelesen && jetzt != vorher_) {
                beginnNs_ = JetztNs();
                break;
            }
        }
        if (beginnNs_ == 0)
            return;
        if (nachNs_ >= 0) {
            while (!fertig_)
                if (JetztNs() - beginnNs_ >= nachNs_) {
                    ::kill(::getpid(), SIGKILL);
                    return;
                }
            return;
        }
        while (!fertig_)
            änderungenLesen();
    }

    void änderungenLesen()
    {
        if (inotify_ < 0)
            return;
        alignas(inotify_event) char puffer[4096];
        while (::read(inotify_, puffer, sizeof puffer) > 0)
            endeNs_ = JetztNs();
    }

    QByteArray ziel_;
    qint64 nachNs_;
    Zeiten vorher_;
    int inotify_ = -1;
    std::atomic<bool> fertig_ { false };
    qint64 beginnNs_ = 0;
    std::atomic<qint64> endeNs_ { 0 };
    std::thread thread_;
};

} // namespace abbruch

// Liefert 0, wenn schreiben gelingt, sonst 1.
inline int GemessenSchreiben(const std::function<bool()>& schreiben)
{
    const QByteArray bereit = qgetenv("ABBRUCH_BEREIT");
    if (!bereit.isEmpty())
        QFile(QFile::decodeName(bereit)).open(QIODevice::WriteOnly);

    bool gültig = false;
    const qint64 nach = qEnvironmentVariable("ABBRUCH_NACH_US").toLongLong(&gültig);
    const QByteArray ziel = qgetenv("ABBRUCH_ZIEL");
    std::optional<abbruch::OrtWächter> ort;
    if (!ziel.isEmpty())
        ort.emplace(ziel, gültig && nach >= 0 ? nach : -1);

    bool fertig = false;
    std::mutex m;
    std::condition_variable cv;
    std::thread wächter;
    if (ziel.isEmpty() && gültig && nach >= 0)
        wächter = std::thread([&] {
            abbruch::MitVorrang();
            std::unique_lock<std::mutex> sperre(m);
            if (!cv.wait_for(sperre, std::chrono::microseconds(nach), [&] { return fertig; }))
                ::kill(::getpid(), SIGKILL);
        });

    QElapsedTimer zeit;
    zeit.start();
    const bool gut = schreiben();
    const qint64 mikro = zeit.nsecsElapsed() / 1000;
    {
        const std::lock_guard<std::mutex> sperre(m);
        fertig = true;
    }
    cv.notify_one();
    if (wächter.joinable())
        wächter.join();
    if (ort)
        ort->beenden();
    if (!gut)
        return 1;
    if (ort && ort->ortUs() >= 0)
        std::printf("ok %lld ort %lld\n", static_cast<long long>(mikro), static_cast<long long>(ort->ortUs()));
    else
        std::printf("ok %lld\n", static_cast<long long>(mikro));
    return 0;
}
