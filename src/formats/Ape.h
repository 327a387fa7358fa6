#pragma once
// APE-Tags (Version 1 und 2) am Ende einer Datei finden. Viele Sammlungen
// tragen eines (ReplayGain-Werte, Daten zum Rückgängigmachen einer
// Lautstärkeänderung), am Dateiende oder vor dem ID3v1-Tag; dort suchen die
// Leser es. Gelesen wird nur, wo es steht: der Lyrics3-Block neben ihm wird
// so gefunden und so geschrieben, dass die Leser das APE-Tag weiter finden.
#include <QtGlobal>

#include <optional>

class Bytequelle;

// Ein APE-Tag in der Datei: Anfang (0-basiert) und Länge, mit seinem Kopf,
// wenn es einen hat.
struct ApeTag {
    qint64 anfang = 0;
    qint64 länge = 0;
    qint64 ende() const { return anfang + länge; }
};

// Das APE-Tag, dessen Fuß (32 Bytes, "APETAGEX") unmittelbar vor ende
// (0-basiert, ausschließlich) steht; nullopt ohne einen Fuß dort oder wenn
// die Größe, die er sagt, nicht in die Datei vor ende passt. Den Kopf, den
// der Fuß ansagt, zählt es nur mit, wenn er dasteht: die Leser lesen ein
// APE-Tag vom Fuß aus.
std::optional<ApeTag> ApeTagVor(Bytequelle& quelle, qint64 ende);
