#pragma once
// Die Sperre des Ordners der Indexdatei: wer die Indexdatei ersetzt (das
// Speichern, das Wiederherstellen aus einer Zwischendatei beim Laden und aus
// einer Sicherungskopie), hält sie von seiner letzten Prüfung bis nach dem
// Umbenennen, mit flock auf den
// Ordner, nicht auf die Datei, die jedes Ersetzen neu anlegt. Gewartet wird,
// ohne zu blockieren: die Ereignisse laufen weiter, und ein Fenster sagt,
// worauf. Gehalten wird sie nie, solange ein Fenster auf den Benutzer wartet.
// Das Aufräumen der Kopien ersetzter Fassungen nimmt sie nicht hierüber: nur
// zum Löschen, kurz und ohne zu warten (ErsetzteFassungenPflegen).
#include <QString>

#include <chrono>

class Programm;

// Wie lange höchstens auf die Sperre gewartet wird. Wer sie hält, prüft,
// kopiert höchstens eine Fassung und benennt um; länger hält sie nur ein
// Programm, das hängt.
inline constexpr std::chrono::milliseconds indexOrdnerSperreWarten { 10000 };
// Für Tests: wie lange höchstens gewartet wird; 0 stellt
// indexOrdnerSperreWarten wieder her.
void IndexOrdnerSperreWartenSetzen(std::chrono::milliseconds warten);

enum class OrdnerSperrAusgang {
    Gesperrt,
    // Der Ordner ist nur als Ort offen (man darf ihn beschreiben, nicht
    // lesen), oder sein Dateisystem kennt keine Sperren: es geht ohne sie
    // weiter, das steht im Protokoll.
    OhneSperre,
    // Ein anderes Programm hielt sie die ganze Frist.
    Belegt,
};

class IndexOrdnerSperre;

// Nimmt die Sperre auf dem offenen Ordner ordner der Indexdatei pfad.
// Solange ein anderes Programm sie hält, zeigt ein Fenster, dass die Datei
// gerade woanders gespeichert wird und vorgang ("Das Speichern") darauf
// wartet; die Ereignisse laufen derweil (UiPort::EreignisseAbwarten).
// prozedur nennt den Rufer im Protokoll. Was bei Belegt zu sagen ist, sagt
// der Rufer, sobald er nichts mehr hält.
OrdnerSperrAusgang IndexOrdnerSperren(Programm& p, int ordner, const QString& pfad, const QString& vorgang,
    const QString& prozedur, IndexOrdnerSperre& sperre);

// Eine gehaltene Sperre; sie geht mit lösen() oder dem Objekt. Der
// Deskriptor des Ordners gehört dem Rufer und muss sie überleben.
class IndexOrdnerSperre {
public:
    IndexOrdnerSperre() = default;
    ~IndexOrdnerSperre() { lösen(); }
    IndexOrdnerSperre(const IndexOrdnerSperre&) = delete;
    IndexOrdnerSperre& operator=(const IndexOrdnerSperre&) = delete;

    void lösen();
    bool gehalten() const { return fd_ >= 0; }

private:
    friend OrdnerSperrAusgang IndexOrdnerSperren(
        Programm&, int, const QString&, const QString&, const QString&, IndexOrdnerSperre&);
    int fd_ = -1;
};

// Eine Dauer für ein Fenster: "eine Sekunde", "10 Sekunden" (aufgerundet).
QString SekundenText(std::chrono::milliseconds dauer);

// Was ein Vorgang sagt, der die Sperre nicht bekam: "Die Indexdatei '…' wird
// gerade von einem anderen Programm gespeichert"; der Rufer sagt, was darum
// unterblieb.
QString IndexOrdnerBelegtText(const QString& pfad);
