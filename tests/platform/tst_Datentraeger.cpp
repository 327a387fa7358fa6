// Die Bezeichnung eines Datenträgers: aus der Datenbank von udev (ein
// nachgebauter Eintrag), aus dem Dateisystem eines Abbilds (mkfs.vfat,
// mkfs.ext2) und in welcher Reihenfolge die Quellen gelten.
#include "platform/Datentraeger.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

namespace {

// Ein Werkzeug aus PATH oder den sbin-Ordnern, die PATH eines Benutzers oft nicht nennt.
QString Werkzeug(const QString& name)
{
    const QString pfad = QStandardPaths::findExecutable(name);
    return pfad.isEmpty() ? QStandardPaths::findExecutable(name, { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") })
                          : pfad;
}

// Legt ein Abbild mit einem Dateisystem an; "" wenn das Werkzeug fehlt oder scheitert.
QString Abbild(const QTemporaryDir& ordner, const QString& art, const QString& bezeichnung)
{
    const QString pfad = ordner.filePath(art + QStringLiteral(".img"));
    QStringList argumente;
    QString programm;
    if (art == u"vfat") {
        programm = Werkzeug(QStringLiteral("mkfs.vfat"));
        argumente << QStringLiteral("-C") << pfad << QStringLiteral("1024");
        if (!bezeichnung.isNull())
            argumente << QStringLiteral("-n") << bezeichnung;
    } else {
        programm = Werkzeug(QStringLiteral("mkfs.ext2"));
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(2 << 20))
            return {};
        argumente << QStringLiteral("-q") << QStringLiteral("-F");
        if (!bezeichnung.isNull())
            argumente << QStringLiteral("-L") << bezeichnung;
        argumente << pfad;
    }
    if (programm.isEmpty())
        return {};
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return pfad;
}

void Schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// Das erste Blockgerät unter /dev (st: sein stat); "" ohne.
QString Blockgerät(struct stat& st)
{
    for (const QString& name : QDir(QStringLiteral("/dev")).entryList(QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString pfad = QStringLiteral("/dev/") + name;
        if (::stat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISBLK(st.st_mode))
            return pfad;
    }
    return {};
}

} // namespace

class tst_Datentraeger : public QObject {
    Q_OBJECT

private slots:
    void udevEintrag_data()
    {
        QTest::addColumn<QByteArray>("eintrag");
        QTest::addColumn<QString>("erwartet");  // Null: keine Bezeichnung
        const QByteArray davor = "S:disk/by-uuid/F1FD-9A28\nI:123456\nE:ID_FS_TYPE=vfat\n";
        QTest::newRow("einfach") << davor + "E:ID_FS_LABEL_ENC=MUSIKSTICK\nE:ID_FS_USAGE=filesystem\n"
                                 << QStringLiteral("MUSIKSTICK");
        QTest::newRow("Leerzeichen und / verschlüsselt") << QByteArray("E:ID_FS_LABEL_ENC=MEIN\\x20STICK\\x2fA\n")
                                                        << QStringLiteral("MEIN STICK/A");
        QTest::newRow("\\ bleibt verschlüsselt") << QByteArray("E:ID_FS_LABEL_ENC=A\\x5cB") << QStringLiteral("A\\x5cB");
        QTest::newRow("UTF-8 unverschlüsselt") << QByteArray("E:ID_FS_LABEL_ENC=M\xc3\xbcll\n") << QStringLiteral("Müll");
        QTest::newRow("Byte außerhalb von ASCII bleibt") << QByteArray("E:ID_FS_LABEL_ENC=A\\xffB\n")
                                                         << QStringLiteral("A\\xffB");
        QTest::newRow("Steuerzeichen bleibt") << QByteArray("E:ID_FS_LABEL_ENC=A\\x1fB\n") << QStringLiteral("A\\x1fB");
        QTest::newRow("Großbuchstaben in der Hexzahl") << QByteArray("E:ID_FS_LABEL_ENC=A\\x2FB\n") << QStringLiteral("A/B");
        QTest::newRow("abgeschnitten am Ende") << QByteArray("E:ID_FS_LABEL_ENC=AB\\x2\n") << QStringLiteral("AB\\x2");
        QTest::newRow("keine Hexziffern") << QByteArray("E:ID_FS_LABEL_ENC=A\\x+1B\n") << QStringLiteral("A\\x+1B");
        QTest::newRow("nur ID_FS_LABEL") << davor + "E:ID_FS_LABEL=MUSIK\n" << QString();
        QTest::newRow("leer") << QByteArray("E:ID_FS_LABEL_ENC=\n") << QString();
        QTest::newRow("kein Eintrag") << davor << QString();
        QTest::newRow("Schlüssel nicht am Zeilenanfang") << QByteArray("X E:ID_FS_LABEL_ENC=MUSIK\n") << QString();
    }
    void udevEintrag()
    {
        QFETCH(QByteArray, eintrag);
        QFETCH(QString, erwartet);
        const std::optional<QString> b = UdevBezeichnung(eintrag);
        if (erwartet.isNull())
            QCOMPARE(b, std::nullopt);
        else
            QCOMPARE(b, std::optional<QString>(erwartet));
    }

    void udevDatenbank()
    {
        QTemporaryDir udev;
        Schreiben(udev.filePath(QStringLiteral("b8:17")), "E:ID_FS_LABEL_ENC=MUSIK\\x20STICK\n");
        Schreiben(udev.filePath(QStringLiteral("b8:16")), "E:ID_FS_TYPE=\n");
        QCOMPARE(UdevBezeichnungLesen(udev.path(), 8, 17), std::optional<QString>(QStringLiteral("MUSIK STICK")));
        QCOMPARE(UdevBezeichnungLesen(udev.path(), 8, 16), std::nullopt);
        QCOMPARE(UdevBezeichnungLesen(udev.path(), 8, 18), std::nullopt);
        QCOMPARE(UdevBezeichnungLesen(udev.filePath(QStringLiteral("gibt-es-nicht")), 8, 17), std::nullopt);
    }

    // Die Bezeichnung, die das Dateisystem selbst trägt, in der Form, die
    // udev ihr gäbe. Ein Abbild ist kein Blockgerät: udev zählt dafür nicht.
    void abbild_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("bezeichnung");  // Null: ohne
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("FAT") << "vfat" << "MUSIKSTICK" << "MUSIKSTICK";
        QTest::newRow("FAT mit Leerzeichen") << "vfat" << "MEIN STICK" << "MEIN STICK";
        QTest::newRow("FAT ohne Bezeichnung") << "vfat" << QString() << "";
        QTest::newRow("ext2 mit \\ und Umlaut") << "ext2" << "A\\B ä" << "A\\x5cB ä";
        QTest::newRow("ext2 ohne Bezeichnung") << "ext2" << QString() << "";
    }
    void abbild()
    {
        QFETCH(QString, art);
        QFETCH(QString, bezeichnung);
        QFETCH(QString, erwartet);
        QTemporaryDir ordner;
        const QString pfad = Abbild(ordner, art, bezeichnung);
        if (pfad.isEmpty())
            QSKIP("mkfs.vfat (dosfstools) oder mkfs.ext2 (e2fsprogs) fehlt oder scheitert.");
        const std::optional<QString> b = DateisystemBezeichnungLesen(pfad);
        QCOMPARE(b.value_or(QString()), erwartet);
        QCOMPARE(DatenträgerBezeichnung(pfad, ordner.path()), erwartet);
    }

    // Was kein Dateisystem hat oder sich nicht öffnen lässt, hat keine
    // Bezeichnung; eine Pipe hält das Lesen nicht auf.
    void ohneDateisystem()
    {
        QTemporaryDir ordner;
        const QString leer = ordner.filePath(QStringLiteral("leer.img"));
        Schreiben(leer, QByteArray(64 * 1024, '\0'));
        QCOMPARE(DateisystemBezeichnungLesen(leer), std::nullopt);
        QCOMPARE(DateisystemBezeichnungLesen(ordner.filePath(QStringLiteral("gibt-es-nicht"))), std::nullopt);
        const QString pipe = ordner.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QCOMPARE(DateisystemBezeichnungLesen(pipe), std::nullopt);
        QCOMPARE(DatenträgerBezeichnung(QString()), QString());
    }

    // Für ein Blockgerät gilt zuerst, was udev verzeichnet hat.
    void udevZuerst()
    {
        struct stat st { };
        const QString gerät = Blockgerät(st);
        if (gerät.isEmpty())
            QSKIP("Kein Blockgerät unter /dev.");
        QTemporaryDir udev;
        Schreiben(udev.filePath(QStringLiteral("b%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev))),
            "E:ID_FS_TYPE=vfat\nE:ID_FS_LABEL_ENC=NACH\\x20UDEV\n");
        QCOMPARE(DatenträgerBezeichnung(gerät, udev.path()), QStringLiteral("NACH UDEV"));
    }

    // Die Kennung (UUID) des Dateisystems steht für ein Blockgerät zuerst in
    // der Datenbank von udev: ID_FS_UUID, nicht ID_FS_UUID_SUB; sie gilt
    // vor dem, was das Gerät selbst sagt. Ohne sie bleibt für eine
    // Gerätenummer, die kein Gerät hat, keine.
    void kennungNachUdev_data()
    {
        QTest::addColumn<QByteArray>("eintrag"); // null: kein Eintrag
        QTest::addColumn<bool>("echtesGerät");
        QTest::addColumn<QByteArray>("kennung");
        const QByteArray voll = "S:disk/by-uuid/2f0c-77ab\nE:ID_FS_TYPE=vfat\nE:ID_FS_UUID_SUB=0000-1111\n"
                                "E:ID_FS_UUID=2f0c-77ab\nE:ID_FS_UUID_ENC=2f0c-77ab\n";
        QTest::newRow("UUID") << voll << false << QByteArray("2f0c-77ab");
        QTest::newRow("UUID vor dem Gerät selbst") << voll << true << QByteArray("2f0c-77ab");
        QTest::newRow("nur UUID_SUB") << QByteArray("E:ID_FS_UUID_SUB=0000-1111\n") << false << QByteArray();
        QTest::newRow("leere UUID") << QByteArray("E:ID_FS_TYPE=\nE:ID_FS_UUID=\n") << false << QByteArray();
        QTest::newRow("kein Eintrag") << QByteArray() << false << QByteArray();
    }
    void kennungNachUdev()
    {
        QFETCH(QByteArray, eintrag);
        QFETCH(bool, echtesGerät);
        QFETCH(QByteArray, kennung);
        // Eine Gerätenummer ohne Gerät (weder sysfs noch die Tabelle der
        // Einhängungen kennt sie) oder die eines Blockgeräts unter /dev.
        dev_t nummer = makedev(4000, 77);
        if (echtesGerät) {
            struct stat st { };
            if (Blockgerät(st).isEmpty())
                QSKIP("Kein Blockgerät unter /dev.");
            nummer = st.st_rdev;
        }
        QTemporaryDir udev;
        if (!eintrag.isNull())
            Schreiben(udev.filePath(QStringLiteral("b%1:%2").arg(major(nummer)).arg(minor(nummer))), eintrag);
        QCOMPARE(DateisystemKennungLesen("/", quint64(nummer), udev.path()), kennung);
    }
};

QTEST_GUILESS_MAIN(tst_Datentraeger)
#include "tst_Datentraeger.moc"
