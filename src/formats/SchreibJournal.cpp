#include "formats/SchreibJournal.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "formats/Bytes.h"
#include "formats/JournalEintrag.h"
#include "formats/JournalOrdner.h"
#include "formats/SicherSchreiben.h"
#include "platform/Laufwerke.h"
#include "platform/Verweise.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace journal;

namespace {

// Die frühere Form: ein einziges Journal mit den alten Bytes und nur einer
// Prüfsumme der neuen; aus ihm lässt sich nicht beweisen, was die Datei ist.
const QByteArray frühereKennung = QByteArrayLiteral("TBJ1");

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
            // Ein Platz mit einem zweiten Namen wird nicht geleert: die Nullen
            // stünden auch unter dem anderen Namen.
            if (platz.mehrereNamen) {
                j.entfernen(platz.name);
                platz.name.clear();
            } else {
                j.leeren(platz.name, platz.eintrag->länge);
                platz.eintrag.reset();
            }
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
    // Beiseitegelegte und entfernte Plätze gibt es nicht mehr.
    std::erase_if(plätze, [](const Platz& p) { return p.name.isEmpty(); });
    return erster;
}

// Der Pfad, den Schreiben und Nachholen öffnen: Verweise einmal aufgelöst.
// folgen: auch einem Verweis unter dem letzten Teil (das Nachholen); das
// Schreiben hat die Verweise unter dem Namen schon selbst gegangen
// (VerweiseVerfolgen) und folgt keinem, der danach dort erscheint.
std::optional<QByteArray> Aufgelöst(const QString& pfad, bool folgen = true)
{
    const QByteArray name = QFile::encodeName(pfad);
    // Der Kern nennt den Pfad einer geöffneten Datei in einem Schritt; realpath
    // fragte jeden Teil des Pfades einzeln.
    const Fd fd(::open(name.constData(), O_PATH | O_CLOEXEC | (folgen ? 0 : O_NOFOLLOW)));
    if (fd.fd < 0)
        return std::nullopt;
    char puffer[PATH_MAX];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd.fd);
    const ssize_t n = ::readlink(proc.constData(), puffer, sizeof puffer);
    if (n > 0 && n < ssize_t(sizeof puffer) && puffer[0] == '/')
        return QByteArray(puffer, n);
    // Ohne /proc: der Ordner über realpath, der letzte Teil, wie er ist.
    const OrdnerUndName teile = folgen ? OrdnerUndName { name, {} } : OrdnerUndNameVon(pfad);
    char* echt = ::realpath(teile.ordner.constData(), nullptr);
    if (!echt)
        return std::nullopt;
    QByteArray ergebnis(echt);
    std::free(echt);
    if (!folgen)
        ergebnis += (ergebnis.endsWith('/') ? "" : "/") + teile.name;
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

// Das Journal eines Schreibers: geöffnet (angelegt, wenn es fehlt), unter
// seiner Sperre (auf die gewartet wird), seine Plätze gelesen. Ein
// liegengebliebener Eintrag der Datei ziel wird zuerst nachgeholt; bleibt er
// offen, bleibt auch die Datei, wie sie ist.
OrtSchreibenErgebnis JournalBereiten(
    const QString& journal, const QByteArray& ziel, JournalOrdner& j, std::vector<Platz>& plätze)
{
    if (const Fehler f = j.öffnen(journal, true))
        return Gescheitert(f);
    if (const Fehler f = j.sperren(true))
        return Gescheitert(f);
    if (j.belegt())
        return { OrtSchreibenFehlschlag::JournalGesperrt, {}, journal };
    if (const Fehler f = j.plätzeLesen(plätze))
        return Gescheitert(f);
    if (const Fehler f = EinträgeNachholen(j, plätze, [&](const Eintrag& e) { return e.pfad == ziel; }, {}))
        return { OrtSchreibenFehlschlag::Unvollendet, f };
    return {};
}

// Was ein Schreiben vorhat: die Datei, offen und gesperrt, und der Eintrag mit
// seinen Bytes.
struct Vorhaben {
    Fd datei;
    Eintrag e;
    QByteArray bytes; // der Eintrag, wie er in den Platz kommt
    bool nichtsZuTun = false; // die Datei hält die neuen Bytes schon
};

// Öffnet die Datei zum Schreiben und sperrt sie. Die Sperre der Datei selbst
// hält vom Vergleich bis zum letzten Byte jedes andere Schreiben fern, auch
// das eines Programms mit einem anderen Datenordner (und so einem anderen
// Journal) und jedes Speichern der ganzen Datei. Sie kommt vor der Sperre des
// Journals: wer auf eine Datei wartet, hält das Journal nicht auf. weg: die
// Verweise, über die ziel gefunden wurde; ob sie gegangen werden dürfen,
// entscheidet der Besitzer der geöffneten Datei, bevor etwas geschieht.
OrtSchreibenErgebnis DateiÖffnenUndSperren(const QByteArray& ziel, const VerweisWeg& weg, Fd& datei)
{
    // Ohne zu blockieren: ein Gerät unter dem Namen warte sonst schon beim
    // Öffnen (was keine gewöhnliche Datei ist, lehnt der Eintrag danach ab).
    datei.fd = ::open(ziel.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (datei.fd < 0)
        return GescheitertErrno(errno);
    if (weg.verweis()) {
        struct stat st {};
        if (::fstat(datei.fd, &st) != 0)
            return GescheitertErrno(errno);
        if (const VerweisWeg::Glied* fremd = FremderVerweis(weg, st.st_uid))
            return { OrtSchreibenFehlschlag::FremderVerweis, {}, {}, FremderVerweisText(weg, *fremd) };
    }
    Fehler f;
    switch (MediendateiSperren(datei.fd, f)) {
    case Sperrausgang::Gehalten: return {};
    case Sperrausgang::Belegt: return { OrtSchreibenFehlschlag::Gesperrt, {} };
    case Sperrausgang::Fehler: break;
    }
    return Gescheitert(f);
}

// Prüft an der offenen, gesperrten Datei, dass sie noch hält, was gelesen
// wurde, und baut den Eintrag aus dem, was sich ändert. bisEnde: die Bytes
// dürfen über das Dateiende hinaus reichen.
OrtSchreibenErgebnis EintragBauen(const QByteArray& ziel, qint64 position, QByteArrayView bytes, bool bisEnde,
    const GelesenerStand& gelesen, Vorhaben& v)
{
    struct stat st {};
    if (::fstat(v.datei.fd, &st) != 0)
        return GescheitertErrno(errno);
    if (!S_ISREG(st.st_mode))
        return Gescheitert(FehlerMitNummer(75));
    // Der Pfad muss noch die gesperrte Datei nennen: hat ein Speichern der
    // ganzen Datei sie ersetzt, während wir auf die Sperre warteten, gingen
    // unsere Bytes in eine Datei ohne Namen.
    struct stat name {};
    if (::lstat(ziel.constData(), &name) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return GescheitertErrno(errno);
        return { OrtSchreibenFehlschlag::Geändert, {} };
    }
    if (name.st_dev != st.st_dev || name.st_ino != st.st_ino)
        return { OrtSchreibenFehlschlag::Geändert, {} };
    // Was überschrieben wird, muss noch sein, was gelesen wurde: sonst hat ein
    // anderes Programm die Datei inzwischen geändert.
    const qint64 länge = st.st_size;
    if (länge != gelesen.länge)
        return { OrtSchreibenFehlschlag::Geändert, {} };
    const qint64 n = bytes.size();
    if (position < 0 || position > länge || (!bisEnde && position + n > länge))
        return Gescheitert(FehlerMitNummer(5));
    Eintrag& e = v.e;
    e.pfad = ziel;
    e.position = position;
    e.alteLänge = länge;
    e.neueLänge = std::max(länge, position + n);
    e.alt = QByteArray(std::min(länge, position + n) - position, Qt::Uninitialized);
    if (gelesen.bytes.size() != e.alt.size())
        return Gescheitert(FehlerMitNummer(5));
    if (!AllesLesenAn(v.datei.fd, e.alt.data(), e.alt.size(), position))
        return GescheitertErrno(errno);
    if (e.alt != gelesen.bytes)
        return { OrtSchreibenFehlschlag::Geändert, {} };
    // Geschrieben und ins Journal gelegt wird nur, was sich ändert: gleiche
    // Bytes am Anfang und, wenn die Datei nicht wächst, am Ende bleiben
    // unberührt. So schreibt ein Tag, dessen Länge gleich bleibt, nur wenige
    // Bytes, und das Journal bringt nicht den ganzen Tag zweimal auf die Platte.
    const qint64 altAnzahl = e.alt.size();
    const char* const alt = e.alt.constData(); // ohne Abkoppeln je Byte
    qint64 von = 0;
    while (von < altAnzahl && alt[von] == bytes[von])
        ++von;
    qint64 bis = n;
    if (n == altAnzahl)
        while (bis > von && alt[bis - 1] == bytes[bis - 1])
            --bis;
    if (von == bis) {
        v.nichtsZuTun = true;
        return {};
    }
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
    const std::optional<OrdnerOrt> ort = OrdnerOrtLesen(OrdnerVon(ziel));
    if (!ort)
        return GescheitertErrno(errno);
    e.ordnerGerät = ort->gerät;
    e.dateisystem = ort->dateisystem;
    v.bytes = EintragBytes(e);
    e.länge = v.bytes.size();
    // Größer macht ihn kein Schreiber (größterEintrag); das Nachholen läse ihn nicht.
    if (e.länge > größterEintrag)
        return Gescheitert(FehlerMitNummer(5));
    return {};
}

enum class Geschrieben { Ja, Angehalten, Nein };

// Schreibt die neuen Bytes des Eintrags in die Datei und bringt sie auf die
// Platte; bei Nein steht der Grund in errno.
Geschrieben NeueBytesSchreiben(int fd, const Eintrag& e, const SchreibHalt& halt)
{
    const qint64 anzahl = e.neu.size();
    const qint64 hälfte = anzahl / 2;
    if (!AllesSchreibenAn(fd, e.neu.constData(), hälfte, e.position))
        return Geschrieben::Nein;
    if (halt && halt())
        return Geschrieben::Angehalten;
    return AllesSchreibenAn(fd, e.neu.constData() + hälfte, anzahl - hälfte, e.position + hälfte)
            && ::fdatasync(fd) == 0
        ? Geschrieben::Ja
        : Geschrieben::Nein;
}

// Das Schreiben an Ort und Stelle in seinen Schritten: die Datei sperren, das
// Journal bereiten, den Eintrag bauen, einen Platz belegen und den Eintrag
// hineinschreiben, die Datei schreiben, den Platz leeren.
OrtSchreibenErgebnis ÜberschreibenMitJournal(const QString& journal, const QString& pfad, qint64 position,
    QByteArrayView bytes, bool bisEnde, const GelesenerStand& gelesen, const SchreibHalt& halt,
    const Nachlesen& nachlesen)
{
    if (journal.isEmpty())
        return Gescheitert(FehlerMitNummer(75));
    // Die Verweise unter dem Namen einmal gegangen; geschrieben wird in die
    // Datei an ihrem Ende, ohne einem weiteren zu folgen.
    const VerweisWeg weg = VerweiseVerfolgen(pfad);
    if (weg.fehler)
        return GescheitertErrno(weg.fehler);
    const std::optional<QByteArray> ziel = Aufgelöst(weg.ziel, false);
    if (!ziel)
        return GescheitertErrno(errno);
    Vorhaben v;
    if (const OrtSchreibenErgebnis r = DateiÖffnenUndSperren(*ziel, weg, v.datei))
        return r;
    JournalOrdner j;
    std::vector<Platz> plätze;
    if (const OrtSchreibenErgebnis r = JournalBereiten(journal, *ziel, j, plätze))
        return r;
    if (const OrtSchreibenErgebnis r = EintragBauen(*ziel, position, bytes, bisEnde, gelesen, v); r || v.nichtsZuTun)
        return r;

    BelegterPlatz platz;
    if (const Fehler f = j.platzBelegen(plätze, v.bytes.size(), platz))
        return Gescheitert(f);
    if (const Fehler f = j.eintragSchreiben(platz, v.bytes))
        return Gescheitert(f);

    switch (NeueBytesSchreiben(v.datei.fd, v.e, halt)) {
    case Geschrieben::Ja:
        break;
    case Geschrieben::Angehalten:
        // Wie ein Absturz: die Datei bleibt halb geschrieben, der Eintrag liegt.
        return Gescheitert(FehlerMitNummer(5));
    case Geschrieben::Nein: {
        const int err = errno;
        // Was halb geschrieben wurde, wird zurückgenommen; misslingt das,
        // bleibt der Eintrag für den nächsten Versuch.
        if (Zurücknehmen(v.datei.fd, v.e))
            JournalOrdner::leeren(platz.fd.fd, v.e.länge);
        return GescheitertErrno(err);
    }
    }
    // Wer die Datei jetzt liest, liest unter der Sperre, was eben geschrieben wurde.
    if (nachlesen) {
        struct stat st {};
        if (::fstat(v.datei.fd, &st) == 0) {
            Bytequelle quelle(v.datei.fd, qint64(st.st_size));
            nachlesen(quelle, DateiStandAus(st));
        }
    }
    // Das Schließen gibt auch die Sperre der Datei frei.
    const int zu = ::close(v.datei.lösen());
    const int err = errno;
    JournalOrdner::leeren(platz.fd.fd, v.e.länge);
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
            protokoll(QStringLiteral("Fehler - Das Journal '") + journal + QStringLiteral("' kann nicht benutzt werden: ")
                + FehlerText(f));
        return NachholStand { f, true };
    };
    JournalOrdner j;
    if (const Fehler f = j.öffnen(journal, false))
        return gescheitert(f);
    // Meist liegt nichts: dann ohne Sperre und ohne den Pfad aufzulösen.
    if (!j.da() || !j.einträgeDa())
        return {};
    // Ein Journal unter dem leeren Platz eines Mediums, das fehlt, ist nicht
    // das des Datenordners: nichts daraus wird nachgeholt oder angerührt.
    if (WechselmediumFehlt(journal))
        return {};
    // Eine Datei, die es nicht gibt, hat auch keinen Eintrag unter ihrem
    // aufgelösten Pfad, der jetzt nachzuholen wäre.
    std::optional<QByteArray> ziel;
    if (nurDatei && !(ziel = Aufgelöst(*nurDatei)))
        return {};
    if (const Fehler f = j.sperren(false))
        return gescheitert(f);
    if (protokoll && !j.sperreBeiseite().isEmpty())
        protokoll(QStringLiteral("Die Sperre ") + PlatzGenannt(journal, sperrName)
            + QStringLiteral(" des Journals ist keine gewöhnliche Datei (") + j.sperreArt()
            + QStringLiteral(") und wird beiseitegelegt ('") + j.sperreBeiseite() + QStringLiteral("')"));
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
    // Auf einem Medium, das fehlt, ist es nicht das Journal des Programms.
    if (WechselmediumFehlt(p.datenOrdner))
        return;
    const QString früher = p.datenOrdner + QStringLiteral("/schreibjournal");
    const QByteArray name = QFile::encodeName(früher);
    const Fd fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode))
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
    case OrtSchreibenFehlschlag::Gesperrt:
        return DateiGesperrtMeldung(pfad) + QStringLiteral(" Der TAG wurde nicht gespeichert.");
    case OrtSchreibenFehlschlag::JournalGesperrt:
        return QStringLiteral("Das Schreibjournal '") + e.journal
            + QStringLiteral("' wird gerade von einem anderen Programm benutzt (gesperrt). Der TAG der Datei '") + pfad
            + QStringLiteral("' wurde nicht gespeichert.");
    case OrtSchreibenFehlschlag::Unvollendet:
        return QStringLiteral("Ein abgebrochenes Speichern der Datei '") + pfad
            + QStringLiteral("' konnte noch nicht abgeschlossen werden: ") + FehlerText(e.fehler)
            + QStringLiteral(". Die Datei bleibt unverändert.");
    case OrtSchreibenFehlschlag::FremderVerweis:
        return TagsNichtGespeichertMeldung({ tag }, pfad, e.verweis);
    case OrtSchreibenFehlschlag::Fehler:
        break;
    }
    return TagSpeicherFehlerMeldung(tag, pfad, e.fehler, hinweis);
}

OrtSchreibenErgebnis DateiEndeErsetzen(const QString& journal, const QString& pfad, qint64 position,
    QByteArrayView bytes, const GelesenerStand& gelesen, const SchreibHalt& halt, const Nachlesen& nachlesen)
{
    return ÜberschreibenMitJournal(journal, pfad, position, bytes, true, gelesen, halt, nachlesen);
}

OrtSchreibenErgebnis DateiBereichÜberschreiben(const QString& journal, const QString& pfad, qint64 position,
    QByteArrayView bytes, const GelesenerStand& gelesen, const SchreibHalt& halt, const Nachlesen& nachlesen)
{
    return ÜberschreibenMitJournal(journal, pfad, position, bytes, false, gelesen, halt, nachlesen);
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
    // Ein Journal, das sich nicht lesen oder nicht benutzen lässt (seine
    // Sperre lässt sich nicht beiseitelegen), sagt nicht, ob ein Speichern
    // dieser Datei aussteht: die Meldung nennt das Journal und seinen Fehler,
    // nicht ein abgebrochenes Speichern.
    meldung = n.journalFehler
        ? QStringLiteral("Das Schreibjournal '") + journal + QStringLiteral("' kann nicht benutzt werden: ")
            + FehlerText(n.fehler) + QStringLiteral(". Der TAG der Datei '") + pfad
            + QStringLiteral("' wurde nicht gespeichert.")
        : OrtSchreibenMeldung({}, pfad, { OrtSchreibenFehlschlag::Unvollendet, n.fehler }, {});
    return false;
}
