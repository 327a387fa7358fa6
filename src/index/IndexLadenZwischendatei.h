#pragma once
// Laden neben den Zwischendateien eines Speicherns, zwischen IndexLaden.cpp
// und IndexLadenZwischendatei.cpp: auf ein laufendes Speichern warten, eine
// vollständige Zwischendatei eines abgebrochenen zur Indexdatei machen
// (unter der Sperre des Ordners, die ersetzte Fassung als Kopie daneben),
// Reste entfernen; und was das Laden dabei ins Protokoll schreibt.
#include <QString>

#include <functional>
#include <vector>

class Programm;
struct DateiFassung;
struct EinstellungenZustand;
struct Fehler;
struct IndexDateiAnbindung;

namespace ladenhilfen {

// Eine Zeile ins Protokoll: text und der Zeitstempel.
void Protokoll(Programm& p, const QString& text);
// Zeigt sich das Fortschrittsfenster beim Laden?
bool FortschrittBeimLaden(const EinstellungenZustand& e);
// Beendet das Fortschrittsfenster, wenn der Aufrufer es nicht behält.
void FortschrittEnde(Programm& p, bool fortschrittBehalten);
// "DateiLaden: Fehler beim Zugriff - …" ins Protokoll; art: was unter dem
// Namen steht, wenn es keine gewöhnliche Datei ist.
void ZugriffsFehlerMelden(Programm& p, const Fehler& f, const QString& art = {});
void ZugriffsFehler(Programm& p, int errnoWert, int ersatz);

} // namespace ladenhilfen

// Ein Speichern, das gerade schreibt, benennt seine Zwischendatei gleich um:
// höchstens a.temporärWartezeitMs lang wird darauf gewartet.
void TempDateiAbwarten(Programm& p, const IndexDateiAnbindung& a, const QString& pfad, int ordner);

// Was ein abgebrochenes Speichern neben pfad ließ: eine vollständige, neuere
// Zwischendatei (oder eine, wenn die Indexdatei fehlt) wird angeboten; nach
// "Ja" tritt sie unter der Sperre des Ordners an die Stelle der Indexdatei,
// deren Fassung vorher als Kopie einer ersetzten Fassung daneben bleibt.
// Gefragt wird ohne Sperre; unter ihr muss alles noch sein, wie es bei der
// Frage war, sonst bleibt es, und eine Meldung sagt es. Dann die Frage nach
// dem Fortsetzen, wenn Reste bleiben (außer dem eben abgelehnten), und die
// eigenen, die niemand mehr schreibt, gehen. Eine "~"-Datei, die es nicht
// anbietet (älter als die Indexdatei, ohne Frage, oder nach "Ja" zum
// Fortsetzen), geht nie: sie kommt unter FremdeZwischendateiName daneben,
// und ein Hinweis sagt es. Antwort false: nicht laden; abgelehnt:
// weil der Benutzer die fehlende Indexdatei nicht zurückholen wollte, was
// die Frage schon sagte. kopien: die Kopie der Fassung, die das
// Wiederherstellen ersetzte (Gerät und Inode); nach dem Laden räumt
// ErsetzteFassungenPflegen auf, und sie bleibt dabei wie die eines Speicherns.
bool TempDateiKlären(Programm& p, const QString& pfad, int ordner, bool fortschrittBehalten,
    std::vector<DateiFassung>& kopien, bool& abgelehnt);

// Der Name, unter dem eine Datei "<Name>~" neben pfad bleibt, die das Laden
// nicht als Rest eines Speicherns nimmt: "<Name>~.fremd", ab nummer 2
// "~.fremd.2" …; zu lang für einen Namen, gekürzt wie jeder Name neben der
// Indexdatei (NameMitZusatz).
QString FremdeZwischendateiName(const QString& pfad, int nummer = 1);

// Für Tests: wird in TempDateiKlären gerufen, nachdem die Reste gesucht und
// bevor sie beurteilt sind (was ein anderes Programm in diesem Augenblick
// tut). Ein leerer Haken ruft nichts.
void ResteGefundenHakenSetzen(std::function<void()> haken);
