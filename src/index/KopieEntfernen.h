#pragma once
// Was für jede Kopie gilt, die tabulon für den Benutzer neben der Indexdatei
// behält (die Sicherungskopien und die Kopien ersetzter Fassungen): seit wann
// sie zählt und gegen welches Jetzt, und wie sie geht, ohne eine andere Datei
// zu treffen, die inzwischen unter ihrem Namen steht.
#include "platform/System.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>

// Wie alt eine Kopie ist, zählt eine Uhr: die des Dateisystems, auf dem sie
// liegt. Ihre eigene Zeit ist die spätere ihrer Änderungszeit und der Zeit,
// zu der das Dateisystem ihren Knoten zuletzt änderte (der Statuszeit). Die
// Statuszeit setzt das Dateisystem selbst; keine Uhr einer Sitzung und kein
// touch stellt sie zurück. Gezählt wird sie gegen ein Jetzt, das dasselbe
// Dateisystem gibt (DateisystemJetztAus, DateisystemJetztIm), nie gegen die
// Uhr einer Sitzung. Eine Kopie, die eben entstand, ist so nie alt, wie
// falsch die Uhr der Sitzung, die sie anlegte, oder der, die aufräumt, auch
// steht (ein zweiter Rechner auf derselben Indexdatei, dessen Uhr vor- oder
// nachgeht).
struct timespec KopieZeitpunkt(const struct stat& st);
QDateTime KopieZeit(const struct stat& st);

// Das Jetzt des Dateisystems: die Statuszeit einer Datei, die der Rufer eben
// selbst im Ordner der Kopien anlegte oder umbenannte, über ihren
// Deskriptor gelesen (Anlegen setzt sie immer, Umbenennen auf ext4, tmpfs
// und den meisten anderen; wo nicht, ist sie etwas früher). Sie ist nie
// später als das wirkliche Jetzt des Dateisystems: an ihr gemessen ist eine
// Kopie höchstens jünger, als sie ist. Aus den Fassungen solcher Dateien die
// späteste; nullopt, wenn keine gelesen wurde.
std::optional<QDateTime> DateisystemJetztAus(const std::vector<DateiFassung>& eigene);
// Legt dazu im offenen Ordner eine eigene leere Datei an und liest ihre
// Statuszeit: ohne Namen (O_TMPFILE), wo das Dateisystem es kann, sonst unter
// einem Zwischennamen zu stamm, neu und nie über einen Verweis, und entfernt
// sie gleich wieder, wenn unter dem Namen noch sie steht; nullopt, wenn das
// nicht ging.
std::optional<QDateTime> DateisystemJetztIm(int ordner, QByteArrayView stamm);

// Für Tests: bekommt das Jetzt, das das Dateisystem gab, und gibt das, gegen
// das das Alter der Kopien zählt (nullopt: als gäbe das Dateisystem keines).
// Die Statuszeit einer Kopie lässt sich nicht zurückstellen; so altert sie
// doch. Ein leerer Haken lässt es, wie es ist.
void DateisystemJetztHakenSetzen(std::function<std::optional<QDateTime>(const QDateTime& gelesen)> haken);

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
