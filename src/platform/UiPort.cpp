#include "UiPort.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <initializer_list>
#include <thread>

Antwort StandardAntwort(MeldungsKnöpfe knöpfe, int standardKnopf)
{
    const int n = standardKnopf < 1 ? 0 : standardKnopf - 1;
    auto wahl = [n](std::initializer_list<Antwort> liste) {
        const auto* it = liste.begin();
        return it[std::min<std::size_t>(static_cast<std::size_t>(n), liste.size() - 1)];
    };
    switch (knöpfe) {
    case MeldungsKnöpfe::Ok: return Antwort::Ok;
    case MeldungsKnöpfe::OkAbbrechen: return wahl({Antwort::Ok, Antwort::Abbrechen});
    case MeldungsKnöpfe::AbbruchWiederholenIgnorieren: return wahl({Antwort::Abbruch, Antwort::Wiederholen, Antwort::Ignorieren});
    case MeldungsKnöpfe::JaNeinAbbrechen: return wahl({Antwort::Ja, Antwort::Nein, Antwort::Abbrechen});
    case MeldungsKnöpfe::JaNein: return wahl({Antwort::Ja, Antwort::Nein});
    case MeldungsKnöpfe::WiederholenAbbrechen: return wahl({Antwort::Wiederholen, Antwort::Abbrechen});
    }
    return Antwort::Ok;
}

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
