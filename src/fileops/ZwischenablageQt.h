#pragma once
// Die Zwischenablage des Desktops für die Dateifunktionen, und die Punkte
// "Ausschneiden", "Kopieren" und "Einfügen" des Kontextmenüs.
#include "fileops/Zwischenablage.h"

class ZwischenablageQt final : public DateiAblage {
public:
    const QMimeData* Lesen() override;
    bool Schreiben(QMimeData* daten) override;
};

// Ausschneiden und Kopieren nehmen die gewählten Einträge und tun ohne Auswahl
// nichts; Einfügen geht immer.
void ZwischenablageAusführen(Programm& p, AblageFunktion funktion);
