// MedienInfosLesen sieht eine Datei einmal an und öffnet sie einmal; alle
// Leser lesen dann aus einer Quelle. Was dabei herauskommt, ist genau, was
// jeder Leser über den Pfad für sich liest (der Reihe nach ID3v1, ID3v2,
// Lyrics3, MPEG-Kopf; bei WAV der Kopf und, wenn er fehlschlägt, ASF; bei WMA
// ASF): jedes Glied des Eintrags und jede Zeile im Protokoll, mit jeder der
// sechzehn Masken und zwei Suchfenstern. Gelesen werden die Dateien unter
// fixtures/formats, ID3v1, ID3v2, Lyrics3 und APE in allen Verbindungen über
// CBR und VBR, WAV- und WMA-Köpfe, die erzeugten Dateien aus MedienVielfalt
// (viele beschädigt) und was keine lesbare Datei ist. Das gemeinsame Lesen
// öffnet dabei höchstens einmal (gezählt über den Haken der Leser), auch eine
// Datei, die sich nicht öffnen lässt.
#include "MedienVielfalt.h"
#include "common/Protokoll.h"
#include "formats/Asf.h"
#include "formats/Bytes.h"
#include "formats/Id3v1.h"
#include "formats/Id3v2.h"
#include "formats/Lyrics3.h"
#include "formats/Medien.h"
#include "formats/Mpeg.h"
#include "formats/Wav.h"
#include "support/Dateihilfen.h"
#include "support/EintragGlieder.h"
#include "support/OhneRoot.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QtTest>

#include <atomic>
#include <memory>

#include <sys/stat.h>

using namespace bau;

namespace {

using vielfalt::Datei;

// MPEG-1 Layer III, 128 kbit/s, 44,1 kHz, Joint Stereo: 417 Bytes je Frame.
constexpr quint32 kopf = 0xFFFB9044;

// ID3v2, Lyrics3, APE und ID3v1 in jeder Verbindung, über CBR und über VBR
// mit Xing-Kopf; Liedtext und APE-Tag in beiden Reihenfolgen.
QList<Datei> Verbindungen()
{
    const QByteArray datum = QByteArray(1, '\0') + "2004-05-06";
    const QList<QByteArray> id3v2 { {},
        Id3v2(3, Text23("TIT2", "Titel2") + Text23("TPE1", "Wer2") + Frame23("APIC", QByteArray(3000, '\xFF')), 100),
        Id3v2(4, Frame24("TIT2", "\3Grüße") + Frame24("TDRC", datum), 0) };
    const QList<QByteArray> lyrics { {}, "LYRICSBEGINalter TextLYRICSEND",
        Lyrics3v2(LyricsFeld("IND", "11") + LyricsFeld("LYR", "la la") + LyricsFeld("EAL", "Album")) };
    const QByteArray ape = Ape({ { "REPLAYGAIN_TRACK_GAIN", "-6.20 dB" } }, true);
    const QByteArray id3v1 = Id3v1("Titel1", "Wer1", "Album1", "2001", "Kommentar", 17);
    const QByteArray cbr = Mpeg(kopf, 417 * 12);
    const QByteArray vbr = MitXing(Mpeg(kopf, 417 * 12), 36, "Xing", 3, 11);
    QList<Datei> dateien;
    for (int v2 = 0; v2 < id3v2.size(); ++v2)
        for (int l = 0; l < lyrics.size(); ++l)
            for (int mitApe = 0; mitApe < 2; ++mitApe)
                for (int mitV1 = 0; mitV1 < 2; ++mitV1)
                    for (int mitVbr = 0; mitVbr < 2; ++mitVbr)
                        for (int apeZuerst = 0; apeZuerst < (l > 0 && mitApe ? 2 : 1); ++apeZuerst) {
                            const QByteArray schluss = apeZuerst ? ape + lyrics[l] : lyrics[l] + (mitApe ? ape : "");
                            dateien << Datei { QStringLiteral("v2-%1 lyrics-%2 ape-%3%4 v1-%5 %6.mp3")
                                                   .arg(v2)
                                                   .arg(l)
                                                   .arg(mitApe)
                                                   .arg(apeZuerst ? " zuerst" : "")
                                                   .arg(mitV1)
                                                   .arg(mitVbr ? "vbr" : "cbr"),
                                id3v2[v2] + (mitVbr ? vbr : cbr) + schluss + (mitV1 ? id3v1 : QByteArray()) };
                        }
    return dateien;
}

// WAV und WMA, auch ein ".wav", das Windows Media ist, und was keines von beiden ist.
QList<Datei> WavUndWma()
{
    const QByteArray asf = Asf({ AsfBeschreibung("Titel", "Autor", "Text"), AsfEigenschaften(123'000'000, 500) });
    return {
        { "stereo.wav", Wav(2, 44100, 16, 17640) },
        { "mono mit JUNK.wav", Wav(1, 8000, 8, 800, "JUNK" + KleinEndian(3, 4) + QByteArray("abc\0", 4)) },
        { "windows media.wav", asf },
        { "weder noch.wav", QByteArray(100, 'x') },
        { "kurz.wav", "RIFF" },
        { "mit Beschreibung.wma", asf },
        { "ohne Beschreibung.wma", Asf({ AsfEigenschaften(50'000'000, 0) }) },
        { "kein ASF.wma", Wav(2, 44100, 16, 400) },
    };
}

enum class Art { Mpeg, Wav, Wma };

Art ArtVon(const QString& pfad)
{
    if (pfad.endsWith(u".wav"))
        return Art::Wav;
    return pfad.endsWith(u".wma") ? Art::Wma : Art::Mpeg;
}

MedienLeseUmgebung Umgebung(const TestUmgebung& u, qint32 suchBytes)
{
    MedienLeseUmgebung m;
    m.DateitypSchlüssel = u.p.konstanten.StandardDateitypen.Schlüssel;
    m.DateitypFlags = u.p.konstanten.StandardDateitypen.Flags;
    m.TAGsBytesSuchen = suchBytes;
    return m;
}

// Der Eintrag, mit dem gelesen wird: Werte, die jeder Leser ersetzen würde,
// und ein Datum, das bleibt.
IndexEintrag Vorbelegt()
{
    IndexEintrag e;
    e.Tag_ID3v1_Titel = "alt1";
    e.Tag_ID3v2_TIT2 = "alt2";
    e.Tag_Lyrics_Text = "alt3";
    e.Header_Bitrate = 77;
    e.Header_Dauer = 66;
    e.TAG_Gelesen = { 1, 1, 1 };
    e.Datei_HinzugefügtAm = "01.01.2001";
    return e;
}

// Was jeder Leser allein liest (wer eine Quelle nimmt, über seine eigene,
// geöffnet wie im Programm), in der Folge, in der MedienInfosLesen sie ruft;
// dazu die Glieder, die MedienInfosLesen selbst setzt: die Art, ob die Tags
// geladen sind, die Größe (-1, wo keine Datei ist).
IndexEintrag JederAllein(Programm& p, const QString& pfad, const QString& maske, bool umbrüche, qint32 suchBytes)
{
    const auto an = [&](int i) { return maske[i] == u'1'; };
    const auto allein = [&pfad](auto lesen) {
        const LeseDatei datei(pfad);
        Bytequelle quelle = QuelleÜber(datei);
        return lesen(quelle);
    };
    IndexEintrag e = Vorbelegt();
    const Art art = ArtVon(pfad);
    if (art == Art::Mpeg) {
        if (an(0))
            Mp3TAGLesenV1(e, Mp3tagLesenStr(pfad), umbrüche);
        if (an(1))
            Mp3TAGLesenV2(p, pfad, e, suchBytes);
        if (an(3))
            allein([&](Bytequelle& q) { return Mp3TAGLesenLyrics(q, e); });
        if (an(2))
            e = Mp3HeaderLesen(pfad, e);
    } else if (an(2) && art == Art::Wav) {
        bool fehlgeschlagen = false;
        e = allein([&](Bytequelle& q) { return WAVHeaderLesen(q, e, fehlgeschlagen); });
        if (fehlgeschlagen)
            e = allein([&](Bytequelle& q) { return AudioInfosLesen(q, e, false); });
    } else if (an(2)) {
        e = allein([&](Bytequelle& q) { return AudioInfosLesen(q, e, true); });
    }
    e.Datei_Typ = art == Art::Mpeg ? 1 : art == Art::Wav ? 3 : 2;
    e.Tag_ID3v1_Geladen = e.Tag_ID3v2_Geladen = e.Tag_Lyrics_Geladen = art == Art::Mpeg;
    const QFileInfo info(pfad);
    e.Datei_Grösse = info.isFile() ? info.size() : -1;
    return e;
}

// Zählt, wie oft ein Leser eine Datei öffnet (der Haken wird unmittelbar
// davor gerufen), solange es ihn gibt.
class ÖffnenZählen {
public:
    ÖffnenZählen()
    {
        LesenHakenSetzen([anzahl = anzahl_](const QString&) { ++*anzahl; });
    }
    ~ÖffnenZählen() { LesenHakenSetzen({}); }
    ÖffnenZählen(const ÖffnenZählen&) = delete;
    ÖffnenZählen& operator=(const ÖffnenZählen&) = delete;
    int nehmen() { return anzahl_->exchange(0); }

private:
    std::shared_ptr<std::atomic<int>> anzahl_ = std::make_shared<std::atomic<int>>(0);
};

// Was seit dem letzten Aufruf ins Protokoll kam.
class Protokollzuwachs {
public:
    explicit Protokollzuwachs(TestUmgebung& u)
        : pfad_(u.pfad("log.txt"))
    {
        u.p.protokoll.ProtokollStatus = 1;
    }
    QString nehmen()
    {
        QFile log(pfad_);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        const QByteArray alles = log.readAll();
        const QByteArray neu = alles.mid(gelesen_);
        gelesen_ = alles.size();
        return QString::fromUtf8(neu);
    }

private:
    QString pfad_;
    qsizetype gelesen_ = 0;
};

QString Glieder(const IndexEintrag& e)
{
    return EintragGlieder(e, [](const QString& t) { return t; }).join(u'\n');
}

// Liest pfad gemeinsam und Leser für Leser, mit jeder Maske und zwei
// Suchfenstern, und vergleicht Eintrag, Protokoll und wie oft gemeinsam
// geöffnet wurde: einmal, wenn eine gewöhnliche Datei dort steht und die
// Maske ihren Inhalt braucht, sonst nie.
void GemeinsamWieAllein(const QString& pfad, QStringList masken = {})
{
    TestUmgebung u;
    Protokollzuwachs protokoll(u);
    ÖffnenZählen geöffnet;
    struct stat st { };
    const bool datei = ::stat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISREG(st.st_mode);
    // Ohne Vorgabe jede der sechzehn.
    for (int m = masken.isEmpty() ? 0 : 16; m < 16; ++m)
        masken << QString::number(m, 2).rightJustified(4, u'0');
    for (const QString& maske : std::as_const(masken)) {
        for (const qint32 suchBytes : { 102400, 3000 }) {
            const bool umbrüche = maske.endsWith(u'1');
            const QString wo = maske + QStringLiteral(", Suchfenster ") + QString::number(suchBytes);
            const IndexEintrag gemeinsam
                = MedienInfosLesen(u.p, pfad, Vorbelegt(), maske, umbrüche, true, false, Umgebung(u, suchBytes));
            const int einmal = geöffnet.nehmen();
            const QString protokollGemeinsam = protokoll.nehmen();
            const IndexEintrag allein = JederAllein(u.p, pfad, maske, umbrüche, suchBytes);
            geöffnet.nehmen();
            QCOMPARE(wo + u'\n' + Glieder(gemeinsam), wo + u'\n' + Glieder(allein));
            QVERIFY2(gemeinsam == allein, qPrintable(wo));
            QCOMPARE(protokollGemeinsam, protokoll.nehmen());
            const bool inhalt = ArtVon(pfad) == Art::Mpeg || maske[2] == u'1';
            QVERIFY2(
                einmal == (datei && inhalt ? 1 : 0), qPrintable(wo + QStringLiteral(": %1× geöffnet").arg(einmal)));
        }
    }
}

} // namespace

class tst_MedienGemeinsam : public QObject {
    Q_OBJECT

    TestUmgebung dateien; // nur ihr Ordner
    QMap<QString, QString> pfade; // Name der Zeile -> Pfad

private slots:
    void initTestCase()
    {
        for (const Datei& d : vielfalt::FormatFixtures()) {
            QVERIFY(!d.inhalt.isEmpty());
            pfade.insert("fixture/" + d.name, dateien.datei(d.name, d.inhalt));
        }
        for (const Datei& d : Verbindungen() + WavUndWma())
            pfade.insert(d.name, dateien.datei(d.name, d.inhalt));
        for (quint32 i = 0; i < 400; ++i) {
            const Datei d = vielfalt::Erzeugen(i);
            if (d.name.endsWith(u".mp3") || d.name.endsWith(u".wav") || d.name.endsWith(u".wma"))
                pfade.insert("erzeugt/" + d.name, dateien.datei(d.name, d.inhalt));
        }
        pfade.insert("leer", dateien.datei("leer.mp3"));
        pfade.insert("fehlt", dateien.pfad("fehlt.mp3"));
        pfade.insert("fehlt.wav", dateien.pfad("fehlt.wav"));
        pfade.insert("Ordner", dateien.pfad("ordner.mp3"));
        pfade.insert("Pipe", dateien.pfad("pipe.mp3"));
        pfade.insert("Pipe als WAV", dateien.pfad("pipe.wav"));
        QVERIFY(SonderdateiAnlegen("Ordner", pfade["Ordner"]));
        QVERIFY(SonderdateiAnlegen("Pipe", pfade["Pipe"]));
        QVERIFY(SonderdateiAnlegen("Pipe", pfade["Pipe als WAV"]));
        for (const QString& pfad : std::as_const(pfade))
            QVERIFY(!pfad.isEmpty());
    }

    void gemeinsamWieAllein_data()
    {
        QTest::addColumn<QString>("pfad");
        for (auto i = pfade.cbegin(); i != pfade.cend(); ++i)
            QTest::newRow(qPrintable(i.key())) << i.value();
    }
    void gemeinsamWieAllein()
    {
        QFETCH(QString, pfad);
        GemeinsamWieAllein(pfad);
    }

    // Verschwindet die Datei zwischen dem Blick und dem Öffnen, liest sie
    // sich wie eine, die fehlt: kein Fehler im Protokoll, Größe -1.
    void fortBeimOeffnen()
    {
        TestUmgebung u;
        Protokollzuwachs protokoll(u);
        const QString pfad = u.datei("fort.mp3", Verbindungen().constLast().inhalt);
        LesenHakenSetzen([](const QString& p) { QFile::remove(p); });
        const IndexEintrag fort
            = MedienInfosLesen(u.p, pfad, Vorbelegt(), "1111", false, true, false, Umgebung(u, 102400));
        LesenHakenSetzen({});
        QVERIFY(!QFile::exists(pfad));
        const IndexEintrag fehlt
            = MedienInfosLesen(u.p, pfad, Vorbelegt(), "1111", false, true, false, Umgebung(u, 102400));
        QCOMPARE(Glieder(fort), Glieder(fehlt));
        QCOMPARE(fort.Datei_Grösse, qint64(-1));
        QCOMPARE(protokoll.nehmen(), QString());
    }

    // Eine Datei ohne Leserecht: das gemeinsame Lesen versucht es einmal
    // (vorher je Leser einmal) und nennt den Fehler im Protokoll wie das
    // Lesen des ID3v2-Tags allein; der Eintrag bleibt derselbe.
    void ohneLeserecht_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("inhalt");
        const Datei alles = Verbindungen().constLast();
        QTest::newRow("MP3 mit allen Tags") << alles.name << alles.inhalt;
        for (const Datei& d : WavUndWma())
            QTest::newRow(qPrintable(d.name)) << d.name << d.inhalt;
    }
    void ohneLeserecht()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, inhalt);
        const auto prüfung = [&] {
            QTemporaryDir eigener;
            const QString pfad = eigener.filePath(name);
            DateiSchreiben(pfad, inhalt);
            QVERIFY(QFile::setPermissions(pfad, {}));
            GemeinsamWieAllein(pfad, { "1111", "0100", "0010", "1011" });
        };
        QVERIFY2(OhneRoot(prüfung), "ohne die Rechte von root");
    }
};

QTEST_GUILESS_MAIN(tst_MedienGemeinsam)
#include "tst_MedienGemeinsam.moc"
