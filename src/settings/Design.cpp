#include "Design.h"

#include "common/DesignFarbe.h"
#include "common/Einstellungen.h"
#include "widgets/Bausteine.h"

#include <QColor>
#include <QLabel>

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

void DesignAnwenden(const EinstellungenZustand& e, const DesignZiele& z)
{
    for (QLabel* l : z.verweise)
        Verweisstil(e, l, z.verweisCursor);
    for (QWidget* w : z.nurVerweisCursor)
        w->setCursor(z.verweisCursor);
    for (QWidget* w : z.hintergründe)
        Farbe(w, QPalette::Window, quint32(e.lngEinstellungenFarbeFunktionenHintergrund));
    for (QWidget* w : z.listen) {
        Farbe(w, QPalette::Text, quint32(e.lngEinstellungenFarbeListen));
        Farbe(w, QPalette::Base, quint32(e.lngEinstellungenFarbeListenHintergrund));
    }
    // Die Suchfelder liegen auf der Fläche der Bereiche (Rahmenfarbe). Der Stil
    // zeichnet ihren Rahmen etwas dunkler als ihren Fenstergrund, den sie vom
    // Bereich erben; auf dunkler Fläche verschwände er darin (im Profil "Nacht"
    // mit dem ganzen leeren Feld). Dort bekommen die Felder einen Fenstergrund
    // halb zwischen Fläche und Listentext.
    const QColor fläche = FarbeAlsQColor(quint32(e.lngEinstellungenFarbeRahmen));
    const QColor text = FarbeAlsQColor(quint32(e.lngEinstellungenFarbeListen));
    const QColor fenster = fläche.lightness() < 128
        ? QColor((fläche.red() + text.red()) / 2, (fläche.green() + text.green()) / 2, (fläche.blue() + text.blue()) / 2)
        : FarbeAlsQColor(quint32(e.lngEinstellungenFarbeFunktionenHintergrund));
    for (QWidget* w : z.suchfelder) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, fenster);
        w->setPalette(pal);
    }
    for (QWidget* w : z.listenFlächen)
        Farbe(w, QPalette::Window, quint32(e.lngEinstellungenFarbeListenHintergrund));
    if (z.ergebnisliste) {
        QFont schrift = z.ergebnisliste->font();
        if (!e.strEinstellungenListeFont.isEmpty())
            schrift.setFamily(e.strEinstellungenListeFont);
        schrift.setBold(SchriftStilAn(e.intEinstellungenListeFontBold));
        schrift.setItalic(SchriftStilAn(e.intEinstellungenListeFontItalic));
        schrift.setUnderline(SchriftStilAn(e.intEinstellungenListeFontUnderline));
        schrift.setStrikeOut(SchriftStilAn(e.intEinstellungenListeFontStrikeThrough));
        if (e.lngEinstellungenListeFontSize > 0)
            schrift.setPointSize(e.lngEinstellungenListeFontSize);
        z.ergebnisliste->setFont(schrift);
    }
    if (z.auswahlAnzeigen)
        z.auswahlAnzeigen();
    for (QLabel* l : z.beschreibungen)
        Farbe(l, QPalette::WindowText, quint32(e.lngEinstellungenFarbeBeschreibungen));
    for (QLabel* l : z.funktionsÜberschriften)
        Farbe(l, QPalette::WindowText, quint32(e.lngEinstellungenFarbeFunktionen));
    for (QLabel* l : z.überschriften) {
        l->setStyleSheet(QString());
        Farbe(l, QPalette::WindowText, quint32(e.lngEinstellungenFarbeÜberschrift));
    }
    for (Flaeche* f : z.überschriftFlächen)
        f->füllen(FarbeAlsQColor(quint32(e.lngEinstellungenFarbeÜberschriftHintergrund)));
    for (Flaeche* f : z.rahmen)
        f->füllen(FarbeAlsQColor(quint32(e.lngEinstellungenFarbeRahmen)));
    for (QWidget* w : z.rahmenFlächen)
        Farbe(w, QPalette::Window, quint32(e.lngEinstellungenFarbeRahmen));
}
