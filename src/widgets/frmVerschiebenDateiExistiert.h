#pragma once
// frmVerschiebenDateiExistiert: fragt, was mit einer Datei geschehen soll, deren
// Ziel beim Kopieren oder Verschieben schon existiert.
#include "widgets/KopfDialog.h"

class frmVerschiebenDateiExistiert : public KopfDialog {
public:
    explicit frmVerschiebenDateiExistiert(QWidget* besitzer);

    // Zeigt den Text in lblBeschreibung und wartet modal auf einen Knopf.
    // Antwort wie VerschiebenWahl: 1 Umbenennen, 2 Ersetzen, 3 Abbrechen, 4 Überspringen.
    qint16 Fragen(const QString& beschreibung);

    void cmdUmbenennen_Click() { Beenden(1); }
    void cmdErsetzen_Click() { Beenden(2); }
    void cmdAbbrechen_Click() { Beenden(3); }
    void cmdÜberspringen_Click() { Beenden(4); }

    QLabel* lblBeschreibung;
    QPushButton* cmdUmbenennen;
    QPushButton* cmdErsetzen;
    QPushButton* cmdÜberspringen;
    QPushButton* cmdAbbrechen;

protected:
    // Esc wählt "Abbrechen".
    void reject() override { cmdAbbrechen_Click(); }

private:
    void Beenden(qint16 wahl);
    qint16 wahl_ = 3;
};
