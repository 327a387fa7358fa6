#pragma once
// Der Teil der Abbruch-Treiber, den scripts/abbruchtest.sh liest: unmittelbar
// vor dem Schreiben die Marke $ABBRUCH_BEREIT (wenn gesetzt); gelingt das
// Schreiben, "ok" und seine Mikrosekunden auf stdout.
//
// $ABBRUCH_NACH_US: so viele Mikrosekunden nach dem Beginn des Schreibens
// beendet sich der Treiber selbst mit SIGKILL, wenn das Schreiben dann noch
// läuft. Ein Kill von außen (sleep, dann kill) verfehlt Schreiber, die nur
// wenige Millisekunden brauchen; der eigene trifft sie auf die Mikrosekunde.
#include <QElapsedTimer>
#include <QFile>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

// Liefert 0, wenn schreiben gelingt, sonst 1.
inline int GemessenSchreiben(const std::function<bool()>& schreiben)
{
    const QByteArray bereit = qgetenv("ABBRUCH_BEREIT");
    if (!bereit.isEmpty())
        QFile(QFile::decodeName(bereit)).open(QIODevice::WriteOnly);

    bool fertig = false;
    std::mutex m;
    std::condition_variable cv;
    std::thread wächter;
    bool gültig = false;
    const qint64 nach = qEnvironmentVariable("ABBRUCH_NACH_US").toLongLong(&gültig);
    if (gültig && nach >= 0)
        wächter = std::thread([&] {
            // Auf einer belasteten Maschine wacht ein gewöhnlicher Thread erst
            // Millisekunden zu spät auf; mit Vorrang (wo erlaubt) pünktlich.
            sched_param vorrang {};
            vorrang.sched_priority = 1;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &vorrang);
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
    if (!gut)
        return 1;
    std::printf("ok %lld\n", static_cast<long long>(mikro));
    return 0;
}
