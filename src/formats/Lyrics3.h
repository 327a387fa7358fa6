#pragma once
// Lyrics3-Blöcke der Versionen 1 und 2 lesen: zwischen den Audiodaten und dem
// ID3v1-Tag am Ende der Datei, oder unmittelbar vor einem APE-Tag dort.
#include "common/IndexEintrag.h"
#include "formats/Ape.h"

#include <QString>

#include <optional>

class Bytequelle;

// So weit vor seiner Endmarke sucht Mp3TAGLesenLyrics den Anfang eines Blocks
// der Version 1 höchstens: "LYRICSBEGIN" und die 5100 Bytes Text, die ein
// solcher Block höchstens hält.
inline constexpr qint64 Lyrics3Rückblick = 11 + 5100;

// Wo ein Lyrics3-Block enden kann: vor dem ID3v1-Block oder am Dateiende
// (blockEnde, 0-basiert, ausschließlich), oder, steht dort ein APE-Tag (ape),
// unmittelbar vor ihm.
struct Lyrics3Platz {
    qint64 blockEnde = 0;
    std::optional<ApeTag> ape;
};
Lyrics3Platz Lyrics3PlatzFinden(Bytequelle& quelle);

// Leert den Lyrics3-Teil und liest den Block, wenn einer da ist: der vor dem
// ID3v1-Block oder am Dateiende, sonst der vor einem APE-Tag dort. true: kein
// Block oder gelesen; false: Block beschädigt oder Lesefehler (was bis dahin
// gesetzt war, bleibt).
bool Mp3TAGLesenLyrics(Bytequelle& quelle, IndexEintrag& eintrag);
