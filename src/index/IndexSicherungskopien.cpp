// Die Sicherungskopien beim Speichern der Indexdatei: die zeitgesteuerten,
// die Kopie einer Fassung, die ein anderes Programm schrieb und die das
// Speichern ersetzt, und das Aufräumen dieser Kopien, damit sie nicht ohne
// Ende mehr werden.
#include "IndexSicherungskopien.h"

#include "common/Arbeitsteilung.h"
#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Ergebnis.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "formats/TestHaken.h"
#include "index/IndexSpeichern.h"
#include "index/Indexdatei.h"
#include "index/KopieEntfernen.h"
#include "platform/UiPort.h"
#include "platform/Verweise.h"
#include "platform/Zwischennamen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <iterator>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TestHaken<std::function<void(AufräumSchritt)>> aufräumenHaken;

void AufräumenHakenRufen(AufräumSchritt schritt)
{
    if (const auto haken = aufräumenHaken.lesen())
        haken(schritt);
}

// Wie viel das Aufräumen der Kopien auf einmal liest: ein Stück, das sich auf
// die Threads verteilen lässt.
constexpr qsizetype stückGröße = qsizetype(8) << 20;
// Länger ist keine Zeile, die ein Speichern dieses Programms schreibt.
constexpr qsizetype längsteZeile = qsizetype(64) << 20;

// Die Fassung, die ein Speichern unter pfad ersetzt: nur eine gewöhnliche
// Datei unter dem Namen selbst. Ein Verweis dort, dem das Speichern nicht
// folgt, wird selbst ersetzt; sein Ziel bleibt und wird nicht kopiert.
std::optional<DateiFassung> FassungLesen(const QString& pfad)
{
    return GewöhnlicheFassung(AT_FDCWD, QFile::encodeName(pfad), AT_SYMLINK_NOFOLLOW);
}

// Kopiert quelle nach ziel über eine eigene neue Datei (ein halbes Ziel gibt
// es nie, und was keine gewöhnliche Datei ist, wird nie ersetzt: keineDatei
// sagt dann, was dort steht). Die Kopie bekommt als Änderungszeit die Zeit
// ihrer Entstehung nach der Uhr des Programms (ihr Alter zählt doch nie vor
// ihrer Statuszeit: KopieZeit); Besitzer und Gruppe der Indexdatei und die
// Rechte, die cp ohne -p ihr gäbe: eine private Indexdatei hat keine
// Sicherungskopie, die jeder lesen darf. ersetzen: eine Datei unter dem Namen ziel wird ersetzt,
// sonst bleibt sie (Fehler 58).
// kopiert: der Stand der Quelle, die kopiert wurde; neu: Gerät und Inode der Kopie.
Ergebnis SicherungKopieren(const QString& quelle, const QString& ziel, const QDateTime& jetzt, QString& keineDatei,
                           bool ersetzen = true, std::optional<DateiFassung>* kopiert = nullptr,
                           DateiFassung* neu = nullptr)
{
    QFile von(quelle);
    Fehler fehler;
    if (!DateiZumLesenÖffnen(von, fehler))
        return fehler;
    if (struct stat st { }; kopiert && ::fstat(von.handle(), &st) == 0)
        *kopiert = DateiFassung::Aus(st);
    NeueDatei nach(ziel);
    const auto gescheitert = [&](int e, int ersatz) {
        keineDatei = nach.KeineDatei();
        return FehlerAusErrno(e, ersatz);
    };
    struct stat st {};
    if (::fstat(von.handle(), &st) != 0)
        return FehlerAusErrno(errno, 75);
    // Eine neue Kopie bekommt die Rechte, die cp ohne -p ihr gäbe; eine, die
    // eine gleichnamige ersetzt, entsteht erst privat (NeueDatei).
    const bool ersetztGleichenNamen = ErsetzteDateiDa(ziel);
    if (const int e = nach.Anlegen(st.st_mode & 0777))
        return gescheitert(e, 75);
    if (!AllesKopieren(von.handle(), nach.fd()))
        return FehlerAusErrno(errno, 57);
    // Die Kopie gehört, wem die Indexdatei gehört (soweit erlaubt: root gibt
    // sie jedem, ein anderer nur einer Gruppe, der er angehört): eine Kopie
    // der Datei eines Benutzers, die root anlegt, bleibt dessen. Ersetzt sie
    // eine Kopie gleichen Namens, bekommt sie deren Besitz und Rechte nicht,
    // sondern die Rechte der Indexdatei, ohne Set-ID-Bits.
    nach.EigeneRechte();
    BesitzÜbernehmen(nach.fd(), st);
    if (ersetztGleichenNamen)
        (void)::fchmod(nach.fd(), st.st_mode & 0777);
    // Erst alles hinaus, dann die Zeit: ein späteres Schreiben setzte sie neu.
    const qint64 ms = jetzt.toMSecsSinceEpoch();
    const struct timespec zeiten[2] = { { 0, UTIME_OMIT }, { time_t(ms / 1000), long(ms % 1000) * 1000000 } };
    (void)::futimens(nach.fd(), zeiten);
    if (struct stat kopie { }; neu && ::fstat(nach.fd(), &kopie) == 0)
        *neu = DateiFassung::Aus(kopie);
    if (const int e = nach.Übernehmen(ersetzen))
        return gescheitert(e, 75);
    return {};
}

// Eine Kopie einer ersetzten Fassung im Ordner der Indexdatei.
struct ErsetzteKopie {
    QString pfad;
    struct stat st {};
    int nummer = 1;
};

// Die Kopien ersetzter Fassungen von indexdatei (gewöhnliche Dateien, keine
// Verweise), die neueste zuerst: nach der Zeit, von der an sie zählt
// (KopieZeit; eine Kopie einer Sitzung, deren Uhr nachging, ist so nicht die
// älteste), dann nach der Änderungszeit, dann nach der Nummer.
std::vector<ErsetzteKopie> ErsetzteKopien(const QString& indexdatei)
{
    std::vector<ErsetzteKopie> kopien;
    const QString ordner = PfadZurückgeben(indexdatei);
    if (indexdatei.isEmpty())
        return kopien;
    const QDir dir(ordner.isEmpty() ? QStringLiteral(".") : ordner);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const std::optional<int> nummer = ErsetzteFassungNummer(indexdatei, name);
        if (!nummer)
            continue;
        ErsetzteKopie k;
        k.pfad = dir.filePath(name);
        if (::lstat(QFile::encodeName(k.pfad).constData(), &k.st) != 0 || !S_ISREG(k.st.st_mode))
            continue;
        k.nummer = *nummer;
        kopien.push_back(std::move(k));
    }
    const auto rang = [](const ErsetzteKopie& k) {
        const struct timespec ab = KopieZeitpunkt(k.st);
        return std::make_tuple(ab.tv_sec, ab.tv_nsec, k.st.st_mtim.tv_sec, k.st.st_mtim.tv_nsec, k.nummer);
    };
    std::sort(kopien.begin(), kopien.end(), [&](const ErsetzteKopie& a, const ErsetzteKopie& b) { return rang(a) > rang(b); });
    return kopien;
}

// Was ein Benutzer in eine Fassung schrieb, so wie das Aufräumen es
// vergleicht. Ein Eintrag zählt nach Pfad und Wechselmedium; seine übrigen
// Felder (ein Zähler) dürfen sich unterscheiden. Eine Option ("#OPT:") und
// ein Ereignis ("#TERMIN:") zählen als ganze Zeile: derselbe Schlüssel mit
// anderem Wert kann eine spätere Änderung sein oder eine, die eine Sitzung
// mit älterem Stand überschrieb, und welche, sagt keine Datei. Mehr schreibt
// das Speichern nicht (die Kopfzeile ist in jeder Fassung dieselbe).
struct Inhalt {
    bool zeile = false; // eine ganze Zeile statt eines Eintrags
    QString a; // der Pfad oder die Zeile
    QString b; // das Wechselmedium
    bool operator==(const Inhalt&) const = default;
};

size_t qHash(const Inhalt& i, size_t saat = 0)
{
    return qHashMulti(saat, i.zeile, i.a, i.b);
}

// Was die Zeilen in bytes halten (ganze Zeilen, jede auf CR LF) und aufnehmen
// annimmt, in der Folge der Zeilen.
void BlockInhalt(QByteArrayView bytes, const std::function<bool(const Inhalt&)>& aufnehmen,
    std::vector<Inhalt>& gesammelt)
{
    QString zeile;
    for (qsizetype anfang = 0; anfang < bytes.size();) {
        qsizetype ende = bytes.indexOf(QByteArrayView("\r\n"), anfang);
        if (ende < 0)
            ende = bytes.size();
        const QByteArrayView z = bytes.sliced(anfang, ende - anfang);
        anfang = ende + 2;
        Inhalt i;
        if (z.size() >= 5 && qstrnicmp(z.data(), "#TAG:", 5) == 0) {
            ZeileDekodieren(z, zeile);
            TagZeileSchlüsselLesen(zeile, i.a, i.b);
        } else if ((z.size() >= 5 && qstrnicmp(z.data(), "#OPT:", 5) == 0)
            || (z.size() >= 8 && qstrnicmp(z.data(), "#TERMIN:", 8) == 0)) {
            i.zeile = true;
            ZeileDekodieren(z, i.a);
        } else {
            continue;
        }
        if (aufnehmen(i))
            gesammelt.push_back(std::move(i));
    }
}

// Die ganzen Zeilen in bytes, in Blöcke an Zeilengrenzen geteilt und auf der
// Gruppe der Threads gelesen (BlockInhalt); gesammelt bekommt ihren Inhalt
// in der Folge der Zeilen. aufnehmen wird von mehreren Threads zugleich
// gerufen.
void ZeilenInhalt(QByteArrayView bytes, const std::function<bool(const Inhalt&)>& aufnehmen,
    std::vector<Inhalt>& gesammelt)
{
    constexpr qsizetype mindestens = qsizetype(256) << 10;
    const qsizetype anzahl = std::clamp<qsizetype>(bytes.size() / mindestens, 1, qsizetype(ArbeitsBreite()) * 2);
    std::vector<qsizetype> grenzen { 0 };
    for (qsizetype k = 1; k < anzahl; ++k) {
        const qsizetype ab = std::max(grenzen.back(), bytes.size() / anzahl * k);
        const qsizetype ende = bytes.indexOf(QByteArrayView("\r\n"), ab);
        if (ende < 0)
            break;
        grenzen.push_back(ende + 2);
    }
    grenzen.push_back(bytes.size());
    std::vector<std::vector<Inhalt>> teile(grenzen.size() - 1);
    BlöckeAusführen(int(teile.size()), [&](int k) {
        const auto i = std::size_t(k);
        BlockInhalt(bytes.sliced(grenzen[i], grenzen[i + 1] - grenzen[i]), aufnehmen, teile[i]);
    });
    for (std::vector<Inhalt>& teil : teile)
        std::move(teil.begin(), teil.end(), std::back_inserter(gesammelt));
}

// Der Inhalt der Kopie, den aufnehmen annimmt (von mehreren Threads zugleich
// gerufen), nach gesammelt. Gelesen wird in Stücken von
// einigen MB, jedes auf der Gruppe der Threads; die Datei kommt nie ganz in
// den Speicher. false, wenn sie sich nicht ganz lesen ließ: sie ist nicht
// mehr die Datei, die gelistet wurde, ihr Kopf ist nicht der des heutigen
// Formats, eine Zeile endet nicht auf CR LF (eine Datei, die ein anderes
// System umschrieb), ihr Ende fehlt, oder der Speicher reichte nicht.
bool InhaltLesen(const ErsetzteKopie& kopie, const std::function<bool(const Inhalt&)>& aufnehmen,
    std::vector<Inhalt>& gesammelt)
{
    const Fd fd(::open(QFile::encodeName(kopie.pfad).constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != kopie.st.st_dev
        || st.st_ino != kopie.st.st_ino)
        return false;
    try {
        // Ein Stück nicht größer als die Datei (und ein Byte, an dem sich ihr
        // Ende zeigt): eine kleine Kopie belegt keine 8 MB, die erst genullt
        // werden. Ein Puffer für alle Stücke: er wächst nur, und seine Seiten
        // sind nach dem ersten Stück schon da.
        const qsizetype stück = std::clamp<qsizetype>(qsizetype(st.st_size) + 1, 1, stückGröße);
        std::vector<char> puffer;
        qsizetype gefüllt = 0;
        bool kopf = true;
        QString zeile;
        for (;;) {
            if (puffer.size() < std::size_t(gefüllt + stück))
                puffer.resize(std::size_t(gefüllt + stück));
            ssize_t n;
            do
                n = ::read(fd.fd, puffer.data() + gefüllt, std::size_t(stück));
            while (n < 0 && errno == EINTR);
            if (n < 0)
                return false;
            if (n == 0)
                break;
            gefüllt += n;
            const QByteArrayView bytes(puffer.data(), gefüllt);
            qsizetype anfang = 0;
            if (kopf) {
                const qsizetype ende = bytes.indexOf(QByteArrayView("\r\n"));
                if (ende < 0) {
                    if (gefüllt > längsteZeile)
                        return false;
                    continue;
                }
                const QByteArrayView erste = bytes.first(ende);
                // Steht vor dem ersten CR LF ein einzelnes CR oder LF, enden die Zeilen anders.
                if (erste.contains('\r') || erste.contains('\n'))
                    return false;
                ZeileDekodieren(erste, zeile);
                const IndexKopf k = IndexKopfPrüfen(zeile);
                if (k.version != 2 || k.neueresFormat)
                    return false;
                kopf = false;
                anfang = ende + 2;
            }
            // Die ganzen Zeilen dieses Stücks; der Rest wartet auf das nächste.
            const qsizetype letzte = bytes.lastIndexOf(QByteArrayView("\r\n"));
            const qsizetype ganz = letzte < anfang ? anfang : letzte + 2;
            ZeilenInhalt(bytes.sliced(anfang, ganz - anfang), aufnehmen, gesammelt);
            std::memmove(puffer.data(), puffer.data() + ganz, std::size_t(gefüllt - ganz));
            gefüllt -= ganz;
            if (gefüllt > längsteZeile)
                return false;
        }
        return !kopf && gefüllt == 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Wie viele Tage Kopien bleiben: die Einstellung der Sicherungskopien, ohne
// sie deren Standard.
qint64 KopienBehalten(const EinstellungenZustand& e)
{
    if (e.intEinstellungenBackupsSpeichern == 1)
        return e.intEinstellungenBackupsSpeichernKopienBehalten;
    static const qint64 standard = [] {
        const EinstellungDefinition::Variable gesucht = &EinstellungenZustand::intEinstellungenBackupsSpeichernKopienBehalten;
        for (const EinstellungDefinition& d : EinstellungenTabelle()) {
            if (d.variable == gesucht && d.standard)
                return QString::fromUtf16(d.standard).toLongLong();
        }
        return qint64(5);
    }();
    return standard;
}

// Ob unter dem Namen noch unverändert die Datei steht, die gelistet wurde.
bool UnverändertDa(const ErsetzteKopie& k)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(k.pfad).constData(), &st) == 0 && DateiFassung::Aus(st) == DateiFassung::Aus(k.st);
}

// Löscht im offenen Ordner die Kopie pfad, wenn unter ihrem Namen noch
// unverändert die Datei steht, die gelistet und gelesen wurde
// (GeprüftEntfernen); nie eine, die inzwischen an ihre Stelle trat. false,
// wenn das Dateisystem sie nicht entfernen ließ.
bool KopieLöschen(Programm& p, int ordner, const QString& pfad, const DateiFassung& fassung)
{
    int fehler = 0;
    QByteArray zurückgelassen;
    const Entfernt e
        = GeprüftEntfernen(ordner, QFile::encodeName(DateinameVonPfad(pfad)), fassung, fehler, zurückgelassen);
    if (!zurückgelassen.isEmpty())
        ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Die Datei, die beim Löschen der Kopie '") + pfad
                + QStringLiteral("' unter deren Namen stand, liegt nun unter '")
                + QDir(PfadZurückgeben(pfad)).filePath(QFile::decodeName(zurückgelassen))
                + QStringLiteral("', denn der Name ist inzwischen wieder vergeben ") + JetztText(p.uhr),
            false);
    if (e == Entfernt::Fehler)
        ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Die Kopie '") + pfad
                + QStringLiteral("' konnte nicht gelöscht werden (") + QString::fromLocal8Bit(std::strerror(fehler))
                + QStringLiteral(") ") + JetztText(p.uhr),
            false);
    return e != Entfernt::Fehler;
}

void KopieLöschen(Programm& p, int ordner, const ErsetzteKopie& k)
{
    (void)KopieLöschen(p, ordner, k.pfad, DateiFassung::Aus(k.st));
}

// Ob unter pfad eine andere Fassung steht als die, die diese Instanz zuletzt
// las oder schrieb. Die Änderungszeit allein verpasst ein Speichern eines
// anderen Programms in derselben Sekunde; die ganze Fassung (DateiFassung)
// nicht. Kennt die Instanz keine Fassung von pfad, gilt die Zeit.
bool AndereFassung(const Programm& p, const QString& pfad)
{
    const std::optional<IndexDateiFassung>& stand = p.index.IndexDateiStand;
    if (!stand || !GleicheDatei(pfad, stand->pfad))
        return SeitDemLadenGeändert(p, pfad);
    struct stat st { };
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return DateiFassung::Aus(st) != stand->fassung;
}

} // namespace

// Zwei Pfade meinen dieselbe Datei (auch über Verweise und "..").
bool GleicheDatei(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

QString SicherungskopieName(const QString& pfad, const QDateTime& jetzt)
{
    QString zeit = DatumFormatieren(jetzt, QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    zeit.replace(QLatin1Char(':'), QLatin1Char('-'));
    return pfad + QStringLiteral(" - Backup vom ") + zeit + QStringLiteral(".bak");
}

QString ErsetzteFassungName(const QString& pfad, const QDateTime& jetzt, int nummer)
{
    const QString name = SicherungskopieName(pfad, jetzt).chopped(4);
    return nummer <= 1 ? name + QStringLiteral(" (ersetzte Fassung).bak")
                       : name + QStringLiteral(" (ersetzte Fassung %1).bak").arg(nummer);
}

bool EigeneSicherungskopie(const QString& indexdatei, const QString& kopie)
{
    if (indexdatei.isEmpty())
        return false;
    const QString anfang = DateinameVonPfad(indexdatei) + QStringLiteral(" - Backup vom ");
    return DateinameVonPfad(kopie).startsWith(anfang) && kopie.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive)
        && PfadZurückgeben(kopie) == PfadZurückgeben(indexdatei);
}

qint64 TageswechselZwischen(const QDateTime& a, const QDateTime& b)
{
    return a.date().daysTo(b.date());
}

qint64 StundenwechselZwischen(const QDateTime& a, const QDateTime& b)
{
    // Nach der Wanduhr gezählt: 09:59 bis 10:00 ist ein Wechsel.
    return TageswechselZwischen(a, b) * 24 + (b.time().hour() - a.time().hour());
}

// Ob die Datei auf der Platte neuer ist als beim Laden oder letzten
// Speichern dieser Instanz: dann hat ein anderes Programm sie geschrieben.
bool SeitDemLadenGeändert(const Programm& p, const QString& pfad)
{
    if (!DateiExistiert(pfad))
        return false;
    const IndexZustand& index = p.index;
    const std::optional<QDateTime> zeit = DateiZeitLesen(pfad);
    return zeit && !(index.IndexDateiZeit.isValid() && index.IndexDateiZeit >= *zeit);
}

std::optional<DateiFassung> SicherungskopienPflegen(Programm& p, const QString& pfad)
{
    // Steht unter dem Namen ein Verweis, dem das Speichern nicht folgt, gibt
    // es keine Indexdatei zu sichern: das Speichern ersetzt ihn, und was
    // hinter ihm steht, liest es nicht. Ohne neue Kopie bleiben die alten.
    if (!ErsetzteDateiDa(pfad))
        return std::nullopt;
    const EinstellungenZustand& einst = p.einstellungen;
    // Der Ordner der aktuellen Indexdatei; liegt sie hinter einem Verweis,
    // ist pfad ihr Ort (IndexOrt.h), und ihre Kopien liegen dort.
    const QString ordner = PfadZurückgeben(
        GleicheDatei(pfad, einst.strEinstellungenDateiname) ? pfad : einst.strEinstellungenDateiname);
    QStringList kopien;
    const QDir dir(ordner.isEmpty() ? QStringLiteral("/") : ordner);
    if (!ordner.isEmpty() && dir.exists()) {
        for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            if (n.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive))
                kopien << dir.filePath(n);
        }
    }
    const QDateTime jetzt = JetztDatum(p.uhr);
    bool fällig = true;
    // Die veralteten Kopien, wie sie gesehen wurden: nur genau die gehen.
    std::vector<std::pair<QString, DateiFassung>> veraltet;
    std::optional<DateiFassung> kopiert;
    // Die neueste Kopie einer ersetzten Fassung kann das Einzige sein, was
    // eine Sitzung gespeichert hat: sie veraltet nie.
    const std::vector<ErsetzteKopie> ersetzte = ErsetzteKopien(pfad);
    const QString neuesteErsetzte = ersetzte.empty() ? QString() : DateinameVonPfad(ersetzte.front().pfad);
    for (const QString& kopie : kopien) {
        if (!EigeneSicherungskopie(pfad, kopie))
            continue;
        const std::optional<QDateTime> zeit = DateiZeitLesen(kopie);
        struct stat st {};
        if (!zeit || ::lstat(QFile::encodeName(kopie).constData(), &st) != 0)
            continue;
        // Alt ist nur, was vor so vielen Tagen entstand, wie keine Uhr einer
        // Sitzung es zurückstellt (KopieZeit), und nur eine gewöhnliche Datei.
        if (TageswechselZwischen(KopieZeit(st), jetzt) > einst.intEinstellungenBackupsSpeichernKopienBehalten) {
            if (S_ISREG(st.st_mode) && DateinameVonPfad(kopie) != neuesteErsetzte)
                veraltet.emplace_back(kopie, DateiFassung::Aus(st));
        }
        // Nur eine automatische Kopie macht die nächste entbehrlich: die Kopie
        // einer ersetzten Fassung hält, was ein anderes Programm schrieb, und
        // geht, sobald eine neuere Fassung all das hält.
        else if (!ErsetzteFassungNummer(pfad, DateinameVonPfad(kopie))
            && StundenwechselZwischen(*zeit, jetzt) < einst.intEinstellungenBackupsSpeichernIntervall)
            fällig = false;
    }
    if (fällig) {
        const QString kopie = SicherungskopieName(pfad, jetzt);
        // Eine veraltete Kopie desselben Namens ersetzt die neue; danach nennt
        // der Name die neue, die nicht mit ihr gehen darf.
        std::erase_if(veraltet, [&](const auto& v) { return v.first == kopie; });
        const auto keineDatei = [&](const QString& art) {
            p.ui.Meldung(KeineDateiMeldung(kopie, art), MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
            return std::nullopt;
        };
        // Was keine gewöhnliche Datei ist, bleibt; ohne neue Kopie auch die alten.
        if (const QString art = NichtErsetzbar(kopie); !art.isEmpty())
            return keineDatei(art);
        // Eine Kopie gleichen Namens geht erst, wenn die neue ganz an ihre
        // Stelle tritt; vorher wird nur gefragt, ob das System es erlaubt.
        if (DateiExistiert(kopie) && ErsetzenVerwehrt(kopie)) {
            p.ui.Meldung(QStringLiteral("Eine Sicherungskopie der Indexdatei konnte nicht unter dem Dateinamen '") + kopie
                             + QStringLiteral("' angelegt werden, da die vorherige Datei nicht gelöscht werden konnte."),
                         MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
            // Ohne neue Kopie bleiben auch die alten: die Sicherung wird nie dünner.
            return std::nullopt;
        }
        QString art;
        if (const Ergebnis ergebnis = SicherungKopieren(pfad, kopie, jetzt, art, true, &kopiert); !ergebnis) {
            if (!art.isEmpty())
                return keineDatei(art);
            p.ui.Meldung(QStringLiteral("Eine Sicherungskopie der Indexdatei konnte nicht unter dem Dateinamen '") + kopie
                             + QStringLiteral("' angelegt werden, da die Originaldatei nicht kopiert werden konnte.\n\n")
                             + KopierFehlerText(p, pfad, ergebnis.fehler()),
                         MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
            return std::nullopt;
        }
    }
    const Fd ordnerFd(veraltet.empty() ? -1 : ZwischenordnerÖffnen(QFile::encodeName(dir.path())));
    for (const auto& [kopie, fassung] : veraltet) {
        if (ordnerFd.fd < 0 || !KopieLöschen(p, ordnerFd.fd, kopie, fassung))
            p.ui.Meldung(QStringLiteral("Das veraltete Backup der Indexdatei unter dem Namen '") + kopie
                             + QStringLiteral("' konnte nicht gelöscht werden.\n\n") + p.konstanten.DateiFehlerHinweis,
                         MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
    }
    return kopiert;
}

namespace {

// Der Name einer Kopie einer ersetzten Fassung von pfad, unter dem noch
// nichts liegt: ErsetzteFassungName mit der kleinsten freien Nummer; leer,
// wenn keiner frei ist. Eine Kopie derselben Sekunde bleibt so, wie sie ist.
QString FreierErsetzteFassungName(const QString& pfad, const QDateTime& jetzt)
{
    for (int n = 1; n <= 99; ++n) {
        const QString kandidat = ErsetzteFassungName(pfad, jetzt, n);
        struct stat st { };
        if (::lstat(QFile::encodeName(kandidat).constData(), &st) != 0 && errno == ENOENT)
            return kandidat;
    }
    return {};
}

} // namespace

// Eine andere Fassung (AndereFassung, auch in derselben Sekunde, in der die
// Frage sie nicht bemerkt) bleibt ganz auf der Platte, bevor die neue sie
// ersetzt: auch ohne die Einstellung für Sicherungskopien, und auch, wenn sie
// erst während des Schreibens kam. So verliert keine Antwort auf die Frage,
// was gespeichert war. Der Rufer hält die Sperre des Ordners bis nach dem
// Umbenennen: keine Fassung kommt zwischen dieser Prüfung und ihm; darum
// zeigt er meldung erst, wenn er sie gelöst hat.
Ergebnis ErsetzteFassungKopieren(
    Programm& p, const QString& pfad, QString& kopie, std::optional<DateiFassung>& kopiert, DateiFassung& neu)
{
    const QDateTime jetzt = JetztDatum(p.uhr);
    Ergebnis ergebnis;
    // Ist der freie Name inzwischen vergeben, gilt der nächste.
    for (int versuch = 0; versuch < 3; ++versuch) {
        kopiert.reset();
        kopie = FreierErsetzteFassungName(pfad, jetzt);
        if (kopie.isEmpty()) {
            kopie = ErsetzteFassungName(pfad, jetzt);
            return FehlerAusErrno(EEXIST);
        }
        QString art;
        ergebnis = SicherungKopieren(pfad, kopie, jetzt, art, false, &kopiert, &neu);
        if (ergebnis || (art.isEmpty() && ergebnis.nummer() != FehlerAusErrno(EEXIST).nummer))
            break;
    }
    if (!ergebnis)
        kopiert.reset();
    return ergebnis;
}

bool ErsetzteFassungSichern(Programm& p, const QString& pfad, std::optional<DateiFassung> gesichert,
    std::vector<DateiFassung>& kopien, QString& meldung)
{
    kopien.clear();
    QString kopie;
    Ergebnis ergebnis;
    // Eine Datei, die sich während des Kopierens wieder ändert, wird noch
    // einmal kopiert, doch nicht ohne Ende.
    for (int versuch = 0; versuch <= 3; ++versuch) {
        if (!AndereFassung(p, pfad))
            return true;
        const std::optional<DateiFassung> stand = FassungLesen(pfad);
        if (!stand || stand == gesichert)
            return true;
        if (versuch == 3) {
            ergebnis = FehlerMitNummer(75);
            break;
        }
        DateiFassung neu;
        ergebnis = ErsetzteFassungKopieren(p, pfad, kopie, gesichert, neu);
        if (!ergebnis)
            break;
        kopien.push_back(neu);
    }
    meldung = QStringLiteral("Die Indexdatei '") + pfad
        + QStringLiteral("' wurde zwischenzeitlich geändert, und von dieser Fassung konnte keine Sicherungskopie unter "
                         "dem Dateinamen '")
        + kopie
        + QStringLiteral("' angelegt werden. Damit sie nicht verloren geht, wurde die Indexdatei nicht gespeichert. "
                         "Ihre Änderungen bleiben im Programm; Sie können den Index unter einem anderen Namen "
                         "speichern.\n\n")
        + KopierFehlerText(p, pfad, ergebnis.fehler());
    ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Keine Sicherungskopie der geänderten Indexdatei '") + pfad
                              + QStringLiteral("', sie bleibt unverändert ") + JetztText(p.uhr),
                       false);
    return false;
}

std::optional<int> ErsetzteFassungNummer(const QString& indexdatei, const QString& name)
{
    const QString anfang = DateinameVonPfad(indexdatei) + QStringLiteral(" - Backup vom ");
    if (indexdatei.isEmpty() || !name.startsWith(anfang) || !name.endsWith(QStringLiteral(").bak")))
        return std::nullopt;
    // Einmal gebaut: gefragt wird für jede Datei im Ordner der Indexdatei.
    static const QRegularExpression muster(QStringLiteral(
        "^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d-\\d\\d-\\d\\d \\(ersetzte Fassung(?: ([1-9]\\d{0,3}))?\\)\\.bak$"));
    const QRegularExpressionMatch treffer = muster.match(QStringView(name).mid(anfang.size()));
    if (!treffer.hasMatch())
        return std::nullopt;
    return treffer.captured(1).isEmpty() ? 1 : treffer.captured(1).toInt();
}

void AufräumenHakenSetzen(std::function<void(AufräumSchritt)> haken)
{
    aufräumenHaken.setzen(std::move(haken));
}

namespace {

// Die Kopien gehen, die nichts halten, was nicht auch die eingesetzte
// Indexdatei (der Index im Speicher) oder eine Kopie aus gestützt hält, in
// einem Schritt unter der Sperre des Ordners, die auch jedes Speichern
// nimmt; nur, wenn in diesem Augenblick unter pfad noch die Indexdatei dieses
// Speicherns steht und jede Kopie aus gestützt noch unverändert da ist.
// Warum nichts verloren geht, auch wenn eine andere Sitzung zugleich
// speichert oder aufräumt: Jeder solche Schritt lässt alles, was die
// gelöschten Kopien hielten, in Dateien, die er in diesem Augenblick unter
// der Sperre unverändert sieht; ein Speichern, das die Indexdatei ersetzt,
// kopiert sie vorher unter derselben Sperre. Die Schritte zweier Aufräumer
// folgen einander: wer als zweiter kommt, findet seine Indexdatei ersetzt
// oder eine Kopie, auf die er sich stützt, nicht mehr, und löscht nichts.
// Was er vor dem Speichern der anderen Sitzung gelesen hat, zählt dann nicht.
// Hält ein Speichern die Sperre eben, bleiben die Kopien bis zum nächsten
// Aufräumen: gewartet wird nicht.
void OhneEigenesLöschen(Programm& p, const QString& pfad, const GespeicherteFassung& g,
    const std::vector<const ErsetzteKopie*>& gehen, const std::vector<const ErsetzteKopie*>& gestützt)
{
    const int e = ::flock(g.ordner, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    if (e == EWOULDBLOCK) {
        ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Der Ordner von '") + pfad
                + QStringLiteral("' wird eben gespeichert; Kopien ersetzter Fassungen, die nichts mehr allein "
                                 "halten, bleiben bis zum nächsten Aufräumen ")
                + JetztText(p.uhr),
            false);
        return;
    }
    // Lässt sich der Ordner nicht sperren (nur beschreibbar, oder ohne
    // Sperren), wie beim Speichern ohne die Sperre: die Prüfung unmittelbar
    // davor verengt die Lücke dann nur.
    // Nachgesehen im gesperrten Ordner selbst, am Namen, nicht an einem Verweis dort.
    const bool eingesetzt
        = GewöhnlicheFassung(g.ordner, OrdnerUndNameVon(pfad).name, AT_SYMLINK_NOFOLLOW) == g.datei;
    const auto unverändert = [](const ErsetzteKopie* k) { return UnverändertDa(*k); };
    if (eingesetzt && std::all_of(gestützt.begin(), gestützt.end(), unverändert)) {
        for (const ErsetzteKopie* k : gehen)
            KopieLöschen(p, g.ordner, *k);
    }
    if (e == 0)
        ::flock(g.ordner, LOCK_UN);
}

} // namespace

void ErsetzteFassungenPflegen(Programm& p, const QString& pfad, const GespeicherteFassung& g)
{
    AufräumenHakenRufen(AufräumSchritt::Beginn);
    std::vector<ErsetzteKopie> kopien = ErsetzteKopien(pfad);
    // Die Kopien dieses Speicherns vorn, welches Datum andere auch tragen (eine
    // Uhr, die vorging, eine Datei des Benutzers, die nur so heißt): sie
    // bleiben immer, und jede andere wird nach ihnen gewogen.
    const auto eigene = [&](const ErsetzteKopie& k) {
        return std::any_of(g.kopien.begin(), g.kopien.end(), [&](const DateiFassung& f) {
            return f.gerät == quint64(k.st.st_dev) && f.inode == quint64(k.st.st_ino);
        });
    };
    const auto fremde = std::stable_partition(kopien.begin(), kopien.end(), eigene);
    if (fremde == kopien.end())
        return;
    const QDateTime jetzt = JetztDatum(p.uhr);
    const qint64 behalten = KopienBehalten(p.einstellungen);
    // Was die Indexdatei und jede bleibende neuere Kopie halten. Eine Kopie,
    // die nur hält, was hier schon steht, geht; was sie hielt, bleibt so in
    // einer neueren Kopie oder der Indexdatei, auch über Kopien hinweg, die
    // in diesem Durchgang gehen (sie fügen nichts hinzu).
    QSet<Inhalt> bekannt;
    bool mitIndex = false;
    std::vector<const ErsetzteKopie*> gehen;
    std::vector<const ErsetzteKopie*> gestützt;
    for (auto k = kopien.begin(); k != kopien.end(); ++k) {
        const bool eigen = k < fremde;
        // Zu alt: ohne die Sperre des Ordners, denn sie geht, was sie auch
        // hält; doch nur genau die Kopie, die gelistet wurde.
        if (!eigen && TageswechselZwischen(KopieZeit(k->st), jetzt) > behalten) {
            KopieLöschen(p, g.ordner, *k);
            continue;
        }
        // Die Indexdatei, die eben eingesetzt wurde: der Index im Speicher und
        // die Zeilen, die das Speichern schrieb, solange er der ist, den es
        // schrieb. Kam seitdem eine Änderung, zählt, was die Datei selbst
        // hält (sie ist noch offen, ihre Inode also nicht neu vergeben); lässt
        // sie sich nicht ganz lesen (ein anderes Programm ersetzte sie schon),
        // hält sie hier nichts, und nur, was neuere Kopien halten, lässt eine
        // Kopie gehen.
        if (!eigen && !mitIndex) {
            const IndexZustand& index = p.index;
            if (index.IndexGeändert.stand() == g.stand) {
                const qint32 anzahl = qint32(std::min<qsizetype>(index.IndexAnzahl, index.IndexEintrag.obergrenze()));
                bekannt.reserve(bekannt.size() + anzahl + g.zeilen.size());
                for (qint32 e = 1; e <= anzahl; ++e)
                    bekannt.insert(Inhalt { false, index.IndexPfade.gültig(e) ? index.IndexPfade[e] : QString(),
                        QString(index.IndexEintrag[e].Datei_Wechselmedium) });
                for (const QString& zeile : g.zeilen)
                    bekannt.insert(Inhalt { true, zeile, QString() });
            } else {
                ErsetzteKopie datei;
                datei.pfad = pfad;
                datei.st.st_dev = dev_t(g.datei.gerät);
                datei.st.st_ino = ino_t(g.datei.inode);
                std::vector<Inhalt> gehalten;
                if (InhaltLesen(datei, [](const Inhalt&) { return true; }, gehalten)) {
                    for (Inhalt& i : gehalten)
                        bekannt.insert(std::move(i));
                }
            }
            mitIndex = true;
        }
        // bekannt ändert sich erst nach dem Lesen: die Threads fragen es nur.
        std::vector<Inhalt> neu;
        const QSet<Inhalt>& gelesen = bekannt;
        // Was sich nicht ganz lesen lässt, bleibt (bis es zu alt ist) und stützt nichts.
        if (!InhaltLesen(*k, [&](const Inhalt& i) { return !gelesen.contains(i); }, neu))
            continue;
        if (!eigen && neu.empty()) {
            gehen.push_back(&*k);
            continue;
        }
        if (neu.empty())
            continue;
        for (Inhalt& i : neu)
            bekannt.insert(std::move(i));
        gestützt.push_back(&*k);
    }
    AufräumenHakenRufen(AufräumSchritt::VorDemLöschen);
    if (!gehen.empty())
        OhneEigenesLöschen(p, pfad, g, gehen, gestützt);
}
