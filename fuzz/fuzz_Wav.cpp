// RIFF-WAVE-Dateien.
#include "FuzzQuelle.h"
#include "formats/Wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    MitFuzzQuelle(daten, länge, [](Bytequelle& q) {
        // Receives the reader's failure flag; it is never checked here, since any input may be
        // malformed.
        bool fehlgeschlagen = false;
        WAVHeaderLesen(q, IndexEintrag {}, fehlgeschlagen);
    });
    return 0;
}
