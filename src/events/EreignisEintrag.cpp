/*
 * Keeps the event count and the table size in step, so that element 1 always exists and each
 * append grows the table by exactly one.
 */
#include "EreignisEintrag.h"

#include <limits>

void EreignisseZurücksetzen(EreignisZustand& z)
{
    z.Ereignisse.dimensionieren(1, false);
    z.EreignisAnzahl = 0;
}

qint32 EreignisAnfügen(EreignisZustand& z)
{
    if (z.EreignisAnzahl < 0)
        z.EreignisAnzahl = 0;
    // At the qint32 maximum nothing is appended, and the unchanged count comes back.
    if (z.EreignisAnzahl == std::numeric_limits<qint32>::max())
        return z.EreignisAnzahl;
    ++z.EreignisAnzahl;
    if (z.EreignisAnzahl == 1)
        z.Ereignisse.dimensionieren(1, false);
    else
        z.Ereignisse.dimensionieren(z.EreignisAnzahl, true);
    return z.EreignisAnzahl;
}
