// Die Internet-Suche ohne Fenster: die Kodierung des Suchtextes, die
// Grammatik der Adressdatei, die Vorschläge und dass nur Web-Adressen
// geöffnet werden. Dazu: die mitgelieferte Adressdatei ist lesbar.
#include "cdonline/Internet.h"
#include "common/IndexEintrag.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QtTest>

namespace {

// Ends every line with CRLF, the last one too, so {"a", "b"} becomes "a\r\nb\r\n". The read tests
// build their address files with it.
QByteArray Datei(const QList<QByteArray>& zeilen)
{
    QByteArray b;
    for (const QByteArray& z : zeilen)
        b += z + "\r\n";
    return b;
}

// Copies the elements in the order Feld's iterators yield them into a QStringList, so that
// QCOMPARE can compare against a plain list literal and print both sides on failure.
QStringList Liste(const Feld<QString>& f)
{
    QStringList l;
    for (const QString& s : f)
        l << s;
    return l;
}

}  // namespace

class tst_Internet : public QObject {
    Q_OBJECT

private slots:
    // The rows pin down the encoding rule. Letters pass through unchanged. Digits, spaces, tabs,
    // punctuation and '%' each become '%' plus two uppercase hex digits of their Windows-1252
    // code, for example 'ß' gives %DF and '€' gives %80. A character the code page lacks becomes
    // %3F. A character outside the BMP also yields a single %3F, not one per UTF-16 unit.
    void format_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kodiert");
        QTest::newRow("leer") << "" << "";
        QTest::newRow("Schrägstrich und Leerzeichen") << "AC/DC Live" << "AC%2FDC%20Live";
        QTest::newRow("Umlaut in Windows-1252") << "Björk" << "Bj%F6rk";
        QTest::newRow("Ziffern und Tab") << "1\t2" << "%31%09%32";
        QTest::newRow("Euro hat Code 80") << "5€" << "%35%80";
        QTest::newRow("fehlt in der Codepage") << "Ωx" << "%3Fx";
        QTest::newRow("Zeichen außerhalb der BMP") << QString::fromUtf8("\xF0\x9F\x8E\xB5") << "%3F";
        QTest::newRow("ß und Prozent") << "Fuß%" << "Fu%DF%25";
    }
    void format()
    {
        QFETCH(QString, text);
        QFETCH(QString, kodiert);
        QCOMPARE(InternetFormat(text), kodiert);
    }

    // Every occurrence of the placeholder is replaced, whatever its case, with the encoded search
    // text. With an empty search text the placeholder vanishes and nothing takes its place.
    void adresse()
    {
        QCOMPARE(InternetAdresse("https://a.example/?q=%Suche%&t=%SUCHE%", "AC/DC"),
                 QStringLiteral("https://a.example/?q=AC%2FDC&t=AC%2FDC"));
        QCOMPARE(InternetAdresse("https://a.example/?q=%suche%", ""), QStringLiteral("https://a.example/?q="));
    }

    // The header is accepted despite its mixed case. Lines starting with an apostrophe and empty
    // lines are skipped, "#Name" opens an entry, and a later address in the same entry replaces
    // the earlier one ("eins-neu" wins over "eins"). A bare "#" makes an entry with an empty name.
    // Section names match without regard to case, so "[mehrinfos]" adds "Drei" to "[MehrInfos]".
    // The final byte is read as Windows-1252.
    void adressdateiLesen()
    {
        TestUmgebung t;
        const QString pfad = t.datei(QStringLiteral("Ineturl.dat"),
                                     Datei({"inetURLS110", "' Kommentar", "#vor jedem Abschnitt", "http://vorher",
                                            "[MehrInfos]", "http://ohne-eintrag", "#Eins", "https://eins/%Suche%", "",
                                            "' noch ein Kommentar", "https://eins-neu/%Suche%", "#", "https://leer",
                                            "[Einkaufen]", "#Laden", "https://laden/%Suche%", "[mehrinfos]", "#Drei",
                                            "https://drei/\xE4"}));
        Feld<QString> adressen, namen;
        QVERIFY(InternetSucheLaden(t.p, pfad, adressen, namen, QStringLiteral("[MehrInfos]")));
        QCOMPARE(Liste(namen), (QStringList{"Eins", "", "Drei"}));
        // Die Datei ist kein UTF-8: sie wird als Windows-1252 gelesen.
        QCOMPARE(Liste(adressen), (QStringList{"https://eins-neu/%Suche%", "https://leer", "https://drei/ä"}));
        QVERIFY(InternetSucheLaden(t.p, pfad, adressen, namen, QStringLiteral("[Einkaufen]")));
        QCOMPARE(Liste(namen), QStringList{"Laden"});
        QVERIFY(InternetSucheLaden(t.p, pfad, adressen, namen, QString()));
        QCOMPARE(namen.obergrenze(), 5);
        // Ohne gewählten Abschnitt gilt eine Adresse unter dem nächsten Kopf
        // noch für den letzten Eintrag davor.
        QCOMPARE(adressen[1], QStringLiteral("http://ohne-eintrag"));
        QVERIFY(!InternetSucheLaden(t.p, pfad, adressen, namen, QStringLiteral("[Sonstiges]")));
        QCOMPARE(Liste(adressen), QStringList{""});
        QVERIFY(t.ui.meldungen.isEmpty());
    }

    // Three loads fail but only two messages appear. A missing file and a wrong header, here with
    // a trailing space, are reported. An empty file fails without any message.
    void adressdateiFehler()
    {
        TestUmgebung t;
        Feld<QString> adressen, namen;
        const QString fehlt = t.pfad(QStringLiteral("Ineturl.dat"));
        QVERIFY(!InternetSucheLaden(t.p, fehlt, adressen, namen, QStringLiteral("[MehrInfos]")));
        const QString falsch = t.datei(QStringLiteral("falsch.dat"), Datei({"InetURLs110 ", "[MehrInfos]", "#A", "http://a"}));
        QVERIFY(!InternetSucheLaden(t.p, falsch, adressen, namen, QStringLiteral("[MehrInfos]")));
        const QString leer = t.datei(QStringLiteral("leer.dat"));
        QVERIFY(!InternetSucheLaden(t.p, leer, adressen, namen, QStringLiteral("[MehrInfos]")));
        const QString zweiter = QStringLiteral("\nDiese wird zur Anzeige der gewünschten Informationen benötigt. Bitte "
                                               "installieren Sie die Datei erneut.");
        QCOMPARE(t.ui.meldungsTexte(),
                 (QStringList{"Die Adressdatei '" + fehlt + "' kann nicht geladen werden, da diese nicht existiert."
                                  + zweiter,
                              "Die Adressdatei '" + falsch + "' kann nicht geladen werden, da das Format nicht korrekt ist."
                                  + zweiter}));
        QCOMPARE(t.ui.meldungen[0].symbol, MeldungsSymbol::Information);
    }

    // The index is sized for one entry and uses position 1. The suggestions are the ID3v1 artist,
    // then ID3v1 artist plus title, then ID3v2 TPE1 plus TALB.
    void vorschlaege()
    {
        TestUmgebung t;
        IndexFelderDimensionieren(t.p.index, 1, false);
        t.p.index.IndexAnzahl = 1;
        t.p.index.IndexPfade[1] = QStringLiteral("/musik/Abba SOS.mp3");
        IndexEintrag& e = t.p.index.IndexEintrag[1];
        e.TAG_Gelesen[0] = 1;
        e.Tag_ID3v1_Interpret = QStringLiteral("Abba");
        e.Tag_ID3v1_Titel = QStringLiteral("SOS");
        e.TAG_Gelesen[1] = 1;
        e.Tag_ID3v2_TPE1 = QStringLiteral("ABBA");
        e.Tag_ID3v2_TALB = QStringLiteral("Greatest Hits");
        QCOMPARE(InternetVorschläge(t.p, 1), (QStringList{"Abba", "Abba SOS", "ABBA Greatest Hits"}));
        // Ohne gelesene TAGs bleibt der Dateiname.
        e.TAG_Gelesen = {2, 0, 0};
        // The fallback is the file name without folder and extension. Position 2 lies beyond
        // IndexAnzahl and yields no suggestions at all.
        QCOMPARE(InternetVorschläge(t.p, 1), QStringList{"Abba SOS"});
        QVERIFY(InternetVorschläge(t.p, 2).isEmpty());

        // A null string is refused, while a whitespace-only string is accepted and stored trimmed
        // as an empty entry.
        QStringList l;
        QVERIFY(!ListeEintragHinzufügen(QString(), l));
        QVERIFY(ListeEintragHinzufügen(QStringLiteral("   "), l));
        QCOMPARE(l, QStringList{""});
    }

    void nurWebAdressen_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("geöffnet");
        QTest::newRow("https") << "https://de.wikipedia.org/w/index.php?search=Bj%F6rk" << true;
        QTest::newRow("http groß") << "HTTP://beispiel.example/x" << true;
        QTest::newRow("Datei") << "file:///etc/passwd" << false;
        QTest::newRow("lokaler Pfad") << "/usr/bin/xterm" << false;
        QTest::newRow("anderes Schema") << "javascript:alert(1)" << false;
        QTest::newRow("ohne Rechner") << "https:///pfad" << false;
    }
    // An accepted address reaches the shell exactly as given. A refused one opens nothing and
    // produces exactly one message.
    void nurWebAdressen()
    {
        QFETCH(QString, adresse);
        QFETCH(bool, geöffnet);
        TestUmgebung t;
        QCOMPARE(InternetAdresseÖffnen(t.p, adresse), geöffnet);
        QCOMPARE(t.shell.geöffnet, geöffnet ? QStringList{adresse} : QStringList());
        QCOMPARE(t.ui.meldungen.size(), geöffnet ? 0 : 1);
    }

    // Die mitgelieferte Datei: richtiges Format, jeder Dienst mit Namen und https-Adresse.
    void mitgelieferteAdressdatei()
    {
        // The shipped data file is found relative to the fixtures folder given by
        // TABULON_FIXTURES. Entries are checked from position 1 up to obergrenze() inclusive.
        TestUmgebung t;
        const QString pfad = QStringLiteral(TABULON_FIXTURES "/../../daten/Ineturl.dat");
        for (const char* abschnitt : {"[MehrInfos]", "[Einkaufen]"}) {
            Feld<QString> adressen, namen;
            QVERIFY(InternetSucheLaden(t.p, pfad, adressen, namen, QString::fromLatin1(abschnitt)));
            for (qsizetype i = 1; i <= namen.obergrenze(); ++i) {
                QVERIFY(!namen[i].isEmpty());
                QVERIFY2(adressen[i].startsWith(u"https://") && adressen[i].contains(u"%Suche%"),
                         qPrintable(adressen[i]));
            }
        }
        QVERIFY(t.ui.meldungen.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Internet)
#include "tst_Internet.moc"
