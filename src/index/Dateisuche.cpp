#include "Dateisuche.h"

#include "common/Fortschritt.h"
#include "common/Hilfen.h"
#include "common/IndexOptionen.h"
#include "common/Programm.h"
#include "index/Wechselmedien.h"

#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>

#include <limits>
#include <new>
#include <optional>
#include <set>
#include <utility>

namespace {

struct Suchlauf {
    Programm& p;
    const Feld<QString>& endungen;
    qint16 unterordner;
    bool fortschritt;
    // Gerät und Inode jedes betretenen Ordners: ein Verweis auf einen Ordner,
    // der schon durchsucht wird oder wurde, führt nicht ein zweites Mal hinein.
    std::set<std::pair<dev_t, ino_t>> betreten;
};

bool DateiNehmen(const QString& name, const Feld<QString>& endungen)
{
    if (endungen.leer() || endungen[1].isEmpty())
        return true;
    for (const QString& e : endungen)
        if (name.endsWith(e, Qt::CaseInsensitive))
            return true;
    return false;
}

bool Weiter(Suchlauf& s, const QString& ordner)
{
    return !s.fortschritt || FortschrittZeigen(s.p, 0, ordner);
}

// Ein Eintrag ohne Typ im Verzeichnis (manche Dateisysteme) oder ein Verweis:
// stat folgt dem Verweis; ein Verweis ins Leere zählt als Datei.
bool IstOrdnerEintrag(const QByteArray& ordner, const dirent* e)
{
    if (e->d_type == DT_DIR)
        return true;
    if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK)
        return false;
    struct stat st { };
    return ::stat((ordner + e->d_name).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ordner endet mit "/". false = abgebrochen.
bool Durchsuchen(Suchlauf& s, const QString& ordner)
{
    // Eine Audio-CD hat kein Dateisystem: ihre Titel sind die Dateien des Ordners.
    if (const std::optional<QStringList> titel = AudioCDOrdnerLesen(s.p, ordner)) {
        for (const QString& name : *titel) {
            if (DateiNehmen(name, s.endungen))
                GefundeneDateiMerken(s.p, ordner + name, 0);
            if (!Weiter(s, ordner))
                return false;
        }
        return true;
    }

    const QByteArray pfad = QFile::encodeName(ordner);
    QStringList unterordner;
    // Ein Ordner, der sich nicht öffnen lässt, wird übersprungen; die Suche geht weiter.
    if (DIR* d = ::opendir(pfad.constData())) {
        struct stat st { };
        if (::fstat(::dirfd(d), &st) == 0 && !s.betreten.insert({ st.st_dev, st.st_ino }).second) {
            ::closedir(d);
            return true;
        }
        while (const dirent* e = ::readdir(d)) {
            const char* roh = e->d_name;
            const bool punkt = roh[0] == '.' && (roh[1] == 0 || (roh[1] == '.' && roh[2] == 0));
            if (!punkt) {
                const QString name = QFile::decodeName(roh);
                // Ein Name, der sich nicht verlustfrei als Text schreiben lässt,
                // wäre unter dem gemerkten Pfad nicht wiederzufinden.
                if (QFile::encodeName(name) == QByteArrayView(roh)) {
                    if (IstOrdnerEintrag(pfad, e))
                        unterordner << name;
                    else if (DateiNehmen(name, s.endungen))
                        GefundeneDateiMerken(s.p, ordner + name, 0);
                }
            }
            if (!Weiter(s, ordner)) {
                ::closedir(d);
                return false;
            }
        }
        ::closedir(d);
    }

    if (s.unterordner != 1)
        return true;
    for (const QString& name : std::as_const(unterordner)) {
        if (!Weiter(s, ordner))
            return false;
        if (!Durchsuchen(s, ordner + name + QLatin1Char('/')))
            return false;
    }
    return true;
}

} // namespace

qint16 DateienSuchenAPI(
    Programm& p, QString& ordner, const Feld<QString>& endungen, qint16 unterordner, qint16 fortschritt)
{
    if (!ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    try {
        Suchlauf s { p, endungen, unterordner, fortschritt == -1, {} };
        return Durchsuchen(s, ordner) ? -1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

qint16 GefundeneDateiMerken(Programm& p, const QString& pfad, qint16 modus)
{
    GefundeneDateien& g = p.gefundeneDateien;
    if (modus == 1) {
        g.liste = Feld<QString> { QString() };
        g.anzahl = 0;
        return -1;
    }
    if (g.anzahl >= std::numeric_limits<qint32>::max() - 1000)
        return 0;
    try {
        const qint32 neu = g.anzahl + 1;
        if (neu > g.liste.obergrenze())
            g.liste.dimensionieren(qsizetype(neu) + 1000, true);
        g.liste[neu] = pfad;
        g.anzahl = neu;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return -1;
}

qint16 DateitypPrüfen(
    const Programm& p, const QString& pfad, qint16 nurMpeg, qint16 keinAudio, qint16 keinBild, qint16 nurVerwaltete)
{
    const IndexOptionen& o = p.indexOptionen;
    return DateitypPrüfen(o.DateitypSchlüssel, o.DateitypFlags, pfad, nurMpeg, keinAudio, keinBild, nurVerwaltete);
}
