#pragma once
// Die Registrierung des Programms: ein eigener, typisierter Speicher für die
// drei Wurzeln, die das Programm kennt. Texte (REG_SZ) und Zahlen (REG_DWORD)
// bleiben getrennt, so wie die Einstellungen sie unterscheiden.
//
// Jede Wurzel lebt entweder nur im Speicher (Tests; HKEY_CLASSES_ROOT immer)
// oder in einer lesbaren UTF-8-Textdatei im Stil von REGEDIT4:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\tabulon]
//   "Dateiname"="/home/anna/tabulon.kdx"
//   "Start"=dword:000000c8
//
// Texte stehen in Anführungszeichen; \\, \" und Steuerzeichen (\n, \r, \t, \0,
// \xHH) sind maskiert, damit jeder Wert auf seiner Zeile bleibt. "@" ist der
// Standardwert eines Schlüssels. Andere Typen ("hex:…", "hex(2):…") werden
// gelesen, aufbewahrt und unverändert zurückgeschrieben, aber nie erzeugt.
// Die Zeile eines Schlüssels legt auch alle seine Eltern an; geschrieben wird
// ein Schlüssel ohne Werte darum nur, wenn er keine Unterschlüssel hat. So
// bleibt die Datei so lang wie ihre Schlüssel, wie tief sie auch liegen.
//
// Die Datei wird beim ersten Zugriff gelesen und danach im Speicher gehalten;
// eine Bytereihenfolgemarke am Anfang wird übergangen und nicht
// zurückgeschrieben. Gelesen und ersetzt wird nur eine gewöhnliche Datei
// (auch hinter einem Verweis); eine Pipe, ein Gerät, ein Ordner oder ein
// Socket an ihrer Stelle bleibt mit einer Meldung, wie es ist, und es gelten
// die Standardwerte. Geschrieben wird sie ganz, über eine eigene neue Datei
// daneben (bei einem Verweis neben seinem Ziel; war das Ziel beim Lesen keine
// Registrierungsdatei, bleibt es, und die Datei tritt an die Stelle des
// Verweises) und ein atomares Umbenennen,
// nur für den Benutzer lesbar (0600); was unmittelbar davor keine gewöhnliche
// Datei mehr ist, bleibt. Die neue Datei trägt einen Zwischennamen
// ("hkcu.reg.~neu-…", Zwischennamen.h); was ein abgebrochenes Speichern so
// liegen ließ, räumt das nächste weg, fremde Dateien nicht. Zwei Programme,
// die dieselbe Datei speichern, schreiben jedes seinen ganzen Stand: es gilt,
// wer zuletzt umbenennt. Größer als registryHöchstgröße wird sie weder
// gelesen noch geschrieben: ein Speichern darüber unterbleibt mit einer
// Meldung, und die alte Datei bleibt. Eine beschädigte Datei wird Zeile für
// Zeile gelesen: eine Zeile, die nicht zu
// lesen ist (ungültiges UTF-8, ein unlesbarer Wert, eine abgeschnittene letzte
// Zeile), wird mit einer Meldung übergangen, nach einem unlesbaren Schlüssel auch seine Werte bis zum
// nächsten lesbaren Schlüssel; jeder andere Wert gilt. Vor dem ersten
// Überschreiben bleibt die Datei, wie sie war, als "<datei>.defekt" daneben
// (ist der Name vergeben: "<datei>.defekt.2", ".3", …; eine frühere Kopie wird
// nie überschrieben).
//
// Schlüssel- und Wertnamen vergleichen ohne Rücksicht auf Groß- und
// Kleinschreibung, wie unter Windows; gespeichert wird die erste Schreibweise.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <list>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include <sys/stat.h>

// Die vordefinierten Wurzeln, als 32-Bit-Werte wie unter Windows.
inline constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

struct RegistryWert {
    enum class Typ : quint8 { Text, Zahl, Anderer };
    Typ typ = Typ::Text;
    // Text: der Wert ohne Endnull. Anderer: die Daten, wie sie in der Datei
    // stehen ("hex(2):41,00").
    QString text;
    quint32 zahl = 0;

    static RegistryWert Text(QString text) { return { Typ::Text, std::move(text), 0 }; }
    static RegistryWert Zahl(quint32 zahl) { return { Typ::Zahl, {}, zahl }; }
    bool operator==(const RegistryWert&) const = default;
};

class Registry {
public:
    // Alle drei Wurzeln leer und nur im Speicher.
    Registry();

    // Die Wurzel lebt nur im Speicher und beginnt leer.
    void imSpeicher(quint32 wurzel);
    // Die Wurzel lebt in dieser Datei (gelesen beim ersten Zugriff). nurLesen:
    // jedes Schreiben, Löschen und Anlegen scheitert (HKEY_LOCAL_MACHINE).
    void anDatei(quint32 wurzel, const QString& pfad, bool nurLesen);
    QString dateiPfad(quint32 wurzel) const;

    // Ein Schlüsselpfad ist eine Folge von Namen, getrennt durch "\"; der leere
    // Pfad ist die Wurzel selbst. Eine unbekannte Wurzel hat keine Schlüssel.
    bool schlüsselExistiert(quint32 wurzel, const QString& pfad);
    // Legt den Schlüssel und alle fehlenden Eltern an; einen Namen mit
    // Zeilenumbruch nicht (seine Zeile in der Datei endete dort).
    bool schlüsselAnlegen(quint32 wurzel, const QString& pfad);
    // nullopt, wenn der Schlüssel oder der Wert fehlt.
    std::optional<RegistryWert> wertLesen(quint32 wurzel, const QString& pfad, const QString& name);
    // Der Schlüssel muss existieren.
    bool wertSchreiben(quint32 wurzel, const QString& pfad, const QString& name, const RegistryWert& wert);
    bool wertLöschen(quint32 wurzel, const QString& pfad, const QString& name);

    // Zwischen Beginnen und Beenden schreibt eine Änderung ihre Datei nicht
    // gleich, sondern einmal beim Beenden (viele Werte, ein Schreibvorgang).
    // Ohne Sammeln schreibt jede Änderung ihre Datei sofort. Beenden meldet
    // false, wenn eine Datei nicht geschrieben werden konnte.
    void sammelnBeginnen();
    bool sammelnBeenden();

    // Was beim Lesen oder Schreiben der Dateien schiefging, als deutsche Sätze;
    // jede Meldung wird einmal abgeholt.
    QStringList meldungenAbholen();
    // Die Datei, die seit dem letzten Abholen nicht geschrieben wurde, weil
    // sie größer als registryHöchstgröße würde (das Protokoll nennt es unter
    // den Meldungen); leer, wenn keine.
    QString zuGroßAbholen();
    // Was der Benutzer in einem Fenster erfahren muss (eine Datei, die beim
    // Start nicht gelesen wurde; ein Verweis, dessen Ziel keine
    // Registrierungsdatei ist), als deutsche Sätze; jede einmal abgeholt.
    QStringList fensterMeldungenAbholen();

    // Der Dateiinhalt einer Wurzel, wie er geschrieben würde.
    QByteArray dateiText(quint32 wurzel);

    // Jeder Schlüssel mit seinen Werten in der Reihenfolge der Datei, zum
    // Vergleichen zweier Stände. Die Wurzel selbst nur, wenn sie Werte hat: sie
    // existiert immer.
    struct SchlüsselInhalt {
        QString pfad;
        QList<std::pair<QString, RegistryWert>> werte;
        bool operator==(const SchlüsselInhalt&) const = default;
    };
    QList<SchlüsselInhalt> inhalt(quint32 wurzel);

private:
    struct Eintrag {
        QString name;
        RegistryWert wert;
    };
    // Die Werte eines Schlüssels in der Folge, in der sie entstanden (so
    // stehen sie in der Datei), und ein Verzeichnis nach ihren Namen: einen
    // Wert zu finden kostet gleich viel, wie viele der Schlüssel auch hält.
    class Werte {
    public:
        Werte() = default;
        // Das Verzeichnis zeigt in die Liste; eine Kopie zeigte in die alte.
        Werte(const Werte&) = delete;
        Werte& operator=(const Werte&) = delete;
        Werte(Werte&&) = default;
        Werte& operator=(Werte&&) = default;

        const Eintrag* finden(const QString& name) const;
        // Ein bekannter Name bekommt den Wert an seiner Stelle und behält seine
        // Schreibweise; ein neuer kommt ans Ende. false: er hatte ihn schon.
        bool setzen(QString name, RegistryWert wert);
        bool löschen(const QString& name);
        bool isEmpty() const { return liste_.empty(); }
        std::list<Eintrag>::const_iterator begin() const { return liste_.begin(); }
        std::list<Eintrag>::const_iterator end() const { return liste_.end(); }

    private:
        // Gleich sind Namen, die QString::compare ohne Rücksicht auf Groß- und
        // Kleinschreibung gleich nennt; der Hash faltet wie dieser Vergleich.
        struct NamensHash {
            size_t operator()(const QString& name) const;
        };
        struct NamensGleichheit {
            bool operator()(const QString& a, const QString& b) const
            {
                return a.compare(b, Qt::CaseInsensitive) == 0;
            }
        };
        std::list<Eintrag> liste_;
        std::unordered_map<QString, std::list<Eintrag>::iterator, NamensHash, NamensGleichheit> verzeichnis_;
    };
    struct Schlüssel {
        QString pfad;
        Werte werte;
    };
    struct Hive {
        QString datei; // leer: nur im Speicher
        bool nurLesen = false;
        bool geladen = false;
        bool geändert = false;
        bool beschädigt = false; // die Datei wird vor dem Überschreiben aufbewahrt
        // Die Bytes der beschädigten Datei, wie sie gelesen wurden (für die
        // Kopie); leer, wenn sie nicht ganz zu lesen war: dann wird sie
        // beiseite umbenannt.
        std::optional<QByteArray> gelesen;
        // Gelesen, aber keine Registrierungsdatei (die Kopfzeile fehlt): ist
        // der Name ein Verweis, wird sein Ziel nie ersetzt.
        bool keineRegistrierung = false;
        // Die Registrierungsdatei, die gelesen oder zuletzt geschrieben wurde:
        // nur von ihr übernimmt die neue Datei Besitzer und Gruppe.
        std::optional<struct stat> eigene;
        std::map<QString, Schlüssel> schlüssel; // nach dem gefalteten Pfad
    };

    // Was das Lesen übergangen hat: die Zeilen von … bis und warum.
    struct Übergangen {
        int von = 0;
        int bis = 0;
        QString grund;
    };
    // Liest REGEDIT4-Text in die Schlüssel, jede lesbare Zeile für sich; die
    // übergangenen Zeilen, je Stück aufeinanderfolgender mit demselben Grund.
    // von = 0: die Kopfzeile fehlt.
    static QList<Übergangen> zerlegen(
        const QByteArray& daten, const QString& wurzelName, std::map<QString, Schlüssel>& ziel);
    // Nur der Schlüssel selbst entsteht; seine Eltern gibt es, solange es ihn gibt.
    static Schlüssel& anlegen(std::map<QString, Schlüssel>& ziel, const QString& pfad);
    // Der erste gespeicherte Schlüssel unter dem (gefalteten, nicht leeren)
    // Pfad; nullptr, wenn keiner darunter liegt.
    static const Schlüssel* ersterUnter(const std::map<QString, Schlüssel>& schlüssel, const QString& gefaltet);
    // Ob der Schlüssel existiert: gespeichert, als Eltern eines gespeicherten, oder die Wurzel.
    static bool existiert(const Hive& h, const QString& normal);
    // Ob der Schlüssel in der Datei steht: mit Werten, oder als Blatt.
    static bool stehtInDerDatei(
        const std::map<QString, Schlüssel>& schlüssel, const QString& gefaltet, const Schlüssel& s);

    Hive* hive(quint32 wurzel);
    // Die Bytes der Datei; nullopt, wenn es sie nicht gibt oder sie nicht
    // gelesen wird (dann mit einer Meldung); stand: was fstat über die
    // gelesene Datei sagte.
    std::optional<QByteArray> dateiLesen(Hive& h, struct stat& stand);
    void laden(quint32 wurzel, Hive& h);
    bool geändert(Hive& h);
    bool schreiben(quint32 wurzel, Hive& h);
    bool beschädigteAufbewahren(Hive& h);

    std::map<quint32, Hive> hives_;
    int sammeln_ = 0;
    QStringList meldungen_;
    QString zuGroß_;
    QStringList fensterMeldungen_;
};

// Wie groß eine Registrierungsdatei höchstens ist, in ganzen MB: größer liest
// das Programm keine (dann ist es keine seiner Dateien), also schreibt es auch
// keine. Ein Test setzt eine kleinere Grenze.
extern qint64 registryHöchstgröße;

// Wie die neue Datei auf die Platte kommt (fsync), bevor sie umbenannt wird.
// Ein Test greift hier ein, um ihr Ziel inzwischen zu ersetzen.
extern int (*RegistryDateiSichern)(int fd);

// Der Name einer Wurzel ("HKEY_CURRENT_USER"); leer für eine unbekannte.
QString RegistryWurzelName(quint32 wurzel);

// Wo die Dateien des Programms liegen: HKEY_CURRENT_USER im Konfigurationsordner
// des Benutzers ("~/.config/<titel>/hkcu.reg"), HKEY_LOCAL_MACHINE im
// Konfigurationsordner des Systems ("/etc/xdg/<titel>/hklm.reg"; der erste
// Systemordner, der die Datei hat).
struct RegistryPfade {
    QString hkcu;
    QString hklm;
};
RegistryPfade RegistryStandardPfade(const QString& titel);
