#pragma once
// Kleine Dateihilfen der Tests: Inhalt lesen, Änderungszeit setzen und eine
// Datei oder einen Ordner gegen jede Änderung sperren.
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

// Alles unter dem Ordner, auch Verstecktes, als Pfade relativ zu ihm, sortiert.
inline QStringList OrdnerBaum(const QString& ordner)
{
    QStringList l;
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        l << QDir(ordner).relativeFilePath(it.next());
    l.sort();
    return l;
}

// Der ganze Inhalt; "<fehlt>", wenn die Datei sich nicht lesen lässt.
inline QByteArray Lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

inline void ZeitSetzen(const QString& pfad, const QDateTime& zeit)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(zeit, QFileDevice::FileModificationTime));
}

// Schaltet ein Merkmal des Dateisystems (FS_IMMUTABLE_FL, FS_APPEND_FL) einer
// Datei oder eines Ordners. false, wenn Dateisystem oder Rechte es nicht erlauben.
inline bool Merkmal(const QString& pfad, int merkmal, bool an)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int merkmale = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &merkmale) == 0;
    if (ok) {
        merkmale = an ? (merkmale | merkmal) : (merkmale & ~merkmal);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &merkmale) == 0;
    }
    ::close(fd);
    return ok;
}

// Unveränderlich: auch root kann dann nichts darin ändern.
inline bool Unveränderlich(const QString& pfad, bool an)
{
    return Merkmal(pfad, FS_IMMUTABLE_FL, an);
}

// Schützt eine Datei vor dem Schreiben oder hebt den Schutz auf: root
// schreibt auch ohne Schreibrecht, für ihn wird sie unveränderlich, für
// jeden anderen schreibgeschützt.
inline bool Schützen(const QString& pfad, bool an)
{
    if (::geteuid() != 0)
        return ::chmod(QFile::encodeName(pfad).constData(), an ? 0444 : 0644) == 0;
    return Unveränderlich(pfad, an);
}

// Sperrt pfad für die Dauer eines Blocks; aktiv sagt, ob es gelang.
struct UnveränderlichSperre {
    QString pfad;
    bool aktiv;
    explicit UnveränderlichSperre(QString p)
        : pfad(std::move(p))
        , aktiv(Unveränderlich(pfad, true))
    {
    }
    ~UnveränderlichSperre()
    {
        if (aktiv)
            Unveränderlich(pfad, false);
    }
    UnveränderlichSperre(const UnveränderlichSperre&) = delete;
    UnveränderlichSperre& operator=(const UnveränderlichSperre&) = delete;
};
