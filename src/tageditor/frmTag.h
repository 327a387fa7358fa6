#pragma once
// frmTag ("Datei-Informationen"): der Tag-Editor. Seiten für ID3v1, ID3v2 (zwei
// Feldseiten), den Liedertext und die Datei-Infos, die Dateiwahl mit
// Vorherige/Nächste, Speichern je Teil und automatisch, und der Bereich der
// Funktionen. Das Fenster bleibt geladen und behält zwischen zwei Öffnungen
// Seite und Wahl; es spiegelt die Werte in TagEditorFenster und ruft für
// alles andere den Kern (tageditor/TagEditor.h).
#include "platform/Feld.h"
#include "tageditor/TagEditorFenster.h"

#include <QDialog>

class Programm;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QStackedLayout;
class frmTagAutoTagWählen;
class frmTagFeldFüllen;

class frmTag : public QDialog {
public:
    frmTag(Programm& p, QWidget* eltern);

    // Öffnet den Editor auf den Einträgen, modal über besitzer.
    void Starten(const Feld<qint32>& einträge, QWidget* besitzer);

    // Die Handler unter den Namen des Entwurfs.
    void txtDateiname_Click();
    void cmdMehrInfos_Click();
    void cmdVorheriger_Click();
    void cmdNächster_Click();
    void optOptionen_Click(int index);
    void cmdTAGv2Weitere_Click();
    void cmdTAGv2ErsteFelderAnzeigen_Click();
    void cmdTagSpeichern_Click();
    void cmdTagSpeichernV2_Click();
    void cmdTAGSpeichernLyrics_Click();
    void cmdTAGSpeichernAlles_Click();
    void cmdLiedertextVerwenden_Click();
    void cmdOk_Click();
    void cboFunktion_Click();
    void cmdFunktionAusführen_Click();

    // Die Werte, die der Kern liest und schreibt.
    TagEditorFenster f;
    // Was "Größer anzeigen, drucken, senden, speichern..." öffnet (Text, Titel);
    // solange es fehlt, ist der Knopf gesperrt.
    std::function<void(const QString& text, const QString& titel)> TextAnzeigen;

    // Kopf
    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* cmdMehrInfos;
    // Dateiwahl
    QLabel* Label2;
    QComboBox* txtDateiname;
    QPushButton* cmdVorheriger;
    QPushButton* cmdNächster;
    // Seiten
    QLabel* Label5;
    QPushButton* optOptionen[4];
    QFrame* fraOptionen[4];
    // Seite 0: ID3v1
    QLabel* Label16;
    QLineEdit* txtTitel;
    QLineEdit* txtInterpret;
    QLineEdit* txtAlbum;
    QLineEdit* txtJahr;
    QLineEdit* txtTitelnummer;
    QComboBox* cboMusikrichtung;
    QPlainTextEdit* txtKommentar;
    QLabel* lblID3v1Info;
    QPushButton* cmdTAGSpeichern;
    QCheckBox* chkAutomatischSpeichern;
    // Seite 1: ID3v2
    QLabel* Label17;
    QFrame* fraOptionenId3v2[2];
    QLineEdit* txtv2Titel;
    QLineEdit* txtv2Interpret;
    QLineEdit* txtv2Album;
    QLineEdit* txtv2Jahr;
    QLineEdit* txtv2Titelnummer;
    QComboBox* cbov2Musikrichtung;
    QPlainTextEdit* txtv2Kommentar;
    QLabel* lblID3v2Info;
    QPushButton* cmdTAGv2Weitere;
    QLineEdit* txtv2EncodiertVon;
    QLineEdit* txtv2Software;
    QLineEdit* txtv2Medientyp;
    QLineEdit* txtv2AbspielZähler;
    QLineEdit* txtv2Länge;
    QLineEdit* txtv2Sprache;
    QLineEdit* txtv2Copyright;
    QLineEdit* txtv2Link;
    QLineEdit* txtv2UrsprünglicherInterpret;
    QLineEdit* txtv2Songschreiber;
    QLineEdit* txtv2Herausgeber;
    QScrollBar* hscrlv2Qualität;
    QPushButton* cmdTAGv2ErsteFelderAnzeigen;
    QPushButton* cmdTagSpeichernV2;
    QCheckBox* chkAutomatischSpeichernV2;
    // Seite 2: Lyrics
    QLabel* Label15;
    QPlainTextEdit* txtLiedertext;
    QPushButton* cmdLiedertextVerwenden;
    QLabel* lblLyricsInfo;
    QPushButton* cmdTAGSpeichernLyrics;
    QCheckBox* chkAutomatischSpeichernLyrics;
    // Seite 3: Datei-Infos
    QLabel* lblTrackInfos;
    // Funktionen
    QLabel* Label6;
    QLabel* Label21;
    QListWidget* cboFunktion;
    QLabel* Label22;
    QListWidget* cboFunktionTAG;
    QLabel* Label23;
    QPushButton* cmdFunktionAusführen;
    // unten
    QPushButton* cmdTAGSpeichernAlles;
    QPushButton* cmdOk;
    // Die Dialoge der Funktionen, beim ersten Gebrauch angelegt.
    frmTagAutoTagWählen* autoTagDialog();
    frmTagFeldFüllen* feldDialog();

    // Werte ↔ Steuerelemente.
    void FensterFüllen();
    void FelderLesen();

protected:
    void reject() override;

private:
    void KopfBauen();
    void DateiwahlBauen();
    void SeitenknöpfeBauen();
    void SeiteID3v1Bauen();
    void SeiteID3v2Bauen();
    void SeiteLyricsBauen();
    void SeiteDateiInfosBauen();
    void FunktionenBauen();
    void FensterAnordnen();
    void HandlerVerbinden();

    // Ein Ablauf des Kerns zwischen Lesen und Füllen.
    template <class Ablauf>
    void Ausführen(Ablauf ablauf);

    Programm& p;
    QStackedLayout* seiten_;
    QStackedLayout* id3v2Seiten_;
    QWidget* besitzer_ = nullptr;
    frmTagAutoTagWählen* autoTagDialog_ = nullptr;
    frmTagFeldFüllen* feldDialog_ = nullptr;
    bool füllt_ = false;
};

// Legt das eine Fenster des Tag-Editors an (Kind von hauptfenster) und trägt
// es in den Zustand des Editors ein (TagEditorZustand::Starten).
frmTag* TagEditorEinrichten(Programm& p, QWidget* hauptfenster);
