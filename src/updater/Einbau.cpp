/*
 * Low-level POSIX helpers for replacing an installed program file, all working relative to open
 * directory descriptors. AltesAnsehen records the old file in an AltesProgramm, and
 * AltesUnverändert and AttributeÜbernehmen later compare against it or copy its owner, ACL and
 * mode. Zwischendatei creates temp names whose second half is a keyed hash of the first, so
 * IstZwischenname and ResteEntfernen can recognise them. Kopieren fills a file and reports the
 * byte count, which KopieBestätigen then checks. The only shared state is kopierHaken, a
 * process-wide progress callback.
 */
#include "Einbau.h"

#include "RuvoSetup.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace ruvo {

namespace {

// Extended attribute holding the POSIX access ACL. It is read and written back as raw bytes,
// unchanged.
constexpr char aclName[] = "system.posix_acl_access";

// Process-wide progress callback set by KopierHakenSetzen and called by Kopieren before each
// chunk. When empty, nothing is called.
std::function<void(quint64)> kopierHaken;

// Nennt name im Ordner noch die offene Datei fd?
bool NenntNoch(int ordner, const QByteArray& name, int fd)
{
    struct stat offen { };
    struct stat jetzt { };
    // st_nlink > 0 rules out an open file that has already been unlinked. The name is then looked
    // up without following symlinks and must give an entry that GleicherEintrag accepts.
    return ::fstat(fd, &offen) == 0 && offen.st_nlink > 0
        && ::fstatat(ordner, name.constData(), &jetzt, AT_SYMLINK_NOFOLLOW) == 0 && GleicherEintrag(offen, jetzt);
}

bool GleicheZeit(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Liest die Zugriffsliste der offenen Datei fd; false mit errno, wenn das
// scheitert, ohne dass sie keine hat.
bool AclLesen(int fd, AltesProgramm& alt)
{
    // Erst die Länge, dann die Liste; wächst sie dazwischen, noch einmal.
    for (int versuch = 0; versuch < 3; ++versuch) {
        // Asks for the size with a null buffer. ENODATA (no ACL) or ENOTSUP (no xattr support)
        // counts as success, with mitAcl left unchanged.
        const ssize_t länge = ::fgetxattr(fd, aclName, nullptr, 0);
        if (länge < 0)
            return errno == ENODATA || errno == ENOTSUP;
        alt.acl.resize(länge);
        const ssize_t n = ::fgetxattr(fd, aclName, alt.acl.data(), size_t(alt.acl.size()));
        if (n >= 0) {
            alt.acl.resize(n);
            alt.mitAcl = true;
            return true;
        }
        // ERANGE means the ACL grew between the two calls. After three attempts, false is
        // returned.
        if (errno != ERANGE)
            return false;
    }
    return false;
}

QString BenutzerName(uid_t uid)
{
    const passwd* p = ::getpwuid(uid);
    // An uid without an account falls back to its number, e.g. "1001"; GruppenName does the same
    // for groups.
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(uid);
}

QString GruppenName(gid_t gid)
{
    const group* g = ::getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

// Was ein Schlüssel dieses Programms aus dem Zufall eines Zwischennamens
// macht: erst er macht den Namen zu einem, den nur RuvoSetup bildet.
constexpr char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int zeichenAnzahl = int(sizeof zeichen - 1);
constexpr qsizetype teilLänge = 6;
constexpr char schlüssel[] = "RuvoSetup/zwischendatei/Q7m3Kd8W";

QByteArray Prüfteil(QByteArrayView zufall)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView(schlüssel));
    h.addData(zufall);
    const QByteArray wert = h.result();
    QByteArray teil(teilLänge, Qt::Uninitialized);
    for (qsizetype i = 0; i < teilLänge; ++i)
        teil[i] = zeichen[quint8(wert[i]) % zeichenAnzahl];
    return teil;
}

} // namespace

AltesProgramm::~AltesProgramm()
{
    // Closes only a descriptor that was actually opened; a negative fd is left alone.
    if (fd >= 0)
        ::close(fd);
}

QString AltesAnsehen(int ordner, const QByteArray& name, const QString& ziel, AltesProgramm& alt)
{
    // An empty result means success, or that nothing exists under name (ENOENT). Any other result
    // is a complete message for the user. On success, alt.st, alt.art, alt.fd and the ACL fields
    // are filled.
    const QString bleibt = QStringLiteral("\n\nDas installierte Programm bleibt unverändert.");
    const auto nichtLesbar = [&](int e) {
        return QStringLiteral("Die installierte Programmdatei '") + ziel + QStringLiteral("' lässt sich nicht lesen: ")
            + FehlerText(e) + bleibt;
    };
    // Erst ansehen (O_PATH: kein Gerät wird geöffnet), dann nur eine
    // gewöhnliche Datei zum Lesen öffnen.
    const Offen eintrag(::openat(ordner, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (eintrag.fd < 0)
        return errno == ENOENT ? QString() : nichtLesbar(errno);
    if (::fstat(eintrag.fd, &alt.st) != 0)
        return nichtLesbar(errno);
    // A symlink is only recorded as Verweis; its target is never opened.
    if (S_ISLNK(alt.st.st_mode)) {
        alt.art = AltesProgramm::Art::Verweis;
        return {};
    }
    if (!S_ISREG(alt.st.st_mode))
        return QStringLiteral("Unter dem Namen '") + ziel + QStringLiteral("' steht keine Programmdatei, sondern ")
            + Dateiart(alt.st.st_mode) + QStringLiteral(". Was dort steht, bleibt, wie es ist.");
    // The second open uses O_NOFOLLOW, O_NONBLOCK and O_NOCTTY in case the name was swapped after
    // the O_PATH look. The GleicherEintrag comparison below then rejects a different entry.
    alt.fd = ::openat(ordner, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat offen { };
    if (alt.fd < 0 || ::fstat(alt.fd, &offen) != 0)
        return nichtLesbar(errno);
    if (!GleicherEintrag(offen, alt.st))
        return QStringLiteral("Die installierte Programmdatei '") + ziel
            + QStringLiteral("' wurde eben von einem anderen Programm ersetzt. Was dort steht, bleibt, wie es ist.");
    alt.art = AltesProgramm::Art::Datei;
    if (!AclLesen(alt.fd, alt))
        return QStringLiteral("Die Zugriffsliste (ACL) der installierten Programmdatei '") + ziel
            + QStringLiteral("' lässt sich nicht lesen: ") + FehlerText(errno) + bleibt;
    return {};
}

bool AltesUnverändert(int ordner, const QByteArray& name, const AltesProgramm& alt)
{
    struct stat jetzt { };
    // A missing name counts as unchanged only if there was nothing before (Keins). An existing
    // entry must match alt.st per GleicherEintrag and have the same file type bits.
    if (::fstatat(ordner, name.constData(), &jetzt, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT && alt.art == AltesProgramm::Art::Keins;
    return alt.art != AltesProgramm::Art::Keins && GleicherEintrag(jetzt, alt.st)
        && (jetzt.st_mode & S_IFMT) == (alt.st.st_mode & S_IFMT);
}

QString AttributeÜbernehmen(int fd, const AltesProgramm& alt, const QString& ziel)
{
    const struct stat& st = alt.st;
    const QString datei = QStringLiteral(" der installierten Programmdatei '") + ziel + QLatin1Char('\'');
    const QString nichtÜbertragbar = QStringLiteral(" lassen sich nicht auf die neue Programmdatei übertragen: ");
    // Besitzer vor den Rechten: ein Besitzerwechsel nimmt die Set-ID-Bits.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        return QStringLiteral("Besitzer und Gruppe") + datei + QStringLiteral(" (Benutzer '") + BenutzerName(st.st_uid)
            + QStringLiteral("', Gruppe '") + GruppenName(st.st_gid) + QStringLiteral("')") + nichtÜbertragbar
            + FehlerText(errno)
            + QStringLiteral("\nSonst gehörte das Programm danach einem anderen als bisher. Starten Sie die "
                             "Aktualisierung als Administrator (root).");
    // Eine neue Datei erbt die Vorgabe-Liste ihres Ordners; hatte die alte
    // keine, soll die neue auch keine haben, sonst öffneten die Rechte der
    // alten sie den Einträgen des Ordners.
    const int acl = alt.mitAcl ? ::fsetxattr(fd, aclName, alt.acl.constData(), size_t(alt.acl.size()), 0)
                               : ::fremovexattr(fd, aclName);
    // Removing an ACL that is absent (ENODATA) or unsupported (ENOTSUP) is not an error. Failing
    // to set a recorded ACL always is.
    if (acl != 0 && (alt.mitAcl || (errno != ENODATA && errno != ENOTSUP)))
        return QStringLiteral("Die Zugriffsliste (ACL)") + datei
            + QStringLiteral(" lässt sich nicht auf die neue Programmdatei übertragen: ") + FehlerText(errno);
    // Die Rechte zuletzt: eine Zugriffsliste setzt die der Gruppe auf ihre Maske.
    const mode_t rechte = st.st_mode & 07777;
    struct stat jetzt { };
    if (::fchmod(fd, rechte) != 0 || ::fstat(fd, &jetzt) != 0)
        return QStringLiteral("Die Rechte") + datei + nichtÜbertragbar + FehlerText(errno);
    // Ein Dateisystem ohne Unix-Besitzer oder -Rechte meldet Erfolg und
    // behält doch seine eigenen.
    if (jetzt.st_uid != st.st_uid || jetzt.st_gid != st.st_gid || (jetzt.st_mode & 07777) != rechte)
        return QStringLiteral("Besitzer, Gruppe und Rechte") + datei + nichtÜbertragbar
            + QStringLiteral("Das Dateisystem behält eigene (Fehler 70).");
    return {};
}

QByteArray ZwischennameBilden()
{
    QByteArray zufall(teilLänge, Qt::Uninitialized);
    for (qsizetype i = 0; i < teilLänge; ++i)
        zufall[i] = zeichen[QRandomGenerator::global()->bounded(zeichenAnzahl)];
    return QByteArray(ZwischenStamm) + zufall + Prüfteil(zufall);
}

bool IstZwischenname(QByteArrayView name)
{
    const QByteArrayView stamm(ZwischenStamm);
    // Length and prefix are cheap to check, so they reject first.
    if (name.size() != stamm.size() + 2 * teilLänge || !name.startsWith(stamm))
        return false;
    const QByteArrayView zufall = name.sliced(stamm.size(), teilLänge);
    const bool nurZeichen = std::all_of(
        zufall.begin(), zufall.end(), [](char c) { return std::memchr(zeichen, c, size_t(zeichenAnzahl)) != nullptr; });
    // Every random character must come from the alphabet, and the check part must equal the one
    // recomputed from them.
    return nurZeichen && name.last(teilLänge) == Prüfteil(zufall);
}

Zwischendatei::~Zwischendatei()
{
    // Nur die eigene: hat inzwischen ein anderer den Namen vergeben, bleibt dessen Datei.
    if (fd_ >= 0 && !name_.isEmpty() && NameNenntSie())
        ::unlinkat(ordner_, name_.constData(), 0);
    if (fd_ >= 0)
        ::close(fd_);
    if (ordner_ >= 0)
        ::close(ordner_);
}

int Zwischendatei::Anlegen(int ordner)
{
    // A duplicate of ordner makes this object independent of the caller's descriptor; the
    // destructor closes it.
    ordner_ = ::fcntl(ordner, F_DUPFD_CLOEXEC, 0);
    if (ordner_ < 0)
        return errno;
    // Up to ten names are tried. EEXIST moves on to a new name and any other open error returns
    // its errno. After ten failures the result is EEXIST, and 0 means success.
    for (int versuch = 0; versuch < 10; ++versuch) {
        const QByteArray name = ZwischennameBilden();
        const int fd = ::openat(
            ordner_, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        // Hält ein anderer Lauf sie eben zum Aufräumen gesperrt, entfernt er
        // sie: ein neuer Name. Ein Dateisystem ohne Sperren lässt sie ungesperrt.
        if ((::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || !NenntNoch(ordner_, name, fd)) {
            ::close(fd);
            continue;
        }
        // Only here do fd_ and name_ get set, so the destructor unlinks only a file this object
        // created and kept.
        fd_ = fd;
        name_ = name;
        return 0;
    }
    return EEXIST;
}

bool Zwischendatei::NameNenntSie() const
{
    return fd_ >= 0 && !name_.isEmpty() && NenntNoch(ordner_, name_, fd_);
}

int ResteEntfernen(int ordner)
{
    // Die Liste über einen eigenen Deskriptor desselben Ordners ("." vom
    // offenen aus, nicht über seinen Pfad): closedir schließt ihn.
    const int lesen = ::openat(ordner, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* liste = lesen >= 0 ? ::fdopendir(lesen) : nullptr;
    // If the directory cannot be listed, nothing is removed and the result is 0. lesen is closed
    // here only when fdopendir did not take it over.
    if (!liste) {
        if (lesen >= 0)
            ::close(lesen);
        return 0;
    }
    int entfernt = 0;
    while (const dirent* e = ::readdir(liste)) {
        const QByteArray name(e->d_name);
        if (!IstZwischenname(name))
            continue;
        struct stat vorher { };
        // Names that do not exist or are not regular files are skipped; symlinks are not followed.
        if (::fstatat(ordner, name.constData(), &vorher, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(vorher.st_mode))
            continue;
        const Offen rest(
            ::openat(ordner, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat offen { };
        // Wer sie nicht sperren kann, weiß nicht, ob ein anderer Lauf sie noch braucht.
        if (rest.fd < 0 || ::fstat(rest.fd, &offen) != 0 || !GleicherEintrag(offen, vorher)
            || ::flock(rest.fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        // After the lock, the name must still point to this open file before it is unlinked. Only
        // successful unlinks are counted.
        if (NenntNoch(ordner, name, rest.fd) && ::unlinkat(ordner, name.constData(), 0) == 0)
            ++entfernt;
    }
    ::closedir(liste);
    return entfernt;
}

void KopierHakenSetzen(std::function<void(quint64 gelesen)> haken)
{
    kopierHaken = std::move(haken);
}

int Kopieren(int von, int nach, quint64 größe, quint64& kopiert)
{
    // 64 KiB chunks. Example: a size of 150000 reads 65536, 65536 and 18928 bytes, with hook calls
    // at 0, 65536 and 131072.
    QByteArray puffer(1 << 16, Qt::Uninitialized);
    kopiert = 0;
    while (kopiert < größe) {
        if (kopierHaken)
            kopierHaken(kopiert);
        const size_t stück = size_t(std::min<quint64>(quint64(puffer.size()), größe - kopiert));
        const ssize_t n = ::pread(von, puffer.data(), stück, off_t(kopiert));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // An early end of file stops the loop with kopiert below größe but still returns 0.
        // KopieBestätigen reports the shortfall.
        if (n == 0)
            break;
        for (ssize_t geschrieben = 0; geschrieben < n;) {
            const ssize_t m = ::write(nach, puffer.constData() + geschrieben, size_t(n - geschrieben));
            if (m < 0 && errno == EINTR)
                continue;
            // A write that accepts 0 bytes is reported as ENOSPC.
            if (m <= 0)
                return m < 0 ? errno : ENOSPC;
            geschrieben += m;
        }
        kopiert += quint64(n);
    }
    return 0;
}

QString KopieBestätigen(int neu, const struct stat& vorher, int kopie, quint64 kopiert, int& fehler)
{
    // neu is the source, read a second time; kopie is the written copy. fehler is set only when
    // reading or stat fails. A content or metadata mismatch returns a message with fehler 0, and
    // an empty result means every check passed.
    fehler = 0;
    const quint64 größe = quint64(vorher.st_size);
    if (kopiert != größe)
        return QStringLiteral("sie endete beim Kopieren schon nach %1 ihrer %2 Bytes").arg(kopiert).arg(größe);
    // Das zweite Lesen vergleicht mit dem, was in der Kopie steht, nicht mit
    // einer Prüfsumme: eingebaut wird die Kopie.
    constexpr size_t block = 1 << 16;
    QByteArray quelle(block, Qt::Uninitialized);
    QByteArray kopierte(block, Qt::Uninitialized);
    for (quint64 stelle = 0; stelle < größe; stelle += block) {
        const size_t länge = size_t(std::min<quint64>(block, größe - stelle));
        const ssize_t a = StückLesen(neu, quelle.data(), länge, stelle);
        const ssize_t b = StückLesen(kopie, kopierte.data(), länge, stelle);
        if (a < 0 || b < 0) {
            fehler = errno;
            return QStringLiteral("sie ließ sich nicht noch einmal lesen");
        }
        if (a != b || std::memcmp(quelle.constData(), kopierte.constData(), size_t(a)) != 0)
            return QStringLiteral("beim zweiten Lesen hielt sie andere Bytes als in der Kopie");
    }
    struct stat nachher { };
    if (::fstat(neu, &nachher) != 0) {
        fehler = errno;
        return QStringLiteral("sie ließ sich nicht noch einmal ansehen");
    }
    if (nachher.st_size != vorher.st_size)
        return QStringLiteral("ihre Größe änderte sich von %1 auf %2 Bytes").arg(größe).arg(nachher.st_size);
    // Modification and status times are compared to the nanosecond against the stat taken before
    // copying.
    if (!GleicheZeit(nachher.st_mtim, vorher.st_mtim) || !GleicheZeit(nachher.st_ctim, vorher.st_ctim))
        return QStringLiteral("ihre Änderungs- oder Statuszeit ist eine andere: ein anderes Programm schrieb in "
                              "sie oder änderte ihre Rechte oder ihren Namen");
    return {};
}

bool DateiExistiertIn(int ordner, const QByteArray& name)
{
    // Empty names and names starting with a dot are rejected. Unlike the other lookups here, this
    // one follows symlinks, so a link to a regular file counts.
    if (name.isEmpty() || name.startsWith('.'))
        return false;
    struct stat st { };
    return ::fstatat(ordner, name.constData(), &st, 0) == 0 && S_ISREG(st.st_mode);
}

} // namespace ruvo
