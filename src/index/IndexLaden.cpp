#include "IndexLaden.h"

#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "common/Systemhilfen.h"
#include "index/CDAnschluss.h"
#include "index/IndexOrt.h"
#include "index/IndexSpeichern.h"
#include "index/IndexZeilenLesen.h"
#include "index/Indexdatei.h"
#include "index/Wechselmedien.h"
#include "platform/System.h"
#include "platform/UiPort.h"
#include "platform/Zwischennamen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace indexzeilen;

namespace {

void Protokoll(Programm& p, const QString& text)
{
    ProtokollSchreiben(p, text + JetztText(p.uhr), false);
}

// Zeigt sich das Fortschrittsfenster beim Laden?
bool FortschrittBeimLaden(const EinstellungenZustand& e)
{
    return e.intEinstellungenStartBildschirm == 1 && e.intEinstellungenStartBildschirmNichtBeiLaden != 1;
}

// art: was unter dem Namen steht, wenn es keine gewöhnliche Datei ist.
void ZugriffsFehlerMelden(Programm& p, const Fehler& f, const QString& art = {})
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

// Die Dateien eines Ordners (ohne Unterordner), deren Name auf ".bak" endet.
bool SicherungskopieVorhanden(const QString& ordner)
{
    const QDir dir(ordner);
    if (!dir.exists())
        return false;
    const QStringList namen = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(namen.begin(), namen.end(),
                       [](const QString& n) { return n.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive); });
}

// Ob eine Zwischendatei ein ganzes Speichern hält: sie beginnt mit der
// Kopfzeile und endet mit CR LF. Das Speichern schreibt das letzte CR LF erst
// ganz zum Schluss, eine abgebrochene Zwischendatei endet also nie so.
bool TemporäreDateiVollständig(const QString& pfad)
{
    QFile datei(pfad);
    Fehler fehler;
    if (!DateiZumLesenÖffnen(datei, fehler) || datei.size() < 9)
        return false;
    QByteArray anfang = datei.read(10);
    if (anfang.startsWith("\xEF\xBB\xBF"))
        anfang.remove(0, 3);
    if (!anfang.left(7).toLower().startsWith("#tag:kx") || !datei.seek(datei.size() - 2))
        return false;
    return datei.read(2) == "\r\n";
}

// a wurde vor b zuletzt geändert (auf die Millisekunde).
bool ÄlterAls(const QString& a, const QString& b)
{
    return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
}

// Setzt den Index nach einem Fehlschlag mitten im Lesen auf leer zurück.
void IndexLeeren(IndexZustand& index)
{
    index.IndexAnzahl = 0;
    IndexFelderDimensionieren(index, 1000, false);
}

} // namespace

IndexDateiFassung IndexDateiFassungAus(const QString& pfad, const struct stat& stand)
{
    return { QDir::cleanPath(QFileInfo(pfad).absoluteFilePath()), DateiFassung::Aus(stand) };
}

std::optional<QDateTime> DateiZeitLesen(const QString& pfad)
{
    // Nur was sich lesen lässt, ohne auf eine Pipe unter dem Namen zu warten.
    const std::optional<struct stat> stand = LesbareDateiStand(pfad);
    if (!stand)
        return std::nullopt;
    const QDateTime zeit = QDateTime::fromSecsSinceEpoch(stand->st_mtim.tv_sec);
    if (!zeit.isValid())
        return std::nullopt;
    return zeit;
}

namespace {

void FortschrittEnde(Programm& p, bool fortschrittBehalten)
{
    if (!fortschrittBehalten)
        p.ui.FortschrittBeenden();
}

void LadenVorbereiten(Programm& p, const QString& pfad)
{
    Protokoll(p, QStringLiteral("DateiLaden: Bereite Laden vor - '") + pfad + QStringLiteral("' "));
    p.einstellungen.strEinstellungenDateiname = pfad;
    p.index.IndexAnzahl = 0;
    p.index.IndexGeändert = false;
    Protokoll(p, QStringLiteral("DateiLaden: Lade Datei - '") + pfad + QStringLiteral("' "));
}

// Was ein Speichern neben der Indexdatei schreibt oder liegen ließ: seine
// eigenen Zwischendateien und die "~"-Datei früherer Fassungen. Diese kennt
// keine Sperre; sie gilt, wie früher, als laufend, bis sie verschwindet.
struct Rest {
    QString pfad;
    QByteArray name;
    bool alt = false;
    Zwischenstand stand = Zwischenstand::Unbekannt;
};

QList<Rest> ResteSuchen(int ordner, const QString& pfad)
{
    QList<Rest> reste;
    const QString vorne = pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    const QByteArray stamm = IndexZwischenstamm(pfad);
    if (DateiExistiert(pfad + QLatin1Char('~')))
        reste << Rest { pfad + QLatin1Char('~'), stamm, true };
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
    return std::any_of(reste.begin(), reste.end(), [](const Rest& r) { return r.stand != Zwischenstand::Frei; });
}

// Ein Speichern, das gerade schreibt, benennt seine Zwischendatei gleich um.
// Gewartet wird nach der Monotonuhr: eine verstellte Systemuhr darf das
// Warten weder verlängern noch verkürzen.
void TempDateiAbwarten(Programm& p, const IndexDateiAnbindung& a, const QString& pfad, int ordner)
{
    if (!SpeichernLäuft(ResteSuchen(ordner, pfad)))
        return;
    const bool fortschritt = FortschrittBeimLaden(p.einstellungen);
    if (fortschritt)
        FortschrittZeigenStarten(p, 0, true, false, true,
                                 QStringLiteral("Warte auf Verfügbarkeit von '") + DateinameVonPfad(pfad)
                                     + QLatin1Char('\''));
    QElapsedTimer warten;
    warten.start();
    while (SpeichernLäuft(ResteSuchen(ordner, pfad))) {
        if (fortschritt && !FortschrittZeigen(p, 0, QString()))
            break;
        if (warten.elapsed() >= a.temporärWartezeitMs)
            break;
        p.ui.EreignisseVerarbeiten();
        QThread::msleep(20);
    }
}

// Was ein Laden anbietet: von dem, was niemand mehr schreibt, der jüngste
// vollständige Stand, der nicht älter ist als die Indexdatei; fehlt sie, der
// jüngste Rest, ein vollständiger vor einem abgebrochenen.
std::optional<Rest> Angebot(const QList<Rest>& reste, const QString& pfad)
{
    const bool dateiDa = DateiExistiert(pfad);
    std::optional<Rest> bester;
    bool besterGanz = false;
    for (const Rest& r : reste) {
        if (r.stand == Zwischenstand::InGebrauch)
            continue;
        const bool ganz = TemporäreDateiVollständig(r.pfad);
        if (dateiDa && (!ganz || ÄlterAls(r.pfad, pfad)))
            continue;
        if (!bester || (ganz && !besterGanz) || (ganz == besterGanz && ÄlterAls(bester->pfad, r.pfad))) {
            bester = r;
            besterGanz = ganz;
        }
    }
    return bester;
}

// Tut mit dem Rest, was tun mit seinem Namen (im Ordner wo) tut, eine eigene
// Zwischendatei aber nur, solange niemand sie schreibt: unter ihrer Sperre.
// errno, sonst 0.
int MitRest(int ordner, const Rest& r, const std::function<bool(int wo, const char* name)>& tun)
{
    if (r.alt)
        return tun(AT_FDCWD, QFile::encodeName(r.pfad).constData()) ? 0 : (errno ? errno : EIO);
    int fd = -1;
    const Zwischenstand stand = ZwischendateiNehmen(ordner, r.name.constData(), fd);
    int fehler = stand == Zwischenstand::Fehlt ? ENOENT : stand == Zwischenstand::InGebrauch ? EBUSY : 0;
    if (fehler == 0 && !tun(ordner, r.name.constData()))
        fehler = errno ? errno : EIO;
    if (fd >= 0)
        ::close(fd);
    return fehler;
}

// Eine Zwischendatei wird nie ungefragt gelöscht: nach einem gescheiterten
// letzten Umbenennen ist sie die einzige vollständige Kopie des neuesten
// Stands. Eine, die ein Speichern noch schreibt, wird weder angeboten noch
// gelöscht. Antwort false: nicht laden.
bool TempDateiKlären(Programm& p, const QString& pfad, int ordner, bool fortschrittBehalten)
{
    const std::optional<Rest> angebot = Angebot(ResteSuchen(ordner, pfad), pfad);
    const auto wiederherstellen = [&](const Rest& r) {
        // Auf einem Medium, das fehlt, läge die Zwischendatei unter seinem
        // Platz auf der Systemplatte: sie bleibt, wie sie ist.
        int fehler = ZielLaufwerkPrüfen(PfadZurückgeben(pfad));
        // Umbenennen ersetzte auch eine Pipe oder ein Gerät, das an der
        // Stelle der Indexdatei steht: das bleibt, wie es ist, die
        // Zwischendatei auch.
        if (const QString art = fehler == 0 ? NichtErsetzbar(pfad) : QString(); !art.isEmpty()) {
            p.ui.Meldung(KeineDateiMeldung(pfad, art), MeldungsSymbol::Ausrufezeichen);
            FortschrittEnde(p, fortschrittBehalten);
            return false;
        }
        if (fehler == 0)
            fehler = MitRest(ordner, r, [&](int wo, const char* name) {
                errno = 0;
                return ::renameat(wo, name, AT_FDCWD, QFile::encodeName(pfad).constData()) == 0;
            });
        if (fehler != 0) {
            ZugriffsFehler(p, fehler, 75);
            FortschrittEnde(p, fortschrittBehalten);
            return false;
        }
        Protokoll(p, QStringLiteral("DateiLaden: Temporäre Datei wiederhergestellt - '") + pfad + QStringLiteral("' "));
        return true;
    };
    const QString wiederherstellenFrage =
        QStringLiteral("Möchten Sie die Indexdatei aus der temporären Datei wiederherstellen?");
    std::optional<Rest> behalten;
    if (angebot && !DateiExistiert(pfad)) {
        // Die Indexdatei fehlt, ihr letzter Stand liegt vielleicht nur noch in
        // der Zwischendatei: nie still löschen, sondern anbieten, sie zurückzuholen.
        const Antwort antwort = p.ui.Meldung(QStringLiteral("Die Indexdatei '") + pfad
                + QStringLiteral("' wurde nicht gefunden, wohl aber die temporäre Datei '") + angebot->pfad
                + QStringLiteral("' eines nicht beendeten Speichervorgangs.\n")
                + QStringLiteral(
                    "Sie enthält den zuletzt gespeicherten Stand Ihrer Indexdatei, wenn der Speichervorgang "
                    "nicht mittendrin unterbrochen wurde.\n\n")
                + wiederherstellenFrage,
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
        if (antwort != Antwort::Ja) {
            FortschrittEnde(p, fortschrittBehalten);
            return false;
        }
        if (!wiederherstellen(*angebot))
            return false;
    } else if (angebot) {
        const Antwort antwort = p.ui.Meldung(QStringLiteral("Neben der Indexdatei '") + pfad
                + QStringLiteral("' liegt die vollständige temporäre Datei '") + angebot->pfad
                + QStringLiteral("' eines nicht beendeten Speichervorgangs. Sie ist neuer als die "
                                 "Indexdatei und enthält wohl den zuletzt gespeicherten Stand.\n\n")
                + wiederherstellenFrage,
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
        if (antwort == Antwort::Ja) {
            if (!wiederherstellen(*angebot))
                return false;
        } else {
            behalten = angebot;
        }
    }
    if (const QList<Rest> reste = ResteSuchen(ordner, pfad); !reste.isEmpty()) {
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
        // Nur unvollständige oder ältere Reste gehen: ein abgelehnter
        // vollständiger bleibt liegen, ebenso einer, den ein Speichern noch schreibt.
        for (const Rest& r : reste) {
            if ((behalten && r.pfad == behalten->pfad) || r.stand == Zwischenstand::InGebrauch)
                continue;
            (void)MitRest(ordner, r,
                [&](int wo, const char* name) { return r.alt ? DateiLöschen(r.pfad) : ::unlinkat(wo, name, 0) == 0; });
        }
    }
    return true;
}

// Die Datei fehlt: anlegen, aber erst nach den Prüfungen. Antwort false: nicht laden.
bool FehlendeDateiAnlegen(Programm& p, const QString& pfad, bool sofortErstellen, bool fortschrittBehalten)
{
    // Eine Pipe, ein Gerät oder ein Ordner unter dem Namen fehlt nicht: das
    // Öffnen lehnt es ab, und nichts wird angelegt oder angekündigt.
    if (DateiExistiert(pfad) || !NichtErsetzbar(pfad).isEmpty())
        return true;
    Protokoll(p, QStringLiteral("DateiLaden: Indexdatei nicht gefunden "));
    const QString ordner = PfadZurückgeben(pfad);
    // Der leere Ordner eines Mediums, das fehlt, zählt als fehlender Ordner:
    // die Datei entstünde sonst auf der Systemplatte darunter.
    const int laufwerkFehlt = ZielLaufwerkPrüfen(ordner);
    if (!sofortErstellen) {
        if (laufwerkFehlt || !OrdnerExistiert(ordner)) {
            p.ui.Meldung(QStringLiteral("Die zu ladende Indexdatei '") + pfad
                             + QStringLiteral("' wurde nicht gefunden und kann nicht erstellt werden, da der Ordner '")
                             + ordner + QStringLiteral("' nicht existiert.\n\n")
                             + QStringLiteral("Bitte laden Sie eine Indexdatei über den Dialog 'Indexdateien verwalten'."),
                         MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
            return false;
        }
        if (SicherungskopieVorhanden(ordner)) {
            p.einstellungen.intEinstellungenBackupsSpeichern = 0;
            p.ui.Meldung(
                QStringLiteral("Die zu ladende Indexdatei '") + pfad
                    + QStringLiteral("' wurde nicht gefunden, wohl aber mindestens eine Sicherungskopie.\n\n")
                    + QStringLiteral("Wenn Sie diese wiederherstellen möchten, klicken Sie im Hauptfenster auf 'Optionen' "
                                     "und dann auf 'Sicherheit' und dort auf 'Sicherungskopie wiederherstellen'. Aus "
                                     "Sicherheitsgründen wurde die Funktion 'Automatisch Sicherungskopien anlegen' "
                                     "deaktiviert.\n\n")
                    + QStringLiteral("Die zu ladende Indexdatei wird jetzt neu erstellt."),
                MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
        }
    }
    if (laufwerkFehlt) {
        ZugriffsFehler(p, laufwerkFehlt, 75);
        FortschrittEnde(p, fortschrittBehalten);
        return false;
    }
    // Nur neu anlegen, nie überschreiben: hat ein anderer die Datei
    // inzwischen angelegt, wird sie gelesen.
    QFile neu(pfad);
    errno = 0;
    if (neu.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const qint64 länge = qint64(std::strlen(IndexNeueDatei));
        const bool geschrieben = neu.write(IndexNeueDatei, länge) == länge && neu.flush();
        const int schreibFehler = errno;
        neu.close();
        if (!geschrieben) {
            DateiLöschen(pfad);
            ZugriffsFehler(p, schreibFehler, 75);
            FortschrittEnde(p, fortschrittBehalten);
            return false;
        }
    } else if (errno != EEXIST) {
        ZugriffsFehler(p, errno, 75);
        FortschrittEnde(p, fortschrittBehalten);
        return false;
    }
    return true;
}

// Meldet ein neueres Format und fragt bei einem älteren oder ungültigen.
// Antwort false: der Benutzer will die Datei nicht lesen.
bool FormatPrüfen(Programm& p, const QString& pfad, const IndexKopf& kopf)
{
    if (kopf.neueresFormat) {
        p.ui.Meldung(QStringLiteral("Die Indexdatei '") + pfad + QStringLiteral("' liegt in einem neueren Datei-Format ('")
                         + kopf.formatNummer + QStringLiteral("') vor.\n")
                         + QStringLiteral("Möglicherweise stehen einige Funktionen nicht zur Verfügung oder es können beim "
                                          "Speichern Daten verloren gehen.\n\n")
                         + QStringLiteral("Installieren Sie eine neuere Version dieses Programmes, um diesen Hinweis zu "
                                          "verhindern."),
                     MeldungsSymbol::Information, MeldungsKnöpfe::Ok);
    } else if (kopf.version < 0) {
        const Antwort antwort = p.ui.Meldung(
            QStringLiteral("Die Indexdatei '") + pfad
                + QStringLiteral("' liegt in einem älteren Dateiformat vor oder ist ungültig. Wenn Sie die Datei später "
                                 "speichern, kann das zum Verlust von Daten führen, da die Datei möglicherweise nicht "
                                 "ordnungsgemäß gelesen werden kann.\n\n")
                + QStringLiteral("Soll versucht werden, die Datei zu lesen?"),
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
        if (antwort != Antwort::Ja)
            return false;
        p.index.IndexGeändert = true;
    }
    return true;
}

// Fehlende Datei-Informationen aus den Mediendateien nachlesen.
void DateiInfosNachlesen(Programm& p, IndexDateiAnbindung& a, bool altesFormat)
{
    IndexZustand& index = p.index;
    const QString& lesen = p.einstellungen.strEinstellungenMp3TagLesen;
    if (lesen == u"000" || !a.MedienInfosLesen)
        return;
    if (a.NichtVerfügbarAlleÜberspringenLöschen)
        a.NichtVerfügbarAlleÜberspringenLöschen();
    const QString s1 = lesen.mid(0, 1);
    const QString s2 = lesen.mid(1, 1);
    const QString s3 = lesen.mid(2, 1);
    for (qint32 i = 1; i <= index.IndexAnzahl; ++i) {
        const IndexEintrag& eintrag = index.IndexEintrag[i];
        QString maske;
        if (altesFormat && eintrag.TAG_Gelesen[0] == 0)
            maske = s1 + s2 + s3 + s2;
        else if (eintrag.Datei_HinzugefügtAm.isEmpty() || eintrag.Datei_Grösse == -1 || eintrag.Datei_Typ < 0)
            maske = QStringLiteral("00") + s3 + QLatin1Char('0');
        else
            continue;
        if (!p.ui.FortschrittSichtbar())
            FortschrittZeigenStarten(p, index.IndexAnzahl, true, true, true, QStringLiteral("Datei-Informationen lesen"));
        if (!FortschrittZeigen(p, i, index.IndexPfade[i]))
            break;
        const NichtVerfügbarAntwort verfügbar
            = a.DateiNichtVerfügbarPrüfen ? a.DateiNichtVerfügbarPrüfen(i) : NichtVerfügbarAntwort::Weiter;
        if (verfügbar == NichtVerfügbarAntwort::Abbrechen)
            break;
        if (verfügbar == NichtVerfügbarAntwort::Überspringen)
            continue;
        index.IndexEintrag[i] = a.MedienInfosLesen(index.IndexPfade[i], index.IndexEintrag[i], maske, 0, s3, s3);
        index.IndexGeändert = true;
    }
}

} // namespace

bool DateiLaden(Programm& p, IndexDateiAnbindung& a, const QString& pfad, bool fortschrittBehalten,
                bool sofortErstellen)
{
    IndexZustand& index = p.index;

    LadenVorbereiten(p, pfad);
    // Die Reste eines Speicherns liegen dort, wo es speichert: hinter einem
    // Verweis, dem es folgt, bei seinem Ziel (IndexOrt.h).
    const QString ort = IndexOrtFinden(pfad).pfad;
    const QString ordner = PfadZurückgeben(ort);
    const Fd ordnerFd(::open(QFile::encodeName(ordner.isEmpty() ? QStringLiteral(".") : ordner).constData(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    TempDateiAbwarten(p, a, ort, ordnerFd.fd);
    if (!TempDateiKlären(p, ort, ordnerFd.fd, fortschrittBehalten)
        || !FehlendeDateiAnlegen(p, ort, sofortErstellen, fortschrittBehalten))
        return false;

    // Gelesen wird Stück für Stück aus der offenen Datei, ohne eine Kopie der
    // ganzen Datei. Eine Datei ohne verlässliche Größe (unter /proc meldet sie
    // 0) wird vorher ganz gelesen. Ein Lesefehler ist ein Fehlschlag, nie ein
    // leerer Index, den ein späteres Speichern über die Datei schriebe.
    // Geöffnet wird ohne Warten, und nur eine gewöhnliche Datei: eine Pipe
    // unter dem Namen hielte sonst jeden Start auf, bevor sein Fenster
    // erscheint; so meldet StandardDateiLaden das Scheitern, und das Programm
    // läuft ohne Indexdatei weiter.
    QFile datei(pfad);
    Fehler öffnenFehler;
    QString art;
    if (!DateiZumLesenÖffnen(datei, öffnenFehler, &art)) {
        ZugriffsFehlerMelden(p, öffnenFehler, art);
        FortschrittEnde(p, fortschrittBehalten);
        return false;
    }
    const qint64 dateiLänge = datei.size();
    const auto lesefehler = [&](int errnoWert) {
        ZugriffsFehler(p, errnoWert, 57);
        IndexLeeren(index);
        FortschrittEnde(p, fortschrittBehalten);
        return false;
    };

    DateiPuffer puffer;
    struct stat info {};
    const bool stückweise = ::fstat(datei.handle(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    if (!stückweise) {
        if (const int fehler = puffer.lesen(datei))
            return lesefehler(fehler);
    }
    const IndexQuelle quelle = stückweise ? IndexQuelle(datei.handle(), qsizetype(info.st_size))
                                          : IndexQuelle(puffer.bytes());
    bool nurCrLf = true;
    Kopf kopfZeile;
    try {
        if (const int fehler = KopfLesen(quelle, kopfZeile, nurCrLf))
            return lesefehler(fehler);
    } catch (const std::bad_alloc&) {
        return lesefehler(ENOMEM);
    }
    ZeilenDekodierer dekodieren;
    QString zeile1;
    dekodieren(kopfZeile.bytes, zeile1);
    if (kopfZeile.dateiLeer) {
        const Fehler f = FehlerMitNummer(62);
        Protokoll(p, QStringLiteral("DateiLaden: Fehler - 62, ") + f.beschreibung + QLatin1Char(' '));
    }
    const IndexKopf kopf = IndexKopfPrüfen(zeile1);
    if (!FormatPrüfen(p, pfad, kopf))
        return false;
    const bool altesFormat = kopf.version < 0;

    IndexOptionenStandard(a.optionen, p.konstanten);
    EreignisseZurücksetzen(a.ereignisse);
    const bool fortschritt = FortschrittBeimLaden(p.einstellungen);
    if (fortschritt) {
        FortschrittZeigenStarten(p, dateiLänge, false, true, true,
                                 QStringLiteral("Lade '") + DateinameVonPfad(pfad) + QLatin1Char('\''));
        FortschrittZeigen(p, 0, QStringLiteral("Lese Indexdatei"));
    }

    IndexLadeZähler zähler;
    IndexLadenBeginnen(index, zähler);
    // Die Texte des vorigen Index hält nun kaum noch jemand: ihr Speicher geht vor dem neuen.
    IndexTexteAufräumen();
    try {
        if (altesFormat) {
            // Das alte Format liest ab der ersten Zeile: dort endet eine Zeile auch an
            // LF oder CR allein, Zeile 1 ist dann vielleicht kürzer als bis zum CR LF.
            if (stückweise) {
                if (const int fehler = puffer.lesen(datei))
                    return lesefehler(fehler);
            }
            Zeilen leser(puffer.bytes().sliced(kopfZeile.kopfAnfang), nurCrLf);
            AlteZeilenLesen(p, leser, dekodieren, zähler);
        } else if (const int fehler
                   = ZeilenLesen(p, a, quelle, kopfZeile.körperAnfang, nurCrLf, zähler, fortschritt)) {
            return lesefehler(fehler);
        }
    } catch (const std::bad_alloc&) {
        // Ein halb gelesener Index darf nie als geladen gelten.
        return lesefehler(ENOMEM);
    }
    // Die Fassung, die gelesen wurde: an ihr erkennt das Speichern, ob ein
    // anderes Programm die Datei inzwischen ersetzt hat.
    if (struct stat gelesen { }; ::fstat(datei.handle(), &gelesen) == 0)
        index.IndexDateiStand = IndexDateiFassungAus(pfad, gelesen);
    else
        index.IndexDateiStand.reset();
    datei.close();
    if (fortschritt)
        FortschrittZeigen(p, dateiLänge, LeseText(a.optionen));

    if (const std::optional<QDateTime> zeit = DateiZeitLesen(pfad))
        index.IndexDateiZeit = *zeit;
    IndexLadenAbschließen(index, zähler);
    if (StandardDateitypenErgänzen(a.optionen, p.konstanten))
        index.IndexGeändert = true;
    DateiInfosNachlesen(p, a, altesFormat);

    FortschrittEnde(p, fortschrittBehalten);
    if (a.fenster)
        a.fenster->SpaltenAnpassen();
    Protokoll(p, QStringLiteral("DateiLaden: Datei geladen - '") + pfad + QStringLiteral("' "));
    Protokoll(p, QStringLiteral("DateiLaden: Ende "));
    return true;
}

const QString& StandardDateiname(Programm& p)
{
    QString& name = p.einstellungen.strEinstellungenDateiname;
    if (name.isEmpty())
        name = p.schreibOrdner() + QStringLiteral("/tabulon.kdx");
    return name;
}

bool StandardDateiLaden(Programm& p, IndexDateiAnbindung& a, bool sofortErstellen)
{
    EinstellungenZustand& einst = p.einstellungen;
    StandardDateiname(p);
    Protokoll(p, QStringLiteral("StandardDateiLaden: Beginne Ladevorgang "));

    // Hält ein anderes laufendes Programm die Datei, wird sie nicht geladen:
    // wer zuletzt speicherte, überschriebe sonst die Änderungen des anderen.
    const bool belegt = !a.IndexDateiBelegen || a.IndexDateiBelegen(einst.strEinstellungenDateiname, false);
    if (belegt && DateiLaden(p, a, einst.strEinstellungenDateiname, true, sofortErstellen)) {
        Protokoll(p, QStringLiteral("StandardDateiLaden: Datei erfolgreich geladen (") + QString::number(p.index.IndexAnzahl)
                         + QStringLiteral(" Datensätze), setze Steuerelemente "));
        if (a.fenster) {
            a.fenster->IndexDateiAnzeigen(DateinameVonPfad(einst.strEinstellungenDateiname), true);
            a.fenster->ErgebnislisteLeeren();
        }
        p.index.IndexGeladen = true;
    } else {
        Protokoll(p, QStringLiteral("StandardDateiLaden: Datei NICHT erfolgreich geladen, setze Controls "));
        if (belegt)
            p.ui.Meldung(QStringLiteral("Ihre Indexdatei '") + einst.strEinstellungenDateiname
                             + QStringLiteral("' konnte aufgrund eines Fehlers nicht geladen bzw. erstellt werden.\n\n")
                             + p.konstanten.DateiFehlerHinweis,
                         MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
        if (a.fenster)
            a.fenster->IndexDateiAnzeigen(QStringLiteral("(keine Datei geladen)"), false);
        p.index.IndexGeladen = false;
        // Ein fehlgeschlagenes Laden hinterlässt keinen Index, den jemand speichern könnte.
        p.index.IndexAnzahl = 0;
    }

    if (FortschrittBeimLaden(einst))
        FortschrittZeigen(p, 0, QStringLiteral("Liste erstellen"));

    Protokoll(p, QStringLiteral("StandardDateiLaden: Aktualisiere Suche "));
    if (a.fenster) {
        a.fenster->SucheErweitertAusblenden();
        a.fenster->ListeAktualisieren();
    }
    if (a.PlayerTitelGezähltLöschen)
        a.PlayerTitelGezähltLöschen();
    p.ui.FortschrittBeenden();

    if (!a.optionen.IndexEigentümer.isEmpty() && p.index.IndexGeladen && einst.intEinstellungenFremderIndexNachricht == 1
        && a.fenster)
        einst.intEinstellungenFremderIndexNachricht = a.fenster->FremderIndexHinweisZeigen(a.optionen.IndexEigentümer) ? 1 : 0;

    Protokoll(p, QStringLiteral("StandardDateiLaden: Ende "));
    return p.index.IndexGeladen;
}

MedienLeseUmgebung MedienUmgebungFürIndex(Programm& p)
{
    MedienLeseUmgebung umgebung = MedienLeseUmgebungAus(p);
    umgebung.MediumKennungLesen
        = [&p](const QString& datei) { return MediumKennungLesen(p, LaufwerkVonPfad(p, datei), true); };
    umgebung.DateiVorhanden = [&p](const QString& datei) { return DateiOderTrackExistiert(p, datei); };
    umgebung.CDDBStart = [&p](const QString& laufwerk) -> const CDDatensatz& { return CDFürTrackDateien(p, laufwerk); };
    return umgebung;
}

MedienInfosLeser MedienLeserFürIndex(Programm& p)
{
    return [&p](const QString& pfad, const IndexEintrag& eintrag, const QString& maske, qint16 kommentarUmbrüche,
               const QString& größeSchalter, const QString& mediumSchalter) {
        return MedienInfosLesen(p, pfad, eintrag, maske, kommentarUmbrüche != 0, größeSchalter == u"1",
                                mediumSchalter == u"1", MedienUmgebungFürIndex(p));
    };
}
