#pragma once
// frmSucheErweitert ("Erweiterte Suche"): die ganze Abfrage des Hauptfensters
// als Liste ihrer Kriterien, mit Hinzufügen (Abfrage-Editor, Wertebaum),
// Ändern, Löschen und der Mehrfachsuche. Der Dialog arbeitet auf der Abfrage
// selbst, nicht auf einer Kopie: nach der ersten Änderung gibt es kein Abbrechen.
#include <QDialog>

#include <functional>
#include <memory>

class Programm;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class frmSucheErweitertHinzufügen;
class frmSucheErweitertHinzufügenNeu;
class frmSucheTextbasiert;

class frmSucheErweitert : public QDialog {
public:
    frmSucheErweitert(Programm& p, QWidget* besitzer);
    ~frmSucheErweitert() override;

    // Das Öffnen über "Erweiterte Suche": Feldliste des Editors (einmal),
    // Kriterienliste, Abbrechen bedienbar, modal.
    void Zeigen();
    void ListeFüllen();

    void cmdOk_Click();
    void cmdAbbrechen_Click();
    void cmdSucheÄndern_Click();
    void lstSucheAuflistung_DblClick();
    void cmdSucheLöschen_Click();
    void cmdSucheNeu_Click();
    void cmdSucheNeuErweitert_Click();
    void cmdSucheTestbasiert_Click();
    // Nach jedem Speichern im Editor oder Wertebaum: die Wahl "direkt starten"
    // wird Einstellung, Abbrechen geht nicht mehr, und mit der Wahl läuft Ok.
    void AbfrageGeändert(bool direktStarten);

    // Die Dialoge darüber, beim ersten Gebrauch angelegt und danach nur versteckt.
    frmSucheErweitertHinzufügen& editor();
    frmSucheErweitertHinzufügenNeu& baum();
    frmSucheTextbasiert& mehrfachsuche();

    // Zeigt einen Dialog dieser Familie modal; ein Test setzt hier seine Bedienung ein.
    std::function<void(QDialog&)> modalZeigen;

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QGroupBox* fraListe;
    QLabel* lblHinweis;
    QListWidget* lstSucheAuflistung;
    QPushButton* cmdSucheNeuErweitert;
    QPushButton* cmdSucheNeu;
    QPushButton* cmdSucheÄndern;
    QPushButton* cmdSucheLöschen;
    QGroupBox* fraWeitere;
    QPushButton* cmdSucheTestbasiert;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void KopfBauen();
    void ListeBauen();
    void WeitereBauen();
    void FensterAnordnen();
    void HandlerVerbinden();
    void Bitte();

    Programm& p;
    std::unique_ptr<frmSucheErweitertHinzufügen> editor_;
    std::unique_ptr<frmSucheErweitertHinzufügenNeu> baum_;
    std::unique_ptr<frmSucheTextbasiert> mehrfach_;
};
