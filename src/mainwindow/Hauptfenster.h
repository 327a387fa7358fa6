#pragma once
// Die Logik des Hauptfensters, die kein Steuerelement berührt: Anordnung der
// Bereiche in Twips, Statusmeldung in der Titelleiste, Fortschrittsstufen,
// Schließen des Fensters, Beenden-Dialog, Menübaum und Kontextmenüs, Tipps,
// Aufrollen des Info-Fensters. Die Fenster rufen das und schreiben
// nur das Ergebnis in ihre Steuerelemente.
#include "index/IndexLaden.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Programm;

// --- Twips -----------------------------------------------------------------
// 1440 Twips je Zoll; bei 96 dpi 15 Twips je Pixel.
double TwipsProPixel(double dpi);
int TwipsZuPixel(qint32 twips, double dpi);
qint32 PixelZuTwips(int pixel, double dpi);

// --- Anordnung der Bereiche ------------------------------------------------
struct TwipsRechteck {
    qint32 links = 0, oben = 0, breite = 0, höhe = 0;
    bool operator==(const TwipsRechteck&) const = default;
};

// Die Bereiche des Hauptfensters mit ihren Plätzen (Twips, relativ zum
// Behälter) in der Anfangsform des Fensters.
// Der aufgeklappte Suchbereich: Kopf, Felder, zwei Verweise untereinander und
// zwei Zählerzeilen, alles in der Schrift der übrigen Verweise.
inline constexpr qint32 SuchbereichHöhe = 2010;

struct Hauptlayout {
    // Eingaben der Anordnung
    qint32 innenBreite = 7635;
    qint32 innenHöhe = 5640;
    bool minimiert = false;
    qint16 Beschreibungsleiste = 1;
    qint16 SchnellsucheZeigen = 0;
    QString playerTag;                  // Tag von fraLinks3: "1" = Player-Bereich sichtbar

    // Plätze
    TwipsRechteck fraLinks1{45, 0, 2100, 510};
    // 5055 im Entwurf; die Verweise in der Schrift der übrigen (zwölf zu 210
    // Twips in der Auswahl-Liste) und der volle Suchbereich mit zwei ganzen
    // Zählerzeilen darunter brauchen mehr: sonst würden Texte abgeschnitten.
    TwipsRechteck fraKnöpfeLinks{0, 540, 2130, 6450};
    TwipsRechteck fraLinks2{45, 0, 2100, 4320};
    TwipsRechteck fraNurBeiAusgewählt{0, 1740, 2070, 2580};  // zwölf Verweise zu 210 Twips
    TwipsRechteck fraLinks4{45, 4420, 2085, SuchbereichHöhe};
    TwipsRechteck fraLinks5{45, 5760, 2085, 270};
    TwipsRechteck fraLinks6{2160, 0, 6270, 645};
    TwipsRechteck fraLinks3{2160, 630, 6270, 645};
    TwipsRechteck fraSucheBuchstaben{2160, 1260, 375, 4800};
    TwipsRechteck lstSongs{2160, 1260, 5595, 4740};
    TwipsRechteck fraSuchVorschläge{2160, 1260, 5595, 4740};
    TwipsRechteck lstSuchVorschläge{45, 360, 5505, 4155};
    bool fraLinks6Sichtbar = true;
    bool fraSucheBuchstabenSichtbar = false;
    QString fraSucheBuchstabenTag;      // "b", solange die Buchstabenleiste die Liste verschiebt
    bool shpLinks2Sichtbar = true;
    bool shpLinks4Sichtbar = true;

    bool FensterAnordnenAktiv = false;
    bool DragSperre = false;
};

inline constexpr qint32 KopfHöhe = 285;  // Höhe der Kopfleisten der Aufgabenbereiche

void FensterAnordnen(Hauptlayout& l);
// Die Schalter der Aufgabenbereiche. auswahlAnzeigen baut die Beschreibung
// neu (sie fügt die Höhe von fraNurBeiAusgewählt bei einer Auswahl an).
void imgBildXP1_Click(Hauptlayout& l, const std::function<void()>& auswahlAnzeigen);
void imgBildXP2_Click(Hauptlayout& l);
// Die Höhe des Aktionsbereichs nach der Auswahl: bei eingeklapptem Bereich die Kopfhöhe.
void AktionsbereichAnpassen(Hauptlayout& l, bool auswahlVorhanden);

// --- Statusmeldung in der Titelleiste --------------------------------------
// Die Zeitgeber tmrTimer2 (Verzögerung) und tmrTimer1 (Tippen, dann Halten)
// als Zustand; das Fenster gleicht seine QTimer nach jedem Schritt daran an.
struct StatusTipper {
    QString StatusText;
    qint32 StatusPosition = 0;
    bool timer1An = false;
    int timer1Intervall = 0;
    bool timer2An = false;
    int timer2Intervall = 0;
    QString titel;                      // die Titelleiste

    void StatusAnzeigen(const QString& text, qint32 verzögerung, const QString& normalerTitel);
    void tmrTimer2_Timer();
    void tmrTimer1_Timer(const QString& normalerTitel);
};

// Titel, Version und die Indexdatei: "tabulon 2.0 - /pfad/tabulon.kdx".
QString NormalerTitel(const Programm& p);

// --- Schließen des Hauptfensters -------------------------------------------
enum class Entladegrund { Schließfeld = 0, Programm = 1, SystemEnde = 2, Taskmanager = 3 };

// Was die Schließfolge vom Fenster braucht. frmMain setzt es mit Qt um, die
// Tests mit einem Aufzeichner.
class SchließenOberfläche {
public:
    virtual ~SchließenOberfläche() = default;
    virtual void SpaltenSpeichern() = 0;
    virtual bool Sichtbar() = 0;
    virtual bool Minimiert() = 0;
    virtual bool Maximiert() = 0;
    // Leert chkImmer, zeigt frmBeenden modal; die Wahl steht in BeendenWahl.
    virtual void BeendenDialogZeigen() = 0;
    virtual void Minimieren() = 0;          // sichtbar machen und minimieren
    virtual void InTrayVerstecken() = 0;    // Normalzustand, dann verstecken
    virtual void NormalZeigen() = 0;        // sichtbar machen, Normalzustand
    // Der normale Platz des Fensters in Twips (die Innenfläche ohne Rahmen),
    // auch wenn es gerade maximiert oder minimiert ist.
    virtual TwipsRechteck FensterPlatz() = 0;
    virtual qint16 BalanceWert() = 0;       // hscrlBalance
    virtual qint16 LautstärkeWert() = 0;    // hscrlVolume
    virtual void EreignisseVerarbeiten() = 0;
    virtual void TrayIconAnzeigen(bool zeigen) = 0;
    virtual void MenüsBeenden() = 0;
    // Ob ein Befehl läuft (etwa "Synchronisieren" mit seinem
    // Fortschrittsfenster), der nicht selbst das Schließen verlangt hat.
    virtual bool AndererBefehlLäuft() { return false; }
    // Ob das Abmelden des Desktops den Benutzer fragen darf (ob gespeichert
    // werden soll); sein Sitzungsverwalter entscheidet. Ohne ihn wie sonst.
    virtual bool AbmeldenFragenErlaubt() { return true; }
};

// Form_QueryUnload: true = das Fenster bleibt offen (Cancel). Bei false
// entlädt der Aufrufer alle Fenster und beendet das Programm. Kommt es,
// während der Index gespeichert oder geladen wird (IndexBeschäftigt) oder
// ein anderer Befehl läuft (AndererBefehlLäuft), bleibt das Fenster offen,
// ohne Frage, und SchließenWartet sagt dem Aufrufer, es danach noch einmal
// zu versuchen. Ist es das Abmelden des Desktops (AbmeldenSpeichertNoch),
// speichert es den geänderten Index trotzdem gleich, ohne Frage, auch mitten
// in einem Speichern; läuft gerade ein Laden, beim ersten Versuch danach.
// Die Frage, ob gespeichert werden soll, stellt das Abmelden nur, wo der
// Desktop es erlaubt (AbmeldenFragenErlaubt); sonst speichert es. Ein Fehler in
// einem Schritt überspringt nur diesen Schritt: Speicherfrage, Speichern des
// Index und der Einstellungen werden immer erreicht.
bool Form_QueryUnload(Programm& p, SchließenOberfläche& f, IndexDateiAnbindung& a, Entladegrund grund);

// Das Abmelden des Desktops, während das Programm nicht gleich enden kann
// (ein Befehl läuft, oder das Schließen selbst fragt oder wartet): speichert
// den geänderten Index, wie er jetzt steht, ohne Frage, auch mitten in einem
// Speichern, das die Ereignisse laufen lässt (DateiSpeichernVorrang). false:
// ein Laden läuft gerade; dann nichts, es ist danach zu wiederholen.
bool AbmeldenSpeichern(Programm& p, IndexDateiAnbindung& a);

// Die Knöpfe von frmBeenden: setzen BeendenWahl und BeendenReaktion.
enum class BeendenKnopf { Abbrechen = 0, Minimieren = 1, Beenden = 2, Tray = 3 };
void BeendenKnopfGedrückt(Programm& p, BeendenKnopf knopf, bool immer);

// --- Menüs -----------------------------------------------------------------
struct MenüPunkt {
    QString elternSchlüssel;            // "" = eines der vier Hauptmenüs
    QString schlüssel;                  // Name, bei Gruppen Name + "(" + Index + ")"
    QString text;                       // "-" = Trennlinie
    QString symbol;                     // Schlüssel in ilsSymbole, "" = keins
    QString tastenkürzel;               // nur angezeigt
    bool sichtbar = true;
    bool aktiviert = true;
    bool häkchen = false;
};

// Die 21 Bildschlüssel von ilsSymbole, in ihrer Reihenfolge.
QStringList SymbolSchlüssel();
// Der ganze Menübaum von frmMenüs, Eltern vor Kindern, in Anzeigereihenfolge.
const QList<MenüPunkt>& MenüTabelle();

// Die Schritte von KontextMenüsAnpassen: Schlüssel und neuer Zustand, in der
// Reihenfolge, in der sie gesetzt werden.
QList<std::pair<QString, bool>> KontextMenüZustände(const Programm& p, bool nurName);

// --- Tipps und Info-Fenster ------------------------------------------------
// Der Tipp nach dem zuletzt gezeigten (Start): nach dem letzten wieder der erste.
qint32 NächsterStartTipp(qint32 aktuell, qint32 anzahl);
qint32 TippVor(qint32 n, qint32 anzahl);
qint32 TippZurück(qint32 n, qint32 anzahl);

// Ein Schritt des Aufrollens: die neue Höhe und ob der Zeitgeber weiterläuft.
struct InfoRollSchritt {
    qint32 höhe;
    bool weiter;
};
InfoRollSchritt InfoAufrollen(qint32 höhe, qint32 volleHöhe);
