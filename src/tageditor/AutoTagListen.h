#pragma once
// Was die Dialoge von AutoTAG und "Felder kopieren..." ohne Fenster tun: die
// Formatliste füllen und übernehmen, "%Automatik%" ergänzen, die
// Ausschlusswörter, und die Vorschau eines Felds der gezeigten Datei.
#include <QString>
#include <QStringList>

struct EinstellungenZustand;
struct TagEditorFenster;

// Eine Liste mit ihrer gewählten Zeile (ab 0; -1 = keine).
struct Listenwahl {
    QStringList einträge;
    qint32 gewählt = -1;
};

// Die Formate der Einstellungen; gewählt ist das letzte, das AutoTagAktuell
// genau gleicht.
Listenwahl AutoTagFormateFüllen(const EinstellungenZustand& e);
// Wählt ein vorhandenes "%Automatik%" (ohne Rücksicht auf Groß/klein) oder
// hängt es an; liefert die Meldung dazu.
QString AutomatikHinzufügen(Listenwahl& liste);
// Ok: ohne gewähltes Format false (nichts gespeichert); sonst werden Liste,
// gewähltes Format und beide Schalter Einstellungen.
bool AutoTagFormateÜbernehmen(EinstellungenZustand& e, const Listenwahl& liste, bool felderLöschen, bool unterstriche);

QStringList AusschlüsseFüllen(const EinstellungenZustand& e);
// Eine leere Liste heißt: keine Wörter.
void AusschlüsseÜbernehmen(EinstellungenZustand& e, const QStringList& wörter);

// Die Vorschau eines Felds ("Titel" … "Kommentar") aus den Feldern des Editors;
// leer für einen anderen Namen.
QString FeldVorschau(const TagEditorFenster& f, const QString& feld);
