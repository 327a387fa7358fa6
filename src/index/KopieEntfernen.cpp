// Seit wann eine Kopie zählt und gegen welches Jetzt, und wie sie geht, ohne
// eine andere Datei zu treffen, die inzwischen unter ihrem Namen steht.
#include "KopieEntfernen.h"

#include "common/DateiVerschieben.h"
#include "formats/TestHaken.h"
#include "platform/Zwischennamen.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

TestHaken<std::function<void(const QString&)>> entfernenHaken;
TestHaken<std::function<std::optional<QDateTime>(const QDateTime&)>> jetztHaken;
TestHaken<std::function<void(const QString&, unsigned, struct statx&)>> statxHaken;
std::atomic<bool> ohneNamenlose { false };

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

struct timespec ZeitAus(const struct statx_timestamp& t)
{
    return { time_t(t.tv_sec), long(t.tv_nsec) };
}

} // namespace

bool KopieLesen(const QString& pfad, KopieStand& k)
{
    struct statx x {};
    // Die Geburtszeit gibt ein Dateisystem nur, wenn sie verlangt ist (ext4).
    const unsigned verlangt = STATX_BASIC_STATS | STATX_BTIME;
    if (::statx(AT_FDCWD, QFile::encodeName(pfad).constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, verlangt, &x)
        != 0)
        return false;
    if (const auto haken = statxHaken.lesen())
        haken(pfad, verlangt, x);
    k = {};
    k.st.st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
    k.st.st_ino = ino_t(x.stx_ino);
    k.st.st_mode = mode_t(x.stx_mode);
    k.st.st_nlink = nlink_t(x.stx_nlink);
    k.st.st_uid = uid_t(x.stx_uid);
    k.st.st_gid = gid_t(x.stx_gid);
    k.st.st_rdev = makedev(x.stx_rdev_major, x.stx_rdev_minor);
    k.st.st_size = off_t(x.stx_size);
    k.st.st_blksize = blksize_t(x.stx_blksize);
    k.st.st_blocks = blkcnt_t(x.stx_blocks);
    k.st.st_atim = ZeitAus(x.stx_atime);
    k.st.st_mtim = ZeitAus(x.stx_mtime);
    k.st.st_ctim = ZeitAus(x.stx_ctime);
    // Nur, was das Dateisystem als gegeben meldet: wo es keine Geburtszeit
    // festhält, steht dort 0 (oder irgendetwas).
    if (x.stx_mask & STATX_BTIME)
        k.geboren = ZeitAus(x.stx_btime);
    return true;
}

struct timespec KopieZeitpunkt(const KopieStand& k)
{
    if (k.geboren)
        return *k.geboren;
    const auto zeit = [](const struct timespec& t) { return std::make_tuple(t.tv_sec, t.tv_nsec); };
    return zeit(k.st.st_ctim) > zeit(k.st.st_mtim) ? k.st.st_ctim : k.st.st_mtim;
}

QDateTime KopieZeit(const KopieStand& k)
{
    return ZeitAus(KopieZeitpunkt(k));
}

void KopieStatxHakenSetzen(std::function<void(const QString& pfad, unsigned verlangt, struct statx& st)> haken)
{
    statxHaken.setzen(std::move(haken));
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

std::optional<QDateTime> DateisystemJetztIm(int ordner, QByteArrayView stamm, QByteArray& zurückgelassen)
{
    zurückgelassen.clear();
    if (ordner < 0)
        return std::nullopt;
    // Eine Datei ohne Namen, wo das Dateisystem sie kennt: es bleibt nichts
    // liegen, und niemand sieht sie (ein Abgleichprogramm etwa).
    const Fd namenlos(ohneNamenlose ? -1 : ::openat(ordner, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (namenlos.fd >= 0) {
        struct stat st {};
        if (::fstat(namenlos.fd, &st) != 0)
            return std::nullopt;
        return AlsJetzt(st.st_ctim);
    }
    // Sonst unter einem Namen, den kein Laden für den Rest eines Speicherns
    // hält und kein Aufräumen für eine Kopie; gesperrt, solange sie besteht:
    // was ohne Sperre liegt, ließ ein Absturz liegen.
    ZwischenresteEntfernen(ordner, stamm);
    Zwischendatei z;
    if (ZwischendateiAnlegen(ordner, stamm, 0600, z) != 0)
        return std::nullopt;
    const Fd datei(z.fd);
    // Lässt sie sich nicht lesen, bleibt sie: das nächste Mal ist sie ein Rest.
    struct stat st {};
    if (::fstat(datei.fd, &st) != 0)
        return std::nullopt;
    // Entfernt wird nur die eigene Datei, nie eine, die inzwischen unter dem Namen steht.
    int fehler = 0;
    (void)GeprüftEntfernen(ordner, z.name, DateiFassung::Aus(st), fehler, zurückgelassen);
    return AlsJetzt(st.st_ctim);
}

void DateisystemJetztHakenSetzen(std::function<std::optional<QDateTime>(const QDateTime& gelesen)> haken)
{
    jetztHaken.setzen(std::move(haken));
}

void OhneNamenloseDateienSetzen(bool ohne)
{
    ohneNamenlose = ohne;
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
