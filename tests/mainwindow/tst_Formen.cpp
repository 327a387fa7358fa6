// Die Fenster offscreen: Fortschritt (Stufenfarben, Abbrechen, geschachtelt),
// Menüpunkte nach Schlüssel, Sperre, Beenden-Dialog, Tipps, Statuszeile.
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/Verschluesselung.h"
#include "common/HauptfensterZustand.h"
#include "mainwindow/frmBeenden.h"
#include "mainwindow/frmHinweise.h"
#include "mainwindow/frmIndexBenutzerHinweis.h"
#include "mainwindow/frmInfo.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMenues.h"
#include "search/Ergebnisliste.h"
#include "search/SuchIndex.h"
#include "common/Einstellungen.h"
#include "mainwindow/frmMenues.h"
#include "settings/frmSperre.h"
#include "support/Bedienung.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"
#include "support/TexteGanz.h"
#include "widgets/Bausteine.h"
#include "widgets/QtUi.h"
#include "widgets/frmFortschritt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

// Ein Hauptfenster mit einem Eintrag, dessen Zeile gewählt ist.
void EineDateiGewählt(TestUmgebung& t, frmMain& haupt, const QString& pfad)
{
    // Appends one song at the given path, then prepares the hits, fits the columns, builds the
    // result list and finally selects row 0. The selection comes last because it needs the rows
    // that ListeErstellen has just built. Callers use this to get a description area that shows a
    // chosen file.
    LiedAnhängen(t.p, pfad, QStringLiteral("A"), QStringLiteral("T"));
    TrefferVorbereiten(t.p);
    haupt.SpaltenAnpassen();
    ListeErstellen(t.p, t.p.ergebnisliste, true);
    t.p.ergebnisliste.ZeilenAuswählen({0});
}

}  // namespace

// Runs the main window, its menus and the smaller dialogs as real widgets, offscreen. Each slot
// builds its own TestUmgebung or QtUi, so no state carries from one slot to the next. Dialogs that
// open their own event loop are driven from inside that loop by zero-delay single-shot timers, and
// several slots save a picture of the form with FormBild before the check that may fail.
class tst_Formen : public QObject {
    Q_OBJECT

private slots:
    // The progress window runs with a total of 200. The test expects step 11 to mark stage 0 green
    // and bold and stage 1 grey, and step 150 to move the bold mark to stage 1 while stage 2 stays
    // plain. The cancel button only appears after the first FortschrittZeigen call.
    void fortschrittStufenUndAbbrechen()
    {
        QWidget besitzer;
        besitzer.show();
        QtUi ui(QStringLiteral("tabulon"));
        ui.besitzerSetzen(&besitzer);
        // While the window is shown, starting a run disables the owner widget. The later checks
        // rely on this to see when the run really ends.
        ui.FortschrittStarten(200, true, true, true, QStringLiteral("Lade 'index.kdx'"));
        frmFortschritt* f = ui.fortschrittsFenster();
        QVERIFY(f->isVisible());
        QVERIFY(!besitzer.isEnabled());
        QVERIFY(!f->cmdAbbrechen->isVisible());  // erst ab dem ersten Schritt
        // FortschrittZeigen returns true as long as the run has not been cancelled. Callers use
        // the result to decide whether to go on.
        QVERIFY(ui.FortschrittZeigen(11, QStringLiteral("Datei 11")));
        QVERIFY(f->cmdAbbrechen->isVisible());
        QCOMPARE(f->lblFortschritt[0]->palette().color(QPalette::WindowText), FarbeAlsQColor(FortschrittGrün));
        QVERIFY(f->lblFortschritt[0]->font().bold());
        QCOMPARE(f->lblFortschritt[1]->palette().color(QPalette::WindowText), FarbeAlsQColor(FortschrittGrau));
        QVERIFY(ui.FortschrittZeigen(150, QStringLiteral("-")));
        // A text of "-" is not shown. The process line keeps the previous text, here "Datei 11".
        QCOMPARE(f->lblProzess->text(), QStringLiteral("Datei 11"));  // "-" lässt die Zeile stehen
        QVERIFY(f->lblFortschritt[1]->font().bold() && !f->lblFortschritt[2]->font().bold());
        FormBild(f, QStringLiteral("fortschritt"));

        // Ein zweiter Vorgang mittendrin beendet den ersten nicht.
        ui.FortschrittStarten(10, false, true, false, QStringLiteral("Speichern"));
        // The inner run (total 10) is ended by FortschrittBeenden, but the outer one survives. The
        // window stays visible, the owner stays disabled and the caption goes back to the outer
        // run's text, so nested start and end calls must be balanced.
        QVERIFY(ui.FortschrittZeigen(5, QString()));
        ui.FortschrittBeenden();
        QVERIFY(ui.FortschrittSichtbar());
        QVERIFY(!besitzer.isEnabled());
        QCOMPARE(f->lblVorgang->text(), QStringLiteral("Lade 'index.kdx'"));
        QVERIFY(ui.FortschrittZeigen(160, QString()));

        // A click on cancel takes effect on the next FortschrittZeigen call. That call returns
        // false, hides the window and enables the owner again. Every later call also returns false
        // until a new start.
        f->cmdAbbrechen->click();
        QVERIFY(!ui.FortschrittZeigen(161, QString()));
        QVERIFY(!f->isVisible());
        QVERIFY(besitzer.isEnabled());
        QVERIFY(!ui.FortschrittZeigen(162, QString()));  // ein beendetes Fenster gilt als abgebrochen
        ui.FortschrittBeenden();
    }

    // With the first callback of fortschrittEinrichten returning false, a run shows no window but
    // still disables the owner and enables it again on FortschrittBeenden. With that callback
    // returning true and a total of 0, the first step returns false and already enables the owner,
    // so the run counts as stopped without a FortschrittBeenden call.
    void fortschrittOhneFenster()
    {
        QWidget besitzer;
        QtUi ui(QStringLiteral("tabulon"));
        ui.besitzerSetzen(&besitzer);
        ui.fortschrittEinrichten([] { return false; }, {});
        ui.FortschrittStarten(10, true, true, true, QStringLiteral("x"));
        QVERIFY(!ui.FortschrittSichtbar());
        QVERIFY(!besitzer.isEnabled());
        QVERIFY(ui.FortschrittZeigen(3, QString()));
        ui.FortschrittBeenden();
        QVERIFY(besitzer.isEnabled());
        // Balken mit Gesamt 0: das Fenster endet, der Vorgang hält an.
        ui.fortschrittEinrichten([] { return true; }, {});
        ui.FortschrittStarten(0, false, true, false, QStringLiteral("y"));
        QVERIFY(!ui.FortschrittZeigen(1, QString()));
        QVERIFY(besitzer.isEnabled());
    }

    void auswahlUntermenueWirktAufListe()
    {
        TestUmgebung t;
        frmMain haupt(t.p);
        for (int i = 1; i <= 3; ++i)
            LiedAnhängen(t.p, QStringLiteral("/m/%1.mp3").arg(i), QStringLiteral("A"), QStringLiteral("T%1").arg(i));
        TrefferVorbereiten(t.p);
        haupt.SpaltenAnpassen();
        ListeErstellen(t.p, t.p.ergebnisliste, true);
        // The actions are found by object name through findChild. Renaming "mnu_wähle",
        // "mnu_wählealle" or "mnu_wählekeine" breaks this slot. With the three songs T1 to T3 in
        // the list, "all" must select 3 rows and "none" must select 0.
        QMenu* menü = haupt.menüs->Menü(QStringLiteral("mnu_wähle"));
        QVERIFY(menü);
        auto* alle = menü->findChild<QAction*>(QStringLiteral("mnu_wählealle"));
        auto* keine = menü->findChild<QAction*>(QStringLiteral("mnu_wählekeine"));
        QVERIFY(alle && keine);
        alle->trigger();
        QCOMPARE(t.p.ergebnisliste.auswahl.selectedRows().size(), 3);
        keine->trigger();
        QCOMPARE(t.p.ergebnisliste.auswahl.selectedRows().size(), 0);
    }

    // MenüLesen and MenüSetzen take a numeric selector and a key with an index in brackets.
    // Selector 1 writes the text and selector 4 reads back the same text, "/a/b.kdx". Selector 3
    // round-trips a bool. Selector 5 is rejected when writing and selector 7 when reading. Index
    // 11 is rejected where index 3 is accepted.
    void menuesNachSchluessel()
    {
        TestUmgebung t;
        frmMain haupt(t.p);
        frmMenüs& m = *haupt.menüs;
        QVariant wert;
        QVERIFY(m.MenüLesen(1, QStringLiteral("mnu_dateiladen_datei(3)"), wert));
        QCOMPARE(wert.toString(), QString());
        QVERIFY(m.MenüSetzen(1, QStringLiteral("mnu_dateiladen_datei(3)"), QStringLiteral("/a/b.kdx")));
        QVERIFY(m.MenüLesen(4, QStringLiteral("mnu_dateiladen_datei(3)"), wert));
        QCOMPARE(wert.toString(), QStringLiteral("/a/b.kdx"));
        QVERIFY(m.MenüSetzen(3, QStringLiteral("mnu_dateiladen_datei(3)"), false));
        QVERIFY(m.MenüLesen(3, QStringLiteral("mnu_dateiladen_datei(3)"), wert) && !wert.toBool());
        QVERIFY(!m.MenüSetzen(5, QStringLiteral("mnu_dateiladen_datei(3)"), true));
        QVERIFY(!m.MenüSetzen(3, QStringLiteral("mnu_dateiladen_datei(11)"), true));
        wert = 42;
        // A rejected read returns false and leaves the QVariant as it was, so the 42 set just
        // before must still be there.
        QVERIFY(!m.MenüLesen(7, QStringLiteral("mnu_dateiladen_datei(3)"), wert));
        QCOMPARE(wert.toInt(), 42);
        // Choosing entry 2 makes it the only one of entries 0 to 5 whose selector 2 value is true.
        // The entries act as one exclusive group.
        m.mnu_Buchstabensuche_Auswahl_Click(2);
        for (int i = 0; i < 6; ++i) {
            QVERIFY(m.MenüLesen(2, QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i), wert));
            QCOMPARE(wert.toBool(), i == 2);
        }
        for (const char* versteckt : {"mnu_kontext_zwausschneiden", "mnu_kontext_zwkopieren", "mnu_kontext_zweinfügen"})
            QVERIFY(!m.Punkt(QString::fromUtf8(versteckt))->isVisible());
        // The icon on mnu_rechtsklick_ende only exists after MenüsLaden. After
        // KontextMenüsAnpassen(true), selector 3 is true for mnu_song_mitdiesemnamen and false for
        // mnu_wähleabhier.
        m.MenüsLaden();
        QVERIFY(!m.Punkt(QStringLiteral("mnu_rechtsklick_ende"))->icon().isNull());
        m.KontextMenüsAnpassen(true);
        QVERIFY(m.MenüLesen(3, QStringLiteral("mnu_song_mitdiesemnamen"), wert) && wert.toBool());
        QVERIFY(m.MenüLesen(3, QStringLiteral("mnu_wähleabhier"), wert) && !wert.toBool());
    }

    // The password check is case-sensitive: "geheim" fails against "Geheim". A wrong entry shows
    // the five-second message, disables OK and clears the field. Only the right entry closes the
    // form and sets intEinstellungenSperreAktiv back to 0.
    void sperreFenster()
    {
        TestUmgebung t;
        SperrePasswortSetzen(t.p.einstellungen, QStringLiteral("Geheim"));
        t.p.einstellungen.intEinstellungenSperreAktiv = 1;
        frmSperre s(t.p, nullptr);
        QCOMPARE(s.txtKw->echoMode(), QLineEdit::Password);
        s.show();
        // close() returns false while the lock is active, so the window cannot be closed without
        // the password.
        QVERIFY(!s.close());  // ohne Kennwort kein Schließen
        s.txtKw->setText(QStringLiteral("geheim"));  // andere Schreibweise
        // The queued Ok answers the error message that cmdOk_Click raises. Without it, the message
        // would have no reply to use.
        t.ui.antworten = {Antwort::Ok};
        s.cmdOk_Click();
        QCOMPARE(t.ui.meldungsTexte(), QStringList{"Das von Ihnen eingegebene Kennwort ist falsch.\nBitte versuchen Sie "
                                                   "es in 5 Sekunden noch einmal."});
        QVERIFY(!s.cmdOk->isEnabled());
        QVERIFY(s.txtKw->text().isEmpty());
        // Calls the timer handler directly instead of waiting the five seconds. The handler is
        // what enables OK again.
        s.tmr1_Timer();
        QVERIFY(s.cmdOk->isEnabled());
        s.txtKw->setText(QStringLiteral("Geheim"));
        s.cmdOk_Click();
        QVERIFY(!s.isVisible());
        QCOMPARE(t.p.einstellungen.intEinstellungenSperreAktiv, qint16(0));
    }

    // The minimise button must be the default button. With "always" ticked, the tray choice stores
    // 3 both in the main-window state and in the settings, so the choice is kept for later exits.
    void beendenFenster()
    {
        TestUmgebung t;
        frmBeenden b(t.p, nullptr);
        FormBild(&b, QStringLiteral("beenden"));
        QVERIFY(b.cmdMinimieren->isDefault());
        b.chkImmer->setChecked(true);
        b.cmdTray_Click();
        QCOMPARE(t.p.hauptfenster.BeendenWahl, qint16(3));
        QCOMPARE(t.p.einstellungen.intEinstellungenBeendenReaktion, qint16(3));
    }

    // Starting at tip 26, "next" goes to tip 1, and "back" returns to 26, so the sequence wraps at
    // this end. Each step stores the shown tip in intEinstellungenTippsAktueller. OK with "show
    // again" unticked stores 0.
    void tippFenster()
    {
        TestUmgebung t;
        frmHinweise h(t.p, nullptr);
        h.TippSetzen(26);
        h.cmdVor_Click();
        QCOMPARE(h.txtTippTag, 1);
        QCOMPARE(h.txtTipp->toPlainText(), t.p.konstanten.Tipps[1]);
        QCOMPARE(t.p.einstellungen.intEinstellungenTippsAktueller, qint16(1));
        h.cmdZurück_Click();
        QCOMPARE(h.txtTippTag, 26);
        h.chkWiederZeigen->setChecked(false);
        h.cmdOk_Click();
        QCOMPARE(t.p.einstellungen.intEinstellungenTippsAktueller, qint16(0));
    }

    // Der Tipp beim Start, wie der Benutzer ihn schließt: Esc wirkt wie "&OK",
    // das Schließfeld lässt den zuletzt geblätterten Tipp stehen.
    void tippFensterSchliessen_data()
    {
        // weg is how the dialog is closed and haken is the final state of "show again".
        // gespeichert is the stored value expected afterwards: 0 means no more tips, and 6 is the
        // tip reached by one "next" from tip 5.
        QTest::addColumn<QString>("weg");
        QTest::addColumn<bool>("haken");
        QTest::addColumn<int>("gespeichert");
        QTest::newRow("Esc, Haken weg: keine Tipps mehr") << "Esc" << false << 0;
        QTest::newRow("Esc, Haken bleibt: der gezeigte Tipp") << "Esc" << true << 6;
        QTest::newRow("OK, Haken weg") << "OK" << false << 0;
        QTest::newRow("Schließfeld, Haken weg: der geblätterte Tipp") << "Schließfeld" << false << 6;
    }

    void tippFensterSchliessen()
    {
        QFETCH(QString, weg);
        QFETCH(bool, haken);
        QFETCH(int, gespeichert);
        TestUmgebung t;
        frmMain haupt(t.p);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        bool geschlossen = false;
        ModalNotausgang(&haupt);
        // TippZeigen runs the dialog in its own event loop, so the steps are queued with a zero
        // timer and run inside that loop. geschlossen is read inside the lambda, while h is still
        // known to be valid.
        QTimer::singleShot(0, &haupt, [&] {
            frmHinweise* h = haupt.hinweise;
            QVERIFY(h && h->isVisible());
            QVERIFY(FensterAktiv(h));
            QTest::mouseClick(h->cmdVor, Qt::LeftButton);
            QCOMPARE(h->txtTippTag, 6);
            if (!haken)
                QTest::mouseClick(h->chkWiederZeigen, Qt::LeftButton);
            QCOMPARE(h->chkWiederZeigen->isChecked(), haken);
            if (weg == u"Esc")
                TasteDrücken(Qt::Key_Escape);
            else if (weg == u"OK")
                QTest::mouseClick(h->cmdOk, Qt::LeftButton);
            else
                h->close();  // wie das Schließfeld des Fenstermanagers
            geschlossen = !h->isVisible();
        });
        // TippZeigen only returns after the dialog is closed, so the queued lambda has run by the
        // next line. Starting at 5, one "next" gives the 6 that the lambda checks.
        haupt.TippZeigen(5, QString());
        QVERIFY(geschlossen);
        QCOMPARE(t.p.einstellungen.intEinstellungenTippsAktueller, qint16(gespeichert));
    }

    // Bei der Anfangsgröße passt die Leiste des Players mit allen Verweisen in ihre Spalte.
    void playerleistePasstBeiAnfangsgroesse()
    {
        TestUmgebung t;
        frmMain haupt(t.p);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        // The right edge of each of the four player buttons must be left of the width of
        // fraLinks6. The failing edge is printed.
        const int spalte = haupt.fraLinks6->width();
        for (QWidget* w : std::initializer_list<QWidget*>{haupt.cmdWinampNächster, haupt.cmdWinampVorheriger,
                                                          haupt.cmdWinampEinstellungen, haupt.cmdWinampEnde})
            QVERIFY2(w->geometry().right() < spalte, qPrintable(QString::number(w->geometry().right())));
        haupt.hide();
    }

    // "Pause" wird im Lauf wieder "Spielen", nachdem die Leiste für "Pause"
    // eingepasst wurde: "Spielen" bleibt in seiner Spalte, links von "Nächster".
    void playerleisteSpielenNachPause()
    {
        TestUmgebung t;
        frmMain haupt(t.p);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        // Die Leiste wie bei laufendem Player, der gerade spielt.
        haupt.fraLinks3->show();
        for (QWidget* w : std::initializer_list<QWidget*>{haupt.cmdAbspielen, haupt.cmdAbspielenStopp,
                                                          haupt.cmdWinampNächster, haupt.cmdWinampVorheriger,
                                                          haupt.cmdWinampEinstellungen, haupt.cmdWinampEnde})
            w->show();
        // The button is given the "Pause" text and laid out for it. The click then switches it to
        // "Spielen". The check shows that the layout made for "Pause" still leaves room for
        // "Spielen".
        haupt.cmdAbspielen->setText(QStringLiteral("Pause"));
        haupt.FensterAnordnen();
        QTest::mouseClick(haupt.cmdAbspielen, Qt::LeftButton);
        QCOMPARE(haupt.cmdAbspielen->text(), QStringLiteral("Spielen"));
        const int ende = haupt.cmdAbspielen->x() + haupt.cmdAbspielen->fontMetrics().horizontalAdvance(QStringLiteral("Spielen"));
        // QRect::right() is x + width - 1, hence the + 1. The text may end exactly at the button's
        // edge, but it must end before "Nächster" begins.
        QVERIFY2(ende <= haupt.cmdAbspielen->geometry().right() + 1 && ende < haupt.cmdWinampNächster->x(),
                 qPrintable(QStringLiteral("%1, Nächster bei %2").arg(ende).arg(haupt.cmdWinampNächster->x())));
        haupt.hide();
    }

    void beschreibungZeigtBeideZeilenGanz_data()
    {
        QTest::addColumn<QSize>("größe");
        QTest::addColumn<qreal>("punkte");  // Schrift der Bereiche; größer wirkt wie eine höhere Auflösung
        // 7755 / 15 and 6330 / 15 give 517 × 422 in integer division. QSize(1, 1) asks for the
        // smallest size and leaves the final size to the window's own limits.
        QTest::newRow("entworfene Größe") << QSize(7755 / 15, 6330 / 15) << 8.0;
        QTest::newRow("maximiert auf großem Schirm") << QSize(1600, 1000) << 8.0;
        QTest::newRow("maximiert, größere Schrift") << QSize(1600, 1000) << 11.0;
        QTest::newRow("kleinste Größe") << QSize(1, 1) << 8.0;
    }

    void beschreibungZeigtBeideZeilenGanz()
    {
        QFETCH(QSize, größe);
        QFETCH(qreal, punkte);
        TestUmgebung t;
        frmMain haupt(t.p);
        // The font is set on fläche before the file is chosen and the window is shown, so the
        // layout is worked out for the larger font.
        QFont schrift = haupt.fläche->font();
        schrift.setPointSizeF(punkte);
        haupt.fläche->setFont(schrift);
        EineDateiGewählt(t, haupt, QStringLiteral("/musik/Sammlung/Rock/Live/Jahrgang 1977/ein Lied.mp3"));
        haupt.resize(größe);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        QLabel* titel = haupt.lblIndexdateiUntertitel1;
        QLabel* ordner = haupt.lblIndexDateiUntertitel2;
        QCOMPARE(titel->text(), QStringLiteral("ein Lied.mp3"));
        QVERIFY(titel->font().bold());
        QVERIFY(ordner->isVisible());
        // Jede Zeile so hoch wie ihre Schrift, die Ordnerzeile unter der fetten, beide in der Fläche.
        QVERIFY(titel->height() >= QFontMetrics(titel->font()).height());
        QVERIFY(ordner->height() >= QFontMetrics(ordner->font()).height());
        // bottom() of the title is y + height - 1, so the strict < means the folder line starts
        // below the title with no overlap.
        QVERIFY(titel->geometry().bottom() < ordner->geometry().top());
        QVERIFY(titel->y() >= 0);
        QVERIFY(ordner->geometry().bottom() <= haupt.shpLinks6->geometry().bottom());
        QVERIFY(ordner->geometry().right() < haupt.fraLinks6->width());
        // Wo der Bereich breit genug ist, steht der ganze Ordner da.
        if (haupt.fraLinks6->width() > 600)
            QVERIFY(QFontMetrics(ordner->font()).horizontalAdvance(ordner->text()) <= ordner->width());
        // QString::arg(double) prints 11.0 as "11", so a row here saves a picture named like
        // "beschreibung-1600-11".
        FormBild(haupt.fraLinks6, QStringLiteral("beschreibung-%1-%2").arg(größe.width()).arg(punkte));
        haupt.hide();
    }

    // Kein Text des Hauptfensters ist abgeschnitten oder kleiner als 9 px: bei
    // der Anfangsgröße, schmal, groß; ohne Auswahl und mit einer gewählten Datei.
    void texteGanz_data()
    {
        QTest::addColumn<QSize>("größe");
        QTest::addColumn<bool>("gewählt");
        QTest::newRow("Anfangsgröße, eine Datei gewählt") << QSize() << true;
        QTest::newRow("Anfangsgröße, nichts gewählt") << QSize() << false;
        QTest::newRow("schmal, eine Datei gewählt") << QSize(350, 700) << true;
        QTest::newRow("schmal, nichts gewählt") << QSize(350, 700) << false;
        QTest::newRow("groß") << QSize(1200, 850) << true;
    }
    void texteGanz()
    {
        QFETCH(QSize, größe);
        QFETCH(bool, gewählt);
        TestUmgebung t;
        frmMain haupt(t.p);
        if (gewählt)
            EineDateiGewählt(t, haupt, QStringLiteral("/musik/Sammlung/Rock/Live/Jahrgang 1977/ein Lied.mp3"));
        // An invalid QSize keeps the window's initial size. That row's picture then carries the
        // width -1, as in "texte--1-1".
        if (größe.isValid())
            haupt.resize(größe);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        // AuswahlAnzeigen and FensterAnordnen run again after the window is shown, so the text
        // check sees the final layout and not the one made before the window had its real size.
        haupt.AuswahlAnzeigen();
        haupt.FensterAnordnen();
        const QStringList fehler = TexteNichtGanz(&haupt);
        // The picture is saved before the QVERIFY2 check, so it exists even when the check fails.
        FormBild(&haupt, QStringLiteral("texte-%1-%2").arg(größe.width()).arg(gewählt));
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }

    // Der Start endet, wenn eine Probe scheitert: das fertige Hauptfenster besteht jede.
    void komponentenVorhanden()
    {
        TestUmgebung t;
        frmMain haupt(t.p);
        // Probes 1 to 5 are each run. An Ergebnis counts as true on success, and meldung() gives
        // the text shown on failure.
        for (int probe = 1; probe <= 5; ++probe) {
            const Ergebnis e = haupt.KomponentePrüfen(probe);
            QVERIFY2(e, qPrintable(e.meldung()));
        }
    }

    void fremderIndexHinweis()
    {
        TestUmgebung t;
        // The setting starts at 1, so the hint is shown at all. The two calls below show that
        // closing the hint writes the checkbox state back into this setting.
        t.p.einstellungen.intEinstellungenFremderIndexNachricht = 1;
        frmMain haupt(t.p);
        QStringList gesehen;
        // Der Benutzer nimmt das Häkchen weg und bestätigt.
        QTimer::singleShot(0, &haupt, [&] {
            frmIndexBenutzerHinweis* h = haupt.benutzerHinweis;
            QVERIFY(h && h->isVisible());
            gesehen << h->windowTitle() << h->Label3->text() << h->Label4->text() << h->lblInfo1->text()
                    << h->lblBenutzer->text() << h->lblInfo2->text() << h->chkWiederZeigen->text();
            QVERIFY(h->chkWiederZeigen->isChecked());
            QVERIFY(h->cmdOk->isDefault());
            // Der Name steht hinter lblInfo1 auf derselben Zeile, fett; die zweite Zeile darunter.
            QCOMPARE(h->lblBenutzer->y(), h->lblInfo1->y());
            QVERIFY(h->lblBenutzer->x() > h->lblInfo1->geometry().right());
            QVERIFY(h->lblBenutzer->geometry().right() < h->width());
            QVERIFY(h->lblBenutzer->font().bold());
            QVERIFY(h->lblInfo2->y() > h->lblInfo1->geometry().bottom());
            QVERIFY(h->lblInfo2->geometry().bottom() < h->chkWiederZeigen->y());
            QVERIFY(h->lblInfo2->height() >= h->lblInfo2->heightForWidth(h->lblInfo2->width()));
            FormBild(h, QStringLiteral("fremderindex"));
            h->chkWiederZeigen->setChecked(false);
            h->cmdOk->click();
        });
        // The call returns the state of the "show again" box at closing. Here it is unticked, so
        // it returns false and the setting becomes 0.
        QVERIFY(!haupt.FremderIndexHinweisZeigen(QStringLiteral("Bert")));
        QCOMPARE(gesehen, (QStringList{"Fremde Indexdatei geladen", "fremde indexdatei geladen",
                                       "Sie haben eine Indexdatei eines anderen Benutzers geladen.",
                                       "Sie haben soeben die Indexdatei von", "Bert",
                                       "geladen. Bitte treten Sie mit ihm in Kontakt, wenn Sie Fragen haben.",
                                       "Nachricht erneut zeigen"}));
        QCOMPARE(t.p.einstellungen.intEinstellungenFremderIndexNachricht, qint16(0));
        QVERIFY(!haupt.benutzerHinweis->isVisible());

        // Das Fenster bleibt geladen und behält sein Häkchen; Esc gilt wie Ok.
        bool nochAus = false;
        // The second call reuses the same dialog. nochAus shows that it kept the unticked box.
        // Ticking it and pressing Esc must then act like OK, return true and store 1.
        QTimer::singleShot(0, &haupt, [&] {
            nochAus = !haupt.benutzerHinweis->chkWiederZeigen->isChecked();
            haupt.benutzerHinweis->chkWiederZeigen->setChecked(true);
            QTest::keyClick(haupt.benutzerHinweis, Qt::Key_Escape);
        });
        QVERIFY(haupt.FremderIndexHinweisZeigen(QStringLiteral("<b>Anna</b>")));
        QVERIFY(nochAus);
        // The name is shown as plain text, so a name with markup such as "<b>Anna</b>" appears as
        // written.
        QCOMPARE(haupt.benutzerHinweis->lblBenutzer->textFormat(), Qt::PlainText);
        QCOMPARE(t.p.einstellungen.intEinstellungenFremderIndexNachricht, qint16(1));
    }

    void aussehenErreichtInfoUndFortschritt()
    {
        TestUmgebung t;
        EinstellungenZustand& e = t.p.einstellungen;
        e.lngEinstellungenFarbeFunktionen = 0x00123456;
        e.lngEinstellungenFarbeFunktionenBesucht = 0x00654321;
        e.intEinstellungenFunktionenUnterstreichen = 1;
        frmMain haupt(t.p);
        QtUi ui(QStringLiteral("tabulon"));
        ui.besitzerSetzen(&haupt);
        // Gives frmMain a way to reach the QtUi's progress window, so DesignAnwenden can style
        // that window too.
        haupt.fortschrittsFenster = [&ui] { return ui.fortschrittsFenster(); };
        QVERIFY(!haupt.info);
        // DesignAnwenden creates the info window, which did not exist before. It gives both that
        // window and the progress window the link colour and the underline before either is shown.
        haupt.DesignAnwenden();
        // Beide Fenster gibt es nun, und sie tragen den Verweisstil, bevor sie je gezeigt wurden.
        QVERIFY(haupt.info);
        frmFortschritt* f = ui.fortschrittsFenster();
        for (QLabel* l : {static_cast<QLabel*>(haupt.info->lblWebsite), static_cast<QLabel*>(haupt.info->lblInfodatei),
                          static_cast<QLabel*>(f->lblWebsite)}) {
            QCOMPARE(l->palette().color(QPalette::WindowText), FarbeAlsQColor(0x00123456));
            QVERIFY(l->font().underline());
        }
        // Ein Klick färbt den Verweis des Fortschrittsfensters als besucht.
        f->lblwebsite_Click();
        QCOMPARE(f->lblWebsite->palette().color(QPalette::WindowText), FarbeAlsQColor(0x00654321));
    }

    void strgPSperrtNurAusSuchfeldUndListe_data()
    {
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<bool>("sperrt");
        // Ctrl+P locks only when the focus is in the search box, the search text or the result
        // list. It does nothing from the main window or a task link.
        QTest::newRow("Hauptfenster selbst") << "haupt" << false;
        QTest::newRow("ein Aufgabenverweis") << "verweis" << false;
        QTest::newRow("Suchfeld") << "cboSuche" << true;
        QTest::newRow("Suchtext") << "txtSongname" << true;
        QTest::newRow("Ergebnisliste") << "lstSongs" << true;
    }

    void strgPSperrtNurAusSuchfeldUndListe()
    {
        QFETCH(QString, ziel);
        QFETCH(bool, sperrt);
        TestUmgebung t;
        // Wenige Runden: der Test prüft den Weg der Taste, nicht den Hash.
        t.p.einstellungen.strEinstellungenSperre = KennwortHashBilden(QStringLiteral("Geheim"), 1000);
        frmMain haupt(t.p);
        QWidget* w = ziel == QLatin1String("haupt")         ? static_cast<QWidget*>(&haupt)
                     : ziel == QLatin1String("verweis")     ? haupt.verweise.value(QStringLiteral("cmdListeAufräumen"))
                     : ziel == QLatin1String("cboSuche")    ? haupt.cboSuche
                     : ziel == QLatin1String("txtSongname") ? static_cast<QWidget*>(haupt.txtSongname)
                                                            : static_cast<QWidget*>(haupt.lstSongs);
        // Erscheint die Sperre, gibt der "Benutzer" das Kennwort ein.
        int gesperrt = 0;
        // Every 10 ms the timer looks for an open lock dialog. It counts it, enters the password
        // and confirms. This ends the dialog's modal loop, so TasteDrücken returns either way.
        QTimer entsperren;
        entsperren.setInterval(10);
        QObject::connect(&entsperren, &QTimer::timeout, &haupt, [&] {
            if (auto* s = dynamic_cast<frmSperre*>(QApplication::activeModalWidget())) {
                ++gesperrt;
                s->txtKw->setText(QStringLiteral("Geheim"));
                s->cmdOk_Click();
            }
        });
        entsperren.start();
        // Die Taste geht an das Steuerelement, das den Fokus hat, wie beim Benutzer.
        QVERIFY(FokusSetzen(w));
        TasteDrücken(Qt::Key_P, Qt::ControlModifier);
        // Exactly one lock is expected where it applies. In every case the lock flag ends at 0.
        QCOMPARE(gesperrt, sperrt ? 1 : 0);
        QCOMPARE(t.p.einstellungen.intEinstellungenSperreAktiv, qint16(0));
    }

    void ausDemTrayWieVorher_data()
    {
        QTest::addColumn<bool>("maximiert");
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("zurück");
        // Each of the five ways is run once maximised and once normal, giving ten rows named with
        // a "maximiert: " or "normal: " prefix.
        for (const bool m : {true, false}) {
            const char* z = m ? "maximiert: " : "normal: ";
            QTest::addRow("%sTray, Klick auf das Symbol", z) << m << "tray" << "klick";
            QTest::addRow("%sTray, Programm zeigen", z) << m << "tray" << "zeigen";
            QTest::addRow("%sProgramm zeigen zweimal", z) << m << "zeigen" << "zeigen";
            QTest::addRow("%sMinimiert, Doppelklick", z) << m << "minimieren" << "doppelklick";
            QTest::addRow("%sFenstermanager nimmt die Maximierung", z) << m << "fenstermanager" << "klick";
        }
    }

    void ausDemTrayWieVorher()
    {
        QFETCH(bool, maximiert);
        QFETCH(QString, weg);
        QFETCH(QString, zurück);
        TestUmgebung t;
        frmMain haupt(t.p);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        if (maximiert)
            haupt.showMaximized();
        QCOMPARE(haupt.isMaximized(), maximiert);
        if (weg == QLatin1String("tray")) {
            haupt.InTrayVerstecken();
        } else if (weg == QLatin1String("zeigen")) {
            haupt.ProgrammZeigenUmschalten();
        } else if (weg == QLatin1String("minimieren")) {
            haupt.Minimieren();
        } else {
            // This case clears the maximised flag after hiding. Since the maximised state must
            // still come back, the window has to restore the state it had before hiding and not
            // rely on windowState() at that moment.
            haupt.InTrayVerstecken();
            // Beim Verstecken vergisst das Fenstersystem die Maximierung.
            haupt.setWindowState(haupt.windowState() & ~Qt::WindowMaximized);
        }
        // A window sent to the tray is hidden, while one that is minimised stays visible but
        // minimised. Either counts as gone.
        QVERIFY(!haupt.isVisible() || haupt.isMinimized());
        if (zurück == QLatin1String("klick"))
            haupt.ctlTray_Click();
        else if (zurück == QLatin1String("doppelklick"))
            haupt.ctlTray_DblClick();
        else
            haupt.ProgrammZeigenUmschalten();
        QVERIFY(haupt.isVisible());
        QVERIFY(!haupt.isMinimized());
        QCOMPARE(haupt.isMaximized(), maximiert);
        haupt.hide();
    }

    void titelTippen()
    {
        TestUmgebung t;
        frmMain haupt(t.p);
        // The status text first appears in the title (waited for up to 2 s). The title must then
        // return by itself to NormalerTitel within a further 4 s.
        haupt.StatusAnzeigenFenster(QStringLiteral("Die Indexdatei wurde geladen"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(haupt.windowTitle(), QStringLiteral("Die Indexdatei wurde geladen"), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(haupt.windowTitle(), NormalerTitel(t.p), 4000);
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The .moc include is
// needed because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_Formen)
#include "tst_Formen.moc"
