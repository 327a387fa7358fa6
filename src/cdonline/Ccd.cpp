/*
 * Reads the table of contents of an audio CD through a CdGerät and derives the CDDB disc ID and
 * the query command from it. clsCcd::Init opens the device, ReadTOC stores one entry per track
 * plus the lead-out, and the device is closed again before Init returns, so the getters only read
 * stored values. LinuxCdGerät implements the device with the Linux CD-ROM ioctls, EchtesCdGerät
 * hands out one shared instance of it, and CdAudioTracks lists the non-data tracks straight from a
 * device.
 */
#include "Ccd.h"

#include "platform/Laufwerke.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LinuxCdGerät final : public CdGerät {
public:
    ~LinuxCdGerät() override { Schließen(); }

    QStringList Laufwerke() override { return OptischeLaufwerke(QStringLiteral("/sys")); }

    bool Vorhanden(const QString& laufwerk) override
    {
        const QString pfad = Gerätepfad(laufwerk);
        return !pfad.isEmpty() && QFileInfo::exists(pfad);
    }

    int Öffnen(const QString& laufwerk) override
    {
        Schließen();
        const QString pfad = Gerätepfad(laufwerk);
        if (pfad.isEmpty())
            return ENOENT;
        // O_NONBLOCK: ohne CD (oder bei offener Lade) soll das Öffnen nicht warten.
        const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno;
        // Nur ein Blockgerät bekommt die CD-ioctls zu sehen.
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISBLK(st.st_mode)) {
            ::close(fd);
            return ENOTBLK;
        }
        this->fd = fd;
        return 0;
    }

    int KopfLesen(int& erster, int& letzter) override
    {
        if (fd < 0)
            return EBADF;
        cdrom_tochdr kopf {};
        if (::ioctl(fd, CDROMREADTOCHDR, &kopf) != 0)
            return errno;
        erster = kopf.cdth_trk0;
        letzter = kopf.cdth_trk1;
        return 0;
    }

    int EintragLesen(int track, CdPosition& position) override
    {
        if (fd < 0)
            return EBADF;
        // Only tracks 1 to 99 or the LeadOut number 0xAA get through; LeadOut is translated to the
        // kernel's CDROM_LEADOUT.
        if ((track < 1 || track > 99) && track != LeadOut)
            return EINVAL;
        cdrom_tocentry eintrag {};
        eintrag.cdte_track = static_cast<__u8>(track == LeadOut ? CDROM_LEADOUT : track);
        eintrag.cdte_format = CDROM_MSF;
        if (::ioctl(fd, CDROMREADTOCENTRY, &eintrag) != 0)
            return errno;
        position.minute = eintrag.cdte_addr.msf.minute;
        position.sekunde = eintrag.cdte_addr.msf.second;
        position.frame = eintrag.cdte_addr.msf.frame;
        position.daten = (eintrag.cdte_ctrl & CDROM_DATA_TRACK) != 0;
        return 0;
    }

    int Schließen() override
    {
        if (fd < 0)
            return 0;
        const int ergebnis = ::close(fd);
        fd = -1;
        return ergebnis == 0 ? 0 : errno;
    }

private:
    // Maps a drive text to a device path, or empty when none fits. A "/dev/" path is returned
    // without checking that it exists. Any other existing absolute path is taken as a mount point,
    // and its device (symlinks resolved) is used only if it is optical. A relative path gives
    // empty, which Öffnen reports as ENOENT.
    static QString Gerätepfad(const QString& laufwerk)
    {
        QString pfad = laufwerk;
        while (pfad.size() > 1 && pfad.endsWith(QLatin1Char('/')))
            pfad.chop(1);
        if (pfad.startsWith(QStringLiteral("/dev/")))
            return pfad;
        if (!pfad.startsWith(QLatin1Char('/')) || !QFileInfo::exists(pfad))
            return {};
        // Eine eingehängte Daten-CD: ihr Gerät, wenn es ein optisches ist.
        const QStorageInfo speicher(pfad);
        QString gerät = QString::fromLocal8Bit(speicher.device());
        const QString echt = QFileInfo(gerät).canonicalFilePath();
        if (!echt.isEmpty())
            gerät = echt;
        return GerätIstOptisch(gerät) ? gerät : QString();
    }

    int fd = -1;
};

QString FehlerBeschreibung(int nummer)
{
    const QString text = nummer != 0 ? qt_error_string(nummer) : QString();
    return text.isEmpty() ? QStringLiteral("Undetermined MCI error") : text;
}

qint32 Quersumme(qint32 zahl)
{
    qint32 summe = 0;
    // Digit sum of the absolute value, e.g. 123 gives 6 and 0 gives 0.
    for (zahl = qAbs(zahl); zahl > 0; zahl /= 10)
        summe += zahl % 10;
    return summe;
}

// Hex() des Entwurfs: negative Zahlen im Zweierkomplement, Großbuchstaben.
QString Hex(qint32 zahl)
{
    return QString::number(quint32(zahl), 16).toUpper();
}

} // namespace

CdGerät& EchtesCdGerät()
{
    // One instance, built on the first call and shared by every caller, so all of them use the
    // same descriptor.
    static LinuxCdGerät gerät;
    return gerät;
}

clsCcd::clsCcd(CdGerät& gerät)
    : gerät(gerät)
{
}

clsCcd::~clsCcd()
{
    if (offen)
        gerät.Schließen();
}

qint16 clsCcd::TrackCount() const
{
    return trackAnzahl;
}

QString clsCcd::ErrMsg() const
{
    return fehlerText;
}

qint32 clsCcd::TotalLength() const
{
    return gesamtLänge;
}

QString clsCcd::DiskID() const
{
    return discId;
}

const clsCcd::Eintrag* clsCcd::EintragBei(qint32 index) const
{
    // Valid indices are 0 to trackAnzahl. The size check also covers the empty list that exists
    // before any successful read, where every getter then gives 0.
    if (index < 0 || index > trackAnzahl || index >= inhalt.size())
        return nullptr;
    return &inhalt[index];
}

qint32 clsCcd::TrackTime(qint32 index) const
{
    const Eintrag* e = EintragBei(index);
    return e ? e->minute * 60 + e->sekunde : 0;
}

qint32 clsCcd::TrackOffset(qint32 index) const
{
    const Eintrag* e = EintragBei(index);
    return e ? e->offset : 0;
}

qint32 clsCcd::TrackFrames(qint32 index) const
{
    const Eintrag* e = EintragBei(index);
    return e ? e->frame : 0;
}

qint32 clsCcd::ErrorCode() const
{
    return fehlerNummer;
}

// Only the reading result is returned; a failed close still replaces fehlerNummer but leaves
// fehlerText as the reading set it.
bool clsCcd::Init(const QString& laufwerk)
{
    fehlerNummer = 0;
    fehlerText.clear();
    this->laufwerk = laufwerk;
    if (!OpenCD())
        return false;
    const bool gelesen = ReadTOC();
    CloseCD();
    return gelesen;
}

QString clsCcd::QueryString() const
{
    // Count, each track's frame offset, then the lead-out in seconds, e.g. two tracks at 150 and
    // 15000 with the lead-out at 4:26 give "cddb+query+<id>+2+150+15000+266".
    QString befehl = QStringLiteral("cddb+query+") + discId + QLatin1Char('+') + QString::number(trackAnzahl);
    for (qint32 i = 0; i < trackAnzahl; ++i)
        befehl += QLatin1Char('+') + QString::number(TrackOffset(i));
    return befehl + QLatin1Char('+') + QString::number(TrackTime(trackAnzahl));
}

void clsCcd::FehlerSetzen(int nummer, bool mitText)
{
    fehlerNummer = nummer;
    if (mitText)
        fehlerText = FehlerBeschreibung(nummer);
}

bool clsCcd::OpenCD()
{
    // Die Zeitangaben kommen ohnehin als Minute/Sekunde/Frame: kein eigenes
    // Umstellen des Zeitformats nötig.
    const int fehler = gerät.Öffnen(laufwerk);
    if (fehler != 0) {
        FehlerSetzen(fehler, true);
        return false;
    }
    offen = true;
    return true;
}

void clsCcd::CloseCD()
{
    // Nur ein Fehler beim Schließen selbst zählt: sonst löschte ein geglücktes
    // Schließen die Nummer eines Lesefehlers davor.
    const int fehler = gerät.Schließen();
    if (fehler != 0)
        fehlerNummer = fehler;
    offen = false;
}

bool clsCcd::ReadTOC()
{
    int erster = 0, letzter = 0;
    if (const int fehler = gerät.KopfLesen(erster, letzter); fehler != 0) {
        FehlerSetzen(fehler, true);
        return false;
    }
    if (erster < 1 || erster > 99 || letzter > 99 || letzter < erster - 1) {
        FehlerSetzen(EIO, true);
        return false;
    }
    trackAnzahl = qint16(letzter - erster + 1);
    // Sized before the zero-track check, so on that failure the list holds one zeroed entry;
    // entries after a failed track read stay zero.
    inhalt = QList<Eintrag>(trackAnzahl + 1);
    // Eine CD ohne Track hat kein Lead-out, das sich auf einen Track beziehen ließe.
    if (trackAnzahl == 0) {
        FehlerSetzen(ENODATA, true);
        return false;
    }

    // Wie beim Entwurf ist jede Angabe ein Byte der gepackten Position.
    const auto eintragAus = [](const CdPosition& pos) {
        Eintrag e;
        e.minute = pos.minute & 0xFF;
        e.sekunde = pos.sekunde & 0xFF;
        e.frame = pos.frame & 0xFF;
        // Frames from the start of the disc, e.g. 0:02:00 gives 150.
        e.offset = e.minute * 4500 + e.sekunde * 75 + e.frame;
        return e;
    };
    for (qint32 i = 0; i < trackAnzahl; ++i) {
        CdPosition pos;
        if (const int fehler = gerät.EintragLesen(erster + i, pos); fehler != 0) {
            FehlerSetzen(fehler, true);
            return false;
        }
        inhalt[i] = eintragAus(pos);
    }

    CdPosition ende;
    if (const int fehler = gerät.EintragLesen(CdGerät::LeadOut, ende); fehler != 0) {
        // This failure keeps the error number but sets no text, so ErrMsg stays empty after Init.
        FehlerSetzen(fehler, false);
        return false;
    }
    // Die Länge des letzten Tracks, wie sie die Multimedia-Schnittstelle meldete:
    // einen Frame kürzer als bis zum Lead-out. Der Frame kommt unten wieder dazu,
    // so liegt das Lead-out genau dort, wo das Laufwerk es nennt.
    const Eintrag& letzterTrack = inhalt[trackAnzahl - 1];
    // Example: last track at 10000 and lead-out at 20000 give länge 9999, split into 2 min, 13 s,
    // 24 frames; adding these and the frame back yields 20000 again, stored as 4:26:50. A lead-out
    // not after the last track is clamped to one frame past it.
    const qint32 länge = qMax(0, eintragAus(ende).offset - letzterTrack.offset - 1);
    const qint32 lm = länge / 4500, ls = (länge / 75) % 60, lf = länge % 75;
    const qint32 leadOut = letzterTrack.offset + lm * 4500 + ls * 75 + lf + 1;
    Eintrag& lo = inhalt[trackAnzahl];
    lo.frame = leadOut % 75;
    lo.sekunde = (leadOut / 75) % 60;
    lo.minute = leadOut / 4500;
    lo.offset = lo.minute * 4500 + lo.sekunde * 75 + lo.frame;

    // Whole seconds from the start of track 1 to the lead-out, e.g. 4:26 minus 0:02 gives 264.
    gesamtLänge = (lo.minute * 60 + lo.sekunde) - (inhalt[0].minute * 60 + inhalt[0].sekunde);

    qint32 prüfsumme = 0;
    for (qint32 i = 0; i < trackAnzahl; ++i)
        prüfsumme += Quersumme(inhalt[i].minute * 60 + inhalt[i].sekunde);
    // Two hex digits of the sum mod 255, four of the length and two of the track count, in lower
    // case: sum 4, length 264 and 2 tracks give "04010802". ZeroPad never cuts, so larger values
    // make the ID longer.
    discId = (ZeroPad(Hex(prüfsumme % 255), 2) + ZeroPad(Hex(gesamtLänge), 4) + ZeroPad(Hex(trackAnzahl), 2))
                 .toLower();
    return true;
}

QString clsCcd::ZeroPad(const QString& text, qint32 länge)
{
    // Pads on the left, e.g. "A" to length 3 gives "00A".
    if (text.size() >= länge)
        return text;
    return QString(länge - text.size(), QLatin1Char('0')) + text;
}

std::optional<QList<int>> CdAudioTracks(CdGerät& gerät, const QString& laufwerk)
{
    // Works on the device without clsCcd; a failed open returns nullopt straight away, without a
    // close.
    if (gerät.Öffnen(laufwerk) != 0)
        return std::nullopt;
    std::optional<QList<int>> ergebnis;
    int erster = 0, letzter = 0;
    // An unreadable or inconsistent header, or any failing entry read, gives nullopt; a CD with
    // last = first - 1 gives an empty list. After a successful open the device is closed in every
    // case.
    if (gerät.KopfLesen(erster, letzter) == 0 && erster >= 1 && letzter <= 99 && letzter >= erster - 1) {
        QList<int> tracks;
        bool gelesen = true;
        for (int t = erster; t <= letzter && gelesen; ++t) {
            CdPosition pos;
            gelesen = gerät.EintragLesen(t, pos) == 0;
            if (gelesen && !pos.daten)
                tracks.append(t);
        }
        if (gelesen)
            ergebnis = tracks;
    }
    gerät.Schließen();
    return ergebnis;
}
