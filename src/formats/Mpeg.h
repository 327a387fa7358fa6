#pragma once
// Der Kopf des ersten MPEG-Audio-Frames (ISO/IEC 11172-3, 13818-3 und MPEG 2.5)
// mit seinem VBR-Kopf ("Xing", "Info", "VBRI"): Bitrate, Frequenz, Dauer, Frames.
#include "common/IndexEintrag.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

class Bytequelle;

// --- Bitfolgen: Zahlen als Texte aus "0" und "1", höchstes Bit zuerst ------

// Genau 8 × byteAnzahl Zeichen; ein Wert ab 2^(8 × byteAnzahl) oder unter 0
// ergibt lauter "0", byteAnzahl <= 0 einen leeren Text.
QString ZahlZuBinär(double wert, int byteAnzahl);
// Die Bits der Bytes nacheinander, ohne die führenden Nullen des Ganzen
// (lauter Nullbytes ergeben einen leeren Text).
QString BytesZuBinär(QByteArrayView bytes);
// nullopt, wenn die Summe 2^31 erreicht (Überlauf).
std::optional<qint32> BinärZuLong(const QString& bits);
double BinärZuDouble(const QString& bits);

// --- Frame-Kopf -------------------------------------------------------------

// Was die Suche nach dem ersten Frame findet.
struct Mp3Fund {
    quint32 kopf = 0; // die vier Kopfbytes, erstes Byte oben
    qint64 position = 0; // 0-basierter Dateiversatz des Syncs
    // Frame-Anzahl aus einem VBR-Kopf, wenn er sie trägt ("Info" zählt auch).
    std::optional<qint64> vbrFrames;
    // Ein "Xing"- oder "Info"-Kopf zählt seinen eigenen Frame nicht mit.
    bool vbrFrameUngezählt = false;
};

// Sucht den ersten gültigen Frame-Sync, höchstens 102400 Bytes weit; ein
// ID3v2-Tag im Fenster wird übersprungen, und hinter ihm beginnt das Fenster
// neu. Muster mit reserviertem Version-, Layer-, Bitraten- oder Frequenzfeld
// zählen nicht, und ein Kopf gilt nur, wenn der nächste passende Kopf dort
// folgt, wo seine Frame-Länge hinzeigt (oder dort die Datei endet); im freien
// Format, wenn zwei Köpfe mit gleicher Version, Layer, Frequenz und Modus im
// gleichen Abstand folgen. Schreibt Header_Position, Header_VBR und
// Header_Frames (aus dem VBR-Kopf) in den Eintrag. nullopt, wenn die Quelle
// keinen gültigen Frame hat (auch eine ohne Bytes: die Datei fehlt oder ist
// nicht lesbar); dann bleibt der Eintrag, wie er war.
std::optional<Mp3Fund> Mp3FrameSuchen(Bytequelle& quelle, IndexEintrag& eintrag);

// Die MPEG-Glieder des Eintrags aus dem ersten Frame und seinem VBR-Kopf;
// jedes andere Glied kommt zurück, wie es übergeben wurde. Die Tags, deren
// Zustand 1 ist (ID3v1, Lyrics3), zählen nicht zu den Audiobytes.
IndexEintrag Mp3HeaderLesen(Bytequelle& quelle, IndexEintrag eintrag);
IndexEintrag Mp3HeaderLesen(const QString& pfad, const IndexEintrag& eintrag);
