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
#include <sys/wait.h>
#include <unistd.h>

// Führt prüfung ohne die Rechte von root aus (mit den Makros von QtTest);
// true, wenn sie bestand. Läuft der Test als root, wie in CI, läuft sie in
// einem Kindprozess, der zu "nobody" wird und seine Dateien in einem Ordner
// anlegt, der "nobody" gehört (TMPDIR, also auch QTemporaryDir und
// TestUmgebung).
template <class F> bool OhneRoot(F prüfung)
{
    if (::geteuid() != 0) {
        prüfung();
        return !QTest::currentTestFailed();
    }
    constexpr uid_t niemand = 65534;
    const QTemporaryDir tmp;
    const QByteArray ordner = QFile::encodeName(tmp.path());
    if (!tmp.isValid() || ::chown(ordner.constData(), niemand, niemand) != 0)
        return false;
    std::fflush(stdout);
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(niemand, niemand, niemand) != 0
            || ::setresuid(niemand, niemand, niemand) != 0)
            ::_exit(2);
        qputenv("TMPDIR", ordner);
        prüfung();
        std::fflush(stdout);
        ::_exit(QTest::currentTestFailed() ? 1 : 0);
    }
    int status = 0;
    return kind > 0 && ::waitpid(kind, &status, 0) == kind && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
