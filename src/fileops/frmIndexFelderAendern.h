#pragma once
// frmIndexFelderÄndern: die Felder, die nur im Index stehen, für eine oder
// viele gewählte Dateien von Hand ändern.
#include "fileops/IndexFelder.h"
#include "platform/Feld.h"
#include "widgets/KopfDialog.h"

class Programm;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

class frmIndexFelderÄndern : public KopfDialog {
public:
    frmIndexFelderÄndern(Programm& p, QWidget* besitzer);

    // Füllt den Dialog für die ersten anzahl Einträge; false ohne Einträge.
    bool IndexFelderVorbereiten(qint32 anzahl, const Feld<qint32>& einträge);
    // Lädt den Wert der gewählten Zeile (nicht der übergebenen) ins Eingabefeld.
    void lstFelder_ItemClick(int zeile);
    void lstFelder_Click();
    void txtInhalt_Change();
    void cmdOk_Click();
    void cmdAbbrechen_Click();
    // Die Inhalte der sechs Zeilen, wie sie gerade stehen.
    IndexFelderInhalt Inhalt() const;

    QLabel* lblHinweis;
    QPlainTextEdit* txtBearbeiten;
    QTreeWidget* lstFelder;
    QLineEdit* txtInhalt;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

protected:
    void reject() override { cmdAbbrechen_Click(); }
    void showEvent(QShowEvent* e) override;

private:
    void FelderBauen();
    void HandlerVerbinden();

    Programm& p;
};

// Der Verweis und der Kontextmenüpunkt "Index-Felder ändern": mit gewählten
// Zeilen den Dialog füllen und modal zeigen.
void IndexFelderÄndernZeigen(Programm& p, QWidget* hauptfenster);
