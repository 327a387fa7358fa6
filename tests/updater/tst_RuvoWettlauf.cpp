// Was RuvoSetup einbaut, ist die neue Datei, wie sie in einem Augenblick
// stand, und zwar in dem Ordner, den es angesehen hat: Ein Schreiber, der die
// neue Datei mitten im Kopieren ändert, bringt kein Gemisch ins Programm, und
// ein Benutzer, der den Ordner unterwegs gegen einen Verweis tauscht, lässt
// RuvoSetup nicht in einen anderen Ordner schreiben.
#include "RuvoAufbau.h"
#include "updater/Einbau.h"

#include "support/Dateihilfen.h"
#include "support/OhneRoot.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// Zwei Fassungen derselben Größe, beide ganze Programme: das echte mit
// angehängten Füllbytes, die nichts nennt. Ein Gemisch beider wäre auch
// eines; nur das Kopieren selbst kann es bemerken. Vier Blöcke zu 64 KiB.
QByteArray Fassung(char füllung)
{
    return EchtesProgramm() + QByteArray(3 * 65536, füllung);
}

// Wartet, bis die grobe Uhr, aus der der Kern Dateizeiten nimmt, über die
// Statuszeit von fd hinaus ist (höchstens einen Takt): erst dann ändert ein
// Schreiben sie sicher.
void NächsterTakt(int fd)
{
    struct stat st {};
    QVERIFY(::fstat(fd, &st) == 0);
    QElapsedTimer uhr;
    uhr.start();
    timespec jetzt {};
    do {
        QVERIFY(uhr.elapsed() < 2000);
        ::clock_gettime(CLOCK_REALTIME_COARSE, &jetzt);
    } while (jetzt.tv_sec < st.st_ctim.tv_sec
        || (jetzt.tv_sec == st.st_ctim.tv_sec && jetzt.tv_nsec <= st.st_ctim.tv_nsec));
}

// Setzt Zugriffs- und Änderungszeit zurück, wie ein Schreiber, der sie behält.
void ZeitenZurück(int fd, const struct stat& vorher)
{
    const timespec zeiten[2] { vorher.st_atim, vorher.st_mtim };
    QVERIFY(::futimens(fd, zeiten) == 0);
}

// Jeder Eintrag eines Ordners mit Besitz, Rechten, Knoten und Inhalt.
QStringList Stand(const QString& ordner)
{
    QStringList l;
    for (const QString& name : OrdnerBaum(ordner)) {
        QFile f(ordner + u'/' + name);
        l << name + u' ' + KnotenText(f.fileName()) + u' '
                + QString::fromLatin1((f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()).toHex());
    }
    return l;
}

} // namespace

class tst_RuvoWettlauf : public QObject {
    Q_OBJECT

private slots:
    // Ein anderes Programm schreibt die neue Datei, während RuvoSetup sie
    // kopiert (beim zweiten Lesen): abgelehnt mit dem, was sich änderte; das
    // alte Programm bleibt und startet, keine Zwischendatei bleibt.
    void beimKopierenGeschrieben_data()
    {
        QTest::addColumn<QString>("schreiber");
        QTest::addColumn<QString>("grund");
        const qsizetype größe = Fassung('A').size();
        const QString andereBytes = QStringLiteral("beim zweiten Lesen hielt sie andere Bytes als in der Kopie");
        // Was schon kopiert ist, ändert sich; die Zeiten sagen es nicht.
        QTest::newRow("neu geschrieben, Änderungszeit zurückgesetzt") << "neu" << andereBytes;
        // Über eine Abbildung, deren Seite schon beschrieben ist, ändert ein
        // Schreiben weder Größe noch Zeiten.
        QTest::newRow("über eine geteilte Abbildung") << "abbildung" << andereBytes;
        // Ein Download, der noch läuft: die kopierten Bytes bleiben gleich.
        QTest::newRow("angehängt") << "angehängt"
                                   << QStringLiteral("ihre Größe änderte sich von %1 auf %2 Bytes")
                                          .arg(größe)
                                          .arg(größe + 4096);
        QTest::newRow("geleert und neu begonnen")
            << "geleert" << QStringLiteral("sie endete beim Kopieren schon nach 65536 ihrer %1 Bytes").arg(größe);
        // Was noch nicht kopiert ist, ändert sich: beide Lesen sehen dasselbe,
        // nur die Statuszeit verrät den Schreiber.
        QTest::newRow("vor dem Kopieren geschrieben, Änderungszeit zurückgesetzt")
            << "voraus"
            << "ihre Änderungs- oder Statuszeit ist eine andere: ein anderes Programm schrieb in sie oder änderte "
               "ihre Rechte oder ihren Namen";
    }
    void beimKopierenGeschrieben()
    {
        QFETCH(QString, schreiber);
        QFETCH(QString, grund);
        Aufbau a;
        a.protokollieren();
        a.schreiben(QStringLiteral("tabulon"), EchtesProgramm(), Ausführbar);
        const QByteArray alt = Fassung('A');
        const QByteArray neu = Fassung('B');
        a.schreiben(QStringLiteral("tabulon-neu"), alt);
        const QString quelle = a.pfad(QStringLiteral("tabulon-neu"));
        const ruvo::Offen fd(::open(QFile::encodeName(quelle).constData(), O_RDWR | O_CLOEXEC));
        QVERIFY(fd.fd >= 0);
        // Im ersten Block, hinter den Bytes des Programms.
        constexpr qsizetype stelle = 60000;
        QVERIFY(EchtesProgramm().size() < stelle);
        void* abbildung = ::mmap(nullptr, size_t(alt.size()), PROT_READ | PROT_WRITE, MAP_SHARED, fd.fd, 0);
        QVERIFY(abbildung != MAP_FAILED);
        auto* bytes = static_cast<volatile char*>(abbildung);
        if (schreiber == u"abbildung")
            bytes[stelle] = bytes[stelle]; // die Seite ist nun beschrieben und bleibt beschreibbar
        struct stat vorher {};
        QVERIFY(::fstat(fd.fd, &vorher) == 0);

        int geschrieben = 0;
        ruvo::KopierHakenSetzen([&](quint64 gelesen) {
            if (gelesen == 0 || geschrieben)
                return;
            ++geschrieben;
            if (schreiber == u"neu") {
                QCOMPARE(::pwrite(fd.fd, neu.constData(), size_t(neu.size()), 0), ssize_t(neu.size()));
                ZeitenZurück(fd.fd, vorher);
            } else if (schreiber == u"abbildung") {
                bytes[stelle] = 'B';
            } else if (schreiber == u"angehängt") {
                QCOMPARE(::pwrite(fd.fd, neu.constData(), 4096, off_t(alt.size())), ssize_t(4096));
            } else if (schreiber == u"geleert") {
                QVERIFY(::ftruncate(fd.fd, 0) == 0);
                QCOMPARE(::pwrite(fd.fd, neu.constData(), 1000, 0), ssize_t(1000));
            } else {
                NächsterTakt(fd.fd);
                QCOMPARE(::pwrite(fd.fd, "BBBB", 4, off_t(alt.size() - 4)), ssize_t(4));
                ZeitenZurück(fd.fd, vorher);
            }
        });
        a.lauf.befehlszeile = quelle;
        const int ergebnis = ruvo::Ausführen(a.lauf);
        ruvo::KopierHakenSetzen({});
        struct stat nachher {};
        QVERIFY(::fstat(fd.fd, &nachher) == 0);
        QVERIFY(::munmap(abbildung, size_t(alt.size())) == 0);

        QCOMPARE(geschrieben, 1);
        if (schreiber == u"abbildung") {
            QCOMPARE(nachher.st_size, vorher.st_size);
            QCOMPARE(nachher.st_ctim.tv_nsec, vorher.st_ctim.tv_nsec);
            QCOMPARE(nachher.st_mtim.tv_nsec, vorher.st_mtim.tv_nsec);
        }
        QCOMPARE(ergebnis, 1);
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), EchtesProgramm());
        QCOMPARE(Starten(a.pfad(QStringLiteral("tabulon"))), 0);
        QCOMPARE(OrdnerBaum(a.ordner.path()), (QStringList { "log.me", "log.txt", "tabulon", "tabulon-neu" }));
        QCOMPARE(a.warnungen,
            QStringList { "Die neue Datei '" + quelle + "' wurde geändert, während RuvoSetup sie kopierte: " + grund
                + ". Vielleicht schreibt ein anderes Programm noch in sie (etwa ein Entpacker oder ein Download). "
                  "Starten Sie die Aktualisierung noch einmal, wenn es fertig ist.\n\nDas installierte Programm "
                  "bleibt unverändert." });
        QCOMPARE(a.fehler.size(), 1);
        QVERIFY2(a.log().endsWith(
                     "Main: Fehler/Abbruch - Zu installierende Datei wurde während des Kopierens geändert (" + grund
                     + ")\r\n"),
            qPrintable(a.log()));
    }

    // Root baut ein Programm in den Ordner eines Benutzers, in dem noch keins
    // steht; unterwegs benennt der Benutzer den Ordner um und legt an seine
    // Stelle einen Verweis auf einen Ordner von root. Der bleibt, wie er war
    // (sein Programm, ein Rest mit dem Namen einer Zwischendatei), und das
    // Programm steht im Ordner, den RuvoSetup angesehen hat, unter seinem
    // neuen Namen.
    void ordnerGetauscht_data()
    {
        QTest::addColumn<QString>("augenblick");
        QTest::newRow("nach dem Öffnen der neuen Datei") << "geöffnet";
        QTest::newRow("beim Kopieren") << "kopieren";
        QTest::newRow("vor dem Umbenennen") << "umbenennen";
    }
    void ordnerGetauscht()
    {
        QFETCH(QString, augenblick);
        // Als root tauscht "nobody"; sonst der Benutzer des Tests selbst.
        const uid_t benutzer = ::geteuid() == 0 ? Niemand : ::geteuid();
        QTemporaryDir heim;
        const QString prog = heim.filePath(QStringLiteral("prog"));
        const QString weg = heim.filePath(QStringLiteral("prog.weg"));
        const QString neu = prog + QStringLiteral("/tabulon-neu");
        QVERIFY(QDir().mkdir(prog));
        DateiSchreiben(neu, EchtesProgramm());
        for (const QString& pfad : { heim.path(), prog, neu }) {
            const QByteArray n = QFile::encodeName(pfad);
            QVERIFY(::chown(n.constData(), benutzer, benutzer) == 0);
            QVERIFY(::chmod(n.constData(), pfad == neu ? 0644 : 0755) == 0);
        }
        QTemporaryDir fremd;
        QVERIFY(::chmod(QFile::encodeName(fremd.path()).constData(), 0755) == 0);
        DateiSchreiben(fremd.filePath(QStringLiteral("bleibt")), "bleibt");
        DateiSchreiben(fremd.filePath(QStringLiteral("tabulon")), "das Programm von root");
        DateiSchreiben(fremd.filePath(QString::fromLatin1(ruvo::ZwischennameBilden())), "rest");
        const QStringList fremdVorher = Stand(fremd.path());

        int getauscht = 0;
        const auto tauschen = [&] {
            ++getauscht;
            QVERIFY(OhneRoot([&] {
                QVERIFY(::rename(QFile::encodeName(prog).constData(), QFile::encodeName(weg).constData()) == 0);
                QVERIFY(QFile::link(fremd.path(), prog));
            }));
        };
        Aufbau a;
        a.lauf.befehlszeile = neu;
        if (augenblick == u"geöffnet") {
            ruvo::TauschHakenSetzen([&](const QString&) { tauschen(); });
        } else if (augenblick == u"kopieren") {
            ruvo::KopierHakenSetzen([&](quint64) {
                if (!getauscht)
                    tauschen();
            });
        } else {
            a.lauf.umbenennen = [&](int ordner, const QByteArray& von, const QByteArray& nach, int& nummer) {
                tauschen();
                return ruvo::Umbenennen(ordner, von, nach, nummer);
            };
        }
        const int ergebnis = ruvo::Ausführen(a.lauf);
        ruvo::TauschHakenSetzen({});
        ruvo::KopierHakenSetzen({});

        QCOMPARE(getauscht, 1);
        QCOMPARE(Stand(fremd.path()), fremdVorher);
        QCOMPARE(QFile::symLinkTarget(prog), fremd.path());
        QVERIFY2(a.warnungen.isEmpty(), qPrintable(a.warnungen.join(u'\n')));
        QCOMPARE(ergebnis, 0);
        QCOMPARE(OrdnerBaum(weg), QStringList { "tabulon" });
        QCOMPARE(Lesen(weg + QStringLiteral("/tabulon")), EchtesProgramm());
        QCOMPARE(Starten(weg + QStringLiteral("/tabulon")), 0);
    }
};

QTEST_GUILESS_MAIN(tst_RuvoWettlauf)
#include "tst_RuvoWettlauf.moc"
