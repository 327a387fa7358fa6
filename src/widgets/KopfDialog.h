#pragma once
// Der kleine feste Dialog, mit dem das Programm nach einem Problem fragt:
// Symbol oben links, daneben eine blaue Überschrift in Kleinbuchstaben und eine
// Zeile darunter, hellgrauer Grund, die Knöpfe unten in einer Reihe. Er hat
// kein Schließfeld: nur seine Knöpfe beenden ihn.
#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QPushButton;

class KopfDialog : public QDialog {
public:
    // Maße in Twips (Außenmaße, wie der Entwurf sie angibt); symbol ist ein
    // Schlüssel für SymbolFür.
    KopfDialog(QWidget* besitzer, const QString& titel, int breiteTwips, int höheTwips, const QString& symbol,
               const QString& überschrift, const QString& unterzeile);

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;

protected:
    // Legt die Knöpfe unten in einer Reihe an, gleich breit, von links nach rechts.
    QList<QPushButton*> KnopfReihe(const QStringList& beschriftungen);
    // Die übliche Reihe "&Ok" (Standardknopf, Enter) und "&Abbrechen", mit
    // ihren Handlern verbunden.
    void OkAbbrechenReihe(QPushButton*& ok, QPushButton*& abbrechen, std::function<void()> beiOk,
                          std::function<void()> beiAbbrechen);
    // Oberkante und Breite des Platzes zwischen Kopf und Knöpfen.
    int InhaltOben() const;
    int KnopfOben() const;
};
