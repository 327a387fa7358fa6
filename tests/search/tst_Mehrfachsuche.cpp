// Die Mehrfachsuche ohne Fenster: das Bereinigen der Zeilen, die Resultate
// Wort für Wort, die Detailliste, der gemeinsame Schritt der Aktionen, und der
// eine Durchgang für alle Zeilen gegen je eine Standardsuche der Suchmaschine.
#include "SuchIndex.h"
#include "search/Mehrfachsuche.h"
#include "search/SuchZustand.h"
#include "search/Suche.h"
#include "support/TestUmgebung.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>

namespace {

// Appends four entries in a set order, so they get the numbers 1 to 4 that the expected rows rely
// on. "abba" matches entries 1 and 2 regardless of case, "sos" matches only 2, and "queen" only 3.
// The fourth entry can be reached only through its Tag_ID3v2 fields, which contain umlauts.
void Füllen(Programm& p)
{
    LiedAnhängen(p, QStringLiteral("/m/abba/waterloo.mp3"), QStringLiteral("ABBA"), QStringLiteral("Waterloo"));
    LiedAnhängen(p, QStringLiteral("/m/abba/sos.mp3"), QStringLiteral("Abba"), QStringLiteral("SOS"));
    LiedAnhängen(p, QStringLiteral("/m/queen/bohemian.mp3"), QStringLiteral("Queen"), QStringLiteral("Bohemian Rhapsody"));
    // Built with EintragAnhängen rather than LiedAnhängen so that only the second TAG_Gelesen flag
    // and the Tag_ID3v2 fields are set. The row "ID3v2 und Umlaute ohne Fall" finds this entry
    // with an uppercased query.
    EintragAnhängen(p, QStringLiteral("/m/grönemeyer/männer.mp3"), [](IndexEintrag& e) {
        e.TAG_Gelesen[1] = 1;
        e.Tag_ID3v2_TPE1 = QStringLiteral("Herbert Grönemeyer");
        e.Tag_ID3v2_TIT2 = QStringLiteral("Männer");
    });
}

// Flattens each result to "abfrage|resultat" so a whole run compares as one QStringList. A query
// that cleans to empty gives a string starting with the bar, as in "|(Suche ist ungültig)".
QStringList Resultate(const QList<MehrfachResultat>& r)
{
    QStringList l;
    for (const MehrfachResultat& x : r)
        l << x.abfrage + QLatin1Char('|') + x.resultat;
    return l;
}

// Füllt den Index mit anzahl Einträgen, deren Texte text() liefert; ID3v1 und
// ID3v2 teilen sich manchmal einen Text.
void ZufallsIndexFüllen(Programm& p, int anzahl, QRandomGenerator& z, const std::function<QString()>& text)
{
    // Paths combine a text() draw with the running number i, so they stay distinct even when
    // text() returns nothing. Every text() and bounded() call advances the same generator, so a
    // given seed always rebuilds the same index.
    for (int i = 1; i <= anzahl; ++i)
        EintragAnhängen(p, QStringLiteral("/m/%1/%2.mp3").arg(text()).arg(i), [&](IndexEintrag& e) {
            e.TAG_Gelesen = {1, 1, 0};
            e.Tag_ID3v1_Interpret = text();
            e.Tag_ID3v1_Titel = text();
            e.Tag_ID3v2_TPE1 = z.bounded(2) ? QString(e.Tag_ID3v1_Interpret) : text();
            e.Tag_ID3v2_TALB = text();
        });
}

// Verarbeitet die Zeilen und vergleicht die Treffer jeder Zeile mit einer
// Standardsuche "000" der Suchmaschine über alle Einträge.
void WieDieSuchmaschine(Programm& p, int anzahl, const QStringList& zeilen)
{
    // The lines are joined with CRLF because only that pair separates queries; a lone LF stays
    // inside one query, as the resultate rows show.
    const auto r = MehrfachsucheVerarbeiten(p, zeilen.join(QStringLiteral("\r\n")));
    QVERIFY(r.has_value());
    // Counts from 1 because MehrfachDetails takes 1-based line numbers. A line whose cleaned query
    // is empty has no standard search to compare against, so it is skipped.
    for (int zeile = 1; zeile <= r->size(); ++zeile) {
        const QString abfrage = (*r)[zeile - 1].abfrage;
        if (abfrage.isEmpty())
            continue;
        qint32 anzahlK = 0;
        // Each reference search starts from a zero count and three criteria lists holding one
        // empty element. SuchkriteriumHinzufügen receives these to add the single
        // "(Standardsuche)" criterion with operation "000".
        Feld<QString> f{QString()}, b{QString()}, o{QString()};
        SuchkriteriumHinzufügen(anzahlK, f, b, o, abfrage, QStringLiteral("(Standardsuche)"), QStringLiteral("000"));
        // Every switch starts at 1 so the reference search considers all anzahl entries; erster
        // and letzter span the whole index before the call narrows them.
        Feld<qint16> schalter(anzahl);
        for (qint16& s : schalter)
            s = 1;
        qint32 erster = 1, letzter = anzahl;
        QVERIFY(IndexSucheDurchführen(p, anzahlK, f, b, o, schalter, erster, letzter, 0));
        QList<qint32> erwartet;
        // The expected hits are the entries between erster and letzter whose switch stayed
        // positive. When erster ends at 0 or below, the loop condition fails at once and the list
        // stays empty.
        for (qint32 e = std::max(erster, 1); erster > 0 && e <= letzter; ++e)
            if (schalter[e] > 0)
                erwartet << e;
        const QList<qint32> gefunden = MehrfachDetails(p, {zeile});
        // The warning is printed first because a failing QCOMPARE returns from the function, and
        // only the query text identifies which random line failed.
        if (gefunden != erwartet)
            qWarning("Zeile %d: \"%s\"", zeile, qPrintable(abfrage));
        QCOMPARE(gefunden, erwartet);
    }
}

}  // namespace

class tst_Mehrfachsuche : public QObject {
    Q_OBJECT

private slots:
    // Each separator (hyphen, slash, comma, colon, apostrophe, acute accent) turns into a space, a
    // line of only separators cleans to empty, and the edges are trimmed. The two long-space rows
    // pin down how runs shrink: ten spaces end as one, but eleven end as two, so runs are not
    // simply squeezed to a single space.
    void bereinigen_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Interpret - Titel") << "ABBA - Waterloo" << "ABBA Waterloo";
        QTest::newRow("Bindestrich ohne Leerzeichen") << "ABBA-Waterloo" << "ABBA Waterloo";
        QTest::newRow("Schrägstrich") << "AC/DC" << "AC DC";
        QTest::newRow("Komma") << "Queen, Bohemian" << "Queen Bohemian";
        QTest::newRow("Doppelpunkt") << "Titel: Waterloo" << "Titel Waterloo";
        QTest::newRow("Apostroph") << "Don't" << "Don t";
        QTest::newRow("Akut") << "Rock´n´Roll" << "Rock n Roll";
        QTest::newRow("nur Satzzeichen") << " - / : , ' " << "";
        QTest::newRow("zehn Leerzeichen werden eins") << "a          b" << "a b";
        QTest::newRow("elf Leerzeichen werden zwei") << "a           b" << "a  b";
        QTest::newRow("Ränder") << "   Abba   " << "Abba";
    }

    void bereinigen()
    {
        QFETCH(QString, zeile);
        QFETCH(QString, erwartet);
        QCOMPARE(AbfrageBereinigen(zeile), erwartet);
    }

    // The result column follows the hit count: one hit shows the file path, several show "n
    // Resultate", none shows "(Nichts gefunden)", and a query that cleans to empty shows "(Suche
    // ist ungültig)". Empty lines produce no row, equal lines each keep their own row and
    // spelling, and text made only of line breaks still yields a value, just an empty list.
    void resultate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("ein Treffer zeigt den Pfad")
            << "queen - bohemian" << QStringList{"queen bohemian|/m/queen/bohemian.mp3"};
        QTest::newRow("zwei Treffer") << "abba" << QStringList{"abba|2 Resultate"};
        QTest::newRow("nichts") << "Wolkenkratzer" << QStringList{"Wolkenkratzer|(Nichts gefunden)"};
        QTest::newRow("leere Zeilen fallen weg, nur Striche sind ungültig")
            << "abba\r\n\r\n---\r\n" << QStringList{"abba|2 Resultate", "|(Suche ist ungültig)"};
        QTest::newRow("zwei gleiche Zeilen") << "sos\r\nSOS" << QStringList{"sos|/m/abba/sos.mp3", "SOS|/m/abba/sos.mp3"};
        QTest::newRow("LF allein trennt nicht") << "abba\nqueen" << QStringList{"abba\nqueen|(Nichts gefunden)"};
        QTest::newRow("ID3v2 und Umlaute ohne Fall") << "GRÖNEMEYER: MÄNNER" << QStringList{"GRÖNEMEYER MÄNNER|/m/grönemeyer/männer.mp3"};
        QTest::newRow("nur Zeilenumbrüche") << "\r\n\r\n" << QStringList{};
    }

    void resultate()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, erwartet);
        TestUmgebung u;
        Füllen(u.p);
        // The main-window hits are prepared first so the checks below can show that processing
        // leaves TrefferLetzter and every IndexTreffer switch unchanged, and only resets
        // SuchvorschlägeAnzahl from 1 to 0.
        TrefferVorbereiten(u.p);
        u.p.suche.SuchvorschlägeAnzahl = 1;
        const auto r = MehrfachsucheVerarbeiten(u.p, text);
        QVERIFY(r.has_value());
        QCOMPARE(Resultate(*r), erwartet);
        QVERIFY(u.ui.meldungen.isEmpty());
        // Die Suche des Hauptfensters bleibt, nur die Vorschläge gehen.
        QCOMPARE(u.p.index.TrefferLetzter, 4);
        QCOMPARE(u.p.index.IndexTreffer, (Feld<qint16>{1, 1, 1, 1}));
        QCOMPARE(u.p.suche.SuchvorschlägeAnzahl, 0);
    }

    // Unlike text made only of line breaks, an empty text returns no value at all and shows
    // exactly one information message.
    void leererText()
    {
        TestUmgebung u;
        Füllen(u.p);
        u.p.suche.MehrfachTrefferAnzahl = 3;
        QVERIFY(!MehrfachsucheVerarbeiten(u.p, QString()));
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{"Ihre Eingabe konnte nicht verarbeitet werden.\nBitte geben Sie mindestens eine "
                             "Such-Abfrage ein und trennen Sie Abfragen durch Zeilenumbrüche."});
        QCOMPARE(u.ui.meldungen.first().symbol, MeldungsSymbol::Information);
    }

    // Zwei Zeilen gewählt: erst die obere; eine Datei, die beide fanden, steht zweimal da.
    void details()
    {
        TestUmgebung u;
        Füllen(u.p);
        QVERIFY(MehrfachsucheVerarbeiten(u.p, QStringLiteral("sos\r\nqueen\r\nabba")));
        // Holds one 1-based line number per hit, in line order: one hit each for "sos" and
        // "queen", and two for "abba".
        QCOMPARE(u.p.suche.MehrfachTrefferZeile, (Feld<qint32>{1, 2, 3, 3}));
        QCOMPARE(MehrfachDetails(u.p, {1, 3}), (QList<qint32>{2, 1, 2}));
        QCOMPARE(MehrfachDetails(u.p, {2}), QList<qint32>{3});
        QVERIFY(MehrfachDetails(u.p, {}).isEmpty());
    }

    // With nothing selected, the call returns no value either way, but only the false flag shows
    // the message. A non-empty selection comes back in the given order, 4 before 2.
    void aktionen()
    {
        TestUmgebung u;
        QVERIFY(!MehrfachAktionsEinträge(u.p, true, {}));
        QVERIFY(u.ui.meldungen.isEmpty());
        QVERIFY(!MehrfachAktionsEinträge(u.p, false, {}));
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{"Bitte wählen Sie mindestens eine Datei, um diese Funktion auszuführen."});
        QCOMPARE(MehrfachAktionsEinträge(u.p, false, {4, 2}).value(), (Feld<qint32>{4, 2}));
    }

    // Der eine Durchgang findet je Zeile genau, was eine Standardsuche "000"
    // mit dieser Zeile findet: überlappende Wörter, Teilwörter, Umlaute,
    // Groß- und Kleinschreibung, doppelte Wörter, ID3v1 gleich ID3v2.
    void wieDieSuchmaschine_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::newRow("klein") << 200;
        QTest::newRow("in Blöcken") << 12000;
    }

    void wieDieSuchmaschine()
    {
        QFETCH(int, anzahl);
        // Some words differ only in case or umlaut spelling, and some sit inside others ("der" in
        // "Oder", "19" in "1999"). The queries therefore hit partial words, a repeated word, a
        // hyphen that cleans away, a double space and a letter with no hits; seed 11 keeps the
        // index the same on every run.
        const QStringList wörter{"Müller", "MÜLLER", "der", "Oder", "Über", "über", "Straße", "Abba", "abbey",
                                 "Rock", "rockt", "Nacht", "ächt", "19", "1999", "Kölner"};
        TestUmgebung u;
        QRandomGenerator z(11);
        const auto text = [&] {
            QStringList t;
            // bounded(4) gives 0 to 3 words, so some texts are empty and the matching tag fields
            // stay blank.
            for (int i = z.bounded(4); i > 0; --i)
                t << wörter[z.bounded(int(wörter.size()))];
            return t.join(QLatin1Char(' '));
        };
        ZufallsIndexFüllen(u.p, anzahl, z, text);
        const QStringList zeilen{"müller der", "ÜBER straße", "abb", "er er", "rock - nacht", "19", "x",
                                 "kölner ächt 1999", "der oder", "ABBA  rockt"};
        WieDieSuchmaschine(u.p, anzahl, zeilen);
    }

    // Zufällige Wörter aus einem Alphabet, Einträge und Zeilen daraus: die
    // Zeilen nehmen ganze Wörter, Teile davon in anderer Schreibung und neue
    // Wörter, so dass Treffer, Teiltreffer und sehr viele verschiedene Zeichen
    // (bei CJK Tausende) zusammenkommen. Je Zeile dieselben Treffer wie eine
    // Standardsuche.
    void zufallsTexteWieDieSuchmaschine_data()
    {
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<quint32>("saat");
        const QString latein = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const QString umlaute = QStringLiteral("aeouäöüÄÖÜßẞ\u017Fs\u212AkK");  // mit langem s und Kelvin-Zeichen
        QString cjk;
        // The 3000 code points from U+4E00 on are consecutive BMP characters, each a single QChar.
        for (char16_t c = 0x4E00; c < 0x4E00 + 3000; ++c)
            cjk += QChar(c);
        QString gemischt = QStringLiteral("abcÄöß") + cjk.left(200);
        // These three code points lie above U+FFFF, so each is stored as a surrogate pair.
        gemischt += QString::fromUcs4(U"\U00020000\U00020001\U0001D11E");  // Ersatzpaare
        // Every alphabet runs with seeds 1 to 3 on 400 entries; only the last row uses 12000
        // entries, with seed 7.
        for (quint32 saat : {1u, 2u, 3u}) {
            QTest::addRow("Latein %u", saat) << latein << 400 << saat;
            QTest::addRow("Umlaute %u", saat) << umlaute << 400 << saat;
            QTest::addRow("CJK %u", saat) << cjk << 400 << saat;
            QTest::addRow("gemischt %u", saat) << gemischt << 400 << saat;
        }
        QTest::newRow("CJK in Blöcken") << cjk << 12000 << 7u;
    }

    void zufallsTexteWieDieSuchmaschine()
    {
        QFETCH(QString, alphabet);
        QFETCH(int, anzahl);
        QFETCH(quint32, saat);
        QRandomGenerator z(saat);
        // Ersatzpaare bleiben beisammen: das Alphabet als Liste von Zeichen.
        QStringList zeichen;
        // Splitting into code points and converting each back keeps every surrogate pair as one
        // element, so a drawn character is never half of a pair.
        for (const char32_t c : alphabet.toUcs4())
            zeichen << QString::fromUcs4(&c, 1);
        const auto neuesWort = [&] {
            QString w;
            // Words have 1 to 5 characters, since bounded(1, 6) excludes its upper end.
            for (int i = z.bounded(1, 6); i > 0; --i)
                w += zeichen[z.bounded(int(zeichen.size()))];
            return w;
        };
        QStringList wörter;
        for (int i = 0; i < 40; ++i)
            wörter << neuesWort();
        const auto text = [&] {
            QStringList t;
            for (int i = z.bounded(5); i > 0; --i)
                t << wörter[z.bounded(int(wörter.size()))];
            // One time in three the words are joined with no space, so an entry text can contain a
            // query word only as part of a longer run.
            return t.join(z.bounded(3) == 0 ? QString() : QStringLiteral(" "));
        };
        TestUmgebung u;
        ZufallsIndexFüllen(u.p, anzahl, z, text);
        QStringList zeilen;
        for (int i = 0; i < 300; ++i) {
            QStringList teile;
            for (int k = z.bounded(1, 4); k > 0; --k) {
                const QString& w = wörter[z.bounded(int(wörter.size()))];
                // Each part is, with equal chance, a whole word, its uppercase form, a piece of up
                // to three characters taken from a random start (mid clips at the word's end), or
                // a new word the index most likely lacks.
                switch (z.bounded(4)) {
                case 0: teile << w; break;
                case 1: teile << w.toUpper(); break;
                // mid and size count UTF-16 units, so with the mixed alphabet a piece can start or
                // end inside a surrogate pair. The reference search gets the same text, so both
                // must agree on such pieces as well.
                case 2: teile << w.mid(z.bounded(int(w.size())), z.bounded(1, 4)); break;
                default: teile << neuesWort(); break;
                }
            }
            zeilen << teile.join(QLatin1Char(' '));
        }
        WieDieSuchmaschine(u.p, anzahl, zeilen);
    }
};

// QTEST_GUILESS_MAIN runs the tests on a QCoreApplication with no display. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_Mehrfachsuche)
#include "tst_Mehrfachsuche.moc"
