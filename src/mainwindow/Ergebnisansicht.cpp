/*
 * Implements the Qt side of the result list. SymbolBildliste and SymbolDelegate share one icon
 * list by reference: the first appends icons found by file type, and the second draws the icon
 * whose 1-based number the model gives for a cell. SpaltenAufAnsicht and SpaltenVonAnsicht copy
 * column widths (twips in the model, pixels in the header), visibility and order in both
 * directions. ErgebnisTabelle turns key and mouse events into Windows-style codes and button
 * callbacks, starts drags of its own data, and checks file URLs that are dropped on it before
 * handing them on.
 */
#include "Ergebnisansicht.h"

#include "Hauptfenster.h"
#include "search/Ergebnisliste.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QStyle>
#include <QTableView>

bool SymbolBildliste::SymbolHinzufügen(const QString& pfad, const QString&)
{
    static const QMimeDatabase datenbank;
    const QMimeType typ = datenbank.mimeTypeForFile(pfad, QMimeDatabase::MatchExtension);
    QIcon symbol = QIcon::fromTheme(typ.iconName());
    // The type's own theme icon is tried first, then the generic icon of its family. Returning
    // false means nothing was appended and the list size is unchanged.
    if (symbol.isNull())
        symbol = QIcon::fromTheme(typ.genericIconName());
    if (symbol.isNull())
        return false;
    bilder_.append(symbol);
    return true;
}

bool SymbolBildliste::StandardsymbolHinzufügen(const QString&)
{
    // The extension is not used here; every call appends the style's generic file icon.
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
    // Model numbers are 1-based: number 1 draws bilder_[0]. A value of 0, a negative value or one
    // past the end of the list leaves the cell without a decoration.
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
    // Only columns that exist in both the model and the header are touched. A width that converts
    // to 0 pixels or less hides the section instead of resizing it.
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
    // Column indices are sorted by stored position, stably, so equal positions keep their logical
    // order. Example: positions {3,1,2} give the order [1,2,0]. visualIndex is read again for each
    // move, because every move shifts the other sections.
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
        // A hidden section counts as 0 pixels, and SpaltenAufAnsicht turns 0 back into hidden.
        // Twips are rewritten only when the pixels differ from what the stored twips give, so
        // rounding does not drift: 1000 twips at 96 dpi show as 67 px, which would otherwise come
        // back as 1005.
        const int pixel = kopf->isSectionHidden(c) ? 0 : kopf->sectionSize(c);
        if (pixel != TwipsZuPixel(qint32(s.breite), dpi))
            s.breite = PixelZuTwips(pixel, dpi);
        // The stored position is 1-based, the visual index plus one.
        s.position = kopf->visualIndex(c) + 1;
    }
}

int Tastencode(const QKeyEvent& e)
{
    const int k = e.key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;  // Buchstaben und Ziffern tragen dieselben Codes
    // Keys outside this list map to 0, and the callback still receives them.
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int Umschaltbits(Qt::KeyboardModifiers m)
{
    // Modifiers combine as bits: Ctrl+Shift gives 3, Alt+Ctrl gives 6.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

void ErgebnisTabelle::keyPressEvent(QKeyEvent* e)
{
    // When the callback reports a key as handled, the base view never sees it, so Return or Delete
    // do not also move the current row. Otherwise normal navigation runs.
    if (beiTaste && beiTaste(Tastencode(*e), Umschaltbits(e->modifiers())))
        return e->accept();
    QTableView::keyPressEvent(e);
}

void ErgebnisTabelle::keyReleaseEvent(QKeyEvent* e)
{
    // The base class processes the release first, and only then is the callback told.
    QTableView::keyReleaseEvent(e);
    if (beiTasteLos)
        beiTasteLos();
}

void ErgebnisTabelle::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The base class handles the double click before the callback runs, and only the left button
    // triggers it.
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && beiDoppelklick)
        beiDoppelklick();
}

void ErgebnisTabelle::mousePressEvent(QMouseEvent* e)
{
    // Records the press point so mouseMoveEvent can measure the drag distance. The flag is cleared
    // on release and when a drag starts, so one press starts at most one drag.
    gedrückt_ = true;
    druckPunkt_ = e->position().toPoint();
    QTableView::mousePressEvent(e);
}

void ErgebnisTabelle::mouseMoveEvent(QMouseEvent* e)
{
    if (beiMausBewegung)
        beiMausBewegung();
    // Genau die linke oder genau die rechte Taste zieht die Auswahl heraus.
    const Qt::MouseButtons k = e->buttons();
    // A drag needs a pending press, exactly one of the left or right buttons held, a data source,
    // and a movement of at least the platform's drag distance (Manhattan length). If ziehDaten
    // returns nullptr, the move falls through to normal handling, and no drag is tried again until
    // the next press.
    if (gedrückt_ && (k == Qt::LeftButton || k == Qt::RightButton) && ziehDaten
        && (e->position().toPoint() - druckPunkt_).manhattanLength() >= QApplication::startDragDistance()) {
        gedrückt_ = false;
        if (QMimeData* daten = ziehDaten()) {
            auto* ziehen = new QDrag(this);
            ziehen->setMimeData(daten);
            // exec offers only copying, and returns when the drag is over.
            ziehen->exec(Qt::CopyAction, Qt::CopyAction);
            return;
        }
    }
    QTableView::mouseMoveEvent(e);
}

void ErgebnisTabelle::mouseReleaseEvent(QMouseEvent* e)
{
    gedrückt_ = false;
    QTableView::mouseReleaseEvent(e);
    if (beiMausLos)
        beiMausLos(e->button());
}

void ErgebnisTabelle::dragEnterEvent(QDragEnterEvent* e)
{
    // Enter accepts any data that carries URLs. The finer check with ablegenVerweigern runs on
    // move and drop, so the cursor can still change to refused.
    if (e->mimeData() && e->mimeData()->hasUrls())
        e->acceptProposedAction();
    else
        e->ignore();
}

void ErgebnisTabelle::dragMoveEvent(QDragMoveEvent* e)
{
    const QMimeData* daten = e->mimeData();
    if (!daten || !daten->hasUrls() || (ablegenVerweigern && ablegenVerweigern(*daten)))
        e->ignore();
    else
        e->acceptProposedAction();
}

void ErgebnisTabelle::dropEvent(QDropEvent* e)
{
    const QMimeData* daten = e->mimeData();
    if (!daten || !daten->hasUrls() || (ablegenVerweigern && ablegenVerweigern(*daten))) {
        e->ignore();
        return;
    }
    // The drop is accepted before beiAblegen runs.
    e->acceptProposedAction();
    if (beiAblegen)
        beiAblegen(*daten);
}
