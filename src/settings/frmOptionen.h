#pragma once
// frmOptionen ("Programm-Optionen"): die programmweiten Einstellungen auf acht
// Seiten, dazu die Wartungsknöpfe. Was die Steuerelemente tragen, das Prüfen
// und das Übernehmen stehen im Kern (settings/Optionen); das Fenster liest und
// schreibt dort nur seine Werte.
#include "settings/Optionen.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class Flaeche;
class LinkLabel;
class Programm;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;

class frmOptionen : public QDialog {
public:
    frmOptionen(Programm& p, QWidget* besitzer);

    // Was die Knöpfe öffnen, die über dieser Schicht liegen. Ist ein Eintrag
    // leer, ist sein Knopf gesperrt ("Noch nicht verfügbar").
    struct Fenster {
        // Der Dialog "Indexdateien verwalten" (das Optionsfenster ist derweil versteckt).
        std::function<void()> indexdateienVerwalten;
        std::function<void(QWidget* über)> indexOptionenZeigen;
        std::function<void(QWidget* über)> sicherungskopienZeigen;
        std::function<void(QWidget* über)> cdBrowserZeigen;
        // Der Dialog "Lieblings-Genre" (hinzu: neue Zeile, sonst die gewählte
        // ändern): das eingegebene Genre, nullopt bei Abbrechen.
        std::function<std::optional<QString>(QWidget* über, const QString& vorgabe, bool hinzu)> lieblingsGenreEingeben;
    };
    Fenster fenster;
    // Was "&Ok" nach dem Kopieren anwendet.
    OptionenAnbindung anbindung;

    // Füllen, Seite 0, modal zeigen; kehrt zurück, wenn "&Ok" oder "&Abbrechen" es verbirgt.
    void Öffnen();
    // Modal zeigen, ohne zu füllen (auch nach einem Zwischenschritt ohne das Fenster).
    void Zeigen();

    // Füllt jedes Steuerelement aus den Einstellungen.
    void OptionenAnzeigen();
    // Die Werte der Steuerelemente, wie "&Ok" sie liest.
    OptionenWerte Werte() const;
    // Stellt die Steuerelemente auf diese Werte (der Teil des Füllens, der nicht die Sperre ist).
    void WerteZeigen(const OptionenWerte& w);

    void optOptionen_Click(int index);
    void cmdOk_Click();
    void cmdAbbrechen_Click();
    // Die abhängigen Steuerelemente
    void chkAuswahlliste_Click();
    void chkStartbildschirm_Click();
    void chkNichtVerfügbarExistierenNicht_Click();
    void chkRegelmäßigSpeichern_Click();
    void chkBackupsSpeichern_Click();
    void chkSperreAktiv_Click();
    // Seite "Farben"
    void cboFarbProfile_Click();
    void cmdListeText_Click();
    void chkFunktionenUnterstreichen_Click();
    void lblBeispielFunktionen_MouseMove();
    void lblBeispielFunktionenBesucht_MouseMove();
    void fraOptionen_MouseMove();
    // Lieblings-Genres
    void cmdTAGLieblingsGenreHinzufügen_Click();
    void cmdTAGLieblingsGenreÄndern_Click();
    void lstTAGLieblingsGenre_DblClick();
    void cmdTAGLieblingsGenreEntfernen_Click();
    // Wartung
    void cmdRücksetzen_Click();
    void cmdStatistikLöschen_Click();
    void cmdWinampAutoSuche_Click();
    void cmdWinampSuchen_Click();
    void cmdIndexdateiÄndern_Click();
    void cmdIndexOptionen_Click();
    void cmdBackupWiederherstellen_Click();
    void cmdDatenbankVerwalten_Click();

    // Kopf, Seitenknöpfe, Fuß
    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* lblHinweis;
    QPushButton* optOptionen[8];
    QFrame* fraOptionen[8];
    QStackedWidget* seiten;
    QPushButton* cmdOk;
    QPushButton* cmdRücksetzen;
    QPushButton* cmdAbbrechen;
    // Seite 0 "Allgemeines"
    QLabel* lblIndexdatei;
    QPushButton* cmdIndexdateiÄndern;
    QPushButton* cmdIndexOptionen;
    QCheckBox* chkWennNichtListe;
    QCheckBox* chkAuchUnterOrdner;
    QCheckBox* chkLeereOrdnerLöschen;
    QCheckBox* chkIndexBenutzerHinweis;
    QCheckBox* chkNichtVerfügbarExistierenNicht;
    QCheckBox* chkNichtVerfügbarZeigen;
    QCheckBox* chkNichtVerfügbarNetzwerkIstWechselmedium;
    QComboBox* cboBeendenAktion;
    QCheckBox* chkStartInTray;
    // Seite 1 "Audio"
    QLineEdit* txtWinampPfad;
    QToolButton* cmdWinampAutoSuche;
    QToolButton* cmdWinampSuchen;
    QLineEdit* txtParameterAbspielen;
    QLineEdit* txtParameterHinzufügen;
    QCheckBox* chkPlaylistFürWinamp;
    QCheckBox* chkStatitikSpeichern;
    QPushButton* cmdStatistikLöschen;
    QCheckBox* chkPlayerBlinken;
    QCheckBox* chkPlayerAusblendenBeiStopp;
    // Seite 2 "Anzeigen"
    QCheckBox* chkStartbildschirm;
    QCheckBox* chkStartbildschirmNichtBeiSpeichern;
    QCheckBox* chkStartbildschirmNichtBeiLaden;
    QCheckBox* chkTippsZeigen;
    QCheckBox* chkBeschreibungsleiste;
    QCheckBox* chkSchnellsuchleisteZeigen;
    QCheckBox* chkHinzufügenZusammenfassung;
    // Seite 3 "Farben"
    QComboBox* cboFarbProfile;
    Flaeche* shpBeispielFunktionenHintergrund;
    Flaeche* shpBeispielRahmen;
    LinkLabel* lblBeispielFunktionen;
    LinkLabel* lblBeispielFunktionenBesucht;
    Flaeche* shpBeispielRahmenInfos;
    QLabel* lblBeispielBeschreibungen;
    Flaeche* shpBeispielÜberschriftHintergrund;
    QLabel* lblBeispielÜberschrift;
    QListWidget* lstBeispielListe;
    QCheckBox* chkFunktionenUnterstreichen;
    QPushButton* cmdLinkFarbe;
    QPushButton* cmdLinkFarbeBesucht;
    QPushButton* cmdRahmenFarbe;
    QPushButton* cmdHintergrundFarbe;
    QPushButton* cmdListeTextFarbe;
    QPushButton* cmdListeFarbe;
    QPushButton* cmdÜberschriftFarbe;
    QPushButton* cmdHintergrundFarbeBeschreibungen;
    QPushButton* cmdBeschreibungFarbe;
    QPushButton* cmdListeText;
    // Seite 4 "Datei-TAGs"
    QCheckBox* chkID3auslesenV1;
    QCheckBox* chkID3auslesenV2;
    QCheckBox* chkID3auslesenHeader;
    QLineEdit* txtID3v2Reserve;
    QLineEdit* txtID3v2Suchen;
    QCheckBox* chkID3v2SoftwareFeldSchreiben;
    QCheckBox* chkID3v2GenreZahlenEntfernen;
    QCheckBox* chkID3v2AutomatischSpeichernNurBeiDaten;
    QListWidget* lstTAGLieblingsGenre;
    QPushButton* cmdTAGLieblingsGenreHinzufügen;
    QPushButton* cmdTAGLieblingsGenreEntfernen;
    QPushButton* cmdTAGLieblingsGenreÄndern;
    // Seite 5 "Sicherheit"
    QCheckBox* chkAutomatischSpeichern;
    QCheckBox* chkRegelmäßigSpeichern;
    QLabel* lblRegelmäßigSpeichern;
    QLineEdit* txtRegelmäßigSpeichern;
    QCheckBox* chkBackupsSpeichern;
    QLabel* lblBackups;
    QLineEdit* txtBackupsSpeichernIntervallStunden;
    QLineEdit* txtBackupsSpeichernLöschenNachTagen;
    QPushButton* cmdBackupWiederherstellen;
    QCheckBox* chkSperreAktiv;
    // Seite 6 "Suche"
    QCheckBox* chkAuswahlliste;
    QCheckBox* chkAutoComplete;
    QCheckBox* chkSucheNachEingabetaste;
    QCheckBox* chkSucheVorschlägeErstellen;
    QCheckBox* chkSucheAlsWort;
    QCheckBox* chkKeineSucheBeiKlick;
    QCheckBox* chkKeineSucheBeiTAGEditor;
    // Seite 7 "CDDB"
    QComboBox* cboCDDBServer;
    QPushButton* cmdDatenbankVerwalten;
    QLineEdit* txtCDDBEMail;
    QCheckBox* chkCDDBVariousErsetzen;

    // Was die Vorschauen der Seite "Farben" zeigen: Farbnummern, wie sie
    // gespeichert werden (auch Systemfarben), und die Listenschrift.
    FarbProfil darstellung;
    Schrift listeSchrift;
    // Das Etikett von chkSperreAktiv: ein in dieser Öffnung gewähltes Kennwort.
    std::optional<QString> neuesKennwort;

private:
    void KopfBauen();
    void SeitenknöpfeBauen();
    void SeiteAllgemeinesBauen();
    void SeiteAudioBauen();
    void SeiteAnzeigenBauen();
    void SeiteFarbenBauen();
    void SeiteDateiTagsBauen();
    void SeiteSicherheitBauen();
    void SeiteSucheBauen();
    void SeiteCddbBauen();
    void FensterAnordnen();
    void HandlerVerbinden();

    // Ein Kästchen, unter seinem Namen für Füllen und Lesen gemerkt.
    QCheckBox* Kästchen(const char16_t* name, const QString& text, QWidget* seite);
    // Die Vorschauen neu aus darstellung und listeSchrift.
    void VorschauZeigen();
    void VerweiseUnterstreichen(bool an);
    // Ein Farbknopf: fragt die Farbe des Feldes, setzt sie bei Bestätigung.
    void FarbeWählen(quint32 FarbProfil::*feld);
    // Der Knopf, der nur mit eingetragenem Fenster geht.
    void KnopfFreigeben(QWidget* knopf, bool gebaut);
    // Ändert ein Kästchen aus dem Code, ohne dass sein Handler fragt.
    void SperreSetzen(bool an);
    // Verbirgt das Fenster, führt schritt aus und zeigt es danach wieder.
    void OhneFensterAusführen(std::function<void()> schritt);
    std::optional<int> GewähltesGenre();

    Programm& p;
    QHash<QString, QCheckBox*> kästchen_;
    bool sperreWache_ = true;
    std::function<void()> zwischenschritt_;
};
