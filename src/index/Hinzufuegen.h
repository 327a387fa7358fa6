#pragma once
// Der eine Weg neuer Einträge in den Index: vormerken (prüfen und lesen),
// dann in einem Schritt übernehmen. Dazu die zwei Eingänge "Ordner
// hinzufügen" und "Dateien hinzufügen".
#include "common/IndexEintrag.h"
#include "platform/Feld.h"
#include "platform/Orte.h"

#include <QMultiHash>
#include <QSet>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class Programm;

// Die Pfade des Index als Streutabelle, damit der Test auf Doppelte nicht
// jeden Eintrag ansieht. Sie hält nur Eintragsnummern; verglichen wird der
// Pfad im Index selbst, genau wie ohne sie. nurNamen: nach dem Dateinamen
// ohne Ordner statt nach dem ganzen Pfad.
class IndexPfadTabelle {
public:
    explicit IndexPfadTabelle(bool nurNamen = false) : nurNamen(nurNamen) { }
    // Der Teil des Pfads, nach dem die Tabelle sucht.
    QStringView Schlüssel(QStringView pfad) const;
    // Baut die Tabelle für den Index, wenn sie fehlt oder der Index seither
    // eine andere Anzahl, andere Grenzen oder eine neue Reihenfolge hat. false: kein Speicher dafür.
    bool Bereitstellen(const IndexZustand& x);
    // Wie Bereitstellen, aber erst, wenn es sich lohnt: die ersten Prüfungen
    // nach dem Verwerfen gehen Eintrag für Eintrag schneller, als der Bau
    // kostet. false: (noch) ohne Tabelle prüfen.
    bool Nutzen(const IndexZustand& x);
    // Die Nummern der Einträge mit genau diesem Schlüssel, aufsteigend;
    // gefunden ruft sie der Reihe nach auf, bis es true antwortet.
    bool Finden(const IndexZustand& x, QStringView schlüssel, const std::function<bool(qint32)>& gefunden) const;
    void Verwerfen();

private:
    bool nurNamen;
    // Je Platz die oberen 32 Bit des Streuwerts und die Nummer des ersten
    // Eintrags mit dem Schlüssel; 0 = frei. weiter: je Eintrag der nächste
    // mit demselben Schlüssel, 0 nach dem letzten.
    std::vector<quint64> plätze;
    std::vector<qint32> weiter;
    qint32 anzahl = -1;
    qsizetype pfadGrenze = -1;
    qsizetype eintragGrenze = -1;
    quint64 reihenfolge = 0; // ReihenfolgeStand beim Bau
    qint32 ohneTabelle = 0; // Prüfungen, seit sie verworfen wurde
};

// Die vorgemerkten Dateien eines Durchgangs: Pfade und gelesene Einträge
// parallel ab 1, in der Reihenfolge, in der sie angenommen wurden. Das
// Übernehmen gibt die Felder frei, lässt aber die Anzahl stehen; jeder
// Durchgang beginnt deshalb mit HinzufügenVorbereiten.
// indexPfade lebt von der ersten Prüfung auf Doppelte bis zum Übernehmen
// oder dem Beginn des nächsten Durchgangs: so prüft sie nie gegen einen
// älteren Index als den, der gerade gilt. nummern führt die Nummern der
// vorgemerkten Pfade für dieselbe Prüfung; nachgetragen wird erst, wenn sie
// fragt (bis nummernBis).
// Für den Test nach dem Ort (derselbe Ort unter einem anderen Pfad) dazu:
// die Einträge nach Dateinamen, die Orte der Einträge, deren Namen der
// Durchgang schon angesehen hat (jeder Eintrag höchstens einmal; mit
// alleOrte die aller Einträge), und die Orte der vorgemerkten Dateien.
// orteStand: Anzahl und Reihenfolge des Index, für die indexOrte gilt.
struct VorgemerkteDateien {
    Feld<QString> pfade;
    Feld<IndexEintrag> einträge;
    qint32 anzahl = 0;
    IndexPfadTabelle indexPfade;
    QMultiHash<QString, qint32> nummern;
    qint32 nummernBis = 0;
    IndexPfadTabelle indexNamen { true };
    QSet<QString> namenAngesehen;
    QMultiHash<Ort, qint32> indexOrte;
    bool alleOrte = false;
    std::pair<qint32, quint64> orteStand { -1, 0 };
    QMultiHash<Ort, qint32> orte;
};

// Der CD-Daten-Dialog, der vor dem Hinzufügen einer Audio-CD erscheint.
// Antwort false = der Benutzer hat abgebrochen; ohne Dialog gilt er als bestätigt.
using CDDatenDialog = std::function<bool(const QString& ordner)>;

// Darf pfad so als Pfad stehen? Linux erlaubt jedes Zeichen außer "/" und
// NUL, gleich welcher Schrift. Abgewiesen werden nur doppelte Trenner,
// Steuerzeichen außer Rückschritt, Tab, LF und CR, und * ? " < > |, die in
// Texten Namen begrenzen (Anführungen, Auszeichnungen, Listen).
bool PfadZulässig(QStringView pfad);

void HinzufügenVorbereiten(Programm& p);

// Prüft die Datei und merkt sie mit ihrem gelesenen Eintrag vor. doppelte 1:
// nicht, wenn der Index oder dieser Durchgang sie schon hat (derselbe Ort,
// auch unter einem anderen Pfad, auf demselben Medium);
// typ 1: nur verwaltete Dateitypen. Antwort -1 = vorgemerkt, 0 = nicht.
qint16 DateienZumIndexHinzufügen(Programm& p, const QString& pfad, qint16 doppelte, qint16 typ);

// Hängt die vorgemerkten Einträge an den Index an (IndexGeändert, wenn es
// welche gab) und gibt die Felder frei.
void DateiListeHinzuBeenden(Programm& p);

// Die Ergebnisliste nach einem Durchgang mit hinzugefügt neuen Einträgen: mit
// liste kommen sie ans Ende (leerer Suchtext) oder die Suche läuft neu; mit
// markieren werden sie gewählt. Danach Anzahl und Auswahl neu.
void ListeNachführen(Programm& p, bool liste, bool markieren, qint32 hinzugefügt);

// Was ein Hinzufügen-Durchgang außer dem Hinzufügen tut.
struct HinzufügenSchalter {
    bool statusMeldung = false;     // am Ende die Zahl in der Statuszeile
    bool unterordner = false;       // Unterordner mit durchsuchen (nur Ordner)
    bool listeNachführen = false;   // die Ergebnisliste nachführen
    bool markieren = false;         // die neuen Zeilen wählen (nur mit listeNachführen)
    bool fortschrittLassen = false; // das Fortschrittsfenster offen lassen (nur Ordner)
};

// Durchsucht den Ordner (er bekommt ein "/" am Ende) und fügt jede verwaltete
// Datei hinzu, die der Index noch nicht hat. zielordner nicht leer: jede Datei
// wird zuerst dorthin verschoben, mit ihren Unterordnern. nichtBei nicht leer:
// Dateien, deren Name es enthält, bleiben weg. zielordnerErlaubt (nur mit
// zielordner): wird vor dem ersten Verschieben einmal gefragt; false heißt,
// der Durchgang fügt jede Datei dort hinzu, wo sie liegt.
// Antwort -1 = zu Ende gelaufen (auch nach der Meldung über einen fehlenden
// Ordner oder einem abgebrochenen CD-Dialog), 0 = abgebrochen.
qint16 EinfachOrdnerHinzufügen(Programm& p, QString& ordner, const HinzufügenSchalter& schalter,
    const QString& zielordner = {}, const QString& nichtBei = {},
    const std::function<bool()>& zielordnerErlaubt = {});

// Fügt die Dateien (ab 1) hinzu. Antwort -1 = zu Ende gelaufen, 0 = abgebrochen.
qint16 EinfachDateiHinzufügen(Programm& p, const Feld<QString>& pfade, const HinzufügenSchalter& schalter);
