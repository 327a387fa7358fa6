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
class Zufallsquelle;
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
struct CDZustand;
struct PlayerZustand;
// Die Antwort auf "Datei existiert bereits" (platform/UiPort.h).
enum class DateiExistiertWahl : qint16;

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
    // Nie null; ein Test setzt einen gesäten (platform/Zufallsquelle.h).
    Zufallsquelle* zufall;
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
    // Die Kennung des Mediums, das eine Datei trägt (leer auf festen
    // Laufwerken). Die Verwaltung der Wechselmedien trägt sich hier ein, damit
    // auch der Medienleser darunter sie beim Neulesen auffrischt.
    std::function<QString(const QString& pfad)> MediumKennungVonPfad;
    // Vor dem Hinzufügen einer Audio-CD (der Ordner der CD); leer = bestätigt.
    std::function<bool(const QString& ordner)> CDDatenDialogZeigen;
    // Die letzte Antwort auf "Datei existiert bereits" (1 Umbenennen, 2 Ersetzen,
    // 3 Abbrechen, 4 Überspringen); der Text-Dialog der Termine legt seine hier ab.
    DateiExistiertWahl VerschiebenWahl {}; // 0: noch nicht gefragt
    ImportZustand& importe;           // Arbeitsliste und Prüfliste der Importe
    CDZustand& cd;                    // der aktuelle CD-Datensatz und der Ausgang der CDDB-Aktionen
    PlayerZustand& player;            // der Audioplayer, seine Playliste und Statistik
};
