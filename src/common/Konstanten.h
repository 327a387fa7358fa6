#pragma once
// Die festen Tabellen des Programms: einmal beim Start gefüllt, danach nur gelesen.
// Alle Felder zählen ab 1.
#include "common/FarbProfil.h"
#include "common/IndexEintrag.h"
#include "platform/Feld.h"

#include <QString>

struct Konstanten {
    // Der Ratschlag, der an Meldungen über Dateifehler angehängt wird.
    QString DateiFehlerHinweis;
    // Die Feldnamen des Wertebaums der erweiterten Suche (1..10).
    Feld<QString> SuchbaumFelder;
    // Die Vorlage, die neue und zurückgesetzte Einträge kopieren.
    IndexEintrag LeererEintrag;
    Feld<FarbProfil> FarbProfile; // 1..6
    // Die eingebauten Dateitypen (1..14): Schlüssel "endung=1" (standardmäßig
    // verwaltet) oder "endung=0", "*" für alle übrigen; Flags drei Zeichen
    // "0"/"1": MPEG-Audio, Audio, Bild.
    struct {
        Feld<QString> Schlüssel;
        Feld<QString> Flags;
    } StandardDateitypen;
    Feld<QString> StandardAutoTagFormate; // 1..23
    Feld<QString> Spaltennamen; // 1..32
    Feld<qint32> Spaltenbreiten; // Twips; 0 = nicht in der Standardansicht
    Feld<QString> GenreNamen; // Element n + 1 nennt den Genre-Code n
    Feld<QString> Tipps; // 1..TippAnzahl
};

// So viele Tipps zeigt das Tipp-Fenster; die Einstellung TippsAktueller nennt einen davon.
inline constexpr qint16 TippAnzahl = 26;

void KonstantenInitialisieren(Konstanten& k);

// Die Breite einer Spalte, für die keine brauchbare gilt: ihre aus der
// Standardansicht, und hat sie dort keine, 1400 Twips.
qint32 SpaltenStandardbreite(const Konstanten& k, qsizetype spalte);
