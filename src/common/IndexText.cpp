#include "IndexText.h"

#include <cstring>

namespace {

// Ein Block für n Zeichen. Geschrieben wird über den Kopf: der Zeiger, den
// allocate liefert, ist als "neuer Speicher" markiert, und Schreiben über einen
// Zeiger, der danach verfällt, dürfte der Compiler streichen.
QTypedArrayData<char16_t>* NeuerBlock(qsizetype n)
{
    QTypedArrayData<char16_t>* d = QTypedArrayData<char16_t>::allocate(n).first;
    if (!d)
        qBadAlloc();
    return d;
}

} // namespace

IndexText& IndexText::operator+=(QStringView text)
{
    if (text.isEmpty())
        return *this;
    const QStringView bisher = ansicht();
    Daten* d = NeuerBlock(bisher.size() + text.size());
    char16_t* zeichen = Zeichen(d);
    if (!bisher.isEmpty())
        std::memcpy(zeichen, bisher.utf16(), std::size_t(bisher.size()) * sizeof(char16_t));
    std::memcpy(zeichen + bisher.size(), text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    zeichen[bisher.size() + text.size()] = u'\0';
    Freigeben(std::exchange(d_, d));
    return *this;
}

IndexText::Daten* IndexText::Übernehmen(const QString& text)
{
    const QString::DataPointer& p = text.data_ptr();
    // Nur ein Block, der genau den Text hält und vorn nichts frei hat: sonst
    // stimmten Länge und Anfang nicht mehr, die wir aus dem Block lesen.
    // Literale und Rohdaten haben keinen Block und werden kopiert.
    if (p.size > 0 && p.d && p.d->alloc == p.size && p.ptr == Zeichen(p.d) && p.ptr[p.size] == u'\0') {
        p.d->ref();
        return p.d;
    }
    return Kopieren(text);
}

IndexText::Daten* IndexText::Kopieren(QStringView text)
{
    if (text.isEmpty())
        return nullptr;
    Daten* d = NeuerBlock(text.size());
    char16_t* zeichen = Zeichen(d);
    std::memcpy(zeichen, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    zeichen[text.size()] = u'\0';
    return d;
}
