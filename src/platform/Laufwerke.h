#pragma once
// Laufwerke unter Linux: das "Laufwerk" eines Pfades ist der Einhängepunkt,
// der ihn enthält. Ob es ein Wechselmedium ist, sagt das removable-Flag des
// Blockgeräts (oder ein optisches Laufwerk), ob es im Netz liegt, der Typ des
// Dateisystems. Ein Medium, das nicht eingelegt ist, kennt man an seinem Platz
// unter /media/<benutzer>/, /run/media/<benutzer>/ oder /mnt/.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Eine Zeile der Einhängetabelle.
struct Einhängung {
    QString ort;          // Einhängepunkt, ohne "/" am Ende (außer "/")
    QString gerät;        // "/dev/sdb1", "server:/export", "//server/freigabe"
    QString dateisystem;  // "ext4", "vfat", "nfs4" …
    QString bezeichnung;  // Datenträgerbezeichnung, leer wenn keine
    bool bereit = true;   // lesbar
};

struct LaufwerkInfo {
    QString laufwerk;     // Einhängepunkt; bei einem fehlenden Medium sein Platz; leer, wenn keiner
    QString gerät;
    QString dateisystem;
    QString bezeichnung;
    bool eingehängt = false;
    bool bereit = false;
    bool wechselmedium = false;  // removable-Flag oder optisches Laufwerk, auch wenn nicht eingelegt
    bool optisch = false;
    bool netzwerk = false;
};

// Der Einhängepunkt, der den Pfad enthält (der längste, der ganze
// Pfadbestandteile deckt); nullopt, wenn keiner passt. Der Pfad wird nur
// bereinigt, nicht aufgelöst.
std::optional<Einhängung> EinhängungFinden(const QList<Einhängung>& tabelle, const QString& pfad);

// Der Platz eines Wechselmediums, unter dem der Pfad liegt
// ("/media/anna/STICK" für "/media/anna/STICK/Musik/a.mp3"); leer sonst.
QString WechselmediumPlatz(const QString& pfad);

// Hat das Blockgerät (oder bei einer Partition seine Platte) das
// removable-Flag, oder ist es ein optisches Laufwerk? sysOrdner ist die Wurzel
// von sysfs ("/sys").
bool GerätIstWechselmedium(const QString& gerät, const QString& sysOrdner);
bool GerätIstOptisch(const QString& gerät);
// Die optischen Laufwerke des Systems ("/dev/sr0", "/dev/sr1" …) nach ihrer
// Nummer, ob eine CD darin liegt oder nicht. sysOrdner ist die Wurzel von sysfs.
QStringList OptischeLaufwerke(const QString& sysOrdner);
bool DateisystemIstNetzwerk(const QString& dateisystem);

// Ordnet den Pfad ein. halter: die Einhängung, die ihn enthält (nullopt, wenn
// keine). Liegt der Pfad auf dem Platz eines Wechselmediums, das nicht
// eingehängt ist, gilt er als Wechselmedium, das nicht eingelegt ist.
LaufwerkInfo LaufwerkEinordnen(const QString& pfad, const std::optional<Einhängung>& halter, const QString& sysOrdner);

// Mit einer gegebenen Einhängetabelle und sysfs-Wurzel (für Tests).
LaufwerkInfo LaufwerkLesen(const QString& pfad, const QList<Einhängung>& tabelle, const QString& sysOrdner);
// Mit dem laufenden System: QStorageInfo und /sys.
LaufwerkInfo LaufwerkLesen(const QString& pfad);

// Zählt das Laufwerk des Pfades als Wechselmedium? Netzlaufwerke zählen mit,
// solange netzwerkIstWechselmedium gilt (so die Voreinstellung des Programms).
bool IstWechselmediumPfad(const QString& pfad, bool netzwerkIstWechselmedium = true);
