/*
 * Builds a reproducible corpus of varied, partly damaged media files for tests, and separately
 * loads the MP3 and WAV fixtures from disk. Erzeugen seeds one Würfel from the file number, picks
 * a file kind and hands that same Würfel by reference through every builder (Mp3, Id3v2Tag, Audio,
 * Lyrics, Beschädigen). Because all choices come from one sequence, changing the number, order or
 * condition of any draw changes the bytes of every file built after that point for the same
 * number.
 */
#pragma once
// Viele verschiedene Mediendateien aus einem festen Startwert: MPEG-Audio jeder
// Version und Schicht mit und ohne VBR-Kopf, ID3v2.2 bis 2.4 mit allerlei
// Frames, Kodierungen und Flags, Lyrics3 beider Versionen, ID3v1, Müll vor dem
// Tag, WAV, WMA, andere Endungen; ein Teil davon beschädigt (abgeschnitten,
// Bytes überschrieben, falsche Größen). Dieselbe Nummer gibt immer dieselbe Datei.
#include "MedienBau.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <random>

namespace vielfalt {

using namespace bau;

// Ein Würfel mit festem Ablauf: mt19937 liefert auf jeder Plattform dieselbe Folge.
class Würfel {
public:
    // The seed fixes the whole sequence; two Würfel with equal seeds give identical results for
    // identical calls.
    explicit Würfel(quint32 saat)
        : zahlen_(saat)
    {
    }
    // 0 bis n - 1
    quint32 bis(quint32 n) { return n == 0 ? 0 : quint32(zahlen_() % n); }
    // True with probability p/100: bis(100) yields 0..99, so p = 0 is never true and p >= 100
    // always is.
    bool prozent(quint32 p) { return bis(100) < p; }
    // Picks an index via bis(size), consuming one generator value for a non-empty list.
    template <typename T> const T& eines(const QList<T>& liste) { return liste[qsizetype(bis(quint32(liste.size())))]; }
    // Takes one generator value per byte and keeps its low 8 bits, so n bytes cost n draws.
    QByteArray bytes(qsizetype n)
    {
        QByteArray b(n, Qt::Uninitialized);
        for (char& c : b)
            c = char(zahlen_() & 0xFF);
        return b;
    }

private:
    std::mt19937 zahlen_;
};

struct Datei {
    QString name;  // mit Endung
    QByteArray inhalt;
};

// Byte-order mark FF FE, each UTF-16 code unit as two bytes via KleinEndian, then a two-byte zero
// terminator.
inline QByteArray Utf16Le(const QString& text)
{
    QByteArray b("\xFF\xFE", 2);
    for (const QChar c : text)
        b += KleinEndian(c.unicode(), 2);
    return b + QByteArray(2, '\0');
}

// Ein Textframe in einer der vier Kodierungen.
inline QByteArray Textinhalt(Würfel& w, const QString& text)
{
    // The selector byte matches the ID3v2 encodings: 0 Latin-1, 1 UTF-16 with BOM and terminator,
    // 2 UTF-16 big-endian without BOM or terminator, 3 UTF-8; toLatin1 turns characters like those
    // of "日本" into '?'.
    switch (w.bis(4)) {
    case 0:
        return QByteArray(1, '\0') + text.toLatin1();
    case 1:
        return QByteArray(1, '\1') + Utf16Le(text);
    case 2: {
        QByteArray b(1, '\2');
        for (const QChar c : text)
            b += GroßEndian(c.unicode(), 2);
        return b;
    }
    default:
        return QByteArray(1, '\3') + text.toUtf8();
    }
}

inline QString Wort(Würfel& w)
{
    // Includes an empty word and non-ASCII words so every encoding meets edge cases.
    static const QList<QString> wörter { "Titel", "Grüße", "Über", "Straße", "Liebe", "7 Tage", "A", "",
        "Der lange Weg nach Hause", "Ça va", "日本" };
    return w.eines(wörter);
}

// Ein ID3v2-Tag der Version 2, 3 oder 4 mit zufälligen Frames, Flags und Padding.
inline QByteArray Id3v2Tag(Würfel& w, int version)
{
    static const QList<QByteArray> texte23 { "TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "TENC", "TCOP", "TOPE",
        "TCOM", "TLAN", "TLEN", "TMED", "TPUB", "TSSE", "TXXX", "TIT1" };
    static const QList<QByteArray> texte22 { "TT2", "TP1", "TAL", "TRK", "TYE", "TCO", "TEN", "TCR", "TT1" };
    QByteArray frames;
    // 0..8 frames; zero leaves an empty frame area.
    const quint32 anzahl = w.bis(9);
    for (quint32 i = 0; i < anzahl; ++i) {
        // art 0..9; for v2.3/2.4 cases 0..6 build special frames and 7..9 a text frame from
        // texte23.
        const quint32 art = w.bis(10);
        QByteArray id, inhalt;
        if (version == 2) {
            id = art == 0 ? QByteArray("COM") : art == 1 ? QByteArray("PIC") : w.eines(texte22);
            // PIC: encoding byte, three-letter format, one type byte, an empty description, then
            // 0..2999 random bytes.
            inhalt = art == 1 ? QByteArray("\0JPG\3\0", 6) + w.bytes(w.bis(3000)) : Textinhalt(w, Wort(w));
            if (art == 0)
                inhalt.insert(1, "deu\0", 4);
            frames += Frame22(id, inhalt);
            continue;
        }
        switch (art) {
        case 0:
            id = "COMM";
            inhalt = Textinhalt(w, Wort(w));
            // Only the first variant puts a zero after the language; the other has no description
            // terminator there.
            inhalt.insert(1, w.prozent(50) ? QByteArray("eng\0", 4) : QByteArray("deu", 3));
            break;
        case 1:
            id = "APIC";
            // Encoding 0, zero-terminated MIME type, one type byte, empty description: 1+11+1+1 =
            // 14 bytes, then 0..5999 random bytes.
            inhalt = QByteArray("\0image/jpeg\0\3\0", 14) + w.bytes(w.bis(6000));
            break;
        case 2:
            id = "POPM";
            inhalt = QByteArray("a@b.de\0", 7) + char(w.bis(256)) + GroßEndian(w.bis(100));
            break;
        case 3:
            id = version == 4 ? "TDRC" : "TYER";
            inhalt = Textinhalt(w, w.prozent(70) ? QStringLiteral("1999-05-01") : Wort(w));
            break;
        case 4:
            id = "WXXX";
            inhalt = Textinhalt(w, Wort(w)) + "http://x.example/" + w.bytes(w.bis(4)).toHex();
            break;
        case 5:
            id = "PCNT";
            inhalt = GroßEndian(w.bis(1000));
            break;
        case 6:
            id = "PRIV";
            inhalt = w.bytes(w.bis(200));
            break;
        default:
            id = w.eines(texte23);
            inhalt = Textinhalt(w, Wort(w));
            break;
        }
        quint8 flags = 0;
        if (w.prozent(10))
            flags = version == 4 ? quint8(w.eines(QList<int> { 0x40, 0x01, 0x02, 0x08, 0x04 })) : quint8(w.eines(
                QList<int> { 0x20, 0x80, 0x40 }));
        // The size is taken before synchronising, so it states the original length; the prefix
        // itself is then synchronised too.
        if (version == 4 && (flags & 0x01))
            inhalt = Syncsafe(quint32(inhalt.size())) + inhalt;
        if (version == 4 && (flags & 0x02))
            inhalt = Synchronisieren(inhalt);
        // The extra byte is prepended after synchronising, so it stays unsynchronised.
        if (flags & (version == 4 ? 0x40 : 0x20))
            inhalt.prepend(char(w.bis(256)));
        frames += version == 4 ? Frame24(id, inhalt, flags) : Frame23(id, inhalt, flags);
    }
    quint8 flags = 0;
    if (w.prozent(15)) {
        flags |= 0x40;  // erweiterter Kopf
        // v3 gets a size of 6 and six zero bytes; v4 gets a syncsafe 6, then 0x01 and 0x00; placed
        // before the frames and, in v3, included in a later tag-wide Synchronisieren.
        frames = (version == 3 ? GroßEndian(6) + QByteArray(6, '\0') : Syncsafe(6) + QByteArray("\x01\0", 2)) + frames;
    }
    if (version == 3 && w.prozent(15)) {
        flags |= 0x80;
        frames = Synchronisieren(frames);
    }
    // Padding is 0 in one of three cases, otherwise 0..1999; bis(2000) is only drawn in the latter
    // case.
    QByteArray tag = Id3v2(version, frames, int(w.bis(3) == 0 ? 0 : w.bis(2000)), flags);
    if (version == 4 && w.prozent(15)) {
        // Setting the flag before copying makes the footer's bytes 3..9 (version, flags, size)
        // equal the header's.
        tag[5] = char(quint8(tag[5]) | 0x10);  // mit Fuß
        tag += "3DI" + tag.mid(3, 7);
    }
    return tag;
}

// Ein paar Frames MPEG-Audio; manche mit VBR-Kopf.
inline QByteArray Audio(Würfel& w)
{
    static const QList<quint32> köpfe { 0xFFFB9044, 0xFFFB9064, 0xFFF384C4, 0xFFE318C0, 0xFFFD9444, 0xFFFF9044,
        0xFFFA9044, 0xFFFB0044, 0xFFF39444, 0xFFFBF044 };
    const quint32 kopf = w.eines(köpfe);
    // Headers whose FrameLänge is not positive fall back to 417 bytes per frame.
    const qint64 länge = FrameLänge(kopf) > 0 ? FrameLänge(kopf) : 417;
    // 1..12 frame lengths plus 0..3 extra bytes, so the last frame may be incomplete.
    QByteArray audio = Mpeg(kopf, länge * (1 + w.bis(12)) + w.bis(4));
    if (audio.size() > 80 && w.prozent(35)) {
        const bool mono = (kopf >> 6 & 3) == 3;
        const bool eins = (kopf >> 19 & 3) == 3;
        // Bits 6-7 equal to 3 mean mono and bits 19-20 equal to 3 mean MPEG-1; side info then puts
        // the header at 36 (MPEG-1 stereo), 21 (MPEG-1 mono or other stereo) or 13 (other mono);
        // one time in five 36 is used regardless.
        const int versatz = w.prozent(20) ? 36 : eins ? (mono ? 21 : 36) : (mono ? 13 : 21);
        // The VBRI draw only happens at offset 36 because of short-circuiting, which shifts later
        // draws.
        const QByteArray kennung = versatz == 36 && w.prozent(50) ? "VBRI" : w.prozent(50) ? "Xing" : "Info";
        if (kennung == "VBRI")
            audio.replace(versatz, 18, "VBRI" + QByteArray(10, '\0') + GroßEndian(1 + w.bis(50000)));
        else
            audio = MitXing(audio, versatz, kennung, w.bis(16), w.prozent(10) ? 0 : 1 + w.bis(50000));
    }
    return audio;
}

inline QByteArray Lyrics(Würfel& w)
{
    if (w.prozent(50))
        return Lyrics3v2(LyricsFeld("IND", "11") + LyricsFeld("LYR", Wort(w).toLatin1() + w.bytes(w.bis(50)).toHex())
            + (w.prozent(50) ? LyricsFeld("EAL", "Album") : QByteArray()));
    return "LYRICSBEGIN" + Wort(w).toLatin1() + w.bytes(w.bis(300)).toHex() + "LYRICSEND";
}

// Beschädigt die Datei an zufälligen Stellen.
inline void Beschädigen(Würfel& w, QByteArray& b)
{
    // An empty array is left alone and consumes no draws.
    if (b.isEmpty())
        return;
    switch (w.bis(4)) {
    case 0:  // abgeschnitten
        // Keeps 0..size-1 bytes, so at least one byte is lost and the result may be empty.
        b.truncate(qsizetype(w.bis(quint32(b.size()))));
        break;
    case 1:  // einzelne Bytes überschrieben
        for (quint32 i = 0, n = 1 + w.bis(8); i < n; ++i)
            b[qsizetype(w.bis(quint32(b.size())))] = char(w.bis(256));
        break;
    case 2:  // eine Größe im Tag-Kopf, die nicht stimmt
        if (b.startsWith("ID3") && b.size() >= 10)
            b.replace(6, 4, w.bytes(4));
        else
            b.prepend("ID3\3\0\0" + w.bytes(4));
        break;
    default:  // ein Stück Datei fehlt mittendrin
        if (b.size() > 20) {
            const qsizetype von = qsizetype(w.bis(quint32(b.size() - 10)));
            // von is 0..size-11 and the count 1..size-von-1, so at least one byte goes and the
            // last byte always survives; e.g. size 30, von 19 removes 1..10 bytes.
            b.remove(von, 1 + w.bis(quint32(b.size() - von - 1)));
        }
        break;
    }
}

inline QByteArray Mp3(Würfel& w)
{
    QByteArray b;
    // vorn 0..19: one case each for junk, a long zero run and a bare "ID3"; the other 17 add
    // nothing.
    const quint32 vorn = w.bis(20);
    if (vorn == 0)
        b += w.bytes(1 + w.bis(300));  // Müll vor dem Tag
    else if (vorn == 1)
        b += QByteArray(int(100000 + w.bis(8000)), '\0');  // das Tag am Rand des Suchfensters oder dahinter
    else if (vorn == 2)
        b += "ID3";  // ein Anfang ohne Tag
    if (!w.prozent(15))
        b += Id3v2Tag(w, int(2 + w.bis(3)));
    if (w.prozent(10))
        b += Id3v2Tag(w, 3);  // ein zweites Tag
    if (!w.prozent(5))
        b += Audio(w);
    if (w.prozent(25))
        b += Lyrics(w);
    const quint32 ende = w.bis(10);
    // 0..5 append ID3v1 (0..2 a short comment, 3..5 a full 30-byte one), 6 a bare "TAG", 7..9
    // nothing.
    if (ende < 6)
        b += Id3v1(Wort(w).toLatin1(), "Interpret", "Album", "2003", ende < 3 ? "Kommentar" : QByteArray(30, 'k'),
            quint8(w.bis(256)));
    else if (ende == 6)
        b += "TAG";
    return b;
}

// Die Dateien unter fixtures/formats (MP3 und WAV), nach Namen geordnet.
inline QList<Datei> FormatFixtures()
{
    const QDir ordner(TABULON_FIXTURES "/formats");
    QList<Datei> dateien;
    for (const QString& name : ordner.entryList({ "*.mp3", "*.wav" }, QDir::Files, QDir::Name)) {
        QFile f(ordner.filePath(name));
        // An unreadable file keeps its place with empty contents.
        dateien << Datei { name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray() };
    }
    return dateien;
}

inline Datei Erzeugen(quint32 nummer)
{
    // Unsigned addition, so large numbers wrap around modulo 2^32; the name pads to four digits,
    // e.g. 7 gives "datei0007".
    Würfel w(0x5EED0000u + nummer);
    const QString name = QStringLiteral("datei%1").arg(nummer, 4, 10, QLatin1Char('0'));
    Datei d;
    // art 0..19: 15 MP3, 2 WAV, 2 WMA, 1 MP3 content under another extension.
    const quint32 art = w.bis(20);
    if (art < 15) {
        d = { name + QStringLiteral(".mp3"), Mp3(w) };
    } else if (art < 17) {
        d = { name + QStringLiteral(".wav"),
            Wav(quint16(1 + w.bis(2)), w.eines(QList<quint32> { 8000, 22050, 44100 }), quint16(8 * (1 + w.bis(3))),
                w.bis(20000), w.prozent(30) ? "LIST" + KleinEndian(4, 4) + "INFO" : QByteArray()) };
    } else if (art < 19) {
        d = { name + QStringLiteral(".wma"),
            Asf({ AsfEigenschaften(quint64(w.bis(3000000000u)), w.bis(5000)),
                AsfBeschreibung(Wort(w), Wort(w), Wort(w)) }) };
    } else {
        // Eine andere Endung: gelesen wird da nichts, die Datei zählt nur.
        d = { name + w.eines(QList<QString> { ".ogg", ".jpg", ".txt" }), Mp3(w) };
    }
    // Damage can hit every kind, after the file is fully built.
    if (w.prozent(30))
        Beschädigen(w, d.inhalt);
    return d;
}

} // namespace vielfalt
