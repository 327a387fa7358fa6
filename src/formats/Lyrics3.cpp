#include "Lyrics3.h"

#include "common/Hilfen.h"
#include "formats/Bytes.h"

#include <QFile>

#include <optional>

namespace {

// Platz für Größe und Endmarke einer Version 2 (15) und einen ID3v1-Block (128).
constexpr qint64 endFenster = 143;
// Ein Block der Version 1 hält höchstens 5100 Zeichen Text; so weit reicht die
// Suche nach seinem Anfang vor das Endfenster zurück.
constexpr qint64 anfangSuche = 5200;
static_assert(endFenster + anfangSuche == Lyrics3Rückblick);
const QByteArray anfangMarke = QByteArrayLiteral("LYRICSBEGIN");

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

} // namespace

bool Mp3TAGLesenLyrics(Bytequelle& quelle, IndexEintrag& eintrag)
{
    LyricsLeeren(eintrag);

    const qint64 länge = quelle.größe();
    if (länge <= endFenster)
        return true;
    const QByteArray ende = quelle.ende(endFenster);
    if (ende.size() != endFenster)
        return false;
    const qint64 w = länge - endFenster; // 0-basiert

    // Ein Block endet unmittelbar vor dem ID3v1-Block, ohne einen mit dem
    // letzten Byte der Datei: nur dort zählt eine Endmarke. Eine an anderer
    // Stelle ist Text, im Kommentar des ID3v1-Blocks oder im letzten Feld eines
    // Blocks. Als Ende gelesen, verfehlte sie den Block (ein Schreiber hängte
    // dann einen neuen dahinter) oder reichte in den ID3v1-Block (wer den Block
    // ersetzt oder entfernt, schnitte dessen Anfang mit fort).
    const qint64 v1 = endFenster - 128;
    const qsizetype q = QByteArrayView(ende).sliced(v1).startsWith("TAG") ? v1 - 9 : endFenster - 9;
    const QByteArrayView marke = QByteArrayView(ende).sliced(q, 9);
    qint64 anfang = 0; // 0-basiert
    qint64 größe = 0;
    if (marke == "LYRICS200") {
        eintrag.Tag_Lyrics_Version = 2;
        const std::optional<qint32> zahl = Ziffern(QByteArrayView(ende).sliced(q - 6, 6));
        if (!zahl)
            return false;
        größe = qint64(*zahl) + 15;
        anfang = w + q + 9 - größe;
    } else if (marke == "LYRICSEND") {
        eintrag.Tag_Lyrics_Version = 1;
        const qint64 fensterAnfang = std::max<qint64>(0, w - anfangSuche);
        const QByteArray fenster = quelle.lesen(fensterAnfang, länge - fensterAnfang);
        const qsizetype endMarke = qsizetype(w - fensterAnfang) + q;
        if (endMarke < anfangMarke.size())
            return false;
        const qsizetype b = fenster.lastIndexOf(anfangMarke, endMarke - anfangMarke.size());
        if (b < 0)
            return false;
        // Der Block endet mit dem ersten "LYRICSEND" hinter seinem Anfang.
        const qsizetype e = fenster.indexOf("LYRICSEND", b + anfangMarke.size());
        anfang = fensterAnfang + b;
        größe = e + 9 - b;
    } else {
        return true;
    }
    // Eine Größe, die vor den Dateianfang zeigt, gehört zu keinem Block.
    if (anfang < 0)
        return false;
    eintrag.Tag_Lyrics_Größe = qint32(größe);
    eintrag.Tag_Lyrics_Position = qint32(anfang + 1);

    const QByteArray block = quelle.lesen(anfang, größe);
    if (block.size() != größe || !block.startsWith(anfangMarke))
        return false;
    if (eintrag.Tag_Lyrics_Version == 1) {
        eintrag.Tag_Lyrics_Text = Windows1252ZuText(QByteArrayView(block).sliced(11, größe - 20));
    } else if (größe < 26 || !FelderLesen(QByteArrayView(block).sliced(11, größe - 26), eintrag)) {
        return false;
    }
    eintrag.TAG_Gelesen[2] = 1;
    return true;
}

bool Mp3TAGLesenLyrics(const QString& pfad, IndexEintrag& eintrag)
{
    LyricsLeeren(eintrag);
    if (!DateiExistiert(pfad))
        return false;
    QFile datei(pfad);
    Fehler fehler;
    if (!DateiZumLesenÖffnen(datei, fehler))
        return false;
    Bytequelle quelle(datei);
    return Mp3TAGLesenLyrics(quelle, eintrag);
}
