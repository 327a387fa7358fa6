#include "Shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>

bool ÖffnenErlaubt(const QString& ziel)
{
    if (ziel.isEmpty())
        return false;
    if (ziel.startsWith(QLatin1Char('/')))
        return true;
    const QUrl url(ziel, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    return url.isValid() && (schema == u"http" || schema == u"https" || schema == u"mailto" || schema == u"file");
}

bool DesktopShell::Öffnen(const QString& ziel)
{
    if (!ÖffnenErlaubt(ziel))
        return false;
    // Ein Pfad geht als file-Adresse an xdg-open, damit ein Name, der mit "-"
    // beginnt, nie als Schalter gelesen wird.
    const QString adresse = ziel.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(ziel).toString(QUrl::FullyEncoded) : ziel;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {adresse});
}

qint64 DesktopShell::Starten(const QString& programm, const QStringList& argumente, int* errnoWert)
{
    QString pfad = programm;
    if (!programm.contains(QLatin1Char('/')))
        pfad = QStandardPaths::findExecutable(programm);
    const QFileInfo info(pfad);
    if (pfad.isEmpty() || !info.exists()) {
        if (errnoWert)
            *errnoWert = ENOENT;
        return 0;
    }
    if (info.isDir() || !info.isExecutable()) {
        if (errnoWert)
            *errnoWert = EACCES;
        return 0;
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(pfad, argumente, QString(), &pid) || pid <= 0) {
        if (errnoWert)
            *errnoWert = EIO;
        return 0;
    }
    return pid;
}
