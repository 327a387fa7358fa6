#include "formats/SicherSchreiben.h"

#include "common/Programm.h"
#include "formats/Bytes.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString NeuPfad(const QString& pfad)
{
    return pfad + QStringLiteral("-neu");
}

namespace {

// Damit die Umbenennung selbst einen Absturz übersteht.
void OrdnerSynchronisieren(const QByteArray& datei)
{
    const QByteArray ordner = QFile::encodeName(QFileInfo(QFile::decodeName(datei)).absolutePath());
    const int fd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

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

SicherSchreibenErgebnis DateiSicherErsetzen(const QString& pfad, QByteArrayView inhalt)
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
    if (::rename(neu.constData(), ziel.constData()) != 0) {
        const int e = errno;
        ::unlink(neu.constData());
        return Gescheitert(e, SicherSchreibenSchritt::Ersetzen);
    }
    OrdnerSynchronisieren(ziel);
    return {};
}

namespace {

// Das Journal: Kennung, Datei (Pfad, Gerät, Inode), Position, alte und neue
// Länge, die alten Bytes, eine Prüfsumme der neuen und eine über alles davor.
// Erst wenn die letzte stimmt, ist es ganz geschrieben.
const QByteArray journalKennung = QByteArrayLiteral("TBJ1");

quint64 Prüfsumme(QByteArrayView daten, quint64 h = 1469598103934665603ULL)
{
    for (const char c : daten) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return h;
}

void ZahlAnhängen(QByteArray& b, quint64 n)
{
    for (int i = 0; i < 8; ++i)
        b += char(n >> (8 * i) & 0xFF);
}

struct Journal {
    QByteArray pfad;
    quint64 gerät = 0;
    quint64 inode = 0;
    qint64 position = 0;
    qint64 alteLänge = 0;
    qint64 neueLänge = 0;
    qint64 neuAnzahl = 0;
    quint64 neuPrüfsumme = 0;
    QByteArray alt;
    qint64 länge = 0; // des gelesenen Journals, mit Prüfsumme
};

QByteArray JournalBytes(const Journal& j)
{
    QByteArray b = journalKennung;
    b.reserve(b.size() + 80 + j.pfad.size() + j.alt.size());
    ZahlAnhängen(b, quint64(j.pfad.size()));
    b += j.pfad;
    for (const quint64 n : { j.gerät, j.inode, quint64(j.position), quint64(j.alteLänge), quint64(j.neueLänge),
             quint64(j.neuAnzahl), j.neuPrüfsumme, quint64(j.alt.size()) })
        ZahlAnhängen(b, n);
    b += j.alt;
    ZahlAnhängen(b, Prüfsumme(b));
    return b;
}

// Liest ein Journal; nullopt, wenn es unvollständig oder verfälscht ist.
// Hinter ihm können Bytes eines früheren, längeren stehen: die Datei wird nie
// gekürzt, damit das Schreiben eines Journals keinen Platz neu belegt (und
// fdatasync nur Daten auf die Platte bringt).
std::optional<Journal> JournalLesen(const QByteArray& b)
{
    qsizetype pos = journalKennung.size();
    const auto zahl = [&](quint64& n) {
        if (b.size() - pos < 8)
            return false;
        n = KleinEndian64(b, pos);
        pos += 8;
        return true;
    };
    const auto stück = [&](quint64 n, QByteArray& ziel) {
        if (quint64(b.size() - pos) < n)
            return false;
        ziel = b.mid(pos, qsizetype(n));
        pos += qsizetype(n);
        return true;
    };
    if (!b.startsWith(journalKennung))
        return std::nullopt;
    Journal j;
    quint64 n = 0, position = 0, alteLänge = 0, neueLänge = 0, neuAnzahl = 0, altAnzahl = 0, summe = 0;
    if (!zahl(n) || !stück(n, j.pfad) || !zahl(j.gerät) || !zahl(j.inode) || !zahl(position) || !zahl(alteLänge)
        || !zahl(neueLänge) || !zahl(neuAnzahl) || !zahl(j.neuPrüfsumme) || !zahl(altAnzahl)
        || !stück(altAnzahl, j.alt))
        return std::nullopt;
    const qsizetype inhalt = pos;
    if (!zahl(summe) || summe != Prüfsumme(QByteArrayView(b).first(inhalt)))
        return std::nullopt;
    j.position = qint64(position);
    j.alteLänge = qint64(alteLänge);
    j.neueLänge = qint64(neueLänge);
    j.neuAnzahl = qint64(neuAnzahl);
    j.länge = pos;
    if (j.position < 0 || j.alteLänge < j.position || j.neuAnzahl < 0 || j.neueLänge < j.alteLänge
        || j.neueLänge != std::max(j.alteLänge, j.position + j.neuAnzahl))
        return std::nullopt;
    return j;
}

// Macht ein Journal der Länge länge ungültig: Kennung und Prüfsumme werden
// Nullen. Ohne die Prüfsumme kann auch ein späteres, abgebrochenes Journal, das
// nur seine Kennung schrieb, das alte nicht wieder gültig machen.
Fehler JournalLeeren(int jfd, qint64 länge)
{
    static const char nullen[8] = {};
    const bool geleert = AllesSchreibenAn(jfd, nullen, journalKennung.size(), 0)
        && (länge < journalKennung.size() + 8 || AllesSchreibenAn(jfd, nullen, 8, länge - 8));
    return geleert ? Fehler() : FehlerAusErrno(errno);
}

// Schreibt das Journal über das alte und bringt es auf die Platte, bevor die
// Datei berührt wird. fdatasync genügt hier und unten: gebraucht werden die
// Bytes und die Länge, nicht die Änderungszeit.
Fehler JournalSchreiben(int jfd, Journal& j)
{
    const QByteArray bytes = JournalBytes(j);
    j.länge = bytes.size();
    if (!AllesSchreibenAn(jfd, bytes.constData(), bytes.size(), 0) || ::fdatasync(jfd) != 0) {
        const int e = errno;
        JournalLeeren(jfd, bytes.size());
        return FehlerAusErrno(e);
    }
    return {};
}

// Stellt den alten Stand her: alte Bytes zurück, alte Länge, auf die Platte.
bool Zurücknehmen(int fd, const Journal& j)
{
    return AllesSchreibenAn(fd, j.alt.constData(), j.alt.size(), j.position) && ::ftruncate(fd, off_t(j.alteLänge)) == 0
        && ::fdatasync(fd) == 0;
}

Fehler ZuMitFehler(int fd, int e)
{
    ::close(fd);
    return FehlerAusErrno(e);
}

// Spielt das Journal hinter jfd (gesperrt) zurück und leert es. Das Journal
// bleibt als Datei liegen: so sperren alle Schreiber dieselbe Datei.
Fehler Nachholen(int jfd)
{
    // Meist ist es leer: dann genügt seine Kennung.
    char kennung[4] = {};
    const ssize_t gelesen = ::pread(jfd, kennung, sizeof kennung, 0);
    if (gelesen < 0)
        return FehlerAusErrno(errno);
    if (QByteArrayView(kennung, gelesen) != journalKennung)
        return {};
    struct stat jst { };
    if (::fstat(jfd, &jst) != 0)
        return FehlerAusErrno(errno);
    QByteArray inhalt(qsizetype(jst.st_size), Qt::Uninitialized);
    if (!AllesLesenAn(jfd, inhalt.data(), inhalt.size(), 0))
        return FehlerAusErrno(errno);

    const std::optional<Journal> j = JournalLesen(inhalt);
    // Unvollständig: der Abbruch kam, bevor die Datei berührt wurde.
    if (!j)
        return JournalLeeren(jfd, 0);
    const auto leeren = [&] { return JournalLeeren(jfd, j->länge); };
    const int fd = ::open(j->pfad.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ELOOP ? leeren() : FehlerAusErrno(errno);
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        return ZuMitFehler(fd, errno);
    // Eine andere Datei unter dem Namen (neu geschrieben, ersetzt) hat mit dem Journal nichts zu tun.
    bool gilt = quint64(st.st_dev) != j->gerät || quint64(st.st_ino) != j->inode;
    if (!gilt && qint64(st.st_size) == j->neueLänge) {
        // Ganz geschrieben, nur das Leeren des Journals fehlte: die neuen Bytes gelten.
        QByteArray jetzt(j->neuAnzahl, Qt::Uninitialized);
        gilt = AllesLesenAn(fd, jetzt.data(), jetzt.size(), j->position) && Prüfsumme(jetzt) == j->neuPrüfsumme;
    }
    if (!gilt && !Zurücknehmen(fd, *j))
        return ZuMitFehler(fd, errno);
    ::close(fd);
    return leeren();
}

// bisEnde: die alten Bytes reichen bis zum Dateiende; sonst genau so viele wie bytes.
Fehler ÜberschreibenMitJournal(const QString& journal, const QString& pfad, qint64 position, QByteArrayView bytes,
    bool bisEnde, const SchreibHalt& halt)
{
    if (journal.isEmpty())
        return FehlerMitNummer(75);
    // Das Journal gehört dem, der es sperrt; ein Schreiben eines zweiten
    // Programms wartet, bis das erste fertig ist.
    const int jfd = ::open(QFile::encodeName(journal).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (jfd < 0)
        return FehlerAusErrno(errno);
    if (::flock(jfd, LOCK_EX) != 0)
        return ZuMitFehler(jfd, errno);
    // Ein liegengebliebenes Journal zuerst: es gibt nur eins.
    if (const Fehler f = Nachholen(jfd)) {
        ::close(jfd);
        return f;
    }
    const QByteArray name = QFile::encodeName(pfad);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return ZuMitFehler(jfd, errno);
    const auto aufgeben = [fd, jfd](int e) {
        ::close(fd);
        return ZuMitFehler(jfd, e);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return aufgeben(errno);
    const qint64 länge = st.st_size;
    if (position < 0 || position > länge || (!bisEnde && position + bytes.size() > länge)) {
        ::close(fd);
        ::close(jfd);
        return FehlerMitNummer(5);
    }
    Journal j;
    j.pfad = QFile::encodeName(QFileInfo(pfad).absoluteFilePath());
    j.gerät = quint64(st.st_dev);
    j.inode = quint64(st.st_ino);
    j.position = position;
    j.alteLänge = länge;
    j.neuAnzahl = bytes.size();
    j.neueLänge = std::max(länge, position + qint64(bytes.size()));
    j.neuPrüfsumme = Prüfsumme(bytes);
    j.alt = QByteArray(bisEnde ? länge - position : bytes.size(), Qt::Uninitialized);
    if (!AllesLesenAn(fd, j.alt.data(), j.alt.size(), position))
        return aufgeben(errno);
    if (const Fehler f = JournalSchreiben(jfd, j)) {
        ::close(fd);
        ::close(jfd);
        return f;
    }

    const qint64 hälfte = bytes.size() / 2;
    bool geschrieben = AllesSchreibenAn(fd, bytes.data(), hälfte, position);
    if (geschrieben && halt && halt()) {
        // Wie ein Absturz: die Datei bleibt halb geschrieben, das Journal liegt.
        ::close(fd);
        ::close(jfd);
        return FehlerMitNummer(5);
    }
    geschrieben = geschrieben && AllesSchreibenAn(fd, bytes.data() + hälfte, bytes.size() - hälfte, position + hälfte)
        && ::fdatasync(fd) == 0;
    if (!geschrieben) {
        const int e = errno;
        // Was halb geschrieben wurde, wird zurückgenommen; misslingt das, bleibt
        // das Journal für den nächsten Versuch.
        if (Zurücknehmen(fd, j))
            JournalLeeren(jfd, j.länge);
        return aufgeben(e);
    }
    const int zu = ::close(fd);
    const int e = errno;
    JournalLeeren(jfd, j.länge);
    ::close(jfd);
    return zu == 0 ? Fehler() : FehlerAusErrno(e);
}

} // namespace

QString SchreibJournalPfad(const Programm& p)
{
    const QString ordner = p.schreibOrdner();
    return ordner.isEmpty() ? QString() : ordner + QStringLiteral("/schreibjournal");
}

Fehler SchreibJournalNachholen(const QString& journal)
{
    if (journal.isEmpty())
        return {};
    const int jfd = ::open(QFile::encodeName(journal).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (jfd < 0)
        return errno == ENOENT ? Fehler() : FehlerAusErrno(errno);
    // Sperrt ein anderes Programm das Journal, schreibt es gerade: sein Journal
    // ist nicht liegengeblieben.
    if (::flock(jfd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(jfd);
        return e == EWOULDBLOCK ? Fehler() : FehlerAusErrno(e);
    }
    const Fehler f = Nachholen(jfd);
    ::close(jfd);
    return f;
}

Fehler SchreibJournalNachholen(const Programm& p)
{
    return SchreibJournalNachholen(SchreibJournalPfad(p));
}

Fehler DateiEndeErsetzen(
    const QString& journal, const QString& pfad, qint64 position, QByteArrayView bytes, const SchreibHalt& halt)
{
    return ÜberschreibenMitJournal(journal, pfad, position, bytes, true, halt);
}

Fehler DateiBereichÜberschreiben(
    const QString& journal, const QString& pfad, qint64 position, QByteArrayView bytes, const SchreibHalt& halt)
{
    return ÜberschreibenMitJournal(journal, pfad, position, bytes, false, halt);
}
