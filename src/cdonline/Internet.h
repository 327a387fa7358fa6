#pragma once
// Die Internet-Suche zu einem Eintrag (modFunktionen): die Adressdatei
// "Ineturl.dat" mit ihren Diensten, die Kodierung des Suchtextes und die
// Vorschläge aus den TAGs und dem Dateinamen.
//
// Die Adressdatei: Zeile 1 "InetURLs110"; danach Kommentare ("'" oder leer),
// Abschnitte ("[MehrInfos]", "[Einkaufen]"), Einträge ("#Name") und je eine
// Adresszeile, in der "%Suche%" für den kodierten Suchtext steht.
#include "platform/Feld.h"

#include <QString>
#include <QStringList>

class Programm;

inline constexpr char16_t AdressdateiName[] = u"Ineturl.dat";
inline constexpr char16_t AbschnittMehrInfos[] = u"[MehrInfos]";
inline constexpr char16_t AbschnittEinkaufen[] = u"[Einkaufen]";

// Kodiert den Text für eine Adresse: Buchstaben A-Z und a-z bleiben, jedes
// andere Zeichen wird "%" und sein Windows-1252-Code in zwei großen
// Hexziffern (ein Zeichen, das die Codepage nicht hat, als "?" = %3F).
QString InternetFormat(const QString& text);

// Liest die Einträge eines Abschnitts (leer = alle) in die beiden Listen (ab 1,
// der n-te Name gehört zur n-ten Adresse). Eine fehlende Datei oder eine mit
// falscher erster Zeile meldet sich über die Oberfläche. true, wenn
// mindestens ein Eintrag gelesen wurde.
bool InternetSucheLaden(Programm& p, const QString& pfad, Feld<QString>& adressen, Feld<QString>& namen,
                        const QString& abschnitt);

// Hängt den Text ohne Leerzeichen am Ende an, wenn er nicht leer ist und
// nicht schon (ohne Rücksicht auf Groß und Klein) in der Liste steht.
bool ListeEintragHinzufügen(const QString& text, QStringList& liste);

// Die Suchvorschläge zu Eintrag e: Interpret, Interpret + Album, Interpret +
// Titel aus ID3v1, dann aus ID3v2, dann der Dateiname ohne Ordner und Endung.
QStringList InternetVorschläge(const Programm& p, qint32 eintrag);

// Die Adresse eines Dienstes: jedes "%Suche%" (gleich wie geschrieben) wird
// der kodierte Suchtext.
QString InternetAdresse(const QString& vorlage, const QString& suchtext);

// Öffnet eine Adresse der Adressdatei im Webbrowser. Nur http- und
// https-Adressen: die Datei kann jeder bearbeiten, sie darf nichts starten.
bool InternetAdresseÖffnen(Programm& p, const QString& adresse);
