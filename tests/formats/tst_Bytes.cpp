// Die Bytequelle der Formatleser: Grenzen, Vorräte, Lesefehler.
#include "MedienBau.h"
#include "common/Protokoll.h"
#include "formats/Bytes.h"
#include "formats/Id3v2.h"
#include "support/Dateihilfen.h"
#include "support/OhneRoot.h"
#include "support/TestUmgebung.h"

#include <QDeadlineTimer>
#include <QtTest>

#include <csignal>
#include <poll.h>
#include <random>
#include <sys/wait.h>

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

// Öffnet pfad wie die Leser, in einem Kindprozess: was das Öffnen sagte,
// "offen" mit dem Inhalt oder der Fehler. Wartet das Öffnen (auf einen
// Schreiber der Pipe), endet das Kind nach einer Frist: "wartet".
QString ZumLesenÖffnen(const QString& pfad)
{
    int rohr[2];
    if (::pipe2(rohr, O_CLOEXEC) != 0)
        return QStringLiteral("keine Pipe zum Kind");
    const pid_t kind = ::fork();
    if (kind == 0) {
        QFile datei(pfad);
        Fehler fehler;
        QByteArray antwort;
        if (DateiZumLesenÖffnen(datei, fehler)) {
            const bool ohneWarten = ::fcntl(datei.handle(), F_GETFL) & O_NONBLOCK;
            antwort = QByteArray(ohneWarten ? "offen ohne Warten: " : "offen: ") + datei.readAll();
        } else {
            antwort = FehlerText(fehler).toUtf8();
        }
        ::_exit(AllesSchreiben(rohr[1], antwort) ? 0 : 1);
    }
    ::close(rohr[1]);
    QByteArray antwort;
    bool fertig = false;
    const QDeadlineTimer frist(10000);
    while (kind > 0 && !fertig && !frist.hasExpired()) {
        pollfd warten { rohr[0], POLLIN, 0 };
        if (::poll(&warten, 1, int(frist.remainingTime())) <= 0)
            continue;
        char stück[256];
        const ssize_t n = ::read(rohr[0], stück, sizeof stück);
        fertig = n <= 0;
        antwort.append(stück, std::max<ssize_t>(n, 0));
    }
    ::close(rohr[0]);
    if (kind > 0 && !fertig)
        ::kill(kind, SIGKILL);
    if (kind > 0)
        ::waitpid(kind, nullptr, 0);
    return fertig ? QString::fromUtf8(antwort) : QStringLiteral("wartet");
}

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

    void dateiQuelleLiestWieDerPuffer()
    {
        TestUmgebung u;
        const QByteArray daten = Muster(20000);
        LeseDatei datei(u.datei("a.mp3", daten));
        QVERIFY(datei.offen());
        QCOMPARE(datei.größe(), qint64(daten.size()));
        Bytequelle q(datei.fd(), datei.größe());
        const QList<QPair<qint64, qint64>> fälle { { 0, 10 }, { 4090, 10 }, { 100, 5000 }, { 19990, 100 }, { -5, 10 },
            { 20000, 1 }, { 15000, 4000 }, { 0, 20000 } };
        QCOMPARE(q.ende(10), daten.right(10));
        for (const auto& [position, anzahl] : fälle)
            QCOMPARE(q.lesen(position, anzahl), position < 0 ? QByteArray() : daten.mid(position, anzahl));
        QCOMPARE(q.amStück(3000, 50000), std::optional(daten.mid(3000)));
        QVERIFY(!q.fehler());
    }

    // Zufällige Folgen von lesen, ende und amStück gegen die Bytes selbst: was
    // die Quelle liefert, ist genau der verlangte Ausschnitt, aus welchem
    // Vorrat und mit welchem Lesen auch immer, aus einer Datei wie aus einem Gerät.
    void zufaelligeFolgenWieDieBytes_data()
    {
        QTest::addColumn<quint32>("saat");
        QTest::addColumn<bool>("datei");
        for (quint32 saat = 1; saat <= 12; ++saat) {
            QTest::addRow("Gerät %u", saat) << saat << false;
            QTest::addRow("Datei %u", saat) << saat << true;
        }
    }
    void zufaelligeFolgenWieDieBytes()
    {
        QFETCH(quint32, saat);
        QFETCH(bool, datei);
        std::mt19937 zufall(saat);
        const auto bis = [&](qint64 n) { return n <= 0 ? qint64(0) : qint64(zufall() % quint64(n)); };
        const QByteArray daten = Muster(qsizetype(bis(4) == 0 ? bis(600) : bis(300000)));
        TestUmgebung u;
        QByteArray kopie = daten;
        QBuffer puffer(&kopie);
        puffer.open(QIODevice::ReadOnly);
        std::optional<LeseDatei> lese;
        if (datei)
            lese.emplace(u.datei("a.mp3", daten));
        Bytequelle q = datei ? Bytequelle(lese->fd(), lese->größe()) : Bytequelle(puffer);
        const auto ausschnitt = [&](qint64 position, qint64 anzahl) {
            return position < 0 || anzahl <= 0 || position >= daten.size() ? QByteArray() : daten.mid(position, anzahl);
        };
        for (int schritt = 0; schritt < 300; ++schritt) {
            // Meist nahe beieinander, wie die Leser lesen; manchmal irgendwo, auch daneben.
            const qint64 position = bis(3) == 0 ? bis(daten.size() + 20) - 10 : bis(std::min<qint64>(daten.size(), 8000));
            const qint64 anzahl = bis(5) == 0 ? bis(120000) : bis(1100) - 2;
            const QString wo = QStringLiteral("Schritt %1: %2, %3").arg(schritt).arg(position).arg(anzahl);
            switch (bis(4)) {
            case 0:
                QVERIFY2(q.ende(anzahl) == (anzahl <= 0 ? QByteArray() : daten.right(anzahl)), qPrintable(wo));
                break;
            case 1:
                QVERIFY2(q.amStück(position, anzahl) == std::optional(ausschnitt(position, anzahl)), qPrintable(wo));
                break;
            default:
                QVERIFY2(q.lesen(position, anzahl) == ausschnitt(position, anzahl), qPrintable(wo));
                break;
            }
        }
        QVERIFY(!q.fehler());
    }

    void lesefehlerHinterDemVerlangtenZaehltNicht()
    {
        // Liest die Quelle mehr als verlangt und stößt dahinter auf einen
        // Fehler, zählt nur das Verlangte: es gelingt, und nichts ist vermerkt.
        DefektesGerät gerät(Muster(30000), 20000);
        Bytequelle q(gerät);
        QCOMPARE(q.lesen(19000, 100), Muster(30000).mid(19000, 100));
        QVERIFY(!q.fehler());
        QCOMPARE(q.lesen(19950, 100), QByteArray());
        QCOMPARE(q.fehler().nummer, 57);
    }

    // Was nicht geöffnet wurde, hat der Blick davor gesehen: der Stand sagt
    // es, ohne dass jemand die Datei noch einmal ansieht; eine Datei ohne
    // Leserecht ist unlesbar, mit dem Fehler des Öffnens.
    void lesedateiOeffnetNurDateien_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("stand"); // leer: keiner
        QTest::newRow("fehlt") << "fehlt.mp3" << 53 << QString();
        QTest::newRow("Ordner") << "ordner" << 75 << "keine Datei";
        QTest::newRow("Pipe") << "pipe.mp3" << 75 << "keine Datei";
        QTest::newRow("ohne Leserecht") << "gesperrt.mp3" << 70 << "unlesbare Datei, 3 Bytes";
    }
    void lesedateiOeffnetNurDateien()
    {
        QFETCH(QString, name);
        QFETCH(int, nummer);
        QFETCH(QString, stand);
        const auto prüfung = [&] {
            TestUmgebung u;
            QVERIFY(QDir().mkpath(u.pfad(QStringLiteral("ordner"))));
            QVERIFY(SonderdateiAnlegen(QStringLiteral("Pipe"), u.pfad(QStringLiteral("pipe.mp3"))));
            QVERIFY(QFile::setPermissions(u.datei(QStringLiteral("gesperrt.mp3"), "ID3"), {}));
            LeseDatei datei(u.pfad(name));
            QVERIFY(!datei.offen());
            QVERIFY(!datei.istDatei());
            QCOMPARE(datei.fehler().nummer, nummer);
            QCOMPARE(datei.fehlt(), nummer == 53);
            const std::optional<DateiStand>& s = datei.stand();
            QCOMPARE(!s            ? QString()
                    : !s->istDatei ? QStringLiteral("keine Datei")
                                   : QStringLiteral("%1 Datei, %2 Bytes")
                                         .arg(datei.unlesbar() ? "unlesbare" : "lesbare")
                                         .arg(s->größe),
                stand);
        };
        QVERIFY2(OhneRoot(prüfung), "ohne die Rechte von root");
    }

    // Unter dem Namen einer Mediendatei steht, wenn ein Leser sie öffnet,
    // inzwischen etwas anderes: das Öffnen wartet nicht (auf einen Schreiber
    // der Pipe) und liest nur eine gewöhnliche Datei, deren Deskriptor dann
    // wieder wartend liest wie jeder.
    void zumLesenOeffnenWartetNicht_data()
    {
        QTest::addColumn<QString>("sonder"); // leer: eine gewöhnliche Datei
        QTest::addColumn<QString>("erwartet");
        const QString abgelehnt = QStringLiteral("Fehler beim Zugriff auf Pfad/Datei (Fehler 75)");
        QTest::newRow("gewöhnliche Datei") << QString() << "offen: abc";
        for (const char* sonder : { "Pipe", "Verweis auf eine Pipe", "Geraet", "Ordner" })
            QTest::newRow(sonder) << QString::fromUtf8(sonder) << abgelehnt;
    }
    void zumLesenOeffnenWartetNicht()
    {
        QFETCH(QString, sonder);
        QFETCH(QString, erwartet);
        if (sonder == u"Geraet" && ::geteuid() != 0)
            QSKIP("Ein Gerät anlegen braucht root.");
        TestUmgebung u;
        const QString pfad = u.pfad(QStringLiteral("a.mp3"));
        if (sonder.isEmpty())
            u.datei(QStringLiteral("a.mp3"), "abc");
        else
            QVERIFY(SonderdateiAnlegen(sonder, pfad));
        QCOMPARE(ZumLesenÖffnen(pfad), erwartet);
    }

    void stueckKommtMitEinemLesen()
    {
        const QByteArray daten = Muster(120000);
        QByteArray kopie = daten;
        QBuffer puffer(&kopie);
        puffer.open(QIODevice::ReadOnly);
        Bytequelle q(puffer);
        QCOMPARE(q.amStück(4000, 100000), std::optional(daten.mid(4000, 100000)));
        QCOMPARE(q.gelesen(), qint64(100000));
        // Was darin liegt, kommt aus dem Vorrat.
        QCOMPARE(q.lesen(50000, 2000), daten.mid(50000, 2000));
        QCOMPARE(q.lesen(103990, 10), daten.mid(103990, 10));
        QCOMPARE(q.gelesen(), qint64(100000));
    }

    void lesefehlerImStueckWirdNichtVermerkt()
    {
        DefektesGerät gerät(Muster(30000), 25000);
        Bytequelle q(gerät);
        QCOMPARE(q.amStück(4000, 100000), std::nullopt);
        QVERIFY(!q.fehler());
        QCOMPARE(q.lesen(4000, 100).size(), 100);
    }

    void lesefehlerHinterDemTagVerdecktEsNicht()
    {
        // Das Suchfenster lässt sich nicht in einem Stück lesen, das Tag davor aber schon.
        DefektesGerät gerät(QByteArray(5000, '\0') + Id3v2(3, Text23("TIT2", "Titel")) + QByteArray(30000, '\0'), 25000);
        Bytequelle q(gerät);
        IndexEintrag e;
        Fehler fehler;
        QVERIFY(Mp3TAGLesenV2(q, e, 102400, fehler));
        QVERIFY(!fehler);
        QCOMPARE(e.Tag_ID3v2_Position, 5001);
        QCOMPARE(e.Tag_ID3v2_TIT2, QStringLiteral("Titel"));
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

    // Was vor dem Fehler schon gelesen war, bleibt nicht halb im Eintrag.
    void lesefehlerImTagKommtInsProtokoll_data()
    {
        QTest::addColumn<QByteArray>("frames");  // der Fehler liegt ab Byte 8000
        QTest::newRow("im Text eines Frames, den der Leser braucht")
            << Text23("TPE1", "Ich") + Text23("TIT2", QByteArray(10000, 't'));
        QTest::newRow("im Kopf eines Frames hinter einem übersprungenen Bild")
            << Text23("TPE1", "Ich") + Frame23("APIC", QByteArray(10000, 'p')) + Text23("TIT2", "Titel");
    }
    void lesefehlerImTagKommtInsProtokoll()
    {
        QFETCH(QByteArray, frames);
        TestUmgebung u;
        u.p.protokoll.ProtokollStatus = 1;
        DefektesGerät gerät(Id3v2(3, frames, 20000), 8000);
        Bytequelle q(gerät);
        IndexEintrag e;
        QVERIFY(!Mp3TAGLesenV2(u.p, q, e, 102400));
        QCOMPARE(e.TAG_Gelesen[1], quint8(2));
        QCOMPARE(e.Tag_ID3v2_TPE1, QString());
        QFile log(u.pfad("log.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(log.readAll()),
            QStringLiteral("Mp3TAGLesenV2: Fehler - Fehler beim Lesen oder Schreiben des Geräts (Fehler 57)\r\n"));
    }

    // Ein Textfeld gibt Zeilen mit LF zurück; geschrieben wird mit den
    // Zeilenenden, mit denen der Text gelesen wurde.
    void zeilenendenWie_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("vorbild");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("unverändert, gemischt") << "a\r\nb\nc" << "a\r\nb\nc" << "\r\n" << "a\r\nb\nc";
        QTest::newRow("CR LF aus dem Vorbild") << "a\nb\nc" << "x\r\ny" << "\n" << "a\r\nb\r\nc";
        QTest::newRow("LF aus dem Vorbild") << "a\r\nb" << "x\ny" << "\r\n" << "a\nb";
        QTest::newRow("CR aus dem Vorbild") << "a\nb" << "x\ry" << "\n" << "a\rb";
        QTest::newRow("Vorbild ohne Zeilenende: Standard") << "a\nb" << "xy" << "\r\n" << "a\r\nb";
        QTest::newRow("leeres Vorbild") << "a\n\nb\n" << "" << "\r\n" << "a\r\n\r\nb\r\n";
        QTest::newRow("ohne Zeilen") << "abc" << "x\r\ny" << "\n" << "abc";
    }
    void zeilenendenWie()
    {
        QFETCH(QString, text);
        QFETCH(QString, vorbild);
        QFETCH(QString, standard);
        QFETCH(QString, erwartet);
        QCOMPARE(ZeilenendenWie(text, vorbild, standard), erwartet);
    }
};

QTEST_GUILESS_MAIN(tst_Bytes)
#include "tst_Bytes.moc"
