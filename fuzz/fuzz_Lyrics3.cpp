// Lyrics3-Blöcke der Versionen 1 und 2.
#include "FuzzQuelle.h"
#include "formats/Lyrics3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    MitFuzzQuelle(daten, länge, [](Bytequelle& q) {
        IndexEintrag e;
        // A fresh, empty entry for each input, so no tag data from an earlier run reaches the
        // reader.
        Mp3TAGLesenLyrics(q, e);
    });
    return 0;
}
