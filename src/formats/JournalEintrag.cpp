#include "formats/JournalEintrag.h"

#include "formats/Bytes.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace journal {

const QByteArray eintragKennung = QByteArrayLiteral("TBJ2");

namespace {

// Erkennt einen nur zum Teil geschriebenen Eintrag; Schutz gegen Absicht
// braucht es nicht. Acht Bytes je Schritt: ein Eintrag hält einen ganzen Tag
// zweimal, und die Prüfsumme läuft bei jedem Speichern.
quint64 Prüfsumme(QByteArrayView daten)
{
    constexpr quint64 faktor = 0x9E3779B97F4A7C15ULL;
    quint64 h = 1469598103934665603ULL ^ quint64(daten.size());
    qsizetype i = 0;
    for (; i + 8 <= daten.size(); i += 8) {
        quint64 wort = 0;
        std::memcpy(&wort, daten.data() + i, 8);
        h = (h ^ wort) * faktor;
        h ^= h >> 31;
    }
    for (; i < daten.size(); ++i)
        h = (h ^ quint8(daten[i])) * faktor;
    return h ^ (h >> 29);
}

void ZahlAnhängen(QByteArray& b, quint64 n)
{
    for (int i = 0; i < 8; ++i)
        b += char(n >> (8 * i) & 0xFF);
}

} // namespace

QByteArray EintragBytes(const Eintrag& e)
{
    QByteArray b = eintragKennung;
    b.reserve(b.size() + 64 + e.pfad.size() + e.alt.size() + e.neu.size());
    ZahlAnhängen(b, quint64(e.pfad.size()));
    b += e.pfad;
    for (const quint64 n : { e.ordnerGerät, quint64(e.position), quint64(e.alteLänge), quint64(e.neueLänge) })
        ZahlAnhängen(b, n);
    ZahlAnhängen(b, quint64(e.alt.size()));
    b += e.alt;
    ZahlAnhängen(b, quint64(e.neu.size()));
    b += e.neu;
    ZahlAnhängen(b, Prüfsumme(b));
    return b;
}

// nullopt, wenn der Eintrag unvollständig oder verfälscht ist. Hinter ihm
// können Bytes eines früheren, längeren stehen: ein Platz wird nie gekürzt,
// damit das Schreiben eines Eintrags keinen Platz neu belegt.
std::optional<Eintrag> EintragLesen(const QByteArray& b)
{
    qsizetype pos = eintragKennung.size();
    const auto zahl = [&](quint64& n) {
        if (b.size() - pos < 8)
            return false;
        n = KleinEndian64(b, pos);
        pos += 8;
        return true;
    };
    const auto stück = [&](QByteArray& ziel) {
        quint64 n = 0;
        if (!zahl(n) || quint64(b.size() - pos) < n)
            return false;
        ziel = b.mid(pos, qsizetype(n));
        pos += qsizetype(n);
        return true;
    };
    if (!b.startsWith(eintragKennung))
        return std::nullopt;
    Eintrag e;
    quint64 position = 0, alteLänge = 0, neueLänge = 0, summe = 0;
    if (!stück(e.pfad) || !zahl(e.ordnerGerät) || !zahl(position) || !zahl(alteLänge) || !zahl(neueLänge)
        || !stück(e.alt) || !stück(e.neu))
        return std::nullopt;
    const qsizetype inhalt = pos;
    if (!zahl(summe) || summe != Prüfsumme(QByteArrayView(b).first(inhalt)))
        return std::nullopt;
    // Die Zahlen müssen zueinander passen, sonst ist nichts zu beweisen.
    constexpr quint64 grenze = quint64(1) << 62;
    if (e.pfad.isEmpty() || position > grenze || alteLänge > grenze || neueLänge > grenze)
        return std::nullopt;
    e.position = qint64(position);
    e.alteLänge = qint64(alteLänge);
    e.neueLänge = qint64(neueLänge);
    e.länge = pos;
    const qint64 n = e.neu.size();
    if (e.alteLänge < e.position || e.neueLänge != std::max(e.alteLänge, e.position + n)
        || e.alt.size() != std::min(e.alteLänge, e.position + n) - e.position)
        return std::nullopt;
    return e;
}

QByteArray OrdnerVon(const QByteArray& pfad)
{
    const qsizetype i = pfad.lastIndexOf('/');
    return i <= 0 ? QByteArray("/") : pfad.left(i);
}

// Stellt den alten Stand her: alte Bytes zurück, alte Länge, auf die Platte.
bool Zurücknehmen(int fd, const Eintrag& e)
{
    return AllesSchreibenAn(fd, e.alt.constData(), e.alt.size(), e.position) && ::ftruncate(fd, off_t(e.alteLänge)) == 0
        && ::fdatasync(fd) == 0;
}


QString FehlerText(const Fehler& f)
{
    return f.beschreibung + QStringLiteral(" (Fehler ") + QString::number(f.nummer) + QLatin1Char(')');
}

namespace {

enum class Befund { Alt, Neu, Gemischt, Fremd };

// Was die Datei hinter fd (Länge länge) im Bereich des Eintrags hält.
std::optional<Befund> Befinden(int fd, qint64 länge, const Eintrag& e)
{
    if (länge < e.alteLänge || länge > e.neueLänge)
        return Befund::Fremd;
    const qint64 ende = std::min(länge, e.position + qint64(e.neu.size()));
    QByteArray jetzt(ende - e.position, Qt::Uninitialized);
    if (!AllesLesenAn(fd, jetzt.data(), jetzt.size(), e.position))
        return std::nullopt;
    if (länge == e.neueLänge && jetzt == e.neu)
        return Befund::Neu;
    if (länge == e.alteLänge && jetzt == e.alt)
        return Befund::Alt;
    for (qint64 i = 0; i < jetzt.size(); ++i) {
        const char c = jetzt[i];
        const bool erlaubt = e.position + i < e.alteLänge ? c == e.alt[i] || c == e.neu[i] : c == e.neu[i] || c == 0;
        if (!erlaubt)
            return Befund::Fremd;
    }
    return Befund::Gemischt;
}

QString Genannt(const Eintrag& e)
{
    return QStringLiteral("'") + QFile::decodeName(e.pfad) + QStringLiteral("'");
}

NachholAusgang Offen(const Eintrag& e, const Fehler& grund)
{
    return { Nachgeholt::Offen, grund,
        QStringLiteral("Fehler - Das abgebrochene Speichern der Datei ") + Genannt(e)
            + QStringLiteral(" konnte nicht nachgeholt werden: ") + FehlerText(grund) };
}

NachholAusgang Fremd(const Eintrag& e)
{
    return { Nachgeholt::Beiseite, {},
        QStringLiteral("Die Datei ") + Genannt(e)
            + QStringLiteral(" wurde nach einem abgebrochenen Speichern von einem anderen Programm geändert und "
                             "bleibt, wie sie ist; ihr Eintrag im Journal wird beiseitegelegt") };
}

// Eine fehlende Datei: geht ihr Eintrag, oder liegt sie vielleicht auf einem
// Medium, das gerade fehlt? Nur wenn ihr Ordner da ist, und auf demselben
// Dateisystem wie beim Schreiben, ist sie wirklich fort.
NachholAusgang Fehlend(const Eintrag& e, int fehlerNummer)
{
    struct stat ost {};
    const QByteArray ordner = OrdnerVon(e.pfad);
    if (::stat(ordner.constData(), &ost) == 0 && S_ISDIR(ost.st_mode) && quint64(ost.st_dev) == e.ordnerGerät)
        return { Nachgeholt::Erledigt, {},
            QStringLiteral("Die Datei ") + Genannt(e)
                + QStringLiteral(" eines abgebrochenen Speicherns gibt es nicht mehr; ihr Eintrag im Journal wird "
                                 "verworfen") };
    return Offen(e, FehlerAusErrno(fehlerNummer));
}

} // namespace

NachholAusgang EintragNachholen(const Eintrag& e)
{
    // Verweise wurden vor dem Schreiben aufgelöst: steht jetzt einer unter
    // dem Namen, hat ein anderer ihn gesetzt.
    int fd = ::open(e.pfad.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    int schreibFehler = 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
        // Nur lesen: ist die Datei alt oder ganz neu, ist nichts zu schreiben.
        schreibFehler = errno;
        fd = ::open(e.pfad.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return Fehlend(e, err);
        if (err == ELOOP)
            return Fremd(e);
        return Offen(e, FehlerAusErrno(err));
    }
    const Fd datei(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Offen(e, FehlerAusErrno(errno));
    if (!S_ISREG(st.st_mode))
        return Fremd(e);
    const std::optional<Befund> befund = Befinden(fd, qint64(st.st_size), e);
    if (!befund)
        return Offen(e, FehlerAusErrno(errno, 57));
    switch (*befund) {
    case Befund::Alt:
    case Befund::Neu:
        return {};
    case Befund::Fremd:
        return Fremd(e);
    case Befund::Gemischt:
        break;
    }
    if (schreibFehler)
        return Offen(e, FehlerAusErrno(schreibFehler));
    if (!Zurücknehmen(fd, e))
        return Offen(e, FehlerAusErrno(errno, 57));
    return { Nachgeholt::Erledigt, {},
        QStringLiteral("Das abgebrochene Speichern der Datei ") + Genannt(e)
            + QStringLiteral(" wurde zurückgenommen; sie hat ihren alten Stand") };
}

} // namespace journal
