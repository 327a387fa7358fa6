#pragma once
// Die Sicherungskopien beim Speichern der Indexdatei, zwischen
// IndexSpeichern.cpp und IndexSicherungskopien.cpp: die zeitgesteuerten, die
// Kopie einer Fassung, die ein anderes Programm schrieb und die das Speichern
// ersetzt, und das Aufräumen dieser Kopien.
#include "common/Ergebnis.h"
#include "platform/System.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Programm;

// Zwei Pfade meinen dieselbe Datei (auch über Verweise und "..").
bool GleicheDatei(const QString& a, const QString& b);

// Ob die Datei auf der Platte neuer ist als beim Laden oder letzten
// Speichern dieser Instanz: dann hat ein anderes Programm sie geschrieben.
bool SeitDemLadenGeändert(const Programm& p, const QString& pfad);

// Sicherungskopien im Ordner der aktuellen Indexdatei: eine neue, wenn sie
// fällig ist, und die veralteten weg (die neueste Kopie einer ersetzten
// Fassung bleibt). Beides nach der Uhr des Dateisystems, nicht der Sitzung
// (KopieEntfernen.h); gibt es keine Zeit, ist eine neue fällig, und keine
// veraltet. Der Stand der Datei, die kopiert wurde; nullopt ohne neue Kopie.
std::optional<DateiFassung> SicherungskopienPflegen(Programm& p, const QString& pfad);

// Ersetzt das Speichern eine Fassung der Datei, die ein anderes Programm seit
// dem Laden (oder dem letzten Speichern) schrieb, bleibt sie vorher ganz als
// Kopie daneben (ErsetzteFassungName). gesichert: der Stand, den die fällige
// Sicherungskopie dieses Speicherns schon hält. kopien: jede Kopie, die
// entstand (Gerät und Inode). false, wenn keine entstand: dann bleibt die
// Datei, wie sie ist, und meldung sagt es (gezeigt wird sie erst ohne die
// Sperre des Ordners).
bool ErsetzteFassungSichern(Programm& p, const QString& pfad, std::optional<DateiFassung> gesichert,
    std::vector<DateiFassung>& kopien, QString& meldung);

// Kopiert die Fassung, die unter pfad steht, ganz als Kopie einer ersetzten
// Fassung daneben (ErsetzteFassungName, die kleinste freie Nummer). kopie
// bekommt ihren Namen, auch wenn sie nicht entstand; kopiert den Stand der
// Datei, die kopiert wurde, neu Gerät und Inode der Kopie.
Ergebnis ErsetzteFassungKopieren(
    Programm& p, const QString& pfad, QString& kopie, std::optional<DateiFassung>& kopiert, DateiFassung& neu);

// Steht unter pfad noch die Datei, die das Laden nicht als Indexdatei dieses
// Formats lesen konnte (IndexZustand::NichtGanzGelesen), bleibt sie ganz als
// Kopie NichtGelesenKopieName daneben, bevor das Speichern sie ersetzt; eine
// frühere Kopie unter dem Namen bleibt, diese bekommt die nächste Nummer.
// Danach gilt der Index als gelesen. false, wenn keine Kopie entstand: dann
// bleibt die Datei, und meldung sagt es (gezeigt erst ohne die Sperre des
// Ordners). Solche Kopien räumt nichts von selbst weg: kein Speichern hält,
// was das Laden nicht verstand.
bool NichtGelesenesBehalten(Programm& p, const QString& pfad, QString& meldung);
// pfad + ".original", ab nummer 2 ".original.2" ….
QString NichtGelesenKopieName(const QString& pfad, int nummer = 1);
// Der Name, den eine solche Kopie jetzt bekäme: der erste freie.
QString NichtGelesenKopieFreierName(const QString& pfad);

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
// Speicherns bleiben.
void ErsetzteFassungenPflegen(Programm& p, const QString& pfad, const GespeicherteFassung& geschrieben);

// Für Tests: wird beim Aufräumen gerufen, zu Beginn (noch ist keine Kopie
// gelistet) und vor dem Löschen (alles ist gelesen und entschieden). Ein
// leerer Haken ruft nichts.
enum class AufräumSchritt { Beginn, VorDemLöschen };
void AufräumenHakenSetzen(std::function<void(AufräumSchritt)> haken);
