#pragma once
// frmInfo: das Info-Fenster, das sich vom Titelbild aus nach unten aufrollt.
#include <QDialog>
#include <QTimer>

class Programm;
class LinkLabel;
class QLabel;
class QPushButton;

class frmInfo : public QDialog {
public:
    frmInfo(Programm& p, QWidget* besitzer);
    // Aufrollen vorbereiten (Höhe des Titelbilds + 100 Twips, Zeitgeber 1000 ms).
    void AufrollenVorbereiten();
    void Timer1_Timer();
    void cmdOk_Click();
    void lblBedingungenAnzeigen_Click();
    void lblBedingungenAnzeigenText_Click();
    void lblInfodatei_Click();
    void lblwebsite_Click();
    qint32 HöheTwips() const;

    QLabel* imgTitel;
    QLabel* lblProgrammversion;
    QLabel* lblHinweis;
    LinkLabel* lblBedingungenAnzeigen;
    LinkLabel* lblBedingungenAnzeigenText;
    LinkLabel* lblInfodatei;
    LinkLabel* lblWebsite;
    QPushButton* cmdOk;
    QTimer Timer1;
    qint32 Timer1Tag = 0;  // die volle Höhe in Twips

protected:
    void reject() override { cmdOk_Click(); }

private:
    void höheSetzen(qint32 twips);
    Programm& p;
};
