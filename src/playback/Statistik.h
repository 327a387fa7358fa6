#pragma once
// Die Abspielstatistik nach dem Titel, den der Player zeigt: wird derselbe
// Titel länger als 30 Sekunden gezeigt, bekommen die Einträge, zu denen er
// passt, das Abspieldatum und eine Wiedergabe mehr.
#include <QDateTime>
#include <QString>

class Programm;

// Die Abfrage des Players ruft das bei jedem Takt mit dem angezeigten Titel
// (leer, solange er gestoppt ist) und der Zeit. Solange der Index
// gespeichert oder geladen wird (IndexBeschäftigt), zählt sie nicht; der
// Titel zählt im Takt danach. Antwort immer true.
bool WinampDateiErkennen(Programm& p, const QString& titel, const QDateTime& jetzt);
