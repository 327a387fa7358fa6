// Was MedienInfosLesen aus einer Datei macht, bleibt, wie es war: jede Datei
// unter fixtures/formats, ein paar Grenzfälle und 400 erzeugte Dateien jeder
// Art (viele beschädigt), je mit mehreren Masken und Suchfenstern, ergeben
// dieselben Einträge wie in medien_eintraege.txt festgehalten: je Datei eine
// Zeile, ihr Name und je Lesart eine Prüfsumme über alle Glieder des Eintrags
// (die ersten 64 Bit von SHA-1). Bei einer Abweichung zeigt der Test den
// ganzen Eintrag.
//
// Eine neue Liste (nur wenn sich das Lesen gewollt ändert): der Test schreibt
// die gelesene nach TABULON_EINTRAEGE_NEU, wenn diese Variable einen Pfad nennt.
#include "MedienVielfalt.h"
#include "formats/Medien.h"
#include "support/TestUmgebung.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <cstdio>

#include <sys/stat.h>

namespace {

const QString liste = QStringLiteral(TABULON_FIXTURES "/formats/medien_eintraege.txt");
constexpr quint32 erzeugte = 400;

QString Wert(const QString& text)
{
    QString aus;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F || c == u'\\')
            aus += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            aus += c;
    }
    return aus;
}

// Jedes Glied des Eintrags, eines je Zeile.
QString Glieder(const IndexEintrag& e)
{
    QStringList z;
    const auto text = [&](const char* name, const IndexText& t) { z << QString::fromUtf8(name) + u'=' + Wert(t); };
    const auto zahl = [&](const char* name, qint64 n) { z << QString::fromUtf8(name) + u'=' + QString::number(n); };
    text("Tag_ID3v1_Kennung", e.Tag_ID3v1_Kennung);
    text("Tag_ID3v1_Titel", e.Tag_ID3v1_Titel);
    text("Tag_ID3v1_Interpret", e.Tag_ID3v1_Interpret);
    text("Tag_ID3v1_Album", e.Tag_ID3v1_Album);
    text("Tag_ID3v1_Jahr", e.Tag_ID3v1_Jahr);
    text("Tag_ID3v1_Kommentar", e.Tag_ID3v1_Kommentar);
    text("Tag_ID3v1_Track", e.Tag_ID3v1_Track);
    text("Tag_ID3v1_Genre", e.Tag_ID3v1_Genre);
    text("Datei_Wechselmedium", e.Datei_Wechselmedium);
    text("Datei_HinzugefügtAm", e.Datei_HinzugefügtAm);
    text("Datei_AngefordertGespieltAm", e.Datei_AngefordertGespieltAm);
    text("Datei_BenutzerDaten", e.Datei_BenutzerDaten);
    text("Header_Emphasis", e.Header_Emphasis);
    text("Header_Mode", e.Header_Mode);
    text("Tag_ID3v2_Version", e.Tag_ID3v2_Version);
    text("Tag_ID3v2_Rest", e.Tag_ID3v2_Rest);
    text("Tag_ID3v2_PCNT", e.Tag_ID3v2_PCNT);
    text("Tag_ID3v2_TRCK", e.Tag_ID3v2_TRCK);
    text("Tag_ID3v2_TENC", e.Tag_ID3v2_TENC);
    text("Tag_ID3v2_WXXX", e.Tag_ID3v2_WXXX);
    text("Tag_ID3v2_TCOP", e.Tag_ID3v2_TCOP);
    text("Tag_ID3v2_TOPE", e.Tag_ID3v2_TOPE);
    text("Tag_ID3v2_TCOM", e.Tag_ID3v2_TCOM);
    text("Tag_ID3v2_TCON", e.Tag_ID3v2_TCON);
    text("Tag_ID3v2_COMM", e.Tag_ID3v2_COMM);
    text("Tag_ID3v2_TYER", e.Tag_ID3v2_TYER);
    text("Tag_ID3v2_TALB", e.Tag_ID3v2_TALB);
    text("Tag_ID3v2_TPE1", e.Tag_ID3v2_TPE1);
    text("Tag_ID3v2_TIT2", e.Tag_ID3v2_TIT2);
    text("Tag_ID3v2_TLAN", e.Tag_ID3v2_TLAN);
    text("Tag_ID3v2_TLEN", e.Tag_ID3v2_TLEN);
    text("Tag_ID3v2_TMED", e.Tag_ID3v2_TMED);
    text("Tag_ID3v2_TPUB", e.Tag_ID3v2_TPUB);
    text("Tag_ID3v2_TSSE", e.Tag_ID3v2_TSSE);
    text("Tag_Lyrics_Text", e.Tag_Lyrics_Text);
    text("Tag_Lyrics_Rest", e.Tag_Lyrics_Rest);
    zahl("Datei_Grösse", e.Datei_Grösse);
    zahl("Datei_AngefordertAnzahl", e.Datei_AngefordertAnzahl);
    zahl("Header_Bitrate", e.Header_Bitrate);
    zahl("Header_Frequenz", e.Header_Frequenz);
    zahl("Header_Dauer", e.Header_Dauer);
    zahl("Header_Frames", e.Header_Frames);
    zahl("Header_Position", e.Header_Position);
    zahl("Tag_ID3v2_TAGGröße", e.Tag_ID3v2_TAGGröße);
    zahl("Tag_ID3v2_Position", e.Tag_ID3v2_Position);
    zahl("Tag_ID3v2_PaddingPosition", e.Tag_ID3v2_PaddingPosition);
    zahl("Tag_Lyrics_Größe", e.Tag_Lyrics_Größe);
    zahl("Tag_Lyrics_Position", e.Tag_Lyrics_Position);
    zahl("Datei_Typ", e.Datei_Typ);
    zahl("Datei_Qualität", e.Datei_Qualität);
    zahl("Header_Version", e.Header_Version);
    zahl("Header_Layer", e.Header_Layer);
    zahl("Tag_Lyrics_Version", e.Tag_Lyrics_Version);
    zahl("TAG_Gelesen[0]", e.TAG_Gelesen[0]);
    zahl("TAG_Gelesen[1]", e.TAG_Gelesen[1]);
    zahl("TAG_Gelesen[2]", e.TAG_Gelesen[2]);
    zahl("Tag_ID3v2_Qualität", e.Tag_ID3v2_Qualität);
    zahl("Tag_ID3v1_Geladen", e.Tag_ID3v1_Geladen);
    zahl("Tag_ID3v2_Geladen", e.Tag_ID3v2_Geladen);
    zahl("Tag_Lyrics_Geladen", e.Tag_Lyrics_Geladen);
    zahl("Header_VBR", e.Header_VBR);
    zahl("Header_Original", e.Header_Original);
    zahl("Header_Copyright", e.Header_Copyright);
    zahl("Header_Private", e.Header_Private);
    zahl("Header_Padding", e.Header_Padding);
    zahl("Header_CRC", e.Header_CRC);
    return z.join(u'\n');
}

// Die Arten zu lesen: Maske, Suchfenster, rohe Frames, Zeilenumbrüche im Kommentar.
struct Lesart {
    const char* name;
    const char* maske;
    qint32 suchBytes;
    bool roh;
    bool umbrüche;
};
const Lesart lesarten[] = {
    { "1111", "1111", 102400, false, false },
    { "1010", "1010", 102400, false, false },
    { "0101 ganze Datei", "0101", 0, false, true },
    { "0110 5000 Bytes, roh", "0110", 5000, true, false },
    { "1111 200000 Bytes, roh", "1111", 200000, true, true },
};

struct Fall {
    QString name;  // die Zeile in der Liste beginnt damit
    QString pfad;
};

} // namespace

class tst_MedienUnveraendert : public QObject {
    Q_OBJECT

    QTemporaryDir ordner;
    QList<Fall> fälle;
    QHash<QString, QStringList> erwartet;  // Name -> Prüfsumme je Lesart
    QMap<QString, QStringList> neu;

    QString Anlegen(const QString& name, const QByteArray& inhalt)
    {
        const QString pfad = ordner.filePath(name);
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size() || !f.flush())
            return {};
        // Ein festes Änderungsdatum: es wird zum Datum "hinzugefügt am".
        if (!f.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(12, 0)), QFileDevice::FileModificationTime))
            return {};
        return pfad;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ordner.isValid());
        const QDir fixtures(TABULON_FIXTURES "/formats");
        for (const QString& name : fixtures.entryList({ "*.mp3", "*.wav" }, QDir::Files, QDir::Name)) {
            QFile f(fixtures.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            fälle << Fall { "fixture/" + name, Anlegen(name, f.readAll()) };
        }
        fälle << Fall { "leer", Anlegen("leer.mp3", {}) };
        fälle << Fall { "ein Byte", Anlegen("eins.mp3", "\xFF") };
        fälle << Fall { "nur ID3", Anlegen("id3.mp3", "ID3") };
        fälle << Fall { "nur ein Tag-Kopf", Anlegen("kopf.mp3", bau::Id3v2(3, {}, 0).left(10)) };
        fälle << Fall { "nur ID3v1", Anlegen("v1.mp3", bau::Id3v1("T", "I", "A", "1999", "K", 3)) };
        fälle << Fall { "fehlt", ordner.filePath("fehlt.mp3") };
        QDir(ordner.path()).mkdir("ordner.mp3");
        fälle << Fall { "Ordner", ordner.filePath("ordner.mp3") };
        fälle << Fall { "Ordner mit Schrägstrich", ordner.filePath("ordner.mp3") + u'/' };
        fälle << Fall { "Datei mit Schrägstrich", Anlegen("v1b.mp3", bau::Id3v1("T", "I", "A", "1999", "K", 3)) + u'/' };
        const QString fifo = ordner.filePath("fifo.mp3");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        fälle << Fall { "Pipe", fifo };
        for (quint32 i = 0; i < erzeugte; ++i) {
            const vielfalt::Datei d = vielfalt::Erzeugen(i);
            fälle << Fall { "erzeugt/" + d.name, Anlegen(d.name, d.inhalt) };
        }

        QFile f(liste);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& zeile : f.readAll().split('\n')) {
                QStringList teile = QString::fromUtf8(zeile).split(u'\t');
                if (teile.size() == 1 + qsizetype(std::size(lesarten)))
                    erwartet.insert(teile.takeFirst(), teile);
            }
        }
    }

    void cleanupTestCase()
    {
        const QString ziel = qEnvironmentVariable("TABULON_EINTRAEGE_NEU");
        if (ziel.isEmpty())
            return;
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const Fall& fall : std::as_const(fälle))
            f.write((fall.name + u'\t' + neu.value(fall.name).join(u'\t') + u'\n').toUtf8());
    }

    void gleicheEintraege_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<int>("lesart");
        for (const Fall& fall : std::as_const(fälle))
            for (int l = 0; l < int(std::size(lesarten)); ++l)
                QTest::newRow(qPrintable(fall.name + u' ' + QLatin1String(lesarten[l].name))) << fall.name << fall.pfad << l;
    }
    void gleicheEintraege()
    {
        QFETCH(QString, name);
        QFETCH(QString, pfad);
        QFETCH(int, lesart);
        QVERIFY(!pfad.isEmpty());
        const Lesart& l = lesarten[lesart];
        TestUmgebung u;
        MedienLeseUmgebung m;
        m.DateitypSchlüssel = u.p.konstanten.StandardDateitypen.Schlüssel;
        m.DateitypFlags = u.p.konstanten.StandardDateitypen.Flags;
        m.TAGsBytesSuchen = l.suchBytes;
        m.RohFramesLesen = l.roh;
        m.MediumKennungLesen = [](const QString&) { return QStringLiteral("MEDIUM"); };
        const IndexEintrag e = MedienInfosLesen(
            u.p, pfad, u.p.konstanten.LeererEintrag, QLatin1String(l.maske), l.umbrüche, true, true, m);
        const QString glieder = Glieder(e);
        const QString summe = QString::fromLatin1(
            QCryptographicHash::hash(glieder.toUtf8(), QCryptographicHash::Sha1).left(8).toHex());
        QStringList& summen = neu[name];
        summen.resize(qsizetype(std::size(lesarten)));
        summen[lesart] = summe;
        const QString vorher = erwartet.value(name).value(lesart);
        // Der ganze Eintrag auf die Fehlerausgabe: eine Meldung von QtTest wäre zu kurz für ihn.
        if (vorher != summe)
            std::fprintf(stderr, "%s\n%s\n", QTest::currentDataTag(), qPrintable(glieder));
        QVERIFY2(!vorher.isEmpty(), "nicht in der Liste");
        QCOMPARE(summe, vorher);
    }
};

QTEST_GUILESS_MAIN(tst_MedienUnveraendert)
#include "tst_MedienUnveraendert.moc"
