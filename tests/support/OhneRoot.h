#pragma once
// Prüfungen, die einen gewöhnlichen Benutzer brauchen (ein Recht, das fehlt,
// eine Datei, die sich nicht lesen oder löschen lässt): CI läuft als root, dem
// jedes Recht zusteht. Statt zu überspringen, läuft die Prüfung dann als
// "nobody".
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <grp.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// Benutzer und Gruppe "nobody".
inline constexpr uid_t Niemand = 65534;

// Führt prüfung ohne die Rechte von root aus (mit den Makros von QtTest);
// true, wenn sie bestand. Läuft der Test als root, wie in CI, läuft sie in
// einem Kindprozess, der zu "nobody" wird und seine Dateien in einem Ordner
// anlegt, der "nobody" gehört (TMPDIR, also auch QTemporaryDir und
// TestUmgebung); gruppe: eine Gruppe, der er außer seiner eigenen noch
// angehört. Ohne root läuft sie als der Benutzer des Tests, mit dessen Gruppen.
template <class F> bool OhneRoot(F prüfung, std::optional<gid_t> gruppe = std::nullopt)
{
    if (::geteuid() != 0) {
        prüfung();
        return !QTest::currentTestFailed();
    }
    const QTemporaryDir tmp;
    const QByteArray ordner = QFile::encodeName(tmp.path());
    if (!tmp.isValid() || ::chown(ordner.constData(), Niemand, Niemand) != 0)
        return false;
    std::fflush(stdout);
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::setgroups(gruppe ? 1 : 0, gruppe ? &*gruppe : nullptr) != 0
            || ::setresgid(Niemand, Niemand, Niemand) != 0 || ::setresuid(Niemand, Niemand, Niemand) != 0)
            ::_exit(2);
        qputenv("TMPDIR", ordner);
        prüfung();
        std::fflush(stdout);
        ::_exit(QTest::currentTestFailed() ? 1 : 0);
    }
    int status = 0;
    return kind > 0 && ::waitpid(kind, &status, 0) == kind && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
