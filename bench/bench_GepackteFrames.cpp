// Lesen und Speichern einer Datei, deren ID3v2.4-Tag lauter gepackte
// Kommentare anderer Programme hält (UTF-8, jeder entpackt einige MiB, alle
// zusammen weit mehr, als ein Lesen entpacken darf): Zeit und höchster
// Speicherbedarf (RSS) des Prozesses je Vorgang. Jeder Vorgang läuft in einem
// eigenen Prozess, damit der Speicher des einen den anderen nicht beschönigt;
// gezeigt wird der Median aus drei Läufen.
//
//   bench_GepackteFrames [Frames] [MiB je Frame, entpackt]   (Vorgabe 100 und 15)
#include "Messen.h"
#include "StilleUmgebung.h"

#include "../tests/formats/MedienBau.h"
#include "../tests/formats/SchreibPruefung.h"
#include "common/Einstellungen.h"
#include "common/TagEditorZustand.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Ein v2.4-Tag aus Titel und so vielen gepackten Kommentaren mit Datenlänge,
// jeder mit eigener Beschreibung, davor Titel und Interpret; dahinter Audio.
QByteArray DateiErzeugen(int frames, int mib)
{
    using namespace bau;
    QByteArray tag = Frame24("TIT2", QByteArray("\x03Titel", 6)) + Frame24("TPE1", QByteArray("\x03Wer", 4));
    for (int i = 0; i < frames; ++i) {
        // Lauter gleiche Zeichen: zlib packt sie so dicht, wie es kann (15 MiB
        // in 15 KB), wie in den Dateien, um die es geht.
        const QByteArray inhalt = '\x03' + QByteArray("deuTeil ") + QByteArray::number(i) + '\0'
            + QByteArray(qsizetype(mib) << 20, char('a' + i % 26));
        tag += Frame24("COMM", Syncsafe(quint32(inhalt.size())) + qCompress(inhalt).mid(4), 0x09);
    }
    return Id3v2(4, tag, 1000) + Mpeg(0xFFFB9044, 417 * 40);
}

// Ein Vorgang im eigenen Prozess: druckt "Sekunden höchster-Speicher-in-KB Ergebnis".
int Lauf(const QString& vorgang, const QString& vorlage)
{
    QTemporaryDir ordner;
    StillesProgramm still(ordner.path());
    Programm& p = still.p;
    p.einstellungen.lngEinstellungenTAGsBytesSuchen = 102400;
    p.einstellungen.lngEinstellungenTAGsProzentHinzufügen = 10;
    const QString pfad = ordner.filePath(QStringLiteral("a.mp3"));
    if (!QFile::copy(vorlage, pfad))
        return 1;
    TagEditorZustand editor;
    schreiben::EditorAufDatei(p, editor, pfad);

    QElapsedTimer uhr;
    uhr.start();
    QString ergebnis;
    if (vorgang == u"lesen") {
        IndexEintrag e;
        Mp3TAGLesenV2(p, pfad, e, 102400, RohFrames::Lesen);
        ergebnis = QStringLiteral("Titel '%1', Kommentar %2 Zeichen")
                       .arg(QString(e.Tag_ID3v2_TIT2))
                       .arg(QString(e.Tag_ID3v2_COMM).size());
    } else {
        IndexEintrag e;
        Mp3TAGLesenV2(p, pfad, e, 102400, RohFrames::Lesen);
        e.Tag_ID3v2_TIT2 = QStringLiteral("Neu");
        QString meldung;
        const bool gespeichert = Mp3TAGSpeichernV2(p, editor, 1, meldung, e);
        ergebnis = gespeichert ? QStringLiteral("gespeichert, %1 Bytes").arg(QFileInfo(pfad).size())
                               : QStringLiteral("abgelehnt: ") + meldung;
    }
    const double sekunden = double(uhr.nsecsElapsed()) / 1e9;
    std::printf("%.3f %ld %s\n", sekunden, long(Spitze() / 1024), qPrintable(ergebnis.replace(u'\n', u' ')));
    return 0;
}

struct Ergebnis {
    double sekunden = 0;
    long speicherKB = 0;
    QString text;
};

Ergebnis Messen(const QString& vorgang, const QString& vorlage)
{
    const QString zeile = MittlererLauf({ vorgang, vorlage });
    const QStringList w = zeile.split(u' ');
    if (w.size() < 3)
        return {};
    return { w[0].toDouble(), w[1].toLong(), zeile.section(u' ', 2) };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--lauf") == 0)
        return Lauf(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int mib = argc > 2 ? std::max(1, atoi(argv[2])) : 15;

    QTemporaryDir ordner;
    const QString vorlage = ordner.filePath(QStringLiteral("vorlage.mp3"));
    const QByteArray datei = DateiErzeugen(frames, mib);
    if (!schreiben::Anlegen(vorlage, datei))
        return 1;
    std::printf("ID3v2.4-Tag mit %d gepackten Kommentaren zu je %d MiB entpackt, Datei %.1f MB\n\n", frames, mib,
        double(datei.size()) / 1e6);
    for (const QString& vorgang : { QStringLiteral("lesen"), QStringLiteral("speichern") }) {
        const Ergebnis r = Messen(vorgang, vorlage);
        std::printf("%-10s %8.2f s  höchster Speicher %7.1f MB  (%s)\n", qPrintable(vorgang), r.sekunden,
            double(r.speicherKB) / 1024.0, qPrintable(r.text));
    }
    return 0;
}
