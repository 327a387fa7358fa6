// Gegenprobe mit einem unabhängigen Leser: was MedienInfosLesen aus echten,
// mit lame und sox erzeugten Dateien liest, muss zu dem passen, was mutagen
// über sie sagt. Die kleinen Dateien unter fixtures/formats samt orakel.json
// laufen immer; frisch erzeugte nur, wo lame, sox und python3-mutagen da sind.
#include "SchreibPruefung.h"
#include "formats/Medien.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>

namespace {

// The Python script that both generates the audio files and writes their orakel.json.
const QString skript = QStringLiteral(TABULON_FIXTURES "/formats/medien_orakel.py");

// Reads orakel.json from the folder, where each key is a file name and its value holds the
// expected properties, and adds one row per file under the given prefix; unreadable or empty JSON
// fails the data function.
void ZeilenAusOrakel(const QString& ordner, const QString& präfix)
{
    QFile datei(ordner + "/orakel.json");
    QVERIFY2(datei.open(QIODevice::ReadOnly), qPrintable(datei.fileName()));
    const QJsonObject orakel = QJsonDocument::fromJson(datei.readAll()).object();
    QVERIFY(!orakel.isEmpty());
    for (auto it = orakel.begin(); it != orakel.end(); ++it)
        QTest::newRow(qPrintable(präfix + it.key())) << ordner + "/" + it.key() << it.value().toObject();
}

// Die Dauer in ganzen Sekunden, wie sie sich aus dem Orakel ergibt. mutagen
// zieht bei Dateien mit VBR-Kopf die Verzögerung des Encoders ab, der Index
// zählt alle Frames; ohne VBR-Kopf schätzt mutagen aus der Dateigröße.
bool DauerPasst(int dauer, const QJsonObject& o)
{
    // With a VBR header the duration must be exact: floor(frames × samples per frame / frequency),
    // using 384 samples for layer 1, 576 for layer 3 outside version 1, and 1152 otherwise.
    // Example: 1000 frames, layer 3, version 1, 44100 Hz gives 1000×1152/44100 = 26.1, so 26.
    if (!o["vbrKopf"].isNull()) {
        const int samples = o["layer"].toInt() == 1                ? 384
            : o["layer"].toInt() == 3 && o["version"].toInt() != 1 ? 576
                                                                   : 1152;
        return dauer == int(std::floor(o["frames"].toDouble() * samples / o["frequenz"].toDouble()));
    }
    // Without a VBR header either neighbouring second is accepted: s = 9.95 gives floor(9.85) = 9
    // and floor(10.05) = 10, so 9 or 10 both pass.
    const double s = o["sekunden"].toDouble();
    return dauer >= int(std::floor(s - 0.1)) && dauer <= int(std::floor(s + 0.1));
}

void Vergleichen(const QString& pfad, const QJsonObject& o)
{
    // Each file gets a fresh environment whose file-type keys and flags come from the standard
    // constants.
    TestUmgebung u;
    MedienLeseUmgebung umgebung;
    umgebung.DateitypSchlüssel = u.p.konstanten.StandardDateitypen.Schlüssel;
    umgebung.DateitypFlags = u.p.konstanten.StandardDateitypen.Flags;
    const IndexEintrag e
        = MedienInfosLesen(u.p, pfad, u.p.konstanten.LeererEintrag, "1111", false, true, false, umgebung);

    // WAV files are type 3; here Header_Bitrate is compared with the oracle's bits per sample, and
    // the duration is rounded to the nearest second.
    if (pfad.endsWith(".wav")) {
        QCOMPARE(e.Datei_Typ, qint16(3));
        QCOMPARE(e.Header_Frequenz, o["frequenz"].toInt());
        QCOMPARE(e.Header_Bitrate, o["bits"].toInt());
        QCOMPARE(e.Header_Mode, o["kanäle"].toInt() == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
        QCOMPARE(e.Header_Dauer, int(std::nearbyint(o["sekunden"].toDouble())));
        return;
    }

    // Every file that is not WAV is expected to be read as type 1 with MPEG header fields.
    QCOMPARE(e.Datei_Typ, qint16(1));
    QCOMPARE(e.Header_Version, qint16(o["version"].toInt()));
    QCOMPARE(e.Header_Layer, qint16(o["layer"].toInt()));
    QCOMPARE(e.Header_Frequenz, o["frequenz"].toInt());
    QCOMPARE(e.Header_Mode, o["modus"].toString());
    QCOMPARE(e.Header_CRC, o["crc"].toBool());
    QCOMPARE(e.Header_Position, o["position"].toInt());
    QCOMPARE(e.Header_VBR, o["vbr"].toBool());
    const int frames = o["frames"].toInt();
    // Tolerance is 1% with a floor of 1: 2500 frames allow ±25, and fewer than 200 frames allow
    // ±1.
    if (o["vbrKopf"].isNull()) {
        // Ohne VBR-Kopf wird die Anzahl aus Dateigröße und Frame-Länge geschätzt.
        QVERIFY2(std::abs(e.Header_Frames - frames) <= std::max(1, frames / 100),
            qPrintable(QString("Frames %1, mutagen %2").arg(e.Header_Frames).arg(frames)));
    } else {
        QCOMPARE(e.Header_Frames, frames);
    }
    const int bitrate = o["bitrate"].toInt();
    // A 2% tolerance, using integer division: 128 kbit/s gives 128×2/100 = 2.
    if (o["vbr"].toBool()) {
        // mutagen rechnet ohne den Frame, der den VBR-Kopf trägt.
        QVERIFY2(std::abs(e.Header_Bitrate - bitrate) <= std::max(1, bitrate * 2 / 100),
            qPrintable(QString("Bitrate %1, mutagen %2").arg(e.Header_Bitrate).arg(bitrate)));
    } else {
        QCOMPARE(e.Header_Bitrate, bitrate);
    }
    QVERIFY2(DauerPasst(e.Header_Dauer, o),
        qPrintable(QString("Dauer %1, mutagen %2 s").arg(e.Header_Dauer).arg(o["sekunden"].toDouble())));

    const QJsonObject tags = o["tags"].toObject();
    // Slot 1 holds 1 when the oracle has an id3v2 key and 2 otherwise; slot 0 below does the same
    // for id3v1.
    QCOMPARE(e.TAG_Gelesen[1], quint8(o.contains("id3v2") ? 1 : 2));
    // Missing keys turn into empty strings, so a file without a tag expects every tag field to be
    // empty.
    QCOMPARE(e.Tag_ID3v2_Version, o["id3v2"].toString());
    QCOMPARE(e.Tag_ID3v2_TIT2, tags["TIT2"].toString());
    QCOMPARE(e.Tag_ID3v2_TPE1, tags["TPE1"].toString());
    QCOMPARE(e.Tag_ID3v2_TALB, tags["TALB"].toString());
    QCOMPARE(e.Tag_ID3v2_COMM, tags["COMM"].toString());
    QCOMPARE(e.Tag_ID3v2_TRCK, tags["TRCK"].toString());
    QCOMPARE(e.Tag_ID3v2_TCON, tags["TCON"].toString());
    QCOMPARE(e.Tag_ID3v2_TYER, tags["TYER"].toString());
    // When there is no POPM value, 128 is the expected rating.
    QCOMPARE(e.Tag_ID3v2_Qualität, quint8(tags["POPM"].toInt(128)));

    const QJsonObject v1 = o["id3v1"].toObject();
    QCOMPARE(e.TAG_Gelesen[0], quint8(o.contains("id3v1") ? 1 : 2));
    QCOMPARE(e.Tag_ID3v1_Titel, v1["TIT2"].toString());
    QCOMPARE(e.Tag_ID3v1_Interpret, v1["TPE1"].toString());
    QCOMPARE(e.Tag_ID3v1_Album, v1["TALB"].toString());
    QCOMPARE(e.Tag_ID3v1_Jahr, v1["TDRC"].toString());
    QCOMPARE(e.Tag_ID3v1_Track, v1["TRCK"].toString());
    // The genre is expected as the single character whose code is the oracle's number, and as
    // empty when there is no ID3v1 tag.
    QCOMPARE(e.Tag_ID3v1_Genre, o.contains("id3v1") ? QString(QChar(v1["genre"].toInt())) : QString());
}

} // namespace

class tst_Orakel : public QObject {
    Q_OBJECT

private slots:
    void fixtures_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QJsonObject>("orakel");
        // Fixture rows come from files stored in the tree and need no external tools.
        ZeilenAusOrakel(TABULON_FIXTURES "/formats", "fixture/");
    }
    void fixtures()
    {
        QFETCH(QString, pfad);
        QFETCH(QJsonObject, orakel);
        Vergleichen(pfad, orakel);
    }

    void erzeugt_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QJsonObject>("orakel");
        const QString python = schreiben::PythonMitMutagen();
        // When tools are missing, one placeholder row with an empty path is added, so erzeugt can
        // report a skip instead of running with no rows.
        if (python.isEmpty() || QStandardPaths::findExecutable("lame").isEmpty()
            || QStandardPaths::findExecutable("sox").isEmpty()) {
            QTest::newRow("Werkzeuge fehlen") << QString() << QJsonObject();
            return;
        }
        QProcess p;
        p.start(python, { skript, "erzeugen", ordner.path(), "60" });
        // The script may take up to 300000 ms, five minutes, to generate the files.
        QVERIFY(p.waitForFinished(300000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        ZeilenAusOrakel(ordner.path(), "erzeugt/");
    }
    void erzeugt()
    {
        QFETCH(QString, pfad);
        QFETCH(QJsonObject, orakel);
        if (pfad.isEmpty())
            QSKIP("lame, sox oder python3-mutagen fehlen.");
        Vergleichen(pfad, orakel);
    }

private:
    // A member of the test object, so files generated in erzeugt_data still exist when erzeugt
    // reads them.
    QTemporaryDir ordner;
};

QTEST_GUILESS_MAIN(tst_Orakel)
#include "tst_Orakel.moc"
