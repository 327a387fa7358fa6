#pragma once
// Was von einer Fassung der Indexdatei bleibt, bevor etwas sie ersetzt (ein
// Speichern, ein Wiederherstellen aus einer Zwischendatei oder aus einer
// Sicherungskopie): die Kopie einer Fassung, die ein anderes Programm
// schrieb, und die Kopie "<Name>.original" einer Datei, die das Laden nicht
// ganz läse. Zwischen IndexSpeichern.cpp, IndexSicherungskopien.cpp,
// IndexLadenZwischendatei.cpp und IndexVerwaltung.cpp.
#include "common/Ergebnis.h"
#include "platform/System.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Programm;

// Kopiert quelle nach ziel über eine eigene neue Datei (ein halbes Ziel gibt
// es nie, und was keine gewöhnliche Datei ist, wird nie ersetzt: keineDatei
// sagt dann, was dort steht). Die Kopie behält die Zeiten, die das
// Dateisystem ihr beim Schreiben gibt, nicht die Uhr des Programms: ihr
// Alter zählt auf der Uhr des Dateisystems (KopieZeit), und eine Sitzung,
// deren Uhr vorgeht, gäbe ihr sonst eine Zeit, vor der sie für jede Sitzung
// jung bliebe. Sie bekommt Besitzer und Gruppe der Indexdatei und die
// Rechte, die cp ohne -p ihr gäbe: eine private Indexdatei hat keine
// Sicherungskopie, die jeder lesen darf. ersetzen: eine Datei unter dem
// Namen ziel wird ersetzt, sonst bleibt sie (Fehler 58). kopiert: der Stand
// der Quelle, die kopiert wurde; neu: der Stand der Kopie (Gerät, Inode und
// Statuszeit ihres Anlegens).
Ergebnis SicherungKopieren(const QString& quelle, const QString& ziel, QString& keineDatei, bool ersetzen = true,
    std::optional<DateiFassung>* kopiert = nullptr, DateiFassung* neu = nullptr);

// Der erste Name name(1), name(2), … bis name(99), unter dem nichts liegt
// (auch kein Verweis); leer, wenn keiner frei ist, und fehler sagt warum:
// EEXIST, wenn alle vergeben sind, sonst was das Prüfen eines Namens
// scheitern ließ (ENAMETOOLONG, EACCES …).
QString FreierName(const std::function<QString(int)>& name, int& fehler);

// Legt die Datei von (im offenen Ordner wo, bei AT_FDCWD ein Pfad), die
// Datei geprüft (Gerät und Inode), ohne etwas zu ersetzen unter den ersten
// freien Namen name(1), name(2), … bis name(99) im selben Ordner; ziel
// bekommt ihn, auch wenn sie dort nicht ankam. Stand unter von inzwischen
// eine andere Datei, kommt diese zurück (ESTALE). Gelöscht wird nichts.
// errno, sonst 0.
int UnterFreiemNamenAblegen(int wo, const QByteArray& von, const DateiFassung& geprüft,
    const std::function<QString(int)>& name, QString& ziel);
// Für Tests: wird in UnterFreiemNamenAblegen unmittelbar vor dem Umbenennen
// gerufen, mit dem Namen von (ohne Ordner). Ein leerer Haken ruft nichts.
void AblegenHakenSetzen(std::function<void(const QString& name)> haken);

// Ob das Laden die offene Datei fd in der Fassung f ganz als Indexdatei
// dieses Formats läse (IndexdateiLesbarkeit; ein Lesefehler gilt als nicht
// ganz). mitSitzung: was diese Sitzung mit geladenem Index zuletzt las oder
// schrieb, weiß sie, ohne es noch einmal zu lesen (NichtGanzGelesen,
// IndexDateiStand); nur ein Laden, das noch nichts weiß, fragt ohne.
bool FassungGanzLesbar(const Programm& p, int fd, const DateiFassung& f, bool mitSitzung);

// Kopiert die Fassung, die unter pfad steht, ganz daneben, bevor etwas sie
// ersetzt: läse das Laden sie ganz (FassungGanzLesbar), als Kopie einer
// ersetzten Fassung (ErsetzteFassungName, die kleinste freie Nummer), die
// das Aufräumen geht, wenn andere Dateien halten, was sie hält; sonst als
// NichtGelesenKopieName, die nichts von selbst wegräumt. Entschieden und
// kopiert wird an derselben offenen Datei. kopie bekommt ihren Namen, auch
// wenn sie nicht entstand; kopiert den Stand der Datei, die kopiert wurde,
// neu Gerät, Inode und Statuszeit der Kopie; nichtGelesen, welche es ist.
Ergebnis ErsetzteFassungKopieren(Programm& p, const QString& pfad, bool mitSitzung, QString& kopie,
    std::optional<DateiFassung>& kopiert, DateiFassung& neu, bool& nichtGelesen);

// Ersetzt das Speichern eine Fassung der Datei, die ein anderes Programm seit
// dem Laden (oder dem letzten Speichern) schrieb, bleibt sie vorher ganz als
// Kopie daneben (ErsetzteFassungKopieren), auch ohne die Einstellung für
// Sicherungskopien. gesichert: der Stand, den die fällige Sicherungskopie
// dieses Speicherns schon hält. kopien: jede Kopie, die entstand (Gerät und
// Inode); geprüft: der Stand, den die letzte von ihnen hält (als Kopie
// einer ersetzten Fassung oder, wenn das Laden ihn nicht ganz läse, als
// NichtGelesenKopieName). false, wenn keine entstand: dann bleibt die
// Datei, wie sie ist, und meldung sagt es (gezeigt wird sie erst ohne die
// Sperre des Ordners).
bool ErsetzteFassungSichern(Programm& p, const QString& pfad, std::optional<DateiFassung> gesichert,
    std::vector<DateiFassung>& kopien, std::optional<DateiFassung>& geprüft, QString& meldung);

// Bevor etwas die Datei unter pfad ersetzt: läse das Laden sie nicht ganz
// (FassungGanzLesbar), bleibt sie ganz als Kopie NichtGelesenKopieName
// daneben; eine frühere Kopie unter dem Namen bleibt, diese bekommt die
// nächste Nummer. Was keine gewöhnliche Datei ist, und die Fassung schon,
// die ErsetzteFassungKopieren eben kopierte (geprüft), brauchen keine.
// kopie: der Name der Kopie, die entstand oder entstehen sollte; leer, wenn
// keine nötig war. Scheitert sie, darf nichts die Datei ersetzen.
Ergebnis NichtGelesenesKopieren(Programm& p, const QString& pfad, bool mitSitzung,
    const std::optional<DateiFassung>& geprüft, QString& kopie);

// Für das Speichern: NichtGelesenesKopieren mit dem Wissen der Sitzung;
// danach gilt der Index als gelesen. false, wenn keine Kopie entstand: dann
// bleibt die Datei, und meldung sagt es (gezeigt erst ohne die Sperre des
// Ordners). Solche Kopien räumt nichts von selbst weg: kein Speichern hält,
// was das Laden nicht las.
bool NichtGelesenesBehalten(Programm& p, const QString& pfad, const std::optional<DateiFassung>& geprüft,
    QString& meldung);

// pfad + ".original", ab nummer 2 ".original.2" …; zu lang für einen Namen,
// gekürzt wie jeder Name neben der Indexdatei (NameMitZusatz).
QString NichtGelesenKopieName(const QString& pfad, int nummer = 1);
// Der Name, den eine solche Kopie jetzt bekäme: der erste freie.
QString NichtGelesenKopieFreierName(const QString& pfad);
