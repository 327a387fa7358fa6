#pragma once
// frmSortieren ("Sortieren"): bis zu drei Spalten und die Art der Sortierung.
// Der Dialog entsteht einmal und versteckt sich danach nur; vor jedem Zeigen
// werden Listen und Knöpfe neu gefüllt.
#include <QDialog>
#include <QStringList>

#include <functional>

class Programm;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmSortieren : public QDialog {
public:
    frmSortieren(Programm& p, QWidget* besitzer);

    // Füllt die Listen, wählt vorgabe als erste Spalte, zeigt den Dialog modal
    // und liefert seinen Tag ("0" abgebrochen, "1" Ok).
    QString Zeigen(const QString& vorgabe);
    void ListenFüllen(const QString& vorgabe);

    void cmdKopierenOk_Click();
    void cmdAbbrechen_Click();

    QString Tag;
    // Die gewählten Spalten des letzten Ok, in ihrer Reihenfolge.
    QStringList SortierKriterien;
    // Zeigt den Dialog modal; ein Test setzt hier seine eigene Bedienung ein.
    std::function<void(frmSortieren&)> modalZeigen;

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QGroupBox* fraSpalten;
    QLabel* lblSpalte[3];
    QComboBox* cboSpalte[3];
    QGroupBox* fraArt;
    QRadioButton* optAufsteigend;
    QRadioButton* optAbsteigend;
    QPushButton* cmdKopierenOk;
    QPushButton* cmdAbbrechen;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void KopfBauen();
    void SpaltenBauen();
    void ArtBauen();
    void FensterAnordnen();
    void HandlerVerbinden();
    Programm& p;
};
