// Das Laden macht die vollständige Zwischendatei eines abgebrochenen
// Speicherns zur Indexdatei, wenn der Benutzer "Ja" sagt: unter der Sperre
// des Ordners, nur wenn beide Dateien noch sind, wie die Frage sie sah, und
// die Fassung, die es ersetzt, bleibt als Kopie daneben. Was nur die
// Indexdatei hielt, geht so nicht verloren.
#include "common/Hilfen.h"
#include "index/IndexLadenZwischendatei.h"
#include "index/ErsetzteFassungenAufbau.h"
#include "support/Dateihilfen.h"
#include "support/Einhaengen.h"
#include "support/FremdeSperre.h"
#include "support/Groessengrenze.h"

#include <QTimer>
#include <QtTest>

#include <chrono>
#include <optional>

#include <fcntl.h>
#include <sys/statvfs.h>

namespace {

using namespace std::chrono_literals;

// Hängt Einträge mit diesen Pfaden an den Index der Sitzung an.
void Anhängen(Aufbau& x, const QStringList& pfade)
{
    for (const QString& pfad : pfade)
        EintragAnhängen(x, pfad, {});
}

QStringList Pfade(const IndexZustand& index)
{
    QStringList l;
    for (qint32 i = 1; i <= index.IndexAnzahl; ++i)
        l << index.IndexPfade[i];
    return l;
}

// Die Einträge der Datei, wie ein Laden sie liest.
QStringList Pfade(const QString& datei)
{
    Aufbau c(datei);
    return c.laden() ? Pfade(c.u.p.index) : QStringList { "(nicht geladen)" };
}

// Was ein abgebrochenes Speichern mit diesen Einträgen neben der Indexdatei
// ließ: seine vollständige Zwischendatei, eine Minute neuer als die
// Indexdatei. Ihr Pfad.
QString AbgebrochenesSpeichern(const QString& pfad, const QStringList& einträge)
{
    const QString ordner = QFileInfo(pfad).path();
    Aufbau y(ordner + "/anderswo.kdx");
    Anhängen(y, einträge);
    if (y.speichern() != SpeicherErgebnis::Gespeichert)
        return {};
    const QString rest = ordner + '/' + QString::fromLatin1(ZwischennameBilden(IndexZwischenstamm(pfad)));
    if (!QFile::rename(y.pfad, rest))
        return {};
    const QFileInfo index(pfad);
    ZeitSetzen(rest, (index.exists() ? index.lastModified() : QDateTime::currentDateTime()).addSecs(60));
    return rest;
}

QString Frage(const QString& pfad, const QString& rest)
{
    return "Neben der Indexdatei '" + pfad + "' liegt die vollständige temporäre Datei '" + rest
        + "' eines nicht beendeten Speichervorgangs. Sie ist neuer als die Indexdatei und enthält wohl den zuletzt "
          "gespeicherten Stand.\n\nMöchten Sie die Indexdatei aus der temporären Datei wiederherstellen?";
}

// Füllt das Dateisystem des Ordners mit einer Datei, bis nur noch frei
// Bytes frei sind.
void Füllen(const QString& ordner, qint64 frei)
{
    struct statvfs sv { };
    QCOMPARE(::statvfs(QFile::encodeName(ordner).constData(), &sv), 0);
    const qint64 belegen = qint64(sv.f_bavail) * qint64(sv.f_frsize) - frei;
    QVERIFY(belegen > 0);
    const int fd = ::open(QFile::encodeName(ordner + "/füllung").constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    const int e = ::posix_fallocate(fd, 0, off_t(belegen));
    ::close(fd);
    QCOMPARE(e, 0);
}

const QString fortsetzen = QStringLiteral(
    "tabulon wurde entweder nicht korrekt beendet oder speichert gerade Ihre Indexdatei.\nDurch den Ladevorgang "
    "dieser Datei würde der Speicher-Vorgang unterbrochen und Datenverlust könnte die Folge sein.\n\nMöchten Sie "
    "den Ladevorgang fortsetzen?");

} // namespace

class tst_IndexLadenWiederherstellen : public QObject {
    Q_OBJECT

private slots:
    // X speichert einen Eintrag. Das Speichern von Y bricht ab, nachdem
    // seine Zwischendatei vollständig ist und während es die Fassung von X
    // kopierte (der Rest der Kopie, ".~kopie-…", ist noch nicht umbenannt).
    // Z lädt, sagt "Ja" zum Wiederherstellen, ergänzt und speichert: der
    // Eintrag von X steht in der Indexdatei oder einer Kopie.
    void wiederherstellenBehaeltDieErsetzteFassung()
    {
        Aufbau basis;
        Anhängen(basis, { "/alt.mp3" });
        QCOMPARE(basis.speichern(), SpeicherErgebnis::Gespeichert);
        Aufbau x(basis.pfad);
        Aufbau y(basis.pfad);
        QVERIFY(x.laden());
        QVERIFY(y.laden());
        Anhängen(x, { "/x.mp3" });
        QCOMPARE(x.speichern(), SpeicherErgebnis::Gespeichert);
        const QString rest = AbgebrochenesSpeichern(basis.pfad, Pfade(y.u.p.index) << "/y.mp3");
        QVERIFY(!rest.isEmpty());
        DateiSchreiben(QFileInfo(basis.pfad).path() + '/' + QString::fromLatin1(ZwischennameBilden(".~kopie-")),
            Lesen(basis.pfad).left(20));

        Aufbau z(basis.pfad);
        z.u.ui.antworten = { Antwort::Ja };
        QVERIFY(z.laden());
        QCOMPARE(z.u.ui.meldungsTexte(), QStringList { Frage(basis.pfad, rest) });
        QCOMPARE(Pfade(z.u.p.index), (QStringList { "/alt.mp3", "/y.mp3" }));
        Anhängen(z, { "/z.mp3" });
        QCOMPARE(z.speichern(), SpeicherErgebnis::Gespeichert);

        QCOMPARE(Pfade(basis.pfad), (QStringList { "/alt.mp3", "/y.mp3", "/z.mp3" }));
        const QStringList kopien = Kopien(basis);
        QCOMPARE(kopien.size(), 1);
        QVERIFY2(kopien[0].endsWith("(ersetzte Fassung).bak"), qPrintable(kopien[0]));
        QCOMPARE(Pfade(kopien[0]), (QStringList { "/alt.mp3", "/x.mp3" }));
        QCOMPARE(Zwischendateien(basis.pfad), QStringList());
    }

    // Nach dem Wiederherstellen räumt das Laden die Kopien ersetzter
    // Fassungen auf: eine ältere, die nur hält, was auch die
    // wiederhergestellte Datei hält, geht; eine, die mehr hält, bleibt. Die
    // Kopie, die das Wiederherstellen eben anlegte, bleibt wie die eines
    // Speicherns, auch wenn die wiederhergestellte Datei jeden ihrer Einträge
    // hält: deren übrige Angaben hält sonst keine Datei.
    void aufraeumenNachDemWiederherstellen_data()
    {
        QTest::addColumn<QStringList>("aelter");
        QTest::addColumn<bool>("bleibt");
        QTest::newRow("ältere Kopie hält nichts allein: sie geht") << QStringList { "/alt.mp3" } << false;
        QTest::newRow("ältere Kopie hält einen Eintrag allein: sie bleibt")
            << QStringList { "/alt.mp3", "/nur.mp3" } << true;
    }
    void aufraeumenNachDemWiederherstellen()
    {
        QFETCH(QStringList, aelter);
        QFETCH(bool, bleibt);
        Aufbau basis;
        Anhängen(basis, { "/alt.mp3" });
        QCOMPARE(basis.speichern(), SpeicherErgebnis::Gespeichert);
        const QByteArray ersetzt = Lesen(basis.pfad);
        const QDateTime vorEinerStunde(QDate(2003, 12, 24), QTime(9, 0, 0));
        const QString ältere = ErsetzteFassungName(basis.pfad, vorEinerStunde);
        {
            Aufbau o(QFileInfo(basis.pfad).path() + "/o.kdx");
            Anhängen(o, aelter);
            QCOMPARE(o.speichern(), SpeicherErgebnis::Gespeichert);
            QVERIFY(QFile::rename(o.pfad, ältere));
            ZeitSetzen(ältere, vorEinerStunde);
        }
        const QString rest = AbgebrochenesSpeichern(basis.pfad, { "/alt.mp3", "/y.mp3" });
        QVERIFY(!rest.isEmpty());

        Aufbau z(basis.pfad);
        z.u.ui.antworten = { Antwort::Ja };
        QVERIFY(z.laden());
        QCOMPARE(z.u.ui.meldungsTexte(), QStringList { Frage(basis.pfad, rest) });
        QCOMPARE(Pfade(z.u.p.index), (QStringList { "/alt.mp3", "/y.mp3" }));
        QStringList kopien = Kopien(basis);
        QCOMPARE(kopien.removeAll(ältere), bleibt ? 1 : 0);
        QCOMPARE(kopien.size(), 1);
        QCOMPARE(Lesen(kopien[0]), ersetzt);
    }

    // Ein Speichern eines anderen Programms beginnt, während das Laden die
    // Reste sucht: seine Zwischendatei ist eben angelegt, aber noch nicht
    // gesperrt, und sieht frei aus; bevor das Laden sie beurteilt, sperrt und
    // schreibt das Speichern sie ganz. Sie wird nicht als Rest eines
    // abgebrochenen Speicherns angeboten (ein "Ja" ersetzte sonst die
    // Indexdatei mitten in einem Speichern, oder das Laden scheiterte ohne
    // Grund), nicht gelöscht, und das Laden lädt die Indexdatei, wie sie ist.
    void speichernBeginntWaehrendDesLadens()
    {
        Aufbau basis;
        Anhängen(basis, { "/alt.mp3" });
        QCOMPARE(basis.speichern(), SpeicherErgebnis::Gespeichert);
        const QString ordner = QFileInfo(basis.pfad).path();
        const QString zwischen = ordner + '/' + QString::fromLatin1(ZwischennameBilden(IndexZwischenstamm(basis.pfad)));
        DateiSchreiben(zwischen, {});
        const QByteArray geschrieben = "#TAG:kx102\r\n#TAG:6|/alt.mp3\r\n#TAG:6|/neu.mp3\r\n";
        int speichern = -1;
        const auto zu = qScopeGuard([&] {
            ResteGefundenHakenSetzen({});
            if (speichern >= 0)
                ::close(speichern);
        });
        ResteGefundenHakenSetzen([&] {
            speichern = ::open(QFile::encodeName(zwischen).constData(), O_RDWR | O_CLOEXEC);
            QCOMPARE(::flock(speichern, LOCK_EX | LOCK_NB), 0);
            QCOMPARE(::pwrite(speichern, geschrieben.constData(), size_t(geschrieben.size()), 0),
                ssize_t(geschrieben.size()));
            ZeitSetzen(zwischen, QFileInfo(basis.pfad).lastModified().addSecs(60));
        });
        Aufbau z(basis.pfad);
        z.u.ui.antworten = { Antwort::Ja };
        QVERIFY(z.laden());
        QCOMPARE(z.u.ui.meldungsTexte(), QStringList { fortsetzen });
        QCOMPARE(Pfade(z.u.p.index), QStringList { "/alt.mp3" });
        QCOMPARE(Lesen(zwischen), geschrieben);
        QCOMPARE(Kopien(basis), QStringList());
    }

    // Ändert sich die Indexdatei oder die Zwischendatei, während die Frage
    // offen ist, ersetzt das "Ja" nichts: die Meldung sagt es (erst, wenn
    // die Sperre des Ordners wieder frei ist), beide bleiben, und das Laden
    // geht weiter wie nach "Nein". Fehlte die Indexdatei und entsteht sie
    // derweil, lädt es nicht.
    void wiederherstellenNurWieGefragt_data()
    {
        QTest::addColumn<QString>("änderung");
        QTest::newRow("ein anderes Programm speichert die Indexdatei") << "Indexdatei";
        QTest::newRow("die Zwischendatei wird ersetzt") << "Zwischendatei";
        QTest::newRow("die fehlende Indexdatei entsteht") << "angelegt";
    }
    void wiederherstellenNurWieGefragt()
    {
        QFETCH(QString, änderung);
        Aufbau basis;
        Anhängen(basis, { "/alt.mp3" });
        QCOMPARE(basis.speichern(), SpeicherErgebnis::Gespeichert);
        const QString rest = AbgebrochenesSpeichern(basis.pfad, { "/alt.mp3", "/rest.mp3" });
        QVERIFY(!rest.isEmpty());
        const bool fehlte = änderung == u"angelegt";
        if (fehlte)
            QVERIFY(QFile::remove(basis.pfad));

        Aufbau z(basis.pfad);
        z.u.ui.antworten = { Antwort::Ja, Antwort::Ok, Antwort::Ja };
        QByteArray indexDanach;
        QByteArray restDanach;
        std::optional<bool> sperreFrei;
        QStringList gehalten;
        z.u.ui.beiMeldung = [&](const QString&) {
            if (z.u.ui.meldungen.size() == 1) {
                sperreFrei = FlockFrei(QFileInfo(basis.pfad).path());
                gehalten = GehalteneZwischendateien(basis.pfad);
                return;
            }
            if (!z.u.ui.meldungen.isEmpty())
                return;
            // Während die Frage offen ist.
            if (änderung == u"Zwischendatei") {
                DateiSchreiben(rest, Lesen(rest) + "#TAG:6|/noch einer.mp3\r\n");
            } else {
                // Wie ein anderes Programm, das eine neue Datei an ihre Stelle setzt.
                const QString neu = QFileInfo(basis.pfad).path() + "/neu";
                DateiSchreiben(neu, "#TAG:kx102\r\n#TAG:6|/anderes.mp3\r\n");
                QCOMPARE(::rename(QFile::encodeName(neu).constData(), QFile::encodeName(basis.pfad).constData()), 0);
            }
            indexDanach = Lesen(basis.pfad);
            restDanach = Lesen(rest);
        };
        QCOMPARE(z.laden(), !fehlte);
        QVERIFY(sperreFrei && *sperreFrei);
        QCOMPARE(gehalten, QStringList());
        const QStringList texte = z.u.ui.meldungsTexte();
        QVERIFY(texte.size() >= 2);
        QCOMPARE(texte[1],
            "Die Indexdatei '" + basis.pfad + "' wurde nicht aus der temporären Datei '" + rest
                + "' wiederhergestellt: Eine der beiden Dateien hat sich geändert, während die Frage offen war; "
                  "beide Dateien bleiben, wie sie sind.");
        QCOMPARE(texte.mid(2), fehlte ? QStringList() : QStringList { fortsetzen });
        QCOMPARE(Lesen(basis.pfad), indexDanach);
        QCOMPARE(Lesen(rest), restDanach);
        QCOMPARE(Kopien(basis), QStringList());
    }

    // Ein Speichern bricht ab, als seine Zwischendatei vollständig ist (sie
    // hält den zuletzt gespeicherten Stand); der nächste Start findet den
    // Datenträger fast voll. Das Wiederherstellen nach "Ja" unterbleibt, denn
    // für die Kopie der Indexdatei ist kein Platz, und ebenso das Speichern
    // der Sitzung danach. Beide löschen nichts: die Zwischendatei bleibt, bis
    // ein späteres Laden, wieder mit Platz, aus ihr wiederherstellt. Voll ist
    // ein kleines tmpfs (nur als root) oder, ohne Einhängen, eine Grenze der
    // Dateigröße, an der jedes Schreiben scheitert wie am vollen Datenträger.
    void vollerDatentraegerLoeschtNichts_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::newRow("kleines tmpfs, fast voll") << true;
        QTest::newRow("Grenze der Dateigröße") << false;
    }
    void vollerDatentraegerLoeschtNichts()
    {
        QFETCH(bool, tmpfs);
        DateigrößenSignalIgnorieren();
        Aufbau umgebung;
        const QString ordner = umgebung.u.pfad("platte");
        QVERIFY(QDir().mkdir(ordner));
        TestEinhängung platte;
        if (tmpfs) {
            if (const int e = platte.Einhängen(ordner, {}, "256k"))
                QSKIP(qPrintable(TestEinhängung::Grund(e)));
        }
        const auto lieder = [](const QString& wo, int anzahl) {
            QStringList l;
            for (int i = 1; i <= anzahl; ++i)
                l << QStringLiteral("/%1/%2 - ein Lied mit einem recht langen Namen, wie es viele gibt.mp3").arg(wo).arg(i);
            return l;
        };
        Aufbau basis(ordner + "/musik.kdx");
        Anhängen(basis, lieder("alt", 40));
        QCOMPARE(basis.speichern(), SpeicherErgebnis::Gespeichert);
        const QByteArray alt = Lesen(basis.pfad);
        const QStringList gespeichert = lieder("alt", 40) + lieder("zuletzt", 20);
        const QString rest = AbgebrochenesSpeichern(basis.pfad, gespeichert);
        QVERIFY(!rest.isEmpty());
        const QByteArray restInhalt = Lesen(rest);

        {
            // Für die Kopie der Indexdatei ist kein Platz; für das Speichern,
            // das noch mehr hält, auch nicht, wenn der Rest ginge.
            std::optional<GrößenGrenze> grenze;
            if (tmpfs)
                Füllen(ordner, 4096);
            else
                grenze.emplace(rlim_t(alt.size() - 1));
            Aufbau z(basis.pfad);
            z.u.ui.antworten = { Antwort::Ja, Antwort::Ok, Antwort::Ja };
            QVERIFY(z.laden());
            const QStringList texte = z.u.ui.meldungsTexte();
            QCOMPARE(texte.size(), 3);
            QCOMPARE(texte[0], Frage(basis.pfad, rest));
            QVERIFY2(texte[1].startsWith("Die Indexdatei '" + basis.pfad + "' wurde nicht aus der temporären Datei '"
                         + rest + "' wiederhergestellt: Von der Indexdatei konnte keine Sicherungskopie"),
                qPrintable(texte[1]));
            QCOMPARE(texte[2], fortsetzen);
            QCOMPARE(Pfade(z.u.p.index), lieder("alt", 40));
            Anhängen(z, lieder("neu", 200));
            z.u.ui.meldungen.clear();
            QCOMPARE(z.speichern(), SpeicherErgebnis::Fehler);
            QCOMPARE(z.u.ui.meldungen.size(), 1);
            QCOMPARE(Lesen(basis.pfad), alt);
            QCOMPARE(Lesen(rest), restInhalt);
            QCOMPARE(Zwischendateien(basis.pfad), QStringList { QFileInfo(rest).fileName() });
        }

        // Wieder mit Platz: das nächste Laden bietet den Rest an und stellt aus ihm wieder her.
        QFile::remove(ordner + "/füllung");
        Aufbau w(basis.pfad);
        w.u.ui.antworten = { Antwort::Ja };
        QVERIFY(w.laden());
        QCOMPARE(w.u.ui.meldungsTexte(), QStringList { Frage(basis.pfad, rest) });
        QCOMPARE(Pfade(w.u.p.index), gespeichert);
        QCOMPARE(Zwischendateien(basis.pfad), QStringList());
    }

    // Hält ein anderes Programm die Sperre des Ordners, wartet das
    // Wiederherstellen darauf (die Ereignisse laufen, ein Fenster sagt es),
    // und bis es sie hat, bleibt die Indexdatei, wie sie ist. Hält es sie
    // über die Frist, bleibt alles, und die Meldung sagt warum.
    void wiederherstellenWartetAufDieSperre_data()
    {
        QTest::addColumn<bool>("frei");
        QTest::newRow("nach 300 ms frei: wiederhergestellt") << true;
        QTest::newRow("über die Frist belegt: nichts ersetzt") << false;
    }
    void wiederherstellenWartetAufDieSperre()
    {
        QFETCH(bool, frei);
        Aufbau basis;
        Anhängen(basis, { "/alt.mp3" });
        QCOMPARE(basis.speichern(), SpeicherErgebnis::Gespeichert);
        const QString rest = AbgebrochenesSpeichern(basis.pfad, { "/alt.mp3", "/rest.mp3" });
        QVERIFY(!rest.isEmpty());
        const QByteArray alt = Lesen(basis.pfad);
        const QByteArray neu = Lesen(rest);
        FremdeSperre anderes(QFileInfo(basis.pfad).path(), Sperre::Flock);
        QVERIFY(anderes.gesperrt());
        const SpeicherHaken frist(frei ? 5000ms : 300ms);

        Aufbau z(basis.pfad);
        z.u.ui.antworten = { Antwort::Ja, Antwort::Ok, Antwort::Ja };
        int takte = 0;
        bool vorherUnverändert = false;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] { ++takte; });
        takt.start(20);
        QTimer::singleShot(200, [&] {
            vorherUnverändert = Lesen(basis.pfad) == alt;
            if (frei)
                anderes.freigeben();
        });
        QVERIFY(z.laden());
        QVERIFY(vorherUnverändert);
        // Ein stehendes Fenster holte einen verpassten Takt nur einmal nach;
        // mehrere zeigen, dass die Ereignisse während des Wartens liefen, auch
        // auf einer Maschine unter Last, die nicht jeden Takt schafft.
        QVERIFY2(takte >= 3, qPrintable(QString::number(takte)));
        QCOMPARE(z.u.ui.wartenTexte,
            QStringList { "Die Indexdatei '" + basis.pfad
                + "' wird gerade von einem anderen Programm gespeichert. Das Wiederherstellen aus der temporären "
                  "Datei wartet darauf, höchstens " + QString(frei ? "5 Sekunden" : "eine Sekunde") + " lang." });
        QVERIFY(!z.u.ui.wartenOffen);
        if (frei) {
            QCOMPARE(z.u.ui.meldungsTexte(), QStringList { Frage(basis.pfad, rest) });
            QCOMPARE(Lesen(basis.pfad), neu);
            QCOMPARE(Kopien(basis).size(), 1);
            QCOMPARE(Lesen(Kopien(basis).value(0)), alt);
        } else {
            QCOMPARE(z.u.ui.meldungsTexte(),
                (QStringList { Frage(basis.pfad, rest),
                    "Die Indexdatei '" + basis.pfad
                        + "' wird gerade von einem anderen Programm gespeichert und wurde darum nicht aus der "
                          "temporären Datei '"
                        + rest + "' wiederhergestellt; beide Dateien bleiben, wie sie sind.",
                    fortsetzen }));
            QCOMPARE(Lesen(basis.pfad), alt);
            QCOMPARE(Lesen(rest), neu);
            QCOMPARE(Kopien(basis), QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(tst_IndexLadenWiederherstellen)
#include "tst_IndexLadenWiederherstellen.moc"
