/*
 * Keeps one process-wide cached snapshot of the mount table and of the fstab mount points, guarded
 * by a mutex in a function-local static Behalten. Every query first calls Aktualisieren. It
 * detects mountinfo changes by poll on a kept descriptor under /proc, or by comparing stat results
 * for other files, and detects fstab changes by stat. When something changed it builds a new
 * immutable Einhängestand from a copy of the old one. Callers keep their shared_ptr, so snapshots
 * already handed out stay unchanged. Each table reread clears the per-device caches and advances a
 * generation counter, which Merken checks before storing a value it computed without the lock.
 */
#include "Einhaengetabelle.h"

#include "Laufwerke.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These defaults are also restored when EinhängequellenSetzen receives an empty path.
constexpr char SystemMountinfo[] = "/proc/self/mountinfo";
constexpr char SystemFstab[] = "/etc/fstab";

// Was stat über eine gewöhnliche Datei sagt, soweit eine Änderung es zeigt.
struct Dateistand {
    bool vorhanden = false;
    dev_t gerät = 0;
    ino_t knoten = 0;
    off_t größe = 0;
    timespec geändert {};
    timespec status {};

    // Any difference in device, inode, size, mtime or ctime counts as a change, so a file replaced
    // by a new inode shows up even with the same size. Two failed stat calls compare equal,
    // because StandNach leaves every field at its default.
    bool operator==(const Dateistand& b) const
    {
        return vorhanden == b.vorhanden && gerät == b.gerät && knoten == b.knoten && größe == b.größe
            && geändert.tv_sec == b.geändert.tv_sec && geändert.tv_nsec == b.geändert.tv_nsec
            && status.tv_sec == b.status.tv_sec && status.tv_nsec == b.status.tv_nsec;
    }
};

// stat follows symlinks; on failure the result has vorhanden false and zeroed fields.
Dateistand StandNach(const QByteArray& pfad)
{
    Dateistand d;
    struct stat st { };
    if (::stat(pfad.constData(), &st) != 0)
        return d;
    d.vorhanden = true;
    d.gerät = st.st_dev;
    d.knoten = st.st_ino;
    d.größe = st.st_size;
    d.geändert = st.st_mtim;
    d.status = st.st_ctim;
    return d;
}

// Liest die offene Datei vom Anfang bis zum Ende; false bei einem Fehler.
bool AllesLesen(int fd, QByteArray& inhalt)
{
    inhalt.clear();
    // The descriptor stays open between reads, so it must be rewound to the start each time.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    QByteArray puffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd, puffer.data(), size_t(puffer.size()));
        // A read interrupted by a signal is retried instead of being treated as an error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        inhalt.append(puffer.constData(), n);
    }
}

// Holds all cached state. In the code here every member is accessed only while sperre is held.
struct Behalten {
    QMutex sperre;
    QByteArray mountinfo = SystemMountinfo;
    QByteArray fstab = SystemFstab;
    // EinhängequellenSetzen sets this to true exactly when the path begins with "/proc/".
    bool vomKern = true;   // mountinfo meldet Änderungen über poll()
    int fd = -1;           // die offene mountinfo, an der poll() wartet
    Dateistand mountinfoStand;
    Dateistand fstabStand;
    bool fstabGelesen = false;
    // Null until the first refresh and again after Verwerfen. Snapshots are never modified after
    // publication; they are only replaced.
    std::shared_ptr<const Einhängestand> stand;
    QHash<QString, QString> bezeichnungen;
    QHash<quint64, QByteArray> kennungen;
    QHash<QString, QString> gerätenamen;
    QHash<QString, bool> wechselbar;
    QHash<QString, bool> benutzer;
    // Incremented on every cache clear; Merken compares it to detect a table change that happened
    // while it was computing.
    quint64 generation = 0;

    void GerätedatenVergessen()
    {
        bezeichnungen.clear();
        kennungen.clear();
        gerätenamen.clear();
        wechselbar.clear();
        benutzer.clear();
        ++generation;
    }

    ~Behalten()
    {
        if (fd >= 0)
            ::close(fd);
    }

    // Closing fd and resetting stand make TabelleGeändert report a change, and clearing
    // fstabGelesen forces fstab to be reread at the next query.
    void Verwerfen()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        stand.reset();
        fstabGelesen = false;
        GerätedatenVergessen();
    }

    // Ob die Tabelle neu zu lesen ist. Der Kern merkt sich je offener Datei,
    // welche Änderung sie zuletzt gemeldet hat: poll() meldet jede einmal.
    bool TabelleGeändert()
    {
        // With no snapshot, or after a failed read closed the descriptor, a reread is attempted on
        // every query.
        if (!stand || fd < 0)
            return true;
        if (!vomKern) {
            const Dateistand jetzt = StandNach(mountinfo);
            return !(jetzt == mountinfoStand);
        }
        // A zero timeout makes this check non-blocking.
        pollfd p { fd, POLLPRI, 0 };
        int r;
        do
            r = ::poll(&p, 1, 0);
        while (r < 0 && errno == EINTR);
        // r == 0 means no event. A poll error or an error or priority event counts as a change, so
        // a failure leads to a reread rather than a stale table.
        return r != 0 && (r < 0 || (p.revents & (POLLERR | POLLPRI | POLLNVAL)) != 0);
    }

    void Aktualisieren();
};

Behalten& Speicher()
{
    // Constructed on first use; its destructor closes the kept descriptor at exit.
    static Behalten b;
    return b;
}

// Counts table reparses. It is atomic so EinhängestandZerlegt can read it without taking the lock.
std::atomic<quint64> zerlegt { 0 };

void Behalten::Aktualisieren()
{
    const bool tabelle = TabelleGeändert();
    const Dateistand fstabJetzt = StandNach(fstab);
    const bool fstabNeu = !fstabGelesen || !(fstabJetzt == fstabStand);
    if (!tabelle && !fstabNeu)
        return;
    // Starting from a copy carries over whichever half (table or fstab) did not change.
    auto neu = std::make_shared<Einhängestand>();
    if (stand)
        *neu = *stand;
    if (tabelle) {
        ++zerlegt;
        // The stat is taken before reading, so a change during the read differs from this state
        // and triggers another reread next time.
        if (!vomKern)
            mountinfoStand = StandNach(mountinfo);
        // Der Kern setzt beim Öffnen fest, welche Änderung die Datei schon
        // kennt; jede danach meldet poll() an ihr. Gelesen wird danach. Eine
        // gewöhnliche Datei kann inzwischen eine andere sein.
        if (!vomKern && fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        // Under /proc the descriptor is opened once and reused, and is opened again only after a
        // failure closed it.
        if (fd < 0)
            fd = ::open(mountinfo.constData(), O_RDONLY | O_CLOEXEC);
        QByteArray text;
        // A missing file or a read error leaves gelesen false and an empty table.
        neu->gelesen = fd >= 0 && AllesLesen(fd, text);
        neu->tabelle = neu->gelesen ? EinhängungenAusMountinfo(text) : QList<Einhängung>();
        neu->punkte = EinhängepunkteOrdnen(neu->tabelle);
        // Closing after a failed read makes the next TabelleGeändert report a change, which
        // retries the read.
        if (!neu->gelesen && fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        // Device data is dropped on every reread, even when the new content matches the old.
        GerätedatenVergessen();
    }
    if (fstabNeu) {
        fstabStand = fstabJetzt;
        fstabGelesen = true;
        QFile f(QFile::decodeName(fstab));
        // If fstab cannot be opened the list is empty, and it is not retried until stat shows a
        // different file.
        neu->fstab = f.open(QIODevice::ReadOnly) ? EinhängepunkteAusFstab(f.readAll()) : QStringList();
        // Wie die Tabelle des Kerns: mit aufgelösten Verweisen.
        for (QString& ort : neu->fstab) {
            // canonicalFilePath is empty for a path that does not exist; such an entry keeps its
            // cleaned text.
            if (const QString echt = QFileInfo(ort).canonicalFilePath(); !echt.isEmpty())
                ort = echt;
        }
    }
    stand = std::move(neu);
}

} // namespace

std::shared_ptr<const Einhängestand> EinhängestandHolen()
{
    Behalten& b = Speicher();
    // Each call costs one poll or stat for the table plus one stat of fstab while holding the
    // lock.
    QMutexLocker lock(&b.sperre);
    b.Aktualisieren();
    return b.stand;
}

quint64 EinhängestandZerlegt()
{
    return zerlegt.load();
}

void EinhängequellenSetzen(const QString& mountinfo, const QString& fstab)
{
    Behalten& b = Speicher();
    QMutexLocker lock(&b.sperre);
    // The cache is discarded before the sources change, so no snapshot from the old files
    // survives.
    b.Verwerfen();
    b.mountinfo = mountinfo.isEmpty() ? QByteArray(SystemMountinfo) : QFile::encodeName(mountinfo);
    b.fstab = fstab.isEmpty() ? QByteArray(SystemFstab) : QFile::encodeName(fstab);
    b.vomKern = b.mountinfo.startsWith("/proc/");
}

QString EinhängefeldEntschlüsseln(const QByteArray& feld)
{
    QByteArray roh;
    roh.reserve(feld.size());
    for (qsizetype i = 0; i < feld.size(); ++i) {
        const auto oktal = [&](qsizetype k) { return k < feld.size() && feld[k] >= '0' && feld[k] <= '7'; };
        // Only a backslash followed by exactly three octal digits is decoded, so "\040" becomes a
        // space; any other backslash is kept literally.
        if (feld[i] == '\\' && oktal(i + 1) && oktal(i + 2) && oktal(i + 3)) {
            roh += char(((feld[i + 1] - '0') << 6) | ((feld[i + 2] - '0') << 3) | (feld[i + 3] - '0'));
            i += 3;
        } else {
            roh += feld[i];
        }
    }
    return QFile::decodeName(roh);
}

QStringList EinhängepunkteAusFstab(const QByteArray& text)
{
    // "quelle ort typ optionen [dump [pass]]", durch Leerraum getrennt.
    QStringList orte;
    for (const QByteArray& zeile : text.split('\n')) {
        const QByteArray z = zeile.trimmed();
        if (z.isEmpty() || z.startsWith('#'))
            continue;
        // simplified collapses runs of whitespace, so the fields split cleanly on single spaces. A
        // line needs at least the source, mount point and type fields.
        const QList<QByteArray> felder = z.simplified().split(' ');
        if (felder.size() < 3 || felder[2] == "swap")
            continue;
        const QString ort = EinhängefeldEntschlüsseln(felder[1]);
        // Only absolute mount points are kept; "none" or similar entries are skipped.
        if (!ort.startsWith(QLatin1Char('/')))
            continue;
        const QString bereinigt = QDir::cleanPath(ort);
        // Cleaning turns "/home/" into "/home". "/" is excluded, and duplicates keep their first
        // position.
        if (bereinigt != u"/" && !orte.contains(bereinigt))
            orte << bereinigt;
    }
    return orte;
}

namespace {

// Der behaltene Wert zu schlüssel, sonst der von lesen, der dann bleibt,
// solange die Tabelle gilt. Gelesen wird ohne Sperre: das Lesen darf selbst
// nach der Tabelle fragen.
template <typename Schlüssel, typename Wert>
Wert Merken(QHash<Schlüssel, Wert> Behalten::*werte, const Schlüssel& schlüssel, const std::function<Wert()>& lesen)
{
    Behalten& b = Speicher();
    quint64 generation;
    {
        QMutexLocker lock(&b.sperre);
        // A refresh happens first, so a cached value from before a table change is never returned.
        b.Aktualisieren();
        if (const auto it = (b.*werte).constFind(schlüssel); it != (b.*werte).cend())
            return *it;
        generation = b.generation;
    }
    // lesen runs without the lock: it may call EinhängestandHolen, which would block on the mutex
    // held here.
    const Wert wert = lesen();
    QMutexLocker lock(&b.sperre);
    // If the table changed while lesen ran, the value is returned but not stored, because it may
    // describe a device that is gone.
    if (b.generation == generation)
        (b.*werte).insert(schlüssel, wert);
    return wert;
}

} // namespace

QString BezeichnungBehalten(const QString& gerät, const std::function<QString()>& lesen)
{
    return Merken(&Behalten::bezeichnungen, gerät, lesen);
}

QByteArray KennungBehalten(quint64 gerät, const std::function<QByteArray()>& lesen)
{
    return Merken(&Behalten::kennungen, gerät, lesen);
}

QString GerätenameBehalten(const QString& gerät, const std::function<QString()>& lesen)
{
    return Merken(&Behalten::gerätenamen, gerät, lesen);
}

bool WechselbarBehalten(const QString& gerät, const std::function<bool()>& lesen)
{
    return Merken(&Behalten::wechselbar, gerät, lesen);
}

bool BenutzerBehalten(const QString& name, const std::function<bool()>& lesen)
{
    return Merken(&Behalten::benutzer, name, lesen);
}

namespace {

// ort liegt auf oder unter basis (ganze Teile; "/" enthält alles).
bool AufOderUnter(QStringView ort, QStringView basis)
{
    // For basis "/mnt/a", "/mnt/a/b" qualifies but "/mnt/ab" does not; basis "/" contains every
    // path.
    return basis == u"/" || ort == basis
        || (ort.size() > basis.size() && ort.startsWith(basis) && ort[basis.size()] == u'/');
}

// basis und ein Rest, der mit "/" beginnt oder leer ist.
QString Verbunden(const QString& basis, QStringView rest)
{
    // Avoids a double slash: basis "/" with rest "/x" gives "/x", and with an empty rest gives
    // "/".
    QString pfad = basis == u"/" ? QString() : basis;
    pfad += rest;
    return pfad.isEmpty() ? QStringLiteral("/") : pfad;
}

// Was unter basis auf ort folgt ("" für basis selbst, sonst mit "/" vorn).
QStringView Rest(QStringView ort, QStringView basis)
{
    // Under basis "/" the whole path is already the rest. Otherwise, for example, "/mnt/a/b" minus
    // "/mnt/a" gives "/b".
    return basis == u"/" ? ort : ort.mid(basis.size());
}

} // namespace

qsizetype HalterNachText(const QString& pfad, const QHash<QString, qsizetype>& punkte)
{
    // Works purely on text, without resolving symlinks: "/a/b/c" tries "/a/b/c", "/a/b", "/a" and
    // then "/". It returns -1 only when "/" is not a key.
    QString ort = pfad;
    for (;;) {
        if (const auto punkt = punkte.constFind(ort); punkt != punkte.cend())
            return *punkt;
        if (ort == u"/")
            return -1;
        const qsizetype trenner = ort.lastIndexOf(QLatin1Char('/'));
        ort = trenner <= 0 ? QStringLiteral("/") : ort.left(trenner);
    }
}

QStringList AndereNamen(const QString& ort, const QList<Einhängung>& tabelle, const QHash<QString, qsizetype>& punkte)
{
    QStringList namen;
    const qsizetype h = HalterNachText(ort, punkte);
    // Without a holder, or with an empty nummer, there is nothing to match other rows against.
    if (h < 0 || tabelle[h].nummer.isEmpty())
        return namen;
    const Einhängung& halter = tabelle[h];
    // Wo der Pfad in seinem Dateisystem liegt.
    const QString imDateisystem = Verbunden(halter.wurzel, Rest(ort, halter.ort));
    for (qsizetype i = 0; i < tabelle.size(); ++i) {
        const Einhängung& e = tabelle[i];
        // Skips the holder itself, rows with a different nummer, rows hidden by a later row at the
        // same mount point, and rows whose wurzel does not contain the location.
        if (i == h || e.nummer != halter.nummer || punkte.value(e.ort, -1) != i
            || !AufOderUnter(imDateisystem, e.wurzel))
            continue;
        // Continuing the example, a row with ort "/srv" and wurzel "/" yields "/srv/sub/f".
        const QString name = Verbunden(e.ort, Rest(imDateisystem, e.wurzel));
        // The name is kept only if this row still holds it, that is, if nothing is mounted deeper
        // along that path.
        if (HalterNachText(name, punkte) == i && !namen.contains(name))
            namen << name;
    }
    return namen;
}
