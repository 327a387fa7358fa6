// Die Fenster offscreen: Fortschritt (Stufenfarben, Abbrechen, geschachtelt),
// Menüpunkte nach Schlüssel, Sperre, Beenden-Dialog, Tipps, Statuszeile.
#include "common/Einstellungen.h"
#include "common/Fortschritt.h"
#include "common/HauptfensterZustand.h"
#include "mainwindow/frmBeenden.h"
#include "mainwindow/frmHinweise.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMenues.h"
#include "search/Ergebnisliste.h"
#include "search/SuchIndex.h"
#include "settings/frmSperre.h"
#include "support/TestUmgebung.h"
#include "widgets/Bausteine.h"
#include "widgets/QtUi.h"
#include "widgets/frmFortschritt.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class tst_Formen : public QObject {
    Q_OBJECT

private slots:
    void fortschrittStufenUndAbbrechen()
    {
        QWidget besitzer;
        besitzer.show();
        QtUi ui(QStringLiteral("tabulon"));
        ui.besitzerSetzen(&besitzer);
        ui.FortschrittStarten(200, true, true, true, QStringLiteral("Lade 'index.kdx'"));
        frmFortschritt* f = ui.fortschrittsFenster();
        QVERIFY(f->isVisible());
        QVERIFY(!besitzer.isEnabled());
        QVERIFY(!f->cmdAbbrechen->isVisible());  // erst ab dem ersten Schritt
        QVERIFY(ui.FortschrittZeigen(11, QStringLiteral("Datei 11")));
        QVERIFY(f->cmdAbbrechen->isVisible());
        QCOMPARE(f->lblFortschritt[0]->palette().color(QPalette::WindowText), FarbeAlsQColor(FortschrittGrün));
        QVERIFY(f->lblFortschritt[0]->font().bold());
        QCOMPARE(f->lblFortschritt[1]->palette().color(QPalette::WindowText), FarbeAlsQColor(FortschrittGrau));
        QVERIFY(ui.FortschrittZeigen(150, QStringLiteral("-")));
        QCOMPARE(f->lblProzess->text(), QStringLiteral("Datei 11"));  // "-" lässt die Zeile stehen
        QVERIFY(f->lblFortschritt[1]->font().bold() && !f->lblFortschritt[2]->font().bold());
        if (const QString ziel = qEnvironmentVariable("TABULON_BILDER"); !ziel.isEmpty())
            f->grab().save(ziel + QStringLiteral("/fortschritt.png"));

        // Ein zweiter Vorgang mittendrin beendet den ersten nicht.
        ui.FortschrittStarten(10, false, true, false, QStringLiteral("Speichern"));
        QVERIFY(ui.FortschrittZeigen(5, QString()));
        ui.FortschrittBeenden();
        QVERIFY(ui.FortschrittSichtbar());
        QVERIFY(!besitzer.isEnabled());
        QCOMPARE(f->lblVorgang->text(), QStringLiteral("Lade 'index.kdx'"));
        QVERIFY(ui.FortschrittZeigen(160, QString()));

        f->cmdAbbrechen->click();
        QVERIFY(!ui.FortschrittZeigen(161, QString()));
        QVERIFY(!f->isVisible());
        QVERIFY(besitzer.isEnabled());
        QVERIFY(!ui.FortschrittZeigen(162, QString()));  // ein beendetes Fenster gilt als abgebrochen
        ui.FortschrittBeenden();
    }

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
        QVERIFY(!m.MenüLesen(7, QStringLiteral("mnu_dateiladen_datei(3)"), wert));
        QCOMPARE(wert.toInt(), 42);
        m.mnu_Buchstabensuche_Auswahl_Click(2);
        for (int i = 0; i < 6; ++i) {
            QVERIFY(m.MenüLesen(2, QStringLiteral("mnu_Buchstabensuche_Auswahl(%1)").arg(i), wert));
            QCOMPARE(wert.toBool(), i == 2);
        }
        for (const char* versteckt : {"mnu_kontext_zwausschneiden", "mnu_kontext_zwkopieren", "mnu_kontext_zweinfügen"})
            QVERIFY(!m.Punkt(QString::fromUtf8(versteckt))->isVisible());
        m.MenüsLaden();
        QVERIFY(!m.Punkt(QStringLiteral("mnu_rechtsklick_ende"))->icon().isNull());
        m.KontextMenüsAnpassen(true);
        QVERIFY(m.MenüLesen(3, QStringLiteral("mnu_song_mitdiesemnamen"), wert) && wert.toBool());
        QVERIFY(m.MenüLesen(3, QStringLiteral("mnu_wähleabhier"), wert) && !wert.toBool());
    }

    void sperreFenster()
    {
        TestUmgebung t;
        SperrePasswortSetzen(t.p.einstellungen, QStringLiteral("Geheim"));
        t.p.einstellungen.intEinstellungenSperreAktiv = 1;
        frmSperre s(t.p, nullptr);
        QCOMPARE(s.txtKw->echoMode(), QLineEdit::Password);
        s.show();
        QVERIFY(!s.close());  // ohne Kennwort kein Schließen
        s.txtKw->setText(QStringLiteral("geheim"));  // andere Schreibweise
        t.ui.antworten = {Antwort::Ok};
        s.cmdOk_Click();
        QCOMPARE(t.ui.meldungsTexte(), QStringList{"Das von Ihnen eigegebene Kennwort ist falsch.\nBitte versuchen Sie "
                                                   "es in 5 Sekunden noch einmal."});
        QVERIFY(!s.cmdOk->isEnabled());
        QVERIFY(s.txtKw->text().isEmpty());
        s.tmr1_Timer();
        QVERIFY(s.cmdOk->isEnabled());
        s.txtKw->setText(QStringLiteral("Geheim"));
        s.cmdOk_Click();
        QVERIFY(!s.isVisible());
        QCOMPARE(t.p.einstellungen.intEinstellungenSperreAktiv, qint16(0));
    }

    void beendenFenster()
    {
        TestUmgebung t;
        frmBeenden b(t.p, nullptr);
        if (const QString ziel = qEnvironmentVariable("TABULON_BILDER"); !ziel.isEmpty())
            b.grab().save(ziel + QStringLiteral("/beenden.png"));
        QVERIFY(b.cmdMinimieren->isDefault());
        b.chkImmer->setChecked(true);
        b.cmdTray_Click();
        QCOMPARE(t.p.hauptfenster.BeendenWahl, qint16(3));
        QCOMPARE(t.p.einstellungen.intEinstellungenBeendenReaktion, qint16(3));
    }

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

    void titelTippen()
    {
        TestUmgebung t;
        frmMain haupt(t.p);
        haupt.StatusAnzeigenFenster(QStringLiteral("Die Indexdatei wurde geladen"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(haupt.windowTitle(), QStringLiteral("Die Indexdatei wurde geladen"), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(haupt.windowTitle(), NormalerTitel(t.p), 4000);
    }
};

QTEST_MAIN(tst_Formen)
#include "tst_Formen.moc"
