#pragma once
// frmSucheErweitertHinzufügenNeu ("Suche"): eine Abfrage durch die Werte
// klicken, die der Index wirklich hat. Ein Knoten füllt sich erst, wenn er
// geöffnet oder angeklickt wird. Jeder Knoten kennt seinen Pfad als Liste,
// so bleibt ein Wert mit "\" ein Wert.
#include <QDialog>

class Programm;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class frmSucheErweitert;

class frmSucheErweitertHinzufügenNeu : public QDialog {
public:
    frmSucheErweitertHinzufügenNeu(Programm& p, frmSucheErweitert& besitzer);

    // Das Öffnen: die zehn Felder als Wurzeln, jede ungefüllt.
    void BaumAufbauen();
    void SucheNeuKnotenFunktionen(QTreeWidgetItem* knoten);
    void treListe_Expand(QTreeWidgetItem* knoten);
    void treListe_NodeClick(QTreeWidgetItem* knoten);
    void cmdOk_Click();
    void cmdAbbrechen_Click();

    // Die Texte von der Wurzel bis zum Knoten.
    static QStringList Pfad(const QTreeWidgetItem* knoten);

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QTreeWidget* treListe;
    QPushButton* cmdOk;
    QCheckBox* chkDirektStarten;
    QPushButton* cmdAbbrechen;
    bool SuchbaumBeschäftigt = false;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    QTreeWidgetItem* KnotenAnlegen(QTreeWidgetItem* eltern, const QString& text, bool feld);
    void FensterAnordnen();
    void HandlerVerbinden();

    Programm& p;
    frmSucheErweitert& besitzer;
};
