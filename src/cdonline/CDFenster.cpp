/*
 * Creates the CD choice window and the CD data dialog under the main window and hooks them into
 * the program as callbacks.
 */
#include "CDFenster.h"

#include "cdonline/CDDB.h"
#include "cdonline/frmCDDaten.h"
#include "cdonline/frmCDDatenCDWaehlen.h"
#include "common/Programm.h"

frmCDDaten* CDFensterEinrichten(Programm& p, QWidget* hauptfenster)
{
    // Beide gehören dem Hauptfenster; sie werden nur versteckt, nie zerstört,
    // so behalten sie ihre Listen.
    auto* wahl = new frmCDDatenCDWählen(p.ui, hauptfenster);
    p.cd.CDWählen = [wahl](const QStringList& treffer) { return wahl->Wählen(treffer); };
    auto* daten = new frmCDDaten(p, hauptfenster);
    p.CDDatenDialogZeigen = [&p, daten](const QString& ordner) {
        QString laufwerk = ordner;
        // Trailing slashes are dropped but a lone "/" stays, e.g. "/media/cd/" becomes "/media/cd"
        // before CDDBStart reads it.
        while (laufwerk.size() > 1 && laufwerk.endsWith(QLatin1Char('/')))
            laufwerk.chop(1);
        CDDBStart(p, laufwerk, { .anzeigen = true });
        return daten->Zeigen();
    };
    return daten;
}
