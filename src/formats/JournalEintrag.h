#pragma once
// Ein Eintrag des Schreibjournals: seine Bytes auf der Platte und der Beweis,
// in welchem Stand die Datei ist, die er nennt. Für SchreibJournal.cpp (und
// seine Tests).
#include "platform/System.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <climits>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

namespace journal {

// Der größte Bereich, den ein Schreiber an Ort und Stelle überschreibt: gut
// 16 MiB (TagGrößterBereichAnOrt). Ändert ein neuer ID3v2-Tag mehr Bytes des
// alten, schreibt der ID3v2-Schreiber die Datei ganz neu. Ein Lyrics3-Block
// bleibt darunter (sechs Ziffern: höchstens 999999 + 15 Bytes, mit dem
// ID3v1-Tag dahinter); nur ein großes APE-Tag, das mit ihm rückt, lässt den
// Lyrics3-Schreiber die Datei ganz neu schreiben. Ein ID3v1-Tag hat 128 Bytes.
inline constexpr qint64 größterBereich = (qint64(1) << 24) - 1 + 20;
// Die längste Kennung eines Dateisystems, die ein Eintrag trägt (eine UUID hat
// 36 Zeichen).
inline constexpr qint64 größteDateisystemKennung = 256;
// Der größte Eintrag, den ein Schreiber machen kann: alte und neue Bytes des
// Bereichs je höchstens einmal, der Pfad (höchstens PATH_MAX, so liefert ihn
// der Kern), die Kennung des Dateisystems und Kennung, Zahlen und Prüfsumme
// (unter 256 Bytes). Ein Platz, der größer ist, ist kein Eintrag und wird
// nicht gelesen; ein Schreiber, der einen größeren bräuchte, schreibt nicht.
inline constexpr qint64 größterEintrag = 2 * größterBereich + PATH_MAX + größteDateisystemKennung + 256;

// Kennung, Pfad (so, wie das Schreiben ihn öffnete), Gerät und Dateisystem des
// Ordners, Position, alte und neue Länge, der Bereich, den der Schreiber unter
// der Sperre las, mit einer Prüfsumme seiner Bytes außerhalb des geänderten
// Teils, die alten und die neuen Bytes des geänderten Teils und eine
// Prüfsumme über alles davor. Erst wenn sie stimmt, ist der Eintrag ganz
// geschrieben.
struct Eintrag {
    QByteArray pfad;
    quint64 ordnerGerät = 0;
    QByteArray dateisystem; // leer: das Dateisystem hat keine lesbare Kennung
    qint64 position = 0;
    qint64 alteLänge = 0;
    qint64 neueLänge = 0;
    // Der gelesene Bereich umschließt den geänderten Teil (position bis
    // position + alt.size()) und liegt ganz in der alten Länge.
    qint64 bereichPosition = 0;
    qint64 bereichLänge = 0;
    quint64 bereichSumme = 0;
    QByteArray alt;
    QByteArray neu;
    qint64 länge = 0; // Bytes des Eintrags mit Prüfsumme
    // Ein Eintrag der vorigen Form ("TBJ2") beweist nur die geänderten Bytes.
    bool früheForm = false;
};

extern const QByteArray eintragKennung;
extern const QByteArray früheEintragKennung;
// Ob die ersten vier Bytes eines Platzes einen Eintrag beginnen (jetzige oder
// vorige Form).
bool BeginntEintrag(QByteArrayView kopf);

// Die Prüfsumme der Bytes des gelesenen Bereichs vor und hinter dem
// geänderten Teil.
quint64 BereichSumme(QByteArrayView davor, QByteArrayView dahinter);

QByteArray EintragBytes(const Eintrag& e);

enum class Lesebefund {
    Gut,
    // Der Eintrag endet vor seiner Prüfsumme, oder sie ist noch die Null
    // eines geleerten Platzes: sein Schreiben kam nicht bis zum Ende, die
    // Datei wurde nicht berührt.
    Unfertig,
    // Verfälscht: die Prüfsumme stimmt nicht, oder die Zahlen passen nicht
    // zueinander.
    Falsch,
};
// nullopt, wenn der Eintrag unfertig oder verfälscht ist; befund sagt dann,
// was.
std::optional<Eintrag> EintragLesen(const QByteArray& b, Lesebefund* befund = nullptr);

// Wo ein Ordner liegt: die Gerätenummer und die Kennung seines Dateisystems.
struct OrdnerOrt {
    quint64 gerät = 0;
    QByteArray dateisystem;
};
// nullopt mit errno, wenn es den Ordner nicht gibt (oder er keiner ist: ENOTDIR).
std::optional<OrdnerOrt> OrdnerOrtLesen(const QByteArray& ordner);

// Für Tests: liest die Kennung eines Dateisystems (nach seiner Gerätenummer)
// statt udev und libblkid; ein leerer Leser stellt das echte Lesen wieder her.
void DateisystemLeserSetzen(std::function<QByteArray(quint64 gerät)> leser);
// Für Tests: ersetzt fsync des Journalordners (Rückgabe und errno wie fsync).
void OrdnerSyncSetzen(std::function<int(int fd)> sync);
// fsync des Ordners (oder was ein Test gesetzt hat); ein Dateisystem, das
// Ordner nicht synchronisieren kann (EINVAL), gilt als synchronisiert.
bool OrdnerSynchron(int fd);
// Wie lange ein Schreiber höchstens darauf wartet, dass ein anderes Programm
// die Sperre einer Mediendatei freigibt. Ein Speichern dieses Programms hält
// sie nur für Vergleich und Schreiben (Millisekunden); länger hält sie nur,
// wer die Datei wirklich benutzt (ein Server eines Netzlaufwerks, ein
// anderes Programm), und darauf wartet die Oberfläche nicht.
inline constexpr std::chrono::milliseconds mediendateiSperreWarten { 3000 };

// Für Tests: ersetzt das Sperren einer Datei (fcntl mit F_OFD_SETLK, ohne zu
// warten; Rückgabe und errno wie fcntl).
void DateiSperreSetzen(std::function<int(int fd)> sperre);
// Für Tests: wie lange MediendateiSperren höchstens wartet; 0 stellt
// mediendateiSperreWarten wieder her.
void DateiSperreWartenSetzen(std::chrono::milliseconds warten);

enum class Sperrausgang {
    Gehalten, // gesperrt, oder das Dateisystem kennt keine Sperren
    Belegt, // ein anderes Programm hält eine Sperre der Datei, länger als gewartet wird
    Fehler, // fehler sagt, was
};
// Sperrt die ganze Datei hinter fd (zum Schreiben geöffnet) zum Schreiben,
// bis fd geschlossen wird: eine Sperre der offenen Datei, nicht des
// Prozesses; zwei Speichern desselben Programms schließen einander so aus
// wie zwei Programme. Hält ein anderer eine Sperre (POSIX oder der offenen
// Datei, lesend oder schreibend), wird alle sperreAbstand erneut
// versucht, höchstens mediendateiSperreWarten lang. Ein Dateisystem ohne
// Sperren (EINVAL, ENOLCK, EOPNOTSUPP, ENOSYS) schreibt ohne sie.
Sperrausgang MediendateiSperren(int fd, Fehler& fehler);

// Der Ordner eines Pfades (ohne den letzten Teil).
QByteArray OrdnerVon(const QByteArray& pfad);

// Stellt den alten Stand her: alte Bytes zurück, alte Länge, auf die Platte.
bool Zurücknehmen(int fd, const Eintrag& e);

enum class Nachgeholt { Erledigt, Beiseite, Offen };

struct NachholAusgang {
    Nachgeholt art = Nachgeholt::Erledigt;
    Fehler grund; // bei Offen
    QString zeile; // fürs Protokoll, leer: nichts zu sagen
};

// Prüft die Datei des Eintrags und nimmt ein halbes Schreiben zurück.
NachholAusgang EintragNachholen(const Eintrag& e);

} // namespace journal
