#pragma once
// Dateisystem- und Systemabfragen des Betriebssystems, und die Fehlernummern,
// unter denen das Programm Fehler meldet.
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

#include <sys/stat.h>

class QFile;

// Ein Fehler mit der Nummer, die Meldungen und Protokoll nennen, und seiner
// deutschen Beschreibung. Nummer 0 = kein Fehler.
struct Fehler {
    int nummer = 0;
    QString beschreibung;
    explicit operator bool() const { return nummer != 0; }
};

// Deutsche Beschreibung zu einer Fehlernummer (53 "Datei nicht gefunden" …).
QString FehlerBeschreibung(int nummer);
Fehler FehlerMitNummer(int nummer);
// errno auf die Fehlernummern abgebildet (ENOENT 53, EACCES 70, ENOSPC 61 …).
Fehler FehlerAusErrno(int errnoWert);
// Ebenso, aber ohne errno (0) der Fehler ersatz: ein Fehlschlag bleibt einer.
Fehler FehlerAusErrno(int errnoWert, int ersatz);
// "Beschreibung (Fehler N)", wie jede Meldung des Programms mit der Nummer.
QString FehlerText(const Fehler& f);

// Eine Grenze der Dateigröße (ulimit -f) beendete den Prozess mitten im
// Schreiben mit SIGXFSZ, ohne Meldung und ohne die ungespeicherten Änderungen.
// Ignoriert, scheitert das Schreiben mit EFBIG und wird als "Datenträger voll"
// gemeldet. Einmal beim Start aufrufen.
void DateigrößenSignalIgnorieren();

// Der Ordner der ausführbaren Datei.
QString ProgrammOrdnerDesSystems();

// "Linux 6.1": Systemname, Haupt- und Nebenversion des Kernels;
// "(Nicht bestimmbar)", wenn das System keine Antwort gibt.
QString BetriebssystemText();

bool IstOrdner(const QString& pfad);
bool IstDatei(const QString& pfad);
// Letzte Änderung als Ortszeit; nullopt, wenn die Datei nicht lesbar ist.
std::optional<QDateTime> DateiÄnderungszeit(const QString& pfad);

// Art, Größe und Änderungszeit eines Pfades aus einer einzigen Abfrage (ein
// Verweis zählt als sein Ziel); nullopt, wenn es ihn nicht gibt. Für Leser,
// die alle drei brauchen und die Datei nicht dreimal fragen wollen.
struct DateiStand {
    bool istDatei = false; // eine gewöhnliche Datei, kein Ordner, Gerät oder Pipe
    qint64 größe = 0;
    qint64 geändert = 0; // Sekunden seit 1970 (UTC)
};
std::optional<DateiStand> DateiStandLesen(const QString& pfad);
// Dasselbe aus einer Abfrage, die der Aufrufer schon gemacht hat (stat, fstat).
DateiStand DateiStandAus(const struct stat& st);

// Ein Deskriptor, der sich am Ende seines Bereichs schließt.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();
    // Gibt den Deskriptor ab, ohne ihn zu schließen.
    int lösen()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};
// Das Datum in Ortszeit zu Sekunden seit 1970 (UTC); ungültig, wenn das System es nicht weiß.
QDate OrtsDatum(qint64 sekunden);

struct Speicherplatz {
    quint64 gesamt = 0;
    quint64 frei = 0;
};
// Größe und freier Platz des Dateisystems, das den Pfad enthält; nullopt, wenn
// es nicht eingehängt oder nicht lesbar ist.
std::optional<Speicherplatz> SpeicherplatzLesen(const QString& pfad);

// Schreibt inhalt ganz nach fd, auch wenn write() in Stücken schreibt oder
// unterbrochen wird. false mit errno beim ersten Fehler.
bool AllesSchreiben(int fd, QByteArrayView inhalt);
// Liest von ab seiner Position bis zum Ende und schreibt alles nach nach
// (AllesSchreiben). false mit errno beim ersten Fehler (EIO, wo keiner
// gesetzt ist).
bool AllesKopieren(int von, int nach);
// Dasselbe mit pwrite/pread ab position, ohne die Dateiposition zu bewegen.
bool AllesSchreibenAn(int fd, const char* daten, qint64 anzahl, qint64 position);
bool AllesLesenAn(int fd, char* daten, qint64 anzahl, qint64 position);

// Was unter einem Namen steht, wenn es keine gewöhnliche Datei ist ("ein
// Ordner", "eine Pipe", "ein Socket", "ein Gerät"); sonst, wenn es nichts
// davon ist (auch für eine gewöhnliche Datei).
QString Dateiart(unsigned int modus, const QString& sonst);

// Was unter pfad steht, wenn ein Schreiber es nicht durch eine eigene neue
// Datei ersetzen darf: ein Ordner, eine Pipe, ein Socket oder ein Gerät, auch
// hinter einem Verweis (Dateiart). Leer, wenn dort nichts steht, eine
// gewöhnliche Datei oder ein Verweis ins Leere. Jeder Schreiber, der seine
// Datei über ein Ziel umbenennt, fragt hier, bevor er etwas anlegt, und noch
// einmal unmittelbar vor dem Umbenennen: ein Umbenennen ersetzte sonst
// /dev/null oder die Pipe eines Benutzers durch eine gewöhnliche Datei.
QString NichtErsetzbar(const QString& pfad);
// Dasselbe für den Namen im offenen Ordner ordner.
QString NichtErsetzbar(int ordner, const char* name);
// "Die Datei '…' ist keine gewöhnliche Datei (eine Pipe) und wird nicht
// überschrieben."; art wie von NichtErsetzbar.
QString KeineDateiMeldung(const QString& pfad, const QString& art);

// Woran sich ein Stand einer Datei wiedererkennen lässt: dieselbe Datei
// (Gerät und Knoten; jedes Ersetzen durch Umbenennen gibt einen neuen), mit
// derselben Länge und denselben Änderungs- und Statuszeiten auf die
// Nanosekunde (jedes Schreiben an Ort und Stelle gibt neue, auch in derselben
// Sekunde).
struct DateiFassung {
    quint64 gerät = 0;
    quint64 inode = 0;
    qint64 länge = -1;
    qint64 geändertSekunden = 0;
    qint64 geändertNanosekunden = 0;
    qint64 statusSekunden = 0;
    qint64 statusNanosekunden = 0;

    static DateiFassung Aus(const struct stat& st);
    bool operator==(const DateiFassung&) const = default;
};

// Die Fassung der Datei unter name im Ordner wo (AT_FDCWD: name ist ein
// Pfad), wie fstatat mit art sie sieht; nullopt, wenn dort keine gewöhnliche
// Datei steht.
std::optional<DateiFassung> GewöhnlicheFassung(int wo, const QByteArray& name, int art);

// Öffnet pfad zum Lesen, ohne zu warten: unter dem Namen einer Datei des
// Benutzers kann eine Pipe ohne Schreiber stehen (oder eben an ihre Stelle
// getreten sein), und open() hielte das Programm dann auf. Zuerst wird nur
// angesehen, was dort steht (stat, einem Verweis folgend): ist es keine
// gewöhnliche Datei (Gerät, Pipe, Ordner), wird nichts geöffnet; -1 (errno
// EINVAL), und stand sagt, was dort steht. Sonst wird geöffnet, und fstat
// danach zeigt, was inzwischen dort steht. O_NOCTTY: ein Terminal dort wird
// nicht das des Programms. stand: was zuletzt über den Namen gesehen wurde,
// fstat über den Deskriptor, sonst der Blick davor; st_mode 0, wenn es nichts
// zu sehen gab, die Datei inzwischen fort ist oder fstat scheitert. Scheitert
// nur das Öffnen (kein Leserecht), ist es -1 mit errno, und stand zeigt die
// gewöhnliche Datei. Eine gewöhnliche Datei bekommt den Schalter
// zurückgenommen; sie liest sich ohnehin ohne Warten. Der Deskriptor (oder -1
// mit errno) gehört dem Rufer. Jeder Leser einer Datei des Benutzers öffnet
// hier und liest nur, was fstat als gewöhnliche Datei zeigt.
int OhneWartenÖffnen(const QString& pfad, struct stat& stand);
// Ob OhneWartenÖffnen (Ergebnis fd, stand) etwas anderes als eine gewöhnliche
// Datei sah, beim Blick oder nach dem Öffnen: das lehnt jeder Leser ab.
bool KeineGewöhnlicheDatei(int fd, const struct stat& stand);

// Öffnet datei (ihren fileName) ungepuffert zum Lesen über OhneWartenÖffnen;
// bei einem Fehler dessen Nummer und Beschreibung. Was fstat nicht als
// gewöhnliche Datei zeigt (eine Pipe, die inzwischen unter dem Namen steht,
// ein Gerät, ein Ordner), bleibt zu: Fehler 75, und art (wenn gegeben) sagt,
// was dort steht (Dateiart); sonst bleibt art leer.
bool DateiZumLesenÖffnen(QFile& datei, Fehler& fehler, QString* art = nullptr);

// Was fstat über pfad sagt, wenn dort eine gewöhnliche Datei steht, die sich
// (über OhneWartenÖffnen) zum Lesen öffnen lässt; sonst nullopt.
std::optional<struct stat> LesbareDateiStand(const QString& pfad);

// "Die Datei '…' ist keine gewöhnliche Datei (eine Pipe) und wird nicht
// gelesen."; art wie von DateiZumLesenÖffnen.
QString KeineDateiLesenMeldung(const QString& pfad, const QString& art);
// Wenn sich eine Datei nicht lesen ließ: KeineDateiLesenMeldung, wenn art
// etwas nennt, sonst "Die Datei '…' konnte nicht gelesen werden." mit dem
// Fehler f in der nächsten Zeile.
QString LeseFehlerMeldung(const QString& pfad, const Fehler& f, const QString& art);

// Für Tests eines anderen Programms, das den Namen einer Datei tauscht,
// während sie gelesen werden soll: haken wird unmittelbar vor jedem Öffnen
// zum Lesen durch OhneWartenÖffnen mit dem Pfad gerufen (nach dem Blick, der
// eine gewöhnliche Datei fand). Ein leerer Haken ruft nichts.
void LesenHakenSetzen(std::function<void(const QString& pfad)> haken);
// Ebenso, doch unmittelbar nach dem Öffnen einer gewöhnlichen Datei, bevor
// der Rufer etwas liest: ein Name, der jetzt getauscht wird, ändert nichts
// mehr an dem, was gelesen wird.
void GeöffnetHakenSetzen(std::function<void(const QString& pfad)> haken);

// Gibt der offenen Datei nach, die an die Stelle der offenen Datei von tritt,
// was von hat: Besitzer (soweit erlaubt: root setzt jeden, ein anderer nur
// eine Gruppe, der er angehört), Gruppe, die erweiterten Attribute samt der
// Zugriffsliste (ACL) und zuletzt die Rechte (ein Besitzerwechsel nähme die
// Set-ID-Bits, eine ACL setzt die der Gruppe auf ihre Maske). Die Set-ID-Bits
// nur, wenn nach danach Besitzer und Gruppe von von hat: sonst machte das
// Ersetzen ein Programm, das unter dem Namen eines anderen läuft. Attribute,
// die an den alten Bytes hängen (security.capability, security.ima,
// security.evm), nie: die neuen Bytes hat niemand so geprüft oder
// freigegeben. Hatte von keine ACL, verliert nach die, die es von seinem
// Ordner geerbt hat. Was Dateisystem oder Rechte nicht erlauben (ein
// Dateisystem ohne Besitzer oder Attribute, ein Attribut, das nur root setzen
// darf), fehlt der neuen Datei; sie taugt trotzdem. 0, oder errno, wenn sich
// die Rechte nicht setzen ließen (was das heißt, entscheidet der Rufer).
// Jeder Schreiber, der eine Datei durch eine neue ersetzt, gibt ihr so, was
// die alte hatte; eine Datei, die es vorher nicht gab, bekommt, was ihr
// Ordner einer neuen gibt.
int ErsetzteDateiÜbernehmen(int von, int nach);
// Dasselbe von der gewöhnlichen Datei, die unter pfad selbst steht (lstat;
// ohne zu warten und ohne einem Verweis zu folgen geöffnet, dieselbe Datei
// nach Gerät und Knoten); lässt sie sich nicht lesen, nur Besitzer, Gruppe und
// Rechte nach lstat. ENOENT, wenn dort keine gewöhnliche Datei steht (nichts,
// ein Verweis, worauf er auch zeigt, ein Ordner, eine Pipe …) oder inzwischen
// eine andere: dann bleibt nach, wie es ist, also wie eine neue Datei.
int ErsetzteDateiÜbernehmen(const QString& pfad, int nach);
// Für Tests eines anderen Programms, das den Namen tauscht: haken wird in
// ErsetzteDateiÜbernehmen(pfad, nach) mit pfad gerufen, nachdem lstat dort
// eine gewöhnliche Datei sah und bevor sie geöffnet wird. Ein leerer Haken
// ruft nichts.
void ÜbernehmenHakenSetzen(std::function<void(const QString& pfad)> haken);
// Wie ErsetzteDateiÜbernehmen(von, nach), aber für dieselben Bytes an einem
// neuen Ort (Verschieben über Dateisysteme): auch die Attribute, die an den
// Bytes hängen, gehen mit.
int VerschobeneDateiÜbernehmen(int von, int nach);
// Ob unter pfad selbst eine gewöhnliche Datei steht (lstat, einem Verweis
// wird nicht gefolgt): nur dann ersetzt ein Schreiber eine Datei, deren
// Besitzer und Rechte die neue bekommt; sonst bekommt sie, was eine neue
// Datei bekommt.
bool ErsetzteDateiDa(const QString& pfad);
// Setzt die Rechte genau der Datei, die fd (auch mit O_PATH geöffnet) nennt,
// über ihren Namen in /proc/self/fd: fchmod nimmt keinen O_PATH-Deskriptor,
// und ein Name im Ordner könnte inzwischen auf eine andere Datei zeigen.
// 0 oder errno.
int RechteÜberDeskriptorSetzen(int fd, mode_t rechte);
// Nur Besitzer und Gruppe von alt, wie oben.
void BesitzÜbernehmen(int nach, const struct stat& alt);
// Besitzer und Gruppe, dann die Rechte von alt (Set-ID-Bits wie oben), ohne
// ACL und Attribute (für eine Datei, die sich nicht lesen lässt). 0, oder
// errno, wenn sich die Rechte nicht setzen ließen.
int BesitzUndRechteÜbernehmen(int nach, const struct stat& alt);

// Ob flock mit diesem errno scheiterte, weil das Dateisystem keine Sperren
// kennt (NFS ohne Sperrdienst, manche FUSE-Dateisysteme): dann geht es
// ungesperrt weiter.
bool OhneSperren(int errnoWert);

// In welchem Abstand SperreVersuchen eine belegte Sperre erneut versucht.
inline constexpr std::chrono::milliseconds sperreAbstand { 20 };
// Nimmt eine Sperre, ohne je zu blockieren: versuch() nimmt sie ohne zu
// warten (Rückgabe und errno wie fcntl oder flock). Ist sie belegt (EAGAIN,
// EWOULDBLOCK, EACCES), wird alle sperreAbstand erneut versucht, höchstens
// frist lang (0: nur einmal); vergeblich(), wenn gesetzt, nach jedem belegten
// Versuch, auf den noch einer folgt. pause, wenn gesetzt, wartet zwischen
// zwei Versuchen statt eines bloßen Schlafs (etwa mit laufenden Ereignissen).
// 0: gesperrt; EWOULDBLOCK: noch belegt, als die Frist ablief; sonst der
// errno des Fehlschlags (auch die von OhneSperren: was dann gilt,
// entscheidet der Rufer).
int SperreVersuchen(std::chrono::milliseconds frist, const std::function<int()>& versuch,
    const std::function<void()>& vergeblich = {},
    const std::function<void(std::chrono::milliseconds)>& pause = {});

// Bringt, was über fd geschrieben wurde (die Bytes einer Datei, die Namen
// eines Ordners), auf die Platte: fsync. Das Programm tauscht es nie; ein
// Test, der viele Speichern laufen lässt und nicht prüft, was einen Absturz
// übersteht, darf es gegen eines tauschen, das nichts tut.
extern int (*AufPlatteBringen)(int fd);

// Bringt die Namen im Ordner auf die Platte (nach Anlegen oder Umbenennen
// darin), damit sie einen Absturz überstehen. Ohne Rückmeldung: die Daten
// selbst liegen dann schon sicher, schlimmstenfalls fehlt der neue Name.
void OrdnerSynchronisieren(const QString& ordner);
