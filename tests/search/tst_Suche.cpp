// Suchkriterien, die Suchmaschine mit jedem Operationscode und Trefferbereich,
// WortEnthalten, Vorschläge ähnlicher Wörter und die Werte für Auswahllisten.
#include "SuchIndex.h"
#include "common/Einstellungen.h"
#include "search/AutoComplete.h"
#include "search/SuchZustand.h"
#include "search/Suche.h"
#include "support/TestUmgebung.h"

#include <QtTest>

namespace {

// One search criterion as a test row: field name, search text and three-character operation code.
// Lauf passes them through SuchkriteriumHinzufügen, so an empty field becomes the default search,
// as kriterienListen shows.
struct Kriterium {
    // The rows below expect the following from op: a first character of 1 turns "must occur" into
    // "must not occur", a second character of 1 makes one word enough, and the third character
    // picks the match: 0 contains, 1 whole word, 2 begins with, 3 ends with, 4 equals.
    QString feld, text, op;
};

// Baut einen Index aus Titeln (Feld "Titel") bzw. Interpreten und lässt die Abfrage laufen.
struct Lauf {
    // Test environment; its member p holds the whole program state that the search functions read
    // and write.
    TestUmgebung u;
    // Return value of IndexSucheDurchführen; every table row expects true.
    bool ok = false;
    // Entry numbers, counted from 1, whose IndexTreffer value is positive after the search.
    QList<int> treffer;

    // Entries get the paths /m/1.mp3, /m/2.mp3 and so on in list order. vorschlagen is handed to
    // the search as its last argument, and the suggestion tests pass 1.
    Lauf(const QStringList& interpreten, const QStringList& titel, const QList<Kriterium>& abfrage, int vorschlagen = 0)
    {
        KonstantenInitialisieren(u.p.konstanten);
        // Runs to the longer list. value(i) yields an empty string past the end, so five artists
        // with no titles give five entries with empty titles.
        for (qsizetype i = 0; i < std::max(interpreten.size(), titel.size()); ++i)
            LiedAnhängen(u.p, QStringLiteral("/m/%1.mp3").arg(i + 1), interpreten.value(i), titel.value(i));
        // Sets up the hit flags that IndexSucheDurchführen then narrows in place; every test here
        // that searches calls it first.
        TrefferVorbereiten(u.p);
        SuchZustand& s = u.p.suche;
        // Resets count and arrays so criteria from an earlier run cannot remain; kriterienListen
        // shows the count drops to 0.
        SuchkriterienLeeren(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen);
        for (const Kriterium& k : abfrage)
            SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, k.text,
                                    k.feld, k.op);
        IndexZustand& x = u.p.index;
        // The hit array and the first and last hit are passed by reference and written by the
        // search.
        ok = IndexSucheDurchführen(u.p, s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen,
                                   x.IndexTreffer, x.TrefferErster, x.TrefferLetzter, vorschlagen);
        // Entries are numbered from 1 to IndexAnzahl, so the loop starts at 1.
        for (qint32 e = 1; e <= x.IndexAnzahl; ++e)
            if (x.IndexTreffer[e] > 0)
                treffer << e;
    }
};

}  // namespace

// QTest columns need a registered metatype, so addColumn<QList<Kriterium>> and QFETCH would not
// compile without this.
Q_DECLARE_METATYPE(QList<Kriterium>)

class tst_Suche : public QObject {
    Q_OBJECT
private slots:
    // Each row gives artists, titles, query, the expected hit numbers, and the first and last hit
    // number.
    void operationen_data()
    {
        QTest::addColumn<QStringList>("interpreten");
        QTest::addColumn<QStringList>("titel");
        QTest::addColumn<QList<Kriterium>>("abfrage");
        QTest::addColumn<QList<int>>("treffer");
        QTest::addColumn<int>("erster");
        QTest::addColumn<int>("letzter");

        // Entries 1 to 5; entry 5 has an empty artist. Only entry 1 contains both words, entries 1
        // to 3 contain at least one, and 4 and 5 contain neither.
        const QStringList floyd{"Pink Floyd", "Floyd Cramer", "Pink", "Queen", ""};
        QTest::newRow("000: alle Wörter müssen vorkommen")
            << floyd << QStringList() << QList<Kriterium>{{"Interpret", "pink floyd", "000"}} << QList<int>{1} << 1 << 1;
        QTest::newRow("100: keines der Wörter darf vorkommen")
            << floyd << QStringList() << QList<Kriterium>{{"Interpret", "pink floyd", "100"}} << QList<int>{4, 5} << 4 << 5;
        QTest::newRow("010 ODER: eines der Wörter genügt")
            << floyd << QStringList() << QList<Kriterium>{{"Interpret", "pink floyd", "010"}} << QList<int>{1, 2, 3} << 1 << 3;
        QTest::newRow("110 ODER verneint: keines darf vorkommen")
            << floyd << QStringList() << QList<Kriterium>{{"Interpret", "pink floyd", "110"}} << QList<int>{4, 5} << 4 << 5;
        const QStringList liebe{"", "", "", "", ""};
        // "Glove" and "Lovely" hold love only as part of a longer word, while the hyphen in
        // "Love-Song" separates it. The range 1..4 is the first and last hit, not a run of hits.
        QTest::newRow("001: ganzes Wort")
            << QStringList() << QStringList{"Love Me Do", "Lovely Day", "Glove", "Love-Song", "Tinte in Blau"}
            << QList<Kriterium>{{"Titel", "love", "001"}} << QList<int>{1, 4} << 1 << 4;
        // In "Tinte in Blau" the first occurrence of "in" is inside "Tinte". The search must go on
        // to the free-standing one, while "Tinte" alone has no whole word.
        QTest::newRow("001: ein späteres Vorkommen als ganzes Wort zählt")
            << QStringList() << QStringList{"Tinte in Blau", "Tinte"} << QList<Kriterium>{{"Titel", "in", "001"}}
            << QList<int>{1} << 1 << 1;
        // "Breathe" contains "the", but not at its start.
        QTest::newRow("002: beginnt mit")
            << QStringList() << QStringList{"Breathe", "The Wall"} << QList<Kriterium>{{"Titel", "the", "002"}}
            << QList<int>{2} << 2 << 2;
        // "Wallflower" starts with "wall" but does not end with it.
        QTest::newRow("003: endet mit")
            << QStringList() << QStringList{"The Wall", "Wallflower"} << QList<Kriterium>{{"Titel", "wall", "003"}}
            << QList<int>{1} << 1 << 1;
        // Equality ignores case but covers the whole value, so the "(Live)" suffix excludes entry
        // 1.
        QTest::newRow("004: gleich")
            << QStringList() << QStringList{"The Wall (Live)", "the WALL"} << QList<Kriterium>{{"Titel", "the wall", "004"}}
            << QList<int>{2} << 2 << 2;
        // The second criterion alone would keep entries 1 to 4, yet once the first one removes
        // everything, nothing returns. With no hits the range is 0..0.
        QTest::newRow("erstes Kriterium ohne Treffer: Bereich 0..0")
            << floyd << QStringList() << QList<Kriterium>{{"Interpret", "abba", "000"}, {"Interpret", "", "100"}}
            << QList<int>{} << 0 << 0;
        // "pink" matches entries 1 and 3, and title "c" belongs only to entry 3.
        QTest::newRow("zwei Kriterien, UND")
            << floyd << QStringList{"a", "b", "c", "d", "e"}
            << QList<Kriterium>{{"Interpret", "pink", "000"}, {"Titel", "c", "000"}} << QList<int>{3} << 3 << 3;
        // Titles x are at 1, 3, 4 and 5, but the OR criterion only filters what the first
        // criterion left (1 and 3) and adds nothing.
        QTest::newRow("Zeichen 2 = 1 nach einem einengenden Kriterium wie 0")
            << floyd << QStringList{"x", "y", "x", "x", "x"}
            << QList<Kriterium>{{"Interpret", "pink", "000"}, {"Titel", "x", "010"}} << QList<int>{1, 3} << 1 << 3;
        // An empty text with "must not occur" drops only entry 2, whose artist is empty.
        QTest::newRow("leerer Text auf einem Feld behält die nicht leeren")
            << QStringList{"a", "", "b"} << QStringList() << QList<Kriterium>{{"Interpret", "", "100"}}
            << QList<int>{1, 3} << 1 << 3;
        // Even entry 2, whose artist is empty, is not equal to an empty search text.
        QTest::newRow("leerer Text mit 004 löscht alle")
            << QStringList{"a", "", "b"} << QStringList() << QList<Kriterium>{{"Interpret", "", "004"}}
            << QList<int>{} << 0 << 0;
        // With no criteria, every entry stays a hit and the range spans the index.
        QTest::newRow("keine Abfrage: alle sind Treffer")
            << QStringList{"a", "b"} << QStringList() << QList<Kriterium>{} << QList<int>{1, 2} << 1 << 2;
        // The default search looks into the path. "/M/2" finds /m/2.mp3, so case is ignored there.
        QTest::newRow("Standardsuche findet im Pfad")
            << QStringList{"a", "b"} << QStringList() << QList<Kriterium>{{"", "/M/2", "000"}} << QList<int>{2} << 2 << 2;
        // "Queensryche" holds "queen" only as part of a longer word.
        QTest::newRow("Standardsuche mit ganzem Wort")
            << QStringList{"Queen", "Queensryche"} << QStringList() << QList<Kriterium>{{"", "queen", "001"}}
            << QList<int>{1} << 1 << 1;
        // A field name not found in the entries removes nothing, even with negation.
        QTest::newRow("fremdes Feld mit muss nicht: alle bleiben")
            << QStringList{"a", "b"} << QStringList() << QList<Kriterium>{{"Artist", "a", "100"}} << QList<int>{1, 2} << 1 << 2;
        // The two spaces leave an empty word between the two words, and the result matches the
        // single-space row.
        QTest::newRow("doppelte Leerzeichen: leeres Wort passt immer")
            << floyd << QStringList() << QList<Kriterium>{{"Interpret", "pink  floyd", "000"}} << QList<int>{1} << 1 << 1;
    }

    // Builds the index from the row, runs the query and compares hits and range.
    void operationen()
    {
        QFETCH(QStringList, interpreten);
        QFETCH(QStringList, titel);
        QFETCH(QList<Kriterium>, abfrage);
        Lauf l(interpreten, titel, abfrage);
        QVERIFY(l.ok);
        QTEST(l.treffer, "treffer");
        QTEST(int(l.u.p.index.TrefferErster), "erster");
        QTEST(int(l.u.p.index.TrefferLetzter), "letzter");
    }

    // An empty index gives the range 1..0, unlike the 0..0 of a search that found nothing, and no
    // suggestions even when they are requested.
    void leererIndex()
    {
        Lauf l({}, {}, {{"Interpret", "x", "000"}}, 1);
        QVERIFY(l.ok);
        QCOMPARE(l.u.p.index.TrefferErster, 1);
        QCOMPARE(l.u.p.index.TrefferLetzter, 0);
        QCOMPARE(l.u.p.suche.SuchvorschlägeAnzahl, 0);
    }

    // The hit array holds one element while the index has two entries; the search must report
    // failure.
    void schalterKuerzerAlsIndexScheitert()
    {
        TestUmgebung u;
        LiedAnhängen(u.p, "/a.mp3", "a", "b");
        LiedAnhängen(u.p, "/b.mp3", "a", "b");
        Feld<qint16> schalter{1};
        qint32 erster = -1, letzter = 2;
        QVERIFY(!IndexSucheDurchführen(u.p, 0, {QString()}, {QString()}, {QString()}, schalter, erster, letzter, 0));
    }

    // The stop hook must run exactly once per search, even with no criteria and an empty index.
    void sucheHaeltDenZeitgeberAn()
    {
        TestUmgebung u;
        int angehalten = 0;
        // Replaces the stop hook with a counter so the call can be observed.
        u.p.suche.SuchTimerStoppen = [&] { ++angehalten; };
        TrefferVorbereiten(u.p);
        IndexZustand& x = u.p.index;
        IndexSucheDurchführen(u.p, 0, {QString()}, {QString()}, {QString()}, x.IndexTreffer, x.TrefferErster,
                              x.TrefferLetzter, 0);
        QCOMPARE(angehalten, 1);
    }

    // Each row gives artists, a search text and the expected suggestions in order.
    void vorschlaege_data()
    {
        QTest::addColumn<QStringList>("interpreten");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QStringList>("vorschlaege");
        // The suggestion is the single word "Beatles", not the whole value "The Beatles".
        QTest::newRow("beatle -> Beatles") << QStringList{"The Beatles"} << "beatle" << QStringList{"Beatles"};
        // Values that differ only in case are suggested once, in the spelling of the first entry.
        QTest::newRow("doppelte nur einmal, erste Form")
            << QStringList{"Beatles", "BEATLES", "Madonna"} << "beatle" << QStringList{"Beatles"};
        // Only Madonna is close enough to "madona"; Metallica yields nothing.
        QTest::newRow("mehrere Einträge, Reihenfolge des Index")
            << QStringList{"Madonna", "Metallica"} << "madona" << QStringList{"Madonna"};
        // An equal value is a hit, and a search with hits collects no suggestions.
        QTest::newRow("Treffer: keine Vorschläge") << QStringList{"Beatles"} << "beatles" << QStringList{};
    }
    // Suggestions are stored from index 1 to SuchvorschlägeAnzahl.
    void vorschlaege()
    {
        QFETCH(QStringList, interpreten);
        QFETCH(QString, suche);
        // "004": nur ein gleicher Wert ist ein Treffer, alles andere bleibt für die Vorschläge.
        Lauf l(interpreten, {}, {{"Interpret", suche, "004"}}, 1);
        QVERIFY(l.ok);
        QStringList ist;
        for (qint32 i = 1; i <= l.u.p.suche.SuchvorschlägeAnzahl; ++i)
            ist << l.u.p.suche.Suchvorschläge[i];
        QTEST(ist, "vorschlaege");
    }

    // Die Standardsuche prüft ihre Teile vorab einzeln; die Vorschläge bleiben
    // die des verbundenen Texts.
    void vorschlaegeStandardsuche_data()
    {
        // Artist, title and path of the one tested entry, then the search text and the expected
        // suggestions.
        QTest::addColumn<QString>("interpret");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QStringList>("vorschlaege");
        // The word is found inside the path between " - " separators.
        QTest::newRow("Wort im Pfad") << "" << "" << "/m/x - Madonna - y.mp3" << "madona" << QStringList{"Madonna"};
        // Artist and title are joined, so "Simon" at the end of one and "and" at the start of the
        // other form a near-match with one inserted space.
        QTest::newRow("Beinahe-Treffer über zwei Teile")
            << "Ein langer Name: Simon" << "and Garfunkel" << "/m/1.mp3" << "simonand" << QStringList{"Simon and"};
        // Matching "beatles" would run past the end of "/m/beatl", so there is no suggestion.
        QTest::newRow("Beinahe-Treffer über das Ende") << "" << "" << "/m/beatl" << "beatles" << QStringList{};
        // Nur Leerzeichen fallen am Rand weg: der Tabulator bleibt Teil des Worts,
        // und mit ihm unterscheidet es sich in zwei Zeichen.
        QTest::newRow("Tabulator vor dem ersten Wort")
            << "\tKadonnas" << "" << "/x/1.ogg" << "madonnas" << QStringList{};
        QTest::newRow("Tabulator nach dem letzten Wort")
            << "" << "" << "/x/1 Kadonnas\t" << "madonnas" << QStringList{};
        // The leading space is trimmed, leaving "Kadonnas", which differs from "madonnas" in one
        // character.
        QTest::newRow("Leerzeichen vor dem ersten Wort")
            << " Kadonnas" << "" << "/x/1.ogg" << "madonnas" << QStringList{"Kadonnas"};
        // A near-match whose first character lies above 255 is still found, and the suggestion
        // keeps the value's own spelling of that character.
        QTest::newRow("Zeichen ab 256 am Anfang eines Beinahe-Treffers")
            << QString("Ein langer Name mit x") + QChar(0x3A9) + "megax" << "" << "/m/1.mp3"
            << QString(QChar(0x3C9)) + "mega" << QStringList{QString(QChar(0x3A9)) + "mega"};
        // No word of artist, title or path is close to "madona".
        QTest::newRow("nichts Ähnliches") << "Queen" << "Innuendo" << "/m/1.mp3" << "madona" << QStringList{};
    }
    // Collects suggestions directly, then checks that a full search without hits yields the same
    // list.
    void vorschlaegeStandardsuche()
    {
        QFETCH(QString, interpret);
        QFETCH(QString, titel);
        QFETCH(QString, pfad);
        QFETCH(QString, suche);
        TestUmgebung u;
        // Occupies entry 1, so the tested entry is number 2, which the loop below removes from the
        // hits.
        LiedAnhängen(u.p, "/x/leer.ogg", "Queen", "");
        LiedAnhängen(u.p, pfad, interpret, titel);
        // Gathers suggestions for field and text without running a search or touching the hit
        // array.
        SuchvorschlägeSammeln(u.p, "(Standardsuche)", suche);
        QStringList ist;
        for (qint32 i = 1; i <= u.p.suche.SuchvorschlägeAnzahl; ++i)
            ist << u.p.suche.Suchvorschläge[i];
        QTEST(ist, "vorschlaege");

        // Die Suche ohne Treffer macht den Vortest in ihrem eigenen Durchgang:
        // dieselben Vorschläge, auch wenn ein Eintrag schon vorher ausschied.
        for (const bool ersterAus : {false, true}) {
            TrefferVorbereiten(u.p);
            IndexZustand& x = u.p.index;
            if (ersterAus)
                x.IndexTreffer[2] = 0;
            SuchZustand& s = u.p.suche;
            SuchkriterienLeeren(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen);
            SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, suche,
                                    "(Standardsuche)", "000");
            QVERIFY(IndexSucheDurchführen(u.p, s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe,
                                          s.SuchOperationen, x.IndexTreffer, x.TrefferErster, x.TrefferLetzter, 1));
            // With TrefferErster nonzero the search found a hit, and then the suggestion list must
            // stay empty.
            if (x.TrefferErster != 0) {  // ein Treffer: keine Vorschläge
                QCOMPARE(s.SuchvorschlägeAnzahl, 0);
                continue;
            }
            QStringList ausSuche;
            for (qint32 i = 1; i <= s.SuchvorschlägeAnzahl; ++i)
                ausSuche << s.Suchvorschläge[i];
            QCOMPARE(ausSuche, ist);
        }
    }

    // Mehr als 32767 Vorschläge sind kein Fehler.
    static QChar OhneFall(int i)
    {
        // Schriftzeichen ohne Groß- und Kleinschreibung: jedes ist ein eigener Vorschlag.
        if (i < 6592)
            return QChar(char16_t(0x3400 + i));
        // Indices 6592 to 27583 continue from 0x4E00 in a second range.
        if (i < 6592 + 20992)
            return QChar(char16_t(0x4E00 + i - 6592));
        // The rest start at 0xAC00. For the last value used, i = 32999, this is 32999 − 27584 =
        // 5415 characters past it.
        return QChar(char16_t(0xAC00 + i - 6592 - 20992));
    }
    // Suggestion counts must not be limited to 16 bits.
    void vieleVorschlaege()
    {
        TestUmgebung u;
        // Jeder Wert weicht an einer Stelle anders vom Suchtext ab.
        for (int i = 0; i < 33000; ++i)
            LiedAnhängen(u.p, "/x.mp3", QStringLiteral("ab") + OhneFall(i) + QStringLiteral("de"), {});
        TrefferVorbereiten(u.p);
        IndexZustand& x = u.p.index;
        // The arrays are passed directly, with one equality criterion on Interpret.
        QVERIFY(IndexSucheDurchführen(u.p, 1, {"Interpret"}, {"abXde"}, {"004"}, x.IndexTreffer, x.TrefferErster,
                                      x.TrefferLetzter, 1));
        // No value equals "abXde", so the search finds nothing and reports 0 as the first hit.
        QCOMPARE(x.TrefferErster, 0);
        QCOMPARE(u.p.suche.SuchvorschlägeAnzahl, 33000);
        // The last suggestion is the last entry's value, so order follows the index.
        QCOMPARE(u.p.suche.Suchvorschläge[33000], QStringLiteral("ab") + OhneFall(32999) + QStringLiteral("de"));
    }

    // A word counts only if the characters on both sides of the occurrence are not word characters
    // as IstWortzeichen judges them.
    void wortEnthalten_data()
    {
        QTest::addColumn<QString>("wort");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ergebnis");
        // The "d" after the occurrence is a word character.
        QTest::newRow("Teil eines längeren Worts") << "abc" << "abcd" << false;
        QTest::newRow("nach Leerzeichen") << "abc" << "x abc" << true;
        QTest::newRow("vor Bindestrich") << "abc" << "abc-x" << true;
        // Case is ignored: "xabc" is glued to a word character, but the later "abc" stands alone.
        QTest::newRow("späteres Vorkommen zählt") << "ABC" << "xabc abc" << true;
        QTest::newRow("in in Tinte in Blau") << "in" << "Tinte in Blau" << true;
        QTest::newRow("Umlaut ist Wortzeichen") << "ber" << "über" << false;
        QTest::newRow("ß ist Wortzeichen") << "stra" << "straße" << false;
        // An underscore, unlike a letter, separates words.
        QTest::newRow("Unterstrich trennt") << "abc" << "x_abc" << true;
        QTest::newRow("leerer Text") << "abc" << "" << false;
        // An empty word at the start is followed by "a", a word character; before "(" it counts as
        // contained.
        QTest::newRow("leeres Wort vor Buchstabe") << "" << "abc" << false;
        QTest::newRow("leeres Wort vor Klammer") << "" << "(abc" << true;
        // Was Windows-1252 nicht zwischen 192 und 255 hat, trennt Wörter.
        QTest::newRow("ÿ trennt") << "abc" << "ÿabcÿ" << true;
        QTest::newRow("š und ž trennen") << "abc" << "šabcž" << true;
        QTest::newRow("œ trennt") << "c" << "cœur" << true;
        QTest::newRow("µ trennt") << "m" << "µm" << true;
        QTest::newRow("kyrillisch trennt") << "abc" << "дabcд" << true;
        // é is a word character, so "éabc" joins into one word.
        QTest::newRow("é verbindet") << "abc" << "éabc" << false;
    }

    // Rows expect letters, digits and characters whose upper-case form lies between 192 and 255 in
    // Windows-1252 to be word characters, including × and ÷.
    void wortzeichen_data()
    {
        QTest::addColumn<QString>("zeichen");
        QTest::addColumn<bool>("ergebnis");
        QTest::newRow("a") << "a" << true;
        QTest::newRow("Z") << "Z" << true;
        QTest::newRow("0") << "0" << true;
        QTest::newRow("9") << "9" << true;
        QTest::newRow("ä") << "ä" << true;
        QTest::newRow("À") << "À" << true;
        QTest::newRow("ß") << "ß" << true;
        QTest::newRow("×") << "×" << true;
        QTest::newRow("÷") << "÷" << true;
        QTest::newRow("þ") << "þ" << true;
        // ı counts through its upper-case I, an ASCII letter.
        QTest::newRow("ı: Großform I") << "ı" << true;
        QTest::newRow("ÿ: Großform Ÿ ist 159") << "ÿ" << false;
        QTest::newRow("š: Großform Š ist 138") << "š" << false;
        QTest::newRow("œ: Großform Œ ist 140") << "œ" << false;
        QTest::newRow("ž: Großform Ž ist 142") << "ž" << false;
        // µ, ª and ² lie below 192 and are not word characters.
        QTest::newRow("µ") << "µ" << false;
        QTest::newRow("ª") << "ª" << false;
        QTest::newRow("²") << "²" << false;
        QTest::newRow("Unterstrich") << "_" << false;
        QTest::newRow("Bindestrich") << "-" << false;
        QTest::newRow("Apostroph") << "'" << false;
        QTest::newRow("Leerzeichen") << " " << false;
        QTest::newRow("ł (nicht in Windows-1252)") << "ł" << false;
        QTest::newRow("ř (nicht in Windows-1252)") << "ř" << false;
        QTest::newRow("д (kyrillisch)") << "д" << false;
        QTest::newRow("λ (griechisch)") << "λ" << false;
        QTest::newRow("中") << "中" << false;
        QTest::newRow("arabische Ziffer") << "٣" << false;
    }
    // Only the first character of the row's string is tested.
    void wortzeichen()
    {
        QFETCH(QString, zeichen);
        QTEST(IstWortzeichen(zeichen.at(0)), "ergebnis");
    }
    void wortEnthalten()
    {
        QFETCH(QString, wort);
        QFETCH(QString, text);
        QTEST(WortEnthalten(wort, text), "ergebnis");
    }

    // Quality 0 means no suggestion, 1 a word equal to the search, and 2 a near-match differing by
    // one inserted, omitted or replaced character.
    void aehnlichesWort_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QString>("ergebnis");
        QTest::addColumn<int>("qualitaet");
        QTest::newRow("ein Zeichen am Ende eingefügt") << "The Beatles" << "beatle" << "Beatles" << 2;
        QTest::newRow("ein Zeichen mitten eingefügt") << "Metallica" << "metalica" << "Metallica" << 2;
        QTest::newRow("madona") << "Madonna" << "madona" << "Madonna" << 2;
        QTest::newRow("ein Zeichen ausgelassen") << "Queen" << "queeen" << "Queen" << 2;
        QTest::newRow("ein Zeichen ersetzt") << "Queen" << "quean" << "Queen" << 2;
        // The whole value equals the search, which makes it a hit rather than a suggestion.
        QTest::newRow("ganzer Wert gleich") << "ABBA" << "abba" << "" << 0;
        QTest::newRow("Wort gleich") << "ABBA Gold" << "abba" << "ABBA" << 1;
        // Both words match, the result is the later one, and the quality stays 1.
        QTest::newRow("letztes ähnliches Paar gewinnt") << "The Rolling Stones" << "rolling stones" << "Stones" << 1;
        QTest::newRow("Striche trennen Wörter") << "Jean-Michel Jarre" << "jean michel" << "Michel" << 1;
        // With single characters any value would be one edit away, yet nothing is suggested.
        QTest::newRow("ein Zeichen ist nie ähnlich") << "y" << "x" << "" << 0;
        QTest::newRow("Beinahe-Treffer mit eingeschobenem Zeichen") << "Simon and Garfunkel" << "simonand" << "Simon and" << 2;
        // The near-match may begin inside a word; "atest" sits inside "Greatest", and the result
        // is that substring.
        QTest::newRow("Beinahe-Treffer mitten im Wort") << "Greatest Hits" << "atest" << "atest" << 2;
        QTest::newRow("Beinahe-Treffer über das Ende") << "ab" << "abcdef" << "" << 0;
        // Splitting at spaces and the hyphen leaves empty words. These suggest nothing, and "DC"
        // differs from "dx" in one character.
        QTest::newRow("leere Wörter ergeben keinen Vorschlag") << "AC - DC" << "ac - dx" << "DC" << 2;
        QTest::newRow("leerer Wert") << "" << "x" << "" << 0;
        // After trimming spaces both sides read abba, so the whole value is equal.
        QTest::newRow("Leerzeichen am Rand fallen weg") << " ABBA  " << "abba " << "" << 0;
        // The trailing tab stays, so "ABBA\t" is "abba" with one character added.
        QTest::newRow("Tabulator am Rand gehört zum Wert") << "ABBA\t" << "abba" << "ABBA\t" << 2;
        QTest::newRow("Zeilenumbruch am Rand gehört zum Suchtext") << "ABBA" << "abba\n" << "ABBA" << 2;
        QTest::newRow("Umlaute ohne Groß- und Kleinschreibung") << "Über den Wolken" << "ÜBER" << "Über" << 1;
        QTest::newRow("Umlaut ersetzt") << "Schäfer" << "schafer" << "Schäfer" << 2;
        // The search's surrogate pair differs in code units from the value's, yet the result is a
        // word match with the value's spelling.
        QTest::newRow("Ersatzpaar im Suchtext") << QString("Lied ") + QChar(0xD801) + QChar(0xDC00) + "x"
                                               << QString(QChar(0xD801)) + QChar(0xDC28) + "x"
                                               << QString(QChar(0xD801)) + QChar(0xDC00) + "x" << 1;
    }
    // q starts at −1 so a quality the function never writes would show up.
    void aehnlichesWort()
    {
        QFETCH(QString, wert);
        QFETCH(QString, suche);
        // Sentinel value for the quality output.
        int q = -1;
        QTEST(ÄhnlichesWortSuchen(wert, suche, q, -1), "ergebnis");
        QTEST(q, "qualitaet");
    }

    // Checks clearing, adding, setting and pruning of the three parallel criteria arrays and their
    // count.
    void kriterienListen()
    {
        // A nonzero start shows that clearing resets any count.
        qint32 n = 7;
        Feld<QString> f, b, o;
        QVERIFY(SuchkriterienLeeren(n, f, b, o));
        QCOMPARE(n, 0);
        QCOMPARE(f, Feld<QString>{QString()});
        // An empty field is stored as "(Standardsuche)" when adding.
        SuchkriteriumHinzufügen(n, f, b, o, "a", "", "000");
        SuchkriteriumHinzufügen(n, f, b, o, "b", "Titel", "001");
        SuchkriteriumHinzufügen(n, f, b, o, "c", "Album", "002");
        QCOMPARE(n, 3);
        QCOMPARE(f[1], QStringLiteral("(Standardsuche)"));
        // Setting with an empty field stores it unchanged, unlike adding.
        QVERIFY(SuchkriteriumSetzen(f, b, o, 2, "x", "", "100"));
        QCOMPARE(f[2], QString());
        // An index beyond the three criteria changes nothing but still returns true.
        QVERIFY(SuchkriteriumSetzen(f, b, o, 9, "y", "Jahr", "000"));  // außerhalb: nichts
        // A nonzero flag removes the criterion at its position. Here "b" goes and "a" and "c" keep
        // their order.
        QVERIFY(SuchkriterienBereinigen(n, f, b, o, Feld<qint16>{0, 1, 0}));
        QCOMPARE(n, 2);
        QCOMPARE(b, (Feld<QString>{"a", "c"}));
        QVERIFY(SuchkriterienBereinigen(n, f, b, o, Feld<qint16>{1, 1}));
        QCOMPARE(n, 0);
        QCOMPARE(o, Feld<QString>{QString()});
        // With no criteria left, pruning reports failure.
        QVERIFY(!SuchkriterienBereinigen(n, f, b, o, Feld<qint16>{1}));
    }

    // Each row gives the first field, the fill switch, an optional second field and the expected
    // distinct values.
    void autoCompleteWerte_data()
    {
        QTest::addColumn<QString>("feld1");
        QTest::addColumn<int>("fuellen");
        QTest::addColumn<QString>("feld2");
        QTest::addColumn<QStringList>("werte");
        // QUEEN repeats Queen ignoring case. Entry 5's artist, Abba followed by a NUL character,
        // adds no separate value.
        QTest::newRow("verschiedene Werte in Reihenfolge des Index")
            << "Interpret" << 1 << "" << QStringList{"Queen", "Abba", "Queensryche"};
        // Per entry the first field's value comes before the second field's value. Empty titles
        // and the repeated "one" are skipped.
        QTest::newRow("zwei Felder je Eintrag") << "Interpret" << 1 << "Titel"
                                                << QStringList{"Queen", "One", "Abba", "Queensryche", "SOS"};
        QTest::newRow("Standardsuche füllt nichts") << "(Standardsuche)" << 1 << "" << QStringList{};
        QTest::newRow("leeres Feld füllt nichts") << "" << 1 << "" << QStringList{};
        QTest::newRow("Schalter 0 füllt nichts") << "Interpret" << 0 << "" << QStringList{};
        // Repeats that differ only in case of umlauts are dropped; entry 3 has no album.
        QTest::newRow("Umlaute ohne Groß- und Kleinschreibung gleich")
            << "Album" << 1 << "" << QStringList{"Über", "ärger"};
    }
    void autoCompleteWerte()
    {
        QFETCH(QString, feld1);
        QFETCH(int, fuellen);
        QFETCH(QString, feld2);
        TestUmgebung u;
        // The fourth argument fills the album, as the "Album" row shows.
        LiedAnhängen(u.p, "/1", "Queen", "One", "Über");
        LiedAnhängen(u.p, "/2", "QUEEN", "one", "über");
        LiedAnhängen(u.p, "/3", "Abba", "");
        LiedAnhängen(u.p, "/4", "Queensryche", "SOS", "ärger");
        LiedAnhängen(u.p, "/5", QString("Abba") + QChar(0), "", "ÄRGER");
        QTEST(AutoCompleteWerte(u.p, feld1, fuellen, feld2), "werte");
    }

    void autoCompleteSortieren_data()
    {
        QTest::addColumn<QStringList>("werte");
        QTest::addColumn<QStringList>("sortiert");
        // Sorting ignores case and is stable, so "a" stays before "A" as in the input.
        QTest::newRow("ohne Groß- und Kleinschreibung, Gleiche in alter Folge")
            << QStringList{"b", "a", "Queensryche", "A", "queen", "C"}
            << QStringList{"a", "A", "b", "C", "queen", "Queensryche"};
        // Values sharing the first four characters are ordered by the rest, and the shorter "abcd"
        // comes first.
        QTest::newRow("gleiche erste vier Zeichen") << QStringList{"Abcdz", "abcd", "ABCDa"}
                                                    << QStringList{"abcd", "ABCDa", "Abcdz"};
        // Umlauts sort after "z", and "ä" keeps its place before "Ä".
        QTest::newRow("Umlaute") << QStringList{"Ü", "ä", "Ä", "z"} << QStringList{"z", "ä", "Ä", "Ü"};
        QTest::newRow("leer") << QStringList{} << QStringList{};
    }
    // Sorts the list in place.
    void autoCompleteSortieren()
    {
        QFETCH(QStringList, werte);
        AutoCompleteSortieren(werte);
        QTEST(werte, "sortiert");
    }

    // The result is the 0-based position of the first entry starting with the text, ignoring case,
    // and −1 when none does or the text is empty.
    void autoCompleteEintrag()
    {
        const QStringList liste{"Abba", "Queen", "Queensryche"};
        // "Queensryche" also starts with "que", but the earlier "Queen" is returned.
        QCOMPARE(AutoCompleteEintrag("que", liste), 1);
        QCOMPARE(AutoCompleteEintrag("QUEENS", liste), 2);
        QCOMPARE(AutoCompleteEintrag("x", liste), -1);
        QCOMPARE(AutoCompleteEintrag("", liste), -1);
    }

    // Completion needs the setting on, permission granted and no pending suppression.
    void autoCompleteDarfLaufen()
    {
        TestUmgebung u;
        SuchZustand& s = u.p.suche;
        u.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 1;
        QVERIFY(!AutoCompleteDarfLaufen(u.p, s, "a"));  // zu Beginn nicht erlaubt
        s.AutoCompleteErlaubt = true;
        QVERIFY(AutoCompleteDarfLaufen(u.p, s, "a"));
        // Suppression blocks one call and is then cleared by it.
        s.AutoCompleteUnterdrücken = true;
        QVERIFY(!AutoCompleteDarfLaufen(u.p, s, "a"));
        QVERIFY(!s.AutoCompleteUnterdrücken);  // nur die nächste Ergänzung entfällt
        QVERIFY(AutoCompleteDarfLaufen(u.p, s, "a"));
        // With the setting off, completion stays blocked even when it is allowed.
        u.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 0;
        QVERIFY(!AutoCompleteDarfLaufen(u.p, s, "a"));
    }

    // Switches for the ID3v1 and ID3v2 genre, a third value controlling the "(Dateien ohne Genre)"
    // entry, and the expected list.
    void genreListe_data()
    {
        QTest::addColumn<int>("v1");
        QTest::addColumn<int>("v2");
        QTest::addColumn<int>("ohne");
        QTest::addColumn<QStringList>("werte");
        QTest::newRow("beide Schalter 0") << 0 << 0 << -1 << QStringList{};
        // Names from both tags merge, and the case-insensitive duplicate BLUES from TCON does not
        // appear beside Blues.
        QTest::newRow("beide Tags, jeder Name einmal")
            << 1 << 1 << 0 << QStringList{"Blues", "Rock", "pop"};
        // With −1 as the third value the "(Dateien ohne Genre)" entry leads the list, and TCON
        // values appear in entry order.
        QTest::newRow("nur ID3v2 mit ohne Genre") << 0 << 1 << -1 << QStringList{"(Dateien ohne Genre)", "Rock", "pop", "BLUES"};
    }
    void genreListe()
    {
        QFETCH(int, v1);
        QFETCH(int, v2);
        QFETCH(int, ohne);
        TestUmgebung u;
        KonstantenInitialisieren(u.p.konstanten);
        // Builds entries field by field. TAG_Gelesen marks which tags count as read.
        EintragAnhängen(u.p, "/1", [](IndexEintrag& e) {
            e.TAG_Gelesen = {1, 1, 0};
            // Entry 1's ID3v1 genre is a single NUL character.
            e.Tag_ID3v1_Genre = QString(QChar(0));
            // The ID3v2-only row lists this value as "Rock", without the parenthesised prefix.
            e.Tag_ID3v2_TCON = "(17)Rock";
        });
        EintragAnhängen(u.p, "/2", [](IndexEintrag& e) {
            e.TAG_Gelesen = {1, 1, 0};
            e.Tag_ID3v1_Genre = QString(QChar(17));
            e.Tag_ID3v2_TCON = "pop";
        });
        EintragAnhängen(u.p, "/3", [](IndexEintrag& e) {
            e.TAG_Gelesen = {1, 1, 0};
            e.Tag_ID3v1_Genre = QString(QChar(13));
            e.Tag_ID3v2_TCON = "BLUES";
        });
        // Compares the genre list built from the three entries with the row's expectation.
        QTEST(GenreListeWerte(u.p, v1, v2, ohne), "werte");
    }
};

// Runs the tests with a QCoreApplication and no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_Suche)
#include "tst_Suche.moc"
