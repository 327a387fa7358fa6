// Die allgemeinen Hilfen: Texte, Pfade, Daten, Zahlen, Wahrheitswerte, Dateien,
// Sortieren und Dateinamen-Vorlagen.
#include "common/Hilfen.h"
#include "support/OhneRoot.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies the elements a Feld yields between begin() and end() into a QStringList, so QCOMPARE can
// compare a Feld with an expected list and print both sides on a mismatch.
QStringList AlsListe(const Feld<QString>& feld)
{
    return QStringList(feld.begin(), feld.end());
}

// Builds a string with an embedded NUL character between the two parts. QString keeps the NUL as
// an ordinary character and counts it in size(), so the helpers that cut or replace at NUL can be
// fed such input.
QString MitNull(const QString& vorne, const QString& hinten)
{
    return vorne + QChar(0) + hinten;
}

}  // namespace

// Each private slot runs as one test case under QtTest. A slot named X_data fills the rows that
// QFETCH reads in slot X, and X runs once per row.
class tst_Hilfen : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any other slot. Several rows below expect a decimal comma or dotted date
    // text: "12,5" is read as 12.5, and 0.5 is written as "0,5". With an English default these
    // rows pass only if the helpers use a fixed format rather than the default QLocale.
    void initTestCase()
    {
        // Ein englisches Standard-Gebietsschema darf nichts ändern.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // --- Texte -----------------------------------------------------------

    void textGleich_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("gleich");
        // TextGleich ignores case, for umlauts too in the next row, but a difference in length
        // makes the result false.
        QTest::newRow("Groß und klein") << QStringLiteral("ABC") << QStringLiteral("abc") << true;
        QTest::newRow("Umlaute Groß und klein") << QStringLiteral("ÄÖÜ") << QStringLiteral("äöü") << true;
        QTest::newRow("b länger") << QStringLiteral("abc") << QStringLiteral("abcd") << false;
        QTest::newRow("b kürzer") << QStringLiteral("abcd") << QStringLiteral("abc") << false;
        // Two null strings count as equal, while a null string and a non-empty one do not.
        QTest::newRow("beide leer") << QString() << QString() << true;
        QTest::newRow("einer leer") << QString() << QStringLiteral("a") << false;
        // Case is folded character by character without expanding ß to SS, so "Straße" (6
        // characters) and "STRASSE" (7 characters) stay different.
        QTest::newRow("ß ist nicht SS") << QStringLiteral("Straße") << QStringLiteral("STRASSE") << false;
        QTest::newRow("verschieden") << QStringLiteral("abc") << QStringLiteral("abd") << false;
    }
    void textGleich()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, gleich);
        QCOMPARE(TextGleich(a, b), gleich);
    }

    void textErsetzen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suchen");
        QTest::addColumn<QString>("ersatz");
        QTest::addColumn<QString>("ergebnis");
        // TextErsetzen matches without regard to case, so both "X" and "x" in "aXbxc" become "-".
        QTest::newRow("ohne Rücksicht auf Groß und klein") << QStringLiteral("aXbxc") << QStringLiteral("x") << QStringLiteral("-") << QStringLiteral("a-b-c");
        QTest::newRow("Umlaute ohne Rücksicht") << QStringLiteral("Ärger ärger") << QStringLiteral("ä") << QStringLiteral("x") << QStringLiteral("xrger xrger");
        // The inserted replacement is not searched again. Replacing a with aa turns "aa" into
        // "aaaa" instead of expanding without end, and the next row shows the same when the
        // replacement differs from the search text only in case.
        QTest::newRow("Ersatz enthält Suchtext") << QStringLiteral("aa") << QStringLiteral("a") << QStringLiteral("aa") << QStringLiteral("aaaa");
        QTest::newRow("Ersatz enthält Suchtext in anderer Schreibung") << QStringLiteral("xx") << QStringLiteral("x") << QStringLiteral("X") << QStringLiteral("XX");
        QTest::newRow("mehrere Zeichen") << QStringLiteral("%Titel% und %TITEL%") << QStringLiteral("%titel%") << QStringLiteral("T") << QStringLiteral("T und T");
        QTest::newRow("durch nichts") << QStringLiteral("abcabc") << QStringLiteral("B") << QString() << QStringLiteral("acac");
        // Only the carriage returns are removed and the line feed stays, so "\r" is matched as a
        // single character, not as a line break.
        QTest::newRow("nur Wagenrücklauf") << QStringLiteral("a\rb\nc\r") << QStringLiteral("\r") << QString() << QStringLiteral("ab\nc");
        QTest::newRow("Nullzeichen genau") << MitNull(QStringLiteral("a"), QStringLiteral("b")) << QString(QChar(0)) << QStringLiteral("-") << QStringLiteral("a-b");
        // An empty search text leaves the text unchanged instead of matching between every pair of
        // characters.
        QTest::newRow("leerer Suchtext") << QStringLiteral("abc") << QString() << QStringLiteral("x") << QStringLiteral("abc");
        QTest::newRow("leerer Text") << QString() << QStringLiteral("a") << QStringLiteral("b") << QString();
        QTest::newRow("Suchtext länger als Text") << QStringLiteral("ab") << QStringLiteral("abc") << QStringLiteral("x") << QStringLiteral("ab");
        QTest::newRow("am Ende") << QStringLiteral("abc") << QStringLiteral("C") << QStringLiteral("de") << QStringLiteral("abde");
    }
    void textErsetzen()
    {
        QFETCH(QString, text);
        QFETCH(QString, suchen);
        QFETCH(QString, ersatz);
        QFETCH(QString, ergebnis);
        QCOMPARE(TextErsetzen(text, suchen, ersatz), ergebnis);
    }

    // start is a 1-based character position, and erwartet is the required number of parts, or -1
    // for no requirement. ergebnis is the return value, and teile is the content of the output
    // Feld afterwards.
    void textAufteilen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trenner");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("erwartet");
        QTest::addColumn<bool>("ergebnis");
        QTest::addColumn<QStringList>("teile");
        const QString s = QStringLiteral("/");
        QTest::newRow("zwei Teile") << QStringLiteral("a/b") << s << 1 << -1 << true << QStringList{"a", "b"};
        // A trailing one-character separator yields a trailing empty part. The row with the
        // two-character separator "--" further down expects no empty part after the final "--",
        // and changes to the splitting must keep both results.
        QTest::newRow("Trenner am Ende gibt leeren Teil") << QStringLiteral("a/b/") << s << 1 << -1 << true << QStringList{"a", "b", ""};
        // When the count does not match, the call returns false, but the Feld still holds the
        // three parts it found.
        QTest::newRow("erwartete Anzahl stimmt nicht") << QStringLiteral("a/b/") << s << 1 << 2 << false << QStringList{"a", "b", ""};
        QTest::newRow("erwartete Anzahl stimmt") << QStringLiteral("a/b/") << s << 1 << 3 << true << QStringList{"a", "b", ""};
        QTest::newRow("Trenner vorn") << QStringLiteral("/a") << s << 1 << -1 << true << QStringList{"", "a"};
        QTest::newRow("ohne Trenner") << QStringLiteral("abc") << s << 1 << 1 << true << QStringList{"abc"};
        // With erwartet 0 the call fails even for text without a separator, since the shown rows
        // always produce at least one part.
        QTest::newRow("erwartete Anzahl 0 gelingt nie") << QStringLiteral("abc") << s << 1 << 0 << false << QStringList{"abc"};
        QTest::newRow("zwei Trenner hintereinander") << QStringLiteral("a//b") << s << 1 << -1 << true << QStringList{"a", "", "b"};
        QTest::newRow("nur der Trenner") << QStringLiteral("/") << s << 1 << 2 << true << QStringList{"", ""};
        QTest::newRow("langer Trenner am Ende gibt keinen leeren Teil") << QStringLiteral("a--b--") << QStringLiteral("--") << 1 << -1 << true << QStringList{"a", "b"};
        // Start 3 begins at the 'b' of "a/b/c" (a=1, /=2, b=3), so the leading "a" is skipped and
        // two parts remain.
        QTest::newRow("ab Position 3") << QStringLiteral("a/b/c") << s << 3 << -1 << true << QStringList{"b", "c"};
        // From here on the input itself is rejected. Empty text, an empty separator, and a start
        // below 1 or past the end all return false and leave the Feld as a single empty string.
        QTest::newRow("leerer Text") << QString() << s << 1 << -1 << false << QStringList{""};
        QTest::newRow("leerer Trenner") << QStringLiteral("abc") << QString() << 1 << -1 << false << QStringList{""};
        QTest::newRow("Start 0") << QStringLiteral("a/b") << s << 0 << -1 << false << QStringList{""};
        QTest::newRow("Start negativ") << QStringLiteral("a/b") << s << -5 << -1 << false << QStringList{""};
        QTest::newRow("Start hinter dem Text") << QStringLiteral("abc") << s << 10 << 1 << false << QStringList{""};
    }
    void textAufteilen()
    {
        QFETCH(QString, text);
        QFETCH(QString, trenner);
        QFETCH(int, start);
        QFETCH(int, erwartet);
        QFETCH(bool, ergebnis);
        QFETCH(QStringList, teile);
        // The Feld is pre-filled with two "alt" entries, so each row also shows that TextAufteilen
        // replaces the whole content, on failure too, instead of appending to it.
        Feld<QString> feld{QStringLiteral("alt"), QStringLiteral("alt")};
        QCOMPARE(TextAufteilen(text, trenner, start, erwartet, feld), ergebnis);
        QCOMPARE(AlsListe(feld), teile);
    }

    void textBereinigen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("umbrücheBehalten");
        QTest::addColumn<QString>("ergebnis");
        // Characters 0 and 1 are dropped anywhere in the text and trailing blanks are trimmed, so
        // "a", NUL, "b", \x01, "c" and two blanks become "abc".
        QTest::newRow("Zeichen 0 und 1 und Blanks am Ende") << MitNull(QStringLiteral("a"), QStringLiteral("b\x01" "c  ")) << false << QStringLiteral("abc");
        // Without umbrücheBehalten, CR and LF are removed, and the blank left before the final
        // break is trimmed as well, so "a\r\nb \r\n" becomes "ab".
        QTest::newRow("Umbrüche entfernt") << QStringLiteral("a\r\nb \r\n") << false << QStringLiteral("ab");
        QTest::newRow("Umbrüche behalten") << QStringLiteral("a\r\nb ") << true << QStringLiteral("a\r\nb");
        // Only trailing spaces are trimmed. Leading blanks stay, and a trailing tab in the next
        // row is not treated as a blank.
        QTest::newRow("Blanks vorn bleiben") << QStringLiteral("  a  ") << false << QStringLiteral("  a");
        QTest::newRow("Tabulator am Ende bleibt") << QStringLiteral("a\t") << false << QStringLiteral("a\t");
        QTest::newRow("nur Blanks") << QStringLiteral("   ") << false << QString();
        QTest::newRow("leer") << QString() << true << QString();
    }
    void textBereinigen()
    {
        QFETCH(QString, text);
        QFETCH(bool, umbrücheBehalten);
        QFETCH(QString, ergebnis);
        QCOMPARE(TextBereinigen(text, umbrücheBehalten), ergebnis);
    }

    void nullZeichenAbschneiden_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ergebnis");
        // A buffer ending in NUL is cut at its first NUL, which is why "ab", NUL, "cd", NUL keeps
        // only "ab" in the next row.
        QTest::newRow("Puffer mit Nullen") << MitNull(QStringLiteral("abc"), QString(QChar(0))) << QStringLiteral("abc");
        QTest::newRow("vor der ersten Null") << MitNull(QStringLiteral("ab"), MitNull(QStringLiteral("cd"), QString())) << QStringLiteral("ab");
        // When the last character is not NUL, the text comes back unchanged with its embedded NUL,
        // so the cut happens only for text that ends in NUL.
        QTest::newRow("letztes Zeichen keine Null") << MitNull(QStringLiteral("ab"), QStringLiteral("cd")) << MitNull(QStringLiteral("ab"), QStringLiteral("cd"));
        QTest::newRow("nur Null") << QString(QChar(0)) << QString();
        QTest::newRow("leer") << QString() << QString();
    }
    void nullZeichenAbschneiden()
    {
        QFETCH(QString, text);
        QFETCH(QString, ergebnis);
        QCOMPARE(NullZeichenAbschneiden(text), ergebnis);
    }

    // ZeichenCode gives the decimal Windows-1252 code of the first character as text. It gives
    // "63", the code of '?', when that character has no Windows-1252 byte.
    void zeichenCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("leer") << QString() << QString();
        QTest::newRow("nur das erste Zeichen") << QStringLiteral("Abc") << QStringLiteral("65");
        QTest::newRow("Nullzeichen") << QString(QChar(0)) << QStringLiteral("0");
        QTest::newRow("Umlaut") << QStringLiteral("ä") << QStringLiteral("228");
        QTest::newRow("ÿ") << QStringLiteral("ÿ") << QStringLiteral("255");
        // Characters that Windows-1252 places in the range 128 to 159, such as the euro sign, map
        // to that byte and not to their Unicode value.
        QTest::newRow("Euro") << QStringLiteral("€") << QStringLiteral("128");
        QTest::newRow("Ÿ") << QStringLiteral("Ÿ") << QStringLiteral("159");
        QTest::newRow("Anführungszeichen unten") << QStringLiteral("„") << QStringLiteral("132");
        // U+0081 maps to 129 because that byte is unassigned in Windows-1252. U+0080 maps to 63
        // because byte 128 already stands for the euro sign.
        QTest::newRow("unbelegtes Byte 0x81") << QString(QChar(0x81)) << QStringLiteral("129");
        QTest::newRow("Steuerzeichen 0x80 nicht in Windows-1252") << QString(QChar(0x80)) << QStringLiteral("63");
        QTest::newRow("außerhalb von Windows-1252") << QStringLiteral("ő") << QStringLiteral("63");
        // A four-byte UTF-8 sequence outside the basic plane becomes a surrogate pair in QString,
        // and the expected code for it is 63.
        QTest::newRow("außerhalb der Grundebene") << QString::fromUtf8("\xF0\x9F\x98\x80") << QStringLiteral("63");
    }
    void zeichenCode()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(ZeichenCode(text), code);
    }

    void nullAlsLeer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ergebnis");
        // Only the exact text "0" becomes empty, while "00", " 0" and "10" come back unchanged.
        QTest::newRow("genau 0") << QStringLiteral("0") << QString();
        QTest::newRow("00") << QStringLiteral("00") << QStringLiteral("00");
        QTest::newRow("Blank und 0") << QStringLiteral(" 0") << QStringLiteral(" 0");
        QTest::newRow("10") << QStringLiteral("10") << QStringLiteral("10");
        QTest::newRow("leer") << QString() << QString();
    }
    void nullAlsLeer()
    {
        QFETCH(QString, text);
        QFETCH(QString, ergebnis);
        QCOMPARE(NullAlsLeer(text), ergebnis);
    }

    void grossbuchstaben_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ergebnis");
        // Uppercasing keeps ß as one character instead of expanding it to SS, so the length stays
        // the same.
        QTest::newRow("ß bleibt") << QStringLiteral("straße") << QStringLiteral("STRAßE");
        QTest::newRow("Umlaute") << QStringLiteral("äöü") << QStringLiteral("ÄÖÜ");
        // A character outside the basic plane (a surrogate pair) passes through untouched, while
        // the ASCII letter before it is uppercased.
        QTest::newRow("außerhalb der Grundebene bleibt") << QString::fromUtf8("a\xF0\x9F\x98\x80") << QString::fromUtf8("A\xF0\x9F\x98\x80");
        QTest::newRow("leer") << QString() << QString();
    }
    void grossbuchstaben()
    {
        QFETCH(QString, text);
        QFETCH(QString, ergebnis);
        QCOMPARE(Großbuchstaben(text), ergebnis);
    }

    // --- Pfade -----------------------------------------------------------

    void pfadTeile_data()
    {
        // Only '/' separates path parts. ordner never ends in '/', endung keeps its dot, and
        // ohneEndung is the full path minus the extension.
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("dateiname");
        QTest::addColumn<QString>("ordner");
        QTest::addColumn<QString>("endung");
        QTest::addColumn<QString>("ohneEndung");
        QTest::newRow("Datei in Ordner") << QStringLiteral("/m/b.mp3") << QStringLiteral("b.mp3") << QStringLiteral("/m") << QStringLiteral(".mp3") << QStringLiteral("/m/b");
        QTest::newRow("nur Dateiname") << QStringLiteral("x.mp3") << QStringLiteral("x.mp3") << QString() << QStringLiteral(".mp3") << QStringLiteral("x");
        // A dot inside a folder name is not an extension, because the extension is taken only from
        // the part after the last '/'.
        QTest::newRow("Punkt nur im Ordnernamen") << QStringLiteral("/a.b/c") << QStringLiteral("c") << QStringLiteral("/a.b") << QString() << QStringLiteral("/a.b/c");
        QTest::newRow("zwei Punkte") << QStringLiteral("/m/a.b.ogg") << QStringLiteral("a.b.ogg") << QStringLiteral("/m") << QStringLiteral(".ogg") << QStringLiteral("/m/a.b");
        // A trailing dot counts as the extension ".", so ohneEndung drops it.
        QTest::newRow("Punkt am Ende") << QStringLiteral("x.") << QStringLiteral("x.") << QString() << QStringLiteral(".") << QStringLiteral("x");
        // A file directly under the root yields an empty folder, not "/".
        QTest::newRow("Datei im Wurzelordner") << QStringLiteral("/b.mp3") << QStringLiteral("b.mp3") << QString() << QStringLiteral(".mp3") << QStringLiteral("/b");
        // With a trailing '/', the file name is empty, the folder is the path without that slash,
        // and ohneEndung returns the path unchanged.
        QTest::newRow("Ordner mit / am Ende") << QStringLiteral("/m/") << QString() << QStringLiteral("/m") << QString() << QStringLiteral("/m/");
        // A backslash is an ordinary character here, so "a\\b.mp3" is a single file name.
        QTest::newRow("Rückstrich ist kein Trenner") << QStringLiteral("/m/a\\b.mp3") << QStringLiteral("a\\b.mp3") << QStringLiteral("/m") << QStringLiteral(".mp3") << QStringLiteral("/m/a\\b");
        QTest::newRow("leer") << QString() << QString() << QString() << QString() << QString();
    }
    void pfadTeile()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, dateiname);
        QFETCH(QString, ordner);
        QFETCH(QString, endung);
        QFETCH(QString, ohneEndung);
        QCOMPARE(DateinameVonPfad(pfad), dateiname);
        QCOMPARE(PfadZurückgeben(pfad), ordner);
        QCOMPARE(DateiEndung(pfad), endung);
        QCOMPARE(OhneEndung(pfad), ohneEndung);
    }

    // --- Daten -----------------------------------------------------------

    void jetztNachDerUhr()
    {
        // The clock is set with a millisecond part of 789 to show that both helpers drop the
        // milliseconds rather than round them: the seconds stay 00 instead of becoming 01.
        FesteUhr uhr(QDateTime(QDate(2003, 12, 24), QTime(10, 0, 0, 789)));
        QCOMPARE(JetztText(uhr), QStringLiteral("24.12.2003 10:00:00"));
        QCOMPARE(JetztDatum(uhr), QDateTime(QDate(2003, 12, 24), QTime(10, 0, 0)));
        // stellen replaces the fixed time, so later calls read the new value. The expected text
        // pads day, month and hour to two digits.
        uhr.stellen(QDateTime(QDate(2004, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(JetztText(uhr), QStringLiteral("02.01.2004 03:04:05"));
    }

    void datumLesen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("zeit");
        // This is the fallback value for text that cannot be read; the last line of datumLesen
        // pins StandardDatum to it.
        const QDateTime standard(QDate(1900, 1, 1), QTime(0, 0, 0));
        QTest::newRow("leer") << QString() << standard;
        QTest::newRow("kein Datum") << QStringLiteral("gestern") << standard;
        // An impossible day is rejected and yields the fallback instead of rolling over into the
        // following month.
        QTest::newRow("unmögliches Datum") << QStringLiteral("31.02.2003") << standard;
        QTest::newRow("Datum") << QStringLiteral("24.12.2003") << QDateTime(QDate(2003, 12, 24), QTime(0, 0, 0));
        // Vertical bars are accepted in place of the date separators.
        QTest::newRow("senkrechte Striche") << QStringLiteral("24|12|2003 10:00:00") << QDateTime(QDate(2003, 12, 24), QTime(10, 0, 0));
    }
    void datumLesen()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, zeit);
        QCOMPARE(DatumLesen(text), zeit);
        // StandardDatum takes no input and is checked in every row, since it is the value the
        // failing rows expect.
        QCOMPARE(StandardDatum(), QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0)));
    }

    void datumText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("umformatieren");
        QTest::addColumn<QString>("ergebnis");
        const QString standard = QStringLiteral("01.01.1900 00:00:00");
        // With umformatieren, the text is parsed and written in the dotted format with seconds.
        // Without it (next row), only '|' is swapped for '/' and the rest stays as written.
        QTest::newRow("umformatiert") << QStringLiteral("24|12|2003 10:00:00") << true << QStringLiteral("24.12.2003 10:00:00");
        QTest::newRow("nicht umformatiert, nur Striche getauscht") << QStringLiteral("24|12|2003 10:00:00") << false << QStringLiteral("24/12/2003 10:00:00");
        QTest::newRow("Mitternacht mit Uhrzeit") << QStringLiteral("24.12.2003") << true << QStringLiteral("24.12.2003 00:00:00");
        QTest::newRow("Datum bleibt") << QStringLiteral("24.12.2003") << false << QStringLiteral("24.12.2003");
        // ISO order with a space and no seconds is also parsed when reformatting, and ":00"
        // seconds are added.
        QTest::newRow("ISO umformatiert") << QStringLiteral("2003-12-24 10:00") << true << QStringLiteral("24.12.2003 10:00:00");
        QTest::newRow("leer") << QString() << false << standard;
        QTest::newRow("kein Datum") << QStringLiteral("Weihnachten") << true << standard;
        // Even without reformatting, text that is not a date yields the fallback text, so validity
        // is checked in both modes.
        QTest::newRow("kein Datum, nicht umformatiert") << QStringLiteral("24|12") << false << standard;
    }
    void datumText()
    {
        QFETCH(QString, text);
        QFETCH(bool, umformatieren);
        QFETCH(QString, ergebnis);
        QCOMPARE(DatumText(text, umformatieren), ergebnis);
    }

    // --- Zahlen und Wahrheitswerte ---------------------------------------

    void zahlAusText_data()
    {
        // ZahlAusText reads a decimal comma, dot thousands separators and an exponent. It returns
        // 0 both for text that is no number and for values outside the float range, instead of
        // infinity.
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("zahl");
        QTest::newRow("leer") << QString() << 0.0f;
        QTest::newRow("keine Zahl") << QStringLiteral("abc") << 0.0f;
        QTest::newRow("Dezimalkomma") << QStringLiteral("12,5") << 12.5f;
        QTest::newRow("Tausenderpunkt") << QStringLiteral("1.234,5") << 1234.5f;
        QTest::newRow("negativ") << QStringLiteral("-3") << -3.0f;
        QTest::newRow("größter float") << QStringLiteral("3,4E38") << 3.4e38f;
        QTest::newRow("über float") << QStringLiteral("1E39") << 0.0f;
        QTest::newRow("unter float") << QStringLiteral("-1E39") << 0.0f;
    }
    void zahlAusText()
    {
        QFETCH(QString, text);
        QFETCH(float, zahl);
        QCOMPARE(ZahlAusText(text), zahl);
    }

    void runden_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("stellen");
        QTest::addColumn<double>("ergebnis");
        // Runden rounds halves upward: 1.25 (exact in binary) gives 1.3, 2.5 gives 3 and -2.5
        // gives -2, while -2.6 still goes to -3.
        QTest::newRow("1,25 auf 1 Stelle") << 1.25 << 1 << 1.3;
        QTest::newRow("2,5 geht auf") << 2.5 << 0 << 3.0;
        QTest::newRow("-2,5 geht auf") << -2.5 << 0 << -2.0;
        QTest::newRow("-2,6") << -2.6 << 0 << -3.0;
        // 1.005 is stored slightly below 1.005, so it rounds down to 1.00; the expected value
        // shows that no decimal correction is applied.
        QTest::newRow("1,005 liegt binär unter der Hälfte") << 1.005 << 2 << 1.0;
        QTest::newRow("zwei Stellen") << 3.14159 << 2 << 3.14;
        // 100/8 is exactly 12.5, a half, so it rounds up to 13.
        QTest::newRow("Spaltenbreite") << 100.0 / 8 << 0 << 13.0;
        QTest::newRow("negative Stellen wie 0") << 2.5 << -1 << 3.0;
        // Scaling 1e300 by 10^200 overflows a double to infinity, and the expected result is the
        // input unchanged rather than infinity or NaN.
        QTest::newRow("Überlauf lässt den Wert") << 1e300 << 200 << 1e300;
    }
    void runden()
    {
        QFETCH(double, wert);
        QFETCH(int, stellen);
        QFETCH(double, ergebnis);
        QCOMPARE(Runden(wert, stellen), ergebnis);
    }

    void ganzzahlDivision_data()
    {
        // Both helpers first round each operand to an integer with halves going to the even
        // neighbour, then divide with truncation toward zero. A division that cannot be done in 32
        // bits gives quotient 0.
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("quotient");
        QTest::addColumn<bool>("teilbar");
        QTest::newRow("7 / 2") << 7.0 << 2.0 << 3 << false;
        // -7/2 = -3.5 truncates to -3, not -4.
        QTest::newRow("-7 / 2 zur Null hin") << -7.0 << 2.0 << -3 << false;
        QTest::newRow("7 / -2") << 7.0 << -2.0 << -3 << false;
        QTest::newRow("6 / 3") << 6.0 << 3.0 << 2 << true;
        QTest::newRow("-6 / 3") << -6.0 << 3.0 << -2 << true;
        QTest::newRow("7 / 3") << 7.0 << 3.0 << 2 << false;
        QTest::newRow("0 / 5") << 0.0 << 5.0 << 0 << true;
        // A divisor of 0, including 0.4 which rounds to 0, gives quotient 0 and counts as
        // divisible.
        QTest::newRow("Divisor 0") << 7.0 << 0.0 << 0 << true;
        QTest::newRow("Divisor 0,4 wird 0") << 7.0 << 0.4 << 0 << true;
        // 7.5 rounds to 8, so 8/2 = 4 with no remainder, and 6.5 rounds to 6, giving 3. The
        // divisor 2.5 rounds to 2, so 7/2 = 3 with remainder 1, which is not divisible.
        QTest::newRow("Operand 7,5 wird 8") << 7.5 << 2.0 << 4 << true;
        QTest::newRow("Operand 6,5 wird 6") << 6.5 << 2.0 << 3 << true;
        QTest::newRow("Divisor 2,5 wird 2") << 7.0 << 2.5 << 3 << false;
        // Operands beyond 32 bits give quotient 0, but IstTeilbar still works on the full value:
        // 5e9 is even and 5e9+1 is not.
        QTest::newRow("über 32 Bit teilbar") << 5e9 << 2.0 << 0 << true;
        QTest::newRow("über 32 Bit nicht teilbar") << 5e9 + 1 << 2.0 << 0 << false;
        // The smallest 32-bit value divided by -1 would overflow, so the quotient is 0 and the
        // pair counts as divisible.
        QTest::newRow("kleinste 32-Bit-Zahl durch -1") << -2147483648.0 << -1.0 << 0 << true;
        QTest::newRow("größte 32-Bit-Zahl durch 1") << 2147483647.0 << 1.0 << 2147483647 << true;
        // NaN and infinity give quotient 0 and count as divisible.
        QTest::newRow("keine Zahl") << std::nan("") << 2.0 << 0 << true;
        QTest::newRow("unendlich") << std::numeric_limits<double>::infinity() << 2.0 << 0 << true;
    }
    void ganzzahlDivision()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, quotient);
        QFETCH(bool, teilbar);
        QCOMPARE(GanzzahlDivision(a, b), quotient);
        QCOMPARE(IstTeilbar(a, b), teilbar);
    }

    void zufallsZahl_data()
    {
        // ZufallsZahl draws from both bounds inclusive. With the bounds swapped it returns unten
        // on every draw, as the check in the loop requires.
        QTest::addColumn<int>("unten");
        QTest::addColumn<int>("oben");
        QTest::newRow("1 bis 10") << 1 << 10;
        QTest::newRow("negativ") << -5 << -1;
        QTest::newRow("ein Wert") << 7 << 7;
        // The full int range spans 2^32 values, which does not fit an int, so ZufallsZahl must
        // compute the range width without 32-bit overflow.
        QTest::newRow("ganzer 32-Bit-Bereich") << std::numeric_limits<int>::min() << std::numeric_limits<int>::max();
        QTest::newRow("vertauschte Grenzen") << 10 << 1;
    }
    void zufallsZahl()
    {
        QFETCH(int, unten);
        QFETCH(int, oben);
        QSet<qint32> gesehen;
        for (int i = 0; i < 2000; ++i) {
            const qint32 z = ZufallsZahl(unten, oben);
            if (unten > oben) {
                QCOMPARE(z, unten);
            } else {
                QVERIFY2(z >= unten && z <= oben, qPrintable(QString::number(z)));
            }
            // Collects the distinct values for the coverage check below. For 1 to 10, oben - unten
            // is 9, which is below 10, so all 10 values must appear within the 2000 draws; the
            // qint64 cast keeps that difference from overflowing in the full-range row.
            gesehen.insert(z);
        }
        // Kleine Bereiche: jeder Wert kommt vor, auch beide Grenzen.
        if (unten <= oben && qint64(oben) - unten < 10)
            QCOMPARE(gesehen.size(), qsizetype(qint64(oben) - unten + 1));
    }

    void wahrheitswerte_data()
    {
        // checkbox is the qint16 from BoolZuCheckbox, wahr is the result of cbool2, and jaNein is
        // the text from JaNeinEinsetzen, which is empty when the value is not a number.
        QTest::addColumn<QVariant>("wert");
        QTest::addColumn<int>("checkbox");
        QTest::addColumn<bool>("wahr");
        QTest::addColumn<QString>("jaNein");
        QTest::newRow("0") << QVariant(0) << 0 << false << QStringLiteral("Nein");
        // -1 and 1 both count as true and read "Ja". Other numbers are written out with a decimal
        // comma instead of Ja or Nein.
        QTest::newRow("-1") << QVariant(-1) << 1 << true << QStringLiteral("Ja");
        QTest::newRow("1") << QVariant(1) << 1 << true << QStringLiteral("Ja");
        QTest::newRow("2") << QVariant(2) << 1 << true << QStringLiteral("2");
        // cbool2 is false for -2 and -1.5 but true for 2 and for 3000000000, so it is not a plain
        // non-zero test.
        QTest::newRow("-2") << QVariant(-2) << 1 << false << QStringLiteral("-2");
        // BoolZuCheckbox gives 0 for 0.5 and -0.5 but 1 for -1.5. This matches rounding halves to
        // even (0.5 and -0.5 to 0, -1.5 to -2) followed by a non-zero test.
        QTest::newRow("0,5") << QVariant(0.5) << 0 << false << QStringLiteral("0,5");
        QTest::newRow("-0,5") << QVariant(-0.5) << 0 << false << QStringLiteral("-0,5");
        QTest::newRow("-1,5") << QVariant(-1.5) << 1 << false << QStringLiteral("-1,5");
        QTest::newRow("über 32 Bit") << QVariant(qint64(3000000000)) << 1 << true << QStringLiteral("3000000000");
        QTest::newRow("wahr") << QVariant(true) << 1 << true << QStringLiteral("Ja");
        QTest::newRow("falsch") << QVariant(false) << 0 << false << QStringLiteral("Nein");
        // Numeric text is read like the number, with a decimal comma, so "1,5" gives checkbox 1
        // and true but is written back as "1,5".
        QTest::newRow("Text 1") << QVariant(QStringLiteral("1")) << 1 << true << QStringLiteral("Ja");
        QTest::newRow("Text -1") << QVariant(QStringLiteral("-1")) << 1 << true << QStringLiteral("Ja");
        QTest::newRow("Text 0") << QVariant(QStringLiteral("0")) << 0 << false << QStringLiteral("Nein");
        QTest::newRow("Text 1,5") << QVariant(QStringLiteral("1,5")) << 1 << true << QStringLiteral("1,5");
        // Text without a number, a date and NaN are not numbers and give 0, false and an empty
        // string. A null QVariant counts as 0 and reads "Nein".
        QTest::newRow("Text ohne Zahl") << QVariant(QStringLiteral("ja")) << 0 << false << QString();
        QTest::newRow("leerer Text") << QVariant(QString()) << 0 << false << QString();
        QTest::newRow("leerer Wert wie 0") << QVariant() << 0 << false << QStringLiteral("Nein");
        QTest::newRow("Datum ist keine Zahl") << QVariant(QDate(2003, 12, 24)) << 0 << false << QString();
        QTest::newRow("NaN ist keine Zahl") << QVariant(std::nan("")) << 0 << false << QString();
    }
    void wahrheitswerte()
    {
        QFETCH(QVariant, wert);
        QFETCH(int, checkbox);
        QFETCH(bool, wahr);
        QFETCH(QString, jaNein);
        // BoolZuCheckbox returns qint16, so the expected int is converted first, because QCOMPARE
        // needs both sides of the same type.
        QCOMPARE(BoolZuCheckbox(wert), qint16(checkbox));
        QCOMPARE(cbool2(wert), wahr);
        QCOMPARE(JaNeinEinsetzen(wert), jaNein);
    }

    // --- Dateien ---------------------------------------------------------

    void dateiExistiert_data()
    {
        // DateiExistiert is true only for regular files, including empty and unreadable ones and
        // links to them. It is false for folders, dangling links, links to folders, FIFOs, paths
        // with a trailing slash and a literal '*'.
        QTest::addColumn<QString>("art");    // was unter dem Namen "ziel" angelegt wird
        QTest::addColumn<QString>("anhang");  // hinter den Pfad von "ziel" gehängt
        QTest::addColumn<bool>("existiert");
        QTest::newRow("Datei") << QStringLiteral("datei") << QString() << true;
        QTest::newRow("leere Datei") << QStringLiteral("leer") << QString() << true;
        QTest::newRow("Datei ohne Leserecht") << QStringLiteral("gesperrt") << QString() << true;
        QTest::newRow("fehlende Datei") << QStringLiteral("nichts") << QString() << false;
        QTest::newRow("Datei mit / am Ende") << QStringLiteral("datei") << QStringLiteral("/") << false;
        QTest::newRow("Ordner") << QStringLiteral("ordner") << QString() << false;
        QTest::newRow("Ordner mit / am Ende") << QStringLiteral("ordner") << QStringLiteral("/") << false;
        QTest::newRow("Verweis auf Datei") << QStringLiteral("verweis") << QString() << true;
        QTest::newRow("verwaister Verweis") << QStringLiteral("verwaist") << QString() << false;
        QTest::newRow("Verweis auf Ordner") << QStringLiteral("ordnerverweis") << QString() << false;
        QTest::newRow("Pipe") << QStringLiteral("pipe") << QString() << false;
        QTest::newRow("Stern ist kein Platzhalter") << QStringLiteral("datei") << QStringLiteral("*") << false;
    }
    void dateiExistiert()
    {
        QFETCH(QString, art);
        QFETCH(QString, anhang);
        QFETCH(bool, existiert);
        // Each row gets its own temporary folder, removed when the folder object goes out of
        // scope, so no row sees files from another.
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        const QString ziel = ordner.filePath(QStringLiteral("ziel"));
        const QString andere = ordner.filePath(QStringLiteral("andere"));
        if (art == u"datei" || art == u"gesperrt") {
            QFile f(ziel);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("abc");
            f.close();
            // With every permission bit cleared, this row passes only if existence does not depend
            // on read access, at least for a non-root user.
            if (art == u"gesperrt")
                QVERIFY(QFile::setPermissions(ziel, {}));
        } else if (art == u"leer") {
            QFile f(ziel);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (art == u"ordner") {
            QVERIFY(QDir().mkdir(ziel));
        } else if (art == u"verweis") {
            QFile f(andere);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // QFile::link creates a symbolic link here; ziel is the link and andere is its target.
            QVERIFY(QFile::link(andere, ziel));
        } else if (art == u"verwaist") {
            // andere is never created in this branch, so the link points nowhere.
            QVERIFY(QFile::link(andere, ziel));
        } else if (art == u"ordnerverweis") {
            QVERIFY(QDir().mkdir(andere));
            QVERIFY(QFile::link(andere, ziel));
        } else if (art == u"pipe") {
            // mkfifo creates a named pipe with owner read and write access, and a return value of
            // 0 means it succeeded.
            QCOMPARE(::mkfifo(QFile::encodeName(ziel).constData(), 0600), 0);
        }
        // anhang is appended, so the same object is also tried with "/" or "*" after its name.
        QCOMPARE(DateiExistiert(ziel + anhang), existiert);
    }

    void dateiExistiertLeererPfad()
    {
        QVERIFY(!DateiExistiert(QString()));
        // "/" is a folder, so it is false like any other folder.
        QVERIFY(!DateiExistiert(QStringLiteral("/")));
    }

    void dateiLoeschen_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("Datei") << QStringLiteral("datei");
        QTest::newRow("schreibgeschützte Datei") << QStringLiteral("schreibgeschützt");
        QTest::newRow("versteckte Datei") << QStringLiteral("versteckt");
        // Deleting a file that does not exist also returns true, and the final check holds in
        // every row.
        QTest::newRow("fehlende Datei") << QStringLiteral("nichts");
    }
    void dateiLoeschen()
    {
        QFETCH(QString, art);
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        // On Unix-like systems the leading dot makes the file hidden.
        const QString ziel = ordner.filePath(art == u"versteckt" ? QStringLiteral(".ziel") : QStringLiteral("ziel"));
        if (art != u"nichts") {
            QFile f(ziel);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // A read-only file is still expected to be deleted. On POSIX systems removing a folder
            // entry needs write access to the folder, not to the file.
            if (art == u"schreibgeschützt")
                QVERIFY(QFile::setPermissions(ziel, QFileDevice::ReadOwner));
            // Confirms the setup before deleting, so a failure here points at the setup and not at
            // DateiLöschen.
            QVERIFY(DateiExistiert(ziel));
        }
        QVERIFY(DateiLöschen(ziel));
        QVERIFY(!QFileInfo::exists(ziel));
    }

    void dateiLoeschenVerweisLaesstZiel()
    {
        // Gelöscht wird der Verweis; das Ziel behält Inhalt und Schreibschutz.
        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("ziel"));
        const QString verweis = ordner.filePath(QStringLiteral("verweis"));
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QFile::setPermissions(ziel, QFileDevice::ReadOwner));
        // verweis is a symbolic link to the read-only file.
        QVERIFY(QFile::link(ziel, verweis));
        QVERIFY(DateiLöschen(verweis));
        QVERIFY(!QFileInfo(verweis).isSymLink());
        QVERIFY(QFileInfo::exists(ziel));
        // The target's write bit must still be cleared, so nothing DateiLöschen does to remove the
        // link may change the target's permissions.
        QCOMPARE(QFile::permissions(ziel) & QFileDevice::WriteOwner, QFileDevice::Permissions());
    }

    void dateiLoeschenScheitert()
    {
        // Als root lässt sich auch in einem schreibgeschützten Ordner löschen:
        // die Prüfung läuft als gewöhnlicher Benutzer.
        const auto prüfung = [] {
            // Inside the lambda a failing QVERIFY only returns from the lambda; the outcome is
            // judged through the result of OhneRoot.
            QVERIFY(::geteuid() != 0);
            QTemporaryDir ordner;
            const QString unterordner = ordner.filePath(QStringLiteral("fest"));
            QVERIFY(QDir().mkdir(unterordner));
            const QString ziel = unterordner + QStringLiteral("/ziel");
            QFile f(ziel);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // The folder keeps read and execute access but loses write access, so a non-root user
            // cannot remove the entry inside it.
            QVERIFY(QFile::setPermissions(unterordner, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            const bool gelöscht = DateiLöschen(ziel);
            // Write access is restored before any QVERIFY can leave the lambda early, so
            // QTemporaryDir can still remove the folder tree afterwards.
            QFile::setPermissions(
                unterordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QVERIFY(!gelöscht);
            QVERIFY(QFileInfo::exists(ziel));
        };
        // The lambda is handed to OhneRoot, and the test fails with the given message when
        // OhneRoot returns false.
        QVERIFY2(OhneRoot(prüfung), "ohne die Rechte von root");
    }

    void dateiGroesse()
    {
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        const QString klein = ordner.filePath(QStringLiteral("klein"));
        QFile f(klein);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("12345");
        f.close();
        QCOMPARE(DateiGröße(klein), qint64(5));

        // Über 4 GiB: als Datei mit Loch, ohne den Platz zu belegen.
        const QString groß = ordner.filePath(QStringLiteral("groß"));
        QFile g(groß);
        QVERIFY(g.open(QIODevice::WriteOnly));
        // Resizing to 5 << 30 bytes, 5368709120, extends the file without writing data. A size cut
        // to 32 bits would read 1073741824, so the comparison below catches such a cut.
        QVERIFY(g.resize(qint64(5) << 30));
        g.close();
        QCOMPARE(DateiGröße(groß), qint64(5) << 30);

        // A missing file, a folder and an empty path all report size 0.
        QCOMPARE(DateiGröße(ordner.filePath(QStringLiteral("fehlt"))), qint64(0));
        QCOMPARE(DateiGröße(ordner.path()), qint64(0));
        QCOMPARE(DateiGröße(QString()), qint64(0));
    }

    // --- Listen und Vorlagen ---------------------------------------------

    void listeSortieren_data()
    {
        // erster and letzter are 1-based positions in the Feld. The texts are sorted without
        // regard to case, and the numbers at the same positions move with them.
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QList<int>>("nummern");
        QTest::addColumn<int>("erster");
        QTest::addColumn<int>("letzter");
        QTest::addColumn<QStringList>("sortiert");
        QTest::addColumn<QList<int>>("nummernSortiert");
        QTest::newRow("ohne Rücksicht auf Groß und klein") << QStringList{"b", "A", "c"} << QList<int>{1, 2, 3} << 1 << 3
                                                           << QStringList{"A", "b", "c"} << QList<int>{2, 1, 3};
        // Texts are compared by character code after uppercasing, and Ä lies above Z, so "äpfel"
        // sorts after "Zebra".
        QTest::newRow("Umlaute nach Z") << QStringList{"Zebra", "äpfel", "Apfel"} << QList<int>{1, 2, 3} << 1 << 3
                                        << QStringList{"Apfel", "Zebra", "äpfel"} << QList<int>{3, 1, 2};
        // ß stays ß when uppercased and its code lies above T, so it sorts last, while "s"
        // uppercases to S and comes first.
        QTest::newRow("ß nach Z") << QStringList{"ß", "T", "s"} << QList<int>{1, 2, 3} << 1 << 3
                                  << QStringList{"s", "T", "ß"} << QList<int>{3, 2, 1};
        QTest::newRow("nur ein Teilbereich") << QStringList{"d", "c", "b", "a"} << QList<int>{1, 2, 3, 4} << 2 << 3
                                             << QStringList{"d", "b", "c", "a"} << QList<int>{1, 3, 2, 4};
        // The range is clamped to the Feld, so -5 to 100 sorts all three entries.
        QTest::newRow("Bereich über die Felder hinaus") << QStringList{"c", "a", "b"} << QList<int>{1, 2, 3} << -5 << 100
                                                        << QStringList{"a", "b", "c"} << QList<int>{2, 3, 1};
        // With a shorter number Feld only the first two positions are sorted: "c","b" become
        // "b","c", and "a" stays at position 3.
        QTest::newRow("Nummernfeld kürzer") << QStringList{"c", "b", "a"} << QList<int>{1, 2} << 1 << 3
                                            << QStringList{"b", "c", "a"} << QList<int>{2, 1};
        // Equal keys do not keep their order: "a","A" are expected as "A","a", and any change to
        // the sort must produce the same order.
        QTest::newRow("gleiche Schlüssel werden getauscht") << QStringList{"a", "A"} << QList<int>{1, 2} << 1 << 2
                                                            << QStringList{"A", "a"} << QList<int>{2, 1};
        // erster after letzter leaves both Felder unchanged, as does the empty case.
        QTest::newRow("erster hinter letzter") << QStringList{"b", "a"} << QList<int>{1, 2} << 2 << 1
                                               << QStringList{"b", "a"} << QList<int>{1, 2};
        QTest::newRow("leer") << QStringList{} << QList<int>{} << 1 << 0 << QStringList{} << QList<int>{};
    }
    void listeSortieren()
    {
        QFETCH(QStringList, texte);
        QFETCH(QList<int>, nummern);
        QFETCH(int, erster);
        QFETCH(int, letzter);
        QFETCH(QStringList, sortiert);
        QFETCH(QList<int>, nummernSortiert);
        // Feld elements are addressed from 1 to obergrenze(), and anhängen adds at the end, as the
        // index checks in listeSortierenViele rely on.
        Feld<QString> t;
        for (const QString& s : texte)
            t.anhängen(s);
        Feld<qint16> n;
        for (int z : nummern)
            n.anhängen(qint16(z));
        ListeSortieren(t, n, erster, letzter);
        QCOMPARE(AlsListe(t), sortiert);
        QList<int> nAlsListe(n.begin(), n.end());
        QCOMPARE(nAlsListe, nummernSortiert);
    }

    // Strings of 0 to 3 characters drawn from eight letters give many duplicates and empty
    // strings. Because i never reaches 30000, i % 30000 equals i, so after sorting nummern[i] is
    // the original position of texte[i], and a qint16 can hold it.
    void listeSortierenViele()
    {
        // Viele Texte, auch viele gleiche: sortiert, und jede Nummer bleibt bei ihrem Text.
        QRandomGenerator zufall(4711);
        // Filled in a fixed order from a fixed seed, so a failure repeats with the same data.
        Feld<QString> texte;
        Feld<qint16> nummern;
        for (int i = 1; i <= 20000; ++i) {
            QString s;
            const int länge = int(zufall.bounded(4));
            // Each character is one of the eight in the literal: pairs of upper and lower case
            // plus umlauts, so case-insensitive ties are frequent.
            for (int k = 0; k < länge; ++k)
                s += QChar(u"aAbBäÄzZ"[zufall.bounded(8)]);
            texte.anhängen(s);
            nummern.anhängen(qint16(i % 30000));
        }
        // The unsorted copy, indexed from 1 like texte, lets each sorted text be traced back
        // through its number.
        const Feld<QString> vorher = texte;
        // Sorts the whole Feld, from position 1 to obergrenze().
        ListeSortieren(texte, nummern, 1, qint32(texte.obergrenze()));
        for (qsizetype i = 1; i <= texte.obergrenze(); ++i) {
            // Neighbours are compared by their uppercased form, which matches the ordering seen in
            // the listeSortieren rows.
            if (i > 1)
                QVERIFY(Großbuchstaben(texte[i - 1]) <= Großbuchstaben(texte[i]));
            // The number now at position i must point back to the same text in the unsorted copy,
            // so the swaps of texts and numbers stayed paired.
            QCOMPARE(texte[i], vorher[nummern[i]]);
        }

        // Schon sortierte Listen bleiben schnell und flach.
        Feld<QString> geordnet;
        Feld<qint16> nr;
        // The 30000 numbers from 100000 upward all have six digits, so text order equals numeric
        // order and the input is already sorted. The attached numbers wrap at 1000.
        for (int i = 0; i < 30000; ++i) {
            geordnet.anhängen(QString::number(100000 + i));
            nr.anhängen(qint16(i % 1000));
        }
        ListeSortieren(geordnet, nr, 1, qint32(geordnet.obergrenze()));
        // Only the first and last entries are checked; since the input was already in order, both
        // must stay in place.
        QCOMPARE(geordnet[1], QStringLiteral("100000"));
        QCOMPARE(geordnet[30000], QStringLiteral("129999"));
    }

    void dateinamenFormatieren_data()
    {
        // Placeholders are names between a pair of '%', and leser supplies the value for a name
        // and entry number. With eintrag 0 or below every placeholder is removed without asking
        // leser.
        QTest::addColumn<QString>("vorlage");
        QTest::addColumn<int>("eintrag");
        QTest::addColumn<QString>("ergebnis");
        // Both placeholders are filled with the values the reader returns for entry 1.
        QTest::newRow("Interpret - Titel") << QStringLiteral("%Interpret% - %Titel%") << 1 << QStringLiteral("Queen - Bohemian Rhapsody");
        QTest::newRow("Eintrag 0 entfernt die Platzhalter") << QStringLiteral("%Interpret% - %Titel%.mp3") << 0 << QStringLiteral(" - .mp3");
        QTest::newRow("negativer Eintrag") << QStringLiteral("a%Titel%b") << -1 << QStringLiteral("ab");
        // A single '%' without a partner is left as it is.
        QTest::newRow("einzelnes Prozentzeichen bleibt") << QStringLiteral("100 % Queen") << 1 << QStringLiteral("100 % Queen");
        // A name for which leser returns nullopt is replaced by nothing.
        QTest::newRow("unbekanntes Feld wird leer") << QStringLiteral("%Unbekannt%x") << 1 << QStringLiteral("x");
        QTest::newRow("leeres Feld") << QStringLiteral("[%Leer%]") << 1 << QStringLiteral("[]");
        // An inserted value is not expanded again, so the value "%Titel%" appears literally.
        QTest::newRow("Platzhalter im Wert bleibt wörtlich") << QStringLiteral("%Böse% - %Interpret%") << 1 << QStringLiteral("%Titel% - Queen");
        // The '%' in the value "50%" does not pair with the '%' of the next placeholder, so
        // %Titel% is still found; pairs are formed in the template only.
        QTest::newRow("Prozent im Wert paart sich nicht") << QStringLiteral("%Prozent% und %Titel%") << 1 << QStringLiteral("50% und Bohemian Rhapsody");
        // The reader's lookup is case-sensitive and would give nullopt for "TITEL", yet %TITEL%
        // receives the title. A name that matches an earlier one without regard to case therefore
        // reuses that earlier value.
        QTest::newRow("andere Schreibung nimmt den ersten Wert") << QStringLiteral("%Titel%/%TITEL%") << 1 << QStringLiteral("Bohemian Rhapsody/Bohemian Rhapsody");
        // "%%" is an empty name and is removed; in the next row a trailing unpaired '%' after a
        // placeholder stays.
        QTest::newRow("leerer Name") << QStringLiteral("a%%b") << 1 << QStringLiteral("ab");
        QTest::newRow("ungerade Anzahl") << QStringLiteral("%Titel%%") << 1 << QStringLiteral("Bohemian Rhapsody%");
        QTest::newRow("leere Vorlage") << QString() << 1 << QString();
    }
    void dateinamenFormatieren()
    {
        QFETCH(QString, vorlage);
        QFETCH(int, eintrag);
        QFETCH(QString, ergebnis);
        int gefragt = 0;
        // Counts calls, so rows with eintrag 0 or below can show that leser is never called; only
        // entry 1 has values.
        const FeldLeser leser = [&](const QString& name, qint32 nr) -> std::optional<QString> {
            ++gefragt;
            if (nr != 1)
                return std::nullopt;
            // Built on the first call and shared by all later rows.
            static const QHash<QString, QString> felder{
                {QStringLiteral("Interpret"), QStringLiteral("Queen")},
                {QStringLiteral("Titel"), QStringLiteral("Bohemian Rhapsody")},
                {QStringLiteral("Böse"), QStringLiteral("%Titel%")},
                {QStringLiteral("Prozent"), QStringLiteral("50%")},
                {QStringLiteral("Leer"), QString()},
            };
            const auto it = felder.constFind(name);
            return it == felder.constEnd() ? std::nullopt : std::optional<QString>(*it);
        };
        QCOMPARE(DateinamenFormatieren(vorlage, eintrag, leser), ergebnis);
        if (eintrag <= 0)
            QCOMPARE(gefragt, 0);
    }

    // The reader calls DateinamenFormatieren again for the name Benutzerdefiniert, with a template
    // naming that same column. This would recurse without end unless the inner call is stopped.
    void dateinamenFormatierenSelbstbezug()
    {
        // Die benutzerdefinierte Spalte wird aus einer Vorlage gefüllt, die sie selbst nennt.
        int gefragt = 0;
        // Declared before it is assigned, so the lambda can capture leser itself by reference and
        // pass it to the nested call.
        FeldLeser leser;
        leser = [&](const QString& name, qint32 nr) -> std::optional<QString> {
            ++gefragt;
            if (name == u"Benutzerdefiniert")
                return DateinamenFormatieren(QStringLiteral("%Benutzerdefiniert%!"), nr, leser);
            return QStringLiteral("x");
        };
        const QString ergebnis = DateinamenFormatieren(QStringLiteral("%Benutzerdefiniert%"), 1, leser);
        // At most five reader calls, a result starting with '!', and no '%' left all show that the
        // nested placeholder is replaced by nothing instead of being expanded again. The call that
        // follows these checks must expand placeholders normally, which fails if the guard against
        // self-reference stayed set.
        QVERIFY(gefragt <= 5);
        QVERIFY(ergebnis.startsWith(u'!'));
        QVERIFY(!ergebnis.contains(u'%'));

        // Danach ist die Sperre wieder frei.
        QCOMPARE(DateinamenFormatieren(QStringLiteral("%a%-%b%"), 1, leser), QStringLiteral("x-x"));
    }

    void dateinamenFormatierenFehler()
    {
        const FeldLeser wirft = [](const QString&, qint32) -> std::optional<QString> { throw std::runtime_error("kaputt"); };
        // When leser throws, the whole result is an empty string, and the exception does not leave
        // DateinamenFormatieren.
        QCOMPARE(DateinamenFormatieren(QStringLiteral("a %Titel% b"), 1, wirft), QString());
        // An empty FeldLeser acts like a reader that knows no field, so the placeholder disappears
        // and both spaces remain.
        QCOMPARE(DateinamenFormatieren(QStringLiteral("a %Titel% b"), 1, FeldLeser()), QStringLiteral("a  b"));
        // Die Sperre ist nach der Ausnahme wieder frei.
        const FeldLeser leser = [](const QString&, qint32) -> std::optional<QString> { return QStringLiteral("T"); };
        // Shows that the guard is released after the exception as well.
        QCOMPARE(DateinamenFormatieren(QStringLiteral("%Titel%"), 1, leser), QStringLiteral("T"));
    }
};

// QTEST_GUILESS_MAIN supplies main() with a QCoreApplication. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_Hilfen)
#include "tst_Hilfen.moc"
