/*
 * Case-folds text one UTF-16 unit at a time, or one surrogate pair at a time, writing straight
 * into a preallocated buffer. FallloseMenge stores each distinct folded key once in a shared
 * string and finds keys through an open-addressing table of indices into lagen_. lagen_ records
 * where each key starts and how long it is.
 */
#include "Faltung.h"

#include <QHash>

#include <algorithm>

QStringView OhneRandLeerzeichen(QStringView t)
{
    while (!t.isEmpty() && t.front() == u' ')
        t = t.sliced(1);
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    return t;
}

void FaltenNach(QStringView t, char16_t* z)
{
    const qsizetype n = t.size();
    const char16_t* q = t.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c(q[i]);
        // A high surrogate without a following low surrogate is folded on its own through the
        // table.
        if (c.isHighSurrogate() && i + 1 < n && QChar(q[i + 1]).isLowSurrogate()) {
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(c, QChar(q[i + 1])));
            z[i] = QChar::highSurrogate(f);
            z[i + 1] = QChar::lowSurrogate(f);
            ++i;
        } else {
            z[i] = Falten(q[i]);
        }
    }
}

void FaltenAnhängen(QStringView t, QString& aus)
{
    const qsizetype n = t.size();
    const qsizetype alt = aus.size();
    // Capacity grows at least twofold, so many small appends cost only occasional reallocations.
    if (aus.capacity() < alt + n)
        aus.reserve(std::max(2 * aus.capacity(), alt + n));
    aus.resize(alt + n);
    FaltenNach(t, reinterpret_cast<char16_t*>(aus.data()) + alt);
}

FallloseMenge::FallloseMenge(qsizetype erwartet)
{
    // The table size is a power of two, at least 64 and at least twice the expected count, so that
    // the mask can stand in for a modulo. Example: erwartet 100 gives 256 slots. The key buffer
    // reserves 16 characters per expected value.
    qsizetype n = 64;
    while (n < erwartet * 2)
        n *= 2;
    plätze_.assign(std::size_t(n), -1);
    lagen_.reserve(std::size_t(erwartet));
    schlüssel_.reserve(erwartet * 16);
}

bool FallloseMenge::einfügen(QStringView t)
{
    const qsizetype anfang = schlüssel_.size();
    FaltenAnhängen(t, schlüssel_);
    const QStringView k = QStringView(schlüssel_).sliced(anfang);
    const std::size_t h = qHash(k);
    const std::size_t maske = plätze_.size() - 1;
    // Linear probing starts at hash & mask. A slot holding -1 is free. A match needs equal hash,
    // equal length and equal text.
    for (std::size_t i = h & maske;; i = (i + 1) & maske) {
        const qint32 nr = plätze_[i];
        if (nr < 0) {
            plätze_[i] = qint32(lagen_.size());
            lagen_.push_back({anfang, k.size(), h});
            // The table grows once more than half of it is in use, which guarantees free slots for
            // probing. Example: the 129th key in 256 slots doubles the table to 512.
            if (lagen_.size() * 2 > plätze_.size())
                wachsen();
            return true;
        }
        const Lage& l = lagen_[std::size_t(nr)];
        if (l.hash == h && l.länge == k.size() && QStringView(schlüssel_).sliced(l.anfang, l.länge) == k) {
            schlüssel_.truncate(anfang);
            return false;
        }
    }
}

void FallloseMenge::wachsen()
{
    // Reinsertion uses the stored hashes, so no key text is hashed again.
    plätze_.assign(plätze_.size() * 2, -1);
    const std::size_t maske = plätze_.size() - 1;
    for (std::size_t nr = 0; nr < lagen_.size(); ++nr) {
        std::size_t i = lagen_[nr].hash & maske;
        while (plätze_[i] >= 0)
            i = (i + 1) & maske;
        plätze_[i] = qint32(nr);
    }
}
