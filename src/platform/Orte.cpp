#include "Orte.h"

#include <QDir>
#include <QFile>
#include <QHashFunctions>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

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

// Die Teile eines Pfades, der letzte zuerst: so nimmt sie ein Stapel.
void Stapeln(std::vector<QString>& stapel, QStringView pfad)
{
    const QList<QStringView> teile = pfad.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (auto it = teile.crbegin(); it != teile.crend(); ++it)
        stapel.push_back(it->toString());
}

// pfad ist absolut und ohne NUL. Teil für Teil wie das System: ein
// Verweis setzt sein Ziel an seine Stelle, ".." gilt in dem, was schon
// aufgelöst ist; unter einem Teil, den es nicht gibt, bleibt der Rest Text.
QString Aufgelöst(const QString& pfad)
{
    std::vector<QString> stapel;
    Stapeln(stapel, pfad);
    QString fertig;  // "" steht für "/"
    // Ab welcher Länge von fertig es nichts mehr gibt (-1: alles da); ein
    // ".." darüber hinaus führt zurück zu dem, was es gibt.
    qsizetype fehltAb = -1;
    int sprünge = 0;
    while (!stapel.empty()) {
        const QString teil = std::move(stapel.back());
        stapel.pop_back();
        if (teil == u".")
            continue;
        if (teil == u"..") {
            fertig.truncate(qMax<qsizetype>(0, fertig.lastIndexOf(QLatin1Char('/'))));
            if (fertig.size() <= fehltAb)
                fehltAb = -1;
            continue;
        }
        const qsizetype vorher = fertig.size();
        fertig += QLatin1Char('/') + teil;
        // Unter einem Teil, den es nicht gibt, gibt es auch keine Verweise.
        if (fehltAb >= 0)
            continue;
        struct stat st { };
        const QByteArray name = QFile::encodeName(fertig);
        if (::lstat(name.constData(), &st) != 0) {
            fehltAb = vorher;
            continue;
        }
        if (!S_ISLNK(st.st_mode))
            continue;
        char puffer[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), puffer, sizeof puffer);
        if (n <= 0 || n >= ssize_t(sizeof puffer) || ++sprünge > verweiseHöchstens) {
            fehltAb = vorher;
            continue;
        }
        // Ein relatives Ziel gilt im Ordner des Verweises, wie beim System.
        const QString ziel = QFile::decodeName(QByteArray(puffer, n));
        fertig.truncate(qMax<qsizetype>(0, fertig.lastIndexOf(QLatin1Char('/'))));
        if (ziel.startsWith(QLatin1Char('/')))
            fertig.clear();
        Stapeln(stapel, ziel);
    }
    return fertig.isEmpty() ? QStringLiteral("/") : fertig;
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
    return Aufgelöst(pfad.startsWith(QLatin1Char('/')) ? pfad : Darunter(QDir::currentPath(), pfad));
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
