#include "Fensterverwalter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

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
pid_t Starten(const std::vector<std::string>& argumente, const std::string& log)
{
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& a : argumente)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int fehler = posix_spawnp(&pid, argv[0], &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    return fehler == 0 ? pid : 0;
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
    char muster[] = "/tmp/fensterverwalter-XXXXXX";
    if (!mkdtemp(muster)) {
        fehler_ = QStringLiteral("kein temporärer Ordner für Xvfb");
        return;
    }
    ordner_ = QString::fromLocal8Bit(muster);
    const std::string ordner = muster;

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
        fehler_ = QStringLiteral("Xvfb ließ sich nicht starten") + LogEnde(ordner_ + QStringLiteral("/xvfb.log"));
        Beenden(xvfb_);
        return;
    }
    anzeige_ = QStringLiteral(":") + QString::fromStdString(nummer);

    const QByteArray alteAnzeige = qgetenv("DISPLAY");
    qputenv("DISPLAY", anzeige_.toLocal8Bit());
    QFile konfiguration(ordner_ + QStringLiteral("/rc.xml"));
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
                    + LogEnde(ordner_ + QStringLiteral("/openbox.log"));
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
    if (!ordner_.isEmpty())
        QDir(ordner_).removeRecursively();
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
