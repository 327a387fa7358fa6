#include "Ergebnisansicht.h"

#include "Hauptfenster.h"
#include "search/Ergebnisliste.h"

#include <QApplication>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QStyle>
#include <QTableView>

bool SymbolBildliste::SymbolHinzufügen(const QString& pfad, const QString&)
{
    static const QMimeDatabase datenbank;
    const QMimeType typ = datenbank.mimeTypeForFile(pfad, QMimeDatabase::MatchExtension);
    QIcon symbol = QIcon::fromTheme(typ.iconName());
    if (symbol.isNull())
        symbol = QIcon::fromTheme(typ.genericIconName());
    if (symbol.isNull())
        return false;
    bilder_.append(symbol);
    return true;
}

bool SymbolBildliste::StandardsymbolHinzufügen(const QString&)
{
    const QIcon symbol = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    if (symbol.isNull())
        return false;
    bilder_.append(symbol);
    return true;
}

void SymbolDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant bild = index.data(ErgebnisListe::SymbolRolle);
    if (!bild.isValid())
        return;
    const int nummer = bild.toInt();
    if (nummer >= 1 && nummer <= bilder_.size()) {
        option->icon = bilder_[nummer - 1];
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(16, 16);
    }
}

void SpaltenAufAnsicht(QTableView* ansicht, const SpaltenAnsicht& a, double dpi)
{
    QHeaderView* kopf = ansicht->horizontalHeader();
    kopf->setVisible(a.titelSichtbar);
    ansicht->setShowGrid(a.gitter);
    for (int c = 0; c < a.spalten.size() && c < kopf->count(); ++c) {
        const int pixel = TwipsZuPixel(qint32(a.spalten[c].breite), dpi);
        kopf->setSectionHidden(c, pixel <= 0);
        if (pixel > 0)
            kopf->resizeSection(c, pixel);
    }
    // Anzeigereihenfolge nach Position.
    QList<int> reihe;
    for (int c = 0; c < a.spalten.size() && c < kopf->count(); ++c)
        reihe << c;
    std::stable_sort(reihe.begin(), reihe.end(),
                     [&](int x, int y) { return a.spalten[x].position < a.spalten[y].position; });
    for (int v = 0; v < reihe.size(); ++v)
        kopf->moveSection(kopf->visualIndex(reihe[v]), v);
}

void SpaltenVonAnsicht(const QTableView* ansicht, SpaltenAnsicht& a, double dpi)
{
    const QHeaderView* kopf = ansicht->horizontalHeader();
    a.titelSichtbar = !kopf->isHidden();
    a.gitter = ansicht->showGrid();
    for (int c = 0; c < a.spalten.size() && c < kopf->count(); ++c) {
        ErgebnisSpalte& s = a.spalten[c];
        const int pixel = kopf->isSectionHidden(c) ? 0 : kopf->sectionSize(c);
        if (pixel != TwipsZuPixel(qint32(s.breite), dpi))
            s.breite = PixelZuTwips(pixel, dpi);
        s.position = kopf->visualIndex(c) + 1;
    }
}
