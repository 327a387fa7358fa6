#pragma once
// frmUmbenennen ("Dateinamen oder Indexeinträge ändern"): eine der zehn
// Funktionen wählen, ihre Einstellungen ausfüllen und sie über die gewählten
// Einträge laufen lassen.
#include "fileops/Umbenennen.h"
#include "widgets/KopfDialog.h"

#include <QList>

class Programm;
class QCheckBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QVBoxLayout;

class frmUmbenennen : public KopfDialog {
public:
    frmUmbenennen(Programm& p, QWidget* besitzer);

    // Füllt die Eingaben aus den Einstellungen (wie der Verweis "Umbenennen").
    void Voreinstellen();
    void lstFunktionen_Click();
    // Prüft die Eingaben der gewählten Funktion; bei einem Fehler bleibt der
    // Dialog mit einer Meldung offen, sonst läuft die Funktion über die Auswahl.
    void cmdOk_Click();
    void cmdAbbrechen_Click();
    // Die Eingaben der gewählten Funktion, oder nullopt mit meldung.
    std::optional<UmbenennenEingaben> EingabenLesen(QString& meldung) const;

    QListWidget* lstFunktionen;
    QList<QFrame*> fraOptionen;
    QLineEdit* txtFormat;
    QPlainTextEdit* txtVariablen;
    QLineEdit* txtErsetzen;
    QLineEdit* txtErsetzenDurch;
    QCheckBox* chkErsetzenAuchPfad;
    QLineEdit* txtFortlaufendBasis1;
    QLineEdit* txtFortlaufendZählen1;
    QLineEdit* txtFortlaufendBasis2;
    QRadioButton* optGrossschreibung;
    QRadioButton* optKleinschreibung;
    QRadioButton* optKleinErstenGross;
    QRadioButton* optKleinWörterGross;
    QLineEdit* txtDateiendung;
    QLineEdit* txtIndexErsetzen;
    QLineEdit* txtIndexErsetzenDurch;
    QCheckBox* chkIndexErsetzenAuchPfad;
    QCheckBox* chkIndexErsetzenVorherLeeren;
    QCheckBox* chkIndexÄndernVorherLeeren;
    QCheckBox* chkAttributSchreibschutz;
    QCheckBox* chkAttributVersteckt;
    QCheckBox* chkAttributArchiv;
    QCheckBox* chkAttributSystem;
    QLineEdit* txtErsetzenEndung;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

protected:
    void reject() override { cmdAbbrechen_Click(); }

private:
    // Die Listenposition der gewählten Funktion; -1, wenn keine gewählt ist.
    int GewähltePosition() const;
    void ListeBauen();
    QVBoxLayout* Rahmen(const QString& beschreibung);
    QLineEdit* Eingabe(QVBoxLayout* rahmen, const QString& beschriftung, const QString& vorgabe = {});
    QCheckBox* Kästchen(QVBoxLayout* rahmen, const QString& text);
    void RahmenFormatBauen();
    void RahmenErsetzenBauen();
    void RahmenFortlaufendBauen();
    void RahmenSchreibweiseBauen();
    void RahmenEinfacheBauen();
    void RahmenIndexBauen();
    void RahmenAttributeBauen();
    void KnöpfeBauen();
    void EinstellungenSpeichern(const UmbenennenEingaben& e);

    Programm& p;
};

// Der Verweis "Umbenennen" und der Kontextmenüpunkt: voreinstellen und, mit
// gewählten Zeilen, den Dialog modal über dem Hauptfenster zeigen.
void UmbenennenZeigen(Programm& p, QWidget* hauptfenster);
