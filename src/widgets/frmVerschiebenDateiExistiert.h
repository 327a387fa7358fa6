#pragma once
// frmVerschiebenDateiExistiert: fragt, was mit einer Datei geschehen soll, deren
// Ziel beim Kopieren oder Verschieben schon existiert.
#include "platform/UiPort.h"
#include "widgets/KopfDialog.h"

class frmVerschiebenDateiExistiert : public KopfDialog {
public:
    explicit frmVerschiebenDateiExistiert(QWidget* besitzer);

    // Zeigt den Text in lblBeschreibung und wartet modal auf einen Knopf.
    DateiExistiertWahl Fragen(const QString& beschreibung);

    void cmdUmbenennen_Click() { Beenden(DateiExistiertWahl::Umbenennen); }
    void cmdErsetzen_Click() { Beenden(DateiExistiertWahl::Ersetzen); }
    void cmdAbbrechen_Click() { Beenden(DateiExistiertWahl::Abbrechen); }
    void cmdÜberspringen_Click() { Beenden(DateiExistiertWahl::Überspringen); }

    QLabel* lblBeschreibung;
    QPushButton* cmdUmbenennen;
    QPushButton* cmdErsetzen;
    QPushButton* cmdÜberspringen;
    QPushButton* cmdAbbrechen;

protected:
    // Esc wählt "Abbrechen".
    void reject() override { cmdAbbrechen_Click(); }

private:
    void Beenden(DateiExistiertWahl wahl);
    DateiExistiertWahl wahl_ = DateiExistiertWahl::Abbrechen;
};
