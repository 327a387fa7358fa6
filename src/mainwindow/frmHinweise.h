#pragma once
// frmHinweise: der Tipp beim Start, mit Blättern und "Tipps beim Start zeigen".
#include <QDialog>

class Programm;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class frmHinweise : public QDialog {
public:
    frmHinweise(Programm& p, QWidget* besitzer);
    // Was der Start vor dem Zeigen setzt: Tipp, Nummer, Haken.
    void TippSetzen(qint32 nummer);
    void cmdVor_Click();
    void cmdZurück_Click();
    void cmdOk_Click();

    QPlainTextEdit* txtTipp;
    qint32 txtTippTag = 0;
    QCheckBox* chkWiederZeigen;
    QPushButton* cmdZurück;
    QPushButton* cmdVor;
    QPushButton* cmdOk;

protected:
    void reject() override { hide(); QDialog::reject(); }
    void showEvent(QShowEvent* e) override;

private:
    void GrößeFestlegen();
    Programm& p;
};
