#pragma once
// Kleine Bausteine der Fenster: Verweis-Beschriftungen, gefüllte Flächen,
// selbst gezeichnete Symbole, Farbnummern als QColor.
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QList>

#include <initializer_list>

#include <functional>

// Eine Beschriftung, die sich wie ein Verweis verhält: Tag "htmstyle",
// Handcursor, Klick und Schweben melden sich über die Rückrufe.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, QWidget* eltern, bool verweis = true);
    QString Tag;
    std::function<void()> beiKlick;
    std::function<void(LinkLabel*)> beiSchweben;  // nullptr beim Verlassen
    // Gesperrt und grau, mit hinweis als Tipp; das Grau übersteht spätere Farbwechsel.
    void Sperren(const QString& hinweis);

protected:
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void grauHalten();
    bool grau_ = false;
};

// Die Fenster sind für eine schmalere Windows-Schrift entworfen; diese Helfer
// passen Texte in die entworfenen Plätze ein, statt die Plätze zu ändern.
inline constexpr qreal MindestPunkte = 6.5;

// Verkleinert die Schrift einer einzeiligen Beschriftung in Viertelpunkten,
// bis ihr Text in breite Pixel passt, nie aber unter mindestPunkte (eine
// kleiner entworfene Schrift bleibt, wie sie ist). Ausgangspunkt ist stets
// die entworfene Größe: wird wieder Platz frei, wächst die Schrift zurück.
// Schriften mit Pixelgröße bleiben unberührt. Liefert die Punktgröße
// (-1 bei Pixelgröße, 0 ohne Beschriftung).
qreal SchriftEinpassen(QLabel* beschriftung, int breite, qreal mindestPunkte = MindestPunkte);

// Stellt die Beschriftungen nebeneinander ab links (Pixel im Elternfenster,
// jede so breit wie ihr Text, abstand dazwischen) und verkleinert dazu ihre
// Schriften gemeinsam, bis die Reihe vor rechts endet, nie unter mindestPunkte.
void ReiheEinpassen(const QList<QLabel*>& reihe, int links, int rechts, int abstand,
                    qreal mindestPunkte = MindestPunkte);

// Verteilt die Beschriftungen gleichmäßig auf bereich, spalten je Zeile (in
// Lesereihenfolge), jede so breit wie ihre Zelle und mittig. Die Schrift
// (Pixelgröße, zwischen mindestPixel und der Größe der Elternschrift) ist die
// größte, deren Großbuchstaben mit mindestens zwei Pixeln Luft in eine Zeile
// und deren Texte in ihre Zelle passen.
void RasterVerteilen(const QList<QLabel*>& zeichen, const QRect& bereich, int spalten, int mindestPixel = 6);
// Dasselbe mit einer Beschriftung je Zeile.
inline void SpalteVerteilen(const QList<QLabel*>& zeilen, const QRect& bereich, int mindestPixel = 6)
{
    RasterVerteilen(zeilen, bereich, 1, mindestPixel);
}

// Eine gefüllte Fläche (Shape): abgerundet oder eckig, Farbe vom Aussehen.
class Flaeche : public QWidget {
public:
    Flaeche(QWidget* eltern, bool abgerundet);
    void füllen(const QColor& farbe);
    QColor farbe;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool abgerundet_;
};

// Ein Symbol aus dem Thema des Desktops, sonst selbst gezeichnet (farbige
// Kachel mit Buchstaben). schlüssel: einer der Bildschlüssel der Menüs.
QIcon SymbolFür(const QString& schlüssel);
// Das Programmsymbol, selbst gezeichnet.
QIcon ProgrammSymbol();
// Farbnummer &H00BBGGRR (oder Systemfarbe) als QColor.
QColor FarbeAlsQColor(quint32 nummer);

// --- Dialoge --------------------------------------------------------------------

class QHBoxLayout;
class QPushButton;

// Die festen Dialoge: Titelleiste ohne Schließfeld, feste Größe.
inline constexpr Qt::WindowFlags FesterDialog =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
// Ihr hellgrauer Grund (&H00EEEEEE&) und die Farbe ihrer Überschrift (&H00C78045&).
inline constexpr quint32 DialogGrundFarbe = 0x00EEEEEE;
inline constexpr quint32 ÜberschriftFarbe = 0x00C78045;

// Die Schrift, für die die Fenster entworfen sind.
QFont Tahoma(qreal punkte, bool fett = false);
// Füllt den Grund des Fensters hellgrau.
void DialogGrundSetzen(QWidget* fenster);
// Die blaue Überschrift der Dialoge (Tahoma 14,25 fett); nie als HTML gelesen.
QLabel* DialogÜberschrift(const QString& text, QWidget* eltern);
// Ein umbrechender Text, nie als HTML gelesen.
QLabel* Fliesstext(const QString& text, QWidget* eltern);
// Die fette Zwischenüberschrift der Optionsseiten (dunkelblau); nie als HTML gelesen.
QLabel* Zwischenüberschrift(const QString& text, QWidget* eltern);
// Ein umbrechender Hinweis in Grau unter oder neben den Steuerelementen.
QLabel* HinweisText(const QString& text, QWidget* eltern);
// Eine waagrechte, vertiefte Trennlinie.
QFrame* Trennlinie(QWidget* eltern);
// Der Kopf der Dialoge: das Symbol oben, daneben Überschrift über Unterzeile.
QHBoxLayout* KopfReihe(QLabel* bild, QLabel* überschrift, QLabel* unterzeile, bool bildRechts = false);
// Die Knöpfe unten rechtsbündig in einer Reihe, jeder mindestens mindestBreite breit.
QHBoxLayout* KnopfReiheRechts(std::initializer_list<QPushButton*> knöpfe, int mindestBreite = 0);
