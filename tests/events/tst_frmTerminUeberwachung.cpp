// Die Fenster der Ereignisse offscreen, über die vorgegebene Oberfläche:
// Verwaltung, Editor, Datumswahl, "Ereignis erreicht" mit Countdown und die
// verpassten Ereignisse. Ein modales Fenster "zeigt" sich, indem es die
// nächste vorbereitete Handlung des Tests ausführt.
#include "common/IndexEintrag.h"
#include "events/EreignisListe.h"
#include "events/TerminEingabe.h"
#include "events/TerminFormen.h"
#include "events/frmTerminUeberwachtungText.h"
#include "events/frmTerminUeberwachung.h"
#include "events/frmTerminUeberwachungDatumWaehlen.h"
#include "events/frmTerminUeberwachungHinzufuegen.h"
#include "events/frmTerminUeberwachungTermin.h"
#include "events/frmTerminUeberwachungTerminVerpasst.h"
#include "support/FormBild.h"
#include "support/Beschriftungen.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include <deque>

namespace {

struct Umgebung {
    // The default "now" of 1 December 2004, 12:00 is the date that the editor's defaults and the
    // "today" checks in these tests are measured against; tests that need a different clock pass
    // their own.
    explicit Umgebung(const QDateTime& jetzt = QDateTime(QDate(2004, 12, 1), QTime(12, 0))) : t(jetzt)
    {
        haupt.resize(800, 600);
        // Each modal dialog that the forms would show is routed here instead. Its title is
        // recorded, and then the oldest queued action is run on it. If nothing is queued, the
        // dialog is only counted in unerwartet and returns without interaction, so tests assert
        // unerwartet == 0 to catch dialogs they did not expect.
        f.modalZeigen = [this](QDialog* d) {
            gezeigt << d->windowTitle();
            if (aktionen.empty()) {
                ++unerwartet;
                return;
            }
            // The action is taken out of the queue before it runs, because many actions call dann
            // themselves for the next dialog they trigger. Those nested actions must land behind
            // this one rather than in front of it.
            auto a = std::move(aktionen.front());
            aktionen.pop_front();
            a(d);
        };
        // Program code such as TerminePrüfen reaches the dialogs through this pointer, so without
        // it the modalZeigen hook above would never be used.
        t.p.ereignisse.fenster = &f;
    }
    TestUmgebung t;
    QWidget haupt;
    // This initializer uses t.p and haupt, so t and haupt must stay declared before f.
    TerminFormen f {t.p, &haupt};
    // Actions are consumed first-in, first-out, in the order dialogs are shown. Every test queues
    // them before the click that opens the matching dialog.
    std::deque<std::function<void(QDialog*)>> aktionen;
    QStringList gezeigt;
    int unerwartet = 0;

    // Queues an action for the next dialog shown.
    void dann(std::function<void(QDialog*)> a) { aktionen.push_back(std::move(a)); }
};

// Collects the text of every column of top-level row r. The row must exist, because topLevelItem
// gives no item for an index past the end.
QStringList Zeile(QTreeWidget* liste, int r)
{
    QStringList texte;
    for (int c = 0; c < liste->columnCount(); ++c)
        texte << liste->topLevelItem(r)->text(c);
    return texte;
}

// Counts the day buttons that would be visible relative to the dialog, which works without showing
// it. In the tests below, February 2004 yields 29 and August 2004 yields 31.
int Sichtbare(const frmTerminÜberwachungDatumWählen& w)
{
    int n = 0;
    for (QPushButton* k : w.cmdTag)
        n += k->isVisibleTo(&w) ? 1 : 0;
    return n;
}

}  // namespace

class tst_frmTerminUeberwachung : public QObject {
    Q_OBJECT

private slots:
    // Hinzufügen über den Editor, dann Ändern, Löschen und Ok, wie ein Benutzer es tut.
    void verwaltungVonAnfangBisOk()
    {
        Umgebung u;
        // The administration form is taken by reference so the nested actions can inspect it while
        // it is open modally.
        frmTerminÜberwachung& v = u.f.verwaltung();
        // This outer action runs only when VerwaltungÖffnen below shows the administration.
        // Everything up to the final Ok happens inside that modal call.
        u.dann([&](QDialog*) {
            QVERIFY(u.t.p.ereignisse.EreignisVerwaltungOffen);
            QVERIFY(v.cmdAbbrechen->isEnabled());
            QCOMPARE(v.lblGefundenAnzahl->text(), QStringLiteral("0 Ereignis(se) eingerichtet"));
            // The editor offers four preset categories. Index 2 is checked here, and index 1 is
            // used later as "Termin".
            QCOMPARE(u.f.editor().cboKategorie->count(), 4);
            QCOMPARE(u.f.editor().cboKategorie->itemText(2), QStringLiteral("Veröffentlichung"));
            // With no events, Ändern only produces message 0 and opens no editor, so no action is
            // consumed.
            v.cmdÄndern->click();
            QCOMPARE(u.t.ui.meldungsTexte().value(0), QStringLiteral("Bitte fügen Sie erst Ereignisse hinzu."));

            // Ein neues Ereignis: Vorgaben, dann eine monatliche Erinnerung.
            u.dann([&](QDialog* d) {
                auto* e = static_cast<frmTerminÜberwachungHinzufügen*>(d);
                QCOMPARE(e->windowTitle(), QStringLiteral("Ereignis hinzufügen"));
                QCOMPARE(e->txtDatum->text(), QStringLiteral("01.12.2004"));
                QCOMPARE(e->cboKategorie->currentText(), QStringLiteral("Erinnerung"));
                QVERIFY(!e->fraBenachrichtigen->isVisibleTo(e));
                QVERIFY(!e->chkWiederkehrendZurücksetzen->isVisibleTo(e));
                e->txtBeschreibung->setText(QStringLiteral("Zeitschrift kommt"));
                e->txtDatum->setText(QStringLiteral("24.12.2004"));
                e->txtDatumBenachrichtigen->clear();
                e->txtDatum_LostFocus();
                QCOMPARE(e->txtDatumBenachrichtigen->text(), QStringLiteral("24.12.2004 00:00:00"));
                e->chkBenachrichtigen->click();
                QVERIFY(e->fraBenachrichtigen->isVisibleTo(e));
                QVERIFY(!e->txtWiederkehrendIntervall->isVisibleTo(e));
                e->cboWiederkehrend->setCurrentIndex(4);
                QVERIFY(e->txtWiederkehrendIntervall->isVisibleTo(e));
                e->txtWiederkehrendIntervall->setText(QStringLiteral("2"));
                e->cboKategorie->setEditText(QStringLiteral("Zeitschrift"));
                FormBild(e, QStringLiteral("Ereignis-Editor"));
                e->cmdOk->click();
            });
            // Neu opens the editor modally, which consumes the nested action queued just above.
            v.cmdNeu->click();
            QCOMPARE(u.t.p.ereignisse.EreignisAnzahl, 1);
            // After the first change Abbrechen is disabled, because only Ok can leave once data
            // was modified.
            QVERIFY(!v.cmdAbbrechen->isEnabled());
            // The row lists description, date, category, notification time, creation time (the
            // fixed "now"), the repeat text for monthly interval 2, and an empty last column.
            QCOMPARE(Zeile(v.lstEreignisse, 0),
                     (QStringList{"Zeitschrift kommt", "24.12.2004 00:00:00", "Zeitschrift", "24.12.2004 00:00:00",
                                  "01.12.2004 12:00:00", "Jeden 2. Monat", ""}));
            QCOMPARE(v.lstEreignisse->currentItem(), v.lstEreignisse->topLevelItem(0));

            // Ohne Wahl: die Meldung; mit Wahl öffnet der Editor das Ereignis wieder.
            v.lstEreignisse->clearSelection();
            v.cmdÄndern->click();
            QCOMPARE(u.t.ui.meldungsTexte().value(1), QStringLiteral("Bitte wählen Sie ein Ereignis."));
            v.lstEreignisse->topLevelItem(0)->setSelected(true);
            u.dann([&](QDialog* d) {
                auto* e = static_cast<frmTerminÜberwachungHinzufügen*>(d);
                QCOMPARE(e->windowTitle(), QStringLiteral("Ereignis ändern"));
                QCOMPARE(e->lblÜberschrift->text(), QStringLiteral("ereignis ändern"));
                QCOMPARE(e->cboWiederkehrend->currentText(), QStringLiteral("Monatsweise"));
                QCOMPARE(e->txtWiederkehrendIntervall->text(), QStringLiteral("2"));
                QCOMPARE(e->cboKategorie->currentText(), QStringLiteral("Zeitschrift"));
                // The category "Zeitschrift" is free text that is not among the presets, so the
                // combo box shows it with no selected index.
                QCOMPARE(e->cboKategorie->currentIndex(), -1);
                QCOMPARE(e->chkHinzuTag, QStringLiteral("1"));
                QVERIFY(!e->chkWiederkehrendZurücksetzen->isVisibleTo(e));
                // Index 1 becomes "Termin" and repeat index 5 becomes the stored code "y", as the
                // checks after the double click confirm.
                e->cboKategorie->setCurrentIndex(1);
                e->cboWiederkehrend->setCurrentIndex(5);
                e->cmdOk->click();
            });
            // A double click opens the same editor as Ändern, consuming the action just queued.
            v.lstEreignisse_DblClick();
            // Events are addressed from index 1: the single event sits at Ereignisse[1].
            QCOMPARE(u.t.p.ereignisse.Ereignisse[1].strWiederkehrend, QStringLiteral("y"));
            QCOMPARE(u.t.p.ereignisse.Ereignisse[1].strKategorie, QStringLiteral("Termin"));
            QCOMPARE(u.t.p.ereignisse.EreignisAnzahl, 1);

            // Löschen: ohne Wahl die Meldung, Nein tut nichts, Ja löscht.
            v.lstEreignisse->clearSelection();
            v.cmdLöschen->click();
            QCOMPARE(u.t.ui.meldungsTexte().value(2), QStringLiteral("Bitte wählen Sie erst ein Ereignis."));
            v.lstEreignisse->topLevelItem(0)->setSelected(true);
            // The answers are consumed in order. The first delete click gets Nein and keeps the
            // event, and the second gets Ja and deletes it.
            u.t.ui.antworten = {Antwort::Nein, Antwort::Ja};
            v.cmdLöschen->click();
            QCOMPARE(u.t.p.ereignisse.EreignisAnzahl, 1);
            v.cmdLöschen->click();
            // Messages 0 to 2 are the three hints, and 3 is the first delete question. Index 4 is
            // therefore the question answered with Ja.
            QCOMPARE(u.t.ui.meldungen.value(4).text,
                     QStringLiteral("Möchten Sie das gewählte Ereignis tatsächlich löschen?"));
            QCOMPARE(u.t.p.ereignisse.EreignisAnzahl, 0);
            QCOMPARE(v.lstEreignisse->topLevelItemCount(), 0);
            QCOMPARE(v.lblGefundenAnzahl->text(), QStringLiteral("0 Ereignis(se) eingerichtet"));
            // Nach einer Änderung führt nur noch Ok hinaus: Esc tut nichts.
            v.reject();
            QVERIFY(u.t.p.ereignisse.EreignisVerwaltungOffen);
            v.cmdOk->click();
        });
        // Opens the administration modally, running the outer action above.
        u.f.VerwaltungÖffnen();
        QCOMPARE(u.unerwartet, 0);
        QVERIFY(!u.t.p.ereignisse.EreignisVerwaltungOffen);
        // Closing with Ok after changes must mark the index as modified.
        QVERIFY(u.t.p.index.IndexGeändert);
        QCOMPARE(u.t.ui.unerwarteteFragen, 0);

        // Beim nächsten Öffnen ist Abbrechen wieder frei und lässt alles, wie es ist.
        u.t.p.index.IndexGeändert = false;
        u.dann([&](QDialog*) {
            QVERIFY(v.cmdAbbrechen->isEnabled());
            v.reject();
        });
        u.f.VerwaltungÖffnen();
        QVERIFY(!u.t.p.ereignisse.EreignisVerwaltungOffen);
        QVERIFY(!u.t.p.index.IndexGeändert);
    }

    void editorTexte()
    {
        Umgebung u;
        // The editor must carry this caption, including its ampersand mnemonic.
        QVERIFY(ZeigtText(&u.f.editor(), QStringLiteral("&Text der Benachrichtigung anpassen (optional)")));
    }

    // Speichern mit einer Erinnerung kurz vor jetzt: die Frage, dann markiert
    // die stille Prüfung das Ereignis, ohne es zu melden.
    void vergangeneErinnerungWirdStillErledigt()
    {
        Umgebung u;
        // One Ja answer is prepared for the single question that the save asks about the past
        // reminder.
        u.t.ui.antworten = {Antwort::Ja};
        frmTerminÜberwachungHinzufügen& e = u.f.editor();
        // The administration is marked open as when the editor is reached from it.
        u.t.p.ereignisse.EreignisVerwaltungOffen = true;
        e.FelderSetzen(NeuesEreignisFelder(u.t.p), true, 0, false);
        e.txtBeschreibung->setText(QStringLiteral("eben"));
        e.chkBenachrichtigen->click();
        // One minute before the fixed "now" of 12:00, so the reminder time is already past when
        // saved.
        e.txtDatumBenachrichtigen->setText(QStringLiteral("01.12.2004 11:59:00"));
        e.cmdOk_Click();
        QCOMPARE(u.t.ui.meldungen.size(), 1);
        QCOMPARE(u.t.p.ereignisse.Ereignisse[1].strZeitBenachrichtigenErledigt, QStringLiteral("1"));
        QVERIFY(u.gezeigt.isEmpty());

        // Ein erledigtes Ereignis zeigt beim Ändern das Kästchen "neu beginnen", unangehakt.
        u.f.verwaltung().lstEreignisse->topLevelItem(0)->setSelected(true);
        u.dann([](QDialog* d) {
            auto* e = static_cast<frmTerminÜberwachungHinzufügen*>(d);
            QVERIFY(e->chkWiederkehrendZurücksetzen->isVisibleTo(e));
            QVERIFY(!e->chkWiederkehrendZurücksetzen->isChecked());
            // Sein Text bricht um und steht mit allen Zeilen über der Knopfreihe.
            e->show();
            QVERIFY(QTest::qWaitForWindowExposed(e));
            QLabel* text = nullptr;
            for (QLabel* l : e->findChildren<QLabel*>())
                if (l->text().startsWith(QStringLiteral("Ereignis ist deaktiviert oder wurde bereits")))
                    text = l;
            QVERIFY(text && text->isVisible());
            // The label must be at least as tall as its wrapped text needs at its width, or lines
            // would be cut off. The message prints both heights on failure.
            QVERIFY2(text->height() >= text->heightForWidth(text->width()),
                     qPrintable(QStringLiteral("%1 < %2").arg(text->height()).arg(text->heightForWidth(text->width()))));
            QVERIFY(text->mapTo(e, QPoint(0, text->height())).y() <= e->cmdOk->y());
            // An empty description makes Ok refuse with a message and keep the dialog. Abbrechen
            // then closes it without saving.
            e->txtBeschreibung->clear();
            e->cmdOk->click();
            e->cmdAbbrechen->click();
        });
        u.f.verwaltung().cmdÄndern_Click();
        QCOMPARE(u.t.ui.meldungsTexte().last(), QStringLiteral("Bitte geben Sie eine Beschreibung ein."));
        // The rejected edit left the stored description untouched.
        QCOMPARE(u.t.p.ereignisse.Ereignisse[1].strBeschreibung, QStringLiteral("eben"));
    }

    // Die Datumswahl aus dem Editor: ">" und Tag 5 behalten die Uhrzeit;
    // Abbrechen lässt das Feld, wie es war.
    void datumswahlAusDemEditor()
    {
        Umgebung u;
        frmTerminÜberwachungHinzufügen& e = u.f.editor();
        e.FelderSetzen(NeuesEreignisFelder(u.t.p), true, 0, false);
        // A time is set so the test can show that month navigation and day clicks keep it.
        e.txtDatum->setText(QStringLiteral("24.12.2004 18:30:00"));
        u.dann([](QDialog* d) {
            auto* w = static_cast<frmTerminÜberwachungDatumWählen*>(d);
            QCOMPARE(w->cboMonat->currentText(), QStringLiteral("12 Dezember"));
            QCOMPARE(w->cboJahr->currentText(), QStringLiteral("2004"));
            // "Next month" from December rolls over to January of the following year.
            w->cmdMonatWeiter->click();
            QCOMPARE(w->cboJahr->currentText(), QStringLiteral("2005"));
            // Navigating months changes only the lists and grid, not the date text.
            QCOMPARE(w->txtDatum->text(), QStringLiteral("24.12.2004 18:30:00"));
            // Januar 2005 beginnt an einem Samstag: Tag 5 ist Knopf 9.
            QCOMPARE(w->cmdTag[9]->text(), QStringLiteral("5"));
            w->cmdTag[9]->click();
            QCOMPARE(w->txtDatum->text(), QStringLiteral("05.01.2005 18:30:00"));
            FormBild(w, QStringLiteral("Datumswahl"));
            w->cmdOk->click();
        });
        // The date button opens the date picker modally, handing over the editor's date text.
        e.cmdDatumWählenTermin->click();
        QCOMPARE(e.txtDatum->text(), QStringLiteral("05.01.2005 18:30:00"));

        u.dann([](QDialog* d) {
            auto* w = static_cast<frmTerminÜberwachungDatumWählen*>(d);
            // Dasselbe Feld wieder: die Wahl zeigt das Datum erneut.
            QCOMPARE(w->cboMonat->currentText(), QStringLiteral("01 Januar"));
            // A day is picked and then rejected, so the editor field must keep 05.01.2005.
            w->cmdTag[10]->click();
            w->reject();
        });
        e.cmdDatumWählenTermin->click();
        QCOMPARE(e.txtDatum->text(), QStringLiteral("05.01.2005 18:30:00"));
        QCOMPARE(u.unerwartet, 0);
    }

    void datumswahlRaster()
    {
        // "Today" is Saturday, 7 August 2004, which drives the highlight checks below.
        Umgebung u(QDateTime(QDate(2004, 8, 7), QTime(9, 0)));
        frmTerminÜberwachungDatumWählen& w = u.f.datumWählen();
        // Setting the text alone rebuilds the grid. The leap year 2004 shows 29 February days and
        // 2005 shows 28.
        w.txtDatum->setText(QStringLiteral("10.2.2004"));
        QCOMPARE(Sichtbare(w), 29);
        w.txtDatum->setText(QStringLiteral("10.2.2005"));
        QCOMPARE(Sichtbare(w), 28);
        // August 2004 beginnt sonntags: letzte Spalte, sechs Zeilen, der 31. ist da.
        w.txtDatum->setText(QStringLiteral("01.08.2004"));
        QCOMPARE(Sichtbare(w), 31);
        // Sunday is the last column, so day 1 is button 6 and day 31 is button 6 + 30 = 36, in the
        // sixth row.
        QCOMPARE(w.cmdTag[6]->text(), QStringLiteral("1"));
        QVERIFY(!w.cmdTag[5]->isVisibleTo(&w));
        QCOMPARE(w.cmdTag[36]->text(), QStringLiteral("31"));
        QVERIFY(w.cmdTag[36]->styleSheet().contains(QStringLiteral("#ffffff")));
        // Heute (Samstag, der 7.) gelb, die übrigen Wochenendtage grün.
        QVERIFY(w.cmdTag[12]->styleSheet().contains(QStringLiteral("#ffffc0")));
        QVERIFY(w.cmdTag[13]->styleSheet().contains(QStringLiteral("#d3fecd")));
        QVERIFY(w.cmdTag[7]->styleSheet().contains(QStringLiteral("#ffffff")));
        w.cmdTag[36]->click();
        // The typed date had no time, so the picked day gets midnight.
        QCOMPARE(w.txtDatum->text(), QStringLiteral("31.08.2004 00:00:00"));
        // März 2004 beginnt montags.
        w.txtDatum->setText(QStringLiteral("3.3.2004"));
        QCOMPARE(w.cmdTag[0]->text(), QStringLiteral("1"));

        // Kein Datum: beide Listen ohne Wahl, ein Tagesklick tut nichts.
        w.txtDatum->setText(QStringLiteral("irgendwann"));
        QCOMPARE(w.cboMonat->currentIndex(), -1);
        QCOMPARE(w.cboJahr->currentIndex(), -1);
        w.cmdTag[0]->click();
        QCOMPARE(w.txtDatum->text(), QStringLiteral("irgendwann"));
        w.cmdOk_Click();
        QCOMPARE(u.t.ui.meldungsTexte(),
                 QStringList{"Bitte geben Sie ein gültiges Datum ein oder wählen Sie eines aus."});
        // Abbrechen leaves txtDatumTag empty, which is what a caller reads as "nothing chosen".
        w.cmdAbbrechen_Click();
        QCOMPARE(w.txtDatumTag, QString());

        // Die Grenzen der Jahresliste (1994 bis 2014).
        w.txtDatum->setText(QStringLiteral("15.1.1994"));
        // "Previous month" from January 1994 stays at the first entry, and "next month" from
        // December 2014 stays at the last one. Stepping back from there still works.
        w.cmdMonatZurück->click();
        QCOMPARE(w.cboMonat->currentIndex(), 0);
        QCOMPARE(w.cboJahr->currentText(), QStringLiteral("1994"));
        w.txtDatum->setText(QStringLiteral("15.12.2014"));
        w.cmdMonatWeiter->click();
        QCOMPARE(w.cboMonat->currentIndex(), 11);
        QCOMPARE(w.cboJahr->currentText(), QStringLiteral("2014"));
        w.cmdMonatZurück->click();
        QCOMPARE(w.cboMonat->currentIndex(), 10);
        // Ein Jahr außerhalb der Liste lässt das gewählte Jahr stehen.
        w.txtDatum->setText(QStringLiteral("15.6.1980"));
        QCOMPARE(w.cboJahr->currentText(), QStringLiteral("2014"));
        QCOMPARE(w.cboMonat->currentIndex(), 5);
    }

    void benachrichtigungMitCountdown()
    {
        Umgebung u(QDateTime(QDate(2004, 12, 24), QTime(18, 0)));
        frmTerminÜberwachungTermin& t = u.f.termin();
        TerminBenachrichtigung b;
        b.text = QStringLiteral("Das Ereignis 'Konzert' vom  wurde erreicht.");
        b.wiederkehrend = true;
        b.nächstes = QStringLiteral("25.12.2004 18:00:00");
        b.hinweis = QStringLiteral("Die nächste Benachrichtigung erfolgt am 25.12.2004 18:00:00.");
        // A ten-second countdown. The label stays empty until the first tick.
        b.sekunden = 10;
        t.Vorbereiten(b);
        QVERIFY(t.optBenachrichtigenWieHinterlegt->isChecked());
        QVERIFY(t.optBenachrichtigenWieHinterlegt->isVisibleTo(&t));
        QCOMPARE(t.lblZeit->text(), b.hinweis);
        QVERIFY(!t.txtZeit->isVisibleTo(&t));
        QCOMPARE(t.txtZeit->text(), b.nächstes);
        QVERIFY(t.lblAusblenden->isVisibleTo(&t));
        QCOMPARE(t.lblAusblenden->text(), QString());
        QVERIFY(t.tmrAusblenden.isActive());
        FormBild(&t, QStringLiteral("Ereignis-erreicht"));

        // The test clock is advanced and the tick is called directly, so no real waiting happens:
        // 10 − 1 = 9 seconds remain.
        u.t.uhr.vorstellen(1);
        t.tmrAusblenden_Timer();
        QCOMPARE(t.lblAusblenden->text(), QStringLiteral("Dieses Fenster schließt in 9 Sekunden..."));
        // "Ja, siehe unten" mit ungültiger Zeit: nach Ablauf die Meldung, das Fenster bleibt.
        t.optBenachrichtigenEingabe->setChecked(true);
        QVERIFY(t.txtZeit->isVisibleTo(&t));
        QCOMPARE(t.lblZeit->text(), QStringLiteral("Geben Sie ein Datum und eine Uhrzeit ein:"));
        t.txtZeit->setText(QStringLiteral("bald"));
        // The result is preset to Rejected so the check after expiry shows that an invalid time
        // does not accept the dialog.
        t.setResult(QDialog::Rejected);
        // At 1 + 9 = 10 seconds the countdown ends and stops the timer. It tries to close with the
        // chosen answer, but "bald" is no valid time, so only the message appears.
        u.t.uhr.vorstellen(9);
        t.tmrAusblenden_Timer();
        QVERIFY(!t.tmrAusblenden.isActive());
        QCOMPARE(u.t.ui.meldungsTexte(), QStringList{"Bitte geben Sie ein gültiges neues Benachrichtigungs-Datum ein."});
        QCOMPARE(t.result(), int(QDialog::Rejected));
        t.txtZeit->setText(QStringLiteral("24.12.2004 19:00"));
        t.cmdOk->click();
        QCOMPARE(t.result(), int(QDialog::Accepted));
        // Wahl reports the chosen option together with the raw text typed into the time field.
        QCOMPARE(t.Wahl().wahl, TerminWahl::Eingabe);
        QCOMPARE(t.Wahl().zeit, QStringLiteral("24.12.2004 19:00"));

        // Ein einmaliges Ereignis ohne Dauer: "Nein" gewählt, kein Countdown.
        b.wiederkehrend = false;
        b.hinweis.clear();
        b.sekunden = 0;
        // The same form is prepared again. A non-recurring event hides the "as stored" option and
        // defaults to Nein, and zero seconds means no countdown.
        t.Vorbereiten(b);
        QVERIFY(t.optBenachrichtigenNicht->isChecked());
        QVERIFY(!t.optBenachrichtigenWieHinterlegt->isVisibleTo(&t));
        QVERIFY(!t.lblAusblenden->isVisibleTo(&t));
        QVERIFY(!t.tmrAusblenden.isActive());
        QCOMPARE(t.Wahl().wahl, TerminWahl::Nein);
    }

    // Der Countdown schließt das Fenster mit der gewählten Antwort, und die
    // Prüfung setzt den Plan fort.
    void countdownSchliesstMitWahl()
    {
        Umgebung u(QDateTime(QDate(2004, 12, 24), QTime(18, 0)));
        EreignisEintrag e;
        e.strBeschreibung = QStringLiteral("Tee");
        // The notification time of 17:50 is before the fixed 18:00, so the check treats it as due.
        // The duration of 3 becomes a three-second countdown.
        e.intBenachrichtigen = 1;
        e.strZeitBenachrichtigen = QStringLiteral("24.12.2004 17:50:00");
        e.strWiederkehrend = QStringLiteral("n");
        e.intWiederkehrend = 15;
        e.intBenachrichtingenDauer = 3;
        // EreignisAnfügen returns the index of a new slot, which is filled with the prepared
        // entry.
        u.t.p.ereignisse.Ereignisse[EreignisAnfügen(u.t.p.ereignisse)] = e;
        u.dann([&](QDialog* d) {
            auto* t = static_cast<frmTerminÜberwachungTermin*>(d);
            QCOMPARE(t->windowTitle(), QStringLiteral("Ereignis erreicht"));
            // Advancing the clock by exactly the duration and ticking once closes the dialog as
            // accepted, without any click.
            u.t.uhr.vorstellen(3);
            t->tmrAusblenden_Timer();
            QCOMPARE(t->result(), int(QDialog::Accepted));
        });
        // The check shows the notification dialog, which consumes the action above, and then
        // stores the done time shown below for the accepted default answer.
        QVERIFY(TerminePrüfen(u.t.p, false, true));
        QCOMPARE(u.t.p.ereignisse.Ereignisse[1].strZeitBenachrichtigenErledigt, QStringLiteral("24.12.2004 18:05:00"));
        QCOMPARE(u.unerwartet, 0);
    }

    // Start mit verpassten Ereignissen: das Fenster listet sie; "Ereignisse
    // ändern..." versteckt es und öffnet die Verwaltung über den Verweis.
    void verpassteEreignisse()
    {
        Umgebung u(QDateTime(QDate(2004, 12, 24), QTime(18, 0)));
        int verweis = 0;
        // Counts how often the missed-events window hands over to the administration.
        u.f.verwaltungVerweis = [&] { ++verweis; };
        for (const char* name : {"Geburtstag Anna", "Buch zurück"}) {
            EreignisEintrag e;
            e.strBeschreibung = QString::fromUtf8(name);
            e.strKategorie = QStringLiteral("Erinnerung");
            e.intBenachrichtigen = 1;
            // Both events lie four days before the fixed 24 December 2004, so both count as
            // missed.
            e.strZeit = QStringLiteral("20.12.2004 00:00:00");
            e.strZeitBenachrichtigen = QStringLiteral("20.12.2004 09:00:00");
            e.strEingerichtetAm = QStringLiteral("01.12.2004 10:00:00");
            u.t.p.ereignisse.Ereignisse[EreignisAnfügen(u.t.p.ereignisse)] = e;
        }
        u.dann([&](QDialog* d) {
            auto* v = static_cast<frmTerminÜberwachungTerminVerpasst*>(d);
            QCOMPARE(v->windowTitle(), QStringLiteral("Verpasste Ereignisse"));
            QCOMPARE(v->lstEreignisse->columnCount(), 5);
            QCOMPARE(v->lstEreignisse->topLevelItemCount(), 2);
            // Rows keep insertion order, so row 1 is the second event. The five columns omit the
            // repeat information that the administration shows.
            QCOMPARE(Zeile(v->lstEreignisse, 1), (QStringList{"Buch zurück", "20.12.2004 00:00:00", "Erinnerung",
                                                               "20.12.2004 09:00:00", "01.12.2004 10:00:00"}));
            FormBild(v, QStringLiteral("Verpasste-Ereignisse"));
            v->cmdÄndern->click();
            // Ändern hides the window rather than opening the administration itself.
            QVERIFY(!v->isVisible());
        });
        QVERIFY(TerminePrüfen(u.t.p, true, true));
        QCOMPARE(verweis, 1);
        // Only the missed-events window was shown modally, so the administration was reached
        // solely through the counter callback.
        QCOMPARE(u.gezeigt, QStringList{"Verpasste Ereignisse"});
    }

    void textDialog()
    {
        Umgebung u;
        frmTerminÜberwachungHinzufügen& e = u.f.editor();
        e.FelderSetzen(NeuesEreignisFelder(u.t.p), true, 0, false);
        u.dann([](QDialog* d) {
            auto* t = static_cast<frmTerminÜberwachtungText*>(d);
            QCOMPARE(t->lblTitel2->text(), QStringLiteral("Geben Sie hier einen Benachrichtigungs-Text ein."));
            QCOMPARE(t->txtInfos->toPlainText(), QString());
            t->txtInfos->setPlainText(QStringLiteral("Karten mitnehmen!"));
            // Ok stores the typed text in cmdMeldungstextTag, and the next open shows it again.
            t->cmdOk->click();
        });
        e.cmdMeldungstext->click();
        QCOMPARE(e.cmdMeldungstextTag, QStringLiteral("Karten mitnehmen!"));
        u.dann([](QDialog* d) {
            auto* t = static_cast<frmTerminÜberwachtungText*>(d);
            QCOMPARE(t->txtInfos->toPlainText(), QStringLiteral("Karten mitnehmen!"));
            t->txtInfos->clear();
            // Rejecting after clearing the text must keep the earlier text.
            t->reject();
        });
        e.cmdMeldungstext->click();
        QCOMPARE(e.cmdMeldungstextTag, QStringLiteral("Karten mitnehmen!"));

        // Die Anwendung kommt aus dem Dateidialog; Abbrechen lässt das Feld.
        u.t.ui.öffnenAntworten = {QStringList{QStringLiteral("/usr/bin/xeyes")}, QStringList{}};
        e.cmdDateiSuchen->click();
        e.cmdDateiSuchen->click();
        QCOMPARE(e.txtStartenAnwendung->text(), QStringLiteral("/usr/bin/xeyes"));
        QCOMPARE(u.unerwartet, 0);
    }

    // Bilder der Verwaltung mit einigen Ereignissen (nur mit TABULON_FORMBILDER).
    void bildDerVerwaltung()
    {
        Umgebung u;
        const QList<EreignisEingabe> liste = [] {
            QList<EreignisEingabe> l;
            EreignisEingabe a;
            a.beschreibung = QStringLiteral("Geburtstag Oma");
            a.datum = QStringLiteral("15.03.2005");
            a.kategorie = QStringLiteral("Erinnerung");
            a.benachrichtigen = 1;
            a.datumBenachrichtigen = QStringLiteral("14.03.2005 09:00");
            // Code 6 with interval 1 sets the repeat for the first entry. The other two entries
            // keep their defaults and differ only in category.
            a.wiederkehrendCode = 6;
            a.intervall = 1;
            l << a;
            EreignisEingabe b;
            b.beschreibung = QStringLiteral("Neues Album erscheint");
            b.datum = QStringLiteral("10.12.2004");
            b.kategorie = QStringLiteral("Veröffentlichung");
            l << b;
            EreignisEingabe c;
            c.beschreibung = QStringLiteral("CD an Jan verliehen");
            c.kategorie = QStringLiteral("Verliehene Dinge");
            c.datum = QStringLiteral("01.11.2004");
            l << c;
            return l;
        }();
        for (const EreignisEingabe& e : liste)
            QVERIFY(EreignisHinzufügen(u.t.p, e));
        u.dann([&](QDialog* d) {
            // The administration lists all three entries when opened. Ok then closes it so
            // VerwaltungÖffnen returns.
            QCOMPARE(static_cast<frmTerminÜberwachung*>(d)->lstEreignisse->topLevelItemCount(), 3);
            FormBild(d, QStringLiteral("Ereignis-Verwaltung"));
            static_cast<frmTerminÜberwachung*>(d)->cmdOk->click();
        });
        u.f.VerwaltungÖffnen();
        QCOMPARE(u.unerwartet, 0);
    }
};

// Creates the application object and runs every private slot of the class as a test.
QTEST_MAIN(tst_frmTerminUeberwachung)
#include "tst_frmTerminUeberwachung.moc"
