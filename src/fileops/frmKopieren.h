#pragma once
// frmKopieren ("Dateien kopieren/verschieben"): Zielordner, Kopieren oder
// Verschieben, Ordnerstruktur und was mit vorhandenen Dateien geschieht. Der
// Tag sagt, wozu er offen ist: "1" die Auswahl bearbeiten (gezeigt), "2" nur
// die Wahl merken (aus dem Hinzufügen-Dialog), "3" die Auswahl bearbeiten,
// ohne ihn zu zeigen (nach dem Hinzufügen).
#include "fileops/Kopieren.h"
#include "widgets/KopfDialog.h"

class Programm;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class frmKopierenVorschläge;

class frmKopieren : public KopfDialog {
public:
    frmKopieren(Programm& p, QWidget* besitzer);

    // Merkt die Wahl (mit "2" nur das) und bearbeitet sonst die Auswahl. Ein
    // leerer Zielordner lässt den Dialog mit einer Meldung offen.
    void cmdKopierenOk_Click();
    // Schließt und setzt die Wahl des Hinzufügen-Dialogs zurück auf "Dateien
    // an ihrem Ort lassen", gleich wer den Dialog geöffnet hat.
    void cmdAbbrechen_Click();
    void cmdOrdnerSuchen_Click();
    void cmdVorschlagen_Click();
    // Die Wahl, wie die Steuerelemente sie gerade zeigen.
    KopierenEingaben Eingaben() const;

    QString Tag;
    QLabel* lblHinweis;
    QRadioButton* optVerschieben;
    QRadioButton* optKopieren;
    QLineEdit* txtOrdner;
    QToolButton* cmdOrdnerSuchen;
    QPushButton* cmdVorschlagen;
    QCheckBox* chkStrukturÜbernehmen;
    QComboBox* cboDateienErsetzen;
    QPushButton* cmdKopierenOk;
    QPushButton* cmdAbbrechen;
    // Entsteht beim ersten Vorschlagen.
    frmKopierenVorschläge* vorschläge = nullptr;

protected:
    void reject() override { cmdAbbrechen_Click(); }

private:
    QVBoxLayout* InhaltBauen();
    void AktionBauen(QVBoxLayout* l);
    void ZielordnerBauen(QVBoxLayout* l);
    void EinstellungenBauen(QVBoxLayout* l);
    void KnöpfeBauen();

    Programm& p;
};

// Stellt den Dialog nach den Einstellungen KopierenOrdner,
// KopierenStrukturÜbernehmen, KopierenModus und KopierenÜberschreiben ein.
// Eine Einstellung außerhalb der Liste lässt deren Wahl, wie sie ist.
void KopierenVorbereiten(Programm& p, frmKopieren& f);

// Der Dialog des Hauptfensters: einer, der sich versteckt statt zu gehen und
// so die letzte Wahl behält; beim ersten Mal nach den Einstellungen vorbereitet.
frmKopieren& KopierenFenster(Programm& p, QWidget* hauptfenster);

// Der Verweis "Kopieren/verschieben" und der Kontextmenüpunkt: mit gewählten
// Zeilen vorbereiten und mit Tag "1" modal über dem Hauptfenster zeigen.
void KopierenZeigen(Programm& p, QWidget* hauptfenster);

// Schließt den Hinzufügen-Dialog des Hauptfensters an: seine Einstellungen
// zeigen den Dialog mit Tag "2", nach dem Hinzufügen läuft er mit Tag "3".
void KopierenEinrichten(Programm& p, QWidget* hauptfenster);
