#pragma once
// Was die Tests des Speicherns der Indexdatei teilen: ein Programm mit
// Indexdatei "musik.kdx" in einem eigenen Ordner, wie viele Einträge eine
// Datei beim Laden hält, Frist und Haken des Speicherns, die Meldung einer
// gescheiterten Sicherungskopie, die Zwischendateien neben der Indexdatei
// und ein anderes Programm, das neue Dateien gesperrt hält.
#include "common/DateiVerschieben.h"
#include "common/Einstellungen.h"
#include "index/IndexSicherungskopien.h"
#include "index/IndexSpeichern.h"
#include "index/Indexdatei.h"
#include "platform/Zwischennamen.h"
#include "support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class FensterAttrappe final : public IndexFenster {
public:
    int spaltenGespeichert = 0;
    void IndexDateiAnzeigen(const QString&, bool) override {}
    void ErgebnislisteLeeren() override {}
    void SucheErweitertAusblenden() override {}
    void ListeAktualisieren() override {}
    void SpaltenAnpassen() override {}
    void SpaltenSpeichern() override { ++spaltenGespeichert; }
    bool FremderIndexHinweisZeigen(const QString&) override { return true; }
};

struct Aufbau {
    explicit Aufbau(const QDateTime& jetzt = QDateTime(QDate(2003, 12, 24), QTime(10, 0, 0))) : u(jetzt)
    {
        einstellungen.intEinstellungenStartBildschirm = 0;
        einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
        IndexOptionenStandard(optionen, u.p.konstanten);
        pfad = u.pfad(QStringLiteral("musik.kdx"));
        einstellungen.strEinstellungenDateiname = pfad;
        u.p.index.IndexGeladen = true;
    }
    // Eine Sitzung auf dieser Indexdatei, etwa derselben wie eine andere Sitzung.
    explicit Aufbau(const QString& datei) : Aufbau()
    {
        pfad = datei;
        einstellungen.strEinstellungenDateiname = datei;
    }
    TestUmgebung u;
    IndexOptionen optionen;
    EreignisZustand ereignisse;
    EinstellungenZustand& einstellungen = u.p.einstellungen;
    FensterAttrappe fenster;
    IndexDateiAnbindung a { optionen, ereignisse, &fenster };
    QString pfad;

    SpeicherErgebnis speichern(bool fortschritt = false) { return DateiSpeichern(u.p, a, pfad, fortschritt); }
    bool laden() { return DateiLaden(u.p, a, pfad, false, false); }
    void einträge(qint32 anzahl)
    {
        IndexFelderDimensionieren(u.p.index, anzahl, false);
        u.p.index.IndexAnzahl = anzahl;
        for (qint32 i = 1; i <= anzahl; ++i) {
            u.p.index.IndexPfade[i] = QStringLiteral("/musik/%1 - Lied.mp3").arg(i);
            u.p.index.IndexEintrag[i] = u.p.konstanten.LeererEintrag;
            u.p.index.IndexEintrag[i].Tag_ID3v1_Titel = QStringLiteral("Lied %1").arg(i);
            u.p.index.IndexEintrag[i].TAG_Gelesen[0] = 1;
        }
    }
};

// Wie viele Einträge die Datei beim Laden hält; -1, wenn sie sich nicht laden lässt.
inline qint32 Einträge(const QString& pfad)
{
    Aufbau c(pfad);
    return c.laden() ? c.u.p.index.IndexAnzahl : -1;
}

// Setzt Frist und Haken des Speicherns für einen Test und nimmt sie danach
// zurück; aufräumen: der Haken des Aufräumens der Kopien.
struct SpeicherHaken {
    explicit SpeicherHaken(std::chrono::milliseconds warten, std::function<void(const QString&)> vorDemEinsetzen = {},
        std::function<void(AufräumSchritt)> aufräumen = {})
    {
        IndexOrdnerSperreWartenSetzen(warten);
        VorDemEinsetzenHakenSetzen(std::move(vorDemEinsetzen));
        AufräumenHakenSetzen(std::move(aufräumen));
    }
    ~SpeicherHaken()
    {
        AufräumenHakenSetzen({});
        VorDemEinsetzenHakenSetzen({});
        IndexOrdnerSperreWartenSetzen(std::chrono::milliseconds::zero());
    }
    SpeicherHaken(const SpeicherHaken&) = delete;
    SpeicherHaken& operator=(const SpeicherHaken&) = delete;
};

// Die Meldung, wenn die fällige Sicherungskopie nicht entstand, weil das
// Kopieren mit einem Zugriffsfehler dieser Nummer scheiterte.
inline QString KopieScheitertMeldung(const Aufbau& a, const QString& kopie, int nummer)
{
    return "Eine Sicherungskopie der Indexdatei konnte nicht unter dem Dateinamen '" + kopie
        + "' angelegt werden, da die Originaldatei nicht kopiert werden konnte.\n\nEs ist ein Fehler beim Ändern "
          "des Dateinamens '"
        + a.pfad + "' aufgetreten.\nAuf die Datei kann nicht zugegriffen werden (Fehler " + QString::number(nummer)
        + ").\n\n" + a.u.p.konstanten.DateiFehlerHinweis;
}

// Was neben der Indexdatei mit ihrem Namen und "~" beginnt: jede Zwischendatei
// eines Speicherns, auch was nur so heißt.
inline QStringList Zwischendateien(const QString& pfad)
{
    const QFileInfo f(pfad);
    return QDir(f.path()).entryList(
        { f.fileName() + "~*" }, QDir::AllEntries | QDir::System | QDir::Hidden, QDir::Name);
}

// Die Zwischendateien neben pfad, die ein Speichern gerade gesperrt hält.
inline QStringList GehalteneZwischendateien(const QString& pfad)
{
    QStringList gehalten;
    const int ordner = ::open(QFile::encodeName(QFileInfo(pfad).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString& name : Zwischendateien(pfad)) {
        int fd = -1;
        if (ZwischendateiNehmen(ordner, QFile::encodeName(name).constData(), fd) == Zwischenstand::InGebrauch)
            gehalten << name;
        if (fd >= 0)
            ::close(fd);
    }
    if (ordner >= 0)
        ::close(ordner);
    return gehalten;
}

// Ein anderes Programm hält jede neue Datei gesperrt, deren Name so beginnt,
// solange es lebt; die übrigen sperren wie immer.
struct NeueDateienGesperrt {
    static inline QByteArray anfang;
    int (*vorher)(int, int) = KopieSperren;

    explicit NeueDateienGesperrt(const QByteArray& a)
    {
        anfang = a;
        KopieSperren = [](int fd, int art) {
            const QByteArray name
                = QFileInfo(QFile::symLinkTarget("/proc/self/fd/" + QString::number(fd))).fileName().toUtf8();
            if (!name.startsWith(anfang))
                return ::flock(fd, art);
            errno = EWOULDBLOCK;
            return -1;
        };
    }
    ~NeueDateienGesperrt() { KopieSperren = vorher; }
    NeueDateienGesperrt(const NeueDateienGesperrt&) = delete;
    NeueDateienGesperrt& operator=(const NeueDateienGesperrt&) = delete;
};

} // namespace
