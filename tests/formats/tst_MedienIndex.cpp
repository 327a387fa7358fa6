// Das Laden der Indexdatei liest fehlende Datei-Informationen mit dem echten
// Medienleser nach.
#include "formats/Medien.h"
#include "index/IndexLaden.h"
#include "support/Indexzeilen.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QtTest>

// Checks that loading an index line which holds only a path fills in the type, size, date and MPEG
// header values through the media reader set on the binding.
class tst_MedienIndex : public QObject {
    Q_OBJECT

private slots:
    void fehlendeInformationenNachlesen()
    {
        TestUmgebung u;
        const QString mp3 = u.pfad(QStringLiteral("lied.mp3"));
        QVERIFY(QFile::copy(QStringLiteral(TABULON_FIXTURES "/formats/cbr_mpeg1_js.mp3"), mp3));
        // Ein Eintrag nur mit Pfad: Datum, Größe und Typ fehlen.
        const QString index = u.datei(QStringLiteral("sammlung.kdx"),
                                      "#TAG:kx102\r\n" + TagZeile(mp3).toUtf8() + "\r\n");

        IndexDateiAnbindung a(u.p.indexOptionen, u.p.ereignisse);
        // Hooks the real media reader into loading; the path under test is this reader being
        // called for an incomplete entry.
        a.MedienInfosLesen = MedienLeserFürIndex(u.p);
        QVERIFY(DateiLaden(u.p, a, index, false, false));

        QCOMPARE(u.p.index.IndexAnzahl, 1);
        // The single entry sits at index 1, so the table is counted from 1 here.
        const IndexEintrag& e = u.p.index.IndexEintrag[1];
        QCOMPARE(e.Datei_Typ, qint16(1));
        QCOMPARE(e.Header_Bitrate, 64);
        QCOMPARE(e.Header_Frequenz, 32000);
        QCOMPARE(e.Datei_Grösse, QFileInfo(mp3).size());
        QVERIFY(!e.Datei_HinzugefügtAm.isEmpty());
        // Filling in the missing values counts as a change to the index.
        QVERIFY(u.p.index.IndexGeändert);
    }
};

QTEST_GUILESS_MAIN(tst_MedienIndex)
#include "tst_MedienIndex.moc"
