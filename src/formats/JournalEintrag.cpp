#include "formats/JournalEintrag.h"

#include "formats/Bytes.h"
#include "formats/TestHaken.h"
#include "platform/Datentraeger.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace journal {

// Die Form mit dem Beweis über den ganzen gelesenen Bereich und der Kennung
// des Dateisystems; "TBJ2" bewies nur die geänderten Bytes.
const QByteArray eintragKennung = QByteArrayLiteral("TBJ3");
const QByteArray früheEintragKennung = QByteArrayLiteral("TBJ2");

bool BeginntEintrag(QByteArrayView kopf)
{
    return kopf == eintragKennung || kopf == früheEintragKennung;
}

namespace {

constexpr quint64 faktor = 0x9E3779B97F4A7C15ULL;

// Erkennt einen nur zum Teil geschriebenen Eintrag und eine Änderung des
// gelesenen Bereichs; Schutz gegen Absicht braucht es nicht. Jeder Schritt
// ist bei festem Wort umkehrbar: ein anderes Wort (ein anderes Byte) ändert
// die Summe immer. Acht Bytes je Schritt: ein Eintrag hält einen ganzen Tag
// zweimal, und die Prüfsumme läuft bei jedem Speichern.
quint64 Prüfsumme(QByteArrayView daten)
{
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

quint64 BereichSumme(QByteArrayView davor, QByteArrayView dahinter)
{
    return Prüfsumme(davor) * faktor ^ Prüfsumme(dahinter);
}

QByteArray EintragBytes(const Eintrag& e)
{
    QByteArray b = e.früheForm ? früheEintragKennung : eintragKennung;
    b.reserve(b.size() + 128 + e.pfad.size() + e.dateisystem.size() + e.alt.size() + e.neu.size());
    ZahlAnhängen(b, quint64(e.pfad.size()));
    b += e.pfad;
    ZahlAnhängen(b, e.ordnerGerät);
    if (!e.früheForm) {
        ZahlAnhängen(b, quint64(e.dateisystem.size()));
        b += e.dateisystem;
    }
    for (const qint64 n : { e.position, e.alteLänge, e.neueLänge })
        ZahlAnhängen(b, quint64(n));
    if (!e.früheForm) {
        ZahlAnhängen(b, quint64(e.bereichPosition));
        ZahlAnhängen(b, quint64(e.bereichLänge));
        ZahlAnhängen(b, e.bereichSumme);
    }
    ZahlAnhängen(b, quint64(e.alt.size()));
    b += e.alt;
    ZahlAnhängen(b, quint64(e.neu.size()));
    b += e.neu;
    ZahlAnhängen(b, Prüfsumme(b));
    return b;
}

// Hinter dem Eintrag können Bytes eines früheren, längeren stehen: ein Platz
// wird nie gekürzt, damit das Schreiben eines Eintrags keinen Platz neu belegt.
std::optional<Eintrag> EintragLesen(const QByteArray& b, Lesebefund* befund)
{
    Lesebefund ohne = Lesebefund::Gut;
    Lesebefund& ergebnis = befund ? *befund : ohne;
    ergebnis = Lesebefund::Falsch;
    const bool früh = b.startsWith(früheEintragKennung);
    if (!früh && !b.startsWith(eintragKennung))
        return std::nullopt;
    qsizetype pos = eintragKennung.size();
    bool zuKurz = false;
    const auto zahl = [&](quint64& n) {
        if (b.size() - pos < 8) {
            zuKurz = true;
            return false;
        }
        n = KleinEndian64(b, pos);
        pos += 8;
        return true;
    };
    const auto stück = [&](QByteArray& ziel) {
        quint64 n = 0;
        if (!zahl(n))
            return false;
        if (quint64(b.size() - pos) < n) {
            zuKurz = true;
            return false;
        }
        ziel = b.mid(pos, qsizetype(n));
        pos += qsizetype(n);
        return true;
    };
    Eintrag e;
    e.früheForm = früh;
    quint64 position = 0, alteLänge = 0, neueLänge = 0, bereichPosition = 0, bereichLänge = 0, summe = 0;
    const bool gelesen = stück(e.pfad) && zahl(e.ordnerGerät) && (früh || stück(e.dateisystem)) && zahl(position)
        && zahl(alteLänge) && zahl(neueLänge)
        && (früh || (zahl(bereichPosition) && zahl(bereichLänge) && zahl(e.bereichSumme))) && stück(e.alt)
        && stück(e.neu);
    const qsizetype inhalt = pos;
    if (!gelesen || !zahl(summe)) {
        if (zuKurz)
            ergebnis = Lesebefund::Unfertig;
        return std::nullopt;
    }
    if (summe != Prüfsumme(QByteArrayView(b).first(inhalt))) {
        // Die Null eines geleerten Platzes: das Schreiben des Eintrags kam
        // nicht bis zu seiner Prüfsumme.
        if (summe == 0)
            ergebnis = Lesebefund::Unfertig;
        return std::nullopt;
    }
    // Die Zahlen müssen zueinander passen, sonst ist nichts zu beweisen.
    constexpr quint64 grenze = quint64(1) << 62;
    if (e.pfad.isEmpty() || e.dateisystem.size() > größteDateisystemKennung || position > grenze
        || alteLänge > grenze || neueLänge > grenze || bereichPosition > grenze || bereichLänge > grenze)
        return std::nullopt;
    e.position = qint64(position);
    e.alteLänge = qint64(alteLänge);
    e.neueLänge = qint64(neueLänge);
    e.länge = pos;
    const qint64 n = e.neu.size();
    if (e.alteLänge < e.position || e.neueLänge != std::max(e.alteLänge, e.position + n)
        || e.alt.size() != std::min(e.alteLänge, e.position + n) - e.position)
        return std::nullopt;
    if (früh) {
        // Die vorige Form kennt nur die geänderten Bytes.
        e.bereichPosition = e.position;
        e.bereichLänge = e.alt.size();
    } else {
        e.bereichPosition = qint64(bereichPosition);
        e.bereichLänge = qint64(bereichLänge);
        if (e.bereichPosition > e.position || e.bereichPosition + e.bereichLänge < e.position + e.alt.size()
            || e.bereichPosition + e.bereichLänge > e.alteLänge)
            return std::nullopt;
    }
    ergebnis = Lesebefund::Gut;
    return e;
}

namespace {

TestHaken<std::function<QByteArray(quint64)>> dateisystemLeser;
TestHaken<std::function<int(int)>> ordnerSync;
TestHaken<std::function<int(int)>> dateiSperre;
TestHaken<std::chrono::milliseconds> sperreWarten;

} // namespace

// Die Kennung wird bei jedem Schreiben neu gelesen (udev: eine kleine Datei):
// eine gemerkte gälte vielleicht einem Medium, das inzwischen gewechselt ist.
std::optional<OrdnerOrt> OrdnerOrtLesen(const QByteArray& ordner)
{
    struct stat st { };
    if (::stat(ordner.constData(), &st) != 0)
        return std::nullopt;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return std::nullopt;
    }
    OrdnerOrt ort;
    ort.gerät = quint64(st.st_dev);
    const auto leser = dateisystemLeser.lesen();
    ort.dateisystem = leser ? leser(ort.gerät) : DateisystemKennungLesen(ordner, ort.gerät);
    if (ort.dateisystem.size() > größteDateisystemKennung)
        ort.dateisystem.clear();
    return ort;
}

void DateisystemLeserSetzen(std::function<QByteArray(quint64)> leser)
{
    dateisystemLeser.setzen(std::move(leser));
}

void OrdnerSyncSetzen(std::function<int(int)> sync)
{
    ordnerSync.setzen(std::move(sync));
}

bool OrdnerSynchron(int fd)
{
    const auto sync = ordnerSync.lesen();
    const int r = sync ? sync(fd) : ::fsync(fd);
    return r == 0 || errno == EINVAL;
}

void DateiSperreSetzen(std::function<int(int)> sperre)
{
    dateiSperre.setzen(std::move(sperre));
}

void DateiSperreWartenSetzen(std::chrono::milliseconds warten)
{
    sperreWarten.setzen(warten);
}

Sperrausgang MediendateiSperren(int fd, Fehler& fehler)
{
    const auto haken = dateiSperre.lesen();
    const std::chrono::milliseconds gesetzt = sperreWarten.lesen();
    struct flock bereich {};
    bereich.l_type = F_WRLCK;
    bereich.l_whence = SEEK_SET; // l_start und l_len 0: die ganze Datei, auch was sie wächst
    // Ohne zu warten: F_OFD_SETLKW hinge, solange ein anderes Programm die
    // Sperre hält, und nichts ließe es enden.
    const int e = SperreVersuchen(gesetzt > std::chrono::milliseconds::zero() ? gesetzt : mediendateiSperreWarten,
        [&] { return haken ? haken(fd) : ::fcntl(fd, F_OFD_SETLK, &bereich); });
    if (e == 0 || e == EINVAL || OhneSperren(e))
        return Sperrausgang::Gehalten;
    if (e == EWOULDBLOCK)
        return Sperrausgang::Belegt;
    fehler = FehlerAusErrno(e);
    return Sperrausgang::Fehler;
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

namespace {

enum class Befund { Alt, Neu, Gemischt, Fremd };

// Was die Datei hinter fd (Länge länge) im Bereich des Eintrags hält: im
// geänderten Teil jedes Byte alt oder neu (hinter der alten Länge neu oder
// 0), und davor und dahinter im gelesenen Bereich genau, was der Schreiber
// las.
std::optional<Befund> Befinden(int fd, qint64 länge, const Eintrag& e)
{
    if (länge < e.alteLänge || länge > e.neueLänge)
        return Befund::Fremd;
    // Ein Lesen über den Bereich und den geänderten Teil.
    const qint64 teilEnde = std::min(länge, e.position + qint64(e.neu.size()));
    const qint64 bereichEnde = e.bereichPosition + e.bereichLänge;
    const qint64 von = e.bereichPosition;
    const qint64 bis = std::max(teilEnde, bereichEnde);
    QByteArray jetzt(bis - von, Qt::Uninitialized);
    if (!AllesLesenAn(fd, jetzt.data(), jetzt.size(), von))
        return std::nullopt;
    const QByteArrayView teil = QByteArrayView(jetzt).sliced(e.position - von, teilEnde - e.position);
    if (!e.früheForm) {
        const qint64 altEnde = e.position + e.alt.size();
        const QByteArrayView davor = QByteArrayView(jetzt).first(e.position - von);
        const QByteArrayView dahinter = QByteArrayView(jetzt).sliced(altEnde - von, bereichEnde - altEnde);
        if (BereichSumme(davor, dahinter) != e.bereichSumme)
            return Befund::Fremd;
    }
    if (länge == e.neueLänge && teil == e.neu)
        return Befund::Neu;
    if (länge == e.alteLänge && teil == e.alt)
        return Befund::Alt;
    for (qint64 i = 0; i < teil.size(); ++i) {
        const char c = teil[i];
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

NachholAusgang KeineDatei(const Eintrag& e, const QString& art)
{
    return { Nachgeholt::Beiseite, {},
        QStringLiteral("Unter dem Pfad ") + Genannt(e)
            + QStringLiteral(" eines abgebrochenen Speicherns steht jetzt keine Datei, sondern ") + art
            + QStringLiteral("; er bleibt, wie er ist, und sein Eintrag im Journal wird beiseitegelegt") };
}

QString Art(mode_t modus)
{
    return Dateiart(modus, QStringLiteral("etwas anderes"));
}

// Ein anderer Datenträger steckt, wo beim Schreiben der der Datei steckte.
Fehler AndererDatenträger()
{
    return { 68, QStringLiteral("Im Laufwerk steckt ein anderer Datenträger") };
}

// Ob der Ordner der Datei sichtbar auf einem anderen Dateisystem liegt als
// beim Schreiben: beide Kennungen bekannt und verschieden. Nur für eine
// Datei, die da ist; die Gerätenummer zählt hier nicht (dasselbe Medium kann
// beim nächsten Einstecken eine andere bekommen).
bool SichtbarAnderesDateisystem(const Eintrag& e)
{
    if (e.dateisystem.isEmpty())
        return false;
    const std::optional<OrdnerOrt> ort = OrdnerOrtLesen(OrdnerVon(e.pfad));
    return ort && !ort->dateisystem.isEmpty() && ort->dateisystem != e.dateisystem;
}

// Eine fehlende Datei: geht ihr Eintrag, oder liegt sie vielleicht auf einem
// Medium, das gerade fehlt? Nur wenn ihr Ordner da ist, und auf demselben
// Dateisystem wie beim Schreiben (dieselbe Gerätenummer und, wo das
// Dateisystem eine hat, dieselbe Kennung), ist sie wirklich fort.
NachholAusgang Fehlend(const Eintrag& e, int fehlerNummer)
{
    const std::optional<OrdnerOrt> ort = OrdnerOrtLesen(OrdnerVon(e.pfad));
    if (!ort)
        return Offen(e, FehlerAusErrno(fehlerNummer));
    if (ort->gerät != e.ordnerGerät)
        return Offen(e, FehlerAusErrno(fehlerNummer));
    // Ohne lesbare Kennung beim Schreiben zählt die Gerätenummer allein.
    if (!e.dateisystem.isEmpty() && ort->dateisystem != e.dateisystem)
        return Offen(e, AndererDatenträger());
    return { Nachgeholt::Erledigt, {},
        QStringLiteral("Die Datei ") + Genannt(e)
            + QStringLiteral(" eines abgebrochenen Speicherns gibt es nicht mehr; ihr Eintrag im Journal wird "
                             "verworfen") };
}

// Der Datenträger, auf dem der Ordner der Datei jetzt liegt: seine Kennung
// (zwei Sticks aus einem Abbild tragen dieselbe) und seine Gerätenummer.
QString DatenträgerGenannt(const Eintrag& e)
{
    const std::optional<OrdnerOrt> ort = OrdnerOrtLesen(OrdnerVon(e.pfad));
    if (!ort)
        return QStringLiteral("unbekannt");
    const QString gerät = QStringLiteral("Gerät ") + QString::number(major(dev_t(ort->gerät))) + QLatin1Char(':')
        + QString::number(minor(dev_t(ort->gerät)));
    return ort->dateisystem.isEmpty()
        ? QStringLiteral("ohne Kennung, ") + gerät
        : QStringLiteral("Kennung '") + QString::fromUtf8(ort->dateisystem) + QStringLiteral("', ") + gerät;
}

// Die Datei hat schon ihren alten oder ganz ihren neuen Stand: der Eintrag
// ist erledigt. Das Protokoll nennt Datei und Datenträger: auf einem Stick,
// der dieselbe Kennung trägt wie der, auf dem das Schreiben abbrach, geht
// sonst ein Eintrag ohne ein Wort.
NachholAusgang SchonFertig(const Eintrag& e, bool neu)
{
    return { Nachgeholt::Erledigt, {},
        QStringLiteral("Die Datei ") + Genannt(e) + QStringLiteral(" eines abgebrochenen Speicherns hat schon ")
            + (neu ? QStringLiteral("ganz ihren neuen") : QStringLiteral("ihren alten"))
            + QStringLiteral(" Stand (Datenträger: ") + DatenträgerGenannt(e)
            + QStringLiteral("); ihr Eintrag im Journal wird geleert") };
}

} // namespace

NachholAusgang EintragNachholen(const Eintrag& e)
{
    // Verweise wurden vor dem Schreiben aufgelöst: steht jetzt einer unter
    // dem Namen, hat ein anderer ihn gesetzt. Ohne zu warten: eine Pipe unter
    // dem Namen hielte sonst den Start auf.
    constexpr int art = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(e.pfad.constData(), O_RDWR | art);
    int schreibFehler = 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
        // Nur lesen: ist die Datei alt oder ganz neu, ist nichts zu schreiben.
        schreibFehler = errno;
        fd = ::open(e.pfad.constData(), O_RDONLY | art);
    }
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return Fehlend(e, err);
        if (SichtbarAnderesDateisystem(e))
            return Offen(e, AndererDatenträger());
        if (err == ELOOP)
            return Fremd(e);
        if (err == EISDIR)
            return KeineDatei(e, Art(S_IFDIR));
        if (err == ENXIO) {
            struct stat lst { };
            if (::lstat(e.pfad.constData(), &lst) == 0 && !S_ISREG(lst.st_mode))
                return KeineDatei(e, Art(lst.st_mode));
        }
        return Offen(e, FehlerAusErrno(err));
    }
    const Fd datei(fd);
    if (SichtbarAnderesDateisystem(e))
        return Offen(e, AndererDatenträger());
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Offen(e, FehlerAusErrno(errno));
    if (!S_ISREG(st.st_mode))
        return KeineDatei(e, Art(st.st_mode));
    const std::optional<Befund> befund = Befinden(fd, qint64(st.st_size), e);
    if (!befund)
        return Offen(e, FehlerAusErrno(errno, 57));
    switch (*befund) {
    case Befund::Alt:
    case Befund::Neu:
        return SchonFertig(e, *befund == Befund::Neu);
    case Befund::Fremd:
        return Fremd(e);
    case Befund::Gemischt:
        break;
    }
    if (schreibFehler)
        return Offen(e, FehlerAusErrno(schreibFehler));
    if (!Zurücknehmen(fd, e))
        return Offen(e, FehlerAusErrno(errno, 57));
    // Bewiesen ist der Bereich, den das Schreiben las; was ein anderes
    // Programm außerhalb davon änderte, bleibt daneben stehen. Darum heißt es
    // nicht, die Datei habe ihren alten Stand.
    return { Nachgeholt::Erledigt, {},
        QStringLiteral("Der abgebrochene Teil eines Speicherns der Datei ") + Genannt(e)
            + QStringLiteral(" wurde zurückgenommen: die Bytes, die es schrieb, sind wieder die alten")
            + (e.früheForm ? QStringLiteral(" (Eintrag der vorigen Form, bewiesen nur über diese Bytes)")
                           : QString()) };
}

} // namespace journal
