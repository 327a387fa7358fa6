// Verschieben und Kopieren einer Datei, Pfade bereinigen, leere Ordner
// entfernen, Dateizeiten.
#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "support/Dateihilfen.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the inode number of the file a path resolves to, following symlinks because it uses stat
// rather than lstat; a failed stat yields 0, so a missing target never matches a real inode.
ino_t Inode(const QString& pfad)
{
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? st.st_ino : 0;
}

// Returns the device id that stat reports, or 0 when stat fails; two paths with the same value lie
// on the same filesystem, where a rename can move a file without copying it.
dev_t Geraet(const QString& pfad)
{
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? st.st_dev : 0;
}

// Alle Einträge eines Ordners, auch versteckte: so fällt ein Rest einer
// abgebrochenen Kopie auf.
QStringList Eintraege(const QString& ordner)
{
    // QDir::Hidden lists dot files and QDir::System lists special files and broken symlinks, so a
    // half-written temporary file or stray link left in the folder shows up in the comparison;
    // sorting by name keeps the list order stable for QCOMPARE.
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Rebuilds the exact text expected when the source is missing; the tests compare messages
// character by character, so any change in wording must be made here as well.
QString QuelleFehltText(const QString& quelle)
{
    return "Die Datei '" + quelle + "' (Quelldatei) kann nicht verschoben oder umbenannt werden.\nDiese existiert nicht.";
}

// Expected wording of a general failure: the source path, a line break, then the reason text given
// by each test.
QString FehlerText(const QString& quelle, const QString& grund)
{
    return "Es ist ein Fehler beim Ändern des Dateinamens '" + quelle + "' aufgetreten.\n" + grund;
}

// Fixed modification times for the age-based replace rules; alt is exactly one year before neu,
// and the rows rely on alt being older than neu.
const QDateTime alt(QDate(2001, 5, 1), QTime(12, 0, 0));
const QDateTime neu(QDate(2002, 5, 1), QTime(12, 0, 0));

}  // namespace

// Qt Test class: each private slot is run as a test, and a slot ending in _data supplies the rows
// that QFETCH reads in the slot of the same name.
class tst_DateiVerschieben : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot; kopieScheitertOhneRest lowers RLIMIT_FSIZE, and with
    // SIGXFSZ ignored a write past that limit returns an error (EFBIG) instead of killing the test
    // process.
    void initTestCase()
    {
        // Ein Schreiben über die Dateigrößengrenze soll scheitern, nicht den Test beenden.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    // --- PfadBereinigen ----------------------------------------------------

    void pfadBereinigen_data()
    {
        // text is the input, schalter the second argument (cast to qint16) that selects how the
        // text is treated, and erwartet the cleaned result, where an empty string means the text
        // was rejected.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("schalter");
        QTest::addColumn<QString>("erwartet");
        // With schalter 0 the text counts as a single name, so '/', ':' and '?' are all dropped;
        // with -1 it counts as a path, which keeps '/' and ':' but still drops '?'.
        QTest::newRow("Name: Trenner, Doppelpunkt und Fragezeichen fallen weg")
            << "AC/DC: Live?.mp3" << 0 << "ACDC Live.mp3";
        QTest::newRow("Pfad: Trenner und Doppelpunkt bleiben") << "AC/DC: Live?.mp3" << -1 << "AC/DC: Live.mp3";
        QTest::newRow("verbotene Zeichen in beiden Arten") << "a*b?c\"d<e>f|g" << -1 << "abcdefg";
        QTest::newRow("Backslash im Pfad bleibt, im Namen nicht") << "a\\b" << -1 << "a\\b";
        QTest::newRow("Backslash im Namen fällt weg") << "a\\b" << 0 << "ab";
        // Doubled or mixed separators, and with schalter 0 a name ending in a separator, yield an
        // empty string rather than a cleaned one.
        QTest::newRow("zwei Schrägstriche") << "/musik//a.mp3" << -1 << "";
        QTest::newRow("zwei Backslashes am Anfang") << "\\\\server\\a.mp3" << -1 << "";
        QTest::newRow("Schrägstrich und Backslash") << "a/\\b" << 0 << "";
        QTest::newRow("Backslash und Schrägstrich") << "a\\/b" << -1 << "";
        QTest::newRow("Name endet mit Schrägstrich") << "abc/" << 0 << "";
        QTest::newRow("Name endet mit Backslash") << "abc\\" << 0 << "";
        // A trailing '/' is accepted when the text is a path (-1).
        QTest::newRow("Pfad endet mit Schrägstrich") << "/musik/" << -1 << "/musik/";
        // Schalter 5 is neither 0 nor -1: the trailing '/' is dropped as in a name ("abc/" becomes
        // "abc") instead of rejecting the text.
        QTest::newRow("anderer Schalter: Ende geprüft nur bei 0") << "abc/" << 5 << "abc";
        QTest::newRow("leer") << "" << 0 << "";
        // Tab, line feed, carriage return and backspace survive, while NUL, 0x01, 0x1f, DEL (0x7f)
        // and 0x85 in the next row are removed.
        QTest::newRow("Tab, Zeilenumbrüche und Rückschritt bleiben")
            << QStringLiteral("a\tb\nc\rd\be") << 0 << QStringLiteral("a\tb\nc\rd\be");
        QTest::newRow("andere Steuerzeichen und DEL fallen weg")
            << QString("a") + QChar(0) + "b" + QChar(1) + "c" + QChar(0x1f) + "d" + QChar(0x7f) + QChar(0x85)
            << 0 << "abcd";
        QTest::newRow("Umlaute und Latin-1 bleiben") << "Über größte Straße ©½.mp3" << 0
                                                     << "Über größte Straße ©½.mp3";
        QTest::newRow("typografische einfache Anführungen bleiben")
            << QString("Rock ") + QChar(0x2018) + "n" + QChar(0x2019) + " Roll" << 0
            << QString("Rock ") + QChar(0x2018) + "n" + QChar(0x2019) + " Roll";
        QTest::newRow("Euro, Gedankenstrich und doppelte Anführungen bleiben")
            << QString("5") + QChar(0x20ac) + QChar(0x2013) + QChar(0x201e) + "x" << 0
            << QString("5") + QChar(0x20ac) + QChar(0x2013) + QChar(0x201e) + "x";
        QTest::newRow("jede Schrift bleibt") << "Łódź 東京 😀 Музыка.mp3" << 0 << "Łódź 東京 😀 Музыка.mp3";
        // 0xD83D followed by 'b' and 0xDE00 standing alone are unpaired surrogate halves, so both
        // are removed; the complete pair in the row above is kept.
        QTest::newRow("halbe Ersatzpaare fallen weg")
            << QString("a") + QChar(0xD83D) + "b" + QChar(0xDE00) + "c" << 0 << "abc";
    }
    void pfadBereinigen()
    {
        QFETCH(QString, text);
        QFETCH(int, schalter);
        QFETCH(QString, erwartet);
        // The data column holds an int, so it is narrowed to the qint16 that PfadBereinigen takes.
        QCOMPARE(PfadBereinigen(text, static_cast<qint16>(schalter)), erwartet);
    }

    // ZahlTextErhöhen adds one to decimal text and returns the result without leading zeros ("007"
    // gives "8", "-1" gives "0"); empty input, non-numeric input and a result that overflows all
    // give an empty string.
    void zahlTextErhoehen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("führende Nullen") << "007" << "8";
        QTest::newRow("negativ") << "-1" << "0";
        QTest::newRow("leer") << "" << "";
        QTest::newRow("keine Zahl") << "abc" << "";
        // 2147483647 is the largest 32-bit signed int, so adding one would overflow and the result
        // is empty.
        QTest::newRow("Überlauf") << "2147483647" << "";
    }
    void zahlTextErhoehen()
    {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        QCOMPARE(ZahlTextErhöhen(text), erwartet);
    }

    // With prefix "Lied-" and start "0", Lied-0.mp3 is a file and Lied-1.mp3 a folder, so the
    // first free candidate is Lied-2.mp3 in the same folder as the given path.
    void fortlaufendenDateinamen()
    {
        TestUmgebung u;
        u.datei("a/Lied-0.mp3");
        QDir().mkpath(u.pfad("a/Lied-1.mp3"));  // auch ein Ordner belegt den Namen
        QCOMPARE(FortlaufendenDateinamen(u.pfad("a/Lied.mp3"), "Lied-", "0", ""), u.pfad("a/Lied-2.mp3"));
        // Ohne Zahl gibt es keinen zweiten Namen.
        u.datei("a/x.mp3");
        // The empty number text cannot be increased (see zahlTextErhoehen), so no free candidate
        // can be formed and the result is an empty QString.
        QCOMPARE(FortlaufendenDateinamen(u.pfad("a/Lied.mp3"), "x", "", ""), QString());
    }

    // --- DateiVerschieben: die Wege ----------------------------------------

    void verschiebenImDateisystem()
    {
        // u supplies a temporary folder: u.datei creates a file with the given content and returns
        // its path, u.pfad only builds a path, u.p is the parameter set passed to the code under
        // test, and u.ui records the questions and messages it shows.
        TestUmgebung u;
        const QString quelle = u.datei("a/Lied.mp3", "Musik");
        const ino_t inode = Inode(quelle);
        QString ziel = u.pfad("b/c/Lied.mp3");
        // Set to a non-empty value beforehand so the test proves that a successful call clears the
        // message.
        QString meldung = "alt";
        // Mode 1 moves the file, and the missing folders b/c are created on the way; -1 means
        // success and 0 failure throughout this file.
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 1, meldung, 0), qint16(-1));
        QCOMPARE(meldung, QString());
        // ziel is passed by reference and may be rewritten (see
        // bereinigterNameTrifftVorhandeneDatei); here the name needs no change.
        QCOMPARE(ziel, u.pfad("b/c/Lied.mp3"));
        QVERIFY(!QFileInfo::exists(quelle));
        QCOMPARE(Lesen(ziel), QByteArray("Musik"));
        // Umbenannt, nicht kopiert.
        QCOMPARE(Inode(ziel), inode);
        QCOMPARE(u.ui.meldungen.size(), 0);
    }

    void kopieren()
    {
        TestUmgebung u;
        const QByteArray inhalt(300000, 'x');
        const QString quelle = u.datei("a/Lied.mp3", inhalt);
        ZeitSetzen(quelle, alt);
        // Gives the source unusual permission bits and an old modification time, so the copy can
        // be checked for carrying both over instead of using defaults.
        QVERIFY(QFile::setPermissions(quelle, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        QString ziel = u.pfad("b/Lied.mp3");
        QString meldung;
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 0, meldung, 0), qint16(-1));
        QCOMPARE(meldung, QString());
        QCOMPARE(Lesen(quelle), inhalt);
        QCOMPARE(Lesen(ziel), inhalt);
        QCOMPARE(QFileInfo(ziel).lastModified(), alt);
        // The mask 0x0FFF drops QFileDevice's owner bits (0xF000) and compares the user, group and
        // other bits.
        QCOMPARE(QFileInfo(ziel).permissions() & 0x0FFF, QFileInfo(quelle).permissions() & 0x0FFF);
        // Only the finished copy may be in b: no temporary file used during the copy may be left
        // behind.
        QCOMPARE(Eintraege(u.pfad("b")), QStringList{"Lied.mp3"});
    }

    void verschiebenAufAnderesDateisystem()
    {
        TestUmgebung u;
        // /dev/shm is normally a separate tmpfs; when it cannot be used or shares a device id with
        // the test folder, a move across filesystems cannot be produced and the test is skipped.
        QTemporaryDir anderswo(QStringLiteral("/dev/shm/tabulon-test-XXXXXX"));
        if (!anderswo.isValid() || Geraet(anderswo.path()) == Geraet(u.ordner.path()))
            QSKIP("Kein zweites Dateisystem neben dem temporären Ordner.");
        const QString quelle = anderswo.filePath("Lied.mp3");
        {
            QFile f(quelle);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Musik");
        }
        ZeitSetzen(quelle, alt);
        QString ziel = u.pfad("neu/Lied.mp3");
        QString meldung;
        // A rename cannot cross filesystems, so the move has to copy and then delete; the checks
        // cover content, the kept modification time, the removed source and the absence of
        // leftovers.
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 1, meldung, 0), qint16(-1));
        QCOMPARE(meldung, QString());
        QCOMPARE(Lesen(ziel), QByteArray("Musik"));
        QCOMPARE(QFileInfo(ziel).lastModified(), alt);
        QVERIFY(!QFileInfo::exists(quelle));
        QCOMPARE(Eintraege(u.pfad("neu")), QStringList{"Lied.mp3"});
    }

    // Eine Quelle, die sich nach dem Kopieren nicht löschen lässt: die Datei
    // liegt trotzdem am Ziel.
    void verschiebenAufAnderesDateisystemQuelleBleibt()
    {
        TestUmgebung u;
        QTemporaryDir anderswo(QStringLiteral("/dev/shm/tabulon-test-XXXXXX"));
        if (!anderswo.isValid() || Geraet(anderswo.path()) == Geraet(u.ordner.path()))
            QSKIP("Kein zweites Dateisystem neben dem temporären Ordner.");
        const QString zweite = anderswo.filePath("Zwei.mp3");
        {
            QFile f(zweite);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Zwei");
        }
        // While the lock on the folder is active the source cannot be removed from it after
        // copying; the call still reports success without a message, and the file then exists in
        // both places.
        UnveränderlichSperre sperre(anderswo.path());
        if (!sperre.aktiv)
            QSKIP("Das zweite Dateisystem erlaubt keine unveränderlichen Ordner.");
        QString ziel = u.pfad("neu/Zwei.mp3");
        QString meldung;
        QCOMPARE(DateiVerschieben(u.p, zweite, ziel, 1, meldung, 0), qint16(-1));
        QCOMPARE(meldung, QString());
        QCOMPARE(Lesen(ziel), QByteArray("Zwei"));
        QCOMPARE(Lesen(zweite), QByteArray("Zwei"));
    }

    void quelleFehlt_data()
    {
        // modus 1 moves and 0 copies; zielDa decides whether a file already sits at the target
        // before the call.
        QTest::addColumn<int>("modus");
        QTest::addColumn<bool>("zielDa");
        QTest::newRow("verschieben, Ziel fehlt auch") << 1 << false;
        QTest::newRow("kopieren, Ziel vorhanden") << 0 << true;
    }
    void quelleFehlt()
    {
        QFETCH(int, modus);
        QFETCH(bool, zielDa);
        TestUmgebung u;
        const QString quelle = u.pfad("a/Lied.mp3");
        QString ziel = zielDa ? u.datei("b/Lied.mp3", "da") : u.pfad("b/Lied.mp3");
        QString meldung;
        // Rule 2 replaces an existing target, yet the missing source is detected first: result 0,
        // the message names the source, the target keeps its state and no question is asked.
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, static_cast<qint16>(modus), meldung, 2), qint16(0));
        QCOMPARE(meldung, QuelleFehltText(quelle));
        QCOMPARE(QFileInfo::exists(ziel), zielDa);
        QVERIFY(u.ui.verschiebenBeschreibungen.isEmpty());
    }

    // --- Vorhandenes Ziel ----------------------------------------------------

    void vorhandenesZiel_data()
    {
        // Going by the row names, regel 0 asks, 1 never replaces, 2 always replaces, 3 replaces an
        // older target and otherwise asks, 4 replaces an older target and otherwise never; the
        // antworten values 1 to 4 stand for rename, replace, cancel and skip, queued in u.ui in
        // that order.
        QTest::addColumn<int>("modus");
        QTest::addColumn<int>("regel");
        QTest::addColumn<QDateTime>("zielZeit");
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<QString>("zielName");     // der Name, den ziel danach hält
        QTest::addColumn<QByteArray>("zielInhalt");  // Inhalt von Lied.mp3 danach
        QTest::addColumn<bool>("quelleBleibt");

        const QList<int> keine;
        // Rule 1 leaves both files untouched but still returns -1, so callers see a skipped file
        // as success.
        QTest::newRow("nie ersetzen: nichts geschieht, gilt als Erfolg")
            << 0 << 1 << neu << keine << -1 << "Lied.mp3" << QByteArray("Ziel") << true;
        QTest::newRow("immer ersetzen beim Verschieben")
            << 1 << 2 << neu << keine << -1 << "Lied.mp3" << QByteArray("Quelle") << false;
        QTest::newRow("immer ersetzen beim Kopieren")
            << 0 << 2 << neu << keine << -1 << "Lied.mp3" << QByteArray("Quelle") << true;
        // Rule 7 matches none of the known rules: the call fails with 0, leaves both files and
        // writes no message.
        QTest::newRow("unbekannte Regel: Fehlschlag ohne Meldung")
            << 0 << 7 << neu << keine << 0 << "Lied.mp3" << QByteArray("Ziel") << true;
        // Here the target is one minute older than the source (alt), so rule 4 replaces it.
        QTest::newRow("ältere ersetzen: Ziel älter")
            << 0 << 4 << alt.addSecs(-60) << keine << -1 << "Lied.mp3" << QByteArray("Quelle") << true;
        QTest::newRow("ältere ersetzen: Ziel neuer, sonst nie")
            << 0 << 4 << neu << keine << -1 << "Lied.mp3" << QByteArray("Ziel") << true;
        // A target with exactly the same time is not older, so rule 4 leaves it.
        QTest::newRow("ältere ersetzen: gleich alt, sonst nie")
            << 0 << 4 << alt << keine << -1 << "Lied.mp3" << QByteArray("Ziel") << true;
        // Even one second older is enough for rule 3 to replace without asking.
        QTest::newRow("ältere ersetzen: Ziel älter, ohne Frage")
            << 0 << 3 << alt.addSecs(-1) << keine << -1 << "Lied.mp3" << QByteArray("Quelle") << true;
        // A target that is not older makes rule 3 ask; the answer Überspringen (4) gives 0 and
        // leaves everything as it was.
        QTest::newRow("ältere ersetzen: Ziel neuer, Frage, Überspringen")
            << 0 << 3 << neu << QList<int>{4} << 0 << "Lied.mp3" << QByteArray("Ziel") << true;
        QTest::newRow("fragen: Überspringen")
            << 1 << 0 << neu << QList<int>{4} << 0 << "Lied.mp3" << QByteArray("Ziel") << true;
        QTest::newRow("fragen: Abbrechen, ohne Meldung")
            << 1 << 0 << neu << QList<int>{3} << 0 << "Lied.mp3" << QByteArray("Ziel") << true;
        QTest::newRow("fragen: Ersetzen")
            << 1 << 0 << neu << QList<int>{2} << -1 << "Lied.mp3" << QByteArray("Quelle") << false;
        // Renaming picks the next free numbered name: Lied-0.mp3 is taken, so ziel becomes
        // Lied-1.mp3 and receives the source's content, while the copy mode leaves the source in
        // place.
        QTest::newRow("fragen: Umbenennen mit belegtem -0")
            << 0 << 0 << neu << QList<int>{1} << -1 << "Lied-1.mp3" << QByteArray("Ziel") << true;
    }
    void vorhandenesZiel()
    {
        QFETCH(int, modus);
        QFETCH(int, regel);
        QFETCH(QDateTime, zielZeit);
        QFETCH(QList<int>, antworten);
        QFETCH(int, ergebnis);
        QFETCH(QString, zielName);
        QFETCH(QByteArray, zielInhalt);
        QFETCH(bool, quelleBleibt);

        TestUmgebung u;
        // The source gets time alt and the existing target the row's time, which together drive
        // the age rules; Lied-0.mp3 is created so that a rename has to skip a taken number.
        const QString quelle = u.datei("a/Lied.mp3", "Quelle");
        ZeitSetzen(quelle, alt);
        const QString vorhanden = u.datei("b/Lied.mp3", "Ziel");
        ZeitSetzen(vorhanden, zielZeit);
        u.datei("b/Lied-0.mp3", "null");
        for (const int a : antworten)
            u.ui.verschiebenAntworten.push_back(DateiExistiertWahl(a));

        QString ziel = vorhanden;
        QString meldung;
        // Ein Abbruch bei einer früheren Frage gilt nicht für diesen Aufruf.
        u.p.VerschiebenWahl = DateiExistiertWahl::Abbrechen;
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, static_cast<qint16>(modus), meldung, static_cast<qint16>(regel)),
                 qint16(ergebnis));
        // One recorded description per question asked, so the number of questions equals the
        // number of queued answers.
        QCOMPARE(u.ui.verschiebenBeschreibungen.size(), antworten.size());
        // Stays at zero only if no question was asked beyond the queued answers.
        QCOMPARE(u.ui.unerwarteteFragen, 0);
        // The preset Abbrechen must not survive: afterwards VerschiebenWahl holds the last answer
        // given, or the default value when no question was asked.
        QCOMPARE(u.p.VerschiebenWahl, antworten.isEmpty() ? DateiExistiertWahl {} : DateiExistiertWahl(antworten.last()));
        QCOMPARE(ziel, u.pfad("b/" + zielName));
        QCOMPARE(Lesen(vorhanden), zielInhalt);
        QCOMPARE(QFileInfo::exists(quelle), quelleBleibt);
        // After a rename the new name must hold the source's bytes, since the existing file keeps
        // its own.
        if (zielName != "Lied.mp3")
            QCOMPARE(Lesen(ziel), QByteArray("Quelle"));
        // The taken numbered name must never be overwritten, whatever the row does.
        QCOMPARE(Lesen(u.pfad("b/Lied-0.mp3")), QByteArray("null"));
        // Auch "Abbrechen" ist kein Fehler: keine Meldung, die Wahl sagt es dem Rufer.
        QCOMPARE(meldung, QString());
    }

    void frageText()
    {
        TestUmgebung u;
        // The sizes 1234 and 2 bytes appear in the question as "1.234" and "002", the same format
        // DateiGrößeText produces with -1.
        const QString quelle = u.datei("a/Lied.mp3", QByteArray(1234, 'q'));
        QString ziel = u.datei("b/Lied.mp3", "12");
        QString meldung;
        u.ui.verschiebenAntworten = {DateiExistiertWahl::Überspringen};
        // With rule 0 the copy asks, and the queued Überspringen makes the call return 0.
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 0, meldung, 0), qint16(0));
        QCOMPARE(u.ui.verschiebenBeschreibungen,
                 QStringList{"Die Datei '" + quelle + "' (1.234 Bytes groß) kann nicht umbenannt werden.\nDie Zieldatei '"
                             + ziel
                             + "' (002 Bytes groß) existiert bereits.\n\nBenennen Sie die Quelldatei mit der Funktion "
                               "'Umbenennen' in einen einmaligen Dateinamen um (z.B. 'Datei-0.mp3', 'Datei-1.mp3',...) "
                               "oder wählen Sie 'Abbrechen', um den Kopiervorgang abzubrechen. Mit der Funktion "
                               "'Ersetzen' wird die bereits existierende Datei vom Datenträger gelöscht und durch die "
                               "neue Datei ersetzt."});
    }

    // Der bereinigte Name ist der, der geprüft und ersetzt wird: eine Datei, die
    // den unbereinigten Namen trägt, bleibt unberührt.
    void bereinigterNameTrifftVorhandeneDatei()
    {
        TestUmgebung u;
        const QString quelle = u.datei("a/Lied.mp3", "Quelle");
        const QString fragezeichen = u.datei("b/Lied?.mp3", "Fragezeichen");
        const QString bereinigt = u.datei("b/Lied.mp3", "Ziel");
        QString ziel = fragezeichen;
        QString meldung;
        // Rule 2 with a target named "Lied?.mp3": ziel is rewritten to the cleaned name, the file
        // already there under that name is replaced, and the file that really carries the '?'
        // stays as it was.
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 0, meldung, 2), qint16(-1));
        QCOMPARE(ziel, bereinigt);
        QCOMPARE(Lesen(bereinigt), QByteArray("Quelle"));
        QCOMPARE(Lesen(fragezeichen), QByteArray("Fragezeichen"));

        // Nie ersetzen: auch der bereinigte Name wird nicht überschrieben.
        QVERIFY(QFile::remove(bereinigt));
        u.datei("b/Lied.mp3", "Ziel");
        ziel = fragezeichen;
        // With rule 1 the call still returns -1, but the cleaned target keeps its content; meldung
        // is reused from the first call.
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 0, meldung, 1), qint16(-1));
        QCOMPARE(Lesen(bereinigt), QByteArray("Ziel"));
    }

    // Ein Name, den die Datei schon trägt, wird beim Kopieren und Verschieben
    // nicht bereinigt: unter Linux darf er jedes Zeichen außer '/' enthalten.
    void eigenerNameBleibt_data()
    {
        QTest::addColumn<int>("modus");
        QTest::newRow("kopieren") << 0;
        QTest::newRow("verschieben") << 1;
    }
    void eigenerNameBleibt()
    {
        QFETCH(int, modus);
        TestUmgebung u;
        // Contains '"', ':', '?', '<', '|', '>' and '*', all of which PfadBereinigen would drop
        // from a new name.
        const QString name = QStringLiteral("Band - \"Live\": wer? <1|2>*.mp3");
        const QString quelle = u.datei("a/" + name, "Musik");
        QString ziel = u.pfad("b/" + name);
        const QString erwartet = ziel;
        QString meldung;
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, static_cast<qint16>(modus), meldung, 0), qint16(-1));
        QCOMPARE(ziel, erwartet);
        QCOMPARE(Lesen(erwartet), QByteArray("Musik"));
        // The copy (0) leaves the source in place, the move (1) removes it.
        QCOMPARE(QFile::exists(quelle), modus == 0);
    }

    void fehlendeOrdnerUndBereinigterName()
    {
        TestUmgebung u;
        const QString quelle = u.datei("a/Lied.mp3", "Musik");
        // Neither Neu nor Unter exists yet; they are created under their given names, and only the
        // '?' in the file name is dropped.
        QString ziel = u.pfad("Neu/Unter/Lied?.mp3");
        QString meldung;
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 0, meldung, 0), qint16(-1));
        QCOMPARE(ziel, u.pfad("Neu/Unter/Lied.mp3"));
        QCOMPARE(Lesen(ziel), QByteArray("Musik"));
        // Exactly one entry: the cleaned file, with nothing left over from the copy.
        QCOMPARE(Eintraege(u.pfad("Neu/Unter")), QStringList{"Lied.mp3"});
    }

    // --- Dieselbe Datei ------------------------------------------------------

    // Eine Datei auf sich selbst: Verschieben ist sofort erledigt, Kopieren
    // fragt nie nach "Ersetzen" (das die Quelle selbst zu löschen versprach),
    // sondern sagt, dass Quelle und Ziel dieselbe Datei sind; wer nie oder
    // immer ersetzen ließ, bekommt wie bei jeder vorhandenen Datei keine
    // Meldung. Nichts ändert sich.
    void dieselbeDatei_data()
    {
        // weg says how the target refers to the source: "gleich" is the same string, "anderer Weg"
        // passes through a/../a, and "fester Verweis" is a hard link with another name but the
        // same inode.
        QTest::addColumn<int>("modus");
        QTest::addColumn<int>("regel");
        QTest::addColumn<QString>("weg");  // wie das Ziel die Quelle nennt
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<bool>("meldung");
        QTest::newRow("verschieben auf sich selbst") << 1 << 0 << "gleich" << -1 << false;
        QTest::newRow("verschieben über einen anderen Weg, immer ersetzen") << 1 << 2 << "anderer Weg" << -1 << false;
        QTest::newRow("kopieren, Meldung anzeigen") << 0 << 0 << "gleich" << 0 << true;
        QTest::newRow("kopieren, nur ältere ersetzen, sonst Meldung") << 0 << 3 << "gleich" << 0 << true;
        QTest::newRow("kopieren über einen anderen Weg") << 0 << 0 << "anderer Weg" << 0 << true;
        QTest::newRow("kopieren auf einen festen Verweis") << 0 << 0 << "fester Verweis" << 0 << true;
        // For a copy, rules 1 and 2 return -1 without a message, as they would for any existing
        // target.
        QTest::newRow("kopieren, nie ersetzen") << 0 << 1 << "gleich" << -1 << false;
        QTest::newRow("kopieren, immer ersetzen") << 0 << 2 << "gleich" << -1 << false;
    }
    void dieselbeDatei()
    {
        QFETCH(int, modus);
        QFETCH(int, regel);
        QFETCH(QString, weg);
        QFETCH(bool, meldung);
        TestUmgebung u;
        const QString quelle = u.datei("a/Lied.mp3", "Musik");
        QString ziel = quelle;
        // "a/../a/Lied.mp3" differs as text but resolves to the source file, so a plain string
        // comparison cannot tell the two apart.
        if (weg == u"anderer Weg")
            ziel = u.pfad("a/../a/Lied.mp3");
        if (weg == u"fester Verweis") {
            ziel = u.pfad("a/Zweit.mp3");
            QVERIFY(::link(QFile::encodeName(quelle).constData(), QFile::encodeName(ziel).constData()) == 0);
        }
        // Entries taken before the call, to prove that the folder neither gains nor loses a file.
        const QStringList vorher = Eintraege(u.pfad("a"));
        const QString zielVorher = ziel;
        QString text;
        // QTEST compares against the "ergebnis" column directly, which is why that column is not
        // fetched above.
        QTEST(int(DateiVerschieben(u.p, quelle, ziel, static_cast<qint16>(modus), text, static_cast<qint16>(regel))),
              "ergebnis");
        QCOMPARE(u.ui.verschiebenBeschreibungen, QStringList());
        // The expected text uses the target as it was before the call, because ziel is passed by
        // reference and could be rewritten.
        QCOMPARE(text, meldung ? "Die Datei '" + quelle + "' kann nicht nach '" + zielVorher
                                     + "' kopiert werden.\nQuelle und Ziel sind dieselbe Datei; sie bleibt unverändert."
                               : QString());
        QCOMPARE(Lesen(quelle), QByteArray("Musik"));
        QCOMPARE(Eintraege(u.pfad("a")), vorher);
    }

    // Ein Verweis auf die Datei am Ziel, verschoben, umbenannt oder kopiert:
    // nie tritt er an ihre Stelle (er zeigte auf sich selbst, die Bytes wären
    // weg). Gefragt wird nicht, auch "immer ersetzen" ersetzt nichts; die
    // Meldung nennt den Verweis. Wer nie ersetzen lässt, bekommt wie bei jeder
    // vorhandenen Datei keine Meldung, ebenso ein Kopieren mit "immer
    // ersetzen": das Ziel hält die Bytes schon. Verweis und Datei bleiben
    // Knoten für Knoten, wie sie waren.
    void verweisAufZiel_data()
    {
        QTest::addColumn<QString>("anordnung");
        QTest::addColumn<int>("modus");
        QTest::addColumn<int>("regel");
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<bool>("meldung");
        // For each rule 0 to 4 there is a move row and a copy row; nie marks rules 1 and 4, which
        // never replace here. A move succeeds silently only under nie and otherwise returns 0 with
        // a message; a copy also succeeds under rule 2 and reports only under rules 0 and 3.
        for (int regel = 0; regel <= 4; ++regel) {
            const bool nie = regel == 1 || regel == 4;
            QTest::addRow("verschieben, Regel %d", regel) << "anderer Ordner" << 1 << regel << (nie ? -1 : 0) << !nie;
            QTest::addRow("kopieren, Regel %d", regel)
                << "anderer Ordner" << 0 << regel << (nie || regel == 2 ? -1 : 0) << (regel == 0 || regel == 3);
        }
        // Other layouts: a relative link "../y/a.mp3", a link b.mp3 beside a.mp3 in y, a chain
        // x/a.mp3 to x/m.mp3 to the file, a target reached through a linked folder w, and a target
        // that is itself a link in z.
        QTest::newRow("relativer Verweis, immer ersetzen") << "relativ" << 1 << 2 << 0 << true;
        QTest::newRow("umbenennen im Ordner") << "im Ordner" << 1 << 0 << 0 << true;
        QTest::newRow("Kette von Verweisen") << "Kette" << 1 << 2 << 0 << true;
        QTest::newRow("Ziel über einen Ordnerverweis") << "Ordnerverweis" << 1 << 0 << 0 << true;
        QTest::newRow("Ziel ist auch ein Verweis") << "beide" << 1 << 2 << 0 << true;
    }
    void verweisAufZiel()
    {
        QFETCH(QString, anordnung);
        QFETCH(int, modus);
        QFETCH(int, regel);
        QFETCH(bool, meldung);
        TestUmgebung u;
        const QString datei = u.datei("y/a.mp3", "Musik");
        QString quelle = u.pfad("x/a.mp3");
        // By default the target is the real file the source links to; two layouts below replace
        // it.
        QString ziel = datei;
        QDir().mkpath(u.pfad("x"));
        if (anordnung == u"relativ")
            QVERIFY(QFile::link("../y/a.mp3", quelle));
        else if (anordnung == u"im Ordner")
            QVERIFY(QFile::link("a.mp3", quelle = u.pfad("y/b.mp3")));
        else if (anordnung == u"Kette")
            QVERIFY(QFile::link(datei, u.pfad("x/m.mp3")) && QFile::link(u.pfad("x/m.mp3"), quelle));
        else
            QVERIFY(QFile::link(datei, quelle));
        if (anordnung == u"Ordnerverweis") {
            QVERIFY(QFile::link(u.pfad("y"), u.pfad("w")));
            ziel = u.pfad("w/a.mp3");
        } else if (anordnung == u"beide") {
            QDir().mkpath(u.pfad("z"));
            QVERIFY(QFile::link(datei, ziel = u.pfad("z/a.mp3")));
        }
        // Node states recorded before the call; comparing them afterwards shows that none of the
        // three nodes was altered or swapped.
        const QString quelleVorher = KnotenText(quelle), zielVorher = KnotenText(ziel), dateiVorher = KnotenText(datei);
        // Keeps the target as named before the call, since ziel may be rewritten by it.
        const QString gefragt = ziel;
        // Wer doch gefragt würde, ersetzte.
        u.ui.verschiebenAntworten = {DateiExistiertWahl::Ersetzen};
        QString text;
        QTEST(int(DateiVerschieben(u.p, quelle, ziel, qint16(modus), text, qint16(regel))), "ergebnis");
        QCOMPARE(u.ui.verschiebenBeschreibungen, QStringList());
        QString erwartet;
        // When both paths are links a separate text names them as two links to the same file;
        // every other layout uses VerweisAufZielMeldung, with the move flag taken from modus == 1.
        if (meldung && anordnung == u"beide")
            erwartet = "Die Datei '" + quelle + "' kann nicht nach '" + gefragt + "' verschoben oder umbenannt werden.\n'"
                + quelle + "' und '" + gefragt + "' sind Verweise auf dieselbe Datei. Beide bleiben unverändert.";
        else if (meldung)
            erwartet = VerweisAufZielMeldung(quelle, gefragt, modus == 1);
        QCOMPARE(text, erwartet);
        QCOMPARE(Lesen(datei), QByteArray("Musik"));
        QCOMPARE(KnotenText(datei), dateiVorher);
        QCOMPARE(KnotenText(quelle), quelleVorher);
        QCOMPARE(KnotenText(gefragt), zielVorher);
    }

    // Während die Frage offen ist, wird die Quelle zu einem Verweis auf das
    // Ziel: "Ersetzen" setzt ihn trotzdem nicht an dessen Stelle.
    void quelleWirdVerweisWaehrendDerFrage()
    {
        TestUmgebung u;
        const QString quelle = u.datei("x/a.mp3", "Neu");
        const QString datei = u.datei("y/a.mp3", "Musik");
        // The callback runs while the question is shown and turns quelle into a link to datei, as
        // the isSymLink check below confirms, so the test only passes if the link check still
        // applies after the answer.
        u.ui.beiVerschiebenFrage = [&] { Tauschen(quelle, u.pfad("x/weg.mp3"), datei, QStringLiteral("verweis")); };
        u.ui.verschiebenAntworten = {DateiExistiertWahl::Ersetzen};
        QString ziel = datei;
        QString text;
        // Despite the answer Ersetzen the call returns 0 with the link message, after exactly one
        // question.
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 1, text, 0), qint16(0));
        QCOMPARE(u.ui.verschiebenBeschreibungen.size(), 1);
        QCOMPARE(text, VerweisAufZielMeldung(quelle, datei, true));
        QVERIFY(QFileInfo(quelle).isSymLink());
        QVERIFY(!QFileInfo(datei).isSymLink());
        QCOMPARE(Lesen(datei), QByteArray("Musik"));
    }

    // Andersherum darf es sein, wenn der Benutzer ersetzen lässt: die Datei
    // tritt an die Stelle eines Verweises auf sie (verschoben) oder eine
    // Kopie (kopiert); verloren geht nichts.
    void dateiErsetztVerweisAufSich_data()
    {
        QTest::addColumn<int>("modus");
        QTest::newRow("verschieben") << 1;
        QTest::newRow("kopieren") << 0;
    }
    void dateiErsetztVerweisAufSich()
    {
        QFETCH(int, modus);
        TestUmgebung u;
        const QString quelle = u.datei("y/a.mp3", "Musik");
        QDir().mkpath(u.pfad("x"));
        QString ziel = u.pfad("x/a.mp3");
        // The target is a symlink to the source; rule 0 asks once and the queued answer is
        // Ersetzen.
        QVERIFY(QFile::link(quelle, ziel));
        u.ui.verschiebenAntworten = {DateiExistiertWahl::Ersetzen};
        QString text;
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, qint16(modus), text, 0), qint16(-1));
        QCOMPARE(text, QString());
        QCOMPARE(u.ui.verschiebenBeschreibungen.size(), 1);
        // The link is replaced by a real file holding the bytes, and the source is gone only after
        // a move.
        QVERIFY(!QFileInfo(ziel).isSymLink());
        QCOMPARE(Lesen(ziel), QByteArray("Musik"));
        QCOMPARE(QFileInfo::exists(quelle), modus != 1);
    }

    void schreibweiseAendern()
    {
        TestUmgebung u;
        // Only the case of the name changes within one folder; the new name is free, so the rename
        // happens without a question and a single entry remains.
        const QString quelle = u.datei("a/lied.mp3", "Musik");
        QString ziel = u.pfad("a/Lied.mp3");
        QString meldung;
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 1, meldung, 0), qint16(-1));
        QCOMPARE(Eintraege(u.pfad("a")), QStringList{"Lied.mp3"});
        QCOMPARE(u.ui.verschiebenBeschreibungen.size(), 0);
        // Trägt eine andere Datei den neuen Namen, ist das eine Kollision wie jede.
        u.datei("a/lied.mp3", "Andere");
        QString zurück = u.pfad("a/lied.mp3");
        QString nach = u.pfad("a/Lied.mp3");
        u.ui.verschiebenAntworten = {DateiExistiertWahl::Überspringen};
        QCOMPARE(DateiVerschieben(u.p, zurück, nach, 1, meldung, 0), qint16(0));
        QCOMPARE(Lesen(nach), QByteArray("Musik"));
        QCOMPARE(Lesen(zurück), QByteArray("Andere"));
    }

    // --- Fehler --------------------------------------------------------------

    void ordnerDurchDateiVersperrt()
    {
        TestUmgebung u;
        const QString quelle = u.datei("a/Lied.mp3", "Musik");
        // A plain file sits where a folder is needed, so creating datei/Unter fails and the move
        // returns 0 with a FehlerText message; the source is untouched.
        u.datei("datei", "kein Ordner");
        QString ziel = u.pfad("datei/Unter/Lied.mp3");
        QString meldung;
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 1, meldung, 0), qint16(0));
        QCOMPARE(meldung, FehlerText(quelle, "Datei existiert bereits (Fehler 58)."));
        QCOMPARE(Lesen(quelle), QByteArray("Musik"));
    }

    void zielNichtLoeschbar()
    {
        TestUmgebung u;
        const QString quelle = u.datei("a/Lied.mp3", "Quelle");
        const QString vorhanden = u.datei("b/Lied.mp3", "Ziel");
        // While the target is locked it cannot be deleted, so rule 2 cannot replace it: 0 and a
        // message of its own, with both files unchanged.
        UnveränderlichSperre sperre(vorhanden);
        if (!sperre.aktiv)
            QSKIP("Das Dateisystem erlaubt hier keine unveränderlichen Dateien.");
        QString ziel = vorhanden;
        QString meldung;
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 1, meldung, 2), qint16(0));
        QCOMPARE(meldung, "Die Datei '" + vorhanden
                              + "' konnte nicht überschrieben werden, da diese nicht gelöscht werden kann.");
        QCOMPARE(Lesen(quelle), QByteArray("Quelle"));
        QCOMPARE(Lesen(vorhanden), QByteArray("Ziel"));
    }

    void zielOrdnerGesperrt()
    {
        TestUmgebung u;
        const QString quelle = u.datei("a/Lied.mp3", "Quelle");
        QVERIFY(QDir().mkpath(u.pfad("b")));
        // root bypasses permission bits, so as root only the lock can stop writes to b; any other
        // user simply loses write permission on b, and std::optional keeps the lock unused in that
        // case.
        std::optional<UnveränderlichSperre> sperre;
        if (::geteuid() == 0) {
            sperre.emplace(u.pfad("b"));
            if (!sperre->aktiv)
                QSKIP("Als root ohne unveränderliche Ordner lässt sich kein Schreibverbot herstellen.");
        } else {
            QVERIFY(QFile::setPermissions(u.pfad("b"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        QString ziel = u.pfad("b/Lied.mp3");
        QString meldung;
        const qint16 ergebnis = DateiVerschieben(u.p, quelle, ziel, 0, meldung, 0);
        // The lock is lifted and write access restored before any QCOMPARE, because a failed
        // comparison returns early and would leave b locked, so the temporary folder could not be
        // cleaned up.
        sperre.reset();
        QFile::setPermissions(u.pfad("b"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(ergebnis, qint16(0));
        // A blank line and the hint from u.p.konstanten.DateiFehlerHinweis follow the reason in
        // this message.
        QCOMPARE(meldung, FehlerText(quelle, "Auf die Datei kann nicht zugegriffen werden (Fehler 70).\n\n"
                                                 + u.p.konstanten.DateiFehlerHinweis));
        QCOMPARE(Lesen(quelle), QByteArray("Quelle"));
        // b stays empty: no partial or temporary file was created.
        QCOMPARE(Eintraege(u.pfad("b")), QStringList());
    }

    // Eine Kopie, die mittendrin scheitert, hinterlässt nichts im Zielordner.
    void kopieScheitertOhneRest()
    {
        TestUmgebung u;
        // 200 KiB of content against a 64 KiB limit on file size set below, so the copy fails
        // partway through its writes.
        const QByteArray inhalt(200 * 1024, 'x');
        const QString quelle = u.datei("a/Lied.mp3", inhalt);
        QVERIFY(QDir().mkpath(u.pfad("b")));
        QString ziel = u.pfad("b/Lied.mp3");
        QString meldung;
        rlimit vorher {};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &vorher) == 0);
        rlimit eng = vorher;
        eng.rlim_cur = 64 * 1024;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &eng) == 0);
        const qint16 ergebnis = DateiVerschieben(u.p, quelle, ziel, 0, meldung, 0);
        ::setrlimit(RLIMIT_FSIZE, &vorher);
        QCOMPARE(ergebnis, qint16(0));
        QCOMPARE(meldung, FehlerText(quelle, "Datenträger voll (Fehler 61)."));
        // The partly written copy has been removed, and the source still holds all 200 KiB.
        QCOMPARE(Eintraege(u.pfad("b")), QStringList());
        QCOMPARE(Lesen(quelle), inhalt);
    }

    // --- OrdnerLöschenFragen -------------------------------------------------

    void ordnerLoeschenFragen_data()
    {
        // einstellung is stored in intEinstellungenLeereOrdnerLöschen, art sets up the folder,
        // antworten are the queued Antwort values, and the last three columns give the expected
        // result, whether the folder remains, and whether an error message follows.
        QTest::addColumn<int>("einstellung");
        QTest::addColumn<QString>("art");  // leer, versteckt, fehlt, verweis
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<bool>("ordnerBleibt");
        QTest::addColumn<bool>("fehlerMeldung");
        // With the setting at 0 the call returns -1 without asking and keeps the folder.
        QTest::newRow("Einstellung aus: keine Frage") << 0 << "leer" << QList<int>{} << -1 << true << false;
        // A missing folder or one holding only a hidden file returns 0 without a question.
        QTest::newRow("Ordner fehlt") << 1 << "fehlt" << QList<int>{} << 0 << false << false;
        QTest::newRow("nur eine versteckte Datei") << 1 << "versteckt" << QList<int>{} << 0 << true << false;
        QTest::newRow("leer, Nein") << 1 << "leer" << QList<int>{int(Antwort::Nein)} << -1 << true << false;
        QTest::newRow("leer, Ja") << 1 << "leer" << QList<int>{int(Antwort::Ja)} << -1 << false << false;
        // The answer Ja is followed by a failed removal, which gives a second message answered
        // with Ok, and the result 0.
        QTest::newRow("Ja, Entfernen scheitert")
            << 1 << "verweis" << QList<int>{int(Antwort::Ja), int(Antwort::Ok)} << 0 << true << true;
    }
    void ordnerLoeschenFragen()
    {
        QFETCH(int, einstellung);
        QFETCH(QString, art);
        QFETCH(QList<int>, antworten);
        QFETCH(int, ergebnis);
        QFETCH(bool, ordnerBleibt);
        QFETCH(bool, fehlerMeldung);

        TestUmgebung u;
        u.p.einstellungen.intEinstellungenLeereOrdnerLöschen = static_cast<qint16>(einstellung);
        QString ordner = u.pfad("Leer");
        if (art == "leer")
            QVERIFY(QDir().mkpath(ordner));
        else if (art == "versteckt")
            u.datei("Leer/.versteckt");
        else if (art == "verweis") {
            // Ein Verweis auf einen leeren Ordner lässt sich nicht mit rmdir entfernen.
            QVERIFY(QDir().mkpath(u.pfad("echt")));
            // Leer is a symlink to the empty folder echt rather than a folder of its own.
            QVERIFY(QFile::link(u.pfad("echt"), ordner));
        }
        for (const int a : antworten)
            u.ui.antworten.push_back(static_cast<Antwort>(a));

        QCOMPARE(OrdnerLöschenFragen(u.p, ordner), qint16(ergebnis));
        QCOMPARE(u.ui.unerwarteteFragen, 0);
        QCOMPARE(QFileInfo::exists(ordner), ordnerBleibt);
        QStringList erwartet;
        // The question names the folder with a trailing '/' added to the path.
        if (!antworten.isEmpty())
            erwartet << "Der Ordner '" + ordner + "/' ist (nun) leer.\nMöchten Sie diesen entfernen?";
        if (fehlerMeldung)
            erwartet << "Der Ordner '" + ordner
                    + "/' konnte nicht gelöscht werden.\nMöglicherweise ist dieser schreibgeschützt oder es befinden "
                      "sich noch (versteckte) Dateien darin.";
        QCOMPARE(u.ui.meldungsTexte(), erwartet);
        // Every message uses the exclamation icon; the question offers Ja/Nein and the error only
        // Ok.
        for (const auto& m : u.ui.meldungen)
            QCOMPARE(m.symbol, MeldungsSymbol::Ausrufezeichen);
        if (!antworten.isEmpty())
            QCOMPARE(u.ui.meldungen[0].knöpfe, MeldungsKnöpfe::JaNein);
        if (fehlerMeldung)
            QCOMPARE(u.ui.meldungen[1].knöpfe, MeldungsKnöpfe::Ok);
    }

    // --- Dateizeiten und Größe -----------------------------------------------

    void getFTime()
    {
        TestUmgebung u;
        const QString pfad = u.datei("a.mp3", "x");
        // The time has 789 ms, but GetFTime returns it cut down to whole seconds: 18:30:15.789
        // becomes 18:30:15, with -1 for success.
        ZeitSetzen(pfad, QDateTime(QDate(2003, 7, 1), QTime(18, 30, 15, 789)));
        QDateTime datum;
        QCOMPARE(GetFTime(pfad, datum), qint16(-1));
        QCOMPARE(datum, QDateTime(QDate(2003, 7, 1), QTime(18, 30, 15)));

        const QDateTime vorher(QDate(2000, 1, 1), QTime(1, 2, 3));
        datum = vorher;
        // A missing file and a folder both return 0 and leave datum exactly as it was before the
        // call.
        QCOMPARE(GetFTime(u.pfad("fehlt.mp3"), datum), qint16(0));
        QCOMPARE(datum, vorher);
        QCOMPARE(GetFTime(u.ordner.path(), datum), qint16(0));
        QCOMPARE(datum, vorher);
    }

    void systemzeitZuDatum()
    {
        // 999 ms are dropped rather than rounded: 07:04:09.999 becomes 07:04:09.
        Systemzeit s;
        s.jahr = 2004;
        s.monat = 3;
        s.tag = 5;
        s.stunde = 7;
        s.minute = 4;
        s.sekunde = 9;
        s.millisekunden = 999;
        QCOMPARE(SystemzeitZuDatum(s), QDateTime(QDate(2004, 3, 5), QTime(7, 4, 9)));
        // An impossible month (13) does not fail; the result falls back to the fixed date
        // 1899-12-30 00:00:00.
        s.monat = 13;
        QCOMPARE(SystemzeitZuDatum(s), QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)));
    }

    void dateiGroesseText()
    {
        TestUmgebung u;
        const QString klein = u.datei("klein", "12");
        const QString groß = u.datei("gross", QByteArray(1234567, 'g'));
        // With -1 the size is grouped by dots and padded to at least three digits (2 gives "002",
        // 1234567 gives "1.234.567"); 0 and 1 give plain digits, and a missing file gives an empty
        // string.
        QCOMPARE(DateiGrößeText(klein, -1), QString("002"));
        QCOMPARE(DateiGrößeText(klein, 0), QString("2"));
        QCOMPARE(DateiGrößeText(groß, -1), QString("1.234.567"));
        QCOMPARE(DateiGrößeText(groß, 1), QString("1234567"));
        QCOMPARE(DateiGrößeText(u.pfad("fehlt"), -1), QString());
    }
};

// Generates main() with a QCoreApplication, as no widgets are needed; the .moc include is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_DateiVerschieben)
#include "tst_DateiVerschieben.moc"
