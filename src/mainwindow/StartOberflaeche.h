#pragma once
// Was der Programmstart (app/Start) vom Hauptfenster braucht. Das Fenster setzt
// es um; der Start liegt darüber und führt es nur über diese Schnittstelle.
#include "common/Ergebnis.h"

#include <QString>

// Ein Fehler einer Startaktion, mit Beschreibung und Nummer. Eine Seite der
// Oberfläche, deren Aktion scheitert, wirft ihn; Main fängt ihn um jede Aktion.
// Nur die Komponentenprobe antwortet mit einem Ergebnis.
struct StartFehler {
    QString beschreibung;
    qint32 nummer = 0;
};

// Was der Start von den Fenstern braucht, Schritt für Schritt. frmMain setzt
// es um, die Tests mit einem Aufzeichner.
class StartOberfläche {
public:
    virtual ~StartOberfläche() = default;
    // Probe 1 lstSongs, 2 ilsIndex, 3 ctlTray, 4 ctlPopMenu, 5 ilsSymbole;
    // ein Fehlschlag beendet den Start.
    virtual Ergebnis KomponentePrüfen(int probe) = 0;
    virtual void DesignAnwenden() = 0;
    virtual void PlayerEinstellen(qint16 balance, qint16 lautstärke) = 0;  // hscrlBalance, hscrlVolume
    virtual void PlayerAbfrageStarten() = 0;                               // tmrScrollUpdate
    virtual void TrayIconAnzeigen(bool zeigen) = 0;
    virtual void FensterZentrieren() = 0;
    virtual void FensterPlatzieren(qint32 links, qint32 oben, qint32 breite, qint32 höhe) = 0;  // Twips
    virtual void FensterMaximieren() = 0;
    virtual void MenüsLaden() = 0;
    virtual void BuchstabensucheAuswahl(int index) = 0;
    virtual void FensterZeigen() = 0;
    virtual void TrayBallon(const QString& titel, const QString& text, int art, int dauerMs) = 0;
    virtual void AuswahlAnzeigen() = 0;
    virtual void SucheVoreinstellen() = 0;   // cboSuche auf "(Standardsuche)", ohne Suche
    virtual void InfoAufrollenZeigen() = 0;  // frmInfo modal, rollt auf
    // frmHinweise modal mit diesem Tipp und angehaktem chkWiederZeigen.
    virtual void TippZeigen(qint32 nummer, const QString& text) = 0;
    virtual bool FensterSichtbarUndNichtMinimiert() = 0;
    virtual void SuchtextFokus() = 0;
    virtual void SperreZeigen() = 0;         // frmSperre modal, bis das Kennwort stimmt
    virtual void EreignisTimerStarten() = 0; // tmrEreignisse
    // Ohne Infobereich des Desktops gibt es kein Tray: dann zeigt sich das Fenster immer.
    virtual bool TrayVorhanden() { return true; }
};
