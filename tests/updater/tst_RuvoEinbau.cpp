// Was RuvoSetup einbaut: nur ein ganzes Programm für diesen Rechner, nie die
// Datei des Benutzers selbst, sondern eine eigene Kopie mit Besitzer, Gruppe,
// Zugriffsliste und Rechten des alten Programms; wo sich die nicht übertragen
// lassen, bleibt das alte. Was ein abgebrochener Lauf zurückließ, räumt der
// nächste weg, und nur das.
#include "RuvoAufbau.h"
#include "updater/Einbau.h"

#include "support/Dateihilfen.h"
#include "support/OhneRoot.h"
#include "support/Programmlauf.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>

namespace {

constexpr char aclZugriff[] = "system.posix_acl_access";
constexpr char aclVorgabe[] = "system.posix_acl_default";

// Eine Zugriffsliste, wie das System sie als Attribut speichert: Version 2,
// dann je Eintrag Art, Rechte und Kennung (alles Little-Endian).
struct AclEintrag {
    quint16 art;
    quint16 rechte;
    quint32 kennung;
};
QByteArray Acl(std::initializer_list<AclEintrag> einträge)
{
    QByteArray b;
    const auto anhängen = [&b](quint32 wert, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char(wert >> (8 * i)));
    };
    anhängen(2, 4);
    for (const AclEintrag& e : einträge) {
        anhängen(e.art, 2);
        anhängen(e.rechte, 2);
        anhängen(e.kennung, 4);
    }
    return b;
}
constexpr quint32 ohneKennung = 0xFFFFFFFF;
// Ein Benutzer 4242 darf alles; die Art der Einträge: 1 Besitzer, 2 Benutzer,
// 4 Gruppe, 0x10 Maske, 0x20 andere.
QByteArray AclMitBenutzer(quint16 maske)
{
    return Acl({ { 0x01, 7, ohneKennung }, { 0x02, 7, 4242 }, { 0x04, 5, ohneKennung }, { 0x10, maske, ohneKennung },
        { 0x20, 5, ohneKennung } });
}

// Das Attribut name an pfad, oder leer, wenn es fehlt.
QByteArray Attribut(const QString& pfad, const char* name)
{
    QByteArray wert(4096, '\0');
    const ssize_t n = ::lgetxattr(QFile::encodeName(pfad).constData(), name, wert.data(), size_t(wert.size()));
    return n < 0 ? QByteArray() : wert.left(n);
}

// Die Namen eines Ordners, nachdem ein Lauf sein Protokoll anlegte.
QStringList MitProtokoll(QStringList namen)
{
    namen << QStringLiteral("log.txt");
    namen.sort();
    return namen;
}

// Die Bytes des echten Programms, mit geänderten Köpfen.
template <class F> QByteArray Geändert(F ändern)
{
    QByteArray b = EchtesProgramm();
    Elf64_Ehdr k;
    std::memcpy(&k, b.constData(), sizeof k);
    ändern(b, k);
    std::memcpy(b.data(), &k, sizeof k);
    return b;
}
Elf64_Phdr* Segment(QByteArray& b, const Elf64_Ehdr& k, int i)
{
    return reinterpret_cast<Elf64_Phdr*>(b.data() + k.e_phoff + quint64(i) * sizeof(Elf64_Phdr));
}
Elf64_Shdr* Abschnitt(QByteArray& b, const Elf64_Ehdr& k, int i)
{
    return reinterpret_cast<Elf64_Shdr*>(b.data() + k.e_shoff + quint64(i) * sizeof(Elf64_Shdr));
}
// Der erste Abschnitt mit Inhalt in der Datei.
Elf64_Shdr* AbschnittMitInhalt(QByteArray& b, const Elf64_Ehdr& k)
{
    for (int i = 1; i < k.e_shnum; ++i)
        if (Abschnitt(b, k, i)->sh_type != SHT_NOBITS && Abschnitt(b, k, i)->sh_size > 0)
            return Abschnitt(b, k, i);
    return nullptr;
}

// Das erste Segment der Art art, oder keins.
Elf64_Phdr* SegmentDerArt(QByteArray& b, const Elf64_Ehdr& k, quint32 art)
{
    for (int i = 0; i < k.e_phnum; ++i)
        if (Segment(b, k, i)->p_type == art)
            return Segment(b, k, i);
    return nullptr;
}
// Das erste ladbare Segment, das ausführbar ist oder nicht.
Elf64_Phdr* LadbaresSegment(QByteArray& b, const Elf64_Ehdr& k, bool ausführbar)
{
    for (int i = 0; i < k.e_phnum; ++i)
        if (Segment(b, k, i)->p_type == PT_LOAD && bool(Segment(b, k, i)->p_flags & PF_X) == ausführbar)
            return Segment(b, k, i);
    return nullptr;
}
// Nimmt dem Programm den Programmlader; pie: ob es als eigenständiges
// Programm gebunden bleibt (DF_1_PIE in DT_FLAGS_1).
void OhneLader(QByteArray& b, const Elf64_Ehdr& k, bool pie)
{
    SegmentDerArt(b, k, PT_INTERP)->p_type = PT_NULL;
    const Elf64_Phdr* dyn = SegmentDerArt(b, k, PT_DYNAMIC);
    for (auto* d = reinterpret_cast<Elf64_Dyn*>(b.data() + dyn->p_offset); d->d_tag != DT_NULL; ++d)
        if (d->d_tag == DT_FLAGS_1 && !pie)
            d->d_un.d_val &= ~quint64(DF_1_PIE);
}

// Eine Bibliothek des Systems aus dem Ordner, aus dem dieser Test libm lädt.
QByteArray SystemBibliothek(const QString& name)
{
    QFile karte(QStringLiteral("/proc/self/maps"));
    if (!karte.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& zeile : karte.readAll().split('\n')) {
        const qsizetype stelle = zeile.indexOf('/');
        if (stelle < 0 || !zeile.endsWith("/libm.so.6"))
            continue;
        QFile f(QFileInfo(QFile::decodeName(zeile.mid(stelle))).path() + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return {};
}

// Ein kleines Programm, das der Übersetzer des Baus mit schalter baut (etwa
// statisch), oder leer, wenn er es hier nicht kann.
QByteArray Übersetzt(const QStringList& schalter)
{
    QTemporaryDir ordner;
    const QString quelle = ordner.filePath(QStringLiteral("p.c"));
    const QString programm = ordner.filePath(QStringLiteral("p"));
    DateiSchreiben(quelle, "int main(void) { return 0; }\n");
    if (!Ausführen(QStringLiteral(TABULON_UEBERSETZER),
            QStringList { QStringLiteral("-x"), QStringLiteral("c") } + schalter
                + QStringList { QStringLiteral("-o"), programm, quelle })
             .isEmpty())
        return {};
    QFile f(programm);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ein anderer Benutzer (als root "nobody", sonst der Benutzer des Tests),
// der die neue Datei vor dem Einbau zum Schreiben öffnet und erst danach
// durch seinen Deskriptor schreibt.
class Schreiber {
public:
    explicit Schreiber(const QString& pfad)
    {
        int bereit[2], los[2];
        if (::pipe(bereit) != 0 || ::pipe(los) != 0)
            return;
        std::fflush(stdout);
        kind_ = ::fork();
        if (kind_ == 0) {
            ::close(bereit[0]);
            ::close(los[1]);
            if (::geteuid() == 0
                && (::setgroups(0, nullptr) != 0 || ::setresgid(Niemand, Niemand, Niemand) != 0
                    || ::setresuid(Niemand, Niemand, Niemand) != 0))
                ::_exit(2);
            const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CLOEXEC);
            const char meldung = fd >= 0 ? 'b' : 'f';
            char weiter = 0;
            if (::write(bereit[1], &meldung, 1) != 1 || fd < 0 || ::read(los[0], &weiter, 1) != 1)
                ::_exit(3);
            ::_exit(::pwrite(fd, "KAPUTT", 6, 0) == 6 ? 0 : 4);
        }
        ::close(bereit[1]);
        ::close(los[0]);
        los_ = los[1];
        char meldung = 0;
        offen_ = kind_ > 0 && ::read(bereit[0], &meldung, 1) == 1 && meldung == 'b';
        ::close(bereit[0]);
    }
    ~Schreiber()
    {
        if (los_ >= 0)
            ::close(los_);
        if (kind_ > 0)
            ::waitpid(kind_, nullptr, 0);
    }
    bool offen() const { return offen_; }
    // Schreibt durch den Deskriptor; ob das gelang.
    bool schreiben()
    {
        const bool gesendet = ::write(los_, "x", 1) == 1;
        ::close(los_);
        los_ = -1;
        int status = 0;
        const bool fertig = ::waitpid(kind_, &status, 0) == kind_;
        kind_ = -1;
        return gesendet && fertig && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t kind_ = -1;
    int los_ = -1;
    bool offen_ = false;
};

} // namespace

class tst_RuvoEinbau : public QObject {
    Q_OBJECT

private slots:
    // Was kein ganzes Programm für diesen Rechner ist, wird nicht eingebaut:
    // das alte Programm bleibt und startet, die neue Datei bleibt, keine
    // Zwischendatei bleibt, und Warnung und Protokoll nennen den Grund.
    void nurGanzeProgramme_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("grund");
        const QByteArray programm = EchtesProgramm();
        QVERIFY(programm.size() > 4096);
        QByteArray zufall(256 * 1024, Qt::Uninitialized);
        QRandomGenerator(104).fillRange(reinterpret_cast<quint32*>(zufall.data()), zufall.size() / 4);
        const QString unvollständig
            = QStringLiteral("sie ist unvollständig: ein Teil, den ihr Dateikopf nennt, liegt hinter ihrem Ende");
        const QString andereArt = QStringLiteral("sie ist für eine andere Rechnerart gebaut (");
        QTest::newRow("Zufallsbytes") << zufall << "sie ist keine Programmdatei im ELF-Format";
        QTest::newRow("abgebrochener Download") << programm.left(programm.size() / 2) << unvollständig;
        QTest::newRow("nur der Anfang des Dateikopfs")
            << programm.left(40) << "sie ist unvollständig: sie endet schon in ihrem Dateikopf";
        QTest::newRow("leere Datei") << QByteArray() << "sie ist leer";
        QTest::newRow("Skript") << QByteArray("#!/bin/sh\necho neu\n")
                                << "sie ist ein Skript, kein übersetztes Programm";
        // Die Bauart des echten Programms, wie die Meldung sie nennt, und eine andere Maschine.
        const Elf64_Half hier = reinterpret_cast<const Elf64_Ehdr*>(programm.constData())->e_machine;
        const Elf64_Half andere = hier == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
        const QString erwartet = QStringLiteral("; erwartet: 64 Bit, Little-Endian, Maschine %1)").arg(hier);
        QTest::newRow("andere Maschine") << Geändert([andere](QByteArray&, Elf64_Ehdr& k) {
            k.e_machine = andere;
        }) << andereArt + QStringLiteral("64 Bit, Little-Endian, Maschine %1").arg(andere) + erwartet;
        QTest::newRow("32 Bit") << Geändert([](QByteArray&, Elf64_Ehdr& k) {
            k.e_ident[EI_CLASS] = ELFCLASS32;
        }) << andereArt + QStringLiteral("32 Bit, Little-Endian, Maschine %1").arg(hier) + erwartet;
        // Dieselben zwei Bytes, als Big-Endian gelesen.
        const quint16 vertauscht = quint16(hier << 8 | hier >> 8);
        QTest::newRow("Big-Endian") << Geändert([](QByteArray&, Elf64_Ehdr& k) {
            k.e_ident[EI_DATA] = ELFDATA2MSB;
        }) << andereArt + QStringLiteral("64 Bit, Big-Endian, Maschine %1").arg(vertauscht) + erwartet;
        QTest::newRow("Objektdatei") << Geändert([](QByteArray&, Elf64_Ehdr& k) { k.e_type = ET_REL; })
                                     << "sie ist kein ausführbares Programm (ELF-Typ 1)";
        QTest::newRow("Programmkopf-Tabelle hinter dem Ende")
            << Geändert([](QByteArray& b, Elf64_Ehdr& k) { k.e_phoff = quint64(b.size()) - 8; }) << unvollständig;
        QTest::newRow("Abschnittskopf-Tabelle läuft über")
            << Geändert([](QByteArray&, Elf64_Ehdr& k) { k.e_shoff = ~quint64(0) - 63; }) << unvollständig;
        QTest::newRow("Segment hinter dem Ende") << Geändert([](QByteArray& b, Elf64_Ehdr& k) {
            for (int i = 0; i < k.e_phnum; ++i)
                if (Segment(b, k, i)->p_type == PT_LOAD)
                    Segment(b, k, i)->p_filesz = quint64(b.size()) - Segment(b, k, i)->p_offset + 1;
        }) << unvollständig;
        QTest::newRow("Segment mit übergelaufenem Ende") << Geändert([](QByteArray& b, Elf64_Ehdr& k) {
            Segment(b, k, k.e_phnum - 1)->p_offset = 16;
            Segment(b, k, k.e_phnum - 1)->p_filesz = ~quint64(0) - 8;
        }) << unvollständig;
        QTest::newRow("ohne ladbares Segment") << Geändert([](QByteArray& b, Elf64_Ehdr& k) {
            for (int i = 0; i < k.e_phnum; ++i)
                if (Segment(b, k, i)->p_type == PT_LOAD)
                    Segment(b, k, i)->p_type = PT_NULL;
        }) << "sie enthält keinen ladbaren Teil";
        // Eine gemeinsame Bibliothek hat dieselben Köpfe wie ein Programm, aber
        // das System startet sie nicht.
        const QString ohneEinsprung = QStringLiteral(
            "sie hat keinen Einsprungpunkt, ist also kein Programm, das sich starten lässt (etwa eine Bibliothek)");
        const QString nichtAusführbar
            = QStringLiteral("ihr Einsprungpunkt liegt in keinem ladbaren, ausführbaren Teil der Datei");
        for (const QString& name : { QStringLiteral("libm.so.6"), QStringLiteral("libz.so.1") }) {
            const QByteArray bibliothek = SystemBibliothek(name);
            QVERIFY2(bibliothek.size() > 4096, qPrintable(name));
            QTest::newRow(qPrintable(QStringLiteral("Bibliothek des Systems ") + name)) << bibliothek << ohneEinsprung;
        }
        QTest::newRow("Einsprungpunkt 0") << Geändert([](QByteArray&, Elf64_Ehdr& k) { k.e_entry = 0; })
                                          << ohneEinsprung;
        QTest::newRow("Einsprungpunkt in einem nicht ausführbaren Teil") << Geändert([](QByteArray& b, Elf64_Ehdr& k) {
            k.e_entry = LadbaresSegment(b, k, false)->p_vaddr + 0x40;
        }) << nichtAusführbar;
        // Dahinter liegt noch geladener Speicher, aber kein Byte der Datei.
        QTest::newRow("Einsprungpunkt gleich hinter den Bytes des ausführbaren Teils")
            << Geändert([](QByteArray& b, Elf64_Ehdr& k) {
                   Elf64_Phdr* s = LadbaresSegment(b, k, true);
                   s->p_memsz = s->p_filesz + 0x100;
                   k.e_entry = s->p_vaddr + s->p_filesz;
               })
            << nichtAusführbar;
        QTest::newRow("Bibliothek mit Einsprungpunkt")
            << Geändert([](QByteArray& b, Elf64_Ehdr& k) { OhneLader(b, k, false); })
            << "sie ist eine Bibliothek, kein Programm, das sich starten lässt: sie nennt keinen Programmlader und "
               "ist nicht als eigenständiges Programm gebunden";
        QTest::newRow("ohne Programmlader, braucht aber Bibliotheken")
            << Geändert([](QByteArray& b, Elf64_Ehdr& k) { OhneLader(b, k, true); })
            << "sie braucht Bibliotheken, nennt aber keinen Programmlader, der sie lädt";
        QTest::newRow("Name des Programmladers ohne Null am Ende") << Geändert([](QByteArray& b, Elf64_Ehdr& k) {
            const Elf64_Phdr* lader = SegmentDerArt(b, k, PT_INTERP);
            b[qsizetype(lader->p_offset + lader->p_filesz - 1)] = 'x';
        }) << "der Name ihres Programmladers ist beschädigt";
        // Ein Programmlader, den dieser Rechner nicht hat (das Programm eines
        // anderen Systems), oder einer, der kein Programm ist: das Programm
        // startete hier nie.
        const auto mitLader = [](const QByteArray& lader) {
            return Geändert([lader](QByteArray& b, Elf64_Ehdr& k) {
                const Elf64_Phdr* s = SegmentDerArt(b, k, PT_INTERP);
                QVERIFY(quint64(lader.size()) < s->p_filesz);
                std::memcpy(b.data() + s->p_offset, lader.constData(), size_t(lader.size()) + 1);
            });
        };
        QTest::newRow("Programmlader fehlt") << mitLader("/lib/ld-fehlt.so.1")
                                             << "ihr Programmlader '/lib/ld-fehlt.so.1' fehlt auf diesem Rechner";
        QTest::newRow("Programmlader ist eine Textdatei")
            << mitLader("/etc/passwd")
            << "ihr Programmlader '/etc/passwd' ist auf diesem Rechner kein Programm, das sich starten lässt";
        QTest::newRow("Programmlader ist ein Ordner")
            << mitLader("/etc") << "ihr Programmlader '/etc' ist auf diesem Rechner kein Programm, das sich starten lässt";
        QTest::newRow("Abschnitt hinter dem Ende")
            << Geändert([](QByteArray& b, Elf64_Ehdr& k) { AbschnittMitInhalt(b, k)->sh_offset = quint64(b.size()); })
            << unvollständig;
        // Ab 0xff00 Abschnitten zählt sie der erste Abschnittskopf.
        QTest::newRow("Abschnitt hinter dem Ende, gezählt im ersten Abschnittskopf") << Geändert(
            [](QByteArray& b, Elf64_Ehdr& k) {
                Abschnitt(b, k, 0)->sh_size = k.e_shnum;
                Abschnitt(b, k, k.e_shnum - 1)->sh_type = SHT_PROGBITS;
                Abschnitt(b, k, k.e_shnum - 1)->sh_offset = quint64(b.size()) - 1;
                Abschnitt(b, k, k.e_shnum - 1)->sh_size = 2;
                k.e_shnum = 0;
            }) << unvollständig;
    }
    void nurGanzeProgramme()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, grund);
        Aufbau a;
        a.protokollieren();
        a.schreiben(QStringLiteral("tabulon"), EchtesProgramm(), Ausführbar);
        a.schreiben(QStringLiteral("tabulon-neu"), inhalt, Ausführbar);
        const QStringList vorher = OrdnerBaum(a.ordner.path());
        const QString quelle = a.pfad(QStringLiteral("tabulon-neu"));
        a.lauf.befehlszeile = quelle;
        QCOMPARE(ruvo::Ausführen(a.lauf), 1);
        QCOMPARE(OrdnerBaum(a.ordner.path()), MitProtokoll(vorher));
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), EchtesProgramm());
        QCOMPARE(Starten(a.pfad(QStringLiteral("tabulon"))), 0);
        QCOMPARE(a.lesen(QStringLiteral("tabulon-neu")), inhalt);
        QCOMPARE(a.warnungen,
            QStringList { "Die Datei '" + quelle + "' ist kein vollständiges Programm für diesen Rechner: " + grund
                + ".\n\nDas installierte Programm bleibt unverändert." });
        QCOMPARE(a.fehler.size(), 1);
        QVERIFY2(a.log().endsWith("Main: Fehler/Abbruch - Zu installierende Datei ist kein vollständiges Programm ("
                     + grund + ")\r\n"),
            qPrintable(a.log()));
    }

    // Was ein ganzes Programm ist, auch mit ungewöhnlichen Köpfen, wird
    // eingebaut und startet.
    void ganzeProgramme_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::newRow("unverändert") << EchtesProgramm();
        // Ein Abschnitt ohne Bytes in der Datei (.bss) darf größer sein als sie.
        QTest::newRow("großer Abschnitt ohne Inhalt") << Geändert([](QByteArray& b, Elf64_Ehdr& k) {
            Abschnitt(b, k, k.e_shnum - 1)->sh_type = SHT_NOBITS;
            Abschnitt(b, k, k.e_shnum - 1)->sh_size = quint64(b.size()) * 2;
        });
        // Ein leeres Segment nennt kein Byte der Datei, wo auch immer es stehen soll.
        QTest::newRow("leeres Segment hinter dem Ende") << Geändert([](QByteArray& b, Elf64_Ehdr& k) {
            for (int i = 0; i < k.e_phnum; ++i)
                if (Segment(b, k, i)->p_type == PT_GNU_STACK)
                    Segment(b, k, i)->p_offset = quint64(b.size()) + 4096;
        });
        QTest::newRow("Abschnittszahl im ersten Abschnittskopf") << Geändert([](QByteArray& b, Elf64_Ehdr& k) {
            Abschnitt(b, k, 0)->sh_size = k.e_shnum;
            k.e_shnum = 0;
        });
        QTest::newRow("ohne Abschnittskopf-Tabelle") << Geändert([](QByteArray&, Elf64_Ehdr& k) {
            k.e_shoff = 0;
            k.e_shnum = 0;
            k.e_shstrndx = 0;
        });
        // Ohne Programmlader: ein statisches Programm an fester Stelle, und
        // eines, das sich selbst an seinen Platz rückt (ET_DYN, DF_1_PIE).
        QTest::newRow("statisch gebunden") << Übersetzt({ QStringLiteral("-static"), QStringLiteral("-no-pie") });
        QTest::newRow("statisch gebunden, an beliebiger Stelle ladbar")
            << Übersetzt({ QStringLiteral("-static-pie") });
    }
    void ganzeProgramme()
    {
        QFETCH(QByteArray, inhalt);
        if (inhalt.isEmpty())
            QSKIP("Der Übersetzer des Baus kann hier kein solches Programm binden.");
        Aufbau a;
        a.schreiben(QStringLiteral("tabulon"), EchtesProgramm(), Ausführbar);
        a.schreiben(QStringLiteral("neu"), inhalt);
        a.lauf.befehlszeile = a.pfad(QStringLiteral("neu"));
        QCOMPARE(ruvo::Ausführen(a.lauf), 0);
        QVERIFY2(a.warnungen.isEmpty(), qPrintable(a.warnungen.join(u'\n')));
        QCOMPARE(OrdnerBaum(a.ordner.path()), QStringList { "tabulon" });
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), inhalt);
        QCOMPARE(Starten(a.pfad(QStringLiteral("tabulon"))), 0);
    }

    // Die neue Datei gehört einem anderen Benutzer, der sie vor dem Einbau
    // zum Schreiben geöffnet hat: das eingebaute Programm hat Besitzer,
    // Gruppe, Rechte und Zugriffsliste des alten, und was er danach durch
    // seinen Deskriptor schreibt, trifft es nicht.
    void besitzUndRechteBleiben_data()
    {
        QTest::addColumn<int>("rechte");
        QTest::addColumn<QByteArray>("acl"); // am alten Programm
        QTest::addColumn<QByteArray>("vorgabe"); // am Ordner
        QTest::newRow("fremde, offene neue Datei") << 0750 << QByteArray() << QByteArray();
        QTest::newRow("Set-UID") << 04755 << QByteArray() << QByteArray();
        QTest::newRow("Zugriffsliste des Programms") << 0750 << AclMitBenutzer(5) << QByteArray();
        // Die neue Kopie erbte sonst den Eintrag des Ordners, und die Rechte
        // 0775 gäben dem Benutzer 4242 das Schreibrecht.
        QTest::newRow("Vorgabe des Ordners, Programm ohne Liste") << 0775 << QByteArray() << AclMitBenutzer(7);
    }
    void besitzUndRechteBleiben()
    {
        QFETCH(int, rechte);
        QFETCH(QByteArray, acl);
        QFETCH(QByteArray, vorgabe);
        const bool root = ::geteuid() == 0;
        // Als root eine Gruppe, der der Test nicht angehört; sonst die eigene.
        const gid_t gruppe = root ? 4321 : ::getegid();
        Aufbau a;
        a.protokollieren();
        QVERIFY(::chmod(QFile::encodeName(a.ordner.path()).constData(), 0755) == 0);
        const QString programm = a.pfad(QStringLiteral("tabulon"));
        const QByteArray p = QFile::encodeName(programm);
        a.schreiben(QStringLiteral("tabulon"), EchtesProgramm());
        QVERIFY(::chown(p.constData(), ::geteuid(), gruppe) == 0);
        if (!acl.isEmpty() && ::setxattr(p.constData(), aclZugriff, acl.constData(), size_t(acl.size()), 0) != 0)
            QSKIP("Das Dateisystem der temporären Ordner kennt keine Zugriffslisten.");
        QVERIFY(::chmod(p.constData(), mode_t(rechte)) == 0);
        const QString neu = a.pfad(QStringLiteral("tabulon-neu"));
        a.schreiben(QStringLiteral("tabulon-neu"), EchtesProgramm());
        QVERIFY(::chmod(QFile::encodeName(neu).constData(), 0644) == 0);
        if (root)
            QVERIFY(::chown(QFile::encodeName(neu).constData(), Niemand, Niemand) == 0);
        if (!vorgabe.isEmpty()
            && ::setxattr(QFile::encodeName(a.ordner.path()).constData(), aclVorgabe, vorgabe.constData(),
                   size_t(vorgabe.size()), 0)
                != 0)
            QSKIP("Das Dateisystem der temporären Ordner kennt keine Zugriffslisten.");
        const QByteArray aclVorher = Attribut(programm, aclZugriff);
        QCOMPARE(aclVorher.isEmpty(), acl.isEmpty());

        Schreiber schreiber(neu);
        QVERIFY(schreiber.offen());
        a.lauf.befehlszeile = neu;
        QCOMPARE(ruvo::Ausführen(a.lauf), 0);
        QVERIFY(schreiber.schreiben());

        struct stat st { };
        QVERIFY(::lstat(p.constData(), &st) == 0);
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(st.st_gid, gruppe);
        QCOMPARE(int(st.st_mode & 07777), rechte);
        QCOMPARE(Attribut(programm, aclZugriff), aclVorher);
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), EchtesProgramm());
        QCOMPARE(Starten(programm), 0);
        QCOMPARE(OrdnerBaum(a.ordner.path()), (QStringList { "log.me", "log.txt", "tabulon" }));
        QVERIFY(a.warnungen.isEmpty());
        QVERIFY(a.log().endsWith(QStringLiteral("Main: Update erfolgreich\r\n")));
    }

    // Ein Benutzer ohne Rechte von root darf in den Ordner schreiben, aber
    // Besitz und Gruppe des Programms nicht übertragen, die neue Datei oder
    // das Programm nicht lesen: abgelehnt, mit dem Grund; jede Datei bleibt,
    // wie sie war, und keine Zwischendatei bleibt.
    void ohneRootAbgelehnt_data()
    {
        QTest::addColumn<uint>("programmBesitzer");
        QTest::addColumn<int>("programmRechte");
        QTest::addColumn<uint>("neuBesitzer");
        QTest::addColumn<int>("neuRechte");
        QTest::addColumn<QString>("warnung"); // ORDNER für den Ordner
        QTest::addColumn<QString>("zeile");
        QTest::newRow("Programm gehört root")
            << 0u << 0755 << uint(Niemand) << 0644
            << "Besitzer und Gruppe der installierten Programmdatei 'ORDNER/tabulon' (Benutzer 'root', Gruppe "
               "'root') lassen sich nicht auf die neue Programmdatei übertragen: Zugriff verweigert (Fehler 70).\n"
               "Sonst gehörte das Programm danach einem anderen als bisher. Starten Sie die Aktualisierung als "
               "Administrator (root)."
            << "Besitzer, Gruppe oder Rechte der Programmdatei lassen sich nicht übertragen";
        QTest::newRow("neue Datei nicht lesbar")
            << uint(Niemand) << 0755 << 0u << 0600
            << "Die neue Datei 'ORDNER/tabulon-neu' lässt sich nicht lesen: Zugriff verweigert (Fehler 70)."
            << "Zu installierende Datei lässt sich nicht lesen";
        QTest::newRow("Programm nur ausführbar")
            << 0u << 0711 << uint(Niemand) << 0644
            << "Die installierte Programmdatei 'ORDNER/tabulon' lässt sich nicht lesen: Zugriff verweigert (Fehler 70)."
            << "Programmdatei lässt sich nicht ersetzen";
    }
    void ohneRootAbgelehnt()
    {
        QFETCH(uint, programmBesitzer);
        QFETCH(int, programmRechte);
        QFETCH(uint, neuBesitzer);
        QFETCH(int, neuRechte);
        QFETCH(QString, warnung);
        QFETCH(QString, zeile);
        if (::geteuid() != 0)
            QSKIP("Dateien eines anderen Benutzers legt nur root an; CI läuft als root.");
        Aufbau a;
        a.protokollieren();
        QVERIFY(::chmod(QFile::encodeName(a.ordner.path()).constData(), 0777) == 0);
        const QString programm = a.pfad(QStringLiteral("tabulon"));
        const QString neu = a.pfad(QStringLiteral("tabulon-neu"));
        a.schreiben(QStringLiteral("tabulon"), EchtesProgramm());
        a.schreiben(QStringLiteral("tabulon-neu"), EchtesProgramm());
        for (const auto& [pfad, besitzer, rechte] :
            { std::tuple(programm, programmBesitzer, programmRechte), std::tuple(neu, neuBesitzer, neuRechte) }) {
            const QByteArray n = QFile::encodeName(pfad);
            QVERIFY(::chown(n.constData(), besitzer, besitzer) == 0);
            QVERIFY(::chmod(n.constData(), mode_t(rechte)) == 0);
        }
        const QString programmVorher = KnotenText(programm);
        const QString neuVorher = KnotenText(neu);
        const QStringList vorher = OrdnerBaum(a.ordner.path());
        a.lauf.befehlszeile = neu;
        QVERIFY(OhneRoot([&] {
            QCOMPARE(ruvo::Ausführen(a.lauf), 1);
            QCOMPARE(a.warnungen,
                QStringList { QString(warnung).replace(QStringLiteral("ORDNER"), a.ordner.path())
                    + "\n\nDas installierte Programm bleibt unverändert." });
            QCOMPARE(a.fehler.size(), 1);
            QVERIFY2(a.log().endsWith("Main: Fehler/Abbruch - " + zeile + "\r\n"), qPrintable(a.log()));
        }));
        QCOMPARE(OrdnerBaum(a.ordner.path()), MitProtokoll(vorher));
        QCOMPARE(KnotenText(programm), programmVorher);
        QCOMPARE(KnotenText(neu), neuVorher);
        QCOMPARE(a.lesen(QStringLiteral("tabulon")), EchtesProgramm());
        QCOMPARE(a.lesen(QStringLiteral("tabulon-neu")), EchtesProgramm());
    }

    // Eine Zwischendatei, die ein abgebrochener Lauf zurückließ, räumt der
    // nächste weg; eine, die ein anderer Lauf gesperrt hält, eine Datei mit
    // einem ähnlichen Namen und ein Verweis bleiben.
    void resteEntfernt()
    {
        Aufbau a;
        a.schreiben(QStringLiteral("neu"), EchtesProgramm());
        const QString rest = QString::fromLatin1(ruvo::ZwischennameBilden());
        const QString gesperrt = QString::fromLatin1(ruvo::ZwischennameBilden());
        const QString ähnlich = QStringLiteral(".tabulon.~neu-abcdefABCDEF");
        const QString verweis = QString::fromLatin1(ruvo::ZwischennameBilden());
        QVERIFY(!ruvo::IstZwischenname(QFile::encodeName(ähnlich)));
        for (const QString& name : { rest, gesperrt, ähnlich })
            a.schreiben(name, "alt");
        a.schreiben(QStringLiteral("ziel"), "ziel");
        QVERIFY(QFile::link(a.pfad(QStringLiteral("ziel")), a.pfad(verweis)));
        const ruvo::Offen sperre(::open(QFile::encodeName(a.pfad(gesperrt)).constData(), O_RDONLY | O_CLOEXEC));
        QVERIFY(::flock(sperre.fd, LOCK_EX | LOCK_NB) == 0);

        a.lauf.befehlszeile = a.pfad(QStringLiteral("neu"));
        QCOMPARE(ruvo::Ausführen(a.lauf), 0);
        QStringList erwartet { gesperrt, ähnlich, verweis, QStringLiteral("tabulon"), QStringLiteral("ziel") };
        erwartet.sort();
        QCOMPARE(OrdnerBaum(a.ordner.path()), erwartet);
        QCOMPARE(a.lesen(QStringLiteral("ziel")), QByteArray("ziel"));
    }
};

QTEST_GUILESS_MAIN(tst_RuvoEinbau)
#include "tst_RuvoEinbau.moc"
