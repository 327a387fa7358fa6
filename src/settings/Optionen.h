#pragma once
// Der Kern des Dialogs "Programm-Optionen": was seine Steuerelemente tragen
// (OptionenWerte), das Füllen aus den Einstellungen, die Prüfung und die
// Übernahme von "&Ok" und die Wartungsfunktionen, die ohne Fenster auskommen.
// Das Fenster selbst (frmOptionen) liest und schreibt nur diese Werte.
#include "common/FarbProfil.h"
#include "platform/UiPort.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <span>

class Programm;
struct EinstellungenZustand;
struct IndexZustand;

// Ein Kontrollkästchen, das eine Ein-/Aus-Einstellung eins zu eins zeigt.
struct OptionenKästchen {
    const char16_t* name; // der Name des Kästchens im Dialog
    qint16 EinstellungenZustand::*einstellung;
};
// Alle solchen Kästchen, in der Reihenfolge der Übernahme.
std::span<const OptionenKästchen> OptionenKästchenTabelle();

// Was die Steuerelemente zwischen dem Füllen und "&Ok" tragen.
struct OptionenWerte {
    // "Diese Infos beim Hinzufügen von Dateien lesen": ID3v1, ID3v2 und Lyrics3, Datei-Infos.
    std::array<bool, 3> leseMaske {true, false, true};
    QString winampPfad;
    QString parameterAbspielen;
    QString parameterHinzufügen;
    // Die Kästchen der Tabelle, nach Namen.
    QHash<QString, bool> kästchen;
    bool regelmäßigSpeichern = false;
    QString regelmäßigSpeichernMinuten;
    QString id3v2Reserve;
    QString id3v2Suchen;
    bool softwareFeldSchreiben = false;
    bool automatischSpeichernNurBeiDaten = false;
    bool tippsZeigen = false;
    // Die Sperre: angehakt, wenn ein Kennwort gilt. Ein in dieser Öffnung neu
    // gewähltes Kennwort steht bis "&Ok" nur hier; gespeichert wird nur sein Hash.
    bool sperreAktiv = false;
    std::optional<QString> neuesKennwort;
    QString backupsStunden;
    QString backupsTage;
    // Die Vorschauen der Seite "Farben" (die zehn Werte eines Farbprofils) und die Listenschrift.
    FarbProfil darstellung;
    Schrift listeSchrift;
    QString cddbServer;
    QString cddbEmail;
    QStringList lieblingsGenres;
    int beendenAktion = 0; // 0 Auswahlfenster, 1 Minimieren, 2 Beenden, 3 Tray

    bool angehakt(const char16_t* name) const { return kästchen.value(QString::fromUtf16(name)); }
};

// Die Wahl der Schließen-Aktion, in der Reihenfolge ihrer Nummern.
QStringList BeendenAktionen();
// Die CDDB-Server der Auswahlliste.
QStringList CDDBServerListe();

// OptionenAnzeigen ohne Fenster: die Werte der Steuerelemente aus den Einstellungen.
OptionenWerte OptionenAusEinstellungen(const EinstellungenZustand& e);

// Die erste Prüfung von "&Ok", die scheitert, mit ihrer Meldung; nullopt, wenn alles passt.
std::optional<QString> OptionenPrüfen(const OptionenWerte& w);

// Was nach der Übernahme noch zu tun ist und das Fenster über dieser Schicht
// tut. Was nicht eingetragen ist, entfällt.
struct OptionenAnbindung {
    // Die Zeitanzeige des Players hört auf zu blinken (der Player trägt es ein).
    std::function<void()> blinkenBeenden;
    // Das neue Aussehen in alle offenen Fenster.
    std::function<void()> designAnwenden;
    // Jeden Eintrag des Index mit der neuen Lesemaske neu einlesen, mit Fortschritt.
    std::function<void()> indexNeuEinlesen;
    // Die Auswahlliste des Suchtexts neu, ohne Suche, und das Hauptfenster neu ordnen.
    std::function<void()> suchlisteNeu;
    std::function<void()> fensterAnordnen;
};

// "&Ok" nach bestandener Prüfung: kopiert die Werte in die Einstellungen und
// wendet sie an; fragt nach dem Neueinlesen, wenn die Lesemaske erweitert wurde.
void OptionenÜbernehmen(Programm& p, const OptionenWerte& w, const OptionenAnbindung& a);

// Die Kopie allein (ohne Anwenden und ohne Frage); true, wenn ein Kästchen der
// Lesemaske eingeschaltet wurde.
bool OptionenKopieren(Programm& p, const OptionenWerte& w);

// Ob mindestens ein Kästchen mehr liest als die alte Einstellung Mp3TagLesen;
// ein Zeichen, das keine Ziffer ist, gilt als 0.
bool LeseMaskeErweitert(const QString& alteMaske, const std::array<bool, 3>& neu);


// --- Die Sperre --------------------------------------------------------------

// Das Kästchen wurde angehakt: fragt das neue Kennwort zweimal (verdeckt).
// Das Kennwort, oder nullopt (dann wird das Kästchen wieder leer).
std::optional<QString> SperreKennwortWählen(UiPort& ui);
// Das Kästchen wurde geleert: ohne Kennwort fragt es nichts; sonst muss das
// bisherige Kennwort stimmen (ein in dieser Öffnung gewähltes im Klartext,
// sonst der gespeicherte Hash). false: das Kästchen wird wieder angehakt.
bool SperreAufhebenErlaubt(UiPort& ui, const EinstellungenZustand& e, const std::optional<QString>& neuesKennwort);

// --- Wartung ---------------------------------------------------------------

// "&Rücksetzen": false, wenn nichts zurückgesetzt wurde (Sperre angehakt, oder
// Nein). Der Name der geladenen Indexdatei bleibt, damit ihr Speichern gelingt.
bool EinstellungenZurücksetzenFragen(Programm& p, bool sperreAngehakt);

// "&Gesammelte Statistikdaten löschen": true, wenn gelöscht wurde.
bool StatistikdatenLöschen(Programm& p);

// Der Audioplayer über die Zuordnung des Desktops; leer mit Meldung, wenn keiner da ist.
QString WinampAutoSuche(Programm& p);

// Der Dateidialog "Programm suchen"; nullopt bei Abbrechen.
std::optional<QString> WinampSuchen(Programm& p);
