#include "Id3v1.h"

#include "common/Hilfen.h"
#include "formats/Bytes.h"

namespace {

constexpr qsizetype blockLänge = 128;
// Codes ab hier kennt die Genre-Tabelle nicht; sie werden "kein Genre" (255).
constexpr int genreAnzahl = 145;

} // namespace

QByteArray Mp3tagLesenStr(Bytequelle& quelle)
{
    if (quelle.größe() < blockLänge)
        return {};
    const QByteArray block = quelle.ende(blockLänge);
    return block.size() == blockLänge && block.startsWith("TAG") ? block : QByteArray();
}

QByteArray Mp3tagLesenStr(const QString& pfad)
{
    const LeseDatei datei(pfad);
    Bytequelle quelle = QuelleÜber(datei);
    return Mp3tagLesenStr(quelle);
}

void Mp3TAGLesenV1(IndexEintrag& eintrag, QByteArrayView block, bool kommentarZeilenumbrücheBehalten)
{
    if (block.size() != blockLänge) {
        TagDatenLeeren(eintrag, 1);
        return;
    }
    // Positionen ab 1 wie im Block beschrieben.
    const auto feld = [&](qsizetype von, qsizetype länge, bool umbrücheBehalten) {
        return TextBereinigen(Windows1252ZuText(block.sliced(von - 1, länge)), umbrücheBehalten);
    };
    eintrag.Tag_ID3v1_Kennung = feld(1, 3, false);
    eintrag.Tag_ID3v1_Titel = feld(4, 30, false);
    eintrag.Tag_ID3v1_Interpret = feld(34, 30, false);
    eintrag.Tag_ID3v1_Album = feld(64, 30, false);
    eintrag.Tag_ID3v1_Jahr = feld(94, 4, false);
    eintrag.Tag_ID3v1_Kommentar = feld(98, 28, kommentarZeilenumbrücheBehalten);

    // ID3v1.1: ein Nullbyte an 126, dann die Titelnummer. Sonst gehören 126 und
    // 127 zum Kommentar, aber nur, wenn er bis zum Ende seines Feldes reicht.
    if (block[125] == '\0') {
        const int track = static_cast<quint8>(block[126]);
        eintrag.Tag_ID3v1_Track = track == 0 ? QString() : QString::number(track);
    } else if (eintrag.Tag_ID3v1_Kommentar.size() == 28) {
        eintrag.Tag_ID3v1_Kommentar += feld(126, 2, kommentarZeilenumbrücheBehalten);
    }

    const int genre = static_cast<quint8>(block[127]);
    eintrag.Tag_ID3v1_Genre = QString(QChar(char16_t(genre >= genreAnzahl ? 255 : genre)));
    eintrag.TAG_Gelesen[0] = 1;
}
