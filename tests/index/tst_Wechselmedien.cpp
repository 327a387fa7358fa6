// Wechselmedien: Laufwerk eines Pfades, Art und Bereitschaft, Medienkennung
// (auch Audio-CD mit Disc-Kennung), Vergleich mit behaltenen Werten, die
// Prüfung der Verfügbarkeit mit dem Warte-Dialog und die gedachten
// Track-Dateien einer Audio-CD.
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Protokoll.h"
#include "formats/Medien.h"
#include "index/IndexLaden.h"
#include "index/Wechselmedien.h"
#include "support/FalscheLaufwerke.h"
#include "support/TestUmgebung.h"

#include <QtTest>

#include <cerrno>

namespace {

using Art = FalscheLaufwerke::Art;

// Die Disc-Kennung der CD, die Umgebung einlegt.
const QString CdKennung = QStringLiteral("04015202");

// Ein Programm mit festem "/", einem Stick "MUSIK", einem Netzlaufwerk, einer
// eingehängten Daten-DVD, dem Platz eines nicht eingelegten Mediums und einer
// Audio-CD mit zwei Tracks in /dev/sr0.
struct Umgebung {
    // Shared test environment: the program object u.p, its temporary folder, and the UI and log
    // that tests inspect.
    TestUmgebung u;
    // Fake drive table; the constructor plugs it into u.p.wechselmedien.laufwerke, and its
    // anfragen counter lets tests count how often the table is queried.
    FalscheLaufwerke lw;
    // Fake CD device; cds maps a device path to a disc, geräte lists further devices, and tests
    // check that offen is back to 0 afterwards.
    FalschesCdGerät cd;
    // Every text the wait dialog was shown with, in order.
    QStringList dialogTexte;
    // Queued answers for the wait dialog; each dialog call takes the front one, and a call with
    // none left fails the test.
    std::deque<qint16> dialogAntworten;

    // Builds the drive table described above, installs both fakes into the program and sets the
    // three not-available settings to 1, 0 and 1; tests change them per row where needed.
    Umgebung()
    {
        lw.hinzufügen(QStringLiteral("/"), Art::Fest);
        lw.hinzufügen(stick(), Art::Wechsel, QStringLiteral("MUSIK"));
        lw.hinzufügen(netz(), Art::Netz, QStringLiteral("NAS"));
        lw.hinzufügen(dvd(), Art::Optisch, QStringLiteral("DVD_DATEN"));
        // The slot is added and then marked as not inserted through the entry reference hinzufügen
        // returns.
        lw.hinzufügen(leer(), Art::Wechsel).eingelegt = false;
        // sr0 holds the audio CD with two tracks; its disc id is CdKennung.
        cd.cds[sr0()] = FalschesCdGerät::AusFrames({150, 15000}, 25532);
        u.p.wechselmedien.laufwerke = &lw;
        u.p.wechselmedien.cdGerät = &cd;
        u.p.einstellungen.intEinstellungenNichtVerfügbarFragen = 1;
        u.p.einstellungen.intEinstellungenNichtVerfügbarExistierenNicht = 0;
        u.p.einstellungen.intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium = 1;
        // The wait dialog becomes a callback that records its text and sets NichtVerfügbarWahl to
        // the next queued answer, standing in for the user's choice.
        u.p.wechselmedien.WarteDialog = [this](const QString& text) {
            dialogTexte.append(text);
            if (dialogAntworten.empty()) {
                // QFAIL records the failure and leaves only this lambda; the code under test
                // carries on with whatever NichtVerfügbarWahl held, and the current test is
                // reported as failed.
                QFAIL("unerwarteter Warte-Dialog");
                return;
            }
            u.p.wechselmedien.NichtVerfügbarWahl = dialogAntworten.front();
            dialogAntworten.pop_front();
        };
    }

    // Folder locations of the fake drives, all inside the temporary test folder; sr0 is a fixed
    // device path outside it.
    QString stick() const { return u.pfad(QStringLiteral("stick")); }
    QString netz() const { return u.pfad(QStringLiteral("netz")); }
    QString dvd() const { return u.pfad(QStringLiteral("dvd")); }
    QString leer() const { return u.pfad(QStringLiteral("leer")); }
    static QString sr0() { return QStringLiteral("/dev/sr0"); }

    // Der Ort eines Laufwerks nach seinem Namen in den Testtabellen.
    QString ort(const QString& name) const
    {
        // Maps table names to paths; "fest" is a folder on the fixed root drive and "cd" is the
        // device itself, while any other name, the empty one or a literal path included, passes
        // through unchanged.
        if (name == u"stick")
            return stick();
        if (name == u"netz")
            return netz();
        if (name == u"dvd")
            return dvd();
        if (name == u"leer")
            return leer();
        if (name == u"fest")
            return u.pfad(QStringLiteral("fest"));
        if (name == u"cd")
            return sr0();
        return name;
    }

    // Legt den Index mit einem Eintrag an.
    void eintrag(const QString& pfad, const QString& kennung)
    {
        // Sizes the index for one entry, which is numbered 1, and stores the path together with
        // the medium identifier expected for it.
        IndexFelderDimensionieren(u.p.index, 1, false);
        u.p.index.IndexAnzahl = 1;
        u.p.index.IndexPfade[1] = pfad;
        u.p.index.IndexEintrag[1].Datei_Wechselmedium = kennung;
    }

    // Creates an empty file in the named drive's folder, creating the folder first; qFatal aborts
    // the whole run if the file cannot be written.
    QString datei(const QString& laufwerk, const QString& name)
    {
        QDir().mkpath(ort(laufwerk));
        const QString pfad = ort(laufwerk) + QLatin1Char('/') + name;
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("Testdatei nicht anlegbar");
        return pfad;
    }
};

// Reads the environment's log.txt, or gives an empty string when the file cannot be opened.
QString Protokoll(const TestUmgebung& u)
{
    QFile log(u.pfad(QStringLiteral("log.txt")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace

// Tests for the removable-media functions, run against the fakes of Umgebung except for
// echteLaufwerke and laufwerkImDurchgang, which ask the running system.
class tst_Wechselmedien : public QObject {
    Q_OBJECT

private slots:
    // Rows for LaufwerkVonPfad: the drive is the root of the drive holding the path, even when its
    // medium is missing; a track of an audio CD belongs to the device path, and relative, empty
    // and drive-letter paths have no drive.
    void laufwerkVonPfad_data()
    {
        QTest::addColumn<QString>("laufwerk");  // Name des Laufwerks in Umgebung::ort
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Datei auf dem Stick") << "stick" << "/Musik/a.mp3" << "stick";
        QTest::newRow("Wurzel des Sticks mit /") << "stick" << "/" << "stick";
        QTest::newRow("festes Laufwerk") << "fest" << "/a.mp3" << "/";
        QTest::newRow("nicht eingelegtes Medium") << "leer" << "/Alben/b.mp3" << "leer";
        QTest::newRow("Track einer Audio-CD") << "cd" << "/Track02.cda" << "cd";
        QTest::newRow("Gerät der Audio-CD") << "cd" << "" << "cd";
        QTest::newRow("relativer Pfad") << "" << "musik/a.mp3" << "";
        QTest::newRow("leerer Pfad") << "" << "" << "";
        QTest::newRow("Pfad mit Laufwerksbuchstabe") << "" << "D:/Musik/a.mp3" << "";
    }

    void laufwerkVonPfad()
    {
        QFETCH(QString, laufwerk);
        QFETCH(QString, rest);
        QFETCH(QString, erwartet);
        Umgebung m;
        // Both the input and the expected drive go through ort, so an empty name expects an empty
        // result.
        QCOMPARE(LaufwerkVonPfad(m.u.p, m.ort(laufwerk) + rest), m.ort(erwartet));
    }

    // Rows for type, readiness, removability and audio CD: by the rows, type 1 is no drive, 2
    // removable, 3 fixed, 4 network and 5 optical, while the three flags use −1 for yes and 0 for
    // no.
    void laufwerkArtUndBereitschaft_data()
    {
        QTest::addColumn<QString>("laufwerk");
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("bereit");
        QTest::addColumn<int>("wechsel");
        QTest::addColumn<int>("audioCd");
        QTest::newRow("festes Laufwerk") << "/" << 3 << -1 << 0 << 0;
        QTest::newRow("Stick") << "stick" << 2 << -1 << 1 << 0;
        QTest::newRow("Netzlaufwerk") << "netz" << 4 << -1 << 1 << 0;
        QTest::newRow("eingehängte Daten-DVD") << "dvd" << 5 << -1 << 1 << 0;
        QTest::newRow("Platz ohne Medium") << "leer" << 2 << 0 << 1 << 0;
        QTest::newRow("Audio-CD") << "cd" << 5 << -1 << 1 << -1;
        // A trailing slash after the device still names the same audio CD.
        QTest::newRow("Audio-CD mit / am Ende") << "/dev/sr0/" << 5 << -1 << 1 << -1;
        QTest::newRow("optisches Gerät ohne CD") << "/dev/sr1" << 5 << 0 << 1 << 0;
        // An unknown device, empty text and a relative text such as "D:" are all type 1 and
        // neither ready nor removable.
        QTest::newRow("kein solches Gerät") << "/dev/sr9" << 1 << 0 << 0 << 0;
        QTest::newRow("leerer Text") << "" << 1 << 0 << 0 << 0;
        QTest::newRow("relativer Text") << "D:" << 1 << 0 << 0 << 0;
    }

    void laufwerkArtUndBereitschaft()
    {
        QFETCH(QString, laufwerk);
        QFETCH(int, typ);
        QFETCH(int, bereit);
        QFETCH(int, wechsel);
        QFETCH(int, audioCd);
        Umgebung m;
        // A second optical device without a disc separates "optical but empty" (type 5, not ready)
        // from "no such device" (type 1).
        m.cd.geräte.append(QStringLiteral("/dev/sr1"));
        const QString l = m.ort(laufwerk);
        QCOMPARE(LaufwerkTyp(m.u.p, l), qint16(typ));
        QCOMPARE(LaufwerkBereit(m.u.p, l), qint16(bereit));
        QCOMPARE(IstWechselmedium(m.u.p, l), qint16(wechsel));
        QCOMPARE(LaufwerkIstAudioCD(m.u.p, l), qint16(audioCd));
        // None of the four queries may leave the CD device open.
        QCOMPARE(m.cd.offen, 0);
    }

    void echteLaufwerke()
    {
        // Das laufende System: der temporäre Ordner liegt auf einem
        // eingehängten, lesbaren Laufwerk, dessen Einhängepunkt ihn enthält.
        TestUmgebung u;
        const QString datei = u.datei(QStringLiteral("a.mp3"));
        const QString laufwerk = LaufwerkVonPfad(u.p, datei);
        QVERIFY(laufwerk.startsWith(QLatin1Char('/')));
        // Comparing against laufwerk + '/' requires the mount point to end at a folder boundary;
        // only the root drive is allowed without that check.
        QVERIFY(laufwerk == u"/" || datei.startsWith(laufwerk + QLatin1Char('/')));
        QCOMPARE(LaufwerkBereit(u.p, laufwerk), qint16(-1));
        // Any type from 2 to 5 is accepted, since the kind of drive holding the temporary folder
        // differs between systems.
        QVERIFY(QList<qint16>({2, 3, 4, 5}).contains(LaufwerkTyp(u.p, laufwerk)));
        QCOMPARE(LaufwerkIstAudioCD(u.p, laufwerk), qint16(0));
        // An optical device that does not exist on the real system gives type 1.
        QCOMPARE(LaufwerkTyp(u.p, QStringLiteral("/dev/sr99")), qint16(1));
    }

    // Ein Durchgang merkt sich das Laufwerk der Dateien eines Ordners; was
    // er antwortet, muss dem entsprechen, was das System je Datei sagt, auch
    // für Verweise auf ein anderes Laufwerk (hier /proc).
    void laufwerkImDurchgang_data()
    {
        // Each row asks about vorher first and then ziel; a second file in the same folder, a
        // link, a subfolder, a missing file, a file on another drive and a folder cover the cases
        // where an answer kept for a folder could differ from the one for the file.
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("zweite Datei im selben Ordner") << "d/a.mp3" << "d/b.mp3";
        QTest::newRow("Verweis in ein anderes Laufwerk") << "d/a.mp3" << "d/verweis.mp3";
        QTest::newRow("Datei nach einem Verweis") << "d/verweis.mp3" << "d/a.mp3";
        QTest::newRow("Datei im Unterordner") << "d/a.mp3" << "d/u/c.mp3";
        QTest::newRow("fehlende Datei") << "d/a.mp3" << "d/fehlt.mp3";
        QTest::newRow("Datei eines anderen Laufwerks") << "d/a.mp3" << "/proc/version";
        QTest::newRow("Ordner") << "d/a.mp3" << "d/u";
    }
    void laufwerkImDurchgang()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, ziel);
        TestUmgebung u;
        u.datei(QStringLiteral("d/a.mp3"));
        u.datei(QStringLiteral("d/b.mp3"));
        u.datei(QStringLiteral("d/u/c.mp3"));
        // d/verweis.mp3 sits in the same folder as a.mp3 but links to /proc/version, a file on
        // another file system.
        QVERIFY(QFile::link(QStringLiteral("/proc/version"), u.pfad(QStringLiteral("d/verweis.mp3"))));
        // Names starting with '/' are absolute and used as they are; all others are placed under
        // the test folder.
        const auto voll = [&](const QString& name) { return name.startsWith(u'/') ? name : u.pfad(name); };
        // Reference answers are taken before the pass begins, when each question goes to the
        // system on its own.
        const QString einzelnVorher = LaufwerkVonPfad(u.p, voll(vorher));
        const QString einzelnZiel = LaufwerkVonPfad(u.p, voll(ziel));
        const bool daVorher = DateiExistiert(voll(vorher));
        const bool daZiel = DateiExistiert(voll(ziel));
        // The pass lasts as long as this object lives; inside it answers may be reused, and they
        // must equal the references taken above.
        const LaufwerkeEinmalLesen durchgang(u.p);
        QCOMPARE(LaufwerkVonPfad(u.p, voll(vorher)), einzelnVorher);
        QCOMPARE(LaufwerkVonPfad(u.p, voll(ziel)), einzelnZiel);
        // Dasselbe, wenn der Blick auf die Datei vorausgeht.
        QCOMPARE(DateiExistiertImDurchgang(u.p, voll(vorher)), daVorher);
        QCOMPARE(LaufwerkVonPfad(u.p, voll(vorher)), einzelnVorher);
        // Checking a file's existence first must not change the drive reported for it afterwards.
        QCOMPARE(DateiExistiertImDurchgang(u.p, voll(ziel)), daZiel);
        QCOMPARE(LaufwerkVonPfad(u.p, voll(ziel)), einzelnZiel);
    }

    // Im Durchgang wird das Laufwerk der Dateien eines Ordners einmal
    // gefragt; danach wieder je Frage, damit ein neues Medium zählt.
    void laufwerkImDurchgangEinmalGefragt()
    {
        Umgebung m;
        QStringList dateien;
        // Three files in the same folder on the stick.
        for (const char* name : { "Musik/a.mp3", "Musik/b.mp3", "Musik/c.mp3" })
            dateien << m.u.datei(QStringLiteral("stick/") + QLatin1String(name));
        {
            const LaufwerkeEinmalLesen durchgang(m.u.p);
            // Counting starts inside the pass, so the setup's queries are not counted.
            const int vorher = m.lw.anfragen;
            for (const QString& d : std::as_const(dateien))
                QCOMPARE(LaufwerkVonPfad(m.u.p, d), m.stick());
            // Three files in one folder cost a single query of the drive table.
            QCOMPARE(m.lw.anfragen, vorher + 1);
            // The first identifier read costs one more query; the second read inside the pass
            // reuses it.
            QCOMPARE(MediumKennungLesen(m.u.p, m.stick(), false), QStringLiteral("MUSIK"));
            QCOMPARE(MediumKennungLesen(m.u.p, m.stick(), false), QStringLiteral("MUSIK"));
            QCOMPARE(m.lw.anfragen, vorher + 2);  // Art und Bezeichnung aus einer Antwort
        }
        // After the pass ends a new label is seen at once, because each question again goes to the
        // drive table.
        m.lw.finden(m.stick())->bezeichnung = QStringLiteral("ANDERER");
        QCOMPARE(MediumKennungLesen(m.u.p, m.stick(), false), QStringLiteral("ANDERER"));
    }

    // Fehlende Dateien fragen im Durchgang einmal je Ordner: ihr Laufwerk
    // ist das ihres nächsten vorhandenen Ordners.
    void einmalJeOrdner_data()
    {
        // Rows where the files exist or not, on the stick, the not-inserted slot or the fixed
        // drive; in every case three files in one folder must cost one query and give the same
        // drives as asked singly.
        QTest::addColumn<QString>("laufwerk");
        QTest::addColumn<bool>("anlegen");
        QTest::newRow("Dateien auf dem Stick") << "stick" << true;
        QTest::newRow("fehlende Dateien auf dem Stick") << "stick" << false;
        QTest::newRow("fehlende Dateien eines nicht eingelegten Mediums") << "leer" << false;
        QTest::newRow("fehlende Dateien auf festem Laufwerk") << "fest" << false;
    }
    void einmalJeOrdner()
    {
        QFETCH(QString, laufwerk);
        QFETCH(bool, anlegen);
        Umgebung m;
        QStringList dateien;
        for (const char* name : { "Alben/a.mp3", "Alben/b.mp3", "Alben/c.mp3" }) {
            const QString rel = laufwerk + QLatin1Char('/') + QLatin1String(name);
            // With anlegen false only the paths are built, so the files and their Alben folder do
            // not exist.
            dateien << (anlegen ? m.u.datei(rel) : m.u.pfad(rel));
        }
        // Reference answers are taken outside any pass.
        QStringList einzeln;
        for (const QString& d : std::as_const(dateien))
            einzeln << LaufwerkVonPfad(m.u.p, d);
        const LaufwerkeEinmalLesen durchgang(m.u.p);
        const int vorher = m.lw.anfragen;
        QStringList imDurchgang;
        for (const QString& d : std::as_const(dateien))
            imDurchgang << LaufwerkVonPfad(m.u.p, d);
        QCOMPARE(imDurchgang, einzeln);
        QCOMPARE(m.lw.anfragen, vorher + 1);
    }

    // Die Frage nach dem Medium wartet mitten in einem Durchgang: sie sieht
    // das Medium, wenn es kommt, und der Durchgang sieht es danach auch, ohne
    // noch einmal zu fragen.
    void einlegenWaehrendDerFrageImDurchgang()
    {
        Umgebung m;
        // The files are created in the folder of the slot, while the fake table still reports that
        // slot as not inserted.
        const QString a = m.datei(QStringLiteral("leer"), QStringLiteral("a.mp3"));
        const QString b = m.datei(QStringLiteral("leer"), QStringLiteral("b.mp3"));
        IndexFelderDimensionieren(m.u.p.index, 2, false);
        m.u.p.index.IndexAnzahl = 2;
        m.u.p.index.IndexPfade[1] = a;
        m.u.p.index.IndexPfade[2] = b;
        // Both entries expect medium URLAUB, which the slot does not carry yet.
        m.u.p.index.IndexEintrag[1].Datei_Wechselmedium = m.u.p.index.IndexEintrag[2].Datei_Wechselmedium
            = QStringLiteral("URLAUB");
        int fragen = 0;
        bool gefunden = false;
        // The dialog first checks that searching fails while nothing is inserted, then inserts
        // URLAUB and searches again; gefunden records that second search.
        m.u.p.wechselmedien.WarteDialog = [&](const QString&) {
            ++fragen;
            QVERIFY(!NichtVerfügbarDateiSuchen(m.u.p));
            FalscheLaufwerke::Laufwerk* l = m.lw.finden(m.leer());
            l->eingelegt = true;
            l->bezeichnung = QStringLiteral("URLAUB");
            gefunden = NichtVerfügbarDateiSuchen(m.u.p);
        };
        // The whole check runs inside one pass, so the newly inserted medium must be seen despite
        // answers kept from before.
        const LaufwerkeEinmalLesen durchgang(m.u.p);
        // Entry 1 waits in the dialog and continues once the medium is found; entry 2 then
        // continues without a second dialog, so fragen stays at 1.
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 1, true), NichtVerfügbarAntwort::Weiter);
        QVERIFY(gefunden);
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 2, true), NichtVerfügbarAntwort::Weiter);
        QCOMPARE(fragen, 1);
    }

    void unlesbaresLaufwerkIstNichtBereit()
    {
        Umgebung m;
        // A drive present in the table but unreadable is reported as not ready while keeping its
        // type 2.
        m.lw.finden(m.stick())->lesbar = false;
        QCOMPARE(LaufwerkBereit(m.u.p, m.stick()), qint16(0));
        QCOMPARE(LaufwerkTyp(m.u.p, m.stick()), qint16(2));
    }

    void cdMitDatenspurVorn()
    {
        // Ohne Audio-Track 1 gibt es kein "Track01.cda": keine Audio-CD.
        Umgebung m;
        // The third argument marks track 1 as a data track; the device is ready but is no audio CD
        // and yields no track list.
        m.cd.cds[Umgebung::sr0()] = FalschesCdGerät::AusFrames({150, 30000}, 60000, {1});
        QCOMPARE(LaufwerkBereit(m.u.p, Umgebung::sr0()), qint16(-1));
        QCOMPARE(LaufwerkIstAudioCD(m.u.p, Umgebung::sr0()), qint16(0));
        QCOMPARE(AudioCDOrdnerLesen(m.u.p, Umgebung::sr0()), std::nullopt);
    }

    // Rows for MediumKennungLesen: the identifier is the drive label with control characters
    // removed and the trailing NUL and spaces dropped, while case and line breaks stay; fixed
    // drives, empty slots and network drives counted as fixed give empty text, and an audio CD
    // without label gives a space plus the disc id only when mitDiscId is set.
    void mediumKennung_data()
    {
        QTest::addColumn<QString>("laufwerk");
        QTest::addColumn<QString>("bezeichnung");
        QTest::addColumn<int>("netzIstWechsel");
        QTest::addColumn<bool>("mitDiscId");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Stick") << "stick" << "MUSIK" << 1 << true << "MUSIK";
        QTest::newRow("Bezeichnung bereinigt, Groß/klein bleibt")
            << "stick" << "Musik" + QString(QChar(1)) + " 2003" + QString(QChar(0)) + "  " << 1 << false << "Musik 2003";
        QTest::newRow("Zeilenumbruch bleibt") << "stick" << "A\nB" << 1 << false << "A\nB";
        QTest::newRow("Stick ohne Bezeichnung") << "stick" << "" << 1 << true << "";
        QTest::newRow("festes Laufwerk") << "/" << "" << 1 << true << "";
        QTest::newRow("Platz ohne Medium") << "leer" << "" << 1 << true << "";
        QTest::newRow("Audio-CD ohne Bezeichnung") << "cd" << "" << 1 << true << " " + CdKennung;
        QTest::newRow("Audio-CD ohne Disc-Kennung") << "cd" << "" << 1 << false << "";
        QTest::newRow("Daten-DVD hat keine Disc-Kennung") << "dvd" << "DVD_DATEN" << 1 << true << "DVD_DATEN";
        QTest::newRow("Netzlaufwerk als Wechselmedium") << "netz" << "NAS" << 1 << true << "NAS";
        QTest::newRow("Netzlaufwerk als festes") << "netz" << "NAS" << 0 << true << "";
    }

    void mediumKennung()
    {
        QFETCH(QString, laufwerk);
        QFETCH(QString, bezeichnung);
        QFETCH(int, netzIstWechsel);
        QFETCH(bool, mitDiscId);
        QFETCH(QString, erwartet);
        Umgebung m;
        m.u.p.einstellungen.intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium = qint16(netzIstWechsel);
        const QString l = m.ort(laufwerk);
        // The label is set only when the fake table has an entry for the path and the path is not
        // the root.
        if (FalscheLaufwerke::Laufwerk* eintrag = m.lw.finden(l); eintrag && l != u"/")
            eintrag->bezeichnung = bezeichnung;
        // Die Disc-Kennung stammt aus der letzten Untersuchung des Laufwerks.
        WechselmediumVergleichenStarten(m.u.p, l);
        // The investigation remembers the drive, the disc id and the full identifier; for the CD
        // the remembered identifier always carries the disc id, whatever mitDiscId asks for.
        QCOMPARE(MediumKennungLesen(m.u.p, l, mitDiscId), erwartet);
        QCOMPARE(m.u.p.wechselmedien.LetztesLaufwerk, l);
        QCOMPARE(m.u.p.wechselmedien.LetzteCDKennung, laufwerk == u"cd" ? CdKennung : QString());
        // Die Untersuchung liest eine Audio-CD immer mit Disc-Kennung.
        QCOMPARE(m.u.p.wechselmedien.LetzteMediumKennung, laufwerk == u"cd" ? " " + CdKennung : erwartet);
    }

    void kennungNimmtDiscIdDerLetztenUntersuchung()
    {
        // MediumKennungLesen liest die CD nicht selbst.
        Umgebung m;
        // MediumKennungLesen takes the remembered disc id as it stands, here "alt", and puts a
        // space in front of it.
        m.u.p.wechselmedien.LetzteCDKennung = QStringLiteral("alt");
        QCOMPARE(MediumKennungLesen(m.u.p, Umgebung::sr0(), true), QStringLiteral(" alt"));
    }

    void cdFehlerInsProtokoll()
    {
        // Ein Lead-out, das sich nicht lesen lässt, scheitert erst im CD-Leser.
        Umgebung m;
        // Switches logging on so the failure reaches log.txt.
        m.u.p.protokoll.ProtokollStatus = 1;
        // The fake CD fails to read its lead-out with EIO.
        m.cd.cds[Umgebung::sr0()].leadOutFehler = EIO;
        WechselmediumVergleichenStarten(m.u.p, Umgebung::sr0());
        // The log line names the function and the device error; nothing follows the colon and the
        // line ends in CR LF.
        QVERIFY(Protokoll(m.u).contains(
            QStringLiteral("WechselmediumVergleichenStarten: Fehler bei CD-Initialisierung - CD-Rom Gerätefehler: \r\n")));
        // On failure the disc id becomes "(unavailable)", the identifier is that with a leading
        // space, and sr0 is still the remembered drive.
        QCOMPARE(m.u.p.wechselmedien.LetzteCDKennung, QStringLiteral("(unavailable)"));
        QCOMPARE(m.u.p.wechselmedien.LetzteMediumKennung, QStringLiteral(" (unavailable)"));
        QCOMPARE(m.u.p.wechselmedien.LetztesLaufwerk, Umgebung::sr0());
    }

    void istWechselmediumBehaeltAntwort()
    {
        Umgebung m;
        QCOMPARE(IstWechselmedium(m.u.p, m.stick()), qint16(1));
        // The drive is switched to fixed behind the function's back; the next call with the same
        // text must answer from the kept result without a query.
        m.lw.finden(m.stick())->art = Art::Fest;
        const int anfragen = m.lw.anfragen;
        QCOMPARE(IstWechselmedium(m.u.p, m.stick()), qint16(1));  // behalten, nicht gefragt
        QCOMPARE(m.lw.anfragen, anfragen);
        // A trailing slash makes a different text, so the drive is asked again and now reports
        // fixed; after that the plain text also gives 0, because the kept answer was replaced.
        QCOMPARE(IstWechselmedium(m.u.p, m.stick() + QLatin1Char('/')), qint16(0));  // anderer Text
        QCOMPARE(IstWechselmedium(m.u.p, m.stick()), qint16(0));

        // Eine geänderte Netzwerk-Einstellung gilt sofort, auch für dieselbe Wurzel.
        QCOMPARE(IstWechselmedium(m.u.p, m.netz()), qint16(1));
        // The network setting is read on every call rather than kept with the answer, so changing
        // it flips the result at once.
        m.u.p.einstellungen.intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium = 0;
        QCOMPARE(IstWechselmedium(m.u.p, m.netz()), qint16(0));
        m.u.p.einstellungen.intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium = 1;
        QCOMPARE(IstWechselmedium(m.u.p, m.netz()), qint16(1));
    }

    void vergleichenBehaeltUntersuchung()
    {
        Umgebung m;
        QString gefunden = QStringLiteral("x");
        // −1 means the expected identifier matches; the identifier found is handed back through
        // gefunden.
        QCOMPARE(WechselmediumVergleichen(m.u.p, m.stick(), QStringLiteral("MUSIK"), gefunden), qint16(-1));
        QCOMPARE(gefunden, QStringLiteral("MUSIK"));
        // Dasselbe Laufwerk: die behaltene Kennung gilt, auch nach einem Wechsel.
        m.lw.finden(m.stick())->bezeichnung = QStringLiteral("FOTOS");
        QCOMPARE(WechselmediumVergleichen(m.u.p, m.stick(), QStringLiteral("MUSIK"), gefunden), qint16(-1));
        // Genau verglichen: "musik" ist ein anderes Medium.
        QCOMPARE(WechselmediumVergleichen(m.u.p, m.stick(), QStringLiteral("musik"), gefunden), qint16(0));
        // On a mismatch gefunden still reports the remembered MUSIK, not the new label FOTOS.
        QCOMPARE(gefunden, QStringLiteral("MUSIK"));
        // Ein anderer Laufwerkstext untersucht neu, auch wenn er sich nur in
        // Groß- und Kleinschreibung unterscheidet.
        const QString anders = m.u.pfad(QStringLiteral("STICK"));
        // With an empty expected identifier the new text matches with −1 and becomes
        // LetztesLaufwerk.
        QCOMPARE(WechselmediumVergleichen(m.u.p, anders, QString(), gefunden), qint16(-1));
        QCOMPARE(m.u.p.wechselmedien.LetztesLaufwerk, anders);
        // Going back to the stick path is again a change of text, so it is investigated anew and
        // the label FOTOS now shows.
        QCOMPARE(WechselmediumVergleichen(m.u.p, m.stick(), QStringLiteral("FOTOS"), gefunden), qint16(-1));
        QCOMPARE(gefunden, QStringLiteral("FOTOS"));
        // Ein festes Laufwerk passt nur zur leeren Kennung.
        QCOMPARE(WechselmediumVergleichen(m.u.p, QStringLiteral("/"), QString(), gefunden), qint16(-1));
        // The fixed drive's identifier is empty, so MUSIK does not match and gefunden becomes
        // empty.
        QCOMPARE(WechselmediumVergleichen(m.u.p, QStringLiteral("/"), QStringLiteral("MUSIK"), gefunden), qint16(0));
        QCOMPARE(gefunden, QString());
    }

    // Rows set the drive, whether the file exists, the stored identifier, the three settings, the
    // prior skip-all state and the überspringen argument; dialogAntwort is queued for the dialog,
    // erwartet is the answer expected (by the rows 0 continue, 1 skip, 2 cancel) and alleDanach
    // the skip-all state afterwards.
    void dateiNichtVerfuegbarPruefen_data()
    {
        QTest::addColumn<QString>("laufwerk");
        QTest::addColumn<bool>("dateiDa");
        QTest::addColumn<QString>("kennung");
        QTest::addColumn<int>("fragen");
        QTest::addColumn<int>("existierenNicht");
        QTest::addColumn<int>("netzIstWechsel");
        QTest::addColumn<int>("alleÜberspringen");
        QTest::addColumn<bool>("überspringen");
        QTest::addColumn<int>("dialogAntwort");  // -1: kein Dialog erwartet
        QTest::addColumn<int>("erwartet");
        QTest::addColumn<int>("alleDanach");

        // A present file on the expected medium, or on a fixed drive, passes with 0 and no dialog.
        QTest::newRow("da, richtiges Medium") << "stick" << true << "MUSIK" << 1 << 0 << 1 << 0 << true << -1 << 0 << 0;
        QTest::newRow("da auf festem Laufwerk") << "fest" << true << "" << 1 << 0 << 1 << 0 << true << -1 << 0 << 0;
        // A present file on a medium with another identifier still opens the dialog, here answered
        // with skip.
        QTest::newRow("da, aber anderes Medium") << "stick" << true << "URLAUB" << 1 << 0 << 1 << 0 << true << 1 << 1 << 0;
        // A missing file on a fixed drive, on a network drive counted as fixed, or on a path
        // without a drive never opens a dialog; the überspringen argument alone chooses between 1
        // and 0.
        QTest::newRow("fehlt auf festem Laufwerk, überspringen")
            << "fest" << false << "" << 1 << 0 << 1 << 0 << true << -1 << 1 << 0;
        QTest::newRow("fehlt auf festem Laufwerk, weiter")
            << "fest" << false << "" << 1 << 0 << 1 << 0 << false << -1 << 0 << 0;
        QTest::newRow("fehlt auf Netzlaufwerk als festem")
            << "netz" << false << "" << 1 << 0 << 0 << 0 << true << -1 << 1 << 0;
        QTest::newRow("fehlt auf Netzlaufwerk als festem, weiter")
            << "netz" << false << "" << 1 << 0 << 0 << 0 << false << -1 << 0 << 0;
        // Counted as removable, a missing file on the network drive opens the dialog, and answer 2
        // cancels.
        QTest::newRow("fehlt auf Netzlaufwerk als Wechselmedium")
            << "netz" << false << "NAS" << 1 << 0 << 1 << 0 << true << 2 << 2 << 0;
        // With ExistierenNicht set to 1 a missing file on the slot gives 0 without a dialog.
        QTest::newRow("ExistierenNicht = 1") << "leer" << false << "ALT" << 1 << 1 << 1 << 0 << true << -1 << 0 << 0;
        // With Fragen set to 0 no dialog appears and the result is 1 even though überspringen is
        // false.
        QTest::newRow("Fragen = 0") << "leer" << false << "ALT" << 0 << 0 << 1 << 0 << false << -1 << 1 << 0;
        // Once skip-all is −1 every further check gives 1 without a dialog, and the state stays
        // −1.
        QTest::newRow("nach Alle überspringen") << "leer" << false << "ALT" << 1 << 0 << 1 << -1 << false << -1 << 1 << -1;
        QTest::newRow("Pfad ohne Laufwerk, überspringen")
            << "ohne" << false << "ALT" << 1 << 0 << 1 << 0 << true << -1 << 1 << 0;
        QTest::newRow("Pfad ohne Laufwerk, weiter") << "ohne" << false << "ALT" << 1 << 0 << 1 << 0 << false << -1 << 0 << 0;
        QTest::newRow("Dialog: gefunden") << "leer" << false << "ALT" << 1 << 0 << 1 << 0 << true << 0 << 0 << 0;
        QTest::newRow("Dialog: überspringen") << "leer" << false << "ALT" << 1 << 0 << 1 << 0 << true << 1 << 1 << 0;
        QTest::newRow("Dialog: abbrechen") << "leer" << false << "ALT" << 1 << 0 << 1 << 0 << true << 2 << 2 << 0;
        // Answer 3 skips this file and sets skip-all to −1 for the following ones; an unknown
        // answer such as 7 counts as cancel.
        QTest::newRow("Dialog: alle überspringen") << "leer" << false << "ALT" << 1 << 0 << 1 << 0 << true << 3 << 1 << -1;
        QTest::newRow("Dialog: unbekannte Antwort bricht ab")
            << "leer" << false << "ALT" << 1 << 0 << 1 << 0 << true << 7 << 2 << 0;
        // For a CD track the stored identifier is a space plus the disc id; a track the CD lacks
        // counts as unavailable and opens the dialog.
        QTest::newRow("Track der eingelegten CD") << "cd" << true << " " + CdKennung << 1 << 0 << 1 << 0 << true << -1 << 0 << 0;
        QTest::newRow("Track einer anderen CD") << "cd" << true << " 0a0b0c02" << 1 << 0 << 1 << 0 << true << 1 << 1 << 0;
        QTest::newRow("Track, den die CD nicht hat")
            << "cd" << false << " " + CdKennung << 1 << 0 << 1 << 0 << true << 1 << 1 << 0;
    }

    void dateiNichtVerfuegbarPruefen()
    {
        QFETCH(QString, laufwerk);
        QFETCH(bool, dateiDa);
        QFETCH(QString, kennung);
        QFETCH(int, fragen);
        QFETCH(int, existierenNicht);
        QFETCH(int, netzIstWechsel);
        QFETCH(int, alleÜberspringen);
        QFETCH(bool, überspringen);
        QFETCH(int, dialogAntwort);
        QFETCH(int, erwartet);
        QFETCH(int, alleDanach);
        Umgebung m;
        auto& e = m.u.p.einstellungen;
        e.intEinstellungenNichtVerfügbarFragen = qint16(fragen);
        e.intEinstellungenNichtVerfügbarExistierenNicht = qint16(existierenNicht);
        e.intEinstellungenNichtVerfügbarNetzwerkIstWechselmedium = qint16(netzIstWechsel);
        m.u.p.wechselmedien.NichtVerfügbarAlleÜberspringen = qint16(alleÜberspringen);
        QString pfad;
        // CD rows use track 2, which the two-track CD has, or track 3, which it lacks; "ohne" is a
        // relative path with no drive, and the other rows either create the file or only name a
        // missing one.
        if (laufwerk == u"cd")
            pfad = Umgebung::sr0() + (dateiDa ? QStringLiteral("/Track02.cda") : QStringLiteral("/Track03.cda"));
        else if (laufwerk == u"ohne")
            pfad = QStringLiteral("Musik/a.mp3");
        else if (dateiDa)
            pfad = m.datei(laufwerk, QStringLiteral("a.mp3"));
        else
            pfad = m.ort(laufwerk) + QStringLiteral("/fehlt.mp3");
        m.eintrag(pfad, kennung);
        if (dialogAntwort >= 0)
            m.dialogAntworten.push_back(qint16(dialogAntwort));

        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 1, überspringen), NichtVerfügbarAntwort(erwartet));
        // Exactly one dialog when an answer was queued, none otherwise.
        QCOMPARE(m.dialogTexte.size(), dialogAntwort >= 0 ? 1 : 0);
        QCOMPARE(m.u.p.wechselmedien.NichtVerfügbarAlleÜberspringen, qint16(alleDanach));
        // After a dialog, wechselmedien holds its path and expected identifier, and the dialog
        // text equals NichtVerfügbarText for the same path, drive and identifier.
        if (dialogAntwort >= 0) {
            QCOMPARE(m.u.p.wechselmedien.NichtVerfügbarPfad, pfad);
            QCOMPARE(m.u.p.wechselmedien.NichtVerfügbarKennung, kennung);
            QCOMPARE(m.dialogTexte[0], NichtVerfügbarText(pfad, LaufwerkVonPfad(m.u.p, pfad), kennung));
        }
        QCOMPARE(m.cd.offen, 0);
    }

    void alleUeberspringenGiltFuerDieFolgenden()
    {
        Umgebung m;
        IndexFelderDimensionieren(m.u.p.index, 3, false);
        m.u.p.index.IndexAnzahl = 3;
        for (int i = 1; i <= 3; ++i) {
            m.u.p.index.IndexPfade[i] = m.leer() + QStringLiteral("/%1.mp3").arg(i);
            m.u.p.index.IndexEintrag[i].Datei_Wechselmedium = QStringLiteral("ALT");
        }
        // One skip-all answer is enough: all three entries on the slot give 1, but only the first
        // shows a dialog.
        m.dialogAntworten.push_back(3);
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 1, false), NichtVerfügbarAntwort(1));
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 2, false), NichtVerfügbarAntwort(1));
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 3, false), NichtVerfügbarAntwort(1));
        QCOMPARE(m.dialogTexte.size(), 1);
    }

    void ungueltigerEintragOderKeinDialog()
    {
        Umgebung m;
        m.eintrag(m.leer() + QStringLiteral("/a.mp3"), QStringLiteral("ALT"));
        // Entry numbers outside 1 to IndexAnzahl, here 0, 2 and −5, give 2 without a dialog, and
        // so does a missing WarteDialog callback.
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 0, true), NichtVerfügbarAntwort(2));
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 2, true), NichtVerfügbarAntwort(2));
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, -5, true), NichtVerfügbarAntwort(2));
        m.u.p.wechselmedien.WarteDialog = nullptr;
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 1, true), NichtVerfügbarAntwort(2));
    }

    void pruefungWaehrendDesWartens()
    {
        // Ein Zeitgeber, der während des Wartens eine Datei prüft, bekommt 2
        // und lässt die Datei, auf die der Dialog wartet, stehen.
        Umgebung m;
        m.eintrag(m.leer() + QStringLiteral("/a.mp3"), QStringLiteral("ALT"));
        std::optional<NichtVerfügbarAntwort> innen;
        QString pfadInnen;
        m.u.p.wechselmedien.WarteDialog = [&](const QString&) {
            // Inside the dialog the entry's path is changed and the same entry is checked again,
            // as a timer firing during the wait would.
            m.u.p.index.IndexPfade[1] = m.leer() + QStringLiteral("/b.mp3");
            innen = DateiNichtVerfügbarPrüfen(m.u.p, 1, true);
            pfadInnen = m.u.p.wechselmedien.NichtVerfügbarPfad;
            m.u.p.wechselmedien.NichtVerfügbarWahl = 1;
        };
        // The outer check ends with the dialog's answer 1; the inner check got cancel, and
        // NichtVerfügbarPfad still named a.mp3, the file the dialog waits for, not b.mp3.
        QCOMPARE(DateiNichtVerfügbarPrüfen(m.u.p, 1, true), NichtVerfügbarAntwort(1));
        QCOMPARE(innen, std::optional(NichtVerfügbarAntwort::Abbrechen));
        QCOMPARE(pfadInnen, m.leer() + QStringLiteral("/a.mp3"));
        // WarteDialogOffen is cleared again once the dialog returns.
        QVERIFY(!m.u.p.wechselmedien.WarteDialogOffen);
    }

    // With an identifier the text asks for that medium by name; with an empty one it asks for the
    // source medium, and both end with the same advice.
    void meldungstexte_data()
    {
        QTest::addColumn<QString>("kennung");
        QTest::addColumn<QString>("text");
        QTest::newRow("mit Kennung")
            << "MUSIK"
            << "Die Datei '/media/anna/MUSIK/a.mp3' ist zurzeit nicht verfügbar.\n"
               "Bitte legen Sie den Datenträger 'MUSIK' in Laufwerk '/media/anna/MUSIK' ein bzw. stellen Sie die "
               "Verfügbarkeit des Laufwerkes sicher, um den Vorgang fortzusetzen oder ändern Sie den Indexeintrag "
               "bzw. löschen Sie diesen.";
        QTest::newRow("ohne Kennung")
            << ""
            << "Die Datei '/media/anna/MUSIK/a.mp3' ist zurzeit nicht verfügbar.\n"
               "Bitte legen Sie den Quelldatenträger in Laufwerk '/media/anna/MUSIK' ein bzw. stellen Sie die "
               "Verfügbarkeit des Laufwerkes sicher, um den Vorgang fortzusetzen oder ändern Sie den Indexeintrag "
               "bzw. löschen Sie diesen.";
    }

    void meldungstexte()
    {
        QFETCH(QString, kennung);
        QFETCH(QString, text);
        QCOMPARE(NichtVerfügbarText(QStringLiteral("/media/anna/MUSIK/a.mp3"), QStringLiteral("/media/anna/MUSIK"),
                                    kennung),
                 text);
    }

    void dateiSuchenFindetEingelegtesMedium()
    {
        Umgebung m;
        const QString pfad = m.datei(QStringLiteral("leer"), QStringLiteral("a.mp3"));
        m.u.p.wechselmedien.NichtVerfügbarPfad = pfad;
        m.u.p.wechselmedien.NichtVerfügbarKennung = QStringLiteral("URLAUB");
        // NichtVerfügbarWahl starts at 2 and must stay there while no medium or the wrong one is
        // present.
        m.u.p.wechselmedien.NichtVerfügbarWahl = 2;
        // With nothing inserted the search fails and the remembered identifier is empty.
        QVERIFY(!NichtVerfügbarDateiSuchen(m.u.p));
        QCOMPARE(m.u.p.wechselmedien.LetzteMediumKennung, QString());
        // Ein falsches Medium wird eingelegt, dann das richtige.
        FalscheLaufwerke::Laufwerk* l = m.lw.finden(m.leer());
        l->eingelegt = true;
        l->bezeichnung = QStringLiteral("FOTOS");
        // With the wrong medium FOTOS the search fails, but the identifier it saw is remembered.
        QVERIFY(!NichtVerfügbarDateiSuchen(m.u.p));
        QCOMPARE(m.u.p.wechselmedien.LetzteMediumKennung, QStringLiteral("FOTOS"));
        QCOMPARE(m.u.p.wechselmedien.NichtVerfügbarWahl, qint16(2));
        l->bezeichnung = QStringLiteral("URLAUB");
        // With the right medium the search succeeds and sets NichtVerfügbarWahl to 0, the same
        // value as the dialog answer for a found medium.
        QVERIFY(NichtVerfügbarDateiSuchen(m.u.p));
        QCOMPARE(m.u.p.wechselmedien.NichtVerfügbarWahl, qint16(0));
    }

    // Rows for AudioCDOrdnerLesen: a CD device lists Track01.cda, Track02.cda and so on for its
    // audio tracks, a data track at the end is left out, and a track file, a device without a CD,
    // an ordinary folder or empty text give nullopt.
    void audioCdOrdner_data()
    {
        QTest::addColumn<QString>("ordner");
        QTest::addColumn<QList<int>>("datenTracks");
        QTest::addColumn<QStringList>("erwartet");  // leer: nullopt
        const QStringList drei = {"Track01.cda", "Track02.cda", "Track03.cda"};
        QTest::newRow("Gerät") << "/dev/sr0" << QList<int>{} << drei;
        QTest::newRow("Gerät mit /") << "/dev/sr0/" << QList<int>{} << drei;
        QTest::newRow("Datenspur am Ende fehlt") << "/dev/sr0" << QList<int>{3} << QStringList{"Track01.cda", "Track02.cda"};
        QTest::newRow("Track-Datei ist kein Ordner") << "/dev/sr0/Track01.cda" << QList<int>{} << QStringList{};
        QTest::newRow("anderes Gerät ohne CD") << "/dev/sr9" << QList<int>{} << QStringList{};
        QTest::newRow("gewöhnlicher Ordner") << "/tmp" << QList<int>{} << QStringList{};
        QTest::newRow("leer") << "" << QList<int>{} << QStringList{};
    }

    void audioCdOrdner()
    {
        QFETCH(QString, ordner);
        QFETCH(QList<int>, datenTracks);
        QFETCH(QStringList, erwartet);
        Umgebung m;
        // Every row uses a three-track CD, with the data tracks taken from the row.
        m.cd.cds[Umgebung::sr0()] = FalschesCdGerät::AusFrames({150, 9000, 18000}, 30000, datenTracks);
        const std::optional<QStringList> namen = AudioCDOrdnerLesen(m.u.p, ordner);
        // An empty expected list stands for nullopt, since no row expects an empty track list.
        if (erwartet.isEmpty())
            QCOMPARE(namen, std::nullopt);
        else
            QCOMPARE(namen, std::optional<QStringList>(erwartet));
        QCOMPARE(m.cd.offen, 0);
    }

    void zweistelligeTrackNamen()
    {
        Umgebung m;
        QList<int> anfänge;
        // Twelve tracks check that numbering stays two digits and reaches Track12.cda.
        for (int i = 0; i < 12; ++i)
            anfänge.append(150 + i * 3000);
        m.cd.cds[Umgebung::sr0()] = FalschesCdGerät::AusFrames(anfänge, 40000);
        const std::optional<QStringList> namen = AudioCDOrdnerLesen(m.u.p, Umgebung::sr0());
        QVERIFY(namen);
        QCOMPARE(namen->size(), 12);
        QCOMPARE(namen->last(), QStringLiteral("Track12.cda"));
    }

    // A track path counts only in the exact form "TrackNN.cda", capital T and two digits, directly
    // below the device and for an audio track of the inserted CD; data track 3, numbers beyond the
    // CD, track 0, other devices and ordinary paths give false.
    void audioCdTrackExistiert_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<bool>("erwartet");
        QTest::newRow("Track 2") << "/dev/sr0/Track02.cda" << true;
        QTest::newRow("Track 1") << "/dev/sr0/Track01.cda" << true;
        QTest::newRow("Datenspur 3") << "/dev/sr0/Track03.cda" << false;
        QTest::newRow("über die CD hinaus") << "/dev/sr0/Track04.cda" << false;
        QTest::newRow("Track 0") << "/dev/sr0/Track00.cda" << false;
        QTest::newRow("klein geschrieben") << "/dev/sr0/track02.cda" << false;
        QTest::newRow("eine Ziffer") << "/dev/sr0/Track2.cda" << false;
        QTest::newRow("Unterordner") << "/dev/sr0/x/Track01.cda" << false;
        QTest::newRow("Gerät ohne CD") << "/dev/sr9/Track01.cda" << false;
        QTest::newRow("kein optisches Gerät") << "/dev/sda/Track01.cda" << false;
        QTest::newRow("gewöhnlicher Pfad") << "/tmp/Track01.cda" << false;
    }

    void audioCdTrackExistiert()
    {
        QFETCH(QString, pfad);
        QFETCH(bool, erwartet);
        Umgebung m;
        m.cd.cds[Umgebung::sr0()] = FalschesCdGerät::AusFrames({150, 9000, 18000}, 30000, {3});
        QCOMPARE(AudioCDTrackExistiert(m.u.p, pfad), erwartet);
        // DateiOderTrackExistiert must agree with AudioCDTrackExistiert for each of these paths.
        QCOMPARE(DateiOderTrackExistiert(m.u.p, pfad), erwartet);
    }

    void medienLeserNimmtKennungMitDiscId()
    {
        Umgebung m;
        // MedienLeserFürIndex gives a reader that fills index entries; only the
        // Datei_Wechselmedium field of its result is checked here.
        const MedienInfosLeser leser = MedienLeserFürIndex(m.u.p);
        const QString datei = m.datei(QStringLiteral("stick"), QStringLiteral("a.mp3"));
        QCOMPARE(leser(datei, IndexEintrag{}, QStringLiteral("0000"), 0, QStringLiteral("0"), QStringLiteral("1"))
                     .Datei_Wechselmedium,
                 QStringLiteral("MUSIK"));
        // Der Ordner einer Audio-CD wird vor ihren Tracks untersucht.
        WechselmediumVergleichenStarten(m.u.p, Umgebung::sr0());
        // For a track the reader takes a space plus the disc id from the preceding investigation
        // of sr0.
        QCOMPARE(leser(Umgebung::sr0() + QStringLiteral("/Track02.cda"), IndexEintrag{}, QStringLiteral("0000"), 0,
                       QStringLiteral("0"), QStringLiteral("1"))
                     .Datei_Wechselmedium,
                 " " + CdKennung);
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application; the moc include supplies the
// meta-object code for the class declared in this .cpp.
QTEST_GUILESS_MAIN(tst_Wechselmedien)
#include "tst_Wechselmedien.moc"
