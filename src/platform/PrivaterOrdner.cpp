/*
 * Creates the folder with mkpath, then opens the name itself without following links and, if the
 * effective user owns it, narrows its permissions to 0700 through that descriptor.
 */
#include "PrivaterOrdner.h"

#include "System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool PrivatenOrdnerAnlegen(const QString& ordner)
{
    if (ordner.isEmpty() || !QDir().mkpath(ordner))
        return false;
    const Fd fd(::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // Ein Verweis unter dem Namen: mit O_DIRECTORY meldet open ENOTDIR, nicht ELOOP.
    if (fd.fd < 0)
        return (errno == ELOOP || errno == ENOTDIR) && QFileInfo(ordner).isSymLink() && QFileInfo(ordner).isDir();
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || st.st_uid != ::geteuid())
        return false;
    // Masking with 07777 also counts the setuid, setgid and sticky bits, so a mode of 02700 still
    // leads to fchmod.
    return (st.st_mode & 07777) == 0700 || ::fchmod(fd.fd, 0700) == 0;
}
