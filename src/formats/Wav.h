#pragma once
// WAV-Dateien (RIFF WAVE): Frequenz, Kanäle, Sample-Breite und Dauer.
#include "common/IndexEintrag.h"

#include <QString>

class Bytequelle;

// Setzt die drei Tag-Zustände auf 2 und liest die Werte aus dem Format-Block
// ("fmt "); die Dauer aus der Länge des Daten-Blocks ("data"), ohne einen
// solchen aus der Dateilänge. fehlgeschlagen, wenn die Datei kein lesbares
// RIFF WAVE ist oder ihre Werte keine Dauer ergeben; eine Datei von höchstens
// 22 Bytes gilt nicht als fehlgeschlagen.
IndexEintrag WAVHeaderLesen(Bytequelle& quelle, IndexEintrag eintrag, bool& fehlgeschlagen);
