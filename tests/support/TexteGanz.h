#pragma once
// Prüft ein Fenster auf abgeschnittene und zu kleine Texte: jede sichtbare
// Beschriftung ist so hoch, wie ihre Schrift (umbrochen: ihr Text bei ihrer
// Breite) es braucht, liegt ganz in jedem ihrer Eltern, und ihre Schrift ist
// groß genug: mindestens 10 Pixel Schriftgröße (7,5 Punkt bei 96 dpi), so dass
// ein Großbuchstabe mindestens 7 Pixel hoch steht. Die Antwort nennt jede
// Verletzung; leer = in Ordnung.
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QWidget>

inline QStringList TexteNichtGanz(QWidget* fenster, double mindestPixel = 10)
{
    QStringList fehler;
    for (QLabel* l : fenster->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(fenster) || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        const QString name = (l->objectName().isEmpty() ? QStringLiteral("QLabel") : l->objectName())
            + QStringLiteral(" '") + l->text().left(30) + QLatin1Char('\'');
        const QFontMetrics fm(l->font());
        const int zeilen = l->text().count(QLatin1Char('\n')) + 1;
        const int nötig = l->wordWrap() ? l->heightForWidth(l->width()) : zeilen * fm.height();
        if (l->height() < nötig)
            fehler << name + QStringLiteral(": %1 px hoch, braucht %2").arg(l->height()).arg(nötig);
        const double pixel = l->font().pixelSize() > 0 ? l->font().pixelSize()
                                                        : l->font().pointSizeF() * l->logicalDpiY() / 72.0;
        if (pixel < mindestPixel)
            fehler << name + QStringLiteral(": Schrift %1 px").arg(pixel, 0, 'f', 1);
        // Ganz in jedem Elternteil bis zum Fenster.
        QRect r = l->rect();
        QWidget* w = l;
        while (w != fenster && w->parentWidget()) {
            r.translate(w->pos());
            w = w->parentWidget();
            if (!w->rect().contains(QRect(r.left(), r.top(), 1, r.height()))) {
                fehler << name + QStringLiteral(": ragt aus ") + w->objectName() + QLatin1Char(' ')
                        + QString::fromLatin1(w->metaObject()->className());
                break;
            }
        }
    }
    return fehler;
}
