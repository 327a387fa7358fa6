// Das Hauptfenster, während ein Speichern auf die Sperre des Ordners der
// Indexdatei wartet: das Fenster, das sagt worauf, und ein Schließen ("Ende"
// aus dem Tray, das Abmelden), das auf das Speichern wartet, statt mitten in
// ihm zu speichern oder das Programm zu beenden; ein Befehl (ein Menüpunkt
// des Trays), der derweil kommt, wird erst danach ausgeführt.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "index/IndexSpeichern.h"
#include "index/IndexSpeichernAufbau.h"
#include "mainwindow/SyncSitzung.h"
#include "mainwindow/frmMain.h"
#include "support/Bedienung.h"
#include "support/FalscheLaufwerke.h"
#include "support/FremdeSperre.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"
#include "widgets/QtUi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

// Das Hauptfenster mit einem geänderten Index "musik.kdx" (Speichern ohne
// Frage), dessen Ordner ein anderes Programm gesperrt hält.
struct GesperrterOrdner {
    GesperrterOrdner()
    {
        t.p.einstellungen.strEinstellungenDateiname = pfad;
        t.p.einstellungen.intEinstellungenDateiAutomatischSpeichern = 1;
        t.p.index.IndexGeladen = true;
        t.p.index.IndexGeändert = true;
        haupt.show();
        ModalNotausgang(&haupt);
    }
    TestUmgebung t;
    const QString pfad = t.pfad(QStringLiteral("musik.kdx"));
    frmMain haupt { t.p };
    FremdeSperre anderes { t.ordner.path(), Sperre::Flock };
};

} // namespace

class tst_frmMainSpeichernWarten : public QObject {
    Q_OBJECT

private slots:
    // Das Fenster des Wartens nennt, worauf gewartet wird, ohne Knopf; es
    // lässt sich verschieben und geht von selbst. Derweil laufen die
    // Zeitgeber.
    void wartenFenster()
    {
        QWidget besitzer;
        besitzer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&besitzer));
        QtUi ui(QStringLiteral("tabulon"));
        ui.besitzerSetzen(&besitzer);
        const QString text = QStringLiteral("Die Indexdatei '/x/musik.kdx' wird gerade von einem anderen Programm "
                                            "gespeichert. Das Speichern wartet darauf, höchstens 10 Sekunden lang.");
        ui.WartenAnzeigen(text);
        QPointer<QWidget> fenster = ui.wartenFenster();
        QVERIFY(fenster);
        int takte = 0;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] { ++takte; });
        takt.start(10);
        ui.EreignisseAbwarten(200ms);
        QVERIFY2(takte >= 5, qPrintable(QString::number(takte)));
        QVERIFY(fenster->isVisible());
        QCOMPARE(fenster->windowTitle(), QStringLiteral("tabulon"));
        QCOMPARE(fenster->windowModality(), Qt::NonModal);
        QVERIFY(!(fenster->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(fenster->findChildren<QPushButton*>().size(), 0);
        QStringList texte;
        for (const QLabel* l : fenster->findChildren<QLabel*>())
            if (!l->text().isEmpty()) {
                texte << l->text();
                QCOMPARE(l->textFormat(), Qt::PlainText);
            }
        QCOMPARE(texte, QStringList { text });
        ui.WartenBeenden();
        QVERIFY(!fenster);
    }

    // Beim Beenden wartet das Speichern auf die Sperre; derweil klickt der
    // Benutzer das Schließfeld (es kommt an, sobald das Schließen wieder
    // Ereignisse verarbeitet). Das laufende Schließen entscheidet: das
    // Fenster bleibt da, bis das Speichern fertig ist, dann endet das
    // Programm mit gespeichertem Index.
    void schliessfeldWaehrendDesSchliessens()
    {
        GesperrterOrdner g;
        auto& [t, pfad, haupt, anderes] = g;
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        QVERIFY(anderes.gesperrt());
        bool fensterBlieb = false;
        QTimer::singleShot(100, &haupt, [&] {
            QVERIFY(t.p.index.IndexWirdGespeichert);
            QCloseEvent schließfeld;
            QCoreApplication::sendEvent(haupt.windowHandle(), &schließfeld);
            fensterBlieb = haupt.windowHandle() && haupt.windowHandle()->handle() && haupt.isVisible();
        });
        QTimer::singleShot(300, &haupt, [&] { anderes.freigeben(); });
        t.p.hauptfenster.Tag = QStringLiteral("1");
        haupt.close();
        QVERIFY(fensterBlieb);
        QVERIFY(haupt.beendet());
        QVERIFY(!t.p.index.IndexGeändert);
        QVERIFY(QFileInfo::exists(pfad));
        QCOMPARE(t.ui.meldungen.size(), 0);
    }

    // Ein Schließen kommt, während ein Speichern wartet (wie "Ende" im Tray
    // oder das Abmelden des Desktops): das Fenster bleibt, nichts wird mitten
    // im Speichern gefragt oder gespeichert, und sobald es fertig ist, endet
    // das Programm.
    void schliessenWartetAufDasSpeichern()
    {
        GesperrterOrdner g;
        auto& [t, pfad, haupt, anderes] = g;
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        QVERIFY(anderes.gesperrt());

        std::optional<SpeicherErgebnis> gespeichert;
        bool offenGeblieben = false;
        QTimer::singleShot(0, &haupt, [&] { gespeichert = DateiSpeichern(t.p, haupt.anbindung, pfad, false); });
        QTimer::singleShot(100, &haupt, [&] {
            QVERIFY(t.p.index.IndexWirdGespeichert);
            t.p.hauptfenster.Tag = QStringLiteral("1");
            haupt.close();
            offenGeblieben = haupt.isVisible() && !haupt.beendet();
            QCOMPARE(t.ui.meldungen.size(), 0);
        });
        QTimer::singleShot(300, &haupt, [&] { anderes.freigeben(); });
        QTRY_VERIFY_WITH_TIMEOUT(haupt.beendet(), 5000);
        QVERIFY(offenGeblieben);
        QCOMPARE(gespeichert, std::optional(SpeicherErgebnis::Gespeichert));
        QCOMPARE(t.ui.meldungen.size(), 0);
        QVERIFY(QFileInfo::exists(pfad));
    }

    // Das Schließfeld kommt, während das Schließen ("Ende" aus dem Tray) auf
    // die Sperre wartet. Die bleibt belegt, das Speichern scheitert, und auf
    // die Frage, ob trotzdem beendet werden soll, sagt der Benutzer "Nein".
    // Dann wird das Schließfeld ausgeführt wie jedes: es speichert (die
    // Sperre ist inzwischen frei) und beendet das Programm.
    void schliessfeldNachDemWarten()
    {
        GesperrterOrdner g;
        auto& [t, pfad, haupt, anderes] = g;
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        QVERIFY(anderes.gesperrt());
        t.p.einstellungen.intEinstellungenBeendenReaktion = 2;
        const SpeicherHaken frist(300ms);
        t.ui.antworten = { Antwort::Ok, Antwort::Nein };
        // Die andere Sitzung ist fertig, sobald das erste Speichern aufgab.
        t.ui.beiMeldung = [&](const QString& text) {
            if (text.startsWith(QStringLiteral("Beim Speichern ist ein Fehler aufgetreten.")))
                anderes.freigeben();
        };
        bool geklickt = false;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, &haupt, [&] {
            if (geklickt || !t.ui.wartenOffen)
                return;
            geklickt = true;
            QCloseEvent schließfeld;
            QCoreApplication::sendEvent(haupt.windowHandle(), &schließfeld);
        });
        takt.start(10);
        t.p.hauptfenster.Tag = QStringLiteral("1");
        haupt.close();
        const bool offenNachNein = !haupt.beendet() && haupt.isVisible();
        QTRY_VERIFY_WITH_TIMEOUT(haupt.beendet(), 5000);
        QVERIFY(geklickt);
        QVERIFY(offenNachNein);
        QCOMPARE(t.ui.meldungen.size(), 2);
        QVERIFY(!t.p.index.IndexGeändert);
        QVERIFY(QFileInfo::exists(pfad));
    }

    // Der Tray startet die Synchronisation, während ein Speichern auf die
    // Sperre wartet; sie fände eine neue Datei. Sie läuft erst, wenn das
    // Speichern fertig ist: die Datei hält, was es schrieb, und der neue
    // Eintrag macht den Index danach geändert, so dass "Ende" ihn speichert.
    void trayBefehlWartetAufDasSpeichern()
    {
        FalscheLaufwerke laufwerke;
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        GesperrterOrdner g;
        auto& [t, pfad, haupt, anderes] = g;
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        QVERIFY(anderes.gesperrt());
        HinzufügenEinrichten(t, QStringLiteral("000"));
        t.p.einstellungen.intEinstellungenStartBildschirm = 0;
        t.p.wechselmedien.laufwerke = &laufwerke;
        const QString neu = SyncLiederAnlegen(t).second;
        t.p.index.IndexGeändert = true;

        std::optional<SpeicherErgebnis> gespeichert;
        QStringList nachDemSpeichern;
        bool geändertNachDemSpeichern = true;
        QTimer::singleShot(0, &haupt, [&] {
            gespeichert = DateiSpeichern(t.p, haupt.anbindung, pfad, false);
            nachDemSpeichern = IndexPfadListe(t.p);
            geändertNachDemSpeichern = t.p.index.IndexGeändert;
        });
        // Wie der Menüpunkt des Trays ihn schickt.
        QTimer::singleShot(100, &haupt, [&] {
            QVERIFY(t.p.index.IndexWirdGespeichert);
            QVERIFY(haupt.befehle.Ausführen(QStringLiteral("mnu_rechtsklick_sync")));
        });
        QTimer::singleShot(300, &haupt, [&] { anderes.freigeben(); });
        QTRY_VERIFY_WITH_TIMEOUT(IndexPfadListe(t.p).contains(neu), 5000);
        QCOMPARE(gespeichert, std::optional(SpeicherErgebnis::Gespeichert));
        QCOMPARE(nachDemSpeichern.size(), 3);
        QVERIFY(!geändertNachDemSpeichern);
        QCOMPARE(Einträge(pfad), 3);
        QVERIFY(t.p.index.IndexGeändert);

        t.p.hauptfenster.Tag = QStringLiteral("1");
        haupt.close();
        QVERIFY(haupt.beendet());
        QCOMPARE(Einträge(pfad), 4);
    }
};

QTEST_MAIN(tst_frmMainSpeichernWarten)
#include "tst_frmMainSpeichernWarten.moc"
