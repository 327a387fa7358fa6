#include "Laufwerke.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

static QString bereinigt(const QString& pfad)
{
    if (pfad.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
}

static bool enthält(const QString& ort, const QString& pfad)
{
    return ort == u"/" || pfad == ort || pfad.startsWith(ort + QLatin1Char('/'));
}

std::optional<Einhängung> EinhängungFinden(const QList<Einhängung>& tabelle, const QString& pfad)
{
    const QString ziel = bereinigt(pfad);
    if (ziel.isEmpty())
        return std::nullopt;
    std::optional<Einhängung> bester;
    for (const Einhängung& e : tabelle) {
        const QString ort = QDir::cleanPath(e.ort);
        if (!ort.startsWith(QLatin1Char('/')) || !enthält(ort, ziel))
            continue;
        // Bei gleichem Ort verdeckt die später eingehängte die frühere.
        if (!bester || ort.size() >= bester->ort.size()) {
            bester = e;
            bester->ort = ort;
        }
    }
    return bester;
}

QString WechselmediumPlatz(const QString& pfad)
{
    const QStringList teile = bereinigt(pfad).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (teile.size() >= 3 && teile[0] == u"media")
        return QStringLiteral("/media/%1/%2").arg(teile[1], teile[2]);
    if (teile.size() >= 4 && teile[0] == u"run" && teile[1] == u"media")
        return QStringLiteral("/run/media/%1/%2").arg(teile[2], teile[3]);
    if (teile.size() >= 2 && teile[0] == u"mnt")
        return QStringLiteral("/mnt/%1").arg(teile[1]);
    return {};
}

bool GerätIstOptisch(const QString& gerät)
{
    static const QRegularExpression optisch(QStringLiteral("^/dev/sr[0-9]+$"));
    return optisch.match(gerät).hasMatch();
}

QStringList OptischeLaufwerke(const QString& sysOrdner)
{
    static const QRegularExpression name(QStringLiteral("^sr([0-9]+)$"));
    QList<std::pair<int, QString>> gefunden;
    const QStringList einträge = QDir(sysOrdner + QStringLiteral("/class/block"))
                                      .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& eintrag : einträge) {
        const QRegularExpressionMatch treffer = name.match(eintrag);
        if (treffer.hasMatch())
            gefunden.append({ treffer.captured(1).toInt(), QStringLiteral("/dev/") + eintrag });
    }
    std::sort(gefunden.begin(), gefunden.end());
    QStringList laufwerke;
    for (const auto& [nummer, gerät] : gefunden)
        laufwerke << gerät;
    return laufwerke;
}

static bool flagGesetzt(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16).trimmed() == "1";
}

static bool blockgerätWechselbar(const QString& sysOrdner, const QString& name, int tiefe)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == u".." || name == u"." || tiefe > 4)
        return false;
    const QString ordner = sysOrdner + QStringLiteral("/class/block/") + name;
    if (!QFileInfo::exists(ordner))
        return false;
    // Eine Partition trägt kein eigenes Flag: es steht bei ihrer Platte, dem
    // Ordner über ihr im Gerätebaum.
    QString platte = ordner;
    if (QFileInfo::exists(ordner + QStringLiteral("/partition"))) {
        const QString echt = QFileInfo(ordner).canonicalFilePath();
        if (!echt.isEmpty())
            platte = QFileInfo(echt).path();
    }
    if (flagGesetzt(platte + QStringLiteral("/removable")))
        return true;
    // Verschlüsselte oder zusammengesetzte Geräte (dm-N) liegen auf anderen:
    // deren Platte entscheidet.
    const QStringList unter = QDir(ordner + QStringLiteral("/slaves")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& u : unter) {
        if (blockgerätWechselbar(sysOrdner, u, tiefe + 1))
            return true;
    }
    return false;
}

bool GerätIstWechselmedium(const QString& gerät, const QString& sysOrdner)
{
    if (!gerät.startsWith(QStringLiteral("/dev/")))
        return false;
    if (GerätIstOptisch(gerät))
        return true;
    return blockgerätWechselbar(sysOrdner, QFileInfo(gerät).fileName(), 0);
}

bool DateisystemIstNetzwerk(const QString& dateisystem)
{
    static const QStringList netz = {
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"), QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("ncpfs"), QStringLiteral("fuse.sshfs"), QStringLiteral("sshfs"),
        QStringLiteral("9p"), QStringLiteral("davfs"), QStringLiteral("fuse.davfs2"), QStringLiteral("afs"),
        QStringLiteral("ceph"), QStringLiteral("fuse.ceph"), QStringLiteral("glusterfs"),
        QStringLiteral("fuse.glusterfs"), QStringLiteral("lustre"), QStringLiteral("coda"),
        QStringLiteral("fuse.rclone"), QStringLiteral("fuse.s3fs"), QStringLiteral("fuse.curlftpfs"),
    };
    return netz.contains(dateisystem.trimmed().toLower());
}

LaufwerkInfo LaufwerkEinordnen(const QString& pfad, const std::optional<Einhängung>& halter, const QString& sysOrdner)
{
    LaufwerkInfo info;
    const QString ziel = bereinigt(pfad);
    if (ziel.isEmpty())
        return info;
    // Hängt über dem Platz eines Mediums nur ein höherer Einhängepunkt (meist
    // "/"), ist das Medium nicht eingelegt: der leere Ordner zählt nicht als Laufwerk.
    const QString platz = WechselmediumPlatz(ziel);
    if (!platz.isEmpty() && (!halter || QDir::cleanPath(halter->ort).size() < platz.size())) {
        info.laufwerk = platz;
        info.wechselmedium = true;
        return info;
    }
    if (!halter)
        return info;
    info.laufwerk = QDir::cleanPath(halter->ort);
    info.gerät = halter->gerät;
    info.dateisystem = halter->dateisystem;
    info.bezeichnung = halter->bezeichnung;
    info.eingehängt = true;
    info.bereit = halter->bereit;
    info.netzwerk = DateisystemIstNetzwerk(halter->dateisystem);
    info.optisch = GerätIstOptisch(halter->gerät);
    info.wechselmedium = info.optisch || (!info.netzwerk && GerätIstWechselmedium(halter->gerät, sysOrdner));
    return info;
}

LaufwerkInfo LaufwerkLesen(const QString& pfad, const QList<Einhängung>& tabelle, const QString& sysOrdner)
{
    return LaufwerkEinordnen(pfad, EinhängungFinden(tabelle, pfad), sysOrdner);
}

LaufwerkInfo LaufwerkLesen(const QString& pfad)
{
    const QString ziel = bereinigt(pfad);
    if (ziel.isEmpty())
        return {};
    // QStorageInfo braucht einen vorhandenen Pfad: der nächste vorhandene
    // Ordner darüber liegt auf demselben Laufwerk.
    QString vorhanden = ziel;
    while (!QFileInfo::exists(vorhanden) && vorhanden != u"/")
        vorhanden = QFileInfo(vorhanden).path();

    std::optional<Einhängung> halter;
    const QStorageInfo speicher(vorhanden);
    if (!speicher.rootPath().isEmpty()) {
        Einhängung e;
        e.ort = speicher.rootPath();
        e.gerät = QString::fromLocal8Bit(speicher.device());
        // "/dev/mapper/…" und "/dev/disk/by-…" sind Verweise auf den Namen,
        // unter dem sysfs das Gerät führt.
        if (e.gerät.startsWith(QStringLiteral("/dev/"))) {
            const QString echt = QFileInfo(e.gerät).canonicalFilePath();
            if (!echt.isEmpty())
                e.gerät = echt;
        }
        e.dateisystem = QString::fromLocal8Bit(speicher.fileSystemType());
        e.bezeichnung = speicher.name();
        e.bereit = speicher.isValid() && speicher.isReady();
        halter = e;
    }
    return LaufwerkEinordnen(ziel, halter, QStringLiteral("/sys"));
}

bool IstWechselmediumPfad(const QString& pfad, bool netzwerkIstWechselmedium)
{
    const LaufwerkInfo info = LaufwerkLesen(pfad);
    return info.wechselmedium || (netzwerkIstWechselmedium && info.netzwerk);
}
