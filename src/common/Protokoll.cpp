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

static void FehlerMelden(Programm& p, int errnoWert, int ersatzNummer)
{
    Fehler fehler = FehlerAusErrno(errnoWert, ersatzNummer);
    p.ui.Meldung(QStringLiteral("Eine Protokolldatei konnte nicht erstellt werden.\n") + fehler.beschreibung
                     + QStringLiteral(" (Fehler ") + QString::number(fehler.nummer) + QStringLiteral(")."),
                 MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
}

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
    if (init) {
        if (DateiExistiert(pfad)) {
            errno = 0;
            if (!DateiLöschen(pfad)) {
                // Ohne errno der Löschung ist es am ehesten ein verweigerter Zugriff.
                FehlerMelden(p, errno, 70);
                return false;
            }
        }
        p.protokoll.ProtokollStatus = 1;
    }
    if (p.protokoll.ProtokollStatus <= 0)
        return false;

    // Jede Zeile öffnet und schließt die Datei, damit sie nach jedem Aufruf
    // vollständig auf der Platte steht, auch wenn das Programm danach abstürzt.
    // Geschrieben wird nur in eine gewöhnliche Datei unter genau diesem Namen:
    // keinem Verweis nach (als root mit dem Datenordner eines Benutzers
    // hängte das Protokoll sonst an eine Datei an, auf die er verweist), in
    // keine Pipe und kein Gerät, und ohne auf eine Pipe ohne Leser zu warten.
    // Sonst entfällt die Zeile. Eine neue Datei liest nur der Benutzer.
    errno = 0;
    const Fd datei(::open(QFile::encodeName(pfad).constData(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (datei.fd < 0) {
        if (init)
            FehlerMelden(p, errno, 75);
        return false;
    }
    if (struct stat st { }; ::fstat(datei.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (init)
            FehlerMelden(p, 0, 75);
        return false;
    }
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
