#pragma once
// Speichern der Indexdatei und ihre zeitgesteuerten Sicherungskopien.
#include "index/IndexLaden.h"
#include "index/IndexOrdnerSperre.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class Programm;

enum class SpeicherErgebnis : qint16 { Gespeichert = 1, Abgebrochen = 0, Fehler = -1 };

// Schreibt Index, Optionen und Ereignisse nach pfad: erst in eine eigene
// Zwischendatei "<Name>~…" daneben (Zwischennamen.h), die gesperrt bleibt, bis
// sie umbenannt ist, dann gesichert auf die Platte und per Umbenennen an die
// Stelle der alten Datei; die alte Datei bleibt bis dahin unberührt. Ein
// zweites Speichern derselben Datei, zugleich in einem anderen Programm,
// rührt diese Zwischendatei nicht an; weggeräumt werden nur Reste früherer
// Speichern, die niemand mehr hält: vorher nur abgebrochene, eine
// vollständige (sie kann den zuletzt gespeicherten Stand halten, den keine
// andere Datei hält) erst, wenn dieses Speichern die Datei ersetzt hat.
// Scheitert es, bleibt sie, und das nächste Laden bietet sie an. Vorher:
// die Frage, wenn die Datei auf der Platte neuer ist als beim Laden, und die
// Sicherungskopien. Ersetzt es eine Fassung, die seit dem Laden oder
// letzten Speichern ein anderes Programm schrieb (nach "Ja" auf die Frage,
// oder weil sie erst während des Schreibens kam), bleibt diese vorher ganz
// als Sicherungskopie daneben
// (ErsetzteFassungName), auch ohne die Einstellung für Sicherungskopien.
// Entsteht sie nicht, unterbleibt das Speichern mit einer Meldung (Fehler),
// und die Datei bleibt. Von dieser Prüfung bis nach dem Umbenennen hält das
// Speichern die Sperre des Ordners der Datei (IndexOrdnerSperre): jedes
// andere Speichern einer Indexdatei dort wartet, so kommt keine Fassung
// unbemerkt dazwischen. Während es selbst auf sie wartet, laufen die
// Ereignisse weiter, und ein Fenster sagt, worauf es wartet; ein zweites
// Speichern, das derweil käme, unterbleibt (Abgebrochen, ohne Meldung),
// ebenso jedes, das kommt, während ein Laden läuft (IndexBeschäftigt). Hält
// ein anderes Programm sie länger als indexOrdnerSperreWarten, unterbleibt
// das Speichern mit einer Meldung (Fehler), und die Änderungen bleiben im
// Programm. Jede Meldung nach dem Anlegen der Zwischendatei erscheint erst,
// wenn weder die Sperre noch die Zwischendatei mehr gehalten wird. Danach,
// ohne die Sperre, gehen die Kopien ersetzter Fassungen, die nichts mehr
// allein halten oder älter als die Tage der Sicherungskopien sind (die
// dieses Speicherns bleiben), und Reste abgebrochener Kopien (".~kopie-…"),
// die niemand hält; nur zum Löschen nimmt das Aufräumen die Sperre kurz, und
// ohne auf sie zu warten.
// fortschritt: das Fortschrittsfenster mit Abbrechen zeigen.
SpeicherErgebnis DateiSpeichern(Programm& p, IndexDateiAnbindung& a, const QString& pfad, bool fortschritt);

// Das Speichern des Abmeldens, in die Indexdatei, ohne Fortschrittsfenster:
// wie DateiSpeichern, doch auch mitten in einem anderen Speichern, das
// gerade die Ereignisse laufen lässt (es wartet auf die Sperre des Ordners
// oder zeigt seinen Fortschritt); der Desktop wartet nicht, bis jenes
// zurückkehrt. Jenes setzt danach seinen älteren Stand nicht mehr ein
// (Gespeichert, ohne zu ersetzen). Mitten in einem Laden unterbleibt es wie
// jedes (Abgebrochen).
SpeicherErgebnis DateiSpeichernVorrang(Programm& p, IndexDateiAnbindung& a);

// Wie das Speichern ausging, bevor der Index geht: wie DateiSpeichern, oder
// ErneutGeändert: gespeichert, doch auch während des zweiten Speicherns kam
// eine Änderung, die die Datei nicht hält. Das ist kein Fehler, und der
// Benutzer wird danach anders gefragt.
enum class GehenErgebnis { Gespeichert, Abgebrochen, Fehler, ErneutGeändert };

// Speichert den Index in seine Datei, bevor er geht (Beenden, eine andere
// Indexdatei laden). Kam während des Speicherns eine Änderung, die es nicht
// mehr schrieb (der Index gilt dann weiter als geändert), schreibt ein
// zweites Speichern sie; kommt auch währenddessen eine, bleibt es dabei
// (ErneutGeändert), statt zu wiederholen, solange Änderungen kommen.
GehenErgebnis IndexSpeichernVorDemGehen(Programm& p, IndexDateiAnbindung& a);

// Fragt nach einem Speichern vor dem Gehen, das nicht alles schrieb, ob
// trotzdem gegangen wird; true auch ohne Frage, wenn alles gespeichert ist.
// gehen: was "Ja" tut, wie es in der Frage steht ("dieses Programm trotzdem
// beenden"); "Ja" verwirft, was die Datei nicht hält.
bool TrotzdemGehen(Programm& p, GehenErgebnis ergebnis, const QString& gehen);

// Die "#OPT:"- und "#TERMIN:"-Zeilen, wie das Speichern sie schreibt, in
// seiner Folge und ohne Zeilenende.
QStringList OptionUndTerminZeilen(const IndexOptionen& optionen, const EreignisZustand& ereignisse);

// Der Stamm der Zwischennamen eines Speicherns von indexdatei: ihr Name + "~".
QByteArray IndexZwischenstamm(const QString& indexdatei);
// Ob die offene Zwischendatei ein ganzes Speichern hält: sie beginnt mit der
// Kopfzeile und endet mit CR LF. Das Speichern schreibt das letzte CR LF erst
// ganz zum Schluss, eine abgebrochene Zwischendatei endet also nie so.
bool ZwischendateiVollständig(int fd);
// Ob pfad eine Zwischendatei eines Speicherns von indexdatei ist, im selben
// Ordner: eine eigene oder die "~"-Datei früherer Fassungen (Name + "~").
bool IndexZwischendatei(const QString& indexdatei, const QString& pfad);

// Der Name einer Sicherungskopie von pfad zur Zeit jetzt:
// pfad + " - Backup vom dd.mm.yyyy hh-nn-ss.bak".
QString SicherungskopieName(const QString& pfad, const QDateTime& jetzt);
// Der Name der Kopie einer Fassung, die ein anderes Programm schrieb und die
// ein Speichern ersetzt: pfad + " - Backup vom dd.mm.yyyy hh-nn-ss (ersetzte
// Fassung).bak", ab nummer 2 " (ersetzte Fassung 2).bak" ….
QString ErsetzteFassungName(const QString& pfad, const QDateTime& jetzt, int nummer = 1);

// Für Tests: wird unter der Sperre des Ordners unmittelbar vor dem Umbenennen
// gerufen, mit dem Pfad der Indexdatei. Ein leerer Haken ruft nichts.
void VorDemEinsetzenHakenSetzen(std::function<void(const QString& pfad)> haken);
// Für Tests: wird gerufen, sobald die Zwischendatei ganz auf der Platte
// steht, bevor die Sperre des Ordners genommen und etwas kopiert wird (ein
// Absturz dort ließe sie vollständig liegen), mit dem Pfad der Indexdatei.
// Ein leerer Haken ruft nichts.
void NachDemSchreibenHakenSetzen(std::function<void(const QString& pfad)> haken);

// Ob kopie eine Sicherungskopie von indexdatei ist: im selben Ordner, ihr Name
// beginnt genau (mit Groß- und Kleinschreibung) mit dem Namen der Indexdatei und
// " - Backup vom " und endet auf ".bak". Kopien von "a.kdx.alt" oder "A.kdx"
// gehören nicht zu "a.kdx".
bool EigeneSicherungskopie(const QString& indexdatei, const QString& kopie);

// Wie viele Tageswechsel (Mitternächte) bzw. Stundenwechsel von a bis b liegen.
qint64 TageswechselZwischen(const QDateTime& a, const QDateTime& b);
qint64 StundenwechselZwischen(const QDateTime& a, const QDateTime& b);
