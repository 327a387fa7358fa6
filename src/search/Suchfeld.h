#pragma once
// Das Suchfeld des Hauptfensters ohne seine Steuerelemente: wann getippter
// Text sucht (sofort oder nach der Wartezeit), wie daraus die Abfrage wird,
// die Buchstabensuche, "Löschen" und die Vorschläge nach einer Suche ohne
// Treffer. Das Fenster setzt die Schnittstelle um; Tests tun es mit Attrappen.
#include <QString>
#include <QStringList>

#include <functional>

class Programm;

// Die 24 Felder von cboSuche, in ihrer Reihenfolge.
QStringList SuchfeldNamen();

// Die sechs Felder der Buchstabensuche (Punkte 0..5 des Menüs).
QStringList BuchstabenFeldNamen();

// Was der Vorschlagsbereich nach einem Suchlauf zeigt.
struct VorschlagsAnzeige {
    bool sichtbar = false;       // fraSuchVorschläge
    QString überschrift;
    QStringList wörter;          // lstSuchVorschläge, in dieser Reihenfolge
    bool listeSichtbar = false;
    enum class Verweis { Unverändert, Zeigen, Verbergen };
    Verweis verweis = Verweis::Unverändert;  // cmdSuchVorschlägeAnzeigen
    bool operator==(const VorschlagsAnzeige&) const = default;
};

class SuchfeldOberfläche {
public:
    virtual ~SuchfeldOberfläche() = default;
    virtual QString Suchtext() = 0;                    // txtSongname
    virtual void SuchtextSetzen(const QString& text) = 0;
    virtual QString Suchfeld() = 0;                    // der Text des gewählten Eintrags von cboSuche
    virtual int SuchfeldIndex() = 0;                   // -1: keiner gewählt
    virtual void SuchfeldWählen(int index) = 0;        // löst die Wahl des Felds aus, wenn er sich ändert
    virtual int SuchfeldFinden(const QString& text) = 0;  // genau gleich; -1: keiner
    virtual bool SuchfeldAktiv() = 0;                  // cboSuche bedienbar
    virtual void SuchfelderAktivieren() = 0;           // cboSuche und txtSongname bedienbar
    virtual void SuchfelderSperren() {}                // beide gesperrt (mehrere Kriterien); ohne Fenster nichts
    virtual void WerteFüllen(const QString& feld, int füllen) = 0;  // die Auswahlliste von txtSongname
    virtual void Ergänzen() = 0;                       // den getippten Text aus der Auswahlliste ergänzen
    virtual void TimerStarten(int ms) = 0;             // tmrListe, einmalig
    virtual void TimerStoppen() = 0;
    virtual void Sanduhr(bool an) = 0;
    virtual void VorschlägeAnzeigen(const VorschlagsAnzeige& a) = 0;
    virtual QString BuchstabenFeld() = 0;              // die Beschriftung des Punkts mit Häkchen; "" ohne
    virtual void EreignisseVerarbeiten() = 0;
};

// Woher eine Änderung des Suchtexts kommt: nur was der Benutzer tippt, wird ergänzt.
enum class SuchtextAnlass { Getippt, Programm };

// txtSongname_Change: ergänzt (nur Getipptes) und sucht sofort oder startet tmrListe.
void SuchtextGeändert(Programm& p, SuchfeldOberfläche& o, SuchtextAnlass anlass);
// txtSongname_KeyDown mit dem Tastencode (8 Rücktaste, 46 Entf, 13 Eingabe);
// sperreUmschalten prüft Strg+P. true, wenn die Taste die Suche sofort ausgelöst hat.
bool SuchtextTaste(Programm& p, SuchfeldOberfläche& o, int tastencode,
                   const std::function<void()>& sperreUmschalten = {});
// cboSuche_Click
void SuchfeldGewählt(Programm& p, SuchfeldOberfläche& o);
// tmrListe_Timer: baut die Abfrage, sucht, baut die Liste, zeigt die Vorschläge.
void Suchlauf(Programm& p, SuchfeldOberfläche& o);
// Was der Vorschlagsbereich nach einem Lauf zeigt.
VorschlagsAnzeige VorschlägeNachSuche(const Programm& p);
// cmdSucheBuchstabe_Click: index 0..35 ("A".."Z", "0".."9").
void BuchstabenSuche(Programm& p, SuchfeldOberfläche& o, int index);
// cmdSucheLöschen_Click ohne die Farbe des Verweises.
void SucheLöschen(Programm& p, SuchfeldOberfläche& o);
// cmdSuchVorschlägeAnzeigen_Click: derselbe Lauf einmal mit Vorschlägen.
void VorschlägeSuchen(Programm& p, SuchfeldOberfläche& o);
// lstSuchVorschläge_Click, nachdem das Fenster den Bereich verborgen hat:
// setzt das Wort ("" = keins gewählt) und sucht nach der üblichen Wartezeit.
void VorschlagGewählt(Programm& p, SuchfeldOberfläche& o, const QString& wort);
// Sucht aus anderem Code nach dem Feld (Index in cboSuche) und dem Text:
// eine neue Abfrage aus einem Kriterium, sofort. Der übergebene Text wird
// so gesucht, wie er ist.
void SucheVonAußen(Programm& p, SuchfeldOberfläche& o, int feldIndex, const QString& text);
// Lässt die aktuelle Suche neu laufen wie nach einer Änderung der Einstellungen
// (cboSuche_Click gesperrt, dann txtSongname_Change sofort).
void SucheWiederholen(Programm& p, SuchfeldOberfläche& o);
