// Der Kopf einer Windows-Media-Datei.
#include "FuzzQuelle.h"
#include "formats/Asf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    // Passes the whole input, with no file, to the audio-info reader using an empty index entry.
    MitFuzzQuelle(daten, länge, [](Bytequelle& q) { AudioInfosLesen(q, IndexEintrag {}, true); });
    return 0;
}
