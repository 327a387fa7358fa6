// Das Lesen der Zeilen mit Längenliste: Längen, Felder und ihre Glieder.
#include "Indexdatei.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Rückt von position (UTF-16-Index) um anzahl Zeichen vor, höchstens bis zum Ende.
qsizetype ZeichenVorrücken(QStringView text, qsizetype position, qint64 anzahl, bool mitSurrogaten)
{
    // Without surrogates a character is one unit, so the position only needs clamping to the end.
    const qsizetype rest = text.size() - position;
    if (!mitSurrogaten)
        return position + qsizetype(std::min<qint64>(anzahl, rest));
    // A well-formed pair advances two units for one character; for example advancing 2 from 0 in
    // "a", pair, "b" ends at 3.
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
    // An empty length means 0, as for a field written as "//".
    if (teil.isEmpty())
        return 0;
    qint64 wert = 0;
    // Eighteen digits cannot overflow qint64, so such a length is read without FeldZahlLesen.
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
    // A negative or non-numeric length counts as 0.
    if (!zahl.numerisch || zahl.ungefähr < 0)
        return 0;
    // A number too large for 64 bits becomes the maximum, so the field takes the rest of the line.
    return zahl.wert.value_or(std::numeric_limits<qint64>::max());
}

// Eine Zahl in das Glied, wenn sie hineinpasst; sonst bleibt es.
template <class T>
void ZahlSetzen(T& ziel, QStringView wert)
{
    const FeldZahl zahl = FeldZahlLesen(wert);
    // A value that is not an integer in 64 bits, or that is out of T's range, leaves ziel
    // unchanged; FeldZahlLesen has already rounded fractions.
    if (zahl.wert && *zahl.wert >= std::numeric_limits<T>::min() && *zahl.wert <= std::numeric_limits<T>::max())
        ziel = T(*zahl.wert);
}

// Die 256 Texte aus einem Zeichen, einmal gebaut: das Genre jedes Eintrags
// braucht so keinen eigenen Speicher.
const QString& EinZeichen(int code)
{
    // Built once on first use and shared by every entry without a TextSammlung.
    static const std::array<QString, 256> texte = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = QString(QChar(char16_t(i)));
        return t;
    }();
    // The mask keeps the index in 0 to 255.
    return texte[std::size_t(code & 0xFF)];
}

// Der ID3v1-Zustand folgt dem, was behalten wird: ein Feld, dessen Länge über
// das Zeilenende reicht, bringt keinen Text mit und schreibt beim Speichern
// nichts, darf also auch kein Tag anzeigen.
void ID3v1Gelesen(quint8& zustand, QStringView wert)
{
    // Only sets the state to 1, never clears it, so an empty field keeps whatever an earlier field
    // set.
    if (!wert.isEmpty())
        zustand = 1;
}

IndexText Text(QStringView wert, qint32 feld, TextSammlung* sammlung)
{
    // Without a sammlung each value becomes its own IndexText, with no sharing.
    return sammlung ? sammlung->text(wert, feld) : IndexText(wert);
}

IndexText Eigen(QStringView wert, TextSammlung* sammlung)
{
    return sammlung ? sammlung->eigen(wert) : IndexText(wert);
}

// Das ID3v2-Glied teilt sich den Speicher mit dem ID3v1-Glied, wenn beide
// gleich sind. Sonst ein geteilter Text des Felds, mit feld 0 ein eigener.
IndexText TextWie(QStringView wert, const IndexText& gleicherKandidat, qint32 feld, TextSammlung* sammlung)
{
    // An empty ID3v1 text is never reused, so an empty ID3v2 value takes the normal path.
    if (!gleicherKandidat.isEmpty() && wert == gleicherKandidat)
        return gleicherKandidat;
    return feld > 0 ? Text(wert, feld, sammlung) : Eigen(wert, sammlung);
}

// Geht die Werte einer Zeile mit Längenliste durch und ruft verarbeiten(feld,
// wert) für jedes Feld mit einer Länge über 0. start ist 0-basiert, bekannt
// die letzte Feldnummer, die das Format kennt. inhalt: was in der Zeile
// vorkommt, wenn es schon bekannt ist. Antwort: ob jedes Zeichen hinter dem
// Schlüssel einem bekannten Feld gehört; Text ohne "|", Zeichen hinter dem
// letzten Feld und Felder über bekannt hinaus liest niemand.
template <class Verarbeiten>
bool FelderDurchgehen(QStringView zeile, qsizetype start, qint32 bekannt, const ZeilenInhalt* inhalt,
    Verarbeiten&& verarbeiten)
{
    // Nothing after the key counts as fully read.
    if (start >= zeile.size())
        return true;
    const qsizetype strich = zeile.indexOf(QLatin1Char('|'), start);
    // Without "|" no field is processed and the line does not count as fully read.
    if (strich < 0)
        return false;
    const QStringView längen = zeile.mid(start, strich - start);
    const QStringView werte = zeile.mid(strich + 1);
    // Ein Blick über die Werte: ohne Ersatzzeichen zählt jede UTF-16-Einheit
    // als Zeichen, ohne CR braucht kein Wert das Demaskieren.
    bool mitSurrogaten = inhalt && inhalt->ersatzzeichen;
    bool mitCr = inhalt && inhalt->cr;
    // The loop body runs only when inhalt is null.
    for (qsizetype i = 0; !inhalt && i < werte.size(); ++i) {
        mitSurrogaten |= QChar::isSurrogate(werte[i].unicode());
        mitCr |= werte[i] == QLatin1Char('\r');
    }

    // Ohne Längen kein Feld: ein leerer Längentext ist eine leere Liste.
    if (längen.isEmpty())
        return werte.isEmpty();
    const char16_t* l = längen.utf16();
    const qsizetype n = längen.size();
    qsizetype position = 0;
    qint32 feld = 0;
    bool ganz = true;
    // Each iteration reads one "/"-separated length; i ends on the "/" or at n. For example
    // "3//2|abcde" gives field 1 "abc", no field 2 and field 3 "de", and position ends at 5, so
    // the line is whole.
    for (qsizetype i = 0;; ++i) {
        // Eine Länge aus bis zu 18 Ziffern gleich hier, jede andere durch LängeLesen.
        const qsizetype teilAnfang = i;
        qint64 länge = 0;
        bool ziffern = true;
        // A non-digit, or a 19th digit, clears ziffern so the whole part is reread by LängeLesen.
        for (; i < n && l[i] != u'/'; ++i) {
            const char16_t c = l[i];
            if (c >= u'0' && c <= u'9' && i - teilAnfang < 18)
                länge = länge * 10 + (c - u'0');
            else
                ziffern = false;
        }
        if (!ziffern)
            länge = LängeLesen(QStringView(l + teilAnfang, i - teilAnfang));
        // feld stops at the qint32 maximum, so a very long list cannot overflow the counter.
        if (feld < std::numeric_limits<qint32>::max())
            ++feld;
        // A zero length uses no characters and is not passed on, but it still takes a field
        // number.
        if (länge > 0) {
            // A length past the end takes only what is left.
            const qsizetype ende = ZeichenVorrücken(werte, position, länge, mitSurrogaten);
            const QStringView wert(werte.utf16() + position, ende - position);
            // A field beyond bekannt is skipped; the line stays whole only if that field had
            // nothing left to take.
            if (feld > bekannt) {
                ganz &= wert.isEmpty();
            } else if (mitCr && BrauchtMaske(wert)) {
                QString demaskiert = wert.toString();
                WertDemaskieren(demaskiert);
                verarbeiten(feld, QStringView(demaskiert));
            } else {
                verarbeiten(feld, wert);
            }
            position = ende;
        }
        // The last length has no trailing "/", so the loop ends after reading it.
        if (i >= n)
            break;
    }
    return ganz && position == werte.size();
}

// So viele Felder kennt das Format in einer "#TAG:"- und einer "#TERMIN:"-Zeile.
constexpr qint32 tagFelder = 43;
constexpr qint32 terminFelder = 12;

} // namespace

IndexText TextSammlung::eigen(QStringView wert)
{
    // With a vorrat the text is stored there; otherwise it is a plain IndexText.
    return vorrat_ ? vorrat_->text(wert) : IndexText(wert);
}

QString TextSammlung::pfad(QStringView wert)
{
    return vorrat_ ? vorrat_->zeichenkette(wert) : wert.toString();
}

IndexText TextSammlung::zeichen(quint8 code)
{
    // An empty slot means the text for this code has not been built yet.
    IndexText& t = zeichen_[code];
    if (t.isEmpty()) {
        const char16_t c = code;
        t = eigen(QStringView(&c, 1));
    }
    return t;
}

IndexText TextSammlung::text(QStringView wert, qint32 feld)
{
    // Empty text is returned without being stored, since an empty text marks a free slot.
    if (wert.isEmpty())
        return {};
    // Single characters below 256 share the per-code cache instead of a table.
    if (wert.size() == 1 && wert[0].unicode() < 256)
        return zeichen(quint8(wert[0].unicode()));
    // Field numbers outside 1 to 43 use table 0.
    Tabelle& t = tabellen_[feld > 0 && feld < qint32(tabellen_.size()) ? std::size_t(feld) : 0];
    // Consecutive entries of one album often repeat the last value, so that is checked before
    // hashing.
    if (t.letzter == wert)
        return t.letzter;
    // Keeps at most half the slots used; the first call on an empty table grows it to 16 slots.
    if ((t.belegt + 1) * 2 > t.plätze.size())
        t.wachsen();
    const std::size_t streuwert = qHash(wert);
    const std::size_t maske = t.plätze.size() - 1;
    std::size_t i = streuwert & maske;
    // Linear probing: the stored hash is compared before the text, so most mismatches cost no
    // string comparison.
    while (!t.plätze[i].text.isEmpty() && (t.plätze[i].streuwert != streuwert || !(t.plätze[i].text == wert)))
        i = (i + 1) & maske;
    Platz& platz = t.plätze[i];
    // A free slot here means the text is new, and it is stored once.
    if (platz.text.isEmpty()) {
        platz = { streuwert, eigen(wert) };
        ++t.belegt;
    }
    t.letzter = platz.text;
    return platz.text;
}

void TextSammlung::Tabelle::wachsen()
{
    // The new size is twice the old one, at least 16, which keeps it a power of two so the mask
    // works.
    std::vector<Platz> alt(std::max<std::size_t>(16, plätze.size() * 2));
    alt.swap(plätze);
    const std::size_t maske = plätze.size() - 1;
    // Entries are reinserted by their stored hash without hashing again; they are distinct, so
    // only a free slot is searched for.
    for (Platz& p : alt) {
        if (p.text.isEmpty())
            continue;
        std::size_t i = p.streuwert & maske;
        while (!plätze[i].text.isEmpty())
            i = (i + 1) & maske;
        plätze[i] = std::move(p);
    }
}

// --- Zeilen mit Längenliste ---------------------------------------------------

void DateiLadenFeldgrößenLesen(QStringView zeile, qsizetype start, qsizetype plätze, Feld<qint64>& längen,
                               qsizetype& strichPosition)
{
    // Prepared with plätze entries, where a negative count becomes 0.
    längen.dimensionieren(std::max<qsizetype>(plätze, 0), false);
    if (start < 1)
        start = 1;
    // A start past the end of the line returns before strichPosition is touched.
    if (start - 1 > zeile.size())
        return;
    const qsizetype strich = zeile.indexOf(QLatin1Char('|'), start - 1);
    if (strich < 0)
        return;
    // Converts the 0-based index of "|" to 1-based.
    strichPosition = strich + 1;
    const QStringView text = zeile.mid(start - 1, strich - (start - 1));
    // An empty length list leaves the prepared entries as they are.
    if (text.isEmpty())
        return;
    qsizetype i = 0;
    qsizetype anfang = 0;
    for (;;) {
        const qsizetype trenner = text.indexOf(QLatin1Char('/'), anfang);
        const qsizetype ende = trenner < 0 ? text.size() : trenner;
        ++i;
        // Grows längen when the list has more lengths than were prepared. For example "3//2" gives
        // längen[1] = 3, längen[2] = 0 and längen[3] = 2.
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
    // Index 0 holds the ID3v1 state.
    auto& v1 = e.TAG_Gelesen[0];
    switch (feld) {
    case 2:
        ID3v1Gelesen(v1, wert);
        e.Tag_ID3v1_Album = Text(wert, feld, sammlung);
        break;
    case 3:
        ID3v1Gelesen(v1, wert);
        e.Tag_ID3v1_Interpret = Text(wert, feld, sammlung);
        break;
    case 4:
        // The stored value is kept, but only a comment other than the standard one marks the tag
        // as present.
        if (wert != QStringView(StandardKommentar))
            ID3v1Gelesen(v1, wert);
        e.Tag_ID3v1_Kommentar = Text(wert, feld, sammlung);
        break;
    case 5: {
        // Nur ein übernommenes Genre zählt als Tag, und 255 heißt "kein Genre":
        // so schreibt das Speichern wieder, was den Zustand beim Laden setzt.
        const FeldZahl code = FeldZahlLesen(wert);
        // A code outside 0 to 255, or a non-integer, leaves the genre unchanged.
        if (code.wert && *code.wert >= 0 && *code.wert <= 255) {
            e.Tag_ID3v1_Genre = sammlung ? sammlung->zeichen(quint8(*code.wert)) : IndexText(EinZeichen(int(*code.wert)));
            if (*code.wert != 255)
                v1 = 1;
        }
        break;
    }
    case 6:
        ID3v1Gelesen(v1, wert);
        // The title is usually unique to one entry, so it skips the field table.
        e.Tag_ID3v1_Titel = Eigen(wert, sammlung);
        break;
    case 7:
        ID3v1Gelesen(v1, wert);
        e.Tag_ID3v1_Track = Text(wert, feld, sammlung);
        break;
    case 8:
        ID3v1Gelesen(v1, wert);
        e.Tag_ID3v1_Jahr = Text(wert, feld, sammlung);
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
        e.Datei_Wechselmedium = Text(wert, feld, sammlung);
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
        // -1 or any value of at least 1 means VBR; for example "0" gives false and "1" gives true.
        if (zahl.numerisch)
            e.Header_VBR = zahl.ungefähr == -1 || zahl.ungefähr >= 1;
        break;
    }
    case 16:
        // An invalid date leaves the stored date unchanged.
        if (IstDatum(wert))
            e.Datei_HinzugefügtAm = Text(wert, feld, sammlung);
        break;
    case 17:
        ZahlSetzen(e.Datei_Typ, wert);
        break;
    case 18:
        e.Header_Mode = Text(wert, feld, sammlung);
        break;
    case 19:
        ZahlSetzen(e.Datei_AngefordertAnzahl, wert);
        break;
    case 20:
        if (IstDatum(wert))
            e.Datei_AngefordertGespieltAm = Eigen(wert, sammlung);
        break;
    case 42:
        e.Datei_BenutzerDaten = Eigen(wert, sammlung);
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
    // Index 1 holds the ID3v2 state; every field here except 29 sets it whenever the field is
    // processed.
    auto& v2 = e.TAG_Gelesen[1];
    switch (feld) {
    case 21:
        v2 = 1;
        e.Tag_ID3v2_PCNT = Text(wert, feld, sammlung);
        break;
    case 22:
        v2 = 1;
        e.Tag_ID3v2_TALB = TextWie(wert, e.Tag_ID3v1_Album, feld, sammlung);
        break;
    case 23:
        v2 = 1;
        e.Tag_ID3v2_TCOP = Text(wert, feld, sammlung);
        break;
    case 24:
        v2 = 1;
        e.Tag_ID3v2_TENC = Text(wert, feld, sammlung);
        break;
    case 25:
        v2 = 1;
        e.Tag_ID3v2_TCON = Text(wert, feld, sammlung);
        break;
    case 26:
        v2 = 1;
        e.Tag_ID3v2_TPUB = Text(wert, feld, sammlung);
        break;
    case 27:
        v2 = 1;
        e.Tag_ID3v2_TPE1 = TextWie(wert, e.Tag_ID3v1_Interpret, feld, sammlung);
        break;
    case 28:
        v2 = 1;
        e.Tag_ID3v2_TYER = TextWie(wert, e.Tag_ID3v1_Jahr, feld, sammlung);
        break;
    case 29:
        // COMM ändert den Zustand nie.
        e.Tag_ID3v2_COMM = TextWie(wert, e.Tag_ID3v1_Kommentar, feld, sammlung);
        break;
    case 30:
        v2 = 1;
        e.Tag_ID3v2_TLEN = Text(wert, feld, sammlung);
        break;
    case 31:
        v2 = 1;
        e.Tag_ID3v2_WXXX = Text(wert, feld, sammlung);
        break;
    case 32:
        v2 = 1;
        e.Tag_ID3v2_TMED = Text(wert, feld, sammlung);
        break;
    case 33:
        v2 = 1;
        e.Tag_ID3v2_TSSE = Text(wert, feld, sammlung);
        break;
    case 34:
        v2 = 1;
        e.Tag_ID3v2_TCOM = Text(wert, feld, sammlung);
        break;
    case 35:
        v2 = 1;
        e.Tag_ID3v2_TLAN = Text(wert, feld, sammlung);
        break;
    case 36: {
        const FeldZahl zahl = FeldZahlLesen(wert);
        if (zahl.numerisch) {
            // The size is stored only if it fits in qint32, but any number sets the state.
            if (zahl.wert && *zahl.wert >= std::numeric_limits<qint32>::min()
                && *zahl.wert <= std::numeric_limits<qint32>::max())
                e.Tag_ID3v2_TAGGröße = qint32(*zahl.wert);
            v2 = 1;
        }
        break;
    }
    case 37:
        v2 = 1;
        e.Tag_ID3v2_Version = Text(wert, feld, sammlung);
        break;
    case 38:
        v2 = 1;
        e.Tag_ID3v2_TRCK = TextWie(wert, e.Tag_ID3v1_Track, feld, sammlung);
        break;
    case 39:
        v2 = 1;
        e.Tag_ID3v2_TOPE = Text(wert, feld, sammlung);
        break;
    case 40:
        v2 = 1;
        // feld 0, so an unshared title gets its own text rather than a table entry.
        e.Tag_ID3v2_TIT2 = TextWie(wert, e.Tag_ID3v1_Titel, 0, sammlung);
        break;
    case 41:
        if (ZeichenAnzahl(wert) == 1) {
            // One character in two units can only be a surrogate pair.
            const char32_t zeichen = wert.size() == 2 ? QChar::surrogateToUcs4(wert[0], wert[1]) : wert[0].unicode();
            // A character without a byte code leaves the quality unchanged, but it still sets the
            // state.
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
    // Fields 9 to 20, 42 and 43 go to DateiFeldLesen, along with any other number, which it
    // ignores.
    if (feld == 1)
        pfad = sammlung ? sammlung->pfad(wert) : wert.toString();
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
        // The text fields are stored as they are, with no check.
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
        // Kept only if it is exactly one character, counting a surrogate pair as one.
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

bool TagZeileLesen(QStringView zeile, QString& pfad, IndexEintrag& eintrag, TextSammlung* sammlung)
{
    // Start 5 is the 0-based position after "#TAG:"; with no inhalt, FelderDurchgehen scans the
    // values itself.
    return FelderDurchgehen(zeile, 5, tagFelder, nullptr, [&](qint32 feld, QStringView wert) {
        DateiLadenVerarbeiten1(wert, feld, pfad, eintrag, sammlung);
    });
}

bool TagZeileLesen(QStringView zeile, const ZeilenInhalt& inhalt, QString& pfad, IndexEintrag& eintrag,
                   TextSammlung& sammlung)
{
    // The flags from decoding are passed on, so the values are not scanned again.
    return FelderDurchgehen(zeile, 5, tagFelder, &inhalt, [&](qint32 feld, QStringView wert) {
        DateiLadenVerarbeiten1(wert, feld, pfad, eintrag, &sammlung);
    });
}

void TagZeileSchlüsselLesen(QStringView zeile, QString& pfad, QString& medium)
{
    // Cleared first, so a line without field 1 or 10 gives an empty result.
    pfad.clear();
    medium.clear();
    (void)FelderDurchgehen(zeile, 5, tagFelder, nullptr, [&](qint32 feld, QStringView wert) {
        if (feld == 1)
            pfad = wert.toString();
        else if (feld == 10)
            medium = wert.toString();
    });
}

bool TerminZeileLesen(QStringView zeile, EreignisEintrag& ereignis)
{
    // Start 8 is the 0-based position after "#TERMIN:".
    return FelderDurchgehen(zeile, 8, terminFelder, nullptr,
        [&](qint32 feld, QStringView wert) { DateiLadenVerarbeiten2(wert, feld, ereignis); });
}

bool ZeileGanzLesbar(QStringView zeile, const ZeilenInhalt& inhalt)
{
    // Nur die Längen zählen: ohne Demaskieren (cr falsch) bleibt jeder Wert, wie er steht.
    const ZeilenInhalt ohneCr { inhalt.ersatzzeichen, false };
    // No field is stored; only the walk's answer is needed.
    const auto nichts = [](qint32, QStringView) {};
    if (IstTagZeile(zeile))
        return FelderDurchgehen(zeile, 5, tagFelder, &ohneCr, nichts);
    if (IstTerminZeile(zeile))
        return FelderDurchgehen(zeile, 8, terminFelder, &ohneCr, nichts);
    // Lines other than "#TAG:" and "#TERMIN:" have no fields to check.
    return true;
}

bool ZeileLeer(QByteArrayView bytes)
{
    // An empty line also counts as empty.
    return std::all_of(bytes.begin(), bytes.end(),
        [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; });
}
