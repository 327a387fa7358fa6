#pragma once
// Das Aufräumen des Index: die Suche nach doppelten oder unnötigen Einträgen
// unter den gewählten, die Aktionen, die der Benutzer je Eintrag wählt, und
// ihr Ausführen in einem Durchgang.
#include "platform/Feld.h"

#include <QString>
#include <QStringList>

class Programm;

// Die Aktion eines Eintrags; der Wert ist die Zeile der Aktionslisten.
enum class VerwaltungsAktion : qint16 { Keine = 0, Löschen = 1, Papierkorb = 2, Entfernen = 3, Ersetzen = 4 };

// Die Endung der leeren Datei, die eine ersetzte Datei vertritt.
inline const QString ErsatzEndung = QStringLiteral("inanderemordner");

// Der Zustand einer Aufräum-Sitzung: jede Suche baut ihn neu.
struct VerwaltungZustand {
    qint32 VerwaltungSuchmethode = -1;
    // Je Ergebniszeile (ab 1) der erste und der zweite Eintrag; -1 bei Einzelzeilen.
    Feld<qint32> VerwaltungDatei1;
    Feld<qint32> VerwaltungDatei2;
    // Je Eintragsnummer die gewählte Aktion.
    Feld<qint16> VerwaltungAktion;
    // Die gewählten Zeilen (ab 1) in Listenreihenfolge.
    Feld<qint32> VerwaltungGewählt;
    // Die Texte der Ergebniszeilen, in derselben Reihenfolge.
    QStringList zeilen;
    qint32 ZeilenAnzahl() const { return qint32(zeilen.size()); }
};

// Die zehn Suchmethoden, wie die Auswahlliste sie zeigt.
QStringList Suchmethoden();
// Ob die Methode Paare liefert (0 bis 4) oder einzelne Dateien (5 bis 9).
bool PaarMethode(qint32 methode);

// Leert den Zustand für eine Sitzung ohne Suche (Methode -1): keine Zeilen,
// alle Aktionen 0.
void VerwaltungZurücksetzen(Programm& p, VerwaltungZustand& v);

// Sucht mit der Methode (0..9) unter den gewählten Einträgen und füllt den
// Zustand; jede andere Methode sucht nicht. Alle gewählten Aktionen gehen
// verloren. Ein Abbruch im Fortschrittsfenster behält die bis dahin
// gefundenen Zeilen.
void WähleMehrfache(Programm& p, VerwaltungZustand& v, qint32 methode);

// Setzt die Aktion für den ersten (zweite = false) oder zweiten Eintrag jeder
// gewählten Zeile.
void AktionSetzen(VerwaltungZustand& v, bool zweite, qint16 aktion);
// Wie viele Einträge eine Aktion über 0 tragen.
qint32 OffeneAktionen(const VerwaltungZustand& v);

// Die Frage vor dem Ausführen, mit den Anzahlen je Aktion; leer, wenn keine
// Aktion gewählt ist.
QString AktionenFrage(const VerwaltungZustand& v);

// Führt die gewählten Aktionen aus (nach der Frage, die der Aufrufer stellt):
// löschen, in den Papierkorb, ersetzen, dann alle Einträge entfernen, deren
// Datei ging oder die nur aus dem Index sollten.
void AktionenAusführen(Programm& p, VerwaltungZustand& v);

// Die Einträge der gewählten Zeilen: der erste (zweite = false) oder zweite
// jeder Zeile, in Zeilenreihenfolge; mitZweitem hängt je Zeile den zweiten an.
Feld<qint32> GewählteZeilenEinträge(const VerwaltungZustand& v, bool zweite, bool mitZweitem = false);
