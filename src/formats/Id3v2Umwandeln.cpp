#include "formats/Id3v2Umwandeln.h"

#include "formats/Bytes.h"
#include "formats/Id3v2.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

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

// Mehr entpackt kein Frame: ein Tag, das der Leser liest, ist kleiner als
// 2 MiB, und gepackt stehen darin Texte und allenfalls ein kleines Bild.
constexpr quint32 größteEntpackteLänge = 16 * 1024 * 1024;
// zlib macht aus einem Byte höchstens 1032. qUncompress vergrößert seinen
// Puffer über die angesagte Länge hinaus, bis alles hineinpasst: mehr
// gepackte Bytes bekommt es nicht, so bleibt es auch bei einer falschen
// Angabe unter dem Doppelten der Grenze.
constexpr qsizetype größteGepackteLänge = größteEntpackteLänge / 1032;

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

std::optional<Id3v2FrameTeile> Id3v2FrameZerlegen(
    QByteArrayView inhalt, int version, quint8 formatFlags, bool tagUnsynchron)
{
    Id3v2FrameTeile teile;
    QByteArray entsynchronisiert;
    if (version == 4 && ((formatFlags & v24Unsynchron) || tagUnsynchron)) {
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

// Entpackt zlib-Daten, die länge Bytes ergeben sollen. nullopt, wenn länge
// über der Grenze liegt, die Daten zu viel ergeben könnten oder nicht genau
// länge Bytes ergeben.
std::optional<QByteArray> Entpacken(QByteArrayView gepackt, quint32 länge)
{
    if (länge > größteEntpackteLänge || gepackt.isEmpty() || gepackt.size() > größteGepackteLänge)
        return std::nullopt;
    // qUncompress erwartet die Länge in vier Bytes, höchstwertiges zuerst, vor den zlib-Daten.
    QByteArray ergebnis = qUncompress(GroßEndianBytes(länge) + gepackt.toByteArray());
    if (ergebnis.size() != qsizetype(länge))
        return std::nullopt;
    return ergebnis;
}

} // namespace

std::optional<QByteArray> Id3v2KlarerInhalt(const Id3v2FrameTeile& teile)
{
    if (teile.verschlüsselung)
        return std::nullopt;
    if (!teile.gepackt)
        return teile.daten;
    return teile.länge ? Entpacken(teile.daten, *teile.länge) : std::nullopt;
}

namespace {

// Der Aufbau eines Frames hinter seinem Kodierungsbyte, soweit er für das
// Umschreiben der Texte zählt: eine Ziffer n sind n feste Bytes, L ein
// Ein-Byte-Text mit Endzeichen, t ein Text der Kodierung, T Texte der
// Kodierung bis zum Ende, S Paare aus einem Text der Kodierung und vier Bytes
// Zeitmarke bis zum Ende, R Bytes bis zum Ende. nullptr für Frames ohne Kodierung.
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
// bleibt Byte für Byte. nullopt, wenn der Frame kürzer ist als sein Aufbau.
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
        case 'R':
            fest(rest.size());
            break;
        default:
            if (!fest(*feld - '0'))
                return std::nullopt;
        }
    }
    return neu;
}

} // namespace

V23Form::V23Form(const Id3v2Rohdaten& roh, bool mitJahr)
    : version_(roh.version)
    , unsynchron_(roh.unsynchron)
    , mitJahr_(mitJahr)
{
    if (version_ != 4)
        return;
    // v2.3 hat für die Beteiligten einen Frame, und den nur einmal: stehen
    // mehrere Listen im Tag, kommen alle, die sich lesen lassen, in eine.
    int listen = 0;
    QStringList texte;
    bool einByte = true;
    for (const Id3v2Frame& f : roh.frames) {
        if (f.kopf.size() != 10 || !Beteiligtenliste(QByteArrayView(f.kopf).first(4)))
            continue;
        ++listen;
        if (const std::optional<Id3v2FrameTeile> teile
            = Id3v2FrameZerlegen(f.inhalt, 4, quint8(f.kopf[9]), unsynchron_))
            if (const std::optional<QByteArray> klar = Id3v2KlarerInhalt(*teile))
                texte += Beteiligte(*klar, einByte);
    }
    if (listen > 1)
        beteiligte_ = texte.isEmpty() ? QByteArray() : IplsInhalt(texte, einByte);
}

QByteArray V23Form::frame(const Id3v2Frame& f)
{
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

QByteArray V23Form::ausV24(const Id3v2Frame& f)
{
    const QByteArrayView kennung = QByteArrayView(f.kopf).first(4);
    if (NurV24(kennung))
        return {};
    const std::optional<Id3v2FrameTeile> teile = Id3v2FrameZerlegen(f.inhalt, 4, quint8(f.kopf[9]), unsynchron_);
    if (!teile)
        return {};
    const std::optional<QByteArray> klar = Id3v2KlarerInhalt(*teile);
    // Status-Flags: v2.4 %0abc0000, v2.3 %abc00000
    const quint8 status = quint8((quint8(f.kopf[8]) & 0x70) << 1);
    if (kennung == "TDRC") {
        // yyyy-MM-ddTHH:mm: Tag und Monat als TDAT (ddMM), Uhrzeit als TIME (HHmm).
        const QString datum = klar ? ErsterText(*klar) : QString();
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
        const QString jahr = klar ? ErsterText(*klar).left(4) : QString();
        return NurZiffern(jahr) && jahr.size() == 4 ? EinByteFrame("TORY", jahr) : QByteArray();
    }
    QByteArray kennung23 = kennung.toByteArray();
    if (Beteiligtenliste(kennung)) {
        if (beteiligte_) {
            if (beteiligteGeschrieben_ || beteiligte_->isEmpty())
                return {};
            beteiligteGeschrieben_ = true;
            Id3v2FrameTeile alle;
            alle.daten = *beteiligte_;
            return V23Frame("IPLS", status, alle);
        }
        kennung23 = "IPLS";
    }
    Id3v2FrameTeile neu = *teile;
    if (klar) {
        const std::optional<QByteArray> text = KodierungAlsV23(kennung23, *klar);
        if (!text)
            return {};
        // Ein gepackter Frame, den das Umschreiben nicht ändert, bleibt
        // gepackt; ein umgeschriebener wird ungepackt geschrieben.
        if (!teile->gepackt || *text != *klar) {
            neu.gepackt = false;
            neu.daten = *text;
        }
    } else if (teile->gepackt && !teile->länge) {
        return {}; // v2.3 braucht die entpackte Größe
    }
    return V23Frame(kennung23, status, neu);
}
