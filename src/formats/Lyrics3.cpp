#include "Lyrics3.h"

#include "common/Hilfen.h"
#include "formats/Bytes.h"

#include <optional>

namespace {

constexpr qint64 id3v1Länge = 128;
// Größe (6 Ziffern) und Endmarke einer Version 2.
constexpr qint64 v2Schluss = 15;
constexpr qint64 markeLänge = 9;
const QByteArray anfangMarke = QByteArrayLiteral("LYRICSBEGIN");
static_assert(Lyrics3Rückblick == 11 + 5100);

std::optional<qint32> Ziffern(QByteArrayView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint32 zahl = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        zahl = zahl * 10 + (c - '0');
    }
    return zahl;
}

// Die Felder eines Blocks der Version 2: Kennung (3), Länge (5 Ziffern), Wert.
// Die übrigen Felder wachsen in rest, einem QString mit Vorrat: der Eintrag
// hält nur genau passende Texte, Feld für Feld angehängt hieße alles kopieren.
bool FelderLesen(QByteArrayView felder, IndexEintrag& eintrag, QString& rest)
{
    qsizetype s = 0;
    // Ein Feldkopf hat 8 Zeichen; auch ein Text aus einem Zeichen ist ein Feld.
    while (felder.size() - s >= 8) {
        const QByteArray kennung = felder.sliced(s, 3).toByteArray().toUpper();
        const std::optional<qint32> länge = Ziffern(felder.sliced(s + 3, 5));
        if (!länge || *länge > felder.size() - s - 8)
            return false;
        const QByteArrayView wert = felder.sliced(s + 8, *länge);
        if (kennung == "LYR")
            eintrag.Tag_Lyrics_Text = Windows1252ZuText(wert);
        else if (kennung != "IND" && kennung != "CRC")
            rest += RohText(felder.sliced(s, 8 + *länge));
        s += 8 + *länge;
    }
    return true;
}

bool FelderLesen(QByteArrayView felder, IndexEintrag& eintrag)
{
    QString rest = eintrag.Tag_Lyrics_Rest;
    const bool gelesen = FelderLesen(felder, eintrag, rest);
    eintrag.Tag_Lyrics_Rest = rest;
    return gelesen;
}

void LyricsLeeren(IndexEintrag& eintrag)
{
    eintrag.TAG_Gelesen[2] = 2;
    eintrag.Tag_Lyrics_Version = 0;
    eintrag.Tag_Lyrics_Größe = 0;
    eintrag.Tag_Lyrics_Position = 0;
    eintrag.Tag_Lyrics_Geladen = false;
    eintrag.Tag_Lyrics_Text.clear();
    eintrag.Tag_Lyrics_Rest.clear();
}

enum class Fund { Keiner, Gelesen, Beschädigt };

// Der Anfang eines Blocks der Version 1 vor seiner Endmarke (0-basiert): das
// erste "LYRICSBEGIN", das höchstens Lyrics3Rückblick Bytes vor ihr beginnt.
// Steht "LYRICSBEGIN" auch im Text, beginnt der Block vor ihm; das
// nächstliegende fände nur den Rest des Texts. nullopt ohne eines.
std::optional<qint64> V1Anfang(Bytequelle& quelle, qint64 endMarke)
{
    const qint64 von = std::max<qint64>(0, endMarke - Lyrics3Rückblick);
    const QByteArray fenster = quelle.lesen(von, endMarke - von);
    if (fenster.size() != endMarke - von)
        return std::nullopt;
    const qsizetype b = fenster.indexOf(anfangMarke);
    if (b < 0)
        return std::nullopt;
    return von + b;
}

// Der Block, der unmittelbar vor ende (0-basiert, ausschließlich) endet. Ein
// Block der Version 1 reicht von seinem Anfang bis zu dieser Endmarke, auch
// wenn sein Text "LYRICSEND" hält.
Fund BlockVor(Bytequelle& quelle, qint64 ende, IndexEintrag& eintrag)
{
    if (ende < markeLänge)
        return Fund::Keiner;
    const QByteArray marke = quelle.lesen(ende - markeLänge, markeLänge);
    qint64 anfang = 0; // 0-basiert
    qint64 größe = 0;
    if (marke == "LYRICS200") {
        eintrag.Tag_Lyrics_Version = 2;
        const std::optional<qint32> zahl
            = ende >= v2Schluss ? Ziffern(quelle.lesen(ende - v2Schluss, 6)) : std::nullopt;
        if (!zahl)
            return Fund::Beschädigt;
        größe = qint64(*zahl) + v2Schluss;
        anfang = ende - größe;
    } else if (marke == "LYRICSEND") {
        eintrag.Tag_Lyrics_Version = 1;
        const std::optional<qint64> b = V1Anfang(quelle, ende - markeLänge);
        if (!b)
            return Fund::Beschädigt;
        anfang = *b;
        größe = ende - anfang;
    } else {
        return Fund::Keiner;
    }
    // Eine Größe, die vor den Dateianfang zeigt, gehört zu keinem Block.
    if (anfang < 0)
        return Fund::Beschädigt;
    eintrag.Tag_Lyrics_Größe = qint32(größe);
    eintrag.Tag_Lyrics_Position = qint32(anfang + 1);

    const QByteArray block = quelle.lesen(anfang, größe);
    if (block.size() != größe || !block.startsWith(anfangMarke))
        return Fund::Beschädigt;
    if (eintrag.Tag_Lyrics_Version == 1) {
        eintrag.Tag_Lyrics_Text = Windows1252ZuText(QByteArrayView(block).sliced(11, größe - 20));
    } else if (größe < 26 || !FelderLesen(QByteArrayView(block).sliced(11, größe - 26), eintrag)) {
        return Fund::Beschädigt;
    }
    return Fund::Gelesen;
}

} // namespace

Lyrics3Platz Lyrics3PlatzFinden(Bytequelle& quelle)
{
    // Ein Block endet unmittelbar vor dem ID3v1-Block, ohne einen mit dem
    // letzten Byte der Datei: nur dort zählt eine Endmarke. Eine an anderer
    // Stelle ist Text, im Kommentar des ID3v1-Blocks oder im letzten Feld eines
    // Blocks. Als Ende gelesen, verfehlte sie den Block (ein Schreiber hängte
    // dann einen neuen dahinter) oder reichte in den ID3v1-Block (wer den Block
    // ersetzt oder entfernt, schnitte dessen Anfang mit fort).
    const qint64 länge = quelle.größe();
    const bool mitId3v1 = länge >= id3v1Länge && quelle.ende(id3v1Länge).startsWith("TAG");
    Lyrics3Platz platz { mitId3v1 ? länge - id3v1Länge : länge, std::nullopt };
    // Steht dort ein APE-Tag, suchen die Leser es dort; ein Block steht dann
    // vor ihm (oder, von einem anderen Programm, hinter ihm).
    platz.ape = ApeTagVor(quelle, platz.blockEnde);
    return platz;
}

bool Mp3TAGLesenLyrics(Bytequelle& quelle, IndexEintrag& eintrag)
{
    LyricsLeeren(eintrag);
    // Eine Datei aus nicht mehr Bytes, als Größe, Endmarke und ein
    // ID3v1-Block brauchen, hat keinen Block.
    if (quelle.größe() <= v2Schluss + id3v1Länge)
        return true;
    const Lyrics3Platz platz = Lyrics3PlatzFinden(quelle);
    Fund fund = BlockVor(quelle, platz.blockEnde, eintrag);
    if (fund == Fund::Keiner && platz.ape)
        fund = BlockVor(quelle, platz.ape->anfang, eintrag);
    if (quelle.fehler())
        return false;
    if (fund == Fund::Gelesen)
        eintrag.TAG_Gelesen[2] = 1;
    return fund != Fund::Beschädigt;
}
