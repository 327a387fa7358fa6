#pragma once
// frmTerminÜberwachungDatumWählen ("Datum wählen"): ein kleiner Kalender für
// die Datumsfelder des Ereignis-Editors. Der Aufrufer legt seinen Text in
// txtDatum und liest nach dem Schließen txtDatumTag: das gewählte Datum, oder
// leer nach Abbrechen.
#include <QDialog>
#include <QList>

class Programm;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmTerminÜberwachungDatumWählen : public QDialog {
public:
    frmTerminÜberwachungDatumWählen(Programm& p, QWidget* besitzer);

    void txtDatum_Change();
    void TageEintragen();
    void cboJahr_Click() { TageEintragen(); }
    void cboMonat_Click() { TageEintragen(); }
    void cmdTag_Click(int index);
    void cmdMonatWeiter_Click();
    void cmdMonatZurück_Click();
    void cmdOk_Click();
    void cmdAbbrechen_Click();

    QPushButton* cmdMonatZurück;
    QComboBox* cboMonat;
    QComboBox* cboJahr;
    QPushButton* cmdMonatWeiter;
    QFrame* fraTag;
    QLabel* Label8;
    QList<QPushButton*> cmdTag;
    QLineEdit* txtDatum;
    QString txtDatumTag; // das Ergebnis für den Aufrufer
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

    void reject() override { cmdAbbrechen_Click(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void KopfzeileBauen();
    void TagesrasterBauen();
    void FensterAnordnen();
    void HandlerVerbinden();
    bool BeideGewählt() const;

    Programm& p;
};
