#pragma once
// Die Ereignisse der offenen Indexdatei (modTermine): hinzufügen, ändern,
// löschen, die Texte einer Listenzeile, die Wiederholung und die
// Fälligkeitsprüfung mit ihren Benachrichtigungen.
//
// Gerechnet wird in Wanduhrzeit, wie die Zeiten in der Indexdatei stehen:
// eine tägliche Erinnerung um 9:00 bleibt auch über die Zeitumstellung um 9:00.
#include "events/EreignisEintrag.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class Programm;

// Was der Editor an Hinzufügen und Ändern übergibt.
struct EreignisEingabe {
    QString beschreibung;
    QString datum;              // der Termin selbst, darf leer sein
    QString kategorie;
    qint16 benachrichtigen = 0; // 1 = erinnern
    QString datumBenachrichtigen;
    qint16 wiederkehrendCode = 0; // 1 Minute, 2 Stunde, 3 Tag, 5 Monat, 6 Jahr; sonst keine
    qint16 intervall = 0;
    QString anwendung;
    qint16 sekunden = 0;
    QString meldungstext;
};

// Der Buchstabe der Einheit zu einem Wiederholungscode; leer für keine.
QString WiederkehrendEinheit(qint16 code);
// Einer der fünf Einheitenbuchstaben "n", "h", "d", "m", "y"?
bool IstEinheit(const QString& einheit);

// Die Zeit plus k Einheiten: Minuten, Stunden und Tage genau, Monate und Jahre
// nach dem Kalender (der Tag sinkt auf das Monatsende, wenn der Zielmonat
// kürzer ist). nullopt für eine unbekannte Einheit und jenseits des Jahres 9999.
std::optional<QDateTime> EinheitenAddieren(const QDateTime& zeit, const QString& einheit, qint64 k);

// Ein Text ist eine gültige Zeit, wenn DatumLesen ihn als Datum liest.
bool ZeitGültig(const QString& text);

// Hängt ein Ereignis an die Tabelle (das erste ersetzt das leere Element 1).
bool EreignisHinzufügen(Programm& p, const EreignisEingabe& e);
// Schreibt die Eingabe in Ereignis n; neuBeginnen lässt den Plan eines
// wiederkehrenden Ereignisses, dessen Erinnerung vorbei ist, von vorn beginnen.
bool EreignisÄndern(Programm& p, qint32 n, const EreignisEingabe& e, bool neuBeginnen);
// Entfernt Ereignis n (1 bis EreignisAnzahl); die folgenden rücken auf.
bool EreignisLöschen(EreignisZustand& z, qint32 n);

// --- Listenzeilen -----------------------------------------------------------

// Die Spalten der Ereignisverwaltung; die verpassten Ereignisse zeigen die ersten fünf.
QStringList EreignisSpalten();
// Der Text der Zelle unter diesem Spaltentitel; nullopt für einen fremden Titel
// (die Zelle bleibt dann, wie sie ist).
std::optional<QString> EreignisZelle(const EreignisEintrag& e, const QString& titel);
// Bild 1 für ein vergangenes oder ungültiges Datum ohne Wiederholung, sonst 2.
int EreignisBild(const EreignisEintrag& e, const QDateTime& jetzt);
// "3 Ereignis(se) eingerichtet"
QString EreignisAnzahlText(qint32 anzahl);

// --- Fälligkeit ---------------------------------------------------------------

// Ist die Erinnerung von e fällig, und wann kommt die nächste? nächstes im
// Format "dd.mm.yyyy hh:nn:ss" (ohne Wiederholung der Nulltag 30.12.1899).
// false, wenn die Rechnung scheitert (nächstes dann "01.01.1900 00:00:00").
bool TerminNächstesDatumZurückgeben(const EreignisEintrag& e, const QDateTime& jetzt, QString& nächstes,
                                    bool& fällig);

// Die Wahl im Fenster "Ereignis erreicht".
enum class TerminWahl { Nein, WieHinterlegt, Eingabe };

// Was das Fenster "Ereignis erreicht" zeigt.
struct TerminBenachrichtigung {
    QString text;
    bool wiederkehrend = false;
    QString nächstes;   // vorbelegt im Zeitfeld
    QString hinweis;    // "Die nächste Benachrichtigung erfolgt am ..." (nur wiederkehrend)
    qint16 sekunden = 0; // über 0: so lange bleibt das Fenster offen
};

struct TerminAntwort {
    TerminWahl wahl = TerminWahl::Nein;
    QString zeit; // bei Eingabe die neue Erinnerungszeit
};

// Die Fenster, die die Prüfung zeigt; das Hauptfenster setzt sie mit Qt um.
class TerminFenster {
public:
    virtual ~TerminFenster() = default;
    // Modal über dem Hauptfenster, bis der Benutzer es schließt oder die Zeit abläuft.
    virtual TerminAntwort Benachrichtigen(const TerminBenachrichtigung& b) = 0;
    virtual void VerpassteLeeren() = 0;
    virtual void VerpassteAnfügen(const EreignisEintrag& e) = 0;
    // Modal über dem Hauptfenster.
    virtual void VerpassteZeigen() = 0;
};

// Der Text der Benachrichtigung: der eigene Meldungstext oder der Standardtext.
QString TerminMeldungstext(const EreignisEintrag& e);

// Die Fälligkeitsprüfung. still: fällige Ereignisse nur markieren;
// geschützt: nichts tun, solange die Verwaltung offen ist oder eine Prüfung
// läuft. Beim Start (still und geschützt) zeigt sie die verpassten Ereignisse.
// Solange der Index gespeichert oder geladen wird (IndexBeschäftigt), tut
// sie nichts: die Ereignisse bleiben fällig. true, wenn sie bis zum Ende lief.
bool TerminePrüfen(Programm& p, bool still, bool geschützt);

// --- Anwendungen der Ereignisse -------------------------------------------
// Ein Ereignis startet sein Programm erst, wenn der Benutzer es auf diesem
// Rechner erlaubt hat: eine fremde Indexdatei darf nichts starten. Die
// Erlaubnis steht in den Einstellungen des Benutzers, nie in der Indexdatei.

bool AnwendungErlaubt(Programm& p, const QString& pfad);
void AnwendungErlauben(Programm& p, const QString& pfad);
// Fragt beim ersten Mal mit dem vollen Pfad; startet Programme mit leerer
// Argumentliste, Dokumente öffnet der Desktop. true, wenn gestartet.
bool EreignisAnwendungStarten(Programm& p, const EreignisEintrag& e);
