#pragma once
// Das Diagnoseprotokoll "log.txt" im Datenordner des Benutzers. Eingeschaltet
// nur durch eine Datei "log.me" im Programm- oder im Datenordner, einmal beim
// Start geprüft.
#include <QString>
#include <QtGlobal>

class Programm;

struct ProtokollZustand {
    // 0 = noch nicht entschieden, -1 = aus, größer 0 = an.
    qint16 ProtokollStatus = 0;
};

// Hängt text und CR LF an "log.txt" an, wenn das Protokoll an ist; öffnet und
// schließt die Datei bei jedem Aufruf. Geschrieben wird nur in eine
// gewöhnliche Datei mit genau einem Namen, die dem Benutzer gehört, unter dem
// das Programm läuft; steht dort etwas anderes, entfällt die Zeile. init =
// true (nur für die erste Kopfzeile) beginnt die Datei neu und schaltet das
// Protokoll ein; steht dort etwas anderes, bleibt es, wie es ist, und das
// Protokoll aus. Meldet nur bei init einen Fehler.
bool ProtokollSchreiben(Programm& p, const QString& text, bool init);

// Der Beginn des Protokolls beim Programmstart: mit "log.me" der Hinweis und
// die Kopfzeilen, sonst bleibt das Protokoll für diesen Lauf aus.
void ProtokollEinrichten(Programm& p);

// Der Betriebssystem-Text der Kopfzeilen ("Linux 6.1").
QString WindowsVersionLesen();
