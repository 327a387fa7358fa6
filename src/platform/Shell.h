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
    // Öffnet eine Datei im Texteditor des Desktops (dem Programm für einfachen
    // Text), gleich welche Endung sie trägt; ohne Texteditor wie Öffnen.
    virtual bool TexteditorÖffnen(const QString& pfad) { return Öffnen(pfad); }
};

// Die Umsetzung des Programms: xdg-open und QProcess::startDetached.
class DesktopShell final : public ShellDienst {
public:
    bool Öffnen(const QString& zielOderAdresse) override;
    qint64 Starten(const QString& programm, const QStringList& argumente, int* errnoWert) override;
    bool TexteditorÖffnen(const QString& pfad) override;
};

// Darf die Zeichenkette geöffnet werden? Lokale Pfade und file-, http-, https-
// und mailto-Adressen ja, andere Schemata nicht.
bool ÖffnenErlaubt(const QString& zielOderAdresse);

// Programm und Argumente aus der Exec-Zeile eines Desktop-Eintrags für eine
// Datei: die Zeile wird nach den Regeln der Desktop-Einträge zerlegt, %f/%F
// werden der Pfad, %u/%U seine file-Adresse, jeweils als ein Argument; ohne
// solchen Platzhalter kommt der Pfad als letztes Argument dazu. Leer, wenn
// die Zeile kein Programm nennt.
QStringList DesktopBefehl(const QString& exec, const QString& pfad);
