#include "Design.h"

#include "common/DesignFarbe.h"
#include "common/Einstellungen.h"
#include "widgets/Bausteine.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionFrame>

namespace {

// Eine Auswahlliste ohne freien Text zeichnet der Stil als Knopf, dessen
// Fläche er aus der Knopffarbe aufhellt und verläuft: in den Farben der
// Listen stünde sie dann heller als die Listen daneben. Ihr Feld wird hier
// gezeichnet wie das eines Eingabefelds, im Grund der Liste (Base).
class Listenfeldstil : public QProxyStyle {
public:
    Listenfeldstil() : QProxyStyle(QApplication::style()->name()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelButtonCommand && qobject_cast<const QComboBox*>(widget)) {
            QStyleOptionFrame feld;
            static_cast<QStyleOption&>(feld) = *option;
            feld.lineWidth = pixelMetric(PM_DefaultFrameWidth, option, widget);
            feld.midLineWidth = 0;
            feld.state |= State_Sunken;
            QProxyStyle::drawPrimitive(PE_PanelLineEdit, &feld, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// Einer für alle Auswahllisten; er lebt mit dem Programm.
QStyle* ListenfeldStil()
{
    static QPointer<Listenfeldstil> stil;
    if (!stil) {
        stil = new Listenfeldstil;
        stil->setParent(qApp);
    }
    return stil;
}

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
        // Eine Auswahlliste ohne freien Text schreibt ihren Eintrag und ihren
        // Pfeil in der Knopfschrift; ihr Feld zeichnet der Listenfeldstil im Grund.
        if (auto* box = qobject_cast<QComboBox*>(w); box && !box->isEditable()) {
            Farbe(w, QPalette::ButtonText, quint32(e.lngEinstellungenFarbeListen));
            Farbe(w, QPalette::Button, quint32(e.lngEinstellungenFarbeListenHintergrund));
            if (box->style() != ListenfeldStil())
                box->setStyle(ListenfeldStil());
        }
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
