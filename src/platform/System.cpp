#include "System.h"
#include "Feld.h"
#include "Verweise.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <ctime>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <csignal>
#include <mutex>
#include <thread>
#include <unistd.h>

QString FehlerBeschreibung(int nummer)
{
    switch (nummer) {
    case 5: return QStringLiteral("Unzulässiger Prozeduraufruf oder ungültiges Argument");
    case 6: return QStringLiteral("Überlauf");
    case 7: return QStringLiteral("Nicht genügend Speicher");
    case 9: return QStringLiteral("Index außerhalb des gültigen Bereichs");
    case 11: return QStringLiteral("Division durch Null");
    case 13: return QStringLiteral("Typen unverträglich");
    case 52: return QStringLiteral("Dateiname oder -nummer falsch");
    case 53: return QStringLiteral("Datei nicht gefunden");
    case 54: return QStringLiteral("Dateimodus falsch");
    case 55: return QStringLiteral("Datei bereits geöffnet");
    case 57: return QStringLiteral("Fehler beim Lesen oder Schreiben des Geräts");
    case 58: return QStringLiteral("Datei existiert bereits");
    case 61: return QStringLiteral("Datenträger voll");
    case 62: return QStringLiteral("Einlesen hinter Dateiende");
    case 67: return QStringLiteral("Zu viele Dateien");
    case 68: return QStringLiteral("Gerät nicht verfügbar");
    case 70: return QStringLiteral("Zugriff verweigert");
    case 71: return QStringLiteral("Datenträger nicht bereit");
    case 74: return QStringLiteral("Umbenennen bei Angabe unterschiedlicher Laufwerke nicht möglich");
    case 75: return QStringLiteral("Fehler beim Zugriff auf Pfad/Datei");
    case 76: return QStringLiteral("Pfad nicht gefunden");
    default: return QStringLiteral("Anwendungs- oder objektdefinierter Fehler");
    }
}

Fehler FehlerMitNummer(int nummer)
{
    return {nummer, FehlerBeschreibung(nummer)};
}

Fehler FehlerAusErrno(int e)
{
    int nummer = 75;
    switch (e) {
    case 0: return {};
    case ENOENT: nummer = 53; break;
    case ENOTDIR: nummer = 76; break;
    case EACCES:
    case EPERM:
    case EROFS: nummer = 70; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: nummer = 61; break;
    case EIO: nummer = 57; break;
    case EMFILE:
    case ENFILE: nummer = 67; break;
    case ENODEV:
    case ENXIO: nummer = 68; break;
    case ENOMEDIUM: nummer = 71; break;
    case EBUSY:
    case ETXTBSY: nummer = 55; break;
    case EEXIST: nummer = 58; break;
    case ENAMETOOLONG:
    case EINVAL: nummer = 52; break;
    case ENOMEM: nummer = 7; break;
    case EXDEV: nummer = 74; break;
    default: nummer = 75; break;
    }
    return FehlerMitNummer(nummer);
}

Fehler FehlerAusErrno(int errnoWert, int ersatz)
{
    const Fehler f = FehlerAusErrno(errnoWert);
    return f ? f : FehlerMitNummer(ersatz);
}

QString FehlerText(const Fehler& f)
{
    return f.beschreibung + QStringLiteral(" (Fehler ") + QString::number(f.nummer) + QLatin1Char(')');
}

QString ProgrammOrdnerDesSystems()
{
    return QCoreApplication::applicationDirPath();
}

QString BetriebssystemText()
{
    const QString art = QSysInfo::kernelType();
    const QStringList teile = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    if (art.isEmpty() || teile.size() < 2)
        return QStringLiteral("(Nicht bestimmbar)");
    bool ok1 = false, ok2 = false;
    const int haupt = teile[0].toInt(&ok1);
    // Die Nebenversion kann Zusätze tragen ("1-rc3"): nur die führenden Ziffern zählen.
    QString neben;
    for (QChar c : teile[1]) {
        if (!c.isDigit())
            break;
        neben += c;
    }
    const int nebenZahl = neben.toInt(&ok2);
    if (!ok1 || !ok2)
        return QStringLiteral("(Nicht bestimmbar)");
    QString name = art;
    name[0] = name[0].toUpper();
    return QStringLiteral("%1 %2.%3").arg(name).arg(haupt).arg(nebenZahl);
}

bool IstOrdner(const QString& pfad)
{
    return !pfad.isEmpty() && QFileInfo(pfad).isDir();
}

bool IstDatei(const QString& pfad)
{
    return !pfad.isEmpty() && QFileInfo(pfad).isFile();
}

std::optional<QDateTime> DateiÄnderungszeit(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (pfad.isEmpty() || !info.exists())
        return std::nullopt;
    const QDateTime zeit = info.lastModified();
    if (!zeit.isValid())
        return std::nullopt;
    return zeit.toLocalTime();
}

std::optional<DateiStand> DateiStandLesen(const QString& pfad)
{
    if (pfad.isEmpty())
        return std::nullopt;
    struct stat stand {};
    if (::stat(QFile::encodeName(pfad).constData(), &stand) != 0)
        return std::nullopt;
    return DateiStandAus(stand);
}

DateiStand DateiStandAus(const struct stat& st)
{
    return DateiStand { S_ISREG(st.st_mode), qint64(st.st_size), qint64(st.st_mtime) };
}

Fd::~Fd()
{
    if (fd >= 0)
        ::close(fd);
}

QDate OrtsDatum(qint64 sekunden)
{
    const time_t zeit = time_t(sekunden);
    struct tm teile {};
    if (!::localtime_r(&zeit, &teile))
        return {};
    return QDate(teile.tm_year + 1900, teile.tm_mon + 1, teile.tm_mday);
}

std::optional<Speicherplatz> SpeicherplatzLesen(const QString& pfad)
{
    if (pfad.isEmpty() || !QFileInfo::exists(pfad))
        return std::nullopt;
    QStorageInfo info(pfad);
    if (!info.isValid() || !info.isReady() || info.bytesTotal() <= 0)
        return std::nullopt;
    return Speicherplatz{static_cast<quint64>(info.bytesTotal()), static_cast<quint64>(std::max<qint64>(info.bytesFree(), 0))};
}

void GroßeSeitenRaten(void* anfang, std::size_t bytes)
{
    // Nur die ganzen großen Seiten im Bereich; unter 4 MiB lohnt es nicht.
    constexpr std::uintptr_t groß = std::uintptr_t(2) << 20;
    if (bytes < 2 * groß)
        return;
    const std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(anfang) + groß - 1) & ~(groß - 1);
    const std::uintptr_t b = (reinterpret_cast<std::uintptr_t>(anfang) + bytes) & ~(groß - 1);
    if (b > a)
        ::madvise(reinterpret_cast<void*>(a), b - a, MADV_HUGEPAGE);
}

void DateigrößenSignalIgnorieren()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

// pread/pwrite dürfen weniger übertragen als verlangt und werden von Signalen
// unterbrochen: so lange wiederholen, bis alles übertragen ist.
template <class Zeiger, class Aufruf>
bool AllesÜbertragen(Aufruf aufruf, int fd, Zeiger daten, qint64 anzahl, qint64 position)
{
    while (anzahl > 0) {
        const ssize_t n = aufruf(fd, daten, size_t(anzahl), off_t(position));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        daten += n;
        anzahl -= n;
        position += n;
    }
    return true;
}

} // namespace

bool AllesSchreibenAn(int fd, const char* daten, qint64 anzahl, qint64 position)
{
    return AllesÜbertragen(::pwrite, fd, daten, anzahl, position);
}

bool AllesLesenAn(int fd, char* daten, qint64 anzahl, qint64 position)
{
    return AllesÜbertragen(::pread, fd, daten, anzahl, position);
}

bool AllesSchreiben(int fd, QByteArrayView inhalt)
{
    const auto schreiben = [](int d, const char* daten, size_t anzahl, off_t) { return ::write(d, daten, anzahl); };
    return AllesÜbertragen(schreiben, fd, inhalt.data(), inhalt.size(), 0);
}

bool AllesKopieren(int von, int nach)
{
    QByteArray puffer(qsizetype(1) << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(von, puffer.data(), std::size_t(puffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            return true;
        errno = 0;
        if (n < 0 || !AllesSchreiben(nach, QByteArrayView(puffer.constData(), n))) {
            if (errno == 0)
                errno = EIO;
            return false;
        }
    }
}

int (*AufPlatteBringen)(int fd) = ::fsync;

void OrdnerSynchronisieren(const QString& ordner)
{
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        AufPlatteBringen(fd);
        ::close(fd);
    }
}

QString Dateiart(unsigned int modus, const QString& sonst)
{
    if (S_ISDIR(modus))
        return QStringLiteral("ein Ordner");
    if (S_ISFIFO(modus))
        return QStringLiteral("eine Pipe");
    if (S_ISSOCK(modus))
        return QStringLiteral("ein Socket");
    if (S_ISCHR(modus) || S_ISBLK(modus))
        return QStringLiteral("ein Gerät");
    return sonst;
}

namespace {

QString NichtErsetzbarAus(int ergebnis, const struct stat& st)
{
    // Was sich nicht abfragen lässt (nichts da, ein Verweis ins Leere, kein
    // Zugriff), entscheidet das Schreiben selbst.
    if (ergebnis != 0 || S_ISREG(st.st_mode))
        return {};
    return Dateiart(st.st_mode, QStringLiteral("keine gewöhnliche Datei"));
}

} // namespace

QString NichtErsetzbar(const QString& pfad)
{
    struct stat st {};
    const int r = pfad.isEmpty() ? -1 : ::stat(QFile::encodeName(pfad).constData(), &st);
    return NichtErsetzbarAus(r, st);
}

QString NichtErsetzbar(int ordner, const char* name)
{
    struct stat st {};
    return NichtErsetzbarAus(::fstatat(ordner, name, &st, 0), st);
}

QString KeineDateiMeldung(const QString& pfad, const QString& art)
{
    return QStringLiteral("Die Datei '") + pfad + QStringLiteral("' ist keine gewöhnliche Datei (") + art
        + QStringLiteral(") und wird nicht überschrieben.");
}

namespace {

constexpr char aclName[] = "system.posix_acl_access";

// Die Haken der Tests vor und nach jedem Öffnen eines Lesers und vor dem
// Öffnen einer ersetzten Datei; gesetzt sagt, ob es ihn gibt, damit ein
// Öffnen ohne ihn keine Sperre nimmt.
std::mutex lesenHakenSperre;
std::function<void(const QString&)> lesenHaken;
std::atomic<bool> lesenHakenGesetzt { false };
std::function<void(const QString&)> geöffnetHaken;
std::atomic<bool> geöffnetHakenGesetzt { false };
std::function<void(const QString&)> übernehmenHaken;
std::atomic<bool> übernehmenHakenGesetzt { false };

void HakenRufen(const std::atomic<bool>& gesetzt, const std::function<void(const QString&)>& haken,
    const QString& pfad)
{
    if (!gesetzt)
        return;
    std::function<void(const QString&)> kopie;
    {
        const std::lock_guard<std::mutex> sperre(lesenHakenSperre);
        kopie = haken;
    }
    if (kopie)
        kopie(pfad);
}

// Attribute, die an den Bytes einer Datei hängen: eine Fähigkeit, die jemand
// diesem Programm gab, die Prüfsumme und Signatur der Integritätsprüfung.
// Das System nimmt die Fähigkeit selbst, sobald jemand die Bytes ändert.
bool HängtAnDenBytes(const QByteArray& name)
{
    return name == "security.capability" || name == "security.ima" || name == "security.evm";
}

// Überträgt die erweiterten Attribute der offenen Datei von auf die offene
// Datei nach, die Zugriffsliste eingeschlossen, so viele, wie Dateisystem und
// Rechte erlauben; hat von keine ACL, verliert nach die geerbte.
// gleicheBytes: nach hält dieselben Bytes wie von; sonst bleiben die
// Attribute weg, die an ihnen hängen.
void ErweiterteAttributeÜbertragen(int von, int nach, bool gleicheBytes)
{
    // Eine neue Datei erbt die Vorgabe-ACL ihres Ordners. Hatte die alte keine
    // ACL, soll die neue auch keine haben: ein späteres chmod g+r öffnete sie
    // sonst den Einträgen des Ordners. Hatte sie eine, ersetzt ihre die geerbte.
    if (::fgetxattr(von, aclName, nullptr, 0) < 0 && (errno == ENODATA || errno == ENOTSUP))
        (void)::fremovexattr(nach, aclName);
    // Erst die Länge, dann die Liste; wächst sie dazwischen, noch einmal.
    QByteArray namen;
    for (int versuch = 0; versuch < 3; ++versuch) {
        const ssize_t länge = ::flistxattr(von, nullptr, 0);
        if (länge <= 0)
            return;
        namen.resize(länge);
        const ssize_t n = ::flistxattr(von, namen.data(), size_t(namen.size()));
        if (n >= 0) {
            namen.resize(n);
            break;
        }
        if (errno != ERANGE)
            return;
        namen.clear();
    }
    QByteArray wert;
    for (qsizetype anfang = 0; anfang < namen.size();) {
        const qsizetype ende = namen.indexOf('\0', anfang);
        const QByteArray name = namen.mid(anfang, (ende < 0 ? namen.size() : ende) - anfang);
        anfang = ende < 0 ? namen.size() : ende + 1;
        if (name.isEmpty() || (!gleicheBytes && HängtAnDenBytes(name)))
            continue;
        const ssize_t länge = ::fgetxattr(von, name.constData(), nullptr, 0);
        if (länge < 0)
            continue;
        wert.resize(länge);
        const ssize_t n = ::fgetxattr(von, name.constData(), wert.data(), size_t(wert.size()));
        if (n < 0)
            continue;
        // Was Dateisystem oder Rechte nicht erlauben, fehlt der neuen Datei;
        // sie taugt trotzdem.
        (void)::fsetxattr(nach, name.constData(), wert.constData(), size_t(n), 0);
    }
}

} // namespace

void BesitzÜbernehmen(int nach, const struct stat& alt)
{
    // Wer nicht root ist, darf den Besitzer nicht ändern, die Gruppe aber
    // auf eine, der er angehört: dann wenigstens sie.
    if (::fchown(nach, alt.st_uid, alt.st_gid) != 0)
        (void)::fchown(nach, uid_t(-1), alt.st_gid);
}

namespace {

// Die Rechte von alt für nach, nachdem es Besitzer und Gruppe bekam, so weit
// es ging: Set-UID und Set-GID nur, wenn nach beide von alt hat. Ein Benutzer,
// der die Set-UID-Datei eines anderen ersetzt, machte sonst ein Programm, das
// mit seinen Rechten läuft, und die Set-GID-Datei einer fremden Gruppe eines
// mit denen seiner Gruppe.
mode_t RechteFür(int nach, const struct stat& alt)
{
    mode_t rechte = alt.st_mode & 07777;
    struct stat jetzt {};
    if (::fstat(nach, &jetzt) != 0 || jetzt.st_uid != alt.st_uid || jetzt.st_gid != alt.st_gid)
        rechte &= ~mode_t(S_ISUID | S_ISGID);
    return rechte;
}

int DateiÜbernehmen(int von, int nach, bool gleicheBytes)
{
    struct stat alt {};
    if (::fstat(von, &alt) != 0)
        return errno;
    // Besitzer vor den Rechten: ein Besitzerwechsel nimmt die Set-ID-Bits.
    BesitzÜbernehmen(nach, alt);
    ErweiterteAttributeÜbertragen(von, nach, gleicheBytes);
    // Die Rechte zuletzt: eine ACL setzt die der Gruppe auf ihre Maske.
    return ::fchmod(nach, RechteFür(nach, alt)) == 0 ? 0 : errno;
}

} // namespace

int BesitzUndRechteÜbernehmen(int nach, const struct stat& alt)
{
    // Besitzer vor den Rechten: ein Besitzerwechsel nimmt die Set-ID-Bits.
    BesitzÜbernehmen(nach, alt);
    return ::fchmod(nach, RechteFür(nach, alt)) == 0 ? 0 : errno;
}

int ErsetzteDateiÜbernehmen(int von, int nach)
{
    return DateiÜbernehmen(von, nach, false);
}

int VerschobeneDateiÜbernehmen(int von, int nach)
{
    return DateiÜbernehmen(von, nach, true);
}

bool ErsetzteDateiDa(const QString& pfad)
{
    struct stat st {};
    return !pfad.isEmpty() && ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

int RechteÜberDeskriptorSetzen(int fd, mode_t rechte)
{
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(fd);
    return ::chmod(name.constData(), rechte) == 0 ? 0 : errno;
}

int ErsetzteDateiÜbernehmen(const QString& pfad, int nach)
{
    const QByteArray name = QFile::encodeName(pfad);
    // Nur die Datei, die das Umbenennen ersetzt: was unter dem Namen selbst
    // steht. Ein Verweis gäbe sonst die Rechte seines Ziels weiter (auf eine
    // Set-UID-Datei von root etwa), und ein Gerät oder eine Pipe wird nie
    // geöffnet.
    struct stat alt {};
    if (name.isEmpty() || ::lstat(name.constData(), &alt) != 0 || !S_ISREG(alt.st_mode))
        return ENOENT;
    HakenRufen(übernehmenHakenGesetzt, übernehmenHaken, pfad);
    const Fd von(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (von.fd >= 0) {
        struct stat offen {};
        if (::fstat(von.fd, &offen) == 0 && S_ISREG(offen.st_mode) && offen.st_dev == alt.st_dev
            && offen.st_ino == alt.st_ino)
            return ErsetzteDateiÜbernehmen(von.fd, nach);
        // Inzwischen steht etwas anderes dort: nichts davon.
        return ENOENT;
    }
    // Ohne Leserecht: was lstat über sie sagt, ohne Attribute und ACL. Jeder
    // andere Fehler (ELOOP: eben ein Verweis an ihre Stelle) gibt nichts.
    if (errno != EACCES && errno != EPERM)
        return ENOENT;
    return BesitzUndRechteÜbernehmen(nach, alt);
}

void LesenHakenSetzen(std::function<void(const QString& pfad)> haken)
{
    const std::lock_guard<std::mutex> sperre(lesenHakenSperre);
    lesenHakenGesetzt = bool(haken);
    lesenHaken = std::move(haken);
}

void GeöffnetHakenSetzen(std::function<void(const QString& pfad)> haken)
{
    const std::lock_guard<std::mutex> sperre(lesenHakenSperre);
    geöffnetHakenGesetzt = bool(haken);
    geöffnetHaken = std::move(haken);
}

void ÜbernehmenHakenSetzen(std::function<void(const QString& pfad)> haken)
{
    const std::lock_guard<std::mutex> sperre(lesenHakenSperre);
    übernehmenHakenGesetzt = bool(haken);
    übernehmenHaken = std::move(haken);
}

namespace {

// OhneWartenÖffnen; folgen: einem Verweis unter dem Namen folgen. Ohne
// folgen steht dort ein Verweis nur, wenn er seit dem Gang über die Kette
// kam (NachVerweisRegelÖffnen): dann nichts.
int Öffnen(const QString& pfad, const QByteArray& name, struct stat& stand, bool folgen)
{
    stand = {};
    // Erst ansehen, was unter dem Namen steht: stat öffnet nichts, auch
    // nicht das Gerät oder die Pipe dahinter (ein Band spulte sonst zurück,
    // eine serielle Leitung höbe ihre Steuerleitungen).
    if ((folgen ? ::stat(name.constData(), &stand) : ::lstat(name.constData(), &stand)) != 0) {
        stand = {};
        return -1;
    }
    if (S_ISLNK(stand.st_mode)) {
        stand = {};
        errno = ELOOP;
        return -1;
    }
    if (!S_ISREG(stand.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    HakenRufen(lesenHakenGesetzt, lesenHaken, pfad);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (folgen ? 0 : O_NOFOLLOW));
    // Scheitert das Öffnen (kein Leserecht), bleibt der Blick: der Rufer sieht
    // eine Datei, die sich nicht lesen ließ; ist sie inzwischen fort, nichts.
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
            stand = {};
        return fd;
    }
    // Was zwischen dem Blick und dem Öffnen an die Stelle getreten ist, zeigt
    // das fstat danach; die Rufer lesen nur eine gewöhnliche Datei.
    if (::fstat(fd, &stand) != 0) {
        stand = {};
        return fd;
    }
    if (S_ISREG(stand.st_mode)) {
        // Wer den Deskriptor weiterreicht, bekommt ihn wie gewohnt. Von den
        // Schaltern, die F_SETFL ändert, setzte das Öffnen nur O_NONBLOCK:
        // ein Aufruf statt Abfragen und Setzen.
        (void)::fcntl(fd, F_SETFL, 0);
        HakenRufen(geöffnetHakenGesetzt, geöffnetHaken, pfad);
    }
    return fd;
}

} // namespace

int OhneWartenÖffnen(const QString& pfad, struct stat& stand)
{
    return Öffnen(pfad, QFile::encodeName(pfad), stand, true);
}

int NachVerweisRegelÖffnen(const QString& pfad, struct stat& stand, QString& fremd)
{
    stand = {};
    fremd.clear();
    const VerweisWeg weg = VerweiseVerfolgen(pfad);
    if (weg.fehler) {
        errno = weg.fehler;
        return -1;
    }
    const auto abgelehnt = [&](const VerweisWeg::Glied* g) {
        if (g)
            fremd = FremderVerweisGrund(weg, *g);
        return g != nullptr;
    };
    // Vorab am Ende der Kette, ohne ihm zu folgen (ein Verweis ins Leere
    // gilt nur als der des Benutzers selbst), dann noch einmal an dem, was
    // offen ist: wer die Datei zwischen Blick und Öffnen tauschte, bekommt
    // nichts aus der neuen.
    if (abgelehnt(FremderVerweis(weg))) {
        errno = EPERM;
        return -1;
    }
    const int fd = Öffnen(pfad, QFile::encodeName(weg.ziel), stand, false);
    if (fd >= 0 && S_ISREG(stand.st_mode) && abgelehnt(FremderVerweis(weg, stand.st_uid))) {
        ::close(fd);
        stand = {};
        errno = EPERM;
        return -1;
    }
    return fd;
}

bool KeineGewöhnlicheDatei(int fd, const struct stat& stand)
{
    return (fd >= 0 || stand.st_mode != 0) && !S_ISREG(stand.st_mode);
}

std::optional<DateiFassung> GewöhnlicheFassung(int wo, const QByteArray& name, int art)
{
    struct stat st {};
    if (::fstatat(wo, name.constData(), &st, art) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return DateiFassung::Aus(st);
}

DateiFassung DateiFassung::Aus(const struct stat& st)
{
    return { quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
        qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec) };
}

std::optional<struct stat> LesbareDateiStand(const QString& pfad)
{
    struct stat stand {};
    const Fd datei(pfad.isEmpty() ? -1 : OhneWartenÖffnen(pfad, stand));
    if (datei.fd < 0 || !S_ISREG(stand.st_mode))
        return std::nullopt;
    return stand;
}

namespace {

// DateiZumLesenÖffnen; mit fremderVerweis über NachVerweisRegelÖffnen.
bool ZumLesenÖffnen(QFile& datei, Fehler& fehler, QString* art, QString* fremderVerweis)
{
    if (art)
        art->clear();
    errno = 0;
    struct stat stand {};
    Fd fd(fremderVerweis ? NachVerweisRegelÖffnen(datei.fileName(), stand, *fremderVerweis)
                         : OhneWartenÖffnen(datei.fileName(), stand));
    // Gelesen wird nur eine gewöhnliche Datei, sonst Fehler 75 wie für einen
    // Ordner: eine Pipe oder ein Gerät gäbe nichts oder Bytes ohne Ende.
    if (KeineGewöhnlicheDatei(fd.fd, stand)) {
        fehler = FehlerMitNummer(75);
        if (art)
            *art = Dateiart(stand.st_mode, QStringLiteral("keine gewöhnliche Datei"));
        return false;
    }
    if (fd.fd < 0) {
        fehler = FehlerAusErrno(errno, 75);
        return false;
    }
    if (!datei.open(fd.fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        fehler = FehlerMitNummer(75);
        return false;
    }
    fd.lösen();
    return true;
}

} // namespace

bool DateiZumLesenÖffnen(QFile& datei, Fehler& fehler, QString* art)
{
    return ZumLesenÖffnen(datei, fehler, art, nullptr);
}

bool NachVerweisRegelZumLesenÖffnen(QFile& datei, Fehler& fehler, QString& art, QString& fremd)
{
    return ZumLesenÖffnen(datei, fehler, &art, &fremd);
}

QString KeineDateiLesenMeldung(const QString& pfad, const QString& art)
{
    return QStringLiteral("Die Datei '") + pfad + QStringLiteral("' ist keine gewöhnliche Datei (") + art
        + QStringLiteral(") und wird nicht gelesen.");
}

QString LeseFehlerMeldung(const QString& pfad, const Fehler& f, const QString& art)
{
    if (!art.isEmpty())
        return KeineDateiLesenMeldung(pfad, art);
    return QStringLiteral("Die Datei '") + pfad + QStringLiteral("' konnte nicht gelesen werden.\n") + FehlerText(f)
        + QLatin1Char('.');
}

bool OhneSperren(int errnoWert)
{
    return errnoWert == ENOLCK || errnoWert == EOPNOTSUPP || errnoWert == ENOSYS;
}

int SperreVersuchen(std::chrono::milliseconds frist, const std::function<int()>& versuch,
    const std::function<void()>& vergeblich, const std::function<void(std::chrono::milliseconds)>& pause)
{
    const auto ende = std::chrono::steady_clock::now() + frist;
    while (versuch() != 0) {
        const int e = errno;
        if (e == EINTR)
            continue;
        if (e != EAGAIN && e != EWOULDBLOCK && e != EACCES)
            return e;
        if (std::chrono::steady_clock::now() >= ende)
            return EWOULDBLOCK;
        if (vergeblich)
            vergeblich();
        if (pause)
            pause(sperreAbstand);
        else
            std::this_thread::sleep_for(sperreAbstand);
    }
    return 0;
}
