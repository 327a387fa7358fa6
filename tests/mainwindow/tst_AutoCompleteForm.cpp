// Die Auswahllisten an Steuerelementen: füllen, Genre-Liste und Ergänzung im Suchfeld.
#include "../search/SuchIndex.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "mainwindow/AutoCompleteForm.h"
#include "search/SuchZustand.h"
#include "support/TestUmgebung.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

class tst_AutoCompleteForm : public QObject {
    Q_OBJECT

private slots:
    // Three artists, two of them starting with "que" in different case. The box already holds the
    // typed text "que", which the filling must not overwrite.
    void fuellenSortiertUndBehaeltText()
    {
        TestUmgebung u;
        LiedAnhängen(u.p, "/1", "Queensryche", "");
        LiedAnhängen(u.p, "/2", "queen", "");
        LiedAnhängen(u.p, "/3", "Abba", "");
        QComboBox box;
        box.setEditable(true);
        box.setEditText("que");
        QVERIFY(AutoCompleteFüllen(u.p, &box, "Interpret", 1, ""));
        // The expected order puts "Abba" before "queen", so the items are sorted without regard to
        // case.
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.itemText(0), QStringLiteral("Abba"));
        QCOMPARE(box.itemText(1), QStringLiteral("queen"));
        QCOMPARE(box.currentText(), QStringLiteral("que"));
        // The lock that keeps the search from reacting while the box is refilled is expected to be
        // released once filling ends.
        QVERIFY(!u.p.suche.SucheÄnderungGesperrt);
        // "(Standardsuche)": die Liste wird leer, der Text bleibt.
        QVERIFY(AutoCompleteFüllen(u.p, &box, "(Standardsuche)", 1, ""));
        QCOMPARE(box.count(), 0);
        QCOMPARE(box.currentText(), QStringLiteral("que"));
    }

    void genreListe_data()
    {
        QTest::addColumn<int>("v1");
        QTest::addColumn<int>("v2");
        QTest::addColumn<QStringList>("eintraege");
        // With both tag sources enabled, the "no genre" entry comes first, followed by each genre
        // in the order it first appears.
        QTest::newRow("beide Tags, ohne Genre vorn")
            << 1 << 1 << QStringList{"(Dateien ohne Genre)", "Rock", "pop"};
        // With neither source enabled, the list stays empty and not even the "no genre" entry is
        // added.
        QTest::newRow("keine Quelle: leer, auch ohne den Eintrag") << 0 << 0 << QStringList{};
    }
    void genreListe()
    {
        QFETCH(int, v1);
        QFETCH(int, v2);
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        // Entry 1 has both tags read and one genre in each. Entry 2 has only ID3v2 with "Pop",
        // which the filling treats as the same genre as entry 1's "pop".
        EintragAnhängen(u.p, "/1", [](IndexEintrag& e) {
            e.TAG_Gelesen[0] = 1;
            e.TAG_Gelesen[1] = 1;
            e.Tag_ID3v1_Genre = QString(QChar(17));  // Rock
            e.Tag_ID3v2_TCON = "(13)pop";
        });
        EintragAnhängen(u.p, "/2", [](IndexEintrag& e) {
            e.TAG_Gelesen[1] = 1;
            e.Tag_ID3v2_TCON = "Pop";
        });
        QComboBox box;
        QVERIFY(GenreListeFüllen(u.p, v1, v2, &box, -1));
        QStringList ist;
        for (int i = 0; i < box.count(); ++i)
            ist << box.itemText(i);
        // In der Reihenfolge des ersten Vorkommens, je Eintrag ID3v1 vor ID3v2;
        // "pop" kommt vor "Pop" im Index und bleibt die gezeigte Form.
        QTEST(ist, "eintraege");
    }

    void ergaenzen()
    {
        TestUmgebung u;
        // Both the setting and the runtime permission are switched on, because completion happens
        // only when both allow it.
        u.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 1;
        u.p.suche.AutoCompleteErlaubt = true;
        QComboBox box;
        box.setEditable(true);
        box.addItems({"Queen", "Queensryche"});
        // With no current item, the box holds only the edited text "que", and the cursor sits
        // after its three letters.
        box.setCurrentIndex(-1);
        box.setEditText("que");
        box.lineEdit()->setCursorPosition(3);
        QVERIFY(AutoCompleteAusführen(u.p, "que", &box));
        // "Queen" is the first item starting with "que". The box takes its text, marks the added
        // "en" as selected and leaves the cursor at 3, so the next key typed replaces the
        // suggestion.
        QCOMPARE(box.currentText(), QStringLiteral("Queen"));
        QCOMPARE(box.lineEdit()->selectedText(), QStringLiteral("en"));
        QCOMPARE(box.lineEdit()->cursorPosition(), 3);
        QVERIFY(!u.p.suche.SucheÄnderungGesperrt);
        // Nach Rücktaste wird die nächste Änderung nicht ergänzt.
        u.p.suche.AutoCompleteUnterdrücken = true;
        box.setEditText("qu");
        QVERIFY(AutoCompleteAusführen(u.p, "qu", &box));
        QCOMPARE(box.currentText(), QStringLiteral("qu"));
        // The suppression works for exactly one change: that call leaves the text "qu" as typed
        // and clears the flag.
        QVERIFY(!u.p.suche.AutoCompleteUnterdrücken);
    }
};

// QTEST_MAIN creates a full application, because the tests build real combo boxes.
QTEST_MAIN(tst_AutoCompleteForm)
#include "tst_AutoCompleteForm.moc"
