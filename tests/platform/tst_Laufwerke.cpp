// Laufwerke: Einordnung eines Pfades aus Einhängetabelle und sysfs.
#include "platform/Laufwerke.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
    };
}

class tst_Laufwerke : public QObject {
    Q_OBJECT

private slots:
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

    // Das laufende System: der temporäre Ordner liegt auf einem eingehängten
    // Dateisystem; ein Platz unter /media ohne Medium ist ein fehlendes Wechselmedium.
    void laufendesSystem()
    {
        const LaufwerkInfo temp = LaufwerkLesen(QDir::tempPath() + QStringLiteral("/gibt-es-nicht/datei.mp3"));
        QVERIFY(temp.eingehängt);
        QVERIFY(!temp.laufwerk.isEmpty());
        QVERIFY(!temp.dateisystem.isEmpty());

        const QString platz = QStringLiteral("/media/tabulon-test/KEIN-MEDIUM");
        const LaufwerkInfo fehlt = LaufwerkLesen(platz + QStringLiteral("/Musik/a.mp3"));
        QCOMPARE(fehlt.laufwerk, platz);
        QVERIFY(!fehlt.eingehängt);
        QVERIFY(IstWechselmediumPfad(platz));
        QVERIFY(!IstWechselmediumPfad(QStringLiteral("/media/tabulon-test")));
    }
};

QTEST_GUILESS_MAIN(tst_Laufwerke)
#include "tst_Laufwerke.moc"
