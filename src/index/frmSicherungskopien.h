#pragma once
// frmSicherungskopien ("Sicherungskopie wiederherstellen"): listet die
// Sicherungskopien im Ordner der Indexdatei, löscht eine oder alle eigenen
// und stellt eine wieder her.
#include "index/IndexVerwaltung.h"

#include <QDialog>

#include <functional>

class Programm;
class QLabel;
class QListWidget;
class QPushButton;
struct IndexDateiAnbindung;

class frmSicherungskopien : public QDialog {
public:
    frmSicherungskopien(Programm& p, IndexDateiAnbindung& a, QWidget* besitzer);

    void SicherungskopienSuchen();
    void cmdAbbrechen_Click();
    void cmdAktualisieren_Click();
    void cmdLöschen_Click();
    void cmdLöschenAlle_Click();
    void cmdOk_Click();

    QLabel* Label3;
    QLabel* Label4;
    QLabel* lblHinweis;
    QLabel* Label2;
    QLabel* lblOrdner;
    QListWidget* lstListe;
    QPushButton* cmdLöschen;
    QPushButton* cmdLöschenAlle;
    QPushButton* cmdAktualisieren;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

    // Zeigt nach dem Wiederherstellen das Optionsfenster wieder, das den Dialog geöffnet hat.
    std::function<void()> optionenFensterZeigen;
    // Wie die Kopie an ihren vorläufigen Platz kommt; leer: Umbenennen.
    KopieVerschieben verschieben;

private:
    // Der volle Pfad der gewählten Zeile; leer ohne Wahl.
    QString GewählteKopie() const;

    Programm& p;
    IndexDateiAnbindung& a;
    QList<Sicherungskopie> kopien_;
};
