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
    // Ohne Bytes: die Datei fehlt, ist keine gewöhnliche Datei oder ließ sich
    // nicht öffnen; dann ist fehler, warum, und jedes Lesen meldet ihn, wie
    // ein Lesefehler.
    explicit Bytequelle(const Fehler& fehler);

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

// Eine Datei, nur zum Lesen geöffnet, mit ihrer Größe: ein Blick, open und
// fstat (OhneWartenÖffnen), ohne die Puffer und Abfragen eines QFile.
// Geöffnet wird nur, was der Blick als gewöhnliche Datei sah, und ohne zu
// warten (eine Pipe, die inzwischen dort steht, hält nicht auf); ein Ordner
// bleibt zu (wie bei QFile). Schließt sich am Ende ihres Bereichs. Die Leser
// einer Mediendatei teilen sich eine: sie wird einmal angesehen und einmal
// geöffnet.
class LeseDatei {
public:
    explicit LeseDatei(const QString& pfad);
    ~LeseDatei();
    LeseDatei(const LeseDatei&) = delete;
    LeseDatei& operator=(const LeseDatei&) = delete;

    bool offen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    qint64 größe() const { return größe_; }
    // Offen und eine gewöhnliche Datei (kein Gerät, keine Pipe, die
    // inzwischen an ihre Stelle trat).
    bool istDatei() const { return istDatei_; }
    // Warum sie sich nicht öffnen ließ (75, wenn dort keine gewöhnliche Datei steht).
    const Fehler& fehler() const { return fehler_; }
    // Was zuletzt über den Pfad gesehen wurde, wie DateiStandLesen: fstat über
    // das Geöffnete, sonst der Blick davor (ein Ordner, eine Pipe, eine Datei
    // ohne Leserecht); nullopt, wenn es nichts zu sehen gab.
    const std::optional<DateiStand>& stand() const { return stand_; }
    // Der Blick sah eine gewöhnliche Datei, doch sie ließ sich nicht öffnen
    // (fehler sagt, warum): ein Leser, der sie braucht, meldet das.
    bool unlesbar() const { return !offen() && stand_ && stand_->istDatei; }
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

// Die Quelle, aus der alle Leser einer Datei lesen: über datei, wenn sie
// eine offene gewöhnliche Datei ist; sonst ohne Bytes, mit dem Fehler des
// Öffnens, wenn sie sich nicht lesen ließ (LeseDatei::unlesbar), und ohne
// Fehler, wenn sie fehlt oder keine gewöhnliche Datei ist.
Bytequelle QuelleÜber(const LeseDatei& datei);
// Die Quelle liest über den Deskriptor der Datei: sie muss länger leben.
Bytequelle QuelleÜber(const LeseDatei&& datei) = delete;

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
