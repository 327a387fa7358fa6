#pragma once
// frmTerminÜberwachung ("Ereignis-Überwachung"): die Liste aller Ereignisse
// mit Hinzufügen, Ändern und Löschen. Solange sie offen ist, ruht die
// regelmäßige Fälligkeitsprüfung. Änderungen gelten sofort; nach der ersten
// bleibt nur Ok, das den Index als geändert markiert.
#include <QDialog>

class Programm;
class QLabel;
class QPushButton;
class QTreeWidget;
class TerminFormen;

class frmTerminÜberwachung : public QDialog {
public:
    frmTerminÜberwachung(Programm& p, TerminFormen& f, QWidget* besitzer);

    void cmdNeu_Click();
    void cmdÄndern_Click();
    void lstEreignisse_DblClick() { cmdÄndern_Click(); }
    void cmdLöschen_Click();
    void cmdOk_Click();
    void cmdAbbrechen_Click();

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* lbÜberschrift;
    QTreeWidget* lstEreignisse;
    QLabel* lblGefundenAnzahl;
    QPushButton* cmdNeu;
    QPushButton* cmdÄndern;
    QPushButton* cmdLöschen;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

    // Esc wirkt nur, solange Abbrechen frei ist.
    void reject() override;

private:
    void KopfBauen();
    void ListeBauen();
    void FensterAnordnen();
    void HandlerVerbinden();

    Programm& p;
    TerminFormen& f;
};
