#include "IndexSpeichern.h"
#include "IndexSicherungskopien.h"

#include "common/Arbeitsteilung.h"
#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Ergebnis.h"
#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "formats/TestHaken.h"
#include "index/IndexOrt.h"
#include "index/Indexdatei.h"
#include "platform/Orte.h"
#include "platform/System.h"
#include "platform/UiPort.h"
#include "platform/Verweise.h"
#include "platform/Zwischennamen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray IndexZwischenstamm(const QString& indexdatei)
{
    return QFile::encodeName(DateinameVonPfad(indexdatei)) + '~';
}

bool ZwischendateiVollständig(int fd)
{
    struct stat st { };
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 9)
        return false;
    QByteArray anfang(10, '\0');
    QByteArray ende(2, '\0');
    if (::pread(fd, anfang.data(), 10, 0) != 10 || ::pread(fd, ende.data(), 2, st.st_size - 2) != 2)
        return false;
    if (anfang.startsWith("\xEF\xBB\xBF"))
        anfang.remove(0, 3);
    return anfang.left(7).toLower().startsWith("#tag:kx") && ende == "\r\n";
}

bool IndexZwischendatei(const QString& indexdatei, const QString& pfad)
{
    if (indexdatei.isEmpty() || PfadZurückgeben(pfad) != PfadZurückgeben(indexdatei))
        return false;
    const QByteArray name = QFile::encodeName(DateinameVonPfad(pfad));
    const QByteArray stamm = IndexZwischenstamm(indexdatei);
    return name == stamm || IstZwischenname(name, stamm);
}

namespace {

TestHaken<std::function<void(const QString&)>> vorDemEinsetzen;
TestHaken<std::function<void(const QString&)>> nachDemSchreiben;

// Ob unter pfad etwas steht, ohne einem Verweis dort zu folgen: auch ein
// Verweis ins Leere.
bool NameBelegt(const QString& pfad)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0;
}

void NichtsGeladenVermerken(Programm& p, const QString& name)
{
    ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Keine Indexdatei geladen, '") + name
            + QStringLiteral("' bleibt unverändert ") + JetztText(p.uhr),
        false);
}

// Nach einem fehlgeschlagenen Laden ist der Index leer: er ersetzt nie, was
// unter dem Namen der Indexdatei steht. Weder die Datei, die nicht geladen
// werden konnte, noch einen Verweis, dem das Laden nicht folgte (seine
// Meldung sagte, Verweis und Ziel bleiben), auch keinen ins Leere: geschaut
// wird auf den Namen selbst und nach derselben Regel wie beim Laden
// (IndexOrt), nicht durch einen Verweis hindurch. Auch eine Kopie auf einem
// anderen Weg zum selben Eintrag (durch den Verweis eines Ordners, ein
// fester Verweis) ersetzt ihn nicht.
bool LeererIndexSchütztDatei(Programm& p, const QString& name, const IndexOrt& ort, bool aktuelleDatei)
{
    if (p.index.IndexGeladen)
        return false;
    if (!aktuelleDatei && !DieselbeDatei(name, p.einstellungen.strEinstellungenDateiname))
        return false;
    if (ort.fremd.isEmpty() && !NameBelegt(name) && !NameBelegt(ort.pfad))
        return false;
    NichtsGeladenVermerken(p, name);
    return true;
}

// Hat eine andere Instanz die Datei seit dem Laden geändert, entscheidet der Benutzer.
bool FremdeÄnderungBestätigt(Programm& p, const QString& pfad)
{
    if (!SeitDemLadenGeändert(p, pfad))
        return true;
    const Antwort antwort = p.ui.Meldung(
        QStringLiteral("Die zu speichernde Indexdatei wurde zwischenzeitlich geändert. Das bedeutet, nachdem die "
                       "Datei durch diese Instanz des ")
            + p.anwendung.titel + QStringLiteral(" geöffnet wurde, wurden Änderungen vorgenommen.\n\n")
            + QStringLiteral("Möchten Sie die Indexdatei trotzdem speichern?"),
        MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::JaNein, 1);
    return antwort == Antwort::Ja;
}

// Das Fortschrittsfenster dieses Speicherns. Es endet einmal, und nur, wenn
// dieses Speichern es begann: läuft das Speichern (der Takt) im Fenster eines
// anderen Vorgangs, etwa einer Synchronisation, schlösse ein weiteres Ende
// dessen Fenster, und der hielte sich für abgebrochen.
struct SpeicherFenster {
    Programm& p;
    bool offen = false;

    void starten(const IndexDateiAnbindung& a, bool fortschritt)
    {
        const QString titel = a.optionen.IndexEigentümer.isEmpty()
            ? QStringLiteral("Speichere Indexdatei")
            : QStringLiteral("Speichere ") + a.optionen.IndexEigentümer + QStringLiteral("s Indexdatei");
        if (!fortschritt || p.einstellungen.intEinstellungenStartBildschirm != 1)
            return;
        p.ui.FortschrittStarten(p.index.IndexAnzahl, true, true, false, titel);
        offen = true;
    }
    void beenden()
    {
        if (std::exchange(offen, false))
            p.ui.FortschrittBeenden();
    }
};

// Jede Meldung des Speicherns hat das Ausrufezeichen und nur "OK"; vorher
// geht sein Fortschrittsfenster.
void Melden(SpeicherFenster& fenster, const QString& text)
{
    fenster.beenden();
    fenster.p.ui.Meldung(text, MeldungsSymbol::Ausrufezeichen, MeldungsKnöpfe::Ok);
}

// Was an der Stelle der Datei steht, bleibt; die Meldung, mit Protokoll.
QString KeineDateiText(Programm& p, const QString& pfad, const QString& art)
{
    ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: ") + KeineDateiMeldung(pfad, art), false);
    return KeineDateiMeldung(pfad, art);
}

// Die Meldung nach einem unerwarteten Fehler, mit Protokoll; die Indexdatei
// bleibt unberührt.
QString SpeicherFehlerText(Programm& p, const Fehler& f)
{
    ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Fehler - ") + f.beschreibung + QStringLiteral(" (Fehler ")
                              + QString::number(f.nummer) + QLatin1Char(')'),
                       false);
    return QStringLiteral("Es ist ein Fehler beim Speichern der Indexdatei aufgetreten.\n") + f.beschreibung
        + QStringLiteral(" (Fehler ") + QString::number(f.nummer) + QStringLiteral(").\n\n")
        + p.konstanten.DateiFehlerHinweis;
}

// Die Zeilen der Einträge entstehen blockweise auf mehreren Threads; der
// aufrufende Thread schreibt die Blöcke der Reihe nach. Mit Fortschrittsfenster
// arbeiten die Threads in Wellen: das Fenster verarbeitet Ereignisse nur, wenn
// keiner von ihnen gerade einen Eintrag liest.
class EintragsKodierer {
public:
    EintragsKodierer(const IndexZustand& index, qint32 anzahl, qint32 blockEinträge, bool wellen)
        : index_(index), wellen_(wellen)
    {
        const qint32 schritt = std::max<qint32>(blockEinträge, 1);
        for (qint32 erster = 1; erster <= anzahl; erster += std::min<qint32>(schritt, anzahl - erster + 1))
            blöcke_.push_back(Block { erster, qint32(std::min<qint64>(qint64(erster) + schritt - 1, anzahl)), {}, false });
        threads_ = ThreadsFürBlöcke(blöcke_.size());
        vorlauf_ = std::size_t(wellen_ ? threads_ : 2 * threads_);
        erlaubt_ = std::min(blöcke_.size(), vorlauf_);
        // Lässt das System keinen Thread mehr zu, kodieren die laufenden
        // (oder, ohne jeden, holen()) den Rest.
        if (threads_ > 1)
            ThreadsStarten(helfer_, threads_, [this] { arbeiten(); });
    }
    EintragsKodierer(const EintragsKodierer&) = delete;
    EintragsKodierer& operator=(const EintragsKodierer&) = delete;
    ~EintragsKodierer()
    {
        {
            const std::lock_guard<std::mutex> sperre(schutz_);
            abbruch_ = true;
        }
        gemeldet_.notify_all();
        for (std::thread& h : helfer_)
            h.join();
    }

    std::size_t anzahl() const { return blöcke_.size(); }
    qint32 erster(std::size_t k) const { return blöcke_[k].erster; }
    qint32 letzter(std::size_t k) const { return blöcke_[k].letzter; }

    // Wartet auf Block k (mit Wellen: auf seine ganze Welle). Seine Bytes
    // beginnen mit zwei freien Bytes für das CR LF des vorigen Blocks.
    // Eine Ausnahme eines Threads kommt hier an.
    QByteArray& holen(std::size_t k)
    {
        if (helfer_.empty()) {
            kodieren(blöcke_[k]);
            return blöcke_[k].bytes;
        }
        const std::size_t bis = wellen_ ? std::min(blöcke_.size(), k / vorlauf_ * vorlauf_ + vorlauf_) : k + 1;
        std::unique_lock<std::mutex> sperre(schutz_);
        gemeldet_.wait(sperre, [&] {
            if (fehler_)
                return true;
            for (std::size_t i = k; i < bis; ++i) {
                if (!blöcke_[i].fertig)
                    return false;
            }
            return true;
        });
        if (fehler_)
            std::rethrow_exception(fehler_);
        return blöcke_[k].bytes;
    }
    // Block k ist geschrieben: sein Speicher geht, der nächste darf beginnen.
    void geschrieben(std::size_t k)
    {
        QByteArray().swap(blöcke_[k].bytes);
        if (helfer_.empty())
            return;
        const bool weiter = !wellen_ || (k + 1) % vorlauf_ == 0;
        if (!weiter)
            return;
        {
            const std::lock_guard<std::mutex> sperre(schutz_);
            erlaubt_ = std::min(blöcke_.size(), k + 1 + vorlauf_);
        }
        gemeldet_.notify_all();
    }

private:
    struct Block {
        qint32 erster = 0;
        qint32 letzter = 0;
        QByteArray bytes;
        bool fertig = false;
    };

    void kodieren(Block& b) const
    {
        b.bytes.reserve(qsizetype(b.letzter - b.erster + 1) * 512);
        b.bytes.append("\r\n", 2);
        for (qint32 i = b.erster; i <= b.letzter; ++i) {
            TagZeileSchreiben(b.bytes, index_.IndexPfade.gültig(i) ? QStringView(index_.IndexPfade[i]) : QStringView(),
                              index_.IndexEintrag[i]);
            b.bytes.append("\r\n", 2);
        }
    }

    void arbeiten()
    {
        for (;;) {
            std::size_t k;
            {
                std::unique_lock<std::mutex> sperre(schutz_);
                gemeldet_.wait(sperre, [&] { return abbruch_ || nächster_ >= blöcke_.size() || nächster_ < erlaubt_; });
                if (abbruch_ || nächster_ >= blöcke_.size())
                    return;
                k = nächster_++;
            }
            try {
                kodieren(blöcke_[k]);
            } catch (...) {
                const std::lock_guard<std::mutex> sperre(schutz_);
                if (!fehler_)
                    fehler_ = std::current_exception();
                abbruch_ = true;
                gemeldet_.notify_all();
                return;
            }
            {
                const std::lock_guard<std::mutex> sperre(schutz_);
                blöcke_[k].fertig = true;
            }
            gemeldet_.notify_all();
        }
    }

    const IndexZustand& index_;
    const bool wellen_;
    std::vector<Block> blöcke_;
    int threads_ = 1;
    std::size_t vorlauf_ = 1;
    std::mutex schutz_;
    std::condition_variable gemeldet_;
    std::size_t nächster_ = 0;
    std::size_t erlaubt_ = 0;
    bool abbruch_ = false;
    std::exception_ptr fehler_;
    std::vector<std::thread> helfer_;
};

// Schreibt bytes ab von, bis auf die letzten zwei: die bleiben in zurück.
// Bis zum Schluss bleibt so das CR LF der letzten Zeile ungeschrieben: eine
// Zwischendatei, deren Schreiben abbrach, endet nie auf CR LF, und das Laden
// erkennt eine vollständige daran, dass sie es tut. false bei einem Fehler (errno gesetzt).
bool OhneLetzteZweiSchreiben(QFile& datei, const QByteArray& bytes, qsizetype von, QByteArray& zurück)
{
    const qsizetype n = bytes.size() - von - 2;
    zurück = bytes.right(2);
    if (n <= 0)
        return true;
    errno = 0;
    return datei.write(bytes.constData() + von, n) == n;
}

// Die eigene Zwischendatei eines Speicherns neben der Indexdatei, gesperrt,
// bis sie umbenannt oder entfernt ist: so lässt jedes andere Speichern und
// jedes Laden sie stehen. Ohne Einsetzen geht sie wieder.
struct Temporär {
    Fd ordner;
    Zwischendatei z;
    // Umbenannt, oder nach einem gescheiterten Umbenennen der vollständige Stand.
    bool behalten = false;
    // Wo die Indexdatei liegt und über welche Verweise (IndexOrt.h).
    const IndexOrt* ort = nullptr;
    // Ohne geladenen Index, wo beim Beginn nichts unter dem Namen stand: das
    // Umbenennen legt nur an und ersetzt nichts, was inzwischen dort steht.
    bool nurAnlegen = false;

    Temporär() = default;
    Temporär(const Temporär&) = delete;
    Temporär& operator=(const Temporär&) = delete;
    ~Temporär() { schließen(); }
    // Lässt die Zwischendatei los, und mit ihr ihre Sperre; der Ordner bleibt offen.
    void schließen()
    {
        // Noch gesperrt entfernt: kein anderer hält sie inzwischen für einen Rest.
        if (z.fd >= 0 && !behalten)
            ::unlinkat(ordner.fd, z.name.constData(), 0);
        if (z.fd >= 0)
            ::close(z.fd);
        z.fd = -1;
    }
};

// Legt die Zwischendatei neben pfad an, mit Besitzer (soweit erlaubt),
// Gruppe, Rechten, ACL und erweiterten Attributen der alten Datei von Anfang
// an, nicht erst nach dem Schreiben; ohne alte Datei mit dem, was der Ordner
// einer neuen gibt. errno, sonst 0.
int TempDateiAnlegen(const QString& pfad, Temporär& t)
{
    const QString ordner = PfadZurückgeben(pfad);
    t.ordner.fd = ZwischenordnerÖffnen(QFile::encodeName(ordner.isEmpty() ? QStringLiteral(".") : ordner));
    if (t.ordner.fd < 0)
        return errno;
    const bool mitAlter = ErsetzteDateiDa(pfad);
    // Was von früheren Speichern abgebrochen liegen blieb und niemand mehr
    // hält; fremde Dateien und die "~"-Datei früherer Fassungen bleiben. Ein
    // vollständiger Rest bleibt, bis dieses Speichern die Datei ersetzt hat
    // (SchreibenUndEinsetzen): scheitert es (etwa an einem vollen
    // Datenträger), hält vielleicht nur er den zuletzt gespeicherten Stand.
    // Einen Ordner, den man nur beschreiben, nicht lesen darf, kann niemand
    // auflisten: seine Reste bleiben dann liegen (auch das Laden bietet sie
    // nicht an), bis er wieder lesbar ist.
    // Was sich nicht lesen lässt, lässt sich nicht beurteilen: es bleibt.
    ZwischenresteEntfernen(t.ordner.fd, IndexZwischenstamm(pfad), [](int fd) {
        char c = 0;
        return ::pread(fd, &c, 1, 0) >= 0 && !ZwischendateiVollständig(fd);
    });
    // Ebenso die Reste einer Sicherungskopie, deren Kopieren abbrach.
    KopierResteEntfernen(ordner.isEmpty() ? QStringLiteral(".") : ordner);
    if (const int e = ZwischendateiAnlegen(t.ordner.fd, IndexZwischenstamm(pfad), mitAlter ? 0600 : 0666, t.z))
        return e;
    // Dateisysteme ohne Unix-Rechte lehnen ab; die Datei taugt trotzdem.
    if (mitAlter)
        (void)ErsetzteDateiÜbernehmen(pfad, t.z.fd);
    return 0;
}

// Schreibt den ganzen Index in die eigene Zwischendatei und bringt ihn auf
// die Platte. Scheitert das, verschwindet die halb geschriebene Datei wieder;
// die Meldung dazu kommt nach meldung. geschrieben bekommt die "#OPT:"- und
// "#TERMIN:"-Zeilen, die es schrieb, und den Stand des Index, den es schrieb.
SpeicherErgebnis TempDateiSchreiben(Programm& p, IndexDateiAnbindung& a, const QString& pfad, Temporär& temporär,
    bool fortschritt, SpeicherFenster& fenster, GespeicherteFassung& geschrieben, QString& meldung)
{
    const IndexZustand& index = p.index;
    const auto fehler = [&](const Fehler& f) {
        meldung = SpeicherFehlerText(p, f);
        return SpeicherErgebnis::Fehler;
    };
    errno = 0;
    if (const int e = TempDateiAnlegen(pfad, temporär))
        return fehler(FehlerAusErrno(e, 75));
    // Der Deskriptor bleibt bei temporär: mit ihm geht die Sperre erst nach dem Umbenennen.
    QFile datei;
    if (!datei.open(temporär.z.fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return fehler(FehlerMitNummer(75));
    const auto abbruch = [&](const Fehler& f) {
        datei.close();
        return fehler(f);
    };

    try {
        if (a.fenster)
            a.fenster->SpaltenSpeichern();
        // Was ab hier den Index ändert (das Fortschrittsfenster und das Warten
        // auf die Sperre lassen Ereignisse laufen), steht vielleicht nicht in
        // dieser Datei: der Index gilt danach nicht als gespeichert.
        geschrieben.stand = p.index.IndexGeändert.stand();

        QByteArray puffer;
        const auto zeileAnhängen = [&](QStringView text) {
            Utf8Anhängen(puffer, text);
            puffer.append("\r\n", 2);
        };
        zeileAnhängen(IndexKopfzeile);
        geschrieben.zeilen = OptionUndTerminZeilen(a.optionen, a.ereignisse);
        for (const QString& zeile : geschrieben.zeilen)
            zeileAnhängen(zeile);
        QByteArray zurück;
        if (!OhneLetzteZweiSchreiben(datei, puffer, 0, zurück))
            return abbruch(FehlerAusErrno(errno, 57));
        QByteArray().swap(puffer);

        const qint32 anzahl = qint32(std::min<qsizetype>(index.IndexAnzahl, index.IndexEintrag.obergrenze()));
        EintragsKodierer kodierer(index, anzahl, a.speicherBlockEinträge, fortschritt);
        for (std::size_t k = 0; k < kodierer.anzahl(); ++k) {
            QByteArray& bytes = kodierer.holen(k);
            for (qint32 i = kodierer.erster(k); fortschritt && i <= kodierer.letzter(k); ++i) {
                if (!FortschrittZeigen(p, i, QString())) {
                    fenster.beenden();
                    datei.close();
                    return SpeicherErgebnis::Abgebrochen;
                }
            }
            // Die zwei freien Bytes am Anfang nehmen das CR LF des vorigen Blocks auf.
            bytes[0] = zurück[0];
            bytes[1] = zurück[1];
            if (!OhneLetzteZweiSchreiben(datei, bytes, 0, zurück))
                return abbruch(FehlerAusErrno(errno, 57));
            kodierer.geschrieben(k);
        }
        errno = 0;
        if (datei.write(zurück) != zurück.size())
            return abbruch(FehlerAusErrno(errno, 57));
    } catch (const std::bad_alloc&) {
        return abbruch(FehlerMitNummer(7));
    }

    // Erst wenn alles auf der Platte steht, darf die neue Datei die alte ersetzen.
    errno = 0;
    if (!datei.flush() || AufPlatteBringen(datei.handle()) != 0)
        return abbruch(FehlerAusErrno(errno, 57));
    datei.close();
    fenster.beenden();
    return SpeicherErgebnis::Gespeichert;
}

// Umbenennen ersetzt die alte Datei in einem Schritt; sie wird nie vorher
// gelöscht. Scheitert es, bleibt die alte Datei, und die neue liegt
// vollständig in der Zwischendatei, die das nächste Laden anbietet. Die
// Meldung dazu kommt nach meldung. Abgebrochen: ohne geladenen Index steht
// inzwischen etwas unter dem Namen, und es bleibt (ohne Meldung, wie vorab).
SpeicherErgebnis TempDateiEinsetzen(Programm& p, Temporär& temporär, const QString& pfad, QString& meldung)
{
    // Umbenannt wird im Ordner der Zwischendatei, wie er einmal geöffnet
    // wurde, und dort gilt jede Prüfung davor.
    const QByteArray name = OrdnerUndNameVon(pfad).name;
    // Unmittelbar vor dem Umbenennen noch einmal: es ersetzte auch eine Pipe
    // oder ein Gerät, das eben an die Stelle der Datei kam. Die Zwischendatei
    // geht dann wieder; sie ersetzt nichts.
    if (const QString art = NichtErsetzbar(temporär.ordner.fd, name.constData()); !art.isEmpty()) {
        meldung = KeineDateiText(p, pfad, art);
        return SpeicherErgebnis::Fehler;
    }
    // Was dort steht, muss der Weg über die Verweise noch erlauben.
    if (temporär.ort) {
        if (QString fremd = IndexOrtPrüfen(*temporär.ort, temporär.ordner.fd, name); !fremd.isEmpty()) {
            meldung = std::move(fremd);
            return SpeicherErgebnis::Fehler;
        }
    }
    errno = 0;
    const int e = temporär.nurAnlegen
        ? UmbenennenOhneErsetzen(temporär.ordner.fd, temporär.z.name.constData(), name.constData())
        : (::renameat(temporär.ordner.fd, temporär.z.name.constData(), temporär.ordner.fd, name.constData()) == 0
                  ? 0
                  : errno);
    if (e == EEXIST && temporär.nurAnlegen) {
        NichtsGeladenVermerken(p, pfad);
        return SpeicherErgebnis::Abgebrochen;
    }
    if (e != 0) {
        temporär.behalten = true;
        meldung = QStringLiteral("Die Datei '") + pfad
            + QStringLiteral("' konnte nicht gespeichert werden, da die bestehende Datei nicht überschrieben werden "
                             "konnte.");
        return SpeicherErgebnis::Fehler;
    }
    temporär.behalten = true;
    // Der Ordner nimmt die Umbenennung erst mit seinem eigenen fsync sicher auf.
    // Ein Ordner, den man nur beschreiben darf, ist nur als Ort offen (O_PATH),
    // und fsync scheitert dort (EBADF), ohne dass es sich nachholen ließe:
    // dann steht der neue Name erst auf der Platte, wenn das System den Ordner
    // von sich aus schreibt. Stürzt es vorher ab, steht danach (auf einem
    // Dateisystem mit Journal) die alte oder die neue Indexdatei da, jede
    // ganz, denn ihre Bytes sind schon gesichert.
    AufPlatteBringen(temporär.ordner.fd);
    return SpeicherErgebnis::Gespeichert;
}

// Solange es besteht, läuft ein Speichern (IndexWirdGespeichert). Das
// Speichern des Abmeldens läuft auch mitten in einem anderen: danach läuft
// jenes weiter.
class WährendDesSpeicherns {
public:
    explicit WährendDesSpeicherns(IndexZustand& index)
        : index_(index), vorher_(std::exchange(index.IndexWirdGespeichert, true))
    {
    }
    ~WährendDesSpeicherns() { index_.IndexWirdGespeichert = vorher_; }
    WährendDesSpeicherns(const WährendDesSpeicherns&) = delete;
    WährendDesSpeicherns& operator=(const WährendDesSpeicherns&) = delete;

private:
    IndexZustand& index_;
    const bool vorher_;
};

// geschrieben: die Zwischendatei, die nun unter pfad steht; stand: der Stand
// des Index, den sie hält. Zeit und Fassung der Datei gelten, denn diese
// Sitzung schrieb sie; gespeichert ist der Index nur, wenn er seitdem nicht
// geändert wurde.
void GespeichertVermerken(Programm& p, const QString& pfad, int geschrieben, quint64 stand)
{
    IndexZustand& index = p.index;
    ++index.IndexDateiErsetzt;
    index.LetzteSpeicherZeit = JetztDatum(p.uhr);
    // Unter dem Namen steht nun, was der Index hält.
    index.NichtGanzGelesen.reset();
    if (const std::optional<QDateTime> zeit = DateiZeitLesen(pfad))
        index.IndexDateiZeit = *zeit;
    if (struct stat st { }; ::fstat(geschrieben, &st) == 0)
        index.IndexDateiStand = IndexDateiFassungAus(pfad, st);
    else
        index.IndexDateiStand.reset();
    if (!index.IndexGeändert.GespeichertSeit(stand))
        ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: Der Index wurde während des Speicherns geändert, '") + pfad
                + QStringLiteral("' hält diese Änderungen nicht; er bleibt als geändert vermerkt ") + JetztText(p.uhr),
            false);
}

// Schreibt die Zwischendatei und setzt sie unter der Sperre des Ordners ein:
// die Prüfung auf eine fremde Fassung, ihre Kopie und das Umbenennen sind ein
// Schritt. Die Sperre geht mit dem Ende dieser Funktion. Was zu melden ist,
// kommt nach meldung; der Rufer zeigt es erst, wenn er auch die
// Zwischendatei (und mit ihr deren Sperre) losgelassen hat: solange ein
// Fenster auf den Benutzer wartet, wartet so kein anderes Speichern und kein
// Laden auf sie. geschrieben: was das Aufräumen danach braucht; sein Ordner
// ist nur gesetzt, wenn die Zwischendatei eingesetzt ist.
SpeicherErgebnis SchreibenUndEinsetzen(Programm& p, IndexDateiAnbindung& a, const QString& pfad, Temporär& temporär,
    bool fortschritt, SpeicherFenster& fenster, const std::optional<DateiFassung>& gesichert, bool aktuelleDatei,
    GespeicherteFassung& geschrieben, QString& meldung)
{
    const quint64 ersetzt = p.index.IndexDateiErsetzt;
    if (const SpeicherErgebnis e
        = TempDateiSchreiben(p, a, pfad, temporär, fortschritt, fenster, geschrieben, meldung);
        e != SpeicherErgebnis::Gespeichert)
        return e;
    if (const auto haken = nachDemSchreiben.lesen())
        haken(pfad);
    IndexOrdnerSperre sperre;
    const OrdnerSperrAusgang gesperrt = IndexOrdnerSperren(
        p, temporär.ordner.fd, pfad, QStringLiteral("Das Speichern"), QStringLiteral("DateiSpeichern"), sperre);
    // In den Ereignissen dieses Speicherns (Fortschritt, Warten auf die
    // Sperre) hat das des Abmeldens die Datei schon mit einem neueren Stand
    // ersetzt: diese Zwischendatei hielte einen älteren, sie geht wieder.
    if (aktuelleDatei && p.index.IndexDateiErsetzt != ersetzt) {
        ProtokollSchreiben(p, QStringLiteral("DateiSpeichern: '") + pfad
                + QStringLiteral("' wurde inzwischen mit einem neueren Stand gespeichert ") + JetztText(p.uhr),
            false);
        return SpeicherErgebnis::Gespeichert;
    }
    if (gesperrt == OrdnerSperrAusgang::Belegt) {
        meldung = IndexOrdnerBelegtText(pfad)
            + QStringLiteral(" und wurde darum nicht gespeichert. Ihre Änderungen bleiben im Programm; versuchen Sie "
                             "es in einigen Sekunden noch einmal.");
        return SpeicherErgebnis::Fehler;
    }
    // Was nur angelegt wird, ersetzt keine Fassung, die zu sichern wäre.
    std::optional<DateiFassung> geprüft;
    if (!temporär.nurAnlegen && !ErsetzteFassungSichern(p, pfad, gesichert, geschrieben.kopien, geprüft, meldung))
        return SpeicherErgebnis::Fehler;
    // Eine Datei, die das Laden nicht ganz las (oder nicht ganz läse), bleibt.
    if (aktuelleDatei && !temporär.nurAnlegen && !NichtGelesenesBehalten(p, pfad, geprüft, meldung))
        return SpeicherErgebnis::Fehler;
    if (const auto haken = vorDemEinsetzen.lesen())
        haken(pfad);
    if (const SpeicherErgebnis e = TempDateiEinsetzen(p, temporär, pfad, meldung); e != SpeicherErgebnis::Gespeichert)
        return e;
    // Jetzt ersetzt die neue Datei, was ein früheres, abgebrochenes Speichern
    // vollständig liegen ließ: solche Reste, die niemand mehr hält, gehen.
    ZwischenresteEntfernen(temporär.ordner.fd, IndexZwischenstamm(pfad));
    // Eine Kopie unter anderem Namen macht den Index nicht "gespeichert".
    if (aktuelleDatei)
        GespeichertVermerken(p, pfad, temporär.z.fd, geschrieben.stand);
    if (struct stat st { }; ::fstat(temporär.z.fd, &st) == 0) {
        geschrieben.datei = DateiFassung::Aus(st);
        geschrieben.ordner = temporär.ordner.fd;
    }
    return SpeicherErgebnis::Gespeichert;
}

} // namespace

void VorDemEinsetzenHakenSetzen(std::function<void(const QString& pfad)> haken)
{
    vorDemEinsetzen.setzen(std::move(haken));
}

void NachDemSchreibenHakenSetzen(std::function<void(const QString& pfad)> haken)
{
    nachDemSchreiben.setzen(std::move(haken));
}

QStringList OptionUndTerminZeilen(const IndexOptionen& optionen, const EreignisZustand& ereignisse)
{
    QStringList zeilen = IndexOptionZeilen(optionen);
    for (QString& zeile : zeilen)
        ZeileMaskieren(zeile);
    for (qint32 i = 1; i <= ereignisse.EreignisAnzahl && i <= ereignisse.Ereignisse.obergrenze(); ++i) {
        QString zeile;
        TerminZeileSchreiben(zeile, ereignisse.Ereignisse[i]);
        zeilen << zeile;
    }
    return zeilen;
}

GehenErgebnis IndexSpeichernVorDemGehen(Programm& p, IndexDateiAnbindung& a)
{
    const QString name = p.einstellungen.strEinstellungenDateiname;
    SpeicherErgebnis ergebnis = DateiSpeichern(p, a, name, false);
    if (ergebnis == SpeicherErgebnis::Gespeichert && p.index.IndexGeändert)
        ergebnis = DateiSpeichern(p, a, name, false);
    if (ergebnis == SpeicherErgebnis::Gespeichert && p.index.IndexGeändert)
        return GehenErgebnis::ErneutGeändert;
    switch (ergebnis) {
    case SpeicherErgebnis::Gespeichert: return GehenErgebnis::Gespeichert;
    case SpeicherErgebnis::Abgebrochen: return GehenErgebnis::Abgebrochen;
    case SpeicherErgebnis::Fehler: break;
    }
    return GehenErgebnis::Fehler;
}

bool TrotzdemGehen(Programm& p, GehenErgebnis ergebnis, const QString& gehen)
{
    QString anfang;
    QString verwerfen = QStringLiteral(" und nicht gespeicherte Änderungen verwerfen?");
    MeldungsSymbol symbol = MeldungsSymbol::Ausrufezeichen;
    switch (ergebnis) {
    case GehenErgebnis::Gespeichert: return true;
    case GehenErgebnis::Fehler: anfang = QStringLiteral("Beim Speichern ist ein Fehler aufgetreten."); break;
    case GehenErgebnis::Abgebrochen:
        anfang = QStringLiteral("Sie haben den Speicher-Vorgang abgebrochen.");
        symbol = MeldungsSymbol::Frage;
        break;
    case GehenErgebnis::ErneutGeändert:
        // Nichts scheiterte: die Datei hält den Index, wie er beim Beginn des
        // zweiten Speicherns war; nur was währenddessen kam, ginge verloren.
        anfang = QStringLiteral("Der Index wurde während des Speicherns erneut geändert. Die Indexdatei '")
            + p.einstellungen.strEinstellungenDateiname
            + QStringLiteral("' ist gespeichert, hält aber nicht, was zuletzt während des Speicherns dazukam.");
        verwerfen = QStringLiteral(" und diese Änderungen verwerfen?");
        break;
    }
    return p.ui.Meldung(anfang + QStringLiteral("\n\nMöchten Sie ") + gehen + verwerfen, symbol,
               MeldungsKnöpfe::JaNein, 2)
        == Antwort::Ja;
}

namespace {

SpeicherErgebnis Speichern(Programm& p, IndexDateiAnbindung& a, const QString& name, bool fortschritt, bool vorrang);

} // namespace

SpeicherErgebnis DateiSpeichern(Programm& p, IndexDateiAnbindung& a, const QString& name, bool fortschritt)
{
    return Speichern(p, a, name, fortschritt, false);
}

SpeicherErgebnis DateiSpeichernVorrang(Programm& p, IndexDateiAnbindung& a)
{
    return Speichern(p, a, p.einstellungen.strEinstellungenDateiname, false, true);
}

namespace {

SpeicherErgebnis Speichern(Programm& p, IndexDateiAnbindung& a, const QString& name, bool fortschritt, bool vorrang)
{
    // Wartet ein Speichern auf die Sperre des Ordners oder ein Laden auf ein
    // Speichern, laufen derweil die Ereignisse; ein Speichern, das dabei
    // käme, liefe mitten im einen oder schriebe den halb geladenen Index. Es
    // unterbleibt: der Takt versucht es danach wieder, ein Schließen wartet.
    // Nur das des Abmeldens läuft mitten in einem Speichern (nie in einem
    // Laden): jenes setzt danach nichts Älteres mehr ein.
    if (p.index.IndexWirdGeladen || (p.index.IndexWirdGespeichert && !vorrang)) {
        ProtokollSchreiben(p, (p.index.IndexWirdGespeichert ? QStringLiteral("DateiSpeichern: Ein Speichern läuft noch, '")
                                                            : QStringLiteral("DateiSpeichern: Ein Laden läuft noch, '"))
                + name + QStringLiteral("' jetzt nicht gespeichert ") + JetztText(p.uhr),
            false);
        return SpeicherErgebnis::Abgebrochen;
    }
    const WährendDesSpeicherns läuft(p.index);
    const bool aktuelleDatei = DerselbeOrt(name, p.einstellungen.strEinstellungenDateiname);
    // Die Indexdatei selbst wird dort gespeichert, wohin ein Verweis führt,
    // dem gefolgt werden darf; eine Kopie unter anderem Namen ersetzt einen
    // Verweis dort wie jede andere Datei. Nennt name die Indexdatei auf
    // einem anderen Weg (ein fester Verweis, eine zweite Einhängung), wird
    // sie unter ihrem eigenen Namen ersetzt: ein Ersetzen des anderen ließe
    // sie, wie sie war.
    const IndexOrt ort
        = aktuelleDatei ? IndexOrtFinden(p.einstellungen.strEinstellungenDateiname) : IndexOrt { name, {} };
    const QString& pfad = ort.pfad;

    if (LeererIndexSchütztDatei(p, name, ort, aktuelleDatei) || !FremdeÄnderungBestätigt(p, pfad))
        return SpeicherErgebnis::Abgebrochen;
    SpeicherFenster fenster { p };
    // Liegt die Datei auf einem Medium, das fehlt, entstünden die
    // Sicherungskopie und die Zwischendatei unter dessen Platz: das Speichern
    // scheitert wie an einem fehlenden Laufwerk, bevor es etwas anlegt.
    if (const int e = ZielLaufwerkPrüfen(PfadZurückgeben(pfad))) {
        Melden(fenster, SpeicherFehlerText(p, FehlerAusErrno(e)));
        return SpeicherErgebnis::Fehler;
    }
    // Eine Pipe, ein Gerät, ein Ordner oder ein Socket an der Stelle der
    // Datei bleibt, und nichts entsteht daneben (keine Sicherungskopie, keine
    // Zwischendatei). Die Meldung nennt den Namen, den der Benutzer kennt.
    if (const QString art = NichtErsetzbar(name); !art.isEmpty()) {
        Melden(fenster, KeineDateiText(p, name, art));
        return SpeicherErgebnis::Fehler;
    }
    std::optional<DateiFassung> gesichert;
    if (DateiExistiert(pfad) && p.einstellungen.intEinstellungenBackupsSpeichern == 1)
        gesichert = SicherungskopienPflegen(p, pfad);
    fenster.starten(a, fortschritt);
    Temporär temporär;
    temporär.ort = &ort;
    temporär.nurAnlegen = !p.index.IndexGeladen && aktuelleDatei;
    GespeicherteFassung geschrieben;
    QString meldung;
    const SpeicherErgebnis ergebnis
        = SchreibenUndEinsetzen(p, a, pfad, temporär, fortschritt, fenster, gesichert, aktuelleDatei, geschrieben, meldung);
    // Die Sperre des Ordners ist gelöst; gezeigt wird erst, wenn auch die
    // Zwischendatei (und mit ihr deren Sperre) nicht mehr gehalten wird.
    if (!meldung.isEmpty()) {
        temporär.schließen();
        Melden(fenster, meldung);
    }
    // Das Aufräumen liest Kopien, bei einem großen Index Sekunden lang: ohne
    // die Sperre, damit kein anderes Speichern so lange warten muss. Was es
    // löscht, prüft es noch einmal unter ihr, ohne auf sie zu warten
    // (ErsetzteFassungenPflegen). Die eingesetzte Datei bleibt derweil offen.
    if (ergebnis == SpeicherErgebnis::Gespeichert && !geschrieben.kopien.empty() && geschrieben.ordner >= 0)
        ErsetzteFassungenPflegen(p, pfad, geschrieben);
    return ergebnis;
}

} // namespace
