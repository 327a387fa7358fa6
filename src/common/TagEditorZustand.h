#pragma once
// Was der Tag-Editor über die Datei weiß, die er zeigt. Die Schreiber und
// Entferner der Tags nehmen Pfad und Eintrag über diese Positionen.
#include "common/IndexEintrag.h"
#include "platform/Feld.h"

#include <functional>

class QWidget;

struct TagEditorZustand {
    // Position (ab 1) der gezeigten Datei in der Dateiliste des Editors;
    // 0, solange ein Entferner die Datei umschreibt: dann speichert die
    // Auffrischung des Editors nichts in diese Datei.
    qint32 TagEditorPosition = 0;
    // Je Position die Eintragsnummer der dort gezeigten Datei.
    Feld<qint32> TagEditorPositionen;
    // Die Arbeitskopie des Eintrags der gezeigten Datei.
    IndexEintrag TagEditorEintrag;
    // Der Eintrag, wie der Editor ihn aus der Datei las, als er sie zeigte,
    // und wie jedes Zurücklesen nach dem Speichern ihn brachte: geändert hat
    // der Benutzer nur, was die Felder anders zeigen; alles andere kommt beim
    // Speichern aus der Datei, wie sie dann ist.
    IndexEintrag TagEditorGeladen;

    // Die Anzeige des Fensters: Felder aus TagEditorEintrag füllen, und die
    // Auffrischung der gezeigten Datei (txtDateiname_Click). Ohne Fenster leer.
    std::function<void()> FelderAnzeigen;
    std::function<void()> DateiAuffrischen;
    // Öffnet den Editor auf diesen Einträgen (ab 1), modal über besitzer. Das
    // Fenster trägt sich ein; so öffnen ihn auch die Fenster, die es nicht
    // kennen dürfen. Ohne Fenster leer.
    std::function<void(const Feld<qint32>& einträge, QWidget* besitzer)> Starten;
};

// Die Eintragsnummer an einer Position des Editors; 0, wenn es sie nicht gibt.
qint32 TagEditorEintragsnummer(const TagEditorZustand& editor, qint32 position);

class Programm;

// Der Pfad der Datei an einer Position des Editors; leer, wenn es sie nicht gibt.
QString TagEditorPfad(const Programm& p, const TagEditorZustand& editor, qint32 position);
