/*
 * Looks up the file-type icon for a path's lower-cased extension and returns its image number in
 * the interface's image list. The number is cached per extension in the two parallel arrays of
 * p.symbole, with SymbolAnzahl as the last used slot. A call with ersterAufruf empties both the
 * image list and the cache. A later call with an unknown extension first asks the source for the
 * file's own icon and then for the default icon. Either way it stores the resulting image number,
 * or 0 when no image was added.
 */
#include "DateiSymbole.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "common/Protokoll.h"

qint32 ZurDateiSymbolListeHinzufügen(Programm& p, const QString& pfad, bool ersterAufruf)
{
    DateiSymbolZustand& z = p.symbole;
    const QString kopf = QStringLiteral("ZurDateiSymbolListeHinzufügen: ");
    if (ersterAufruf) {
        ProtokollSchreiben(p, kopf + QStringLiteral("Erster Aufruf (für Datei '") + pfad + QStringLiteral("')"), false);
        if (z.quelle)
            z.quelle->Leeren();
        z.SymbolAnzahl = 0;
        z.SymbolEndungen = Feld<QString>{QString()};
        z.SymbolIndizes = Feld<qint32>{0};
        return -1;
    }
    const QString endung = DateiEndung(pfad).toLower();
    // The search runs backwards from the newest slot down to 1. A cached 0 means an earlier load
    // added no image, so that extension returns -1 at once and is never loaded again.
    for (qint32 k = z.SymbolAnzahl; k >= 1; --k)
        if (z.SymbolEndungen[k] == endung)
            return z.SymbolIndizes[k] != 0 ? z.SymbolIndizes[k] : -1;

    ProtokollSchreiben(p, kopf + QStringLiteral("Symbol laden und hinzufügen für Endung '") + endung + QStringLiteral("' ")
                              + JetztText(p.uhr), false);
    // Success is judged by the image count growing, not by the boolean that SymbolHinzufügen
    // returns. Without a source the count stays 0 and the call ends in the error branch with -1.
    const qint32 vorher = z.quelle ? z.quelle->BildAnzahl() : 0;
    if (z.quelle)
        z.quelle->SymbolHinzufügen(pfad, endung);
    ++z.SymbolAnzahl;
    // The first extension writes slot 1 directly and binds the list to the result view. Every
    // later extension appends a new pair of slots.
    if (z.SymbolAnzahl == 1) {
        z.SymbolEndungen[1] = endung;
        z.SymbolIndizes[1] = 0;
        ProtokollSchreiben(p, kopf + QStringLiteral("Liste für Symbole einrichten ") + JetztText(p.uhr), false);
        if (z.quelle)
            z.quelle->Binden();
    } else {
        z.SymbolEndungen.anhängen(endung);
        z.SymbolIndizes.anhängen(0);
    }
    if (z.quelle && z.quelle->BildAnzahl() > vorher) {
        // Image numbers count from 1, so the new count is the number of the image just added. For
        // example, with 3 images before and one added, 4 is stored and returned.
        z.SymbolIndizes[z.SymbolAnzahl] = z.quelle->BildAnzahl();
        ProtokollSchreiben(p, kopf + QStringLiteral("Ok ") + JetztText(p.uhr), false);
        return z.SymbolIndizes[z.SymbolAnzahl];
    }
    if (z.quelle) {
        z.quelle->StandardsymbolHinzufügen(endung);
        if (z.quelle->BildAnzahl() > vorher) {
            z.SymbolIndizes[z.SymbolAnzahl] = z.quelle->BildAnzahl();
            ProtokollSchreiben(p, kopf + QStringLiteral("Mit Standardsymbol Ok ") + JetztText(p.uhr), false);
            return z.SymbolIndizes[z.SymbolAnzahl];
        }
    }
    ProtokollSchreiben(p, kopf + QStringLiteral("Fehler - Symbol-Anzahl wurde nicht geändert ") + JetztText(p.uhr), false);
    return -1;
}
