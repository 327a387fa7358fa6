#include "IndexLadenZwischendatei.h"

#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Ergebnis.h"
#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "formats/TestHaken.h"
#include "index/IndexLaden.h"
#include "index/IndexOrdnerSperre.h"
#include "index/IndexSicherungskopien.h"
#include "index/IndexSpeichern.h"
#include "platform/System.h"
#include "platform/UiPort.h"
#include "platform/Verweise.h"
#include "platform/Zwischennamen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ladenhilfen {

void Protokoll(Programm& p, const QString& text)
{
    ProtokollSchreiben(p, text + JetztText(p.uhr), false);
}

bool FortschrittBeimLaden(const EinstellungenZustand& e)
{
    return e.intEinstellungenStartBildschirm == 1 && e.intEinstellungenStartBildschirmNichtBeiLaden != 1;
}

void FortschrittEnde(Programm& p, bool fortschrittBehalten)
{
    if (!fortschrittBehalten)
        p.ui.FortschrittBeenden();
}

void ZugriffsFehlerMelden(Programm& p, const Fehler& f, const QString& art)
{
    const QString was = art.isEmpty() ? QString() : QStringLiteral(" (") + art + QLatin1Char(')');
    Protokoll(p,
        QStringLiteral("DateiLaden: Fehler beim Zugriff - ") + QString::number(f.nummer) + QStringLiteral(", ")
            + f.beschreibung + was + QLatin1Char(' '));
}

void ZugriffsFehler(Programm& p, int errnoWert, int ersatz)
{
    ZugriffsFehlerMelden(p, FehlerAusErrno(errnoWert, ersatz));
}

} // namespace ladenhilfen

using namespace ladenhilfen;

namespace {

TestHaken<std::function<void()>> resteGefunden;

// a wurde vor b zuletzt geändert (auf die Millisekunde).
bool ÄlterAls(const QString& a, const QString& b)
{
    return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
}

// Was ein Speichern neben der Indexdatei schreibt oder liegen ließ: seine
// eigenen Zwischendateien und die "~"-Datei früherer Fassungen. Diese kennt
// keine Sperre; sie gilt, wie früher, als laufend, bis sie verschwindet,
// außer sie ist älter als die Indexdatei: ein Speichern schreibt sie jetzt.
// Unter ihrem Namen legen auch Editoren und Kopierprogramme die vorige
// Fassung einer Datei ab; was das Laden nicht als Rest eines Speicherns
// anbietet, löscht es darum nie (FremdeBeiseiteLegen).
struct Rest {
    QString pfad;
    QByteArray name;
    bool alt = false;
    Zwischenstand stand = Zwischenstand::Unbekannt;
    bool älter = false; // die "~"-Datei, älter als die Indexdatei
};

QList<Rest> ResteSuchen(int ordner, const QString& pfad)
{
    QList<Rest> reste;
    const QString vorne = pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    const QByteArray stamm = IndexZwischenstamm(pfad);
    // Ein Speichern schreibt sie als gewöhnliche Datei, nie als Verweis.
    const QString tilde = pfad + QLatin1Char('~');
    if (GewöhnlicheFassung(AT_FDCWD, QFile::encodeName(tilde), AT_SYMLINK_NOFOLLOW))
        reste << Rest { tilde, stamm, true, Zwischenstand::Unbekannt, DateiExistiert(pfad) && ÄlterAls(tilde, pfad) };
    if (ordner < 0)
        return reste;
    for (const QByteArray& name : ZwischennamenIm(ordner, stamm)) {
        int fd = -1;
        const Zwischenstand stand = ZwischendateiNehmen(ordner, name.constData(), fd);
        if (fd >= 0)
            ::close(fd);
        if (stand != Zwischenstand::Fehlt)
            reste << Rest { vorne + QFile::decodeName(name), name, false, stand };
    }
    return reste;
}

// Ob ein Speichern gerade schreibt (oder es sich nicht sagen lässt).
bool SpeichernLäuft(const QList<Rest>& reste)
{
    return std::any_of(
        reste.begin(), reste.end(), [](const Rest& r) { return r.stand != Zwischenstand::Frei && !r.älter; });
}

// Ob niemand den Rest (mehr) schreibt; ganz: ob er ein ganzes Speichern
// hält. Eine eigene Zwischendatei wird dafür unter ihrer Sperre gelesen: eben
// angelegt, aber noch nicht gesperrt, sah sie beim Suchen frei aus; schrieb
// ihr Speichern sie seitdem, ist sie jetzt in Gebrauch und kein Rest.
bool NiemandSchreibt(int ordner, const Rest& r, bool& ganz)
{
    if (r.alt) {
        QFile datei(r.pfad);
        Fehler fehler;
        ganz = DateiZumLesenÖffnen(datei, fehler) && ZwischendateiVollständig(datei.handle());
        return true;
    }
    int fd = -1;
    const Zwischenstand stand = ZwischendateiNehmen(ordner, r.name.constData(), fd);
    const bool frei = stand == Zwischenstand::Frei || stand == Zwischenstand::Unbekannt;
    ganz = frei && ZwischendateiVollständig(fd);
    if (fd >= 0)
        ::close(fd);
    return frei;
}

// Was ein Laden anbietet: von dem, was niemand mehr schreibt, der jüngste
// vollständige Stand, der nicht älter ist als die Indexdatei; fehlt sie, der
// jüngste Rest, ein vollständiger vor einem abgebrochenen.
std::optional<Rest> Angebot(int ordner, const QList<Rest>& reste, const QString& pfad)
{
    const bool dateiDa = DateiExistiert(pfad);
    std::optional<Rest> bester;
    bool besterGanz = false;
    for (const Rest& r : reste) {
        bool ganz = false;
        if (r.stand == Zwischenstand::InGebrauch || !NiemandSchreibt(ordner, r, ganz))
            continue;
        if (dateiDa && (!ganz || ÄlterAls(r.pfad, pfad)))
            continue;
        if (!bester || (ganz && !besterGanz) || (ganz == besterGanz && ÄlterAls(bester->pfad, r.pfad))) {
            bester = r;
            besterGanz = ganz;
        }
    }
    return bester;
}

// Entfernt eine eigene Zwischendatei, doch nur, solange niemand sie
// schreibt: unter ihrer Sperre (ohne Sperren im Dateisystem wie bisher).
void EigenenRestEntfernen(int ordner, const Rest& r)
{
    int fd = -1;
    const Zwischenstand stand = ZwischendateiNehmen(ordner, r.name.constData(), fd);
    if (stand == Zwischenstand::Frei || stand == Zwischenstand::Unbekannt)
        (void)::unlinkat(ordner, r.name.constData(), 0);
    if (fd >= 0)
        ::close(fd);
}

// Wo der Name eines Rests liegt: eine eigene Zwischendatei im offenen Ordner,
// die "~"-Datei über ihren Pfad.
int RestOrt(int ordner, const Rest& r)
{
    return r.alt ? AT_FDCWD : ordner;
}
QByteArray RestName(const Rest& r)
{
    return r.alt ? QFile::encodeName(r.pfad) : r.name;
}

// Wo Prüfung und Umbenennen die Indexdatei finden: im offenen Ordner, wo es
// ihn gibt, sonst über ihren Pfad. So gilt jede Prüfung der Stelle, an der
// dann umbenannt wird.
struct Stelle {
    int wo;
    QByteArray name;
};

Stelle IndexStelle(int ordner, const QString& pfad)
{
    if (ordner >= 0)
        return { ordner, OrdnerUndNameVon(pfad).name };
    return { AT_FDCWD, QFile::encodeName(pfad) };
}

// Was die Frage nach dem Wiederherstellen vor sich hatte: den Rest und die
// Indexdatei, wie sie dastanden (die Indexdatei nullopt, wenn keine
// gewöhnliche Datei dastand).
struct Gefragt {
    Rest rest;
    std::optional<DateiFassung> zwischendatei;
    std::optional<DateiFassung> indexdatei;
};

Gefragt Festhalten(int ordner, const QString& pfad, const Rest& r)
{
    const Stelle index = IndexStelle(ordner, pfad);
    return { r, GewöhnlicheFassung(RestOrt(ordner, r), RestName(r), AT_SYMLINK_NOFOLLOW),
        GewöhnlicheFassung(index.wo, index.name, 0) };
}

// Nimmt den Rest, den die Frage meinte: eine eigene Zwischendatei unter ihrer
// Sperre (so bietet sie kein anderes Laden an, und kein Speichern räumt sie
// weg), die "~"-Datei offen. Nur wenn unter dem Namen noch genau diese Datei
// steht. Der Deskriptor, sonst -1.
int RestNehmen(int ordner, const Gefragt& g)
{
    int fd = -1;
    if (g.rest.alt)
        fd = ::open(QFile::encodeName(g.rest.pfad).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    else if (const Zwischenstand stand = ZwischendateiNehmen(ordner, g.rest.name.constData(), fd);
             stand != Zwischenstand::Frei && stand != Zwischenstand::Unbekannt) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    struct stat st { };
    if (fd >= 0 && (::fstat(fd, &st) != 0 || DateiFassung::Aus(st) != g.zwischendatei)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Ob der Rest und die Indexdatei noch sind, wie die Frage sie sah.
bool WieGefragt(int ordner, const QString& pfad, const Gefragt& g)
{
    const Stelle index = IndexStelle(ordner, pfad);
    return GewöhnlicheFassung(RestOrt(ordner, g.rest), RestName(g.rest), AT_SYMLINK_NOFOLLOW) == g.zwischendatei
        && GewöhnlicheFassung(index.wo, index.name, 0) == g.indexdatei;
}

QString NichtWiederhergestellt(const QString& pfad, const Gefragt& g)
{
    return QStringLiteral("Die Indexdatei '") + pfad + QStringLiteral("' wurde nicht aus der temporären Datei '")
        + g.rest.pfad + QStringLiteral("' wiederhergestellt");
}

// Macht den Rest zur Indexdatei, wenn er und die Indexdatei noch sind, wie
// die Frage sie sah: unter der Sperre des Ordners, und die Fassung, die er
// ersetzt, bleibt vorher ganz als Kopie einer ersetzten Fassung daneben
// (nach kopien: Gerät und Inode). Sonst bleibt beides, und meldung sagt
// warum; gezeigt wird sie vom Rufer, wenn weder die Sperre noch der Rest mehr
// gehalten wird.
bool AusRestWiederherstellen(
    Programm& p, const QString& pfad, int ordner, const Gefragt& g, std::vector<DateiFassung>& kopien, QString& meldung)
{
    const QString bleibt = QStringLiteral("; beide Dateien bleiben, wie sie sind.");
    // Auf einem Medium, das fehlt, läge die Zwischendatei unter seinem
    // Platz auf der Systemplatte: sie bleibt, wie sie ist.
    if (const int e = ZielLaufwerkPrüfen(PfadZurückgeben(pfad))) {
        meldung = NichtWiederhergestellt(pfad, g) + QStringLiteral(":\n") + FehlerText(FehlerAusErrno(e, 75))
            + QStringLiteral(".\n\n") + p.konstanten.DateiFehlerHinweis;
        return false;
    }
    const QString geändert = NichtWiederhergestellt(pfad, g)
        + QStringLiteral(": Eine der beiden Dateien hat sich geändert, während die Frage offen war") + bleibt;
    const Fd rest(RestNehmen(ordner, g));
    if (rest.fd < 0) {
        meldung = geändert;
        return false;
    }
    IndexOrdnerSperre sperre;
    if (IndexOrdnerSperren(p, ordner, pfad, QStringLiteral("Das Wiederherstellen aus der temporären Datei"),
            QStringLiteral("DateiLaden"), sperre)
        == OrdnerSperrAusgang::Belegt) {
        meldung = IndexOrdnerBelegtText(pfad) + QStringLiteral(" und wurde darum nicht aus der temporären Datei '")
            + g.rest.pfad + QStringLiteral("' wiederhergestellt") + bleibt;
        return false;
    }
    // Unter der Sperre ersetzt kein Speichern mehr die Indexdatei: Prüfung,
    // Kopie und Umbenennen sind ein Schritt.
    if (!WieGefragt(ordner, pfad, g)) {
        meldung = geändert;
        return false;
    }
    // Umbenennen ersetzte auch eine Pipe oder ein Gerät, das an der Stelle
    // der Indexdatei steht: das bleibt, wie es ist, die Zwischendatei auch.
    const Stelle index = IndexStelle(ordner, pfad);
    if (const QString art = NichtErsetzbar(index.wo, index.name.constData()); !art.isEmpty()) {
        meldung = KeineDateiMeldung(pfad, art);
        return false;
    }
    if (g.indexdatei) {
        // Was das Laden an ihrer Stelle nicht ganz läse, bleibt als
        // "<Name>.original", das nichts von selbst wegräumt; eine Indexdatei
        // dieses Formats als Kopie einer ersetzten Fassung. Nach dem Laden
        // weiß noch nichts, was sie hält: sie wird gelesen.
        QString kopie;
        std::optional<DateiFassung> von;
        DateiFassung neu;
        bool nichtGelesen = false;
        if (const Ergebnis e = ErsetzteFassungKopieren(p, pfad, false, kopie, von, neu, nichtGelesen); !e) {
            meldung = NichtWiederhergestellt(pfad, g)
                + (nichtGelesen ? QStringLiteral(": Die Datei unter dem Namen der Indexdatei lässt sich nicht ganz als "
                                                 "Indexdatei lesen, und von ihr konnte keine Kopie unter dem Dateinamen '")
                                : QStringLiteral(": Von der Indexdatei konnte keine Sicherungskopie unter dem Dateinamen '"))
                + kopie + QStringLiteral("' angelegt werden, und ohne sie ginge ihre Fassung verloren") + bleibt
                + QStringLiteral("\n\n") + KopierFehlerText(p, pfad, e.fehler());
            return false;
        }
        kopien.push_back(neu);
        if (von != g.indexdatei) {
            meldung = geändert;
            return false;
        }
        if (nichtGelesen)
            Protokoll(p, QStringLiteral("DateiLaden: Die nicht ganz als Indexdatei lesbare Datei '") + pfad
                    + QStringLiteral("' bleibt als '") + kopie + QStringLiteral("' erhalten "));
    }
    errno = 0;
    if (::renameat(RestOrt(ordner, g.rest), RestName(g.rest).constData(), index.wo, index.name.constData()) != 0) {
        meldung = NichtWiederhergestellt(pfad, g) + QStringLiteral(":\n") + FehlerText(FehlerAusErrno(errno, 75))
            + QStringLiteral(".\n\n") + p.konstanten.DateiFehlerHinweis;
        return false;
    }
    if (ordner >= 0)
        ::fsync(ordner);
    Protokoll(p, QStringLiteral("DateiLaden: Temporäre Datei wiederhergestellt - '") + pfad + QStringLiteral("' "));
    return true;
}

enum class Wiederhergestellt { Ja, Abgelehnt, Gescheitert };

// Was die Frage über die Datei sagt, die das Wiederherstellen ersetzt: läse
// das Laden sie nicht ganz, bleibt sie vorher als "<Name>.original" daneben.
QString ErsetzteDateiText(Programm& p, const QString& pfad, const Gefragt& g)
{
    if (!g.indexdatei)
        return {};
    QFile datei(pfad);
    Fehler fehler;
    if (!DateiZumLesenÖffnen(datei, fehler))
        return {};
    struct stat st { };
    if (::fstat(datei.handle(), &st) != 0 || DateiFassung::Aus(st) != *g.indexdatei
        || FassungGanzLesbar(p, datei.handle(), *g.indexdatei, false))
        return {};
    return QStringLiteral(" Die Datei, die jetzt unter dem Namen der Indexdatei steht, lässt sich nicht ganz als "
                          "Indexdatei lesen; sie bleibt vorher, wie sie ist, als Kopie '")
        + NichtGelesenKopieFreierName(pfad) + QStringLiteral("' daneben.");
}

// Fragt, ob aus dem Rest wiederhergestellt werden soll, und tut es nach "Ja".
// Ja, wenn er jetzt die Indexdatei ist; sonst blieb alles, wie es war (nach
// "Nein", oder weil es sich nicht tun ließ und eine Meldung es sagte). frage:
// was vor der Frage steht.
Wiederhergestellt WiederherstellenAnbieten(Programm& p, const QString& pfad, int ordner, const Rest& angebot,
    const QString& frage, std::vector<DateiFassung>& kopien)
{
    const Gefragt gefragt = Festhalten(ordner, pfad, angebot);
    const QString ganz = frage + ErsetzteDateiText(p, pfad, gefragt) + QStringLiteral("\n\n")
        + QStringLiteral("Möchten Sie die Indexdatei aus der temporären Datei wiederherstellen?");
    if (p.ui.Meldung(ganz, MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein) != Antwort::Ja)
        return Wiederhergestellt::Abgelehnt;
    QString meldung;
    if (AusRestWiederherstellen(p, pfad, ordner, gefragt, kopien, meldung))
        return Wiederhergestellt::Ja;
    Protokoll(p, QStringLiteral("DateiLaden: ") + meldung.section(QLatin1Char('\n'), 0, 0) + QLatin1Char(' '));
    p.ui.Meldung(meldung, MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
    return Wiederhergestellt::Gescheitert;
}

// Legt die "~"-Datei r, die dieses Laden nicht als Rest eines Speicherns
// nimmt, unverändert unter einen freien Namen FremdeZwischendateiName neben
// die Indexdatei, ohne etwas zu ersetzen: vielleicht hält nur sie, was ein
// Benutzer (oder ein Editor für ihn) dort sicherte. So bleibt ihr Name frei
// für das, was er meint, und kein späteres Laden hält sie für einen Rest.
// Sagt es dem Benutzer, einmal, und wohin; steht dort keine gewöhnliche
// Datei mehr, gibt es nichts zu sagen.
void FremdeBeiseiteLegen(Programm& p, const QString& pfad, const Rest& r)
{
    const QByteArray von = QFile::encodeName(r.pfad);
    const std::optional<DateiFassung> gesehen = GewöhnlicheFassung(AT_FDCWD, von, AT_SYMLINK_NOFOLLOW);
    if (!gesehen)
        return;
    QString ziel;
    const int fehler = UnterFreiemNamenAblegen(
        AT_FDCWD, von, *gesehen, [&](int n) { return FremdeZwischendateiName(pfad, n); }, ziel);
    // Eben ersetzt (ein anderes Programm legte etwas unter den Namen, und
    // es liegt wieder dort) oder eben beiseite gelegt (ein anderes Laden):
    // das nächste Laden sieht es.
    if (fehler == ESTALE || fehler == ENOENT) {
        Protokoll(p, QStringLiteral("DateiLaden: '") + r.pfad
                + QStringLiteral("' hat sich eben geändert und bleibt, wie es jetzt ist "));
        return;
    }
    QString text = QStringLiteral("Neben der Indexdatei '") + pfad + QStringLiteral("' lag die Datei '") + r.pfad
        + QStringLiteral("'. Das Laden nimmt sie nicht als Rest eines Speicherns von ") + p.anwendung.titel
        + QStringLiteral(", denn sie hält keinen vollständigen Stand, der neuer wäre als die Indexdatei; vielleicht "
                         "ist sie die Sicherung eines Editors oder eines Kopierprogramms. Sie wurde weder geladen "
                         "noch gelöscht");
    if (fehler == 0) {
        Protokoll(p, QStringLiteral("DateiLaden: '") + r.pfad + QStringLiteral("' bleibt als '") + ziel
                + QStringLiteral("' erhalten "));
        text += QStringLiteral(" und liegt jetzt unverändert unter dem Namen '") + ziel + QStringLiteral("' daneben.");
    } else {
        const QString grund = FehlerText(FehlerAusErrno(fehler, 75));
        Protokoll(p, QStringLiteral("DateiLaden: '") + r.pfad + QStringLiteral("' bleibt liegen, '") + ziel
                + QStringLiteral("' ging nicht: ") + grund + QLatin1Char(' '));
        text += QStringLiteral(" und bleibt unter ihrem Namen liegen; unter dem Namen '") + ziel
            + QStringLiteral("' ließ sie sich nicht ablegen:\n") + grund + QLatin1Char('.');
    }
    p.ui.Meldung(text, MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
}

} // namespace

void ResteGefundenHakenSetzen(std::function<void()> haken)
{
    resteGefunden.setzen(std::move(haken));
}

// Gewartet wird nach der Monotonuhr: eine verstellte Systemuhr darf das
// Warten weder verlängern noch verkürzen.
void TempDateiAbwarten(Programm& p, const IndexDateiAnbindung& a, const QString& pfad, int ordner)
{
    if (!SpeichernLäuft(ResteSuchen(ordner, pfad)))
        return;
    const bool fortschritt = FortschrittBeimLaden(p.einstellungen);
    const QString text = QStringLiteral("Warte auf Verfügbarkeit von '") + DateinameVonPfad(pfad) + QLatin1Char('\'');
    // Ohne Fortschrittsfenster sagt ein anderes Fenster, worauf das Laden wartet.
    if (fortschritt)
        FortschrittZeigenStarten(p, 0, true, false, true, text);
    else
        p.ui.WartenAnzeigen(QStringLiteral("Die Indexdatei '") + pfad
            + QStringLiteral("' wird gerade gespeichert. Das Laden wartet darauf, höchstens ")
            + SekundenText(std::chrono::milliseconds(a.temporärWartezeitMs)) + QStringLiteral(" lang."));
    QElapsedTimer warten;
    warten.start();
    bool abgebrochen = false;
    while (SpeichernLäuft(ResteSuchen(ordner, pfad))) {
        if (fortschritt && !FortschrittZeigen(p, 0, QString())) {
            abgebrochen = true;
            break;
        }
        if (warten.elapsed() >= a.temporärWartezeitMs)
            break;
        p.ui.EreignisseAbwarten(sperreAbstand);
    }
    // Das Warten ist vorbei, wie es auch ausging: sein Fenster geht. Das
    // Laden öffnet danach sein eigenes; bliebe dieses offen, wäre jenes nur
    // ein Vorgang darin, und sein Ende ließe das Warten stehen, das
    // Hauptfenster gesperrt. Ein Abbrechen hat es schon geschlossen.
    if (!fortschritt)
        p.ui.WartenBeenden();
    else if (!abgebrochen)
        p.ui.FortschrittBeenden();
}

// Eine Zwischendatei wird nie ungefragt gelöscht: nach einem gescheiterten
// letzten Umbenennen ist sie die einzige vollständige Kopie des neuesten
// Stands. Eine, die ein Speichern noch schreibt, wird weder angeboten noch
// gelöscht.
bool TempDateiKlären(Programm& p, const QString& pfad, int ordner, bool fortschrittBehalten,
    std::vector<DateiFassung>& kopien, bool& abgelehnt)
{
    kopien.clear();
    abgelehnt = false;
    const QList<Rest> gefunden = ResteSuchen(ordner, pfad);
    if (const auto haken = resteGefunden.lesen())
        haken();
    const std::optional<Rest> angebot = Angebot(ordner, gefunden, pfad);
    std::optional<Rest> behalten;
    bool nein = false;
    if (angebot && !DateiExistiert(pfad)) {
        // Die Indexdatei fehlt, ihr letzter Stand liegt vielleicht nur noch in
        // der Zwischendatei: nie still löschen, sondern anbieten, sie zurückzuholen.
        const QString frage = QStringLiteral("Die Indexdatei '") + pfad
            + QStringLiteral("' wurde nicht gefunden, wohl aber die temporäre Datei '") + angebot->pfad
            + QStringLiteral("' eines nicht beendeten Speichervorgangs.\n")
            + QStringLiteral("Sie enthält den zuletzt gespeicherten Stand Ihrer Indexdatei, wenn der Speichervorgang "
                             "nicht mittendrin unterbrochen wurde.");
        if (const Wiederhergestellt w = WiederherstellenAnbieten(p, pfad, ordner, *angebot, frage, kopien);
            w != Wiederhergestellt::Ja) {
            abgelehnt = w == Wiederhergestellt::Abgelehnt;
            FortschrittEnde(p, fortschrittBehalten);
            return false;
        }
    } else if (angebot) {
        const QString frage = QStringLiteral("Neben der Indexdatei '") + pfad
            + QStringLiteral("' liegt die vollständige temporäre Datei '") + angebot->pfad
            + QStringLiteral("' eines nicht beendeten Speichervorgangs. Sie ist neuer als die Indexdatei und enthält "
                             "wohl den zuletzt gespeicherten Stand.");
        const Wiederhergestellt w = WiederherstellenAnbieten(p, pfad, ordner, *angebot, frage, kopien);
        if (w != Wiederhergestellt::Ja)
            behalten = angebot;
        nein = w == Wiederhergestellt::Abgelehnt;
    }
    QList<Rest> reste = ResteSuchen(ordner, pfad);
    // Nach "Nein" zum Wiederherstellen bleibt der Rest, und das Laden geht
    // weiter: nach dem Fortsetzen fragt nur ein weiterer Rest, oder er selbst,
    // wenn ihn inzwischen ein Speichern schreibt.
    if (nein)
        reste.removeIf(
            [&](const Rest& r) { return r.pfad == behalten->pfad && r.stand != Zwischenstand::InGebrauch; });
    // Eine "~"-Datei, die älter ist als die Indexdatei, schreibt kein
    // Speichern, und das Laden bietet sie nicht an: sie kommt ohne Frage beiseite.
    for (auto r = reste.begin(); r != reste.end();) {
        if (r->älter && !(behalten && r->pfad == behalten->pfad)) {
            FremdeBeiseiteLegen(p, pfad, *r);
            r = reste.erase(r);
        } else {
            ++r;
        }
    }
    if (!reste.isEmpty()) {
        const Antwort antwort = p.ui.Meldung(
            p.anwendung.titel + QStringLiteral(" wurde entweder nicht korrekt beendet oder speichert gerade Ihre Indexdatei.\n")
                + QStringLiteral("Durch den Ladevorgang dieser Datei würde der Speicher-Vorgang unterbrochen und "
                                 "Datenverlust könnte die Folge sein.\n\n")
                + QStringLiteral("Möchten Sie den Ladevorgang fortsetzen?"),
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
        if (antwort != Antwort::Ja) {
            FortschrittEnde(p, fortschrittBehalten);
            return false;
        }
        // Nur unvollständige oder ältere eigene Reste gehen: ein abgelehnter
        // vollständiger bleibt liegen, ebenso einer, den ein Speichern noch
        // schreibt. Die "~"-Datei kommt beiseite: ob dieses Programm sie
        // schrieb, sagt kein Prüfteil.
        for (const Rest& r : reste) {
            if ((behalten && r.pfad == behalten->pfad) || r.stand == Zwischenstand::InGebrauch)
                continue;
            if (r.alt)
                FremdeBeiseiteLegen(p, pfad, r);
            else
                EigenenRestEntfernen(ordner, r);
        }
    }
    return true;
}
