#pragma once
// Einträge aus dem Index entfernen und die Ergebnisliste danach (und nach
// jedem Hinzufügen oder Ändern) mit dem Index in Einklang halten. Die
// Mediendateien selbst bleiben unberührt.
#include "platform/Feld.h"

#include <QtGlobal>

#include <functional>

class Programm;
class ErgebnisListe;
struct IndexOptionen;

// Entfernt die Einträge mit diesen Nummern (ab Element 1; 0 zählt nicht,
// Reihenfolge und Wiederholungen egal). Die übrigen behalten ihre Reihenfolge.
// Eine Nummer außerhalb 1..IndexAnzahl lässt alles, wie es war.
void DateienEntfernenStarten(Programm& p, const Feld<qint32>& einträge);

// Nimmt die entfernten Zeilen (Marke -1, nach alter Eintragsnummer) aus der
// Liste; wo das nicht am Ende der Liste geht, sucht sie neu.
void ListeEinträgeEntfernen(Programm& p, const Feld<qint16>& marken);

// Lässt die aktuelle Suche des Hauptfensters sofort neu laufen. modus 0: ohne
// Ergänzung des Suchtexts während der Suche; -1 (Laden, Indexoptionen,
// Indexfelder ändern): mit.
void ListeAktualisieren(Programm& p, qint16 modus);

// Wählt die Zeilen der anzahl neuesten Einträge (und nur sie) und rollt die
// unterste davon ins Bild.
void NeueInListeMarkieren(Programm& p, qint32 anzahl);

// Macht die Einträge nach vorher (bis IndexAnzahl) zur Auswahl: ihre Zeilen
// werden gewählt, und die Auswahl hält sie alle, auch die, die die aktuelle
// Suche nicht zeigt.
void NeueAlsAuswahl(Programm& p, qint32 vorher);

// "Datei-Infos neu lesen": liest die Medieninformationen der gewählten
// Einträge neu in ihre Einträge, mit Fortschrittsfenster. Ein Eintrag, dessen
// Datei nicht zu erreichen ist, bleibt wie er ist; Abbrechen behält, was schon
// gelesen ist. Danach die Zeilen neu (SucheNichtBeiTAGEditor = 1) oder die
// Suche neu.
void DateiInfosNeuLesen(Programm& p);

// Liest jeden Eintrag des Index mit der Maske aus Mp3TagLesen neu (Größe und
// Medium nur mit "Datei-Infos"), wie DateiInfosNeuLesen; danach die Suche neu.
void IndexNeuEinlesen(Programm& p);

// "Index-Feld 'Qualität' ändern", Punkt index 1..10: die gewählten Einträge
// bekommen 11 - index (Punkt "10" ist index 1). Die Liste bleibt, wie sie ist.
void QualitätSetzen(Programm& p, qint32 index);

// "Index synchronisieren": fügt die neuen Dateien der Sync-Ordner hinzu und
// entfernt (mit SyncEntfernen = 1) die Einträge, deren Dateien fort sind; ein
// Eintrag, dessen Medium übersprungen wurde oder dessen Laufwerk nicht zu
// erreichen ist, bleibt. fensterBeruhigen: was das Hauptfenster nach dem Lauf
// tut, damit Klicks aus der Zwischenzeit verfallen (leer = nichts).
void IndexSynchronisieren(Programm& p, const std::function<void()>& fensterBeruhigen = {});

// Ein Sync-Ordner kann einen Zielordner nennen, in den neue Dateien vor dem
// Hinzufügen verschoben werden. Weil die Indexdatei von anderswo kommen kann,
// geschieht das auf diesem Rechner erst, wenn der Benutzer es für diese
// Indexdatei, diesen Sync-Ordner und diesen Zielordner erlaubt hat.
bool SyncZielordnerErlaubt(Programm& p, const QString& syncOrdner, const QString& zielordner);
void SyncZielordnerErlauben(Programm& p, const QString& syncOrdner, const QString& zielordner);
// Erlaubt jedes Paar der Optionen mit Zielordner: was der Benutzer in
// "Index-Optionen" sieht und bestätigt, ist seine eigene Einstellung.
void SyncZielordnerDerOptionenErlauben(Programm& p, const IndexOptionen& o);
