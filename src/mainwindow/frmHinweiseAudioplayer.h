#pragma once
// frmHinweiseAudioplayer: sagt nach dem ersten Gebrauch, dass der Audioplayer
// benutzt wurde und was er im Programm kann; das Häkchen entscheidet, ob der
// Hinweis wiederkommt.
#include "widgets/KopfDialog.h"

class Programm;
class QCheckBox;

class frmHinweiseAudioplayer : public KopfDialog {
public:
    frmHinweiseAudioplayer(Programm& p, QWidget* besitzer);
    // Hakt "Nachricht wieder zeigen" an und zeigt den Hinweis modal.
    void Zeigen();
    void cmdOk_Click();

    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label5;
    QCheckBox* chkWiederZeigen;
    QPushButton* cmdOk;

protected:
    // Esc gilt wie der Knopf, damit das Häkchen nie verloren geht.
    void reject() override { cmdOk_Click(); }

private:
    Programm& p;
};
