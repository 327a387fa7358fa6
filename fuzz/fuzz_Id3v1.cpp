// Der ID3v1-Block am Dateiende.
#include "FuzzQuelle.h"
#include "formats/Id3v1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    MitFuzzQuelle(daten, länge, [länge](Bytequelle& q) {
        IndexEintrag e;
        // The parity of the input length picks the flag, so both settings run without using an
        // input byte.
        Mp3TAGLesenV1(e, Mp3tagLesenStr(q), länge % 2 == 0);
    });
    return 0;
}
