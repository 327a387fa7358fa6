// Orte, wie das Dateisystem sie nennt: derselbe Ort unter zwei Pfaden
// (Verweise, feste Verweise, zweite Einhängungen, "." und ".."), ein Pfad in
// einem Ordner, und der aufgelöste Pfad auch für das, was noch nicht besteht.
#include "platform/Orte.h"
#include "support/Ortsbau.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Ein eigener Testordner mit dem Aufbau einer Zeile, ohne Verweise darüber:
// so vergleichen sich aufgelöste Pfade.
struct Testordner {
    // The member initializers run in declaration order (t, then bau, then gebaut), not in the
    // order written here. So the temporary folder exists and bau has its root before Anlegen
    // builds the layout. gebaut must stay declared after bau.
    explicit Testordner(const QStringList& aufbau) : gebaut(bau.Anlegen(aufbau)) { }
    // Turns a row's relative name into a path under the same canonical root. This way both sides
    // of every comparison start from one spelling of the test folder.
    QString pfad(const QString& name) const { return bau.pfad(name); }

    QTemporaryDir t;
    // canonicalFilePath resolves any symbolic links in the temporary folder's own path. Without
    // this, a resolved result would differ from the expected path built here whenever the
    // temporary location sits behind a link.
    Ortsbau bau { QFileInfo(t.path()).canonicalFilePath() };
    // Result of Anlegen; each test checks it before looking at the folder.
    bool gebaut;
};

} // namespace

class tst_Orte : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a layout, two names relative to the test folder and whether both name one
    // place. Names that do not exist are allowed on either side.
    void derselbeOrt_data()
    {
        QTest::addColumn<QStringList>("aufbau");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("derselbe");
        const QStringList echt { "echt/a.mp3", "echt/c.mp3" };
        QTest::newRow("Ordner über einen Verweis") << (echt + QStringList { "L -> echt" }) << "L/a.mp3" << "echt/a.mp3" << true;
        QTest::newRow("Ordner zweimal eingehängt") << (echt + QStringList { "zweit @ echt" }) << "zweit/a.mp3" << "echt/a.mp3" << true;
        QTest::newRow("Punkt im Pfad") << echt << "echt/./a.mp3" << "echt/a.mp3" << true;
        QTest::newRow("hinaus und wieder hinein") << echt << "echt/../echt/a.mp3" << "echt/a.mp3" << true;
        QTest::newRow("Verweis unter anderem Namen")
            << (echt + QStringList { "echt/b.mp3 -> echt/a.mp3" }) << "echt/b.mp3" << "echt/a.mp3" << true;
        QTest::newRow("fester Verweis") << (echt + QStringList { "echt/h.mp3 => echt/a.mp3" }) << "echt/h.mp3" << "echt/a.mp3"
                                        << true;
        QTest::newRow("zwei Dateien") << echt << "echt/c.mp3" << "echt/a.mp3" << false;
        // A name that does not exist never equals one that does, even in the same folder.
        QTest::newRow("nur eine besteht") << echt << "echt/neu.mp3" << "echt/a.mp3" << false;
        // Neither file exists, yet both names resolve to the same path through the link. The
        // expected true shows the comparison also works on resolved paths, not only on existing
        // files.
        QTest::newRow("keine besteht, über den Verweis")
            << (echt + QStringList { "L -> echt" }) << "L/neu.mp3" << "echt/neu.mp3" << true;
        QTest::newRow("Verweis ins Leere und sein Ziel")
            << (echt + QStringList { "echt/leer.mp3 ~> neu.mp3" }) << "echt/leer.mp3" << "echt/neu.mp3" << true;
        // Two different missing names in the same folder stay different.
        QTest::newRow("keine besteht, zwei Namen") << echt << "echt/x.mp3" << "echt/y.mp3" << false;
    }
    void derselbeOrt()
    {
        QFETCH(QStringList, aufbau);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, derselbe);
        const Testordner o(aufbau);
        QVERIFY(o.gebaut);
        // When the layout reports a mount failure through einhängFehler, the row is skipped with
        // the reason from Grund instead of failing.
        if (o.bau.einhängFehler() != 0)
            QSKIP(qPrintable(o.bau.Grund()));
        // Both argument orders are checked, so the relation must be symmetric.
        QCOMPARE(DerselbeOrt(o.pfad(a), o.pfad(b)), derselbe);
        QCOMPARE(DerselbeOrt(o.pfad(b), o.pfad(a)), derselbe);
    }

    // mitOrdner says whether the folder itself counts as lying inside itself; darin is the
    // expected answer.
    void ortImOrdner_data()
    {
        QTest::addColumn<QStringList>("aufbau");
        QTest::addColumn<QString>("ordner");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<bool>("mitOrdner");
        QTest::addColumn<bool>("darin");
        QTest::newRow("Verweis in den Ordner")
            << QStringList { "sync/Sortiert/", "LinkZiel -> sync/Sortiert" } << "sync" << "LinkZiel" << true << true;
        QTest::newRow("Ordner über einen Verweis")
            << QStringList { "sync/a/", "S -> sync" } << "S" << "sync/a" << false << true;
        QTest::newRow("Verweis auf die Eltern beider")
            << QStringList { "echt/sync/Sortiert/", "E -> echt" } << "E/sync" << "echt/sync/Sortiert" << true << true;
        QTest::newRow("zweite Einhängung")
            << QStringList { "echt/sync/x/", "zweit @ echt/sync" } << "echt/sync" << "zweit/x" << false << true;
        // "sync/.." is the folder above sync, so it is outside even with mitOrdner set.
        QTest::newRow("der Ordner darüber")
            << QStringList { "sync/x/" } << "sync" << "sync/.." << true << false;
        QTest::newRow("noch nicht da, über einen Verweis")
            << QStringList { "sync/", "S -> sync" } << "sync" << "S/neu/tiefer" << false << true;
        // "S" resolves to sync itself: outside when mitOrdner is false, inside in the next row
        // when it is true.
        QTest::newRow("er selbst") << QStringList { "sync/", "S -> sync" } << "sync" << "S" << false << false;
        QTest::newRow("er selbst, mitgezählt") << QStringList { "sync/", "S -> sync" } << "sync" << "S" << true << true;
        // sync2 starts with the characters "sync" but is a sibling. The check must compare whole
        // path components, not a text prefix.
        QTest::newRow("daneben mit gleichem Anfang")
            << QStringList { "sync/", "sync2/" } << "sync" << "sync2" << true << false;
        // The folder S/fehlt does not exist but resolves to sync/fehlt, and sync/fehlt/x lies
        // under that resolved path.
        QTest::newRow("Ordner fehlt, der aufgelöste Pfad zählt")
            << QStringList { "sync/", "S -> sync" } << "S/fehlt" << "sync/fehlt/x" << false << true;
        // "sync/fehl" is a prefix of the resolved folder sync/fehlt, not a path below it, so the
        // answer is false.
        QTest::newRow("Ordner fehlt, anderswo")
            << QStringList { "sync/", "S -> sync" } << "S/fehlt" << "sync/fehl" << false << false;
    }
    void ortImOrdner()
    {
        QFETCH(QStringList, aufbau);
        QFETCH(QString, ordner);
        QFETCH(QString, pfad);
        QFETCH(bool, mitOrdner);
        QFETCH(bool, darin);
        const Testordner o(aufbau);
        QVERIFY(o.gebaut);
        if (o.bau.einhängFehler() != 0)
            QSKIP(qPrintable(o.bau.Grund()));
        // Both arguments come from the same canonical root, so only the layout decides the answer.
        QCOMPARE(OrtImOrdner(o.pfad(ordner), o.pfad(pfad), mitOrdner), darin);
    }

    // Wie das System auflöst: ".." hinter einem Verweis führt über dessen
    // Ziel, nicht über den Verweis zurück.
    void aufgeloesterPfad_data()
    {
        QTest::addColumn<QStringList>("aufbau");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("aufgeloest");
        QTest::newRow("besteht") << QStringList { "echt/a.mp3", "L -> echt" } << "L/a.mp3" << "echt/a.mp3";
        QTest::newRow("Rest fehlt") << QStringList { "echt/", "L -> echt" } << "L/neu/./x.mp3" << "echt/neu/x.mp3";
        // V resolves to echt/sync, and ".." then leads to echt, giving echt/x. It does not lead
        // back to the test root, which would give x.
        QTest::newRow("zurück hinter einem Verweis")
            << QStringList { "echt/sync/", "V -> echt/sync" } << "V/../x" << "echt/x";
        // The link target "../neu" is taken relative to echt, the folder holding the link. That
        // gives neu at the test root, even though nothing exists there.
        QTest::newRow("Verweis ins Leere") << QStringList { "echt/", "echt/l ~> ../neu" } << "echt/l" << "neu";
        // a and b point at each other. The expected result is the input unchanged, so resolving
        // gives up on the loop instead of running forever.
        QTest::newRow("Verweise im Kreis") << QStringList { "echt/", "echt/a ~> b", "echt/b ~> a" } << "echt/a/x"
                                           << "echt/a/x";
        // Worked chain: k leads to k2, k2 to a/v, and a/v to b relative to a, which is a/b.
        // Appending the remaining c gives a/b/c.
        QTest::newRow("Kette von Verweisen")
            << QStringList { "a/b/c/", "a/v ~> b", "k ~> k2", "k2 -> a/v" } << "k/c" << "a/b/c";
        // ww leads to w, and w leads to fort/x, which does not exist. The unresolved rest y.mp3 is
        // appended, giving fort/x/y.mp3.
        QTest::newRow("Verweis auf einen Verweis ins Leere")
            << QStringList { "echt/", "w ~> fort/x", "ww ~> w" } << "ww/y.mp3" << "fort/x/y.mp3";
        // The missing fehlt and the following ".." cancel each other. The link a/v is still
        // resolved afterwards, giving a/b.
        QTest::newRow("'..' im fehlenden Rest, dann ein Verweis")
            << QStringList { "a/b/", "a/v ~> b" } << "fehlt/../a/v" << "a/b";
        // "." drops out and the doubled separator collapses to one.
        QTest::newRow("'.' und doppelte Trenner") << QStringList { "a/b/c/" } << "a/./b//c" << "a/b/c";
    }
    void aufgeloesterPfad()
    {
        QFETCH(QStringList, aufbau);
        QFETCH(QString, pfad);
        QFETCH(QString, aufgeloest);
        const Testordner o(aufbau);
        QVERIFY(o.gebaut);
        // The expected path also goes through o.pfad, so expected values are written relative to
        // the canonical test root.
        QCOMPARE(AufgelösterPfad(o.pfad(pfad)), o.pfad(aufgeloest));
    }
};

// Creates a main function with a QCoreApplication that runs every private slot of tst_Orte as a
// test.
QTEST_GUILESS_MAIN(tst_Orte)
#include "tst_Orte.moc"
