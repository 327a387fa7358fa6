// Die Registrierung (Dateiform, atomares Schreiben, beschädigte Dateien) und
// die Operationen darauf: Typregeln, einzelne Einstellungen.
#include "common/Einstellungen.h"
#include "common/modRegistry.h"
#include "platform/Registry.h"
#include "support/Dateihilfen.h"
#include "support/OhneRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Tests for Registry, which keeps each root key in a REGEDIT4-style text file bound with anDatei,
// and for the settings helpers that convert between QVariant or typed targets and RegistryWert.
// Each test builds its own Registry or EinstellungenZustand over files in a QTemporaryDir, changes
// it through the public calls, and then checks the file's bytes, its inode and mode via Status,
// and the messages collected by meldungenAbholen. Most tests then load the file into a fresh
// Registry to show that what was saved reads back the same. Messages pile up inside the Registry
// until meldungenAbholen takes them; a later call returns only what came after. The metatype
// declarations let QTest data columns and QFETCH carry the optional value and the query list.
Q_DECLARE_METATYPE(std::optional<RegistryWert>)
// Wertname und was wertLesen unter "Software\tabulon" dafür findet.
using Nachfragen = QList<std::pair<QString, std::optional<RegistryWert>>>;
// The alias matters here: written out, the comma inside the pair's template arguments would split
// the macro argument in two.
Q_DECLARE_METATYPE(Nachfragen)

static const QString schlüssel = QStringLiteral("Software\\tabulon");

// Reads the whole file, or returns an empty array if it cannot be opened. A missing file therefore
// compares equal to empty content, so tests compare against bytes that are not empty.
static QByteArray Inhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Im Ordner ohne Schreibrecht lässt sich keine temporäre Datei anlegen; die
// alte bleibt, und die Meldung nennt den Fehler mit seiner Nummer.
static void SchreibfehlerPrüfen()
{
    // Runs under OhneRoot from schreibfehlerWirdGemeldet, because root ignores the directory
    // permissions this check relies on.
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("hkcu.reg"));
    const QByteArray alt = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Start\"=dword:000000c8\n";
    // The old file is written first, while the directory can still be written; it is the content
    // that must survive.
    DateiSchreiben(pfad, alt);
    // Read and search only: the existing file can still be opened, but no new entry such as a
    // temporary file can be created, so the replacing write has to fail.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    Registry r;
    r.anDatei(HKEY_CURRENT_USER, pfad, false);
    const bool geschrieben
        = r.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start"), RegistryWert::Zahl(7));
    // Write permission is restored before any check, because a failed QVERIFY returns at once and
    // QTemporaryDir could not remove its contents otherwise.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!geschrieben);
    // Exactly one message, naming the path, saying that the old file is kept, and giving the error
    // text and number.
    QCOMPARE(r.meldungenAbholen(),
        QStringList { QStringLiteral("Die Registrierungsdatei '%1' konnte nicht geschrieben werden; die alte Datei "
                                     "bleibt unverändert. Zugriff verweigert (Fehler 70).")
                          .arg(pfad) });
    // The failed save left the old bytes untouched.
    QCOMPARE(Inhalt(pfad), alt);
}

// Each private slot is one test case; a slot named with _data supplies the rows for the slot of
// the same name without the suffix.
class tst_Registry : public QObject {
    Q_OBJECT

private slots:
    // --- Die Datei ------------------------------------------------------

    void dateiformatHinUndZurueck()
    {
        QTemporaryDir dir;
        // The subdirectory "tabulon" does not exist yet, so the first save also has to create it.
        const QString pfad = dir.filePath(QStringLiteral("tabulon/hkcu.reg"));
        // The values cover escaping (quotes, backslashes, control characters, a NUL), non-ASCII
        // text, an empty string, a digit string that must stay text, the all-ones number, and the
        // empty name that stands for the default value.
        const QList<std::pair<QString, RegistryWert>> werte = {
            { QStringLiteral("Dateiname"), RegistryWert::Text(QStringLiteral("/home/anna/\"Lieder\"\\x.kdx")) },
            { QStringLiteral("Steuerzeichen"),
                RegistryWert::Text(QStringLiteral("a\nb\r\tc") + QChar(0) + QChar(1) + QStringLiteral("ä€")) },
            { QStringLiteral("Leer"), RegistryWert::Text(QString()) },
            { QStringLiteral("Ziffern"), RegistryWert::Text(QStringLiteral("5")) },
            { QStringLiteral("Start"), RegistryWert::Zahl(200) },
            { QStringLiteral("Minus"), RegistryWert::Zahl(0xFFFFFFFFu) },
            { QString(), RegistryWert::Text(QStringLiteral("Standardwert")) },
        };
        {
            // The inner block ends r's life before the file is read, so the file is checked
            // exactly as r left it.
            Registry r;
            r.anDatei(HKEY_CURRENT_USER, pfad, false);
            QVERIFY(r.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel));
            for (const auto& [name, wert] : werte)
                QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, schlüssel, name, wert));
        }
        // Traced: the header line, a blank line before the section, quotes and backslashes
        // escaped, \n \r \t \0 and \x01 written as escapes, ä and € as raw UTF-8, Zahl(200) as
        // eight lowercase hex digits 000000c8, and the empty name as @. Values keep the order in
        // which they were written.
        QCOMPARE(QString::fromUtf8(Inhalt(pfad)),
            QStringLiteral("REGEDIT4\n"
                           "\n[HKEY_CURRENT_USER\\Software\\tabulon]\n"
                           "\"Dateiname\"=\"/home/anna/\\\"Lieder\\\"\\\\x.kdx\"\n"
                           "\"Steuerzeichen\"=\"a\\nb\\r\\tc\\0\\x01ä€\"\n"
                           "\"Leer\"=\"\"\n"
                           "\"Ziffern\"=\"5\"\n"
                           "\"Start\"=dword:000000c8\n"
                           "\"Minus\"=dword:ffffffff\n"
                           "@=\"Standardwert\"\n"));

        // Eine neue Registrierung liest jeden Wert mit seinem Typ zurück.
        Registry neu;
        neu.anDatei(HKEY_CURRENT_USER, pfad, false);
        for (const auto& [name, wert] : werte)
            QCOMPARE(neu.wertLesen(HKEY_CURRENT_USER, schlüssel, name), std::optional<RegistryWert>(wert));
        // A well-formed file produces no messages.
        QVERIFY(neu.meldungenAbholen().isEmpty());
    }

    void namenOhneGrossUndKleinschreibung()
    {
        // No file is bound with anDatei, so everything here stays in memory.
        Registry r;
        QVERIFY(r.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel));
        // Creating Software\tabulon also made its parent key, and key names match without regard
        // to case.
        QVERIFY(r.schlüsselExistiert(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE")));
        // Leading, trailing and doubled backslashes in the path are ignored, and case does not
        // matter, so this writes into the key created above.
        QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, QStringLiteral("\\software\\\\TABULON\\"), QStringLiteral("Start"),
            RegistryWert::Zahl(1)));
        QCOMPARE(r.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("START")), RegistryWert::Zahl(1));
        // Deleting also matches names without regard to case.
        QVERIFY(r.wertLöschen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("start")));
        QVERIFY(!r.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start")));
        // Ohne Schlüssel kein Wert.
        QVERIFY(!r.wertSchreiben(
            HKEY_CURRENT_USER, QStringLiteral("Software\\fehlt"), QStringLiteral("a"), RegistryWert::Zahl(1)));
    }

    void schreibtAtomarNurFuerDenBenutzer()
    {
        QTemporaryDir dir;
        const QString ordner = dir.filePath(QStringLiteral("tabulon"));
        const QString pfad = ordner + QStringLiteral("/hkcu.reg");
        Registry r;
        r.anDatei(HKEY_CURRENT_USER, pfad, false);
        QVERIFY(r.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel));
        // The first change creates the file with mode 0600 inside a newly created directory with
        // mode 0700.
        const struct stat vorher = Status(pfad);
        QCOMPARE(vorher.st_mode & 0777, mode_t(0600));
        QCOMPARE(Status(ordner).st_mode & 0777, mode_t(0700));

        QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start"), RegistryWert::Zahl(7)));
        const struct stat nachher = Status(pfad);
        // Eine neue Datei hat die alte ersetzt, statt dass die alte umgeschrieben wurde.
        QVERIFY(nachher.st_ino != vorher.st_ino);
        QCOMPARE(nachher.st_mode & 0777, mode_t(0600));
        // No temporary or hidden file is left next to the result.
        QCOMPARE(QDir(ordner).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("hkcu.reg") });
    }

    // Speichert root die Einstellungen eines Benutzers (mit dessen Umgebung
    // gestartet), bleiben sie dessen: die neue Datei bekommt Besitzer und
    // Gruppe der alten, die Rechte bleiben 0600.
    void rootSpeichertDieEinstellungenEinesBenutzers()
    {
        // Giving a file to another owner needs root, so the test is skipped otherwise.
        if (::geteuid() != 0)
            QSKIP("Den Besitzer einer Datei setzen braucht root.");
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("hkcu.reg"));
        Registry r;
        r.anDatei(HKEY_CURRENT_USER, pfad, false);
        QVERIFY(r.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel));
        // The file is handed to Niemand before the save, so the check below can see that owner and
        // group are carried over to the replacement.
        QCOMPARE(::chown(QFile::encodeName(pfad).constData(), Niemand, Niemand), 0);
        const ino_t vorher = Status(pfad).st_ino;

        QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start"), RegistryWert::Zahl(7)));
        const struct stat nachher = Status(pfad);
        QVERIFY(nachher.st_ino != vorher);
        QCOMPARE(nachher.st_uid, Niemand);
        // The cast matches the type of st_gid, since Niemand is compared as a user id on the line
        // above.
        QCOMPARE(nachher.st_gid, gid_t(Niemand));
        QCOMPARE(nachher.st_mode & 0777, mode_t(0600));
    }

    void sammeltAenderungenZuEinemSchreibvorgang()
    {
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("hkcu.reg"));
        Registry r;
        r.anDatei(HKEY_CURRENT_USER, pfad, false);
        // From here until sammelnBeenden, changes stay in memory only.
        r.sammelnBeginnen();
        QVERIFY(r.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel));
        QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QStringLiteral("a"), RegistryWert::Zahl(1)));
        // Neither the new key nor the new value has produced a file yet.
        QVERIFY(!QFile::exists(pfad));
        // A single write at the end; it reports whether the save worked.
        QVERIFY(r.sammelnBeenden());
        QVERIFY(Inhalt(pfad).contains("\"a\"=dword:00000001"));
    }

    void schreibfehlerWirdGemeldet()
    {
        // Root is not stopped by directory permission bits, so the check runs through OhneRoot; if
        // that returns false, the test fails with the given text.
        QVERIFY2(OhneRoot(SchreibfehlerPrüfen), "ohne die Rechte von root");
    }

    // Eine beschädigte Datei: jede Zeile, die nicht zu lesen ist, wird mit
    // einer Meldung übergangen, jeder lesbare Wert gilt unter seinem Schlüssel.
    // Vor dem ersten Schreiben bleibt die Datei, wie sie war, daneben.
    void beschaedigteZeilenWerdenUebergangen_data()
    {
        // kopf replaces the header line, and mitte and ende are put into fixed places among good
        // lines. übergangen lists, in order, the reasons expected in the messages.
        QTest::addColumn<QByteArray>("kopf");
        QTest::addColumn<QByteArray>("mitte");
        QTest::addColumn<QByteArray>("ende");
        QTest::addColumn<QStringList>("übergangen");
        const QByteArray k = "REGEDIT4";
        // Die guten Zeilen stehen in 1 bis 5, "mitte" ab Zeile 6, "ende" drei Zeilen nach "mitte".
        QTest::newRow("abgeschnittener Text") << k << QByteArray() << QByteArray("\"Kaputt\"=\"/home/an")
                                              << QStringList { "Zeile 9 (unvollständig)" };
        QTest::newRow("abgeschnittene Zahl") << k << QByteArray() << QByteArray("\"Kaputt\"=dword:0000")
                                             << QStringList { "Zeile 9 (unvollständig)" };
        QTest::newRow("abgeschnittene andere Daten") << k << QByteArray() << QByteArray("\"Kaputt\"=hex:01,0")
                                                     << QStringList { "Zeile 9 (unvollständig)" };
        // A cut-off key header is reported as an unreadable key, not as an incomplete line.
        QTest::newRow("abgeschnittener Schlüssel") << k << QByteArray() << QByteArray("[HKEY_CURRENT_USER\\Softw")
                                                   << QStringList { "Zeile 9 (kein lesbarer Schlüssel)" };
        // The explicit length of 15 keeps the embedded zero byte, which the C-string constructor
        // would stop at. The bytes decode as UTF-8 but do not form a value line.
        QTest::newRow("Müllzeile") << k << QByteArray("\x13\x37\x00\x42 bin\xc3\xa4r \"=\n", 15) << QByteArray()
                                   << QStringList { "Zeile 6 (kein lesbarer Wert)" };
        QTest::newRow("ungültiges UTF-8") << k << QByteArray("\"Kaputt\"=\"\xff\xfe\"\n") << QByteArray()
                                          << QStringList { "Zeile 6 (ungültiges UTF-8)" };
        QTest::newRow("Binärdaten über drei Zeilen")
            << k << QByteArray("\xc3\x28\n\xa0\xa1\r\n\x80\"Kaputt\"=\"a\"\n") << QByteArray()
            << QStringList { "Zeilen 6 bis 8 (ungültiges UTF-8)" };
        QTest::newRow("unlesbare Werte")
            << k
            << QByteArray("\"Kaputt\"=\"\\q\"\n\"Kaputt\"=dword:000000001\n\"Kaputt\"=\"b\" c\n\"Kaputt\"=-\n"
                          "\"Kaputt\"=\"offen\nREGEDIT4\n")
            << QByteArray() << QStringList { "Zeilen 6 bis 11 (kein lesbarer Wert)" };
        QTest::newRow("unlesbarer Schlüssel")
            << k
            << QByteArray("[HKEY_CURRENT_USER\\Software\\x\n\"Kaputt\"=\"a\"\n\"Kaputt\"=dword:00000001\n"
                          "[HKEY_CURRENT_USER\\Software\\tabulon]\n")
            << QByteArray()
            << QStringList { "Zeile 6 (kein lesbarer Schlüssel)", "Zeilen 7 bis 8 (Wert eines unlesbaren Schlüssels)" };
        // A section for a root other than the file's own counts as an unreadable key. replace()
        // only rewrites HKEY_CURRENT_USER, so this line stays as it is for both roots.
        QTest::newRow("Schlüssel einer anderen Wurzel")
            << k << QByteArray("[HKEY_CLASSES_ROOT\\Software\\tabulon]\n\"Kaputt\"=\"a\"\n[HKEY_CURRENT_USER\\Software\\tabulon]\n")
            << QByteArray()
            << QStringList { "Zeile 6 (kein lesbarer Schlüssel)", "Zeile 7 (Wert eines unlesbaren Schlüssels)" };
        QTest::newRow("ohne Kopfzeile, Wert vor dem ersten Schlüssel")
            << QByteArray("\"Kaputt\"=\"a\"") << QByteArray() << QByteArray()
            << QStringList { "die Kopfzeile REGEDIT4 fehlt", "Zeile 1 (Wert vor dem ersten Schlüssel)" };
    }
    void beschaedigteZeilenWerdenUebergangen()
    {
        QFETCH(QByteArray, kopf);
        QFETCH(QByteArray, mitte);
        QFETCH(QByteArray, ende);
        QFETCH(QStringList, übergangen);
        const QList<std::pair<QString, RegistryWert>> gut = {
            { QStringLiteral("Dateiname"), RegistryWert::Text(QStringLiteral("/home/anna/Lieder ä😀.kdx")) },
            { QStringLiteral("Start"), RegistryWert::Zahl(200) },
            { QStringLiteral("Sperre"), RegistryWert::Text(QStringLiteral("abc")) },
        };
        // A subkey whose value comes after the damaged part; it shows that reading continues past
        // it.
        const QString liste = schlüssel + QStringLiteral("\\Liste");
        // The same content is tried once per root. The HKEY_LOCAL_MACHINE file is opened
        // read-only.
        for (const quint32 wurzel : { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE }) {
            const QString name = RegistryWurzelName(wurzel);
            const QByteArray w = name.toUtf8();
            // mitte and ende are written with HKEY_CURRENT_USER, and replacing that name makes
            // each row fit the root under test.
            const QByteArray inhalt = kopf + "\n\n[" + w + "\\Software\\tabulon]\n"
                + "\"Dateiname\"=\"/home/anna/Lieder ä😀.kdx\"\n\"Start\"=dword:000000c8\n"
                + QByteArray(mitte).replace("HKEY_CURRENT_USER", w) + "\"Sperre\"=\"abc\"\n[" + w
                + "\\Software\\tabulon\\Liste]\n\"1\"=\"eins\"\n" + QByteArray(ende).replace("HKEY_CURRENT_USER", w);
            QTemporaryDir dir;
            const QString pfad = dir.filePath(QStringLiteral("tabulon.reg"));
            DateiSchreiben(pfad, inhalt);
            const bool nurLesen = wurzel == HKEY_LOCAL_MACHINE;
            // Every good value must be found, and no value whose name starts with "Kaputt" may
            // survive under any key.
            const auto prüfen = [&](Registry& r) {
                for (const auto& [wert, erwartet] : gut)
                    QCOMPARE(r.wertLesen(wurzel, schlüssel, wert), std::optional<RegistryWert>(erwartet));
                QCOMPARE(r.wertLesen(wurzel, liste, QStringLiteral("1")),
                    std::optional<RegistryWert>(RegistryWert::Text(QStringLiteral("eins"))));
                for (const Registry::SchlüsselInhalt& k : r.inhalt(wurzel)) {
                    for (const auto& [wert, daten] : k.werte)
                        QVERIFY2(!wert.startsWith(QStringLiteral("Kaputt")), qPrintable(k.pfad));
                }
            };

            Registry r;
            r.anDatei(wurzel, pfad, nurLesen);
            prüfen(r);
            QStringList meldungen;
            // Reasons that start with "Zeile" get the long form, with "werden" for several lines
            // and "wird" for one. Others, such as the missing header, get the short form.
            for (const QString& ü : übergangen)
                meldungen << (ü.startsWith(QStringLiteral("Zeile"))
                        ? QStringLiteral("Die Registrierungsdatei '%1' ist beschädigt: %2 %3 übergangen.")
                              .arg(pfad, ü,
                              ü.startsWith(QStringLiteral("Zeilen")) ? QStringLiteral("werden") : QStringLiteral("wird"))
                        : QStringLiteral("Die Registrierungsdatei '%1' ist beschädigt: %2.").arg(pfad, ü));
            QCOMPARE(r.meldungenAbholen(), meldungen);

            // Das erste Schreiben bewahrt die Datei auf, wie sie war; die neue hält
            // jeden gelesenen Wert. Die Datei des Systems wird nie geschrieben.
            QCOMPARE(r.wertSchreiben(wurzel, schlüssel, QStringLiteral("Neu"), RegistryWert::Zahl(1)), !nurLesen);
            if (nurLesen) {
                // The read-only file keeps its bytes, and no copy is made next to it.
                QCOMPARE(Inhalt(pfad), inhalt);
                QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "tabulon.reg" });
                continue;
            }
            // The first save of a damaged file keeps the original bytes as "<path>.defekt", and
            // reports that with a new message.
            QCOMPARE(Inhalt(pfad + QStringLiteral(".defekt")), inhalt);
            QCOMPARE(r.meldungenAbholen(),
                QStringList { QStringLiteral("Die beschädigte Registrierungsdatei '%1' ist als '%1.defekt' aufbewahrt.")
                                  .arg(pfad) });
            Registry neu;
            neu.anDatei(wurzel, pfad, false);
            // Reloading the rewritten file gives all good values, the new one, and no messages, so
            // the damaged lines were dropped on save.
            prüfen(neu);
            QCOMPARE(neu.wertLesen(wurzel, schlüssel, QStringLiteral("Neu")),
                std::optional<RegistryWert>(RegistryWert::Zahl(1)));
            QVERIFY(neu.meldungenAbholen().isEmpty());
        }
    }

    // Jeder beschädigte Start bewahrt seine Datei neben den früheren auf, auch
    // eine, die nicht gelesen wurde (zu groß), und überschreibt keine.
    void beschaedigteStartsBehaltenJedeKopie()
    {
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("hkcu.reg"));
        const QByteArray kopf = "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Start\"=dword:000000c8\n";
        // The first damaged start is cut off inside a quoted text; the second contains bytes that
        // are not valid UTF-8.
        const QByteArray erste = kopf + "\"a\"=\"abgeschnit";
        const QByteArray zweite = kopf + "\xff\xff\n";
        // Each start is damaged and each first save keeps a copy. The second copy cannot reuse
        // ".defekt", so it goes to ".defekt.2".
        for (const QByteArray& inhalt : { erste, zweite }) {
            DateiSchreiben(pfad, inhalt);
            Registry r;
            r.anDatei(HKEY_CURRENT_USER, pfad, false);
            QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QStringLiteral("b"), RegistryWert::Zahl(1)));
            // The good value from before the damage is still there after the save.
            QCOMPARE(r.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start")), RegistryWert::Zahl(200));
        }
        // Eine Datei über 16 MB wird nicht gelesen; sie selbst geht beiseite.
        {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // 17 MB is above the 16 MB limit. Growing the file pads it with zero bytes.
            QVERIFY(f.resize(17 * 1024 * 1024));
        }
        // The inode is recorded so the check below can show that the big file itself was moved
        // aside, not copied.
        const ino_t groß = Status(pfad).st_ino;
        Registry r;
        r.anDatei(HKEY_CURRENT_USER, pfad, false);
        // The oversized file is not read at all, so even the good value at its start is missing.
        QVERIFY(!r.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start")));
        QVERIFY(r.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel));

        QCOMPARE(Inhalt(pfad + QStringLiteral(".defekt")), erste);
        QCOMPARE(Inhalt(pfad + QStringLiteral(".defekt.2")), zweite);
        // Same inode: the big file was renamed to ".defekt.3" without being read.
        QCOMPARE(Status(pfad + QStringLiteral(".defekt.3")).st_ino, groß);
        QCOMPARE(Status(pfad + QStringLiteral(".defekt")).st_mode & 0777, mode_t(0600));
        // hkcu.reg plus three kept copies, none of them overwritten.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
        QVERIFY(Inhalt(pfad).startsWith("REGEDIT4\n"));
    }

    // Ein Name, der wiederkommt: derselbe Schlüssel sammelt die Werte aller
    // seiner Abschnitte, ein wiederholter Wert gilt mit dem letzten Inhalt an
    // der Stelle und in der Schreibweise des ersten. Gleich sind Namen, die
    // sich Zeichen für Zeichen nur in der Groß- und Kleinschreibung
    // unterscheiden ("ẞ" wie "ß", nicht "SS" wie "ß"). Beschädigte Zeilen
    // dazwischen ändern keinen Wert. Was die Datei so ergibt, schreibt das
    // Speichern in dieser Reihenfolge.
    void wiederholteSchluesselUndWerte_data()
    {
        QTest::addColumn<QByteArray>("rumpf");
        QTest::addColumn<QString>("geschrieben");
        // nachfragen pairs a name with what wertLesen must then return under the tabulon key.
        QTest::addColumn<Nachfragen>("nachfragen");
        const QByteArray k = "[HKEY_CURRENT_USER\\Software\\tabulon]\n";
        const QString kopf = QStringLiteral("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n");
        const auto text = [](const char* t) { return std::optional(RegistryWert::Text(QString::fromUtf8(t))); };

        // "START" and "liste" update the values first written as "Start" and "Liste". The short
        // "dword:2" is accepted, while nine digits in another test are not.
        QTest::newRow("ein Wert zweimal: der letzte an der Stelle des ersten")
            << k + "\"Start\"=dword:00000001\n\"Liste\"=\"a\"\n\"START\"=dword:2\n\"liste\"=\"b\"\n"
            << kopf + "\"Start\"=dword:00000002\n\"Liste\"=\"b\"\n"
            << Nachfragen { { "start", RegistryWert::Zahl(2) }, { "LISTE", text("b") } };
        // The second tabulon section, written with other case and extra backslashes, merges into
        // the first: "A" overwrites "a" in place and "b" follows. In the saved text, Anderer comes
        // before tabulon.
        QTest::newRow("ein Schlüssel zweimal in anderer Schreibweise, ein anderer dazwischen")
            << k + "\"a\"=\"1\"\n[HKEY_CURRENT_USER\\Software\\Anderer]\n\"a\"=\"x\"\n"
                   "[hkey_current_user\\SOFTWARE\\\\TABULON\\]\n\"b\"=\"2\"\n\"A\"=\"3\"\n"
            << QStringLiteral("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Anderer]\n"
                              "\"a\"=\"x\"\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"a\"=\"3\"\n\"b\"=\"2\"\n")
            << Nachfragen { { "A", text("3") }, { "B", text("2") } };
        // Traced: "GRÖẞE" matches "Größe" letter by letter, but "GRÖSSE" does not. The final sigma
        // ς matches σ. The two letters outside the BMP match each other. The Kelvin sign matches
        // k. "İ" and "i" stay apart, so "I" finds 11 and the dotless "ı" finds nothing.
        QTest::newRow("Schreibweisen jenseits von ASCII")
            << k + "\"Größe\"=\"1\"\n\"GRÖẞE\"=\"2\"\n\"GRÖSSE\"=\"3\"\n\"ΟΔΟΣ\"=\"4\"\n\"οδος\"=\"5\"\n"
                   "\"𐐀\"=\"6\"\n\"𐐨\"=\"7\"\n\"\u212A\"=\"8\"\n\"k\"=\"9\"\n\"İ\"=\"10\"\n\"i\"=\"11\"\n"
            << kopf + QString::fromUtf8("\"Größe\"=\"2\"\n\"GRÖSSE\"=\"3\"\n\"ΟΔΟΣ\"=\"5\"\n\"𐐀\"=\"7\"\n"
                                        "\"\u212A\"=\"9\"\n\"İ\"=\"10\"\n\"i\"=\"11\"\n")
            << Nachfragen { { QString::fromUtf8("grösse"), text("3") }, { QString::fromUtf8("größe"), text("2") },
                   { QString::fromUtf8("οδοσ"), text("5") }, { QString::fromUtf8("𐐨"), text("7") },
                   { "K", text("9") }, { "I", text("11") }, { QString::fromUtf8("ı"), std::nullopt } };
        // An unclosed quote, invalid bytes, a bad hex digit, and a value under an unknown root
        // name are all skipped. The key and values then repeat, so a stays 1 and b ends as 4.
        QTest::newRow("beschädigte Zeilen dazwischen ändern keinen Wert")
            << k + "\"a\"=\"1\"\n\"A\"=\"kaputt\n\xff\xfe\n\"a\"=dword:0000000g\n[HKEY_NIRGENDS\\x]\n\"A\"=\"2\"\n" + k
                + "\"b\"=\"3\"\n\"B\"=\"4\"\n\"b\"=\"abgeschnit"
            << kopf + "\"a\"=\"1\"\n\"b\"=\"4\"\n"
            << Nachfragen { { "A", text("1") }, { "b", text("4") } };
        // @ and the empty quoted name are both the default value, and the last one, "z", wins. A
        // quoted "@" is an ordinary value name.
        QTest::newRow("Standardwert als @ und als leerer Name, ein Wert namens @")
            << k + "@=\"x\"\n\"@\"=\"y\"\n\"\"=\"z\"\n"
            << kopf + "@=\"z\"\n\"@\"=\"y\"\n"
            << Nachfragen { { QString(), text("z") }, { "@", text("y") } };
    }
    void wiederholteSchluesselUndWerte()
    {
        QFETCH(QByteArray, rumpf);
        QFETCH(QString, geschrieben);
        QFETCH(Nachfragen, nachfragen);
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("hkcu.reg"));
        DateiSchreiben(pfad, "REGEDIT4\n\n" + rumpf);
        Registry r;
        r.anDatei(HKEY_CURRENT_USER, pfad, false);
        // dateiText renders the root as text, and that text must match what the save below puts on
        // disk.
        QCOMPARE(QString::fromUtf8(r.dateiText(HKEY_CURRENT_USER)), geschrieben);
        for (const auto& [name, wert] : nachfragen)
            QVERIFY2(r.wertLesen(HKEY_CURRENT_USER, schlüssel, name) == wert, qPrintable(name));

        // Gespeichert und wieder gelesen: dieselben Schlüssel und Werte in derselben Folge.
        const QList<Registry::SchlüsselInhalt> inhalt = r.inhalt(HKEY_CURRENT_USER);
        // Writing and then deleting a value under Software forces a save without changing what is
        // kept, so the file is rewritten from the merged state.
        QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, QStringLiteral("Software"), QStringLiteral("x"),
            RegistryWert::Zahl(1)));
        QVERIFY(r.wertLöschen(HKEY_CURRENT_USER, QStringLiteral("Software"), QStringLiteral("X")));
        Registry neu;
        neu.anDatei(HKEY_CURRENT_USER, pfad, false);
        // The saved file reads back with the same keys and values, in the same order.
        QCOMPARE(neu.inhalt(HKEY_CURRENT_USER), inhalt);
        QCOMPARE(QString::fromUtf8(Inhalt(pfad)), geschrieben);
    }

    // Ändern, Löschen und neu Anlegen zur Laufzeit: ein geänderter Wert
    // bleibt an seiner Stelle, ein neuer (auch ein gelöschter, der
    // wiederkommt) steht am Ende; jeder übrige bleibt zu finden, und die Datei
    // gibt beim nächsten Lesen dieselbe Folge.
    void werteZurLaufzeit()
    {
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("hkcu.reg"));
        Registry r;
        r.anDatei(HKEY_CURRENT_USER, pfad, false);
        QVERIFY(r.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel));
        const auto schreiben = [&](const char* name, quint32 zahl) {
            return r.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QString::fromUtf8(name), RegistryWert::Zahl(zahl));
        };
        // Values a to e are written in this order.
        for (const char* name : { "a", "b", "c", "d", "e" })
            QVERIFY(schreiben(name, 1));
        // "B" updates b where it stands, and the first spelling "b" is kept.
        QVERIFY(schreiben("B", 2));
        QVERIFY(r.wertLöschen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("C")));
        // A second delete finds nothing and returns false.
        QVERIFY(!r.wertLöschen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("c")));
        QVERIFY(r.wertLöschen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("a")));
        QVERIFY(!r.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("c")));
        QCOMPARE(r.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("E")), RegistryWert::Zahl(1));
        // C was deleted, so "C" is new: it goes to the end and keeps the new spelling.
        QVERIFY(schreiben("C", 3));
        QVERIFY(schreiben("d", 4));

        // After the deletes and updates the order is b, d, e, then C.
        const Registry::SchlüsselInhalt erwartet { schlüssel,
            { { "b", RegistryWert::Zahl(2) }, { "d", RegistryWert::Zahl(4) }, { "e", RegistryWert::Zahl(1) },
                { "C", RegistryWert::Zahl(3) } } };
        QCOMPARE(r.inhalt(HKEY_CURRENT_USER), QList<Registry::SchlüsselInhalt> { erwartet });
        Registry neu;
        neu.anDatei(HKEY_CURRENT_USER, pfad, false);
        QCOMPARE(neu.inhalt(HKEY_CURRENT_USER), r.inhalt(HKEY_CURRENT_USER));
        // After reloading, the value is still found with the other case.
        QCOMPARE(neu.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("c")), RegistryWert::Zahl(3));
    }

    // Eine Datei, die nicht gelesen wird: es gelten die Standardwerte, und
    // die Meldung sagt, warum. Ohne Leserecht braucht es einen gewöhnlichen
    // Benutzer.
    void nichtGelesen_data()
    {
        QTest::addColumn<bool>("groß");
        QTest::addColumn<QString>("meldung");
        // The size limit case needs no special rights. The missing read permission case needs an
        // ordinary user, because root can read anyway.
        QTest::newRow("größer als 16 MB") << true
                                          << QStringLiteral("Die Registrierungsdatei '%1' ist größer als 16 MB und wird "
                                                            "nicht gelesen; es gelten die Standardwerte.");
        QTest::newRow("ohne Leserecht") << false
                                        << QStringLiteral("Die Registrierungsdatei '%1' konnte nicht gelesen werden; es "
                                                          "gelten die Standardwerte. Zugriff verweigert (Fehler 70).");
    }
    void nichtGelesen()
    {
        QFETCH(bool, groß);
        QFETCH(QString, meldung);
        // OhneRoot is used for both rows, so the permission row can take effect.
        QVERIFY(OhneRoot([&] {
            QTemporaryDir dir;
            const QString pfad = dir.filePath(QStringLiteral("hkcu.reg"));
            DateiSchreiben(pfad, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Start\"=dword:000000c8\n");
            QFile datei(pfad);
            // The file is either grown past 16 MB or made write-only for its owner.
            QVERIFY(groß ? datei.resize(17 * 1024 * 1024) : datei.setPermissions(QFileDevice::WriteOwner));
            Registry r;
            r.anDatei(HKEY_CURRENT_USER, pfad, false);
            // Nothing was read, so the value is missing and callers fall back to their defaults.
            QVERIFY(!r.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start")));
            QCOMPARE(r.meldungenAbholen(), QStringList { meldung.arg(pfad) });
        }));
    }

    void andererTypBleibtErhalten()
    {
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("hkcu.reg"));
        // hex(2) is not Text or Zahl, so it is kept as another type.
        DateiSchreiben(pfad, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Pfad\"=hex(2):41,00,00,00\n");
        Registry r;
        r.anDatei(HKEY_CURRENT_USER, pfad, false);

        QVariant wert = QStringLiteral("vorher");
        // ValueLesen returns true here but leaves the target as it was, because there is no
        // conversion for the other type.
        QVERIFY(ValueLesen(r, HKEY_CURRENT_USER, schlüssel, QStringLiteral("Pfad"), wert));
        QCOMPARE(wert, QVariant(QStringLiteral("vorher")));

        QVERIFY(r.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start"), RegistryWert::Zahl(1)));
        // A save after reading keeps the line of the other type byte for byte.
        QVERIFY(Inhalt(pfad).contains("\n\"Pfad\"=hex(2):41,00,00,00\n"));
    }

    void nurLesbareUndUnbekannteWurzeln()
    {
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("hklm.reg"));
        const QByteArray inhalt = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\tabulon]\n\"Start\"=dword:00000017\n";
        DateiSchreiben(pfad, inhalt);
        Registry r;
        r.anDatei(HKEY_LOCAL_MACHINE, pfad, true);
        // Hex 17 read as dword gives 23.
        QCOMPARE(r.wertLesen(HKEY_LOCAL_MACHINE, schlüssel, QStringLiteral("Start")), RegistryWert::Zahl(23));
        QVERIFY(!r.wertSchreiben(HKEY_LOCAL_MACHINE, schlüssel, QStringLiteral("Start"), RegistryWert::Zahl(1)));
        QVERIFY(!r.wertLöschen(HKEY_LOCAL_MACHINE, schlüssel, QStringLiteral("Start")));
        // A read-only root refuses writing, deleting and creating keys alike.
        QVERIFY(!r.schlüsselAnlegen(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\neu")));
        QCOMPARE(Inhalt(pfad), inhalt);

        // A root number that the Registry does not know.
        const quint32 unbekannt = 0x80000005u;
        QVERIFY(!r.schlüsselExistiert(unbekannt, QString()));
        QVERIFY(!r.schlüsselAnlegen(unbekannt, schlüssel));
        // Each call with an unknown root returns false or nothing.
        QVERIFY(!r.wertLesen(unbekannt, QString(), QString()));
        // Die Dateizuordnung gibt es unter Linux nicht; die Wurzel ist leer.
        QVERIFY(!r.schlüsselExistiert(HKEY_CLASSES_ROOT, QStringLiteral("Software")));
    }

    void standardPfade()
    {
        QTemporaryDir dir;
        // The old environment values are saved so they can be restored at the end.
        const QByteArray altHome = qgetenv("XDG_CONFIG_HOME");
        const QByteArray altDirs = qgetenv("XDG_CONFIG_DIRS");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
        qputenv("XDG_CONFIG_DIRS",
            QFile::encodeName(
                dir.filePath(QStringLiteral("a")) + QLatin1Char(':') + dir.filePath(QStringLiteral("b"))));

        RegistryPfade pfade = RegistryStandardPfade(QStringLiteral("tabulon"));
        // The user file goes under XDG_CONFIG_HOME, in a subdirectory named after the program.
        QCOMPARE(pfade.hkcu, dir.filePath(QStringLiteral("home/tabulon/hkcu.reg")));
        // When no system directory has the file yet, the first one in XDG_CONFIG_DIRS is chosen.
        QCOMPARE(pfade.hklm, dir.filePath(QStringLiteral("a/tabulon/hklm.reg")));
        // Der erste Systemordner, der die Datei hat.
        DateiSchreiben(dir.filePath(QStringLiteral("b/tabulon/hklm.reg")), "REGEDIT4\n");
        // Now that only "b" has the file, "b" wins over the earlier "a".
        pfade = RegistryStandardPfade(QStringLiteral("tabulon"));
        QCOMPARE(pfade.hklm, dir.filePath(QStringLiteral("b/tabulon/hklm.reg")));

        EinstellungenZustand e;
        // The settings state is wired with the same standard paths, and HKEY_LOCAL_MACHINE is
        // read-only there.
        EinstellungenDiensteEinrichten(e, QStringLiteral("tabulon"));
        QCOMPARE(e.registry.dateiPfad(HKEY_CURRENT_USER), pfade.hkcu);
        QCOMPARE(e.registry.dateiPfad(HKEY_LOCAL_MACHINE), pfade.hklm);
        QVERIFY(!e.registry.schlüsselAnlegen(HKEY_LOCAL_MACHINE, schlüssel));
        QVERIFY(bool(e.playerSuche.standardAnwendung));

        // A variable that was unset before is unset again, rather than being left as an empty
        // string.
        for (const auto& [name, alt] :
            { std::pair { "XDG_CONFIG_HOME", altHome }, std::pair { "XDG_CONFIG_DIRS", altDirs } }) {
            if (alt.isNull())
                qunsetenv(name);
            else
                qputenv(name, alt);
        }
    }

    // --- Grundoperationen und einzelne Einstellungen ----------------------

    void registryWertSchreiben_data()
    {
        QTest::addColumn<QVariant>("wert");
        QTest::addColumn<std::optional<RegistryWert>>("gespeichert");
        // A 16-bit -1 is widened with its sign, so all 32 bits are set.
        QTest::newRow("16 Bit -1 mit allen Bits gesetzt")
            << QVariant::fromValue<qint16>(-1) << std::optional(RegistryWert::Zahl(0xFFFFFFFFu));
        QTest::newRow("32 Bit") << QVariant(qint32(70000)) << std::optional(RegistryWert::Zahl(70000));
        QTest::newRow("leerer Text") << QVariant(QString()) << std::optional(RegistryWert::Text(QString()));
        // Float, bool, date and an invalid QVariant have no registry form, so nothing is stored.
        QTest::newRow("Gleitkomma schreibt nichts") << QVariant(1.5) << std::optional<RegistryWert>();
        QTest::newRow("Wahrheitswert schreibt nichts") << QVariant(true) << std::optional<RegistryWert>();
        QTest::newRow("Datum schreibt nichts") << QVariant(QDate(2003, 12, 24)) << std::optional<RegistryWert>();
        QTest::newRow("nichts schreibt nichts") << QVariant() << std::optional<RegistryWert>();
    }
    void registryWertSchreiben()
    {
        QFETCH(QVariant, wert);
        QFETCH(std::optional<RegistryWert>, gespeichert);
        Registry r;
        // Without the key every row fails, including the ones that would store nothing.
        QVERIFY(!RegistryWertSchreiben(r, HKEY_CURRENT_USER, schlüssel, QStringLiteral("w"), wert));
        QVERIFY(r.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel));
        // With the key every row succeeds, even when nothing is stored for that type.
        QVERIFY(RegistryWertSchreiben(r, HKEY_CURRENT_USER, schlüssel, QStringLiteral("w"), wert));
        QCOMPARE(r.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("w")), gespeichert);
    }

    void spezielleEinstellungLesen_data()
    {
        QTest::addColumn<std::optional<RegistryWert>>("gespeichert");
        QTest::addColumn<int>("typ"); // 0 Text, 16, 32
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QVariant>("erwartet");
        QTest::addColumn<bool>("ergebnis");
        using W = std::optional<RegistryWert>;
        // A string made of one NUL character, used to build text that ends in NUL.
        const QString nul(QChar(0));
        QTest::newRow("Text ohne Endnull bleibt ganz")
            << W(RegistryWert::Text(QStringLiteral("abc"))) << 0 << QStringLiteral("x")
            << QVariant(QStringLiteral("abc")) << true;
        // Only one trailing NUL is removed: "ab" plus two NULs reads as "ab" plus one NUL.
        QTest::newRow("echte Endnull fällt weg") << W(RegistryWert::Text(QStringLiteral("abc") + nul)) << 0
                                                 << QStringLiteral("x") << QVariant(QStringLiteral("abc")) << true;
        QTest::newRow("nur eine Endnull fällt weg") << W(RegistryWert::Text(QStringLiteral("ab") + nul + nul)) << 0
                                                    << QString() << QVariant(QStringLiteral("ab") + nul) << true;
        QTest::newRow("leerer Text") << W(RegistryWert::Text(QString())) << 0 << QStringLiteral("x")
                                     << QVariant(QString()) << true;
        QTest::newRow("Zahl in Text") << W(RegistryWert::Zahl(12)) << 0 << QStringLiteral("x")
                                      << QVariant(QStringLiteral("12")) << true;
        // A number read into text is formatted as a signed 32-bit value, so 0xFFFFFFFF becomes
        // "-1".
        QTest::newRow("ffffffff in Text")
            << W(RegistryWert::Zahl(0xFFFFFFFFu)) << 0 << QString() << QVariant(QStringLiteral("-1")) << true;
        QTest::newRow("16 Bit -1") << W(RegistryWert::Zahl(0xFFFFFFFFu)) << 16 << QStringLiteral("5")
                                   << QVariant::fromValue<qint16>(-1) << true;
        // 70000 does not fit in 16 bits, so the default is used and the call returns false.
        QTest::newRow("70000 passt nicht in 16 Bit")
            << W(RegistryWert::Zahl(70000)) << 16 << QStringLiteral("5") << QVariant::fromValue<qint16>(5) << false;
        QTest::newRow("ffffffff in 32 Bit")
            << W(RegistryWert::Zahl(0xFFFFFFFFu)) << 32 << QStringLiteral("5") << QVariant(qint32(-1)) << true;
        QTest::newRow("Ziffern als Text in 16 Bit") << W(RegistryWert::Text(QStringLiteral("42"))) << 16
                                                    << QStringLiteral("5") << QVariant::fromValue<qint16>(42) << true;
        // Text is read as a decimal number with a comma. 8,25 rounds to 8, and 2,5 rounds to the
        // even 2.
        QTest::newRow("deutsche Dezimalzahl gerundet") << W(RegistryWert::Text(QStringLiteral("8,25"))) << 32
                                                       << QStringLiteral("5") << QVariant(qint32(8)) << true;
        QTest::newRow("halbe zur geraden Zahl") << W(RegistryWert::Text(QStringLiteral("2,5"))) << 16
                                                << QStringLiteral("5") << QVariant::fromValue<qint16>(2) << true;
        QTest::newRow("Buchstaben geben den Standard")
            << W(RegistryWert::Text(QStringLiteral("abc"))) << 16 << QStringLiteral("5")
            << QVariant::fromValue<qint16>(5) << false;
        // Empty text is not a number, so the default -3 is parsed from its own text and used.
        QTest::newRow("leerer Text in Zahl gibt den Standard")
            << W(RegistryWert::Text(QString())) << 32 << QStringLiteral("-3") << QVariant(qint32(-3)) << false;
        QTest::newRow("Text über 16 Bit gibt den Standard")
            << W(RegistryWert::Text(QStringLiteral("40000"))) << 16 << QStringLiteral("5")
            << QVariant::fromValue<qint16>(5) << false;
        // A value of another type gives the default, yet the call still returns true.
        QTest::newRow("anderer Typ gibt den Standard")
            << W(RegistryWert { RegistryWert::Typ::Anderer, QStringLiteral("hex:01"), 0 }) << 0 << QStringLiteral("x")
            << QVariant(QStringLiteral("x")) << true;
        // The default text goes through the same parsing: "8,25" becomes 8, and the call returns
        // false because nothing was stored.
        QTest::newRow("fehlender Wert gibt den Standard")
            << W() << 16 << QStringLiteral("8,25") << QVariant::fromValue<qint16>(8) << false;
    }
    void spezielleEinstellungLesen()
    {
        QFETCH(std::optional<RegistryWert>, gespeichert);
        QFETCH(int, typ);
        QFETCH(QString, standard);
        QFETCH(QVariant, erwartet);
        QFETCH(bool, ergebnis);
        EinstellungenZustand e;
        QVERIFY(e.registry.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel));
        if (gespeichert)
            QVERIFY(e.registry.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QStringLiteral("w"), *gespeichert));

        // Die Ziele halten vorher etwas anderes als den Standard.
        QString text = QStringLiteral("alt");
        qint16 zahl16 = 77;
        qint32 zahl32 = 77;
        // EinstellungsZiel holds a pointer to a text, a 16-bit or a 32-bit target, picked by typ.
        const EinstellungsZiel ziel = typ == 0 ? EinstellungsZiel(&text)
            : typ == 16                        ? EinstellungsZiel(&zahl16)
                                               : EinstellungsZiel(&zahl32);
        QCOMPARE(SpezielleEinstellungLesen(e, schlüssel, QStringLiteral("w"), ziel, standard), ergebnis);
        const QVariant gelesen = typ == 0 ? QVariant(text) : typ == 16 ? QVariant::fromValue(zahl16) : QVariant(zahl32);
        QCOMPARE(gelesen, erwartet);
    }

    void spezielleEinstellungAusAndererWurzel()
    {
        EinstellungenZustand e;
        // A bare EinstellungenZustand has no files bound, so HKEY_LOCAL_MACHINE accepts writes
        // here.
        QVERIFY(e.registry.schlüsselAnlegen(HKEY_LOCAL_MACHINE, schlüssel));
        QVERIFY(
            e.registry.wertSchreiben(HKEY_LOCAL_MACHINE, schlüssel, QStringLiteral("Start"), RegistryWert::Zahl(23)));
        qint16 start = 0;
        // Without a root argument the lookup uses HKEY_CURRENT_USER, finds nothing, and returns
        // false with the default 0.
        QVERIFY(!SpezielleEinstellungLesen(e, schlüssel, QStringLiteral("Start"), &start, QStringLiteral("0")));
        QCOMPARE(start, qint16(0));
        QVERIFY(SpezielleEinstellungLesen(
            e, schlüssel, QStringLiteral("Start"), &start, QStringLiteral("0"), HKEY_LOCAL_MACHINE));
        QCOMPARE(start, qint16(23));

        // Saving without the HKEY_CURRENT_USER key stores nothing and reports nothing.
        SpezielleEinstellungSpeichern(e, schlüssel, QStringLiteral("Start"), QVariant::fromValue<qint16>(-1));
        QVERIFY(!e.registry.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start")));
        QVERIFY(e.registry.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel));
        SpezielleEinstellungSpeichern(e, schlüssel, QStringLiteral("Start"), QVariant::fromValue<qint16>(-1));
        // Once the key exists, -1 is stored as the all-ones number.
        QCOMPARE(e.registry.wertLesen(HKEY_CURRENT_USER, schlüssel, QStringLiteral("Start")),
            RegistryWert::Zahl(0xFFFFFFFFu));
    }

    void zuruecksetzenLiestNichts()
    {
        QTemporaryDir dir;
        // ProgrammAnlegen puts a program into bin, which is then the only directory searched.
        ProgrammAnlegen(dir.filePath(QStringLiteral("bin/audacious")));
        EinstellungenZustand e;
        e.playerSuche.suchPfad = { dir.filePath(QStringLiteral("bin")) };
        QVERIFY(e.registry.schlüsselAnlegen(HKEY_CURRENT_USER, schlüssel));
        QVERIFY(e.registry.wertSchreiben(HKEY_CURRENT_USER, schlüssel, QStringLiteral("w"), RegistryWert::Zahl(3)));
        // Before the reset, the program path is found.
        QVERIFY(!WinampPfadLesen(e).isEmpty());

        // With the reset flag set, stored values are ignored.
        e.EinstellungenZurücksetzen = true;
        qint32 wert = 0;
        // The stored 3 is skipped and the default 9 is used, and the call still returns true.
        QVERIFY(SpezielleEinstellungLesen(e, schlüssel, QStringLiteral("w"), &wert, QStringLiteral("9")));
        QCOMPARE(wert, 9);
        // The path lookup also returns nothing while the reset flag is set.
        QCOMPARE(WinampPfadLesen(e), QString());
    }
};

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(tst_Registry)
#include "tst_Registry.moc"
