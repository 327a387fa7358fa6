// ID3v1 schreiben: ein vorhandener Block wird ersetzt, sonst angehängt.
#include "FuzzSchreiben.h"
#include "formats/Id3v1Schreiben.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    FuzzDatei& d = Datei();
    d.anlegen(daten, länge);
    ID3v1Datensatz satz;
    satz.Titel = QStringLiteral("Neu");
    // The block is built before writing, so the check below compares against the very bytes handed
    // to the writer.
    const QByteArray block = Mp3TAGSpeichernV1TAGZurückgeben(satz);
    QString meldung;
    if (!Mp3TAGSpeichernV1(d.u.p, d.editor, 1, block, meldung))
        return Unverändert(d), 0;
    // An old block counts only if the last 128 bytes begin with "TAG"; e.g. a 200-byte file with
    // "TAG" at byte 72 must become bytes 0–71 plus the new block.
    const bool mitBlock = d.vorher.size() >= 128 && d.vorher.sliced(d.vorher.size() - 128).startsWith("TAG");
    if (d.nachher() != (mitBlock ? d.vorher.left(d.vorher.size() - 128) : d.vorher) + block)
        Verletzt("ID3v1 geschrieben, aber mehr als der Block ist anders");
    return 0;
}
