#pragma once
// Die temporäre Playliste: Einträge erreichen den Player nur als Zeilen einer
// M3U-Datei, mit der sein Programm und dessen Schalter zum Anhängen gestartet
// wird. Reihenfolge der Aufrufer: starten, Einträge schreiben, übergeben.
//
// Jede Übergabe bekommt ihre eigene Datei in einem privaten Ordner des
// Benutzers: eine zweite Liste überschreibt nie eine, die der Player noch
// nicht gelesen hat. Alte Listen räumt der nächste Start weg.
#include "platform/Feld.h"

#include <QByteArray>
#include <QString>

class Programm;
struct IndexEintrag;

// Startet eine neue Liste (schließt eine noch offene). false nach einer
// Meldung, wenn das Player-Programm fehlt, und ohne Meldung, wenn die Datei
// nicht angelegt werden kann.
bool PlaylisteStarten(Programm& p);
// Prüft die Datei des Eintrags einträge[position] und schreibt seine Zeilen.
// false, wenn keine Liste offen ist, die Datei übersprungen wird oder ihr Pfad
// einen Zeilenumbruch enthält.
bool PlaylisteEintragSchreiben(Programm& p, const Feld<qint32>& einträge, qint32 position);
// Schließt die Liste und startet den Player mit seinem Schalter und ihr;
// perBefehlszeile: ein Fehler beim Start wird gemeldet.
bool PlaylisteÜbergeben(Programm& p, bool perBefehlszeile);

// Die Zeilen eines Eintrags, je mit CR LF: "#EXTINF:Dauer,Interpret - Titel"
// (nur erweitert, mit Dauer > 0 und gelesenem ID3v1-Tag), dann der Pfad.
QByteArray PlaylisteZeilen(const QString& pfad, const IndexEintrag& e, bool erweitert);

// $XDG_RUNTIME_DIR/tabulon, sonst der Cache-Ordner des Benutzers; "" ohne beide.
QString TemporärerPlaylistenOrdner();
