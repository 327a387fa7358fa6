#include "IndexZeilenLesen.h"

#include "common/Arbeitsteilung.h"
#include "common/Fortschritt.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "platform/System.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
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
        QByteArrayView gelesen;
        if (quelle_.imSpeicher()) {
            quelle_.lesen(ab_, ende, nullptr, gelesen);
        } else {
            // Vorn steht schon, was gelesen ist; dahinter kommt der Rest.
            if (puffer_.size() < ende - ab_)
                puffer_.resize(ende - ab_);
            QByteArrayView neu;
            if (const int fehler = quelle_.lesen(bis_, ende, puffer_.data() + (bis_ - ab_), neu))
                return fehler;
            gelesen = QByteArrayView(puffer_.constData(), ende - ab_);
        }
        bytes_ = gelesen;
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

} // namespace

int IndexQuelle::lesen(qsizetype von, qsizetype bis, char* ziel, QByteArrayView& bytes) const
{
    bis = std::min(bis, größe_);
    von = std::clamp<qsizetype>(von, 0, bis);
    if (imSpeicher()) {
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
    Fenster f(quelle, puffer, 0);
    for (qsizetype n = qsizetype(1) << 16;; n *= 2) {
        if (const int fehler = f.bis(n))
            return fehler;
        nurCrLf = NurCrLfZeilenenden(f.bytes());
        qsizetype länge = 0;
        if (f.amEnde() || ZeilenendeSuchen(f.bytes(), 0, nurCrLf, länge) >= 0) {
            kopf = KopfLesen(f.bytes(), nurCrLf);
            return 0;
        }
    }
}

QString LeseText(const IndexOptionen& o)
{
    return o.IndexEigentümer.isEmpty() ? QStringLiteral("Lese Indexdatei")
                                       : QStringLiteral("Lese ") + o.IndexEigentümer + QStringLiteral("s Indexdatei");
}

namespace {

// --- Das heutige Format auf mehreren Kernen ----------------------------------
// Der Körper der Datei wird in Blöcke fester Größe geteilt; zu einem Block
// gehören die Zeilen, die in ihm beginnen. Ob an einer Stelle eine Zeile
// beginnt, sagen die zwei Bytes davor, also kann jeder Block für sich gelesen
// werden. Die Gruppe der Arbeits-Threads zählt erst in jedem Block Zeilen und
// Einträge, mit einem Blick über die Bytes, ohne etwas zu dekodieren. Dann
// entstehen die neuen Felder einmal in der richtigen Größe, und die Threads
// lesen jeden Eintrag gleich an seinen Platz; jeder liest seine Blöcke selbst
// aus der Datei. "#OPT:"- und "#TERMIN:"-Zeilen und die Fortschrittsanzeige
// wirken auf Programm und Fenster: die hält jeder Block in Dateireihenfolge
// fest, und der aufrufende Thread spielt sie Block für Block nach, wie ein
// Lesen Zeile für Zeile sie ausführte.

// Die Felder des neuen Index, bis sie fertig sind nur für die Lese-Threads da.
struct NeueFelder {
    Feld<QString> pfade;
    Feld<IndexEintrag> einträge;
    Feld<qint16> treffer;
};

struct LadeBlock {
    qsizetype anfang = 0; // die Zeilen, die in [anfang, ende) der Datei beginnen
    qsizetype ende = 0;
    qint64 zeilen = 0;
    qint64 einträge = 0;
    qint64 ersteZeile = 0; // Zeilen des Körpers vor dem Block
    qint32 ersterEintrag = 0; // Einträge vor dem Block

    // Was der aufrufende Thread nachspielt, in Dateireihenfolge.
    enum class Art : quint8 { Fortschritt, Option, Termin };
    struct Nachtrag {
        Art art;
        qsizetype position = 0; // Fortschritt: die Stelle hinter der Zeile; sonst ihre Nummer
        QString zeile;
    };
    std::vector<Nachtrag> nachträge;
    ÜbergangeneZeilen übergangen;
    int lesefehler = 0;
    bool fertig = false;
};

struct Auftrag {
    const IndexQuelle& quelle;
    qsizetype körperAnfang;
    bool nurCrLf;
    bool fortschritt;
    const IndexEintrag& leer;
    // Ist die Vorlage ein Eintrag aus lauter Nullen bis auf die Lesezustände,
    // die Größe und den Typ? Dann genügen an einem frisch angelegten Platz diese drei.
    bool leerIstNull;
};

bool LeerIstNull(const IndexEintrag& leer)
{
    IndexEintrag e;
    e.TAG_Gelesen = leer.TAG_Gelesen;
    e.Datei_Grösse = leer.Datei_Grösse;
    e.Datei_Typ = leer.Datei_Typ;
    return e == leer;
}

// Beginnt an stelle (mit zwei Bytes davor, stelle selbst gelesen) eine Zeile?
bool Zeilenanfang(const char* t, qsizetype stelle, bool nurCrLf)
{
    if (nurCrLf)
        return t[stelle - 2] == '\r' && t[stelle - 1] == '\n';
    return t[stelle - 1] == '\n' || (t[stelle - 1] == '\r' && t[stelle] != '\n');
}

// Was ein Thread über seine Blöcke hinweg wiederverwendet. Gleiche Texte
// teilen sich den Speicher über alle Blöcke eines Threads.
struct ThreadZustand {
    explicit ThreadZustand(std::size_t erwarteterText) : vorrat(erwarteterText), sammlung(vorrat) {}
    IndexTextVorrat vorrat;
    TextSammlung sammlung;
    QByteArray puffer;
    QString zeile;
};

// Zählt die Zeilen und Einträge, die im Block beginnen.
void BlockZählen(const Auftrag& auftrag, LadeBlock& b, QByteArray& puffer)
{
    const qsizetype vorn = b.anfang > auftrag.körperAnfang ? 2 : 0;
    Fenster f(auftrag.quelle, puffer, b.anfang - vorn);
    // Fünf Bytes weiter: so weit reicht "#TAG:" einer Zeile, die zuletzt im Block beginnt.
    if ((b.lesefehler = f.bis(b.ende + 5)) != 0)
        return;
    const char* t = f.bytes().data();
    const qsizetype n = f.bytes().size();
    const qsizetype ende = b.ende - f.ab();
    const auto zeile = [&](qsizetype s) {
        ++b.zeilen;
        if (IstTagAnfang(QByteArrayView(t + s, n - s)))
            ++b.einträge;
    };
    if (!vorn || Zeilenanfang(t, vorn, auftrag.nurCrLf))
        zeile(vorn);
    // Jede weitere Zeile beginnt hinter einem Zeilenende, das vor dem Ende des Blocks endet.
    if (auftrag.nurCrLf) {
        for (qsizetype k = vorn; k + 1 < ende;) {
            const void* lf = std::memchr(t + k, '\n', std::size_t(ende - 1 - k));
            if (!lf)
                break;
            k = static_cast<const char*>(lf) - t;
            if (k > 0 && t[k - 1] == '\r')
                zeile(k + 1);
            ++k;
        }
    } else {
        for (qsizetype k = vorn; k + 1 < ende; ++k) {
            if (t[k] == '\n' || (t[k] == '\r' && t[k + 1] != '\n'))
                zeile(k + 1);
        }
    }
}

// Liest die Zeilen, die im Block beginnen: jeden Eintrag an seinen Platz,
// alles andere in die Nachträge. Findet es andere Zeilen als das Zählen, hat
// sich die Datei dazwischen geändert: ein Lesefehler.
void BlockLesen(const Auftrag& auftrag, LadeBlock& b, NeueFelder& felder, ThreadZustand& z)
{
    const bool nurCrLf = auftrag.nurCrLf;
    const qsizetype vorn = b.anfang > auftrag.körperAnfang ? 2 : 0;
    Fenster f(auftrag.quelle, z.puffer, b.anfang - vorn);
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
    if (vorn && !Zeilenanfang(f.bytes().data(), vorn, nurCrLf)) {
        qsizetype länge = 0;
        const qsizetype k = zeilenende(b.anfang, länge);
        position = k >= 0 ? k + länge : b.ende;
    }
    qint64 zeilen = 0;
    qint64 einträge = 0;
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

        // Die Zeilen des Körpers zählen ab 2, Zeile 1 ist der Kopf.
        ++zeilen;
        const qint64 nummer = 1 + b.ersteZeile + zeilen;
        if (auftrag.fortschritt && nummer % 500 == 0)
            b.nachträge.push_back({ LadeBlock::Art::Fortschritt, dahinter, QString() });
        ZeilenInhalt inhalt;
        ZeileDekodieren(bytes, z.zeile, inhalt);
        if (IstTagAnfang(bytes)) {
            if (++einträge > b.einträge)
                break;
            const qint32 n = b.ersterEintrag + qint32(einträge);
            IndexEintrag& e = felder.einträge[n];
            if (auftrag.leerIstNull) {
                e.TAG_Gelesen = auftrag.leer.TAG_Gelesen;
                e.Datei_Grösse = auftrag.leer.Datei_Grösse;
                e.Datei_Typ = auftrag.leer.Datei_Typ;
            } else {
                e = auftrag.leer;
            }
            felder.treffer[n] = 1;
            if (!TagZeileLesen(z.zeile, inhalt, felder.pfade[n], e, z.sammlung))
                b.übergangen.merken(nummer);
        } else if (IstOptionZeile(z.zeile)) {
            ZeileDemaskieren(z.zeile);
            b.nachträge.push_back({ LadeBlock::Art::Option, qsizetype(nummer), z.zeile });
        } else if (IstTerminZeile(z.zeile)) {
            b.nachträge.push_back({ LadeBlock::Art::Termin, qsizetype(nummer), z.zeile });
        } else if (!ZeileLeer(bytes)) {
            b.übergangen.merken(nummer);
        }
    }
    if (!b.lesefehler && (zeilen != b.zeilen || einträge != b.einträge))
        b.lesefehler = EIO;
}

// Spielt die Optionen, Ereignisse und Fortschrittsmeldungen eines Blocks nach.
void Nachspielen(Programm& p, IndexDateiAnbindung& a, LadeBlock& b)
{
    for (LadeBlock::Nachtrag& n : b.nachträge) {
        switch (n.art) {
        case LadeBlock::Art::Fortschritt:
            FortschrittZeigen(p, n.position, LeseText(a.optionen));
            break;
        case LadeBlock::Art::Option:
            if (!IndexOptionZeileLesen(a.optionen, n.zeile))
                b.übergangen.merken(n.position);
            break;
        case LadeBlock::Art::Termin: {
            const qint32 t = EreignisAnfügen(a.ereignisse);
            if (!TerminZeileLesen(n.zeile, a.ereignisse.Ereignisse[t]))
                b.übergangen.merken(n.position);
            break;
        }
        }
    }
    std::vector<LadeBlock::Nachtrag>().swap(b.nachträge);
}

} // namespace

void ÜbergangeneZeilen::merken(qint64 zeile)
{
    if (anzahl == 0 || zeile < erste)
        erste = zeile;
    ++anzahl;
}

void ÜbergangeneZeilen::dazu(const ÜbergangeneZeilen& andere)
{
    if (andere.anzahl == 0)
        return;
    if (anzahl == 0 || andere.erste < erste)
        erste = andere.erste;
    anzahl += andere.anzahl;
}

int ZeilenLesen(Programm& p, IndexDateiAnbindung& a, const IndexQuelle& quelle, qsizetype anfang, bool nurCrLf,
                IndexLadeZähler& zähler, bool fortschritt, ÜbergangeneZeilen& übergangen)
{
    übergangen = {};
    const qsizetype körper = std::max<qsizetype>(quelle.größe() - anfang, 0);
    // Nicht mehr als 65536 Blöcke: auch winzige Blöcke lassen die Verwaltung klein.
    const qsizetype blockBytes = std::max({ a.ladeBlockBytes, qsizetype(1), (körper + 65535) / 65536 });
    std::vector<LadeBlock> blöcke(std::size_t((körper + blockBytes - 1) / blockBytes));
    for (std::size_t k = 0; k < blöcke.size(); ++k) {
        blöcke[k].anfang = anfang + qsizetype(k) * blockBytes;
        blöcke[k].ende = std::min(blöcke[k].anfang + blockBytes, quelle.größe());
    }
    const IndexEintrag& leer = p.konstanten.LeererEintrag;
    const Auftrag auftrag { quelle, anfang, nurCrLf, fortschritt, leer, LeerIstNull(leer) };
    const int blockAnzahl = int(blöcke.size());

    // Was jeder Thread über seine Blöcke hinweg braucht, beim ersten Block angelegt.
    std::mutex schutz;
    std::map<std::thread::id, std::unique_ptr<ThreadZustand>> zustände;
    const auto meinZustand = [&]() -> ThreadZustand& {
        const std::lock_guard<std::mutex> sperre(schutz);
        std::unique_ptr<ThreadZustand>& z = zustände[std::this_thread::get_id()];
        if (!z)
            z = std::make_unique<ThreadZustand>(std::size_t(körper / std::max(ArbeitsBreite(), 1)));
        return *z;
    };

    BlöckeAusführen(blockAnzahl, [&](int k) { BlockZählen(auftrag, blöcke[std::size_t(k)], meinZustand().puffer); });
    qint64 zeilen = 0;
    qint64 einträge = 0;
    for (LadeBlock& b : blöcke) {
        if (b.lesefehler)
            return b.lesefehler;
        b.ersteZeile = zeilen;
        b.ersterEintrag = qint32(std::min<qint64>(einträge, std::numeric_limits<qint32>::max()));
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

    // Der aufrufende Thread liest mit und spielt nach jedem seiner Blöcke nach,
    // was in Dateireihenfolge fertig ist; den Rest, wenn alle fertig sind.
    const std::thread::id aufrufer = std::this_thread::get_id();
    std::size_t nachgespielt = 0;
    const auto nachspielen = [&] {
        for (; nachgespielt < blöcke.size(); ++nachgespielt) {
            LadeBlock& b = blöcke[nachgespielt];
            {
                const std::lock_guard<std::mutex> sperre(schutz);
                if (!b.fertig)
                    return;
            }
            if (b.lesefehler)
                return;
            Nachspielen(p, a, b);
        }
    };
    BlöckeAusführen(blockAnzahl, [&](int k) {
        LadeBlock& b = blöcke[std::size_t(k)];
        BlockLesen(auftrag, b, felder, meinZustand());
        {
            const std::lock_guard<std::mutex> sperre(schutz);
            b.fertig = true;
        }
        if (std::this_thread::get_id() == aufrufer)
            nachspielen();
    });
    nachspielen();
    for (const LadeBlock& b : blöcke) {
        if (b.lesefehler)
            return b.lesefehler;
        übergangen.dazu(b.übergangen);
    }

    // Ein Index ohne Einträge behält die leeren Plätze des Ladebeginns.
    if (einträge > 0) {
        p.index.IndexPfade = std::move(felder.pfade);
        p.index.IndexEintrag = std::move(felder.einträge);
        p.index.IndexTreffer = std::move(felder.treffer);
    }
    zähler.anzahl = qint32(einträge);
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

// Entschieden wie in BlockLesen und Nachspielen.
bool KörperzeileGanz(QByteArrayView bytes, QString& zeile)
{
    ZeilenInhalt inhalt;
    ZeileDekodieren(bytes, zeile, inhalt);
    if (IstTagAnfang(bytes))
        return ZeileGanzLesbar(zeile, inhalt);
    if (IstOptionZeile(zeile))
        return IndexOptionBekannt(zeile);
    if (IstTerminZeile(zeile))
        return ZeileGanzLesbar(zeile, inhalt);
    return ZeileLeer(bytes);
}

Lesbarkeit IndexdateiLesbarkeit(int fd)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Lesbarkeit::Lesefehler;
    if (st.st_size == 0)
        return Lesbarkeit::Ganz;
    try {
        const IndexQuelle quelle(fd, qsizetype(st.st_size));
        Kopf kopf;
        bool nurCrLf = true;
        if (KopfLesen(quelle, kopf, nurCrLf) != 0)
            return Lesbarkeit::Lesefehler;
        QString zeile;
        ZeileDekodieren(kopf.bytes, zeile);
        if (const IndexKopf k = IndexKopfPrüfen(zeile); k.version < 0 || k.neueresFormat)
            return Lesbarkeit::NichtGanz;
        // Stück für Stück: ein Fenster, das nur wächst, solange eine Zeile
        // über sein Ende reicht, und von vorn beginnt, wenn es groß wurde.
        constexpr qsizetype stück = qsizetype(1) << 20;
        QByteArray puffer;
        std::optional<Fenster> f;
        qsizetype position = kopf.körperAnfang;
        while (position < quelle.größe()) {
            if (!f || position - f->ab() > stück) {
                f.emplace(quelle, puffer, position);
                if (f->bis(position + stück) != 0)
                    return Lesbarkeit::Lesefehler;
            }
            qsizetype länge = 0;
            qsizetype k = -1;
            for (;;) {
                k = ZeilenendeSuchen(f->bytes(), position - f->ab(), nurCrLf, länge);
                if (k >= 0 || f->amEnde())
                    break;
                if (f->mehr() != 0)
                    return Lesbarkeit::Lesefehler;
            }
            QByteArrayView bytes = f->bytes().sliced(position - f->ab());
            if (k >= 0) {
                bytes.truncate(k - (position - f->ab()));
                position = f->ab() + k + länge;
            } else {
                // Die letzte Zeile ohne Zeilenende: ein CR an ihrem Ende gehört zu keinem.
                if (bytes.endsWith('\r'))
                    bytes.chop(1);
                position = quelle.größe();
            }
            if (!KörperzeileGanz(bytes, zeile))
                return Lesbarkeit::NichtGanz;
        }
    } catch (const std::bad_alloc&) {
        return Lesbarkeit::Lesefehler;
    }
    return Lesbarkeit::Ganz;
}

} // namespace indexzeilen
