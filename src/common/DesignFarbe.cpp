/*
 * Splits stored colour numbers into channel bytes or a system-colour index, and tests whether a
 * stored font-style value means on.
 */
#include "DesignFarbe.h"

FarbeRgb FarbeZerlegen(quint32 nummer)
{
    FarbeRgb f;
    if (nummer & 0x80000000u) {
        f.system = true;
        f.systemIndex = static_cast<int>(nummer & 0xFF);
        return f;
    }
    f.rot = static_cast<int>(nummer & 0xFF);
    f.grün = static_cast<int>((nummer >> 8) & 0xFF);
    f.blau = static_cast<int>((nummer >> 16) & 0xFF);
    return f;
}

bool SchriftStilAn(qint32 wert)
{
    return wert == -1 || wert >= 1;
}
