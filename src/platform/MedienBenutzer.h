#pragma once
// Wer unter /media einen Ordner hat, der die Plätze seiner Medien hält
// (Laufwerke.h: WechselmediumPlatz): der laufende Benutzer oder einer, der
// sich anmelden kann; für Tests ein Benutzerbestand (WechselmedienBenutzerSetzen).
#include <QString>

// Nennt name einen solchen Benutzer? Behalten, solange die Einhängetabelle gilt.
bool IstBenutzer(const QString& name);
