// Eine Audio-CD hinzufügen, wie ein Benutzer es tut: "Ordner oder Laufwerk
// hinzufügen" bietet das Laufwerk an, der CD-Daten-Dialog zeigt sich, und
// "Abfragen" und "Senden" tauschen mit dem Server aus, während er versteckt
// ist, und bringen ihn mit dem Ergebnis zurück. Alles über die
// Ereignisschleife, mit Klicks auf die gezeigten Fenster.
#include "cdonline/CDFenster.h"
#include "cdonline/frmCDDaten.h"
#include "cdonline/frmCDDatenCDWaehlen.h"
#include "common/IndexEintrag.h"
#include "index/frmIndexHinzufuegen.h"
#include "support/CdUmgebung.h"
#include "support/CddbStandIn.h"
#include "support/HinzufuegenUmgebung.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <vector>

namespace {

// The disc id every entry built by Eintrag carries, and the value the CD data dialog's txtSN field
// is expected to show once the drive has been read.
const QString Id = QStringLiteral("04015202");

// Builds one server entry for a category and performer, all under the shared Id. For performer
// "Rock", titel becomes "Rock / Rock Album" and xmcd holds DTITLE plus TTITLE0 "Rock eins" and
// TTITLE1 "Rock zwei". The data rows expect exactly these values back: album "Rock Album" and
// first track "Rock eins".
CddbStandIn::Eintrag Eintrag(const QString& kategorie, const QString& interpret)
{
    CddbStandIn::Eintrag e;
    e.kategorie = kategorie;
    e.discId = Id;
    e.titel = interpret + QStringLiteral(" / ") + interpret + QStringLiteral(" Album");
    // The xmcd lines are separated by a bare "\n" and name two tracks, one for each of the two
    // track paths the test later expects in the index.
    e.xmcd = QStringLiteral("DTITLE=") + e.titel + QStringLiteral("\nTTITLE0=") + interpret
        + QStringLiteral(" eins\nTTITLE1=") + interpret + QStringLiteral(" zwei\n");
    return e;
}

// Schritte, jeder ausgeführt, sobald er bereit ist (sein Fenster zu sehen),
// der Reihe nach. Ein Schritt darf blockieren (ein modales Fenster öffnen):
// er läuft außerhalb des Takts, der in dessen Ereignisschleife weiterläuft
// (ein Zeitgeber feuert nicht, solange sein eigener Aufruf nicht zurück ist).
class Schritte {
public:
    // On every tick only liste[nächster] is checked. nächster is advanced before the action is
    // queued. So the next tick already looks at the following step, even while the queued action
    // still sits in a modal loop. Queuing through invokeMethod with QueuedConnection lets the
    // timeout handler return first, which is what keeps the timer alive inside that loop.
    Schritte()
    {
        // The readiness conditions are polled every 10 ms.
        takt.setInterval(10);
        QObject::connect(&takt, &QTimer::timeout, [this] {
            // A step whose condition is false holds back every step after it, even one whose own
            // condition already holds; this is what keeps the order strict.
            if (nächster < liste.size() && liste[nächster].bereit())
                QMetaObject::invokeMethod(&takt, liste[nächster++].tun, Qt::QueuedConnection);
        });
        takt.start();
    }
    // Steps may be appended after the timer has started: each tick reads liste and its size anew.
    void wenn(std::function<bool()> bereit, std::function<void()> tun)
    {
        liste.push_back({ std::move(bereit), std::move(tun) });
    }
    // Counts steps not yet handed to the event loop. Zero means every condition became true in
    // turn; it does not by itself mean each action has finished.
    size_t übrig() const { return liste.size() - nächster; }

private:
    // One entry of liste: the condition polled by the timer and the action queued once it holds.
    struct Schritt {
        std::function<bool()> bereit;
        std::function<void()> tun;
    };
    std::vector<Schritt> liste;
    // Index of the first step not yet dispatched; it only ever grows.
    size_t nächster = 0;
    // Owned by Schritte, so polling ends when the Schritte object goes out of scope.
    QTimer takt;
};

// Left-clicks the middle of the widget with no modifiers, through QTest, so the widget receives
// real press and release events.
void Klicken(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Klickt die Zeile an und tippt ihren Titel, wie ein Benutzer es täte.
void TitelTippen(QTreeWidget* liste, int zeile, const QString& titel)
{
    QTreeWidgetItem* item = liste->topLevelItem(zeile);
    // The click goes to the viewport at the centre of the row's visual rectangle, because the item
    // itself is not a widget.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(item).center());
    // Typing goes to whatever holds focus after the click. The title lands in the row only if that
    // click put an editor for it in focus; Return then ends the input.
    QWidget* fokus = QApplication::focusWidget();
    QTest::keyClicks(fokus, titel);
    QTest::keyClick(fokus, Qt::Key_Return);
}

// The confirmation question that begins every query row; the Ja in c.u.ui.antworten answers it.
const QString Frage = QStringLiteral(
    "Alle Eingaben auf dieser Seite werden beim Abfragen ersetzt.\n\nMöchten Sie eine Abfrage starten?");
// Fehlerkopf and Fehlerschluss frame the server detail: the Unsinn row expects Fehlerkopf + detail
// + Fehlerschluss as a single message.
const QString Fehlerkopf = QStringLiteral("Beim Kommunizieren mit der Internet-Datenbank ist ein Fehler aufgetreten.\n");
const QString Fehlerschluss = QStringLiteral(
    "\n\nBitte prüfen Sie, ob eine Internetverbindung besteht und diese ordnungsgemäß eingerichtet wurde.");
// The only message the sending row expects; no question comes before it.
const QString Danke = QStringLiteral(
    "Das Medium wurde erfolgreich gesendet. Danke für Ihren Eintrag.\n\nSollte Ihr Eintrag abgelehnt werden, "
    "erhalten Sie eine EMail an die in den 'Optionen' hinterlegte Adresse.");

// Selects what the server holds or answers and whether the dialog queries or sends. It travels
// through the data table as int because the column is declared int.
enum Art { EinTreffer, MehrereTreffer, KeinTreffer, Unsinn, Senden };

} // namespace

class tst_frmCDHinzufuegen : public QObject {
    Q_OBJECT

private slots:
    // Removes proxy variables from the environment, so they cannot route the dialog's requests
    // away from the server set from s.server().
    void initTestCase()
    {
        for (const char* name : { "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY" })
            qunsetenv(name);
    }

    // Rows without usable server data (KeinTreffer, Unsinn) expect an empty album and the first
    // track left at "track01.cda".
    void cdHinzufuegen_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<QString>("album");   // was der Dialog nach dem Austausch zeigt
        QTest::addColumn<QString>("titel1");  // der Titel des ersten Tracks im Index
        QTest::newRow("ein Treffer") << int(EinTreffer) << QStringList { Frage } << QStringLiteral("Rock Album")
                                     << QStringLiteral("Rock eins");
        // Two entries share the Id. The selection step picks row 1, so the second entry, Jazz, is
        // the one expected in the dialog and the index.
        QTest::newRow("mehrere Treffer") << int(MehrereTreffer) << QStringList { Frage }
                                         << QStringLiteral("Jazz Album") << QStringLiteral("Jazz eins");
        // No entries at all: after the question, the test expects the not-found message carrying
        // code 202.
        QTest::newRow("kein Treffer")
            << int(KeinTreffer)
            << QStringList { Frage, QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gefunden werden (202).") }
            << QString() << QStringLiteral("track01.cda");
        // The server answers with fixed HTML; the expected error quotes that body verbatim between
        // the fixed head and tail.
        QTest::newRow("Antwort ohne Sinn")
            << int(Unsinn)
            << QStringList { Frage,
                   Fehlerkopf
                       + QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gefunden werden. Der Server "
                                        "antwortete: '<html><body>Fehler</body></html>'")
                       + Fehlerschluss }
            << QString() << QStringLiteral("track01.cda");
        // Typed values are expected back: album "Eigenes Album" in the dialog and "Erster" as the
        // first title in the index.
        QTest::newRow("Senden") << int(Senden) << QStringList { Danke } << QStringLiteral("Eigenes Album")
                                << QStringLiteral("Erster");
    }
    void cdHinzufuegen()
    {
        QFETCH(int, art);
        QFETCH(QStringList, meldungen);
        QFETCH(QString, album);
        QFETCH(QString, titel1);

        CdUmgebung c;
        HinzufügenEinrichten(c.u, QStringLiteral("111"));
        // This setting is set to 0 before the add window opens.
        c.u.p.einstellungen.intEinstellungenHinzufügenZusammenfassungZeigen = 0;
        CddbStandIn s;
        // Points the dialog's CDDB server setting at s, so queries and the send reach it and are
        // recorded in s.anfragen.
        c.u.p.einstellungen.strEinstellungenCDDBServer = s.server();
        if (art == EinTreffer || art == MehrereTreffer)
            s.einträge << Eintrag(QStringLiteral("rock"), QStringLiteral("Rock"));
        if (art == MehrereTreffer)
            s.einträge << Eintrag(QStringLiteral("jazz"), QStringLiteral("Jazz"));
        if (art == Unsinn)
            s.festeAntwort = "<html><body>Fehler</body></html>";

        // haupt is shown so the windows opened below have a visible parent.
        QWidget haupt;
        haupt.resize(800, 600);
        haupt.show();
        // The dialog and the add window are set up before any step runs, because the step
        // conditions read their visibility and widgets.
        frmCDDaten* d = CDFensterEinrichten(c.u.p, &haupt);
        frmIndexHinzufügen& hinzufügen = IndexHinzufügenFenster(c.u.p, &haupt);
        // The folder chooser answers with the drive. The check after the run expects exactly one
        // offer, containing only that drive.
        c.u.ui.ordnerAntworten = { c.laufwerk };
        // The query rows answer the question with Ja. The sending row has no answers, so any
        // question there would raise unerwarteteFragen above 0.
        if (art != Senden)
            c.u.ui.antworten = { Antwort::Ja };
        // Während des Austauschs ist der Dialog versteckt.
        QList<bool> sichtbarBeiAnfrage;
        // Records the dialog's visibility at each request. The checks afterwards need at least one
        // request, and the dialog hidden at all of them.
        s.beiAnfrage = [&](const CddbStandIn::Anfrage&) { sichtbarBeiAnfrage << d->isVisible(); };

        Schritte schritte;
        // Step 1 runs once the add window is shown: its add-folder button leads to the drive
        // choice and from there to the dialog.
        schritte.wenn([&] { return hinzufügen.isVisible(); }, [&] { Klicken(hinzufügen.cmdOrdnerHinzufügen); });
        // Step 2 runs once the dialog shows: it checks the drive and the disc id, then either
        // starts a query or fills the fields and sends.
        schritte.wenn([&] { return d->isVisible(); }, [&] {
            QCOMPARE(d->txtLaufwerk->text(), c.laufwerk);
            QCOMPARE(d->txtSN->text(), Id);
            if (art != Senden) {
                Klicken(d->cmdCDDB);
                // The return only ends this lambda; because QCOMPARE also returns on failure, the
                // lambda must return void.
                return;
            }
            // Each field is clicked first, so that QApplication::focusWidget() names it when the
            // keys are typed.
            Klicken(d->txtInterpret);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Eigener"));
            Klicken(d->txtAlbum);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Eigenes Album"));
            TitelTippen(d->lstTracks, 0, QStringLiteral("Erster"));
            TitelTippen(d->lstTracks, 1, QStringLiteral("Zweiter"));
            Klicken(d->cmdCDDBSenden);
        });
        if (art == MehrereTreffer) {
            // The dynamic_cast also rejects any other modal window that may be active, so the step
            // waits until the CD choice list is on top.
            schritte.wenn([&] { return QApplication::activeModalWidget() != nullptr
                                    && dynamic_cast<frmCDDatenCDWählen*>(QApplication::activeModalWidget()); },
                [&] {
                    auto* wahl = dynamic_cast<frmCDDatenCDWählen*>(QApplication::activeModalWidget());
                    QCOMPARE(wahl->lstCDs->count(), 2);
                    // Row 1 is the second entry, Jazz, matching the "Jazz Album" the row expects.
                    wahl->lstCDs->setCurrentRow(1);
                    Klicken(wahl->cmdOk);
                });
        }
        // Nach dem Austausch ist er wieder da, mit dem, was er gebracht hat.
        bool zurück = false;
        // Requiring a recorded request keeps this step from firing while the dialog is still
        // visible just before it hides for the exchange.
        schritte.wenn([&] { return d->isVisible() && !s.anfragen.isEmpty(); }, [&] {
            zurück = true;
            QCOMPARE(d->txtAlbum->text(), album);
            // Ok closes the dialog, so the add can go on to write the tracks into the index.
            Klicken(d->cmdOk);
        });

        // All steps run inside the event loop entered here; the checks below run only after this
        // call returns.
        IndexHinzufügenZeigen(c.u.p, &haupt, true);

        // zurück together with zero remaining steps shows that the whole sequence ran and ended
        // back in the dialog.
        QVERIFY(zurück);
        QCOMPARE(schritte.übrig(), size_t(0));
        QCOMPARE(c.u.ui.angeboteneLaufwerke, QList<QStringList> { QStringList { c.laufwerk } });
        QVERIFY(!sichtbarBeiAnfrage.isEmpty());
        QVERIFY(!sichtbarBeiAnfrage.contains(true));
        QCOMPARE(c.u.ui.meldungsTexte(), meldungen);
        QCOMPARE(c.u.ui.unerwarteteFragen, 0);
        QVERIFY(d->Tag);
        // Whatever the server did, the index holds two track paths under the drive.
        QCOMPARE(IndexPfadListe(c.u.p), (QStringList { "/dev/sr0/Track01.cda", "/dev/sr0/Track02.cda" }));
        // The title of index entry 1 comes from the server, from the typed text, or from the
        // file-name default, depending on the row.
        QCOMPARE(QString(c.u.p.index.IndexEintrag[1].Tag_ID3v1_Titel), titel1);
        if (art == Senden) {
            // Sending issues exactly one POST. Its body joins performer and album with " / " and
            // ends each line with CRLF, unlike the "\n" of the entries the server hands out.
            QCOMPARE(s.anfragen.size(), 1);
            QCOMPARE(s.anfragen[0].methode, QByteArray("POST"));
            QVERIFY(s.anfragen[0].körper.contains("DTITLE=Eigener / Eigenes Album\r\n"));
            QVERIFY(s.anfragen[0].körper.contains("TTITLE1=Zweiter\r\n"));
        }
    }
};

QTEST_MAIN(tst_frmCDHinzufuegen)
#include "tst_frmCDHinzufuegen.moc"
