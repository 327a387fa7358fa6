// Die Sperre mit dem echten Hauptfenster: der gesperrte Start (die Sperre kommt
// vor dem ersten Zeigen) und Strg+P im Suchtext; nach dem richtigen Kennwort,
// getippt in das Feld mit dem Fokus, ist das Fenster ganz zu sehen.
#include "app/Start.h"
#include "common/Einstellungen.h"
#include "common/Verschluesselung.h"
#include "mainwindow/frmMain.h"
#include "settings/frmSperre.h"
#include "support/Bedienung.h"
#include "support/FormBild.h"
#include "support/TestUmgebung.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>

class tst_frmMainSperre : public QObject {
    Q_OBJECT

private slots:
    // Der echte Start mit dem Hauptfenster: gesperrt beendet, startet das
    // Programm mit der Sperre vor dem ersten Zeigen; später sperrt Strg+P im
    // Suchtext. Nach dem richtigen Kennwort ist das Fenster ganz zu sehen.
    void nachDemEntsperrenGanz_data()
    {
        QTest::addColumn<bool>("beimStart");
        QTest::newRow("gesperrt gestartet") << true;
        QTest::newRow("später mit Strg+P gesperrt") << false;
    }

    void nachDemEntsperrenGanz()
    {
        QFETCH(bool, beimStart);
        TestUmgebung t;
        EinstellungenZustand& e = t.p.einstellungen;
        e.intEinstellungenStart = 20;
        e.intEinstellungenTippsAktueller = 0;
        e.strEinstellungenDateiname = t.pfad(QStringLiteral("index.kdx"));
        e.strEinstellungenSperre = KennwortHashBilden(QStringLiteral("Geheim"), 1000);  // wenige Runden: schnell
        e.intEinstellungenSperreAktiv = beimStart ? 1 : 0;
        EinstellungenSpeichern(t.p);  // Main liest die Einstellungen aus dem Speicher
        frmMain haupt(t.p);
        ModalNotausgang(&haupt, 20000);

        // Erscheint die Sperre, tippt der "Benutzer" das Kennwort in das Feld mit dem Fokus.
        int gesperrt = 0;
        bool inhaltVerdeckt = false;
        QTimer entsperren;
        entsperren.setInterval(20);
        QObject::connect(&entsperren, &QTimer::timeout, &haupt, [&] {
            auto* s = dynamic_cast<frmSperre*>(QApplication::activeModalWidget());
            if (!s || QGuiApplication::focusWindow() != s->windowHandle())
                return;
            entsperren.stop();
            ++gesperrt;
            inhaltVerdeckt = !haupt.fläche->isVisible();
            TextTippen(QStringLiteral("Geheim"));
            TasteDrücken(Qt::Key_Return);
        });
        entsperren.start();
        QVERIFY(Main(t.p, haupt.startOberfläche(), haupt.anbindung));
        QVERIFY(haupt.isVisible());
        if (!beimStart) {
            QCOMPARE(gesperrt, 0);
            QVERIFY(FokusSetzen(haupt.txtSongname));
            entsperren.start();
            TasteDrücken(Qt::Key_P, Qt::ControlModifier);
        }
        QCOMPARE(gesperrt, 1);
        QVERIFY(inhaltVerdeckt);
        QCOMPARE(t.p.einstellungen.intEinstellungenSperreAktiv, qint16(0));
        for (QWidget* w : std::initializer_list<QWidget*>{haupt.fläche, haupt.fraLinks1, haupt.fraKnöpfeLinks,
                                                          haupt.txtSongname, haupt.lstSongs, haupt.fraLinks6})
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        FormBild(&haupt, QStringLiteral("entsperrt-%1").arg(beimStart));
        haupt.hide();
    }
};

QTEST_MAIN(tst_frmMainSperre)
#include "tst_frmMainSperre.moc"
