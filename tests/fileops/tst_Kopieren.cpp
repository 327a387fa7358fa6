// Die Zielordner, die der Kopierdialog für die erste gewählte Datei vorschlägt.
#include "common/IndexEintrag.h"
#include "fileops/Kopieren.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QtTest>

class tst_Kopieren : public QObject {
    Q_OBJECT

private slots:
    // Untersucht wird die Datei des letzten Index-Pfads (ihr Ordner steht
    // also nie vorn im Index). v1/v2: "-" ohne Tag, sonst Interpret und Album
    // durch "|" getrennt (auch leer).
    void vorschlaege_data()
    {
        QTest::addColumn<QStringList>("pfade");
        QTest::addColumn<QString>("v1");
        QTest::addColumn<QString>("v2");
        QTest::addColumn<QStringList>("erwartet");
        const QStringList andere{"/m/SÄNGER/x.mp3", "/m/Lieder/y.mp3", "/m/Anders/z.mp3", "/m/sänger/w.mp3",
                                 "/m/Lieder/v.mp3"};
        QTest::newRow("ohne Tags: Sänger und Lied aus dem Namen")
            << (andere + QStringList{"/m/Eigen/Sänger - Lied.mp3"}) << "-" << "-"
            << QStringList{"/m/Eigen", "/m/SÄNGER", "/m/Lieder"};
        QTest::newRow("leeres Stichwort: jeder Ordner")
            << (andere + QStringList{"/m/Eigen/Sänger -  - Lied.mp3"}) << "-" << "-"
            << QStringList{"/m/Eigen", "/m/SÄNGER", "/m/Lieder", "/m/Anders"};
        QTest::newRow("v1 da, aber leer: nur der eigene Ordner")
            << (andere + QStringList{"/m/Eigen/Sänger - Lied.mp3"}) << "|" << "Anders|" << QStringList{"/m/Eigen"};
        QTest::newRow("v1 vor v2") << (andere + QStringList{"/m/Eigen/a.mp3"}) << "|Lieder" << "Anders|"
                                   << QStringList{"/m/Eigen", "/m/Lieder"};
        QTest::newRow("v2 ohne v1") << (andere + QStringList{"/m/Eigen/a.mp3"}) << "-" << "ANDERS|Sänger"
                                    << QStringList{"/m/Eigen", "/m/SÄNGER", "/m/Anders"};
        QTest::newRow("kein Treffer: der eigene Ordner steht trotzdem")
            << (andere + QStringList{"/m/Eigen/Neu.mp3"}) << "-" << "-" << QStringList{"/m/Eigen"};
        QTest::newRow("nur in der Schreibweise anders: zweimal")
            << QStringList{"/m/LIED/b.mp3", "/m/Alte Lieder/c.mp3", "/m/lied/Lied.mp3"} << "-" << "-"
            << QStringList{"/m/lied", "/m/LIED", "/m/Alte Lieder"};
    }
    void vorschlaege()
    {
        QFETCH(QStringList, pfade);
        QFETCH(QString, v1);
        QFETCH(QString, v2);
        TestUmgebung u;
        for (const QString& pfad : pfade)
            ImIndex(u.p, pfad);
        const qint32 eintrag = u.p.index.IndexAnzahl;
        IndexEintrag& e = u.p.index.IndexEintrag[eintrag];
        if (v1 != QLatin1String("-")) {
            e.TAG_Gelesen[0] = 1;
            e.Tag_ID3v1_Interpret = v1.section(u'|', 0, 0);
            e.Tag_ID3v1_Album = v1.section(u'|', 1, 1);
        }
        if (v2 != QLatin1String("-")) {
            e.TAG_Gelesen[1] = 1;
            e.Tag_ID3v2_TPE1 = v2.section(u'|', 0, 0);
            e.Tag_ID3v2_TALB = v2.section(u'|', 1, 1);
        }
        QTEST(KopierenVorschläge(u.p, eintrag), "erwartet");
        QVERIFY(KopierenVorschläge(u.p, eintrag + 1).isEmpty());
    }
};

QTEST_MAIN(tst_Kopieren)
#include "tst_Kopieren.moc"
