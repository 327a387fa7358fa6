/*
 * Builds the options dialog of the main window and wires it to the window. OptionenDialog returns
 * the direct child dialog named frmOptionen, or creates it, names it and fills its callbacks
 * through Anbinden. The fenster group opens the index, backup, favourite-genre and CD-browser
 * dialogs. The anbindung group redesigns, re-reads the index, rebuilds the search list, rearranges
 * the layout and ends blinking. OptionenZeigen recolours the options link as visited and opens the
 * dialog. The callbacks capture the window, the program and the dialog by reference, and the
 * dialog is a child of the window.
 */
#include "OptionenFenster.h"

#include "cdonline/frmCDBrowser.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Programm.h"
#include "index/IndexVerwaltung.h"
#include "index/Listenpflege.h"
#include "index/frmIndexOeffnen.h"
#include "index/frmIndexOptionen.h"
#include "index/frmSicherungskopien.h"
#include "mainwindow/HauptfensterDesign.h"
#include "mainwindow/ZuletztGeoeffnet.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmTagLieblingsGenre.h"
#include "search/SuchZustand.h"
#include "settings/frmOptionen.h"
#include "widgets/Bausteine.h"

#include <QListWidget>

namespace {

// Searches from the folder that PfadZurückgeben takes from the settings file name, and fills the
// shared open-index dialog with what it finds.
void IndexdateienVerwalten(frmMain& haupt, Programm& p)
{
    // Auch die Unterordner: wer seine Indexdateien ordnet, findet sie alle.
    const QStringList gefunden
        = IndexdateienSuchen(PfadZurückgeben(p.einstellungen.strEinstellungenDateiname), true);
    frmIndexÖffnen& dialog = IndexÖffnenDialog(haupt, p);
    dialog.Füllen(gefunden);
    dialog.exec();
}

void SicherungskopienZeigen(frmMain& haupt, Programm& p, QWidget* über)
{
    // With no backups, nothing opens.
    if (!SicherungskopienVorhanden(p))
        return;
    // A local dialog, built, filled and destroyed on each call.
    frmSicherungskopien dialog(p, haupt.anbindung, über);
    dialog.SicherungskopienSuchen();
    // Nach dem Wiederherstellen geht es im Optionsfenster weiter, das noch offen ist.
    dialog.optionenFensterZeigen = [über] {
        // über may be null, and then there is no window to reactivate.
        if (über)
            über->activateWindow();
    };
    dialog.exec();
}

void Anbinden(frmOptionen& o, frmMain& haupt, Programm& p)
{
    o.fenster.indexdateienVerwalten = [&haupt, &p] { IndexdateienVerwalten(haupt, p); };
    o.fenster.indexOptionenZeigen = [&haupt, &p](QWidget*) {
        frmIndexOptionen& dialog = IndexOptionenDialog(haupt, p);
        // The dialog is shown only when IndexOptionenAnzeigen returns true.
        if (dialog.IndexOptionenAnzeigen())
            dialog.exec();
    };
    o.fenster.sicherungskopienZeigen = [&haupt, &p](QWidget* über) { SicherungskopienZeigen(haupt, p, über); };
    o.fenster.lieblingsGenreEingeben = [&p](QWidget* über, const QString& vorgabe, bool hinzu) {
        return LieblingsGenreEingeben(p, über, vorgabe, hinzu);
    };
    o.fenster.cdBrowserZeigen = [&haupt, &p](QWidget* über) {
        // The CD browser's text goes to the main window's text display under the title "Log",
        // owned by the window that asked.
        CDBrowserZeigen(p, über, [&haupt](const QString& text, QWidget* besitzer) {
            haupt.textAnzeigen(text, QStringLiteral("Log"), besitzer);
        });
    };

    o.anbindung.designAnwenden = [&haupt, &p, &o] {
        // Reapplies the design to the whole main window. The two sample labels of the options
        // dialog are not among the DesignAnwenden targets, so they get the link cursor here by
        // hand.
        DesignAnwenden(p, haupt, haupt.fortschrittsFenster ? haupt.fortschrittsFenster() : nullptr);
        for (QLabel* l : {static_cast<QLabel*>(o.lblBeispielFunktionen), static_cast<QLabel*>(o.lblBeispielFunktionenBesucht)})
            l->setCursor(haupt.verweisCursor);
    };
    o.anbindung.indexNeuEinlesen = [&haupt, &p] {
        // While disabled, the window takes no commands. The player poll also skips its regular
        // saving then, because it passes isEnabled() to RegelmäßigSpeichern.
        haupt.setEnabled(false);
        IndexNeuEinlesen(p);
        haupt.setEnabled(true);
        haupt.activateWindow();
    };
    o.anbindung.suchlisteNeu = [&haupt, &p] {
        // Nur die Werteliste neu: die gesperrte Änderung lässt die Suche aus.
        bool& gesperrt = p.suche.SucheÄnderungGesperrt;
        // std::exchange sets the lock and keeps the old value for restoring, so a lock that was
        // already set stays set afterwards.
        const bool alt = std::exchange(gesperrt, true);
        haupt.cboSuche_Click();
        gesperrt = alt;
    };
    o.anbindung.fensterAnordnen = [&haupt] { haupt.FensterAnordnen(); };
    // Called while the blink timer is inactive, tmrBlinken_Timer shows the position label again
    // when the player controls are visible.
    o.anbindung.blinkenBeenden = [&haupt] { haupt.tmrBlinken_Timer(); };
}

} // namespace

frmOptionen& OptionenDialog(frmMain& haupt, Programm& p)
{
    const QString name = QStringLiteral("frmOptionen");
    // Only direct children count. The loop returns on the first match, so it acts as a lookup.
    for (QDialog* d : haupt.findChildren<QDialog*>(name, Qt::FindDirectChildrenOnly))
        return *static_cast<frmOptionen*>(d);
    // Anbinden runs only on creation, so each dialog gets its callbacks once.
    auto* o = new frmOptionen(p, &haupt);
    o->setObjectName(name);
    Anbinden(*o, haupt, p);
    return *o;
}

void OptionenZeigen(frmMain& haupt, Programm& p)
{
    // value() gives null when the link is missing; then only the dialog opens.
    if (LinkLabel* l = haupt.verweise.value(QStringLiteral("cmdOptionen"))) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, FarbeAlsQColor(quint32(p.einstellungen.lngEinstellungenFarbeFunktionenBesucht)));
        l->setPalette(pal);
    }
    OptionenDialog(haupt, p).Öffnen();
}
