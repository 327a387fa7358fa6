// Das Abmelden über das Sitzungsprotokoll des Desktops (XSMP), wie ein
// Sitzungsverwalter es führt: ein eigener kleiner Verwalter (testsitzung)
// schickt dem Programm auf seinem eigenen X-Server "speichere dich" für ein
// Herunterfahren und hält fest, was es ihm antwortet und was die Indexdatei
// in dem Augenblick hält, in dem es "fertig" sagt. "Gespeichert" darf er
// nur hören, wenn die Änderung in der Datei steht; gefragt wird nur, wo er
// es erlaubt.
#include "common/Einstellungen.h"
#include "index/IndexOrdnerSperre.h"
#include "index/IndexSpeichern.h"
#include "index/IndexSpeichernAufbau.h"
#include "mainwindow/SyncSitzung.h"
#include "mainwindow/frmMain.h"
#include "support/Fensterverwalter.h"
#include "support/FremdeSperre.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Der Verwalter läuft als eigener Prozess: Befehle auf seine Eingabe, seine
// Zeilen aus seiner Ausgabe. Er endet mit dem Test.
class Verwalter {
public:
    Verwalter()
    {
        int ein[2], aus[2];
        if (::pipe2(ein, O_CLOEXEC) != 0 || ::pipe2(aus, O_CLOEXEC) != 0)
            return;
        const pid_t eltern = ::getpid();
        kind_ = ::fork();
        if (kind_ == 0) {
            if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != eltern)
                ::_exit(127);
            ::dup2(ein[0], 0);
            ::dup2(aus[1], 1);
            ::execl(TABULON_TESTSITZUNG, TABULON_TESTSITZUNG, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ein[0]);
        ::close(aus[1]);
        schreiben_ = ein[1];
        lesen_ = aus[0];
        ::fcntl(lesen_, F_SETFL, O_NONBLOCK);
        // Die erste Zeile nennt die Adresse; sie kommt, ehe Qt sie braucht.
        for (int i = 0; i < 100 && adresse_.isEmpty(); ++i) {
            pollfd f { lesen_, POLLIN, 0 };
            ::poll(&f, 1, 100);
            lesen();
            if (!zeilen_.isEmpty() && zeilen_.first().startsWith(QLatin1String("SESSION_MANAGER=")))
                adresse_ = zeilen_.takeFirst().mid(16);
        }
    }
    ~Verwalter()
    {
        if (schreiben_ >= 0)
            ::close(schreiben_);
        // Ohne Eingabe endet er von selbst; hängt er doch, nicht ohne Ende.
        if (kind_ > 0) {
            pid_t fort = 0;
            for (int i = 0; i < 500 && (fort = ::waitpid(kind_, nullptr, WNOHANG)) == 0; ++i)
                ::usleep(10000);
            if (fort == 0 && ::kill(kind_, SIGKILL) == 0)
                ::waitpid(kind_, nullptr, 0);
        }
        if (lesen_ >= 0)
            ::close(lesen_);
    }
    Verwalter(const Verwalter&) = delete;
    Verwalter& operator=(const Verwalter&) = delete;

    QString adresse() const { return adresse_; }
    void senden(const QString& befehl)
    {
        const QByteArray zeile = QFile::encodeName(befehl) + '\n';
        (void)!::write(schreiben_, zeile.constData(), std::size_t(zeile.size()));
    }
    // Was er bis jetzt sagte, Zeile für Zeile.
    const QStringList& zeilen()
    {
        lesen();
        return zeilen_;
    }
    void vergessen() { zeilen_.clear(); }

private:
    void lesen()
    {
        char puffer[512];
        for (ssize_t n; (n = ::read(lesen_, puffer, sizeof puffer)) > 0;)
            rest_.append(puffer, n);
        for (qsizetype ende; (ende = rest_.indexOf('\n')) >= 0; rest_.remove(0, ende + 1))
            zeilen_ << QString::fromUtf8(rest_.left(ende));
    }

    pid_t kind_ = -1;
    int schreiben_ = -1;
    int lesen_ = -1;
    QByteArray rest_;
    QStringList zeilen_;
    QString adresse_;
};

Verwalter* verwalter = nullptr;
Fensterverwalter* fenster = nullptr;

// Die Bewertung, die der Benutzer dem ersten Lied gibt, ohne zu speichern.
constexpr qint16 bewertung = 9;

// Die Bewertung des ersten Lieds in dieser Indexdatei; -1, wenn sie sich nicht laden lässt.
qint16 Bewertung(const QString& datei)
{
    Aufbau c(datei);
    return c.laden() && c.u.p.index.IndexAnzahl >= 1 ? c.u.p.index.IndexEintrag[1].Datei_Qualität : qint16(-1);
}

// Was der Verwalter zum Ende des Speicherns hörte: "fertig 1" oder "fertig 0".
QStringList Fertig(const QStringList& zeilen)
{
    QStringList fertig;
    for (const QString& z : zeilen)
        if (z.startsWith(QLatin1String("fertig ")))
            fertig << z;
    return fertig;
}

// Ob ein anderes Programm die Sperre des Ordners hält, während der
// Verwalter abmeldet, und bis wann: während das regelmäßige Speichern auf
// sie wartet, bis kurz nach dem Abmelden oder bis der Verwalter die Antwort
// hat; oder, ohne dass ein Speichern läuft, bis er sie hat.
enum class Fremd { Keine, WirdFrei, BleibtBelegt, BelegtOhneSpeichern };

} // namespace

Q_DECLARE_METATYPE(Fremd)
Q_DECLARE_METATYPE(Antwort)

class tst_frmMainSitzung : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (fenster->ohneServer())
            QSKIP(qPrintable(fenster->fehler()));
        QVERIFY2(!verwalter->adresse().isEmpty(), "der Sitzungsverwalter meldet keine Adresse");
        QTRY_VERIFY_WITH_TIMEOUT(verwalter->zeilen().contains(QStringLiteral("angemeldet")), 10000);
    }

    void abmelden_data()
    {
        QTest::addColumn<QString>("stil");       // was der Verwalter erlaubt: keine Frage, nur Fehler, alle
        QTest::addColumn<bool>("automatisch");   // DateiAutomatischSpeichern
        QTest::addColumn<Fremd>("sperre");
        QTest::addColumn<Antwort>("antwort");    // auf "Die Indexdatei wurde geändert. …", falls gefragt
        QTest::addColumn<bool>("gefragt");
        QTest::addColumn<bool>("gespeichert");   // was der Verwalter hört
        QTest::addColumn<bool>("imAbzug");       // hält die Datei die Änderung, als er es hört?
        QTest::addColumn<bool>("endet");

        // Das regelmäßige Speichern wartet auf die Sperre; das Abmelden
        // wartet nicht, bis es zurückkehrt, sondern speichert selbst.
        QTest::newRow("Speichern wartet auf die Sperre, sie wird frei")
            << "keine" << true << Fremd::WirdFrei << Antwort::Ok << false << true << true << true;
        // Länger belegt, als gewartet wird: "nicht gespeichert", und die
        // Änderung kommt in die Datei, sobald die Sperre frei ist.
        QTest::newRow("Speichern wartet auf die Sperre, sie bleibt belegt")
            << "keine" << true << Fremd::BleibtBelegt << Antwort::Ok << false << false << false << true;
        QTest::newRow("Sperre belegt, kein Speichern läuft")
            << "keine" << true << Fremd::BelegtOhneSpeichern << Antwort::Ok << false << false << false << true;
        // "Vor dem Speichern fragen": nur, wo der Verwalter fragen lässt.
        QTest::newRow("Speichern mit Frage, keine Frage erlaubt")
            << "keine" << false << Fremd::Keine << Antwort::Ok << false << true << true << true;
        QTest::newRow("Speichern mit Frage, nur Fehlermeldungen erlaubt")
            << "fehler" << false << Fremd::Keine << Antwort::Ok << false << true << true << true;
        QTest::newRow("Speichern mit Frage, Ja")
            << "alle" << false << Fremd::Keine << Antwort::Ja << true << true << true << true;
        QTest::newRow("Speichern mit Frage, Nein")
            << "alle" << false << Fremd::Keine << Antwort::Nein << true << true << false << true;
        // "Abbrechen" bricht das Herunterfahren ab; das Programm läuft weiter.
        QTest::newRow("Speichern mit Frage, Abbrechen")
            << "alle" << false << Fremd::Keine << Antwort::Abbrechen << true << false << false << false;
    }

    void abmelden()
    {
        QFETCH(QString, stil);
        QFETCH(bool, automatisch);
        QFETCH(Fremd, sperre);
        QFETCH(Antwort, antwort);
        QFETCH(bool, gefragt);
        QFETCH(bool, gespeichert);
        QFETCH(bool, imAbzug);
        QFETCH(bool, endet);

        SyncSitzung s;
        s.liederLaden();
        if (QTest::currentTestFailed())
            return;
        AbmeldenAnbinden(s.haupt);
        QVERIFY(QTest::qWaitForWindowExposed(&s.haupt));
        auto& e = s.t.p.einstellungen;
        e.intEinstellungenDateiAutomatischSpeichern = automatisch ? 1 : 0;
        e.intEinstellungenBeendenReaktion = 0;
        const QString abzug = s.t.pfad(QStringLiteral("abzug.kdx"));
        const QString sichern = QStringLiteral("sichern %1 %2 %3").arg(stil, s.pfad, abzug);
        verwalter->vergessen();
        // Jede Zeile hier setzt den Verwalter für die nächste zurück.
        const auto zurück = qScopeGuard([] {
            IndexOrdnerSperreWartenSetzen(std::chrono::milliseconds::zero());
            verwalter->senden(QStringLiteral("abbrechen"));
            // Auch nach einem Fehlschlag dieser Zeile, nach dem QTRY nicht mehr wartet.
            for (int i = 0; i < 500 && !verwalter->zeilen().contains(QStringLiteral("abgebrochen")); ++i)
                QTest::qWait(10);
        });
        if (gefragt)
            s.t.ui.antworten = { antwort };

        FremdeSperre anderes { s.t.ordner.path(), Sperre::Flock };
        QTimer takt;
        bool abgemeldet = false;
        const auto ändernUndAbmelden = [&] {
            abgemeldet = true;
            s.t.p.index.IndexEintrag[1].Datei_Qualität = bewertung;
            s.t.p.index.IndexGeändert = true;
            verwalter->senden(sichern);
        };
        // Bleibt die Sperre belegt, gibt das andere Programm sie erst frei,
        // als der Verwalter die Antwort hat.
        QObject::connect(&takt, &QTimer::timeout, &s.haupt, [&] {
            if (abgemeldet && !Fertig(verwalter->zeilen()).isEmpty())
                anderes.freigeben();
        });
        takt.start(10);
        if (sperre == Fremd::Keine) {
            anderes.freigeben();
            ändernUndAbmelden();
        } else if (sperre == Fremd::BelegtOhneSpeichern) {
            QVERIFY(anderes.gesperrt());
            IndexOrdnerSperreWartenSetzen(std::chrono::milliseconds(400));
            ändernUndAbmelden();
        } else {
            QVERIFY(anderes.gesperrt());
            // Das regelmäßige Speichern beginnt und wartet auf die Sperre;
            // dann ändert der Benutzer die Bewertung, und der Desktop meldet ab.
            IndexOrdnerSperreWartenSetzen(std::chrono::milliseconds(sperre == Fremd::WirdFrei ? 5000 : 400));
            s.t.p.index.IndexEintrag[1].Datei_Qualität = 3;
            s.t.p.index.IndexGeändert = true;
            e.intEinstellungenRegelmäßigSpeichernAlle = 1;
            s.t.p.index.LetzteSpeicherZeit = s.t.uhr.jetzt().addSecs(-3600);
            QObject::connect(&takt, &QTimer::timeout, &s.haupt, [&] {
                if (abgemeldet || !s.t.ui.wartenOffen || !s.t.p.index.IndexWirdGespeichert)
                    return;
                s.haupt.tmrScrollUpdate.stop();
                ändernUndAbmelden();
                if (sperre == Fremd::WirdFrei)
                    QTimer::singleShot(300, &s.haupt, [&] { anderes.freigeben(); });
            });
            s.haupt.tmrScrollUpdate.start(20);
        }

        QTRY_VERIFY_WITH_TIMEOUT(!Fertig(verwalter->zeilen()).isEmpty(), 15000);
        const QStringList zeilen = verwalter->zeilen();
        QCOMPARE(Fertig(zeilen),
            QStringList { gespeichert ? QStringLiteral("fertig 1") : QStringLiteral("fertig 0") });
        QCOMPARE(Bewertung(abzug) == bewertung, imAbzug);
        // Die Erlaubnis zu fragen wird nur erbeten, wo gefragt würde.
        QCOMPARE(zeilen.contains(QStringLiteral("frage-erbeten normal")), gefragt);
        QCOMPARE(s.t.ui.meldungsTexte().filter(QStringLiteral("Die Indexdatei wurde geändert.")).size(), gefragt ? 1 : 0);
        if (gefragt)
            QCOMPARE(zeilen.filter(QStringLiteral("frage-fertig")),
                QStringList { antwort == Antwort::Abbrechen ? QStringLiteral("frage-fertig 1")
                                                            : QStringLiteral("frage-fertig 0") });
        QCOMPARE(s.t.ui.unerwarteteFragen, 0);

        if (endet) {
            QTRY_VERIFY_WITH_TIMEOUT(s.haupt.beendet(), 10000);
            // Was nicht im Abzug stand, weil der Benutzer "Nein" sagte, steht
            // auch danach nicht in der Datei; sonst steht es dort.
            QCOMPARE(Bewertung(s.pfad) == bewertung, antwort != Antwort::Nein);
        } else {
            QTest::qWait(300);
            QVERIFY(!s.haupt.beendet());
            QVERIFY(s.t.p.index.IndexGeändert);
        }
        takt.stop();
    }
};

int main(int argc, char* argv[])
{
    // Vor der QApplication: sie meldet sich beim Verwalter an, den
    // SESSION_MANAGER nennt, und nur über xcb.
    Fensterverwalter x;
    fenster = &x;
    Verwalter v;
    verwalter = &v;
    if (!v.adresse().isEmpty())
        ::setenv("SESSION_MANAGER", QFile::encodeName(v.adresse()).constData(), 1);
    QApplication app(argc, argv);
    tst_frmMainSitzung test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frmMainSitzung.moc"
