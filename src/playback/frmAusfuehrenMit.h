#pragma once
// frmAusführenMit: fragt nach einem Programm und öffnet die gewählten Einträge
// damit, jeden einzeln.
#include "widgets/KopfDialog.h"

class Programm;
class QLineEdit;
class QToolButton;

class frmAusführenMit : public KopfDialog {
public:
    frmAusführenMit(Programm& p, QWidget* besitzer);
    // Mit Auswahl: der zuletzt benutzte Pfad, dann modal.
    void Zeigen();
    void cmdProgrammSuchen_Click();
    void cmdOk_Click();
    void cmdAbbrechen_Click();

    QLabel* lblProgramm;
    QLineEdit* txtSuche;
    QToolButton* cmdProgrammSuchen;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

protected:
    void reject() override { cmdAbbrechen_Click(); }
    void showEvent(QShowEvent* e) override;

private:
    void PfadzeileBauen();
    void KnöpfeBauen();
    Programm& p;
};
