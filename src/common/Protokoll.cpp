#include "Protokoll.h"

#include "common/DateiVerschieben.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "platform/System.h"
#include "platform/UiPort.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static QString LogPfad(const Programm& p)
{
    const QString ordner = p.schreibOrdner();
    // Ohne Ordner wäre es "/log.txt" in der Wurzel des Systems.
    return ordner.isEmpty() ? QString() : ordner + QStringLiteral("/log.txt");
}

static void FehlerMelden(Programm& p, const QString& text)
{
    p.ui.Meldung(QStringLiteral("Eine Protokolldatei konnte nicht erstellt werden.\n") + text,
                 MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
}

static void FehlerMelden(Programm& p, int errnoWert, int ersatzNummer)
{
    const Fehler fehler = FehlerAusErrno(errnoWert, ersatzNummer);
    FehlerMelden(p, fehler.beschreibung + QStringLiteral(" (Fehler ") + QString::number(fehler.nummer)
                        + QStringLiteral(")."));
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
            + Dateiart(st.st_mode, QStringLiteral("etwas anderes"));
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
    Fd datei(::open(name.constData(), art | O_APPEND | O_NOFOLLOW));
    if (datei.fd < 0)
        return -1;
    struct stat dort {};
    if (::fstat(datei.fd, &dort) != 0 || dort.st_dev != st.st_dev || dort.st_ino != st.st_ino) {
        errno = EEXIST;
        return -1;
    }
    if (neu && ::ftruncate(datei.fd, 0) != 0)
        return -1;
    return datei.lösen();
}

// Öffnet das Protokoll pfad zum Schreiben: neu beginnt es leer, sonst hängt
// es an. Geschrieben wird nur in eine gewöhnliche Datei mit genau einem
// Namen, die dem Benutzer gehört, unter dem das Programm läuft. Ein Verweis
// (auch ein fester auf die Datei eines anderen, als root mit dem Datenordner
// eines Benutzers), eine Pipe, ein Gerät oder die Datei eines anderen bleibt,
// wie sie ist: -1, und fremd sagt, was dort steht. Entschieden wird an dem,
// was unter dem Namen selbst steht, geöffnet ohne ihm zu folgen und ohne
// etwas anderes als den Eintrag zu öffnen (O_PATH); geschrieben wird dann
// über genau diesen Eintrag (/proc/self/fd), also nie in etwas, das
// inzwischen an seine Stelle trat. Beginnt das Protokoll neu, wird die Datei
// über denselben Eintrag geleert und privat, statt sie zu löschen: das
// Löschen ginge über den Namen. Fehlt die Datei, entsteht sie neu, nur für
// den Benutzer (O_EXCL: nie über etwas, das eben dort erschien). Sonst -1
// mit errno.
int ProtokollÖffnen(const QString& pfad, bool neu, QString& fremd)
{
    const QByteArray name = QFile::encodeName(pfad);
    // Erscheint zwischen dem Blick und dem Anlegen etwas unter dem Namen, wird
    // noch einmal geschaut, nicht öfter.
    for (int versuch = 0; versuch < 2; ++versuch) {
        const Fd eintrag(::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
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
        if (!fremd.isEmpty()) {
            errno = EPERM;
            return -1;
        }
        // Ein altes Protokoll ohne Schreibrecht (oder eines, das andere lesen
        // durften) wird privat und beschreibbar; es gehört ja dem Benutzer.
        // Ein Dateisystem ohne Unix-Rechte lehnt das ab: dann entscheidet das
        // Öffnen.
        if (neu)
            (void)RechteÜberDeskriptorSetzen(eintrag.fd, 0600);
        return GeprüftÖffnen(name, eintrag.fd, st, neu);
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool ProtokollSchreiben(Programm& p, const QString& text, bool init)
{
    const QString pfad = LogPfad(p);
    if (pfad.isEmpty()) {
        if (init)
            FehlerMelden(p, 0, 76);
        return false;
    }
    // Auf einem Medium, das fehlt, entstünde das Protokoll unter seinem Platz.
    if (const int e = ZielLaufwerkPrüfen(PfadZurückgeben(pfad))) {
        if (init)
            FehlerMelden(p, e, 68);
        return false;
    }
    if (!init && p.protokoll.ProtokollStatus <= 0)
        return false;

    // Jede Zeile öffnet und schließt die Datei, damit sie nach jedem Aufruf
    // vollständig auf der Platte steht, auch wenn das Programm danach abstürzt.
    // Steht unter dem Namen etwas anderes als ein Protokoll des Benutzers,
    // entfällt die Zeile; beim Beginn sagt es die Meldung, und das Protokoll
    // bleibt für diesen Lauf aus.
    QString fremd;
    errno = 0;
    const Fd datei(ProtokollÖffnen(pfad, init, fremd));
    if (datei.fd < 0) {
        if (init && !fremd.isEmpty())
            FehlerMelden(p, fremd + QStringLiteral(" (Fehler 75).\n\nWas dort steht, bleibt unverändert; in diesem "
                                                   "Lauf wird kein Protokoll geschrieben."));
        else if (init)
            FehlerMelden(p, errno, 75);
        return false;
    }
    if (init)
        p.protokoll.ProtokollStatus = 1;
    const QByteArray zeile = text.toUtf8() + QByteArrayLiteral("\r\n");
    errno = 0;
    if (!AllesSchreiben(datei.fd, zeile)) {
        if (init)
            FehlerMelden(p, errno, 57);
        return false;
    }
    return true;
}

void ProtokollEinrichten(Programm& p)
{
    // Der Schalter zählt neben dem Programm oder im Datenordner, wo auch das
    // Protokoll entsteht (ein installiertes Programm liegt schreibgeschützt).
    const bool imProgrammordner = DateiExistiert(p.programmOrdner + QStringLiteral("/log.me"));
    if (!imProgrammordner
        && (p.datenOrdner.isEmpty() || !DateiExistiert(p.datenOrdner + QStringLiteral("/log.me")))) {
        p.protokoll.ProtokollStatus = -1;
        return;
    }
    // Der Hinweis nennt den Ordner, in dem das Protokoll wirklich entsteht.
    p.ui.Meldung(QStringLiteral("Es wurde eine Datei mit dem Namen 'log.me' im ")
                     + (imProgrammordner ? QStringLiteral("Programm-Ordner") : QStringLiteral("Daten-Ordner"))
                     + QStringLiteral(" gefunden.\n\nProgramm-Aktionen werden nun in der Protokolldatei 'log.txt' "
                                      "im Ordner '")
                     + p.schreibOrdner()
                     + QStringLiteral("' gespeichert.\nVersenden Sie diese Datei bei Fehlern zusammen mit einer "
                                      "Fehler-Beschreibung an den Programm-Autor."),
                 MeldungsSymbol::Information, MeldungsKnöpfe::Ok);

    const AnwendungsInfo& a = p.anwendung;
    ProtokollSchreiben(p, a.titel + QStringLiteral("-Protokolldatei vom ") + JetztText(p.uhr) + QStringLiteral("\r\n"), true);
    ProtokollSchreiben(p, QStringLiteral("Es folgen System-Informationen..."), false);
    ProtokollSchreiben(p, QStringLiteral("Betriebssystem: ") + WindowsVersionLesen(), false);
    ProtokollSchreiben(p, QStringLiteral("Anwendungs-Pfad: ") + p.programmOrdner, false);
    ProtokollSchreiben(p, QStringLiteral("Anwendungs-Parameter: ") + a.parameter, false);
    ProtokollSchreiben(p, QStringLiteral("Anwendungs-Version: %1.%2.%3").arg(a.major).arg(a.minor).arg(a.revision)
                              + QStringLiteral("\r\n"),
                       false);
    ProtokollSchreiben(p, QStringLiteral("Es folgen Aktionen..."), false);
}

QString WindowsVersionLesen()
{
    return BetriebssystemText();
}
