/*
 * Sorts the widgets of the main window, the info window, an optional progress window and the
 * internet-search window by role into a DesignZiele, then hands them with the settings to the
 * settings-level DesignAnwenden. Each list decides what is styled: full links, cursor-only
 * widgets, backgrounds, lists, headings and frames. Collecting the targets also creates the info
 * window when it is missing and fetches the internet window, so calling this builds both.
 */
#include "HauptfensterDesign.h"

#include "cdonline/frmInternet.h"
#include "common/DesignFarbe.h"
#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "mainwindow/frmInfo.h"
#include "mainwindow/frmMain.h"
#include "settings/Design.h"
#include "widgets/Bausteine.h"
#include "widgets/frmFortschritt.h"

#include <QComboBox>
#include <QToolButton>
#include <QListWidget>
#include <QTableView>
#include <QTreeWidget>

// fortschritt may be null; then only its link and its visited colour are skipped.
void DesignAnwenden(Programm& p, frmMain& h, frmFortschritt* fortschritt)
{
    DesignZiele z;
    z.verweisCursor = h.verweisCursor;
    // LinkLabel trägt kein Q_OBJECT: findChildren kennt nur QLabel, die Art prüft dynamic_cast.
    for (QLabel* q : h.fläche->findChildren<QLabel*>())
        if (auto* l = dynamic_cast<LinkLabel*>(q); l && l->Tag == QLatin1String("htmstyle"))
            z.verweise << l;
    // Das Info-Fenster entsteht hier, damit es schon beim ersten Zeigen so
    // aussieht wie der Rest.
    if (!h.info)
        h.info = new frmInfo(p, &h);
    if (h.info)
        z.verweise << h.info->lblWebsite << h.info->lblInfodatei << h.info->lblBedingungenAnzeigen
                   << h.info->lblBedingungenAnzeigenText;
    if (fortschritt) {
        z.verweise << fortschritt->lblWebsite;
        // The progress window stores the visited-link colour itself. The setting is converted
        // through quint32 to a QColor.
        fortschritt->besuchtFarbe = FarbeAlsQColor(quint32(p.einstellungen.lngEinstellungenFarbeFunktionenBesucht));
    }
    // The two pictures and the partner buttons get only the link cursor, not link colours.
    z.nurVerweisCursor = {h.imgBildXP1, h.imgBildXP2};
    // Die Internet-Suche: ihr Verweis "Kontakt" und ihre Partnerknöpfe.
    frmInternet& internet = InternetFenster(p, &h);
    z.verweise << internet.lblwebsite;
    for (QWidget* k : std::as_const(internet.imgPartner))
        z.nurVerweisCursor << k;
    z.hintergründe = {h.fläche, h.fraKnöpfeLinks, h.fraLinks1, h.fraLinks2, h.fraLinks3,
                      h.fraLinks4, h.fraLinks5, h.fraLinks6, h.fraSucheBuchstaben};
    // txtSongname and cboSuche appear both in listen and in suchfelder, so they get both
    // treatments.
    z.listen = {h.lstSongs, h.txtSongname, h.cboSuche, h.lstSuchVorschläge};
    z.suchfelder = {h.txtSongname, h.cboSuche};
    z.listenFlächen = {h.fraSuchVorschläge};
    z.ergebnisliste = h.lstSongs;
    // Handed over as a callback so the settings layer can redisplay the result-list selection
    // without knowing frmMain.
    z.auswahlAnzeigen = [&h] { h.AuswahlAnzeigen(); };
    z.beschreibungen = {h.lblWinampSteuerungBalance, h.lblWinampSteuerungPosition, h.lblWinampSteuerungVolumen,
                        h.lblDateiAnzahl};
    z.funktionsÜberschriften = {h.lblSuchVorschlägeÜberschrift};
    z.überschriften = {h.lblSucheÜberschrift, h.lblAktionenÜberschrift};
    z.überschriftFlächen = {h.shpAktionenÜberschrift, h.shpSucheÜberschrift};
    z.rahmen = {h.shpLinks1, h.shpLinks2, h.shpLinks3, h.shpLinks4, h.shpLinks5, h.shpLinks6, h.shpSucheBuchstaben};
    z.rahmenFlächen = {h.fraNurBeiAusgewählt};
    // The qualified two-argument call is the settings-level overload. The function here only
    // gathers the targets.
    DesignAnwenden(p.einstellungen, z);
}
