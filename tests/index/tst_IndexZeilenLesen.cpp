// Die Zeilen einer Indexdatei, Stück für Stück aus der offenen Datei gelesen:
// wird die Datei kürzer, nachdem das Laden ihre Größe nahm, ist das ein
// Lesefehler, und der Index behält seine Felder, statt einen halben Inhalt
// als geladen zu zeigen. Welche Zeilen das Laden übergeht (was in ihnen
// steht, schriebe kein Speichern wieder), sagen das Laden selbst und die
// Prüfung vor dem Ersetzen einer Datei gleich.
#include "index/IndexZeilenLesen.h"
#include "support/Indexzeilen.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace indexzeilen;

class tst_IndexZeilenLesen : public QObject {
    Q_OBJECT

private slots:
    void dateiWirdKuerzer_data()
    {
        QTest::addColumn<int>("wegBytes");
        QTest::addColumn<qsizetype>("blockBytes");
        QTest::newRow("letztes Zeilenende fehlt, ein Block") << 1 << (qsizetype(1) << 20);
        QTest::newRow("letztes Zeilenende fehlt, viele Blöcke") << 1 << qsizetype(64);
        QTest::newRow("mitten in einer Zeile") << 500 << qsizetype(64);
        QTest::newRow("nur der Kopf bleibt") << -1 << qsizetype(64);
    }
    void dateiWirdKuerzer()
    {
        QFETCH(int, wegBytes);
        QFETCH(qsizetype, blockBytes);
        QByteArray inhalt = "#TAG:kx102\r\n";
        const qsizetype körperAnfang = inhalt.size();
        for (int i = 1; i <= 60; ++i)
            inhalt += TagZeile(QStringLiteral("/m/%1.mp3").arg(i), { { 6, QStringLiteral("Titel %1").arg(i) } }).toUtf8()
                + "\r\n";

        TestUmgebung u;
        const QString pfad = u.datei("k.kdx", inhalt);
        const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        const qsizetype neu = wegBytes < 0 ? körperAnfang : inhalt.size() - wegBytes;
        QVERIFY(::truncate(QFile::encodeName(pfad).constData(), off_t(neu)) == 0);

        IndexOptionen optionen;
        EreignisZustand ereignisse;
        IndexDateiAnbindung a(optionen, ereignisse);
        a.ladeBlockBytes = blockBytes;
        IndexLadeZähler zähler;
        IndexLadenBeginnen(u.p.index, zähler);
        const qsizetype plätze = u.p.index.IndexEintrag.obergrenze();
        // Die Größe von vor dem Kürzen, wie sie beim Öffnen galt.
        ÜbergangeneZeilen übergangen;
        const int fehler
            = ZeilenLesen(u.p, a, IndexQuelle(fd, inhalt.size()), körperAnfang, true, zähler, false, übergangen);
        ::close(fd);
        QVERIFY(fehler != 0);
        QCOMPARE(zähler.anzahl, 0);
        QCOMPARE(u.p.index.IndexEintrag.obergrenze(), plätze);
        QCOMPARE(u.p.index.IndexPfade.obergrenze(), plätze);
        for (qsizetype i = 1; i <= plätze; ++i)
            QVERIFY(u.p.index.IndexPfade[i].isEmpty());
    }

    // Eine Zeile zwischen zwei Einträgen (sie ist Zeile 3 der Datei): ob das
    // Laden sie übergeht. Leerzeilen und Werte, die ein bekanntes Feld nicht
    // nimmt, lässt das Format fallen; was keinem Schlüssel und keinem Feld
    // gehört, ginge verloren.
    void uebergangeneZeilen_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<bool>("ganz");
        const QByteArray vieleFelder = "#TAG:1" + QByteArray(42, '/') + "/1|xy";
        QTest::newRow("Leerzeile") << QByteArray() << true;
        QTest::newRow("nur Leerraum") << QByteArray(" \t\v\f \r ") << true;
        QTest::newRow("Notiz von Hand") << QByteArray("Meine Notiz: Zeile zwei wichtig") << false;
        QTest::newRow("Strich ohne Schlüssel") << QByteArray("nicht|genug") << false;
        QTest::newRow("Steuerzeichen") << QByteArray("\x01\x02\x7f") << false;
        QTest::newRow("drei Striche") << QByteArray("|||") << false;
        QTest::newRow("zweite Kopfzeile") << QByteArray("#TAG:kx102") << false;
        QTest::newRow("unbekannte Option") << QByteArray("#OPT:FARBE=1") << false;
        QTest::newRow("Option mit unbrauchbarem Wert") << QByteArray("#OPT:SPALTEN_GITTER=10") << true;
        QTest::newRow("Sync-Ordner ohne drei Teile") << QByteArray("#OPT:SYNC=/musik") << true;
        QTest::newRow("Eintrag ohne Längenliste") << QByteArray("#TAG:abc") << false;
        QTest::newRow("Eintrag ohne alles") << QByteArray("#tag:") << true;
        QTest::newRow("Zeichen hinter dem letzten Feld") << QByteArray("#TAG:3|abcdef") << false;
        QTest::newRow("Wert kürzer als seine Länge") << QByteArray("#TAG:9|abc") << true;
        QTest::newRow("Länge mit Buchstaben") << QByteArray("#TAG:3/x/2|Abc12") << true;
        QTest::newRow("Zeichen außerhalb der BMP") << QByteArray("#TAG:1/1|\xF0\x9F\x8E\xB8" "a") << true;
        QTest::newRow("Feld 44") << vieleFelder << false;
        QTest::newRow("Feld 44 ohne Zeichen") << QByteArray("#TAG:1" + QByteArray(42, '/') + "/1|x") << true;
        QTest::newRow("Ereignis mit Feld 13") << QByteArray("#TERMIN:1" + QByteArray(11, '/') + "/1|ab") << false;
        QTest::newRow("Ereignis") << QByteArray("#TERMIN:4|Test") << true;
    }
    void uebergangeneZeilen()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(bool, ganz);
        const QByteArray inhalt = "#TAG:kx102\r\n#TAG:6|/a.mp3\r\n" + zeile + "\r\n#TAG:6|/b.mp3\r\n";
        TestUmgebung u;
        const QString pfad = u.datei("k.kdx", inhalt);
        const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        // Die Prüfung vor dem Ersetzen, die nur die Datei kennt.
        QCOMPARE(IndexdateiLesbarkeit(fd) == Lesbarkeit::Ganz, ganz);
        // Das Laden in einem Block und in Blöcken, die mitten in Zeilen enden.
        for (const qsizetype blockBytes : { qsizetype(1) << 20, qsizetype(5) }) {
            IndexOptionen optionen;
            EreignisZustand ereignisse;
            IndexDateiAnbindung a(optionen, ereignisse);
            a.ladeBlockBytes = blockBytes;
            IndexLadeZähler zähler;
            IndexLadenBeginnen(u.p.index, zähler);
            ÜbergangeneZeilen übergangen;
            QCOMPARE(ZeilenLesen(u.p, a, IndexQuelle(fd, inhalt.size()), 12, true, zähler, false, übergangen), 0);
            QCOMPARE(übergangen.anzahl, ganz ? 0 : 1);
            QCOMPARE(übergangen.erste, ganz ? 0 : 3);
            // Gelesen wird, was das Laden immer las.
            QCOMPARE(u.p.index.IndexPfade[1], QStringLiteral("/a.mp3"));
            QCOMPARE(u.p.index.IndexPfade[zähler.anzahl], QStringLiteral("/b.mp3"));
        }
        ::close(fd);
    }

    // Die Prüfung vor dem Ersetzen liest auch den Kopf wie das Laden: ohne
    // ihn oder in einem neueren Format ist nichts ganz gelesen; was leer ist,
    // hält nichts; Zeilen, die an LF allein enden, zählen wie beim Laden.
    void lesbarkeitDerDatei_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("ganz");
        QTest::newRow("leer") << QByteArray() << true;
        QTest::newRow("nur der Kopf") << QByteArray("#TAG:kx100\r\n") << true;
        QTest::newRow("Kopf mit Byte-Reihenfolge-Marke") << QByteArray("\xEF\xBB\xBF#tag:KX101 x\r\n#TAG:1|a") << true;
        QTest::newRow("ohne Kopfzeile") << QByteArray("/musik/a.mp3\r\n/musik/b.mp3\r\n") << false;
        QTest::newRow("neueres Format") << QByteArray("#TAG:kx205\r\n#TAG:1|a\r\n") << false;
        QTest::newRow("LF allein") << QByteArray("#TAG:kx102\n#TAG:1|a\n\n#TAG:1|b\n") << true;
        QTest::newRow("LF allein, Notiz") << QByteArray("#TAG:kx102\n#TAG:1|a\nNotiz\n") << false;
        QTest::newRow("letzte Zeile ohne Ende, Notiz") << QByteArray("#TAG:kx102\r\n#TAG:1|a\r\nNotiz") << false;
        QTest::newRow("lange Zeile über viele Stücke")
            << QByteArray("#TAG:kx102\r\n#TAG:3000000|" + QByteArray(3000000, 'x') + "\r\nNotiz\r\n") << false;
    }
    void lesbarkeitDerDatei()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, ganz);
        TestUmgebung u;
        const QString pfad = u.datei("k.kdx", inhalt);
        const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(IndexdateiLesbarkeit(fd), ganz ? Lesbarkeit::Ganz : Lesbarkeit::NichtGanz);
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(tst_IndexZeilenLesen)
#include "tst_IndexZeilenLesen.moc"
