#include "Datentraeger.h"
#include "Einhaengetabelle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <blkid/blkid.h>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <vector>

static int Hexziffer(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QString BezeichnungEntschlüsseln(const QByteArray& kodiert)
{
    QByteArray roh;
    roh.reserve(kodiert.size());
    for (qsizetype i = 0; i < kodiert.size(); ++i) {
        if (kodiert[i] == '\\' && i + 3 < kodiert.size() && kodiert[i + 1] == 'x') {
            const int hoch = Hexziffer(kodiert[i + 2]), tief = Hexziffer(kodiert[i + 3]);
            const int code = hoch * 16 + tief;
            // Ein "\" bleibt verschlüsselt: sonst fiele "\x5c" mit einem
            // Namen zusammen, der wirklich "\x5c" heißt.
            if (hoch >= 0 && tief >= 0 && code >= 0x20 && code < 0x80 && code != '\\') {
                roh += char(code);
                i += 3;
                continue;
            }
        }
        roh += kodiert[i];
    }
    return QString::fromUtf8(roh);
}

std::optional<QString> UdevBezeichnung(const QByteArray& eintrag)
{
    static constexpr QByteArrayView schlüssel("E:ID_FS_LABEL_ENC=");
    for (const QByteArray& zeile : eintrag.split('\n')) {
        if (!zeile.startsWith(schlüssel))
            continue;
        const QByteArray wert = zeile.mid(schlüssel.size());
        if (wert.isEmpty())
            return std::nullopt;
        return BezeichnungEntschlüsseln(wert);
    }
    return std::nullopt;
}

std::optional<QString> UdevBezeichnungLesen(const QString& udevOrdner, quint32 major, quint32 minor)
{
    QFile datei(udevOrdner + QStringLiteral("/b%1:%2").arg(major).arg(minor));
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Ein Eintrag hat einige Dutzend Zeilen; mehr liest niemand als Bezeichnung.
    return UdevBezeichnung(datei.read(1 << 16));
}

// Ein Wert aus dem Superblock des Dateisystems (libblkid): "LABEL" oder
// "UUID", roh; nullopt, wenn er fehlt oder das Gerät nicht zu lesen ist. Nur
// Geräte und Abbilder: eine Pipe oder ein Zeichengerät hat kein Dateisystem,
// und ihr Öffnen könnte warten.
static std::optional<QByteArray> SuperblockWert(const QString& gerät, int teil, const char* schlüssel)
{
    const QByteArray name = QFile::encodeName(gerät);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> ergebnis;
    struct stat st { };
    if (::fstat(fd, &st) == 0 && (S_ISBLK(st.st_mode) || S_ISREG(st.st_mode))) {
        if (blkid_probe probe = blkid_new_probe()) {
            const char* wert = nullptr;
            size_t länge = 0;
            if (blkid_probe_set_device(probe, fd, 0, 0) == 0 && blkid_probe_enable_superblocks(probe, 1) == 0
                && blkid_probe_set_superblocks_flags(probe, teil) == 0 && blkid_do_safeprobe(probe) == 0
                && blkid_probe_lookup_value(probe, schlüssel, &wert, &länge) == 0 && wert) {
                const QByteArray roh(wert, qsizetype(::strnlen(wert, länge)));
                if (!roh.isEmpty())
                    ergebnis = roh;
            }
            blkid_free_probe(probe);
        }
    }
    ::close(fd);
    return ergebnis;
}

std::optional<QString> DateisystemBezeichnungLesen(const QString& gerät)
{
    const std::optional<QByteArray> roh = SuperblockWert(gerät, BLKID_SUBLKS_LABEL, "LABEL");
    if (!roh)
        return std::nullopt;
    // Wie udev: erst verschlüsseln, dann wie die Namen unter by-label lesen.
    std::vector<char> kodiert(size_t(roh->size()) * 4 + 1);
    if (blkid_encode_string(roh->constData(), kodiert.data(), kodiert.size()) != 0)
        return std::nullopt;
    return BezeichnungEntschlüsseln(QByteArray(kodiert.data()));
}

QString BezeichnungNachVerweis(const QString& gerät)
{
    const QString echt = QFileInfo(gerät).canonicalFilePath();
    if (echt.isEmpty())
        return {};
    QDirIterator verweise(QStringLiteral("/dev/disk/by-label"), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (verweise.hasNext()) {
        const QFileInfo verweis = verweise.nextFileInfo();
        if (verweis.isSymLink() && verweis.symLinkTarget() == echt)
            return BezeichnungEntschlüsseln(QFile::encodeName(verweis.fileName()));
    }
    return {};
}

QString DatenträgerBezeichnung(const QString& gerät, const QString& udevOrdner)
{
    if (gerät.isEmpty())
        return {};
    struct stat st { };
    if (::stat(QFile::encodeName(gerät).constData(), &st) == 0 && S_ISBLK(st.st_mode)) {
        if (const std::optional<QString> b = UdevBezeichnungLesen(udevOrdner, major(st.st_rdev), minor(st.st_rdev)))
            return *b;
    }
    if (const std::optional<QString> b = DateisystemBezeichnungLesen(gerät))
        return *b;
    return BezeichnungNachVerweis(gerät);
}

std::optional<QByteArray> DateisystemKennungAusGerät(const QString& gerät)
{
    return SuperblockWert(gerät, BLKID_SUBLKS_UUID, "UUID");
}

namespace {

// Eine kleine Datei (udev, sysfs) in einem Zug, ohne Qt: das Lesen der
// Kennung läuft bei jedem Speichern eines Tags.
std::optional<QByteArray> KleineDateiLesen(const QByteArray& pfad)
{
    const int fd = ::open(pfad.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    QByteArray inhalt(16 * 1024, Qt::Uninitialized);
    qsizetype n = 0;
    while (n < inhalt.size()) {
        const ssize_t r = ::read(fd, inhalt.data() + n, size_t(inhalt.size() - n));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        n += r;
    }
    ::close(fd);
    inhalt.truncate(n);
    return inhalt;
}

// Der Wert nach schlüssel in den Zeilen einer Datei ("SCHLÜSSEL=wert").
QByteArray ZeilenWert(const QByteArray& inhalt, QByteArrayView schlüssel)
{
    for (const QByteArray& zeile : inhalt.split('\n'))
        if (zeile.startsWith(schlüssel) && zeile.size() > schlüssel.size())
            return zeile.mid(schlüssel.size());
    return {};
}

} // namespace

QString GerätZuDateisystem(quint32 major, quint32 minor)
{
    const QByteArray nummer = QByteArray::number(major) + ':' + QByteArray::number(minor);
    // Ein Blockgerät nennt sein Name im Kern.
    if (const std::optional<QByteArray> uevent = KleineDateiLesen("/sys/dev/block/" + nummer + "/uevent")) {
        const QByteArray name = ZeilenWert(*uevent, "DEVNAME=");
        if (!name.isEmpty())
            return QStringLiteral("/dev/") + QFile::decodeName(name);
    }
    // Sonst die Quelle des Eintrags mit dieser Nummer: "ID ELTERN MAJ:MIN
    // WURZEL ZIEL OPTIONEN … - TYP QUELLE …".
    QFile tabelle(QStringLiteral("/proc/self/mountinfo"));
    if (!tabelle.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& zeile : tabelle.readAll().split('\n')) {
        const QList<QByteArray> teile = zeile.split(' ');
        if (teile.size() < 3 || teile[2] != nummer)
            continue;
        const qsizetype strich = teile.indexOf("-");
        if (strich < 0 || strich + 2 >= teile.size())
            continue;
        const QByteArray quelle = teile[strich + 2];
        if (quelle.startsWith("/dev/"))
            return QFile::decodeName(quelle);
    }
    return {};
}

static QByteArray KennungNachGerät(const QByteArray& ordner, quint64 gerät, const QString& udevOrdner);

QByteArray DateisystemKennungLesen(const QByteArray& ordner, quint64 gerät, const QString& udevOrdner)
{
    // Das Dateisystem mit dieser Gerätenummer bleibt dasselbe, solange sich
    // die Einhängetabelle nicht ändert.
    if (udevOrdner == QLatin1StringView(UdevDatenOrdner))
        return KennungBehalten(gerät, [&] { return KennungNachGerät(ordner, gerät, udevOrdner); });
    return KennungNachGerät(ordner, gerät, udevOrdner);
}

static QByteArray KennungNachGerät(const QByteArray& ordner, quint64 gerät, const QString& udevOrdner)
{
    const quint32 haupt = major(dev_t(gerät));
    const quint32 neben = minor(dev_t(gerät));
    if (haupt == 0) {
        // Kein Blockgerät: nur btrfs nennt in der Tabelle der Einhängungen
        // eines; tmpfs, NFS, FUSE … haben keine Kennung, und die Tabelle
        // bleibt ungelesen.
        struct statfs fs { };
        if (::statfs(ordner.constData(), &fs) != 0 || fs.f_type != BTRFS_SUPER_MAGIC)
            return {};
    } else {
        const QByteArray udev = QFile::encodeName(udevOrdner) + "/b" + QByteArray::number(haupt) + ':'
            + QByteArray::number(neben);
        if (const std::optional<QByteArray> eintrag = KleineDateiLesen(udev)) {
            const QByteArray kennung = ZeilenWert(*eintrag, "E:ID_FS_UUID=");
            if (!kennung.isEmpty())
                return kennung;
        }
    }
    const QString gerätPfad = GerätZuDateisystem(haupt, neben);
    if (gerätPfad.isEmpty())
        return {};
    if (const std::optional<QByteArray> k = DateisystemKennungAusGerät(gerätPfad))
        return *k;
    // Ohne Recht, das Gerät zu lesen: der Name, unter dem udev es verzeichnet.
    struct stat gst { };
    if (::stat(QFile::encodeName(gerätPfad).constData(), &gst) != 0 || !S_ISBLK(gst.st_mode))
        return {};
    QDirIterator verweise(QStringLiteral("/dev/disk/by-uuid"), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (verweise.hasNext()) {
        const QString v = verweise.next();
        struct stat st { };
        if (::stat(QFile::encodeName(v).constData(), &st) == 0 && S_ISBLK(st.st_mode) && st.st_rdev == gst.st_rdev)
            return BezeichnungEntschlüsseln(QFile::encodeName(verweise.fileName())).toUtf8();
    }
    return {};
}
