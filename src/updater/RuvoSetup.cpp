#include "RuvoSetup.h"

#include "Einbau.h"
#include "Programmpruefung.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ruvo {

QString Anwendungstitel()
{
    return QStringLiteral(TABULON_TITEL " - Update-Setup");
}

bool DateiExistiert(const QString& pfad)
{
    if (pfad.isEmpty() || pfad.endsWith(QLatin1Char('/')))
        return false;
    const QFileInfo info(pfad);
    return info.isFile() && !info.isHidden();
}

namespace {

std::function<void(const QString&)> tauschHaken;

// Die Rechte genau der Datei, die fd (auch O_PATH) nennt: fchmod nimmt
// O_PATH nicht, ihr Name in /proc/self/fd nennt aber nur sie.
int RechteSetzen(int fd, mode_t rechte)
{
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(fd);
    return ::chmod(name.constData(), rechte) == 0 ? 0 : errno;
}

}  // namespace

Offen::~Offen()
{
    if (fd >= 0)
        ::close(fd);
}

QString FehlerText(int e)
{
    const auto [nummer, beschreibung] = FehlerBeschreibung(e);
    return beschreibung + QStringLiteral(" (Fehler ") + QString::number(nummer) + QStringLiteral(").");
}

ssize_t StückLesen(int fd, void* ziel, size_t länge, quint64 stelle)
{
    auto* p = static_cast<char*>(ziel);
    size_t gelesen = 0;
    while (gelesen < länge) {
        const ssize_t n = ::pread(fd, p + gelesen, länge - gelesen, off_t(stelle + gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        gelesen += size_t(n);
    }
    return ssize_t(gelesen);
}

bool GleicherEintrag(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString Dateiart(mode_t modus)
{
    return S_ISDIR(modus)                        ? QStringLiteral("ein Ordner")
           : S_ISFIFO(modus)                     ? QStringLiteral("eine Pipe")
           : S_ISSOCK(modus)                     ? QStringLiteral("ein Socket")
           : S_ISCHR(modus) || S_ISBLK(modus)    ? QStringLiteral("ein Gerät")
                                                 : QStringLiteral("etwas anderes");
}

void TauschHakenSetzen(std::function<void(const QString& pfad)> haken)
{
    tauschHaken = std::move(haken);
}

QString PfadZurückgeben(const QString& pfad)
{
    const qsizetype p = pfad.lastIndexOf(QLatin1Char('/'));
    return p < 0 ? QString() : pfad.left(p);
}

QString JetztText(const QDateTime& jetzt)
{
    return jetzt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

namespace {

// Warum unter dem Namen des Protokolls nicht geschrieben wird, obwohl dort
// etwas steht; leer, wenn es eine Datei des Protokolls ist.
QString FremderEintrag(const QString& pfad, const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("Unter dem Namen '") + pfad + QStringLiteral("' steht ein Verweis");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("Unter dem Namen '") + pfad + QStringLiteral("' steht keine gewöhnliche Datei, sondern ")
            + Dateiart(st.st_mode);
    if (st.st_nlink != 1)
        return QStringLiteral("Die Datei '") + pfad
            + QStringLiteral("' trägt noch einen weiteren Namen (ein fester Verweis)");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("Die Datei '") + pfad + QStringLiteral("' gehört einem anderen Benutzer");
    return {};
}

// Öffnet zum Schreiben genau den Eintrag, den eintrag (O_PATH) nennt und st
// beschreibt: über seinen Namen in /proc/self/fd. Ohne /proc über den Namen
// der Datei, ohne einem Verweis zu folgen und ohne zu warten, und nur, wenn
// dort noch derselbe Eintrag steht; geleert wird erst danach.
int GeprüftÖffnen(const QByteArray& name, int eintrag, const struct stat& st, bool neu)
{
    const int art = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const QByteArray offen = "/proc/self/fd/" + QByteArray::number(eintrag);
    if (const int fd = ::open(offen.constData(), art | (neu ? O_TRUNC : O_APPEND)); fd >= 0 || errno != ENOENT)
        return fd;
    const int fd = ::open(name.constData(), art | O_APPEND | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    struct stat dort {};
    if (::fstat(fd, &dort) != 0 || dort.st_dev != st.st_dev || dort.st_ino != st.st_ino
        || (neu && ::ftruncate(fd, 0) != 0)) {
        const int e = dort.st_ino == st.st_ino && dort.st_dev == st.st_dev ? errno : EEXIST;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

// Öffnet das Protokoll pfad zum Schreiben: neu beginnt es leer, sonst hängt
// es an. Nur eine gewöhnliche Datei mit genau einem Namen, die dem Benutzer
// gehört, unter dem das Programm läuft: kein Verweis (auch kein fester auf
// die Datei eines anderen, als root in einem Ordner, den ein Benutzer
// beschreiben darf), keine Pipe, kein Gerät, keine fremde Datei; dann -1, und
// fremd sagt, was dort steht. Entschieden wird am Eintrag unter dem Namen
// selbst (O_PATH: nichts wird geöffnet, keinem Verweis gefolgt), geschrieben
// über genau diesen Eintrag; ein neues Protokoll leert und schützt die
// Datei über ihn, statt über den Namen zu löschen. Fehlt sie, entsteht sie
// neu, nur für den Benutzer, mit O_EXCL. Sonst -1 mit errno.
int ProtokollÖffnen(const QString& pfad, bool neu, QString& fremd)
{
    const QByteArray name = QFile::encodeName(pfad);
    // Erscheint zwischen dem Blick und dem Anlegen etwas unter dem Namen, wird
    // noch einmal geschaut, nicht öfter.
    for (int versuch = 0; versuch < 2; ++versuch) {
        const Offen eintrag(::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (eintrag.fd < 0) {
            if (errno != ENOENT)
                return -1;
            const int fd = ::open(name.constData(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
            if (fd >= 0 || errno != EEXIST)
                return fd;
            continue;
        }
        struct stat st {};
        if (::fstat(eintrag.fd, &st) != 0)
            return -1;
        fremd = FremderEintrag(pfad, st);
        if (!fremd.isEmpty())
            return -1;
        // Ein altes Protokoll wird privat und beschreibbar; ein Dateisystem
        // ohne Unix-Rechte lehnt das ab, dann entscheidet das Öffnen.
        if (neu)
            (void)RechteSetzen(eintrag.fd, 0600);
        return GeprüftÖffnen(name, eintrag.fd, st, neu);
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool Protokoll::ProtokollSchreiben(const QString& text, bool init)
{
    const QString pfad = ordner_ + QStringLiteral("/log.txt");
    if (init)
        fehler_.clear();
    else if (status_ <= 0)
        return false;
    // Steht unter dem Namen etwas anderes als ein Protokoll des Benutzers,
    // entfällt die Zeile; beim Beginn bleibt das Protokoll für den Lauf aus.
    QString fremd;
    errno = 0;
    const Offen datei(ProtokollÖffnen(pfad, init, fremd));
    if (datei.fd < 0) {
        if (init && !fremd.isEmpty()) {
            fehler_ = fremd + QStringLiteral(" (Fehler 75).\n\nWas dort steht, bleibt unverändert; in diesem Lauf "
                                             "wird kein Protokoll geschrieben.");
        } else if (init) {
            fehler_ = FehlerText(errno);
        }
        return false;
    }
    if (init)
        status_ = 1;
    const QByteArray zeile = text.toUtf8() + "\r\n";
    qsizetype geschrieben = 0;
    while (geschrieben < zeile.size()) {
        const ssize_t n = ::write(datei.fd, zeile.constData() + geschrieben, size_t(zeile.size() - geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (init)
                fehler_ = FehlerText(n < 0 ? errno : ENOSPC);
            return false;
        }
        geschrieben += n;
    }
    return true;
}

bool ProtokollEinrichten(Protokoll& protokoll, const QString& programmOrdner, const QString& parameter,
                         const QDateTime& jetzt, const std::function<void(const QString&)>& meldung,
                         const std::function<void(const QString&)>& warnung)
{
    if (!DateiExistiert(programmOrdner + QStringLiteral("/log.me")))
        return false;
    meldung(QStringLiteral("Es wurde eine Datei mit dem Namen 'log.me' im Programm-Ordner gefunden.\n\n"
                           "Programm-Aktionen werden nun in der Protokolldatei 'log.txt' im Programm-Ordner gespeichert.\n"
                           "Versenden Sie diese Datei bei Fehlern zusammen mit einer Fehler-Beschreibung an den Programm-Autor."));
    if (!protokoll.ProtokollSchreiben(Anwendungstitel() + QStringLiteral("-Protokolldatei vom ") + JetztText(jetzt)
                                          + QStringLiteral("\r\n"),
                                      true)) {
        if (warnung)
            warnung(QStringLiteral("Eine Protokolldatei konnte nicht erstellt werden.\n") + protokoll.fehler());
        return false;
    }
    protokoll.ProtokollSchreiben(QStringLiteral("Es folgen System-Informationen..."), false);
    protokoll.ProtokollSchreiben(QStringLiteral("Anwendungs-Pfad: ") + programmOrdner, false);
    protokoll.ProtokollSchreiben(QStringLiteral("Anwendungs-Parameter: ") + parameter, false);
    protokoll.ProtokollSchreiben(QStringLiteral("Anwendungs-Version: %1.%2.%3\r\n").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision), false);
    protokoll.ProtokollSchreiben(QStringLiteral("Es folgen Aktionen..."), false);
    return protokoll.an();
}

}  // namespace ruvo

namespace ruvo {

namespace {

const QString Fehlertext = QStringLiteral(
    "Die Aktualisierung konnte aufgrund eines Fehlers nicht durchgeführt werden.\n\n"
    "Bitte verwenden Sie immer die neueste Version dieser Software.\n"
    "Wenden Sie sich an den Software-Autor, wenn das Problem weiterhin besteht.");

QString Befehl(const QString& befehlszeile)
{
    QString text = befehlszeile;
    if (!text.isEmpty() && text.front() == QLatin1Char('"')) {
        text.remove(0, 1);
        text.chop(1);
    }
    return text;
}

// Derselbe Name im Ordner, oder ein Verweis dort, der zum Programm führt
// (ein zweiter fester Name ist eine eigene Datei mit zwei Namen).
bool Identisch(int ordner, const QByteArray& quelle, const QByteArray& ziel)
{
    if (quelle == ziel)
        return true;
    struct stat selbst {};
    struct stat a {};
    struct stat b {};
    return ::fstatat(ordner, quelle.constData(), &selbst, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(selbst.st_mode)
        && ::fstatat(ordner, quelle.constData(), &a, 0) == 0 && ::fstatat(ordner, ziel.constData(), &b, 0) == 0
        && GleicherEintrag(a, b);
}

// Eine gewöhnliche Datei (kein Verweis) mit genau einem Namen.
bool EinzigerName(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// Öffnet die neue Datei, wie ein Leser es tut: erst ansehen (O_PATH: kein
// Gerät wird geöffnet), nur eine gewöhnliche Datei mit genau einem Namen;
// dann zum Lesen öffnen, ohne einem Verweis zu folgen und ohne zu warten,
// und nur, wenn es noch dieselbe ist. Durch einen Verweis läse RuvoSetup
// eine Datei anderswo (als root auch eine, die nur root lesen darf, und die
// danach jeder lesen dürfte), und ein zweiter Name kann das Programm selbst
// sein. -1 mit errno; ELOOP, wenn dort keine solche Datei steht.
int NeueÖffnen(int ordner, const QByteArray& name, struct stat& st)
{
    struct stat gesehen {};
    {
        const Offen eintrag(::openat(ordner, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (eintrag.fd < 0 || ::fstat(eintrag.fd, &gesehen) != 0 || !EinzigerName(gesehen)) {
            errno = ELOOP;
            return -1;
        }
    }
    const int fd = ::openat(ordner, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? -1 : (errno = ELOOP, -1);
    if (::fstat(fd, &st) != 0 || !EinzigerName(st) || !GleicherEintrag(st, gesehen)) {
        ::close(fd);
        errno = ELOOP;
        return -1;
    }
    return fd;
}

// Wofür die neue Programmdatei gebaut sein muss: wie die installierte, wenn
// die eine ELF-Datei ist; sonst (kein Programm da, ein Verweis, eine
// beschädigte Datei) wie RuvoSetup selbst, das auf diesem Rechner läuft.
std::optional<Bauart> Vorbild(const AltesProgramm& alt)
{
    if (alt.fd >= 0)
        if (const std::optional<Bauart> b = BauartLesen(alt.fd))
            return b;
    const Offen selbst(::open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
    return selbst.fd >= 0 ? BauartLesen(selbst.fd) : std::nullopt;
}

// Die Rechte der neuen Programmdatei, wo keine alte steht: die der neuen
// Datei, und wer lesen darf, darf ausführen. Ein Verweis unter dem Namen des
// Programms zählt nicht als alte: er wird ersetzt, und seine Rechte wären
// die seines Ziels.
mode_t NeueRechte(const struct stat& neu)
{
    mode_t modus = neu.st_mode & 0777;
    // Die Lesebits eine Stelle weiter.
    modus |= (modus & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2;
    return modus | S_IXUSR;
}

// Der Name der neuen Datei geht, wie nach einem Umbenennen; ihre Bytes
// stehen nun in der Kopie an ihrer Stelle. Aber nur, wenn er noch die Datei
// nennt, die kopiert wurde (st): sonst bleibt, was dort inzwischen steht.
// Sie liegt im Ordner des Programms, also geht ihr Name über denselben
// Deskriptor. Leer, oder warum der Name blieb.
QString NeueEntfernen(int ordner, const QByteArray& name, const struct stat& st)
{
    struct stat jetzt {};
    if (::fstatat(ordner, name.constData(), &jetzt, AT_SYMLINK_NOFOLLOW) != 0 || !GleicherEintrag(jetzt, st))
        return QStringLiteral("unter ihrem Namen steht inzwischen eine andere Datei");
    if (::unlinkat(ordner, name.constData(), 0) != 0)
        return FehlerText(errno);
    return {};
}

// Damit das Umbenennen auch einen Stromausfall übersteht: der Ordner auf
// die Platte (über "." vom offenen Ordner aus, der selbst nur O_PATH ist).
// Gelingt das nicht, steht die neue Datei trotzdem.
void OrdnerSichern(int ordner)
{
    const Offen fd(::openat(ordner, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd >= 0)
        (void)::fsync(fd.fd);
}

}  // namespace

std::pair<int, QString> FehlerBeschreibung(int errnoWert)
{
    switch (errnoWert) {
    case ENOENT: return {53, QStringLiteral("Datei nicht gefunden")};
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return {70, QStringLiteral("Zugriff verweigert")};
    case EXDEV: return {74, QStringLiteral("Umbenennen auf einen anderen Datenträger nicht möglich")};
    case ENOSPC: return {61, QStringLiteral("Datenträger voll")};
    default: return {75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei")};
    }
}

bool Umbenennen(int ordner, const QByteArray& quelle, const QByteArray& ziel, int& fehlerNummer)
{
    if (::renameat(ordner, quelle.constData(), ordner, ziel.constData()) == 0)
        return true;
    fehlerNummer = errno;
    return false;
}

int Ausführen(Lauf& lauf)
{
    Protokoll protokoll(lauf.programmOrdner);
    ProtokollEinrichten(protokoll, lauf.programmOrdner, lauf.befehlszeile, lauf.jetzt, lauf.hinweis, lauf.warnung);
    const auto abbruch = [&](const QString& zeile) {
        protokoll.ProtokollSchreiben(QStringLiteral("Main: ") + zeile, false);
        lauf.fehler(Fehlertext);
        return 1;
    };
    // Eine Ablehnung mit ihrem Grund: die Zeile im Protokoll, der Grund als
    // Warnung, dann das Fehlerfenster.
    const auto ablehnen = [&](const QString& zeile, const QString& grund) {
        protokoll.ProtokollSchreiben(QStringLiteral("Main: Fehler/Abbruch - ") + zeile, false);
        lauf.warnung(grund);
        lauf.fehler(Fehlertext);
        return 1;
    };
    // Ein Fehler des Systems unterwegs (ein voller Datenträger, ein
    // verweigertes Anlegen oder Umbenennen).
    const auto laufzeitfehler = [&](int e) {
        lauf.warnung(QStringLiteral("Es ist ein Fehler beim Installieren der Aktualisierung aufgetreten.\n")
                     + FehlerText(e));
        lauf.fehler(Fehlertext);
        return 1;
    };

    if (lauf.statusZeigen)
        lauf.statusZeigen();

    const QString quelle = Befehl(lauf.befehlszeile);
    const QString ordner = PfadZurückgeben(quelle);
    if (ordner.isEmpty())
        return abbruch(QStringLiteral("Fehler/Abbruch - Update nicht erfolgreich - 'Command' ist leer"));
    const QString ziel = ordner + QLatin1Char('/') + QString::fromUtf16(ProgrammName);
    const QByteArray zielName = QFile::encodeName(QString::fromUtf16(ProgrammName));
    const QByteArray quellName = QFile::encodeName(quelle.mid(ordner.size() + 1));
    // Der Ordner einmal, so wie sein Pfad jetzt führt; danach nur noch über
    // ihn: was RuvoSetup darin ansieht, ist, wohin es schreibt. Lässt er sich
    // nicht öffnen, steht dort für jeden Schritt nichts.
    const Offen ort(::open(QFile::encodeName(ordner).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));

    if (DateiExistiertIn(ort.fd, zielName)) {
        if (!DateiExistiertIn(ort.fd, quellName))
            return abbruch(QStringLiteral("Fehler/Abbruch - Zu installierende Datei existiert nicht"));
        if (Identisch(ort.fd, quellName, zielName))
            return abbruch(QStringLiteral("Fehler/Abbruch - Quelle und Ziel sind identisch"));
    } else {
        protokoll.ProtokollSchreiben(QStringLiteral("Main: Hinweis - Zu prüfende Datei existiert nicht"), false);
    }
    if (!DateiExistiertIn(ort.fd, quellName))
        return abbruch(QStringLiteral("Update nicht erfolgreich"));

    AltesProgramm alt;
    if (const QString grund = AltesAnsehen(ort.fd, zielName, ziel, alt); !grund.isEmpty())
        return ablehnen(QStringLiteral("Programmdatei lässt sich nicht ersetzen"), grund);
    const QString bleibt = alt.art == AltesProgramm::Art::Datei
        ? QStringLiteral("\n\nDas installierte Programm bleibt unverändert.")
        : QStringLiteral("\n\nEs wird nichts installiert.");

    struct stat st {};
    const Offen neu(NeueÖffnen(ort.fd, quellName, st));
    if (neu.fd < 0 && errno != ELOOP)
        return ablehnen(QStringLiteral("Zu installierende Datei lässt sich nicht lesen"),
                        QStringLiteral("Die neue Datei '") + quelle + QStringLiteral("' lässt sich nicht lesen: ")
                            + FehlerText(errno) + bleibt);
    if (neu.fd < 0)
        return abbruch(QStringLiteral("Fehler/Abbruch - Zu installierende Datei ist keine gewöhnliche Datei"));
    if (tauschHaken)
        tauschHaken(quelle);

    const std::optional<Bauart> soll = Vorbild(alt);
    if (!soll)
        return ablehnen(QStringLiteral("Rechnerart lässt sich nicht feststellen"),
                        QStringLiteral("Für welche Rechnerart die neue Programmdatei gebaut sein muss, lässt sich "
                                       "nicht feststellen: RuvoSetup kann seine eigene Programmdatei nicht lesen.")
                            + bleibt);

    // Eingebaut wird nie die Datei des Benutzers selbst (wer sie offen hält,
    // schriebe sonst ins Programm, und sie gehört ihm), sondern eine Kopie
    // ihrer Bytes in einer Datei, die nur dieser Lauf hält.
    ResteEntfernen(ort.fd);
    Zwischendatei kopie;
    if (const int e = kopie.Anlegen(ort.fd))
        return laufzeitfehler(e);
    // Die Kopie hält die neue Datei, wie sie unmittelbar vor dem Kopieren stand.
    struct stat vorher {};
    if (::fstat(neu.fd, &vorher) != 0)
        return laufzeitfehler(errno);
    quint64 kopiert = 0;
    if (const int e = Kopieren(neu.fd, kopie.fd(), quint64(vorher.st_size), kopiert))
        return laufzeitfehler(e);
    int fehler = 0;
    const QString geändert = KopieBestätigen(neu.fd, vorher, kopie.fd(), kopiert, fehler);
    if (fehler)
        return laufzeitfehler(fehler);
    if (const QString& grund = geändert; !grund.isEmpty())
        return ablehnen(QStringLiteral("Zu installierende Datei wurde während des Kopierens geändert (") + grund
                            + QLatin1Char(')'),
                        QStringLiteral("Die neue Datei '") + quelle
                            + QStringLiteral("' wurde geändert, während RuvoSetup sie kopierte: ") + grund
                            + QStringLiteral(". Vielleicht schreibt ein anderes Programm noch in sie (etwa ein "
                                             "Entpacker oder ein Download). Starten Sie die Aktualisierung noch "
                                             "einmal, wenn es fertig ist.")
                            + bleibt);
    // Geprüft wird, was in der Kopie steht: an ihr ändert niemand mehr etwas.
    if (const QString grund = ProgrammPrüfen(kopie.fd(), *soll); !grund.isEmpty())
        return ablehnen(QStringLiteral("Zu installierende Datei ist kein vollständiges Programm (") + grund
                            + QLatin1Char(')'),
                        QStringLiteral("Die Datei '") + quelle
                            + QStringLiteral("' ist kein vollständiges Programm für diesen Rechner: ") + grund
                            + QLatin1Char('.') + bleibt);
    if (alt.art == AltesProgramm::Art::Datei) {
        if (const QString grund = AttributeÜbernehmen(kopie.fd(), alt, ziel); !grund.isEmpty())
            return ablehnen(QStringLiteral("Besitzer, Gruppe oder Rechte der Programmdatei lassen sich nicht "
                                           "übertragen"),
                            grund + bleibt);
    } else if (::fchmod(kopie.fd(), NeueRechte(st)) != 0) {
        return laufzeitfehler(errno);
    }
    if (::fsync(kopie.fd()) != 0)
        return laufzeitfehler(errno);

    // Ersetzt wird nur, was zu Beginn unter dem Namen stand, und nur durch die eigene Kopie.
    if (!AltesUnverändert(ort.fd, zielName, alt))
        return ablehnen(QStringLiteral("Programmdatei wurde während der Aktualisierung ersetzt"),
                        QStringLiteral("Unter dem Namen '") + ziel
                            + QStringLiteral("' steht nicht mehr, was RuvoSetup zu Beginn dort vorfand: ein "
                                             "anderes Programm hat es während der Aktualisierung ersetzt oder "
                                             "entfernt. Was dort jetzt steht, bleibt, wie es ist."));
    if (!kopie.NameNenntSie())
        return ablehnen(QStringLiteral("Kopie der neuen Datei wurde während der Aktualisierung ersetzt"),
                        QStringLiteral("Die Kopie der neuen Datei '") + ordner + QLatin1Char('/')
                            + QFile::decodeName(kopie.name())
                            + QStringLiteral("' wurde während der Aktualisierung von einem anderen Programm "
                                             "ersetzt oder entfernt.")
                            + bleibt);
    int nummer = 0;
    if (!lauf.umbenennen(ort.fd, kopie.name(), zielName, nummer))
        return laufzeitfehler(nummer);
    kopie.Behalten();
    OrdnerSichern(ort.fd);

    if (const QString grund = NeueEntfernen(ort.fd, quellName, st); !grund.isEmpty())
        protokoll.ProtokollSchreiben(QStringLiteral("Main: Hinweis - Die neue Datei bleibt liegen: ") + grund, false);
    protokoll.ProtokollSchreiben(QStringLiteral("Main: Update erfolgreich"), false);
    return 0;
}

}  // namespace ruvo
