/*
 * Converts between numbers or dates and fixed German text. Numbers pass through std::to_chars and
 * std::from_chars, with the decimal point and comma swapped on the way in and out. Rounding sends
 * exact halves to the even integer, and the qint64 variant clamps to that type's range. Dates are
 * written by expanding pattern tokens. Both readers share DatumZeitFelder for the fields:
 * DatumZeitLesen builds a local time from them, and DatumZeitWieGespeichert builds a UTC time.
 */
#include "DeutschesFormat.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

// std::to_chars und std::from_chars arbeiten unabhängig vom Gebietsschema des
// Prozesses (QCoreApplication setzt es unter Unix aus der Umgebung); deshalb
// nicht printf, strtod oder QLocale::system().

QString ZahlText(double wert, int nachkommastellen)
{
    char puffer[400];  // 309 Vorkommastellen + Vorzeichen + Komma + 30 Nachkommastellen
    std::to_chars_result r;
    // A negative count selects the general format with 15 significant digits, so 1e20 becomes
    // "1e+20" and then "1E+20". Otherwise the fixed format is used with at most 30 decimals.
    if (nachkommastellen < 0)
        r = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::general, 15);
    else
        r = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, std::min(nachkommastellen, 30));
    // Any conversion error yields an empty string rather than a partial number.
    if (r.ec != std::errc{})
        return {};
    QString text = QString::fromLatin1(puffer, r.ptr - puffer);
    // to_chars never writes grouping separators, so every '.' here is the decimal point; for
    // example "12.5" becomes "12,5".
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    // "-0,00" für einen kleinen negativen Wert wäre eine seltsame Null.
    if (text.startsWith(QLatin1Char('-'))
        && std::all_of(text.begin() + 1, text.end(), [](QChar c) { return c == u'0' || c == u','; }))
        text.remove(0, 1);
    // For example, ZahlText(-0.001, 2) first gives "-0,00", and the check above strips the sign to
    // give "0,00".
    return text;
}

std::optional<double> ZahlLesen(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    const auto ziffer = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };

    // c collects the C-notation form: digits are copied, grouping dots are dropped and the comma
    // becomes '.', so "1.234,5" becomes "1234.5".
    QByteArray c;  // dieselbe Zahl in der Schreibweise von from_chars
    qsizetype i = 0;
    // A leading '+' is consumed but not copied, because from_chars rejects a plus sign.
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            c += '-';
        ++i;
    }
    int ziffern = 0;
    while (ziffer(i)) {
        c += char(t[i].unicode());
        ++i;
        ++ziffern;
        // A dot is skipped only when a digit follows. Groups of three are not checked, so "1.5"
        // reads as 15, while "1." stops at the dot and later fails the i != n test.
        if (i < n && t[i] == u'.' && ziffer(i + 1))
            ++i;  // Tausenderpunkt
    }
    // Digits after the comma also count toward ziffern, so ",5" is accepted as 0.5.
    if (i < n && t[i] == u',') {
        c += '.';
        ++i;
        while (ziffer(i)) {
            c += char(t[i].unicode());
            ++i;
            ++ziffern;
        }
    }
    // Rejects inputs with no mantissa digits, such as "", "-", "," or "E5".
    if (ziffern == 0)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        c += 'e';
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            c += char(t[i].unicode());
            ++i;
        }
        // An exponent needs at least one digit, so "1E" and "1E+" are rejected.
        if (!ziffer(i))
            return std::nullopt;
        while (ziffer(i)) {
            c += char(t[i].unicode());
            ++i;
        }
    }
    // Any leftover character, such as an inner space or a second comma, rejects the whole text.
    if (i != n)
        return std::nullopt;

    double wert = 0;
    const auto r = std::from_chars(c.constData(), c.constData() + c.size(), wert);
    // An out-of-range value such as "1E400" makes from_chars report an error. The full-consumption
    // and isfinite checks reject anything else that is not a finite double.
    if (r.ec != std::errc{} || r.ptr != c.constData() + c.size() || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

QString TausenderText(qint64 anzahl)
{
    if (anzahl == 0)
        return {};
    // Betrag ohne Überlauf, auch für den kleinsten qint64.
    const quint64 betrag = anzahl < 0 ? quint64(0) - quint64(anzahl) : quint64(anzahl);
    // Formats the unsigned magnitude, so the sign is added only once at the end.
    const QString ziffern = QString::number(betrag);
    QString text;
    for (qsizetype i = 0; i < ziffern.size(); ++i) {
        // A dot goes before each digit whose remaining count is a multiple of three. For
        // "1234567", dots fall before i=1 (6 left) and i=4 (3 left), giving "1.234.567".
        if (i > 0 && (ziffern.size() - i) % 3 == 0)
            text += QLatin1Char('.');
        text += ziffern[i];
    }
    return anzahl < 0 ? QLatin1Char('-') + text : text;
}

double GeradeRunden(double wert)
{
    // NaN and both infinities are returned unchanged.
    if (!std::isfinite(wert))
        return wert;
    const double unten = std::floor(wert);
    const double rest = wert - unten;  // exakt: beide liegen in derselben Größenordnung
    if (rest > 0.5)
        return unten + 1;
    if (rest < 0.5)
        return unten;
    // Resolves an exact half by parity: for -2.5, unten is -3, rest is 0.5 and fmod(-3, 2) is -1,
    // so the result is -2; for 3.5 the result is 4.
    return std::fmod(unten, 2.0) == 0 ? unten : unten + 1;
}

qint64 GanzzahlRunden(double wert)
{
    if (std::isnan(wert))
        return 0;
    // Infinities come back from GeradeRunden unchanged and are clamped by the bounds below.
    const double r = GeradeRunden(wert);
    // 2^63 ist als double genau darstellbar, qint64-Max nicht.
    if (r >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    // -2^63 itself passes to the cast, because it is representable in qint64.
    if (r < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

QString DatumZeitText(const QDateTime& zeit, const QString& muster)
{
    if (!zeit.isValid())
        return {};
    const QDate d = zeit.date();
    const QTime t = zeit.time();
    const auto zwei = [](int x) { return QString::number(x).rightJustified(2, QLatin1Char('0')); };

    QString text;
    qsizetype i = 0;
    // Tokens are case-sensitive and tried at every position. "yyyy" is tested before "yy", so a
    // four-letter year is not read as two short ones, and "yyy" becomes "yy" plus a literal "y".
    while (i < muster.size()) {
        const QStringView rest = QStringView(muster).mid(i);
        if (rest.startsWith(u"yyyy")) {
            // Years are zero-padded to four digits, so year 5 prints as "0005".
            text += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            i += 4;
        } else if (rest.startsWith(u"yy")) {
            // A two-digit year keeps only the last two digits: 2024 gives "24".
            text += zwei(std::abs(d.year()) % 100);
            i += 2;
        } else if (rest.startsWith(u"dd")) {
            text += zwei(d.day());
            i += 2;
        } else if (rest.startsWith(u"mm")) {
            text += zwei(d.month());
            i += 2;
        } else if (rest.startsWith(u"hh")) {
            text += zwei(t.hour());
            i += 2;
        } else if (rest.startsWith(u"nn")) {
            text += zwei(t.minute());
            i += 2;
        } else if (rest.startsWith(u"ss")) {
            text += zwei(t.second());
            i += 2;
        } else {
            text += muster[i];
            ++i;
        }
    }
    return text;
}

namespace {

std::optional<std::pair<QDate, QTime>> DatumZeitFelder(const QString& text)
{
    // Datum mit einheitlichem Trenner, dann wahlweise die Uhrzeit.
    static const QRegularExpression muster(QStringLiteral(
        "^[ \\t]*([0-9]{1,4})([./-])([0-9]{1,2})\\2([0-9]{1,4})"
        "(?:[ \\t]+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?)?[ \\t]*$"));
    // The backreference \2 forces both date separators to be the same character, so "01.02-2024"
    // does not match.
    const QRegularExpressionMatch m = muster.match(text);
    if (!m.hasMatch())
        return std::nullopt;

    const QString erstes = m.captured(1);
    const QString letztes = m.captured(4);
    int jahr = 0;
    // The month is always the middle field, whichever order the other two fields take.
    int monat = m.captured(3).toInt();
    int tag = 0;
    // A four-digit first field means year-month-day order, and the last field must then be a day
    // of one or two digits.
    if (erstes.size() == 4) {  // yyyy-mm-dd
        if (letztes.size() > 2)
            return std::nullopt;
        jahr = erstes.toInt();
        tag = letztes.toInt();
    } else if (erstes.size() <= 2) {
        tag = erstes.toInt();
        if (letztes.size() == 4) {
            jahr = letztes.toInt();
        } else if (letztes.size() == 2) {
            // Ein zweistelliges Jahr liegt zwischen 1930 und 2029: 00-29 → 2000-2029, 30-99 → 1930-1999.
            const int kurz = letztes.toInt();
            // For example, "01.02.29" gives 2029 and "01.02.30" gives 1930.
            jahr = kurz < 30 ? 2000 + kurz : 1900 + kurz;
        } else {
            // A last field of one or three digits cannot be a year in day-first order.
            return std::nullopt;
        }
    } else {
        // A three-digit first field fits neither order.
        return std::nullopt;
    }
    // Years below 100 are rejected, for example "0050-01-01" or "01.01.0099".
    if (jahr < 100)
        return std::nullopt;

    const QDate datum(jahr, monat, tag);
    // Impossible dates such as 31.02. fail here.
    if (!datum.isValid())
        return std::nullopt;
    // Without a time, the result is midnight.
    QTime uhrzeit(0, 0, 0);
    if (m.hasCaptured(5)) {
        const int sekunde = m.hasCaptured(7) ? m.captured(7).toInt() : 0;
        uhrzeit = QTime(m.captured(5).toInt(), m.captured(6).toInt(), sekunde);
        // QTime rejects hours above 23 and minutes or seconds above 59, so "24:00" fails.
        if (!uhrzeit.isValid())
            return std::nullopt;
    }
    return std::pair { datum, uhrzeit };
}

} // namespace

std::optional<QDateTime> DatumZeitLesen(const QString& text)
{
    const std::optional<std::pair<QDate, QTime>> felder = DatumZeitFelder(text);
    if (!felder)
        return std::nullopt;
    const auto& [datum, uhrzeit] = *felder;
    // This constructor interprets date and time as local time, so a time that falls in a
    // daylight-saving gap is invalid.
    QDateTime zeit(datum, uhrzeit);
    if (!zeit.isValid()) {
        // Die Stunde, die beim Umstellen auf Sommerzeit übersprungen wird.
        const QTime später = uhrzeit.addSecs(3600);
        // The comparison prevents a wrap past midnight: 23:30 plus one hour is 00:30, which is
        // earlier, so no shift happens.
        if (später > uhrzeit)
            zeit = QDateTime(datum, später);
    }
    if (!zeit.isValid())
        return std::nullopt;
    return zeit;
}

std::optional<QDateTime> DatumZeitWieGespeichert(const QString& text)
{
    // Uses the same field parser as DatumZeitLesen, but never consults the local time zone.
    const std::optional<std::pair<QDate, QTime>> felder = DatumZeitFelder(text);
    if (!felder)
        return std::nullopt;
    // UTC kennt keine Umstellung: jede Zeit bleibt, wie sie dasteht.
    return QDateTime(felder->first, felder->second, Qt::UTC);
}
