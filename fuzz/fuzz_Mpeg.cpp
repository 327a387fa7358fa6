// Frame-Suche, Frame-Kopf und VBR-Köpfe.
#include "FuzzQuelle.h"
#include "formats/Mpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    MitFuzzQuelle(daten, länge, [](Bytequelle& q) {
        Mp3HeaderLesen(q, IndexEintrag {});
        // Mit gelesenen Tags am Ende, deren Größe mehr sein kann als die Datei.
        IndexEintrag e;
        e.TAG_Gelesen = { 1, 1, 1 };
        e.Tag_Lyrics_Größe = qint32(q.größe() * 3 - 7);
        Mp3HeaderLesen(q, e);
    });
    return 0;
}
