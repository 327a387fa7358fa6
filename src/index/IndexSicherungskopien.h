#pragma once
// Die Sicherungskopien beim Speichern der Indexdatei, zwischen
// IndexSpeichern.cpp, IndexSicherungskopien.cpp und KopieNamen.cpp (ihre
// Namen): die zeitgesteuerten und das Aufräumen der Kopien ersetzter
// Fassungen. Was vor dem Ersetzen einer Fassung bleibt, sagt
// FassungBehalten.h.
#include "common/Ergebnis.h"
#include "index/FassungBehalten.h"
#include "platform/System.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Programm;

// Ob die Datei auf der Platte neuer ist als beim Laden oder letzten
// Speichern dieser Instanz: dann hat ein anderes Programm sie geschrieben.
bool SeitDemLadenGeändert(const Programm& p, const QString& pfad);

// Sicherungskopien im Ordner der aktuellen Indexdatei: eine neue, wenn sie
// fällig ist, und die veralteten weg (die neueste Kopie einer ersetzten
// Fassung bleibt; eine, die das Laden nicht ganz läse, bleibt als
// "<Indexdatei>.original", NichtGelesenKopieName). Beides nach der Uhr des
// Dateisystems, nicht der Sitzung (KopieEntfernen.h); gibt es keine Zeit,
// ist eine neue fällig, und keine veraltet. Der Stand der Datei, die kopiert wurde; nullopt ohne neue Kopie.
std::optional<DateiFassung> SicherungskopienPflegen(Programm& p, const QString& pfad);

// Ob name (ohne Ordner) der Name einer Kopie einer ersetzten Fassung von
// indexdatei ist (ErsetzteFassungName); dann ihre Nummer.
std::optional<int> ErsetzteFassungNummer(const QString& indexdatei, const QString& name);

// Was ein Speichern schrieb, für das Aufräumen danach: die Indexdatei, die es
// einsetzte (ihr Deskriptor ist noch offen, so wird ihre Inode nicht neu
// vergeben), ihre "#OPT:"- und "#TERMIN:"-Zeilen, wie sie geschrieben wurden,
// der Stand des Index im Speicher, den es schrieb (IndexGeändert.stand():
// solange er gilt, sind die Einträge der Datei die im Speicher), die Kopien
// ersetzter Fassungen, die es anlegte, und ihr Ordner, den das Speichern
// sperrt. Die Statuszeiten der eingesetzten Datei und der Kopien (nach dem
// Einsetzen und beim Anlegen über ihren Deskriptor gelesen) geben dem
// Aufräumen das Jetzt des Dateisystems.
struct GespeicherteFassung {
    DateiFassung datei;
    QStringList zeilen;
    quint64 stand = 0;
    std::vector<DateiFassung> kopien;
    int ordner = -1;
};

// Nach einem Speichern, das eine ersetzte Fassung kopierte, ohne die Sperre
// des Ordners: die Kopien ersetzter Fassungen, die nichts mehr allein halten
// oder nach der Uhr des Dateisystems zu alt sind, gehen; die dieses
// Speicherns bleiben, und eine, die das Laden nicht ganz läse, bleibt als
// "<Indexdatei>.original".
void ErsetzteFassungenPflegen(Programm& p, const QString& pfad, const GespeicherteFassung& geschrieben);

// Für Tests: wird beim Aufräumen gerufen, zu Beginn (noch ist keine Kopie
// gelistet) und vor dem Löschen (alles ist gelesen und entschieden). Ein
// leerer Haken ruft nichts.
enum class AufräumSchritt { Beginn, VorDemLöschen };
void AufräumenHakenSetzen(std::function<void(AufräumSchritt)> haken);
