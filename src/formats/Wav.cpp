#include "Wav.h"

#include "common/Hilfen.h"
#include "formats/Bytes.h"

#include <limits>
#include <optional>

namespace {

constexpr qint64 mindestLänge = 23;
// Mehr Blöcke vor "fmt " und "data" hat keine echte Datei.
constexpr int höchstensBlöcke = 256;

struct Format {
    quint16 kanäle = 0;
    quint32 frequenz = 0;
    quint16 bitsJeSample = 0;
};

} // namespace

IndexEintrag WAVHeaderLesen(Bytequelle& quelle, IndexEintrag eintrag, bool& fehlgeschlagen)
{
    fehlgeschlagen = false;
    eintrag.TAG_Gelesen = { 2, 2, 2 };
    const qint64 länge = quelle.größe();
    if (länge < mindestLänge)
        return eintrag;

    fehlgeschlagen = true;
    const QByteArray riff = quelle.lesen(0, 12);
    if (!riff.startsWith("RIFF") || QByteArrayView(riff).sliced(8) != "WAVE")
        return eintrag;
    // Die Blöcke ablaufen: "fmt " steht nicht immer an Byte 12 (etwa hinter "JUNK").
    std::optional<Format> format;
    std::optional<qint64> datenLänge;
    qint64 pos = 12;
    for (int n = 0; n < höchstensBlöcke && pos <= länge - 8 && !(format && datenLänge); ++n) {
        const QByteArray kopf = quelle.lesen(pos, 8);
        const QByteArrayView kennung = QByteArrayView(kopf).first(4);
        const qint64 blockLänge = KleinEndian32(kopf, 4);
        if (kennung == "fmt " && !format) {
            const QByteArray f = quelle.lesen(pos + 8, std::min<qint64>(blockLänge, 16));
            if (f.size() < 16)
                return eintrag;
            format = Format { KleinEndian16(f, 2), KleinEndian32(f, 4), KleinEndian16(f, 14) };
        } else if (kennung == "data" && !datenLänge) {
            datenLänge = std::min(blockLänge, länge - pos - 8);
        }
        pos += 8 + blockLänge + (blockLänge & 1);
    }
    if (quelle.fehler() || !format)
        return eintrag;

    // Bytes je Sekunde aus Bits je Sample, Frequenz und Kanälen: ein Produkt,
    // das in 32 Bit passen muss (sonst bleibt die Dauer offen), durch 8 geteilt
    // und gerundet.
    // Drei Felder von 16, 32 und 16 Bit: ihr Produkt passt nicht immer in 64 Bit.
    const double produkt = double(format->bitsJeSample) * format->frequenz * format->kanäle;
    if (produkt > std::numeric_limits<qint32>::max())
        return eintrag;
    const double bytesJeSekunde = GeradeRunden(produkt / 8.0);
    if (bytesJeSekunde <= 0)
        return eintrag;
    const double sekunden = double(datenLänge.value_or(länge)) / bytesJeSekunde;

    if (format->kanäle == 1)
        eintrag.Header_Mode = QStringLiteral("Mono");
    else if (format->kanäle == 2)
        eintrag.Header_Mode = QStringLiteral("Stereo");
    eintrag.Header_Frequenz = qint32(format->frequenz);
    eintrag.Header_Bitrate = format->bitsJeSample;
    eintrag.Header_Dauer = qint32(std::min<double>(GeradeRunden(sekunden), std::numeric_limits<qint32>::max()));
    fehlgeschlagen = false;
    return eintrag;
}
