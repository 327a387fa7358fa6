#pragma once
// Die CD-Funktionen: der aktuelle CD-Datensatz, das Lesen einer Audio-CD mit
// ihren lokalen CD-Daten (CDDBStart), der xmcd-Text, die lokalen CD-Dateien
// und der Austausch mit einem CDDB-Server über HTTP.
#include "cdonline/CDDatensatz.h"
#include "platform/Http.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CdGerät;
class Programm;
struct AnwendungsInfo;

struct CDZustand {
    ::CDDatensatz CDDatensatz;  // der aktuelle CD-Datensatz
    qint32 CDDBFehler = 0;      // Ausgang der letzten CDDB-Aktion: -1 Fehler, 1 Hinweis, 0 nichts
    QString CDDBMeldung;
    // Die Kennung der lokalen CD-Datei, deren Daten der Datensatz hält; "" = keine.
    QString CDDBLetzteKennung;

    // Die Laufwerke kennt die Verwaltung der Wechselmedien über diesem Teil;
    // sie trägt sich hier ein. Ohne sie gibt es keine Audio-CD.
    std::function<bool(const QString& laufwerk)> LaufwerkIstAudioCD;
    // Die Dateien in der Wurzel des Laufwerks; nullopt, wenn die Suche scheitert.
    std::function<std::optional<QStringList>(const QString& laufwerk)> DateienDesLaufwerks;
    std::function<CdGerät&()> Gerät;
    // Merkt sich die Kennung der eben gelesenen CD als die der zuletzt
    // untersuchten und frischt damit die Medienkennung des Laufwerks auf.
    std::function<void(const QString& laufwerk, const QString& discId)> KennungMerken;

    // Die Fenster tragen sich ein: die Wahl unter mehreren Treffern (die
    // Nummer der gewählten Zeile ab 1, 0 = Abbrechen) und das Füllen des
    // CD-Daten-Dialogs aus dem Datensatz.
    std::function<int(const QStringList& treffer)> CDWählen;
    std::function<void()> DatenAnzeigen;

    HttpGrenzen grenzen;
};

// Die leere Vorlage: jeder Text leer, jede Zahl 0.
inline const CDDatensatz LeererCDDatensatz {};

struct CDDBStartOptionen {
    bool abfragen = false;   // nach dem Lesen den Server fragen (oder senden)
    bool behalten = false;   // den Datensatz nicht leeren
    bool anzeigen = false;   // am Ende den CD-Daten-Dialog füllen
    bool senden = false;     // den Datensatz einsenden statt abzufragen
};

// Liest die CD im Laufwerk in den aktuellen Datensatz, lädt ihre lokale
// CD-Datei oder gibt den Tracks Standardtitel, fragt auf Wunsch den Server
// oder sendet ein. true, wenn der Ablauf bis zum Ende kam, auch nach einem
// gemeldeten Fehler.
bool CDDBStart(Programm& p, const QString& laufwerk, const CDDBStartOptionen& optionen);

// "track01.cda" … für die Tracks 1 bis TitelAnzahl, "" für die übrigen.
void StandardTitelSetzen(CDDatensatz& cd);
// Ist der Titel einer, den das Programm selbst vergibt ("track07.cda") oder
// "Track" mit der Nummer? Solche Titel werden nicht eingesendet.
bool IstStandardTitel(const QString& titel, int nummer);

// Eine gewöhnliche Adresse ("jo.doe@example.org"), nicht der Platzhalter.
bool CDDBEmailGültig(const QString& adresse, const QString& platzhalter);

// Der Server der Einstellung CDDBServer: Rechnername, wahlweise mit ":Port".
struct CDDBServerAdresse {
    QString rechner;
    int port = 80;
    QString autorität() const;  // "rechner" oder "rechner:port"
};
std::optional<CDDBServerAdresse> CDDBServerLesen(const QString& einstellung);

// --- xmcd-Text und lokale CD-Dateien -----------------------------------------

// Ein Schlüssel mit Wert als eine oder mehrere Zeilen, jede höchstens
// zeilenLänge Zeichen mit CR LF; index < 0: ohne Index. Ohne CR LF am Ende.
QString XmcdZeileErstellen(const QString& schlüssel, const QString& wert, qint32 index, int zeilenLänge);
// Der xmcd-Text des Datensatzes, jede Zeile mit CR LF.
QString XmcdErstellen(const AnwendungsInfo& anwendung, const CDDatensatz& cd);
// Füllt den Datensatz aus einem xmcd-Text oder einer Antwort des Servers.
bool CDDBCDVerarbeiten(Programm& p, const QString& text, CDDatensatz& cd);

// Der Ordner "CDDB" im Datenordner und die Datei einer Kennung darin.
QString CDDatenOrdner(const Programm& p);
QString CDDatenDatei(const Programm& p, const QString& discId);
bool CDDBCDSpeichern(Programm& p, const QString& discId, const CDDatensatz& cd);
bool CDDBCDLesen(Programm& p, const QString& discId, CDDatensatz& cd, bool behalten);

// Eine lokale CD-Datei, wie der CD-Browser sie zeigt.
struct LokaleCD {
    QString text;  // Interpret - Album, oder der Dateiname, wenn sie sich nicht lesen lässt
    QString pfad;
};
QList<LokaleCD> CDDBCDsSuchen(Programm& p);

// --- Austausch mit dem Server ------------------------------------------------

// Abfrage, Wahl unter mehreren Treffern und Lesen des Eintrags.
void CDDBAbfragen(Programm& p, CDDatensatz& cd);
// Sendet cd.Xmcd ein; true, wenn der Server es angenommen hat.
bool CDDBSenden(Programm& p, CDDatensatz& cd, bool test);
// 0 = Ende, 1 = mit der eigenen Kennung lesen, 2 = mit der gewählten.
int AbfrageAuswerten(Programm& p, const QString& antwort, QString& discId);
// false, wenn der gelesene Eintrag nicht so viele Titel hat wie die CD Tracks:
// dann bleibt der Datensatz, wie er war, und eine Meldung sagt es.
bool LesenAuswerten(Programm& p, const QString& antwort);

// Der Antwortcode: die ersten drei Zeichen als Zahl, sonst 0.
int CDDBCode(const QString& antwort);
// Eine Kategorie ist ein Wort aus Buchstaben und Ziffern, eine Kennung acht
// hexadezimale Ziffern; was der Server sonst schickt, wird nicht übernommen.
bool IstCDDBKategorie(const QString& text);
bool IstCDDBKennung(const QString& text);

// --- Kleine Helfer -----------------------------------------------------------

// Text von außen (Dateien, Antworten): UTF-8, oder Windows-1252, wenn die
// Bytes kein UTF-8 sind (CD-Dateien, die unter Windows entstanden, Server auf
// einer alten Protokollstufe).
QString CDDBText(const QByteArray& bytes);
// Die Zeilen eines Textes ohne ihr CR LF; auch ein LF allein beendet eine.
QStringList CDDBZeilen(const QString& text);
// Für ein Feld einer Adresse: alles außer Buchstaben, Ziffern und -._~ kodiert.
QString UrlKodiert(const QString& text);
