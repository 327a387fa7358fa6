/*
 * Implements the reversible two-symbol scrambling and the PBKDF2-HMAC-SHA256 password hashes.
 * Scrambling splits each character's code into a quotient and a remainder and writes both as
 * positions in the fixed alphabet. Unscrambling reverses this pair by pair and rejects anything
 * that does not decode. Hashing joins identifier, count, salt and hash with '$'. Checking splits
 * that text with HashZerlegen, reruns the derivation with the stored salt and count, and compares
 * byte by byte.
 */
#include "Verschluesselung.h"

#include "common/Hilfen.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include <array>
#include <optional>

namespace {

// 62 Symbole in einer Reihenfolge des Programms: Stellen 1 bis 10 sind die
// zufälligen ersten Symbole kleiner Codes, 11 bis 14 die ersten Symbole der
// höheren, jede Stelle kann zweites Symbol sein.
constexpr char16_t alphabet[] = u"P3vAG0exBUmNcR6FESa9rJn58zVups1hKXwIWYjO7yl4tfCqHLdiZkgQoMTD2b";
constexpr qsizetype alphabetLänge = 62;
static_assert(std::size(alphabet) == alphabetLänge + 1);

// Clamps the position into 1..62 before indexing, so an out-of-range position gives the first or
// last symbol instead of reading past the table.
QChar Symbol(qint32 stelle)
{
    return QChar(alphabet[qBound<qint32>(1, stelle, alphabetLänge) - 1]);
}

// Linear search for the 1-based position; 0 marks a symbol outside the alphabet, which
// TextEntschlüsseln rejects.
qint32 Stelle(QChar symbol)
{
    for (qsizetype i = 0; i < alphabetLänge; ++i) {
        if (alphabet[i] == symbol.unicode())
            return qint32(i + 1);
    }
    return 0;
}

QChar ZeichenAusCode(qint32 code)
{
    // Only in 0x80..0x9F does Windows-1252 differ from Unicode, so just those codes go through the
    // conversion.
    if (code >= 0x80 && code <= 0x9F) {
        const char byte = char(code);
        return Windows1252ZuText(QByteArrayView(&byte, 1)).at(0);
    }
    return QChar(char16_t(code));
}

qint32 CodeAusZeichen(char32_t zeichen)
{
    return ZeichenCode(QString::fromUcs4(&zeichen, 1)).toInt();
}

const QString hashKennung = QStringLiteral("pbkdf2-sha256");
constexpr int hashLänge = 32;
constexpr int salzLänge = 16;
constexpr int minIterationen = 1000;
// Ein gespeicherter Text darf die Prüfung nicht beliebig lange dauern lassen.
constexpr int maxIterationen = 10'000'000;

struct HashTeile {
    int iterationen = 0;
    QByteArray salz;
    QByteArray hash;
};

std::optional<HashTeile> HashZerlegen(const QString& gespeichert)
{
    const QStringList teile = gespeichert.split(QLatin1Char('$'));
    // Exactly four '$'-separated parts with the known identifier; an extra '$' or an empty text
    // fails here.
    if (teile.size() != 4 || teile[0] != hashKennung)
        return std::nullopt;
    HashTeile t;
    bool zahl = false;
    t.iterationen = teile[1].toInt(&zahl);
    // The count must lie within the bounds KennwortHashBilden clamps to, so a stored text cannot
    // ask for zero or endless rounds.
    if (!zahl || t.iterationen < minIterationen || t.iterationen > maxIterationen)
        return std::nullopt;
    const auto salz = QByteArray::fromBase64Encoding(teile[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(teile[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Strict Base64; the hash must be exactly hashLänge bytes, which KennwortHashPrüfen relies on
    // when it indexes 32 bytes of both.
    if (!salz || !hash || salz.decoded.size() < 8 || hash.decoded.size() != hashLänge)
        return std::nullopt;
    t.salz = salz.decoded;
    t.hash = hash.decoded;
    return t;
}

} // namespace

QString TextVerschlüsseln(const QString& text, const QString& schlüssel)
{
    if (schlüssel != QStringView(VerschlüsselungsSchlüsselText))
        return {};
    QString ergebnis;
    for (const char32_t zeichen : text.toUcs4()) {
        const qint32 code = CodeAusZeichen(zeichen);
        const qint32 q = GanzzahlDivision(code, alphabetLänge);
        const qint32 r = code - qint32(alphabetLänge) * q;
        // Kleine Codes bekommen ein zufälliges erstes Symbol: dasselbe Zeichen
        // sieht bei jedem Speichern anders aus.
        ergebnis += q == 0 ? Symbol(ZufallsZahl(1, 10)) : Symbol(10 + q);
        ergebnis += Symbol(r + 1);
    }
    return ergebnis;
}

QString TextEntschlüsseln(const QString& text, const QString& schlüssel)
{
    if (schlüssel != QStringView(VerschlüsselungsSchlüsselText))
        return {};
    if (!IstTeilbar(double(text.size()), 2))
        return {};
    QString ergebnis;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const qint32 a = Stelle(text[i]);
        const qint32 b = Stelle(text[i + 1]);
        if (a == 0 || b == 0)
            return {};
        // Positions 1 to 10 all mean quotient 0, since the encoder picks one at random; higher
        // positions mean position minus 10. Example: a = 11, b = 4 gives q = 1 and code 62 + 4 - 1
        // = 65.
        const qint32 q = a <= 10 ? 0 : a - 10;
        const qint32 code = q * qint32(alphabetLänge) + b - 1;
        // A pair such as first position 15 gives at least 310; the encoder never writes such
        // pairs, and one rejects the whole text.
        if (code < 0 || code > 255)
            return {};
        ergebnis += ZeichenAusCode(code);
    }
    return ergebnis;
}

QByteArray Pbkdf2HmacSha256(const QByteArray& kennwort, const QByteArray& salz, int iterationen, int länge)
{
    if (iterationen < 1 || länge < 1)
        return {};
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, kennwort);
    QByteArray ergebnis;
    // Block i hashes salt plus i as a 4-byte big-endian number; blocks are appended until länge
    // bytes exist, so 32 bytes need one block.
    for (quint32 block = 1; ergebnis.size() < länge; ++block) {
        const char nummer[4] = { char(block >> 24), char(block >> 16), char(block >> 8), char(block) };
        mac.reset();
        mac.addData(salz);
        mac.addData(nummer, 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterationen; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = char(t[k] ^ u[k]);
        }
        ergebnis += t;
    }
    return ergebnis.left(länge);
}

QString KennwortHashBilden(const QString& kennwort, int iterationen)
{
    if (kennwort.isEmpty())
        return {};
    // Counts outside the bounds are clamped, not refused, so every produced text passes
    // HashZerlegen.
    iterationen = qBound(minIterationen, iterationen, maxIterationen);
    QByteArray salz(salzLänge, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salz.begin(), salz.end());
    const QByteArray hash = Pbkdf2HmacSha256(kennwort.toUtf8(), salz, iterationen, hashLänge);
    return hashKennung + QLatin1Char('$') + QString::number(iterationen) + QLatin1Char('$')
        + QString::fromLatin1(salz.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool KennwortHashGültig(const QString& gespeichert)
{
    return HashZerlegen(gespeichert).has_value();
}

bool KennwortHashPrüfen(const QString& gespeichert, const QString& eingabe)
{
    const std::optional<HashTeile> t = HashZerlegen(gespeichert);
    if (!t)
        return false;
    const QByteArray hash = Pbkdf2HmacSha256(eingabe.toUtf8(), t->salz, t->iterationen, hashLänge);
    // Jedes Byte wird verglichen, auch nach dem ersten Unterschied: die Dauer
    // verrät nicht, wie viel schon stimmte.
    unsigned char unterschied = 0;
    for (int i = 0; i < hashLänge; ++i)
        unterschied |= static_cast<unsigned char>(hash[i] ^ t->hash[i]);
    return unterschied == 0;
}
