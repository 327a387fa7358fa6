// Die Frage "Fehler beim Kopieren/Verschieben": jeder Knopf gibt seine Wahl,
// Esc bricht ab, der Text bleibt ein Text.
#include "support/FormBild.h"
#include "widgets/frmVerschiebenDateiExistiert.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class tst_frmVerschiebenDateiExistiert : public QObject {
    Q_OBJECT

private slots:
    // knopf indexes the button list; -1 means Escape and -2 means Return. wahl is Fragen's result
    // as an int: Umbenennen 1, Ersetzen 2, Abbrechen 3, Überspringen 4. Escape gives the same
    // result as Abbrechen.
    void knoepfe_data()
    {
        QTest::addColumn<int>("knopf");
        QTest::addColumn<int>("wahl");
        QTest::newRow("Umbenennen") << 0 << 1;
        QTest::newRow("Ersetzen") << 1 << 2;
        QTest::newRow("Ueberspringen") << 2 << 4;
        QTest::newRow("Abbrechen") << 3 << 3;
        QTest::newRow("Esc") << -1 << 3;
        QTest::newRow("Enter: Umbenennen ist der Standardknopf") << -2 << 1;
    }
    void knoepfe()
    {
        QFETCH(int, knopf);
        frmVerschiebenDateiExistiert f(nullptr);
        const QList<QPushButton*> knöpfe{f.cmdUmbenennen, f.cmdErsetzen, f.cmdÜberspringen, f.cmdAbbrechen};
        // The zero timer fires only after Fragen has started waiting, so the click or key reaches
        // the open question.
        QTimer::singleShot(0, &f, [&] {
            if (knopf >= 0)
                knöpfe[knopf]->click();
            else
                QTest::keyClick(&f, knopf == -1 ? Qt::Key_Escape : Qt::Key_Return);
        });
        // The text contains <b> tags. The check that follows demands plain text format, so the
        // tags appear as written and are not rendered.
        QTEST(int(f.Fragen(QStringLiteral("Die Datei '/m/<b>a</b>.mp3' …"))), "wahl");
        QCOMPARE(f.lblBeschreibung->textFormat(), Qt::PlainText);
    }

    void bild()
    {
        frmVerschiebenDateiExistiert f(nullptr);
        f.lblBeschreibung->setText(QStringLiteral(
            "Die Datei '/home/anna/Musik/Neu/Interpret - Titel.mp3' (4.123.456 Bytes groß) kann nicht umbenannt "
            "werden.\nDie Zieldatei '/media/anna/STICK/Musik/Interpret - Titel.mp3' (4.000.000 Bytes groß) existiert "
            "bereits.\n\nBenennen Sie die Quelldatei mit der Funktion 'Umbenennen' in einen einmaligen Dateinamen um "
            "(z.B. 'Datei-0.mp3', 'Datei-1.mp3',...) oder wählen Sie 'Abbrechen', um den Kopiervorgang abzubrechen. "
            "Mit der Funktion 'Ersetzen' wird die bereits existierende Datei vom Datenträger gelöscht und durch die "
            "neue Datei ersetzt."));
        FormBild(&f, QStringLiteral("frmVerschiebenDateiExistiert"));
        // Der ganze Text hat Platz über den Knöpfen.
        const int nötig = f.lblBeschreibung->heightForWidth(f.lblBeschreibung->width());
        QVERIFY2(nötig <= f.lblBeschreibung->height(), qPrintable(QString::number(nötig)));
    }
};

// QTEST_MAIN runs all private slots. The .moc include is needed because the Q_OBJECT class lives
// in this .cpp file.
QTEST_MAIN(tst_frmVerschiebenDateiExistiert)
#include "tst_frmVerschiebenDateiExistiert.moc"
