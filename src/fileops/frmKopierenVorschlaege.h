#pragma once
// frmKopierenVorschläge ("Zielordner wählen"): die Ordner des Index, die zur
// ersten gewählten Datei passen könnten; der gewählte geht in den Kopierdialog.
#include "widgets/KopfDialog.h"

class Programm;
class QListWidget;
class frmKopieren;

class frmKopierenVorschläge : public KopfDialog {
public:
    frmKopierenVorschläge(Programm& p, frmKopieren& kopieren);

    // Ohne gewählte Zeile eine Meldung; sonst wird sie der Zielordner.
    void cmdOk_Click();
    void lstOrdner_DblClick();
    void cmdAbbrechen_Click();

    QListWidget* lstOrdner;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

protected:
    void reject() override { cmdAbbrechen_Click(); }

private:
    Programm& p;
    frmKopieren& kopieren;
};
