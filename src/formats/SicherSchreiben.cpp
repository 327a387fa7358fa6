#include "formats/SicherSchreiben.h"

#include "common/DateiVerschieben.h"
#include "formats/Bytes.h"
#include "formats/JournalEintrag.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Was jede Zwischendatei hinter dem Namen der Datei trägt.
constexpr char zwischenEndung[] = "-neu";

SicherSchreibenErgebnis Gescheitert(int e, SicherSchreibenSchritt schritt)
{
    return { FehlerAusErrno(e), schritt, {} };
}

// Die Datei ist nicht mehr, wie sie gelesen wurde.
SicherSchreibenErgebnis NichtMehrGelesen()
{
    return { {}, SicherSchreibenSchritt::Geändert, {} };
}

// Unter dem Namen steht keine gewöhnliche Datei (mehr), sondern art.
SicherSchreibenErgebnis KeineDatei(const QString& art)
{
    SicherSchreibenErgebnis e { {}, SicherSchreibenSchritt::KeineDatei, {} };
    e.art = art;
    return e;
}

DateiKennung KennungAus(const struct stat& st)
{
    return { quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
        qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec), {} };
}

} // namespace

bool DateiKennung::selbeDatei(const DateiKennung& andere) const
{
    return gerät == andere.gerät && inode == andere.inode && länge == andere.länge
        && geändertSekunden == andere.geändertSekunden && geändertNanosekunden == andere.geändertNanosekunden
        && statusSekunden == andere.statusSekunden && statusNanosekunden == andere.statusNanosekunden;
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

QString DateiGesperrtMeldung(const QString& pfad)
{
    return QStringLiteral("Die Datei '") + pfad
        + QStringLiteral("' wird gerade von einem anderen Programm benutzt (gesperrt).");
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
    ganz.kennung.inhalt = ganz.bytes;
    return ganz;
}

std::optional<GanzeDatei> DateiGanzLesen(const QString& pfad, Fehler& fehler)
{
    return DateiGanzLesen(LeseDatei(pfad), fehler);
}

namespace {

// Der Ordner der Datei und ihr Name darin, einem Verweis auf die Datei
// gefolgt. Alle Namen gelten danach über den geöffneten Ordner: was ein
// anderes Programm mit den Pfaden darüber tut, lenkt keinen Schritt um.
struct Ort {
    Fd ordner;
    QByteArray name;
};

// 0 oder errno.
int OrtÖffnen(const QString& pfad, Ort& ort)
{
    char* echt = ::realpath(QFile::encodeName(pfad).constData(), nullptr);
    if (!echt)
        return errno;
    const QByteArray ganz(echt);
    std::free(echt);
    const qsizetype schnitt = ganz.lastIndexOf('/');
    const QByteArray ordner = schnitt > 0 ? ganz.left(schnitt) : QByteArray("/");
    ort.name = ganz.mid(schnitt + 1);
    ort.ordner.fd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return ort.ordner.fd >= 0 ? 0 : errno;
}

// Die Zwischendateien zu einem Namen: name + "-neu", dann name + "-neu-2" usw.
QByteArray Zwischenname(const QByteArray& name, int nummer)
{
    QByteArray n = name + zwischenEndung;
    if (nummer > 1)
        n += '-' + QByteArray::number(nummer);
    return n;
}

bool IstZwischenname(const char* eintrag, const QByteArray& name)
{
    const QByteArray stamm = Zwischenname(name, 1);
    if (std::strncmp(eintrag, stamm.constData(), size_t(stamm.size())) != 0)
        return false;
    const char* rest = eintrag + stamm.size();
    if (*rest == '\0')
        return true;
    if (*rest++ != '-' || *rest < '1' || *rest > '9')
        return false;
    while (*rest >= '0' && *rest <= '9')
        ++rest;
    return *rest == '\0';
}

// Entfernt die Zwischendatei eines abgebrochenen Speicherns, aber nur, wenn
// sich ihre Sperre nehmen lässt: die eines laufenden Speicherns hält dieses
// gesperrt, bis es sie umbenannt oder entfernt hat. Was keine gewöhnliche
// Datei ist oder sich nicht sperren lässt, bleibt.
void LiegengebliebeneEntfernen(int ordner, const char* eintrag)
{
    const int art = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Zum Schreiben geöffnet, wo es geht: über NFS sperrt flock nur so.
    int fd = ::openat(ordner, eintrag, O_RDWR | art);
    if (fd < 0 && errno == EACCES)
        fd = ::openat(ordner, eintrag, O_RDONLY | art);
    const Fd datei(fd);
    struct stat st {};
    if (datei.fd < 0 || ::fstat(datei.fd, &st) != 0 || !S_ISREG(st.st_mode)
        || ::flock(datei.fd, LOCK_EX | LOCK_NB) != 0)
        return;
    // Unter der Sperre ändert kein Speichern diesen Namen: nennt er noch die
    // gesperrte Datei, geht genau sie.
    struct stat jetzt {};
    if (::fstatat(ordner, eintrag, &jetzt, AT_SYMLINK_NOFOLLOW) == 0 && jetzt.st_dev == st.st_dev
        && jetzt.st_ino == st.st_ino)
        ::unlinkat(ordner, eintrag, 0);
}

void AlleLiegengebliebenenEntfernen(int ordner, const QByteArray& name)
{
    const int kopie = ::dup(ordner);
    DIR* liste = kopie >= 0 ? ::fdopendir(kopie) : nullptr;
    if (!liste) {
        if (kopie >= 0)
            ::close(kopie);
        return;
    }
    QList<QByteArray> gefunden;
    while (const dirent* e = ::readdir(liste))
        if (IstZwischenname(e->d_name, name))
            gefunden << QByteArray(e->d_name);
    ::closedir(liste);
    for (const QByteArray& eintrag : gefunden)
        LiegengebliebeneEntfernen(ordner, eintrag.constData());
}

// Die eigene Zwischendatei: neu angelegt (O_EXCL) unter dem ersten freien
// Namen und gesperrt. Kennt das Dateisystem keine Sperren, bleibt sie
// ungesperrt; dort entfernt auch niemand eine liegengebliebene.
struct Zwischendatei {
    int fd = -1;
    QByteArray name;
};

// Entfernt die eigene Zwischendatei, die nicht zu sperren war, aber nur,
// solange der Name noch sie nennt: ein Aufräumer kann sie schon entfernt und
// ein anderes Speichern den Namen neu vergeben haben.
void EigeneEntfernen(int ordner, const QByteArray& name, int fd)
{
    struct stat offen {}, jetzt {};
    if (::fstat(fd, &offen) == 0 && ::fstatat(ordner, name.constData(), &jetzt, AT_SYMLINK_NOFOLLOW) == 0
        && offen.st_dev == jetzt.st_dev && offen.st_ino == jetzt.st_ino)
        ::unlinkat(ordner, name.constData(), 0);
}

// 0 oder errno. Gesperrt wird wie eine Kopie (KopieSperren), ohne zu
// blockieren und über alle Namen zusammen höchstens kopieSperreWarten lang:
// ein anderes Programm, das jede neue Datei sperrt, sobald sie erscheint (ein
// Indexer, ein Beobachter des Ordners), hielte das Speichern sonst ohne Ende
// auf. Dann EBUSY ("Datei bereits geöffnet"), und keine eigene Datei bleibt.
int ZwischendateiAnlegen(int ordner, const QByteArray& name, Zwischendatei& z)
{
    const auto ende = std::chrono::steady_clock::now() + kopieSperreWarten;
    const auto rest = [&] {
        return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now()),
            std::chrono::milliseconds::zero());
    };
    for (int nummer = 1; nummer < INT_MAX; ++nummer) {
        if (std::chrono::steady_clock::now() >= ende)
            return EBUSY;
        const QByteArray kandidat = Zwischenname(name, nummer);
        const int fd = ::openat(ordner, kandidat.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        const int gesperrt = SperreVersuchen(rest(), [fd] { return KopieSperren(fd, LOCK_EX | LOCK_NB); });
        if (gesperrt != 0 && !OhneSperren(gesperrt)) {
            EigeneEntfernen(ordner, kandidat, fd);
            ::close(fd);
            return gesperrt == EWOULDBLOCK ? EBUSY : gesperrt;
        }
        // Ein Aufräumer hat sie zwischen Anlegen und Sperren gesperrt und
        // entfernt: sie gehört nicht mehr uns, ein neuer Name.
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        z = { fd, kandidat };
        return 0;
    }
    return EEXIST;
}

// Besitzer und Gruppe des Originals, soweit erlaubt: root darf beides, ein
// anderer Benutzer nur eine Gruppe, der er angehört, und den Besitzer nicht
// ändern. Dateisysteme ohne Besitzer lehnen ab oder übergehen es; die Datei
// taugt trotzdem. Vor den Rechten: ein Besitzerwechsel nimmt die Set-ID-Bits.
void BesitzÜbernehmen(int fd, const struct stat& original)
{
    if (::fchown(fd, original.st_uid, original.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), original.st_gid);
}

// Die erweiterten Attribute des Originals, seine ACL eingeschlossen: eine
// Freigabe für andere Benutzer überlebt so das Speichern. Gelesen aus der
// Datei selbst, die der Name eben nannte, nie aus etwas, das ihn inzwischen
// trägt (eine Pipe zu öffnen hätte Folgen).
void AttributeÜbernehmen(int ordner, const QByteArray& name, const struct stat& original, int nach)
{
    const Fd von(::openat(ordner, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (von.fd >= 0 && ::fstat(von.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == original.st_dev
        && st.st_ino == original.st_ino)
        ErweiterteAttributeÜbertragen(von.fd, nach);
}

enum class Vergleich { Gleich, Anders, Fehler };

// Nennt der Name noch dieselbe Datei (Gerät und Inode) wie st?
Vergleich NenntNoch(int ordner, const QByteArray& name, const struct stat& st, int& fehler)
{
    struct stat jetzt {};
    if (::fstatat(ordner, name.constData(), &jetzt, AT_SYMLINK_NOFOLLOW) != 0) {
        fehler = errno;
        return fehler == ENOENT ? Vergleich::Anders : Vergleich::Fehler;
    }
    return jetzt.st_dev == st.st_dev && jetzt.st_ino == st.st_ino ? Vergleich::Gleich : Vergleich::Anders;
}

// Öffnet die Datei unter dem Namen zum Schreiben (die Sperre verlangt es),
// wenn sie die gelesene ist; eine andere wird weder geöffnet noch gesperrt.
// Fehler: fehler bekommt errno.
Vergleich GeleseneÖffnen(int ordner, const QByteArray& name, const DateiKennung& gelesen, Fd& datei, int& fehler)
{
    struct stat wie {};
    wie.st_dev = dev_t(gelesen.gerät);
    wie.st_ino = ino_t(gelesen.inode);
    if (const Vergleich v = NenntNoch(ordner, name, wie, fehler); v != Vergleich::Gleich)
        return v;
    datei.fd = ::openat(ordner, name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (datei.fd < 0) {
        fehler = errno;
        return fehler == ENOENT || fehler == ELOOP ? Vergleich::Anders : Vergleich::Fehler;
    }
    struct stat st {};
    if (::fstat(datei.fd, &st) != 0) {
        fehler = errno;
        return Vergleich::Fehler;
    }
    return st.st_dev == wie.st_dev && st.st_ino == wie.st_ino ? Vergleich::Gleich : Vergleich::Anders;
}

// Hält die offene, gesperrte Datei noch genau das Gelesene (dieselbe Kennung
// und dieselben Bytes), und nennt der Name noch sie? Die Kennung wird nach
// dem Vergleich noch einmal genommen: was während des Lesens geschah, zeigt
// sie. Fehler: fehler bekommt errno.
Vergleich WieGelesen(int ordner, const QByteArray& name, int datei, const DateiKennung& gelesen, int& fehler)
{
    if (gelesen.inhalt.size() != gelesen.länge)
        return Vergleich::Anders;
    const auto selbe = [&] {
        struct stat st {};
        if (::fstat(datei, &st) != 0) {
            fehler = errno;
            return Vergleich::Fehler;
        }
        if (!KennungAus(st).selbeDatei(gelesen))
            return Vergleich::Anders;
        return NenntNoch(ordner, name, st, fehler);
    };
    if (const Vergleich v = selbe(); v != Vergleich::Gleich)
        return v;
    QByteArray stück(qsizetype(1) << 20, Qt::Uninitialized);
    for (qint64 ab = 0; ab < gelesen.länge;) {
        const size_t anzahl = size_t(std::min<qint64>(stück.size(), gelesen.länge - ab));
        const ssize_t n = ::pread(datei, stück.data(), anzahl, off_t(ab));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fehler = errno;
            return Vergleich::Fehler;
        }
        if (n == 0 || std::memcmp(stück.constData(), gelesen.inhalt.constData() + ab, size_t(n)) != 0)
            return Vergleich::Anders;
        ab += n;
    }
    return selbe();
}

} // namespace

QString NeuPfad(const QString& pfad)
{
    return pfad + QLatin1String(zwischenEndung);
}

SicherSchreibenErgebnis DateiSicherErsetzen(
    const QString& pfad, QByteArrayView inhalt, const DateiKennung& gelesen, const ErsetzenHalt& halt)
{
    Ort ort;
    if (const int e = OrtÖffnen(pfad, ort))
        return e == ENOENT ? NichtMehrGelesen() : Gescheitert(e, SicherSchreibenSchritt::Schreiben);
    const int ordner = ort.ordner.fd;
    // Was keine gewöhnliche Datei ist, bleibt, und nichts entsteht daneben.
    if (const QString art = NichtErsetzbar(ordner, ort.name.constData()); !art.isEmpty())
        return KeineDatei(art);

    // Besitzer, Gruppe und Rechte des Originals; ohne Original die üblichen Rechte.
    struct stat original {};
    const bool mitOriginal = ::fstatat(ordner, ort.name.constData(), &original, 0) == 0;
    const mode_t rechte = mitOriginal ? original.st_mode & 07777 : 0666 & ~0022;

    AlleLiegengebliebenenEntfernen(ordner, ort.name);
    Zwischendatei z;
    if (const int e = ZwischendateiAnlegen(ordner, ort.name, z))
        return Gescheitert(e, SicherSchreibenSchritt::Schreiben);
    // Die Sperre gilt, bis der Deskriptor zu ist: erst nach dem Umbenennen
    // oder Entfernen, sonst nähme ein Aufräumer die fertige Datei weg.
    const Fd eigene(z.fd);
    const auto aufgeben = [&](const SicherSchreibenErgebnis& ergebnis) {
        ::unlinkat(ordner, z.name.constData(), 0);
        return ergebnis;
    };
    if (!AllesSchreiben(z.fd, inhalt))
        return aufgeben(Gescheitert(errno, SicherSchreibenSchritt::Schreiben));
    // Die Rechte zuletzt: eine ACL setzt die der Gruppe auf ihre Maske, und
    // ein Besitzerwechsel nimmt die Set-ID-Bits.
    if (mitOriginal) {
        BesitzÜbernehmen(z.fd, original);
        AttributeÜbernehmen(ordner, ort.name, original, z.fd);
    }
    struct stat neu {};
    if (::fchmod(z.fd, rechte) != 0 || ::fsync(z.fd) != 0 || ::fstat(z.fd, &neu) != 0)
        return aufgeben(Gescheitert(errno, SicherSchreibenSchritt::Schreiben));
    if (halt.vorPrüfung)
        halt.vorPrüfung();
    // Steht statt der gelesenen Datei keine gewöhnliche mehr unter dem Namen,
    // sagt die Meldung, was dort steht.
    const auto anders = [&] {
        const QString art = NichtErsetzbar(ordner, ort.name.constData());
        return aufgeben(art.isEmpty() ? NichtMehrGelesen() : KeineDatei(art));
    };
    // Die Sperre der gelesenen Datei, vor dem Vergleich bis nach dem
    // Umbenennen: ein zweites Speichern derselben Datei, ganz oder an Ort und
    // Stelle, wartet, bis wir umbenannt haben, und findet dann eine andere
    // Datei unter dem Namen. Hat ein anderes Programm die Datei inzwischen
    // gespeichert, umbenannt, gelöscht oder in ihr etwas geändert, bleibt
    // seine Fassung: unsere entstand aus der alten.
    int fehler = 0;
    Fd datei;
    switch (GeleseneÖffnen(ordner, ort.name, gelesen, datei, fehler)) {
    case Vergleich::Gleich: break;
    case Vergleich::Anders: return anders();
    case Vergleich::Fehler: return aufgeben(Gescheitert(fehler, SicherSchreibenSchritt::Ersetzen));
    }
    Fehler sperrFehler;
    switch (journal::MediendateiSperren(datei.fd, sperrFehler)) {
    case journal::Sperrausgang::Gehalten: break;
    case journal::Sperrausgang::Belegt: return aufgeben({ {}, SicherSchreibenSchritt::Gesperrt, {} });
    case journal::Sperrausgang::Fehler: return aufgeben({ sperrFehler, SicherSchreibenSchritt::Ersetzen, {} });
    }
    switch (WieGelesen(ordner, ort.name, datei.fd, gelesen, fehler)) {
    case Vergleich::Gleich: break;
    case Vergleich::Anders: return anders();
    case Vergleich::Fehler: return aufgeben(Gescheitert(fehler, SicherSchreibenSchritt::Ersetzen));
    }
    if (halt.vorUmbenennen)
        halt.vorUmbenennen();
    // Noch einmal unmittelbar davor: ein Umbenennen ersetzte auch eine Pipe
    // oder ein Gerät, das ein anderes Programm eben an die Stelle setzte.
    if (const QString art = NichtErsetzbar(ordner, ort.name.constData()); !art.isEmpty())
        return aufgeben(KeineDatei(art));
    if (::renameat(ordner, z.name.constData(), ordner, ort.name.constData()) != 0)
        return aufgeben(Gescheitert(errno, SicherSchreibenSchritt::Ersetzen));
    // Damit die Umbenennung selbst einen Absturz übersteht.
    ::fsync(ordner);
    // Erst jetzt geht die Sperre: wer auf sie wartete, sieht die neue Datei.
    ::close(datei.lösen());
    SicherSchreibenErgebnis fertig;
    fertig.neu = DateiStandAus(neu);
    return fertig;
}
