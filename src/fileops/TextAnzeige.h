#pragma once
// Die Arbeit der Textanzeige ohne Fenster: einen Text als neue EMail an den
// Desktop geben und als Textdatei speichern. Der Kurzname des Aufrufers
// ("Liedertext", "Log") ist Betreff und vorgeschlagener Dateiname.
#include <QByteArray>
#include <QString>

class Programm;

// Die Adresse der neuen EMail: "mailto:" ohne Empfänger, mit Betreff und Text,
// beide prozentkodiert; die Zeilen des Textes enden mit CR LF.
QString EMailAdresse(const QString& betreff, const QString& text);

// Kündigt die EMail an und lässt den Desktop sie im EMail-Programm des
// Benutzers anlegen. false, wenn er sie nicht öffnen konnte (dann ist die
// Warnung gezeigt).
bool TextEMailErstellen(Programm& p, const QString& text, const QString& betreff);

// Der Inhalt der Textdatei: UTF-8, jede Zeile mit CR LF, und ein CR LF am
// Ende, auch wenn der Text schon mit einem Zeilenwechsel endet.
QByteArray TextDateiInhalt(const QString& text);

// Wo der Speichern-Dialog beginnt: mit einer Indexdatei im Datenordner des
// Programms, sonst wo zuletzt gespeichert wurde ("" = der Persönliche Ordner).
QString TextSpeichernStartordner(const Programm& p, const QString& letzterOrdner);

// Fragt nach dem Pfad (Vorschlag: der Kurzname, ohne Endung), fragt vor dem
// Überschreiben und schreibt den Text; eine vorhandene Datei wird erst
// ersetzt, wenn der neue Text ganz auf der Platte steht. Liefert den
// geschriebenen Pfad, "" bei Abbrechen, Nein oder einem Fehler (der gemeldet ist).
QString TextSpeichern(Programm& p, const QString& text, const QString& kurzname, const QString& startOrdner);
