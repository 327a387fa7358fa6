/*
 * Takes an exclusive, non-blocking flock on the open folder of the index file, retrying until a
 * deadline while the UI keeps processing events. Once a try has failed, a waiting window appears
 * and one log line is written. The result is one of three outcomes: the lock was taken, another
 * program held it the whole time, or any other error occurred, in which case work goes on without
 * the lock. The lock object only remembers the folder descriptor so that it can be released later.
 */
#include "IndexOrdnerSperre.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "formats/TestHaken.h"
#include "platform/System.h"
#include "platform/UiPort.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/file.h>

namespace {

TestHaken<std::chrono::milliseconds> ordnerSperreWarten;

} // namespace

QString SekundenText(std::chrono::milliseconds dauer)
{
    // Rounds up to whole seconds, at least one: 0 ms and 1000 ms give one second, 1001 ms gives 2.
    const qint64 sekunden = std::max<qint64>(1, (dauer.count() + 999) / 1000);
    return sekunden == 1 ? QStringLiteral("eine Sekunde") : QStringLiteral("%1 Sekunden").arg(sekunden);
}

void IndexOrdnerSperreWartenSetzen(std::chrono::milliseconds warten)
{
    ordnerSperreWarten.setzen(warten);
}

void IndexOrdnerSperre::lösen()
{
    // Only unlocks; the descriptor belongs to the caller and is not closed here.
    if (fd_ >= 0)
        ::flock(fd_, LOCK_UN);
    fd_ = -1;
}

QString IndexOrdnerBelegtText(const QString& pfad)
{
    return QStringLiteral("Die Indexdatei '") + pfad + QStringLiteral("' wird gerade von einem anderen Programm gespeichert");
}

OrdnerSperrAusgang IndexOrdnerSperren(Programm& p, int ordner, const QString& pfad, const QString& vorgang,
    const QString& prozedur, IndexOrdnerSperre& sperre)
{
    const std::chrono::milliseconds gesetzt = ordnerSperreWarten.lesen();
    // A hook value of zero or less falls back to the default of 10000 ms, so setting 0 restores
    // it.
    const std::chrono::milliseconds frist = gesetzt > std::chrono::milliseconds::zero() ? gesetzt : indexOrdnerSperreWarten;
    bool gezeigt = false;
    const auto vergeblich = [&] {
        // gezeigt keeps the window and log line to one showing, however often vergeblich runs.
        if (gezeigt)
            return;
        gezeigt = true;
        p.ui.WartenAnzeigen(IndexOrdnerBelegtText(pfad) + QStringLiteral(". ") + vorgang
            + QStringLiteral(" wartet darauf, höchstens ") + SekundenText(frist) + QStringLiteral(" lang."));
        ProtokollSchreiben(p, prozedur + QStringLiteral(": Warte auf die Sperre des Ordners von '") + pfad
                + QStringLiteral("' ") + JetztText(p.uhr),
            false);
    };
    // Zwischen zwei Versuchen laufen die Ereignisse: das Fenster zeichnet
    // sich, der Takt läuft; Eingaben warten, bis der Vorgang fertig ist.
    const int e = SperreVersuchen(frist, [&] { return ::flock(ordner, LOCK_EX | LOCK_NB); }, vergeblich,
        [&](std::chrono::milliseconds dauer) { p.ui.EreignisseAbwarten(dauer); });
    if (gezeigt)
        p.ui.WartenBeenden();
    if (e == 0) {
        // Drops any lock this object still held before it takes over the new descriptor.
        sperre.lösen();
        sperre.fd_ = ordner;
        return OrdnerSperrAusgang::Gesperrt;
    }
    // Any errno other than EWOULDBLOCK leads to OhneSperre below.
    if (e == EWOULDBLOCK) {
        ProtokollSchreiben(p, prozedur + QStringLiteral(": Der Ordner von '") + pfad
                + QStringLiteral("' ist von einem anderen Programm gesperrt ") + JetztText(p.uhr),
            false);
        return OrdnerSperrAusgang::Belegt;
    }
    ProtokollSchreiben(p, prozedur + QStringLiteral(": Ohne Sperre des Ordners von '") + pfad + QStringLiteral("' (")
            + QString::fromLocal8Bit(std::strerror(e)) + QStringLiteral(") ") + JetztText(p.uhr),
        false);
    return OrdnerSperrAusgang::OhneSperre;
}
