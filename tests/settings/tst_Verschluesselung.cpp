// Die Text-Verwürfelung und der Kennwort-Hash der Sperre.
#include "common/Verschluesselung.h"

#include <QSet>
#include <QtTest>

// Every test uses the key taken from the library's UTF-16 constant, so changing that constant
// changes the expected symbols everywhere; alphabetHat62VerschiedeneSymbole pins its length at 8
// characters.
static const QString schlüssel = QString::fromUtf16(VerschlüsselungsSchlüsselText);

// Das Symbol an Stelle 1..62 des Alphabets: das zweite Symbol des Zeichens mit Code stelle - 1.
static QChar Symbol(int stelle)
{
    // This works because a character's second symbol does not vary between calls.
    // kleineCodesSindZufaellig shows that for a space only the first symbol changes, while the
    // second stays Symbol(33), a space being code 32. Symbol(1) therefore encrypts code 0.
    return TextVerschlüsseln(QString(QChar(char16_t(stelle - 1))), schlüssel).at(1);
}

class tst_Verschluesselung : public QObject {
    Q_OBJECT

private slots:
    // Each row gives an input and what decryption must return. Characters outside Windows-1252
    // come back as one '?' per code point, so the emoji, which is two UTF-16 units, still becomes
    // a single '?'.
    void hinUndZurueck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zurück");
        QTest::newRow("Buchstaben") << QStringLiteral("Geheim") << QStringLiteral("Geheim");
        QTest::newRow("Ziffern, Leerzeichen, Satzzeichen") << QStringLiteral("12 34!?") << QStringLiteral("12 34!?");
        QTest::newRow("Umlaute und Zeichen aus 0x80..0x9F") << QStringLiteral("Äöüß€‰Ÿ") << QStringLiteral("Äöüß€‰Ÿ");
        QTest::newRow("Nullzeichen") << QString(QChar(0)) + QStringLiteral("a")
                                     << QString(QChar(0)) + QStringLiteral("a");
        QTest::newRow("Zeichen außerhalb von Windows-1252") << QStringLiteral("a中😀") << QStringLiteral("a??");
        QString alle;
        for (int code = 0; code < 256; ++code)
            alle += QChar(char16_t(code));
        // Die Zeichen 0x80..0x9F gelten als ihre Windows-1252-Bedeutung; die fünf
        // unbelegten bleiben, was sie sind.
        QString alleZurück = alle;
        // Thirty-two characters for 0x80..0x9F in order. The five unassigned positions keep their
        // own code, and replace() swaps exactly this block of 32.
        const QString oben = QStringLiteral("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ");
        alleZurück.replace(0x80, 32, oben);
        // Both input and expected result are the mapped text, so each of the 256 codes passes
        // once, either as itself or as its Windows-1252 character.
        QTest::newRow("alle Codes 0..255, 0x80..0x9F als Windows-1252") << alleZurück << alleZurück;
    }
    void hinUndZurueck()
    {
        QFETCH(QString, text);
        QFETCH(QString, zurück);
        const QString verwürfelt = TextVerschlüsseln(text, schlüssel);
        // Each code point gives two symbols. "Geheim" gives 12 symbols and "a中😀" gives 6, because
        // toUcs4 counts the surrogate pair once.
        QCOMPARE(verwürfelt.size(), 2 * text.toUcs4().size());
        // Every symbol must be an ASCII letter or digit, which are the 62 symbols of the alphabet.
        for (const QChar z : verwürfelt)
            QVERIFY2(z.unicode() < 128 && z.isLetterOrNumber(), qPrintable(verwürfelt));
        QCOMPARE(TextEntschlüsseln(verwürfelt, schlüssel), zurück);
    }

    // These inputs must decrypt to an empty string rather than to partial text.
    void ergibtLeerenText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        const QString gültig = TextVerschlüsseln(QStringLiteral("Geheim"), schlüssel);
        QTest::newRow("leerer Text") << QString() << schlüssel;
        QTest::newRow("anderer Schlüssel") << gültig << QStringLiteral("gd8RHJjn");
        QTest::newRow("leerer Schlüssel") << gültig << QString();
        QTest::newRow("Schlüssel mit Zusatz") << gültig << schlüssel + QLatin1Char(' ');
        // Symbols come in pairs, so cutting off the last one leaves an odd count.
        QTest::newRow("ungerade Länge") << gültig.left(gültig.size() - 1) << schlüssel;
        // Replaces the symbol at index 10 with '-', which no pair can contain.
        QTest::newRow("Symbol außerhalb des Alphabets")
            << gültig.left(10) + QStringLiteral("-") + gültig.mid(11) << schlüssel;
        QTest::newRow("Umlaut als Symbol") << QStringLiteral("ä") + QString(Symbol(1)) << schlüssel;
        QTest::newRow("erstes Symbol an Stelle 15") << QString(Symbol(15)) + Symbol(1) << schlüssel;
        QTest::newRow("erstes Symbol an Stelle 62") << QString(Symbol(62)) + Symbol(62) << schlüssel;
        // A valid text followed by one pair that shares its first symbol with the 255 pair of
        // hoechsterCodeIst255 but uses the next second symbol. The whole result must be empty;
        // dropping just that pair is not enough.
        QTest::newRow("Stelle 14 mit Code 256") << gültig + Symbol(14) + Symbol(9) << schlüssel;
    }
    void ergibtLeerenText()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(TextEntschlüsseln(text, key), QString());
        // Encryption must also give empty text for a wrong, empty or extended key and for empty
        // input. With the real key these strings are ordinary text, so nothing is asserted for
        // them.
        if (key != schlüssel || text.isEmpty())
            QCOMPARE(TextVerschlüsseln(text, key), QString());
    }

    void hoechsterCodeIst255()
    {
        // The pair of alphabet positions 14 and 8 is the highest code that still decodes.
        QCOMPARE(TextEntschlüsseln(QString(Symbol(14)) + Symbol(8), schlüssel), QStringLiteral("ÿ"));
    }

    void kleineCodesSindZufaellig()
    {
        // Ab Code 62 (alle Buchstaben) immer dasselbe Paar, darunter eines von zehn.
        QSet<QString> buchstabe;
        QSet<QChar> erstesSymbol;
        // The test relies on 300 calls producing each of the ten possible first symbols for a
        // space at least once. The second symbol and the decrypted text never vary.
        for (int i = 0; i < 300; ++i) {
            buchstabe.insert(TextVerschlüsseln(QStringLiteral("A"), schlüssel));
            const QString leer = TextVerschlüsseln(QStringLiteral(" "), schlüssel);
            erstesSymbol.insert(leer[0]);
            QCOMPARE(leer[1], Symbol(33));
            QCOMPARE(TextEntschlüsseln(leer, schlüssel), QStringLiteral(" "));
        }
        QCOMPARE(buchstabe.size(), 1);
        // The ten first symbols are exactly alphabet positions 1 to 10.
        QCOMPARE(erstesSymbol.size(), 10);
        for (int stelle = 1; stelle <= 10; ++stelle)
            QVERIFY(erstesSymbol.contains(Symbol(stelle)));
    }

    void alphabetHat62VerschiedeneSymbole()
    {
        QSet<QChar> symbole;
        for (int stelle = 1; stelle <= 62; ++stelle)
            symbole.insert(Symbol(stelle));
        QCOMPARE(symbole.size(), 62);
        QCOMPARE(schlüssel.size(), 8);
    }

    void pbkdf2_data()
    {
        QTest::addColumn<QByteArray>("kennwort");
        QTest::addColumn<QByteArray>("salz");
        QTest::addColumn<int>("iterationen");
        QTest::addColumn<QByteArray>("erwartet");
        // The requested length comes from the expected bytes: 64, 32 and 40. The last exceeds one
        // 32-byte SHA-256 block, so a second block is derived and cut to 8 bytes.
        QTest::newRow("RFC 7914, 1 Iteration, 64 Byte")
            << QByteArray("passwd") << QByteArray("salt") << 1
            << QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                   "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
        QTest::newRow("4096 Iterationen")
            << QByteArray("password") << QByteArray("salt") << 4096
            << QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        QTest::newRow("40 Byte, zwei Blöcke")
            << QByteArray("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
            << QByteArray::fromHex("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
    }
    void pbkdf2()
    {
        QFETCH(QByteArray, kennwort);
        QFETCH(QByteArray, salz);
        QFETCH(int, iterationen);
        QFETCH(QByteArray, erwartet);
        // Compared as hex so that a failure prints readable values.
        QCOMPARE(Pbkdf2HmacSha256(kennwort, salz, iterationen, int(erwartet.size())).toHex(), erwartet.toHex());
    }

    void kennwortHash()
    {
        const QString hash = KennwortHashBilden(QStringLiteral("Geheim 1ä"), 1000);
        // The stored form is the method, then the iteration count, then further '$'-separated
        // parts. The plain password must not appear in it.
        QVERIFY2(hash.startsWith(QStringLiteral("pbkdf2-sha256$1000$")), qPrintable(hash));
        QVERIFY(!hash.contains(QStringLiteral("Geheim")));
        QVERIFY(KennwortHashGültig(hash));
        QVERIFY(KennwortHashPrüfen(hash, QStringLiteral("Geheim 1ä")));
        // Checking is exact: a change of case, a trailing space, a instead of ä, and the empty
        // password all fail.
        for (const QString& falsch :
            { QStringLiteral("geheim 1ä"), QStringLiteral("Geheim 1ä "), QStringLiteral("Geheim 1a"), QString() })
            QVERIFY2(!KennwortHashPrüfen(hash, falsch), qPrintable(falsch));
        // Jedes Mal ein neues Salz: derselbe Text, ein anderer Hash.
        QVERIFY(KennwortHashBilden(QStringLiteral("Geheim 1ä"), 1000) != hash);
        // An empty password gives an empty hash, not a hash of empty input.
        QCOMPARE(KennwortHashBilden(QString()), QString());
    }

    void kennwortHashMitStandardIterationen()
    {
        const QString hash = KennwortHashBilden(QStringLiteral("x"));
        QVERIFY(hash.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(KennwortIterationen)));
        QVERIFY(KennwortHashPrüfen(hash, QStringLiteral("x")));
    }

    void ungueltigeHashes_data()
    {
        QTest::addColumn<QString>("gespeichert");
        const QString gültig = KennwortHashBilden(QStringLiteral("Geheim"), 1000);
        // The valid hash splits into four parts at '$'. mit replaces one part by index and joins
        // the parts again, so each row breaks exactly one thing.
        const QStringList teile = gültig.split(QLatin1Char('$'));
        const auto mit = [&](int i, const QString& neu) {
            QStringList t = teile;
            t[i] = neu;
            return t.join(QLatin1Char('$'));
        };
        QTest::newRow("leer") << QString();
        QTest::newRow("Kennwort im Klartext") << QStringLiteral("Geheim");
        QTest::newRow("verwürfeltes Kennwort") << TextVerschlüsseln(QStringLiteral("Geheim"), schlüssel);
        QTest::newRow("anderes Verfahren") << mit(0, QStringLiteral("pbkdf2-sha1"));
        // 1000 iterations pass, as the valid hash shows, while 999 fail.
        QTest::newRow("zu wenige Iterationen") << mit(1, QStringLiteral("999"));
        QTest::newRow("zu viele Iterationen") << mit(1, QStringLiteral("10000001"));
        QTest::newRow("Iterationen keine Zahl") << mit(1, QStringLiteral("viele"));
        QTest::newRow("Salz kein Base64") << mit(2, QStringLiteral("!!!!"));
        // 31 bytes encoded in Base64, one byte short of a 32-byte SHA-256 result.
        QTest::newRow("Hash zu kurz") << mit(3, QString::fromLatin1(QByteArray(31, 'a').toBase64()));
        QTest::newRow("ein Teil fehlt") << teile.mid(0, 3).join(QLatin1Char('$'));
    }
    void ungueltigeHashes()
    {
        QFETCH(QString, gespeichert);
        // An invalid stored string matches no password, not even the empty one.
        QVERIFY(!KennwortHashGültig(gespeichert));
        QVERIFY(!KennwortHashPrüfen(gespeichert, QStringLiteral("Geheim")));
        QVERIFY(!KennwortHashPrüfen(gespeichert, QString()));
    }
};

QTEST_GUILESS_MAIN(tst_Verschluesselung)
#include "tst_Verschluesselung.moc"
