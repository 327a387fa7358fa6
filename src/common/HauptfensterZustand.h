#pragma once
// Der Zustand des Hauptfensters, den andere Teile lesen: die Auswahl der
// Ergebnisliste, die Wahl des Beenden-Dialogs, der Abbruch des Fortschritts.
#include "platform/Feld.h"

#include <QString>

struct HauptfensterZustand {
    // Die Auswahl (ab 1): Eintragsnummern und Listenpositionen; ohne Auswahl ein Element 0.
    Feld<qint32> AuswahlEinträge{0};
    Feld<qint32> AuswahlPositionen{0};
    qint32 AuswahlAnzahl = 0;

    // "1", wenn das Beenden ausdrücklich gewählt wurde ("Ende"), "0" sobald es
    // durchgeht, sonst leer.
    QString Tag;
    // Ein Schließen kam, während der Index gespeichert oder geladen wurde
    // oder ein anderer Befehl lief: es kommt danach wieder.
    bool SchließenWartet = false;
    // Der Desktop meldet ab, und sein Speichern steht noch aus: das Schließen
    // nimmt es, auch wenn es auf einen Befehl wartet; lief gerade ein
    // Speichern oder Laden, beim nächsten Versuch.
    bool AbmeldenSpeichertNoch = false;
    // Die Antwort des Beenden-Dialogs: 0 abbrechen, 1 minimieren, 2 beenden, 3 Tray.
    qint16 BeendenWahl = 0;
    // Der Abbrechen-Knopf des Fortschrittsfensters wurde gedrückt.
    bool VorgangAbbrechen = false;
    // Umschalt oder Strg bei der letzten Taste in der Ergebnisliste: das
    // Abspielen leert zuerst die Playliste des Players.
    bool PlaylisteLeeren = false;

    // Schalter der Suche, die der Start setzt; ihr
    // Teilsystem übernimmt sie, sobald es sie gibt.
    bool AuswahlBeibehalten = false;
    bool SuchtextSperre = false;
};
