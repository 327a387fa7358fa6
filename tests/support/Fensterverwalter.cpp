#include "Fensterverwalter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <QStandardPaths>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Was openbox hier können muss, und nur das: Schließen mit Alt+F4,
// Maximieren und Wiederherstellen per Doppelklick auf die Titelleiste.
constexpr char openboxKonfiguration[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <theme><name>Clearlooks</name></theme>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <mouse>
    <doubleClickTime>500</doubleClickTime>
    <context name="Titlebar">
      <mousebind button="Left" action="DoubleClick"><action name="ToggleMaximize"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)";

// Startet ein Programm mit stdout nach /dev/null und stderr in die Datei log.
// Es endet mit diesem Prozess, wie immer der endet, auch durch SIGKILL: der
// Kern schickt ihm SIGTERM, sobald der Faden endet, der es gestartet hat.
// Ein getöteter Fenstertest ließe sonst seinen X-Server und Fenstermanager
// zurück.
pid_t Starten(const std::vector<std::string>& argumente, const std::string& log)
{
    // Alles, was das Kind braucht, vor fork: danach darf es nur noch Aufrufe
    // machen, die in einem Prozess mit mehreren Fäden sicher sind.
    const QByteArray programm
        = QFile::encodeName(QStandardPaths::findExecutable(QString::fromStdString(argumente[0])));
    if (programm.isEmpty())
        return 0;
    std::vector<char*> argv;
    for (const std::string& a : argumente)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t eltern = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Starb der Test schon zwischen fork und prctl, käme das Signal nie.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != eltern)
            _exit(127);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        const int fehler = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (null < 0 || fehler < 0 || dup2(null, 1) < 0 || dup2(fehler, 2) < 0)
            _exit(127);
        execv(programm.constData(), argv.data());
        _exit(127);
    }
    return pid > 0 ? pid : 0;
}

void Beenden(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

bool NochDa(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) == 0;
}

QString LogEnde(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray inhalt = f.readAll().trimmed();
    return inhalt.isEmpty() ? QString() : QStringLiteral(" (") + QString::fromLocal8Bit(inhalt.right(400)) + QLatin1Char(')');
}

} // namespace

Fensterverwalter::Fensterverwalter()
{
    std::string ordner
        = QFile::encodeName(QDir::tempPath() + QStringLiteral("/fensterverwalter-XXXXXX")).toStdString();
    if (!mkdtemp(ordner.data())) {
        fehler_ = QStringLiteral("kein temporärer Ordner für Xvfb");
        return;
    }
    const QString ordnerPfad = QFile::decodeName(ordner.c_str());
    // Nach dem Start braucht den Ordner keiner mehr: die Protokolle sind offen,
    // openbox hat seine Konfiguration gelesen. So bleibt er auch dann nicht
    // zurück, wenn der Test getötet wird.
    const auto aufräumen = qScopeGuard([&ordnerPfad] { QDir(ordnerPfad).removeRecursively(); });

    // Xvfb schreibt die Nummer der freien Anzeige, die es sich nimmt, in das Rohr.
    int rohr[2];
    if (pipe(rohr) != 0) {
        fehler_ = QStringLiteral("kein Rohr für Xvfb");
        return;
    }
    fcntl(rohr[0], F_SETFD, FD_CLOEXEC);
    xvfb_ = Starten({"Xvfb", "-displayfd", std::to_string(rohr[1]), "-screen", "0", "1280x1024x24", "-dpi", "96",
                     "-nolisten", "tcp", "-noreset"},
                    ordner + "/xvfb.log");
    close(rohr[1]);
    std::string nummer;
    pollfd warten{rohr[0], POLLIN, 0};
    while (xvfb_ > 0 && poll(&warten, 1, 15000) == 1) {
        char z = 0;
        if (read(rohr[0], &z, 1) != 1 || z == '\n')
            break;
        nummer += z;
    }
    close(rohr[0]);
    if (xvfb_ <= 0 || nummer.empty()) {
        fehler_ = QStringLiteral("Xvfb ließ sich nicht starten") + LogEnde(ordnerPfad + QStringLiteral("/xvfb.log"));
        Beenden(xvfb_);
        return;
    }
    anzeige_ = QStringLiteral(":") + QString::fromStdString(nummer);

    const QByteArray alteAnzeige = qgetenv("DISPLAY");
    qputenv("DISPLAY", anzeige_.toLocal8Bit());
    QFile konfiguration(ordnerPfad + QStringLiteral("/rc.xml"));
    if (!konfiguration.open(QIODevice::WriteOnly) || konfiguration.write(openboxKonfiguration) < 0) {
        fehler_ = QStringLiteral("die Konfiguration für openbox ließ sich nicht schreiben");
    } else {
        konfiguration.close();
        // openbox führt den Befehl aus, sobald es die Fenster verwaltet.
        const std::string bereit = ordner + "/bereit";
        openbox_ = Starten({"openbox", "--sm-disable", "--config-file", ordner + "/rc.xml", "--startup",
                            "touch '" + bereit + "'"},
                           ordner + "/openbox.log");
        const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (openbox_ > 0 && access(bereit.c_str(), F_OK) != 0 && NochDa(openbox_)
               && std::chrono::steady_clock::now() < frist)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (openbox_ <= 0 || access(bereit.c_str(), F_OK) != 0)
            fehler_ = QStringLiteral("openbox ließ sich auf ") + anzeige_ + QStringLiteral(" nicht starten")
                    + LogEnde(ordnerPfad + QStringLiteral("/openbox.log"));
    }
    if (!fehler_.isEmpty()) {
        alteAnzeige.isNull() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", alteAnzeige);
        return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Zu dieser Anzeige gehört kein Sitzungsbus. Ohne die Angabe sucht libdbus
    // über X11 selbst einen (autolaunch), und sein Lesefaden überlebt den Test.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

Fensterverwalter::~Fensterverwalter()
{
    Beenden(openbox_);
    Beenden(xvfb_);
}

QString Xdotool(const QStringList& argumente)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xdotool"), argumente);
    if (!p.waitForStarted(5000))
        return QStringLiteral("xdotool ließ sich nicht starten: ") + p.errorString();
    if (!QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 15000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("xdotool antwortet nicht: ") + argumente.join(QLatin1Char(' '));
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("xdotool ") + argumente.join(QLatin1Char(' ')) + QStringLiteral(": ")
             + QString::fromLocal8Bit(p.readAll());
    return {};
}
