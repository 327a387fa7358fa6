#pragma once
// Was ein anderer unter den Namen "log.txt" stellt, während ein Protokoll
// läuft: ein Verweis (auf eine Datei von root oder eines anderen Benutzers,
// oder ins Leere) oder eine Pipe (ohne oder mit Leser). Das Protokoll
// schreibt keine Zeile dorthin, wartet nicht und schreibt danach weiter,
// sobald der Name wieder frei ist, in eine neue Datei, die nur der Benutzer
// lesen darf. Geteilt von den Tests beider Protokollschreiber.
#include "support/Dateihilfen.h"
#include "support/OhneRoot.h"

#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

inline void ProtokollHindernisFälle()
{
    QTest::addColumn<QString>("hindernis");
    for (const char* h : { "Verweis auf eine Datei von root", "Verweis auf eine Datei eines anderen Benutzers",
             "Verweis ins Leere", "Pipe ohne Leser", "Pipe mit Leser" })
        QTest::newRow(h) << QString::fromUtf8(h);
}

// log: der Name des Protokolls, an dem noch nichts steht; schreiben hängt
// eine Zeile "Zeile" an und sagt, ob es sie schrieb.
inline void ProtokollHindernisPrüfen(const QString& hindernis, const QString& log, const std::function<bool()>& schreiben)
{
    QTemporaryDir anderswo;
    QVERIFY(::chmod(QFile::encodeName(anderswo.path()).constData(), 0755) == 0);
    const QString ziel = anderswo.filePath(QStringLiteral("fremd.txt"));
    const QByteArray fremd = "fremder Inhalt\n";
    const bool verweis = hindernis.startsWith(u"Verweis");
    const bool anderer = hindernis.contains(u"anderen Benutzers");
    if (verweis && !hindernis.contains(u"Leere")) {
        DateiSchreiben(ziel, fremd);
        QVERIFY(::chmod(QFile::encodeName(ziel).constData(), 0644) == 0);
        // Einen anderen Besitzer geben kann nur root; der Verweis gehört dann dem Benutzer.
        if (anderer && ::geteuid() == 0)
            QVERIFY(::chown(QFile::encodeName(ziel).constData(), Niemand, Niemand) == 0);
    }
    int leser = -1;
    if (verweis) {
        QVERIFY(QFile::link(ziel, log));
        if (::geteuid() == 0)
            QVERIFY(::lchown(QFile::encodeName(log).constData(), Niemand, Niemand) == 0);
    } else {
        QVERIFY(::mkfifo(QFile::encodeName(log).constData(), 0600) == 0);
        if (hindernis.contains(u"mit Leser"))
            leser = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }

    // Wartet das Schreiben nach einer Frist noch (auf einen Leser der Pipe),
    // öffnet der Test ihr Leseende, bis es zurückkehrt: ein Fehlschlag, nie
    // ein Test, der hängt.
    std::future<bool> fertig = std::async(std::launch::async, schreiben);
    bool wartete = false;
    if (fertig.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        wartete = true;
        leser = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        fertig.wait();
    }
    const bool geschrieben = fertig.get();
    QByteArray inPipe(64, '\0');
    const ssize_t n = leser >= 0 ? ::read(leser, inPipe.data(), inPipe.size()) : -1;
    if (leser >= 0)
        ::close(leser);

    QVERIFY(!wartete);
    QVERIFY(!geschrieben);
    QCOMPARE(n > 0 ? inPipe.left(n) : QByteArray(), QByteArray());
    if (verweis) {
        QVERIFY(QFileInfo(log).isSymLink());
        QCOMPARE(Lesen(ziel), hindernis.contains(u"Leere") ? QByteArray("<fehlt>") : fremd);
        QCOMPARE(Rechte(ziel), hindernis.contains(u"Leere") ? -1 : 0644);
    }

    // Ist der Name wieder frei, geht das Protokoll weiter, in einer neuen,
    // privaten Datei.
    QVERIFY(::unlink(QFile::encodeName(log).constData()) == 0);
    QVERIFY(schreiben());
    QCOMPARE(Lesen(log), QByteArray("Zeile\r\n"));
    QCOMPARE(Rechte(log), 0600);
}
