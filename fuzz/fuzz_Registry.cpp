// Die Registrierungsdatei: Lesen, Schreiben und wieder Lesen gibt dieselben
// Schlüssel, Werte und Typen, und die geschriebene Datei liest sich ohne
// Fehler. Eine beschädigte Zeile kostet nur sich selbst (nach einem unlesbaren
// Schlüssel auch seine Werte): der Wert jeder lesbaren Zeile unter einem
// lesbaren Schlüssel gilt nach dem Lesen und nach dem Rundweg, bei
// wiederholtem Namen der letzte, und sonst steht kein Wert da.
#include "platform/Registry.h"
#include "platform/RegistryZeilen.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>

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

// Schlüssel wie das Programm sie faltet, Wertnamen ohne Rücksicht auf Groß-
// und Kleinschreibung, so wie QString::compare sie ordnet.
struct Ort {
    QString schlüssel;
    QString name;
};
struct OrtVor {
    bool operator()(const Ort& a, const Ort& b) const
    {
        if (const int c = a.schlüssel.compare(b.schlüssel); c != 0)
            return c < 0;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    }
};
using Erwartet = std::map<Ort, RegistryWert, OrtVor>;

// Was die Zeilen für sich versprechen, Zeile für Zeile mit den Zeilenlesern:
// ungültiges UTF-8 ist keine Zeile, eine Bytereihenfolgemarke gehört zu
// keiner, die letzte Zeile ohne Ende kann abgeschnitten sein.
Erwartet Zeilenweise(const QByteArray& daten, const QString& wurzelName)
{
    Erwartet werte;
    std::optional<QString> schlüssel;
    qsizetype anfang = 0;
    for (int nr = 1; anfang < daten.size(); ++nr) {
        qsizetype ende = daten.indexOf('\n', anfang);
        const bool ohneZeilenende = ende < 0;
        if (ohneZeilenende)
            ende = daten.size();
        QByteArrayView roh(daten.constData() + anfang, ende - anfang);
        anfang = ende + 1;
        if (nr == 1 && roh.startsWith("\xEF\xBB\xBF"))
            roh = roh.sliced(3);
        const QString text = QString::fromUtf8(roh);
        if (text.toUtf8() != roh)
            continue;
        const QStringView zeile = QStringView(text).trimmed();
        if (zeile.startsWith(u'[')) {
            schlüssel = RegistrySchlüsselZeileLesen(zeile, wurzelName);
            continue;
        }
        if (!schlüssel)
            continue;
        if (auto gelesen = RegistryWertZeileLesen(zeile, ohneZeilenende))
            werte.insert_or_assign(Ort { schlüssel->toCaseFolded(), gelesen->first }, gelesen->second);
    }
    return werte;
}

// Jeder erwartete Wert ist zu finden, und es gibt keinen weiteren.
bool HältGenau(Registry& r, const Erwartet& werte)
{
    qsizetype anzahl = 0;
    for (const Registry::SchlüsselInhalt& k : r.inhalt(HKEY_CURRENT_USER))
        anzahl += k.werte.size();
    if (anzahl != qsizetype(werte.size()))
        return false;
    for (const auto& [ort, wert] : werte) {
        if (r.wertLesen(HKEY_CURRENT_USER, ort.schlüssel, ort.name) != wert)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    static QTemporaryDir ordner;
    const QString pfadA = ordner.filePath(QStringLiteral("a.reg"));
    const QString pfadB = ordner.filePath(QStringLiteral("b.reg"));
    const QByteArray eingabe(reinterpret_cast<const char*>(daten), qsizetype(länge));
    if (!Schreiben(pfadA, eingabe))
        return 0;
    const Erwartet erwartet = Zeilenweise(eingabe, RegistryWurzelName(HKEY_CURRENT_USER));

    Registry eins;
    eins.anDatei(HKEY_CURRENT_USER, pfadA, true);
    const QList<Registry::SchlüsselInhalt> inhalt = eins.inhalt(HKEY_CURRENT_USER);
    if (!HältGenau(eins, erwartet))
        Abweichung("gelesen sind andere Werte als die der lesbaren Zeilen");
    const QByteArray text = eins.dateiText(HKEY_CURRENT_USER);
    if (!Schreiben(pfadB, text))
        return 0;

    Registry zwei;
    zwei.anDatei(HKEY_CURRENT_USER, pfadB, true);
    if (zwei.inhalt(HKEY_CURRENT_USER) != inhalt)
        Abweichung("Schlüssel, Werte oder Typen");
    if (!zwei.meldungenAbholen().isEmpty())
        Abweichung("die geschriebene Datei gilt als beschädigt");
    if (!HältGenau(zwei, erwartet))
        Abweichung("nach dem Rundweg fehlt der Wert einer lesbaren Zeile");
    if (zwei.dateiText(HKEY_CURRENT_USER) != text)
        Abweichung("Dateitext");
    return 0;
}
