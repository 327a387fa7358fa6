// Laufwerke: Einordnung eines Pfades aus Einhängetabelle und sysfs; die
// Einhängetabelle des Systems und ein Stand, der sie einmal liest und für
// jeden Pfad dasselbe antwortet wie eine Frage für sich. Ob ein Ordner auf
// einem Medium liegt, das fehlt: tst_WechselmediumFehlt.
#include "platform/Laufwerke.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

// Ein nachgebautes sysfs: Platten unter devices/, Verweise unter class/block/
// wie im echten System.
class FalschesSysfs {
public:
    // Builds a small fake sysfs. Three disks carry a removable flag: the USB disk with one
    // partition and the optical drive are removable, while the SATA disk and the NVMe disk are
    // fixed. A virtual device lists the USB partition as its slave, so a mapped device can trace
    // back to the USB disk. The devices sdz1, sdy1, sdx1, sdw1, sdv1 and loop3 from the table are
    // left out on purpose, which lets the tests cover devices that have no sysfs entry.
    FalschesSysfs()
    {
        // Only the disk directory gets a removable file, so the "USB-Partition" row can only
        // expect a removable medium if the lookup climbs from sdb1 to its parent disk.
        platte(QStringLiteral("pci/usb/block/sdb"), true, {QStringLiteral("sdb1")});
        platte(QStringLiteral("pci/ata/block/sda"), false, {QStringLiteral("sda1"), QStringLiteral("sda2")});
        platte(QStringLiteral("pci/nvme/block/nvme0n1"), false, {QStringLiteral("nvme0n1p1")});
        // No partitions, so the table mounts the whole device /dev/sr0; the "optisches Laufwerk"
        // row expects optisch for it.
        platte(QStringLiteral("pci/ata/block/sr0"), true, {});
        // Ein verschlüsseltes Gerät auf der USB-Partition.
        platte(QStringLiteral("virtual/block/dm-0"), false, {});
        // The slave link is relative to the slaves directory: four steps up reach devices/, and
        // from there it goes to pci/usb/block/sdb/sdb1. The "verschlüsselt auf USB" row expects
        // dm-0 to be removable through this link, although dm-0's own flag is 0.
        QDir().mkpath(wurzel(QStringLiteral("devices/virtual/block/dm-0/slaves")));
        QFile::link(QStringLiteral("../../../../pci/usb/block/sdb/sdb1"),
                    wurzel(QStringLiteral("devices/virtual/block/dm-0/slaves/sdb1")));
    }

    // The root of the fake tree, passed as the sysfs argument in place of the system's /sys.
    QString pfad() const { return ordner.path(); }

private:
    // Every relative name is placed inside the temporary directory, so no test writes outside it.
    QString wurzel(const QString& rel) const { return ordner.filePath(rel); }
    // Parent directories are created first because the fake tree is built file by file. QVERIFY
    // returns from this void helper and records the failure in the running test.
    void schreiben(const QString& rel, const QByteArray& inhalt) const
    {
        QDir().mkpath(QFileInfo(wurzel(rel)).path());
        QFile f(wurzel(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    // From class/block/<name>, two steps up reach the root, so for example class/block/sdb1 points
    // to ../../devices/pci/usb/block/sdb/sdb1, the same shape the real class/block links have.
    void verweis(const QString& name, const QString& ziel) const
    {
        QDir().mkpath(wurzel(QStringLiteral("class/block")));
        QVERIFY(QFile::link(QStringLiteral("../../devices/") + ziel, wurzel(QStringLiteral("class/block/") + name)));
    }
    // Writes the disk's removable flag and its class/block link, then gives each partition a
    // partition marker and a link of its own. The class/block name is the last component of the
    // location, e.g. "sdb" for pci/usb/block/sdb.
    void platte(const QString& ort, bool wechselbar, const QStringList& partitionen) const
    {
        schreiben(QStringLiteral("devices/") + ort + QStringLiteral("/removable"), wechselbar ? "1\n" : "0\n");
        verweis(QFileInfo(ort).fileName(), ort);
        for (const QString& teil : partitionen) {
            // Eine Partition hat kein eigenes removable-Flag.
            schreiben(QStringLiteral("devices/") + ort + QLatin1Char('/') + teil + QStringLiteral("/partition"), "1\n");
            verweis(teil, ort + QLatin1Char('/') + teil);
        }
    }

    // Removed together with the object, so each test's fake sysfs lasts only as long as the
    // FalschesSysfs that made it.
    QTemporaryDir ordner;
};

// The fixed mount table for the classification rows. The last field is false only on the CIFS row,
// and that row is the only one expecting bereit=false.
static QList<Einhängung> Tabelle()
{
    // Mount places under /media, /run/media and /mnt mix devices that appear in the fake sysfs
    // with devices that do not, so both the removable flag and the place decide.
    return {
        {QStringLiteral("/"), QStringLiteral("/dev/sda2"), QStringLiteral("ext4"), QString(), true},
        {QStringLiteral("/home"), QStringLiteral("/dev/nvme0n1p1"), QStringLiteral("ext4"), QString(), true},
        {QStringLiteral("/media/anna/STICK"), QStringLiteral("/dev/sdb1"), QStringLiteral("vfat"), QStringLiteral("STICK"), true},
        {QStringLiteral("/media/anna/FILME"), QStringLiteral("/dev/sr0"), QStringLiteral("iso9660"), QStringLiteral("FILME 2003"), true},
        {QStringLiteral("/media/anna/GEHEIM"), QStringLiteral("/dev/dm-0"), QStringLiteral("ext4"), QStringLiteral("GEHEIM"), true},
        {QStringLiteral("/mnt/nas"), QStringLiteral("nas:/export/musik"), QStringLiteral("nfs4"), QString(), true},
        {QStringLiteral("/home/anna/Netz"), QStringLiteral("//server/musik"), QStringLiteral("cifs"), QString(), false},
        {QStringLiteral("/home/anna/ssh"), QStringLiteral("anna@rechner:"), QStringLiteral("fuse.sshfs"), QString(), true},
        {QStringLiteral("/srv/daten"), QStringLiteral("/dev/sdz1"), QStringLiteral("xfs"), QString(), true},
        {QStringLiteral("/media/anna/PLATTE"), QStringLiteral("/dev/sdy1"), QStringLiteral("ext4"), QStringLiteral("PLATTE"), true},
        {QStringLiteral("/run/media/bert/SCHEIBE"), QStringLiteral("/dev/loop3"), QStringLiteral("ext2"), QStringLiteral("SCHEIBE"), true},
        {QStringLiteral("/mnt/platte"), QStringLiteral("/dev/sdx1"), QStringLiteral("ext4"), QString(), true},
        // Direkt unter /media, wo manche Programme zum Einhängen einen Stick einhängen.
        {QStringLiteral("/media/R8P"), QStringLiteral("/dev/sdw1"), QStringLiteral("vfat"), QStringLiteral("R8P"), true},
        {QStringLiteral("/media/bert"), QStringLiteral("/dev/sdv1"), QStringLiteral("vfat"), QStringLiteral("bert"), true},
    };
}

// Alle Felder einer Antwort in einer Zeile, damit ein Unterschied lesbar ist.
static QString Text(const LaufwerkInfo& i)
{
    // Joins the five text fields and the five flags with '|' so that a failed comparison prints
    // both answers in full on one line.
    return QStringList { i.laufwerk, i.gerät, i.dateisystem, i.bezeichnung,
                         QStringLiteral("eingehängt=%1 bereit=%2 wechsel=%3 optisch=%4 netz=%5")
                             .arg(i.eingehängt).arg(i.bereit).arg(i.wechselmedium).arg(i.optisch).arg(i.netzwerk) }
        .join(QLatin1Char('|'));
}

// Die Frage, wie sie je Pfad gestellt wurde: der nächste vorhandene Pfad,
// Verweise aufgelöst, in der ganzen Tabelle gesucht.
static LaufwerkInfo Einzeln(const QString& pfad, const QList<Einhängung>& tabelle, const QString& sys)
{
    // An empty path yields a default LaufwerkInfo; leereTabelle expects an empty laufwerk for it.
    if (pfad.isEmpty())
        return {};
    // The path is made absolute against the working directory and cleaned first, so relative paths
    // and ".." parts from the random generator are handled the same way LaufwerkLesen sees them.
    QString vorhanden = QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
    // Walks up to the nearest existing ancestor. For example, "<tree>/x y/z/fehlt/tiefer" becomes
    // "<tree>/x y/z". The walk stops at "/" even if nothing below it exists.
    while (!QFileInfo::exists(vorhanden) && vorhanden != u"/")
        vorhanden = QFileInfo(vorhanden).path();
    // Only the existing ancestor is resolved through links to pick the mount row. The original
    // path still goes to LaufwerkEinordnen, together with the whole table.
    return LaufwerkEinordnen(pfad, EinhängungFinden(tabelle, QFileInfo(vorhanden).canonicalFilePath()), tabelle, sys);
}

// Ein Ordnerbaum mit verschachtelten Einhängepunkten, einem verdeckten,
// Verweisen (auch ins Leere und auf einen Verweis) und Namen mit
// Leerzeichen, Zeilenwechsel, "\", Umlaut und Jokerzeichen.
struct Baum {
    // Holds the tree; all mount places in tabelle are absolute paths inside it.
    QTemporaryDir ordner;
    // The mount rows for the tree, in table order; later rows for the same place come after the
    // rows they shadow.
    QList<Einhängung> tabelle;
    // Path components the random generator picks from. They include names that are missing, "..",
    // "." and the empty string, which produces doubled slashes.
    QStringList teile;

    // Absolute path of a component relative to the tree root.
    QString pfad(const QString& rel) const { return ordner.filePath(rel); }
    // Builds the tree, its links and its mount table. Link failures are not checked, so on a
    // filesystem without symlinks the link rows lose their meaning.
    Baum()
    {
        // The backslashes are literal characters in the directory names. "-*?" and "[ab]" are glob
        // characters that must be treated as plain names.
        for (const char* o : { "a/b/c", "a/d", "e/netz/x", "x y/z", "ä\\n/\\x20", "-*?/[ab]" })
            QDir().mkpath(pfad(QString::fromUtf8(o)));
        // A lied.mp3 file in several directories gives the random paths real files to hit as well
        // as missing ones.
        for (const char* d : { "a/b/c/lied.mp3", "a/d/lied.mp3", "e/lied.mp3", "x y/z/lied.mp3", "-*?/[ab]/lied.mp3" }) {
            QFile f(pfad(QString::fromUtf8(d)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // v is an absolute link to a/b/c, and vv links to v, so resolving vv needs two hops.
        QFile::link(pfad(QStringLiteral("a/b/c")), pfad(QStringLiteral("v")));
        QFile::link(pfad(QStringLiteral("v")), pfad(QStringLiteral("vv")));
        // w points at "fort", which is never created, so QFileInfo::exists is false for w and the
        // lookup must walk past it.
        QFile::link(pfad(QStringLiteral("fort")), pfad(QStringLiteral("w")));
        // A relative link; it resolves from e/ to a/d/lied.mp3, a file that is itself a mount
        // place.
        QFile::link(QStringLiteral("../a/d/lied.mp3"), pfad(QStringLiteral("e/verweis.mp3")));
        // Leads out of the a/b mount back into e, which lies only under the root row.
        QFile::link(pfad(QStringLiteral("e")), pfad(QStringLiteral("a/b/c/zurück")));
        // Über "/" nur der Baum: wo der temporäre Ordner wirklich liegt, zählt nicht.
        tabelle = { { QStringLiteral("/"), QStringLiteral("/dev/sda2"), QStringLiteral("ext4"), QString(), true } };
        // Appends a row whose place is the absolute tree path. All rows are marked with true in
        // the last field.
        const auto einhängen = [&](const QString& rel, const char* gerät, const char* typ, const char* name) {
            tabelle.append({ pfad(rel), QString::fromLatin1(gerät), QString::fromLatin1(typ), QString::fromUtf8(name), true });
        };
        einhängen(QStringLiteral("a"), "/dev/sdb1", "vfat", "STICK");
        einhängen(QStringLiteral("a/b"), "/dev/sda1", "ext4", "ALT");
        // The same place as the previous row, so this row is the one that counts; standImBaum
        // expects label "CD" for a/b.
        einhängen(QStringLiteral("a/b"), "/dev/sr0", "iso9660", "CD");  // verdeckt die Zeile davor
        einhängen(QStringLiteral("e/netz"), "nas:/musik", "nfs4", "");
        einhängen(QStringLiteral("x y"), "/dev/dm-0", "ext4", "GEHEIM");
        // A file as a mount place, as with bind mounts. "e/verweis.mp3" must be classified under
        // it.
        einhängen(QStringLiteral("a/d/lied.mp3"), "/dev/sda2", "ext4", "");  // eine Datei, eingehängt
        // "fehlt" and "fehlt.mp3" never exist, and "x" exists only under e/netz, so most random
        // paths mix existing and missing components.
        teile = QStringList { "a", "b", "c", "d", "e", "netz", "x", "x y", "z", "v", "vv", "w", "zurück", "lied.mp3",
                              "verweis.mp3", "fehlt", "fehlt.mp3", "..", ".", "", "ä\\n", "\\x20", "-*?", "[ab]" };
    }

    // Ein Pfad aus zufälligen Teilen: im Baum, unter einem Platz für Medien
    // oder relativ.
    QString zufällig(QRandomGenerator& z) const
    {
        // Start 0 is empty for relative paths, and starts 1 to 4 are medium places and "/". Draws
        // 5 to 7 fall back to the tree root, so three of eight paths start inside the tree.
        static const QStringList anfänge { {}, QStringLiteral("/media/anna"), QStringLiteral("/run/media/bert"),
                                           QStringLiteral("/mnt"), QStringLiteral("/") };
        // bounded(8) yields 0 to 7, which is what makes the fallback above reachable.
        const int wahl = int(z.bounded(8));
        QString p = wahl < anfänge.size() ? anfänge[wahl] : ordner.path();
        if (wahl == 0)
            p.clear();  // relativ
        // Zero to five components. Depth 0 with start 0 gives the empty path that Einzeln answers
        // with a default value.
        const int tiefe = int(z.bounded(6));
        for (int i = 0; i < tiefe; ++i)
            p += (p.isEmpty() && wahl == 0 ? QString() : QStringLiteral("/")) + teile[int(z.bounded(teile.size()))];
        return p;
    }
};

// Each test installs its own user set through init and cleanup, because the /media rules depend on
// which names count as users.
class tst_Laufwerke : public QObject {
    Q_OBJECT

private slots:
    // Unter /media gelten "anna" und "bert" als Benutzer, wo ein Test nicht
    // ausdrücklich die Benutzer des Systems fragt.
    void init()
    {
        // The uid map holds the two names used under /media in the table. The other two fields
        // stay empty, which keeps the rows independent of the machine's accounts and login.defs.
        WechselmedienBenutzerSetzen(
            Benutzerbestand { { { QStringLiteral("anna"), 1000 }, { QStringLiteral("bert"), 1001 } }, {}, {} });
    }
    // std::nullopt returns to the system's own users, as laufendesSystem relies on.
    void cleanup() { WechselmedienBenutzerSetzen(std::nullopt); }

    // Each row gives a path and the full expected classification: place, device, label and the
    // five flags.
    void einordnen_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("laufwerk");
        QTest::addColumn<QString>("gerät");
        QTest::addColumn<QString>("bezeichnung");
        QTest::addColumn<bool>("eingehängt");
        QTest::addColumn<bool>("bereit");
        QTest::addColumn<bool>("wechselmedium");
        QTest::addColumn<bool>("optisch");
        QTest::addColumn<bool>("netzwerk");

        // Mounted from sdb1, whose removable flag comes only from its parent disk.
        QTest::newRow("USB-Partition") << QStringLiteral("/media/anna/STICK/Musik/a.mp3") << QStringLiteral("/media/anna/STICK")
                                       << QStringLiteral("/dev/sdb1") << QStringLiteral("STICK") << true << true << true << false << false;
        // No deeper place matches /opt, so the root row applies, with its empty label.
        QTest::newRow("feste Platte") << QStringLiteral("/opt/musik/b.mp3") << QStringLiteral("/")
                                      << QStringLiteral("/dev/sda2") << QString() << true << true << false << false << false;
        // Both "/" and "/home" are prefixes; the deepest matching place wins.
        QTest::newRow("NVMe-Partition, tiefster Einhängepunkt") << QStringLiteral("/home/anna/Musik") << QStringLiteral("/home")
                                                               << QStringLiteral("/dev/nvme0n1p1") << QString() << true << true << false << false << false;
        QTest::newRow("optisches Laufwerk") << QStringLiteral("/media/anna/FILME/lied.mp3") << QStringLiteral("/media/anna/FILME")
                                            << QStringLiteral("/dev/sr0") << QStringLiteral("FILME 2003") << true << true << true << true << false;
        QTest::newRow("verschlüsselt auf USB") << QStringLiteral("/media/anna/GEHEIM/x.mp3") << QStringLiteral("/media/anna/GEHEIM")
                                               << QStringLiteral("/dev/dm-0") << QStringLiteral("GEHEIM") << true << true << true << false << false;
        // Mounted network shares count as network, not as removable, even under /mnt.
        QTest::newRow("NFS unter /mnt ist eingehängt") << QStringLiteral("/mnt/nas/c.mp3") << QStringLiteral("/mnt/nas")
                                                       << QStringLiteral("nas:/export/musik") << QString() << true << true << false << false << true;
        // Still mounted, but not ready, because the table row carries false in its last field.
        QTest::newRow("CIFS, nicht erreichbar") << QStringLiteral("/home/anna/Netz/d.mp3") << QStringLiteral("/home/anna/Netz")
                                                << QStringLiteral("//server/musik") << QString() << true << false << false << false << true;
        // The filesystem type fuse.sshfs is enough to mark it as network.
        QTest::newRow("sshfs") << QStringLiteral("/home/anna/ssh") << QStringLiteral("/home/anna/ssh")
                               << QStringLiteral("anna@rechner:") << QString() << true << true << false << false << true;
        // sdz1 has no sysfs entry and /srv is not a medium place, so it counts as a fixed disk.
        QTest::newRow("Gerät ohne sysfs-Eintrag") << QStringLiteral("/srv/daten/e.mp3") << QStringLiteral("/srv/daten")
                                                  << QStringLiteral("/dev/sdz1") << QString() << true << true << false << false << false;
        // Ein USB-Gehäuse oder Abbild ohne removable-Flag auf dem Platz eines Mediums ist
        // eines, eingehängt wie ausgehängt; unter /mnt zählt nur das Flag.
        QTest::newRow("USB-Platte ohne Flag unter /media") << QStringLiteral("/media/anna/PLATTE/a.mp3") << QStringLiteral("/media/anna/PLATTE")
                                                           << QStringLiteral("/dev/sdy1") << QStringLiteral("PLATTE") << true << true << true << false << false;
        QTest::newRow("Abbild ohne Flag unter /run/media") << QStringLiteral("/run/media/bert/SCHEIBE/b.mp3") << QStringLiteral("/run/media/bert/SCHEIBE")
                                                           << QStringLiteral("/dev/loop3") << QStringLiteral("SCHEIBE") << true << true << true << false << false;
        // sdx1 also has no sysfs entry, but unlike the /media and /run/media rows, /mnt gives no
        // removable status to a mounted device.
        QTest::newRow("Platte ohne Flag unter /mnt") << QStringLiteral("/mnt/platte/c.mp3") << QStringLiteral("/mnt/platte")
                                                     << QStringLiteral("/dev/sdx1") << QString() << true << true << false << false << false;
        // No row matches, so the first directory below the user's folder is taken as the place of
        // an absent medium. Spaces in names are kept as they are.
        QTest::newRow("nicht eingelegt unter /media") << QStringLiteral("/media/anna/CD 7/Titel 01.mp3") << QStringLiteral("/media/anna/CD 7")
                                                      << QString() << QString() << false << false << true << false << false;
        QTest::newRow("nicht eingelegt unter /run/media") << QStringLiteral("/run/media/bert/USB/f.mp3") << QStringLiteral("/run/media/bert/USB")
                                                          << QString() << QString() << false << false << true << false << false;
        // An unmounted directory directly under /mnt is also taken as a missing medium's place.
        QTest::newRow("nicht eingelegt unter /mnt") << QStringLiteral("/mnt/usb") << QStringLiteral("/mnt/usb")
                                                    << QString() << QString() << false << false << true << false << false;
        // "STICK2" shares a prefix with the mounted "STICK", but places match only whole
        // components, so this is a separate, absent medium.
        QTest::newRow("Name, der mit einem Einhängepunkt beginnt") << QStringLiteral("/media/anna/STICK2/g.mp3")
                                                                   << QStringLiteral("/media/anna/STICK2") << QString() << QString()
                                                                   << false << false << true << false << false;
        // The user folder itself is no medium; it lies on the root row.
        QTest::newRow("Benutzerordner unter /media ist kein Medium") << QStringLiteral("/media/anna") << QStringLiteral("/")
                                                                     << QStringLiteral("/dev/sda2") << QString() << true << true << false << false << false;
        // Direkt unter /media ist der erste Ordner der eines Benutzers nur, wenn
        // er einen nennt und nichts auf ihm eingehängt ist.
        QTest::newRow("direkt unter /media eingehängt") << QStringLiteral("/media/R8P/Musik/a.mp3") << QStringLiteral("/media/R8P")
                                                         << QStringLiteral("/dev/sdw1") << QStringLiteral("R8P") << true << true << true << false << false;
        // The place itself, not only a path below it, maps to the medium mounted there.
        QTest::newRow("direkt unter /media eingehängt, der Platz selbst") << QStringLiteral("/media/R8P") << QStringLiteral("/media/R8P")
                                                                           << QStringLiteral("/dev/sdw1") << QStringLiteral("R8P") << true << true << true << false << false;
        // "USB0" names no user in the set from init, so the directory directly under /media is the
        // place of a missing medium.
        QTest::newRow("direkt unter /media nicht eingelegt") << QStringLiteral("/media/USB0/Musik/a.mp3") << QStringLiteral("/media/USB0")
                                                              << QString() << QString() << false << false << true << false << false;
        QTest::newRow("direkt unter /media nicht eingelegt, der Platz selbst") << QStringLiteral("/media/USB0") << QStringLiteral("/media/USB0")
                                                                                << QString() << QString() << false << false << true << false << false;
        // A user's folder with something mounted on it is the mount, not the user folder.
        QTest::newRow("auf dem Ordner eines Benutzers eingehängt") << QStringLiteral("/media/bert/Musik/a.mp3") << QStringLiteral("/media/bert")
                                                                    << QStringLiteral("/dev/sdv1") << QStringLiteral("bert") << true << true << true << false << false;
        // ".." is resolved before matching, so a path through one mount can end on another.
        QTest::newRow("'..' wird aufgelöst") << QStringLiteral("/media/anna/STICK/../FILME/h.mp3") << QStringLiteral("/media/anna/FILME")
                                             << QStringLiteral("/dev/sr0") << QStringLiteral("FILME 2003") << true << true << true << true << false;
    }
    // Classifies the row's path against the fixed table and the fake sysfs through LaufwerkLesen,
    // then compares every field.
    void einordnen()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, laufwerk);
        QFETCH(QString, gerät);
        QFETCH(QString, bezeichnung);
        QFETCH(bool, eingehängt);
        QFETCH(bool, bereit);
        QFETCH(bool, wechselmedium);
        QFETCH(bool, optisch);
        QFETCH(bool, netzwerk);
        FalschesSysfs sys;
        const LaufwerkInfo info = LaufwerkLesen(pfad, Tabelle(), sys.pfad());
        QCOMPARE(info.laufwerk, laufwerk);
        QCOMPARE(info.gerät, gerät);
        QCOMPARE(info.bezeichnung, bezeichnung);
        QCOMPARE(info.eingehängt, eingehängt);
        QCOMPARE(info.bereit, bereit);
        QCOMPARE(info.wechselmedium, wechselmedium);
        QCOMPARE(info.optisch, optisch);
        QCOMPARE(info.netzwerk, netzwerk);
    }

    // Ein Ordner direkt unter /media ist nur für den laufenden Benutzer und
    // einen, der sich anmelden kann (uid von UID_MIN bis UID_MAX nach
    // login.defs, ohne Datei oder Zeile 1000 bis 60000), der Ordner, der die
    // Plätze seiner Medien hält; mit jedem anderen Namen, auch dem eines
    // Kontos des Systems, ist er selbst der Platz eines Mediums, das hier fehlt.
    void benutzerordnerUnterMedia_data()
    {
        // Each row sets up one user name, the running uid and optional login.defs content, then
        // states whether /media/<name> is a user folder.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("uid");           // -1: kein Benutzer dieses Namens
        QTest::addColumn<int>("laufend");       // uid des laufenden Benutzers
        QTest::addColumn<QByteArray>("vorgaben");  // login.defs; null: keine Datei
        QTest::addColumn<bool>("benutzerordner");
        // A default QByteArray is null, which the test turns into "no login.defs file"; an empty
        // but non-null array would still write a file.
        const QByteArray keine;
        // uid 34 lies below the default range of 1000 to 60000.
        QTest::newRow("Konto des Systems") << "backup" << 34 << 1000 << keine << false;
        // 65534 lies above the default upper bound of 60000.
        QTest::newRow("nobody, über UID_MAX") << "nobody" << 65534 << 1000 << keine << false;
        QTest::newRow("kein Benutzer") << "STICK" << -1 << 1000 << keine << false;
        QTest::newRow("der laufende Benutzer") << "anna" << 1000 << 1000 << keine << true;
        // The running user counts even with uid 0.
        QTest::newRow("der laufende Benutzer ist root") << "root" << 0 << 0 << keine << true;
        // uid 0 lies outside the range, and root is not the running user here.
        QTest::newRow("root, wenn ein anderer läuft") << "root" << 0 << 1000 << keine << false;
        QTest::newRow("ein anderer, der sich anmelden kann") << "carl" << 1001 << 0 << keine << true;
        QTest::newRow("uid 999, unter dem Bereich") << "gast" << 999 << 0 << keine << false;
        QTest::newRow("uid 60000, obere Grenze") << "gast" << 60000 << 0 << keine << true;
        QTest::newRow("uid 60001, über dem Bereich") << "gast" << 60001 << 0 << keine << false;
        // A commented line, an unrelated key, tabs and padding around the values; the rows below
        // expect the range 2000 to 3000.
        const QByteArray vorgaben = "# UID_MIN 100\nMAIL_DIR\t/var/mail\nUID_MIN\t\t\t 2000\n  UID_MAX   3000  \n";
        QTest::newRow("login.defs: unter UID_MIN") << "gast" << 1500 << 0 << vorgaben << false;
        QTest::newRow("login.defs: UID_MIN") << "gast" << 2000 << 0 << vorgaben << true;
        QTest::newRow("login.defs: UID_MAX") << "gast" << 3000 << 0 << vorgaben << true;
        QTest::newRow("login.defs: über UID_MAX") << "gast" << 3001 << 0 << vorgaben << false;
        // The running user counts even outside the range set by login.defs.
        QTest::newRow("login.defs: der laufende Benutzer außerhalb") << "gast" << 999 << 999 << vorgaben << true;
        // A file without UID_MIN or UID_MAX falls back to the default range, so uid 1000 counts.
        QTest::newRow("login.defs ohne die Zeilen: 1000 bis 60000")
            << "gast" << 1000 << 0 << QByteArray("UMASK 022\n") << true;
        // An invalid UID_MIN is ignored, so the default lower bound of 1000 still applies.
        QTest::newRow("login.defs: ein Wert, der keine Zahl ist, gilt nicht")
            << "gast" << 1000 << 0 << QByteArray("UID_MIN viele\n") << true;
    }
    // Installs the row's user set. A negative uid leaves the name out of the map, and login.defs
    // is written into a temporary directory only for rows that have content.
    void benutzerordnerUnterMedia()
    {
        QFETCH(QString, name);
        QFETCH(int, uid);
        QFETCH(int, laufend);
        QFETCH(QByteArray, vorgaben);
        QFETCH(bool, benutzerordner);
        QTemporaryDir ordner;
        Benutzerbestand bestand;
        if (uid >= 0)
            bestand.uids.insert(name, quint32(uid));
        bestand.laufend = quint32(laufend);
        if (!vorgaben.isNull()) {
            bestand.anmeldeVorgaben = ordner.filePath(QStringLiteral("login.defs"));
            QFile datei(bestand.anmeldeVorgaben);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            // The full write is checked, so a short write cannot silently turn the test into a
            // case with default values.
            QCOMPARE(datei.write(vorgaben), vorgaben.size());
        }
        WechselmedienBenutzerSetzen(bestand);
        FalschesSysfs sys;
        const QString ordnerUnterMedia = QStringLiteral("/media/") + name;
        // For a user folder the place lies one level deeper. For example,
        // /media/<name>/Musik/a.mp3 gives /media/<name>/Musik; for any other name it gives
        // /media/<name>. None of these places is in the table, so the result is never mounted.
        const LaufwerkInfo info = LaufwerkLesen(ordnerUnterMedia + QStringLiteral("/Musik/a.mp3"), Tabelle(), sys.pfad());
        QCOMPARE(info.laufwerk, benutzerordner ? ordnerUnterMedia + QStringLiteral("/Musik") : ordnerUnterMedia);
        QVERIFY(info.wechselmedium);
        QVERIFY(!info.eingehängt);
        // Der Ordner selbst: nur der eines Benutzers liegt auf der Platte darunter.
        const LaufwerkInfo selbst = LaufwerkLesen(ordnerUnterMedia, Tabelle(), sys.pfad());
        // The folder itself lies on "/" when it is a user folder; otherwise it is the absent
        // medium's own place.
        QCOMPARE(selbst.laufwerk, benutzerordner ? QStringLiteral("/") : ordnerUnterMedia);
    }

    // Die optischen Laufwerke als Geräte, nach ihrer Nummer; andere
    // Blockgeräte nicht, und ohne sysfs keine.
    void optischeLaufwerke()
    {
        // Only the entry names matter here, so empty directories stand in for the devices.
        QTemporaryDir sys;
        for (const char* name : { "sr10", "sda", "sr2", "loop0", "sr0", "srx", "sr1p1" })
            QVERIFY(QDir().mkpath(sys.filePath(QStringLiteral("class/block/") + QString::fromLatin1(name))));
        // Only "sr" followed by digits qualifies: srx and sr1p1 do not. The order is numeric, so
        // sr10 comes after sr2.
        QCOMPARE(OptischeLaufwerke(sys.path()), (QStringList { "/dev/sr0", "/dev/sr2", "/dev/sr10" }));
        // A missing sysfs root yields an empty list rather than an error.
        QCOMPARE(OptischeLaufwerke(sys.filePath(QStringLiteral("gibt-es-nicht"))), QStringList());
    }

    // With no rows, not even the root row, a path gets no place and all flags stay false. An empty
    // path also gets no place, even with a full table.
    void leereTabelle()
    {
        FalschesSysfs sys;
        const LaufwerkInfo info = LaufwerkLesen(QStringLiteral("/opt/x"), {}, sys.pfad());
        QVERIFY(info.laufwerk.isEmpty());
        QVERIFY(!info.eingehängt && !info.wechselmedium && !info.netzwerk);
        QVERIFY(LaufwerkLesen(QString(), Tabelle(), sys.pfad()).laufwerk.isEmpty());
    }

    // The added row carries a trailing slash and names the same place as the STICK row. It comes
    // later, so it shadows STICK; the reported place has no trailing slash.
    void spaeterEingehaengtVerdeckt()
    {
        FalschesSysfs sys;
        QList<Einhängung> tabelle = Tabelle();
        // udf on /dev/sr0: the optical flag has to come from the device, since this filesystem
        // type differs from the iso9660 row.
        tabelle.append({QStringLiteral("/media/anna/STICK/"), QStringLiteral("/dev/sr0"), QStringLiteral("udf"), QStringLiteral("NEU"), true});
        const LaufwerkInfo info = LaufwerkLesen(QStringLiteral("/media/anna/STICK/a.mp3"), tabelle, sys.pfad());
        QCOMPARE(info.laufwerk, QStringLiteral("/media/anna/STICK"));
        QCOMPARE(info.bezeichnung, QStringLiteral("NEU"));
        QVERIFY(info.optisch);
    }

    // Wo ein Gerät eingehängt ist: die Zeile, die an ihrem Ort gilt (eine
    // spätere am selben Ort verdeckt sie), bei mehreren die erste.
    void einhaengeort_data()
    {
        // A device string and the place it is visibly mounted at, or empty when it is nowhere
        // visible.
        QTest::addColumn<QString>("geraet");
        QTest::addColumn<QString>("ort");
        QTest::newRow("eingehängt") << "/dev/sr0" << "/media/anna/FILME";
        QTest::newRow("nicht eingehängt") << "/dev/sr5" << "";
        QTest::newRow("verdeckt") << "/dev/sr1" << "";
        QTest::newRow("zweimal, die erste verdeckt") << "/dev/sr2" << "/mnt/zwei";
        QTest::newRow("zweimal, beide sichtbar") << "/dev/sr3" << "/media/anna/DREI";
        QTest::newRow("leerer Text ist kein Gerät") << "" << "";
    }
    void einhaengeort()
    {
        QFETCH(QString, geraet);
        QFETCH(QString, ort);
        FalschesSysfs sys;
        QList<Einhängung> tabelle = Tabelle();
        // Appends rows to a copy of the shared table, so the earlier rows still shadow or precede
        // these.
        const auto zeile = [&](const char* o, const char* g) {
            tabelle.append({ QString::fromLatin1(o), QString::fromLatin1(g), QStringLiteral("iso9660"), {}, true });
        };
        // sr1's row is shadowed by the next row at the same place, which differs only in the
        // trailing slash; so the "verdeckt" row expects an empty result.
        zeile("/mnt/cd/", "/dev/sr1");
        zeile("/mnt/cd", "/dev/sdc1");
        // sr2 is shadowed at /mnt/eins but visible at /mnt/zwei, so /mnt/zwei is the answer.
        zeile("/mnt/eins", "/dev/sr2");
        zeile("/mnt/eins", "/dev/sdc2");
        zeile("/mnt/zwei", "/dev/sr2");
        // sr3 is visible in two places, and the row that appears first is returned.
        zeile("/media/anna/DREI", "/dev/sr3");
        zeile("/mnt/drei", "/dev/sr3");
        // A row with an empty device must not match the empty query string.
        zeile("/mnt/leer", "");
        // Builds a Laufwerkstand from this table and the fake sysfs, then asks it for the device's
        // place.
        Laufwerkstand stand(tabelle, sys.pfad());
        QCOMPARE(stand.Einhängeort(geraet), ort);
    }

    void mountinfo_data()
    {
        // One mountinfo line placed between two valid lines.
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QStringList>("erwartet");  // Ort, Gerät, Dateisystem; leer: keine Einhängung
        // Fields up to the lone "-" come first; the mount place is the fifth field, and the
        // filesystem type and source follow the separator.
        QTest::newRow("Wurzel") << QByteArray("27 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard")
                                << QStringList { "/", "/dev/vda", "ext4" };
        // Optional tagged fields before the separator must be skipped, however many there are.
        QTest::newRow("mit weiteren Feldern")
            << QByteArray("36 35 8:17 / /media/anna/STICK rw,nosuid shared:1 master:2 - vfat /dev/sdb1 rw,fmask=0022")
            << QStringList { "/media/anna/STICK", "/dev/sdb1", "vfat" };
        // The kernel writes space, tab, newline and backslash as backslash plus three octal
        // digits. The expected value shows each one decoded.
        QTest::newRow("Leerzeichen, Tabulator, Zeilenwechsel, \\ im Ort")
            << QByteArray("40 27 8:1 / /media/anna/MEIN\\040STICK\\011\\012\\134x rw - ext4 /dev/sda1 rw")
            << QStringList { "/media/anna/MEIN STICK\t\n\\x", "/dev/sda1", "ext4" };
        // Non-ASCII bytes in the place are read as UTF-8, as the expected value shows.
        QTest::newRow("Umlaut im Ort") << QByteArray("41 27 8:2 / /media/anna/M\xc3\xbcll rw - ext4 /dev/sda2 rw")
                                      << QStringList { "/media/anna/Müll", "/dev/sda2", "ext4" };
        QTest::newRow("Netz mit Leerzeichen in der Quelle")
            << QByteArray("42 27 0:50 / /mnt/nas rw - cifs //server/meine\\040musik rw")
            << QStringList { "/mnt/nas", "//server/meine musik", "cifs" };
        // Two spaces leave an empty source field, so fields are split on single spaces and an
        // empty source survives.
        QTest::newRow("leere Quelle") << QByteArray("43 27 0:51 / /mnt/leer rw - tmpfs  rw")
                                      << QStringList { "/mnt/leer", "", "tmpfs" };
        // Without the "-" separator the line is dropped and parsing continues.
        QTest::newRow("kein Trenner") << QByteArray("44 27 0:52 / /mnt/kaputt rw ext4 /dev/sdc1 rw") << QStringList();
        // A line that ends after the filesystem type has no source and is dropped.
        QTest::newRow("abgeschnitten") << QByteArray("45 27 0:53 / /mnt/kurz rw - ext4") << QStringList();
        // A place that does not start with "/" is dropped.
        QTest::newRow("Ort nicht absolut") << QByteArray("46 27 0:54 / mnt rw - ext4 /dev/sdd1 rw") << QStringList();
        // "\08" is not three octal digits, and "\1" is too short, so both stay literally.
        QTest::newRow("\\ ohne drei Oktalziffern bleibt")
            << QByteArray("47 27 0:55 / /mnt/a\\08b\\1 rw - ext4 /dev/sde1 rw")
            << QStringList { "/mnt/a\\08b\\1", "/dev/sde1", "ext4" };
    }
    // A dropped line yields two rows; a valid one yields three, with the tested line in the
    // middle. The first and last rows show that the lines around it still parse.
    void mountinfo()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(QStringList, erwartet);
        // Zwischen zwei gültigen Zeilen, damit auch das Weiterlesen zählt.
        const QByteArray vorn = "1 0 0:1 / /proc rw - proc proc rw\n", hinten = "\n2 0 0:2 / /sys rw - sysfs sysfs rw\n";
        const QList<Einhängung> tabelle = EinhängungenAusMountinfo(vorn + zeile + hinten);
        QCOMPARE(tabelle.size(), erwartet.isEmpty() ? 2 : 3);
        QCOMPARE(tabelle.first().ort, QStringLiteral("/proc"));
        QCOMPARE(tabelle.last().ort, QStringLiteral("/sys"));
        if (!erwartet.isEmpty()) {
            const Einhängung& e = tabelle[1];
            QCOMPARE((QStringList { e.ort, e.gerät, e.dateisystem }), erwartet);
        }
    }

    // Ein Stand antwortet für jeden Pfad wie die Frage für sich, in
    // beliebiger Reihenfolge und wiederholt: zufällige Pfade durch einen
    // Baum mit verschachtelten Einhängepunkten, Verweisen und seltsamen Namen.
    void standWieEinzeln()
    {
        // Each run draws a new seed and prints it on failure, so a failing path sequence can be
        // replayed.
        Baum baum;
        FalschesSysfs sys;
        const quint32 saat = QRandomGenerator::global()->generate();
        QRandomGenerator z(saat);
        // One Laufwerkstand serves all 3000 questions, so any cached state it keeps between calls
        // is exercised in random order.
        Laufwerkstand stand(baum.tabelle, sys.pfad());
        for (int i = 0; i < 3000; ++i) {
            const QString pfad = baum.zufällig(z);
            // On failure both sides are computed again only to build the message, which names the
            // seed and the path.
            QVERIFY2(Text(stand.Einordnen(pfad)) == Text(Einzeln(pfad, baum.tabelle, sys.pfad())),
                     qPrintable(QStringLiteral("Saat %1, Pfad '%2': %3 statt %4")
                                    .arg(saat)
                                    .arg(pfad, Text(stand.Einordnen(pfad)), Text(Einzeln(pfad, baum.tabelle, sys.pfad())))));
        }
    }

    // Einige Antworten des Baums ausdrücklich.
    void standImBaum_data()
    {
        QTest::addColumn<QString>("pfad");
        // Relative values are taken inside the tree; values starting with "/" are used as they
        // are.
        QTest::addColumn<QString>("laufwerk");  // im Baum, oder absolut
        QTest::addColumn<QString>("bezeichnung");
        QTest::newRow("verdeckter Einhängepunkt") << "a/b/c/lied.mp3" << "a/b" << "CD";
        // The file is missing, so the nearest existing directory, a/d, decides, and it lies under
        // the mount at a.
        QTest::newRow("darüber") << "a/d/fehlt.mp3" << "a" << "STICK";
        // vv leads to v, then to a/b/c, so the shadowing row at a/b applies.
        QTest::newRow("Verweis auf einen Verweis") << "vv/lied.mp3" << "a/b" << "CD";
        // The link leaves a/b for e, which is covered only by the root row, so the place is "/"
        // with an empty label.
        QTest::newRow("Verweis zurück aus dem Einhängepunkt") << "a/b/c/zurück/lied.mp3" << "/" << "";
        // The dangling link does not exist, so the walk goes up to the tree root, which lies under
        // "/".
        QTest::newRow("Verweis ins Leere") << "w/lied.mp3" << "/" << "";
        // The link resolves to a file that is itself a mount place.
        QTest::newRow("Verweis auf eine eingehängte Datei") << "e/verweis.mp3" << "a/d/lied.mp3" << "";
        QTest::newRow("Leerzeichen") << "x y/z/fehlt/tiefer/lied.mp3" << "x y" << "GEHEIM";
        QTest::newRow("Netz") << "e/netz/x/lied.mp3" << "e/netz" << "";
        // This place is not in the tree table, so only the /media rule can produce it, and it has
        // no label.
        QTest::newRow("Platz eines Mediums") << "/media/anna/STICK/Musik/a.mp3" << "/media/anna/STICK" << "";
    }
    // Relative values are expanded through voll. The expected place is cleaned so that "/"
    // compares as "/". A second question checks that repeating it gives the same answer.
    void standImBaum()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, laufwerk);
        QFETCH(QString, bezeichnung);
        Baum baum;
        FalschesSysfs sys;
        const auto voll = [&](const QString& rel) { return rel.startsWith(u'/') ? rel : baum.pfad(rel); };
        Laufwerkstand stand(baum.tabelle, sys.pfad());
        const LaufwerkInfo info = stand.Einordnen(voll(pfad));
        QCOMPARE(info.laufwerk, QDir::cleanPath(voll(laufwerk)));
        QCOMPARE(info.bezeichnung, bezeichnung);
        QCOMPARE(Text(stand.Einordnen(voll(pfad))), Text(info));
    }

    // Das laufende System: ein Stand liest die Einhängetabelle einmal und
    // antwortet für jeden Pfad wie LaufwerkLesen, das sie je Frage liest,
    // und findet denselben Einhängepunkt wie QStorageInfo.
    void standDesSystems()
    {
        // Names with spaces, a backslash, an umlaut and missing parts, plus links into /proc/self,
        // into /dev/shm and into nothing, all checked against the real mount table.
        QTemporaryDir tmp;
        QDir().mkpath(tmp.filePath(QStringLiteral("o r d\\ner/ü")));
        QFile f(tmp.filePath(QStringLiteral("o r d\\ner/ü/lied 1.mp3")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QFile::link(QStringLiteral("/proc/self"), tmp.filePath(QStringLiteral("proc")));
        QFile::link(QStringLiteral("/dev/shm"), tmp.filePath(QStringLiteral("shm")));
        QFile::link(tmp.filePath(QStringLiteral("fort")), tmp.filePath(QStringLiteral("leer")));
        // A random name that matches none of the users set in init, so the /media path below it is
        // the place of a missing medium.
        const QString benutzer = QStringLiteral("tabulon-test-%1").arg(QRandomGenerator::global()->generate());
        QStringList pfade { QStringLiteral("/"), QStringLiteral("/proc/self/status"), QStringLiteral("/proc/sys/fs/x"),
                            QStringLiteral("/sys/fs/cgroup/cpu/fehlt"), QStringLiteral("/dev/shm/fehlt.mp3"),
                            QStringLiteral("/dev/pts"), QStringLiteral("/mnt/usb"), QStringLiteral("/mnt/usb/a/b.mp3"),
                            QStringLiteral("/media/%1/STICK/Musik/a.mp3").arg(benutzer),
                            QStringLiteral("/run/media/%1/USB/b.mp3").arg(benutzer), QStringLiteral("relativ/c.mp3") };
        for (const char* rel : { "o r d\\ner/ü/lied 1.mp3", "o r d\\ner/ü/fehlt.mp3", "o r d\\ner/fehlt/tief/x.mp3",
                                 "proc/status", "proc/fehlt", "shm/x.mp3", "leer/x.mp3", "fehlt\n\t*?/x" })
            pfade << tmp.filePath(QString::fromUtf8(rel));

        // EinhängetabelleGefragt counts reads of the system table; constructing a Laufwerkstand
        // with no arguments must read it exactly once.
        const quint64 vorher = EinhängetabelleGefragt();
        Laufwerkstand stand;
        QCOMPARE(EinhängetabelleGefragt(), vorher + 1);
        QHash<QString, int> orte;
        // Counts rows per place, so the filesystem type is compared with QStorageInfo only where a
        // single row claims the place.
        for (const Einhängung& e : EinhängetabelleLesen())
            ++orte[e.ort];
        // Two rounds, the second in reverse order, so the Laufwerkstand's answers cannot depend on
        // the order of its questions.
        for (int runde = 0; runde < 2; ++runde) {
            for (const QString& pfad : std::as_const(pfade)) {
                const LaufwerkInfo info = stand.Einordnen(pfad);
                // LaufwerkLesen without a table reads the system table on each call, which the
                // final count relies on.
                QCOMPARE(Text(info), Text(LaufwerkLesen(pfad)));
                if (info.eingehängt) {
                    const QStorageInfo qt(pfad);
                    if (qt.isValid())
                        QCOMPARE(info.laufwerk, qt.rootPath());
                    // Wo zwei Zeilen denselben Ort haben, nimmt QStorageInfo die erste, hier gilt die letzte.
                    if (qt.isValid() && orte.value(info.laufwerk) == 1)
                        QCOMPARE(info.dateisystem, QString::fromLocal8Bit(qt.fileSystemType()));
                }
            }
            // Reverses the list for the second round; the list size stays the same for the final
            // count.
            std::reverse(pfade.begin(), pfade.end());
        }
        // Die Tabelle einmal für den Stand, einmal oben, und je LaufwerkLesen einmal.
        QCOMPARE(EinhängetabelleGefragt(), vorher + 2 + 2 * quint64(pfade.size()));
    }

    // Das laufende System mit seinen Benutzern: der temporäre Ordner liegt auf
    // einem eingehängten Dateisystem; ein Platz unter /media ohne Medium ist
    // ein fehlendes Wechselmedium, unter dem Ordner des laufenden Benutzers
    // wie direkt unter /media.
    void laufendesSystem()
    {
        // Drops the user set from init, so the system's own users decide which folder under /media
        // belongs to a user.
        WechselmedienBenutzerSetzen(std::nullopt);
        // Without a passwd entry for the running uid there is no user folder to test, so the test
        // is skipped.
        const passwd* ich = ::getpwuid(::getuid());
        if (!ich)
            QSKIP("Der laufende Benutzer hat keinen Namen.");
        const QString benutzer = QFile::decodeName(ich->pw_name);
        // The path does not exist, so its nearest existing ancestor in the temp directory decides,
        // and it must be on a mounted filesystem with a known type.
        const LaufwerkInfo temp = LaufwerkLesen(QDir::tempPath() + QStringLiteral("/gibt-es-nicht/datei.mp3"));
        QVERIFY(temp.eingehängt);
        QVERIFY(!temp.laufwerk.isEmpty());
        QVERIFY(!temp.dateisystem.isEmpty());

        // A random name under the running user's folder, which cannot be mounted, so it must be an
        // absent medium's place.
        const QString unterBenutzer
            = QStringLiteral("/media/%1/KEIN-MEDIUM-%2").arg(benutzer).arg(QRandomGenerator::global()->generate());
        // A random name directly under /media that names no user, which makes the directory itself
        // the place.
        const QString direkt = QStringLiteral("/media/tabulon-kein-benutzer-%1").arg(QRandomGenerator::global()->generate());
        // For both places, a path below one yields the place. WechselmediumPlatz of a subfolder
        // gives the place, and the place itself counts as a medium path.
        for (const QString& platz : { unterBenutzer, direkt }) {
            const LaufwerkInfo fehlt = LaufwerkLesen(platz + QStringLiteral("/Musik/a.mp3"));
            QCOMPARE(fehlt.laufwerk, platz);
            QVERIFY(!fehlt.eingehängt);
            QVERIFY(IstWechselmediumPfad(platz));
            QCOMPARE(WechselmediumPlatz(platz + QStringLiteral("/Musik")), platz);
        }
        // The running user's own folder is neither a medium path nor inside one.
        QVERIFY(!IstWechselmediumPfad(QStringLiteral("/media/") + benutzer));
        QCOMPARE(WechselmediumPlatz(QStringLiteral("/media/") + benutzer), QString());
    }
};

// Runs the test class with a QCoreApplication and no GUI, which is enough for QTemporaryDir, QFile
// and QStorageInfo.
QTEST_GUILESS_MAIN(tst_Laufwerke)
#include "tst_Laufwerke.moc"
