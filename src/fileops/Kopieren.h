#pragma once
// Die Dateien von Einträgen in einen Ordner kopieren oder verschieben: flach
// (nur der Dateiname) oder mit ihrem ganzen Ordnerpfad unter dem Ziel. Ein
// verschobener Eintrag folgt seiner Datei, ein kopierter zeigt weiter auf die
// Quelle. Dazu die Vorschläge für den Zielordner.
#include "platform/Feld.h"

#include <QString>
#include <QStringList>

class Programm;
struct EinstellungenZustand;

// Die Wahl des Kopierdialogs.
struct KopierenEingaben {
    QString ordner;                   // der Zielordner, mit "/" am Ende
    bool verschieben = false;
    bool strukturÜbernehmen = false;
    qint16 überschreiben = 0;         // 0..4, wie DateiVerschieben sie versteht
};

// Der Ordner mit "/" am Ende.
QString MitTrenner(const QString& ordner);

// Wohin eine Datei geht: mit Struktur ihr Pfad ohne das führende "/" unter
// dem Ordner (/musik/abc.mp3 nach /ziel/ ergibt /ziel/musik/abc.mp3), sonst
// nur ihr Name (/ziel/abc.mp3). ordner endet auf "/". Liegt die Datei auf einem
// Wechselmedium, ist wurzel dessen Einhängepunkt: wie ein Laufwerksbuchstabe
// fällt er weg (/media/anna/STICK/musik/abc.mp3 ergibt /ziel/musik/abc.mp3),
// auch wenn der Pfad ihn über einen Verweis erreicht.
// Der Pfad kommt bereinigt zurück: "." und ".." sind aufgelöst.
QString KopierenZiel(const QString& ordner, const QString& pfad, bool strukturÜbernehmen,
                     const QString& wurzel = {});

// Merkt sich die Wahl in KopierenOrdner, KopierenModus,
// KopierenStrukturÜbernehmen und KopierenÜberschreiben.
void KopierenEinstellungenSpeichern(EinstellungenZustand& s, const KopierenEingaben& e);

// Was ein Lauf bewirkt hat.
struct KopierenLauf {
    qint32 erledigt = 0;       // Dateien, die nun (auch) am Ziel liegen
    bool abgebrochen = false;  // "Abbrechen" im Fortschrittsfenster oder bei einer vorhandenen Datei
};

// Kopiert oder verschiebt die Dateien der Einträge (ab Element 1) der Reihe
// nach mit dem Fortschrittsfenster. Ein relativer Zielordner gilt vom Ordner
// der ersten Datei aus, für alle Dateien; hat sie keinen ganzen Pfad, bleibt
// alles mit einer Meldung. Ein Fehlschlag wird gemeldet; vor der letzten
// Datei wird gefragt, ob es weitergeht. Was schon erledigt ist, bleibt
// erledigt. Danach, auch nach "Abbrechen", zeigen die Beschreibung und
// die Ergebnisliste den neuen Stand der Einträge.
KopierenLauf DateienKopierenVerschieben(Programm& p, const Feld<qint32>& einträge, const KopierenEingaben& e);

// Die Stichwörter des Eintrags für die Vorschläge: Interpret und Album des
// vorhandenen ID3v1-Tags, sonst des ID3v2-Tags, sonst die Teile des
// Dateinamens (auch leere).
QStringList KopierenStichwörter(const Programm& p, qint32 eintrag);

// Die Ordner für den Eintrag: zuerst sein eigener, dann jeder Ordner des
// Index, der ein Stichwort enthält (Groß und klein gleich), in der Reihenfolge
// des Index und ohne Doppelte. Leer ohne gültigen Eintrag.
QStringList KopierenVorschläge(const Programm& p, qint32 eintrag);
