// Das Format der Indexdatei: Kopfzeile, Kodierung, Zeilenumbrüche in Werten
// und die Zeilen mit Längenliste für Einträge und Ereignisse.
#include "common/Konstanten.h"
#include "index/Indexdatei.h"
#include "common/Hilfen.h"
#include "support/EintragGlieder.h"
#include "support/Indexzeilen.h"
#include "support/TestUmgebung.h"

#include <QStringDecoder>
#include <QtTest>

// Registering IndexEintrag and EreignisEintrag with the meta-type system lets QTest::addColumn and
// QFETCH carry whole entries as row values in the data tables below.
Q_DECLARE_METATYPE(IndexEintrag)
Q_DECLARE_METATYPE(EreignisEintrag)

namespace {

// Turns text into the decimal numbers of its UTF-16 units, joined by spaces, so a failed
// comparison shows invisible units such as CR, LF or the line-break separator. Example: "a\r"
// gives "97 13".
QString Code(const QString& text)
{
    QStringList codes;
    // Iterating a QString visits UTF-16 units, so a character outside the BMP shows up as two
    // numbers.
    for (QChar c : text)
        codes << QString::number(c.unicode());
    return codes.join(QLatin1Char(' '));
}

// Jedes Glied als "Name=Wert": so zeigt ein Fehlschlag, welches Glied abweicht.
QStringList Glieder(const IndexEintrag& e)
{
    return EintragGlieder(e, Code);
}


// Was ein Eintrag nach dem Lesen einer Zeile ist: die Startwerte des Laders.
// Die Summe der Längen einer geschriebenen Zeile gleicht der Zahl der Zeichen
// hinter "|": dann trennt auch ein Leser, der nichts demaskiert, jedes Feld richtig.
void LängenPassen(const QString& zeile)
{
    // The first '|' ends the length list; any later '|' belongs to a value. The list itself holds
    // only digits and slashes.
    const qsizetype strich = zeile.indexOf(u'|');
    // Start just after the key's ':', which works for both "#TAG:" and "#TERMIN:".
    const qsizetype start = zeile.indexOf(u':') + 1;
    qint64 summe = 0;
    // Empty pieces between two slashes give toLongLong 0, so they add nothing. Example:
    // "#TAG:2//3|/aAbc" sums 2+0+3 = 5, the five characters of "/aAbc".
    for (const QString& länge : zeile.mid(start, strich - start).split(u'/'))
        summe += länge.toLongLong();
    // Lengths count characters, not UTF-16 units (see the emoji row in tagZeileLesen), so the text
    // after '|' is measured with ZeichenAnzahl rather than size().
    QCOMPARE(summe, qint64(ZeichenAnzahl(QStringView(zeile).mid(strich + 1))));
}

// Every reader test starts from this empty entry, so members a line does not set keep values that
// can be compared.
IndexEintrag Start()
{
    return TestKonstanten().LeererEintrag;
}

// Ein Eintrag, dessen gespeicherte Glieder alle gesetzt sind; die übrigen
// bleiben bei den Startwerten, damit er nach Schreiben und Lesen gleich ist.
IndexEintrag VollerEintrag()
{
    IndexEintrag e = Start();
    e.Tag_ID3v1_Titel = QStringLiteral("Über den Wolken");
    // '|' and '/' inside values check that the lengths, not the separator characters, split the
    // fields.
    e.Tag_ID3v1_Interpret = QStringLiteral("Reinhard M|ey");
    e.Tag_ID3v1_Album = QStringLiteral("Album/Live");
    e.Tag_ID3v1_Jahr = QStringLiteral("1974");
    e.Tag_ID3v1_Kommentar = QStringLiteral("gut/besser|am besten");
    e.Tag_ID3v1_Track = QStringLiteral("3");
    // The genre is held as one character whose code is the genre number, as the "Genre 128" row
    // shows.
    e.Tag_ID3v1_Genre = QString(QChar(17));
    // 5,000,000,123 is larger than 2^32, so the size must survive as a 64-bit number.
    e.Datei_Grösse = 5'000'000'123;
    e.Datei_Wechselmedium = QStringLiteral("CD ÄÖÜ 1a2b3c4d");
    e.Datei_HinzugefügtAm = QStringLiteral("01.02.2003");
    e.Datei_Typ = 1;
    // 2,000,000,000 is just below the signed 32-bit maximum of 2,147,483,647.
    e.Datei_AngefordertAnzahl = 2'000'000'000;
    e.Datei_AngefordertGespieltAm = QStringLiteral("02.03.2003 04:05:06");
    // A note with CR LF exercises the masking, because CR LF would otherwise end the line in the
    // file.
    e.Datei_BenutzerDaten = QStringLiteral("Notiz|mit/Zeichen\r\nzweite Zeile");
    e.Datei_Qualität = 9;
    e.Header_Bitrate = 192;
    e.Header_Frequenz = 44100;
    e.Header_Dauer = 245;
    e.Header_VBR = true;
    e.Header_Mode = QStringLiteral("Joint Stereo");
    // A negative count checks that the minus sign is written and read back.
    e.Header_Frames = -1;
    // Index 0 of TAG_Gelesen is the ID3v1 state and index 1 the ID3v2 state, as the reader rows
    // below show.
    e.TAG_Gelesen = { 1, 1, 0 };
    e.Tag_ID3v2_Version = QStringLiteral("2.3.0");
    e.Tag_ID3v2_TAGGröße = 4096;
    e.Tag_ID3v2_PCNT = QStringLiteral("3");
    e.Tag_ID3v2_TRCK = QStringLiteral("3/12");
    e.Tag_ID3v2_TENC = QStringLiteral("enc");
    e.Tag_ID3v2_WXXX = QStringLiteral("http://example.org/a|b");
    e.Tag_ID3v2_TCOP = QStringLiteral("(c) 1974");
    e.Tag_ID3v2_TOPE = QStringLiteral("orig");
    e.Tag_ID3v2_TCOM = QStringLiteral("Komponist ß");
    e.Tag_ID3v2_TCON = QStringLiteral("Liedermacher");
    e.Tag_ID3v2_COMM = QStringLiteral("Kommentar v2");
    e.Tag_ID3v2_TYER = QStringLiteral("1974");
    e.Tag_ID3v2_TALB = QStringLiteral("Album/Live");
    e.Tag_ID3v2_TPE1 = QStringLiteral("Reinhard Mey");
    // A character outside the BMP makes the character count differ from the UTF-16 length.
    e.Tag_ID3v2_TIT2 = QStringLiteral("Über den Wolken 🎵");
    e.Tag_ID3v2_TLAN = QStringLiteral("deu");
    e.Tag_ID3v2_TLEN = QStringLiteral("245000");
    e.Tag_ID3v2_TMED = QStringLiteral("CD");
    e.Tag_ID3v2_TPUB = QStringLiteral("Verlag");
    e.Tag_ID3v2_TSSE = QStringLiteral("LAME");
    // The rating is held as a single character, like the genre; the "€" row reads 128 back from
    // one.
    e.Tag_ID3v2_Qualität = 196;
    return e;
}

} // namespace

// Each *_data slot fills a table, and QtTest runs the slot of the same name once per row.
class tst_Indexdatei : public QObject {
    Q_OBJECT

private slots:
    // --- Kopfzeile -----------------------------------------------------------

    void kopfzeile_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("neuereNummer"); // leer = kein Hinweis
        // The version is the number after "kx" minus 100: kx102 gives 2, kx101 gives 1, kx100
        // gives 0.
        QTest::newRow("aktuell") << "#TAG:kx102" << 2 << "";
        QTest::newRow("kx101 mit Rest, klein geschrieben") << "#tag:KX101 irgendwas" << 1 << "";
        QTest::newRow("neue leere Datei") << "#TAG:kx100" << 0 << "";
        // A number above 102 still reads as version 2, but sets neueresFormat and reports its
        // number.
        QTest::newRow("kx103 gibt den Hinweis") << "#TAG:kx103" << 2 << "103";
        QTest::newRow("kx205 nennt 205") << "#TAG:kx205" << 2 << "205";
        QTest::newRow("kx099 sortiert vor 102") << "#TAG:kx099" << 2 << "";
        // A suffix that is not a number gives no notice. "kx2" does give one, and since it is not
        // a three-digit number, the whole "kx2" is reported.
        QTest::newRow("kxABC ist keine Zahl") << "#TAG:kxABC" << 2 << "";
        QTest::newRow("kx2 sortiert als Text nach 102") << "#TAG:kx2" << 2 << "kx2";
        // Version -1 means the line is no header at all.
        QTest::newRow("kein Kopf: ein Pfad") << "C:/Musik/a.mp3" << -1 << "";
        QTest::newRow("leere erste Zeile") << "" << -1 << "";
        // An entry line also starts with "#TAG:", but a length list followed by '|' is not a
        // header.
        QTest::newRow("Eintragszeile ist kein Kopf") << "#TAG:3//|abc" << -1 << "";
    }
    void kopfzeile()
    {
        QFETCH(QString, zeile);
        QFETCH(int, version);
        QFETCH(QString, neuereNummer);
        const IndexKopf kopf = IndexKopfPrüfen(zeile);
        QCOMPARE(kopf.version, version);
        // An empty expected number in the table stands for "no notice", so the flag and the text
        // are checked to agree.
        QCOMPARE(kopf.neueresFormat, !neuereNummer.isEmpty());
        QCOMPARE(kopf.formatNummer, neuereNummer);
    }

    // --- Kodierung -------------------------------------------------------------

    void utf8Erkennen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("nur ASCII") << QByteArray("#TAG:kx102\r\nabcdefghijklmnop") << true;
        QTest::newRow("Umlaut in UTF-8") << QByteArray("M\xC3\xBCller") << true;
        QTest::newRow("Vierbyte-Zeichen") << QByteArray("x\xF0\x9F\x8E\xB5y") << true;
        QTest::newRow("Umlaut in Windows-1252") << QByteArray("M\xFCller") << false;
        QTest::newRow("Euro in Windows-1252 am Ende") << QByteArray("123456789\x80") << false;
        QTest::newRow("abgeschnittene Folge am Ende") << QByteArray("abc\xC3") << false;
        // The last three rows are byte sequences that are well formed in shape but not allowed in
        // UTF-8: an overlong form, an encoded surrogate and a code point beyond U+10FFFF.
        QTest::newRow("überlange Form") << QByteArray("\xC0\x80") << false;
        QTest::newRow("Ersatzzeichen") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("jenseits von Unicode") << QByteArray("\xF4\x90\x80\x80") << false;
        // No bytes count as UTF-8.
        QTest::newRow("leer") << QByteArray() << true;
        QTest::newRow("Byte-Reihenfolge-Marke vorn") << QByteArray("\xEF\xBB\xBF#TAG:kx102") << true;
        // These rows put the first non-ASCII byte after runs of eight or sixteen ASCII bytes, so a
        // byte past such a run must still be judged.
        QTest::newRow("Umlaut hinter acht ASCII-Bytes") << QByteArray("abcdefghij\xC3\xA4k") << true;
        QTest::newRow("Fremdbyte hinter acht ASCII-Bytes") << QByteArray("abcdefghij\xE4k") << false;
        QTest::newRow("Umlaute zwischen langen ASCII-Stücken")
            << QByteArray("/home/anna/Musik/M\xC3\xBCller - Lieder aus der Gro\xC3\x9F" "stadt/01 - Ende.mp3") << true;
        QTest::newRow("Fremdbyte hinter sechzehn ASCII-Bytes") << QByteArray("/home/anna/Musik/M\xFCller/Lied.mp3") << false;
    }
    void utf8Erkennen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QCOMPARE(IstUtf8(bytes), utf8);
    }

    // Prüfen und Dekodieren in einem Durchgang geben, was Prüfen und danach ein
    // Dekodierer (UTF-8 mit Marke) bzw. Windows-1252 gäben, auch in einem Puffer,
    // der vorher Längeres hielt.
    void zeileDekodieren_data() { utf8Erkennen_data(); }
    void zeileDekodieren()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        // ConvertInitialBom turns a leading byte-order mark into U+FEFF instead of dropping it.
        // Stateless keeps nothing between calls, so the expected text keeps the mark.
        QStringDecoder dekodierer(QStringDecoder::Utf8,
                                  QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QString erwartet = utf8 ? QString(dekodierer(bytes)) : Windows1252ZuText(bytes);
        // The target already holds longer text, so any leftover characters would show up if
        // ZeileDekodieren did not replace the whole content.
        QString ziel = QStringLiteral("ein längerer Text aus einer vorigen Zeile, ganz ohne Bezug");
        ZeileDekodieren(bytes, ziel);
        QCOMPARE(ziel, erwartet);
    }

    void windows1252()
    {
        const QByteArray bytes("\x80\xE4\xF6\xFC\xDF\x9F\x81\x8A", 8);
        // 0x81 has no Windows-1252 character and is expected to come through as U+0081, while the
        // other bytes map to their Windows-1252 characters.
        QCOMPARE(Windows1252ZuText(bytes), QString::fromUtf16(u"€äöüßŸ\u0081Š"));
        // Rückwärts: die Bytes, die Genre und Bewertung meinen.
        QCOMPARE(ZeichenByte(U'€'), std::optional<quint8>(0x80));
        // Both the euro sign and U+0080 give byte 0x80, which is why an old rating stored as "€"
        // reads as 128.
        QCOMPARE(ZeichenByte(U'\u0080'), std::optional<quint8>(0x80));
        QCOMPARE(ZeichenByte(U'ÿ'), std::optional<quint8>(0xFF));
        // U+0100 has no single byte, so the result is empty rather than a truncated code.
        QCOMPARE(ZeichenByte(U'Ā'), std::optional<quint8>());
    }

    // --- Zeilenumbrüche in Werten ------------------------------------------------

    void zeilenumbruch_data()
    {
        QTest::addColumn<QString>("wert");
        // The rows put the separator next to CR and LF, to check that a separator already in the
        // value is not confused with one the masking inserts.
        const QChar z(ZeilenumbruchTrenner);
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb");
        QTest::newRow("zwei CR LF hintereinander") << QStringLiteral("\r\n\r\n");
        QTest::newRow("einzelnes CR und LF") << QStringLiteral("a\rb\nc");
        QTest::newRow("LF CR") << QStringLiteral("a\n\rb");
        QTest::newRow("Trenner schon zwischen CR und LF") << QStringLiteral("a\r") + z + QStringLiteral("\nb");
        QTest::newRow("zwei Trenner zwischen CR und LF") << QStringLiteral("\r") + z + z + QStringLiteral("\n");
        QTest::newRow("Trenner ohne LF danach") << QStringLiteral("\r") + z + QStringLiteral("x");
        QTest::newRow("CR am Ende") << QStringLiteral("abc\r");
        QTest::newRow("CR und Trenner am Ende") << QStringLiteral("abc\r") + z;
        // A thousand line breaks in one value check that masking keeps working on long input.
        QTest::newRow("viele Zeilenumbrüche") << QStringLiteral("x\r\n").repeated(1000);
    }
    void zeilenumbruch()
    {
        QFETCH(QString, wert);
        QString zeile = wert;
        ZeileMaskieren(zeile);
        // The masked line must hold no CR LF, because CR LF ends a line in the file.
        QVERIFY(!zeile.contains(QStringLiteral("\r\n")));
        ZeileDemaskieren(zeile);
        // Comparing via Code makes a mismatch show unit numbers instead of invisible control
        // characters.
        QCOMPARE(Code(zeile), Code(wert));
        // Auch wenn der nächste Wert mit LF beginnt, entsteht kein CR LF.
        QString maskiert = WertMaskieren(wert);
        // Appending LF simulates a next value that starts with LF. A masked value ending in CR, as
        // in the "CR am Ende" row, would otherwise form CR LF across the boundary.
        QVERIFY(!(maskiert + u'\n').contains(QStringLiteral("\r\n")));
        WertDemaskieren(maskiert);
        QCOMPARE(Code(maskiert), Code(wert));
    }

    // --- Eintragszeilen lesen ----------------------------------------------------

    void tagZeileLesen_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<IndexEintrag>("erwartet");

        IndexEintrag e = Start();
        e.Tag_ID3v1_Interpret = "12";
        e.TAG_Gelesen[0] = 1;
        // Lengths 3,0,2: field 1, the path, takes "Abc", field 2 is skipped and field 3 takes "12"
        // as the ID3v1 artist. Keeping that value sets ID3v1 state 1.
        QTest::newRow("Feld mit Länge 0 wird nicht verarbeitet") << "#TAG:3/0/2|Abc12" << "Abc" << e;

        e = Start();
        e.Tag_ID3v1_Interpret = "xyz";
        e.TAG_Gelesen[0] = 1;
        // Length 5 takes "a|b|c" whole, so the '|' characters stay part of the path.
        QTest::newRow("| im Wert ist Text") << "#TAG:5//3|a|b|cxyz" << "a|b|c" << e;

        e = Start();
        e.Tag_ID3v1_Interpret = "12";
        e.TAG_Gelesen[0] = 1;
        // "x" and "-4" count like an empty length, so field 3 still takes "12". The key is also
        // accepted in lower case.
        QTest::newRow("Länge x zählt 0") << "#TAG:3/x/2|Abc12" << "Abc" << e;
        QTest::newRow("negative Länge zählt 0") << "#TAG:3/-4/2|Abc12" << "Abc" << e;
        QTest::newRow("Schlüssel klein geschrieben") << "#tag:3//2|Abc12" << "Abc" << e;

        e = Start();
        // Without '|' there is no value text, so even the path stays empty.
        QTest::newRow("ohne | keine Felder") << "#TAG:3//2Abc12" << "" << e;
        QTest::newRow("leere Längenliste") << "#TAG:|Abc" << "" << e;

        e = Start();
        e.Tag_ID3v1_Interpret = "x";
        e.TAG_Gelesen[0] = 1;
        // Field 3 asks for 9 characters, but only "x" is left, and that is what it takes.
        QTest::newRow("kurz abgeschnittener Wert nimmt, was da ist") << "#TAG:3//9|Abcx" << "Abc" << e;

        // Der ID3v1-Zustand folgt dem, was behalten wird: sonst schriebe das
        // Speichern nichts, und der nächste Ladevorgang sähe kein Tag mehr.
        e = Start();
        // Field 3 would start past the end of the line, so nothing is set and the ID3v1 state
        // stays at its start value.
        QTest::newRow("Wert hinter dem Zeilenende setzt keinen Zustand") << "#TAG:3//2|Abc" << "Abc" << e;
        // Lengths 6,0,0,0,1 give field 5, the genre, the text "x". It is no number, so neither
        // genre nor state change.
        QTest::newRow("Genre x setzt keinen Zustand") << "#TAG:6////1|/a.mp3x" << "/a.mp3" << e;

        e = Start();
        e.Tag_ID3v1_Genre = QString(QChar(255));
        // Genre 255 is stored as a character, but on its own it does not count as a read tag.
        QTest::newRow("Genre 255 allein: Zustand bleibt 2") << TagZeile("p", { { 5, "255" } }) << "p" << e;

        e = Start();
        e.Tag_ID3v1_Genre = QString(QChar(128));
        e.TAG_Gelesen[0] = 1;
        QTest::newRow("Genre 128") << TagZeile("p", { { 5, "128" } }) << "p" << e;

        e = Start();
        // 300 does not fit in one byte: the genre stays empty and no state is set.
        QTest::newRow("Genre 300: leer, kein Zustand") << TagZeile("p", { { 5, "300" } }) << "p" << e;
        // The expected entry is reused for the next row, now with genre 255.
        e.Tag_ID3v1_Genre = QString(QChar(255));
        // "255,0" is read as a German decimal, 255.0, and so behaves like 255.
        QTest::newRow("Genre 255,0 wie 255") << TagZeile("p", { { 5, "255,0" } }) << "p" << e;

        e = Start();
        e.Tag_ID3v1_Kommentar = QString::fromUtf16(StandardKommentar);
        QTest::newRow("Standardkommentar setzt keinen Zustand")
            << TagZeile("p", { { 4, e.Tag_ID3v1_Kommentar } }) << "p" << e;

        e = Start();
        // Values the field cannot take leave the start value: "abc" keeps the size at -1, and
        // 70000 keeps the type at 0.
        QTest::newRow("Größe abc bleibt -1, Typ 70000 bleibt 0")
            << TagZeile("p", { { 9, "abc" }, { 17, "70000" } }) << "p" << e;

        e = Start();
        // Twenty digits exceed the qint64 maximum of 9,223,372,036,854,775,807, so the size stays
        // unchanged.
        QTest::newRow("Größe jenseits von 64 Bit bleibt") << TagZeile("p", { { 9, "99999999999999999999" } }) << "p" << e;

        e = Start();
        e.Datei_Grösse = 1234;
        e.Header_Bitrate = 128;
        // "1.234" drops the thousands dot and gives 1234. "1,28e2" uses a decimal comma with an
        // exponent and gives 128.
        QTest::newRow("deutsche Zahlen: Tausenderpunkt, Komma gerundet") << TagZeile("p", { { 9, "1.234" }, { 11, "1,28e2" } }) << "p" << e;

        e = Start();
        e.Header_VBR = true;
        // Both -1 and 7 count as set. The next row flips the expected value because -2 does not.
        QTest::newRow("VBR -1 gesetzt") << TagZeile("p", { { 15, "-1" } }) << "p" << e;
        QTest::newRow("VBR 7 gesetzt") << TagZeile("p", { { 15, "7" } }) << "p" << e;
        e.Header_VBR = false;
        QTest::newRow("VBR -2 nicht gesetzt") << TagZeile("p", { { 15, "-2" } }) << "p" << e;

        e = Start();
        // 31 February is no valid date, so the field stays empty.
        QTest::newRow("ungültiges Datum bleibt leer") << TagZeile("p", { { 16, "31.02.2003" } }) << "p" << e;
        e.Datei_HinzugefügtAm = "1.2.2003";
        // A valid date in short form is kept as written, not rewritten to two-digit day and month.
        QTest::newRow("Datum in kurzer Form bleibt wie geschrieben") << TagZeile("p", { { 16, "1.2.2003" } }) << "p" << e;

        e = Start();
        e.Tag_ID3v2_COMM = "c";
        // The ID3v2 comment alone is kept but does not set the ID3v2 state. The tag size in the
        // next row does.
        QTest::newRow("COMM allein setzt keinen ID3v2-Zustand")
            << TagZeile("p", { { 29, "c" } }) << "p" << e;

        e = Start();
        e.TAG_Gelesen[1] = 1;
        e.Tag_ID3v2_TAGGröße = 10;
        QTest::newRow("TAG-Größe numerisch setzt den Zustand")
            << TagZeile("p", { { 36, "10" } }) << "p" << e;

        e = Start();
        // Field 41 is the rating. Two characters are not a single byte, so nothing is taken.
        QTest::newRow("Bewertung aus zwei Zeichen wird nicht genommen")
            << TagZeile("p", { { 41, "ab" } }) << "p" << e;
        e.TAG_Gelesen[1] = 1;
        // The expected entry keeps its ID3v2 state, and the next row adds rating 128 on top of it.
        QTest::newRow("Bewertung Nullbyte: 0 und Zustand 1")
            << TagZeile("p", { { 41, QString(QChar(0)) } }) << "p" << e;
        e.Tag_ID3v2_Qualität = 128;
        QTest::newRow("Bewertung € aus einer alten Datei ist 128")
            << TagZeile("p", { { 41, "€" } }) << "p" << e;

        e = Start();
        e.Tag_ID3v1_Titel = QString(40000, QLatin1Char('t'));
        e.TAG_Gelesen[0] = 1;
        // 40000 is above 32767, the largest signed 16-bit value, so field lengths must not be
        // limited to 16 bits.
        QTest::newRow("Feld länger als 32767 Zeichen")
            << TagZeile("p", { { 6, QString(40000, QLatin1Char('t')) } }) << "p" << e;

        e = Start();
        e.Tag_ID3v1_Interpret = "😀x";
        e.TAG_Gelesen[0] = 1;
        // The emoji is two UTF-16 units but one character. Length 2 takes "😀a" for the path and
        // "😀x" for field 3.
        QTest::newRow("Längen zählen Zeichen, nicht UTF-16-Einheiten") << "#TAG:2//2|😀a😀x" << "😀a" << e;

        e = Start();
        e.Datei_Qualität = 5;
        // Field 44 is read and dropped, while field 43, the file rating, is still taken.
        QTest::newRow("Felder über 43 werden gelesen und übergangen")
            << TagZeile("p", { { 43, "5" }, { 44, "xyz" } }) << "p" << e;
    }
    void tagZeileLesen()
    {
        QFETCH(QString, zeile);
        QFETCH(QString, pfad);
        QFETCH(IndexEintrag, erwartet);
        // The result must be the same whether strings go through a TextSammlung or not.
        for (bool mitSammlung : { false, true }) {
            TextSammlung sammlung;
            QString gelesenerPfad;
            IndexEintrag e = Start();
            TagZeileLesen(zeile, gelesenerPfad, e, mitSammlung ? &sammlung : nullptr);
            QCOMPARE(gelesenerPfad, pfad);
            QCOMPARE(Glieder(e), Glieder(erwartet));
        }
    }

    void feldgroessen()
    {
        Feld<qint64> längen;
        qsizetype strich = -7;
        // Start positions count from 1: 6 is the first character after "#TAG:". With no '|', every
        // length is 0 and the count stays at the prepared 43.
        DateiLadenFeldgrößenLesen(u"#TAG:3/x//5/", 6, 43, längen, strich);
        QCOMPARE(strich, qsizetype(-7)); // kein "|": bleibt
        QCOMPARE(längen.obergrenze(), qsizetype(43));
        QVERIFY(std::all_of(längen.begin(), längen.end(), [](qint64 l) { return l == 0; }));

        DateiLadenFeldgrößenLesen(u"#TERMIN:3/x//5/|abc", 9, 13, längen, strich);
        // Lengths 3, x, empty, 5, empty give 3,0,0,5,0. The '|' stands at 1-based position 16, the
        // 0-based index 15 plus one.
        QCOMPARE(strich, qsizetype(16));
        QCOMPARE(längen.obergrenze(), qsizetype(13));
        QCOMPARE(längen[1], 3);
        QCOMPARE(längen[2], 0);
        QCOMPARE(längen[3], 0);
        QCOMPARE(längen[4], 5);
        QCOMPARE(längen[5], 0);

        // Mehr Längen als vorbereitete Plätze: das Feld wächst.
        DateiLadenFeldgrößenLesen(u"#TAG:1/2/3|", 6, 2, längen, strich);
        // Three lengths with only two prepared places make the field grow to three.
        QCOMPARE(längen.obergrenze(), qsizetype(3));
        QCOMPARE(längen[3], 3);

        // Ein Start hinter dem Zeilenende schadet nicht.
        DateiLadenFeldgrößenLesen(u"#TAG:", 60, 43, längen, strich);
        // After the previous call left three places, the count is back to the 43 prepared, so
        // earlier sizes do not carry over.
        QCOMPARE(längen.obergrenze(), qsizetype(43));
    }

    // --- Eintragszeilen schreiben und wieder lesen --------------------------------

    void tagZeileRundweg_data()
    {
        QTest::addColumn<IndexEintrag>("eintrag");
        QTest::addColumn<int>("felder");

        // A full entry needs the long form of 43 fields.
        QTest::newRow("alle Felder, 43 Felder") << VollerEintrag() << 43;

        IndexEintrag e = VollerEintrag();
        // With the ID3v2 data, the note and the ratings removed, the writer uses the short form of
        // 20 fields.
        TagDatenLeeren(e, 2);
        e.Tag_ID3v2_Qualität = 0; // ein 20-Feld-Eintrag liest die Bewertung nicht
        e.Datei_BenutzerDaten.clear();
        e.Datei_Qualität = 0;
        e.Tag_ID3v2_TAGGröße = 0; // nicht gespeicherte Glieder kommen als Startwerte zurück
        e.Tag_ID3v2_Position = 0;
        QTest::newRow("ohne ID3v2, Notizen und Bewertung: 20 Felder") << e << 20;

        e = Start();
        QTest::newRow("leerer Eintrag: 20 Felder") << e << 20;

        e = Start();
        // A note made only of CR LF still needs the long form.
        e.Datei_BenutzerDaten = "\r\n";
        e.TAG_Gelesen[1] = 1;
        QTest::newRow("Notiz nur aus CR LF") << e << 43;

        // Tag-Größe und Bewertung bleiben ohne ID3v2-Tag leer: der Eintrag kommt
        // ohne Tag zurück, obwohl seine Zeile 43 Felder hat.
        e = Start();
        // A note ending in CR checks the masking of a trailing CR.
        e.Datei_BenutzerDaten = "Notiz\r";
        QTest::newRow("Notiz ohne ID3v2-Tag") << e << 43;
        e = Start();
        e.Datei_Qualität = 3;
        QTest::newRow("Bewertung ohne ID3v2-Tag") << e << 43;
        e.Datei_Qualität = -3;
        QTest::newRow("negative Bewertung") << e << 43;
        e = Start();
        e.Tag_ID3v2_COMM = "nur Kommentar"; // setzt beim Laden keinen Zustand
        QTest::newRow("ID3v2-Kommentar ohne Tag") << e << 43;

        e = VollerEintrag();
        e.Tag_ID3v2_Qualität = 128;
        e.Tag_ID3v1_Genre = QString(QChar(255));
        // Both the rating and the genre sit at values that need the full byte.
        QTest::newRow("Bewertung 128 und kein Genre") << e << 43;

        e = VollerEintrag();
        e.Tag_ID3v2_Qualität = 0;
        e.Datei_Qualität = 10;
        // The expected rating 0 is written as a NUL character, as the reader row "Bewertung
        // Nullbyte" expects.
        QTest::newRow("Bewertung 0 als Nullbyte") << e << 43;

        e = VollerEintrag();
        e.TAG_Gelesen[1] = 3;
        // State 3 is expected to come back as 1, see the mapping in tagZeileRundweg.
        QTest::newRow("ID3v2 von AutoTAG bleibt erhalten") << e << 43;
    }
    void tagZeileRundweg()
    {
        QFETCH(IndexEintrag, eintrag);
        QFETCH(int, felder);
        // The path holds '|', '/' and an umlaut, so only the lengths can split it from the
        // following values.
        const QString pfad = QStringLiteral("/home/anna/Musik/Mey|Reinhard/01 - Über/den Wolken.mp3");
        QString zeile;
        TagZeileSchreiben(zeile, pfad, eintrag);
        QVERIFY(!zeile.contains(QStringLiteral("\r\n")));
        QVERIFY(zeile.startsWith(QStringLiteral("#TAG:")));
        // The number of slashes before the first '|' is one less than the number of fields: 43
        // fields give 42 slashes.
        QCOMPARE(zeile.left(zeile.indexOf(u'|')).count(u'/'), felder - 1);
        LängenPassen(zeile);

        QString gelesenerPfad;
        IndexEintrag gelesen = Start();
        TagZeileLesen(zeile, gelesenerPfad, gelesen);
        QCOMPARE(gelesenerPfad, pfad);
        IndexEintrag erwartet = eintrag;
        // The file only records that an ID3v2 tag was read, so state 3 reads back as 1.
        if (erwartet.TAG_Gelesen[1] == 3)
            erwartet.TAG_Gelesen[1] = 1;
        QCOMPARE(Glieder(gelesen), Glieder(erwartet));
    }

    // Die Zeile gleich als UTF-8 gibt genau die Bytes der Zeile als Text, in
    // UTF-8 kodiert, und hängt an, was schon im Puffer steht.
    void tagZeileUtf8_data()
    {
        // Every round-trip row is reused, plus rows aimed at the UTF-8 path.
        tagZeileRundweg_data();
        IndexEintrag e = Start();
        // A lone high surrogate ends one value and a lone low surrogate starts the next.
        e.Tag_ID3v1_Album = QStringLiteral("a") + QChar(0xD83D);
        e.Tag_ID3v1_Interpret = QString(QChar(0xDE00)) + QStringLiteral("b");
        e.Tag_ID3v1_Titel = QStringLiteral("\U0001F3B5 Ünter € \u20AC\r");
        e.Tag_ID3v1_Genre = QString(QChar(0x20AC));
        e.TAG_Gelesen[0] = 1;
        // The zero-width space between CR and LF keeps them from forming a pair.
        e.Datei_BenutzerDaten = QStringLiteral("x\r\u200B\ny\r");
        QTest::newRow("halbe Ersatzzeichen, Vierbyte-Zeichen, CR") << e << 43;
        // Lange Werte: Ersatzzeichen und CR an jeder Stelle eines Achterblocks.
        for (int stelle = 0; stelle < 9; ++stelle) {
            e = Start();
            QString titel = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
            titel.insert(stelle + 8, QChar(0xDBFF));
            e.Tag_ID3v1_Titel = titel;
            e.TAG_Gelesen[0] = 1;
            QString titel2 = QStringLiteral("ABCDEFGHIJKLMNOP\u00E4QRS\U0001F3B5TUVWXYZabcdefgh");
            titel2.insert(stelle, QStringLiteral("\r\n"));
            e.Tag_ID3v2_TIT2 = titel2;
            e.TAG_Gelesen[1] = 1;
            QTest::newRow(qPrintable(QStringLiteral("lange Werte, Stelle %1").arg(stelle))) << e << 43;
        }
    }
    void tagZeileUtf8()
    {
        QFETCH(IndexEintrag, eintrag);
        const QString pfad = QStringLiteral("/home/anna/Musik/Mey|Reinhard/01 - Über/den Wolken.mp3");
        QString zeile;
        TagZeileSchreiben(zeile, pfad, eintrag);
        // The text is written first and then converted, and this is compared with writing straight
        // into bytes. The "vorher" prefix must survive, which shows that both ways append.
        QByteArray erwartet("vorher\r\n");
        Utf8Anhängen(erwartet, zeile);
        QByteArray ist("vorher\r\n");
        TagZeileSchreiben(ist, pfad, eintrag);
        QCOMPARE(ist, erwartet);
    }

    void halbeZeichenVerschiebenNichts()
    {
        // Zwei halbe Ersatzzeichen an der Grenze zweier Werte dürfen in der Datei
        // nicht zu einem Zeichen werden: jedes wird U+FFFD.
        IndexEintrag e = Start();
        e.Tag_ID3v1_Album = QStringLiteral("a") + QChar(0xD83D);
        e.Tag_ID3v1_Interpret = QString(QChar(0xDE00)) + QStringLiteral("b");
        e.Tag_ID3v1_Titel = QStringLiteral("Titel");
        e.TAG_Gelesen[0] = 1;
        QString zeile;
        TagZeileSchreiben(zeile, u"/p", e);
        // Über UTF-8, wie in der Datei.
        const QString gelesenerText = QString::fromUtf8(zeile.toUtf8());
        QString pfad;
        IndexEintrag gelesen = Start();
        TagZeileLesen(gelesenerText, pfad, gelesen);
        // Each half becomes U+FFFD on its own, and the title after them is untouched, so the field
        // lengths still line up.
        QCOMPARE(gelesen.Tag_ID3v1_Album, QStringLiteral("a\uFFFD"));
        QCOMPARE(gelesen.Tag_ID3v1_Interpret, QStringLiteral("\uFFFDb"));
        QCOMPARE(gelesen.Tag_ID3v1_Titel, QStringLiteral("Titel"));
    }

    void tagZeileGeschrieben()
    {
        // Die Bytes, wie der Schreiber sie legt: Längen leer für leere Werte, Zahlen immer.
        IndexEintrag e = Start();
        e.Tag_ID3v1_Interpret = "Abc";
        e.TAG_Gelesen[0] = 1;
        e.Datei_Grösse = 12;
        QString zeile;
        TagZeileSchreiben(zeile, u"/a", e);
        // "/a" is 2, Abc is 3 in field 3 and "12" is 2 in field 9. Fields 11–15, 17 and 19 are
        // numbers written as "0" with length 1; the other fields are empty. That is the 20-field
        // form.
        QCOMPARE(zeile, QStringLiteral("#TAG:2//3//////2//1/1/1/1/1//1//1/|/aAbc120000000"));
    }

    // --- Ereigniszeilen ------------------------------------------------------------

    void terminZeileLesen_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<EreignisEintrag>("erwartet");

        EreignisEintrag t;
        // Field 5, the done mark, is "2". Only "1" or a date are taken, as the later rows show.
        QTest::newRow("Erledigt 2 wird nicht genommen") << "#TERMIN:////1|2" << t;
        // Field 8, the repeat unit, takes "d" but not the two letters "mo".
        QTest::newRow("Wiederkehrend mo wird nicht genommen") << "#TERMIN:///////2|mo" << t;
        t.strBeschreibung = "x";
        // Field 1 takes "x", but 70000 in field 3 does not fit in 16 bits, so the notify value
        // stays at its default.
        QTest::newRow("Benachrichtigen 70000 passt nicht in 16 Bit") << "#TERMIN:1//5|x70000" << t;
        t = EreignisEintrag {};
        QTest::newRow("Zeit kein Datum") << "#TERMIN:///3|abc" << t;
        // Without '|', nothing is read, not even the description.
        QTest::newRow("ohne | ein leeres Ereignis") << "#TERMIN:3/1abcd" << t;

        t = EreignisEintrag {};
        t.strZeitBenachrichtigenErledigt = "1";
        QTest::newRow("Erledigt 1") << "#TERMIN:////1|1" << t;
        t.strZeitBenachrichtigenErledigt = "01.01.2004 10:00:00";
        QTest::newRow("Erledigt als Datum") << "#TERMIN:////19|01.01.2004 10:00:00" << t;

        t = EreignisEintrag {};
        t.strWiederkehrend = "d";
        t.intWiederkehrend = -3;
        t.intBenachrichtingenDauer = 30;
        // Fields 1–7 are empty, then "d" is the unit, "-3" the interval and "30" the duration.
        QTest::newRow("Einheit, Intervall, Dauer") << "#TERMIN:///////1/2/2|d-330" << t;
    }
    void terminZeileLesen()
    {
        QFETCH(QString, zeile);
        QFETCH(EreignisEintrag, erwartet);
        EreignisEintrag t;
        TerminZeileLesen(zeile, t);
        // The whole event is compared with its operator ==.
        QVERIFY(t == erwartet);
    }

    void terminZeileRundweg()
    {
        EreignisEintrag t;
        // The '|', '/' and CR LF in the values check separators and masking for event lines too.
        t.strBeschreibung = "Konzert | Köln/Deutz";
        t.strKategorie = "Termin";
        t.intBenachrichtigen = 1;
        t.strZeit = "24.12.2003 20:00:00";
        t.strZeitBenachrichtigen = "24.12.2003 18:00:00";
        t.strZeitBenachrichtigenErledigt = "1";
        t.strEingerichtetAm = "01.12.2003 09:30:00";
        t.strWiederkehrend = "y";
        t.intWiederkehrend = 2;
        t.intBenachrichtingenDauer = -1;
        t.strMeldungstext = "Erste Zeile\r\nZweite Zeile";
        t.strStartenAnwendung = "/usr/bin/ö|pen";
        QString zeile;
        TerminZeileSchreiben(zeile, t);
        QVERIFY(!zeile.contains(QStringLiteral("\r\n")));
        // In der Datei steht die Erledigt-Marke (Feld 5) vor der nächsten Erinnerung.
        QVERIFY(zeile.contains(QStringLiteral("Termin124.12.2003 20:00:00124.12.2003 18:00:00")));
        LängenPassen(zeile);
        EreignisEintrag gelesen;
        TerminZeileLesen(zeile, gelesen);
        // Reading the written line gives back every field of the event.
        QVERIFY(gelesen == t);
    }

    // --- Werte ------------------------------------------------------------------------

    void datum_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("datum");
        QTest::newRow("Datum") << "24.12.2003" << true;
        QTest::newRow("Datum mit Zeit") << "24.12.2003 23:59:59" << true;
        // February 29 is valid only in a leap year: 2004 passes, 2003 does not.
        QTest::newRow("29.02. im Schaltjahr") << "29.02.2004" << true;
        QTest::newRow("29.02. ohne Schaltjahr") << "29.02.2003" << false;
        QTest::newRow("Stunde 24") << "24.12.2003 24:00:00" << false;
        QTest::newRow("ohne Sekunden") << "24.12.2003 10:00" << true;
        QTest::newRow("Zahl") << "-12" << false;
        QTest::newRow("leer") << "" << false;
        QTest::newRow("Text") << "abc" << false;
    }
    void datum()
    {
        QFETCH(QString, text);
        QFETCH(bool, datum);
        QCOMPARE(IstDatum(text), datum);
    }

    void zahl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numerisch");
        QTest::addColumn<qint64>("wert");
        QTest::newRow("negativ") << "-12" << true << qint64(-12);
        QTest::newRow("größter 64-Bit-Wert") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
        // 1234.5 rounds half to even and gives 1234.
        QTest::newRow("deutsche Zahl, halb zur geraden") << "1.234,5" << true << qint64(1234);
        QTest::newRow("leer") << "" << false << qint64(0);
        QTest::newRow("nur Minus") << "-" << false << qint64(0);
        QTest::newRow("Text") << "12a" << false << qint64(0);
    }
    void zahl()
    {
        QFETCH(QString, text);
        QFETCH(bool, numerisch);
        QFETCH(qint64, wert);
        const FeldZahl z = FeldZahlLesen(text);
        QCOMPARE(z.numerisch, numerisch);
        // Rows without a value compare as 0 through value_or.
        QCOMPARE(z.wert.value_or(0), wert);
        // Jenseits von 64 Bit: eine Zahl, aber ohne Wert.
        QVERIFY(FeldZahlLesen(u"99999999999999999999").numerisch);
        // Twenty digits are numeric but exceed qint64, so the value is empty. This is what keeps
        // the size unchanged in the reader row.
        QVERIFY(!FeldZahlLesen(u"99999999999999999999").wert);
    }

    void textSammlungTeilt()
    {
        TextSammlung s;
        const QString a = s.text(u"Rock");
        // The second text is built from two parts and so sits in a separate buffer. The collection
        // still hands back the stored one, so both share one buffer.
        const QString b = s.text(QStringLiteral("Ro") + QStringLiteral("ck"));
        QCOMPARE(b, QStringLiteral("Rock"));
        QCOMPARE(a.constData(), b.constData()); // ein Speicher für beide
        QVERIFY(s.text(u"").isEmpty());
    }
};

// QTEST_GUILESS_MAIN builds main() on QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(tst_Indexdatei)
#include "tst_Indexdatei.moc"
