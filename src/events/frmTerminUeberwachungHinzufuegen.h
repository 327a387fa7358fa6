#pragma once
// frmTerminÜberwachungHinzufügen: der Editor eines Ereignisses, zum
// Hinzufügen (chkHinzu angehakt) und Ändern (nicht angehakt, die Nummer des
// Ereignisses in chkHinzuTag). Er prüft die Eingaben, speichert und lässt die
// Fälligkeitsprüfung still laufen, damit ein schon fälliges Ereignis nicht
// gleich gemeldet wird.
#include "events/TerminEingabe.h"

#include <QDialog>

class Programm;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TerminFormen;

class frmTerminÜberwachungHinzufügen : public QDialog {
public:
    frmTerminÜberwachungHinzufügen(Programm& p, TerminFormen& f, QWidget* besitzer);

    // Setzt jedes Feld; hinzufügen oder Ereignis n ändern.
    void FelderSetzen(const EditorFelder& felder, bool hinzufügen, qint32 n, bool erledigtGesetzt);
    EditorFelder Felder() const;

    void cmdOk_Click();
    void cmdAbbrechen_Click() { done(Rejected); }
    void chkBenachrichtigen_Click();
    void cboWiederkehrend_Click();
    void txtDatum_LostFocus();
    void cmdDatumWählenTermin_Click();
    void cmdDatumWählen_Click();
    void cmdDateiSuchen_Click();
    void cmdMeldungstext_Click();

    QLabel* Image1;
    QLabel* lblÜberschrift;
    QLabel* lblÜberschrift2;
    QLabel* lblIndexdatei;
    QLabel* lblTitel;
    QLineEdit* txtBeschreibung;
    QLabel* lblMusikrichtungCombo;
    QComboBox* cboKategorie;
    QLabel* lblAlbum;
    QLineEdit* txtDatum;
    QPushButton* cmdDatumWählenTermin;
    QCheckBox* chkBenachrichtigen;
    QFrame* fraBenachrichtigen;
    QLabel* lblBenachrichtigen1;
    QLineEdit* txtDatumBenachrichtigen;
    QPushButton* cmdDatumWählen;
    QLabel* lblBenachrichtigen2;
    QComboBox* cboWiederkehrend;
    QLabel* lblBenachrichtigen3;
    QLineEdit* txtWiederkehrendIntervall;
    QLabel* lblAnzeigenDauer;
    QLineEdit* txtAnzeigenDauer;
    QLabel* lblStartenAnwendung;
    QLineEdit* txtStartenAnwendung;
    QPushButton* cmdDateiSuchen;
    QPushButton* cmdMeldungstext;
    QString cmdMeldungstextTag; // der eigene Benachrichtigungstext
    QCheckBox* chkWiederkehrendZurücksetzen;
    QCheckBox* chkHinzu;
    QString chkHinzuTag; // "0" beim Hinzufügen, sonst die Nummer des Ereignisses
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

    void reject() override { cmdAbbrechen_Click(); }

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void KopfBauen();
    void DatenBauen();
    void BenachrichtigungBauen();
    void FensterAnordnen();
    void HandlerVerbinden();
    void DatumWählen(QLineEdit* feld);

    Programm& p;
    TerminFormen& f;
    QLabel* zurücksetzenText_;
};
