/*
 * Fills and decorates the event lists shown in the event windows. A list is built once with column
 * titles and widths; each event then becomes one row, whose cells come from EreignisZelle by
 * column title and whose icon comes from EreignisBild. Icons are small rounded tiles drawn at
 * runtime rather than loaded from files, in three sizes so Qt can pick one per view. The category
 * numbers 1, 2, 4 and 8 match those in KategorieListe.
 */
#include "EreignisListe.h"

#include "common/Hilfen.h"
#include "common/Programm.h"
#include "events/Termine.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTreeWidget>

namespace {

// Eine kleine runde Kachel mit einem Zeichen darauf.
QIcon Kachel(QChar zeichen, const QColor& farbe)
{
    // All three pixmaps go into one QIcon. Qt picks the closest size, so the same tile looks sharp
    // at 16, 24 and 32 pixels.
    QIcon symbol;
    for (int g : {16, 24, 32}) {
        QPixmap bild(g, g);
        bild.fill(Qt::transparent);
        QPainter maler(&bild);
        maler.setRenderHint(QPainter::Antialiasing);
        maler.setPen(farbe.darker(140));
        maler.setBrush(farbe);
        // The half-pixel inset keeps the antialiased border inside the pixmap. The corner radius
        // is a quarter of the size, for example 6 at 24 pixels.
        maler.drawRoundedRect(QRectF(0.5, 0.5, g - 1, g - 1), g / 4.0, g / 4.0);
        QFont schrift = maler.font();
        schrift.setBold(true);
        // The glyph takes two thirds of the tile height, for example 16 pixels on a 24-pixel tile,
        // and is drawn white over the coloured fill.
        schrift.setPixelSize(g * 2 / 3);
        maler.setFont(schrift);
        maler.setPen(Qt::white);
        maler.drawText(QRectF(0, 0, g, g), Qt::AlignCenter, QString(zeichen));
        symbol.addPixmap(bild);
    }
    return symbol;
}

}  // namespace

QTreeWidget* EreignisListeBauen(QWidget* eltern, const QStringList& spalten)
{
    auto* liste = new QTreeWidget(eltern);
    liste->setColumnCount(int(spalten.size()));
    liste->setHeaderLabels(spalten);
    liste->setRootIsDecorated(false);
    liste->setUniformRowHeights(true);
    liste->setAllColumnsShowFocus(true);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column does not stretch, so every column keeps the width set below and a wide
    // window leaves free space on the right instead.
    liste->header()->setStretchLastSection(false);
    // Zeiten ganz lesbar; Texte bekommen etwas mehr Platz als eine Zeit.
    const int zeit = liste->fontMetrics().horizontalAdvance(QStringLiteral("88.88.8888 88:88:88")) + 18;
    for (int i = 0; i < liste->columnCount(); ++i) {
        const QString titel = spalten[i];
        // Only these three titles hold a full date and time. With EreignisSpalten the description
        // column is index 0 and gets the time width plus 30 pixels. Every other text column gets
        // the time width minus 10.
        const bool istZeit = titel == u"Termin" || titel == u"Erinnern" || titel == u"Angelegt am";
        liste->setColumnWidth(i, istZeit ? zeit : i == 0 ? zeit + 30 : zeit - 10);
    }
    return liste;
}

void EreignisZeileSchreiben(QTreeWidget* liste, const EreignisEintrag& e, const QDateTime& jetzt)
{
    auto* zeile = new QTreeWidgetItem(liste);
    // The icon depends on the current time, so the same event can show the other tile once its
    // time has passed.
    zeile->setIcon(0, EreignisZeilenBild(EreignisBild(e, jetzt)));
    const QTreeWidgetItem* kopf = liste->headerItem();
    // Cells are matched by header text, not by position, so a list with fewer or reordered columns
    // still gets the right values. A title EreignisZelle does not know leaves its cell empty.
    for (int c = 0; c < liste->columnCount(); ++c)
        if (const std::optional<QString> text = EreignisZelle(e, kopf->text(c)))
            zeile->setText(c, *text);
}

bool EreignisListeFüllen(Programm& p, QTreeWidget* liste, QLabel* beschriftung)
{
    // The list is cleared first so a refill does not duplicate rows. With no events the list stays
    // empty and the label shows a count of 0.
    liste->clear();
    beschriftung->setText(EreignisAnzahlText(p.ereignisse.EreignisAnzahl));
    // A single timestamp is taken for all rows, so every icon is judged against the same moment.
    const QDateTime jetzt = JetztDatum(p.uhr);
    // Events are numbered from 1 up to the count. Element 0 is never shown.
    for (qint32 i = 1; i <= p.ereignisse.EreignisAnzahl; ++i)
        EreignisZeileSchreiben(liste, p.ereignisse.Ereignisse[i], jetzt);
    return true;
}

QIcon EreignisZeilenBild(int nummer)
{
    // Image 1 gives a grey tile. Any other number gives the blue tile.
    return nummer == 1 ? Kachel(QChar(0x2713), QColor(150, 150, 150)) : Kachel(QChar(0x25F7), QColor(40, 110, 200));
}

QIcon KategorieBild(int nummer)
{
    switch (nummer) {
    case 1: return Kachel(u'T', QColor(40, 110, 200));
    case 2: return Kachel(u'V', QColor(200, 110, 30));
    case 4: return Kachel(u'!', QColor(200, 60, 60));
    case 8: return Kachel(u'L', QColor(60, 140, 90));
    // A number outside 1, 2, 4 and 8 gives an empty icon, so the combo entry shows text only.
    default: return {};
    }
}
