#pragma once
// Was ein anderer unter den Namen "log.txt" stellt: ein Verweis (auf eine
// Datei von root oder eines anderen Benutzers, oder ins Leere), ein fester
// Verweis auf eine Datei von root, eine Datei eines anderen Benutzers oder
// eine Pipe (ohne oder mit Leser). Das Protokoll schreibt keine Zeile
// dorthin, wartet nicht, und was dort steht, bleibt Byte für Byte und unter
// seinem Namen, wie es war; auch der Beginn eines Protokolls ersetzt es
// nicht, sondern lässt das Protokoll für den Lauf aus. Eine Zeile danach
// schreibt es erst, wenn der Name frei ist, in eine neue Datei, die nur der
// Benutzer lesen darf. Geteilt von den Tests beider Protokollschreiber.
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

// Die Fälle, jeder beim Anhängen einer Zeile und beim Beginn des Protokolls.
inline void ProtokollHindernisFälle()
{
    QTest::addColumn<QString>("hindernis");
    QTest::addColumn<bool>("beginn");
    for (const char* h : { "Verweis auf eine Datei von root", "Verweis auf eine Datei eines anderen Benutzers",
             "Verweis ins Leere", "fester Verweis auf eine Datei von root", "Datei eines anderen Benutzers",
             "Pipe ohne Leser", "Pipe mit Leser" })
        for (const bool beginn : { false, true })
            QTest::newRow(qPrintable(QString::fromUtf8(h)
                              + (beginn ? QStringLiteral(", beim Beginn") : QStringLiteral(", beim Anhängen"))))
                << QString::fromUtf8(h) << beginn;
}

// Ob sich der Fall anlegen lässt: einer Datei einen anderen Besitzer geben
// kann nur root (so läuft CI).
inline bool ProtokollHindernisMöglich(const QString& hindernis)
{
    return hindernis != u"Datei eines anderen Benutzers" || ::geteuid() == 0;
}

// Was der Beginn des Protokolls nach "Eine Protokolldatei konnte nicht
// erstellt werden." sagt, wenn das hindernis unter log steht.
inline QString ProtokollHindernisGrund(const QString& hindernis, const QString& log)
{
    QString grund;
    if (hindernis.startsWith(u"Verweis"))
        grund = "Unter dem Namen '" + log + "' steht ein Verweis";
    else if (hindernis.startsWith(u"Pipe"))
        grund = "Unter dem Namen '" + log + "' steht keine gewöhnliche Datei, sondern eine Pipe";
    else if (hindernis.startsWith(u"fester"))
        grund = "Die Datei '" + log + "' trägt noch einen weiteren Namen (ein fester Verweis)";
    else
        grund = "Die Datei '" + log + "' gehört einem anderen Benutzer";
    return grund + " (Fehler 75).\n\nWas dort steht, bleibt unverändert; in diesem Lauf wird kein Protokoll geschrieben.";
}

// log: der Name des Protokolls, an dem noch nichts steht. schreiben schreibt
// eine Zeile "Zeile" (beginn: als Beginn des Protokolls) und sagt, ob es sie
// schrieb; anhängen hängt eine Zeile "Zeile" an, wie jede weitere Zeile des
// Laufs.
inline void ProtokollHindernisPrüfen(const QString& hindernis, const QString& log, bool beginn,
    const std::function<bool()>& schreiben, const std::function<bool()>& anhängen)
{
    QTemporaryDir anderswo;
    QVERIFY(::chmod(QFile::encodeName(anderswo.path()).constData(), 0755) == 0);
    const QString ziel = anderswo.filePath(QStringLiteral("fremd.txt"));
    const QByteArray fremd = "fremder Inhalt\n";
    const bool verweis = hindernis.startsWith(u"Verweis");
    const bool fest = hindernis.startsWith(u"fester");
    const bool fremdeDatei = hindernis == u"Datei eines anderen Benutzers";
    const bool root = ::geteuid() == 0;
    if ((verweis && !hindernis.contains(u"Leere")) || fest) {
        DateiSchreiben(ziel, fremd);
        // Die Datei von root liest nur root; ein Benutzer, der sie fest
        // verweisen darf (fs.protected_hardlinks=0), ändert das nicht.
        QVERIFY(::chmod(QFile::encodeName(ziel).constData(), fest ? 0600 : 0644) == 0);
        // Einen anderen Besitzer geben kann nur root; der Verweis gehört dann dem Benutzer.
        if (hindernis.contains(u"anderen Benutzers") && root)
            QVERIFY(::chown(QFile::encodeName(ziel).constData(), Niemand, Niemand) == 0);
    }
    int leser = -1;
    if (verweis) {
        QVERIFY(QFile::link(ziel, log));
        if (root)
            QVERIFY(::lchown(QFile::encodeName(log).constData(), Niemand, Niemand) == 0);
    } else if (fest) {
        // Ohne root ist es eine Datei des Benutzers mit zweitem Namen.
        QVERIFY(::link(QFile::encodeName(ziel).constData(), QFile::encodeName(log).constData()) == 0);
    } else if (fremdeDatei) {
        // Eine Datei, die jeder beschreiben darf: nur ihr Besitzer hält den Schreiber ab.
        DateiSchreiben(log, fremd);
        QVERIFY(::chmod(QFile::encodeName(log).constData(), 0666) == 0);
        QVERIFY(::chown(QFile::encodeName(log).constData(), Niemand, Niemand) == 0);
    } else {
        QVERIFY(::mkfifo(QFile::encodeName(log).constData(), 0600) == 0);
        if (hindernis.contains(u"mit Leser"))
            leser = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    const QString vorher = KnotenText(log) + QLatin1Char('|') + KnotenText(ziel);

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
    // Auch jede weitere Zeile des Laufs lässt es stehen.
    const bool weiter = anhängen();
    QByteArray inPipe(64, '\0');
    const ssize_t n = leser >= 0 ? ::read(leser, inPipe.data(), inPipe.size()) : -1;
    if (leser >= 0)
        ::close(leser);

    QVERIFY(!wartete);
    QVERIFY(!geschrieben);
    QVERIFY(!weiter);
    QCOMPARE(n > 0 ? inPipe.left(n) : QByteArray(), QByteArray());
    // Besitzer, Rechte, Knoten und Ziel unter beiden Namen wie vorher, der Inhalt Byte für Byte.
    QCOMPARE(KnotenText(log) + QLatin1Char('|') + KnotenText(ziel), vorher);
    if (verweis || fest)
        QCOMPARE(Lesen(ziel), hindernis.contains(u"Leere") ? QByteArray("<fehlt>") : fremd);
    if (fest || fremdeDatei)
        QCOMPARE(Lesen(log), fremd);

    // Ist der Name wieder frei, geht ein laufendes Protokoll weiter, in einer
    // neuen, privaten Datei; ein Protokoll, das nicht beginnen konnte, bleibt
    // für diesen Lauf aus, erst der nächste Beginn legt sie an.
    QVERIFY(::unlink(QFile::encodeName(log).constData()) == 0);
    if (beginn) {
        QVERIFY(!anhängen());
        QVERIFY(!QFileInfo::exists(log));
        QVERIFY(schreiben());
    } else {
        QVERIFY(anhängen());
    }
    QCOMPARE(Lesen(log), QByteArray("Zeile\r\n"));
    QCOMPARE(Rechte(log), 0600);
    if (fest)
        QCOMPARE(Lesen(ziel), fremd);
}
