/*
 * Implements DateiAblage on the application's QClipboard and runs the context-menu clipboard
 * actions on the current selection.
 */
#include "ZwischenablageQt.h"

#include "common/HauptfensterZustand.h"
#include "common/Programm.h"
#include "fileops/Loeschen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

const QMimeData* ZwischenablageQt::Lesen()
{
    const QClipboard* ablage = QGuiApplication::clipboard();
    // A missing clipboard reads as nullptr, which callers report as AblageFehler.
    return ablage ? ablage->mimeData() : nullptr;
}

bool ZwischenablageQt::Schreiben(QMimeData* daten)
{
    QClipboard* ablage = QGuiApplication::clipboard();
    if (!ablage) {
        // The caller handed over ownership, so rejected data is freed here.
        delete daten;
        return false;
    }
    ablage->setMimeData(daten);
    return true;
}

void ZwischenablageAusführen(Programm& p, AblageFunktion funktion)
{
    if (funktion != AblageFunktion::Einfügen && p.hauptfenster.AuswahlAnzahl < 1)
        return;
    ZwischenablageQt ablage;
    ZwischenablageFunktionen(p, GewählteEinträge(p), funktion, ablage);
}
