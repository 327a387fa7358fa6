#pragma once
// Laden der Indexdatei: StandardDateiLaden lädt die Datei der Einstellung
// Dateiname und bringt das Hauptfenster auf den neuen Stand; DateiLaden tut
// die Arbeit (Warten auf ein unfertiges Speichern, Anlegen einer fehlenden
// Datei, Kopfzeile, Zeilen, eingebaute Dateitypen, fehlende Datei-Informationen).
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "events/EreignisEintrag.h"
#include "formats/Medien.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

struct stat;

class Programm;
enum class NichtVerfügbarAntwort : qint16; // index/Wechselmedien.h

// Was Laden und Speichern im Hauptfenster berühren. Das Hauptfenster setzt es
// um; ohne Fenster (nullptr) bleibt es bei der Arbeit im Kern.
class IndexFenster {
public:
    virtual ~IndexFenster() = default;
    // Die Beschriftung lblIndexDatei und ob der Bereich "Aktionen wählen" (fraLinks2) bedienbar ist.
    virtual void IndexDateiAnzeigen(const QString& beschriftung, bool aktionenAn) = 0;
    // Leert die Ergebnisliste und nimmt die (nun leere) Auswahl neu auf.
    virtual void ErgebnislisteLeeren() = 0;
    virtual void SucheErweitertAusblenden() = 0;
    // Lässt die aktuelle Suche neu laufen und baut die Ergebnisliste neu.
    virtual void ListeAktualisieren() = 0;
    // Entfernt alle Spalten der Ergebnisliste und baut sie aus Spaltenlayout neu.
    virtual void SpaltenAnpassen() = 0;
    // Gleicht die Spalten, wie sie zu sehen sind, an Spaltenlayout an: jede, die
    // gezeigt bleibt, behält Breite und Platz, neue kommen ans Ende, abgewählte
    // fallen weg. Ein Fenster ohne Spalten hat nichts anzugleichen.
    virtual void SpaltenAngleichen() {}
    // Nimmt Spalten, Spaltentitel und Gitter der Ergebnisliste in die Index-Optionen.
    virtual void SpaltenSpeichern() = 0;
    // Zeigt den Hinweis "Fremde Indexdatei geladen" mit dem Namen des Eigentümers
    // modal; Antwort: ob "Nachricht erneut zeigen" angehakt blieb.
    virtual bool FremderIndexHinweisZeigen(const QString& eigentümer) = 0;
};

// Der Medienleser für das Laden und Hinzufügen: Maske, Kommentar-Zeilenumbrüche
// (0 = entfernen) und die Schalter "1"/"0" für Größe und Medium; die Umgebung
// kommt jedes Mal frisch aus dem Programm, Medium und Track-Dateien einer
// Audio-CD aus den Wechselmedien.
MedienInfosLeser MedienLeserFürIndex(Programm& p);
// Die Umgebung, mit der MedienLeserFürIndex liest: Medium-Kennung über das
// Laufwerk der Datei, Dateien und CD-Titel über DateiOderTrackExistiert.
MedienLeseUmgebung MedienUmgebungFürIndex(Programm& p);

// Was zur offenen Indexdatei gehört außer den Einträgen, und die Anschlüsse an
// Fenster und Medienleser. Die Einstellungen liest das Laden aus dem Programm.
struct IndexDateiAnbindung {
    IndexDateiAnbindung(IndexOptionen& optionen, EreignisZustand& ereignisse, IndexFenster* fenster = nullptr)
        : optionen(optionen), ereignisse(ereignisse), fenster(fenster)
    {
    }

    IndexOptionen& optionen;
    EreignisZustand& ereignisse;
    IndexFenster* fenster = nullptr;

    // Der Medienleser; solange er fehlt, liest das Laden keine Datei-Informationen nach.
    MedienInfosLeser MedienInfosLesen;
    // Verfügbarkeit eines Eintrags. Ohne: Weiter.
    std::function<NichtVerfügbarAntwort(qint32 eintrag)> DateiNichtVerfügbarPrüfen;
    // Vor einer Arbeit über viele Einträge: "alle überspringen" zurücknehmen.
    std::function<void()> NichtVerfügbarAlleÜberspringenLöschen;
    // Vor dem Laden einer Indexdatei: belegt sie für dieses Programm (nurPrüfen:
    // fragt nur, ob ein anderes laufendes Programm sie hält). false: ein anderes
    // hält sie; es wurde gebeten, sich zu zeigen, oder eine Meldung sagte,
    // warum sie hier nicht geöffnet wird. Ohne: jede Datei ist frei.
    std::function<bool(const QString& pfad, bool nurPrüfen)> IndexDateiBelegen;
    // Nach jedem Ladeversuch: der laufende Titel darf im neuen Index wieder zählen.
    std::function<void()> PlayerTitelGezähltLöschen;

    // So lange wartet das Laden, bis ein unfertiges Speichern seine Zwischendatei
    // umbenennt oder entfernt: eine, die es gesperrt hält, oder die "~"-Datei
    // früherer Fassungen, die keine Sperre kennt.
    int temporärWartezeitMs = 5000;

    // Laden und Speichern verteilen die Arbeit in Blöcken auf mehrere Threads:
    // so viele Bytes der Datei bzw. Einträge je Block.
    qsizetype ladeBlockBytes = 1 << 20;
    qint32 speicherBlockEinträge = 1024;
};

// Solange es besteht, wird der Index geladen (IndexWirdGeladen): Befehle,
// Takt, Statistik, Erinnerungen und Ablegen warten, ein Speichern
// unterbleibt, ein Schließen kommt danach wieder. Eines in einem anderen (das
// Wiederherstellen einer Sicherungskopie lädt an seinem Ende) endet nicht
// vor dem äußeren.
class WährendDesLadens {
public:
    explicit WährendDesLadens(IndexZustand& index) : index_(index), vorher_(index.IndexWirdGeladen)
    {
        index_.IndexWirdGeladen = true;
    }
    ~WährendDesLadens() { index_.IndexWirdGeladen = vorher_; }
    WährendDesLadens(const WährendDesLadens&) = delete;
    WährendDesLadens& operator=(const WährendDesLadens&) = delete;

private:
    IndexZustand& index_;
    const bool vorher_;
};

// Lädt die Datei der Einstellung Dateiname (leer: "tabulon.kdx" im
// Programmordner) und bringt das Hauptfenster auf den Stand. true, wenn danach
// eine Indexdatei geladen ist (IndexGeladen). Vom Beginn bis die Liste neu
// steht, gilt der Index als beschäftigt (WährendDesLadens); der Hinweis auf
// eine fremde Indexdatei kommt danach, über dem fertigen Index.
bool StandardDateiLaden(Programm& p, IndexDateiAnbindung& a, bool sofortErstellen);
// Die Datei, die StandardDateiLaden lädt: die Einstellung Dateiname; eine
// leere wird vorher "tabulon.kdx" im Datenordner, eine ohne ganzen Pfad der
// ganze Pfad vom Datenordner aus.
const QString& StandardDateiname(Programm& p);

// Lädt die Datei pfad; der Index gilt derweil als beschäftigt
// (WährendDesLadens). fortschrittBehalten: das Fortschrittsfenster bleibt für
// den Aufrufer offen. sofortErstellen: eine fehlende Datei wird ohne Ordnertest
// und ohne Suche nach Sicherungskopien angelegt. true = geladen. Einem
// Verweis unter pfad folgt es nur, wo ihm auch das Speichern folgt
// (IndexOrt.h); sonst lädt es nichts und sagt es.
bool DateiLaden(Programm& p, IndexDateiAnbindung& a, const QString& pfad, bool fortschrittBehalten,
                bool sofortErstellen);

// Letzte Änderung einer lesbaren Datei als Ortszeit in ganzen Sekunden.
std::optional<QDateTime> DateiZeitLesen(const QString& pfad);

// Die Fassung der Indexdatei pfad nach fstat oder stat über sie.
IndexDateiFassung IndexDateiFassungAus(const QString& pfad, const struct stat& stand);
