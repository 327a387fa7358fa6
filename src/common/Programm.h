#pragma once
// Der Programmzustand: ein Objekt, das die Zustände der Teilsysteme, die
// Oberflächen-Schnittstelle, die Uhr und die Systemdienste hält. Das Programm
// baut eines; jeder Test baut sein eigenes.
//
// Die Zustände sind hier nur genannt, damit das Einbinden wenig kostet: wer
// einen Zustand benutzt, bindet dessen Kopfdatei ein. Gebaut wird das Objekt
// in app/ProgrammAufbau.cpp, wo alle Zustände bekannt sind.
#include <QString>

#include <functional>
#include <memory>

class UiPort;
class Uhr;
class ShellDienst;
class ErgebnisListe;
struct IndexZustand;
struct IndexOptionen;
struct EreignisZustand;
struct Konstanten;
struct ProtokollZustand;
struct EinstellungenZustand;
struct TagEditorZustand;
struct HauptfensterZustand;
struct SuchZustand;
struct DateiSymbolZustand;
struct WechselmedienZustand;
struct GefundeneDateien;
struct VorgemerkteDateien;
struct ImportZustand;

struct AnwendungsInfo {
    QString titel = QStringLiteral(TABULON_TITEL);
    int major = TABULON_VERSION_MAJOR;
    int minor = TABULON_VERSION_MINOR;
    int revision = TABULON_VERSION_REVISION;
    QString parameter;  // die Befehlszeile als ein Text
};

class Programm {
    // Die Zustände selbst; die Verweise darunter sind ihre Namen. Sie stehen
    // zuerst, weil sie vor den Verweisen entstehen müssen.
    struct Zustände;
    std::unique_ptr<Zustände> zustände_;

public:
    Programm(UiPort& ui, Uhr& uhr, ShellDienst& shell, QString programmOrdner);
    ~Programm();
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

    IndexZustand& index;
    IndexOptionen& indexOptionen;     // die "#OPT:"-Zeilen der offenen Indexdatei
    EreignisZustand& ereignisse;      // ihre "#TERMIN:"-Zeilen
    Konstanten& konstanten;
    ProtokollZustand& protokoll;
    EinstellungenZustand& einstellungen;
    TagEditorZustand& tagEditor;      // die Arbeitskopie des Tag-Editors
    HauptfensterZustand& hauptfenster;
    SuchZustand& suche;               // Abfrage, Vorschläge und Schalter des Suchfelds
    ErgebnisListe& ergebnisliste;     // Zeilen, Spalten und Auswahl von lstSongs
    DateiSymbolZustand& symbole;      // Symbole je Dateiendung
    WechselmedienZustand& wechselmedien;  // Laufwerke, Medienkennungen, Warte-Dialog
    GefundeneDateien& gefundeneDateien;      // was die letzte Ordnersuche fand
    VorgemerkteDateien& vorgemerkteDateien;  // der laufende Durchgang des Hinzufügens
    // Vor dem Hinzufügen einer Audio-CD (der Ordner der CD); leer = bestätigt.
    std::function<bool(const QString& ordner)> CDDatenDialogZeigen;
    // Die letzte Antwort auf "Datei existiert bereits" (1 Umbenennen, 2 Ersetzen,
    // 3 Abbrechen, 4 Überspringen); der Text-Dialog der Termine legt seine hier ab.
    qint16 VerschiebenWahl = 0;
    ImportZustand& importe;           // Arbeitsliste und Prüfliste der Importe
};
