#pragma once
// Die erweiterte Suche ohne ihre Fenster: die Zeilen der Kriterienliste, der
// Operationscode aus den drei Optionslisten, die Übergabe an das Suchfeld
// und der Wertebaum (Felder und die Werte, die der Index unter einem Pfad hat).
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class Programm;
class SuchfeldOberfläche;

// "Suche nach '" + Begriff + "' im Feld '" + Feld + "'".
QString KriteriumZeile(const QString& begriff, const QString& feld);
// Die Zeilen aller Kriterien der Abfrage des Hauptfensters, in ihrer Reihenfolge.
QStringList KriteriumZeilen(const Programm& p);

// Der Code aus den Positionen (ab 0) von Muss/Darf nicht, Und/Oder und Wo.
QString OperationAusWahl(int mussDarfNicht, int undOder, int wo);
// Die Positionen aus einem Code; eine Ziffer, die fehlt oder keine ist, gibt 0.
std::array<int, 3> WahlAusOperation(const QString& operation);

// "&Ok": leer und unverändert geöffnet meldet sich und bleibt offen (false).
// Leer, nachdem der Benutzer gelöscht hat: das Suchfeld wird zurückgesetzt wie
// mit "Löschen" (true, der Dialog schließt). Sonst geht die Abfrage an das
// Suchfeld: ein Kriterium als Feld und Text, mehrere als "(Mehrere Abfragen)"
// bei gesperrtem Suchfeld; dann läuft die Suche (true). versteckt: was den
// Dialog vor dem Suchlauf verbirgt.
bool ErweiterteSucheÜbernehmen(Programm& p, SuchfeldOberfläche& o, bool abfrageGeändert,
                               const std::function<void()>& verstecken);

// Der Wertebaum. Ein Pfad sind die Texte von der Wurzel bis zum Knoten:
// Feld, Wert, Feld, Wert … Ein Pfad ungerader Länge endet mit einem Feld.
// Die verschiedenen Werte des letzten Felds unter den Werten davor (genau
// gleich, ohne Rücksicht auf Groß- und Kleinschreibung), aufsteigend nach
// Großbuchstaben; die zuerst gefundene Form eines Werts bleibt.
QStringList SuchbaumWerte(Programm& p, const QStringList& pfad);
// Die Felder unter einem Wert: jedes der zehn, das nicht als Teil im Pfad steht.
QStringList SuchbaumFelderUnter(const Programm& p, const QStringList& pfad);
// Die Kriterien aus einem Pfad: je Paar (Feld, Wert) eines. Ein Feld ohne
// Wert am Ende zählt nicht.
QList<std::array<QString, 2>> SuchbaumKriterien(const QStringList& pfad);
