#pragma once
// Ein eigenes Programm mit einer Mediendatei, die der Tag-Editor an Position 1
// zeigt: der Anfang jedes Tests eines Tag-Schreibers oder -Entferners.
#include "SchreibPruefung.h"
#include "common/Einstellungen.h"
#include "formats/Id3v2.h"
#include "formats/Id3v2Schreiben.h"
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

// Dasselbe für den ID3v2-Schreiber, mit den Vorgaben des Programms für
// Padding und Suchbereich.
struct Id3v2Datei : EditorDatei {
    explicit Id3v2Datei(const QByteArray& inhalt, const QString& name = QStringLiteral("a.mp3"))
        : EditorDatei(inhalt, name)
    {
        TagVorgabenSetzen(u.p.einstellungen);
    }
    bool schreiben(const IndexEintrag& e, QString& meldung, const TagSchreibenMit& mit = {})
    {
        return Mp3TAGSpeichernV2(u.p, editor, 1, meldung, e, mit);
    }
    bool schreiben(const IndexEintrag& e, const Id3v2Vorlage& vorlage, QString& meldung)
    {
        return Mp3TAGSpeichernV2(u.p, editor, 1, meldung, e, {}, vorlage);
    }
    IndexEintrag lesen()
    {
        IndexEintrag e;
        Mp3TAGLesenV2(u.p, pfad, e, 102400, RohFrames::Lesen);
        return e;
    }
};

} // namespace schreiben
