// Shell-, Laufwerks- und Systemhilfen.
#include "common/Systemhilfen.h"
#include "platform/DeutschesFormat.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <limits>

// Shared tail of the message shown when a help page is missing; hilfeAnzeigen and
// hilfeAnzeigenNichtHinaus put "Die Datei '" and the full built path in front of it, so the
// expected text depends on exactly how HilfeAnzeigen composes that path.
static const QString hilfeFehlt =
    QStringLiteral("' wurde nicht gefunden.\n\nBitte installieren Sie dieses Programm neu, um diese Datei "
                   "wiederherzustellen und die gewünschten Informationen anzuzeigen.");

// Data-driven QtTest cases for the shell, drive and formatting helpers; the rows built in each
// _data slot are fed one at a time to the slot of the same name without the suffix, which reads
// them with QFETCH.
class tst_Systemhilfen : public QObject {
    Q_OBJECT

private slots:
    // Rows pin down ZeitFormatieren: the input is a QVariant (int, double, qint64, German number
    // text or nothing) and the output is H:MM:SS, or MM:SS when hours may be dropped. Non-numeric
    // text, empty text, NaN and infinity give an empty string, while an invalid QVariant and
    // negative values count as zero.
    void zeitFormatieren_data()
    {
        QTest::addColumn<QVariant>("sekunden");
        QTest::addColumn<bool>("stundenWeglassen");
        QTest::addColumn<QString>("text");
        QTest::newRow("Stunden, Minuten, Sekunden") << QVariant(3725) << false << QStringLiteral("1:02:05");
        QTest::newRow("null Stunden gezeigt") << QVariant(125) << false << QStringLiteral("0:02:05");
        QTest::newRow("null Stunden weggelassen") << QVariant(125) << true << QStringLiteral("02:05");
        // Hours are dropped only below one hour: 3600 seconds still prints the hour field although
        // stundenWeglassen is true.
        QTest::newRow("ab einer Stunde auch beim Weglassen") << QVariant(3600) << true << QStringLiteral("1:00:00");
        QTest::newRow("negativ zählt als 0") << QVariant(-5) << false << QStringLiteral("0:00:00");
        QTest::newRow("negativ ohne Stunden") << QVariant(-5.0) << true << QStringLiteral("00:00");
        // Rounding happens before the value is split into fields: 59.5 rounds to 60, which carries
        // into one minute and gives 0:01:00, never 0:00:60.
        QTest::newRow("59,5 wird zuerst 60") << QVariant(59.5) << false << QStringLiteral("0:01:00");
        // Halves round to the even neighbour: 58.5 becomes 58 while 59.5 becomes 60, so rounding
        // half away from zero, as std::round does, would not match this row.
        QTest::newRow("halbe zur geraden Zahl abwärts") << QVariant(58.5) << false << QStringLiteral("0:00:58");
        QTest::newRow("knapp unter der Hälfte") << QVariant(0.49) << true << QStringLiteral("00:00");
        QTest::newRow("Stunden ohne führende Null") << QVariant(36000) << false << QStringLiteral("10:00:00");
        // 360000 + 59 seconds is 100 hours and 59 seconds; the hour field grows to three digits
        // instead of wrapping, and a qint64 value is accepted as input.
        QTest::newRow("mehr als 99 Stunden") << QVariant(qint64(360000) + 59) << true << QStringLiteral("100:00:59");
        // Text with a decimal comma is read as a German number, so "59,5" gives the same result as
        // the double 59.5 above.
        QTest::newRow("Zahl als deutscher Text") << QVariant(QStringLiteral("59,5")) << false << QStringLiteral("0:01:00");
        QTest::newRow("Text, der keine Zahl ist") << QVariant(QStringLiteral("abc")) << false << QString();
        QTest::newRow("leerer Text") << QVariant(QString()) << false << QString();
        QTest::newRow("leerer Wert zählt als 0") << QVariant() << false << QStringLiteral("0:00:00");
        // NaN and infinity cannot be turned into whole seconds, so like non-numeric text they give
        // an empty string rather than being clamped to zero the way negative numbers are.
        QTest::newRow("NaN") << QVariant(std::nan("")) << false << QString();
        QTest::newRow("unendlich") << QVariant(std::numeric_limits<double>::infinity()) << false << QString();
    }
    void zeitFormatieren()
    {
        QFETCH(QVariant, sekunden);
        QFETCH(bool, stundenWeglassen);
        QFETCH(QString, text);
        // An empty expected QString stands for a value the function rejects; every other row
        // expects the formatted time.
        QCOMPARE(ZeitFormatieren(sekunden, stundenWeglassen), text);
    }

    // Rows for SchreibweiseAnpassen: the whole text is lowered, then the first letter and each
    // letter after certain separators is capitalised; keinGrossNachLeerzeichen turns this off
    // after spaces only, so "(live)" still becomes "(Live)".
    void schreibweiseAnpassen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keinGrossNachLeerzeichen");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("groß nach Leerzeichen") << QStringLiteral("das ist - ein test (live)") << false
                                               << QStringLiteral("Das Ist - Ein Test (Live)");
        QTest::newRow("nicht groß nach Leerzeichen") << QStringLiteral("das ist - ein test (live)") << true
                                                     << QStringLiteral("Das ist - ein test (Live)");
        // Capitals in the input are lowered first, umlauts included: "ÄRGER" becomes "Ärger", so
        // the result does not depend on the case of the input.
        QTest::newRow("Großbuchstaben werden klein") << QStringLiteral("DAS IST ÄRGER") << false
                                                     << QStringLiteral("Das Ist Ärger");
        // After an apostrophe or a slash the next letter stays small ("O'neil", "Ac/dc"), whereas
        // a hyphen starts a new capital ("A-Ha").
        QTest::newRow("Apostroph") << QStringLiteral("o'neil") << false << QStringLiteral("O'neil");
        QTest::newRow("Schrägstrich") << QStringLiteral("ac/dc") << false << QStringLiteral("Ac/dc");
        QTest::newRow("Bindestrich") << QStringLiteral("a-ha") << false << QStringLiteral("A-Ha");
        // Lists every separator after which a capital follows; spaces are switched off here so
        // only these characters can trigger it, and each single letter between them must come out
        // upper case.
        QTest::newRow("alle Zeichen, nach denen groß folgt")
            << QStringLiteral("a-b(c)d[e]f{g}h<i>j%k$l&m*n+o~p#q\"r") << true
            << QStringLiteral("A-B(C)D[E]F{G}H<I>J%K$L&M*N+O~P#Q\"R");
        // The counterpart: underscore, semicolon, colon, comma, apostrophe, slash, backslash,
        // section sign, dot, digit and tab never trigger a capital, so only the very first letter
        // changes.
        QTest::newRow("Zeichen, nach denen klein bleibt") << QStringLiteral("a_b;c:d,e'f/g\\h§i.j1k\tl") << false
                                                          << QStringLiteral("A_b;c:d,e'f/g\\h§i.j1k\tl");
        QTest::newRow("Adresse am Anfang bleibt klein") << QStringLiteral("HTTP://WWW.BEISPIEL.DE") << false
                                                        << QStringLiteral("http://www.beispiel.de");
        QTest::newRow("www am Anfang bleibt klein") << QStringLiteral("WWW.SEITE.DE Live") << false
                                                    << QStringLiteral("www.seite.de Live");
        // ß has no single-letter upper-case form; the row checks that a leading ß stays ß and the
        // text keeps its length instead of growing to "SS".
        QTest::newRow("ß bleibt ein Zeichen") << QStringLiteral("ßa") << false << QStringLiteral("ßa");
        QTest::newRow("leerer Text") << QString() << false << QString();
    }
    void schreibweiseAnpassen()
    {
        QFETCH(QString, text);
        QFETCH(bool, keinGrossNachLeerzeichen);
        QFETCH(QString, ergebnis);
        QCOMPARE(SchreibweiseAnpassen(text, keinGrossNachLeerzeichen), ergebnis);
    }

    // Rows for NullenAuffüllen: zeros are added on the left up to the width; text as long as the
    // width or longer comes back unchanged, empty text becomes only zeros, and a negative width
    // adds nothing.
    void nullenAuffuellen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("breite");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("kürzer wird aufgefüllt") << QStringLiteral("7") << 3 << QStringLiteral("007");
        QTest::newRow("länger bleibt") << QStringLiteral("1234") << 3 << QStringLiteral("1234");
        QTest::newRow("gleich lang bleibt") << QStringLiteral("123") << 3 << QStringLiteral("123");
        QTest::newRow("leerer Text") << QString() << 2 << QStringLiteral("00");
        QTest::newRow("negative Breite") << QStringLiteral("5") << -4 << QStringLiteral("5");
    }
    void nullenAuffuellen()
    {
        QFETCH(QString, text);
        QFETCH(int, breite);
        QFETCH(QString, ergebnis);
        // The width is kept as int in the data table and narrowed to the qint16 the function
        // takes; every row lies well inside that range.
        QCOMPARE(NullenAuffüllen(text, static_cast<qint16>(breite)), ergebnis);
    }

    // Rows for BytesZuZahl, which reads the bytes as an unsigned little-endian number and returns
    // it as double: "\x00\x01" is 0 + 1 × 256 = 256, and four 0xff bytes give 2^32 − 1 =
    // 4294967295.
    void bytesZuZahl_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("zahl");
        QTest::newRow("leer") << QByteArray() << 0.0;
        QTest::newRow("ein Byte") << QByteArray("\x2a", 1) << 42.0;
        QTest::newRow("Little-Endian") << QByteArray("\x00\x01", 2) << 256.0;
        QTest::newRow("ohne Vorzeichen") << QByteArray("\xff\xff\xff\xff", 4) << 4294967295.0;
        // A single byte with the high bit set must give 128, not −128, although QByteArray stores
        // its bytes as char.
        QTest::newRow("hohes Bit zählt als Wert") << QByteArray("\x80", 1) << 128.0;
        // 300 bytes are far wider than any integer type; the row checks that such a length is
        // accepted and all-zero input still gives exactly 0.
        QTest::newRow("sehr lang aus Nullbytes") << QByteArray(300, '\0') << 0.0;
    }
    void bytesZuZahl()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(double, zahl);
        QCOMPARE(BytesZuZahl(bytes), zahl);
    }

    // Rows for ProgrammStartenVB: each argument list must reach the shell stub as separate,
    // unchanged arguments, so spaces, quotes and shell characters such as ;, $( ), backticks, |
    // and && are never split or interpreted.
    void programmStartenVB_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::newRow("ohne Argumente nur das Programm") << QStringList();
        QTest::newRow("Leerzeichen bleiben in einem Argument") << QStringList({QStringLiteral("/home/anna/Meine Lieder/liste.m3u")});
        QTest::newRow("Anführungszeichen bleiben stehen") << QStringList({QStringLiteral("\"a b\""), QStringLiteral("it's")});
        QTest::newRow("Shell-Zeichen sind gewöhnliche Zeichen")
            << QStringList({QStringLiteral("x; rm -rf ~"), QStringLiteral("$(id)"), QStringLiteral("`id` | cat && echo")});
    }
    void programmStartenVB()
    {
        QFETCH(QStringList, argumente);
        // TestUmgebung supplies a shell stub that records starts, a UI stub that collects
        // messages, and the program object u.p wired to both; on success the call must return 4242
        // from that environment.
        TestUmgebung u;
        QCOMPARE(ProgrammStartenVB(u.p, QStringLiteral("/usr/bin/spieler"), argumente), qint64(4242));
        // Exactly one start is recorded, with program path and argument list compared element by
        // element, and no message is shown on success.
        QCOMPARE(u.shell.gestartet.size(), 1);
        QCOMPARE(u.shell.gestartet[0].programm, QStringLiteral("/usr/bin/spieler"));
        QCOMPARE(u.shell.gestartet[0].argumente, argumente);
        QVERIFY(u.ui.meldungen.isEmpty());
    }

    // Rows mapping the errno the stub's start fails with to the message ProgrammStartenVB must
    // show; ENOENT and EACCES each get their own numbered description.
    void programmStartenVBFehler_data()
    {
        QTest::addColumn<int>("errnoWert");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Programm fehlt") << ENOENT
                                        << QStringLiteral("Ein Fehler (Fehler 53, Beschreibung: Datei nicht gefunden) ist "
                                                          "beim Starten eines Programmes aufgetreten.");
        QTest::newRow("nicht ausführbar") << EACCES
                                          << QStringLiteral("Ein Fehler (Fehler 70, Beschreibung: Zugriff verweigert) ist "
                                                            "beim Starten eines Programmes aufgetreten.");
    }
    void programmStartenVBFehler()
    {
        QFETCH(int, errnoWert);
        QFETCH(QString, meldung);
        TestUmgebung u;
        u.shell.startFehler = errnoWert;
        // On a failed start the result is 0 instead of a process id, and exactly one message with
        // the exclamation symbol appears.
        QCOMPARE(ProgrammStartenVB(u.p, QStringLiteral("spieler"), {QStringLiteral("/enqueue")}), qint64(0));
        QCOMPARE(u.ui.meldungen.size(), 1);
        QCOMPARE(u.ui.meldungen[0].text, meldung);
        QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
    }

    // Über den echten Start: jedes Argument kommt einzeln und unverändert an.
    void programmStartenVBEchterStart()
    {
        // Uses the real DesktopShell in place of the stub while keeping the test UI, clock and
        // program folder, so an actual /bin/sh process receives the arguments.
        TestUmgebung u;
        DesktopShell desktop;
        Programm p(u.ui, u.uhr, desktop, u.p.programmOrdner);
        const QString ziel = u.pfad(QStringLiteral("argumente.txt"));
        const QStringList argumente = {QStringLiteral("a b"), QStringLiteral("\"zitiert\""), QStringLiteral("x;y"),
                                       QStringLiteral("$(id)")};
        // The script writes each positional parameter on its own line into "$0.neu" and then
        // renames it to "$0", where $0 is ziel, the first argument after the script; because the
        // rename comes last, ziel only appears once it is fully written, so the wait below never
        // reads a half-written file.
        const QString skript = QStringLiteral("printf '%s\\n' \"$@\" > \"$0.neu\" && mv \"$0.neu\" \"$0\"");
        // The list passed is -c, the script, ziel, then the four test arguments; a positive result
        // means a process was started.
        QVERIFY(ProgrammStartenVB(p, QStringLiteral("/bin/sh"), QStringList({QStringLiteral("-c"), skript, ziel}) + argumente) > 0);
        // The process runs asynchronously, so the test polls for the output file for up to ten
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ziel), 10000);
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must hold exactly the four arguments, one per line, which shows none was split,
        // unquoted or expanded on the way.
        QCOMPARE(QString::fromUtf8(f.readAll()), argumente.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QVERIFY(u.ui.meldungen.isEmpty());
    }

    // Rows for ProgrammStarten: which target reaches the desktop and which code comes back; 33
    // when opened, 2 for a missing file or empty text, 31 for a refused scheme or when the desktop
    // cannot open the target.
    void programmStarten_data()
    {
        QTest::addColumn<QString>("ziel");   // "@" steht für den Programmordner
        QTest::addColumn<bool>("desktopÖffnet");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QString>("geöffnet");  // leer: nichts an den Desktop
        QTest::newRow("vorhandene Datei") << QStringLiteral("@/lied.mp3") << true << 33 << QStringLiteral("@/lied.mp3");
        QTest::newRow("vorhandener Ordner") << QStringLiteral("@") << true << 33 << QStringLiteral("@");
        QTest::newRow("file-Adresse") << QStringLiteral("file://@/lied.mp3") << true << 33 << QStringLiteral("@/lied.mp3");
        QTest::newRow("fehlende Datei") << QStringLiteral("@/fehlt.mp3") << true << 2 << QString();
        QTest::newRow("leerer Text") << QString() << true << 2 << QString();
        // A web address is passed on unchanged, percent escapes included.
        QTest::newRow("Internet-Adresse") << QStringLiteral("https://example.org/suche?q=a%20b") << true << 33
                                          << QStringLiteral("https://example.org/suche?q=a%20b");
        // A javascript: target is refused before the desktop is involved: nothing is opened and 31
        // is returned.
        QTest::newRow("abgelehntes Schema") << QStringLiteral("javascript:alert(1)") << true << 31 << QString();
        // The desktop is asked and reports failure; the target is still recorded as handed over
        // while the result is 31.
        QTest::newRow("kein zugeordnetes Programm") << QStringLiteral("@/lied.mp3") << false << 31
                                                    << QStringLiteral("@/lied.mp3");
    }
    void programmStarten()
    {
        QFETCH(QString, ziel);
        QFETCH(bool, desktopÖffnet);
        QFETCH(int, antwort);
        QFETCH(QString, geöffnet);
        TestUmgebung u;
        // Creates lied.mp3 in the program folder so the file rows find an existing file.
        u.datei(QStringLiteral("lied.mp3"), "ID3");
        u.shell.öffnenGelingt = desktopÖffnet;
        // The '@' placeholder is replaced by the real program folder in both target and expected
        // path, since that folder differs for every test environment.
        ziel.replace(QLatin1Char('@'), u.p.programmOrdner);
        geöffnet.replace(QLatin1Char('@'), u.p.programmOrdner);
        QCOMPARE(ProgrammStarten(u.p, ziel, QStringLiteral("/parameter")), antwort);
        // Either exactly the expected path was handed to the desktop or, for an empty expectation,
        // nothing at all.
        QCOMPARE(u.shell.geöffnet, geöffnet.isEmpty() ? QStringList() : QStringList({geöffnet}));
    }

    // Rows for HilfeAnzeigen: backslashes in the relative help path become slashes and the result
    // is placed under the program folder; an empty path means hilfe/index.htm, and a missing page
    // or a path through '..' shows the missing-file message instead of opening anything.
    void hilfeAnzeigen_data()
    {
        QTest::addColumn<QString>("datei");      // im Programmordner anzulegen, leer: keine
        QTest::addColumn<QString>("relativ");
        QTest::addColumn<QString>("seite");      // hinter dem Programmordner
        QTest::addColumn<bool>("geöffnet");
        QTest::newRow("leerer Pfad öffnet die Startseite")
            << QStringLiteral("hilfe/index.htm") << QString() << QStringLiteral("/hilfe/index.htm") << true;
        QTest::newRow("Rückstriche werden Schrägstriche")
            << QStringLiteral("hilfe/sw_nutzung.htm") << QStringLiteral("\\hilfe\\sw_nutzung.htm")
            << QStringLiteral("/hilfe/sw_nutzung.htm") << true;
        QTest::newRow("fehlende Startseite") << QString() << QString() << QStringLiteral("/hilfe/index.htm") << false;
        QTest::newRow("fehlende Seite") << QStringLiteral("hilfe/index.htm") << QStringLiteral("\\nutzung.txt")
                                        << QStringLiteral("/nutzung.txt") << false;
        // nutzung.txt does exist in the program folder, yet the path through hilfe/.. is refused;
        // the message shows the path with '..' as built, not a resolved one.
        QTest::newRow("'..' innerhalb des Ordners wird abgelehnt")
            << QStringLiteral("nutzung.txt") << QStringLiteral("\\hilfe\\..\\nutzung.txt")
            << QStringLiteral("/hilfe/../nutzung.txt") << false;
    }
    void hilfeAnzeigen()
    {
        QFETCH(QString, datei);
        QFETCH(QString, relativ);
        QFETCH(QString, seite);
        QFETCH(bool, geöffnet);
        TestUmgebung u;
        // The hilfe folder always exists, so only the presence of the page file decides between
        // opening and the message.
        QDir().mkpath(u.pfad(QStringLiteral("hilfe")));
        if (!datei.isEmpty())
            u.datei(datei, "<html></html>");
        HilfeAnzeigen(u.p, relativ);
        const QString voll = u.p.programmOrdner + seite;
        if (geöffnet) {
            QCOMPARE(u.shell.geöffnet, QStringList({voll}));
            QVERIFY(u.ui.meldungen.isEmpty());
        } else {
            QVERIFY(u.shell.geöffnet.isEmpty());
            // On failure exactly one message is expected, built from "Die Datei '", the full built
            // path and the shared tail.
            QCOMPARE(u.ui.meldungsTexte(), QStringList({QStringLiteral("Die Datei '") + voll + hilfeFehlt}));
            QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        }
    }

    // Eine vorhandene Datei außerhalb des Programmordners öffnet sich nie.
    void hilfeAnzeigenNichtHinaus()
    {
        // HilfeAnzeigen must not open a real file beside the program folder reached through
        // '\..\'; the temporary file sits in the parent folder and is removed again when draußen
        // goes out of scope.
        TestUmgebung u;
        // QTemporaryFile replaces the XXXXXX part with random characters, so the name cannot
        // collide with another run.
        QTemporaryFile draußen(QDir(u.p.programmOrdner + QStringLiteral("/..")).absoluteFilePath(QStringLiteral("XXXXXX.htm")));
        QVERIFY(draußen.open());
        // Only the file name is kept because the help path is given relative to the program
        // folder.
        const QString name = QFileInfo(draußen.fileName()).fileName();
        HilfeAnzeigen(u.p, QStringLiteral("\\..\\") + name);
        QVERIFY(u.shell.geöffnet.isEmpty());
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList({QStringLiteral("Die Datei '") + u.p.programmOrdner + QStringLiteral("/../") + name + hilfeFehlt}));
    }

    // Rows for OrdnerExistiert: true only for an existing directory, with or without a trailing
    // slash; a file, a missing path, a path below a file and the empty path give false.
    void ordnerExistiert_data()
    {
        QTest::addColumn<QString>("pfad");  // "@" steht für den Programmordner
        QTest::addColumn<bool>("ordner");
        QTest::newRow("Ordner") << QStringLiteral("@/hilfe") << true;
        QTest::newRow("Ordner mit / am Ende") << QStringLiteral("@/hilfe/") << true;
        QTest::newRow("Datei") << QStringLiteral("@/lied.mp3") << false;
        QTest::newRow("fehlender Pfad") << QStringLiteral("@/fehlt") << false;
        QTest::newRow("Pfad unter einer Datei") << QStringLiteral("@/lied.mp3/x") << false;
        QTest::newRow("leerer Pfad") << QString() << false;
    }
    void ordnerExistiert()
    {
        QFETCH(QString, pfad);
        QFETCH(bool, ordner);
        TestUmgebung u;
        QDir().mkpath(u.pfad(QStringLiteral("hilfe")));
        u.datei(QStringLiteral("lied.mp3"));
        // replace changes pfad in place and returns it, so the placeholder is resolved within the
        // same expression.
        QCOMPARE(OrdnerExistiert(pfad.replace(QLatin1Char('@'), u.p.programmOrdner)), ordner);
    }

    // Rows for LaufwerkBelegungLesen on drives that cannot be read: a missing path on the fixed
    // disk and empty text give the no-access text, while the /media path row gives the text asking
    // to insert a medium.
    void laufwerkNichtLesbar_data()
    {
        QTest::addColumn<QString>("laufwerk");  // "@" steht für den Programmordner
        QTest::addColumn<QString>("belegung");
        QTest::newRow("fehlender Pfad auf fester Platte")
            << QStringLiteral("@/fehlt") << QStringLiteral("Laufwerksdaten konnten nicht ermittelt werden. Ein Zugriff ist nicht möglich.");
        QTest::newRow("leerer Text") << QString()
                                     << QStringLiteral("Laufwerksdaten konnten nicht ermittelt werden. Ein Zugriff ist nicht möglich.");
        QTest::newRow("Wechselmedium nicht eingelegt")
            << QStringLiteral("/media/tabulon-test/KEIN-MEDIUM")
            << QStringLiteral("Laufwerksdaten konnten nicht ermittelt werden. Bitte legen Sie einen Datenträger ein.");
    }
    void laufwerkNichtLesbar()
    {
        QFETCH(QString, laufwerk);
        QFETCH(QString, belegung);
        TestUmgebung u;
        // The outputs start with values no success or failure produces, so the test sees that each
        // one is overwritten: text gets the message, gesamt becomes 1 and frei 0.
        QString text = QStringLiteral("alt");
        double gesamt = -7, frei = -7;
        LaufwerkBelegungLesen(laufwerk.replace(QLatin1Char('@'), u.p.programmOrdner), text, gesamt, frei);
        QCOMPARE(text, belegung);
        QCOMPARE(gesamt, 1.0);
        QCOMPARE(frei, 0.0);
    }

    // Reads the real drive holding the temporary folder and checks the German wording: used bytes
    // (optional) "von" total bytes with dots as thousands separators, then a percentage with at
    // most one decimal after a comma.
    void laufwerkBelegung()
    {
        QString text;
        double gesamt = 0, frei = 0;
        LaufwerkBelegungLesen(QDir::tempPath(), text, gesamt, frei);
        // Group 1 is the used amount and may be missing, group 2 the total, group 3 the
        // percentage; one to three digits followed by dot groups of three admit "1.234.567" but
        // reject "1234".
        static const QRegularExpression form(
            QStringLiteral("^([0-9]{1,3}(?:\\.[0-9]{3})*)? von ([0-9]{1,3}(?:\\.[0-9]{3})*) Bytes \\(([0-9]+(?:,[0-9])?) %\\) belegt$"));
        const QRegularExpressionMatch treffer = form.match(text);
        QVERIFY2(treffer.hasMatch(), qPrintable(text));
        QVERIFY(gesamt > 1);
        QVERIFY(frei >= 0 && frei <= gesamt);
        // Text und Zahlen kommen aus derselben Abfrage.
        QCOMPARE(treffer.captured(2), TausenderText(static_cast<qint64>(gesamt)));
        // The used amount in the text must be gesamt − frei in the same thousands form, so the
        // text's used bytes follow from the free space handed back.
        QCOMPARE(treffer.captured(1), TausenderText(static_cast<qint64>(gesamt - frei)));
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application; the moc include supplies the
// meta-object code for the class declared in this .cpp.
QTEST_GUILESS_MAIN(tst_Systemhilfen)
#include "tst_Systemhilfen.moc"
