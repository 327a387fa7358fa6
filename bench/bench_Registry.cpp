// Lesen und Speichern einer erzeugten Registrierungsdatei: Zeit (Median der
// Läufe) und höchster Speicherbedarf, das Lesen neben einem Durchgang von
// "grep -c" über dieselbe Datei im selben Lauf. Drei Formen je Größe: alle
// Werte unter einem Schlüssel (so wächst eine Liste des Programms), je 20
// Werte unter vielen Schlüsseln und ein Schlüssel, der die Datei mit seinen
// Ebenen füllt (Lesen und Speichern wachsen mit der Tiefe, nicht mit ihrem
// Quadrat). Jeder Lauf ist ein eigener Prozess, damit der
// Speicher des vorigen nicht mitzählt.
//
//   bench_Registry [--läufe N] [MB ...]         erzeugt je Größe die Dateien
//                                               (Standard: 4 und 16 MB, 5 Läufe)
//   bench_Registry --laden|--speichern DATEI    ein Lauf: "Sekunden Spitze-in-Bytes"
//   bench_Registry --erzeugen DATEI MB [JE]     nur die Datei, JE Werte je Schlüssel
//                                               (-1: ein Schlüssel in vielen Ebenen)
#include "Messen.h"

#include "platform/Registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString schlüssel = QStringLiteral("Software\\tabulon\\Liste");

// Eine gültige Datei von fast mb MB; je Werte unter jedem Schlüssel (0: alle
// unter einem). Texte und Zahlen im Wechsel, Namen wie die Listen des
// Programms sie vergeben. Sie bleibt 4 KB unter mb MB: bei 16 MB schreibt und
// liest das Programm die Datei noch, auch nachdem ein Speichern einen Wert
// hinzugefügt hat.
bool Erzeugen(const QString& pfad, int mb, int je)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const qint64 grenze = qint64(mb) * 1024 * 1024 - 4096;
    QByteArray text = "REGEDIT4\n";
    text.reserve(grenze);
    if (je < 0) {
        // Der erste Wert, den jeder Lauf liest, und darunter der tiefe Schlüssel.
        text += "\n[HKEY_CURRENT_USER\\Software\\tabulon\\Liste]\n\"Eintrag0\"=dword:00000000\n";
        const QByteArray anfang = "\n[HKEY_CURRENT_USER\\Software\\tabulon\\Liste";
        const QByteArray ende = "]\n\"Wert\"=dword:00000001\n";
        const QByteArray ebene = "\\Ebene";
        const qint64 ebenen = (grenze - text.size() - anfang.size() - ende.size()) / ebene.size();
        text += anfang + ebene.repeated(ebenen) + ende;
        return f.write(text) == text.size();
    }
    for (qint64 i = 0;; ++i) {
        QByteArray zeilen;
        if (je > 0 ? i % je == 0 : i == 0)
            zeilen += "\n[HKEY_CURRENT_USER\\Software\\tabulon\\Liste" + (je > 0 ? QByteArray::number(i / je) : "")
                + "]\n";
        const QByteArray nr = QByteArray::number(i);
        if (i % 2 == 0)
            zeilen += "\"Eintrag" + nr + "\"=\"/home/anna/Musik/Lied " + nr + ".mp3\"\n";
        else
            zeilen += "\"Eintrag" + nr + "\"=dword:" + QByteArray::number(i, 16).rightJustified(8, '0') + "\n";
        if (text.size() + zeilen.size() > grenze)
            break;
        text += zeilen;
    }
    return f.write(text) == text.size();
}

// Ein Lauf in diesem Prozess: lesen (und speichern, nach der Änderung eines
// Werts; jeder Lauf schreibt einen anderen, sonst hätte nach dem ersten
// nichts zu speichern). Gibt die Zeit des gemessenen Teils und die Spitze des
// Prozesses aus.
int Lauf(const QString& pfad, bool speichern)
{
    QElapsedTimer uhr;
    uhr.start();
    Registry r;
    r.anDatei(HKEY_CURRENT_USER, pfad, false);
    // Der erste Zugriff liest die Datei; der erste Wert steht in der einen
    // Form unter "Liste", in der anderen unter "Liste0".
    const QString name = QStringLiteral("Eintrag0");
    if (!r.wertLesen(HKEY_CURRENT_USER, schlüssel, name) && !r.wertLesen(HKEY_CURRENT_USER, schlüssel + u'0', name))
        return 1;
    if (!r.meldungenAbholen().isEmpty())
        return 1;
    double sekunden = double(uhr.nsecsElapsed()) / 1e9;
    if (speichern) {
        uhr.restart();
        if (!r.wertSchreiben(HKEY_CURRENT_USER, QStringLiteral("Software\\tabulon"), QStringLiteral("Neu"),
                RegistryWert::Zahl(quint32(::getpid()))))
            return 1;
        sekunden = double(uhr.nsecsElapsed()) / 1e9;
    }
    std::printf("%.6f %lld\n", sekunden, static_cast<long long>(Spitze()));
    return 0;
}

struct Messung {
    double sekunden = 0;
    qint64 spitze = 0;
};

// Startet das Programm selbst; das Ende wartet ohne Frist, denn gemessen wird
// gerade, wie lange es dauert.
std::optional<QByteArray> Starten(const QString& programm, const QStringList& argumente)
{
    QProcess kind;
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kind.start(programm, argumente);
    if (!kind.waitForFinished(-1) || kind.exitStatus() != QProcess::NormalExit || kind.exitCode() != 0)
        return std::nullopt;
    return kind.readAllStandardOutput();
}

std::optional<Messung> Läufe(const QString& pfad, bool speichern, int läufe)
{
    QList<double> zeiten;
    QList<double> spitzen;
    for (int i = 0; i < läufe; ++i) {
        const auto ausgabe = Starten(QCoreApplication::applicationFilePath(),
            { speichern ? QStringLiteral("--speichern") : QStringLiteral("--laden"), pfad });
        if (!ausgabe)
            return std::nullopt;
        const QList<QByteArray> teile = ausgabe->trimmed().split(' ');
        if (teile.size() != 2)
            return std::nullopt;
        zeiten << teile[0].toDouble();
        spitzen << teile[1].toDouble();
    }
    return Messung { Median(zeiten), qint64(Median(spitzen)) };
}

// Ein Durchgang von grep über die Datei, Median aus fünf nach einem zum Aufwärmen.
std::optional<double> GrepMessen(const QString& pfad)
{
    QList<double> zeiten;
    for (int i = 0; i < 6; ++i) {
        QElapsedTimer uhr;
        uhr.start();
        if (!Starten(QStringLiteral("grep"), { QStringLiteral("-a"), QStringLiteral("-c"), QStringLiteral("="), pfad }))
            return std::nullopt;
        if (i > 0)
            zeiten << double(uhr.nsecsElapsed()) / 1e9;
    }
    return Median(zeiten);
}

int Messen(const QString& pfad, const QString& form, int läufe)
{
    const qint64 größe = QFileInfo(pfad).size();
    const QByteArray name = form.leftJustified(13).toUtf8();
    const std::optional<double> grep = GrepMessen(pfad);
    const std::optional<Messung> laden = Läufe(pfad, false, läufe);
    if (!grep || !laden) {
        std::printf("Lesen     | %s | Datei %5.1f MB | gescheitert\n", name.constData(), MB(größe));
        return 1;
    }
    std::printf("Lesen     | %s | Datei %5.1f MB | %8.3f s | grep -c %6.3f s | %6.1f x grep | Spitze %7.1f MB\n",
        name.constData(), MB(größe), laden->sekunden, *grep, laden->sekunden / *grep, MB(laden->spitze));
    const std::optional<Messung> speichern = Läufe(pfad, true, läufe);
    if (!speichern) {
        std::printf("Speichern | %s | Datei %5.1f MB | gescheitert\n", name.constData(), MB(größe));
        return 1;
    }
    std::printf("Speichern | %s | Datei %5.1f MB | %8.3f s | Spitze %7.1f MB\n", name.constData(), MB(größe),
        speichern->sekunden, MB(speichern->spitze));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && (args[0] == u"--laden" || args[0] == u"--speichern"))
        return Lauf(args[1], args[0] == u"--speichern");
    if ((args.size() == 3 || args.size() == 4) && args[0] == u"--erzeugen")
        return Erzeugen(args[1], args[2].toInt(), args.size() == 4 ? args[3].toInt() : 0) ? 0 : 1;

    int läufe = 5;
    if (args.size() >= 2 && args[0] == u"--läufe") {
        läufe = qMax(1, args[1].toInt());
        args.remove(0, 2);
    }
    QList<int> größen;
    for (const QString& a : std::as_const(args))
        größen << a.toInt();
    if (größen.isEmpty())
        größen = { 4, 16 };

    std::printf("Last vorher: %s | Median aus %d Läufen\n", qPrintable(Last()), läufe);
    QTemporaryDir ordner;
    int fehler = 0;
    for (const int mb : größen) {
        for (const int je : { 0, 20, -1 }) {
            const QString pfad = ordner.filePath(QStringLiteral("hkcu_%1_%2.reg").arg(mb).arg(je));
            if (!Erzeugen(pfad, mb, je)) {
                std::fprintf(stderr, "Kann %s nicht schreiben\n", qPrintable(pfad));
                return 1;
            }
            const QString form = je == 0 ? QStringLiteral("ein Schlüssel")
                : je > 0                 ? QStringLiteral("je 20 Werte")
                                         : QStringLiteral("tiefer Schl.");
            fehler += Messen(pfad, form, läufe);
            QFile::remove(pfad);
            QFile::remove(pfad + QStringLiteral(".defekt"));
        }
    }
    std::printf("Last nachher: %s\n", qPrintable(Last()));
    return fehler == 0 ? 0 : 1;
}
