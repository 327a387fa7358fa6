#pragma once
// Einen Dateinamen in Wörter zerlegen: AutoTAG erkennt daraus Tag-Felder, der
// Kopierdialog schlägt damit Zielordner vor.
#include "platform/Feld.h"

#include <QString>

struct EinstellungenZustand;

// Der Text ohne Leerzeichen an den Enden; andere Leerräume bleiben.
QString OhneLeerzeichen(const QString& text);

// Ob der Wert ein Wort der AutoTAG-Ausschlussliste ist (Groß und klein gleich).
bool AutoTagAusgeschlossen(const EinstellungenZustand& e, const QString& wert);

// Zerlegt einen Pfad oder Dateinamen an "-", "_", "," und "/" in Teile, ohne
// Leerzeichen an den Enden; der letzte Teil ohne Endung. Ein "/" am Anfang
// zählt nicht (wie früher das Laufwerk). Mit ausschlüsse fallen die
// Ausschlusswörter der AutoTAG-Einstellungen weg. Zwei Trenner mit nur
// Leerzeichen dazwischen ergeben einen leeren Teil. true, wenn es mindestens
// einen Teil gibt.
bool DateinamenLesen(const EinstellungenZustand& e, const QString& name, Feld<QString>& teile, qint32& anzahl,
    bool ausschlüsse);
