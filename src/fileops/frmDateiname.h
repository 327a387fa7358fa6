#pragma once
// frmDateiname: fragt nach einem Pfad, mit dem alten Pfad darüber. Die
// Antwort steht danach in Tag: "1" Ok, "0" Abbrechen.
#include "fileops/Umbenennen.h"
#include "widgets/KopfDialog.h"

class QLineEdit;

class frmDateiname : public KopfDialog {
public:
    explicit frmDateiname(QWidget* besitzer);
    // Zeigt die Frage modal, den Namen ohne Endung in txtNeuer gewählt; der
    // neue Pfad, oder nullopt bei "&Abbrechen".
    std::optional<QString> Fragen(const DateinameFrage& frage);
    void cmdOk_Click();
    void cmdAbbrechen_Click();

    QString Tag;
    QLabel* lblTitel;
    QLabel* lblAlter;
    QLineEdit* txtAlter;
    QLabel* lblNeuer;
    QLineEdit* txtNeuer;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

protected:
    void reject() override { cmdAbbrechen_Click(); }
    void showEvent(QShowEvent* e) override;

private:
    void FelderBauen();
    void KnöpfeBauen();
};

// Die Frage nach dem Dateinamen über diesem Fenster, für UmbenennenEingaben.
DateinameFragen DateinameFragenÜber(QWidget* besitzer);
