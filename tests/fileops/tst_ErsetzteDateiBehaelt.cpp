// Was eine Datei durch eine neue ersetzt (Text speichern, Exportieren, die
// CD-Datei, Kopieren auf eine vorhandene Datei, die Indexdatei und ihre Kopie
// speichern, eine Sicherungskopie wiederherstellen), gibt der neuen, was die
// alte hatte: Besitzer (als root jeden, als Mitglied einer Gruppe ohne root
// deren Gruppe), Gruppe, Rechte, ACL und erweiterte Attribute, wie stat,
// getfacl und getfattr sie lesen. Eine Datei, die es vorher nicht gab,
// bekommt, was touch im selben Ordner bekäme (eine Kopie: was cp ohne -p gibt),
// die Vorgabe-ACL des Ordners eingeschlossen.
#include "cdonline/CDDB.h"
#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "fileops/Exportieren.h"
#include "fileops/TextAnzeige.h"
#include "formats/SchreibPruefung.h"
#include "index/IndexLaden.h"
#include "index/IndexSpeichern.h"
#include "index/IndexVerwaltung.h"
#include "support/Dateihilfen.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/OhneRoot.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using schreiben::AclUndAttribute;
using schreiben::Aufrufen;

// Ein Programm mit allem, was das Speichern der Indexdatei braucht.
struct Umgebung {
    TestUmgebung u;
    IndexOptionen optionen;
    EreignisZustand ereignisse;
    IndexDateiAnbindung a { optionen, ereignisse };

    Umgebung()
    {
        u.p.einstellungen.intEinstellungenStartBildschirm = 0;
        u.p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
        u.p.einstellungen.intEinstellungenBackupsSpeichern = 0;
        IndexOptionenStandard(optionen, u.p.konstanten);
    }
    // Ein geladener Index mit einem Eintrag, der als ungespeichert gilt.
    void indexGeladen(const QString& datei)
    {
        u.p.einstellungen.strEinstellungenDateiname = datei;
        u.p.index.IndexGeladen = true;
        // Keine Frage nach einer Änderung von anderer Seite.
        u.p.index.IndexDateiZeit = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
        ImIndex(u.p, QStringLiteral("/musik/a.mp3"));
        u.p.index.IndexGeändert = true;
    }
};

const QByteArray leererIndex = "#TAG:kx102\r\n";
const QString cdKennung = QStringLiteral("04015202");

// Ein Schreiber: wohin er schreibt, was dort vorher steht, und wie er
// schreibt (true: gelungen). quelle: was er kopiert, mit seinem Inhalt; eine
// neue Datei bekommt dann, was cp ohne -p ihr gäbe, statt was touch gäbe.
// ersetzt: er ersetzt eine vorhandene Datei; neu: er legt eine an.
struct Schreiber {
    const char* name;
    std::function<QString(Umgebung&)> ziel;
    QByteArray alt;
    std::function<bool(Umgebung&, const QString& ziel)> schreiben;
    std::function<QString(Umgebung&)> quelle = {};
    QByteArray quellInhalt = {};
    bool ersetzt = true;
    bool neu = true;
};

QString ImZielordner(Umgebung& x, const char* name)
{
    return x.u.pfad(QStringLiteral("ziel/") + QString::fromUtf8(name));
}

QString Quelle(Umgebung& x)
{
    return x.u.pfad(QStringLiteral("quelle/Lied.mp3"));
}

QString IndexImZielordner(Umgebung& x)
{
    return ImZielordner(x, "musik.kdx");
}

const QList<Schreiber>& AlleSchreiber()
{
    static const QList<Schreiber> schreiber {
        { "Text speichern", [](Umgebung& x) { return ImZielordner(x, "liste.txt"); }, "alt",
            [](Umgebung& x, const QString& ziel) {
                x.u.ui.speichernAntworten = { ziel };
                x.u.ui.antworten = { Antwort::Ja }; // überschreiben
                return TextSpeichern(x.u.p, QStringLiteral("Zeile"), QStringLiteral("Text"), QString()) == ziel;
            } },
        { "Exportieren", [](Umgebung& x) { return ImZielordner(x, "liste.m3u"); }, "alt",
            [](Umgebung& x, const QString& ziel) {
                HinzufügenEinrichten(x.u, QStringLiteral("000"));
                ImIndex(x.u.p, QStringLiteral("/musik/a.mp3"));
                x.u.ui.antworten = { Antwort::Abbrechen }; // die Datei danach nicht zeigen
                return ListeExportieren(x.u.p, Feld<qint32> { 1 }, ziel, ExportModus::Playliste, {}, {}, {});
            } },
        { "CD-Datei", [](Umgebung& x) { return CDDatenDatei(x.u.p, cdKennung); }, "alt",
            [](Umgebung& x, const QString&) {
                CDDatensatz cd;
                cd.DiscID = cdKennung;
                cd.Album = QStringLiteral("Geräusch");
                cd.TitelAnzahl = 1;
                cd.Titel[1] = QStringLiteral("Eins");
                cd.Offset[1] = 150;
                cd.Länge = 60;
                return CDDBCDSpeichern(x.u.p, cdKennung, cd);
            } },
        { "Kopieren", [](Umgebung& x) { return ImZielordner(x, "Lied.mp3"); }, "alt",
            [](Umgebung& x, const QString& ziel) {
                QString wohin = ziel;
                QString meldung;
                return DateiVerschieben(x.u.p, Quelle(x), wohin, 0, meldung, 2) == -1 && meldung.isEmpty();
            },
            Quelle, "neu" },
        { "Indexdatei speichern", [](Umgebung& x) { return ImZielordner(x, "musik.kdx"); }, leererIndex,
            [](Umgebung& x, const QString& ziel) {
                x.indexGeladen(ziel);
                return DateiSpeichern(x.u.p, x.a, ziel, false) == SpeicherErgebnis::Gespeichert;
            } },
        { "Kopie der Indexdatei speichern", [](Umgebung& x) { return ImZielordner(x, "kopie.kdx"); }, leererIndex,
            [](Umgebung& x, const QString& ziel) {
                x.indexGeladen(x.u.datei(QStringLiteral("musik.kdx"), leererIndex));
                x.u.ui.antworten = { Antwort::Ja, Antwort::Ok }; // ersetzen; gespeichert
                return IndexKopieSpeichern(x.u.p, x.a, ziel) == SpeicherErgebnis::Gespeichert;
            } },
        { "Sicherungskopie wiederherstellen", [](Umgebung& x) { return ImZielordner(x, "musik.kdx"); }, leererIndex,
            [](Umgebung& x, const QString& ziel) {
                x.u.p.einstellungen.strEinstellungenDateiname = ziel;
                const QString kopie = ziel + QStringLiteral(" - Backup vom 01.01.2003 10-00-00.bak");
                // Derselbe Index mit Byte-Order-Mark: ein anderer Inhalt, der sich laden lässt.
                if (!schreiben::Anlegen(kopie, "\xEF\xBB\xBF" + leererIndex))
                    return false;
                x.u.ui.antworten = { Antwort::Ja };
                return SicherungskopieWiederherstellen(x.u.p, x.a, kopie, {}) == WiederherstellenErgebnis::Geladen;
            },
            {}, {}, true, false },
        { "Sicherungskopie anlegen",
            [](Umgebung& x) { return SicherungskopieName(IndexImZielordner(x), JetztDatum(x.u.p.uhr)); }, {},
            [](Umgebung& x, const QString&) {
                x.indexGeladen(IndexImZielordner(x));
                x.u.p.einstellungen.intEinstellungenBackupsSpeichern = 1;
                return DateiSpeichern(x.u.p, x.a, IndexImZielordner(x), false) == SpeicherErgebnis::Gespeichert;
            },
            IndexImZielordner, leererIndex, false, true },
    };
    return schreiber;
}

const Schreiber* SchreiberNamens(const QString& name)
{
    for (const Schreiber& s : AlleSchreiber())
        if (QString::fromUtf8(s.name) == name)
            return &s;
    return nullptr;
}

// Besitzer und Gruppe, dazu ACL, Attribute und Rechte, wie die Werkzeuge des
// Systems sie lesen.
QString Stand(const QString& pfad)
{
    const struct stat st = Status(pfad);
    return QStringLiteral("Besitzer %1, Gruppe %2\n").arg(st.st_uid).arg(st.st_gid) + AclUndAttribute(pfad);
}

// Setzt die umask für die Dauer eines Blocks.
struct Umask {
    mode_t vorher;
    explicit Umask(mode_t neu)
        : vorher(::umask(neu))
    {
    }
    ~Umask() { ::umask(vorher); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;
};

// Eine Gruppe, der root nicht vorrangig angehört: "audio", wo es sie gibt.
gid_t AndereGruppe()
{
    const group* g = ::getgrnam("audio");
    return g ? g->gr_gid : 29;
}

bool DateiAnlegen(const QString& pfad, const QByteArray& inhalt)
{
    return QDir().mkpath(QFileInfo(pfad).absolutePath()) && schreiben::Anlegen(pfad, inhalt);
}

bool Ändern(const QString& pfad, uid_t besitzer, gid_t gruppe)
{
    return ::chown(QFile::encodeName(pfad).constData(), besitzer, gruppe) == 0;
}

bool Rechte(const QString& pfad, mode_t rechte)
{
    return ::chmod(QFile::encodeName(pfad).constData(), rechte) == 0;
}

} // namespace

class tst_ErsetzteDateiBehaelt : public QObject {
    Q_OBJECT

private slots:
    // Die alte Datei hat, was der Fall ihr gibt; die neue hat danach genau
    // dasselbe. Alles unter umask 002, wie bei einem gewöhnlichen Benutzer.
    void behaeltWasDieAlteHatte_data()
    {
        QTest::addColumn<QString>("schreiber");
        QTest::addColumn<QString>("fall");
        for (const Schreiber& s : AlleSchreiber()) {
            if (!s.ersetzt)
                continue;
            for (const char* fall : { "privat (0600)", "Gruppe, der der Schreiber nicht vorrangig angehört",
                     "im Ordner mit Set-Group-ID, eine andere Gruppe", "eigener ACL-Eintrag", "erweitertes Attribut",
                     "Datei eines Benutzers, root speichert",
                     "Mitglied der Gruppe ersetzt die Datei eines anderen Mitglieds" })
                QTest::addRow("%s: %s", s.name, fall) << QString::fromUtf8(s.name) << QString::fromUtf8(fall);
        }
    }
    void behaeltWasDieAlteHatte()
    {
        QFETCH(QString, schreiber);
        QFETCH(QString, fall);
        const Schreiber* s = SchreiberNamens(schreiber);
        QVERIFY(s);
        const bool mitglied = fall.startsWith(u"Mitglied");
        const bool brauchtRoot
            = fall.startsWith(u"Gruppe") || fall.startsWith(u"im Ordner") || fall.startsWith(u"Datei") || mitglied;
        if (brauchtRoot && ::geteuid() != 0)
            QSKIP("Besitzer und Gruppe einer Datei setzen braucht root.");
        Umgebung x;
        const QString ziel = s->ziel(x);
        const QString ordner = QFileInfo(ziel).absolutePath();
        QVERIFY(QDir().mkpath(ordner));
        if (s->quelle)
            QVERIFY(DateiAnlegen(s->quelle(x), s->quellInhalt));
        if (fall.startsWith(u"im Ordner")) {
            QVERIFY(Ändern(ordner, 0, AndereGruppe()));
            QVERIFY(Rechte(ordner, 02775));
        }
        // Ein gemeinsamer Ordner der Gruppe, der Weg dorthin für jeden offen.
        if (mitglied) {
            for (QString o = QFileInfo(ordner).absolutePath(); o.startsWith(x.u.ordner.path());
                 o = QFileInfo(o).absolutePath())
                QVERIFY(Rechte(o, 0755));
            QVERIFY(Ändern(ordner, 0, AndereGruppe()));
            QVERIFY(Rechte(ordner, 0775));
        }
        QVERIFY(schreiben::Anlegen(ziel, s->alt));
        QVERIFY(Rechte(ziel, 0640));
        if (fall.startsWith(u"privat"))
            QVERIFY(Rechte(ziel, 0600));
        else if (fall.startsWith(u"Gruppe"))
            QVERIFY(Ändern(ziel, uid_t(-1), AndereGruppe()));
        else if (fall.startsWith(u"im Ordner"))
            QVERIFY(Ändern(ziel, uid_t(-1), 0));
        else if (fall.startsWith(u"Datei"))
            QVERIFY(Ändern(ziel, Niemand, Niemand));
        else if (mitglied)
            QVERIFY(Ändern(ziel, 1, AndereGruppe()) && Rechte(ziel, 0664));
        else if (fall.startsWith(u"eigener ACL")) {
            if (const QString f = Aufrufen("setfacl", { "-m", "u:" + QString::number(Niemand) + ":rw", ziel });
                !f.isEmpty())
                QSKIP(qPrintable("Das Dateisystem des Testordners nimmt keine ACL an: " + f));
        } else if (const QString f = Aufrufen("setfattr", { "-n", "user.herkunft", "-v", "von Hand", ziel });
                   !f.isEmpty())
            QSKIP(qPrintable("Das Dateisystem des Testordners nimmt keine Attribute an: " + f));
        QString vorher = Stand(ziel);
        const ino_t alterKnoten = Status(ziel).st_ino;

        {
            const Umask umask(002);
            // Ohne root darf ein Mitglied den Besitzer nicht setzen, die Gruppe aber.
            if (mitglied) {
                QVERIFY2(OhneRoot([&] { QVERIFY(s->schreiben(x, ziel)); }, AndereGruppe()),
                    "als Mitglied der Gruppe ohne root");
                vorher.replace(QStringLiteral("Besitzer 1,"), QStringLiteral("Besitzer %1,").arg(Niemand));
            } else {
                QVERIFY(s->schreiben(x, ziel));
            }
        }
        QVERIFY2(Status(ziel).st_ino != alterKnoten, "die Datei wurde ersetzt");
        QVERIFY(Lesen(ziel) != s->alt);
        QCOMPARE(Stand(ziel), vorher);
    }

    // Gab es die Datei nicht, hat die neue, was touch im selben Ordner
    // anlegte, eine Kopie, was cp ohne -p anlegte: unter der umask, oder nach
    // der Vorgabe-ACL des Ordners, die sie dann behält.
    void neueDateiWieTouch_data()
    {
        QTest::addColumn<QString>("schreiber");
        QTest::addColumn<bool>("vorgabeAcl");
        QTest::addColumn<uint>("quellRechte"); // einer Kopie
        for (const Schreiber& s : AlleSchreiber()) {
            if (!s.neu)
                continue;
            for (const bool acl : { false, true }) {
                const char* wo = acl ? "Ordner mit Vorgabe-ACL" : "umask 002";
                if (!s.quelle) {
                    QTest::addRow("%s, %s", s.name, wo) << QString::fromUtf8(s.name) << acl << 0u;
                    continue;
                }
                for (const uint rechte : { 0666u, 0640u })
                    QTest::addRow("%s, %s, Quelle %o", s.name, wo, rechte)
                        << QString::fromUtf8(s.name) << acl << rechte;
            }
        }
    }
    void neueDateiWieTouch()
    {
        QFETCH(QString, schreiber);
        QFETCH(bool, vorgabeAcl);
        QFETCH(uint, quellRechte);
        const Schreiber* s = SchreiberNamens(schreiber);
        QVERIFY(s);
        Umgebung x;
        const QString ziel = s->ziel(x);
        const QString ordner = QFileInfo(ziel).absolutePath();
        QVERIFY(QDir().mkpath(ordner));
        const QString quelle = s->quelle ? s->quelle(x) : QString();
        if (s->quelle) {
            QVERIFY(DateiAnlegen(quelle, s->quellInhalt));
            QVERIFY(Rechte(quelle, mode_t(quellRechte)));
        }
        if (vorgabeAcl) {
            const QString acl = "u:" + QString::number(Niemand) + ":rwx";
            if (const QString f = Aufrufen("setfacl", { "-d", "-m", acl, ordner }); !f.isEmpty())
                QSKIP(qPrintable("Das Dateisystem des Testordners nimmt keine ACL an: " + f));
        }
        const QString vorbild = ordner + QStringLiteral("/vorbild");
        const Umask umask(002);
        QCOMPARE(s->quelle ? Aufrufen("cp", { quelle, vorbild }) : Aufrufen("touch", { vorbild }), QString());
        QVERIFY(s->schreiben(x, ziel));
        QCOMPARE(Stand(ziel), Stand(vorbild));
        QCOMPARE(AclUndAttribute(ziel).contains(QString::number(Niemand)), vorgabeAcl);
    }
};

QTEST_GUILESS_MAIN(tst_ErsetzteDateiBehaelt)
#include "tst_ErsetzteDateiBehaelt.moc"
