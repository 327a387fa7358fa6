#include "DateiVerschieben.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "platform/DeutschesFormat.h"
#include "platform/Laufwerke.h"
#include "platform/Orte.h"
#include "platform/System.h"
#include "platform/UiPort.h"
#include "platform/Zwischennamen.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Der Stamm der Namen, unter denen eine Kopie entsteht (Zwischennamen).
constexpr char kopieStamm[] = ".~kopie-";

// Nummer 52 "Dateiname oder -nummer falsch": ein Ziel ohne brauchbaren Namen.
constexpr int fehlerNameFalsch = 52;

Fehler FehlerVon(int errnoWert)
{
    // Ein Fehlschlag ohne errno ist trotzdem einer.
    return FehlerAusErrno(errnoWert != 0 ? errnoWert : EIO);
}

// Der Ordnerteil samt "/" ("" ohne Ordner, "/" für das Wurzelverzeichnis).
QString OrdnerMitTrenner(const QString& pfad)
{
    return pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

// Irgendein Eintrag unter diesem Namen, auch ein Ordner oder ein Verweis ins Leere.
bool EintragExistiert(const QString& pfad)
{
    struct stat st {};
    return !pfad.isEmpty() && ::lstat(QFile::encodeName(pfad).constData(), &st) == 0;
}

// Legt den Ordner Ebene für Ebene an, soweit er fehlt; auf einem Medium, das
// fehlt, keine Ebene. errno des ersten Fehlers, sonst 0.
int OrdnerAnlegen(const QString& ordner)
{
    if (const int e = ZielLaufwerkPrüfen(ordner))
        return e;
    if (OrdnerExistiert(ordner))
        return 0;
    const QString text = ordner + QLatin1Char('/');
    for (qsizetype i = text.indexOf(QLatin1Char('/'), 1); i > 0; i = text.indexOf(QLatin1Char('/'), i + 1)) {
        const QString ebene = text.left(i);
        if (ebene.endsWith(QLatin1Char('/')) || OrdnerExistiert(ebene))
            continue;
        if (::mkdir(QFile::encodeName(ebene).constData(), 0777) != 0) {
            const int e = errno;
            // Inzwischen von anderer Seite angelegt: auch recht.
            if (e == EEXIST && OrdnerExistiert(ebene))
                continue;
            return e;
        }
    }
    return 0;
}

// Der Ordner des Pfads zum Öffnen ("." ohne Ordner).
QByteArray OrdnerZumÖffnen(const QString& pfad)
{
    const QString ordner = OrdnerMitTrenner(pfad);
    return ordner.isEmpty() ? QByteArrayLiteral(".") : QFile::encodeName(ordner);
}

// Fehler, die am Platz oder an der Maschine liegen, nicht am Ziel: ein volles
// Laufwerk, eine Größengrenze, ein Lesefehler, zu wenig Speicher.
bool Mangel(int e)
{
    return e == ENOSPC || e == EDQUOT || e == EFBIG || e == EIO || e == ENOMEM || e == EMFILE || e == ENFILE;
}

// Kopiert quelle nach ziel über eine NeueDatei, mit der Änderungszeit der
// Quelle. Eine neue Datei bekommt die Rechte, die cp ohne -p gibt (die der
// Quelle ohne die umask); ersetzt sie ein Ziel, was das Ziel hatte;
// verschieben: beides, was die Quelle hat, wie ein Umbenennen. ersetzen: ein
// vorhandenes ziel wird erst mit dem fertigen Inhalt ersetzt, sonst nie. Bei
// einem Fehler bleibt kein Rest und das alte Ziel, wie es war; amZiel sagt, ob
// es am Ziel lag; quellArt, was unter dem Namen der Quelle steht, wenn es
// keine gewöhnliche Datei ist. errno, sonst 0.
int DateiKopieren(const QString& quelle, const QString& ziel, bool ersetzen, bool verschieben, bool& amZiel,
    QString& quellArt, Schreibvorgang& vorgang)
{
    amZiel = false;
    // Ohne Warten: an die Stelle der Quelle kann eben eine Pipe getreten sein.
    struct stat st {};
    const Fd ein(OhneWartenÖffnen(quelle, st));
    if (KeineGewöhnlicheDatei(ein.fd, st)) {
        quellArt = Dateiart(st.st_mode, QStringLiteral("keine gewöhnliche Datei"));
        return EINVAL;
    }
    if (ein.fd < 0)
        return errno;
    NeueDatei neu(ziel, vorgang);
    int fehler = neu.Anlegen(verschieben ? 0600 : st.st_mode & 0777);
    if (fehler == 0 && !AllesKopieren(ein.fd, neu.fd()))
        fehler = errno;
    if (fehler == 0) {
        // Dateisysteme ohne Unix-Rechte lehnen fchmod ab; die Datei taugt trotzdem.
        // Verschoben behält die Datei alles, was sie hat, auch die Attribute
        // an ihren Bytes (eine Fähigkeit): es sind dieselben Bytes.
        if (verschieben) {
            (void)VerschobeneDateiÜbernehmen(ein.fd, neu.fd());
            neu.EigeneRechte();
        }
        // Die Zeiten nach dem letzten Schreiben, das setzte sie neu.
        const struct timespec zeiten[2] = {st.st_atim, st.st_mtim};
        (void)::futimens(neu.fd(), zeiten);
        fehler = neu.Übernehmen(ersetzen);
    }
    amZiel = fehler != 0 && neu.AmZielGescheitert();
    return fehler;
}

QString NichtÜberschreibbarText(const QString& ziel)
{
    return QStringLiteral("Die Datei '") + ziel
        + QStringLiteral("' konnte nicht überschrieben werden, da diese nicht gelöscht werden kann.");
}

// Ob der Ersatz nach den Zeiten erlaubt ist: nur ein älteres Ziel wird ersetzt.
bool ZielÄlter(const QString& quelle, const QString& ziel)
{
    QDateTime quellZeit, zielZeit;
    if (!GetFTime(quelle, quellZeit) || !GetFTime(ziel, zielZeit))
        return false;
    return zielZeit < quellZeit;
}

}  // namespace

int ZielLaufwerkPrüfen(const QString& ordner)
{
    return WechselmediumFehlt(ordner) ? ENODEV : 0;
}

void Schreibvorgang::ResteEntfernen(const QString& ordner)
{
    if (geräumt_.contains(ordner))
        return;
    geräumt_.insert(ordner);
    KopierResteEntfernen(ordner);
}

int UmbenennenOhneErsetzen(const QByteArray& von, const QByteArray& nach)
{
    return UmbenennenOhneErsetzen(AT_FDCWD, von.constData(), nach.constData());
}

int UmbenennenOhneErsetzen(int ordner, const char* von, const char* nach)
{
    if (::renameat2(ordner, von, ordner, nach, RENAME_NOREPLACE) == 0)
        return 0;
    const int e = errno;
    if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP)
        return e;
    // Dateisysteme, die das nicht können (etwa manche Netzlaufwerke).
    struct stat st {};
    if (::fstatat(ordner, nach, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(ordner, von, ordner, nach) == 0 ? 0 : errno;
}

NeueDatei::NeueDatei(const QString& ziel) : ziel_(QFile::encodeName(ziel)) {}

NeueDatei::NeueDatei(const QString& ziel, Schreibvorgang& vorgang) : ziel_(QFile::encodeName(ziel)), vorgang_(&vorgang)
{
}

NeueDatei::~NeueDatei()
{
    if (fd_ < 0)
        return;
    // Noch gesperrt entfernt: kein Aufräumer kann sie inzwischen für einen Rest halten.
    ::unlink(vorläufig_.constData());
    ::close(fd_);
}

bool NeueDatei::zielErsetzbar()
{
    keineDatei_ = NichtErsetzbar(QFile::decodeName(ziel_));
    amZiel_ = !keineDatei_.isEmpty();
    return keineDatei_.isEmpty();
}

int NeueDatei::Anlegen(mode_t rechte)
{
    const QString ordner = OrdnerMitTrenner(QFile::decodeName(ziel_));
    const QString wo = ordner.isEmpty() ? QStringLiteral(".") : ordner;
    amZiel_ = false;
    if (const int e = ZielLaufwerkPrüfen(wo))
        return e;
    if (!zielErsetzbar())
        return EEXIST;
    // Was eine Datei ersetzt, die es gibt, bekommt erst beim Übernehmen deren
    // Rechte: bis dahin liest niemand mit, was vielleicht privat war. Nur eine
    // gewöhnliche Datei unter dem Namen selbst gibt ihre Rechte; an die Stelle
    // eines Verweises tritt eine neue Datei.
    if (ErsetzteDateiDa(QFile::decodeName(ziel_)))
        rechte = 0600;
    const Fd dfd(ZwischenordnerÖffnen(QFile::encodeName(wo)));
    if (dfd.fd < 0) {
        const int e = errno;
        amZiel_ = !Mangel(e);
        return e;
    }
    Zwischendatei z;
    if (const int e = ZwischendateiAnlegen(dfd.fd, kopieStamm, rechte, z)) {
        // Eine Sperre, die ein anderer hält, liegt nicht am Ziel.
        amZiel_ = e != EBUSY && !Mangel(e);
        return e;
    }
    fd_ = z.fd;
    vorläufig_ = QFile::encodeName(ordner) + z.name;
    // Erst aufräumen, wenn die eigene Datei gesperrt steht: sie ist dann kein
    // Rest. Ohne Sperren bleiben die Reste; sie ließen sich nicht von einer
    // Kopie unterscheiden, die gerade läuft.
    if (z.gesperrt) {
        if (vorgang_)
            vorgang_->ResteEntfernen(wo);
        else
            KopierResteEntfernen(wo);
    }
    return 0;
}

int NeueDatei::Übernehmen(bool ersetzen)
{
    amZiel_ = false;
    if (fd_ < 0)
        return EBADF;
    // Was die Datei hatte, die ersetzt wird; Dateisysteme ohne Unix-Rechte
    // lehnen ab, die neue taugt trotzdem.
    if (ersetzen && !eigeneRechte_)
        (void)ErsetzteDateiÜbernehmen(QFile::decodeName(ziel_), fd_);
    if (AufPlatteBringen(fd_) != 0)
        return errno ? errno : EIO;
    // Unmittelbar vor dem Umbenennen: ein anderes Programm kann eben eine
    // Pipe oder ein Gerät an die Stelle des Ziels gesetzt haben.
    if (!zielErsetzbar())
        return EEXIST;
    int e = 0;
    if (ersetzen)
        e = ::rename(vorläufig_.constData(), ziel_.constData()) == 0 ? 0 : errno;
    else
        e = UmbenennenOhneErsetzen(vorläufig_, ziel_);
    if (e != 0) {
        amZiel_ = !Mangel(e);
        return e;
    }
    // Auch der neue Name muss auf der Platte stehen, bevor eine Quelle gelöscht wird.
    OrdnerSynchronisieren(QFile::decodeName(OrdnerZumÖffnen(QFile::decodeName(ziel_))));
    ::close(fd_);
    fd_ = -1;
    return 0;
}

int KopierResteEntfernen(const QString& ordner)
{
    const Fd dfd(::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dfd.fd < 0 ? 0 : ZwischenresteEntfernen(dfd.fd, kopieStamm);
}

bool ErsetzenVerwehrt(const QString& pfad)
{
    const QByteArray ordner = OrdnerZumÖffnen(pfad);
    // Fängt auch einen schreibgeschützt eingehängten oder unveränderlichen Ordner.
    if (::access(ordner.constData(), W_OK | X_OK) != 0)
        return true;
    const QByteArray name = QFile::encodeName(pfad);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return false;
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        int merkmale = 0;
        const bool gesperrt =
            fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &merkmale) == 0 && (merkmale & (FS_IMMUTABLE_FL | FS_APPEND_FL));
        if (fd >= 0)
            ::close(fd);
        if (gesperrt)
            return true;
    }
    struct stat os {};
    const uid_t ich = ::geteuid();
    return ::stat(ordner.constData(), &os) == 0 && (os.st_mode & S_ISVTX) && ich != 0 && st.st_uid != ich
        && os.st_uid != ich;
}

bool DerselbeEintrag(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    // Derselbe Knoten auf der Platte, ohne einem Verweis unter dem Namen
    // selbst zu folgen.
    struct stat sa {}, sb {};
    if (::lstat(QFile::encodeName(a).constData(), &sa) != 0 || ::lstat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

bool IstVerweis(const QString& pfad)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Warum ein Verweis nicht über die Datei geht, auf die er zeigt.
QString VerweisAufZielText(const QString& quelle, const QString& ziel, qint16 modus)
{
    QString text = QStringLiteral("Die Datei '") + quelle + QStringLiteral("' kann nicht nach '") + ziel
        + (modus == 1 ? QStringLiteral("' verschoben oder umbenannt werden.\n") : QStringLiteral("' kopiert werden.\n"));
    if (IstVerweis(ziel))
        text += QStringLiteral("'") + quelle + QStringLiteral("' und '") + ziel
            + QStringLiteral("' sind Verweise auf dieselbe Datei.");
    else
        text += QStringLiteral("'") + quelle + QStringLiteral("' ist ein Verweis auf '") + ziel
            + QStringLiteral("'; Quelle und Ziel sind dieselbe Datei.");
    return text + QStringLiteral(" Beide bleiben unverändert.");
}

}  // namespace

bool DieselbeDatei(const QString& a, const QString& b)
{
    // Derselbe Eintrag ist es auch, wo sich einem Verweis nicht folgen lässt
    // (ins Leere).
    if (DerselbeEintrag(a, b))
        return true;
    const std::optional<Ort> ort = OrtVon(a);
    return ort && ort == OrtVon(b);
}

bool VerweisAufZiel(const QString& quelle, const QString& ziel)
{
    return IstVerweis(quelle) && !DerselbeEintrag(quelle, ziel) && DieselbeDatei(quelle, ziel);
}

QString KopierFehlerText(const Programm& p, const QString& quelle, const Fehler& f)
{
    QString text = QStringLiteral("Es ist ein Fehler beim Ändern des Dateinamens '") + quelle
        + QStringLiteral("' aufgetreten.\n");
    const bool zugriff = f.nummer == 55 || (f.nummer >= 67 && f.nummer <= 70) || f.nummer == 75;
    if (zugriff)
        text += QStringLiteral("Auf die Datei kann nicht zugegriffen werden (Fehler ") + QString::number(f.nummer)
            + QStringLiteral(").\n\n") + p.konstanten.DateiFehlerHinweis;
    else
        text += f.beschreibung + QStringLiteral(" (Fehler ") + QString::number(f.nummer) + QStringLiteral(").");
    return text;
}

qint16 DateiVerschieben(Programm& p, const QString& quelle, QString& ziel, qint16 modus, QString& meldung,
                        qint16 überschreiben)
{
    Schreibvorgang eigener;
    return DateiVerschieben(p, quelle, ziel, modus, meldung, überschreiben, eigener);
}

qint16 DateiVerschieben(Programm& p, const QString& quelle, QString& ziel, qint16 modus, QString& meldung,
                        qint16 überschreiben, Schreibvorgang& vorgang)
{
    const QString zielOrdner = PfadZurückgeben(ziel);
    const QString ordnerMitTrenner = OrdnerMitTrenner(ziel);
    meldung.clear();
    // Nach dem Aufruf sagt die Wahl, was der Benutzer in diesem Aufruf
    // antwortete; ein Abbruch von früher gilt nicht für ihn.
    p.VerschiebenWahl = {};

    if (quelle == ziel && modus == 1)
        return -1;
    if (!DateiExistiert(quelle)) {
        meldung = QStringLiteral("Die Datei '") + quelle
            + QStringLiteral("' (Quelldatei) kann nicht verschoben oder umbenannt werden.\nDiese existiert nicht.");
        return 0;
    }

    // Der Name wird vor dem Blick auf ein vorhandenes Ziel bereinigt: geprüft,
    // ersetzt und umbenannt wird der Name, unter dem die Datei landet. Sonst
    // löschte "Ersetzen" eine Datei "Lied?.mp3" und schriebe über "Lied.mp3".
    // Behält die Datei ihren Namen (Kopieren, Verschieben), bleibt er, wie er
    // ist: er ist auf diesem System gültig, auch mit '?' oder ':'.
    const QString zielName = DateinameVonPfad(ziel);
    const QString name = zielName == DateinameVonPfad(quelle) && !zielName.isEmpty() ? zielName : PfadBereinigen(zielName, 0);
    if (name.isEmpty()) {
        meldung = KopierFehlerText(p, quelle, FehlerMitNummer(fehlerNameFalsch));
        return 0;
    }
    ziel = ordnerMitTrenner + name;
    // Ein Ordner, eine Pipe, ein Gerät oder ein Socket unter dem Namen bleibt,
    // wie er ist; gefragt wird nicht, die Meldung nennt ihn.
    if (const QString art = NichtErsetzbar(ziel); !art.isEmpty()) {
        meldung = KeineDateiMeldung(ziel, art);
        return 0;
    }

    const bool gleicherName = DerselbeEintrag(quelle, ziel);
    // Ein Verweis auf die Datei am Ziel träte an ihre Stelle: verschoben zeigte
    // er auf sich selbst, und die Datei wäre weg.
    const bool verweisAufZiel = !gleicherName && VerweisAufZiel(quelle, ziel);
    bool ersetzen = false;
    if (!(gleicherName && modus == 1) && DateiExistiert(ziel)) {
        bool fragen = false;
        switch (überschreiben) {
        case 0: fragen = true; break;
        case 1: return -1;
        case 2: ersetzen = true; break;
        case 3:
        case 4:
            if (ZielÄlter(quelle, ziel))
                ersetzen = true;
            else if (überschreiben == 3)
                fragen = true;
            else
                return -1;
            break;
        default: return 0;
        }

        // Der Verweis bleibt, und die Datei, auf die er zeigt, auch; ersetzt
        // wird nichts, gefragt nicht. Kopiert hält das Ziel die Bytes schon:
        // "immer ersetzen" ist dann erledigt wie bei derselben Datei.
        if (verweisAufZiel && (fragen || ersetzen)) {
            if (ersetzen && modus != 1)
                return -1;
            meldung = VerweisAufZielText(quelle, ziel, modus);
            return 0;
        }
        // Eine Datei, die sich selbst ersetzen sollte, bleibt, wie sie ist:
        // statt "Ersetzen" anzubieten, das die vorhandene Datei (die Quelle
        // selbst) zu löschen verspricht, sagt die Meldung, was ist.
        if (fragen && gleicherName) {
            meldung = QStringLiteral("Die Datei '") + quelle + QStringLiteral("' kann nicht nach '") + ziel
                + QStringLiteral("' kopiert werden.\nQuelle und Ziel sind dieselbe Datei; sie bleibt unverändert.");
            return 0;
        }
        if (fragen) {
            const QString beschreibung = QStringLiteral("Die Datei '") + quelle + QStringLiteral("' (")
                + DateiGrößeText(quelle, -1) + QStringLiteral(" Bytes groß) kann nicht umbenannt werden.\nDie Zieldatei '")
                + ziel + QStringLiteral("' (") + DateiGrößeText(ziel, -1)
                + QStringLiteral(" Bytes groß) existiert bereits.\n\nBenennen Sie die Quelldatei mit der Funktion "
                                 "'Umbenennen' in einen einmaligen Dateinamen um (z.B. 'Datei-0.mp3', "
                                 "'Datei-1.mp3',...) oder wählen Sie 'Abbrechen', um den Kopiervorgang abzubrechen. "
                                 "Mit der Funktion 'Ersetzen' wird die bereits existierende Datei vom Datenträger "
                                 "gelöscht und durch die neue Datei ersetzt.");
            p.VerschiebenWahl = p.ui.VerschiebenDateiExistiert(beschreibung);
            switch (p.VerschiebenWahl) {
            case DateiExistiertWahl::Umbenennen:
                ziel = FortlaufendenDateinamen(ziel, OhneEndung(DateinameVonPfad(ziel)) + QLatin1Char('-'),
                                               QStringLiteral("0"), QString());
                if (ziel.isEmpty()) {
                    meldung = KopierFehlerText(p, quelle, FehlerMitNummer(fehlerNameFalsch));
                    return 0;
                }
                break;
            case DateiExistiertWahl::Ersetzen: ersetzen = true; break;
            case DateiExistiertWahl::Überspringen: return 0;
            default:
                // Der Benutzer hat abgebrochen; fehlgeschlagen ist nichts. Wie
                // beim Überspringen ohne Meldung; die Wahl sagt dem Rufer, dass
                // sein Vorgang hier endet.
                p.VerschiebenWahl = DateiExistiertWahl::Abbrechen;
                return 0;
            }
        }

        if (ersetzen && gleicherName) {
            // Dieselbe Datei: nichts ersetzen, höchstens die Schreibweise ändert sich.
            modus = 1;
            ersetzen = false;
        }
        // Das alte Ziel bleibt, bis die neue Datei an seine Stelle tritt; nur
        // ob das System das erlaubt, wird vorher geprüft.
        if (ersetzen && ErsetzenVerwehrt(ziel)) {
            meldung = NichtÜberschreibbarText(ziel);
            return 0;
        }
    }

    // Auch ein Zielordner, den es gibt, kann der leere Ordner eines Mediums
    // sein, das fehlt: dann scheitert das Anlegen wie an einem fehlenden Laufwerk.
    if (!zielOrdner.isEmpty()) {
        if (const int e = OrdnerAnlegen(zielOrdner)) {
            meldung = KopierFehlerText(p, quelle, FehlerVon(e));
            return 0;
        }
    }

    int fehler = 0;
    bool amZiel = false;
    QString quellArt;
    if (modus == 1) {
        const QByteArray von = QFile::encodeName(quelle);
        const QByteArray nach = QFile::encodeName(ziel);
        // Derselbe Eintrag darf "ersetzt" werden: das ändert nur die Schreibweise.
        // Ersetzen im selben Dateisystem ist ein Umbenennen über das Ziel: es
        // steht in einem Schritt, alt oder neu.
        // Unmittelbar vor dem Umbenennen noch einmal: es ersetzte auch eine
        // Pipe oder ein Gerät, das eben an die Stelle des Ziels kam.
        if (!NichtErsetzbar(ziel).isEmpty())
            fehler = EEXIST;
        // Ebenso: ist die Quelle inzwischen ein Verweis auf das Ziel geworden,
        // ersetzte das Umbenennen die Datei durch ihn.
        else if (ersetzen && VerweisAufZiel(quelle, ziel)) {
            meldung = VerweisAufZielText(quelle, ziel, modus);
            return 0;
        } else if (ersetzen || DerselbeEintrag(quelle, ziel))
            fehler = ::rename(von.constData(), nach.constData()) == 0 ? 0 : errno;
        else
            fehler = UmbenennenOhneErsetzen(von, nach);
        // Ein anderes Dateisystem: kopieren, dann die Quelle löschen.
        if (fehler == EXDEV)
            fehler = DateiKopieren(quelle, ziel, ersetzen, true, amZiel, quellArt, vorgang);
    } else {
        fehler = DateiKopieren(quelle, ziel, ersetzen, false, amZiel, quellArt, vorgang);
    }
    if (fehler != 0) {
        if (!quellArt.isEmpty())
            meldung = KeineDateiLesenMeldung(quelle, quellArt);
        else if (const QString art = NichtErsetzbar(ziel); !art.isEmpty())
            meldung = KeineDateiMeldung(ziel, art);
        else
            meldung = ersetzen && (amZiel || ErsetzenVerwehrt(ziel)) ? NichtÜberschreibbarText(ziel)
                                                                    : KopierFehlerText(p, quelle, FehlerVon(fehler));
        return 0;
    }

    if (!DateiExistiert(ziel))
        return 0;
    // Nur eine Quelle löschen, die nicht selbst das Ziel ist, auch nicht über
    // einen Verweis; ein Fehlschlag
    // ändert das Ergebnis nicht, die Datei liegt ja am Ziel.
    if (modus == 1 && DateiExistiert(quelle) && !DieselbeDatei(quelle, ziel))
        DateiLöschen(quelle);
    return -1;
}

QString FortlaufendenDateinamen(const QString& pfad, const QString& präfix, const QString& zahl,
                                const QString& suffix)
{
    const QString vorne = OrdnerMitTrenner(pfad) + präfix;
    const QString hinten = suffix + DateiEndung(pfad);
    QString nummer = zahl;
    for (int versuch = 0; versuch <= 10000; ++versuch) {
        const QString kandidat = vorne + nummer + hinten;
        // Auch ein Ordner oder ein Verweis belegt den Namen.
        if (!EintragExistiert(kandidat))
            return kandidat;
        const QString nächste = ZahlTextErhöhen(nummer);
        // Ohne Zahl käme immer wieder derselbe belegte Name.
        if (nächste == nummer)
            return {};
        nummer = nächste;
    }
    return {};
}

QString ZahlTextErhöhen(const QString& text)
{
    const std::optional<double> zahl = ZahlLesen(text);
    if (!zahl)
        return {};
    const double gerundet = GeradeRunden(*zahl);
    if (!(gerundet >= std::numeric_limits<qint32>::min()) || !(gerundet < std::numeric_limits<qint32>::max()))
        return {};
    return QString::number(static_cast<qint32>(gerundet) + 1);
}

QString PfadBereinigen(const QString& text, qint16 pfadSchalter)
{
    for (const char* doppelt : {"//", "/\\", "\\\\", "\\/"}) {
        if (text.contains(QLatin1String(doppelt)))
            return {};
    }
    if (pfadSchalter == 0 && (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'))))
        return {};
    if (text.isEmpty())
        return text;

    QString ergebnis;
    ergebnis.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar zeichen = text[i];
        const char16_t c = zeichen.unicode();
        if (c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            continue;
        if (pfadSchalter != -1 && (c == u'/' || c == u'\\' || c == u':'))
            continue;
        // Weg fallen Steuerzeichen außer Rückschritt, Tab, LF und CR, DEL, die
        // C1-Steuerzeichen und halbe Ersatzpaare. Jedes andere Zeichen darf in
        // einem Linux-Namen stehen (die Systemkodierung ist UTF-8): Namen in
        // jeder Schrift bleiben beim Kopieren und Verschieben, wie sie sind.
        const bool steuerzeichen = (c < 32 && !(c >= 8 && c <= 10) && c != 13) || (c >= 0x7F && c <= 0x9F);
        const bool halbesPaar = zeichen.isSurrogate()
            && !(zeichen.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            && !(zeichen.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate());
        const bool erlaubt = !steuerzeichen && !halbesPaar;
        if (erlaubt)
            ergebnis += zeichen;
    }
    return ergebnis;
}

QString DateiGrößeText(const QString& pfad, qint16 gruppiert)
{
    if (!DateiExistiert(pfad))
        return {};
    const qint64 größe = QFileInfo(pfad).size();
    if (gruppiert != -1)
        return QString::number(größe);
    // Das Muster "0,00": Tausenderpunkte und mindestens drei Ziffern.
    return größe < 1000 ? QString::number(größe).rightJustified(3, QLatin1Char('0')) : TausenderText(größe);
}

qint16 OrdnerHatInhalt(const QString& ordner)
{
    if (ordner.isEmpty())
        return 0;
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return it.hasNext() ? -1 : 0;
}

qint16 OrdnerLöschen(const QString& ordner, qint16 mitDateien)
{
    if (ordner.isEmpty())
        return 0;
    if (mitDateien == -1) {
        QDirIterator it(ordner, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            if (!DateiLöschen(it.next()))
                return 0;
        }
    }
    if (OrdnerExistiert(ordner) && ::rmdir(QFile::encodeName(ordner).constData()) != 0)
        return 0;
    return -1;
}

qint16 OrdnerLöschenFragen(Programm& p, const QString& ordner)
{
    if (p.einstellungen.intEinstellungenLeereOrdnerLöschen == 0)
        return -1;
    if (ordner.isEmpty())
        return 0;
    QString mitTrenner = ordner;
    if (!mitTrenner.endsWith(QLatin1Char('/')))
        mitTrenner += QLatin1Char('/');
    if (!OrdnerExistiert(mitTrenner) || OrdnerHatInhalt(mitTrenner))
        return 0;
    const Antwort antwort = p.ui.Meldung(QStringLiteral("Der Ordner '") + mitTrenner
                                             + QStringLiteral("' ist (nun) leer.\nMöchten Sie diesen entfernen?"),
                                         MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
    if (antwort != Antwort::Ja)
        return -1;
    if (OrdnerLöschen(mitTrenner, 0))
        return -1;
    p.ui.Meldung(QStringLiteral("Der Ordner '") + mitTrenner
                     + QStringLiteral("' konnte nicht gelöscht werden.\nMöglicherweise ist dieser schreibgeschützt "
                                      "oder es befinden sich noch (versteckte) Dateien darin."),
                 MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
    return 0;
}

qint16 GetFTime(const QString& pfad, QDateTime& datum)
{
    // Geöffnet wie von jedem Leser: unter dem Namen kann eben eine Pipe stehen.
    const std::optional<struct stat> st = LesbareDateiStand(pfad);
    if (!st)
        return 0;
    const QDateTime zeit
        = QDateTime::fromMSecsSinceEpoch(qint64(st->st_mtim.tv_sec) * 1000 + st->st_mtim.tv_nsec / 1000000)
              .toLocalTime();
    if (!zeit.isValid())
        return 0;
    Systemzeit s;
    s.jahr = static_cast<qint16>(zeit.date().year());
    s.monat = static_cast<qint16>(zeit.date().month());
    s.wochentag = static_cast<qint16>(zeit.date().dayOfWeek() % 7);
    s.tag = static_cast<qint16>(zeit.date().day());
    s.stunde = static_cast<qint16>(zeit.time().hour());
    s.minute = static_cast<qint16>(zeit.time().minute());
    s.sekunde = static_cast<qint16>(zeit.time().second());
    s.millisekunden = static_cast<qint16>(zeit.time().msec());
    datum = SystemzeitZuDatum(s);
    return -1;
}

QDateTime SystemzeitZuDatum(const Systemzeit& zeit)
{
    const QString text = QStringLiteral("%1.%2.%3 %4:%5:%6")
                             .arg(zeit.tag, 2, 10, QLatin1Char('0'))
                             .arg(zeit.monat, 2, 10, QLatin1Char('0'))
                             .arg(zeit.jahr)
                             .arg(zeit.stunde)
                             .arg(zeit.minute, 2, 10, QLatin1Char('0'))
                             .arg(zeit.sekunde, 2, 10, QLatin1Char('0'));
    return DatumZeitLesen(text).value_or(QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)));
}
