// frmDateiname: der Name ohne Endung ist gewählt und wird überschrieben; Ok
// gibt den neuen Pfad, Abbrechen und Esc nichts.
#include "fileops/frmDateiname.h"
#include "support/FormBild.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Tests the rename dialog frmDateiname through its blocking Fragen call. A zero-delay timer queued
// on the dialog runs once Fragen waits for input, types "Song" over the preselected base name and
// then ends the dialog by Ok, Return, Abbrechen or Esc. Each row gives the old path and the
// expected answer, which is empty for cancelling. The test also checks Tag, the read-only old-path
// field and both titles. bild fills the fields with a long path and checks that the new-name field
// stays above the Ok button.
class tst_frmDateiname : public QObject {
    Q_OBJECT

private slots:
    void fragen_data()
    {
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("neu");
        // Only the last path part is renamed, even when a folder has the same name.
        QTest::newRow("Ok") << "/m/Lied.mp3/Lied.mp3" << "ok" << "/m/Lied.mp3/Song.mp3";
        // The selection ends at the last dot of the file name, so "Lied.x" is replaced and ".mp3"
        // kept; the dot in the folder is ignored.
        QTest::newRow("Enter") << "/m/a.b/Lied.x.mp3" << "enter" << "/m/a.b/Song.mp3";
        QTest::newRow("ohne Endung") << "/m/Lied" << "ok" << "/m/Song";
        QTest::newRow("Abbrechen") << "/m/Lied.mp3" << "abbrechen" << "";
        QTest::newRow("Esc") << "/m/Lied.mp3" << "esc" << "";
    }

    void fragen()
    {
        QFETCH(QString, alt);
        QFETCH(QString, weg);
        QFETCH(QString, neu);
        frmDateiname f(nullptr);
        QTimer::singleShot(0, &f, [&] {
            // Was man tippt, ersetzt den gewählten Namen.
            QTest::keyClicks(f.txtNeuer, QStringLiteral("Song"));
            if (weg == "ok")
                f.cmdOk->click();
            else if (weg == "abbrechen")
                f.cmdAbbrechen->click();
            else
                QTest::keyClick(f.txtNeuer, weg == "esc" ? Qt::Key_Escape : Qt::Key_Return);
        });
        const std::optional<QString> antwort =
            f.Fragen({QStringLiteral("Datei umbenennen"), QStringLiteral("datei umbenennen"), alt});
        QCOMPARE(antwort.value_or(QString()), neu);
        QCOMPARE(f.Tag, neu.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(f.txtAlter->text(), alt);
        QVERIFY(f.txtAlter->isReadOnly());
        QCOMPARE(f.windowTitle(), QStringLiteral("Datei umbenennen"));
        QCOMPARE(f.lblTitel->text(), QStringLiteral("datei umbenennen"));
    }

    void bild()
    {
        frmDateiname f(nullptr);
        f.setWindowTitle(QStringLiteral("Datei umbenennen"));
        f.lblTitel->setText(QStringLiteral("datei umbenennen"));
        const QString pfad = QStringLiteral("/home/anna/Musik/Interpret/Album/01 - Interpret - Titel.mp3");
        f.txtAlter->setText(pfad);
        f.txtNeuer->setText(pfad);
        FormBild(&f, QStringLiteral("frmDateiname"));
        QVERIFY(f.txtNeuer->geometry().bottom() < f.cmdOk->geometry().top());
    }
};

QTEST_MAIN(tst_frmDateiname)
#include "tst_frmDateiname.moc"
