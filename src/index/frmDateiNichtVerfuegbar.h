#pragma once
// frmDateiNichtVerfügbar: bittet, das Medium einer Datei einzulegen, und sieht
// alle 500 ms nach, ob sie da ist; dann schließt es sich von selbst.
#include "widgets/KopfDialog.h"

class Programm;
class QLabel;
class QPushButton;
class QTimer;

class frmDateiNichtVerfügbar : public KopfDialog {
public:
    frmDateiNichtVerfügbar(Programm& p, QWidget* besitzer);

    // Zeigt den Text in lblText, schaltet tmrDateiSuchen ein und wartet modal,
    // bis ein Knopf oder die Suche das Fenster verbirgt. Die Antwort steht in
    // NichtVerfügbarWahl.
    void Zeigen(const QString& text);

    void cmdÜberspringen_Click();
    void cmdÜberspringenAlle_Click();
    void cmdAbbrechen_Click();
    void tmrDateiSuchen_Timer();

    QLabel* lblText;
    QLabel* Label2;
    QLabel* lblAktuell;
    QPushButton* cmdÜberspringen;
    QPushButton* cmdÜberspringenAlle;
    QPushButton* cmdAbbrechen;
    QTimer* tmrDateiSuchen;

protected:
    // Esc wählt "Alle überspringen".
    void reject() override { cmdÜberspringenAlle_Click(); }

private:
    // Höhe von lblText nach dem Text; "Aktueller Datenträger:", die Knöpfe und
    // das Fenster folgen.
    void TextEinpassen();
    // "Aktueller Datenträger:" mit dem Medium im Laufwerk, oder keine Zeile.
    void AktuellZeigen();
    void Beenden(qint16 wahl);
    Programm& p;
    int entwurfHöhe_ = 0;
};
