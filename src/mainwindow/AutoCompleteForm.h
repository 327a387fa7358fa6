#pragma once
// Die Auswahllisten der Suchfelder und Genre-Listen: füllen aus dem Index und
// den getippten Text aus der Liste ergänzen.
#include <QString>

class Programm;
class QComboBox;
class QListWidget;
class QLineEdit;

// Füllt die Liste mit den verschiedenen Werten von feld1 (und feld2), sortiert;
// der Text eines bearbeitbaren Felds bleibt, kein Eintrag ist ausgewählt.
bool AutoCompleteFüllen(Programm& p, QComboBox* liste, const QString& feld1, int füllen, const QString& feld2);
bool AutoCompleteFüllen(Programm& p, QListWidget* liste, const QString& feld1, int füllen, const QString& feld2);

// Die Genres des Index in der Reihenfolge ihres ersten Vorkommens; ohneGenre = -1
// setzt "(Dateien ohne Genre)" davor.
bool GenreListeFüllen(Programm& p, int id3v1, int id3v2, QComboBox* liste, int ohneGenre);
bool GenreListeFüllen(Programm& p, int id3v1, int id3v2, QListWidget* liste, int ohneGenre);

// Ergänzt text aus dem ersten passenden Eintrag der bearbeitbaren Liste und
// markiert den ergänzten Rest, damit Weitertippen ihn ersetzt.
bool AutoCompleteAusführen(Programm& p, const QString& text, QComboBox* liste);
// Dasselbe mit Liste und Textfeld getrennt (Dialoge).
bool AutoCompleteAusführen(Programm& p, const QString& text, QListWidget* liste, QLineEdit* textfeld);
