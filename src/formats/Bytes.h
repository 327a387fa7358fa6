#pragma once
// Gemeinsame Byte- und Texthilfen der Formatleser: begrenztes Lesen aus einer
// Datei, Zahlen aus Bytes, Texte aus Ein-Byte-Zeichen.
#include "platform/System.h"

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <cmath>
#include <functional>
#include <optional>

// Liest Ausschnitte einer geöffneten Datei (oder eines Puffers). Jede Position
// und Länge wird gegen die Größe geprüft: gelesen wird nie vor den Anfang oder
// über das Ende. Der erste Lesefehler wird vermerkt; danach liefert jedes
// Lesen nichts mehr. Ein kleiner Vorrat am Anfang und am Ende der Datei
// bedient die Leser, die dort alle nachsehen, ohne erneut zu lesen.
class Bytequelle {
public:
    explicit Bytequelle(QIODevice& gerät);
    // Über eine zum Lesen geöffnete Datei (LeseDatei): pread ohne Dateiposition
    // und ohne die Abfragen eines QFile.
    Bytequelle(int fd, qint64 größe);

    qint64 größe() const { return größe_; }
    // Bis zu anzahl Bytes ab position (0-basiert); weniger am Ende der Datei,
    // leer außerhalb der Datei, bei anzahl <= 0 oder nach einem Fehler.
    QByteArray lesen(qint64 position, qint64 anzahl);
    // Die letzten anzahl Bytes (weniger bei einer kürzeren Datei).
    QByteArray ende(qint64 anzahl);
    // Bis zu anzahl Bytes ab position wie lesen(), aber mit einem einzigen
    // Lesen; sie bleiben Vorrat für jedes spätere Lesen darin. nullopt bei
    // einem Lesefehler, der hier nicht vermerkt wird: wer dann weiterkommen
    // will, liest in Stücken mit lesen().
    std::optional<QByteArray> amStück(qint64 position, qint64 anzahl);
    const Fehler& fehler() const { return fehler_; }
    // Alle Bytes, die von der Datei gelesen wurden (für Messungen).
    qint64 gelesen() const { return gelesen_; }

private:
    QByteArray ausVorrat(const QByteArray& vorrat, qint64 vorratPosition, qint64 position, qint64 anzahl) const;
    QByteArray roh(qint64 position, qint64 anzahl);
    // Liest, ohne einen Fehler zu vermerken; er kommt in fehler zurück.
    std::optional<QByteArray> versuchen(qint64 position, qint64 anzahl, Fehler& fehler);

    QIODevice* gerät_ = nullptr;
    int fd_ = -1;
    qint64 größe_ = 0;
    qint64 gelesen_ = 0;
    Fehler fehler_;
    QByteArray kopf_;
    QByteArray schwanz_;
    qint64 schwanzPosition_ = 0;
    QByteArray letztes_;
    qint64 letztesPosition_ = 0;
};

// Gibt lesen eine Bytequelle über bytes im Speicher und dessen Ergebnis zurück.
template <typename Lesen> decltype(auto) AusSpeicherLesen(const QByteArray& bytes, Lesen&& lesen)
{
    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    Bytequelle quelle(puffer);
    return std::forward<Lesen>(lesen)(quelle);
}

// Liest eine Datei, wie ein Schreiber sie eben hinterlassen hat, ohne sie neu
// zu öffnen: quelle hält ihren Inhalt (über die noch offene, gesperrte Datei
// oder die Bytes, die ganz neu geschrieben wurden), stand ihren Stand danach.
using Nachlesen = std::function<void(Bytequelle& quelle, const DateiStand& stand)>;

// Eine Datei, nur zum Lesen geöffnet, mit ihrer Größe: open und fstat, ohne
// die Puffer und Abfragen eines QFile. Geöffnet wird ohne zu warten (eine
// Pipe ohne Schreiber hält nicht auf); ein Ordner lässt sich nicht öffnen
// (wie bei QFile). Schließt sich am Ende ihres Bereichs.
class LeseDatei {
public:
    explicit LeseDatei(const QString& pfad);
    ~LeseDatei();
    LeseDatei(const LeseDatei&) = delete;
    LeseDatei& operator=(const LeseDatei&) = delete;

    bool offen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    qint64 größe() const { return größe_; }
    // Eine gewöhnliche Datei (kein Gerät, keine Pipe).
    bool istDatei() const { return istDatei_; }
    // Warum sie sich nicht öffnen ließ.
    const Fehler& fehler() const { return fehler_; }
    // Was fstat über das Geöffnete sagte, wie DateiStandLesen, auch über
    // einen Ordner; nullopt, wenn sich der Pfad nicht öffnen ließ.
    const std::optional<DateiStand>& stand() const { return stand_; }
    // Unter dem Pfad ist nichts (oder ein Teil davon ist kein Ordner): auch
    // stat fände nichts.
    bool fehlt() const { return fehlt_; }

private:
    int fd_ = -1;
    qint64 größe_ = 0;
    bool istDatei_ = false;
    bool fehlt_ = false;
    Fehler fehler_;
    std::optional<DateiStand> stand_;
};

// Rohe Bytes in einem Text: ein Zeichen je Byte, Code = Byte (Latin-1). So
// halten Glieder wie Tag_ID3v2_Rest Bytes, die ein Schreiber unverändert
// zurückschreibt (QString::toLatin1).
QString RohText(QByteArrayView bytes);

// Vorzeichenlose Zahlen aus bytes ab position (0-basiert); 0, wenn die Bytes
// nicht reichen.
quint32 GroßEndian32(QByteArrayView bytes, qsizetype position);
quint32 GroßEndian24(QByteArrayView bytes, qsizetype position);
quint16 KleinEndian16(QByteArrayView bytes, qsizetype position);
quint32 KleinEndian32(QByteArrayView bytes, qsizetype position);
quint64 KleinEndian64(QByteArrayView bytes, qsizetype position);

// Nicht leer und nur die Ziffern 0 bis 9.
bool NurZiffern(QStringView text);
bool NurZiffern(QByteArrayView bytes);

// Die Zeilen von text mit den Zeilenenden von vorbild (CR LF, LF oder CR), wie
// ein Schreiber sie zurückgibt, wenn ein Textfeld LF lieferte; ohne Zeilenende
// im Vorbild die von standard. Ein text gleich vorbild bleibt, wie er ist.
QString ZeilenendenWie(const QString& text, const QString& vorbild, QStringView standard);

// Auf ganze Zahlen runden, Hälften zur geraden Zahl.
inline double GeradeRunden(double wert)
{
    return std::nearbyint(wert);
}
