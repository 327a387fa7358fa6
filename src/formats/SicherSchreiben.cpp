#include "formats/SicherSchreiben.h"

#include "formats/Bytes.h"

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

DateiKennung KennungAus(const struct stat& st)
{
    return { quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
        qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec) };
}

} // namespace

std::optional<DateiKennung> DateiKennungLesen(const QString& pfad)
{
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return std::nullopt;
    return KennungAus(st);
}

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

DateiStand GanzeDatei::stand() const
{
    return DateiStand { true, bytes.size(), kennung.geändertSekunden };
}

std::optional<GanzeDatei> DateiGanzLesen(const LeseDatei& datei, Fehler& fehler)
{
    if (!datei.offen() || !datei.istDatei()) {
        fehler = datei.offen() ? FehlerMitNummer(75) : datei.fehler();
        return std::nullopt;
    }
    // Die Kennung vor dem Lesen: was danach geschieht, zeigt sich an ihr.
    struct stat st {};
    if (::fstat(datei.fd(), &st) != 0) {
        fehler = FehlerAusErrno(errno, 57);
        return std::nullopt;
    }
    GanzeDatei ganz { QByteArray(qsizetype(std::max<off_t>(st.st_size, 0)), Qt::Uninitialized), KennungAus(st) };
    if (!AllesLesenAn(datei.fd(), ganz.bytes.data(), ganz.bytes.size(), 0)) {
        fehler = FehlerAusErrno(errno, 57);
        return std::nullopt;
    }
    return ganz;
}

std::optional<GanzeDatei> DateiGanzLesen(const QString& pfad, Fehler& fehler)
{
    return DateiGanzLesen(LeseDatei(pfad), fehler);
}

SicherSchreibenErgebnis DateiSicherErsetzen(
    const QString& pfad, QByteArrayView inhalt, const DateiKennung& gelesen, const ErsetzenHalt& halt)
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
    // Hat ein anderes Programm die Datei inzwischen gespeichert, umbenannt
    // oder gelöscht, bleibt seine Fassung: unsere entstand aus der alten. Wie
    // beim Lesen zählt, was ein Verweis nennt.
    if (DateiKennungLesen(pfad) != gelesen) {
        ::unlink(neu.constData());
        return { {}, SicherSchreibenSchritt::Geändert };
    }
    if (::rename(neu.constData(), ziel.constData()) != 0) {
        const int e = errno;
        ::unlink(neu.constData());
        return Gescheitert(e, SicherSchreibenSchritt::Ersetzen);
    }
    // Damit die Umbenennung selbst einen Absturz übersteht.
    OrdnerSynchronisieren(QFileInfo(pfad).absolutePath());
    return {};
}
