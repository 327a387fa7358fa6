#pragma once
// Kleine Bausteine der Fenster: Verweis-Beschriftungen, gefüllte Flächen,
// selbst gezeichnete Symbole, Farbnummern als QColor.
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QList>

#include <functional>

// Eine Beschriftung, die sich wie ein Verweis verhält: Tag "htmstyle",
// Handcursor, Klick und Schweben melden sich über die Rückrufe.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, QWidget* eltern, bool verweis = true);
    QString Tag;
    std::function<void()> beiKlick;
    std::function<void(LinkLabel*)> beiSchweben;  // nullptr beim Verlassen

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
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

// Verteilt die Beschriftungen gleichmäßig auf die Höhe von bereich, eine je
// Zeile, so breit wie bereich und mittig. Die Schrift (Pixelgröße, zwischen
// mindestPixel und der Größe der Elternschrift) ist die größte, deren
// Großbuchstaben mit mindestens zwei Pixeln Luft in eine Zeile passen.
void SpalteVerteilen(const QList<QLabel*>& zeilen, const QRect& bereich, int mindestPixel = 6);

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
