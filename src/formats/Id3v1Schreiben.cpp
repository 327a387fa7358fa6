#include "formats/Id3v1Schreiben.h"

#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "formats/Bytes.h"
#include "formats/Id3v1.h"
#include "formats/SicherSchreiben.h"
#include "formats/TagSchreiber.h"

#include <algorithm>
#include <array>

namespace {

// Zeichen → Byte, aus dem Leser gebildet, damit Lesen und Schreiben einander
// genau umkehren.
const std::array<char16_t, 256>& Windows1252Zeichen()
{
    static const std::array<char16_t, 256> tabelle = [] {
        std::array<char16_t, 256> t {};
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString z = Windows1252ZuText(QByteArrayView(&c, 1));
            t[size_t(b)] = z.size() == 1 ? z[0].unicode() : u'?';
        }
        return t;
    }();
    return tabelle;
}

char Windows1252Byte(char16_t zeichen)
{
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF))
        return char(zeichen);
    const auto& t = Windows1252Zeichen();
    for (int b = 0x80; b < 0xA0; ++b)
        if (t[size_t(b)] == zeichen)
            return char(b);
    return '?';
}

// Ein Zeichen, dessen Code selbst das Byte ist (Tracknummer, Genre-Code).
char CodeByte(QChar zeichen)
{
    return zeichen.unicode() <= 0xFF ? char(zeichen.unicode()) : char(0xFF);
}

// Die Kennung und die sieben Felder des Blocks als Bytebereiche: Anfang (ab 0)
// und Länge.
struct ID3v1Feld {
    qsizetype anfang;
    qsizetype länge;
};
constexpr ID3v1Feld kennungFeld { 0, 3 }, titelFeld { 3, 30 }, interpretFeld { 33, 30 }, albumFeld { 63, 30 },
    jahrFeld { 93, 4 }, kommentarFeld { 97, 28 }, trackFeld { 125, 2 }, genreFeld { 127, 1 };
constexpr ID3v1Feld id3v1Felder[] = { titelFeld, interpretFeld, albumFeld, jahrFeld, kommentarFeld, trackFeld,
    genreFeld };

// Schreibt wert in das Feld, abgeschnitten auf seine Länge.
void FeldSetzen(QByteArray& block, ID3v1Feld feld, const QByteArray& wert)
{
    const qsizetype n = std::min(feld.länge, wert.size());
    for (qsizetype i = 0; i < n; ++i)
        block[feld.anfang + i] = wert[i];
}

QByteArrayView FeldBytes(const QByteArray& block, ID3v1Feld feld)
{
    return QByteArrayView(block).sliced(feld.anfang, feld.länge);
}

// Ein Block, wie der Editor ihn aus leeren Feldern baut: Texte aus
// Leerzeichen, Kommentar und Titelnummer aus Nullbytes, kein Genre.
QByteArray LeererBlock()
{
    return "TAG" + QByteArray(94, ' ') + QByteArray(30, '\0') + '\xFF';
}

// Ein Kommentar aus Nullbytes und Leerzeichen ist leer, samt den Zeichen 29
// und 30, wenn keine Titelnummer sie belegt.
bool KommentarLeer(const QByteArray& block)
{
    const auto leer = [](QByteArrayView b) {
        return std::all_of(b.begin(), b.end(), [](char c) { return c == '\0' || c == ' '; });
    };
    return leer(FeldBytes(block, kommentarFeld)) && (block[trackFeld.anfang] == '\0' || leer(FeldBytes(block, trackFeld)));
}

} // namespace

QByteArray ID3v1BlockZusammenführen(const QByteArray& block, const ID3v1Vorlage& vorlage, const QByteArray& jetzt)
{
    const QByteArray datei = jetzt.size() == 128 && jetzt.startsWith("TAG") ? jetzt : LeererBlock();
    if (block.size() != 128 || vorlage.geladen.size() != 128)
        return block;
    QByteArray ergebnis = block;
    for (const ID3v1Feld feld : id3v1Felder) {
        bool geändert = FeldBytes(block, feld) != FeldBytes(vorlage.geladen, feld);
        if (feld.anfang == kommentarFeld.anfang && vorlage.kommentarHinweis)
            geändert = KommentarLeer(datei);
        if (!geändert)
            ergebnis.replace(feld.anfang, feld.länge, FeldBytes(datei, feld).toByteArray());
    }
    return ergebnis;
}

QByteArray Windows1252AusText(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar z : text)
        bytes += Windows1252Byte(z.unicode());
    return bytes;
}

QByteArray Mp3TAGSpeichernV1TAGZurückgeben(const ID3v1Datensatz& d)
{
    QByteArray block(128, ' ');
    FeldSetzen(block, kennungFeld, "TAG");
    FeldSetzen(block, titelFeld, Windows1252AusText(d.Titel));
    FeldSetzen(block, interpretFeld, Windows1252AusText(d.Interpret));
    FeldSetzen(block, albumFeld, Windows1252AusText(d.Album));
    FeldSetzen(block, jahrFeld, Windows1252AusText(d.Jahr));
    FeldSetzen(block, kommentarFeld, Windows1252AusText(d.Kommentar));
    // ID3v1.1: nach dem Nullzeichen ist das zweite Zeichen eine Zahl, kein Text.
    QByteArray track;
    if (!d.Track.isEmpty() && d.Track[0].unicode() == 0)
        track = QByteArray(1, '\0') + (d.Track.size() > 1 ? QByteArray(1, CodeByte(d.Track[1])) : QByteArray());
    else
        track = Windows1252AusText(d.Track);
    FeldSetzen(block, trackFeld, track);
    if (!d.Genre.isEmpty())
        block[genreFeld.anfang] = CodeByte(d.Genre[0]);
    return block;
}

bool Mp3TAGSpeichernV1(
    Programm& p, const TagEditorZustand& editor, qint32 position, const QByteArray& block, QString& meldung,
    const TagSchreibenMit& mit, const ID3v1Vorlage* vorlage)
{
    meldung.clear();
    const QString pfad = TagEditorPfad(p, editor, position);

    if (!DateiExistiert(pfad)) {
        meldung = TagDateiFehltMeldung(QStringLiteral("ID3v1"), pfad);
        return false;
    }
    // Ein Block anderer Länge würde Audiodaten überschreiben oder einen
    // zweiten, kaputten Block anhängen.
    if (block.size() != 128 || !block.startsWith("TAG")) {
        meldung = TagSpeicherFehlerMeldung(QStringLiteral("ID3v1"), pfad, FehlerMitNummer(5), p.konstanten.DateiFehlerHinweis);
        return false;
    }

    TagSchreiber schreiber(p, QStringLiteral("ID3v1"), pfad, meldung, mit);
    if (!schreiber.anfangen())
        return false;
    // Ein vorhandener Block wird ersetzt, sonst wird angehängt. Was gelesen
    // wurde, prüft das Schreiben unter der Sperre noch einmal.
    std::optional<GelesenerStand> stand = schreiber.lesen(-128, 128);
    if (!stand)
        return false;
    if (stand->bytes.size() != 128 || !stand->bytes.startsWith("TAG"))
        stand->bytes.clear();
    const qint64 schreibPosition = stand->länge - stand->bytes.size();
    // Felder, die der Benutzer nicht änderte, kommen aus dem Block, der jetzt
    // in der Datei steht: ein anderes Programm kann sie inzwischen geändert haben.
    const QByteArray neu = vorlage ? ID3v1BlockZusammenführen(block, *vorlage, stand->bytes) : block;
    return schreiber.anOrtSchreiben(schreibPosition, neu, *stand, TagSchreiber::Umfang::DarfWachsen);
}
