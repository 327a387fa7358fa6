#pragma once
// frmAutoDJ ("AutoDJ"): der zweiseitige Assistent. Die Einstellungsseite
// nimmt Genres und Optionen, "&Weiter >" wählt aus und zeigt die Vorschläge,
// die der Benutzer abspielen, in die Playlist stellen, im Tag-Editor öffnen,
// exportieren oder in andere Programme ziehen kann. Geschlossen wird er nur
// versteckt: Vorschläge und Auswahl bleiben bis zum nächsten Öffnen.
#include "platform/Feld.h"

#include <QDialog>

#include <functional>

class Programm;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
class QPushButton;

class frmAutoDJ : public QDialog {
public:
    frmAutoDJ(Programm& p, QWidget* besitzer);

    // Was andere Teilsysteme tun. Solange eines fehlt, bleibt sein Knopf
    // gesperrt ("Noch nicht verfügbar") und der Doppelklick tut dafür nichts.
    std::function<void(const Feld<qint32>& einträge, bool anhängen)> Abspielen;
    std::function<void(const Feld<qint32>& einträge, QWidget* besitzer)> TagEditorStarten;
    std::function<void(const Feld<qint32>& einträge, QWidget* besitzer)> ExportierenAnzeigen;

    // Belegt die Einstellungsseite aus den Einstellungen vor und stellt den
    // Assistenten auf seine erste Seite (der Verweis "AutoDJ" zeigt ihn danach).
    void Vorbelegen();

    void cmdZurück_Click();
    void cmdErstellen_Click();
    void cmdAbbrechen_Click();
    void chkID3v1Verwenden_Click();
    void chkID3v2Verwenden_Click();
    void cmdGenreAlle_Click();
    void cmdGenreKeine_Click();
    void cmdGenreUmkehren_Click();
    void cmdWählenAlle_Click();
    void cmdWählenKeine_Click();
    void cmdWählenUmkehren_Click();
    void lstGefunden_Click();
    void lstGefunden_DblClick();
    void lstGefunden_KeyDown(int taste);
    // Die Dateien der Auswahl als Dateiliste zum Ziehen; nullptr ohne Auswahl.
    QMimeData* lstGefunden_OLEStartDrag() const;
    void cmdAbspielen_Click();
    void cmdInPlaylist_Click();
    void cmdInfos_Click();
    void cmdExport_Click();

    // Die Eintragsnummern der gewählten Vorschläge in Listenfolge.
    Feld<qint32> AutoDJAuswahl;

    // Kopf und Knöpfe
    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* cmdZurück;
    QPushButton* cmdErstellen;
    QPushButton* cmdAbbrechen;
    // Einstellungsseite
    QFrame* fraSuche;
    QListWidget* lstFelder;
    QPushButton* cmdGenreAlle;
    QPushButton* cmdGenreKeine;
    QPushButton* cmdGenreUmkehren;
    QCheckBox* chkID3v1Verwenden;
    QCheckBox* chkID3v2Verwenden;
    QLineEdit* txtMaximum;
    QLineEdit* txtZeit;
    QComboBox* cboZeiteinheit;
    QCheckBox* chkAlteSeltener;
    QCheckBox* chkSehrAlteHäufiger;
    // Ergebnisseite
    QFrame* fraErgebnisse;
    QListWidget* lstGefunden;
    QLabel* lblGefundenAnzahl;
    QPushButton* cmdWählenAlle;
    QPushButton* cmdWählenKeine;
    QPushButton* cmdWählenUmkehren;
    QLabel* lblDatei1;
    QLabel* lblDateiname1;
    QLabel* lblStatistik;
    QPushButton* cmdInfos;
    QPushButton* cmdAbspielen;
    QPushButton* cmdInPlaylist;
    QPushButton* cmdExport;

protected:
    // Esc schließt wie "&Schließen" und speichert die Einstellungen.
    void reject() override;

private:
    void KopfBauen();
    void SeiteSucheBauen();
    void SeiteErgebnisseBauen();
    void FensterAnordnen();
    void HandlerVerbinden();
    void GenreListeFüllen();
    void VorschlägeZeigen(const QList<qint32>& einträge, const QStringList& texte);
    void AktionenAnpassen(bool auswahl);
    void AuswahlAbspielen(bool anhängen);

    Programm& p;
};
