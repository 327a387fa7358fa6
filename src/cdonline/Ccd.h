#pragma once
// clsCcd: das Inhaltsverzeichnis der Audio-CD in einem Laufwerk, daraus die
// CDDB-Kennung und der CDDB-Abfragebefehl. Das Gerät ist nur während Init
// offen. Unter Linux spricht CdGerät die CD-ROM-ioctls des optischen
// Laufwerks; Tests setzen ein Gerät mit vorgegebenem Inhaltsverzeichnis ein.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Eine Position auf der CD, wie das Laufwerk sie nennt: Minute, Sekunde und
// Frame (75 je Sekunde), absolut, also mit den zwei Sekunden Vorlauf.
struct CdPosition {
    qint32 minute = 0;
    qint32 sekunde = 0;
    qint32 frame = 0;
    bool daten = false;  // Datenspur statt Audio
};

// Das CD-Gerät. Jede Lesefunktion liefert 0 oder die Fehlernummer (errno).
class CdGerät {
public:
    // Tracknummer, unter der das Laufwerk das Lead-out führt.
    static constexpr int LeadOut = 0xAA;

    virtual ~CdGerät() = default;
    // Die optischen Laufwerke, die es gibt ("/dev/sr0" …).
    virtual QStringList Laufwerke() = 0;
    // Gibt es das Gerät des Laufwerks ("/dev/sr0")? Fragt keine CD ab.
    virtual bool Vorhanden(const QString& laufwerk) = 0;
    virtual int Öffnen(const QString& laufwerk) = 0;
    // Erster und letzter Track der CD.
    virtual int KopfLesen(int& erster, int& letzter) = 0;
    // Anfang des Tracks; track = LeadOut für das Lead-out.
    virtual int EintragLesen(int track, CdPosition& position) = 0;
    virtual int Schließen() = 0;
};

// Das Gerät des laufenden Systems (linux/cdrom.h). Ein Laufwerkstext, der
// nicht unter /dev liegt, gilt als Einhängepunkt: dann zählt dessen Gerät.
CdGerät& EchtesCdGerät();

class clsCcd {
public:
    explicit clsCcd(CdGerät& gerät = EchtesCdGerät());  // Class_Initialize
    ~clsCcd();                                           // Class_Terminate
    clsCcd(const clsCcd&) = delete;
    clsCcd& operator=(const clsCcd&) = delete;

    qint16 TrackCount() const;
    QString ErrMsg() const;
    qint32 TotalLength() const;
    QString DiskID() const;
    // Index 0-basiert: Index i - 1 ist Track i, Index TrackCount das Lead-out;
    // außerhalb 0 .. TrackCount und für ungelesene Einträge 0.
    qint32 TrackTime(qint32 index) const;
    qint32 TrackOffset(qint32 index) const;
    qint32 TrackFrames(qint32 index) const;
    qint32 ErrorCode() const;
    bool Init(const QString& laufwerk);
    QString QueryString() const;

private:
    struct Eintrag {
        qint32 minute = 0, sekunde = 0, frame = 0, offset = 0;
    };

    bool OpenCD();
    void CloseCD();
    bool ReadTOC();
    static QString ZeroPad(const QString& text, qint32 länge);
    void FehlerSetzen(int nummer, bool mitText);
    const Eintrag* EintragBei(qint32 index) const;

    CdGerät& gerät;
    QString laufwerk;
    bool offen = false;  // die Geräte-Id des Entwurfs: -1 = zu
    qint32 fehlerNummer = 0;
    QString fehlerText;
    QString discId = QStringLiteral("(unavailable)");
    qint16 trackAnzahl = 0;
    qint32 gesamtLänge = 0;
    QList<Eintrag> inhalt;  // 0 .. trackAnzahl, das letzte ist das Lead-out
};

// Die Nummern der Audio-Tracks der CD im Laufwerk (ohne Datenspuren);
// nullopt, wenn sich das Inhaltsverzeichnis nicht lesen lässt.
std::optional<QList<int>> CdAudioTracks(CdGerät& gerät, const QString& laufwerk);
