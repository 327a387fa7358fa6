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
// liegt, von dem Augenblick an, in dem sie dort entstand. Den hält ein
// Dateisystem, das es kann (ext4, btrfs, xfs …), als Geburtszeit des
// Knotens fest; keine Uhr einer Sitzung, kein touch, kein chmod, chown oder
// Umbenennen ändert sie: das macht eine Kopie weder jung noch alt. Wo das
// Dateisystem keine festhält (NFS, FAT …), ist ihre Zeit die spätere ihrer
// Änderungszeit und der Zeit, zu der das Dateisystem ihren Knoten zuletzt
// änderte (der Statuszeit, die es selbst setzt und kein touch zurückstellt).
// Gezählt wird sie gegen ein Jetzt, das dasselbe Dateisystem gibt
// (DateisystemJetztAus, DateisystemJetztIm), nie gegen die Uhr einer
// Sitzung. Eine Kopie, die eben entstand, ist so nie alt, wie falsch die Uhr
// der Sitzung, die sie anlegte, oder der, die aufräumt, auch steht (ein
// zweiter Rechner auf derselben Indexdatei, dessen Uhr vor- oder nachgeht).
struct KopieStand {
    struct stat st {}; // wie lstat ihn gibt
    std::optional<struct timespec> geboren; // die Geburtszeit, wo das Dateisystem sie festhält
};
// Liest die Datei unter pfad in einem Blick (statx), ohne einem Verweis zu
// folgen; false, wenn das nicht ging.
bool KopieLesen(const QString& pfad, KopieStand& k);
struct timespec KopieZeitpunkt(const KopieStand& k);
QDateTime KopieZeit(const KopieStand& k);

// Für Tests: bekommt, was statx über die Kopie unter pfad gab, bevor es
// zählt, und welche Angaben verlangt waren (verlangt, die Maske der
// Anfrage); so hält ein Dateisystem keine Geburtszeit fest, oder eine Kopie
// entstand vor Stunden. Wie ext4 gibt ein Haken die Geburtszeit nur, wenn
// sie verlangt war. Ein leerer Haken lässt es, wie es ist.
void KopieStatxHakenSetzen(std::function<void(const QString& pfad, unsigned verlangt, struct statx& st)> haken);

// Das Jetzt des Dateisystems: die Statuszeit einer Datei, die der Rufer eben
// selbst im Ordner der Kopien anlegte oder umbenannte, über ihren
// Deskriptor gelesen (Anlegen setzt sie, wie die Geburtszeit, immer;
// Umbenennen auf ext4, tmpfs und den meisten anderen; wo nicht, ist sie etwas
// früher). Sie ist nie später als das wirkliche Jetzt des Dateisystems: an
// ihr gemessen ist eine Kopie höchstens jünger, als sie ist. Aus den
// Fassungen solcher Dateien die späteste; nullopt, wenn keine gelesen wurde.
std::optional<QDateTime> DateisystemJetztAus(const std::vector<DateiFassung>& eigene);
// Legt dazu im offenen Ordner eine eigene leere Datei an und liest ihre
// Statuszeit: ohne Namen (O_TMPFILE), wo das Dateisystem es kann, sonst unter
// einem Zwischennamen zu stamm, neu, nie über einen Verweis und gesperrt,
// solange sie besteht. Sie geht gleich wieder, nur wenn unter dem Namen noch
// sie steht (GeprüftEntfernen; zurückgelassen: wie dort); was ein Absturz
// von ihr liegen ließ, geht vorher. nullopt, wenn das nicht ging.
std::optional<QDateTime> DateisystemJetztIm(int ordner, QByteArrayView stamm, QByteArray& zurückgelassen);

// Für Tests: bekommt das Jetzt, das das Dateisystem gab, und gibt das, gegen
// das das Alter der Kopien zählt (nullopt: als gäbe das Dateisystem keines).
// Die Geburtszeit einer Kopie lässt sich nicht zurückstellen; so altert sie
// doch. Ein leerer Haken lässt es, wie es ist.
void DateisystemJetztHakenSetzen(std::function<std::optional<QDateTime>(const QDateTime& gelesen)> haken);
// Für Tests: solange gesetzt, kennt das Dateisystem keine Dateien ohne Namen
// (wie NFS und CIFS), und DateisystemJetztIm legt eine mit Namen an.
void OhneNamenloseDateienSetzen(bool ohne);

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
