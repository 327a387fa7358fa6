#pragma once
// Der Audioplayer außerhalb des Programms, ferngesteuert über MPRIS2 auf dem
// Sitzungsbus. Das Programm spricht ihn an wie ein Fenster: es sucht ihn,
// schickt ihm Befehle (WM_COMMAND) und Abfragen oder Einstellungen (WM_USER)
// und liest seinen Fenstertext mit dem laufenden Titel. Der "Fenstergriff"
// ist die eindeutige Busadresse des Players (":1.42"): startet er neu, hat er
// eine neue, und Nachrichten an die alte bleiben ohne Wirkung.
//
// Jeder Aufruf wartet höchstens zeitlimitMs auf die Antwort. Ein Player, der
// einmal nicht rechtzeitig antwortet, wird für eine kurze Pause gar nicht mehr
// gefragt. Die Abfrage alle 500 ms wartet überhaupt nicht: sie schickt eine
// Runde Aufrufe los, deren Antworten über die Ereignisschleife kommen, und
// holt sie beim nächsten Takt ab.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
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

// Was eine Runde der Abfrage über den Player erfuhr.
struct PlayerAntworten {
    QString programmName;  // nach wessen Player gefragt wurde
    QString fenster;       // seine Busadresse; "" ohne Player
    QString name;          // sein Name (Identity); "" ohne Antwort
    bool geantwortet = false;  // Status, Titel und Position kamen an
    QString status;            // PlaybackStatus
    QVariantMap metadaten;
    std::optional<QVariant> position;  // in µs
    // Die Stelle des Titels in der Titelliste ab 1; 0: keine, oder nicht gefragt.
    qint64 stelle = 0;
};

// Die Antwort auf eine Abfrage (WM_USER, lParam Status oder Position) aus
// den Antworten einer Runde, wie NachrichtSenden sie gäbe.
qint64 AbfrageAntwort(const PlayerAntworten& a, qint64 wParam, qint64 lParam);
// Der Fenstertext aus den Antworten einer Runde, wie FensterText ihn gäbe
// (die Stelle in der Titelliste nur, wenn die Runde sie fragte).
QString FensterText(const PlayerAntworten& a);

class MprisPlayer {
public:
    explicit MprisPlayer(QDBusConnection bus, int zeitlimitMs = 200);
    ~MprisPlayer();
    MprisPlayer(const MprisPlayer&) = delete;
    MprisPlayer& operator=(const MprisPlayer&) = delete;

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

    // Eine Runde der Abfrage, ohne zu warten: sucht den Player wie
    // FensterSuchen und fragt ihn nach Name, Status, Titel und Position, die
    // Titelliste nur, wenn stelleNötig für den Titel (Interpret - Titel) ja
    // sagt. Läuft noch eine Runde, geschieht nichts.
    void RundeStarten(const QString& programmName, std::function<bool(const QString& titel)> stelleNötig);
    bool RundeLäuft() const { return runde_ != nullptr; }
    // Die Antworten der zuletzt beendeten Runde, jede nur einmal; nullopt,
    // wenn seit dem letzten Abholen keine Runde zu Ende kam.
    std::optional<PlayerAntworten> RundeAbholen();

    int zeitlimitMs() const { return zeitlimitMs_; }
    // Wie oft ein Aufruf auf seine Antwort gewartet hat (für Messungen).
    qint64 wartendeAufrufe() const { return wartend_; }

private:
    struct Runde;

    // Ohne zu warten: weiter bekommt die Antwort (nullopt ohne) über die Ereignisschleife.
    void Losschicken(const QString& ziel, const QString& schnittstelle, const QString& methode,
                     const QVariantList& argumente, std::function<void(std::optional<QDBusMessage>)> weiter);
    bool KeineAntwort(const QString& ziel, const QDBusMessage& antwort, qint64 beginn);
    void RundeNächsterName();
    void RundeBefragen();
    void RundeStelle();
    void RundeBeenden();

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
    qint64 wartend_ = 0;
    // Trägt die Verbindungen zu den laufenden Aufrufen: geht er, kommt keine Antwort mehr an.
    std::unique_ptr<QObject> empfänger_;
    std::unique_ptr<Runde> runde_;
    std::optional<PlayerAntworten> fertig_;
};
