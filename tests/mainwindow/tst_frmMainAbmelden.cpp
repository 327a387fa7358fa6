// Das Abmelden des Desktops (commitDataRequest, frmMain::SystemEnde), während
// ein Befehl läuft: bei einem Schritt des Fortschrittsfensters der
// Synchronisation, bei ihrer Meldung, während ein Befehl seinen Dialog zeigt,
// und während das Schließen selbst fragt. Der Desktop wartet nicht: ehe der
// Handler zurückkehrt, hält die Datei, was der Benutzer geändert hat, und
// der Verwalter hört "gespeichert"; das Programm endet erst, wenn der Befehl
// zurückgekehrt ist, mit dem gespeichert, was er brachte. Wartet gerade ein
// Speichern auf die Sperre eines anderen Programms, speichert das Abmelden
// selbst, sobald sie frei ist, und sagt "gespeichert" erst dann; bleibt sie
// belegt, hört der Verwalter "nicht gespeichert", und das Speichern folgt,
// sobald es geht. Das Protokoll des Desktops selbst: tst_frmMainSitzung.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "index/IndexSpeichern.h"
#include "index/IndexSpeichernAufbau.h"
#include "mainwindow/Befehle.h"
#include "mainwindow/SyncSitzung.h"
#include "mainwindow/frmMain.h"
#include "support/Bedienung.h"
#include "support/FremdeSperre.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/SitzungsAttrappe.h"
#include "support/TestUmgebung.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Die Bewertung, die der Benutzer dem ersten Lied gibt, ohne zu speichern.
constexpr qint16 bewertung = 9;

struct Sitzung : SyncSitzung {
    void einrichten(bool automatisch)
    {
        liederLaden();
        t.p.einstellungen.intEinstellungenDateiAutomatischSpeichern = automatisch ? 1 : 0;
        t.p.index.IndexEintrag[1].Datei_Qualität = bewertung;
        t.p.index.IndexGeändert = true;
    }

    // Das Abmelden, wie main() es an commitDataRequest hängt; danach, was
    // die Datei hält und ob das Programm lebt, als der Handler zurückkehrte.
    // Die Bytes, nicht ein Laden: ein Speichern, das vielleicht noch läuft,
    // soll niemand aufhalten.
    void abmelden()
    {
        abgemeldet = true;
        const qsizetype meldungen = t.ui.meldungen.size();
        if (!haupt.beendet())
            haupt.SystemEnde(sitzung);
        beendetBeiRückkehr = haupt.beendet();
        inhaltBeiRückkehr = Inhalt();
        gefragtBeimAbmelden = t.ui.meldungen.size() > meldungen;
    }

    QByteArray Inhalt() const
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    SitzungsAttrappe sitzung;
    bool abgemeldet = false;
    bool beendetBeiRückkehr = false;
    bool gefragtBeimAbmelden = false;
    QByteArray inhaltBeiRückkehr;
};

// Was eine Indexdatei mit diesem Inhalt hält: die Pfade und die Bewertung
// des ersten Lieds.
std::pair<QStringList, qint16> Gelesen(const QByteArray& inhalt)
{
    Aufbau c;
    QFile f(c.pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        return { { QStringLiteral("nicht geschrieben") }, -1 };
    f.close();
    if (!c.laden())
        return { { QStringLiteral("nicht ladbar") }, -1 };
    return { IndexPfadListe(c.u.p), c.u.p.index.IndexEintrag[1].Datei_Qualität };
}

// Wann abgemeldet wird.
enum class Wann {
    Fortschritt, // beim ersten Schritt des Fortschrittsfensters der Synchronisation
    Meldung,     // bei der ersten Meldung oder Frage
    Dialog,      // während ein modaler Dialog offen ist
};

// Wartet, bis ein modaler Dialog offen ist, meldet dann ab und schließt ihn
// wie "Abbrechen".
void ImDialogAbmelden(Sitzung& s)
{
    auto* takt = new QTimer(&s.haupt);
    QObject::connect(takt, &QTimer::timeout, &s.haupt, [&s, takt] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        takt->stop();
        takt->deleteLater();
        s.abmelden();
        dialog->reject();
    });
    takt->start(20);
}

} // namespace

Q_DECLARE_METATYPE(Wann)
Q_DECLARE_METATYPE(Antwort)

class tst_frmMainAbmelden : public QObject {
    Q_OBJECT

private slots:
    void speichertSofort_data()
    {
        QTest::addColumn<QString>("befehl"); // oder das Schließfeld
        QTest::addColumn<Wann>("wann");
        QTest::addColumn<bool>("automatisch"); // DateiAutomatischSpeichern
        QTest::addColumn<Antwort>("antwort");  // auf die Meldung, bei der abgemeldet wird
        QTest::addColumn<bool>("neuesLied");   // bringt der Befehl das neue Lied?
        QTest::addColumn<int>("fragen");       // "Die Indexdatei wurde geändert. …"

        QTest::newRow("Fortschritt des Synchronisierens")
            << "cmdListeAufräumen" << Wann::Fortschritt << true << Antwort::Ok << true << 0;
        // Ohne automatisches Speichern fragt das Abmelden nicht (niemand
        // antwortete); erst das Ende nach dem Befehl fragt nach dem, was er
        // brachte.
        QTest::newRow("Fortschritt des Synchronisierens, Speichern mit Frage")
            << "cmdListeAufräumen" << Wann::Fortschritt << false << Antwort::Ok << true << 1;
        QTest::newRow("Meldung des Synchronisierens")
            << "cmdListeAufräumen" << Wann::Meldung << true << Antwort::Ok << false << 0;
        QTest::newRow("Optionen") << "cmdOptionen" << Wann::Dialog << true << Antwort::Ok << false << 0;
        QTest::newRow("Optionen, Speichern mit Frage")
            << "cmdOptionen" << Wann::Dialog << false << Antwort::Ok << false << 0;
        QTest::newRow("Optionen aus dem Tray")
            << "mnu_rechtsklick_optionen" << Wann::Dialog << true << Antwort::Ok << false << 0;
        QTest::newRow("Infos") << "cmdInfo" << Wann::Dialog << true << Antwort::Ok << false << 0;
        QTest::newRow("Indexdatei(en) verwalten")
            << "lblIndexDatei" << Wann::Dialog << true << Antwort::Ok << false << 0;
        QTest::newRow("AutoDJ") << "cmdAutoDJ" << Wann::Dialog << true << Antwort::Ok << false << 0;
        // Das Schließen selbst fragt: "Ende" ob gespeichert werden soll, das
        // Schließfeld mit dem Beenden-Dialog. Nach "Abbrechen" endet das
        // Programm trotzdem, wie beim Abmelden.
        QTest::newRow("Frage von Ende") << "cmdBeenden" << Wann::Meldung << false << Antwort::Abbrechen << false << 1;
        QTest::newRow("Beenden-Dialog des Schließfelds")
            << "Schließfeld" << Wann::Dialog << true << Antwort::Ok << false << 0;
    }

    void speichertSofort()
    {
        QFETCH(QString, befehl);
        QFETCH(Wann, wann);
        QFETCH(bool, automatisch);
        QFETCH(Antwort, antwort);
        QFETCH(bool, neuesLied);
        QFETCH(int, fragen);
        Sitzung s;
        s.einrichten(automatisch);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QTest::qWaitForWindowExposed(&s.haupt));
        s.t.p.einstellungen.intEinstellungenBeendenReaktion = 0;

        if (wann == Wann::Fortschritt)
            s.t.ui.beiFortschritt = [&](qint64) {
                if (!s.abgemeldet)
                    s.abmelden();
            };
        if (wann == Wann::Meldung) {
            // Die Synchronisation sagt dann, dass sie keinen Ordner hat.
            s.t.p.indexOptionen.SyncKeine = 1;
            s.t.ui.antworten = { antwort };
            s.t.ui.beiMeldung = [&](const QString&) {
                if (!s.abgemeldet)
                    s.abmelden();
            };
        }
        if (wann == Wann::Dialog)
            ImDialogAbmelden(s);
        // Das Ende nach dem Befehl fragt nur nach dem, was der Befehl brachte.
        if (!automatisch && neuesLied)
            s.t.ui.antworten.push_back(Antwort::Ja);

        if (befehl == u"Schließfeld") {
            QCloseEvent schließfeld;
            QCoreApplication::sendEvent(s.haupt.windowHandle(), &schließfeld);
        } else {
            QVERIFY(s.haupt.befehle.Ausführen(befehl));
        }
        QVERIFY(s.abgemeldet);
        QVERIFY(!s.beendetBeiRückkehr);
        QVERIFY(!s.gefragtBeimAbmelden);
        QCOMPARE(Gelesen(s.inhaltBeiRückkehr), std::make_pair(s.lieder, bewertung));
        QVERIFY(s.sitzung.gespeichert());

        QTRY_VERIFY_WITH_TIMEOUT(s.haupt.beendet(), 5000);
        const QStringList amEnde = neuesLied ? s.lieder + QStringList { s.neu } : s.lieder;
        QCOMPARE(Gelesen(s.Inhalt()), std::make_pair(amEnde, bewertung));
        QVERIFY(!s.t.p.index.IndexGeändert);
        QCOMPARE(s.t.ui.meldungsTexte().filter(QStringLiteral("Die Indexdatei wurde geändert.")).size(), fragen);
        QCOMPARE(s.t.ui.unerwarteteFragen, 0);
    }

    // Während der Dialog "Optionen" offen ist, wartet das regelmäßige
    // Speichern auf die Sperre des Ordners, die ein anderes Programm hält;
    // derweil ändert der Benutzer die Bewertung, und der Desktop meldet ab.
    // Das Abmelden wartet nicht, bis jenes Speichern zurückkehrt: es
    // speichert selbst, sobald die Sperre frei ist, und erst dann hört der
    // Verwalter "gespeichert". Bleibt sie länger belegt, als gewartet wird,
    // hört er "nicht gespeichert", und gespeichert wird, sobald sie frei ist;
    // das ältere Speichern setzt seinen Stand nie über den neueren.
    void speichertImLaufendenSpeichern_data()
    {
        QTest::addColumn<bool>("wirdFrei"); // gibt das andere Programm die Sperre frei, während gewartet wird?
        QTest::newRow("Sperre wird frei") << true;
        QTest::newRow("Sperre bleibt belegt") << false;
    }

    void speichertImLaufendenSpeichern()
    {
        QFETCH(bool, wirdFrei);
        Sitzung s;
        s.einrichten(true);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QTest::qWaitForWindowExposed(&s.haupt));
        s.t.p.index.IndexEintrag[1].Datei_Qualität = 0;
        QCOMPARE(DateiSpeichern(s.t.p, s.haupt.anbindung, s.pfad, false), SpeicherErgebnis::Gespeichert);
        const QByteArray vorher = s.Inhalt();
        s.t.p.index.IndexEintrag[1].Datei_Qualität = 3;
        s.t.p.index.IndexGeändert = true;
        s.t.p.einstellungen.intEinstellungenRegelmäßigSpeichernAlle = 1;
        s.t.p.index.LetzteSpeicherZeit = s.t.uhr.jetzt().addSecs(-3600);
        IndexOrdnerSperreWartenSetzen(std::chrono::milliseconds(wirdFrei ? 5000 : 400));
        const auto zurück = qScopeGuard([] { IndexOrdnerSperreWartenSetzen(std::chrono::milliseconds::zero()); });
        FremdeSperre anderes { s.t.ordner.path(), Sperre::Flock };
        QVERIFY(anderes.gesperrt());

        bool imSpeichern = false;
        bool nochImSpeichern = false;
        qint16 nachDemSpeichern = -1;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, &s.haupt, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (!s.abgemeldet) {
                if (!s.t.ui.wartenOffen)
                    return;
                imSpeichern = s.t.p.index.IndexWirdGespeichert;
                s.t.p.index.IndexEintrag[1].Datei_Qualität = bewertung;
                s.t.p.index.IndexGeändert = true;
                // Das andere Programm gibt die Sperre frei, während das
                // Abmelden wartet, oder erst, als der Verwalter die Antwort hat.
                if (wirdFrei)
                    QTimer::singleShot(200, &s.haupt, [&] { anderes.freigeben(); });
                s.abmelden();
                // Das wartende Speichern läuft danach weiter, und nichts
                // anderes speichert mitten in ihm.
                nochImSpeichern = s.t.p.index.IndexWirdGespeichert;
                anderes.freigeben();
                return;
            }
            // Was die Datei hält, wenn das regelmäßige Speichern zurückkehrt.
            if (s.t.p.index.IndexBeschäftigt())
                return;
            takt.stop();
            nachDemSpeichern = Gelesen(s.Inhalt()).second;
            dialog->reject();
        });
        takt.start(10);
        // Der Takt des Hauptfensters speichert, sobald der Dialog offen ist.
        s.haupt.tmrScrollUpdate.start(20);
        QVERIFY(s.haupt.befehle.Ausführen(QStringLiteral("cmdOptionen")));
        takt.stop();
        s.haupt.tmrScrollUpdate.stop();
        QVERIFY(imSpeichern);
        QVERIFY(nochImSpeichern);
        QVERIFY(!s.beendetBeiRückkehr);
        QCOMPARE(s.sitzung.gespeichert(), wirdFrei);
        QCOMPARE(s.sitzung.nichtGespeichert, !wirdFrei);
        if (wirdFrei)
            QCOMPARE(Gelesen(s.inhaltBeiRückkehr), std::make_pair(s.lieder, bewertung));
        else
            QCOMPARE(s.inhaltBeiRückkehr, vorher);
        // Das wartende Speichern setzt seinen älteren Stand nicht über den
        // des Abmeldens; konnte das Abmelden nicht speichern, setzt es ihn ein.
        QCOMPARE(nachDemSpeichern, wirdFrei ? bewertung : qint16(3));
        // Niemand durfte gefragt werden: was das Speichern sagte, ging ins Protokoll.
        QCOMPARE(s.t.ui.meldungsTexte().filter(QStringLiteral("nicht gespeichert")).size(), 0);
        QCOMPARE(s.t.ui.ohneBenutzerTexte.filter(QStringLiteral("nicht gespeichert")).size(), wirdFrei ? 0 : 1);
        QTRY_VERIFY_WITH_TIMEOUT(s.haupt.beendet(), 5000);
        QCOMPARE(Gelesen(s.Inhalt()), std::make_pair(s.lieder, bewertung));
        QCOMPARE(s.t.ui.unerwarteteFragen, 0);
    }
};

QTEST_MAIN(tst_frmMainAbmelden)
#include "tst_frmMainAbmelden.moc"
