#pragma once
// Die Auswahl der Ergebnisliste als Schnappschuss (AuswahlAnzahl,
// AuswahlEinträge, AuswahlPositionen), ihre Beschreibung und die Befehle des
// Untermenüs "Auswahl". Jeder Befehl ändert die Auswahl in einem Schritt.
#include <QList>
#include <QString>

#include <optional>

class Programm;
class ErgebnisListe;

// Die gewählten Zeilen (ab 0), aufsteigend.
QList<int> AusgewählteZeilen(const ErgebnisListe& liste);

void AuswahlErmitteln(Programm& p, const ErgebnisListe& liste);

// Was der Beschreibungsbereich zeigt.
struct AuswahlBeschreibung {
    QString überschrift;          // lblIndexdateiUntertitel1
    QString ordner;               // lblIndexDateiUntertitel2
    bool fett = false;
    bool überschriftVerweis = false;  // Verweisfarbe und Hand
    bool ordnerVerweis = false;       // Hand auf der Ordnerzeile
    bool aktionen = false;            // fraNurBeiAusgewählt sichtbar

    bool operator==(const AuswahlBeschreibung&) const = default;
};
AuswahlBeschreibung AuswahlBeschreibungErmitteln(const Programm& p);

// Die Befehle; nach jedem laufen AuswahlErmitteln und die Anzeige (auswahlAnzeigen der Liste).
void AlleAuswählen(Programm& p, ErgebnisListe& liste);
void KeineAuswählen(Programm& p, ErgebnisListe& liste);
void AuswahlUmkehren(Programm& p, ErgebnisListe& liste);
void AbHierAuswählen(Programm& p, ErgebnisListe& liste);
void BisHierAuswählen(Programm& p, ErgebnisListe& liste);
enum class GleichesFeld { Titel, Interpret, Album, Ordner };
// Ohne genau eine gewählte Datei: "Bitte wählen Sie eine Datei." und keine Änderung.
void GleicheAuswählen(Programm& p, ErgebnisListe& liste, GleichesFeld feld);
// Der Wert, nach dem "Wähle alle ..." und "Suche alles ..." vergleichen bzw. suchen.
QString GleicherWert(const Programm& p, qint32 e, GleichesFeld feld);
// Der Suchtext der Suchmenüs aus der einen gewählten Datei; ohne genau eine:
// "Bitte wählen Sie eine Datei." und nullopt.
std::optional<QString> SuchtextDerAuswahl(Programm& p, GleichesFeld feld);

// "Dateinamen kopieren": die vollen Pfade der gewählten Dateien in ihrer
// Reihenfolge, durch CR LF getrennt. Ohne Auswahl: "Bitte wählen Sie eine
// Datei." und nullopt.
std::optional<QString> DateinamenText(Programm& p);
