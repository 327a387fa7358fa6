// Die Plattformschicht: Feld ab 1, Fehlernummern, Öffnen und Starten.
#include "platform/Feld.h"
#include "platform/Shell.h"
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <optional>

class tst_Plattform : public QObject {
    Q_OBJECT

private slots:
    // Feld is indexed from 1 to obergrenze inclusive. Here 0 and 4 are invalid for a size of 3.
    void feldZaehltAbEins()
    {
        Feld<QString> feld(3);
        QCOMPARE(feld.obergrenze(), 3);
        QVERIFY(!feld.gültig(0));
        QVERIFY(feld.gültig(3));
        QVERIFY(!feld.gültig(4));
        feld[1] = QStringLiteral("a");
        feld[3] = QStringLiteral("c");

        // Growing with true keeps slots 1 and 3; the new slot 5 starts as an empty string.
        feld.dimensionieren(5, true);
        QCOMPARE(feld.obergrenze(), 5);
        QCOMPARE(feld[1], QStringLiteral("a"));
        QCOMPARE(feld[3], QStringLiteral("c"));
        QVERIFY(feld[5].isEmpty());

        // Shrinking with true keeps the slots that still fit, here slot 1.
        feld.dimensionieren(2, true);
        QCOMPARE(feld.obergrenze(), 2);
        QCOMPARE(feld[1], QStringLiteral("a"));

        // With false the contents are not kept: after resizing to 4, slot 1 is empty again.
        feld.dimensionieren(4, false);
        QCOMPARE(feld.obergrenze(), 4);
        QVERIFY(feld[1].isEmpty());

        // A negative size ends at obergrenze 0, so no index is valid, not even 1.
        feld.dimensionieren(-1, false);
        QCOMPARE(feld.obergrenze(), 0);
        QVERIFY(!feld.gültig(1));
    }

    // Each errno value maps to a number and a German description. EACCES and EROFS share 70, and
    // the row named "unbekannt" (ELOOP) expects 75.
    void fehlerAusErrno_data()
    {
        QTest::addColumn<int>("errnoWert");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("beschreibung");
        QTest::newRow("Datei fehlt") << ENOENT << 53 << QStringLiteral("Datei nicht gefunden");
        QTest::newRow("Ordner im Pfad ist keiner") << ENOTDIR << 76 << QStringLiteral("Pfad nicht gefunden");
        QTest::newRow("keine Rechte") << EACCES << 70 << QStringLiteral("Zugriff verweigert");
        QTest::newRow("schreibgeschütztes Dateisystem") << EROFS << 70 << QStringLiteral("Zugriff verweigert");
        QTest::newRow("Datenträger voll") << ENOSPC << 61 << QStringLiteral("Datenträger voll");
        QTest::newRow("E/A-Fehler") << EIO << 57 << QStringLiteral("Fehler beim Lesen oder Schreiben des Geräts");
        QTest::newRow("zu viele Dateien") << EMFILE << 67 << QStringLiteral("Zu viele Dateien");
        QTest::newRow("kein Medium") << ENOMEDIUM << 71 << QStringLiteral("Datenträger nicht bereit");
        QTest::newRow("Gerät fehlt") << ENODEV << 68 << QStringLiteral("Gerät nicht verfügbar");
        QTest::newRow("belegt") << EBUSY << 55 << QStringLiteral("Datei bereits geöffnet");
        QTest::newRow("ungültiger Name") << ENAMETOOLONG << 52 << QStringLiteral("Dateiname oder -nummer falsch");
        QTest::newRow("unbekannt") << ELOOP << 75 << QStringLiteral("Fehler beim Zugriff auf Pfad/Datei");
    }
    void fehlerAusErrno()
    {
        QFETCH(int, errnoWert);
        QFETCH(int, nummer);
        QFETCH(QString, beschreibung);
        const Fehler f = FehlerAusErrno(errnoWert);
        QCOMPARE(f.nummer, nummer);
        QCOMPARE(f.beschreibung, beschreibung);
        // A Fehler built from a nonzero errno converts to true. errno 0 gives one that converts to
        // false, meaning no error.
        QVERIFY(static_cast<bool>(f));
        QVERIFY(!static_cast<bool>(FehlerAusErrno(0)));
    }

    // The regular expression demands the whole text be one word without spaces, one space, then
    // digits, a dot and digits.
    void betriebssystemText()
    {
        // Dieselbe Form wie die Windows-Angabe "Windows NT 5.1": Name, Haupt- und Nebenversion.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\S+ \\d+\\.\\d+$")).match(BetriebssystemText()).hasMatch(),
                 qPrintable(BetriebssystemText()));
    }

    // Only absolute local paths and http, https and mailto addresses may be opened. A javascript
    // address, an option-like "--help", an empty string and a relative path are refused.
    void oeffnenErlaubt_data()
    {
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<bool>("erlaubt");
        QTest::newRow("lokaler Pfad") << QStringLiteral("/home/a/Musik/x.mp3") << true;
        QTest::newRow("https") << QStringLiteral("https://example.org/suche?q=a%20b") << true;
        QTest::newRow("http") << QStringLiteral("http://example.org/") << true;
        QTest::newRow("mailto") << QStringLiteral("mailto:a@example.org") << true;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("Schalter statt Ziel") << QStringLiteral("--help") << false;
        QTest::newRow("leer") << QString() << false;
        QTest::newRow("relativer Pfad") << QStringLiteral("a/b.mp3") << false;
    }
    void oeffnenErlaubt()
    {
        QFETCH(QString, ziel);
        QFETCH(bool, erlaubt);
        QCOMPARE(ÖffnenErlaubt(ziel), erlaubt);
    }

    // The target file name holds ";", quotes and "$(id)". cp must receive it as a single argument,
    // so the copy appears under exactly that name and no file "boese" is ever created.
    void startenMitArgumentliste()
    {
        // Argumente mit Leerzeichen, Anführungszeichen und ";" kommen als je ein
        // Argument an: nichts läuft über eine Shell.
        QTemporaryDir ordner;
        const QString quelle = ordner.filePath(QStringLiteral("quelle"));
        QFile q(quelle);
        QVERIFY(q.open(QIODevice::WriteOnly));
        q.write("x");
        q.close();
        const QString ziel = ordner.filePath(QStringLiteral("ziel; touch \"boese\" $(id)"));

        DesktopShell shell;
        int fehler = 0;
        // Starten returns a process id greater than zero once the program runs, and reports
        // failures through the int pointer.
        const qint64 pid = shell.Starten(QStringLiteral("cp"), {quelle, ziel}, &fehler);
        QVERIFY(pid > 0);
        // Starten does not wait for cp, so QTRY_VERIFY polls until the copy appears or the default
        // timeout ends.
        QTRY_VERIFY(QFile::exists(ziel));
        QVERIFY(!QFile::exists(ordner.filePath(QStringLiteral("boese"))));
    }

    // Die Exec-Zeile des Texteditors: die Datei ist immer genau ein Argument.
    void desktopBefehl_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("befehl");
        const QString pfad = QStringLiteral("/m/a b; $(id) \"x\".txt");
        // FullyEncoded percent-encodes the spaces, quotes and other reserved characters in the
        // path.
        const QString adresse = QUrl::fromLocalFile(pfad).toString(QUrl::FullyEncoded);
        QTest::newRow("%f") << "editor %f" << QStringList{"editor", pfad};
        QTest::newRow("%U mit Schalter") << "editor --neu %U" << QStringList{"editor", "--neu", adresse};
        QTest::newRow("ohne Platzhalter") << "editor" << QStringList{"editor", pfad};
        QTest::newRow("%i und %c fallen weg") << "editor %i %c %F" << QStringList{"editor", pfad};
        QTest::newRow("Anführung und %%") << "\"/opt/mein editor/bin\" --rand=5%% %f"
                                          << QStringList{"/opt/mein editor/bin", "--rand=5%", pfad};
        QTest::newRow("nur einmal die Datei") << "editor %f %f" << QStringList{"editor", pfad};
        QTest::newRow("leer") << "" << QStringList{};
    }
    void desktopBefehl()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, befehl);
        // This literal must match pfad in desktopBefehl_data, or every row fails.
        QCOMPARE(DesktopBefehl(exec, QStringLiteral("/m/a b; $(id) \"x\".txt")), befehl);
    }

    // Der Texteditor des Desktops (der Standard für text/plain) bekommt den
    // Pfad als ein Argument, was er auch enthält.
    void texteditorOeffnen()
    {
        // Builds a private desktop configuration. mimeapps.list makes probe.desktop the default
        // for text/plain, and its Exec runs cp %f into kopie.
        QTemporaryDir ordner;
        const QString konf = ordner.filePath("konf"), daten = ordner.filePath("daten");
        QVERIFY(QDir().mkpath(konf) && QDir().mkpath(daten + "/applications"));
        const QString kopie = ordner.filePath("kopie");
        QFile m(konf + "/mimeapps.list");
        QVERIFY(m.open(QIODevice::WriteOnly));
        m.write("[Default Applications]\ntext/plain=probe.desktop\n");
        m.close();
        QFile d(daten + "/applications/probe.desktop");
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write("[Desktop Entry]\nType=Application\nName=Probe\nExec=cp %f " + QFile::encodeName(kopie) + "\n");
        d.close();
        // The source name holds ";" and "$(id)". kopie can only appear if cp got the whole name as
        // one argument.
        const QString quelle = ordner.filePath("liste; touch boese $(id).csv");
        QFile q(quelle);
        QVERIFY(q.open(QIODevice::WriteOnly));
        q.write("x");
        q.close();
        const char* namen[3] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
        // Remembers which variables were set at all, so restoring can unset those that were absent
        // instead of leaving them set to an empty value.
        std::optional<QByteArray> alt[3];
        for (int i = 0; i < 3; ++i) {
            if (qEnvironmentVariableIsSet(namen[i]))
                alt[i] = qgetenv(namen[i]);
            // Index 0 is XDG_CONFIG_HOME and gets konf; both data variables get daten.
            qputenv(namen[i], QFile::encodeName(i == 0 ? konf : daten));
        }
        DesktopShell shell;
        const bool gestartet = shell.TexteditorÖffnen(quelle);
        // The environment is restored before any QVERIFY. A failing check returns from the
        // function and would otherwise leave these variables changed for later tests.
        for (int i = 0; i < 3; ++i)
            alt[i] ? qputenv(namen[i], *alt[i]) : qunsetenv(namen[i]);
        QVERIFY(gestartet);
        QTRY_VERIFY(QFile::exists(kopie));
        QVERIFY(!QFile::exists(ordner.filePath("boese")));
    }

    // A missing absolute path and a name not found on the search path both return 0 with ENOENT. A
    // directory such as /tmp returns 0 with EACCES.
    void startenOhneProgramm()
    {
        DesktopShell shell;
        int fehler = 0;
        QCOMPARE(shell.Starten(QStringLiteral("/gibt/es/nicht"), {}, &fehler), 0);
        QCOMPARE(fehler, ENOENT);
        QCOMPARE(shell.Starten(QStringLiteral("gibt-es-nicht-xyz"), {}, &fehler), 0);
        QCOMPARE(fehler, ENOENT);
        QCOMPARE(shell.Starten(QStringLiteral("/tmp"), {}, &fehler), 0);
        QCOMPARE(fehler, EACCES);
    }

    // An existing folder yields a total above zero and free space no larger than the total. A path
    // that does not exist yields no value.
    void speicherplatz()
    {
        QTemporaryDir ordner;
        const auto platz = SpeicherplatzLesen(ordner.path());
        QVERIFY(platz.has_value());
        QVERIFY(platz->gesamt > 0);
        QVERIFY(platz->frei <= platz->gesamt);
        QVERIFY(!SpeicherplatzLesen(ordner.filePath(QStringLiteral("fehlt"))).has_value());
    }
};

QTEST_GUILESS_MAIN(tst_Plattform)
#include "tst_Plattform.moc"
