#include "formats/Id3v2Umwandeln.h"

#include "formats/Bytes.h"
#include "formats/Id3v2.h"

#include <algorithm>

namespace {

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

// Frames, die erst v2.4 kennt und die v2.3 nicht ausdrücken kann.
bool NurV24(QByteArrayView kennung)
{
    static const char* const kennungen[] = { "ASPI", "EQU2", "RVA2", "SEIS", "SIGN", "TDEN", "TDRL", "TDTG", "TMOO",
        "TPRO", "TSOA", "TSOP", "TSOT", "TSST" };
    return std::any_of(std::begin(kennungen), std::end(kennungen), [&](const char* k) { return kennung == k; });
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
    QByteArray b("\xFF\xFE", 2);
    for (const QChar z : text) {
        b += char(z.unicode() & 0xFF);
        b += char(z.unicode() >> 8);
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

namespace {

// v2.3 kennt nur die Kodierungen 0 und 1: Texte in UTF-8 (3) oder UTF-16BE
// ohne Byte-Order-Mark (2) werden UTF-16 mit Byte-Order-Mark. nullopt, wenn
// der Frame einen solchen Text trägt, den wir nicht umschreiben können.
std::optional<QByteArray> KodierungAlsV23(QByteArrayView kennung, const QByteArray& daten)
{
    const bool texte = kennung.startsWith('T');
    const bool mitSprache = kennung == "COMM" || kennung == "USLT";
    const bool adresse = kennung == "WXXX";
    const bool bild = kennung == "APIC";
    const bool andere = kennung == "GEOB" || kennung == "SYLT" || kennung == "USER" || kennung == "OWNE"
        || kennung == "COMR" || kennung == "IPLS";
    if (daten.isEmpty() || !(texte || mitSprache || adresse || bild || andere))
        return daten;
    const quint8 kodierung = quint8(daten[0]);
    if (kodierung != 2 && kodierung != 3)
        return daten;
    if (andere)
        return std::nullopt;
    QByteArrayView rest = QByteArrayView(daten).sliced(1);
    QByteArray neu(1, '\x01');
    if (mitSprache) {
        neu += rest.first(std::min<qsizetype>(3, rest.size()));
        rest = rest.sliced(std::min<qsizetype>(3, rest.size()));
    }
    if (bild) { // MIME-Typ (Ein-Byte-Text) und Bildart vor der Beschreibung
        const qsizetype null = rest.indexOf('\0');
        if (null < 0 || null + 2 > rest.size())
            return std::nullopt;
        neu += rest.first(null + 2);
        rest = rest.sliced(null + 2);
    }
    // Text- und Kommentarframes bestehen ganz aus Texten; bei Adresse und Bild
    // ist nur die Beschreibung Text, der Rest bleibt Byte für Byte.
    do {
        bool mitEnde = false;
        neu += Utf16MitBom(Id3v2TextLesen(rest, kodierung, mitEnde));
        if (mitEnde)
            neu += QByteArray(2, '\0');
    } while ((texte || mitSprache) && !rest.isEmpty());
    return neu + rest.toByteArray();
}

} // namespace

V23Form::V23Form(int version, bool mitJahr)
    : version_(version)
    , mitJahr_(mitJahr)
{
}

QByteArray V23Form::frame(const Id3v2Frame& f)
{
    if (version_ == 3)
        return f.kopf + f.inhalt;
    if (version_ == 2)
        return f.kopf.size() == 6 ? ausV22(QByteArrayView(f.kopf).first(3), f.inhalt) : QByteArray();
    if (f.kopf.size() != 10)
        return {};
    return ausV24(QByteArrayView(f.kopf).first(4), quint8(f.kopf[8]), quint8(f.kopf[9]), f.inhalt);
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

QByteArray V23Form::ausV24(QByteArrayView kennung, quint8 status, quint8 format, QByteArrayView inhalt)
{
    if (format & 0x0C) // komprimiert, verschlüsselt
        return {};
    if (NurV24(kennung))
        return {};
    QByteArray daten = inhalt.toByteArray();
    QByteArray gruppe;
    if (format & 0x40) { // Gruppenkennung
        if (daten.isEmpty())
            return {};
        gruppe = daten.left(1);
        daten.remove(0, 1);
    }
    if (format & 0x01) { // Datenlänge
        if (daten.size() < 4)
            return {};
        daten.remove(0, 4);
    }
    if (format & 0x02) { // Frame-Entsynchronisation: FF 00 wird FF
        QByteArray klar;
        for (qsizetype i = 0; i < daten.size(); ++i) {
            klar += daten[i];
            if (quint8(daten[i]) == 0xFF && i + 1 < daten.size() && daten[i + 1] == '\0')
                ++i;
        }
        daten = klar;
    }
    if (kennung == "TDRC") {
        // yyyy-MM-ddTHH:mm: Tag und Monat als TDAT (ddMM), Uhrzeit als TIME (HHmm).
        const QString datum = ErsterText(daten);
        if (mitJahr_ && tagUndZeit_.isEmpty() && datum.size() >= 10 && datum[4] == u'-' && datum[7] == u'-'
            && NurZiffern(QStringView(datum).mid(5, 2)) && NurZiffern(QStringView(datum).mid(8, 2))) {
            tagUndZeit_ = EinByteFrame("TDAT", datum.mid(8, 2) + datum.mid(5, 2));
            if (datum.size() >= 16 && datum[10] == u'T' && datum[13] == u':'
                && NurZiffern(QStringView(datum).mid(11, 2)) && NurZiffern(QStringView(datum).mid(14, 2)))
                tagUndZeit_ += EinByteFrame("TIME", datum.mid(11, 2) + datum.mid(14, 2));
        }
        return {};
    }
    if (kennung == "TDOR") {
        const QString jahr = ErsterText(daten).left(4);
        return NurZiffern(jahr) && jahr.size() == 4 ? EinByteFrame("TORY", jahr) : QByteArray();
    }
    QByteArray kennung23 = kennung.toByteArray();
    if (kennung == "TIPL" || kennung == "TMCL") {
        // v2.3 hat für beide Listen einen Frame, und den nur einmal.
        if (beteiligte_)
            return {};
        beteiligte_ = true;
        kennung23 = "IPLS";
    }
    const std::optional<QByteArray> text = KodierungAlsV23(kennung23, daten);
    if (!text)
        return {};
    const quint8 status23 = quint8((status & 0x70) << 1);
    const quint8 format23 = gruppe.isEmpty() ? 0 : 0x20;
    return kennung23 + GroßEndianBytes(quint32(gruppe.size() + text->size())) + char(status23) + char(format23) + gruppe
        + *text;
}

