#pragma once
// frmIndexHinzufügen ("Dateien hinzufügen/importieren"): die fünf Wege, den
// Index von Hand zu füllen (Ordner oder Laufwerk, Dateien, Playliste, Datei
// mit Dateinamen, Zwischenablage), und die Wahl, die neuen Dateien danach zu
// kopieren oder zu verschieben. Jeder Weg schließt den Dialog, bevor er beginnt.
#include <QDialog>

#include <functional>

class Programm;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

class QLayout;

class frmIndexHinzufügen : public QDialog {
public:
    frmIndexHinzufügen(Programm& p, QWidget* besitzer);

    void cmdOrdnerHinzufügen_Click();
    void cmdDateienHinzufügen_Click();
    void cmdImportieren_Click();
    void cmdBrenner_Click();
    void cmdHinzufügenZwischenablage_Click();
    void cmdKopierenEinstellen_Click();
    void optVerschieben_Click(int index);
    void cmdOk_Click();

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label2;
    QLabel* Label12;
    QRadioButton* optVerschieben[2];
    QPushButton* cmdKopierenEinstellen;
    QToolButton* cmdOrdnerHinzufügen;
    QLabel* Label5;
    QLabel* lblInfosAnzahl;
    QToolButton* cmdDateienHinzufügen;
    QLabel* Label1;
    QLabel* lblInfosGrößen;
    QToolButton* cmdImportieren;
    QLabel* Label6;
    QLabel* lblInfosSpieldauer;
    QToolButton* cmdBrenner;
    QLabel* Label8;
    QLabel* Label7;
    QToolButton* cmdHinzufügenZwischenablage;
    QLabel* Label9;
    QLabel* Label10;
    QPushButton* cmdOk;

    // Der Kopierdialog frmKopieren liegt bei den Dateioperationen; sie setzen
    // diese Anschlüsse ein. KopierenZielordner: sein Zielordner (txtOrdner);
    // KopierenEinstellungenZeigen: ihn mit Tag "2" (nur Einstellungen) modal
    // zeigen; KopierenAusführen: Tag "3" und cmdKopierenOk_Click, der die
    // Auswahl (die neuen Einträge) kopiert oder verschiebt.
    std::function<QString()> KopierenZielordner;
    std::function<void()> KopierenEinstellungenZeigen;
    std::function<void()> KopierenAusführen;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;                    // Esc wirkt wie "Schließen"
    void closeEvent(QCloseEvent* e) override;  // kein Schließfeld

private:
    void KopfBauen();
    QLayout* WahlBauen();
    QLayout* WegeBauen();
    void Anordnen(QLayout* wahl, QLayout* wege);
    void HandlerVerbinden();
    void GrößeFestlegen();
    // Nach einem Weg: kopieren oder verschieben, wenn gewählt und der Index wuchs.
    void NachHinzufügen(qint32 vorher, bool zuEnde);
    void HauptfensterFokus();
    Programm& p;
};

// Der Dialog des Hauptfensters (einer, der sich versteckt statt zu gehen).
frmIndexHinzufügen& IndexHinzufügenFenster(Programm& p, QWidget* hauptfenster);

// Zeigt den Dialog modal über dem Hauptfenster; mit voreinstellen wählt er
// vorher die Option nach der Einstellung HinzufügenKopieren.
void IndexHinzufügenZeigen(Programm& p, QWidget* hauptfenster, bool voreinstellen);

// Fügt die Dateiliste der Zwischenablage hinzu (Kontextmenü "Einfügen").
void ZwischenablageEinfügenAusführen(Programm& p);

// Verbindet die Importe des Kerns mit ihren Fenstern: die Prüfliste und den
// Fokus des Hauptfensters.
void ImportFensterEinrichten(Programm& p, QWidget* hauptfenster);
