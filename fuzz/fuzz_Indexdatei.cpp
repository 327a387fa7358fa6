// Indexdatei: Laden, Speichern und wieder Laden gibt dieselben Einträge mit
// denselben Lesezuständen und dieselben Ereignisse. Das erste Laden und das
// Speichern teilen die Arbeit in winzige Blöcke auf mehrere Threads, das
// zweite Laden liest in einem Block: so prüft der Rundweg auch das Teilen.
// Ob das Laden eine Datei nicht ganz las (und sie vor dem Ersetzen als Kopie
// bleibt), sagt die Prüfung vor dem Ersetzen gleich, und ebenso, wo es sie
// ganz vergleicht, das Aufräumen der Kopien (das eine solche nie löscht);
// was das Speichern schrieb, liest das Laden immer ganz.
#include "index/IndexLaden.h"
#include "index/IndexSpeichern.h"
#include "index/IndexZeilenLesen.h"
#include "index/KopieInhalt.h"
#include "common/Konstanten.h"
#include "common/Einstellungen.h"
#include "common/Programm.h"
#include "common/Protokoll.h"
#include "platform/Shell.h"
#include "platform/Uhr.h"
#include "platform/UiPort.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sagt zu jeder Frage Ja (altes Format lesen, Ladevorgang fortsetzen) und zeigt nichts.
class StilleUi final : public UiPort {
public:
    Antwort Meldung(const QString&, MeldungsSymbol, MeldungsKnöpfe knöpfe, int, const QString&) override
    {
        return knöpfe == MeldungsKnöpfe::Ok ? Antwort::Ok : Antwort::Ja;
    }
    std::optional<QString> Eingabe(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QStringList DateiÖffnenDialog(const DateiDialogOptionen&) override { return {}; }
    std::optional<QString> DateiSpeichernDialog(const DateiDialogOptionen&) override { return std::nullopt; }
    std::optional<QString> OrdnerDialog(const QString&, const QString&) override { return std::nullopt; }
    std::optional<quint32> FarbDialog(quint32) override { return std::nullopt; }
    std::optional<Schrift> SchriftDialog(const Schrift&) override { return std::nullopt; }
    void FortschrittStarten(qint64, bool, bool, bool, const QString&) override {}
    bool FortschrittZeigen(qint64, const QString&) override { return true; }
    void FortschrittBeenden() override {}
    bool FortschrittSichtbar() const override { return false; }
    void StatusAnzeigen(const QString&, int) override {}
    void EreignisseVerarbeiten() override {}
};

class KeineShell final : public ShellDienst {
public:
    bool Öffnen(const QString&) override { return false; }
    qint64 Starten(const QString&, const QStringList&, int*) override { return 0; }
};

const Konstanten& FuzzKonstanten()
{
    static const Konstanten k = [] {
        Konstanten x;
        KonstantenInitialisieren(x);
        return x;
    }();
    return k;
}

// Ein Programm, das ohne Fenster, Fortschritt und Mediendateien lädt.
struct Umgebung {
    StilleUi ui;
    FesteUhr uhr { QDateTime(QDate(2003, 12, 24), QTime(10, 0, 0)) };
    KeineShell shell;
    Programm p;
    IndexOptionen optionen;
    EreignisZustand ereignisse;
    IndexDateiAnbindung a { optionen, ereignisse, nullptr };

    explicit Umgebung(const QString& ordner) : p(ui, uhr, shell, ordner)
    {
        p.konstanten = FuzzKonstanten();
        p.protokoll.ProtokollStatus = -1;
        p.einstellungen.intEinstellungenStartBildschirm = 0;
        p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
        p.einstellungen.intEinstellungenBackupsSpeichern = 0;
        a.temporärWartezeitMs = 0;
    }
    bool laden(const QString& pfad) { return DateiLaden(p, a, pfad, false, true); }
};

bool Schreiben(const QString& pfad, const QByteArray& bytes)
{
    QFile::remove(pfad);
    QFile::remove(pfad + QLatin1Char('~'));
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) && datei.write(bytes) == bytes.size();
}

[[noreturn]] void Abweichung(const char* was, qint32 nummer)
{
    std::fprintf(stderr, "Rundweg weicht ab: %s %d\n", was, int(nummer));
    std::abort();
}

// Hat die Datei eine Kopfzeile? Das alte Format ohne Kopf kennt keinen
// ID3v1-Zustand 0 auf der Platte, sein Rundweg ändert ihn absichtlich.
bool MitKopf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return bytes.size() >= 7 && bytes.first(7).toByteArray().toLower() == "#tag:kx";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    static int argc = 1;
    static char name[] = "fuzz_Indexdatei";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static QTemporaryDir ordner;

    const QByteArray eingabe(reinterpret_cast<const char*>(daten), qsizetype(länge));
    const QString pfadA = ordner.filePath(QStringLiteral("a.kdx"));
    const QString pfadB = ordner.filePath(QStringLiteral("b.kdx"));
    if (!Schreiben(pfadA, eingabe))
        return 0;

    Umgebung eins(ordner.path());
    eins.a.ladeBlockBytes = 61;
    eins.a.speicherBlockEinträge = 2;
    if (!eins.laden(pfadA))
        return 0;
    {
        const int fd = ::open(QFile::encodeName(pfadA).constData(), O_RDONLY | O_CLOEXEC);
        const bool ganz = fd >= 0 && indexzeilen::IndexdateiLesbarkeit(fd) == indexzeilen::Lesbarkeit::Ganz;
        if (fd >= 0)
            ::close(fd);
        if (ganz == eins.p.index.NichtGanzGelesen.has_value())
            Abweichung("Ganz gelesen nach der Prüfung vor dem Ersetzen", ganz ? 1 : 0);
        struct stat st { };
        std::vector<Inhalt> inhalt;
        bool ladbar = false;
        if (::stat(QFile::encodeName(pfadA).constData(), &st) == 0
            && InhaltLesen(pfadA, st, [](const Inhalt&) { return false; }, inhalt, &ladbar) && ladbar != ganz)
            Abweichung("Ladbar beim Vergleich der Kopien", ladbar ? 1 : 0);
    }
    QFile::remove(pfadB);
    eins.p.index.IndexGeladen = true;
    if (DateiSpeichern(eins.p, eins.a, pfadB, false) != SpeicherErgebnis::Gespeichert)
        Abweichung("Speichern scheiterte", 0);

    Umgebung zwei(ordner.path());
    if (!zwei.laden(pfadB))
        Abweichung("Laden der gespeicherten Datei scheiterte", 0);
    if (zwei.p.index.NichtGanzGelesen)
        Abweichung("Die gespeicherte Datei gilt als nicht ganz gelesen", 0);
    if (!MitKopf(eingabe))
        return 0;

    const IndexZustand& i1 = eins.p.index;
    const IndexZustand& i2 = zwei.p.index;
    if (i1.IndexAnzahl != i2.IndexAnzahl)
        Abweichung("Zahl der Einträge", i2.IndexAnzahl);
    for (qint32 n = 1; n <= i1.IndexAnzahl; ++n) {
        if (i1.IndexPfade[n] != i2.IndexPfade[n])
            Abweichung("Pfad", n);
        if (i1.IndexEintrag[n].TAG_Gelesen != i2.IndexEintrag[n].TAG_Gelesen)
            Abweichung("Lesezustand", n);
        if (!(i1.IndexEintrag[n] == i2.IndexEintrag[n]))
            Abweichung("Eintrag", n);
    }
    const EreignisZustand& e1 = eins.ereignisse;
    const EreignisZustand& e2 = zwei.ereignisse;
    if (e1.EreignisAnzahl != e2.EreignisAnzahl)
        Abweichung("Zahl der Ereignisse", e2.EreignisAnzahl);
    for (qint32 n = 1; n <= e1.EreignisAnzahl; ++n) {
        if (!(e1.Ereignisse[n] == e2.Ereignisse[n]))
            Abweichung("Ereignis", n);
    }
    return 0;
}
