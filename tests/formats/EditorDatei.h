#pragma once
// Ein eigenes Programm mit einer Mediendatei, die der Tag-Editor an Position 1
// zeigt: der Anfang jedes Tests eines Tag-Schreibers oder -Entferners.
#include "SchreibPruefung.h"
#include "support/TestUmgebung.h"

namespace schreiben {

struct EditorDatei {
    TestUmgebung u;
    TagEditorZustand editor;
    QString pfad;

    explicit EditorDatei(const QByteArray& inhalt, const QString& name = QStringLiteral("a.mp3"))
    {
        pfad = u.datei(name, inhalt);
        EditorAufDatei(u.p, editor, pfad);
    }
};

} // namespace schreiben
