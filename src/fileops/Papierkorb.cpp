#include "Papierkorb.h"

#include "common/DateiVerschieben.h"
#include "common/Hilfen.h"
#include "platform/Orte.h"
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

// Wo die Datei liegt: ihr Ordner mit aufgelösten Verweisen, dazu ihr Name,
// wie er ist (ein Verweis geht selbst in den Papierkorb, nicht sein Ziel).
// Aus diesem einen Pfad entstehen Laufwerk, Papierkorb und Info; leer, wenn
// der Ordner sich nicht auflösen lässt.
QString EchterPfad(const QString& pfad)
{
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    const QString name = pfad.mid(trenner + 1);
    if (name.isEmpty() || name == u"." || name == u"..")
        return {};
    const QString ordner = trenner < 0 ? QStringLiteral(".") : trenner == 0 ? QStringLiteral("/") : pfad.left(trenner);
    // Einen Ordner, den es nicht gibt, findet danach kein Blick auf das Gerät.
    const QString echt = AufgelösterPfad(ordner);
    return (echt == u"/" ? QString() : echt) + QLatin1Char('/') + name;
}

// Der Papierkorb für die Datei, wo sie liegt (EchterPfad), und wie ihr Pfad
// in seiner Info steht: im Papierkorb des Datenordners ganz, in dem eines
// anderen Laufwerks relativ zu dessen Wurzel, in der er liegt.
struct Korb {
    QString ordner;
    QString datei;  // EchterPfad
    QString info;   // Path= der Info, noch nicht kodiert
};

std::optional<Korb> KorbFür(const QString& pfad)
{
    const QString echt = EchterPfad(pfad);
    dev_t datei {}, daten {};
    if (echt.isEmpty() || !Gerät(echt, datei, true))
        return std::nullopt;
    const QString datenOrdner = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (datenOrdner.isEmpty() || !QDir().mkpath(datenOrdner) || !Gerät(datenOrdner, daten, false))
        return std::nullopt;
    if (datei == daten) {
        const QString korb = datenOrdner + QStringLiteral("/Trash");
        return KorbBereit(korb) ? std::optional<Korb>(Korb{korb, echt, echt}) : std::nullopt;
    }
    // Ein anderes Laufwerk: sein eigener Papierkorb, nie der des Datenordners
    // (dorthin ginge es nur als Kopie). Seine Wurzel ist der Einhängepunkt,
    // der den aufgelösten Ordner hält, auf dem Gerät der Datei.
    QString wurzel = QStorageInfo(PfadZurückgeben(echt).isEmpty() ? QStringLiteral("/") : PfadZurückgeben(echt)).rootPath();
    dev_t wurzelGerät {};
    if (wurzel.isEmpty() || !Gerät(wurzel, wurzelGerät, false) || wurzelGerät != datei)
        return std::nullopt;
    if (wurzel.endsWith(QLatin1Char('/')) && wurzel.size() > 1)
        wurzel.chop(1);
    const QString oben = wurzel == u"/" ? QString() : wurzel;
    if (!echt.startsWith(oben + QLatin1Char('/')))
        return std::nullopt;
    const QString relativ = echt.mid(oben.size() + 1);
    const QString uid = QString::number(::getuid());
    const QString gemeinsam = oben + QStringLiteral("/.Trash");
    struct stat st {};
    if (::lstat(Name(gemeinsam).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString korb = gemeinsam + QLatin1Char('/') + uid;
        if (KorbBereit(korb))
            return Korb{korb, echt, relativ};
    }
    const QString korb = oben + QStringLiteral("/.Trash-") + uid;
    if (KorbBereit(korb))
        return Korb{korb, echt, relativ};
    return std::nullopt;
}

QString KorbName(const QString& name, int nummer)
{
    if (nummer == 1)
        return name;
    return OhneEndung(name) + QLatin1Char('.') + QString::number(nummer) + DateiEndung(name);
}

QByteArray InfoText(const Korb& korb, const QDateTime& jetzt)
{
    return QByteArrayLiteral("[Trash Info]\nPath=") + QUrl::toPercentEncoding(korb.info, "/")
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
    const QString name = DateinameVonPfad(korb->datei);
    const QByteArray info = InfoText(*korb, jetzt);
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
            ? UmbenennenOhneErsetzen(Name(korb->datei), Name(korb->ordner + QStringLiteral("/files/") + korbName))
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
