#pragma once
// frmSperre: hält das Programm, bis das richtige Kennwort eingegeben ist. Es
// lässt sich auf keinem anderen Weg schließen.
#include <QDialog>
#include <QTimer>

#include <functional>

class Programm;
class QLineEdit;
class QPushButton;

class frmSperre : public QDialog {
public:
    frmSperre(Programm& p, QWidget* besitzer);
    void cmdOk_Click();
    void tmr1_Timer();

    QLineEdit* txtKw;
    QPushButton* cmdOk;
    QTimer tmr1;

protected:
    void reject() override {}                     // Esc schließt nicht
    void closeEvent(QCloseEvent* e) override;     // das Schließfeld auch nicht
    void focusInEvent(QFocusEvent* e) override;

private:
    Programm& p;
    bool entsperrt_ = false;
};
