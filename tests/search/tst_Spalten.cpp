// Der Layouttext der Spalten: Standard, Anpassen an vorhandene und neue
// Spalten, Speichern und der Weg hin und zurück.
#include "common/IndexOptionen.h"
#include "common/Protokoll.h"
#include "search/Spalten.h"
#include "support/TestUmgebung.h"

#include <QtTest>

namespace {

// "Titel:Breite" je gezeigter Spalte in Anzeigereihenfolge, die Nummernspalte als "#".
QString Bild(const SpaltenAnsicht& a)
{
    // Sorts a copy, so the view itself is left unchanged, and stable_sort keeps list order for
    // equal positions. Marke "i" prints as "#" and marke "b" gets "(b)" after its title. "#
    // Titel:900 Jahr:500" therefore reads: index column, then Titel 900 wide, then Jahr.
    QList<ErgebnisSpalte> s = a.spalten;
    std::stable_sort(s.begin(), s.end(), [](auto& x, auto& y) { return x.position < y.position; });
    QStringList t;
    for (const ErgebnisSpalte& x : s)
        t << (x.marke == "i" ? QStringLiteral("#") : x.titel + (x.marke == "b" ? "(b)" : "") + ':' + QString::number(x.breite));
    return t.join(' ');
}

}  // namespace

class tst_Spalten : public QObject {
    Q_OBJECT
private slots:
    // Each part is number=width=position, or number=width with the position taken from the part's
    // order. In these rows, 3 is Dateiname, 4 Interpret, 5 Titel, 6 Album, 7 Jahr and 19 the user
    // column, and width 0 hides a column.
    void laden_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("bild");
        QTest::newRow("leer: Standard") << "" << "# Dateiname:1400 Interpret:1400 Titel:1400 Album:1400";
        QTest::newRow("0: Standard") << "0" << "# Dateiname:1400 Interpret:1400 Titel:1400 Album:1400";
        // Ein kürzerer Text bekommt die Standardbreiten ab seiner Länge; mit sechs
        // Teilen kommen nur noch verborgene Spalten dazu.
        QTest::newRow("zwei Teile werden ergänzt")
            << "3=2000=2,5=1000=1" << "# Titel:1000 Dateiname:2000 Interpret:1400 Album:1400";
        QTest::newRow("zwei Felder je Teil: Spaltenreihenfolge")
            << "1=0,2=0,3=0,4=0,5=900,6=0,7=500,8=0,9=0,10=0,11=0,12=0,13=0,14=0,15=0,16=0,17=0,18=0,19=0,20=0,21=0,"
               "22=0,23=0,24=0,25=0,26=0,27=0,28=0,29=0,30=0,31=0,32=0"
            << "# Titel:900 Jahr:500";
        // Both parts claim position 1 and the later one, Titel, is shown. The remaining parts hide
        // 6 and repeat 1.
        QTest::newRow("gleiche Position: der spätere gewinnt") << "4=1000=1,5=1000=1,6=0,1=0,1=0,1=0" << "# Titel:1000";
        // Numbers 0 and 33, the non-numeric "x" and the zero width on 4 are all dropped, leaving
        // only Titel from 5=800=5.
        QTest::newRow("unbrauchbare Teile") << "0=100=1,33=100=2,x=100=3,4=0=4,5=800=5,6=0,7=0" << "# Titel:800";
        // With every part hidden, the view gets no columns at all, not even the index column, and
        // geändert stays false.
        QTest::newRow("keine Spalte gezeigt: gar keine Spalte") << "1=0,2=0,3=0,4=0,5=0,6=0" << "";
        QTest::newRow("Nutzerspalte") << "19=1500=1,2=0,3=0,4=0,5=0,6=0" << "# Interpret - Titel(b):1500";
        // Breiter als jeder Bildschirm (32767 Pixel zu 15 Twips): die Standardbreite.
        QTest::newRow("so breit wie der breiteste Bildschirm")
            << "5=491505=1,1=0,2=0,3=0,4=0,6=0" << "# Titel:491505";
        QTest::newRow("breiter als jeder Bildschirm: Standardbreite")
            << "5=491506=1,7=99999999999=2,1=0,2=0,3=0,4=0,6=0" << "# Titel:1400 Jahr:1400";
    }
    void laden()
    {
        QFETCH(QString, layout);
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
        u.p.indexOptionen.Spaltenlayout = layout;
        SpaltenAnsicht a;
        bool geändert = false;
        SpaltenAnpassen(u.p, a, geändert);
        QTEST(Bild(a), "bild");
        // geändert is expected to be true exactly when the loaded view has any columns.
        QCOMPARE(geändert, !a.spalten.isEmpty());
    }

    // Breiter als der Bildschirm des Fensters: die Standardbreite und eine
    // Zeile im Protokoll; so breit wie er bleibt sie, ohne Zeile.
    void breiterAlsDerBildschirm_data()
    {
        QTest::addColumn<qint64>("bildschirm"); // Twips; 0: kein Fenster
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("bild");
        QTest::addColumn<QString>("protokoll"); // ohne die Zeit; leer: keine Zeile
        const QString zeile = "SpaltenAnpassen: Die Breite der Spalte '%1' (%2) liegt nicht zwischen 1 und %3; es "
                              "gilt der Standard 1400.";
        // The limit is inclusive: 28800 stays, while 28801 becomes 1400 and adds a log line naming
        // the column, the value and the limit. With 0, meaning no window, the limit is 491505, the
        // same as in laden, which passes no width.
        QTest::newRow("so breit wie der Bildschirm") << qint64(28800) << "5=28800=1,7=1=2,1=0,2=0,3=0,4=0,6=0"
                                                     << "# Titel:28800 Jahr:1" << "";
        QTest::newRow("breiter als der Bildschirm")
            << qint64(28800) << "5=28801=1,7=500=2,1=0,2=0,3=0,4=0,6=0" << "# Titel:1400 Jahr:500"
            << zeile.arg("Titel").arg(28801).arg(28800);
        QTest::newRow("ohne Fenster: breiter als jeder Bildschirm")
            << qint64(0) << "7=491506=1,1=0,2=0,3=0,4=0,5=0,6=0" << "# Jahr:1400"
            << zeile.arg("Jahr").arg(491506).arg(491505);
        QTest::newRow("ohne Fenster: so breit wie der breiteste")
            << qint64(0) << "7=491505=1,1=0,2=0,3=0,4=0,5=0,6=0" << "# Jahr:491505" << "";
    }
    void breiterAlsDerBildschirm()
    {
        QFETCH(qint64, bildschirm);
        QFETCH(QString, layout);
        QFETCH(QString, protokoll);
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
        u.p.protokoll.ProtokollStatus = 1;
        u.p.indexOptionen.Spaltenlayout = layout;
        SpaltenAnsicht a;
        bool geändert = false;
        SpaltenAnpassen(u.p, a, geändert, bildschirm);
        QTEST(Bild(a), "bild");
        // The line is expected in log.txt in the test directory. When no line is expected, the
        // file must not exist at all.
        QFile log(u.pfad("log.txt"));
        if (protokoll.isEmpty()) {
            QVERIFY(!log.exists());
        } else {
            QVERIFY(log.open(QIODevice::ReadOnly));
            // The line ends with a space, the environment's timestamp and CRLF.
            QCOMPARE(QString::fromUtf8(log.readAll()), protokoll + " 24.12.2003 10:00:00\r\n");
        }
    }

    void standardText()
    {
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        // The default gives 1 and 2 width 0 at position 0, shows 3 to 6 at 1400 in positions 1 to
        // 4, and hides 7 through 32 at position 4.
        SpaltenRücksetzen(u.p);
        QVERIFY(u.p.indexOptionen.Spaltenlayout.startsWith("1=0=0,2=0=0,3=1400=1,4=1400=2,5=1400=3,6=1400=4,7=0=4,"));
        QVERIFY(u.p.indexOptionen.Spaltenlayout.endsWith(",32=0=4"));
    }

    // Speichern und wieder Laden ergibt dieselben Spalten; mit allen 32 Spalten
    // geht keine verloren, und die Nutzerspalte mit dem Titel eines Feldes bleibt die Nutzerspalte.
    void hinUndZurueck_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("format");
        QString alle;
        // Builds "1=101,2=102,…,32=132", with every column shown in two-field form, so the view
        // must hold 33 columns including the index column.
        for (int n = 1; n <= 32; ++n)
            alle += QStringLiteral("%1%2=%3").arg(n > 1 ? "," : "").arg(n).arg(100 + n);
        QTest::newRow("alle 32 Spalten") << alle << "%Interpret% - %Titel%";
        // The user format "%Titel%" matches a field title, yet column 19 must still be marked as
        // the user column after the round trip.
        QTest::newRow("Nutzerspalte heißt wie ein Feld") << "5=1000=1,19=1200=2,4=900=3,6=0" << "%Titel%";
        QTest::newRow("vertauschte Reihenfolge") << "3=700=3,4=800=1,5=900=2,6=0" << "%Interpret%";
    }
    void hinUndZurueck()
    {
        QFETCH(QString, layout);
        QFETCH(QString, format);
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
        u.p.indexOptionen.Spaltenlayout = layout;
        u.p.indexOptionen.SpaltenNutzerformat = format;
        SpaltenAnsicht a;
        bool g = false;
        // Load, save and load again. The second view must match the first, and loading must not
        // rewrite the saved text.
        SpaltenAnpassen(u.p, a, g);
        SpaltenSpeichern(u.p, a);
        const QString gespeichert = u.p.indexOptionen.Spaltenlayout;
        SpaltenAnsicht b;
        SpaltenAnpassen(u.p, b, g);
        QCOMPARE(Bild(b), Bild(a));
        QCOMPARE(u.p.indexOptionen.Spaltenlayout, gespeichert);
        // Thirty-one commas means all 32 parts were given.
        if (layout.count(',') == 31)
            QCOMPARE(a.spalten.size(), 33);
    }

    void speichernMarktNurAenderungen()
    {
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
        SpaltenAnsicht a;
        bool g = false;
        SpaltenAnpassen(u.p, a, g);
        SpaltenSpeichern(u.p, a);
        // The flag is cleared after the first save so the second, identical save can be checked
        // for leaving it unset.
        u.p.index.IndexGeändert = false;
        SpaltenSpeichern(u.p, a);
        QVERIFY(!u.p.index.IndexGeändert);
        // Titel auf 1833,5 Twips gezogen: gerundet auf 1834.
        for (ErgebnisSpalte& s : a.spalten)
            if (s.titel == "Titel")
                s.breite = 1833.5;
        // A grid and a hidden title bar set SpaltenGitter to 1 and SpaltenLeiste to 0. Together
        // with the new width, they make the save mark the index as changed.
        a.gitter = true;
        a.titelSichtbar = false;
        SpaltenSpeichern(u.p, a);
        QVERIFY(u.p.index.IndexGeändert);
        // Titel keeps its default position 3, and its width is rounded to 1834.
        QVERIFY(u.p.indexOptionen.Spaltenlayout.contains(",5=1834=3,"));
        QCOMPARE(u.p.indexOptionen.SpaltenGitter, 1);
        QCOMPARE(u.p.indexOptionen.SpaltenLeiste, 0);
    }

    // Die Optionen wählen Spalten ab und neu: vorhandene behalten Breite und Platz,
    // neue kommen ans Ende, abgewählte fallen weg.
    void anpassenVorhandener()
    {
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
        SpaltenAnsicht a;
        bool g = false;
        SpaltenAnpassen(u.p, a, g);
        // Index 2 is Interpret, because the default view lists #, Dateiname, Interpret, Titel,
        // Album.
        a.spalten[2].breite = 3000;  // Interpret
        // This layout hides 1 to 3 and shows 4 to 7. Interpret keeps its 3000 instead of the
        // layout's 1400, Dateiname goes away, and Jahr, newly shown, is appended with the layout's
        // 600.
        u.p.indexOptionen.Spaltenlayout = "1=0,2=0,3=0,4=1400,5=1400,6=1400,7=600";
        SpaltenAnpassen(u.p, a, g);
        QVERIFY(g);
        QCOMPARE(Bild(a), QStringLiteral("# Interpret:3000 Titel:1400 Album:1400 Jahr:600"));
        // A second pass with the same layout finds nothing to change.
        SpaltenAnpassen(u.p, a, g);
        QVERIFY(!g);
    }

    void optionenSpaltenEinsetzen()
    {
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        u.p.indexOptionen.Spaltenlayout = "";
        QList<SpaltenWahl> liste{{"bleibt", true, 1}};
        // An empty layout returns false and leaves the list untouched.
        QVERIFY(!OptionenSpaltenEinsetzen(u.p, liste));
        QCOMPARE(liste.size(), 1);
        // The "x" part is skipped and the list is replaced, so "bleibt" is gone. Interpret is
        // checked at 1400, Titel with width 0 is unchecked, and Jahr, whose width is out of range,
        // is checked at the default 1400.
        u.p.indexOptionen.Spaltenlayout = "4=1400=1,5=0=0,x=1,7=99999999999=2";
        QVERIFY(OptionenSpaltenEinsetzen(u.p, liste));
        QCOMPARE(liste.size(), 3);
        QCOMPARE(liste[0].name, QStringLiteral("Interpret"));
        QVERIFY(liste[0].angehakt);
        QCOMPARE(liste[0].breite, 1400);
        QVERIFY(!liste[1].angehakt);
        // Breiter als jeder Bildschirm: die Standardbreite, angehakt wie zuvor.
        QCOMPARE(liste[2].name, QStringLiteral("Jahr"));
        QVERIFY(liste[2].angehakt);
        QCOMPARE(liste[2].breite, 1400);
    }
};

// QTEST_GUILESS_MAIN runs the tests without a display. The moc include serves the Q_OBJECT class
// declared here.
QTEST_GUILESS_MAIN(tst_Spalten)
#include "tst_Spalten.moc"
