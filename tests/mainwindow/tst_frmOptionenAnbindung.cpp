// Die Programm-Optionen am Hauptfenster: ein Dialog für alle Öffnungen, die
// Knöpfe der Indexdialoge frei, der CD-Browser gesperrt, bis er eingetragen
// ist; nach "&Ok" die Werteliste des Suchfelds neu, ohne dass gesucht wird.
#include "common/Einstellungen.h"
#include "mainwindow/OptionenFenster.h"
#include "mainwindow/frmMain.h"
#include "search/SuchZustand.h"
#include "settings/frmOptionen.h"
#include "support/TestUmgebung.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

class tst_frmOptionenAnbindung : public QObject {
    Q_OBJECT

private slots:
    void einDialogMitSeinenFenstern()
    {
        TestUmgebung t;
        frmMain f(t.p);
        // Both the toolbar command and the context-menu entry for the options must exist before
        // the dialog is fetched.
        QVERIFY(f.befehle.Gebaut(QStringLiteral("cmdOptionen")));
        QVERIFY(f.befehle.Gebaut(QStringLiteral("mnu_rechtsklick_optionen")));
        frmOptionen& o = OptionenDialog(f, t.p);
        // A second call returns the same dialog object: every opening shares one dialog.
        QCOMPARE(&OptionenDialog(f, t.p), &o);
        // Fills the dialog from the settings; the button states are checked only after this.
        o.OptionenAnzeigen();
        for (QPushButton* k : {o.cmdIndexdateiÄndern, o.cmdIndexOptionen, o.cmdBackupWiederherstellen,
                               o.cmdTAGLieblingsGenreHinzufügen})
            QVERIFY2(k->isEnabled(), qPrintable(k->text()));
        // Der Browser der lokalen CD-Dateien: ohne Dateien sagt er es.
        QVERIFY(o.cmdDatenbankVerwalten->isEnabled());
        // A fresh test environment has no local CD database files, so the click yields exactly one
        // message instead of a browser.
        o.cmdDatenbankVerwalten->click();
        QCOMPARE(t.ui.meldungsTexte().size(), 1);
        QVERIFY2(t.ui.meldungsTexte().constFirst().contains(QStringLiteral("keine lokalen CD-Datenbanken")),
                 qPrintable(t.ui.meldungsTexte().constFirst()));
    }

    void okFuelltDieWertelisteOhneSuche()
    {
        TestUmgebung t;
        frmMain f(t.p);
        frmOptionen& o = OptionenDialog(f, t.p);
        int suchläufe = 0;
        // Each call of this hook is counted as a search run; a count of 0 after Ok shows the value
        // list was refilled without a search.
        t.p.suche.SuchTimerStoppen = [&suchläufe] { ++suchläufe; };
        o.OptionenAnzeigen();
        o.show();
        // Toggling the checkbox gives Ok a changed option to apply.
        o.chkAuswahlliste->setChecked(!o.chkAuswahlliste->isChecked());
        o.cmdOk_Click();
        QCOMPARE(suchläufe, 0);
        // After Ok, search changes are no longer blocked and the main window is enabled again.
        QVERIFY(!t.p.suche.SucheÄnderungGesperrt);
        QVERIFY(f.isEnabled());
        QCOMPARE(t.ui.statusMeldungen.last(), QStringLiteral("Die Programm-Optionen wurden übernommen"));
    }

    void sicherungskopienOhneKopieSagenEs()
    {
        TestUmgebung t;
        frmMain f(t.p);
        frmOptionen& o = OptionenDialog(f, t.p);
        o.OptionenAnzeigen();
        // A fresh environment has no .bak file beside the index file, so the only result is this
        // message.
        o.cmdBackupWiederherstellen_Click();
        QCOMPARE(t.ui.meldungsTexte(), QStringList{QStringLiteral("Es wurden keine Sicherungskopien bei der "
                                                                  "Datei-Endung '.bak' im Ordner der Indexdatei "
                                                                  "gefunden.")});
    }
};

QTEST_MAIN(tst_frmOptionenAnbindung)
#include "tst_frmOptionenAnbindung.moc"
