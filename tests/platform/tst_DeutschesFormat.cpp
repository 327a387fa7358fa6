// Deutsche Zahlen- und Datumsformate, unabhängig vom Gebietsschema des Rechners.
#include "platform/DeutschesFormat.h"

#include <QLocale>
#include <QTimeZone>
#include <QtTest>

#include <cmath>
#include <limits>

class tst_DeutschesFormat : public QObject {
    Q_OBJECT

private slots:
    // With English as default locale, any formatting that fell back to QLocale would show a point
    // as decimal separator and make the rows below fail.
    void initTestCase()
    {
        // Ein englisches Standard-Gebietsschema darf nichts ändern.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void zahlText_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("stellen");
        QTest::addColumn<QString>("text");
        QTest::newRow("Dezimalkomma") << 12.5 << 1 << QStringLiteral("12,5");
        QTest::newRow("aufgefüllt") << 12.5 << 3 << QStringLiteral("12,500");
        QTest::newRow("keine Tausenderpunkte") << 1234567.891 << 2 << QStringLiteral("1234567,89");
        QTest::newRow("negativ") << -3.25 << 2 << QStringLiteral("-3,25");
        // Ties go to the even neighbour: 2.5 becomes 2, while 3.5 in the next row becomes 4.
        QTest::newRow("Hälfte zur geraden 2,5") << 2.5 << 0 << QStringLiteral("2");
        QTest::newRow("Hälfte zur geraden 3,5") << 3.5 << 0 << QStringLiteral("4");
        // 0.125 is exact in binary, so rounding to 2 places is a true tie and goes to the even
        // 0,12.
        QTest::newRow("Hälfte in der letzten Stelle") << 0.125 << 2 << QStringLiteral("0,12");
        // -0.001 rounds to zero; the result carries no minus sign.
        QTest::newRow("kleine negative Zahl wird 0 ohne Vorzeichen") << -0.001 << 2 << QStringLiteral("0,00");
        // 1000 requested places give "1,5" followed by 29 zeros, 30 decimals in all, so the number
        // of places is capped at 30.
        QTest::newRow("Stellen begrenzt") << 1.5 << 1000 << QStringLiteral("1,5") + QString(29, QLatin1Char('0'));
        // A place count of -1 selects the short form, with no trailing zeros.
        QTest::newRow("kurz: ganze Zahl") << 100.0 << -1 << QStringLiteral("100");
        QTest::newRow("kurz: Bruch") << -0.5 << -1 << QStringLiteral("-0,5");
        // 0.1 + 0.2 is 0.30000000000000004 in binary; rounded to 15 significant digits it reads
        // 0,3.
        QTest::newRow("kurz: 15 Stellen genügen") << 0.1 + 0.2 << -1 << QStringLiteral("0,3");
        // The exponent form uses a capital E, a sign and at least two digits: 1E+20, and 1E-05
        // below.
        QTest::newRow("kurz: groß mit Exponent") << 1e20 << -1 << QStringLiteral("1E+20");
        QTest::newRow("kurz: klein mit Exponent") << 1e-5 << -1 << QStringLiteral("1E-05");
    }
    void zahlText()
    {
        QFETCH(double, wert);
        QFETCH(int, stellen);
        QFETCH(QString, text);
        QCOMPARE(ZahlText(wert, stellen), text);
    }

    void zahlLesen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gültig");
        QTest::addColumn<double>("wert");
        QTest::newRow("ganze Zahl") << QStringLiteral("42") << true << 42.0;
        QTest::newRow("negativ") << QStringLiteral("-3") << true << -3.0;
        QTest::newRow("mit Plus") << QStringLiteral("+7") << true << 7.0;
        QTest::newRow("Dezimalkomma") << QStringLiteral("12,5") << true << 12.5;
        // A point is read as a thousands separator and a comma as the decimal separator.
        QTest::newRow("Tausenderpunkt und Komma") << QStringLiteral("1.234,5") << true << 1234.5;
        QTest::newRow("mehrere Tausenderpunkte") << QStringLiteral("-1.000.000") << true << -1e6;
        // Because a point always separates thousands, "12.5" reads as 125; the group size is not
        // checked.
        QTest::newRow("englischer Punkt ist Tausendertrenner") << QStringLiteral("12.5") << true << 125.0;
        QTest::newRow("Komma vorn") << QStringLiteral(",5") << true << 0.5;
        QTest::newRow("Komma hinten") << QStringLiteral("5,") << true << 5.0;
        QTest::newRow("Exponent") << QStringLiteral("1,5E3") << true << 1500.0;
        QTest::newRow("negativer Exponent") << QStringLiteral("25e-1") << true << 2.5;
        QTest::newRow("Leerzeichen außen") << QStringLiteral("  8 ") << true << 8.0;
        QTest::newRow("leer") << QString() << false << 0.0;
        QTest::newRow("nur Leerzeichen") << QStringLiteral("   ") << false << 0.0;
        QTest::newRow("Wort") << QStringLiteral("abc") << false << 0.0;
        QTest::newRow("Zahl mit Wort") << QStringLiteral("12abc") << false << 0.0;
        QTest::newRow("zwei Kommas") << QStringLiteral("1,2,3") << false << 0.0;
        // A point must be followed by digits; "12." is rejected, as is a point after the comma
        // below.
        QTest::newRow("Punkt am Ende") << QStringLiteral("12.") << false << 0.0;
        QTest::newRow("zwei Punkte") << QStringLiteral("1..2") << false << 0.0;
        QTest::newRow("Punkt nach Komma") << QStringLiteral("1,234.5") << false << 0.0;
        QTest::newRow("nur Vorzeichen") << QStringLiteral("-") << false << 0.0;
        QTest::newRow("nur Komma") << QStringLiteral(",") << false << 0.0;
        QTest::newRow("doppeltes Vorzeichen") << QStringLiteral("--1") << false << 0.0;
        QTest::newRow("Exponent ohne Ziffern") << QStringLiteral("1e") << false << 0.0;
        QTest::newRow("Leerzeichen innen") << QStringLiteral("12 5") << false << 0.0;
        // A value beyond the double range is rejected rather than read as infinity.
        QTest::newRow("Überlauf") << QStringLiteral("1e400") << false << 0.0;
        // Only ASCII digits count; an Arabic-Indic three is rejected.
        QTest::newRow("arabische Ziffern") << QString::fromUtf8("\u0663") << false << 0.0;
    }
    void zahlLesen()
    {
        QFETCH(QString, text);
        QFETCH(bool, gültig);
        QFETCH(double, wert);
        const std::optional<double> zahl = ZahlLesen(text);
        QCOMPARE(zahl.has_value(), gültig);
        if (gültig)
            QCOMPARE(*zahl, wert);
    }

    void tausenderText_data()
    {
        QTest::addColumn<qint64>("anzahl");
        QTest::addColumn<QString>("text");
        // Zero gives an empty string, not "0".
        QTest::newRow("0 ist leer") << qint64(0) << QString();
        QTest::newRow("einstellig") << qint64(5) << QStringLiteral("5");
        QTest::newRow("dreistellig") << qint64(999) << QStringLiteral("999");
        QTest::newRow("tausend") << qint64(1000) << QStringLiteral("1.000");
        QTest::newRow("Millionen") << qint64(1234567) << QStringLiteral("1.234.567");
        QTest::newRow("über 32 Bit") << qint64(5368709120) << QStringLiteral("5.368.709.120");
        QTest::newRow("negativ") << qint64(-1234) << QStringLiteral("-1.234");
        QTest::newRow("größte Zahl") << std::numeric_limits<qint64>::max() << QStringLiteral("9.223.372.036.854.775.807");
        // The smallest qint64 is formatted without overflowing when its sign is taken off.
        QTest::newRow("kleinste Zahl") << std::numeric_limits<qint64>::min() << QStringLiteral("-9.223.372.036.854.775.808");
    }
    void tausenderText()
    {
        QFETCH(qint64, anzahl);
        QFETCH(QString, text);
        QCOMPARE(TausenderText(anzahl), text);
    }

    void geradeRunden_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<qint64>("ganz");
        QTest::newRow("0,5 → 0") << 0.5 << qint64(0);
        QTest::newRow("1,5 → 2") << 1.5 << qint64(2);
        QTest::newRow("2,5 → 2") << 2.5 << qint64(2);
        // Ties go to the even neighbour for negative values too: -0.5 gives 0 and -2.5 gives -2.
        QTest::newRow("-0,5 → 0") << -0.5 << qint64(0);
        QTest::newRow("-1,5 → -2") << -1.5 << qint64(-2);
        QTest::newRow("-2,5 → -2") << -2.5 << qint64(-2);
        QTest::newRow("knapp unter der Hälfte") << 2.4999999 << qint64(2);
        QTest::newRow("knapp über der Hälfte") << 2.5000001 << qint64(3);
        // Values that are not ties round to the nearest integer: -0.7 gives -1, -0.3 gives 0.
        QTest::newRow("negativ unter 1") << -0.7 << qint64(-1);
        QTest::newRow("negativ über -0,5") << -0.3 << qint64(0);
        // Out-of-range values are clamped to the qint64 limits, and NaN gives 0.
        QTest::newRow("zu groß wird begrenzt") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("zu klein wird begrenzt") << -1e300 << std::numeric_limits<qint64>::min();
        QTest::newRow("NaN wird 0") << std::nan("") << qint64(0);
    }
    void geradeRunden()
    {
        QFETCH(double, wert);
        QFETCH(qint64, ganz);
        QCOMPARE(GanzzahlRunden(wert), ganz);
        // The double result of GeradeRunden is compared only for finite values below 1e18, where
        // no clamping to the qint64 limits takes place.
        if (std::isfinite(wert) && std::fabs(wert) < 1e18)
            QCOMPARE(GeradeRunden(wert), double(ganz));
    }

    void datumZeitText_data()
    {
        QTest::addColumn<QDateTime>("zeit");
        QTest::addColumn<QString>("muster");
        QTest::addColumn<QString>("text");
        // Both times are local; the single-digit fields of the second one show the zero padding.
        const QDateTime weihnachten(QDate(2003, 12, 24), QTime(10, 0, 0));
        const QDateTime einstellig(QDate(2003, 2, 1), QTime(3, 4, 5));
        // Pattern letters: dd day, mm month, yyyy year, hh hour, nn minute, ss second; mm is the
        // month and nn the minute.
        QTest::newRow("Datum") << weihnachten << QStringLiteral("dd.mm.yyyy") << QStringLiteral("24.12.2003");
        QTest::newRow("Zeit") << weihnachten << QStringLiteral("hh:nn:ss") << QStringLiteral("10:00:00");
        QTest::newRow("Datum und Zeit") << weihnachten << QStringLiteral("dd.mm.yyyy hh:nn:ss") << QStringLiteral("24.12.2003 10:00:00");
        QTest::newRow("sortierbar") << weihnachten << QStringLiteral("yyyymmdd") << QStringLiteral("20031224");
        QTest::newRow("sortierbar mit Zeit") << einstellig << QStringLiteral("yyyymmddhhnnss") << QStringLiteral("20030201030405");
        QTest::newRow("führende Nullen") << einstellig << QStringLiteral("dd.mm.yyyy hh:nn:ss") << QStringLiteral("01.02.2003 03:04:05");
        QTest::newRow("zweistelliges Jahr") << einstellig << QStringLiteral("dd.mm.yy") << QStringLiteral("01.02.03");
        // Characters outside the pattern are copied as they are; single letters such as the m in
        // "Am" or the h in "Uhr" stay.
        QTest::newRow("andere Zeichen bleiben") << weihnachten << QStringLiteral("Am dd. um hh Uhr") << QStringLiteral("Am 24. um 10 Uhr");
        // The year is padded to four digits: 999 becomes 0999.
        QTest::newRow("Jahr unter 1000") << QDateTime(QDate(999, 1, 2), QTime(0, 0)) << QStringLiteral("dd.mm.yyyy") << QStringLiteral("02.01.0999");
        // An invalid time or an empty pattern gives an empty string.
        QTest::newRow("ungültige Zeit") << QDateTime() << QStringLiteral("dd.mm.yyyy") << QString();
        QTest::newRow("leeres Muster") << weihnachten << QString() << QString();
    }
    void datumZeitText()
    {
        QFETCH(QDateTime, zeit);
        QFETCH(QString, muster);
        QFETCH(QString, text);
        QCOMPARE(DatumZeitText(zeit, muster), text);
    }

    void datumZeitLesen_data()
    {
        QTest::addColumn<QString>("text");
        // The parsed time is printed with DatumZeitText for comparison; an empty column means the
        // text must be rejected.
        QTest::addColumn<QString>("gelesen");  // "dd.mm.yyyy hh:nn:ss"; leer = nicht lesbar
        QTest::newRow("Datum") << QStringLiteral("24.12.2003") << QStringLiteral("24.12.2003 00:00:00");
        QTest::newRow("Datum und Zeit") << QStringLiteral("24.12.2003 10:11:12") << QStringLiteral("24.12.2003 10:11:12");
        QTest::newRow("Zeit ohne Sekunden") << QStringLiteral("24.12.2003 10:11") << QStringLiteral("24.12.2003 10:11:00");
        QTest::newRow("einstellige Felder") << QStringLiteral("1.2.2003 3:04:05") << QStringLiteral("01.02.2003 03:04:05");
        QTest::newRow("zweistelliges Jahr 03") << QStringLiteral("24.12.03") << QStringLiteral("24.12.2003 00:00:00");
        // Two-digit years pivot at 30: 00 to 29 become 20xx, 30 to 99 become 19xx.
        QTest::newRow("zweistelliges Jahr 29") << QStringLiteral("01.01.29") << QStringLiteral("01.01.2029 00:00:00");
        QTest::newRow("zweistelliges Jahr 30") << QStringLiteral("01.01.30") << QStringLiteral("01.01.1930 00:00:00");
        // Slashes and hyphens work as date separators; year-first text such as 2003-12-24 is taken
        // as ISO order.
        QTest::newRow("Schrägstriche") << QStringLiteral("24/12/2003 10:00:00") << QStringLiteral("24.12.2003 10:00:00");
        QTest::newRow("Bindestriche") << QStringLiteral("24-12-2003") << QStringLiteral("24.12.2003 00:00:00");
        QTest::newRow("ISO") << QStringLiteral("2003-12-24") << QStringLiteral("24.12.2003 00:00:00");
        QTest::newRow("ISO mit Zeit") << QStringLiteral("2003-12-24 10:00:00") << QStringLiteral("24.12.2003 10:00:00");
        QTest::newRow("Leerzeichen außen und zwischen") << QStringLiteral(" 24.12.2003   10:00 ") << QStringLiteral("24.12.2003 10:00:00");
        QTest::newRow("Schalttag") << QStringLiteral("29.02.2004") << QStringLiteral("29.02.2004 00:00:00");
        QTest::newRow("Standarddatum") << QStringLiteral("01.01.1900 00:00:00") << QStringLiteral("01.01.1900 00:00:00");
        // Impossible dates are rejected, not rolled over into the next month.
        QTest::newRow("31. Februar") << QStringLiteral("31.02.2003") << QString();
        QTest::newRow("29.02. kein Schaltjahr") << QStringLiteral("29.02.2003") << QString();
        QTest::newRow("Monat 13") << QStringLiteral("24.13.2003") << QString();
        QTest::newRow("Tag 0") << QStringLiteral("00.12.2003") << QString();
        QTest::newRow("Stunde 24") << QStringLiteral("24.12.2003 24:00:00") << QString();
        QTest::newRow("Minute 60") << QStringLiteral("24.12.2003 10:60") << QString();
        QTest::newRow("Sekunde 60") << QStringLiteral("24.12.2003 10:00:60") << QString();
        QTest::newRow("Stunde ohne Minuten") << QStringLiteral("24.12.2003 10") << QString();
        // All date separators within one text must be the same.
        QTest::newRow("gemischte Trenner") << QStringLiteral("24.12/2003") << QString();
        QTest::newRow("einstelliges Jahr") << QStringLiteral("24.12.3") << QString();
        QTest::newRow("dreistelliges Jahr") << QStringLiteral("24.12.203") << QString();
        // Four-digit years below 100 are rejected.
        QTest::newRow("Jahr unter 100") << QStringLiteral("24.12.0099") << QString();
        // The ISO T between date and time is not accepted; only spaces separate them.
        QTest::newRow("ISO mit T") << QStringLiteral("2003-12-24T10:00:00") << QString();
        QTest::newRow("nur Uhrzeit") << QStringLiteral("10:00:00") << QString();
        QTest::newRow("Text dahinter") << QStringLiteral("24.12.2003x") << QString();
        QTest::newRow("Wort") << QStringLiteral("Weihnachten") << QString();
        QTest::newRow("leer") << QString() << QString();
    }
    void datumZeitLesen()
    {
        QFETCH(QString, text);
        QFETCH(QString, gelesen);
        const std::optional<QDateTime> zeit = DatumZeitLesen(text);
        // A result must exist exactly when a readable text is expected.
        QCOMPARE(zeit.has_value(), !gelesen.isEmpty());
        if (zeit) {
            // Parsed values are always local time.
            QCOMPARE(zeit->timeSpec(), Qt::LocalTime);
            QCOMPARE(DatumZeitText(*zeit, QStringLiteral("dd.mm.yyyy hh:nn:ss")), gelesen);
        }
    }

    void datumInDerSommerzeitLuecke()
    {
        // The gap tested below exists only in this zone, so other zones skip the test.
        if (QTimeZone::systemTimeZoneId() != "Europe/Berlin")
            QSKIP("braucht die Zeitzone Europe/Berlin");
        // Am 30.03.2003 sprang die Uhr von 2:00 auf 3:00.
        const std::optional<QDateTime> zeit = DatumZeitLesen(QStringLiteral("30.03.2003 02:30:00"));
        QVERIFY(zeit.has_value());
        QVERIFY(zeit->isValid());
        // 02:30 does not exist on that day; the result is shifted one hour forward to 03:30 rather
        // than becoming invalid.
        QCOMPARE(DatumZeitText(*zeit, QStringLiteral("dd.mm.yyyy hh:nn:ss")), QStringLiteral("30.03.2003 03:30:00"));
    }
};

// The formats need no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(tst_DeutschesFormat)
#include "tst_DeutschesFormat.moc"
