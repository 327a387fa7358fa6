// Die Mehrfachsuche mit vielen Zeilen in lateinischer und in chinesischer
// Schrift: dieselben Zeilen (gleich viele Wörter, gleich lange Wörter), einmal
// mit Buchstaben, einmal mit CJK-Zeichen aus dem ganzen Block der
// vereinheitlichten Ideogramme. Der Index hält jeden erzeugten Eintrag zweimal:
// wie erzeugt und Zeichen für Zeichen in CJK übertragen, so dass beide Schriften
// gleich viel finden. Jede Schrift läuft in einem eigenen Prozess; gedruckt
// werden der Median aus drei Läufen in ms und die Spitze des Speichers während
// eines Laufs über dem Stand davor.
//
//   bench_Mehrfachsuche [Zeilen [Einträge]]   Standard: 10000 Zeilen, 50000 erzeugte Einträge
//   bench_Mehrfachsuche --schrift latein|cjk Zeilen Einträge   misst nur eine Schrift
#include "IndexGenerator.h"
#include "Messen.h"
#include "StilleUmgebung.h"

#include "common/IndexEintrag.h"
#include "common/Programm.h"
#include "search/Mehrfachsuche.h"
#include "search/SuchZustand.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

constexpr char16_t CjkAnfang = 0x4E00, CjkAnzahl = 0x9FFF - 0x4E00 + 1;

// Ein Buchstabe (gefaltet) auf ein festes CJK-Zeichen; alles andere bleibt.
QString NachCjk(const QString& text)
{
    QString t = text;
    for (QChar& z : t) {
        const char16_t g = z.toCaseFolded().unicode();
        if (QChar(g).isLetter())
            z = QChar(char16_t(CjkAnfang + (g * 7919u) % CjkAnzahl));
    }
    return t;
}

// Hängt hinter die erzeugten Einträge je einen Zwilling in CJK an.
void ZwillingeAnhängen(Programm& p)
{
    IndexZustand& x = p.index;
    const qint32 n = x.IndexAnzahl;
    IndexFelderDimensionieren(x, 2 * n, true);
    for (qint32 e = 1; e <= n; ++e) {
        IndexEintrag z = x.IndexEintrag[e];
        // Teilen sich ID3v1 und ID3v2 einen Text, bleibt das beim Zwilling so.
        for (auto [v2, v1] : {std::pair{&z.Tag_ID3v2_TPE1, &z.Tag_ID3v1_Interpret},
                              std::pair{&z.Tag_ID3v2_TIT2, &z.Tag_ID3v1_Titel},
                              std::pair{&z.Tag_ID3v2_TALB, &z.Tag_ID3v1_Album}}) {
            const bool geteilt = v1->ansicht().utf16() == v2->ansicht().utf16() && v1->size() == v2->size();
            *v2 = NachCjk(*v2);
            *v1 = geteilt ? *v2 : IndexText(NachCjk(*v1));
        }
        x.IndexEintrag[n + e] = z;
        x.IndexPfade[n + e] = NachCjk(x.IndexPfade[e]);
        x.IndexTreffer[n + e] = 1;
    }
    x.IndexAnzahl = 2 * n;
}

// Die Hälfte der Zeilen nennt Interpret und Titel eines Eintrags, die andere
// Hälfte sind zufällige Wörter von zwei bis acht Zeichen.
QStringList Zeilen(const Programm& p, qint32 erzeugt, int anzahl, bool cjk)
{
    static const QString buchstaben = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüß");
    QRandomGenerator z(2024);
    QStringList zeilen;
    for (int i = 0; i < anzahl; ++i) {
        QString zeile;
        if (z.bounded(2) == 0) {
            const IndexEintrag& e = p.index.IndexEintrag[qint32(z.bounded(erzeugt)) + 1];
            zeile = e.Tag_ID3v1_Interpret + QStringLiteral(" - ") + e.Tag_ID3v1_Titel;
            if (cjk)
                zeile = NachCjk(zeile);
        } else {
            for (int w = int(z.bounded(1, 5)); w > 0; --w) {
                if (!zeile.isEmpty())
                    zeile += QLatin1Char(' ');
                for (int l = int(z.bounded(2, 9)); l > 0; --l) {
                    const quint32 wahl = z.generate();
                    zeile += cjk ? QChar(char16_t(CjkAnfang + wahl % CjkAnzahl)) : buchstaben.at(wahl % buchstaben.size());
                }
            }
        }
        zeilen << zeile;
    }
    return zeilen;
}

// Ein Wert aus /proc/self/status in kB (VmRSS, VmHWM).
qint64 StatusKb(const char* name)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith(name))
            return zeile.mid(qsizetype(qstrlen(name)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Setzt die Spitze (VmHWM) auf den jetzigen Stand zurück.
bool SpitzeZurücksetzen()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

struct Messung {
    double ms = 0;
    double spitzeMb = 0;
    qint32 treffer = 0;
};

std::optional<Messung> SchriftMessen(bool cjk, int zeilenAnzahl, qint32 einträge)
{
    QTemporaryDir ordner;
    StillesProgramm s(ordner.path());
    Programm& p = s.p;
    if (!indexgenerator::ErzeugtenIndexLaden(p, ordner.path(), einträge))
        return std::nullopt;
    ZwillingeAnhängen(p);
    const QString text = Zeilen(p, einträge, zeilenAnzahl, cjk).join(QStringLiteral("\r\n"));

    // Was das Laden übrig ließ, geht an das System zurück: gemessen wird nur der Lauf.
    malloc_trim(0);
    const qint64 vorher = StatusKb("VmRSS:");
    if (!SpitzeZurücksetzen())
        return std::nullopt;
    if (!MehrfachsucheVerarbeiten(p, text))
        return std::nullopt;
    Messung m;
    m.spitzeMb = double(StatusKb("VmHWM:") - vorher) / 1024.0;
    m.treffer = p.suche.MehrfachTrefferAnzahl;
    m.ms = MedianMessen({}, [&] { (void)MehrfachsucheVerarbeiten(p, text); }, 3);
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.size() == 4 && args[0] == QLatin1String("--schrift")) {
        const auto m = SchriftMessen(args[1] == QLatin1String("cjk"), args[2].toInt(), args[3].toInt());
        if (!m)
            return 1;
        // Eine Zeile für den Aufrufer: ms, MB, Treffer.
        std::printf("%.2f %.2f %d\n", m->ms, m->spitzeMb, m->treffer);
        return 0;
    }
    const int zeilen = args.value(0, QStringLiteral("10000")).toInt();
    const qint32 einträge = args.value(1, QStringLiteral("50000")).toInt();
    std::printf("Mehrfachsuche: %d Zeilen, Index mit %d Einträgen (die Hälfte in CJK)\n", zeilen, 2 * einträge);
    QHash<QString, Messung> ergebnis;
    for (const QString& schrift : {QStringLiteral("latein"), QStringLiteral("cjk")}) {
        QProcess kind;
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kind.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--schrift"), schrift, QString::number(zeilen), QString::number(einträge)});
        if (!kind.waitForFinished(-1) || kind.exitCode() != 0) {
            std::fprintf(stderr, "Messung %s gescheitert\n", qPrintable(schrift));
            return 1;
        }
        const QList<QByteArray> werte = kind.readAllStandardOutput().trimmed().split(' ');
        Messung m{werte.value(0).toDouble(), werte.value(1).toDouble(), werte.value(2).toInt()};
        ergebnis.insert(schrift, m);
        std::printf("%-8s %10.2f ms   Spitze +%8.1f MB   %d Treffer\n", qPrintable(schrift), m.ms, m.spitzeMb, m.treffer);
        std::fflush(stdout);
    }
    const Messung& l = ergebnis[QStringLiteral("latein")];
    const Messung& c = ergebnis[QStringLiteral("cjk")];
    std::printf("CJK/Latein: Zeit %.2f, Speicher %.2f\n", c.ms / l.ms, l.spitzeMb > 0 ? c.spitzeMb / l.spitzeMb : 0.0);
    return 0;
}
