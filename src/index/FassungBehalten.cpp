// Was von einer Fassung der Indexdatei bleibt, bevor etwas sie ersetzt.
#include "FassungBehalten.h"

#include "common/DateiVerschieben.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "formats/TestHaken.h"
#include "index/IndexSicherungskopien.h"
#include "index/IndexSpeichern.h"
#include "index/IndexZeilenLesen.h"
#include "platform/Orte.h"
#include "platform/Verweise.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TestHaken<std::function<void(const QString&)>> vorDemAblegen;

// Die Fassung, die ein Speichern unter pfad ersetzt: nur eine gewöhnliche
// Datei unter dem Namen selbst. Ein Verweis dort, dem das Speichern nicht
// folgt, wird selbst ersetzt; sein Ziel bleibt und wird nicht kopiert.
std::optional<DateiFassung> FassungLesen(const QString& pfad)
{
    return GewöhnlicheFassung(AT_FDCWD, QFile::encodeName(pfad), AT_SYMLINK_NOFOLLOW);
}

// Ob unter pfad eine andere Fassung steht als die, die diese Instanz zuletzt
// las oder schrieb. Die Änderungszeit allein verpasst ein Speichern eines
// anderen Programms in derselben Sekunde; die ganze Fassung (DateiFassung)
// nicht. Kennt die Instanz keine Fassung von pfad, gilt die Zeit.
bool AndereFassung(const Programm& p, const QString& pfad)
{
    const std::optional<IndexDateiFassung>& stand = p.index.IndexDateiStand;
    if (!stand || !DerselbeOrt(pfad, stand->pfad))
        return SeitDemLadenGeändert(p, pfad);
    struct stat st { };
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return DateiFassung::Aus(st) != stand->fassung;
}

// Kopiert die offene Datei von (Stand st) nach ziel, vom ersten Byte an;
// wie SicherungKopieren.
Ergebnis OffeneKopieren(int von, const struct stat& st, const QString& ziel, QString& keineDatei, bool ersetzen,
    DateiFassung* neu)
{
    NeueDatei nach(ziel);
    const auto gescheitert = [&](int e, int ersatz) {
        keineDatei = nach.KeineDatei();
        return FehlerAusErrno(e, ersatz);
    };
    if (::lseek(von, 0, SEEK_SET) != 0)
        return FehlerAusErrno(errno, 75);
    // Eine neue Kopie bekommt die Rechte, die cp ohne -p ihr gäbe; eine, die
    // eine gleichnamige ersetzt, entsteht erst privat (NeueDatei).
    const bool ersetztGleichenNamen = ErsetzteDateiDa(ziel);
    if (const int e = nach.Anlegen(st.st_mode & 0777))
        return gescheitert(e, 75);
    if (!AllesKopieren(von, nach.fd()))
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
    if (struct stat kopie { }; neu && ::fstat(nach.fd(), &kopie) == 0)
        *neu = DateiFassung::Aus(kopie);
    if (const int e = nach.Übernehmen(ersetzen))
        return gescheitert(e, 75);
    return {};
}

// Kopiert die offene Datei von ganz unter den ersten Namen name(1),
// name(2), …, unter dem noch nichts liegt; eine Kopie unter einem
// vergebenen Namen bleibt so, wie sie ist. kopie bekommt den Namen, auch
// wenn sie nicht entstand; neu wie bei SicherungKopieren.
Ergebnis UnterFreiemNamenKopieren(int von, const struct stat& st, const std::function<QString(int)>& name,
    QString& kopie, DateiFassung& neu)
{
    Ergebnis ergebnis;
    // Ist der freie Name inzwischen vergeben, gilt der nächste.
    for (int versuch = 0; versuch < 3; ++versuch) {
        int fehler = 0;
        kopie = FreierName(name, fehler);
        if (kopie.isEmpty()) {
            kopie = name(1);
            return FehlerAusErrno(fehler, 75);
        }
        QString art;
        ergebnis = OffeneKopieren(von, st, kopie, art, false, &neu);
        if (ergebnis || (art.isEmpty() && ergebnis.nummer() != FehlerAusErrno(EEXIST).nummer))
            break;
    }
    return ergebnis;
}

// Die Datei unter pfad, zum Lesen offen, und ihr Stand.
struct OffeneFassung {
    QFile datei;
    struct stat st { };
};

Ergebnis FassungÖffnen(const QString& pfad, OffeneFassung& f)
{
    f.datei.setFileName(pfad);
    Fehler fehler;
    if (!DateiZumLesenÖffnen(f.datei, fehler))
        return fehler;
    if (::fstat(f.datei.handle(), &f.st) != 0)
        return FehlerAusErrno(errno, 75);
    return {};
}

// Die Meldung, wenn vor dem Speichern keine Kopie entstand und darum nicht
// gespeichert wurde: was mit der Datei ist (anfang), der Name der Kopie, was
// nicht verloren gehen soll (was), der Fehler; dazu die Zeile im Protokoll.
QString OhneKopieNichtGespeichert(Programm& p, const QString& pfad, const QString& anfang, const QString& kopie,
    const QString& was, const Fehler& fehler, const QString& protokoll)
{
    ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: ") + protokoll + QStringLiteral(" '") + pfad
            + QStringLiteral("', sie bleibt unverändert ") + JetztText(p.uhr),
        false);
    return anfang + QStringLiteral(" unter dem Dateinamen '") + kopie + QStringLiteral("' angelegt werden. Damit ") + was
        + QStringLiteral(" nicht verloren geht, wurde die Indexdatei nicht gespeichert. Ihre Änderungen bleiben im "
                         "Programm; Sie können den Index unter einem anderen Namen speichern.\n\n")
        + KopierFehlerText(p, pfad, fehler);
}

} // namespace

Ergebnis SicherungKopieren(const QString& quelle, const QString& ziel, QString& keineDatei, bool ersetzen,
    std::optional<DateiFassung>* kopiert, DateiFassung* neu)
{
    OffeneFassung von;
    if (const Ergebnis e = FassungÖffnen(quelle, von); !e)
        return e;
    if (kopiert)
        *kopiert = DateiFassung::Aus(von.st);
    return OffeneKopieren(von.datei.handle(), von.st, ziel, keineDatei, ersetzen, neu);
}

int UnterFreiemNamenAblegen(int wo, const QByteArray& von, const DateiFassung& geprüft,
    const std::function<QString(int)>& name, QString& ziel)
{
    const auto imOrdner = [&](const QString& pfad) {
        return QFile::encodeName(wo == AT_FDCWD ? pfad : DateinameVonPfad(pfad));
    };
    int fehler = 0;
    // Ist der freie Name inzwischen vergeben, gilt der nächste.
    for (int versuch = 0; versuch < 3; ++versuch) {
        ziel = FreierName(name, fehler);
        if (ziel.isEmpty()) {
            ziel = name(1);
            return fehler;
        }
        if (const auto haken = vorDemAblegen.lesen())
            haken(DateinameVonPfad(QFile::decodeName(von)));
        fehler = UmbenennenOhneErsetzen(wo, von.constData(), imOrdner(ziel).constData());
        if (fehler != EEXIST)
            break;
    }
    if (fehler != 0)
        return fehler;
    // Umbenannt ist, was eben unter dem Namen stand: war das nicht mehr die
    // geprüfte Datei, geht sie unter ihren Namen zurück.
    struct stat st { };
    if (::fstatat(wo, imOrdner(ziel).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && quint64(st.st_dev) == geprüft.gerät
        && quint64(st.st_ino) == geprüft.inode)
        return 0;
    (void)UmbenennenOhneErsetzen(wo, imOrdner(ziel).constData(), von.constData());
    return ESTALE;
}

void AblegenHakenSetzen(std::function<void(const QString& name)> haken)
{
    vorDemAblegen.setzen(std::move(haken));
}

bool FassungGanzLesbar(const Programm& p, int fd, const DateiFassung& f, bool mitSitzung)
{
    const IndexZustand& index = p.index;
    if (mitSitzung && index.IndexGeladen) {
        if (index.NichtGanzGelesen == f)
            return false;
        if (index.IndexDateiStand && index.IndexDateiStand->fassung == f)
            return true;
    }
    return indexzeilen::IndexdateiLesbarkeit(fd) == indexzeilen::Lesbarkeit::Ganz;
}

// Eine andere Fassung (AndereFassung, auch in derselben Sekunde, in der die
// Frage sie nicht bemerkt) bleibt ganz auf der Platte, bevor die neue sie
// ersetzt: auch ohne die Einstellung für Sicherungskopien, und auch, wenn sie
// erst während des Schreibens kam. So verliert keine Antwort auf die Frage,
// was gespeichert war. Der Rufer hält die Sperre des Ordners bis nach dem
// Umbenennen: keine Fassung kommt zwischen dieser Prüfung und ihm; darum
// zeigt er meldung erst, wenn er sie gelöst hat.
Ergebnis ErsetzteFassungKopieren(Programm& p, const QString& pfad, bool mitSitzung, QString& kopie,
    std::optional<DateiFassung>& kopiert, DateiFassung& neu, bool& nichtGelesen)
{
    const QDateTime jetzt = JetztDatum(p.uhr);
    const auto ersetzt = [&](int n) { return ErsetzteFassungName(pfad, jetzt, n); };
    kopiert.reset();
    nichtGelesen = false;
    OffeneFassung von;
    if (const Ergebnis e = FassungÖffnen(pfad, von); !e) {
        int fehler = 0;
        kopie = FreierName(ersetzt, fehler);
        if (kopie.isEmpty())
            kopie = ersetzt(1);
        return e;
    }
    const DateiFassung fassung = DateiFassung::Aus(von.st);
    nichtGelesen = !FassungGanzLesbar(p, von.datei.handle(), fassung, mitSitzung);
    const Ergebnis ergebnis = UnterFreiemNamenKopieren(von.datei.handle(), von.st,
        nichtGelesen ? std::function<QString(int)>([&](int n) { return NichtGelesenKopieName(pfad, n); })
                     : std::function<QString(int)>(ersetzt),
        kopie, neu);
    if (ergebnis)
        kopiert = fassung;
    return ergebnis;
}

Ergebnis NichtGelesenesKopieren(Programm& p, const QString& pfad, bool mitSitzung,
    const std::optional<DateiFassung>& geprüft, QString& kopie)
{
    kopie.clear();
    // Nur eine gewöhnliche Datei unter dem Namen selbst: einen Verweis dort
    // ersetzt das Speichern selbst, sein Ziel bleibt.
    const std::optional<DateiFassung> stand = FassungLesen(pfad);
    if (!stand || stand == geprüft)
        return {};
    // Die Fassung, die diese Sitzung selbst las oder schrieb (AndereFassung;
    // ohne bekannte Fassung nach der Zeit), kennt sie: nur wenn das Laden sie
    // nicht ganz las, bleibt eine Kopie.
    const IndexZustand& index = p.index;
    if (mitSitzung && index.IndexGeladen && index.NichtGanzGelesen != stand && !AndereFassung(p, pfad))
        return {};
    OffeneFassung von;
    if (const Ergebnis e = FassungÖffnen(pfad, von); !e) {
        kopie = NichtGelesenKopieFreierName(pfad);
        return e;
    }
    const DateiFassung fassung = DateiFassung::Aus(von.st);
    if (FassungGanzLesbar(p, von.datei.handle(), fassung, mitSitzung))
        return {};
    DateiFassung neu;
    const Ergebnis ergebnis = UnterFreiemNamenKopieren(
        von.datei.handle(), von.st, [&](int n) { return NichtGelesenKopieName(pfad, n); }, kopie, neu);
    if (ergebnis)
        ProtokollSchreiben(p, QStringLiteral("NichtGelesenesKopieren: Die nicht ganz als Indexdatei lesbare Datei '") + pfad
                + QStringLiteral("' bleibt als '") + kopie + QStringLiteral("' erhalten ") + JetztText(p.uhr),
            false);
    return ergebnis;
}

bool NichtGelesenesBehalten(Programm& p, const QString& pfad, const std::optional<DateiFassung>& geprüft,
    QString& meldung)
{
    QString kopie;
    const Ergebnis ergebnis = NichtGelesenesKopieren(p, pfad, true, geprüft, kopie);
    if (ergebnis) {
        p.index.NichtGanzGelesen.reset();
        return true;
    }
    meldung = OhneKopieNichtGespeichert(p, pfad,
        QStringLiteral("Die Datei '") + pfad
            + QStringLiteral("' konnte beim Laden nicht ganz als Indexdatei dieses Formats gelesen werden, und von ihr "
                             "konnte keine Kopie"),
        kopie, QStringLiteral("ihr Inhalt"), ergebnis.fehler(), QStringLiteral("Keine Kopie der nicht gelesenen Datei"));
    return false;
}

bool ErsetzteFassungSichern(Programm& p, const QString& pfad, std::optional<DateiFassung> gesichert,
    std::vector<DateiFassung>& kopien, std::optional<DateiFassung>& geprüft, QString& meldung)
{
    kopien.clear();
    geprüft.reset();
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
        bool nichtGelesen = false;
        ergebnis = ErsetzteFassungKopieren(p, pfad, true, kopie, gesichert, neu, nichtGelesen);
        if (!ergebnis)
            break;
        kopien.push_back(neu);
        geprüft = gesichert;
    }
    meldung = OhneKopieNichtGespeichert(p, pfad,
        QStringLiteral("Die Indexdatei '") + pfad
            + QStringLiteral("' wurde zwischenzeitlich geändert, und von dieser Fassung konnte keine Sicherungskopie"),
        kopie, QStringLiteral("sie"), ergebnis.fehler(), QStringLiteral("Keine Sicherungskopie der geänderten Indexdatei"));
    return false;
}
