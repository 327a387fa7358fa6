#include "formats/SchreibJournal.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "formats/Bytes.h"
#include "formats/JournalEintrag.h"
#include "formats/SicherSchreiben.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace journal;

namespace {

// Die frühere Form: ein einziges Journal mit den alten Bytes und nur einer
// Prüfsumme der neuen; aus ihm lässt sich nicht beweisen, was die Datei ist.
const QByteArray frühereKennung = QByteArrayLiteral("TBJ1");
constexpr char platzVorsilbe[] = "offen-";
constexpr char beiseiteVorsilbe[] = "beiseite-";
constexpr char sperrName[] = "sperre";

struct Platz {
    QByteArray name;
    std::optional<Eintrag> eintrag; // ohne: frei
};

class JournalOrdner {
public:
    // anlegen: fehlt der Ordner, wird er angelegt (und sein Name einmal auf
    // die Platte gebracht); sonst gibt es ohne Ordner nichts zu tun (da()).
    Fehler öffnen(const QString& journal, bool anlegen)
    {
        const QByteArray name = QFile::encodeName(journal);
        ordner_.fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (ordner_.fd >= 0 || errno != ENOENT)
            return ordner_.fd >= 0 ? Fehler() : FehlerAusErrno(errno);
        if (!anlegen)
            return {};
        if (::mkdir(name.constData(), 0700) == 0)
            OrdnerSynchronisieren(QFile::decodeName(OrdnerVon(name)));
        else if (errno != EEXIST)
            return FehlerAusErrno(errno);
        ordner_.fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        return ordner_.fd >= 0 ? Fehler() : FehlerAusErrno(errno);
    }

    // Wer das Journal sperrt, schreibt; ein zweites Programm wartet, bis das
    // erste fertig ist (warten), oder sieht es belegt().
    Fehler sperren(bool warten)
    {
        sperre_.fd = ::openat(ordner_.fd, sperrName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (sperre_.fd < 0)
            return FehlerAusErrno(errno);
        if (::flock(sperre_.fd, LOCK_EX | (warten ? 0 : LOCK_NB)) != 0) {
            if (errno == EWOULDBLOCK && !warten)
                belegt_ = true;
            else if (!OhneSperren(errno))
                return FehlerAusErrno(errno);
        }
        return {};
    }

    // Ob ein Platz einen Eintrag beginnt, ohne Sperre nur an der Kennung
    // gesehen: meist keiner, und dann gibt es nichts nachzuholen.
    bool einträgeDa()
    {
        std::vector<QByteArray> namen;
        if (platzNamen(namen))
            return true;
        for (const QByteArray& n : namen) {
            const Fd fd(::openat(ordner_.fd, n.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            char kennung[4] = {};
            if (fd.fd < 0 || ::pread(fd.fd, kennung, sizeof kennung, 0) != 4
                || QByteArrayView(kennung, 4) == eintragKennung)
                return true;
        }
        return false;
    }

    bool da() const { return ordner_.fd >= 0; }
    bool belegt() const { return belegt_; }

    // Die Plätze nach Nummer; ein angefangener Eintrag (der Abbruch kam, bevor
    // die Datei berührt wurde) wird geleert.
    Fehler plätzeLesen(std::vector<Platz>& plätze)
    {
        plätze.clear();
        std::vector<QByteArray> namen;
        if (const Fehler f = platzNamen(namen))
            return f;
        for (const QByteArray& n : namen) {
            Platz platz { n, {} };
            if (const Fehler f = platzLesen(platz))
                return f;
            plätze.push_back(std::move(platz));
        }
        return {};
    }

    // Legt den Eintrag auf einen freien Platz (oder einen neuen) und bringt ihn
    // auf die Platte, bevor die Datei berührt wird.
    // fd bleibt offen, bis der Eintrag erledigt ist.
    Fehler eintragSchreiben(const std::vector<Platz>& plätze, const QByteArray& bytes, Fd& fd)
    {
        const auto frei = std::find_if(plätze.begin(), plätze.end(), [](const Platz& p) { return !p.eintrag; });
        bool neu = false;
        QByteArray platzName;
        if (frei != plätze.end()) {
            platzName = frei->name;
            fd.fd = ::openat(ordner_.fd, platzName.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        } else {
            const int nummer = plätze.empty() ? 1 : PlatzNummer(plätze.back().name) + 1;
            platzName = QByteArray(platzVorsilbe) + QByteArray::number(nummer);
            fd.fd = ::openat(ordner_.fd, platzName.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            neu = true;
        }
        if (fd.fd < 0)
            return FehlerAusErrno(errno);
        // fdatasync genügt: gebraucht werden Bytes und Länge, nicht die Zeit.
        if (!AllesSchreibenAn(fd.fd, bytes.constData(), bytes.size(), 0) || ::fdatasync(fd.fd) != 0) {
            const int err = errno;
            leeren(fd.fd, bytes.size());
            if (neu)
                ::unlinkat(ordner_.fd, platzName.constData(), 0);
            return FehlerAusErrno(err, 57);
        }
        // Ein neuer Platz: sein Name muss vor dem ersten Byte der Datei sicher sein.
        if (neu)
            ::fsync(ordner_.fd);
        return {};
    }

    // Ein erledigter Eintrag: Kennung und Prüfsumme werden Nullen, der Platz
    // bleibt (so belegt das Leeren nie Platz neu).
    void leeren(const QByteArray& platzName, qint64 länge)
    {
        const Fd fd(::openat(ordner_.fd, platzName.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        if (fd.fd >= 0)
            leeren(fd.fd, länge);
    }
    static void leeren(int fd, qint64 länge)
    {
        static const char nullen[8] = {};
        AllesSchreibenAn(fd, nullen, eintragKennung.size(), 0);
        if (länge >= eintragKennung.size() + 8)
            AllesSchreibenAn(fd, nullen, 8, länge - 8);
    }

    // Ein Eintrag, der nie wieder zurückgespielt wird, aber bleibt.
    QString beiseitelegen(const QByteArray& platzName)
    {
        for (int n = 1; n < 100000; ++n) {
            const QByteArray ziel = QByteArray(beiseiteVorsilbe) + QByteArray::number(n);
            if (::renameat2(ordner_.fd, platzName.constData(), ordner_.fd, ziel.constData(), RENAME_NOREPLACE) == 0) {
                ::fsync(ordner_.fd);
                return QString::fromLatin1(ziel);
            }
            if (errno != EEXIST)
                break;
        }
        return {};
    }

    int fd() const { return ordner_.fd; }

private:
    // Die Namen der Plätze nach Nummer, aus einem Lesen des Ordners.
    Fehler platzNamen(std::vector<QByteArray>& namen)
    {
        namen.clear();
        if (::lseek(ordner_.fd, 0, SEEK_SET) != 0)
            return FehlerAusErrno(errno);
        alignas(8) char puffer[8192];
        for (;;) {
            const ssize_t n = ::getdents64(ordner_.fd, puffer, sizeof puffer);
            if (n < 0)
                return FehlerAusErrno(errno);
            if (n == 0)
                break;
            for (ssize_t i = 0; i < n;) {
                const auto* de = reinterpret_cast<const dirent64*>(puffer + i);
                const QByteArray name(de->d_name);
                if (name.startsWith(platzVorsilbe) && PlatzNummer(name) > 0)
                    namen.push_back(name);
                i += de->d_reclen;
            }
        }
        std::sort(namen.begin(), namen.end(),
            [](const QByteArray& a, const QByteArray& b) { return PlatzNummer(a) < PlatzNummer(b); });
        return {};
    }

    static int PlatzNummer(const QByteArray& name)
    {
        bool ok = false;
        const int n = name.mid(qsizetype(sizeof platzVorsilbe) - 1).toInt(&ok);
        return ok ? n : 0;
    }

    Fehler platzLesen(Platz& platz)
    {
        const Fd fd(::openat(ordner_.fd, platz.name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        if (fd.fd < 0)
            return FehlerAusErrno(errno);
        // Meist ist er leer: dann genügt die Kennung.
        char kennung[4] = {};
        const ssize_t gelesen = ::pread(fd.fd, kennung, sizeof kennung, 0);
        if (gelesen < 0)
            return FehlerAusErrno(errno);
        if (QByteArrayView(kennung, gelesen) != eintragKennung)
            return {};
        struct stat st {};
        if (::fstat(fd.fd, &st) != 0)
            return FehlerAusErrno(errno);
        QByteArray inhalt(qsizetype(st.st_size), Qt::Uninitialized);
        if (!AllesLesenAn(fd.fd, inhalt.data(), inhalt.size(), 0))
            return FehlerAusErrno(errno, 57);
        platz.eintrag = EintragLesen(inhalt);
        if (!platz.eintrag)
            leeren(fd.fd, 0);
        return {};
    }

    Fd ordner_;
    Fd sperre_;
    bool belegt_ = false;
};

// Holt die Einträge nach, für die gilt(eintrag) wahr ist. Der erste Grund
// eines Eintrags, der offen bleibt, kommt zurück.
Fehler EinträgeNachholen(JournalOrdner& j, std::vector<Platz>& plätze,
    const std::function<bool(const Eintrag&)>& gilt, const JournalProtokoll& protokoll)
{
    Fehler erster;
    for (Platz& platz : plätze) {
        if (!platz.eintrag || !gilt(*platz.eintrag))
            continue;
        const NachholAusgang a = EintragNachholen(*platz.eintrag);
        QString zeile = a.zeile;
        switch (a.art) {
        case Nachgeholt::Erledigt:
            j.leeren(platz.name, platz.eintrag->länge);
            platz.eintrag.reset();
            break;
        case Nachgeholt::Beiseite: {
            // Misslingt das Umbenennen, bleibt der Platz belegt, und der
            // nächste Blick kommt zum selben Schluss.
            const QString name = j.beiseitelegen(platz.name);
            zeile += name.isEmpty() ? QStringLiteral(" (misslungen)") : QStringLiteral(" ('") + name + QStringLiteral("')");
            if (!name.isEmpty())
                platz.name.clear();
            break;
        }
        case Nachgeholt::Offen:
            if (!erster)
                erster = a.grund;
            break;
        }
        if (protokoll && !zeile.isEmpty())
            protokoll(zeile);
    }
    // Beiseitegelegte Plätze gibt es nicht mehr.
    std::erase_if(plätze, [](const Platz& p) { return p.name.isEmpty(); });
    return erster;
}

// Der Pfad, den Schreiben und Nachholen öffnen: Verweise einmal aufgelöst.
std::optional<QByteArray> Aufgelöst(const QString& pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    // Der Kern nennt den Pfad einer geöffneten Datei in einem Schritt; realpath
    // fragte jeden Teil des Pfades einzeln.
    const Fd fd(::open(name.constData(), O_PATH | O_CLOEXEC));
    if (fd.fd < 0)
        return std::nullopt;
    char puffer[PATH_MAX];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd.fd);
    const ssize_t n = ::readlink(proc.constData(), puffer, sizeof puffer);
    if (n > 0 && n < ssize_t(sizeof puffer) && puffer[0] == '/')
        return QByteArray(puffer, n);
    char* echt = ::realpath(name.constData(), nullptr);
    if (!echt)
        return std::nullopt;
    QByteArray ergebnis(echt);
    std::free(echt);
    return ergebnis;
}

OrtSchreibenErgebnis Gescheitert(const Fehler& f)
{
    return { OrtSchreibenFehlschlag::Fehler, f };
}

OrtSchreibenErgebnis GescheitertErrno(int e)
{
    return Gescheitert(FehlerAusErrno(e, 57));
}

// bisEnde: die Bytes dürfen über das Dateiende hinaus reichen.
OrtSchreibenErgebnis ÜberschreibenMitJournal(const QString& journal, const QString& pfad, qint64 position,
    QByteArrayView bytes, bool bisEnde, const GelesenerStand& gelesen, const SchreibHalt& halt)
{
    if (journal.isEmpty())
        return Gescheitert(FehlerMitNummer(75));
    const std::optional<QByteArray> ziel = Aufgelöst(pfad);
    if (!ziel)
        return GescheitertErrno(errno);
    JournalOrdner j;
    if (const Fehler f = j.öffnen(journal, true))
        return Gescheitert(f);
    if (const Fehler f = j.sperren(true))
        return Gescheitert(f);
    std::vector<Platz> plätze;
    if (const Fehler f = j.plätzeLesen(plätze))
        return Gescheitert(f);
    // Ein liegengebliebener Eintrag dieser Datei zuerst; bleibt er offen,
    // bleibt auch die Datei, wie sie ist.
    if (const Fehler f = EinträgeNachholen(j, plätze, [&](const Eintrag& e) { return e.pfad == *ziel; }, {}))
        return { OrtSchreibenFehlschlag::Unvollendet, f };

    Fd datei(::open(ziel->constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (datei.fd < 0)
        return GescheitertErrno(errno);
    struct stat st {};
    if (::fstat(datei.fd, &st) != 0)
        return GescheitertErrno(errno);
    if (!S_ISREG(st.st_mode))
        return Gescheitert(FehlerMitNummer(75));
    // Was überschrieben wird, muss noch sein, was gelesen wurde: sonst hat ein
    // anderes Programm die Datei inzwischen geändert.
    const qint64 länge = st.st_size;
    if (länge != gelesen.länge)
        return { OrtSchreibenFehlschlag::Geändert, {} };
    const qint64 n = bytes.size();
    if (position < 0 || position > länge || (!bisEnde && position + n > länge))
        return Gescheitert(FehlerMitNummer(5));
    Eintrag e;
    e.pfad = *ziel;
    e.position = position;
    e.alteLänge = länge;
    e.neueLänge = std::max(länge, position + n);
    e.alt = QByteArray(std::min(länge, position + n) - position, Qt::Uninitialized);
    if (gelesen.bytes.size() != e.alt.size())
        return Gescheitert(FehlerMitNummer(5));
    if (!AllesLesenAn(datei.fd, e.alt.data(), e.alt.size(), position))
        return GescheitertErrno(errno);
    if (e.alt != gelesen.bytes)
        return { OrtSchreibenFehlschlag::Geändert, {} };
    // Geschrieben und ins Journal gelegt wird nur, was sich ändert: gleiche
    // Bytes am Anfang und, wenn die Datei nicht wächst, am Ende bleiben
    // unberührt. So schreibt ein Tag, dessen Länge gleich bleibt, nur wenige
    // Bytes, und das Journal bringt nicht den ganzen Tag zweimal auf die Platte.
    const qint64 altAnzahl = e.alt.size();
    qint64 von = 0;
    while (von < altAnzahl && e.alt[von] == bytes[von])
        ++von;
    qint64 bis = n;
    if (n == altAnzahl)
        while (bis > von && e.alt[bis - 1] == bytes[bis - 1])
            --bis;
    if (von == bis)
        return {};
    e.position = position + von;
    e.alt = e.alt.mid(von, std::min(bis, altAnzahl) - von);
    e.neu = bytes.sliced(von, bis - von).toByteArray();
    struct stat ost {};
    if (::stat(OrdnerVon(*ziel).constData(), &ost) != 0)
        return GescheitertErrno(errno);
    e.ordnerGerät = quint64(ost.st_dev);
    const QByteArray eintrag = EintragBytes(e);
    e.länge = eintrag.size();

    Fd platz;
    if (const Fehler f = j.eintragSchreiben(plätze, eintrag, platz))
        return Gescheitert(f);

    const qint64 anzahl = e.neu.size();
    const qint64 hälfte = anzahl / 2;
    bool geschrieben = AllesSchreibenAn(datei.fd, e.neu.constData(), hälfte, e.position);
    if (geschrieben && halt && halt()) {
        // Wie ein Absturz: die Datei bleibt halb geschrieben, der Eintrag liegt.
        return Gescheitert(FehlerMitNummer(5));
    }
    geschrieben = geschrieben
        && AllesSchreibenAn(datei.fd, e.neu.constData() + hälfte, anzahl - hälfte, e.position + hälfte)
        && ::fdatasync(datei.fd) == 0;
    if (!geschrieben) {
        const int err = errno;
        // Was halb geschrieben wurde, wird zurückgenommen; misslingt das, bleibt
        // der Eintrag für den nächsten Versuch.
        if (Zurücknehmen(datei.fd, e))
            JournalOrdner::leeren(platz.fd, e.länge);
        return GescheitertErrno(err);
    }
    const int zu = ::close(datei.lösen());
    const int err = errno;
    JournalOrdner::leeren(platz.fd, e.länge);
    return zu == 0 ? OrtSchreibenErgebnis() : GescheitertErrno(err);
}

// nurDatei: nur die Einträge dieser Datei; sonst alle.
Fehler Nachholen(const QString& journal, const QString* nurDatei, bool warten, const JournalProtokoll& protokoll)
{
    if (journal.isEmpty())
        return {};
    const auto gescheitert = [&](const Fehler& f) {
        if (protokoll)
            protokoll(QStringLiteral("Fehler - Das Journal '") + journal + QStringLiteral("' ist nicht lesbar: ")
                + FehlerText(f));
        return f;
    };
    JournalOrdner j;
    if (const Fehler f = j.öffnen(journal, false))
        return gescheitert(f);
    // Meist liegt nichts: dann ohne Sperre und ohne den Pfad aufzulösen.
    if (!j.da() || !j.einträgeDa())
        return {};
    // Eine Datei, die es nicht gibt, hat auch keinen Eintrag unter ihrem
    // aufgelösten Pfad, der jetzt nachzuholen wäre.
    std::optional<QByteArray> ziel;
    if (nurDatei && !(ziel = Aufgelöst(*nurDatei)))
        return {};
    if (const Fehler f = j.sperren(warten))
        return gescheitert(f);
    if (j.belegt())
        return {};
    std::vector<Platz> plätze;
    if (const Fehler f = j.plätzeLesen(plätze))
        return gescheitert(f);
    return EinträgeNachholen(
        j, plätze, [&](const Eintrag& e) { return !ziel || e.pfad == *ziel; }, protokoll);
}

JournalProtokoll InsProtokoll(Programm& p)
{
    return [&p](const QString& zeile) {
        ProtokollSchreiben(p, QStringLiteral("SchreibJournalNachholen: ") + zeile + QLatin1Char(' ') + JetztText(p.uhr),
            false);
    };
}

// Ein Journal der früheren Form beweist nicht, was die Datei ist: es wird nie
// zurückgespielt, nur in den Ordner des Journals beiseitegelegt.
void FrüheresJournalBeiseitelegen(Programm& p, const QString& journal)
{
    const QString früher = p.datenOrdner + QStringLiteral("/schreibjournal");
    const QByteArray name = QFile::encodeName(früher);
    const Fd fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.fd < 0)
        return;
    char kennung[4] = {};
    const ssize_t gelesen = ::pread(fd.fd, kennung, sizeof kennung, 0);
    if (QByteArrayView(kennung, std::max<ssize_t>(gelesen, 0)) != frühereKennung) {
        ::unlink(name.constData());
        return;
    }
    JournalOrdner j;
    if (j.öffnen(journal, true))
        return;
    for (int n = 1; n < 100000; ++n) {
        const QByteArray ziel = QByteArray(beiseiteVorsilbe) + "fruehere-form-" + QByteArray::number(n);
        if (::renameat2(AT_FDCWD, name.constData(), j.fd(), ziel.constData(), RENAME_NOREPLACE) == 0) {
            ::fsync(j.fd());
            InsProtokoll(p)(QStringLiteral("Ein Journal der früheren Form wurde nicht zurückgespielt, sondern als '")
                + QString::fromLatin1(ziel) + QStringLiteral("' beiseitegelegt"));
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

} // namespace

QString SchreibJournalPfad(const Programm& p)
{
    const QString ordner = p.schreibOrdner();
    return ordner.isEmpty() ? QString() : ordner + QStringLiteral("/schreibjournal.d");
}

QString OrtSchreibenMeldung(
    const QString& tag, const QString& pfad, const OrtSchreibenErgebnis& e, const QString& hinweis)
{
    switch (e.art) {
    case OrtSchreibenFehlschlag::Keiner:
        return {};
    case OrtSchreibenFehlschlag::Geändert:
        return QStringLiteral("Die Datei '") + pfad
            + QStringLiteral("' wurde inzwischen von einem anderen Programm geändert. Der TAG wurde nicht gespeichert.");
    case OrtSchreibenFehlschlag::Unvollendet:
        return QStringLiteral("Ein abgebrochenes Speichern der Datei '") + pfad
            + QStringLiteral("' konnte noch nicht abgeschlossen werden: ") + FehlerText(e.fehler)
            + QStringLiteral(". Die Datei bleibt unverändert.");
    case OrtSchreibenFehlschlag::Fehler:
        break;
    }
    return TagSpeicherFehlerMeldung(tag, pfad, e.fehler, hinweis);
}

OrtSchreibenErgebnis DateiEndeErsetzen(const QString& journal, const QString& pfad, qint64 position,
    QByteArrayView bytes, const GelesenerStand& gelesen, const SchreibHalt& halt)
{
    return ÜberschreibenMitJournal(journal, pfad, position, bytes, true, gelesen, halt);
}

OrtSchreibenErgebnis DateiBereichÜberschreiben(const QString& journal, const QString& pfad, qint64 position,
    QByteArrayView bytes, const GelesenerStand& gelesen, const SchreibHalt& halt)
{
    return ÜberschreibenMitJournal(journal, pfad, position, bytes, false, gelesen, halt);
}

Fehler SchreibJournalNachholen(const QString& journal, const JournalProtokoll& protokoll)
{
    return Nachholen(journal, nullptr, false, protokoll);
}

Fehler SchreibJournalNachholen(const QString& journal, const QString& pfad, const JournalProtokoll& protokoll)
{
    // Ohne Warten: schreibt gerade ein anderes Programm, holt das Schreiben
    // selbst unter der Sperre nach und vergleicht, was es las.
    return Nachholen(journal, &pfad, false, protokoll);
}

Fehler SchreibJournalNachholen(Programm& p)
{
    const QString journal = SchreibJournalPfad(p);
    if (journal.isEmpty())
        return {};
    FrüheresJournalBeiseitelegen(p, journal);
    return SchreibJournalNachholen(journal, InsProtokoll(p));
}

Fehler SchreibJournalNachholen(Programm& p, const QString& pfad)
{
    return SchreibJournalNachholen(SchreibJournalPfad(p), pfad, InsProtokoll(p));
}

std::optional<GelesenerStand> StandLesen(const QString& pfad, qint64 position, qint64 anzahl, Fehler& fehler)
{
    const LeseDatei datei(pfad);
    if (!datei.offen() || !datei.istDatei()) {
        fehler = datei.offen() ? FehlerMitNummer(75) : datei.fehler();
        return std::nullopt;
    }
    GelesenerStand stand;
    stand.länge = datei.größe();
    const qint64 von = position < 0 ? std::max<qint64>(0, stand.länge + position) : std::min(position, stand.länge);
    const qint64 bis = position < 0 ? stand.länge : std::min(stand.länge, von + std::max<qint64>(anzahl, 0));
    stand.bytes = QByteArray(bis - von, Qt::Uninitialized);
    if (!AllesLesenAn(datei.fd(), stand.bytes.data(), stand.bytes.size(), von)) {
        fehler = FehlerAusErrno(errno, 57);
        return std::nullopt;
    }
    return stand;
}

bool OffenesSchreibenNachholen(Programm& p, const QString& pfad, QString& meldung)
{
    const Fehler f = SchreibJournalNachholen(p, pfad);
    if (f)
        meldung = OrtSchreibenMeldung({}, pfad, { OrtSchreibenFehlschlag::Unvollendet, f }, {});
    return !f;
}
