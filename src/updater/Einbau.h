#pragma once
// Die Schritte, mit denen RuvoSetup eine neue Programmdatei einbaut, ohne die
// Datei des Benutzers selbst einzusetzen: ihre Bytes kommen in eine eigene
// Zwischendatei neben dem Programm, die nur RuvoSetup offen hält; sie bekommt
// Besitzer, Gruppe, Zugriffsliste und Rechte der alten Programmdatei und
// ersetzt sie erst, wenn sie ganz ist, in einem Schritt. Wer die neue Datei
// vorher offen hatte, schreibt danach nicht ins Programm, und wer das alte
// Programm nicht ändern durfte, darf es das neue auch nicht.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/stat.h>

namespace ruvo {

// Was unter dem Namen des Programms steht, als RuvoSetup hinsah.
struct AltesProgramm {
    enum class Art { Keins, Verweis, Datei };
    Art art = Art::Keins;
    struct stat st { }; // der Eintrag selbst (Verweis und Datei)
    int fd = -1; // die Datei, zum Lesen offen (nur Datei)
    bool mitAcl = false; // ob sie eine Zugriffsliste trägt
    QByteArray acl; // die Zugriffsliste, wie das System sie speichert

    AltesProgramm() = default;
    AltesProgramm(const AltesProgramm&) = delete;
    AltesProgramm& operator=(const AltesProgramm&) = delete;
    ~AltesProgramm();
};

// Sieht nach, was unter ziel steht, ohne einem Verweis zu folgen: nichts,
// ein Verweis (er wird ersetzt wie ein fehlendes Programm, sein Ziel bleibt)
// oder eine gewöhnliche Datei, die dann zum Lesen offen ist, samt ihrer
// Zugriffsliste. Leer, oder warum dort nichts ersetzt wird (ein Ordner, eine
// Pipe, ein Gerät; eine Datei, die sich nicht lesen lässt), als ganzer Satz.
QString AltesAnsehen(const QString& ziel, AltesProgramm& alt);

// Ob unter ziel noch genau der Eintrag steht, den alt beschreibt (oder, wie
// beim Hinsehen, keiner).
bool AltesUnverändert(const QString& ziel, const AltesProgramm& alt);

// Besitzer und Gruppe, dann die Zugriffsliste (eine geerbte geht, wenn die
// alte keine hatte), zuletzt die Rechte samt Set-ID-Bits der alten Datei für
// die offene Zwischendatei fd, und ob sie danach wirklich so dasteht. Leer,
// oder warum nicht (etwa weil nur root einer Datei einen anderen Besitzer
// gibt), als ganzer Satz; ziel nennt die Meldung.
QString AttributeÜbernehmen(int fd, const AltesProgramm& alt, const QString& ziel);

// Der Stamm der eigenen Zwischendateien: versteckt, damit sie nie als
// Programm oder neue Datei gefunden werden.
inline constexpr char ZwischenStamm[] = ".tabulon.~neu-";

// Ein neuer Name für eine Zwischendatei: der Stamm, sechs Zeichen Zufall und
// sechs Zeichen Prüfteil, der aus dem Zufall mit einem Schlüssel dieses
// Programms entsteht. So heißt keine Datei eines Benutzers.
QByteArray ZwischennameBilden();
// Ob name (ohne Ordner) ein solcher Name ist, mit passendem Prüfteil.
bool IstZwischenname(QByteArrayView name);

// Die eigene Zwischendatei im Ordner des Programms: angelegt mit O_EXCL,
// nie über einen Verweis, nur für RuvoSetup lesbar und schreibbar, und
// gesperrt (flock), solange sie gebraucht wird. Wer sie aufgibt, entfernt
// sie, wenn ihr Name noch sie nennt; Behalten() nach dem Umbenennen.
class Zwischendatei {
public:
    Zwischendatei() = default;
    Zwischendatei(const Zwischendatei&) = delete;
    Zwischendatei& operator=(const Zwischendatei&) = delete;
    ~Zwischendatei();
    // errno, sonst 0.
    int Anlegen(const QString& ordner);
    // Ob ihr Name noch genau sie nennt.
    bool NameNenntSie() const;
    void Behalten() { pfad_.clear(); }
    int fd() const { return fd_; }
    QString pfad() const;

private:
    int fd_ = -1;
    QByteArray pfad_;
};

// Entfernt im Ordner jede Zwischendatei, die ein abgebrochener Lauf
// zurückließ: nur eine gewöhnliche Datei mit einem Zwischennamen, die
// niemand gesperrt hält. Wie viele gingen.
int ResteEntfernen(const QString& ordner);

// Kopiert bis zu größe Bytes ab dem Anfang von von an das Ende von nach.
// Endet von früher, endet die Kopie dort. errno, sonst 0.
int Kopieren(int von, int nach, quint64 größe);

} // namespace ruvo
