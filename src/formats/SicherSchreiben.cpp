#include "formats/SicherSchreiben.h"


#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString NeuPfad(const QString& pfad)
{
    return pfad + QStringLiteral("-neu");
}

namespace {

SicherSchreibenErgebnis Gescheitert(int e, SicherSchreibenSchritt schritt)
{
    return { FehlerAusErrno(e), schritt };
}

} // namespace

QString TagSpeicherFehlerMeldung(const QString& tag, const QString& pfad, const Fehler& f, const QString& hinweis)
{
    const int n = f.nummer;
    if ((n >= 67 && n <= 70) || n == 75 || n == 55)
        return QStringLiteral("Die ") + tag + QStringLiteral("-TAG der Datei '") + pfad
            + QStringLiteral("' konnte nicht gespeichert werden.\nAuf die Datei kann nicht zugegriffen werden (Fehler ")
            + QString::number(n) + QStringLiteral(").\n\n") + hinweis;
    return QStringLiteral("Der ") + tag + QStringLiteral("-TAG der Datei '") + pfad
        + QStringLiteral("' konnte nicht gespeichert werden.\n") + f.beschreibung + QStringLiteral(" (Fehler ")
        + QString::number(n) + QStringLiteral(").");
}

QString TagDateiFehltMeldung(const QString& tag, const QString& pfad)
{
    return QStringLiteral("Die ") + tag + QStringLiteral("-TAG der Datei '") + pfad
        + QStringLiteral("' konnte nicht gespeichert werden.\nDie Datei existiert nicht.");
}

SicherSchreibenErgebnis DateiSicherErsetzen(const QString& pfad, QByteArrayView inhalt, const ErsetzenHalt& halt)
{
    const QByteArray ziel = QFile::encodeName(pfad);
    const QByteArray neu = QFile::encodeName(NeuPfad(pfad));

    // Die Rechte des Originals; ohne Original die üblichen.
    mode_t rechte = 0666 & ~0022;
    struct stat st {};
    if (::stat(ziel.constData(), &st) == 0)
        rechte = st.st_mode & 07777;

    // Eine liegengebliebene Zwischendatei (oder ein Verweis unter ihrem Namen)
    // wird entfernt statt durch sie hindurch geschrieben.
    if (::unlink(neu.constData()) != 0 && errno != ENOENT)
        return Gescheitert(errno, SicherSchreibenSchritt::Schreiben);

    const int fd = ::open(neu.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Gescheitert(errno, SicherSchreibenSchritt::Schreiben);

    const auto aufgeben = [&](SicherSchreibenSchritt schritt) {
        const int e = errno;
        ::close(fd);
        ::unlink(neu.constData());
        return Gescheitert(e, schritt);
    };
    if (!AllesSchreiben(fd, inhalt) || ::fchmod(fd, rechte) != 0 || ::fsync(fd) != 0)
        return aufgeben(SicherSchreibenSchritt::Schreiben);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(neu.constData());
        return Gescheitert(e, SicherSchreibenSchritt::Schreiben);
    }
    if (halt)
        halt();
    if (::rename(neu.constData(), ziel.constData()) != 0) {
        const int e = errno;
        ::unlink(neu.constData());
        return Gescheitert(e, SicherSchreibenSchritt::Ersetzen);
    }
    // Damit die Umbenennung selbst einen Absturz übersteht.
    OrdnerSynchronisieren(QFileInfo(pfad).absolutePath());
    return {};
}
