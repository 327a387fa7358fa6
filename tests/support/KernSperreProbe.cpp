// Absichtlich fehlerhaft: eine Kern-Datei, die QtGui einbindet, darf sich nicht
// übersetzen lassen (siehe Test platform/kern_ohne_gui).
#include <QtGui/QColor>

int kernSperreProbe()
{
    return QColor(1, 2, 3).red();
}
