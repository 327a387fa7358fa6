#include "formats/SicherSchreiben.h"

#include "common/DateiVerschieben.h"
#include "formats/Bytes.h"
#include "formats/JournalEintrag.h"
#include "platform/Verweise.h"
#include "platform/Zwischennamen.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

} // namespace

QString TagsGenannt(const QStringList& tags)
{
    QStringList genannt;
    for (const QString& tag : tags)
        genannt << QStringLiteral("der ") + tag + QStringLiteral("-TAG");
    if (genannt.isEmpty())
        genannt << QStringLiteral("der TAG");
    QString teile = genannt.size() == 1
        ? genannt.first()
        : genannt.mid(0, genannt.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ") + genannt.last();
    teile[0] = teile[0].toUpper();
    return teile;
}

QString TagsNichtGespeichertMeldung(const QStringList& tags, const QString& pfad, const QString& grund)
{
    return TagsGenannt(tags) + QStringLiteral(" der Datei '") + pfad
        + (tags.size() > 1 ? QStringLiteral("' konnten") : QStringLiteral("' konnte"))
        + QStringLiteral(" nicht gespeichert werden.\n") + grund;
}

std::optional<QString> TagNichtGespeichertGrund(const QString& meldung, const QString& tag, const QString& pfad)
{
    const QString anfang = TagsNichtGespeichertMeldung({ tag }, pfad, {});
    if (!meldung.startsWith(anfang))
        return std::nullopt;
    return meldung.mid(anfang.size());
}

QString TagSpeicherFehlerMeldung(const QString& tag, const QString& pfad, const Fehler& f, const QString& hinweis)
{
    const int n = f.nummer;
    if ((n >= 67 && n <= 70) || n == 75 || n == 55)
        return TagsNichtGespeichertMeldung({ tag }, pfad,
            QStringLiteral("Auf die Datei kann nicht zugegriffen werden (Fehler ") + QString::number(n)
                + QStringLiteral(").\n\n") + hinweis);
    return TagsNichtGespeichertMeldung(
        { tag }, pfad, f.beschreibung + QStringLiteral(" (Fehler ") + QString::number(n) + QStringLiteral(")."));
}

QString TagDateiFehltMeldung(const QString& tag, const QString& pfad)
{
    return TagsNichtGespeichertMeldung({ tag }, pfad, QStringLiteral("Die Datei existiert nicht."));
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
    GanzeDatei ganz { QByteArray(qsizetype(std::max<off_t>(st.st_size, 0)), Qt::Uninitialized),
        { DateiFassung::Aus(st), {} } };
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

// Der Ordner der Datei und ihr Name darin, den Verweisen unter dem Namen
// gefolgt (weg; ob das gilt, prüft der Schreiber: FremderVerweis). Alle
// Namen gelten danach über den geöffneten Ordner: was ein anderes Programm
// mit den Pfaden darüber tut, lenkt keinen Schritt um.
struct Ort {
    Fd ordner;
    QByteArray name;
    VerweisWeg weg;
};

// 0 oder errno.
int OrtÖffnen(const QString& pfad, Ort& ort)
{
    ort.weg = VerweiseVerfolgen(pfad);
    if (ort.weg.fehler)
        return ort.weg.fehler;
    const OrdnerUndName teile = OrdnerUndNameVon(ort.weg.ziel);
    ort.name = teile.name;
    ort.ordner.fd = ::open(teile.ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return ort.ordner.fd >= 0 ? 0 : errno;
}

// Ein Verweis, dem nicht gefolgt wird: beide bleiben.
SicherSchreibenErgebnis FremderVerweisErgebnis(const VerweisWeg& weg, const VerweisWeg::Glied& fremd)
{
    SicherSchreibenErgebnis e { {}, SicherSchreibenSchritt::FremderVerweis, {} };
    e.verweis = FremderVerweisText(weg, fremd);
    return e;
}

// Der Stamm der Zwischennamen zu einem Namen: name + "-neu-".
QByteArray Stamm(const QByteArray& name)
{
    return name + zwischenEndung + '-';
}

// Gibt der Zwischendatei nach, was das Original hat (ErsetzteDateiÜbernehmen):
// gelesen aus der Datei selbst, die der Name eben nannte, nie aus etwas, das
// ihn inzwischen trägt (eine Pipe zu öffnen hätte Folgen, ein Verweis gäbe
// die Rechte seines Ziels). Steht dort eine andere oder lässt sich das
// Original nicht lesen, bekommt sie nur Besitzer, Gruppe und Rechte des
// Originals, wie lstat sie sah. 0 oder errno, wenn sich die Rechte nicht
// setzen ließen.
int OriginalÜbernehmen(int ordner, const QByteArray& name, const struct stat& original, int nach)
{
    const Fd von(::openat(ordner, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (von.fd >= 0 && ::fstat(von.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == original.st_dev
        && st.st_ino == original.st_ino)
        return ErsetzteDateiÜbernehmen(von.fd, nach);
    return BesitzUndRechteÜbernehmen(nach, original);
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
        if (DateiFassung::Aus(st) != gelesen)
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

QString ZwischenPfadBilden(const QString& pfad)
{
    const QByteArray ganz = QFile::encodeName(pfad);
    const qsizetype schnitt = ganz.lastIndexOf('/');
    return QFile::decodeName(ganz.left(schnitt + 1) + ZwischennameBilden(Stamm(ganz.mid(schnitt + 1))));
}

SicherSchreibenErgebnis DateiSicherErsetzen(
    const QString& pfad, QByteArrayView inhalt, const DateiKennung& gelesen, const ErsetzenHalt& halt)
{
    Ort ort;
    if (const int e = OrtÖffnen(pfad, ort))
        return e == ENOENT ? NichtMehrGelesen() : Gescheitert(e, SicherSchreibenSchritt::Schreiben);
    const int ordner = ort.ordner.fd;
    // Besitzer, Gruppe, Rechte, ACL und Attribute des Originals, der
    // gewöhnlichen Datei unter dem Namen selbst; ohne sie die üblichen Rechte.
    if (halt.vorBlick)
        halt.vorBlick();
    struct stat original {};
    if (::fstatat(ordner, ort.name.constData(), &original, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        return NichtMehrGelesen();
    const bool mitOriginal = S_ISREG(original.st_mode);
    // Durch einen fremden Verweis entsteht nichts, auch daneben nicht. Geprüft
    // wird, was im geöffneten Ordner unter dem Namen steht; ersetzt wird
    // später nur, was dort dann noch steht und das Gelesene ist (dieselbe
    // Datei in derselben Fassung: jedes Umbenennen oder Ändern ihres
    // Besitzers gäbe ihr eine neue Statuszeit).
    if (const VerweisWeg::Glied* fremd = FremderVerweis(ort.weg, ordner, ort.name))
        return FremderVerweisErgebnis(ort.weg, *fremd);
    // Was keine gewöhnliche Datei ist, bleibt, und nichts entsteht daneben.
    if (const QString art = NichtErsetzbar(ordner, ort.name.constData()); !art.isEmpty())
        return KeineDatei(art);

    // Die Reste eines abgebrochenen Speicherns derselben Datei, die niemand
    // mehr hält; die eines laufenden und alles, was nicht uns gehört, bleiben.
    ZwischenresteEntfernen(ordner, Stamm(ort.name));
    Zwischendatei z;
    if (const int e = ZwischendateiAnlegen(ordner, Stamm(ort.name), 0600, z))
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
    errno = 0;
    const int rechteFehler = mitOriginal ? OriginalÜbernehmen(ordner, ort.name, original, z.fd)
                                         : (::fchmod(z.fd, 0666 & ~0022) == 0 ? 0 : errno);
    if (rechteFehler != 0)
        return aufgeben(Gescheitert(rechteFehler, SicherSchreibenSchritt::Schreiben));
    struct stat neu {};
    if (::fsync(z.fd) != 0 || ::fstat(z.fd, &neu) != 0)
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
