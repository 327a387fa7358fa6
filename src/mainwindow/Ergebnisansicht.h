#pragma once
// Die Qt-Seite der Ergebnisliste: Symbole aus dem Symbolthema des Desktops,
// das Zeichnen der Symbole in der Nummernspalte und der Abgleich der Spalten
// (Breiten in Twips, Anzeigereihenfolge) zwischen Ansicht und Modell.
#include "mainwindow/DateiSymbole.h"
#include "search/Spalten.h"

#include <QIcon>
#include <QList>
#include <QStyledItemDelegate>

class QTableView;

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
