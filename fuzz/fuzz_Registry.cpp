// Die Registrierungsdatei: Lesen, Schreiben und wieder Lesen gibt dieselben
// Schlüssel, Werte und Typen, und die geschriebene Datei liest sich ohne Fehler.
#include "platform/Registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Abweichung(const char* was)
{
    std::fprintf(stderr, "Rundweg weicht ab: %s\n", was);
    std::abort();
}

bool Schreiben(const QString& pfad, const QByteArray& bytes)
{
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly | QIODevice::Truncate) && datei.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    static QTemporaryDir ordner;
    const QString pfadA = ordner.filePath(QStringLiteral("a.reg"));
    const QString pfadB = ordner.filePath(QStringLiteral("b.reg"));
    if (!Schreiben(pfadA, QByteArray(reinterpret_cast<const char*>(daten), qsizetype(länge))))
        return 0;

    Registry eins;
    eins.anDatei(HKEY_CURRENT_USER, pfadA, true);
    const QList<Registry::SchlüsselInhalt> inhalt = eins.inhalt(HKEY_CURRENT_USER);
    const bool beschädigt = !eins.meldungenAbholen().isEmpty();
    const QByteArray text = eins.dateiText(HKEY_CURRENT_USER);
    if (!Schreiben(pfadB, text))
        return 0;

    Registry zwei;
    zwei.anDatei(HKEY_CURRENT_USER, pfadB, true);
    if (zwei.inhalt(HKEY_CURRENT_USER) != inhalt)
        Abweichung("Schlüssel, Werte oder Typen");
    if (!zwei.meldungenAbholen().isEmpty())
        Abweichung("die geschriebene Datei gilt als beschädigt");
    if (beschädigt && !inhalt.isEmpty())
        Abweichung("eine beschädigte Datei hat Inhalt");
    if (zwei.dateiText(HKEY_CURRENT_USER) != text)
        Abweichung("Dateitext");
    return 0;
}
