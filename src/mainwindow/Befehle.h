#pragma once
// Die Befehle des Hauptfensters: jeder Verweis, jeder Menüpunkt (auch der des
// Trays) und jede Taste der Ergebnisliste ist eine Zeile mit Namen und Handler.
// Ein Befehl, dessen Teilsystem es noch nicht gibt, trägt statt des Handlers
// die Marke "noch nicht gebaut": er wird gesperrt gezeigt, damit nichts, was
// der Benutzer anklicken kann, stillschweigend nichts tut. Wann ein Menüpunkt
// frei ist, rechnen die Regeln des Menüs (KontextMenüZustände, Menü "Laden");
// die Marke sperrt darüber hinaus.
//
// Ein Befehl läuft nie mitten in einem anderen. Läuft schon einer, gleich
// wie er begann (ein Verweis, ein Menüpunkt, eine Taste, oder er hatte
// gewartet), und lässt er Ereignisse laufen (eine Meldung, sein
// Fortschrittsfenster, das Warten eines Speicherns), wartet, was derweil
// kommt, etwa ein Menüpunkt des Trays, bis er zurückgekehrt ist. Ebenso,
// solange die Indexdatei gespeichert oder geladen wird (das Speichern wartet
// auf die Sperre ihres Ordners, das Laden auf ein Speichern; AufschubSetzen,
// IndexBeschäftigt). Die Wartenden laufen danach in ihrer Folge, einer nach
// dem anderen, jeder erst, wenn der vorige zurückgekehrt ist. Hat ein Befehl
// das Programm beendet ("Ende"), läuft keiner mehr.
// Die Menüs, die ein Befehl aufklappt ("Auswählen", der Name der gewählten
// Datei, die Buchstabensuche), gehen auf, ohne ihn aufzuhalten: er ist
// zurückgekehrt, wenn ihr Punkt kommt, und der läuft gleich, wenn sonst
// keiner läuft. Kein Fenster eines Befehls führt seinerseits Befehle der
// Tabelle aus.
#include "common/Hilfen.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

class Befehlstabelle {
public:
    // Der Handler bekommt den Index einer Gruppe ("mnu_dateiladen_datei(3)" → 3), sonst -1.
    using Handler = std::function<void(int index)>;

    void Eintragen(const QString& name, Handler handler);
    void Eintragen(const QString& name, std::function<void()> handler);
    void NochNichtGebaut(std::initializer_list<const char*> namen);

    // Ob es zum Schlüssel (Name oder Name mit Gruppenindex) eine Zeile gibt.
    bool Bekannt(const QString& schlüssel) const;
    bool Gebaut(const QString& schlüssel) const;
    // Führt den Befehl aus; false, wenn er unbekannt oder noch nicht gebaut ist.
    // Sagt warten (AufschubSetzen) true, warten noch frühere Befehle oder
    // läuft gerade ein anderer, wird er erst danach ausgeführt. Nach dem
    // Ende des Programms tut er nichts mehr.
    bool Ausführen(const QString& schlüssel);
    // warten: ob Befehle jetzt warten müssen; beendet: ob das Programm zu
    // Ende ist (dann verfallen die Wartenden). kontext trägt die Zeitgeber,
    // die es danach wieder prüfen, und muss die Tabelle nicht überleben.
    void AufschubSetzen(QObject* kontext, std::function<bool()> warten, std::function<bool()> beendet = {});
    // Wie viele Befehle gerade laufen (mehr als einer nur in einer Tabelle
    // ohne Zeitgeber, die nichts warten lässt).
    int Laufend() const { return laufend_; }
    // Die Befehle, die noch warten, in ihrer Folge.
    const QStringList& Aufgeschoben() const { return aufgeschoben_; }
    // Die Namen der Befehle mit der Marke, sortiert.
    QStringList NochNichtGebaute() const;

    // "name(3)" → {"name", 3}; ohne Klammer {"name", -1}.
    static std::pair<QString, int> Zerlegen(const QString& schlüssel);

private:
    void Nachholen();
    void NachholenPlanen();
    bool Beendet() const;
    // Ruft den Handler und zählt, solange er läuft.
    void Aufrufen(const Handler& handler, int index);

    QHash<QString, Handler> gebaut_;
    QStringList offen_;
    QPointer<QObject> kontext_;
    std::function<bool()> warten_;
    std::function<bool()> beendet_;
    QStringList aufgeschoben_;
    bool geplant_ = false;
    // Wie viele Befehle gerade laufen: mehr als einer nur in einer Tabelle
    // ohne Zeitgeber (kontext), die nichts warten lässt.
    int laufend_ = 0;
};
