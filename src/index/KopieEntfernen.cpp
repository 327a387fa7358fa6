// Seit wann eine Kopie zählt und gegen welches Jetzt, und wie sie geht, ohne
// eine andere Datei zu treffen, die inzwischen unter ihrem Namen steht.
#include "KopieEntfernen.h"

#include "common/DateiVerschieben.h"
#include "formats/TestHaken.h"
#include "platform/Zwischennamen.h"

#include <QFile>

#include <cerrno>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

TestHaken<std::function<void(const QString&)>> entfernenHaken;
TestHaken<std::function<std::optional<QDateTime>(const QDateTime&)>> jetztHaken;

QDateTime ZeitAus(const struct timespec& t)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

std::optional<QDateTime> AlsJetzt(const struct timespec& t)
{
    const QDateTime jetzt = ZeitAus(t);
    if (const auto haken = jetztHaken.lesen())
        return haken(jetzt);
    return jetzt;
}

} // namespace

struct timespec KopieZeitpunkt(const struct stat& st)
{
    const auto zeit = [](const struct timespec& t) { return std::make_tuple(t.tv_sec, t.tv_nsec); };
    return zeit(st.st_ctim) > zeit(st.st_mtim) ? st.st_ctim : st.st_mtim;
}

QDateTime KopieZeit(const struct stat& st)
{
    return ZeitAus(KopieZeitpunkt(st));
}

std::optional<QDateTime> DateisystemJetztAus(const std::vector<DateiFassung>& eigene)
{
    const DateiFassung* spätestens = nullptr;
    const auto status = [](const DateiFassung* f) { return std::make_tuple(f->statusSekunden, f->statusNanosekunden); };
    for (const DateiFassung& f : eigene) {
        // Eine Fassung, die nie gelesen wurde, hat keine Länge.
        if (f.länge >= 0 && (!spätestens || status(&f) > status(spätestens)))
            spätestens = &f;
    }
    if (!spätestens)
        return std::nullopt;
    return AlsJetzt({ time_t(spätestens->statusSekunden), long(spätestens->statusNanosekunden) });
}

std::optional<QDateTime> DateisystemJetztIm(int ordner, QByteArrayView stamm)
{
    if (ordner < 0)
        return std::nullopt;
    // Eine Datei ohne Namen, wo das Dateisystem sie kennt: es bleibt nichts
    // liegen, und niemand sieht sie (ein Abgleichprogramm etwa).
    if (const Fd namenlos(::openat(ordner, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)); namenlos.fd >= 0) {
        struct stat st {};
        if (::fstat(namenlos.fd, &st) != 0)
            return std::nullopt;
        return AlsJetzt(st.st_ctim);
    }
    // Ohne Sperre: sie besteht nur für diesen einen Blick.
    for (int versuch = 0; versuch < 3; ++versuch) {
        const QByteArray name = ZwischennameBilden(stamm);
        const Fd datei(::openat(ordner, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (datei.fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        struct stat st {};
        const bool gelesen = ::fstat(datei.fd, &st) == 0;
        // Entfernt wird nur die eigene Datei, nie eine, die inzwischen unter dem Namen steht.
        if (struct stat dort { }; gelesen && ::fstatat(ordner, name.constData(), &dort, AT_SYMLINK_NOFOLLOW) == 0
            && dort.st_dev == st.st_dev && dort.st_ino == st.st_ino)
            ::unlinkat(ordner, name.constData(), 0);
        if (!gelesen)
            return std::nullopt;
        return AlsJetzt(st.st_ctim);
    }
    return std::nullopt;
}

void DateisystemJetztHakenSetzen(std::function<std::optional<QDateTime>(const QDateTime& gelesen)> haken)
{
    jetztHaken.setzen(std::move(haken));
}

Entfernt GeprüftEntfernen(int ordner, const QByteArray& name, const DateiFassung& geprüft, int& fehler,
    QByteArray& zurückgelassen)
{
    fehler = 0;
    zurückgelassen.clear();
    // Nur als Ort geöffnet, ohne einem Verweis zu folgen: eine Pipe oder ein
    // Gerät unter dem Namen wird nicht geöffnet. Solange der Deskriptor offen
    // ist, bekommt keine andere Datei die Inode der geprüften.
    const Fd datei(::openat(ordner, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (datei.fd < 0 || ::fstat(datei.fd, &st) != 0 || !S_ISREG(st.st_mode) || DateiFassung::Aus(st) != geprüft)
        return Entfernt::Anders;
    if (const auto haken = entfernenHaken.lesen())
        haken(QFile::decodeName(name));
    QByteArray beiseite;
    for (int versuch = 0; versuch < 3; ++versuch) {
        beiseite = ZwischennameBilden(name + ".~weg-");
        fehler = UmbenennenOhneErsetzen(ordner, name.constData(), beiseite.constData());
        if (fehler != EEXIST)
            break;
    }
    if (fehler)
        return Entfernt::Fehler;
    // Das Umbenennen setzt bei den meisten Dateisystemen die Statuszeit neu:
    // verglichen wird darum die Datei, die geprüft wurde (der Deskriptor),
    // mit dem, was nun unter dem eigenen Namen liegt, und ihr Inhalt nach
    // Länge und Änderungszeit.
    struct stat dort {};
    struct stat jetzt {};
    const bool dieselbe = ::fstatat(ordner, beiseite.constData(), &dort, AT_SYMLINK_NOFOLLOW) == 0
        && ::fstat(datei.fd, &jetzt) == 0 && dort.st_dev == jetzt.st_dev && dort.st_ino == jetzt.st_ino
        && S_ISREG(dort.st_mode) && qint64(jetzt.st_size) == geprüft.länge
        && qint64(jetzt.st_mtim.tv_sec) == geprüft.geändertSekunden
        && qint64(jetzt.st_mtim.tv_nsec) == geprüft.geändertNanosekunden;
    if (dieselbe) {
        if (::unlinkat(ordner, beiseite.constData(), 0) == 0)
            return Entfernt::Ja;
        fehler = errno;
    }
    // Zurück unter den Namen: die Datei, die dort hingehört, ob die geprüfte
    // (die sich nicht entfernen ließ) oder eine andere.
    if (UmbenennenOhneErsetzen(ordner, beiseite.constData(), name.constData()) != 0)
        zurückgelassen = beiseite;
    return dieselbe ? Entfernt::Fehler : Entfernt::Anders;
}

void EntfernenHakenSetzen(std::function<void(const QString& name)> haken)
{
    entfernenHaken.setzen(std::move(haken));
}
