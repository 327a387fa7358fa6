#include "Design.h"

#include "common/DesignFarbe.h"
#include "common/Programm.h"
#include "widgets/Bausteine.h"
#include "widgets/frmFortschritt.h"
#include "mainwindow/frmInfo.h"
#include "mainwindow/frmMain.h"

#include <QComboBox>
#include <QListWidget>
#include <QTableView>
#include <QTreeWidget>

namespace {

void Farbe(QWidget* w, QPalette::ColorRole rolle, quint32 nummer)
{
    if (!w)
        return;
    QPalette pal = w->palette();
    pal.setColor(rolle, FarbeAlsQColor(nummer));
    w->setPalette(pal);
}

void Verweisstil(const EinstellungenZustand& e, QLabel* l, const QCursor& cursor)
{
    if (!l)
        return;
    Farbe(l, QPalette::WindowText, quint32(e.lngEinstellungenFarbeFunktionen));
    QFont f = l->font();
    f.setUnderline(e.intEinstellungenFunktionenUnterstreichen != 0);
    l->setFont(f);
    l->setCursor(cursor);
}

}  // namespace

void DesignAnwenden(Programm& p, frmMain& h, frmFortschritt* fortschritt)
{
    const auto& e = p.einstellungen;
    // 1: jede Verweis-Beschriftung des Hauptfensters
    // LinkLabel trägt kein Q_OBJECT: findChildren kennt nur QLabel, die Art prüft dynamic_cast.
    for (QLabel* q : h.fläche->findChildren<QLabel*>())
        if (auto* l = dynamic_cast<LinkLabel*>(q); l && l->Tag == QLatin1String("htmstyle"))
            Verweisstil(e, l, h.verweisCursor);
    h.imgBildXP1->setCursor(h.verweisCursor);
    h.imgBildXP2->setCursor(h.verweisCursor);
    // 3, 4: Info- und Fortschrittsfenster
    if (h.info)
        for (QLabel* l : {static_cast<QLabel*>(h.info->lblWebsite), static_cast<QLabel*>(h.info->lblInfodatei),
                          static_cast<QLabel*>(h.info->lblBedingungenAnzeigen),
                          static_cast<QLabel*>(h.info->lblBedingungenAnzeigenText)})
            Verweisstil(e, l, h.verweisCursor);
    if (fortschritt)
        Verweisstil(e, fortschritt->lblWebsite, h.verweisCursor);
    // 8: Hintergründe
    for (QWidget* w : {static_cast<QWidget*>(h.fläche), static_cast<QWidget*>(h.fraKnöpfeLinks),
                       static_cast<QWidget*>(h.fraLinks1), static_cast<QWidget*>(h.fraLinks2),
                       static_cast<QWidget*>(h.fraLinks3), static_cast<QWidget*>(h.fraLinks4),
                       static_cast<QWidget*>(h.fraLinks5), static_cast<QWidget*>(h.fraLinks6),
                       static_cast<QWidget*>(h.fraSucheBuchstaben)})
        Farbe(w, QPalette::Window, quint32(e.lngEinstellungenFarbeFunktionenHintergrund));
    // 9-11: Listen
    for (QWidget* w : {static_cast<QWidget*>(h.lstSongs), static_cast<QWidget*>(h.txtSongname),
                       static_cast<QWidget*>(h.cboSuche), static_cast<QWidget*>(h.lstSuchVorschläge)}) {
        Farbe(w, QPalette::Text, quint32(e.lngEinstellungenFarbeListen));
        Farbe(w, QPalette::Base, quint32(e.lngEinstellungenFarbeListenHintergrund));
    }
    Farbe(h.fraSuchVorschläge, QPalette::Window, quint32(e.lngEinstellungenFarbeListenHintergrund));
    // 12: Schrift der Ergebnisliste
    QFont schrift = h.lstSongs->font();
    if (!e.strEinstellungenListeFont.isEmpty())
        schrift.setFamily(e.strEinstellungenListeFont);
    schrift.setBold(SchriftStilAn(e.intEinstellungenListeFontBold));
    schrift.setItalic(SchriftStilAn(e.intEinstellungenListeFontItalic));
    schrift.setUnderline(SchriftStilAn(e.intEinstellungenListeFontUnderline));
    schrift.setStrikeOut(SchriftStilAn(e.intEinstellungenListeFontStrikeThrough));
    if (e.lngEinstellungenListeFontSize > 0)
        schrift.setPointSize(e.lngEinstellungenListeFontSize);
    h.lstSongs->setFont(schrift);
    // 13: Beschreibung neu
    h.AuswahlAnzeigen();
    // 14-16: Beschriftungen
    for (QLabel* l : {h.lblWinampSteuerungBalance, h.lblWinampSteuerungPosition, h.lblWinampSteuerungVolumen,
                      h.lblDateiAnzahl})
        Farbe(l, QPalette::WindowText, quint32(e.lngEinstellungenFarbeBeschreibungen));
    Farbe(h.lblSuchVorschlägeÜberschrift, QPalette::WindowText, quint32(e.lngEinstellungenFarbeFunktionen));
    for (QLabel* l : {h.lblSucheÜberschrift, h.lblAktionenÜberschrift}) {
        l->setStyleSheet(QString());
        Farbe(l, QPalette::WindowText, quint32(e.lngEinstellungenFarbeÜberschrift));
    }
    // 17-19: Flächen
    h.shpAktionenÜberschrift->füllen(FarbeAlsQColor(quint32(e.lngEinstellungenFarbeÜberschriftHintergrund)));
    h.shpSucheÜberschrift->füllen(FarbeAlsQColor(quint32(e.lngEinstellungenFarbeÜberschriftHintergrund)));
    for (Flaeche* f : {h.shpLinks1, h.shpLinks2, h.shpLinks3, h.shpLinks4, h.shpLinks5, h.shpLinks6,
                       h.shpSucheBuchstaben})
        f->füllen(FarbeAlsQColor(quint32(e.lngEinstellungenFarbeRahmen)));
    Farbe(h.fraNurBeiAusgewählt, QPalette::Window, quint32(e.lngEinstellungenFarbeRahmen));
}
