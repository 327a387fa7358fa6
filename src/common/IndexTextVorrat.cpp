#include "IndexTextVorrat.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using Daten = QTypedArrayData<char16_t>;
constexpr std::size_t Ausrichtung = alignof(Daten::AlignmentDummy);
// Die Zeichen beginnen gleich hinter dem Kopf; so folgt die Größe eines Blocks
// allein aus seiner Länge, und ein Stück lässt sich Block für Block durchgehen.
static_assert(sizeof(QArrayData) % Ausrichtung == 0);

// Stücke wachsen bis zu einer großen Seite; ein Stück dieser Größe liegt auf
// ihrer Grenze, damit das System es mit einer einzigen Seite hinterlegen kann.
constexpr std::size_t GroßeSeite = std::size_t(2) << 20;

constexpr std::size_t Aufrunden(std::size_t n, std::size_t auf)
{
    return (n + auf - 1) / auf * auf;
}

std::size_t BlockBytes(qsizetype zeichen)
{
    return Aufrunden(sizeof(QArrayData) + (std::size_t(zeichen) + 1) * sizeof(char16_t), Ausrichtung);
}

} // namespace

struct IndexTextVorrat::Stück {
    Stück* nächstes;
    std::size_t größe; // Bytes der ganzen Abbildung, Kopf eingeschlossen
    char* belegtBis; // hinter dem letzten Block

    char* blöcke() { return reinterpret_cast<char*>(this) + Aufrunden(sizeof(Stück), Ausrichtung); }

    // Hält außer dem Stück noch jemand einen seiner Blöcke?
    bool inGebrauch()
    {
        for (char* b = blöcke(); b < belegtBis;) {
            const Daten* d = reinterpret_cast<const Daten*>(b);
            if (d->ref_.loadAcquire() != 1)
                return true;
            b += BlockBytes(d->alloc);
        }
        return false;
    }
};

namespace {

// Die Stücke der Vorräte, die es nicht mehr gibt.
struct Obhut {
    std::mutex schutz;
    IndexTextVorrat::Stück* stücke = nullptr;
};

Obhut& DieObhut()
{
    static Obhut obhut;
    return obhut;
}

} // namespace

IndexTextVorrat::IndexTextVorrat(std::size_t erwartet)
    : nächsteGröße_(std::clamp(erwartet, nächsteGröße_, GroßeSeite))
{
}

IndexTextVorrat::~IndexTextVorrat()
{
    if (!stücke_)
        return;
    Stück* letztes = stücke_;
    while (letztes->nächstes)
        letztes = letztes->nächstes;
    Obhut& obhut = DieObhut();
    const std::lock_guard sperre(obhut.schutz);
    letztes->nächstes = obhut.stücke;
    obhut.stücke = stücke_;
}

void IndexTextVorrat::neuesStück(std::size_t mindestens)
{
    const std::size_t seite = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t kopf = Aufrunden(sizeof(Stück), Ausrichtung);
    const std::size_t größe = Aufrunden(std::max(nächsteGröße_, kopf + mindestens), seite);
    char* ort = nullptr;
    if (größe >= GroßeSeite) {
        // Mehr abbilden, als gebraucht wird, und die Ränder vor und hinter der
        // ausgerichteten Lage wieder abgeben.
        const std::size_t roh = größe + GroßeSeite;
        void* p = ::mmap(nullptr, roh, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        char* anfang = static_cast<char*>(p);
        ort = reinterpret_cast<char*>(Aufrunden(reinterpret_cast<std::uintptr_t>(anfang), GroßeSeite));
        if (ort > anfang)
            ::munmap(anfang, std::size_t(ort - anfang));
        if (anfang + roh > ort + größe)
            ::munmap(ort + größe, std::size_t(anfang + roh - (ort + größe)));
        ::madvise(ort, größe, MADV_HUGEPAGE);
    } else {
        void* p = ::mmap(nullptr, größe, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        ort = static_cast<char*>(p);
    }
    Stück* s = ::new (ort) Stück { stücke_, größe, nullptr };
    s->belegtBis = s->blöcke();
    stücke_ = s;
    frei_ = s->blöcke();
    ende_ = ort + größe;
    nächsteGröße_ = std::min(nächsteGröße_ * 2, GroßeSeite);
}

QTypedArrayData<char16_t>* IndexTextVorrat::block(QStringView text)
{
    const std::size_t bytes = BlockBytes(text.size());
    if (std::size_t(ende_ - frei_) < bytes)
        neuesStück(bytes);
    Daten* d = ::new (static_cast<void*>(frei_)) Daten;
    d->ref_.storeRelaxed(2); // der Aufrufer und das Stück
    d->flags = {};
    d->alloc = text.size();
    char16_t* zeichen = Daten::dataStart(d, Ausrichtung);
    std::memcpy(zeichen, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    zeichen[text.size()] = u'\0';
    frei_ += bytes;
    stücke_->belegtBis = frei_;
    return d;
}

IndexText IndexTextVorrat::text(QStringView text)
{
    if (text.isEmpty())
        return {};
    return IndexText(block(text));
}

QString IndexTextVorrat::zeichenkette(QStringView text)
{
    if (text.isEmpty())
        return QString();
    Daten* d = block(text);
    return QString(QString::DataPointer(d, Daten::dataStart(d, Ausrichtung), text.size()));
}

std::size_t IndexTexteAufräumen()
{
    Obhut& obhut = DieObhut();
    const std::lock_guard sperre(obhut.schutz);
    std::size_t bleiben = 0;
    for (IndexTextVorrat::Stück** s = &obhut.stücke; *s;) {
        IndexTextVorrat::Stück* stück = *s;
        if (stück->inGebrauch()) {
            s = &stück->nächstes;
            ++bleiben;
        } else {
            *s = stück->nächstes;
            ::munmap(stück, stück->größe);
        }
    }
    return bleiben;
}
