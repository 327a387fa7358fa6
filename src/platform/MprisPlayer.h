#pragma once
// Der Audioplayer außerhalb des Programms, ferngesteuert über MPRIS2 auf dem
// Sitzungsbus. Das Programm spricht ihn an wie ein Fenster: es sucht ihn,
// schickt ihm Befehle (WM_COMMAND) und Abfragen oder Einstellungen (WM_USER)
// und liest seinen Fenstertext mit dem laufenden Titel. Der "Fenstergriff"
// ist die eindeutige Busadresse des Players (":1.42"): startet er neu, hat er
// eine neue, und Nachrichten an die alte bleiben ohne Wirkung.
//
// Jeder Aufruf wartet höchstens zeitlimitMs auf die Antwort, damit die Abfrage
// alle 500 ms das Fenster nie festhält. Ein Player, der einmal nicht
// rechtzeitig antwortet, wird für eine kurze Pause gar nicht mehr gefragt.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

// Die Nachrichtennummern der Fernsteuerung.
inline constexpr quint32 PlayerNachrichtBefehl = 273;     // WM_COMMAND: wParam = Befehl
inline constexpr quint32 PlayerNachrichtBenutzer = 1024;  // WM_USER: lParam = Abfrage, wParam = Wert

// Befehle (WM_COMMAND, wParam)
inline constexpr qint32 PlayerBefehlSpielen = 40045;
inline constexpr qint32 PlayerBefehlPause = 40046;
inline constexpr qint32 PlayerBefehlStopp = 40047;
inline constexpr qint32 PlayerBefehlVorheriger = 40044;
inline constexpr qint32 PlayerBefehlNächster = 40048;
inline constexpr qint32 PlayerBefehlEinstellungen = 40012;
inline constexpr qint32 PlayerBefehlEnde = 40001;
inline constexpr qint32 PlayerBefehlListenende = 40158;  // zum letzten Titel der Playliste

// Abfragen und Einstellungen (WM_USER, lParam)
inline constexpr qint32 PlayerAbfragePlaylisteLeeren = 101;
inline constexpr qint32 PlayerAbfrageStatus = 104;      // 1 spielt, 3 Pause, sonst gestoppt
inline constexpr qint32 PlayerAbfragePosition = 105;    // wParam 0: ms; 1: Länge in s; -1 ohne Titel
inline constexpr qint32 PlayerAbfrageSpringen = 106;    // wParam = Ziel in ms
inline constexpr qint32 PlayerAbfrageLautstärke = 122;  // wParam 0..255
inline constexpr qint32 PlayerAbfrageBalance = 123;     // MPRIS kennt keine Balance

class MprisPlayer {
public:
    explicit MprisPlayer(QDBusConnection bus, int zeitlimitMs = 200);

    // Der laufende Player des Programms: ein Dienst "org.mpris.MediaPlayer2.<name>"
    // (auch mit ".instanz…" dahinter), dessen <name> der Dateiname des Programms
    // ist, ohne Rücksicht auf Groß- und Kleinschreibung. Antwort: seine
    // eindeutige Busadresse, "" wenn keiner läuft.
    QString FensterSuchen(const QString& programmName);

    // Wie SendMessage: die Antwort des Players (bei Abfragen), sonst 0. Ohne
    // Antwort des Players, mit leerem Fenster oder unbekannter Nachricht 0.
    qint64 NachrichtSenden(const QString& fenster, quint32 nachricht, qint64 wParam, qint64 lParam);

    // Der Fenstertext: "[N. ]Interpret - Titel - <Name des Players>", N die
    // Stelle in der Playliste (nur bei Playern mit Titelliste); ohne Titel nur
    // der Name. "" ohne Antwort.
    QString FensterText(const QString& fenster);
    // Der Name des Players, mit dem sein Fenstertext endet ("" ohne Antwort).
    QString FensterName(const QString& fenster);

    int zeitlimitMs() const { return zeitlimitMs_; }

private:
    std::optional<QDBusMessage> Aufruf(const QString& ziel, const QString& schnittstelle, const QString& methode,
                                       const QVariantList& argumente = {});
    std::optional<QVariant> Eigenschaft(const QString& ziel, const QString& schnittstelle, const QString& name);
    void EigenschaftSetzen(const QString& ziel, const QString& schnittstelle, const QString& name,
                           const QVariant& wert);
    QVariantMap Metadaten(const QString& ziel);
    QStringList Titelliste(const QString& ziel);

    void Befehl(const QString& ziel, qint64 befehl);
    qint64 Abfrage(const QString& ziel, qint64 wParam, qint64 lParam);
    void Springen(const QString& ziel, qint64 zielMs);
    void PlaylisteLeeren(const QString& ziel);
    void ZumListenende(const QString& ziel);

    bool Schweigt(const QString& ziel) const;

    QDBusConnection bus_;
    int zeitlimitMs_;
    QElapsedTimer uhr_;
    QHash<QString, qint64> schweigtBis_;  // Busadresse -> bis dahin nicht fragen (ms von uhr_)
    QHash<QString, QString> namen_;       // Busadresse -> Name des Players
};
