#include "RegistryErsetzen.h"

#include "Registry.h"
#include "platform/System.h"
#include "platform/Zwischennamen.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Der Stamm der Zwischennamen neben ziel: "hkcu.reg.~neu-". Frühere
// Fassungen hängten nur sechs Zeichen Zufall an; ihre Reste tragen keinen
// Prüfteil und sind nicht von der Datei eines anderen Programms zu
// unterscheiden, die zufällig so heißt: sie bleiben.
QByteArray Zwischenstamm(const QString& ziel)
{
    return QFile::encodeName(QFileInfo(ziel).fileName()) + QByteArrayLiteral(".~neu-");
}

} // namespace

QString RegistryZielHinterVerweisen(const QString& pfad)
{
    QString ziel = pfad;
    // So tief, wie das System Verweisen folgt (ELOOP).
    for (int tiefe = 0; tiefe < 40 && QFileInfo(ziel).isSymLink(); ++tiefe)
        ziel = QFileInfo(ziel).symLinkTarget();
    return ziel;
}

RegistryErsetzt RegistryDateiErsetzen(const VerweisWeg& weg, const QByteArray& inhalt, const struct stat* eigene)
{
    const QString& ziel = weg.ziel;
    const QByteArray stamm = Zwischenstamm(ziel);
    const QByteArray name = OrdnerUndNameVon(ziel).name;
    const Fd ordner(ZwischenordnerÖffnen(QFile::encodeName(QFileInfo(ziel).absolutePath())));
    if (ordner.fd < 0)
        return { errno };
    // In einem Ordner, den man nur beschreiben darf, sieht man keine Reste.
    ZwischenresteEntfernen(ordner.fd, stamm);
    Zwischendatei z;
    if (const int e = ZwischendateiAnlegen(ordner.fd, stamm, 0600, z))
        return { e };
    // Der Deskriptor hält die Sperre, bis die Datei umbenannt oder entfernt ist.
    const Fd datei(z.fd);
    const auto scheitern = [&](RegistryErsetzt e) {
        ::unlinkat(ordner.fd, z.name.constData(), 0);
        return e;
    };
    // Besitzer und Gruppe der alten Datei, soweit erlaubt: speichert root die
    // Einstellungen eines Benutzers, bleiben sie dessen. Nur von der
    // Registrierungsdatei, die gelesen oder geschrieben wurde, nie von einer,
    // die nur unter dem Namen steht (etwa dem Ziel eines Verweises, das keine
    // Registrierungsdatei war). Die Rechte bleiben 0600, wie für jede
    // Registrierungsdatei.
    if (struct stat alt {}; eigene && ::fstatat(ordner.fd, name.constData(), &alt, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(alt.st_mode) && alt.st_dev == eigene->st_dev && alt.st_ino == eigene->st_ino)
        BesitzÜbernehmen(datei.fd, alt);
    errno = 0;
    RegistryErsetzt fertig;
    // Angelegt ist sie mit 0600, doch die umask kann davon noch etwas nehmen.
    if (::fchmod(datei.fd, 0600) != 0 || !AllesSchreiben(datei.fd, inhalt) || RegistryDateiSichern(datei.fd) != 0
        || ::fstat(datei.fd, &fertig.stand) != 0)
        return scheitern({ errno ? errno : EIO });
    // Unmittelbar vor dem Umbenennen: inzwischen kann ein anderes Programm
    // eine Pipe oder einen Verweis auf ein Gerät an ihre Stelle gesetzt haben.
    if (const QString art = NichtErsetzbar(ordner.fd, name.constData()); !art.isEmpty())
        return scheitern({ 0, art });
    // Ersetzt wird, was jetzt im geöffneten Ordner unter dem Namen steht: ihm
    // müssen die Verweise, über die er gefunden wurde, noch folgen dürfen.
    if (const VerweisWeg::Glied* fremd = FremderVerweis(weg, ordner.fd, name)) {
        RegistryErsetzt e { EPERM };
        e.verweis = FremderVerweisText(weg, *fremd);
        return scheitern(e);
    }
    if (::renameat(ordner.fd, z.name.constData(), ordner.fd, name.constData()) != 0)
        return scheitern({ errno });
    ::fsync(ordner.fd);
    return fertig;
}

QString RegistryKopieName(const QString& datei, int n)
{
    return datei + QStringLiteral(".defekt") + (n > 1 ? QStringLiteral(".%1").arg(n) : QString());
}

bool RegistryNameVergeben(const QString& name)
{
    const QFileInfo info(name);
    return info.exists() || info.isSymLink();
}

QString RegistryFreierKopieName(const QString& datei)
{
    int n = 1;
    while (n < registryMaxKopien && RegistryNameVergeben(RegistryKopieName(datei, n)))
        ++n;
    return RegistryKopieName(datei, n);
}
