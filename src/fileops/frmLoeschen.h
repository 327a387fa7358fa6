#pragma once
// frmLöschen: die gewählten Dateien endgültig löschen oder in den Papierkorb
// verschieben, und ihre Einträge aus dem Index entfernen.
#include "fileops/Loeschen.h"
#include "widgets/KopfDialog.h"

#include <optional>

class Programm;

class frmLöschen : public KopfDialog {
public:
    frmLöschen(Programm& p, QWidget* besitzer);
    // Zeigt den Dialog modal über den gewählten Einträgen; die gewählte Art,
    // oder nullopt bei "&Abbrechen".
    std::optional<LöschModus> Fragen();
    // Fragt erst, wie viele Dateien endgültig gehen sollen; Nein lässt den Dialog offen.
    void cmdLöschen_Click();
    void cmdPapierkorb_Click();
    void cmdAbbrechen_Click();

    QLabel* lblHinweis;
    QPushButton* cmdLöschen;
    QPushButton* cmdPapierkorb;
    QPushButton* cmdAbbrechen;

protected:
    // Esc wirkt wie "&Abbrechen".
    void reject() override { cmdAbbrechen_Click(); }

private:
    void HinweisBauen();
    void KnöpfeBauen();
    void Beenden(std::optional<LöschModus> wahl);

    Programm& p;
    std::optional<LöschModus> wahl_;
};

// Der Verweis "Löschen" und der Kontextmenüpunkt "Löschen...": zeigt mit
// gewählten Zeilen frmLöschen über dem Hauptfenster und führt die Wahl aus.
void LöschenZeigen(Programm& p, QWidget* hauptfenster);
