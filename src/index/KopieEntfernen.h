#pragma once
// Was für jede Kopie gilt, die tabulon für den Benutzer neben der Indexdatei
// behält (die Sicherungskopien und die Kopien ersetzter Fassungen): seit wann
// sie zählt, und wie sie geht, ohne eine andere Datei zu treffen, die
// inzwischen unter ihrem Namen steht.
#include "platform/System.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

#include <sys/stat.h>

// Seit wann eine Kopie zählt: die spätere ihrer Änderungszeit und der Zeit,
// zu der das Dateisystem ihren Knoten zuletzt änderte (der Statuszeit). Die
// Statuszeit setzt das Dateisystem selbst; keine Uhr einer Sitzung und kein
// touch stellt sie zurück. Eine Kopie, die eben entstand, ist so nie alt, auch
// wenn die Sitzung, die sie anlegte, eine Uhr hatte, die nachging.
struct timespec KopieZeitpunkt(const struct stat& st);
QDateTime KopieZeit(const struct stat& st);

enum class Entfernt {
    Ja,
    Anders, // unter dem Namen stand nicht (mehr) die geprüfte Datei; sie bleibt
    Fehler, // das Dateisystem ließ sie nicht entfernen (fehler)
};

// Entfernt im offenen Ordner die Datei unter name nur, wenn sie noch die
// geprüfte Fassung ist (Gerät, Inode, Länge, Änderungs- und Statuszeit). Sie
// wird dazu erst unter einem eigenen Namen im selben Ordner beiseite gelegt
// und dort noch einmal verglichen: eine Datei, die ein anderes Programm
// zwischen Prüfung und Entfernen unter den Namen legt, geht nie. Was sich dort
// als andere Datei zeigt, kommt unter seinen Namen zurück; ist der inzwischen
// wieder vergeben, bleibt es unter dem eigenen Namen, und zurückgelassen nennt
// ihn (dann sagt es der Rufer im Protokoll).
Entfernt GeprüftEntfernen(int ordner, const QByteArray& name, const DateiFassung& geprüft, int& fehler,
    QByteArray& zurückgelassen);

// Für Tests: wird gerufen, wenn die Datei unter name (ohne Ordner) als die
// geprüfte erkannt ist, unmittelbar bevor sie beiseite gelegt wird. Ein
// leerer Haken ruft nichts.
void EntfernenHakenSetzen(std::function<void(const QString& name)> haken);
