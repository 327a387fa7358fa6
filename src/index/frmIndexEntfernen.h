#pragma once
// frmIndexEntfernen: fragt, ob die gewählten Dateien aus dem Index entfernt
// werden sollen. Die Antwort steht danach in Tag: "1" entfernen, "0" nicht.
// Die Mediendateien berührt das Entfernen nie.
#include "widgets/KopfDialog.h"

class frmIndexEntfernen : public KopfDialog {
public:
    explicit frmIndexEntfernen(QWidget* besitzer);
    // Zeigt die Frage modal; true, wenn der Benutzer "&Entfernen" wählte.
    bool Fragen();
    void cmdPapierkorb_Click();
    void cmdAbbrechen_Click();

    QString Tag;
    QLabel* lblHinweis;
    QPushButton* cmdPapierkorb;
    QPushButton* cmdAbbrechen;

protected:
    // Esc und das Schließen des Fensters gelten wie "&Abbrechen".
    void reject() override { cmdAbbrechen_Click(); }
};
