// Was die Dialoge von AutoTAG und "Felder kopieren..." ohne Fenster tun.
#include "common/Einstellungen.h"
#include "tageditor/AutoTagListen.h"
#include "tageditor/TagEditorFenster.h"

#include <QtTest>

class tst_AutoTagListen : public QObject {
    Q_OBJECT

private slots:
    // A duplicate format keeps both entries and selects the last one, 0-based index 2. Matching is
    // case-sensitive, so "A" does not select "a". `AutoTagLeer` 1 gives no entries, even though
    // the `Feld` holds one empty string.
    void formateFuellen_data()
    {
        QTest::addColumn<qint16>("leer");
        QTest::addColumn<QStringList>("formate");
        QTest::addColumn<QString>("aktuell");
        QTest::addColumn<int>("gewaehlt");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("gleiches zweimal: das letzte") << qint16(0) << QStringList { "a", "b", "a" } << "a" << 2 << 3;
        QTest::newRow("Groß und klein zählen") << qint16(0) << QStringList { "A" } << "a" << -1 << 1;
        QTest::newRow("leere Liste") << qint16(1) << QStringList { "" } << "" << -1 << 0;
    }
    void formateFuellen()
    {
        QFETCH(qint16, leer);
        QFETCH(QStringList, formate);
        QFETCH(QString, aktuell);
        EinstellungenZustand e;
        e.AutoTagLeer = leer;
        e.AutoTagFormate = Feld<QString>(formate.size());
        // The formats are stored 1-based in the `Feld`.
        for (qsizetype i = 0; i < formate.size(); ++i)
            e.AutoTagFormate[i + 1] = formate[i];
        e.strEinstellungenAutoTagAktuell = aktuell;
        const Listenwahl l = AutoTagFormateFüllen(e);
        QTEST(l.gewählt, "gewaehlt");
        QTEST(int(l.einträge.size()), "anzahl");
    }

    // Aus einer leeren Liste: erst ohne Wahl nichts gespeichert, dann
    // "%Automatik%" zweimal (einmal angehängt), gewählt und gespeichert.
    void automatikUndOk()
    {
        EinstellungenZustand e;
        e.AutoTagLeer = 1;
        e.strEinstellungenAutoTagAktuell = QStringLiteral("alt");
        Listenwahl l = AutoTagFormateFüllen(e);
        // With nothing selected, `AutoTagFormateÜbernehmen` refuses and leaves the current format
        // "alt" untouched.
        QVERIFY(!AutoTagFormateÜbernehmen(e, l, true, false));
        QCOMPARE(e.strEinstellungenAutoTagAktuell, QStringLiteral("alt"));
        QCOMPARE(AutomatikHinzufügen(l), QStringLiteral("Das Format '%Automatik%' wurde hinzugefügt.\nMit diesem "
                                                        "können Sie eine intelligente automatische Erkennung des "
                                                        "ID3-TAGs ohne ein spezifisches Format durchführen."));
        // The first add appends the entry but selects nothing.
        QCOMPARE(l.gewählt, -1);
        l.einträge[0] = QStringLiteral("%AUTOMATIK%");
        // Recognized regardless of case: the second add appends nothing and selects the existing
        // entry at index 0.
        QVERIFY(AutomatikHinzufügen(l).startsWith(QStringLiteral("Das Format '%Automatik%' besteht bereits")));
        QCOMPARE(l.einträge.size(), 1);
        QCOMPARE(l.gewählt, 0);
        // Now something is selected, so the list is stored as written, "%AUTOMATIK%" in uppercase.
        // The `true` and `false` passed here arrive as `FelderLöschen` 1 and
        // `UnterstrichEntfernen` 0.
        QVERIFY(AutoTagFormateÜbernehmen(e, l, true, false));
        QCOMPARE(e.AutoTagLeer, qint16(0));
        QCOMPARE(QStringList(e.AutoTagFormate.begin(), e.AutoTagFormate.end()), QStringList { "%AUTOMATIK%" });
        QCOMPARE(e.strEinstellungenAutoTagAktuell, QStringLiteral("%AUTOMATIK%"));
        QCOMPARE(e.intEinstellungenAutoTagFelderLöschen, qint16(1));
        QCOMPARE(e.intEinstellungenAutoTagUnterstrichEntfernen, qint16(0));
    }

    void ausschluesse()
    {
        EinstellungenZustand e;
        AusschlüsseÜbernehmen(e, { "Songs", "Pop" });
        QCOMPARE(e.AutoTagAusschlüsseLeer, qint16(0));
        QCOMPARE(AusschlüsseFüllen(e), (QStringList { "Songs", "Pop" }));
        // An empty list sets the empty flag, and filling then returns no words.
        AusschlüsseÜbernehmen(e, {});
        QCOMPARE(e.AutoTagAusschlüsseLeer, qint16(1));
        QVERIFY(AusschlüsseFüllen(e).isEmpty());
    }

    void feldVorschau()
    {
        TagEditorFenster f;
        f.txtTitel = QStringLiteral("Don't");
        f.txtv2Titel = QStringLiteral("zwei");
        f.cbov2Musikrichtung.text = QStringLiteral("Zwölfton");
        // Lines are joined with CR LF, and the apostrophe in "Don't" is not escaped. The empty v1
        // genre shows as ''.
        QCOMPARE(FeldVorschau(f, "Titel"), QStringLiteral("ID3v1: 'Don't'\r\nID3v2: 'zwei'"));
        QCOMPARE(FeldVorschau(f, "Genre"), QStringLiteral("ID3v1: ''\r\nID3v2: 'Zwölfton'"));
        // Field names are case-sensitive: "titel" is unknown and gives an empty string.
        QCOMPARE(FeldVorschau(f, "titel"), QString());
    }
};

QTEST_GUILESS_MAIN(tst_AutoTagListen)
#include "tst_AutoTagListen.moc"
