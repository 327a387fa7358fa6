#include "formats/Id3v2Umwandeln.h"

#include "formats/Bytes.h"
#include "formats/Id3v2.h"
#include "formats/TestHaken.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <zlib.h>

namespace {

// Format-Flags der Frames, je Version an anderer Stelle.
constexpr quint8 v23Gepackt = 0x80;
constexpr quint8 v23Verschlüsselt = 0x40;
constexpr quint8 v23Gruppe = 0x20;
constexpr quint8 v24Gruppe = 0x40;
constexpr quint8 v24Gepackt = 0x08;
constexpr quint8 v24Verschlüsselt = 0x04;
constexpr quint8 v24Unsynchron = 0x02;
constexpr quint8 v24Datenlänge = 0x01;

// Kapitel in Kapiteln kennt der Standard nicht; andere Programme lesen sie
// trotzdem. So tief werden sie umgeschrieben, tiefere fallen weg.
constexpr int größteKapiteltiefe = 4;

// Der erste Text eines Frames mit Kodierungsbyte.
QString ErsterText(QByteArrayView daten)
{
    if (daten.isEmpty())
        return {};
    const quint8 kodierung = quint8(daten[0]);
    daten = daten.sliced(1);
    bool mitEnde = false;
    return kodierung <= 3 ? Id3v2TextLesen(daten, kodierung, mitEnde) : QString();
}

QByteArray EinByteFrame(QByteArrayView kennung, const QString& text)
{
    return kennung.toByteArray() + GroßEndianBytes(quint32(text.size() + 1)) + QByteArray(3, '\0') + text.toLatin1();
}

// Ein v2.3-Frame aus Kennung, Status-Flags und Teilen; die Zusätze in der
// Reihenfolge, die v2.3 vorgibt: entpackte Größe, Methode, Gruppe.
QByteArray V23Frame(QByteArrayView kennung, quint8 status, const Id3v2FrameTeile& teile)
{
    QByteArray zusätze;
    quint8 format = 0;
    if (teile.gepackt && teile.länge) {
        format |= v23Gepackt;
        zusätze += GroßEndianBytes(*teile.länge);
    }
    if (teile.verschlüsselung) {
        format |= v23Verschlüsselt;
        zusätze += char(*teile.verschlüsselung);
    }
    if (teile.gruppe) {
        format |= v23Gruppe;
        zusätze += char(*teile.gruppe);
    }
    return kennung.toByteArray() + GroßEndianBytes(quint32(zusätze.size() + teile.daten.size())) + char(status)
        + char(format) + zusätze + teile.daten;
}

// Ein gepackter Frame ohne angesagte Länge: v2.3 sagt sie an, er muss also
// entpackt werden.
bool GepacktOhneLänge(const Id3v2FrameTeile& teile)
{
    return teile.gepackt && !teile.länge;
}

// Frames, die erst v2.4 kennt und die v2.3 nicht ausdrücken kann. TDRC, TDOR,
// TIPL und TMCL schreibt V23Form eigens um.
bool NurV24(QByteArrayView kennung)
{
    static const char* const kennungen[] = { "ASPI", "EQU2", "RVA2", "SEEK", "SIGN", "TDEN", "TDRL", "TDTG", "TMOO",
        "TPRO", "TSOA", "TSOP", "TSOT", "TSST" };
    return std::any_of(std::begin(kennungen), std::end(kennungen), [&](const char* k) { return kennung == k; });
}

// Die Listen Beteiligter: in v2.4 zwei Frames, in v2.3 einer.
bool Beteiligtenliste(QByteArrayView kennung)
{
    return kennung == "TIPL" || kennung == "TMCL" || kennung == "IPLS";
}

// Die Texte einer Liste Beteiligter (Kodierungsbyte, dann abwechselnd Rolle
// und Name), paarweise: bei ungerader Zahl bekommt die letzte Rolle einen
// leeren Namen, damit die Paare einer folgenden Liste Paare bleiben.
// einByte wird false, wenn die Liste nicht in ISO-8859-1 steht.
QStringList Beteiligte(QByteArrayView daten, bool& einByte)
{
    QStringList texte;
    if (daten.isEmpty() || quint8(daten[0]) > 3)
        return texte;
    const quint8 kodierung = quint8(daten[0]);
    einByte = einByte && kodierung == 0;
    QByteArrayView rest = daten.sliced(1);
    while (!rest.isEmpty()) {
        bool mitEnde = false;
        texte.append(Id3v2TextLesen(rest, kodierung, mitEnde));
    }
    if (texte.size() % 2)
        texte.append(QString());
    return texte;
}

// Der Inhalt eines IPLS mit diesen Texten, jeder mit Endzeichen.
QByteArray IplsInhalt(const QStringList& texte, bool einByte)
{
    QByteArray inhalt(1, einByte ? '\0' : '\x01');
    for (const QString& text : texte)
        inhalt += einByte ? text.toLatin1() + '\0' : Utf16MitBom(text) + QByteArray(2, '\0');
    return inhalt;
}

// Die Kennungen von v2.2 mit einem Gegenstück in v2.3, dessen Inhalt gleich
// aufgebaut ist (PIC wird eigens umgeschrieben). CRM (verschlüsselt) und LNK
// (verweist mit dreistelligen Kennungen) haben keines.
struct V22Kennung {
    const char* alt;
    const char* neu;
};
const V22Kennung v22Kennungen[] = { { "BUF", "RBUF" }, { "CNT", "PCNT" }, { "COM", "COMM" }, { "CRA", "AENC" },
    { "ETC", "ETCO" }, { "EQU", "EQUA" }, { "GEO", "GEOB" }, { "IPL", "IPLS" }, { "MCI", "MCDI" },
    { "MLL", "MLLT" }, { "POP", "POPM" }, { "REV", "RVRB" }, { "RVA", "RVAD" }, { "SLT", "SYLT" },
    { "STC", "SYTC" }, { "TAL", "TALB" }, { "TBP", "TBPM" }, { "TCM", "TCOM" }, { "TCO", "TCON" },
    { "TCR", "TCOP" }, { "TDA", "TDAT" }, { "TDY", "TDLY" }, { "TEN", "TENC" }, { "TFT", "TFLT" },
    { "TIM", "TIME" }, { "TKE", "TKEY" }, { "TLA", "TLAN" }, { "TLE", "TLEN" }, { "TMT", "TMED" },
    { "TOA", "TOPE" }, { "TOF", "TOFN" }, { "TOL", "TOLY" }, { "TOR", "TORY" }, { "TOT", "TOAL" },
    { "TP1", "TPE1" }, { "TP2", "TPE2" }, { "TP3", "TPE3" }, { "TP4", "TPE4" }, { "TPA", "TPOS" },
    { "TPB", "TPUB" }, { "TRC", "TSRC" }, { "TRD", "TRDA" }, { "TRK", "TRCK" }, { "TSI", "TSIZ" },
    { "TSS", "TSSE" }, { "TT1", "TIT1" }, { "TT2", "TIT2" }, { "TT3", "TIT3" }, { "TXT", "TEXT" },
    { "TXX", "TXXX" }, { "TYE", "TYER" }, { "UFI", "UFID" }, { "ULT", "USLT" }, { "WAF", "WOAF" },
    { "WAR", "WOAR" }, { "WAS", "WOAS" }, { "WCM", "WCOM" }, { "WCP", "WCOP" }, { "WPB", "WPUB" },
    { "WXX", "WXXX" } };

// Das Bildformat eines PIC (drei Zeichen) als MIME-Typ.
QByteArray MimeTyp(QByteArrayView format)
{
    const QByteArray klein = format.toByteArray().toLower();
    if (klein == "jpg")
        return "image/jpeg";
    if (klein == "-->")
        return klein; // ein Verweis statt eines Bildes
    return "image/" + klein;
}

} // namespace

QByteArray GroßEndianBytes(quint32 n)
{
    const char b[4] = { char(n >> 24), char(n >> 16 & 0xFF), char(n >> 8 & 0xFF), char(n & 0xFF) };
    return QByteArray(b, 4);
}

QByteArray Utf16MitBom(QStringView text)
{
    // In einen Puffer der fertigen Größe: ein umgeschriebener Text kann viele MiB haben.
    QByteArray b(2 + 2 * text.size(), Qt::Uninitialized);
    char* ziel = b.data();
    *ziel++ = '\xFF';
    *ziel++ = '\xFE';
    for (const QChar z : text) {
        *ziel++ = char(z.unicode() & 0xFF);
        *ziel++ = char(z.unicode() >> 8);
    }
    return b;
}

QString Id3v2TextLesen(QByteArrayView& daten, quint8 kodierung, bool& mitEnde)
{
    const bool breit = kodierung == 1 || kodierung == 2;
    qsizetype ende = -1;
    if (!breit) {
        ende = daten.indexOf('\0');
    } else {
        for (qsizetype i = 0; i + 1 < daten.size() && ende < 0; i += 2)
            if (daten[i] == '\0' && daten[i + 1] == '\0')
                ende = i;
    }
    mitEnde = ende >= 0;
    QByteArrayView text = mitEnde ? daten.first(ende) : daten;
    daten = mitEnde ? daten.sliced(ende + (breit ? 2 : 1)) : QByteArrayView();
    if (kodierung == 0)
        return QString::fromLatin1(text);
    if (kodierung == 3)
        return QString::fromUtf8(text);
    bool großEndian = true;
    if (kodierung == 1 && text.size() >= 2) {
        const quint8 a = quint8(text[0]), b = quint8(text[1]);
        if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF)) {
            großEndian = a == 0xFE;
            text = text.sliced(2);
        }
    }
    QString ergebnis;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const quint8 a = quint8(text[i]), b = quint8(text[i + 1]);
        ergebnis += QChar(großEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
    }
    return ergebnis;
}

QByteArray Entsynchronisieren(QByteArrayView daten)
{
    QByteArray ergebnis;
    ergebnis.reserve(daten.size());
    const char* zeiger = daten.data();
    const char* const ende = zeiger + daten.size();
    // Stückweise bis zum nächsten FF: ein Bild im Tag kann groß sein.
    while (zeiger < ende) {
        const auto* ff = static_cast<const char*>(std::memchr(zeiger, 0xFF, size_t(ende - zeiger)));
        if (!ff) {
            ergebnis.append(zeiger, ende - zeiger);
            break;
        }
        ergebnis.append(zeiger, ff - zeiger + 1);
        zeiger = ff + 1;
        if (zeiger < ende && *zeiger == '\0')
            ++zeiger;
    }
    return ergebnis;
}

namespace {

// Ob jedes FF in daten so steht, wie eine Entsynchronisation es hinterlässt:
// vor einem Byte unter E0, nicht am Ende; streng auch jedes FF 00 nur dort,
// wo sie das 00 einfügt (vor 00, vor einem Byte ab E0 oder am Ende).
bool Entsynchronisiert(QByteArrayView daten, bool streng)
{
    if (daten.isEmpty())
        return true;
    const char* zeiger = daten.data();
    const char* const ende = zeiger + daten.size();
    while (zeiger < ende) {
        const auto* ff = static_cast<const char*>(std::memchr(zeiger, 0xFF, size_t(ende - zeiger)));
        if (!ff)
            return true;
        zeiger = ff + 1;
        if (zeiger == ende || quint8(*zeiger) >= 0xE0)
            return false;
        if (streng && *zeiger == '\0' && zeiger + 1 < ende && zeiger[1] != '\0' && quint8(zeiger[1]) < 0xE0)
            return false;
    }
    return true;
}

} // namespace

bool KannEntsynchronisiertSein(QByteArrayView daten)
{
    return Entsynchronisiert(daten, false);
}

bool SiehtEntsynchronisiertAus(QByteArrayView daten)
{
    return Entsynchronisiert(daten, true);
}

std::optional<Id3v2FrameTeile> Id3v2FrameZerlegen(
    QByteArrayView inhalt, int version, quint8 formatFlags, bool tagUnsynchron)
{
    Id3v2FrameTeile teile;
    QByteArray entsynchronisiert;
    // Manche Schreiber setzen das Flag (im Frame oder im Tag-Kopf), ohne zu
    // entsynchronisieren: ein Bild mit FF D8 FF E0 verlöre sonst jedes 00
    // hinter einem FF.
    if (version == 4 && ((formatFlags & v24Unsynchron) || tagUnsynchron) && KannEntsynchronisiertSein(inhalt)) {
        // v2.4 entsynchronisiert alles hinter dem Frame-Kopf, die Zusätze eingeschlossen.
        entsynchronisiert = Entsynchronisieren(inhalt);
        inhalt = entsynchronisiert;
    }
    const auto byte = [&](std::optional<quint8>& ziel) {
        if (inhalt.isEmpty())
            return false;
        ziel = quint8(inhalt[0]);
        inhalt = inhalt.sliced(1);
        return true;
    };
    if (version == 3) {
        // Entpackte Größe (vier Bytes), Methode, Gruppe
        teile.gepackt = formatFlags & v23Gepackt;
        if (teile.gepackt) {
            if (inhalt.size() < 4)
                return std::nullopt;
            teile.länge = GroßEndian32(inhalt, 0);
            inhalt = inhalt.sliced(4);
        }
        if ((formatFlags & v23Verschlüsselt) && !byte(teile.verschlüsselung))
            return std::nullopt;
        if ((formatFlags & v23Gruppe) && !byte(teile.gruppe))
            return std::nullopt;
    } else if (version == 4) {
        // Gruppe, Methode, Datenlänge (vier Bytes syncsafe)
        teile.gepackt = formatFlags & v24Gepackt;
        if ((formatFlags & v24Gruppe) && !byte(teile.gruppe))
            return std::nullopt;
        if ((formatFlags & v24Verschlüsselt) && !byte(teile.verschlüsselung))
            return std::nullopt;
        if (formatFlags & v24Datenlänge) {
            if (inhalt.size() < 4)
                return std::nullopt;
            quint32 länge = 0;
            bool syncsafe = true;
            for (int i = 0; i < 4; ++i) {
                syncsafe = syncsafe && !(quint8(inhalt[i]) & 0x80);
                länge = länge << 7 | (quint8(inhalt[i]) & 0x7F);
            }
            if (syncsafe)
                teile.länge = länge;
            inhalt = inhalt.sliced(4);
        }
    }
    teile.daten = inhalt.toByteArray();
    return teile;
}

namespace {

TestHaken<std::function<void(qint64)>> entpacktHaken;

// Entpackt einen zlib-Strom aus dem Vorrat: mit länge genau so viele Bytes,
// sonst bis zum Ende des Stroms. Gezählt wird, was herauskam, auch wenn es
// scheitert; nullopt, wenn die Daten kein vollständiger Strom sind, anderes
// als länge ergeben oder mehr, als der Vorrat hält. zlib selbst, nicht
// qUncompress: nur so hört das Entpacken an der Grenze auf.
std::optional<QByteArray> Entpacken(QByteArrayView gepackt, std::optional<quint32> länge, Entpackvorrat& vorrat)
{
    const qint64 grenze = länge ? qint64(*länge) : vorrat.übrig();
    if (gepackt.isEmpty() || grenze > vorrat.übrig() || gepackt.size() > qsizetype(std::numeric_limits<uInt>::max()))
        return std::nullopt;
    z_stream strom {};
    if (inflateInit(&strom) != Z_OK)
        return std::nullopt;
    strom.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gepackt.data()));
    strom.avail_in = uInt(gepackt.size());
    // Ein Byte über die Grenze zeigt, dass die Daten mehr ergeben. Ohne
    // Länge wächst der Puffer mit dem, was herauskommt.
    const qint64 platz = grenze + 1;
    QByteArray ergebnis(
        qsizetype(länge ? platz : std::min<qint64>(platz, std::max<qint64>(64 * 1024, 4 * gepackt.size()))),
        Qt::Uninitialized);
    strom.next_out = reinterpret_cast<Bytef*>(ergebnis.data());
    strom.avail_out = uInt(ergebnis.size());
    int antwort = Z_OK;
    while (antwort == Z_OK) {
        if (strom.avail_out == 0) {
            if (ergebnis.size() == platz)
                break;
            const qint64 fertig = qint64(strom.total_out);
            ergebnis.resize(qsizetype(std::min<qint64>(platz, 2 * qint64(ergebnis.size()))));
            strom.next_out = reinterpret_cast<Bytef*>(ergebnis.data() + fertig);
            strom.avail_out = uInt(ergebnis.size() - fertig);
        }
        antwort = inflate(&strom, Z_NO_FLUSH);
    }
    const qint64 fertig = qint64(strom.total_out);
    inflateEnd(&strom);
    vorrat.verbrauchen(fertig);
    if (const std::function<void(qint64)> haken = entpacktHaken.lesen())
        haken(fertig);
    if (antwort != Z_STREAM_END || fertig > grenze || (länge && fertig != grenze))
        return std::nullopt;
    ergebnis.resize(qsizetype(fertig));
    return ergebnis;
}

// Ein zlib-Strom aus den Daten, wie ein gepackter Frame ihn führt; nullopt,
// wenn zlib keinen Speicher bekommt.
std::optional<QByteArray> Packen(QByteArrayView daten)
{
    uLongf länge = compressBound(uLong(daten.size()));
    QByteArray gepackt(qsizetype(länge), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(gepackt.data()), &länge, reinterpret_cast<const Bytef*>(daten.data()),
            uLong(daten.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return std::nullopt;
    gepackt.resize(qsizetype(länge));
    return gepackt;
}

} // namespace

void Id3v2EntpackenBeobachten(std::function<void(qint64)> beobachter)
{
    entpacktHaken.setzen(std::move(beobachter));
}

std::optional<QByteArray> Id3v2KlarerInhalt(const Id3v2FrameTeile& teile, Entpackvorrat& vorrat)
{
    if (teile.verschlüsselung)
        return std::nullopt;
    if (!teile.gepackt)
        return teile.daten;
    return Entpacken(teile.daten, teile.länge, vorrat);
}

namespace {

// Der Aufbau eines Frames hinter seinem Kodierungsbyte, soweit er für das
// Umschreiben der Texte zählt: eine Ziffer n sind n feste Bytes, L ein
// Ein-Byte-Text mit Endzeichen, t ein Text der Kodierung, T Texte der
// Kodierung bis zum Ende, S Paare aus einem Text der Kodierung und vier Bytes
// Zeitmarke bis zum Ende, R Bytes bis zum Ende. nullptr für Frames ohne
// Kodierung; CHAP und CTOC schreibt V23Form eigens um.
const char* TextAufbau(QByteArrayView kennung)
{
    struct Aufbau {
        const char* kennung;
        const char* felder;
    };
    static const Aufbau aufbauten[]
        = { { "COMM", "3T" }, { "USLT", "3T" }, { "USER", "3T" }, { "WXXX", "tR" }, { "APIC", "L1tR" },
              { "GEOB", "LttR" }, { "SYLT", "311tS" }, { "OWNE", "L8T" }, { "COMR", "L8L1ttLR" }, { "IPLS", "T" } };
    for (const Aufbau& a : aufbauten)
        if (kennung == a.kennung)
            return a.felder;
    return kennung.startsWith('T') ? "T" : nullptr;
}

// Hängt den nächsten Text aus daten als UTF-16 mit Byte-Order-Mark an neu,
// mit Endzeichen, wenn er eines hatte.
void TextUmschreiben(QByteArrayView& daten, quint8 kodierung, QByteArray& neu)
{
    bool mitEnde = false;
    neu += Utf16MitBom(Id3v2TextLesen(daten, kodierung, mitEnde));
    if (mitEnde)
        neu += QByteArray(2, '\0');
}

// v2.3 kennt nur die Kodierungen 0 und 1: Texte in UTF-8 (3) oder UTF-16BE
// ohne Byte-Order-Mark (2) werden UTF-16 mit Byte-Order-Mark, alles andere
// bleibt Byte für Byte. Was hinter dem letzten Text des Aufbaus steht, bleibt,
// wie es ist, auch wenn es fehlt: der Standard lässt dort Felder weg (COMR
// ohne Bild). nullopt, wenn vor dem letzten Text ein festes Feld fehlt.
std::optional<QByteArray> KodierungAlsV23(QByteArrayView kennung, const QByteArray& daten)
{
    const char* const aufbau = TextAufbau(kennung);
    if (!aufbau || daten.isEmpty())
        return daten;
    const quint8 kodierung = quint8(daten[0]);
    if (kodierung != 2 && kodierung != 3)
        return daten;
    QByteArrayView rest = QByteArrayView(daten).sliced(1);
    QByteArray neu(1, '\x01');
    const auto fest = [&](qsizetype n) {
        if (rest.size() < n)
            return false;
        neu += rest.first(n);
        rest = rest.sliced(n);
        return true;
    };
    for (const char* feld = aufbau; *feld; ++feld) {
        if (!std::strpbrk(feld, "tTS")) {
            neu += rest;
            break;
        }
        switch (*feld) {
        case 'L': {
            const qsizetype ende = rest.indexOf('\0');
            if (ende < 0 || !fest(ende + 1))
                return std::nullopt;
            break;
        }
        case 't':
            TextUmschreiben(rest, kodierung, neu);
            break;
        case 'T':
            do
                TextUmschreiben(rest, kodierung, neu);
            while (!rest.isEmpty());
            break;
        case 'S':
            while (!rest.isEmpty()) {
                TextUmschreiben(rest, kodierung, neu);
                if (!fest(4))
                    return std::nullopt;
            }
            break;
        default:
            if (!fest(*feld - '0'))
                return std::nullopt;
        }
    }
    return neu;
}

} // namespace

namespace {

// Die Bytes vor den eingebetteten Frames eines CHAP (Kennung des Elements mit
// Endzeichen, Anfang und Ende als Zeit und als Stelle in der Datei) oder CTOC
// (Kennung mit Endzeichen, Flags, Zahl der Einträge, so viele Kennungen mit
// Endzeichen); -1, wenn der Frame vorher endet.
qsizetype ElementKopf(QByteArrayView kennung, QByteArrayView daten)
{
    qsizetype pos = daten.indexOf('\0');
    if (pos < 0)
        return -1;
    ++pos;
    if (kennung == "CHAP")
        return daten.size() - pos >= 16 ? pos + 16 : -1;
    if (daten.size() - pos < 2)
        return -1;
    const int einträge = quint8(daten[pos + 1]);
    pos += 2;
    for (int i = 0; i < einträge; ++i) {
        const qsizetype ende = daten.indexOf('\0', pos);
        if (ende < 0)
            return -1;
        pos = ende + 1;
    }
    return pos;
}

// Ob vier Bytes die Kennung eines Frames sein können.
bool IstKennung(QByteArrayView kennung)
{
    return std::all_of(
        kennung.begin(), kennung.end(), [](char z) { return (z >= 'A' && z <= 'Z') || (z >= '0' && z <= '9'); });
}

// Aus einem Datum yyyy-MM-ddTHH:mm Tag und Monat als TDAT (ddMM) und die
// Uhrzeit als TIME (HHmm), soweit es sie hat; keinen, den der Tag schon hat
// (tagDa, zeitDa): der bleibt, und der andere kommt dazu.
QByteArray TagUndZeit(const QString& datum, bool tagDa, bool zeitDa)
{
    if (datum.size() < 10 || datum[4] != u'-' || datum[7] != u'-' || !NurZiffern(QStringView(datum).mid(5, 2))
        || !NurZiffern(QStringView(datum).mid(8, 2)))
        return {};
    QByteArray frames;
    if (!tagDa)
        frames += EinByteFrame("TDAT", datum.mid(8, 2) + datum.mid(5, 2));
    if (!zeitDa && datum.size() >= 16 && datum[10] == u'T' && datum[13] == u':'
        && NurZiffern(QStringView(datum).mid(11, 2)) && NurZiffern(QStringView(datum).mid(14, 2)))
        frames += EinByteFrame("TIME", datum.mid(11, 2) + datum.mid(14, 2));
    return frames;
}

} // namespace

QByteArray Id3v2TagUndZeit(QByteArrayView datum, bool tagDa, bool zeitDa)
{
    return TagUndZeit(ErsterText(datum), tagDa, zeitDa);
}

V23Form::V23Form(Id3v2Rohdaten& roh, bool mitJahr)
    : version_(roh.version)
    , unsynchron_(roh.unsynchron)
    , mitJahr_(mitJahr)
    , vorrat_(&roh.vorrat)
{
    for (const Id3v2Frame& f : roh.frames)
        kennungen_.append(f.kopf.left(4));
    beteiligteSammeln(roh);
}

V23Form::V23Form(const Id3v2Rohdaten& unter, V23Form& über)
    : version_(4)
    , unsynchron_(über.unsynchron_)
    , mitJahr_(true)
    , tiefe_(über.tiefe_ + 1)
    , vorrat_(über.vorrat_)
{
    for (const Id3v2Frame& f : unter.frames)
        kennungen_.append(f.kopf.left(4));
    beteiligteSammeln(unter);
}

void V23Form::beteiligteSammeln(const Id3v2Rohdaten& roh)
{
    if (version_ != 4)
        return;
    // v2.3 hat für die Beteiligten einen Frame, und den nur einmal: stehen
    // mehrere Listen im Tag, kommen alle, die sich lesen lassen, in eine.
    const auto liste
        = [](const Id3v2Frame& f) { return f.kopf.size() == 10 && Beteiligtenliste(QByteArrayView(f.kopf).first(4)); };
    if (std::count_if(roh.frames.begin(), roh.frames.end(), liste) < 2)
        return;
    QStringList texte;
    bool einByte = true;
    for (const Id3v2Frame& f : roh.frames) {
        if (!liste(f))
            continue;
        if (const std::optional<Id3v2FrameTeile> teile = zerlegen(f)) {
            if (const std::optional<QByteArray> klar = klarerInhalt(f, *teile))
                texte += Beteiligte(*klar, einByte);
            else if (GepacktOhneLänge(*teile))
                unhaltbareListen_.append(&f);
        }
    }
    beteiligte_ = texte.isEmpty() ? QByteArray() : IplsInhalt(texte, einByte);
}

std::optional<Id3v2FrameTeile> V23Form::zerlegen(const Id3v2Frame& f) const
{
    // Die Entsynchronisation des Tag-Kopfs gilt jedem Frame, auch einem
    // eingebetteten: die Leser machen sie für ihn noch einmal rückgängig, nach
    // der des Kapitels, das ihn trägt. Schrieb ein Programm das Kapitel nur im
    // Ganzen entsynchronisiert, stehen die Bytes darin schon, wie sie sind; ein
    // zweites Rückgängigmachen nähme ihnen jedes 00 hinter einem FF (ein
    // UTF-16BE-Text mit "ÿ", ein Byte-Order-Mark FE FF). Noch einmal also nur,
    // wo jedes FF und FF 00 steht, wie eine Entsynchronisation sie hinterlässt.
    const bool tagUnsynchron = unsynchron_ && (tiefe_ == 0 || SiehtEntsynchronisiertAus(f.inhalt));
    return Id3v2FrameZerlegen(f.inhalt, 4, quint8(f.kopf[9]), tagUnsynchron);
}

QByteArray V23Form::frame(const Id3v2Frame& f)
{
    unhaltbar_ = {};
    if (version_ == 3)
        return f.kopf + f.inhalt;
    if (version_ == 2)
        return f.kopf.size() == 6 ? ausV22(QByteArrayView(f.kopf).first(3), f.inhalt) : QByteArray();
    if (f.kopf.size() != 10)
        return {};
    return ausV24(f);
}

QByteArray V23Form::ausV22(QByteArrayView kennung, const QByteArray& inhalt) const
{
    const auto treffer = std::find_if(
        std::begin(v22Kennungen), std::end(v22Kennungen), [&](const V22Kennung& k) { return kennung == k.alt; });
    QByteArray daten = inhalt;
    QByteArray neu;
    if (kennung == "PIC") {
        // Kodierung, Bildformat aus drei Zeichen, Bildart, Beschreibung, Bild:
        // das Format wird ein MIME-Typ mit Endzeichen, alles andere bleibt.
        if (daten.size() < 5)
            return {};
        daten = daten.left(1) + MimeTyp(QByteArrayView(daten).sliced(1, 3)) + '\0' + daten.mid(4);
        neu = "APIC";
    } else if (treffer != std::end(v22Kennungen)) {
        neu = treffer->neu;
    } else {
        return {};
    }
    return neu + GroßEndianBytes(quint32(daten.size())) + QByteArray(2, '\0') + daten;
}

std::optional<QByteArray> V23Form::klarerInhalt(const Id3v2Frame& f, const Id3v2FrameTeile& teile)
{
    // Die Frames der Felder und den POPM hat der Leser schon entpackt, aus
    // demselben Vorrat: was er nicht lesen konnte, wird nicht noch einmal
    // versucht, was er las, nicht noch einmal entpackt.
    if (f.unlesbar)
        return std::nullopt;
    if (!f.daten.isEmpty())
        return f.daten;
    return Id3v2KlarerInhalt(teile, *vorrat_);
}

QByteArray V23Form::datum(const std::optional<QByteArray>& klar)
{
    // Im Tag schreibt der Schreiber das Jahr als Feld; Tag und Uhrzeit kommen
    // als TDAT und TIME vor die übrigen Frames (yyyy-MM-ddTHH:mm).
    // Ein TDAT oder TIME, das schon neben dem Datum steht, geht vor; was
    // fehlt, kommt aus dem Datum.
    const QString datum = klar ? ErsterText(*klar) : QString();
    const bool tagDa = kennungen_.contains("TDAT"), zeitDa = kennungen_.contains("TIME");
    if (tiefe_ == 0) {
        if (mitJahr_ && tagUndZeit_.isEmpty())
            tagUndZeit_ = TagUndZeit(datum, tagDa, zeitDa);
        return {};
    }
    // In einem Kapitel steht das Datum an seiner Stelle, wenn das Kapitel
    // nicht schon Frames dafür hat.
    QByteArray frames;
    const QString jahr = datum.left(4);
    if (jahr.size() == 4 && NurZiffern(jahr) && !kennungen_.contains("TYER"))
        frames = EinByteFrame("TYER", jahr);
    frames += TagUndZeit(datum, tagDa, zeitDa);
    return frames;
}

std::optional<QByteArray> V23Form::inhaltAlsV23(QByteArrayView kennung, const QByteArray& daten)
{
    if (kennung == "CHAP" || kennung == "CTOC")
        return kapitelAlsV23(kennung, daten);
    return KodierungAlsV23(kennung, daten);
}

std::optional<QByteArray> V23Form::kapitelAlsV23(QByteArrayView kennung, const QByteArray& daten)
{
    if (tiefe_ >= größteKapiteltiefe)
        return std::nullopt;
    const qsizetype kopf = ElementKopf(kennung, daten);
    if (kopf < 0)
        return daten; // keine Frames darin zu finden
    // Die eingebetteten Frames mit Kopf und Größe wie die des Tags, aus dem
    // schon entsynchronisierten Kapitel; wie weit die Entsynchronisation für
    // jeden von ihnen noch einmal gilt, sagt zerlegen. Was hinter dem letzten
    // lesbaren Frame steht (Padding, Beschädigtes), bleibt, wie es ist.
    Id3v2Rohdaten unter;
    unter.version = 4;
    QByteArrayView rest = QByteArrayView(daten).sliced(kopf);
    while (rest.size() >= 10 && IstKennung(rest.first(4))) {
        qint32 größe = 0;
        if (!Mp3TAGLesenV2GrößeLesen(rest.sliced(4, 4), größe, false) || größe > rest.size() - 10)
            break;
        unter.frames.append(
            Id3v2Frame { rest.first(10).toByteArray(), rest.sliced(10, größe).toByteArray(), nullptr, {} });
        rest = rest.sliced(10 + größe);
    }
    V23Form form(unter, *this);
    QByteArray neu = daten.left(kopf);
    for (const Id3v2Frame& f : std::as_const(unter.frames)) {
        neu += form.frame(f);
        if (unhaltbar_.kennungen.isEmpty() && !form.unhaltbar_.kennungen.isEmpty()) {
            unhaltbar_ = form.unhaltbar_;
            unhaltbar_.kennungen.prepend(kennung.toByteArray());
        }
    }
    neu += rest;
    return neu;
}

QByteArray V23Form::ausV24(const Id3v2Frame& f)
{
    const QByteArrayView kennung = QByteArrayView(f.kopf).first(4);
    if (NurV24(kennung))
        return {};
    const std::optional<Id3v2FrameTeile> teile = zerlegen(f);
    if (!teile)
        return {};
    // Status-Flags: v2.4 %0abc0000, v2.3 %abc00000
    const quint8 status = quint8((quint8(f.kopf[8]) & 0x70) << 1);
    QByteArray kennung23 = kennung.toByteArray();
    if (Beteiligtenliste(kennung)) {
        if (beteiligte_) {
            if (unhaltbareListen_.contains(&f))
                unhaltbar_ = { { kennung.toByteArray() }, teile->verschlüsselung.has_value() };
            if (beteiligteGeschrieben_ || beteiligte_->isEmpty())
                return {};
            beteiligteGeschrieben_ = true;
            Id3v2FrameTeile alle;
            alle.daten = *beteiligte_;
            return V23Frame("IPLS", status, alle);
        }
        kennung23 = "IPLS";
    }
    const std::optional<QByteArray> klar = klarerInhalt(f, *teile);
    // v2.3 muss die entpackte Größe eines gepackten Frames ansagen: ohne
    // Angabe und ohne Entpacken ist sie nicht zu erfahren, und der Frame
    // ginge verloren. Ob das Speichern ihn entbehren kann (das Datum, wenn
    // sich das Jahr ändert), weiß der Schreiber.
    if (!klar && GepacktOhneLänge(*teile))
        unhaltbar_ = { { kennung.toByteArray() }, teile->verschlüsselung.has_value() };
    if (kennung == "TDRC")
        return datum(klar);
    if (kennung == "TDOR") {
        const QString jahr = klar ? ErsterText(*klar).left(4) : QString();
        return NurZiffern(jahr) && jahr.size() == 4 ? EinByteFrame("TORY", jahr) : QByteArray();
    }
    Id3v2FrameTeile neu = *teile;
    if (klar) {
        const std::optional<QByteArray> v23 = inhaltAlsV23(kennung23, *klar);
        if (!v23)
            return {};
        // v2.3 sagt die entpackte Größe an, auch wo v2.4 sie wegließ.
        neu.länge = quint32(klar->size());
        if (!teile->gepackt) {
            neu.daten = *v23;
        } else if (*v23 != *klar) {
            // Gepackt bleibt gepackt, auch umgeschrieben: ungepackt würde ein
            // Frame, den zlib auf ein Tausendstel brachte, tausendmal so groß.
            // Bekommt zlib dafür keinen Speicher, bleibt er, wie er war.
            if (const std::optional<QByteArray> gepackt = Packen(*v23)) {
                neu.daten = *gepackt;
                neu.länge = quint32(v23->size());
            }
        }
    } else if (GepacktOhneLänge(*teile)) {
        return {};
    }
    return V23Frame(kennung23, status, neu);
}
