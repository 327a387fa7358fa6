// Was an der Stelle einer Registrierungsdatei stehen kann, ohne eine zu sein
// (Pipe, Gerät, Ordner, Socket, ein Verweis darauf), auch erst während des
// Speicherns, ein Verweis auf die Datei und eine Datei mit
// Bytereihenfolgemarke: der Weg des Programms vom Lesen beim Start bis zum
// Speichern beim Beenden, mit dem Protokoll. Dazu, was ein abgebrochenes
// Speichern neben ihr liegen ließ, und Einstellungen, die zu groß würden.
#include "common/Einstellungen.h"
#include "common/Protokoll.h"
#include "platform/Registry.h"
#include "platform/Zwischennamen.h"
#include "support/Dateihilfen.h"
#include "support/EinstellungenSpeicher.h"
#include "support/OhneRoot.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

static const QString schlüssel = QStringLiteral("Software\\tabulon");

static QByteArray Inhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Was ein Pfad ist, ohne ihm zu folgen, und wohin ein Verweis zeigt: so lässt
// sich sehen, dass nichts ersetzt wurde, auch nicht das Ziel eines Verweises.
static QString Stand(const QString& pfad)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0)
        return QStringLiteral("fehlt");
    QString text = QStringLiteral("Art %1, Knoten %2").arg(st.st_mode & S_IFMT, 0, 8).arg(st.st_ino);
    if (S_ISLNK(st.st_mode))
        text += QStringLiteral(" -> ") + QFileInfo(pfad).symLinkTarget() + QStringLiteral(": ")
            + Stand(QFileInfo(pfad).symLinkTarget());
    return text;
}

// Ein Socket im Dateisystem; er bleibt, wenn sein Deskriptor schließt.
static bool SocketAnlegen(const QString& pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    sockaddr_un adresse {};
    adresse.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof adresse.sun_path)
        return false;
    std::memcpy(adresse.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Legt an der Stelle pfad das an, was die Zeile nennt; ein Ziel eines
// Verweises in ziele (außer den Geräten des Systems).
static bool Anlegen(const QString& art, const QString& pfad, const QString& ziele)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QDir().mkpath(ziele);
    const bool verweis = art.startsWith(QStringLiteral("Verweis"));
    QString ziel = verweis ? ziele + QStringLiteral("/ziel") : pfad;
    bool ok = true;
    if (art.endsWith(QStringLiteral("/dev/zero")))
        ziel = QStringLiteral("/dev/zero");
    else if (art.endsWith(QStringLiteral("/dev/urandom")))
        ziel = QStringLiteral("/dev/urandom");
    else if (art.endsWith(QStringLiteral("Pipe")))
        ok = ::mkfifo(QFile::encodeName(ziel).constData(), 0600) == 0;
    else if (art.endsWith(QStringLiteral("Ordner")))
        ok = QDir().mkdir(ziel);
    else if (art.endsWith(QStringLiteral("Socket")))
        ok = SocketAnlegen(ziel);
    return ok && (!verweis || QFile::link(ziel, pfad));
}

// Alles im Ordner der Datei, auch Verborgenes (eine Kopie, eine temporäre Datei).
static QStringList Nachbarn(const QString& pfad)
{
    return QDir(QFileInfo(pfad).absolutePath())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Öffnet eine Pipe nach einer Frist einmal zum Schreiben und schließt sie
// wieder: ein Leser, der auf einen Schreiber wartet, kommt so frei, und der
// Test endet mit einem Fehler statt nie.
class PipenWächter {
public:
    explicit PipenWächter(const QString& pfad)
        : faden_([this, name = QFile::encodeName(pfad)] {
            if (ende_.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready)
                return;
            blockiert_ = true;
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        })
    {
    }
    // true, wenn der Wächter eingreifen musste.
    bool beenden()
    {
        if (faden_.joinable()) {
            ende_.set_value();
            faden_.join();
        }
        return blockiert_;
    }
    ~PipenWächter() { beenden(); }

private:
    std::promise<void> ende_;
    std::atomic<bool> blockiert_ { false };
    std::thread faden_;
};

// Ein Programm mit beiden Dateien und eingeschaltetem Protokoll.
struct Lauf {
    // Die beiden Dateien im Ordner des Tests.
    static inline const QString hkcuName = QStringLiteral("konfig/tabulon/hkcu.reg");
    static inline const QString hklmName = QStringLiteral("system/tabulon/hklm.reg");
    TestUmgebung u;
    QString hkcu = u.pfad(hkcuName);
    QString hklm = u.pfad(hklmName);
    Lauf()
    {
        u.p.protokoll.ProtokollStatus = 1;
        u.p.einstellungen.registry.anDatei(HKEY_CURRENT_USER, hkcu, false);
        u.p.einstellungen.registry.anDatei(HKEY_LOCAL_MACHINE, hklm, true);
    }
    QString protokoll() const { return QString::fromUtf8(Inhalt(u.pfad(QStringLiteral("log.txt")))); }
};

// Tut einmal, was ein anderes Programm tut, wenn die neue Datei fertig
// geschrieben ist und auf die Platte geht: nach der ersten Prüfung, vor der
// unmittelbar vor dem Umbenennen.
struct VorDemUmbenennen {
    static inline std::function<void()> tun;
    int (*vorher)(int) = RegistryDateiSichern;

    explicit VorDemUmbenennen(std::function<void()> t)
    {
        tun = std::move(t);
        RegistryDateiSichern = [](int fd) {
            if (tun)
                std::exchange(tun, {})();
            return ::fsync(fd);
        };
    }
    ~VorDemUmbenennen()
    {
        RegistryDateiSichern = vorher;
        tun = {};
    }
    VorDemUmbenennen(const VorDemUmbenennen&) = delete;
    VorDemUmbenennen& operator=(const VorDemUmbenennen&) = delete;
};

class tst_RegistryDatei : public QObject {
    Q_OBJECT

private slots:
    // Keine gewöhnliche Datei: gelesen wird nichts (auch kein Warten auf einen
    // Schreiber und kein Lesen ohne Ende), es gelten die Standardwerte, das
    // Protokoll nennt sie, und das Speichern beim Beenden lässt sie stehen,
    // wie sie ist. Die Datei des Systems geht denselben Weg.
    void keineGewoehnlicheDatei_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("genannt");
        QTest::newRow("Pipe") << QStringLiteral("Pipe") << QStringLiteral("eine Pipe");
        QTest::newRow("Verweis auf eine Pipe")
            << QStringLiteral("Verweis auf eine Pipe") << QStringLiteral("eine Pipe");
        QTest::newRow("Verweis auf /dev/zero")
            << QStringLiteral("Verweis auf /dev/zero") << QStringLiteral("ein Gerät");
        QTest::newRow("Verweis auf /dev/urandom")
            << QStringLiteral("Verweis auf /dev/urandom") << QStringLiteral("ein Gerät");
        QTest::newRow("Ordner") << QStringLiteral("Ordner") << QStringLiteral("ein Ordner");
        QTest::newRow("Verweis auf einen Ordner")
            << QStringLiteral("Verweis auf einen Ordner") << QStringLiteral("ein Ordner");
        QTest::newRow("Socket") << QStringLiteral("Socket") << QStringLiteral("ein Socket");
        QTest::newRow("Verweis auf einen Socket")
            << QStringLiteral("Verweis auf einen Socket") << QStringLiteral("ein Socket");
    }
    void keineGewoehnlicheDatei()
    {
        QFETCH(QString, art);
        QFETCH(QString, genannt);
        // Was ohne jede Datei gilt.
        Lauf leer;
        EinstellungenLesen(leer.u.p);
        const QStringList standard = Speicher(leer.u.p.einstellungen);

        for (const quint32 wurzel : { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE }) {
            Lauf l;
            const QString pfad = wurzel == HKEY_CURRENT_USER ? l.hkcu : l.hklm;
            QVERIFY(Anlegen(art, pfad, l.u.pfad(QStringLiteral("ziele"))));
            const QString vorher = Stand(pfad);
            const QStringList nachbarn = Nachbarn(pfad);

            PipenWächter wächter(pfad);
            EinstellungenLesen(l.u.p);
            QVERIFY2(!wächter.beenden(), "das Lesen wartete auf einen Schreiber der Pipe");
            QCOMPARE(Speicher(l.u.p.einstellungen), standard);
            const QString gelesen
                = QStringLiteral("EinstellungenLesen: Fehler - Die Registrierungsdatei '%1' ist keine "
                                 "gewöhnliche Datei (%2) und wird nicht gelesen; es gelten die "
                                 "Standardwerte. 24.12.2003 10:00:00\r\n")
                      .arg(pfad, genannt);
            QCOMPARE(l.protokoll(), gelesen);

            // Beim Beenden wird gespeichert: die eigene Datei bleibt, was sie
            // war; statt der Datei des Systems entsteht die eigene.
            l.u.p.einstellungen.intEinstellungenStart = 200;
            EinstellungenSpeichern(l.u.p);
            QCOMPARE(Stand(pfad), vorher);
            QCOMPARE(Nachbarn(pfad), nachbarn);
            if (wurzel == HKEY_CURRENT_USER) {
                QCOMPARE(l.protokoll(),
                    gelesen
                        + QStringLiteral("EinstellungenSpeichern: Fehler - Die Registrierungsdatei '%1' ist keine "
                                         "gewöhnliche Datei (%2) und wird nicht überschrieben. 24.12.2003 10:00:00\r\n")
                              .arg(pfad, genannt));
            } else {
                QCOMPARE(l.protokoll(), gelesen);
                QVERIFY(Inhalt(l.hkcu).contains("\"Start\"=dword:000000c8\n"));
            }
        }
    }

    // Geprüft wird auch unmittelbar vor dem Umbenennen: tritt, während die
    // neue Datei geschrieben wird, eine Sonderdatei an ihre Stelle (als root
    // etwa ein Verweis auf ein Gerät), bleibt sie, wie sie ist, die neue
    // Datei geht wieder, und das Protokoll sagt es wie bei der ersten Prüfung.
    void wirdWaehrendDesSpeicherns_data()
    {
        SonderdateiZeilen();
    }
    void wirdWaehrendDesSpeicherns()
    {
        QFETCH(QString, sonder);
        QFETCH(QString, art);
        if (sonder == u"Geraet" && ::geteuid() != 0)
            QSKIP("Ein Gerät anlegen braucht root.");
        Lauf l;
        EinstellungenLesen(l.u.p);
        EinstellungenSpeichern(l.u.p);
        QVERIFY(QFileInfo(l.hkcu).isFile());
        l.u.p.einstellungen.intEinstellungenStart = 200;
        QString stand; // was nach dem Tausch am Ziel steht
        {
            const VorDemUmbenennen tauschen([&] {
                if (QFile::remove(l.hkcu) && SonderdateiAnlegen(sonder, l.hkcu))
                    stand = Eintragsstand(l.hkcu);
            });
            EinstellungenSpeichern(l.u.p);
        }
        QVERIFY2(!stand.isEmpty(), "das Ziel wurde nicht getauscht");
        QCOMPARE(Eintragsstand(l.hkcu), stand);
        QStringList da { QStringLiteral("hkcu.reg") };
        if (sonder.startsWith(u"Verweis"))
            da << QStringLiteral("hkcu.reg.pipe");
        QCOMPARE(Nachbarn(l.hkcu), da);
        QCOMPARE(l.protokoll(),
            QStringLiteral("EinstellungenSpeichern: Fehler - Die Registrierungsdatei '%1' ist keine gewöhnliche "
                           "Datei (%2) und wird nicht überschrieben. 24.12.2003 10:00:00\r\n")
                .arg(l.hkcu, art));
    }

    // Ist die Datei ein Verweis, ersetzt das Speichern die Datei, auf die er
    // zeigt (auch eine, die es noch nicht gibt), mit einer eigenen neuen
    // daneben; der Verweis bleibt, wie er ist.
    void verweisAufDieDatei_data()
    {
        QTest::addColumn<bool>("zielDa");
        QTest::newRow("Verweis auf eine gewöhnliche Datei") << true;
        QTest::newRow("Verweis ins Leere") << false;
    }
    void verweisAufDieDatei()
    {
        QFETCH(bool, zielDa);
        Lauf l;
        const QString ziel = l.u.pfad(QStringLiteral("punktdateien/hkcu.reg"));
        QDir().mkpath(QFileInfo(ziel).absolutePath());
        if (zielDa)
            l.u.datei(QStringLiteral("punktdateien/hkcu.reg"),
                "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Start\"=dword:000000c8\n");
        QDir().mkpath(QFileInfo(l.hkcu).absolutePath());
        QVERIFY(QFile::link(QStringLiteral("../../punktdateien/hkcu.reg"), l.hkcu));
        const QString verweis = Eintragsstand(l.hkcu);

        EinstellungenLesen(l.u.p);
        QCOMPARE(l.u.p.einstellungen.intEinstellungenStart, qint16(zielDa ? 200 : 0));
        l.u.p.einstellungen.intEinstellungenStart = 201;
        EinstellungenSpeichern(l.u.p);
        QCOMPARE(l.protokoll(), QString());
        QCOMPARE(Eintragsstand(l.hkcu), verweis);
        QVERIFY(Inhalt(ziel).contains("\"Start\"=dword:000000c9\n"));
        struct stat st { };
        QVERIFY(::stat(QFile::encodeName(ziel).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QCOMPARE(Nachbarn(ziel), QStringList { QStringLiteral("hkcu.reg") });
    }

    // Zeigt der Verweis auf eine Datei, die beim Lesen keine
    // Registrierungsdatei war (die Kopfzeile fehlt; etwa eine Datei des
    // Systems), bleibt sie mit Inhalt, Rechten und Besitzer, wie sie ist: an
    // die Stelle des Verweises tritt eine eigene Datei, nur mit dem Besitzer
    // des Programms, und Protokoll und Fenster sagen es je einmal. Eine
    // Registrierungsdatei mit einer beschädigten Zeile bleibt eine: sie wird
    // ersetzt (mit ihrem Besitzer), nach einer Kopie ".defekt", und der
    // Verweis bleibt.
    void verweisAufEineFremdeDatei_data()
    {
        QTest::addColumn<QByteArray>("zielInhalt");
        QTest::addColumn<bool>("einstellungen"); // als Registrierungsdatei gelesen
        QTest::newRow("ohne Kopfzeile") << QByteArray("root:x:0:0:root:/root:/bin/sh\n") << false;
        QTest::newRow("leer") << QByteArray() << false;
        QTest::newRow("Registrierungsdatei mit einer beschädigten Zeile")
            << QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Start\"=dword:000000c8\nkaputt\n")
            << true;
    }
    void verweisAufEineFremdeDatei()
    {
        QFETCH(QByteArray, zielInhalt);
        QFETCH(bool, einstellungen);
        Lauf l;
        const QString ziel = l.u.datei(QStringLiteral("system/fremd.conf"), zielInhalt);
        // Eine Datei eines anderen Besitzers, für alle lesbar: ihr Besitzer
        // darf nie an die Einstellungen dieses Programms gehen.
        constexpr uid_t fremd = 4711;
        QVERIFY(::chown(QFile::encodeName(ziel).constData(), fremd, fremd) == 0);
        QVERIFY(::chmod(QFile::encodeName(ziel).constData(), 0644) == 0);
        QDir().mkpath(QFileInfo(l.hkcu).absolutePath());
        QVERIFY(QFile::link(ziel, l.hkcu));
        const QString verweis = Stand(l.hkcu);
        const QString zielVorher = Eintragsstand(ziel);

        EinstellungenLesen(l.u.p);
        l.u.p.einstellungen.intEinstellungenStart = 201;
        EinstellungenSpeichern(l.u.p);
        EinstellungenSpeichern(l.u.p);

        struct stat st { };
        const QString meldung
            = QStringLiteral("Die Registrierungsdatei '%1' ist ein Verweis auf '%2', und diese Datei enthält keine "
                             "Einstellungen. Sie bleibt, wie sie ist; die Einstellungen stehen jetzt in einer eigenen "
                             "Datei '%1' an der Stelle des Verweises.")
                  .arg(l.hkcu, ziel);
        if (einstellungen) {
            QCOMPARE(Stand(l.hkcu).section(QStringLiteral(" -> "), 0, 0), verweis.section(QStringLiteral(" -> "), 0, 0));
            QVERIFY(Inhalt(ziel).contains("\"Start\"=dword:000000c9\n"));
            QCOMPARE(Inhalt(l.hkcu + QStringLiteral(".defekt")), zielInhalt);
            QVERIFY(::stat(QFile::encodeName(ziel).constData(), &st) == 0);
            QCOMPARE(st.st_uid, fremd);
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
            QCOMPARE(l.u.ui.meldungen.size(), 0);
            return;
        }
        // Das Ziel: dieselbe Datei mit denselben Bytes, Rechten und Besitzer.
        QCOMPARE(Eintragsstand(ziel), zielVorher);
        QCOMPARE(Inhalt(ziel), zielInhalt);
        QVERIFY(::stat(QFile::encodeName(ziel).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0644));
        QCOMPARE(st.st_uid, fremd);
        QCOMPARE(st.st_gid, gid_t(fremd));
        // An der Stelle des Verweises: eine gewöhnliche Datei mit den Einstellungen.
        QVERIFY(::lstat(QFile::encodeName(l.hkcu).constData(), &st) == 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(st.st_gid, ::getegid());
        QVERIFY(Inhalt(l.hkcu).startsWith("REGEDIT4\n"));
        QVERIFY(Inhalt(l.hkcu).contains("\"Start\"=dword:000000c9\n"));
        QCOMPARE(Nachbarn(l.hkcu), QStringList { QStringLiteral("hkcu.reg") });
        QCOMPARE(l.protokoll().count(QStringLiteral("EinstellungenSpeichern: Fehler - ") + meldung
                     + QStringLiteral(" 24.12.2003 10:00:00\r\n")),
            1);
        QCOMPARE(l.u.ui.meldungsTexte(), QStringList { meldung });
        QCOMPARE(l.u.ui.meldungen.front().symbol, MeldungsSymbol::Ausrufezeichen);
        QCOMPARE(l.u.ui.meldungen.front().knöpfe, MeldungsKnöpfe::Ok);
    }

    // Eine Bytereihenfolgemarke vor der Kopfzeile, wie manche Editoren sie
    // setzen: jeder Wert gilt, nichts ist beschädigt, keine Kopie ".defekt".
    // Das nächste Speichern schreibt die Datei in der Form des Programms,
    // ohne die Marke.
    void bytereihenfolgemarke_data()
    {
        QTest::addColumn<QByteArray>("zeilenende");
        QTest::newRow("Zeilenende LF") << QByteArray("\n");
        QTest::newRow("Zeilenende CR LF") << QByteArray("\r\n");
    }
    void bytereihenfolgemarke()
    {
        QFETCH(QByteArray, zeilenende);
        for (const quint32 wurzel : { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE }) {
            Lauf l;
            const QByteArray w = RegistryWurzelName(wurzel).toUtf8();
            const QByteArray inhalt = QByteArray("\xEF\xBB\xBFREGEDIT4") + zeilenende + zeilenende + "[" + w
                + "\\Software\\tabulon]" + zeilenende + "\"Start\"=dword:000000c8" + zeilenende
                + "\"Dateiname\"=\"/home/anna/Lieder ä.kdx\"" + zeilenende;
            const QString pfad = l.u.datei(wurzel == HKEY_CURRENT_USER ? Lauf::hkcuName : Lauf::hklmName, inhalt);
            QCOMPARE(Inhalt(pfad), inhalt);

            EinstellungenLesen(l.u.p);
            QCOMPARE(l.u.p.einstellungen.intEinstellungenStart, qint16(200));
            QCOMPARE(l.u.p.einstellungen.strEinstellungenDateiname, QStringLiteral("/home/anna/Lieder ä.kdx"));
            QCOMPARE(l.protokoll(), QString());

            l.u.p.einstellungen.intEinstellungenStart = 201;
            EinstellungenSpeichern(l.u.p);
            QCOMPARE(l.protokoll(), QString());
            QCOMPARE(QDir(QFileInfo(pfad).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                QStringList { QFileInfo(pfad).fileName() });
            const QByteArray neu = Inhalt(l.hkcu);
            QVERIFY2(neu.startsWith("REGEDIT4\n"), neu.left(12).toHex().constData());
            QVERIFY(neu.contains("\"Start\"=dword:000000c9\n"));
            QVERIFY(neu.contains("\"Dateiname\"=\"/home/anna/Lieder ä.kdx\"\n"));
            if (wurzel == HKEY_LOCAL_MACHINE)
                QCOMPARE(Inhalt(pfad), inhalt);
        }
    }

    // Ein Speichern, das vor dem Umbenennen abbrach, ließ seine neue Datei im
    // Ordner liegen: das nächste räumt sie weg, doch nur, was einen
    // Zwischennamen mit passendem Prüfteil trägt und niemand sperrt. Die
    // neue Datei eines anderen Programms, das eben speichert, ein Verweis
    // unter dem Namen, ein Rest früherer Fassungen (sechs Zeichen ohne
    // Prüfteil), ein Name nach dem Muster ohne passenden Prüfteil und die
    // Sicherung eines Editors bleiben, wie sie sind.
    void resteFruehererSpeichern_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("art"); // Datei, gesperrt (ein Speichern läuft), Verweis
        QTest::addColumn<bool>("geht");
        const QString eigener = QString::fromLatin1(ZwischennameBilden("hkcu.reg.~neu-"));
        QString nachgemacht = eigener;
        nachgemacht.back() = nachgemacht.back() == u'x' ? u'y' : u'x';
        QTest::newRow("eigener Rest, niemand hält ihn: geht") << eigener << "Datei" << true;
        QTest::newRow("eigener Name, ein anderes Programm speichert eben: bleibt") << eigener << "gesperrt" << false;
        QTest::newRow("eigener Name, ein Verweis: bleibt") << eigener << "Verweis" << false;
        QTest::newRow("Rest früherer Fassungen: bleibt") << "hkcu.reg.~neu-Ab3dE9" << "Datei" << false;
        QTest::newRow("nach dem Muster, ohne passenden Prüfteil: bleibt") << nachgemacht << "Datei" << false;
        QTest::newRow("Sicherung eines Editors: bleibt") << "hkcu.reg~" << "Datei" << false;
    }
    void resteFruehererSpeichern()
    {
        QFETCH(QString, name);
        QFETCH(QString, art);
        QFETCH(bool, geht);
        Lauf l;
        const QString rest = QFileInfo(l.hkcu).absolutePath() + QLatin1Char('/') + name;
        const QString fremd = l.u.datei(QStringLiteral("fremd.txt"), "fremd");
        QVERIFY(QDir().mkpath(QFileInfo(rest).absolutePath()));
        if (art == u"Verweis") {
            QVERIFY(QFile::link(fremd, rest));
        } else {
            QFile f(rest);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write("Rest") == 4);
        }
        const int halter = ::open(QFile::encodeName(rest).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const auto loslassen = qScopeGuard([&] {
            if (halter >= 0)
                ::close(halter);
        });
        QVERIFY(art != u"gesperrt" || ::flock(halter, LOCK_EX | LOCK_NB) == 0);

        EinstellungenLesen(l.u.p);
        l.u.p.einstellungen.intEinstellungenStart = 200;
        EinstellungenSpeichern(l.u.p);
        QCOMPARE(l.protokoll(), QString());
        QVERIFY(Inhalt(l.hkcu).contains("\"Start\"=dword:000000c8\n"));
        QStringList bleibt { QStringLiteral("hkcu.reg") };
        if (!geht)
            bleibt << name;
        bleibt.sort();
        QCOMPARE(Nachbarn(l.hkcu), bleibt);
        if (art == u"Verweis")
            QCOMPARE(QFileInfo(rest).symLinkTarget(), fremd);
        else if (!geht)
            QCOMPARE(Inhalt(rest), QByteArray("Rest"));
        QCOMPARE(Inhalt(fremd), QByteArray("fremd"));
    }

    // Würden die Einstellungen größer, als das Lesen beim Start annimmt,
    // bleibt die alte Datei, und das Fenster sagt es, einmal: nicht beim
    // nächsten Speichern und nicht bei einer Erlaubnis, die deshalb ebenso
    // ungespeichert bleibt, wieder erst nach einem gelungenen Speichern. Hier
    // gilt die Grenze 1 MB.
    void zuGrossSagtDasFensterEinmal()
    {
        const qint64 grenze = registryHöchstgröße;
        registryHöchstgröße = 1024 * 1024;
        const auto zurück = qScopeGuard([&] { registryHöchstgröße = grenze; });
        Lauf l;
        EinstellungenLesen(l.u.p);
        EinstellungenZustand& e = l.u.p.einstellungen;
        EinstellungenSpeichern(l.u.p);
        const QByteArray alt = Inhalt(l.hkcu);
        QVERIFY(!alt.isEmpty());
        const QString meldung
            = QStringLiteral("Die Einstellungen konnten nicht gespeichert werden: Die Datei '%1' wäre größer als 1 MB "
                             "und ließe sich beim nächsten Start nicht lesen. Sie bleibt, wie sie ist; was Sie in "
                             "dieser Sitzung an den Einstellungen geändert haben, geht beim Beenden verloren, solange "
                             "die Einstellungen so groß sind.\n\nDiese Meldung erscheint erst nach einem gelungenen "
                             "Speichern wieder.")
                  .arg(l.hkcu);
        const QString groß(registryHöchstgröße, u'x');

        struct Schritt {
            const char* was;
            std::function<void()> tun;
            int meldungen; // wie viele das Fenster bis dahin zeigte
            bool geschrieben;
        };
        const Schritt schritte[] = {
            { "zu groß", [&] { e.strEinstellungenWinampPfad = groß; EinstellungenSpeichern(l.u.p); }, 1, false },
            { "noch einmal zu groß", [&] { e.intEinstellungenStart = 201; EinstellungenSpeichern(l.u.p); }, 1, false },
            { "eine Erlaubnis, zu groß", [&] { ErlaubnisHinzufügen(l.u.p, QStringLiteral("Liste"), QStringLiteral("a")); },
                1, false },
            { "wieder klein: gespeichert", [&] { e.strEinstellungenWinampPfad = QStringLiteral("/usr/bin/x"); EinstellungenSpeichern(l.u.p); },
                1, true },
            { "wieder zu groß", [&] { e.strEinstellungenWinampPfad = groß; EinstellungenSpeichern(l.u.p); }, 2, false },
        };
        QByteArray vorher = alt;
        for (const Schritt& s : schritte) {
            s.tun();
            QCOMPARE(l.u.ui.meldungen.size(), s.meldungen);
            QCOMPARE(l.u.ui.meldungen.back().text, meldung);
            QCOMPARE(l.u.ui.meldungen.back().symbol, MeldungsSymbol::Ausrufezeichen);
            QCOMPARE(l.u.ui.meldungen.back().knöpfe, MeldungsKnöpfe::Ok);
            const QByteArray jetzt = Inhalt(l.hkcu);
            QVERIFY2((jetzt != vorher) == s.geschrieben, s.was);
            QVERIFY2(jetzt.size() <= registryHöchstgröße, s.was);
            vorher = jetzt;
        }
        QVERIFY(vorher.contains("\"WinampPfad\"=\"/usr/bin/x\"\n"));
        QVERIFY(vorher.contains("\"1\"=\"a\"\n"));
        QCOMPARE(l.u.ui.unerwarteteFragen, 0);
    }

    // root speichert die Einstellungen, und hkcu.reg ist der Verweis eines
    // Benutzers auf eine Datei von root (auch auf eine Einstellungsdatei mit
    // einer beschädigten Zeile, auch über eine Kette), oder unter dem Namen
    // des Ziels steht erst unmittelbar vor dem Umbenennen eine Datei von
    // root: nichts wird geschrieben, keine Kopie ".defekt" und nichts an der
    // Stelle des Verweises; die Datei behält Bytes, Rechte und Besitzer, und
    // ein Fenster und das Protokoll nennen Verweis und Ziel.
    void fremderVerweisWirdNichtGeschrieben_data()
    {
        QTest::addColumn<QString>("fall");
        for (const char* fall : { "Verweis des Benutzers auf Einstellungen von root",
                 "Verweis des Benutzers auf Einstellungen von root mit beschaedigter Zeile",
                 "Kette: Verweis von root ueber einen des Benutzers",
                 "Verweis des Benutzers auf seine Datei, vor dem Umbenennen eine von root" })
            QTest::newRow(fall) << QString::fromUtf8(fall);
    }
    void fremderVerweisWirdNichtGeschrieben()
    {
        QFETCH(QString, fall);
        if (::geteuid() != 0)
            QSKIP("Eine Datei von root und einen Verweis eines anderen Benutzers anlegen braucht root.");
        Lauf l;
        const QByteArray einstellungen = QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n"
                                                    "\"Start\"=dword:000000c8\n")
            + (fall.contains(u"beschaedigt") ? "kaputt\n" : "");
        const QString vonRoot = l.u.datei(QStringLiteral("system/root.reg"), einstellungen);
        QVERIFY(::chmod(QFile::encodeName(vonRoot).constData(), 0600) == 0);
        const QString ordner = QFileInfo(l.hkcu).absolutePath();
        QVERIFY(QDir().mkpath(ordner) && ::chown(QFile::encodeName(ordner).constData(), Niemand, Niemand) == 0);
        const bool vorDemUmbenennen = fall.contains(u"vor dem Umbenennen");
        QString ziel = vonRoot;
        QString fremd = l.hkcu;
        if (fall.startsWith(u"Kette")) {
            fremd = ordner + QStringLiteral("/zwischen");
            QVERIFY(VerweisAnlegen(vonRoot, fremd, Niemand) && VerweisAnlegen(QStringLiteral("zwischen"), l.hkcu, 0));
        } else if (vorDemUmbenennen) {
            ziel = l.u.datei(QStringLiteral("benutzer/hkcu.reg"), einstellungen);
            QVERIFY(::chown(QFile::encodeName(ziel).constData(), Niemand, Niemand) == 0);
            QVERIFY(VerweisAnlegen(ziel, l.hkcu, Niemand));
        } else {
            QVERIFY(VerweisAnlegen(vonRoot, l.hkcu, Niemand));
        }
        EinstellungenLesen(l.u.p);
        l.u.ui.meldungen.clear();
        l.u.p.einstellungen.intEinstellungenStart = 201;
        const QStringList nachbarn[2] = { Nachbarn(l.hkcu), Nachbarn(ziel) };
        const QString verweise = Eintragsstand(l.hkcu) + QFile::symLinkTarget(l.hkcu) + Eintragsstand(fremd);
        {
            std::optional<VorDemUmbenennen> tauschen;
            if (vorDemUmbenennen)
                tauschen.emplace([&] { QVERIFY(QFile::remove(ziel) && QFile::rename(vonRoot, ziel)); });
            EinstellungenSpeichern(l.u.p);
        }

        const QString meldung = "Die Registrierungsdatei '" + l.hkcu + "' wurde nicht geschrieben: "
            + FremderVerweisGrund(l.hkcu, fremd, ziel) + " Geänderte Einstellungen gelten nur bis zum Beenden.";
        QCOMPARE(l.u.ui.meldungsTexte(), QStringList { meldung });
        QCOMPARE(l.protokoll().count("EinstellungenSpeichern: Fehler - " + meldung + " 24.12.2003 10:00:00\r\n"), 1);
        QCOMPARE(Inhalt(ziel), einstellungen);
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(ziel).constData(), &st) == 0);
        QCOMPARE(st.st_uid, uid_t(0));
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(Eintragsstand(l.hkcu) + QFile::symLinkTarget(l.hkcu) + Eintragsstand(fremd), verweise);
        QCOMPARE(Nachbarn(l.hkcu), nachbarn[0]);
        QCOMPARE(Nachbarn(ziel), nachbarn[1]);
    }

    // Der eigene Verweis des Benutzers (ohne root) auf seine private Datei in
    // einem anderen Ordner: das Ziel bekommt die Einstellungen und behält
    // 0600, der Verweis bleibt, und wer das Ziel selbst liest, liest sie.
    void eigenerVerweisWirdGeschrieben()
    {
        QVERIFY2(OhneRoot([] {
            Lauf l;
            const QString ziel = l.u.datei(QStringLiteral("sync/hkcu.reg"),
                "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Start\"=dword:000000c8\n");
            QVERIFY(::chmod(QFile::encodeName(ziel).constData(), 0600) == 0);
            QVERIFY(QDir().mkpath(QFileInfo(l.hkcu).absolutePath()));
            QVERIFY(QFile::link(QStringLiteral("../../sync/hkcu.reg"), l.hkcu));
            const QString verweis = Eintragsstand(l.hkcu) + QFile::symLinkTarget(l.hkcu);

            EinstellungenLesen(l.u.p);
            QCOMPARE(l.u.p.einstellungen.intEinstellungenStart, qint16(200));
            l.u.p.einstellungen.intEinstellungenStart = 201;
            EinstellungenSpeichern(l.u.p);
            QCOMPARE(l.u.ui.meldungsTexte(), QStringList());
            QCOMPARE(Eintragsstand(l.hkcu) + QFile::symLinkTarget(l.hkcu), verweis);
            QCOMPARE(Rechte(ziel), 0600);
            QCOMPARE(Nachbarn(ziel), QStringList { "hkcu.reg" });

            Lauf m;
            m.u.p.einstellungen.registry.anDatei(HKEY_CURRENT_USER, ziel, false);
            EinstellungenLesen(m.u.p);
            QCOMPARE(m.u.p.einstellungen.intEinstellungenStart, qint16(201));
        }),
            "als Benutzer ohne root");
    }
};

QTEST_GUILESS_MAIN(tst_RegistryDatei)
#include "tst_RegistryDatei.moc"
