#include "Indexdatei.h"

#include "common/Hilfen.h"
#include "platform/DeutschesFormat.h"

#include <QStringEncoder>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool IstSurrogat(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Rückt von position (UTF-16-Index) um anzahl Zeichen vor, höchstens bis zum Ende.
qsizetype ZeichenVorrücken(QStringView text, qsizetype position, qint64 anzahl, bool mitSurrogaten)
{
    const qsizetype rest = text.size() - position;
    if (!mitSurrogaten)
        return position + qsizetype(std::min<qint64>(anzahl, rest));
    while (anzahl > 0 && position < text.size()) {
        if (QChar::isHighSurrogate(text[position].unicode()) && position + 1 < text.size()
            && QChar::isLowSurrogate(text[position + 1].unicode()))
            position += 2;
        else
            position += 1;
        --anzahl;
    }
    return position;
}

// Eine Länge der Längenliste: nicht negative Zahl, sonst 0. Keine Obergrenze:
// was über das Zeilenende reicht, nimmt nur, was da ist.
qint64 LängeLesen(QStringView teil)
{
    if (teil.isEmpty())
        return 0;
    qint64 wert = 0;
    bool einfach = teil.size() <= 18;
    for (qsizetype i = 0; einfach && i < teil.size(); ++i) {
        const char16_t c = teil[i].unicode();
        if (c < u'0' || c > u'9')
            einfach = false;
        else
            wert = wert * 10 + (c - u'0');
    }
    if (einfach)
        return wert;
    const FeldZahl zahl = FeldZahlLesen(teil);
    if (!zahl.numerisch || zahl.ungefähr < 0)
        return 0;
    return zahl.wert.value_or(std::numeric_limits<qint64>::max());
}

// Eine Zahl in das Glied, wenn sie hineinpasst; sonst bleibt es.
template <class T>
void ZahlSetzen(T& ziel, QStringView wert)
{
    const FeldZahl zahl = FeldZahlLesen(wert);
    if (zahl.wert && *zahl.wert >= std::numeric_limits<T>::min() && *zahl.wert <= std::numeric_limits<T>::max())
        ziel = T(*zahl.wert);
}

// Die 256 Texte aus einem Zeichen, einmal gebaut: das Genre jedes Eintrags
// braucht so keinen eigenen Speicher.
const QString& EinZeichen(int code)
{
    static const std::array<QString, 256> texte = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = QString(QChar(char16_t(i)));
        return t;
    }();
    return texte[std::size_t(code & 0xFF)];
}

// Der ID3v1-Zustand folgt dem, was behalten wird: ein Feld, dessen Länge über
// das Zeilenende reicht, bringt keinen Text mit und schreibt beim Speichern
// nichts, darf also auch kein Tag anzeigen.
void ID3v1Gelesen(quint8& zustand, QStringView wert)
{
    if (!wert.isEmpty())
        zustand = 1;
}

IndexText Text(QStringView wert, TextSammlung* sammlung)
{
    return sammlung ? sammlung->text(wert) : IndexText(wert);
}

// Das ID3v2-Glied teilt sich den Speicher mit dem ID3v1-Glied, wenn beide gleich sind.
IndexText TextWie(QStringView wert, const IndexText& gleicherKandidat, TextSammlung* sammlung)
{
    if (!gleicherKandidat.isEmpty() && wert == gleicherKandidat)
        return gleicherKandidat;
    return Text(wert, sammlung);
}

// Zahl als Text in einen kleinen Puffer; liefert die Zahl der Zeichen.
struct ZahlPuffer {
    char16_t zeichen[24];
    qsizetype länge = 0;
    QStringView sicht() const { return QStringView(zeichen, länge); }
};

ZahlPuffer Dezimal(qint64 wert)
{
    ZahlPuffer p;
    char roh[24];
    const auto r = std::to_chars(roh, roh + sizeof roh, wert);
    p.länge = r.ptr - roh;
    for (qsizetype i = 0; i < p.länge; ++i)
        p.zeichen[i] = char16_t(roh[i]);
    return p;
}

// Ein Ersatzzeichen ohne Partner wird U+FFFD, wie es UTF-8 ohnehin schriebe:
// sonst könnten zwei halbe Zeichen an der Grenze zweier Werte in der Datei zu
// einem werden und alle folgenden Längen verschieben.
QString OhneHalbeZeichen(QStringView text)
{
    QString sauber = text.toString();
    for (qsizetype i = 0; i < sauber.size(); ++i) {
        const char16_t c = sauber[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < sauber.size() && QChar::isLowSurrogate(sauber[i + 1].unicode()))
            ++i;
        else if (IstSurrogat(c))
            sauber[i] = QChar(QChar::ReplacementCharacter);
    }
    return sauber;
}

// Ob text Ersatzzeichen (auch halbe) bzw. ein CR enthält.
void ErsatzUndCrSuchen(QStringView text, bool& surrogat, bool& cr)
{
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Acht Einheiten auf einmal: c - 0xD800 < 0x800 ohne Vorzeichen, verglichen
    // mit Vorzeichen nach Kippen des höchsten Bits.
    __m128i ersatz = _mm_setzero_si128();
    __m128i wagenrücklauf = _mm_setzero_si128();
    const __m128i basis = _mm_set1_epi16(short(0xD800));
    const __m128i kippen = _mm_set1_epi16(short(0x8000));
    const __m128i grenze = _mm_set1_epi16(short(0x0800 ^ 0x8000));
    const __m128i crWert = _mm_set1_epi16(short('\r'));
    for (; i + 8 <= n; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
        const __m128i d = _mm_xor_si128(_mm_sub_epi16(x, basis), kippen);
        ersatz = _mm_or_si128(ersatz, _mm_cmplt_epi16(d, grenze));
        wagenrücklauf = _mm_or_si128(wagenrücklauf, _mm_cmpeq_epi16(x, crWert));
    }
    surrogat = _mm_movemask_epi8(ersatz) != 0;
    cr = _mm_movemask_epi8(wagenrücklauf) != 0;
#endif
    for (; i < n; ++i) {
        surrogat |= IstSurrogat(c[i]);
        cr |= c[i] == u'\r';
    }
}

// Die Werte einer Zeile, wie sie in die Datei gehen. Nur Werte mit
// Ersatzzeichen oder CR brauchen eine bereinigte Kopie. Die Längen zählen die
// Werte so, wie sie geschrieben werden: maskiert.
struct SaubereWerte {
    std::array<QString, 43> kopien;
    std::array<QStringView, 43> sicht;
    std::array<qsizetype, 43> längen;
    qsizetype anzahl = 0;
    qsizetype einheiten = 0; // UTF-16-Einheiten aller Werte

    SaubereWerte(const QStringView* werte, qsizetype n)
    {
        anzahl = std::min<qsizetype>(n, qsizetype(sicht.size()));
        for (qsizetype i = 0; i < anzahl; ++i) {
            QStringView w = werte[i];
            QString& kopie = kopien[std::size_t(i)];
            // Ein Blick je Wert für beides; das Bereinigen ändert kein CR.
            bool surrogat = false;
            bool cr = false;
            ErsatzUndCrSuchen(w, surrogat, cr);
            if (surrogat) {
                kopie = OhneHalbeZeichen(w);
                w = kopie;
            }
            if (cr && BrauchtMaske(w)) {
                kopie = WertMaskieren(w);
                w = kopie;
            }
            sicht[std::size_t(i)] = w;
            // Ohne Ersatzzeichen ist jede UTF-16-Einheit ein Zeichen.
            längen[std::size_t(i)] = surrogat ? ZeichenAnzahl(w) : w.size();
            einheiten += w.size();
        }
    }
};

void LängenUndWerteAnhängen(QString& ziel, const QStringView* werte, qsizetype anzahl)
{
    const SaubereWerte s(werte, anzahl);
    ziel.reserve(ziel.size() + s.anzahl * 5 + s.einheiten + 1);
    for (qsizetype i = 0; i < s.anzahl; ++i) {
        if (i > 0)
            ziel += QLatin1Char('/');
        const qsizetype n = s.längen[std::size_t(i)];
        if (n > 0)
            ziel += Dezimal(n).sicht();
    }
    ziel += QLatin1Char('|');
    for (qsizetype i = 0; i < s.anzahl; ++i)
        ziel += s.sicht[std::size_t(i)];
}

// Schreibt text als UTF-8 nach z; text hält keine halben Ersatzzeichen mehr.
char* Utf8Schreiben(char* z, QStringView text)
{
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
#ifdef __SSE2__
        // Acht ASCII-Einheiten auf einmal zu Bytes.
        if (i + 8 <= n) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
            const __m128i hoch = _mm_and_si128(x, _mm_set1_epi16(short(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(hoch, _mm_setzero_si128())) == 0xFFFF) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(z), _mm_packus_epi16(x, x));
                z += 8;
                i += 7;
                continue;
            }
        }
#endif
        const char32_t u = c[i];
        if (u < 0x80) {
            *z++ = char(u);
        } else if (u < 0x800) {
            *z++ = char(0xC0 | (u >> 6));
            *z++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(c[i + 1])) {
            const char32_t v = QChar::surrogateToUcs4(char16_t(u), c[i + 1]);
            ++i;
            *z++ = char(0xF0 | (v >> 18));
            *z++ = char(0x80 | ((v >> 12) & 0x3F));
            *z++ = char(0x80 | ((v >> 6) & 0x3F));
            *z++ = char(0x80 | (v & 0x3F));
        } else {
            *z++ = char(0xE0 | (u >> 12));
            *z++ = char(0x80 | ((u >> 6) & 0x3F));
            *z++ = char(0x80 | (u & 0x3F));
        }
    }
    return z;
}

// Dasselbe gleich in UTF-8: dieselben Bytes, als würde die Zeile als Text
// gebaut und dann kodiert, aber ohne den Umweg.
void LängenUndWerteAnhängenUtf8(QByteArray& ziel, const QStringView* werte, qsizetype anzahl)
{
    const SaubereWerte s(werte, anzahl);
    const qsizetype alt = ziel.size();
    // Höchstens 20 Ziffern und ein "/" je Länge, drei Bytes je UTF-16-Einheit.
    const qsizetype höchstens = alt + s.anzahl * 21 + 1 + s.einheiten * 3;
    if (höchstens > ziel.capacity())
        ziel.reserve(std::max(höchstens, ziel.capacity() * 2));
    ziel.resize(höchstens);
    char* z = ziel.data() + alt;
    for (qsizetype i = 0; i < s.anzahl; ++i) {
        if (i > 0)
            *z++ = '/';
        const qsizetype n = s.längen[std::size_t(i)];
        if (n > 0)
            z = std::to_chars(z, z + 20, n).ptr;
    }
    *z++ = '|';
    for (qsizetype i = 0; i < s.anzahl; ++i)
        z = Utf8Schreiben(z, s.sicht[std::size_t(i)]);
    ziel.resize(z - ziel.constData());
}

// Geht die Werte einer Zeile mit Längenliste durch und ruft verarbeiten(feld,
// wert) für jedes Feld mit einer Länge über 0. start ist 0-basiert.
template <class Verarbeiten>
void FelderDurchgehen(QStringView zeile, qsizetype start, Verarbeiten&& verarbeiten)
{
    if (start > zeile.size())
        return;
    const qsizetype strich = zeile.indexOf(QLatin1Char('|'), start);
    if (strich < 0)
        return;
    const QStringView längen = zeile.mid(start, strich - start);
    const QStringView werte = zeile.mid(strich + 1);
    // Ein Blick über die Werte: ohne Ersatzzeichen zählt jede UTF-16-Einheit
    // als Zeichen, ohne CR braucht kein Wert das Demaskieren.
    bool mitSurrogaten = false;
    bool mitCr = false;
    for (const QChar c : werte) {
        mitSurrogaten |= IstSurrogat(c.unicode());
        mitCr |= c == QLatin1Char('\r');
    }

    qsizetype position = 0;
    qint32 feld = 0;
    qsizetype teilAnfang = 0;
    // Ohne Längen kein Feld: ein leerer Längentext ist eine leere Liste.
    if (längen.isEmpty())
        return;
    const QChar* l = längen.data();
    for (;;) {
        qsizetype teilEnde = teilAnfang;
        while (teilEnde < längen.size() && l[teilEnde] != u'/')
            ++teilEnde;
        const qsizetype trenner = teilEnde < längen.size() ? teilEnde : -1;
        if (feld < std::numeric_limits<qint32>::max())
            ++feld;
        const qint64 länge = LängeLesen(längen.mid(teilAnfang, teilEnde - teilAnfang));
        if (länge > 0) {
            const qsizetype ende = ZeichenVorrücken(werte, position, länge, mitSurrogaten);
            const QStringView wert = werte.mid(position, ende - position);
            if (mitCr && BrauchtMaske(wert)) {
                QString demaskiert = wert.toString();
                WertDemaskieren(demaskiert);
                verarbeiten(feld, QStringView(demaskiert));
            } else {
                verarbeiten(feld, wert);
            }
            position = ende;
        }
        if (trenner < 0)
            break;
        teilAnfang = trenner + 1;
    }
}

} // namespace

// --- Kopfzeile -------------------------------------------------------------

IndexKopf IndexKopfPrüfen(QStringView zeile1)
{
    IndexKopf kopf;
    if (zeile1.startsWith(u"#TAG:kx102", Qt::CaseInsensitive)) {
        kopf.version = 2;
    } else if (zeile1.startsWith(u"#TAG:kx101", Qt::CaseInsensitive)) {
        kopf.version = 1;
    } else if (zeile1.startsWith(u"#TAG:kx100", Qt::CaseInsensitive)) {
        kopf.version = 0;
    } else if (zeile1.startsWith(u"#TAG:kx", Qt::CaseInsensitive)) {
        kopf.version = 2;
        // Verglichen als Text, Zeichen für Zeichen: "2" kommt nach "102".
        const QStringView rest = zeile1.mid(7);
        if (FeldZahlLesen(rest).numerisch && rest.compare(u"102") > 0) {
            kopf.neueresFormat = true;
            kopf.formatNummer = zeile1.right(3).toString();
        }
    }
    return kopf;
}

// --- Zeichenkodierung -------------------------------------------------------

namespace {

// Prüft UTF-8 und schreibt, wenn ziel nicht null ist, zugleich die UTF-16-
// Einheiten dorthin (höchstens so viele wie Bytes); liefert ihre Zahl, -1 für
// ungültiges UTF-8. Ein Durchgang für Prüfen und Dekodieren.
template <bool schreiben>
qsizetype Utf8Durchgehen(QByteArrayView bytes, char16_t* ziel)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    qsizetype o = 0;
    while (i < n) {
#ifdef __SSE2__
        // Sechzehn ASCII-Bytes auf einmal, zu UTF-16 verbreitert.
        if (i + 16 <= n) {
            const __m128i sechzehn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            if (_mm_movemask_epi8(sechzehn) == 0) {
                if constexpr (schreiben) {
                    const __m128i null = _mm_setzero_si128();
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(ziel + o), _mm_unpacklo_epi8(sechzehn, null));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(ziel + o + 8), _mm_unpackhi_epi8(sechzehn, null));
                }
                i += 16;
                o += 16;
                continue;
            }
        }
#endif
        // Acht ASCII-Bytes auf einmal.
        if (i + 8 <= n) {
            quint64 acht;
            std::memcpy(&acht, b + i, 8);
            if ((acht & 0x8080808080808080ULL) == 0) {
                if constexpr (schreiben) {
                    for (int k = 0; k < 8; ++k)
                        ziel[o + k] = char16_t(b[i + k]);
                }
                i += 8;
                o += 8;
                continue;
            }
        }
        const unsigned char c = b[i];
        if (c < 0x80) {
            if constexpr (schreiben)
                ziel[o] = char16_t(c);
            ++i;
            ++o;
            continue;
        }
        qsizetype folge;
        char32_t wert;
        char32_t mindestens;
        if (c >= 0xC2 && c <= 0xDF) {
            folge = 1;
            wert = c & 0x1F;
            mindestens = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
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
        if (wert >= 0x10000) {
            if constexpr (schreiben) {
                ziel[o] = QChar::highSurrogate(wert);
                ziel[o + 1] = QChar::lowSurrogate(wert);
            }
            o += 2;
        } else {
            if constexpr (schreiben)
                ziel[o] = char16_t(wert);
            ++o;
        }
        i += folge + 1;
    }
    return o;
}

} // namespace

bool IstUtf8(QByteArrayView bytes)
{
    return Utf8Durchgehen<false>(bytes, nullptr) >= 0;
}

void ZeileDekodieren(QByteArrayView bytes, QString& ziel)
{
    ziel.resize(bytes.size());
    const qsizetype länge = Utf8Durchgehen<true>(bytes, reinterpret_cast<char16_t*>(ziel.data()));
    if (länge >= 0)
        ziel.resize(länge);
    else
        ziel = Windows1252ZuText(bytes);
}

QString IndexTextDekodieren(QByteArrayView bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : Windows1252ZuText(bytes);
}

void Utf8Anhängen(QByteArray& ziel, QStringView text)
{
    QStringEncoder kodierer(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype alt = ziel.size();
    ziel.resize(alt + text.size() * 3);
    char* ende = kodierer.appendToBuffer(ziel.data() + alt, text);
    ziel.resize(ende - ziel.constData());
}

std::optional<quint8> ZeichenByte(char32_t zeichen)
{
    if (zeichen <= 0xFF)
        return quint8(zeichen);
    static const QString oben = [] {
        QByteArray bytes(32, '\0');
        for (int i = 0; i < 32; ++i)
            bytes[i] = char(0x80 + i);
        return Windows1252ZuText(bytes);
    }();
    for (int i = 0; i < 32; ++i) {
        if (oben[i].unicode() == zeichen)
            return quint8(0x80 + i);
    }
    return std::nullopt;
}

qsizetype ZeichenAnzahl(QStringView text)
{
    qsizetype anzahl = text.size();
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
    maskiert.reserve(wert.size() + wert.count(QLatin1Char('\r')));
    const qsizetype n = wert.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = wert[i];
        maskiert += c;
        if (c != QLatin1Char('\r'))
            continue;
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
    if (!BrauchtMaske(wert))
        return;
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
    if (ab < 0 || ab > zeile.size() || !BrauchtMaske(QStringView(zeile).mid(ab)))
        return;
    const QString maskiert = WertMaskieren(QStringView(zeile).mid(ab));
    zeile.truncate(ab);
    zeile += maskiert;
}

void ZeileDemaskieren(QString& zeile)
{
    WertDemaskieren(zeile);
}

// --- Werte -------------------------------------------------------------------

FeldZahl FeldZahlLesen(QStringView text)
{
    FeldZahl zahl;
    // Was der Schreiber schreibt: ein "-" und Ziffern. Das geht ohne Umweg und
    // ohne den Umweg über double, der große 64-Bit-Werte runden würde.
    const qsizetype n = text.size();
    const bool minus = n > 0 && text[0] == u'-';
    if (n > (minus ? 1 : 0)) {
        const quint64 grenze = minus ? quint64(1) << 63 : (quint64(1) << 63) - 1;
        quint64 betrag = 0;
        bool passt = true;
        qsizetype k = minus ? 1 : 0;
        for (; k < n; ++k) {
            const char16_t c = text[k].unicode();
            if (c < u'0' || c > u'9')
                break;
            const quint64 ziffer = c - u'0';
            if (betrag > (grenze - ziffer) / 10)
                passt = false;
            else
                betrag = betrag * 10 + ziffer;
        }
        if (k == n && passt) {
            zahl.numerisch = true;
            zahl.wert = minus ? qint64(0 - betrag) : qint64(betrag);
            zahl.ungefähr = double(*zahl.wert);
            return zahl;
        }
    }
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
    if ((text.size() == 10 || text.size() == 19) && text[2] == u'.' && text[5] == u'.') {
        const int tag = zwei(0);
        const int monat = zwei(3);
        const int j1 = zwei(6);
        const int j2 = zwei(8);
        if (tag >= 0 && monat >= 0 && j1 >= 0 && j2 >= 0) {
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
    return DatumZeitLesen(text.toString()).has_value();
}

IndexText TextSammlung::text(QStringView wert)
{
    if (wert.isEmpty())
        return {};
    if (wert.size() == 1 && wert[0].unicode() < 256)
        return EinZeichen(wert[0].unicode());
    const auto gefunden = texte_.find(wert);
    if (gefunden != texte_.end())
        return *gefunden;
    return *texte_.insert(IndexText(wert)).first;
}

// --- Zeilen mit Längenliste ---------------------------------------------------

void DateiLadenFeldgrößenLesen(QStringView zeile, qsizetype start, qsizetype plätze, Feld<qint64>& längen,
                               qsizetype& strichPosition)
{
    längen.dimensionieren(std::max<qsizetype>(plätze, 0), false);
    if (start < 1)
        start = 1;
    if (start - 1 > zeile.size())
        return;
    const qsizetype strich = zeile.indexOf(QLatin1Char('|'), start - 1);
    if (strich < 0)
        return;
    strichPosition = strich + 1;
    const QStringView text = zeile.mid(start - 1, strich - (start - 1));
    if (text.isEmpty())
        return;
    qsizetype i = 0;
    qsizetype anfang = 0;
    for (;;) {
        const qsizetype trenner = text.indexOf(QLatin1Char('/'), anfang);
        const qsizetype ende = trenner < 0 ? text.size() : trenner;
        ++i;
        if (i > längen.obergrenze())
            längen.dimensionieren(i, true);
        längen[i] = LängeLesen(text.mid(anfang, ende - anfang));
        if (trenner < 0)
            break;
        anfang = trenner + 1;
    }
}

namespace {

// Felder 2 bis 8: der ID3v1-Tag.
void Id3v1FeldLesen(QStringView wert, qint32 feld, IndexEintrag& e, TextSammlung* sammlung)
{
    auto& v1 = e.TAG_Gelesen[0];
    switch (feld) {
    case 2:
        ID3v1Gelesen(v1, wert);
        e.Tag_ID3v1_Album = Text(wert, sammlung);
        break;
    case 3:
        ID3v1Gelesen(v1, wert);
        e.Tag_ID3v1_Interpret = Text(wert, sammlung);
        break;
    case 4:
        if (wert != QStringView(StandardKommentar))
            ID3v1Gelesen(v1, wert);
        e.Tag_ID3v1_Kommentar = Text(wert, sammlung);
        break;
    case 5: {
        // Nur ein übernommenes Genre zählt als Tag, und 255 heißt "kein Genre":
        // so schreibt das Speichern wieder, was den Zustand beim Laden setzt.
        const FeldZahl code = FeldZahlLesen(wert);
        if (code.wert && *code.wert >= 0 && *code.wert <= 255) {
            e.Tag_ID3v1_Genre = EinZeichen(int(*code.wert));
            if (*code.wert != 255)
                v1 = 1;
        }
        break;
    }
    case 6:
        ID3v1Gelesen(v1, wert);
        e.Tag_ID3v1_Titel = wert.toString();
        break;
    case 7:
        ID3v1Gelesen(v1, wert);
        e.Tag_ID3v1_Track = Text(wert, sammlung);
        break;
    case 8:
        ID3v1Gelesen(v1, wert);
        e.Tag_ID3v1_Jahr = Text(wert, sammlung);
        break;
    default:
        break;
    }
}

// Felder 9 bis 20, 42 und 43: die Datei und ihr MPEG-Kopf.
void DateiFeldLesen(QStringView wert, qint32 feld, IndexEintrag& e, TextSammlung* sammlung)
{
    switch (feld) {
    case 9:
        ZahlSetzen(e.Datei_Grösse, wert);
        break;
    case 10:
        e.Datei_Wechselmedium = Text(wert, sammlung);
        break;
    case 11:
        ZahlSetzen(e.Header_Bitrate, wert);
        break;
    case 12:
        ZahlSetzen(e.Header_Dauer, wert);
        break;
    case 13:
        ZahlSetzen(e.Header_Frequenz, wert);
        break;
    case 14:
        ZahlSetzen(e.Header_Frames, wert);
        break;
    case 15: {
        const FeldZahl zahl = FeldZahlLesen(wert);
        if (zahl.numerisch)
            e.Header_VBR = zahl.ungefähr == -1 || zahl.ungefähr >= 1;
        break;
    }
    case 16:
        if (IstDatum(wert))
            e.Datei_HinzugefügtAm = Text(wert, sammlung);
        break;
    case 17:
        ZahlSetzen(e.Datei_Typ, wert);
        break;
    case 18:
        e.Header_Mode = Text(wert, sammlung);
        break;
    case 19:
        ZahlSetzen(e.Datei_AngefordertAnzahl, wert);
        break;
    case 20:
        if (IstDatum(wert))
            e.Datei_AngefordertGespieltAm = wert.toString();
        break;
    case 42:
        e.Datei_BenutzerDaten = wert.toString();
        break;
    case 43:
        ZahlSetzen(e.Datei_Qualität, wert);
        break;
    default:
        break;
    }
}

// Felder 21 bis 41: der ID3v2-Tag.
void Id3v2FeldLesen(QStringView wert, qint32 feld, IndexEintrag& e, TextSammlung* sammlung)
{
    auto& v2 = e.TAG_Gelesen[1];
    switch (feld) {
    case 21:
        v2 = 1;
        e.Tag_ID3v2_PCNT = Text(wert, sammlung);
        break;
    case 22:
        v2 = 1;
        e.Tag_ID3v2_TALB = TextWie(wert, e.Tag_ID3v1_Album, sammlung);
        break;
    case 23:
        v2 = 1;
        e.Tag_ID3v2_TCOP = Text(wert, sammlung);
        break;
    case 24:
        v2 = 1;
        e.Tag_ID3v2_TENC = Text(wert, sammlung);
        break;
    case 25:
        v2 = 1;
        e.Tag_ID3v2_TCON = Text(wert, sammlung);
        break;
    case 26:
        v2 = 1;
        e.Tag_ID3v2_TPUB = Text(wert, sammlung);
        break;
    case 27:
        v2 = 1;
        e.Tag_ID3v2_TPE1 = TextWie(wert, e.Tag_ID3v1_Interpret, sammlung);
        break;
    case 28:
        v2 = 1;
        e.Tag_ID3v2_TYER = TextWie(wert, e.Tag_ID3v1_Jahr, sammlung);
        break;
    case 29:
        // COMM ändert den Zustand nie.
        e.Tag_ID3v2_COMM = TextWie(wert, e.Tag_ID3v1_Kommentar, sammlung);
        break;
    case 30:
        v2 = 1;
        e.Tag_ID3v2_TLEN = Text(wert, sammlung);
        break;
    case 31:
        v2 = 1;
        e.Tag_ID3v2_WXXX = Text(wert, sammlung);
        break;
    case 32:
        v2 = 1;
        e.Tag_ID3v2_TMED = Text(wert, sammlung);
        break;
    case 33:
        v2 = 1;
        e.Tag_ID3v2_TSSE = Text(wert, sammlung);
        break;
    case 34:
        v2 = 1;
        e.Tag_ID3v2_TCOM = Text(wert, sammlung);
        break;
    case 35:
        v2 = 1;
        e.Tag_ID3v2_TLAN = Text(wert, sammlung);
        break;
    case 36: {
        const FeldZahl zahl = FeldZahlLesen(wert);
        if (zahl.numerisch) {
            if (zahl.wert && *zahl.wert >= std::numeric_limits<qint32>::min()
                && *zahl.wert <= std::numeric_limits<qint32>::max())
                e.Tag_ID3v2_TAGGröße = qint32(*zahl.wert);
            v2 = 1;
        }
        break;
    }
    case 37:
        v2 = 1;
        e.Tag_ID3v2_Version = Text(wert, sammlung);
        break;
    case 38:
        v2 = 1;
        e.Tag_ID3v2_TRCK = TextWie(wert, e.Tag_ID3v1_Track, sammlung);
        break;
    case 39:
        v2 = 1;
        e.Tag_ID3v2_TOPE = Text(wert, sammlung);
        break;
    case 40:
        v2 = 1;
        e.Tag_ID3v2_TIT2 = TextWie(wert, e.Tag_ID3v1_Titel, nullptr);
        break;
    case 41:
        if (ZeichenAnzahl(wert) == 1) {
            const char32_t zeichen = wert.size() == 2 ? QChar::surrogateToUcs4(wert[0], wert[1]) : wert[0].unicode();
            if (const std::optional<quint8> byte = ZeichenByte(zeichen))
                e.Tag_ID3v2_Qualität = *byte;
            v2 = 1;
        }
        break;
    default:
        break;
    }
}

} // namespace

void DateiLadenVerarbeiten1(QStringView wert, qint32 feld, QString& pfad, IndexEintrag& e, TextSammlung* sammlung)
{
    if (feld == 1)
        pfad = wert.toString();
    else if (feld >= 2 && feld <= 8)
        Id3v1FeldLesen(wert, feld, e, sammlung);
    else if (feld >= 21 && feld <= 41)
        Id3v2FeldLesen(wert, feld, e, sammlung);
    else
        DateiFeldLesen(wert, feld, e, sammlung);
}

void DateiLadenVerarbeiten2(QStringView wert, qint32 feld, EreignisEintrag& t)
{
    switch (feld) {
    case 1:
        t.strBeschreibung = wert.toString();
        break;
    case 2:
        t.strKategorie = wert.toString();
        break;
    case 3:
        ZahlSetzen(t.intBenachrichtigen, wert);
        break;
    case 4:
        if (IstDatum(wert))
            t.strZeit = wert.toString();
        break;
    case 5:
        // In der Datei steht die Erledigt-Marke vor der nächsten Erinnerung.
        if (IstDatum(wert) || wert == u"1")
            t.strZeitBenachrichtigenErledigt = wert.toString();
        break;
    case 6:
        if (IstDatum(wert))
            t.strZeitBenachrichtigen = wert.toString();
        break;
    case 7:
        if (IstDatum(wert))
            t.strEingerichtetAm = wert.toString();
        break;
    case 8:
        if (ZeichenAnzahl(wert) == 1)
            t.strWiederkehrend = wert.toString();
        break;
    case 9:
        ZahlSetzen(t.intWiederkehrend, wert);
        break;
    case 10:
        ZahlSetzen(t.intBenachrichtingenDauer, wert);
        break;
    case 11:
        t.strMeldungstext = wert.toString();
        break;
    case 12:
        t.strStartenAnwendung = wert.toString();
        break;
    default:
        break;
    }
}

void TagZeileLesen(QStringView zeile, QString& pfad, IndexEintrag& eintrag, TextSammlung* sammlung)
{
    FelderDurchgehen(zeile, 5, [&](qint32 feld, QStringView wert) {
        DateiLadenVerarbeiten1(wert, feld, pfad, eintrag, sammlung);
    });
}

void TerminZeileLesen(QStringView zeile, EreignisEintrag& ereignis)
{
    FelderDurchgehen(zeile, 8, [&](qint32 feld, QStringView wert) { DateiLadenVerarbeiten2(wert, feld, ereignis); });
}

namespace {

// Die Werte der Zeile eines Eintrags; schreiben(werte, anzahl) hängt sie an.
template <class Schreiben>
void TagZeileWerte(QStringView pfad, const IndexEintrag& e, Schreiben&& schreiben)
{
    // Der Genre-Code des einen Zeichens; ein Zeichen ohne Byte wird "?" (63),
    // wie bei der Umwandlung in eine Codepage.
    QStringView genre;
    ZahlPuffer genreCode;
    if (!e.Tag_ID3v1_Genre.isEmpty()) {
        const char32_t zeichen = e.Tag_ID3v1_Genre.size() >= 2 && e.Tag_ID3v1_Genre[0].isHighSurrogate()
            ? QChar::surrogateToUcs4(e.Tag_ID3v1_Genre[0], e.Tag_ID3v1_Genre[1])
            : e.Tag_ID3v1_Genre[0].unicode();
        genreCode = Dezimal(ZeichenByte(zeichen).value_or(63));
        genre = genreCode.sicht();
    }
    const ZahlPuffer größe = Dezimal(e.Datei_Grösse);
    const ZahlPuffer bitrate = Dezimal(e.Header_Bitrate);
    const ZahlPuffer dauer = Dezimal(e.Header_Dauer);
    const ZahlPuffer frequenz = Dezimal(e.Header_Frequenz);
    const ZahlPuffer frames = Dezimal(e.Header_Frames);
    const ZahlPuffer typ = Dezimal(e.Datei_Typ);
    const ZahlPuffer anzahl = Dezimal(e.Datei_AngefordertAnzahl);
    const ZahlPuffer tagGröße = Dezimal(e.Tag_ID3v2_TAGGröße);
    const ZahlPuffer qualität = Dezimal(e.Datei_Qualität);
    const char16_t bewertung = e.Tag_ID3v2_Qualität;

    // Auch ein ID3v2-Teil von AutoTAG (Zustand 3) braucht die langen Zeilen,
    // sonst ginge er beim Speichern verloren.
    const bool id3v2 = e.TAG_Gelesen[1] == 1 || e.TAG_Gelesen[1] == 3;
    // Ohne ID3v2-Tag bleiben Tag-Größe und Bewertung leer, solange sie 0 sind:
    // beide Felder setzen beim Laden den ID3v2-Zustand, und eine lange Zeile nur
    // wegen Notizen oder Bewertung käme sonst mit einem Tag zurück.
    const bool tagGrößeSchreiben = id3v2 || e.Tag_ID3v2_TAGGröße != 0;
    const bool bewertungSchreiben = id3v2 || e.Tag_ID3v2_Qualität != 0;
    const QStringView werte[43] = {
        pfad,
        e.Tag_ID3v1_Album,
        e.Tag_ID3v1_Interpret,
        e.Tag_ID3v1_Kommentar,
        genre,
        e.Tag_ID3v1_Titel,
        e.Tag_ID3v1_Track,
        e.Tag_ID3v1_Jahr,
        größe.sicht(),
        e.Datei_Wechselmedium,
        bitrate.sicht(),
        dauer.sicht(),
        frequenz.sicht(),
        frames.sicht(),
        e.Header_VBR ? QStringView(u"1") : QStringView(u"0"),
        e.Datei_HinzugefügtAm,
        typ.sicht(),
        e.Header_Mode,
        anzahl.sicht(),
        e.Datei_AngefordertGespieltAm,
        e.Tag_ID3v2_PCNT,
        e.Tag_ID3v2_TALB,
        e.Tag_ID3v2_TCOP,
        e.Tag_ID3v2_TENC,
        e.Tag_ID3v2_TCON,
        e.Tag_ID3v2_TPUB,
        e.Tag_ID3v2_TPE1,
        e.Tag_ID3v2_TYER,
        e.Tag_ID3v2_COMM,
        e.Tag_ID3v2_TLEN,
        e.Tag_ID3v2_WXXX,
        e.Tag_ID3v2_TMED,
        e.Tag_ID3v2_TSSE,
        e.Tag_ID3v2_TCOM,
        e.Tag_ID3v2_TLAN,
        tagGrößeSchreiben ? tagGröße.sicht() : QStringView(),
        e.Tag_ID3v2_Version,
        e.Tag_ID3v2_TRCK,
        e.Tag_ID3v2_TOPE,
        e.Tag_ID3v2_TIT2,
        bewertungSchreiben ? QStringView(&bewertung, 1) : QStringView(),
        e.Datei_BenutzerDaten,
        qualität.sicht(),
    };
    // Die langen Zeilen, sobald eines der Felder 21 bis 43 etwas hält: auch der
    // ID3v2-Kommentar (er setzt keinen Zustand) und eine negative Bewertung
    // gingen in 20 Feldern verloren.
    const bool lang = id3v2 || e.Datei_Qualität != 0
        || std::any_of(werte + 20, werte + 42, [](QStringView w) { return !w.isEmpty(); });
    schreiben(werte, lang ? 43 : 20);
}

} // namespace

void TagZeileSchreiben(QString& ziel, QStringView pfad, const IndexEintrag& e)
{
    TagZeileWerte(pfad, e, [&](const QStringView* werte, qsizetype anzahl) {
        ziel += u"#TAG:";
        LängenUndWerteAnhängen(ziel, werte, anzahl);
    });
}

void TagZeileSchreiben(QByteArray& ziel, QStringView pfad, const IndexEintrag& e)
{
    TagZeileWerte(pfad, e, [&](const QStringView* werte, qsizetype anzahl) {
        ziel.append("#TAG:", 5);
        LängenUndWerteAnhängenUtf8(ziel, werte, anzahl);
    });
}

void TerminZeileSchreiben(QString& ziel, const EreignisEintrag& t)
{
    const ZahlPuffer benachrichtigen = Dezimal(t.intBenachrichtigen);
    const ZahlPuffer intervall = Dezimal(t.intWiederkehrend);
    const ZahlPuffer dauer = Dezimal(t.intBenachrichtingenDauer);
    const QStringView werte[12] = {
        t.strBeschreibung,
        t.strKategorie,
        benachrichtigen.sicht(),
        t.strZeit,
        t.strZeitBenachrichtigenErledigt,
        t.strZeitBenachrichtigen,
        t.strEingerichtetAm,
        t.strWiederkehrend,
        intervall.sicht(),
        dauer.sicht(),
        t.strMeldungstext,
        t.strStartenAnwendung,
    };
    ziel += u"#TERMIN:";
    LängenUndWerteAnhängen(ziel, werte, 12);
}

bool IstTagZeile(QStringView zeile)
{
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
