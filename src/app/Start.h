#pragma once
// Der Programmstart (Main): Protokoll, Variablen, Komponentenprobe, Tabellen,
// Einstellungen und Aussehen, Befehlszeile und Index, Player, Tray und
// Fensterplatz, Anzeige, Begrüßung, Tipp, Sperre, Ereignisse. Jede Aktion
// steht unter der Startfehler-Regel: ein Fehler wird gezeigt und protokolliert,
// und der Start geht mit der nächsten Aktion weiter.
#include "index/IndexLaden.h"
#include "mainwindow/StartOberflaeche.h"
#include "platform/IndexBelegung.h"

#include <QString>

#include <optional>

class Programm;

// Der Versionstext V: Haupt- und Nebenversion hintereinander ("20" für 2.0).
QString StartVersionText(const Programm& p);

// Der Dateiname aus der Befehlszeile: mit führendem Anführungszeichen ohne
// das erste und das letzte Zeichen. nullopt: leere Befehlszeile. Wirft
// StartFehler, wenn nichts zu schneiden ist (nur ein Anführungszeichen).
std::optional<QString> BefehlszeileDateiname(const QString& befehlszeile);

// Was aus dem Versuch folgt, eine Indexdatei für dieses Programm zu belegen:
// true, wenn sie hier geladen werden darf (auch wenn sich keine Sperre anlegen
// ließ: dann schützt sie eben nichts). Hält ein anderes Programm sie und
// antwortet nicht, sagt eine Meldung, warum sie nicht geöffnet wird; wurde es
// nach vorn geholt, sagt das eine Meldung nur außerhalb des Starts.
bool IndexBelegungAuswerten(Programm& p, Belegung belegung, const QString& pfad, bool beimStart);

// Der Start. false, wenn eine Komponente fehlt oder ein anderes laufendes
// Programm die Indexdatei hält: dann endet das Programm sofort.
bool Main(Programm& p, StartOberfläche& o, IndexDateiAnbindung& a);
