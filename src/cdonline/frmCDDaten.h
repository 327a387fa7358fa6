#pragma once
// frmCDDaten ("CD-Daten"): die Daten einer Audio-CD ansehen und bearbeiten,
// abfragen, einsenden, lokal speichern oder verwerfen. Er arbeitet auf dem
// aktuellen CD-Datensatz; solange es ihn gibt, füllt CDDBStart ihn.
#include <QDialog>

#include <functional>

class Programm;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
struct CDDatensatz;

class frmCDDaten : public QDialog {
public:
    frmCDDaten(Programm& p, QWidget* besitzer);
    ~frmCDDaten() override;

    // Zeigt den Dialog modal; true nach "&Ok", false nach "&Abbrechen".
    bool Zeigen();
    bool Tag = false;

    // modCDDB.CDDatenAnzeigen, CDDatenÜbernehmen, CDDatenPrüfen.
    void CDDatenAnzeigen(const CDDatensatz& cd);
    bool CDDatenÜbernehmen(CDDatensatz& cd);
    bool CDDatenPrüfen();

    void cmdAktualisieren_Click();
    void cmdCDDB_Click();
    void cmdCDDBSenden_Click();
    void cmdLog_Click();
    void cmdOk_Click();
    void cmdZurücksetzen_Click();
    void cmdAbbrechen_Click();
    void lstTracks_Click(QTreeWidgetItem* zeile);
    void txtTrackTitel_Change(const QString& text);
    void txtTrackTitel_Enter();

    QLabel* lblTitel;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label13;
    QPushButton* cmdCDDB;
    QPushButton* cmdCDDBSenden;
    QPushButton* cmdLog;
    QLabel* Label7;
    QLineEdit* txtLaufwerk;
    QLineEdit* txtSpieldauer;
    QLineEdit* txtSN;
    QLineEdit* txtJahr;
    QComboBox* cboDBGenre;
    QComboBox* cboID3Genre;
    QLineEdit* txtInterpret;
    QLineEdit* txtAlbum;
    QTreeWidget* lstTracks;
    QLineEdit* txtTrackTitel;
    QPlainTextEdit* txtErweitert;
    QPushButton* cmdOk;
    QPushButton* cmdAktualisieren;
    QPushButton* cmdZurücksetzen;
    QPushButton* cmdAbbrechen;

    // Zeigt das Austauschprotokoll in der Textanzeige; solange sie fehlt, ist
    // "&Protokoll" gesperrt.
    std::function<void(const QString& text, QWidget* besitzer)> TextAnzeigen;

protected:
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    void KopfBauen(QVBoxLayout* alles);
    void AbfragenBauen(QVBoxLayout* alles);
    void EingabeBauen(QVBoxLayout* alles);
    void TitelBauen(QVBoxLayout* alles);
    void KnöpfeBauen(QVBoxLayout* alles);
    void HandlerVerbinden();
    void GenreListeFüllen();
    bool KennungGezeigt() const;
    void KeineCDMelden();
    bool Warnung(const QString& text);
    bool Speichern();
    // Versteckt den Dialog, leert das Austauschprotokoll, tauscht aus und
    // zeigt den Dialog wieder modal.
    void Austauschen(std::function<void()> austausch);

    Programm& p;
    bool imZeigen_ = false;
    std::function<void()> austausch_;  // wartet, bis exec() zurückgekehrt ist
    std::function<void()> vorherigeAnzeige_;
};
