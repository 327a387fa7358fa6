#pragma once
// Der Sitzungsverwalter des Desktops für Tests, die das Abmelden ohne
// Sitzungsprotokoll aufrufen: er erlaubt Fragen oder nicht und merkt sich,
// was das Programm ihm sagte.
#include "mainwindow/Abmelden.h"

struct SitzungsAttrappe final : Sitzungsverwalter {
    bool fragenErlaubt = false;
    bool zweiteRunde = false;

    int fragenErbeten = 0;
    bool zweiteRundeErbeten = false;
    bool nichtGespeichert = false;

    bool FragenErlaubt() override
    {
        ++fragenErbeten;
        return fragenErlaubt;
    }
    bool ZweiteRunde() override { return zweiteRunde; }
    void ZweiteRundeErbitten() override { zweiteRundeErbeten = true; }
    void NichtGespeichert() override { nichtGespeichert = true; }

    // Was der Verwalter am Ende hörte: "gespeichert", wenn nichts anderes.
    bool gespeichert() const { return !zweiteRundeErbeten && !nichtGespeichert; }
};
