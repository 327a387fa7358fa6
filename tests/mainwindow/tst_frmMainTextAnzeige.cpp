// Das Hauptfenster verbindet die Textanzeige mit ihren Aufrufern: der
// Liedertext des Tag-Editors und das Protokoll des CD-Dialogs öffnen sie
// modal über ihrem Fenster, mit ihrem Text und ihrem Kurznamen.
#include "cdonline/CDDB.h"
#include "cdonline/frmCDBrowser.h"
#include "cdonline/frmCDDaten.h"
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/TagEditorZustand.h"
#include "fileops/frmTextAnzeige.h"
#include "formats/SchreibPruefung.h"
#include "mainwindow/frmMain.h"
#include "search/SuchIndex.h"
#include "support/TestUmgebung.h"
#include "tageditor/frmTag.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Was die Textanzeige zeigte, als sie offen war.
struct Gezeigt {
    // Plain text of the display's text box, read while the display was still open; CRLF pairs from
    // the caller arrive here as single line feeds.
    QString text;
    QString kurzname;
    QWidget* besitzer = nullptr;
    // Counts how many displays were found and closed, so a test can also check that nothing opened
    // at all (the count stays unchanged).
    int mal = 0;
};

// Schließt die nächste modale Textanzeige und merkt sich, was sie zeigte.
void AnzeigeSchließen(Gezeigt& g)
{
    // A zero-delay single shot runs at the next event-loop pass, which is inside the modal loop of
    // the display the caller opens next; it therefore has to be armed before the click that opens
    // it. If no frmTextAnzeige is the active modal widget at that moment, nothing is recorded.
    QTimer::singleShot(0, qApp, [&g] {
        auto* fenster = dynamic_cast<frmTextAnzeige*>(QApplication::activeModalWidget());
        if (!fenster)
            return;
        ++g.mal;
        g.text = fenster->txtText->toPlainText();
        g.kurzname = fenster->cmdEMailMapiTag;
        g.besitzer = fenster->parentWidget();
        // Clicking Ok ends the display's modal loop, so the opening call returns and the test goes
        // on.
        fenster->cmdOk->click();
    });
}

// Returns the first child dialog of the main window that is a frmCDDaten, or nullptr if the main
// window owns none.
frmCDDaten* CDDialog(frmMain& haupt)
{
    for (QDialog* d : haupt.findChildren<QDialog*>())
        if (auto* cd = dynamic_cast<frmCDDaten*>(d))
            return cd;
    return nullptr;
}

} // namespace

class tst_frmMainTextAnzeige : public QObject {
    Q_OBJECT

private slots:
    void liedertext()
    {
        using namespace schreiben;
        TestUmgebung u;
        IndexOptionenStandard(u.p.indexOptionen, u.p.konstanten);
        StandardDateitypenErgänzen(u.p.indexOptionen, u.p.konstanten);
        u.p.einstellungen.lngEinstellungenTAGsBytesSuchen = 102400;
        const QString pfad = u.datei(QStringLiteral("Lied.mp3"),
            Audio(4170, 1) + bau::Lyrics3v2(bau::LyricsFeld("IND", "00") + bau::LyricsFeld("LYR", "Erste Zeile\r\nZweite & Dritte"))
                + bau::Id3v1("Titel", "Jemand", "Album", "1999", "", 17));
        // The entry starts as the empty entry, so the expected lyrics can only come from the file
        // written above.
        EintragAnhängen(u.p, pfad, [&u](IndexEintrag& e) { e = u.p.konstanten.LeererEintrag; });
        frmMain haupt(u.p);
        Gezeigt g;
        QWidget* editor = nullptr;
        // Runs inside the modal tag editor that Starten opens below: it arms the display closer
        // before the lyrics click, then Ok ends the editor so Starten returns.
        QTimer::singleShot(0, qApp, [&] {
            auto* tag = dynamic_cast<frmTag*>(QApplication::activeModalWidget());
            QVERIFY(tag);
            editor = tag;
            QVERIFY(tag->cmdLiedertextVerwenden->isEnabled());
            QCOMPARE(tag->cmdLiedertextVerwenden->toolTip(), QString());
            AnzeigeSchließen(g);
            tag->cmdLiedertextVerwenden->click();
            tag->cmdOk->click();
        });
        // Starten blocks until the editor is closed, so the checks below see what the nested
        // display showed.
        u.p.tagEditor.Starten(Feld<qint32> { 1 }, &haupt);
        QCOMPARE(g.mal, 1);
        QCOMPARE(g.text, QStringLiteral("Erste Zeile\nZweite & Dritte"));
        QCOMPARE(g.kurzname, QStringLiteral("Liedertext"));
        // The display opens over the tag editor, not over the main window.
        QCOMPARE(g.besitzer, editor);
    }

    void protokoll()
    {
        TestUmgebung u;
        frmMain haupt(u.p);
        frmCDDaten* cd = CDDialog(haupt);
        QVERIFY(cd);
        // The dialog is shown only to check that its log button is enabled, then hidden again.
        cd->show();
        QVERIFY(cd->cmdLog->isEnabled());
        cd->hide();

        u.p.cd.CDDatensatz.Protokoll = QStringLiteral("CDDBStart: Start\r\nCDDBStart: Beendet\r\n");
        Gezeigt g;
        AnzeigeSchließen(g);
        cd->cmdLog_Click();
        QCOMPARE(g.mal, 1);
        QCOMPARE(g.text, QStringLiteral("CDDBStart: Start\nCDDBStart: Beendet\n"));
        QCOMPARE(g.kurzname, QStringLiteral("Log"));
        QCOMPARE(g.besitzer, cd);

        // Ein leeres Protokoll öffnet nichts, es sagt es.
        u.p.cd.CDDatensatz.Protokoll.clear();
        // Armed again, but no display should open; processEvents lets the single shot run and find
        // none, so the count staying at 1 proves it.
        AnzeigeSchließen(g);
        cd->cmdLog_Click();
        QCoreApplication::processEvents();
        QCOMPARE(g.mal, 1);
        // Instead of opening an empty display, cmdLog_Click reports exactly this one message.
        QCOMPARE(u.ui.meldungsTexte(), QStringList { QStringLiteral("Das Protokoll enthält keine Einträge.") });
    }
};

QTEST_MAIN(tst_frmMainTextAnzeige)
#include "tst_frmMainTextAnzeige.moc"
