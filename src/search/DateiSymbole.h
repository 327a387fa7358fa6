#pragma once
// Der Zwischenspeicher der Dateisymbole: ein Symbol je Endung, geholt beim
// ersten Pfad dieser Endung. Die Bilder selbst hält die Oberfläche (ilsIndex).
#include "platform/Feld.h"

#include <QString>

class Programm;

// Die Bildliste der Oberfläche. Bildnummern zählen ab 1.
class SymbolQuelle {
public:
    virtual ~SymbolQuelle() = default;
    virtual qint32 BildAnzahl() const = 0;
    // Löst die Liste von der Ergebnisliste und entfernt alle Bilder.
    virtual void Leeren() = 0;
    // Bindet die Liste an die Ergebnisliste (beim ersten Bild).
    virtual void Binden() = 0;
    // Fügt das Symbol der Datei mit dem Schlüssel endung an; false, wenn keins kam.
    virtual bool SymbolHinzufügen(const QString& pfad, const QString& endung) = 0;
    // Fügt das Standardsymbol an; false, wenn das nicht ging.
    virtual bool StandardsymbolHinzufügen(const QString& endung) = 0;
};

struct DateiSymbolZustand {
    Feld<QString> SymbolEndungen{QString()};
    Feld<qint32> SymbolIndizes{0};
    qint32 SymbolAnzahl = 0;
    SymbolQuelle* quelle = nullptr;  // ohne Quelle gibt es keine Symbole (-1)
};

// ersterAufruf: leert den Zwischenspeicher und die Bildliste, Antwort -1.
// Sonst die Bildnummer des Symbols der Endung des Pfads, -1 ohne Bild.
qint32 ZurDateiSymbolListeHinzufügen(Programm& p, const QString& pfad, bool ersterAufruf);
