// Einen Ordnerbaum synthetischer MP3-Dateien zu einem leeren Index hinzufügen:
// Dateien je Sekunde vom ersten Schritt der Suche bis zur Übernahme, mit der
// Standard-Lesemaske und ohne Lesen; dazu Suche und Übernahme allein, das
// Lesen allein auf denselben Dateien (und das Verhältnis) und das erneute
// Hinzufügen (jede Datei schon im Index, Test auf Doppelte), auch gegen einen
// Index mit einer Million Einträgen, und tausend neue Dateien zu diesem Index
// (mit eigenen Namen und mit Namen, die er vielfach hält).
//
//   bench_Hinzufuegen [Dateien] [Dateien je Ordner] [Einträge des großen Index]
//                                                   (Vorgabe 10000, 100 und 1000000)
#include "MedienBaum.h"
#include "StilleUmgebung.h"

#include "common/Einstellungen.h"
#include "common/Hilfen.h"
#include "common/IndexOptionen.h"
#include "common/Programm.h"
#include "formats/Medien.h"
#include "index/Dateisuche.h"
#include "index/Hinzufuegen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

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

// Die Dateien des Baums in der Reihenfolge der Ordnersuche.
Feld<QString> BaumDateien(Programm& p, const QString& wurzel)
{
    QString o = wurzel;
    GefundeneDateiMerken(p, QString(), 1);
    DateienSuchenAPI(p, o, Feld<QString> { QString() }, 1, 0);
    Feld<QString> dateien(p.gefundeneDateien.anzahl);
    for (qint32 i = 1; i <= p.gefundeneDateien.anzahl; ++i)
        dateien[i] = p.gefundeneDateien.liste[i];
    GefundeneDateiMerken(p, QString(), 1);
    return dateien;
}

// Der Medienleser allein auf denselben Dateien, mit der Maske und den
// Datei-Informationen, die das Hinzufügen aus der Einstellung lesen nimmt;
// ohne die Kennung des Mediums, die das Hinzufügen je Datei dazu erfragt.
Messung NurLesen(Programm& p, const Feld<QString>& dateien, const QString& lesen)
{
    MedienLeseUmgebung umgebung = MedienLeseUmgebungAus(p);
    umgebung.MediumKennungLesen = nullptr;
    const QString maske = MedienMaske(lesen);
    const bool dateiInfo = lesen.size() >= 3 && lesen[2] == u'1';
    qint32 gelesen = 0;
    QElapsedTimer uhr;
    uhr.start();
    for (const QString& pfad : dateien) {
        const IndexEintrag e
            = MedienInfosLesen(p, pfad, p.konstanten.LeererEintrag, maske, false, dateiInfo, dateiInfo, umgebung);
        gelesen += e.Datei_Typ == 1 ? 1 : 0;
    }
    return { uhr.nsecsElapsed() / 1e9, gelesen };
}

Messung Median(std::vector<Messung> m)
{
    std::sort(m.begin(), m.end(), [](const Messung& a, const Messung& b) { return a.sekunden < b.sekunden; });
    return m[m.size() / 2];
}

// Ein Index mit anzahl Einträgen im Speicher, zwischen denen die Dateien des
// Baums verstreut stehen: jede ist darin schon enthalten.
void GroßerIndex(Programm& p, const Feld<QString>& dateien, qint32 anzahl)
{
    anzahl = std::max<qint32>(anzahl, qint32(dateien.obergrenze()));
    IndexZustand& x = p.index;
    x.IndexAnzahl = 0;
    IndexFelderDimensionieren(x, anzahl, false);
    const qint32 abstand = std::max<qint32>(1, anzahl / std::max<qint32>(1, qint32(dateien.obergrenze())));
    qint32 nächste = 1;
    for (qint32 i = 1; i <= anzahl; ++i) {
        if (i % abstand == 0 && nächste <= dateien.obergrenze())
            x.IndexPfade[i] = dateien[nächste++];
        else
            x.IndexPfade[i] = QStringLiteral("/srv/Sammlung/Interpret %1/Album %2/%3 - Lied.mp3")
                                  .arg(i / 1000)
                                  .arg(i / 10)
                                  .arg(i % 10 + 1, 3, 10, QLatin1Char('0'));
    }
    // Was nicht mehr zwischen die anderen passte, kommt ans Ende.
    for (qint32 i = anzahl; nächste <= dateien.obergrenze(); --i)
        x.IndexPfade[i] = dateien[nächste++];
    x.IndexAnzahl = anzahl;
    x.IndexGeändert = false;
}

// anzahl kleine Dateien mit der Endung ".mp3" (gelesen wird nichts), je
// hundert in einem Ordner: mit gleicheNamen heißen sie wie die des Baums
// ("001 - Lied.mp3" …), sonst jede anders.
void NeueDateien(const QString& wurzel, int anzahl, bool gleicheNamen)
{
    for (int i = 0; i < anzahl; ++i) {
        const QString ordner = QStringLiteral("%1/Album %2").arg(wurzel).arg(i / 100);
        if (i % 100 == 0)
            QDir().mkpath(ordner);
        const QString name = gleicheNamen ? QStringLiteral("%1 - Lied.mp3").arg(i % 100 + 1, 3, 10, QLatin1Char('0'))
                                          : QStringLiteral("Neu %1.mp3").arg(i);
        QFile f(ordner + QLatin1Char('/') + name);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int dateien = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int jeOrdner = argc > 2 ? std::max(1, atoi(argv[2])) : 100;
    const int großerIndex = argc > 3 ? std::max(1, atoi(argv[3])) : 1000000;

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
    Zeile("erneut hinzufügen, alles doppelt, erster Lauf", OrdnerHinzufügen(p, wurzel, QStringLiteral("101")), dateien);
    std::vector<Messung> doppelt;
    for (int i = 0; i < 3; ++i)
        doppelt.push_back(OrdnerHinzufügen(p, wurzel, QStringLiteral("101")));
    Zeile("erneut hinzufügen, alles doppelt (Median aus 3)", Median(doppelt), dateien);

    // Hinzufügen mit Lesen gegen das Lesen allein auf denselben Dateien, je
    // dreimal im Wechsel; verglichen werden die Mediane.
    const Feld<QString> baum = BaumDateien(p, wurzel);
    std::vector<Messung> hinzu, lesen;
    for (int r = 0; r < 3; ++r) {
        IndexLeeren(p);
        hinzu.push_back(OrdnerHinzufügen(p, wurzel, QStringLiteral("101")));
        lesen.push_back(NurLesen(p, baum, QStringLiteral("101")));
    }
    std::printf("\n");
    Zeile("Hinzufügen mit Lesen, Maske \"101\" (Median aus 3)", Median(hinzu), dateien);
    Zeile("nur das Lesen derselben Dateien (Median aus 3)", Median(lesen), dateien);
    std::printf("Verhältnis Hinzufügen / Lesen allein: %.2f\n\n", Median(hinzu).sekunden / Median(lesen).sekunden);
    {
        // Was das erneute Hinzufügen je Datei mindestens braucht: den Blick,
        // ob die gefundene Datei noch da ist.
        QElapsedTimer t;
        t.start();
        qint32 da = 0;
        for (const QString& pfad : baum)
            da += DateiExistiert(pfad) ? 1 : 0;
        Zeile("nur der Blick auf jede Datei (DateiExistiert)", { t.nsecsElapsed() / 1e9, 0 }, dateien);
        if (da != baum.obergrenze())
            std::printf("(%d von %d Dateien fehlen)\n", qint32(baum.obergrenze()) - da, qint32(baum.obergrenze()));
    }

    // Alles schon in einem großen Index: der Test auf Doppelte je Datei darf
    // nicht mit dem Index wachsen. Ein Durchgang baut einmal eine Tabelle der
    // Pfade (nach einigen Prüfungen ohne sie); ihr Bau steht für sich.
    QElapsedTimer bau;
    bau.start();
    GroßerIndex(p, baum, großerIndex);
    std::printf("Index mit %d Einträgen im Speicher in %.1f s gebaut\n", p.index.IndexAnzahl, bau.nsecsElapsed() / 1e9);
    {
        p.einstellungen.strEinstellungenMp3TagLesen = QStringLiteral("101");
        HinzufügenVorbereiten(p);
        QElapsedTimer t;
        t.start();
        DateienZumIndexHinzufügen(p, baum[baum.obergrenze()], 1, 0);
        std::printf("%-52s %9.3f s\n", "eine Prüfung ohne Tabelle (großer Index)", t.nsecsElapsed() / 1e9);
        DateiListeHinzuBeenden(p);
        IndexPfadTabelle tabelle;
        t.restart();
        tabelle.Bereitstellen(p.index);
        std::printf("%-52s %9.3f s\n", "Bau der Pfadtabelle (großer Index)", t.nsecsElapsed() / 1e9);
    }
    Zeile("erneut hinzufügen, alles doppelt (großer Index)", OrdnerHinzufügen(p, wurzel, QStringLiteral("101")), dateien);

    // Neue Dateien zu einem großen Index, ohne Lesen: jede geht durch den
    // Test auf Doppelte, den ihr Pfad allein nicht entscheidet. Die
    // erfundenen Einträge des Index heißen "001 - Lied.mp3" bis "010 - Lied.mp3"
    // und liegen auf keinem Datenträger.
    constexpr int neue = 1000;
    for (const bool gleicheNamen : { false, true }) {
        const QString neuOrdner = ordner.path() + (gleicheNamen ? QStringLiteral("/NeuGleich") : QStringLiteral("/NeuEigen"));
        NeueDateien(neuOrdner, neue, gleicheNamen);
        GroßerIndex(p, baum, großerIndex);
        Zeile(gleicheNamen ? "1000 neue, Namen wie im Index (großer Index)" : "1000 neue, eigene Namen (großer Index)",
            OrdnerHinzufügen(p, neuOrdner, QStringLiteral("000")), neue);
    }
    return 0;
}
