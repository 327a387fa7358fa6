#pragma once
// Das Feldvokabular: der eine Leser der Werte eines Eintrags nach Feldnamen.
// Anzeige, Suche, Sortierung, Export und Dateinamen-Muster lesen alle hier.
#include "common/Hilfen.h"

#include <QString>
#include <QStringView>

#include <optional>

class Programm;
struct IndexEintrag;

// Wertform
inline constexpr int Sortierform = 0;
inline constexpr int Anzeigeform = 1;

// Wertart
inline constexpr int WertartText = 0;
inline constexpr int WertartZahl = 1;
inline constexpr int WertartHinzufügeDatum = 2;
inline constexpr int WertartAbspielDatum = 3;
inline constexpr int WertartDauer = 4;

// Die Felder des Vokabulars; Muster steht für jeden Namen, der mit "%" beginnt.
enum class Feldcode {
    Unbekannt, Standardsuche, Nummer, Pfad, Dateiname, PfadDateiname, DateiEndung,
    Interpret, InterpretV2, Titel, TitelV2, Album, AlbumV2, Kommentar, KommentarV2,
    Jahr, JahrV2, Track, TrackV2, Genre, GenreV2,
    Größe, Bitrate, Frequenz, Dauer, Frames, Wechselmedium, HinzufügeDatum, AbspielDatum,
    AbspielHäufigkeit, BenutzerDaten, Qualität, V2Version, V2Größe, Benutzerdefiniert, Muster,
};

// Der Name genau so, wie er in der Tabelle steht (Groß- und Kleinschreibung zählt).
Feldcode FeldcodeErmitteln(const QString& feldName);

// fallback: nur 1 schaltet den Rückgriff auf das andere Tag ein.
bool IndexFeldZurückgeben(const Programm& p, qint32 eintrag, const QString& feldName, int form, int fallback,
                          QString& wert, int& wertart);
// Dasselbe mit einem schon ermittelten Feldcode (die Suche ermittelt ihn einmal je Kriterium).
bool IndexFeldZurückgeben(const Programm& p, qint32 eintrag, Feldcode code, const QString& feldName, int form,
                          int fallback, QString& wert, int& wertart);

// Der Wert eines Tag-Felds in der Anzeigeform ohne Rückgriff als Sicht auf den
// gespeicherten Text, ohne Kopie: was IndexFeldZurückgeben dafür liefert.
// nullopt für Felder, deren Wert erst entsteht (Track, Genre, Pfadteile, Zahlen …).
std::optional<QStringView> IndexFeldAnsicht(const IndexEintrag& e, Feldcode code);

// Der Text der "(Standardsuche)": die sechs Tag-Felder und der Pfad, durch Leerzeichen
// getrennt, in puffer (dessen Speicher bleibt). false bei ungültiger Nummer.
bool StandardsucheText(const Programm& p, qint32 eintrag, QString& puffer);

// Der Feldleser für DateinamenFormatieren: jeder Platzhalter in der Sortierform mit
// SpaltenBeideTags (die Dauer in Sekunden, ein Datum als "yyyymmdd"), doch ein
// Feld, das die Liste leer zeigt, gibt ein leeres Stück, nicht die "0", mit der
// die Sortierform es füllt. "Benutzerdefiniert" ist in einem Muster leer,
// damit sich das Nutzerformat nicht selbst einsetzt.
FeldLeser IndexFeldLeser(const Programm& p);

// Das Format "##,##0" (deutsche Tausenderpunkte, 0 ergibt "0").
QString TausenderFormat(qint64 zahl);
