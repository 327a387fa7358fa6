#pragma once
// Der Programmzustand: ein Objekt, das die Zustände der Teilsysteme, die
// Oberflächen-Schnittstelle, die Uhr und die Systemdienste hält. Das Programm
// baut eines; jeder Test baut sein eigenes.
#include "events/EreignisEintrag.h"
#include "index/Dateisuche.h"
#include "index/Hinzufuegen.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "index/Importe.h"
#include "common/Konstanten.h"
#include "common/Protokoll.h"
#include "index/Wechselmedien.h"
#include "search/DateiSymbole.h"
#include "common/HauptfensterZustand.h"
#include "platform/Shell.h"
#include "platform/UiPort.h"
#include "platform/Uhr.h"
#include "search/Ergebnisliste.h"
#include "search/SuchZustand.h"
#include "common/Einstellungen.h"
#include "common/TagEditorZustand.h"

#include <QString>

struct AnwendungsInfo {
    QString titel = QStringLiteral(TABULON_TITEL);
    int major = TABULON_VERSION_MAJOR;
    int minor = TABULON_VERSION_MINOR;
    int revision = TABULON_VERSION_REVISION;
    QString parameter;  // die Befehlszeile als ein Text
};

class Programm {
public:
    Programm(UiPort& ui, Uhr& uhr, ShellDienst& shell, QString programmOrdner)
        : ui(ui), uhr(uhr), shell(shell), programmOrdner(std::move(programmOrdner)), datenOrdner(this->programmOrdner)
    {
    }
    Programm(const Programm&) = delete;
    Programm& operator=(const Programm&) = delete;

    UiPort& ui;
    Uhr& uhr;
    ShellDienst& shell;
    QString programmOrdner;  // ohne "/" am Ende
    // Wohin das Programm schreibt, wenn der Programmordner schreibgeschützt ist
    // (etwa bei einer Installation unter /usr): der Datenordner des Benutzers.
    QString datenOrdner;
    QString schreibOrdner() const;
    AnwendungsInfo anwendung;

    IndexZustand index;
    IndexOptionen indexOptionen;     // die "#OPT:"-Zeilen der offenen Indexdatei
    EreignisZustand ereignisse;      // ihre "#TERMIN:"-Zeilen
    Konstanten konstanten;
    ProtokollZustand protokoll;
    EinstellungenZustand einstellungen;
    TagEditorZustand tagEditor;      // die Arbeitskopie des Tag-Editors
    HauptfensterZustand hauptfenster;
    SuchZustand suche;               // Abfrage, Vorschläge und Schalter des Suchfelds
    ErgebnisListe ergebnisliste{*this};  // Zeilen, Spalten und Auswahl von lstSongs
    DateiSymbolZustand symbole;      // Symbole je Dateiendung
    WechselmedienZustand wechselmedien;  // Laufwerke, Medienkennungen, Warte-Dialog
    GefundeneDateien gefundeneDateien;      // was die letzte Ordnersuche fand
    VorgemerkteDateien vorgemerkteDateien;  // der laufende Durchgang des Hinzufügens
    CDDatenDialog CDDatenDialogZeigen;      // vor dem Hinzufügen einer Audio-CD; leer = bestätigt
    // Die letzte Antwort auf "Datei existiert bereits" (1 Umbenennen, 2 Ersetzen,
    // 3 Abbrechen, 4 Überspringen); der Text-Dialog der Termine legt seine hier ab.
    qint16 VerschiebenWahl = 0;
    ImportZustand importe;           // Arbeitsliste und Prüfliste der Importe
};
