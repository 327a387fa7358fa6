#pragma once
// Die dünne Schicht zwischen dem Einstellungsspeicher und der Registrierung:
// vier Grundoperationen, das Lesen und Speichern einer einzelnen Einstellung
// und die Suche nach dem Audioplayer des Desktops. Keine zeigt etwas an oder
// schreibt ins Protokoll; alle melden über ihr Ergebnis.
//
// Ein Wert unterwegs ist ein QVariant: ein Text (REG_SZ), eine 16- oder
// 32-Bit-Zahl (beide REG_DWORD, 16 Bit vorzeichenrichtig erweitert) oder nichts.
#include "platform/Registry.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <variant>

struct EinstellungenZustand;

// --- Grundoperationen ------------------------------------------------------

// true, wenn der Wert gefunden wurde. Text: wert wird der QString, Zahl: der
// qint32. Ein Wert eines anderen Typs zählt als gelesen und lässt wert
// unverändert.
bool ValueLesen(Registry& reg, quint32 wurzel, const QString& schlüssel, const QString& name, QVariant& wert);
// true, wenn der Wert gelöscht wurde.
bool ValueLöschen(Registry& reg, quint32 wurzel, const QString& schlüssel, const QString& name);
// Eine 16- oder 32-Bit-Zahl wird REG_DWORD, ein Text REG_SZ; jeder andere Typ
// (Gleitkomma, Datum, Wahrheitswert, nichts) schreibt nichts und meldet true.
// false, wenn der Schlüssel fehlt oder das Schreiben scheitert.
bool RegistryWertSchreiben(
    Registry& reg, quint32 wurzel, const QString& schlüssel, const QString& name, const QVariant& wert);
bool RegistrySchlüsselExistiert(Registry& reg, quint32 wurzel, const QString& schlüssel);

// --- Einzelne Einstellungen ----------------------------------------------

// Das Ziel einer Einstellung: eine Variable vom Typ Text, 16 oder 32 Bit.
using EinstellungsZiel = std::variant<QString*, qint16*, qint32*>;

// Liest einen Wert (wurzel 0 = HKEY_CURRENT_USER) in das Ziel. Der Standard
// kommt als Text und wird in den Typ des Ziels gewandelt. Im
// Zurücksetzen-Modus bekommt das Ziel ohne Zugriff den Standard (Ergebnis
// true). Ein fehlender Wert gibt den Standard und false; ein Wert, der sich
// nicht in den Typ wandeln lässt (Text, der keine Zahl ist; Zahl außerhalb von
// 16 Bit), ebenso den Standard und false; ein Wert eines anderen
// Registrierungstyps den Standard und true. Zahlen in Texten sind deutsch
// geschrieben ("8,25") und werden zur geraden Zahl gerundet. Von einem Text
// fällt nur eine echte Endnull.
bool SpezielleEinstellungLesen(EinstellungenZustand& e, const QString& schlüssel, const QString& name,
    EinstellungsZiel ziel, const QString& standard, quint32 wurzel = 0);
// Schreibt unter HKEY_CURRENT_USER; jeder Fehler wird übergangen.
void SpezielleEinstellungSpeichern(
    EinstellungenZustand& e, const QString& schlüssel, const QString& name, const QVariant& wert);

// Wandelt einen Standardtext in den Typ des Ziels; false, wenn das nicht geht.
bool EinstellungWandeln(const QVariant& wert, EinstellungsZiel ziel);
// Die ganze Zahl, die ein gelesener Wert trägt (ein Text deutsch gelesen und
// zur geraden Zahl gerundet), ohne Rücksicht auf den Typ eines Ziels; nullopt,
// wenn er keine trägt.
std::optional<qint64> EinstellungZahl(const QVariant& wert);

// --- Der Audioplayer des Desktops ----------------------------------------

// Woher die Suche ihr Wissen nimmt; austauschbar für Tests. Leer findet sie nichts.
struct PlayerSuche {
    // Die Kennung der .desktop-Datei, die der Desktop für einen MIME-Typ
    // vorsieht ("audacious.desktop"), oder "".
    std::function<QString(const QString& mimeTyp)> standardAnwendung;
    // Die XDG-Datenordner; .desktop-Dateien liegen in "<ordner>/applications".
    QStringList datenOrdner;
    // Die Ordner, in denen Programme gesucht werden (PATH).
    QStringList suchPfad;
};

// Die Suche auf diesem System: "xdg-mime query default", die XDG-Datenordner, PATH.
PlayerSuche SystemPlayerSuche();

// Der Pfad des Audioplayers: das Programm, das der Desktop für M3U-Playlisten
// vorsieht, sonst ein bekannter Player im PATH; "" wenn keiner da ist, und im
// Zurücksetzen-Modus.
QString WinampPfadLesen(EinstellungenZustand& e);
// Dasselbe ohne den Zurücksetzen-Modus.
QString AudioplayerSuchen(const PlayerSuche& suche);

// Die Programme, die im PATH gesucht werden, in dieser Reihenfolge.
QStringList BekanntePlayer();
// Der Schalter, mit dem ein bekannter Player Dateien an seine Playlist anhängt
// ("" wenn er keinen hat); nullopt für einen unbekannten Player.
std::optional<QString> PlayerHinzufügenParameter(const QString& programmPfad);

// Zerlegt den Exec-Wert einer .desktop-Datei in Programm und Argumente
// (Anführungszeichen und Maskierungen der Desktop-Eintrag-Formats).
QStringList DesktopExecZerlegen(const QString& exec);
