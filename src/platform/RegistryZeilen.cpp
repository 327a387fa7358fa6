/*
 * Reads and writes the lines of a REGEDIT4-style registry text: quoted names and texts with
 * backslash escapes, key lines in brackets, and value lines holding a text, a dword or raw hex
 * data. RegistryMaskieren and Entmaskieren are inverses for every escape the writer emits, so a
 * written text reads back unchanged. Key paths go through RegistryPfadNormal, so spellings that
 * differ only in extra backslashes name one key. Each reader returns nullopt for anything it does
 * not fully understand.
 */
#include "RegistryZeilen.h"

namespace {

// Digit value in either case. The -1 for anything else is what every caller tests to reject a
// line.
int HexZiffer(QChar zeichen)
{
    const char16_t c = zeichen.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Liest einen Text in Anführungszeichen ab pos (dort steht das öffnende);
// danach steht pos hinter dem schließenden.
std::optional<QString> Entmaskieren(QStringView zeile, qsizetype& pos)
{
    // pos must point at the opening quote; otherwise nothing is consumed and pos is left
    // unchanged.
    if (pos >= zeile.size() || zeile[pos] != u'"')
        return std::nullopt;
    QString ergebnis;
    for (qsizetype i = pos + 1; i < zeile.size(); ++i) {
        const QChar zeichen = zeile[i];
        if (zeichen == u'"') {
            pos = i + 1;
            return ergebnis;
        }
        if (zeichen != u'\\') {
            ergebnis += zeichen;
            continue;
        }
        // A backslash as the last character means the line was cut off.
        if (++i >= zeile.size())
            return std::nullopt;
        switch (zeile[i].unicode()) {
        case u'\\':
            ergebnis += u'\\';
            break;
        case u'"':
            ergebnis += u'"';
            break;
        case u'n':
            ergebnis += u'\n';
            break;
        case u'r':
            ergebnis += u'\r';
            break;
        case u't':
            ergebnis += u'\t';
            break;
        case u'0':
            ergebnis += QChar(0);
            break;
        case u'x': {
            // \x needs two hex digits after it. For "\x41", i is at x, the digits give 0x41 ('A'),
            // and i += 2 leaves the loop's ++i on the next character.
            if (i + 2 >= zeile.size())
                return std::nullopt;
            const int hoch = HexZiffer(zeile[i + 1]);
            const int tief = HexZiffer(zeile[i + 2]);
            if (hoch < 0 || tief < 0)
                return std::nullopt;
            ergebnis += QChar(char16_t(hoch * 16 + tief));
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // The line ended before a closing quote.
    return std::nullopt;
}

// Daten anderer Typen, wie REGEDIT sie schreibt: "hex:01,02" oder "hex(7):41,00".
bool IstHexDaten(QStringView daten)
{
    // Index 3 is the first character after "hex".
    qsizetype i = 3;
    if (!daten.startsWith(u"hex", Qt::CaseInsensitive))
        return false;
    // An optional type in parentheses must be non-empty and all hex digits. For "hex(7):41,00", i
    // moves to the colon.
    if (i < daten.size() && daten[i] == u'(') {
        const qsizetype zu = daten.indexOf(u')', i);
        if (zu < 0 || zu == i + 1)
            return false;
        for (qsizetype k = i + 1; k < zu; ++k) {
            if (HexZiffer(daten[k]) < 0)
                return false;
        }
        i = zu + 1;
    }
    if (i >= daten.size() || daten[i] != u':')
        return false;
    // After the colon only hex digits, commas and spaces may follow. An empty list such as "hex:"
    // is accepted.
    for (++i; i < daten.size(); ++i) {
        if (HexZiffer(daten[i]) < 0 && daten[i] != u',' && daten[i] != u' ')
            return false;
    }
    return true;
}

} // namespace

// "a\\b\" und "\a\b" sind derselbe Schlüssel wie "a\b". In einem Zug über
// die Zeichen: ein Pfad mit Millionen Ebenen wird nicht in ebenso viele
// Teiltexte zerlegt.
QString RegistryPfadNormal(const QString& pfad)
{
    // Meist ist nichts zu tun; dann bleibt es bei dem einen Text.
    if (!pfad.startsWith(u'\\') && !pfad.endsWith(u'\\') && !pfad.contains(u"\\\\"))
        return pfad;
    // The result can only shrink, so it is written in place into a buffer of the input's size and
    // truncated afterwards.
    QString normal(pfad.size(), Qt::Uninitialized);
    QChar* aus = normal.data();
    qsizetype länge = 0;
    for (const QChar zeichen : pfad) {
        // A backslash at the start or right after another one is dropped. "\a\\b\" becomes "a\b".
        if (zeichen == u'\\' && (länge == 0 || aus[länge - 1] == u'\\'))
            continue;
        aus[länge++] = zeichen;
    }
    // At most one trailing backslash can survive, because repeated ones are already collapsed.
    if (länge > 0 && aus[länge - 1] == u'\\')
        --länge;
    normal.truncate(länge);
    return normal;
}

QString RegistryMaskieren(const QString& text)
{
    QString ergebnis;
    ergebnis.reserve(text.size() + 2);
    for (const QChar zeichen : text) {
        switch (zeichen.unicode()) {
        case u'\\':
            ergebnis += u"\\\\";
            break;
        case u'"':
            ergebnis += u"\\\"";
            break;
        case u'\n':
            ergebnis += u"\\n";
            break;
        case u'\r':
            ergebnis += u"\\r";
            break;
        case u'\t':
            ergebnis += u"\\t";
            break;
        case 0:
            ergebnis += u"\\0";
            break;
        default:
            // Other control characters and DEL become \x with two lowercase hex digits, for
            // example 0x1B gives "\x1b", which Entmaskieren reads back. Characters from 0x80
            // upward pass through unchanged.
            if (zeichen.unicode() < 0x20 || zeichen.unicode() == 0x7F)
                ergebnis += QStringLiteral("\\x%1").arg(zeichen.unicode(), 2, 16, QLatin1Char('0'));
            else
                ergebnis += zeichen;
        }
    }
    return ergebnis;
}

// Eine Schlüsselzeile "[<wurzel>\pfad]"; der Pfad ohne die Wurzel, nullopt
// für alles andere (auch den Schlüssel einer anderen Wurzel).
std::optional<QString> RegistrySchlüsselZeileLesen(QStringView zeile, const QString& wurzelName)
{
    if (!zeile.startsWith(u'[') || !zeile.endsWith(u']'))
        return std::nullopt;
    const QStringView innen = zeile.mid(1, zeile.size() - 2);
    // The root alone, compared without regard to case, gives an empty path: the root key itself.
    if (innen.compare(wurzelName, Qt::CaseInsensitive) == 0)
        return QString();
    // With root "W", "[W\a\\b\]" gives "a\b", and "[W\]" also gives the empty root path.
    if (innen.startsWith(QString(wurzelName + QLatin1Char('\\')), Qt::CaseInsensitive))
        return RegistryPfadNormal(innen.mid(wurzelName.size() + 1).toString());
    return std::nullopt;
}

// Eine Wertzeile: "name"=… oder @=…. Ohne Zeilenende (die letzte Zeile der
// Datei) gilt ein Wert nur, wenn sein Ende sicher ist: ein Text endet mit
// seinem Anführungszeichen, eine Zahl hat alle acht Ziffern; anderen Daten
// könnte etwas fehlen.
std::optional<std::pair<QString, RegistryWert>> RegistryWertZeileLesen(QStringView zeile, bool ohneZeilenende)
{
    qsizetype pos = 0;
    QString name;
    // For @, the name stays empty: the default value.
    if (zeile.startsWith(u'@')) {
        pos = 1;
    } else {
        std::optional<QString> gelesen = Entmaskieren(zeile, pos);
        if (!gelesen)
            return std::nullopt;
        name = std::move(*gelesen);
    }
    while (pos < zeile.size() && zeile[pos].isSpace())
        ++pos;
    if (pos >= zeile.size() || zeile[pos] != u'=')
        return std::nullopt;
    ++pos;
    while (pos < zeile.size() && zeile[pos].isSpace())
        ++pos;
    const QStringView daten = zeile.mid(pos);

    if (daten.startsWith(u'"')) {
        qsizetype ende = pos;
        std::optional<QString> gelesen = Entmaskieren(zeile, ende);
        // A text value must end with its closing quote, with only whitespace after it.
        if (!gelesen || !zeile.mid(ende).trimmed().isEmpty())
            return std::nullopt;
        return std::pair { std::move(name), RegistryWert::Text(std::move(*gelesen)) };
    }
    if (daten.startsWith(u"dword:", Qt::CaseInsensitive)) {
        const QStringView ziffern = daten.mid(6);
        // One to eight hex digits. On the last line exactly eight are required, since fewer could
        // be a cut-off number. Eight digits always fit in quint32, so "dword:0000002a" gives 42.
        if (ziffern.isEmpty() || ziffern.size() > 8 || (ohneZeilenende && ziffern.size() != 8))
            return std::nullopt;
        quint32 zahl = 0;
        for (const QChar z : ziffern) {
            const int ziffer = HexZiffer(z);
            if (ziffer < 0)
                return std::nullopt;
            zahl = zahl * 16 + quint32(ziffer);
        }
        return std::pair { std::move(name), RegistryWert::Zahl(zahl) };
    }
    // Hex data is never taken from a last line without a line end. Otherwise it is kept verbatim,
    // type included, as an Anderer value with number 0.
    if (!ohneZeilenende && IstHexDaten(daten))
        return std::pair { std::move(name), RegistryWert { RegistryWert::Typ::Anderer, daten.toString(), 0 } };
    return std::nullopt;
}
