#pragma once
// Der eine Weg, auf dem eine Mediendatei ganz neu geschrieben wird: einmal
// ganz gelesen, der neue Inhalt aus diesen Bytes vollständig unter pfad +
// "-neu", dann auf die Platte gebracht und über das Original umbenannt, aber
// nur, wenn der Pfad noch die Datei nennt, die gelesen wurde. Bis zum
// Umbenennen bleibt das Original Byte für Byte, wie es war.
#include "platform/System.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

class LeseDatei;

// Der Name der Zwischendatei zu pfad.
QString NeuPfad(const QString& pfad);

// Die Meldungen der Tag-Schreiber, wenn ein Tag nicht gespeichert werden
// konnte; tag ist "ID3v1", "ID3v2" oder "Lyrics". Zugriffsfehler (55, 67 bis
// 70, 75) bekommen den Hinweis zu gesperrten Dateien.
QString TagSpeicherFehlerMeldung(const QString& tag, const QString& pfad, const Fehler& f, const QString& hinweis);
QString TagDateiFehltMeldung(const QString& tag, const QString& pfad);

// Woran sich zeigt, dass ein Pfad noch die Datei nennt, die gelesen wurde:
// dieselbe Datei (Gerät und Inode), dieselbe Länge, dieselbe Änderungs- und
// Statuszeit auf die Nanosekunde. Die Statuszeit verrät auch ein Programm,
// das nach seinem Schreiben die alte Änderungszeit zurücksetzt.
struct DateiKennung {
    quint64 gerät = 0;
    quint64 inode = 0;
    qint64 länge = -1;
    qint64 geändertSekunden = 0;
    qint64 geändertNanosekunden = 0;
    qint64 statusSekunden = 0;
    qint64 statusNanosekunden = 0;
    bool operator==(const DateiKennung&) const = default;
};

// Eine Datei, ganz gelesen, und ihre Kennung von unmittelbar vor dem Lesen:
// ändert ein anderes Programm sie währenddessen, passt die Kennung nicht mehr.
struct GanzeDatei {
    QByteArray bytes;
    DateiKennung kennung;
    // Art, Größe und Änderungszeit, wie sie ein Leser des Eintrags braucht.
    DateiStand stand() const;
};

// Die Kennung der Datei, die der Pfad jetzt nennt (einem Verweis gefolgt);
// nullopt, wenn er keine nennt.
std::optional<DateiKennung> DateiKennungLesen(const QString& pfad);

// Liest die Datei ganz, über das schon Geöffnete (kein zweiter Weg über den
// Pfad) bzw. über ein Öffnen des Pfads. nullopt mit fehler, wenn sie sich
// nicht öffnen lässt, keine gewöhnliche Datei ist oder das Lesen scheitert.
std::optional<GanzeDatei> DateiGanzLesen(const LeseDatei& datei, Fehler& fehler);
std::optional<GanzeDatei> DateiGanzLesen(const QString& pfad, Fehler& fehler);

// An welchem Schritt DateiSicherErsetzen gescheitert ist. Geändert: der Pfad
// nennt nicht mehr die Datei, die gelesen wurde.
enum class SicherSchreibenSchritt { Keiner, Schreiben, Geändert, Ersetzen };

struct SicherSchreibenErgebnis {
    Fehler fehler;
    SicherSchreibenSchritt schritt = SicherSchreibenSchritt::Keiner;
    explicit operator bool() const { return schritt == SicherSchreibenSchritt::Keiner; }
};

// Für den Test eines anderen Programms, das die Datei zwischen dem Lesen und
// dem Umbenennen speichert: wird gerufen, wenn die Zwischendatei fertig ist,
// unmittelbar vor der Prüfung.
using ErsetzenHalt = std::function<void()>;

// Ersetzt den Inhalt von pfad durch inhalt, der aus der Datei mit der Kennung
// gelesen entstand. Eine alte Zwischendatei wird vorher entfernt; die neue
// bekommt die Zugriffsrechte des Originals. Nennt der Pfad vor dem Umbenennen
// nicht mehr die gelesene Datei, wird nichts ersetzt (Geändert). Bei jedem
// Fehler wird die eigene Zwischendatei wieder entfernt.
SicherSchreibenErgebnis DateiSicherErsetzen(
    const QString& pfad, QByteArrayView inhalt, const DateiKennung& gelesen, const ErsetzenHalt& halt = {});
