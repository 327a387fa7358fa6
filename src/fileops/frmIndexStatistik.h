#pragma once
// frmIndexStatistik: Zahlen über alle oder die gewählten Einträge und die
// Belegung eines Datenträgers.
#include "widgets/KopfDialog.h"

class Programm;
class QComboBox;
class QProgressBar;

class frmIndexStatistik : public KopfDialog {
public:
    frmIndexStatistik(Programm& p, QWidget* besitzer);

    void cboStatistikenFür_Click();
    void drvLaufwerke_Change();
    void cmdOk_Click();

    QLabel* Label7;
    QComboBox* cboStatistikenFür;
    QLabel* lblInfosAnzahl;
    QLabel* lblInfosGrößen;
    QLabel* lblInfosSpieldauer;
    QLabel* lblInfosVerwaltung;
    QLabel* lblInfosID3v1;
    QLabel* lblInfosID3v2;
    QComboBox* drvLaufwerke;
    QProgressBar* pgrLW;
    QLabel* lblInfosLW;
    QLabel* lblIndexBenutzer;
    QPushButton* cmdOk;

protected:
    // Esc wirkt wie "&Ok".
    void reject() override { cmdOk_Click(); }

private:
    void FigurenBauen();
    void LaufwerkBauen();
    void HandlerVerbinden();

    Programm& p;
};

// Der Verweis "Index-Statistiken": zeigt die Zahlen über alle Einträge.
void IndexStatistikZeigen(Programm& p, QWidget* hauptfenster);
