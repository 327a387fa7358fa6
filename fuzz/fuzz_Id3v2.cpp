// ID3v2-Tags 2.2 bis 2.4.
#include "FuzzQuelle.h"
#include "formats/Id3v2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    MitFuzzQuelle(daten, länge, [](Bytequelle& q) {
        IndexEintrag e;
        Fehler f;
        // The first pass uses the 102400-byte search window that the write fuzzers also set.
        Mp3TAGLesenV2(q, e, 102400, f);
        // Ein kleines Suchfenster schneidet mitten durch Kennungen.
        Mp3TAGLesenV2(q, e, 5, f);
    });
    if (länge >= 4) {
        qint32 wert = 0;
        // Bit 0 of the first byte picks the flag, so the same four bytes feed both variants of the
        // size decoder.
        Mp3TAGLesenV2GrößeLesen(QByteArrayView(reinterpret_cast<const char*>(daten), 4), wert, daten[0] & 1);
    }
    return 0;
}
