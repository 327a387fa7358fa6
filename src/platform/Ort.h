#pragma once
// Der Ort eines Pfades: wo er auf der Platte liegt, wie immer er geschrieben
// ist. Ein Verweis nennt den Ort, auf den er zeigt, auch wenn es den gerade
// nicht gibt (der Platz eines Mediums, das fehlt und dessen Ordner mit ihm
// ging); ein Ordner, der per bind an einer zweiten Stelle eingehängt ist,
// hat dort einen zweiten Namen.
#include <QHash>
#include <QString>
#include <QStringList>

struct Einhängung;

// Der absolute, bereinigte Pfad mit aufgelösten Verweisen, auch solchen ins
// Leere: wie realpath, doch was es nicht gibt, steht als Text dahinter ("."
// und ".." darin bereinigt). ".." nach einem Verweis gilt in dessen Ziel,
// wie beim System. Eine zu lange Kette von Verweisen bleibt, wie sie ist.
// pfad ist absolut.
QString OrtAufgelöst(const QString& pfad);

// Dieselbe Stelle eines Dateisystems unter den anderen Einhängepunkten, an
// denen es (oder ein Ordner darin, per bind) ebenfalls eingehängt ist: der
// Pfad ort (aufgelöst) unter jeder anderen sichtbaren Zeile der Tabelle mit
// derselben Gerätenummer, deren Wurzel ihn enthält, und nur, wo dort nicht
// etwas anderes darüber eingehängt ist (dann nennte der Name eine andere
// Datei). punkte: Einhängepunkt → seine sichtbare Zeile (EinhängepunkteOrdnen).
// In der Reihenfolge der Tabelle.
QStringList AndereNamen(const QString& ort, const QList<Einhängung>& tabelle, const QHash<QString, qsizetype>& punkte);

// Die sichtbare Zeile (punkte), deren Einhängepunkt den Pfad nach seinem Text
// hält (der längste, der ganze Teile deckt); -1, wenn keine. pfad bereinigt.
qsizetype HalterNachText(const QString& pfad, const QHash<QString, qsizetype>& punkte);
