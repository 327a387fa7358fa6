// Das Schreiben der Zeilen mit Längenliste, als Text oder gleich als UTF-8.
#include "Indexdatei.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>

namespace {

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
        else if (QChar::isSurrogate(c))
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
        surrogat |= QChar::isSurrogate(c[i]);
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

    // Was beim Laden einen Tag-Zustand setzt, folgt allein dem Zustand des
    // Eintrags, nicht den Werten seiner Glieder: ohne Tag stehen dort -1 und
    // "keine Bewertung", und ein Leser, der ein Tag ablehnt, hat Version und
    // Größe oft schon gesetzt. Ein Teil, den der Eintrag nicht hat, bleibt
    // leer und kommt ohne Tag zurück. Auch ein Teil von AutoTAG (Zustand 3)
    // wird geschrieben, sonst ginge er beim Speichern verloren.
    const auto vorhanden = [&e](int teil) { return e.TAG_Gelesen[teil] == 1 || e.TAG_Gelesen[teil] == 3; };
    const bool id3v1 = vorhanden(0);
    const bool id3v2 = vorhanden(1);
    const auto v1 = [id3v1](QStringView w) { return id3v1 ? w : QStringView(); };
    const auto v2 = [id3v2](QStringView w) { return id3v2 ? w : QStringView(); };
    const QStringView werte[43] = {
        pfad,
        v1(e.Tag_ID3v1_Album),
        v1(e.Tag_ID3v1_Interpret),
        v1(e.Tag_ID3v1_Kommentar),
        v1(genre),
        v1(e.Tag_ID3v1_Titel),
        v1(e.Tag_ID3v1_Track),
        v1(e.Tag_ID3v1_Jahr),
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
        v2(e.Tag_ID3v2_PCNT),
        v2(e.Tag_ID3v2_TALB),
        v2(e.Tag_ID3v2_TCOP),
        v2(e.Tag_ID3v2_TENC),
        v2(e.Tag_ID3v2_TCON),
        v2(e.Tag_ID3v2_TPUB),
        v2(e.Tag_ID3v2_TPE1),
        v2(e.Tag_ID3v2_TYER),
        e.Tag_ID3v2_COMM,
        v2(e.Tag_ID3v2_TLEN),
        v2(e.Tag_ID3v2_WXXX),
        v2(e.Tag_ID3v2_TMED),
        v2(e.Tag_ID3v2_TSSE),
        v2(e.Tag_ID3v2_TCOM),
        v2(e.Tag_ID3v2_TLAN),
        v2(tagGröße.sicht()),
        v2(e.Tag_ID3v2_Version),
        v2(e.Tag_ID3v2_TRCK),
        v2(e.Tag_ID3v2_TOPE),
        v2(e.Tag_ID3v2_TIT2),
        v2(QStringView(&bewertung, 1)),
        e.Datei_BenutzerDaten,
        qualität.sicht(),
    };
    // Die langen Zeilen für ein ID3v2-Tag, Notizen, eine Bewertung (auch eine
    // negative) und den ID3v2-Kommentar, der keinen Zustand setzt: in 20
    // Feldern gingen sie verloren.
    const bool lang = id3v2 || e.Datei_Qualität != 0 || !e.Datei_BenutzerDaten.isEmpty()
        || !e.Tag_ID3v2_COMM.isEmpty();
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

