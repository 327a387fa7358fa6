#pragma once
// Der Export einer Liste von Einträgen: als Textdatei mit Trennzeichen und
// Titelzeile, als HTML-Seite mit einer Tabelle, als Playliste (PLS oder M3U,
// nach dem Dateinamen) oder als Pfade in der Zwischenablage. Text und HTML
// nehmen die Spalten der Ergebnisliste, so wie sie gerade stehen.
#include "platform/Feld.h"

#include <QList>
#include <QString>

class DateiAblage;
class ErgebnisListe;
class Programm;

// Eine Spalte der Ergebnisliste, wie der Export sie liest: ihre Kopfzeile und
// ihre Marke ("b" Nutzerspalte, "i" Nummernspalte, "" Feldspalte).
struct ExportSpalte {
    QString titel;
    QString marke;
};
// Alle Spalten der Liste in ihrer Anzeigereihenfolge, die verborgenen mitgezählt.
using ExportSpalten = QList<ExportSpalte>;

// Die Spalten der Ergebnisliste nach ihrer Anzeigeposition.
ExportSpalten ExportSpaltenVonListe(const ErgebnisListe& liste);

enum class ExportModus : qint16 { Text = 0, Html = 1, Playliste = 2 };

// Die Adresse, auf die die Überschrift einer HTML-Seite verweist.
inline constexpr char16_t ExportVerweisAdresse[] = u"#";

// Ein Wert für die Textdatei und für HTML-Attribute: leer bleibt leer; ein
// Platzhalter (zwei oder mehr Zeichen, alle "0", alle "-" oder alle
// Leerzeichen) wird leer; sonst q, der Wert ohne Leerzeichen vorn und hinten
// (ein q darin verdoppelt, damit der Wert ein Wert bleibt) und q.
QString InZeichenEinschließen(const QString& text, const QString& q);

// Schreibt die Einträge (ab 1, in ihrer Reihenfolge) nach pfad und bietet an,
// die Datei anzuzeigen. anführung und trenner gelten nur im Textmodus. Eine
// vorhandene Datei wird erst ersetzt, wenn die neue ganz geschrieben ist.
// false, wenn pfad zum Index gehört, eine vorhandene Datei sich nicht ersetzen
// ließ oder das Schreiben scheiterte (alles gemeldet).
bool ListeExportieren(Programm& p, const Feld<qint32>& einträge, const QString& pfad, ExportModus modus,
                      const QString& anführung, const QString& trenner, const ExportSpalten& spalten);

// Ob ein Export nach pfad schreiben darf: nicht über die geladene Indexdatei,
// eine Zwischendatei ihres Speicherns (IndexZwischendatei) oder eine ihrer
// Sicherungskopien, auch nicht über einen anderen Weg dorthin (Verweise,
// feste Verweise, eine zweite Einhängung, "..", ein relativer Pfad der
// Indexdatei).
// Sonst die Meldung und false.
bool ExportZielFrei(Programm& p, const QString& pfad);

// Die Zeilen der Datei (je mit CR LF) als UTF-8, ohne sie zu schreiben.
QByteArray ExportInhalt(const Programm& p, const Feld<qint32>& einträge, const QString& pfad, ExportModus modus,
                        const QString& anführung, const QString& trenner, const ExportSpalten& spalten);

// Die vollen Pfade der Einträge, mit CR LF verbunden (keines nach dem letzten).
QString ExportPfadText(const Programm& p, const Feld<qint32>& einträge);
// Legt sie als Text in die Ablage; false nach einer Meldung.
bool PfadeInZwischenablage(Programm& p, const Feld<qint32>& einträge, DateiAblage& ablage);
