#pragma once
// Ein Systemprogramm aus einem Test starten (mkfs, mount, losetup …).
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Führt ein Programm aus und wartet bis zu einer Minute; "" bei Erfolg, sonst
// was es sagt. ausgabe bekommt seine Standardausgabe.
inline QString Ausführen(const QString& programm, const QStringList& argumente, QByteArray* ausgabe = nullptr)
{
    const QString pfad = QStandardPaths::findExecutable(programm, { "/usr/sbin", "/sbin", "/usr/bin", "/bin" });
    if (pfad.isEmpty())
        return programm + " fehlt";
    QProcess p;
    p.start(pfad, argumente);
    if (!p.waitForFinished(60000))
        return programm + " endet nicht";
    if (ausgabe)
        *ausgabe = p.readAllStandardOutput().trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programm + ": " + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return {};
}
