#pragma once
// frmTerminÜberwachungTermin ("Ereignis erreicht"): meldet ein fälliges
// Ereignis und fragt, ob und wann es wieder erinnern soll. Mit einer Dauer
// schließt es sich nach so vielen Sekunden selbst, mit der gewählten Antwort.
#include "events/Termine.h"

#include <QDialog>
#include <QTimer>

class Programm;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmTerminÜberwachungTermin : public QDialog {
public:
    frmTerminÜberwachungTermin(Programm& p, QWidget* besitzer);

    // Bereitet das Fenster für ein Ereignis vor (vor dem Zeigen).
    void Vorbereiten(const TerminBenachrichtigung& b);
    // Die Wahl beim Schließen.
    TerminAntwort Wahl() const;

    void cmdOk_Click();
    void optBenachrichtigenEingabe_Click();
    void optBenachrichtigenNicht_Click();
    void optBenachrichtigenWieHinterlegt_Click();
    void tmrAusblenden_Timer();

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* lblDetails;
    QPlainTextEdit* txtInfos;
    QLabel* Label1;
    QRadioButton* optBenachrichtigenNicht;
    QRadioButton* optBenachrichtigenWieHinterlegt;
    QRadioButton* optBenachrichtigenEingabe;
    QLabel* lblZeit;
    QLineEdit* txtZeit;
    QLabel* lblHinweis1;
    QString lblHinweis1Tag; // der Satz über die nächste Erinnerung
    QLabel* lblAusblenden;
    QString lblAusblendenTag; // Beginn des Countdowns
    QTimer tmrAusblenden;
    QString tmrAusblendenTag; // Dauer des Countdowns in Sekunden
    QPushButton* cmdOk;

    // Esc wirkt wie Ok.
    void reject() override { cmdOk_Click(); }

private:
    void KopfBauen();
    void WahlBauen();
    void FensterAnordnen();
    void HandlerVerbinden();

    Programm& p;
};
