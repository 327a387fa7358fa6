/*
 * Reads the header line, decodes each line as UTF-8 or Windows-1252, counts characters, masks CR
 * in values with U+200B, and parses numbers and dates from index values. Decoding is one templated
 * pass that checks and writes UTF-16 at once and reports in a ZeilenInhalt whether CR or surrogate
 * pairs occur, so readers can skip their own scans. WertMaskieren and WertDemaskieren are
 * inverses: the first adds one separator after each CR that is followed (past any existing
 * separators) by LF or the end, and the second removes exactly one. FeldZahlLesen reads plain
 * integers directly and falls back to ZahlLesen for any other form.
 */
#include "Indexdatei.h"

#include "common/Hilfen.h"
#include "platform/DeutschesFormat.h"

#include <QStringEncoder>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstring>

// --- Kopfzeile -------------------------------------------------------------

IndexKopf IndexKopfPrüfen(QStringView zeile1)
{
    IndexKopf kopf;
    // The exact prefixes are tested before the general "#TAG:kx" branch, so kx100 to kx102 never
    // reach the newer-format check.
    if (zeile1.startsWith(u"#TAG:kx102", Qt::CaseInsensitive)) {
        kopf.version = 2;
    } else if (zeile1.startsWith(u"#TAG:kx101", Qt::CaseInsensitive)) {
        kopf.version = 1;
    } else if (zeile1.startsWith(u"#TAG:kx100", Qt::CaseInsensitive)) {
        kopf.version = 0;
    } else if (zeile1.startsWith(u"#TAG:kx", Qt::CaseInsensitive)) {
        // Any other number after "#TAG:kx" is read as version 2; a line matching no prefix keeps
        // version -1.
        kopf.version = 2;
        // Verglichen als Text, Zeichen für Zeichen: "2" kommt nach "102".
        const QStringView rest = zeile1.mid(7);
        // rest is everything after "#TAG:kx". For example "103" and "2" both compare greater than
        // "102" and set neueresFormat, while "099" does not. A non-numeric rest such as "abc"
        // never does.
        if (FeldZahlLesen(rest).numerisch && rest.compare(u"102") > 0) {
            kopf.neueresFormat = true;
            // The whole line's last three characters, whatever the length of the number.
            kopf.formatNummer = zeile1.right(3).toString();
        }
    }
    return kopf;
}

// --- Zeichenkodierung -------------------------------------------------------

namespace {

// Prüft UTF-8 und schreibt, wenn ziel nicht null ist, zugleich die UTF-16-
// Einheiten dorthin (höchstens so viele wie Bytes); liefert ihre Zahl, -1 für
// ungültiges UTF-8. Ein Durchgang für Prüfen und Dekodieren; nebenher merkt
// er sich in inhalt (wenn nicht null), ob CR und Ersatzzeichenpaare vorkommen.
template <bool schreiben>
qsizetype Utf8Durchgehen(QByteArrayView bytes, char16_t* ziel, ZeilenInhalt* inhalt)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    qsizetype o = 0;
    bool cr = false;
    bool paare = false;
    while (i < n) {
#ifdef __SSE2__
        // Sechzehn Bytes auf einmal: der Teil bis zum ersten Byte über 0x7F ist
        // ASCII und wird zu UTF-16 verbreitert. Geschrieben werden alle
        // sechzehn; was hinter dem ASCII-Teil steht, überschreibt der nächste
        // Schritt (es gibt nie mehr Einheiten als Bytes).
        if (i + 16 <= n) {
            // Unaligned load, because i moves by arbitrary amounts.
            const __m128i sechzehn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            if constexpr (schreiben) {
                const __m128i null = _mm_setzero_si128();
                // Zero-extends each byte to one UTF-16 unit. Writing all 16 stays inside ziel
                // because o never exceeds i and i + 16 <= n, and ziel holds n units.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(ziel + o), _mm_unpacklo_epi8(sechzehn, null));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(ziel + o + 8), _mm_unpackhi_epi8(sechzehn, null));
            }
            // CR is looked for in all sixteen bytes, even past the first non-ASCII byte; a CR
            // found there is simply counted again later, which keeps the flag correct.
            cr |= _mm_movemask_epi8(_mm_cmpeq_epi8(sechzehn, _mm_set1_epi8('\r'))) != 0;
            const unsigned maske = unsigned(_mm_movemask_epi8(sechzehn));
            // ctz of the high-bit mask gives the index of the first byte at or above 0x80; for
            // example mask 0b100000 gives 5 ASCII bytes.
            const qsizetype ascii = maske ? qsizetype(__builtin_ctz(maske)) : 16;
            i += ascii;
            o += ascii;
            // Only a fully ASCII block loops again; otherwise b[i] is now the non-ASCII byte and
            // falls through to the scalar code.
            if (ascii == 16)
                continue;
        }
#endif
        const unsigned char c = b[i];
        if (c < 0x80) {
            if constexpr (schreiben)
                ziel[o] = char16_t(c);
            cr |= c == '\r';
            ++i;
            ++o;
            continue;
        }
        // Zwei Bytes (Umlaute, Zeichen bis U+07FF): der häufigste Fall.
        if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (b[i + 1] & 0xC0) == 0x80) {
            if constexpr (schreiben)
                ziel[o] = char16_t(((c & 0x1F) << 6) | (b[i + 1] & 0x3F));
            i += 2;
            ++o;
            continue;
        }
        qsizetype folge;
        char32_t wert;
        char32_t mindestens;
        if (c >= 0xE0 && c <= 0xEF) {
            folge = 2;
            wert = c & 0x0F;
            mindestens = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            folge = 3;
            wert = c & 0x07;
            mindestens = 0x10000;
        } else {
            return -1;
        }
        // Bytes i through i + folge must exist, so i + folge has to stay below n.
        if (i + folge >= n)
            return -1;
        for (qsizetype k = 1; k <= folge; ++k) {
            const unsigned char f = b[i + k];
            if ((f & 0xC0) != 0x80)
                return -1;
            wert = (wert << 6) | (f & 0x3F);
        }
        // Überlange Formen, Ersatzzeichen und Werte jenseits von Unicode sind kein UTF-8.
        if (wert < mindestens || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF))
            return -1;
        // A four-byte sequence becomes a surrogate pair: two units from four bytes, so the output
        // still fits.
        if (wert >= 0x10000) {
            if constexpr (schreiben) {
                ziel[o] = QChar::highSurrogate(wert);
                ziel[o + 1] = QChar::lowSurrogate(wert);
            }
            paare = true;
            o += 2;
        } else {
            if constexpr (schreiben)
                ziel[o] = char16_t(wert);
            ++o;
        }
        i += folge + 1;
    }
    // Written only on success; a -1 return leaves inhalt untouched.
    if (inhalt)
        *inhalt = { paare, cr };
    return o;
}

} // namespace

bool IstUtf8(QByteArrayView bytes)
{
    return Utf8Durchgehen<false>(bytes, nullptr, nullptr) >= 0;
}

void ZeileDekodieren(QByteArrayView bytes, QString& ziel)
{
    ZeilenInhalt inhalt;
    ZeileDekodieren(bytes, ziel, inhalt);
}

void ZeileDekodieren(QByteArrayView bytes, QString& ziel, ZeilenInhalt& inhalt)
{
    // Sized to the byte count first, since a line never has more UTF-16 units than bytes; the pass
    // then writes straight into the buffer.
    ziel.resize(bytes.size());
    const qsizetype länge = Utf8Durchgehen<true>(bytes, reinterpret_cast<char16_t*>(ziel.data()), &inhalt);
    if (länge >= 0) {
        ziel.resize(länge);
    } else {
        // Windows-1252 hat nur Zeichen der BMP.
        ziel = Windows1252ZuText(bytes);
        inhalt = { false, bytes.contains('\r') };
    }
}

QString IndexTextDekodieren(QByteArrayView bytes, bool utf8)
{
    // Decodes the whole text in the given encoding, without the per-line fallback.
    return utf8 ? QString::fromUtf8(bytes) : Windows1252ZuText(bytes);
}

void Utf8Anhängen(QByteArray& ziel, QStringView text)
{
    // Stateless, so each call encodes its text on its own without carrying state from an earlier
    // call.
    QStringEncoder kodierer(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype alt = ziel.size();
    // Three bytes per UTF-16 unit is the most UTF-8 needs: a BMP character takes at most 3 and a
    // surrogate pair 4 for two units.
    ziel.resize(alt + text.size() * 3);
    char* ende = kodierer.appendToBuffer(ziel.data() + alt, text);
    // Shrinks to the bytes actually written.
    ziel.resize(ende - ziel.constData());
}

std::optional<quint8> ZeichenByte(char32_t zeichen)
{
    // Every value up to 0xFF maps to itself, including 0x80 to 0x9F.
    if (zeichen <= 0xFF)
        return quint8(zeichen);
    // Built once: the Windows-1252 characters of bytes 0x80 to 0x9F, so a character can be mapped
    // back to its byte by position.
    static const QString oben = [] {
        QByteArray bytes(32, '\0');
        for (int i = 0; i < 32; ++i)
            bytes[i] = char(0x80 + i);
        return Windows1252ZuText(bytes);
    }();
    // Position i in the table is byte 0x80 + i.
    for (int i = 0; i < 32; ++i) {
        if (oben[i].unicode() == zeichen)
            return quint8(0x80 + i);
    }
    return std::nullopt;
}

qsizetype ZeichenAnzahl(QStringView text)
{
    qsizetype anzahl = text.size();
    // Only a high surrogate followed by a low one counts as one character; a lone surrogate counts
    // as one on its own. For example "a" plus a pair has size 3 and count 2.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (QChar::isHighSurrogate(text[i].unicode()) && QChar::isLowSurrogate(text[i + 1].unicode())) {
            --anzahl;
            ++i;
        }
    }
    return anzahl;
}

// --- Zeilenumbrüche in Werten ------------------------------------------------

bool BrauchtMaske(QStringView wert)
{
    return wert.contains(QLatin1Char('\r'));
}

// Ein Durchgang, darum linear auch bei sehr vielen Zeilenumbrüchen in einem Wert.
QString WertMaskieren(QStringView wert)
{
    QString maskiert;
    // At most one separator is added per CR, so this reservation is an upper bound.
    maskiert.reserve(wert.size() + wert.count(QLatin1Char('\r')));
    const qsizetype n = wert.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = wert[i];
        maskiert += c;
        if (c != QLatin1Char('\r'))
            continue;
        // Existing separators after the CR are skipped to see what follows them.
        qsizetype k = i + 1;
        while (k < n && wert[k] == QChar(ZeilenumbruchTrenner))
            ++k;
        if (k == n || wert[k] == QLatin1Char('\n'))
            maskiert += QChar(ZeilenumbruchTrenner);
    }
    return maskiert;
}

void WertDemaskieren(QString& wert)
{
    const qsizetype n = wert.size();
    // Without CR nothing is removed, and the string is left alone instead of being detached by
    // data().
    if (!BrauchtMaske(wert))
        return;
    // Compacts in place: schreiben never passes lesen, so no character is overwritten before it is
    // read.
    QChar* z = wert.data();
    qsizetype schreiben = 0;
    qsizetype lesen = 0;
    while (lesen < n) {
        const QChar c = z[lesen++];
        z[schreiben++] = c;
        if (c != QLatin1Char('\r'))
            continue;
        qsizetype k = lesen;
        while (k < n && z[k] == QChar(ZeilenumbruchTrenner))
            ++k;
        if (k > lesen && (k == n || z[k] == QLatin1Char('\n')))
            ++lesen; // genau ein Trenner fällt weg, die übrigen gehören zum Wert
    }
    wert.truncate(schreiben);
}

void ZeileMaskieren(QString& zeile, qsizetype ab)
{
    // An out-of-range start or a tail without CR leaves the line unchanged.
    if (ab < 0 || ab > zeile.size() || !BrauchtMaske(QStringView(zeile).mid(ab)))
        return;
    const QString maskiert = WertMaskieren(QStringView(zeile).mid(ab));
    // The part before ab stays as it was; only the tail is masked.
    zeile.truncate(ab);
    zeile += maskiert;
}

void ZeileDemaskieren(QString& zeile)
{
    // Demasks the whole line; no start offset is needed because the prefix holds no CR pattern to
    // undo.
    WertDemaskieren(zeile);
}

// --- Werte -------------------------------------------------------------------

FeldZahl FeldZahlLesen(QStringView text)
{
    FeldZahl zahl;
    // Was der Schreiber schreibt: ein "-" und Ziffern. Das geht ohne Umweg und
    // ohne den Umweg über double, der große 64-Bit-Werte runden würde.
    const qsizetype n = text.size();
    // A lone "-" has no digits and goes to the ZahlLesen fallback.
    const bool minus = n > 0 && text[0] == u'-';
    if (n > (minus ? 1 : 0)) {
        // The bound is on the magnitude: 2^63 for negatives, so INT64_MIN fits, and 2^63 - 1
        // otherwise.
        const quint64 grenze = minus ? quint64(1) << 63 : (quint64(1) << 63) - 1;
        quint64 betrag = 0;
        bool passt = true;
        const qsizetype anfang = minus ? 1 : 0;
        qsizetype k = anfang;
        for (; k < n; ++k) {
            const char16_t c = text[k].unicode();
            // A non-digit stops the loop; since k < n then, the text goes to the fallback.
            if (c < u'0' || c > u'9')
                break;
            const quint64 ziffer = c - u'0';
            // Achtzehn Ziffern passen immer; erst danach kann es überlaufen.
            if (k - anfang < 18)
                betrag = betrag * 10 + ziffer;
            else if (betrag > (grenze - ziffer) / 10)
                passt = false;
            else
                betrag = betrag * 10 + ziffer;
        }
        // An overflow also goes to the fallback, where the number can still be numerisch with no
        // wert.
        if (k == n && passt) {
            zahl.numerisch = true;
            // The subtraction is done in unsigned arithmetic, so "-9223372036854775808" gives
            // betrag 2^63 and becomes INT64_MIN without signed overflow.
            zahl.wert = minus ? qint64(0 - betrag) : qint64(betrag);
            zahl.ungefähr = double(*zahl.wert);
            return zahl;
        }
    }
    // Any other form, such as a fraction, is parsed as a double by ZahlLesen.
    const std::optional<double> gelesen = ZahlLesen(text.toString());
    if (!gelesen)
        return zahl;
    zahl.numerisch = true;
    zahl.ungefähr = GeradeRunden(*gelesen);
    // 2^63 ist als double genau; alles ab dort passt nicht in 64 Bit.
    if (zahl.ungefähr >= -9223372036854775808.0 && zahl.ungefähr < 9223372036854775808.0)
        zahl.wert = qint64(zahl.ungefähr);
    return zahl;
}

bool IstDatum(QStringView text)
{
    // Die beiden Formen, die der Schreiber schreibt, ohne regulären Ausdruck.
    const auto zwei = [&](qsizetype i) -> int {
        const char16_t a = text[i].unicode();
        const char16_t b = text[i + 1].unicode();
        if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
            return -1;
        return (a - u'0') * 10 + (b - u'0');
    };
    // The size test comes first, so every index used below is in range.
    if ((text.size() == 10 || text.size() == 19) && text[2] == u'.' && text[5] == u'.') {
        const int tag = zwei(0);
        const int monat = zwei(3);
        const int j1 = zwei(6);
        const int j2 = zwei(8);
        if (tag >= 0 && monat >= 0 && j1 >= 0 && j2 >= 0) {
            // For example "05.03.2021" gives tag 5, monat 3 and jahr 2021. A year below 100, or an
            // invalid date such as 31.02, leaves this path and goes to DatumZeitLesen.
            const int jahr = j1 * 100 + j2;
            if (jahr >= 100 && QDate::isValid(jahr, monat, tag)) {
                if (text.size() == 10)
                    return true;
                if (text[10] == u' ' && text[13] == u':' && text[16] == u':') {
                    const int h = zwei(11);
                    const int m = zwei(14);
                    const int s = zwei(17);
                    if (h >= 0 && m >= 0 && s >= 0)
                        return QTime::isValid(h, m, s);
                }
            }
        }
    }
    // Every other form is decided by DatumZeitLesen.
    return DatumZeitLesen(text.toString()).has_value();
}

bool IstTagZeile(QStringView zeile)
{
    // The key is compared case-insensitively, so "#tag:" also counts.
    return zeile.startsWith(u"#TAG:", Qt::CaseInsensitive);
}

bool IstTerminZeile(QStringView zeile)
{
    return zeile.startsWith(u"#TERMIN:", Qt::CaseInsensitive);
}

bool IstOptionZeile(QStringView zeile)
{
    return zeile.startsWith(u"#OPT:", Qt::CaseInsensitive);
}
