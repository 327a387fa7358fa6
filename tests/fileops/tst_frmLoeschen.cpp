// frmLöschen: jeder Knopf gibt seine Art, "&Löschen (!)" erst nach der Frage
// (Nein lässt den Dialog offen), Enter wählt den Papierkorb, Esc bricht ab.
#include "common/HauptfensterZustand.h"
#include "fileops/frmLoeschen.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Each test function builds its own TestUmgebung, so queued answers in u.ui and the selection
// count in u.p never carry over between data rows.
class tst_frmLoeschen : public QObject {
    Q_OBJECT

private slots:
    void knoepfe_data()
    {
        // Values of weg: "papierkorb", "löschen" and "abbrechen" click the matching button, "esc"
        // presses Escape, and any other value ("enter") presses Return.
        QTest::addColumn<QString>("weg");
        QTest::addColumn<bool>("nein");  // Antwort auf die Frage des Löschens
        QTest::addColumn<int>("art");  // -1: abgebrochen
        QTest::newRow("Papierkorb") << "papierkorb" << false << int(LöschModus::Papierkorb);
        QTest::newRow("Enter: Papierkorb") << "enter" << false << int(LöschModus::Papierkorb);
        QTest::newRow("Löschen, Ja") << "löschen" << false << int(LöschModus::Löschen);
        // Answering No keeps the dialog open, so this row is only left through the later Abbrechen
        // click and expects -1 with nochOffen true.
        QTest::newRow("Löschen, Nein, dann Abbrechen") << "löschen" << true << -1;
        QTest::newRow("Abbrechen") << "abbrechen" << false << -1;
        QTest::newRow("Esc") << "esc" << false << -1;
    }

    void knoepfe()
    {
        QFETCH(QString, weg);
        QFETCH(bool, nein);
        QFETCH(int, art);
        TestUmgebung u;
        // The selection count of 2 is what the confirmation text checked below reports as "2
        // Datei(en)".
        u.p.hauptfenster.AuswahlAnzahl = 2;
        // Only the delete button asks a question, so only this path queues exactly one answer;
        // every other row expects no message at all.
        if (weg == "löschen")
            u.ui.antworten = {nein ? Antwort::Nein : Antwort::Ja};
        frmLöschen f(u.p, nullptr);
        bool nochOffen = false;
        // The zero-delay timer fires once control is inside Fragen() below, so the clicks reach
        // the dialog while it is shown.
        QTimer::singleShot(0, &f, [&] {
            if (weg == "papierkorb")
                f.cmdPapierkorb->click();
            else if (weg == "löschen")
                f.cmdLöschen->click();
            else if (weg == "abbrechen")
                f.cmdAbbrechen->click();
            else
                QTest::keyClick(&f, weg == "esc" ? Qt::Key_Escape : Qt::Key_Return);
            // Nein auf die Frage: der Dialog bleibt, bis abgebrochen wird.
            nochOffen = f.isVisible();
            // Without this extra click the No row would leave the dialog open and Fragen() would
            // not return.
            if (nochOffen)
                f.cmdAbbrechen->click();
        });
        const std::optional<LöschModus> wahl = f.Fragen();
        // Fragen() gives an empty optional on cancel, mapped to -1 to match the art column.
        QCOMPARE(wahl ? int(*wahl) : -1, art);
        QCOMPARE(nochOffen, nein);
        if (weg == "löschen") {
            QCOMPARE(u.ui.meldungsTexte(), QStringList{"Möchten Sie 2 Datei(en) vom Datenträger löschen?"});
            QCOMPARE(u.ui.meldungen[0].standardKnopf, 2);
            QCOMPARE(u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        } else {
            QVERIFY(u.ui.meldungen.isEmpty());
        }
    }

    void bild()
    {
        TestUmgebung u;
        frmLöschen f(u.p, nullptr);
        QCOMPARE(f.windowTitle(), QStringLiteral("Dateien löschen"));
        FormBild(&f, QStringLiteral("frmLoeschen"));
        // Der ganze Hinweis hat Platz über den Knöpfen.
        const int nötig = f.lblHinweis->heightForWidth(f.lblHinweis->width());
        // The failure message prints the height the wrapped hint needs at its current width.
        QVERIFY2(nötig <= f.lblHinweis->height(), qPrintable(QString::number(nötig)));
    }
};

// QTEST_MAIN runs every private slot; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(tst_frmLoeschen)
#include "tst_frmLoeschen.moc"
