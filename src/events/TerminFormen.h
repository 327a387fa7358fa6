#pragma once
// Die Fenster der Ereignisse an einer Stelle: die Verwaltung mit Editor,
// Textdialog und Datumswahl, das Fenster "Ereignis erreicht" und die
// verpassten Ereignisse. Jedes entsteht beim ersten Gebrauch und wird danach
// nur versteckt, so behält es seine Inhalte. Das Hauptfenster hält ein Objekt
// und trägt es als Fenster der Fälligkeitsprüfung ein.
#include "events/Termine.h"

#include <QPointer>

#include <functional>

class Programm;
class QDialog;
class QWidget;
class frmTerminÜberwachung;
class frmTerminÜberwachungHinzufügen;
class frmTerminÜberwachtungText;
class frmTerminÜberwachungDatumWählen;
class frmTerminÜberwachungTermin;
class frmTerminÜberwachungTerminVerpasst;

class TerminFormen final : public TerminFenster {
public:
    TerminFormen(Programm& p, QWidget* haupt);
    ~TerminFormen() override;
    TerminFormen(const TerminFormen&) = delete;
    TerminFormen& operator=(const TerminFormen&) = delete;

    // Was der Verweis "Ereignisse verwalten" tut: Liste und Kategorien füllen,
    // die Prüfung ruhen lassen, die Verwaltung modal zeigen.
    void VerwaltungÖffnen();
    // Der Verweis des Hauptfensters; "Ereignisse ändern..." der verpassten
    // Ereignisse ruft ihn. Ohne ihn öffnet es die Verwaltung selbst.
    std::function<void()> verwaltungVerweis;
    // Zeigt ein Fenster modal; Tests ersetzen das, um im Fenster zu handeln.
    std::function<void(QDialog*)> modalZeigen;

    frmTerminÜberwachung& verwaltung();
    frmTerminÜberwachungHinzufügen& editor();
    frmTerminÜberwachtungText& text();
    frmTerminÜberwachungDatumWählen& datumWählen();
    frmTerminÜberwachungTermin& termin();
    frmTerminÜberwachungTerminVerpasst& verpasst();

    TerminAntwort Benachrichtigen(const TerminBenachrichtigung& b) override;
    void VerpassteLeeren() override;
    void VerpassteAnfügen(const EreignisEintrag& e) override;
    void VerpassteZeigen() override;

private:
    Programm& p;
    QPointer<QWidget> haupt_;
    QPointer<frmTerminÜberwachung> verwaltung_;
    QPointer<frmTerminÜberwachungHinzufügen> editor_;
    QPointer<frmTerminÜberwachtungText> text_;
    QPointer<frmTerminÜberwachungDatumWählen> datum_;
    QPointer<frmTerminÜberwachungTermin> termin_;
    QPointer<frmTerminÜberwachungTerminVerpasst> verpasst_;
};
