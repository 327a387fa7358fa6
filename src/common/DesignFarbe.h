#pragma once
// Farbnummern zerlegen: &H00BBGGRR mit Rot im untersten Byte; ist das oberste
// Bit gesetzt, nennt das unterste Byte eine Systemfarbe.
#include <QtGlobal>

struct FarbeRgb {
    int rot = 0, grün = 0, blau = 0;
    bool system = false;
    int systemIndex = 0;
};

FarbeRgb FarbeZerlegen(quint32 nummer);
// Ein Schriftstil ist an bei -1 und bei 1 oder mehr; 0 und andere negative Werte: aus.
bool SchriftStilAn(qint32 wert);
