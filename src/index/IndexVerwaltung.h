#pragma once
// Verwalten der Indexdateien ohne Fenster: wechseln, speichern, eine Kopie
// speichern; die Sicherungskopien auflisten, löschen und wiederherstellen;
// die Listen des Dialogs "Index-Optionen" (Dateitypen, Synchronisationsordner).
#include "index/IndexSpeichern.h"
#include "platform/Feld.h"
#include "platform/UiPort.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Programm;
struct Konstanten;

// --- Indexdateien ----------------------------------------------------------

// Die Dateien auf ".kdx" (ohne Rücksicht auf Groß- und Kleinschreibung) im
// Ordner, nach Namen geordnet; mit unterordner auch die der Unterordner.
// Leer, wenn der Ordner fehlt oder leer angegeben ist.
QStringList IndexdateienSuchen(const QString& ordner, bool unterordner);

// Die Indexdateien im Ordner der aktuellen Indexdatei (ohne Unterordner).
QStringList IndexdateienDesOrdners(const Programm& p);

// Die zehn Punkte des Menüs "Laden": die ersten zehn gefundenen Dateien,
// die übrigen Punkte gesperrt mit "- keine Datei -".
struct IndexdateiMenüPunkt {
    QString text;
    bool an = false;
};
inline constexpr int IndexdateiMenüPunkte = 10;
QList<IndexdateiMenüPunkt> IndexdateiMenü(const QStringList& gefunden);

// Die Vorgaben der drei Dateidialoge: Startordner der Ordner der Indexdatei.
// öffnen: Titel "Datei öffnen", mit "Alle Dateien"; sonst (die zwei, die
// speichern) "Speichern unter". Die Dialoge fragen nie selbst vor dem Überschreiben.
DateiDialogOptionen IndexdateiDialogOptionen(const Programm& p, bool öffnen);

// Ein Name ohne Endung bekommt ".kdx" wie im Speichern-Dialog.
QString KdxEndungErgänzen(const QString& pfad);

enum class WechselErgebnis {
    KeineDatei,  // nichts gewählt: Hinweis, der Dialog bleibt offen
    Abgebrochen, // ungespeicherte Änderungen: der Benutzer blieb beim alten Index
    Geladen,
    NichtGeladen // das Laden hat seinen Fehler selbst gemeldet
};

// Lädt die Datei datei als neuen Index: vorher die Spalten in die Optionen,
// ungespeicherte Änderungen speichern (ohne Frage, wenn die Einstellung
// DateiAutomatischSpeichern 1 ist) oder erfragen; dann wird datei zur
// Einstellung Dateiname und geladen (eine fehlende Datei wird angelegt).
WechselErgebnis IndexdateiWechseln(Programm& p, IndexDateiAnbindung& a, const QString& datei);

// Speichert den Index in seine Datei; gespeichert: "Die Indexdatei wurde gespeichert."
SpeicherErgebnis IndexdateiSpeichern(Programm& p, IndexDateiAnbindung& a);

// Speichert eine Kopie nach ziel; Dateiname, Änderungsflag und Zeiten bleiben.
// Eine bestehende Datei wird erst nach einer Frage ersetzt.
SpeicherErgebnis IndexKopieSpeichern(Programm& p, IndexDateiAnbindung& a, const QString& ziel);

// --- Sicherungskopien ------------------------------------------------------

// Eine Zeile der Liste: der Dateiname, dahinter wenn lesbar " (zuletzt geändert
// am …)"; namensLänge ist die Länge des Dateinamens.
struct Sicherungskopie {
    QString text;
    qint32 namensLänge = 0;
};

// Die ".bak"-Dateien (ohne Rücksicht auf Groß- und Kleinschreibung) im Ordner
// der Indexdatei, ohne Unterordner, nach Namen geordnet.
QList<Sicherungskopie> SicherungskopienSuchen(const Programm& p);

// Der volle Pfad einer Zeile: Ordner der Indexdatei + "/" + die ersten
// namensLänge Zeichen des Textes. Leer bei unbrauchbarer Länge.
QString SicherungskopiePfad(const Programm& p, const Sicherungskopie& k);

// Ob die Kopie eine der aktuellen Indexdatei ist: ihr Name + " - Backup vom ".
bool EigeneSicherungskopie(const Programm& p, const QString& pfad);

// Vor dem Öffnen des Dialogs: ohne Kopien die Meldung und false.
bool SicherungskopienVorhanden(Programm& p);

// Löscht die Kopie nach einer Frage; ein leerer Pfad heißt "nichts gewählt".
// true, wenn der Benutzer Ja sagte.
bool SicherungskopieLöschen(Programm& p, const QString& pfad);

// Löscht nach einer Frage die Kopien der aktuellen Indexdatei; Kopien
// anderer Indexdateien im selben Ordner bleiben. Antwort: wie viele gelöscht.
qint32 SicherungskopienAlleLöschen(Programm& p, const QList<Sicherungskopie>& kopien);

// Verschiebt quelle nach ziel (das es umschreiben darf); false mit einer
// Meldung, wenn es scheitert.
using KopieVerschieben = std::function<bool(const QString& quelle, QString& ziel, QString& meldung)>;

enum class WiederherstellenErgebnis { KeineDatei, Abgelehnt, KopieFehlt, Fehler, Geladen, NichtGeladen };

// Ersetzt die Indexdatei durch die Kopie und lädt sie neu. Die Kopie kommt erst
// unter einen eigenen Zwischennamen (Zwischennamen.h) im Ordner der Indexdatei
// und ersetzt sie dann in einem Schritt: scheitert etwas, bleibt die aktuelle
// Datei, wie sie war.
// Ohne verschieben: DateiVerschieben (verschieben, ein vorhandenes Ziel ersetzen).
WiederherstellenErgebnis SicherungskopieWiederherstellen(Programm& p, IndexDateiAnbindung& a, const QString& kopie,
                                                         const KopieVerschieben& verschieben = {});

// --- Index-Optionen ----------------------------------------------------------

// Ohne geladenen Index die Meldung und false.
bool IndexGeladenPrüfen(Programm& p);

// Eingebaut: dieselbe Position gibt es in der eingebauten Tabelle, und die
// Endung beginnt (ohne Rücksicht auf Groß- und Kleinschreibung) mit deren Endung.
bool DateitypEingebaut(qsizetype position, const QString& endung, const Konstanten& k);

// Eine Zeile der Liste "Dateitypen verwalten".
struct DateitypZeile {
    QString text;           // die Endung oder "(Alle weiteren Formate)"
    bool eingebaut = false; // nicht zu ändern, nicht zu entfernen
    bool angehakt = false;  // verwaltet
    qsizetype herkunft = 0; // Position in den Optionen; 0 = im Dialog neu
};
QList<DateitypZeile> DateitypenZeilen(const IndexOptionen& o, const Konstanten& k);

// Die Flags eines Typs ziehen mit ihm um: Zeile i bekommt die Flags, die an
// ihrer Herkunft standen; neue Typen "000". Nach IndexOptionenÜbernehmen.
void DateitypFlagsMitnehmen(IndexOptionen& o, const Feld<QString>& alteFlags, const QList<qsizetype>& herkunft);

// Die Arbeitskopie der Synchronisationsordner, solange der Dialog offen ist.
struct SyncArbeitskopie {
    Feld<QString> ordner { QString() };
    Feld<qint16> unterordner { 0 };
    Feld<QString> zielordner { QString() };
    qint16 keine = 1;

    static SyncArbeitskopie Aus(const IndexOptionen& o);
    qsizetype anzahl() const { return keine == 1 ? 0 : ordner.obergrenze(); }
    void hinzufügen(const QString& pfad);
    void ändern(qsizetype i, const QString& pfad);
    void entfernen(qsizetype i);
};
