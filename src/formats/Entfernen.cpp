#include "formats/Entfernen.h"

#include "common/Hilfen.h"
#include "common/Konstanten.h"
#include "common/Programm.h"
#include "common/TagEditorZustand.h"
#include "formats/Bytes.h"
#include "formats/Id3v1.h"
#include "formats/Medien.h"
#include "formats/SicherSchreiben.h"
#include "platform/UiPort.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Hält TagEditorPosition auf 0, solange die Datei umgeschrieben wird: die
// Auffrischung des Editors speichert dann nichts in sie. Zurückgesetzt wird
// vor jeder Meldung und spätestens beim Verlassen.
class PositionAussetzen {
public:
    explicit PositionAussetzen(TagEditorZustand& editor) : editor_(editor), gemerkt_(editor.TagEditorPosition)
    {
        editor_.TagEditorPosition = 0;
    }
    ~PositionAussetzen() { zurück(); }
    void zurück()
    {
        if (aktiv_)
            editor_.TagEditorPosition = gemerkt_;
        aktiv_ = false;
    }

private:
    TagEditorZustand& editor_;
    qint32 gemerkt_;
    bool aktiv_ = true;
};

// Was die drei Entferner unterscheidet: ihre Namen in den Meldungen.
struct TagArt {
    QString tag;          // "ID3v1-TAG"
    QString fehlerLücke;  // vor "(Fehler": bei Lyrics ein Leerzeichen
};
const TagArt id3v1 { QStringLiteral("ID3v1-TAG"), QString() };
const TagArt id3v2 { QStringLiteral("ID3v2-TAG"), QString() };
const TagArt lyrics { QStringLiteral("Lyrics-TAG"), QStringLiteral(" ") };

void Hinweis(Programm& p, const QString& text)
{
    p.ui.Meldung(text, MeldungsSymbol::Information);
}
void Warnung(Programm& p, const QString& text)
{
    p.ui.Meldung(text, MeldungsSymbol::Ausrufezeichen);
}

QString NichtEntfernbar(const TagArt& art, const QString& pfad, const QString& grund)
{
    return QStringLiteral("Der ") + art.tag + QStringLiteral(" der Datei '") + pfad
        + QStringLiteral("' kann nicht entfernt werden.\n") + grund;
}

QString NichtAbgeschlossen(Programm& p, const TagArt& art, const QString& pfad, const Fehler& f)
{
    return QStringLiteral("Die Entfernung des ") + art.tag + QStringLiteral("s der Datei '") + pfad
        + QStringLiteral("' konnte nicht abgeschlossen werden.\n") + f.beschreibung + art.fehlerLücke
        + QStringLiteral("(Fehler ") + QString::number(f.nummer) + QStringLiteral(").\n\n")
        + p.konstanten.DateiFehlerHinweis;
}

// Eine liegengebliebene Zwischendatei wird gelöscht; false, wenn sie bleibt.
bool ZwischendateiFrei(const QString& pfad)
{
    const QString neu = NeuPfad(pfad);
    const auto da = [&] { return QFileInfo(neu).exists() || QFileInfo(neu).isSymLink(); };
    if (!da())
        return true;
    DateiLöschen(neu);
    if (da() && QFileInfo(neu).isSymLink())
        QFile::remove(neu);
    return !da();
}

// Liest die ersten anzahl Bytes der Datei (anzahl < 0: alle).
bool DateiLesen(const QString& pfad, qint64 anzahl, QByteArray& bytes, Fehler& fehler)
{
    QFile datei(pfad);
    if (!DateiZumLesenÖffnen(datei, fehler))
        return false;
    const qint64 soll = anzahl < 0 ? datei.size() : std::min(anzahl, datei.size());
    bytes = datei.read(soll);
    if (bytes.size() != soll) {
        fehler = FehlerMitNummer(57);
        return false;
    }
    return true;
}

// Schreibt den neuen Inhalt sicher; meldet einen Fehler und gibt false zurück.
bool Ersetzen(Programm& p, PositionAussetzen& position, const TagArt& art, const QString& pfad,
    const QByteArray& inhalt, const ErsetzenHalt& halt)
{
    const SicherSchreibenErgebnis e = DateiSicherErsetzen(pfad, inhalt, halt);
    if (e)
        return true;
    position.zurück();
    if (e.schritt == SicherSchreibenSchritt::Ersetzen)
        Warnung(p, QStringLiteral("Der ") + art.tag + QStringLiteral(" konnte nicht entfernt werden.\nDie Datei '")
                + pfad + QStringLiteral("' konnte nicht ersetzt werden.\n\n") + p.konstanten.DateiFehlerHinweis);
    else
        Warnung(p, NichtAbgeschlossen(p, art, pfad, e.fehler));
    return false;
}

// Lädt die Arbeitskopie des Editors aus der Datei neu und übernimmt sie in den Index.
void EintragNeuLaden(Programm& p, TagEditorZustand& editor, qint32 eintrag, const QString& maske)
{
    if (!p.index.IndexPfade.gültig(eintrag) || !p.index.IndexEintrag.gültig(eintrag))
        return;
    if (MedienInfosEintragen(p, editor, p.index.IndexPfade[eintrag], maske) == -1) {
        p.index.IndexEintrag[eintrag] = GelesenesInIndexEintrag(p.index.IndexEintrag[eintrag], editor.TagEditorEintrag);
        p.index.IndexGeändert = true;
    }
}

void EditorAuffrischen(TagEditorZustand& editor)
{
    if (editor.DateiAuffrischen)
        editor.DateiAuffrischen();
}

enum class Fund { Keiner, Beschädigt, Gelesen };

QString Beschädigt(const TagArt& art)
{
    return QStringLiteral("Der ") + art.tag
        + QStringLiteral(" ist beschädigt oder unvollständig; die Datei bleibt unverändert.");
}

// Gemeinsamer Weg von ID3v2 und Lyrics3: welcher Bereich (0-basiert, Länge)
// der Tag ist, sagt der frisch gelesene Eintrag.
bool EntfernenNachEintrag(Programm& p, TagEditorZustand& editor, const QString& pfad, qint32 eintrag,
    bool nurZurückgeben, QByteArray& inhalt, bool leise, const TagArt& art,
    Fund (*bereich)(const IndexEintrag&, qint64& anfang, qint64& länge), const ErsetzenHalt& halt)
{
    inhalt.clear();
    PositionAussetzen position(editor);

    if (!DateiExistiert(pfad)) {
        EditorAuffrischen(editor);
        position.zurück();
        if (!leise)
            Hinweis(p, NichtEntfernbar(art, pfad, QStringLiteral("Die Datei existiert nicht.")));
        return false;
    }

    const bool eintragGültig = p.index.IndexEintrag.gültig(eintrag);
    const IndexEintrag gelesen = MedienInfosLesen(p, pfad,
        eintragGültig ? p.index.IndexEintrag[eintrag] : p.konstanten.LeererEintrag, QStringLiteral("1111"), false,
        true, true, MedienLeseUmgebungAus(p));
    if (eintragGültig)
        p.index.IndexEintrag[eintrag] = gelesen;

    qint64 anfang = 0;
    qint64 länge = 0;
    const Fund fund = bereich(gelesen, anfang, länge);
    if (fund == Fund::Keiner) {
        position.zurück();
        if (!leise)
            Hinweis(p, NichtEntfernbar(art, pfad, QStringLiteral("Diese enthält keinen ") + art.tag
                                                   + QStringLiteral(".")));
        return false;
    }
    if (fund == Fund::Beschädigt) {
        position.zurück();
        Warnung(p, NichtEntfernbar(art, pfad, Beschädigt(art)));
        return false;
    }

    QByteArray alles;
    Fehler fehler;
    if (!DateiLesen(pfad, -1, alles, fehler)) {
        position.zurück();
        Warnung(p, NichtAbgeschlossen(p, art, pfad, fehler));
        return false;
    }

    if (!ZwischendateiFrei(pfad)) {
        position.zurück();
        Warnung(p, QStringLiteral("Der ") + art.tag
                + QStringLiteral(" konnte nicht entfernt werden.\nDie temporäre Datei '") + pfad
                + QStringLiteral("-neu' konnte nicht erstellt werden."));
        return false;
    }

    // Geschnitten wird nur ein Tag, der ganz in der Datei liegt: was über ihr
    // Ende zeigt, ist nicht der Tag, und dahinter läge Audio.
    if (anfang < 0 || länge < 1 || länge > alles.size() - anfang) {
        position.zurück();
        Warnung(p, NichtEntfernbar(art, pfad, Beschädigt(art)));
        return false;
    }
    QByteArray ohne = alles.left(anfang) + alles.mid(anfang + länge);

    if (nurZurückgeben) {
        inhalt = std::move(ohne);
        position.zurück();
        return true;
    }

    if (!Ersetzen(p, position, art, pfad, ohne, halt))
        return false;
    position.zurück();
    EintragNeuLaden(p, editor, eintrag, QStringLiteral("0111"));
    return true;
}

// Entfernt wird nur ein Tag, den der Leser ganz gelesen hat (Zustand 1); ein
// Kopf, dessen Tag er nicht lesen konnte, sagt nichts Verlässliches über
// dessen Länge.
Fund Id3v2Bereich(const IndexEintrag& e, qint64& anfang, qint64& länge)
{
    if (e.Tag_ID3v2_TAGGröße < 1)
        return Fund::Keiner;
    if (e.TAG_Gelesen[1] != 1)
        return Fund::Beschädigt;
    anfang = std::max<qint64>(e.Tag_ID3v2_Position, 1) - 1;
    länge = e.Tag_ID3v2_TAGGröße;
    return Fund::Gelesen;
}

Fund LyricsBereich(const IndexEintrag& e, qint64& anfang, qint64& länge)
{
    if (e.TAG_Gelesen[2] != 1)
        return Fund::Keiner;
    anfang = std::max<qint64>(e.Tag_Lyrics_Position, 1) - 1;
    länge = e.Tag_Lyrics_Größe;
    return Fund::Gelesen;
}

} // namespace

bool TAGEntfernen(Programm& p, TagEditorZustand& editor, const QString& pfad, bool leise, const ErsetzenHalt& halt)
{
    PositionAussetzen position(editor);

    if (!DateiExistiert(pfad)) {
        EditorAuffrischen(editor);
        position.zurück();
        if (!leise)
            Hinweis(p, NichtEntfernbar(id3v1, pfad, QStringLiteral("Die Datei existiert nicht.")));
        return false;
    }
    if (Mp3tagLesenStr(pfad).isEmpty()) {
        EditorAuffrischen(editor);
        position.zurück();
        if (!leise)
            Hinweis(p, NichtEntfernbar(id3v1, pfad, QStringLiteral("Diese enthält keinen ID3v1-TAG.")));
        return false;
    }

    QByteArray ohne;
    Fehler fehler;
    if (!DateiLesen(pfad, std::max<qint64>(DateiGröße(pfad) - 128, 0), ohne, fehler)) {
        position.zurück();
        Warnung(p, NichtAbgeschlossen(p, id3v1, pfad, fehler));
        return false;
    }

    if (!ZwischendateiFrei(pfad)) {
        position.zurück();
        Warnung(p, QStringLiteral("Der ID3v1-TAG konnte nicht entfernt werden.\nDie Datei '") + pfad
                + QStringLiteral("-neu' konnte nicht gespeichert werden."));
        return false;
    }

    if (!Ersetzen(p, position, id3v1, pfad, ohne, halt))
        return false;
    position.zurück();
    EintragNeuLaden(p, editor, TagEditorEintragsnummer(editor, editor.TagEditorPosition), QStringLiteral("1010"));
    return true;
}

bool Mp3TAGEntfernenV2(Programm& p, TagEditorZustand& editor, const QString& pfad, qint32 eintrag,
    bool nurZurückgeben, QByteArray& inhalt, bool leise, const ErsetzenHalt& halt)
{
    return EntfernenNachEintrag(p, editor, pfad, eintrag, nurZurückgeben, inhalt, leise, id3v2, Id3v2Bereich, halt);
}

bool Mp3TAGEntfernenLyrics(Programm& p, TagEditorZustand& editor, const QString& pfad, qint32 eintrag,
    bool nurZurückgeben, QByteArray& inhalt, bool leise, const ErsetzenHalt& halt)
{
    return EntfernenNachEintrag(p, editor, pfad, eintrag, nurZurückgeben, inhalt, leise, lyrics, LyricsBereich, halt);
}
