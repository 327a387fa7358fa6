#pragma once
// Die Schritte, mit denen RuvoSetup eine neue Programmdatei einbaut, ohne die
// Datei des Benutzers selbst einzusetzen: ihre Bytes kommen in eine eigene
// Zwischendatei neben dem Programm, die nur RuvoSetup offen hält; sie bekommt
// Besitzer, Gruppe, Zugriffsliste und Rechte der alten Programmdatei und
// ersetzt sie erst, wenn sie ganz ist, in einem Schritt. Wer die neue Datei
// vorher offen hatte, schreibt danach nicht ins Programm, und wer das alte
// Programm nicht ändern durfte, darf es das neue auch nicht.
//
// Jeder Schritt handelt über den einmal geöffneten Ordner des Programms
// (ordner: ein Deskriptor, die Namen darin ohne "/"), nie über seinen Pfad:
// Tauscht ein anderer den Ordner unterwegs gegen einen Verweis, schreibt
// RuvoSetup doch nur in den Ordner, den es angesehen hat.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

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

// Sieht nach, was unter name im Ordner steht, ohne einem Verweis zu folgen:
// nichts, ein Verweis (er wird ersetzt wie ein fehlendes Programm, sein Ziel
// bleibt) oder eine gewöhnliche Datei, die dann zum Lesen offen ist, samt
// ihrer Zugriffsliste. Leer, oder warum dort nichts ersetzt wird (ein Ordner,
// eine Pipe, ein Gerät; eine Datei, die sich nicht lesen lässt), als ganzer
// Satz; ziel nennt die Meldung.
QString AltesAnsehen(int ordner, const QByteArray& name, const QString& ziel, AltesProgramm& alt);

// Ob unter name im Ordner noch genau der Eintrag steht, den alt beschreibt
// (oder, wie beim Hinsehen, keiner).
bool AltesUnverändert(int ordner, const QByteArray& name, const AltesProgramm& alt);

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
    // Im offenen Ordner ordner (sie hält ihn selbst offen). errno, sonst 0.
    int Anlegen(int ordner);
    // Ob ihr Name noch genau sie nennt.
    bool NameNenntSie() const;
    void Behalten() { name_.clear(); }
    int fd() const { return fd_; }
    // Ihr Name im Ordner.
    const QByteArray& name() const { return name_; }

private:
    int fd_ = -1;
    int ordner_ = -1;
    QByteArray name_;
};

// Entfernt im Ordner jede Zwischendatei, die ein abgebrochener Lauf
// zurückließ: nur eine gewöhnliche Datei mit einem Zwischennamen, die
// niemand gesperrt hält. Wie viele gingen.
int ResteEntfernen(int ordner);

// Kopiert bis zu größe Bytes ab dem Anfang von von an das Ende von nach;
// kopiert sagt, wie viele es waren. Endet von früher, endet die Kopie dort.
// errno, sonst 0.
int Kopieren(int von, int nach, quint64 größe, quint64& kopiert);
// Für Tests eines Schreibers, der die neue Datei mitten im Kopieren ändert:
// haken wird vor jedem Lesen mit der Zahl der schon gelesenen Bytes gerufen.
// Leer: kein Haken.
void KopierHakenSetzen(std::function<void(quint64 gelesen)> haken);

// Ob die Kopie (kopie, kopiert Bytes) genau die neue Datei neu ist, wie sie
// in einem Augenblick stand: vorher beschreibt sie vor dem Kopieren. Sie
// muss ganz kopiert sein, beim zweiten Lesen dieselben Bytes halten und
// danach dieselbe Größe und dieselben Zeiten haben. Die Statuszeit zählt,
// weil ein Schreiber die Änderungszeit zurücksetzen kann, sie aber nicht; das
// zweite Lesen, weil sich ohne Seitenfehler (über eine geteilte Abbildung)
// und bei groben Zeitstempeln keine Zeit ändern muss. Leer, oder was sich
// änderte, als Satzteil; ein Fehler beim Lesen als errno in fehler.
QString KopieBestätigen(int neu, const struct stat& vorher, int kopie, quint64 kopiert, int& fehler);

// Ob im Ordner unter name eine gewöhnliche Datei steht, die nicht versteckt
// ist (wie DateiExistiert; einem Verweis wird gefolgt).
bool DateiExistiertIn(int ordner, const QByteArray& name);

} // namespace ruvo
