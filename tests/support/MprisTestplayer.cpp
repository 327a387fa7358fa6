// Ein falscher Audioplayer für die Tests: meldet sich auf dem Bus, den der Test
// nennt, als "org.mpris.MediaPlayer2.<name>", beantwortet die MPRIS-Aufrufe aus
// seinem Zustand und schreibt jeden Aufruf mit, das Lesen von Eigenschaften
// für sich. Über die Schnittstelle "test.Steuerung" setzt der Test den
// Zustand und liest die Aufrufe.
//
//   mpris_testplayer <Busadresse> <name>
// Sobald er auf dem Bus steht, schreibt er "bereit" auf die Standardausgabe.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cstdio>

namespace {

// These are the three MPRIS interfaces, the standard properties interface and the test's own
// control interface; handleMessage chooses its branch by comparing each message's interface with
// these strings.
const QString wurzel = QStringLiteral("org.mpris.MediaPlayer2");
const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString titelliste = QStringLiteral("org.mpris.MediaPlayer2.TrackList");
const QString eigenschaften = QStringLiteral("org.freedesktop.DBus.Properties");
const QString steuerung = QStringLiteral("test.Steuerung");

QVariant Auspacken(const QVariant& wert)
{
    if (wert.metaType() == QMetaType::fromType<QDBusVariant>())
        return Auspacken(wert.value<QDBusVariant>().variant());
    if (wert.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument arg = wert.value<QDBusArgument>();
        if (arg.currentSignature() == QLatin1String("a{sv}"))
            return qdbus_cast<QVariantMap>(arg);
        return qdbus_cast<QStringList>(arg);
    }
    return wert;
}

// Answers every message on its path itself, without adaptors, so it sees the interface and member
// of each call and can record it before replying.
class Testplayer final : public QDBusVirtualObject {
public:
    QString identität = QStringLiteral("Testplayer");
    QString status = QStringLiteral("Stopped");
    QVariantMap metadaten;
    qlonglong position = 0;
    double lautstärke = 1.0;
    bool hatTitelliste = false;
    QStringList titel;
    // Method calls and property writes, one line each, kept until the control call "Leeren".
    QStringList aufrufe;
    QStringList lesungen;  // "Get <Eigenschaft>", "GetAll <Schnittstelle>"

    // Introspection is empty, so clients must already know the interfaces.
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override
    {
        const QString schnittstelle = m.interface();
        const QString name = m.member();
        const QVariantList a = m.arguments();
        QVariantList antwort;
        // For Get, a[1] is the property name; the value is wrapped in QDBusVariant so that the
        // reply has type v. An unknown name yields an invalid QVariant.
        if (schnittstelle == eigenschaften && name == QLatin1String("Get") && a.size() == 2) {
            lesungen << QStringLiteral("Get ") + a[1].toString();
            antwort << QVariant::fromValue(QDBusVariant(Eigenschaft(a[1].toString())));
        } else if (schnittstelle == eigenschaften && name == QLatin1String("GetAll") && a.size() == 1) {
            lesungen << QStringLiteral("GetAll ") + a[0].toString();
            QVariantMap alle;
            // An unknown interface gives an empty map, but the read is still recorded.
            for (const QString& e : Eigenschaften(a[0].toString()))
                alle.insert(e, Eigenschaft(e));
            antwort << alle;
        } else if (schnittstelle == eigenschaften && name == QLatin1String("Set") && a.size() == 3) {
            // Only Volume changes state; every other Set is only recorded, for example "Set Volume
            // 0.5".
            const QVariant wert = Auspacken(a[2]);
            aufrufe << QStringLiteral("Set ") + a[1].toString() + QLatin1Char(' ') + wert.toString();
            if (a[1].toString() == QLatin1String("Volume"))
                lautstärke = wert.toDouble();
        } else if (schnittstelle == steuerung) {
            // A Setzen call with the wrong argument count changes nothing, but it still gets an
            // empty reply below.
            if (name == QLatin1String("Setzen") && a.size() == 2)
                Setzen(a[0].toString(), Auspacken(a[1]));
            else if (name == QLatin1String("Aufrufe"))
                antwort << aufrufe;
            else if (name == QLatin1String("Lesungen"))
                antwort << lesungen;
            else if (name == QLatin1String("Leeren")) {
                aufrufe.clear();
                lesungen.clear();
            }
        } else if (schnittstelle == wurzel || schnittstelle == player || schnittstelle == titelliste) {
            Methode(name, a);
        } else {
            // Returning false tells QtDBus that this object did not handle the message.
            return false;
        }
        // Every handled message gets a reply, even an empty one, so a blocking caller such as
        // FalscherPlayer::aufrufen does not wait until its timeout.
        bus.send(m.createReply(antwort));
        // Quitting is queued after the reply is sent, so the caller receives its answer before the
        // event loop ends.
        if (schnittstelle == wurzel && name == QLatin1String("Quit"))
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return true;
    }

private:
    // These are the names GetAll returns per interface. Volume can be read here but not set
    // through Setzen, only through a D-Bus Set.
    static QStringList Eigenschaften(const QString& schnittstelle)
    {
        if (schnittstelle == wurzel)
            return {QStringLiteral("Identity"), QStringLiteral("HasTrackList")};
        if (schnittstelle == player)
            return {QStringLiteral("PlaybackStatus"), QStringLiteral("Metadata"), QStringLiteral("Position"),
                    QStringLiteral("Volume")};
        if (schnittstelle == titelliste)
            return {QStringLiteral("Tracks")};
        return {};
    }

    QVariant Eigenschaft(const QString& name) const
    {
        if (name == QLatin1String("Identity"))
            return identität;
        if (name == QLatin1String("PlaybackStatus"))
            return status;
        if (name == QLatin1String("Metadata"))
            return metadaten;
        if (name == QLatin1String("Position"))
            return position;
        if (name == QLatin1String("Volume"))
            return lautstärke;
        if (name == QLatin1String("HasTrackList"))
            return hatTitelliste;
        // Tracks are stored as strings but returned as object paths, so the reply has type ao.
        if (name == QLatin1String("Tracks")) {
            QList<QDBusObjectPath> pfade;
            for (const QString& t : titel)
                pfade << QDBusObjectPath(t);
            return QVariant::fromValue(pfade);
        }
        return {};
    }

    void Setzen(const QString& name, const QVariant& wert)
    {
        if (name == QLatin1String("Identity"))
            identität = wert.toString();
        else if (name == QLatin1String("PlaybackStatus"))
            status = wert.toString();
        else if (name == QLatin1String("Metadata"))
            metadaten = wert.toMap();
        else if (name == QLatin1String("Position"))
            position = wert.toLongLong();
        else if (name == QLatin1String("HasTrackList"))
            hatTitelliste = wert.toBool();
        else if (name == QLatin1String("Tracks"))
            titel = wert.toStringList();
    }

    // Records one line of the form "name arg arg", with object paths written as their path text,
    // for example "SetPosition /t/2 61000000". Seek is relative: a position of 1000000 followed by
    // Seek 500000 gives 1500000. Unknown methods are only recorded.
    void Methode(const QString& name, const QVariantList& a)
    {
        QString zeile = name;
        for (const QVariant& w : a)
            zeile += QLatin1Char(' ')
                + (w.metaType() == QMetaType::fromType<QDBusObjectPath>() ? w.value<QDBusObjectPath>().path()
                                                                          : w.toString());
        aufrufe << zeile;
        if (name == QLatin1String("Play"))
            status = QStringLiteral("Playing");
        else if (name == QLatin1String("Pause"))
            status = QStringLiteral("Paused");
        else if (name == QLatin1String("Stop"))
            status = QStringLiteral("Stopped");
        else if (name == QLatin1String("SetPosition") && a.size() == 2)
            position = a[1].toLongLong();
        else if (name == QLatin1String("Seek") && a.size() == 1)
            position += a[0].toLongLong();
        else if (name == QLatin1String("RemoveTrack") && a.size() == 1)
            titel.removeAll(a[0].value<QDBusObjectPath>().path());
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    // argv[1] is the address of the test's private bus; the connection name is used only within
    // this process.
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("testplayer"));
    Testplayer testplayer;
    // The object is registered before the service name is claimed, so a client that sees the name
    // already finds the object. A wrong argument count returns 2; any bus failure returns 1.
    if (!bus.isConnected() || !bus.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), &testplayer)
        || !bus.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + QString::fromLocal8Bit(argv[2])))
        return 1;
    // Flushed at once, because stdout to a pipe is buffered and FalscherPlayer waits for this line
    // to set bereit.
    std::puts("bereit");
    std::fflush(stdout);
    return app.exec();
}
