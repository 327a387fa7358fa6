// ID3v2 entfernen: genau ein Tag, der ganz in der Datei liegt, geht heraus.
#include "FuzzSchreiben.h"
#include "formats/Entfernen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    FuzzDatei& d = Datei();
    d.anlegen(daten, länge);
    QByteArray inhalt;
    // Erst nur zurückgeben (wie die Schreiber), dann wirklich entfernen.
    if (Mp3TAGEntfernenV2(d.u.p, d.editor, d.pfad, 1, true, inhalt, true)) {
        if (!OhneEinenId3v2(d.vorher, inhalt))
            Verletzt("ID3v2 zurückgegeben, aber nicht ohne genau einen Tag");
    }
    Unverändert(d);
    if (!Mp3TAGEntfernenV2(d.u.p, d.editor, d.pfad, 1, false, inhalt, true))
        return Unverändert(d), 0;
    if (!OhneEinenId3v2(d.vorher, d.nachher()))
        Verletzt("ID3v2 entfernt, aber nicht genau ein Tag");
    return 0;
}
