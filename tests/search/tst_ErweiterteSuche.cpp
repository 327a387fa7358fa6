// Die erweiterte Suche ohne Fenster: Kriterienzeilen, Operationscode, die
// Übergabe an das Suchfeld (auch nach dem Löschen aller Kriterien) und der
// Wertebaum mit seinen Werten, Feldern und Kriterien.
#include "SuchIndex.h"
#include "common/Einstellungen.h"
#include "search/ErweiterteSuche.h"
#include "search/SuchZustand.h"
#include "search/Suchfeld.h"
#include "support/TestUmgebung.h"

#include <QtTest>

namespace {

// Ein Suchfeld ohne Fenster, das festhält, was die Übergabe damit tut.
class TestSuchfeld final : public SuchfeldOberfläche {
public:
    QString Suchtext() override { return text; }
    void SuchtextSetzen(const QString& t) override { text = t; }
    // QStringList::value returns an empty string for an index out of range, and -1 stands for no
    // field chosen.
    QString Suchfeld() override { return index >= 0 ? SuchfeldNamen().value(index) : QString(); }
    int SuchfeldIndex() override { return index; }
    void SuchfeldWählen(int i) override { index = i; }
    // Returns -1 for a name that is not in SuchfeldNamen.
    int SuchfeldFinden(const QString& t) override { return int(SuchfeldNamen().indexOf(t)); }
    bool SuchfeldAktiv() override { return aktiv; }
    void SuchfelderAktivieren() override { aktiv = true; }
    void SuchfelderSperren() override { aktiv = false; }
    void WerteFüllen(const QString&, int) override {}
    void Ergänzen() override {}
    // The timer field keeps the last delay, and stopping sets it to 0. This lets a test tell
    // whether a delayed search is still pending.
    void TimerStarten(int ms) override { timer = ms; }
    void TimerStoppen() override { timer = 0; }
    void Sanduhr(bool) override {}
    void VorschlägeAnzeigen(const VorschlagsAnzeige&) override {}
    QString BuchstabenFeld() override { return QStringLiteral("Interpret"); }
    void EreignisseVerarbeiten() override {}
    // The start values differ from what the transfer sets, so every assertion proves a write
    // happened.
    QString text = QStringLiteral("alt");
    int index = 0;
    bool aktiv = true;
    int timer = 0;
};

// Entries 2 and 3 have Interprets that differ only in case, which the value tree must merge. Entry
// 3 has an album literally named Genre, and entry 5 has a backslash in its Interpret. Entry 6 has
// only an ID3v2 artist.
void Füllen(Programm& p)
{
    LiedAnhängen(p, QStringLiteral("/m/1.mp3"), QStringLiteral("Queen"), QStringLiteral("Innuendo"), QStringLiteral("Innuendo"));
    LiedAnhängen(p, QStringLiteral("/m/2.mp3"), QStringLiteral("ABBA"), QStringLiteral("SOS"), QStringLiteral("Arrival"));
    LiedAnhängen(p, QStringLiteral("/m/3.mp3"), QStringLiteral("abba"), QStringLiteral("Waterloo"), QStringLiteral("Genre"));
    LiedAnhängen(p, QStringLiteral("/m/4.mp3"), QStringLiteral("Ärzte"), QStringLiteral("Zu spät"), QStringLiteral("Debil"));
    LiedAnhängen(p, QStringLiteral("/m/5.mp3"), QStringLiteral("AC\\DC"), QStringLiteral("TNT"), QStringLiteral("T.N.T."));
    // Nur ID3v2: trägt nichts zu "Interpret" bei.
    EintragAnhängen(p, QStringLiteral("/m/6.mp3"), [](IndexEintrag& e) {
        e.TAG_Gelesen[1] = 1;
        e.Tag_ID3v2_TPE1 = QStringLiteral("Zappa");
    });
}

// Clears the stored criteria, then adds each (field, term, operation) triple in order.
// SuchkriteriumHinzufügen takes the term before the field, so the two are swapped here.
void Abfrage(Programm& p, const QList<std::array<QString, 3>>& kriterien)
{
    SuchZustand& s = p.suche;
    SuchkriterienLeeren(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen);
    for (const auto& [feld, begriff, op] : kriterien)
        SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, begriff, feld, op);
}

}  // namespace

// Exercises the extended search logic through TestSuchfeld and a test environment, with no dialog
// shown.
class tst_ErweiterteSuche : public QObject {
    Q_OBJECT

private slots:
    void zeilen()
    {
        TestUmgebung u;
        // An empty field name is shown as '(Standardsuche)', and an empty term as ''.
        Abfrage(u.p, {{"Interpret", "B", "002"}, {QString(), "", "000"}});
        QCOMPARE(KriteriumZeilen(u.p), (QStringList{"Suche nach 'B' im Feld 'Interpret'",
                                                    "Suche nach '' im Feld '(Standardsuche)'"}));
    }

    void operation_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("muss");
        QTest::addColumn<int>("undOder");
        QTest::addColumn<int>("wo");
        // Each of the three digits of the code is one choice, in the order muss, undOder, wo.
        // "114" maps to 1, 1, 4.
        QTest::newRow("Buchstabensuche") << "002" << 0 << 0 << 2;
        QTest::newRow("darf nicht, oder, gleich") << "114" << 1 << 1 << 4;
        QTest::newRow("alles erste") << "000" << 0 << 0 << 0;
    }

    void operation()
    {
        QFETCH(QString, code);
        QFETCH(int, muss);
        QFETCH(int, undOder);
        QFETCH(int, wo);
        QCOMPARE(WahlAusOperation(code), (std::array<int, 3>{muss, undOder, wo}));
        // Checks both directions, so code and choices must map to each other without loss.
        QCOMPARE(OperationAusWahl(muss, undOder, wo), code);
    }

    // Ein Kriterium: Feld und Text ins Suchfeld, bedienbar; mehrere: gesperrt,
    // "(Mehrere Abfragen)", und die Suche läuft sofort mit der Abfrage, wie sie ist.
    void uebergabe()
    {
        TestUmgebung u;
        Füllen(u.p);
        TestSuchfeld o;
        bool versteckt = false;
        Abfrage(u.p, {{"Album", "Arrival", "000"}});
        // The field starts disabled so the test can see that the transfer enables it again.
        o.aktiv = false;
        QVERIFY(ErweiterteSucheÜbernehmen(u.p, o, true, [&] { versteckt = true; }));
        QVERIFY(versteckt && o.aktiv);
        QCOMPARE(o.Suchfeld(), QStringLiteral("Album"));
        QCOMPARE(o.text, QStringLiteral("Arrival"));
        QCOMPARE(o.timer, 600);  // wie getippt: nach der Wartezeit

        // Two criteria: only entry 2 has both an Interpret matching "abba" and a title matching
        // "sos". So the immediate search ignores case and leaves entry 2 as both the first and the
        // last hit.
        Abfrage(u.p, {{"Interpret", "abba", "000"}, {"Titel", "sos", "000"}});
        // No hide callback is given here. Only the field state and the search result are checked.
        QVERIFY(ErweiterteSucheÜbernehmen(u.p, o, true, {}));
        QVERIFY(!o.aktiv);
        QCOMPARE(o.index, -1);
        QCOMPARE(o.text, QStringLiteral("(Mehrere Abfragen)"));
        QCOMPARE(u.p.suche.SuchkriterienAnzahl, 2);
        QCOMPARE(u.p.index.TrefferErster, 2);
        QCOMPARE(u.p.index.TrefferLetzter, 2);
    }

    // Unverändert leer: die Meldung, der Dialog bleibt. Nach dem Löschen aller
    // Kriterien: zurück wie mit "Löschen", der Dialog schließt.
    void leereAbfrage()
    {
        TestUmgebung u;
        Füllen(u.p);
        TestSuchfeld o;
        // The field is disabled and on index -1, as after a multi-query transfer, so resetting it
        // is visible.
        o.aktiv = false;
        o.index = -1;
        bool versteckt = false;
        // With the third argument false and no criteria, the call returns false and shows the
        // message. It must not call the hide callback.
        QVERIFY(!ErweiterteSucheÜbernehmen(u.p, o, false, [&] { versteckt = true; }));
        QCOMPARE(u.ui.meldungsTexte(), QStringList{"Bitte fügen Sie mindestens eine Such-Abfrage hinzu."});
        QVERIFY(!versteckt);
        QVERIFY(ErweiterteSucheÜbernehmen(u.p, o, true, [&] { versteckt = true; }));
        QVERIFY(versteckt && o.aktiv);
        QCOMPARE(o.index, 0);
        QCOMPARE(o.text, QString());
        // After the reset, every one of the six entries is a hit again.
        QCOMPARE(u.p.index.TrefferLetzter, 6);
    }

    void werte_data()
    {
        QTest::addColumn<QStringList>("pfad");
        QTest::addColumn<QStringList>("werte");
        // Gleich ohne Fall: die zuerst gefundene Form; Umlaute nach Z; kein Rückgriff auf ID3v2.
        QTest::newRow("Interpret") << QStringList{"Interpret"} << QStringList{"ABBA", "AC\\DC", "Queen", "Ärzte"};
        // Entries 2 and 3 both fall under abba, so their albums Arrival and Genre are listed
        // together, in sorted order.
        QTest::newRow("Album unter abba") << QStringList{"Interpret", "abba", "Album"} << QStringList{"Arrival", "Genre"};
        QTest::newRow("Titel unter AC\\DC") << QStringList{"Interpret", "AC\\DC", "Titel"} << QStringList{"TNT"};
        // A path that ends on a value rather than a field yields no values.
        QTest::newRow("Wert statt Feld") << QStringList{"Interpret", "abba"} << QStringList{};
        // Only entry 6 carries an ID3v2 artist, so it is the only value listed.
        QTest::newRow("Interpret-ID3v2") << QStringList{"Interpret-ID3v2"} << QStringList{"Zappa"};
    }

    void werte()
    {
        QFETCH(QStringList, pfad);
        QFETCH(QStringList, werte);
        TestUmgebung u;
        Füllen(u.p);
        QCOMPARE(SuchbaumWerte(u.p, pfad), werte);
    }

    // With no entries, the tree has no values for a field.
    void werteLeererIndex()
    {
        TestUmgebung u;
        QVERIFY(SuchbaumWerte(u.p, {QStringLiteral("Interpret")}).isEmpty());
    }

    // This runs on an empty index. It counts the fields offered below a value path, minus the
    // fields the path already uses. Below Interpret=abba, 9 remain. After adding Album=Genre,
    // Album and Genre are both missing, which leaves 7.
    void felderUnter()
    {
        TestUmgebung u;
        const QStringList neun = SuchbaumFelderUnter(u.p, {QStringLiteral("Interpret"), QStringLiteral("abba")});
        QCOMPARE(neun.size(), 9);
        QVERIFY(!neun.contains(QStringLiteral("Interpret")));
        // Ein Album namens "Genre" verdrängt das Feld "Genre".
        const QStringList acht = SuchbaumFelderUnter(
            u.p, {QStringLiteral("Interpret"), QStringLiteral("abba"), QStringLiteral("Album"), QStringLiteral("Genre")});
        QCOMPARE(acht.size(), 7);
        QVERIFY(!acht.contains(QStringLiteral("Genre")));
    }

    void kriterien()
    {
        using Paar = std::array<QString, 2>;
        // The path alternates field and value and is read in pairs. A trailing field without a
        // value is dropped, so a lone field gives no criteria.
        QCOMPARE(SuchbaumKriterien({"Interpret", "AC\\DC", "Album", "T.N.T."}),
                 (QList<Paar>{{"Interpret", "AC\\DC"}, {"Album", "T.N.T."}}));
        QCOMPARE(SuchbaumKriterien({"Interpret", "abba", "Album"}), (QList<Paar>{{"Interpret", "abba"}}));
        QVERIFY(SuchbaumKriterien({"Interpret"}).isEmpty());
    }
};

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(tst_ErweiterteSuche)
#include "tst_ErweiterteSuche.moc"
