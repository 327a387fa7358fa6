#include "IndexVerwaltung.h"

#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Systemhilfen.h"
#include "index/FassungBehalten.h"
#include "index/IndexOrdnerSperre.h"
#include "index/IndexOrt.h"
#include "platform/Orte.h"
#include "platform/System.h"
#include "platform/Zwischennamen.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kdxFilter = QStringLiteral("Indexdateien (*.kdx)|*.kdx");

// Die Frage nach einem Speichern, das nicht alles schrieb.
bool TrotzdemLaden(Programm& p, GehenErgebnis r)
{
    return TrotzdemGehen(p, r, QStringLiteral("die gewählte Indexdatei trotzdem laden"));
}

// Umbenennen im selben Ordner: ersetzt ein bestehendes Ziel in einem Schritt.
bool Umbenennen(const QString& quelle, const QString& ziel, Fehler& fehler)
{
    errno = 0;
    if (std::rename(QFile::encodeName(quelle).constData(), QFile::encodeName(ziel).constData()) == 0)
        return true;
    fehler = FehlerAusErrno(errno, 75);
    return false;
}

// Dieselbe Datei: Gerät und Knoten.
bool GleicheDatei(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Wo die aktuelle Indexdatei liegt und ihre Sicherungskopien (IndexOrt.h).
QString AktuellerIndexOrt(const Programm& p)
{
    return IndexOrtFinden(p.einstellungen.strEinstellungenDateiname).pfad;
}

QString KeineSicherungskopieMeldung(const QString& kopie, const QString& art)
{
    return QStringLiteral("Die Sicherungskopie '") + kopie + QStringLiteral("' ist keine gewöhnliche Datei (") + art
        + QStringLiteral(") und wird nicht wiederhergestellt.");
}

// Ob die offene Datei und der Ordner in derselben Einhängung liegen: nur dann
// verschiebt rename die Datei selbst; sonst entstünde beim Verschieben eine
// neue (auch zwischen zwei Einhängungen desselben Dateisystems, per bind).
// Im Zweifel ja (der Ordner fehlt noch): dann entscheidet das Verschieben.
bool InDerselbenEinhängung(int fd, const QString& ordner)
{
    struct statx datei { };
    struct statx dort { };
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &datei) != 0
        || ::statx(AT_FDCWD, QFile::encodeName(ordner).constData(), 0, STATX_MNT_ID, &dort) != 0)
        return true;
    if ((datei.stx_mask & dort.stx_mask & STATX_MNT_ID) == 0)
        return datei.stx_dev_major == dort.stx_dev_major && datei.stx_dev_minor == dort.stx_dev_minor;
    return datei.stx_mnt_id == dort.stx_mnt_id;
}

// Schreibt die Bytes der offenen Kopie in eine neue Datei neben ziel und
// stellt sie an dessen Stelle; sie bekommt, was die Indexdatei hatte (gibt
// es keine, die Rechte der Kopie). Leer nach Erfolg, sonst die Meldung wie
// nach einem Verschieben, das scheiterte.
QString AlsNeueDateiWiederherstellen(const Programm& p, const QString& kopie, int kopieFd, const struct stat& stand,
                                     const QString& ziel)
{
    NeueDatei neu(ziel);
    int e = neu.Anlegen(stand.st_mode & 0777);
    // Vom Anfang: vor dem Kopieren wurde aus kopieFd nichts gelesen.
    if (e == 0 && ::lseek(kopieFd, 0, SEEK_SET) != 0)
        e = errno;
    if (e == 0 && !AllesKopieren(kopieFd, neu.fd()))
        e = errno;
    if (e == 0)
        e = neu.Übernehmen(true);
    if (e == 0)
        return {};
    if (!neu.KeineDatei().isEmpty())
        return KeineDateiMeldung(ziel, neu.KeineDatei());
    return KopierFehlerText(p, kopie, FehlerAusErrno(e, 75));
}

// Nach dem Ersetzen: die Änderungen im Speicher gelten nicht mehr, die Datei
// ist jetzt die Kopie.
WiederherstellenErgebnis WiederherstellenLaden(Programm& p, IndexDateiAnbindung& a)
{
    p.index.IndexGeändert = false;
    if (!StandardDateiLaden(p, a, false))
        return WiederherstellenErgebnis::NichtGeladen;
    p.ui.StatusAnzeigen(QStringLiteral("Die Indexdatei wurde ersetzt und geladen"), 0);
    return WiederherstellenErgebnis::Geladen;
}

// Die Fassung der Indexdatei unter pfad (einem Verweis folgend); nullopt,
// wenn dort keine gewöhnliche Datei steht.
std::optional<DateiFassung> IndexFassung(const QString& pfad)
{
    return GewöhnlicheFassung(AT_FDCWD, QFile::encodeName(pfad), 0);
}

// KeineDatei: an der Stelle der Indexdatei steht keine gewöhnliche Datei;
// OhneKopie: sie hält, was das Laden nicht ganz läse, und keine Kopie entstand.
enum class Ersetzt { Ja, Belegt, Geändert, KeineDatei, OhneKopie, Fehler };

// Ersetzt die Indexdatei ziel (ersetzen tut es; leer nach Erfolg, sonst
// seine Meldung) unter der Sperre ihres Ordners, wie jedes Speichern: nur,
// wenn unter ziel noch steht, was bei der Frage dort stand (gefragt), oder
// was diese Sitzung selbst zuletzt las oder schrieb. Läse das Laden sie nicht
// ganz, bleibt sie vorher als "<Name>.original" daneben (kopie: ihr Name).
// meldung: was zu sagen ist; gezeigt wird es erst, wenn die Sperre gelöst ist.
Ersetzt UnterDerSperreErsetzen(Programm& p, const QString& ziel, const std::optional<DateiFassung>& gefragt,
    const std::function<QString()>& ersetzen, QString& kopie, QString& meldung)
{
    const QString ordner = PfadZurückgeben(ziel);
    const Fd fd(::open(QFile::encodeName(ordner.isEmpty() ? QStringLiteral(".") : ordner).constData(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    IndexOrdnerSperre sperre;
    if (IndexOrdnerSperren(p, fd.fd, ziel, QStringLiteral("Das Wiederherstellen der Sicherungskopie"),
            QStringLiteral("SicherungskopieWiederherstellen"), sperre)
        == OrdnerSperrAusgang::Belegt) {
        meldung = IndexOrdnerBelegtText(ziel);
        return Ersetzt::Belegt;
    }
    // Unmittelbar vor dem Umbenennen: es ersetzte auch eine Pipe oder ein
    // Gerät, das eben an die Stelle der Indexdatei kam.
    if (const QString art = NichtErsetzbar(ziel); !art.isEmpty()) {
        meldung = KeineDateiMeldung(ziel, art);
        return Ersetzt::KeineDatei;
    }
    const std::optional<DateiFassung> jetzt = IndexFassung(ziel);
    const std::optional<IndexDateiFassung>& eigen = p.index.IndexDateiStand;
    if (jetzt != gefragt && !(jetzt && eigen && eigen->fassung == *jetzt)) {
        meldung = QStringLiteral("Die Indexdatei '") + ziel
            + QStringLiteral("' wurde von einem anderen Programm ersetzt, während die Frage offen war");
        return Ersetzt::Geändert;
    }
    if (const Ergebnis e = NichtGelesenesKopieren(p, ziel, true, std::nullopt, kopie); !e) {
        meldung = QStringLiteral("Die Indexdatei '") + ziel
            + QStringLiteral("' lässt sich nicht ganz als Indexdatei lesen, und von ihr konnte keine Kopie unter dem "
                             "Dateinamen '")
            + kopie + QStringLiteral("' angelegt werden; ohne sie ginge ihr Inhalt verloren:\n")
            + FehlerText(e.fehler());
        return Ersetzt::OhneKopie;
    }
    meldung = ersetzen();
    return meldung.isEmpty() ? Ersetzt::Ja : Ersetzt::Fehler;
}

// Stellt den Wert einer Einstellung auf jedem Weg hinaus wieder her.
class WertZurück {
public:
    WertZurück(qint16& wert, qint16 vorübergehend) : wert_(wert), alt_(wert) { wert_ = vorübergehend; }
    ~WertZurück() { wert_ = alt_; }
    WertZurück(const WertZurück&) = delete;
    WertZurück& operator=(const WertZurück&) = delete;

private:
    qint16& wert_;
    qint16 alt_;
};

} // namespace

// --- Indexdateien ----------------------------------------------------------

QStringList IndexdateienSuchen(const QString& ordner, bool unterordner)
{
    QStringList gefunden;
    if (ordner.isEmpty() || !OrdnerExistiert(ordner))
        return gefunden;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System,
                    unterordner ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString pfad = it.next();
        if (pfad.endsWith(QStringLiteral(".kdx"), Qt::CaseInsensitive))
            gefunden << pfad;
    }
    gefunden.sort();
    return gefunden;
}

QStringList IndexdateienDesOrdners(const Programm& p)
{
    const QString& dateiname = p.einstellungen.strEinstellungenDateiname;
    return dateiname.isEmpty() ? QStringList() : IndexdateienSuchen(PfadZurückgeben(dateiname), false);
}

QList<IndexdateiMenüPunkt> IndexdateiMenü(const QStringList& gefunden)
{
    QList<IndexdateiMenüPunkt> punkte;
    for (int k = 0; k < IndexdateiMenüPunkte; ++k) {
        if (k < gefunden.size())
            punkte.append({gefunden[k], true});
        else
            punkte.append({QStringLiteral("- keine Datei -"), false});
    }
    return punkte;
}

DateiDialogOptionen IndexdateiDialogOptionen(const Programm& p, bool öffnen)
{
    DateiDialogOptionen o;
    o.titel = öffnen ? QStringLiteral("Datei öffnen") : QStringLiteral("Speichern unter");
    o.filter = öffnen ? kdxFilter + QStringLiteral("|Alle Dateien (*.*)|*.*") : kdxFilter;
    const QString& dateiname = p.einstellungen.strEinstellungenDateiname;
    if (!dateiname.isEmpty())
        o.startOrdner = PfadZurückgeben(dateiname);
    // Gefragt wird, wo es nötig ist, über die Oberfläche: so ist es prüfbar.
    o.überschreibenFragen = false;
    return o;
}

QString KdxEndungErgänzen(const QString& pfad)
{
    if (pfad.isEmpty() || pfad.endsWith(QLatin1Char('/')))
        return pfad;
    return QFileInfo(pfad).suffix().isEmpty() && !pfad.endsWith(QLatin1Char('.')) ? pfad + QStringLiteral(".kdx") : pfad;
}

WechselErgebnis IndexdateiWechseln(Programm& p, IndexDateiAnbindung& a, const QString& datei)
{
    if (datei.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie eine Datei."), MeldungsSymbol::Information);
        return WechselErgebnis::KeineDatei;
    }
    // Eine Datei, die ein anderes laufendes Programm hält, bleibt dort; der
    // Index hier bleibt offen, wie er ist.
    if (a.IndexDateiBelegen && !a.IndexDateiBelegen(datei, true))
        return WechselErgebnis::Abgebrochen;
    if (a.fenster)
        a.fenster->SpaltenSpeichern();

    EinstellungenZustand& e = p.einstellungen;
    if (p.index.IndexGeändert && p.index.IndexGeladen) {
        if (e.intEinstellungenDateiAutomatischSpeichern == 1) {
            if (!TrotzdemLaden(p, IndexSpeichernVorDemGehen(p, a)))
                return WechselErgebnis::Abgebrochen;
        } else {
            const Antwort antwort = p.ui.Meldung(
                QStringLiteral("Die Indexdatei wurde geändert.\nMöchten Sie diese speichern?"), MeldungsSymbol::Frage,
                MeldungsKnöpfe::JaNeinAbbrechen, 1);
            if (antwort == Antwort::Abbrechen)
                return WechselErgebnis::Abgebrochen;
            if (antwort == Antwort::Ja
                && !TrotzdemLaden(p, IndexSpeichernVorDemGehen(p, a)))
                return WechselErgebnis::Abgebrochen;
        }
    }

    e.strEinstellungenDateiname = datei;
    if (!StandardDateiLaden(p, a, true))
        return WechselErgebnis::NichtGeladen;
    p.ui.StatusAnzeigen(QStringLiteral("Die Indexdatei wurde geladen"), 0);
    return WechselErgebnis::Geladen;
}

SpeicherErgebnis IndexdateiSpeichern(Programm& p, IndexDateiAnbindung& a)
{
    const SpeicherErgebnis r = DateiSpeichern(p, a, p.einstellungen.strEinstellungenDateiname, false);
    if (r == SpeicherErgebnis::Gespeichert)
        p.ui.Meldung(QStringLiteral("Die Indexdatei wurde gespeichert."), MeldungsSymbol::Information);
    return r;
}

SpeicherErgebnis IndexKopieSpeichern(Programm& p, IndexDateiAnbindung& a, const QString& ziel)
{
    if (ziel.isEmpty())
        return SpeicherErgebnis::Abgebrochen;
    // Eine Pipe, ein Gerät, ein Ordner oder ein Socket bleibt: nichts zu fragen.
    if (const QString art = NichtErsetzbar(ziel); !art.isEmpty()) {
        p.ui.Meldung(KeineDateiMeldung(ziel, art), MeldungsSymbol::Ausrufezeichen);
        return SpeicherErgebnis::Fehler;
    }
    // Der Dialog fragt nicht; eine fremde Datei wird nie stillschweigend ersetzt.
    if (QFileInfo::exists(ziel)
        && p.ui.Meldung(QStringLiteral("Die Datei '") + ziel + QStringLiteral("' existiert bereits.\nMöchten Sie diese ersetzen?"),
                        MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 2)
            != Antwort::Ja)
        return SpeicherErgebnis::Abgebrochen;
    const SpeicherErgebnis r = DateiSpeichern(p, a, ziel, false);
    if (r == SpeicherErgebnis::Gespeichert)
        p.ui.Meldung(QStringLiteral("Die Indexdatei wurde gespeichert."), MeldungsSymbol::Information);
    return r;
}

// --- Sicherungskopien ------------------------------------------------------

QList<Sicherungskopie> SicherungskopienSuchen(const Programm& p)
{
    QList<Sicherungskopie> liste;
    const QString ordner = PfadZurückgeben(AktuellerIndexOrt(p));
    if (ordner.isEmpty() || !OrdnerExistiert(ordner))
        return liste;
    const QDir dir(ordner);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!name.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive))
            continue;
        Sicherungskopie k;
        k.text = name;
        k.namensLänge = qint32(name.size());
        if (const std::optional<QDateTime> zeit = DateiZeitLesen(dir.filePath(name)))
            k.text += QStringLiteral(" (zuletzt geändert am ") + DatumFormatieren(*zeit, QStringLiteral("dd.mm.yyyy hh:nn:ss"))
                + QLatin1Char(')');
        liste << k;
    }
    return liste;
}

QString SicherungskopiePfad(const Programm& p, const Sicherungskopie& k)
{
    if (k.namensLänge <= 0 || k.namensLänge > k.text.size())
        return {};
    return PfadZurückgeben(AktuellerIndexOrt(p)) + QLatin1Char('/') + k.text.left(k.namensLänge);
}

bool EigeneSicherungskopie(const Programm& p, const QString& pfad)
{
    return EigeneSicherungskopie(AktuellerIndexOrt(p), pfad);
}

bool SicherungskopienVorhanden(Programm& p)
{
    if (!SicherungskopienSuchen(p).isEmpty())
        return true;
    p.ui.Meldung(QStringLiteral("Es wurden keine Sicherungskopien bei der Datei-Endung '.bak' im Ordner der Indexdatei "
                                "gefunden."),
                 MeldungsSymbol::Information);
    return false;
}

bool SicherungskopieLöschen(Programm& p, const QString& pfad)
{
    if (pfad.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie eine Datei."), MeldungsSymbol::Information);
        return false;
    }
    // Die Liste nennt jede ".bak"-Datei im Ordner, auch die Indexdatei
    // selbst, wenn sie so heißt: gelöscht wäre sie in keiner Datei mehr.
    if (AufgelösterPfad(pfad) == AufgelösterPfad(AktuellerIndexOrt(p))) {
        p.ui.Meldung(QStringLiteral("Die Datei '") + pfad
                + QStringLiteral("' ist die aktuelle Indexdatei selbst; sie bleibt, wie sie ist."),
            MeldungsSymbol::Ausrufezeichen);
        return false;
    }
    if (p.ui.Meldung(QStringLiteral("Möchten Sie die Datei '") + pfad + QStringLiteral("' tatsächlich löschen?"),
                     MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 1)
        != Antwort::Ja)
        return false;
    DateiLöschen(pfad);
    return true;
}

qint32 SicherungskopienAlleLöschen(Programm& p, const QList<Sicherungskopie>& kopien)
{
    if (p.ui.Meldung(QStringLiteral("Möchten Sie tatsächlich alle Kopien löschen?"), MeldungsSymbol::Ausrufezeichen,
                     MeldungsKnöpfe::JaNein, 1)
        != Antwort::Ja)
        return 0;
    qint32 gelöscht = 0;
    for (const Sicherungskopie& k : kopien) {
        const QString pfad = SicherungskopiePfad(p, k);
        // Nur die eigenen: Kopien anderer Indexdateien im selben Ordner sind deren Sicherung.
        if (!pfad.isEmpty() && EigeneSicherungskopie(p, pfad) && DateiLöschen(pfad))
            ++gelöscht;
    }
    return gelöscht;
}

WiederherstellenErgebnis SicherungskopieWiederherstellen(Programm& p, IndexDateiAnbindung& a, const QString& kopie,
                                                         const KopieVerschieben& verschieben)
{
    if (kopie.isEmpty()) {
        p.ui.Meldung(QStringLiteral("Bitte wählen Sie eine Datei."), MeldungsSymbol::Information);
        return WiederherstellenErgebnis::KeineDatei;
    }
    // Die Liste nennt jede ".bak"-Datei im Ordner: auch die Indexdatei selbst,
    // wenn sie so heißt oder einen festen Verweis dort hat. Sie durch sich
    // selbst zu ersetzen, änderte nichts.
    if (DerselbeOrt(kopie, AktuellerIndexOrt(p))) {
        p.ui.Meldung(QStringLiteral("Die Sicherungskopie '") + kopie
                + QStringLiteral("' ist die aktuelle Indexdatei selbst; sie bleibt, wie sie ist."),
            MeldungsSymbol::Ausrufezeichen);
        return WiederherstellenErgebnis::Fehler;
    }
    // Die Datei, die die Frage ersetzen will: nur sie ersetzt das Wiederherstellen.
    const std::optional<DateiFassung> gefragt = IndexFassung(AktuellerIndexOrt(p));
    if (p.ui.Meldung(QStringLiteral("Möchten Sie wirklich die aktuelle Indexdatei durch die Sicherungskopie ersetzen "
                                    "und dann neu lesen?"),
                     MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 2)
        != Antwort::Ja)
        return WiederherstellenErgebnis::Abgelehnt;
    // Von hier an gilt der Index im Speicher nicht mehr: was derweil käme
    // (während das Ersetzen auf die Sperre des Ordners wartet), ginge mit ihm
    // verloren; es wartet bis nach dem Laden.
    const WährendDesLadens läuft(p.index);

    EinstellungenZustand& e = p.einstellungen;
    // Das Laden danach soll die eben ersetzte Datei nicht gleich wieder sichern.
    const WertZurück backups(e.intEinstellungenBackupsSpeichern, 0);

    // "Existiert nicht mehr" nur, wenn dort nichts steht: eine Pipe oder ein
    // Verweis unter dem Namen lehnt die Prüfung unten ab und sagt, was es ist.
    if (struct stat blick {}; ::lstat(QFile::encodeName(kopie).constData(), &blick) != 0) {
        p.ui.Meldung(QStringLiteral("Die Sicherungskopie '") + kopie + QStringLiteral("' existiert nicht mehr."),
                     MeldungsSymbol::Ausrufezeichen);
        return WiederherstellenErgebnis::KopieFehlt;
    }

    // Hinter einem Verweis, dem gefolgt wird, tritt die Kopie an die Stelle
    // seines Ziels, und der Verweis bleibt.
    const QString ziel = AktuellerIndexOrt(p);
    const auto fehler = [&](const QString& meldung) {
        p.ui.Meldung(QStringLiteral("Beim Verschieben der Sicherungskopie '") + kopie
                         + QStringLiteral("' ist ein Fehler aufgetreten.\n") + meldung + QStringLiteral("\n\n")
                         + p.konstanten.DateiFehlerHinweis,
                     MeldungsSymbol::Ausrufezeichen);
        return WiederherstellenErgebnis::Fehler;
    };
    // Was abgelehnt wird, ist kein Fehler beim Verschieben: die Meldung sagt
    // nur, was dort steht und dass es bleibt.
    const auto abgelehnt = [&](const QString& meldung) {
        p.ui.Meldung(meldung, MeldungsSymbol::Ausrufezeichen);
        return WiederherstellenErgebnis::Fehler;
    };
    // Was nach dem Ersetzen unter der Sperre zu sagen ist, wenn es unterblieb.
    const auto nichtErsetzt = [&](Ersetzt ersetzt, const QString& meldung) {
        if (ersetzt == Ersetzt::Fehler)
            return fehler(meldung);
        if (ersetzt == Ersetzt::KeineDatei)
            return abgelehnt(meldung);
        // Nach einem Fehlertext mit Punkt steht kein zweiter.
        const QString ende = meldung.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
        return abgelehnt(meldung + ende + QStringLiteral(" Die Sicherungskopie '") + kopie
            + QStringLiteral("' wurde darum nicht wiederhergestellt; beide Dateien bleiben, wie sie sind."));
    };
    // Die Kopie der Datei, die das Laden nicht ganz läse, nennt ein Hinweis
    // über dem neu geladenen Index.
    QString original;
    const auto geladen = [&] {
        const WiederherstellenErgebnis r = WiederherstellenLaden(p, a);
        if (!original.isEmpty())
            p.ui.Meldung(QStringLiteral("Die bisherige Indexdatei '") + ziel
                    + QStringLiteral("' ließ sich nicht ganz als Indexdatei lesen; sie bleibt, wie sie war, als Kopie '")
                    + original + QStringLiteral("' erhalten."),
                MeldungsSymbol::Information);
        return r;
    };

    // Die Kopie wird einmal gefunden, bevor sie sich bewegt: nur diese Datei
    // bekommt später die Rechte der Indexdatei, was immer dann unter einem
    // Namen steht. Ein Verweis wird nicht wiederhergestellt (die Indexdatei
    // würde selbst einer), eine Pipe nicht gelesen.
    const Fd kopieFd(::open(
        QFile::encodeName(kopie).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat kopieStand { };
    if (kopieFd.fd < 0 || ::fstat(kopieFd.fd, &kopieStand) != 0) {
        if (errno == ELOOP)
            return abgelehnt(KeineSicherungskopieMeldung(kopie, QStringLiteral("ein Verweis")));
        return fehler(FehlerText(FehlerAusErrno(errno, 75)));
    }
    if (!S_ISREG(kopieStand.st_mode))
        return abgelehnt(KeineSicherungskopieMeldung(kopie, Dateiart(kopieStand.st_mode, QString())));

    // Hat die Kopie noch einen Namen, gehört sie auch dem: die Rechte der
    // Indexdatei änderten dessen Datei mit. Liegt sie in einer anderen
    // Einhängung, entstünde beim Verschieben ohnehin eine neue Datei. Dann
    // tritt eine neue Datei mit ihren Bytes an die Stelle der Indexdatei.
    if (kopieStand.st_nlink > 1 || !InDerselbenEinhängung(kopieFd.fd, QFileInfo(ziel).absolutePath())) {
        QString meldung;
        if (const Ersetzt ersetzt = UnterDerSperreErsetzen(p, ziel, gefragt,
                [&] { return AlsNeueDateiWiederherstellen(p, kopie, kopieFd.fd, kopieStand, ziel); }, original, meldung);
            ersetzt != Ersetzt::Ja)
            return nichtErsetzt(ersetzt, meldung);
        // Wie nach dem Verschieben trägt sie ihren Namen nicht mehr; ein
        // Name, der inzwischen eine andere Datei nennt, bleibt.
        struct stat jetzt { };
        const QByteArray kopieName = QFile::encodeName(kopie);
        if (::lstat(kopieName.constData(), &jetzt) == 0 && GleicheDatei(jetzt, kopieStand))
            (void)::unlink(kopieName.constData());
        return geladen();
    }

    // Erst unter einem eigenen Zwischennamen neben die Indexdatei, dann in
    // einem Schritt an ihre Stelle: die aktuelle Datei wird nie vorher
    // gelöscht, und kein Name, den ein anderer trägt, wird belegt oder geräumt.
    QString vorläufig = ziel.left(ziel.lastIndexOf(QLatin1Char('/')) + 1)
        + QFile::decodeName(ZwischennameBilden(QFile::encodeName(DateinameVonPfad(ziel)) + "-neu-"));
    QString meldung;
    const bool verschoben = verschieben ? verschieben(kopie, vorläufig, meldung)
                                        : DateiVerschieben(p, kopie, vorläufig, 1, meldung, 2) == -1;
    if (!verschoben)
        return fehler(meldung);
    // Unter dem Zwischennamen muss die gefundene Kopie stehen; stellte ein
    // anderer dort etwas anderes hin, bekommt es nicht die Rechte der
    // Indexdatei und ersetzt sie nicht. Es geht zurück unter den Namen der
    // Kopie, wenn der frei ist.
    {
        struct stat jetzt { };
        const QByteArray vorläufigName = QFile::encodeName(vorläufig);
        if (::lstat(vorläufigName.constData(), &jetzt) != 0 || !GleicheDatei(jetzt, kopieStand)) {
            (void)UmbenennenOhneErsetzen(vorläufigName, QFile::encodeName(kopie));
            return fehler(QStringLiteral("Unter dem Namen '") + vorläufig
                          + QStringLiteral("' steht nicht mehr die Sicherungskopie. Die Indexdatei bleibt, wie sie war."));
        }
    }
    // Die wiederhergestellte Datei tritt an die Stelle der Indexdatei: sie
    // bekommt deren Besitzer, Gruppe, Rechte, ACL und Attribute, über den
    // Deskriptor der gefundenen Kopie. Gibt es keine, behält sie ihre eigenen.
    (void)ErsetzteDateiÜbernehmen(ziel, kopieFd.fd);
    const Ersetzt ersetzt = UnterDerSperreErsetzen(p, ziel, gefragt, [&] {
        Fehler f;
        if (Umbenennen(vorläufig, ziel, f))
            return QString();
        return QStringLiteral("Die Datei '") + ziel + QStringLiteral("' konnte nicht ersetzt werden: ") + f.beschreibung
            + QStringLiteral(" (Fehler ") + QString::number(f.nummer) + QStringLiteral(").");
    }, original, meldung);
    if (ersetzt != Ersetzt::Ja) {
        // Die Kopie zurück an ihren Platz; die Indexdatei ist unberührt.
        Fehler zurück;
        Umbenennen(vorläufig, kopie, zurück);
        return nichtErsetzt(ersetzt, meldung);
    }

    return geladen();
}

// --- Index-Optionen ----------------------------------------------------------

bool IndexGeladenPrüfen(Programm& p)
{
    if (p.index.IndexGeladen)
        return true;
    p.ui.Meldung(QStringLiteral("Es ist zur Zeit keine Indexdatei geladen.\nBitte laden Sie eine Indexdatei, um diese "
                                "Funktion zu nutzen."),
                 MeldungsSymbol::Information);
    return false;
}

bool DateitypEingebaut(qsizetype position, const QString& endung, const Konstanten& k)
{
    const auto& schlüssel = k.StandardDateitypen.Schlüssel;
    if (!schlüssel.gültig(position))
        return false;
    const QString& eingebaut = schlüssel[position];
    const qsizetype gleich = eingebaut.indexOf(QLatin1Char('='));
    const QString eingebauteEndung = gleich < 0 ? eingebaut : eingebaut.left(gleich);
    return !eingebauteEndung.isEmpty() && endung.startsWith(eingebauteEndung, Qt::CaseInsensitive);
}

QList<DateitypZeile> DateitypenZeilen(const IndexOptionen& o, const Konstanten& k)
{
    QList<DateitypZeile> zeilen;
    if (o.DateitypenKeine != 0)
        return zeilen;
    for (qsizetype i = 1; i <= o.DateitypSchlüssel.obergrenze(); ++i) {
        const QString& schlüssel = o.DateitypSchlüssel[i];
        DateitypZeile z;
        z.herkunft = i;
        z.angehakt = schlüssel.endsWith(QLatin1Char('1'));
        if (schlüssel.startsWith(QStringLiteral("*="))) {
            z.text = QStringLiteral("(Alle weiteren Formate)");
            z.eingebaut = true;
        } else {
            const qsizetype gleich = schlüssel.indexOf(QLatin1Char('='));
            z.text = gleich < 0 ? schlüssel : schlüssel.left(gleich);
            z.eingebaut = DateitypEingebaut(i, z.text, k);
        }
        zeilen << z;
    }
    return zeilen;
}

void DateitypFlagsMitnehmen(IndexOptionen& o, const Feld<QString>& alteFlags, const QList<qsizetype>& herkunft)
{
    if (o.DateitypenKeine != 0)
        return;
    const qsizetype n = o.DateitypSchlüssel.obergrenze();
    o.DateitypFlags.dimensionieren(n, false);
    for (qsizetype i = 1; i <= n; ++i) {
        const qsizetype von = i - 1 < herkunft.size() ? herkunft[i - 1] : 0;
        const QString flags = alteFlags.gültig(von) ? alteFlags[von] : QString();
        o.DateitypFlags[i] = flags.isEmpty() ? QStringLiteral("000") : flags;
    }
}

SyncArbeitskopie SyncArbeitskopie::Aus(const IndexOptionen& o)
{
    SyncArbeitskopie k;
    k.keine = o.SyncKeine;
    if (k.keine != 1) {
        // Die drei Felder laufen parallel; ein kürzeres wird aufgefüllt.
        const qsizetype n = o.SyncOrdner.obergrenze();
        k.ordner = o.SyncOrdner;
        k.unterordner = o.SyncUnterordner;
        k.zielordner = o.SyncZielordner;
        k.unterordner.dimensionieren(n, true);
        k.zielordner.dimensionieren(n, true);
        if (n == 0)
            k = SyncArbeitskopie {};
    }
    return k;
}

void SyncArbeitskopie::hinzufügen(const QString& pfad)
{
    if (keine == 1) {
        ordner = Feld<QString> { pfad };
        unterordner = Feld<qint16> { 0 };
        zielordner = Feld<QString> { QString() };
    } else {
        ordner.anhängen(pfad);
        unterordner.anhängen(0);
        zielordner.anhängen(QString());
    }
    keine = 0;
}

void SyncArbeitskopie::ändern(qsizetype i, const QString& pfad)
{
    if (keine != 1 && ordner.gültig(i))
        ordner[i] = pfad;
}

void SyncArbeitskopie::entfernen(qsizetype i)
{
    if (keine == 1 || !ordner.gültig(i))
        return;
    if (ordner.obergrenze() == 1) {
        *this = SyncArbeitskopie {};
        return;
    }
    for (qsizetype j = i; j < ordner.obergrenze(); ++j) {
        ordner[j] = ordner[j + 1];
        unterordner[j] = unterordner[j + 1];
        zielordner[j] = zielordner[j + 1];
    }
    const qsizetype n = ordner.obergrenze() - 1;
    ordner.dimensionieren(n, true);
    unterordner.dimensionieren(n, true);
    zielordner.dimensionieren(n, true);
    keine = 0;
}
