#include "formats/JournalOrdner.h"

#include "common/DateiVerschieben.h"
#include "formats/TestHaken.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace journal {

namespace {

// Plätze werden ohne Verweisen zu folgen und ohne zu warten geöffnet: eine
// Pipe unter dem Namen eines Platzes hielte sonst den Start auf.
constexpr int platzÖffnen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// Die höchste Nummer eines Platzes: ihr Nachfolger passt noch in int. Ein
// Name mit einer größeren (oder keiner) Nummer ist kein Platz.
constexpr int größtePlatzNummer = INT_MAX - 1;

// Ein Fehler, der beim Öffnen eines Platzes am Prozess liegt (zu viele offene
// Dateien, kein Speicher), nicht am Platz: der Platz wird nur übergangen.
bool MangelDesProzesses(int err)
{
    return err == EMFILE || err == ENFILE || err == ENOMEM || err == EINTR || err == EAGAIN;
}

// Ob ein geöffneter Platz beschrieben werden darf: eine gewöhnliche Datei
// mit nur diesem einen Namen. Unter einem zweiten Namen stünde sonst, was
// der Eintrag schreibt (und danach Nullen).
bool Beschreibbar(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// Die Nummer eines Platzes; 0, wenn der Name keine trägt, die passt.
int PlatzNummer(const QByteArray& name)
{
    bool ok = false;
    const int n = name.mid(qsizetype(sizeof platzVorsilbe) - 1).toInt(&ok);
    return ok && n > 0 && n <= größtePlatzNummer ? n : 0;
}

// Die Nummer eines neuen Platzes (plätze nach Nummer): hinter dem letzten;
// trägt der schon die höchste, die kleinste, die kein Platz trägt.
int NeueNummer(const std::vector<Platz>& plätze)
{
    if (plätze.empty())
        return 1;
    const int letzte = PlatzNummer(plätze.back().name);
    if (letzte < größtePlatzNummer)
        return letzte + 1;
    int n = 1;
    for (const Platz& p : plätze) {
        const int k = PlatzNummer(p.name);
        if (k > n)
            break;
        if (k == n)
            ++n;
    }
    return n;
}

// Ein freier Platz für einen Eintrag von n Bytes. Ein Platz wird nur von
// einem Eintrag ähnlicher Größe belegt: höchstens doppelt so groß wie der
// Eintrag (oder bis 64 KiB), sonst ein neuer. Die Nullen, die das Leeren
// über einen großen Eintrag schrieb, überschreibt so meist der nächste
// große, statt dass das fdatasync eines kleinen sie auf die Platte bringt.
std::vector<Platz>::const_iterator PassenderPlatz(const std::vector<Platz>& plätze, qint64 n)
{
    const qint64 grenze = std::max<qint64>(2 * n, 64 * 1024);
    auto bester = plätze.end();
    for (auto p = plätze.begin(); p != plätze.end(); ++p) {
        if (!p->frei() || p->größe > grenze)
            continue;
        // Am liebsten einer, der schon reicht (er muss nicht wachsen), und
        // von denen der kleinste; sonst der größte.
        if (bester == plätze.end())
            bester = p;
        else if ((p->größe >= n) != (bester->größe >= n))
            bester = p->größe >= n ? p : bester;
        else if (p->größe >= n ? p->größe < bester->größe : p->größe > bester->größe)
            bester = p;
    }
    return bester;
}

TestHaken<std::function<void(int, const QByteArray&)>> platzBelegenHaken;
TestHaken<std::chrono::milliseconds> journalWarten;
TestHaken<std::function<void()>> journalVergeblich;

std::chrono::milliseconds JournalWarten()
{
    const std::chrono::milliseconds gesetzt = journalWarten.lesen();
    return gesetzt > std::chrono::milliseconds::zero() ? gesetzt : journalSperreWarten;
}

} // namespace

void PlatzBelegenHakenSetzen(std::function<void(int, const QByteArray&)> haken)
{
    platzBelegenHaken.setzen(std::move(haken));
}

void JournalSperreWartenSetzen(std::chrono::milliseconds warten)
{
    journalWarten.setzen(warten);
}

void JournalSperreVergeblichSetzen(std::function<void()> haken)
{
    journalVergeblich.setzen(std::move(haken));
}

Fehler JournalOrdner::öffnen(const QString& journal, bool anlegen)
{
    // Liegt der Datenordner auf einem Medium, das fehlt, stünde unter dessen
    // leerem Platz nur ein Ordner der Systemplatte: wie jeder Schreiber des
    // Datenordners legt das Journal dort nichts an. Ohne anlegen wird nur
    // gelesen; das Nachholen prüft das Medium, bevor es etwas tut (meist
    // liegt nichts, und die Prüfung löst den Pfad auf).
    if (anlegen)
        if (const int e = ZielLaufwerkPrüfen(journal))
            return FehlerAusErrno(e);
    const QByteArray name = QFile::encodeName(journal);
    ordner_.fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (ordner_.fd >= 0 || errno != ENOENT)
        return ordner_.fd >= 0 ? Fehler() : FehlerAusErrno(errno);
    if (!anlegen)
        return {};
    if (::mkdir(name.constData(), 0700) == 0) {
        const Fd oben(::open(OrdnerVon(name).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (oben.fd < 0 || !OrdnerSynchron(oben.fd)) {
            const int err = errno;
            ::rmdir(name.constData());
            return FehlerAusErrno(err, 57);
        }
    } else if (errno != EEXIST) {
        return FehlerAusErrno(errno);
    }
    ordner_.fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return ordner_.fd >= 0 ? Fehler() : FehlerAusErrno(errno);
}

// Was unter dem Namen der Sperre steht, wenn es keine gewöhnliche Datei ist;
// leer sonst (auch, wenn nichts dort steht).
QString JournalOrdner::sperreFremd() const
{
    struct stat st {};
    if (::fstatat(ordner_.fd, sperrName, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode))
        return {};
    return S_ISLNK(st.st_mode) ? QStringLiteral("ein Verweis") : Dateiart(st.st_mode, QStringLiteral("etwas anderes"));
}

Fehler JournalOrdner::sperren(bool warten)
{
    // Eine Sperre, die keine gewöhnliche Datei ist, sperrte nichts oder hielte
    // jedes Speichern auf.
    if (const QString art = sperreFremd(); !art.isEmpty()) {
        const QString name = beiseitelegen(sperrName);
        if (name.isEmpty())
            return { 75, QStringLiteral("Seine Sperre '") + QString::fromLatin1(sperrName) + QStringLiteral("' ist ")
                    + art + QStringLiteral(" und lässt sich nicht beiseitelegen") };
        sperreArt_ = art;
        sperreBeiseite_ = name;
    }
    // Ohne zu warten und ohne Verweisen zu folgen, wie ein Platz.
    sperre_.fd = ::openat(ordner_.fd, sperrName, O_RDWR | O_CREAT | platzÖffnen, 0600);
    if (sperre_.fd < 0)
        return FehlerAusErrno(errno);
    // Seit dem Blick eben kann dort etwas anderes stehen.
    struct stat st {};
    if (::fstat(sperre_.fd, &st) != 0)
        return FehlerAusErrno(errno, 75);
    if (!S_ISREG(st.st_mode))
        return { 75, QStringLiteral("Seine Sperre '") + QString::fromLatin1(sperrName) + QStringLiteral("' ist ")
                + Dateiart(st.st_mode, QStringLiteral("keine gewöhnliche Datei")) };
    // Auch beim Warten ohne zu blockieren: ein anderes Programm, das hängt,
    // hielte sonst jedes Speichern dieses Datenordners auf.
    const int e = SperreVersuchen(warten ? JournalWarten() : std::chrono::milliseconds::zero(),
        [&] { return ::flock(sperre_.fd, LOCK_EX | LOCK_NB); }, journalVergeblich.lesen());
    if (e == EWOULDBLOCK)
        belegt_ = true;
    else if (e != 0 && !OhneSperren(e))
        return FehlerAusErrno(e);
    return {};
}

bool JournalOrdner::einträgeDa()
{
    std::vector<QByteArray> namen;
    if (platzNamen(namen) || !sperreFremd().isEmpty())
        return true;
    for (const QByteArray& n : namen) {
        const Fd fd(::openat(ordner_.fd, n.constData(), O_RDONLY | platzÖffnen));
        struct stat st {};
        char kennung[4] = {};
        if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !Beschreibbar(st) || st.st_size > größterEintrag
            || ::pread(fd.fd, kennung, sizeof kennung, 0) < 0 || BeginntEintrag(QByteArrayView(kennung, 4)))
            return true;
    }
    return false;
}

Fehler JournalOrdner::plätzeLesen(std::vector<Platz>& plätze)
{
    plätze.clear();
    std::vector<QByteArray> namen;
    if (const Fehler f = platzNamen(namen))
        return f;
    for (const QByteArray& n : namen) {
        Platz platz;
        platz.name = n;
        if (platzLesen(platz))
            plätze.push_back(std::move(platz));
    }
    return {};
}

Fehler JournalOrdner::platzBelegen(const std::vector<Platz>& plätze, qint64 n, BelegterPlatz& platz)
{
    const auto frei = PassenderPlatz(plätze, n);
    platz.neu = frei == plätze.end();
    if (!platz.neu) {
        platz.name = frei->name;
        if (const auto haken = platzBelegenHaken.lesen())
            haken(ordner_.fd, platz.name);
        platz.fd.fd = ::openat(ordner_.fd, platz.name.constData(), O_RDWR | platzÖffnen);
    } else {
        platz.name = QByteArray(platzVorsilbe) + QByteArray::number(NeueNummer(plätze));
        platz.fd.fd = ::openat(ordner_.fd, platz.name.constData(), O_RDWR | O_CREAT | O_EXCL | platzÖffnen, 0600);
    }
    if (platz.fd.fd < 0)
        return FehlerAusErrno(errno);
    // Der freie Platz kann seit dem Lesen ein anderer geworden sein.
    struct stat st {};
    if (!platz.neu && ::fstat(platz.fd.fd, &st) != 0)
        return FehlerAusErrno(errno, 75);
    if (!platz.neu && !Beschreibbar(st))
        return FehlerMitNummer(75);
    return {};
}

Fehler JournalOrdner::eintragSchreiben(BelegterPlatz& platz, const QByteArray& bytes)
{
    // fdatasync genügt: gebraucht werden Bytes und Länge, nicht die Zeit.
    if (!AllesSchreibenAn(platz.fd.fd, bytes.constData(), bytes.size(), 0) || ::fdatasync(platz.fd.fd) != 0) {
        const int err = errno;
        leeren(platz.fd.fd, bytes.size());
        if (platz.neu)
            ::unlinkat(ordner_.fd, platz.name.constData(), 0);
        return FehlerAusErrno(err, 57);
    }
    // Ein neuer Platz: sein Name muss vor dem ersten Byte der Datei sicher
    // sein. Geht das nicht, geht der Platz wieder, und nichts wird
    // geschrieben.
    if (platz.neu && !OrdnerSynchron(ordner_.fd)) {
        const int err = errno;
        ::unlinkat(ordner_.fd, platz.name.constData(), 0);
        return FehlerAusErrno(err, 57);
    }
    return {};
}

void JournalOrdner::leeren(const QByteArray& platzName, qint64 länge)
{
    const Fd fd(::openat(ordner_.fd, platzName.constData(), O_RDWR | platzÖffnen));
    struct stat st {};
    if (fd.fd >= 0 && ::fstat(fd.fd, &st) == 0 && Beschreibbar(st))
        leeren(fd.fd, std::min<qint64>(länge, st.st_size));
}

void JournalOrdner::leeren(int fd, qint64 länge)
{
    static const QByteArray nullen(64 * 1024, '\0');
    for (qint64 pos = 0; pos < länge;) {
        const qint64 n = std::min<qint64>(nullen.size(), länge - pos);
        if (!AllesSchreibenAn(fd, nullen.constData(), n, pos))
            return;
        pos += n;
    }
}

void JournalOrdner::entfernen(const QByteArray& platzName)
{
    // Misslingt es, bleibt der Eintrag, und das nächste Nachholen findet die
    // Datei schon alt oder neu.
    ::unlinkat(ordner_.fd, platzName.constData(), 0);
}

QString JournalOrdner::beiseitelegen(const QByteArray& platzName)
{
    for (int n = 1; n < 100000; ++n) {
        const QByteArray ziel = QByteArray(beiseiteVorsilbe) + QByteArray::number(n);
        if (::renameat2(ordner_.fd, platzName.constData(), ordner_.fd, ziel.constData(), RENAME_NOREPLACE) == 0) {
            ::fsync(ordner_.fd);
            return QString::fromLatin1(ziel);
        }
        if (errno != EEXIST)
            break;
    }
    return {};
}

// Die Namen der Plätze nach Nummer, aus einem Lesen des Ordners.
Fehler JournalOrdner::platzNamen(std::vector<QByteArray>& namen)
{
    namen.clear();
    if (::lseek(ordner_.fd, 0, SEEK_SET) != 0)
        return FehlerAusErrno(errno);
    alignas(8) char puffer[8192];
    for (;;) {
        const ssize_t n = ::getdents64(ordner_.fd, puffer, sizeof puffer);
        if (n < 0)
            return FehlerAusErrno(errno);
        if (n == 0)
            break;
        for (ssize_t i = 0; i < n;) {
            const auto* de = reinterpret_cast<const dirent64*>(puffer + i);
            const QByteArray name(de->d_name);
            if (name.startsWith(platzVorsilbe) && PlatzNummer(name) > 0)
                namen.push_back(name);
            i += de->d_reclen;
        }
    }
    std::sort(namen.begin(), namen.end(),
        [](const QByteArray& a, const QByteArray& b) { return PlatzNummer(a) < PlatzNummer(b); });
    return {};
}

// false: den Platz gibt es nicht mehr (ein anderer legte ihn eben beiseite).
bool JournalOrdner::platzLesen(Platz& platz)
{
    const Fd fd(::openat(ordner_.fd, platz.name.constData(), O_RDWR | platzÖffnen));
    if (fd.fd < 0) {
        const int err = errno;
        if (err == ENOENT)
            return false;
        platz.beiseite = !MangelDesProzesses(err);
        platz.unbrauchbar = err == ELOOP ? QStringLiteral("ein Verweis")
            : err == EISDIR              ? QStringLiteral("ein Ordner")
                                         : QStringLiteral("nicht zu öffnen: ") + FehlerText(FehlerAusErrno(err));
        return true;
    }
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) {
        platz.unbrauchbar = QStringLiteral("nicht zu lesen: ") + FehlerText(FehlerAusErrno(errno, 57));
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        platz.unbrauchbar = Dateiart(st.st_mode, QStringLiteral("keine gewöhnliche Datei"));
        return true;
    }
    eintragLesen(fd.fd, st, platz);
    // Ohne Eintrag wäre er frei oder zu leeren: beides schriebe in die Datei
    // unter ihrem anderen Namen.
    platz.mehrereNamen = st.st_nlink != 1;
    if (platz.mehrereNamen && !platz.eintrag && platz.unbrauchbar.isEmpty())
        platz.unbrauchbar
            = QStringLiteral("ein harter Verweis: die Datei hat ") + QString::number(st.st_nlink) + QStringLiteral(" Namen");
    return true;
}

// Liest den Eintrag einer gewöhnlichen Datei, wenn sie einen hält.
void JournalOrdner::eintragLesen(int fd, const struct stat& st, Platz& platz)
{
    platz.größe = qint64(st.st_size);
    // Größer als jeder Eintrag, den ein Schreiber macht: ungelesen, damit
    // ein Platz von Gigabytes weder Speicher noch Zeit kostet.
    if (st.st_size > größterEintrag) {
        platz.unbrauchbar = QStringLiteral("größer als jeder Eintrag: ") + QString::number(qint64(st.st_size))
            + QStringLiteral(" Bytes");
        return;
    }
    // Meist ist er leer: dann genügt die Kennung.
    char kennung[4] = {};
    const ssize_t gelesen = ::pread(fd, kennung, sizeof kennung, 0);
    if (gelesen < 0) {
        platz.unbrauchbar = QStringLiteral("nicht zu lesen: ") + FehlerText(FehlerAusErrno(errno, 57));
        return;
    }
    if (!BeginntEintrag(QByteArrayView(kennung, gelesen)))
        return;
    QByteArray inhalt(qsizetype(st.st_size), Qt::Uninitialized);
    if (!AllesLesenAn(fd, inhalt.data(), inhalt.size(), 0)) {
        platz.unbrauchbar = QStringLiteral("nicht zu lesen: ") + FehlerText(FehlerAusErrno(errno, 57));
        return;
    }
    platz.eintrag = EintragLesen(inhalt, &platz.befund);
}

} // namespace journal
