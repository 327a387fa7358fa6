// IndexText: Übernahme und Kopie, Teilen mit QString, Vergleich, Anhängen,
// Zähler über Threads, und dass gleiche Texte beim Laden einen Block teilen.
// Der Vorrat: Texte ohne eigene Allokation, die ihn überleben, nie einzeln
// freigegeben werden und ihr Stück erst mit dem letzten Text gehen lassen.
#include "common/Einstellungen.h"
#include "common/IndexText.h"
#include "common/IndexTextVorrat.h"
#include "index/IndexLaden.h"
#include "index/Indexdatei.h"
#include "support/Indexzeilen.h"
#include "support/TestUmgebung.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Four ways to build the source QString. The characters are always the same; only the storage
// behind them differs, and the zuweisen table uses that storage to decide whether IndexText must
// adopt the block or copy it.
enum class Quelle { GenauerBlock, BlockMitVorrat, Rohdaten, Ausschnitt };

// Ein QString mit text, auf die verlangte Art gebaut.
QString Bauen(Quelle art, const QString& text)
{
    // Every case returns a string equal to text, so the tests can compare content regardless of
    // the case and check only the data address for adoption.
    switch (art) {
    case Quelle::GenauerBlock:
        // Copies the view into a new QString that owns its own block and holds just the text; the
        // table expects IndexText to take over exactly this kind of block.
        return QStringView(text).toString();
    case Quelle::BlockMitVorrat: {
        QString s;
        // Reserving 50 units beyond the size leaves spare capacity behind the text, and the table
        // expects such a block to be copied rather than taken over.
        s.reserve(text.size() + 50);
        s += text;
        return s;
    }
    case Quelle::Rohdaten:
        // fromRawData wraps text's buffer without owning it, so there is no block to share. text
        // is the caller's fetched value, which outlives the returned string for the whole test.
        return QString::fromRawData(text.constData(), text.size());
    case Quelle::Ausschnitt: {
        // Ein Teil eines größeren Blocks: vorn und hinten liegen fremde Zeichen.
        QString s = QStringLiteral("vorn") + text + QStringLiteral("hinten");
        // Worked example: "vornSchäferhinten" has 17 units; removing 4 in front and chopping 6
        // behind leaves the 7 of "Schäfer", while the block still holds the neighbours on both
        // sides.
        s.remove(0, 4);
        s.chop(6);
        return s;
    }
    }
    // Only reached for a value outside the four enumerators.
    return {};
}

// The address of the first UTF-16 unit that the IndexText shows. The tests compare these addresses
// to tell a shared block from a copy.
const void* Daten(const IndexText& t)
{
    return t.ansicht().utf16();
}

} // namespace

// Registers Quelle so it can serve as a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(Quelle)

class tst_IndexText : public QObject {
    Q_OBJECT

private slots:
    void zuweisen_data()
    {
        QTest::addColumn<Quelle>("art");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("übernommen"); // derselbe Block, keine Kopie

        QTest::newRow("genauer Block wird übernommen") << Quelle::GenauerBlock << "Schäfer" << true;
        QTest::newRow("Block mit Vorrat wird kopiert") << Quelle::BlockMitVorrat << "Schäfer" << false;
        QTest::newRow("Rohdaten ohne Block werden kopiert") << Quelle::Rohdaten << "Schäfer" << false;
        QTest::newRow("Ausschnitt wird kopiert, ohne Nachbarn") << Quelle::Ausschnitt << "Schäfer" << false;
        // The embedded null is counted: the view spans all 3 units, and size() is expected to be 3
        // rather than stopping at the null.
        QTest::newRow("Nullzeichen im Text zählt mit")
            << Quelle::GenauerBlock << QStringView(u"a\0b", 3).toString() << true;
        // The escape is a surrogate pair, two UTF-16 units, followed by x, so size() is expected
        // to be 3.
        QTest::newRow("Ersatzzeichenpaar") << Quelle::BlockMitVorrat << QStringView(u"\U0001F3B5x").toString() << false;
        // Even a fresh, exactly sized empty string is not expected to share its data address with
        // the IndexText.
        QTest::newRow("leer") << Quelle::GenauerBlock << "" << false;
    }
    // Assigns the built QString, then checks content, size, emptiness and adoption, converts back
    // to a QString, and finally writes through every QString involved to prove that t never
    // changes.
    void zuweisen()
    {
        QFETCH(Quelle, art);
        QFETCH(QString, text);
        QFETCH(bool, übernommen);
        QString quelle = Bauen(art, text);
        IndexText t;
        t = quelle;

        QCOMPARE(t.ansicht(), QStringView(text));
        QCOMPARE(t.size(), text.size());
        QCOMPARE(t.isEmpty(), text.isEmpty());
        // Raw addresses are equal only when IndexText took over the QString's block instead of
        // copying it.
        QCOMPARE(Daten(t) == quelle.constData(), übernommen);

        // Zurück in einen QString: derselbe Block, mit Null dahinter.
        QString zurück = t;
        QCOMPARE(zurück, text);
        if (!text.isEmpty()) {
            // Converting back hands out the block the IndexText already holds, not a fresh copy.
            QCOMPARE(static_cast<const void*>(zurück.constData()), Daten(t));
            // Indexing at size() is only valid because the block is expected to carry a
            // terminating null, as QString blocks do. This checks that the null is still there
            // after adoption.
            QCOMPARE(zurück.utf16()[zurück.size()], u'\0');
        }

        // Wer den geteilten Block über einen QString ändert, ändert nur seine Kopie.
        quelle.fill(u'X');
        // Appending and writing through zurück must detach it from the block it shares with t.
        zurück.append(u'!');
        if (!zurück.isEmpty())
            zurück[0] = u'Y';
        // t is compared against text after all three writes, so none of them may have reached the
        // shared block.
        QCOMPARE(t.ansicht(), QStringView(text));
    }

    // A copy shares the block, clear() empties only its own object, a move empties its source, and
    // self-assignment keeps the text.
    void kopierenUndLeeren()
    {
        IndexText a = QStringView(u"Köhler").toString();
        IndexText b = a;
        QCOMPARE(Daten(b), Daten(a));
        a.clear();
        QVERIFY(a.isEmpty());
        // After clear() the conversion must give a null QString, not merely an empty one.
        QVERIFY(QString(a).isNull());
        QCOMPARE(b.ansicht(), QStringView(u"Köhler"));
        IndexText c = std::move(b);
        // The moved-from object is expected to be empty, not to keep a second hold on the block.
        QVERIFY(b.isEmpty());
        QCOMPARE(c.ansicht(), QStringView(u"Köhler"));
        // Self-assignment must leave the text intact.
        c = c;
        QCOMPARE(c.ansicht(), QStringView(u"Köhler"));
    }

    void vergleichen_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("gleich");
        QTest::newRow("gleicher Text, eigene Blöcke") << "Jürgen" << "Jürgen" << true;
        QTest::newRow("Groß/klein zählt") << "jürgen" << "Jürgen" << false;
        QTest::newRow("Präfix ist nicht gleich") << "Jürg" << "Jürgen" << false;
        // An empty string and a null QString compare equal.
        QTest::newRow("leer und null") << "" << QString() << true;
        QTest::newRow("leer und Text") << "" << "a" << false;
    }
    void vergleichen()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, gleich);
        // Both texts are built with spare capacity, so both are copies; equality can then only
        // come from comparing characters, never from equal addresses.
        const IndexText ta = Bauen(Quelle::BlockMitVorrat, a);
        const IndexText tb = Bauen(Quelle::BlockMitVorrat, b);
        QCOMPARE(ta == tb, gleich);
        QCOMPARE(ta != tb, !gleich);
        // Equality is checked in both argument orders and against QString and QStringView, so
        // every operator overload gives the same answer.
        QCOMPARE(ta == b, gleich);
        QCOMPARE(b == ta, gleich);
        QCOMPARE(ta == QStringView(b), gleich);
        QCOMPARE(ta != b, !gleich);
    }

    void anhaengen()
    {
        IndexText a;
        // Appending an empty view to an empty text must leave it empty.
        a += u"";
        QVERIFY(a.isEmpty());
        a += u"TXXX";
        // b shares a's block, so the append below must detach b and leave a unchanged.
        IndexText b = a;
        b += QStringView(u"\u00e4\u0000z", 3);
        QCOMPARE(a.ansicht(), QStringView(u"TXXX"));
        // Worked numbers: 4 units of "TXXX" plus the 3 appended units (ä, null, z) make 7, and the
        // inner null is kept.
        QCOMPARE(b.ansicht(), QStringView(u"TXXX\u00e4\u0000z", 7));
        // Unit 7 sits just past the 7 characters, where the terminating null must follow after an
        // append.
        QCOMPARE(QString(b).utf16()[7], u'\0');
    }

    // Die Suche liest Einträge auf mehreren Threads: Kopien und Umwandlungen
    // desselben Texts zählen gleichzeitig; der Block bleibt bis zur letzten.
    void zaehlerUeberThreads()
    {
        // The text has 24 UTF-16 units, the size each thread checks below.
        IndexText geteilt = QStringView(u"Morgenrot über der Küste").toString();
        std::vector<std::thread> threads;
        // Each thread writes only its own slot, so the counters need no synchronisation; they are
        // read only after join.
        std::vector<int> fehler(4, 0);
        for (std::size_t n = 0; n < fehler.size(); ++n) {
            threads.emplace_back([&geteilt, &fehler, n] {
                for (int i = 0; i < 20000; ++i) {
                    // Every iteration raises and lowers the shared reference count from four
                    // threads at once, 20000 rounds each.
                    const IndexText kopie = geteilt;
                    const QString text = kopie;
                    // A wrong size or a different address means the conversion copied the text or
                    // the block was lost.
                    if (text.size() != 24 || static_cast<const void*>(text.constData()) != Daten(geteilt))
                        ++fehler[n];
                }
            });
        }
        // The threads must be joined before fehler is read and before geteilt leaves the scope.
        for (std::thread& t : threads)
            t.join();
        QCOMPARE(fehler, std::vector<int>(4, 0));
        QCOMPARE(geteilt.ansicht(), QStringView(u"Morgenrot über der Küste"));
    }

    // Alben, Interpreten und Daten wiederholen sich: nach dem Laden hält jeder
    // dieser Texte einen Block, auch zwischen ID3v1- und ID3v2-Glied.
    void gleicheTexteTeilenBeimLaden()
    {
        TestUmgebung u;
        u.p.einstellungen.intEinstellungenStartBildschirm = 0;
        u.p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
        IndexOptionen optionen;
        EreignisZustand ereignisse;
        IndexDateiAnbindung a(optionen, ereignisse);
        // One header line and then two tag lines, each ending in CRLF. Both lines carry the same
        // strings in every field except the title, and several strings appear twice within a line.
        QByteArray inhalt = QStringView(IndexKopfzeile).toUtf8() + "\r\n";
        for (const QString& titel : { QStringLiteral("Regen"), QStringLiteral("Wüste") })
            inhalt += TagZeile("/musik/" + titel + ".mp3",
                               { { 2, "Fernweh" }, { 3, "Die Träume" }, { 6, titel }, { 9, "100" }, { 16, "01.02.2003" },
                                 { 17, "1" }, { 22, "Fernweh" }, { 27, "Die Träume" }, { 40, titel } })
                          .toUtf8()
                + "\r\n";
        // The two trailing false arguments are passed as the test's chosen options; the load must
        // succeed and give two entries.
        QVERIFY(DateiLaden(u.p, a, u.datei(QStringLiteral("i.kdx"), inhalt), false, false));
        QCOMPARE(u.p.index.IndexAnzahl, 2);
        // Entries are numbered from 1, so two loaded entries sit at indices 1 and 2.
        const IndexEintrag& x = u.p.index.IndexEintrag[1];
        const IndexEintrag& y = u.p.index.IndexEintrag[2];
        QCOMPARE(x.Tag_ID3v1_Album, QStringLiteral("Fernweh"));
        QCOMPARE(y.Tag_ID3v2_TPE1, QStringLiteral("Die Träume"));
        QCOMPARE(y.Tag_ID3v2_TIT2, QStringLiteral("Wüste"));
        // Equal album texts in two different entries point at one block.
        QCOMPARE(Daten(x.Tag_ID3v1_Album), Daten(y.Tag_ID3v1_Album));
        // The sharing also reaches across fields: the same text in a v1 field and a v2 field of
        // one entry has one block.
        QCOMPARE(Daten(x.Tag_ID3v2_TALB), Daten(x.Tag_ID3v1_Album));
        QCOMPARE(Daten(y.Tag_ID3v2_TPE1), Daten(x.Tag_ID3v1_Interpret));
        QCOMPARE(Daten(x.Datei_HinzugefügtAm), Daten(y.Datei_HinzugefügtAm));
        QCOMPARE(Daten(y.Tag_ID3v2_TIT2), Daten(y.Tag_ID3v1_Titel));
    }

    // Texte aus dem Vorrat sind Texte wie andere: sie teilen ihren Block mit
    // Kopien und QStrings, und wer einen ändert, ändert nur seine Kopie.
    void vorratTexteWieAndere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("kurz") << QStringLiteral("Käthe");
        QTest::newRow("Ersatzzeichen") << QStringLiteral("Titel \U0001D11E Ende");
        // 3 << 20 is 3,145,728 characters, enough to exceed one piece of the pool.
        QTest::newRow("größer als ein Stück") << QString(3 << 20, QLatin1Char('x'));
    }
    void vorratTexteWieAndere()
    {
        QFETCH(QString, text);
        IndexText t;
        QString s;
        {
            // The pool lives only inside this block; t and s must stay valid after its destructor
            // has run.
            IndexTextVorrat vorrat;
            // Vorher und nachher andere Blöcke im selben Stück.
            for (int i = 0; i < 1000; ++i)
                vorrat.text(QString::number(i));
            t = vorrat.text(text);
            s = vorrat.zeichenkette(text);
            // Empty input gives an empty IndexText and a null QString, not a pool allocation.
            QVERIFY(vorrat.text(u"").isEmpty());
            QVERIFY(vorrat.zeichenkette(u"").isNull());
        }
        // Der Vorrat ist fort, seine Texte bleiben.
        QCOMPARE(t, text);
        QCOMPARE(s, text);
        QCOMPARE(s.size(), text.size());
        const IndexText übernommen = s;
        // Turning the pool's QString into an IndexText takes over its block rather than copying
        // it.
        QCOMPARE(Daten(übernommen), static_cast<const void*>(s.constData()));
        QString geändert = t;
        // Writing through a QString converted from t must detach it from the pool block, so t
        // keeps the original text.
        geändert[0] = QLatin1Char('#');
        geändert += QStringLiteral("!");
        s.append(QLatin1Char('?'));
        QCOMPARE(t, text);
        QCOMPARE(übernommen, text);
        QCOMPARE(s, text + QLatin1Char('?'));
        QCOMPARE(geändert.size(), text.size() + 1);
    }

    // Ein Stück geht erst, wenn keiner seiner Texte mehr gehalten wird; bis
    // dahin bleibt es, auch über mehrere Aufräumen hinweg.
    void vorratGehtMitDemLetztenText()
    {
        // The first call clears whatever earlier tests left behind, so the second call's result is
        // a clean baseline.
        IndexTexteAufräumen();
        const std::size_t vorher = IndexTexteAufräumen();
        std::vector<IndexText> texte;
        QString pfad;
        {
            IndexTextVorrat vorrat;
            // 200000 texts fill more than one piece; the check below expects a count more than one
            // above the baseline.
            for (int i = 0; i < 200000; ++i)
                texte.push_back(vorrat.text(QStringLiteral("Text Nummer %1").arg(i)));
            pfad = vorrat.zeichenkette(u"/musik/lied.mp3");
        }
        const std::size_t mitTexten = IndexTexteAufräumen();
        QVERIFY(mitTexten > vorher + 1);
        // Keeping only the first 100 texts drops all others; pieces that now hold no text go, so
        // the count must fall.
        texte.resize(100);
        QVERIFY(IndexTexteAufräumen() < mitTexten);
        QCOMPARE(texte[99], QStringLiteral("Text Nummer 99"));
        texte.clear();
        // The path string still holds its piece, so the count stays above the baseline.
        QVERIFY(IndexTexteAufräumen() > vorher);
        QCOMPARE(pfad, QStringLiteral("/musik/lied.mp3"));
        pfad.clear();
        // Once the last text is gone, the count is back at the baseline.
        QCOMPARE(IndexTexteAufräumen(), vorher);
    }

    // Blöcke eines Vorrats werden auf mehreren Threads kopiert und aufgegeben,
    // während ein anderer aufräumt: keiner geht, solange ihn jemand hält.
    void vorratAufraeumenUeberThreads()
    {
        std::vector<IndexText> texte;
        {
            IndexTextVorrat vorrat;
            for (int i = 0; i < 5000; ++i)
                texte.push_back(vorrat.text(QStringLiteral("Interpret %1").arg(i)));
        }
        // Atomic, so the cleaning loop sees the store from the main thread and terminates.
        std::atomic<bool> fertig { false };
        std::thread aufräumen([&] {
            while (!fertig)
                IndexTexteAufräumen();
        });
        std::vector<std::thread> threads;
        std::vector<int> fehler(4, 0);
        for (std::size_t n = 0; n < fehler.size(); ++n) {
            threads.emplace_back([&texte, &fehler, n] {
                for (int runde = 0; runde < 20; ++runde) {
                    // Thread n takes every fourth index starting at n, so the four threads
                    // together cover all 5000 texts once per round.
                    for (std::size_t i = n; i < texte.size(); i += 4) {
                        // Each conversion raises and lowers a reference count while the other
                        // thread is cleaning at the same time.
                        const QString kopie = texte[i];
                        if (kopie != QStringLiteral("Interpret %1").arg(i))
                            ++fehler[n];
                    }
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        // Set only after the readers are joined, so cleaning runs during the entire reading phase.
        fertig = true;
        aufräumen.join();
        QCOMPARE(fehler, std::vector<int>(4, 0));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_IndexText)
#include "tst_IndexText.moc"
