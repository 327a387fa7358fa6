// Suche, Vorschläge und Auswahllisten auf Indexen, die groß genug sind, um sich
// in Blöcke zu teilen: zufällige Indexe und Abfragen gegen eine schlichte
// Rechnung Eintrag für Eintrag in einem Thread (die Vorschläge ohne Vortest,
// jeder Eintrag voll geprüft). Treffer, Bereich, Vorschläge und Werte müssen
// genau gleich sein.
#include "SuchReferenz.h"
#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "search/AutoComplete.h"
#include "search/Feldvokabular.h"
#include "search/OhneFallSucher.h"
#include "search/SuchZustand.h"
#include "search/Suche.h"
#include "support/TestUmgebung.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <algorithm>

using namespace suchreferenz;

namespace {

QStringList EinfacheWerte(const Programm& p, const QString& feld1, const QString& feld2)
{
    QStringList werte;
    QSet<QString> gesehen;
    for (qint32 e = 1; e <= p.index.IndexAnzahl; ++e) {
        for (const QString& feld : {feld1, feld2}) {
            if (feld.isEmpty())
                continue;
            QString wert;
            int art = 0;
            if (!IndexFeldZurückgeben(p, e, feld, Anzeigeform, 0, wert, art) || wert.isEmpty())
                continue;
            if (wert.back() == QChar(0))
                wert.truncate(wert.indexOf(QChar(0)));
            if (!wert.isEmpty() && !gesehen.contains(wert.toCaseFolded())) {
                gesehen.insert(wert.toCaseFolded());
                werte << wert;
            }
        }
    }
    return werte;
}

}  // namespace

class tst_SucheBloecke : public QObject {
    Q_OBJECT
private slots:
    // Zwei zufällige Indexe, groß genug für mehrere Blöcke, je viele Abfragen;
    // die Hälfte beginnt mit schon gelöschten Schaltern.
    void sucheWieEinfacheRechnung_data()
    {
        QTest::addColumn<quint32>("saat");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("10000 Einträge") << 1u << 10000;
        QTest::newRow("6500 Einträge") << 2u << 6500;
    }
    void sucheWieEinfacheRechnung()
    {
        QFETCH(quint32, saat);
        QFETCH(int, anzahl);
        TestUmgebung u;
        Zufall z(saat);
        IndexFüllen(u.p, z, anzahl);
        constexpr int Läufe = 30;
        int ohneTreffer = 0, mitVorschlägen = 0;
        for (int lauf = 0; lauf < Läufe; ++lauf) {
            const QList<Kriterium> abfrage = ZufallsAbfrage(z);
            QList<qint16> anfang(anzahl, 1);
            if (lauf % 2 == 1)
                for (qint16& s : anfang)
                    s = z.chance(20) ? 0 : 1;
            const Ergebnis soll = EinfachSuchen(u.p, abfrage, anfang);
            const Ergebnis ist = Suchen(u.p, abfrage, anfang);
            const QByteArray was = Beschreibung(abfrage).toUtf8();
            QVERIFY2(ist.schalter == soll.schalter, was.constData());
            QVERIFY2(ist.erster == soll.erster && ist.letzter == soll.letzter, was.constData());
            QVERIFY2(ist.vorschläge == soll.vorschläge, was.constData());
            ohneTreffer += soll.erster == 0 ? 1 : 0;
            mitVorschlägen += soll.vorschläge.isEmpty() ? 0 : 1;
        }
        // Die Abfragen decken beide Wege ab: mit Treffern und ohne, mit Vorschlägen.
        QVERIFY(ohneTreffer > 0 && ohneTreffer < Läufe);
        QVERIFY(mitVorschlägen > 0);
    }

    // Die Auswahllisten: Werte in der Folge des ersten Auftretens, dann sortiert
    // ohne Rücksicht auf Groß- und Kleinschreibung, Gleiche in alter Folge.
    void werteWieEinfacheRechnung_data()
    {
        QTest::addColumn<QString>("feld1");
        QTest::addColumn<QString>("feld2");
        QTest::newRow("Titel") << "Titel" << "";
        QTest::newRow("Interpret und Album-ID3v2") << "Interpret" << "Album-ID3v2";
        QTest::newRow("Genre und Genre-ID3v2") << "Genre" << "Genre-ID3v2";
        QTest::newRow("Track-ID3v2 und Jahr") << "Track-ID3v2" << "Jahr";
        QTest::newRow("Pfad") << "Pfad" << "";
    }
    void werteWieEinfacheRechnung()
    {
        QFETCH(QString, feld1);
        QFETCH(QString, feld2);
        TestUmgebung u;
        Zufall z(3);
        IndexFüllen(u.p, z, 11000);
        const QStringList soll = EinfacheWerte(u.p, feld1, feld2);
        QStringList ist = AutoCompleteWerte(u.p, feld1, 1, feld2);
        QCOMPARE(ist, soll);
        const auto sortiert = [](QStringList l) {
            std::stable_sort(l.begin(), l.end(),
                             [](const QString& a, const QString& b) { return a.toCaseFolded() < b.toCaseFolded(); });
            return l;
        };
        AutoCompleteSortieren(ist);
        QCOMPARE(ist, sortiert(soll));
        // Gleiche ohne Rücksicht auf die Schreibung, über die Blöcke verstreut:
        // sie bleiben in ihrer alten Folge.
        QStringList gemischt = soll;
        for (const QString& w : soll)
            gemischt << (gemischt.size() % 3 == 0 ? w.toUpper() : w.toLower());
        QStringList gemischtSortiert = gemischt;
        AutoCompleteSortieren(gemischtSortiert);
        QCOMPARE(gemischtSortiert, sortiert(gemischt));
    }

    // Eine lange Liste mit vielen Gleichen in anderer Schreibung und gleichen
    // Anfängen: sortiert wie ein stabiles Sortieren nach gefalteten Texten.
    void sortierenWieStabilesSortieren()
    {
        Zufall z(4);
        QStringList werte;
        for (int i = 0; i < 30000; ++i) {
            const QString t = z.text(1, 5);
            werte << (z.chance(30) ? t.toUpper() : z.chance(30) ? t.toLower() : t);
            // Nullzeichen sind Zeichen: "ab" vor "ab\0" vor "ab\0x".
            if (z.chance(5))
                werte << t + QChar(0) << t + QChar(0) + QStringLiteral("x") << t.left(2);
        }
        QStringList soll = werte;
        std::stable_sort(soll.begin(), soll.end(),
                         [](const QString& a, const QString& b) { return a.toCaseFolded() < b.toCaseFolded(); });
        AutoCompleteSortieren(werte);
        QCOMPARE(werte, soll);
    }

    // Der Sucher ohne Rücksicht auf Groß- und Kleinschreibung gegen QString::contains.
    void ohneFallSucher_data()
    {
        QTest::addColumn<QString>("wort");
        QTest::addColumn<QString>("text");
        QTest::newRow("Umlaut groß gegen klein") << "MÜLLER" << "Jürgen müller";
        QTest::newRow("Kelvin-Zeichen passt zu k") << "kind" << QString("Lieder für das ") + QChar(0x212A) + "IND";
        QTest::newRow("langes s passt zu s") << "see" << QString("Am ") + QChar(0x17F) + "ee im Sommerwind";
        QTest::newRow("ß ist nicht ss") << "strasse" << "Straße";
        QTest::newRow("ganz am Ende, nach acht Zeichen") << "ende" << "0123456789abcdEnde";
        QTest::newRow("über das Ende hinaus") << "endet" << "0123456789abcdEnde";
        QTest::newRow("erstes Zeichen oft, Rest spät") << "aab" << "aaaaaaaaaaaaaaaaaaaaaaab";
        QTest::newRow("Text kürzer als Wort") << "langes" << "lang";
        QTest::newRow("leeres Wort") << "" << "x";
    }
    void ohneFallSucher()
    {
        QFETCH(QString, wort);
        QFETCH(QString, text);
        QCOMPARE(OhneFallSucher(wort).in(text), text.contains(wort, Qt::CaseInsensitive));
    }
};

QTEST_GUILESS_MAIN(tst_SucheBloecke)
#include "tst_SucheBloecke.moc"
