// frmIndexVerwaltung: Suche aus dem Dialog, Details der Auswahl, Aktionen je
// Eintrag, Schließen mit und ohne offene Aktionen und "&Ok" auf echten Dateien.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "fileops/frmIndexVerwaltung.h"
#include "support/FormBild.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Vier Dateien, zwei Namen doppelt: a/x.mp3 b/x.mp3 c/x.mp3 d/y.mp3.
QStringList Einrichten(TestUmgebung& u)
{
    // The intEinstellungenNichtVerfügbarFragen setting is set to 1 here, before the dialog under
    // test is created.
    HinzufügenEinrichten(u, QStringLiteral("000"));
    u.p.einstellungen.intEinstellungenNichtVerfügbarFragen = 1;
    QStringList pfade;
    for (const char* n : {"a/x.mp3", "b/x.mp3", "c/x.mp3", "d/y.mp3"}) {
        // Each file holds "123", three bytes, matching Datei_Grösse 3, which the details line
        // later reports as "belegen 3 Bytes".
        pfade << u.datei(QString::fromUtf8(n), "123");
        ImIndex(u.p, pfade.last()).Datei_Grösse = 3;
    }
    u.p.index.IndexTreffer.dimensionieren(u.p.index.IndexAnzahl, true);
    HauptfensterZustand& h = u.p.hauptfenster;
    // All four entries are selected, in index order.
    h.AuswahlEinträge = Feld<qint32>{1, 2, 3, 4};
    h.AuswahlAnzahl = 4;
    return pfade;
}

// The QVERIFY stops the test at once if the chosen method leaves cmdSuchen disabled, instead of
// clicking a button that does nothing.
void Suchen(frmIndexVerwaltung& f, int methode)
{
    f.cboSuchmethode->setCurrentIndex(methode);
    QVERIFY(f.cmdSuchen->isEnabled());
    f.cmdSuchen->click();
}

// Rows are given 1-based and mapped to list rows z - 1. Clearing first makes the selection exactly
// the given rows.
void Zeilen(frmIndexVerwaltung& f, const QList<int>& zeilen)
{
    f.lstEinträge->clearSelection();
    for (int z : zeilen)
        f.lstEinträge->item(z - 1)->setSelected(true);
}

}  // namespace

class tst_frmIndexVerwaltung : public QObject {
    Q_OBJECT

private slots:
    void suchenUndDetails()
    {
        TestUmgebung u;
        Einrichten(u);
        frmIndexVerwaltung f(u.p, nullptr);
        // With method -1 the list is empty, the count reads 0, searching is disabled and the
        // details frame stays hidden.
        f.WähleMehrfache(-1);
        QCOMPARE(f.lstEinträge->count(), 0);
        QCOMPARE(f.lblGefundenAnzahl->text(), QStringLiteral("0 Datei(en)"));
        QVERIFY(!f.cmdSuchen->isEnabled());
        QVERIFY(f.fraDetails->isHidden());

        // Method 0 pairs equal file names. The three "x.mp3" files give two rows, entries 1 with 2
        // and entries 2 with 3, so entry 2 appears in both rows.
        Suchen(f, 0);
        QCOMPARE(f.lstEinträge->count(), 2);
        QCOMPARE(f.lstEinträge->item(0)->text(), QStringLiteral("'x.mp3' und 'x.mp3'"));
        QCOMPARE(f.lblGefundenAnzahl->text(), QStringLiteral("2 Datei(en)"));

        // Row 2 pairs entries 2 and 3. Its labels name both entry numbers, and lblGleich shows the
        // shared name.
        Zeilen(f, {2});
        QVERIFY(!f.fraDetails->isHidden());
        QCOMPARE(f.lblDatei1->text(), QStringLiteral("Dateiname - Eintrag 2"));
        QCOMPARE(f.lblDatei2->text(), QStringLiteral("Dateiname - Eintrag 3"));
        QCOMPARE(f.lblDateiname2->toPlainText(), u.pfad("c/x.mp3"));
        QCOMPARE(f.lblGleich->text(), QStringLiteral("x.mp3"));
        // Only the end of the length text is compared; the part before " Minuten" is not checked.
        QVERIFY2(f.txtDateiLänge1->text().endsWith(" Minuten belegen 3 Bytes"), qPrintable(f.txtDateiLänge1->text()));
        QVERIFY(!f.cboAktion2->isHidden());
        FormBild(&f, QStringLiteral("frmIndexVerwaltung"));

        // Eine Aktion gehört dem Eintrag: Eintrag 2 steht auch in Zeile 1.
        f.cboAktion1->setCurrentIndex(1);
        // The action is stored by entry number, so choosing it for row 2's first file sets
        // VerwaltungAktion[2].
        QCOMPARE(f.v.VerwaltungAktion[2], qint16(1));
        Zeilen(f, {1});
        // In row 1, entry 2 is the second file, so cboAktion2 shows its action. The style sheet
        // marks a set action with "#800000" and an unset one with "#000080".
        QCOMPARE(f.cboAktion2->currentIndex(), 1);
        QVERIFY(f.cboAktion2->styleSheet().contains("#800000"));
        QCOMPARE(f.cboAktion1->currentIndex(), 0);
        QVERIFY(f.cboAktion1->styleSheet().contains("#000080"));

        // Mehrere Zeilen: keine Wahl in den Listen, die Aktionen bleiben; eine Wahl gilt dann für alle.
        f.cmdWählenAlle->click();
        // With both rows selected, the combo shows no choice (-1) and the stored action of entry 2
        // stays.
        QCOMPARE(f.cboAktion1->currentIndex(), -1);
        QCOMPARE(f.lblDateiname1->toPlainText(), QStringLiteral("2 Dateien gewählt"));
        QCOMPARE(f.lblDatei1->text(), QStringLiteral("Dateiname"));
        QCOMPARE(f.v.VerwaltungAktion[2], qint16(1));
        // cboAktion1 then writes to the first entry of each selected row, entries 1 and 2. Entry 3
        // is only a second file, so it stays 0.
        f.cboAktion1->setCurrentIndex(3);
        QCOMPARE(f.v.VerwaltungAktion[1], qint16(3));
        QCOMPARE(f.v.VerwaltungAktion[2], qint16(3));
        QCOMPARE(f.v.VerwaltungAktion[3], qint16(0));

        Zeilen(f, {1});
        // Inverting a selection of row 1 leaves row 2. VerwaltungGewählt holds row numbers, here
        // {2}, not entry numbers.
        f.cmdWählenUmkehren->click();
        QCOMPARE(f.v.VerwaltungGewählt, Feld<qint32>{2});
        f.cmdWählenKeine->click();
        QVERIFY(f.fraDetails->isHidden());

        // Eine neue Suche verwirft jede Wahl, ohne zu fragen.
        Suchen(f, 4);
        QCOMPARE(f.lstEinträge->count(), 3);
        QCOMPARE(OffeneAktionen(f.v), 0);
        QVERIFY(u.ui.meldungen.isEmpty());
    }

    // Einzelne Dateien zeigen nie die Steuerelemente der zweiten Datei.
    void einzelneDateien()
    {
        TestUmgebung u;
        Einrichten(u);
        frmIndexVerwaltung f(u.p, nullptr);
        // Method 6 lists each of the four files on its own row.
        Suchen(f, 6);
        QCOMPARE(f.lstEinträge->count(), 4);
        for (const QList<int>& zeilen : {QList<int>{1}, QList<int>{1, 3}}) {
            Zeilen(f, zeilen);
            // Every control for a second file stays hidden, with one selected row as well as with
            // two.
            for (QWidget* w : std::initializer_list<QWidget*>{f.cboAktion2, f.lblDateiname2, f.lblGleich,
                                                              f.txtDateiLänge2, f.cmdInfos2, f.cmdAbspielen2})
                QVERIFY(w->isHidden());
        }
    }

    void abbrechen_data()
    {
        QTest::addColumn<bool>("mitAktion");
        // The answer is only queued when an action exists, because only then does closing ask.
        QTest::addColumn<int>("antwort");  // 0 Nein, 1 Ja
        QTest::addColumn<bool>("offen");
        QTest::newRow("ohne Aktion") << false << 0 << false;
        QTest::newRow("mit Aktion, Nein") << true << 0 << true;
        QTest::newRow("mit Aktion, Ja") << true << 1 << false;
    }

    // Escape with a pending action asks before closing. "Nein" keeps the dialog open with the
    // action intact, and "Ja" closes. In every case the index paths stay as they were, because no
    // action runs on close.
    void abbrechen()
    {
        QFETCH(bool, mitAktion);
        QFETCH(int, antwort);
        QFETCH(bool, offen);
        TestUmgebung u;
        const QStringList pfade = Einrichten(u);
        frmIndexVerwaltung f(u.p, nullptr);
        f.show();
        Suchen(f, 0);
        if (mitAktion) {
            Zeilen(f, {1});
            f.cboAktion1->setCurrentIndex(1);
            u.ui.antworten = {antwort ? Antwort::Ja : Antwort::Nein};
        }
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(f.isVisible(), offen);
        QCOMPARE(u.ui.meldungsTexte(),
                 mitAktion ? QStringList{"Möchten Sie die noch nicht durchgeführten Änderungen am Index verwerfen und "
                                         "dieses Fenster schließen?"}
                           : QStringList{});
        // Closing never applies the pending action, so the index still lists all four paths.
        QCOMPARE(IndexPfadListe(u.p), pfade);
        QCOMPARE(f.v.VerwaltungAktion[1], qint16(mitAktion ? 1 : 0));
    }

    // "&Ok": ohne Aktion ein Hinweis; mit "Aus Index entfernen" und "Löschen" die Frage, dann geht es.
    void ok()
    {
        TestUmgebung u;
        const QStringList pfade = Einrichten(u);
        frmIndexVerwaltung f(u.p, nullptr);
        f.show();
        Suchen(f, 0);
        // Without any chosen action, Ok only shows the hint and the dialog stays open.
        f.cmdOk->click();
        QCOMPARE(u.ui.meldungsTexte(), QStringList{"Bitte wählen Sie eine Aktion für mindestens eine gefundene Datei."});
        QVERIFY(f.isVisible());

        Zeilen(f, {1});
        // Row 1 holds entries 1 and 2. Action 3 for entry 1 removes it from the index but keeps
        // its file, and action 1 for entry 2 deletes its file. The checks after the run show this.
        f.cboAktion1->setCurrentIndex(3);
        f.cboAktion2->setCurrentIndex(1);
        u.ui.antworten = {Antwort::Nein};
        f.cmdOk->click();
        QVERIFY(f.isVisible());
        // The "Nein" answer leaves the dialog open and nothing changed. The question's default
        // button is recorded as 1.
        QCOMPARE(u.ui.meldungen.last().standardKnopf, 1);
        u.ui.antworten = {Antwort::Ja};
        f.cmdOk->click();
        QVERIFY(!f.isVisible());
        // Only the two entries without an action, 3 and 4, remain in the index.
        QCOMPARE(IndexPfadListe(u.p), (QStringList{pfade[2], pfade[3]}));
        QVERIFY(QFileInfo::exists(pfade[0]));
        QVERIFY(!QFileInfo::exists(pfade[1]));
        // No question beyond the queued answers was asked.
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    // Tag-Editor und Abspielen fehlen noch: gesperrt, und ein Doppelklick tut nichts.
    void dienste()
    {
        TestUmgebung u;
        Einrichten(u);
        frmIndexVerwaltung f(u.p, nullptr);
        // Without the Abspielen and TagEditorStarten callbacks, all four buttons are disabled with
        // the same tooltip.
        for (QPushButton* k : {f.cmdInfos1, f.cmdInfos2, f.cmdAbspielen1, f.cmdAbspielen2}) {
            QVERIFY(!k->isEnabled());
            QCOMPARE(k->toolTip(), QStringLiteral("Noch nicht verfügbar"));
        }
        QList<Feld<qint32>> gespielt, editiert;
        f.Abspielen = [&](const Feld<qint32>& e) { gespielt << e; };
        f.TagEditorStarten = [&](const Feld<qint32>& e, QWidget*) { editiert << e; };
        // Once both callbacks are set, DiensteAnzeigen enables the buttons.
        f.DiensteAnzeigen();
        QVERIFY(f.cmdInfos1->isEnabled());
        Suchen(f, 0);
        Zeilen(f, {1, 2});
        // Rows 1 and 2 hold entries 1 and 2, and 2 and 3. Across the three double-click settings,
        // Abspielen is called exactly once, with both pairs in row order and the duplicate 2 kept.
        // The tag editor is also called exactly once, with {1, 2}.
        for (qint16 art : {0, 2, 3}) {
            u.p.einstellungen.intEinstellungenBeiDoppelklick = art;
            f.lstEinträge_DblClick();
        }
        QCOMPARE(gespielt, QList<Feld<qint32>>{(Feld<qint32>{1, 2, 2, 3})});
        QCOMPARE(editiert, QList<Feld<qint32>>{(Feld<qint32>{1, 2})});
        // cmdAbspielen2 plays the second entry of each selected row, 2 and 3.
        f.cmdAbspielen2->click();
        QCOMPARE(gespielt.last(), (Feld<qint32>{2, 3}));
    }
};

QTEST_MAIN(tst_frmIndexVerwaltung)
#include "tst_frmIndexVerwaltung.moc"
