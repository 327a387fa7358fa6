#pragma once
// Dateisystem- und Systemabfragen des Betriebssystems, und die Fehlernummern,
// unter denen das Programm Fehler meldet.
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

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

// Überträgt die erweiterten Attribute der offenen Datei von auf die offene
// Datei nach, die Zugriffsliste (ACL, system.posix_acl_access) eingeschlossen:
// so viele, wie Dateisystem und Rechte erlauben (ein Dateisystem ohne sie,
// ein Attribut, das nur root setzen darf, ist kein Fehler). Hat von keine
// ACL, verliert nach die, die es von seinem Ordner geerbt hat: es hat genau
// die ACL von von. Eine ACL setzt die Rechte der Gruppe auf ihre Maske; die
// Rechte danach noch einmal setzen.
void ErweiterteAttributeÜbertragen(int von, int nach);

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
// Versuch, auf den noch einer folgt. 0: gesperrt; EWOULDBLOCK: noch belegt,
// als die Frist ablief; sonst der errno des Fehlschlags (auch die von
// OhneSperren: was dann gilt, entscheidet der Rufer).
int SperreVersuchen(std::chrono::milliseconds frist, const std::function<int()>& versuch,
    const std::function<void()>& vergeblich = {});

// Bringt die Namen im Ordner auf die Platte (nach Anlegen oder Umbenennen
// darin), damit sie einen Absturz überstehen. Ohne Rückmeldung: die Daten
// selbst liegen dann schon sicher, schlimmstenfalls fehlt der neue Name.
void OrdnerSynchronisieren(const QString& ordner);
