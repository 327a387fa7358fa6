#include "Programm.h"

#include "platform/Laufwerke.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QString BenutzerDatenOrdner(const QString& xdgDataHome, const QString& home)
{
    // Ein relativer Wert gilt nach der XDG-Regel als nicht gesetzt.
    const QString basis = xdgDataHome.startsWith(QLatin1Char('/')) ? xdgDataHome
                                                                  : home + QStringLiteral("/.local/share");
    return QDir::cleanPath(basis + QStringLiteral("/tabulon"));
}

QString BenutzerDatenOrdner()
{
    return BenutzerDatenOrdner(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"));
}

QString Programm::schreibOrdner() const
{
    // Auf einem Medium, das fehlt, entstünde der Ordner unter seinem Platz auf
    // der Systemplatte: dann bleibt er, wie er ist, und jedes Schreiben
    // darin scheitert an der eigenen Prüfung.
    if (!datenOrdner.isEmpty() && !QFileInfo(datenOrdner).isDir() && !WechselmediumFehlt(datenOrdner)) {
        // Die Ordner darüber wie üblich, der eigene gleich mit 0700: niemand
        // sonst liest die Sammlung, auch nicht für einen Augenblick.
        QDir().mkpath(QFileInfo(datenOrdner).absolutePath());
        ::mkdir(QFile::encodeName(datenOrdner).constData(), 0700);
    }
    return datenOrdner;
}
