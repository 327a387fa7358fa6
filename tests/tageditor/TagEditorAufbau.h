/*
 * Builds a headless tag editor over real files in a temporary folder. `Editor` prepares index and
 * tag settings and registers two fake drives: "/" as fixed and the "stick" folder as removable
 * with label STICK. It answers each "medium missing" question from a queue the test fills
 * beforehand. `Datei` writes a file and adds its index entry, `Öffnen` hands the entry numbers to
 * `TagEditorStarten`, and `Gelesen` reads a file back from disk. The shared tag pieces hold bytes
 * such as FF, 00 and FF E0 that a writer must keep intact.
 */
#pragma once
// Der Tag-Editor ohne Fenster auf echten Dateien in einem temporären Ordner:
// ein Index mit Dateien auf der Platte und auf einem Stick, dessen Fehlen die
// Tests schalten, und Teile eines Tags, die ein Schreiber verderben könnte.
#include "common/Einstellungen.h"
#include "common/HauptfensterZustand.h"
#include "common/IndexOptionen.h"
#include "common/TagEditorZustand.h"
#include "formats/Entfernen.h"
#include "formats/Medien.h"
#include "formats/MedienBau.h"
#include "formats/SchreibPruefung.h"
#include "search/Ergebnisliste.h"
#include "search/Spalten.h"
#include "search/Suche.h"
#include "search/SuchIndex.h"
#include "support/EintragGlieder.h"
#include "support/FalscheLaufwerke.h"
#include "support/TestUmgebung.h"
#include "tageditor/GesperrtesSpeichern.h"
#include "tageditor/TagEditor.h"
#include "tageditor/TagEditorFenster.h"
#include "tageditor/TagFelder.h"

#include <QtTest>

#include <deque>

// Only the seed varies between calls; the first argument to `schreiben::Audio` is always 4170.
inline QByteArray Audio(int saat)
{
    return schreiben::Audio(4170, saat);
}

// Ein Bild mit allen Bytes, die ein Schreiber verderben könnte (FF, 00, FF E0).
inline const QByteArray cover = bau::Frame23(
    "APIC", bau::Bytes("\0image/png\0\x03\0") + bau::Bytes("\x89PNG\r\n\x1a\n\xff\x00\xff\xe0\x00\x00\xff"));
// A frame with an ID outside the usual ID3 set, whose payload carries 00, FF and FE bytes.
inline const QByteArray unbekannt = bau::Frame23("XQZW", bau::Bytes("\x01\x02\x00\xff\xfe"));
// An ID3v2.3 tag of three frames: TIT2 "Alt", the cover and the unknown frame.
inline const QByteArray v2Tag = bau::Id3v2(3, bau::Text23("TIT2", "Alt") + cover + unbekannt, 64);
inline const QByteArray v1Tag = bau::Id3v1("Titel v1", "Interpret v1", "Album", "1999", "Kommentar", 17);
// A Lyrics3v2 block built from an IND field and a LYR field.
inline const QByteArray lyricsTag = bau::Lyrics3v2(bau::LyricsFeld("IND", "00") + bau::LyricsFeld("LYR", "la la"));

// Fixture for one test: settings, fake drives and the editor window, all owned together.
struct Editor {
    TestUmgebung u;
    TagEditorFenster f;
    FalscheLaufwerke laufwerke;
    QStringList pfade;
    // `WarteDialog` consumes this queue front first, one entry per question.
    std::deque<qint16> mediumAntworten;  // 1 überspringen, 2 abbrechen
    // Counts calls of `f.Zeigen`.
    int gezeigt = 0;

    Editor()
    {
        Programm& p = u.p;
        IndexOptionenStandard(p.indexOptionen, p.konstanten);
        StandardDateitypenErgänzen(p.indexOptionen, p.konstanten);
        TagVorgabenSetzen(p.einstellungen);
        p.einstellungen.intEinstellungenSucheNichtBeiTAGEditor = 1;
        // `p.wechselmedien` keeps a pointer to the member `laufwerke`, so the fake drives exist
        // exactly as long as this `Editor`.
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        laufwerke.hinzufügen(u.pfad("stick"), FalscheLaufwerke::Art::Wechsel, QStringLiteral("STICK"));
        p.wechselmedien.laufwerke = &laufwerke;
        p.einstellungen.intEinstellungenNichtVerfügbarFragen = 1;
        // Each question takes the front answer and pops it. An empty queue fails the test through
        // `QVERIFY2` and pops nothing.
        p.wechselmedien.WarteDialog = [this](const QString&) {
            QVERIFY2(!mediumAntworten.empty(), "unerwartete Frage nach dem Medium");
            u.p.wechselmedien.NichtVerfügbarWahl = mediumAntworten.front();
            mediumAntworten.pop_front();
        };
        f.Zeigen = [this] { ++gezeigt; };
    }

    // Eine Datei im Index; Abspielzahl und Medium stehen nur dort.
    qint32 Datei(const QString& name, const QByteArray& inhalt)
    {
        // `pfade` grows in call order, so the n-th call to `Datei` is what `Gelesen(n)` reads. For
        // example, `Datei("stick/a.mp3", …)` gets medium "STICK", matching the label of the
        // removable drive.
        pfade << u.datei(name, inhalt);
        return EintragAnhängen(u.p, pfade.last(), [&](IndexEintrag& e) {
            e = u.p.konstanten.LeererEintrag;
            e.Datei_AngefordertAnzahl = 5;
            e.Datei_HinzugefügtAm = QStringLiteral("01.02.2003");
            e.Datei_Wechselmedium = name.startsWith(u"stick/") ? QStringLiteral("STICK") : QString();
        });
    }

    // `feld` is filled at indices 1 to n, one per entry number in the given order.
    void Öffnen(const QList<qint32>& einträge)
    {
        Feld<qint32> feld(einträge.size());
        for (qsizetype i = 0; i < einträge.size(); ++i)
            feld[i + 1] = einträge[i];
        TagEditorStarten(u.p, f, feld);
    }

    // `datei` is 1-based: `Gelesen(1)` reads `pfade[0]`. The file is parsed from disk starting
    // from an empty entry, so only what was really written shows up.
    IndexEintrag Gelesen(int datei)
    {
        return MedienInfosLesen(u.p, pfade[datei - 1], u.p.konstanten.LeererEintrag, QStringLiteral("1111"), false,
            false, false, MedienLeseUmgebungAus(u.p));
    }
    // The editor's current position, read from the shared tag editor state.
    qint32 Position() const { return u.p.tagEditor.TagEditorPosition; }
};
