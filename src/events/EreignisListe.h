#pragma once
// Die Ereignisliste der Fenster: eine Zeile je Ereignis mit Bild, die Zellen
// nach den Spaltentiteln, und die Bilder der Zeilen und Kategorien.
#include <QDateTime>
#include <QIcon>
#include <QStringList>

class Programm;
class QLabel;
class QTreeWidget;
struct EreignisEintrag;

// Eine Liste in Berichtsansicht mit diesen Spalten.
QTreeWidget* EreignisListeBauen(QWidget* eltern, const QStringList& spalten);
// Hängt die Zeile eines Ereignisses an; jede Spalte bekommt ihre Zelle nach
// ihrem Titel, eine fremde Spalte bleibt leer.
void EreignisZeileSchreiben(QTreeWidget* liste, const EreignisEintrag& e, const QDateTime& jetzt);
// Leert die Liste, schreibt die Anzahl in die Beschriftung und alle Ereignisse in die Liste.
bool EreignisListeFüllen(Programm& p, QTreeWidget* liste, QLabel* beschriftung);

// Bild 1 (vergangen) und 2 (steht bevor oder wiederholt sich) der Zeilen.
QIcon EreignisZeilenBild(int nummer);
// Die Bilder der Kategorien: 1 Termin, 2 Veröffentlichung, 4 Erinnerung, 8 Verliehene Dinge.
QIcon KategorieBild(int nummer);
