#pragma once
// Deutsche Zahlen- und Datumsformate, fest im Programm: Dezimalkomma,
// Tausenderpunkt, "dd.mm.yyyy hh:nn:ss". Gespeicherte Daten und Zahlen sehen
// so auf jedem Rechner gleich aus, egal welches Gebietsschema er eingestellt hat.
#include <QDateTime>
#include <QString>

#include <optional>

// --- Zahlen --------------------------------------------------------------

// Zahl mit Dezimalkomma, ohne Tausenderpunkte: ZahlText(12.5, 1) = "12,5".
// Genau halbe Werte der letzten Stelle gehen zur geraden Ziffer.
// nachkommastellen < 0: so viele Stellen wie nötig, höchstens 15 gültige
// Ziffern, sehr große und sehr kleine Beträge mit Exponent ("1E+20").
QString ZahlText(double wert, int nachkommastellen = -1);

// Liest eine deutsche Zahl: "-3", "12,5", "1.234,5", ",5", "1,5E3"; Leerzeichen
// davor und danach sind erlaubt. Punkte gelten als Tausendertrenner zwischen
// Ziffern ("1.5" = 15). nullopt für alles andere und für Überläufe.
std::optional<double> ZahlLesen(const QString& text);

// Das Format "##,###,###,###": Tausenderpunkte, 0 ergibt einen leeren Text.
QString TausenderText(qint64 anzahl);

// Auf eine ganze Zahl, genau halbe Werte zur geraden Zahl (2,5 → 2; 3,5 → 4;
// -2,5 → -2). NaN bleibt NaN.
double GeradeRunden(double wert);
// Wie GeradeRunden, begrenzt auf den Bereich von qint64; NaN ergibt 0.
qint64 GanzzahlRunden(double wert);

// --- Datum und Uhrzeit ---------------------------------------------------

// Formatiert nach einem Muster aus "dd", "mm", "yyyy", "yy", "hh", "nn", "ss"
// (je zweistellig, Jahr vierstellig) und wörtlich übernommenen Zeichen:
// "dd.mm.yyyy hh:nn:ss", "yyyymmddhhnnss". Eine ungültige Zeit ergibt "".
QString DatumZeitText(const QDateTime& zeit, const QString& muster);

// Liest ein Datum als Ortszeit: "dd.mm.yyyy", "d.m.yyyy", "dd.mm.yy" (00-29
// = 20xx, 30-99 = 19xx), auch mit "/" oder "-" statt ".", oder "yyyy-mm-dd";
// wahlweise gefolgt von " hh:nn:ss" oder " hh:nn". Unmögliche Daten und Zeiten
// ergeben nullopt. Eine Zeit, die es wegen der Sommerzeitumstellung nicht
// gibt, wird um die Stunde der Umstellung später gelesen.
std::optional<QDateTime> DatumZeitLesen(const QString& text);

// Liest dieselben Formen wie DatumZeitLesen, aber ohne Zeitzone: Datum und
// Uhrzeit bleiben, wie sie dastehen, auch in einer Stunde, die die Uhr beim
// Umstellen überspringt. Die Zeitangabe ist UTC, nur als Träger der Felder:
// zum Anzeigen, Suchen und Sortieren gespeicherter Daten, nicht zum Rechnen
// gegen die Uhr.
std::optional<QDateTime> DatumZeitWieGespeichert(const QString& text);
