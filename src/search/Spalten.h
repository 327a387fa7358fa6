#pragma once
// Die Spalten der Ergebnisliste und ihr Layouttext "Spalte=Breite=Position,…"
// (Breiten in Twips, Spaltennummern aus der Spaltentabelle 1..32).
#include <QList>
#include <QString>

class Programm;

// Eine Spalte der Liste. marke: "i" Nummernspalte, "b" Nutzerspalte, "" Feldspalte
// (ihr Titel ist der Feldname); während SpaltenAnpassen steht "e" davor.
struct ErgebnisSpalte {
    QString titel;
    QString marke;
    double breite = 0;  // Twips; nach dem Ziehen auch gebrochen
    int position = 0;   // Anzeigeposition ab 1, die Nummernspalte eingeschlossen

    bool operator==(const ErgebnisSpalte&) const = default;
};

// Die Breite der Nummernspalte (Twips), wenn sie Symbole zeigt.
inline constexpr double NummernspalteBreite = 350;

// Die Spalten in ihrer Sammlungsreihenfolge und die zwei Anzeigeschalter.
struct SpaltenAnsicht {
    QList<ErgebnisSpalte> spalten;
    bool titelSichtbar = true;
    bool gitter = false;
};

void SpaltenRücksetzen(Programm& p);
// Macht die Spalten zum Layouttext passend; geändert: eine Spalte kam hinzu oder fiel weg.
// bildschirm: die Breite (Twips) des Bildschirms, auf dem die Liste steht; eine
// breitere Spalte bekommt ihre Standardbreite, und das Protokoll nennt sie.
// 0: ohne Fenster, dann gilt die Breite, über die kein Bildschirm reicht.
void SpaltenAnpassen(Programm& p, SpaltenAnsicht& a, bool& geändert, qint64 bildschirm = 0);
// Schreibt Spalten, Titelleiste und Gitter zurück in die Index-Optionen.
void SpaltenSpeichern(Programm& p, const SpaltenAnsicht& a);

// Eine Zeile der Spaltenwahl im Dialog "Index-Optionen".
struct SpaltenWahl {
    QString name;
    bool angehakt = false;
    qint32 breite = 0;
};
// false bei leerem Layouttext: die Liste des Dialogs bleibt dann, wie sie ist.
bool OptionenSpaltenEinsetzen(const Programm& p, QList<SpaltenWahl>& liste);

// Der Titel der Nutzerspalte: das Nutzerformat ohne "%".
QString NutzerspaltenTitel(const Programm& p);
