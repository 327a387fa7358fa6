#pragma once
// Baut kleine Mediendateien Byte für Byte für die Tests der Formatleser.
#include "formats/Bytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <cstddef>
#include <utility>

namespace bau {

// Die Bytes eines Literals samt Nullbytes darin (ohne das letzte).
template <std::size_t N> QByteArray Bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

inline QByteArray GroßEndian(quint32 n, int bytes = 4)
{
    QByteArray b;
    for (int i = bytes - 1; i >= 0; --i)
        b += char(n >> (8 * i) & 0xFF);
    return b;
}

inline QByteArray KleinEndian(quint64 n, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b += char(n >> (8 * i) & 0xFF);
    return b;
}

// Ein Text in UTF-16 ohne Endzeichen, mit bom davor die Byte-Order-Mark
// (FE FF oder FF FE).
inline QByteArray Utf16(const QString& text, bool großEndian, bool bom)
{
    QByteArray b;
    if (bom)
        b = großEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar z : text)
        b += großEndian ? GroßEndian(z.unicode(), 2) : KleinEndian(z.unicode(), 2);
    return b;
}

inline QByteArray Syncsafe(quint32 n)
{
    const char b[4] = { char(n >> 21 & 0x7F), char(n >> 14 & 0x7F), char(n >> 7 & 0x7F), char(n & 0x7F) };
    return QByteArray(b, 4);
}

// Frames: v2.3 mit einfacher Größe, v2.4 mit syncsafer, v2.2 mit drei Bytes.
inline QByteArray Frame23(QByteArray id, const QByteArray& inhalt, quint8 formatFlags = 0)
{
    return id + GroßEndian(quint32(inhalt.size())) + char(0) + char(formatFlags) + inhalt;
}
inline QByteArray Frame24(QByteArray id, const QByteArray& inhalt, quint8 formatFlags = 0)
{
    return id + Syncsafe(quint32(inhalt.size())) + char(0) + char(formatFlags) + inhalt;
}
inline QByteArray Frame22(QByteArray id, const QByteArray& inhalt)
{
    return id + GroßEndian(quint32(inhalt.size()), 3) + inhalt;
}
// Ein Textframe mit Kodierung 0 (Ein-Byte-Text).
inline QByteArray Text23(QByteArray id, const QByteArray& text)
{
    return Frame23(std::move(id), QByteArray(1, '\0') + text);
}

// Ein Tag: Kopf, Inhalt (Frames, evtl. erweiterter Kopf), padding Nullbytes.
inline QByteArray Id3v2(int version, const QByteArray& inhalt, int padding = 0, quint8 flags = 0)
{
    const QByteArray körper = inhalt + QByteArray(padding, '\0');
    return QByteArray("ID3") + char(version) + char(0) + char(flags) + Syncsafe(quint32(körper.size())) + körper;
}

// Fügt nach jedem FF eine 00 ein, wo es die Unsynchronisation verlangt.
inline QByteArray Synchronisieren(const QByteArray& daten)
{
    QByteArray b;
    for (qsizetype i = 0; i < daten.size(); ++i) {
        b += daten[i];
        if (quint8(daten[i]) == 0xFF && (i + 1 == daten.size() || quint8(daten[i + 1]) >= 0xE0 || daten[i + 1] == 0))
            b += char(0);
    }
    return b;
}

// Ein ID3v1-Block aus 128 Bytes; die Felder werden mit Nullbytes aufgefüllt.
inline QByteArray Id3v1(const QByteArray& titel, const QByteArray& interpret, const QByteArray& album,
    const QByteArray& jahr, const QByteArray& kommentar30, quint8 genre)
{
    const auto feld = [](QByteArray t, int n) { return t.left(n) + QByteArray(n - std::min<int>(n, t.size()), '\0'); };
    return "TAG" + feld(titel, 30) + feld(interpret, 30) + feld(album, 30) + feld(jahr, 4) + feld(kommentar30, 30)
        + char(genre);
}

// Ein Lyrics3-Block der Version 2 aus fertigen Feldern ("LYR00005Hallo" …).
inline QByteArray Lyrics3v2(const QByteArray& felder)
{
    const QByteArray körper = "LYRICSBEGIN" + felder;
    return körper + QByteArray::number(körper.size()).rightJustified(6, '0') + "LYRICS200";
}
inline QByteArray LyricsFeld(const QByteArray& id, const QByteArray& wert)
{
    return id + QByteArray::number(wert.size()).rightJustified(5, '0') + wert;
}

// Ein APE-Tag der Version 2 aus Einträgen (Schlüssel, Text): je Eintrag
// Länge und Flags (little-endian), Schlüssel mit Endzeichen, Wert; dahinter
// der Fuß, mit mitKopf davor auch der Kopf. Beide: "APETAGEX", Version 2000,
// Größe (Einträge und Fuß), Zahl der Einträge, Flags, acht Nullbytes.
inline QByteArray Ape(const QList<std::pair<QByteArray, QByteArray>>& einträge, bool mitKopf)
{
    QByteArray daten;
    for (const auto& [schlüssel, wert] : einträge)
        daten += KleinEndian(quint64(wert.size()), 4) + KleinEndian(0, 4) + schlüssel + '\0' + wert;
    const auto rand = [&](bool kopf) {
        const quint64 flags = (mitKopf ? 1ull << 31 : 0) | (kopf ? 1ull << 29 : 0);
        return "APETAGEX" + KleinEndian(2000, 4) + KleinEndian(quint64(daten.size() + 32), 4)
            + KleinEndian(quint64(einträge.size()), 4) + KleinEndian(flags, 4) + QByteArray(8, '\0');
    };
    return (mitKopf ? rand(true) : QByteArray()) + daten + rand(false);
}

// Die Länge eines Frames mit diesem Kopf in Bytes; 0 im freien Format und
// bei reservierten Feldern.
inline qint64 FrameLänge(quint32 kopf)
{
    const int version = kopf >> 19 & 3, layer = kopf >> 17 & 3, index = kopf >> 12 & 15, frequenz = kopf >> 10 & 3;
    if (version == 1 || layer == 0 || index == 0 || index == 15 || frequenz == 3)
        return 0;
    static const int mpeg1[3][15] = { { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 },
        { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 },
        { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 } };
    static const int mpeg2[2][15] = { { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256 },
        { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 } };
    static const int hz[3][3] = { { 44100, 48000, 32000 }, { 22050, 24000, 16000 }, { 11025, 12000, 8000 } };
    const int l = 4 - layer; // 1, 2, 3
    const bool eins = version == 3;
    const qint64 kbit = eins ? mpeg1[l - 1][index] : mpeg2[l == 1 ? 0 : 1][index];
    const qint64 rate = hz[eins ? 0 : version == 2 ? 1 : 2][frequenz];
    const int padding = kopf >> 9 & 1;
    if (l == 1)
        return (12000 * kbit / rate + padding) * 4;
    const int samples = l == 3 && !eins ? 576 : 1152;
    return samples / 8 * 1000 * kbit / rate + padding;
}

// MPEG-Audio-Frames mit diesem Kopf und Nullbytes als Inhalt, länge Bytes
// lang (der letzte Frame ist abgeschnitten; im freien Format ist jeder Frame
// 417 Bytes lang, bei reservierten Feldern steht nur der erste Kopf);
// optional ein VBR-Kopf ("Xing", "Info") an versatz mit Flags und Frame-Anzahl.
inline QByteArray Mpeg(quint32 kopf, qint64 länge)
{
    QByteArray b(länge, '\0');
    const bool frei = (kopf >> 12 & 15) == 0;
    const qint64 schritt = frei ? 417 : FrameLänge(kopf);
    for (qint64 i = 0; i < länge; i += schritt) {
        b.replace(i, std::min<qint64>(4, länge - i), GroßEndian(kopf).left(länge - i));
        if (schritt <= 0)
            break;
    }
    return b;
}
inline QByteArray MitXing(QByteArray frame, int versatz, const QByteArray& kennung, quint32 flags, quint32 frames)
{
    frame.replace(versatz, 12, kennung + GroßEndian(flags) + GroßEndian(frames));
    return frame;
}

// Ein RIFF-WAVE mit Format-Block und Daten-Block; vorher optional weitere Blöcke.
inline QByteArray Wav(quint16 kanäle, quint32 frequenz, quint16 bits, qint64 datenBytes, const QByteArray& vorher = {})
{
    const quint16 blockAlign = quint16(quint32(kanäle) * bits / 8);
    const QByteArray fmt = "fmt " + KleinEndian(16, 4) + KleinEndian(1, 2) + KleinEndian(kanäle, 2)
        + KleinEndian(frequenz, 4) + KleinEndian(quint64(frequenz) * blockAlign, 4) + KleinEndian(blockAlign, 2)
        + KleinEndian(bits, 2);
    QByteArray daten = "data" + KleinEndian(quint64(datenBytes), 4);
    daten.resize(daten.size() + datenBytes, '\0');
    const QByteArray körper = "WAVE" + vorher + fmt + daten;
    return "RIFF" + KleinEndian(quint64(körper.size()), 4) + körper;
}

// ASF: Kopf-Objekt mit Datei-Eigenschaften und optional Inhaltsbeschreibung.
inline QByteArray AsfGuid(const char* g)
{
    return QByteArray(g, 16);
}
inline const char* asfKopf = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
inline const char* asfEigenschaften = "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65";
inline const char* asfBeschreibung = "\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
inline const char* asfDaten = "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";

inline QByteArray AsfText(const QString& text)
{
    QByteArray b;
    for (const QChar c : text + QChar(0))
        b += KleinEndian(c.unicode(), 2);
    return b;
}

inline QByteArray AsfEigenschaften(quint64 spieldauer100ns, quint64 vorlaufMs)
{
    QByteArray o = AsfGuid(asfEigenschaften) + KleinEndian(104, 8) + QByteArray(16, 'F') + KleinEndian(0, 8)
        + KleinEndian(0, 8) + KleinEndian(0, 8) + KleinEndian(spieldauer100ns, 8) + KleinEndian(spieldauer100ns, 8)
        + KleinEndian(vorlaufMs, 8) + KleinEndian(2, 4) + KleinEndian(3200, 4) + KleinEndian(3200, 4)
        + KleinEndian(128000, 4);
    return o;
}

inline QByteArray AsfBeschreibung(const QString& titel, const QString& autor, const QString& beschreibung)
{
    const QByteArray t = AsfText(titel), a = AsfText(autor), c = AsfText(QString()), d = AsfText(beschreibung),
                     r = AsfText(QString());
    const QByteArray inhalt = KleinEndian(quint64(t.size()), 2) + KleinEndian(quint64(a.size()), 2)
        + KleinEndian(quint64(c.size()), 2) + KleinEndian(quint64(d.size()), 2) + KleinEndian(quint64(r.size()), 2) + t
        + a + c + d + r;
    return AsfGuid(asfBeschreibung) + KleinEndian(quint64(24 + inhalt.size()), 8) + inhalt;
}

inline QByteArray Asf(const QList<QByteArray>& objekte)
{
    QByteArray inhalt;
    for (const QByteArray& o : objekte)
        inhalt += o;
    const QByteArray kopf = AsfGuid(asfKopf) + KleinEndian(quint64(30 + inhalt.size()), 8)
        + KleinEndian(quint64(objekte.size()), 4) + char(1) + char(2) + inhalt;
    // Ein leeres Datenobjekt, wie es hinter dem Kopf steht.
    return kopf + AsfGuid(asfDaten) + KleinEndian(50, 8) + QByteArray(26, '\0');
}

} // namespace bau

namespace bau {

// Ruft f mit einer Bytequelle über den Bytes auf, ohne Datei.
template <class F> auto MitQuelle(QByteArray daten, F f)
{
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    Bytequelle quelle(puffer);
    return f(quelle);
}

} // namespace bau
