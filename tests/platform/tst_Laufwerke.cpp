// Laufwerke: Einordnung eines Pfades aus Einhängetabelle und sysfs; die
// Einhängetabelle des Systems und ein Stand, der sie einmal liest und für
// jeden Pfad dasselbe antwortet wie eine Frage für sich.
#include "platform/Einhaengetabelle.h"
#include "platform/Laufwerke.h"
#include "support/Einhaengen.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Ein nachgebautes sysfs: Platten unter devices/, Verweise unter class/block/
// wie im echten System.
class FalschesSysfs {
public:
    FalschesSysfs()
    {
        platte(QStringLiteral("pci/usb/block/sdb"), true, {QStringLiteral("sdb1")});
        platte(QStringLiteral("pci/ata/block/sda"), false, {QStringLiteral("sda1"), QStringLiteral("sda2")});
        platte(QStringLiteral("pci/nvme/block/nvme0n1"), false, {QStringLiteral("nvme0n1p1")});
        platte(QStringLiteral("pci/ata/block/sr0"), true, {});
        // Ein verschlüsseltes Gerät auf der USB-Partition.
        platte(QStringLiteral("virtual/block/dm-0"), false, {});
        QDir().mkpath(wurzel(QStringLiteral("devices/virtual/block/dm-0/slaves")));
        QFile::link(QStringLiteral("../../../../pci/usb/block/sdb/sdb1"),
                    wurzel(QStringLiteral("devices/virtual/block/dm-0/slaves/sdb1")));
    }

    QString pfad() const { return ordner.path(); }

private:
    QString wurzel(const QString& rel) const { return ordner.filePath(rel); }
    void schreiben(const QString& rel, const QByteArray& inhalt) const
    {
        QDir().mkpath(QFileInfo(wurzel(rel)).path());
        QFile f(wurzel(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    void verweis(const QString& name, const QString& ziel) const
    {
        QDir().mkpath(wurzel(QStringLiteral("class/block")));
        QVERIFY(QFile::link(QStringLiteral("../../devices/") + ziel, wurzel(QStringLiteral("class/block/") + name)));
    }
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

    QTemporaryDir ordner;
};

// Ein Ort, wie ihn die Einhängetabelle und fstab schreiben: Leerzeichen,
// Tabulator, Zeilenwechsel und "\" als "\" und drei Oktalziffern.
static QByteArray Tabellenfeld(const QString& ort)
{
    QByteArray feld;
    for (const char c : QFile::encodeName(ort)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            feld += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
        else
            feld += c;
    }
    return feld;
}

static void DateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

static QList<Einhängung> Tabelle()
{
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
    return QStringList { i.laufwerk, i.gerät, i.dateisystem, i.bezeichnung,
                         QStringLiteral("eingehängt=%1 bereit=%2 wechsel=%3 optisch=%4 netz=%5")
                             .arg(i.eingehängt).arg(i.bereit).arg(i.wechselmedium).arg(i.optisch).arg(i.netzwerk) }
        .join(QLatin1Char('|'));
}

// Die Frage, wie sie je Pfad gestellt wurde: der nächste vorhandene Pfad,
// Verweise aufgelöst, in der ganzen Tabelle gesucht.
static LaufwerkInfo Einzeln(const QString& pfad, const QList<Einhängung>& tabelle, const QString& sys)
{
    if (pfad.isEmpty())
        return {};
    QString vorhanden = QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
    while (!QFileInfo::exists(vorhanden) && vorhanden != u"/")
        vorhanden = QFileInfo(vorhanden).path();
    return LaufwerkEinordnen(pfad, EinhängungFinden(tabelle, QFileInfo(vorhanden).canonicalFilePath()), tabelle, sys);
}

// Ein Ordnerbaum mit verschachtelten Einhängepunkten, einem verdeckten,
// Verweisen (auch ins Leere und auf einen Verweis) und Namen mit
// Leerzeichen, Zeilenwechsel, "\", Umlaut und Jokerzeichen.
struct Baum {
    QTemporaryDir ordner;
    QList<Einhängung> tabelle;
    QStringList teile;

    QString pfad(const QString& rel) const { return ordner.filePath(rel); }
    Baum()
    {
        for (const char* o : { "a/b/c", "a/d", "e/netz/x", "x y/z", "ä\\n/\\x20", "-*?/[ab]" })
            QDir().mkpath(pfad(QString::fromUtf8(o)));
        for (const char* d : { "a/b/c/lied.mp3", "a/d/lied.mp3", "e/lied.mp3", "x y/z/lied.mp3", "-*?/[ab]/lied.mp3" }) {
            QFile f(pfad(QString::fromUtf8(d)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QFile::link(pfad(QStringLiteral("a/b/c")), pfad(QStringLiteral("v")));
        QFile::link(pfad(QStringLiteral("v")), pfad(QStringLiteral("vv")));
        QFile::link(pfad(QStringLiteral("fort")), pfad(QStringLiteral("w")));
        QFile::link(QStringLiteral("../a/d/lied.mp3"), pfad(QStringLiteral("e/verweis.mp3")));
        QFile::link(pfad(QStringLiteral("e")), pfad(QStringLiteral("a/b/c/zurück")));
        // Über "/" nur der Baum: wo der temporäre Ordner wirklich liegt, zählt nicht.
        tabelle = { { QStringLiteral("/"), QStringLiteral("/dev/sda2"), QStringLiteral("ext4"), QString(), true } };
        const auto einhängen = [&](const QString& rel, const char* gerät, const char* typ, const char* name) {
            tabelle.append({ pfad(rel), QString::fromLatin1(gerät), QString::fromLatin1(typ), QString::fromUtf8(name), true });
        };
        einhängen(QStringLiteral("a"), "/dev/sdb1", "vfat", "STICK");
        einhängen(QStringLiteral("a/b"), "/dev/sda1", "ext4", "ALT");
        einhängen(QStringLiteral("a/b"), "/dev/sr0", "iso9660", "CD");  // verdeckt die Zeile davor
        einhängen(QStringLiteral("e/netz"), "nas:/musik", "nfs4", "");
        einhängen(QStringLiteral("x y"), "/dev/dm-0", "ext4", "GEHEIM");
        einhängen(QStringLiteral("a/d/lied.mp3"), "/dev/sda2", "ext4", "");  // eine Datei, eingehängt
        teile = QStringList { "a", "b", "c", "d", "e", "netz", "x", "x y", "z", "v", "vv", "w", "zurück", "lied.mp3",
                              "verweis.mp3", "fehlt", "fehlt.mp3", "..", ".", "", "ä\\n", "\\x20", "-*?", "[ab]" };
    }

    // Ein Pfad aus zufälligen Teilen: im Baum, unter einem Platz für Medien
    // oder relativ.
    QString zufällig(QRandomGenerator& z) const
    {
        static const QStringList anfänge { {}, QStringLiteral("/media/anna"), QStringLiteral("/run/media/bert"),
                                           QStringLiteral("/mnt"), QStringLiteral("/") };
        const int wahl = int(z.bounded(8));
        QString p = wahl < anfänge.size() ? anfänge[wahl] : ordner.path();
        if (wahl == 0)
            p.clear();  // relativ
        const int tiefe = int(z.bounded(6));
        for (int i = 0; i < tiefe; ++i)
            p += (p.isEmpty() && wahl == 0 ? QString() : QStringLiteral("/")) + teile[int(z.bounded(teile.size()))];
        return p;
    }
};

class tst_Laufwerke : public QObject {
    Q_OBJECT

private slots:
    // Unter /media gelten "anna" und "bert" als Benutzer, wo ein Test nicht
    // ausdrücklich die Benutzer des Systems fragt.
    void init() { WechselmedienBenutzerSetzen(QStringList { QStringLiteral("anna"), QStringLiteral("bert") }); }
    void cleanup() { WechselmedienBenutzerSetzen(std::nullopt); }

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

        QTest::newRow("USB-Partition") << QStringLiteral("/media/anna/STICK/Musik/a.mp3") << QStringLiteral("/media/anna/STICK")
                                       << QStringLiteral("/dev/sdb1") << QStringLiteral("STICK") << true << true << true << false << false;
        QTest::newRow("feste Platte") << QStringLiteral("/opt/musik/b.mp3") << QStringLiteral("/")
                                      << QStringLiteral("/dev/sda2") << QString() << true << true << false << false << false;
        QTest::newRow("NVMe-Partition, tiefster Einhängepunkt") << QStringLiteral("/home/anna/Musik") << QStringLiteral("/home")
                                                               << QStringLiteral("/dev/nvme0n1p1") << QString() << true << true << false << false << false;
        QTest::newRow("optisches Laufwerk") << QStringLiteral("/media/anna/FILME/lied.mp3") << QStringLiteral("/media/anna/FILME")
                                            << QStringLiteral("/dev/sr0") << QStringLiteral("FILME 2003") << true << true << true << true << false;
        QTest::newRow("verschlüsselt auf USB") << QStringLiteral("/media/anna/GEHEIM/x.mp3") << QStringLiteral("/media/anna/GEHEIM")
                                               << QStringLiteral("/dev/dm-0") << QStringLiteral("GEHEIM") << true << true << true << false << false;
        QTest::newRow("NFS unter /mnt ist eingehängt") << QStringLiteral("/mnt/nas/c.mp3") << QStringLiteral("/mnt/nas")
                                                       << QStringLiteral("nas:/export/musik") << QString() << true << true << false << false << true;
        QTest::newRow("CIFS, nicht erreichbar") << QStringLiteral("/home/anna/Netz/d.mp3") << QStringLiteral("/home/anna/Netz")
                                                << QStringLiteral("//server/musik") << QString() << true << false << false << false << true;
        QTest::newRow("sshfs") << QStringLiteral("/home/anna/ssh") << QStringLiteral("/home/anna/ssh")
                               << QStringLiteral("anna@rechner:") << QString() << true << true << false << false << true;
        QTest::newRow("Gerät ohne sysfs-Eintrag") << QStringLiteral("/srv/daten/e.mp3") << QStringLiteral("/srv/daten")
                                                  << QStringLiteral("/dev/sdz1") << QString() << true << true << false << false << false;
        // Ein USB-Gehäuse oder Abbild ohne removable-Flag auf dem Platz eines Mediums ist
        // eines, eingehängt wie ausgehängt; unter /mnt zählt nur das Flag.
        QTest::newRow("USB-Platte ohne Flag unter /media") << QStringLiteral("/media/anna/PLATTE/a.mp3") << QStringLiteral("/media/anna/PLATTE")
                                                           << QStringLiteral("/dev/sdy1") << QStringLiteral("PLATTE") << true << true << true << false << false;
        QTest::newRow("Abbild ohne Flag unter /run/media") << QStringLiteral("/run/media/bert/SCHEIBE/b.mp3") << QStringLiteral("/run/media/bert/SCHEIBE")
                                                           << QStringLiteral("/dev/loop3") << QStringLiteral("SCHEIBE") << true << true << true << false << false;
        QTest::newRow("Platte ohne Flag unter /mnt") << QStringLiteral("/mnt/platte/c.mp3") << QStringLiteral("/mnt/platte")
                                                     << QStringLiteral("/dev/sdx1") << QString() << true << true << false << false << false;
        QTest::newRow("nicht eingelegt unter /media") << QStringLiteral("/media/anna/CD 7/Titel 01.mp3") << QStringLiteral("/media/anna/CD 7")
                                                      << QString() << QString() << false << false << true << false << false;
        QTest::newRow("nicht eingelegt unter /run/media") << QStringLiteral("/run/media/bert/USB/f.mp3") << QStringLiteral("/run/media/bert/USB")
                                                          << QString() << QString() << false << false << true << false << false;
        QTest::newRow("nicht eingelegt unter /mnt") << QStringLiteral("/mnt/usb") << QStringLiteral("/mnt/usb")
                                                    << QString() << QString() << false << false << true << false << false;
        QTest::newRow("Name, der mit einem Einhängepunkt beginnt") << QStringLiteral("/media/anna/STICK2/g.mp3")
                                                                   << QStringLiteral("/media/anna/STICK2") << QString() << QString()
                                                                   << false << false << true << false << false;
        QTest::newRow("Benutzerordner unter /media ist kein Medium") << QStringLiteral("/media/anna") << QStringLiteral("/")
                                                                     << QStringLiteral("/dev/sda2") << QString() << true << true << false << false << false;
        // Direkt unter /media ist der erste Ordner der eines Benutzers nur, wenn
        // er einen nennt und nichts auf ihm eingehängt ist.
        QTest::newRow("direkt unter /media eingehängt") << QStringLiteral("/media/R8P/Musik/a.mp3") << QStringLiteral("/media/R8P")
                                                         << QStringLiteral("/dev/sdw1") << QStringLiteral("R8P") << true << true << true << false << false;
        QTest::newRow("direkt unter /media eingehängt, der Platz selbst") << QStringLiteral("/media/R8P") << QStringLiteral("/media/R8P")
                                                                           << QStringLiteral("/dev/sdw1") << QStringLiteral("R8P") << true << true << true << false << false;
        QTest::newRow("direkt unter /media nicht eingelegt") << QStringLiteral("/media/USB0/Musik/a.mp3") << QStringLiteral("/media/USB0")
                                                              << QString() << QString() << false << false << true << false << false;
        QTest::newRow("direkt unter /media nicht eingelegt, der Platz selbst") << QStringLiteral("/media/USB0") << QStringLiteral("/media/USB0")
                                                                                << QString() << QString() << false << false << true << false << false;
        QTest::newRow("auf dem Ordner eines Benutzers eingehängt") << QStringLiteral("/media/bert/Musik/a.mp3") << QStringLiteral("/media/bert")
                                                                    << QStringLiteral("/dev/sdv1") << QStringLiteral("bert") << true << true << true << false << false;
        QTest::newRow("'..' wird aufgelöst") << QStringLiteral("/media/anna/STICK/../FILME/h.mp3") << QStringLiteral("/media/anna/FILME")
                                             << QStringLiteral("/dev/sr0") << QStringLiteral("FILME 2003") << true << true << true << true << false;
    }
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

    // Die optischen Laufwerke als Geräte, nach ihrer Nummer; andere
    // Blockgeräte nicht, und ohne sysfs keine.
    void optischeLaufwerke()
    {
        QTemporaryDir sys;
        for (const char* name : { "sr10", "sda", "sr2", "loop0", "sr0", "srx", "sr1p1" })
            QVERIFY(QDir().mkpath(sys.filePath(QStringLiteral("class/block/") + QString::fromLatin1(name))));
        QCOMPARE(OptischeLaufwerke(sys.path()), (QStringList { "/dev/sr0", "/dev/sr2", "/dev/sr10" }));
        QCOMPARE(OptischeLaufwerke(sys.filePath(QStringLiteral("gibt-es-nicht"))), QStringList());
    }

    void leereTabelle()
    {
        FalschesSysfs sys;
        const LaufwerkInfo info = LaufwerkLesen(QStringLiteral("/opt/x"), {}, sys.pfad());
        QVERIFY(info.laufwerk.isEmpty());
        QVERIFY(!info.eingehängt && !info.wechselmedium && !info.netzwerk);
        QVERIFY(LaufwerkLesen(QString(), Tabelle(), sys.pfad()).laufwerk.isEmpty());
    }

    void spaeterEingehaengtVerdeckt()
    {
        FalschesSysfs sys;
        QList<Einhängung> tabelle = Tabelle();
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
        const auto zeile = [&](const char* o, const char* g) {
            tabelle.append({ QString::fromLatin1(o), QString::fromLatin1(g), QStringLiteral("iso9660"), {}, true });
        };
        zeile("/mnt/cd/", "/dev/sr1");
        zeile("/mnt/cd", "/dev/sdc1");
        zeile("/mnt/eins", "/dev/sr2");
        zeile("/mnt/eins", "/dev/sdc2");
        zeile("/mnt/zwei", "/dev/sr2");
        zeile("/media/anna/DREI", "/dev/sr3");
        zeile("/mnt/drei", "/dev/sr3");
        zeile("/mnt/leer", "");
        Laufwerkstand stand(tabelle, sys.pfad());
        QCOMPARE(stand.Einhängeort(geraet), ort);
    }

    void mountinfo_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QStringList>("erwartet");  // Ort, Gerät, Dateisystem; leer: keine Einhängung
        QTest::newRow("Wurzel") << QByteArray("27 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard")
                                << QStringList { "/", "/dev/vda", "ext4" };
        QTest::newRow("mit weiteren Feldern")
            << QByteArray("36 35 8:17 / /media/anna/STICK rw,nosuid shared:1 master:2 - vfat /dev/sdb1 rw,fmask=0022")
            << QStringList { "/media/anna/STICK", "/dev/sdb1", "vfat" };
        QTest::newRow("Leerzeichen, Tabulator, Zeilenwechsel, \\ im Ort")
            << QByteArray("40 27 8:1 / /media/anna/MEIN\\040STICK\\011\\012\\134x rw - ext4 /dev/sda1 rw")
            << QStringList { "/media/anna/MEIN STICK\t\n\\x", "/dev/sda1", "ext4" };
        QTest::newRow("Umlaut im Ort") << QByteArray("41 27 8:2 / /media/anna/M\xc3\xbcll rw - ext4 /dev/sda2 rw")
                                      << QStringList { "/media/anna/Müll", "/dev/sda2", "ext4" };
        QTest::newRow("Netz mit Leerzeichen in der Quelle")
            << QByteArray("42 27 0:50 / /mnt/nas rw - cifs //server/meine\\040musik rw")
            << QStringList { "/mnt/nas", "//server/meine musik", "cifs" };
        QTest::newRow("leere Quelle") << QByteArray("43 27 0:51 / /mnt/leer rw - tmpfs  rw")
                                      << QStringList { "/mnt/leer", "", "tmpfs" };
        QTest::newRow("kein Trenner") << QByteArray("44 27 0:52 / /mnt/kaputt rw ext4 /dev/sdc1 rw") << QStringList();
        QTest::newRow("abgeschnitten") << QByteArray("45 27 0:53 / /mnt/kurz rw - ext4") << QStringList();
        QTest::newRow("Ort nicht absolut") << QByteArray("46 27 0:54 / mnt rw - ext4 /dev/sdd1 rw") << QStringList();
        QTest::newRow("\\ ohne drei Oktalziffern bleibt")
            << QByteArray("47 27 0:55 / /mnt/a\\08b\\1 rw - ext4 /dev/sde1 rw")
            << QStringList { "/mnt/a\\08b\\1", "/dev/sde1", "ext4" };
    }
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
        Baum baum;
        FalschesSysfs sys;
        const quint32 saat = QRandomGenerator::global()->generate();
        QRandomGenerator z(saat);
        Laufwerkstand stand(baum.tabelle, sys.pfad());
        for (int i = 0; i < 3000; ++i) {
            const QString pfad = baum.zufällig(z);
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
        QTest::addColumn<QString>("laufwerk");  // im Baum, oder absolut
        QTest::addColumn<QString>("bezeichnung");
        QTest::newRow("verdeckter Einhängepunkt") << "a/b/c/lied.mp3" << "a/b" << "CD";
        QTest::newRow("darüber") << "a/d/fehlt.mp3" << "a" << "STICK";
        QTest::newRow("Verweis auf einen Verweis") << "vv/lied.mp3" << "a/b" << "CD";
        QTest::newRow("Verweis zurück aus dem Einhängepunkt") << "a/b/c/zurück/lied.mp3" << "/" << "";
        QTest::newRow("Verweis ins Leere") << "w/lied.mp3" << "/" << "";
        QTest::newRow("Verweis auf eine eingehängte Datei") << "e/verweis.mp3" << "a/d/lied.mp3" << "";
        QTest::newRow("Leerzeichen") << "x y/z/fehlt/tiefer/lied.mp3" << "x y" << "GEHEIM";
        QTest::newRow("Netz") << "e/netz/x/lied.mp3" << "e/netz" << "";
        QTest::newRow("Platz eines Mediums") << "/media/anna/STICK/Musik/a.mp3" << "/media/anna/STICK" << "";
    }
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
        QTemporaryDir tmp;
        QDir().mkpath(tmp.filePath(QStringLiteral("o r d\\ner/ü")));
        QFile f(tmp.filePath(QStringLiteral("o r d\\ner/ü/lied 1.mp3")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QFile::link(QStringLiteral("/proc/self"), tmp.filePath(QStringLiteral("proc")));
        QFile::link(QStringLiteral("/dev/shm"), tmp.filePath(QStringLiteral("shm")));
        QFile::link(tmp.filePath(QStringLiteral("fort")), tmp.filePath(QStringLiteral("leer")));
        const QString benutzer = QStringLiteral("tabulon-test-%1").arg(QRandomGenerator::global()->generate());
        QStringList pfade { QStringLiteral("/"), QStringLiteral("/proc/self/status"), QStringLiteral("/proc/sys/fs/x"),
                            QStringLiteral("/sys/fs/cgroup/cpu/fehlt"), QStringLiteral("/dev/shm/fehlt.mp3"),
                            QStringLiteral("/dev/pts"), QStringLiteral("/mnt/usb"), QStringLiteral("/mnt/usb/a/b.mp3"),
                            QStringLiteral("/media/%1/STICK/Musik/a.mp3").arg(benutzer),
                            QStringLiteral("/run/media/%1/USB/b.mp3").arg(benutzer), QStringLiteral("relativ/c.mp3") };
        for (const char* rel : { "o r d\\ner/ü/lied 1.mp3", "o r d\\ner/ü/fehlt.mp3", "o r d\\ner/fehlt/tief/x.mp3",
                                 "proc/status", "proc/fehlt", "shm/x.mp3", "leer/x.mp3", "fehlt\n\t*?/x" })
            pfade << tmp.filePath(QString::fromUtf8(rel));

        const quint64 vorher = EinhängetabelleGefragt();
        Laufwerkstand stand;
        QCOMPARE(EinhängetabelleGefragt(), vorher + 1);
        QHash<QString, int> orte;
        for (const Einhängung& e : EinhängetabelleLesen())
            ++orte[e.ort];
        for (int runde = 0; runde < 2; ++runde) {
            for (const QString& pfad : std::as_const(pfade)) {
                const LaufwerkInfo info = stand.Einordnen(pfad);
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
            std::reverse(pfade.begin(), pfade.end());
        }
        // Die Tabelle einmal für den Stand, einmal oben, und je LaufwerkLesen einmal.
        QCOMPARE(EinhängetabelleGefragt(), vorher + 2 + 2 * quint64(pfade.size()));
    }

    // Das laufende System mit seinen Benutzern: der temporäre Ordner liegt auf
    // einem eingehängten Dateisystem; ein Platz unter /media ohne Medium ist
    // ein fehlendes Wechselmedium, unter dem Ordner eines Benutzers ("root"
    // gibt es überall) wie direkt unter /media.
    void laufendesSystem()
    {
        WechselmedienBenutzerSetzen(std::nullopt);
        const LaufwerkInfo temp = LaufwerkLesen(QDir::tempPath() + QStringLiteral("/gibt-es-nicht/datei.mp3"));
        QVERIFY(temp.eingehängt);
        QVERIFY(!temp.laufwerk.isEmpty());
        QVERIFY(!temp.dateisystem.isEmpty());

        const QString unterBenutzer = QStringLiteral("/media/root/KEIN-MEDIUM-%1").arg(QRandomGenerator::global()->generate());
        const QString direkt = QStringLiteral("/media/tabulon-kein-benutzer-%1").arg(QRandomGenerator::global()->generate());
        for (const QString& platz : { unterBenutzer, direkt }) {
            const LaufwerkInfo fehlt = LaufwerkLesen(platz + QStringLiteral("/Musik/a.mp3"));
            QCOMPARE(fehlt.laufwerk, platz);
            QVERIFY(!fehlt.eingehängt);
            QVERIFY(IstWechselmediumPfad(platz));
            QCOMPARE(WechselmediumPlatz(platz + QStringLiteral("/Musik")), platz);
        }
        QVERIFY(!IstWechselmediumPfad(QStringLiteral("/media/root")));
        QCOMPARE(WechselmediumPlatz(QStringLiteral("/media/root")), QString());
    }

    // Ob der Platz eines Mediums für ein fehlendes steht, nach dem, was stat sagt.
    void fehltNachBefund_data()
    {
        QTest::addColumn<bool>("platzDa");
        QTest::addColumn<int>("platzGerät");
        QTest::addColumn<bool>("leer");
        QTest::addColumn<bool>("elternDa");
        QTest::addColumn<bool>("fehlt");
        QTest::newRow("Platz gibt es nicht") << false << 0 << false << true << true;
        QTest::newRow("leer auf dem Gerät darüber: ausgehängt") << true << 1 << true << true << true;
        QTest::newRow("mit Dateien auf dem Gerät darüber: gewöhnlicher Ordner")
            << true << 1 << false << true << false;
        QTest::newRow("leer auf eigenem Gerät: leeres Medium eingehängt") << true << 2 << true << true << false;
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
        QTEST(WechselmediumFehltNach(platz, eltern), "fehlt");
    }

    // Dasselbe auf der Platte, mit den Plätzen der Medien unter einem
    // temporären Ordner "%W": ein leerer Platz, ein Ordner mit Dateien unter
    // /mnt, ein Verweis aus dem Benutzerordner auf den leeren Platz.
    void fehltImDateisystem_data()
    {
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
        QTest::newRow("'..' führt aus dem Platz heraus") << "%W/media/anna/LEER/../../../home/anna/Musik" << false;
        QTest::newRow("die Plätze des Systems gelten nicht mehr") << "/media/anna/WEG/Unterwegs" << false;
    }
    void fehltImDateisystem()
    {
        QFETCH(QString, ordner);
        QTemporaryDir w;
        QVERIFY(QDir().mkpath(w.filePath(QStringLiteral("media/anna/LEER"))));
        QVERIFY(QDir().mkpath(w.filePath(QStringLiteral("media/LEER8"))));
        QVERIFY(QDir().mkpath(w.filePath(QStringLiteral("mnt/archiv"))));
        QVERIFY(QDir().mkpath(w.filePath(QStringLiteral("home/anna/Musik"))));
        QFile notiz(w.filePath(QStringLiteral("mnt/archiv/Notiz.txt")));
        QVERIFY(notiz.open(QIODevice::WriteOnly));
        notiz.close();
        QVERIFY(QFile::link(w.filePath(QStringLiteral("media/anna/LEER")),
                            w.filePath(QStringLiteral("home/anna/stick"))));
        WechselmedienWurzelSetzen(w.path());
        const bool fehlt = WechselmediumFehlt(ordner.replace(QStringLiteral("%W"), w.path()));
        WechselmedienWurzelSetzen({});
        QTEST(fehlt, "fehlt");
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
        for (const char* o : { "media/anna/LEER", "media/anna/BIND", "media/anna/STICK/Musik", "media/anna/TEIL/Musik",
                               "run/media/bert/PLATTE", "mnt/leer", "mnt/platte", "daten2", "mit leer", "home/anna/Musik",
                               "quelle", "media/R8P/Musik", "media/LEER8", "media/bert/Musik" })
            QVERIFY(QDir().mkpath(pfad(o)));
        for (const char* d : { "media/anna/ALT/Unterwegs/alt.mp3", "run/media/bert/USB/alt.mp3", "mnt/archiv/Notiz.txt",
                               "daten/alt.txt", "daten-nicht/a.txt", "media/ALT8/index.kdx" })
            DateiSchreiben(pfad(d), "alt");
        QVERIFY(QFile::link(pfad("media/anna/ALT"), pfad("home/anna/stick")));

        QByteArray mountinfo = "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n";
        int id = 40;
        const auto zeile = [&](const char* ort, const char* wurzel, const char* rest) {
            const QByteArray n = QByteArray::number(id++);
            mountinfo += n + " 22 8:" + n + ' ' + wurzel + ' ' + Tabellenfeld(pfad(ort)) + " rw,nosuid shared:" + n
                + " - " + rest + '\n';
        };
        zeile("media/anna/STICK", "/", "vfat /dev/sdb1 rw");
        zeile("media/anna/BIND", Tabellenfeld(pfad("quelle")).constData(), "ext4 /dev/sda2 rw");
        zeile("media/anna/TEIL/Musik", "/", "ext4 /dev/sdb2 rw");
        zeile("run/media/bert/PLATTE", "/", "ext4 /dev/sdc1 rw");
        zeile("mnt/platte", "/", "tmpfs tmpfs rw");
        zeile("daten2", "/", "ext4 /dev/sdd1 rw");
        zeile("media/R8P", "/", "vfat /dev/sdf1 rw");
        zeile("media/bert", "/", "vfat /dev/sdg1 rw");
        const QByteArray fstab = QByteArray("# <Gerät> <Ort> <Typ> <Optionen> <dump> <pass>\n"
                                            "UUID=1234 / ext4 errors=remount-ro 0 1\n"
                                            "UUID=5678 none swap sw 0 0\n")
            + "LABEL=DATEN\t" + Tabellenfeld(pfad("daten")) + "  ext4 defaults,nofail 0 2\n"
            + "/dev/sdd1 " + Tabellenfeld(pfad("daten2")) + " ext4 defaults 0 2\n"
            + "/dev/sde1 " + Tabellenfeld(pfad("mit leer")) + " vfat noauto,user 0 0\n";
        DateiSchreiben(pfad("mountinfo"), mountinfo);
        DateiSchreiben(pfad("fstab"), fstab);

        EinhängequellenSetzen(pfad("mountinfo"), pfad("fstab"));
        WechselmedienWurzelSetzen(w.path());
        const bool fehlt = WechselmediumFehlt(ordner.replace(QStringLiteral("%W"), w.path()));
        WechselmedienWurzelSetzen({});
        EinhängequellenSetzen({}, {});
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
        if (const int e = medium.Einhängen(platz, bind ? w.filePath(QStringLiteral("leer")) : QString()))
            QSKIP(qPrintable(TestEinhängung::Grund(e)));
        if (aushängen)
            QVERIFY(medium.Aushängen());
        // Was ein anderes Programm unter dem leeren Platz hinterließ.
        if (rest)
            DateiSchreiben(platz + QStringLiteral("/Unterwegs/alt.mp3"), "alt");
        if (ohneTabelle)
            EinhängequellenSetzen(w.filePath(QStringLiteral("gibt-es-nicht")), {});
        WechselmedienWurzelSetzen(w.path());
        const bool fehltJetzt = WechselmediumFehlt(platz + QStringLiteral("/Unterwegs"));
        const QString platzJetzt = WechselmediumPlatz(platz + QStringLiteral("/Unterwegs/a.mp3"));
        const LaufwerkInfo info = Laufwerkstand().Einordnen(platz + QStringLiteral("/Unterwegs/a.mp3"));
        WechselmedienWurzelSetzen({});
        EinhängequellenSetzen({}, {});
        QCOMPARE(fehltJetzt, fehlt);
        QCOMPARE(platzJetzt, platz);
        if (!ohneTabelle) {
            QCOMPARE(info.laufwerk, platz);
            QCOMPARE(info.eingehängt, !fehlt);
            QVERIFY(info.wechselmedium);
        }
    }

    // Die Tabelle wird einmal gelesen und behalten; Bezeichnung und Kennung
    // mit ihr. Ein Einhängen oder Aushängen sieht die nächste Frage ohne
    // Zutun, mit einem neuen Lesen, und beides verfällt. Im eigenen
    // Namensraum der Einhängungen, damit die anderer Prozesse nicht zählen.
    void tabelleBehaltenBisZurAenderung()
    {
        QTemporaryDir w;
        const QString platz = w.filePath(QStringLiteral("media/anna/STICK"));
        DateiSchreiben(platz + QStringLiteral("/alt.mp3"), "alt");
        int lesePipe[2];
        QVERIFY(::pipe(lesePipe) == 0);
        const pid_t kind = ::fork();
        QVERIFY(kind >= 0);
        if (kind == 0) {
            ::close(lesePipe[0]);
            QByteArray fehler;
            const auto prüfen = [&](bool ok, const char* was) {
                if (!ok)
                    fehler += QByteArray(was) + '\n';
            };
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                fehler = "SKIP " + QByteArray(std::strerror(errno));
            } else {
                // Die Datei, an der poll() wartet, gehört zum neuen Namensraum.
                EinhängequellenSetzen({}, {});
                WechselmedienWurzelSetzen(w.path());
                int bezeichnungGelesen = 0, kennungGelesen = 0;
                const auto fragen = [&] {
                    const bool fehlt = WechselmediumFehlt(platz);
                    BezeichnungBehalten(QStringLiteral("/dev/sdb1"), [&] { ++bezeichnungGelesen; return QStringLiteral("STICK"); });
                    KennungBehalten(42, [&] { ++kennungGelesen; return QByteArray("1234-ABCD"); });
                    return fehlt;
                };
                prüfen(fragen(), "ausgehängt mit Datei fehlt");
                const quint64 gelesen = EinhängestandZerlegt();
                for (int i = 0; i < 5; ++i)
                    prüfen(fragen(), "ausgehängt mit Datei fehlt, behalten");
                (void)EinhängetabelleLesen();
                (void)Laufwerkstand().Einordnen(platz);
                prüfen(EinhängestandZerlegt() == gelesen, "ohne Änderung kein neues Lesen");
                prüfen(bezeichnungGelesen == 1 && kennungGelesen == 1, "Bezeichnung und Kennung einmal gelesen");
                prüfen(::mount("tmpfs", QFile::encodeName(platz).constData(), "tmpfs", 0, "size=1m") == 0, "einhängen");
                prüfen(!fragen(), "eingehängt sofort gesehen");
                prüfen(EinhängestandZerlegt() == gelesen + 1, "nach dem Einhängen einmal neu gelesen");
                prüfen(bezeichnungGelesen == 2 && kennungGelesen == 2, "Bezeichnung und Kennung nach dem Einhängen neu");
                prüfen(Laufwerkstand().Einordnen(platz + QStringLiteral("/a.mp3")).eingehängt, "der Stand sieht es");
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
        for (ssize_t n; (n = ::read(lesePipe[0], puffer, sizeof puffer)) > 0;)
            bericht.append(puffer, n);
        ::close(lesePipe[0]);
        int status = 0;
        QCOMPARE(::waitpid(kind, &status, 0), kind);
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
        EinhängequellenSetzen(mountinfo, w.filePath(QStringLiteral("fstab")));
        WechselmedienWurzelSetzen(w.path());
        const bool vorher = WechselmediumFehlt(platz);
        DateiSchreiben(mountinfo + QStringLiteral(".neu"),
                       wurzel + "40 22 8:17 / " + Tabellenfeld(platz) + " rw - vfat /dev/sdb1 rw\n");
        const bool ersetzt = ::rename(QFile::encodeName(mountinfo + QStringLiteral(".neu")).constData(),
                                      QFile::encodeName(mountinfo).constData()) == 0;
        const bool nachher = WechselmediumFehlt(platz);
        WechselmedienWurzelSetzen({});
        EinhängequellenSetzen({}, {});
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
        QCOMPARE(EinhängepunkteAusFstab(fstab),
                 (QStringList{QStringLiteral("/media/usb0"), QStringLiteral("/mnt/nas/daten"),
                              QStringLiteral("/mnt/mit leer"), QStringLiteral("/tmp")}));
    }
};

QTEST_GUILESS_MAIN(tst_Laufwerke)
#include "tst_Laufwerke.moc"
