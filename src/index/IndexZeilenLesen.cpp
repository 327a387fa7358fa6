#include "IndexZeilenLesen.h"

#include "common/Arbeitsteilung.h"
#include "common/Fortschritt.h"
#include "common/Konstanten.h"
#include "common/Programm.h"

#include <QFile>
#include <QScopeGuard>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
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

QString LeseText(const IndexOptionen& o)
{
    return o.IndexEigentümer.isEmpty() ? QStringLiteral("Lese Indexdatei")
                                       : QStringLiteral("Lese ") + o.IndexEigentümer + QStringLiteral("s Indexdatei");
}

namespace {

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

} // namespace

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


} // namespace indexzeilen
