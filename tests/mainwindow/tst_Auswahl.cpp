// Die Auswahl der Ergebnisliste: Schnappschuss, Beschreibung, die Befehle des
// Untermenüs "Auswahl" und der Zwischenspeicher der Dateisymbole.
#include "../search/SuchIndex.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/IndexOptionen.h"
#include "search/Auswahl.h"
#include "search/DateiSymbole.h"
#include "search/Ergebnisliste.h"
#include "search/Spalten.h"
#include "support/TestUmgebung.h"

#include <QtTest>

namespace {

// Ein Index aus Pfaden (Album = Ordnername), alle als Treffer in der Liste.
void Liste(Programm& p, const QStringList& pfade)
{
    // Constants are set before the index options because the defaults are derived from them, and
    // both must exist before any song is appended.
    KonstantenInitialisieren(p.konstanten);
    IndexOptionenStandard(p.indexOptionen, p.konstanten);
    // Each path becomes one song with the artist "I", the first letter of its file name, and its
    // last folder name as album; "/m/Rock/a.mp3" gives "a" and "Rock". "j.mp3" has no folder and
    // so gets an empty album.
    for (const QString& pfad : pfade)
        LiedAnhängen(p, pfad, "I", DateinameVonPfad(pfad).left(1), PfadZurückgeben(pfad).section('/', -1));
    // The column view is adjusted first and then handed to the result list, so the list's columns
    // exist before the hits are prepared and the list is built. The flag filled in here is not
    // checked.
    SpaltenAnsicht a;
    bool g = false;
    SpaltenAnpassen(p, a, g);
    p.ergebnisliste.SpaltenÜbernehmen(a);
    TrefferVorbereiten(p);
    ListeErstellen(p, p.ergebnisliste, true);
}

// The order matters: the rows are marked in the list model first, and AuswahlErmitteln then copies
// that marking into the main window state that Gewählt and the commands read.
void Wählen(Programm& p, const QList<int>& zeilen)
{
    p.ergebnisliste.ZeilenAuswählen(zeilen);
    AuswahlErmitteln(p, p.ergebnisliste);
}

// Reads the selection back from the main window state rather than from the list, so a test sees
// what the commands actually recorded.
QList<int> Gewählt(const Programm& p)
{
    QList<int> z;
    // The positions are stored from slot 1 to AuswahlAnzahl; slot 0 is not part of the selection.
    // They are 1-based, so rows {0, 2} read back as {1, 3}.
    for (qint32 k = 1; k <= p.hauptfenster.AuswahlAnzahl; ++k)
        z << p.hauptfenster.AuswahlPositionen[k];
    return z;
}

// Eine Bildliste, die zählt, was hinzukommt; einzelne Endungen liefern kein Symbol.
class ZählendeQuelle final : public SymbolQuelle {
public:
    // One entry per image in the order added, written as "ending:path" or "ending:standard", so an
    // entry's place in the list is its image number.
    QStringList bilder;
    // An ending in ohneSymbol refuses a file symbol. One that is also in ohneStandard refuses the
    // standard symbol as well and gets no image at all.
    QStringList ohneSymbol, ohneStandard;
    // Counts how often the source was cleared and bound, so the test can check that binding
    // happens once per filling and not once per symbol.
    int gebunden = 0, geleert = 0;
    qint32 BildAnzahl() const override { return qint32(bilder.size()); }
    void Leeren() override { ++geleert; bilder.clear(); }
    void Binden() override { ++gebunden; }
    // Returns false without adding anything for a refused ending. The symbols test shows the
    // caller then falling back to the standard symbol.
    bool SymbolHinzufügen(const QString& pfad, const QString& endung) override
    {
        if (ohneSymbol.contains(endung))
            return false;
        bilder << endung + ':' + pfad;
        return true;
    }
    // Returns false only for endings in ohneStandard; otherwise it appends the ending's standard
    // entry.
    bool StandardsymbolHinzufügen(const QString& endung) override
    {
        if (ohneStandard.contains(endung))
            return false;
        bilder << endung + ":standard";
        return true;
    }
};

}  // namespace

class tst_Auswahl : public QObject {
    Q_OBJECT
private slots:
    // "zeilen" holds 0-based rows to select. An empty list means nothing is selected, which with
    // an empty index gives the hint to add files instead of the hint to mark one.
    void beschreibung_data()
    {
        QTest::addColumn<QStringList>("pfade");
        QTest::addColumn<QList<int>>("zeilen");
        QTest::addColumn<QString>("ueberschrift");
        QTest::addColumn<QString>("ordner");
        QTest::addColumn<bool>("ordnerVerweis");
        QTest::newRow("leerer Index") << QStringList{} << QList<int>{}
                                      << "Fügen Sie Dateien zum Index hinzu, um dieses Programm zu nutzen." << "" << false;
        QTest::newRow("nichts gewählt")
            << QStringList{"/m/a.mp3"} << QList<int>{}
            << "Markieren Sie eine Datei, um ihre Beschreibung anzuzeigen und weitere Funktionen zu aktivieren." << "" << false;
        QTest::newRow("eine Datei") << QStringList{"/m/Rock/a.mp3"} << QList<int>{0} << "a.mp3" << "/m/Rock" << true;
        // The expected common folder follows the selection order. Each next file lies below the
        // folder found so far, so "/Musik" deepens to "/Musik/Rock" and then to
        // "/Musik/Rock/Live". In reverse order the second file is not below the first folder, and
        // the folder stays empty.
        QTest::newRow("Ordner werden tiefer")
            << QStringList{"/Musik/a.mp3", "/Musik/Rock/b.mp3", "/Musik/Rock/Live/c.mp3"} << QList<int>{0, 1, 2}
            << "Es wurden 3 Dateien gewählt." << "/Musik/Rock/Live" << true;
        QTest::newRow("umgekehrte Reihenfolge")
            << QStringList{"/Musik/Rock/Live/c.mp3", "/Musik/Rock/b.mp3", "/Musik/a.mp3"} << QList<int>{0, 1, 2}
            << "Es wurden 3 Dateien gewählt." << "" << false;
        // The folders are compared without regard to case, and the expected result takes the
        // spelling of the later file, "/musik".
        QTest::newRow("gleicher Ordner ohne Rücksicht auf Großschreibung")
            << QStringList{"/MUSIK/a.mp3", "/musik/b.mp3"} << QList<int>{0, 1} << "Es wurden 2 Dateien gewählt."
            << "/musik" << true;
        QTest::newRow("verschiedene Ordner") << QStringList{"/a/x.mp3", "/b/y.mp3"} << QList<int>{0, 1}
                                             << "Es wurden 2 Dateien gewählt." << "" << false;
    }
    void beschreibung()
    {
        QFETCH(QStringList, pfade);
        QFETCH(QList<int>, zeilen);
        TestUmgebung u;
        Liste(u.p, pfade);
        Wählen(u.p, zeilen);
        const AuswahlBeschreibung b = AuswahlBeschreibungErmitteln(u.p);
        QTEST(b.überschrift, "ueberschrift");
        QTEST(b.ordner, "ordner");
        QTEST(b.ordnerVerweis, "ordnerVerweis");
        // Bold heading and enabled actions are both expected exactly when at least one row is
        // selected.
        QCOMPARE(b.fett, !zeilen.isEmpty());
        QCOMPARE(b.aktionen, !zeilen.isEmpty());
        // With no selection, both arrays are expected to be reset to a single zero slot rather
        // than left with earlier entries.
        if (zeilen.isEmpty()) {
            QCOMPARE(u.p.hauptfenster.AuswahlEinträge, Feld<qint32>{0});
            QCOMPARE(u.p.hauptfenster.AuswahlPositionen, Feld<qint32>{0});
        }
    }

    // "vorher" lists 0-based rows and "nachher" lists the 1-based positions read by Gewählt. "ab"
    // with rows {2, 6} keeps position 3 and adds 7 through 10, and "bis" fills 1 through 7, so
    // both commands extend from the later selected row.
    void befehle_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QList<int>>("vorher");
        QTest::addColumn<QList<int>>("nachher");
        QTest::newRow("alle") << "alle" << QList<int>{2} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("keine") << "keine" << QList<int>{2, 3} << QList<int>{};
        QTest::newRow("umkehren") << "umkehren" << QList<int>{0, 1, 9} << QList<int>{3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("ab hier") << "ab" << QList<int>{2, 6} << QList<int>{3, 7, 8, 9, 10};
        QTest::newRow("bis hier") << "bis" << QList<int>{2, 6} << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("gleiches Album, auch leer") << "album" << QList<int>{9} << QList<int>{10};
        QTest::newRow("gleicher Ordner") << "ordner" << QList<int>{0} << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("gleicher Titel ohne Großschreibung") << "titel" << QList<int>{5} << QList<int>{1, 6};
        QTest::newRow("zwei gewählt: Meldung, keine Änderung") << "titel" << QList<int>{0, 1} << QList<int>{1, 2};
    }
    void befehle()
    {
        QFETCH(QString, befehl);
        QFETCH(QList<int>, vorher);
        TestUmgebung u;
        // Ten entries: five in /a, four in /b, and "j.mp3" without a folder and therefore with an
        // empty album. "/b/A.mp3" has title "A", which matches "a" from "/a/a.mp3" when case is
        // ignored; this gives positions {1, 6} for the title row.
        Liste(u.p, {"/a/a.mp3", "/a/b.mp3", "/a/c.mp3", "/a/d.mp3", "/a/e.mp3", "/b/A.mp3", "/b/g.mp3", "/b/h.mp3",
                    "/b/i.mp3", "j.mp3"});
        ErgebnisListe& l = u.p.ergebnisliste;
        Wählen(u.p, vorher);
        int angezeigt = 0;
        // Counts the refresh callback; each command is expected to refresh the selection display
        // exactly once, except when it only shows a message.
        l.auswahlAnzeigen = [&] { ++angezeigt; };
        // The title command with anything other than exactly one selected row is expected to show
        // an information message, so an Ok answer is queued for it beforehand.
        const bool meldung = vorher.size() != 1 && befehl == "titel";
        if (meldung)
            u.ui.antworten.push_back(Antwort::Ok);
        if (befehl == "alle") AlleAuswählen(u.p, l);
        else if (befehl == "keine") KeineAuswählen(u.p, l);
        else if (befehl == "umkehren") AuswahlUmkehren(u.p, l);
        else if (befehl == "ab") AbHierAuswählen(u.p, l);
        else if (befehl == "bis") BisHierAuswählen(u.p, l);
        else if (befehl == "album") GleicheAuswählen(u.p, l, GleichesFeld::Album);
        else if (befehl == "ordner") GleicheAuswählen(u.p, l, GleichesFeld::Ordner);
        else if (befehl == "titel") GleicheAuswählen(u.p, l, GleichesFeld::Titel);
        QTEST(Gewählt(u.p), "nachher");
        // The list's own selected rows must agree with the recorded count, so model and main
        // window state stay in step.
        QCOMPARE(AusgewählteZeilen(l).size(), u.p.hauptfenster.AuswahlAnzahl);
        QCOMPARE(angezeigt, meldung ? 0 : 1);
        QCOMPARE(u.ui.meldungen.size(), meldung ? 1 : 0);
        if (meldung) {
            QCOMPARE(u.ui.meldungen[0].text, QStringLiteral("Bitte wählen Sie eine Datei."));
            QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        }
        // Any question without a queued answer would count here; none is expected from any
        // command.
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    void symbole()
    {
        TestUmgebung u;
        ZählendeQuelle q;
        q.ohneSymbol = {".xyz", ".kaputt"};
        q.ohneStandard = {".kaputt"};
        u.p.symbole.quelle = &q;
        // Called with true on an empty cache, it returns -1 and clears the source once.
        QCOMPARE(ZurDateiSymbolListeHinzufügen(u.p, "/a/erste.mp3", true), -1);
        QCOMPARE(q.geleert, 1);
        // The first real symbol binds the image list once and gets image 1. "Lied.MP3" and the
        // later "lied.mp3" share the entry, so endings are compared without regard to case.
        QCOMPARE(ZurDateiSymbolListeHinzufügen(u.p, "/a/Lied.MP3", false), 1);
        QCOMPARE(q.gebunden, 1);
        QCOMPARE(ZurDateiSymbolListeHinzufügen(u.p, "/b/lied.mp3", false), 1);  // dieselbe Endung
        QCOMPARE(ZurDateiSymbolListeHinzufügen(u.p, "/b/lied.mp2", false), 2);
        // ".kaputt" refuses both symbols and returns -1. The second ".kaputt" also returns -1, so
        // the failed ending is remembered without an image.
        QCOMPARE(ZurDateiSymbolListeHinzufügen(u.p, "/b/x.kaputt", false), -1);
        QCOMPARE(ZurDateiSymbolListeHinzufügen(u.p, "/b/y.kaputt", false), -1);  // bleibt ohne Bild
        // ".xyz" is the fourth ending cached, after .mp3, .mp2 and .kaputt, but only the third
        // image, because ".kaputt" added none. The return value is therefore the image number 3,
        // not the cache slot.
        QCOMPARE(ZurDateiSymbolListeHinzufügen(u.p, "/b/z.xyz", false), 3);       // Bildnummer, nicht Platz
        QCOMPARE(q.bilder.last(), QStringLiteral(".xyz:standard"));
        // A path without an ending gets its own entry, image 4. That makes five cache entries
        // (.mp3, .mp2, .kaputt, .xyz, none), while binding still happened only once.
        QCOMPARE(ZurDateiSymbolListeHinzufügen(u.p, "/b/ohne", false), 4);
        QCOMPARE(u.p.symbole.SymbolAnzahl, 5);
        QCOMPARE(q.gebunden, 1);
        // Passing true with an empty path empties the cache and returns -1. The next symbol
        // therefore starts over at image 1 and binds a second time.
        QCOMPARE(ZurDateiSymbolListeHinzufügen(u.p, QString(), true), -1);
        QCOMPARE(u.p.symbole.SymbolAnzahl, 0);
        QCOMPARE(ZurDateiSymbolListeHinzufügen(u.p, "/c/d.ogg", false), 1);
        QCOMPARE(q.gebunden, 2);
    }
};

// Runs the tests without a GUI application; no widget is created in this file.
QTEST_GUILESS_MAIN(tst_Auswahl)
#include "tst_Auswahl.moc"
