// Die Ereignisse der Ergebnisliste offscreen: Doppelklick und Eingabe nach
// BeiDoppelklick, die Tasten und der Abspiel-Umschalter, das Kontextmenü,
// das Herausziehen der Auswahl als Dateiliste und das Ablegen auf der Liste.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Protokoll.h"
#include "common/TagEditorZustand.h"
#include "formats/MedienBau.h"
#include "mainwindow/Hauptfenster.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMenues.h"
#include "search/Auswahl.h"
#include "search/Ergebnisliste.h"
#include "search/SuchIndex.h"
#include "support/TestUmgebung.h"
#include "widgets/Bausteine.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QTableView>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// One recorded call of the play hook: the entry numbers it was handed, then its three flags in the
// order the hook passes them (append, run, clear).
struct Aufruf {
    QList<qint32> einträge;
    bool anhängen, ausführen, leeren;
};

// Test fixture: a main window over an index of four songs, with the play hook swapped for a
// recorder, so a test can check what would have been played without any player running.
struct Fenster {
    Fenster()
    {
        // Starts from the standard index options; spalteBreiterAlsDerBildschirm later puts its own
        // Spaltenlayout on top of these.
        IndexOptionenStandard(t.p.indexOptionen, t.p.konstanten);
        // For i = 1..4 this appends /m/1.mp3 … /m/4.mp3 with I1/T1 … I4/T4; zero-based row 0 is
        // /m/1.mp3, as the copy and drag tests show when rows {0, 2} yield /m/1.mp3 and /m/3.mp3.
        for (int i = 1; i <= 4; ++i)
            LiedAnhängen(t.p, QStringLiteral("/m/%1.mp3").arg(i), QStringLiteral("I%1").arg(i), QStringLiteral("T%1").arg(i));
        f = std::make_unique<frmMain>(t.p);
        f->SpaltenAnpassen();
        f->ListeAktualisieren();
        // The hook is replaced only after the window is built and the list filled. Each call
        // copies the Feld into a QList so QCOMPARE can compare it; the trailing string argument is
        // ignored.
        f->abspielen = [this](const Feld<qint32>& e, bool anhängen, bool ausführen, bool leeren, const QString&) {
            Aufruf a{{}, anhängen, ausführen, leeren};
            for (const qint32 n : e)
                a.einträge << n;
            aufrufe << a;
        };
    }
    // Selects the rows and then recomputes the selection state with AuswahlErmitteln, so counters
    // such as AuswahlAnzahl match the rows; an empty list clears the selection.
    void wählen(const QList<int>& zeilen)
    {
        t.p.ergebnisliste.ZeilenAuswählen(zeilen);
        AuswahlErmitteln(t.p, t.p.ergebnisliste);
    }
    // Reads the selected rows back from the result list, not from any recorded state.
    QList<int> gewählt() const { return AusgewählteZeilen(t.p.ergebnisliste); }

    TestUmgebung t;
    std::unique_ptr<frmMain> f;
    QList<Aufruf> aufrufe;
};

// Builds drag data holding one local-file URL per path, in the given order, to stand for a file
// list dropped from outside; the caller owns the result.
std::unique_ptr<QMimeData> Dateiliste(const QStringList& pfade)
{
    auto d = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& p : pfade)
        urls << QUrl::fromLocalFile(p);
    d->setUrls(urls);
    return d;
}

}  // namespace

class tst_Listenereignisse : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the BeiDoppelklick setting, whether Shift is held, and the expected play-hook
    // flags. For example, setting 2 with Shift expects both append and clear, while setting 4 with
    // Shift runs without clearing.
    void eingabeNachBeiDoppelklick_data()
    {
        QTest::addColumn<int>("einstellung");
        QTest::addColumn<bool>("umschalt");
        QTest::addColumn<bool>("gerufen");
        QTest::addColumn<bool>("anhaengen");
        QTest::addColumn<bool>("ausfuehren");
        QTest::addColumn<bool>("leeren");
        QTest::newRow("0: abspielen") << 0 << false << true << false << false << false;
        QTest::newRow("0 mit Umschalt: Playliste zuerst leeren") << 0 << true << true << false << false << true;
        QTest::newRow("1 wie 0") << 1 << true << true << false << false << true;
        QTest::newRow("2: in die Playliste") << 2 << true << true << true << false << true;
        QTest::newRow("3: Datei-Infos, kein Abspielen") << 3 << false << false << false << false << false;
        QTest::newRow("4: Standardprogramm, ohne Leeren") << 4 << true << true << false << true << false;
        QTest::newRow("7 wie 4") << 7 << false << true << false << true << false;
    }

    // Return on the list stands for a double-click. Rows 1 and 3 reach the hook as entries 2 and 4
    // (row + 1). Setting 3 sends those entries to the tag editor instead, and there is no play
    // call.
    void eingabeNachBeiDoppelklick()
    {
        QFETCH(int, einstellung);
        QFETCH(bool, umschalt);
        QFETCH(bool, gerufen);
        QFETCH(bool, anhaengen);
        QFETCH(bool, ausfuehren);
        QFETCH(bool, leeren);
        Fenster w;
        w.t.p.einstellungen.intEinstellungenBeiDoppelklick = qint16(einstellung);
        w.wählen({1, 3});
        QList<qint32> tagEditor;
        // Records what the tag editor would be started with, so setting 3 can be checked without
        // opening it.
        w.t.p.tagEditor.Starten = [&](const Feld<qint32>& einträge, QWidget*) {
            for (qint32 e : einträge)
                tagEditor << e;
        };
        QTest::keyClick(w.f->lstSongs, Qt::Key_Return, umschalt ? Qt::ShiftModifier : Qt::NoModifier);
        // At most one play call per key press; a second call would mean the event was handled
        // twice.
        QCOMPARE(w.aufrufe.size(), gerufen ? 1 : 0);
        QCOMPARE(tagEditor, einstellung == 3 ? (QList<qint32>{2, 4}) : QList<qint32>());
        if (gerufen) {
            const Aufruf& a = w.aufrufe.first();
            QCOMPARE(a.einträge, (QList<qint32>{2, 4}));
            QCOMPARE(a.anhängen, anhaengen);
            QCOMPARE(a.ausführen, ausfuehren);
            QCOMPARE(a.leeren, leeren);
        }
    }

    // Eine Spaltenbreite aus dem Index, breiter als der Bildschirm, auf dem
    // das Fenster steht: die Liste zeigt die Standardbreite, und das Protokoll
    // nennt sie; so breit wie der Bildschirm bleibt sie.
    void spalteBreiterAlsDerBildschirm()
    {
        Fenster x;
        QVERIFY(x.f->screen());
        const double dpi = x.f->dpi();
        // The screen width is converted from pixels to twips at the window's dpi, because
        // Spaltenlayout stores widths in twips.
        const qint32 bildschirm = PixelZuTwips(x.f->screen()->geometry().width(), dpi);
        // Turns logging on so the rejected width is written to log.txt.
        x.t.p.protokoll.ProtokollStatus = 1;
        // Column 5 gets exactly the screen width and column 7 one twip more; the remaining columns
        // are given width 0, and only three columns come out. The screen width itself is accepted
        // (the bound is inclusive), while one more falls back to 1400.
        x.t.p.indexOptionen.Spaltenlayout
            = QStringLiteral("5=%1=1,7=%2=2,1=0,2=0,3=0,4=0,6=0").arg(bildschirm).arg(bildschirm + 1);
        x.f->SpaltenAnpassen();
        const QList<ErgebnisSpalte>& spalten = x.t.p.ergebnisliste.ansicht.spalten;
        QCOMPARE(spalten.size(), 3);
        QCOMPARE(spalten[1].titel, QStringLiteral("Titel"));
        QCOMPARE(spalten[1].breite, double(bildschirm));
        QCOMPARE(spalten[2].titel, QStringLiteral("Jahr"));
        QCOMPARE(spalten[2].breite, 1400.0);
        // The view shows the fallback width converted back to pixels at the same dpi, not the
        // rejected value.
        QCOMPARE(x.f->lstSongs->columnWidth(2), TwipsZuPixel(1400, dpi));
        QFile log(x.t.pfad(QStringLiteral("log.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The expected text pins the whole log line: the rejected value, the allowed upper bound
        // (the screen width), the fallback, and the CRLF line end.
        QCOMPARE(QString::fromUtf8(log.readAll()),
                 QStringLiteral("SpaltenAnpassen: Die Breite der Spalte 'Jahr' (%1) liegt nicht zwischen 1 und %2; es "
                                "gilt der Standard 1400. 24.12.2003 10:00:00\r\n")
                     .arg(bildschirm + 1)
                     .arg(bildschirm));
    }

    void doppelklickOhneAuswahlTutNichts()
    {
        Fenster w;
        // No row is selected at start, so the double-click handler has no entries and must not
        // call the hook.
        w.f->lstSongs_DblClick();
        QVERIFY(w.aufrufe.isEmpty());
    }

    void tastenUndUmschalter()
    {
        Fenster w;
        QTableView* l = w.f->lstSongs;
        w.wählen({1});
        // Ctrl+Shift+A selects all four rows, and because Shift is held it also sets
        // PlaylisteLeeren; AuswahlAnzahl follows the new selection.
        QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.gewählt(), (QList<int>{0, 1, 2, 3}));
        QVERIFY(w.t.p.hauptfenster.PlaylisteLeeren);
        QCOMPARE(w.t.p.hauptfenster.AuswahlAnzahl, 4);
        // Alt+A without Shift clears the flag again and leaves the selection as it was.
        QTest::keyClick(l, Qt::Key_A, Qt::AltModifier);
        QVERIFY(!w.t.p.hauptfenster.PlaylisteLeeren);
        QCOMPARE(w.gewählt().size(), 4);
        QTest::keyClick(l, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(w.gewählt(), QList<int>{});
        w.wählen({0});
        // Ctrl+U inverts the selection: {0} becomes {1, 2, 3}.
        QTest::keyClick(l, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(w.gewählt(), (QList<int>{1, 2, 3}));
        // Der Takt des Players ruft die Taste 0 ohne Umschalter: der Umschalter fällt.
        w.f->lstSongs_KeyDown(16, 1);
        QVERIFY(w.t.p.hauptfenster.PlaylisteLeeren);
        // The same handler called without the Shift argument drops the flag that the previous call
        // set.
        w.f->lstSongs_KeyDown(0, 0);
        QVERIFY(!w.t.p.hauptfenster.PlaylisteLeeren);
    }

    void strgCKopiertDateinamen()
    {
        Fenster w;
        QClipboard* ablage = QGuiApplication::clipboard();
        // Seeds the clipboard so a copy that did nothing would show up as unchanged text.
        ablage->setText(QStringLiteral("vorher"));
        // Zuletzt ohne Auswahl angepasst: "Dateinamen kopieren" ist im Menü gesperrt.
        w.f->menüs->KontextMenüsAnpassen(false);
        QVERIFY(!w.f->menüs->Punkt(QStringLiteral("mnu_song_zwischenablage"))->isEnabled());
        w.wählen({0, 2});
        // Ctrl+C copies even though the menu item is disabled, so the key does not depend on the
        // menu's enabled state.
        QTest::keyClick(w.f->lstSongs, Qt::Key_C, Qt::ControlModifier);
        // Paths come in row order, joined by CRLF, with no separator after the last one.
        QCOMPARE(ablage->text(), QStringLiteral("/m/1.mp3\r\n/m/3.mp3"));
        QVERIFY(w.t.ui.meldungen.isEmpty());

        w.wählen({});
        // Without a selection the same handler shows a message and leaves the clipboard holding
        // the earlier copy.
        w.f->lstSongs_KeyDown(67, 2);
        QCOMPARE(w.t.ui.meldungsTexte(), QStringList{"Bitte wählen Sie eine Datei."});
        QCOMPARE(ablage->text(), QStringLiteral("/m/1.mp3\r\n/m/3.mp3"));
    }

    void kontextmenueNurMitAuswahl()
    {
        Fenster w;
        QMenu* menü = w.f->menüs->Menü(QStringLiteral("mnu_kontext"));
        QVERIFY(menü);
        // Without a selection no call opens the menu; with a selection only the call with argument
        // 2 does, and argument 1 does not.
        w.f->lstSongs_MouseUp(2);
        QVERIFY(!menü->isVisible());
        w.wählen({2});
        w.f->lstSongs_MouseUp(1);
        QVERIFY(!menü->isVisible());
        w.f->lstSongs_MouseUp(2);
        QVERIFY(menü->isVisible());
        // Hidden again so the popup does not stay open after the test.
        menü->hide();
    }

    void herausziehenAlsDateiliste()
    {
        Fenster w;
        w.wählen({0, 2});
        // The caller owns the QMimeData returned by the drag start.
        std::unique_ptr<QMimeData> d(w.f->lstSongs_OLEStartDrag());
        QVERIFY(d);
        // The file list is offered as text/uri-list, the standard format for dragging files to
        // other programs.
        QVERIFY(d->hasFormat(QStringLiteral("text/uri-list")));
        QCOMPARE(d->urls(), (QList<QUrl>{QUrl::fromLocalFile("/m/1.mp3"), QUrl::fromLocalFile("/m/3.mp3")}));
        // Zurück auf die Liste: die eigene Auswahl wird nicht abgelegt.
        QVERIFY(w.f->lstSongs_OLEDragOver(*d));
        // Only an exact match counts as the list's own selection: an extra path, a missing path,
        // or a path differing only in letter case is treated as foreign.
        QVERIFY(!w.f->lstSongs_OLEDragOver(*Dateiliste({"/m/1.mp3", "/m/4.mp3"})));
        QVERIFY(!w.f->lstSongs_OLEDragOver(*Dateiliste({"/m/1.mp3"})));
        QVERIFY(!w.f->lstSongs_OLEDragOver(*Dateiliste({"/M/1.mp3", "/m/3.mp3"})));

        w.wählen({});
        // Without a selection there is nothing to drag, and the drag start returns null.
        QVERIFY(!w.f->lstSongs_OLEStartDrag());
    }

    void keinZiehenGleichNachGroessenaenderung()
    {
        Fenster w;
        // The window is shown so the resize below actually takes effect and sets DragSperre.
        w.f->show();
        w.wählen({1});
        w.f->resize(w.f->width() + 40, w.f->height());
        QVERIFY(w.f->layout.DragSperre);
        QVERIFY(!w.f->lstSongs_OLEStartDrag());
        // The timer slot is called directly instead of waiting; it lifts the lock, so the next
        // drag start succeeds with the one selected row.
        w.f->tmrDragDropFehler_Timer();
        std::unique_ptr<QMimeData> d(w.f->lstSongs_OLEStartDrag());
        QVERIFY(d);
        QCOMPARE(d->urls().size(), 1);
    }

    void ablegenFuegtHinzu()
    {
        Fenster w;
        EinstellungenZustand& e = w.t.p.einstellungen;
        // The tag-reading setting, the no-duplicates flag and the standard file types are set so
        // the dropped file counts as a known type and is read.
        e.strEinstellungenMp3TagLesen = QStringLiteral("101");
        e.intEinstellungenHinzufügenKeineDoppelten = 1;
        w.t.p.indexOptionen.DateitypSchlüssel = w.t.p.konstanten.StandardDateitypen.Schlüssel;
        w.t.p.indexOptionen.DateitypFlags = w.t.p.konstanten.StandardDateitypen.Flags;
        w.t.p.indexOptionen.DateitypenKeine = 0;
        // The file is a single MPEG frame followed by an ID3v1 tag, enough for it to be read and
        // added.
        const QString neu = w.t.datei(QStringLiteral("neu.mp3"),
                                      bau::Mpeg(0xFFFB9044, 4180) + bau::Id3v1("Neu", "I", "A", "2003", "", 17));
        w.f->lstSongs_OLEDragDrop(*Dateiliste({neu}));
        // QTRY_COMPARE keeps processing events until the count reaches 5, so adding may finish
        // after the drop handler returns.
        QTRY_COMPARE(w.t.p.index.IndexAnzahl, 5);
        // Index positions start at 1, so the fifth song is at position 5 while its list row is 4.
        QCOMPARE(w.t.p.index.IndexPfade[5], neu);
        QCOMPARE(w.t.p.ergebnisliste.rowCount(), 5);
        // After the drop, the new row is the only one selected.
        QCOMPARE(w.gewählt(), QList<int>{4});
    }

    void synchronisierenUeberDenVerweis()
    {
        Fenster w;
        // No sync folders and no removal, so the run has nothing to change.
        w.t.p.indexOptionen.SyncKeine = 1;
        w.t.p.indexOptionen.SyncEntfernen = 0;
        // Clicking the link first shows the explanation as a message, then runs the sync.
        w.f->verweise.value(QStringLiteral("cmdListeAufräumen"))->beiKlick();
        QCOMPARE(w.t.ui.meldungen.size(), 1);
        QVERIFY(w.t.ui.meldungen.first().text.startsWith(QStringLiteral("Diese Funktion synchronisiert Ordner")));
        // Nach der Erklärung geht es weiter; ohne Entfernen und ohne Ordner ändert sich nichts.
        QCOMPARE(w.t.ui.statusMeldungen,
                 QStringList{QStringLiteral("Synchronisation fertig: 0 Datei(en) entfernt, 0 Datei(en) hinzugefügt")});
        QCOMPARE(w.t.p.index.IndexAnzahl, 4);
        // The window is enabled again once the sync has finished.
        QVERIFY(w.f->isEnabled());
    }
};

QTEST_MAIN(tst_Listenereignisse)
#include "tst_Listenereignisse.moc"
