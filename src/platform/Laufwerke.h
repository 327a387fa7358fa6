#pragma once
// Laufwerke unter Linux: das "Laufwerk" eines Pfades ist der Einhängepunkt,
// der ihn enthält. Ob es ein Wechselmedium ist, sagt das removable-Flag des
// Blockgeräts (oder ein optisches Laufwerk), ob es im Netz liegt, der Typ des
// Dateisystems. Ein Medium, das nicht eingelegt ist, kennt man an seinem Platz
// unter /media/<benutzer>/, direkt unter /media/, unter
// /run/media/<benutzer>/ oder /mnt/, auf dem die Einhängetabelle nichts
// nennt, oder an einem Einhängepunkt nach /etc/fstab.
#include <QByteArray>
#include <QHash>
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
    // Was im Dateisystem hier erscheint ("/" sein Ganzes, sonst ein Ordner
    // darin, per bind), und die Gerätenummer des Dateisystems ("8:17"; leer,
    // wenn unbekannt). Eine Zeile mit derselben Nummer zeigt dasselbe
    // Dateisystem an einem anderen Ort (Einhaengetabelle.h: AndereNamen).
    QString wurzel = QStringLiteral("/");
    QString nummer = QString();
};

// Die Zeilen von /proc/self/mountinfo, in ihrer Reihenfolge; Bezeichnung und
// Bereitschaft stehen nicht darin (bereit bleibt true).
QList<Einhängung> EinhängungenAusMountinfo(const QByteArray& text);
// Bereinigt die Orte der Zeilen und gibt zu jedem Einhängepunkt seine letzte
// Zeile: später eingehängt verdeckt früher am selben Ort.
QHash<QString, qsizetype> EinhängepunkteOrdnen(QList<Einhängung>& tabelle);
// Die Einhängetabelle des Systems, wie sie gilt (Einhaengetabelle.h: gelesen
// wird sie nur, wenn sie sich seit dem letzten Mal geändert hat).
QList<Einhängung> EinhängetabelleLesen();
// Wie oft dieser Prozess nach der Einhängetabelle für einen Stand der
// Laufwerke gefragt hat; wie oft sie tatsächlich gelesen wurde, sagt
// EinhängestandZerlegt().
quint64 EinhängetabelleGefragt();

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

// Der Platz eines Wechselmediums, an dem der Pfad liegt
// ("/media/anna/STICK" für "/media/anna/STICK/Musik/a.mp3"); leer sonst.
// Gefragt wird nach seinem Ort (Ort.h): über einen Verweis ("~/Stick" auf
// den Platz, einen auf "/media", auch ins Leere, wenn der Platz mit dem
// Medium ging) und unter dem Namen, den ein per bind eingehängter Ordner dort
// hat, ist es derselbe Platz.
// Direkt unter /media hängen manche Programme zum Einhängen ein Medium ein
// ("/media/STICK"), der Desktop legt dort je Benutzer einen Ordner an, der
// die Plätze seiner Medien hält. Der erste Ordner unter /media ist darum nur
// dann der eines Benutzers, wenn er den laufenden Benutzer oder einen, der
// sich anmelden kann (uid von UID_MIN bis UID_MAX nach /etc/login.defs,
// ohne Angabe 1000 bis 60000), nennt und nichts auf ihm eingehängt ist;
// sonst ist er selbst der Platz, auch wenn er wie ein Konto des Systems
// heißt ("backup", "games"). Ob etwas eingehängt ist, sagt die
// Einhängetabelle des Systems.
QString WechselmediumPlatz(const QString& pfad);

// Wo die Plätze der Wechselmedien liegen. Leer, wie im Programm: unter "/".
// Ein Test legt sie unter einen eigenen Ordner; dann gelten
// "<wurzel>/media/<benutzer>/<name>", "<wurzel>/media/<name>",
// "<wurzel>/run/media/<benutzer>/<name>" und "<wurzel>/mnt/<name>". Nur zu
// setzen, während kein anderer Thread fragt.
void WechselmedienWurzelSetzen(const QString& wurzel);
// Statt der Benutzerdatenbank des Systems, des laufenden Benutzers und
// /etc/login.defs (für Tests): die Benutzer mit ihren uids, die uid des
// laufenden Benutzers (nullopt: keiner von ihnen) und eine Datei im Aufbau
// von login.defs (leer: keine).
struct Benutzerbestand {
    QHash<QString, quint32> uids;
    std::optional<quint32> laufend;
    QString anmeldeVorgaben;
};
// nullopt: die des Systems. Ebenso nur zu setzen, während kein anderer
// Thread fragt.
void WechselmedienBenutzerSetzen(const std::optional<Benutzerbestand>& benutzer);

// Was stat über einen Ordner sagt, soweit die Frage nach einem fehlenden
// Medium es braucht.
struct OrdnerBefund {
    bool vorhanden = false;
    quint64 gerät = 0;  // st_dev
    bool leer = false;  // nichts darin außer "." und ".."; nur gelesen, wo es zählt
};

// Steht der Platz eines Wechselmediums für ein Medium, das fehlt, nach dem,
// was stat sagt? Nur, wenn sich die Einhängetabelle nicht lesen lässt. Ja,
// wenn es ihn nicht gibt, oder wenn er auf dem Gerät seines Elternordners
// liegt und leer ist; ohne lesbaren Elternordner lässt es sich nicht sagen,
// dann nein.
bool WechselmediumFehltNach(const OrdnerBefund& platz, const OrdnerBefund& eltern);

// Liegt der Ordner auf einem Medium, das fehlt? Dann entstünde, was darunter
// geschrieben wird, auf der Systemplatte und verschwände unter dem Medium,
// sobald es wieder eingehängt ist. Das sagt die Einhängetabelle:
// - unter /media/<benutzer>/<name>, /media/<name> und
//   /run/media/<benutzer>/<name>, wo nur Programme zum Einhängen Ordner für
//   Medien anlegen: der Ordner liegt auf keinem Dateisystem, das an diesem
//   Platz oder darunter eingehängt ist, was immer der Platz enthält;
// - unter /mnt/<name>: ebenso, und der Platz ist leer oder fehlt (ein
//   gewöhnlicher Ordner mit Dateien wird beschrieben);
// - unter einem Einhängepunkt, den /etc/fstab nennt und auf dem nichts
//   eingehängt ist.
// Gilt auch über Verweise im vorhandenen Teil des Pfades. Die Tabelle kommt
// aus dem Behaltenen (Einhaengetabelle.h); dazu ein paar stat.
bool WechselmediumFehlt(const QString& ordner);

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
// keine); tabelle sagt, ob ein Ordner direkt unter /media eingehängt ist und
// welche anderen Namen sein Ort hat. Liegt der Pfad am Platz eines
// Wechselmediums (WechselmediumPlatz), das nicht eingehängt ist, gilt er als
// Wechselmedium, das nicht eingelegt ist; Laufwerk ist dann der Platz.
LaufwerkInfo LaufwerkEinordnen(const QString& pfad, const std::optional<Einhängung>& halter,
                               const QList<Einhängung>& tabelle, const QString& sysOrdner);

// Mit einer gegebenen Einhängetabelle und sysfs-Wurzel (für Tests).
LaufwerkInfo LaufwerkLesen(const QString& pfad, const QList<Einhängung>& tabelle, const QString& sysOrdner);
// Mit dem laufenden System: die Einhängetabelle, /sys und die Bezeichnung
// nach udev, libblkid oder /dev/disk/by-label (Datentraeger.h).
LaufwerkInfo LaufwerkLesen(const QString& pfad);

// Ein Stand der Laufwerke für viele Fragen: die Einhängetabelle kommt aus dem
// Behaltenen (Einhaengetabelle.h), mit Gerätename, Bezeichnung und
// removable-Flag, die behalten bleiben, solange die Tabelle gilt. Was sonst
// im Dateisystem nachzusehen ist (der nächste vorhandene Ordner eines Pfades
// mit aufgelösten Verweisen, die Bereitschaft), sieht der Stand je Ordner und
// Gerät einmal nach. Jede Antwort ist die, die LaufwerkLesen zur selben Zeit
// gäbe; ein Medium, das danach kommt oder geht, sieht erst ein neuer Stand.
class Laufwerkstand {
public:
    // Das laufende System.
    Laufwerkstand();
    // Eine gegebene Tabelle, deren Bezeichnung und Bereitschaft gelten, und
    // eine sysfs-Wurzel; die Pfade löst das Dateisystem auf (für Tests).
    Laufwerkstand(QList<Einhängung> tabelle, QString sysOrdner);

    LaufwerkInfo Einordnen(const QString& pfad);
    // Der Ordner, in dem das Gerät ("/dev/sr0") eingehängt ist: die erste
    // Zeile, die an ihrem Ort gilt; leer, wenn es nirgends eingehängt ist.
    QString Einhängeort(const QString& gerät);

private:
    const Einhängung* Halter(const QString& ort);
    qsizetype HalterZeile(const QString& ort);
    qsizetype HalterImOrdner(const QString& ordner);
    QString Vorhanden(const QString& ziel);
    QString Ort(const QString& ziel);
    QString OrdnerVorhanden(const QString& ordner);
    void Ergänzen(qsizetype i);
    bool Wechselbar(const QString& gerät);
    bool IstBenutzerordner(const QString& name, const QString& ordner);

    QList<Einhängung> tabelle_;
    QString sys_;
    bool vomSystem_;
    QList<bool> ergänzt_;                   // je Zeile: Gerät, Bezeichnung, Bereitschaft nachgesehen
    QHash<QString, qsizetype> punkte_;      // Einhängepunkt → seine letzte Zeile
    QHash<QString, qsizetype> halter_;      // vorhandener Ordner → Zeile, die ihn hält (-1 keine)
    QHash<QString, QString> vorhanden_;     // Ordnertext → nächster vorhandener Ordner, aufgelöst
    QHash<QString, QString> orte_;          // Ordnertext → sein Ort (AufgelösterPfad)
    QHash<QString, bool> wechselbar_;       // Gerät → removable-Flag
    QHash<QString, bool> benutzerordner_;   // Ordner direkt unter /media → der eines Benutzers
};

// Zählt das Laufwerk des Pfades als Wechselmedium? Netzlaufwerke zählen mit,
// solange netzwerkIstWechselmedium gilt (so die Voreinstellung des Programms).
bool IstWechselmediumPfad(const QString& pfad, bool netzwerkIstWechselmedium = true);
