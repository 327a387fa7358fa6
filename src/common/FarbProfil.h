#pragma once
// Ein Farbprofil: ein Name und die zehn Werte der Darstellung, in der
// Reihenfolge der gleichnamigen Einstellungen, in die es eins zu eins kopiert wird.
//
// Farben sind Windows-Farbnummern &H00BBGGRR (Rot im niedrigsten Byte); ist das
// höchste Bit gesetzt, nennt das unterste Byte eine Systemfarbe (&H80000012 =
// Systemfarbe 18, die Schriftfarbe von Schaltflächen).
#include <QString>
#include <QtGlobal>

struct FarbProfil {
    QString Name;
    quint32 FarbeFunktionen = 0;
    quint32 FarbeFunktionenHintergrund = 0;
    quint32 FarbeListen = 0;
    quint32 FarbeListenHintergrund = 0;
    quint32 FarbeÜberschrift = 0;
    quint32 FarbeÜberschriftHintergrund = 0;
    quint32 FarbeBeschreibungen = 0;
    quint32 FarbeFunktionenBesucht = 0;
    qint16 FunktionenUnterstreichen = 0; // 1 = Verweise immer unterstrichen
    quint32 FarbeRahmen = 0;

    bool operator==(const FarbProfil&) const = default;
};
