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
// Plätze werden ohne Verweise zu folgen und ohne zu warten geöffnet: eine
// Pipe unter dem Namen eines Platzes hielte sonst den Start auf.
constexpr int platzÖffnen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

struct Platz {
    QByteArray name;
    std::optional<Eintrag> eintrag; // ohne: frei (oder unbrauchbar)
    // Warum der Platz kein Eintrag sein kann (keine gewöhnliche Datei, nicht
    // zu öffnen oder zu lesen, größer als jeder Eintrag); leer: brauchbar.
    // Er wird nicht gelesen, nicht belegt und beim Nachholen beiseitegelegt
    // (beiseite) oder nur übergangen (ein Mangel des Prozesses, nicht des
    // Platzes).
    QString unbrauchbar;
    bool beiseite = true;
    // Was an Bytes eines Eintrags lag, der keiner ist; Gut: keiner.
    Lesebefund befund = Lesebefund::Gut;
    qint64 größe = 0; // Bytes des Platzes
    bool frei() const { return !eintrag && unbrauchbar.isEmpty(); }
};

// Ein Fehler, der beim Öffnen eines Platzes am Prozess liegt (zu viele offene
// Dateien, kein Speicher), nicht am Platz: der Platz wird nur übergangen.
bool MangelDesProzesses(int err)
{
    return err == EMFILE || err == ENFILE || err == ENOMEM || err == EINTR || err == EAGAIN;
}

// Schreibt Nullen über die ersten länge Bytes eines Platzes.
void NullenSchreiben(int fd, qint64 länge)
{
    static const QByteArray nullen(64 * 1024, '\0');
    for (qint64 pos = 0; pos < länge;) {
        const qint64 n = std::min<qint64>(nullen.size(), länge - pos);
        if (!AllesSchreibenAn(fd, nullen.constData(), n, pos))
            return;
        pos += n;
    }
}

class JournalOrdner {
public:
    // anlegen: fehlt der Ordner, wird er angelegt und sein Name auf die
    // Platte gebracht (misslingt das, geht er wieder, und der Fehler kommt
    // zurück); sonst gibt es ohne Ordner nichts zu tun (da()).
    Fehler öffnen(const QString& journal, bool anlegen)
    {
        const QByteArray name = QFile::encodeName(journal);
        ordner_.fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (ordner_.fd >= 0 || errno != ENOENT)
            return ordner_.fd >= 0 ? Fehler() : FehlerAusErrno(errno);
        if (!anlegen)
            return {};
        if (::mkdir(name.constData(), 0700) == 0) {
            const Fd oben(::open(OrdnerVon(name).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (oben.fd < 0 || !OrdnerSynchron(oben.fd)) {
                const int err = errno;
                ::rmdir(name.constData());
                return FehlerAusErrno(err, 57);
            }
        } else if (errno != EEXIST) {
            return FehlerAusErrno(errno);
        }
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

    // Ob ein Platz etwas zu tun gibt, ohne Sperre nur an der Kennung gesehen:
    // meist keiner, und dann gibt es nichts nachzuholen. Ein Platz, der kein
    // Eintrag sein kann, gibt zu tun (er wird beiseitegelegt).
    bool einträgeDa()
    {
        std::vector<QByteArray> namen;
        if (platzNamen(namen))
            return true;
        for (const QByteArray& n : namen) {
            const Fd fd(::openat(ordner_.fd, n.constData(), O_RDONLY | platzÖffnen));
            struct stat st {};
            char kennung[4] = {};
            if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > größterEintrag
                || ::pread(fd.fd, kennung, sizeof kennung, 0) < 0 || BeginntEintrag(QByteArrayView(kennung, 4)))
                return true;
        }
        return false;
    }

    bool da() const { return ordner_.fd >= 0; }
    bool belegt() const { return belegt_; }

    // Die Plätze nach Nummer. Nur ein Fehler beim Lesen des Ordners kommt
    // zurück; ein Platz, der sich nicht lesen lässt, ist unbrauchbar.
    Fehler plätzeLesen(std::vector<Platz>& plätze)
    {
        plätze.clear();
        std::vector<QByteArray> namen;
        if (const Fehler f = platzNamen(namen))
            return f;
        for (const QByteArray& n : namen) {
            Platz platz;
            platz.name = n;
            if (platzLesen(platz))
                plätze.push_back(std::move(platz));
        }
        return {};
    }

    // Legt den Eintrag auf einen freien Platz (oder einen neuen) und bringt ihn
    // auf die Platte, bevor die Datei berührt wird; einen neuen Platz samt
    // seinem Namen im Ordner. fd bleibt offen, bis der Eintrag erledigt ist.
    Fehler eintragSchreiben(const std::vector<Platz>& plätze, const QByteArray& bytes, Fd& fd)
    {
        const auto frei = PassenderPlatz(plätze, bytes.size());
        bool neu = false;
        QByteArray platzName;
        if (frei != plätze.end()) {
            platzName = frei->name;
            fd.fd = ::openat(ordner_.fd, platzName.constData(), O_RDWR | platzÖffnen);
        } else {
            const int nummer = plätze.empty() ? 1 : PlatzNummer(plätze.back().name) + 1;
            platzName = QByteArray(platzVorsilbe) + QByteArray::number(nummer);
            fd.fd = ::openat(ordner_.fd, platzName.constData(), O_RDWR | O_CREAT | O_EXCL | platzÖffnen, 0600);
            neu = true;
        }
        if (fd.fd < 0)
            return FehlerAusErrno(errno);
        struct stat st {};
        if (!neu && (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)))
            return FehlerAusErrno(errno, 75);
        // fdatasync genügt: gebraucht werden Bytes und Länge, nicht die Zeit.
        if (!AllesSchreibenAn(fd.fd, bytes.constData(), bytes.size(), 0) || ::fdatasync(fd.fd) != 0) {
            const int err = errno;
            leeren(fd.fd, bytes.size());
            if (neu)
                ::unlinkat(ordner_.fd, platzName.constData(), 0);
            return FehlerAusErrno(err, 57);
        }
        // Ein neuer Platz: sein Name muss vor dem ersten Byte der Datei sicher
        // sein. Geht das nicht, geht der Platz wieder, und nichts wird
        // geschrieben.
        if (neu && !OrdnerSynchron(ordner_.fd)) {
            const int err = errno;
            ::unlinkat(ordner_.fd, platzName.constData(), 0);
            return FehlerAusErrno(err, 57);
        }
        return {};
    }

    // Ein freier Platz für einen Eintrag von n Bytes. Ein Platz wird nur von
    // einem Eintrag ähnlicher Größe belegt: höchstens doppelt so groß wie der
    // Eintrag (oder bis 64 KiB), sonst ein neuer. Die Nullen, die das Leeren
    // über einen großen Eintrag schrieb, überschreibt so meist der nächste
    // große, statt dass das fdatasync eines kleinen sie auf die Platte bringt.
    static std::vector<Platz>::const_iterator PassenderPlatz(const std::vector<Platz>& plätze, qint64 n)
    {
        const qint64 grenze = std::max<qint64>(2 * n, 64 * 1024);
        auto bester = plätze.end();
        for (auto p = plätze.begin(); p != plätze.end(); ++p) {
            if (!p->frei() || p->größe > grenze)
                continue;
            // Am liebsten einer, der schon reicht (er muss nicht wachsen), und
            // von denen der kleinste; sonst der größte.
            if (bester == plätze.end())
                bester = p;
            else if ((p->größe >= n) != (bester->größe >= n))
                bester = p->größe >= n ? p : bester;
            else if (p->größe >= n ? p->größe < bester->größe : p->größe > bester->größe)
                bester = p;
        }
        return bester;
    }

    // Ein erledigter Eintrag: seine Bytes werden Nullen (ohne sie auf die
    // Platte zu zwingen), der Platz bleibt so lang (so belegt das Leeren nie
    // Platz neu). Die alten und neuen Bytes eines Tags bleiben so nicht liegen.
    void leeren(const QByteArray& platzName, qint64 länge)
    {
        const Fd fd(::openat(ordner_.fd, platzName.constData(), O_RDWR | platzÖffnen));
        struct stat st {};
        if (fd.fd >= 0 && ::fstat(fd.fd, &st) == 0 && S_ISREG(st.st_mode))
            leeren(fd.fd, std::min<qint64>(länge, st.st_size));
    }
    static void leeren(int fd, qint64 länge) { NullenSchreiben(fd, länge); }

    // Ein Eintrag (oder Platz), der nie wieder zurückgespielt wird, aber bleibt.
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

    // false: den Platz gibt es nicht mehr (ein anderer legte ihn eben beiseite).
    bool platzLesen(Platz& platz)
    {
        const Fd fd(::openat(ordner_.fd, platz.name.constData(), O_RDWR | platzÖffnen));
        if (fd.fd < 0) {
            const int err = errno;
            if (err == ENOENT)
                return false;
            platz.beiseite = !MangelDesProzesses(err);
            platz.unbrauchbar = err == ELOOP ? QStringLiteral("ein Verweis")
                : err == EISDIR              ? QStringLiteral("ein Ordner")
                                             : QStringLiteral("nicht zu öffnen: ") + FehlerText(FehlerAusErrno(err));
            return true;
        }
        struct stat st {};
        if (::fstat(fd.fd, &st) != 0) {
            platz.unbrauchbar = QStringLiteral("nicht zu lesen: ") + FehlerText(FehlerAusErrno(errno, 57));
            return true;
        }
        if (!S_ISREG(st.st_mode)) {
            platz.unbrauchbar = Dateiart(st.st_mode, QStringLiteral("keine gewöhnliche Datei"));
            return true;
        }
        platz.größe = qint64(st.st_size);
        // Größer als jeder Eintrag, den ein Schreiber macht: ungelesen, damit
        // ein Platz von Gigabytes weder Speicher noch Zeit kostet.
        if (st.st_size > größterEintrag) {
            platz.unbrauchbar = QStringLiteral("größer als jeder Eintrag: ") + QString::number(qint64(st.st_size))
                + QStringLiteral(" Bytes");
            return true;
        }
        // Meist ist er leer: dann genügt die Kennung.
        char kennung[4] = {};
        const ssize_t gelesen = ::pread(fd.fd, kennung, sizeof kennung, 0);
        if (gelesen < 0) {
            platz.unbrauchbar = QStringLiteral("nicht zu lesen: ") + FehlerText(FehlerAusErrno(errno, 57));
            return true;
        }
        if (!BeginntEintrag(QByteArrayView(kennung, gelesen)))
            return true;
        QByteArray inhalt(qsizetype(st.st_size), Qt::Uninitialized);
        if (!AllesLesenAn(fd.fd, inhalt.data(), inhalt.size(), 0)) {
            platz.unbrauchbar = QStringLiteral("nicht zu lesen: ") + FehlerText(FehlerAusErrno(errno, 57));
            return true;
        }
        platz.eintrag = EintragLesen(inhalt, &platz.befund);
        return true;
    }

    Fd ordner_;
    Fd sperre_;
    bool belegt_ = false;
};

// Der Name eines Platzes im Protokoll: mit dem Ordner des Journals.
QString PlatzGenannt(const QString& journal, const QByteArray& name)
{
    return QStringLiteral("'") + journal + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral("'");
}

// Was beim Nachholen mit Plätzen geschieht, die keine Einträge halten: ein
// unbrauchbarer wird ungelesen beiseitegelegt (geht das nicht, übergangen),
// ein unvollständiger oder verfälschter Eintrag geleert; ein verfälschter
// kommt ins Protokoll. Keiner hält eine Datei auf.
void PlätzeAufräumen(JournalOrdner& j, const QString& journal, std::vector<Platz>& plätze,
    const JournalProtokoll& protokoll)
{
    for (Platz& platz : plätze) {
        QString zeile;
        if (!platz.unbrauchbar.isEmpty()) {
            const QString name = platz.beiseite ? j.beiseitelegen(platz.name) : QString();
            zeile = QStringLiteral("Der Platz ") + PlatzGenannt(journal, platz.name)
                + QStringLiteral(" des Journals ist kein Eintrag (") + platz.unbrauchbar + QStringLiteral(") und wird ")
                + (name.isEmpty() ? QStringLiteral("übergangen")
                                  : QStringLiteral("ungelesen beiseitegelegt ('") + name + QStringLiteral("')"));
            if (!name.isEmpty())
                platz.name.clear();
        } else if (!platz.eintrag && platz.befund != Lesebefund::Gut) {
            j.leeren(platz.name, größterEintrag);
            if (platz.befund == Lesebefund::Falsch)
                zeile = QStringLiteral("Der Eintrag ") + PlatzGenannt(journal, platz.name)
                    + QStringLiteral(" des Journals ist verfälscht (seine Prüfsumme stimmt nicht) und wird "
                                     "geleert, ohne zurückgespielt zu werden");
            platz.befund = Lesebefund::Gut;
        }
        if (protokoll && !zeile.isEmpty())
            protokoll(zeile);
    }
    std::erase_if(plätze, [](const Platz& p) { return p.name.isEmpty(); });
}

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
    // Bewiesen wird der ganze gelesene Bereich: der geänderte Teil Byte für
    // Byte, was davor und dahinter liegt, durch eine Prüfsumme aus den Bytes,
    // die schon hier sind.
    const qint64 altEnde = std::min(bis, altAnzahl);
    e.bereichPosition = position;
    e.bereichLänge = altAnzahl;
    e.bereichSumme = BereichSumme(QByteArrayView(e.alt).first(von), QByteArrayView(e.alt).sliced(altEnde));
    e.position = position + von;
    e.alt = e.alt.mid(von, altEnde - von);
    e.neu = bytes.sliced(von, bis - von).toByteArray();
    // Das Dateisystem des Ordners: Gerätenummer und Kennung. Fehlt die Datei
    // später, geht ihr Eintrag nur auf demselben Dateisystem.
    const std::optional<OrdnerOrt> ort = OrdnerOrtLesen(OrdnerVon(*ziel));
    if (!ort)
        return GescheitertErrno(errno);
    e.ordnerGerät = ort->gerät;
    e.dateisystem = ort->dateisystem;
    const QByteArray eintrag = EintragBytes(e);
    e.länge = eintrag.size();
    // Größer macht ihn kein Schreiber (größterEintrag); das Nachholen läse ihn nicht.
    if (e.länge > größterEintrag)
        return Gescheitert(FehlerMitNummer(5));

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

struct NachholStand {
    Fehler fehler;
    // Der Fehler liegt am Journal selbst (sein Ordner ist nicht zu öffnen,
    // zu lesen oder zu sperren), nicht an einem Eintrag.
    bool journalFehler = false;
};

// Das Nachholen aller Schreiber: wartet nie (hält ein anderes Programm die
// Sperre, schreibt es gerade, und sein Eintrag ist nicht liegengeblieben) und
// schreibt, was geschieht, in protokoll. nurDatei: nur die Einträge dieser
// Datei; sonst alle. Plätze, die keine Einträge halten, räumt es in beiden
// Fällen auf.
NachholStand Nachholen(const QString& journal, const QString* nurDatei, const JournalProtokoll& protokoll)
{
    if (journal.isEmpty())
        return {};
    const auto gescheitert = [&](const Fehler& f) {
        if (protokoll)
            protokoll(QStringLiteral("Fehler - Das Journal '") + journal + QStringLiteral("' ist nicht lesbar: ")
                + FehlerText(f));
        return NachholStand { f, true };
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
    if (const Fehler f = j.sperren(false))
        return gescheitert(f);
    if (j.belegt())
        return {};
    std::vector<Platz> plätze;
    if (const Fehler f = j.plätzeLesen(plätze))
        return gescheitert(f);
    PlätzeAufräumen(j, journal, plätze, protokoll);
    return { EinträgeNachholen(j, plätze, [&](const Eintrag& e) { return !ziel || e.pfad == *ziel; }, protokoll) };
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
    return Nachholen(journal, nullptr, protokoll).fehler;
}

Fehler SchreibJournalNachholen(const QString& journal, const QString& pfad, const JournalProtokoll& protokoll)
{
    // Ohne Warten: schreibt gerade ein anderes Programm, holt das Schreiben
    // selbst unter der Sperre nach und vergleicht, was es las.
    return Nachholen(journal, &pfad, protokoll).fehler;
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
    const QString journal = SchreibJournalPfad(p);
    const NachholStand n = Nachholen(journal, &pfad, InsProtokoll(p));
    if (!n.fehler)
        return true;
    // Ein Journal, das sich nicht lesen lässt, sagt nicht, ob ein Speichern
    // dieser Datei aussteht: die Meldung nennt das Journal und seinen Fehler,
    // nicht ein abgebrochenes Speichern.
    meldung = n.journalFehler
        ? QStringLiteral("Das Schreibjournal '") + journal + QStringLiteral("' ist nicht lesbar: ")
            + FehlerText(n.fehler) + QStringLiteral(". Der TAG der Datei '") + pfad
            + QStringLiteral("' wurde nicht gespeichert.")
        : OrtSchreibenMeldung({}, pfad, { OrtSchreibenFehlschlag::Unvollendet, n.fehler }, {});
    return false;
}
