#include "IndexLaden.h"

#include "common/Arbeitsteilung.h"
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "common/Systemhilfen.h"
#include "index/CDAnschluss.h"
#include "index/Indexdatei.h"
#include "index/Wechselmedien.h"
#include "platform/System.h"
#include "platform/UiPort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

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

void ZugriffsFehler(Programm& p, int errnoWert, int ersatz)
{
    Fehler f = FehlerAusErrno(errnoWert);
    if (!f)
        f = FehlerMitNummer(ersatz);
    Protokoll(p, QStringLiteral("DateiLaden: Fehler beim Zugriff - ") + QString::number(f.nummer)
                     + QStringLiteral(", ") + f.beschreibung + QLatin1Char(' '));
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

// Wo das nächste Zeilenende beginnt, ab position, und wie lang es ist; -1,
// wenn keins mehr kommt. Mit nurCrLf endet eine Zeile nur an CR LF (ein
// einzelnes CR oder LF gehört dann zur Zeile); sonst auch an LF oder CR allein.
// Ein CR ganz am Ende des Textes zählt nicht: vielleicht folgt sein LF erst.
qsizetype ZeilenendeSuchen(QByteArrayView text, qsizetype position, bool nurCrLf, qsizetype& länge)
{
    const char* anfang = text.data();
    const qsizetype n = text.size();
    if (!nurCrLf) {
        for (qsizetype k = position; k < n; ++k) {
            if (anfang[k] == '\n') {
                länge = 1;
                return k;
            }
            if (anfang[k] == '\r') {
                if (k + 1 == n)
                    return -1;
                länge = anfang[k + 1] == '\n' ? 2 : 1;
                return k;
            }
        }
        return -1;
    }
    while (position < n) {
        const void* lf = std::memchr(anfang + position, '\n', std::size_t(n - position));
        if (!lf)
            return -1;
        const qsizetype k = static_cast<const char*>(lf) - anfang;
        if (k > 0 && anfang[k - 1] == '\r') {
            länge = 2;
            return k - 1;
        }
        position = k + 1;
    }
    return -1;
}

// Eine Indexdatei dieses Programms endet jede Zeile mit CR LF, und nur dann
// darf ein einzelnes CR oder LF in einer Zeile stehen. Eine Datei, deren erstes
// Zeilenende kein CR LF ist, hat ein anderes System oder ein Editor
// umgeschrieben: ihre Zeilen enden an LF oder CR allein.
bool NurCrLfZeilenenden(QByteArrayView datei)
{
    const QByteArrayView anfang = datei.first(std::min<qsizetype>(datei.size(), 1 << 16));
    for (qsizetype k = 0; k < anfang.size(); ++k) {
        if (anfang[k] == '\n')
            return false;
        if (anfang[k] == '\r')
            return k + 1 >= anfang.size() || anfang[k + 1] == '\n';
    }
    return true;
}

// Beginnt die Zeile mit "#TAG:" (ohne Rücksicht auf Groß- und Kleinschreibung)?
bool IstTagAnfang(QByteArrayView z)
{
    return z.size() >= 5 && z[0] == '#' && (z[1] | 0x20) == 't' && (z[2] | 0x20) == 'a' && (z[3] | 0x20) == 'g'
        && z[4] == ':';
}

// Die ganze Datei in einem eigenen Speicherbereich: ein Lesen statt zweier
// Durchgänge. Was verarbeitet ist, geht seitenweise an das System zurück,
// damit Datei und Index nicht lange zugleich im Speicher liegen.
class DateiPuffer {
public:
    DateiPuffer() = default;
    DateiPuffer(const DateiPuffer&) = delete;
    DateiPuffer& operator=(const DateiPuffer&) = delete;
    ~DateiPuffer()
    {
        if (daten_)
            ::munmap(daten_, std::size_t(kapazität_));
    }

    // Liest vom Anfang bis zum Ende, auch über die Größe beim Öffnen hinaus
    // (Dateien unter /proc melden 0). Antwort: 0 oder die Fehlernummer.
    int lesen(QFile& datei)
    {
        errno = 0;
        if (!datei.seek(0))
            return errno ? errno : EIO;
        if (!reservieren(std::max<qint64>(datei.size(), 0) + 1))
            return ENOMEM;
        for (;;) {
            if (größe_ == kapazität_ && !reservieren(kapazität_ * 2))
                return ENOMEM;
            errno = 0;
            const qint64 gelesen = datei.read(daten_ + größe_, kapazität_ - größe_);
            if (gelesen < 0)
                return errno ? errno : EIO;
            if (gelesen == 0)
                return 0;
            größe_ += qsizetype(gelesen);
        }
    }
    QByteArrayView bytes() const { return QByteArrayView(daten_, größe_); }
    // Gibt die ganzen Seiten in [von, bis) zurück; niemand liest sie mehr.
    void freigeben(qsizetype von, qsizetype bis)
    {
        const qsizetype seite = qsizetype(::sysconf(_SC_PAGESIZE));
        const qsizetype a = (von + seite - 1) / seite * seite;
        const qsizetype b = bis / seite * seite;
        if (daten_ && b > a)
            ::madvise(daten_ + a, std::size_t(b - a), MADV_DONTNEED);
    }

private:
    bool reservieren(qint64 mindestens)
    {
        const qint64 seite = ::sysconf(_SC_PAGESIZE);
        const qint64 neu = std::max<qint64>((mindestens + seite - 1) / seite * seite, seite);
        if (neu > std::numeric_limits<qsizetype>::max() / 2)
            return false;
        void* ort = daten_ ? ::mremap(daten_, std::size_t(kapazität_), std::size_t(neu), MREMAP_MAYMOVE)
                           : ::mmap(nullptr, std::size_t(neu), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (ort == MAP_FAILED)
            return false;
        daten_ = static_cast<char*>(ort);
        kapazität_ = qsizetype(neu);
        return true;
    }

    char* daten_ = nullptr;
    qsizetype größe_ = 0;
    qsizetype kapazität_ = 0;
};

// Gibt Zeile für Zeile heraus, wie sie in einer Datei stehen, die am Ende von
// text endet: eine Zeile endet am CR LF (oder, ohne nurCrLf, auch an LF oder
// CR allein). Der letzten Zeile darf ihr Zeilenende fehlen, ein einzelnes CR
// an ihrem Ende fällt weg.
class Zeilen {
public:
    Zeilen(QByteArrayView text, bool nurCrLf) : text_(text), nurCrLf_(nurCrLf) {}
    bool nächste(QByteArrayView& zeile)
    {
        if (position_ >= text_.size())
            return false;
        const QByteArrayView rest = text_.sliced(position_);
        qsizetype länge = 0;
        const qsizetype ende = ZeilenendeSuchen(rest, 0, nurCrLf_, länge);
        if (ende >= 0) {
            zeile = rest.first(ende);
            position_ += ende + länge;
            return true;
        }
        zeile = rest;
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        position_ = text_.size();
        return true;
    }
    // Die Stelle in text hinter der zuletzt gelieferten Zeile.
    qsizetype position() const { return position_; }

private:
    QByteArrayView text_;
    qsizetype position_ = 0;
    bool nurCrLf_;
};

// Dekodiert eine Zeile in einen wiederverwendeten Puffer. Die Kodierung gilt
// je Zeile: gültiges UTF-8 ist UTF-8, jede andere Zeile Windows-1252. Ein
// einzelnes fremdes Byte verdirbt so nur seine eigene Zeile, und eine Datei
// des alten Programms (ganz in Windows-1252) liest sich wie immer.
struct ZeilenDekodierer {
    void operator()(QByteArrayView bytes, QString& ziel) const { ZeileDekodieren(bytes, ziel); }
};

// Ob eine "~"-Datei ein ganzes Speichern hält: sie beginnt mit der Kopfzeile
// und endet mit CR LF. Das Speichern schreibt das letzte CR LF erst ganz zum
// Schluss, eine abgebrochene "~"-Datei endet also nie so.
bool TemporäreDateiVollständig(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly) || datei.size() < 9)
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

std::optional<QDateTime> DateiZeitLesen(const QString& pfad)
{
    QFile datei(pfad);
    if (!DateiExistiert(pfad) || !datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<QDateTime> zeit = DateiÄnderungszeit(pfad);
    if (zeit)
        zeit = zeit->addMSecs(-zeit->time().msec());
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

// Ein Speichern, das gerade schreibt, entfernt seine "~"-Datei gleich wieder.
// Gewartet wird nach der Monotonuhr: eine verstellte Systemuhr darf das
// Warten weder verlängern noch verkürzen.
void TempDateiAbwarten(Programm& p, const IndexDateiAnbindung& a, const QString& pfad, const QString& temporär)
{
    if (!DateiExistiert(temporär))
        return;
    const bool fortschritt = FortschrittBeimLaden(p.einstellungen);
    if (fortschritt)
        FortschrittZeigenStarten(p, 0, true, false, true,
                                 QStringLiteral("Warte auf Verfügbarkeit von '") + DateinameVonPfad(pfad)
                                     + QLatin1Char('\''));
    QElapsedTimer warten;
    warten.start();
    while (DateiExistiert(temporär)) {
        if (fortschritt && !FortschrittZeigen(p, 0, QString()))
            break;
        if (warten.elapsed() >= a.temporärWartezeitMs)
            break;
        p.ui.EreignisseVerarbeiten();
        QThread::msleep(20);
    }
}

// Die "~"-Datei wird nie ungefragt gelöscht: nach einem gescheiterten
// letzten Umbenennen ist sie die einzige vollständige Kopie des neuesten Stands.
// Antwort false: nicht laden.
bool TempDateiKlären(Programm& p, const QString& pfad, const QString& temporär, bool fortschrittBehalten)
{
    if (!DateiExistiert(temporär))
        return true;
    const auto wiederherstellen = [&] {
        errno = 0;
        if (std::rename(QFile::encodeName(temporär).constData(), QFile::encodeName(pfad).constData()) != 0) {
            ZugriffsFehler(p, errno, 75);
            FortschrittEnde(p, fortschrittBehalten);
            return false;
        }
        Protokoll(p, QStringLiteral("DateiLaden: Temporäre Datei wiederhergestellt - '") + pfad + QStringLiteral("' "));
        return true;
    };
    const QString wiederherstellenFrage =
        QStringLiteral("Möchten Sie die Indexdatei aus der temporären Datei wiederherstellen?");
    if (!DateiExistiert(pfad)) {
        // Die Indexdatei fehlt, ihr letzter Stand liegt vielleicht nur noch in
        // der "~"-Datei: nie still löschen, sondern anbieten, sie zurückzuholen.
        const Antwort antwort = p.ui.Meldung(
            QStringLiteral("Die Indexdatei '") + pfad + QStringLiteral("' wurde nicht gefunden, wohl aber die temporäre Datei '")
                + temporär + QStringLiteral("' eines nicht beendeten Speichervorgangs.\n")
                + QStringLiteral("Sie enthält den zuletzt gespeicherten Stand Ihrer Indexdatei, wenn der Speichervorgang "
                                 "nicht mittendrin unterbrochen wurde.\n\n")
                + wiederherstellenFrage,
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
        if (antwort != Antwort::Ja) {
            FortschrittEnde(p, fortschrittBehalten);
            return false;
        }
        return wiederherstellen();
    }
    bool behalten = false;
    if (TemporäreDateiVollständig(temporär) && !ÄlterAls(temporär, pfad)) {
        const Antwort antwort = p.ui.Meldung(
            QStringLiteral("Neben der Indexdatei '") + pfad + QStringLiteral("' liegt die vollständige temporäre Datei '")
                + temporär + QStringLiteral("' eines nicht beendeten Speichervorgangs. Sie ist neuer als die "
                                            "Indexdatei und enthält wohl den zuletzt gespeicherten Stand.\n\n")
                + wiederherstellenFrage,
            MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein);
        if (antwort == Antwort::Ja) {
            if (!wiederherstellen())
                return false;
        } else {
            behalten = true;
        }
    }
    if (DateiExistiert(temporär)) {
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
        // Nur eine unvollständige oder ältere "~"-Datei geht: eine
        // abgelehnte vollständige bleibt liegen.
        if (!behalten && DateiExistiert(temporär))
            DateiLöschen(temporär);
    }
    return true;
}

// Die Datei fehlt: anlegen, aber erst nach den Prüfungen. Antwort false: nicht laden.
bool FehlendeDateiAnlegen(Programm& p, const QString& pfad, bool sofortErstellen, bool fortschrittBehalten)
{
    if (DateiExistiert(pfad))
        return true;
    Protokoll(p, QStringLiteral("DateiLaden: Indexdatei nicht gefunden "));
    if (!sofortErstellen) {
        const QString ordner = PfadZurückgeben(pfad);
        if (!OrdnerExistiert(ordner)) {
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

// Was die erste Zeile sagt.
struct Kopf {
    QByteArray bytes;
    qsizetype kopfAnfang = 0;   // hinter einer Byte-Reihenfolge-Marke
    qsizetype körperAnfang = 0; // Byte nach der ersten Zeile und ihrem Zeilenende
    bool dateiLeer = true;
};

Kopf KopfLesen(QByteArrayView datei, bool nurCrLf)
{
    Kopf k;
    Zeilen zeilen(datei, nurCrLf);
    QByteArrayView bytes;
    if (!zeilen.nächste(bytes))
        return k;
    k.dateiLeer = false;
    // Eine Byte-Reihenfolge-Marke gehört nicht zur ersten Zeile.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
        k.kopfAnfang = 3;
    }
    k.bytes = bytes.toByteArray();
    k.körperAnfang = zeilen.position();
    return k;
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

QString LeseText(const IndexOptionen& o)
{
    return o.IndexEigentümer.isEmpty() ? QStringLiteral("Lese Indexdatei")
                                       : QStringLiteral("Lese ") + o.IndexEigentümer + QStringLiteral("s Indexdatei");
}

// --- Das heutige Format auf mehreren Kernen ----------------------------------
// Der Körper der Datei wird an Zeilenenden in Blöcke geteilt. Ein erster
// Durchgang zählt je Block Zeilen und Einträge; so hat jeder Eintrag seinen
// Platz, bevor er gelesen ist, und die Felder entstehen einmal in der
// richtigen Größe. Dann liest jeder Thread ganze Blöcke in die Plätze ihrer
// Einträge. "#OPT:"- und "#TERMIN:"-Zeilen und die Fortschrittsanzeige
// wirken auf Programm und Fenster: die hält jeder Block in Dateireihenfolge
// fest, und der aufrufende Thread spielt sie Block für Block nach, genau wie
// ein Lesen Zeile für Zeile sie ausführte.

struct LadeBlock {
    qsizetype anfang = 0; // Bytes in der Datei
    qsizetype ende = 0;
    qint64 ersteZeile = 0;   // Zeilen des Körpers vor dem Block
    qint32 ersterEintrag = 0; // Einträge vor dem Block
    qint64 zeilen = 0;
    qint64 einträge = 0;

    // Was der aufrufende Thread nachspielt, in Dateireihenfolge.
    enum class Art : quint8 { Fortschritt, Option, Termin };
    struct Nachtrag {
        Art art;
        qsizetype position = 0; // Fortschritt: die Stelle hinter der Zeile
        QString zeile;
    };
    std::vector<Nachtrag> nachträge;
    bool fertig = false;
};

std::vector<LadeBlock> BlöckeTeilen(QByteArrayView datei, qsizetype anfang, bool nurCrLf, qsizetype blockBytes)
{
    std::vector<LadeBlock> blöcke;
    const qsizetype schritt = std::max<qsizetype>(blockBytes, 1);
    qsizetype position = anfang;
    while (position < datei.size()) {
        LadeBlock b;
        b.anfang = position;
        b.ende = datei.size();
        if (datei.size() - position > schritt) {
            qsizetype länge = 0;
            const qsizetype zeilenende = ZeilenendeSuchen(datei, position + schritt, nurCrLf, länge);
            if (zeilenende >= 0)
                b.ende = zeilenende + länge;
        }
        position = b.ende;
        blöcke.push_back(std::move(b));
    }
    return blöcke;
}

void BlockZählen(QByteArrayView datei, bool nurCrLf, LadeBlock& b)
{
    Zeilen zeilen(datei.sliced(b.anfang, b.ende - b.anfang), nurCrLf);
    QByteArrayView bytes;
    while (zeilen.nächste(bytes)) {
        ++b.zeilen;
        if (IstTagAnfang(bytes))
            ++b.einträge;
    }
}

// Die Felder des neuen Index, bis sie fertig sind nur für die Lese-Threads da.
struct NeueFelder {
    Feld<QString> pfade;
    Feld<IndexEintrag> einträge;
    Feld<qint16> treffer;
};

// Liest einen Block: Einträge in ihre Plätze, alles andere in die Nachträge.
// Ob eine Zeile ein Eintrag ist, entscheiden ihre Bytes wie beim Zählen;
// "#TAG:" ist in UTF-8 und Windows-1252 dieselbe Bytefolge.
void BlockLesen(QByteArrayView datei, bool nurCrLf, bool fortschritt, const IndexEintrag& leer, NeueFelder& felder,
                TextSammlung& sammlung, LadeBlock& b)
{
    ZeilenDekodierer dekodieren;
    Zeilen zeilen(datei.sliced(b.anfang, b.ende - b.anfang), nurCrLf);
    QByteArrayView bytes;
    QString zeile;
    qint64 zeilenNummer = 1 + b.ersteZeile;
    qint32 n = b.ersterEintrag;
    while (zeilen.nächste(bytes)) {
        ++zeilenNummer;
        if (fortschritt && zeilenNummer % 500 == 0)
            b.nachträge.push_back({ LadeBlock::Art::Fortschritt, b.anfang + zeilen.position(), QString() });
        dekodieren(bytes, zeile);
        if (IstTagAnfang(bytes)) {
            ++n;
            IndexEintrag& eintrag = felder.einträge[n];
            eintrag = leer;
            felder.treffer[n] = 1;
            TagZeileLesen(zeile, felder.pfade[n], eintrag, &sammlung);
        } else if (IstOptionZeile(zeile)) {
            ZeileDemaskieren(zeile);
            b.nachträge.push_back({ LadeBlock::Art::Option, 0, zeile });
        } else if (IstTerminZeile(zeile)) {
            b.nachträge.push_back({ LadeBlock::Art::Termin, 0, zeile });
        }
    }
}

// Das heutige Format: "#TAG:"-, "#OPT:"- und "#TERMIN:"-Zeilen ab anfang.
void ZeilenLesen(Programm& p, IndexDateiAnbindung& a, DateiPuffer& puffer, qsizetype anfang, bool nurCrLf,
                 IndexLadeZähler& zähler, bool fortschritt)
{
    const QByteArrayView datei = puffer.bytes();
    std::vector<LadeBlock> blöcke = BlöckeTeilen(datei, anfang, nurCrLf, a.ladeBlockBytes);
    const int threads = ThreadsFürBlöcke(blöcke.size());
    BlöckeAusführen(int(blöcke.size()), [&](int i) { BlockZählen(datei, nurCrLf, blöcke[std::size_t(i)]); });
    qint64 zeilen = 0;
    qint64 einträge = 0;
    for (LadeBlock& b : blöcke) {
        b.ersteZeile = zeilen;
        b.ersterEintrag = qint32(einträge);
        zeilen += b.zeilen;
        einträge += b.einträge;
    }
    // Mehr Einträge, als ein Feld fassen kann, hätten auch wachsend keinen Platz.
    if (einträge > std::numeric_limits<qint32>::max())
        throw std::bad_alloc();

    // Die neuen Felder entstehen neben dem Index: solange das Fenster beim
    // Fortschritt Ereignisse verarbeitet, sieht es nur den leeren Index des
    // Ladebeginns, nie einen Platz, in den gerade ein Thread schreibt.
    NeueFelder felder { Feld<QString>(einträge), Feld<IndexEintrag>(einträge), Feld<qint16>(einträge) };
    const IndexEintrag& leer = p.konstanten.LeererEintrag;

    std::atomic<std::size_t> nächster { 0 };
    std::atomic<bool> abbruch { false };
    std::exception_ptr fehler;
    std::mutex schutz;
    std::condition_variable gemeldet;
    const auto arbeiten = [&] {
        try {
            // Gleiche Texte teilen sich den Speicher über alle Blöcke eines Threads.
            TextSammlung sammlung;
            for (std::size_t i = nächster++; i < blöcke.size() && !abbruch; i = nächster++) {
                BlockLesen(datei, nurCrLf, fortschritt, leer, felder, sammlung, blöcke[i]);
                puffer.freigeben(blöcke[i].anfang, blöcke[i].ende);
                const std::lock_guard<std::mutex> sperre(schutz);
                blöcke[i].fertig = true;
                gemeldet.notify_all();
            }
        } catch (...) {
            const std::lock_guard<std::mutex> sperre(schutz);
            if (!fehler)
                fehler = std::current_exception();
            abbruch = true;
            gemeldet.notify_all();
        }
    };
    // Wer vorzeitig geht (auch mit einer Ausnahme), hält die Threads an und wartet auf sie.
    std::vector<std::thread> helfer;
    const auto beenden = qScopeGuard([&] {
        abbruch = true;
        for (std::thread& h : helfer)
            h.join();
    });
    if (threads > 1)
        ThreadsStarten(helfer, threads, arbeiten);
    if (helfer.empty())
        arbeiten();

    for (LadeBlock& b : blöcke) {
        {
            std::unique_lock<std::mutex> sperre(schutz);
            gemeldet.wait(sperre, [&] { return b.fertig || fehler; });
            if (fehler)
                break;
        }
        for (LadeBlock::Nachtrag& n : b.nachträge) {
            switch (n.art) {
            case LadeBlock::Art::Fortschritt:
                FortschrittZeigen(p, n.position, LeseText(a.optionen));
                break;
            case LadeBlock::Art::Option:
                IndexOptionZeileLesen(a.optionen, n.zeile);
                break;
            case LadeBlock::Art::Termin: {
                const qint32 t = EreignisAnfügen(a.ereignisse);
                TerminZeileLesen(n.zeile, a.ereignisse.Ereignisse[t]);
                break;
            }
            }
        }
        std::vector<LadeBlock::Nachtrag>().swap(b.nachträge);
    }
    for (std::thread& h : helfer)
        h.join();
    helfer.clear();
    if (fehler)
        std::rethrow_exception(fehler);

    // Ein Index ohne Einträge behält die leeren Plätze des Ladebeginns.
    if (einträge > 0) {
        p.index.IndexPfade = std::move(felder.pfade);
        p.index.IndexEintrag = std::move(felder.einträge);
        p.index.IndexTreffer = std::move(felder.treffer);
    }
    zähler.anzahl = qint32(einträge);
}

// Das alte Format: jede Zeile ab Zeile 2 ist ein Pfad. Eine Zeile endet an
// CR LF, LF oder CR: Dateien, die ein anderes System oder ein Editor
// umgeschrieben hat, verlieren sonst jeden Eintrag.
void AlteZeilenLesen(Programm& p, Zeilen& leser, ZeilenDekodierer& dekodieren, IndexLadeZähler& zähler)
{
    IndexZustand& index = p.index;
    QByteArrayView bytes;
    QString zeile;
    bool ersteZeile = true;
    while (leser.nächste(bytes)) {
        qsizetype anfang = 0;
        while (anfang <= bytes.size()) {
            qsizetype ende = anfang;
            while (ende < bytes.size() && bytes[ende] != '\r' && bytes[ende] != '\n')
                ++ende;
            const QByteArrayView teil = bytes.sliced(anfang, ende - anfang);
            anfang = ende + 1;
            if (ersteZeile) {
                ersteZeile = false;
                continue;
            }
            if (teil.isEmpty() || teil.startsWith("#TAG:"))
                continue;
            FortschrittZeigen(p, 0, QString());
            dekodieren(teil, zeile);
            const qint32 n = IndexLadenEintragAnfügen(index, zähler);
            index.IndexEintrag[n] = IndexEintrag {};
            index.IndexPfade[n] = zeile;
            index.IndexTreffer[n] = 1;
        }
    }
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
    const QString temporär = pfad + QLatin1Char('~');

    LadenVorbereiten(p, pfad);
    TempDateiAbwarten(p, a, pfad, temporär);
    if (!TempDateiKlären(p, pfad, temporär, fortschrittBehalten)
        || !FehlendeDateiAnlegen(p, pfad, sofortErstellen, fortschrittBehalten))
        return false;

    // Die Datei wird einmal ganz gelesen; Kopfzeile, Zählen und Zeilen gehen
    // dann über den Speicher. Ein Lesefehler ist ein Fehlschlag, nie ein leerer
    // Index, den ein späteres Speichern über die Datei schriebe.
    QFile datei(pfad);
    errno = 0;
    if (!datei.open(QIODevice::ReadOnly)) {
        ZugriffsFehler(p, errno, 75);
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
    if (const int fehler = puffer.lesen(datei))
        return lesefehler(fehler);
    datei.close();
    const bool nurCrLf = NurCrLfZeilenenden(puffer.bytes());
    Kopf kopfZeile;
    try {
        kopfZeile = KopfLesen(puffer.bytes(), nurCrLf);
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
    try {
        if (altesFormat) {
            // Das alte Format liest ab der ersten Zeile: dort endet eine Zeile auch an
            // LF oder CR allein, Zeile 1 ist dann vielleicht kürzer als bis zum CR LF.
            Zeilen leser(puffer.bytes().sliced(kopfZeile.kopfAnfang), nurCrLf);
            AlteZeilenLesen(p, leser, dekodieren, zähler);
        } else {
            ZeilenLesen(p, a, puffer, kopfZeile.körperAnfang, nurCrLf, zähler, fortschritt);
        }
    } catch (const std::bad_alloc&) {
        // Ein halb gelesener Index darf nie als geladen gelten.
        return lesefehler(ENOMEM);
    }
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
