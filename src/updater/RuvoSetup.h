#pragma once
// Der Kern von RuvoSetup: eigene Kopien des Protokollschreibers und der kleinen
// Hilfen, damit das Programm nichts von tabulon einbindet.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <utility>

#include <sys/stat.h>
#include <sys/types.h>

namespace ruvo {

inline constexpr int VersionMajor = TABULON_VERSION_MAJOR;
inline constexpr int VersionMinor = TABULON_VERSION_MINOR;
inline constexpr int VersionRevision = TABULON_VERSION_REVISION;

QString Anwendungstitel();

// Nur gewöhnliche Dateien zählen; versteckte (Name mit ".") werden nicht gefunden.
bool DateiExistiert(const QString& pfad);
// Für Tests eines anderen Benutzers, der einen Namen tauscht: haken wird
// gerufen, wenn Ausführen die alte Programmdatei angesehen und die neue
// Datei gefunden und geöffnet hat, bevor es sie kopiert. Leer: kein Haken.
void TauschHakenSetzen(std::function<void(const QString& pfad)> haken);
QString PfadZurückgeben(const QString& pfad);
QString JetztText(const QDateTime& jetzt);

class Protokoll {
public:
    explicit Protokoll(QString ordner) : ordner_(std::move(ordner)) {}
    // Hängt text und CR LF an "log.txt" an, nur an eine gewöhnliche Datei mit
    // genau einem Namen, die dem Benutzer gehört, unter dem das Programm
    // läuft; sonst entfällt die Zeile. init beginnt die Datei neu und
    // schaltet das Protokoll ein; steht dort etwas anderes, bleibt es, wie es
    // ist, das Protokoll aus, und fehler() sagt, warum.
    bool ProtokollSchreiben(const QString& text, bool init);
    bool an() const { return status_ > 0; }
    // Warum der letzte Beginn scheiterte: Beschreibung und Fehlernummer.
    const QString& fehler() const { return fehler_; }

private:
    QString ordner_;
    int status_ = 0;  // 0 unentschieden, -1 aus, > 0 an
    QString fehler_;
};

// Schaltet das Protokoll ein, wenn "log.me" im Programmordner liegt: Hinweis
// über meldung, dann die Kopfzeilen. Lässt sich das Protokoll nicht beginnen,
// sagt es warnung ("Eine Protokolldatei konnte nicht erstellt werden.").
// Liefert, ob das Protokoll läuft.
bool ProtokollEinrichten(Protokoll& protokoll, const QString& programmOrdner, const QString& parameter,
                         const QDateTime& jetzt, const std::function<void(const QString&)>& meldung,
                         const std::function<void(const QString&)>& warnung = {});

// Was ein Lauf von außen braucht; das Programm füllt es mit seinen Fenstern,
// Tests mit Aufzeichnern.
struct Lauf {
    QString programmOrdner;  // dort liegen "log.me" und "log.txt"
    QString befehlszeile;    // unverändert, wie sie kam
    QDateTime jetzt;
    std::function<void(const QString&)> hinweis;   // Informationsfenster
    std::function<void(const QString&)> warnung;   // Warnung
    std::function<void(const QString&)> fehler;    // Fehlerfenster (kritisch)
    std::function<void()> statusZeigen;            // das Statusfenster, nach dem Protokollkopf
    // Ersetzt im offenen Ordner ordner den Namen ziel atomar durch quelle (die
    // fertige Zwischendatei); false mit errno bei einem Fehler.
    std::function<bool(int ordner, const QByteArray& quelle, const QByteArray& ziel, int& fehlerNummer)> umbenennen;
};

// Die Programmdatei im Ordner der neuen Datei.
inline constexpr char16_t ProgrammName[] = u"tabulon";

// Ein Lauf: ersetzt die Programmdatei im Ordner der Quelle durch eine Kopie
// der Quelle, nur wenn sie ein ganzes Programm für diesen Rechner ist und
// sich während des Kopierens nicht änderte, mit Besitzer, Gruppe,
// Zugriffsliste und Rechten der alten; danach geht der Name der Quelle. Der
// Ordner wird einmal geöffnet, und jeder Schritt handelt über ihn. 0 nach
// Erfolg, 1 nach einem Fehler (der gemeldet ist). Die alte Programmdatei
// bleibt, bis die neue ganz an ihrem Platz steht.
int Ausführen(Lauf& lauf);

// Das Umbenennen des Systems im offenen Ordner (renameat: ersetzt das Ziel in
// einem Schritt).
bool Umbenennen(int ordner, const QByteArray& quelle, const QByteArray& ziel, int& fehlerNummer);

// Die Fehlernummer und ihre deutsche Beschreibung zu einem errno-Wert.
std::pair<int, QString> FehlerBeschreibung(int errnoWert);
// Beschreibung und Nummer, wie eine Meldung sie nennt: "Zugriff verweigert (Fehler 70)."
QString FehlerText(int errnoWert);
// Was ein Eintrag ist, der keine gewöhnliche Datei ist: "ein Ordner", "eine Pipe", …
QString Dateiart(mode_t modus);

// Liest bis zu länge Bytes ab stelle, unabhängig von der Leseposition;
// weniger nur am Ende der Datei. -1 mit errno.
ssize_t StückLesen(int fd, void* ziel, size_t länge, quint64 stelle);

// Ob a und b denselben Eintrag im Dateisystem beschreiben (Gerät und Knoten).
bool GleicherEintrag(const struct stat& a, const struct stat& b);

// Schließt den Deskriptor am Ende des Blocks.
struct Offen {
    explicit Offen(int f) : fd(f) {}
    ~Offen();
    Offen(const Offen&) = delete;
    Offen& operator=(const Offen&) = delete;
    const int fd;
};

}  // namespace ruvo
