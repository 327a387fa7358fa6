#pragma once
// Erzeugt einen Ordnerbaum synthetischer Mediendateien für bench_Medien: MP3
// mit ID3v1, ID3v2.2/2.3/2.4 verschiedener Größe (auch mit großem Bild),
// Lyrics3, Xing-Köpfen und WAV. Die Audiodaten sind Löcher einer dünn
// besetzten Datei: die Dateien haben echte Längen, belegen aber kaum Platz.
// Vor den Tags am Ende stehen wie in echten Dateien einige ganze Frames: wer
// den letzten Frame sucht (TagLib für die Dauer ohne VBR-Kopf), findet ihn
// dort und läuft nicht rückwärts durch die Löcher.
#include "../tests/formats/MedienBau.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

namespace medienbaum {

struct Art {
    QString name;
    QString endung;
    QByteArray anfang; // Tags und erster Frame
    qint64 länge; // ganze Datei
    QByteArray ende; // was vor dem Dateiende steht (Lyrics3, ID3v1)
};

inline QList<Art> Arten()
{
    using namespace bau;
    const QByteArray texte = Text23("TIT2", "Ein Titel") + Text23("TPE1", "Ein Interpret") + Text23("TALB", "Ein Album")
        + Frame23("COMM", QByteArray("\0eng\0Ein Kommentar", 18)) + Text23("TRCK", "3/12");
    const QByteArray texte24
        = Frame24("TIT2", "\x03Ein Titel") + Frame24("TPE1", "\x03Ein Interpret") + Frame24("TALB", "\x03Ein Album");
    const QByteArray texte22
        = Frame22("TT2", QByteArray("\0Ein Titel", 10)) + Frame22("TP1", QByteArray("\0Ein Interpret", 14));
    const QByteArray bild = Frame23("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + QByteArray(300 * 1024, '\xAB'));
    const QByteArray bild24 = Frame24("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + QByteArray(500 * 1024, '\xCD'));
    const QByteArray id3v1 = Id3v1("Ein Titel", "Ein Interpret", "Ein Album", "2003", "Kommentar", 17);
    const QByteArray lyrics = Lyrics3v2(LyricsFeld("IND", "11") + LyricsFeld("LYR", QByteArray(2000, 'l')));
    // Je ein ganzer Frame und der Kopf des nächsten: erst er bestätigt den ersten.
    const QByteArray cbr = Mpeg(0xFFFB9044, 417 + 4); // 128 kbit/s, 44100 Hz
    const QByteArray xing = MitXing(Mpeg(0xFFFB9064, 417 + 4), 36, "Xing", 0x0F, 9000);
    const QByteArray xingMono2 = MitXing(Mpeg(0xFFF384C4, 192 + 4), 13, "Xing", 0x01, 9000);
    const auto schluss = [](quint32 kopf) { return Mpeg(kopf, 3 * FrameLänge(kopf)); };
    const QByteArray cbrEnde = schluss(0xFFFB9044), xingEnde = schluss(0xFFFB9064), mono2Ende = schluss(0xFFF384C4);
    constexpr qint64 mb4 = 4'000'000;
    return {
        { "mp3: ID3v2.3 klein, ID3v1", ".mp3", Id3v2(3, texte, 1024) + cbr, mb4, cbrEnde + id3v1 },
        { "mp3: ID3v2.3 mit 300-KB-Bild, Xing", ".mp3", Id3v2(3, texte + bild, 2048) + xing, mb4 + 300 * 1024,
            xingEnde + id3v1 },
        { "mp3: ID3v2.4 mit 500-KB-Bild, Xing", ".mp3", Id3v2(4, texte24 + bild24, 0) + xing, mb4 + 500 * 1024,
            xingEnde },
        { "mp3: ID3v2.2, ID3v1", ".mp3", Id3v2(2, texte22, 256) + cbr, mb4, cbrEnde + id3v1 },
        { "mp3: ID3v2.3, Lyrics3, ID3v1", ".mp3", Id3v2(3, texte, 512) + cbr, mb4, cbrEnde + lyrics + id3v1 },
        { "mp3: MPEG-2 mono, Xing", ".mp3", Id3v2(3, texte, 512) + xingMono2, 2'000'000, mono2Ende },
        { "mp3: ohne Tags", ".mp3", cbr, mb4, cbrEnde },
        { "wav: 16 Bit Stereo", ".wav", Wav(2, 44100, 16, 0), 10'000'000, {} },
    };
}

// Schreibt eine Datei der Art: Anfang, Füllung bis zur Länge, Ende. false,
// wenn sie sich nicht anlegen lässt.
inline bool Schreiben(const QString& pfad, const Art& art)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(art.anfang);
    f.resize(art.länge - art.ende.size());
    f.seek(art.länge - art.ende.size());
    f.write(art.ende);
    return true;
}

// Legt je Art anzahlJeArt Dateien in Unterordnern an; liefert die Pfade je Art.
inline QList<QStringList> Erzeugen(const QString& ordner, int anzahlJeArt)
{
    QList<QStringList> pfade;
    const QList<Art> arten = Arten();
    for (int a = 0; a < arten.size(); ++a) {
        const Art& art = arten[a];
        QStringList liste;
        const QString unterordner = QStringLiteral("%1/Art%2").arg(ordner).arg(a);
        QDir().mkpath(unterordner);
        for (int i = 0; i < anzahlJeArt; ++i) {
            const QString pfad
                = QStringLiteral("%1/Lied %2%3").arg(unterordner).arg(i, 4, 10, QLatin1Char('0')).arg(art.endung);
            if (Schreiben(pfad, art))
                liste << pfad;
        }
        pfade << liste;
    }
    return pfade;
}

} // namespace medienbaum
