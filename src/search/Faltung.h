#pragma once
// Was die Hilfen beim Tippen gemeinsam brauchen: Texte ohne Rücksicht auf
// Groß- und Kleinschreibung falten, Zeichen für Zeichen wie der Sucher, und
// eine Menge solcher Texte.
#include "OhneFallSucher.h"

#include <QString>
#include <QStringView>

#include <vector>

// Nur Leerzeichen fallen an den Rändern weg; Tabulatoren und Zeilenumbrüche
// gehören zum Text (trimmed() nähme jeden Weißraum).
QStringView OhneRandLeerzeichen(QStringView t);

// Ein Zeichen ohne Groß- und Kleinschreibung, aus der Tabelle des Suchers.
inline char16_t Falten(char16_t c)
{
    return OhneFallSucher::Falten(c);
}

// Schreibt t ohne Groß- und Kleinschreibung nach z (t.size() Zeichen), Zeichen
// für Zeichen wie QString::toCaseFolded (Ersatzpaare als ein Zeichen).
void FaltenNach(QStringView t, char16_t* z);

// Hängt t ohne Groß- und Kleinschreibung an aus, Zeichen für Zeichen wie
// QString::toCaseFolded (Ersatzpaare als ein Zeichen), aber ohne neuen Speicher
// je Text. Die Faltung ändert die Länge nicht: geschrieben wird direkt in den
// Speicher statt Zeichen für Zeichen mit append.
void FaltenAnhängen(QStringView t, QString& aus);

// Verschiedene Texte ohne Rücksicht auf Groß- und Kleinschreibung: die
// gefalteten Schlüssel liegen hintereinander in einem Text, die Tabelle hält
// nur Nummern. So kostet ein schon bekannter Wert keinen Speicher.
class FallloseMenge {
public:
    explicit FallloseMenge(qsizetype erwartet);
    // true, wenn t neu war (und nun dazugehört).
    bool einfügen(QStringView t);

private:
    struct Lage {
        qsizetype anfang;
        qsizetype länge;
        std::size_t hash;
    };
    void wachsen();
    std::vector<qint32> plätze_;
    std::vector<Lage> lagen_;
    QString schlüssel_;
};
