// Der CD-Leser: Inhaltsverzeichnis, CDDB-Kennung und Abfragebefehl, gegen
// libdiscid als unabhängiges Orakel; Fehler der einzelnen Leseschritte.
#include "cdonline/Ccd.h"
#include "support/FalscheLaufwerke.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <discid/discid.h>

namespace {

// libdiscid's results for one table of contents. gültig is false when libdiscid rejects the table,
// and länge is in seconds, computed the way TotalLength is compared.
struct Orakel {
    bool gültig = false;
    QString id;
    QString befehl;
    qint32 länge = 0;
    QList<int> offsets;
};

// Track starts and the lead-out are given in frames, the first track starting at frame 150 in most
// rows. At most 99 starts are passed on.
Orakel DiscidOrakel(const QList<int>& anfänge, int leadOut)
{
    Orakel o;
    DiscId* d = discid_new();
    // This is libdiscid's offset layout: index 0 holds the lead-out, and indices 1..n hold the
    // starts of tracks 1..n.
    int offsets[100] = {};
    offsets[0] = leadOut;
    for (qsizetype i = 0; i < anfänge.size() && i < 99; ++i)
        offsets[i + 1] = anfänge[i];
    // A nonzero return from discid_put means libdiscid accepted the table, with the first track
    // numbered 1.
    o.gültig = discid_put(d, 1, int(anfänge.size()), offsets) != 0;
    if (o.gültig) {
        o.id = QString::fromLatin1(discid_get_freedb_id(d));
        const int letzter = discid_get_last_track_num(d);
        // Rebuilds clsCcd's query string from libdiscid's values: "cddb+query+", the ID, the track
        // count, each start offset, then total seconds.
        o.befehl = QStringLiteral("cddb+query+") + o.id + QLatin1Char('+') + QString::number(letzter);
        for (int t = 1; t <= letzter; ++t) {
            o.offsets.append(discid_get_track_offset(d, t));
            o.befehl += QLatin1Char('+') + QString::number(discid_get_track_offset(d, t));
        }
        // Total seconds are lead-out frames / 75, rounded down. A lead-out at 25532 gives 340.
        o.befehl += QLatin1Char('+') + QString::number(discid_get_sectors(d) / 75);
        // Lead-out seconds minus the first track's start seconds: 340 - 150 / 75 = 338, the
        // TotalLength expected in beispielMitZweiTracks.
        o.länge = discid_get_sectors(d) / 75 - discid_get_track_offset(d, 1) / 75;
    }
    discid_free(d);
    return o;
}

} // namespace

class tst_Ccd : public QObject {
    Q_OBJECT

private slots:
    void beispielMitZweiTracks()
    {
        // 00:02:00 und 03:20:00; der letzte Track ist 02:20:31 lang gemeldet,
        // das Lead-out liegt also bei 05:40:32.
        FalschesCdGerät gerät;
        // At 75 frames per second and 4500 per minute, the lead-out is 22500 + 3000 + 32 = 25532
        // frames.
        gerät.cds[QStringLiteral("/dev/sr0")] = FalschesCdGerät::AusFrames({150, 15000}, 5 * 4500 + 40 * 75 + 32);
        clsCcd cd(gerät);
        QVERIFY(cd.Init(QStringLiteral("/dev/sr0")));
        QCOMPARE(cd.ErrorCode(), 0);
        QCOMPARE(cd.ErrMsg(), QString());
        QCOMPARE(cd.TrackCount(), qint16(2));
        // 340 s to the lead-out minus 2 s before the first track.
        QCOMPARE(cd.TotalLength(), 338);
        QCOMPARE(cd.DiskID(), QStringLiteral("04015202"));
        QCOMPARE(cd.QueryString(), QStringLiteral("cddb+query+04015202+2+150+15000+340"));
        QCOMPARE(cd.TrackOffset(0), 150);
        // Index TrackCount() returns the lead-out.
        QCOMPARE(cd.TrackOffset(2), 25532);
        // Whole seconds, rounded down: 150 / 75 = 2, 15000 / 75 = 200, 25532 / 75 = 340.
        QCOMPARE(cd.TrackTime(0), 2);
        QCOMPARE(cd.TrackTime(1), 200);
        QCOMPARE(cd.TrackTime(2), 340);
        // The frames left over past the whole second: 25532 - 340 * 75 = 32.
        QCOMPARE(cd.TrackFrames(2), 32);
        // Indices below 0 or above TrackCount() give 0.
        QCOMPARE(cd.TrackTime(-1), 0);
        QCOMPARE(cd.TrackTime(3), 0);
        QCOMPARE(cd.TrackOffset(3), 0);
        QCOMPARE(cd.TrackFrames(-1), 0);
        QCOMPARE(gerät.offen, 0);  // nur während Init offen
    }

    void kennungWieLibdiscid_data()
    {
        QTest::addColumn<QList<int>>("anfänge");
        QTest::addColumn<int>("leadOut");
        QTest::newRow("Beispiel mit sieben Tracks")
            << QList<int>{150, 22460, 50197, 80614, 100828, 133318, 144712} << 164900;
        // The lead-out lies 74 frames into its second, so seconds must round down.
        QTest::newRow("ein Track, Lead-out auf Frame 74") << QList<int>{150} << 150 + 3 * 4500 + 74;
        QTest::newRow("Lead-out einen Frame nach dem letzten Anfang") << QList<int>{150, 1000} << 1001;
        // The first track starts at 33000 rather than 150, which moves TotalLength and the ID.
        QTest::newRow("erster Track hinter verstecktem Vorspann") << QList<int>{33000, 40000} << 60000;
        QTest::newRow("über 80 Minuten") << QList<int>{150, 180000} << 364000;
        QList<int> viele;
        for (int i = 0; i < 60; ++i)
            viele.append(150 + i * 4321);
        // 60 tracks push the per-track digit sum above 255, so the ID's checksum byte must wrap.
        QTest::newRow("Prüfsumme über 255") << viele << 150 + 60 * 4321;
        QList<int> neunundneunzig;
        for (int i = 0; i < 99; ++i)
            neunundneunzig.append(150 + i * 2250 + (i % 7) * 11);
        // 99 is the largest track count the offset array can hold.
        QTest::newRow("99 Tracks") << neunundneunzig << 150 + 99 * 2250 + 40;
    }

    void kennungWieLibdiscid()
    {
        QFETCH(QList<int>, anfänge);
        QFETCH(int, leadOut);
        FalschesCdGerät gerät;
        gerät.cds[QStringLiteral("/dev/sr0")] = FalschesCdGerät::AusFrames(anfänge, leadOut);
        clsCcd cd(gerät);
        // The trailing slash in the path still reaches the "/dev/sr0" entry.
        QVERIFY(cd.Init(QStringLiteral("/dev/sr0/")));
        const Orakel o = DiscidOrakel(anfänge, leadOut);
        QVERIFY(o.gültig);
        QCOMPARE(cd.DiskID(), o.id);
        QCOMPARE(cd.QueryString(), o.befehl);
        QCOMPARE(cd.TotalLength(), o.länge);
        QCOMPARE(cd.TrackCount(), qint16(anfänge.size()));
        for (qsizetype i = 0; i < o.offsets.size(); ++i)
            QCOMPARE(cd.TrackOffset(qint32(i)), o.offsets[i]);
        // The last index returns the lead-out itself.
        QCOMPARE(cd.TrackOffset(cd.TrackCount()), leadOut);
    }

    void leereCd()
    {
        FalschesCdGerät gerät;
        FalschesCdGerät::Cd leer;
        // last < first means a table with no tracks.
        leer.erster = 1;
        leer.letzter = 0;
        gerät.cds[QStringLiteral("/dev/sr0")] = leer;
        clsCcd cd(gerät);
        // Init fails with ENODATA, and the ID keeps its "(unavailable)" text, which also appears
        // in the query string with zero tracks and zero seconds.
        QVERIFY(!cd.Init(QStringLiteral("/dev/sr0")));
        QCOMPARE(cd.ErrorCode(), ENODATA);
        QCOMPARE(cd.ErrMsg(), qt_error_string(ENODATA));
        QCOMPARE(cd.TrackCount(), qint16(0));
        QCOMPARE(cd.DiskID(), QStringLiteral("(unavailable)"));
        QCOMPARE(cd.TotalLength(), 0);
        QCOMPARE(cd.QueryString(), QStringLiteral("cddb+query+(unavailable)+0+0"));
        QCOMPARE(gerät.offen, 0);
        QVERIFY(!DiscidOrakel({}, 150).gültig);  // auch libdiscid kennt keine Kennung ohne Track
    }

    void neuesObjekt()
    {
        // Before any Init the reader reports the same empty state as after reading an empty disc,
        // but with error 0.
        FalschesCdGerät gerät;
        clsCcd cd(gerät);
        QCOMPARE(cd.DiskID(), QStringLiteral("(unavailable)"));
        QCOMPARE(cd.TrackCount(), qint16(0));
        QCOMPARE(cd.TotalLength(), 0);
        QCOMPARE(cd.ErrorCode(), 0);
        QCOMPARE(cd.TrackTime(0), 0);
        QCOMPARE(cd.QueryString(), QStringLiteral("cddb+query+(unavailable)+0+0"));
    }

    void fehlerDerLeseschritte_data()
    {
        QTest::addColumn<QString>("laufwerk");
        QTest::addColumn<int>("öffnen");
        QTest::addColumn<int>("kopf");
        QTest::addColumn<int>("trackAb");
        QTest::addColumn<int>("leadOut");
        // nummer is the expected errno. mitText says whether ErrMsg carries its text. tracks is
        // the expected count, where 0 means the count from the previous disc remains.
        QTest::addColumn<int>("nummer");
        QTest::addColumn<bool>("mitText");
        QTest::addColumn<int>("tracks");
        // The fake has no "/dev/sr7", which gives ENOENT.
        QTest::newRow("kein Gerät") << "/dev/sr7" << 0 << 0 << 0 << 0 << ENOENT << true << 0;
        QTest::newRow("Öffnen verweigert") << "/dev/sr0" << EACCES << 0 << 0 << 0 << EACCES << true << 0;
        QTest::newRow("keine CD eingelegt") << "/dev/sr0" << 0 << ENOMEDIUM << 0 << 0 << ENOMEDIUM << true << 0;
        // The header was read, so the count is already 4 when the third track fails.
        QTest::newRow("Track 3 unlesbar") << "/dev/sr0" << 0 << 0 << 3 << 0 << EIO << true << 4;
        // Wie beim Entwurf setzt ein gescheitertes Lead-out nur die Nummer.
        QTest::newRow("Lead-out unlesbar") << "/dev/sr0" << 0 << 0 << 0 << EIO << EIO << false << 4;
    }

    void fehlerDerLeseschritte()
    {
        QFETCH(QString, laufwerk);
        QFETCH(int, öffnen);
        QFETCH(int, kopf);
        QFETCH(int, trackAb);
        QFETCH(int, leadOut);
        QFETCH(int, nummer);
        QFETCH(bool, mitText);
        QFETCH(int, tracks);
        FalschesCdGerät gerät;
        const QString sr0 = QStringLiteral("/dev/sr0");
        // A good two-track read first, so the failing read can be compared with stored values.
        gerät.cds[sr0] = FalschesCdGerät::AusFrames({150, 20000}, 40000);
        clsCcd cd(gerät);
        QVERIFY(cd.Init(sr0));
        const QString vorher = cd.DiskID();

        FalschesCdGerät::Cd vier = FalschesCdGerät::AusFrames({150, 9000, 18000, 27000}, 36000);
        vier.öffnenFehler = öffnen;
        vier.kopfFehler = kopf;
        vier.trackFehlerAb = trackAb;
        vier.leadOutFehler = leadOut;
        gerät.cds[sr0] = vier;
        QVERIFY(!cd.Init(laufwerk));
        QCOMPARE(cd.ErrorCode(), nummer);
        QCOMPARE(cd.ErrMsg(), mitText ? qt_error_string(nummer) : QString());
        // Failures before the header keep the old count of 2; later failures already hold the new
        // 4.
        QCOMPARE(cd.TrackCount(), qint16(tracks ? tracks : 2));
        // Kennung und Länge bleiben vom letzten gelungenen Lesen.
        QCOMPARE(cd.DiskID(), vorher);
        // Length of the first disc: 40000 / 75 - 2 = 533 - 2 = 531.
        QCOMPARE(cd.TotalLength(), 40000 / 75 - 2);
        QCOMPARE(gerät.offen, 0);
        if (trackAb == 3) {
            // Die gelesenen Einträge bleiben, die übrigen sind 0.
            QCOMPARE(cd.TrackOffset(1), 9000);
            QCOMPARE(cd.TrackOffset(2), 0);
            QCOMPARE(cd.TrackOffset(4), 0);
        }

        // Ein neues Init löscht den Fehler.
        gerät.cds[sr0] = FalschesCdGerät::AusFrames({150, 20000}, 40000);
        // A successful Init clears both the error number and its text.
        QVERIFY(cd.Init(sr0));
        QCOMPARE(cd.ErrorCode(), 0);
        QCOMPARE(cd.ErrMsg(), QString());
    }

    void echtesGeraetOhneCd_data()
    {
        QTest::addColumn<QString>("laufwerk");
        QTest::addColumn<int>("nummer");
        QTest::newRow("kein solches Gerät") << "/dev/sr-gibt-es-nicht" << ENOENT;
        // A character device is refused with ENOTBLK.
        QTest::newRow("Zeichengerät statt Blockgerät") << "/dev/null" << ENOTBLK;
        QTest::newRow("Ordner ohne optisches Gerät") << "/" << ENOENT;
        QTest::newRow("relativer Text") << "D:" << ENOENT;
        QTest::newRow("leer") << "" << ENOENT;
    }

    void echtesGeraetOhneCd()
    {
        QFETCH(QString, laufwerk);
        QFETCH(int, nummer);
        // Built without a fake device, so Init goes to the paths given on the real system.
        clsCcd cd;
        QVERIFY(!cd.Init(laufwerk));
        QCOMPARE(cd.ErrorCode(), nummer);
        QCOMPARE(cd.ErrMsg(), qt_error_string(nummer));
        QVERIFY(!cd.ErrMsg().isEmpty());
        QCOMPARE(cd.DiskID(), QStringLiteral("(unavailable)"));
    }

    void audioTracksOhneDatenspur()
    {
        FalschesCdGerät gerät;
        // The third argument marks track 3 as a data track.
        gerät.cds[QStringLiteral("/dev/sr0")] = FalschesCdGerät::AusFrames({150, 9000, 18000}, 60000, {3});
        // Only tracks 1 and 2 are audio, and the device is closed again afterwards.
        QCOMPARE(CdAudioTracks(gerät, QStringLiteral("/dev/sr0")), std::optional<QList<int>>(QList<int>{1, 2}));
        QCOMPARE(gerät.offen, 0);
        // Der CD-Leser zählt die Datenspur mit, wie die CDDB-Kennung es verlangt.
        clsCcd cd(gerät);
        QVERIFY(cd.Init(QStringLiteral("/dev/sr0")));
        QCOMPARE(cd.TrackCount(), qint16(3));
        gerät.cds.remove(QStringLiteral("/dev/sr0"));
        // A missing disc and an unknown device both give no list at all, rather than an empty one.
        QCOMPARE(CdAudioTracks(gerät, QStringLiteral("/dev/sr0")), std::nullopt);
        QCOMPARE(CdAudioTracks(gerät, QStringLiteral("/dev/sr5")), std::nullopt);
        QCOMPARE(gerät.offen, 0);
    }
};

QTEST_GUILESS_MAIN(tst_Ccd)
#include "tst_Ccd.moc"
