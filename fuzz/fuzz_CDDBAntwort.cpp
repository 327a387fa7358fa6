// Antworten eines CDDB-Servers auf Abfrage und Lesen: übernommen wird als
// Kategorie nur ein Wort aus Buchstaben und Ziffern, als Kennung nur acht
// hexadezimale Ziffern, also nichts, was die Adresse des nächsten Abrufs
// verändern könnte; ein Eintrag, der sich nicht lesen lässt, lässt den
// Datensatz, wie er war. Das erste Byte wählt die Zeile der Trefferliste.
#include "FuzzCD.h"
#include "FuzzImport.h"
#include "cdonline/CDDB.h"

namespace {

const QString EigeneKennung = QStringLiteral("04015202");
const QString AlteKategorie = QStringLiteral("alt");

void KategorieZulässig(const QString& kategorie, const QString& antwort)
{
    Verlangen(kategorie == AlteKategorie || kategorie == u"Misc"
            || (IstCDDBKategorie(kategorie) && antwort.contains(kategorie)),
        "Kategorie", { kategorie });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    if (länge < 1)
        return 0;
    TestUmgebung& u = FuzzUmgebung();
    const int wahl = daten[0] % 8;
    const QString antwort = CDDBText(QByteArray(reinterpret_cast<const char*>(daten) + 1, qsizetype(länge - 1)));
    CDDatensatz& cd = u.p.cd.CDDatensatz;
    cd.DiscID = EigeneKennung;
    cd.Kategorie = AlteKategorie;
    cd.TitelAnzahl = 2;
    StandardTitelSetzen(cd);
    u.p.cd.CDWählen = [wahl](const QStringList&) { return wahl; };

    QString kennung;
    const int weiter = AbfrageAuswerten(u.p, antwort, kennung);
    Verlangen(weiter >= 0 && weiter <= 2, "Ergebnis der Abfrage", { QString::number(weiter) });
    KategorieZulässig(cd.Kategorie, antwort);
    Verlangen(kennung == EigeneKennung || (IstCDDBKennung(kennung) && kennung == kennung.toLower()), "Kennung",
        { kennung });

    const CDDatensatz vorher = cd;
    u.p.cd.CDDBFehler = 0;
    LesenAuswerten(u.p, antwort);
    if (u.p.cd.CDDBFehler != 0) {
        Verlangen(cd == vorher, "ein Fehler änderte den Datensatz");
        return 0;
    }
    KategorieZulässig(cd.Kategorie, antwort);
    Verlangen(cd.TitelAnzahl >= 0 && cd.TitelAnzahl < CDDatensatz::feldGröße, "Zahl der Titel",
        { QString::number(cd.TitelAnzahl) });
    Verlangen(cd.ID3Genre >= 0 && cd.ID3Genre <= 145, "Genre", { QString::number(cd.ID3Genre) });
    return 0;
}
