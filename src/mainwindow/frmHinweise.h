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
    // Das Schließfeld: der zuletzt geblätterte Tipp bleibt, der Haken zählt nicht.
    void reject() override { hide(); QDialog::reject(); }
    // Esc wirkt wie "&OK".
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void GrößeFestlegen();
    Programm& p;
};
