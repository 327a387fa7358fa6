// Was das Abmelden dem Sitzungsverwalter des Desktops sagt: "gespeichert"
// nur, wenn der Index keine Änderung hält, die in keiner Datei steht; sonst
// mitten in einem Laden zuerst die Bitte um eine zweite Runde, und "nicht
// gespeichert" mit einer Zeile im Protokoll. Und dass, solange niemand
// gefragt werden darf, jede Meldung ins Protokoll geht.
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "support/Dateihilfen.h"
#include "support/SitzungsAttrappe.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QtTest>

Q_DECLARE_METATYPE(AbmeldeAntwort)

namespace {

QString Protokoll(Programm& p)
{
    return QString::fromUtf8(Lesen(p.schreibOrdner() + QStringLiteral("/log.txt")));
}

} // namespace

class tst_Abmelden : public QObject {
    Q_OBJECT

private slots:
    void antwort_data()
    {
        QTest::addColumn<bool>("beendet");     // die Schließfolge ging ganz durch
        QTest::addColumn<bool>("geändert");    // IndexGeändert
        QTest::addColumn<bool>("geladen");     // IndexGeladen
        QTest::addColumn<bool>("ladenLäuft");  // IndexWirdGeladen
        QTest::addColumn<bool>("zweiteRunde");
        QTest::addColumn<AbmeldeAntwort>("erwartet");
        QTest::addColumn<QString>("protokoll"); // was das Protokoll dazu sagt

        const auto G = AbmeldeAntwort::Gespeichert;
        const auto Z = AbmeldeAntwort::ZweiteRunde;
        const auto N = AbmeldeAntwort::NichtGespeichert;
        const QString nicht = QStringLiteral("nicht gespeichert gemeldet");
        QTest::newRow("nichts geändert") << false << false << true << false << false << G << QString();
        QTest::newRow("geändert, nichts geladen") << false << true << false << false << false << G << QString();
        // Der Benutzer ließ es auf die Frage ungespeichert: das Programm endete.
        QTest::newRow("beendet, ungespeichert") << true << true << true << false << false << G << QString();
        QTest::newRow("ungespeichert") << false << true << true << false << false << N << nicht;
        QTest::newRow("ungespeichert, zweite Runde") << false << true << true << false << true << N << nicht;
        QTest::newRow("Laden läuft") << false << true << true << true << false << Z
                                     << QStringLiteral("Ein Laden läuft noch");
        QTest::newRow("Laden läuft, zweite Runde") << false << true << true << true << true << N << nicht;
    }

    void antwort()
    {
        QFETCH(bool, beendet);
        QFETCH(bool, geändert);
        QFETCH(bool, geladen);
        QFETCH(bool, ladenLäuft);
        QFETCH(bool, zweiteRunde);
        QFETCH(AbmeldeAntwort, erwartet);
        QFETCH(QString, protokoll);
        TestUmgebung t;
        t.p.protokoll.ProtokollStatus = 1;
        t.p.index.IndexGeändert = geändert;
        t.p.index.IndexGeladen = geladen;
        t.p.index.IndexWirdGeladen = ladenLäuft;
        SitzungsAttrappe sitzung;
        const AbmeldeAntwort a = AbmeldenBeantworten(t.p, beendet, zweiteRunde);
        QCOMPARE(a, erwartet);
        AbmeldenMelden(sitzung, a);
        QCOMPARE(sitzung.zweiteRundeErbeten, erwartet == AbmeldeAntwort::ZweiteRunde);
        QCOMPARE(sitzung.nichtGespeichert, erwartet == AbmeldeAntwort::NichtGespeichert);
        const QString zeilen = Protokoll(t.p);
        if (protokoll.isEmpty())
            QVERIFY(!zeilen.contains(QStringLiteral("SystemEnde")));
        else
            QVERIFY2(zeilen.contains(QStringLiteral("SystemEnde: ")) && zeilen.contains(protokoll), qPrintable(zeilen));
    }

    // Solange es besteht, zeigt keine Meldung ein Fenster; sie steht im
    // Protokoll (auf einer Zeile) und gilt mit ihrem Standardknopf. Danach
    // wird wieder gefragt.
    void ohneBenutzer()
    {
        TestUmgebung t;
        t.p.protokoll.ProtokollStatus = 1;
        {
            const OhneBenutzer ohne(t.p);
            QCOMPARE(t.p.ui.Meldung(QStringLiteral("Trotzdem beenden?\nÄnderungen verwerfen?"), MeldungsSymbol::Frage,
                         MeldungsKnöpfe::JaNein, 2),
                Antwort::Nein);
        }
        QVERIFY(t.ui.meldungen.isEmpty());
        QVERIFY2(Protokoll(t.p).contains(QStringLiteral("Trotzdem beenden? Änderungen verwerfen?")), qPrintable(Protokoll(t.p)));
        t.ui.antworten = { Antwort::Ja };
        QCOMPARE(t.p.ui.Meldung(QStringLiteral("Speichern?"), MeldungsSymbol::Frage, MeldungsKnöpfe::JaNein, 2), Antwort::Ja);
        QCOMPARE(t.ui.meldungsTexte(), QStringList { QStringLiteral("Speichern?") });
    }
};

QTEST_MAIN(tst_Abmelden)
#include "tst_Abmelden.moc"
