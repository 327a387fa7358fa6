// Liegt ein Ordner auf einem Wechselmedium, das fehlt? Nach dem, was stat
// sagt, nach einer Einhängetabelle und fstab aus Dateien und mit echten
// Einhängungen; die Tabelle des Systems wird behalten, bis sie sich ändert.
// Die Plätze der Medien liegen unter dem Ordner des Tests, unter dem Ordner
// eines Benutzers wie direkt unter /media.
#include "platform/Einhaengetabelle.h"
#include "platform/Laufwerke.h"
#include "support/Dateihilfen.h"
#include "support/Einhaengen.h"
#include "support/Medienplaetze.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Ein Ort, wie ihn die Einhängetabelle und fstab schreiben: Leerzeichen,
// Tabulator, Zeilenwechsel und "\" als "\" und drei Oktalziffern.
static QByteArray Tabellenfeld(const QString& ort)
{
    // Works on the local 8-bit encoding byte by byte. Space 32 is octal 40, giving "\040"; tab 9
    // gives "\011", newline 10 "\012" and backslash 92 "\134". rightJustified pads to three
    // digits; all other bytes are copied unchanged.
    QByteArray feld;
    for (const char c : QFile::encodeName(ort)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            feld += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
        else
            feld += c;
    }
    return feld;
}

class tst_WechselmediumFehlt : public QObject {
    Q_OBJECT

private slots:
    // Ob der Platz eines Mediums für ein fehlendes steht, nach dem, was stat sagt.
    void fehltNachBefund_data()
    {
        QTest::addColumn<bool>("platzDa");
        QTest::addColumn<int>("platzGerät");
        QTest::addColumn<bool>("leer");
        QTest::addColumn<bool>("elternDa");
        QTest::addColumn<bool>("fehlt");
        QTest::newRow("Platz gibt es nicht") << false << 0 << false << true << true;
        // Empty and on the parent's device is read as unmounted. With files on the same device it
        // is an ordinary folder, and empty on its own device it is a mounted empty medium.
        QTest::newRow("leer auf dem Gerät darüber: ausgehängt") << true << 1 << true << true << true;
        QTest::newRow("mit Dateien auf dem Gerät darüber: gewöhnlicher Ordner")
            << true << 1 << false << true << false;
        QTest::newRow("leer auf eigenem Gerät: leeres Medium eingehängt") << true << 2 << true << true << false;
        // When the parent cannot be read there is nothing to compare the device with, and the
        // place is not reported missing.
        QTest::newRow("Elternordner nicht lesbar") << true << 1 << true << false << false;
    }
    void fehltNachBefund()
    {
        QFETCH(bool, platzDa);
        QFETCH(int, platzGerät);
        QFETCH(bool, leer);
        QFETCH(bool, elternDa);
        OrdnerBefund platz{platzDa, quint64(platzGerät), leer};
        OrdnerBefund eltern{elternDa, 1, false};
        // QTEST compares directly with the fetched column "fehlt".
        QTEST(WechselmediumFehltNach(platz, eltern), "fehlt");
    }

    // Dasselbe auf der Platte, mit den Plätzen der Medien unter einem
    // temporären Ordner "%W": ein leerer Platz, ein Ordner mit Dateien unter
    // /mnt, ein Verweis aus dem Benutzerordner auf den leeren Platz.
    void fehltImDateisystem_data()
    {
        // "%W" stands for the temporary test folder, which the test function substitutes before
        // asking.
        QTest::addColumn<QString>("ordner");
        QTest::addColumn<bool>("fehlt");
        QTest::newRow("unter einem leeren Platz") << "%W/media/anna/LEER/Unterwegs" << true;
        QTest::newRow("der leere Platz selbst") << "%W/media/anna/LEER" << true;
        QTest::newRow("Platz gibt es nicht") << "%W/media/anna/WEG/Unterwegs/Neu" << true;
        QTest::newRow("unter /run/media ohne Platz") << "%W/run/media/anna/USB" << true;
        QTest::newRow("unter /mnt ohne Platz") << "%W/mnt/usb/Musik" << true;
        QTest::newRow("Ordner mit Dateien unter /mnt") << "%W/mnt/archiv/Neu" << false;
        QTest::newRow("Benutzerordner unter /media ist kein Platz") << "%W/media/anna" << false;
        QTest::newRow("leerer Ordner direkt unter /media") << "%W/media/LEER8" << true;
        QTest::newRow("/mnt selbst ist kein Platz") << "%W/mnt" << false;
        QTest::newRow("über einen Verweis auf den leeren Platz") << "%W/home/anna/stick/Unterwegs" << true;
        QTest::newRow("gewöhnlicher Ordner") << "%W/home/anna/Musik/Neu" << false;
        // The ".." steps lead out of the empty place into an existing Musik folder of a user,
        // which lies under no place.
        QTest::newRow("'..' führt aus dem Platz heraus") << "%W/media/anna/LEER/../../../home/anna/Musik" << false;
        // This row has no "%W". While Medienplätze points at the test folder, the system's own
        // /media places do not count.
        QTest::newRow("die Plätze des Systems gelten nicht mehr") << "/media/anna/WEG/Unterwegs" << false;
    }
    void fehltImDateisystem()
    {
        QFETCH(QString, ordner);
        // Every row builds its own fresh layout in a new temporary folder.
        QTemporaryDir w;
        QVERIFY(QDir().mkpath(w.filePath(QStringLiteral("media/anna/LEER"))));
        QVERIFY(QDir().mkpath(w.filePath(QStringLiteral("media/LEER8"))));
        QVERIFY(QDir().mkpath(w.filePath(QStringLiteral("mnt/archiv"))));
        QVERIFY(QDir().mkpath(w.filePath(QStringLiteral("home/anna/Musik"))));
        QFile notiz(w.filePath(QStringLiteral("mnt/archiv/Notiz.txt")));
        QVERIFY(notiz.open(QIODevice::WriteOnly));
        notiz.close();
        // QFile::link takes the target first, then the name of the new link: home/.../stick points
        // to the empty place.
        QVERIFY(QFile::link(w.filePath(QStringLiteral("media/anna/LEER")),
                            w.filePath(QStringLiteral("home/anna/stick"))));
        {
            // Medienplätze lives only inside these braces. After it is destroyed, the last check
            // expects WechselmediumPlatz to return an empty string for the same place.
            const Medienplätze plätze(w.path());
            // replace changes the fetched copy in place and returns it.
            const bool fehlt = WechselmediumFehlt(ordner.replace(QStringLiteral("%W"), w.path()));
            QTEST(fehlt, "fehlt");
        }
        QCOMPARE(WechselmediumPlatz(w.filePath(QStringLiteral("media/anna/LEER"))), QString());
    }

    // Nach einer Einhängetabelle und einer fstab aus Dateien: ein Stick,
    // dessen Ordner nach dem Aushängen Dateien hält, ein leerer Ordner per
    // bind eingehängt, ein Einhängepunkt nach fstab ohne Dateisystem, ein
    // gewöhnlicher Ordner unter /mnt. "%W" ist der Ordner des Tests, unter
    // dem auch die Plätze der Medien liegen.
    void fehltNachEinhaengetabelle_data()
    {
        QTest::addColumn<QString>("ordner");
        QTest::addColumn<bool>("fehlt");
        QTest::newRow("ausgehängt, sein Ordner hält Dateien") << "%W/media/anna/ALT/Unterwegs" << true;
        QTest::newRow("ausgehängt, der Ordner selbst") << "%W/media/anna/ALT" << true;
        QTest::newRow("leerer Platz") << "%W/media/anna/LEER" << true;
        QTest::newRow("Platz gibt es nicht") << "%W/media/anna/WEG/Neu" << true;
        QTest::newRow("eingehängt") << "%W/media/anna/STICK/Musik/Neu" << false;
        QTest::newRow("leerer Ordner per bind eingehängt") << "%W/media/anna/BIND" << false;
        QTest::newRow("unter dem Platz eingehängt") << "%W/media/anna/TEIL/Musik/Neu" << false;
        QTest::newRow("neben dem Eingehängten unter dem Platz") << "%W/media/anna/TEIL/Anderes" << true;
        QTest::newRow("/run/media: ausgehängt mit Dateien") << "%W/run/media/bert/USB/Neu" << true;
        QTest::newRow("/run/media: eingehängt") << "%W/run/media/bert/PLATTE" << false;
        QTest::newRow("/mnt: Ordner mit Dateien") << "%W/mnt/archiv/Neu" << false;
        QTest::newRow("/mnt: leerer Ordner") << "%W/mnt/leer/Neu" << true;
        QTest::newRow("/mnt: leer eingehängt") << "%W/mnt/platte" << false;
        QTest::newRow("nach fstab, nicht eingehängt, mit Dateien") << "%W/daten/Neu" << true;
        QTest::newRow("nach fstab, eingehängt") << "%W/daten2/Neu" << false;
        QTest::newRow("nach fstab mit Leerzeichen, nicht eingehängt") << "%W/mit leer/x" << true;
        QTest::newRow("neben einem Punkt nach fstab") << "%W/daten-nicht/Neu" << false;
        QTest::newRow("über einen Verweis auf den ausgehängten Platz") << "%W/home/anna/stick/Neu" << true;
        QTest::newRow("gewöhnlicher Ordner") << "%W/home/anna/Musik" << false;
        QTest::newRow("Benutzerordner unter /media ist kein Platz") << "%W/media/anna" << false;
        QTest::newRow("direkt unter /media eingehängt") << "%W/media/R8P/Musik/Neu" << false;
        QTest::newRow("direkt unter /media eingehängt, der Platz selbst") << "%W/media/R8P" << false;
        QTest::newRow("direkt unter /media ausgehängt, sein Ordner hält Dateien") << "%W/media/ALT8" << true;
        QTest::newRow("direkt unter /media ausgehängt, leer") << "%W/media/LEER8" << true;
        QTest::newRow("auf dem Ordner eines Benutzers eingehängt") << "%W/media/bert/Musik" << false;
    }
    void fehltNachEinhaengetabelle()
    {
        QFETCH(QString, ordner);
        QTemporaryDir w;
        const auto pfad = [&](const char* rel) { return w.filePath(QString::fromUtf8(rel)); };
        // Folders that exist empty or hold mounts in the table below.
        for (const char* o : { "media/anna/LEER", "media/anna/BIND", "media/anna/STICK/Musik", "media/anna/TEIL/Musik",
                               "run/media/bert/PLATTE", "mnt/leer", "mnt/platte", "daten2", "mit leer", "home/anna/Musik",
                               "quelle", "media/R8P/Musik", "media/LEER8", "media/bert/Musik" })
            QVERIFY(QDir().mkpath(pfad(o)));
        // Files that make some places hold content, including places that are unmounted according
        // to the table.
        for (const char* d : { "media/anna/ALT/Unterwegs/alt.mp3", "run/media/bert/USB/alt.mp3", "mnt/archiv/Notiz.txt",
                               "daten/alt.txt", "daten-nicht/a.txt", "media/ALT8/index.kdx" })
            DateiSchreiben(pfad(d), "alt");
        QVERIFY(QFile::link(pfad("media/anna/ALT"), pfad("home/anna/stick")));

        // The table starts with the root mount, id 22 on "/"; every added line names 22 as its
        // parent.
        QByteArray mountinfo = "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n";
        // Starts at 40 and grows by one per line. The same number serves as mount id, minor device
        // number and peer group, so no two lines collide.
        int id = 40;
        const auto zeile = [&](const char* ort, const char* wurzel, const char* rest) {
            const QByteArray n = QByteArray::number(id++);
            // Fields in mountinfo order: mount id, parent id, major:minor, root inside the source,
            // escaped mount point, options, optional field, " - ", filesystem type, source and its
            // options.
            mountinfo += n + " 22 8:" + n + ' ' + wurzel + ' ' + Tabellenfeld(pfad(ort)) + " rw,nosuid shared:" + n
                + " - " + rest + '\n';
        };
        zeile("media/anna/STICK", "/", "vfat /dev/sdb1 rw");
        // Its root field is the escaped path of quelle on the root device, which is how a folder
        // bound elsewhere appears in mountinfo.
        zeile("media/anna/BIND", Tabellenfeld(pfad("quelle")).constData(), "ext4 /dev/sda2 rw");
        zeile("media/anna/TEIL/Musik", "/", "ext4 /dev/sdb2 rw");
        zeile("run/media/bert/PLATTE", "/", "ext4 /dev/sdc1 rw");
        // A tmpfs on mnt/platte is mounted yet empty, and the rows expect it to count as present.
        zeile("mnt/platte", "/", "tmpfs tmpfs rw");
        zeile("daten2", "/", "ext4 /dev/sdd1 rw");
        zeile("media/R8P", "/", "vfat /dev/sdf1 rw");
        zeile("media/bert", "/", "vfat /dev/sdg1 rw");
        // The comment, "/" and swap lines add no mount point. The LABEL line uses a tab and two
        // spaces as separators, and "mit leer" relies on Tabellenfeld writing the space as "\040".
        const QByteArray fstab = QByteArray("# <Gerät> <Ort> <Typ> <Optionen> <dump> <pass>\n"
                                            "UUID=1234 / ext4 errors=remount-ro 0 1\n"
                                            "UUID=5678 none swap sw 0 0\n")
            + "LABEL=DATEN\t" + Tabellenfeld(pfad("daten")) + "  ext4 defaults,nofail 0 2\n"
            + "/dev/sdd1 " + Tabellenfeld(pfad("daten2")) + " ext4 defaults 0 2\n"
            + "/dev/sde1 " + Tabellenfeld(pfad("mit leer")) + " vfat noauto,user 0 0\n";
        DateiSchreiben(pfad("mountinfo"), mountinfo);
        DateiSchreiben(pfad("fstab"), fstab);

        // Both objects stay alive until the function ends, so the question below reads these two
        // files and treats places under the test folder.
        const Einhängequellen quellen(pfad("mountinfo"), pfad("fstab"));
        const Medienplätze plätze(w.path());
        const bool fehlt = WechselmediumFehlt(ordner.replace(QStringLiteral("%W"), w.path()));
        QTEST(fehlt, "fehlt");
    }

    // Ein echtes Dateisystem auf dem Platz (nur als root), unter dem Ordner
    // eines Benutzers und direkt unter /media: eingehängt zählt es, auch
    // leer, auch ein leerer Ordner per bind; ausgehängt fehlt das Medium, auch
    // wenn inzwischen etwas in seinem Ordner liegt. Ein Stand der Laufwerke
    // sieht auf dem Platz dasselbe Medium, eingelegt oder nicht. Lässt sich
    // die Tabelle nicht lesen, gilt, was stat sagt.
    void fehltMitEchtemEinhaengen_data()
    {
        QTest::addColumn<QString>("ort");
        QTest::addColumn<bool>("bind");
        QTest::addColumn<bool>("aushängen");
        QTest::addColumn<bool>("rest");
        QTest::addColumn<bool>("ohneTabelle");
        QTest::addColumn<bool>("fehlt");
        for (const char* ort : { "media/anna/STICK", "media/R8P" }) {
            // Returns the row as QTestData& so the remaining columns can be chained. The tag
            // combines the place and the case, and ort fills the first column.
            const auto zeile = [&](const char* was) -> QTestData& { return QTest::addRow("%s: %s", ort, was) << QString::fromLatin1(ort); };
            zeile("tmpfs eingehängt, leer") << false << false << false << false << false;
            zeile("tmpfs ausgehängt, Ordner leer") << false << true << false << false << true;
            zeile("tmpfs ausgehängt, Ordner hält eine Datei") << false << true << true << false << true;
            zeile("leerer Ordner per bind eingehängt") << true << false << false << false << false;
            zeile("bind ausgehängt, Ordner hält eine Datei") << true << true << true << false << true;
            zeile("Tabelle nicht lesbar, tmpfs eingehängt") << false << false << false << true << false;
            zeile("Tabelle nicht lesbar, tmpfs ausgehängt") << false << true << false << true << true;
        }
    }
    // Each row uses a real mount (tmpfs, or a bind of an empty folder) on the place, unmounted or
    // not, with or without a leftover file, and with or without a readable table.
    void fehltMitEchtemEinhaengen()
    {
        QFETCH(QString, ort);
        QFETCH(bool, bind);
        QFETCH(bool, aushängen);
        QFETCH(bool, rest);
        QFETCH(bool, ohneTabelle);
        QFETCH(bool, fehlt);
        QTemporaryDir w;
        const QString platz = w.filePath(ort);
        QVERIFY(QDir().mkpath(platz));
        QVERIFY(QDir().mkpath(w.filePath(QStringLiteral("leer"))));
        TestEinhängung medium;
        // An empty source string is passed for the tmpfs rows. A nonzero result skips the row with
        // the reason from Grund.
        if (const int e = medium.Einhängen(platz, bind ? w.filePath(QStringLiteral("leer")) : QString()))
            QSKIP(qPrintable(TestEinhängung::Grund(e)));
        if (aushängen)
            QVERIFY(medium.Aushängen());
        // Was ein anderes Programm unter dem leeren Platz hinterließ.
        if (rest)
            DateiSchreiben(platz + QStringLiteral("/Unterwegs/alt.mp3"), "alt");
        // For the unreadable case the table points at a file that never exists. Otherwise empty
        // sources are passed, and the fstab is always empty.
        const Einhängequellen quellen(ohneTabelle ? w.filePath(QStringLiteral("gibt-es-nicht")) : QString(), {});
        const Medienplätze plätze(w.path());
        const bool fehltJetzt = WechselmediumFehlt(platz + QStringLiteral("/Unterwegs"));
        // In every row the place is found for a file deeper below it, whether the medium is
        // mounted or not.
        const QString platzJetzt = WechselmediumPlatz(platz + QStringLiteral("/Unterwegs/a.mp3"));
        const LaufwerkInfo info = Laufwerkstand().Einordnen(platz + QStringLiteral("/Unterwegs/a.mp3"));
        QCOMPARE(fehltJetzt, fehlt);
        QCOMPARE(platzJetzt, platz);
        // Laufwerkstand is checked only when the table is readable; then it must agree with fehlt
        // and see a removable medium.
        if (!ohneTabelle) {
            QCOMPARE(info.laufwerk, platz);
            QCOMPARE(info.eingehängt, !fehlt);
            QVERIFY(info.wechselmedium);
        }
    }

    // Mit den Benutzern dieses Rechners: ein Ordner direkt unter /media, der
    // wie ein Konto des Systems heißt (ein Stick "backup", "games" …), ist der
    // Platz eines Mediums, das fehlt, auch mit einer Datei darin; der Ordner
    // des laufenden Benutzers hält die Plätze seiner Medien.
    void kontoDesSystemsUnterMedia()
    {
        // Picks the first account with a uid from 1 to 99 that is not the running user. setpwent
        // and endpwent open and close that enumeration.
        QString konto;
        ::setpwent();
        while (const passwd* pw = ::getpwent()) {
            if (pw->pw_uid > 0 && pw->pw_uid < 100 && pw->pw_uid != ::getuid()) {
                konto = QFile::decodeName(pw->pw_name);
                break;
            }
        }
        ::endpwent();
        const passwd* ich = ::getpwuid(::getuid());
        if (konto.isEmpty() || !ich)
            QSKIP("Dieser Rechner hat kein Konto des Systems oder der laufende Benutzer keinen Namen.");
        const QString benutzer = QFile::decodeName(ich->pw_name);
        QTemporaryDir w;
        const QString stick = w.filePath(QStringLiteral("media/") + konto);
        DateiSchreiben(stick + QStringLiteral("/index.kdx"), "von einem anderen Programm");
        QVERIFY(QDir().mkpath(w.filePath(QStringLiteral("media/") + benutzer)));
        // The root is set directly and reset to empty before any check, so a failing check cannot
        // leave it set for later tests.
        WechselmedienWurzelSetzen(w.path());
        const bool stickFehlt = WechselmediumFehlt(stick);
        const QString platz = WechselmediumPlatz(stick + QStringLiteral("/index.kdx"));
        const bool benutzerordnerFehlt = WechselmediumFehlt(w.filePath(QStringLiteral("media/") + benutzer));
        // A STICK folder under the running user's own folder does not exist and counts as missing.
        const bool unterBenutzerFehlt = WechselmediumFehlt(w.filePath(QStringLiteral("media/%1/STICK").arg(benutzer)));
        WechselmedienWurzelSetzen({});
        QVERIFY2(stickFehlt, qPrintable(konto));
        QCOMPARE(platz, stick);
        QVERIFY(!benutzerordnerFehlt);
        QVERIFY(unterBenutzerFehlt);
    }

    // Die Tabelle wird einmal gelesen und behalten; Bezeichnung und Kennung
    // mit ihr. Ein Einhängen oder Aushängen sieht die nächste Frage ohne
    // Zutun, mit einem neuen Lesen, und beides verfällt. Im eigenen
    // Namensraum der Einhängungen, damit die anderer Prozesse nicht zählen.
    void tabelleBehaltenBisZurAenderung()
    {
        // Die Benutzer gelten auch im Kind, das die Wurzel selbst setzt.
        const Medienplätze benutzer;
        QTemporaryDir w;
        const QString platz = w.filePath(QStringLiteral("media/anna/STICK"));
        DateiSchreiben(platz + QStringLiteral("/alt.mp3"), "alt");
        // The child reports back only through this pipe: nothing written means success, and "SKIP
        // " followed by a reason means no private mount namespace.
        int lesePipe[2];
        QVERIFY(::pipe(lesePipe) == 0);
        const pid_t kind = ::fork();
        QVERIFY(kind >= 0);
        if (kind == 0) {
            ::close(lesePipe[0]);
            QByteArray fehler;
            // Failures are gathered as lines of text instead of QVERIFY, since the child's results
            // reach the test only through the pipe.
            const auto prüfen = [&](bool ok, const char* was) {
                if (!ok)
                    fehler += QByteArray(was) + '\n';
            };
            // A new mount namespace alone is not enough. Making "/" recursively private keeps the
            // mounts made below from propagating to the rest of the system.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                fehler = "SKIP " + QByteArray(std::strerror(errno));
            } else {
                // Die Datei, an der poll() wartet, gehört zum neuen Namensraum.
                EinhängequellenSetzen({}, {});
                WechselmedienWurzelSetzen(w.path());
                int bezeichnungGelesen = 0, kennungGelesen = 0;
                // Each call asks once about the place and once each for a label and an id. The
                // counting callbacks show how often the kept values are really recomputed.
                const auto fragen = [&] {
                    const bool fehlt = WechselmediumFehlt(platz);
                    BezeichnungBehalten(QStringLiteral("/dev/sdb1"), [&] { ++bezeichnungGelesen; return QStringLiteral("STICK"); });
                    KennungBehalten(42, [&] { ++kennungGelesen; return QByteArray("1234-ABCD"); });
                    return fehlt;
                };
                prüfen(fragen(), "ausgehängt mit Datei fehlt");
                // Number of times the table has been parsed so far; the later checks compare
                // against it.
                const quint64 gelesen = EinhängestandZerlegt();
                // Five more questions, a direct table read and a Laufwerkstand must all reuse the
                // parsed table without reading it again.
                for (int i = 0; i < 5; ++i)
                    prüfen(fragen(), "ausgehängt mit Datei fehlt, behalten");
                (void)EinhängetabelleLesen();
                (void)Laufwerkstand().Einordnen(platz);
                prüfen(EinhängestandZerlegt() == gelesen, "ohne Änderung kein neues Lesen");
                prüfen(bezeichnungGelesen == 1 && kennungGelesen == 1, "Bezeichnung und Kennung einmal gelesen");
                // A 1 MB tmpfs on the place must be seen by the very next question, with exactly
                // one new parse, and label and id computed once more.
                prüfen(::mount("tmpfs", QFile::encodeName(platz).constData(), "tmpfs", 0, "size=1m") == 0, "einhängen");
                prüfen(!fragen(), "eingehängt sofort gesehen");
                prüfen(EinhängestandZerlegt() == gelesen + 1, "nach dem Einhängen einmal neu gelesen");
                prüfen(bezeichnungGelesen == 2 && kennungGelesen == 2, "Bezeichnung und Kennung nach dem Einhängen neu");
                prüfen(Laufwerkstand().Einordnen(platz + QStringLiteral("/a.mp3")).eingehängt, "der Stand sieht es");
                // Unmounting must likewise be seen at once, with the parse count two above the
                // first reading.
                prüfen(::umount2(QFile::encodeName(platz).constData(), 0) == 0, "aushängen");
                prüfen(fragen(), "ausgehängt sofort gesehen");
                prüfen(EinhängestandZerlegt() == gelesen + 2, "nach dem Aushängen einmal neu gelesen");
            }
            (void)!::write(lesePipe[1], fehler.constData(), size_t(fehler.size()));
            ::_exit(0);
        }
        ::close(lesePipe[1]);
        QByteArray bericht;
        char puffer[512];
        // Reads until end of file, which comes once the child has exited and its end of the pipe
        // is closed, or until read fails.
        for (ssize_t n; (n = ::read(lesePipe[0], puffer, sizeof puffer)) > 0;)
            bericht.append(puffer, n);
        ::close(lesePipe[0]);
        int status = 0;
        QCOMPARE(::waitpid(kind, &status, 0), kind);
        // The child always calls _exit(0), so any other status means it did not reach that point.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (bericht.startsWith("SKIP "))
            QSKIP(qPrintable(QStringLiteral("Kein eigener Namensraum der Einhängungen (") + QString::fromLocal8Bit(bericht.mid(5))
                             + QStringLiteral("); das geht nur als root.")));
        QVERIFY2(bericht.isEmpty(), bericht.constData());
    }

    // Eine Tabelle aus einer Datei gilt neu, sobald die Datei eine andere ist.
    void tabelleAusDateiNeuGelesen()
    {
        QTemporaryDir w;
        const QString platz = w.filePath(QStringLiteral("media/anna/STICK"));
        DateiSchreiben(platz + QStringLiteral("/alt.mp3"), "alt");
        const QString mountinfo = w.filePath(QStringLiteral("mountinfo"));
        const QByteArray wurzel = "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n";
        DateiSchreiben(mountinfo, wurzel);
        const Einhängequellen quellen(mountinfo, w.filePath(QStringLiteral("fstab")));
        const Medienplätze plätze(w.path());
        const bool vorher = WechselmediumFehlt(platz);
        DateiSchreiben(mountinfo + QStringLiteral(".neu"),
                       wurzel + "40 22 8:17 / " + Tabellenfeld(platz) + " rw - vfat /dev/sdb1 rw\n");
        const bool ersetzt = ::rename(QFile::encodeName(mountinfo + QStringLiteral(".neu")).constData(),
                                      QFile::encodeName(mountinfo).constData()) == 0;
        const bool nachher = WechselmediumFehlt(platz);
        // The checks come after both questions, so each question runs before any check can return
        // early.
        QVERIFY(ersetzt);
        QVERIFY(vorher);
        QVERIFY(!nachher);
    }

    // Die Einhängepunkte einer fstab: Kommentare, swap, "/" und Einträge
    // ohne Ordner zählen nicht; "\040" ist ein Leerzeichen.
    void einhaengepunkteAusFstab()
    {
        const QByteArray fstab = "# /etc/fstab\n"
                                 "\n"
                                 "UUID=1 / ext4 defaults 0 1\n"
                                 "UUID=2 none swap sw 0 0\n"
                                 "/swapdatei /swapdatei swap sw 0 0\n"
                                 "  /dev/sdb1\t/media/usb0  auto rw,user,noauto 0 0\n"
                                 "server:/export /mnt/nas//daten/ nfs4 defaults 0 0\n"
                                 "/dev/sdc1 /mnt/mit\\040leer vfat noauto 0 0\n"
                                 "tmpfs /tmp tmpfs defaults 0 0\n"
                                 "kaputt\n"
                                 "proc proc proc defaults 0 0\n";
        // Leading whitespace and tab separators are accepted, "/mnt/nas//daten/" loses its doubled
        // and trailing slashes, and "\040" becomes a space.
        QCOMPARE(EinhängepunkteAusFstab(fstab),
                 (QStringList{QStringLiteral("/media/usb0"), QStringLiteral("/mnt/nas/daten"),
                              QStringLiteral("/mnt/mit leer"), QStringLiteral("/tmp")}));
    }
};

// Creates a main function with a QCoreApplication that runs every private slot of
// tst_WechselmediumFehlt.
QTEST_GUILESS_MAIN(tst_WechselmediumFehlt)
#include "tst_WechselmediumFehlt.moc"
