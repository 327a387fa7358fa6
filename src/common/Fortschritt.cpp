#include "Fortschritt.h"

#include "common/Programm.h"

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
