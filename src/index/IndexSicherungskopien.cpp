// Die Sicherungskopien beim Speichern der Indexdatei: die zeitgesteuerten,
// und das Aufräumen der Kopien ersetzter Fassungen, damit sie nicht ohne
// Ende mehr werden.
#include "IndexSicherungskopien.h"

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
#include "index/KopieInhalt.h"
#include "platform/Orte.h"
#include "platform/UiPort.h"
#include "platform/Verweise.h"
#include "platform/Zwischennamen.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Gibt das Jetzt des Dateisystems (KopieEntfernen.h) weiter; fehlt es, geht
// in diesem Durchgang keine Kopie ihres Alters wegen, und das Protokoll sagt es.
std::optional<QDateTime> OhneJetztProtokollieren(Programm& p, const QString& pfad, std::optional<QDateTime> jetzt)
{
    if (!jetzt)
        ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Das Dateisystem neben '") + pfad
                + QStringLiteral("' gab keine Zeit; keine Kopie geht diesmal ihres Alters wegen ") + JetztText(p.uhr),
            false);
    return jetzt;
}

// Eine Kopie einer ersetzten Fassung im Ordner der Indexdatei.
struct ErsetzteKopie : KopieStand {
    QString pfad;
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
        if (!KopieLesen(k.pfad, k) || !S_ISREG(k.st.st_mode))
            continue;
        k.nummer = *nummer;
        kopien.push_back(std::move(k));
    }
    const auto rang = [](const ErsetzteKopie& k) {
        const struct timespec ab = KopieZeitpunkt(k);
        return std::make_tuple(ab.tv_sec, ab.tv_nsec, k.st.st_mtim.tv_sec, k.st.st_mtim.tv_nsec, k.nummer);
    };
    std::sort(kopien.begin(), kopien.end(), [&](const ErsetzteKopie& a, const ErsetzteKopie& b) { return rang(a) > rang(b); });
    return kopien;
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

// Sagt im Protokoll, wohin eine fremde Datei kam, die beim Entfernen von
// was (einer Datei im Ordner von pfad) unter deren Namen stand, weil der
// Name inzwischen wieder vergeben war (GeprüftEntfernen).
void ZurückgelassenProtokollieren(Programm& p, const QString& was, const QString& pfad, const QByteArray& zurückgelassen)
{
    if (!zurückgelassen.isEmpty())
        ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Die Datei, die beim ") + was + QStringLiteral(" '") + pfad
                + QStringLiteral("' unter deren Namen stand, liegt nun unter '")
                + QDir(PfadZurückgeben(pfad)).filePath(QFile::decodeName(zurückgelassen))
                + QStringLiteral("', denn der Name ist inzwischen wieder vergeben ") + JetztText(p.uhr),
            false);
}

// Eine Kopie neben indexdatei, die das Laden nicht ganz läse, geht nie:
// was sie hält (eine Textdatei, eine Zeile, die das Laden überginge), hält
// keine andere Datei, und keine Fassung dieses Formats kann es halten. Sie
// kommt, unverändert und ohne etwas zu ersetzen, unter den ersten freien
// Namen "<Indexdatei>.original" (NichtGelesenKopieName) neben der
// Indexdatei, wo jede Datei liegt, die das Laden nicht ganz las, und die
// nichts von selbst wegräumt: so liest sie kein Aufräumen bei jedem
// Speichern wieder, und "Alle löschen" unter den Sicherungskopien trifft sie
// nicht. Ist kein Name frei, bleibt sie, wo sie ist.
void NichtGelesenBehalten(Programm& p, int ordner, const QString& indexdatei, const QString& pfad,
    const QByteArray& name, const DateiFassung& fassung)
{
    QString ziel;
    const int fehler = UnterFreiemNamenAblegen(
        ordner, name, fassung, [&](int n) { return NichtGelesenKopieName(indexdatei, n); }, ziel);
    if (fehler == 0)
        ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Die Kopie '") + pfad
                + QStringLiteral("' lässt sich nicht ganz als Indexdatei lesen; sie geht nicht, sondern bleibt als '")
                + ziel + QStringLiteral("' erhalten ") + JetztText(p.uhr),
            false);
    else if (fehler != ESTALE)
        ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Die Kopie '") + pfad
                + QStringLiteral("' lässt sich nicht ganz als Indexdatei lesen; sie geht nicht und bleibt, wo sie ist, "
                                 "denn '")
                + ziel + QStringLiteral("' ging nicht (") + QString::fromLocal8Bit(std::strerror(fehler))
                + QStringLiteral(") ") + JetztText(p.uhr),
            false);
}

// Ob das Aufräumen die Kopie pfad (im offenen Ordner, in der Fassung, die
// gelistet wurde) löschen darf, entschieden an der offenen Datei: Löschen
// nur, wenn das Laden sie ganz läse; eine, die es nicht ganz läse, kommt
// beiseite (NichtGelesenBehalten), und was nicht mehr diese Fassung ist,
// bleibt. Gelesen wird ohne die Sperre des Ordners; das Löschen vergleicht
// die Fassung danach noch einmal (KopieGeprüftLöschen), so gilt das Urteil
// den Bytes, die gehen.
enum class KopieUrteil { Löschen, Bleibt, Fehler };
KopieUrteil KopieBeurteilen(Programm& p, int ordner, const QString& indexdatei, const QString& pfad,
    const DateiFassung& fassung)
{
    const QByteArray name = QFile::encodeName(DateinameVonPfad(pfad));
    const Fd offen(::openat(ordner, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (offen.fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return KopieUrteil::Bleibt;
        ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Die Kopie '") + pfad
                + QStringLiteral("' ließ sich nicht zum Prüfen öffnen (") + QString::fromLocal8Bit(std::strerror(errno))
                + QStringLiteral("); sie bleibt ") + JetztText(p.uhr),
            false);
        return KopieUrteil::Fehler;
    }
    if (struct stat st { }; ::fstat(offen.fd, &st) != 0 || !S_ISREG(st.st_mode) || DateiFassung::Aus(st) != fassung)
        return KopieUrteil::Bleibt;
    if (FassungGanzLesbar(p, offen.fd, fassung, false))
        return KopieUrteil::Löschen;
    NichtGelesenBehalten(p, ordner, indexdatei, pfad, name, fassung);
    return KopieUrteil::Bleibt;
}

// Löscht im offenen Ordner die Kopie pfad, wenn unter ihrem Namen noch
// unverändert die Datei steht, die gelistet und beurteilt wurde
// (GeprüftEntfernen); nie eine, die inzwischen an ihre Stelle trat. false,
// wenn das Dateisystem sie nicht entfernen ließ.
bool KopieGeprüftLöschen(Programm& p, int ordner, const QString& pfad, const DateiFassung& fassung)
{
    int fehler = 0;
    QByteArray zurückgelassen;
    const Entfernt e
        = GeprüftEntfernen(ordner, QFile::encodeName(DateinameVonPfad(pfad)), fassung, fehler, zurückgelassen);
    ZurückgelassenProtokollieren(p, QStringLiteral("Löschen der Kopie"), pfad, zurückgelassen);
    if (e == Entfernt::Fehler)
        ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Die Kopie '") + pfad
                + QStringLiteral("' konnte nicht gelöscht werden (") + QString::fromLocal8Bit(std::strerror(fehler))
                + QStringLiteral(") ") + JetztText(p.uhr),
            false);
    return e != Entfernt::Fehler;
}

// Beurteilt die Kopie und löscht sie, wenn sie gehen darf (KopieBeurteilen,
// KopieGeprüftLöschen). false, wenn das Dateisystem sie nicht zum Prüfen
// öffnen oder nicht entfernen ließ.
bool KopieLöschen(Programm& p, int ordner, const QString& indexdatei, const QString& pfad, const DateiFassung& fassung)
{
    switch (KopieBeurteilen(p, ordner, indexdatei, pfad, fassung)) {
    case KopieUrteil::Löschen: return KopieGeprüftLöschen(p, ordner, pfad, fassung);
    case KopieUrteil::Bleibt: return true;
    case KopieUrteil::Fehler: break;
    }
    return false;
}

} // namespace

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

namespace {

// Eine Sicherungskopie von pfad, wie sie gelistet wurde.
struct GelisteteKopie : KopieStand {
    QString pfad;
};

// Die Sicherungskopien von pfad unter den .bak-Dateien des Ordners, deren
// Zeit sich lesen lässt; die übrigen werden weder gelöscht noch gezählt.
std::vector<GelisteteKopie> EigeneKopien(const QString& pfad, const QStringList& bakDateien)
{
    std::vector<GelisteteKopie> eigene;
    for (const QString& kopie : bakDateien) {
        GelisteteKopie k;
        k.pfad = kopie;
        if (EigeneSicherungskopie(pfad, kopie) && DateiZeitLesen(kopie) && KopieLesen(kopie, k))
            eigene.push_back(std::move(k));
    }
    return eigene;
}

// Das Jetzt des Dateisystems im offenen Ordner, in dem die Kopien liegen
// (DateisystemJetztIm); lässt es sich nicht lesen, sagt es das Protokoll.
// Muss die Datei dafür einen Namen tragen, ist es einer zur Indexdatei, den
// kein Laden für den Rest eines Speicherns hält (er fragte sonst, ob es
// fortsetzen soll) und kein Aufräumen für eine Kopie (er endet nicht auf
// ".bak"): "….~uhr-…".
std::optional<QDateTime> JetztDerKopien(Programm& p, int ordner, const QString& pfad)
{
    QByteArray zurückgelassen;
    const std::optional<QDateTime> jetzt
        = DateisystemJetztIm(ordner, QFile::encodeName(DateinameVonPfad(pfad)) + ".~uhr-", zurückgelassen);
    ZurückgelassenProtokollieren(p, QStringLiteral("Entfernen der eigenen Zeitdatei neben"), pfad, zurückgelassen);
    return OhneJetztProtokollieren(p, pfad, jetzt);
}

} // namespace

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
        DerselbeOrt(pfad, einst.strEinstellungenDateiname) ? pfad : einst.strEinstellungenDateiname);
    QStringList kopien;
    const QDir dir(ordner.isEmpty() ? QStringLiteral("/") : ordner);
    if (!ordner.isEmpty() && dir.exists()) {
        for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            if (n.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive))
                kopien << dir.filePath(n);
        }
    }
    // Die Uhr des Programms gibt nur den Namen der neuen Kopie.
    const QDateTime jetzt = JetztDatum(p.uhr);
    const std::vector<GelisteteKopie> eigene = EigeneKopien(pfad, kopien);
    // Eigene Kopien liegen nur neben pfad; dort zählt ihr Alter.
    const QString kopienOrdner = PfadZurückgeben(pfad);
    const QByteArray ordnerName = QFile::encodeName(kopienOrdner.isEmpty() ? QStringLiteral(".") : kopienOrdner);
    const Fd ordnerFd(eigene.empty() ? -1 : ZwischenordnerÖffnen(ordnerName));
    const std::optional<QDateTime> dateisystem = eigene.empty() ? std::nullopt : JetztDerKopien(p, ordnerFd.fd, pfad);
    bool fällig = true;
    // Die veralteten Kopien, wie sie gesehen wurden: nur genau die gehen.
    std::vector<std::pair<QString, DateiFassung>> veraltet;
    std::optional<DateiFassung> kopiert;
    // Die neueste Kopie einer ersetzten Fassung kann das Einzige sein, was
    // eine Sitzung gespeichert hat: sie veraltet nie.
    const std::vector<ErsetzteKopie> ersetzte = ErsetzteKopien(pfad);
    const QString neuesteErsetzte = ersetzte.empty() ? QString() : DateinameVonPfad(ersetzte.front().pfad);
    // Ohne ein Jetzt des Dateisystems veraltet keine, und eine neue ist fällig.
    for (const GelisteteKopie& k : eigene) {
        if (!dateisystem)
            break;
        // Alt ist nur, was nach der Uhr des Dateisystems vor so vielen Tagen
        // entstand (KopieZeit), und nur eine gewöhnliche Datei.
        const QDateTime zeit = KopieZeit(k);
        if (TageswechselZwischen(zeit, *dateisystem) > einst.intEinstellungenBackupsSpeichernKopienBehalten) {
            if (S_ISREG(k.st.st_mode) && DateinameVonPfad(k.pfad) != neuesteErsetzte)
                veraltet.emplace_back(k.pfad, DateiFassung::Aus(k.st));
        }
        // Nur eine automatische Kopie macht die nächste entbehrlich: die Kopie
        // einer ersetzten Fassung hält, was ein anderes Programm schrieb, und
        // geht, sobald eine neuere Fassung all das hält.
        else if (!ErsetzteFassungNummer(pfad, DateinameVonPfad(k.pfad))
            && StundenwechselZwischen(zeit, *dateisystem) < einst.intEinstellungenBackupsSpeichernIntervall)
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
        if (const Ergebnis ergebnis = SicherungKopieren(pfad, kopie, art, true, &kopiert); !ergebnis) {
            if (!art.isEmpty())
                return keineDatei(art);
            p.ui.Meldung(QStringLiteral("Eine Sicherungskopie der Indexdatei konnte nicht unter dem Dateinamen '") + kopie
                             + QStringLiteral("' angelegt werden, da die Originaldatei nicht kopiert werden konnte.\n\n")
                             + KopierFehlerText(p, pfad, ergebnis.fehler()),
                         MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
            return std::nullopt;
        }
    }
    for (const auto& [kopie, fassung] : veraltet) {
        if (ordnerFd.fd < 0 || !KopieLöschen(p, ordnerFd.fd, pfad, kopie, fassung))
            p.ui.Meldung(QStringLiteral("Das veraltete Backup der Indexdatei unter dem Namen '") + kopie
                             + QStringLiteral("' konnte nicht gelöscht werden.\n\n") + p.konstanten.DateiFehlerHinweis,
                         MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
    }
    return kopiert;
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
            (void)KopieGeprüftLöschen(p, g.ordner, k->pfad, DateiFassung::Aus(k->st));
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
    // Das Alter zählt gegen die Uhr des Dateisystems: die späteste
    // Statuszeit der Dateien, die dieses Speichern (oder Wiederherstellen)
    // eben selbst anlegte oder einsetzte.
    std::vector<DateiFassung> eigeneDateien = g.kopien;
    eigeneDateien.push_back(g.datei);
    const std::optional<QDateTime> jetzt = OhneJetztProtokollieren(p, pfad, DateisystemJetztAus(eigeneDateien));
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
        if (!eigen && jetzt && TageswechselZwischen(KopieZeit(*k), *jetzt) > behalten) {
            (void)KopieLöschen(p, g.ordner, pfad, k->pfad, DateiFassung::Aus(k->st));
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
                struct stat eingesetzt {};
                eingesetzt.st_dev = dev_t(g.datei.gerät);
                eingesetzt.st_ino = ino_t(g.datei.inode);
                std::vector<Inhalt> gehalten;
                if (InhaltLesen(pfad, eingesetzt, [](const Inhalt&) { return true; }, gehalten)) {
                    for (Inhalt& i : gehalten)
                        bekannt.insert(std::move(i));
                }
            }
            mitIndex = true;
        }
        // bekannt ändert sich erst nach dem Lesen: die Threads fragen es nur.
        std::vector<Inhalt> neu;
        const QSet<Inhalt>& gelesen = bekannt;
        // Was sich nicht ganz lesen lässt, bleibt und stützt nichts; ist es zu
        // alt, kommt es beiseite, wenn das Laden es nicht ganz läse
        // (KopieBeurteilen).
        bool ladbar = true;
        if (!InhaltLesen(k->pfad, k->st, [&](const Inhalt& i) { return !gelesen.contains(i); }, neu, &ladbar))
            continue;
        // Hält sie nichts Neues, doch eine Zeile, die das Laden überginge
        // (eine Notiz), geht sie nicht, sondern kommt beiseite; entschieden an
        // den Bytes, die eben gelesen wurden: ändern sie sich, bevor sie
        // ginge, lässt das Löschen sie stehen (GeprüftEntfernen).
        if (!eigen && neu.empty()) {
            if (ladbar)
                gehen.push_back(&*k);
            else
                NichtGelesenBehalten(p, g.ordner, pfad, k->pfad, QFile::encodeName(DateinameVonPfad(k->pfad)),
                    DateiFassung::Aus(k->st));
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
