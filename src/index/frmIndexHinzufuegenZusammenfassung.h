#pragma once
// frmIndexHinzufügenZusammenfassung ("Dateinamen gefunden"): zeigt die Namen,
// die ein Import gefunden hat, mit ihrem Vorhandensein, bevor sie in den
// Index kommen. Die Namen fehlender Dateien lassen sich aus einem Ordner
// korrigieren.
#include <QDialog>

class Programm;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class frmIndexHinzufügenZusammenfassung : public QDialog {
public:
    frmIndexHinzufügenZusammenfassung(Programm& p, QWidget* besitzer);

    // Setzt Tag "0" und das Kästchen aus der Einstellung, zeigt die
    // Arbeitsliste modal und antwortet mit dem Tag beim Schließen.
    QString Zeigen();
    // Füllt lstFelder aus der Arbeitsliste.
    void ListeFüllen();

    void cmdOk_Click();
    void cmdAbbrechen_Click();
    void cmdExportieren_Click();
    void cmdSuchen_Click();

    QString Tag;
    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label6;
    QPushButton* cmdExportieren;
    QPushButton* cmdSuchen;
    QLabel* lblFortschritt;
    QTreeWidget* lstFelder;
    QPushButton* cmdOk;
    QCheckBox* chkZusammenfassungZeigen;
    QPushButton* cmdAbbrechen;

protected:
    void reject() override;                     // Esc wirkt wie Abbrechen
    void closeEvent(QCloseEvent* e) override;   // kein Schließfeld: nur die Knöpfe

private:
    void EinstellungÜbernehmen();
    Programm& p;
};

// Die Prüfliste des Hauptfensters (eine, die sich versteckt statt zu gehen).
frmIndexHinzufügenZusammenfassung& ZusammenfassungFenster(Programm& p, QWidget* hauptfenster);
