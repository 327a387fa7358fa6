#pragma once
// Die Optionen, die zu einer Indexdatei gehören statt zum Programm: die Ordner
// der Synchronisation, die verwalteten Dateitypen, die Ergebnisliste und der
// Name des Eigentümers. Sie stehen als "#OPT:"-Zeilen in der Indexdatei.
#include "platform/Feld.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class Programm;
struct Konstanten;

struct IndexOptionen {
    // Drei parallele Felder; mit SyncKeine = 1 hält jedes ein leeres Element.
    Feld<QString> SyncOrdner { QString() };
    Feld<qint16> SyncUnterordner { 0 }; // 1 = Unterordner einbeziehen
    Feld<QString> SyncZielordner { QString() }; // "" = nicht verschieben
    qint16 SyncKeine = 1;
    qint16 SyncEntfernen = 1;
    QString SyncNichtBei = QStringLiteral("_INCOMPLETE_");
    // "endung=1" (verwaltet) oder "endung=0"; "*=…" für alle übrigen.
    Feld<QString> DateitypSchlüssel { QString() };
    // Parallel nach Position: "MPEG-Audio, Audio, Bild" als "0"/"1".
    Feld<QString> DateitypFlags { QString() };
    qint16 DateitypenKeine = 1;
    QString Spaltenlayout = QStringLiteral("0");
    qint16 SpaltenLeiste = 1;
    qint16 SpaltenGitter = 0;
    qint16 SpaltenSymbole = 1;
    qint16 SpaltenBeideTags = 1;
    QString SpaltenNutzerformat = QStringLiteral("%Interpret% - %Titel%");
    QString IndexEigentümer;

    bool operator==(const IndexOptionen&) const = default;
};

// Die Werte für eine Indexdatei, der die Zeilen fehlen. Das Nutzerformat kommt
// aus den Spaltennamen 4 und 5.
void IndexOptionenStandard(IndexOptionen& o, const Konstanten& k);

// Liest eine "#OPT:"-Zeile (der Schlüssel ohne Rücksicht auf Groß- und
// Kleinschreibung). Unbekannte Schlüssel und unbrauchbare Werte ändern nichts.
// Antwort: ob der Schlüssel bekannt ist (IndexOptionBekannt).
bool IndexOptionZeileLesen(IndexOptionen& o, QStringView zeile);
// Ob die "#OPT:"-Zeile einen Schlüssel hat, den das Lesen kennt: eine mit
// einem anderen liest es nicht, und kein Speichern schreibt sie wieder.
bool IndexOptionBekannt(QStringView zeile);

// Die "#OPT:"-Zeilen in der Reihenfolge der Datei, ohne Zeilenende.
QStringList IndexOptionZeilen(const IndexOptionen& o);

// Hängt jeden eingebauten Dateityp an, dessen Endung der Index noch nicht
// kennt. Antwort: ob etwas angehängt wurde. Danach hat der Index eine Liste.
bool StandardDateitypenErgänzen(IndexOptionen& o, const Konstanten& k);

// Besteht die Datei die Frage an die Dateitypen schlüssel und flags (parallel
// ab 1, wie DateitypSchlüssel und DateitypFlags)? Jeder Schalter ist nur mit
// -1 an; nurVerwaltete: darf der Typ in den Index? Die anderen fragen, ob der
// Typ eingetragen ist und (nur MPEG) weder anderes Audio noch Bild ist, (kein
// Audio) kein Audio ist, (kein Bild) kein Bild ist. -1 = besteht, 0 = nicht.
qint16 DateitypPrüfen(const Feld<QString>& schlüssel, const Feld<QString>& flags, const QString& pfad,
    qint16 nurMpeg, qint16 keinAudio, qint16 keinBild, qint16 nurVerwaltete);

// --- Übernehmen aus dem Dialog "Index-Optionen" ---------------------------

// Was ein Doppelklick in der Ergebnisliste tut, als Wahl im Dialog.
enum class DoppelklickWahl { MediaPlayer, StandardPlayerPlaylist, ID3, Ausführen };
DoppelklickWahl DoppelklickWahlAusWert(qint16 beiDoppelklick);
qint16 DoppelklickWert(DoppelklickWahl wahl);

// Der Inhalt des Dialogs beim Klick auf Ok.
struct IndexOptionenEingabe {
    struct Dateityp {
        QString text; // die Endung oder "(Alle weiteren Formate)"
        bool markiert = false; // verwaltet
    };
    struct Spalte {
        bool markiert = false; // angezeigt
        qint32 breite = 0; // der Datenwert der Zeile
    };
    QList<Dateityp> dateitypen;
    QList<Spalte> spalten; // Zeile i steht für Spalte i
    QString spaltenNutzerformat;
    DoppelklickWahl doppelklick = DoppelklickWahl::MediaPlayer;
    // Die Arbeitskopien der Synchronisationsordner.
    Feld<QString> syncOrdner { QString() };
    Feld<qint16> syncUnterordner { 0 };
    Feld<QString> syncZielordner { QString() };
    qint16 syncKeine = 1;
    bool syncDanachEntfernen = false;
    QString syncNichtBei;
    bool spaltenLeiste = true;
    bool spaltenGitter = false;
    bool spaltenSymbole = true;
    bool beideTags = true;
    QString eigentümer;
};

struct IndexOptionenErgebnis {
    bool übernommen = false; // false: eine Meldung kam, der Dialog bleibt offen
    bool symboleGeändert = false; // die Liste braucht ihre Symbole neu bzw. nicht mehr
    bool nutzerformatGeändert = false; // die Suche muss neu laufen
};

// Prüft die Eingabe (die erste Lücke meldet sich und lässt den Dialog offen)
// und übernimmt sie in die Optionen und die Einstellung BeiDoppelklick. Markiert den Index
// als geändert und zeigt die Statusmeldung. Die Spalten der Ergebnisliste baut
// danach das Fenster aus Spaltenlayout neu.
IndexOptionenErgebnis IndexOptionenÜbernehmen(Programm& p, IndexOptionen& o, const IndexOptionenEingabe& e);
