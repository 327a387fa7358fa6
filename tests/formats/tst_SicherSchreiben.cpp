// Das sichere Ersetzen einer Datei: das Original bleibt unberührt, bis der
// neue Inhalt vollständig auf der Platte liegt, ersetzt wird nur die Datei,
// die gelesen wurde, jedes Speichern hat seine eigene Zwischendatei, und die
// neue Datei bekommt Besitzer, Gruppe und Rechte der alten.
#include "formats/SicherSchreiben.h"
#include "SchreibPruefung.h"
#include "common/DateiVerschieben.h"
#include "support/Dateihilfen.h"
#include "support/OhneRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <semaphore>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace schreiben;

namespace {

// Ersetzen, was der Pfad jetzt nennt, wie nach einem Lesen ohne Störung.
SicherSchreibenErgebnis Ersetzen(const QString& pfad, QByteArrayView neu, const ErsetzenHalt& halt = {})
{
    Fehler fehler;
    const std::optional<GanzeDatei> gelesen = DateiGanzLesen(pfad, fehler);
    return DateiSicherErsetzen(pfad, neu, gelesen ? gelesen->kennung : DateiKennung(), halt);
}

// Was ein anderes Programm zwischen unserem Lesen und Umbenennen tut.
enum class Fremd { Nichts, Umbenannt, GleicheDateiLänger, GleicheDateiSpätereZeit, ZeitZurückgesetzt, Gelöscht };

// Schreibt inhalt in die Datei selbst (gleicher Inode).
bool HineinSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_TRUNC);
    const bool ok = fd >= 0 && ::write(fd, inhalt.constData(), size_t(inhalt.size())) == inhalt.size();
    return ::close(fd) == 0 && ok;
}

bool ZeitSetzen(const QString& pfad, const timespec& geändert)
{
    const timespec zeiten[2] = { { 0, UTIME_OMIT }, geändert };
    return ::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), zeiten, 0) == 0;
}

// Was ein Programm zurückließe, das dieselbe Länge schreibt und danach die
// alte Änderungszeit zurücksetzt: nur die Statuszeit verrät es. Damit sie
// sich sicher unterscheidet, erst warten, bis die grobe Uhr des Systems, aus
// der die Dateizeiten kommen, über die bisherige Statuszeit hinaus ist.
bool GleichLangMitAlterZeit(const QString& pfad, const QByteArray& inhalt)
{
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return false;
    timespec jetzt {};
    do
        ::clock_gettime(CLOCK_REALTIME_COARSE, &jetzt);
    while (jetzt.tv_sec < st.st_ctim.tv_sec || (jetzt.tv_sec == st.st_ctim.tv_sec && jetzt.tv_nsec <= st.st_ctim.tv_nsec));
    return HineinSchreiben(pfad, inhalt) && ZeitSetzen(pfad, st.st_mtim);
}

// Die Gruppe der Tests mit einem gemeinsamen Ordner: "audio", wo es sie
// gibt; sonst dieselbe Nummer ohne Namen.
gid_t GemeinsameGruppe()
{
    const group* g = ::getgrnam("audio");
    return g ? g->gr_gid : 29;
}

// Alles im Ordner, auch Verborgenes.
QStringList Alles(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Ein anderes Programm, das jede neue Datei sperrt, sobald sie erscheint:
// jedes Sperren der eigenen Zwischendatei scheitert, solange es lebt. Ein
// Speichern ohne Grenze hörte nie auf; damit der Test trotzdem endet (und
// scheitert), gibt der Haken nach so vielen Versuchen nach.
struct JedeNeueDateiGesperrt {
    static constexpr int nachgeben = 2000;
    static inline int versuche = 0;
    int (*vorher)(int, int) = KopieSperren;

    JedeNeueDateiGesperrt()
    {
        versuche = 0;
        KopieSperren = [](int fd, int art) {
            if (++versuche > nachgeben)
                return ::flock(fd, art);
            errno = EWOULDBLOCK;
            return -1;
        };
    }
    ~JedeNeueDateiGesperrt() { KopieSperren = vorher; }
    JedeNeueDateiGesperrt(const JedeNeueDateiGesperrt&) = delete;
    JedeNeueDateiGesperrt& operator=(const JedeNeueDateiGesperrt&) = delete;
};

} // namespace

Q_DECLARE_METATYPE(Fremd)

class tst_SicherSchreiben : public QObject {
    Q_OBJECT

private slots:
    void ersetztInhaltUndRechte_data()
    {
        QTest::addColumn<QByteArray>("neu");
        QTest::addColumn<bool>("alteZwischendatei");
        QTest::newRow("kuerzer") << QByteArray("abc") << false;
        QTest::newRow("laenger mit Nullbytes") << QByteArray(5000, '\0') + "x" << false;
        QTest::newRow("leer") << QByteArray() << false;
        QTest::newRow("liegengebliebene Zwischendatei") << QByteArray("neu") << true;
    }
    void ersetztInhaltUndRechte()
    {
        QFETCH(QByteArray, neu);
        QFETCH(bool, alteZwischendatei);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        QVERIFY(Anlegen(pfad, QByteArray(1000, 'a')));
        QVERIFY(::chmod(QFile::encodeName(pfad).constData(), 0640) == 0);
        if (alteZwischendatei)
            QVERIFY(Anlegen(ZwischenPfadBilden(pfad), "alt und lang, länger als der neue Inhalt"));

        const SicherSchreibenErgebnis e = Ersetzen(pfad, neu);
        QVERIFY2(bool(e), qPrintable(e.fehler.beschreibung));
        QCOMPARE(e.schritt, SicherSchreibenSchritt::Keiner);
        QCOMPARE(Inhalt(pfad), neu);
        QCOMPARE(Zwischendateien(pfad), QStringList());
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(pfad).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }

    // Die neue Datei bekommt Besitzer (soweit erlaubt), Gruppe und Rechte der
    // alten, bevor sie deren Namen bekommt: in einem gemeinsamen Ordner
    // behalten die übrigen Mitglieder der Gruppe ihr Schreibrecht. root setzt
    // jeden Besitzer; ein Mitglied der Gruppe wird selbst Besitzer einer
    // fremden Datei, aber die Gruppe bleibt. Ein Set-Group-ID-Bit übersteht
    // den Wechsel des Besitzers.
    void behaeltBesitzerGruppeUndRechte_data()
    {
        QTest::addColumn<bool>("alsRoot");
        QTest::addColumn<uint>("besitzer");
        QTest::addColumn<uint>("rechte");
        QTest::addColumn<uint>("besitzerDanach");
        QTest::newRow("root speichert die Datei eines anderen") << true << uint(Niemand) << 0664u << uint(Niemand);
        QTest::newRow("root, Set-Group-ID bleibt") << true << uint(Niemand) << 02775u << uint(Niemand);
        QTest::newRow("Mitglied speichert seine Datei im gemeinsamen Ordner")
            << false << uint(Niemand) << 0664u << uint(Niemand);
        QTest::newRow("Mitglied speichert die Datei eines anderen Mitglieds: die Gruppe bleibt")
            << false << 1u << 0664u << uint(Niemand);
    }
    void behaeltBesitzerGruppeUndRechte()
    {
        QFETCH(bool, alsRoot);
        QFETCH(uint, besitzer);
        QFETCH(uint, rechte);
        QFETCH(uint, besitzerDanach);
        if (::geteuid() != 0)
            QSKIP("Besitzer und Gruppe einer Datei setzen braucht root.");
        const gid_t gruppe = GemeinsameGruppe();
        QTemporaryDir oben;
        const QString ordner = oben.filePath("gemeinsam");
        const QString pfad = ordner + "/a.mp3";
        QVERIFY(QDir().mkdir(ordner));
        QVERIFY(::chmod(QFile::encodeName(oben.path()).constData(), 0755) == 0);
        QVERIFY(::chown(QFile::encodeName(ordner).constData(), 0, gruppe) == 0);
        QVERIFY(::chmod(QFile::encodeName(ordner).constData(), 0775) == 0);
        QVERIFY(Anlegen(pfad, QByteArray(2000, 'a')));
        QVERIFY(::chown(QFile::encodeName(pfad).constData(), uid_t(besitzer), gruppe) == 0);
        QVERIFY(::chmod(QFile::encodeName(pfad).constData(), mode_t(rechte)) == 0);

        const QByteArray neu(3000, 'n');
        const auto speichern = [&] { return bool(Ersetzen(pfad, neu)) && Inhalt(pfad) == neu; };
        if (alsRoot)
            QVERIFY(speichern());
        else
            QVERIFY2(OhneRoot([&] { QVERIFY(speichern()); }, gruppe), "als Mitglied der Gruppe ohne root");
        QCOMPARE(Inhalt(pfad), neu);
        QCOMPARE(Zwischendateien(pfad), QStringList());
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(pfad).constData(), &st) == 0);
        QCOMPARE(uint(st.st_uid), besitzerDanach);
        QCOMPARE(st.st_gid, gruppe);
        QCOMPARE(uint(st.st_mode & 07777), rechte);
    }

    // Eine Datei, die sich nicht zum Schreiben öffnen lässt, lässt sich nicht
    // sperren: sie wird nicht ersetzt, auch wenn ihr Ordner es erlaubte (wie
    // beim Speichern an Ort und Stelle); die Zwischendatei geht wieder.
    void schreibgeschuetzteDateiBleibt()
    {
        // root darf jede Datei öffnen: dann als "nobody" in seinem eigenen Ordner.
        QVERIFY2(OhneRoot([] {
            QTemporaryDir ordner;
            const QString pfad = ordner.filePath("a.mp3");
            const QByteArray original(2000, 'a');
            QVERIFY(Anlegen(pfad, original));
            QVERIFY(::chmod(QFile::encodeName(pfad).constData(), 0444) == 0);
            const auto prüfen = [&] {
                const SicherSchreibenErgebnis e = Ersetzen(pfad, "neu");
                return e.schritt == SicherSchreibenSchritt::Ersetzen && e.fehler.nummer == FehlerAusErrno(EACCES).nummer
                    && Inhalt(pfad) == original && Zwischendateien(pfad).isEmpty();
            };
            QVERIFY(prüfen());
            QCOMPARE(Inhalt(pfad), original);
        }),
            "ohne die Rechte von root");
    }

    // Zugriffsliste (ACL) und erweiterte Attribute des Originals überleben
    // das Speichern, wie getfacl und getfattr sie lesen: eine Freigabe für
    // andere Benutzer geht nicht verloren, die Maske der ACL und die Rechte
    // samt Set-Group-ID bleiben, wie sie waren. Gibt der Ordner neuen Dateien
    // eine ACL vor, hat die neue Datei trotzdem genau die des Originals,
    // keine, wo es keine hatte.
    void behaeltAclUndAttribute_data()
    {
        QTest::addColumn<uint>("rechte");
        QTest::addColumn<QString>("acl"); // für setfacl -m; leer: keine
        QTest::addColumn<QStringList>("attribute"); // Name=Wert
        QTest::addColumn<QString>("ordnerAcl"); // für setfacl -d -m auf den Ordner; leer: keine
        const QString nobody = QString::number(Niemand);
        const QString vorgabe = "u:" + nobody + ":rwx,g:" + nobody + ":rwx";
        QTest::newRow("ACL-Eintrag eines anderen Benutzers")
            << 0644u << "u:" + nobody + ":rw" << QStringList() << QString();
        QTest::newRow("ACL mit enger Maske") << 0640u << "u:" + nobody + ":rw,g::rw,m::r" << QStringList() << QString();
        QTest::newRow("ACL einer Gruppe und Set-Group-ID")
            << 02660u << "g:" + nobody + ":rw" << QStringList() << QString();
        QTest::newRow("Attribute eines anderen Programms")
            << 0644u << QString() << QStringList { "user.bewertung=5", "user.herkunft=von Hand" } << QString();
        QTest::newRow("ACL und Attribute") << 0664u << "u:" + nobody + ":r" << QStringList { "user.x=1" } << QString();
        // Eine Fähigkeit hängt an den alten Bytes: die neuen bekommen sie nicht.
        QTest::newRow("Fähigkeit und Attribut eines Programms")
            << 0755u << QString()
            << QStringList { "security.capability=0x0100000200040000000000000000000000000000", "user.x=1" }
            << QString();
        QTest::newRow("Datei ohne ACL im Ordner mit Vorgabe-ACL") << 0640u << QString() << QStringList() << vorgabe;
        QTest::newRow("Datei mit eigener ACL im Ordner mit Vorgabe-ACL")
            << 0644u << "u:" + nobody + ":r" << QStringList() << vorgabe;
    }
    void behaeltAclUndAttribute()
    {
        QFETCH(uint, rechte);
        QFETCH(QString, acl);
        QFETCH(QStringList, attribute);
        QFETCH(QString, ordnerAcl);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        QVERIFY(Anlegen(pfad, QByteArray(2000, 'a')));
        QVERIFY(::chmod(QFile::encodeName(pfad).constData(), mode_t(rechte)) == 0);
        if (!acl.isEmpty()) {
            const QString fehler = Aufrufen("setfacl", { "-m", acl, pfad });
            if (!fehler.isEmpty())
                QSKIP(qPrintable("Das Dateisystem des Testordners nimmt keine ACL an: " + fehler));
        }
        for (const QString& a : attribute) {
            if (a.startsWith(u"security.") && ::geteuid() != 0)
                QSKIP("Eine Fähigkeit setzen braucht root.");
            const QString fehler =
                Aufrufen("setfattr", { "-n", a.section('=', 0, 0), "-v", a.section('=', 1), pfad });
            if (!fehler.isEmpty())
                QSKIP(qPrintable("Das Dateisystem des Testordners nimmt keine Attribute an: " + fehler));
        }
        // Erst nach der Datei: sie selbst erbt die Vorgabe nicht.
        if (!ordnerAcl.isEmpty()) {
            const QString fehler = Aufrufen("setfacl", { "-d", "-m", ordnerAcl, ordner.path() });
            if (!fehler.isEmpty())
                QSKIP(qPrintable("Das Dateisystem des Testordners nimmt keine ACL an: " + fehler));
        }
        QString vorher = AclUndAttribute(pfad);
        QCOMPARE(vorher.contains("system.posix_acl_access"), !acl.isEmpty());
        // Was an den Bytes hängt (getfattr zeigt es, wie es gesetzt wurde), fehlt danach.
        for (const QString& a : attribute) {
            if (!a.startsWith(u"security."))
                continue;
            QVERIFY2(vorher.contains(a + u'\n'), qPrintable(vorher));
            vorher.remove(a + u'\n');
        }

        const SicherSchreibenErgebnis e = Ersetzen(pfad, "neu");
        QVERIFY2(bool(e), qPrintable(e.fehler.beschreibung));
        QCOMPARE(Inhalt(pfad), QByteArray("neu"));
        QCOMPARE(AclUndAttribute(pfad), vorher);
        QCOMPARE(Zwischendateien(pfad), QStringList());
    }

    // Ein anderes Programm sperrt jede neue Datei, sobald sie erscheint: das
    // Speichern gibt nach der Frist der Kopie mit Fehler 55 auf, statt mit
    // immer neuen Namen ohne Ende weiterzumachen; jede eigene Zwischendatei
    // ist wieder weg, die Datei unberührt.
    void zwischendateiNieZuSperren()
    {
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        const QByteArray original(1000, 'a');
        QVERIFY(Anlegen(pfad, original));
        SicherSchreibenErgebnis e;
        {
            JedeNeueDateiGesperrt gesperrt;
            e = Ersetzen(pfad, "neu");
        }
        // Alle sperreAbstand ein Versuch, höchstens kopieSperreWarten lang.
        const int grenze = int(kopieSperreWarten / sperreAbstand) + 2;
        QVERIFY2(JedeNeueDateiGesperrt::versuche <= grenze, qPrintable(QString::number(JedeNeueDateiGesperrt::versuche)));
        QVERIFY(JedeNeueDateiGesperrt::versuche > 1);
        QCOMPARE(e.schritt, SicherSchreibenSchritt::Schreiben);
        QCOMPARE(e.fehler.nummer, 55);
        QCOMPARE(Inhalt(pfad), original);
        QCOMPARE(Alles(ordner.path()), QStringList { "a.mp3" });
    }

    // Steht nach dem Lesen keine gewöhnliche Datei mehr unter dem Namen,
    // bleibt sie, wie sie ist, und keine Zwischendatei entsteht daneben.
    void keineGewoehnlicheDateiMehr_data()
    {
        SonderdateiZeilen();
    }
    void keineGewoehnlicheDateiMehr()
    {
        QFETCH(QString, sonder);
        QFETCH(QString, art);
        if (sonder == u"Geraet" && ::geteuid() != 0)
            QSKIP("Ein Gerät anlegen braucht root.");
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        QVERIFY(Anlegen(pfad, "alt"));
        Fehler fehler;
        const std::optional<GanzeDatei> gelesen = DateiGanzLesen(pfad, fehler);
        QVERIFY(gelesen);
        QVERIFY(QFile::remove(pfad));
        QVERIFY(SonderdateiAnlegen(sonder, pfad));
        const QString vorher = Eintragsstand(pfad);
        const QStringList da = Alles(ordner.path());

        const SicherSchreibenErgebnis e = DateiSicherErsetzen(pfad, "neu", gelesen->kennung);
        QCOMPARE(e.schritt, SicherSchreibenSchritt::KeineDatei);
        QCOMPARE(e.art, art);
        QCOMPARE(Eintragsstand(pfad), vorher);
        QCOMPARE(Alles(ordner.path()), da);
    }

    // Eine Datei mit mehreren Namen (harte Verweise): der Name, über den
    // gespeichert wird, bekommt die neue Datei, die anderen behalten die alte
    // Fassung.
    void harterVerweisBehaeltDieAlteFassung()
    {
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        const QString zweiter = ordner.filePath("b.mp3");
        QVERIFY(Anlegen(pfad, "alt"));
        QVERIFY(::link(QFile::encodeName(pfad).constData(), QFile::encodeName(zweiter).constData()) == 0);
        const SicherSchreibenErgebnis e = Ersetzen(pfad, "neu");
        QVERIFY2(bool(e), qPrintable(e.fehler.beschreibung));
        QCOMPARE(Inhalt(pfad), QByteArray("neu"));
        QCOMPARE(Inhalt(zweiter), QByteArray("alt"));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(zweiter).constData(), &st) == 0);
        QCOMPARE(st.st_nlink, nlink_t(1));
    }

    // Was unter den Namen der Zwischendateien liegt: die Datei eines
    // abgebrochenen Speicherns geht beim nächsten, wenn niemand sie gesperrt
    // hält; die eines laufenden Speicherns (gesperrt), ein Verweis, ein
    // Ordner und was nur ähnlich heißt, bleiben, wie sie sind. Das Speichern
    // schreibt daneben und landet.
    // Nur was einen Zwischennamen trägt, gehört dem Programm: "a.mp3-neu"
    // eines Benutzers und die Dateien eines anderen Programms nach demselben
    // Muster, ohne passenden Prüfteil, bleiben, auch wenn niemand sie hält.
    void liegengebliebeneZwischendateien_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("geht");
        const QString eigener = ZwischenPfadBilden("a.mp3");
        QString nachgemacht = eigener;
        nachgemacht.back() = nachgemacht.back() == u'x' ? u'y' : u'x';
        QTest::newRow("eigener Rest, niemand haelt ihn: geht") << eigener << "datei" << true;
        QTest::newRow("eigener Name, laufendes Speichern haelt ihn gesperrt: bleibt") << eigener << "gesperrt" << false;
        QTest::newRow("eigener Name, Verweis auf eine fremde Datei: bleibt, das Ziel auch")
            << eigener << "verweis" << false;
        QTest::newRow("eigener Name, Ordner: bleibt") << eigener << "ordner" << false;
        QTest::newRow("Datei des Benutzers unter dem alten Namen: bleibt") << "a.mp3-neu"
                                                                           << "datei" << false;
        QTest::newRow("nummerierter Name eines anderen Programms: bleibt") << "a.mp3-neu-3"
                                                                           << "datei" << false;
        QTest::newRow("nach dem Muster, ohne passenden Pruefteil: bleibt") << nachgemacht << "datei" << false;
        QTest::newRow("Name einer anderen Datei: bleibt") << "a.mp3-neues.mp3" << "datei" << false;
    }
    void liegengebliebeneZwischendateien()
    {
        QFETCH(QString, name);
        QFETCH(QString, art);
        QFETCH(bool, geht);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        const QString da = ordner.filePath(name);
        const QString fremd = ordner.filePath("fremd.txt");
        QVERIFY(Anlegen(pfad, "alt"));
        QVERIFY(Anlegen(fremd, "fremd"));
        int sperre = -1;
        const auto freigeben = qScopeGuard([&] {
            if (sperre >= 0)
                ::close(sperre);
        });
        if (art == "verweis") {
            QVERIFY(QFile::link(fremd, da));
        } else if (art == "ordner") {
            QVERIFY(QDir().mkdir(da));
            QVERIFY(Anlegen(da + "/drin", "x"));
        } else {
            QVERIFY(Anlegen(da, "halb geschrieben"));
            if (art == "gesperrt") {
                sperre = ::open(QFile::encodeName(da).constData(), O_RDWR | O_CLOEXEC);
                QVERIFY(sperre >= 0 && ::flock(sperre, LOCK_EX | LOCK_NB) == 0);
            }
        }

        const SicherSchreibenErgebnis e = Ersetzen(pfad, "neu");
        QVERIFY2(bool(e), qPrintable(e.fehler.beschreibung));
        QCOMPARE(Inhalt(pfad), QByteArray("neu"));
        QCOMPARE(Inhalt(fremd), QByteArray("fremd"));
        QCOMPARE(Zwischendateien(pfad), geht ? QStringList() : QStringList { name });
        if (art == "verweis")
            QCOMPARE(QFileInfo(da).symLinkTarget(), fremd);
        else if (art == "ordner")
            QCOMPARE(Inhalt(da + "/drin"), QByteArray("x"));
        else if (!geht)
            QCOMPARE(Inhalt(da), QByteArray("halb geschrieben"));
    }

    // Zwei Speichern derselben Datei, die beide dieselbe Fassung gelesen
    // haben; das zweite beginnt, während das erste vor seiner Prüfung steht.
    // Jedes schreibt und benennt nur seine eigene Zwischendatei um: genau
    // eines landet und sagt es, das andere sagt, dass die Datei inzwischen
    // geändert wurde. Ob das zweite ganz durchläuft oder selbst vor seiner
    // Prüfung steht, während das erste weitergeht, zeigt die Reihenfolge.
    void zweiSpeichernDerselbenDatei_data()
    {
        QTest::addColumn<bool>("zweitesHältAuch");
        QTest::newRow("das zweite laeuft ganz durch") << false;
        QTest::newRow("das zweite haelt auch, das erste geht zuerst weiter") << true;
    }
    void zweiSpeichernDerselbenDatei()
    {
        QFETCH(bool, zweitesHältAuch);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        QVERIFY(Anlegen(pfad, QByteArray(4000, 'o')));
        Fehler fehler;
        const std::optional<GanzeDatei> gelesen = DateiGanzLesen(pfad, fehler);
        QVERIFY(gelesen);
        const QByteArray erstes(5000, '1');
        const QByteArray zweites(6000, '2');

        SicherSchreibenErgebnis ergebnisZwei;
        std::binary_semaphore zweitesHält(0);
        std::binary_semaphore zweitesWeiter(0);
        std::thread zweiter;
        const ErsetzenHalt halt { .vorPrüfung = [&] {
            if (!zweitesHältAuch) {
                ergebnisZwei = DateiSicherErsetzen(pfad, zweites, gelesen->kennung);
                return;
            }
            zweiter = std::thread([&] {
                ergebnisZwei = DateiSicherErsetzen(pfad, zweites, gelesen->kennung, { .vorPrüfung = [&] {
                    zweitesHält.release();
                    zweitesWeiter.acquire();
                } });
            });
            zweitesHält.acquire();
        } };
        const SicherSchreibenErgebnis ergebnisEins = DateiSicherErsetzen(pfad, erstes, gelesen->kennung, halt);
        if (zweiter.joinable()) {
            zweitesWeiter.release();
            zweiter.join();
        }

        // Wer zuletzt vor seiner Prüfung stand, findet die Datei geändert.
        const SicherSchreibenErgebnis& gelandet = zweitesHältAuch ? ergebnisEins : ergebnisZwei;
        const SicherSchreibenErgebnis& abgewiesen = zweitesHältAuch ? ergebnisZwei : ergebnisEins;
        QVERIFY2(bool(gelandet), qPrintable(gelandet.fehler.beschreibung));
        QCOMPARE(abgewiesen.schritt, SicherSchreibenSchritt::Geändert);
        QCOMPARE(Inhalt(pfad), zweitesHältAuch ? erstes : zweites);
        QCOMPARE(Zwischendateien(pfad), QStringList());
    }

    void fehlerLaesstOriginalUnberuehrt_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("nummer");
        QTest::newRow("Platte voll beim Schreiben") << "grenze" << 61;
        QTest::newRow("Zwischendatei vor dem Umbenennen von aussen geloescht") << "weg" << 53;
    }
    void fehlerLaesstOriginalUnberuehrt()
    {
        QFETCH(QString, fall);
        QFETCH(int, nummer);
        QTemporaryDir ordner;
        QString pfad = ordner.filePath("a.mp3");
        const QByteArray original = QByteArray("ID3") + QByteArray(3000, '\x55');
        QVERIFY(Anlegen(pfad, original));
        const QByteArray neu(6000, 'n');

        SicherSchreibenErgebnis e;
        if (fall == "grenze") {
            // Im Kind: scheitert das Schreiben, ist die Rückgabe die Fehlernummer.
            const int r = MitGrößenGrenze(4000, [&] { return Ersetzen(pfad, neu).fehler.nummer; });
            e.fehler.nummer = r;
            e.schritt = SicherSchreibenSchritt::Schreiben;
        } else {
            // Das Umbenennen scheitert: die Datei bleibt, wie sie ist.
            e = Ersetzen(pfad, neu, { .vorPrüfung = [&] {
                for (const QString& z : Zwischendateien(pfad))
                    QFile::remove(ordner.filePath(z));
            } });
            QCOMPARE(e.schritt, SicherSchreibenSchritt::Ersetzen);
        }
        QCOMPARE(e.fehler.nummer, nummer);
        QCOMPARE(Inhalt(pfad), original);
        QCOMPARE(Zwischendateien(pfad), QStringList());
    }

    // Nennt der Pfad vor dem Umbenennen nicht mehr die gelesene Datei, bleibt
    // die Fassung des anderen Programms, und die Zwischendatei geht.
    void ersetztNurDieGeleseneDatei_data()
    {
        QTest::addColumn<Fremd>("fremd");
        QTest::newRow("niemand sonst: ersetzt") << Fremd::Nichts;
        QTest::newRow("andere Fassung darueber umbenannt") << Fremd::Umbenannt;
        QTest::newRow("in dieselbe Datei, laenger") << Fremd::GleicheDateiLänger;
        QTest::newRow("in dieselbe Datei, gleich lang, spaetere Aenderungszeit") << Fremd::GleicheDateiSpätereZeit;
        QTest::newRow("gleich lang, alte Aenderungszeit zurueckgesetzt") << Fremd::ZeitZurückgesetzt;
        QTest::newRow("geloescht: kommt nicht wieder") << Fremd::Gelöscht;
    }
    void ersetztNurDieGeleseneDatei()
    {
        QFETCH(Fremd, fremd);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath("a.mp3");
        const QByteArray original(3000, 'o');
        QVERIFY(Anlegen(pfad, original));
        Fehler fehler;
        const std::optional<GanzeDatei> gelesen = DateiGanzLesen(pfad, fehler);
        QVERIFY(gelesen);
        QCOMPARE(gelesen->bytes, original);

        QByteArray anders(3000, 'x');
        bool getan = false;
        const ErsetzenHalt halt { .vorPrüfung = [&] {
            switch (fremd) {
            case Fremd::Nichts: getan = true; break;
            case Fremd::Umbenannt:
                getan = Anlegen(pfad + ".fertig", anders) && QFile::rename(pfad, pfad + ".alt")
                    && QFile::rename(pfad + ".fertig", pfad);
                break;
            case Fremd::GleicheDateiLänger: anders += "mehr"; getan = HineinSchreiben(pfad, anders); break;
            case Fremd::GleicheDateiSpätereZeit: {
                struct stat st {};
                ::stat(QFile::encodeName(pfad).constData(), &st);
                getan = HineinSchreiben(pfad, anders) && ZeitSetzen(pfad, { st.st_mtim.tv_sec + 60, 0 });
                break;
            }
            case Fremd::ZeitZurückgesetzt: getan = GleichLangMitAlterZeit(pfad, anders); break;
            case Fremd::Gelöscht: getan = QFile::remove(pfad); break;
            }
        } };
        const SicherSchreibenErgebnis e = DateiSicherErsetzen(pfad, "neu", gelesen->kennung, halt);
        QVERIFY(getan);
        QCOMPARE(Zwischendateien(pfad), QStringList());
        if (fremd == Fremd::Nichts) {
            QCOMPARE(e.schritt, SicherSchreibenSchritt::Keiner);
            QCOMPARE(Inhalt(pfad), QByteArray("neu"));
            return;
        }
        QCOMPARE(e.schritt, SicherSchreibenSchritt::Geändert);
        QVERIFY(!e);
        if (fremd == Fremd::Gelöscht)
            QVERIFY(!QFileInfo::exists(pfad));
        else
            QCOMPARE(Inhalt(pfad), anders);
    }
};

QTEST_GUILESS_MAIN(tst_SicherSchreiben)
#include "tst_SicherSchreiben.moc"
