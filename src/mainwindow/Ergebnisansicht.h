#pragma once
// Die Qt-Seite der Ergebnisliste: Symbole aus dem Symbolthema des Desktops,
// das Zeichnen der Symbole in der Nummernspalte und der Abgleich der Spalten
// (Breiten in Twips, Anzeigereihenfolge) zwischen Ansicht und Modell.
#include "search/DateiSymbole.h"
#include "search/Spalten.h"

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class QMimeData;

// Die Tabelle lstSongs: gibt ihre Maus- und Tastenereignisse an das
// Hauptfenster weiter und zieht die gewählten Dateien als Dateiliste heraus
// (nur Kopieren, auch mit der rechten Taste).
class ErgebnisTabelle final : public QTableView {
public:
    using QTableView::QTableView;

    // Tastencode wie unter Windows (13 Eingabe, 46 Entf, 65 "A" …), umschalt
    // 1 Umschalt, 2 Strg, 4 Alt. Antwort true: die Taste ist erledigt.
    std::function<bool(int tastencode, int umschalt)> beiTaste;
    std::function<void()> beiTasteLos;
    std::function<void()> beiDoppelklick;
    std::function<void(Qt::MouseButton knopf)> beiMausLos;
    std::function<void()> beiMausBewegung;
    // Die Daten zum Herausziehen; nullptr = kein Ziehen.
    std::function<QMimeData*()> ziehDaten;
    // true: das Ablegen dieser Daten ist hier nicht erlaubt.
    std::function<bool(const QMimeData& daten)> ablegenVerweigern;
    std::function<void(const QMimeData& daten)> beiAblegen;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QPoint druckPunkt_;
    bool gedrückt_ = false;
};

// Der Windows-Tastencode einer Qt-Taste (0, wenn es keinen gibt) und die Umschaltbits.
int Tastencode(const QKeyEvent& e);
int Umschaltbits(Qt::KeyboardModifiers m);

// Die Bildliste ilsIndex: ein Symbol je Endung, nach dem Dateityp aus der
// Endung bestimmt, damit es auch ohne eingelegten Datenträger kommt.
class SymbolBildliste final : public SymbolQuelle {
public:
    explicit SymbolBildliste(QList<QIcon>& bilder) : bilder_(bilder) {}
    qint32 BildAnzahl() const override { return qint32(bilder_.size()); }
    void Leeren() override { bilder_.clear(); }
    void Binden() override {}
    bool SymbolHinzufügen(const QString& pfad, const QString& endung) override;
    bool StandardsymbolHinzufügen(const QString& endung) override;

private:
    QList<QIcon>& bilder_;
};

// Zeichnet in der Nummernspalte das Bild der Zeile aus ilsIndex.
class SymbolDelegate final : public QStyledItemDelegate {
public:
    SymbolDelegate(const QList<QIcon>& bilder, QObject* eltern) : QStyledItemDelegate(eltern), bilder_(bilder) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const QList<QIcon>& bilder_;
};

// Breiten, Reihenfolge, Titelleiste und Gitter aus dem Modell in die Ansicht.
void SpaltenAufAnsicht(QTableView* ansicht, const SpaltenAnsicht& a, double dpi);
// Was der Benutzer gezogen hat, zurück ins Modell; unveränderte Spalten behalten ihre Twips.
void SpaltenVonAnsicht(const QTableView* ansicht, SpaltenAnsicht& a, double dpi);
