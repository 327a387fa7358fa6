#pragma once
// Verschieben, Kopieren und Umbenennen einer einzelnen Datei, und die kleinen
// Datei- und Ordnerhilfen, die dazugehören. Flags sind -1 (wahr) und 0 (falsch).
// Pfade trennen mit "/".
#include "platform/Zwischennamen.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <chrono>
#include <sys/types.h>

class Programm;
struct Fehler;

// Ein Vorgang des Benutzers, der viele neue Dateien anlegt (ein Lauf des
// Kopierdialogs): er merkt sich, in welchen Ordnern er die Reste abgebrochener
// Kopien schon weggeräumt hat, damit er jeden Ordner dafür einmal liest und
// nicht bei jeder Datei. Er lebt nur so lange wie dieser eine Vorgang; der
// nächste räumt von vorn.
class Schreibvorgang {
public:
    // Räumt die Reste im Ordner weg, wenn dieser Vorgang es dort noch nicht tat.
    void ResteEntfernen(const QString& ordner);

private:
    QSet<QString> geräumt_;
};

// Verschiebt (modus 1) oder kopiert (jeder andere Wert) quelle nach ziel.
// Fehlende Ordner des Ziels werden angelegt, sein Dateiname wird bereinigt.
// Ein vorhandenes Ziel regelt überschreiben: 0 fragen, 1 nie ersetzen,
// 2 immer ersetzen, 3 ältere ersetzen, sonst fragen, 4 ältere ersetzen, sonst
// nie. Ersetzt wird ein Ziel erst, wenn die neue Datei ganz an seine Stelle
// treten kann; scheitert das, bleibt es, wie es war. -1, wenn die Datei
// danach unter ziel liegt; ziel hält dann den tatsächlich benutzten Pfad.
// Bei 0 steht in meldung der Grund, oder nichts, wenn der Benutzer die Datei
// übersprungen oder den Vorgang abgebrochen hat; abgebrochen hat er, wenn
// p.VerschiebenWahl danach Abbrechen ist (jeder Aufruf setzt sie zurück und
// nur eine Antwort dieses Aufrufs setzt sie). Soll eine Datei sich selbst
// ersetzen, wird nicht gefragt: die Meldung sagt, dass Quelle und Ziel
// dieselbe Datei sind. Ebenso, wenn die Quelle ein Verweis auf die Datei am
// Ziel ist (VerweisAufZiel): nichts wird ersetzt, auch nicht mit "immer
// ersetzen", und die Meldung nennt den Verweis. vorgang: der Vorgang, zu dem
// der Aufruf gehört; ohne ihn ist der Aufruf sein eigener.
qint16 DateiVerschieben(Programm& p, const QString& quelle, QString& ziel, qint16 modus, QString& meldung,
                        qint16 überschreiben, Schreibvorgang& vorgang);
qint16 DateiVerschieben(Programm& p, const QString& quelle, QString& ziel, qint16 modus, QString& meldung,
                        qint16 überschreiben);

// Die Meldung, wenn eine Datei nicht verschoben oder kopiert werden konnte;
// auch das Kopieren der Indexdatei meldet so.
QString KopierFehlerText(const Programm& p, const QString& quelle, const Fehler& f);

// Zwei Pfade nennen dieselbe Datei: derselbe Text, derselbe Eintrag
// (DerselbeEintrag, auch ein Verweis ins Leere), oder auf der Platte dieselbe
// Datei (Gerät und Knoten), Verweisen bis zu ihrem Ende gefolgt: ein anderer
// Weg dorthin, ein Verweis auf sie, ein fester Verweis, ein Dateisystem ohne
// Groß- und Kleinschreibung. Namen, die sich nur in der Schreibweise
// unterscheiden, sind unter Linux sonst zwei Dateien.
bool DieselbeDatei(const QString& a, const QString& b);

// Zwei Pfade nennen denselben Eintrag: wie DieselbeDatei, doch einem Verweis
// unter dem Namen selbst wird nicht gefolgt: ein Verweis auf die Datei ist
// nicht die Datei. So wird aus "ersetzen" ein bloßes Umbenennen (etwa nur
// der Schreibweise), und nur so darf eine Datei unter dem anderen Namen als
// ihre eigene gelten, die geleert oder überschrieben wird.
bool DerselbeEintrag(const QString& a, const QString& b);

// Ob quelle ein Verweis ist, der (auch über weitere) auf die Datei führt,
// die ziel nennt, ohne derselbe Eintrag zu sein. Verschoben oder umbenannt
// träte er an die Stelle seines eigenen Ziels: die Datei wäre weg und der
// Verweis zeigte auf sich selbst.
bool VerweisAufZiel(const QString& quelle, const QString& ziel);

// Benennt um, ohne einen anderen Eintrag unter dem neuen Namen zu ersetzen
// (rename(2) allein ersetzte ihn stillschweigend). errno, sonst 0.
int UmbenennenOhneErsetzen(const QByteArray& von, const QByteArray& nach);
// Dasselbe im offenen Ordner ordner, für beide Namen.
int UmbenennenOhneErsetzen(int ordner, const char* von, const char* nach);

// Eine Datei, die ihr Ziel erst ersetzt, wenn sie ganz auf der Platte steht.
// Sie entsteht unter einem Zwischennamen ".~kopie-…" (Zwischennamen.h) im
// Ordner des Ziels und bleibt mit flock gesperrt, solange sie geschrieben
// wird; so erkennt jeder, dass sie noch gebraucht wird. Kennt das Dateisystem keine Sperren, entsteht sie
// ungesperrt. Ohne Übernehmen verschwindet sie wieder; das alte Ziel bleibt
// bis zum Umbenennen, wie es war.
class NeueDatei {
public:
    // Ohne Vorgang ist die Datei ihr eigener (ein Export, ein Speichern).
    explicit NeueDatei(const QString& ziel);
    NeueDatei(const QString& ziel, Schreibvorgang& vorgang);
    ~NeueDatei();
    NeueDatei(const NeueDatei&) = delete;
    NeueDatei& operator=(const NeueDatei&) = delete;

    // Legt die Datei an und räumt einmal je Vorgang die Reste abgebrochener
    // Kopien im Ordner weg; ohne Sperren bleiben sie. Gibt es das Ziel noch
    // nicht, bekommt sie, was ihr Ordner einer neuen Datei mit den Rechten
    // rechte gibt (ohne die umask oder nach seiner Vorgabe-ACL: wie touch
    // mit 0666, wie cp ohne -p mit den Rechten der Quelle), ebenso, wenn dort
    // ein Verweis steht, worauf er auch zeigt; steht dort eine gewöhnliche
    // Datei, ist sie bis zum Übernehmen nur für den Besitzer lesbar. Hält ein anderer die Sperre der neuen Datei länger als
    // kopieSperreWarten: EBUSY, und nichts bleibt. Ist das Ziel keine
    // gewöhnliche Datei: EEXIST mit KeineDatei, und nichts entsteht. errno,
    // sonst 0.
    int Anlegen(mode_t rechte = 0666);
    int fd() const { return fd_; }
    // Die Datei bringt Besitzer, Rechte und Attribute selbst mit (was über
    // Dateisysteme verschoben wird, behält die der Quelle): Übernehmen gibt
    // ihr nicht die der Datei, die sie ersetzt.
    void EigeneRechte() { eigeneRechte_ = true; }
    // Bringt sie auf die Platte und stellt sie unter den Namen des Ziels;
    // ersetzen: ein vorhandenes Ziel wird dabei ersetzt, sonst nie. Vorher
    // bekommt sie Besitzer (soweit erlaubt), Gruppe, Rechte, ACL und
    // erweiterte Attribute der gewöhnlichen Datei, die sie ersetzt
    // (ErsetzteDateiÜbernehmen); einen Verweis ersetzt sie als neue Datei.
    // Was unmittelbar davor keine gewöhnliche Datei ist, wird nie ersetzt
    // (EEXIST mit KeineDatei). errno, sonst 0.
    int Übernehmen(bool ersetzen);
    // Ob der letzte Fehler am Ziel lag (sein Ordner nahm die Datei nicht an,
    // das Umbenennen wurde verweigert) und nicht am Schreiben (voll, zu groß,
    // Ein-/Ausgabe).
    bool AmZielGescheitert() const { return amZiel_; }
    // Was am Ziel steht, wenn der letzte Fehler war, dass es keine
    // gewöhnliche Datei ist (NichtErsetzbar); sonst leer.
    const QString& KeineDatei() const { return keineDatei_; }

private:
    // Prüft das Ziel; false mit keineDatei_, wenn es nicht ersetzt werden darf.
    bool zielErsetzbar();

    QByteArray ziel_;
    Schreibvorgang* vorgang_ = nullptr;
    QByteArray vorläufig_;
    int fd_ = -1;
    bool amZiel_ = false;
    bool eigeneRechte_ = false;
    QString keineDatei_;
};

// Entfernt im Ordner jede gewöhnliche Datei mit einem Zwischennamen
// ".~kopie-…", die niemand sperrt: den Rest einer abgebrochenen Kopie dieses
// Programms. Was nur so ähnlich heißt (auch nach demselben Muster, aber ohne
// passenden Prüfteil), Verweise, Ordner, gesperrte Dateien und alles, was
// sich nicht sperren lässt, bleiben. Wie viele entfernt wurden.
int KopierResteEntfernen(const QString& ordner);

// Ob in den Ordner geschrieben werden darf, soweit es an seinem Laufwerk
// liegt: ENODEV, wenn er auf dem Platz eines Wechselmediums liegt, das nicht
// eingehängt ist, sonst 0. Dort entstünde alles auf der Systemplatte unter dem
// leeren Einhängeordner; das Medium fehlt wie ein Laufwerk (Fehler 68). Jeder
// Schreiber fragt hier, bevor er einen Ordner anlegt oder eine Datei zum
// Schreiben öffnet; DateiVerschieben und NeueDatei tun es selbst.
int ZielLaufwerkPrüfen(const QString& ordner);

// Ob das System verwehrt, den Eintrag pfad zu ersetzen oder zu löschen: sein
// Ordner nimmt keine Änderung an, er ist unveränderlich oder nur zum Anhängen,
// oder ein Ordner mit Sticky-Bit schützt ihn vor anderen Benutzern.
bool ErsetzenVerwehrt(const QString& pfad);

// Der erste freie Pfad Ordner/präfix + zahl + suffix + Endung von pfad; die
// Zahl wird bis zu 10000-mal erhöht. "", wenn keiner frei ist.
QString FortlaufendenDateinamen(const QString& pfad, const QString& präfix, const QString& zahl,
                                const QString& suffix);

// Die Zahl im Text plus 1 ("007" ergibt "8"); "", wenn der Text keine Zahl ist.
QString ZahlTextErhöhen(const QString& text);

// Der Text ohne die Zeichen, die ein Pfad (pfadSchalter -1) oder ein Dateiname
// (jeder andere Wert) nicht enthalten darf; "", wenn er unbrauchbar ist.
QString PfadBereinigen(const QString& text, qint16 pfadSchalter);

// Die Länge der Datei in Bytes als Text, mit gruppiert -1 mit Tausenderpunkten
// und mindestens drei Ziffern; "", wenn sie sich nicht lesen lässt.
QString DateiGrößeText(const QString& pfad, qint16 gruppiert);

// -1, sobald der Ordner irgendeinen Eintrag hat (auch versteckte).
qint16 OrdnerHatInhalt(const QString& ordner);

// Entfernt den Ordner, mit mitDateien -1 vorher die Dateien darin.
qint16 OrdnerLöschen(const QString& ordner, qint16 mitDateien);

// Bietet an, einen leer gewordenen Ordner zu entfernen (nur bei der
// Einstellung LeereOrdnerLöschen = 1).
qint16 OrdnerLöschenFragen(Programm& p, const QString& ordner);

// Die Felder einer Windows-Systemzeit.
struct Systemzeit {
    qint16 jahr = 0;
    qint16 monat = 0;
    qint16 wochentag = 0;
    qint16 tag = 0;
    qint16 stunde = 0;
    qint16 minute = 0;
    qint16 sekunde = 0;
    qint16 millisekunden = 0;
};

// Die letzte Änderung der Datei als Ortszeit auf die Sekunde; 0 und datum
// unverändert, wenn die Datei fehlt, keine gewöhnliche Datei ist oder sich
// nicht lesen lässt.
qint16 GetFTime(const QString& pfad, QDateTime& datum);

// Die Systemzeit als Datum; unlesbar ergibt 30.12.1899 00:00:00.
QDateTime SystemzeitZuDatum(const Systemzeit& zeit);
