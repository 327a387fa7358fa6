#pragma once
// Der Tag-Editor über einer Liste von Index-Einträgen: öffnen, eine Datei
// zeigen, von Datei zu Datei gehen, die Tag-Teile speichern (auch
// automatisch beim Weitergehen und Schließen) und schließen. Das Fenster
// (frmTag) ruft diese Abläufe aus seinen Handlern.
#include "platform/Feld.h"

#include <QString>

class Programm;
struct TagEditorFenster;

// Die Tag-Teile, wie die Speichern-Knöpfe sie nennen.
enum class TagTeil : qint16 { Alle = 0, ID3v1 = 1, ID3v2 = 2, Lyrics3 = 3 };

// Öffnet den Editor auf den Einträgen (ab 1) und zeigt ihn über Zeigen modal,
// wenn sich eine ihrer Dateien zeigen ließ. Kehrt zurück, wenn er zu ist.
void TagEditorStarten(Programm& p, TagEditorFenster& f, const Feld<qint32>& einträge);

// Trägt die Auffrischung der Anzeige in den Zustand des Editors ein, den die
// Entferner der Tags rufen. TagEditorStarten tut es selbst.
void TagEditorAnzeigeEinrichten(Programm& p, TagEditorFenster& f);

// Zeigt die Datei an einer Position (ab 1) mit dieser Maske. Lässt sich ein
// abgebrochenes Speichern der Datei nicht nachholen, zeigt er den Eintrag aus
// dem Index, ohne dass sich etwas speichern lässt; f.SpeichernUnvollendet
// nennt dann den Grund (die Dateiwahl meldet ihn, die Funktionen übergehen
// die Datei).
enum class ZeigenErgebnis : qint16 { Gezeigt = 0, Übersprungen = 1, Abgebrochen = 2 };
ZeigenErgebnis TagEditorEintragZeigen(
    Programm& p, TagEditorFenster& f, qint32 position, const QString& maske, bool neuAufbauen);

// Die Wahl einer Zeile in txtDateiname: erst die automatischen Speicherungen
// der bisher gezeigten Datei, dann die gewählte Datei zeigen, oder die nächste,
// die sich zeigen lässt. Überspringt der Benutzer die letzte oder bricht ab,
// schließt sich der Editor. Lehnt ein Schreiber eine der Speicherungen ab
// oder bricht der Benutzer dabei die Frage nach dem Medium ab, bleibt die
// bisherige Datei gezeigt und gewählt.
void DateiWählen(Programm& p, TagEditorFenster& f);
// "< Vorherige" und "Nächste >".
void VorherigeDateiWählen(Programm& p, TagEditorFenster& f);
void NächsteDateiWählen(Programm& p, TagEditorFenster& f);

// Speichert jeden Teil, dessen Kästchen "Automatisch speichern" angekreuzt
// und dessen Speichern-Knopf benutzbar ist. false, wenn ein Schreiber einen
// davon ablehnte (TeilSpeichernErgebnis::Gescheitert) oder der Benutzer die
// Frage nach dem Medium abbrach (dann wird kein weiterer Teil versucht); was
// abgelehnt wurde, sagt eine Meldung.
[[nodiscard]] bool AutomatischSpeichern(Programm& p, TagEditorFenster& f);
// "Alles speichern": ein Aufruf für alle drei Teile, wenn alle drei Knöpfe
// benutzbar sind, sonst einer je benutzbarem Knopf. Ein leerer Teil, den die
// Datei nicht hat, wird nicht geschrieben. Was abgelehnt wurde, sagt eine
// Meldung am Ende; hält eine Sperre einen Teil auf, werden die übrigen nicht
// mehr versucht, nach einer abgebrochenen Frage nach dem Medium keiner mehr.
void AllesSpeichern(Programm& p, TagEditorFenster& f);
// "Schließen": automatische Speicherungen, Kästchen in die Einstellungen,
// Fenster zu, dann die Zeilen der Ergebnisliste oder die Suche neu. Lehnt ein
// Schreiber eine der Speicherungen ab oder bricht der Benutzer die Frage nach
// dem Medium ab, fragt eine Meldung mit dem Grund, ob die nicht gespeicherten
// Änderungen verworfen werden sollen; nur "Ja" schließt, sonst bleibt der
// Editor offen.
void EditorSchließen(Programm& p, TagEditorFenster& f);

// Schreibt einen Tag-Teil (oder alle) der gezeigten Datei aus den Feldern,
// liest ihn zurück und bringt den Index-Eintrag auf den Stand der Datei.
// automatisch: nicht vom Benutzer verlangt (Weitergehen, Schließen,
// Funktionen); ein leerer Teil, den die Datei nicht hat, wird dann nicht
// geschrieben. TagSpeichernErfolg sagt danach, ob etwas geschrieben wurde.
// Das Ergebnis sagt, warum nicht: Übergangen heißt mit Absicht (nichts zu
// schreiben, "nicht speichern" bei fremder Dateiart, Medium übersprungen),
// Gescheitert ein Schreiber, der scheiterte, Abgebrochen die Frage nach dem
// Medium, die den Vorgang abbrach. Was die Schreiber ablehnten, sagt am Ende
// eine Meldung.
enum class TeilSpeichernErgebnis : qint16 { Geschrieben, Übergangen, Gescheitert, Abgebrochen };
TeilSpeichernErgebnis TAGAnzeigeInfosSpeichern(Programm& p, TagEditorFenster& f, TagTeil teil, bool automatisch);
