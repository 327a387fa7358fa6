// Eine Indexdatei, zwei Programme: das zweite bittet das erste nach vorn,
// statt die Datei zu laden; eine Sperre, deren Programm abstürzte, gilt nicht;
// ein Programm, das nicht antwortet, hält die Datei trotzdem. Das erste
// Programm ist ein zweiter Prozess (dieses Testprogramm mit "--halter").
#include "platform/IndexBelegung.h"
#include "support/Ortsbau.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Der zweite Prozess: belegt die Datei, meldet "bereit" und jede Bitte mit "gezeigt".
int HalterAusführen(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    IndexBelegung belegung(argumente.value(2), [] {
        std::fputs("gezeigt\n", stdout);
        std::fflush(stdout);
    });
    if (belegung.belegen(argumente.value(3)) != Belegung::Eigen)
        return 2;
    std::fputs("bereit\n", stdout);
    std::fflush(stdout);
    return app.exec();
}

struct Halter {
    QProcess prozess;

    Halter(const QString& ordner, const QString& pfad)
    {
        prozess.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--halter"), ordner, pfad });
        while (!prozess.readAllStandardOutput().contains("bereit"))
            if (!prozess.waitForReadyRead(10000))
                break;
    }
    ~Halter()
    {
        if (prozess.state() != QProcess::NotRunning) {
            ::kill(pid_t(prozess.processId()), SIGCONT);
            prozess.kill();
            prozess.waitForFinished();
        }
    }
    bool läuft() const { return prozess.state() == QProcess::Running; }
    QByteArray ausgabe(int wartezeitMs)
    {
        prozess.waitForReadyRead(wartezeitMs);
        return prozess.readAllStandardOutput();
    }
};

} // namespace

class tst_IndexBelegung : public QObject {
    Q_OBJECT

private slots:
    // Jeder Weg zur selben Datei ist dieselbe Datei.
    void zweiterStartHoltDenErstenNachVorn_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::newRow("derselbe Pfad") << "index.kdx";
        QTest::newRow("mit ..") << "unter/../index.kdx";
        QTest::newRow("über einen Verweis") << "verweis.kdx";
        QTest::newRow("Ordner über einen Verweis") << "ordnerverweis/index.kdx";
        QTest::newRow("Ordner zweimal eingehängt") << "zweit/index.kdx";
    }
    void zweiterStartHoltDenErstenNachVorn()
    {
        QFETCH(QString, weg);
        QTemporaryDir tmp;
        const QString ordner = tmp.filePath(QStringLiteral("sperren"));
        const QString pfad = tmp.filePath(QStringLiteral("index.kdx"));
        QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("unter")));
        QVERIFY(QFile(pfad).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(pfad, tmp.filePath(QStringLiteral("verweis.kdx"))));
        Ortsbau bau(tmp.path());
        QVERIFY(bau.Anlegen({ "ordnerverweis -> ", "zweit @ " }));
        if (bau.einhängFehler() != 0 && weg.startsWith(u"zweit/"))
            QSKIP(qPrintable(bau.Grund()));

        Halter erster(ordner, pfad);
        QVERIFY(erster.läuft());
        IndexBelegung zweiter(ordner);
        QCOMPARE(zweiter.belegen(tmp.filePath(weg)), Belegung::AnderesVorgeholt);
        QCOMPARE(erster.ausgabe(5000), QByteArray("gezeigt\n"));
        QVERIFY(zweiter.belegt().isEmpty());
        QCOMPARE(zweiter.prüfen(tmp.filePath(weg)), Belegung::AnderesVorgeholt);

        // Eine andere Datei ist frei, auch eine, die es noch nicht gibt.
        QCOMPARE(zweiter.belegen(tmp.filePath(QStringLiteral("neu.kdx"))), Belegung::Eigen);
    }

    void abgestuerztesProgrammBlockiertNicht()
    {
        QTemporaryDir tmp;
        const QString ordner = tmp.filePath(QStringLiteral("sperren"));
        const QString pfad = tmp.filePath(QStringLiteral("index.kdx"));
        Halter erster(ordner, pfad);
        QVERIFY(erster.läuft());
        erster.prozess.kill(); // SIGKILL: Sperrdatei und Socket bleiben liegen
        QVERIFY(erster.prozess.waitForFinished());
        QVERIFY(!QDir(ordner).entryList(QDir::Files | QDir::System).isEmpty());

        IndexBelegung zweiter(ordner);
        QCOMPARE(zweiter.belegen(pfad), Belegung::Eigen);
        QCOMPARE(zweiter.belegt(), pfad);
        // Und nun hält der zweite sie: ein dritter bekommt sie nicht.
        Halter dritter(ordner, pfad);
        QVERIFY(!dritter.läuft());
        QCOMPARE(dritter.prozess.exitCode(), 2);
    }

    void stummesProgrammHaeltDieDatei()
    {
        QTemporaryDir tmp;
        const QString ordner = tmp.filePath(QStringLiteral("sperren"));
        const QString pfad = tmp.filePath(QStringLiteral("index.kdx"));
        Halter erster(ordner, pfad);
        QVERIFY(erster.läuft());
        ::kill(pid_t(erster.prozess.processId()), SIGSTOP);
        IndexBelegung zweiter(ordner);
        QCOMPARE(zweiter.belegen(pfad, 300), Belegung::AnderesStumm);
        QVERIFY(zweiter.belegt().isEmpty());
    }

    // Die einzige Bitte ist eine kurze Zeile: wer ohne Zeilenende immer mehr
    // schickt, wird getrennt, statt den Speicher des Halters zu füllen; wer
    // danach richtig bittet, wird bedient.
    void ueberlangeBitteWirdGetrennt()
    {
        QTemporaryDir tmp;
        const QString ordner = tmp.filePath(QStringLiteral("sperren"));
        const QString pfad = tmp.filePath(QStringLiteral("index.kdx"));
        Halter erster(ordner, pfad);
        QVERIFY(erster.läuft());

        QLocalSocket flut;
        flut.connectToServer(ordner + QLatin1Char('/') + IndexBelegung::Schlüssel(pfad) + QStringLiteral(".sock"));
        QVERIFY(flut.waitForConnected(5000));
        flut.write(QByteArray(1024 * 1024, 'x'));
        while (flut.state() != QLocalSocket::UnconnectedState)
            if (!flut.waitForDisconnected(10000))
                break;
        QCOMPARE(flut.state(), QLocalSocket::UnconnectedState);
        QVERIFY(erster.läuft());

        IndexBelegung zweiter(ordner);
        QCOMPARE(zweiter.belegen(pfad), Belegung::AnderesVorgeholt);
        QCOMPARE(erster.ausgabe(5000), QByteArray("gezeigt\n"));
    }

    // Prüfen fragt nur: die eigene Belegung bleibt, die geprüfte Datei frei.
    void pruefenWechseltDieBelegungNicht()
    {
        QTemporaryDir tmp;
        const QString ordner = tmp.filePath(QStringLiteral("sperren"));
        const QString a = tmp.filePath(QStringLiteral("a.kdx")), b = tmp.filePath(QStringLiteral("b.kdx"));
        IndexBelegung eigen(ordner);
        QCOMPARE(eigen.belegen(a), Belegung::Eigen);
        QCOMPARE(eigen.prüfen(b), Belegung::Eigen);
        QCOMPARE(eigen.belegt(), a);
        Halter anderer(ordner, b);
        QVERIFY(anderer.läuft());
        // Wechselt dieses Programm die Datei, gibt es die alte frei.
        QCOMPARE(eigen.belegen(tmp.filePath(QStringLiteral("c.kdx"))), Belegung::Eigen);
        Halter nachfolger(ordner, a);
        QVERIFY(nachfolger.läuft());
    }

    // Der Ordner der Sperren wird nur dem Benutzer offen (0700), aber nur,
    // wenn er selbst unter dem Namen steht und ihm gehört: ein Verweis, den
    // ein anderer dorthin stellte, lenkt das nicht auf einen fremden Ordner,
    // und der Ordner eines anderen behält seine Rechte. Belegt wird trotzdem.
    void ordnerRechteNurAmEigenenOrdner_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("ordnerNachher");
        QTest::addColumn<int>("fremdNachher");
        QTest::newRow("neuer Ordner") << "neu" << 0700 << 0755;
        QTest::newRow("eigener offener Ordner") << "eigen" << 0700 << 0755;
        QTest::newRow("Verweis auf einen anderen Ordner") << "verweis" << -1 << 0755;
        QTest::newRow("Ordner eines anderen Benutzers") << "anderer" << 0755 << 0755;
    }
    void ordnerRechteNurAmEigenenOrdner()
    {
        QFETCH(QString, fall);
        QFETCH(int, ordnerNachher);
        QFETCH(int, fremdNachher);
        if (fall == u"anderer" && ::geteuid() != 0)
            QSKIP("nur root legt einen Ordner für einen anderen Benutzer an");
        QTemporaryDir tmp;
        const QString ordner = tmp.filePath(QStringLiteral("sperren"));
        const QString fremd = tmp.filePath(QStringLiteral("fremd"));
        QVERIFY(QDir().mkdir(fremd));
        QVERIFY(::chmod(QFile::encodeName(fremd).constData(), 0755) == 0);
        if (fall == u"verweis")
            QVERIFY(QFile::link(fremd, ordner));
        if (fall == u"eigen" || fall == u"anderer") {
            QVERIFY(QDir().mkdir(ordner));
            QVERIFY(::chmod(QFile::encodeName(ordner).constData(), 0755) == 0);
        }
        if (fall == u"anderer")
            QVERIFY(::chown(QFile::encodeName(ordner).constData(), 65534, 65534) == 0);
        const auto rechte = [](const QString& pfad) {
            struct stat st {};
            return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISDIR(st.st_mode)
                ? int(st.st_mode & 07777)
                : -1;
        };
        IndexBelegung belegung(ordner);
        QCOMPARE(belegung.belegen(tmp.filePath(QStringLiteral("a.kdx"))), Belegung::Eigen);
        QCOMPARE(rechte(ordner), ordnerNachher);
        QCOMPARE(rechte(fremd), fremdNachher);
    }
};

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--halter") == 0)
        return HalterAusführen(argc, argv);
    QCoreApplication app(argc, argv);
    tst_IndexBelegung test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_IndexBelegung.moc"
