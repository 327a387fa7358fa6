// Die Indexdatei hinter dem eigenen Verweis des Benutzers (etwa in einen
// Ordner, den ein anderes Programm abgleicht): das Speichern folgt ihm, die
// Datei an seinem Ende behält ihre Rechte, der Verweis bleibt, und alles, was
// zur Indexdatei gehört (Zwischendatei, Sperre des Ordners, Sicherungskopien,
// Kopien ersetzter Fassungen, die Reste eines abgebrochenen Speicherns beim
// Laden, die Liste der Sicherungskopien, ihr Wiederherstellen), liegt bei ihr.
// Zwei Sitzungen, die den Verweis und das Ziel geöffnet haben, arbeiten so an
// einer Datei. Ersetzt wird nur, was im einmal geöffneten Ordner unter dem
// Namen steht und wem der Verweis noch folgen darf.
#include "common/Hilfen.h"
#include "fileops/Exportieren.h"
#include "index/IndexSpeichernAufbau.h"
#include "index/IndexVerwaltung.h"
#include "platform/Zwischennamen.h"
#include "support/Dateihilfen.h"
#include "support/FremdeSperre.h"
#include "support/OhneRoot.h"

#include <QtTest>

#include <chrono>
#include <optional>
#include <utility>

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
};

QTEST_GUILESS_MAIN(tst_IndexVerweis)
#include "tst_IndexVerweis.moc"
