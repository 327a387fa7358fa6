// ID3v2.3 schreiben: der neue Tag steht am Anfang, dahinter die alte Datei
// ohne höchstens einen alten Tag. Die aufbewahrten Frames (auch aus v2.4)
// holt der Schreiber selbst aus der Datei.
#include "FuzzSchreiben.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    FuzzDatei& d = Datei();
    d.anlegen(daten, länge);
    IndexEintrag e;
    Mp3TAGLesenV2(d.u.p, d.pfad, e, 102400);
    e.Tag_ID3v2_TIT2 = QStringLiteral("Neu");
    e.Tag_ID3v2_TYER = QStringLiteral("2024");
    QString meldung;
    if (!Mp3TAGSpeichernV2(d.u.p, d.editor, 1, meldung, e))
        return Unverändert(d), 0;
    const QByteArray nachher = d.nachher();
    const qint64 tag = Id3v2Länge(nachher);
    if (!nachher.startsWith(QByteArrayView("ID3\x03\0\0", 6)) || tag < 10 || tag > nachher.size())
        Verletzt("ID3v2 geschrieben, aber kein v2.3-Tag am Anfang");
    const QByteArray rest = nachher.sliced(tag);
    if (rest != d.vorher && !OhneEinenId3v2(d.vorher, rest))
        Verletzt("ID3v2 geschrieben, aber hinter dem Tag fehlt etwas");
    // Was geschrieben ist, liest der Leser als v2.3 ganz.
    IndexEintrag r;
    Mp3TAGLesenV2(d.u.p, d.pfad, r, 10);
    if (r.TAG_Gelesen[1] != 1 || r.Tag_ID3v2_TIT2 != e.Tag_ID3v2_TIT2 || r.Tag_ID3v2_TYER != e.Tag_ID3v2_TYER)
        Verletzt("ID3v2 geschrieben, aber nicht wieder lesbar");
    return 0;
}
