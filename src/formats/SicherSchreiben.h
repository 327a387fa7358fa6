#pragma once
// Der eine Weg, auf dem eine Mediendatei ganz neu geschrieben wird: einmal
// ganz gelesen, der neue Inhalt aus diesen Bytes vollständig in eine eigene
// Zwischendatei neben der Datei, dann auf die Platte gebracht und über das
// Original umbenannt, aber nur, wenn die Datei noch genau die Bytes hält, die
// gelesen wurden. Bis zum Umbenennen bleibt das Original Byte für Byte, wie es
// war; unter seinem Namen steht nie eine halb geschriebene Datei.
#include "platform/System.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LeseDatei;

// Jedes Speichern nimmt einen eigenen Zwischennamen (Zwischennamen.h), der
// mit pfad + "-neu-" beginnt, neben der Datei (ist pfad ein Verweis, neben
// seinem Ziel); was unter pfad + "-neu" steht, so hieß die Zwischendatei
// früherer Fassungen, gehört nicht dem Programm (etwa "Lied.mp3-neu" des
// Benutzers) und bleibt.
//
// Ein neuer Zwischenname zu pfad, wie ihn ein Speichern nähme: für Tests, die
// den Rest eines abgebrochenen Speicherns nachstellen.
QString ZwischenPfadBilden(const QString& pfad);

// Die Tags, wie die Schreiber sie nennen ("ID3v1", "ID3v2", "Lyrics"), als
// Anfang eines Satzes: "Der ID3v1-TAG", "Der ID3v1-TAG und der ID3v2-TAG",
// "Der ID3v1-TAG, der ID3v2-TAG und der Lyrics-TAG"; ohne Tag "Der TAG".
QString TagsGenannt(const QStringList& tags);
// Die Meldung, wenn Tags einer Datei nicht gespeichert werden konnten: ein
// Satz nennt die Tags und die Datei, die nächste Zeile den Grund. Lehnen
// mehrere Teile derselben Datei mit demselben Grund ab, nennt eine Meldung
// sie zusammen.
QString TagsNichtGespeichertMeldung(const QStringList& tags, const QString& pfad, const QString& grund);
// Der Grund einer solchen Meldung über einen Tag; nullopt, wenn meldung
// keine ist.
std::optional<QString> TagNichtGespeichertGrund(const QString& meldung, const QString& tag, const QString& pfad);

// Die Meldungen der Tag-Schreiber, wenn ein Tag nicht gespeichert werden
// konnte; tag ist "ID3v1", "ID3v2" oder "Lyrics". Zugriffsfehler (55, 67 bis
// 70, 75) bekommen den Hinweis zu gesperrten Dateien.
QString TagSpeicherFehlerMeldung(const QString& tag, const QString& pfad, const Fehler& f, const QString& hinweis);
QString TagDateiFehltMeldung(const QString& tag, const QString& pfad);
// Der erste Satz der Meldung, wenn ein anderes Programm die Datei länger
// gesperrt hält, als ein Schreiber wartet; der zweite sagt, was unterblieb.
QString DateiGesperrtMeldung(const QString& pfad);

// Woran sich zeigt, dass ein Pfad noch die Datei nennt, die gelesen wurde:
// dieselbe Datei (Gerät und Inode), dieselbe Länge, dieselbe Änderungs- und
// Statuszeit, und dieselben Bytes. Die Statuszeit verrät auch ein Programm,
// das nach seinem Schreiben die alte Änderungszeit zurücksetzt; die Bytes
// verraten, was die Zeiten nicht zeigen: wo sie nur auf die Sekunde genau
// sind (ext2/3, ext4 mit kleinen Inodes, FAT), ändert ein anderes Programm
// dieselbe Länge in derselben Sekunde, ohne dass sich eine Zeit bewegt.
struct DateiKennung : DateiFassung {
    // Die gelesenen Bytes (geteilt mit dem Gelesenen, keine Kopie); sie
    // vergleicht DateiSicherErsetzen, die Fassung (==) alles andere.
    QByteArray inhalt;
};

// Eine Datei, ganz gelesen, und ihre Kennung von unmittelbar vor dem Lesen:
// ändert ein anderes Programm sie währenddessen, passt die Kennung nicht mehr.
struct GanzeDatei {
    QByteArray bytes;
    DateiKennung kennung;
    // Art, Größe und Änderungszeit, wie sie ein Leser des Eintrags braucht.
    DateiStand stand() const;
};

// Liest die Datei ganz, über das schon Geöffnete (kein zweiter Weg über den
// Pfad) bzw. über ein Öffnen des Pfads. nullopt mit fehler, wenn sie sich
// nicht öffnen lässt, keine gewöhnliche Datei ist oder das Lesen scheitert.
std::optional<GanzeDatei> DateiGanzLesen(const LeseDatei& datei, Fehler& fehler);
std::optional<GanzeDatei> DateiGanzLesen(const QString& pfad, Fehler& fehler);

// An welchem Schritt DateiSicherErsetzen gescheitert ist. Geändert: der Pfad
// nennt nicht mehr die Datei, die gelesen wurde, oder sie hält andere Bytes.
// Gesperrt: ein anderes Programm hält die Datei länger gesperrt, als gewartet
// wird. Ersetzen: auch, wenn sich die Datei nicht zum Schreiben öffnen lässt
// (ohne das keine Sperre). KeineDatei: unter dem Namen steht keine
// gewöhnliche Datei (mehr); sie bleibt, wie sie ist. FremderVerweis: der Name
// ist ein Verweis, dem nicht gefolgt wird (Verweise.h); beide bleiben.
enum class SicherSchreibenSchritt { Keiner, Schreiben, Geändert, Gesperrt, Ersetzen, KeineDatei, FremderVerweis };

struct SicherSchreibenErgebnis {
    Fehler fehler;
    SicherSchreibenSchritt schritt = SicherSchreibenSchritt::Keiner;
    // Nach dem Ersetzen: der Stand der neuen Datei.
    DateiStand neu;
    // Bei KeineDatei: was unter dem Namen steht (Dateiart).
    QString art {};
    // Bei FremderVerweis: warum ihm nicht gefolgt wird (FremderVerweisText).
    QString verweis {};
    explicit operator bool() const { return schritt == SicherSchreibenSchritt::Keiner; }
};

// Für Tests eines anderen Programms oder eines zweiten Speicherns, das
// dazwischenkommt. vorBlick: der Ordner der Datei ist gefunden, was unter
// ihrem Namen steht, noch nicht angesehen. vorPrüfung: die Zwischendatei ist
// fertig und auf der Platte, die Datei noch nicht gesperrt. vorUmbenennen:
// die Datei ist gesperrt und hält noch genau das Gelesene.
struct ErsetzenHalt {
    std::function<void()> vorBlick {};
    std::function<void()> vorPrüfung {};
    std::function<void()> vorUmbenennen {};
};

// Ersetzt den Inhalt von pfad durch inhalt, der aus der Datei mit der Kennung
// gelesen entstand. Ist pfad ein Verweis, dem gefolgt werden darf
// (Verweise.h), bekommt die Datei, auf die er zeigt, den neuen Inhalt (die
// Zwischendatei liegt in ihrem Ordner), und der Verweis bleibt; einer, dem
// nicht gefolgt wird, bleibt mit seinem Ziel, wie er ist (FremderVerweis):
// entschieden an dem, was im einmal geöffneten Ordner unter dem Namen steht,
// bevor etwas angelegt wird. Hat die Datei weitere Namen (harte Verweise),
// behalten sie die alte Fassung. Jedes Speichern schreibt eine eigene
// Zwischendatei und hält sie gesperrt, bis sie umbenannt oder entfernt ist;
// die eines abgebrochenen Speicherns derselben Datei, die niemand mehr hält,
// wird vorher entfernt, die eines laufenden nie, und was nur so heißt, ohne
// ein Zwischenname zu sein, auch nicht; lässt sich die eigene nicht binnen
// kopieSperreWarten sperren, scheitert das Schreiben mit Fehler 55.
// Die Zwischendatei bekommt Besitzer (soweit erlaubt), Gruppe,
// Zugriffsrechte, ACL und erweiterte Attribute des Originals, soweit das
// Dateisystem sie kennt; hatte es keine ACL, hat sie auch keine, selbst wo
// der Ordner eine für neue Dateien vorgibt. Steht unter dem Namen, vor dem Anlegen oder
// unmittelbar vor dem Umbenennen, keine gewöhnliche Datei, bleibt sie
// (KeineDatei). Vom Vergleich bis nach dem Umbenennen hält das Speichern
// die Sperre der gelesenen Datei (MediendateiSperren, dieselbe wie das
// Schreiben an Ort und Stelle): ein zweites Speichern derselben Datei
// vergleicht erst, wenn das erste umbenannt hat, und findet sie geändert.
// Hält die Datei vor dem Umbenennen nicht mehr genau das Gelesene, wird
// nichts ersetzt (Geändert).
// Bei jedem Fehler wird die eigene Zwischendatei wieder entfernt.
SicherSchreibenErgebnis DateiSicherErsetzen(
    const QString& pfad, QByteArrayView inhalt, const DateiKennung& gelesen, const ErsetzenHalt& halt = {});
