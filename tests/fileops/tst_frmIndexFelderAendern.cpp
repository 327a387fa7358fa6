// frmIndexFelderÄndern: Füllen für mehrere Einträge, Bearbeiten einer Zeile,
// Prüfen vor dem Schreiben, Frage und Abbrechen.
#include "common/HauptfensterZustand.h"
#include "common/IndexEintrag.h"
#include "fileops/frmIndexFelderAendern.h"
#include "support/FormBild.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Adds two index entries, "/m/3.mp3" as entry 1 and "/m/5.mp3" as entry 2. They share the added
// date and quality 2 but have request counts 3 and 5, so one field holds different values across
// the selection.
void Einrichten(TestUmgebung& u)
{
    HinzufügenEinrichten(u, QStringLiteral("000"));
    for (qint32 anzahl : {3, 5}) {
        IndexEintrag& x = ImIndex(u.p, "/m/" + QString::number(anzahl) + ".mp3");
        x.Datei_HinzugefügtAm = QStringLiteral("03.04.2002");
        x.Datei_AngefordertAnzahl = anzahl;
        x.Datei_Qualität = 2;
    }
    // IndexTreffer is sized to the entry count only after both entries exist, so it covers entries
    // 1 and 2.
    u.p.index.IndexTreffer.dimensionieren(u.p.index.IndexAnzahl, true);
    // AuswahlAnzahl must match the number of selected entries, here 2 for entries 1 and 2.
    u.p.hauptfenster.AuswahlEinträge = Feld<qint32>{1, 2};
    u.p.hauptfenster.AuswahlAnzahl = 2;
}

// Selects the row first and then sets the text, so the text belongs to that row. Whether it is
// written back depends on the dialog being visible, as fuellenUndSchreiben checks.
void ZeileÄndern(frmIndexFelderÄndern& f, int zeile, const QString& text)
{
    f.lstFelder->setCurrentItem(f.lstFelder->topLevelItem(zeile));
    f.txtInhalt->setText(text);
}

}  // namespace

class tst_frmIndexFelderAendern : public QObject {
    Q_OBJECT

private slots:
    void fuellenUndSchreiben()
    {
        TestUmgebung u;
        Einrichten(u);
        frmIndexFelderÄndern f(u.p, nullptr);
        // With a count of 2 the edit box shows "2 Dateien" instead of a path. Row 3 shows
        // "(Verschiedene Inhalte)" because the request counts are 3 and 5.
        QVERIFY(f.IndexFelderVorbereiten(2, u.p.hauptfenster.AuswahlEinträge));
        QCOMPARE(f.txtBearbeiten->toPlainText(), QStringLiteral("2 Dateien"));
        QCOMPARE(f.lstFelder->topLevelItem(3)->text(1), QStringLiteral("(Verschiedene Inhalte)"));
        // Verborgen schreibt das Eingabefeld nichts zurück.
        ZeileÄndern(f, 4, "früh");
        QCOMPARE(f.lstFelder->topLevelItem(4)->text(1), QString());
        // The hidden dialog also leaves nothing selected in the input field.
        QCOMPARE(f.txtInhalt->selectedText(), QString());

        f.show();
        FormBild(&f, QStringLiteral("frmIndexFelderAendern"));
        // "10,5" lies above the range 0 to 10 named in the message, so Ok only shows the hint and
        // the dialog stays open.
        ZeileÄndern(f, 5, "10,5");
        f.cmdOk->click();
        QCOMPARE(u.ui.meldungsTexte(),
                 QStringList{"Bitte geben Sie eine Zahl zwischen 0 und 10 in das Feld 'Qualität' ein."});
        QVERIFY(f.isVisible());

        // "7,9" passes the range check, and the loop below reads the stored quality back as 7.
        ZeileÄndern(f, 5, "7,9");
        ZeileÄndern(f, 4, "Notiz");
        // Two answers are queued, one per Ok click. "Nein" to the save question keeps the dialog
        // open and the index unchanged. "Ja" on the second click writes.
        u.ui.antworten = {Antwort::Nein, Antwort::Ja};
        f.cmdOk->click();
        QVERIFY(f.isVisible());
        QVERIFY(!u.p.index.IndexGeändert);
        f.cmdOk->click();
        QVERIFY(!f.isVisible());
        QCOMPARE(u.ui.meldungen.last().text,
                 QStringLiteral("Möchten Sie die geänderten Datenfelder für 2 Datei(en) im Index speichern?\n\n"
                                "Vorhandene Daten werden überschrieben."));
        // Both selected entries receive the edited rows. The request counts were shown as
        // differing and left unedited, so they keep their own values 3 and 5.
        for (qint32 e : {1, 2}) {
            QCOMPARE(u.p.index.IndexEintrag[e].Datei_Qualität, qint16(7));
            QCOMPARE(QString(u.p.index.IndexEintrag[e].Datei_BenutzerDaten), QStringLiteral("Notiz"));
        }
        QCOMPARE(u.p.index.IndexEintrag[1].Datei_AngefordertAnzahl, 3);
        QCOMPARE(u.p.index.IndexEintrag[2].Datei_AngefordertAnzahl, 5);
        QVERIFY(u.p.index.IndexGeändert);
    }

    void abbrechen()
    {
        TestUmgebung u;
        Einrichten(u);
        frmIndexFelderÄndern f(u.p, nullptr);
        // With a single entry, the edit box shows that entry's path instead of a count.
        QVERIFY(f.IndexFelderVorbereiten(1, Feld<qint32>{2}));
        QCOMPARE(f.txtBearbeiten->toPlainText(), QStringLiteral("/m/5.mp3"));
        f.show();
        ZeileÄndern(f, 3, "9");
        // Escape closes without writing. The edit of row 3 to "9" is dropped, IndexGeändert stays
        // false and no message appears.
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(u.p.index.IndexEintrag[2].Datei_AngefordertAnzahl, 5);
        QVERIFY(!u.p.index.IndexGeändert);
        QVERIFY(u.ui.meldungen.isEmpty());
    }
};

QTEST_MAIN(tst_frmIndexFelderAendern)
#include "tst_frmIndexFelderAendern.moc"
