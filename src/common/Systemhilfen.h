#pragma once
// Hilfen, die mit der Shell und dem System sprechen oder Werte für die Anzeige
// formen: Ordnerauswahl, Öffnen und Starten, Ordnertest, Zeitformat, Hilfeseiten,
// Schreibweise, Laufwerksbelegung, Byte-Text als Zahl.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

class Programm;

// Der gewählte Ordner oder ein leerer Text, wenn der Benutzer abbricht.
QString OrdnerWählen(Programm& p, const QString& titel);

// Öffnet Datei, Ordner oder Adresse mit dem zugeordneten Programm. Antwort wie
// die Shell: über 32 = geöffnet (33), 2 = lokaler Pfad fehlt, 31 = nicht zu öffnen.
qint32 ProgrammStarten(Programm& p, const QString& ziel, const QString& parameter);

// Startet ein Programm mit einer Liste von Argumenten, nie über eine
// Befehlszeile. Antwort: die Prozessnummer, 0 nach einem Fehler (mit Meldung).
qint64 ProgrammStartenVB(Programm& p, const QString& programm, const QStringList& argumente);

bool OrdnerExistiert(const QString& pfad);

// "1:02:05"; mit stundenWeglassen unter einer Stunde "02:05". Ein Wert, der
// keine Zahl ist, ergibt einen leeren Text.
QString ZeitFormatieren(const QVariant& sekunden, bool stundenWeglassen);

// Öffnet eine Seite relativ zum Programmordner, ohne Pfad die Hilfe-Startseite.
void HilfeAnzeigen(Programm& p, const QString& relativerPfad);

// Großschreibung von Titeln und Dateinamen: erster Buchstabe und jeder nach
// - ( ) [ ] { } < > % $ & * + ~ # " groß, nach einem Leerzeichen nur ohne
// keinGroßNachLeerzeichen; alles andere klein.
QString SchreibweiseAnpassen(const QString& text, bool keinGroßNachLeerzeichen);

QString NullenAuffüllen(const QString& text, qint16 breite);

// Belegung des Laufwerks, das den Pfad enthält, als Text für die Statistik;
// gesamt und frei in Bytes (gesamt 1, frei 0, wenn es nicht lesbar ist).
void LaufwerkBelegungLesen(const QString& laufwerk, QString& belegung, double& gesamt, double& frei);

// Die Bytes als vorzeichenlose Little-Endian-Zahl; leer ergibt 0.
double BytesZuZahl(const QByteArray& bytes);
