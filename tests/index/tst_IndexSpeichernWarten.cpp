// Das Speichern der Indexdatei neben einem anderen Programm, das die Sperre
// ihres Ordners hält: während es wartet, laufen die Ereignisse (ein
// Zeitgeber feuert), ein Fenster sagt, worauf es wartet, und was derweil
// kommt (ein zweites Speichern, der Takt, ein Schließen), läuft nicht mitten
// in ihm. Jede Meldung des Speicherns erscheint erst, wenn es weder die
// Sperre des Ordners noch seine Zwischendatei mehr hält.
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "index/ErsetzteFassungenAufbau.h"
#include "index/IndexSpeichernAufbau.h"
#include "mainwindow/Hauptfenster.h"
#include "platform/System.h"
#include "playback/Abfrage.h"
#include "support/Dateihilfen.h"
#include "support/FremdeSperre.h"
#include "support/Groessengrenze.h"
#include "support/OhneRoot.h"
#include "support/SchliessenAttrappe.h"

#include <QTimer>
#include <QtTest>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

// Ein Hauptfenster, dessen Spalten jedes Speichern zu Beginn in die Optionen
// nimmt: beiSpalten läuft dann, etwa wenn ein Test ein anderes Programm den
// Ordner erst ab dem zweiten Speichern halten lässt.
class SpaltenAttrappe final : public IndexFenster {
public:
    std::function<void()> beiSpalten;
    void IndexDateiAnzeigen(const QString&, bool) override {}
    void ErgebnislisteLeeren() override {}
    void SucheErweitertAusblenden() override {}
    void ListeAktualisieren() override {}
    void SpaltenAnpassen() override {}
    void SpaltenSpeichern() override
    {
        if (beiSpalten)
            beiSpalten();
    }
    bool FremderIndexHinweisZeigen(const QString&) override { return true; }
};

QString WartenText(const QString& pfad, int sekunden)
{
    return "Die Indexdatei '" + pfad + "' wird gerade von einem anderen Programm gespeichert. Das Speichern wartet "
        "darauf, höchstens " + QString::number(sekunden) + " Sekunden lang.";
}

} // namespace

Q_DECLARE_METATYPE(SpeicherErgebnis)

class tst_IndexSpeichernWarten : public QObject {
    Q_OBJECT

private slots:
    // Ein anderes Programm hält den Ordner 300 ms lang. Derweil feuert ein
    // Zeitgeber alle 20 ms, das Fenster nennt die Datei, und was in der
    // Zeit aus der Ereignisschleife kommt, läuft nicht mitten im Speichern:
    // ein zweites Speichern unterbleibt ohne Meldung, der Takt speichert
    // nicht und lässt seine Zeit, wie sie ist, ein Schließen bleibt offen
    // und kommt danach wieder. Danach ist gespeichert.
    void wartenLaesstEreignisseLaufen_data()
    {
        QTest::addColumn<QString>("dazwischen");
        QTest::newRow("zweites Speichern") << "Speichern";
        QTest::newRow("Takt des regelmäßigen Speicherns") << "Takt";
        QTest::newRow("Schließen") << "Schließen";
    }
    void wartenLaesstEreignisseLaufen()
    {
        QFETCH(QString, dazwischen);
        Aufbau a;
        a.einträge(3);
        a.u.p.index.IndexGeändert = true;
        a.einstellungen.intEinstellungenRegelmäßigSpeichernAlle = 1;
        const QDateTime vorher = JetztDatum(a.u.uhr).addSecs(-3600);
        a.u.p.index.LetzteSpeicherZeit = vorher;
        FremdeSperre anderes(a.u.ordner.path(), Sperre::Flock);
        QVERIFY(anderes.gesperrt());
        const SpeicherHaken frist(5000ms);

        int takte = 0;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] { ++takte; });
        takt.start(20);
        bool geprüft = false;
        QTimer::singleShot(100, [&] {
            QVERIFY(a.u.p.index.IndexWirdGespeichert);
            QCOMPARE(a.u.ui.wartenTexte, QStringList { WartenText(a.pfad, 5) });
            QVERIFY(a.u.ui.wartenOffen);
            if (dazwischen == u"Speichern") {
                QCOMPARE(a.speichern(), SpeicherErgebnis::Abgebrochen);
            } else if (dazwischen == u"Takt") {
                RegelmäßigSpeichern(a.u.p, a.a, true);
                QCOMPARE(a.u.p.index.LetzteSpeicherZeit, vorher);
            } else {
                SchließenAttrappe fenster;
                QVERIFY(Form_QueryUnload(a.u.p, fenster, a.a, Entladegrund::Programm));
                QVERIFY(a.u.p.hauptfenster.SchließenWartet);
                QCOMPARE(fenster.aufrufe, 0);
            }
            // Nur die eine Zwischendatei des ersten Speicherns, keine Frage,
            // kein zweites Fenster.
            QCOMPARE(Zwischendateien(a.pfad).size(), 1);
            QCOMPARE(a.u.ui.meldungen.size(), 0);
            QCOMPARE(a.u.ui.wartenTexte.size(), 1);
            geprüft = true;
        });
        QTimer::singleShot(300, [&] { anderes.freigeben(); });

        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QVERIFY(geprüft);
        // Ein stehendes Fenster holte einen verpassten Takt nur einmal nach;
        // mehrere zeigen, dass die Ereignisse während des Wartens liefen, auch
        // auf einer Maschine unter Last, die nicht jeden Takt schafft.
        QVERIFY2(takte >= 3, qPrintable(QString::number(takte)));
        QVERIFY(!a.u.ui.wartenOffen);
        QVERIFY(!a.u.p.index.IndexWirdGespeichert);
        QVERIFY(!a.u.p.index.IndexGeändert);
        QCOMPARE(a.u.ui.meldungen.size(), 0);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
        QCOMPARE(Einträge(a.pfad), 3);
    }

    // Jede Meldung nach dem Anlegen der Zwischendatei kommt erst, wenn das
    // Speichern die Sperre des Ordners gelöst und seine Zwischendatei
    // entfernt oder (nach einem gescheiterten Umbenennen) losgelassen hat:
    // während sie offen ist, könnte jedes andere Programm speichern und laden.
    void meldungErstOhneSperre_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("Pipe an der Stelle der Datei vor dem Umbenennen") << "Pipe";
        QTest::newRow("Kopie der fremden Fassung scheitert") << "Kopie";
        QTest::newRow("Zwischendatei lässt sich nicht schreiben") << "Schreiben";
        QTest::newRow("Umbenennen scheitert") << "Umbenennen";
        QTest::newRow("Sperre bleibt belegt") << "Belegt";
    }
    void meldungErstOhneSperre()
    {
        QFETCH(QString, fall);
        DateigrößenSignalIgnorieren();
        const auto prüfung = [&] {
            Aufbau a;
            const QString ordner = a.u.ordner.path();
            // Die Datei, wie ein anderes Programm sie schrieb: 29 Einträge.
            {
                Aufbau anderes(a.pfad);
                anderes.einträge(29);
                QCOMPARE(anderes.speichern(), SpeicherErgebnis::Gespeichert);
            }
            a.einträge(fall == u"Schreiben" ? 29 : 3);
            a.u.p.index.IndexDateiZeit = *DateiZeitLesen(a.pfad);
            if (fall == u"Kopie")
                a.u.p.index.IndexDateiZeit = a.u.p.index.IndexDateiZeit.addSecs(-60);
            a.u.ui.antworten = { Antwort::Ja };
            std::optional<bool> sperreFrei;
            QStringList gehalten;
            a.u.ui.beiMeldung = [&](const QString&) {
                if (a.u.ui.meldungen.isEmpty() && fall == u"Kopie")
                    return; // die Frage vor dem Speichern
                sperreFrei = FlockFrei(ordner);
                gehalten = GehalteneZwischendateien(a.pfad);
            };
            const QByteArray alt = Lesen(a.pfad);
            std::optional<FremdeSperre> anderes;
            std::optional<GrößenGrenze> grenze;
            const SpeicherHaken frist(200ms, [&](const QString& pfad) {
                if (fall == u"Pipe") {
                    QVERIFY(QFile::remove(pfad));
                    QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
                } else if (fall == u"Umbenennen") {
                    QCOMPARE(::chmod(QFile::encodeName(ordner).constData(), 0555), 0);
                }
            });
            if (fall == u"Belegt")
                anderes.emplace(ordner, Sperre::Flock);
            if (fall == u"Kopie")
                grenze.emplace(rlim_t(alt.size() - 1));
            if (fall == u"Schreiben")
                grenze.emplace(rlim_t(100));
            const SpeicherErgebnis ergebnis = a.speichern();
            grenze.reset();
            ::chmod(QFile::encodeName(ordner).constData(), 0700);
            QCOMPARE(ergebnis, SpeicherErgebnis::Fehler);
            QCOMPARE(a.u.ui.meldungen.size(), fall == u"Kopie" ? 2 : 1);
            QVERIFY(sperreFrei);
            // Die Sperre des Ordners hält hier nur das andere Programm.
            QCOMPARE(*sperreFrei, fall != u"Belegt");
            QCOMPARE(gehalten, QStringList());
            if (fall != u"Pipe")
                QCOMPARE(Lesen(a.pfad), alt);
            // Nur nach dem gescheiterten Umbenennen bleibt die vollständige
            // Zwischendatei für das nächste Laden.
            QCOMPARE(Zwischendateien(a.pfad).size(), fall == u"Umbenennen" ? 1 : 0);
        };
        // Das Umbenennen scheitert nur ohne die Rechte von root.
        if (fall == u"Umbenennen")
            QVERIFY(OhneRoot(prüfung));
        else
            prüfung();
    }

    // Während das Speichern wartet, kommt ein Eintrag dazu (wie ihn die
    // Synchronisation fände, wenn ein Zeitgeber oder der Tray sie startete):
    // die Datei hält ihn nicht, also gilt der Index weiter als geändert, und
    // das nächste Speichern schreibt ihn. Beim Beenden und vor dem Laden
    // einer anderen Indexdatei wird gleich ein zweites Mal gespeichert, und
    // die Datei hält ihn, wenn der Index geht; ebenso, wenn das Laden ohne
    // automatisches Speichern fragt und der Benutzer "Ja" sagt.
    void aenderungWaehrendDesWartens_data()
    {
        QTest::addColumn<QString>("danach");
        QTest::addColumn<bool>("automatisch");
        QTest::newRow("Speichern") << "Speichern" << true;
        QTest::newRow("Beenden") << "Beenden" << true;
        QTest::newRow("andere Indexdatei laden") << "Laden" << true;
        QTest::newRow("andere Indexdatei laden, automatisches Speichern aus, Antwort Ja") << "Laden" << false;
    }
    void aenderungWaehrendDesWartens()
    {
        QFETCH(QString, danach);
        QFETCH(bool, automatisch);
        Aufbau a;
        a.einträge(3);
        a.u.p.index.IndexGeändert = true;
        a.einstellungen.intEinstellungenDateiAutomatischSpeichern = automatisch ? 1 : 0;
        if (!automatisch)
            a.u.ui.antworten = { Antwort::Ja };
        FremdeSperre anderes(a.u.ordner.path(), Sperre::Flock);
        QVERIFY(anderes.gesperrt());
        const SpeicherHaken frist(5000ms);
        QTimer::singleShot(100, [&] {
            QVERIFY(a.u.p.index.IndexWirdGespeichert);
            EintragAnhängen(a, QStringLiteral("/musik/neu.mp3"), QString());
        });
        QTimer::singleShot(300, [&] { anderes.freigeben(); });

        if (danach == u"Beenden") {
            SchließenAttrappe fenster;
            a.u.p.hauptfenster.Tag = QStringLiteral("1");
            QVERIFY(!Form_QueryUnload(a.u.p, fenster, a.a, Entladegrund::Programm));
            QCOMPARE(Einträge(a.pfad), 4);
            QVERIFY(!a.u.p.index.IndexGeändert);
        } else if (danach == u"Laden") {
            const QString andere = a.u.datei("andere.kdx", IndexMit({ QStringLiteral("/anders.mp3") }));
            const QString vorher = a.pfad;
            QCOMPARE(IndexdateiWechseln(a.u.p, a.a, andere), WechselErgebnis::Geladen);
            QCOMPARE(Einträge(vorher), 4);
            QCOMPARE(a.u.p.index.IndexAnzahl, 1);
        } else {
            QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
            QCOMPARE(a.u.p.index.IndexAnzahl, 4);
            QCOMPARE(Einträge(a.pfad), 3);
            QVERIFY(a.u.p.index.IndexGeändert);
            QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
            QCOMPARE(Einträge(a.pfad), 4);
            QVERIFY(!a.u.p.index.IndexGeändert);
        }
        QCOMPARE(a.u.ui.meldungsTexte(),
            automatisch ? QStringList() : QStringList { "Die Indexdatei wurde geändert.\nMöchten Sie diese speichern?" });
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
    }

    // Kommt auch während das zweite Speichern wartet ein Eintrag dazu, wird
    // nicht ein drittes Mal gespeichert (es wiederholte sich sonst, solange
    // Änderungen kommen): die Datei hält, was das zweite schrieb, der Index
    // gilt weiter als geändert, und die Frage sagt, was geschah, ohne von
    // einem Fehler zu sprechen. "Ja" beendet bzw. lädt trotzdem, "Nein"
    // bleibt beim Index mit seinen Änderungen.
    void aenderungAuchWaehrendDesZweitenSpeicherns_data()
    {
        QTest::addColumn<QString>("danach");
        QTest::addColumn<bool>("gehen");
        QTest::newRow("Beenden, Antwort Nein") << "Beenden" << false;
        QTest::newRow("Beenden, Antwort Ja") << "Beenden" << true;
        QTest::newRow("andere Indexdatei laden, Antwort Nein") << "Laden" << false;
        QTest::newRow("andere Indexdatei laden, Antwort Ja") << "Laden" << true;
    }
    void aenderungAuchWaehrendDesZweitenSpeicherns()
    {
        QFETCH(QString, danach);
        QFETCH(bool, gehen);
        Aufbau a;
        SpaltenAttrappe fenster;
        a.a.fenster = &fenster;
        a.einträge(3);
        a.u.p.index.IndexGeändert = true;
        a.einstellungen.intEinstellungenDateiAutomatischSpeichern = 1;
        a.u.ui.antworten = { gehen ? Antwort::Ja : Antwort::Nein };
        const QString pfad = a.pfad;

        // Ein anderes Programm hält den Ordner 300 ms lang; nach 100 ms kommt
        // ein Eintrag dazu.
        std::optional<FremdeSperre> anderes;
        const auto halten = [&](const QString& neu) {
            anderes.emplace(a.u.ordner.path(), Sperre::Flock);
            QVERIFY(anderes->gesperrt());
            QTimer::singleShot(100, [&a, neu] {
                QVERIFY(a.u.p.index.IndexWirdGespeichert);
                EintragAnhängen(a, neu, QString());
            });
            QTimer::singleShot(300, [&anderes] { anderes->freigeben(); });
        };
        int eingesetzt = 0;
        const SpeicherHaken frist(5000ms, [&](const QString&) { ++eingesetzt; });
        // So während des ersten Speicherns und, sobald das zweite beginnt,
        // noch einmal.
        fenster.beiSpalten = [&, zweites = false]() mutable {
            if (eingesetzt == 1 && !std::exchange(zweites, true))
                halten(QStringLiteral("/musik/neu2.mp3"));
        };
        halten(QStringLiteral("/musik/neu1.mp3"));

        const QString frage = danach == u"Beenden" ? QStringLiteral("dieses Programm trotzdem beenden")
                                                   : QStringLiteral("die gewählte Indexdatei trotzdem laden");
        if (danach == u"Beenden") {
            SchließenAttrappe schließen;
            a.u.p.hauptfenster.Tag = QStringLiteral("1");
            QCOMPARE(Form_QueryUnload(a.u.p, schließen, a.a, Entladegrund::Programm), !gehen);
        } else {
            const QString andere = a.u.datei("andere.kdx", IndexMit({ QStringLiteral("/anders.mp3") }));
            QCOMPARE(IndexdateiWechseln(a.u.p, a.a, andere),
                gehen ? WechselErgebnis::Geladen : WechselErgebnis::Abgebrochen);
        }
        QCOMPARE(eingesetzt, 2);
        QCOMPARE(a.u.ui.wartenTexte.size(), 2);
        QCOMPARE(Einträge(pfad), 4);
        QCOMPARE(a.u.ui.meldungsTexte(),
            QStringList { "Der Index wurde während des Speicherns erneut geändert. Die Indexdatei '" + pfad
                + "' ist gespeichert, hält aber nicht, was zuletzt während des Speicherns dazukam.\n\nMöchten Sie "
                + frage + " und diese Änderungen verwerfen?" });
        QCOMPARE(a.u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(a.u.ui.meldungen[0].knöpfe, MeldungsKnöpfe::JaNein);
        QCOMPARE(a.u.ui.meldungen[0].standardKnopf, 2);
        if (danach == u"Laden" && gehen) {
            QCOMPARE(a.u.p.index.IndexAnzahl, 1);
        } else {
            QCOMPARE(a.u.p.index.IndexAnzahl, 5);
            QVERIFY(a.u.p.index.IndexGeändert);
        }
    }

    // Das Aufräumen nach einem Speichern, das eine fremde Fassung ersetzte
    // und während dessen Wartens ein Eintrag dazukam: eine ältere Kopie, die
    // außer dem, was die Datei hält, nur diesen Eintrag hält, bleibt. Er
    // steht nur im Speicher, nicht in der eben geschriebenen Datei.
    void aufraeumenZaehltNurDieGeschriebeneDatei()
    {
        Aufbau a;
        a.u.datei("musik.kdx", IndexMit({ QStringLiteral("/fremd.mp3") }));
        a.u.p.index.IndexDateiZeit = DateiZeitLesen(a.pfad)->addSecs(-10);
        a.einträge(3);
        a.u.p.index.IndexGeändert = true;
        a.u.ui.antworten = { Antwort::Ja };
        const QString neu = QStringLiteral("/musik/neu.mp3");
        QStringList älterePfade;
        for (qint32 i = 1; i <= 3; ++i)
            älterePfade << a.u.p.index.IndexPfade[i];
        älterePfade << neu;
        const QDateTime jetzt = JetztDatum(a.u.uhr);
        const QString älter = KopieAnlegen(a, jetzt.addSecs(-3600), IndexMit(älterePfade));
        FremdeSperre anderes(a.u.ordner.path(), Sperre::Flock);
        QVERIFY(anderes.gesperrt());
        const SpeicherHaken frist(5000ms);
        QTimer::singleShot(100, [&] { EintragAnhängen(a, neu, QString()); });
        QTimer::singleShot(300, [&] { anderes.freigeben(); });

        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        QVERIFY(QFileInfo::exists(ErsetzteFassungName(a.pfad, jetzt)));
        QVERIFY(!Schlüssel(a.pfad).contains("|" + neu));
        QVERIFY(QFileInfo::exists(älter));
        QVERIFY(a.u.p.index.IndexGeändert);
    }

    // Das Speichern läuft im Fenster eines anderen Vorgangs (der Takt
    // während einer Synchronisation): wie es auch ausgeht, es schließt nur
    // sein eigenes Fenster, und der andere Vorgang läuft in seinem weiter.
    void speichernLaesstFremdesFensterOffen_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("fortschritt");
        QTest::addColumn<SpeicherErgebnis>("ergebnis");
        for (const bool fortschritt : { true, false }) {
            const char* mit = fortschritt ? "mit eigenem Fenster" : "ohne eigenes Fenster";
            QTest::addRow("gespeichert, %s", mit) << "gespeichert" << fortschritt << SpeicherErgebnis::Gespeichert;
            QTest::addRow("Pipe an der Stelle der Datei, %s", mit) << "pipe" << fortschritt << SpeicherErgebnis::Fehler;
            QTest::addRow("Ordner gesperrt, %s", mit) << "gesperrt" << fortschritt << SpeicherErgebnis::Fehler;
        }
    }
    void speichernLaesstFremdesFensterOffen()
    {
        QFETCH(QString, fall);
        QFETCH(bool, fortschritt);
        QFETCH(SpeicherErgebnis, ergebnis);
        Aufbau a;
        a.einträge(3);
        a.einstellungen.intEinstellungenStartBildschirm = 1;
        if (fall == u"pipe")
            QVERIFY(::mkfifo(QFile::encodeName(a.pfad).constData(), 0600) == 0);
        std::optional<FremdeSperre> anderes;
        if (fall == u"gesperrt")
            anderes.emplace(a.u.ordner.path(), Sperre::Flock);
        const SpeicherHaken frist(100ms);
        a.u.ui.antworten = { Antwort::Ok };
        a.u.ui.FortschrittStarten(10, true, true, true, QStringLiteral("Synchronisiere"));
        QCOMPARE(a.speichern(fortschritt), ergebnis);
        QCOMPARE(a.u.ui.meldungen.size(), ergebnis == SpeicherErgebnis::Fehler ? 1 : 0);
        QVERIFY(a.u.ui.FortschrittSichtbar());
        a.u.ui.FortschrittBeenden();
        QVERIFY(!a.u.ui.FortschrittSichtbar());
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
    }
};

QTEST_GUILESS_MAIN(tst_IndexSpeichernWarten)
#include "tst_IndexSpeichernWarten.moc"
