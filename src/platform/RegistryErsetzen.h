#pragma once
// Wie eine Registrierungsdatei (siehe Registry.h) ersetzt und eine beschädigte
// aufbewahrt wird: über eine eigene neue Datei daneben, nie durch einen
// Verweis hindurch.
#include "platform/Verweise.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Die Datei hinter einem Verweis (auch einem ins Leere), wie eine Meldung sie nennt.
QString RegistryZielHinterVerweisen(const QString& pfad);

// Wie das Ersetzen ausging: fehler ein errno (0: ersetzt); keineDatei, was
// unmittelbar vor dem Umbenennen keine gewöhnliche Datei mehr war; verweis,
// warum einem Verweis nicht (mehr) gefolgt wurde (Verweise.h); stand, was
// fstat über die neue Datei sagte.
struct RegistryErsetzt {
    int fehler = 0;
    QString keineDatei {};
    struct stat stand {};
    QString verweis {};
};

// Ersetzt weg.ziel durch eine eigene neue Datei mit inhalt: unter einem
// eigenen Zwischennamen daneben angelegt (Zwischennamen.h) und gesperrt, bis
// sie umbenannt ist, nie durch einen Verweis hindurch (steht unter weg.ziel
// selbst ein Verweis, tritt sie an seine Stelle) und nie über etwas, das
// schon dort liegt, nur für den Benutzer lesbar und auf der Platte, bevor sie
// umbenannt wird. Der Ordner wird einmal geöffnet, und alles Weitere gilt dem
// Namen in ihm. weg: die Verweise, über die weg.ziel gefunden wurde (keine:
// es ist der Name der Registrierungsdatei selbst); was unmittelbar vor dem
// Umbenennen unter dem Namen steht, müssen sie noch erlauben (FremderVerweis;
// ob sie es vorher taten, hat der Rufer gefragt). Scheitert etwas, bleibt von
// ihr nichts. Vorher gehen die Reste früherer Speichern, die ein Abbruch vor
// dem Umbenennen liegen ließ, doch nur, was einen Zwischennamen mit
// passendem Prüfteil trägt und niemand sperrt: die neue Datei eines zweiten
// Programms, das eben speichert, bleibt. eigene: die Registrierungsdatei, die
// gelesen oder zuletzt geschrieben wurde (Gerät und Knoten); steht sie noch
// unter dem Namen, bekommt die neue Datei ihren Besitzer und ihre Gruppe,
// sonst die des Programms.
RegistryErsetzt RegistryDateiErsetzen(const VerweisWeg& weg, const QByteArray& inhalt, const struct stat* eigene);

// Wie viele Kopien einer beschädigten Datei es höchstens gibt.
inline constexpr int registryMaxKopien = 999;
// Der Name, unter dem eine beschädigte Datei aufbewahrt wird: "<datei>.defekt",
// ".defekt.2", … bis registryMaxKopien.
QString RegistryKopieName(const QString& datei, int n);
// Ob ein Name vergeben ist; auch ein Verweis ins Leere belegt seinen.
bool RegistryNameVergeben(const QString& name);
// Der erste freie Kopiename, wie ihn ein Aufbewahren jetzt wählte (sind alle
// vergeben, der letzte).
QString RegistryFreierKopieName(const QString& datei);
