#pragma once
// Die Zahlen der Index-Statistik über alle oder die gewählten Einträge, und
// die Belegung eines Laufwerks.
#include <QString>
#include <QStringList>

class Programm;

struct IndexStatistikTexte {
    QString anzahl;
    QString größen;
    QString spieldauer;
    QString verwaltung;
    QString id3v1;
    QString id3v2;
    QString benutzer;
};

IndexStatistikTexte IndexStatistikBerechnen(const Programm& p, bool nurGewählte);

struct LaufwerkBelegung {
    QString text;
    double gesamt = 1;
    double frei = 0;
};

// Die eingehängten, lesbaren Datenträger, nach ihrem Einhängepunkt.
QStringList EingehängteLaufwerke();
LaufwerkBelegung LaufwerkBelegungVon(const QString& laufwerk);
