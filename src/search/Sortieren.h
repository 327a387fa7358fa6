#pragma once
// Das Sortieren des Index nach bis zu drei Spalten: die Felder des Index
// selbst werden umgeordnet, die Eintragsnummern ändern sich. Dazu die Logik
// des Dialogs frmSortieren (Listen, Vorgabe, Prüfen der Wahl).
#include <QString>
#include <QStringList>

#include <optional>

class Programm;

// Der Eintrag der Listen 2 und 3 für "keine Spalte".
inline const QString SortierungAus = QStringLiteral("---- Aus ----");

// Die Einträge einer Spaltenliste des Dialogs: die 32 Spaltennamen, mit
// mitAus auch "---- Aus ----", alphabetisch ohne Rücksicht auf Groß- und
// Kleinschreibung (so steht "---- Aus ----" vorn).
QStringList SortierListe(const Programm& p, bool mitAus);

// Die vorgewählte erste Spalte nach einem Klick auf den Spaltenkopf: die
// Nutzerspalte (Marke "b") ist "Benutzerdefiniert", sonst der Titel.
QString SortierVorgabe(const QString& marke, const QString& titel);

// Ok des Dialogs: die Texte der drei Listen in ihrer Reihenfolge. Liefert die
// gewählten Spalten, oder nullopt und den Text der Meldung, mit der der
// Dialog offen bleibt.
std::optional<QStringList> SortierKriterienAusWahl(const QStringList& gewählt, QString& meldung);

// Sortiert Eintrag 1..IndexAnzahl nach den Spalten (1 bis 3, Feldnamen), bei
// gleichen Werten der ersten nach der zweiten und so fort; gleiche Schlüssel
// behalten ihre Reihenfolge. absteigend: danach genau umgekehrt
// (IndexUmkehren). Pfade, Einträge und Trefferschalter ziehen zusammen um,
// die Treffer der Mehrfachsuche werden umnummeriert; IndexGeändert nur, wenn
// sich die Reihenfolge wirklich ändert. Mit Fortschrittsfenster.
void IndexSortieren(Programm& p, const QStringList& kriterien, bool absteigend);

// Kehrt die Reihenfolge von Eintrag 1..IndexAnzahl um.
void IndexUmkehren(Programm& p);

// Schritt 7 bis 11 nach der Wahl im Dialog: sortieren und die Auswahl der
// Ergebnisliste leeren (ihre Eintragsnummern gelten nicht mehr).
void SortierungAusführen(Programm& p, const QStringList& kriterien, bool absteigend);

