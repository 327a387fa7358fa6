#pragma once
// Eine Datei eines Eintrags nach einer von zehn Methoden umbenennen, nur den
// gespeicherten Pfad ändern, ihre Attribute setzen oder sie durch eine leere
// Datei ersetzen. Jeder Aufruf bearbeitet genau einen Eintrag und zeigt seine
// Meldungen selbst.
#include "platform/Feld.h"

#include <QString>

#include <functional>
#include <optional>

class Programm;

enum class UmbenennenMethode : qint16 {
    NachIndexFeldern = 0,      // Vorlage aus den Feldern des Eintrags
    ZeichenErsetzen = 1,       // im Namen oder im ganzen Pfad
    Fortlaufend = 2,           // Präfix + erste freie Zahl + Suffix
    Manuell = 3,               // Pfad aus frmDateiname
    Schreibweise = 4,          // Name in anderer Schreibweise
    EintragManuell = 5,        // nur der Pfad im Index, aus frmDateiname
    Endung = 6,                // neue Dateiendung
    Attribute = 7,             // Schreibschutz setzen oder aufheben
    LeereDatei = 8,            // Datei durch leere Datei ersetzen
    EintragZeichenErsetzen = 9 // nur der Pfad im Index, Zeichen ersetzt
};

// Was frmDateiname zeigt: Fenstertitel, Überschrift und der alte Pfad.
struct DateinameFrage {
    QString fensterTitel;
    QString titel;
    QString alterPfad;
};
// Zeigt frmDateiname; der neue Pfad, oder nullopt bei "Abbrechen".
using DateinameFragen = std::function<std::optional<QString>(const DateinameFrage&)>;

// Alle Eingaben des Umbenennen-Dialogs; jede Methode liest nur ihre.
struct UmbenennenEingaben {
    UmbenennenMethode methode = UmbenennenMethode::NachIndexFeldern;
    QString vorlage;           // 0: "%Interpret% - %Titel%"; "/" legt Ordner an
    QString suchen, ersetzen;  // 1, 9
    qint16 option = 0;         // 1, 9: ≠ 0 ganzer Pfad; 4: 1 klein, 2 groß, 3 erster groß, 4 Wörter groß
    QString neueEndung;        // 6, ohne Punkt
    QString präfix, suffix;    // 2
    QString startzahl;         // 2: UmbenennenStartzahl
    bool schreibgeschützt = false, archiv = false, system = false, versteckt = false;  // 7
    QString leereEndung;       // 8, ohne Punkt; leer = alte Endung
    bool vorherLeeren = false; // 5, 9: Eintrag vor dem Neulesen leeren
    DateinameFragen dateinameFragen;  // 3, 5; ohne gilt "Abbrechen"
};

// Bearbeitet den Eintrag. true, wenn er sich geändert hat (und bei den
// umbenennenden Methoden die Datei ihren neuen Namen trägt); der Index gilt
// dann als geändert. Ein vorhandenes anderes Ziel wird nie stillschweigend
// ersetzt: es wird gefragt. Ein neuer Pfad ohne Ordner oder mit einem
// relativen (getippt oder aus Vorlage, Ersetzen, Zahl) gilt im Ordner der
// Datei; der Eintrag hält danach immer einen ganzen Pfad ohne "." und "..".
// Nennt er keine Datei (leer, "/" am Ende), bleibt alles mit einer Meldung.
bool DateiNachKriterienUmbenennen(Programm& p, qint32 eintrag, const UmbenennenEingaben& e);

// Der Pfad, den die Vorlage für den Eintrag ergibt (ohne die alte Endung):
// die Werte der Platzhalter ohne Trenner, ":" und Steuerzeichen, ein Wert nur
// aus Punkten bleibt leer, so dass kein Wert einen Ordner anlegt oder den
// Ordner verlässt. "/" und "\" der Vorlage trennen Ordner. eintrag 0 ergibt
// die Vorlage mit leeren Platzhaltern.
QString VorlageFüllen(const Programm& p, const QString& vorlage, qint32 eintrag);

enum class LeereDateiErgebnis { Erstellt, NichtGelöscht, NichtErstellt, ZielBelegt };

// Löscht die Datei (mit vorherLöschen) und legt an ihrer Stelle, mit
// neueEndung unter dieser Endung, eine leere Datei an. Eine andere Datei, die
// den neuen Namen schon trägt, wird nie geleert: dann geschieht nichts.
LeereDateiErgebnis LeereDateiErstellen(const QString& pfad, const QString& neueEndung, bool vorherLöschen);

// Setzt den Schreibschutz der Datei (die Schreibrechte); Archiv, System und
// Versteckt bedeuten unter Linux nichts. false mit meldung bei einem Fehler.
bool DateiAttributeSetzen(const QString& pfad, bool schreibgeschützt, bool archiv, bool system, bool versteckt,
                          QString& meldung);
// Für Tests eines anderen Benutzers, der den Namen tauscht: haken wird
// gerufen, wenn DateiAttributeSetzen die Datei gefunden hat und bevor es ihre
// Rechte ändert. Leer: kein Haken.
void AttributeHakenSetzen(std::function<void(const QString& pfad)> haken);

// Was ein Lauf über die Auswahl bewirkt hat.
struct UmbenennenLauf {
    qint32 geändert = 0;      // Einträge, die DateiNachKriterienUmbenennen geändert hat
    bool bisZumEnde = false;  // der Lauf kam bis zum letzten Eintrag
};

// Bearbeitet die Einträge der Reihe nach mit dem Fortschrittsfenster. Eine
// Datei, die nicht zu erreichen ist, wird übersprungen (außer bei
// EintragManuell); nach einem Fehlschlag vor dem letzten Eintrag wird
// gefragt, ob es weitergeht. "Abbrechen" bei einer vorhandenen Datei beendet
// den Lauf ohne Frage. Danach meldet es, wie viele Einträge sich
// geändert haben, und frischt die Ergebnisliste auf.
UmbenennenLauf UmbenennenAusführen(Programm& p, const Feld<qint32>& einträge, const UmbenennenEingaben& e);
