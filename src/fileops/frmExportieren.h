#pragma once
// frmExportieren ("Exportieren"): die Einträge als Textdatei, HTML-Seite oder
// Playliste schreiben oder ihre Pfade in die Zwischenablage legen. Die Wahl
// kommt aus den Einstellungen und geht nach "&Ok" dorthin zurück.
#include "fileops/Exportieren.h"
#include "fileops/Zwischenablage.h"
#include "widgets/KopfDialog.h"

#include <memory>

class Programm;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

class frmExportieren : public KopfDialog {
public:
    frmExportieren(Programm& p, QWidget* besitzer);

    void optText_Click();
    void optHtml_Click();
    void optPlayliste_Click();
    void optZwischenablage_Click();
    void cmdDateiSuchen_Click();
    void cmdAbbrechen_Click();
    // Prüft die Eingaben, speichert die Wahl und exportiert; bei einem Fehler
    // bleibt der Dialog mit einer Meldung offen.
    void cmdOk_Click();

    // Die Einträge, die der nächste Lauf exportiert (ab 1).
    Feld<qint32> ExportEinträge;
    // Die Zwischenablage des Desktops; ein Test setzt eine eigene.
    std::unique_ptr<DateiAblage> ablage;

    QLabel* lblZielformat;
    QLabel* lblHinweis;
    QRadioButton* optText;
    QRadioButton* optHtml;
    QRadioButton* optPlayliste;
    QRadioButton* optZwischenablage;
    QGroupBox* fraTextOptionen;
    QRadioButton* optTextKomma;
    QRadioButton* optTextSemikolon;
    QRadioButton* optTextTabulator;
    QRadioButton* optTextLeerzeichen;
    QCheckBox* chkTextAnführungszeichen;
    QLabel* lblDatei;
    QFrame* fraDatei;
    QLineEdit* txtDatei;
    QToolButton* cmdDateiSuchen;
    QPushButton* cmdOk;
    QPushButton* cmdAbbrechen;

protected:
    // Esc wirkt wie "&Abbrechen".
    void reject() override { cmdAbbrechen_Click(); }

private:
    QRadioButton* Format(QWidget* inhalt, QVBoxLayout* spalte, const QString& text, const QString& hinweis);
    void FormateBauen(QWidget* inhalt);
    void TextOptionenBauen(QWidget* inhalt);
    void DateiBauen(QWidget* inhalt);
    void KnöpfeBauen();
    void HandlerVerbinden();
    // Zeigt die Zeile des Dateinamens und gibt einem Namen mit Endung die neue.
    void DateiZeigen(const QString& endung);
    void DateiVerbergen();

    Programm& p;
};

// Behält die Einträge, stellt den Dialog aus den Einstellungen ein und zeigt
// ihn modal über dem Besitzer. false ohne Einträge (der Dialog bleibt dann zu).
bool ExportierenAnzeigen(Programm& p, const Feld<qint32>& einträge, QWidget* besitzer);
// Der Teil von ExportierenAnzeigen vor dem Zeigen: Einträge übernehmen und die
// Steuerelemente aus den Einstellungen setzen. false ohne Einträge.
bool ExportierenVorbereiten(Programm& p, frmExportieren& f, const Feld<qint32>& einträge);
