// Ganz neu geschriebene Dateien (ID3v2 ohne Platz, kürzerer Lyrics3-Block,
// jedes Entfernen) neben einem anderen Programm, das dieselbe Datei zwischen
// unserem Lesen und unserem Umbenennen speichert: seine Fassung bleibt Byte
// für Byte, und die Meldung sagt, dass unser Tag nicht gespeichert wurde;
// auch wo die Zeiten der Datei nur Sekundenschritte haben. Ein zweites
// Speichern derselben Datei wartet auf die Sperre, bis das erste umbenannt
// hat, und sagt dann, dass die Datei geändert wurde. Über einen Verweis
// bekommt die Datei, auf die er zeigt, die neue Fassung.
#include "EditorDatei.h"
#include "MedienBau.h"
#include "SchreibPruefung.h"
#include "common/Einstellungen.h"
#include "common/TagEditorZustand.h"
#include "formats/Entfernen.h"
#include "formats/Id3v1Schreiben.h"
#include "formats/Id3v2Schreiben.h"
#include "formats/JournalEintrag.h"
#include "formats/Lyrics3Schreiben.h"
#include "formats/SicherSchreiben.h"
#include "support/Dateihilfen.h"
#include "support/OhneRoot.h"
#include "support/Programmlauf.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <semaphore>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace schreiben;

namespace {

const QByteArray audio = schreiben::Audio(20000, 7);
const QByteArray v2 = bau::Id3v2(3, bau::Text23("TPE1", "Interpret") + bau::Text23("TIT2", "Titel"), 16);
const QByteArray lyrics = bau::Lyrics3v2("IND0000211" + bau::LyricsFeld("LYR", QByteArray(3000, 'l')));
const QByteArray v1 = bau::Id3v1("Titel", "Interpret", "Album", "2003", "Kommentar", 17);

// Die Fassung des anderen Programms: dasselbe Audio, jeder Tag 5000 Bytes länger.
const QByteArray anderer = bau::Id3v2(3, bau::Text23("TIT2", "Anderer Titel"), 5016) + audio
    + bau::Lyrics3v2("IND0000211" + bau::LyricsFeld("LYR", QByteArray(8000, 'a')))
    + bau::Id3v1("Anderer Titel", "Anderer", "Album", "2024", "Anders", 9);

enum class Vorgang { Id3v2Neu, Id3v2NeuOhneTag, Id3v2Entfernen, LyricsKürzer, LyricsEntfernen, Id3v1Entfernen };
enum class Störung { Keine, Umbenannt, AnOrtUndStelle };

const std::pair<Vorgang, const char*> vorgänge[] = {
    { Vorgang::Id3v2Neu, "ID3v2 neu geschrieben" },
    { Vorgang::Id3v2NeuOhneTag, "ID3v2 vor eine Datei ohne Tag" },
    { Vorgang::Id3v2Entfernen, "ID3v2 entfernt" },
    { Vorgang::LyricsKürzer, "kuerzerer Lyrics3-Block" },
    { Vorgang::LyricsEntfernen, "Lyrics3 entfernt" },
    { Vorgang::Id3v1Entfernen, "ID3v1 entfernt" },
};

// Ein Titel, der in den alten Tag nicht passt: der Schreiber schreibt die Datei neu.
IndexEintrag LangerTitel()
{
    IndexEintrag e;
    e.Tag_ID3v2_TPE1 = QStringLiteral("Interpret");
    e.Tag_ID3v2_TIT2 = QString(200, u't');
    e.Tag_ID3v2_Qualität = 128;
    return e;
}

QByteArray NeuerId3v2Tag()
{
    const QByteArray frames = Mp3TAGSpeichernV2Frames(LangerTitel()).join();
    const qint64 padding = qRound64(double(frames.size() + 10) * 25 / 100);
    return Mp3TAGSpeichernV2TAGHeaderZurückgeben(qint32(frames.size() + padding)) + frames
        + QByteArray(padding, '\0');
}

struct Fall {
    QByteArray vorher;
    QByteArray nachher;
    QString tag; // im Text der Meldung eines Entfernens
};

Fall FallZu(Vorgang v)
{
    const QByteArray alles = v2 + audio + lyrics + v1;
    switch (v) {
    case Vorgang::Id3v2Neu: return { alles, NeuerId3v2Tag() + audio + lyrics + v1, {} };
    case Vorgang::Id3v2NeuOhneTag: return { audio + lyrics + v1, NeuerId3v2Tag() + audio + lyrics + v1, {} };
    case Vorgang::Id3v2Entfernen: return { alles, audio + lyrics + v1, "ID3v2-TAG" };
    case Vorgang::LyricsKürzer: return { alles, v2 + audio + Lyrics3Block("kurz", {}) + v1, {} };
    case Vorgang::LyricsEntfernen: return { alles, v2 + audio + v1, "Lyrics-TAG" };
    case Vorgang::Id3v1Entfernen: return { alles, v2 + audio + lyrics, "ID3v1-TAG" };
    }
    return {};
}

struct Aufbau : EditorDatei {
    explicit Aufbau(const QByteArray& inhalt) : EditorDatei(inhalt)
    {
        TagVorgabenSetzen(u.p.einstellungen);
    }

    // Legt die Datei mit demselben Inhalt unter pfad neu an; der Editor zeigt sie dort.
    bool verlegen(const QString& neuerPfad)
    {
        const QByteArray inhalt = Inhalt(pfad);
        if (!QFile::remove(pfad) || !Anlegen(neuerPfad, inhalt))
            return false;
        pfad = neuerPfad;
        EditorAufDatei(u.p, editor, pfad);
        return true;
    }

    // true = gespeichert bzw. entfernt; meldung: was ein Schreiber zurückgab.
    bool ausführen(Vorgang v, QString& meldung, const ErsetzenHalt& halt)
    {
        QByteArray inhalt;
        IndexEintrag e;
        TagSchreibenMit mit;
        mit.halt = halt;
        switch (v) {
        case Vorgang::Id3v2Neu:
        case Vorgang::Id3v2NeuOhneTag:
            return Mp3TAGSpeichernV2(u.p, editor, 1, meldung, LangerTitel(), mit);
        case Vorgang::Id3v2Entfernen: return Mp3TAGEntfernenV2(u.p, editor, pfad, 1, false, inhalt, true, halt);
        case Vorgang::LyricsKürzer:
            e.Tag_Lyrics_Text = QStringLiteral("kurz");
            return Mp3TAGSpeichernLyrics(u.p, editor, 1, meldung, e, mit);
        case Vorgang::LyricsEntfernen: return Mp3TAGEntfernenLyrics(u.p, editor, pfad, 1, false, inhalt, true, halt);
        case Vorgang::Id3v1Entfernen: return TAGEntfernen(u.p, editor, pfad, true, halt);
        }
        return false;
    }
};

// Was ein anderes Programm tut, das seine fertige Fassung speichert.
bool AndereFassungSpeichern(const QString& pfad, Störung s)
{
    if (s == Störung::Umbenannt) {
        const QString fertig = pfad + ".fertig";
        return Anlegen(fertig, anderer) && std::rename(QFile::encodeName(fertig), QFile::encodeName(pfad)) == 0;
    }
    // In dieselbe Datei hinein: gleicher Inode, andere Länge.
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_TRUNC);
    const bool ok = fd >= 0 && ::write(fd, anderer.constData(), size_t(anderer.size())) == anderer.size();
    return ::close(fd) == 0 && ok;
}

// Für die Fehlermeldung: wo in der Datei das Audio steht und wie lang sie ist.
QByteArray Beschreibung(const QByteArray& datei, const QByteArray& erwartet)
{
    return QStringLiteral("Datei: %1 Bytes, Audio ab Byte %2; erwartet: %3 Bytes, Audio ab Byte %4")
        .arg(datei.size())
        .arg(datei.indexOf(audio.left(3000)))
        .arg(erwartet.size())
        .arg(erwartet.indexOf(audio.left(3000)))
        .toUtf8();
}

// Die Meldung, dass unser Tag nicht gespeichert bzw. nicht entfernt wurde,
// weil ein anderes Programm die Datei geändert hat: ein Schreiber gibt sie
// zurück (der Tag-Editor zeigt sie), ein Entfernen zeigt sie selbst.
void GeändertGemeldet(const Aufbau& a, const Fall& fall, const QString& meldung)
{
    const QString geändert = "Die Datei '" + a.pfad + "' wurde inzwischen von einem anderen Programm geändert. ";
    if (fall.tag.isEmpty()) {
        QCOMPARE(meldung, geändert + "Der TAG wurde nicht gespeichert.");
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
    } else {
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList { geändert + "Der " + fall.tag + " wurde nicht entfernt." });
        QCOMPARE(a.u.ui.meldungen[0].symbol, MeldungsSymbol::Ausrufezeichen);
    }
}

// Ein ext4 mit 128-Byte-Inodes, im Test aus einem Abbild gebaut und über ein
// Loop-Gerät eingehängt: seine Dateizeiten haben Sekundenschritte wie ext2/3
// und FAT. grund sagt, warum es nicht geht (Einhängen braucht root).
struct GrobeUhr {
    QTemporaryDir ordner;
    QString punkt;
    QString grund;
    bool eingehängt = false;

    GrobeUhr()
    {
        if (::geteuid() != 0) {
            grund = QStringLiteral("Einhängen eines Abbilds braucht root.");
            return;
        }
        const QString abbild = ordner.filePath("abbild.img");
        punkt = ordner.filePath("stick");
        QFile datei(abbild);
        if (!QDir().mkpath(punkt) || !datei.open(QIODevice::WriteOnly) || !datei.resize(16 << 20)) {
            grund = QStringLiteral("Abbild nicht angelegt.");
            return;
        }
        datei.close();
        grund = Ausführen("mkfs.ext4", { "-q", "-F", "-I", "128", abbild });
        if (grund.isEmpty())
            grund = Ausführen("mount", { "-o", "loop,nosuid,nodev", abbild, punkt });
        eingehängt = grund.isEmpty();
        if (!eingehängt)
            grund = QStringLiteral("Das Abbild lässt sich hier nicht einhängen: ") + grund;
    }
    ~GrobeUhr()
    {
        if (eingehängt)
            Ausführen("umount", { punkt });
    }
};

// Wartet, bis die grobe Uhr, aus der die Dateizeiten kommen, eine neue
// Sekunde beginnt: was danach in wenigen Millisekunden geschieht, trägt
// dieselbe Sekunde.
void NeueSekunde()
{
    timespec start {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &start);
    timespec jetzt = start;
    while (jetzt.tv_sec == start.tv_sec) {
        const timespec kurz { 0, 2000000 };
        ::nanosleep(&kurz, nullptr);
        ::clock_gettime(CLOCK_REALTIME_COARSE, &jetzt);
    }
}

// Gerät, Inode, Länge, Änderungs- und Statuszeit: was die Datei ohne ihre
// Bytes verrät.
bool GleicheKennung(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

Q_DECLARE_METATYPE(Vorgang)

namespace {

// Eine Zeile je Vorgang, mit der Spalte "vorgang".
void JederVorgang()
{
    QTest::addColumn<Vorgang>("vorgang");
    for (const auto& [vorgang, name] : vorgänge)
        QTest::newRow(name) << vorgang;
}

} // namespace
Q_DECLARE_METATYPE(Störung)

class tst_GanzNeuSchreiben : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { grobeUhr.reset(); }

    void anderesProgrammSpeichertDazwischen_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        QTest::addColumn<Störung>("störung");
        for (const auto& [vorgang, name] : vorgänge) {
            QTest::addRow("%s, ungestoert: wie immer", name) << vorgang << Störung::Keine;
            QTest::addRow("%s, andere Fassung umbenannt", name) << vorgang << Störung::Umbenannt;
            QTest::addRow("%s, andere Fassung in dieselbe Datei", name) << vorgang << Störung::AnOrtUndStelle;
        }
    }
    void anderesProgrammSpeichertDazwischen()
    {
        QFETCH(Vorgang, vorgang);
        QFETCH(Störung, störung);
        const Fall fall = FallZu(vorgang);
        Aufbau a(fall.vorher);
        int gerufen = 0;
        bool gespeichert = true;
        const ErsetzenHalt halt { .vorPrüfung = [&] {
            ++gerufen;
            if (störung != Störung::Keine)
                gespeichert = AndereFassungSpeichern(a.pfad, störung);
        } };
        QString meldung;
        const bool ok = a.ausführen(vorgang, meldung, halt);
        QVERIFY(gespeichert);
        QCOMPARE(gerufen, 1);
        QCOMPARE(a.editor.TagEditorPosition, 1);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());

        const QByteArray datei = Inhalt(a.pfad);
        if (störung == Störung::Keine) {
            QVERIFY2(ok, qPrintable(meldung + a.u.ui.meldungsTexte().join('\n')));
            QVERIFY2(datei == fall.nachher, Beschreibung(datei, fall.nachher).constData());
            QCOMPARE(meldung, QString());
            QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
            return;
        }
        QVERIFY2(datei == anderer, Beschreibung(datei, anderer).constData());
        QVERIFY(!ok);
        GeändertGemeldet(a, fall, meldung);
    }

    // Zwei Speichern derselben Datei, wie von zwei Programmen mit je eigenem
    // Datenordner: das zweite beginnt, während das erste schon verglichen hat
    // und vor dem Umbenennen steht. Es trifft auf die Sperre der Datei,
    // wartet, findet danach unter dem Namen die neue Datei und sagt, dass die
    // Datei geändert wurde; das erste landet. Kein Speichern meldet Erfolg,
    // das verloren ging.
    void zweitesSpeichernWartetAufDasUmbenennen_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        QTest::addColumn<bool>("zweitesGanz");
        for (const auto& [vorgang, name] : vorgänge) {
            QTest::addRow("%s, dann ID3v2 ganz neu", name) << vorgang << true;
            QTest::addRow("%s, dann ID3v1 an Ort und Stelle", name) << vorgang << false;
        }
    }
    void zweitesSpeichernWartetAufDasUmbenennen()
    {
        QFETCH(Vorgang, vorgang);
        QFETCH(bool, zweitesGanz);
        const Fall fall = FallZu(vorgang);
        Aufbau a(fall.vorher);
        TestUmgebung zwei;
        zwei.p.datenOrdner = zwei.pfad("daten");
        TagVorgabenSetzen(zwei.p.einstellungen);
        TagEditorZustand editorZwei;
        EditorAufDatei(zwei.p, editorZwei, a.pfad);

        // Die Sperre wie das System, nur sichtbar: der erste vergebliche
        // Versuch ist der des zweiten Speicherns. Warten darf es hier ohne
        // Grenze; es kommt an die Reihe, sobald das erste umbenannt hat.
        std::counting_semaphore<2> zweitesWartetOderFertig(0);
        std::atomic<bool> vergeblich = false;
        journal::DateiSperreSetzen([&](int fd) {
            const int r = DateiSperreNehmen(fd, false) ? 0 : -1;
            if (r != 0 && !vergeblich.exchange(true)) {
                const int e = errno;
                zweitesWartetOderFertig.release();
                errno = e;
            }
            return r;
        });
        journal::DateiSperreWartenSetzen(std::chrono::minutes(10));
        const auto zurück = qScopeGuard([] {
            journal::DateiSperreSetzen({});
            journal::DateiSperreWartenSetzen({});
        });

        bool zweitesGespeichert = true;
        QString meldungZwei;
        std::thread zweiter;
        int gerufen = 0;
        ErsetzenHalt halt;
        halt.vorUmbenennen = [&] {
            ++gerufen;
            zweiter = std::thread([&] {
                zweitesGespeichert = zweitesGanz
                    ? Mp3TAGSpeichernV2(zwei.p, editorZwei, 1, meldungZwei, LangerTitel())
                    : Mp3TAGSpeichernV1(zwei.p, editorZwei, 1, bau::Id3v1("Zweites", "Jemand", "Album", "2001", "", 17),
                        meldungZwei);
                zweitesWartetOderFertig.release();
            });
            zweitesWartetOderFertig.acquire();
        };
        QString meldung;
        const bool ok = a.ausführen(vorgang, meldung, halt);
        if (zweiter.joinable())
            zweiter.join();

        QCOMPARE(gerufen, 1);
        QVERIFY2(ok, qPrintable(meldung + a.u.ui.meldungsTexte().join('\n')));
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        const QByteArray datei = Inhalt(a.pfad);
        QVERIFY2(datei == fall.nachher, Beschreibung(datei, fall.nachher).constData());
        QVERIFY2(!zweitesGespeichert, "Das zweite Speichern meldet Erfolg, seine Fassung ist nicht in der Datei.");
        QVERIFY(vergeblich);
        QCOMPARE(meldungZwei,
            "Die Datei '" + a.pfad
                + "' wurde inzwischen von einem anderen Programm geändert. Der TAG wurde nicht gespeichert.");
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
    }

    // Wo die Dateizeiten nur Sekundenschritte haben, ändert ein anderes
    // Programm drei Bytes des Titels an Ort und Stelle in derselben Sekunde,
    // in der die Datei entstand und gelesen wurde: Länge, Inode und Zeiten
    // bleiben, nur die Bytes verraten es. Seine Änderung bleibt, unser Tag
    // wird nicht gespeichert, und die Meldung sagt es.
    void grobeUhrGleicheLaengeGleicheSekunde_data()
    {
        JederVorgang();
    }
    void grobeUhrGleicheLaengeGleicheSekunde()
    {
        QFETCH(Vorgang, vorgang);
        if (!grobeUhr)
            grobeUhr = std::make_unique<GrobeUhr>();
        if (!grobeUhr->eingehängt)
            QSKIP(qPrintable(grobeUhr->grund));
        const Fall fall = FallZu(vorgang);
        const qint64 titel = fall.vorher.indexOf("Titel");
        QVERIFY(titel > 0);
        QByteArray geändert = fall.vorher;
        geändert.replace(titel, 3, "XYZ");

        // Geht die Sekunde zwischen Anlegen und Ändern doch einmal weiter
        // (eine sehr volle Maschine), zeigt die Kennung es: dann noch einmal.
        std::optional<Aufbau> a;
        bool ok = true;
        bool gleicheKennung = false;
        QString meldung;
        for (int versuch = 0; versuch < 5 && !gleicheKennung; ++versuch) {
            a.emplace(fall.vorher);
            QTemporaryDir hier(grobeUhr->punkt + "/XXXXXX");
            QVERIFY(hier.isValid());
            NeueSekunde();
            QVERIFY(a->verlegen(hier.filePath("lied.mp3")));
            const QByteArray name = QFile::encodeName(a->pfad);
            const ErsetzenHalt halt { .vorPrüfung = [&] {
                struct stat vorher {};
                struct stat nachher {};
                const int fd = ::open(name.constData(), O_WRONLY);
                gleicheKennung = fd >= 0 && ::fstat(fd, &vorher) == 0
                    && ::pwrite(fd, "XYZ", 3, off_t(titel)) == 3 && ::fstat(fd, &nachher) == 0
                    && GleicheKennung(vorher, nachher);
                if (fd >= 0)
                    ::close(fd);
            } };
            meldung.clear();
            ok = a->ausführen(vorgang, meldung, halt);
            QCOMPARE(Inhalt(a->pfad), geändert);
            QCOMPARE(Zwischendateien(a->pfad), QStringList());
        }
        QVERIFY2(gleicheKennung, "Die Sekunde ging bei jedem Versuch zwischen Anlegen und Ändern weiter.");
        QVERIFY(!ok);
        GeändertGemeldet(*a, fall, meldung);
    }

    // Über einen Verweis: die Datei, auf die er zeigt, bekommt die neue
    // Fassung, geschrieben in ihrem eigenen Ordner; der Verweis bleibt.
    void durchEinenVerweis_data()
    {
        JederVorgang();
    }
    void durchEinenVerweis()
    {
        QFETCH(Vorgang, vorgang);
        const Fall fall = FallZu(vorgang);
        Aufbau a(fall.vorher);
        const QString echt = a.u.pfad("echt/lied.mp3");
        const QString verweis = a.u.pfad("verweis.mp3");
        QVERIFY(QDir().mkpath(a.u.pfad("echt")));
        QVERIFY(a.verlegen(echt));
        QVERIFY(QFile::link("echt/lied.mp3", verweis));
        a.pfad = verweis;
        EditorAufDatei(a.u.p, a.editor, verweis);

        QString meldung;
        QVERIFY2(a.ausführen(vorgang, meldung, {}), qPrintable(meldung + a.u.ui.meldungsTexte().join('\n')));
        QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        QVERIFY(QFileInfo(verweis).isSymLink());
        QCOMPARE(QFileInfo(verweis).symLinkTarget(), echt);
        const QByteArray datei = Inhalt(echt);
        QVERIFY2(datei == fall.nachher, Beschreibung(datei, fall.nachher).constData());
        QCOMPARE(Zwischendateien(verweis), QStringList());
        QCOMPARE(Zwischendateien(echt), QStringList());
    }

    // Tauscht ein anderes Programm den Namen gegen einen Verweis, nachdem der
    // Ordner gefunden ist und bevor das Original angesehen wird, gibt das
    // Ziel des Verweises der Zwischendatei nichts: weder seinen Besitzer (der
    // läse sonst, was wir schreiben) noch die Rechte eines Set-UID-Programms.
    // Sie hat, was eine neue Datei bekommt; gespeichert wird nicht, und Ziel
    // wie Original bleiben, wie sie waren.
    void verweisVorDemBlickGibtNichts_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        QTest::addColumn<uint>("besitzer");
        QTest::addColumn<uint>("rechte");
        for (const auto& [vorgang, name] : vorgänge) {
            QTest::addRow("%s, Verweis auf die Datei eines Benutzers", name) << vorgang << uint(Niemand) << 0640u;
            QTest::addRow("%s, Verweis auf ein Set-UID-Programm von root", name) << vorgang << 0u << 04755u;
        }
    }
    void verweisVorDemBlickGibtNichts()
    {
        QFETCH(Vorgang, vorgang);
        QFETCH(uint, besitzer);
        QFETCH(uint, rechte);
        if (::geteuid() != 0)
            QSKIP("Besitzer einer Datei setzen braucht root.");
        const Fall fall = FallZu(vorgang);
        Aufbau a(fall.vorher);
        const QString fremd = a.u.datei("anderswo/fremd", "fremd");
        QVERIFY(::chown(QFile::encodeName(fremd).constData(), besitzer, besitzer) == 0);
        QVERIFY(::chmod(QFile::encodeName(fremd).constData(), rechte) == 0);
        const struct stat fremdVorher = Status(fremd);
        const QString weg = a.u.pfad("a.mp3.weg");
        struct stat zwischen { };
        int gesehen = 0;
        ErsetzenHalt halt;
        halt.vorBlick = [&] { Tauschen(a.pfad, weg, fremd, "verweis"); };
        halt.vorPrüfung = [&] {
            const QStringList z = Zwischendateien(a.pfad);
            if (z.size() == 1 && ::lstat(QFile::encodeName(a.u.pfad(z[0])).constData(), &zwischen) == 0)
                ++gesehen;
        };
        QString meldung;
        QVERIFY(!a.ausführen(vorgang, meldung, halt));
        QCOMPARE(gesehen, 1);
        QCOMPARE(uint(zwischen.st_uid), 0u);
        QCOMPARE(uint(zwischen.st_mode & 07777), 0644u);
        GeändertGemeldet(a, fall, meldung);
        QVERIFY(QFileInfo(a.pfad).isSymLink());
        const struct stat fremdNachher = Status(fremd);
        QCOMPARE(fremdNachher.st_uid, fremdVorher.st_uid);
        QCOMPARE(fremdNachher.st_mode, fremdVorher.st_mode);
        QCOMPARE(Inhalt(fremd), QByteArray("fremd"));
        QCOMPARE(Inhalt(weg), fall.vorher);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
    }

    // Setzt ein anderes Programm eine Pipe oder ein Gerät an die Stelle der
    // Datei, nachdem sie verglichen ist und bevor sie ersetzt wird, bleibt
    // dieses, wie es ist; die Meldung nennt es, die Zwischendatei geht.
    void keineDateiVorDemUmbenennen_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        QTest::addColumn<QString>("sonder");
        QTest::addColumn<QString>("art");
        for (const auto& [vorgang, name] : vorgänge)
            for (const Sonderdatei& s : sonderdateien)
                QTest::addRow("%s, %s", name, s.name) << vorgang << QString::fromUtf8(s.name) << QString::fromUtf8(s.art);
    }
    void keineDateiVorDemUmbenennen()
    {
        QFETCH(Vorgang, vorgang);
        QFETCH(QString, sonder);
        QFETCH(QString, art);
        if (sonder == u"Geraet" && ::geteuid() != 0)
            QSKIP("Ein Gerät anlegen braucht root.");
        const Fall fall = FallZu(vorgang);
        Aufbau a(fall.vorher);
        QString vorher;
        ErsetzenHalt halt;
        halt.vorUmbenennen = [&] {
            if (QFile::remove(a.pfad) && SonderdateiAnlegen(sonder, a.pfad))
                vorher = Eintragsstand(a.pfad);
        };
        QString meldung;
        QVERIFY(!a.ausführen(vorgang, meldung, halt));
        QVERIFY(!vorher.isEmpty());
        QCOMPARE(Eintragsstand(a.pfad), vorher);
        QCOMPARE(Zwischendateien(a.pfad), QStringList());
        const QString keineDatei =
            "Die Datei '" + a.pfad + "' ist keine gewöhnliche Datei (" + art + ") und wird nicht überschrieben. ";
        if (fall.tag.isEmpty()) {
            QCOMPARE(meldung, keineDatei + "Der TAG wurde nicht gespeichert.");
            QCOMPARE(a.u.ui.meldungsTexte(), QStringList());
        } else {
            QCOMPARE(a.u.ui.meldungsTexte(), QStringList { keineDatei + "Der " + fall.tag + " wurde nicht entfernt." });
        }
    }

    // Zugriffsliste (ACL) und erweiterte Attribute überleben jedes ganz neue
    // Speichern und Entfernen, wie getfacl und getfattr sie lesen: wer die
    // Datei über eine ACL lesen und schreiben durfte, darf es danach noch.
    void behaeltAclUndAttribute_data()
    {
        JederVorgang();
    }
    void behaeltAclUndAttribute()
    {
        QFETCH(Vorgang, vorgang);
        const Fall fall = FallZu(vorgang);
        Aufbau a(fall.vorher);
        const QString acl = Aufrufen("setfacl", { "-m", "u:" + QString::number(Niemand) + ":rw", a.pfad });
        const QString attribut = Aufrufen("setfattr", { "-n", "user.herkunft", "-v", "anderes Programm", a.pfad });
        if (!acl.isEmpty() || !attribut.isEmpty())
            QSKIP(qPrintable("Das Dateisystem des Testordners nimmt keine ACL oder Attribute an: " + acl + attribut));
        const QString vorher = AclUndAttribute(a.pfad);
        QVERIFY2(vorher.contains("user:" + QString::number(Niemand) + ":rw-"), qPrintable(vorher));

        QString meldung;
        QVERIFY2(a.ausführen(vorgang, meldung, {}), qPrintable(meldung + a.u.ui.meldungsTexte().join('\n')));
        const QByteArray datei = Inhalt(a.pfad);
        QVERIFY2(datei == fall.nachher, Beschreibung(datei, fall.nachher).constData());
        QCOMPARE(AclUndAttribute(a.pfad), vorher);
    }

    // Eine schreibgeschützte Datei lässt sich nicht zum Schreiben öffnen und
    // so nicht sperren: das Speichern unterbleibt, und die Meldung sagt, was
    // scheiterte (der Zugriff auf die Datei, in derselben Fassung wie beim
    // Schreiben an Ort und Stelle), nicht ein Löschen.
    void schreibgeschuetzteDateiMeldung()
    {
        // root öffnet jede Datei: dann als "nobody" in seinem eigenen Ordner.
        QVERIFY2(OhneRoot([] {
            const Fall fall = FallZu(Vorgang::Id3v2Neu);
            Aufbau a(fall.vorher);
            QVERIFY(::chmod(QFile::encodeName(a.pfad).constData(), 0444) == 0);
            QString meldung;
            QVERIFY(!a.ausführen(Vorgang::Id3v2Neu, meldung, {}));
            QCOMPARE(meldung,
                "Der ID3v2-TAG der Datei '" + a.pfad
                    + "' konnte nicht gespeichert werden.\nAuf die Datei kann nicht zugegriffen werden (Fehler 70).\n\n"
                    + a.u.p.konstanten.DateiFehlerHinweis);
            QCOMPARE(Inhalt(a.pfad), fall.vorher);
            QCOMPARE(Zwischendateien(a.pfad), QStringList());
        }),
            "ohne die Rechte von root");
    }

private:
    std::unique_ptr<GrobeUhr> grobeUhr;
};

QTEST_GUILESS_MAIN(tst_GanzNeuSchreiben)
#include "tst_GanzNeuSchreiben.moc"
