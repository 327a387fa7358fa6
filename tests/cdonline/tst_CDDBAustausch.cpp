// Abfrage, Lesen und Einsenden gegen einen kleinen CDDB-Server auf 127.0.0.1,
// den der Test selbst startet; nie gegen einen echten Server.
#include "support/CddbStandIn.h"
#include "support/CdUmgebung.h"

#include <QProcess>
#include <QTcpServer>
#include <QtTest>

#include <cstdio>

namespace {

const QString Id = QStringLiteral("04015202");

CddbStandIn::Eintrag Eintrag(const QString& kategorie, const QString& id, const QString& interpret,
                             const QStringList& titel)
{
    CddbStandIn::Eintrag e;
    e.kategorie = kategorie;
    e.discId = id;
    e.titel = interpret + QStringLiteral(" / Album");
    // Lines end in a bare "\n" here, while the submitted xmcd in einsenden ends lines in "\r\n";
    // the read tests show that bare newlines are accepted.
    e.xmcd = QStringLiteral("# xmcd\n#\nDISCID=") + id + QStringLiteral("\nDTITLE=") + e.titel
        + QStringLiteral("\nDYEAR=1999\n");
    for (qsizetype i = 0; i < titel.size(); ++i)
        e.xmcd += QStringLiteral("TTITLE") + QString::number(i) + QLatin1Char('=') + titel[i] + QLatin1Char('\n');
    // eindeutigerTreffer expects the "ID3G: 18" written here to arrive as ID3Genre 18.
    e.xmcd += QStringLiteral("EXTD=ID3G: 18\nPLAYORDER=\n");
    return e;
}

// Ein Feld aus /proc/self/status in kB ("VmRSS:", "VmHWM:").
qint64 SpeicherKb(const QByteArray& feld)
{
    // Works only where /proc exists. If the file cannot be opened or the field is missing, the
    // result is -1, and grosseAntwortOhneLaenge rejects that through its basisKb > 0 check.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : status.readAll().split('\n'))
        if (zeile.startsWith(feld))
            return zeile.mid(feld.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Das Kind des Speichertests: ein Abruf mit den Grenzen der CD-Abfrage, dann
// Fehlernummer, Speicher davor und Spitze des Speichers auf die Ausgabe.
int AbrufAlsKind(int argc, char** argv)
{
    // argv[2] is the URL that grosseAntwortOhneLaenge passes after "--abruf". main dispatches here
    // before any test object exists, so this process does nothing but this one fetch.
    QCoreApplication app(argc, argv);
    HttpAnfrage anfrage;
    anfrage.url = QUrl(QString::fromLocal8Bit(argv[2]));
    anfrage.agent = QStringLiteral("tabulon");
    // Resident size is taken after the application object is built and right before the fetch, so
    // the peak minus this base is roughly what the fetch itself added.
    const qint64 basis = SpeicherKb("VmRSS:");
    // The limits come from a fresh CDZustand, which are the same defaults the parent uses to
    // compute its bound.
    const HttpAntwort antwort = HttpAbrufen(anfrage, CDZustand().grenzen);
    // The single line "fehler basis spitze" is parsed by the parent, which expects exactly three
    // space-separated fields.
    std::printf("%d %lld %lld\n", antwort.fehler, basis, SpeicherKb("VmHWM:"));
    // The exit code is always 0, so any other code seen by the parent means the child did not get
    // this far.
    return 0;
}

// The tests expect an error dialog to read Fehlerkopf + CDDBMeldung + Fehlerschluss. Plain
// messages such as "not found" or "cancelled" arrive without this frame.
const QString Fehlerkopf = QStringLiteral("Beim Kommunizieren mit der Internet-Datenbank ist ein Fehler aufgetreten.\n");
const QString Fehlerschluss = QStringLiteral(
    "\n\nBitte prüfen Sie, ob eine Internetverbindung besteht und diese ordnungsgemäß eingerichtet wurde.");

} // namespace

class tst_CDDBAustausch : public QObject {
    Q_OBJECT

    void Verbinden(CdUmgebung& c, CddbStandIn& s)
    {
        c.u.p.einstellungen.strEinstellungenCDDBServer = s.server();
    }

private slots:
    // Runs once before all test slots, so none of them sees a proxy variable.
    void initTestCase()
    {
        // Ein Proxy des Entwicklers darf die Anfragen an 127.0.0.1 nicht umleiten.
        for (const char* name : { "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY" })
            qunsetenv(name);
    }

    // Die Abfrage, wie der Server sie sieht, und der gelesene Eintrag.
    void eindeutigerTreffer()
    {
        CdUmgebung c;
        CddbStandIn s;
        Verbinden(c, s);
        s.einträge << Eintrag(QStringLiteral("rock"), Id, QStringLiteral("Die Ärzte"), { "Eins", "Zwei" });
        // A single exact match needs no choice, so this start sends one query and then one read.
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .abfragen = true }));
        QVERIFY(c.u.ui.meldungen.isEmpty());
        QCOMPARE(c.u.p.cd.CDDBFehler, 0);
        // Exactly two requests: the query, then the read.
        QCOMPARE(s.anfragen.size(), 2);
        QCOMPARE(s.anfragen[0].methode, QByteArray("GET"));
        // The query target carries the disc's query string with '+' separators, the same one
        // tst_Ccd expects for its two-track example.
        QVERIFY(s.anfragen[0].ziel.startsWith(QStringLiteral("/~cddb/cddb.cgi/?cmd=cddb+query+04015202+2+150+15000+340&hello=")));
        // The hello field is a fixed user and host, then the application title, then "major.minor"
        // from the application version.
        QCOMPARE(s.anfragen[0].felder[QStringLiteral("hello")],
                 QStringLiteral("jo.doe example.org ") + c.u.p.anwendung.titel + QLatin1Char(' ')
                     + QString::number(c.u.p.anwendung.major) + QLatin1Char('.') + QString::number(c.u.p.anwendung.minor));
        // Protocol level 6 is also what titelAusserhalbWindows1252 relies on to get titles through
        // in full.
        QCOMPARE(s.anfragen[0].felder[QStringLiteral("proto")], QStringLiteral("6"));
        QCOMPARE(s.anfragen[0].kopf["user-agent"], c.u.p.anwendung.titel.toUtf8());
        // The read uses the category and ID from the "200" line of the query answer.
        QCOMPARE(s.anfragen[1].felder[QStringLiteral("cmd")], QStringLiteral("cddb read rock 04015202"));
        const CDDatensatz& cd = c.cd();
        QCOMPARE(cd.Interpret, QStringLiteral("Die Ärzte"));
        // Titel is counted from 1, so "Zwei", written as TTITLE1, lands in Titel[2].
        QCOMPARE(cd.Titel[2], QStringLiteral("Zwei"));
        QCOMPARE(cd.Kategorie, QStringLiteral("rock"));
        QCOMPARE(cd.ID3Genre, qint16(18));
        // Track 2 starts at 15000 frames (200 s) and the lead-out is at 340 s, so track 2 lasts
        // 340 - 200 = 140 s.
        QCOMPARE(cd.Dauer[2], 140);
        // Das Austauschprotokoll in seiner Reihenfolge.
        const QStringList log = cd.Protokoll.split(QStringLiteral("\r\n"));
        const qsizetype anfang = log.indexOf(QStringLiteral("CDDBAbfragen..."));
        QVERIFY(anfang > 0);
        QCOMPARE(log[anfang + 1], QStringLiteral("Sende:"));
        QVERIFY(log[anfang + 2].startsWith(QStringLiteral("http://") + s.server() + QStringLiteral("/~cddb/cddb.cgi/?cmd=cddb+query+")));
        QCOMPARE(log[anfang + 3], QStringLiteral("Resultat:"));
        QVERIFY(log[anfang + 4].startsWith(QStringLiteral("200 rock 04015202 Die Ärzte / Album")));
        // The protocol ends with the closing entry of CDDBStart, so no error entry follows the
        // read.
        QVERIFY(cd.Protokoll.endsWith(QStringLiteral("CDDBStart: Beendet\r\n")));
    }

    // Ein Titel außerhalb von Windows-1252 kommt auf Stufe 6 ganz an.
    void titelAusserhalbWindows1252()
    {
        CdUmgebung c;
        CddbStandIn s;
        Verbinden(c, s);
        // Greek and Japanese text cannot be encoded in Windows-1252, so these titles survive only
        // if the exchange stays in full Unicode end to end.
        s.einträge << Eintrag(QStringLiteral("misc"), Id, QStringLiteral("Ωμέγα"), { "日本語", "Zwei" });
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .abfragen = true }));
        QCOMPARE(c.cd().Interpret, QStringLiteral("Ωμέγα"));
        QCOMPARE(c.cd().Titel[1], QStringLiteral("日本語"));
    }

    // Kein Treffer, mehrere Treffer mit Wahl, Abbrechen der Wahl, Eintrag fehlt beim Lesen.
    void treffer_data()
    {
        // wahl is the 1-based index that CDWählen returns, and 0 cancels the choice. gelesen is
        // the expected read command, empty when no read is sent. titel1 is the expected Titel[1].
        QTest::addColumn<int>("art");  // 0 keiner, 1 zwei genaue, 2 ungenaue
        QTest::addColumn<int>("wahl");
        QTest::addColumn<bool>("vorDemLesenLeeren");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("gelesen");
        QTest::addColumn<QString>("titel1");
        // With no entries the server answers 202. Nothing is read, so Titel[1] keeps the
        // placeholder "track01.cda".
        QTest::newRow("202 kein Treffer") << 0 << 0 << false
            << QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gefunden werden (202).") << QString()
            << QStringLiteral("track01.cda");
        // Two exact matches: a choice of 2 picks jazz, the second entry listed.
        QTest::newRow("210 zweiter gewählt") << 1 << 2 << false << QString()
                                             << QStringLiteral("cddb read jazz 04015202") << QStringLiteral("Jazz eins");
        // Cancelling the inexact choice sends no read and shows no message.
        QTest::newRow("211 ungenau, abgebrochen") << 2 << 0 << false << QString() << QString() << QStringLiteral("track01.cda");
        // An inexact match is read under the entry's own ID, not under the disc's ID.
        QTest::newRow("211 ungenau, gewählt") << 2 << 1 << false << QString() << QStringLiteral("cddb read blues 0badcafe")
                                              << QStringLiteral("Blues eins");
        // The store is emptied inside the choice callback, so the query finds the entry but the
        // read that follows gets 401.
        QTest::newRow("401 beim Lesen") << 1 << 1 << true
            << QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gefunden werden (401).")
            << QStringLiteral("cddb read rock 04015202") << QStringLiteral("track01.cda");
    }
    void treffer()
    {
        QFETCH(int, art);
        QFETCH(int, wahl);
        QFETCH(bool, vorDemLesenLeeren);
        QFETCH(QString, meldung);
        QFETCH(QString, gelesen);
        QFETCH(QString, titel1);
        CdUmgebung c;
        CddbStandIn s;
        Verbinden(c, s);
        if (art == 1) {
            s.einträge << Eintrag(QStringLiteral("rock"), Id, QStringLiteral("Rock"), { "Rock eins", "b" })
                       << Eintrag(QStringLiteral("jazz"), Id, QStringLiteral("Jazz"), { "Jazz eins", "b" });
        } else if (art == 2) {
            CddbStandIn::Eintrag e = Eintrag(QStringLiteral("blues"), QStringLiteral("0badcafe"), QStringLiteral("Blues"), { "Blues eins", "b" });
            e.unscharf = true;
            s.einträge << e;
        }
        QStringList gezeigt;
        c.u.p.cd.CDWählen = [&](const QStringList& treffer) {
            gezeigt = treffer;
            if (vorDemLesenLeeren)
                s.einträge.clear();
            return wahl;
        };
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .abfragen = true }));
        // Not-found cases show the bare message, without Fehlerkopf and Fehlerschluss, and set
        // CDDBFehler to 1 rather than the -1 used for communication errors.
        QCOMPARE(c.u.ui.meldungsTexte(), meldung.isEmpty() ? QStringList() : QStringList { meldung });
        QCOMPARE(c.u.p.cd.CDDBFehler, meldung.isEmpty() ? 0 : 1);
        if (art == 1)
            QCOMPARE(gezeigt, (QStringList { "rock 04015202 Rock / Album", "jazz 04015202 Jazz / Album" }));
        // Only the query when nothing is read; query plus read otherwise.
        QCOMPARE(s.anfragen.size(), gelesen.isEmpty() ? 1 : 2);
        if (!gelesen.isEmpty())
            QCOMPARE(s.anfragen[1].felder[QStringLiteral("cmd")], gelesen);
        QCOMPARE(c.cd().Titel[1], titel1);
    }

    // Ein Eintrag mit mehr Titeln, als eine CD haben kann, lässt sich nicht
    // ganz lesen: eine Fehlermeldung, und der Datensatz bleibt, wie er war.
    void eintragMitZuVielenTiteln()
    {
        CdUmgebung c;
        CddbStandIn s;
        Verbinden(c, s);
        QStringList titel;
        // A hundred titles is more than the 99 tracks a CD can hold (see the "99 Tracks" row in
        // tst_Ccd).
        for (int i = 1; i <= 100; ++i)
            titel << QStringLiteral("Titel ") + QString::number(i);
        s.einträge << Eintrag(QStringLiteral("rock"), Id, QStringLiteral("Viele"), titel);
        // A start without a query first loads the disc, so vorher holds the record as it was
        // before any exchange.
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, {}));
        CDDatensatz vorher = c.cd();
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .abfragen = true }));
        QCOMPARE(s.anfragen.size(), 2);
        const QString meldung = QStringLiteral(
            "Das von Ihnen angeforderte Medium konnte nicht gelesen werden. Der Server antwortete: "
            "'210 rock 04015202 CD database entry follows (until terminating `.')'");
        // A read that cannot be taken over counts as a communication error (-1). The message
        // quotes the server's "210" status line.
        QCOMPARE(c.u.p.cd.CDDBFehler, -1);
        QCOMPARE(c.u.p.cd.CDDBMeldung, meldung);
        QCOMPARE(c.u.ui.meldungsTexte(), QStringList { Fehlerkopf + meldung + Fehlerschluss });
        // Nur was der Austausch selbst setzt, ist neu: die Kategorie der Abfrage.
        const CDDatensatz& nachher = c.cd();
        QCOMPARE(nachher.TitelAnzahl, qint16(2));
        QCOMPARE(nachher.Titel[1], QStringLiteral("track01.cda"));
        QCOMPARE(nachher.Interpret, QString());
        // The expected record is the old one plus the category from the query and the four fields
        // the exchange writes, copied over through member pointers. The equality then proves that
        // nothing else changed.
        vorher.Kategorie = QStringLiteral("rock");
        for (QString CDDatensatz::*feld : { &CDDatensatz::Protokoll, &CDDatensatz::Befehl, &CDDatensatz::BasisURL,
                 &CDDatensatz::Hello })
            vorher.*feld = nachher.*feld;
        QVERIFY(nachher == vorher);
    }

    // Antworten, die keine erwarteten sind: Fehler mit Meldung statt Stille.
    void abfrageAuswerten_data()
    {
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<QString>("kategorie");
        QTest::addColumn<int>("fehler");
        QTest::addColumn<QString>("vorgang");  // was das Fortschrittsfenster dazu sagt
        const QString gefunden = QStringLiteral("Medium gefunden, sende Abfrage");
        // A well-formed "200" line is accepted (result 1) and its category is taken over.
        QTest::newRow("200 mit Interpret / Titel") << QStringLiteral("200 rock 04015202 A / B\r\n") << 1
                                                   << QStringLiteral("rock") << 0 << gefunden;
        // Without the " / " separator the match still counts, but the category keeps its old value
        // "alt".
        QTest::newRow("200 ohne Trenner") << QStringLiteral("200 rock 04015202 AB\r\n") << 1 << QStringLiteral("alt") << 0
                                          << gefunden;
        // A category with characters such as '&' is not taken over; the match still counts.
        QTest::newRow("200 mit ungültiger Kategorie") << QStringLiteral("200 ro&ck 04015202 A / B\r\n") << 1
                                                      << QStringLiteral("alt") << 0 << gefunden;
        QTest::newRow("403") << QStringLiteral("403 Database entry is corrupt.\r\n") << 0 << QStringLiteral("alt") << -1
                             << QString();
        QTest::newRow("HTML-Seite") << QStringLiteral("<html><body>Fehler</body></html>") << 0 << QStringLiteral("alt") << -1
                                    << QString();
        // A "210" list that is empty before the terminating dot is an error. The progress text for
        // several matches is still shown first.
        QTest::newRow("210 ohne Zeilen") << QStringLiteral("210 Found exact matches\r\n.\r\n") << 0
                                         << QStringLiteral("alt") << -1
                                         << QStringLiteral("Mehrere Medien gefunden, sende Anfrage");
    }
    void abfrageAuswerten()
    {
        QFETCH(QString, antwort);
        QFETCH(int, ergebnis);
        QFETCH(QString, kategorie);
        QFETCH(int, fehler);
        QFETCH(QString, vorgang);
        // Parses the given answer text directly, with no server or network involved.
        TestUmgebung u;
        u.p.cd.CDDatensatz.DiscID = Id;
        u.p.cd.CDDatensatz.Kategorie = QStringLiteral("alt");
        // A running progress window, as during a real query, so fortschrittTexte records what the
        // parser reports.
        u.ui.FortschrittStarten(-1, true, false, true, QStringLiteral("Greife auf Internet-CD-Datenbank zu"));
        QString discId;
        QCOMPARE(AbfrageAuswerten(u.p, antwort, discId), ergebnis);
        QCOMPARE(u.ui.fortschrittTexte, vorgang.isEmpty() ? QStringList() : QStringList { vorgang });
        // discId is expected to be Id in every row, even for the 403 and HTML answers that contain
        // no ID, so the value does not come from the answer alone.
        QCOMPARE(discId, Id);
        QCOMPARE(u.p.cd.CDDatensatz.Kategorie, kategorie);
        QCOMPARE(u.p.cd.CDDBFehler, fehler);
        // Every error row must leave a message for the user.
        QVERIFY(fehler == 0 || !u.p.cd.CDDBMeldung.isEmpty());
    }

    // Der Server ist nicht da, antwortet nie fertig, zu viel, oder mit einem HTTP-Fehler.
    void serverFehler_data()
    {
        QTest::addColumn<int>("verhalten");  // 0 nicht erreichbar, 1 nie fertig, 2 zu groß, 3 HTTP 500
        QTest::addColumn<QString>("meldung");
        const QString anfang = QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gefunden werden. ");
        QTest::newRow("nicht erreichbar") << 0 << anfang + QStringLiteral("Beim Herstellen der Verbindung ist ein Fehler aufgetreten.");
        QTest::newRow("nie fertig") << 1 << anfang + QStringLiteral("Der Server hat nicht rechtzeitig geantwortet.");
        QTest::newRow("zu groß") << 2 << anfang + QStringLiteral("Die Antwort des Servers ist zu groß.");
        QTest::newRow("HTTP 500") << 3 << anfang + QStringLiteral("Der Server antwortete mit dem HTTP-Status 500.");
    }
    void serverFehler()
    {
        QFETCH(int, verhalten);
        QFETCH(QString, meldung);
        CdUmgebung c;
        CddbStandIn s;
        Verbinden(c, s);
        // A 500 ms time limit and a 64 KiB cap let the "never finished" and "too large" cases fail
        // quickly.
        c.u.p.cd.grenzen.zeitLimitMs = 500;
        c.u.p.cd.grenzen.obergrenzeBytes = 64 * 1024;
        s.einträge << Eintrag(QStringLiteral("rock"), Id, QStringLiteral("Rock"), { "a", "b" });
        if (verhalten == 0) {
            // Ein Port, an dem eben noch jemand hörte: jetzt weist er ab.
            QTcpServer weg;
            QVERIFY(weg.listen(QHostAddress::LocalHost, 0));
            c.u.p.einstellungen.strEinstellungenCDDBServer = QStringLiteral("127.0.0.1:") + QString::number(weg.serverPort());
        }
        // Case 3 keeps normal behaviour and gets its error only from httpStatus 500.
        s.verhalten = verhalten == 1 ? CddbStandIn::Verhalten::NieFertig
            : verhalten == 2         ? CddbStandIn::Verhalten::ZuGroß
                                     : CddbStandIn::Verhalten::Normal;
        if (verhalten == 3)
            s.httpStatus = 500;
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .abfragen = true }));
        QCOMPARE(c.u.p.cd.CDDBFehler, -1);
        QCOMPARE(c.u.p.cd.CDDBMeldung, meldung);
        QCOMPARE(c.u.ui.meldungsTexte(), QStringList { Fehlerkopf + meldung + Fehlerschluss });
        // A failed query leaves the track names at their placeholders.
        QCOMPARE(c.cd().Titel[1], QStringLiteral("track01.cda"));
        // The protocol records the error message together with its code -1.
        QVERIFY(c.cd().Protokoll.contains(QStringLiteral("CDDBStart: Fehler:\r\n") + meldung + QStringLiteral(" (Fehler -1)\r\n")));
    }

    // Eine endlose Antwort ohne Content-Length: gelesen wird nur, was die
    // Grenze erlaubt, und der Speicher wächst nicht mit dem, was der Server
    // schickt. Gemessen in einem eigenen Prozess, der nur abruft.
    void grosseAntwortOhneLaenge()
    {
        CddbStandIn s;
        s.verhalten = CddbStandIn::Verhalten::ZuGroß;
        // 200 MB, which is far larger than the fetch may ever read.
        s.großeAntwortBytes = 200LL * 1000 * 1000;
        QProcess kind;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // Gemessen wird das Programm, nicht die Quarantäne des AddressSanitizers,
        // die freigegebenen Speicher sonst bis 256 MB festhält.
        umgebung.insert(QStringLiteral("ASAN_OPTIONS"),
            umgebung.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":quarantine_size_mb=0"));
        kind.setProcessEnvironment(umgebung);
        QSignalSpy fertig(&kind, &QProcess::finished);
        // Starts this same test binary. With exactly "--abruf" and a URL, main runs AbrufAlsKind
        // instead of the test slots.
        kind.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--abruf"), QStringLiteral("http://") + s.server() + QStringLiteral("/~cddb/cddb.cgi/?cmd=x") });
        // The wait allows up to 300 s for the child to finish.
        QVERIFY(fertig.wait(300000));
        QCOMPARE(kind.exitCode(), 0);
        const QList<QByteArray> werte = kind.readAllStandardOutput().trimmed().split(' ');
        QCOMPARE(werte.size(), 3);
        // The child must stop with HttpZuGroß instead of reading to the end.
        QCOMPARE(werte[0].toInt(), HttpZuGroß);
        const qint64 basisKb = werte[1].toLongLong();
        const qint64 spitzeKb = werte[2].toLongLong();
        QVERIFY(basisKb > 0);
        // The bound is the byte limit in KiB plus 32,000,000 / 1024 = 31250 KiB of slack for
        // everything else the process allocates while fetching.
        const qint64 grenzeKb = CDZustand().grenzen.obergrenzeBytes / 1024 + 32 * 1000 * 1000 / 1024;
        QVERIFY2(spitzeKb - basisKb < grenzeKb,
            qPrintable(QStringLiteral("Spitze %1 kB über %2 kB").arg(spitzeKb - basisKb).arg(basisKb)));
    }

    // Abbrechen im Fortschrittsfenster, vor dem Senden oder während des Wartens.
    void abbrechen_data()
    {
        QTest::addColumn<int>("nach");
        QTest::addColumn<int>("anfragen");
        QTest::newRow("vor der Verbindung") << 1 << 0;
        QTest::newRow("während des Wartens") << 2 << 1;
    }
    void abbrechen()
    {
        QFETCH(int, nach);
        QFETCH(int, anfragen);
        CdUmgebung c;
        CddbStandIn s;
        Verbinden(c, s);
        s.verhalten = CddbStandIn::Verhalten::NieFertig;
        c.u.p.einstellungen.intEinstellungenStartBildschirm = 1;
        c.u.ui.abbrechenNach = nach;
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .abfragen = true }));
        // A cancel counts as CDDBFehler 1 and shows a plain message without Fehlerkopf.
        QCOMPARE(c.u.p.cd.CDDBFehler, 1);
        QCOMPARE(c.u.ui.meldungsTexte(), QStringList { QStringLiteral("Der Vorgang wurde abgebrochen.") });
        QCOMPARE(s.anfragen.size(), anfragen);
        // The progress window is closed exactly once, including after a cancel.
        QCOMPARE(c.u.ui.fortschrittBeendet, 1);
    }

    // Einsenden: die Kopfzeilen und der Text, wie der Server sie bekommt.
    void einsenden()
    {
        CdUmgebung c;
        CddbStandIn s;
        Verbinden(c, s);
        // '+' and '&' must reach the user-email header unchanged.
        c.u.p.einstellungen.strEinstellungenCDDBEmail = QStringLiteral("jo+cd&x@example.org");
        // Loads the disc without a query so the record can be filled in by hand.
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, {}));
        c.cd().Interpret = QStringLiteral("Ωμέγα");
        c.cd().Album = QStringLiteral("Album");
        c.cd().Kategorie = QStringLiteral("Rock");
        c.cd().Titel[1] = QStringLiteral("Erster\nmit Umbruch");
        c.cd().Titel[2] = QStringLiteral("Zweiter");
        // Cleared so that the protocol checks below see only the submission.
        c.cd().Protokoll.clear();
        // Wie der Knopf "Senden": erst speichern, dann einsenden.
        QVERIFY(CDDBCDSpeichern(c.u.p, Id, c.cd()));
        // Even with the query flag set, only the submission is sent (one request, see below).
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .abfragen = true, .behalten = true, .senden = true }));
        QCOMPARE(c.u.p.cd.CDDBFehler, 0);
        QCOMPARE(c.u.ui.meldungsTexte(),
                 QStringList { QStringLiteral("Das Medium wurde erfolgreich gesendet. Danke für Ihren Eintrag.\n\n"
                                              "Sollte Ihr Eintrag abgelehnt werden, erhalten Sie eine EMail an die in "
                                              "den 'Optionen' hinterlegte Adresse.") });
        QCOMPARE(s.anfragen.size(), 1);
        const CddbStandIn::Anfrage& a = s.anfragen[0];
        QCOMPARE(a.methode, QByteArray("POST"));
        QCOMPARE(a.ziel, QStringLiteral("/~cddb/submit.cgi"));
        // The category is sent in lower case: "Rock" becomes "rock".
        QCOMPARE(a.kopf["category"], QByteArray("rock"));
        QCOMPARE(a.kopf["discid"], QByteArray("04015202"));
        QCOMPARE(a.kopf["user-email"], QByteArray("jo+cd&x@example.org"));
        QCOMPARE(a.kopf["submit-mode"], QByteArray("submit"));
        QCOMPARE(a.kopf["charset"], QByteArray("UTF-8"));
        QVERIFY(a.kopf["x-cddbd-note"].startsWith(c.u.p.anwendung.titel.toUtf8() + ' '));
        // The body is exactly the record's Xmcd in UTF-8, so the submission builds Xmcd and stores
        // it in the record.
        QCOMPARE(a.körper, c.cd().Xmcd.toUtf8());
        QCOMPARE(c.cd().Befehl, QStringLiteral("cddb write rock 04015202"));
        QVERIFY(c.cd().Xmcd.contains(QStringLiteral("DTITLE=Ωμέγα / Album\r\n")));
        // Titel[1] becomes TTITLE0. Its line break is written as the two characters "\n", and
        // lines end in CRLF.
        QVERIFY(c.cd().Xmcd.contains(QStringLiteral("TTITLE0=Erster\\nmit Umbruch\r\n")));
        QVERIFY(c.cd().Protokoll.contains(QStringLiteral("Sende Header:\r\nCategory: rock\r\n")));
        QVERIFY(c.cd().Protokoll.contains(QStringLiteral("CDDBSenden: Erfolgreich beendet\r\n")));
        // Was gesendet wurde, steht noch im Datensatz.
        QCOMPARE(c.cd().Titel[2], QStringLiteral("Zweiter"));
    }

    // The submission can be rejected at the HTTP level or by a CDDB code inside a 200 answer; both
    // are communication errors.
    void einsendenAbgelehnt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("meldung");
        const QString anfang = QStringLiteral("Das von Ihnen angeforderte Medium konnte nicht gesendet werden. ");
        QTest::newRow("HTTP 500") << 500 << QByteArray("Interner Fehler")
                                  << anfang + QStringLiteral("Der Server antwortete mit dem HTTP-Status 500.");
        // The quoted server line appears without its CRLF.
        QTest::newRow("CDDB-Code 501") << 200 << QByteArray("501 Entry rejected: bad offsets.\r\n")
                                       << anfang + QStringLiteral("Der Server antwortete: '501 Entry rejected: bad offsets.'");
    }
    void einsendenAbgelehnt()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, antwort);
        QFETCH(QString, meldung);
        CdUmgebung c;
        CddbStandIn s;
        Verbinden(c, s);
        s.httpStatus = status;
        s.einsendenAntwort = antwort;
        // Loads the disc and then sets a valid category before submitting.
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, {}));
        c.cd().Kategorie = QStringLiteral("rock");
        QVERIFY(CDDBStart(c.u.p, c.laufwerk, { .abfragen = true, .behalten = true, .senden = true }));
        QCOMPARE(c.u.p.cd.CDDBFehler, -1);
        QCOMPARE(c.u.ui.meldungsTexte(), QStringList { Fehlerkopf + meldung + Fehlerschluss });
        // No success entry may reach the protocol after a rejection.
        QVERIFY(!c.cd().Protokoll.contains(QStringLiteral("Erfolgreich")));
    }
};

int main(int argc, char** argv)
{
    // The child mode is checked before QCoreApplication is built here, because AbrufAlsKind builds
    // its own.
    if (argc == 3 && qstrcmp(argv[1], "--abruf") == 0)
        return AbrufAlsKind(argc, argv);
    QCoreApplication app(argc, argv);
    tst_CDDBAustausch test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_CDDBAustausch.moc"
