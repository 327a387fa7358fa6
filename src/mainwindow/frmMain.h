#pragma once
// frmMain: das Hauptfenster mit seinen Bereichen, Verweisen, der
// Ergebnisliste, dem Tray-Symbol und der Statusmeldung in der Titelleiste.
// Jeder Bereich entsteht in seiner eigenen Datei (Titelbereich, Aufgabenverweise,
// Suchbereich, Buchstabenleiste, Ergebnisbereich, Playerleiste, Traysymbol);
// was Verweise, Menüpunkte und Tasten tun, steht in HauptfensterBefehle.
#include "Befehle.h"
#include "Abmelden.h"
#include "Hauptfenster.h"
#include "index/IndexLaden.h"
#include "mainwindow/StartOberflaeche.h"
#include "playback/Abfrage.h"
#include "platform/Feld.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class Flaeche;
class LinkLabel;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMimeData;
class QSlider;
class QSystemTrayIcon;
class QTableView;
class ErgebnisTabelle;
class SuchfeldOberfläche;
class SymbolBildliste;
class TerminFormen;
class frmAutoDJ;
class frmBeenden;
class frmAusführenMit;
class frmBildAnzeige;
class frmCDDaten;
class frmTag;
class frmHinweiseAudioplayer;
class frmFortschritt;
class frmHinweise;
class frmIndexBenutzerHinweis;
class frmIndexEntfernen;
class frmInfo;
class frmMenüs;
class frmSperre;
class frmSortieren;
class frmSucheErweitert;

// Die Schnittstellen für Laden, Start und Schließen bedienen kleine Anschlüsse
// (HauptfensterAnschluesse), die an die gleichnamigen Methoden weitergeben.
class frmMain : public QMainWindow {
public:
    explicit frmMain(Programm& p);
    ~frmMain() override;

    // --- Bereiche und Verweise
    QWidget* fläche;
    QFrame* fraLinks1;
    QLabel* Label1;
    QLabel* lblAnwendung;
    LinkLabel* lblIndexDatei;
    Flaeche* shpLinks1;
    QFrame* fraKnöpfeLinks;
    QFrame* fraLinks2;
    Flaeche* shpAktionenÜberschrift;
    QLabel* lblAktionenÜberschrift;
    QLabel* imgBildXP1;
    Flaeche* shpLinks2;
    QFrame* fraNurBeiAusgewählt;
    QFrame* fraLinks4;
    Flaeche* shpSucheÜberschrift;
    QLabel* lblSucheÜberschrift;
    QLabel* imgBildXP2;
    Flaeche* shpLinks4;
    QComboBox* cboSuche;
    QComboBox* txtSongname;
    LinkLabel* cmdSucheLöschen;
    LinkLabel* cmdSucheMehr;
    QLabel* lblDateiAnzahl;
    QFrame* fraLinks5;
    Flaeche* shpLinks5;
    QFrame* fraLinks6;
    Flaeche* shpLinks6;
    LinkLabel* lblIndexdateiUntertitel1;
    LinkLabel* lblIndexDateiUntertitel2;
    QFrame* fraLinks3;
    Flaeche* shpLinks3;
    QSlider* hscrlBalance;
    QSlider* hscrlVolume;
    QLabel* lblWinampSteuerungBalance;
    QLabel* lblWinampSteuerungPosition;
    QLabel* lblWinampSteuerungVolumen;
    LinkLabel* lblWinampSteuerungTitel;
    QSlider* hscrlTrackPos;
    LinkLabel* cmdAbspielen;
    LinkLabel* cmdAbspielenStopp;
    LinkLabel* cmdWinampNächster;
    LinkLabel* cmdWinampVorheriger;
    LinkLabel* cmdWinampEinstellungen;
    LinkLabel* cmdWinampEnde;
    QFrame* fraSucheBuchstaben;
    Flaeche* shpSucheBuchstaben;
    QList<LinkLabel*> cmdSucheBuchstabe;
    LinkLabel* cmdSucheBuchstabeEinstellen;
    QTableView* lstSongs;
    QList<QIcon> ilsIndex;
    QFrame* fraSuchVorschläge;
    QLabel* lblSuchVorschlägeÜberschrift;
    QListWidget* lstSuchVorschläge;
    LinkLabel* cmdSuchVorschlägeAnzeigen;
    QHash<QString, LinkLabel*> verweise;  // die Aufgabenverweise nach Namen ("cmdAutoDJ")
    // Jeder Verweis, Menüpunkt und jede Taste der Liste: Handler oder die Marke "noch nicht gebaut".
    Befehlstabelle befehle;
    QSystemTrayIcon* ctlTray = nullptr;

    QTimer tmrTimer1, tmrTimer2, tmrScrollUpdate, tmrEreignisse, tmrDragDropFehler, tmrBlinken;
    QTimer tmrListe;  // der verzögerte Suchlauf, einmalig

    std::unique_ptr<frmMenüs> menüs;
    std::unique_ptr<TerminFormen> termine;  // Verwaltung und Meldungen der Ereignisse
    QPointer<frmInfo> info;
    QPointer<frmAutoDJ> autoDJ;  // versteckt, nicht entladen: die Vorschläge bleiben
    QPointer<frmHinweise> hinweise;
    QPointer<frmBeenden> beenden;
    QPointer<frmSperre> sperre;
    QPointer<frmIndexBenutzerHinweis> benutzerHinweis;
    QPointer<frmIndexEntfernen> indexEntfernen;
    // Sortieren und erweiterte Suche: einmal angelegt, danach nur versteckt.
    frmSortieren& sortierenFenster();
    frmSucheErweitert& sucheErweitertFenster();
    QPointer<frmHinweiseAudioplayer> hinweiseAudioplayer;
    QPointer<frmBildAnzeige> bildAnzeige;
    QPointer<frmAusführenMit> ausführenMit;
    // Das Fortschrittsfenster der Oberfläche (angelegt, wenn es fehlt), damit das Aussehen es erreicht.
    std::function<frmFortschritt*()> fortschrittsFenster;
    // Die Textanzeige (Liedertext, CD-Protokoll): Text, Kurzname, Besitzer.
    std::function<void(const QString& text, const QString& kurzname, QWidget* besitzer)> textAnzeigen;

    Hauptlayout layout;
    StatusTipper status;
    IndexDateiAnbindung anbindung;
    QCursor verweisCursor;

    // --- Handler
    void FensterAnordnen();
    void LinkHervorheben(QWidget* control);
    void imgBildXP1_Click();
    void imgBildXP2_Click();
    void StatusAnzeigenFenster(const QString& text, qint32 verzögerung);
    void tmrTimer1_Timer();
    void tmrTimer2_Timer();
    void tmrEreignisse_Timer();
    void ctlTray_Click();
    void ctlTray_DblClick();
    void ctlTray_RightClick();
    void ProgrammZeigenUmschalten();
    void cmdIndexErstellen_Click();
    void cmdInfo_Click();
    void cmdListeAufräumen_Click();
    void cmdBeenden_Click();
    void cmdHilfe_Click();
    void cmdAuswählen_Click();
    void cmdFelderÄndernStatisch_Click();
    // "Aus Index entfernen" (auch Entf und das Kontextmenü): fragt, dann nur aus dem Index.
    void cmdDateiEntfernen_Click();
    // "Ereignisse verwalten" (auch aus dem Fenster der verpassten Ereignisse).
    void cmdTermine_Click();
    // "Löschen" (auch das Kontextmenü): endgültig oder in den Papierkorb, dann aus dem Index.
    void cmdDateienLöschen_Click();
    // "Kopieren/verschieben" (auch das Kontextmenü): der Kopierdialog über der Auswahl.
    void cmdDateienKopierenVerschieben_Click();
    // "Umbenennen" (auch das Kontextmenü): den Dialog voreinstellen und über der Auswahl zeigen.
    void cmdUmbenennen_Click();
    // Index-Statistik, Index-Verwaltung und der Editor der Index-Felder (auch aus dem Kontextmenü).
    void cmdIndexStatistik_Click();
    void cmdIndexVerwaltung_Click();
    void cmdFelderÄndern_Click();
    // "AutoDJ": belegt den Assistenten aus den Einstellungen vor und zeigt ihn.
    void cmdAutoDJ_Click();
    // "Export" (auch das Kontextmenü): der Export-Dialog über den gewählten Einträgen.
    void cmdExportieren_Click();
    // Der Export-Dialog über diesen Einträgen; die Spalten der Liste in der
    // Reihenfolge, in der sie gerade zu sehen sind.
    void ExportierenZeigen(const Feld<qint32>& einträge, QWidget* besitzer);
    // Die Überschrift öffnet das Dateimenü, die Ordnerzeile den Ordner.
    void lblIndexdateiUntertitel1_Click();
    void lblIndexDateiUntertitel2_Click();
    // Klick auf den Namen der Indexdatei: 2 = rechte Taste (Menü "Laden"), sonst der Dialog.
    void lblIndexDatei_MouseUp(int button);
    void TrayIconAnzeigenFenster(bool zeigen);
    void SperreAnzeigen();
    bool TrayVorhanden();
    // Das Desktop-Ende (Abmelden, Herunterfahren) gilt wie Windows' Ende.
    // Es wartet auf keinen Befehl und kein Speichern: läuft einer, speichert
    // es den Index gleich und beendet das Programm erst, wenn der Befehl
    // zurückgekehrt ist. Fragen, ob gespeichert werden soll, darf es nur, wo
    // der Verwalter es erlaubt, sonst speichert es ohne Frage; und
    // "gespeichert" erfährt er nur, wenn die Änderungen in der Datei stehen
    // (AbmeldenBeantworten).
    void SystemEnde(Sitzungsverwalter& sitzung);
    // Während SystemEnde: ob der Verwalter fragen lässt (danach wie sonst).
    bool AbmeldenFragenErlaubt();

    // --- Ergebnisliste und Auswahl
    void DateiAnzahlAnzeigen();
    void mnu_wählealle_Click();
    void mnu_wählekeine_Click();
    void mnu_wähleumkehren_Click();
    void mnu_wähleabhier_Click();
    void mnu_wählebishier_Click();
    void mnu_wähle_Titel_Click();
    void mnu_wähle_Interpret_Click();
    void mnu_wähle_Album_Click();
    void mnu_wähle_Ordner_Click();

    // --- Suchfeld
    void cboSuche_Click();
    void cboSuche_KeyDown(int tastencode, int umschalt);
    // Aus anderem Code: sucht, ohne den Text zu ergänzen.
    void txtSongname_Change();
    void txtSongname_Click();
    void txtSongname_KeyDown(int tastencode, int umschalt);
    void tmrListe_Timer();
    void cmdSucheBuchstabe_Click(int index);
    void cmdSucheBuchstabeEinstellen_Click();
    void cmdSucheLöschen_Click();
    void cmdSuchVorschlägeAnzeigen_Click();
    void lstSuchVorschläge_Click();
    // Sucht nach Feld (Index in cboSuche) und Text, wie die Menüsuchen es tun.
    void SucheStarten(int feldIndex, const QString& text);
    // Die aktuelle Suche neu, wie nach geänderten Einstellungen.
    void SucheWiederholen();
    // "Erweiterte Suche"
    void cmdSucheMehr_Click();
    SuchfeldOberfläche& suchfeld() { return *suchfeld_; }

    // --- Ereignisse der Ergebnisliste
    void lstSongs_DblClick();
    // true, wenn die Taste erledigt ist (die Liste tut dann nichts weiter damit).
    bool lstSongs_KeyDown(int tastencode, int umschalt);
    void lstSongs_KeyUp();
    void lstSongs_MouseUp(int knopf);
    void tmrDragDropFehler_Timer();
    // Klick auf einen Spaltenkopf (logische Spalte ab 0): sortiert den Index.
    void lstSongs_ColumnClick(int spalte);
    // Die gewählten Dateien als Dateiliste (text/uri-list); nullptr bei Ziehsperre oder ohne Auswahl.
    QMimeData* lstSongs_OLEStartDrag();
    // Die gewählten Dateien als Dateiliste (text/uri-list); nullptr ohne Auswahl.
    QMimeData* AuswahlDateiliste();
    // Ob die Daten genau die eigene Auswahl sind (dann kein Ablegen).
    bool lstSongs_OLEDragOver(const QMimeData& daten);
    void lstSongs_OLEDragDrop(const QMimeData& daten);
    // Fügt abgelegte Dateien nach verzögerung ms hinzu, sobald kein Speichern mehr läuft.
    void AbgelegteHinzufügen(std::shared_ptr<QMimeData> daten, int verzögerung = 0);
    // Abspielen, Anhängen und Ausführen kommen mit dem Player; bis dahin tut der Doppelklick nichts.
    std::function<void(const Feld<qint32>& einträge, bool anhängen, bool ausführen, bool leeren,
                       const QString& programm)>
        abspielen;

    // --- Laden (IndexFenster)
    void IndexDateiAnzeigen(const QString& beschriftung, bool aktionenAn);
    void ErgebnislisteLeeren();
    void SucheErweitertAusblenden();
    void ListeAktualisieren();
    void SpaltenAnpassen();
    void SpaltenAngleichen();
    void SpaltenSpeichern();
    bool FremderIndexHinweisZeigen(const QString& eigentümer);

    // --- Leiste des Players und ihre Abfrage alle 500 ms
    void tmrScrollUpdate_Timer();
    void tmrBlinken_Timer();
    void hscrlTrackPos_Change();
    void cmdAbspielen_Click();
    void cmdAbspielenStopp_Click();
    // Vorheriger, Nächster, Einst. und Ende: ein Befehl an den Player.
    void PlayerBefehl(LinkLabel* verweis, qint32 befehl);
    void lblWinampSteuerungTitel_Click();
    void cmdAudioplayerStarten_Click();
    void HinweiseAudioplayerZeigen();
    // Abspielen, In Playliste und Ausführen: die Auswahl an den Player oder ihre Programme.
    void cmdEintragAbspielen_Click();
    void cmdAnhängen_Click();
    void cmdEintragAusführen_Click();
    void AuswahlAbspielen(bool anhängen, bool ausführen);
    bool BildAnzeigen(const QString& pfad);
    // "Ausführen mit": mit Auswahl der Dialog, danach hat das Hauptfenster den Fokus.
    void AusführenMitZeigen();
    void cmdEintragAusführenMit_Click();

    // --- Start (StartOberfläche)
    Ergebnis KomponentePrüfen(int probe);
    void DesignAnwenden();
    void PlayerEinstellen(qint16 balance, qint16 lautstärke);
    void PlayerAbfrageStarten();
    void TrayIconAnzeigen(bool zeigen) { TrayIconAnzeigenFenster(zeigen); }
    void FensterZentrieren();
    void FensterPlatzieren(qint32 links, qint32 oben, qint32 breite, qint32 höhe);
    void FensterMaximieren();
    void MenüsLaden();
    void BuchstabensucheAuswahl(int index);
    void FensterZeigen();
    void TrayBallon(const QString& titel, const QString& text, int art, int dauerMs);
    void AuswahlAnzeigen();
    void SucheVoreinstellen();
    void InfoAufrollenZeigen();
    void TippZeigen(qint32 nummer, const QString& text);
    bool FensterSichtbarUndNichtMinimiert();
    void SuchtextFokus();
    void SperreZeigen() { SperreAnzeigen(); }
    void EreignisTimerStarten() { tmrEreignisse.start(); }

    // --- Schließen (SchließenOberfläche)
    bool Sichtbar() { return isVisible(); }
    bool Minimiert() { return isMinimized(); }
    bool Maximiert() { return isMaximized(); }
    void BeendenDialogZeigen();
    void Minimieren();
    void InTrayVerstecken();
    // Ein zweiter Start derselben Indexdatei bittet dieses Fenster nach vorn:
    // aus dem Tray, minimiert oder verdeckt; ein offenes modales Fenster zuerst.
    void VonAußenZeigen();
    void NormalZeigen();
    TwipsRechteck FensterPlatz();
    qint16 BalanceWert();
    qint16 LautstärkeWert();
    void EreignisseVerarbeiten();
    void MenüsBeenden() {}
    // Schließt aus einem Befehl heraus ("Ende"), der selbst nicht als
    // laufender zählt; ein anderer, der läuft, lässt es warten.
    void AusBefehlSchließen();
    // Ob ein Befehl der Tabelle läuft außer "Ende", das eben schließt.
    bool AndererBefehlLäuft() const { return befehle.Laufend() > (beendenAusBefehl_ ? 1 : 0); }

    double dpi() const;
    bool beendet() const { return beendet_; }
    StartOberfläche& startOberfläche() { return *start_; }

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    LinkLabel* verweis(const QString& name, const QString& text, QWidget* eltern, int links, int oben, int breite);
    void platzieren(QWidget* w, const TwipsRechteck& r);
    void zeitgeberAngleichen();
    // Passt die Texte nach der Anordnung in ihre entworfenen Plätze ein.
    void TexteEinpassen();
    void besucht(QLabel* l);
    // Schließt, wie das Abmelden es verlangt (auch wenn es kam, während das
    // Schließen fragte oder wartete, und das Fenster danach offen blieb).
    void AbmeldenSchließen();
    // Holt ein minimiertes oder verstecktes Fenster in seinem früheren Zustand zurück.
    void zurückholen();
    // Aus den eigenen Verschiebe- und Größenereignissen: normalPlatz_ folgt dem
    // sichtbaren Fenster, solange es weder maximiert noch minimiert ist.
    void normalPlatzMerken();
    // Ein gespeicherter Platz (Innenfläche, Pixel), gehalten auf einem Bildschirm.
    QRect AufBildschirm(QRect platz) const;
    // Überschrift und Ordnerzeile des Beschreibungsbereichs, nach Bereichsgröße und Schrift.
    void BeschreibungAnordnen();

    // Sperrt die Verweise, deren Befehl noch nicht gebaut ist.
    void BefehleAnwenden();
    void AnschlüsseEinrichten();
    // Was das Abspielen vom Fenster braucht: Bildanzeige, Hinweis, Sanduhr, Doppelklick.
    void PlayerAnschließen();
    void TextAnzeigeAnschließen(frmCDDaten& cdDaten, frmTag& tagEditor);

    // Die Bereiche, je in ihrer eigenen Datei gebaut.
    void TitelBauen();
    void AufgabenBauen();
    void SuchbereichBauen();
    void BeschreibungBauen();
    void PlayerleisteBauen();
    // Die Steuerelemente der Leiste außer dem Titel, in der Reihenfolge, in der sie erscheinen.
    QList<QWidget*> PlayerSteuerung() const;
    void PlayerleisteAnwenden();
    void BuchstabenleisteBauen();
    void ErgebnislisteBauen();
    void SuchVorschlägeBauen();
    void SuchfeldAnschließen();
    void TrayBauen();

    Programm& p;
    std::unique_ptr<IndexFenster> indexFenster_;
    std::unique_ptr<StartOberfläche> start_;
    std::unique_ptr<SchließenOberfläche> schließen_;
    std::unique_ptr<SuchfeldOberfläche> suchfeld_;
    ErgebnisTabelle* tabelle_ = nullptr;
    std::unique_ptr<SymbolBildliste> symbolQuelle_;
    QPointer<frmSortieren> sortieren_;
    QPointer<frmSucheErweitert> sucheErweitert_;
    QList<QLabel*> einzupassen_, reiheUnten_;
    Entladegrund grund_ = Entladegrund::Schließfeld;
    bool beendet_ = false;
    bool schließt_ = false; // closeEvent läuft (Form_QueryUnload)
    // Das Schließfeld kam, während das laufende Schließen auf ein Speichern
    // wartete: bleibt das Fenster danach offen, wird es dann ausgeführt.
    bool schließfeldWartet_ = false;
    // Das Abmelden kam, während das Schließen fragte oder wartete: bleibt das
    // Fenster danach offen, endet das Programm wie beim Abmelden.
    bool abmeldenWartet_ = false;
    // Der Sitzungsverwalter, solange SystemEnde läuft, und ob er das Fragen erlaubte.
    Sitzungsverwalter* sitzung_ = nullptr;
    bool abmeldenGefragt_ = false;
    // Das letzte Schließen blieb offen und kommt von selbst wieder.
    bool schließenWiederholt_ = false;
    // "Ende" (Verweis oder Tray) schließt aus seinem eigenen Befehl heraus:
    // der zählt nicht als anderer, der läuft.
    bool beendenAusBefehl_ = false;
    bool trayAn_ = false;
    bool warMaximiert_ = false;
    // Die Innenfläche im Normalzustand (geometry()), wie setGeometry() sie setzt.
    // Ohne Rahmen: dessen Maße kennt Qt erst, wenn der Fenstermanager sie meldet.
    // Beim Schließen wird sie gespeichert, auch wenn das Fenster maximiert ist
    // und der Fenstermanager das Wiederherstellen noch nicht ausgeführt hat.
    QRect normalPlatz_;
    PlayerleisteStand leiste_;
    bool positionsreglerGezogen_ = false;  // PositionsreglerGezogen
    qreal titelPunkte_ = 10;  // die entworfene Größe der fetten Überschrift
};

// Hängt das Abmelden des Desktops (commitDataRequest) an dieses Fenster:
// SystemEnde mit dem Sitzungsverwalter, den Qt dabei zeigt.
void AbmeldenAnbinden(frmMain& haupt);
