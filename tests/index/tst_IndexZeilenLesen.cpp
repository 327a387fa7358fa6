// Die Zeilen einer Indexdatei, Stück für Stück aus der offenen Datei gelesen:
// wird die Datei kürzer, nachdem das Laden ihre Größe nahm, ist das ein
// Lesefehler, und der Index behält seine Felder, statt einen halben Inhalt
// als geladen zu zeigen.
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
        const int fehler = ZeilenLesen(u.p, a, IndexQuelle(fd, inhalt.size()), körperAnfang, true, zähler, false);
        ::close(fd);
        QVERIFY(fehler != 0);
        QCOMPARE(zähler.anzahl, 0);
        QCOMPARE(u.p.index.IndexEintrag.obergrenze(), plätze);
        QCOMPARE(u.p.index.IndexPfade.obergrenze(), plätze);
        for (qsizetype i = 1; i <= plätze; ++i)
            QVERIFY(u.p.index.IndexPfade[i].isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_IndexZeilenLesen)
#include "tst_IndexZeilenLesen.moc"
