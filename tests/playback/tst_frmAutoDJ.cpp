// Der AutoDJ-Assistent: Vorbelegen aus den Einstellungen, Genre-Liste,
// Seitenwechsel, Angaben zur Auswahl, Doppelklick, Ziehen und Speichern beim Schließen.
#include "../search/SuchIndex.h"
#include "common/Einstellungen.h"
#include "playback/frmAutoDJ.h"
#include "platform/Zufallsquelle.h"
#include "support/Bedienung.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

namespace {

// Records one callback made by the dialog: which action it was and the entry numbers it passed,
// copied into a QList so QCOMPARE can check them.
struct Aufruf {
    QString was;
    QList<qint32> einträge;
};

// Copies the entries of a Feld into a QList in iteration order, so selections and callback
// arguments can be compared with QCOMPARE.
QList<qint32> Liste(const Feld<qint32>& f)
{
    return QList<qint32>(f.begin(), f.end());
}

// Ein Index mit Rock (ID3v1), Pop (ID3v2) und einem Lied ohne Genre; alle oft gespielt.
struct Umgebung {
    // Appends five entries, numbered 1 to 5 in call order. All five have a read ID3v1 tag and were
    // requested 4 times. The settings turn on ID3v1 genres only and preset the maximum to "10" and
    // the skip time to "1".
    Umgebung()
    {
        t.p.konstanten = TestKonstanten();
        // The dialog draws its random choices from this seeded source. The tests still sort texts
        // or read entry numbers back from the items rather than rely on list order.
        t.p.zufall = &zufall;
        // v1Code goes in as a one-character genre string. The ID3v2 tag is marked as read only
        // when a TCON text is given, so only "Vier" has one.
        const auto lied = [&](const QString& titel, int v1Code, const QString& v2, const QString& am) {
            EintragAnhängen(t.p, "/musik/" + titel + ".mp3", [&](IndexEintrag& e) {
                e.TAG_Gelesen[0] = 1;
                e.Tag_ID3v1_Interpret = QStringLiteral("Band");
                e.Tag_ID3v1_Titel = titel;
                e.Tag_ID3v1_Genre = QString(QChar(v1Code));
                if (!v2.isEmpty()) {
                    e.TAG_Gelesen[1] = 1;
                    e.Tag_ID3v2_TCON = v2;
                }
                // The count 4 is what angabenZurAuswahl expects in "insgesamt 4 Mal".
                e.Datei_AngefordertAnzahl = 4;
                // Only "Eins" has a time of day. The other dates must show as "00:00:00" in the
                // statistics label.
                e.Datei_AngefordertGespieltAm = am;
            });
        };
        lied("Eins", 17, "", "01.12.2003 20:15:00");  // 17 = Rock
        lied("Zwei", 17, "", "02.12.2003");
        lied("Drei", 17, "", "03.12.2003");
        // "Pop" exists only in Vier's ID3v2 tag, so it shows up in the genre list only while ID3v2
        // is in use.
        lied("Vier", 255, "Pop", "04.12.2003");
        lied("Fünf", 255, "", "05.12.2003");
        s.intEinstellungenAutoDJID3v1Verwenden = 1;
        s.intEinstellungenAutoDJID3v2Verwenden = 0;
        s.strEinstellungenAutoDJFindeAnzahl = QStringLiteral("10");
        s.strEinstellungenAutoDJAuslassenZeit = QStringLiteral("1");
        // vorbelegen overrides this unit per row.
        s.intEinstellungenAutoDJAuslassenGröße = 2;
    }
    // Hakt die Genres mit diesen Texten an.
    void anhaken(const QStringList& genres)
    {
        // Only checks items; items already checked stay checked and texts not in the list are
        // ignored. The list must first be filled by Vorbelegen.
        for (int i = 0; i < f.lstFelder->count(); ++i)
            if (genres.contains(f.lstFelder->item(i)->text()))
                f.lstFelder->item(i)->setCheckState(Qt::Checked);
    }
    // Returns each item text with "*" appended when it is checked, so one comparison covers both
    // the order and the check states.
    QStringList genres() const
    {
        QStringList l;
        for (int i = 0; i < f.lstFelder->count(); ++i)
            l << f.lstFelder->item(i)->text() + (f.lstFelder->item(i)->checkState() == Qt::Checked ? "*" : "");
        return l;
    }
    // Alle Aktionen verbunden; jeder Aufruf wird aufgezeichnet.
    void verbinden()
    {
        // The anhängen flag decides the recorded name, which lets doppelklick tell "play" apart
        // from "add to playlist".
        f.Abspielen = [this](const Feld<qint32>& e, bool anhängen) {
            aufrufe << Aufruf{anhängen ? "Playlist" : "Abspielen", Liste(e)};
        };
        // A QCOMPARE failure inside the callback still fails the running test function.
        f.TagEditorStarten = [this](const Feld<qint32>& e, QWidget* besitzer) {
            QCOMPARE(besitzer, &f);
            aufrufe << Aufruf{"Tag-Editor", Liste(e)};
        };
        f.ExportierenAnzeigen = [this](const Feld<qint32>& e, QWidget*) { aufrufe << Aufruf{"Export", Liste(e)}; };
    }
    // Vorbelegen, zeigen, Rock wählen und Vorschläge erstellen.
    void vorschläge()
    {
        // Vorbelegen must come first because it fills the genre list that anhaken searches. With
        // only Rock checked, entries 1 to 3 are found.
        f.Vorbelegen();
        f.show();
        anhaken({"Rock"});
        f.cmdErstellen_Click();
    }
    // The four buttons that need a selection to be enabled.
    QList<QPushButton*> aktionen() const { return {f.cmdInfos, f.cmdAbspielen, f.cmdInPlaylist, f.cmdExport}; }

    TestUmgebung t;
    // Members are initialised in declaration order. t exists before s binds to t.p.einstellungen
    // and before f is built from t.p.
    SaatZufall zufall {5};
    // The dialog reads these settings in Vorbelegen and writes them back on close, so the tests
    // set and check values through this alias.
    EinstellungenZustand& s = t.p.einstellungen;
    frmAutoDJ f {t.p, nullptr};
    QList<Aufruf> aufrufe;
};

} // namespace

// Each slot builds its own Umgebung, so no dialog or index state carries over between tests.
class tst_frmAutoDJ : public QObject {
    Q_OBJECT

private slots:
    // Das Vorbelegen übernimmt die Einstellungen; eine Einheit außerhalb 0..2 heißt "Tage".
    void vorbelegen_data()
    {
        QTest::addColumn<int>("einheit");
        QTest::addColumn<int>("v2");
        QTest::addColumn<QString>("gewaehlt");
        QTest::addColumn<QStringList>("genres");
        // With ID3v1 only, Vier's Pop is missing. Vier and Fünf together give the "(Dateien ohne
        // Genre)" entry.
        QTest::newRow("Stunden, nur ID3v1") << 1 << 0 << "Stunden" << QStringList{"(Dateien ohne Genre)", "Rock"};
        QTest::newRow("5 heißt Tage, beide Tags") << 5 << 1 << "Tage"
                                                  << QStringList{"(Dateien ohne Genre)", "Pop", "Rock"};
        QTest::newRow("-1 heißt Tage") << -1 << 0 << "Tage" << QStringList{"(Dateien ohne Genre)", "Rock"};
    }
    void vorbelegen()
    {
        QFETCH(int, einheit);
        QFETCH(int, v2);
        Umgebung u;
        // The settings fields are qint16, hence the casts.
        u.s.intEinstellungenAutoDJAuslassenGröße = qint16(einheit);
        u.s.intEinstellungenAutoDJID3v2Verwenden = qint16(v2);
        // This setting drives chkSehrAlteHäufiger. chkAlteSeltener follows AuslassenVorKurzem,
        // which is not set here.
        u.s.intEinstellungenAutoDJFindenVorLängerem = 1;
        u.f.Vorbelegen();
        QTEST(u.f.cboZeiteinheit->currentText(), "gewaehlt");
        QTEST(u.genres(), "genres");
        QCOMPARE(u.f.chkID3v2Verwenden->isChecked(), v2 == 1);
        QCOMPARE(u.f.txtMaximum->text(), QStringLiteral("10"));
        QCOMPARE(u.f.txtZeit->text(), QStringLiteral("1"));
        QVERIFY(!u.f.chkAlteSeltener->isChecked());
        QVERIFY(u.f.chkSehrAlteHäufiger->isChecked());
        // isHidden is used because the dialog is never shown in this test, so isVisible would be
        // false for every frame.
        QVERIFY(!u.f.fraSuche->isHidden());
        QVERIFY(u.f.fraErgebnisse->isHidden());
        QVERIFY(u.f.cmdErstellen->isEnabled());
        QVERIFY(!u.f.cmdZurück->isEnabled());
    }

    // Ein Tag-Kästchen füllt die Liste bei offenem Dialog neu; die Auswahl geht verloren.
    void tagKaestchenFuellenNeu()
    {
        Umgebung u;
        u.f.Vorbelegen();
        // The list is rebuilt by the checkbox handlers while the dialog is open.
        u.f.show();
        u.anhaken({"Rock"});
        u.f.chkID3v2Verwenden->setChecked(true);
        // Rock comes back without "*": the rebuild drops the earlier check.
        QCOMPARE(u.genres(), (QStringList{"(Dateien ohne Genre)", "Pop", "Rock"}));
        u.f.chkID3v1Verwenden->setChecked(false);
        QCOMPARE(u.genres(), (QStringList{"(Dateien ohne Genre)", "Pop"}));
        u.f.chkID3v2Verwenden->setChecked(false);
        // With both tags off, no genre can be read, so the list is empty, including the no-genre
        // entry.
        QCOMPARE(u.genres(), QStringList{});
    }

    void genreKnoepfe()
    {
        Umgebung u;
        u.f.Vorbelegen();
        u.anhaken({"Rock"});
        u.f.cmdGenreUmkehren->click();
        // Invert flips each item. Only Rock was checked, so only the no-genre entry ends up
        // checked.
        QCOMPARE(u.genres(), (QStringList{"(Dateien ohne Genre)*", "Rock"}));
        u.f.cmdGenreAlle->click();
        QCOMPARE(u.genres(), (QStringList{"(Dateien ohne Genre)*", "Rock*"}));
        u.f.cmdGenreKeine->click();
        QCOMPARE(u.genres(), (QStringList{"(Dateien ohne Genre)", "Rock"}));
    }

    // Eine Prüfung hält den Assistenten auf der ersten Seite.
    void fehlerBleibtAufDerErstenSeite()
    {
        Umgebung u;
        u.f.Vorbelegen();
        u.f.show();
        // Called without any checked genre, so validation fails before any list is built.
        u.f.cmdErstellen_Click();
        // The test UI collects message boxes as texts instead of showing them.
        QCOMPARE(u.t.ui.meldungsTexte(), QStringList{"Bitte wählen Sie mindestens ein Genre aus der Liste."});
        QVERIFY(u.f.fraErgebnisse->isHidden());
        QVERIFY(u.f.cmdErstellen->isEnabled());
    }

    // Was der Benutzer in ein Zahlenfeld tippt und nicht passt, hält den
    // Assistenten mit der Meldung auf der ersten Seite, den Fokus in dem Feld,
    // wie eine Eingabe, die keine Zahl ist.
    void falscheZahlBleibtImFeld_data()
    {
        QTest::addColumn<bool>("maximum"); // sonst txtZeit
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        const QString anzahl = QStringLiteral("Bitte geben Sie eine Zahl ab 1 in das Feld 'Finde so viele Dateien' ein.");
        // The count must be at least 1, so both -5 and 0 give the range message, while "abc" gets
        // the plain "enter a number" message. The skip field accepts 0 or empty.
        QTest::newRow("Anzahl -5") << true << "-5" << anzahl;
        QTest::newRow("Anzahl 0") << true << "0" << anzahl;
        QTest::newRow("Anzahl abc") << true << "abc"
                                    << "Bitte geben Sie eine Zahl in das Feld 'Finde so viele Dateien' ein.";
        QTest::newRow("Auslassen -5")
            << false << "-5" << "Bitte geben Sie eine Zahl ab 0 in das Feld 'Auslassen' ein oder leeren Sie dieses.";
    }
    void falscheZahlBleibtImFeld()
    {
        QFETCH(bool, maximum);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        Umgebung u;
        u.f.Vorbelegen();
        u.f.show();
        u.anhaken({"Rock"});
        QLineEdit* feld = maximum ? u.f.txtMaximum : u.f.txtZeit;
        // Input goes through real focus and key events: Ctrl+A selects the preset text so the
        // typed text replaces it.
        QVERIFY(FokusSetzen(feld));
        TasteDrücken(Qt::Key_A, Qt::ControlModifier);
        TextTippen(text);
        QCOMPARE(feld->text(), text);
        // Focus is moved away first, so the check below proves the dialog itself put the focus
        // back into the faulty field.
        QVERIFY(FokusSetzen(u.f.lstFelder));
        // A mouse click goes through the button's signal rather than calling the handler directly.
        QTest::mouseClick(u.f.cmdErstellen, Qt::LeftButton);
        QCOMPARE(u.t.ui.meldungsTexte(), QStringList{meldung});
        QCOMPARE(u.t.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        QCOMPARE(QApplication::focusWidget(), feld);
        QVERIFY(!u.f.fraSuche->isHidden());
        QVERIFY(u.f.fraErgebnisse->isHidden());
        // No search ran, so the result list stays empty.
        QCOMPARE(u.f.lstGefunden->count(), 0);
    }

    // "&Weiter >" zeigt die Vorschläge; die Aktionen warten auf eine Auswahl.
    void vorschlaegeZeigen()
    {
        Umgebung u;
        u.verbinden();
        u.vorschläge();
        QVERIFY(u.t.ui.meldungen.isEmpty());
        QVERIFY(u.f.fraSuche->isHidden());
        QVERIFY(!u.f.fraErgebnisse->isHidden());
        QVERIFY(!u.f.cmdErstellen->isEnabled());
        QVERIFY(u.f.cmdZurück->isEnabled());
        // Three Rock entries, well under the maximum of 10, so none is cut.
        QCOMPARE(u.f.lblGefundenAnzahl->text(), QStringLiteral("3 Datei(en)"));
        QStringList texte;
        QList<qint32> nummern;
        for (int i = 0; i < u.f.lstGefunden->count(); ++i) {
            texte << u.f.lstGefunden->item(i)->text();
            // Each item carries its entry number under Qt::UserRole.
            nummern << u.f.lstGefunden->item(i)->data(Qt::UserRole).toInt();
        }
        // Texts and numbers are sorted before comparing, so the check does not depend on the order
        // the dialog lists them in.
        texte.sort();
        QCOMPARE(texte, (QStringList{"Band - Drei", "Band - Eins", "Band - Zwei"}));
        std::sort(nummern.begin(), nummern.end());
        QCOMPARE(nummern, (QList<qint32>{1, 2, 3}));
        // Nothing is selected yet, so every selection action is disabled.
        for (QPushButton* k : u.aktionen())
            QVERIFY(!k->isEnabled());
    }

    // Die Angaben zur Auswahl: keine, eine, mehrere.
    void angabenZurAuswahl()
    {
        Umgebung u;
        u.verbinden();
        u.vorschläge();
        QListWidgetItem* erste = u.f.lstGefunden->item(0);
        const qint32 nr = erste->data(Qt::UserRole).toInt();
        erste->setSelected(true);
        // Selecting the item updates AutoDJAuswahl at once, without any further call.
        QCOMPARE(Liste(u.f.AutoDJAuswahl), QList<qint32>{nr});
        QCOMPARE(u.f.lblDatei1->text(), QStringLiteral("Dateiname - Eintrag %1").arg(nr));
        QCOMPARE(u.f.lblDateiname1->text(), u.t.p.index.IndexPfade[nr]);
        // Entry k was last played on day k, e.g. nr 2 gives "02.12.2003 00:00:00". Only entry 1
        // has a time, so it shows "20:15:00". The "0" prefix works because nr is at most 3.
        QCOMPARE(u.f.lblStatistik->text(),
                 QStringLiteral("Zuletzt gespielt am 0%1.12.2003 %2, insgesamt 4 Mal")
                     .arg(nr)
                     .arg(nr == 1 ? "20:15:00" : "00:00:00"));
        for (QPushButton* k : u.aktionen())
            QVERIFY(k->isEnabled());
        u.f.cmdWählenAlle->click();
        // With several entries selected, both labels show the count and lblDatei1 loses its entry
        // number.
        QCOMPARE(u.f.lblDateiname1->text(), QStringLiteral("(3 Dateien)"));
        QCOMPARE(u.f.lblStatistik->text(), QStringLiteral("(3 Dateien)"));
        QCOMPARE(u.f.lblDatei1->text(), QStringLiteral("Dateiname"));
        // Inverting a full selection leaves nothing selected, which clears the labels and disables
        // the actions again.
        u.f.cmdWählenUmkehren->click();
        QVERIFY(u.f.AutoDJAuswahl.leer());
        QCOMPARE(u.f.lblDateiname1->text(), QString());
        for (QPushButton* k : u.aktionen())
            QVERIFY(!k->isEnabled());
    }

    // Was noch nicht verbunden ist, bleibt mit Hinweis gesperrt, auch bei Auswahl.
    void ohneTeilsystemGesperrt()
    {
        Umgebung u;
        // Only the export callback is connected. The other three actions stay empty.
        u.f.ExportierenAnzeigen = [&u](const Feld<qint32>& e, QWidget*) { u.aufrufe << Aufruf{"Export", Liste(e)}; };
        u.vorschläge();
        u.f.cmdWählenAlle->click();
        QVERIFY(u.f.cmdExport->isEnabled());
        QCOMPARE(u.f.cmdExport->toolTip(), QString());
        for (QPushButton* k : {u.f.cmdInfos, u.f.cmdAbspielen, u.f.cmdInPlaylist}) {
            QVERIFY(!k->isEnabled());
            QCOMPARE(k->toolTip(), QStringLiteral("Noch nicht verfügbar"));
        }
        // Setting 1 would play, but Abspielen is not connected, so the double-click records no
        // call.
        u.s.intEinstellungenBeiDoppelklick = 1;
        u.f.lstGefunden_DblClick();  // Abspielen fehlt: nichts geschieht
        QVERIFY(u.aufrufe.isEmpty());
    }

    // Doppelklick und Enter nach der Einstellung "BeiDoppelklick".
    void doppelklick_data()
    {
        QTest::addColumn<int>("einstellung");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("aktion");
        // Settings 0 and 1 both play directly; 2 adds to the playlist. Return goes through the
        // same handling as a double-click.
        QTest::newRow("0 spielt ab") << 0 << false << "Abspielen";
        QTest::newRow("1 spielt ab") << 1 << false << "Abspielen";
        QTest::newRow("Enter mit 2: in die Playlist") << 2 << true << "Playlist";
        QTest::newRow("3 öffnet den Tag-Editor") << 3 << false << "Tag-Editor";
        QTest::newRow("4 tut nichts") << 4 << true << "";
    }
    void doppelklick()
    {
        QFETCH(int, einstellung);
        QFETCH(bool, enter);
        QFETCH(QString, aktion);
        Umgebung u;
        u.verbinden();
        u.vorschläge();
        u.s.intEinstellungenBeiDoppelklick = qint16(einstellung);
        // Item 2 is selected before item 0, so the expected list (item 0, then item 2) proves
        // entries are passed in list order, not click order.
        u.f.lstGefunden->item(2)->setSelected(true);
        u.f.lstGefunden->item(0)->setSelected(true);
        const QList<qint32> erwartet{u.f.lstGefunden->item(0)->data(Qt::UserRole).toInt(),
                                     u.f.lstGefunden->item(2)->data(Qt::UserRole).toInt()};
        if (enter)
            QTest::keyClick(u.f.lstGefunden, Qt::Key_Return);
        else
            u.f.lstGefunden_DblClick();
        // Exactly one call for an action, none for setting 4.
        QCOMPARE(u.aufrufe.size(), aktion.isEmpty() ? 0 : 1);
        if (!aktion.isEmpty()) {
            QCOMPARE(u.aufrufe[0].was, aktion);
            QCOMPARE(u.aufrufe[0].einträge, erwartet);  // in Listenfolge
        }
    }

    // Gezogen werden die Pfade der Auswahl als Dateiliste; ohne Auswahl nichts.
    void ziehen()
    {
        Umgebung u;
        u.vorschläge();
        // Without a selection no drag data is produced: a null pointer comes back.
        QVERIFY(!u.f.lstGefunden_OLEStartDrag());
        u.f.cmdWählenAlle->click();
        // The caller owns the returned QMimeData; unique_ptr deletes it at the end of the test.
        std::unique_ptr<QMimeData> daten(u.f.lstGefunden_OLEStartDrag());
        QVERIFY(daten);
        QList<QUrl> erwartet;
        // The expected URLs follow AutoDJAuswahl's order, so the drag data must list paths in that
        // same order.
        for (const qint32 e : u.f.AutoDJAuswahl)
            erwartet << QUrl::fromLocalFile(u.t.p.index.IndexPfade[e]);
        QCOMPARE(daten->urls(), erwartet);
        QCOMPARE(daten->urls().size(), 3);
    }

    // Zurück und ein neuer Lauf bauen die Liste neu; die Aktionen warten wieder.
    void zurueckUndNeu()
    {
        Umgebung u;
        u.verbinden();
        u.vorschläge();
        u.f.cmdWählenAlle->click();
        u.f.cmdZurück_Click();
        QVERIFY(!u.f.fraSuche->isHidden());
        // Rock stays checked after Zurück. The new run finds the 3 Rock entries plus Vier and
        // Fünf. Vier counts as genre-less because ID3v2 is off, giving 5.
        u.anhaken({"(Dateien ohne Genre)"});
        u.f.cmdErstellen_Click();
        QCOMPARE(u.f.lblGefundenAnzahl->text(), QStringLiteral("5 Datei(en)"));
        QCOMPARE(u.f.lstGefunden->count(), 5);
        // A new run discards the previous selection, even though all three entries had been
        // selected.
        QVERIFY(u.f.AutoDJAuswahl.leer());
        for (QPushButton* k : u.aktionen())
            QVERIFY(!k->isEnabled());
    }

    // Esc schließt und speichert alle sieben Werte, auch die unveränderten.
    void escSpeichert()
    {
        Umgebung u;
        u.f.Vorbelegen();
        u.f.show();
        // Changed after Vorbelegen, so txtZeit still holds "1". Saving must overwrite "alt" with
        // that unchanged "1".
        u.s.strEinstellungenAutoDJAuslassenZeit = QStringLiteral("alt");
        u.f.txtMaximum->setText(QStringLiteral("25"));
        u.f.cboZeiteinheit->setCurrentIndex(0);
        u.f.chkAlteSeltener->setChecked(true);
        u.f.chkID3v2Verwenden->setChecked(true);
        QTest::keyClick(&u.f, Qt::Key_Escape);
        QVERIFY(!u.f.isVisible());
        QCOMPARE(u.s.strEinstellungenAutoDJFindeAnzahl, QStringLiteral("25"));
        QCOMPARE(u.s.strEinstellungenAutoDJAuslassenZeit, QStringLiteral("1"));
        // Combo index 0 is saved as unit 0. The two checkboxes map to AuslassenVorKurzem and
        // FindenVorLängerem.
        QCOMPARE(u.s.intEinstellungenAutoDJAuslassenGröße, qint16(0));
        QCOMPARE(u.s.intEinstellungenAutoDJAuslassenVorKurzem, qint16(1));
        QCOMPARE(u.s.intEinstellungenAutoDJFindenVorLängerem, qint16(0));
        QCOMPARE(u.s.intEinstellungenAutoDJID3v1Verwenden, qint16(1));
        QCOMPARE(u.s.intEinstellungenAutoDJID3v2Verwenden, qint16(1));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(tst_frmAutoDJ)
#include "tst_frmAutoDJ.moc"
