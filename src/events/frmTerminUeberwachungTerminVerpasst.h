#pragma once
// frmTerminÜberwachungTerminVerpasst ("Verpasste Ereignisse"): die Ereignisse,
// die fällig wurden, während das Programm nicht lief; beim Start gezeigt.
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

class frmTerminÜberwachungTerminVerpasst : public QDialog {
public:
    explicit frmTerminÜberwachungTerminVerpasst(QWidget* besitzer);

    void cmdOk_Click() { done(Accepted); }
    void cmdÄndern_Click();
    void cmdAbbrechen_Click() { done(Rejected); }
    // Öffnet die Verwaltung (der Verweis "Ereignisse verwalten" des Hauptfensters).
    std::function<void()> verwaltungÖffnen;
    std::function<void()> ereignisseVerarbeiten;

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* lblListe;
    QTreeWidget* lstEreignisse;
    QPushButton* cmdOk;
    QPushButton* cmdÄndern;

    void reject() override {}
};
