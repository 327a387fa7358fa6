#pragma once
// Der Programmzustand: ein Objekt, das die Zustände der Teilsysteme, die
// Oberflächen-Schnittstelle, die Uhr und die Systemdienste hält. Das Programm
// baut eines; jeder Test baut sein eigenes.
#include "events/EreignisEintrag.h"
#include "index/Dateisuche.h"
#include "index/Hinzufuegen.h"
#include "index/IndexEintrag.h"
#include "index/IndexOptionen.h"
#include "index/Importe.h"
#include "index/Konstanten.h"
#include "index/Protokoll.h"
#include "index/Wechselmedien.h"
#include "mainwindow/DateiSymbole.h"
#include "mainwindow/HauptfensterZustand.h"
#include "platform/Shell.h"
#include "platform/UiPort.h"
#include "platform/Uhr.h"
#include "search/Ergebnisliste.h"
#include "search/SuchZustand.h"
#include "settings/Einstellungen.h"
#include "tageditor/TagEditorZustand.h"

#include <QString>

struct AnwendungsInfo {
    QString titel = QStringLiteral(TABULON_TITEL);
    int major = TABULON_VERSION_MAJOR;
    int minor = TABULON_VERSION_MINOR;
    int revision = TABULON_VERSION_REVISION;
    QString parameter;  // die Befehlszeile als ein Text
};

// Der Datenordner des Benutzers: xdgDataHome + "/tabulon", wenn es ein
// absoluter Pfad ist, sonst home + "/.local/share/tabulon".
QString BenutzerDatenOrdner(const QString& xdgDataHome, const QString& home);
// Derselbe aus $XDG_DATA_HOME und $HOME.
QString BenutzerDatenOrdner();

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
    // Was mit dem Programm kommt (Hilfeseiten), ohne "/" am Ende.
    QString programmOrdner;
    // Was das Programm für den Benutzer schreibt (die Standard-Indexdatei, das
    // Protokoll, CD-Dateien), liegt im Datenordner des Benutzers, gleich ob der
    // Programmordner beschreibbar ist: so löscht kein Neubau und keine neue
    // Installation die Sammlung. Das Programm setzt BenutzerDatenOrdner();
    // ein Test lässt ihn im Programmordner oder setzt einen eigenen.
    QString datenOrdner;
    // Der Datenordner, beim ersten Bedarf angelegt (nur für den Benutzer, 0700).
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
    DateiExistiertWahl VerschiebenWahl {}; // 0: noch nicht gefragt
    ImportZustand importe;           // Arbeitsliste und Prüfliste der Importe
};
