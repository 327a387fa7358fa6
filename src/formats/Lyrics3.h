#pragma once
// Lyrics3-Blöcke der Versionen 1 und 2 lesen: zwischen den Audiodaten und dem
// ID3v1-Tag am Ende der Datei.
#include "common/IndexEintrag.h"

#include <QString>

class Bytequelle;

// So weit vor dem Dateiende liest Mp3TAGLesenLyrics höchstens: die letzten
// 143 Bytes (Größe und Endmarke einer Version 2 und ein ID3v1-Block) und
// davor die Suche nach dem Anfang eines Blocks der Version 1.
inline constexpr qint64 Lyrics3Rückblick = 143 + 5200;

// Leert den Lyrics3-Teil und liest den Block, wenn einer da ist. true: kein
// Block oder gelesen; false: Datei fehlt, Block beschädigt oder Lesefehler
// (was bis dahin gesetzt war, bleibt).
bool Mp3TAGLesenLyrics(Bytequelle& quelle, IndexEintrag& eintrag);
bool Mp3TAGLesenLyrics(const QString& pfad, IndexEintrag& eintrag);
