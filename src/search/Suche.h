#pragma once
// Suchkriterien und die Suchmaschine: eine Abfrage aus Kriterien (Feld,
// Begriff, Operationscode aus drei Zeichen) engt die Trefferschalter und den
// Trefferbereich über den ganzen Index ein.
//
// Operationscode: Zeichen 1 "0" muss passen, sonst darf nicht passen;
// Zeichen 2 "1" ODER: eines der Wörter genügt, sonst müssen alle vorkommen;
// Zeichen 3 "0" enthält, "1" ganzes Wort, "2" beginnt mit, "3" endet mit, "4" gleich.
#include "platform/Feld.h"

#include <QString>

class Programm;

bool SuchkriterienLeeren(qint32& anzahl, Feld<QString>& felder, Feld<QString>& begriffe, Feld<QString>& operationen);
bool SuchkriteriumHinzufügen(qint32& anzahl, Feld<QString>& felder, Feld<QString>& begriffe,
                             Feld<QString>& operationen, const QString& begriff, const QString& feld,
                             const QString& operation);
bool SuchkriteriumSetzen(Feld<QString>& felder, Feld<QString>& begriffe, Feld<QString>& operationen, qint32 nummer,
                         const QString& begriff, const QString& feld, const QString& operation);
// entfernen: ein Element je Kriterium; die Kriterien mit 0 bleiben.
bool SuchkriterienBereinigen(qint32& anzahl, Feld<QString>& felder, Feld<QString>& begriffe,
                             Feld<QString>& operationen, const Feld<qint16>& entfernen);

// Läuft die Abfrage über den Index. Vorher setzt der Aufrufer jeden Schalter
// auf 1, erster auf -1 (oder 1) und letzter auf IndexAnzahl. vorschlagen = 1:
// ohne Treffer ähnliche Wörter für Kriterium 1 sammeln. false bei einem Fehler
// (etwa Schalter kürzer als der Index).
bool IndexSucheDurchführen(Programm& p, qint32 anzahl, const Feld<QString>& felder, const Feld<QString>& begriffe,
                           const Feld<QString>& operationen, Feld<qint16>& schalter, qint32& erster,
                           qint32& letzter, int vorschlagen);

// Steht wort als ganzes Wort in text (ohne Rücksicht auf Groß- und Kleinschreibung)?
// Jedes Vorkommen zählt, nicht nur das erste.
bool WortEnthalten(const QString& wort, const QString& text);
// Ein Wortzeichen: die Großform hat in Windows-1252 einen Code von 65 bis 90,
// 48 bis 57 oder 192 bis 255 (die Akzentbuchstaben, ß, × und ÷).
bool IstWortzeichen(QChar zeichen);

// Lässt die gespeicherte Abfrage des Hauptfensters (p.suche) über den ganzen
// Index laufen: Schalter auf 1, Bereich 1..IndexAnzahl, mit Vorschlägen.
// Jeder Eintrag ein Treffer, Bereich ganzer Index: so beginnt jede neue Suche.
void TrefferVorbereiten(Programm& p);

bool AktuelleSucheDurchführen(Programm& p);
