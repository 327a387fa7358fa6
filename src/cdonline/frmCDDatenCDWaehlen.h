#pragma once
// frmCDDatenCDWählen ("Medium wählen"): die Wahl unter mehreren Treffern des
// CDDB-Servers.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class UiPort;

class frmCDDatenCDWählen : public QDialog {
public:
    frmCDDatenCDWählen(UiPort& ui, QWidget* besitzer);

    // Zeigt die Treffer modal; die Nummer des gewählten ab 1, 0 = Abbrechen.
    int Wählen(const QStringList& treffer);
    // Die Antwort: die Nummer als Text, "0" nach Abbrechen.
    QString Tag = QStringLiteral("0");

    void cmdOk_Click();
    void cmdAbbrechen_Click();

    QLabel* lblTitel;
    QLabel* Label10;
    QLabel* Label6;
    QListWidget* lstCDs;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

protected:
    void reject() override;

private:
    UiPort& ui;
};
