#include "UiPort.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <thread>

void UiPort::EreignisseAbwarten(std::chrono::milliseconds dauer)
{
    QElapsedTimer uhr;
    uhr.start();
    if (QCoreApplication::instance() && QThread::currentThread()->eventDispatcher()) {
        // Eine eigene Schleife, die von selbst endet: was in der Zeit ankommt,
        // wird sofort bearbeitet, nicht erst nach einer festen Pause.
        QEventLoop schleife;
        QTimer::singleShot(dauer, &schleife, &QEventLoop::quit);
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Endet die Schleife vorzeitig (das Programm soll enden) oder gibt es
    // keine, bleibt es eine Pause: wer in einer Schleife wartet, dreht sich
    // nie ohne sie.
    const auto rest = dauer - std::chrono::milliseconds(uhr.elapsed());
    if (rest > std::chrono::milliseconds::zero())
        std::this_thread::sleep_for(rest);
}
