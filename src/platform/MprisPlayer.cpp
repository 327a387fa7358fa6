#include "MprisPlayer.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>
#include <QUrl>

#include <cmath>

namespace {

const QString dienstVorsilbe = QStringLiteral("org.mpris.MediaPlayer2.");
const QString objektPfad = QStringLiteral("/org/mpris/MediaPlayer2");
const QString wurzel = QStringLiteral("org.mpris.MediaPlayer2");
const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString titelliste = QStringLiteral("org.mpris.MediaPlayer2.TrackList");
const QString eigenschaften = QStringLiteral("org.freedesktop.DBus.Properties");
const QString busDienst = QStringLiteral("org.freedesktop.DBus");

// So lange bleibt ein Player ungefragt, der einmal nicht rechtzeitig antwortete.
constexpr qint64 schweigePauseMs = 2000;

// Was über den Bus als Variant ankommt, ist bei zusammengesetzten Typen noch
// ein QDBusArgument; die einfachen kommen schon ausgepackt.
template <typename T>
T Auspacken(const QVariant& wert)
{
    if (wert.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<T>(wert.value<QDBusArgument>());
    return wert.value<T>();
}

QString Objektpfad(const QVariant& wert)
{
    if (wert.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return wert.value<QDBusObjectPath>().path();
    return wert.toString();
}

// Interpret - Titel; nur der Titel; sonst der Dateiname ohne Endung.
QString TitelText(const QVariantMap& m)
{
    QStringList interpreten = Auspacken<QStringList>(m.value(QStringLiteral("xesam:artist")));
    if (interpreten.isEmpty() && m.value(QStringLiteral("xesam:artist")).metaType() == QMetaType::fromType<QString>())
        interpreten << m.value(QStringLiteral("xesam:artist")).toString();
    interpreten.removeAll(QString());
    const QString interpret = interpreten.join(QStringLiteral(", "));
    const QString titel = m.value(QStringLiteral("xesam:title")).toString();
    if (!titel.isEmpty())
        return interpret.isEmpty() ? titel : interpret + QStringLiteral(" - ") + titel;
    const QUrl adresse(m.value(QStringLiteral("xesam:url")).toString());
    const QString name = QFileInfo(adresse.isLocalFile() ? adresse.toLocalFile() : adresse.path()).completeBaseName();
    return name;
}

} // namespace

MprisPlayer::MprisPlayer(QDBusConnection bus, int zeitlimitMs)
    : bus_(std::move(bus)), zeitlimitMs_(zeitlimitMs)
{
    uhr_.start();
}

bool MprisPlayer::Schweigt(const QString& ziel) const
{
    const auto it = schweigtBis_.constFind(ziel);
    return it != schweigtBis_.constEnd() && uhr_.elapsed() < *it;
}

std::optional<QDBusMessage> MprisPlayer::Aufruf(
    const QString& ziel, const QString& schnittstelle, const QString& methode, const QVariantList& argumente)
{
    if (ziel.isEmpty() || !bus_.isConnected() || Schweigt(ziel))
        return std::nullopt;
    const bool amBus = ziel == busDienst;
    QDBusMessage anfrage = QDBusMessage::createMethodCall(
        ziel, amBus ? QStringLiteral("/org/freedesktop/DBus") : objektPfad, schnittstelle, methode);
    anfrage.setArguments(argumente);
    const qint64 beginn = uhr_.elapsed();
    const QDBusMessage antwort = bus_.call(anfrage, QDBus::Block, zeitlimitMs_);
    if (antwort.type() == QDBusMessage::ReplyMessage)
        return antwort;
    const QString fehler = antwort.errorName();
    if (fehler == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || fehler == QLatin1String("org.freedesktop.DBus.Error.Timeout")
        || uhr_.elapsed() - beginn >= zeitlimitMs_)
        schweigtBis_.insert(ziel, uhr_.elapsed() + schweigePauseMs);
    return std::nullopt;
}

std::optional<QVariant> MprisPlayer::Eigenschaft(const QString& ziel, const QString& schnittstelle, const QString& name)
{
    const auto antwort = Aufruf(ziel, eigenschaften, QStringLiteral("Get"), {schnittstelle, name});
    if (!antwort || antwort->arguments().isEmpty())
        return std::nullopt;
    return antwort->arguments().first().value<QDBusVariant>().variant();
}

void MprisPlayer::EigenschaftSetzen(const QString& ziel, const QString& schnittstelle, const QString& name,
                                    const QVariant& wert)
{
    Aufruf(ziel, eigenschaften, QStringLiteral("Set"), {schnittstelle, name, QVariant::fromValue(QDBusVariant(wert))});
}

QVariantMap MprisPlayer::Metadaten(const QString& ziel)
{
    const std::optional<QVariant> wert = Eigenschaft(ziel, player, QStringLiteral("Metadata"));
    return wert ? Auspacken<QVariantMap>(*wert) : QVariantMap();
}

QStringList MprisPlayer::Titelliste(const QString& ziel)
{
    const std::optional<QVariant> hat = Eigenschaft(ziel, wurzel, QStringLiteral("HasTrackList"));
    if (!hat || !hat->toBool())
        return {};
    const std::optional<QVariant> titel = Eigenschaft(ziel, titelliste, QStringLiteral("Tracks"));
    QStringList pfade;
    if (titel) {
        for (const QDBusObjectPath& pfad : Auspacken<QList<QDBusObjectPath>>(*titel))
            pfade << pfad.path();
    }
    return pfade;
}

QString MprisPlayer::FensterSuchen(const QString& programmName)
{
    if (programmName.isEmpty())
        return {};
    const auto antwort = Aufruf(busDienst, busDienst, QStringLiteral("ListNames"));
    if (!antwort || antwort->arguments().isEmpty())
        return {};
    QStringList namen = antwort->arguments().first().toStringList();
    namen.sort();
    for (const QString& name : std::as_const(namen)) {
        if (!name.startsWith(dienstVorsilbe))
            continue;
        const QString eigener = name.mid(dienstVorsilbe.size()).section(QLatin1Char('.'), 0, 0);
        if (eigener.compare(programmName, Qt::CaseInsensitive) != 0)
            continue;
        const auto besitzer = Aufruf(busDienst, busDienst, QStringLiteral("GetNameOwner"), {name});
        if (besitzer && !besitzer->arguments().isEmpty())
            return besitzer->arguments().first().toString();
    }
    return {};
}

qint64 MprisPlayer::NachrichtSenden(const QString& fenster, quint32 nachricht, qint64 wParam, qint64 lParam)
{
    if (fenster.isEmpty())
        return 0;
    if (nachricht == PlayerNachrichtBefehl) {
        Befehl(fenster, wParam);
        return 0;
    }
    if (nachricht == PlayerNachrichtBenutzer)
        return Abfrage(fenster, wParam, lParam);
    return 0;
}

void MprisPlayer::Befehl(const QString& ziel, qint64 befehl)
{
    switch (befehl) {
    case PlayerBefehlSpielen:
        Aufruf(ziel, player, QStringLiteral("Play"));
        break;
    case PlayerBefehlPause:
        Aufruf(ziel, player, QStringLiteral("Pause"));
        break;
    case PlayerBefehlStopp:
        Aufruf(ziel, player, QStringLiteral("Stop"));
        break;
    case PlayerBefehlVorheriger:
        Aufruf(ziel, player, QStringLiteral("Previous"));
        break;
    case PlayerBefehlNächster:
        Aufruf(ziel, player, QStringLiteral("Next"));
        break;
    case PlayerBefehlEinstellungen:
        Aufruf(ziel, wurzel, QStringLiteral("Raise"));
        break;
    case PlayerBefehlEnde:
        Aufruf(ziel, wurzel, QStringLiteral("Quit"));
        break;
    case PlayerBefehlListenende:
        ZumListenende(ziel);
        break;
    default:
        break;
    }
}

qint64 MprisPlayer::Abfrage(const QString& ziel, qint64 wParam, qint64 lParam)
{
    switch (lParam) {
    case PlayerAbfragePlaylisteLeeren:
        PlaylisteLeeren(ziel);
        return 0;
    case PlayerAbfrageStatus: {
        const QString status = Eigenschaft(ziel, player, QStringLiteral("PlaybackStatus")).value_or(QVariant()).toString();
        if (status == QLatin1String("Playing"))
            return 1;
        return status == QLatin1String("Paused") ? 3 : 0;
    }
    case PlayerAbfragePosition: {
        const QVariantMap m = Metadaten(ziel);
        if (wParam == 1) {
            bool zahl = false;
            const qint64 länge = m.value(QStringLiteral("mpris:length")).toLongLong(&zahl);
            return zahl && länge > 0 ? länge / 1000000 : -1;
        }
        if (m.isEmpty())
            return -1;
        const std::optional<QVariant> position = Eigenschaft(ziel, player, QStringLiteral("Position"));
        bool zahl = false;
        const qint64 us = position ? position->toLongLong(&zahl) : 0;
        return zahl && us >= 0 ? us / 1000 : -1;
    }
    case PlayerAbfrageSpringen:
        Springen(ziel, wParam);
        return 0;
    case PlayerAbfrageLautstärke:
        if (wParam >= 0 && wParam <= 255)
            EigenschaftSetzen(ziel, player, QStringLiteral("Volume"), double(wParam) / 255.0);
        return 0;
    default:  // auch die Balance: MPRIS hat keine
        return 0;
    }
}

void MprisPlayer::Springen(const QString& ziel, qint64 zielMs)
{
    if (zielMs < 0)
        return;
    const QVariantMap m = Metadaten(ziel);
    const QString titel = Objektpfad(m.value(QStringLiteral("mpris:trackid")));
    if (!titel.isEmpty() && titel != QLatin1String("/org/mpris/MediaPlayer2/TrackList/NoTrack")) {
        Aufruf(ziel, player, QStringLiteral("SetPosition"),
               {QVariant::fromValue(QDBusObjectPath(titel)), QVariant::fromValue(qlonglong(zielMs) * 1000)});
        return;
    }
    // Ohne Titelkennung nur relativ: vom Stand aus um den Unterschied.
    const std::optional<QVariant> position = Eigenschaft(ziel, player, QStringLiteral("Position"));
    if (!position)
        return;
    Aufruf(ziel, player, QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(zielMs) * 1000 - position->toLongLong())});
}

void MprisPlayer::PlaylisteLeeren(const QString& ziel)
{
    for (const QString& titel : Titelliste(ziel))
        Aufruf(ziel, titelliste, QStringLiteral("RemoveTrack"), {QVariant::fromValue(QDBusObjectPath(titel))});
}

void MprisPlayer::ZumListenende(const QString& ziel)
{
    const QStringList titel = Titelliste(ziel);
    if (!titel.isEmpty())
        Aufruf(ziel, titelliste, QStringLiteral("GoTo"), {QVariant::fromValue(QDBusObjectPath(titel.last()))});
}

QString MprisPlayer::FensterName(const QString& fenster)
{
    if (const auto it = namen_.constFind(fenster); it != namen_.constEnd())
        return *it;
    const std::optional<QVariant> name = Eigenschaft(fenster, wurzel, QStringLiteral("Identity"));
    if (!name)
        return {};
    namen_.insert(fenster, name->toString());
    return name->toString();
}

QString MprisPlayer::FensterText(const QString& fenster)
{
    const QString name = FensterName(fenster);
    if (name.isEmpty() && Schweigt(fenster))
        return {};
    const QVariantMap m = Metadaten(fenster);
    const QString titel = m.isEmpty() ? QString() : TitelText(m);
    if (titel.isEmpty())
        return name;
    if (name.isEmpty())
        return titel;
    QString nummer;
    const QString kennung = Objektpfad(m.value(QStringLiteral("mpris:trackid")));
    if (!kennung.isEmpty()) {
        const qsizetype stelle = Titelliste(fenster).indexOf(kennung);
        if (stelle >= 0)
            nummer = QString::number(stelle + 1) + QStringLiteral(". ");
    }
    return nummer + titel + QStringLiteral(" - ") + name;
}
