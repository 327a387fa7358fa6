#pragma once
// frmInternet ("Im Internet suchen"): sucht zu einem Eintrag auf den Diensten
// der Adressdatei "Ineturl.dat". InternetSucheVorbereiten füllt das Fenster
// für einen Eintrag; der Aufrufer zeigt es danach modal.
#include "platform/Feld.h"

#include <QDialog>
#include <QList>

class LinkLabel;
class Programm;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class frmInternet : public QDialog {
public:
    frmInternet(Programm& p, QWidget* besitzer);

    // Dienste, Partnerknöpfe und Suchvorschläge für den Eintrag.
    void InternetSucheVorbereiten(qint32 eintrag);

    void cmdOk_Click();
    void cmdAbbrechen_Click() { done(Rejected); }
    void imgPartner_Click(int index);
    void lblwebsite_Click();

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* lblHinweis;
    QLabel* lblSucheNach;
    QLabel* lblSucheHinweis;
    QComboBox* txtSuche;
    QLabel* lblDienst;
    QListWidget* lstListe;
    QLabel* lblKaufen;
    QLabel* lblKaufenText;
    QList<QToolButton*> imgPartner;
    QList<QString> imgPartnerTag; // die Adressvorlage je Partnerknopf
    QLabel* Label5;
    LinkLabel* lblwebsite;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

    Feld<QString> MehrInfosNamen;
    Feld<QString> MehrInfosAdressen;
    Feld<QString> EinkaufenNamen;
    Feld<QString> EinkaufenAdressen;

    // Die Rolle der Zeilen von lstListe: die Nummer ihres Eintrags.
    static constexpr int NummerRolle = Qt::UserRole;

private:
    void KopfBauen();
    void SucheBauen();
    void KaufenBauen();
    void FensterAnordnen();
    void HandlerVerbinden();
    // Legt so viele Partnerknöpfe an, wie es Einträge zum Einkaufen gibt.
    void PartnerknöpfeAnlegen(qsizetype anzahl);

    Programm& p;
    class QHBoxLayout* partnerReihe_ = nullptr;
};

// Das Fenster des besitzers; beim ersten Mal angelegt (versteckt).
frmInternet& InternetFenster(Programm& p, QWidget* besitzer);

// Bereitet frmInternet für den Eintrag vor und zeigt es modal über dem
// besitzer (aus der Ergebnisliste und dem TAG-Editor). Das Fenster entsteht
// beim ersten Mal und wird danach nur versteckt.
void InternetSucheZeigen(Programm& p, qint32 eintrag, QWidget* besitzer);
