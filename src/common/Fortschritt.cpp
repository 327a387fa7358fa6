/*
 * Runs the core's progress window through the UI port and works out what it shows. The
 * StartBildschirm setting decides whether the window opens at all and whether a window that is not
 * visible means carry on or cancel. The rest computes the marker stage from a percentage and the
 * bar's fill height.
 */
#include "Fortschritt.h"

#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "platform/UiPort.h"

#include <algorithm>
#include <cmath>

void FortschrittZeigenStarten(
    Programm& p, qint64 gesamt, bool abbrechbar, bool balken, bool vorgangsZeile, const QString& text)
{
    if (p.einstellungen.intEinstellungenStartBildschirm == 1)
        p.ui.FortschrittStarten(gesamt, abbrechbar, balken, vorgangsZeile, text);
}

bool FortschrittZeigen(Programm& p, qint64 wert, const QString& vorgang)
{
    if (!p.ui.FortschrittSichtbar())
        return p.einstellungen.intEinstellungenStartBildschirm == 0;
    return p.ui.FortschrittZeigen(wert, vorgang);
}

void FortschrittZeigenBeenden(Programm& p)
{
    p.ui.FortschrittBeenden();
}

// --- Anzeige des Fensters -------------------------------------------------

int FortschrittStufe(double prozent)
{
    // Example: 60 gives stage 2, so markers 0 and 1 count as reached because stufe > marke.
    if (prozent > 95)
        return 3;
    if (prozent > 50)
        return 2;
    if (prozent > 5)
        return 1;
    return 0;
}

bool FortschrittMarkeErreicht(int stufe, int marke)
{
    return stufe > marke;
}

std::optional<qint32> FortschrittFüllung(double wert, qint64 gesamt, qint32 balkenHöhe, qint32 füllHöhe,
                                         double* prozent, bool* fehler)
{
    if (fehler)
        *fehler = gesamt == 0;
    if (gesamt == 0)
        return std::nullopt;
    // Example: wert 30 of gesamt 120 gives 25 percent; with balkenHöhe 2000, h is 500.
    const double p = wert * (100.0 / static_cast<double>(gesamt));
    if (prozent)
        *prozent = p;
    const double h = p * (balkenHöhe / 100.0);
    // Mehr Schritte als angekündigt: der Balken bleibt voll, statt überzulaufen.
    const qint32 ziel = static_cast<qint32>(std::lround(std::clamp(h, 0.0, static_cast<double>(balkenHöhe))));
    // Growth of 10 twips or less returns nullopt: füllHöhe 495 and ziel 500 give nullopt.
    if (füllHöhe + 10 < ziel)
        return ziel;
    return std::nullopt;
}
