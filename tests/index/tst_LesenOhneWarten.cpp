// Jeder Leser einer Datei des Benutzers öffnet ohne zu warten und liest nur
// eine gewöhnliche Datei: eine Pipe (oder ein Verweis auf eine) unter dem
// Namen, schon beim Aufruf oder erst unmittelbar vor dem Öffnen an die
// Stelle der Datei getreten (über den Haken der Leser), hält nichts auf und
// wird mit einer Meldung abgelehnt, die die Datei nennt. Ein Start, dessen
// Indexdatei eine Pipe ist, sagt es und läuft ohne Indexdatei weiter.
//
// Jeder Leser läuft in einem eigenen Thread. Wartet er nach einer Frist noch,
// öffnet der Test das andere Ende der Pipe, bis er zurückkehrt: ein Warten
// wird so ein Fehlschlag ("wartete"), nie ein Test, der hängt.
#include "IndexLadenAufbau.h"
#include "cdonline/CDDB.h"
#include "cdonline/Internet.h"
#include "common/DateiVerschieben.h"
#include "common/modRegistry.h"
#include "formats/Medien.h"
#include "index/Importe.h"
#include "index/IndexVerwaltung.h"
#include "platform/System.h"
#include "support/Dateihilfen.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QFile>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Wie lange ein Leser zurückkehren muss, bevor er als wartend gilt. Eine
// Grenze gegen das Hängen, kein Maß der Geschwindigkeit.
constexpr auto frist = std::chrono::seconds(10);

// Ein Leser: unter welchem Namen im Testordner er liest, was dort vorher steht
// (leer: der Aufbau legt es selbst an) und was er mit der Datei tut; sein
// Ausgang als Text.
struct Leser {
    const char* name;
    const char* datei;
    QByteArray inhalt;
    std::function<void(TestUmgebung& u, const QString& pfad)> aufbauen;
    std::function<QString(TestUmgebung& u, const QString& pfad)> lesen;
};

QString Meldungen(const TestUmgebung& u)
{
    QStringList l;
    for (const AufgezeichneteMeldung& m : u.ui.meldungen)
        l << m.text;
    return l.join(QStringLiteral("\n--\n"));
}

const QByteArray playliste = "#EXTM3U\r\n/musik/a.mp3\r\n";

const QList<Leser>& AlleLeser()
{
    static const QList<Leser> leser {
        { "Indexdatei beim Start", "i.kdx", "#TAG:kx102\r\n", {},
            [](TestUmgebung& u, const QString& pfad) {
                IndexOptionen optionen;
                EreignisZustand ereignisse;
                FensterAttrappe fenster;
                IndexDateiAnbindung a { optionen, ereignisse, &fenster };
                u.p.einstellungen.intEinstellungenStartBildschirm = 0;
                u.p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
                u.p.einstellungen.strEinstellungenDateiname = pfad;
                const bool geladen = StandardDateiLaden(u.p, a, false);
                return QString(geladen && u.p.index.IndexGeladen ? "geladen" : "nicht geladen") + " | "
                    + fenster.aufrufe.filter("IndexDateiAnzeigen").join(',') + " | " + Meldungen(u);
            } },
        { "Kopieren", "a/Lied.mp3", "ID3", {},
            [](TestUmgebung& u, const QString& pfad) {
                QString ziel = u.pfad(QStringLiteral("b/Lied.mp3"));
                QString meldung;
                const qint16 r = DateiVerschieben(u.p, pfad, ziel, 0, meldung, 2);
                const QString zielDa = QFile::exists(ziel) ? "Ziel da" : "kein Ziel";
                return QString::number(r) + " | " + meldung + " | " + zielDa;
            } },
        { "Änderungszeit", "a.mp3", "ID3", {},
            [](TestUmgebung&, const QString& pfad) {
                QDateTime zeit;
                return QString::number(GetFTime(pfad, zeit));
            } },
        { "Playliste", "liste.m3u", playliste, {},
            [](TestUmgebung& u, const QString& pfad) {
                HinzufügenEinrichten(u, QStringLiteral("000"));
                u.p.einstellungen.intEinstellungenStartBildschirm = 0;
                const bool gelesen = PlaylistLesen(u.p, pfad, false, false, false);
                return QString::number(gelesen) + " | " + Meldungen(u);
            } },
        { "Datei mit Dateinamen", "namen.txt", "/musik/a.mp3\r\n", {},
            [](TestUmgebung& u, const QString& pfad) {
                HinzufügenEinrichten(u, QStringLiteral("000"));
                u.p.einstellungen.intEinstellungenStartBildschirm = 0;
                const bool gelesen = DateiMitDateinamenLesen(u.p, pfad, true, false, false, false);
                return QString::number(gelesen) + " | " + Meldungen(u);
            } },
        { "Adressdatei", "adressen.dat", "InetURLs110\r\n", {},
            [](TestUmgebung& u, const QString& pfad) {
                Feld<QString> adressen;
                Feld<QString> namen;
                const bool geladen = InternetSucheLaden(u.p, pfad, adressen, namen, QString());
                return QString::number(geladen) + " | " + Meldungen(u);
            } },
        { "CD-Datei", nullptr, {},
            [](TestUmgebung& u, const QString&) {
                CDDatensatz cd;
                cd.DiscID = QStringLiteral("04015202");
                cd.Album = QStringLiteral("Geräusch");
                cd.TitelAnzahl = 1;
                cd.Titel[1] = QStringLiteral("Eins");
                cd.Offset[1] = 150;
                cd.Länge = 60;
                QVERIFY(CDDBCDSpeichern(u.p, cd.DiscID, cd));
            },
            [](TestUmgebung& u, const QString&) {
                CDDatensatz cd;
                const bool gelesen = CDDBCDLesen(u.p, QStringLiteral("04015202"), cd, false);
                return QString(gelesen ? "gelesen: " : "nicht gelesen: ") + cd.Album;
            } },
        { "Sicherungskopien", "i.kdx - Backup vom 01.01.2003 10-00-00.bak", "#TAG:kx102\r\n", {},
            [](TestUmgebung& u, const QString&) {
                u.p.einstellungen.strEinstellungenDateiname = u.pfad(QStringLiteral("i.kdx"));
                QStringList l;
                for (const Sicherungskopie& k : SicherungskopienSuchen(u.p))
                    l << k.text;
                return l.join(',');
            } },
        { "Mediendatei", "lied.mp3", QByteArray("ID3\3\0\0\0\0\0\x10TIT2\0\0\0\6\0\0\0Titel", 26), {},
            [](TestUmgebung& u, const QString& pfad) {
                MedienLeseUmgebung m;
                m.DateitypSchlüssel = u.p.konstanten.StandardDateitypen.Schlüssel;
                m.DateitypFlags = u.p.konstanten.StandardDateitypen.Flags;
                const IndexEintrag e = MedienInfosLesen(
                    u.p, pfad, u.p.konstanten.LeererEintrag, QStringLiteral("1111"), false, true, false, m);
                return QString::number(e.Datei_Grösse) + " | " + e.Tag_ID3v2_TIT2;
            } },
        { "Eintrag des Audioplayers", "daten/applications/spieler.desktop",
            "[Desktop Entry]\nType=Application\nExec=spieler %U\n",
            [](TestUmgebung& u, const QString&) {
                const QString programm = u.datei(QStringLiteral("bin/spieler"), "#!/bin/sh\n");
                QVERIFY(::chmod(QFile::encodeName(programm).constData(), 0755) == 0);
            },
            [](TestUmgebung& u, const QString&) {
                PlayerSuche suche;
                suche.standardAnwendung = [](const QString&) { return QStringLiteral("spieler.desktop"); };
                suche.datenOrdner = QStringList { u.pfad(QStringLiteral("daten")) };
                suche.suchPfad = QStringList { u.pfad(QStringLiteral("bin")) };
                return AudioplayerSuchen(suche);
            } },
    };
    return leser;
}

const Leser* LeserNamens(const QString& name)
{
    for (const Leser& l : AlleLeser())
        if (QString::fromUtf8(l.name) == name)
            return &l;
    return nullptr;
}

// Wo der Leser liest: der Name im Testordner, oder bei der CD-Datei ihr Platz
// im Datenordner.
QString LesePfad(TestUmgebung& u, const Leser& l)
{
    return l.datei ? u.pfad(QString::fromUtf8(l.datei)) : CDDatenDatei(u.p, QStringLiteral("04015202"));
}

// Legt an, was der Leser l vorfindet (seine Umgebung und seine Datei); der
// Pfad, den er liest.
QString LeserBereiten(TestUmgebung& u, const Leser& l)
{
    const QString pfad = LesePfad(u, l);
    if (l.aufbauen)
        l.aufbauen(u, pfad);
    if (l.datei && !l.inhalt.isNull())
        u.datei(QString::fromUtf8(l.datei), l.inhalt);
    return pfad;
}

// Öffnet das Schreibende der Pipe unter pfad (oder hinter dem Verweis) und
// schließt es gleich wieder: ein Leser, der auf einen Schreiber wartet, kehrt
// zurück und liest das Ende.
void PipeFreigeben(const QString& pfad)
{
    for (const QString& p : { pfad, pfad + QStringLiteral(".pipe") }) {
        const int fd = ::open(QFile::encodeName(p).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
}

// Führt lesen in einem eigenen Thread aus; kehrt er binnen der Frist nicht
// zurück, wird die Pipe unter pfad freigegeben, bis er es tut, und sein
// Ausgang beginnt mit "wartete".
QString OhneHängen(const std::function<QString()>& lesen, const QString& pfad)
{
    std::promise<QString> ausgang;
    std::future<QString> fertig = ausgang.get_future();
    std::thread leser([&] { ausgang.set_value(lesen()); });
    bool wartete = false;
    if (fertig.wait_for(frist) != std::future_status::ready) {
        wartete = true;
        while (fertig.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            PipeFreigeben(pfad);
    }
    leser.join();
    const QString text = fertig.get();
    return wartete ? QStringLiteral("wartete: ") + text : text;
}

// Setzt den Haken der Leser für die Dauer eines Tests: beim ersten Öffnen
// von ziel tritt die Sonderdatei an seine Stelle.
struct TauschBeimÖffnen {
    TauschBeimÖffnen(const QString& ziel, const QString& sonder)
    {
        LesenHakenSetzen([ziel, sonder, getauscht = std::make_shared<std::atomic<bool>>(false)](const QString& pfad) {
            if (pfad != ziel || getauscht->exchange(true))
                return;
            QFile::remove(ziel);
            SonderdateiAnlegen(sonder, ziel);
        });
    }
    ~TauschBeimÖffnen() { LesenHakenSetzen({}); }
    TauschBeimÖffnen(const TauschBeimÖffnen&) = delete;
    TauschBeimÖffnen& operator=(const TauschBeimÖffnen&) = delete;
};

// Setzt den Haken der Leser für die Dauer eines Tests und schreibt auf, was
// unmittelbar vor einem Öffnen zum Lesen unter dem Namen steht, wenn es keine
// gewöhnliche Datei ist: ein Gerät oder eine Pipe, die geöffnet würde.
struct ÖffnenBeobachten {
    ÖffnenBeobachten()
    {
        LesenHakenSetzen([geöffnet = geöffnet](const QString& pfad) {
            struct stat st {};
            if (::stat(QFile::encodeName(pfad).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
                const std::lock_guard<std::mutex> sperre(geöffnet->sperre);
                geöffnet->pfade << pfad;
            }
        });
    }
    ~ÖffnenBeobachten() { LesenHakenSetzen({}); }
    ÖffnenBeobachten(const ÖffnenBeobachten&) = delete;
    ÖffnenBeobachten& operator=(const ÖffnenBeobachten&) = delete;
    QStringList pfade() const
    {
        const std::lock_guard<std::mutex> sperre(geöffnet->sperre);
        return geöffnet->pfade;
    }

private:
    struct Liste {
        std::mutex sperre;
        QStringList pfade;
    };
    std::shared_ptr<Liste> geöffnet = std::make_shared<Liste>();
};

QString KeineDatei(const QString& pfad)
{
    return QStringLiteral("Die Datei '") + pfad
        + QStringLiteral("' ist keine gewöhnliche Datei (eine Pipe) und wird nicht gelesen.");
}

} // namespace

class tst_LesenOhneWarten : public QObject {
    Q_OBJECT

private slots:
    // erwartet: der Ausgang; %1 steht für den Pfad, den der Leser liest.
    void pipeHaeltNichtsAuf_data()
    {
        QTest::addColumn<QString>("leser");
        QTest::addColumn<QString>("sonder");
        QTest::addColumn<bool>("beimOeffnen"); // erst unmittelbar vor dem Öffnen an der Stelle der Datei
        QTest::addColumn<QString>("erwartet");
        const QString indexNichtGeladen
            = QStringLiteral("nicht geladen | IndexDateiAnzeigen((keine Datei geladen),0) | "
                             "Ihre Indexdatei '%1' konnte aufgrund eines Fehlers nicht "
                             "geladen bzw. erstellt werden.\n\n")
            + TestKonstanten().DateiFehlerHinweis;
        const QString importAbgelehnt = QStringLiteral("0 | ") + KeineDatei(QStringLiteral("%1"));
        struct Zeile {
            const char* leser;
            bool beimÖffnen;
            QString erwartet;
        };
        const QList<Zeile> zeilen {
            { "Indexdatei beim Start", false, indexNichtGeladen },
            { "Indexdatei beim Start", true, indexNichtGeladen },
            { "Kopieren", true,
                QStringLiteral("0 | ") + KeineDatei(QStringLiteral("%1")) + QStringLiteral(" | kein Ziel") },
            { "Änderungszeit", true, QStringLiteral("0") },
            { "Playliste", true, importAbgelehnt },
            { "Datei mit Dateinamen", true, importAbgelehnt },
            { "Adressdatei", true,
                QStringLiteral("0 | Die Adressdatei '%1' kann nicht geladen werden, da diese keine gewöhnliche Datei "
                               "ist (eine Pipe).\nDiese wird zur Anzeige der gewünschten Informationen benötigt. "
                               "Bitte installieren Sie die Datei erneut.") },
            { "CD-Datei", false, QStringLiteral("nicht gelesen: ") },
            { "CD-Datei", true, QStringLiteral("nicht gelesen: ") },
            { "Sicherungskopien", true, QStringLiteral("i.kdx - Backup vom 01.01.2003 10-00-00.bak") },
            { "Eintrag des Audioplayers", true, QString() },
            // Keine Datei: Größe -1, nichts gelesen.
            { "Mediendatei", false, QStringLiteral("-1 | ") },
            { "Mediendatei", true, QStringLiteral("-1 | ") },
        };
        for (const Zeile& z : zeilen)
            for (const char* sonder : { "Pipe", "Verweis auf eine Pipe" })
                QTest::addRow(
                    "%s, %s %s", z.leser, sonder, z.beimÖffnen ? "tritt beim Öffnen an die Stelle" : "liegt da")
                    << QString::fromUtf8(z.leser) << QString::fromUtf8(sonder) << z.beimÖffnen << z.erwartet;
    }
    void pipeHaeltNichtsAuf()
    {
        QFETCH(QString, leser);
        QFETCH(QString, sonder);
        QFETCH(bool, beimOeffnen);
        QFETCH(QString, erwartet);
        const Leser* l = LeserNamens(leser);
        QVERIFY(l);
        TestUmgebung u;
        const QString pfad = LeserBereiten(u, *l);
        QVERIFY(QFile::exists(pfad));
        std::optional<TauschBeimÖffnen> tausch;
        if (beimOeffnen) {
            tausch.emplace(pfad, sonder);
        } else {
            QVERIFY(QFile::remove(pfad));
            QVERIFY(SonderdateiAnlegen(sonder, pfad));
        }
        const QString ausgang = OhneHängen([&] { return l->lesen(u, pfad); }, pfad);
        QCOMPARE(ausgang, erwartet.contains(QStringLiteral("%1")) ? erwartet.arg(pfad) : erwartet);
        // Die Pipe bleibt, wie sie ist.
        QCOMPARE(Eintragsstand(pfad).section(',', 0, 0),
            sonder.startsWith(u"Verweis") ? QStringLiteral("Art 120000") : QStringLiteral("Art 10000"));
    }

    // Steht schon beim Aufruf ein Gerät oder eine Pipe (auch hinter einem
    // Verweis) unter dem Namen, sieht jeder Leser das, bevor er öffnet, und
    // öffnet es nie: schon das Öffnen eines Geräts kann etwas auslösen.
    void keinLeserOeffnetWasKeineDateiIst_data()
    {
        QTest::addColumn<QString>("leser");
        QTest::addColumn<QString>("sonder");
        for (const Leser& l : AlleLeser())
            for (const char* sonder : { "Pipe", "Verweis auf eine Pipe", "Geraet" })
                QTest::addRow("%s, %s", l.name, sonder) << QString::fromUtf8(l.name) << QString::fromUtf8(sonder);
    }
    void keinLeserOeffnetWasKeineDateiIst()
    {
        QFETCH(QString, leser);
        QFETCH(QString, sonder);
        const Leser* l = LeserNamens(leser);
        QVERIFY(l);
        TestUmgebung u;
        const QString pfad = LeserBereiten(u, *l);
        QVERIFY(QFile::exists(pfad));
        QVERIFY(QFile::remove(pfad));
        // Ein Gerät anzulegen braucht root; die Tests laufen als root.
        QVERIFY2(SonderdateiAnlegen(sonder, pfad), qPrintable(pfad));
        const QString vorher = Eintragsstand(pfad);
        ÖffnenBeobachten beobachten;
        (void)OhneHängen([&] { return l->lesen(u, pfad); }, pfad);
        QCOMPARE(beobachten.pfade(), QStringList());
        QCOMPARE(Eintragsstand(pfad), vorher);
    }
};

QTEST_GUILESS_MAIN(tst_LesenOhneWarten)
#include "tst_LesenOhneWarten.moc"
