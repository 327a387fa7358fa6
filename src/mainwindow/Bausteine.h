#pragma once
// Kleine Bausteine der Fenster: Verweis-Beschriftungen, gefüllte Flächen,
// selbst gezeichnete Symbole, Farbnummern als QColor.
#include <QFrame>
#include <QIcon>
#include <QLabel>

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
