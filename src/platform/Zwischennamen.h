#pragma once
// Die Zwischendateien, die das Programm neben eine Datei legt, solange es sie
// ganz neu schreibt (die Kopie ".~kopie-…", die Mediendatei "…-neu-…", die
// Indexdatei "…~…", die Einstellungen "hkcu.reg.~neu-…"), und was von ihnen
// nach einem Abbruch liegen bleibt.
//
// Ein Zwischenname ist ein fester Stamm, sechs Zeichen Zufall und sechs
// Zeichen Prüfteil, der aus Stamm und Zufall mit einem Schlüssel des
// Programms entsteht. Einen solchen Namen wählt kein Benutzer und kein
// anderes Programm, auch keines, das Namen nach demselben Muster würfelt:
// weggeräumt wird nur, was ihn trägt. "Lied.mp3-neu" eines Benutzers oder
// die Dateien eines anderen Programms nach dem Muster bleiben, wie sie sind.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <chrono>
#include <functional>
#include <optional>

#include <sys/types.h>

// Wie eine Zwischendatei gesperrt wird: flock(2). Ein Test setzt hier ein
// Dateisystem ohne Sperren oder ein anderes Programm ein, das jede neue Datei
// sperrt.
extern int (*KopieSperren)(int fd, int art);

// Wie lange ein Schreiber höchstens darauf wartet, die eigene, eben angelegte
// Datei zu sperren.
inline constexpr std::chrono::milliseconds kopieSperreWarten { 3000 };

// Öffnet den Ordner, in dem Zwischendateien entstehen sollen: zum Lesen, wenn
// er es erlaubt, sonst nur als Ort (O_PATH). In einen Ordner, den man nicht
// lesen, aber beschreiben darf, lässt sich so trotzdem schreiben; nur seine
// Reste sieht man nicht. Der Deskriptor oder -1 mit errno.
int ZwischenordnerÖffnen(const QByteArray& ordner);

// Ein Name aus einem Namen (ohne Ordner) und einem Zusatz, etwa die Kopie
// "<Name>.original" einer Datei: passt er nicht in die 255 Bytes, die ein
// Name haben darf, steht vom Namen nur der Anfang darin, an einer
// Zeichengrenze gekürzt, dahinter "~" und acht Zeichen, die aus dem ganzen
// Namen entstehen, dann der ganze Zusatz. So bleibt er als Name zu genau
// dieser Datei zu erkennen (ZusatzVon), auch neben einer, deren Name gleich
// beginnt.
QByteArray NameMitZusatz(QByteArrayView name, QByteArrayView zusatz);
// Ob name ein Name zu stamm mit einem Zusatz ist, der mit anfang beginnt
// (NameMitZusatz, ganz oder gekürzt): dann der Zusatz.
std::optional<QByteArrayView> ZusatzVon(QByteArrayView name, QByteArrayView stamm, QByteArrayView anfang);

// Ein neuer Zwischenname zu stamm (einem Namen ohne Ordner). Überschritte er
// die Länge, die ein Name haben darf (255 Bytes), steht nur der Anfang des
// Stamms darin, an einer Zeichengrenze gekürzt, und dahinter "~" und acht
// Zeichen aus dem ganzen Stamm (wie bei NameMitZusatz): die Zwischennamen
// zweier Stämme, die gleich beginnen (der Indexdatei "<Name>~" und ihrer
// Zeitdatei "<Name>.~uhr-"), bleiben auseinander.
QByteArray ZwischennameBilden(QByteArrayView stamm);

// Ob name ein Zwischenname zu stamm ist (mit passendem Prüfteil).
bool IstZwischenname(QByteArrayView name, QByteArrayView stamm);

// Die Zwischennamen zu stamm im offenen Ordner, in der Folge des Ordners.
QList<QByteArray> ZwischennamenIm(int ordner, QByteArrayView stamm);

// Die eigene, neu angelegte Zwischendatei; fd bleibt offen und gesperrt, bis
// sie umbenannt oder entfernt ist (ohne Sperren im Dateisystem ungesperrt).
struct Zwischendatei {
    int fd = -1;
    QByteArray name;
    bool gesperrt = false;
};

// Legt im offenen Ordner eine Zwischendatei zu stamm neu an (O_EXCL, nie über
// einen Verweis), zum Lesen und Schreiben, mit den Rechten rechte (ohne die
// umask), und sperrt sie mit KopieSperren. Gewartet wird darauf nicht
// blockierend und über alle Versuche höchstens kopieSperreWarten lang: ein
// anderes Programm, das jede neue Datei sperrt, sobald sie erscheint, hielte
// das Schreiben sonst ohne Ende auf. Dann EBUSY, und keine eigene Datei
// bleibt. errno, sonst 0.
int ZwischendateiAnlegen(int ordner, QByteArrayView stamm, mode_t rechte, Zwischendatei& z);

// Wie es um eine Zwischendatei steht: Frei, wenn niemand sie sperrt (der Rest
// eines abgebrochenen Schreibens); InGebrauch, wenn ein Schreiber sie
// gesperrt hält; Unbekannt, wo das Dateisystem keine Sperren kennt; Fehlt,
// wenn unter dem Namen keine gewöhnliche Datei (mehr) steht.
enum class Zwischenstand { Frei, InGebrauch, Unbekannt, Fehlt };

// Öffnet die Zwischendatei name im Ordner, ohne einem Verweis zu folgen und
// nur, wenn sie schon vorher eine gewöhnliche Datei war (ein Gerät oder eine
// Pipe zu öffnen hätte Folgen), und nimmt ihre Sperre, ohne zu warten. Bei
// Frei und Unbekannt hält gehalten die offene Datei (bei Frei gesperrt), und
// der Name nennt noch genau sie: was der Rufer mit dem Namen tut, trifft sie.
// Die Sperre geht mit dem Schließen.
Zwischenstand ZwischendateiNehmen(int ordner, const char* name, int& gehalten);

// Entfernt die Zwischendatei name im Ordner, wenn sie Frei ist und, wo
// gegeben, nurWenn sie unter ihrer Sperre (als offene Datei) gehen lässt.
// Ob sie ging.
bool ZwischenrestEntfernen(int ordner, const char* name, const std::function<bool(int fd)>& nurWenn = {});

// Entfernt jeden Rest zu stamm im offenen Ordner (ZwischenrestEntfernen);
// wie viele gingen.
int ZwischenresteEntfernen(int ordner, QByteArrayView stamm, const std::function<bool(int fd)>& nurWenn = {});
