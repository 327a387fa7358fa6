// Die Namen der Kopien neben der Indexdatei (Sicherungskopien, Kopien
// ersetzter Fassungen, die Kopie einer Datei, die das Laden nicht ganz las)
// und wie eine Kopie als die der Indexdatei erkannt wird, auch wenn ihr
// Name gekürzt ist (NameMitZusatz).
#include "IndexSicherungskopien.h"

#include "common/Hilfen.h"
#include "index/FassungBehalten.h"
#include "index/IndexLadenZwischendatei.h"
#include "index/IndexSpeichern.h"
#include "platform/Zwischennamen.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>

#include <sys/stat.h>

namespace {

// Ein Name neben pfad, aus ihrem Namen und zusatz (NameMitZusatz): zu lang,
// steht von ihrem Namen nur der Anfang darin.
QString NameNeben(const QString& pfad, const QString& zusatz)
{
    const qsizetype schnitt = pfad.lastIndexOf(QLatin1Char('/')) + 1;
    return pfad.left(schnitt)
        + QFile::decodeName(NameMitZusatz(QFile::encodeName(pfad.mid(schnitt)), QFile::encodeName(zusatz)));
}

// Der Zusatz, wenn name (ohne Ordner) ein Name neben indexdatei ist, dessen
// Zusatz mit anfang beginnt (NameNeben, ganz oder gekürzt).
std::optional<QString> ZusatzNeben(const QString& indexdatei, const QString& name, const QString& anfang)
{
    const QByteArray n = QFile::encodeName(name);
    const std::optional<QByteArrayView> zusatz
        = ZusatzVon(n, QFile::encodeName(DateinameVonPfad(indexdatei)), QFile::encodeName(anfang));
    if (!zusatz)
        return std::nullopt;
    return QFile::decodeName(zusatz->toByteArray());
}

const QString backupVom = QStringLiteral(" - Backup vom ");

QString BackupZusatz(const QDateTime& jetzt)
{
    QString zeit = DatumFormatieren(jetzt, QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    zeit.replace(QLatin1Char(':'), QLatin1Char('-'));
    return backupVom + zeit;
}

} // namespace

QString SicherungskopieName(const QString& pfad, const QDateTime& jetzt)
{
    return NameNeben(pfad, BackupZusatz(jetzt) + QStringLiteral(".bak"));
}

QString ErsetzteFassungName(const QString& pfad, const QDateTime& jetzt, int nummer)
{
    const QString fassung = nummer <= 1 ? QStringLiteral(" (ersetzte Fassung).bak")
                                        : QStringLiteral(" (ersetzte Fassung %1).bak").arg(nummer);
    return NameNeben(pfad, BackupZusatz(jetzt) + fassung);
}

bool EigeneSicherungskopie(const QString& indexdatei, const QString& kopie)
{
    if (indexdatei.isEmpty())
        return false;
    return ZusatzNeben(indexdatei, DateinameVonPfad(kopie), backupVom)
        && kopie.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive)
        && PfadZurückgeben(kopie) == PfadZurückgeben(indexdatei);
}

QString NichtGelesenKopieName(const QString& pfad, int nummer)
{
    return NameNeben(pfad, QStringLiteral(".original") + (nummer > 1 ? QStringLiteral(".%1").arg(nummer) : QString()));
}

QString FremdeZwischendateiName(const QString& pfad, int nummer)
{
    return NameNeben(pfad, QStringLiteral("~.fremd") + (nummer > 1 ? QStringLiteral(".%1").arg(nummer) : QString()));
}

QString FreierName(const std::function<QString(int)>& name, int& fehler)
{
    fehler = 0;
    for (int n = 1; n <= 99; ++n) {
        const QString kandidat = name(n);
        struct stat st { };
        if (::lstat(QFile::encodeName(kandidat).constData(), &st) == 0)
            continue;
        if (errno == ENOENT)
            return kandidat;
        // Was sich nicht prüfen lässt (ein zu langer Pfad, ein Ordner ohne
        // Rechte), ließe sich auch nicht anlegen: der wahre Grund.
        fehler = errno;
        return {};
    }
    fehler = EEXIST;
    return {};
}

QString NichtGelesenKopieFreierName(const QString& pfad)
{
    int fehler = 0;
    const QString frei = FreierName([&](int n) { return NichtGelesenKopieName(pfad, n); }, fehler);
    return frei.isEmpty() ? NichtGelesenKopieName(pfad) : frei;
}

std::optional<int> ErsetzteFassungNummer(const QString& indexdatei, const QString& name)
{
    if (indexdatei.isEmpty() || !name.endsWith(QStringLiteral(").bak")))
        return std::nullopt;
    const std::optional<QString> zusatz = ZusatzNeben(indexdatei, name, backupVom);
    if (!zusatz)
        return std::nullopt;
    // Einmal gebaut: gefragt wird für jede Datei im Ordner der Indexdatei.
    static const QRegularExpression muster(QStringLiteral(
        "^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d-\\d\\d-\\d\\d \\(ersetzte Fassung(?: ([1-9]\\d{0,3}))?\\)\\.bak$"));
    const QRegularExpressionMatch treffer = muster.match(QStringView(*zusatz).mid(backupVom.size()));
    if (!treffer.hasMatch())
        return std::nullopt;
    return treffer.captured(1).isEmpty() ? 1 : treffer.captured(1).toInt();
}

