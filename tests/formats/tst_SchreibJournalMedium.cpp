// Das Journal und ein anderer Datenträger im selben Laufwerk, mit echten
// Dateisystemen: zwei ext4-Abbilder nacheinander im selben Loop-Gerät und am
// selben Einhängepunkt. Der Eintrag eines abgebrochenen Speicherns auf A geht
// nicht, solange B steckt (der Ordner ist da, die Datei nicht); kommt A
// zurück, wird zurückgenommen. Braucht root und ein freies Loop-Gerät.
#include "formats/SchreibJournal.h"
#include "SchreibPruefung.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace schreiben;

namespace {

// Führt ein Programm aus; "" bei Erfolg, sonst seine Fehlerausgabe.
QString Ausführen(const QString& programm, const QStringList& argumente, QByteArray* ausgabe = nullptr)
{
    const QString pfad = QStandardPaths::findExecutable(programm, { "/usr/sbin", "/sbin", "/usr/bin", "/bin" });
    if (pfad.isEmpty())
        return programm + " fehlt";
    QProcess p;
    p.start(pfad, argumente);
    if (!p.waitForFinished(60000))
        return programm + " endet nicht";
    if (ausgabe)
        *ausgabe = p.readAllStandardOutput().trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programm + ": " + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return {};
}

QByteArray Muster(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

quint64 Gerät(const QString& pfad)
{
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? quint64(st.st_dev) : 0;
}

} // namespace

class tst_SchreibJournalMedium : public QObject {
    Q_OBJECT

private slots:
    void andererDatentraegerImSelbenLaufwerk()
    {
        if (::geteuid() != 0)
            QSKIP("Einhängen braucht root; die Regel prüft tst_SchreibJournal mit einer gesetzten Kennung.");
        QByteArray frei;
        if (!Ausführen("losetup", { "-f" }, &frei).isEmpty() || frei.isEmpty())
            QSKIP("Kein freies Loop-Gerät (losetup -f).");

        QTemporaryDir t;
        const QString punkt = t.filePath("stick");
        QVERIFY(QDir().mkpath(punkt));
        QString gerät;
        bool eingehängt = false;
        const auto aufräumen = qScopeGuard([&] {
            if (eingehängt)
                Ausführen("umount", { punkt });
            if (!gerät.isEmpty())
                Ausführen("losetup", { "-d", gerät });
        });
        const auto einhängen = [&](const QString& abbild) -> QString {
            // Dasselbe Loop-Gerät wie beim ersten Mal: dieselbe Gerätenummer.
            QByteArray aus;
            const QString f = gerät.isEmpty() ? Ausführen("losetup", { "-f", "--show", abbild }, &aus)
                                              : Ausführen("losetup", { gerät, abbild });
            if (!f.isEmpty())
                return f;
            if (gerät.isEmpty())
                gerät = QString::fromLocal8Bit(aus);
            if (const QString m = Ausführen("mount", { gerät, punkt }); !m.isEmpty())
                return m;
            eingehängt = true;
            return {};
        };
        const auto aushängen = [&]() -> QString {
            if (const QString f = Ausführen("umount", { punkt }); !f.isEmpty())
                return f;
            eingehängt = false;
            return Ausführen("losetup", { "-d", gerät });
        };

        // Zwei Sticks, jeder mit dem Ordner "Musik"; nur A hat die Datei.
        QStringList abbilder;
        for (const QString name : { "a.img", "b.img" }) {
            const QString abbild = t.filePath(name);
            QFile datei(abbild);
            QVERIFY(datei.open(QIODevice::WriteOnly) && datei.resize(16 << 20));
            datei.close();
            const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            QString f = Ausführen("mkfs.ext4", { "-q", "-F", "-U", uuid, abbild });
            if (!f.isEmpty())
                QSKIP(qPrintable(f));
            abbilder << abbild;
        }
        QString f = einhängen(abbilder[1]);
        if (!f.isEmpty())
            QSKIP(qPrintable("Einhängen geht hier nicht: " + f));
        QVERIFY(QDir().mkpath(punkt + "/Musik"));
        QVERIFY2((f = aushängen()).isEmpty(), qPrintable(f));
        QVERIFY2((f = einhängen(abbilder[0])).isEmpty(), qPrintable(f));
        QVERIFY(QDir().mkpath(punkt + "/Musik"));
        const QString pfad = punkt + "/Musik/a.mp3";
        const QByteArray alt = Muster(6000);
        QVERIFY(Anlegen(pfad, alt));
        const quint64 gerätA = Gerät(punkt + "/Musik");

        // Das Speichern bricht auf A ab.
        const QString journal = t.filePath("daten/schreibjournal.d");
        QVERIFY(QDir().mkpath(t.filePath("daten")));
        Fehler fehler;
        const std::optional<GelesenerStand> stand = StandLesen(pfad, 5000, 2000, fehler);
        QVERIFY(stand);
        DateiEndeErsetzen(journal, pfad, 5000, QByteArray(2000, 'n'), *stand, [] { return true; });
        const QByteArray gemischt = Inhalt(pfad);
        QCOMPARE(gemischt, alt.left(5000) + QByteArray(1000, 'n'));

        // B im selben Laufwerk: der Ordner ist da, die Datei nicht, die
        // Gerätenummer ist dieselbe. Der Eintrag bleibt, B bleibt unberührt.
        QVERIFY2((f = aushängen()).isEmpty(), qPrintable(f));
        QVERIFY2((f = einhängen(abbilder[1])).isEmpty(), qPrintable(f));
        QCOMPARE(Gerät(punkt + "/Musik"), gerätA);
        QVERIFY(!QFileInfo::exists(pfad));
        QStringList protokoll;
        const auto mitschreiben = [&](const QString& zeile) { protokoll << zeile; };
        QCOMPARE(SchreibJournalNachholen(journal, mitschreiben).nummer, 68);
        QCOMPARE(protokoll.size(), 1);
        QVERIFY2(protokoll[0].contains("Im Laufwerk steckt ein anderer Datenträger"), qPrintable(protokoll[0]));
        QVERIFY(!QFileInfo::exists(pfad));
        QCOMPARE(QDir(journal).entryList({ "offen-*" }, QDir::Files), QStringList { "offen-1" });

        // A kommt zurück: das Nachholen nimmt zurück.
        QVERIFY2((f = aushängen()).isEmpty(), qPrintable(f));
        QVERIFY2((f = einhängen(abbilder[0])).isEmpty(), qPrintable(f));
        QCOMPARE(Inhalt(pfad), gemischt);
        QVERIFY(!SchreibJournalNachholen(journal, mitschreiben));
        QCOMPARE(Inhalt(pfad), alt);
        QCOMPARE(protokoll.size(), 2);
        QVERIFY2(protokoll[1].contains("wurde zurückgenommen"), qPrintable(protokoll[1]));
    }
};

QTEST_GUILESS_MAIN(tst_SchreibJournalMedium)
#include "tst_SchreibJournalMedium.moc"
