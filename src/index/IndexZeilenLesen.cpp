#include "IndexZeilenLesen.h"

#include "common/Arbeitsteilung.h"
#include "common/Fortschritt.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "platform/System.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace indexzeilen {

namespace {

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

// Beginnt die Zeile mit "#TAG:" (ohne Rücksicht auf Groß- und Kleinschreibung)?
bool IstTagAnfang(QByteArrayView z)
{
    return z.size() >= 5 && z[0] == '#' && (z[1] | 0x20) == 't' && (z[2] | 0x20) == 'a' && (z[3] | 0x20) == 'g'
        && z[4] == ':';
}

} // namespace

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

DateiPuffer::~DateiPuffer()
{
    if (daten_)
        ::munmap(daten_, std::size_t(kapazität_));
}

int DateiPuffer::lesen(QFile& datei)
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

void DateiPuffer::freigeben(qsizetype von, qsizetype bis)
{
    const qsizetype seite = qsizetype(::sysconf(_SC_PAGESIZE));
    const qsizetype a = (von + seite - 1) / seite * seite;
    const qsizetype b = bis / seite * seite;
    if (daten_ && b > a)
        ::madvise(daten_ + a, std::size_t(b - a), MADV_DONTNEED);
}

bool DateiPuffer::reservieren(qint64 mindestens)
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

bool Zeilen::nächste(QByteArrayView& zeile)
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

int KopfLesen(const IndexQuelle& quelle, Kopf& kopf, bool& nurCrLf)
{
    QByteArray puffer;
    for (qsizetype n = qsizetype(1) << 16;; n *= 2) {
        n = std::min(n, quelle.größe());
        puffer.resize(n);
        QByteArrayView anfang;
        if (const int fehler = quelle.lesen(0, n, puffer.data(), anfang))
            return fehler;
        nurCrLf = NurCrLfZeilenenden(anfang);
        qsizetype länge = 0;
        if (n == quelle.größe() || ZeilenendeSuchen(anfang, 0, nurCrLf, länge) >= 0) {
            kopf = KopfLesen(anfang, nurCrLf);
            return 0;
        }
    }
}

QString LeseText(const IndexOptionen& o)
{
    return o.IndexEigentümer.isEmpty() ? QStringLiteral("Lese Indexdatei")
                                       : QStringLiteral("Lese ") + o.IndexEigentümer + QStringLiteral("s Indexdatei");
}

int IndexQuelle::lesen(qsizetype von, qsizetype bis, char* ziel, QByteArrayView& bytes) const
{
    bis = std::min(bis, größe_);
    von = std::clamp<qsizetype>(von, 0, bis);
    if (fd_ < 0) {
        bytes = speicher_.sliced(von, bis - von);
        return 0;
    }
    // Eine Datei, die beim Lesen kürzer ist als beim Öffnen, ist ein Lesefehler.
    errno = 0;
    if (!AllesLesenAn(fd_, ziel, bis - von, von))
        return errno ? errno : EIO;
    bytes = QByteArrayView(ziel, bis - von);
    return 0;
}

namespace {

// Die Bytes der Datei ab einer Stelle, so weit gelesen, wie sie gebraucht
// werden, in einem Puffer, den der Thread wiederverwendet.
class Fenster {
public:
    Fenster(const IndexQuelle& quelle, QByteArray& puffer, qsizetype ab)
        : quelle_(quelle), puffer_(puffer), ab_(ab), bis_(ab)
    {
    }
    qsizetype ab() const { return ab_; }
    QByteArrayView bytes() const { return bytes_; }
    bool amEnde() const { return bis_ >= quelle_.größe(); }

    // Liest bis ende (höchstens bis zum Dateiende). Antwort: 0 oder die Fehlernummer.
    int bis(qsizetype ende)
    {
        ende = std::min(ende, quelle_.größe());
        if (ende <= bis_)
            return 0;
        if (puffer_.size() < ende - ab_)
            puffer_.resize(ende - ab_);
        QByteArrayView neu;
        if (const int fehler = quelle_.lesen(bis_, ende, puffer_.data() + (bis_ - ab_), neu))
            return fehler;
        // Aus dem Speicher ist das Gelesene ein Stück der Datei, sonst der Puffer.
        bytes_ = neu.data() == puffer_.constData() + (bis_ - ab_) ? QByteArrayView(puffer_.constData(), ende - ab_)
                                                                 : QByteArrayView(neu.data() - (bis_ - ab_), ende - ab_);
        bis_ = ende;
        return 0;
    }
    // Eine Zeile reicht über das Gelesene hinaus: doppelt so weit lesen.
    int mehr() { return bis(bis_ + std::max<qsizetype>(bis_ - ab_, 4096)); }

private:
    const IndexQuelle& quelle_;
    QByteArray& puffer_;
    QByteArrayView bytes_;
    qsizetype ab_;
    qsizetype bis_;
};

// --- Das heutige Format auf mehreren Kernen ----------------------------------
// Der Körper der Datei wird in Blöcke fester Größe geteilt; zu einem Block
// gehören die Zeilen, die in ihm beginnen. Ob an einer Stelle eine Zeile
// beginnt, sagen die zwei Bytes davor. Jeder Thread liest seine Blöcke selbst
// aus der Datei und baut ihre Einträge in einer eigenen Stufe; gezählt wird
// dabei. Der aufrufende Thread nimmt die Blöcke in Dateireihenfolge ab: er
// spielt "#OPT:"- und "#TERMIN:"-Zeilen und den Fortschritt nach, wie ein
// Lesen Zeile für Zeile sie ausführte, hängt die Einträge an die neuen Felder
// und gibt die Stufe frei. So liegen nie mehr Einträge doppelt im Speicher,
// als Stufen unterwegs sind.

// Die Einträge eines Blocks, bis sie in den neuen Feldern stehen.
struct Stufe {
    std::vector<IndexEintrag> einträge;
    std::vector<QString> pfade;
};

struct LadeBlock {
    qsizetype anfang = 0; // die Zeilen, die in [anfang, ende) der Datei beginnen
    qsizetype ende = 0;
    Stufe* stufe = nullptr;
    qint64 zeilen = 0;
    qsizetype gelesenBis = 0; // hinter der letzten Zeile des Blocks
    std::vector<qsizetype> zeilenenden; // nur mit Fortschritt: die Stelle hinter jeder Zeile

    // Was der aufrufende Thread nachspielt; zeile zählt im Block ab 0.
    enum class Art : quint8 { Option, Termin };
    struct Nachtrag {
        Art art;
        qint64 zeile;
        QString text;
    };
    std::vector<Nachtrag> nachträge;
    int lesefehler = 0;
    bool fertig = false;
};

struct Auftrag {
    const IndexQuelle& quelle;
    qsizetype körperAnfang;
    bool nurCrLf;
    bool fortschritt;
    const IndexEintrag& leer;
};

// Beginnt an stelle (im Fenster, mit zwei Bytes davor) eine Zeile?
bool Zeilenanfang(QByteArrayView t, qsizetype stelle, bool nurCrLf)
{
    if (nurCrLf)
        return t[stelle - 2] == '\r' && t[stelle - 1] == '\n';
    return t[stelle - 1] == '\n' || (t[stelle - 1] == '\r' && t[stelle] != '\n');
}

// Liest die Zeilen, die im Block beginnen: Einträge in die Stufe, alles andere in die Nachträge.
void BlockLesen(const Auftrag& auftrag, LadeBlock& b, Stufe& stufe, TextSammlung& sammlung, QByteArray& puffer,
                QString& zeile)
{
    const bool nurCrLf = auftrag.nurCrLf;
    const qsizetype vorn = b.anfang > auftrag.körperAnfang ? 2 : 0;
    Fenster f(auftrag.quelle, puffer, b.anfang - vorn);
    // Die meisten Zeilen, die im Block beginnen, enden auch in ihm.
    if ((b.lesefehler = f.bis(b.ende + std::max<qsizetype>((b.ende - b.anfang) / 64, 256))) != 0)
        return;

    // Sucht das Ende der Zeile ab von (in der Datei) und liest, solange es hinter dem Gelesenen liegt.
    const auto zeilenende = [&](qsizetype von, qsizetype& länge) {
        for (;;) {
            const qsizetype k = ZeilenendeSuchen(f.bytes(), von - f.ab(), nurCrLf, länge);
            if (k >= 0)
                return f.ab() + k;
            if (f.amEnde() || (b.lesefehler = f.mehr()) != 0)
                return qsizetype(-1);
        }
    };

    qsizetype position = b.anfang;
    if (vorn && !Zeilenanfang(f.bytes(), vorn, nurCrLf)) {
        qsizetype länge = 0;
        const qsizetype k = zeilenende(b.anfang, länge);
        position = k >= 0 ? k + länge : b.ende;
    }
    while (position < b.ende && !b.lesefehler) {
        qsizetype länge = 0;
        const qsizetype k = zeilenende(position, länge);
        if (b.lesefehler)
            return;
        QByteArrayView bytes = f.bytes().sliced(position - f.ab());
        qsizetype dahinter = auftrag.quelle.größe();
        if (k >= 0) {
            bytes.truncate(k - position);
            dahinter = k + länge;
        } else if (bytes.endsWith('\r')) {
            // Die letzte Zeile ohne Zeilenende: ein CR an ihrem Ende gehört zu keinem.
            bytes.chop(1);
        }
        position = dahinter;
        b.gelesenBis = dahinter;

        ++b.zeilen;
        if (auftrag.fortschritt)
            b.zeilenenden.push_back(dahinter);
        ZeileDekodieren(bytes, zeile);
        if (IstTagAnfang(bytes)) {
            stufe.einträge.emplace_back(auftrag.leer);
            stufe.pfade.emplace_back();
            TagZeileLesen(zeile, stufe.pfade.back(), stufe.einträge.back(), &sammlung);
        } else if (IstOptionZeile(zeile)) {
            ZeileDemaskieren(zeile);
            b.nachträge.push_back({ LadeBlock::Art::Option, b.zeilen - 1, zeile });
        } else if (IstTerminZeile(zeile)) {
            b.nachträge.push_back({ LadeBlock::Art::Termin, b.zeilen - 1, zeile });
        }
    }
}

// Spielt die Optionen, Ereignisse und Fortschrittsmeldungen eines Blocks nach,
// in der Reihenfolge der Zeilen. Die Zeilen des Körpers zählen ab 2 (Zeile 1
// ist der Kopf); jede 500. meldet die Stelle hinter sich.
void Nachspielen(Programm& p, IndexDateiAnbindung& a, LadeBlock& b, qint64 zeilenDavor, bool fortschritt)
{
    qint64 meldung = fortschritt ? (500 - (zeilenDavor + 2) % 500) % 500 : b.zeilen;
    const auto meldenBis = [&](qint64 zeile) {
        for (; meldung <= zeile && meldung < b.zeilen; meldung += 500)
            FortschrittZeigen(p, b.zeilenenden[std::size_t(meldung)], LeseText(a.optionen));
    };
    for (LadeBlock::Nachtrag& n : b.nachträge) {
        meldenBis(n.zeile);
        if (n.art == LadeBlock::Art::Option) {
            IndexOptionZeileLesen(a.optionen, n.text);
        } else {
            const qint32 t = EreignisAnfügen(a.ereignisse);
            TerminZeileLesen(n.text, a.ereignisse.Ereignisse[t]);
        }
    }
    meldenBis(b.zeilen - 1);
}

// Die Felder des neuen Index, bis sie fertig sind nur für den aufrufenden Thread da.
class NeueFelder {
public:
    explicit NeueFelder(qsizetype körperBytes) : körperBytes_(körperBytes) {}

    // Hängt die Einträge einer Stufe an und leert sie. gelesen: die Bytes des
    // Körpers bis hinter die letzte Zeile ihres Blocks.
    void übernehmen(Stufe& stufe, qsizetype gelesen)
    {
        const qint64 neu = anzahl_ + qint64(stufe.einträge.size());
        // Mehr Einträge, als ein Feld fassen kann, hätten auch wachsend keinen Platz.
        if (neu > std::numeric_limits<qint32>::max())
            throw std::bad_alloc();
        if (neu > reserviert_) {
            // Platz für so viele Einträge je Byte wie bisher über den ganzen
            // Körper und ein Zehntel mehr: ungenutzter Platz kostet nur
            // Adressen, kein Speicher, ein zu kleiner ein Umkopieren.
            // Mehr als eine Zeile "#TAG:" mit Zeilenende je sechs Bytes kann es nicht geben.
            const double schätzung = double(neu) / double(std::max<qsizetype>(gelesen, 1)) * double(körperBytes_) * 1.1;
            const double höchstens = std::min(double(körperBytes_ / 6 + 1), double(std::numeric_limits<qint32>::max()));
            reserviert_ = std::max<qint64>(neu, qint64(std::min(schätzung, höchstens)));
            pfade.reservieren(reserviert_);
            einträge.reservieren(reserviert_);
        }
        for (std::size_t i = 0; i < stufe.einträge.size(); ++i) {
            einträge.anhängen(std::move(stufe.einträge[i]));
            pfade.anhängen(std::move(stufe.pfade[i]));
        }
        anzahl_ = qint32(neu);
        stufe.einträge.clear();
        stufe.pfade.clear();
    }
    qint32 anzahl() const { return anzahl_; }

    Feld<QString> pfade;
    Feld<IndexEintrag> einträge;

private:
    qsizetype körperBytes_;
    qint64 reserviert_ = 0;
    qint32 anzahl_ = 0;
};

} // namespace

int ZeilenLesen(Programm& p, IndexDateiAnbindung& a, const IndexQuelle& quelle, qsizetype anfang, bool nurCrLf,
                IndexLadeZähler& zähler, bool fortschritt)
{
    const qsizetype körper = std::max<qsizetype>(quelle.größe() - anfang, 0);
    // Nicht mehr als 65536 Blöcke: auch winzige Blöcke lassen die Verwaltung klein.
    const qsizetype blockBytes = std::max({ a.ladeBlockBytes, qsizetype(1), (körper + 65535) / 65536 });
    std::vector<LadeBlock> blöcke(std::size_t((körper + blockBytes - 1) / blockBytes));
    for (std::size_t k = 0; k < blöcke.size(); ++k) {
        blöcke[k].anfang = anfang + qsizetype(k) * blockBytes;
        blöcke[k].ende = std::min(blöcke[k].anfang + blockBytes, quelle.größe());
    }
    const Auftrag auftrag { quelle, anfang, nurCrLf, fortschritt, p.konstanten.LeererEintrag };
    const int threads = ThreadsFürBlöcke(blöcke.size());
    // Eine Stufe je Thread und zwei mehr: der Aufrufer nimmt eine ab, während
    // die Threads weiterlesen und einer schon fertig sein kann.
    std::vector<Stufe> stufen(std::size_t(threads + 2));
    std::vector<Stufe*> freieStufen;
    for (Stufe& s : stufen)
        freieStufen.push_back(&s);

    std::size_t nächster = 0;
    bool abbruch = false;
    std::exception_ptr fehler;
    std::mutex schutz;
    std::condition_variable gemeldet;
    const auto arbeiten = [&] {
        try {
            // Gleiche Texte teilen sich den Speicher über alle Blöcke eines Threads.
            IndexTextVorrat vorrat;
            TextSammlung sammlung(vorrat);
            QByteArray puffer;
            QString zeile;
            for (;;) {
                LadeBlock* b = nullptr;
                {
                    std::unique_lock<std::mutex> sperre(schutz);
                    gemeldet.wait(sperre, [&] { return abbruch || nächster >= blöcke.size() || !freieStufen.empty(); });
                    if (abbruch || nächster >= blöcke.size())
                        return;
                    b = &blöcke[nächster++];
                    b->stufe = freieStufen.back();
                    freieStufen.pop_back();
                }
                BlockLesen(auftrag, *b, *b->stufe, sammlung, puffer, zeile);
                const std::lock_guard<std::mutex> sperre(schutz);
                b->fertig = true;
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
    const auto anhalten = [&] {
        {
            const std::lock_guard<std::mutex> sperre(schutz);
            abbruch = true;
        }
        gemeldet.notify_all();
        for (std::thread& h : helfer)
            h.join();
        helfer.clear();
    };
    const auto beenden = qScopeGuard(anhalten);
    if (threads > 1)
        ThreadsStarten(helfer, threads, arbeiten);
    // Ohne Helfer liest der Aufrufer jeden Block selbst, bevor er ihn abnimmt.
    std::optional<IndexTextVorrat> eigenerVorrat;
    std::optional<TextSammlung> eigeneSammlung;
    QByteArray eigenerPuffer;
    QString eigeneZeile;
    if (helfer.empty()) {
        eigenerVorrat.emplace();
        eigeneSammlung.emplace(*eigenerVorrat);
    }

    NeueFelder felder(körper);
    qint64 zeilenDavor = 0;
    int lesefehler = 0;
    for (LadeBlock& b : blöcke) {
        if (helfer.empty()) {
            b.stufe = &stufen.front();
            BlockLesen(auftrag, b, *b.stufe, *eigeneSammlung, eigenerPuffer, eigeneZeile);
        } else {
            std::unique_lock<std::mutex> sperre(schutz);
            gemeldet.wait(sperre, [&] { return b.fertig || fehler; });
            if (fehler)
                break;
        }
        if ((lesefehler = b.lesefehler) != 0)
            break;
        Nachspielen(p, a, b, zeilenDavor, fortschritt);
        felder.übernehmen(*b.stufe, std::max(b.gelesenBis, b.ende) - anfang);
        zeilenDavor += b.zeilen;
        std::vector<LadeBlock::Nachtrag>().swap(b.nachträge);
        std::vector<qsizetype>().swap(b.zeilenenden);
        const std::lock_guard<std::mutex> sperre(schutz);
        freieStufen.push_back(b.stufe);
        gemeldet.notify_all();
    }
    anhalten();
    if (fehler)
        std::rethrow_exception(fehler);
    if (lesefehler)
        return lesefehler;

    // Ein Index ohne Einträge behält die leeren Plätze des Ladebeginns.
    if (felder.anzahl() > 0) {
        const qint32 n = felder.anzahl();
        p.index.IndexPfade = std::move(felder.pfade);
        p.index.IndexEintrag = std::move(felder.einträge);
        p.index.IndexTreffer.dimensionieren(n, false);
        for (qint16& t : p.index.IndexTreffer)
            t = 1;
    }
    zähler.anzahl = felder.anzahl();
    return 0;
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


} // namespace indexzeilen
