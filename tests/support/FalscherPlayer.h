#pragma once
// Ein eigener Sitzungsbus für einen Test (dbus-daemon, vom Test gestartet und
// beendet) und darauf der falsche Player aus MprisTestplayer.cpp. So spricht
// kein Test mit dem Bus oder dem Player des Rechners.
#include "platform/MprisPlayer.h"
#include "platform/Shell.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <functional>
#include <memory>

// Die Metadaten eines Titels für den falschen Player; leere Angaben fehlen,
// eine Länge unter 0 auch.
inline QVariantMap TestTitel(const QString& kennung, qint64 längeUs, const QStringList& interpreten = {"Artist"},
                             const QString& titel = QStringLiteral("Song"), const QString& adresse = {})
{
    QVariantMap m;
    if (!kennung.isEmpty())
        m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kennung)));
    if (längeUs >= 0)
        m.insert(QStringLiteral("mpris:length"), qlonglong(längeUs));
    if (!interpreten.isEmpty())
        m.insert(QStringLiteral("xesam:artist"), interpreten);
    if (!titel.isEmpty())
        m.insert(QStringLiteral("xesam:title"), titel);
    if (!adresse.isEmpty())
        m.insert(QStringLiteral("xesam:url"), adresse);
    return m;
}

// Gibt der Datei pfad das Recht, ausgeführt zu werden: ein "Programm" für die Starts.
inline QString Ausführbar(const QString& pfad)
{
    QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return pfad;
}

class PrivaterBus {
public:
    PrivaterBus()
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                       QStringLiteral("--print-address=1")});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
            adresse = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivaterBus()
    {
        for (const QString& name : verbindungen_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(2000);
    }
    PrivaterBus(const PrivaterBus&) = delete;
    PrivaterBus& operator=(const PrivaterBus&) = delete;

    bool läuft() const { return !adresse.isEmpty(); }

    // Eine eigene Verbindung zu diesem Bus unter einem Namen, der nur hier gilt.
    QDBusConnection verbindung(const QString& name)
    {
        const QString eindeutig = name + QLatin1Char('-') + QString::number(quintptr(this), 16);
        verbindungen_ << eindeutig;
        return QDBusConnection::connectToBus(adresse, eindeutig);
    }

    QString adresse;

private:
    QProcess daemon_;
    QStringList verbindungen_;
};

class FalscherPlayer {
public:
    // warten: erst zurück, wenn er auf dem Bus steht (bereit); sonst kommt er
    // dort an, wann er eben so weit ist, wie ein eben gestarteter Player.
    FalscherPlayer(PrivaterBus& bus, const QString& name, bool warten = true)
        : steuerung_(bus.verbindung(QStringLiteral("steuerung-") + name)), name_(name)
    {
        prozess_.start(QStringLiteral(TABULON_TESTPLAYER), {bus.adresse, name});
        bereit = warten && prozess_.waitForStarted(5000) && prozess_.waitForReadyRead(5000)
            && prozess_.readLine().trimmed() == "bereit";
    }
    ~FalscherPlayer()
    {
        fortsetzen();
        prozess_.kill();
        prozess_.waitForFinished(2000);
    }
    FalscherPlayer(const FalscherPlayer&) = delete;
    FalscherPlayer& operator=(const FalscherPlayer&) = delete;

    QString dienst() const { return QStringLiteral("org.mpris.MediaPlayer2.") + name_; }

    // Zustand des Players: "PlaybackStatus", "Metadata", "Position" (µs),
    // "Identity", "HasTrackList", "Tracks" (Pfade als Texte).
    void setzen(const QString& eigenschaft, const QVariant& wert)
    {
        aufrufen(QStringLiteral("Setzen"), {eigenschaft, QVariant::fromValue(QDBusVariant(wert))});
    }
    // Die Aufrufe der Fernsteuerung seit dem letzten Leeren, je eine Zeile
    // ("Play", "SetPosition /t/2 61000000", "Set Volume 0.5").
    QStringList aufrufe()
    {
        const QDBusMessage antwort = aufrufen(QStringLiteral("Aufrufe"), {});
        return antwort.arguments().isEmpty() ? QStringList() : antwort.arguments().first().toStringList();
    }
    // Was die Fernsteuerung seither an Eigenschaften las, je eine Zeile
    // ("Get Tracks", "GetAll org.mpris.MediaPlayer2.Player").
    QStringList lesungen()
    {
        const QDBusMessage antwort = aufrufen(QStringLiteral("Lesungen"), {});
        return antwort.arguments().isEmpty() ? QStringList() : antwort.arguments().first().toStringList();
    }
    // Vergisst Aufrufe und Lesungen.
    void leeren() { aufrufen(QStringLiteral("Leeren"), {}); }

    // Hängt: der Prozess steht und antwortet nicht mehr, bis fortsetzen().
    void anhalten() { ::kill(pid_t(prozess_.processId()), SIGSTOP); }
    void fortsetzen()
    {
        if (prozess_.state() == QProcess::Running)
            ::kill(pid_t(prozess_.processId()), SIGCONT);
    }
    // Verschwindet ohne Abschied.
    void beenden()
    {
        prozess_.kill();
        prozess_.waitForFinished(2000);
    }
    bool läuft() const { return prozess_.state() == QProcess::Running; }

    bool bereit = false;

private:
    QDBusMessage aufrufen(const QString& methode, const QVariantList& argumente)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(dienst(), QStringLiteral("/org/mpris/MediaPlayer2"),
                                                        QStringLiteral("test.Steuerung"), methode);
        m.setArguments(argumente);
        return steuerung_.call(m, QDBus::Block, 5000);
    }

    QDBusConnection steuerung_;
    QString name_;
    QProcess prozess_;
};

// Startet statt des Programms einen falschen Player unter dessen Namen, wie
// ein Player, der nur einmal läuft: ein weiterer Start reicht seine Liste an
// den laufenden weiter. Jeder Start wird aufgezeichnet ("Programm|Argument|…").
class PlayerStartendeShell final : public ShellDienst {
public:
    enum class Player { Sofort, Später, Nie };  // wann er auf dem Bus steht

    explicit PlayerStartendeShell(PrivaterBus& bus, Player wann = Player::Sofort) : bus_(bus), wann_(wann) {}
    bool Öffnen(const QString&) override { return false; }
    qint64 Starten(const QString& programm, const QStringList& argumente, int*) override
    {
        gestartet << programm + QLatin1Char('|') + argumente.join(QLatin1Char('|'));
        if (beimStart)
            beimStart();
        if (wann_ == Player::Nie)
            return 4242;
        if (!player)
            player = std::make_unique<FalscherPlayer>(bus_, QFileInfo(programm).fileName(), wann_ == Player::Sofort);
        return wann_ == Player::Später || player->bereit ? 4242 : 0;
    }
    QStringList gestartet;
    std::function<void()> beimStart;
    std::unique_ptr<FalscherPlayer> player;

private:
    PrivaterBus& bus_;
    Player wann_;
};
