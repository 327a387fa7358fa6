// Die Bytequelle der Formatleser: Grenzen, Vorräte, Lesefehler.
#include "MedienBau.h"
#include "common/Protokoll.h"
#include "formats/Id3v2.h"
#include "support/TestUmgebung.h"

#include <QtTest>

using namespace bau;

namespace {

// Ein Gerät, dessen Lesen ab einer Stelle scheitert, wie eine defekte Platte.
class DefektesGerät final : public QIODevice {
public:
    DefektesGerät(QByteArray daten, qint64 defektAb)
        : daten_(std::move(daten))
        , defektAb_(defektAb)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return daten_.size(); }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* ziel, qint64 anzahl) override
    {
        if (pos() + anzahl > defektAb_)
            return -1;
        const qint64 n = std::min(anzahl, qint64(daten_.size()) - pos());
        memcpy(ziel, daten_.constData() + pos(), size_t(std::max<qint64>(n, 0)));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray daten_;
    qint64 defektAb_;
};

QByteArray Muster(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char(i * 7 + i / 251);
    return b;
}

} // namespace

class tst_Bytes : public QObject {
    Q_OBJECT

private slots:
    void lesenBleibtInDerDatei()
    {
        const QByteArray daten = Muster(20000);
        // Nacheinander, damit Kopf, Ende und zuletzt Gelesenes ins Spiel kommen.
        const QList<QPair<qint64, qint64>> fälle { { 0, 10 }, { 4090, 10 }, { 100, 5000 }, { 200, 100 }, { 19990, 100 },
            { -5, 10 }, { 20000, 1 }, { 50, 0 }, { 50, -3 }, { 15000, 4000 }, { 16000, 10 }, { 0, 20000 } };
        QByteArray kopie = daten;
        QBuffer puffer(&kopie);
        puffer.open(QIODevice::ReadOnly);
        Bytequelle q(puffer);
        QCOMPARE(q.ende(10), daten.right(10));
        for (const auto& [position, anzahl] : fälle) {
            const QByteArray erwartet = position < 0 || anzahl <= 0 ? QByteArray() : daten.mid(position, anzahl);
            QCOMPARE(q.lesen(position, anzahl), erwartet);
        }
        QCOMPARE(q.ende(600), daten.right(600));
        QCOMPARE(q.ende(50000), daten);
        QVERIFY(!q.fehler());
    }

    void lesefehlerBleibtVermerkt()
    {
        DefektesGerät gerät(Muster(10000), 6000);
        Bytequelle q(gerät);
        QCOMPARE(q.lesen(0, 100).size(), 100);
        QCOMPARE(q.lesen(7000, 100), QByteArray());
        QCOMPARE(q.fehler().nummer, 57);
        // Danach liefert auch, was vorher ging, nichts mehr.
        QCOMPARE(q.lesen(5000, 10), QByteArray());
    }

    void lesefehlerImTagKommtInsProtokoll()
    {
        TestUmgebung u;
        u.p.protokoll.ProtokollStatus = 1;
        DefektesGerät gerät(Id3v2(3, Text23("TIT2", "Titel"), 20000), 8000);
        Bytequelle q(gerät);
        IndexEintrag e;
        QVERIFY(!Mp3TAGLesenV2(u.p, q, e, 102400));
        QCOMPARE(e.TAG_Gelesen[1], quint8(2));
        QFile log(u.pfad("log.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(log.readAll()),
            QStringLiteral("Mp3TAGLesenV2: Fehler - Fehler beim Lesen oder Schreiben des Geräts (Fehler 57)\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_Bytes)
#include "tst_Bytes.moc"
