// Namenssuche in freiem Text (Listen, Dateien von Brennprogrammen). Jeder
// gefundene Name steht so im Text, in der Reihenfolge der Funde; als Liste
// (LF, CR LF), als M3U oder als PLS geschrieben und wieder durchsucht, ergibt
// sich dieselbe Folge von Namen.
#include "FuzzImport.h"
#include "index/Hinzufuegen.h"
#include "index/Importe.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    const QString text = ImportTextDekodieren(QByteArrayView(reinterpret_cast<const char*>(daten), qsizetype(länge)));
    const QStringList endungen{QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("jpeg")};
    qint64 letzter = 0;
    const QStringList namen = DateinamenSuchen(
        text,
        [&](qint64 wert) {
            Verlangen(wert >= letzter && wert <= text.size(), "Fortschritt vorwärts und im Text");
            letzter = wert;
        },
        endungen);
    Verlangen(NacheinanderIn(text, namen), "Namen stehen nacheinander im Text", namen);
    for (const QString& n : namen)
        Verlangen(PfadZulässig(n), "Name ist ein zulässiger Pfad", {n});

    for (const QString& neu : {namen.join(QLatin1Char('\n')), namen.join(QStringLiteral("\r\n")), AlsM3u(namen),
                               AlsPls(namen)}) {
        const QStringList wieder = DateinamenSuchen(neu, {}, endungen);
        Verlangen(wieder == namen, "geschrieben und wieder gelesen dieselben Namen", namen, wieder);
    }
    return 0;
}
