// Kopieren in einen Ordner, wie es der Kopierdialog tut: ein Lauf kopiert
// viele kleine Dateien in einen leeren Ordner und in einen Ordner, der schon
// viele andere Dateien hält; daneben das Verhältnis der beiden. Gemessen wird
// der ganze Lauf (DateienKopierenVerschieben) mit Anlegen, Schreiben, fsync
// und Umbenennen jeder Datei, fünfmal, gedruckt wird der Median in ms. Kleine
// Dateien, damit sich zeigt, was je Datei zum Kopieren dazukommt.
//
// Gemessen wird im temporären Ordner und, wo es ein anderes Dateisystem ist,
// unter /dev/shm.
//
//   bench_Kopieren [Dateien je Lauf] [Dateien im vollen Ordner]   (Standard 1000 20000)
#include "Messen.h"
#include "StilleUmgebung.h"

#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexEintrag.h"
#include "fileops/Kopieren.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdio>

namespace {

bool DateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// n Quelldateien in quelle, alle im Index und gewählt.
Feld<qint32> QuellenAnlegen(Programm& p, const QString& quelle, qint32 n)
{
    QDir().mkpath(quelle);
    IndexZustand& x = p.index;
    IndexFelderFürVorgemerkte(x, n);
    Feld<qint32> einträge(n);
    const QByteArray inhalt(16 * 1024, '\x55');
    for (qint32 i = 1; i <= n; ++i) {
        const QString pfad = quelle + QStringLiteral("/Lied %1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        if (!DateiSchreiben(pfad, inhalt))
            return {};
        x.IndexAnzahl = i;
        x.IndexPfade[i] = pfad;
        x.IndexEintrag[i] = p.konstanten.LeererEintrag;
        einträge[i] = i;
    }
    x.IndexTreffer.dimensionieren(n, true);
    HauptfensterZustand& h = p.hauptfenster;
    h.AuswahlEinträge = einträge;
    h.AuswahlAnzahl = n;
    // Ohne Fenster läuft der Fortschritt nur mit StartBildschirm 0 weiter; am
    // Ende nur die Zeilen der Auswahl neu, keine Suche.
    p.einstellungen.intEinstellungenStartBildschirm = 0;
    p.einstellungen.intEinstellungenSucheNichtBeiTAGEditor = 1;
    p.einstellungen.intEinstellungenLeereOrdnerLöschen = 0;
    return einträge;
}

// Millisekunden für einen Lauf nach ziel; vor jedem Lauf gehen die Kopien
// des vorigen (die übrigen Dateien im Ordner bleiben).
double LaufMessen(Programm& p, const Feld<qint32>& einträge, const QString& ziel, bool& ok)
{
    KopierenEingaben e;
    e.ordner = ziel + QLatin1Char('/');
    e.überschreiben = 1;
    const auto aufräumen = [&] {
        for (qint32 i = 1; i <= einträge.obergrenze(); ++i)
            QFile::remove(e.ordner + QFileInfo(p.index.IndexPfade[einträge[i]]).fileName());
    };
    const double ms = MedianMessen(aufräumen, [&] {
        ok = DateienKopierenVerschieben(p, einträge, e).erledigt == einträge.obergrenze() && ok;
    });
    aufräumen();
    return ms;
}

bool OrtMessen(const QString& wurzel, const char* ort, qint32 n, qint32 voll)
{
    StillesProgramm s(wurzel);
    Programm& p = s.p;
    const Feld<qint32> einträge = QuellenAnlegen(p, wurzel + QStringLiteral("/quelle"), n);
    const QString leer = wurzel + QStringLiteral("/leer");
    const QString dicht = wurzel + QStringLiteral("/voll");
    if (einträge.obergrenze() != n || !QDir().mkpath(leer) || !QDir().mkpath(dicht))
        return false;
    for (qint32 i = 1; i <= voll; ++i)
        if (!DateiSchreiben(dicht + QStringLiteral("/Andere %1.mp3").arg(i, 6, 10, QLatin1Char('0')), "x"))
            return false;

    bool ok = true;
    const double msLeer = LaufMessen(p, einträge, leer, ok);
    const double msVoll = LaufMessen(p, einträge, dicht, ok);
    std::printf("%s: %d Dateien kopieren\n", ort, n);
    std::printf("  in einen leeren Ordner:            %9.1f ms  (%.2f ms je Datei)\n", msLeer, msLeer / n);
    std::printf("  in einen Ordner mit %6d Dateien: %9.1f ms  (%.2f ms je Datei)\n", voll, msVoll, msVoll / n);
    std::printf("  Kopieren %s: Verhältnis voll/leer %.2f× (Ziel ≤ 1,5×)%s\n", ort, msVoll / msLeer,
                ok ? "" : "  FEHLER");
    std::fflush(stdout);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint32 n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const qint32 voll = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20000;
    if (n < 1 || voll < 0) {
        std::fprintf(stderr, "Aufruf: bench_Kopieren [Dateien je Lauf] [Dateien im vollen Ordner]\n");
        return 2;
    }
    bool ok = true;
    QTemporaryDir tmp;
    ok = tmp.isValid() && OrtMessen(tmp.path(), "temporärer Ordner", n, voll) && ok;

    struct stat hier {}, shm {};
    QTemporaryDir imSpeicher(QStringLiteral("/dev/shm/bench-kopieren-XXXXXX"));
    if (imSpeicher.isValid() && ::stat(QFile::encodeName(tmp.path()).constData(), &hier) == 0
        && ::stat(QFile::encodeName(imSpeicher.path()).constData(), &shm) == 0 && hier.st_dev != shm.st_dev)
        ok = OrtMessen(imSpeicher.path(), "/dev/shm", n, voll) && ok;
    return ok ? 0 : 1;
}
