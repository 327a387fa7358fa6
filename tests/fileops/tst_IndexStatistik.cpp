// Die Zahlen der Index-Statistik auf einem bekannten Index, über alle und
// über die gewählten Einträge.
#include "common/HauptfensterZustand.h"
#include "common/IndexEintrag.h"
#include "common/IndexOptionen.h"
#include "fileops/IndexStatistik.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QtTest>

namespace {

// "Medium|Größe|Dauer|Hinzugefügt|v1|v2"
void Eintragen(TestUmgebung& u, const QStringList& zeilen)
{
    // Each row must have six fields separated by '|': medium, size, duration, added date and the
    // two tag-read flags. A shorter row would make t[5] out of range.
    for (const QString& z : zeilen) {
        const QStringList t = z.split(u'|');
        // The path uses the count before ImIndex adds the entry, so rows become /m/1, /m/2, … in
        // order, and selection numbers match row positions.
        IndexEintrag& x = ImIndex(u.p, "/m/" + QString::number(u.p.index.IndexAnzahl + 1), t[0]);
        x.Datei_Grösse = t[1].toLongLong();
        x.Header_Dauer = t[2].toInt();
        x.Datei_HinzugefügtAm = t[3];
        x.TAG_Gelesen[0] = quint8(t[4].toInt());
        x.TAG_Gelesen[1] = quint8(t[5].toInt());
    }
}

}  // namespace

class tst_IndexStatistik : public QObject {
    Q_OBJECT

private slots:
    void figuren_data()
    {
        QTest::addColumn<QStringList>("einträge");
        QTest::addColumn<QList<qint32>>("auswahl");  // leer: alle
        QTest::addColumn<QStringList>("texte");
        const QString keineDaten = "(keine Daten gefunden)";
        const QString keineDateien = "(keine Dateien gefunden)";
        // A size and duration of -1 and an empty date keep the third entry out of the data lines.
        // Sizes 1048576 + 2097152 give 3.145.728 bytes, and the average over two gives 1.572.864.
        // Durations 60 + 120 s give 0:03:00 and an average of 0:01:30. Only the first row names a
        // medium, hence "davon 1".
        const QStringList bekannt{"STICK|1048576|60|20.12.2003|1|0", "|2097152|120|24.12.2003|1|1",
                                  "|-1|-1||0|3"};
        // The v1 flags 1,1,0 give "2" and the v2 flags 0,1,3 give "1", so the value 3 does not
        // count as read. The two dates are four days apart and average two days old, and 2 files
        // over 4 days give 0,5 per day.
        QTest::newRow("alle")
            << bekannt << QList<qint32>{}
            << QStringList{"3, davon 1 auf austauschbaren Datenträgern",
                           "3.145.728 Bytes (3 MB), durchschnittlich 1.572.864 Bytes", "0:03:00, durchschnittlich 0:01:30",
                           "Die neueste Datei ist vom 24.12.2003, die älteste vom 20.12.2003. Die Dateien befinden "
                           "sich durchschnittlich seit 2 Tagen im Index. Jeden Tag werden durchschnittlich 0,5 "
                           "Datei(en) hinzugefügt.",
                           "2", "1"};
        // Entry 3 is the one without data or tags, so every line except the count shows a
        // placeholder.
        QTest::newRow("gewählt ohne Daten")
            << bekannt << QList<qint32>{3}
            << QStringList{"1, davon 0 auf austauschbaren Datenträgern", keineDaten, keineDaten, keineDaten,
                           keineDateien, keineDateien};
        QTest::newRow("leerer Index")
            << QStringList{} << QList<qint32>{}
            << QStringList{"0, davon 0 auf austauschbaren Datenträgern", keineDaten, keineDaten, keineDaten,
                           keineDateien, keineDateien};
        // Size 0 counts as data, unlike -1. 3725 s shows as 1:02:05, and half of it, 1862.5 s,
        // shows as 0:31:03. With both files on one day the per-day sentence is left out. An age of
        // 23 days puts the reference day at 24.12.2003, the same day the first row implies.
        QTest::newRow("Größe 0 zählt, alle am selben Tag")
            << QStringList{"|0|3725|01.12.2003|0|0", "|0|0|01.12.2003|0|0"} << QList<qint32>{}
            << QStringList{"2, davon 0 auf austauschbaren Datenträgern",
                           "0 Bytes (0 MB), durchschnittlich 0 Bytes", "1:02:05, durchschnittlich 0:31:03",
                           "Die neueste Datei ist vom 01.12.2003, die älteste vom 01.12.2003. Die Dateien befinden "
                           "sich durchschnittlich seit 23 Tagen im Index.",
                           keineDateien, keineDateien};
    }

    void figuren()
    {
        QFETCH(QStringList, einträge);
        QFETCH(QList<qint32>, auswahl);
        QFETCH(QStringList, texte);
        TestUmgebung u;
        Eintragen(u, einträge);
        u.p.indexOptionen.IndexEigentümer = QStringLiteral("Anna");
        // The selection field is replaced only when a selection is given, then filled by
        // appending; its count is stored separately in AuswahlAnzahl.
        if (!auswahl.isEmpty())
            u.p.hauptfenster.AuswahlEinträge = Feld<qint32>{};
        for (qint32 e : auswahl)
            u.p.hauptfenster.AuswahlEinträge.anhängen(e);
        u.p.hauptfenster.AuswahlAnzahl = qint32(auswahl.size());
        // The second argument limits the figures to the selection and is true exactly when the row
        // lists one.
        const IndexStatistikTexte t = IndexStatistikBerechnen(u.p, !auswahl.isEmpty());
        QCOMPARE((QStringList{t.anzahl, t.größen, t.spieldauer, t.verwaltung, t.id3v1, t.id3v2}), texte);
        QCOMPARE(t.benutzer, QStringLiteral("Anna"));
    }

    // Der Wurzel-Datenträger ist immer eingehängt und gibt Zahlen.
    void laufwerk()
    {
        // Root must be among the mounted drives, its usage text must end with the percentage
        // phrase, and its total must be at least its free space.
        QVERIFY(EingehängteLaufwerke().contains(QStringLiteral("/")));
        const LaufwerkBelegung b = LaufwerkBelegungVon(QStringLiteral("/"));
        QVERIFY2(b.text.endsWith(QStringLiteral(" %) belegt")), qPrintable(b.text));
        QVERIFY(b.gesamt >= b.frei && b.gesamt > 1);
    }
};

QTEST_MAIN(tst_IndexStatistik)
#include "tst_IndexStatistik.moc"
