#include "Datentraeger.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <blkid/blkid.h>
#include <fcntl.h>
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

std::optional<QString> DateisystemBezeichnungLesen(const QString& gerät)
{
    // Nur Geräte und Abbilder: eine Pipe oder ein Zeichengerät hat kein
    // Dateisystem, und ihr Öffnen könnte warten.
    const QByteArray name = QFile::encodeName(gerät);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<QString> bezeichnung;
    struct stat st { };
    if (::fstat(fd, &st) == 0 && (S_ISBLK(st.st_mode) || S_ISREG(st.st_mode))) {
        if (blkid_probe probe = blkid_new_probe()) {
            const char* wert = nullptr;
            size_t länge = 0;
            if (blkid_probe_set_device(probe, fd, 0, 0) == 0 && blkid_probe_enable_superblocks(probe, 1) == 0
                && blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL) == 0 && blkid_do_safeprobe(probe) == 0
                && blkid_probe_lookup_value(probe, "LABEL", &wert, &länge) == 0 && wert) {
                // Wie udev: erst verschlüsseln, dann wie die Namen unter by-label lesen.
                const size_t roh = ::strnlen(wert, länge);
                std::vector<char> kodiert(roh * 4 + 1);
                if (roh > 0 && blkid_encode_string(wert, kodiert.data(), kodiert.size()) == 0)
                    bezeichnung = BezeichnungEntschlüsseln(QByteArray(kodiert.data()));
            }
            blkid_free_probe(probe);
        }
    }
    ::close(fd);
    return bezeichnung;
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
