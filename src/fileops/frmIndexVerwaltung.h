#pragma once
// frmIndexVerwaltung: doppelte oder unnötige Dateien unter den gewählten
// finden, je Datei eine Aktion wählen und alle mit "&Ok" ausführen.
#include "fileops/IndexAufraeumen.h"
#include "widgets/KopfDialog.h"

#include <functional>

class Programm;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class frmIndexVerwaltung : public KopfDialog {
public:
    frmIndexVerwaltung(Programm& p, QWidget* besitzer);

    // Keine Methode, leere Liste, Details verborgen, "0 Datei(en)".
    void Zurücksetzen();
    // Sucht mit der Methode (-1: keine Suche) und füllt die Liste.
    void WähleMehrfache(qint32 methode);

    void cboSuchmethode_Click();
    void cmdSuchen_Click();
    void lstEinträge_Click();
    void lstEinträge_DblClick();
    void cmdWählenAlle_Click();
    void cmdWählenKeine_Click();
    void cmdWählenUmkehren_Click();
    void cboAktion1_Click();
    void cboAktion2_Click();
    void cmdAbspielen1_Click();
    void cmdAbspielen2_Click();
    void cmdInfos1_Click();
    void cmdInfos2_Click();
    void cmdOk_Click();
    void cmdAbbrechen_Click();

    // Abspielen und Tag-Editor kommen von außen; solange sie fehlen, sind
    // ihre Knöpfe gesperrt.
    std::function<void(const Feld<qint32>& einträge)> Abspielen;
    std::function<void(const Feld<qint32>& einträge, QWidget* besitzer)> TagEditorStarten;
    // Sperrt oder gibt die Knöpfe frei, je nachdem, ob die Dienste eingetragen sind.
    void DiensteAnzeigen();

    VerwaltungZustand v;

    QLabel* lblHinweis;
    QComboBox* cboSuchmethode;
    QPushButton* cmdSuchen;
    QListWidget* lstEinträge;
    QLabel* lblGefundenAnzahl;
    QPushButton* cmdWählenAlle;
    QPushButton* cmdWählenKeine;
    QPushButton* cmdWählenUmkehren;
    QGroupBox* fraDetails;
    QLabel* lblGleichÜberschrift;
    QLineEdit* lblGleich;
    QLabel* lblDatei1;
    QPlainTextEdit* lblDateiname1;
    QLabel* lblDateiLänge1;
    QLineEdit* txtDateiLänge1;
    QPushButton* cmdInfos1;
    QPushButton* cmdAbspielen1;
    QComboBox* cboAktion1;
    QLabel* lblDatei2;
    QPlainTextEdit* lblDateiname2;
    QLabel* lblDateiLänge2;
    QLineEdit* txtDateiLänge2;
    QPushButton* cmdInfos2;
    QPushButton* cmdAbspielen2;
    QComboBox* cboAktion2;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

protected:
    void reject() override { cmdAbbrechen_Click(); }

private:
    void SuchmethodeBauen(QLayout* spalte, QWidget* eltern);
    void ResultateBauen(QLayout* spalte, QWidget* eltern);
    void DetailsBauen(QLayout* spalte, QWidget* eltern);
    void HandlerVerbinden();
    void ZweiteDateiZeigen(bool zeigen);
    void EineZeileZeigen(qint32 zeile);
    QString LängeText(qint32 eintrag) const;
    QString GleichText(qint32 eintrag) const;
    void AktionWählen(QComboBox* combo, bool zweite);
    void Schließen();

    Programm& p;
};

// Der Verweis "Index-Verwaltung": öffnet mit gewählten Zeilen den Dialog ohne Suche.
// abspielen: der Weg des Hauptfensters zum Player; der Tag-Editor kommt aus
// dem Programm.
void IndexVerwaltungZeigen(Programm& p, QWidget* hauptfenster, std::function<void(const Feld<qint32>&)> abspielen);
