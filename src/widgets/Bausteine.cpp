/*
 * Provides small widget building blocks for the dialogs. LinkLabel is a plain-text label that
 * reports clicks and hovering through callbacks and can be locked grey for good. The fitting
 * helpers shrink the label fonts of a row in quarter-point steps until the row fits, and keep the
 * design size, the fitted size and a key of the last request as dynamic properties on each label,
 * so repeated layout passes skip work. RasterVerteilen sizes and places labels in a grid, Flaeche
 * paints plain or rounded panels, and the icon and dialog helpers draw fallback tiles and apply
 * colours from FarbeAlsQColor.
 */
#include "Bausteine.h"

#include "common/DesignFarbe.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// When verweis is set, the label gets the Tag "htmstyle" and a pointing-hand cursor.
LinkLabel::LinkLabel(const QString& text, QWidget* eltern, bool verweis) : QLabel(text, eltern)
{
    // Texte können aus Dateien stammen: nie als HTML lesen.
    setTextFormat(Qt::PlainText);
    if (verweis) {
        Tag = QStringLiteral("htmstyle");
        setCursor(Qt::PointingHandCursor);
    }
}

// Locks the label: grau_ is never cleared in this code, so the tooltip, the disabled state, the
// arrow cursor and the grey are kept from then on.
void LinkLabel::Sperren(const QString& hinweis)
{
    grau_ = true;
    setToolTip(hinweis);
    setEnabled(false);
    setCursor(Qt::ArrowCursor);
    grauHalten();
}

void LinkLabel::grauHalten()
{
    // Die Farben der Verweise gelten für alle Zustände; gesperrt zählt hier das Grau.
    const QColor grau = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    // The early return matters: setPalette raises a PaletteChange, which event() answers by
    // calling this function again, and the loop ends only because the second call finds the grey
    // already set.
    if (palette().color(QPalette::Disabled, QPalette::WindowText) == grau)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::WindowText, grau);
    setPalette(pal);
}

bool LinkLabel::event(QEvent* e)
{
    // The base handler runs first, so a style's palette or cursor change has already landed before
    // the locked look is restored on top of it.
    const bool erledigt = QLabel::event(e);
    // Das Aussehen setzt Farbe und Zeiger aller Verweise neu; ein gesperrter bleibt grau und ohne Hand.
    if (grau_ && e->type() == QEvent::PaletteChange)
        grauHalten();
    else if (grau_ && e->type() == QEvent::CursorChange && cursor().shape() != Qt::ArrowCursor)
        setCursor(Qt::ArrowCursor);
    return erledigt;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // A click counts only when the left button is released inside the label, so pressing and
    // dragging off cancels it; beiKlick may be empty.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && beiKlick)
        beiKlick();
    QLabel::mouseReleaseEvent(e);
}

void LinkLabel::enterEvent(QEnterEvent* e)
{
    // Ein gesperrter Befehl soll nicht wie ein Verweis unter der Maus reagieren.
    if (beiSchweben)
        beiSchweben(grau_ ? nullptr : this);
    QLabel::enterEvent(e);
}

void LinkLabel::leaveEvent(QEvent* e)
{
    if (beiSchweben)
        beiSchweben(nullptr);
    QLabel::leaveEvent(e);
}

// --- Texte einpassen ----------------------------------------------------------

namespace {

// Entworfene und zuletzt eingepasste Größe stehen an der Beschriftung selbst;
// hat jemand die Schrift seither geändert, gilt seine Größe als neuer Entwurf.
constexpr const char* EntwurfEigenschaft = "tabulonEntwurfPunkte";
constexpr const char* EingepasstEigenschaft = "tabulonEingepasstPunkte";
// Was zuletzt eingepasst wurde: das Einpassen läuft bei jeder Anordnung und
// soll nur dann Schriften setzen, wenn sich Text, Schrift oder Platz änderten.
constexpr const char* ErgebnisEigenschaft = "tabulonEinpassung";
// Each step shrinks the font by 0.25 points; for example, a 9-point design at step 4 gives 8
// points.
constexpr qreal Stufe = 0.25;

// fest marks a pixel-sized font that is never changed; entwurf is the design size in points and
// unten the lowest size fitting may use.
struct Einpassung {
    QLabel* l = nullptr;
    bool fest = false;  // Pixelgröße: bleibt
    qreal entwurf = 0, unten = 0;
};

Einpassung Vorbereiten(QLabel* l, qreal mindestPunkte)
{
    Einpassung e;
    e.l = l;
    const qreal jetzt = l->font().pointSizeF();
    // pointSizeF is -1 for a font set in pixels, so such labels are marked fest and left alone.
    e.fest = !(jetzt > 0);
    if (e.fest)
        return e;
    const qreal entwurf = l->property(EntwurfEigenschaft).toReal();
    const QVariant eingepasst = l->property(EingepasstEigenschaft);
    // The stored design size is reused only if the font still has the last fitted size. Example:
    // design 9, fitted to 8, font still 8 gives entwurf 9; if the font was set to 10 meanwhile, 10
    // becomes the new design.
    e.entwurf = entwurf > 0 && eingepasst.isValid() && qFuzzyCompare(eingepasst.toReal(), jetzt) ? entwurf : jetzt;
    // Eine kleiner entworfene Schrift wächst nicht auf das Mindestmaß.
    e.unten = std::min(e.entwurf, mindestPunkte > 1.0 ? mindestPunkte : 1.0);
    return e;
}

qreal GrößeBei(const Einpassung& e, int stufe)
{
    // Clamps at the floor: design 9, floor 8, step 6 gives 7.5, which becomes 8.
    return std::max(e.unten, e.entwurf - Stufe * stufe);
}

bool AmBoden(const QList<Einpassung>& alle, int stufe)
{
    // This is true when every adjustable label sits at its floor, and also for a row of only fixed
    // labels, which ends the shrinking loop at once.
    return std::all_of(alle.begin(), alle.end(),
                       [stufe](const Einpassung& e) { return e.fest || GrößeBei(e, stufe) <= e.unten; });
}

int Breite(const QList<Einpassung>& alle, int abstand)
{
    // Uses n−1 gaps between n labels: widths 40, 50 and 60 with a gap of 6 give 162.
    int summe = abstand * std::max(0, int(alle.size()) - 1);
    for (const Einpassung& e : alle)
        summe += e.l->sizeHint().width();
    return summe;
}

void Setzen(const QList<Einpassung>& alle, int stufe)
{
    for (const Einpassung& e : alle) {
        if (e.fest)
            continue;
        const qreal g = GrößeBei(e, stufe);
        // The font is replaced only when its size differs, which avoids needless font-change
        // events; the properties are written every time, so Vorbereiten recognises this fit on the
        // next pass.
        if (e.l->font().pointSizeF() != g) {
            QFont f = e.l->font();
            f.setPointSizeF(g);
            e.l->setFont(f);
        }
        e.l->setProperty(EntwurfEigenschaft, e.entwurf);
        e.l->setProperty(EingepasstEigenschaft, g);
    }
}

QString Ergebnis(const QLabel* l, const QString& anfrage)
{
    // The key combines the request, the font's full key (including the fitted size) and the text,
    // so a change to any of them forces a new fit.
    return anfrage + QLatin1Char('|') + l->font().key() + QLatin1Char('|') + l->text();
}

// Die größte gemeinsame Stufe, bei der die Reihe in verfügbar passt, an den
// echten Größenangaben der Beschriftungen gemessen (die Schriftmaße allein
// liegen um ein Pixel daneben).
void GemeinsamEinpassen(const QList<Einpassung>& alle, int verfügbar, int abstand, qreal mindestPunkte)
{
    const QString anfrage = QStringLiteral("%1/%2/%3/%4").arg(verfügbar).arg(abstand).arg(mindestPunkte).arg(alle.size());
    // The whole fit is skipped only if every label still carries the key of this exact request.
    if (std::all_of(alle.begin(), alle.end(), [&anfrage](const Einpassung& e) {
            return e.l->property(ErgebnisEigenschaft).toString() == Ergebnis(e.l, anfrage);
        }))
        return;
    // Fitting restarts at the design size each time, so labels grow back when there is more room.
    // It then steps down until the row fits or every label is at its floor; at the floor the row
    // may still overflow.
    int stufe = 0;
    Setzen(alle, stufe);
    while (!AmBoden(alle, stufe) && Breite(alle, abstand) > verfügbar)
        Setzen(alle, ++stufe);
    // The keys are written after the final fonts are set, so they include the fitted sizes.
    for (const Einpassung& e : alle)
        e.l->setProperty(ErgebnisEigenschaft, Ergebnis(e.l, anfrage));
}

}  // namespace

// Returns the resulting point size: 0 for a null label, and -1 for a pixel-sized font, which is
// left unchanged.
qreal SchriftEinpassen(QLabel* beschriftung, int breite, qreal mindestPunkte)
{
    if (!beschriftung)
        return 0;
    const Einpassung e = Vorbereiten(beschriftung, mindestPunkte);
    if (!e.fest)
        GemeinsamEinpassen({e}, breite, 0, mindestPunkte);
    return beschriftung->font().pointSizeF();
}

void ReiheEinpassen(const QList<QLabel*>& reihe, int links, int rechts, int abstand, qreal mindestPunkte)
{
    QList<Einpassung> alle;
    for (QLabel* l : reihe)
        if (l)
            alle.append(Vorbereiten(l, mindestPunkte));
    if (alle.isEmpty())
        return;
    // A negative gap is treated as 0 before the width is measured.
    abstand = std::max(0, abstand);
    GemeinsamEinpassen(alle, rechts - links, abstand, mindestPunkte);
    int x = links;
    // Places the labels left to right at their size-hint widths, keeping each label's y and
    // height. With links 10, widths 40 and 50, and a gap of 6, they start at x 10 and 56.
    for (const Einpassung& e : alle) {
        const QRect platz(x, e.l->y(), e.l->sizeHint().width(), e.l->height());
        if (e.l->geometry() != platz)
            e.l->setGeometry(platz);
        x += platz.width() + abstand;
    }
}

void RasterVerteilen(const QList<QLabel*>& zeichen, const QRect& bereich, int spalten, int mindestPixel)
{
    QList<QLabel*> da;
    for (QLabel* l : zeichen)
        if (l)
            da.append(l);
    spalten = std::max(1, spalten);
    if (da.isEmpty() || bereich.width() <= 0 || bereich.height() <= 0)
        return;
    // Labels fill the grid row by row; the row count rounds up, so 7 labels in 3 columns take 3
    // rows.
    const int zeilen = int((da.size() + spalten - 1) / spalten);
    const double teilung = double(bereich.height()) / double(zeilen);
    const double zellBreite = double(bereich.width()) / double(spalten);
    // The vertical margin is a quarter of the row pitch, but at least 2 pixels; a pitch of 20
    // gives 5.
    const int luft = std::max(2, int(std::lround(teilung / 4)));
    const QWidget* eltern = da.first()->parentWidget();
    QFont schrift = eltern ? eltern->font() : QApplication::font();
    // Ungehintet wachsen die Großbuchstaben stetig mit der Größe; gehintet
    // springen sie bei so kleinen Schriften um zwei Pixel (5 auf 7 bei 7/8 px).
    schrift.setHintingPreference(QFont::PreferNoHinting);
    const int mindestens = std::max(1, mindestPixel);
    // The search starts at the parent's font size in pixels, but never below the minimum.
    const int höchstens = std::max(mindestens, QFontInfo(schrift).pixelSize());
    const auto passt = [&](const QFontMetrics& fm) {
        // A size fits when the capital height plus the margin stays within the row pitch and every
        // text plus 1 pixel fits the cell width.
        if (fm.capHeight() + luft > teilung)
            return false;
        for (const QLabel* l : std::as_const(da))
            if (fm.horizontalAdvance(l->text()) + 1 > zellBreite)
                return false;
        return true;
    };
    int größe = mindestens;
    // The largest fitting size wins; if no size above the minimum fits, the minimum is used even
    // though it may overflow.
    for (int px = höchstens; px > mindestens; --px) {
        schrift.setPixelSize(px);
        if (passt(QFontMetrics(schrift))) {
            größe = px;
            break;
        }
    }
    schrift.setPixelSize(größe);
    for (int i = 0; i < da.size(); ++i) {
        QLabel* l = da[i];
        const int zeile = i / spalten, spalte = i % spalten;
        // Each cell edge is rounded on its own from the exact fractional positions, so cells tile
        // without gaps or drift. With a top of 0, a height of 60 and 3 rows, the pitch is 20 and
        // the second row spans 20 to 40.
        const int oben = bereich.top() + int(std::lround(zeile * teilung));
        const int unten = bereich.top() + int(std::lround((zeile + 1) * teilung));
        const int links = bereich.left() + int(std::lround(spalte * zellBreite));
        const int rechts = bereich.left() + int(std::lround((spalte + 1) * zellBreite));
        QFont f = schrift;
        f.setUnderline(l->font().underline());  // Verweisstil und Schweben bleiben
        if (l->font() != f)
            l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        // Width and height are kept at 1 pixel or more when rounding collapses a cell.
        const QRect platz(links, oben, std::max(1, rechts - links), std::max(1, unten - oben));
        if (l->geometry() != platz)
            l->setGeometry(platz);
    }
}

// --- Flächen -------------------------------------------------------------------

Flaeche::Flaeche(QWidget* eltern, bool abgerundet) : QWidget(eltern), abgerundet_(abgerundet)
{
    // The panel lets mouse events through to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Flaeche::füllen(const QColor& neu)
{
    // Repaints only on a real change; until a valid colour is set, the palette's Window colour is
    // used.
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
    maler.setBrush(farbe.isValid() ? farbe : palette().color(QPalette::Window));
    if (abgerundet_)
        maler.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    else
        maler.drawRect(rect());
}

namespace {

// Holds a theme icon name, plus the letter and colour of the drawn fallback tile.
struct Zeichen {
    const char* thema;
    QChar buchstabe;
    QColor farbe;
};

Zeichen ZeichenFür(const QString& s)
{
    static const QHash<QString, Zeichen> tabelle{
        {QStringLiteral("cd"), {"media-optical", u'C', QColor(90, 90, 160)}},
        {QStringLiteral("warnung"), {"dialog-warning", u'!', QColor(220, 140, 0)}},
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
    // Unknown keys get a grey bullet tile and no theme name.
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
    // The corner radius is a fifth of the size and the letter two thirds of it: a 24-pixel tile
    // has a radius of 4.8 and a 16-pixel letter.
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
    for (int g : {16, 24, 32})
        gezeichnet.addPixmap(Kachel(z.buchstabe, z.farbe, g));
    // A theme icon is preferred when the key has a theme name and the theme provides it; otherwise
    // the drawn tiles at 16, 24 and 32 pixels are used.
    return z.thema[0] ? QIcon::fromTheme(QString::fromLatin1(z.thema), gezeichnet) : gezeichnet;
}

QIcon ProgrammSymbol()
{
    QIcon symbol;
    // The program icon is drawn at five sizes, with every shape given as a fraction of g so it
    // scales evenly.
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
    const FarbeRgb f = FarbeZerlegen(nummer);
    // Plain colours are built straight from their parts; system colours map their index to a role
    // of the application palette, and unlisted indexes fall back to WindowText.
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
    default: return pal.color(QPalette::WindowText);
    }
}

// --- Dialoge --------------------------------------------------------------------

QFont Tahoma(qreal punkte, bool fett)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(punkte);
    f.setBold(fett);
    return f;
}

void DialogGrundSetzen(QWidget* fenster)
{
    if (!fenster)
        return;
    QPalette grau = fenster->palette();
    grau.setColor(QPalette::Window, FarbeAlsQColor(DialogGrundFarbe));
    fenster->setPalette(grau);
    // Without autoFillBackground, a child widget does not paint the palette's Window colour behind
    // itself.
    fenster->setAutoFillBackground(true);
}

QLabel* DialogÜberschrift(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Tahoma(14.25, true));
    QPalette blau = l->palette();
    blau.setColor(QPalette::WindowText, FarbeAlsQColor(ÜberschriftFarbe));
    l->setPalette(blau);
    return l;
}

QLabel* Fliesstext(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

QLabel* Zwischenüberschrift(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // The colour is set through a style sheet instead of the palette.
    l->setStyleSheet(QStringLiteral("color:%1").arg(FarbeAlsQColor(0x800000).name()));
    return l;
}

QLabel* HinweisText(const QString& text, QWidget* eltern)
{
    auto* l = Fliesstext(text, eltern);
    l->setStyleSheet(QStringLiteral("color:#505050"));
    return l;
}

QFrame* Trennlinie(QWidget* eltern)
{
    auto* linie = new QFrame(eltern);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    return linie;
}

// The picture is placed left or right, aligned to the top, while the text column gets stretch 1
// and takes the extra width; the caller must add the returned layout somewhere.
QHBoxLayout* KopfReihe(QLabel* bild, QLabel* überschrift, QLabel* unterzeile, bool bildRechts)
{
    auto* kopf = new QHBoxLayout;
    auto* texte = new QVBoxLayout;
    texte->setSpacing(2);
    texte->addWidget(überschrift);
    texte->addWidget(unterzeile);
    if (!bildRechts)
        kopf->addWidget(bild, 0, Qt::AlignTop);
    kopf->addLayout(texte, 1);
    if (bildRechts)
        kopf->addWidget(bild, 0, Qt::AlignTop);
    return kopf;
}

QHBoxLayout* KnopfReiheRechts(std::initializer_list<QPushButton*> knöpfe, int mindestBreite)
{
    auto* reihe = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right; null buttons are skipped, and the
    // minimum width is applied only when it is positive.
    reihe->addStretch();
    for (QPushButton* k : knöpfe) {
        if (!k)
            continue;
        if (mindestBreite > 0)
            k->setMinimumWidth(mindestBreite);
        reihe->addWidget(k);
    }
    return reihe;
}
