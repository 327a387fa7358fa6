// Der gespeicherte Platz des Hauptfensters beim echten Start: was auf dem
// Bildschirm liegt, bleibt, wie es war; was daneben, davor oder darüber
// hinaus liegt (ein Bildschirm fehlt jetzt, eine Einstellungsdatei von einem
// größeren), kommt ganz auf den Bildschirm, und nicht größer als er.
#include "app/Start.h"
#include "common/Einstellungen.h"
#include "mainwindow/frmMain.h"
#include "support/Bedienung.h"
#include "support/TestUmgebung.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

class tst_frmMainBildschirm : public QObject {
    Q_OBJECT

private slots:
    // angelegt: das Fenster hat beim Start schon seinen Rahmen (so ist es,
    // wenn das Laden der Indexdatei ein Fortschrittsfenster über ihm zeigt);
    // sonst zählt nur die Titelleiste, und die Innenfläche liegt auf dem Bildschirm.
    void gespeicherterPlatz_data()
    {
        QTest::addColumn<bool>("angelegt");
        QTest::addColumn<QRect>("gespeichert"); // Pixel, die Innenfläche
        const QRect f = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize g(f.width() * 5 / 8, f.height() * 2 / 3);
        for (const bool angelegt : {false, true}) {
            const auto zeile = [&](const char* titel, const QRect& r) {
                QTest::addRow("%s%s", titel, angelegt ? ", angelegt" : "") << angelegt << r;
            };
            zeile("auf dem Bildschirm", QRect(f.topLeft() + QPoint(60, 60), g));
            zeile("rechts daneben", QRect(f.right() + 2000, f.y() + 60, g.width(), g.height()));
            zeile("links oben davor", QRect(f.x() - 5000, f.y() - 3000, g.width(), g.height()));
            zeile("halb unter den unteren Rand", QRect(f.x() + 60, f.bottom() - g.height() / 2, g.width(), g.height()));
            zeile("größer als der Bildschirm", QRect(f.x() - 10, f.y() - 10, f.width() * 3, f.height() * 2));
        }
    }
    void gespeicherterPlatz()
    {
        QFETCH(bool, angelegt);
        QFETCH(QRect, gespeichert);
        TestUmgebung t;
        frmMain haupt(t.p);
        ModalNotausgang(&haupt, 20000);
        if (angelegt)
            haupt.winId();
        const double d = haupt.dpi();
        EinstellungenZustand& e = t.p.einstellungen;
        e.intEinstellungenStart = qint16(StartVersionText(t.p).toInt());
        e.intEinstellungenTippsAktueller = 0;
        e.strEinstellungenDateiname = t.pfad(QStringLiteral("index.kdx"));
        e.lngEinstellungenFensterLeft = PixelZuTwips(gespeichert.x(), d);
        e.lngEinstellungenFensterTop = PixelZuTwips(gespeichert.y(), d);
        e.lngEinstellungenFensterWidth = PixelZuTwips(gespeichert.width(), d);
        e.lngEinstellungenFensterHeight = PixelZuTwips(gespeichert.height(), d);
        EinstellungenSpeichern(t.p); // Main liest die Einstellungen aus dem Speicher

        QVERIFY(Main(t.p, haupt.startOberfläche(), haupt.anbindung));
        QVERIFY(haupt.isVisible());
        const QRect f = haupt.screen()->availableGeometry();
        const QRect ist = angelegt ? haupt.frameGeometry() : haupt.geometry();
        QVERIFY2(f.contains(ist), qPrintable(QStringLiteral("(%1, %2) %3 × %4")
                                                 .arg(ist.x()).arg(ist.y()).arg(ist.width()).arg(ist.height())));
        // Was schon ganz auf dem Bildschirm lag, bleibt, wo es war.
        if (f.contains(gespeichert))
            QCOMPARE(haupt.geometry(), gespeichert);
        haupt.hide();
    }
};

QTEST_MAIN(tst_frmMainBildschirm)
#include "tst_frmMainBildschirm.moc"
