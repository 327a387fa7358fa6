#pragma once
// Die Ordnersuche und die Prüfung der verwalteten Dateitypen: worauf jedes
// Füllen des Index aufbaut.
#include "platform/Feld.h"

#include <QString>

class Programm;

// Die gefundenen Dateien der letzten Suche. Nur liste[1..anzahl] gilt; die
// Plätze wachsen in Schritten von 1000, damit große Ordner nicht bei jeder
// Datei umkopieren.
struct GefundeneDateien {
    Feld<QString> liste { QString() };
    qint32 anzahl = 0;
};

// Durchsucht ordner (bekommt ein "/" am Ende, auch beim Aufrufer) und hängt
// die vollen Pfade der Dateien an p.gefundeneDateien an: erst alle Dateien
// eines Ordners in der Reihenfolge des Dateisystems, dann jeder Unterordner
// ganz, bevor der nächste beginnt. endungen ab 1; ein leeres erstes Element
// nimmt jede Datei, sonst zählt die erste Endung, auf die der Name endet
// (ohne Rücksicht auf Groß- und Kleinschreibung). unterordner: nur 1 steigt
// hinab. fortschritt -1: Fortschrittsfenster mit Abbrechen.
// Antwort -1 = fertig, 0 = abgebrochen; was bis dahin gefunden war, bleibt.
qint16 DateienSuchenAPI(
    Programm& p, QString& ordner, const Feld<QString>& endungen, qint16 unterordner, qint16 fortschritt);

// modus 1: die Liste leeren (der Pfad zählt nicht); sonst den Pfad anhängen.
// Antwort -1; 0 nur nach einem Fehler, die Liste bleibt dann, wie sie war.
qint16 GefundeneDateiMerken(Programm& p, const QString& pfad, qint16 modus);

// Besteht die Datei die Frage an die Dateitypen des offenen Index? Jeder
// Schalter ist nur mit -1 an. Nur verwaltete: darf der Typ in den Index?
// Die anderen fragen, ob der Typ eingetragen ist und (nur MPEG) weder anderes
// Audio noch Bild ist, (kein Audio) kein Audio ist, (kein Bild) kein Bild ist.
// Antwort -1 = besteht, 0 = besteht nicht. Dieselbe Frage an beliebige
// Dateitypen steht bei den Index-Optionen.
qint16 DateitypPrüfen(
    const Programm& p, const QString& pfad, qint16 nurMpeg, qint16 keinAudio, qint16 keinBild, qint16 nurVerwaltete);
