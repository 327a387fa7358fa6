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
#include "support/EintragGlieder.h"
#include "support/TestUmgebung.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <cstdio>

#include <fcntl.h>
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


// Die Arten zu lesen: Maske, Suchfenster, Zeilenumbrüche im Kommentar. Die
// rohen Frames der Arbeitskopie des Tag-Editors (RohFramesLesen) bleiben
// außen vor: was der Eintrag von ihnen hält, ist eine Sache des Editors, nicht
// des Lesens.
struct Lesart {
    const char* name;
    const char* maske;
    qint32 suchBytes;
    bool umbrüche;
};
const Lesart lesarten[] = {
    { "1111", "1111", 102400, false },
    { "1010", "1010", 102400, false },
    { "0101 ganze Datei", "0101", 0, true },
    { "0110 5000 Bytes", "0110", 5000, false },
    { "1111 200000 Bytes", "1111", 200000, true },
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

    // Ein festes Änderungsdatum: es wird zum Datum "hinzugefügt am", auch bei
    // einem Ordner oder einer Pipe, und hält die Prüfsumme an jedem Tag gleich.
    static QDateTime FestesDatum() { return QDateTime(QDate(2001, 2, 3), QTime(12, 0)); }
    static bool FesteZeit(const QString& pfad)
    {
        const time_t s = time_t(FestesDatum().toSecsSinceEpoch());
        const timespec t[2] = { { s, 0 }, { s, 0 } };
        return ::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), t, 0) == 0;
    }

    QString Anlegen(const QString& name, const QByteArray& inhalt)
    {
        const QString pfad = ordner.filePath(name);
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size() || !f.flush())
            return {};
        if (!f.setFileTime(FestesDatum(), QFileDevice::FileModificationTime))
            return {};
        return pfad;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ordner.isValid());
        for (const vielfalt::Datei& d : vielfalt::FormatFixtures()) {
            QVERIFY(!d.inhalt.isEmpty());
            fälle << Fall { "fixture/" + d.name, Anlegen(d.name, d.inhalt) };
        }
        fälle << Fall { "leer", Anlegen("leer.mp3", {}) };
        fälle << Fall { "ein Byte", Anlegen("eins.mp3", "\xFF") };
        fälle << Fall { "nur ID3", Anlegen("id3.mp3", "ID3") };
        fälle << Fall { "nur ein Tag-Kopf", Anlegen("kopf.mp3", bau::Id3v2(3, {}, 0).left(10)) };
        fälle << Fall { "nur ID3v1", Anlegen("v1.mp3", bau::Id3v1("T", "I", "A", "1999", "K", 3)) };
        fälle << Fall { "fehlt", ordner.filePath("fehlt.mp3") };
        QDir(ordner.path()).mkdir("ordner.mp3");
        QVERIFY(FesteZeit(ordner.filePath("ordner.mp3")));
        fälle << Fall { "Ordner", ordner.filePath("ordner.mp3") };
        fälle << Fall { "Ordner mit Schrägstrich", ordner.filePath("ordner.mp3") + u'/' };
        fälle << Fall { "Datei mit Schrägstrich", Anlegen("v1b.mp3", bau::Id3v1("T", "I", "A", "1999", "K", 3)) + u'/' };
        const QString fifo = ordner.filePath("fifo.mp3");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(FesteZeit(fifo));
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
        m.MediumKennungLesen = [](const QString&) { return QStringLiteral("MEDIUM"); };
        const IndexEintrag e = MedienInfosLesen(
            u.p, pfad, u.p.konstanten.LeererEintrag, QLatin1String(l.maske), l.umbrüche, true, true, m);
        const QString glieder = EintragGlieder(e, Wert).join(u'\n');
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
