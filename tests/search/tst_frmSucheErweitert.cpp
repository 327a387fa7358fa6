// Sortieren und die erweiterte Suche offscreen, über dem Hauptfenster: die
// Dialoge werden durch ihre Handler bedient, Fragen beantwortet die
// aufzeichnende Oberfläche. Ein modales Zeigen führt das Skript des Tests aus.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexOptionen.h"
#include "common/TagEditorZustand.h"
#include "mainwindow/frmMain.h"
#include "search/Ergebnisliste.h"
#include "search/SuchIndex.h"
#include "search/SuchZustand.h"
#include "search/Suche.h"
#include "search/frmSortieren.h"
#include "search/frmSucheErweitert.h"
#include "search/frmSucheErweitertHinzufuegen.h"
#include "search/frmSucheErweitertHinzufuegenNeu.h"
#include "search/frmSucheTextbasiert.h"
#include "support/FormBild.h"
#include "support/Beschriftungen.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Test fixture: a TestUmgebung holding five songs, the main window built on it, and a map from a
// dialog's address to the script that drives that dialog while it is shown modally. Entries 2 and
// 4 have the artists "ABBA" and "abba", which differ only in case; the value-list tests depend on
// that.
struct Fenster {
    // The order matters. Standard index options come first, then the five songs, then the window.
    // The window is built on t.p, so it sees exactly these entries, and SpaltenAnpassen and
    // ListeAktualisieren fill the result list before any test reads liste().
    Fenster()
    {
        IndexOptionenStandard(t.p.indexOptionen, t.p.konstanten);
        t.p.einstellungen.intEinstellungenAuswahlliste = 1;
        // The arguments are path, artist, title and album. The tests below rely on this, for
        // example "Waterloo" as the title of entry 4 and "Arrival" as the album of entry 2.
        LiedAnhängen(t.p, "/m/1.mp3", "Queen", "Innuendo", "Innuendo");
        LiedAnhängen(t.p, "/m/2.mp3", "ABBA", "SOS", "Arrival");
        LiedAnhängen(t.p, "/m/3.mp3", "Beatles", "Help", "Help!");
        LiedAnhängen(t.p, "/m/4.mp3", "abba", "Waterloo", "Waterloo");
        LiedAnhängen(t.p, "/m/5.mp3", "Bach", "Air", "Suiten");
        f = std::make_unique<frmMain>(t.p);
        f->SpaltenAnpassen();
        f->ListeAktualisieren();
        // Each time the advanced search shows a dialog modally, this hook looks up that dialog's
        // script and runs it synchronously. If no script is registered, the hook returns at once,
        // so the dialog stays as the handlers left it. Because the lookup happens at show time, a
        // test may register or replace scripts after construction. The lambda captures this, so a
        // Fenster must stay where it was constructed.
        erweitert().modalZeigen = [this](QDialog& d) {
            if (auto it = skripte.find(&d); it != skripte.end())
                it->second();
        };
    }
    // The reference belongs to f and stays valid only as long as the main window lives.
    frmSucheErweitert& erweitert() { return f->sucheErweitertFenster(); }
    // Wie nach der Buchstabensuche: ein Kriterium "beginnt mit" im Feld Interpret.
    void buchstabe(const QString& b)
    {
        SuchZustand& s = t.p.suche;
        // The old criteria are cleared first, so after this call exactly one criterion exists.
        SuchkriterienLeeren(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen);
        // Arguments after the arrays are the term, then the field, then the code. The code has one
        // digit each for must/must not, AND/OR and position. "002" reads as MUSS, UND, "Muss mit
        // Begriff ANFANGEN", which is what aendernUndErneutHinzufuegen finds in the editor.
        SuchkriteriumHinzufügen(s.SuchkriterienAnzahl, s.SuchFelder, s.SuchBegriffe, s.SuchOperationen, b,
                                QStringLiteral("Interpret"), QStringLiteral("002"));
    }
    // Die Pfade in der Reihenfolge des Index und in der der Liste.
    QStringList index() const
    {
        QStringList l;
        // The index is 1-based, so this walks 1 to IndexAnzahl. With an empty index the loop does
        // not run.
        for (qint32 e = 1; e <= t.p.index.IndexAnzahl; ++e)
            l << t.p.index.IndexPfade[e];
        return l;
    }
    QStringList liste() const
    {
        QStringList l;
        // Each row of the result list holds an index number. After a search this therefore yields
        // only the paths of the hits, in display order.
        for (const qint32 e : t.p.ergebnisliste.Zeilen())
            l << t.p.index.IndexPfade[e];
        return l;
    }
    int spalte(const QString& titel) const
    {
        const auto& s = t.p.ergebnisliste.ansicht.spalten;
        // A linear search over the column titles. It returns -1 when no column has the title, so
        // callers check the result before using it.
        for (int i = 0; i < s.size(); ++i)
            if (s[i].titel == titel)
                return i;
        return -1;
    }
    static QStringList zeilen(const QListWidget* l)
    {
        QStringList z;
        for (int i = 0; i < l->count(); ++i)
            z << l->item(i)->text();
        return z;
    }

    // t is declared before f, so on destruction f goes first and never outlives the state it was
    // built on.
    TestUmgebung t;
    std::unique_ptr<frmMain> f;
    // Keyed by the dialog's address. The map is read at show time by the modalZeigen hook set in
    // the constructor.
    std::map<QDialog*, std::function<void()>> skripte;
};

}  // namespace

// Drives sorting and the advanced search dialogs headlessly. Each modal dialog is operated by a
// script that calls its handlers directly and checks the result after the triggering call on the
// main window returns.
class tst_frmSucheErweitert : public QObject {
    Q_OBJECT

private slots:
    // Klick auf "Titel": der Dialog schlägt Titel vor, die anderen Listen stehen auf "Aus".
    void spaltenklickSortiert()
    {
        Fenster w;
        frmSortieren& d = w.f->sortierenFenster();
        // Selects row 0 before sorting, so the final check shows that sorting leaves AuswahlAnzahl
        // at 0.
        w.t.p.ergebnisliste.ZeilenAuswählen({0});
        // Runs synchronously inside lstSongs_ColumnClick. The clicked column "Titel" is
        // preselected, and the other two lists are off.
        d.modalZeigen = [&](frmSortieren& s) {
            QCOMPARE(s.cboSpalte[0]->currentText(), QStringLiteral("Titel"));
            QCOMPARE(s.cboSpalte[1]->currentText(), QStringLiteral("---- Aus ----"));
            QCOMPARE(s.cboSpalte[2]->currentText(), QStringLiteral("---- Aus ----"));
            QCOMPARE(s.cboSpalte[0]->count(), 32);
            QVERIFY(s.optAufsteigend->isChecked());
            FormBild(&s, QStringLiteral("frmSortieren"));
            // Descending by title. Waterloo(4), SOS(2), Innuendo(1), Help(3) and Air(5) give the
            // expected order 4, 2, 1, 3, 5 for both the index and the list.
            s.optAbsteigend->setChecked(true);
            s.cmdKopierenOk_Click();
        };
        const int titel = w.spalte(QStringLiteral("Titel"));
        QVERIFY(titel >= 0);
        w.f->lstSongs_ColumnClick(titel);
        const QStringList erwartet{"/m/4.mp3", "/m/2.mp3", "/m/1.mp3", "/m/3.mp3", "/m/5.mp3"};
        QCOMPARE(w.index(), erwartet);
        QCOMPARE(w.liste(), erwartet);
        QCOMPARE(w.t.p.hauptfenster.AuswahlAnzahl, 0);
        QVERIFY(w.t.p.index.IndexGeändert);
        QCOMPARE(w.t.ui.statusMeldungen.last(), QStringLiteral("Der Index wurde sortiert"));
    }

    void spaltenklickWahlFehlerUndAbbrechen()
    {
        Fenster w;
        frmSortieren& d = w.f->sortierenFenster();
        d.modalZeigen = [&](frmSortieren& s) {
            // Die Nummernspalte hat keinen Titel: der erste Name ist vorgewählt.
            QCOMPARE(s.cboSpalte[0]->currentText(), QStringLiteral("Abspiel-Datum"));
            // Column 2 is set while column 1 is still off. This gaps the criteria, so Ok is
            // refused with the "nacheinander" message and Tag stays "0".
            s.cboSpalte[0]->setCurrentText(QStringLiteral("Interpret"));
            s.cboSpalte[2]->setCurrentText(QStringLiteral("Album"));
            s.cmdKopierenOk_Click();
            QCOMPARE(s.Tag, QStringLiteral("0"));
            // Now column 1 repeats column 0's "Interpret". The second message follows, and the
            // script then cancels.
            s.cboSpalte[1]->setCurrentText(QStringLiteral("Interpret"));
            s.cmdKopierenOk_Click();
            s.cmdAbbrechen_Click();
        };
        const QStringList vorher = w.index();
        w.f->lstSongs_ColumnClick(0);
        QCOMPARE(w.t.ui.meldungsTexte(), (QStringList{"Bitte wählen Sie die Sortier-Kriterien nacheinander aus.",
                                                      "Bitte wählen Sie jede Spalte nur einmal aus."}));
        // Neither refused Ok nor the cancel touches the index order or IndexGeändert.
        QCOMPARE(w.index(), vorher);
        QVERIFY(!w.t.p.index.IndexGeändert);
    }

    void spaltenklickLeererIndex()
    {
        TestUmgebung t;
        IndexOptionenStandard(t.p.indexOptionen, t.p.konstanten);
        frmMain f(t.p);
        // The hook fails the test if the dialog opens at all. An empty index only produces a
        // message.
        f.sortierenFenster().modalZeigen = [](frmSortieren&) { QFAIL("kein Dialog bei leerem Index"); };
        f.lstSongs_ColumnClick(1);
        QCOMPARE(t.ui.meldungsTexte(),
                 QStringList{"Es befinden sich nicht genügend Dateien im Index, um eine Sortierung durchzuführen."});
    }

    // Nach der Buchstabensuche "B": eine Zeile, gewählt. Ein zweites Kriterium
    // aus dem Editor; "Ok" übergibt beide als "(Mehrere Abfragen)".
    void kriteriumHinzufuegenUndUebergeben()
    {
        Fenster w;
        w.buchstabe(QStringLiteral("B"));
        frmSucheErweitert& d = w.erweitert();
        frmSucheErweitertHinzufügen& e = d.editor();
        // Both scripts are registered before the click. The editor script runs nested inside
        // cmdSucheNeu_Click of the outer script.
        w.skripte[&d] = [&] {
            QCOMPARE(Fenster::zeilen(d.lstSucheAuflistung), QStringList{"Suche nach 'B' im Feld 'Interpret'"});
            QVERIFY(d.lstSucheAuflistung->item(0)->isSelected());
            QVERIFY(d.cmdAbbrechen->isEnabled());
            FormBild(&d, QStringLiteral("frmSucheErweitert"));
            QVERIFY(ZeigtText(&d, QStringLiteral("Alle der hier aufgelisteten Suchabfragen")));
            d.cmdSucheNeu_Click();
            QCOMPARE(Fenster::zeilen(d.lstSucheAuflistung),
                     (QStringList{"Suche nach 'B' im Feld 'Interpret'", "Suche nach 'Help' im Feld 'Titel'"}));
            // Adding a criterion disables Abbrechen in the list dialog.
            QVERIFY(!d.cmdAbbrechen->isEnabled());
            d.lstSucheAuflistung->selectAll();
            // With both rows selected, Ändern opens no editor and only shows a message.
            d.cmdSucheÄndern_Click();
            QCOMPARE(w.t.ui.meldungsTexte(), QStringList{"Bitte wählen Sie eine Suchaufgabe."});
            d.cmdOk_Click();
        };
        w.skripte[&e] = [&] {
            QVERIFY(e.chkHinzu->isChecked());
            // The editor lists 24 fields. The value list stays empty until a field other than
            // "(Standardsuche)" is chosen, and "Titel" then yields the five titles of the index.
            QCOMPARE(e.lstSucheArt->count(), 24);
            QCOMPARE(e.lstSucheArt->currentItem()->text(), QStringLiteral("(Standardsuche)"));
            QCOMPARE(e.lstSucheAuswahl->count(), 0);
            e.lstSucheArt->setCurrentRow(3);  // "Titel"
            QCOMPARE(e.lstSucheAuswahl->count(), 5);  // die Titel des Index
            e.txtSucheBegriff->setText(QStringLiteral("Help"));
            // Position 4 is "Muss GLEICH mit dem Begriff sein", so the second criterion's code is
            // "004", read at SuchOperationen[2].
            e.cboSucheWo->setCurrentIndex(4);
            FormBild(&e, QStringLiteral("frmSucheErweitertHinzufuegen"));
            e.cmdOk_Click();
        };
        w.f->cmdSucheMehr_Click();
        QVERIFY(d.isHidden());
        QCOMPARE(w.t.p.suche.SuchOperationen[2], QStringLiteral("004"));
        QCOMPARE(w.f->txtSongname->currentText(), QStringLiteral("(Mehrere Abfragen)"));
        QVERIFY(!w.f->cboSuche->isEnabled() && !w.f->txtSongname->isEnabled());
        // Im gezeigten Fenster ganz zu lesen: der Text passt in die Zeile, abzüglich
        // ihres Rands (zwei Pixel je Seite) und der Schreibmarke.
        w.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.f.get()));
        const QLineEdit* zeile = w.f->txtSongname->lineEdit();
        const int platz = zeile->contentsRect().width() - zeile->textMargins().left() - zeile->textMargins().right() - 5;
        QVERIFY2(zeile->fontMetrics().horizontalAdvance(zeile->text()) <= platz,
                 qPrintable(QString::number(zeile->fontMetrics().horizontalAdvance(zeile->text()))));
        // Artist starts with "B" (Beatles and Bach) AND title equals "Help" leaves only entry 3.
        QCOMPARE(w.liste(), QStringList{"/m/3.mp3"});
    }

    // "Ändern" stellt den gespeicherten Code in die drei Listen; der zweite
    // Aufruf von "Standard-Suche hinzufügen" behält Feld und Optionen.
    void aendernUndErneutHinzufuegen()
    {
        Fenster w;
        w.buchstabe(QStringLiteral("A"));
        frmSucheErweitert& d = w.erweitert();
        frmSucheErweitertHinzufügen& e = d.editor();
        int runde = 0;
        w.skripte[&d] = [&] {
            // Ändern edits the one criterion that buchstabe created. The two following Neu calls
            // open the editor for rounds 2 and 3.
            d.cmdSucheÄndern_Click();
            d.cmdSucheNeu_Click();
            d.cmdSucheNeu_Click();
            d.cmdAbbrechen_Click();
        };
        w.skripte[&e] = [&] {
            ++runde;
            if (runde == 1) {
                QVERIFY(!e.chkHinzu->isChecked());
                // In edit mode the add box is unchecked and chkHinzuTag is "1". The three lists
                // decode the stored code "002".
                QCOMPARE(e.chkHinzuTag, QStringLiteral("1"));
                QCOMPARE(e.lstSucheArt->currentItem()->text(), QStringLiteral("Interpret"));
                QCOMPARE(e.cboSucheMussDarfNicht->currentText(), QStringLiteral("MUSS den Begriff enthalten"));
                QCOMPARE(e.cboSucheUndOder->currentText(), QStringLiteral("UND (alle Begriffe müssen vorkommen)"));
                QCOMPARE(e.cboSucheWo->currentText(), QStringLiteral("Muss mit Begriff ANFANGEN"));
                QCOMPARE(e.cboSucheWo->itemText(4), QStringLiteral("Muss GLEICH mit dem Begriff sein"));
                e.cmdAbbrechen_Click();
            } else if (runde == 2) {
                // Round 2 changes the field and the must option, then cancels. Round 3 shows that
                // these choices survive the cancel while the term is empty again.
                e.lstSucheArt->setCurrentRow(2);  // "Album"
                e.cboSucheMussDarfNicht->setCurrentIndex(1);
                e.cmdAbbrechen_Click();
            } else {
                QCOMPARE(e.txtSucheBegriff->text(), QString());
                QCOMPARE(e.lstSucheArt->currentItem()->text(), QStringLiteral("Album"));
                QCOMPARE(e.cboSucheMussDarfNicht->currentIndex(), 1);
                e.cmdAbbrechen_Click();
            }
        };
        w.f->cmdSucheMehr_Click();
        // All three editor rounds ran inside the single click on the main window.
        QCOMPARE(runde, 3);
        // Abbrechen im Editor ändert nichts: ein Kriterium, Abbrechen des Dialogs blieb bedienbar.
        QCOMPARE(w.t.p.suche.SuchkriterienAnzahl, 1);
        QVERIFY(d.cmdAbbrechen->isEnabled());
    }

    // "direkt starten": Ok im Editor speichert und sucht sofort; die Wahl bleibt Einstellung.
    void direktStarten()
    {
        Fenster w;
        // No criteria, so the dialog opens empty and Neu adds the first one.
        w.t.p.suche.SuchkriterienAnzahl = 0;
        frmSucheErweitert& d = w.erweitert();
        frmSucheErweitertHinzufügen& e = d.editor();
        w.skripte[&d] = [&] { d.cmdSucheNeu_Click(); };
        w.skripte[&e] = [&] {
            QVERIFY(!e.chkDirektStarten->isChecked());
            e.lstSucheArt->setCurrentRow(2);  // "Album"
            e.txtSucheBegriff->setText(QStringLiteral("Suiten"));
            e.chkDirektStarten->setChecked(true);
            e.cmdOk_Click();
        };
        w.f->cmdSucheMehr_Click();
        QVERIFY(d.isHidden());
        // With direct start, Ok in the editor saves and searches at once and closes the list
        // dialog. The box's state is kept as setting 1.
        QCOMPARE(w.t.p.einstellungen.intEinstellungenSucheDirektStarten, qint16(1));
        // A single criterion shows its field and term in the main window rather than "(Mehrere
        // Abfragen)".
        QCOMPARE(w.f->cboSuche->currentText(), QStringLiteral("Album"));
        QCOMPARE(w.f->txtSongname->currentText(), QStringLiteral("Suiten"));
        // The scripts are replaced for the second opening, which checks that the box comes back
        // checked from the setting.
        w.skripte[&d] = [&] { d.cmdSucheNeu_Click(); };
        w.skripte[&e] = [&] {
            QVERIFY(e.chkDirektStarten->isChecked());
            e.cmdAbbrechen_Click();
        };
        w.f->cmdSucheMehr_Click();
    }

    // Alles gelöscht, dann "Ok": das Suchfeld wie nach "Löschen", der Dialog schließt.
    void allesGeloeschtUndOk()
    {
        Fenster w;
        w.buchstabe(QStringLiteral("B"));
        frmSucheErweitert& d = w.erweitert();
        // The recorded answer "Ja" confirms the deletion question that cmdSucheLöschen_Click asks.
        w.t.ui.antworten = {Antwort::Ja};
        w.skripte[&d] = [&] {
            d.lstSucheAuflistung->selectAll();
            d.cmdSucheLöschen_Click();
            QCOMPARE(d.lstSucheAuflistung->count(), 0);
            QVERIFY(!d.cmdAbbrechen->isEnabled());
            d.cmdOk_Click();
        };
        w.f->cmdSucheMehr_Click();
        QCOMPARE(w.t.ui.meldungsTexte(), QStringList{"Möchten Sie diese Such-Abfrage(n) tatsächlich löschen?"});
        QVERIFY(d.isHidden());
        // With no criteria left, the main window's search controls are enabled again, at
        // "(Standardsuche)", and all five entries show.
        QVERIFY(w.f->cboSuche->isEnabled());
        QCOMPARE(w.f->cboSuche->currentText(), QStringLiteral("(Standardsuche)"));
        QCOMPARE(w.liste().size(), 5);
    }

    void leerOffnenUndOk()
    {
        Fenster w;
        frmSucheErweitert& d = w.erweitert();
        bool gelaufen = false;
        w.skripte[&d] = [&] {
            // Die Suche des Starts ist ein leeres Kriterium: löschen, dann schließen mit Abbrechen.
            d.cmdOk_Click();
            gelaufen = true;
        };
        // This is set after the script is registered but before the click. That works because the
        // script only runs at show time.
        w.t.p.suche.SuchkriterienAnzahl = 0;
        w.f->cmdSucheMehr_Click();
        QVERIFY(gelaufen);
        // Ok with zero criteria is refused with this message.
        QCOMPARE(w.t.ui.meldungsTexte(), QStringList{"Bitte fügen Sie mindestens eine Such-Abfrage hinzu."});
    }

    // Der Wertebaum: zehn Felder; "Interpret" öffnet die Interpreten (abba und
    // ABBA als einer), ein Wert die neun übrigen Felder, "Album" darunter die
    // Alben dieses Interpreten. Ok auf dem Album macht zwei Kriterien.
    void wertebaum()
    {
        Fenster w;
        w.t.p.suche.SuchkriterienAnzahl = 0;
        frmSucheErweitert& d = w.erweitert();
        frmSucheErweitertHinzufügenNeu& b = d.baum();
        w.skripte[&d] = [&] { d.cmdSucheNeuErweitert_Click(); };
        w.skripte[&b] = [&] {
            QTreeWidget* t = b.treListe;
            // A field node alone cannot become a criterion, so Ok on it only shows the message.
            QCOMPARE(t->topLevelItemCount(), 10);
            t->setCurrentItem(t->topLevelItem(0));
            b.cmdOk_Click();
            QCOMPARE(w.t.ui.meldungsTexte(),
                     QStringList{"Die aktuelle Auswahl kann nicht in eine Such-Abfrage umgewandelt werden."});
            QTreeWidgetItem* interpret = t->topLevelItem(0);
            interpret->setExpanded(true);
            QStringList werte;
            for (int i = 0; i < interpret->childCount(); ++i)
                werte << interpret->child(i)->text(0);
            // "ABBA" and "abba" appear once, under the spelling of the earlier entry 2, and the
            // values are sorted without regard to case.
            QCOMPARE(werte, (QStringList{"ABBA", "Bach", "Beatles", "Queen"}));
            QTreeWidgetItem* abba = interpret->child(0);
            // The node click fills the value node with the nine other fields. Album under ABBA
            // then holds Arrival and Waterloo.
            b.treListe_NodeClick(abba);
            QCOMPARE(abba->childCount(), 9);
            QTreeWidgetItem* album = abba->child(0);
            QCOMPARE(album->text(0), QStringLiteral("Album"));
            album->setExpanded(true);
            QCOMPARE(album->childCount(), 2);
            // A second click on an already filled node adds no duplicates.
            b.treListe_NodeClick(album);  // schon gefüllt: nichts ändert sich
            QCOMPARE(album->childCount(), 2);
            t->setCurrentItem(album->child(1));
            FormBild(&b, QStringLiteral("frmSucheErweitertHinzufuegenNeu"));
            b.cmdOk_Click();
        };
        w.f->cmdSucheMehr_Click();
        QCOMPARE(Fenster::zeilen(d.lstSucheAuflistung),
                 (QStringList{"Suche nach 'ABBA' im Feld 'Interpret'", "Suche nach 'Waterloo' im Feld 'Album'"}));
        // Ok on an album under an artist yields the artist criterion plus an album criterion coded
        // "000".
        QCOMPARE(w.t.p.suche.SuchOperationen[2], QStringLiteral("000"));
        QVERIFY(!d.cmdAbbrechen->isEnabled());
    }

    // Die Mehrfachsuche: Resultate, Details, gesperrte Aktionen, Meldung ohne
    // Wahl, die Aktion mit den gewählten Dateien und das Ziehen als Dateiliste.
    void mehrfachsuche()
    {
        Fenster w;
        frmSucheErweitert& d = w.erweitert();
        frmSucheTextbasiert& m = d.mehrfachsuche();
        QList<qint32> gespielt;
        QList<qint32> bearbeitet;
        w.skripte[&d] = [&] { d.cmdSucheTestbasiert_Click(); };
        w.skripte[&m] = [&] {
            QVERIFY(m.fraResultate->isHidden());
            // The blank line yields no row. "abba" matches entries 2 and 4 without regard to case.
            // A single hit shows its path directly, and "xyz" shows "(Nichts gefunden)".
            m.txtAbfragen->setPlainText(QStringLiteral("abba\nQueen - Innuendo\n\nxyz"));
            m.cmdVerarbeiten_Click();
            QVERIFY(!m.fraResultate->isHidden());
            QCOMPARE(m.lstResultate->topLevelItemCount(), 3);
            QCOMPARE(m.lstResultate->topLevelItem(0)->text(1), QStringLiteral("2 Resultate"));
            QCOMPARE(m.lstResultate->topLevelItem(1)->text(1), QStringLiteral("/m/1.mp3"));
            QCOMPARE(m.lstResultate->topLevelItem(2)->text(1), QStringLiteral("(Nichts gefunden)"));
            QCOMPARE(m.lstResultateDetails->topLevelItemCount(), 0);
            m.lstResultate->topLevelItem(0)->setSelected(true);
            QCOMPARE(m.lstResultateDetails->topLevelItemCount(), 2);
            QVERIFY(m.cmdAbspielen->isEnabled());
            QCOMPARE(m.cmdExport->toolTip(), QString());
            FormBild(&m, QStringLiteral("frmSucheTextbasiert"));
            // Abspielen geht den Weg des Hauptfensters: nicht anhängen, nichts leeren.
            w.f->abspielen = [&](const Feld<qint32>& e, bool anhängen, bool ausführen, bool leeren, const QString&) {
                QVERIFY(!anhängen && !ausführen && !leeren);
                for (const qint32 n : e)
                    gespielt << n;
            };
            m.lstResultate_MouseUp();
            QVERIFY(m.cmdAbspielen->isEnabled());
            QVERIFY(m.cmdInfos->isEnabled());
            QVERIFY(m.cmdExport->isEnabled());
            m.cmdAbspielen_Click();
            // A selected result row alone is not enough: without a selected detail, Abspielen only
            // shows a message and dragging yields no data.
            QCOMPARE(w.t.ui.meldungsTexte(),
                     QStringList{"Bitte wählen Sie mindestens eine Datei, um diese Funktion auszuführen."});
            QVERIFY(!m.lstResultateDetails_OLEStartDrag());
            // Detail item 1 is entry 4 (/m/4.mp3), because entry 2 comes first. Play, tag edit and
            // drag therefore all see {4}.
            m.lstResultateDetails->topLevelItem(1)->setSelected(true);
            m.cmdAbspielen_Click();
            w.t.p.tagEditor.Starten = [&](const Feld<qint32>& e, QWidget*) {
                for (const qint32 n : e)
                    bearbeitet << n;
            };
            m.cmdInfos_Click();
            std::unique_ptr<QMimeData> daten(m.lstResultateDetails_OLEStartDrag());
            QVERIFY(daten);
            QCOMPARE(daten->urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/m/4.mp3"))});
            // Ändern returns to the query text and hides the results frame.
            m.cmdÄndern_Click();
            QVERIFY(m.fraResultate->isHidden());
            m.cmdOk_Click();
            d.cmdAbbrechen_Click();
        };
        w.f->cmdSucheMehr_Click();
        QCOMPARE(gespielt, QList<qint32>{4});
        QCOMPARE(bearbeitet, QList<qint32>{4});
        // Die Suche des Hauptfensters bleibt, wie sie war.
        QCOMPARE(w.liste().size(), 5);
    }

    // Ein Laden blendet die erweiterte Suche aus.
    void ladenBlendetAus()
    {
        Fenster w;
        frmSucheErweitert& d = w.erweitert();
        // Shown directly rather than modally, so no script runs and the hide can be observed.
        d.show();
        w.f->SucheErweitertAusblenden();
        QVERIFY(d.isHidden());
    }
};

// The widget tests need a full application object, which QTEST_MAIN creates, unlike the GUI-less
// main of the other search tests.
QTEST_MAIN(tst_frmSucheErweitert)
#include "tst_frmSucheErweitert.moc"
