#include "Mpeg.h"

#include "common/Hilfen.h"
#include "formats/Bytes.h"
#include "formats/Id3v2.h"

#include <array>
#include <cstring>
#include <limits>

// --- Bitfolgen --------------------------------------------------------------

QString ZahlZuBinär(double wert, int byteAnzahl)
{
    // Mehr Stellen, als ein double je füllen kann, hätten keinen Sinn.
    if (byteAnzahl <= 0 || byteAnzahl > 1024)
        return {};
    const int bits = 8 * byteAnzahl;
    QString text(bits, QLatin1Char('0'));
    if (!(wert >= 0) || wert >= std::ldexp(1.0, bits))
        return text;
    double rest = wert;
    for (int i = 0; i < bits; ++i) {
        const double stelle = std::ldexp(1.0, bits - 1 - i);
        if (std::floor(rest / stelle) == 1.0) {
            text[i] = QLatin1Char('1');
            rest -= stelle;
        }
    }
    return text;
}

QString BytesZuBinär(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size() * 8);
    for (const char c : bytes) {
        const auto b = static_cast<quint8>(c);
        for (int bit = 7; bit >= 0; --bit)
            text += (b >> bit & 1) ? QLatin1Char('1') : QLatin1Char('0');
    }
    const qsizetype erste = text.indexOf(QLatin1Char('1'));
    return erste < 0 ? QString() : text.mid(erste);
}

std::optional<qint32> BinärZuLong(const QString& bits)
{
    qint64 summe = 0;
    const qsizetype länge = bits.size();
    for (qsizetype i = 0; i < länge; ++i) {
        if (bits[i] != QLatin1Char('1'))
            continue;
        const qsizetype stelle = länge - 1 - i;
        if (stelle >= 31)
            return std::nullopt;
        summe += qint64(1) << stelle;
        if (summe > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return static_cast<qint32>(summe);
}

double BinärZuDouble(const QString& bits)
{
    double summe = 0;
    const qsizetype länge = bits.size();
    for (qsizetype i = 0; i < länge; ++i)
        if (bits[i] == QLatin1Char('1'))
            summe += std::ldexp(1.0, int(std::min<qsizetype>(länge - 1 - i, 4096)));
    return summe;
}

// --- Frame-Kopf -------------------------------------------------------------

namespace {

// Die Felder des Kopfes; Bit 1 ist das höchste des ersten Bytes.
struct Kopf {
    explicit Kopf(quint32 k)
        : bits(k)
    {
    }
    quint32 bits;
    int versionFeld() const { return bits >> 19 & 3; } // Bits 12-13
    int layerFeld() const { return bits >> 17 & 3; } // Bits 14-15
    bool ohneCrc() const { return bits >> 16 & 1; } // Bit 16
    int bitrateFeld() const { return bits >> 12 & 15; } // Bits 17-20
    int frequenzFeld() const { return bits >> 10 & 3; } // Bits 21-22
    bool padding() const { return bits >> 9 & 1; }
    bool privat() const { return bits >> 8 & 1; }
    int modusFeld() const { return bits >> 6 & 3; } // Bits 25-26
    bool copyright() const { return bits >> 3 & 1; }
    bool original() const { return bits >> 2 & 1; }
    int emphasisFeld() const { return bits & 3; }

    qint16 version() const { return std::array<qint16, 4> { 25, 0, 2, 1 }[versionFeld()]; }
    qint16 layer() const { return std::array<qint16, 4> { 0, 3, 2, 1 }[layerFeld()]; }
    bool mono() const { return modusFeld() == 3; }
    // Nur Muster ohne reservierten Wert gelten als Frame: sonst fände die
    // Suche Zufallsmuster in Bildern oder Textdaten.
    bool gültig() const
    {
        return (bits & 0xFFE00000u) == 0xFFE00000u && versionFeld() != 1 && layerFeld() != 0 && bitrateFeld() != 15
            && frequenzFeld() != 3;
    }
    qint32 frequenz() const
    {
        static constexpr qint32 tabelle[3][3]
            = { { 44100, 48000, 32000 }, { 22050, 24000, 16000 }, { 11025, 12000, 8000 } };
        const int zeile = version() == 1 ? 0 : version() == 2 ? 1 : 2;
        return tabelle[zeile][frequenzFeld()];
    }
    qint32 bitrate() const
    {
        static constexpr qint32 mpeg1[3][15]
            = { { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 },
                  { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 },
                  { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 } };
        static constexpr qint32 mpeg2[2][15] = { { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256 },
            { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 } };
        if (version() == 1)
            return mpeg1[layer() - 1][bitrateFeld()];
        return mpeg2[layer() == 1 ? 0 : 1][bitrateFeld()];
    }
    // Samples je Frame; die Frame-Länge in Bytes ist samples / 8 × Bitrate / Frequenz.
    qint32 samplesJeFrame() const
    {
        if (layer() == 1)
            return 384;
        return layer() == 3 && version() != 1 ? 576 : 1152;
    }
    // Durchschnittliche Frame-Länge in Bytes bei konstanter Bitrate; Layer I
    // zählt in Slots zu vier Bytes, auch das Padding.
    double frameLänge(qint32 kbit) const
    {
        if (layer() == 1)
            return (12000.0 * kbit / frequenz() + (padding() ? 1 : 0)) * 4;
        return samplesJeFrame() / 8 * 1000.0 * kbit / frequenz() + (padding() ? 1 : 0);
    }
    // Die Länge dieses einen Frames in Bytes; 0 im freien Format.
    qint64 frameBytes() const
    {
        const qint64 kbit = bitrate();
        if (layer() == 1)
            return (12000 * kbit / frequenz() + (padding() ? 1 : 0)) * 4;
        return samplesJeFrame() / 8 * 1000 * kbit / frequenz() + (padding() ? 1 : 0);
    }
    // Wo der Xing-/Info-Kopf steht: hinter den Seiteninformationen des Frames.
    int xingVersatz() const
    {
        if (version() == 1)
            return mono() ? 21 : 36;
        return mono() ? 13 : 21;
    }
};

// Ob b der Kopf eines Frames ist, der in einem Strom mit a stehen kann:
// Version, Layer und Frequenz bleiben, nur die Bitrate darf wechseln (nicht
// aber in das freie Format hinein oder aus ihm heraus).
bool Passt(const Kopf& a, const Kopf& b)
{
    return b.gültig() && a.versionFeld() == b.versionFeld() && a.layerFeld() == b.layerFeld()
        && a.frequenzFeld() == b.frequenzFeld() && (a.bitrateFeld() == 0) == (b.bitrateFeld() == 0);
}

// Im freien Format sagt der Kopf die Frame-Länge nicht; so weit wird nach
// dem nächsten Kopf gesucht (mehr als der längste Frame, den es gibt).
constexpr qint64 freiesFormatFenster = 8192;

// Im freien Format bleibt auch der Modus: zwei Byte-Order-Marks (FF FE 00 00)
// in Textdaten sähen sonst wie zwei Frames aus.
bool PasstFrei(const Kopf& a, const Kopf& b)
{
    return Passt(a, b) && a.modusFeld() == b.modusFeld();
}

// Ein freier Frame gilt, wenn ein passender Kopf folgt und hinter diesem ein
// weiterer im selben Abstand steht (bis auf das Padding-Slot der beiden).
bool FreiBestätigt(Bytequelle& quelle, const Kopf& kopf, qint64 position)
{
    const QByteArray b = quelle.lesen(position + 4, freiesFormatFenster);
    const qint64 slot = kopf.layer() == 1 ? 4 : 1;
    for (qsizetype i = 0; i + 4 <= b.size(); ++i) {
        if (quint8(b[i]) != 0xFF)
            continue;
        const Kopf zweiter(GroßEndian32(b, i));
        if (!PasstFrei(kopf, zweiter))
            continue;
        const qint64 abstand = 4 + i;
        const qint64 zweiteLänge = abstand - (kopf.padding() ? slot : 0) + (zweiter.padding() ? slot : 0);
        const QByteArray dritter = quelle.lesen(position + abstand + zweiteLänge, 4);
        if (dritter.size() == 4 && PasstFrei(kopf, Kopf(GroßEndian32(dritter, 0))))
            return true;
    }
    return false;
}

// Ein einzelnes Muster in der Form eines Kopfes ist oft Zufall (in Nullen,
// Bildern, Textdaten). Es gilt erst, wenn der nächste Frame dort beginnt, wo
// seine Länge hinzeigt, oder wenn dort die Datei oder ein Tag am Ende beginnt.
// Im freien Format müssen zwei passende Köpfe im gleichen Abstand folgen.
bool Bestätigt(Bytequelle& quelle, const Kopf& kopf, qint64 position)
{
    const qint64 länge = kopf.frameBytes();
    if (länge == 0)
        return FreiBestätigt(quelle, kopf, position);
    const qint64 nächster = position + länge;
    if (nächster == quelle.größe())
        return true;
    const QByteArray b = quelle.lesen(nächster, 11);
    if (b.startsWith("LYRICSBEGIN") || (b.startsWith("TAG") && nächster + 128 == quelle.größe()))
        return true;
    return b.size() >= 4 && Passt(kopf, Kopf(GroßEndian32(b, 0)));
}

constexpr qint64 suchFenster = 102400;

// Das erste ID3v2-Tag mit gültigem Kopf, das in einem Stück beginnt.
struct TagImStück {
    qint64 versatz = -1; // im Stück
    qint64 länge = 0;
    explicit operator bool() const { return versatz >= 0; }
};

TagImStück Id3v2TagImStück(Bytequelle& quelle, QByteArrayView b, qint64 stückAnfang, qint64 stückLänge)
{
    const QByteArrayView bereich = b.first(std::min<qint64>(stückLänge + 2, b.size()));
    for (qsizetype i = bereich.indexOf("ID3"); i >= 0 && i < stückLänge; i = bereich.indexOf("ID3", i + 1))
        if (const qint64 länge = Id3v2TagLänge(quelle.lesen(stückAnfang + i, 10)); länge > 0)
            return { i, länge };
    return {};
}
constexpr qint64 suchStück = 16384;
constexpr int vbriVersatz = 36;

std::optional<qint64> GültigeFrameAnzahl(quint32 anzahl)
{
    // 0 oder mehr als ein qint32 fasst: ein beschädigter Kopf, keine Anzahl.
    if (anzahl == 0 || anzahl > quint32(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return anzahl;
}

} // namespace

std::optional<Mp3Fund> Mp3FrameSuchen(Bytequelle& quelle, IndexEintrag& eintrag)
{
    // Ein ID3v2-Tag wird übersprungen, wo immer es im Suchfenster steht (auch
    // hinter Bytes vor ihm): ein eingebettetes Bild oder ein Text trägt oft
    // Byte-Muster, die wie ein Frame aussehen. Das Fenster beginnt hinter ihm neu.
    qint64 fensterEnde = std::min(suchFenster, quelle.größe());

    // Meist steht der Frame gleich am Anfang: erst ein kleines Stück, dann größere.
    std::optional<Mp3Fund> fund;
    qint64 stück = 1024;
    for (qint64 stückAnfang = 0; stückAnfang < fensterEnde && !fund;) {
        const qint64 stückLänge = std::min(stück, fensterEnde - stückAnfang);
        // Drei Bytes mehr, damit ein Sync am Ende des Stücks seinen ganzen Kopf hat.
        const QByteArray b = quelle.lesen(stückAnfang, stückLänge + 3);
        if (quelle.fehler())
            return std::nullopt;
        const TagImStück tag = Id3v2TagImStück(quelle, b, stückAnfang, stückLänge);
        const char* anfang = b.constData();
        const char* zeiger = anfang;
        const char* ende = anfang + std::min<qint64>(tag ? tag.versatz : stückLänge, b.size());
        while ((zeiger = static_cast<const char*>(std::memchr(zeiger, 0xFF, ende - zeiger)))) {
            const qsizetype i = zeiger - anfang;
            const Kopf kopf(GroßEndian32(b, i));
            if (i + 4 <= b.size() && kopf.gültig() && Bestätigt(quelle, kopf, stückAnfang + i)) {
                fund = Mp3Fund { kopf.bits, stückAnfang + i, std::nullopt };
                break;
            }
            ++zeiger;
        }
        if (tag) {
            stückAnfang += tag.versatz + tag.länge;
            fensterEnde = std::min(stückAnfang + suchFenster, quelle.größe());
        } else {
            stückAnfang += stückLänge;
            stück = std::min(stück * 4, suchStück);
        }
    }
    if (!fund)
        return std::nullopt;

    const Kopf kopf(fund->kopf);
    const QByteArray frame = quelle.lesen(fund->position, 64);
    const int xing = kopf.xingVersatz();
    const QByteArray kennung = frame.mid(xing, 4);
    bool vbr = false;
    if (kennung == "Xing" || kennung == "Info") {
        // "Info" schreibt ein Encoder in Dateien mit konstanter Bitrate: nur die Anzahl gilt.
        vbr = kennung == "Xing";
        fund->vbrFrameUngezählt = true;
        if (GroßEndian32(frame, xing + 4) & 1)
            fund->vbrFrames = GültigeFrameAnzahl(GroßEndian32(frame, xing + 8));
    } else if (frame.mid(vbriVersatz, 4) == "VBRI") {
        vbr = true;
        fund->vbrFrames = GültigeFrameAnzahl(GroßEndian32(frame, vbriVersatz + 14));
    }
    eintrag.Header_Position = static_cast<qint32>(fund->position);
    eintrag.Header_VBR = vbr;
    if (fund->vbrFrames)
        eintrag.Header_Frames = static_cast<qint32>(*fund->vbrFrames);
    return fund;
}

IndexEintrag Mp3HeaderLesen(Bytequelle& quelle, IndexEintrag eintrag)
{
    const qint64 dateiLänge = quelle.größe();
    if (dateiLänge <= 4)
        return eintrag;
    const std::optional<Mp3Fund> fund = Mp3FrameSuchen(quelle, eintrag);
    if (!fund)
        return eintrag;
    const Kopf kopf(fund->kopf);

    eintrag.Header_Version = kopf.version();
    eintrag.Header_Layer = kopf.layer();
    eintrag.Header_Mode = std::array { QStringLiteral("Stereo"), QStringLiteral("Joint Stereo"),
        QStringLiteral("Zweikanal"), QStringLiteral("Einkanal") }[kopf.modusFeld()];
    eintrag.Header_Emphasis = std::array { QStringLiteral("Nein"), QStringLiteral("50/15"),
        QStringLiteral("Reserviert"), QStringLiteral("CCITT J 17") }[kopf.emphasisFeld()];
    const qint32 frequenz = kopf.frequenz();
    eintrag.Header_Frequenz = frequenz;

    // Nicht-Audio-Bytes: alles vor dem ersten Frame und die gelesenen Tags am Ende.
    qint64 nichtAudio = fund->position;
    if (eintrag.TAG_Gelesen[0] == 1)
        nichtAudio += 128;
    if (eintrag.TAG_Gelesen[2] == 1)
        nichtAudio += std::max(eintrag.Tag_Lyrics_Größe, 0);
    const qint64 audio = std::max<qint64>(dateiLänge - nichtAudio, 0);
    const double samples = fund->vbrFrames ? double(*fund->vbrFrames) * kopf.samplesJeFrame() : 0;

    if (fund->vbrFrames && eintrag.Header_VBR) {
        // Der Durchschnitt gilt den gezählten Frames: ohne den Frame des Xing-Kopfes.
        const qint64 bytes = fund->vbrFrameUngezählt ? std::max<qint64>(audio - kopf.frameBytes(), 0) : audio;
        eintrag.Header_Bitrate = qint32(GeradeRunden(bytes * 8.0 * frequenz / (samples * 1000.0)));
    } else
        eintrag.Header_Bitrate = kopf.bitrate();

    eintrag.Header_CRC = !kopf.ohneCrc();
    eintrag.Header_Padding = kopf.padding();
    eintrag.Header_Private = kopf.privat();
    eintrag.Header_Copyright = kopf.copyright();
    eintrag.Header_Original = kopf.original();

    // Mit einer Frame-Anzahl ist die Dauer genau; sonst aus Bytes und Bitrate.
    // Frei gewählte Bitrate (0): keine Dauer, keine Anzahl.
    double millisekunden = 0;
    if (fund->vbrFrames)
        millisekunden = GeradeRunden(samples * 1000.0 / frequenz);
    else if (eintrag.Header_Bitrate > 0)
        millisekunden = GeradeRunden(audio * 8.0 / eintrag.Header_Bitrate);
    eintrag.Header_Dauer
        = qint32(std::min<double>(std::floor(millisekunden / 1000), std::numeric_limits<qint32>::max()));

    if (!fund->vbrFrames) {
        if (eintrag.Header_Bitrate > 0) {
            const double frames = GeradeRunden(audio / kopf.frameLänge(eintrag.Header_Bitrate));
            eintrag.Header_Frames = qint32(std::min<double>(frames, std::numeric_limits<qint32>::max()));
        } else {
            eintrag.Header_Frames = -1;
        }
    }
    return eintrag;
}

IndexEintrag Mp3HeaderLesen(const QString& pfad, const IndexEintrag& eintrag)
{
    const LeseDatei datei(pfad);
    Bytequelle quelle = QuelleÜber(datei);
    return Mp3HeaderLesen(quelle, eintrag);
}
