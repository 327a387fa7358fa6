#pragma once
// frmIndexÖffnen ("Indexdateien verwalten"): die aktuelle Indexdatei speichern
// oder als Kopie speichern, eine andere laden oder eine neue anlegen. cmdOk_Click
// rufen auch die Menüpunkte der zuletzt geöffneten Indexdateien, ohne dass der
// Dialog sichtbar wird (mit txtIndexdateiTag als Vorgabe).
#include <QDialog>
#include <QStringList>

#include <functional>

class Programm;
class QLabel;
class QListWidget;
class QPushButton;
struct IndexDateiAnbindung;

class frmIndexÖffnen : public QDialog {
public:
    frmIndexÖffnen(Programm& p, IndexDateiAnbindung& a, QWidget* besitzer);

    // Was die Öffner vor dem Zeigen tun: die Liste mit den Dateien füllen, die
    // aktuelle Indexdatei wählen, den Tag leeren, die Speicher-Knöpfe nur mit
    // geladenem Index freigeben.
    void Füllen(const QStringList& dateien);

    void cmdOk_Click();
    void txtIndexdatei_DblClick();
    void cmdAbbrechen_Click();
    void cmdSpeichern_Click();
    void cmdIndexdateiSpeichernUnter_Click();
    void cmdIndexdateiNeu_Click();
    void cmdIndexdateiWählen_Click();

    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* cmdSpeichern;
    QPushButton* cmdIndexdateiSpeichernUnter;
    QLabel* Label15;
    QLabel* Label5;
    QListWidget* txtIndexdatei;
    QString txtIndexdateiTag;  // ein vom Aufrufer vorgegebener Pfad
    QPushButton* cmdIndexdateiNeu;
    QPushButton* cmdIndexdateiWählen;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

    // Das Optionsfenster, wenn es offen ist: bekommt nach dem Laden den Fokus.
    std::function<QWidget*()> optionenFenster;

private:
    // Hängt den Pfad an die Liste an, wählt ihn und lädt ihn.
    void AnhängenUndLaden(const QString& pfad);
    void HauptfensterNeuZeichnen();

    Programm& p;
    IndexDateiAnbindung& a;
};
