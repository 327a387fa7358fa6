// Laden der Indexdatei neben den Zwischendateien eines Speicherns: das Warten
// auf ein laufendes Speichern, das Angebot, aus einer vollständigen
// Zwischendatei wiederherzustellen, und was nie gelöscht wird.
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/Protokoll.h"
#include "index/IndexLaden.h"
#include "index/IndexLadenAufbau.h"
#include "index/IndexLadenZwischendatei.h"
#include "index/Indexdatei.h"
#include "index/Wechselmedien.h"
#include "platform/System.h"
#include "platform/Zwischennamen.h"
#include "support/Dateihilfen.h"
#include "support/Indexzeilen.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Der Hinweis, wenn das Laden die Datei tilde neben pfad beiseite legte.
QString BeiseiteHinweis(const QString& pfad, const QString& tilde, const QString& beiseite)
{
    return "Neben der Indexdatei '" + pfad + "' lag die Datei '" + tilde
        + "'. Das Laden nimmt sie nicht als Rest eines Speicherns von tabulon, denn sie hält keinen vollständigen "
          "Stand, der neuer wäre als die Indexdatei; vielleicht ist sie die Sicherung eines Editors oder eines "
          "Kopierprogramms. Sie wurde weder geladen noch gelöscht und liegt jetzt unverändert unter dem Namen '"
        + beiseite + "' daneben.";
}

const QString fortsetzenText = QStringLiteral(
    "tabulon wurde entweder nicht korrekt beendet oder speichert gerade Ihre Indexdatei.\nDurch den Ladevorgang "
    "dieser Datei würde der Speicher-Vorgang unterbrochen und Datenverlust könnte die Folge sein.\n\nMöchten Sie "
    "den Ladevorgang fortsetzen?");

} // namespace

class tst_IndexLadenZwischendatei : public QObject {
    Q_OBJECT

private slots:
    void temporaereDateiVerschwindet()
    {
        Aufbau a;
        const QString pfad = a.u.datei("i.kdx", Inhalt({ "#TAG:kx102", FertigeZeile("/1.mp3") }));
        const QString temporär = a.u.datei("i.kdx~", "#TAG:kx102\r\n");
        std::thread speichern([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            QFile::remove(temporär);
        });
        QElapsedTimer uhr;
        uhr.start();
        const bool geladen = a.laden(pfad);
        speichern.join();
        QVERIFY(geladen);
        QVERIFY(uhr.elapsed() < 4000);
        QVERIFY(a.u.ui.meldungen.isEmpty());
        QCOMPARE(a.pfade(), QStringList { "/1.mp3" });
    }

    // Eine abgebrochene Zwischendatei, die niemand mehr schreibt: eine
    // eigene geht nur, wenn der Benutzer das Laden fortsetzt; eine "~"-Datei
    // (Name der Indexdatei + "~", ohne Sperre und Prüfteil) kommt dann
    // beiseite, denn ob tabulon sie schrieb, sagt nichts.
    void temporaereDateiBleibt_data()
    {
        QTest::addColumn<Antwort>("antwort");
        QTest::addColumn<bool>("geladen");
        QTest::addColumn<bool>("eigen");
        QTest::newRow("Ja: ~ beiseite, geladen") << Antwort::Ja << true << false;
        QTest::newRow("Nein: nicht geladen, ~ bleibt") << Antwort::Nein << false << false;
        QTest::newRow("eigener Rest, Ja: gelöscht, geladen") << Antwort::Ja << true << true;
        QTest::newRow("eigener Rest, Nein: nicht geladen, bleibt") << Antwort::Nein << false << true;
    }
    void temporaereDateiBleibt()
    {
        QFETCH(Antwort, antwort);
        QFETCH(bool, geladen);
        QFETCH(bool, eigen);
        Aufbau a;
        a.a.temporärWartezeitMs = 300;
        a.einstellungen.intEinstellungenStartBildschirm = 1;
        const QString pfad = a.u.datei("i.kdx", Inhalt({ "#TAG:kx102", FertigeZeile("/1.mp3") }));
        // Abgebrochen: ohne das CR LF am Ende.
        const QString temporär = RestAnlegen(a, eigen, "#TAG:kx102\r\n#TAG:6|/2.mp3");
        a.u.ui.antworten = { antwort };
        QCOMPARE(a.laden(pfad), geladen);
        const QList<AufgezeichneteMeldung>& m = a.u.ui.meldungen;
        QVERIFY(!m.isEmpty());
        QCOMPARE(m[0].text, fortsetzenText);
        QCOMPARE(m[0].knöpfe, MeldungsKnöpfe::JaNein);
        QCOMPARE(m[0].symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(DateiExistiert(temporär), !geladen);
        const QString beiseite = pfad + QStringLiteral("~.fremd");
        QCOMPARE(Lesen(beiseite), geladen && !eigen ? QByteArray("#TAG:kx102\r\n#TAG:6|/2.mp3") : QByteArray("<fehlt>"));
        QCOMPARE(m.size(), geladen && eigen ? 1 : 2);
        if (geladen && !eigen)
            QCOMPARE(m[1].text, BeiseiteHinweis(pfad, temporär, beiseite));
        QCOMPARE(a.u.p.index.IndexAnzahl, geladen ? 1 : 0);
        // Nach jeder Antwort ist das Fenster des Wartens zu, auch nach dem
        // Fenster, in dem das Laden danach die Datei las.
        QVERIFY(!a.u.ui.FortschrittSichtbar());
        // Auf die "~"-Datei, die keine Sperre kennt, wurde gewartet: das
        // Warten zeigte das Fortschrittsfenster und fragte es nach Abbruch.
        // Einen eigenen Rest hält niemand: auf ihn wartet das Laden nicht.
        if (!eigen) {
            QVERIFY(a.u.ui.fortschrittGestartet >= 1);
            QVERIFY(!a.u.ui.fortschrittWerte.isEmpty());
        }
    }

    void vollstaendigeTemporaereDatei_data()
    {
        // Das letzte Umbenennen eines Speicherns scheiterte: die Zwischendatei
        // ist vollständig und neuer als die Indexdatei; eine "~"-Datei ohne
        // Sperre oder eine eigene, die niemand mehr schreibt.
        QTest::addColumn<bool>("neuer");
        QTest::addColumn<QList<Antwort>>("antworten");
        QTest::addColumn<bool>("geladen");
        QTest::addColumn<QStringList>("pfade");
        QTest::addColumn<bool>("temporärBleibt");
        QTest::addColumn<bool>("eigen");
        QTest::addColumn<bool>("abgebrochen"); // daneben ein abgebrochenes "~"
        QTest::newRow("Ja: wiederhergestellt")
            << true << QList<Antwort> { Antwort::Ja } << true << QStringList { "/neu.mp3" } << false << false << false;
        // Nach "Nein" keine zweite Frage: die alte Datei wird geladen.
        QTest::newRow("Nein: alte Datei, ~ bleibt")
            << true << QList<Antwort> { Antwort::Nein } << true << QStringList { "/alt.mp3" } << true << false << false;
        QTest::newRow("eigene, Ja: wiederhergestellt")
            << true << QList<Antwort> { Antwort::Ja } << true << QStringList { "/neu.mp3" } << false << true << false;
        QTest::newRow("eigene, Nein: alte Datei, sie bleibt")
            << true << QList<Antwort> { Antwort::Nein } << true << QStringList { "/alt.mp3" } << true << true << false;
        // Ein weiterer Rest: nach dem Fortsetzen wird gefragt, er kommt beiseite, der abgelehnte bleibt.
        QTest::newRow("eigene, Nein, abgebrochenes ~ daneben, fortsetzen")
            << true << QList<Antwort> { Antwort::Nein, Antwort::Ja } << true << QStringList { "/alt.mp3" } << true
            << true << true;
        QTest::newRow("eigene, älter als die Indexdatei: nur die Frage nach dem Fortsetzen")
            << false << QList<Antwort> { Antwort::Ja } << true << QStringList { "/alt.mp3" } << false << true << false;
    }
    void vollstaendigeTemporaereDatei()
    {
        QFETCH(bool, neuer);
        QFETCH(QList<Antwort>, antworten);
        QFETCH(bool, geladen);
        QFETCH(QStringList, pfade);
        QFETCH(bool, temporärBleibt);
        QFETCH(bool, eigen);
        QFETCH(bool, abgebrochen);
        Aufbau a;
        a.a.temporärWartezeitMs = 100;
        const QString pfad = a.u.datei("i.kdx", Inhalt({ "#TAG:kx102", "#OPT:VERWALTEN=*=1,000", FertigeZeile("/alt.mp3") }));
        const QByteArray neu = Inhalt({ "#TAG:kx102", "#OPT:VERWALTEN=*=1,000", FertigeZeile("/neu.mp3") });
        const QString temporär = RestAnlegen(a, eigen, neu);
        const QString tilde = abgebrochen ? RestAnlegen(a, false, "#TAG:kx102\r\n#TAG:6|/x.mp3") : QString();
        const QDateTime zeit = QFileInfo(pfad).lastModified();
        ZeitSetzen(temporär, neuer ? zeit.addSecs(60) : zeit.addSecs(-60));
        a.u.ui.antworten.assign(antworten.begin(), antworten.end());
        QCOMPARE(a.laden(pfad), geladen);
        QStringList fragen;
        if (neuer)
            fragen << "Neben der Indexdatei '" + pfad + "' liegt die vollständige temporäre Datei '" + temporär
                    + "' eines nicht beendeten Speichervorgangs. Sie ist neuer als die Indexdatei und enthält wohl den "
                      "zuletzt gespeicherten Stand.\n\nMöchten Sie die Indexdatei aus der temporären Datei wiederherstellen?";
        if (antworten.size() > fragen.size())
            fragen << fortsetzenText;
        if (abgebrochen && geladen)
            fragen << BeiseiteHinweis(pfad, tilde, pfad + QStringLiteral("~.fremd"));
        if (!geladen)
            fragen << "Ihre Indexdatei '" + pfad + "' konnte aufgrund eines Fehlers nicht geladen bzw. erstellt werden.\n\n"
                    + a.u.p.konstanten.DateiFehlerHinweis;
        QCOMPARE(a.u.ui.meldungsTexte(), fragen);
        QCOMPARE(a.pfade(), pfade);
        QCOMPARE(DateiExistiert(temporär), temporärBleibt);
        if (temporärBleibt)
            QCOMPARE(Lesen(temporär), neu);
        if (abgebrochen) {
            QCOMPARE(DateiExistiert(tilde), !geladen);
            QCOMPARE(Lesen(pfad + QStringLiteral("~.fremd")),
                geladen ? QByteArray("#TAG:kx102\r\n#TAG:6|/x.mp3") : QByteArray("<fehlt>"));
        }
    }

    // Eine Datei "<Indexdatei>~", die das Laden nicht als Rest eines
    // Speicherns anbietet, weil sie älter ist als die Indexdatei (etwa die
    // vorige Fassung, die ein Editor oder "cp -b" dort ablegte, hier mit
    // einem Eintrag, den die Indexdatei nicht hat): Das Laden wartet und
    // fragt ihretwegen nicht, löscht sie nie, sondern legt sie Byte für Byte
    // unter "~.fremd" (oder der nächsten freien Nummer) daneben, sagt es
    // einmal und lädt. Fragt es wegen eines eigenen Rests, ob es fortsetzen
    // soll, bleibt sie auch nach "Nein".
    void tildeDateiDesBenutzers_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("fremdVergeben"); // "~.fremd" gibt es schon
        QTest::addColumn<QList<Antwort>>("antworten"); // mit einem eigenen abgebrochenen Rest daneben
        const QByteArray ganz = Inhalt({ "#TAG:kx102", FertigeZeile("/alt.mp3"), FertigeZeile("/nur hier.mp3") });
        QTest::newRow("vollständig, ein Eintrag mehr") << ganz << false << QList<Antwort> {};
        QTest::newRow("abgebrochen") << QByteArray("#TAG:kx102\r\n#TAG:6|/nur") << false << QList<Antwort> {};
        QTest::newRow("Textdatei") << QByteArray("Notizen\n") << false << QList<Antwort> {};
        QTest::newRow("~.fremd schon vergeben: ~.fremd.2") << ganz << true << QList<Antwort> {};
        QTest::newRow("eigener Rest daneben, fortsetzen") << ganz << false << QList<Antwort> { Antwort::Ja };
        QTest::newRow("eigener Rest daneben, nicht fortsetzen") << ganz << false << QList<Antwort> { Antwort::Nein };
    }
    void tildeDateiDesBenutzers()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, fremdVergeben);
        QFETCH(QList<Antwort>, antworten);
        Aufbau a;
        a.a.temporärWartezeitMs = 100;
        const QString pfad = a.u.datei("i.kdx", Inhalt({ "#TAG:kx102", FertigeZeile("/alt.mp3") }));
        const QString tilde = RestAnlegen(a, false, inhalt);
        ZeitSetzen(tilde, QFileInfo(pfad).lastModified().addSecs(-3600));
        const QString früher = pfad + QStringLiteral("~.fremd");
        if (fremdVergeben)
            a.u.datei(QFileInfo(früher).fileName(), "früher beiseite gelegt");
        const QString eigener = antworten.isEmpty() ? QString() : RestAnlegen(a, true, "#TAG:kx102\r\n#TAG:6|/y");
        const QString beiseite = pfad + (fremdVergeben ? QStringLiteral("~.fremd.2") : QStringLiteral("~.fremd"));
        const bool geladen = antworten.value(0, Antwort::Ja) == Antwort::Ja;
        a.u.ui.antworten = { Antwort::Ok };
        a.u.ui.antworten.insert(a.u.ui.antworten.end(), antworten.begin(), antworten.end());
        QCOMPARE(a.laden(pfad), geladen);
        QStringList texte { BeiseiteHinweis(pfad, tilde, beiseite) };
        if (!antworten.isEmpty())
            texte << fortsetzenText;
        if (!geladen)
            texte << FehlerMeldung(a, pfad);
        QCOMPARE(a.u.ui.meldungsTexte(), texte);
        QCOMPARE(a.u.ui.meldungen[0].symbol, MeldungsSymbol::Information);
        QCOMPARE(a.u.ui.unerwarteteFragen, 0);
        QVERIFY(a.u.ui.wartenTexte.isEmpty());
        QVERIFY(!DateiExistiert(tilde));
        QCOMPARE(Lesen(beiseite), inhalt);
        if (fremdVergeben)
            QCOMPARE(Lesen(früher), QByteArray("früher beiseite gelegt"));
        if (!eigener.isEmpty())
            QCOMPARE(DateiExistiert(eigener), !geladen);
        QCOMPARE(a.pfade(), geladen ? QStringList { "/alt.mp3" } : QStringList {});

        // Gesagt wird es einmal: das nächste Laden findet nichts mehr.
        Aufbau b;
        b.a.temporärWartezeitMs = 100;
        b.u.ui.antworten = { Antwort::Ja };
        QVERIFY(b.laden(pfad));
        QCOMPARE(b.u.ui.meldungsTexte(), eigener.isEmpty() || geladen ? QStringList() : QStringList { fortsetzenText });
        QCOMPARE(Lesen(beiseite), inhalt);
    }

    void temporaereDateiOhneIndexdatei_data()
    {
        QTest::addColumn<Antwort>("antwort");
        QTest::addColumn<bool>("eigen");
        QTest::newRow("Ja: wiederhergestellt") << Antwort::Ja << false;
        QTest::newRow("Nein: nichts angerührt") << Antwort::Nein << false;
        QTest::newRow("eigene, Ja: wiederhergestellt") << Antwort::Ja << true;
        QTest::newRow("eigene, Nein: nichts angerührt") << Antwort::Nein << true;
    }
    void temporaereDateiOhneIndexdatei()
    {
        QFETCH(Antwort, antwort);
        QFETCH(bool, eigen);
        Aufbau a;
        a.a.temporärWartezeitMs = 100;
        const QString pfad = a.u.pfad("i.kdx");
        const QByteArray inhalt = Inhalt({ "#TAG:kx102", "#OPT:VERWALTEN=*=1,000", FertigeZeile("/gerettet.mp3") });
        const QString temporär = RestAnlegen(a, eigen, inhalt);
        a.u.ui.antworten = { antwort };
        const bool ja = antwort == Antwort::Ja;
        QCOMPARE(a.laden(pfad), ja);
        // Die Frage ist die einzige Meldung, auch nach "Nein".
        QCOMPARE(a.u.ui.meldungsTexte(),
                 QStringList { "Die Indexdatei '" + pfad + "' wurde nicht gefunden, wohl aber die temporäre Datei '"
                     + temporär
                     + "' eines nicht beendeten Speichervorgangs.\nSie enthält den zuletzt gespeicherten Stand Ihrer "
                       "Indexdatei, wenn der Speichervorgang nicht mittendrin unterbrochen wurde.\n\nMöchten Sie die "
                       "Indexdatei aus der temporären Datei wiederherstellen?" });
        QCOMPARE(a.fenster.aufrufe.contains("IndexDateiAnzeigen((keine Datei geladen),0)"), !ja);
        QCOMPARE(DateiExistiert(temporär), !ja);
        QCOMPARE(DateiExistiert(pfad), ja);
        if (ja) {
            QCOMPARE(a.pfade(), QStringList { "/gerettet.mp3" });
            QFile datei(pfad);
            QVERIFY(datei.open(QIODevice::ReadOnly));
            QCOMPARE(datei.readAll(), inhalt);
        } else {
            QFile datei(temporär);
            QVERIFY(datei.open(QIODevice::ReadOnly));
            QCOMPARE(datei.readAll(), inhalt);
        }
    }

    // Tritt, während der Benutzer die Frage liest, eine Pipe an die Stelle der
    // fehlenden Indexdatei, ersetzt das Wiederherstellen sie nicht: die
    // Meldung nennt sie, und die Zwischendatei bleibt, wie sie war.
    void wiederherstellenErsetztKeinePipe()
    {
        Aufbau a;
        a.a.temporärWartezeitMs = 100;
        const QString pfad = a.u.pfad("i.kdx");
        const QByteArray inhalt = Inhalt({ "#TAG:kx102", "#OPT:VERWALTEN=*=1,000", FertigeZeile("/gerettet.mp3") });
        const QString temporär = RestAnlegen(a, true, inhalt);
        a.u.ui.beiMeldung = [&](const QString&) {
            if (!QFileInfo::exists(pfad))
                QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
        };
        a.u.ui.antworten = { Antwort::Ja };
        QVERIFY(!a.laden(pfad));
        QCOMPARE(a.u.ui.meldungsTexte().value(1), KeineDateiMeldung(pfad, NichtErsetzbar(pfad)));
        QVERIFY(!NichtErsetzbar(pfad).isEmpty());
        QCOMPARE(Lesen(temporär), inhalt);
    }

    // Eine Zwischendatei, die ein anderes Speichern noch schreibt (gesperrt
    // hält), wird weder angeboten noch gelöscht, auch wenn sie vollständig und
    // neuer ist: das Laden wartet auf sie und fragt dann nur, ob es fortsetzen
    // soll. Während es wartet, laufen die Ereignisse, und ohne
    // Fortschrittsfenster sagt ein Fenster, worauf es wartet.
    void laufendesSpeichernBleibtUnberuehrt_data()
    {
        QTest::addColumn<Antwort>("antwort");
        QTest::newRow("Ja: geladen, sie bleibt") << Antwort::Ja;
        QTest::newRow("Nein: nicht geladen, sie bleibt") << Antwort::Nein;
    }
    void laufendesSpeichernBleibtUnberuehrt()
    {
        QFETCH(Antwort, antwort);
        Aufbau a;
        a.a.temporärWartezeitMs = 100;
        const QString pfad = a.u.datei("i.kdx", Inhalt({ "#TAG:kx102", FertigeZeile("/alt.mp3") }));
        const QByteArray neu = Inhalt({ "#TAG:kx102", FertigeZeile("/neu.mp3") });
        const QString temporär = RestAnlegen(a, true, neu);
        ZeitSetzen(temporär, QFileInfo(pfad).lastModified().addSecs(60));
        const int schreiber = ::open(QFile::encodeName(temporär).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(schreiber >= 0 && ::flock(schreiber, LOCK_EX | LOCK_NB) == 0);
        const auto loslassen = qScopeGuard([&] { ::close(schreiber); });
        a.u.ui.antworten = { antwort };
        int takte = 0;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] { ++takte; });
        takt.start(10);
        QElapsedTimer uhr;
        uhr.start();
        QCOMPARE(a.laden(pfad), antwort == Antwort::Ja);
        QVERIFY(uhr.elapsed() >= a.a.temporärWartezeitMs);
        QVERIFY2(takte >= 3, qPrintable(QString::number(takte)));
        QCOMPARE(a.u.ui.wartenTexte, QStringList { "Die Indexdatei '" + pfad
            + "' wird gerade gespeichert. Das Laden wartet darauf, höchstens eine Sekunde lang." });
        QVERIFY(!a.u.ui.wartenOffen);
        QCOMPARE(a.u.ui.meldungsTexte().value(0), fortsetzenText);
        QCOMPARE(a.pfade(), antwort == Antwort::Ja ? QStringList { "/alt.mp3" } : QStringList {});
        QCOMPARE(Lesen(temporär), neu);
    }

    // Nimmt, während der Benutzer die Frage liest, ein anderes Programm die
    // Zwischendatei (ein anderes Laden, das aus ihr wiederherstellt, oder das
    // Speichern, das sie eben anlegte), stellt dieses Laden nicht aus ihr
    // wieder her: es sagt es, und beide Dateien bleiben, wie sie sind.
    void gesperrteZwischendateiWirdNichtWiederhergestellt()
    {
        Aufbau a;
        a.a.temporärWartezeitMs = 100;
        const QByteArray alt = Inhalt({ "#TAG:kx102", "#OPT:VERWALTEN=*=1,000", FertigeZeile("/alt.mp3") });
        const QString pfad = a.u.datei("i.kdx", alt);
        const QByteArray neu = Inhalt({ "#TAG:kx102", "#OPT:VERWALTEN=*=1,000", FertigeZeile("/neu.mp3") });
        const QString temporär = RestAnlegen(a, true, neu);
        ZeitSetzen(temporär, QFileInfo(pfad).lastModified().addSecs(60));
        int anderes = -1;
        const auto loslassen = qScopeGuard([&] {
            if (anderes >= 0)
                ::close(anderes);
        });
        a.u.ui.beiMeldung = [&](const QString&) {
            if (anderes >= 0)
                return;
            anderes = ::open(QFile::encodeName(temporär).constData(), O_RDWR | O_CLOEXEC);
            QVERIFY(anderes >= 0 && ::flock(anderes, LOCK_EX | LOCK_NB) == 0);
        };
        a.u.ui.antworten = { Antwort::Ja, Antwort::Ja };
        a.laden(pfad);
        QVERIFY(anderes >= 0);
        QCOMPARE(a.u.ui.meldungsTexte().value(1),
            "Die Indexdatei '" + pfad + "' wurde nicht aus der temporären Datei '" + temporär
                + "' wiederhergestellt: Eine der beiden Dateien hat sich geändert, während die Frage offen war; beide "
                  "Dateien bleiben, wie sie sind.");
        QCOMPARE(Lesen(pfad), alt);
        QCOMPARE(Lesen(temporär), neu);
    }
};

QTEST_GUILESS_MAIN(tst_IndexLadenZwischendatei)
#include "tst_IndexLadenZwischendatei.moc"
