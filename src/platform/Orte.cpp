#include "Orte.h"

#include <QDir>
#include <QFile>
#include <QHashFunctions>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// So viele Verweise hintereinander geht auch das System, dann ELOOP.
constexpr int verweiseHöchstens = 40;

QString Darunter(const QString& ordner, const QString& name)
{
    return ordner.endsWith(QLatin1Char('/')) ? ordner + name : ordner + QLatin1Char('/') + name;
}

QString Darüber(const QString& pfad)
{
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    return trenner <= 0 ? QStringLiteral("/") : pfad.left(trenner);
}

QString Aufgelöst(QString pfad, int verweise)
{
    while (pfad.size() > 1 && pfad.endsWith(QLatin1Char('/')))
        pfad.chop(1);
    if (pfad == u"/")
        return pfad;
    const QByteArray roh = QFile::encodeName(pfad);
    if (char* echt = ::realpath(roh.constData(), nullptr)) {
        const QString ganz = QFile::decodeName(echt);
        std::free(echt);
        return ganz;
    }
    // Was nicht besteht, hängt am aufgelösten Ordner darüber.
    const QString ordner = Darüber(pfad);
    const QString name = pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    if (verweise < verweiseHöchstens && name != u"." && name != u"..") {
        char ziel[PATH_MAX];
        const ssize_t n = ::readlink(roh.constData(), ziel, sizeof ziel);
        if (n > 0 && size_t(n) < sizeof ziel) {
            const QString z = QFile::decodeName(QByteArray(ziel, n));
            return Aufgelöst(z.startsWith(QLatin1Char('/')) ? z : Darunter(ordner, z), verweise + 1);
        }
    }
    const QString oben = Aufgelöst(ordner, verweise);
    if (name == u".")
        return oben;
    if (name == u"..")
        return Darüber(oben);
    return Darunter(oben, name);
}

} // namespace

size_t qHash(const Ort& ort, size_t seed) noexcept
{
    return qHashMulti(seed, ort.gerät, ort.knoten);
}

std::optional<Ort> OrtVon(const QString& pfad, quint64* namen)
{
    if (pfad.isEmpty() || pfad.contains(QChar(0)))
        return std::nullopt;
    struct stat st { };
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return std::nullopt;
    if (namen)
        *namen = quint64(st.st_nlink);
    return Ort { quint64(st.st_dev), quint64(st.st_ino) };
}

QString AufgelösterPfad(const QString& pfad)
{
    if (pfad.isEmpty())
        return {};
    // Ein NUL kann in keinem Namen stehen: nichts davon besteht.
    if (pfad.contains(QChar(0)))
        return QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(pfad));
    return Aufgelöst(pfad.startsWith(QLatin1Char('/')) ? pfad : Darunter(QDir::currentPath(), pfad), 0);
}

bool DerselbeOrt(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const std::optional<Ort> ortA = OrtVon(a);
    const std::optional<Ort> ortB = OrtVon(b);
    if (ortA || ortB)
        return ortA == ortB;
    return AufgelösterPfad(a) == AufgelösterPfad(b);
}

bool OrtImOrdner(const QString& ordner, const QString& pfad, bool mitOrdner)
{
    const QString weg = AufgelösterPfad(pfad);
    if (weg.isEmpty() || ordner.isEmpty())
        return false;
    const std::optional<Ort> gesucht = OrtVon(ordner);
    if (!gesucht) {
        const QString o = AufgelösterPfad(ordner);
        return (mitOrdner && weg == o) || (weg != o && weg.startsWith(Darunter(o, QString())));
    }
    QString teil = weg;
    for (bool selbst = true;; selbst = false) {
        if ((mitOrdner || !selbst) && OrtVon(teil) == gesucht)
            return true;
        if (teil == u"/")
            return false;
        teil = Darüber(teil);
    }
}
