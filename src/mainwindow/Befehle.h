#pragma once
// Die Befehle des Hauptfensters: jeder Verweis, jeder Menüpunkt (auch der des
// Trays) und jede Taste der Ergebnisliste ist eine Zeile mit Namen und Handler.
// Ein Befehl, dessen Teilsystem es noch nicht gibt, trägt statt des Handlers
// die Marke "noch nicht gebaut": er wird gesperrt gezeigt, damit nichts, was
// der Benutzer anklicken kann, stillschweigend nichts tut. Wann ein Menüpunkt
// frei ist, rechnen die Regeln des Menüs (KontextMenüZustände, Menü "Laden");
// die Marke sperrt darüber hinaus.
//
// Solange ein Speichern der Indexdatei läuft (es wartet auf die Sperre ihres
// Ordners und lässt derweil Ereignisse laufen), wird kein Befehl mitten in
// ihm ausgeführt: was dann kommt, etwa ein Menüpunkt des Trays, wartet und
// wird danach in seiner Folge ausgeführt (AufschubSetzen).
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
    // Sagt warten (AufschubSetzen) true oder warten noch frühere Befehle,
    // wird er erst danach ausgeführt.
    bool Ausführen(const QString& schlüssel);
    // warten: ob Befehle jetzt warten müssen; kontext trägt die Zeitgeber,
    // die es danach wieder prüfen, und muss die Tabelle nicht überleben.
    void AufschubSetzen(QObject* kontext, std::function<bool()> warten);
    // Die Befehle, die noch warten, in ihrer Folge.
    const QStringList& Aufgeschoben() const { return aufgeschoben_; }
    // Die Namen der Befehle mit der Marke, sortiert.
    QStringList NochNichtGebaute() const;

    // "name(3)" → {"name", 3}; ohne Klammer {"name", -1}.
    static std::pair<QString, int> Zerlegen(const QString& schlüssel);

private:
    void Nachholen();
    void NachholenPlanen();

    QHash<QString, Handler> gebaut_;
    QStringList offen_;
    QPointer<QObject> kontext_;
    std::function<bool()> warten_;
    QStringList aufgeschoben_;
    bool geplant_ = false;
};
