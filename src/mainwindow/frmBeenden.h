#pragma once
// frmBeenden: fragt beim Schließen, ob minimiert, in den Tray gelegt oder beendet wird.
#include <QDialog>

class Programm;
class QCheckBox;
class QLabel;
class QPushButton;

class frmBeenden : public QDialog {
public:
    frmBeenden(Programm& p, QWidget* besitzer);
    void cmdAbbrechen_Click();
    void cmdMinimieren_Click();
    void cmdBeenden_Click();
    void cmdTray_Click();

    QLabel* imgBild;
    QCheckBox* chkImmer;
    QPushButton* cmdMinimieren;
    QPushButton* cmdTray;
    QPushButton* cmdBeenden;
    QPushButton* cmdAbbrechen;

protected:
    void reject() override { cmdAbbrechen_Click(); }

private:
    Programm& p;
};
