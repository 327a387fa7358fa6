// Das Hauptfenster, während ein Laden der Indexdatei den Index geleert hat
// und wartet (auf die Zwischendatei, die eine andere Sitzung eben schreibt),
// Datei-Informationen nachliest oder eine Sicherungskopie wiederherstellt
// (und auf die Sperre des Ordners wartet): was derweil aus der Ereignisschleife
// kommt (ein Befehl des Trays, die Zeitgeber, die Statistik, das Ablegen,
// ein Speichern, ein Schließen), ändert den halben Index nicht und schreibt
// ihn nicht über die Datei; es kommt danach, über dem geladenen Index.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "events/TerminFormen.h"
#include "index/IndexSpeichern.h"
#include "index/IndexSpeichernAufbau.h"
#include "index/IndexVerwaltung.h"
#include "mainwindow/SyncSitzung.h"
#include "mainwindow/frmMain.h"
#include "playback/Statistik.h"
#include "support/Bedienung.h"
#include "support/FalscheLaufwerke.h"
#include "support/FremdeSperre.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/SitzungsAttrappe.h"
#include "support/TestUmgebung.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Wann im Laden geschieht, was der Fall prüft: während es auf die
// Zwischendatei eines Speicherns wartet, während es Datei-Informationen
// nachliest (mit Fortschrittsfenster, das die Ereignisse laufen lässt), oder
// während das Wiederherstellen einer Sicherungskopie auf die Sperre des
// Ordners wartet, bevor es die Indexdatei ersetzt und neu lädt.
enum class Phase { Warten, Nachlesen, Wiederherstellen };

// Drei Lieder im Ordner "sync", der auch Synchronisationsordner des Index
// ist, in der Indexdatei "musik.kdx" und geladen wie beim Start; daneben ein
// neues Lied, das noch in keiner Liste steht, und eine fällige Erinnerung.
struct Sitzung : SyncSitzung {
    Sitzung()
    {
        EinstellungenZustand& e = t.p.einstellungen;
        e.intEinstellungenStartBildschirm = 0;
        e.intEinstellungenAbspielStatistikSpeichern = 1;
        // Das Fenster "Ereignis erreicht": gezeigt, und ob mitten im Laden.
        haupt.termine->modalZeigen = [this](QDialog*) { erinnert << t.p.index.IndexWirdGeladen; };
        QObject::connect(&haupt.tmrEreignisse, &QTimer::timeout, &haupt, [this] { ++ereignisTakte; });
        QObject::connect(&haupt.tmrScrollUpdate, &QTimer::timeout, &haupt, [this] { ++abfrageTakte; });
    }
    ~Sitzung()
    {
        haupt.tmrEreignisse.stop();
        haupt.tmrScrollUpdate.stop();
    }

    void einrichten()
    {
        liederLaden([this] {
            EreignisEintrag erinnerung;
            erinnerung.strBeschreibung = QStringLiteral("Zahnarzt");
            erinnerung.intBenachrichtigen = 1;
            erinnerung.strZeit = QStringLiteral("24.12.2003 20:00:00");
            erinnerung.strZeitBenachrichtigen = QStringLiteral("24.12.2003 08:00:00");
            erinnerung.strEingerichtetAm = QStringLiteral("01.12.2003 09:30:00");
            t.p.ereignisse.Ereignisse[EreignisAnfügen(t.p.ereignisse)] = erinnerung;
        });
        gespeichert = Inhalt();
    }

    QByteArray Inhalt() const
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Die Pfade der Zeilen der Ergebnisliste.
    QStringList gelistet() const
    {
        QStringList l;
        for (int i = 0; i < t.p.ergebnisliste.rowCount(); ++i)
            l << t.p.index.IndexPfade[t.p.ergebnisliste.Eintrag(i)];
        return l;
    }

    // Lädt die Indexdatei wie der Start, ohne einen Befehl, der es trägt;
    // während tut, was in der Phase geschieht, während der Index leer oder
    // halb neu ist. Beim Warten liegt die Zwischendatei eines Speicherns
    // einer anderen Sitzung neben der Datei, bis während fertig ist. Beim
    // Wiederherstellen tritt eine Sicherungskopie mit denselben drei Liedern
    // an ihre Stelle, während eine andere Sitzung den Ordner gesperrt hält,
    // bis während fertig ist.
    bool laden(Phase phase, const std::function<void()>& während)
    {
        QString rest;
        QTimer takt;
        if (phase == Phase::Wiederherstellen) {
            const QString kopie = t.pfad(QStringLiteral("musik.kdx - Backup vom 23.12.2003 10-00-00.bak"));
            if (!QFile::copy(pfad, kopie))
                return false;
            FremdeSperre anderes { t.ordner.path(), Sperre::Flock };
            if (!anderes.gesperrt())
                return false;
            QObject::connect(&takt, &QTimer::timeout, &haupt, [&] {
                if (getan || !t.ui.wartenOffen)
                    return;
                getan = true;
                imLaden = t.p.index.IndexWirdGeladen;
                während();
                anderes.freigeben();
            });
            takt.start(10);
            t.ui.antworten = { Antwort::Ja };
            return SicherungskopieWiederherstellen(t.p, haupt.anbindung, kopie) == WiederherstellenErgebnis::Geladen;
        }
        if (phase == Phase::Warten) {
            rest = t.datei(QStringLiteral("musik.kdx~"), "#TAG:kx102\r\n");
            haupt.anbindung.temporärWartezeitMs = 20000;
            QObject::connect(&takt, &QTimer::timeout, &haupt, [&] {
                if (getan || !t.ui.wartenOffen)
                    return;
                getan = true;
                imLaden = t.p.index.IndexWirdGeladen && t.p.index.IndexAnzahl == 0;
                während();
                QFile::remove(rest);
            });
            takt.start(10);
        } else {
            // Nachlesen. Das Fortschrittsfenster nur dabei, wie es die
            // Einstellungen erlauben; es lässt die Ereignisse laufen.
            EinstellungenZustand& e = t.p.einstellungen;
            e.strEinstellungenMp3TagLesen = QStringLiteral("111");
            e.intEinstellungenStartBildschirm = 1;
            e.intEinstellungenStartBildschirmNichtBeiLaden = 1;
            // Beim letzten Eintrag: die beiden davor sind schon neu gelesen.
            t.ui.beiFortschritt = [&](qint64 wert) {
                if (getan || wert < 3)
                    return;
                getan = true;
                imLaden = t.p.index.IndexWirdGeladen && t.p.index.IndexAnzahl == 3;
                während();
            };
        }
        const bool geladen = StandardDateiLaden(t.p, haupt.anbindung, false);
        t.ui.beiFortschritt = {};
        return geladen;
    }

    QByteArray gespeichert;
    QList<bool> erinnert;
    int ereignisTakte = 0;
    int abfrageTakte = 0;
    bool getan = false;
    bool imLaden = false;
};

using Schritt = std::function<void(Sitzung&)>;

const QString titel = QStringLiteral("Band - Lied 1");

// Der Player zeigt den Titel des ersten Lieds seit mehr als 30 Sekunden.
void TitelLäuftSchon(Sitzung& s)
{
    QVERIFY(WinampDateiErkennen(s.t.p, titel, s.t.uhr.jetzt()));
    s.t.uhr.vorstellen(31);
}

// Ein Takt der Statistik, wie die Abfrage ihn mit dem Titel des Players ruft.
void StatistikTakt(Sitzung& s)
{
    QVERIFY(WinampDateiErkennen(s.t.p, titel, s.t.uhr.jetzt()));
}

// Nach dem Laden zählt der Titel einmal, im geladenen Index, und die
// Statusmeldung sagt nie, er sei nicht erkannt worden.
void ZähltEinmalDanach(Sitzung& s)
{
    StatistikTakt(s);
    QCOMPARE(s.t.p.index.IndexEintrag[1].Datei_AngefordertAnzahl, 1);
    QVERIFY(s.t.p.index.IndexGeändert);
    QCOMPARE(s.t.ui.statusMeldungen.filter(QStringLiteral("abgespielte Datei")),
        QStringList { "Die derzeit abgespielte Datei wurde 1 Mal erkannt" });
}

// Das neue Lied steht danach im Index und in der Liste, der Index gilt als
// geändert, und die drei Lieder stehen weiter da.
void NeuesLiedDanach(Sitzung& s)
{
    QTRY_VERIFY_WITH_TIMEOUT(s.gelistet().contains(s.neu), 5000);
    const QStringList pfade = IndexPfadListe(s.t.p);
    QCOMPARE(pfade.size(), 4);
    QVERIFY(pfade.contains(s.neu));
    for (const QString& lied : s.lieder)
        QVERIFY(pfade.contains(lied));
    QVERIFY(s.t.p.index.IndexGeändert);
}

} // namespace

Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(Schritt)

class tst_frmMainLadenWarten : public QObject {
    Q_OBJECT

private slots:
    void waehrendDesLadens_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<Schritt>("vorher");
        QTest::addColumn<Schritt>("waehrend");
        QTest::addColumn<Schritt>("danach");
        const Schritt nichts = [](Sitzung&) {};

        // Wie der Menüpunkt des Trays ihn schickt: er läuft nach dem Laden,
        // und sein neues Lied steht in der Liste.
        QTest::newRow("Synchronisieren aus dem Tray")
            << Phase::Warten << nichts
            << Schritt([](Sitzung& s) { QVERIFY(s.haupt.befehle.Ausführen(QStringLiteral("mnu_rechtsklick_sync"))); })
            << Schritt(NeuesLiedDanach);

        QTest::newRow("Synchronisieren beim Wiederherstellen einer Sicherungskopie")
            << Phase::Wiederherstellen << nichts
            << Schritt([](Sitzung& s) { QVERIFY(s.haupt.befehle.Ausführen(QStringLiteral("mnu_rechtsklick_sync"))); })
            << Schritt(NeuesLiedDanach);

        QTest::newRow("Ablegen auf der Liste") << Phase::Warten << nichts << Schritt([](Sitzung& s) {
            QMimeData daten;
            daten.setUrls({ QUrl::fromLocalFile(s.neu) });
            s.haupt.lstSongs_OLEDragDrop(daten);
        }) << Schritt(NeuesLiedDanach);

        // Die Zeitgeber des Fensters laufen, die Erinnerung ist fällig und
        // das regelmäßige Speichern auch. Beide Takte kommen im Warten an;
        // danach steht die Datei mit ihren drei Liedern unverändert da, das
        // Laden liest sie, und erst dann meldet sich die Erinnerung und
        // speichert der nächste Takt, ohne eine weitere Minute zu warten.
        QTest::newRow("Erinnerung und regelmäßiges Speichern")
            << Phase::Warten << Schritt([](Sitzung& s) {
                   s.t.p.einstellungen.intEinstellungenRegelmäßigSpeichernAlle = 1;
                   s.t.p.index.LetzteSpeicherZeit = s.t.uhr.jetzt().addSecs(-3600);
                   s.haupt.tmrEreignisse.start(20);
                   s.haupt.tmrScrollUpdate.start(20);
               })
            << Schritt([](Sitzung& s) {
                   const int ereignisse = s.ereignisTakte, abfragen = s.abfrageTakte;
                   QTRY_VERIFY_WITH_TIMEOUT(s.ereignisTakte >= ereignisse + 2 && s.abfrageTakte >= abfragen + 2, 5000);
                   QCOMPARE(s.Inhalt(), s.gespeichert);
               })
            << Schritt([](Sitzung& s) {
                   // Erst die Erinnerung, dann der Takt: das Speichern, das im
                   // Warten fällig war, ist es noch.
                   s.haupt.tmrScrollUpdate.stop();
                   QCOMPARE(Einträge(s.pfad), 3);
                   QTRY_COMPARE_WITH_TIMEOUT(s.erinnert, QList<bool> { false }, 5000);
                   QVERIFY(s.t.p.index.IndexGeändert);
                   s.haupt.tmrScrollUpdate.start(20);
                   QTRY_VERIFY_WITH_TIMEOUT(!s.t.p.index.IndexGeändert
                           && s.t.ui.statusMeldungen.contains(
                               QStringLiteral("Die Indexdatei wurde automatisch gespeichert")),
                       5000);
                   QCOMPARE(Einträge(s.pfad), 3);
                   QCOMPARE(IndexPfadListe(s.t.p), s.lieder);
               });

        QTest::newRow("Statistik im Warten")
            << Phase::Warten << Schritt(TitelLäuftSchon) << Schritt(StatistikTakt) << Schritt(ZähltEinmalDanach);
        QTest::newRow("Statistik beim Nachlesen")
            << Phase::Nachlesen << Schritt(TitelLäuftSchon) << Schritt(StatistikTakt) << Schritt(ZähltEinmalDanach);

        // "Datei speichern" im Dialog "Indexdateien verwalten" schreibt nicht.
        QTest::newRow("Speichern im Dialog") << Phase::Warten << nichts << Schritt([](Sitzung& s) {
            QCOMPARE(IndexdateiSpeichern(s.t.p, s.haupt.anbindung), SpeicherErgebnis::Abgebrochen);
            QCOMPARE(s.Inhalt(), s.gespeichert);
        }) << Schritt([](Sitzung& s) {
            QCOMPARE(s.Inhalt(), s.gespeichert);
            QVERIFY(!s.t.ui.meldungsTexte().contains(QStringLiteral("Die Indexdatei wurde gespeichert.")));
        });

        // Das Schließfeld und das Abmelden des Desktops: das Fenster bleibt,
        // bis das Laden fertig ist, und der halbe Index kommt nicht in die
        // Datei, auch nicht durch das Abmelden, das sonst gleich speichert;
        // dann endet das Programm.
        for (const bool abmelden : { false, true })
            QTest::newRow(abmelden ? "Abmelden" : "Schließfeld")
                << Phase::Warten << nichts << Schritt([abmelden](Sitzung& s) {
                       if (abmelden) {
                           SitzungsAttrappe sitzung;
                           s.haupt.SystemEnde(sitzung);
                       } else {
                           QCloseEvent schließfeld;
                           QCoreApplication::sendEvent(s.haupt.windowHandle(), &schließfeld);
                       }
                       QVERIFY(!s.haupt.beendet());
                       QVERIFY(s.haupt.isVisible());
                       QCOMPARE(s.Inhalt(), s.gespeichert);
                   })
                << Schritt([](Sitzung& s) {
                       QTRY_VERIFY_WITH_TIMEOUT(s.haupt.beendet(), 5000);
                       QCOMPARE(Einträge(s.pfad), 3);
                   });

        // "Ende" und danach "Synchronisieren" aus dem Tray: "Ende" läuft nach
        // dem Laden und beendet das Programm; die Synchronisation läuft nie.
        QTest::newRow("Ende, dann Synchronisieren") << Phase::Warten << nichts << Schritt([](Sitzung& s) {
            QVERIFY(s.haupt.befehle.Ausführen(QStringLiteral("mnu_rechtsklick_ende")));
            QVERIFY(s.haupt.befehle.Ausführen(QStringLiteral("mnu_rechtsklick_sync")));
            QVERIFY(!s.haupt.beendet());
        }) << Schritt([](Sitzung& s) {
            QTRY_VERIFY_WITH_TIMEOUT(s.haupt.beendet(), 5000);
            // Länger als der Abstand, in dem Wartende nachsehen.
            QTest::qWait(300);
            QCOMPARE(IndexPfadListe(s.t.p), s.lieder);
            QVERIFY(s.t.ui.statusMeldungen.filter(QStringLiteral("Synchronisation")).isEmpty());
            QVERIFY(s.haupt.befehle.Aufgeschoben().isEmpty());
        });
    }

    void waehrendDesLadens()
    {
        QFETCH(Phase, phase);
        QFETCH(Schritt, vorher);
        QFETCH(Schritt, waehrend);
        QFETCH(Schritt, danach);
        Sitzung s;
        s.einrichten();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QTest::qWaitForWindowExposed(&s.haupt));
        vorher(s);
        if (QTest::currentTestFailed())
            return;

        QVERIFY(s.laden(phase, [&] { waehrend(s); }));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(s.getan);
        QCOMPARE(s.t.ui.unerwarteteFragen, 0);
        QVERIFY(!s.t.p.index.IndexWirdGeladen);
        QCOMPARE(IndexPfadListe(s.t.p), s.lieder);
        danach(s);
        if (QTest::currentTestFailed())
            return;
        // Was der Fall tat, geschah wirklich mitten im Laden.
        QVERIFY(s.imLaden);
    }

    // Das Laden scheitert: der Rest eines Speicherns bleibt, und der Benutzer
    // sagt "Nein" zum Fortsetzen. Noch während der Meldung, dass die Datei
    // nicht geladen wurde, ist der Index leer; die fällige Erinnerung und das
    // fällige regelmäßige Speichern kommen in dieser Zeit an, schreiben aber
    // nichts, und danach auch nicht: die Datei behält ihre drei Lieder.
    void scheiterndesLadenSchreibtNichts()
    {
        Sitzung s;
        s.einrichten();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QTest::qWaitForWindowExposed(&s.haupt));
        s.t.p.einstellungen.intEinstellungenRegelmäßigSpeichernAlle = 1;
        s.t.p.index.LetzteSpeicherZeit = s.t.uhr.jetzt().addSecs(-3600);
        // Abgebrochen, also keiner, aus dem sich die Datei wiederherstellen ließe.
        s.t.datei(QStringLiteral("musik.kdx~"), "#TAG:kx102\r\n#TAG:3");
        s.haupt.anbindung.temporärWartezeitMs = 100;
        s.t.ui.antworten = { Antwort::Nein, Antwort::Ok };
        QStringList gemeldet;
        s.t.ui.beiMeldung = [&](const QString& text) {
            if (!text.startsWith(QStringLiteral("Ihre Indexdatei '")))
                return;
            gemeldet << text;
            const int ereignisse = s.ereignisTakte, abfragen = s.abfrageTakte;
            s.haupt.tmrEreignisse.start(20);
            s.haupt.tmrScrollUpdate.start(20);
            QTRY_VERIFY_WITH_TIMEOUT(s.ereignisTakte >= ereignisse + 2 && s.abfrageTakte >= abfragen + 2, 5000);
            s.imLaden = s.t.p.index.IndexWirdGeladen && s.t.p.index.IndexAnzahl == 0;
            QCOMPARE(s.Inhalt(), s.gespeichert);
        };
        QVERIFY(!StandardDateiLaden(s.t.p, s.haupt.anbindung, false));
        s.t.ui.beiMeldung = {};
        QCOMPARE(gemeldet.size(), 1);
        QVERIFY(s.imLaden);
        QVERIFY(!s.t.p.index.IndexGeladen);
        // Die Zeitgeber laufen weiter; was sie auch tun, die Datei bleibt.
        QTest::qWait(300);
        QCOMPARE(s.Inhalt(), s.gespeichert);
        QCOMPARE(Einträge(s.pfad), 3);
        QCOMPARE(s.t.ui.unerwarteteFragen, 0);
    }
};

QTEST_MAIN(tst_frmMainLadenWarten)
#include "tst_frmMainLadenWarten.moc"
