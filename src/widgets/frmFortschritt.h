#pragma once
// frmFortschritt: das Fortschrittsfenster langer Vorgänge, mit senkrechtem
// Balken, den Marken 0%, 50%, 100% und dem Abbrechen-Knopf.
#include <QColor>
#include <QDialog>

#include <functional>

class Flaeche;
class LinkLabel;
class QLabel;
class QPushButton;

class frmFortschritt : public QDialog {
public:
    frmFortschritt(QWidget* besitzer, const QString& programmTitel);

    // Die drei Abläufe des Fortschritts; besitzer wird gesperrt und wieder freigegeben.
    bool FortschrittZeigenStarten(qint64 gesamt, bool abbrechbar, QWidget* besitzer, bool balken, bool prozess,
                                  const QString& text);
    bool FortschrittZeigen(double wert, const QString& prozess, QWidget* besitzer);
    void FortschrittZeigenBeenden(QWidget* besitzer);
    void cmdAbbrechen_Click();
    void lblwebsite_Click();

    bool VorgangAbbrechen = false;
    bool StartBildschirm = true;           // die Einstellung StartBildschirm = 1
    std::function<void()> websiteÖffnen;   // öffnet die eigene Hilfeseite
    QColor besuchtFarbe;                   // FarbeFunktionenBesucht, vom Aussehen gesetzt

    Flaeche* ProgressBar1;                 // Füllung
    Flaeche* ProgressBar2;                 // leerer Balken
    QWidget* lneFortschritt[3];
    QLabel* lblFortschritt[3];             // "0%", "50%", "100%"
    QLabel* lblVorgang;
    QLabel* lblProzess;
    QPushButton* cmdAbbrechen;
    QLabel* Label1;
    LinkLabel* lblWebsite;

    // Zustand des laufenden Vorgangs
    qint64 gesamt = 0;
    bool balkenGewünscht = false, abbrechbarGewünscht = false, prozessGewünscht = false;
    int stufe = 0;
    qint32 füllHöhe = 0;                   // Twips

protected:
    void reject() override { cmdAbbrechen_Click(); }
    void closeEvent(QCloseEvent* e) override;

private:
    void stufeSetzen(int neu);
    void füllungSetzen(qint32 twips);
    QString programmTitel_;
};

// Das Fenster, dem eine Frage jetzt gehören muss, damit der Benutzer sie
// beantworten kann: der offene modale Dialog; läuft ein Vorgang, der seinen
// Besitzer (und jedes Fenster, das diesem gehört) sperrt, das
// Fortschrittsfenster; sonst hauptfenster.
QWidget* FrageBesitzer(QWidget* hauptfenster);
