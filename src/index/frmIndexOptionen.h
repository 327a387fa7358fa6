#pragma once
// frmIndexOptionen ("Index-Optionen"): die Optionen, die in der Indexdatei
// stehen (Synchronisation, Dateitypen, Ergebnisliste, Eigentümer), und die
// Einstellung, was ein Doppelklick in der Ergebnisliste tut.
#include "index/IndexVerwaltung.h"

#include <QDialog>

class Programm;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
struct IndexDateiAnbindung;

class frmIndexOptionen : public QDialog {
public:
    frmIndexOptionen(Programm& p, IndexDateiAnbindung& a, QWidget* besitzer);

    // Füllt den Dialog aus den Optionen des geladenen Index; false ohne Index
    // (mit Meldung): dann wird der Dialog nicht gezeigt.
    bool IndexOptionenAnzeigen();
    // Ok: prüfen und übernehmen; false, wenn der Dialog offen bleibt.
    bool IndexOptionenÜbernehmen();

    void optOptionen_Click(int index);
    void cmdOk_Click();
    void cmdAbbrechen_Click();
    void cmdSyncOrdnerHinzufügen_Click();
    void cmdSyncOrdnerÄndern_Click();
    void cmdSyncOrdnerEntfernen_Click();
    void lstSyncOrdner_Click();
    void chkSyncUnterordner_Click();
    void chkSyncKopierenInOrdner_Click();
    void txtSyncKopierenInOrdner_Change();
    void cmdOrdnerWählen_Click();
    void cmdDateitypenHinzufügen_Click();
    void cmdDateitypenEntfernen_Click();
    void lstDateitypen_Click();
    void txtDateitypEndung_Change();

    // Kopf und Rahmen
    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* optOptionen[4];
    QFrame* fraOptionen[4];
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;
    // Seite 0 "Synchronisation"
    QLabel* Label10;
    QLabel* Label13;
    QListWidget* lstSyncOrdner;
    QPushButton* cmdSyncOrdnerHinzufügen;
    QPushButton* cmdSyncOrdnerÄndern;
    QPushButton* cmdSyncOrdnerEntfernen;
    QLabel* Label9;
    QCheckBox* chkSyncUnterordner;
    QCheckBox* chkSyncKopierenInOrdner;
    QLineEdit* txtSyncKopierenInOrdner;
    QToolButton* cmdOrdnerWählen;
    QLabel* Label18;
    QCheckBox* chkSyncDanachEntfernen;
    QLabel* Label12;
    QLineEdit* txtSyncKopierenNichtBeiText;
    // Seite 1 "Dateitypen"
    QLabel* Label5;
    QLabel* Label8;
    QListWidget* lstDateitypen;
    QPushButton* cmdDateitypenHinzufügen;
    QPushButton* cmdDateitypenEntfernen;
    QFrame* fraDateitypenÄndern;
    QLabel* Label17;
    QLabel* Label15;
    QLineEdit* txtDateitypEndung;
    QLabel* Label16;
    QCheckBox* chkDateitypMpegAudio;
    QCheckBox* chkDateitypAudio;
    QCheckBox* chkDateitypBilddatei;
    // Seite 2 "Datei-Liste"
    QLabel* Label11;
    QRadioButton* optDoppelklickMediaPlayer;
    QRadioButton* optDoppelklickID3;
    QRadioButton* optDoppelklickStandardPlayerPlaylist;
    QRadioButton* optDoppelklickAusführen;
    QLabel* Label1;
    QLabel* Label6;
    QLabel* Label7;
    QListWidget* lstSpalten;
    QCheckBox* chkBeschreibungsleiste;
    QCheckBox* chkGitter;
    QCheckBox* chkSymbole;
    QCheckBox* chkBeideTAGsVerwenden;
    QLabel* Label2;
    QLineEdit* txtSpaltenBenutzerFormat;
    QLabel* Label14;
    QLabel* Label19;
    // Seite 3 "Weiteres"
    QLabel* Label21;
    QLabel* Label22;
    QLineEdit* txtIndexBenutzer;

    // Die Arbeitskopie der Synchronisationsordner bis Ok.
    SyncArbeitskopie sync;

    // Rollen der Listenzeilen von lstDateitypen.
    static constexpr int MarkeRolle = Qt::UserRole;          // 1 eingebaut, 0 eigen
    static constexpr int HerkunftRolle = Qt::UserRole + 1;   // Position in den Optionen, 0 neu
    static constexpr int BreiteRolle = Qt::UserRole;         // lstSpalten: Breite in Twips

private:
    // Der Aufbau, in der Reihenfolge der Tab-Folge.
    void KopfBauen();
    void SeitenknöpfeBauen();
    void SeiteSynchronisationBauen();
    void SeiteDateitypenBauen();
    void SeiteDateiListeBauen();
    void SeiteWeiteresBauen();
    void FensterAnordnen();
    void HandlerVerbinden();

    // Der Ordner aus dem Ordnerdialog; leer bei Abbruch.
    QString OrdnerFragen();
    qsizetype GewählterSyncOrdner() const;
    void SymboleUmschalten(bool an);

    Programm& p;
    IndexDateiAnbindung& a;
    bool füllt_ = false;
};
