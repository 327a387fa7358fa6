#pragma once
// frmTerminÜberwachtungText ("Text eingeben"): der eigene Benachrichtigungstext
// eines Ereignisses. Ok beendet den Dialog mit Accepted, Abbrechen mit Rejected.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmTerminÜberwachtungText : public QDialog {
public:
    explicit frmTerminÜberwachtungText(QWidget* besitzer);

    void cmdOk_Click() { done(Accepted); }
    void cmdAbbrechen_Click() { done(Rejected); }

    QLabel* Image1;
    QLabel* lblTitel;
    QLabel* lblTitel2;
    QLabel* Label1;
    QLabel* lblIndexdatei;
    QPlainTextEdit* txtInfos;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

    void reject() override { cmdAbbrechen_Click(); }

protected:
    void showEvent(QShowEvent* e) override;
};
