#pragma once
// frmTextAnzeige ("Dokument anzeigen"): zeigt einen Text nur zum Lesen und
// lässt ihn drucken, als neue EMail versenden oder als Textdatei speichern.
// Der Aufrufer setzt den Text und den Kurznamen (Betreff und Dateiname).
#include "widgets/KopfDialog.h"

#include <functional>

class Programm;
class QPlainTextEdit;

class frmTextAnzeige : public KopfDialog {
public:
    frmTextAnzeige(Programm& p, QWidget* besitzer);

    // Setzt Text und Kurznamen und zeigt das Fenster modal; kehrt zurück, wenn
    // der Benutzer es schließt.
    void Anzeigen(const QString& text, const QString& kurzname);

    void cmdOk_Click();
    void cmdDrucken_Click();
    void cmdEMailMapi_Click();
    void cmdSpeichern_Click();

    QPlainTextEdit* txtText;
    QPushButton* cmdOk;
    QPushButton* cmdEMailMapi;
    QPushButton* cmdDrucken;
    QPushButton* cmdSpeichern;
    // Der Kurzname des Aufrufers ("Liedertext", "Log").
    QString cmdEMailMapiTag;
    // Wohin zuletzt gespeichert wurde; der Speichern-Dialog beginnt ohne
    // Indexdatei dort.
    QString letzterOrdner;

protected:
    void reject() override { cmdOk_Click(); }
    void showEvent(QShowEvent* e) override;

private:
    void TextBauen();
    void KnöpfeBauen();
    void HandlerVerbinden();

    Programm& p;
};

// Die Textanzeige für die Aufrufer anderer Teile (Tag-Editor, CD-Dialog):
// zeigt text mit dem Kurznamen modal über besitzer. Jeder Aufruf baut sein
// Fenster über seinem Besitzer; der Ordner des letzten Speicherns gilt für
// alle Aufrufe desselben Einrichtens.
using TextAnzeigeAufruf = std::function<void(const QString& text, const QString& kurzname, QWidget* besitzer)>;
TextAnzeigeAufruf TextAnzeigeEinrichten(Programm& p);
