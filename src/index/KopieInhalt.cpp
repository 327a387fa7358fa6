// Was eine Kopie einer Fassung der Indexdatei hält: ihre Zeilen, in Stücken
// gelesen und auf der Gruppe der Threads zerlegt.
#include "KopieInhalt.h"

#include "common/Arbeitsteilung.h"
#include "index/IndexZeilenLesen.h"
#include "index/Indexdatei.h"
#include "platform/System.h"

#include <QByteArrayView>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Wie viel das Aufräumen der Kopien auf einmal liest: ein Stück, das sich auf
// die Threads verteilen lässt.
constexpr qsizetype stückGröße = qsizetype(8) << 20;
// Länger ist keine Zeile, die ein Speichern dieses Programms schreibt.
constexpr qsizetype längsteZeile = qsizetype(64) << 20;

// Was die Zeilen in bytes halten (ganze Zeilen, jede auf CR LF) und aufnehmen
// annimmt, in der Folge der Zeilen. ladbar, wo gegeben, wird false, wenn das
// Laden eine der Zeilen überginge.
void BlockInhalt(QByteArrayView bytes, const std::function<bool(const Inhalt&)>& aufnehmen,
    std::vector<Inhalt>& gesammelt, bool* ladbar)
{
    QString zeile;
    for (qsizetype anfang = 0; anfang < bytes.size();) {
        qsizetype ende = bytes.indexOf(QByteArrayView("\r\n"), anfang);
        if (ende < 0)
            ende = bytes.size();
        const QByteArrayView z = bytes.sliced(anfang, ende - anfang);
        anfang = ende + 2;
        if (ladbar && *ladbar && !indexzeilen::KörperzeileGanz(z, zeile))
            *ladbar = false;
        Inhalt i;
        if (z.size() >= 5 && qstrnicmp(z.data(), "#TAG:", 5) == 0) {
            ZeileDekodieren(z, zeile);
            TagZeileSchlüsselLesen(zeile, i.a, i.b);
        } else if ((z.size() >= 5 && qstrnicmp(z.data(), "#OPT:", 5) == 0)
            || (z.size() >= 8 && qstrnicmp(z.data(), "#TERMIN:", 8) == 0)) {
            i.zeile = true;
            ZeileDekodieren(z, i.a);
        } else {
            continue;
        }
        if (aufnehmen(i))
            gesammelt.push_back(std::move(i));
    }
}

// Die ganzen Zeilen in bytes, in Blöcke an Zeilengrenzen geteilt und auf der
// Gruppe der Threads gelesen (BlockInhalt); gesammelt bekommt ihren Inhalt
// in der Folge der Zeilen. aufnehmen wird von mehreren Threads zugleich
// gerufen.
void StückInhalt(QByteArrayView bytes, const std::function<bool(const Inhalt&)>& aufnehmen,
    std::vector<Inhalt>& gesammelt, bool* ladbar)
{
    constexpr qsizetype mindestens = qsizetype(256) << 10;
    const qsizetype anzahl = std::clamp<qsizetype>(bytes.size() / mindestens, 1, qsizetype(ArbeitsBreite()) * 2);
    std::vector<qsizetype> grenzen { 0 };
    for (qsizetype k = 1; k < anzahl; ++k) {
        const qsizetype ab = std::max(grenzen.back(), bytes.size() / anzahl * k);
        const qsizetype ende = bytes.indexOf(QByteArrayView("\r\n"), ab);
        if (ende < 0)
            break;
        grenzen.push_back(ende + 2);
    }
    grenzen.push_back(bytes.size());
    std::vector<std::vector<Inhalt>> teile(grenzen.size() - 1);
    // Je Teil ein eigenes Urteil: die Threads schreiben nie dasselbe.
    std::vector<char> teilLadbar(teile.size(), 1);
    BlöckeAusführen(int(teile.size()), [&](int k) {
        const auto i = std::size_t(k);
        bool ganz = true;
        BlockInhalt(bytes.sliced(grenzen[i], grenzen[i + 1] - grenzen[i]), aufnehmen, teile[i], ladbar ? &ganz : nullptr);
        teilLadbar[i] = ganz;
    });
    for (std::vector<Inhalt>& teil : teile)
        std::move(teil.begin(), teil.end(), std::back_inserter(gesammelt));
    if (ladbar && std::find(teilLadbar.begin(), teilLadbar.end(), 0) != teilLadbar.end())
        *ladbar = false;
}

} // namespace

bool InhaltLesen(const QString& pfad, const struct stat& gelistet,
    const std::function<bool(const Inhalt&)>& aufnehmen, std::vector<Inhalt>& gesammelt, bool* ladbar)
{
    if (ladbar)
        *ladbar = true;
    const Fd fd(::open(QFile::encodeName(pfad).constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != gelistet.st_dev
        || st.st_ino != gelistet.st_ino)
        return false;
    try {
        // Ein Stück nicht größer als die Datei (und ein Byte, an dem sich ihr
        // Ende zeigt): eine kleine Kopie belegt keine 8 MB, die erst genullt
        // werden. Ein Puffer für alle Stücke: er wächst nur, und seine Seiten
        // sind nach dem ersten Stück schon da.
        const qsizetype stück = std::clamp<qsizetype>(qsizetype(st.st_size) + 1, 1, stückGröße);
        std::vector<char> puffer;
        qsizetype gefüllt = 0;
        bool kopf = true;
        QString zeile;
        for (;;) {
            if (puffer.size() < std::size_t(gefüllt + stück))
                puffer.resize(std::size_t(gefüllt + stück));
            ssize_t n;
            do
                n = ::read(fd.fd, puffer.data() + gefüllt, std::size_t(stück));
            while (n < 0 && errno == EINTR);
            if (n < 0)
                return false;
            if (n == 0)
                break;
            gefüllt += n;
            const QByteArrayView bytes(puffer.data(), gefüllt);
            qsizetype anfang = 0;
            if (kopf) {
                const qsizetype ende = bytes.indexOf(QByteArrayView("\r\n"));
                if (ende < 0) {
                    if (gefüllt > längsteZeile)
                        return false;
                    continue;
                }
                const QByteArrayView erste = bytes.first(ende);
                // Steht vor dem ersten CR LF ein einzelnes CR oder LF, enden die Zeilen anders.
                if (erste.contains('\r') || erste.contains('\n'))
                    return false;
                ZeileDekodieren(erste, zeile);
                const IndexKopf k = IndexKopfPrüfen(zeile);
                if (k.version != 2 || k.neueresFormat)
                    return false;
                kopf = false;
                anfang = ende + 2;
            }
            // Die ganzen Zeilen dieses Stücks; der Rest wartet auf das nächste.
            const qsizetype letzte = bytes.lastIndexOf(QByteArrayView("\r\n"));
            const qsizetype ganz = letzte < anfang ? anfang : letzte + 2;
            StückInhalt(bytes.sliced(anfang, ganz - anfang), aufnehmen, gesammelt, ladbar);
            std::memmove(puffer.data(), puffer.data() + ganz, std::size_t(gefüllt - ganz));
            gefüllt -= ganz;
            if (gefüllt > längsteZeile)
                return false;
        }
        return !kopf && gefüllt == 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
