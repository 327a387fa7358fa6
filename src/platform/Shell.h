#pragma once
// Öffnen mit dem zugeordneten Programm und Starten von Programmen. Nie über eine
// Shell-Befehlszeile: Programme starten mit einer Argumentliste, Dokumente und
// Adressen öffnet der Desktop.
#include <QString>
#include <QStringList>

class ShellDienst {
public:
    virtual ~ShellDienst() = default;
    // Öffnet eine Datei, einen Ordner oder eine Adresse (http, https, mailto)
    // mit dem Programm, das der Desktop dafür vorsieht.
    virtual bool Öffnen(const QString& zielOderAdresse) = 0;
    // Startet ein Programm mit Argumenten; liefert die Prozessnummer, 0 bei einem
    // Fehler (dann mit errno in fehlerNummer, falls bekannt).
    virtual qint64 Starten(const QString& programm, const QStringList& argumente, int* errnoWert) = 0;
};

// Die Umsetzung des Programms: xdg-open und QProcess::startDetached.
class DesktopShell final : public ShellDienst {
public:
    bool Öffnen(const QString& zielOderAdresse) override;
    qint64 Starten(const QString& programm, const QStringList& argumente, int* errnoWert) override;
};

// Darf die Zeichenkette geöffnet werden? Lokale Pfade und file-, http-, https-
// und mailto-Adressen ja, andere Schemata nicht.
bool ÖffnenErlaubt(const QString& zielOderAdresse);
