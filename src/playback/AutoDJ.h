#pragma once
// Der AutoDJ: stellt aus den Abspiel-Statistiken der Einträge eine Liste von
// Vorschlägen zusammen: Dateien der gewählten Genres, die mindestens so oft
// gespielt wurden wie der Durchschnitt dieser Genres, wahlweise ohne das
// zuletzt Gespielte, gemischt und auf Wunsch danach gewichtet, wie lange ein
// oft gehörter Titel her ist. Zufall und Zeit kommen aus dem Programm.
#include "platform/Feld.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class Programm;
class Zufallsquelle;

// Der Eintrag der Genre-Liste für Dateien ohne Genre; er steht für den leeren Text.
inline constexpr char16_t AutoDJOhneGenre[] = u"(Dateien ohne Genre)";

// Die Einheit der Auslass-Zeit nach der Listenposition von cboZeiteinheit:
// 0 Minuten, 1 Stunden, jede andere Tage.
enum class AutoDJEinheit { Minuten, Stunden, Tage };
AutoDJEinheit AutoDJEinheitVonPosition(int position);

// Ein Zeitpunkt, wie die Wanduhr ihn zeigt: mehr braucht der AutoDJ nicht.
struct AutoDJWanduhr {
    QDate datum;
    QTime zeit;
    bool operator==(const AutoDJWanduhr&) const = default;
};

// Wie viele Grenzen der Einheit zwischen von und bis liegen, nach der
// Wanduhr: 23:59 bis 00:01 ist ein Tag, 10:59 bis 11:00 eine Stunde.
// Negativ, wenn bis vor von liegt.
qint64 AutoDJGrenzen(const AutoDJWanduhr& von, const AutoDJWanduhr& bis, AutoDJEinheit einheit);
qint64 AutoDJGrenzen(const QDateTime& von, const QDateTime& bis, AutoDJEinheit einheit);
// Die Kalendermonate zwischen von und bis (31.01. bis 01.02. ist einer).
qint64 AutoDJMonate(const AutoDJWanduhr& von, const AutoDJWanduhr& bis);
qint64 AutoDJMonate(const QDateTime& von, const QDateTime& bis);

// Liest ein letztes Abspieldatum, wie DatumZeitLesen es nach dem Ersetzen von
// "|" durch "/" liest, und gibt Datum und Uhrzeit der Wanduhr, die dessen
// Ergebnis zeigt. Ziffern und Trenner liest er selbst, ohne regulären Ausdruck
// und ohne QDateTime; nur für einen Tag, an dem die Uhr umgestellt wird (die
// übersprungene Stunde rückt dort vor), fragt er DatumZeitLesen. Ob ein Tag
// das ist, merkt er sich je Tag.
class AutoDJDatumLeser {
public:
    std::optional<AutoDJWanduhr> lesen(QStringView text);

private:
    bool umstellungstag(const QDate& datum);
    QHash<qint64, bool> umstellung_;  // je julianischem Tag
};

// Was die Einstellungsseite des Dialogs vorgibt.
struct AutoDJEingaben {
    QStringList genres;      // die gewählten Texte von lstFelder in Listenfolge
    QString zeit;            // txtZeit: leer oder eine Zahl
    int zeiteinheit = 2;     // Listenposition von cboZeiteinheit
    QString maximum;         // txtMaximum: eine Zahl
    bool alteSeltener = false;      // chkAlteSeltener
    bool sehrAlteHäufiger = false;  // chkSehrAlteHäufiger
};

enum class AutoDJAusgang {
    Erstellt,
    KeinGenre,          // der Fokus gehört auf lstFelder
    ZeitKeineZahl,      // auf txtZeit
    ZeitNegativ,        // auf txtZeit: eine Zeit vor 0 lässt nichts aus
    MaximumKeineZahl,   // auf txtMaximum
    MaximumUnterEins,   // auf txtMaximum: gefunden wird mindestens eine Datei
    KeineNutzungsdaten, // keine gezählte Datei in den Genres
};

// Die Prüfungen in ihrer Reihenfolge, ohne Meldung: je Feld erst, ob es eine
// Zahl hält, dann, ob sie zu ihm passt.
AutoDJAusgang AutoDJEingabenPrüfen(const AutoDJEingaben& e);
// Die Meldung zu einem Ausgang, der den Lauf anhält; leer für Erstellt.
QString AutoDJMeldung(AutoDJAusgang ausgang, bool statistikGespeichert);

// Summe / Anzahl, auf ganze Zahlen mit halben Werten zur geraden Zahl, mindestens 1.
qint32 AutoDJDurchschnitt(qint64 summe, qint32 anzahl);

// Mischt die Plätze: für l = 1..N wird Platz l mit einem zufälligen Platz 1..N getauscht.
void AutoDJMischen(Feld<qint32>& plätze, Zufallsquelle& zufall);

struct AutoDJGewichtung {
    qint32 durchschnitt = 1;
    bool alteSeltener = false;
    bool sehrAlteHäufiger = false;
    QDateTime jetzt;
};
// Rückt oft gehörte Einträge nach hinten (vor 1 bis 6 Monaten gespielt, mal
// 1 bis 4) oder nach vorn (vor 7 und mehr Monaten, durch 1 bis 4). Ein
// verschobener Eintrag wird nicht ein zweites Mal gewichtet.
void AutoDJGewichten(const Programm& p, Feld<qint32>& plätze, const AutoDJGewichtung& g, Zufallsquelle& zufall);

struct AutoDJErgebnis {
    AutoDJAusgang ausgang = AutoDJAusgang::Erstellt;
    qint32 durchschnitt = 0;
    QList<qint32> einträge;  // in der Reihenfolge der Vorschläge
    QStringList texte;       // "%Interpret% - %Titel%" je Eintrag
};

// Der ganze Lauf (cmdErstellen_Click ohne Fenster): prüft, meldet über die
// Oberfläche, was ihn anhält, und liefert die Vorschläge.
AutoDJErgebnis AutoDJErstellen(Programm& p, const AutoDJEingaben& e);

// Die Genres des Index für lstFelder, sortiert, mit dem Eintrag für Dateien
// ohne Genre vorn, wenn es überhaupt einen gibt.
QStringList AutoDJGenreListe(const Programm& p, int id3v1, int id3v2);

// Die Zeile unter "Statistik-Daten" für einen Eintrag.
QString AutoDJStatistikText(const Programm& p, qint32 eintrag);
