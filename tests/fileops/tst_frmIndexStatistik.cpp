// frmIndexStatistik: die Wahl "Alle Dateien" oder "Gewählte Dateien" zeigt
// die Zahlen ihrer Einträge; das Laufwerk zeigt seine Belegung.
#include "common/HauptfensterZustand.h"
#include "common/IndexEintrag.h"
#include "fileops/frmIndexStatistik.h"
#include "support/FormBild.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

class tst_frmIndexStatistik : public QObject {
    Q_OBJECT

private slots:
    void wahl()
    {
        TestUmgebung u;
        // Entry 1 lies on the medium "STICK" and has its first TAG_Gelesen flag set. Entry 2 has
        // neither, so the two choices must give different numbers.
        ImIndex(u.p, "/a.mp3", "STICK").TAG_Gelesen[0] = 1;
        ImIndex(u.p, "/b.mp3");
        u.p.hauptfenster.AuswahlEinträge = Feld<qint32>{2};
        u.p.hauptfenster.AuswahlAnzahl = 1;
        frmIndexStatistik f(u.p, nullptr);
        // Setting -1 first makes the switch to 0 a real index change, so the labels are filled for
        // all entries.
        f.cboStatistikenFür->setCurrentIndex(-1);
        f.cboStatistikenFür->setCurrentIndex(0);
        QCOMPARE(f.lblInfosAnzahl->text(), QStringLiteral("2, davon 1 auf austauschbaren Datenträgern"));
        QCOMPARE(f.lblInfosID3v1->text(), QStringLiteral("1"));
        // Index 1 covers only the selection, entry 2, which is not on a removable medium and has
        // no read tag.
        f.cboStatistikenFür->setCurrentIndex(1);
        QCOMPARE(f.lblInfosAnzahl->text(), QStringLiteral("1, davon 0 auf austauschbaren Datenträgern"));
        QCOMPARE(f.lblInfosID3v1->text(), QStringLiteral("(keine Dateien gefunden)"));
        // The drive line is only checked for having text, since its content depends on the
        // machine; the bar's maximum is fixed at 1000.
        QVERIFY(!f.lblInfosLW->text().isEmpty());
        QCOMPARE(f.pgrLW->maximum(), 1000);
        FormBild(&f, QStringLiteral("frmIndexStatistik"));
    }
};

QTEST_MAIN(tst_frmIndexStatistik)
#include "tst_frmIndexStatistik.moc"
