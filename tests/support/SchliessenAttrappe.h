#pragma once
// Ein Hauptfenster für die Schließfolge (Form_QueryUnload), das nur
// aufzeichnet, ob sie es anrührte.
#include "mainwindow/Hauptfenster.h"

class SchließenAttrappe final : public SchließenOberfläche {
public:
    int aufrufe = 0;
    void SpaltenSpeichern() override { ++aufrufe; }
    bool Sichtbar() override { return ++aufrufe, true; }
    bool Minimiert() override { return ++aufrufe, false; }
    bool Maximiert() override { return ++aufrufe, false; }
    void BeendenDialogZeigen() override { ++aufrufe; }
    void Minimieren() override { ++aufrufe; }
    void InTrayVerstecken() override { ++aufrufe; }
    void NormalZeigen() override { ++aufrufe; }
    TwipsRechteck FensterPlatz() override { return ++aufrufe, TwipsRechteck {}; }
    // The balance and volume getters return 0 without counting, so reading these values alone
    // leaves aufrufe at zero.
    qint16 BalanceWert() override { return 0; }
    qint16 LautstärkeWert() override { return 0; }
    void EreignisseVerarbeiten() override { ++aufrufe; }
    void TrayIconAnzeigen(bool) override { ++aufrufe; }
    void MenüsBeenden() override { ++aufrufe; }
};
