#include "Laufwerke.h"

#include "Datentraeger.h"
#include "Einhaengetabelle.h"
#include "MedienBenutzer.h"
#include "Orte.h"
#include "System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

// Ob ein absoluter Pfad schon so dasteht, wie QDir::cleanPath ihn ließe: so
// gut wie jeder, den das Programm fragt. Jede Frage eines Schreibers geht
// hier durch; das Bereinigen selbst kostet je Pfad und je Zeile der Tabelle
// neue Texte.
static bool SchonBereinigt(QStringView pfad)
{
    const qsizetype n = pfad.size();
    if (n == 0 || pfad[0] != u'/')
        return false;
    // Ein Durchgang: nach jedem "/" weder ein zweites noch "." oder ".." als
    // ganzer Teil, und kein "/" am Ende (außer bei "/" selbst).
    for (qsizetype i = 0; i < n; ++i) {
        if (pfad[i] != u'/')
            continue;
        if (i + 1 == n)
            return n == 1;
        qsizetype j = i + 1;
        if (pfad[j] == u'/')
            return false;
        if (pfad[j] == u'.' && ++j < n && pfad[j] == u'.')
            ++j;
        if (j > i + 1 && (j == n || pfad[j] == u'/'))
            return false;
    }
    return true;
}

static QString bereinigt(const QString& pfad)
{
    if (pfad.isEmpty())
        return {};
    if (SchonBereinigt(pfad))
        return pfad;
    return QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
}

// Liegt ort auf oder unter basis (ganze Pfadbestandteile)?
static bool AufOderUnter(QStringView ort, QStringView basis)
{
    return ort == basis || (ort.size() > basis.size() && ort.startsWith(basis) && ort[basis.size()] == u'/');
}

static bool enthält(QStringView ort, QStringView pfad)
{
    return ort == u"/" || AufOderUnter(pfad, ort);
}

static QString Elternordner(const QString& pfad)
{
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    return trenner <= 0 ? QStringLiteral("/") : pfad.left(trenner);
}

std::optional<Einhängung> EinhängungFinden(const QList<Einhängung>& tabelle, const QString& pfad)
{
    const QString ziel = bereinigt(pfad);
    if (ziel.isEmpty())
        return std::nullopt;
    std::optional<Einhängung> bester;
    for (const Einhängung& e : tabelle) {
        const QString ort = SchonBereinigt(e.ort) ? e.ort : QDir::cleanPath(e.ort);
        if (!ort.startsWith(QLatin1Char('/')) || !enthält(ort, ziel))
            continue;
        // Bei gleichem Ort verdeckt die später eingehängte die frühere.
        if (!bester || ort.size() >= bester->ort.size()) {
            bester = e;
            bester->ort = ort;
        }
    }
    return bester;
}

namespace {
QString& Wechselmedienwurzel()
{
    static QString wurzel;
    return wurzel;
}

// Hat der Ordner ein anderes Gerät als sein Elternordner? So sieht stat
// einen Einhängepunkt, wenn sich die Tabelle nicht lesen lässt.
bool EigenesGerät(const QString& ordner)
{
    struct stat st { }, es { };
    return ::stat(QFile::encodeName(ordner).constData(), &st) == 0
        && ::stat(QFile::encodeName(Elternordner(ordner)).constData(), &es) == 0 && st.st_dev != es.st_dev;
}

// Ist ort ein Einhängepunkt der Tabelle? Die Tabelle nennt Orte mit
// aufgelösten Verweisen.
bool PunktInTabelle(const QHash<QString, qsizetype>& punkte, const QString& ort)
{
    if (punkte.contains(ort))
        return true;
    const QString echt = QFileInfo(ort).canonicalFilePath();
    return !echt.isEmpty() && echt != ort && punkte.contains(echt);
}

bool PunktEingehängt(const Einhängestand& stand, const QString& ort)
{
    return stand.gelesen ? PunktInTabelle(stand.punkte, ort) : EigenesGerät(ort);
}

// Ist der Ordner direkt unter /media (name sein Name) der eines Benutzers?
// Nur, wenn name einen Benutzer nennt, der dort einen Ordner hat (IstBenutzer),
// und nichts auf dem Ordner eingehängt ist (eingehängt(ordner)).
template <typename Eingehängt>
bool Benutzerordner(const QString& name, const QString& ordner, Eingehängt&& eingehängt)
{
    return IstBenutzer(name) && !eingehängt(ordner);
}

// Der Platz zum bereinigten Pfad; benutzerordner(name, ordner) sagt, ob ein
// Ordner direkt unter /media der eines Benutzers ist.
template <typename Benutzerordner>
QString PlatzVon(const QString& ziel, Benutzerordner&& benutzerordner)
{
    const QString& wurzel = Wechselmedienwurzel();
    QStringView rest = ziel;
    if (!wurzel.isEmpty()) {
        if (!ziel.startsWith(wurzel + QLatin1Char('/')))
            return {};
        rest = rest.mid(wurzel.size());
    }
    const QList<QStringView> teile = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (teile.size() >= 2 && teile[0] == u"media") {
        // Der Ordner eines Benutzers hält die Plätze seiner Medien; jeder
        // andere ist selbst der Platz eines Mediums, auch einer, auf dem
        // etwas eingehängt ist, wie immer er heißt.
        const QString name = teile[1].toString();
        const QString ordner = wurzel + QStringLiteral("/media/") + name;
        if (!benutzerordner(name, ordner))
            return ordner;
        return teile.size() >= 3 ? ordner + QLatin1Char('/') + teile[2].toString() : QString();
    }
    if (teile.size() >= 4 && teile[0] == u"run" && teile[1] == u"media")
        return wurzel + QStringLiteral("/run/media/%1/%2").arg(teile[2], teile[3]);
    if (teile.size() >= 2 && teile[0] == u"mnt")
        return wurzel + QStringLiteral("/mnt/%1").arg(teile[1]);
    return {};
}

// Der Platz eines Mediums, an dem ein Ort liegt, und ob auf ihm etwas
// eingehängt ist, das den Ort hält (an ihm selbst: genau).
struct Platz {
    QString ort;
    bool eingehängt = false;
    bool genau = false;
};

// Der Platz zum Ort (aufgelöst, Ort.h), unter seinem eigenen Namen oder einem
// anderen über bind; eingehängt misst die Zeile, die den Namen hält, unter dem
// er gefunden wurde. benutzerordner wie bei PlatzVon.
template <typename Benutzerordner>
Platz PlatzAmOrt(const QString& ort, const QList<Einhängung>& tabelle, const QHash<QString, qsizetype>& punkte,
                 Benutzerordner&& benutzerordner)
{
    const auto gefunden = [&](const QString& name, const QString& platz) {
        const qsizetype zeile = HalterNachText(name, punkte);
        const QString halter = zeile < 0 ? QString() : tabelle[zeile].ort;
        return Platz { platz, zeile >= 0 && AufOderUnter(halter, platz), halter == platz };
    };
    if (const QString platz = PlatzVon(ort, benutzerordner); !platz.isEmpty())
        return gefunden(ort, platz);
    for (const QString& name : AndereNamen(ort, tabelle, punkte)) {
        if (const QString platz = PlatzVon(name, benutzerordner); !platz.isEmpty())
            return gefunden(name, platz);
    }
    return {};
}
} // namespace

void WechselmedienWurzelSetzen(const QString& wurzel)
{
    Wechselmedienwurzel() = wurzel.isEmpty() || wurzel == u"/" ? QString() : bereinigt(wurzel);
}

QString WechselmediumPlatz(const QString& pfad)
{
    const QString ziel = bereinigt(pfad);
    if (ziel.isEmpty())
        return {};
    const std::shared_ptr<const Einhängestand> stand = EinhängestandHolen();
    return PlatzAmOrt(AufgelösterPfad(ziel), stand->tabelle, stand->punkte, [&](const QString& name, const QString& ordner) {
        return Benutzerordner(name, ordner, [&](const QString& ort) { return PunktEingehängt(*stand, ort); });
    }).ort;
}

bool WechselmediumFehltNach(const OrdnerBefund& platz, const OrdnerBefund& eltern)
{
    if (!platz.vorhanden)
        return true;
    return eltern.vorhanden && platz.gerät == eltern.gerät && platz.leer;
}

static bool OrdnerLeer(const QByteArray& ordner)
{
    DIR* d = ::opendir(ordner.constData());
    if (!d)
        return false;
    bool leer = true;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            leer = false;
            break;
        }
    }
    ::closedir(d);
    return leer;
}

static bool PlatzFehlt(const QString& platz)
{
    OrdnerBefund befund, eltern;
    struct stat st { };
    const QByteArray name = QFile::encodeName(platz);
    if (::stat(name.constData(), &st) == 0) {
        // Eine Datei auf dem Platz hält keinen Ordner: daran scheitert das
        // Schreiben ohnehin mit seinem eigenen Fehler.
        if (!S_ISDIR(st.st_mode))
            return false;
        befund.vorhanden = true;
        befund.gerät = quint64(st.st_dev);
    } else if (errno != ENOENT) {
        // Ohne das Recht nachzusehen lässt es sich nicht sagen.
        return false;
    }
    struct stat es { };
    if (befund.vorhanden && ::stat(QFile::encodeName(Elternordner(platz)).constData(), &es) == 0) {
        eltern.vorhanden = true;
        eltern.gerät = quint64(es.st_dev);
        // Den Ordner lesen nur, wo er nicht schon als eingehängt gilt.
        if (eltern.gerät == befund.gerät)
            befund.leer = OrdnerLeer(name);
    }
    return WechselmediumFehltNach(befund, eltern);
}

// Ein Platz unter /mnt/, wo auch gewöhnliche Ordner liegen.
static bool MntPlatz(const QString& platz)
{
    return platz.startsWith(Wechselmedienwurzel() + QStringLiteral("/mnt/"));
}

// Gibt es den Ordner nicht, oder ist er leer? Eine Datei auf dem Platz, oder
// ein Ordner, den man nicht ansehen darf, sagt nichts.
static bool FehltOderLeer(const QString& ordner)
{
    struct stat st { };
    const QByteArray name = QFile::encodeName(ordner);
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISDIR(st.st_mode) && OrdnerLeer(name);
}

bool WechselmediumFehlt(const QString& ordner)
{
    const QString ziel = bereinigt(ordner);
    if (ziel.isEmpty())
        return false;
    const std::shared_ptr<const Einhängestand> stand = EinhängestandHolen();
    const auto punkt = [&](const QString& name, const QString& ordner) {
        return Benutzerordner(name, ordner, [&](const QString& ort) { return PunktEingehängt(*stand, ort); });
    };
    // Ein Verweis ("~/Stick" auf den Platz, auch ins Leere) führt ebenso dorthin.
    const QString echt = AufgelösterPfad(ziel);
    QStringList plätze { PlatzVon(ziel, punkt) };
    if (const QString echterPlatz = PlatzVon(echt, punkt); echterPlatz != plätze[0])
        plätze << echterPlatz;
    plätze.removeAll(QString());

    if (!stand->gelesen) {
        // Ohne Tabelle bleibt nur, was stat sagt.
        return std::any_of(plätze.cbegin(), plätze.cend(), PlatzFehlt);
    }
    // Eingehängt ist ein Platz, wenn der Ort, auf dem das Ziel tatsächlich
    // liegt, an ihm oder unter ihm eingehängt ist; ein Ordner darüber trägt
    // nur den leeren Platz.
    const std::optional<Einhängung> halter = EinhängungFinden(stand->tabelle, echt);
    const auto eingehängt = [&](const QString& ort) { return halter && AufOderUnter(halter->ort, ort); };
    // Unter /media/ und /run/media/<benutzer>/ legen nur Programme zum
    // Einhängen Ordner an, für ein Medium: was dort nicht eingehängt ist,
    // fehlt, was immer darin liegt. Unter /mnt/ liegen auch gewöhnliche
    // Ordner; dort fehlt ein Medium nur, wo sein Ordner leer ist oder fehlt.
    const auto fehlt = [](const QString& platz, const QString& ort) { return !MntPlatz(platz) || FehltOderLeer(ort); };
    for (const QString& platz : std::as_const(plätze)) {
        const QString ort = AufgelösterPfad(platz);
        if (!eingehängt(ort) && fehlt(platz, ort))
            return true;
    }
    // Ein Ordner, der per bind auch unter einem Platz erscheint: dort gilt,
    // was dort eingehängt ist.
    if (plätze.isEmpty()) {
        const Platz anderer = PlatzAmOrt(echt, stand->tabelle, stand->punkte, punkt);
        if (!anderer.ort.isEmpty() && !anderer.eingehängt && fehlt(anderer.ort, anderer.ort))
            return true;
    }
    // Ein Einhängepunkt nach fstab, auf dem nichts eingehängt ist.
    for (const QString& ort : stand->fstab) {
        if (AufOderUnter(echt, ort) && !eingehängt(ort))
            return true;
    }
    return false;
}

bool GerätIstOptisch(const QString& gerät)
{
    static const QRegularExpression optisch(QStringLiteral("^/dev/sr[0-9]+$"));
    return optisch.match(gerät).hasMatch();
}

QStringList OptischeLaufwerke(const QString& sysOrdner)
{
    static const QRegularExpression name(QStringLiteral("^sr([0-9]+)$"));
    QList<std::pair<int, QString>> gefunden;
    const QStringList einträge = QDir(sysOrdner + QStringLiteral("/class/block"))
                                      .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& eintrag : einträge) {
        const QRegularExpressionMatch treffer = name.match(eintrag);
        if (treffer.hasMatch())
            gefunden.append({ treffer.captured(1).toInt(), QStringLiteral("/dev/") + eintrag });
    }
    std::sort(gefunden.begin(), gefunden.end());
    QStringList laufwerke;
    for (const auto& [nummer, gerät] : gefunden)
        laufwerke << gerät;
    return laufwerke;
}

static bool flagGesetzt(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16).trimmed() == "1";
}

static bool blockgerätWechselbar(const QString& sysOrdner, const QString& name, int tiefe)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == u".." || name == u"." || tiefe > 4)
        return false;
    const QString ordner = sysOrdner + QStringLiteral("/class/block/") + name;
    if (!QFileInfo::exists(ordner))
        return false;
    // Eine Partition trägt kein eigenes Flag: es steht bei ihrer Platte, dem
    // Ordner über ihr im Gerätebaum.
    QString platte = ordner;
    if (QFileInfo::exists(ordner + QStringLiteral("/partition"))) {
        const QString echt = QFileInfo(ordner).canonicalFilePath();
        if (!echt.isEmpty())
            platte = QFileInfo(echt).path();
    }
    if (flagGesetzt(platte + QStringLiteral("/removable")))
        return true;
    // Verschlüsselte oder zusammengesetzte Geräte (dm-N) liegen auf anderen:
    // deren Platte entscheidet.
    const QStringList unter = QDir(ordner + QStringLiteral("/slaves")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& u : unter) {
        if (blockgerätWechselbar(sysOrdner, u, tiefe + 1))
            return true;
    }
    return false;
}

bool GerätIstWechselmedium(const QString& gerät, const QString& sysOrdner)
{
    if (!gerät.startsWith(QStringLiteral("/dev/")))
        return false;
    if (GerätIstOptisch(gerät))
        return true;
    return blockgerätWechselbar(sysOrdner, QFileInfo(gerät).fileName(), 0);
}

bool DateisystemIstNetzwerk(const QString& dateisystem)
{
    static const QStringList netz = {
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"), QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("ncpfs"), QStringLiteral("fuse.sshfs"), QStringLiteral("sshfs"),
        QStringLiteral("9p"), QStringLiteral("davfs"), QStringLiteral("fuse.davfs2"), QStringLiteral("afs"),
        QStringLiteral("ceph"), QStringLiteral("fuse.ceph"), QStringLiteral("glusterfs"),
        QStringLiteral("fuse.glusterfs"), QStringLiteral("lustre"), QStringLiteral("coda"),
        QStringLiteral("fuse.rclone"), QStringLiteral("fuse.s3fs"), QStringLiteral("fuse.curlftpfs"),
    };
    return netz.contains(dateisystem.trimmed().toLower());
}

// Ordnet einen Pfad ein, der am Platz platz liegt (leer: an keinem) und den
// halter hält; wechselbar(gerät) sagt, ob ein Blockgerät das removable-Flag trägt.
template <typename Wechselbar>
static LaufwerkInfo Einordnung(const Platz& platz, const Einhängung* halter, Wechselbar&& wechselbar)
{
    LaufwerkInfo info;
    // Hängt über dem Platz eines Mediums nur ein höherer Einhängepunkt (meist
    // "/"), ist das Medium nicht eingelegt: der leere Ordner zählt nicht als Laufwerk.
    if (!platz.ort.isEmpty() && !platz.eingehängt) {
        info.laufwerk = platz.ort;
        info.wechselmedium = true;
        return info;
    }
    if (!halter)
        return info;
    info.laufwerk = QDir::cleanPath(halter->ort);
    info.gerät = halter->gerät;
    info.dateisystem = halter->dateisystem;
    info.bezeichnung = halter->bezeichnung;
    info.eingehängt = true;
    info.bereit = halter->bereit;
    info.netzwerk = DateisystemIstNetzwerk(halter->dateisystem);
    info.optisch = GerätIstOptisch(halter->gerät);
    // Genau auf dem Platz eines Mediums unter /media/ oder
    // /run/media/<Benutzer>/ hängen der Desktop und seinesgleichen nur ein, was
    // man abziehen kann, auch USB-Platten ohne removable-Flag; ausgehängt zählt
    // derselbe Platz als Wechselmedium, eingehängt muss er es auch, sonst passt
    // die Kennung nie.
    const bool desktopPlatz = platz.genau && !MntPlatz(platz.ort);
    info.wechselmedium = info.optisch || (!info.netzwerk && (desktopPlatz || wechselbar(halter->gerät)));
    return info;
}

LaufwerkInfo LaufwerkEinordnen(const QString& pfad, const std::optional<Einhängung>& halter,
                               const QList<Einhängung>& tabelle, const QString& sysOrdner)
{
    const QString ziel = bereinigt(pfad);
    if (ziel.isEmpty())
        return {};
    QList<Einhängung> geordnet = tabelle;
    const QHash<QString, qsizetype> punkte = EinhängepunkteOrdnen(geordnet);
    const Platz platz = PlatzAmOrt(AufgelösterPfad(ziel), geordnet, punkte, [&](const QString& name, const QString& ordner) {
        return Benutzerordner(name, ordner, [&](const QString& ort) { return PunktInTabelle(punkte, ort); });
    });
    return Einordnung(platz, halter ? &*halter : nullptr,
                      [&](const QString& gerät) { return GerätIstWechselmedium(gerät, sysOrdner); });
}

LaufwerkInfo LaufwerkLesen(const QString& pfad, const QList<Einhängung>& tabelle, const QString& sysOrdner)
{
    return LaufwerkEinordnen(pfad, EinhängungFinden(tabelle, pfad), tabelle, sysOrdner);
}

QList<Einhängung> EinhängungenAusMountinfo(const QByteArray& text)
{
    // "36 35 98:0 /wurzel /ort optionen [weitere …] - typ quelle superoptionen"
    QList<Einhängung> tabelle;
    for (const QByteArray& zeile : text.split('\n')) {
        const QList<QByteArray> felder = zeile.split(' ');
        const qsizetype trenner = felder.indexOf(QByteArray("-"), 6);
        if (trenner < 0 || trenner + 2 >= felder.size())
            continue;
        Einhängung e;
        e.nummer = QString::fromLatin1(felder[2]);
        e.wurzel = EinhängefeldEntschlüsseln(felder[3]);
        e.ort = EinhängefeldEntschlüsseln(felder[4]);
        e.dateisystem = EinhängefeldEntschlüsseln(felder[trenner + 1]);
        e.gerät = EinhängefeldEntschlüsseln(felder[trenner + 2]);
        if (e.ort.startsWith(QLatin1Char('/')))
            tabelle.append(e);
    }
    return tabelle;
}

namespace {
std::atomic<quint64> tabelleGefragt { 0 };
}

QList<Einhängung> EinhängetabelleLesen()
{
    ++tabelleGefragt;
    return EinhängestandHolen()->tabelle;
}

quint64 EinhängetabelleGefragt()
{
    return tabelleGefragt.load();
}

QHash<QString, qsizetype> EinhängepunkteOrdnen(QList<Einhängung>& tabelle)
{
    QHash<QString, qsizetype> punkte;
    for (qsizetype i = 0; i < tabelle.size(); ++i) {
        Einhängung& e = tabelle[i];
        e.ort = QDir::cleanPath(e.ort);
        if (e.ort.startsWith(QLatin1Char('/')))
            punkte.insert(e.ort, i);
    }
    return punkte;
}

// Die behaltene Tabelle ist schon geordnet: der Stand teilt sie, bis er eine
// Zeile ergänzt.
Laufwerkstand::Laufwerkstand() : sys_(QStringLiteral("/sys")), vomSystem_(true)
{
    ++tabelleGefragt;
    const std::shared_ptr<const Einhängestand> stand = EinhängestandHolen();
    tabelle_ = stand->tabelle;
    punkte_ = stand->punkte;
    ergänzt_ = QList<bool>(tabelle_.size(), false);
}

Laufwerkstand::Laufwerkstand(QList<Einhängung> tabelle, QString sysOrdner)
    : tabelle_(std::move(tabelle)), sys_(std::move(sysOrdner)), vomSystem_(false), ergänzt_(tabelle_.size(), false)
{
    punkte_ = EinhängepunkteOrdnen(tabelle_);
}

LaufwerkInfo Laufwerkstand::Einordnen(const QString& pfad)
{
    const QString ziel = bereinigt(pfad);
    if (ziel.isEmpty())
        return {};
    const Platz platz = PlatzAmOrt(Ort(ziel), tabelle_, punkte_,
                                   [this](const QString& name, const QString& ordner) { return IstBenutzerordner(name, ordner); });
    return Einordnung(platz, Halter(Vorhanden(ziel)), [this](const QString& gerät) { return Wechselbar(gerät); });
}

// AufgelösterPfad, die Ordner je Ordnertext einmal aufgelöst.
QString Laufwerkstand::Ort(const QString& ziel)
{
    if (ziel == u"/")
        return ziel;
    const qsizetype trenner = ziel.lastIndexOf(QLatin1Char('/'));
    const QString ordner = trenner <= 0 ? QStringLiteral("/") : ziel.left(trenner);
    auto gemerkt = orte_.constFind(ordner);
    if (gemerkt == orte_.cend())
        gemerkt = orte_.insert(ordner, AufgelösterPfad(ordner));
    QString ort = *gemerkt == u"/" ? QString() : *gemerkt;
    ort += QStringView(ziel).mid(trenner);
    // Nur ein Verweis unter dem Namen selbst führt noch woandershin.
    struct stat st { };
    if (::lstat(QFile::encodeName(ort).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return AufgelösterPfad(ort);
    return ort;
}

bool Laufwerkstand::IstBenutzerordner(const QString& name, const QString& ordner)
{
    if (const auto gemerkt = benutzerordner_.constFind(ordner); gemerkt != benutzerordner_.cend())
        return *gemerkt;
    const bool ja = Benutzerordner(name, ordner, [this](const QString& ort) { return PunktInTabelle(punkte_, ort); });
    benutzerordner_.insert(ordner, ja);
    return ja;
}

QString Laufwerkstand::Einhängeort(const QString& gerät)
{
    if (!gerät.startsWith(QLatin1Char('/')))
        return {};
    const QString gesucht = QDir::cleanPath(gerät);
    // Das System nennt ein Gerät auch über einen Verweis ("/dev/cdrom").
    const QString echt = vomSystem_ ? QFileInfo(gesucht).canonicalFilePath() : QString();
    for (qsizetype i = 0; i < tabelle_.size(); ++i) {
        const Einhängung& e = tabelle_[i];
        // Eine spätere Zeile am selben Ort verdeckt diese.
        if (punkte_.value(e.ort, -1) != i)
            continue;
        if (e.gerät == gesucht
            || (!echt.isEmpty() && e.gerät.startsWith(QStringLiteral("/dev/"))
                && QFileInfo(e.gerät).canonicalFilePath() == echt))
            return e.ort;
    }
    return {};
}

// Wie QStorageInfo: der Pfad selbst, wenn es ihn gibt, sonst der nächste
// vorhandene Ordner über ihm, mit aufgelösten Verweisen. Nur die Ordner
// werden aufgelöst und gemerkt; ein Name darin, der kein Verweis ist, hängt
// sich an seinen aufgelösten Ordner.
QString Laufwerkstand::Vorhanden(const QString& ziel)
{
    if (ziel == u"/")
        return ziel;
    struct stat st { };
    if (!ziel.contains(QChar(0)) && ::lstat(QFile::encodeName(ziel).constData(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            // "/name" hängt sich an den aufgelösten Ordner, an "/" allein.
            const QStringView name = QStringView(ziel).mid(ziel.lastIndexOf(QLatin1Char('/')));
            QString ort = OrdnerVorhanden(Elternordner(ziel));
            if (ort == u"/")
                ort.clear();
            return ort.append(name);
        }
        if (const QString echt = QFileInfo(ziel).canonicalFilePath(); !echt.isEmpty())
            return echt;
    }
    // Fehlt, oder ein Verweis ins Leere.
    return OrdnerVorhanden(Elternordner(ziel));
}

QString Laufwerkstand::OrdnerVorhanden(const QString& ordner)
{
    if (const auto gemerkt = vorhanden_.constFind(ordner); gemerkt != vorhanden_.cend())
        return *gemerkt;
    QString echt = QFileInfo(ordner).canonicalFilePath();
    if (echt.isEmpty())
        echt = ordner == u"/" ? ordner : OrdnerVorhanden(Elternordner(ordner));
    vorhanden_.insert(ordner, echt);
    return echt;
}

// Die Zeile, deren Einhängepunkt den aufgelösten Ort hält: der Ort selbst
// oder der nächste Ordner über ihm, der ein Einhängepunkt ist.
const Einhängung* Laufwerkstand::Halter(const QString& ort)
{
    const qsizetype i = HalterZeile(ort);
    if (i < 0)
        return nullptr;
    Ergänzen(i);
    return &tabelle_[i];
}

// Die Zeile des Einhängepunkts ort selbst, sonst die des nächsten über ihm
// (je Ordner gemerkt); -1, wenn keiner ihn hält.
qsizetype Laufwerkstand::HalterZeile(const QString& ort)
{
    if (const auto punkt = punkte_.constFind(ort); punkt != punkte_.cend())
        return *punkt;
    return ort == u"/" ? -1 : HalterImOrdner(Elternordner(ort));
}

qsizetype Laufwerkstand::HalterImOrdner(const QString& ordner)
{
    if (const auto gemerkt = halter_.constFind(ordner); gemerkt != halter_.cend())
        return *gemerkt;
    const qsizetype i = HalterZeile(ordner);
    halter_.insert(ordner, i);
    return i;
}

void Laufwerkstand::Ergänzen(qsizetype i)
{
    if (!vomSystem_ || ergänzt_[i])
        return;
    ergänzt_[i] = true;
    Einhängung& e = tabelle_[i];
    if (e.gerät.startsWith(QStringLiteral("/dev/"))) {
        // "/dev/mapper/…" und "/dev/disk/by-…" sind Verweise auf den Namen,
        // unter dem sysfs das Gerät führt.
        e.gerät = GerätenameBehalten(e.gerät, [&] {
            const QString echt = QFileInfo(e.gerät).canonicalFilePath();
            return echt.isEmpty() ? e.gerät : echt;
        });
        e.bezeichnung = BezeichnungBehalten(e.gerät, [&] { return DatenträgerBezeichnung(e.gerät); });
    }
    struct statvfs st { };
    e.bereit = ::statvfs(QFile::encodeName(e.ort).constData(), &st) == 0;
}

bool Laufwerkstand::Wechselbar(const QString& gerät)
{
    if (const auto gemerkt = wechselbar_.constFind(gerät); gemerkt != wechselbar_.cend())
        return *gemerkt;
    // Das Flag des Systems gilt, solange das Gerät eingehängt bleibt.
    const bool wechselbar = vomSystem_
        ? WechselbarBehalten(gerät, [&] { return GerätIstWechselmedium(gerät, sys_); })
        : GerätIstWechselmedium(gerät, sys_);
    wechselbar_.insert(gerät, wechselbar);
    return wechselbar;
}

LaufwerkInfo LaufwerkLesen(const QString& pfad)
{
    return Laufwerkstand().Einordnen(pfad);
}

bool IstWechselmediumPfad(const QString& pfad, bool netzwerkIstWechselmedium)
{
    const LaufwerkInfo info = LaufwerkLesen(pfad);
    return info.wechselmedium || (netzwerkIstWechselmedium && info.netzwerk);
}
