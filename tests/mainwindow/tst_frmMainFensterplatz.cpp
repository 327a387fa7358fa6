// Platz und Größe des Hauptfensters über Neustarts, unter einem echten
// Fenstermanager (openbox auf einem eigenen Xvfb): das Programm startet aus
// der Einstellungsdatei, der Benutzer maximiert und stellt wieder her mit
// einem Doppelklick auf die Titelleiste, und er schließt mit Alt+F4; dazu
// verschiebt und vergrößert einmal ein anderes Programm das Fenster. Das
// Fenster bleibt, wo es war; ein maximiert geschlossenes Fenster kommt maximiert
// zurück und beim Wiederherstellen in seiner früheren normalen Größe.
#include "app/Start.h"
#include "common/Einstellungen.h"
#include "mainwindow/frmMain.h"
#include "support/Bedienung.h"
#include "support/Fensterverwalter.h"
#include "support/TestUmgebung.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

Fensterverwalter* verwalter = nullptr;

// Was der Benutzer in einem Lauf tut, bevor er das Fenster schließt.
enum class Tun { Nichts, Maximieren, Wiederherstellen, VerschiebenVergrößernMaximieren };

struct Lauf {
    bool startetMaximiert;
    Tun tun;
};

// Der Platz des Fensters: seine Innenfläche, wie der X-Server sie meldet. Der
// Rahmen liegt mit festen Maßen darum.
QRect Platz(const QWidget& w)
{
    return w.geometry();
}

QString Text(const QRect& r)
{
    return QStringLiteral("(%1, %2) %3 × %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Der Rahmen, wie der Fenstermanager ihn meldet. Nicht QWidget::frameGeometry():
// bestand das Fenster schon vor dem Platzieren, behält das Widget auf einer
// vollen Maschine manchmal den Rahmen, den es vor dem Fenstermanager kannte
// (keinen), während das Fenster längst gerahmt ist; QWindow fragt den Rahmen
// beim Fenstersystem nach.
QRect Rahmen(const QWidget& w)
{
    return w.windowHandle() ? w.windowHandle()->frameGeometry() : w.frameGeometry();
}

// Die Mitte der Titelleiste, in Bildschirmkoordinaten.
QPoint Titelleiste(const QWidget& w)
{
    const QRect rahmen = Rahmen(w);
    return {rahmen.center().x(), rahmen.top() + (w.geometry().top() - rahmen.top()) / 2};
}

QStringList Worte(const char* folge)
{
    return QString::fromLatin1(folge).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Die Maus an p und dann die Folge von xdotool-Befehlen. Die Maus geht erst
// zur Seite: stünde sie schon an p, wartete "--sync" vergeblich auf eine Bewegung.
QString MausAn(QPoint p, const char* folge)
{
    return Xdotool(Worte("mousemove 0 0 mousemove --sync")
                   + QStringList{QString::number(p.x()), QString::number(p.y())} + Worte(folge));
}

} // namespace

Q_DECLARE_METATYPE(QList<Lauf>)

class tst_frmMainFensterplatz : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (verwalter->ohneServer())
            QSKIP(qPrintable(QStringLiteral("ohne X-Server kein Fenstermanager: ") + verwalter->fehler()));
        QVERIFY2(verwalter->läuft(), qPrintable(verwalter->fehler()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void ueberNeustarts_data()
    {
        // angelegt: das Fenster besteht beim X-Server schon, bevor der Start es
        // platziert. So ist es im Programm, wenn das Laden der Indexdatei sein
        // Fortschrittsfenster über dem Hauptfenster zeigt.
        QTest::addColumn<bool>("angelegt");
        QTest::addColumn<bool>("maximiertGespeichert");
        QTest::addColumn<QList<Lauf>>("läufe");
        const QList<Lauf> dreimal{{false, Tun::Nichts}, {false, Tun::Nichts}, {false, Tun::Nichts}};
        const QList<Lauf> maximiertGeschlossen{
            {false, Tun::Maximieren}, {true, Tun::Wiederherstellen}, {false, Tun::Nichts}};
        QTest::newRow("dreimal gestartet und geschlossen") << false << false << dreimal;
        QTest::newRow("dreimal, schon angelegt") << true << false << dreimal;
        QTest::newRow("maximiert geschlossen, dann wiederhergestellt") << false << false << maximiertGeschlossen;
        QTest::newRow("maximiert geschlossen, schon angelegt") << true << false << maximiertGeschlossen;
        QTest::newRow("maximiert gestartet und geschlossen")
            << false << true << QList<Lauf>{{true, Tun::Nichts}, {true, Tun::Wiederherstellen}, {false, Tun::Nichts}};
        QTest::newRow("verschoben und vergrößert, dann maximiert geschlossen")
            << false << false
            << QList<Lauf>{{false, Tun::VerschiebenVergrößernMaximieren}, {true, Tun::Wiederherstellen}};
    }

    void ueberNeustarts()
    {
        QFETCH(bool, angelegt);
        QFETCH(bool, maximiertGespeichert);
        QFETCH(QList<Lauf>, läufe);
        QTemporaryDir ordner;
        const QString reg = ordner.filePath(QStringLiteral("hkcu.reg"));

        // Der Platz, den die Einstellungen anfangs halten, in Twips (15 je Pixel bei 96 dpi).
        {
            TestUmgebung t;
            EinstellungenZustand& e = t.p.einstellungen;
            e.registry.anDatei(HKEY_CURRENT_USER, reg, false);
            e.intEinstellungenStart = qint16(StartVersionText(t.p).toInt());
            e.intEinstellungenTippsAktueller = 0;
            e.intEinstellungenBeendenReaktion = 2;
            e.strEinstellungenDateiname = ordner.filePath(QStringLiteral("index.kdx"));
            e.lngEinstellungenFensterLeft = 100 * 15;
            e.lngEinstellungenFensterTop = 80 * 15;
            e.lngEinstellungenFensterWidth = 700 * 15;
            e.lngEinstellungenFensterHeight = 500 * 15;
            e.intEinstellungenFensterMax = maximiertGespeichert ? 1 : 0;
            EinstellungenSpeichern(t.p);
        }

        QRect erwartet;  // Pixel, die Innenfläche
        for (qsizetype nr = 0; nr < läufe.size(); ++nr) {
            const Lauf& lauf = läufe[nr];
            const QByteArray wo = "Lauf " + QByteArray::number(nr + 1);
            TestUmgebung t;
            t.p.einstellungen.registry.anDatei(HKEY_CURRENT_USER, reg, false);
            frmMain haupt(t.p);
            ModalNotausgang(&haupt, 60000);
            if (angelegt)
                haupt.winId();
            QVERIFY2(Main(t.p, haupt.startOberfläche(), haupt.anbindung), wo);
            const double d = haupt.dpi();
            if (nr == 0)
                erwartet = QRect(TwipsZuPixel(100 * 15, d), TwipsZuPixel(80 * 15, d), TwipsZuPixel(700 * 15, d),
                                 TwipsZuPixel(500 * 15, d));

            // Der Fenstermanager hat das Fenster gerahmt und gesetzt.
            if (lauf.startetMaximiert) {
                QTRY_VERIFY2_WITH_TIMEOUT(haupt.isMaximized() && haupt.width() > erwartet.width()
                                              && haupt.height() > erwartet.height(),
                                          wo + " startet nicht maximiert: " + Text(Platz(haupt)).toUtf8(), 10000);
            } else {
                QTRY_VERIFY2_WITH_TIMEOUT(Rahmen(haupt) != haupt.geometry() && Platz(haupt) == erwartet,
                                          wo + ": " + Text(Platz(haupt)).toUtf8() + ", erwartet "
                                              + Text(erwartet).toUtf8(),
                                          10000);
                QVERIFY(!haupt.isMaximized());
            }

            bool maximiert = lauf.startetMaximiert;
            switch (lauf.tun) {
            case Tun::Nichts: break;
            case Tun::VerschiebenVergrößernMaximieren:
                // Verschoben und vergrößert, über den Fenstermanager wie von
                // einem anderen Programm: nach (140, 110), 760 × 550.
                erwartet = QRect(erwartet.topLeft() + QPoint(40, 30), erwartet.size() + QSize(60, 50));
                QCOMPARE(Xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::number(haupt.winId()),
                                  QString::number(erwartet.x()), QString::number(erwartet.y()),
                                  QStringLiteral("windowsize"), QStringLiteral("--sync"), QString::number(haupt.winId()),
                                  QString::number(erwartet.width()), QString::number(erwartet.height())}),
                         QString());
                QTRY_VERIFY2_WITH_TIMEOUT(Platz(haupt) == erwartet,
                                          qPrintable(Text(Platz(haupt)) + QStringLiteral(", erwartet ") + Text(erwartet)),
                                          10000);
                [[fallthrough]];
            case Tun::Maximieren:
            case Tun::Wiederherstellen:
                // Doppelklick auf die Titelleiste: maximieren oder wiederherstellen.
                // Nimmt openbox ihn nicht als Doppelklick (etwa gleich nach dem
                // Erscheinen des Fensters), klickt der Benutzer noch einmal doppelt.
                maximiert = !maximiert;
                for (int versuch = 0; versuch < 3; ++versuch) {
                    QCOMPARE(MausAn(Titelleiste(haupt), "click --repeat 2 --delay 80 1"), QString());
                    if (QTest::qWaitFor([&] { return haupt.isMaximized() == maximiert; }, 3000))
                        break;
                }
                if (maximiert)
                    QTRY_VERIFY2_WITH_TIMEOUT(haupt.isMaximized() && haupt.width() > erwartet.width(),
                                              wo + " nicht maximiert: " + Text(Platz(haupt)).toUtf8(), 10000);
                else
                    QTRY_VERIFY2_WITH_TIMEOUT(!haupt.isMaximized() && Platz(haupt) == erwartet,
                                              wo + " wiederhergestellt: " + Text(Platz(haupt)).toUtf8()
                                                  + ", erwartet " + Text(erwartet).toUtf8(),
                                              10000);
                break;
            }

            // Schließen wie ein Benutzer: Alt+F4 an das aktive Fenster, über den Fenstermanager.
            QCOMPARE(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                              QString::number(haupt.winId()), QStringLiteral("key"),
                              QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")}),
                     QString());
            QTRY_VERIFY2_WITH_TIMEOUT(haupt.beendet(), wo + " nicht geschlossen", 10000);

            TestUmgebung gelesen;
            gelesen.p.einstellungen.registry.anDatei(HKEY_CURRENT_USER, reg, true);
            EinstellungenLesen(gelesen.p);
            const EinstellungenZustand& e = gelesen.p.einstellungen;
            const QRect gespeichert(TwipsZuPixel(e.lngEinstellungenFensterLeft, d),
                                    TwipsZuPixel(e.lngEinstellungenFensterTop, d),
                                    TwipsZuPixel(e.lngEinstellungenFensterWidth, d),
                                    TwipsZuPixel(e.lngEinstellungenFensterHeight, d));
            QVERIFY2(gespeichert == erwartet,
                     wo + " gespeichert " + Text(gespeichert).toUtf8() + ", erwartet " + Text(erwartet).toUtf8());
            QCOMPARE(e.lngEinstellungenFensterLeft, PixelZuTwips(erwartet.x(), d));
            QCOMPARE(e.lngEinstellungenFensterTop, PixelZuTwips(erwartet.y(), d));
            QCOMPARE(e.lngEinstellungenFensterWidth, PixelZuTwips(erwartet.width(), d));
            QCOMPARE(e.lngEinstellungenFensterHeight, PixelZuTwips(erwartet.height(), d));
            QCOMPARE(e.intEinstellungenFensterMax, qint16(maximiert ? 1 : 0));
        }
    }
};

int main(int argc, char* argv[])
{
    // Vor der QApplication: erst danach steht fest, ob Qt über xcb zeichnet.
    Fensterverwalter x;
    verwalter = &x;
    QApplication app(argc, argv);
    tst_frmMainFensterplatz test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frmMainFensterplatz.moc"
