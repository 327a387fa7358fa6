#include "Papierkorb.h"

#include "common/DateiVerschieben.h"
#include "common/Hilfen.h"
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// So viele Namen werden versucht, wenn der Papierkorb schon Dateien gleichen Namens hält.
constexpr int maxNamen = 10000;

QByteArray Name(const QString& pfad)
{
    return QFile::encodeName(pfad);
}

// Ein Ordner, der uns gehört und kein Verweis ist; angelegt (0700), wenn er fehlt.
bool EigenerOrdner(const QString& ordner)
{
    const QByteArray n = Name(ordner);
    if (::mkdir(n.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(n.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && ::access(n.constData(), W_OK | X_OK) == 0;
}

// Ein Papierkorb mit seinen Ordnern "files" und "info".
bool KorbBereit(const QString& korb)
{
    return EigenerOrdner(korb) && EigenerOrdner(korb + QStringLiteral("/files"))
        && EigenerOrdner(korb + QStringLiteral("/info"));
}

bool Gerät(const QString& pfad, dev_t& gerät, bool verweisSelbst)
{
    struct stat st {};
    const int r = verweisSelbst ? ::lstat(Name(pfad).constData(), &st) : ::stat(Name(pfad).constData(), &st);
    gerät = st.st_dev;
    return r == 0;
}

// Der Ort des Papierkorbs für die Datei und die Wurzel, zu der ihr Pfad in
// der Info steht (leer: der ganze Pfad).
struct Korb {
    QString ordner;
    QString wurzel;
};

std::optional<Korb> KorbFür(const QString& pfad)
{
    dev_t datei {}, daten {};
    if (!Gerät(pfad, datei, true))
        return std::nullopt;
    const QString datenOrdner = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (datenOrdner.isEmpty() || !QDir().mkpath(datenOrdner) || !Gerät(datenOrdner, daten, false))
        return std::nullopt;
    if (datei == daten) {
        const QString korb = datenOrdner + QStringLiteral("/Trash");
        return KorbBereit(korb) ? std::optional<Korb>(Korb{korb, {}}) : std::nullopt;
    }
    // Ein anderes Laufwerk: sein eigener Papierkorb, nie der des Datenordners
    // (dorthin ginge es nur als Kopie).
    QString wurzel = QStorageInfo(PfadZurückgeben(pfad)).rootPath();
    if (wurzel.isEmpty())
        return std::nullopt;
    if (wurzel.endsWith(QLatin1Char('/')) && wurzel.size() > 1)
        wurzel.chop(1);
    const QString uid = QString::number(::getuid());
    const QString gemeinsam = wurzel + QStringLiteral("/.Trash");
    struct stat st {};
    if (::lstat(Name(gemeinsam).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString korb = gemeinsam + QLatin1Char('/') + uid;
        if (KorbBereit(korb))
            return Korb{korb, wurzel};
    }
    const QString korb = wurzel + QStringLiteral("/.Trash-") + uid;
    if (KorbBereit(korb))
        return Korb{korb, wurzel};
    return std::nullopt;
}

QString KorbName(const QString& name, int nummer)
{
    if (nummer == 1)
        return name;
    return OhneEndung(name) + QLatin1Char('.') + QString::number(nummer) + DateiEndung(name);
}

QByteArray InfoText(const QString& pfad, const Korb& korb, const QDateTime& jetzt)
{
    QString ort = pfad;
    if (!korb.wurzel.isEmpty() && korb.wurzel != QLatin1String("/"))
        ort = pfad.mid(korb.wurzel.size() + 1);
    return QByteArrayLiteral("[Trash Info]\nPath=") + QUrl::toPercentEncoding(ort, "/")
        + QByteArrayLiteral("\nDeletionDate=") + jetzt.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
        + '\n';
}

bool InfoSchreiben(int fd, const QByteArray& text)
{
    return AllesSchreiben(fd, text) && ::fsync(fd) == 0;
}

}  // namespace

QString PapierkorbFür(const QString& pfad)
{
    const std::optional<Korb> korb = KorbFür(pfad);
    return korb ? korb->ordner : QString();
}

bool InPapierkorbVerschieben(const QString& pfad, const QDateTime& jetzt)
{
    const std::optional<Korb> korb = KorbFür(pfad);
    if (!korb)
        return false;
    const QString name = DateinameVonPfad(pfad);
    const QByteArray info = InfoText(pfad, *korb, jetzt);
    for (int nummer = 1; nummer <= maxNamen; ++nummer) {
        const QString korbName = KorbName(name, nummer);
        // Erst die Info, mit O_EXCL: sie reserviert den Namen (so will es die Regel).
        const QByteArray infoPfad = Name(korb->ordner + QStringLiteral("/info/") + korbName + QStringLiteral(".trashinfo"));
        const int fd = ::open(infoPfad.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool geschrieben = InfoSchreiben(fd, info);
        ::close(fd);
        const int fehler = geschrieben
            ? UmbenennenOhneErsetzen(Name(pfad), Name(korb->ordner + QStringLiteral("/files/") + korbName))
            : EIO;
        if (fehler == 0)
            return true;
        ::unlink(infoPfad.constData());
        // Unter "files" liegt schon etwas dieses Namens ohne Info: der nächste Name.
        if (fehler != EEXIST)
            return false;
    }
    return false;
}
