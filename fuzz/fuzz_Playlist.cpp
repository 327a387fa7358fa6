// Die Zeilen einer Playliste, die Dateien nennen (M3U und PLS). Jede steht so
// im Text, ohne Zeilenende; als M3U oder als PLS geschrieben und wieder
// gelesen, ergeben sich dieselben Zeilen in derselben Reihenfolge.
#include "FuzzImport.h"
#include "index/Importe.h"

#include <cstddef>
#include <cstdint>

static QStringList Texte(const QList<PlaylistEintrag>& einträge)
{
    QStringList t;
    for (const PlaylistEintrag& e : einträge)
        t.append(e.text);
    return t;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    const QString text = ImportTextDekodieren(QByteArrayView(reinterpret_cast<const char*>(daten), qsizetype(länge)));
    for (const bool pls : {false, true}) {
        const QList<PlaylistEintrag> einträge = PlaylistEinträge(text, pls);
        const QStringList zeilen = Texte(einträge);
        Verlangen(NacheinanderIn(text, zeilen), "Zeilen stehen nacheinander im Text", zeilen);
        qsizetype letzte = 0;
        for (const PlaylistEintrag& e : einträge) {
            Verlangen(e.nächsteAb > letzte && e.nächsteAb <= text.size(), "nächste Zeile vorwärts und im Text");
            letzte = e.nächsteAb;
            Verlangen(e.text.size() >= 5 && !e.text.startsWith(QLatin1Char('#')) && !e.text.contains(QLatin1Char('\r'))
                          && !e.text.contains(QLatin1Char('\n')),
                      "Zeile nennt eine Datei", {e.text});
        }
        Verlangen(Texte(PlaylistEinträge(AlsM3u(zeilen), false)) == zeilen, "als M3U wieder gelesen", zeilen,
                  Texte(PlaylistEinträge(AlsM3u(zeilen), false)));
        Verlangen(Texte(PlaylistEinträge(AlsPls(zeilen), true)) == zeilen, "als PLS wieder gelesen", zeilen,
                  Texte(PlaylistEinträge(AlsPls(zeilen), true)));
    }
    return 0;
}
