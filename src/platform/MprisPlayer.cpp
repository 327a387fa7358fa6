/*
 * Drives media players over D-Bus through the MPRIS interfaces, turning numeric command and query
 * codes into MPRIS method calls and property reads and their answers back into numbers and a
 * window text. There are two paths. The blocking calls go through Aufruf and serve
 * NachrichtSenden, FensterSuchen and FensterText. The asynchronous round chains Losschicken
 * callbacks from RundeStarten through RundeNächsterName, RundeBefragen and RundeStelle to
 * RundeBeenden, and its result waits in fertig_ until RundeAbholen takes it. Both paths share
 * namen_, which caches each owner's Identity, and schweigtBis_, which skips a player for a pause
 * after it timed out.
 */
#include "MprisPlayer.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFileInfo>
#include <QUrl>

#include <cmath>
#include <utility>

namespace {

// Ends with a dot, so the part after it begins directly with the program's own name.
const QString dienstVorsilbe = QStringLiteral("org.mpris.MediaPlayer2.");
const QString objektPfad = QStringLiteral("/org/mpris/MediaPlayer2");
const QString wurzel = QStringLiteral("org.mpris.MediaPlayer2");
const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString titelliste = QStringLiteral("org.mpris.MediaPlayer2.TrackList");
const QString eigenschaften = QStringLiteral("org.freedesktop.DBus.Properties");
// Serves as both target and interface for ListNames and GetNameOwner; Anfrage recognises it to
// pick the bus's own object path.
const QString busDienst = QStringLiteral("org.freedesktop.DBus");

// So lange bleibt ein Player ungefragt, der einmal nicht rechtzeitig antwortete.
constexpr qint64 schweigePauseMs = 2000;

// Was über den Bus als Variant ankommt, ist bei zusammengesetzten Typen noch
// ein QDBusArgument; die einfachen kommen schon ausgepackt.
template <typename T>
T Auspacken(const QVariant& wert)
{
    // Compound values arrive still marshalled and are demarshalled with qdbus_cast; anything else
    // is converted by QVariant directly.
    if (wert.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<T>(wert.value<QDBusArgument>());
    return wert.value<T>();
}

// A track id may arrive as a QDBusObjectPath or as a plain string; either way the path text comes
// back.
QString Objektpfad(const QVariant& wert)
{
    if (wert.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return wert.value<QDBusObjectPath>().path();
    return wert.toString();
}

// Interpret - Titel; nur der Titel; sonst der Dateiname ohne Endung.
QString TitelText(const QVariantMap& m)
{
    // MPRIS sends artists as a string list; the second test also takes a single string when the
    // list conversion yields nothing.
    QStringList interpreten = Auspacken<QStringList>(m.value(QStringLiteral("xesam:artist")));
    if (interpreten.isEmpty() && m.value(QStringLiteral("xesam:artist")).metaType() == QMetaType::fromType<QString>())
        interpreten << m.value(QStringLiteral("xesam:artist")).toString();
    // Drops empty entries, so ["A", "", "B"] becomes "A, B" rather than "A, , B".
    interpreten.removeAll(QString());
    const QString interpret = interpreten.join(QStringLiteral(", "));
    const QString titel = m.value(QStringLiteral("xesam:title")).toString();
    if (!titel.isEmpty())
        return interpret.isEmpty() ? titel : interpret + QStringLiteral(" - ") + titel;
    const QUrl adresse(m.value(QStringLiteral("xesam:url")).toString());
    const QString name = QFileInfo(adresse.isLocalFile() ? adresse.toLocalFile() : adresse.path()).completeBaseName();
    return name;
}

// Ein Aufruf an den Player oder, für die Namen auf dem Bus, an den Bus selbst.
QDBusMessage Anfrage(const QString& ziel, const QString& schnittstelle, const QString& methode,
                     const QVariantList& argumente)
{
    // Calls to the bus itself go to /org/freedesktop/DBus; every other call goes to the MPRIS
    // object path.
    const bool amBus = ziel == busDienst;
    QDBusMessage anfrage = QDBusMessage::createMethodCall(
        ziel, amBus ? QStringLiteral("/org/freedesktop/DBus") : objektPfad, schnittstelle, methode);
    anfrage.setArguments(argumente);
    return anfrage;
}

// Die Dienste "org.mpris.MediaPlayer2.<name>[.instanz…]" des Programms, sortiert.
QStringList PassendeNamen(QStringList namen, const QString& programmName)
{
    // Sorting first keeps the result sorted, so the first name with an owner is chosen the same
    // way each time.
    namen.sort();
    QStringList passend;
    for (const QString& name : std::as_const(namen)) {
        if (!name.startsWith(dienstVorsilbe))
            continue;
        // Takes the text up to the next dot: "org.mpris.MediaPlayer2.vlc.instance42" gives "vlc",
        // compared ignoring case.
        const QString eigener = name.mid(dienstVorsilbe.size()).section(QLatin1Char('.'), 0, 0);
        if (eigener.compare(programmName, Qt::CaseInsensitive) == 0)
            passend << name;
    }
    return passend;
}

// Die Antworten auf die Abfragen, aus dem, was der Player sagte.
qint64 StatusNummer(const QString& status)
{
    // Playing maps to 1 and Paused to 3; Stopped, unknown or empty text maps to 0.
    if (status == QLatin1String("Playing"))
        return 1;
    return status == QLatin1String("Paused") ? 3 : 0;
}

// mpris:length is in microseconds and is truncated to whole seconds: 215500000 gives 215; a
// missing or non-positive length gives -1.
qint64 LängeSekunden(const QVariantMap& m)
{
    bool zahl = false;
    const qint64 länge = m.value(QStringLiteral("mpris:length")).toLongLong(&zahl);
    return zahl && länge > 0 ? länge / 1000000 : -1;
}

// Microseconds to milliseconds; with no position the flag stays false and -1 results.
qint64 PositionMs(const std::optional<QVariant>& position)
{
    bool zahl = false;
    const qint64 us = position ? position->toLongLong(&zahl) : 0;
    return zahl && us >= 0 ? us / 1000 : -1;
}

QString Titelkennung(const QVariantMap& m)
{
    return Objektpfad(m.value(QStringLiteral("mpris:trackid")));
}

// "[N. ]Interpret - Titel - Name"; ohne Titel nur der Name, ohne Namen nur der Titel.
QString Fenstertext(const QString& name, const QVariantMap& m, const std::function<qint64()>& stelle)
{
    // stelle is called only when the track has an id, because the caller's version may fetch the
    // whole track list. Example: name "VLC", artist "A", title "T", position 3 gives "3. A - T -
    // VLC"; position 0 drops the prefix.
    const QString titel = m.isEmpty() ? QString() : TitelText(m);
    if (titel.isEmpty())
        return name;
    if (name.isEmpty())
        return titel;
    const qint64 n = Titelkennung(m).isEmpty() ? 0 : stelle();
    const QString nummer = n > 0 ? QString::number(n) + QStringLiteral(". ") : QString();
    return nummer + titel + QStringLiteral(" - ") + name;
}

// Die Objektpfade der Titelliste nacheinander, bis bis() ja sagt. Sie kommen
// als Texte aus der Nachricht: ein QDBusObjectPath prüfte jeden einzeln, und
// eine lange Liste hielte so den Fensterthread auf.
void PfadeDurchgehen(const QVariant& titel, const std::function<bool(const QString&)>& bis)
{
    // Already demarshalled as a list of object paths, so it is walked as is.
    if (titel.metaType() != QMetaType::fromType<QDBusArgument>()) {
        for (const QDBusObjectPath& pfad : titel.value<QList<QDBusObjectPath>>())
            if (bis(pfad.path()))
                return;
        return;
    }
    const QDBusArgument liste = titel.value<QDBusArgument>();
    // Anything that is not an array visits no entry.
    if (liste.currentType() != QDBusArgument::ArrayType)
        return;
    liste.beginArray();
    while (!liste.atEnd()) {
        QString pfad;
        // Each element is read straight into a QString, skipping a per-path object.
        liste >> pfad;
        if (bis(pfad))
            break;
    }
    liste.endArray();  // auch vor dem Ende: erst das gibt den Leser der Liste frei
}

QStringList Pfade(const QVariant& titel)
{
    QStringList pfade;
    PfadeDurchgehen(titel, [&](const QString& pfad) {
        pfade << pfad;
        return false;
    });
    return pfade;
}

// Die Stelle der Kennung in der Titelliste ab 1; 0, wenn sie fehlt.
qint64 StelleIn(const QVariant& titel, const QString& kennung)
{
    // n counts the entries visited and the walk stops at the first match, so n is its position
    // from 1; with the kennung third, n is 3. If the list runs out first, gefunden is false and 0
    // is returned.
    qint64 n = 0;
    bool gefunden = false;
    PfadeDurchgehen(titel, [&](const QString& pfad) {
        ++n;
        gefunden = pfad == kennung;
        return gefunden;
    });
    return gefunden ? n : 0;
}

} // namespace

// Answers the status and position queries from a finished round without touching the bus, in the
// same way Abfrage does. Status is 0 when GetAll never answered. wParam 1 asks for the length in
// seconds, otherwise the position in milliseconds, which is -1 without metadata. Any other query
// gives 0.
qint64 AbfrageAntwort(const PlayerAntworten& a, qint64 wParam, qint64 lParam)
{
    if (lParam == PlayerAbfrageStatus)
        return a.geantwortet ? StatusNummer(a.status) : 0;
    if (lParam != PlayerAbfragePosition)
        return 0;
    if (wParam == 1)
        return LängeSekunden(a.metadaten);
    if (a.metadaten.isEmpty())
        return -1;
    return PositionMs(a.position);
}

// The track's position comes from the round instead of a new track-list request.
QString FensterText(const PlayerAntworten& a)
{
    return Fenstertext(a.name, a.metadaten, [&] { return a.stelle; });
}

// Eine Runde: was sie schon weiß, welche Namen noch zu fragen sind und wie
// viele Antworten des Players noch ausstehen.
struct MprisPlayer::Runde {
    // offen counts the replies RundeBefragen still awaits before RundeStelle may run.
    PlayerAntworten antworten;
    QStringList namen;
    std::function<bool(const QString&)> stelleNötig;
    int offen = 0;
};

// empfänger_ parents every call watcher and is the context of their connections, so deleting it
// drops pending callbacks that capture this.
MprisPlayer::MprisPlayer(QDBusConnection bus, int zeitlimitMs)
    : bus_(std::move(bus)), zeitlimitMs_(zeitlimitMs), empfänger_(std::make_unique<QObject>())
{
    // All times, both call starts and pause ends, are milliseconds elapsed on this clock.
    uhr_.start();
}

MprisPlayer::~MprisPlayer() = default;

// Any message that is not a reply counts as no answer, but only a NoReply or Timeout error, or a
// call that used up the limit, starts the pause. Other errors such as an unknown method do not.
// Example: limit 500, start at 1000, timeout at 1500 means silent until 3500.
bool MprisPlayer::KeineAntwort(const QString& ziel, const QDBusMessage& antwort, qint64 beginn)
{
    if (antwort.type() == QDBusMessage::ReplyMessage)
        return false;
    const QString fehler = antwort.errorName();
    if (fehler == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || fehler == QLatin1String("org.freedesktop.DBus.Error.Timeout")
        || uhr_.elapsed() - beginn >= zeitlimitMs_)
        schweigtBis_.insert(ziel, uhr_.elapsed() + schweigePauseMs);
    return true;
}

// Entries are never removed; they simply expire once the clock passes them.
bool MprisPlayer::Schweigt(const QString& ziel) const
{
    const auto it = schweigtBis_.constFind(ziel);
    return it != schweigtBis_.constEnd() && uhr_.elapsed() < *it;
}

// Blocks up to zeitlimitMs_; an empty target, a lost connection or a silenced player returns
// nullopt without sending anything.
std::optional<QDBusMessage> MprisPlayer::Aufruf(
    const QString& ziel, const QString& schnittstelle, const QString& methode, const QVariantList& argumente)
{
    if (ziel.isEmpty() || !bus_.isConnected() || Schweigt(ziel))
        return std::nullopt;
    const qint64 beginn = uhr_.elapsed();
    ++wartend_;
    const QDBusMessage antwort = bus_.call(Anfrage(ziel, schnittstelle, methode, argumente), QDBus::Block, zeitlimitMs_);
    if (KeineAntwort(ziel, antwort, beginn))
        return std::nullopt;
    return antwort;
}

// weiter receives nullopt at once when nothing can be sent, otherwise the reply or nullopt when
// the watcher reports finished.
void MprisPlayer::Losschicken(const QString& ziel, const QString& schnittstelle, const QString& methode,
                              const QVariantList& argumente, std::function<void(std::optional<QDBusMessage>)> weiter)
{
    if (ziel.isEmpty() || !bus_.isConnected() || Schweigt(ziel)) {
        weiter(std::nullopt);
        return;
    }
    const qint64 beginn = uhr_.elapsed();
    auto* wächter = new QDBusPendingCallWatcher(
        bus_.asyncCall(Anfrage(ziel, schnittstelle, methode, argumente), zeitlimitMs_), empfänger_.get());
    QObject::connect(wächter, &QDBusPendingCallWatcher::finished, empfänger_.get(),
                     [this, ziel, beginn, wächter, weiter = std::move(weiter)] {
                         // The watcher is the sender of the running signal, so it is deleted
                         // later; its reply can still be read below.
                         wächter->deleteLater();
                         const QDBusMessage antwort = wächter->reply();
                         weiter(KeineAntwort(ziel, antwort, beginn) ? std::nullopt : std::optional(antwort));
                     });
}

// Only one round runs at a time and a second start is ignored. The callbacks dereference runde_
// and rely on it staying alive until RundeBeenden. An empty program name ends the round at once
// with only the name filled in.
void MprisPlayer::RundeStarten(const QString& programmName, std::function<bool(const QString&)> stelleNötig)
{
    if (runde_)
        return;
    runde_ = std::make_unique<Runde>();
    runde_->antworten.programmName = programmName;
    runde_->stelleNötig = std::move(stelleNötig);
    if (programmName.isEmpty()) {
        RundeBeenden();
        return;
    }
    Losschicken(busDienst, busDienst, QStringLiteral("ListNames"), {}, [this](std::optional<QDBusMessage> antwort) {
        if (antwort && !antwort->arguments().isEmpty())
            runde_->namen = PassendeNamen(antwort->arguments().first().toStringList(), runde_->antworten.programmName);
        RundeNächsterName();
    });
}

// Wie FensterSuchen: der erste der passenden Namen, der einen Besitzer hat.
void MprisPlayer::RundeNächsterName()
{
    // Names are tried in sorted order; the first with an owner wins, and an exhausted list ends
    // the round with no player.
    if (runde_->namen.isEmpty()) {
        RundeBeenden();
        return;
    }
    const QString name = runde_->namen.takeFirst();
    Losschicken(busDienst, busDienst, QStringLiteral("GetNameOwner"), {name}, [this](std::optional<QDBusMessage> antwort) {
        if (!antwort || antwort->arguments().isEmpty()) {
            RundeNächsterName();
            return;
        }
        // fenster holds the owner's unique bus name, the target of every later call in this round.
        runde_->antworten.fenster = antwort->arguments().first().toString();
        RundeBefragen();
    });
}

// Status, Titel und Position in einem Aufruf; den Namen nur, solange er unbekannt ist.
void MprisPlayer::RundeBefragen()
{
    // A cached Identity saves the second request.
    const QString fenster = runde_->antworten.fenster;
    runde_->antworten.name = namen_.value(fenster);
    // A silenced player ends the round with fenster and any cached name, but geantwortet stays
    // false.
    if (Schweigt(fenster)) {
        RundeBeenden();
        return;
    }
    const bool nameFragen = runde_->antworten.name.isEmpty();
    // Whichever reply arrives last brings offen to 0 and moves on to RundeStelle.
    runde_->offen = nameFragen ? 2 : 1;
    const auto eineAntwort = [this] {
        if (--runde_->offen == 0)
            RundeStelle();
    };
    Losschicken(fenster, eigenschaften, QStringLiteral("GetAll"), {player},
                [this, eineAntwort](std::optional<QDBusMessage> antwort) {
                    if (antwort && !antwort->arguments().isEmpty()) {
                        PlayerAntworten& a = runde_->antworten;
                        const QVariantMap werte = Auspacken<QVariantMap>(antwort->arguments().first());
                        a.geantwortet = true;
                        a.status = werte.value(QStringLiteral("PlaybackStatus")).toString();
                        a.metadaten = Auspacken<QVariantMap>(werte.value(QStringLiteral("Metadata")));
                        // Position is set only when present, so PositionMs sees nullopt and
                        // reports -1 otherwise.
                        if (werte.contains(QStringLiteral("Position")))
                            a.position = werte.value(QStringLiteral("Position"));
                    }
                    eineAntwort();
                });
    if (nameFragen)
        Losschicken(fenster, eigenschaften, QStringLiteral("Get"), {wurzel, QStringLiteral("Identity")},
                    [this, eineAntwort](std::optional<QDBusMessage> antwort) {
                        if (antwort && !antwort->arguments().isEmpty()) {
                            PlayerAntworten& a = runde_->antworten;
                            // Get returns its value wrapped in a D-Bus variant, which has to be
                            // unwrapped first.
                            a.name = antwort->arguments().first().value<QDBusVariant>().variant().toString();
                            // Keyed by owner name, so later rounds and FensterName reuse it.
                            namen_.insert(a.fenster, a.name);
                        }
                        eineAntwort();
                    });
}

// Die Titelliste, nur wenn der Fenstertext die Stelle trägt und sie zählt.
void MprisPlayer::RundeStelle()
{
    // The track list is fetched only when the window text would carry a number and the caller's
    // stelleNötig wants it for this title.
    const PlayerAntworten& a = runde_->antworten;
    const QString titel = a.metadaten.isEmpty() ? QString() : TitelText(a.metadaten);
    if (a.name.isEmpty() || titel.isEmpty() || Titelkennung(a.metadaten).isEmpty() || !runde_->stelleNötig
        || !runde_->stelleNötig(titel)) {
        RundeBeenden();
        return;
    }
    // HasTrackList is checked first; a false or missing answer ends the round without asking for
    // Tracks.
    Losschicken(a.fenster, eigenschaften, QStringLiteral("Get"), {wurzel, QStringLiteral("HasTrackList")},
                [this](std::optional<QDBusMessage> hat) {
                    if (!hat || hat->arguments().isEmpty()
                        || !hat->arguments().first().value<QDBusVariant>().variant().toBool()) {
                        RundeBeenden();
                        return;
                    }
                    Losschicken(runde_->antworten.fenster, eigenschaften, QStringLiteral("Get"),
                                {titelliste, QStringLiteral("Tracks")}, [this](std::optional<QDBusMessage> titel) {
                                    if (titel && !titel->arguments().isEmpty()) {
                                        PlayerAntworten& a = runde_->antworten;
                                        // The Tracks value is passed on without converting each
                                        // path.
                                        a.stelle = StelleIn(titel->arguments().first().value<QDBusVariant>().variant(),
                                                            Titelkennung(a.metadaten));
                                    }
                                    RundeBeenden();
                                });
                });
}

void MprisPlayer::RundeBeenden()
{
    // Overwrites any result not yet collected.
    fertig_ = std::move(runde_->antworten);
    runde_.reset();
}

// Hands the result out once; later calls give nullopt until another round ends.
std::optional<PlayerAntworten> MprisPlayer::RundeAbholen()
{
    return std::exchange(fertig_, std::nullopt);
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
    // The value goes wrapped in QDBusVariant to match the variant argument of Set; the reply is
    // ignored.
    Aufruf(ziel, eigenschaften, QStringLiteral("Set"), {schnittstelle, name, QVariant::fromValue(QDBusVariant(wert))});
}

QVariantMap MprisPlayer::Metadaten(const QString& ziel)
{
    const std::optional<QVariant> wert = Eigenschaft(ziel, player, QStringLiteral("Metadata"));
    return wert ? Auspacken<QVariantMap>(*wert) : QVariantMap();
}

// Two blocking calls; a player without a track list gives an empty list.
QStringList MprisPlayer::Titelliste(const QString& ziel)
{
    const std::optional<QVariant> hat = Eigenschaft(ziel, wurzel, QStringLiteral("HasTrackList"));
    if (!hat || !hat->toBool())
        return {};
    const std::optional<QVariant> titel = Eigenschaft(ziel, titelliste, QStringLiteral("Tracks"));
    return titel ? Pfade(*titel) : QStringList();
}

// The blocking counterpart of the round's search; it returns the unique owner name or empty.
QString MprisPlayer::FensterSuchen(const QString& programmName)
{
    if (programmName.isEmpty())
        return {};
    const auto antwort = Aufruf(busDienst, busDienst, QStringLiteral("ListNames"));
    if (!antwort || antwort->arguments().isEmpty())
        return {};
    for (const QString& name : PassendeNamen(antwort->arguments().first().toStringList(), programmName)) {
        const auto besitzer = Aufruf(busDienst, busDienst, QStringLiteral("GetNameOwner"), {name});
        if (besitzer && !besitzer->arguments().isEmpty())
            return besitzer->arguments().first().toString();
    }
    return {};
}

// A command always answers 0; only the user message carries a query result.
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

// Unknown codes do nothing; the replies of the calls are discarded.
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
    case PlayerAbfrageStatus:
        // A missing property gives an empty text and so 0.
        return StatusNummer(Eigenschaft(ziel, player, QStringLiteral("PlaybackStatus")).value_or(QVariant()).toString());
    case PlayerAbfragePosition: {
        // Metadata is fetched even for the position, since no metadata means -1 without asking
        // further.
        const QVariantMap m = Metadaten(ziel);
        if (wParam == 1)
            return LängeSekunden(m);
        if (m.isEmpty())
            return -1;
        return PositionMs(Eigenschaft(ziel, player, QStringLiteral("Position")));
    }
    case PlayerAbfrageSpringen:
        Springen(ziel, wParam);
        return 0;
    case PlayerAbfrageLautstärke:
        // 0–255 is scaled to MPRIS's 0.0–1.0: 255 gives 1.0, 128 about 0.502; values outside the
        // range are ignored.
        if (wParam >= 0 && wParam <= 255)
            EigenschaftSetzen(ziel, player, QStringLiteral("Volume"), double(wParam) / 255.0);
        return 0;
    default:  // auch die Balance: MPRIS hat keine
        return 0;
    }
}

// SetPosition needs the current track id; the NoTrack path stands for no track and falls back to
// Seek.
void MprisPlayer::Springen(const QString& ziel, qint64 zielMs)
{
    if (zielMs < 0)
        return;
    const QVariantMap m = Metadaten(ziel);
    const QString titel = Titelkennung(m);
    if (!titel.isEmpty() && titel != QLatin1String("/org/mpris/MediaPlayer2/TrackList/NoTrack")) {
        Aufruf(ziel, player, QStringLiteral("SetPosition"),
               {QVariant::fromValue(QDBusObjectPath(titel)), QVariant::fromValue(qlonglong(zielMs) * 1000)});
        return;
    }
    // Ohne Titelkennung nur relativ: vom Stand aus um den Unterschied.
    const std::optional<QVariant> position = Eigenschaft(ziel, player, QStringLiteral("Position"));
    if (!position)
        return;
    // Seek takes an offset: target 60000 ms at position 45000000 µs gives +15000000; a target
    // behind the position gives a negative offset.
    Aufruf(ziel, player, QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(zielMs) * 1000 - position->toLongLong())});
}

void MprisPlayer::PlaylisteLeeren(const QString& ziel)
{
    // One blocking RemoveTrack per entry, in list order.
    for (const QString& titel : Titelliste(ziel))
        Aufruf(ziel, titelliste, QStringLiteral("RemoveTrack"), {QVariant::fromValue(QDBusObjectPath(titel))});
}

void MprisPlayer::ZumListenende(const QString& ziel)
{
    const QStringList titel = Titelliste(ziel);
    // Jumps to the last entry; an empty or missing list sends nothing.
    if (!titel.isEmpty())
        Aufruf(ziel, titelliste, QStringLiteral("GoTo"), {QVariant::fromValue(QDBusObjectPath(titel.last()))});
}

QString MprisPlayer::FensterName(const QString& fenster)
{
    // A failed Identity lookup is not cached, so it is asked again next time.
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
    // Without a name and with the player silenced, nothing more is asked.
    if (name.isEmpty() && Schweigt(fenster))
        return {};
    const QVariantMap m = Metadaten(fenster);
    // indexOf gives -1 for a missing id, so the position becomes 0 and the number is left out.
    return Fenstertext(name, m, [&] { return Titelliste(fenster).indexOf(Titelkennung(m)) + 1; });
}
