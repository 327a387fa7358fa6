#pragma once
// Ein anderes Programm, das eine Datei gesperrt hält: ein eigener Prozess,
// damit die Sperre wirklich fremd ist.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// Was die Sperre des anderen Programms ist: fcntl (Posix, OFD) oder flock
// (auch auf einem Ordner, wie die Sperre des Ordners der Indexdatei).
enum class Sperre { PosixSchreiben, PosixLesen, DateiSchreiben, DateiLesen, Flock };

// Ob ein anderes Programm die Sperre (flock) des Ordners oder der Datei
// jetzt bekäme: ein eigenes Öffnen, denn flock gilt je Öffnen, auch im
// selben Prozess.
inline bool FlockFrei(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
    const bool frei = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        ::close(fd);
    return frei;
}

// Ein anderer Prozess hält eine Sperre der ganzen Datei, bis er freigegeben
// wird (oder nach 20 Sekunden von selbst endet: so hängt kein Test).
class FremdeSperre {
public:
    explicit FremdeSperre(const QString& pfad, Sperre art = Sperre::PosixSchreiben)
    {
        int bereit[2] = { -1, -1 };
        if (::pipe(bereit) != 0 || ::pipe(los_) != 0)
            return;
        // Im Kind nur Aufrufe des Systems: andere Threads könnten beim fork
        // eine Sperre der Speicherverwaltung gehalten haben.
        const QByteArray name = QFile::encodeName(pfad);
        const bool lesen = art == Sperre::PosixLesen || art == Sperre::DateiLesen || art == Sperre::Flock;
        const bool posix = art == Sperre::PosixSchreiben || art == Sperre::PosixLesen;
        const bool flock = art == Sperre::Flock;
        std::fflush(stdout);
        kind_ = ::fork();
        if (kind_ == 0) {
            ::alarm(20);
            // Das Ende der eigenen Leitung zu: sonst sähe das Kind nie, dass
            // der Test sie schließt.
            ::close(los_[1]);
            ::close(bereit[0]);
            const int fd = ::open(name.constData(), lesen ? O_RDONLY : O_RDWR);
            struct flock bereich {};
            bereich.l_type = lesen ? F_RDLCK : F_WRLCK;
            bereich.l_whence = SEEK_SET;
            const int ergebnis = fd < 0 ? -1
                : flock             ? ::flock(fd, LOCK_EX | LOCK_NB)
                                    : ::fcntl(fd, posix ? F_SETLK : F_OFD_SETLK, &bereich);
            const char gesperrt = ergebnis == 0 ? 'j' : 'n';
            (void)!::write(bereit[1], &gesperrt, 1);
            char c = 0;
            (void)!::read(los_[0], &c, 1);
            ::_exit(0);
        }
        ::close(bereit[1]);
        ::close(los_[0]);
        char antwort = 0;
        gesperrt_ = kind_ > 0 && ::read(bereit[0], &antwort, 1) == 1 && antwort == 'j';
        ::close(bereit[0]);
    }
    ~FremdeSperre() { freigeben(); }
    FremdeSperre(const FremdeSperre&) = delete;
    FremdeSperre& operator=(const FremdeSperre&) = delete;

    bool gesperrt() const { return gesperrt_; }
    void freigeben()
    {
        if (los_[1] >= 0)
            ::close(std::exchange(los_[1], -1));
        if (kind_ > 0)
            ::waitpid(std::exchange(kind_, -1), nullptr, 0);
    }

private:
    int los_[2] = { -1, -1 };
    pid_t kind_ = -1;
    bool gesperrt_ = false;
};
