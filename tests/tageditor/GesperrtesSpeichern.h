#pragma once
// Ein abgebrochenes Speichern, das sich nicht nachholen lässt: ein Schreiben
// des ID3v1-Blocks hält nach seiner ersten Hälfte an wie ein Absturz (sein
// Eintrag bleibt im Journal), dann wird die Datei unveränderlich (als root)
// oder schreibgeschützt, so dass das Nachholen sie nicht zurückschreiben kann.
#include "common/Programm.h"
#include "formats/SchreibJournal.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gesperrt {

// Root schreibt auch in eine Datei ohne Schreibrecht: für ihn das Kennzeichen
// "unveränderlich" (chattr +i).
inline bool Schützen(const QString& pfad, bool an)
{
    const QByteArray name = QFile::encodeName(pfad);
    if (::geteuid() != 0)
        return ::chmod(name.constData(), an ? 0444 : 0644) == 0;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    bool gut = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = an ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    gut = gut && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return gut;
}

// Lebt kürzer als der Ordner der Datei: der Schutz geht vor dem Aufräumen.
class GesperrtesSpeichern {
public:
    // block: die 128 Bytes, die das abgebrochene Speichern schreiben wollte;
    // die Datei endet mit ihrem alten ID3v1-Block.
    GesperrtesSpeichern(const Programm& p, const QString& pfad, const QByteArray& block)
        : pfad_(pfad)
    {
        ::Fehler f;
        const std::optional<GelesenerStand> stand = StandLesen(pfad, -128, 128, f);
        if (!stand || block.size() != 128)
            return;
        static_cast<void>(DateiEndeErsetzen(
            SchreibJournalPfad(p), pfad, stand->länge - 128, block, *stand, [] { return true; }));
        QFile datei(pfad);
        if (datei.open(QIODevice::ReadOnly))
            inhalt = datei.readAll();
        geschützt_ = Schützen(pfad, true);
    }
    ~GesperrtesSpeichern()
    {
        if (geschützt_)
            Schützen(pfad_, false);
    }
    GesperrtesSpeichern(const GesperrtesSpeichern&) = delete;
    GesperrtesSpeichern& operator=(const GesperrtesSpeichern&) = delete;

    // false: die Datei ließ sich hier nicht schützen (der Test überspringt).
    bool gesperrt() const { return geschützt_; }
    // Die halb geschriebene Datei.
    QByteArray inhalt;

    // Die Meldung, mit der der Editor die Datei zeigt.
    static QString Meldung(const QString& pfad)
    {
        return QStringLiteral("Ein abgebrochenes Speichern der Datei '") + pfad
            + QStringLiteral("' konnte noch nicht abgeschlossen werden: Zugriff verweigert (Fehler 70). Die Datei "
                             "bleibt unverändert.");
    }

private:
    QString pfad_;
    bool geschützt_ = false;
};

} // namespace gesperrt
