// Ein Fenstertest, der getötet wird (SIGKILL, etwa von der Frist der
// Testumgebung), lässt seinen X-Server und Fenstermanager nicht zurück: beide
// enden kurz nach ihm, und ihr Ordner bleibt nicht liegen. Der Test startet
// sich selbst als Kind, das wie ein Fenstertest beide startet.
#include "support/Fensterverwalter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr char kindSchalter[] = "--als-fenstertest";

// Das Kind: startet beide wie ein Fenstertest, meldet sich und wartet, bis es
// getötet wird.
int AlsFenstertest()
{
    Fensterverwalter x;
    if (!x.läuft()) {
        std::printf("%s: %s\n", x.ohneServer() ? "ohne Server" : "Fehler", qPrintable(x.fehler()));
        return 2;
    }
    std::printf("bereit\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// Die Kinder eines Prozesses und ihre Namen, aus /proc.
QMap<pid_t, QString> Kinder(pid_t eltern)
{
    QMap<pid_t, QString> kinder;
    for (const QString& eintrag : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool zahl = false;
        const pid_t pid = eintrag.toInt(&zahl);
        if (!zahl)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) zustand ppid …"; der Name kann Klammern und Leerzeichen enthalten.
        const QByteArray zeile = stat.readAll();
        const qsizetype auf = zeile.indexOf('(');
        const qsizetype zu = zeile.lastIndexOf(')');
        if (auf < 0 || zu < auf)
            continue;
        const QList<QByteArray> felder = zeile.mid(zu + 2).split(' ');
        if (felder.size() > 1 && felder[1].toInt() == eltern)
            kinder.insert(pid, QString::fromLocal8Bit(zeile.mid(auf + 1, zu - auf - 1)));
    }
    return kinder;
}

// Ob der Prozess bis zur Frist endet. Verwaiste Enkel hängen an diesem Test
// (PR_SET_CHILD_SUBREAPER): ihr Ende wird hier abgeholt, statt als Zombie
// weiter zu zählen.
bool Endet(pid_t pid, const QDeadlineTimer& frist)
{
    do {
        const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD && ::kill(pid, 0) != 0))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (!frist.hasExpired());
    return false;
}

} // namespace

class tst_Fensterverwalter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }

    void endenMitDemGetoetetenTest()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QProcess kind;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("TMPDIR"), tmp.path());
        kind.setProcessEnvironment(umgebung);
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kind.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(kindSchalter) });
        QVERIFY(kind.waitForStarted(10000));
        QByteArray meldung;
        const QDeadlineTimer start(30000);
        while (!meldung.contains('\n') && !start.hasExpired() && kind.state() == QProcess::Running) {
            kind.waitForReadyRead(100);
            meldung += kind.readAllStandardOutput();
        }
        meldung += kind.readAllStandardOutput();
        if (meldung.startsWith("ohne Server")) {
            kind.waitForFinished(10000);
            QSKIP(meldung.constData());
        }
        QCOMPARE(meldung, QByteArray("bereit\n"));
        const QMap<pid_t, QString> kinder = Kinder(pid_t(kind.processId()));
        QStringList namen = kinder.values();
        namen.sort();
        QCOMPARE(namen, QStringList({ QStringLiteral("Xvfb"), QStringLiteral("openbox") }));

        QCOMPARE(::kill(pid_t(kind.processId()), SIGKILL), 0);
        QVERIFY(kind.waitForFinished(10000));
        QCOMPARE(kind.exitStatus(), QProcess::CrashExit);

        const QDeadlineTimer frist(10000);
        QStringList übrig;
        for (auto it = kinder.begin(); it != kinder.end(); ++it) {
            if (!Endet(it.key(), frist))
                übrig << it.value();
        }
        // Was übrig blieb, endet hier: auch ein Fehlschlag lässt nichts laufen.
        for (auto it = kinder.begin(); it != kinder.end(); ++it) {
            if (übrig.contains(it.value())) {
                ::kill(it.key(), SIGTERM);
                Endet(it.key(), QDeadlineTimer(10000));
            }
        }
        QVERIFY2(übrig.isEmpty(), qPrintable(übrig.join(QStringLiteral(", ")) + QStringLiteral(" laufen weiter")));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kindSchalter) == 0)
        return AlsFenstertest();
    QCoreApplication app(argc, argv);
    tst_Fensterverwalter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Fensterverwalter.moc"
