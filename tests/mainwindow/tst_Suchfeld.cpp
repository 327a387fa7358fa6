// Das Suchfeld des Hauptfensters offscreen: Tippen mit Wartezeit (der Zeitgeber
// wird von Hand ausgelöst), die Abfrage, die Treffer und die Liste; die
// Buchstabensuche, "Löschen", die Vorschläge, der Eingabetasten-Modus und das
// Ergänzen nur des Getippten.
#include "common/Einstellungen.h"
#include "index/Listenpflege.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMenues.h"
#include "search/Ergebnisliste.h"
#include "search/SuchIndex.h"
#include "search/SuchZustand.h"
#include "search/Suchfeld.h"
#include "support/Bedienung.h"
#include "support/TestUmgebung.h"
#include "widgets/Bausteine.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include <memory>
#include <new>
#include <stdexcept>

namespace {

// Ein Hauptfenster mit kleinem Index, wie nach dem Laden einer Indexdatei.
struct Fenster {
    // Applies its settings and, optionally, five songs to t.p before frmMain is built from t.p. It
    // then sets up the columns, selects item 0 of the letter-search menu (the Interpret field in
    // buchstabenSuche) and refreshes the list, in that order, as at the end of loading. With
    // mitEinträgen false, the window starts on an empty index.
    explicit Fenster(bool mitEinträgen = true)
    {
        EinstellungenZustand& e = t.p.einstellungen;
        e.intEinstellungenAuswahlliste = 1;
        e.intEinstellungenAutoCompleteVerwenden = 1;
        e.intEinstellungenSucheNichtBeiAuswahl = 1;
        e.intEinstellungenSucheVorschlägeErstellen = 1;
        IndexOptionenStandard(t.p.indexOptionen, t.p.konstanten);
        if (mitEinträgen) {
            int n = 0;
            // The pre-increment gives the paths /m/1.mp3 to /m/5.mp3 in the order listed, so the
            // unfiltered list has the same order as alle.
            for (const auto& [interpret, titel] : std::initializer_list<std::pair<const char*, const char*>>{
                     {"Abba", "Waterloo"}, {"AC/DC", "Thunderstruck"}, {"Bach", "Air"}, {"Beatles", "Help"},
                     {"Queen", "Bohemian Rhapsody"}})
                LiedAnhängen(t.p, QStringLiteral("/m/%1.mp3").arg(++n), QString::fromUtf8(interpret),
                             QString::fromUtf8(titel));
        }
        f = std::make_unique<frmMain>(t.p);
        f->SpaltenAnpassen();
        f->menüs->mnu_Buchstabensuche_Auswahl_Click(0);
        f->ListeAktualisieren();  // wie am Ende des Ladens
    }

    // The line edit inside the txtSongname combo box, so tests can read its text, its selection
    // and its cursor.
    QLineEdit* box() const { return f->txtSongname->lineEdit(); }
    // Each row of the result list is an index into IndexEintrag, mapped here to its artist tag.
    // Tests can then compare the visible rows, in list order, against plain names.
    QStringList interpreten() const
    {
        QStringList l;
        for (const qint32 e : t.p.ergebnisliste.Zeilen())
            l << t.p.index.IndexEintrag[e].Tag_ID3v1_Interpret;
        return l;
    }
    // Tippen und Tasten gehen an das Suchfeld, das den Fokus hat, wie beim Benutzer.
    void fokus()
    {
        // Focus is set only when it is missing. A failed QVERIFY here returns from this helper
        // alone, so the calling test records the failure and still continues.
        if (QApplication::focusWidget() != f->txtSongname)
            QVERIFY(FokusSetzen(f->txtSongname));
    }
    void tippen(const QString& text)
    {
        fokus();
        TextTippen(text);
    }
    void taste(Qt::Key k)
    {
        fokus();
        TasteDrücken(k);
    }
    // Der Zeitgeber läuft ab.
    void ablaufen()
    {
        // The timer must be running, or there was no pending search to trigger. It is stopped
        // first so it cannot fire a second time later. The handler is then called directly, so the
        // search runs at once instead of after 600 or 1200 ms.
        QVERIFY(f->tmrListe.isActive());
        f->tmrListe.stop();
        f->tmrListe_Timer();
    }
    // Chooses a field in cboSuche. Index 0 is "(Standardsuche)", and the tests use 1 for Interpret
    // and 3 for Titel.
    void feld(int index) { f->cboSuche->setCurrentIndex(index); }
    // Runs a named link's click handler directly, such as cmdSucheLöschen or
    // cmdSuchVorschlägeAnzeigen.
    void verweis(const char* name) { f->verweise.value(QString::fromUtf8(name))->beiKlick(); }

    // Declared before f, so it is constructed before the window built from t.p and destroyed after
    // it.
    TestUmgebung t;
    std::unique_ptr<frmMain> f;
};

// All five artists in insertion order, which is what the list shows when no filter applies.
const QStringList alle{"Abba", "AC/DC", "Bach", "Beatles", "Queen"};

// Ein Suchfeld, dessen Feldwahl mit einer Ausnahme scheitert.
class WerfendesSuchfeld final : public SuchfeldOberfläche {
public:
    // A stub for the search-field interface. Every method returns a constant or does nothing,
    // except SuchfeldFinden, which calls the given function so that it can throw. This lets
    // BuchstabenSuche reach its error handling without a window.
    explicit WerfendesSuchfeld(std::function<void()> werfen) : werfen_(std::move(werfen)) {}
    QString Suchtext() override { return text; }
    void SuchtextSetzen(const QString& t) override { text = t; }
    QString Suchfeld() override { return QStringLiteral("Interpret"); }
    int SuchfeldIndex() override { return 1; }
    void SuchfeldWählen(int) override {}
    // The point where the exception enters BuchstabenSuche. The return is reached only if werfen_
    // does not throw.
    int SuchfeldFinden(const QString&) override
    {
        werfen_();
        return 1;
    }
    bool SuchfeldAktiv() override { return true; }
    void SuchfelderAktivieren() override {}
    void WerteFüllen(const QString&, int) override {}
    void Ergänzen() override {}
    void TimerStarten(int) override {}
    void TimerStoppen() override {}
    void Sanduhr(bool) override {}
    void VorschlägeAnzeigen(const VorschlagsAnzeige&) override {}
    QString BuchstabenFeld() override { return QStringLiteral("Interpret"); }
    void EreignisseVerarbeiten() override {}
    // Backs Suchtext and SuchtextSetzen, so text written by the code under test can be read back.
    QString text;

private:
    std::function<void()> werfen_;
};

}  // namespace

class tst_Suchfeld : public QObject {
    Q_OBJECT

private slots:
    // Checks the start state: 24 search fields, with item 0, item 15 and item 23 spot-checked. The
    // list is unfiltered, autocomplete is allowed, the suggestion area is hidden and both buttons
    // carry their captions.
    void felderUndStart()
    {
        Fenster w;
        QCOMPARE(w.f->cboSuche->count(), 24);
        QCOMPARE(w.f->cboSuche->itemText(0), QStringLiteral("(Standardsuche)"));
        QCOMPARE(w.f->cboSuche->itemText(15), QStringLiteral("Pfad"));
        QCOMPARE(w.f->cboSuche->itemText(23), QStringLiteral("Qualität"));
        QCOMPARE(w.interpreten(), alle);
        QVERIFY(w.t.p.suche.AutoCompleteErlaubt);
        QVERIFY(w.f->fraSuchVorschläge->isHidden());
        QCOMPARE(w.f->cmdSucheLöschen->text(), QStringLiteral("Löschen"));
        QCOMPARE(w.f->cmdSucheMehr->text(), QStringLiteral("Erweiterte Suche"));
    }

    // The expected delay depends on the length of the text. One or two characters ("w", "dc") wait
    // 1200 ms; three or more ("hel", "zzzz") wait 600 ms. The hits are the artists whose chosen
    // field contains the text.
    void tippenWartetUndSucht_data()
    {
        QTest::addColumn<int>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("wartezeit");
        QTest::addColumn<QStringList>("treffer");
        QTest::newRow("zwei Zeichen: 1200 ms") << 0 << "dc" << 1200 << QStringList{"AC/DC"};
        QTest::newRow("drei Zeichen: 600 ms") << 0 << "hel" << 600 << QStringList{"Beatles"};
        // Only "Waterloo" among the five titles contains a "w", so only Abba is left.
        QTest::newRow("ein Zeichen im Feld Titel") << 3 << "w" << 1200 << QStringList{"Abba"};
        QTest::newRow("nichts gefunden") << 1 << "zzzz" << 600 << QStringList{};
    }

    // Autocomplete is switched off so the typed text stays exactly as typed and can be compared
    // with SuchBegriffe. The query uses one criterion stored at index 1 of each array, with
    // operation "000" for typed text.
    void tippenWartetUndSucht()
    {
        QFETCH(int, feld);
        QFETCH(QString, text);
        QFETCH(int, wartezeit);
        QFETCH(QStringList, treffer);
        Fenster w;
        w.t.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 0;
        w.feld(feld);
        QVERIFY(!w.f->tmrListe.isActive());  // ein leeres Feld sucht bei der Feldwahl nicht
        w.tippen(text);
        QCOMPARE(w.f->tmrListe.interval(), wartezeit);
        QCOMPARE(w.interpreten(), alle);  // noch nicht gesucht
        w.ablaufen();
        const SuchZustand& s = w.t.p.suche;
        QCOMPARE(s.SuchkriterienAnzahl, 1);
        QCOMPARE(s.SuchFelder[1], w.f->cboSuche->itemText(feld));
        QCOMPARE(s.SuchBegriffe[1], text);
        QCOMPARE(s.SuchOperationen[1], QStringLiteral("000"));
        QCOMPARE(w.interpreten(), treffer);
        QVERIFY(!w.f->tmrListe.isActive());
    }

    // Typing more restarts the wait with the delay for the new length. "be" has two characters and
    // waits 1200 ms; "bea" has three and waits 600 ms. The single search after expiry uses the
    // full text and matches Beatles.
    void weitereTasteStartetNeu()
    {
        Fenster w;
        w.tippen(QStringLiteral("be"));
        QCOMPARE(w.f->tmrListe.interval(), 1200);
        w.tippen(QStringLiteral("a"));
        QCOMPARE(w.f->tmrListe.interval(), 600);
        w.ablaufen();
        QCOMPARE(w.interpreten(), QStringList{"Beatles"});
    }

    // Backspace over the selected text leaves the field empty. The full list comes back at once,
    // and no timer is left running.
    void leeresFeldSuchtSofort()
    {
        Fenster w;
        w.tippen(QStringLiteral("queen"));
        w.ablaufen();
        QCOMPARE(w.interpreten(), QStringList{"Queen"});
        w.box()->selectAll();
        w.taste(Qt::Key_Backspace);
        QVERIFY(!w.f->tmrListe.isActive());
        QCOMPARE(w.interpreten(), alle);
    }

    // The columns are the letter-search menu item (0 for Interpret, 2 for Titel) and the index of
    // the letter button (0 for "A", 7 for "H", 35 for "9"). The expected field and hits follow,
    // with operation "002" matching only the start of the field.
    void buchstabenSuche_data()
    {
        QTest::addColumn<int>("menuePunkt");
        QTest::addColumn<int>("zeichen");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QStringList>("treffer");
        QTest::newRow("A nach Interpret") << 0 << 0 << "Interpret" << QStringList{"Abba", "AC/DC"};
        QTest::newRow("H nach Titel") << 2 << 7 << "Titel" << QStringList{"Beatles"};
        QTest::newRow("9 nach Interpret: nichts") << 0 << 35 << "Interpret" << QStringList{};
    }

    // A letter click sets the field and puts the button caption into the box. It searches
    // immediately with operation "002", so no timer is left, and autocomplete stays allowed
    // afterwards.
    void buchstabenSuche()
    {
        QFETCH(int, menuePunkt);
        QFETCH(int, zeichen);
        QFETCH(QString, feld);
        QFETCH(QStringList, treffer);
        Fenster w;
        w.f->menüs->mnu_Buchstabensuche_Auswahl_Click(menuePunkt);
        w.f->cmdSucheBuchstabe[zeichen]->beiKlick();
        const SuchZustand& s = w.t.p.suche;
        QCOMPARE(w.f->cboSuche->currentText(), feld);
        QCOMPARE(w.box()->text(), w.f->cmdSucheBuchstabe[zeichen]->text());
        QCOMPARE(s.SuchOperationen[1], QStringLiteral("002"));
        QCOMPARE(w.interpreten(), treffer);
        QVERIFY(s.AutoCompleteErlaubt);
        QVERIFY(!w.f->tmrListe.isActive());
    }

    // end(false) moves the cursor behind "A" without selecting anything, so the typed "b" is
    // appended instead of replacing a selection.
    void buchstabenSucheBehaeltOperationBeimWeitertippen()
    {
        Fenster w;
        w.t.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 0;
        w.f->cmdSucheBuchstabe[0]->beiKlick();
        QCOMPARE(w.interpreten(), (QStringList{"Abba", "AC/DC"}));
        w.box()->end(false);
        w.tippen(QStringLiteral("b"));
        QCOMPARE(w.box()->text(), QStringLiteral("Ab"));
        w.ablaufen();
        QCOMPARE(w.t.p.suche.SuchOperationen[1], QStringLiteral("002"));
        QCOMPARE(w.interpreten(), QStringList{"Abba"});  // beginnt mit, nicht enthält ("Bach" hat kein "ab" am Anfang)
    }

    // All six letter-search menu items (0 to 5) of menu 2 are unchecked, so no field can be
    // chosen. The click then only shows an exclamation-mark message and leaves the list
    // unfiltered.
    void buchstabenSucheOhneFeld()
    {
        Fenster w;
        for (int i = 0; i < 6; ++i)
            w.f->menüs->MenüSetzen(2, QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i), false);
        w.f->cmdSucheBuchstabe[1]->beiKlick();
        QCOMPARE(w.t.ui.meldungsTexte(), QStringList{"Die Suche konnte nicht bestimmt werden."});
        QCOMPARE(w.t.ui.meldungen.first().symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(w.interpreten(), alle);
    }

    // Each expected message is the fixed first line, a line break and a detail. std::bad_alloc
    // gives the out-of-memory text with error 7; any other exception gives its what() text with
    // error 51.
    void buchstabenSucheMitFehler_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("meldung");
        const QString anfang =
            QStringLiteral("Die Such-Abfrage konnte aufgrund eines Fehlers nicht vollständig erstellt werden.\n");
        QTest::newRow("kein Speicher") << 0 << anfang + QStringLiteral("Nicht genügend Speicher (Fehler 7).");
        QTest::newRow("andere Ausnahme") << 1 << anfang + QStringLiteral("kaputt (Fehler 51).");
    }

    // Calls BuchstabenSuche directly on the stub, with no main window. The flag checks show that
    // the exception does not leave changes locked, autocomplete disabled or an immediate search
    // pending.
    void buchstabenSucheMitFehler()
    {
        QFETCH(int, art);
        QFETCH(QString, meldung);
        TestUmgebung t;
        // art is captured by value, so the lambda still has its row's value when SuchfeldFinden
        // calls it.
        WerfendesSuchfeld o([art] {
            if (art == 0)
                throw std::bad_alloc();
            throw std::runtime_error("kaputt");
        });
        BuchstabenSuche(t.p, o, 0);
        QCOMPARE(t.ui.meldungsTexte(), QStringList{meldung});
        QCOMPARE(t.ui.meldungen.first().symbol, MeldungsSymbol::Ausrufezeichen);
        // Das Suchfeld reagiert danach wieder auf Eingaben.
        QVERIFY(!t.p.suche.SucheÄnderungGesperrt);
        QVERIFY(t.p.suche.AutoCompleteErlaubt);
        QVERIFY(!t.p.suche.SucheSofort);
    }

    // After a letter search for "Q", both controls are disabled, as after an extended search with
    // several criteria. "Löschen" must re-enable them and return to a single "(Standardsuche)"
    // criterion with "000", an empty box and all five artists.
    void loeschenBringtAllesZurueck()
    {
        Fenster w;
        w.f->cmdSucheBuchstabe[16]->beiKlick();  // "Q"
        QCOMPARE(w.interpreten(), QStringList{"Queen"});
        // Mehrere Kriterien aus der erweiterten Suche: beide Felder gesperrt.
        w.f->cboSuche->setEnabled(false);
        w.f->txtSongname->setEnabled(false);
        w.verweis("cmdSucheLöschen");
        QCOMPARE(w.f->cboSuche->currentIndex(), 0);
        QCOMPARE(w.box()->text(), QString());
        QVERIFY(w.f->cboSuche->isEnabled() && w.f->txtSongname->isEnabled());
        const SuchZustand& s = w.t.p.suche;
        QCOMPARE(s.SuchkriterienAnzahl, 1);
        QCOMPARE(s.SuchFelder[1], QStringLiteral("(Standardsuche)"));
        QCOMPARE(s.SuchOperationen[1], QStringLiteral("000"));
        QCOMPARE(w.interpreten(), alle);
    }

    // "Queem" in the Interpret field is close to "Queen", while "xyzzy" has no near value. With
    // the setting at 0 no suggestions are built, and the link to build them is offered instead.
    void vorschlagsBereich_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("vorschlaegeErstellen");
        QTest::addColumn<QString>("ueberschrift");
        QTest::addColumn<QStringList>("woerter");
        QTest::addColumn<bool>("verweis");
        QTest::newRow("mit Vorschlägen") << "Queem" << 1 << "Nichts gefunden. Meinten Sie vielleicht..."
                                          << QStringList{"Queen"} << false;
        QTest::newRow("ohne Vorschläge") << "xyzzy" << 1 << "Nichts gefunden. Bitte ändern Sie Ihre Eingabe."
                                          << QStringList{} << false;
        QTest::newRow("nicht gesucht: der Verweis bietet es an")
            << "Queem" << 0 << "Nichts gefunden. Bitte ändern Sie Ihre Eingabe." << QStringList{} << true;
    }

    // The suggestion area opens whenever nothing was found. Its heading, its word list and whether
    // the list is visible depend on the suggestions. The link is checked only when the list is
    // empty, because the list otherwise covers it.
    void vorschlagsBereich()
    {
        QFETCH(QString, text);
        QFETCH(int, vorschlaegeErstellen);
        QFETCH(QString, ueberschrift);
        QFETCH(QStringList, woerter);
        QFETCH(bool, verweis);
        Fenster w;
        w.t.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 0;
        w.t.p.einstellungen.intEinstellungenSucheVorschlägeErstellen = qint16(vorschlaegeErstellen);
        w.feld(1);
        w.tippen(text);
        w.ablaufen();
        frmMain& f = *w.f;
        QVERIFY(!f.fraSuchVorschläge->isHidden());
        QCOMPARE(f.lblSuchVorschlägeÜberschrift->text(), ueberschrift);
        QStringList liste;
        for (int i = 0; i < f.lstSuchVorschläge->count(); ++i)
            liste << f.lstSuchVorschläge->item(i)->text();
        QCOMPARE(liste, woerter);
        QCOMPARE(!f.lstSuchVorschläge->isHidden(), !woerter.isEmpty());
        if (woerter.isEmpty())  // sonst deckt die Liste den Verweis zu
            QCOMPARE(!f.cmdSuchVorschlägeAnzeigen->isHidden(), verweis);
        if (verweis) {
            // Der Verweis sucht einmal mit Vorschlägen; die Einstellung bleibt.
            w.verweis("cmdSuchVorschlägeAnzeigen");
            QVERIFY(f.cmdSuchVorschlägeAnzeigen->isHidden());
            QCOMPARE(f.lstSuchVorschläge->count(), 1);
            QCOMPARE(f.lblSuchVorschlägeÜberschrift->text(), QStringLiteral("Nichts gefunden. Meinten Sie vielleicht..."));
            QCOMPARE(w.t.p.einstellungen.intEinstellungenSucheVorschlägeErstellen, qint16(0));
        }
    }

    // "Beatls" in Interpret finds nothing but yields a single suggestion. Choosing it closes the
    // area and puts "Beatles" in the box. Seven characters give the 600 ms delay, and the search
    // still runs only when the timer expires.
    void vorschlagWaehlenSuchtNachWartezeit()
    {
        Fenster w;
        w.feld(1);
        w.t.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 0;
        w.tippen(QStringLiteral("Beatls"));
        w.ablaufen();
        frmMain& f = *w.f;
        QCOMPARE(f.lstSuchVorschläge->count(), 1);
        f.lstSuchVorschläge->setCurrentRow(0);
        f.lstSuchVorschläge_Click();
        QVERIFY(f.fraSuchVorschläge->isHidden());
        QCOMPARE(w.box()->text(), QStringLiteral("Beatles"));
        QCOMPARE(f.tmrListe.interval(), 600);
        w.ablaufen();
        QCOMPARE(w.interpreten(), QStringList{"Beatles"});
        QCOMPARE(w.t.p.suche.SuchFelder[1], QStringLiteral("Interpret"));
        QVERIFY(f.fraSuchVorschläge->isHidden());
    }

    // With no entries there is nothing to suggest. The area stays hidden, and no message is shown.
    void leererIndexZeigtKeineVorschlaege()
    {
        Fenster w(false);
        w.tippen(QStringLiteral("abc"));
        w.ablaufen();
        QVERIFY(w.f->fraSuchVorschläge->isHidden());
        QVERIFY(w.t.ui.meldungen.isEmpty());
    }

    // In Return-key mode, typing neither completes the text nor starts the timer. activated is
    // emitted by hand because setCurrentIndex alone does not emit it, so the list choice is
    // simulated as a user pick. Return then searches immediately, after completing "b" to "Bach".
    void nurMitEingabetaste()
    {
        Fenster w;
        w.t.p.einstellungen.intEinstellungenSucheNachEingabetaste = 1;
        w.feld(1);
        w.tippen(QStringLiteral("a"));
        QCOMPARE(w.box()->text(), QStringLiteral("a"));  // nicht ergänzt
        QVERIFY(!w.f->tmrListe.isActive());
        // Ein Wert aus der Auswahlliste sucht auch nicht.
        const int queen = w.f->txtSongname->findText(QStringLiteral("Queen"));
        QVERIFY(queen >= 0);
        w.f->txtSongname->setCurrentIndex(queen);
        emit w.f->txtSongname->activated(queen);
        QVERIFY(!w.f->tmrListe.isActive());
        QCOMPARE(w.interpreten(), alle);
        // Eingabe sucht sofort, auch ein einzelnes Zeichen.
        w.box()->setText(QStringLiteral("b"));
        w.taste(Qt::Key_Return);
        QVERIFY(!w.f->tmrListe.isActive());
        QCOMPARE(w.t.p.suche.SuchBegriffe[1], QStringLiteral("Bach"));  // Eingabe ergänzt wie Tippen
        QCOMPARE(w.interpreten(), QStringList{"Bach"});
    }

    // Completion adds "atles" to the typed "be" and selects it, so Backspace removes only that
    // part and it does not come back. Text passed by SucheStarten is searched exactly as given.
    // "ba" matches Abba and Bach, and is not completed. ListeAktualisieren with -1 keeps both the
    // box text and the hits.
    void ergaenztNurGetipptes()
    {
        Fenster w;
        w.feld(1);
        QVERIFY(w.f->txtSongname->count() >= 5);  // die Werte des Felds
        w.tippen(QStringLiteral("be"));
        QCOMPARE(w.box()->text(), QStringLiteral("Beatles"));
        QCOMPARE(w.box()->selectedText(), QStringLiteral("atles"));
        // Rücktaste nimmt den ergänzten Rest weg, ohne dass er wiederkommt.
        w.taste(Qt::Key_Backspace);
        QCOMPARE(w.box()->text(), QStringLiteral("Be"));

        // Vom Programm übergeben: gesucht wird genau der Text.
        w.f->SucheStarten(1, QStringLiteral("ba"));
        QCOMPARE(w.box()->text(), QStringLiteral("ba"));
        QCOMPARE(w.t.p.suche.SuchBegriffe[1], QStringLiteral("ba"));
        QCOMPARE(w.interpreten(), (QStringList{"Abba", "Bach"}));
        QVERIFY(w.t.p.suche.AutoCompleteErlaubt);

        // Die Liste neu, etwa nach dem Laden: der Text im Feld bleibt, wie er ist.
        ListeAktualisieren(w.t.p, -1);
        QCOMPARE(w.box()->text(), QStringLiteral("ba"));
        QCOMPARE(w.interpreten(), (QStringList{"Abba", "Bach"}));
    }

    // Choosing a field while the box holds text restarts the timer (600 ms for three characters)
    // instead of searching at once. "air" was found as Bach's title, but no artist contains it.
    void feldwahlMitTextSuchtNachWartezeit()
    {
        Fenster w;
        w.t.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 0;
        w.tippen(QStringLiteral("air"));
        w.ablaufen();
        QCOMPARE(w.interpreten(), QStringList{"Bach"});
        w.feld(1);  // Interpret: "air" gibt es dort nicht
        QCOMPARE(w.f->tmrListe.interval(), 600);
        w.ablaufen();
        QCOMPARE(w.interpreten(), QStringList{});
    }

    // ListeAktualisieren with 0 reruns the current query, so an entry appended afterwards shows up
    // without a timer. The combo's values are rebuilt as well, while the typed "queen" stays in
    // the box unchanged.
    void listeAktualisierenNimmtNeueEintraegeAuf()
    {
        Fenster w;
        w.feld(1);
        w.t.p.einstellungen.intEinstellungenAutoCompleteVerwenden = 0;
        w.tippen(QStringLiteral("queen"));
        w.ablaufen();
        LiedAnhängen(w.t.p, QStringLiteral("/m/6.mp3"), QStringLiteral("Queensryche"), QStringLiteral("Silent Lucidity"));
        ListeAktualisieren(w.t.p, 0);
        QCOMPARE(w.interpreten(), (QStringList{"Queen", "Queensryche"}));
        QVERIFY(w.f->txtSongname->findText(QStringLiteral("Queensryche")) >= 0);  // Werte neu
        QCOMPARE(w.box()->text(), QStringLiteral("queen"));
        QVERIFY(!w.f->tmrListe.isActive());
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test. The moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_Suchfeld)
#include "tst_Suchfeld.moc"
