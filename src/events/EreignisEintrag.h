#pragma once
// Die überwachten Ereignisse (Erinnerungen, Termine, Veröffentlichungen,
// verliehene Dinge) der offenen Indexdatei. Sie stehen als "#TERMIN:"-Zeilen in
// der Indexdatei und werden mit ihr gelesen und geschrieben.
#include "platform/Feld.h"

#include <QString>

// Ein Ereignis. Zeiten sind Texte "dd.mm.yyyy hh:nn:ss" (oder leer); ein neues
// Element hat jeden Text leer und jede Zahl 0.
struct EreignisEintrag {
    QString strBeschreibung;
    QString strKategorie;
    qint16 intBenachrichtigen = 0; // 1 = erinnern
    QString strZeit; // der Termin selbst
    QString strZeitBenachrichtigen; // nächste Erinnerung
    // Leer = offen; "1" = erledigt; bei wiederkehrenden Ereignissen die Zeit,
    // von der aus der Plan weiterläuft.
    QString strZeitBenachrichtigenErledigt;
    QString strEingerichtetAm;
    QString strWiederkehrend; // "n", "h", "d", "m", "y" oder leer
    qint16 intWiederkehrend = 0; // Intervall in Einheiten
    qint16 intBenachrichtingenDauer = 0; // Sekunden; unter 1 = bleibt offen
    QString strMeldungstext;
    QString strStartenAnwendung;

    bool operator==(const EreignisEintrag&) const = default;
};

class TerminFenster;

struct EreignisZustand {
    // Element 1 gibt es immer; ohne Ereignisse ist es leer.
    Feld<EreignisEintrag> Ereignisse { EreignisEintrag {} };
    qint32 EreignisAnzahl = 0;
    // Solange die Verwaltung offen ist oder eine Prüfung läuft.
    bool EreignisVerwaltungOffen = false;
    // Die Fenster der Fälligkeitsprüfung (Benachrichtigung, verpasste
    // Ereignisse); das Hauptfenster trägt sie ein. Ohne sie wird nur still geprüft.
    TerminFenster* fenster = nullptr;
};

// Vor dem Lesen einer Indexdatei: ein leeres Element, Anzahl 0.
void EreignisseZurücksetzen(EreignisZustand& z);

// Hängt ein leeres Ereignis an (Anzahl + 1; das erste ersetzt das leere
// Element 1) und liefert seine Nummer.
qint32 EreignisAnfügen(EreignisZustand& z);
