#pragma once
// Der Zustand der Suche: die Abfrage des Hauptfensters, die Vorschläge der
// letzten erfolglosen Suche und die Schalter des Suchfelds.
#include "platform/Feld.h"

#include <QString>

#include <functional>
#include <memory>

class SuchfeldOberfläche;
class Suchtexte;

struct SuchZustand {
    // Die Abfrage: drei parallele Felder ab 1; ohne Kriterium je ein leeres Element.
    qint32 SuchkriterienAnzahl = 0;
    Feld<QString> SuchFelder{QString()};
    Feld<QString> SuchBegriffe{QString()};
    Feld<QString> SuchOperationen{QString()};

    // Ähnliche Wörter nach einer Suche ohne Treffer; ohne Vorschlag ein leeres Element.
    Feld<QString> Suchvorschläge{QString()};
    qint32 SuchvorschlägeAnzahl = 0;

    // Die Treffer der letzten Mehrfachsuche (ab 1): je Treffer die
    // Eintragsnummer und die Zeile (ab 1) der Abfrage, die ihn fand. Abfrage
    // für Abfrage, darin nach Eintragsnummer: die Zeilen steigen nie.
    qint32 MehrfachTrefferAnzahl = 0;
    Feld<qint32> MehrfachTreffer;
    Feld<qint32> MehrfachTrefferZeile;

    // Schalter des Suchfelds.
    bool SucheÄnderungGesperrt = false;   // das Programm ändert selbst Text oder Liste
    bool SucheSofort = false;
    bool AutoCompleteErlaubt = false;     // erst das Laden einer Indexdatei erlaubt es
    bool AutoCompleteUnterdrücken = false; // nach Rücktaste/Entf die nächste Ergänzung auslassen

    // Die gefalteten Texte der Einträge für den Vortest, beim ersten Suchen
    // angelegt; sie folgen dem Index selbst (search/Suchtexte.h).
    std::shared_ptr<Suchtexte> suchtexte;

    // Hält den verzögerten Suchlauf des Hauptfensters an (tmrListe); jede Suche
    // ruft es zuerst, damit ein wartender Lauf danach nicht mehr feuert.
    std::function<void()> SuchTimerStoppen;

    // Was das Hauptfenster vom Suchfeld zeigt: der Text von txtSongname und ob
    // cboSuche bedienbar ist. Ohne Fenster: leer und nicht bedienbar.
    std::function<QString()> SuchtextLesen;
    std::function<bool()> SuchfeldAktiv;
    // Das Suchfeld des Hauptfensters; ohne Fenster nullptr (dann sucht
    // ListeAktualisieren mit der gespeicherten Abfrage).
    SuchfeldOberfläche* oberfläche = nullptr;
};
