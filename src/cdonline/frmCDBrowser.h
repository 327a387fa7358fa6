#pragma once
// frmCDBrowser ("Lokale CD-Datenbanken"): die lokalen CD-Dateien, zum
// Öffnen im CD-Daten-Dialog und zum Löschen.
#include <QDialog>

#include <functional>

class Programm;
class QLabel;
class QListWidget;
class QPushButton;
class frmCDDaten;

class frmCDBrowser : public QDialog {
public:
    frmCDBrowser(Programm& p, QWidget* besitzer);

    // modCDDB.CDDBCDsSuchen: füllt die Liste und wählt die erste Datei.
    void CDDBCDsSuchen();

    void cmdÄndern_Click();
    void cmdLöschen_Click();
    void cmdAktualisieren_Click();
    void cmdOk_Click();

    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label2;
    QListWidget* lstListe;
    QPushButton* cmdÄndern;
    QPushButton* cmdLöschen;
    QPushButton* cmdAktualisieren;
    QPushButton* cmdOk;

    // Der CD-Daten-Dialog, in dem eine Datei geöffnet wird; beim ersten Öffnen gebaut.
    frmCDDaten* Daten();
    // Die Textanzeige für das Protokoll seines CD-Daten-Dialogs.
    std::function<void(const QString& text, QWidget* besitzer)> TextAnzeigen;

private:
    // Der Pfad der gewählten Datei (der zuletzt gewählten); "" ohne Wahl.
    QString GewählteDatei() const;
    bool KeineDateiMelden();

    Programm& p;
    frmCDDaten* daten_ = nullptr;
};

// Der Knopf "Datenbank verwalten" der Optionen: füllt die Liste und zeigt
// den CD-Browser modal über dem Besitzer, oder meldet, dass es keine Dateien gibt.
// textAnzeigen zeigt das Protokoll seines CD-Daten-Dialogs.
void CDBrowserZeigen(Programm& p, QWidget* besitzer,
                     std::function<void(const QString& text, QWidget* besitzer)> textAnzeigen);
