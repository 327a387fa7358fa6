/*
 * Connects the settings store to the Registry object and finds a desktop audio player. The basic
 * operations map registry text and number values to and from QVariant. EinstellungZahl and
 * EinstellungWandeln turn such a value into the text, 16-bit or 32-bit variable a setting names.
 * SpezielleEinstellungLesen chains reading, conversion and a fallback to the default text. The
 * player search asks PlayerSuche for the default M3U application, finds its .desktop file, takes
 * the program from its Exec line and resolves it; otherwise it tries the known players in order.
 */
#include "modRegistry.h"

#include "common/Einstellungen.h"
#include "platform/DeutschesFormat.h"
#include "platform/System.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <limits>

// --- Grundoperationen ------------------------------------------------------

bool ValueLesen(Registry& reg, quint32 wurzel, const QString& schlüssel, const QString& name, QVariant& wert)
{
    const std::optional<RegistryWert> gelesen = reg.wertLesen(wurzel, schlüssel, name);
    if (!gelesen)
        return false;
    switch (gelesen->typ) {
    case RegistryWert::Typ::Text:
        wert = gelesen->text;
        break;
    case RegistryWert::Typ::Zahl:
        // The DWORD is read as signed, so 0xffffffff comes back as -1, matching how
        // RegistryWertSchreiben stores negative numbers.
        wert = qint32(gelesen->zahl);
        break;
    case RegistryWert::Typ::Anderer:
        // wert stays as the caller passed it; SpezielleEinstellungLesen passes an empty QVariant
        // and detects this case by its still being invalid.
        break;
    }
    return true;
}

bool ValueLöschen(Registry& reg, quint32 wurzel, const QString& schlüssel, const QString& name)
{
    return reg.wertLöschen(wurzel, schlüssel, name);
}

bool RegistryWertSchreiben(
    Registry& reg, quint32 wurzel, const QString& schlüssel, const QString& name, const QVariant& wert)
{
    // The key must already exist; this never creates one, and a missing key returns false before
    // the type is even looked at.
    if (!reg.schlüsselExistiert(wurzel, schlüssel))
        return false;
    RegistryWert neu;
    switch (wert.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
        // Eine 16-Bit-Zahl wird vorzeichenrichtig auf 32 Bit erweitert: -1 steht
        // als ffffffff da und kommt als -1 zurück.
        neu = RegistryWert::Zahl(quint32(qint32(wert.toInt())));
        break;
    case QMetaType::UShort:
    case QMetaType::UInt:
        // Unsigned values are stored as they are, so 65535 from a UShort stays 65535 rather than
        // being sign-extended.
        neu = RegistryWert::Zahl(wert.toUInt());
        break;
    case QMetaType::QString:
        neu = RegistryWert::Text(wert.toString());
        break;
    default:
        return true;
    }
    return reg.wertSchreiben(wurzel, schlüssel, name, neu);
}

bool RegistrySchlüsselExistiert(Registry& reg, quint32 wurzel, const QString& schlüssel)
{
    return reg.schlüsselExistiert(wurzel, schlüssel);
}

// --- Einzelne Einstellungen ----------------------------------------------

namespace {

template <class T> bool ZahlSetzen(const QVariant& wert, T* ziel)
{
    const std::optional<qint64> zahl = EinstellungZahl(wert);
    // A number outside T's range fails and leaves the target unchanged, e.g. 40000 for a qint16 or
    // 5000000000 for a qint32.
    if (!zahl || *zahl < std::numeric_limits<T>::min() || *zahl > std::numeric_limits<T>::max())
        return false;
    *ziel = T(*zahl);
    return true;
}

} // namespace

// Zahlen wie sie sind, Texte deutsch gelesen und zur geraden Zahl gerundet
// ("8,25" = 8, "2,5" = 2).
std::optional<qint64> EinstellungZahl(const QVariant& wert)
{
    switch (wert.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return wert.toLongLong();
    case QMetaType::UShort:
    case QMetaType::UInt:
        // Unsigned values widen without sign, so a UInt 0xffffffff gives 4294967295, not -1.
        return qint64(wert.toUInt());
    case QMetaType::QString: {
        const std::optional<double> zahl = ZahlLesen(wert.toString());
        if (!zahl || !std::isfinite(*zahl))
            return std::nullopt;
        // Weiter als 32 Bit: das Protokoll nennt auch eine zu große Zahl, und
        // keine Variable nimmt sie.
        const double gerundet = GeradeRunden(*zahl);
        // 9e18 lies below the qint64 maximum of about 9.22e18, so the cast below cannot overflow.
        if (std::fabs(gerundet) > 9e18)
            return std::nullopt;
        return qint64(gerundet);
    }
    default:
        return std::nullopt;
    }
}

bool EinstellungWandeln(const QVariant& wert, EinstellungsZiel ziel)
{
    if (QString* const* text = std::get_if<QString*>(&ziel)) {
        // A text target takes a text unchanged; a number is written in decimal, e.g. Int 5 becomes
        // "5".
        if (wert.typeId() == QMetaType::QString) {
            **text = wert.toString();
            return true;
        }
        const std::optional<qint64> zahl = EinstellungZahl(wert);
        if (!zahl)
            return false;
        **text = QString::number(*zahl);
        return true;
    }
    if (qint16* const* zahl16 = std::get_if<qint16*>(&ziel))
        return ZahlSetzen(wert, *zahl16);
    // The variant holds one of three pointer types; with text and 16 bit ruled out, only the
    // qint32 pointer is left.
    return ZahlSetzen(wert, std::get<qint32*>(ziel));
}

bool SpezielleEinstellungLesen(EinstellungenZustand& e, const QString& schlüssel, const QString& name,
    EinstellungsZiel ziel, const QString& standard, quint32 wurzel)
{
    // The default's own conversion result is ignored; a default that does not convert leaves the
    // target as it was.
    const auto standardSetzen = [&] { EinstellungWandeln(standard, ziel); };
    // Reset mode never touches the registry and counts as success, so every setting read during a
    // reset gets its default.
    if (e.EinstellungenZurücksetzen) {
        standardSetzen();
        return true;
    }
    if (wurzel == 0)
        wurzel = HKEY_CURRENT_USER;

    // A fresh, invalid QVariant lets the isValid check below detect a value of another registry
    // type, which ValueLesen leaves untouched.
    QVariant kopie;
    if (!ValueLesen(e.registry, wurzel, schlüssel, name, kopie)) {
        standardSetzen();
        return false;
    }
    // Ein Wert eines anderen Typs zählt als gelesen; er trägt nichts, was die
    // Einstellung nehmen könnte.
    if (!kopie.isValid()) {
        standardSetzen();
        return true;
    }
    // Was sich nicht wandeln lässt, gibt den Standard, nicht 0 oder "".
    if (!EinstellungWandeln(kopie, ziel)) {
        standardSetzen();
        return false;
    }
    if (QString* const* text = std::get_if<QString*>(&ziel)) {
        // Only one trailing NUL character is removed; earlier ones stay in the text.
        if ((*text)->endsWith(QChar(0)))
            (*text)->chop(1);
    }
    return true;
}

void SpezielleEinstellungSpeichern(
    EinstellungenZustand& e, const QString& schlüssel, const QString& name, const QVariant& wert)
{
    RegistryWertSchreiben(e.registry, HKEY_CURRENT_USER, schlüssel, name, wert);
}

// --- Der Audioplayer des Desktops ----------------------------------------

namespace {

// An empty switch, as for mpv, means the player is known but cannot append, which
// PlayerHinzufügenParameter reports as "" rather than nullopt.
struct BekannterPlayer {
    const char16_t* programm;
    const char16_t* hinzufügen; // Schalter zum Anhängen an die Playlist
};

// Zuerst die Player mit eigener Playlist, die Dateien anhängen können.
constexpr BekannterPlayer bekanntePlayer[] = {
    { u"audacious", u"--enqueue" },
    { u"strawberry", u"--append" },
    { u"clementine", u"--append" },
    { u"qmmp", u"--enqueue" },
    { u"deadbeef", u"--queue" },
    { u"vlc", u"--playlist-enqueue" },
    { u"mpv", u"" },
};

// Eine .desktop-Datei ist klein; was größer ist, wird nicht gelesen.
constexpr qint64 maxDesktopDatei = 1024 * 1024;

QString ProgrammAuflösen(const QString& programm, const QStringList& suchPfad)
{
    // A name with a slash is taken as a path: only an absolute path to an executable file counts,
    // so a relative one like bin/x gives an empty result.
    if (programm.contains(QLatin1Char('/'))) {
        const QFileInfo info(programm);
        return (info.isAbsolute() && info.isFile() && info.isExecutable()) ? info.absoluteFilePath() : QString();
    }
    // Ohne eigene Ordner würde findExecutable den PATH des Prozesses nehmen.
    if (suchPfad.isEmpty() || programm.isEmpty())
        return {};
    return QStandardPaths::findExecutable(programm, suchPfad);
}

QString DesktopDateiFinden(const QString& kennung, const QStringList& datenOrdner)
{
    // Only a bare name ending in .desktop passes: no slash and no leading dot, so the joined path
    // stays directly inside each applications folder.
    if (!kennung.endsWith(QStringLiteral(".desktop")) || kennung.contains(QLatin1Char('/'))
        || kennung.startsWith(QLatin1Char('.')))
        return {};
    // Data folders are tried in their given order, so a file in an earlier folder wins over one in
    // a later folder.
    for (const QString& ordner : datenOrdner) {
        const QString pfad = ordner + QStringLiteral("/applications/") + kennung;
        if (QFileInfo(pfad).isFile())
            return pfad;
    }
    // Dateien in Unterordnern tragen den Ordner mit "-" in ihrer Kennung.
    for (const QString& ordner : datenOrdner) {
        const QDir basis(ordner + QStringLiteral("/applications"));
        QDirIterator it(basis.path(), { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next();
            // Example: applications/kde4/foo.desktop is kde4/foo.desktop relative to the base and
            // matches the identifier kde4-foo.desktop.
            if (basis.relativeFilePath(pfad).replace(QLatin1Char('/'), QLatin1Char('-')) == kennung)
                return pfad;
        }
    }
    return {};
}

// Die Werte-Maskierungen eines Desktop-Eintrags (\s, \n, \t, \r, \\).
QString DesktopWertEntmaskieren(const QString& wert)
{
    QString ergebnis;
    for (qsizetype i = 0; i < wert.size(); ++i) {
        // A backslash at the very end has nothing to escape and is copied as it is.
        if (wert[i] != u'\\' || i + 1 >= wert.size()) {
            ergebnis += wert[i];
            continue;
        }
        switch (wert[++i].unicode()) {
        case u's':
            ergebnis += u' ';
            break;
        case u'n':
            ergebnis += u'\n';
            break;
        case u't':
            ergebnis += u'\t';
            break;
        case u'r':
            ergebnis += u'\r';
            break;
        case u'\\':
            ergebnis += u'\\';
            break;
        default:
            // Unknown escapes keep both characters, so a backslash before a quote survives for
            // DesktopExecZerlegen to read inside quotes.
            ergebnis += u'\\';
            ergebnis += wert[i];
        }
    }
    return ergebnis;
}

QString DesktopDateiProgramm(const QString& pfad, const QStringList& suchPfad)
{
    // Ohne Warten und nur eine gewöhnliche Datei: eine Pipe unter dem Namen
    // hielte sonst das Programm auf.
    QFile datei(pfad);
    Fehler fehler;
    // A file that cannot be opened, or one larger than maxDesktopDatei, yields no program.
    if (!DateiZumLesenÖffnen(datei, fehler) || datei.size() > maxDesktopDatei)
        return {};
    const QStringList zeilen = QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n'));
    bool eintrag = false;
    QString exec;
    for (const QString& roh : zeilen) {
        const QString zeile = roh.trimmed();
        // Only the [Desktop Entry] group is searched: the next group header ends the search once
        // it was entered, and its first Exec key wins.
        if (zeile.startsWith(QLatin1Char('['))) {
            if (eintrag)
                break;
            eintrag = zeile == u"[Desktop Entry]";
            continue;
        }
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        // The key must be exactly Exec after trimming, so localized keys such as Exec[de] are not
        // taken.
        if (eintrag && gleich > 0 && QStringView(zeile).left(gleich).trimmed() == u"Exec") {
            exec = zeile.mid(gleich + 1).trimmed();
            break;
        }
    }
    // Without an Exec line exec stays empty, the list is empty and the function returns an empty
    // text below.
    QStringList argumente = DesktopExecZerlegen(DesktopWertEntmaskieren(exec));
    // "env NAME=wert programm …": das Programm steht hinter den Zuweisungen.
    if (!argumente.isEmpty() && QFileInfo(argumente.first()).fileName() == u"env") {
        // Example: env FOO=1 audacious %U parses to env, FOO=1, audacious; dropping env and the
        // assignment leaves audacious.
        argumente.removeFirst();
        while (!argumente.isEmpty() && argumente.first().contains(QLatin1Char('=')))
            argumente.removeFirst();
    }
    if (argumente.isEmpty())
        return {};
    // Ein Container-Starter ist kein Programm, dem man eine Playlist mit einem
    // Schalter übergeben kann.
    const QString name = QFileInfo(argumente.first()).fileName();
    if (name == u"flatpak" || name == u"snap")
        return {};
    // The program is resolved like a player name: a path must be absolute and executable, a bare
    // name is looked up in suchPfad.
    return ProgrammAuflösen(argumente.first(), suchPfad);
}

} // namespace

QStringList DesktopExecZerlegen(const QString& exec)
{
    QStringList argumente;
    QString aktuell;
    bool imArgument = false;
    bool inAnführung = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar zeichen = exec[i];
        if (inAnführung) {
            // Inside double quotes a backslash escapes only the quote, backquote, dollar sign and
            // itself; any other backslash is kept literally.
            if (zeichen == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1])) {
                aktuell += exec[++i];
            } else if (zeichen == u'"') {
                inAnführung = false;
            } else {
                aktuell += zeichen;
            }
        } else if (zeichen == u' ' || zeichen == u'\t') {
            // Runs of spaces and tabs end an argument but never produce empty ones.
            if (imArgument)
                argumente << aktuell;
            aktuell.clear();
            imArgument = false;
        } else if (zeichen == u'"') {
            inAnführung = true;
            // An opening quote starts an argument even with nothing inside, so a pair of empty
            // quotes yields an empty argument.
            imArgument = true;
        } else {
            aktuell += zeichen;
            imArgument = true;
        }
    }
    // An unclosed quote makes the whole line invalid, returning an empty list.
    if (inAnführung)
        return {};
    if (imArgument)
        argumente << aktuell;

    // Feldcodes (%f, %U, …) füllt der Desktop beim Start; hier fallen sie weg.
    QStringList ergebnis;
    for (QString& argument : argumente) {
        // Only an argument that is exactly a two-character field code is dropped; a code inside a
        // longer argument like --file=%f stays. An argument of %% is kept and becomes a single %.
        if (argument.size() == 2 && argument[0] == u'%' && argument[1] != u'%')
            continue;
        ergebnis << argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return ergebnis;
}

QStringList BekanntePlayer()
{
    QStringList namen;
    for (const BekannterPlayer& player : bekanntePlayer)
        namen << QString::fromUtf16(player.programm);
    return namen;
}

std::optional<QString> PlayerHinzufügenParameter(const QString& programmPfad)
{
    const QString name = QFileInfo(programmPfad).fileName();
    // Matching uses the file name alone, so /usr/bin/vlc and vlc both give --playlist-enqueue.
    for (const BekannterPlayer& player : bekanntePlayer) {
        if (name == QStringView(player.programm))
            return QString::fromUtf16(player.hinzufügen);
    }
    return std::nullopt;
}

PlayerSuche SystemPlayerSuche()
{
    PlayerSuche suche;
    suche.standardAnwendung = [](const QString& mimeTyp) -> QString {
        QProcess prozess;
        // Standard input comes from the null device, so xdg-mime cannot block waiting for input.
        prozess.setStandardInputFile(QProcess::nullDevice());
        prozess.start(QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), mimeTyp });
        // Waits at most 2 s to start and 5 s to finish; a hung process is killed, and it, like a
        // nonzero or abnormal exit, gives an empty answer.
        if (!prozess.waitForStarted(2000))
            return {};
        if (!prozess.waitForFinished(5000)) {
            prozess.kill();
            prozess.waitForFinished(1000);
            return {};
        }
        if (prozess.exitStatus() != QProcess::NormalExit || prozess.exitCode() != 0)
            return {};
        const QString ausgabe = QString::fromUtf8(prozess.readAllStandardOutput());
        // Only the first line and its first ';'-separated entry count, e.g. a.desktop;b.desktop
        // gives a.desktop.
        return ausgabe.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(';'), 0, 0).trimmed();
    };
    suche.datenOrdner = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // Empty PATH parts are skipped; with PATH unset the search path is empty and ProgrammAuflösen
    // finds no bare name.
    suche.suchPfad = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return suche;
}

QString AudioplayerSuchen(const PlayerSuche& suche)
{
    if (suche.standardAnwendung) {
        // Both spellings of the M3U type are asked in turn; a type whose desktop file or program
        // cannot be found falls through to the next.
        for (const QString& mimeTyp : { QStringLiteral("audio/x-mpegurl"), QStringLiteral("audio/mpegurl") }) {
            const QString datei = DesktopDateiFinden(suche.standardAnwendung(mimeTyp).trimmed(), suche.datenOrdner);
            if (datei.isEmpty())
                continue;
            const QString programm = DesktopDateiProgramm(datei, suche.suchPfad);
            if (!programm.isEmpty())
                return programm;
        }
    }
    // The fallback tries bare names in table order, so when several players are installed the
    // earliest listed wins.
    for (const QString& name : BekanntePlayer()) {
        const QString programm = ProgrammAuflösen(name, suche.suchPfad);
        if (!programm.isEmpty())
            return programm;
    }
    return {};
}

QString WinampPfadLesen(EinstellungenZustand& e)
{
    // Beim Zurücksetzen sucht der Optionen-Dialog den Player selbst.
    if (e.EinstellungenZurücksetzen)
        return {};
    return AudioplayerSuchen(e.playerSuche);
}
