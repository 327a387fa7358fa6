#pragma once
// Die Zeilen einer Registrierungsdatei im Stil von REGEDIT4 (siehe
// Registry.h): Texte maskiert, Schlüssel in eckigen Klammern, Werte als
// "name"=… oder @=….
#include "Registry.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

// "a\\b\" und "\a\b" sind derselbe Schlüssel wie "a\b".
QString RegistryPfadNormal(const QString& pfad);

// Ein Text mit \\, \" und maskierten Steuerzeichen, damit er auf seiner Zeile bleibt.
QString RegistryMaskieren(const QString& text);

// Eine Schlüsselzeile "[<wurzel>\pfad]"; der Pfad ohne die Wurzel, nullopt
// für alles andere (auch den Schlüssel einer anderen Wurzel).
std::optional<QString> RegistrySchlüsselZeileLesen(QStringView zeile, const QString& wurzelName);

// Eine Wertzeile; nullopt, wenn sie nicht zu lesen ist. ohneZeilenende: die
// letzte Zeile der Datei, der etwas abgeschnitten sein kann.
std::optional<std::pair<QString, RegistryWert>> RegistryWertZeileLesen(QStringView zeile, bool ohneZeilenende);
