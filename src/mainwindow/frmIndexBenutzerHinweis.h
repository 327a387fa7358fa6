#pragma once
// frmIndexBenutzerHinweis: sagt nach dem Laden, dass die Indexdatei einem
// anderen Benutzer gehört; das Häkchen entscheidet, ob das wiederkommt.
#include "widgets/KopfDialog.h"

class Programm;
class QCheckBox;

class frmIndexBenutzerHinweis : public KopfDialog {
public:
    frmIndexBenutzerHinweis(Programm& p, QWidget* besitzer);
    // Setzt den Namen des Eigentümers, zeigt den Hinweis modal und liefert,
    // ob "Nachricht erneut zeigen" angehakt blieb.
    bool Zeigen(const QString& eigentümer);
    void cmdOk_Click();

    QLabel* lblInfo1;
    QLabel* lblBenutzer;
    QLabel* lblInfo2;
    QCheckBox* chkWiederZeigen;
    QPushButton* cmdOk;

protected:
    // Ohne Schließfeld; Esc gilt wie der Knopf, damit das Häkchen nie verloren geht.
    void reject() override { cmdOk_Click(); }

private:
    void zeileAnordnen();
    Programm& p;
    QString eigentümer_;
};
