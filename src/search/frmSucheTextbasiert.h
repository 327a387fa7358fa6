#pragma once
// frmSucheTextbasiert ("Mehrfachsuche"): viele Abfragen auf einmal, eine je
// Zeile; je Zeile ein Resultat, darunter die gefundenen Dateien zum Abspielen,
// Anhängen, Exportieren, Bearbeiten oder Hinausziehen.
#include "platform/Feld.h"

#include <QDialog>

#include <functional>

class Programm;
class QFrame;
class QLabel;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

class frmSucheTextbasiert : public QDialog {
public:
    frmSucheTextbasiert(Programm& p, QWidget* besitzer);

    void cmdVerarbeiten_Click();
    void lstResultate_MouseUp();
    void cmdAbspielen_Click();
    void cmdInPlaylist_Click();
    void cmdExport_Click();
    void cmdInfos_Click();
    // Die gewählten Dateien als Dateiliste; nullptr ohne gewählte Zeile.
    QMimeData* lstResultateDetails_OLEStartDrag();
    void cmdÄndern_Click();
    void cmdOk_Click();

    // Der Ergebnisbereich liegt über dem Eingabebereich; einer ist zu sehen.
    void ResultateZeigen(bool zeigen);

    // Was die vier Knöpfe tun (Einträge, Besitzer). Solange eine Aktion fehlt,
    // bleibt ihr Knopf gesperrt: "Noch nicht verfügbar".
    using Aktion = std::function<void(const Feld<qint32>& einträge, QWidget* besitzer)>;
    Aktion abspielen, inPlaylist, exportieren, infos;

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label1;
    QWidget* fraEingabe;
    QLabel* lblIndexdatei;
    QLabel* lblSuche;
    QPlainTextEdit* txtAbfragen;
    QPushButton* cmdVerarbeiten;
    QFrame* fraResultate;
    QLabel* Label5;
    QLabel* lblResultate;
    QTreeWidget* lstResultate;
    QPushButton* cmdÄndern;
    QLabel* Label6;
    QTreeWidget* lstResultateDetails;
    QPushButton* cmdInfos;
    QPushButton* cmdAbspielen;
    QPushButton* cmdInPlaylist;
    QPushButton* cmdExport;
    QPushButton* cmdOk;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void KopfBauen();
    void EingabeBauen();
    void ResultateBauen();
    void FensterAnordnen();
    void HandlerVerbinden();
    void Ausführen(const Aktion& aktion);
    void KnöpfeAnwenden();

    Programm& p;
};
