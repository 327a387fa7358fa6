#include "Programmpruefung.h"

#include "RuvoSetup.h"

#include <QByteArray>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <optional>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace ruvo {

namespace {

const QString Leer = QStringLiteral("sie ist leer");
const QString Unvollständig
    = QStringLiteral("sie ist unvollständig: ein Teil, den ihr Dateikopf nennt, liegt hinter ihrem Ende");
const QString KopfUnvollständig = QStringLiteral("sie ist unvollständig: sie endet schon in ihrem Dateikopf");
const QString KopfBeschädigt = QStringLiteral("ihr Dateikopf ist beschädigt");

// Liest genau länge Bytes ab stelle; false, wenn die Datei vorher endet oder
// das Lesen scheitert (dann errno, sonst 0).
bool GanzLesen(int fd, void* ziel, size_t länge, quint64 stelle)
{
    errno = 0;
    return StückLesen(fd, ziel, länge, stelle) == ssize_t(länge);
}

QString Lesefehler(int e)
{
    return QStringLiteral("sie ließ sich nicht lesen: ") + FehlerText(e ? e : EIO);
}

// Ein Wert in der Byte-Folge der Datei: getauscht, wenn sie nicht die des
// Rechners ist.
template <class T> T Wert(T v, bool tauschen)
{
    static_assert(std::is_unsigned_v<T>);
    if (!tauschen)
        return v;
    if constexpr (sizeof(T) == 2)
        return T(__builtin_bswap16(v));
    else if constexpr (sizeof(T) == 4)
        return T(__builtin_bswap32(v));
    else
        return T(__builtin_bswap64(v));
}

// Liegen länge Bytes ab stelle ganz in einer Datei von größe Bytes? Ohne
// Überlauf: stelle + länge wird nie gerechnet. Ein leerer Teil nennt kein
// Byte, wo auch immer er stehen soll (Linux lädt ihn nicht aus der Datei).
bool Innerhalb(quint64 stelle, quint64 länge, quint64 größe)
{
    return länge == 0 || (stelle <= größe && länge <= größe - stelle);
}

// Dasselbe für eine Tabelle von anzahl Einträgen zu je eintrag Bytes.
bool TabelleInnerhalb(quint64 stelle, quint64 anzahl, quint64 eintrag, quint64 größe)
{
    return stelle <= größe && anzahl <= (größe - stelle) / eintrag;
}

// Ruft prüfen für jeden Eintrag der Tabelle ab stelle (die ganz in der Datei
// liegt), bis es einen Grund liefert; gelesen in Blöcken, denn eine Tabelle
// kann so groß sein wie die Datei.
template <class Eintrag, class F> QString JederEintrag(int fd, quint64 stelle, quint64 anzahl, F prüfen)
{
    constexpr quint64 block = 1024;
    QByteArray puffer;
    for (quint64 i = 0; i < anzahl; i += block) {
        const quint64 n = std::min(block, anzahl - i);
        puffer.resize(qsizetype(n * sizeof(Eintrag)));
        if (!GanzLesen(fd, puffer.data(), size_t(puffer.size()), stelle + i * sizeof(Eintrag)))
            return Lesefehler(errno);
        for (quint64 j = 0; j < n; ++j) {
            Eintrag e;
            std::memcpy(&e, puffer.constData() + j * sizeof(Eintrag), sizeof e);
            if (QString grund = prüfen(e); !grund.isEmpty())
                return grund;
        }
    }
    return {};
}

// Ein Teil der Datei, wie ein Segment ihn nennt.
struct Teil {
    quint64 stelle = 0;
    quint64 länge = 0;
};

const QString OhneEinsprung = QStringLiteral(
    "sie hat keinen Einsprungpunkt, ist also kein Programm, das sich starten lässt (etwa eine Bibliothek)");

// Der Programmlader (PT_INTERP), wie der Kern ihn annimmt: sein Name mit
// einer Null am Ende, nicht länger als ein Pfad (PATH_MAX), und unter dem
// Namen bis zur ersten Null eine ausführbare Datei dieses Rechners; fehlt
// sie, startet das Programm hier nie. Einen relativen Namen sucht der Kern
// im Ordner dessen, der startet: über ihn lässt sich hier nichts sagen.
QString LaderPrüfen(int fd, const Teil& lader)
{
    constexpr quint64 pfadHöchstens = 4096;
    if (lader.länge < 2 || lader.länge > pfadHöchstens)
        return QStringLiteral("der Name ihres Programmladers ist beschädigt");
    QByteArray name(qsizetype(lader.länge), '\0');
    if (!GanzLesen(fd, name.data(), size_t(name.size()), lader.stelle))
        return Lesefehler(errno);
    if (name.back() != '\0')
        return QStringLiteral("der Name ihres Programmladers ist beschädigt");
    name.truncate(qsizetype(std::strlen(name.constData())));
    if (name.isEmpty())
        return QStringLiteral("der Name ihres Programmladers ist beschädigt");
    if (!name.startsWith('/'))
        return {};
    const QString genannt = QString::fromLocal8Bit(name);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR
            ? QStringLiteral("ihr Programmlader '") + genannt + QStringLiteral("' fehlt auf diesem Rechner")
            : QStringLiteral("ihr Programmlader '") + genannt + QStringLiteral("' lässt sich nicht prüfen: ")
                + FehlerText(errno);
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
        return QStringLiteral("ihr Programmlader '") + genannt
            + QStringLiteral("' ist auf diesem Rechner kein Programm, das sich starten lässt");
    return {};
}

// Was der dynamische Teil (PT_DYNAMIC) über das Starten sagt.
struct Dynamik {
    bool braucht = false; // DT_NEEDED: eine Bibliothek muss geladen werden
    bool pie = false; // DF_1_PIE in DT_FLAGS_1: ein Programm, das sich selbst verschiebt
    QString fehler;
};

// Liest die Einträge des dynamischen Teils bis zu DT_NULL; der Teil liegt
// ganz in der Datei.
template <class DynEintrag, class W> Dynamik DynamikLesen(int fd, const Teil& teil, W w)
{
    using Zahl = std::make_unsigned_t<decltype(DynEintrag::d_tag)>;
    Dynamik d;
    bool ende = false;
    d.fehler = JederEintrag<DynEintrag>(fd, teil.stelle, teil.länge / sizeof(DynEintrag), [&](const DynEintrag& e) {
        const Zahl art = w(Zahl(e.d_tag));
        if (ende || art == DT_NULL) {
            ende = true;
        } else if (art == DT_NEEDED) {
            d.braucht = true;
        } else if (art == Zahl(DT_FLAGS_1) && (w(e.d_un.d_val) & DF_1_PIE)) {
            d.pie = true;
        }
        return QString();
    });
    return d;
}

QString BauartText(const Bauart& b)
{
    return QStringLiteral("%1 Bit, %2, Maschine %3")
        .arg(b.klasse == ELFCLASS64 ? 64 : 32)
        .arg(b.ordnung == ELFDATA2LSB ? QStringLiteral("Little-Endian") : QStringLiteral("Big-Endian"))
        .arg(b.maschine);
}

template <class Kopf, class Segment, class Abschnitt, class DynEintrag>
QString KöpfePrüfen(int fd, quint64 größe, const Bauart& soll, unsigned char ordnung)
{
    Kopf k;
    if (größe < sizeof k)
        return KopfUnvollständig;
    if (!GanzLesen(fd, &k, sizeof k, 0))
        return Lesefehler(errno);
    const bool tauschen = ordnung != (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB);
    const auto w = [tauschen](auto v) { return Wert(v, tauschen); };

    const Bauart ist { k.e_ident[EI_CLASS], ordnung, w(k.e_machine) };
    if (ist != soll)
        return QStringLiteral("sie ist für eine andere Rechnerart gebaut (") + BauartText(ist)
            + QStringLiteral("; erwartet: ") + BauartText(soll) + QLatin1Char(')');
    const auto typ = w(k.e_type);
    if (typ != ET_EXEC && typ != ET_DYN)
        return QStringLiteral("sie ist kein ausführbares Programm (ELF-Typ %1)").arg(typ);
    if (w(k.e_version) != EV_CURRENT)
        return KopfBeschädigt;

    // Ab 0xff00 Abschnitten steht ihre Zahl im ersten Abschnittskopf
    // (sh_size) statt im Dateikopf. Für Segmente gibt es das auch (PN_XNUM),
    // aber ein Programm damit lädt Linux nicht: dann zählt e_phnum, und die
    // Tabelle reicht hinter das Ende.
    const quint64 shoff = w(k.e_shoff);
    quint64 shnum = w(k.e_shnum);
    const quint64 phnum = w(k.e_phnum);
    if (shoff != 0) {
        Abschnitt erster;
        if (w(k.e_shentsize) != sizeof erster)
            return KopfBeschädigt;
        if (!Innerhalb(shoff, sizeof erster, größe))
            return Unvollständig;
        if (!GanzLesen(fd, &erster, sizeof erster, shoff))
            return Lesefehler(errno);
        if (shnum == 0)
            shnum = w(erster.sh_size);
        if (!TabelleInnerhalb(shoff, shnum, sizeof erster, größe))
            return Unvollständig;
    } else {
        // Ohne Abschnittstabelle gibt es keine Abschnitte, was e_shnum auch sagt.
        shnum = 0;
    }

    const quint64 phoff = w(k.e_phoff);
    if (phoff == 0 || phnum == 0)
        return QStringLiteral("sie enthält keinen ladbaren Teil");
    if (w(k.e_phentsize) != sizeof(Segment))
        return KopfBeschädigt;
    if (!TabelleInnerhalb(phoff, phnum, sizeof(Segment), größe))
        return Unvollständig;
    bool geladen = false;
    const quint64 einsprung = w(k.e_entry);
    bool einsprungAusführbar = false;
    // Wie der Kern und der Programmlader zählt je nur das erste.
    std::optional<Teil> lader;
    std::optional<Teil> dynamisch;
    QString grund = JederEintrag<Segment>(fd, phoff, phnum, [&](const Segment& s) {
        const auto art = w(s.p_type);
        const Teil teil { w(s.p_offset), w(s.p_filesz) };
        if (art == PT_LOAD) {
            geladen = true;
            // Nur Bytes aus der Datei sind Befehle; dahinter füllt der Kern Nullen.
            const quint64 anfang = w(s.p_vaddr);
            if ((w(s.p_flags) & PF_X) && einsprung >= anfang && einsprung - anfang < teil.länge)
                einsprungAusführbar = true;
        } else if (art == PT_INTERP && !lader) {
            lader = teil;
        } else if (art == PT_DYNAMIC && !dynamisch) {
            dynamisch = teil;
        }
        return Innerhalb(teil.stelle, teil.länge, größe) ? QString() : Unvollständig;
    });
    if (grund.isEmpty() && !geladen)
        grund = QStringLiteral("sie enthält keinen ladbaren Teil");
    if (!grund.isEmpty())
        return grund;

    // Abschnitte ohne Inhalt in der Datei (NOBITS, etwa .bss) und der leere
    // Eintrag (NULL) belegen keine Bytes.
    grund = JederEintrag<Abschnitt>(fd, shoff, shnum, [&](const Abschnitt& a) {
        const auto art = w(a.sh_type);
        if (art == SHT_NULL || art == SHT_NOBITS)
            return QString();
        return Innerhalb(w(a.sh_offset), w(a.sh_size), größe) ? QString() : Unvollständig;
    });
    if (!grund.isEmpty())
        return grund;

    // Ob das System sie als Programm starten kann, nicht nur laden: eine
    // Bibliothek hat dieselben Köpfe, aber keinen Anfang, an dem ein Programm
    // beginnt, oder keinen, der ohne Programmlader liefe.
    if (einsprung == 0)
        return OhneEinsprung;
    if (!einsprungAusführbar)
        return QStringLiteral("ihr Einsprungpunkt liegt in keinem ladbaren, ausführbaren Teil der Datei");
    if (lader)
        return LaderPrüfen(fd, *lader);
    // Ohne Programmlader springt der Kern gleich in die Datei: sie darf keine
    // Bibliothek brauchen, und an beliebiger Stelle geladen (ET_DYN) muss sie
    // sich selbst an ihren Platz rücken, was der Binder mit DF_1_PIE vermerkt.
    // Eine Bibliothek, auch eine mit Einsprungpunkt, trägt das nicht.
    Dynamik d;
    if (dynamisch)
        d = DynamikLesen<DynEintrag>(fd, *dynamisch, w);
    if (!d.fehler.isEmpty())
        return d.fehler;
    if (typ == ET_DYN && !d.pie)
        return QStringLiteral("sie ist eine Bibliothek, kein Programm, das sich starten lässt: sie nennt keinen "
                              "Programmlader und ist nicht als eigenständiges Programm gebunden");
    if (d.braucht)
        return QStringLiteral("sie braucht Bibliotheken, nennt aber keinen Programmlader, der sie lädt");
    return {};
}

} // namespace

std::optional<Bauart> BauartLesen(int fd)
{
    // Kennteil, e_type und e_machine stehen in beiden Klassen an denselben Stellen.
    static_assert(offsetof(Elf32_Ehdr, e_machine) == offsetof(Elf64_Ehdr, e_machine));
    unsigned char kopf[offsetof(Elf64_Ehdr, e_machine) + sizeof(Elf64_Half)];
    if (!GanzLesen(fd, kopf, sizeof kopf, 0) || std::memcmp(kopf, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    const unsigned char klasse = kopf[EI_CLASS];
    const unsigned char ordnung = kopf[EI_DATA];
    if ((klasse != ELFCLASS32 && klasse != ELFCLASS64) || (ordnung != ELFDATA2LSB && ordnung != ELFDATA2MSB)
        || kopf[EI_VERSION] != EV_CURRENT)
        return std::nullopt;
    const unsigned char* m = kopf + offsetof(Elf64_Ehdr, e_machine);
    const quint16 maschine = ordnung == ELFDATA2LSB ? quint16(m[0] | m[1] << 8) : quint16(m[0] << 8 | m[1]);
    return Bauart { klasse, ordnung, maschine };
}

QString ProgrammPrüfen(int fd, const Bauart& soll)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        return Lesefehler(errno);
    const quint64 größe = quint64(st.st_size);
    if (größe == 0)
        return Leer;
    unsigned char kennung[EI_NIDENT] {};
    const bool ganz = GanzLesen(fd, kennung, std::min<quint64>(sizeof kennung, größe), 0);
    if (!ganz)
        return Lesefehler(errno);
    if (größe >= 2 && kennung[0] == '#' && kennung[1] == '!')
        return QStringLiteral("sie ist ein Skript, kein übersetztes Programm");
    if (größe < SELFMAG || std::memcmp(kennung, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("sie ist keine Programmdatei im ELF-Format");
    if (größe < EI_NIDENT)
        return KopfUnvollständig;
    const unsigned char ordnung = kennung[EI_DATA];
    if ((ordnung != ELFDATA2LSB && ordnung != ELFDATA2MSB) || kennung[EI_VERSION] != EV_CURRENT)
        return KopfBeschädigt;
    switch (kennung[EI_CLASS]) {
    case ELFCLASS32:
        return KöpfePrüfen<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr, Elf32_Dyn>(fd, größe, soll, ordnung);
    case ELFCLASS64:
        return KöpfePrüfen<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr, Elf64_Dyn>(fd, größe, soll, ordnung);
    default:
        return KopfBeschädigt;
    }
}

} // namespace ruvo
