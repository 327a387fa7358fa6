#pragma once
// frmSucheErweitertHinzufügen ("Suche"): ein Kriterium schreiben oder ändern:
// Feld, Begriff (mit den Werten des Felds und Ergänzung) und drei Optionen.
// Der Dialog versteckt sich nur: Feld, Optionen und Kästchen bleiben gewählt.
#include <QDialog>

#include <functional>

class Programm;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class frmSucheErweitert;

class frmSucheErweitertHinzufügen : public QDialog {
public:
    frmSucheErweitertHinzufügen(Programm& p, frmSucheErweitert& besitzer);

    void lstSucheArt_Click();
    void lstSucheAuswahl_Click();
    void txtSucheBegriff_Change();
    void txtSucheBegriff_KeyDown(int tastencode);
    void cmdOk_Click();
    void cmdAbbrechen_Click();

    // Die Auswahlliste füllen und den Begriff aus ihr ergänzen; das Hauptfenster
    // trägt seine Listenhilfen ein. Ohne sie bleibt die Liste leer.
    std::function<void(QListWidget* liste, const QString& feld, int füllen)> werteFüllen;
    std::function<void(const QString& text, QListWidget* liste, QLineEdit* feld)> ergänzen;

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QListWidget* lstSucheArt;
    QLabel* Label5;
    QLineEdit* txtSucheBegriff;
    QListWidget* lstSucheAuswahl;
    QLabel* Label6;
    QComboBox* cboSucheMussDarfNicht;
    QComboBox* cboSucheUndOder;
    QComboBox* cboSucheWo;
    QPushButton* cmdOk;
    QCheckBox* chkDirektStarten;
    QPushButton* cmdAbbrechen;
    QCheckBox* chkHinzu;  // nie sichtbar: gesetzt = hinzufügen; sonst ändern (Nummer im Tag)
    QString chkHinzuTag;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void KopfBauen();
    void EingabeBauen();
    void OptionenBauen();
    void FensterAnordnen();
    void HandlerVerbinden();

    Programm& p;
    frmSucheErweitert& besitzer;
    bool ergänzt_ = false;  // die Ergänzung ändert den Text selbst
};
