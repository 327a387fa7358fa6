#pragma once
// Gemeinsames der Fuzz-Ziele für die Schreiber und Entferner: die Eingabe
// wird eine Datei, die Operation läuft wie aus dem Tag-Editor, und danach
// gilt: abgelehnt heißt Byte für Byte unverändert; sonst ist genau ein Tag
// ersetzt, eingefügt oder entfernt, und jedes Byte davor und dahinter (das
// Audio) ist noch da. Die Tag-Grenzen bestimmt die Prüfung selbst aus den
// Bytes, nicht mit den Lesern des Programms.
#include "SchreibPruefung.h"
#include "formats/SicherSchreiben.h"
#include "common/Einstellungen.h"
#include "support/TestUmgebung.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

struct FuzzDatei {
    TestUmgebung u;
    TagEditorZustand editor;
    QString pfad = u.pfad(QStringLiteral("a.mp3"));
    QByteArray vorher;

    // Legt die Datei mit der Eingabe an und zeigt sie im Editor.
    void anlegen(const uint8_t* daten, size_t länge)
    {
        vorher = QByteArray(reinterpret_cast<const char*>(daten), qsizetype(länge));
        schreiben::Anlegen(pfad, vorher);
        // Was ein früherer Lauf an Zwischendateien ließ, stört den nächsten nicht.
        const QDir ordner = QFileInfo(pfad).dir();
        for (const QString& rest : ordner.entryList({ QFileInfo(pfad).fileName() + QStringLiteral("-neu*") }, QDir::Files))
            QFile::remove(ordner.filePath(rest));
        schreiben::EditorAufDatei(u.p, editor, pfad);
        u.p.einstellungen.lngEinstellungenTAGsBytesSuchen = 102400;
        u.p.einstellungen.lngEinstellungenTAGsProzentHinzufügen = 10;
        u.ui.meldungen.clear();
    }
    QByteArray nachher() const { return schreiben::Inhalt(pfad); }
};

inline FuzzDatei& Datei()
{
    static FuzzDatei datei;
    return datei;
}

[[noreturn]] inline void Verletzt(const char* was)
{
    std::fprintf(stderr, "Verletzt: %s\n", was);
    std::abort();
}

// Abgelehnt: die Datei muss genau die alte sein.
inline void Unverändert(const FuzzDatei& d)
{
    if (d.nachher() != d.vorher)
        Verletzt("abgelehnt, aber die Datei ist verändert");
}

// Die Länge eines ID3v2-Tags, der am Anfang von b beginnt (Kopf, Inhalt und
// in v2.4 der Fuß); -1, wenn dort keiner beginnt. Die Größe ist syncsafe;
// trägt ein Byte das oberste Bit, liest das Programm sie wie alte Schreiber
// sie schrieben: big-endian.
inline qint64 Id3v2Länge(QByteArrayView b)
{
    if (b.size() < 10 || !b.startsWith("ID3"))
        return -1;
    bool syncsafe = true;
    for (int i = 6; i < 10; ++i)
        syncsafe = syncsafe && !(quint8(b[i]) & 0x80);
    qint64 größe = 0;
    for (int i = 6; i < 10; ++i)
        größe = syncsafe ? größe << 7 | quint8(b[i]) : größe << 8 | quint8(b[i]);
    return 10 + größe + (quint8(b[3]) == 4 && (quint8(b[5]) & 0x10) ? 10 : 0);
}

// Ob rest aus alt entsteht, wenn genau ein ID3v2-Tag herausgenommen wird.
inline bool OhneEinenId3v2(const QByteArray& alt, const QByteArray& rest)
{
    const qint64 länge = alt.size() - rest.size();
    if (länge <= 0)
        return false;
    for (qsizetype a = alt.indexOf("ID3"); a >= 0; a = alt.indexOf("ID3", a + 1))
        if (Id3v2Länge(QByteArrayView(alt).sliced(a)) == länge && a + länge <= alt.size()
            && QByteArrayView(alt).first(a) == QByteArrayView(rest).first(a)
            && QByteArrayView(alt).sliced(a + länge) == QByteArrayView(rest).sliced(a))
            return true;
    return false;
}

// Ob b[a, e) ein Lyrics3-Block ist (Anfangs- und Endmarke).
inline bool IstLyricsBlock(QByteArrayView b, qsizetype a, qsizetype e)
{
    if (a < 0 || e > b.size() || e - a < 20)
        return false;
    const QByteArrayView block = b.sliced(a, e - a);
    return block.startsWith("LYRICSBEGIN") && (block.endsWith("LYRICS200") || block.endsWith("LYRICSEND"));
}
