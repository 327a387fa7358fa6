#include "MedienBenutzer.h"

#include "Einhaengetabelle.h"
#include "Laufwerke.h"
#include "System.h"

#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

std::optional<Benutzerbestand>& Testbenutzer()
{
    static std::optional<Benutzerbestand> benutzer;
    return benutzer;
}

// Die uid zu einem Namen aus der Benutzerdatenbank des Systems.
std::optional<quint32> UidDesSystems(const QString& name)
{
    const QByteArray n = QFile::encodeName(name);
    const long vorschlag = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> puffer(size_t(vorschlag > 0 ? vorschlag : 16384));
    passwd eintrag {};
    passwd* treffer = nullptr;
    int r;
    while ((r = ::getpwnam_r(n.constData(), &eintrag, puffer.data(), puffer.size(), &treffer)) == ERANGE
           && puffer.size() < (size_t(1) << 20))
        puffer.resize(puffer.size() * 2);
    if (r != 0 || !treffer)
        return std::nullopt;
    return quint32(treffer->pw_uid);
}

// Die uids, die das System an Menschen vergibt, die sich anmelden: UID_MIN
// bis UID_MAX aus login.defs, ohne Datei oder Zeile 1000 bis 60000 wie bei
// useradd. Zeilen "NAME WERT"; "#" beginnt einen Kommentar; ein Wert, der
// keine Zahl ist, gilt nicht.
struct Anmeldebereich {
    quint32 von = 1000;
    quint32 bis = 60000;
};

Anmeldebereich AnmeldebereichLesen(const QString& pfad)
{
    Anmeldebereich bereich;
    QFile datei(pfad);
    // Nur eine gewöhnliche Datei, ohne Warten geöffnet: auf eine Leitung ohne
    // Schreiber wartete das Öffnen.
    Fehler fehler;
    if (pfad.isEmpty() || !DateiZumLesenÖffnen(datei, fehler))
        return bereich;
    // Die Datei des Systems hat wenige KiB; mehr als das liest niemand.
    const QByteArray text = datei.read(qint64(1) << 20);
    for (const QByteArray& roh : text.split('\n')) {
        const QByteArray zeile = roh.simplified();
        if (zeile.isEmpty() || zeile.startsWith('#'))
            continue;
        const QList<QByteArray> teile = zeile.split(' ');
        bool zahl = false;
        const quint32 wert = teile.size() >= 2 ? QString::fromLatin1(teile[1]).toUInt(&zahl, 0) : 0;
        if (!zahl)
            continue;
        if (teile[0] == "UID_MIN")
            bereich.von = wert;
        else if (teile[0] == "UID_MAX")
            bereich.bis = wert;
    }
    return bereich;
}

// Hat der Benutzer mit dieser uid einen Ordner unter /media, der die Plätze
// seiner Medien hält? Den legt der Desktop nur für den an, der angemeldet
// ist: den laufenden Benutzer oder einen, der sich anmelden kann. Konten
// des Systems ("backup", "games", "mail", "nobody" …) heißen wie die
// Bezeichnung eines Sticks, haben aber keinen.
bool HatOrdnerUnterMedia(
    std::optional<quint32> uid, std::optional<quint32> laufend, const QString& anmeldeVorgaben)
{
    if (!uid)
        return false;
    if (uid == laufend)
        return true;
    const Anmeldebereich bereich = AnmeldebereichLesen(anmeldeVorgaben);
    return *uid >= bereich.von && *uid <= bereich.bis;
}

} // namespace

bool IstBenutzer(const QString& name)
{
    if (const std::optional<Benutzerbestand>& test = Testbenutzer()) {
        const auto uid = test->uids.constFind(name);
        if (uid == test->uids.cend())
            return false;
        return HatOrdnerUnterMedia(*uid, test->laufend, test->anmeldeVorgaben);
    }
    return BenutzerBehalten(name, [&] {
        return HatOrdnerUnterMedia(UidDesSystems(name), quint32(::getuid()), QStringLiteral("/etc/login.defs"));
    });
}

void WechselmedienBenutzerSetzen(const std::optional<Benutzerbestand>& benutzer)
{
    Testbenutzer() = benutzer;
}
