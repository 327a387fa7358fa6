// ID3v1 entfernen: genau die letzten 128 Bytes, und nur, wenn sie ein Block sind.
#include "FuzzSchreiben.h"
#include "formats/Entfernen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    FuzzDatei& d = Datei();
    d.anlegen(daten, länge);
    if (!TAGEntfernen(d.u.p, d.editor, d.pfad, true))
        return Unverändert(d), 0;
    if (d.vorher.size() < 128 || !d.vorher.sliced(d.vorher.size() - 128).startsWith("TAG")
        || d.nachher() != d.vorher.left(d.vorher.size() - 128))
        Verletzt("ID3v1 entfernt, aber nicht genau der Block");
    return 0;
}
