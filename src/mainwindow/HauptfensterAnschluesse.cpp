/*
 * Adapts frmMain to three interfaces that window-independent logic calls: IndexFenster for index
 * loading, StartOberfläche for startup and SchließenOberfläche for the close sequence. Each
 * adapter stores only a reference to the window and forwards every call to it. A few calls go to
 * differently named members (TrayIconAnzeigen to TrayIconAnzeigenFenster, SperreZeigen to
 * SperreAnzeigen) or straight to Qt members. The three factory functions at the end return heap
 * objects owned by the caller, which must not outlive the window they refer to.
 */
#include "HauptfensterAnschluesse.h"

#include "Hauptfenster.h"
#include "frmMain.h"
#include "index/IndexLaden.h"
#include "mainwindow/StartOberflaeche.h"

namespace {

// Forwards each index display call one to one; FremderIndexHinweisZeigen passes the window's
// answer back unchanged.
class IndexAnschluss final : public IndexFenster {
public:
    explicit IndexAnschluss(frmMain& f) : f(f) {}
    void IndexDateiAnzeigen(const QString& beschriftung, bool aktionenAn) override
    {
        f.IndexDateiAnzeigen(beschriftung, aktionenAn);
    }
    void ErgebnislisteLeeren() override { f.ErgebnislisteLeeren(); }
    void SucheErweitertAusblenden() override { f.SucheErweitertAusblenden(); }
    void ListeAktualisieren() override { f.ListeAktualisieren(); }
    void SpaltenAnpassen() override { f.SpaltenAnpassen(); }
    void SpaltenAngleichen() override { f.SpaltenAngleichen(); }
    void SpaltenSpeichern() override { f.SpaltenSpeichern(); }
    bool FremderIndexHinweisZeigen(const QString& eigentümer) override { return f.FremderIndexHinweisZeigen(eigentümer); }

private:
    frmMain& f;
};

// Startup hooks; every call goes straight to the window, so their order is whatever the startup
// code uses.
class StartAnschluss final : public StartOberfläche {
public:
    explicit StartAnschluss(frmMain& f) : f(f) {}
    Ergebnis KomponentePrüfen(int probe) override { return f.KomponentePrüfen(probe); }
    void DesignAnwenden() override { f.DesignAnwenden(); }
    void PlayerEinstellen(qint16 balance, qint16 lautstärke) override { f.PlayerEinstellen(balance, lautstärke); }
    void PlayerAbfrageStarten() override { f.PlayerAbfrageStarten(); }
    void TrayIconAnzeigen(bool zeigen) override { f.TrayIconAnzeigenFenster(zeigen); }
    void FensterZentrieren() override { f.FensterZentrieren(); }
    void FensterPlatzieren(qint32 links, qint32 oben, qint32 breite, qint32 höhe) override
    {
        f.FensterPlatzieren(links, oben, breite, höhe);
    }
    void FensterMaximieren() override { f.FensterMaximieren(); }
    void MenüsLaden() override { f.MenüsLaden(); }
    void BuchstabensucheAuswahl(int index) override { f.BuchstabensucheAuswahl(index); }
    void FensterZeigen() override { f.FensterZeigen(); }
    void TrayBallon(const QString& titel, const QString& text, int art, int dauerMs) override
    {
        f.TrayBallon(titel, text, art, dauerMs);
    }
    void AuswahlAnzeigen() override { f.AuswahlAnzeigen(); }
    void SucheVoreinstellen() override { f.SucheVoreinstellen(); }
    void InfoAufrollenZeigen() override { f.InfoAufrollenZeigen(); }
    void TippZeigen(qint32 nummer, const QString& text) override { f.TippZeigen(nummer, text); }
    bool FensterSichtbarUndNichtMinimiert() override { return f.FensterSichtbarUndNichtMinimiert(); }
    void SuchtextFokus() override { f.SuchtextFokus(); }
    void SperreZeigen() override { f.SperreAnzeigen(); }
    // Starts the window's event QTimer directly, with the interval and settings it already has.
    void EreignisTimerStarten() override { f.tmrEreignisse.start(); }
    bool TrayVorhanden() override { return f.TrayVorhanden(); }

private:
    frmMain& f;
};

// Close-sequence hooks; visibility and window state are read live from QWidget on every call, not
// cached.
class SchließenAnschluss final : public SchließenOberfläche {
public:
    explicit SchließenAnschluss(frmMain& f) : f(f) {}
    void SpaltenSpeichern() override { f.SpaltenSpeichern(); }
    bool Sichtbar() override { return f.isVisible(); }
    bool Minimiert() override { return f.isMinimized(); }
    bool Maximiert() override { return f.isMaximized(); }
    void BeendenDialogZeigen() override { f.BeendenDialogZeigen(); }
    void Minimieren() override { f.Minimieren(); }
    void InTrayVerstecken() override { f.InTrayVerstecken(); }
    void NormalZeigen() override { f.NormalZeigen(); }
    TwipsRechteck FensterPlatz() override { return f.FensterPlatz(); }
    qint16 BalanceWert() override { return f.BalanceWert(); }
    qint16 LautstärkeWert() override { return f.LautstärkeWert(); }
    void EreignisseVerarbeiten() override { f.EreignisseVerarbeiten(); }
    void TrayIconAnzeigen(bool zeigen) override { f.TrayIconAnzeigenFenster(zeigen); }
    // Empty, so the close sequence's call to MenüsBeenden changes nothing on this window.
    void MenüsBeenden() override {}
    // Overrides the interface defaults (no other command running; logoff may ask), so the window's
    // own state decides whether closing waits and whether logoff may ask.
    bool AndererBefehlLäuft() override { return f.AndererBefehlLäuft(); }
    bool AbmeldenFragenErlaubt() override { return f.AbmeldenFragenErlaubt(); }

private:
    frmMain& f;
};

}  // namespace

// The adapter keeps a reference to f, so f must stay alive as long as the returned object.
std::unique_ptr<IndexFenster> IndexFensterFür(frmMain& f)
{
    return std::make_unique<IndexAnschluss>(f);
}

std::unique_ptr<StartOberfläche> StartOberflächeFür(frmMain& f)
{
    return std::make_unique<StartAnschluss>(f);
}

std::unique_ptr<SchließenOberfläche> SchließenOberflächeFür(frmMain& f)
{
    return std::make_unique<SchließenAnschluss>(f);
}
