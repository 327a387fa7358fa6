#include "formats/Ape.h"

#include "formats/Bytes.h"

namespace {

// Kopf und Fuß: "APETAGEX", Version, Größe (die Einträge und der Fuß, ohne
// den Kopf), Zahl der Einträge, Flags, acht reservierte Bytes; die Zahlen
// little-endian.
constexpr qint64 randLänge = 32;
constexpr qsizetype größeStelle = 12;
constexpr qsizetype flagsStelle = 20;
constexpr quint32 flagMitKopf = 1u << 31;
constexpr quint32 flagIstKopf = 1u << 29;

bool IstRand(QByteArrayView bytes)
{
    return bytes.size() == randLänge && bytes.startsWith("APETAGEX");
}

} // namespace

std::optional<ApeTag> ApeTagVor(Bytequelle& quelle, qint64 ende)
{
    if (ende < randLänge || ende > quelle.größe())
        return std::nullopt;
    const QByteArray fuß = quelle.lesen(ende - randLänge, randLänge);
    if (!IstRand(fuß))
        return std::nullopt;
    const quint32 größe = KleinEndian32(fuß, größeStelle);
    const quint32 flags = KleinEndian32(fuß, flagsStelle);
    // Ein Kopf an der Stelle des Fußes beginnt ein Tag, statt eines zu beenden.
    if ((flags & flagIstKopf) || größe < randLänge || qint64(größe) > ende)
        return std::nullopt;
    ApeTag tag { ende - qint64(größe), qint64(größe) };
    if ((flags & flagMitKopf) && tag.anfang >= randLänge && IstRand(quelle.lesen(tag.anfang - randLänge, randLänge))) {
        tag.anfang -= randLänge;
        tag.länge += randLänge;
    }
    return tag;
}
