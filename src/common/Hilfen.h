#pragma once
// Allgemeine Hilfen für Texte, Pfade, Daten, Zahlen, Wahrheitswerte und
// Dateien (modFunktionen und modDaten). Keine hält Zustand, keine zeigt etwas
// an, keine schreibt ins Protokoll; jede fängt ihre Fehler selbst ab und
// antwortet mit einem festen Ersatzwert (nur Runden reicht Rechenfehler weiter).
//
// Pfade trennen mit "/". Positionen in Texten zählen ab 1.
#include "platform/Feld.h"
#include "platform/Uhr.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <sys/types.h>

// --- Texte ---------------------------------------------------------------
bool TextGleich(const QString& a, const QString& b);
QString TextErsetzen(QString text, QString suchen, QString ersatz);
bool TextAufteilen(const QString& text, const QString& trenner, qint32 start, qint32 erwarteteAnzahl,
                   Feld<QString>& teile);
QString TextBereinigen(const QString& text, bool zeilenumbrücheBehalten);
QString NullZeichenAbschneiden(const QString& text);
// Ein Wert in einer Zeile einer Zeilendatei (Playliste, Export): jeder
// Zeilenwechsel (CR LF, CR, LF) wird ein Leerzeichen, damit aus einer Zeile
// nicht zwei werden.
QString OhneZeilenumbruch(QString text);
bool HatZeilenumbruch(const QString& text);
QString ZeichenCode(const QString& text);
QString NullAlsLeer(const QString& text);
// Großschreibung Zeichen für Zeichen: "ß" bleibt "ß" (nie "SS").
QString Großbuchstaben(const QString& text);

// --- Pfade ---------------------------------------------------------------
QString DateinameVonPfad(const QString& pfad);
QString PfadZurückgeben(const QString& pfad);
QString DateiEndung(const QString& pfad);
QString OhneEndung(const QString& pfad);
// Der Pfad, den ein Text nennt, ganz und sauber: ein relativer Text gilt vom
// Ordner ordner aus, nie vom Arbeitsordner des Programms; "." und ".." sind
// aufgelöst, über der Wurzel ist die Wurzel. Leer, wenn der Text relativ ist
// und ordner kein ganzer Pfad.
QString GanzerPfadIn(const QString& ordner, const QString& text);
// Wie GanzerPfadIn, vom Ordner der Datei datei aus.
QString GanzerPfadNebenDatei(const QString& datei, const QString& text);
// Ob der saubere Pfad pfad unter dem Ordner ordner liegt (nicht er selbst);
// mitOrdner: auch der Ordner selbst zählt.
bool PfadImOrdner(const QString& ordner, const QString& pfad, bool mitOrdner = false);

// --- Daten ---------------------------------------------------------------
QDateTime JetztDatum(const Uhr& uhr);
QString JetztText(const Uhr& uhr);
// Muster aus "dd", "mm", "yyyy", "hh", "nn", "ss" und Trennzeichen.
QString DatumFormatieren(const QDateTime& zeit, const QString& muster);
QDateTime DatumLesen(const QString& text);
QString DatumText(const QString& text, bool umformatieren);
// Der Ersatzwert für ein unlesbares Datum: 01.01.1900 00:00:00.
QDateTime StandardDatum();

// --- Zahlen und Wahrheitswerte -------------------------------------------
float ZahlAusText(const QString& text);
double Runden(double wert, int stellen);
qint32 GanzzahlDivision(double a, double b);
bool IstTeilbar(double a, double b);
qint32 ZufallsZahl(qint32 unten, qint32 oben);
// Der Wert als Zahl, wo er mit einer Zahl verglichen oder verrechnet wird:
// Zahlen, wahr = -1, deutsche Zahlentexte, leer = 0; sonst nullopt.
std::optional<double> AlsZahl(const QVariant& wert);
qint16 BoolZuCheckbox(const QVariant& wert);
bool cbool2(const QVariant& wert);
QString JaNeinEinsetzen(const QVariant& wert);

// --- Dateien -------------------------------------------------------------
bool DateiExistiert(const QString& pfad);
// Entfernt den Namen; true, wenn danach dort keine Datei mehr steht. Die
// Rechte einer schreibgeschützten Datei ändert es nur, wenn das Dateisystem
// sie ihretwegen nicht entfernen ließ: dann bekommt genau die gefundene Datei
// das Schreibrecht des Besitzers und, bleibt sie unter einem anderen Namen
// bestehen, ihre Rechte zurück.
bool DateiLöschen(const QString& pfad);
// Für Tests eines anderen Benutzers, der den Namen tauscht: haken wird
// gerufen, wenn DateiLöschen die Datei gefunden hat und bevor es ihre Rechte
// ändert; entfernen steht für unlink (0 oder errno), etwa für ein
// Dateisystem, das eine schreibgeschützte Datei nicht entfernt. Leer: kein
// Haken, unlink.
void LöschenHakenSetzen(std::function<void(const QString& pfad)> haken,
                        std::function<int(const QByteArray& name)> entfernen = {});
qint64 DateiGröße(const QString& pfad);

// --- Listen und Vorlagen -------------------------------------------------
void ListeSortieren(Feld<QString>& texte, Feld<qint16>& nummern, qint32 erster, qint32 letzter);

// Liefert den Wert des Feldes "name" eines Eintrags, nullopt für einen Namen,
// den das Feldvokabular nicht kennt.
using FeldLeser = std::function<std::optional<QString>(const QString& name, qint32 eintrag)>;
QString DateinamenFormatieren(const QString& vorlage, qint32 eintrag, const FeldLeser& feldWert);

// Ein-Byte-Text (Tags; Index-, CD- und Listendateien, die unter Windows
// entstanden) als Windows-1252. Die fünf Bytes, die dort nichts bedeuten,
// werden wie unter Windows zu den gleichnamigen Steuerzeichen, so dass jedes
// Byte genau ein Zeichen ergibt.
QString Windows1252ZuText(QByteArrayView bytes);

// Der Hinweis an einem gesperrten Knopf, Menüpunkt oder Verweis, solange
// nichts angeschlossen ist, was er auslöst.
QString NochNichtVerfügbarHinweis();
