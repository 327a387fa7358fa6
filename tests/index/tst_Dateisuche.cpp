// Die Ordnersuche und die Prüfung der verwalteten Dateitypen.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "index/Dateisuche.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gathers the found paths from slot 1 up to anzahl, because the list is filled from index 1 and
// slot 0 is never read.
QStringList Gefunden(const Programm& p)
{
    QStringList l;
    for (qint32 i = 1; i <= p.gefundeneDateien.anzahl; ++i)
        l << p.gefundeneDateien.liste[i];
    return l;
}

// Unabhängige Erwartung mit Qt: die Dateien eines Ordners in der Reihenfolge
// des Dateisystems, dann jeder Unterordner ganz.
void ErwartetTiefeZuerst(const QString& ordner, QStringList& ergebnis)
{
    // Subfolders are only collected during the loop and visited afterwards, so every file of this
    // folder comes before anything inside its subfolders; the order within a folder is whatever
    // QDirIterator yields.
    QStringList unterordner;
    // Hidden and system entries are included so names such as ".versteckt" and ".keep" count like
    // the search counts them; NoDotAndDotDot keeps the recursion from re-entering the folder
    // itself or its parent.
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isDir())
            unterordner << it.filePath();
        else
            ergebnis << it.filePath();
    }
    for (const QString& u : unterordner)
        ErwartetTiefeZuerst(u, ergebnis);
}

// Turns a list into a Feld; an empty list becomes one empty element, the form the rows use for
// "take every name, even without an extension".
Feld<QString> Endungen(const QStringList& l)
{
    Feld<QString> f;
    for (const QString& e : l)
        f.anhängen(e);
    if (f.leer())
        f.anhängen(QString());
    return f;
}

// Führt pruefung mit dem gesperrten Ordner (ohne Rechte) aus; 0 = bestanden.
// Für root gilt keine Sperre: dann läuft sie in einem Kindprozess als "nobody".
template <class F> int AlsBenutzer(TestUmgebung& u, const QString& gesperrt, F pruefung)
{
    // Access to the locked folder is removed before either branch runs the check, and it is given
    // back afterwards so the test tree can still be deleted.
    QFile::setPermissions(gesperrt, QFileDevice::Permissions());
    int ergebnis = 0;
    // A non-root user is already stopped by the missing rights, so the check can run in this
    // process.
    if (geteuid() != 0) {
        ergebnis = pruefung();
    } else {
        // Der Weg zum Baum muss für "nobody" begehbar sein.
        const QFileDevice::Permissions offen = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
        // Root ignores folder rights, so the check has to run as uid 65534; that user needs read
        // and search rights on the root folder and on every subfolder except the locked one, or it
        // would be stopped at the wrong place.
        QFile::setPermissions(u.ordner.path(), offen);
        QDirIterator it(u.ordner.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString d = it.next();
            if (d != gesperrt)
                QFile::setPermissions(d, offen);
        }
        // The user is switched in a child process so that the test process keeps root for
        // restoring rights and cleaning up.
        const pid_t kind = fork();
        if (kind == 0) {
            // The group is dropped before the user, because once setuid succeeds the process may
            // no longer change its group; a failure exits with 99, a code the check itself never
            // returns.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(99);
            // The check's own result (0, 1 or 2) becomes the child's exit status.
            _exit(pruefung());
        }
        int status = 0;
        waitpid(kind, &status, 0);
        // A child that did not exit normally, for example one killed by a signal, counts as 98, so
        // it can never pass as 0.
        ergebnis = WIFEXITED(status) ? WEXITSTATUS(status) : 98;
    }
    // Gives the owner full rights again, even when the check failed.
    QFile::setPermissions(gesperrt, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return ergebnis;
}

} // namespace

class tst_Dateisuche : public QObject {
    Q_OBJECT

private slots:
    void tiefeZuerstDateienVorUnterordnern()
    {
        TestUmgebung u;
        const QString wurzel = u.pfad(QStringLiteral("baum"));
        for (const char* n : { "a.mp3", "b.txt", ".versteckt", "ohne_endung", "x/c.mp3", "x/y/d.mp3", "x/y/z/e.mp3",
                 "x/f.mp3", "w/g.mp3", "w/v/h.mp3", "v/leer/.keep", "zz.mp3" })
            u.datei(QStringLiteral("baum/") + QLatin1String(n), "1");
        QDir().mkpath(wurzel + QStringLiteral("/ganz/leer"));

        QString ordner = wurzel; // ohne "/" am Ende
        // The folder is passed without a trailing slash; the search still reports -1 for a
        // completed run and writes the folder back with "/" appended.
        QCOMPARE(DateienSuchenAPI(u.p, ordner, Endungen({}), 1, 0), qint16(-1));
        QCOMPARE(ordner, wurzel + QLatin1Char('/'));

        QStringList erwartet;
        ErwartetTiefeZuerst(wurzel, erwartet);
        // Twelve files, including the hidden ones and the one without an extension; the empty
        // folder ganz/leer adds nothing, so the count shows the search does not list folders.
        QCOMPARE(erwartet.size(), 12);
        // Qt baut die Pfade ohne doppeltes "/"; die Suche hängt an den Ordner mit "/".
        QCOMPARE(Gefunden(u.p), erwartet);

        // Die Suche hängt nur an: ein zweiter Lauf verdoppelt die Liste.
        QString nochmal = ordner;
        // The second run does not reset the list: 12 more entries give 24, and the folder, which
        // already ends in "/", stays unchanged.
        DateienSuchenAPI(u.p, nochmal, Endungen({}), 1, 0);
        QCOMPARE(u.p.gefundeneDateien.anzahl, 24);
        QCOMPARE(nochmal, ordner);
    }

    void unterordnerSchalter_data()
    {
        QTest::addColumn<int>("schalter");
        QTest::addColumn<int>("anzahl");
        // The tree holds one file per level (o, o/u, o/u/v): only schalter 1 descends and finds
        // all three, while every other value tested, including -1, 0 and 2, keeps only o/eins.mp3.
        QTest::newRow("1 steigt hinab") << 1 << 3;
        QTest::newRow("-1 nur der Ordner") << -1 << 1;
        QTest::newRow("0 nur der Ordner") << 0 << 1;
        QTest::newRow("2 nur der Ordner") << 2 << 1;
    }
    void unterordnerSchalter()
    {
        QFETCH(int, schalter);
        QFETCH(int, anzahl);
        TestUmgebung u;
        u.datei(QStringLiteral("o/eins.mp3"));
        u.datei(QStringLiteral("o/u/zwei.mp3"));
        u.datei(QStringLiteral("o/u/v/drei.mp3"));
        QString ordner = u.pfad(QStringLiteral("o"));
        QCOMPARE(DateienSuchenAPI(u.p, ordner, Endungen({}), qint16(schalter), 0), qint16(-1));
        QCOMPARE(u.p.gefundeneDateien.anzahl, anzahl);
    }

    void endungen_data()
    {
        QTest::addColumn<QStringList>("endungen");
        QTest::addColumn<QStringList>("genommen");
        // Example for ".mp3": A.MP3 matches regardless of case and b.tar.mp3 matches on its last
        // extension, but c.mp3x does not; without the dot, "mp3" matches the end of the name, so
        // emp3 is taken as well.
        const QStringList alle { "A.MP3", "b.tar.mp3", "c.mp3x", "song", "d.Ogg", "emp3" };
        QTest::newRow("leeres erstes Element nimmt alles, auch ohne Endung") << QStringList {} << alle;
        QTest::newRow(".mp3 ohne Rücksicht auf Groß- und Kleinschreibung")
            << QStringList { ".mp3" } << QStringList { "A.MP3", "b.tar.mp3" };
        QTest::newRow("ohne Punkt zählt das Namensende")
            << QStringList { "mp3" } << QStringList { "A.MP3", "b.tar.mp3", "emp3" };
        QTest::newRow("mehrere Endungen") << QStringList { ".ogg", ".mp3x" } << QStringList { "c.mp3x", "d.Ogg" };
        QTest::newRow("keine passt") << QStringList { ".wav" } << QStringList {};
    }
    void endungen()
    {
        QFETCH(QStringList, endungen);
        QFETCH(QStringList, genommen);
        TestUmgebung u;
        const QStringList alle { "A.MP3", "b.tar.mp3", "c.mp3x", "song", "d.Ogg", "emp3" };
        for (const QString& n : alle)
            u.datei(QStringLiteral("e/") + n);
        QString ordner = u.pfad(QStringLiteral("e"));
        QCOMPARE(DateienSuchenAPI(u.p, ordner, Endungen(endungen), 1, 0), qint16(-1));
        QStringList namen;
        for (const QString& pfad : Gefunden(u.p))
            namen << QFileInfo(pfad).fileName();
        // Both sides are sorted because the search returns names in filesystem order.
        namen.sort();
        genommen.sort();
        QCOMPARE(namen, genommen);
    }

    void fehlenderOrdner()
    {
        TestUmgebung u;
        QString ordner = u.pfad(QStringLiteral("gibtsnicht"));
        // A missing folder is not an error: the result is still -1, nothing is found, and the
        // slash is appended all the same.
        QCOMPARE(DateienSuchenAPI(u.p, ordner, Endungen({}), 1, -1), qint16(-1));
        QCOMPARE(u.p.gefundeneDateien.anzahl, 0);
        QCOMPARE(ordner, u.pfad(QStringLiteral("gibtsnicht/")));
    }

    // Ein Verweis auf einen Ordner, der schon betreten wurde, führt nicht noch
    // einmal hinein: kein endloser Lauf, keine Datei doppelt.
    void verweisSchleife()
    {
        TestUmgebung u;
        u.datei(QStringLiteral("s/a.mp3"));
        u.datei(QStringLiteral("s/u/b.mp3"));
        u.datei(QStringLiteral("anderswo/c.mp3"));
        // "zurück" points back to s and "selbst" points to s itself through a relative ".", so
        // both form loops; "weiter" leads to a folder not yet visited.
        QVERIFY(QFile::link(u.pfad(QStringLiteral("s")), u.pfad(QStringLiteral("s/u/zurück"))));
        QVERIFY(QFile::link(QStringLiteral("."), u.pfad(QStringLiteral("s/selbst"))));
        QVERIFY(QFile::link(u.pfad(QStringLiteral("anderswo")), u.pfad(QStringLiteral("s/u/weiter"))));
        // A link to a file and a dangling link both count as files and must appear in the result.
        QVERIFY(QFile::link(u.pfad(QStringLiteral("s/a.mp3")), u.pfad(QStringLiteral("s/verweis.mp3"))));
        QVERIFY(QFile::link(u.pfad(QStringLiteral("nichts")), u.pfad(QStringLiteral("s/insleere.mp3"))));

        QString ordner = u.pfad(QStringLiteral("s"));
        QCOMPARE(DateienSuchenAPI(u.p, ordner, Endungen({}), 1, 0), qint16(-1));
        QStringList namen;
        for (const QString& pfad : Gefunden(u.p))
            namen << pfad.mid(ordner.size());
        namen.sort();
        // Ein Verweis auf einen neuen Ordner wird durchsucht; Verweise auf Dateien sind Dateien.
        QCOMPARE(namen, (QStringList { "a.mp3", "insleere.mp3", "u/b.mp3", "u/weiter/c.mp3", "verweis.mp3" }));
    }

    void unlesbarerOrdnerWirdUebersprungen()
    {
        TestUmgebung u;
        u.datei(QStringLiteral("r/a/eins.mp3"));
        u.datei(QStringLiteral("r/b/zwei.mp3"));
        u.datei(QStringLiteral("r/c/drei.mp3"));
        const QString gesperrt = u.pfad(QStringLiteral("r/b"));
        // The check returns 0 for pass, 1 if the search did not report completion, and 2 if r/b
        // was not skipped; r/b is locked, so only eins.mp3 and drei.mp3 may remain.
        const int fehler = AlsBenutzer(u, gesperrt, [&] {
            QString ordner = u.pfad(QStringLiteral("r"));
            if (DateienSuchenAPI(u.p, ordner, Endungen({}), 1, 0) != -1)
                return 1;
            QStringList namen;
            for (const QString& pfad : Gefunden(u.p))
                namen << QFileInfo(pfad).fileName();
            namen.sort();
            return namen == QStringList { "drei.mp3", "eins.mp3" } ? 0 : 2;
        });
        QCOMPARE(fehler, 0);
    }

    // Abbruch im letzten, tiefsten Unterordner: auch der äußerste Aufruf
    // antwortet 0; was gefunden war, bleibt.
    void abbruchImTiefstenOrdner()
    {
        // Each run needs a fresh environment with a progress window started, so that every
        // progress call is recorded and can be used to abort.
        const auto baum = [](TestUmgebung& u) {
            u.datei(QStringLiteral("t/a.mp3"));
            u.datei(QStringLiteral("t/u/b.mp3"));
            u.datei(QStringLiteral("t/u/v/w/c.mp3"));
            u.p.einstellungen.intEinstellungenStartBildschirm = 1;
            u.ui.FortschrittStarten(0, true, false, true, QStringLiteral("Durchsuche Ordner"));
            return u.pfad(QStringLiteral("t"));
        };
        TestUmgebung ganz;
        QString ordner = baum(ganz);
        QCOMPARE(DateienSuchenAPI(ganz.p, ordner, Endungen({}), 1, -1), qint16(-1));
        // The full run counts its progress calls, so the second run can abort on exactly the last
        // one, which falls in the deepest folder t/u/v/w.
        const qsizetype aufrufe = ganz.ui.fortschrittWerte.size();
        QVERIFY(aufrufe > 6);

        TestUmgebung u;
        ordner = baum(u);
        u.ui.abbrechenNach = int(aufrufe - 1); // der letzte Aufruf bricht ab
        // The abort passes back through every level of recursion as 0, yet all three files that
        // were already found stay in the list.
        QCOMPARE(DateienSuchenAPI(u.p, ordner, Endungen({}), 1, -1), qint16(0));
        QCOMPARE(u.p.gefundeneDateien.anzahl, 3);

        TestUmgebung früh;
        ordner = baum(früh);
        früh.ui.abbrechenNach = 0;
        QCOMPARE(DateienSuchenAPI(früh.p, ordner, Endungen({}), 1, -1), qint16(0));
        // Aborting at the first progress call leaves at most the one file that may have been
        // recorded before the window was asked, and only that one call appears in the log.
        QVERIFY(früh.p.gefundeneDateien.anzahl <= 1);
        QCOMPARE(früh.ui.fortschrittWerte.size(), qsizetype(1));
    }

    void fortschrittAusgeschaltet_data()
    {
        QTest::addColumn<int>("startBildschirm");
        QTest::addColumn<int>("ergebnis");
        // No progress window is started in either row: with setting 0 the search never asks a
        // window and finishes; with setting 1 it asks, finds the window closed and aborts.
        QTest::newRow("vom Benutzer ausgeschaltet: läuft zu Ende") << 0 << -1;
        QTest::newRow("eingeschaltet, Fenster geschlossen: Abbruch") << 1 << 0;
    }
    void fortschrittAusgeschaltet()
    {
        QFETCH(int, startBildschirm);
        QFETCH(int, ergebnis);
        TestUmgebung u;
        u.datei(QStringLiteral("f/a.mp3"));
        u.datei(QStringLiteral("f/u/b.mp3"));
        u.p.einstellungen.intEinstellungenStartBildschirm = qint16(startBildschirm);
        QString ordner = u.pfad(QStringLiteral("f"));
        QCOMPARE(DateienSuchenAPI(u.p, ordner, Endungen({}), 1, -1), qint16(ergebnis));
        // Die erste Datei kann schon gemerkt sein, bevor das Fenster gefragt wird.
        QVERIFY(ergebnis == -1 ? u.p.gefundeneDateien.anzahl == 2 : u.p.gefundeneDateien.anzahl <= 1);
        QVERIFY(u.ui.fortschrittWerte.isEmpty());
    }

    void gefundeneDateiMerken()
    {
        TestUmgebung u;
        // 2500 entries force the list to grow several times; slots 1, 1001 and 2500 show that no
        // entry was lost or moved while it grew.
        for (int i = 1; i <= 2500; ++i)
            QCOMPARE(GefundeneDateiMerken(u.p, QString::number(i), 0), qint16(-1));
        QCOMPARE(u.p.gefundeneDateien.anzahl, 2500);
        QVERIFY(u.p.gefundeneDateien.liste.obergrenze() >= 2500);
        QCOMPARE(u.p.gefundeneDateien.liste[1], QStringLiteral("1"));
        QCOMPARE(u.p.gefundeneDateien.liste[1001], QStringLiteral("1001"));
        QCOMPARE(u.p.gefundeneDateien.liste[2500], QStringLiteral("2500"));

        // A second argument of 1 clears the list instead of adding to it: the count drops to 0,
        // the given name is ignored, and the list is left with one empty element.
        QCOMPARE(GefundeneDateiMerken(u.p, QStringLiteral("egal"), 1), qint16(-1));
        QCOMPARE(u.p.gefundeneDateien.anzahl, 0);
        QCOMPARE(u.p.gefundeneDateien.liste, Feld<QString> { QString() });
    }

    void dateitypPruefen_data()
    {
        QTest::addColumn<QStringList>("schlüssel");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("datei");
        // Which one of the four flag arguments is -1 decides the question being asked; when all
        // four are 0 the question is whether the file is already entered in the list.
        QTest::addColumn<int>("frage"); // 0 verwaltet, 1 nur MPEG, 2 kein Bild, 3 kein Audio, 4 eingetragen
        QTest::addColumn<int>("ergebnis");

        const QStringList std { "mp3=1", "ogg=1", "jpg=0", "txt=0" };
        const QStringList stdFlags { "110", "010", "001", "000" };
        QTest::newRow("verwaltete Endung") << std << stdFlags << "/m/Lied.MP3" << 0 << -1;
        QTest::newRow("nicht verwaltete Endung") << std << stdFlags << "/m/a.txt" << 0 << 0;
        QTest::newRow("unbekannt ohne *=1") << std << stdFlags << "/m/a.flac" << 0 << 0;
        QTest::newRow("ohne Endung, ohne *=1") << std << stdFlags << "/m/song" << 0 << 0;
        QTest::newRow("ohne Endung, mit *=1, verwaltet")
            << QStringList { "mp3=1", "*=1" } << QStringList { "110", "000" } << "/m/song" << 0 << -1;
        QTest::newRow("ohne Endung, mit *=1, eingetragen?")
            << QStringList { "mp3=1", "*=1" } << QStringList { "110", "000" } << "/m/song" << 4 << 0;
        QTest::newRow("*=0 nimmt nichts") << QStringList { "*=0" } << QStringList { "000" } << "/m/a.xyz" << 0 << 0;
        // With a key of its own, an extension follows that key even when a catch-all "*=1" appears
        // before it.
        QTest::newRow("eigener Schlüssel schlägt *=1")
            << QStringList { "*=1", "mp3=0" } << QStringList { "000", "110" } << "/m/a.mp3" << 0 << 0;
        QTest::newRow("Datei x.* ist nicht der Schlüssel *")
            << QStringList { "*=0" } << QStringList { "001" } << "/m/x.*" << 3 << 0;
        // Keys are matched regardless of case, and the first matching key wins, so "MP3=0" after
        // "mp3=1" has no effect.
        QTest::newRow("der erste Schlüssel entscheidet")
            << QStringList { "mp3=1", "MP3=0" } << QStringList { "110", "110" } << "/m/x.mp3" << 0 << -1;
        QTest::newRow("jpg=0, verwaltet?") << std << stdFlags << "/m/b.jpg" << 0 << 0;
        QTest::newRow("jpg=0, kein Audio?") << std << stdFlags << "/m/b.jpg" << 3 << -1;
        QTest::newRow("jpg=0, kein Bild?") << std << stdFlags << "/m/b.jpg" << 2 << 0;
        QTest::newRow("Bild ist nicht MPEG") << std << stdFlags << "/m/b.jpg" << 1 << 0;
        QTest::newRow("mp3 ist MPEG") << std << stdFlags << "/m/a.mp3" << 1 << -1;
        QTest::newRow("mp3 ist Audio") << std << stdFlags << "/m/a.mp3" << 3 << 0;
        QTest::newRow("ogg ist kein MPEG") << std << stdFlags << "/m/a.ogg" << 1 << 0;
        QTest::newRow("ogg ist kein Bild") << std << stdFlags << "/m/a.ogg" << 2 << -1;
        QTest::newRow("vom Benutzer, Flags 000: MPEG-Frage besteht")
            << QStringList { "ogg=1" } << QStringList { "000" } << "/m/a.ogg" << 1 << -1;
        QTest::newRow("nicht verwaltet, aber eingetragen") << std << stdFlags << "/m/a.txt" << 4 << -1;
        // Only the final path component is checked for an extension, so a dot in a folder name
        // does not count.
        QTest::newRow("Punkt im Ordner ist keine Endung") << std << stdFlags << "/m/x.mp3/song" << 0 << 0;
        QTest::newRow("Schlüssel ohne = zählt nicht")
            << QStringList { "mp3" } << QStringList { "110" } << "/m/a.mp3" << 4 << 0;
        // With no flags at all, a key marked 1 still passes the MPEG question.
        QTest::newRow("fehlende Flags") << QStringList { "mp3=1" } << QStringList {} << "/m/a.mp3" << 1 << -1;
        QTest::newRow("keine Typenliste") << QStringList { "" } << QStringList { "" } << "/m/a.mp3" << 0 << 0;
    }
    void dateitypPruefen()
    {
        QFETCH(QStringList, schlüssel);
        QFETCH(QStringList, flags);
        QFETCH(QString, datei);
        QFETCH(int, frage);
        QFETCH(int, ergebnis);
        TestUmgebung u;
        u.p.indexOptionen.DateitypSchlüssel = Endungen(schlüssel);
        // An empty flag list is kept as a Feld with no elements at all, unlike Endungen, which
        // would supply one empty element; this is what the "fehlende Flags" row relies on.
        u.p.indexOptionen.DateitypFlags = flags.isEmpty() ? Feld<QString>() : Endungen(flags);
        const qint16 an = -1;
        // Starts at 1, a value no row expects, so a frage code the switch does not handle makes
        // the comparison fail.
        qint16 antwort = 1;
        switch (frage) {
        case 0:
            antwort = DateitypPrüfen(u.p, datei, 0, 0, 0, an);
            break;
        case 1:
            antwort = DateitypPrüfen(u.p, datei, an, 0, 0, 0);
            break;
        case 2:
            antwort = DateitypPrüfen(u.p, datei, 0, 0, an, 0);
            break;
        case 3:
            antwort = DateitypPrüfen(u.p, datei, 0, an, 0, 0);
            break;
        case 4:
            antwort = DateitypPrüfen(u.p, datei, 0, 0, 0, 0);
            break;
        }
        QCOMPARE(antwort, qint16(ergebnis));
    }
};

QTEST_GUILESS_MAIN(tst_Dateisuche)
#include "tst_Dateisuche.moc"
