// Einen Ordnerbaum synthetischer MP3-Dateien zu einem leeren Index hinzufügen:
// Dateien je Sekunde vom ersten Schritt der Suche bis zur Übernahme, mit der
// Standard-Lesemaske und ohne Lesen; dazu Suche und Übernahme allein und das
// erneute Hinzufügen (jede Datei schon im Index, Test auf Doppelte).
//
//   bench_Hinzufuegen [Dateien] [Dateien je Ordner]     (Vorgabe 10000 und 100)
#include "MedienBaum.h"
#include "StilleUmgebung.h"

#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "common/Programm.h"
#include "index/Dateisuche.h"
#include "index/Hinzufuegen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

// Die MP3-Arten des Medienbaums: jede zehnte Datei mit einem 300-KB-Bild im
// ID3v2-Tag, die anderen reihum aus den Arten ohne Bild.
qint64 BaumErzeugen(const QString& wurzel, int dateien, int jeOrdner)
{
    QList<medienbaum::Art> klein;
    std::optional<medienbaum::Art> bild;
    for (const medienbaum::Art& a : medienbaum::Arten()) {
        if (a.endung != u".mp3")
            continue;
        if (a.anfang.size() < 100 * 1024)
            klein << a;
        else if (!bild)
            bild = a;
    }
    qint64 geschrieben = 0;
    for (int i = 0; i < dateien; ++i) {
        // Interpret/Album/Lied: jeOrdner Dateien je Album, zehn Alben je Interpret.
        const int album = i / jeOrdner;
        const QString ordner = QStringLiteral("%1/Interpret %2/Album %3").arg(wurzel).arg(album / 10).arg(album);
        if (i % jeOrdner == 0)
            QDir().mkpath(ordner);
        const medienbaum::Art& art = i % 10 == 9 && bild ? *bild : klein[i % klein.size()];
        if (!medienbaum::Schreiben(
                QStringLiteral("%1/%2 - Lied.mp3").arg(ordner).arg(i % jeOrdner + 1, 3, 10, QLatin1Char('0')), art))
            continue;
        geschrieben += art.anfang.size() + art.ende.size();
    }
    return geschrieben;
}

void IndexLeeren(Programm& p)
{
    p.index.IndexAnzahl = 0;
    IndexFelderDimensionieren(p.index, 1000, false);
    p.index.IndexGeändert = false;
}

struct Messung {
    double sekunden = 0;
    qint32 anzahl = 0;
};

Messung OrdnerHinzufügen(Programm& p, const QString& wurzel, const QString& lesen)
{
    p.einstellungen.strEinstellungenMp3TagLesen = lesen;
    const qint32 vorher = p.index.IndexAnzahl;
    QString ordner = wurzel;
    QElapsedTimer uhr;
    uhr.start();
    EinfachOrdnerHinzufügen(p, ordner, { .unterordner = true });
    return { uhr.nsecsElapsed() / 1e9, p.index.IndexAnzahl - vorher };
}

void Zeile(const char* was, const Messung& m, qint32 dateien)
{
    std::printf("%-52s %9.3f s %10.0f Dateien/s %8.1f µs/Datei  (%d neu)\n", was, m.sekunden, dateien / m.sekunden,
        m.sekunden * 1e6 / dateien, m.anzahl);
}

} // namespace

int main(int argc, char** argv)
{
    const int dateien = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int jeOrdner = argc > 2 ? std::max(1, atoi(argv[2])) : 100;

    QTemporaryDir ordner;
    StillesProgramm still(ordner.path());
    Programm& p = still.p;
    EinstellungenZustand& e = p.einstellungen;
    e.intEinstellungenStartBildschirm = 0; // die stille Oberfläche zeigt kein Fenster
    e.intEinstellungenHinzufügenKeineDoppelten = 1;
    e.intEinstellungenLeereOrdnerLöschen = 1;
    e.lngEinstellungenTAGsBytesSuchen = 102400;
    p.indexOptionen.DateitypSchlüssel = p.konstanten.StandardDateitypen.Schlüssel;
    p.indexOptionen.DateitypFlags = p.konstanten.StandardDateitypen.Flags;
    p.indexOptionen.DateitypenKeine = 0;

    const QString wurzel = ordner.path() + QStringLiteral("/Musik");
    QElapsedTimer bauzeit;
    bauzeit.start();
    const qint64 bytes = BaumErzeugen(wurzel, dateien, jeOrdner);
    std::printf("%d MP3-Dateien in %d Ordnern (%.1f MB Tags und Köpfe) in %.1f s erzeugt\n\n", dateien,
        (dateien + jeOrdner - 1) / jeOrdner, bytes / 1e6, bauzeit.nsecsElapsed() / 1e9);

    // Der erste Lauf liest, was gerade geschrieben wurde (im Seiten-Cache);
    // die folgenden sind warm.
    IndexLeeren(p);
    Zeile("erster Lauf, Maske \"101\" (Standard)", OrdnerHinzufügen(p, wurzel, QStringLiteral("101")), dateien);

    IndexLeeren(p);
    Zeile("Suche + Übernahme mit Lesen, Maske \"101\"", OrdnerHinzufügen(p, wurzel, QStringLiteral("101")), dateien);
    IndexLeeren(p);
    Zeile("Suche + Übernahme mit Lesen, Maske \"111\"", OrdnerHinzufügen(p, wurzel, QStringLiteral("111")), dateien);
    IndexLeeren(p);
    Zeile("Suche + Übernahme ohne Lesen, Maske \"000\"", OrdnerHinzufügen(p, wurzel, QStringLiteral("000")), dateien);

    // Die Teile allein.
    {
        QString o = wurzel;
        GefundeneDateiMerken(p, QString(), 1);
        QElapsedTimer t;
        t.start();
        DateienSuchenAPI(p, o, Feld<QString> { QString() }, 1, -1);
        Zeile("nur die Ordnersuche (DateienSuchenAPI)", { t.nsecsElapsed() / 1e9, p.gefundeneDateien.anzahl }, dateien);
        GefundeneDateiMerken(p, QString(), 1);
    }
    {
        IndexLeeren(p);
        p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("000");
        HinzufügenVorbereiten(p);
        const QString a = wurzel + QStringLiteral("/Interpret 0/Album 0/001 - Lied.mp3");
        for (int i = 0; i < dateien; ++i)
            DateienZumIndexHinzufügen(p, a, 0, 0);
        QElapsedTimer t;
        t.start();
        DateiListeHinzuBeenden(p);
        Zeile("nur die Übernahme (DateiListeHinzuBeenden)", { t.nsecsElapsed() / 1e9, p.index.IndexAnzahl }, dateien);
    }

    // Alles schon im Index: jede Datei läuft durch den Test auf Doppelte
    // (ein Durchgang über den ganzen Index je Datei).
    IndexLeeren(p);
    OrdnerHinzufügen(p, wurzel, QStringLiteral("000"));
    Zeile("erneut hinzufügen, alles doppelt (Index voll)", OrdnerHinzufügen(p, wurzel, QStringLiteral("101")), dateien);
    return 0;
}
