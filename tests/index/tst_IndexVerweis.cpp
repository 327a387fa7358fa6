// Die Indexdatei hinter dem eigenen Verweis des Benutzers (etwa in einen
// Ordner, den ein anderes Programm abgleicht): das Speichern folgt ihm, die
// Datei an seinem Ende behält ihre Rechte, der Verweis bleibt, und alles, was
// zur Indexdatei gehört (Zwischendatei, Sperre des Ordners, Sicherungskopien,
// Kopien ersetzter Fassungen, die Reste eines abgebrochenen Speicherns beim
// Laden, die Liste der Sicherungskopien, ihr Wiederherstellen), liegt bei ihr.
// Zwei Sitzungen, die den Verweis und das Ziel geöffnet haben, arbeiten so an
// einer Datei. Ersetzt wird nur, was im einmal geöffneten Ordner unter dem
// Namen steht und wem der Verweis noch folgen darf. Das Laden folgt einem
// Verweis nach derselben Regel: einem fremden nicht, und es sagt, wohin er
// führt.
#include "common/HauptfensterZustand.h"
#include "common/Hilfen.h"
#include "fileops/Exportieren.h"
#include "index/IndexSpeichernAufbau.h"
#include "index/IndexVerwaltung.h"
#include "platform/System.h"
#include "platform/Zwischennamen.h"
#include "playback/Abfrage.h"
#include "support/Dateihilfen.h"
#include "support/FremdeSperre.h"
#include "support/OhneRoot.h"
#include "support/SchliessenAttrappe.h"

#include <QtTest>

#include <chrono>
#include <optional>
#include <utility>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray geladen = "#TAG:kx102\r\n#TAG:8|/alt.mp3\r\n";

// Eine Sitzung, deren Indexdatei "musik/tabulon.kdx" der eigene Verweis
// auf "sync/tabulon.kdx" ist (0600); geladen, mit neuen Einträgen.
struct ÜberVerweis : Aufbau {
    QString ziel;
    explicit ÜberVerweis(bool zielDa = true)
    {
        ziel = u.pfad(QStringLiteral("sync/tabulon.kdx"));
        QDir().mkpath(QFileInfo(ziel).path());
        QDir().mkpath(u.pfad(QStringLiteral("musik")));
        if (zielDa) {
            u.datei(QStringLiteral("sync/tabulon.kdx"), geladen);
            ::chmod(QFile::encodeName(ziel).constData(), 0600);
            ZeitSetzen(ziel, QDateTime::currentDateTime().addSecs(-3600));
            u.p.index.IndexDateiZeit = QFileInfo(ziel).lastModified();
        }
        pfad = u.pfad(QStringLiteral("musik/tabulon.kdx"));
        QFile::link(QStringLiteral("../sync/tabulon.kdx"), pfad);
        einstellungen.strEinstellungenDateiname = pfad;
        einträge(3);
        u.p.index.IndexGeändert = true;
    }
    QString verweis() const { return QFile::symLinkTarget(pfad); }
    QStringList musik() const { return OrdnerBaum(u.pfad(QStringLiteral("musik"))); }
    QStringList sync() const { return OrdnerBaum(u.pfad(QStringLiteral("sync"))); }
};

// Eine zweite Sitzung, die das Ziel selbst geöffnet hat, als es die
// geladene Fassung hielt, und nun eigene Einträge hat.
struct AmZiel : Aufbau {
    AmZiel(const ÜberVerweis& x, qint32 anzahl)
        : Aufbau(x.ziel)
    {
        u.p.index.IndexDateiZeit = x.u.p.index.IndexDateiZeit;
        einträge(anzahl);
        u.p.index.IndexGeändert = true;
    }
};

// Ein zweiter Benutzer neben "nobody" und eine Gruppe, die beide teilen.
constexpr uid_t Anderer = 4243;
constexpr gid_t Gemeinsam = 4242;

// Die Meldung, wenn das Laden einem Verweis nicht folgt; grund wie
// FremderVerweisGrund, ohne dessen Satz über das Schreiben.
QString NichtGeladen(const QString& verweis, const QString& fremd, const QString& ziel)
{
    const QString schreiben
        = QStringLiteral(" Durch einen solchen Verweis wird nichts geschrieben; Verweis und Ziel bleiben, wie sie sind.");
    const QString grund = FremderVerweisGrund(verweis, fremd, ziel);
    return "Die Indexdatei '" + verweis + "' wurde nicht geladen: " + grund.chopped(schreiben.size())
        + " Einem solchen Verweis folgt das Programm weder beim Laden noch beim Speichern; aus seinem Ziel wurde "
          "darum nichts geladen. Verweis und Ziel bleiben, wie sie sind.";
}

// Eine Sitzung startet mit der Indexdatei pfad (StandardDateiLaden, wie beim
// Start), lädt nichts, weil dort ein fremder Verweis steht, und speichert
// danach: die Meldung nennt Verweis und Ziel, kein Index gilt als geladen,
// und das Speichern lässt Verweis, Ziel und beide Ordner, wie sie waren.
void FremdNichtGeladen(const QString& pfad, const QString& fremd, const QString& ziel)
{
    Aufbau x(pfad);
    x.u.p.index.IndexGeladen = false;
    const bool ok = StandardDateiLaden(x.u.p, x.a, false);
    LesenHakenSetzen({});
    QVERIFY(!ok);
    QCOMPARE(x.u.ui.meldungsTexte(), QStringList { NichtGeladen(pfad, fremd, ziel) });
    QVERIFY(!x.u.p.index.IndexGeladen);
    QCOMPARE(x.u.p.index.IndexAnzahl, 0);
    const auto stand = [&] {
        return QStringList { KnotenText(pfad), KnotenText(fremd), KnotenText(ziel), QString::fromLatin1(Lesen(ziel)) }
        + OrdnerBaum(QFileInfo(pfad).path()) + OrdnerBaum(QFileInfo(ziel).path());
    };
    const QStringList vorher = stand();
    QCOMPARE(x.speichern(), SpeicherErgebnis::Abgebrochen);
    QCOMPARE(stand(), vorher);
    QVERIFY(QFileInfo(pfad).isSymLink());
}

} // namespace

class tst_IndexVerweis : public QObject {
    Q_OBJECT

private slots:
    // Der Benutzer (ohne root) speichert über seinen Verweis: das Ziel bekommt
    // den Index und behält 0600, der Verweis bleibt, neben ihm entsteht
    // nichts. Eine Sicherungskopie liegt beim Ziel und gilt dort: ein zweites
    // Speichern eine Stunde später legt keine weitere an. Fehlt das Ziel noch,
    // entsteht es, wie touch es anlegte.
    void eigenerVerweisWirdGespeichert_data()
    {
        QTest::addColumn<bool>("zielDa");
        QTest::addColumn<bool>("sicherung");
        QTest::newRow("ohne Sicherungskopien") << true << false;
        QTest::newRow("mit Sicherungskopien: beim Ziel, und nur eine") << true << true;
        QTest::newRow("Verweis ins Leere: das Ziel entsteht") << false << false;
    }
    void eigenerVerweisWirdGespeichert()
    {
        QFETCH(bool, zielDa);
        QFETCH(bool, sicherung);
        QVERIFY2(OhneRoot([&] {
            ÜberVerweis x(zielDa);
            x.einstellungen.intEinstellungenBackupsSpeichern = sicherung ? 1 : 0;
            x.einstellungen.intEinstellungenBackupsSpeichernIntervall = 12;
            x.einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = 5;
            const QString verweis = x.verweis();
            QCOMPARE(x.speichern(), SpeicherErgebnis::Gespeichert);
            QCOMPARE(x.u.ui.meldungsTexte(), QStringList());
            QCOMPARE(x.verweis(), verweis);
            QCOMPARE(x.musik(), QStringList { "tabulon.kdx" });
            QCOMPARE(Einträge(x.ziel), 3);
            const QString vorbild = x.u.datei(QStringLiteral("sync/vorbild"));
            QCOMPARE(Rechte(x.ziel), zielDa ? 0600 : Rechte(vorbild));
            QFile::remove(vorbild);
            if (!sicherung) {
                QCOMPARE(x.sync(), QStringList { "tabulon.kdx" });
                return;
            }
            const QString kopie = SicherungskopieName(x.ziel, JetztDatum(x.u.uhr));
            QCOMPARE(x.sync(), (QStringList { "tabulon.kdx", QFileInfo(kopie).fileName() }));
            QCOMPARE(Lesen(kopie), geladen);
            x.u.uhr.vorstellen(3600);
            x.einträge(4);
            x.u.p.index.IndexGeändert = true;
            QCOMPARE(x.speichern(), SpeicherErgebnis::Gespeichert);
            QCOMPARE(x.sync(), (QStringList { "tabulon.kdx", QFileInfo(kopie).fileName() }));
            QCOMPARE(Einträge(x.ziel), 4);
        }),
            "als Benutzer ohne root");
    }

    // Sitzung a hat den Verweis geöffnet, Sitzung b sein Ziel. Was a speichert,
    // findet b in der Datei: b fragt, und ihr Speichern lässt die Fassung von
    // a als Kopie neben dem Ziel; ebenso umgekehrt. Der Verweis bleibt.
    void zweiSitzungenAufVerweisUndZiel()
    {
        ÜberVerweis a;
        a.einträge(29);
        AmZiel b(a, 3);
        const QString verweis = a.verweis();

        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        b.u.ui.antworten = { Antwort::Ja };
        QCOMPARE(b.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(b.u.ui.meldungen.size(), 1);
        QCOMPARE(Einträge(a.ziel), 3);
        const QString vonA = ErsetzteFassungName(a.ziel, JetztDatum(b.u.uhr));
        QCOMPARE(Einträge(vonA), 29);

        a.u.ui.antworten = { Antwort::Ja };
        a.u.uhr.vorstellen(60);
        a.u.p.index.IndexGeändert = true;
        // Ob a fragt, hängt an der Sekunde, in der b speicherte; die Kopie nicht.
        QCOMPARE(a.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Einträge(a.ziel), 29);
        QCOMPARE(Einträge(ErsetzteFassungName(a.ziel, JetztDatum(a.u.uhr))), 3);
        QCOMPARE(a.verweis(), verweis);
        QCOMPARE(a.musik(), QStringList { "tabulon.kdx" });
        QCOMPARE(Zwischendateien(a.ziel), QStringList());
    }

    // Beide sperren denselben Ordner, den des Ziels: während b zwischen
    // Prüfung und Umbenennen steht, wird a abgewiesen und behält seine
    // Änderungen.
    void verweisUndZielSperrenDenselbenOrdner()
    {
        ÜberVerweis a;
        AmZiel b(a, 5);
        std::optional<SpeicherErgebnis> vonA;
        {
            bool gerufen = false;
            const SpeicherHaken haken(std::chrono::milliseconds(1), [&](const QString&) {
                if (!std::exchange(gerufen, true))
                    vonA = a.speichern();
            });
            QCOMPARE(b.speichern(), SpeicherErgebnis::Gespeichert);
        }
        QVERIFY(vonA && *vonA == SpeicherErgebnis::Fehler);
        QCOMPARE(a.u.ui.meldungsTexte(),
            QStringList { "Die Indexdatei '" + a.ziel
                + "' wird gerade von einem anderen Programm gespeichert und wurde darum nicht gespeichert. Ihre "
                  "Änderungen bleiben im Programm; versuchen Sie es in einigen Sekunden noch einmal." });
        QVERIFY(a.u.p.index.IndexGeändert);
        QCOMPARE(Einträge(a.ziel), 5);
        QVERIFY(QFileInfo(a.pfad).isSymLink());
    }

    // Ein abgebrochenes Speichern ließ seine vollständige Zwischendatei beim
    // Ziel: das Laden über den Verweis bietet sie an und stellt das Ziel aus
    // ihr wieder her; die ersetzte Fassung bleibt als Kopie beim Ziel, der
    // Verweis bleibt.
    void ladenFindetDieZwischendateiBeimZiel()
    {
        ÜberVerweis x;
        const QByteArray neu = "#TAG:kx102\r\n#TAG:8|/neu.mp3\r\n";
        const QString rest
            = x.u.datei("sync/" + QFile::decodeName(ZwischennameBilden(IndexZwischenstamm(x.ziel))), neu);
        x.u.ui.antworten = { Antwort::Ja };
        QVERIFY(x.laden());
        QCOMPARE(x.u.ui.meldungsTexte(),
            QStringList { "Neben der Indexdatei '" + x.ziel + "' liegt die vollständige temporäre Datei '" + rest
                + "' eines nicht beendeten Speichervorgangs. Sie ist neuer als die Indexdatei und enthält wohl den "
                  "zuletzt gespeicherten Stand.\n\nMöchten Sie die Indexdatei aus der temporären Datei "
                  "wiederherstellen?" });
        QCOMPARE(x.u.p.index.IndexPfade[1], QStringLiteral("/neu.mp3"));
        QCOMPARE(Lesen(x.ziel), neu);
        const QString kopie = ErsetzteFassungName(x.ziel, QDateTime(QDate(2003, 12, 24), QTime(10, 0, 0)));
        QCOMPARE(x.sync(), (QStringList { "tabulon.kdx", QFileInfo(kopie).fileName() }));
        QCOMPARE(Lesen(kopie), geladen);
        QVERIFY(QFileInfo(x.pfad).isSymLink());
        QCOMPARE(x.musik(), QStringList { "tabulon.kdx" });
    }

    // Benutzer A ("nobody") und B teilen einen Gruppenordner (2775, ohne
    // Sticky-Bit); B legt unter den gemeinsamen Namen der Indexdatei einen
    // Verweis auf A's private Indexdatei (0600). A startet damit: nichts
    // wird geladen, die Meldung sagt, wohin der Verweis führt, und A's
    // Speichern schreibt keine Datei, die B lesen könnte.
    void fremderVerweisImGruppenordner()
    {
        if (::geteuid() != 0)
            QSKIP("Einen Verweis eines anderen Benutzers anlegen braucht root.");
        QTemporaryDir tmp;
        QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), 0755) == 0);
        const QString gruppe = tmp.filePath(QStringLiteral("gruppe"));
        const QString privat = tmp.filePath(QStringLiteral("a"));
        QVERIFY(QDir().mkpath(gruppe) && QDir().mkpath(privat));
        QVERIFY(::chown(QFile::encodeName(gruppe).constData(), Anderer, Gemeinsam) == 0);
        QVERIFY(::chmod(QFile::encodeName(gruppe).constData(), 02775) == 0);
        QVERIFY(::chown(QFile::encodeName(privat).constData(), Niemand, Niemand) == 0);
        QVERIFY(::chmod(QFile::encodeName(privat).constData(), 0700) == 0);
        const QString ziel = privat + QStringLiteral("/privat.kdx");
        DateiSchreiben(ziel, geladen);
        QVERIFY(::chown(QFile::encodeName(ziel).constData(), Niemand, Niemand) == 0);
        QVERIFY(::chmod(QFile::encodeName(ziel).constData(), 0600) == 0);
        const QString name = gruppe + QStringLiteral("/gemeinsam.kdx");
        QVERIFY(VerweisAnlegen(ziel, name, Anderer));
        QVERIFY2(OhneRoot([&] { FremdNichtGeladen(name, name, ziel); }, Gemeinsam), "als A, ohne root");
    }

    // root öffnet eine Indexdatei unter einem Namen im Ordner eines
    // Benutzers, der dort einen Verweis auf eine Datei von root anlegte
    // (auch über einen Verweis von root davor, und auch, wenn er sein Ziel
    // erst tauscht, während geöffnet wird): nichts wird geladen, und das
    // Speichern macht die Datei von root niemandem lesbar. Der Verweis eines
    // Benutzers auf seine eigene Datei wird gelesen wie bisher.
    void rootUndVerweisEinesBenutzers_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("wirdGeladen");
        QTest::newRow("Verweis des Benutzers auf eine Datei von root") << "fremd" << false;
        QTest::newRow("Kette: Verweis von root ueber einen des Benutzers") << "kette" << false;
        QTest::newRow("Ziel des Benutzers, getauscht waehrend geoeffnet wird") << "getauscht" << false;
        QTest::newRow("Verweis des Benutzers auf seine eigene Datei") << "eigen" << true;
    }
    void rootUndVerweisEinesBenutzers()
    {
        QFETCH(QString, fall);
        QFETCH(bool, wirdGeladen);
        if (::geteuid() != 0)
            QSKIP("Eine Datei von root und einen Verweis eines anderen Benutzers anlegen braucht root.");
        TestUmgebung u;
        const QString benutzer = u.pfad(QStringLiteral("benutzer"));
        QVERIFY(QDir().mkpath(benutzer));
        QVERIFY(::chown(QFile::encodeName(benutzer).constData(), Niemand, Niemand) == 0);
        const QString geheim = u.datei(QStringLiteral("root/geheim.kdx"), "#TAG:kx102\r\n#TAG:8|/geheim.mp3\r\n");
        QVERIFY(::chmod(QFile::encodeName(geheim).constData(), 0600) == 0);
        const QString eigen = benutzer + QStringLiteral("/eigen.kdx");
        DateiSchreiben(eigen, geladen);
        QVERIFY(::chown(QFile::encodeName(eigen).constData(), Niemand, Niemand) == 0);
        const QString name = benutzer + QStringLiteral("/tabulon.kdx");
        QString fremd = name;
        QString ziel = geheim;
        if (fall == u"kette") {
            fremd = benutzer + QStringLiteral("/zwischen");
            QVERIFY(VerweisAnlegen(geheim, fremd, Niemand));
            QVERIFY(VerweisAnlegen(QStringLiteral("zwischen"), name, 0));
        } else if (fall == u"fremd") {
            QVERIFY(VerweisAnlegen(geheim, name, Niemand));
        } else {
            QVERIFY(VerweisAnlegen(eigen, name, Niemand));
            ziel = eigen;
        }
        if (fall == u"getauscht") {
            // Nach dem Blick auf die Datei des Benutzers, vor dem Öffnen:
            // an ihrer Stelle steht nun die Datei von root.
            LesenHakenSetzen([&, getauscht = false](const QString& pfad) mutable {
                if (getauscht || pfad != name)
                    return;
                getauscht = QFile::remove(eigen) && QFile::rename(geheim, eigen);
            });
            ziel = eigen;
        }
        if (wirdGeladen) {
            Aufbau x(name);
            QVERIFY(StandardDateiLaden(x.u.p, x.a, false));
            QCOMPARE(x.u.ui.meldungsTexte(), QStringList());
            QCOMPARE(x.u.p.index.IndexAnzahl, 1);
            QCOMPARE(x.u.p.index.IndexPfade[1], QStringLiteral("/alt.mp3"));
            QCOMPARE(QFile::symLinkTarget(name), eigen);
            return;
        }
        FremdNichtGeladen(name, fremd, ziel);
        QCOMPARE(Rechte(ziel), 0600);
        QCOMPARE(Lesen(ziel), QByteArray("#TAG:kx102\r\n#TAG:8|/geheim.mp3\r\n"));
    }

    // root hat seine Indexdatei im Ordner eines Benutzers geladen; der
    // Benutzer stellt danach unter ihren Namen einen Verweis auf eine Datei
    // von root. root speichert (mit Sicherungskopien): das Speichern ersetzt
    // den Verweis, und weder eine Sicherungskopie noch die Kopie einer
    // ersetzten Fassung enthält, was hinter ihm steht.
    void fremderVerweisNachDemLadenWirdNichtKopiert()
    {
        if (::geteuid() != 0)
            QSKIP("Eine Datei von root und einen Verweis eines anderen Benutzers anlegen braucht root.");
        Aufbau x;
        const QString benutzer = x.u.pfad(QStringLiteral("benutzer"));
        QVERIFY(QDir().mkpath(benutzer));
        QVERIFY(::chown(QFile::encodeName(benutzer).constData(), Niemand, Niemand) == 0);
        x.pfad = benutzer + QStringLiteral("/tabulon.kdx");
        x.einstellungen.strEinstellungenDateiname = x.pfad;
        DateiSchreiben(x.pfad, geladen);
        QVERIFY(x.laden());
        x.u.p.index.IndexGeladen = true;
        const QByteArray geheim = "#TAG:kx102\r\n#TAG:8|/geheim.mp3\r\n";
        const QString ziel = x.u.datei(QStringLiteral("root/geheim.kdx"), geheim);
        QVERIFY(::chmod(QFile::encodeName(ziel).constData(), 0600) == 0);
        QVERIFY(QFile::remove(x.pfad));
        QVERIFY(VerweisAnlegen(ziel, x.pfad, Niemand));
        x.einstellungen.intEinstellungenBackupsSpeichern = 1;
        x.einstellungen.intEinstellungenBackupsSpeichernIntervall = 12;
        x.einstellungen.intEinstellungenBackupsSpeichernKopienBehalten = 5;
        x.einträge(2);
        x.u.ui.antworten = { Antwort::Ja, Antwort::Ja };

        QCOMPARE(x.speichern(), SpeicherErgebnis::Gespeichert);
        QVERIFY(!QFileInfo(x.pfad).isSymLink());
        QCOMPARE(Einträge(x.pfad), 2);
        QCOMPARE(OrdnerBaum(benutzer), QStringList { "tabulon.kdx" });
        QCOMPARE(Lesen(ziel), geheim);
        QCOMPARE(Rechte(ziel), 0600);
    }

    // Zeigt der eigene Verweis ins Leere, legt das Laden die Indexdatei an
    // seinem Ziel an und lädt sie; der Verweis bleibt.
    void ladenLegtDasZielAn()
    {
        ÜberVerweis x(false);
        QVERIFY(x.laden());
        QCOMPARE(x.u.ui.meldungsTexte(), QStringList());
        QCOMPARE(x.u.p.index.IndexAnzahl, 0);
        QCOMPARE(x.sync(), QStringList { "tabulon.kdx" });
        QVERIFY(QFileInfo(x.pfad).isSymLink());
        QCOMPARE(x.musik(), QStringList { "tabulon.kdx" });
    }

    // Die Liste der Sicherungskopien zeigt die beim Ziel; eine
    // wiederhergestellte tritt an die Stelle des Ziels, und der Verweis
    // bleibt. Ein Export auf den Namen einer Kopie oder Zwischendatei beim
    // Ziel wird abgewiesen.
    void sicherungskopienBeimZiel()
    {
        ÜberVerweis x;
        const QString kopie = x.u.datei(
            QStringLiteral("sync/tabulon.kdx - Backup vom 01.01.2003 10-00-00.bak"), "#TAG:kx102\r\n#TAG:10|/kopie.mp3\r\n");
        const QList<Sicherungskopie> liste = SicherungskopienSuchen(x.u.p);
        QCOMPARE(liste.size(), 1);
        QCOMPARE(SicherungskopiePfad(x.u.p, liste[0]), kopie);
        QVERIFY(EigeneSicherungskopie(x.u.p, kopie));

        const QString zwischen = QFileInfo(x.ziel).path() + '/'
            + QFile::decodeName(ZwischennameBilden(IndexZwischenstamm(x.ziel)));
        for (const QString& fremd : { kopie, zwischen }) {
            x.u.ui.meldungen.clear();
            QVERIFY(!ExportZielFrei(x.u.p, fremd));
            QCOMPARE(x.u.ui.meldungsTexte(),
                QStringList { "Die Datei '" + fremd + "' gehört zum geladenen Index und wird nicht überschrieben." });
        }

        x.u.ui.meldungen.clear();
        x.u.ui.antworten = { Antwort::Ja };
        QCOMPARE(SicherungskopieWiederherstellen(x.u.p, x.a, kopie, {}), WiederherstellenErgebnis::Geladen);
        QCOMPARE(x.u.p.index.IndexPfade[1], QStringLiteral("/kopie.mp3"));
        QVERIFY(QFileInfo(x.pfad).isSymLink());
        QCOMPARE(Einträge(x.ziel), 1);
        QCOMPARE(Rechte(x.ziel), 0600);
        QVERIFY(!QFileInfo::exists(kopie));
    }

    // Tauscht ein anderer den Ordner des Ziels gegen einen Verweis auf einen
    // anderen Ordner, während das Speichern schreibt, landet die Datei doch im
    // Ordner, in dem ihre Zwischendatei liegt; die Datei gleichen Namens im
    // anderen Ordner bleibt.
    void umbenanntWirdImGeoeffnetenOrdner()
    {
        ÜberVerweis x;
        const QString sync = QFileInfo(x.ziel).path();
        const QString anderer = x.u.datei(QStringLiteral("anderer/tabulon.kdx"), "fremd");
        const SpeicherHaken haken(std::chrono::milliseconds(1), [&](const QString&) {
            QVERIFY(QFile::rename(sync, sync + QStringLiteral(".alt")));
            QVERIFY(QFile::link(QFileInfo(anderer).path(), sync));
        });
        QCOMPARE(x.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(Lesen(anderer), QByteArray("fremd"));
        QCOMPARE(Einträge(sync + QStringLiteral(".alt/tabulon.kdx")), 3);
    }

    // Steht unmittelbar vor dem Umbenennen im Ordner des Ziels eine Datei,
    // der der Verweis des Benutzers nicht folgen darf (hier eine von root),
    // wird sie nicht ersetzt: die Meldung nennt Verweis und Ziel, die
    // Änderungen bleiben im Programm, nichts bleibt liegen. Gezeigt wird sie
    // erst, wenn weder die Sperre des Ordners noch die Zwischendatei mehr
    // gehalten wird.
    void fremdeDateiVorDemUmbenennenBleibt()
    {
        if (::geteuid() != 0)
            QSKIP("Eine Datei von root und einen Verweis eines anderen Benutzers anlegen braucht root.");
        ÜberVerweis x;
        const QByteArray n = QFile::encodeName(x.pfad);
        QVERIFY(::lchown(n.constData(), Niemand, Niemand) == 0);
        QVERIFY(::chown(QFile::encodeName(x.ziel).constData(), Niemand, Niemand) == 0);
        const QString vonRoot = x.u.datei(QStringLiteral("vonroot"), "von root");
        const SpeicherHaken haken(std::chrono::milliseconds(1),
            [&](const QString&) { QVERIFY(QFile::remove(x.ziel) && QFile::rename(vonRoot, x.ziel)); });
        std::optional<bool> sperreFrei;
        QStringList gehalten;
        x.u.ui.beiMeldung = [&](const QString&) {
            sperreFrei = FlockFrei(QFileInfo(x.ziel).path());
            gehalten = GehalteneZwischendateien(x.ziel);
        };
        QCOMPARE(x.speichern(), SpeicherErgebnis::Fehler);
        QCOMPARE(sperreFrei, std::optional<bool>(true));
        QCOMPARE(gehalten, QStringList());
        QCOMPARE(x.u.ui.meldungsTexte(),
            QStringList { "Die Indexdatei '" + x.pfad + "' wurde nicht gespeichert: "
                + FremderVerweisGrund(x.pfad, x.pfad, x.ziel) + " Ihre Änderungen bleiben im Programm." });
        QCOMPARE(Lesen(x.ziel), QByteArray("von root"));
        QVERIFY(x.u.p.index.IndexGeändert);
        QCOMPARE(Zwischendateien(x.ziel), QStringList());
    }

    // root speichert, und unter dem Namen der Indexdatei steht ein Verweis
    // eines anderen Benutzers ins Leere: an seinem Ziel entsteht nichts, denn
    // einem Verweis ins Leere folgt nur, wem er selbst gehört. Wie bei jedem
    // fremden Verweis tritt die Indexdatei an die Stelle des Verweises.
    void fremderVerweisInsLeereWirdNichtGegangen()
    {
        if (::geteuid() != 0)
            QSKIP("Einen Verweis eines anderen Benutzers anlegen braucht root.");
        Aufbau x;
        const QString ziel = x.u.pfad(QStringLiteral("anderswo/tabulon.kdx"));
        QVERIFY(QDir().mkpath(QFileInfo(ziel).path()));
        QVERIFY(VerweisAnlegen(ziel, x.pfad, Niemand));
        x.u.p.index.IndexDateiZeit = QDateTime();
        x.einträge(3);
        x.u.p.index.IndexGeändert = true;
        QCOMPARE(x.speichern(), SpeicherErgebnis::Gespeichert);
        QCOMPARE(x.u.ui.meldungsTexte(), QStringList());
        QCOMPARE(OrdnerBaum(QFileInfo(ziel).path()), QStringList());
        QVERIFY(!QFileInfo(x.pfad).isSymLink());
        QCOMPARE(Einträge(x.pfad), 3);
    }

    // root öffnet eine Indexdatei unter einem Namen im Ordner eines
    // Benutzers, der dort einen Verweis ins Leere anlegte (auf einen Namen in
    // einem Ordner von root). Das Laden zeigt nur seine eine Meldung: es
    // wartet auf keine Zwischendatei neben dem Verweis, bietet keine zum
    // Wiederherstellen an, sagt nichts von Sicherungskopien und legt nichts
    // an, weder am Ziel noch neben dem Verweis. Kein Speichern danach (der
    // Takt, das Beenden, "Datei speichern" und "Kopie speichern unter" auf
    // denselben Namen) ersetzt den Verweis durch einen leeren Index oder legt
    // sein Ziel an, auch keine Kopie auf einem anderen Weg zum selben Namen
    // (durch einen Verweis auf den Ordner): Verweis und Ziel bleiben, wie die
    // Meldung sagt.
    void fremderVerweisInsLeereWirdNichtGeladen_data()
    {
        QTest::addColumn<QString>("daneben");
        QTest::newRow("nur der Verweis") << QString();
        QTest::newRow("eine Sicherungskopie daneben") << "Sicherungskopie";
        QTest::newRow("die Zwischendatei eines abgebrochenen Speicherns daneben") << "Zwischendatei";
        QTest::newRow("eine Zwischendatei, die ein anderes Programm hält") << "gehalten";
    }
    void fremderVerweisInsLeereWirdNichtGeladen()
    {
        QFETCH(QString, daneben);
        if (::geteuid() != 0)
            QSKIP("Einen Verweis eines anderen Benutzers anlegen braucht root.");
        TestUmgebung u;
        const QString benutzer = u.pfad(QStringLiteral("benutzer"));
        const QString root = u.pfad(QStringLiteral("root"));
        QVERIFY(QDir().mkpath(benutzer) && QDir().mkpath(root));
        QVERIFY(::chown(QFile::encodeName(benutzer).constData(), Niemand, Niemand) == 0);
        const QString name = benutzer + QStringLiteral("/tabulon.kdx");
        const QString ziel = root + QStringLiteral("/tabulon.kdx");
        QVERIFY(VerweisAnlegen(ziel, name, Niemand));
        const QString zwischen
            = benutzer + '/' + QFile::decodeName(ZwischennameBilden(IndexZwischenstamm(name)));
        if (daneben == u"Sicherungskopie")
            DateiSchreiben(benutzer + QStringLiteral("/tabulon.kdx - Backup vom 01.01.2003 10-00-00.bak"), geladen);
        else if (!daneben.isEmpty())
            DateiSchreiben(zwischen, "#TAG:kx102\r\n#TAG:8|/neu.mp3\r\n");
        std::optional<FremdeSperre> anderes;
        if (daneben == u"gehalten") {
            anderes.emplace(zwischen, Sperre::Flock);
            QVERIFY(anderes->gesperrt());
        }

        Aufbau x(name);
        x.u.p.index.IndexGeladen = false;
        x.a.temporärWartezeitMs = 200;
        x.einstellungen.intEinstellungenBackupsSpeichern = 1;
        const auto stand = [&] {
            return QStringList { KnotenText(name), KnotenText(ziel), KnotenText(zwischen) } + OrdnerBaum(benutzer)
                + OrdnerBaum(root);
        };
        const QStringList vorher = stand();
        QVERIFY(!StandardDateiLaden(x.u.p, x.a, false));
        const QString zielEcht = QFileInfo(root).canonicalFilePath() + QStringLiteral("/tabulon.kdx");
        QCOMPARE(x.u.ui.meldungsTexte(),
            QStringList { "Die Indexdatei '" + name + "' wurde nicht geladen: '" + name + "' ist ein Verweis auf '"
                + zielEcht
                + "', der nicht Ihnen gehört. Einem solchen Verweis folgt das Programm weder beim Laden noch beim "
                  "Speichern; aus seinem Ziel wurde darum nichts geladen. Verweis und Ziel bleiben, wie sie sind." });
        QCOMPARE(x.u.ui.wartenTexte, QStringList());
        QCOMPARE(x.einstellungen.intEinstellungenBackupsSpeichern, qint16(1));
        QVERIFY(!x.u.p.index.IndexGeladen);
        QCOMPARE(stand(), vorher);

        // Was danach speichern könnte; im Speicher gilt etwas als geändert.
        // Keines kommt bis zum Umbenennen.
        int eingesetzt = 0;
        const SpeicherHaken haken(std::chrono::milliseconds(1), [&](const QString&) { ++eingesetzt; });
        x.u.p.index.IndexGeändert = true;
        x.einstellungen.intEinstellungenRegelmäßigSpeichernAlle = 1;
        x.u.p.index.LetzteSpeicherZeit = JetztDatum(x.u.uhr).addSecs(-3600);
        RegelmäßigSpeichern(x.u.p, x.a, true);
        SchließenAttrappe fenster;
        x.u.p.hauptfenster.Tag = QStringLiteral("1");
        QVERIFY(!Form_QueryUnload(x.u.p, fenster, x.a, Entladegrund::Programm));
        QCOMPARE(IndexdateiSpeichern(x.u.p, x.a), SpeicherErgebnis::Abgebrochen);
        QCOMPARE(IndexKopieSpeichern(x.u.p, x.a, name), SpeicherErgebnis::Abgebrochen);
        const QString umweg = u.pfad(QStringLiteral("umweg"));
        QVERIFY(QFile::link(benutzer, umweg));
        QCOMPARE(IndexKopieSpeichern(x.u.p, x.a, umweg + QStringLiteral("/tabulon.kdx")), SpeicherErgebnis::Abgebrochen);
        QVERIFY(QFile::remove(umweg));
        QCOMPARE(eingesetzt, 0);
        QCOMPARE(stand(), vorher);
        QCOMPARE(x.u.ui.meldungen.size(), 1);
        QCOMPARE(x.u.ui.unerwarteteFragen, 0);
    }

    // Ohne geladenen Index, und ohne dass unter dem Namen etwas stand, legt
    // das Speichern die Indexdatei nur an. Stellt ein anderer, während es
    // schreibt oder wartet, etwas unter den Namen (eine Datei, einen Verweis
    // eines anderen Benutzers ins Leere), bleibt es, wie es ist, und nichts
    // bleibt daneben liegen.
    void nichtsGeladenLegtNurAn_data()
    {
        QTest::addColumn<QString>("dazwischen");
        QTest::newRow("Datei eines anderen Programms") << "Datei";
        QTest::newRow("Verweis eines anderen Benutzers ins Leere") << "Verweis";
    }
    void nichtsGeladenLegtNurAn()
    {
        QFETCH(QString, dazwischen);
        if (dazwischen == u"Verweis" && ::geteuid() != 0)
            QSKIP("Einen Verweis eines anderen Benutzers anlegen braucht root.");
        Aufbau x;
        x.u.p.index.IndexGeladen = false;
        x.einträge(3);
        x.u.p.index.IndexGeändert = true;
        const QString ziel = x.u.pfad(QStringLiteral("anderswo/tabulon.kdx"));
        QVERIFY(QDir().mkpath(QFileInfo(ziel).path()));
        const SpeicherHaken haken(std::chrono::milliseconds(1), [&](const QString& pfad) {
            if (dazwischen == u"Datei")
                DateiSchreiben(pfad, "fremd");
            else
                QVERIFY(VerweisAnlegen(ziel, pfad, Niemand));
        });
        QCOMPARE(x.speichern(), SpeicherErgebnis::Abgebrochen);
        QCOMPARE(x.u.ui.meldungsTexte(), QStringList());
        if (dazwischen == u"Datei")
            QCOMPARE(Lesen(x.pfad), QByteArray("fremd"));
        else
            QCOMPARE(QFile::symLinkTarget(x.pfad), ziel);
        QCOMPARE(OrdnerBaum(QFileInfo(ziel).path()), QStringList());
        QCOMPARE(Zwischendateien(x.pfad), QStringList());
        QVERIFY(x.u.p.index.IndexGeändert);
    }
};

QTEST_GUILESS_MAIN(tst_IndexVerweis)
#include "tst_IndexVerweis.moc"
