#pragma once
// Die Befehle des Hauptfensters: jeder Verweis, jeder Menüpunkt (auch der des
// Trays) und jede Taste der Ergebnisliste ist eine Zeile mit Namen und Handler.
// Ein Befehl, dessen Teilsystem es noch nicht gibt, trägt statt des Handlers
// die Marke "noch nicht gebaut": er wird gesperrt gezeigt, damit nichts, was
// der Benutzer anklicken kann, stillschweigend nichts tut. Wann ein Menüpunkt
// frei ist, rechnen die Regeln des Menüs (KontextMenüZustände, Menü "Laden");
// die Marke sperrt darüber hinaus.
#include "common/Hilfen.h"

#include <QHash>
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
    bool Ausführen(const QString& schlüssel) const;
    // Die Namen der Befehle mit der Marke, sortiert.
    QStringList NochNichtGebaute() const;

    // "name(3)" → {"name", 3}; ohne Klammer {"name", -1}.
    static std::pair<QString, int> Zerlegen(const QString& schlüssel);

private:
    QHash<QString, Handler> gebaut_;
    QStringList offen_;
};
