#pragma once
// Die Mehrfachsuche ohne ihr Fenster: viele Abfragen auf einmal, je Zeile
// eine, jede eine Standardsuche über alle Felder. Alle Zeilen laufen in einem
// Durchgang über den Index; die Abfrage und die Treffer des Hauptfensters
// bleiben unberührt. Die Treffer liegen in p.suche.MehrfachTreffer*.
#include "platform/Feld.h"

#include <QList>
#include <QString>

#include <optional>

class Programm;

// Eine Zeile bereinigt: Satzzeichen zwischen Wörtern (" - ", ":", ",", "/",
// "'", "´" …) werden zu einem Leerzeichen, Leerzeichenfolgen schrumpfen,
// Leerzeichen an den Enden fallen weg.
QString AbfrageBereinigen(const QString& zeile);

// Eine Zeile der Resultate: die bereinigte Abfrage und die zweite Spalte.
struct MehrfachResultat {
    QString abfrage;
    QString resultat;
    bool operator==(const MehrfachResultat&) const = default;
};

// "&Verarbeiten": teilt text an CR LF, bereinigt jede nicht leere Zeile und
// sucht sie. Ein leerer Text meldet sich und liefert nullopt (nichts ändert
// sich); sonst die Zeilen der Resultate, die Treffertabelle ist neu.
std::optional<QList<MehrfachResultat>> MehrfachsucheVerarbeiten(Programm& p, const QString& text);

// Die Treffer der gewählten Zeilen (ab 1, aufsteigend), Zeile für Zeile:
// die Eintragsnummern der Detailliste in ihrer Reihenfolge.
QList<qint32> MehrfachDetails(const Programm& p, const QList<int>& zeilen);

// Der gemeinsame Schritt der vier Aktionen: ohne Details nichts (nullopt,
// still); ohne gewählte Datei die Meldung und nullopt; sonst die Nummern.
std::optional<Feld<qint32>> MehrfachAktionsEinträge(Programm& p, bool detailsLeer, const QList<qint32>& gewählt);
