// Das sichere Ersetzen einer Datei: das Original bleibt unberührt, bis der
// neue Inhalt vollständig auf der Platte liegt, und ersetzt wird nur die
// Datei, die gelesen wurde.
#include "formats/SicherSchreiben.h"
#include "SchreibPruefung.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace schreiben;

namespace {

// Ersetzen, was der Pfad jetzt nennt, wie nach einem Lesen ohne Störung.
SicherSchreibenErgebnis Ersetzen(const QString& pfad, QByteArrayView neu)
{
    return DateiSicherErsetzen(pfad, neu, DateiKennungLesen(pfad).value_or(DateiKennung()));
}

// Was ein anderes Programm zwischen unserem Lesen und Umbenennen tut.
enum class Fremd { Nichts, Umbenannt, GleicheDateiLänger, GleicheDateiSpätereZeit, ZeitZurückgesetzt, Gelöscht };

// Schreibt inhalt in die Datei selbst (gleicher Inode).
bool HineinSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_TRUNC);
    const bool ok = fd >= 0 && ::write(fd, inhalt.constData(), size_t(inhalt.size())) == inhalt.size();
    return ::close(fd) == 0 && ok;
}

bool ZeitSetzen(const QString& pfad, const timespec& geändert)
{
    const timespec zeiten[2] = { { 0, UTIME_OMIT }, geändert };
    return ::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), zeiten, 0) == 0;
}

// Was ein Programm zurückließe, das dieselbe Länge schreibt und danach die
// alte Änderungszeit zurücksetzt: nur die Statuszeit verrät es. Damit sie
// sich sicher unterscheidet, erst warten, bis die grobe Uhr des Systems, aus
// der die Dateizeiten kommen, über die bisherige Statuszeit hinaus ist.
bool GleichLangMitAlterZeit(const QString& pfad, const QByteArray& inhalt)
{
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return false;
    timespec jetzt {};
    do
        ::clock_gettime(CLOCK_REALTIME_COARSE, &jetzt);
    while (jetzt.tv_sec < st.st_ctim.tv_sec || (jetzt.tv_sec == st.st_ctim.tv_sec && jetzt.tv_nsec <= st.st_ctim.tv_nsec));
    return HineinSchreiben(pfad, inhalt) && ZeitSetzen(pfad, st.st_mtim);
}

} // namespace

Q_DECLARE_METATYPE(Fremd)

class tst_SicherSchreiben : public QObject {
    Q_OBJECT

private slots:
    void ersetztInhaltUndRechte_data()
    {
        QTest::addColumn<QByteArray>("neu");
        QTest::addColumn<bool>("alteZwischendatei");
        QTest::newRow("kuerzer") << QByteArray("abc") << false;
        QTest::newRow("laenger mit Nullbytes") << QByteArray(5000, '\0') + "x" << false;
        QTest::newRow("leer") << QByteArray() << false;
        QTest::newRow("liegengebliebene Zwischendatei") << QByteArray("neu") << true;
    }
    void ersetztInhaltUndRechte()
    {
        QFETCH(QByteArray, neu);
        QFETCH(bool, alteZwischendatei);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        QVERIFY(Anlegen(pfad, QByteArray(1000, 'a')));
        QVERIFY(::chmod(QFile::encodeName(pfad).constData(), 0640) == 0);
        if (alteZwischendatei)
            QVERIFY(Anlegen(NeuPfad(pfad), "alt und lang, länger als der neue Inhalt"));

        const SicherSchreibenErgebnis e = Ersetzen(pfad, neu);
        QVERIFY2(bool(e), qPrintable(e.fehler.beschreibung));
        QCOMPARE(e.schritt, SicherSchreibenSchritt::Keiner);
        QCOMPARE(Inhalt(pfad), neu);
        QVERIFY(!QFile::exists(NeuPfad(pfad)));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(pfad).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }

    // Die Zwischendatei wird nie durch einen Verweis hindurch geschrieben.
    void schreibtNichtDurchVerweis()
    {
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        const QString fremd = ordner.filePath("fremd.txt");
        QVERIFY(Anlegen(pfad, "alt"));
        QVERIFY(Anlegen(fremd, "fremd"));
        QVERIFY(QFile::link(fremd, NeuPfad(pfad)));
        QVERIFY(bool(Ersetzen(pfad, "neu")));
        QCOMPARE(Inhalt(pfad), QByteArray("neu"));
        QCOMPARE(Inhalt(fremd), QByteArray("fremd"));
    }

    void fehlerLaesstOriginalUnberuehrt_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("nummer");
        QTest::newRow("Platte voll beim Schreiben") << "grenze" << 61;
        QTest::newRow("Zwischenname ist ein Ordner") << "ordner" << 75;
        QTest::newRow("Ziel ist ein Ordner") << "zielordner" << 75;
    }
    void fehlerLaesstOriginalUnberuehrt()
    {
        QFETCH(QString, fall);
        QFETCH(int, nummer);
        QTemporaryDir ordner;
        QString pfad = ordner.filePath("a.mp3");
        const QByteArray original = QByteArray("ID3") + QByteArray(3000, '\x55');
        QVERIFY(Anlegen(pfad, original));
        const QByteArray neu(6000, 'n');

        SicherSchreibenErgebnis e;
        if (fall == "grenze") {
            // Im Kind: scheitert das Schreiben, ist die Rückgabe die Fehlernummer.
            const int r = MitGrößenGrenze(4000, [&] { return Ersetzen(pfad, neu).fehler.nummer; });
            e.fehler.nummer = r;
            e.schritt = SicherSchreibenSchritt::Schreiben;
        } else if (fall == "ordner") {
            QVERIFY(QDir().mkdir(NeuPfad(pfad)));
            QVERIFY(Anlegen(NeuPfad(pfad) + "/drin", "x"));
            e = Ersetzen(pfad, neu);
            QCOMPARE(e.schritt, SicherSchreibenSchritt::Schreiben);
        } else {
            // Ein Ordner lässt sich nicht durch eine Datei ersetzen.
            pfad = ordner.filePath("b");
            QVERIFY(QDir().mkdir(pfad));
            QVERIFY(Anlegen(pfad + "/drin", original));
            e = Ersetzen(pfad, neu);
            QCOMPARE(e.schritt, SicherSchreibenSchritt::Ersetzen);
            QCOMPARE(Inhalt(pfad + "/drin"), original);
            QVERIFY(!QFileInfo(NeuPfad(pfad)).exists());
            QCOMPARE(e.fehler.nummer, nummer);
            return;
        }
        QCOMPARE(e.fehler.nummer, nummer);
        QCOMPARE(Inhalt(pfad), original);
        if (fall == "grenze")
            QVERIFY(!QFile::exists(NeuPfad(pfad)));
    }

    // Nennt der Pfad vor dem Umbenennen nicht mehr die gelesene Datei, bleibt
    // die Fassung des anderen Programms, und die Zwischendatei geht.
    void ersetztNurDieGeleseneDatei_data()
    {
        QTest::addColumn<Fremd>("fremd");
        QTest::newRow("niemand sonst: ersetzt") << Fremd::Nichts;
        QTest::newRow("andere Fassung darueber umbenannt") << Fremd::Umbenannt;
        QTest::newRow("in dieselbe Datei, laenger") << Fremd::GleicheDateiLänger;
        QTest::newRow("in dieselbe Datei, gleich lang, spaetere Aenderungszeit") << Fremd::GleicheDateiSpätereZeit;
        QTest::newRow("gleich lang, alte Aenderungszeit zurueckgesetzt") << Fremd::ZeitZurückgesetzt;
        QTest::newRow("geloescht: kommt nicht wieder") << Fremd::Gelöscht;
    }
    void ersetztNurDieGeleseneDatei()
    {
        QFETCH(Fremd, fremd);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        const QByteArray original(3000, 'o');
        QVERIFY(Anlegen(pfad, original));
        Fehler fehler;
        const std::optional<GanzeDatei> gelesen = DateiGanzLesen(pfad, fehler);
        QVERIFY(gelesen);
        QCOMPARE(gelesen->bytes, original);

        QByteArray anders(3000, 'x');
        bool getan = false;
        const ErsetzenHalt halt = [&] {
            switch (fremd) {
            case Fremd::Nichts: getan = true; break;
            case Fremd::Umbenannt:
                getan = Anlegen(pfad + ".fertig", anders) && QFile::rename(pfad, pfad + ".alt")
                    && QFile::rename(pfad + ".fertig", pfad);
                break;
            case Fremd::GleicheDateiLänger: anders += "mehr"; getan = HineinSchreiben(pfad, anders); break;
            case Fremd::GleicheDateiSpätereZeit: {
                struct stat st {};
                ::stat(QFile::encodeName(pfad).constData(), &st);
                getan = HineinSchreiben(pfad, anders) && ZeitSetzen(pfad, { st.st_mtim.tv_sec + 60, 0 });
                break;
            }
            case Fremd::ZeitZurückgesetzt: getan = GleichLangMitAlterZeit(pfad, anders); break;
            case Fremd::Gelöscht: getan = QFile::remove(pfad); break;
            }
        };
        const SicherSchreibenErgebnis e = DateiSicherErsetzen(pfad, "neu", gelesen->kennung, halt);
        QVERIFY(getan);
        QVERIFY(!QFileInfo(NeuPfad(pfad)).exists());
        if (fremd == Fremd::Nichts) {
            QCOMPARE(e.schritt, SicherSchreibenSchritt::Keiner);
            QCOMPARE(Inhalt(pfad), QByteArray("neu"));
            return;
        }
        QCOMPARE(e.schritt, SicherSchreibenSchritt::Geändert);
        QVERIFY(!e);
        if (fremd == Fremd::Gelöscht)
            QVERIFY(!QFileInfo::exists(pfad));
        else
            QCOMPARE(Inhalt(pfad), anders);
    }
};

QTEST_GUILESS_MAIN(tst_SicherSchreiben)
#include "tst_SicherSchreiben.moc"
