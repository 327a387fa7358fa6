#include "Zwischennamen.h"

#include "platform/System.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int zeichenAnzahl = int(sizeof zeichen - 1);
// Zufall und Prüfteil je so lang: ein fremder Name nach dem Muster trägt
// einen passenden Prüfteil nur einmal unter 56 Milliarden.
constexpr qsizetype teilLänge = 6;
// Mehr Bytes hat ein Name in keinem der üblichen Dateisysteme.
constexpr qsizetype nameGrenze = 255;
// So lang ist, was ein gekürzter Name vom ganzen behält (Kennteil).
constexpr qsizetype kennLänge = 8;
// Was in den Prüfteil eingeht und in keinem Namen steht: erst er macht den
// Namen zu einem, den nur dieses Programm bildet.
constexpr char schlüssel[] = "tabulon/zwischendatei/6Hq2Vx9L";

// Die ersten länge Bytes eines Streuwerts als Zeichen, die in jedem Namen stehen dürfen.
QByteArray AlsZeichen(const QCryptographicHash& h, qsizetype länge)
{
    const QByteArray wert = h.result();
    QByteArray teil(länge, Qt::Uninitialized);
    for (qsizetype i = 0; i < länge; ++i)
        teil[i] = zeichen[quint8(wert[i]) % zeichenAnzahl];
    return teil;
}

// Woran ein gekürzter Name erkennt, aus welchem ganzen er entstand: acht
// Zeichen aus dem ganzen Namen. Zwei Namen mit demselben Anfang, oder
// derselbe Name mit anderem Zusatz, werden so nie zum selben kurzen.
QByteArray Kennteil(QByteArrayView name)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView("tabulon/kurzname/"));
    h.addData(name);
    return AlsZeichen(h, kennLänge);
}

// name, wenn er in platz Bytes passt; sonst sein Anfang, "~" und der
// Kennteil des ganzen Namens, zusammen platz Bytes lang (oder kürzer).
QByteArray Gekürzt(QByteArrayView name, qsizetype platz)
{
    if (name.size() <= platz)
        return name.toByteArray();
    qsizetype n = std::max<qsizetype>(platz - 1 - kennLänge, 0);
    // Nicht mitten in einem UTF-8-Zeichen: Dateisysteme, die Namen als
    // Zeichen speichern (FAT), lehnten den Namen sonst ab.
    while (n > 0 && (quint8(name[n]) & 0xC0) == 0x80)
        --n;
    return name.first(n).toByteArray() + '~' + Kennteil(name);
}

QByteArray GekürzterStamm(QByteArrayView stamm)
{
    return Gekürzt(stamm, nameGrenze - 2 * teilLänge);
}

QByteArray Prüfteil(QByteArrayView stamm, QByteArrayView zufall)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView(schlüssel));
    h.addData(stamm);
    // "/" steht in keinem Namen: Stamm und Zufall sind eindeutig getrennt.
    h.addData(QByteArrayView("/"));
    h.addData(zufall);
    return AlsZeichen(h, teilLänge);
}

bool GleicherEintrag(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Nennt name im Ordner noch die offene Datei fd?
bool NenntNoch(int ordner, const char* name, int fd)
{
    struct stat offen { };
    struct stat jetzt { };
    return ::fstat(fd, &offen) == 0 && offen.st_nlink > 0 && ::fstatat(ordner, name, &jetzt, AT_SYMLINK_NOFOLLOW) == 0
        && GleicherEintrag(offen, jetzt);
}

// Entfernt die eigene Datei, die nicht zu sperren war, aber nur, solange der
// Name noch sie nennt: ein Aufräumer kann sie schon entfernt und ein anderer
// Schreiber den Namen neu vergeben haben.
void EigeneEntfernen(int ordner, const char* name, int fd)
{
    if (NenntNoch(ordner, name, fd))
        ::unlinkat(ordner, name, 0);
}

} // namespace

int (*KopieSperren)(int fd, int art) = ::flock;

QByteArray NameMitZusatz(QByteArrayView name, QByteArrayView zusatz)
{
    return Gekürzt(name, nameGrenze - zusatz.size()) + zusatz.toByteArray();
}

std::optional<QByteArrayView> ZusatzVon(QByteArrayView name, QByteArrayView stamm, QByteArrayView anfang)
{
    if (stamm.isEmpty())
        return std::nullopt;
    if (name.startsWith(stamm) && name.sliced(stamm.size()).startsWith(anfang))
        return name.sliced(stamm.size());
    // Gekürzt: ein echter Anfang des Stamms, "~", sein Kennteil, dann der Zusatz.
    const QByteArray mitte = '~' + Kennteil(stamm) + anfang.toByteArray();
    const qsizetype stelle = QByteArrayView(name).indexOf(mitte);
    if (stelle < 0 || stelle >= stamm.size() || name.first(stelle) != stamm.first(stelle))
        return std::nullopt;
    return name.sliced(stelle + 1 + kennLänge);
}

int ZwischenordnerÖffnen(const QByteArray& ordner)
{
    const int fd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::open(ordner.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

QByteArray ZwischennameBilden(QByteArrayView stamm)
{
    const QByteArray anfang = GekürzterStamm(stamm);
    QByteArray zufall(teilLänge, Qt::Uninitialized);
    for (qsizetype i = 0; i < teilLänge; ++i)
        zufall[i] = zeichen[QRandomGenerator::global()->bounded(zeichenAnzahl)];
    return anfang + zufall + Prüfteil(anfang, zufall);
}

bool IstZwischenname(QByteArrayView name, QByteArrayView stamm)
{
    const QByteArray anfang = GekürzterStamm(stamm);
    if (name.size() != anfang.size() + 2 * teilLänge || !name.startsWith(anfang))
        return false;
    const QByteArrayView zufall = name.sliced(anfang.size(), teilLänge);
    const bool nurZeichen = std::all_of(
        zufall.begin(), zufall.end(), [](char c) { return std::memchr(zeichen, c, size_t(zeichenAnzahl)) != nullptr; });
    return nurZeichen && name.last(teilLänge) == Prüfteil(anfang, zufall);
}

QList<QByteArray> ZwischennamenIm(int ordner, QByteArrayView stamm)
{
    QList<QByteArray> namen;
    // fdopendir übernimmt seinen Deskriptor; ordner bleibt dem Rufer.
    const int lesen = ::dup(ordner);
    DIR* liste = lesen >= 0 ? ::fdopendir(lesen) : nullptr;
    if (!liste) {
        if (lesen >= 0)
            ::close(lesen);
        return namen;
    }
    // Die Kopie teilt die Leseposition mit ordner: ein früheres Lesen ließ sie am Ende.
    ::rewinddir(liste);
    // Ein Ordner kann Zehntausende Namen halten; fast jeder scheitert schon am Anfang.
    const QByteArray anfang = GekürzterStamm(stamm);
    while (const dirent* e = ::readdir(liste)) {
        if (std::strncmp(e->d_name, anfang.data(), size_t(anfang.size())) == 0
            && IstZwischenname(QByteArrayView(e->d_name, qsizetype(std::strlen(e->d_name))), stamm))
            namen << QByteArray(e->d_name);
    }
    ::closedir(liste);
    return namen;
}

int ZwischendateiAnlegen(int ordner, QByteArrayView stamm, mode_t rechte, Zwischendatei& z)
{
    using namespace std::chrono;
    const auto ende = steady_clock::now() + kopieSperreWarten;
    for (int versuch = 0; versuch < 100; ++versuch) {
        const milliseconds rest
            = std::max(duration_cast<milliseconds>(ende - steady_clock::now()), milliseconds::zero());
        if (versuch > 0 && rest == milliseconds::zero())
            return EBUSY;
        const QByteArray name = ZwischennameBilden(stamm);
        // Zum Lesen und Schreiben: über NFS sperrt flock nur eine Datei, die
        // zum Schreiben offen ist, und mancher Schreiber liest zurück.
        const int fd
            = ::openat(ordner, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, rechte);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        const int gesperrt = SperreVersuchen(rest, [fd] { return KopieSperren(fd, LOCK_EX | LOCK_NB); });
        if (gesperrt != 0 && !OhneSperren(gesperrt)) {
            EigeneEntfernen(ordner, name.constData(), fd);
            ::close(fd);
            return gesperrt == EWOULDBLOCK ? EBUSY : gesperrt;
        }
        // Zwischen Anlegen und Sperren kann ein Aufräumer sie für einen Rest
        // gehalten und entfernt haben: sie gehört nicht mehr uns, ein neuer Name.
        if (NenntNoch(ordner, name.constData(), fd)) {
            z = { fd, name, gesperrt == 0 };
            return 0;
        }
        ::close(fd);
    }
    return EEXIST;
}

Zwischenstand ZwischendateiNehmen(int ordner, const char* name, int& gehalten)
{
    gehalten = -1;
    struct stat vorher { };
    if (::fstatat(ordner, name, &vorher, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(vorher.st_mode))
        return Zwischenstand::Fehlt;
    // Zum Schreiben geöffnet, wo es geht: über NFS sperrt flock nur so.
    const int art = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = -1;
    for (const int zugriff : { O_RDWR, O_RDONLY, O_WRONLY }) {
        fd = ::openat(ordner, name, zugriff | art);
        if (fd >= 0 || errno != EACCES)
            break;
    }
    if (fd < 0)
        // Wer sie nicht öffnen kann, kann nicht sehen, ob sie noch gebraucht wird.
        return errno == ENOENT || errno == ELOOP ? Zwischenstand::Fehlt : Zwischenstand::InGebrauch;
    struct stat offen { };
    if (::fstat(fd, &offen) != 0 || !GleicherEintrag(offen, vorher)) {
        ::close(fd);
        return Zwischenstand::Fehlt;
    }
    Zwischenstand stand = Zwischenstand::Frei;
    if (KopieSperren(fd, LOCK_EX | LOCK_NB) != 0) {
        if (!OhneSperren(errno)) {
            ::close(fd);
            return Zwischenstand::InGebrauch;
        }
        stand = Zwischenstand::Unbekannt;
    }
    // Unter der Sperre vergibt kein Schreiber den Namen neu: nennt er noch die
    // gesperrte Datei, trifft, was der Rufer mit ihm tut, genau sie.
    if (!NenntNoch(ordner, name, fd)) {
        ::close(fd);
        return Zwischenstand::Fehlt;
    }
    gehalten = fd;
    return stand;
}

bool ZwischenrestEntfernen(int ordner, const char* name, const std::function<bool(int fd)>& nurWenn)
{
    int fd = -1;
    const Zwischenstand stand = ZwischendateiNehmen(ordner, name, fd);
    // Ohne Sperren bleibt ein Rest: er ließe sich nicht von einer Datei
    // unterscheiden, die gerade geschrieben wird.
    const bool entfernt
        = stand == Zwischenstand::Frei && (!nurWenn || nurWenn(fd)) && ::unlinkat(ordner, name, 0) == 0;
    if (fd >= 0)
        ::close(fd);
    return entfernt;
}

int ZwischenresteEntfernen(int ordner, QByteArrayView stamm, const std::function<bool(int fd)>& nurWenn)
{
    int entfernt = 0;
    for (const QByteArray& name : ZwischennamenIm(ordner, stamm))
        entfernt += ZwischenrestEntfernen(ordner, name.constData(), nurWenn) ? 1 : 0;
    return entfernt;
}
