// Die Felder, die nur im Index stehen: gemeinsame Werte mehrerer Einträge,
// die Prüfung der Eingaben und das Schreiben.
#include "common/IndexEintrag.h"
#include "fileops/IndexFelder.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QtTest>

namespace {

IndexEintrag& Eintrag(TestUmgebung& u, const QString& pfad, qint32 anzahl)
{
    // Every entry gets the same fields and medium "CD1"; only the count differs, so a multiple
    // selection differs in that field alone.
    IndexEintrag& x = ImIndex(u.p, pfad, QStringLiteral("CD1"));
    x.Datei_HinzugefügtAm = QStringLiteral("03.04.2002");
    x.Datei_AngefordertGespieltAm = QStringLiteral("05.06.2003 07:08:09");
    x.Datei_AngefordertAnzahl = anzahl;
    x.Datei_BenutzerDaten = QStringLiteral("Notiz");
    x.Datei_Qualität = 4;
    return x;
}

IndexFelderInhalt Gültig()
{
    // The six fields are, in this order: medium, added date, last-played time, play count, user
    // data and quality, matching the indexes used in pruefen_data.
    return {"CD1", "03.04.2002", "", "3", "Notiz", "4"};
}

}  // namespace

class tst_IndexFelder : public QObject {
    Q_OBJECT

private slots:
    void vorbereiten()
    {
        TestUmgebung u;
        Eintrag(u, "/m/a.mp3", 3);
        Eintrag(u, "/m/b.mp3", 5);
        IndexFelderInhalt inhalt;
        QString bearbeiten;
        // Mode 0 yields false, so there is nothing to edit.
        QVERIFY(!IndexFelderVorbereiten(u.p, 0, Feld<qint32>{1}, inhalt, bearbeiten));

        // In mode 1 the fields come from the first listed entry (2, count 5), and bearbeiten shows
        // its path.
        QVERIFY(IndexFelderVorbereiten(u.p, 1, Feld<qint32>{2, 1}, inhalt, bearbeiten));
        QCOMPARE(bearbeiten, QStringLiteral("/m/b.mp3"));
        QCOMPARE(inhalt, (IndexFelderInhalt{"CD1", "03.04.2002", "05.06.2003 07:08:09", "5", "Notiz", "4"}));

        // In mode 2 bearbeiten counts the files; a field whose values differ, here the count 3
        // versus 5, becomes VerschiedeneInhalte.
        QVERIFY(IndexFelderVorbereiten(u.p, 2, Feld<qint32>{1, 2}, inhalt, bearbeiten));
        QCOMPARE(bearbeiten, QStringLiteral("2 Dateien"));
        QCOMPARE(inhalt, (IndexFelderInhalt{"CD1", "03.04.2002", "05.06.2003 07:08:09", VerschiedeneInhalte,
                                            "Notiz", "4"}));
    }

    void pruefen_data()
    {
        QTest::addColumn<int>("zeile");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("meldung");
        const QString datum = "Bitte geben Sie ein gültiges Datum in das Feld '%1' ein.";
        const QString zahl = "Bitte geben Sie eine Zahl in das Feld '%1' ein.";
        const QString bereich = "Bitte geben Sie eine Zahl zwischen 0 und 10 in das Feld 'Qualität' ein.";
        // Row 0 (medium) accepts any text.
        QTest::newRow("alles gültig") << 0 << "beliebig" << "";
        QTest::newRow("leeres Hinzufüge-Datum") << 1 << "" << datum.arg("Hinzufüge-Datum");
        // The added date may carry a time, while an impossible date such as 31.02 is rejected.
        QTest::newRow("Hinzufüge-Datum mit Zeit") << 1 << "01.02.2003 10:00" << "";
        QTest::newRow("kein Datum") << 1 << "31.02.2003" << datum.arg("Hinzufüge-Datum");
        QTest::newRow("Hinzufüge-Datum verschieden") << 1 << VerschiedeneInhalte << "";
        // An empty last-played time is allowed, unlike an empty count.
        QTest::newRow("leeres Abspielen") << 2 << "" << "";
        QTest::newRow("Abspielen kein Datum") << 2 << "gestern" << datum.arg("Zeit des letzten Abspielens");
        QTest::newRow("Anzahl keine Zahl") << 3 << "drei" << zahl.arg("Abspiel-Anzahl");
        QTest::newRow("Anzahl leer") << 3 << "" << zahl.arg("Abspiel-Anzahl");
        // Quality is allowed from 0 to 10 inclusive; "10,5" is read as a number and fails the
        // range check, while "gut" fails as not being a number.
        QTest::newRow("Qualität 10") << 5 << "10" << "";
        QTest::newRow("Qualität 10,5") << 5 << "10,5" << bereich;
        QTest::newRow("Qualität -1") << 5 << "-1" << bereich;
        QTest::newRow("Qualität keine Zahl") << 5 << "gut" << zahl.arg("Qualität");
        QTest::newRow("Benutzer-Daten frei") << 4 << "" << "";
    }

    void pruefen()
    {
        QFETCH(int, zeile);
        QFETCH(QString, wert);
        QFETCH(QString, meldung);
        IndexFelderInhalt inhalt = Gültig();
        // Only one field is changed, so any message must come from it.
        inhalt[std::size_t(zeile)] = wert;
        QCOMPARE(IndexFelderPrüfen(inhalt), meldung);
    }

    // Unverändert zurückgeschrieben bleibt jeder Eintrag, wie er war; ein
    // verschiedenes Feld wird nicht geschrieben.
    void unveraendertZurueck()
    {
        TestUmgebung u;
        Eintrag(u, "/m/a.mp3", 3);
        Eintrag(u, "/m/b.mp3", 5);
        const Feld<IndexEintrag> vorher = u.p.index.IndexEintrag;
        IndexFelderInhalt inhalt;
        QString bearbeiten;
        QVERIFY(IndexFelderVorbereiten(u.p, 2, Feld<qint32>{1, 2}, inhalt, bearbeiten));
        QCOMPARE(IndexFelderPrüfen(inhalt), QString());
        // Writing back fields still marked VerschiedeneInhalte leaves each entry's own value in
        // place.
        IndexFelderSchreiben(u.p, Feld<qint32>{1, 2}, inhalt);
        QVERIFY(u.p.index.IndexEintrag == vorher);
        // The index is marked as changed even though no value changed.
        QVERIFY(u.p.index.IndexGeändert);
    }

    void schreiben()
    {
        TestUmgebung u;
        Eintrag(u, "/m/a.mp3", 3);
        Eintrag(u, "/m/b.mp3", 5);
        Eintrag(u, "/m/c.mp3", 9);
        // The added date is stored without its time, an empty last-played time clears the field,
        // and quality "7,9" becomes 7.
        IndexFelderInhalt inhalt{"", "01.02.2003 10:00", "", "12345678901", "neu", "7,9"};
        IndexFelderSchreiben(u.p, Feld<qint32>{1, 3}, inhalt);
        for (qint32 e : {1, 3}) {
            const IndexEintrag& x = u.p.index.IndexEintrag[e];
            QCOMPARE(QString(x.Datei_Wechselmedium), QString());
            QCOMPARE(QString(x.Datei_HinzugefügtAm), QStringLiteral("01.02.2003"));
            QCOMPARE(QString(x.Datei_AngefordertGespieltAm), QString());
            QCOMPARE(QString(x.Datei_BenutzerDaten), QStringLiteral("neu"));
            QCOMPARE(x.Datei_Qualität, qint16(7));
        }
        // Eine Anzahl jenseits von 32 Bit lässt das Feld, wie es war.
        QCOMPARE(u.p.index.IndexEintrag[1].Datei_AngefordertAnzahl, 3);
        QCOMPARE(u.p.index.IndexEintrag[3].Datei_AngefordertAnzahl, 9);
        // Entry 2 is not in the list and keeps its user data.
        QCOMPARE(QString(u.p.index.IndexEintrag[2].Datei_BenutzerDaten), QStringLiteral("Notiz"));

        // Only the last-played time and the count are given; every other field stays as it was.
        inhalt = {VerschiedeneInhalte, VerschiedeneInhalte, "2.3.2004 5:06", "8,7", VerschiedeneInhalte,
                  VerschiedeneInhalte};
        IndexFelderSchreiben(u.p, Feld<qint32>{2}, inhalt);
        // The short time "2.3.2004 5:06" is stored padded to two digits and with seconds:
        // "02.03.2004 05:06:00".
        QCOMPARE(QString(u.p.index.IndexEintrag[2].Datei_AngefordertGespieltAm), QStringLiteral("02.03.2004 05:06:00"));
        // A count of "8,7" is stored as 8, as quality "7,9" became 7.
        QCOMPARE(u.p.index.IndexEintrag[2].Datei_AngefordertAnzahl, 8);
        QCOMPARE(QString(u.p.index.IndexEintrag[2].Datei_HinzugefügtAm), QStringLiteral("03.04.2002"));
    }
};

QTEST_MAIN(tst_IndexFelder)
#include "tst_IndexFelder.moc"
