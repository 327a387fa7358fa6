// Der Programmstart über die Skript-Oberfläche: Schritte, Protokoll,
// Befehlszeile, Fensterplatz, erster Start, Tray, Tipps, Sperre, Fehlerregel.
#include "app/Start.h"
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "common/Verschluesselung.h"
#include "platform/Registry.h"
#include "support/Dateihilfen.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QtTest>

#include <map>

#include <sys/stat.h>

namespace {

// Zeichnet jeden Aufruf der Fenster auf; wirft, wo der Test es verlangt.
class StartAufzeichner final : public StartOberfläche {
public:
    // Keeps a reference to the Programm so that some overrides can check or change its state
    // during Main; the Programm must outlive the recorder.
    explicit StartAufzeichner(Programm& p) : p(p) {}
    // Names of all calls in the order Main made them: "ProbeN" for component checks, otherwise the
    // fixed texts built in each override, such as "Player 0 128" or "Ballon <title>". Tests
    // compare the whole list or look for single entries and their positions.
    QStringList aufrufe;
    // Keyed by the same names as in aufrufe. A matching entry turns a probe into a failed
    // Ergebnis, and makes any other recorded call throw the stored StartFehler.
    std::map<QString, StartFehler> fehler;
    // Answer given to FensterSichtbarUndNichtMinimiert; startImTray sets it to false to act as a
    // window that is hidden in the tray.
    bool sichtbar = true;

    // Unlike the other calls, a probe never throws; a configured failure is reported as the return
    // value. For example, Probe3 with 429 "Kein Infobereich" makes Main stop and log
    // "Komponenten-Fehler - Kein Infobereich (429)".
    Ergebnis KomponentePrüfen(int probe) override
    {
        const QString name = QStringLiteral("Probe%1").arg(probe);
        aufrufe << name;
        const auto f = fehler.find(name);
        // A default-constructed Ergebnis is returned when no failure is configured for this probe
        // number.
        return f == fehler.end() ? Ergebnis() : Ergebnis::Fehlschlag(f->second.nummer, f->second.beschreibung);
    }
    void DesignAnwenden() override { rufe(QStringLiteral("DesignAnwenden")); }
    // Records both numbers in the order given; with the default volume the entry is "Player 0
    // 128".
    void PlayerEinstellen(qint16 b, qint16 l) override { rufe(QStringLiteral("Player %1 %2").arg(b).arg(l)); }
    void PlayerAbfrageStarten() override { rufe(QStringLiteral("PlayerAbfrage")); }
    void TrayIconAnzeigen(bool z) override { rufe(z ? QStringLiteral("TrayAn") : QStringLiteral("TrayAus")); }
    void FensterZentrieren() override { rufe(QStringLiteral("Zentrieren")); }
    void FensterPlatzieren(qint32 l, qint32 o, qint32 b, qint32 h) override
    {
        rufe(QStringLiteral("Platz %1 %2 %3 %4").arg(l).arg(o).arg(b).arg(h));
    }
    void FensterMaximieren() override { rufe(QStringLiteral("Maximieren")); }
    void MenüsLaden() override { rufe(QStringLiteral("MenüsLaden")); }
    void BuchstabensucheAuswahl(int i) override { rufe(QStringLiteral("Buchstabensuche %1").arg(i)); }
    void FensterZeigen() override { rufe(QStringLiteral("Zeigen")); }
    // The title goes into aufrufe and the body into ballonTexte, so tests can check them apart.
    // Every balloon must use kind 1 and 10000 ms; a mismatch fails the test function at that
    // point.
    void TrayBallon(const QString& t, const QString& text, int art, int ms) override
    {
        rufe(QStringLiteral("Ballon ") + t);
        QCOMPARE(art, 1);
        QCOMPARE(ms, 10000);
        ballonTexte << text;
    }
    void AuswahlAnzeigen() override { rufe(QStringLiteral("AuswahlAnzeigen")); }
    // Checks that Main holds the search-text lock while it presets the search; ersterStart then
    // checks that the lock is released after Main.
    void SucheVoreinstellen() override
    {
        QVERIFY(p.hauptfenster.SuchtextSperre);
        rufe(QStringLiteral("Suche"));
    }
    void InfoAufrollenZeigen() override { rufe(QStringLiteral("Info")); }
    // Confirms that Main passes the tip text from the constants table at the same index it
    // reports, so number and text cannot drift apart.
    void TippZeigen(qint32 n, const QString& text) override
    {
        QCOMPARE(text, p.konstanten.Tipps[n]);
        rufe(QStringLiteral("Tipp %1").arg(n));
    }
    bool FensterSichtbarUndNichtMinimiert() override { return sichtbar; }
    void SuchtextFokus() override { rufe(QStringLiteral("Fokus")); }
    // Acts like a successful unlock by clearing the active flag, so the rest of the start runs as
    // it would after the right password.
    void SperreZeigen() override
    {
        rufe(QStringLiteral("Sperre"));
        p.einstellungen.intEinstellungenSperreAktiv = 0;  // wie nach dem richtigen Kennwort
    }
    void EreignisTimerStarten() override { rufe(QStringLiteral("Ereignistimer")); }

    // Bodies of all tray balloons in call order; the titles are in aufrufe.
    QStringList ballonTexte;

private:
    // The name is recorded before the throw, so a failing call still appears in aufrufe;
    // fehlerInEinerAktionGehtWeiter relies on this to find the position of MenüsLaden.
    void rufe(const QString& name)
    {
        aufrufe << name;
        const auto f = fehler.find(name);
        if (f != fehler.end())
            throw f->second;
    }
    Programm& p;
};

// Legt Einstellungen in die Registrierung des Tests, damit Main sie liest.
template <class F>
void vorher(Programm& p, F&& setzen)
{
    // The changes are applied to the live settings and then saved, so that Main reads them back
    // through its normal settings path. It must run before Main.
    setzen(p.einstellungen);
    EinstellungenSpeichern(p);
}

// Returns an empty array when the file cannot be opened, so checking a missing file gives an empty
// result and no error.
QByteArray LesenAlles(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads log.txt from the test folder, which holds the start log only when log.me was present;
// returns an empty string if there is no log.
QString protokoll(const TestUmgebung& t)
{
    QFile f(t.pfad(QStringLiteral("log.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Advice paragraph that ends every "could not be loaded completely" message; tests join it to the
// specific error text.
const QString Ratschlag = QStringLiteral(
    "Stellen Sie sicher, dass das Programm durch das Setup korrekt installiert wurde.\n"
    "Führen Sie dieses evtl. erneut aus oder installieren Sie die neueste Version dieser Software sowie die "
    "'Mervalo Laufzeitdateien' von der Website.\n\n"
    "Bitte wenden Sie sich an den Software-Autor, falls das Problem weiterhin besteht.");

}  // namespace

// Registers Belegung as a metatype so it can be used as a QTest data column and read with QFETCH.
Q_DECLARE_METATYPE(Belegung)

class tst_Start : public QObject {
    Q_OBJECT

private slots:
    // With no saved settings the start counts as a first start; log.me switches on the log, and
    // the one Ok answers the notice that logging is on.
    void ersterStart()
    {
        TestUmgebung t;
        t.datei(QStringLiteral("log.me"));
        t.ui.antworten = {Antwort::Ok};  // Hinweis auf das eingeschaltete Protokoll
        StartAufzeichner o(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        // Main returns true when the start runs to the end.
        QVERIFY(Main(t.p, o, a));

        // Full first-start order: five probes, DesignAnwenden twice (once early, once after the
        // window is placed), the welcome window ("Info"), tip 2, the welcome balloon, and finally
        // the event timer.
        const QStringList erwartet{
            "Probe1", "Probe2", "Probe3", "Probe4", "Probe5", "DesignAnwenden", "Player 0 128", "PlayerAbfrage",
            "TrayAn", "Zentrieren", "DesignAnwenden", "MenüsLaden", "Buchstabensuche 0", "Zeigen",
            "AuswahlAnzeigen", "Suche", "Info", "Tipp 2", "Ballon Willkommen zum tabulon", "Fokus",
            "Ereignistimer"};
        QCOMPARE(o.aufrufe, erwartet);
        QCOMPARE(o.ballonTexte.value(0), QStringLiteral("Über dieses kleine Startleisten-Symbol können Sie auf wichtige "
                                                        "Funktionen zugreifen. Klicken Sie einfach einmal mit der "
                                                        "rechten Maustaste darauf."));
        QCOMPARE(t.ui.statusMeldungen, QStringList{"Willkommen! Bitte fügen Sie Dateien zum Index hinzu"});
        // The start marker is written as 20 after any start; fensterplatzUndFarben checks the same
        // value for older and newer markers.
        QCOMPARE(t.p.einstellungen.intEinstellungenStart, qint16(20));
        QCOMPARE(t.p.einstellungen.intEinstellungenTippsAktueller, qint16(2));
        QVERIFY(t.p.index.IndexGeladen);  // die fehlende Standarddatei wurde angelegt
        // The newly created index is stamped with the test clock's fixed time.
        QCOMPARE(t.p.index.LetzteSpeicherZeit, t.uhr.jetzt());
        QVERIFY(!t.p.hauptfenster.SuchtextSperre);
        // Farbprofil 1 nach dem ersten Start
        QCOMPARE(quint32(t.p.einstellungen.lngEinstellungenFarbeRahmen), t.p.konstanten.FarbProfile[1].FarbeRahmen);

        // Jede Aktion mit ihrer Zeile, in der Reihenfolge der Schritte.
        QStringList zeilen;
        // Log lines end in CRLF; only the "Main: " step lines are kept, and lines from other
        // routines are dropped.
        for (const QString& z : protokoll(t).split(QStringLiteral("\r\n")))
            if (z.startsWith(QStringLiteral("Main: ")))
                zeilen << z;
        // Each step line ends with the test clock's fixed time, separated by one space.
        const QString zeit = QStringLiteral(" 24.12.2003 10:00:00");
        QStringList erwarteteZeilen;
        for (const char* s : {"Variablen vorbereiten", "Steuerelemente prüfen - Listen",
                              "Steuerelemente prüfen - Bild-Felder", "Steuerelemente prüfen - Tray-Symbole",
                              "Steuerelemente prüfen - Grafische Menüs", "Steuerelemente prüfen - Neue Bild-Felder",
                              "Einstellungen lesen", "Parameter verarbeiten und Index laden",
                              "Audioplayer vorbereiten und einstellen", "System-Symbol einrichten", "Fenster anzeigen",
                              "Fenster anpassen", "Suche einrichten", "Willkommensfenster überprüfen/anzeigen",
                              "Willkommensbotschaft anzeigen", "Tipps-Fenster überprüfen/anzeigen",
                              "Fenster prüfen/freigeben", "Ereignisse prüfen", "Start abgeschlossen"})
            erwarteteZeilen << QStringLiteral("Main: ") + QString::fromUtf8(s) + zeit;
        // The step names must appear once each, in exactly this order, so a reordered or skipped
        // step fails here.
        QCOMPARE(zeilen, erwarteteZeilen);
    }

    // Without log.me no log file is created, and a normal start asks no questions the test did not
    // plan for.
    void ohneSchalterKeinProtokoll()
    {
        TestUmgebung t;
        StartAufzeichner o(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        QVERIFY(Main(t.p, o, a));
        QVERIFY(!QFile::exists(t.pfad(QStringLiteral("log.txt"))));
        QCOMPARE(t.ui.unerwarteteFragen, 0);
    }

    // "%1" in a command line is replaced by the test folder path; the expected name is then
    // resolved against the same folder.
    void befehlszeile_data()
    {
        QTest::addColumn<QString>("befehlszeile");
        QTest::addColumn<QString>("dateiname");  // relativ zum Testordner; "*" = Standarddatei
        QTest::addColumn<bool>("fehler");
        QTest::newRow("ohne Anführungszeichen, mit Leerzeichen") << "%1/mein index.kdx" << "mein index.kdx" << false;
        QTest::newRow("in Anführungszeichen") << "\"%1/mein index.kdx\"" << "mein index.kdx" << false;
        // Trace: the parameter '"<dir>/a.kdx" xy' loses its first and last character, leaving
        // '<dir>/a.kdx" x' as the stored name, quote and "x" included.
        QTest::newRow("Anführungszeichen und weiterer Text") << "\"%1/a.kdx\" xy" << "a.kdx\" x" << false;
        QTest::newRow("zwei Anführungszeichen: Standarddatei") << "\"\"" << "*" << false;
        // A lone quote leaves nothing to cut, so Main reports error 5. The name saved before the
        // start is kept, and that file is still loaded.
        QTest::newRow("ein Anführungszeichen: Fehler, gespeicherter Name bleibt") << "\"" << "alt.kdx" << true;
        // Ein relativer Name gilt vom Arbeitsordner aus, in dem das Programm
        // startet (hier der Testordner, nicht der Datenordner, in dem ein
        // Name ohne Ordner aus den Einstellungen gälte); gemerkt wird der
        // ganze Pfad.
        QTest::newRow("Name ohne Ordner: ganz gemerkt") << "mein.kdx" << "mein.kdx" << false;
        // The '..' part is resolved against the working folder and removed before the path is
        // stored.
        QTest::newRow("relativer Ordner mit ..: ganz und sauber gemerkt") << "\"Index/../mein index.kdx\""
                                                                          << "mein index.kdx" << false;
    }
    void befehlszeile()
    {
        QFETCH(QString, befehlszeile);
        QFETCH(QString, dateiname);
        QFETCH(bool, fehler);
        TestUmgebung t;
        // A separate data folder makes sure that relative names on the command line resolve
        // against the working folder and not against the data folder.
        t.p.datenOrdner = t.pfad(QStringLiteral("daten"));
        vorher(t.p, [&](EinstellungenZustand& e) {
            e.intEinstellungenStart = 20;
            e.strEinstellungenDateiname = t.pfad(QStringLiteral("alt.kdx"));
        });
        // Rows without "%1" are passed through unchanged, such as the quote-only rows and the
        // relative names.
        t.p.anwendung.parameter = befehlszeile.contains(QLatin1String("%1")) ? befehlszeile.arg(t.ordner.path())
                                                                              : befehlszeile;
        StartAufzeichner o(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        {
            // Main resolves relative names against the process working folder, so this switches it
            // to the test folder; the scope guard restores it even when QVERIFY returns early.
            const QString arbeitsordner = QDir::currentPath();
            QDir::setCurrent(t.ordner.path());
            const auto zurück = qScopeGuard([&] { QDir::setCurrent(arbeitsordner); });
            QVERIFY(Main(t.p, o, a));
        }
        // "*" stands for the default file tabulon.kdx in the program's write folder.
        const QString erwartet = dateiname == QLatin1String("*") ? t.p.schreibOrdner() + QStringLiteral("/tabulon.kdx")
                                                                  : t.pfad(dateiname);
        // Only the row with text after the quoted path keeps a quote in the name; that name is
        // checked as a literal path.
        if (dateiname.contains(QLatin1Char('"')))  // der Rest hinter dem Pfad bleibt im Namen
            QCOMPARE(t.p.einstellungen.strEinstellungenDateiname, t.ordner.path() + QStringLiteral("/a.kdx\" x"));
        else
            QCOMPARE(t.p.einstellungen.strEinstellungenDateiname, erwartet);
        // In the error row the first message must be the critical load failure with error 5 and
        // the advice.
        if (fehler) {
            QCOMPARE(t.ui.meldungsTexte().value(0),
                     QStringLiteral("Das Programm konnte nicht vollständig geladen werden.\nUngültiger Prozeduraufruf "
                                    "oder ungültiges Argument (Fehler 5).\n\n")
                         + Ratschlag);
            QCOMPARE(t.ui.meldungen[0].symbol, MeldungsSymbol::Kritisch);
            QVERIFY(QFile::exists(t.pfad(QStringLiteral("alt.kdx"))));  // geladen wurde trotzdem
        } else if (!dateiname.contains(QLatin1Char('"'))) {
            QVERIFY(t.p.index.IndexGeladen);
            QVERIFY(QFile::exists(erwartet));
        }
        // Every row, the error row included, must reach the last start action.
        QVERIFY(o.aufrufe.contains(QStringLiteral("Ereignistimer")));
    }

    // Die Standard-Indexdatei entsteht im Datenordner des Benutzers, auch wenn
    // der Programmordner beschreibbar ist; eine Indexdatei, die die
    // Einstellungen schon nennen, bleibt, wo sie ist.
    // Hält ein anderes laufendes Programm die Indexdatei, endet der Start vor
    // dem Laden: nichts wird angelegt, gelesen oder gezeigt.
    void indexInAnderemProgramm_data()
    {
        // Outcome returned by the index occupancy check. In this data, Eigen and Fehler let the
        // start go on; the two "other program" outcomes stop it.
        QTest::addColumn<Belegung>("belegung");
        QTest::addColumn<bool>("weiter");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("frei") << Belegung::Eigen << true << QString();
        QTest::newRow("keine Sperre möglich: trotzdem laden") << Belegung::Fehler << true << QString();
        QTest::newRow("anderes Programm nach vorn geholt: still enden")
            << Belegung::AnderesVorgeholt << false << QString();
        QTest::newRow("anderes Programm antwortet nicht")
            << Belegung::AnderesStumm << false
            << QStringLiteral("Die Indexdatei '%1' ist bereits in einem anderen Fenster des Programms geöffnet, das "
                              "nicht antwortet.\n\nSie wird hier nicht geöffnet, damit keine Änderungen verloren "
                              "gehen.");
    }
    void indexInAnderemProgramm()
    {
        QFETCH(Belegung, belegung);
        QFETCH(bool, weiter);
        QFETCH(QString, meldung);
        TestUmgebung t;
        t.p.datenOrdner = t.pfad(QStringLiteral("share/tabulon"));
        const QString index = t.p.datenOrdner + QStringLiteral("/tabulon.kdx");
        if (!meldung.isEmpty())
            t.ui.antworten = {Antwort::Ok};
        StartAufzeichner o(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        QStringList gefragt;
        // Replaces the occupancy hook so each request is recorded, with " prüfen" added for
        // check-only calls. The outcome from the row is then judged by IndexBelegungAuswerten,
        // with true marking the program start.
        a.IndexDateiBelegen = [&](const QString& pfad, bool nurPrüfen) {
            gefragt << pfad + (nurPrüfen ? QStringLiteral(" prüfen") : QString());
            return IndexBelegungAuswerten(t.p, belegung, pfad, true);
        };
        // Main's result follows the row: true when loading may go on, false when another instance
        // holds the file.
        QCOMPARE(Main(t.p, o, a), weiter);
        // The first request is always for the default index in the data folder, because no
        // settings name a file.
        QCOMPARE(gefragt.value(0), index);
        QCOMPARE(t.p.index.IndexGeladen, weiter);
        // When the start stops, the index file is not created and the window is not shown.
        QCOMPARE(QFile::exists(index), weiter);
        QCOMPARE(o.aufrufe.contains(QStringLiteral("Zeigen")), weiter);
        QCOMPARE(t.ui.meldungsTexte(), meldung.isEmpty() ? QStringList() : QStringList{meldung.arg(index)});
    }

    // Beim Wechsel im laufenden Programm sagt eine Meldung, wohin die Datei ging.
    void indexWechselZuAnderemProgramm()
    {
        TestUmgebung t;
        t.ui.antworten = {Antwort::Ok};
        // The same "brought to front" outcome that ends the start silently returns false here too,
        // but with false for the start flag a message names the file.
        QVERIFY(!IndexBelegungAuswerten(t.p, Belegung::AnderesVorgeholt, QStringLiteral("/x/a.kdx"), false));
        QCOMPARE(t.ui.meldungsTexte(), QStringList{QStringLiteral(
                                           "Die Indexdatei '/x/a.kdx' ist bereits in einem anderen Fenster des "
                                           "Programms geöffnet. Dieses wurde in den Vordergrund geholt.")});
    }

    // Ein Name ohne ganzen Pfad in den Einstellungen gilt im Datenordner, wo
    // auch die Standarddatei liegt, nie im Arbeitsordner des Programms; danach
    // nennen die Einstellungen den ganzen Pfad. "@" steht für den
    // Programmordner, "#" für den Datenordner.
    void standardIndexImDatenordner_data()
    {
        // Setting to save before the start; empty means nothing is saved, so Main chooses the
        // default file.
        QTest::addColumn<QString>("benannt");  // in den Einstellungen; leer = keine
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("keine genannt: im Datenordner") << QString() << "#/tabulon.kdx";
        QTest::newRow("genannte im Programmordner bleibt") << "@/tabulon.kdx" << "@/tabulon.kdx";
        QTest::newRow("genannt ohne Ordner: im Datenordner") << "eigen.kdx" << "#/eigen.kdx";
        QTest::newRow("genannt mit relativem Ordner: vom Datenordner aus") << "Index/../eigen.kdx" << "#/eigen.kdx";
    }
    void standardIndexImDatenordner()
    {
        QFETCH(QString, benannt);
        QFETCH(QString, erwartet);
        TestUmgebung t;
        t.p.datenOrdner = t.pfad(QStringLiteral("share/tabulon"));
        // Turns "@" into the test folder and "#" into the data folder, in both the stored and the
        // expected names.
        const auto ersetzen = [&](QString text) {
            return text.replace(QLatin1Char('@'), t.ordner.path()).replace(QLatin1Char('#'), t.p.datenOrdner);
        };
        erwartet = ersetzen(erwartet);
        if (!benannt.isEmpty())
            vorher(t.p, [&](EinstellungenZustand& e) { e.strEinstellungenDateiname = ersetzen(benannt); });
        StartAufzeichner o(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        // Main runs with the process in a different working folder; after the start the test
        // expects that folder to have no contents, so a relative name did not create a file there.
        const ArbeitsordnerAnderswo arbeitsordner;
        QVERIFY(Main(t.p, o, a));

        QCOMPARE(t.p.einstellungen.strEinstellungenDateiname, erwartet);
        QVERIFY(t.p.index.IndexGeladen);
        QVERIFY(QFile::exists(erwartet));
        // tabulon.kdx in the test folder exists only in the row that names it there; a default
        // file must not be created beside the program.
        QCOMPARE(QFile::exists(t.pfad(QStringLiteral("tabulon.kdx"))), benannt.startsWith(u'@'));
        QCOMPARE(arbeitsordner.inhalt(), QStringList());
        // When the index lies in the data folder, Main must have created that folder with
        // owner-only rights (0700).
        if (erwartet.startsWith(t.p.datenOrdner)) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(t.p.datenOrdner).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, 0700u);
        }
    }

    // The rows show the rule: an absolute XDG_DATA_HOME gets "tabulon" added, without doubling the
    // trailing slash; an empty or relative one falls back to <home>/.local/share/tabulon.
    void benutzerDatenOrdner_data()
    {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("XDG_DATA_HOME gesetzt") << "/daten/anna/" << "/daten/anna/tabulon";
        QTest::newRow("XDG_DATA_HOME leer") << "" << "/home/anna/.local/share/tabulon";
        QTest::newRow("XDG_DATA_HOME relativ zählt nicht") << "daten" << "/home/anna/.local/share/tabulon";
    }
    void benutzerDatenOrdner()
    {
        QFETCH(QString, xdg);
        QFETCH(QString, erwartet);
        QCOMPARE(BenutzerDatenOrdner(xdg, QStringLiteral("/home/anna")), erwartet);
    }

    // Row results: marker 20 with a stored width restores the saved position. Width 0 or marker 21
    // centers the window and keeps the colors. Marker 13 centers it and resets the colors, which
    // applies the design a second time.
    void fensterplatzUndFarben_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("breite");
        QTest::addColumn<QString>("platz");
        QTest::addColumn<bool>("farbenZurück");
        QTest::newRow("gleiche Version mit Platz") << 20 << 9000 << "Platz 100 200 9000 7000" << false;
        QTest::newRow("gleiche Version ohne Breite") << 20 << 0 << "Zentrieren" << false;
        QTest::newRow("nur Nebenversion anders") << 21 << 9000 << "Zentrieren" << false;
        QTest::newRow("neue Hauptversion") << 13 << 9000 << "Zentrieren" << true;
    }
    void fensterplatzUndFarben()
    {
        QFETCH(int, start);
        QFETCH(int, breite);
        QFETCH(QString, platz);
        QFETCH(bool, farbenZurück);
        TestUmgebung t;
        vorher(t.p, [&](EinstellungenZustand& e) {
            e.intEinstellungenStart = qint16(start);
            e.lngEinstellungenFensterLeft = 100;
            e.lngEinstellungenFensterTop = 200;
            e.lngEinstellungenFensterWidth = breite;
            e.lngEinstellungenFensterHeight = 7000;
            e.lngEinstellungenFarbeRahmen = 0x123456;
            e.intEinstellungenTippsAktueller = 0;
        });
        StartAufzeichner o(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        QVERIFY(Main(t.p, o, a));
        QVERIFY(o.aufrufe.contains(platz));
        // Two DesignAnwenden calls show that the color profile was reset and applied again.
        QCOMPARE(o.aufrufe.count(QStringLiteral("DesignAnwenden")), farbenZurück ? 2 : 1);
        // The stored frame color survives unless the colors were reset.
        QCOMPARE(t.p.einstellungen.lngEinstellungenFarbeRahmen == 0x123456, !farbenZurück);
        // A saved marker means this is not a first start, so no welcome window and no first tip
        // appear.
        QVERIFY(!o.aufrufe.contains(QStringLiteral("Info")));  // kein erster Start
        QVERIFY(!o.aufrufe.contains(QStringLiteral("Tipp 1")));
        QCOMPARE(t.p.einstellungen.intEinstellungenStart, qint16(20));
    }

    // Volumes from 0 to 255 are kept; anything outside that range is replaced by 128 and saved
    // that way.
    void lautstaerke_data()
    {
        QTest::addColumn<int>("vorher");
        QTest::addColumn<int>("nachher");
        QTest::newRow("255 bleibt") << 255 << 255;
        QTest::newRow("0 bleibt") << 0 << 0;
        QTest::newRow("256 wird 128") << 256 << 128;
        QTest::newRow("-1 wird 128") << -1 << 128;
    }
    void lautstaerke()
    {
        QFETCH(int, vorher);
        QFETCH(int, nachher);
        // The data column named vorher hides the helper function, so the helper has to be called
        // through the global scope.
        TestUmgebung t;
        ::vorher(t.p, [&](EinstellungenZustand& e) { e.intEinstellungenWinampLautstärke = qint16(vorher); });
        StartAufzeichner o(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        QVERIFY(Main(t.p, o, a));
        QCOMPARE(t.p.einstellungen.intEinstellungenWinampLautstärke, qint16(nachher));
        QVERIFY(o.aufrufe.contains(QStringLiteral("Player 0 %1").arg(nachher)));
    }

    // Starting in the tray with maximize set: the window is still maximized, but it is not shown
    // or focused, and the balloon says "welcome back" instead of giving the first-start hint.
    void startImTray()
    {
        TestUmgebung t;
        vorher(t.p, [](EinstellungenZustand& e) {
            e.intEinstellungenStart = 20;
            e.intEinstellungenStartInTray = 1;
            e.intEinstellungenFensterMax = 1;
            e.intEinstellungenTippsAktueller = 0;
        });
        StartAufzeichner o(t.p);
        o.sichtbar = false;
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        QVERIFY(Main(t.p, o, a));
        QVERIFY(o.aufrufe.contains(QStringLiteral("Maximieren")));
        QVERIFY(!o.aufrufe.contains(QStringLiteral("Zeigen")));
        QVERIFY(!o.aufrufe.contains(QStringLiteral("Fokus")));
        QCOMPARE(o.aufrufe.filter(QStringLiteral("Ballon")), QStringList{"Ballon Willkommen zurück zum tabulon"});
        QCOMPARE(o.ballonTexte, QStringList{"Über dieses kleine Startleisten-Symbol gelangen Sie zurück zum Programm."});
    }

    // The tip shown is the stored number plus one, and the new number is saved. After 26 it wraps
    // to tip 1; 0 turns tips off.
    void tipps_data()
    {
        QTest::addColumn<int>("aktuell");
        QTest::addColumn<QString>("tipp");
        QTest::addColumn<int>("danach");
        QTest::newRow("letzter Tipp: wieder der erste") << 26 << "Tipp 1" << 1;
        QTest::newRow("mitten drin") << 7 << "Tipp 8" << 8;
        QTest::newRow("0: kein Tipp") << 0 << "" << 0;
        // Eine Nummer, die kein Tipp-Fenster schrieb, gilt als der Standard 1:
        // eine negative hielt sonst den Start mit einer Fehlermeldung auf.
        QTest::newRow("über dem letzten: der Standard") << 40 << "Tipp 2" << 2;
        // Out-of-range numbers, above 26 or negative, are treated as 1, so tip 2 is shown and 2 is
        // stored.
        QTest::newRow("negativ: der Standard") << -3 << "Tipp 2" << 2;
    }
    void tipps()
    {
        QFETCH(int, aktuell);
        QFETCH(QString, tipp);
        QFETCH(int, danach);
        TestUmgebung t;
        vorher(t.p, [&](EinstellungenZustand& e) {
            e.intEinstellungenStart = 20;
            e.intEinstellungenTippsAktueller = qint16(aktuell);
        });
        StartAufzeichner o(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        QVERIFY(Main(t.p, o, a));
        // filter matches "Tipp" as a substring, so at most the one shown tip may appear.
        QCOMPARE(o.aufrufe.filter(QStringLiteral("Tipp")), tipp.isEmpty() ? QStringList() : QStringList{tipp});
        QCOMPARE(t.p.einstellungen.intEinstellungenTippsAktueller, qint16(danach));
        // Neither a normal non-tray start nor the tips trigger a tray balloon.
        QVERIFY(o.aufrufe.filter(QStringLiteral("Ballon")).isEmpty());
    }

    // The lock screen appears only when a password is set and the lock is active; an active flag
    // without a password does not lock.
    void sperreBeimStart_data()
    {
        QTest::addColumn<QString>("kennwort");
        QTest::addColumn<int>("aktiv");
        QTest::addColumn<bool>("gesperrt");
        QTest::newRow("Kennwort und gesperrt") << "geheim" << 1 << true;
        QTest::newRow("Kennwort, nicht gesperrt") << "geheim" << 0 << false;
        QTest::newRow("ohne Kennwort, gesperrt") << "" << 1 << false;
    }
    void sperreBeimStart()
    {
        QFETCH(QString, kennwort);
        QFETCH(int, aktiv);
        QFETCH(bool, gesperrt);
        TestUmgebung t;
        vorher(t.p, [&](EinstellungenZustand& e) {
            e.intEinstellungenStart = 20;
            e.intEinstellungenTippsAktueller = 0;
            // In the last row the password is set to the empty string, which counts as having no
            // password.
            SperrePasswortSetzen(e, kennwort);
            e.intEinstellungenSperreAktiv = qint16(aktiv);
        });
        StartAufzeichner o(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        QVERIFY(Main(t.p, o, a));
        QCOMPARE(o.aufrufe.count(QStringLiteral("Sperre")), gesperrt ? 1 : 0);
        if (gesperrt) {
            // Die Sperre kommt vor dem Tray-Symbol und dem Fenster.
            const auto sperre = o.aufrufe.indexOf(QStringLiteral("Sperre"));
            QVERIFY(sperre < o.aufrufe.indexOf(QStringLiteral("TrayAn")));
            QVERIFY(sperre < o.aufrufe.indexOf(QStringLiteral("Zeigen")));
        }
    }

    // Einstellungen, größer als das Lesen annimmt (hier ist die Grenze 1 MB),
    // liest der Start nicht: ein Fenster sagt es, einmal, mit der Datei und dem
    // Namen, unter dem sie aufbewahrt wird. Es gelten die Standardwerte, auch
    // ohne die Sperre, deren Kennwort sich nicht prüfen ließe (sonst käme der
    // Benutzer nie mehr hinein). Bis zum Speichern beim Beenden bleibt die
    // Datei, wie sie ist, dann liegt sie ganz unter dem genannten Namen.
    void zuGrosseEinstellungenBeimStart_data()
    {
        QTest::addColumn<bool>("kopieDa"); // ".defekt" ist schon vergeben
        QTest::newRow("erste Kopie") << false;
        QTest::newRow("eine frühere Kopie liegt schon da") << true;
    }
    void zuGrosseEinstellungenBeimStart()
    {
        QFETCH(bool, kopieDa);
        // The size limit is a global value; it is lowered to 1 MB here and the scope guard puts
        // the old value back, even if the test fails.
        const qint64 grenze = registryHöchstgröße;
        registryHöchstgröße = 1024 * 1024;
        const auto zurück = qScopeGuard([&] { registryHöchstgröße = grenze; });
        TestUmgebung t;
        t.datei(QStringLiteral("log.me"));
        t.ui.antworten = {Antwort::Ok};  // Hinweis auf das eingeschaltete Protokoll
        const QString hkcu = t.pfad(QStringLiteral("konfig/hkcu.reg"));
        // A REGEDIT4 file with Start = 20 (dword 0x14), an active lock and a password hash.
        // Without the size limit, this content would lock the start.
        QByteArray inhalt = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Start\"=dword:00000014\n"
                            "\"SperreAktiv\"=dword:00000001\n\"Sperre\"=\""
            + KennwortHashBilden(QStringLiteral("geheim"), 1000).toUtf8() + "\"\n";
        // Pads with comment lines of about 1 KB until the size is strictly above the limit,
        // because a file at exactly the limit passes.
        while (inhalt.size() <= registryHöchstgröße)
            inhalt += "; " + QByteArray(1000, 'x') + "\n";
        t.datei(QStringLiteral("konfig/hkcu.reg"), inhalt);
        // When ".defekt" is already taken, the expected name for the kept copy becomes
        // ".defekt.2".
        if (kopieDa)
            t.datei(QStringLiteral("konfig/hkcu.reg.defekt"), "alt");
        const QString kopie = hkcu + (kopieDa ? QStringLiteral(".defekt.2") : QStringLiteral(".defekt"));
        // Binds HKEY_CURRENT_USER to the oversized file, so Main's settings read hits the size
        // check.
        t.p.einstellungen.registry.anDatei(HKEY_CURRENT_USER, hkcu, false);

        StartAufzeichner o(t.p);
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        QVERIFY(Main(t.p, o, a));
        const QString meldung
            = QStringLiteral("Die Einstellungen wurden nicht gelesen: Die Datei '%1' ist größer als 1 MB. Es gelten "
                             "die Standardwerte; auch eine Sperre mit Kennwort gilt in dieser Sitzung nicht.\n\nDie "
                             "Datei bleibt, wie sie ist, bis die Einstellungen das nächste Mal gespeichert werden "
                             "(spätestens beim Beenden). Dann wird sie unverändert als '%2' aufbewahrt.")
                  .arg(hkcu, kopie);
        // The warning must appear exactly once and name both the file and the future copy.
        QCOMPARE(t.ui.meldungsTexte().count(meldung), 1);
        QCOMPARE(t.ui.meldungen.at(t.ui.meldungsTexte().indexOf(meldung)).symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(o.aufrufe.count(QStringLiteral("Sperre")), 0);
        // Defaults apply, so the stored password is empty and the lock check has nothing to test.
        QVERIFY(t.p.einstellungen.strEinstellungenSperre.isEmpty());
        QVERIFY(protokoll(t).contains(QStringLiteral("EinstellungenLesen: Fehler - Die Registrierungsdatei '%1' ist "
                                                     "größer als 1 MB und wird nicht gelesen; es gelten die "
                                                     "Standardwerte.")
                                          .arg(hkcu)));
        // The start leaves the oversized file byte for byte as it was and does not make the copy
        // yet.
        QCOMPARE(LesenAlles(hkcu), inhalt);
        QVERIFY(!QFile::exists(kopie));

        // Das Speichern beim Beenden: die Datei ganz unter dem genannten
        // Namen, an ihrer Stelle die Standardwerte; kein zweites Fenster.
        const qsizetype fenster = t.ui.meldungen.size();
        // The first save moves the whole old file to the copy name and writes defaults in its
        // place; the new file is well under the limit.
        EinstellungenSpeichern(t.p);
        QCOMPARE(LesenAlles(kopie), inhalt);
        const QByteArray neu = LesenAlles(hkcu);
        QVERIFY(neu.startsWith("REGEDIT4\n"));
        QVERIFY(neu.size() < registryHöchstgröße);
        QCOMPARE(t.ui.meldungen.size(), fenster);
        // An older ".defekt" file is not overwritten.
        if (kopieDa)
            QCOMPARE(LesenAlles(hkcu + QStringLiteral(".defekt")), QByteArray("alt"));
    }

    void komponenteFehlt()
    {
        TestUmgebung t;
        t.datei(QStringLiteral("log.me"));
        t.ui.antworten = {Antwort::Ok};
        StartAufzeichner o(t.p);
        // StartFehler takes the description first, then the number. The failing third probe ends
        // the start right after it is checked.
        o.fehler[QStringLiteral("Probe3")] = StartFehler{QStringLiteral("Kein Infobereich"), 429};
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        // A failed component check makes Main return false before any settings are read.
        QVERIFY(!Main(t.p, o, a));
        QCOMPARE(o.aufrufe, (QStringList{"Probe1", "Probe2", "Probe3"}));
        QCOMPARE(t.ui.meldungsTexte().last(), QStringLiteral("Das Programm konnte nicht vollständig geladen werden.\n"
                                                             "Eine Komponente fehlt oder ist beschädigt.\n\n")
                                                  + Ratschlag);
        const QString log = protokoll(t);
        QVERIFY(log.contains(QStringLiteral("Main: Komponenten-Fehler - Kein Infobereich (429) 24.12.2003 10:00:00")));
        // The log has the component error, but no later step line such as reading the settings.
        QVERIFY(!log.contains(QStringLiteral("Einstellungen lesen")));
    }

    // One Ok answers the log notice and the second answers the error message for the failing
    // action.
    void fehlerInEinerAktionGehtWeiter()
    {
        TestUmgebung t;
        t.datei(QStringLiteral("log.me"));
        t.ui.antworten = {Antwort::Ok, Antwort::Ok};
        vorher(t.p, [](EinstellungenZustand& e) {
            e.intEinstellungenStart = 20;
            e.intEinstellungenTippsAktueller = 0;
        });
        StartAufzeichner o(t.p);
        o.fehler[QStringLiteral("MenüsLaden")] = StartFehler{QStringLiteral("Menü kaputt"), 91};
        IndexDateiAnbindung a(t.p.indexOptionen, t.p.ereignisse);
        QVERIFY(Main(t.p, o, a));
        // An error thrown by an action is reported with its text and number, plus the advice, but
        // it does not end the start.
        QCOMPARE(t.ui.meldungsTexte().last(), QStringLiteral("Das Programm konnte nicht vollständig geladen werden.\n"
                                                             "Menü kaputt (Fehler 91).\n\n")
                                                  + Ratschlag);
        QVERIFY(protokoll(t).contains(QStringLiteral("Main: Fehler - Menü kaputt (91) 24.12.2003 10:00:00")));
        // die nächste Aktion desselben Schritts und alle folgenden laufen
        const auto menü = o.aufrufe.indexOf(QStringLiteral("MenüsLaden"));
        // The action right after the failing one in the same step still runs, and the start still
        // reaches the event timer.
        QCOMPARE(o.aufrufe.value(menü + 1), QStringLiteral("Buchstabensuche 0"));
        QVERIFY(o.aufrufe.contains(QStringLiteral("Ereignistimer")));
    }
};

// Runs the tests under a QCoreApplication, so no GUI application is created.
QTEST_GUILESS_MAIN(tst_Start)
#include "tst_Start.moc"
