// Das Hauptfenster, während ein Befehl läuft, den der Benutzer gleich
// ausgeführt hat (ein Verweis), und Ereignisse laufen lässt (sein
// Fortschrittsfenster, eine Meldung): ein Befehl, der derweil kommt (ein Menüpunkt des
// Trays), läuft erst, wenn der erste zurückgekehrt ist. "Ende" (auch das
// Schließfeld und das Abmelden des Desktops) beendet danach das Programm mit
// allem gespeichert, was der erste dem Index brachte; was nach "Ende" kam,
// läuft nie. Nur der Punkt eines Menüs, das ein Befehl
// aufklappt, läuft gleich.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "fileops/frmUmbenennen.h"
#include "index/IndexSpeichern.h"
#include "index/IndexSpeichernAufbau.h"
#include "mainwindow/Befehle.h"
#include "mainwindow/SyncSitzung.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMenues.h"
#include "search/Auswahl.h"
#include "support/Bedienung.h"
#include "support/FalscheLaufwerke.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/SitzungsAttrappe.h"
#include "support/TestUmgebung.h"
#include "widgets/Bausteine.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Die drei Lieder im Synchronisationsordner, geladen wie beim Start und alle
// gewählt; das neue Lied daneben bringt erst die Synchronisation in den
// Index.
struct Sitzung : SyncSitzung {
    void einrichten()
    {
        liederLaden();
        t.p.ergebnisliste.ZeilenAuswählen({ 0, 1, 2 });
        AuswahlErmitteln(t.p, t.p.ergebnisliste);
        QCOMPARE(t.p.hauptfenster.AuswahlAnzahl, 3);
    }

    // Ein Klick auf den Verweis: er führt seinen Befehl gleich aus.
    void klicken(const QString& verweis)
    {
        LinkLabel* l = haupt.verweise.value(verweis);
        QVERIFY2(l && l->isEnabled() && l->beiKlick, qPrintable(verweis));
        l->beiKlick();
    }

    // Die Statusmeldungen der Synchronisation.
    QStringList synchronisiert() const
    {
        return t.ui.statusMeldungen.filter(QStringLiteral("Synchronisation"));
    }

    // Was galt, als der erste Befehl zurückkehrte, und ob das Programm
    // schon in ihm zu Ende war.
    bool endeImErsten = false;
    bool endeBeiRückkehr = false;
    QStringList synchronisiertBeiRückkehr;
};

// Die Pfade, die die Indexdatei hält, wie ein Laden sie liest.
QStringList PfadeDerDatei(const QString& pfad)
{
    Aufbau c(pfad);
    return c.laden() ? IndexPfadListe(c.u.p) : QStringList { QStringLiteral("nicht ladbar") };
}

// Der erste Befehl, gleich über seinen Verweis ausgeführt.
enum class Erster {
    Synchronisieren, // "Index synchronisieren": es findet das neue Lied
    // Ohne Ordner sagt es das erst in einer Meldung und entfernt dann den
    // Eintrag des zweiten Lieds, dessen Datei fehlt.
    SynchronisierenOhneOrdner,
    Umbenennen, // alle drei Lieder bekommen die Endung "ogg"
};

using Schritt = std::function<void(Sitzung&)>;

// "Ende" kam erst nach dem ersten Befehl an: das Programm ist danach zu
// Ende, nicht vorher, und die Datei hält den Index, wie er danach war.
Schritt EndeDanach(const std::function<QStringList(const Sitzung&)>& pfade)
{
    return [pfade](Sitzung& s) {
        QVERIFY(!s.endeImErsten);
        QVERIFY(!s.endeBeiRückkehr);
        QTRY_VERIFY_WITH_TIMEOUT(s.haupt.beendet(), 5000);
        QCOMPARE(PfadeDerDatei(s.pfad), pfade(s));
        QVERIFY(!s.t.p.index.IndexGeändert);
    };
}

QStringList MitNeuem(const Sitzung& s)
{
    return s.lieder + QStringList { s.neu };
}

QStringList OhneFehlendes(const Sitzung& s)
{
    return { s.lieder[0], s.lieder[2] };
}

QStringList AlsOgg(const Sitzung& s)
{
    QStringList l;
    for (QString lied : s.lieder)
        l << lied.replace(QStringLiteral(".mp3"), QStringLiteral(".ogg"));
    return l;
}

} // namespace

Q_DECLARE_METATYPE(Erster)
Q_DECLARE_METATYPE(Schritt)

class tst_frmMainBefehleWarten : public QObject {
    Q_OBJECT

private slots:
    // Während der erste Befehl sein Fortschrittsfenster oder eine Meldung
    // zeigt, kommen Menüpunkte des Trays an (beim ersten Schritt, bei der
    // ersten Meldung).
    void kommtErstNachDemLaufenden_data()
    {
        QTest::addColumn<Erster>("erster");
        QTest::addColumn<QStringList>("tray");
        QTest::addColumn<Schritt>("danach");

        QTest::newRow("Synchronisieren, dann Ende")
            << Erster::Synchronisieren << QStringList { "mnu_rechtsklick_ende" } << EndeDanach(MitNeuem);

        // Die zweite Synchronisation läuft ganz nach der ersten, und keine
        // von beiden bricht ab.
        QTest::newRow("Synchronisieren, dann noch einmal")
            << Erster::Synchronisieren << QStringList { "mnu_rechtsklick_sync" } << Schritt([](Sitzung& s) {
                   QCOMPARE(s.synchronisiertBeiRückkehr.size(), 1);
                   QTRY_COMPARE_WITH_TIMEOUT(s.synchronisiert().size(), 2, 5000);
                   QVERIFY(s.synchronisiert().filter(QStringLiteral("abgebrochen")).isEmpty());
                   QCOMPARE(IndexPfadListe(s.t.p), MitNeuem(s));
                   QVERIFY(s.haupt.befehle.Aufgeschoben().isEmpty());
               });

        // "Ende" kommt nach der Synchronisation, die danach nie.
        QTest::newRow("Synchronisieren, dann Ende und noch einmal Synchronisieren")
            << Erster::Synchronisieren << QStringList { "mnu_rechtsklick_ende", "mnu_rechtsklick_sync" }
            << Schritt([](Sitzung& s) {
                   EndeDanach(MitNeuem)(s);
                   if (QTest::currentTestFailed())
                       return;
                   // Länger als der Abstand, in dem Wartende nachsehen.
                   QTest::qWait(300);
                   QCOMPARE(s.synchronisiert().size(), 1);
                   QVERIFY(s.haupt.befehle.Aufgeschoben().isEmpty());
               });

        // Kein Befehl der Tabelle, doch ein Ende wie "Ende": das Schließfeld
        // des Hauptfensters (es ist nur gesperrt, nicht blockiert, solange
        // das Fortschrittsfenster steht) und das Abmelden des Desktops.
        QTest::newRow("Synchronisieren, dann Schließfeld")
            << Erster::Synchronisieren << QStringList { "Schließfeld" } << EndeDanach(MitNeuem);
        QTest::newRow("Synchronisieren, dann Abmelden")
            << Erster::Synchronisieren << QStringList { "Abmelden" } << EndeDanach(MitNeuem);

        QTest::newRow("Meldung des Synchronisierens, dann Ende")
            << Erster::SynchronisierenOhneOrdner << QStringList { "mnu_rechtsklick_ende" }
            << EndeDanach(OhneFehlendes);

        QTest::newRow("Umbenennen, dann Ende") << Erster::Umbenennen << QStringList { "mnu_rechtsklick_ende" }
                                               << EndeDanach(AlsOgg);
    }

    void kommtErstNachDemLaufenden()
    {
        QFETCH(Erster, erster);
        QFETCH(QStringList, tray);
        QFETCH(Schritt, danach);
        Sitzung s;
        s.einrichten();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QTest::qWaitForWindowExposed(&s.haupt));

        bool gekommen = false;
        bool imErsten = true;
        const auto derweil = [&] {
            if (!imErsten)
                return;
            s.endeImErsten = s.endeImErsten || s.haupt.beendet();
            if (gekommen)
                return;
            gekommen = true;
            for (const QString& befehl : tray) {
                if (befehl == u"Schließfeld") {
                    QCloseEvent schließfeld;
                    QCoreApplication::sendEvent(s.haupt.windowHandle(), &schließfeld);
                } else if (befehl == u"Abmelden") {
                    SitzungsAttrappe sitzung;
                    s.haupt.SystemEnde(sitzung);
                } else {
                    QVERIFY(s.haupt.befehle.Ausführen(befehl));
                }
            }
        };
        s.t.ui.beiFortschritt = [&](qint64) { derweil(); };
        s.t.ui.beiMeldung = [&](const QString&) { derweil(); };
        if (erster == Erster::SynchronisierenOhneOrdner) {
            s.t.p.indexOptionen.SyncKeine = 1;
            QVERIFY(QFile::remove(s.lieder[1]));
            s.t.ui.antworten = { Antwort::Ok };
        }
        if (erster != Erster::Umbenennen) {
            s.klicken(QStringLiteral("cmdListeAufräumen"));
        } else {
            int gezeigt = 0;
            QTimer::singleShot(0, &s.haupt, [&] {
                auto* d = dynamic_cast<frmUmbenennen*>(QApplication::activeModalWidget());
                if (!d)
                    return;
                ++gezeigt;
                d->lstFunktionen->setCurrentRow(4); // die Datei-Endung ändern
                d->txtDateiendung->setText(QStringLiteral("ogg"));
                QTest::mouseClick(d->cmdOk, Qt::LeftButton);
            });
            s.klicken(QStringLiteral("cmdUmbenennen"));
            QCOMPARE(gezeigt, 1);
        }
        imErsten = false;
        s.endeBeiRückkehr = s.haupt.beendet();
        s.synchronisiertBeiRückkehr = s.synchronisiert();
        QVERIFY(gekommen);
        QCOMPARE(s.t.ui.unerwarteteFragen, 0);
        danach(s);
    }

    // "Auswählen" klappt sein Menü auf; dessen Punkt läuft gleich, wenn der
    // Benutzer ihn wählt, ohne zu warten.
    void punktDesAufgeklapptenMenues()
    {
        Sitzung s;
        s.einrichten();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QTest::qWaitForWindowExposed(&s.haupt));
        s.t.p.ergebnisliste.ZeilenAuswählen({ 1 });
        AuswahlErmitteln(s.t.p, s.t.p.ergebnisliste);
        s.klicken(QStringLiteral("cmdAuswählen"));
        QMenu* menü = s.haupt.menüs->Menü(QStringLiteral("mnu_wähle"));
        QVERIFY(menü);
        QTRY_VERIFY(menü->isVisible());
        QAction* alle = s.haupt.menüs->Punkt(QStringLiteral("mnu_wählealle"));
        QVERIFY(alle && alle->isEnabled());
        alle->trigger();
        AuswahlErmitteln(s.t.p, s.t.p.ergebnisliste);
        QCOMPARE(s.t.p.hauptfenster.AuswahlAnzahl, 3);
        QVERIFY(s.haupt.befehle.Aufgeschoben().isEmpty());
        menü->hide();
    }
};

QTEST_MAIN(tst_frmMainBefehleWarten)
#include "tst_frmMainBefehleWarten.moc"
