#pragma once
// frmTagLieblingsGenre ("Lieblings-Genre"): ein Lieblings-Genre für die Liste
// der Programm-Optionen eingeben, mit den Genres des Index zur Wahl und zur
// Ergänzung des getippten Texts.
#include "widgets/KopfDialog.h"

#include <optional>

class Programm;
class QCheckBox;
class QFrame;
class QLineEdit;
class QListWidget;

class frmTagLieblingsGenre : public KopfDialog {
public:
    frmTagLieblingsGenre(Programm& p, QWidget* besitzer);

    // Was die Optionen vor dem Zeigen tun: Text vorgeben, die Genres des Index
    // in die Liste, die Art (hinzu: neue Zeile, sonst die gewählte ersetzen).
    void Vorbereiten(const QString& text, bool hinzu);

    void Form_Activate();
    void txtSucheBegriff_Change();
    void txtSucheBegriff_KeyDown(int tastencode);
    void lstSucheAuswahl_Click();
    void cmdOk_Click();
    void cmdAbbrechen_Click();

    QLabel* Label1;
    QLabel* lblDateinamenFormat;
    QLineEdit* txtSucheBegriff;
    QListWidget* lstSucheAuswahl;
    QCheckBox* chkHinzu;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;
    QFrame* Frame5;

    // Der Text, mit dem "&Ok" das Fenster schloss; nullopt nach "&Abbrechen".
    std::optional<QString> ergebnis;

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void ListeSortieren();

    Programm& p;
};

// Zeigt den Dialog modal über dem Optionsfenster; das eingegebene Genre oder nullopt.
std::optional<QString> LieblingsGenreEingeben(Programm& p, QWidget* über, const QString& vorgabe, bool hinzu);
