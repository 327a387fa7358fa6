// Ersetzen beim Kopieren und Verschieben: das alte Ziel bleibt, bis die neue
// Datei ganz an seiner Stelle steht, auch wenn das Schreiben an einer Grenze
// der Dateigröße scheitert. Und die Reste abgebrochener Kopien: was niemand
// mehr sperrt, räumt die nächste Kopie in den Ordner weg, sonst nichts; wo das
// Dateisystem keine Sperren kennt, bleibt alles.
#include "common/DateiVerschieben.h"
#include "fileops/Exportieren.h"
#include "fileops/TextAnzeige.h"
#include "platform/System.h"
#include "platform/Zwischennamen.h"
#include "support/Dateihilfen.h"
#include "support/Groessengrenze.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/OhneRoot.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace {

struct stat Eintrag(const QString& pfad)
{
    struct stat st {};
    (void)::lstat(QFile::encodeName(pfad).constData(), &st);
    return st;
}

QStringList Eintraege(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Schreibt zuerst die Datei; die Zeit macht sie älter als jede Quelle.
QString AltesZiel(TestUmgebung& u, const QByteArray& inhalt)
{
    const QString pfad = u.datei(QStringLiteral("b/Lied.mp3"), inhalt);
    ZeitSetzen(pfad, QDateTime(QDate(1999, 1, 1), QTime(12, 0, 0)));
    return pfad;
}

// Ein zweiter Prozess (flock(1) aus util-linux), der die Datei mit flock
// sperrt, bis seine Eingabe endet: wie ein Kopierer, der noch schreibt.
struct SperrenderProzess {
    QProcess prozess;
    bool sperrt = false;

    explicit SperrenderProzess(const QString& pfad)
    {
        prozess.start(QStringLiteral("flock"), {QStringLiteral("--exclusive"), pfad, QStringLiteral("sh"),
                                                QStringLiteral("-c"), QStringLiteral("echo gesperrt; exec cat")});
        sperrt = prozess.waitForStarted() && prozess.waitForReadyRead(10000)
            && prozess.readAll().startsWith("gesperrt");
    }
    ~SperrenderProzess()
    {
        prozess.closeWriteChannel();
        if (!prozess.waitForFinished(10000))
            prozess.kill();
    }
};

// Ein Dateisystem ohne Sperren, solange es lebt: jedes flock scheitert mit
// diesem Fehler.
struct SperrenFehlen {
    static inline int fehler = 0;
    static inline int versuche = 0;
    int (*vorher)(int, int) = KopieSperren;

    explicit SperrenFehlen(int e)
    {
        fehler = e;
        versuche = 0;
        KopieSperren = [](int, int) {
            ++versuche;
            errno = fehler;
            return -1;
        };
    }
    ~SperrenFehlen() { KopieSperren = vorher; }
    SperrenFehlen(const SperrenFehlen&) = delete;
    SperrenFehlen& operator=(const SperrenFehlen&) = delete;
};

// Schreibt auf einem der drei Wege, die eine neue Datei neben dem Ziel anlegen
// (art: kopieren, exportieren, Text), nach ziel; ob es gelang. Kopiert und
// exportiert wird die Datei quelle; meldung: die des Kopierens.
bool NeuNebenDemZiel(TestUmgebung& u, const QString& art, const QString& quelle, const QString& ziel, QString& meldung)
{
    if (art == u"kopieren") {
        QString wohin = ziel;
        return DateiVerschieben(u.p, quelle, wohin, 0, meldung, 2) == -1;
    }
    if (art == u"exportieren") {
        HinzufügenEinrichten(u, QStringLiteral("000"));
        u.p.einstellungen.intEinstellungenPlaylistFürWinamp = 0;
        ImIndex(u.p, quelle);
        u.ui.antworten = {Antwort::Abbrechen}; // die Datei danach nicht zeigen
        return ListeExportieren(u.p, Feld<qint32>{1}, ziel, ExportModus::Playliste, {}, {}, {});
    }
    u.ui.speichernAntworten = {ziel};
    return TextSpeichern(u.p, QStringLiteral("Zeile"), QStringLiteral("Text"), QString()) == ziel;
}

}  // namespace

class tst_DateiErsetzen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { DateigrößenSignalIgnorieren(); }

    // Die Quelle ist größer als die Grenze. Wo der Inhalt kopiert werden muss,
    // scheitert das mit "Datenträger voll", und das alte Ziel ist dieselbe
    // Datei mit denselben Bytes; im selben Dateisystem wird die Quelle über
    // das Ziel umbenannt, was keine Grenze aufhält.
    void ersetzenUnterGrenze_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<int>("regel");
        QTest::addColumn<bool>("fragen");
        QTest::addColumn<bool>("anderesDateisystem");
        QTest::addColumn<bool>("gelingt");
        QTest::newRow("kopieren, immer ersetzen") << 0 << 2 << false << false << false;
        QTest::newRow("kopieren, Frage: Ersetzen (!)") << 0 << 0 << true << false << false;
        QTest::newRow("kopieren, ältere ersetzen, sonst Meldung") << 0 << 3 << false << false << false;
        QTest::newRow("kopieren, ältere ersetzen, sonst nie") << 0 << 4 << false << false << false;
        QTest::newRow("verschieben über Dateisysteme, immer ersetzen") << 1 << 2 << false << true << false;
        QTest::newRow("verschieben über Dateisysteme, Frage: Ersetzen (!)") << 1 << 0 << true << true << false;
        QTest::newRow("verschieben im Dateisystem: umbenannt") << 1 << 2 << false << false << true;
    }
    void ersetzenUnterGrenze()
    {
        QFETCH(int, modus);
        QFETCH(int, regel);
        QFETCH(bool, fragen);
        QFETCH(bool, anderesDateisystem);
        QFETCH(bool, gelingt);

        TestUmgebung u;
        QTemporaryDir anderswo(QStringLiteral("/dev/shm/tabulon-test-XXXXXX"));
        if (anderesDateisystem
            && (!anderswo.isValid() || Eintrag(anderswo.path()).st_dev == Eintrag(u.ordner.path()).st_dev))
            QSKIP("Kein zweites Dateisystem neben dem temporären Ordner.");
        const QByteArray inhalt(256 * 1024, 'q');
        QString quelle = u.datei(QStringLiteral("a/Lied.mp3"), inhalt);
        if (anderesDateisystem) {
            const QString dort = anderswo.filePath(QStringLiteral("Lied.mp3"));
            QVERIFY(QFile::rename(quelle, dort) || (QFile::copy(quelle, dort) && QFile::remove(quelle)));
            quelle = dort;
        }
        const QByteArray alt = QByteArray("ID3") + QByteArray(3000, '\0') + QByteArray("altes Lied\r\n");
        const QString ziel = AltesZiel(u, alt);
        const struct stat vorher = Eintrag(ziel);
        const struct stat quellEintrag = Eintrag(quelle);
        if (fragen)
            u.ui.verschiebenAntworten = {DateiExistiertWahl::Ersetzen};

        QString benutzt = ziel;
        QString meldung;
        qint16 ergebnis = 0;
        {
            GrößenGrenze grenze(64 * 1024);
            QVERIFY(grenze.aktiv);
            ergebnis = DateiVerschieben(u.p, quelle, benutzt, qint16(modus), meldung, qint16(regel));
        }
        QCOMPARE(u.ui.verschiebenBeschreibungen.size(), fragen ? 1 : 0);
        QCOMPARE(benutzt, ziel);
        QCOMPARE(Eintraege(u.pfad(QStringLiteral("b"))), QStringList{QStringLiteral("Lied.mp3")});
        if (gelingt) {
            QCOMPARE(ergebnis, qint16(-1));
            QCOMPARE(meldung, QString());
            QCOMPARE(Lesen(ziel), inhalt);
            QCOMPARE(Eintrag(ziel).st_ino, quellEintrag.st_ino);
            QVERIFY(!QFile::exists(quelle));
            return;
        }
        QCOMPARE(ergebnis, qint16(0));
        QCOMPARE(meldung, QStringLiteral("Es ist ein Fehler beim Ändern des Dateinamens '") + quelle
                              + QStringLiteral("' aufgetreten.\nDatenträger voll (Fehler 61)."));
        QCOMPARE(Lesen(ziel), alt);
        QCOMPARE(Eintrag(ziel).st_ino, vorher.st_ino);
        QCOMPARE(Eintrag(ziel).st_mtim.tv_sec, vorher.st_mtim.tv_sec);
        QCOMPARE(Lesen(quelle), inhalt);
    }

    // Was das System zu ersetzen verwehrt; ein Schreibschutz allein tut das
    // nicht (der Ordner entscheidet), Unveränderlich und Nur-Anhängen schon.
    void ersetzenVerwehrt_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("verwehrt");
        QTest::newRow("gewöhnliche Datei") << "" << false;
        QTest::newRow("schreibgeschützte Datei") << "lesen" << false;
        QTest::newRow("unveränderliche Datei") << "unveränderlich" << true;
        QTest::newRow("Datei nur zum Anhängen") << "anhängen" << true;
        QTest::newRow("unveränderlicher Ordner") << "ordner" << true;
    }
    void ersetzenVerwehrt()
    {
        QFETCH(QString, art);
        QFETCH(bool, verwehrt);
        TestUmgebung u;
        const QString ziel = AltesZiel(u, "alt");
        const QString quelle = u.datei(QStringLiteral("a/Lied.mp3"), "neu");
        std::optional<UnveränderlichSperre> sperre;
        if (art == u"lesen")
            QVERIFY(QFile::setPermissions(ziel, QFileDevice::ReadOwner));
        else if (art == u"anhängen" && !Merkmal(ziel, FS_APPEND_FL, true))
            QSKIP("Das Dateisystem erlaubt hier keine Dateien nur zum Anhängen.");
        else if (art == u"unveränderlich" || art == u"ordner") {
            sperre.emplace(art == u"ordner" ? u.pfad(QStringLiteral("b")) : ziel);
            if (!sperre->aktiv)
                QSKIP("Das Dateisystem erlaubt hier keine unveränderlichen Einträge.");
        }
        QCOMPARE(ErsetzenVerwehrt(ziel), verwehrt);

        QString benutzt = ziel;
        QString meldung;
        const qint16 ergebnis = DateiVerschieben(u.p, quelle, benutzt, 0, meldung, 2);
        // Verwehrt es erst das Umbenennen, sagt die neue Datei, dass es am Ziel
        // lag, und verschwindet wieder.
        bool amZiel = false;
        if (verwehrt && art != u"ordner") {
            NeueDatei neu(ziel);
            QCOMPARE(neu.Anlegen(), 0);
            QVERIFY(AllesSchreiben(neu.fd(), "neu"));
            QVERIFY(neu.Übernehmen(true) != 0);
            amZiel = neu.AmZielGescheitert();
        }
        if (art == u"anhängen")
            Merkmal(ziel, FS_APPEND_FL, false);
        sperre.reset();

        QCOMPARE(Eintraege(u.pfad(QStringLiteral("b"))), QStringList{QStringLiteral("Lied.mp3")});
        QCOMPARE(Lesen(quelle), QByteArray("neu"));
        if (!verwehrt) {
            QCOMPARE(ergebnis, qint16(-1));
            QCOMPARE(Lesen(ziel), QByteArray("neu"));
            return;
        }
        QCOMPARE(ergebnis, qint16(0));
        QCOMPARE(meldung, QStringLiteral("Die Datei '") + ziel
                              + QStringLiteral("' konnte nicht überschrieben werden, da diese nicht gelöscht werden kann."));
        QCOMPARE(Lesen(ziel), QByteArray("alt"));
        QCOMPARE(amZiel, art != u"ordner");
    }

    // Reste im Zielordner: die freie Datei mit einem eigenen Zwischennamen
    // geht; unter einem solchen Namen bleibt die gesperrte eines anderen
    // Prozesses, ein Verweis (und seine Datei) und ein Ordner. Jeder andere
    // Name bleibt, auch die freien Dateien eines anderen Programms nach dem
    // Muster ".~kopie-XXXXXX" und ein Name mit falschem Prüfteil.
    void resteAufraeumen()
    {
        TestUmgebung u;
        const auto eigener = [] { return QString::fromLatin1(ZwischennameBilden(".~kopie-")); };
        const QString quelle = u.datei(QStringLiteral("a/Lied.mp3"), "Musik");
        u.datei("b/" + eigener(), "Rest eines Abbruchs");
        const QString gesperrtName = eigener(), verweis = eigener(), ordner = eigener();
        const QString gesperrt = u.datei("b/" + gesperrtName, "wird noch geschrieben");
        const QString fremd = u.datei(QStringLiteral("fremd.mp3"), "fremd");
        QVERIFY(QFile::link(fremd, u.pfad("b/" + verweis)));
        QVERIFY(QDir().mkpath(u.pfad("b/" + ordner)));
        QString nachgemacht = eigener();
        nachgemacht.back() = nachgemacht.back() == u'x' ? u'y' : u'x';
        QStringList andere { QStringLiteral(".~kopie-12345"), QStringLiteral(".~kopie-1234567"),
            QStringLiteral("x.~kopie-abcdef"), QStringLiteral(".~Kopie-abcdef"), QStringLiteral(".kopie-abcdef"),
            nachgemacht };
        for (int i = 0; i < 50; ++i)
            andere << QStringLiteral(".~kopie-a%1B%2cd").arg(i / 10).arg(i % 10);
        for (const QString& n : std::as_const(andere))
            u.datei(QStringLiteral("b/") + n, "anderer Name");
        SperrenderProzess sperre(gesperrt);
        QVERIFY(sperre.sperrt);

        QString ziel = u.pfad(QStringLiteral("b/Lied.mp3"));
        QString meldung;
        QCOMPARE(DateiVerschieben(u.p, quelle, ziel, 0, meldung, 0), qint16(-1));

        QStringList erwartet = andere + QStringList { gesperrtName, verweis, ordner, QStringLiteral("Lied.mp3") };
        erwartet.sort();
        QStringList da = Eintraege(u.pfad(QStringLiteral("b")));
        da.sort();
        QCOMPARE(da, erwartet);
        QCOMPARE(Lesen(gesperrt), QByteArray("wird noch geschrieben"));
        QCOMPARE(Lesen(fremd), QByteArray("fremd"));
        QCOMPARE(Lesen(ziel), QByteArray("Musik"));
    }

    // Wo das Dateisystem keine Sperren kennt (NFS ohne Sperrdienst, manche
    // FUSE-Dateisysteme), wird ungesperrt kopiert, exportiert und als Text
    // gespeichert. Ein Rest im Ordner bleibt dort: er ließe sich nicht von
    // einer laufenden Kopie unterscheiden.
    void ohneSperren_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("fehler");
        QTest::newRow("kopieren, NFS ohne Sperrdienst") << "kopieren" << ENOLCK;
        QTest::newRow("exportieren, FUSE ohne flock (EOPNOTSUPP)") << "exportieren" << EOPNOTSUPP;
        QTest::newRow("als Text speichern, FUSE ohne flock (ENOSYS)") << "Text" << ENOSYS;
    }
    void ohneSperren()
    {
        QFETCH(QString, art);
        QFETCH(int, fehler);
        TestUmgebung u;
        const QString restName = QString::fromLatin1(ZwischennameBilden(".~kopie-"));
        const QString rest = u.datei("b/" + restName, "Rest oder laufende Kopie");
        const QString quelle = u.datei(QStringLiteral("a/Lied.mp3"), "Musik");
        const QString ziel = u.pfad(art == u"kopieren" ? QStringLiteral("b/Lied.mp3")
                : art == u"exportieren"                ? QStringLiteral("b/liste.m3u")
                                                       : QStringLiteral("b/Text.txt"));
        const QByteArray erwartet = art == u"kopieren" ? QByteArray("Musik")
            : art == u"exportieren"                    ? QFile::encodeName(quelle) + "\r\n"
                                                       : QByteArray("Zeile\r\n");
        QString meldung;
        bool gelungen = false;
        {
            SperrenFehlen ohne(fehler);
            gelungen = NeuNebenDemZiel(u, art, quelle, ziel, meldung);
            QVERIFY(SperrenFehlen::versuche > 0);
        }
        QCOMPARE(meldung, QString());
        QVERIFY(gelungen);
        QCOMPARE(Lesen(ziel), erwartet);
        QCOMPARE(Lesen(rest), QByteArray("Rest oder laufende Kopie"));
        QCOMPARE(Eintraege(u.pfad(QStringLiteral("b"))), (QStringList { restName, QFileInfo(ziel).fileName() }));
        // Keine Warnung; nur der Export fragt wie immer, ob er die Datei zeigen soll.
        for (const AufgezeichneteMeldung& m : std::as_const(u.ui.meldungen))
            QCOMPARE(m.symbol, MeldungsSymbol::Frage);
        QCOMPARE(u.ui.meldungen.size(), art == u"exportieren" ? 1 : 0);
        QCOMPARE(u.ui.unerwarteteFragen, 0);
    }

    // In einen Ordner, den man beschreiben, aber nicht lesen darf (einen
    // Briefkasten, 0300), lässt sich kopieren, exportieren und als Text
    // speichern; nur die Reste darin sieht das Aufräumen nicht.
    void ordnerNurZumSchreiben_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("kopieren") << "kopieren";
        QTest::newRow("exportieren") << "exportieren";
        QTest::newRow("als Text speichern") << "Text";
    }
    void ordnerNurZumSchreiben()
    {
        QFETCH(QString, art);
        QVERIFY2(OhneRoot([&] {
            TestUmgebung u;
            const QString quelle = u.datei(QStringLiteral("a/Lied.mp3"), "Musik");
            const QByteArray ordner = QFile::encodeName(u.pfad(QStringLiteral("b")));
            QVERIFY(::mkdir(ordner.constData(), 0300) == 0);
            QString meldung;
            const bool gelungen = NeuNebenDemZiel(u, art, quelle, u.pfad(QStringLiteral("b/Ziel")), meldung);
            QVERIFY(::chmod(ordner.constData(), 0700) == 0);
            QVERIFY2(gelungen, qPrintable(meldung + u.ui.meldungsTexte().join('\n')));
            QCOMPARE(Eintraege(u.pfad(QStringLiteral("b"))), QStringList{QStringLiteral("Ziel")});
        }),
                 "ohne die Rechte von root");
    }

    // Hält ein anderes Programm die Sperre der eben angelegten Datei fest,
    // wartet das Schreiben nicht ohne Ende: nach kurzer Zeit scheitert es mit
    // einer Meldung, die das Ziel nennt; das alte Ziel bleibt, keine
    // vorläufige Datei bleibt liegen.
    void sperreWirdNieFrei_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("genannt"); // die Datei, die die Meldung nennt
        QTest::newRow("kopieren") << "kopieren" << "a/Lied.mp3";
        QTest::newRow("exportieren (die Meldung nennt keine Datei)") << "exportieren" << "";
        QTest::newRow("als Text speichern") << "Text" << "b/Ziel";
    }
    void sperreWirdNieFrei()
    {
        QFETCH(QString, art);
        QFETCH(QString, genannt);
        TestUmgebung u;
        const QString quelle = u.datei(QStringLiteral("a/Lied.mp3"), "Musik");
        const QString ziel = u.datei(QStringLiteral("b/Ziel"), "alt");
        ZeitSetzen(ziel, QDateTime(QDate(1999, 1, 1), QTime(12, 0, 0)));
        QString meldung;
        bool gelungen = true;
        {
            SperrenFehlen belegt(EWOULDBLOCK);
            gelungen = NeuNebenDemZiel(u, art, quelle, ziel, meldung);
            QVERIFY(SperrenFehlen::versuche > 1);
        }
        for (const AufgezeichneteMeldung& m : std::as_const(u.ui.meldungen))
            meldung += m.text;
        QVERIFY(!gelungen);
        QVERIFY2(meldung.contains(QStringLiteral("Fehler 55")), qPrintable(meldung));
        if (!genannt.isEmpty())
            QVERIFY2(meldung.contains(u.pfad(genannt)), qPrintable(meldung));
        QCOMPARE(Lesen(ziel), QByteArray("alt"));
        QCOMPARE(Eintraege(u.pfad(QStringLiteral("b"))), QStringList{QStringLiteral("Ziel")});
    }

    // Kommt an die Stelle des Ziels etwas, das keine gewöhnliche Datei ist,
    // während die neue Datei geschrieben wird, ersetzt das Übernehmen es
    // nicht: es scheitert und nennt, was dort steht; die eigene Datei geht.
    void zielWirdKeineDatei_data()
    {
        SonderdateiZeilen();
    }
    void zielWirdKeineDatei()
    {
        QFETCH(QString, sonder);
        QFETCH(QString, art);
        if (sonder == u"Geraet" && ::geteuid() != 0)
            QSKIP("Ein Gerät anlegen braucht root.");
        TestUmgebung u;
        const QString ziel = u.datei(QStringLiteral("b/Ziel"), "alt");
        {
            NeueDatei neu(ziel);
            QCOMPARE(neu.Anlegen(), 0);
            QVERIFY(AllesSchreiben(neu.fd(), "neu"));
            QVERIFY(QFile::remove(ziel));
            QVERIFY(SonderdateiAnlegen(sonder, ziel));
            const QString vorher = Eintragsstand(ziel);
            QCOMPARE(neu.Übernehmen(true), EEXIST);
            QCOMPARE(neu.KeineDatei(), art);
            QVERIFY(neu.AmZielGescheitert());
            QCOMPARE(Eintragsstand(ziel), vorher);
        }
        QStringList erwartet { QStringLiteral("Ziel") };
        if (sonder.startsWith(u"Verweis"))
            erwartet << QStringLiteral("Ziel.pipe");
        QCOMPARE(Eintraege(u.pfad(QStringLiteral("b"))), erwartet);
    }

    // Bis zum Übernehmen ist eine Datei, die eine gewöhnliche Datei ersetzt,
    // nur für ihren Besitzer lesbar (was sie hält, kann privat sein), danach
    // hat sie deren Rechte. Steht unter dem Namen nichts oder ein Verweis,
    // gleich worauf, hat sie von Anfang bis Ende, was eine neue Datei bekommt
    // (touch, cp ohne -p), und das Ziel des Verweises bleibt, wie es war.
    void rechteBisZumUebernehmen_data()
    {
        QTest::addColumn<QString>("amZiel");
        QTest::addColumn<uint>("rechte"); // für Anlegen
        QTest::addColumn<uint>("vorher"); // zwischen Anlegen und Übernehmen, unter umask 022
        QTest::addColumn<uint>("nachher");
        QTest::newRow("nichts, wie touch") << "" << 0666u << 0644u << 0644u;
        QTest::newRow("nichts, wie cp einer Datei mit 0640") << "" << 0640u << 0640u << 0640u;
        QTest::newRow("Datei mit 0604") << "Datei" << 0666u << 0600u << 0604u;
        QTest::newRow("Datei mit 0604, Kopie einer Datei mit 0644") << "Datei" << 0644u << 0600u << 0604u;
        QTest::newRow("Verweis auf eine Datei mit 0604") << "Verweis" << 0666u << 0644u << 0644u;
        QTest::newRow("Verweis auf eine Datei, Kopie einer Datei mit 0640") << "Verweis" << 0640u << 0640u << 0640u;
        QTest::newRow("Verweis ins Leere") << "Verweis ins Leere" << 0666u << 0644u << 0644u;
    }
    void rechteBisZumUebernehmen()
    {
        QFETCH(QString, amZiel);
        QFETCH(uint, rechte);
        QFETCH(uint, vorher);
        QFETCH(uint, nachher);
        TestUmgebung u;
        const QString ziel = u.pfad(QStringLiteral("b/Ziel"));
        const QString anderswo = u.pfad(QStringLiteral("a/Datei"));
        QVERIFY(QDir().mkpath(u.pfad(QStringLiteral("b"))));
        if (amZiel == u"Datei") {
            DateiSchreiben(ziel, "alt");
            QVERIFY(::chmod(QFile::encodeName(ziel).constData(), 0604) == 0);
        } else if (amZiel.startsWith(u"Verweis")) {
            if (amZiel == u"Verweis") {
                DateiSchreiben(anderswo, "fremd");
                QVERIFY(::chmod(QFile::encodeName(anderswo).constData(), 0604) == 0);
            }
            QVERIFY(::symlink(QFile::encodeName(anderswo).constData(), QFile::encodeName(ziel).constData()) == 0);
        }
        const struct stat fremdVorher = Eintrag(anderswo);
        const mode_t umaskVorher = ::umask(022);
        NeueDatei neu(ziel);
        const int angelegt = neu.Anlegen(mode_t(rechte));
        ::umask(umaskVorher);
        QCOMPARE(angelegt, 0);
        QVERIFY(AllesSchreiben(neu.fd(), "neu"));
        struct stat offen {};
        QVERIFY(::fstat(neu.fd(), &offen) == 0);
        QCOMPARE(uint(offen.st_mode & 07777), vorher);
        QCOMPARE(neu.Übernehmen(true), 0);
        QVERIFY(S_ISREG(Eintrag(ziel).st_mode));
        QCOMPARE(Lesen(ziel), QByteArray("neu"));
        QCOMPARE(uint(Eintrag(ziel).st_mode & 07777), nachher);
        if (amZiel == u"Verweis") {
            QCOMPARE(Lesen(anderswo), QByteArray("fremd"));
            QCOMPARE(Eintrag(anderswo).st_mode, fremdVorher.st_mode);
            QCOMPARE(Eintrag(anderswo).st_ino, fremdVorher.st_ino);
        }
    }

    // Die eigene vorläufige Datei ist gesperrt, solange sie geschrieben wird:
    // ein Aufräumen nebenher lässt sie stehen. Ohne Übernehmen verschwindet sie.
    void eigeneVorlaeufigeBleibtGesperrt()
    {
        TestUmgebung u;
        const QString ziel = u.pfad(QStringLiteral("Lied.mp3"));
        {
            NeueDatei neu(ziel);
            QCOMPARE(neu.Anlegen(), 0);
            QVERIFY(AllesSchreiben(neu.fd(), "halb"));
            const QStringList da = Eintraege(u.ordner.path());
            QCOMPARE(da.size(), 1);
            QVERIFY(da[0].startsWith(QStringLiteral(".~kopie-")));
            QCOMPARE(KopierResteEntfernen(u.ordner.path()), 0);
            QCOMPARE(Eintraege(u.ordner.path()), da);
        }
        QCOMPARE(Eintraege(u.ordner.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_DateiErsetzen)
#include "tst_DateiErsetzen.moc"
