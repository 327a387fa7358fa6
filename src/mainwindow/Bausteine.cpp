/*
 * Provides small window building blocks. LinkLabel forwards a left-button release inside the label
 * and hover enter/leave to optional callbacks, always passing the event on to QLabel. Flaeche
 * paints a mouse-transparent rectangle or rounded rectangle in its colour, or in the palette's
 * window colour while that colour is invalid. SymbolFür looks up a key in a fixed table and
 * returns the desktop theme icon with drawn letter tiles as fallback. ProgrammSymbol draws its own
 * icon at five sizes. FarbeAlsQColor turns a colour number into RGB or a palette colour.
 */
#include "Bausteine.h"

#include "settings/DesignFarbe.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

LinkLabel::LinkLabel(const QString& text, QWidget* eltern, bool verweis) : QLabel(text, eltern)
{
    // Texte können aus Dateien stammen: nie als HTML lesen.
    setTextFormat(Qt::PlainText);
    if (verweis) {
        Tag = QStringLiteral("htmstyle");
        setCursor(Qt::PointingHandCursor);
    }
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // Releasing elsewhere after pressing on the label cancels the click, because the pointer must
    // still be inside rect(). Non-left buttons never trigger it either.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && beiKlick)
        beiKlick();
    QLabel::mouseReleaseEvent(e);
}

void LinkLabel::enterEvent(QEnterEvent* e)
{
    if (beiSchweben)
        beiSchweben(this);
    QLabel::enterEvent(e);
}

void LinkLabel::leaveEvent(QEvent* e)
{
    if (beiSchweben)
        beiSchweben(nullptr);
    QLabel::leaveEvent(e);
}

Flaeche::Flaeche(QWidget* eltern, bool abgerundet) : QWidget(eltern), abgerundet_(abgerundet)
{
    // Transparent to the mouse, so clicks reach whatever lies under the surface.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Flaeche::füllen(const QColor& neu)
{
    // Skips the repaint when the colour is unchanged.
    if (neu != farbe) {
        farbe = neu;
        update();
    }
}

void Flaeche::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(Qt::NoPen);
    // A default-constructed QColor is invalid, so an unfilled surface shows the palette's Window
    // colour.
    maler.setBrush(farbe.isValid() ? farbe : palette().color(QPalette::Window));
    if (abgerundet_)
        maler.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    else
        maler.drawRect(rect());
}

namespace {

struct Zeichen {
    const char* thema;
    QChar buchstabe;
    QColor farbe;
};

Zeichen ZeichenFür(const QString& s)
{
    // Built once on first call. Keys are matched exactly, so case or spelling differences fall to
    // the default.
    static const QHash<QString, Zeichen> tabelle{
        {QStringLiteral("cd"), {"media-optical", u'C', QColor(90, 90, 160)}},
        {QStringLiteral("qualität2"), {"starred", u'★', QColor(220, 160, 0)}},
        {QStringLiteral("qualität1"), {"non-starred", u'☆', QColor(150, 150, 150)}},
        {QStringLiteral("beenden"), {"application-exit", u'×', QColor(190, 40, 40)}},
        {QStringLiteral("abspielen"), {"media-playback-start", u'▶', QColor(40, 140, 60)}},
        {QStringLiteral("hinzufügen"), {"list-add", u'+', QColor(40, 120, 200)}},
        {QStringLiteral("export"), {"document-export", u'E', QColor(120, 80, 160)}},
        {QStringLiteral("infos"), {"dialog-information", u'i', QColor(40, 100, 200)}},
        {QStringLiteral("internet"), {"applications-internet", u'@', QColor(30, 130, 170)}},
        {QStringLiteral("ausführen"), {"system-run", u'»', QColor(200, 110, 30)}},
        {QStringLiteral("kopieren"), {"edit-copy", u'K', QColor(60, 120, 160)}},
        {QStringLiteral("löschen"), {"edit-delete", u'−', QColor(190, 40, 40)}},
        {QStringLiteral("suche"), {"edit-find", u'?', QColor(70, 110, 170)}},
        {QStringLiteral("programm"), {"go-home", u'T', QColor(40, 90, 170)}},
        {QStringLiteral("öffnen"), {"document-open", u'Ö', QColor(200, 150, 40)}},
        {QStringLiteral("optionen"), {"preferences-system", u'O', QColor(100, 100, 100)}},
        {QStringLiteral("indexfelder"), {"document-properties", u'F', QColor(80, 130, 90)}},
        {QStringLiteral("ereignis"), {"appointment-new", u'!', QColor(200, 80, 40)}},
        {QStringLiteral("zwischenablage"), {"edit-paste", u'Z', QColor(120, 100, 70)}},
        {QStringLiteral("umbenennen"), {"edit-rename", u'R', QColor(60, 140, 140)}},
        {QStringLiteral("auswählen"), {"edit-select-all", u'A', QColor(90, 90, 180)}},
    };
    // Unknown keys get an empty theme name and a grey bullet. The empty name makes SymbolFür skip
    // the theme lookup.
    return tabelle.value(s, Zeichen{"", u'•', QColor(120, 120, 120)});
}

QPixmap Kachel(QChar buchstabe, const QColor& farbe, int größe)
{
    QPixmap bild(größe, größe);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(farbe.darker(140));
    maler.setBrush(farbe);
    // Corner radius and letter size scale with the tile. At 24 px the radius is 4.8 and the font
    // is 24*2/3 = 16 px.
    maler.drawRoundedRect(QRectF(0.5, 0.5, größe - 1, größe - 1), größe / 5.0, größe / 5.0);
    QFont schrift = maler.font();
    schrift.setBold(true);
    schrift.setPixelSize(größe * 2 / 3);
    maler.setFont(schrift);
    maler.setPen(Qt::white);
    maler.drawText(QRect(0, 0, größe, größe), Qt::AlignCenter, QString(buchstabe));
    return bild;
}

}  // namespace

QIcon SymbolFür(const QString& schlüssel)
{
    const Zeichen z = ZeichenFür(schlüssel);
    QIcon gezeichnet;
    // Three sizes are added so QIcon can pick the nearest one instead of scaling a single bitmap.
    for (int g : {16, 24, 32})
        gezeichnet.addPixmap(Kachel(z.buchstabe, z.farbe, g));
    // QIcon::fromTheme returns the drawn icon when the current theme has no entry for the name.
    return z.thema[0] ? QIcon::fromTheme(QString::fromLatin1(z.thema), gezeichnet) : gezeichnet;
}

QIcon ProgrammSymbol()
{
    QIcon symbol;
    for (int g : {16, 22, 32, 48, 64}) {
        QPixmap bild(g, g);
        bild.fill(Qt::transparent);
        QPainter maler(&bild);
        maler.setRenderHint(QPainter::Antialiasing);
        QLinearGradient verlauf(0, 0, 0, g);
        verlauf.setColorAt(0, QColor(70, 130, 210));
        verlauf.setColorAt(1, QColor(25, 70, 150));
        maler.setBrush(verlauf);
        maler.setPen(QColor(20, 50, 110));
        maler.drawRoundedRect(QRectF(0.5, 0.5, g - 1, g - 1), g / 5.0, g / 5.0);
        // eine Note auf einer Karteikarte
        maler.setPen(Qt::NoPen);
        maler.setBrush(Qt::white);
        // All shapes use fractions of g, so every size keeps the same layout. At g = 32 the left
        // stem starts at x 13.44 and is 2.24 px wide.
        maler.drawEllipse(QRectF(g * 0.22, g * 0.58, g * 0.26, g * 0.2));
        maler.drawRect(QRectF(g * 0.42, g * 0.2, g * 0.07, g * 0.48));
        maler.drawRect(QRectF(g * 0.42, g * 0.2, g * 0.32, g * 0.08));
        maler.drawEllipse(QRectF(g * 0.52, g * 0.52, g * 0.26, g * 0.2));
        maler.drawRect(QRectF(g * 0.68, g * 0.2, g * 0.07, g * 0.42));
        symbol.addPixmap(bild);
    }
    return symbol;
}

QColor FarbeAlsQColor(quint32 nummer)
{
    // FarbeZerlegen decides whether the number is a plain RGB value or a system colour index.
    const FarbeRgb f = FarbeZerlegen(nummer);
    if (!f.system)
        return QColor(f.rot, f.grün, f.blau);
    // Systemfarben nach ihrem Index auf die Palette des Desktops abbilden.
    const QPalette pal = QApplication::palette();
    switch (f.systemIndex) {
    case 5: return pal.color(QPalette::Base);          // Fensterhintergrund
    case 8: return pal.color(QPalette::Text);          // Fenstertext
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);        // Knopfoberfläche
    case 16: return pal.color(QPalette::Dark);
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 24: return pal.color(QPalette::ToolTipBase);
    // Any index not listed above falls back to the window text colour.
    default: return pal.color(QPalette::WindowText);
    }
}
