// Was eine Datei durch eine neue ersetzt (Text speichern, Exportieren, die
// CD-Datei, Kopieren auf eine vorhandene Datei, die Indexdatei und ihre Kopie
// speichern, eine Sicherungskopie wiederherstellen), gibt der neuen, was die
// alte hatte: Besitzer (als root jeden, als Mitglied einer Gruppe ohne root
// deren Gruppe), Gruppe, Rechte, ACL und erweiterte Attribute, wie stat,
// getfacl und getfattr sie lesen. Eine Datei, die es vorher nicht gab,
// bekommt, was touch im selben Ordner bekäme (eine Kopie: was cp ohne -p gibt),
// die Vorgabe-ACL des Ordners eingeschlossen; ebenso eine, die an die Stelle
// eines Verweises tritt, dem nicht gefolgt wird. Set-ID-Bits gehen nur mit
// Besitzer und Gruppe mit, eine Fähigkeit der alten Bytes nie.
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
#include "platform/System.h"
#include "support/Dateihilfen.h"
#include "support/Einhaengen.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/OhneRoot.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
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
    // Er folgt einem Verweis, den der Benutzer des Programms oder der
    // Besitzer des Ziels angelegt hat (die Indexdatei selbst).
    bool folgtVerweisen = false;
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
            },
            {}, {}, true, true, true },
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
            {}, {}, true, false, true },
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

// Eine Fähigkeit (cap_net_bind_service=ep), roh wie getfattr sie zeigt.
const QString fähigkeitName = QStringLiteral("security.capability");
const QString fähigkeitWert = QStringLiteral("0x0100000200040000000000000000000000000000");

// Macht den Weg zum Ordner für jeden begehbar und den Ordner zu einem
// gemeinsamen der Gruppe AndereGruppe(): ein Mitglied ohne root schreibt dort.
bool GemeinsamerOrdner(Umgebung& x, const QString& ordner)
{
    for (QString o = QFileInfo(ordner).absolutePath(); o.startsWith(x.u.ordner.path()); o = QFileInfo(o).absolutePath())
        if (::chmod(QFile::encodeName(o).constData(), 0755) != 0)
            return false;
    return ::chown(QFile::encodeName(ordner).constData(), 0, AndereGruppe()) == 0
        && ::chmod(QFile::encodeName(ordner).constData(), 0775) == 0;
}

// Führt schreiben aus, ohneRoot als "nobody" mit der Gruppe AndereGruppe();
// ob es bestand.
template <class F> bool AlsSchreiber(bool ohneRoot, F schreiben)
{
    if (!ohneRoot) {
        schreiben();
        return !QTest::currentTestFailed();
    }
    return OhneRoot(schreiben, AndereGruppe());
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
                     "Mitglied der Gruppe ersetzt die Datei eines anderen Mitglieds",
                     "Fähigkeit an den alten Bytes, dazu ein erweitertes Attribut" })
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
        const bool fähigkeit = fall.startsWith(u"Fähigkeit");
        const bool brauchtRoot = fall.startsWith(u"Gruppe") || fall.startsWith(u"im Ordner")
            || fall.startsWith(u"Datei") || mitglied || fähigkeit;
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
        if (mitglied)
            QVERIFY(GemeinsamerOrdner(x, ordner));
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
        if (fähigkeit) {
            if (const QString f = Aufrufen("setfattr", { "-n", fähigkeitName, "-v", fähigkeitWert, ziel }); !f.isEmpty())
                QSKIP(qPrintable("Das Dateisystem des Testordners nimmt keine Fähigkeit an: " + f));
        }
        QString vorher = Stand(ziel);
        // Die Fähigkeit gehört zu den alten Bytes: die neue Datei hat sie
        // nicht, alles andere schon.
        if (fähigkeit) {
            const QString zeile = QStringLiteral("%1=%2\n").arg(fähigkeitName, fähigkeitWert);
            QVERIFY2(vorher.contains(zeile), qPrintable(vorher));
            vorher.remove(zeile);
        }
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

    // Steht unter dem Namen ein Verweis, dem nicht gefolgt wird, gibt sein
    // Ziel der neuen Datei nichts: sie bekommt, was eine neue Datei bekäme
    // (touch, eine Kopie: cp ohne -p), nie die Rechte eines Set-UID-Programms
    // von root oder den Besitzer, dem das Ziel gehört. Das Ziel des Verweises
    // bleibt, wie es war.
    void verweisAmZielGibtNichts_data()
    {
        QTest::addColumn<QString>("schreiber");
        QTest::addColumn<QString>("fall");
        for (const Schreiber& s : AlleSchreiber())
            for (const char* fall : { "root: Verweis auf ein Set-UID-Programm von root",
                     "root: Verweis auf die Datei eines Benutzers",
                     "ohne root: Verweis auf ein Set-UID-Programm von root" })
                for (const char* von : { "eigener", "eines Dritten" }) {
                    // Dem eigenen Verweis des Schreibers folgt das Speichern
                    // der Indexdatei (tst_IndexVerweis).
                    if (s.folgtVerweisen && QByteArrayView(von) == "eigener")
                        continue;
                    QTest::addRow("%s: %s, %s", s.name, fall, von)
                        << QString::fromUtf8(s.name) << QString::fromUtf8(fall) + ", " + von;
                }
    }
    void verweisAmZielGibtNichts()
    {
        QFETCH(QString, schreiber);
        QFETCH(QString, fall);
        const Schreiber* s = SchreiberNamens(schreiber);
        QVERIFY(s);
        if (::geteuid() != 0)
            QSKIP("Besitzer einer Datei setzen braucht root.");
        const bool ohneRoot = fall.startsWith(u"ohne root");
        Umgebung x;
        const QString ziel = s->ziel(x);
        const QString ordner = QFileInfo(ziel).absolutePath();
        QVERIFY(QDir().mkpath(ordner));
        const QString quelle = s->quelle ? s->quelle(x) : QString();
        if (s->quelle)
            QVERIFY(DateiAnlegen(quelle, s->quellInhalt));
        if (ohneRoot)
            QVERIFY(GemeinsamerOrdner(x, ordner));
        // Das Ziel des Verweises liegt anderswo; sein Inhalt taugt dem
        // Schreiber als alte Datei. Als Sicherungskopie von eben (nach der
        // Uhr des Programms) ist sie nicht veraltet, und ohne Abstand ist
        // trotzdem eine neue fällig: der Verweis wird ersetzt.
        const QString fremd = x.u.pfad(QStringLiteral("anderswo/fremd"));
        QVERIFY(DateiAnlegen(fremd, s->alt));
        ZeitSetzen(fremd, JetztDatum(x.u.p.uhr));
        x.u.p.einstellungen.intEinstellungenBackupsSpeichernIntervall = 0;
        if (fall.contains(u"Set-UID"))
            QVERIFY(Ändern(fremd, 0, 0) && Rechte(fremd, 04755));
        else
            QVERIFY(Ändern(fremd, Niemand, Niemand) && Rechte(fremd, 0640));
        QVERIFY(::symlink(QFile::encodeName(fremd).constData(), QFile::encodeName(ziel).constData()) == 0);
        // Den Verweis legte der Schreiber selbst an oder ein Dritter, der das
        // Ziel nicht schreiben könnte (dem folgt auch das Speichern der
        // Indexdatei nicht).
        const uid_t von = fall.endsWith(u"Dritten") ? 4711 : ohneRoot ? Niemand : 0;
        QVERIFY(::lchown(QFile::encodeName(ziel).constData(), von, von) == 0);
        const QString fremdVorher = Stand(fremd);
        const QString vorbild = ordner + QStringLiteral("/vorbild");

        QVERIFY2(AlsSchreiber(ohneRoot,
                     [&] {
                         const Umask umask(002);
                         QCOMPARE(s->quelle ? Aufrufen("cp", { quelle, vorbild }) : Aufrufen("touch", { vorbild }),
                             QString());
                         QVERIFY(s->schreiben(x, ziel));
                     }),
            "der Schreiber");
        struct stat eintrag {};
        QVERIFY(::lstat(QFile::encodeName(ziel).constData(), &eintrag) == 0);
        QVERIFY2(S_ISREG(eintrag.st_mode), "der Verweis wurde ersetzt");
        QCOMPARE(Stand(ziel), Stand(vorbild));
        QCOMPARE(Stand(fremd), fremdVorher);
        QCOMPARE(Lesen(fremd), s->alt);
    }

    // Die Set-ID-Bits gehen nur mit, wo die neue Datei Besitzer und Gruppe
    // der alten behält: sonst entstünde ein Programm, das mit den Rechten
    // dessen läuft, der ersetzt, oder mit denen seiner Gruppe.
    void setIdNurMitBesitzerUndGruppe_data()
    {
        QTest::addColumn<QString>("schreiber");
        QTest::addColumn<bool>("ohneRoot"); // als "nobody", Mitglied von AndereGruppe()
        QTest::addColumn<uint>("besitzer");
        QTest::addColumn<uint>("gruppe");
        QTest::addColumn<uint>("rechte");
        QTest::addColumn<uint>("neuerBesitzer");
        QTest::addColumn<uint>("neueGruppe");
        QTest::addColumn<uint>("neueRechte");
        const uint andere = AndereGruppe();
        for (const Schreiber& s : AlleSchreiber()) {
            if (!s.ersetzt)
                continue;
            QTest::addRow("%s: root ersetzt das Set-ID-Programm eines Benutzers", s.name)
                << QString::fromUtf8(s.name) << false << 1u << 1u << 06755u << 1u << 1u << 06755u;
            QTest::addRow("%s: Mitglied ersetzt das Set-ID-Programm eines anderen Mitglieds", s.name)
                << QString::fromUtf8(s.name) << true << 1u << andere << 06775u << uint(Niemand) << andere << 0775u;
            QTest::addRow("%s: Benutzer ersetzt ein Set-GID-Programm von root", s.name)
                << QString::fromUtf8(s.name) << true << 0u << 0u << 02775u << uint(Niemand) << uint(Niemand) << 0775u;
        }
    }
    void setIdNurMitBesitzerUndGruppe()
    {
        QFETCH(QString, schreiber);
        QFETCH(bool, ohneRoot);
        QFETCH(uint, besitzer);
        QFETCH(uint, gruppe);
        QFETCH(uint, rechte);
        QFETCH(uint, neuerBesitzer);
        QFETCH(uint, neueGruppe);
        QFETCH(uint, neueRechte);
        const Schreiber* s = SchreiberNamens(schreiber);
        QVERIFY(s);
        if (::geteuid() != 0)
            QSKIP("Besitzer und Gruppe einer Datei setzen braucht root.");
        Umgebung x;
        const QString ziel = s->ziel(x);
        const QString ordner = QFileInfo(ziel).absolutePath();
        QVERIFY(QDir().mkpath(ordner));
        if (s->quelle)
            QVERIFY(DateiAnlegen(s->quelle(x), s->quellInhalt));
        if (ohneRoot)
            QVERIFY(GemeinsamerOrdner(x, ordner));
        QVERIFY(schreiben::Anlegen(ziel, s->alt));
        QVERIFY(Ändern(ziel, besitzer, gruppe) && Rechte(ziel, mode_t(rechte)));
        QCOMPARE(uint(Status(ziel).st_mode & 07777), rechte);
        const ino_t alterKnoten = Status(ziel).st_ino;

        QVERIFY2(AlsSchreiber(ohneRoot,
                     [&] {
                         const Umask umask(002);
                         QVERIFY(s->schreiben(x, ziel));
                     }),
            "der Schreiber");
        const struct stat neu = Status(ziel);
        QVERIFY2(neu.st_ino != alterKnoten, "die Datei wurde ersetzt");
        QCOMPARE(uint(neu.st_uid), neuerBesitzer);
        QCOMPARE(uint(neu.st_gid), neueGruppe);
        QCOMPARE(uint(neu.st_mode & 07777), neueRechte);
    }

    // Tauscht ein anderer die alte Datei gegen eine andere gewöhnliche
    // Datei, nachdem lstat sie sah und bevor sie geöffnet wird, gibt die
    // eingetauschte der neuen nichts: nicht ihren Besitzer, nicht ihre
    // Rechte (eine Datei für jeden beschreibbar, ein Set-UID-Programm von
    // root). Dieselbe Datei, nur kurz unter einem anderen Namen, gibt alles.
    void getauschtZwischenBlickUndOeffnen_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("ohneRoot"); // als "nobody", Mitglied von AndereGruppe()
        QTest::addColumn<uint>("besitzer"); // der alten Datei
        QTest::addColumn<uint>("rechte");
        QTest::addColumn<uint>("fremdBesitzer"); // der eingetauschten
        QTest::addColumn<uint>("fremdRechte");
        QTest::newRow("nichts getauscht") << "keiner" << false << uint(Niemand) << 0640u << 0u << 0u;
        QTest::newRow("dieselbe Datei kurz unter anderem Namen")
            << "zurueck" << false << uint(Niemand) << 0640u << 0u << 0u;
        QTest::newRow("root: die Datei eines Benutzers eingetauscht")
            << "fremd" << false << 0u << 0600u << uint(Niemand) << 0666u;
        QTest::newRow("root: ein Set-UID-Programm von root eingetauscht")
            << "fremd" << false << uint(Niemand) << 0600u << 0u << 04755u;
        QTest::newRow("ohne root: die Datei eines anderen Benutzers eingetauscht")
            << "fremd" << true << uint(Niemand) << 0600u << 1u << 0666u;
    }
    void getauschtZwischenBlickUndOeffnen()
    {
        QFETCH(QString, fall);
        QFETCH(bool, ohneRoot);
        QFETCH(uint, besitzer);
        QFETCH(uint, rechte);
        QFETCH(uint, fremdBesitzer);
        QFETCH(uint, fremdRechte);
        if (::geteuid() != 0)
            QSKIP("Besitzer einer Datei setzen braucht root.");
        Umgebung x;
        const QString alt = ImZielordner(x, "liste.txt");
        const QString fremd = ImZielordner(x, "fremd");
        QVERIFY(DateiAnlegen(alt, "alt") && schreiben::Anlegen(fremd, "fremd"));
        if (ohneRoot)
            QVERIFY(GemeinsamerOrdner(x, QFileInfo(alt).absolutePath()));
        QVERIFY(Ändern(alt, besitzer, AndereGruppe()) && Rechte(alt, mode_t(rechte)));
        QVERIFY(Ändern(fremd, fremdBesitzer, AndereGruppe()) && Rechte(fremd, mode_t(fremdRechte)));
        const QString altVorher = Stand(alt);
        struct HakenWeg {
            ~HakenWeg() { ÜbernehmenHakenSetzen({}); }
        } hakenWeg;

        QVERIFY2(AlsSchreiber(ohneRoot,
                     [&] {
                         int gerufen = 0;
                         ÜbernehmenHakenSetzen([&](const QString& pfad) {
                             ++gerufen;
                             if (fall == u"fremd")
                                 QVERIFY(
                                     ::rename(QFile::encodeName(fremd).constData(), QFile::encodeName(pfad).constData())
                                     == 0);
                             else if (fall == u"zurueck")
                                 QVERIFY(QFile::rename(pfad, fremd + ".weg") && QFile::rename(fremd + ".weg", pfad));
                         });
                         const QString neu = ImZielordner(x, "neu");
                         const Fd nach(::open(QFile::encodeName(neu).constData(), O_RDWR | O_CREAT | O_EXCL, 0600));
                         QVERIFY(nach.fd >= 0);
                         const QString neuVorher = Stand(neu);
                         const int e = ErsetzteDateiÜbernehmen(alt, nach.fd);
                         QCOMPARE(gerufen, 1);
                         if (fall == u"fremd") {
                             QCOMPARE(e, ENOENT);
                             QCOMPARE(Stand(neu), neuVorher);
                         } else {
                             QCOMPARE(e, 0);
                             QCOMPARE(Stand(neu), altVorher);
                         }
                     }),
            "der Schreiber");
    }

    // Über Dateisysteme verschoben bleibt die Datei, was sie war, mit ihren
    // Bytes: Besitzer, Gruppe, Rechte samt Set-ID-Bits, ACL, Attribute und
    // auch die Fähigkeit eines Programms (setcap), die beim Ersetzen nie
    // mitgeht.
    void verschobenBehaeltAlles_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("Programm mit Fähigkeit und Attribut") << "faehigkeit";
        QTest::newRow("Set-UID-Programm eines Benutzers") << "setuid";
        QTest::newRow("Datei eines Benutzers mit ACL und Attribut") << "acl";
    }
    void verschobenBehaeltAlles()
    {
        QFETCH(QString, fall);
        Umgebung x;
        const QString anderes = x.u.pfad(QStringLiteral("anderes"));
        QVERIFY(QDir().mkpath(anderes));
        TestEinhängung tmpfs;
        if (const int e = tmpfs.Einhängen(anderes))
            QSKIP(qPrintable(TestEinhängung::Grund(e)));
        const QString quelle = anderes + QStringLiteral("/Lied.mp3");
        QVERIFY(schreiben::Anlegen(quelle, "Musik"));
        if (fall == u"faehigkeit") {
            QVERIFY(Rechte(quelle, 0755));
            QCOMPARE(Aufrufen("setfattr", { "-n", fähigkeitName, "-v", fähigkeitWert, quelle }), QString());
        } else if (fall == u"setuid") {
            QVERIFY(Ändern(quelle, Niemand, Niemand) && Rechte(quelle, 04755));
        } else {
            QVERIFY(Ändern(quelle, Niemand, AndereGruppe()) && Rechte(quelle, 0640));
            QCOMPARE(Aufrufen("setfacl", { "-m", "u:1:rw", quelle }), QString());
        }
        if (fall != u"setuid")
            QCOMPARE(Aufrufen("setfattr", { "-n", "user.herkunft", "-v", "von Hand", quelle }), QString());
        const QString vorher = Stand(quelle);
        if (fall == u"faehigkeit")
            QVERIFY2(vorher.contains(fähigkeitName), qPrintable(vorher));

        QString ziel = ImZielordner(x, "Lied.mp3");
        QString meldung;
        QCOMPARE(DateiVerschieben(x.u.p, quelle, ziel, 1, meldung, 0), qint16(-1));
        QCOMPARE(meldung, QString());
        QVERIFY(!QFileInfo::exists(quelle));
        QVERIFY(Status(ziel).st_dev != Status(anderes).st_dev);
        QCOMPARE(Lesen(ziel), QByteArray("Musik"));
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
