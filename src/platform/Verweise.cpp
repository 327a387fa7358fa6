#include "platform/Verweise.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// So tief, wie das System selbst Verweisen folgt, bevor es ELOOP meldet.
constexpr int tiefsteKette = 40;

// Wie ein Pfad in einer Meldung steht: wo es ihn gibt, ohne Umwege.
QString Angezeigt(const QString& pfad)
{
    const QFileInfo info(pfad);
    const QString echt = info.canonicalFilePath();
    return echt.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : echt;
}

// Das Ende einer Kette, deren Ordner einmal aufgelöst: was ein relatives
// Ziel mit ".." durch die Ordner der Verweise führte, steht so, wie es auf
// der Platte heißt. Einen Ordner, den es nicht gibt, lässt es, wie er ist.
QString OrdnerAufgelöst(const QByteArray& ziel)
{
    const OrdnerUndName teile = OrdnerUndNameVon(QFile::decodeName(ziel));
    char* echt = ::realpath(teile.ordner.constData(), nullptr);
    if (!echt)
        return QFile::decodeName(ziel);
    QByteArray ganz(echt);
    std::free(echt);
    if (!ganz.endsWith('/'))
        ganz += '/';
    return QFile::decodeName(ganz + teile.name);
}

} // namespace

VerweisWeg VerweiseVerfolgen(const QString& pfad)
{
    VerweisWeg weg;
    QByteArray jetzt = QFile::encodeName(pfad);
    // Ohne Verweis bleibt der Name, wie er gegeben wurde.
    const auto ende = [&] { return weg.verweis() ? OrdnerAufgelöst(jetzt) : QFile::decodeName(jetzt); };
    for (;;) {
        struct stat st {};
        if (::lstat(jetzt.constData(), &st) != 0) {
            // Ohne Verweis bleibt es beim Namen; woran er scheitert, sagt der
            // Schreiber selbst. Ein Verweis ins Leere endet hier.
            if (!weg.verweis() || errno == ENOENT || errno == ENOTDIR)
                weg.ziel = ende();
            else
                weg.fehler = errno;
            return weg;
        }
        if (!S_ISLNK(st.st_mode)) {
            weg.ziel = ende();
            return weg;
        }
        if (weg.verweise.size() >= std::size_t(tiefsteKette)) {
            weg.fehler = ELOOP;
            return weg;
        }
        char puffer[PATH_MAX];
        const ssize_t n = ::readlink(jetzt.constData(), puffer, sizeof puffer);
        if (n < 0 || n >= ssize_t(sizeof puffer)) {
            weg.fehler = n < 0 ? errno : ENAMETOOLONG;
            return weg;
        }
        weg.verweise.push_back({ QFile::decodeName(jetzt), st.st_uid });
        // Ein relatives Ziel gilt im Ordner des Verweises, wie beim System.
        QByteArray ziel(puffer, n);
        if (!ziel.startsWith('/'))
            ziel.prepend(jetzt.left(jetzt.lastIndexOf('/') + 1));
        jetzt = ziel;
    }
}

const VerweisWeg::Glied* FremderVerweis(const VerweisWeg& weg, std::optional<uid_t> besitzer)
{
    const uid_t ich = ::geteuid();
    for (const VerweisWeg::Glied& g : weg.verweise) {
        if (g.besitzer != ich && (!besitzer || g.besitzer != *besitzer))
            return &g;
    }
    return nullptr;
}

const VerweisWeg::Glied* FremderVerweis(const VerweisWeg& weg, int ordner, const QByteArray& name)
{
    if (!weg.verweis())
        return nullptr;
    struct stat st {};
    const bool da = ::fstatat(ordner, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    return FremderVerweis(weg, da ? std::optional<uid_t>(st.st_uid) : std::nullopt);
}

QString FremderVerweisGrund(const VerweisWeg& weg, const VerweisWeg::Glied& fremd)
{
    const QString name = weg.verweise.front().pfad;
    const QString ziel = Angezeigt(weg.ziel);
    struct stat st {};
    const bool zielDa = ::lstat(QFile::encodeName(weg.ziel).constData(), &st) == 0;
    const QString wem = zielDa ? QStringLiteral("weder Ihnen noch dem Besitzer von '") + ziel + QStringLiteral("'")
                               : QStringLiteral("nicht Ihnen");
    return &fremd == &weg.verweise.front()
        ? QStringLiteral("'") + name + QStringLiteral("' ist ein Verweis auf '") + ziel + QStringLiteral("', der ") + wem
            + QStringLiteral(" gehört.")
        : QStringLiteral("'") + name + QStringLiteral("' führt über den Verweis '") + fremd.pfad
            + QStringLiteral("' auf '") + ziel + QStringLiteral("', und dieser Verweis gehört ") + wem
            + QStringLiteral(".");
}

QString FremderVerweisText(const VerweisWeg& weg, const VerweisWeg::Glied& fremd)
{
    return FremderVerweisGrund(weg, fremd)
        + QStringLiteral(" Durch einen solchen Verweis wird nichts geschrieben; Verweis und Ziel bleiben, wie "
                         "sie sind.");
}

const VerweisWeg::Glied* FremderVerweis(const VerweisWeg& weg)
{
    if (!weg.verweis() || weg.fehler)
        return nullptr;
    struct stat st {};
    const bool da = ::lstat(QFile::encodeName(weg.ziel).constData(), &st) == 0;
    return FremderVerweis(weg, da ? std::optional<uid_t>(st.st_uid) : std::nullopt);
}

QString FremderVerweisVorab(const VerweisWeg& weg)
{
    const VerweisWeg::Glied* fremd = FremderVerweis(weg);
    return fremd ? FremderVerweisText(weg, *fremd) : QString();
}

QString FremderVerweisVorab(const QString& pfad)
{
    return FremderVerweisVorab(VerweiseVerfolgen(pfad));
}

OrdnerUndName OrdnerUndNameVon(const QString& pfad)
{
    const QByteArray ganz = QFile::encodeName(pfad);
    const qsizetype schnitt = ganz.lastIndexOf('/');
    if (schnitt < 0)
        return { QByteArrayLiteral("."), ganz };
    return { schnitt == 0 ? QByteArrayLiteral("/") : ganz.left(schnitt), ganz.mid(schnitt + 1) };
}
