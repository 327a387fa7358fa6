#include "Bytes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Den Kopf liest fast jeder Leser (ID3v2-Kopf, erster Frame, VBR-Kopf), das
// Ende ID3v1 und Lyrics3: je ein Lesen statt vieler kleiner.
constexpr qint64 kopfVorrat = 4096;
constexpr qint64 schwanzVorrat = 512;
// Jedes andere Lesen holt wenigstens so viel: der Kopf des Frames hinter
// einem Bild und der erste Audio-Frame hinter dem Tag kommen so aus einem.
constexpr qint64 mindestStück = 4096;

} // namespace

Bytequelle::Bytequelle(QIODevice& gerät)
    : gerät_(&gerät)
    , größe_(std::max<qint64>(gerät.size(), 0))
{
}

Bytequelle::Bytequelle(int fd, qint64 größe)
    : fd_(fd)
    , größe_(std::max<qint64>(größe, 0))
{
}

Bytequelle::Bytequelle(const Fehler& fehler)
    : fehler_(fehler)
{
}

QByteArray Bytequelle::ausVorrat(const QByteArray& vorrat, qint64 vorratPosition, qint64 position, qint64 anzahl) const
{
    return vorrat.mid(position - vorratPosition, anzahl);
}

std::optional<QByteArray> Bytequelle::versuchen(qint64 position, qint64 anzahl, Fehler& fehler)
{
    // Nichts zu lesen braucht kein Lesen; eine Quelle ohne Bytes hat auch nichts, woraus.
    if (anzahl <= 0)
        return QByteArray();
    // Große Stücke (das Suchfenster nach einem Tag) kommen in einen Puffer je
    // Thread, der bleibt: frischer Speicher kostet bei jedem Lesen neue Seiten
    // vom System. Hält noch jemand das vorige Stück, bekommt dieses eigenen Speicher.
    thread_local QByteArray großerPuffer;
    const bool mitPuffer = anzahl >= 16384 && anzahl <= (1 << 20) && (großerPuffer.isNull() || großerPuffer.isDetached());
    QByteArray eigene;
    if (mitPuffer)
        großerPuffer.resize(anzahl);
    else
        eigene = QByteArray(anzahl, Qt::Uninitialized);
    QByteArray& daten = mitPuffer ? großerPuffer : eigene;
    qint64 gefüllt = 0;
    if (fd_ >= 0) {
        while (gefüllt < anzahl) {
            const ssize_t n = ::pread(fd_, daten.data() + gefüllt, size_t(anzahl - gefüllt), position + gefüllt);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                fehler = FehlerAusErrno(errno, 57);
                return std::nullopt;
            }
            if (n == 0)
                break; // Die Datei ist kürzer geworden, seit ihre Größe genommen wurde.
            gefüllt += n;
        }
    } else {
        if (!gerät_->seek(position)) {
            fehler = FehlerMitNummer(57);
            return std::nullopt;
        }
        while (gefüllt < anzahl) {
            errno = 0;
            const qint64 n = gerät_->read(daten.data() + gefüllt, anzahl - gefüllt);
            if (n < 0) {
                fehler = FehlerAusErrno(errno, 57);
                return std::nullopt;
            }
            if (n == 0)
                break;
            gefüllt += n;
        }
    }
    gelesen_ += gefüllt;
    daten.truncate(gefüllt);
    return daten;
}

QByteArray Bytequelle::roh(qint64 position, qint64 anzahl)
{
    if (fehler_)
        return {};
    Fehler fehler;
    std::optional<QByteArray> daten = versuchen(position, anzahl, fehler);
    if (!daten) {
        fehler_ = fehler;
        return {};
    }
    return std::move(*daten);
}

std::optional<QByteArray> Bytequelle::amStück(qint64 position, qint64 anzahl)
{
    if (position < 0 || anzahl <= 0 || position >= größe_ || fehler_)
        return QByteArray();
    anzahl = std::min(anzahl, größe_ - position);
    if (position + anzahl <= kopf_.size())
        return ausVorrat(kopf_, 0, position, anzahl);
    Fehler fehler;
    std::optional<QByteArray> daten = versuchen(position, anzahl, fehler);
    if (!daten)
        return std::nullopt;
    letztes_ = std::move(*daten);
    letztesPosition_ = position;
    return letztes_;
}

QByteArray Bytequelle::lesen(qint64 position, qint64 anzahl)
{
    if (position < 0 || anzahl <= 0 || position >= größe_ || fehler_)
        return {};
    anzahl = std::min(anzahl, größe_ - position);
    if (kopf_.isEmpty() && position < kopfVorrat)
        kopf_ = roh(0, std::min(kopfVorrat, größe_));
    if (position + anzahl <= kopf_.size())
        return ausVorrat(kopf_, 0, position, anzahl);
    if (!schwanz_.isEmpty() && position >= schwanzPosition_)
        return ausVorrat(schwanz_, schwanzPosition_, position, anzahl);
    if (position >= letztesPosition_ && position + anzahl <= letztesPosition_ + letztes_.size())
        return ausVorrat(letztes_, letztesPosition_, position, anzahl);
    // Das zuletzt Gelesene bleibt: der VBR-Kopf liegt im Stück, in dem der Frame gefunden wurde.
    letztesPosition_ = position;
    const qint64 stück = std::min(std::max(anzahl, mindestStück), größe_ - position);
    Fehler fehler;
    std::optional<QByteArray> mehr = stück > anzahl ? versuchen(position, stück, fehler) : std::nullopt;
    // Scheitert das größere Lesen, zählt nur, ob das verlangte gelingt.
    letztes_ = mehr ? std::move(*mehr) : roh(position, anzahl);
    return letztes_.left(anzahl);
}

QByteArray Bytequelle::ende(qint64 anzahl)
{
    if (anzahl <= 0 || fehler_)
        return {};
    anzahl = std::min(anzahl, größe_);
    if (schwanz_.isEmpty() || größe_ - anzahl < schwanzPosition_) {
        const qint64 vorrat = std::min(std::max(anzahl, schwanzVorrat), größe_);
        schwanzPosition_ = größe_ - vorrat;
        schwanz_ = roh(schwanzPosition_, vorrat);
        if (schwanz_.size() != vorrat) {
            schwanz_.clear();
            return {};
        }
    }
    return ausVorrat(schwanz_, schwanzPosition_, größe_ - anzahl, anzahl);
}

LeseDatei::LeseDatei(const QString& pfad)
{
    errno = 0;
    struct stat stand {};
    fd_ = OhneWartenÖffnen(pfad, stand);
    // Auch was nicht geöffnet wurde, hat der Blick gesehen: eine Pipe, einen
    // Ordner, eine Datei ohne Leserecht.
    if (stand.st_mode != 0)
        stand_ = DateiStandAus(stand);
    fehlt_ = !stand_ && fd_ < 0 && (errno == ENOENT || errno == ENOTDIR);
    if (KeineGewöhnlicheDatei(fd_, stand)) {
        fehler_ = FehlerMitNummer(75);
    } else if (fd_ < 0) {
        fehler_ = FehlerAusErrno(errno, 75);
    } else if (stand_) {
        größe_ = std::max<qint64>(stand.st_size, 0);
        istDatei_ = true;
        return;
    } else {
        fehler_ = FehlerMitNummer(75);
    }
    // Was inzwischen an die Stelle trat (eine Pipe etwa), bleibt offen: wer
    // den Deskriptor hat, sieht an istDatei, dass es keine Datei ist.
    if (fd_ >= 0 && (!stand_ || S_ISDIR(stand.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
}

LeseDatei::~LeseDatei()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Bytequelle QuelleÜber(const LeseDatei& datei)
{
    if (datei.istDatei())
        return Bytequelle(datei.fd(), datei.größe());
    return Bytequelle(datei.unlesbar() ? datei.fehler() : Fehler());
}

QString RohText(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.data(), bytes.size());
}

static quint8 ByteAn(QByteArrayView bytes, qsizetype position)
{
    return static_cast<quint8>(bytes[position]);
}

static bool Reicht(QByteArrayView bytes, qsizetype position, qsizetype länge)
{
    return position >= 0 && position <= bytes.size() - länge;
}

quint32 GroßEndian32(QByteArrayView bytes, qsizetype position)
{
    if (!Reicht(bytes, position, 4))
        return 0;
    return quint32(ByteAn(bytes, position)) << 24 | quint32(ByteAn(bytes, position + 1)) << 16
        | quint32(ByteAn(bytes, position + 2)) << 8 | ByteAn(bytes, position + 3);
}

quint32 GroßEndian24(QByteArrayView bytes, qsizetype position)
{
    if (!Reicht(bytes, position, 3))
        return 0;
    return quint32(ByteAn(bytes, position)) << 16 | quint32(ByteAn(bytes, position + 1)) << 8
        | ByteAn(bytes, position + 2);
}

quint16 KleinEndian16(QByteArrayView bytes, qsizetype position)
{
    if (!Reicht(bytes, position, 2))
        return 0;
    return quint16(ByteAn(bytes, position) | ByteAn(bytes, position + 1) << 8);
}

quint32 KleinEndian32(QByteArrayView bytes, qsizetype position)
{
    if (!Reicht(bytes, position, 4))
        return 0;
    return quint32(KleinEndian16(bytes, position)) | quint32(KleinEndian16(bytes, position + 2)) << 16;
}

quint64 KleinEndian64(QByteArrayView bytes, qsizetype position)
{
    if (!Reicht(bytes, position, 8))
        return 0;
    return quint64(KleinEndian32(bytes, position)) | quint64(KleinEndian32(bytes, position + 4)) << 32;
}

bool NurZiffern(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar z) { return z >= u'0' && z <= u'9'; });
}

bool NurZiffern(QByteArrayView bytes)
{
    return !bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), [](char z) { return z >= '0' && z <= '9'; });
}

QString ZeilenendenWie(const QString& text, const QString& vorbild, QStringView standard)
{
    if (text == vorbild)
        return text;
    QString ende = standard.toString();
    if (vorbild.contains(u"\r\n"))
        ende = QStringLiteral("\r\n");
    else if (vorbild.contains(u'\n'))
        ende = QStringLiteral("\n");
    else if (vorbild.contains(u'\r'))
        ende = QStringLiteral("\r");
    QString zeilen = text;
    zeilen.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return ende == u"\n" ? zeilen : zeilen.replace(u'\n', ende);
}
